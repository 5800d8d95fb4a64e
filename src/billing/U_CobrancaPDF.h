#pragma once
// A stored billing notice given to its client: printed (preview and copies),
// saved as PDF in the notices folder, or announced by e-mail. Print and PDF
// fill one layout from the notice, its process, its charges row and its
// open-ended lines; the e-mail is prepared in the mail composer and carries
// no attachment. The notice screen passes what the user chose on it.
#include "documents/Documents.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

class QWidget;

// The titles a notice is printed under, in the order of the notice screen's
// title choice (Portuguese; each translated when shown).
const QStringList& TitulosAviso();
constexpr int kTituloDemonstrativoReceber = 1;
constexpr int kTituloDemonstrativoDevolver = 3;

// What the notice screen holds when one of its three buttons is pressed. The
// notice is the current row of TDM_Serv.qyCobra (the list "Emitidas").
struct AvisoEscolhido {
    QWidget* owner = nullptr;
    int titulo = 0;              // index into TitulosAviso()
    bool vencimento = false;     // the due-date choice is "Sim"
    bool taxasMarcadas = false;  // a slot box of a notice in preparation is ticked
    QString conceitos = QStringLiteral("Conceitos"); // the caption of the slot boxes' group
};

class TF_CobrancaPDF {
public:
    TF_CobrancaPDF();

    report::Report RLReport1;
    documents::CompanyHeader Cabecalho;

    report::Label* PDF_Data;
    report::Label* PDF_Hora;
    report::Label* PDF_Titulo;
    report::Label* PDF_NrAviso;
    report::Label* PDF_Ref;
    report::Label* RLL_Master;
    report::Label* RLL_CTRC;
    report::Label* PDF_Razao;
    report::Label* RLL_End;
    report::Label* PDF_RefCliente;
    report::Label* RLL_Conhe;
    report::Label* PDF_Origem;
    report::Label* PDF_Destino;
    report::Label* RLL_CotaTit;
    report::Label* RLL_CotaNr;
    report::Label* PDF_Status;
    report::Memo* RLM_Merc;

    report::Label* PDF_MdLoc;

    report::Memo* PDF_MemoNome;
    report::Memo* PDF_MemoOri;
    report::Memo* PDF_MemoMD;
    report::Memo* PDF_MemoTx;
    report::Memo* PDF_MemoReal;

    report::Band* Sumario1;
    report::Label* RLL_TitParc;
    report::Label* RLL_VlrParc;
    report::Memo* PDF_DeducaoNome;
    report::Memo* PDF_DeducaoVlr;

    report::Label* RLL_Vencto;
    report::Label* PDF_Vencto;
    report::Label* PDF_TotalTit;
    report::Label* PDF_Loc;
    report::Label* PDF_VlrLocR;

    report::Memo* PDF_Texto;

    report::Label* PDF_Assina;
    report::Label* PDF_Departamento;
    report::Label* PDF_FoneFax;
};

// Fills the layout from the current notice, in the order the document reads.
void MontaAvisoPDF(TF_CobrancaPDF& pdf, const AvisoEscolhido& aviso);
// The goods of a trucking house, its waybill observations and the containers
// of its master, one memo line each.
QStringList MercadoriaTruck(int codHouse, int codMaster);
// The process's observation (when the user wants it) and the bank text of
// the notice's branch.
QStringList TextoBancario(const QStringList& observacao);

// The notice screen's three buttons. Printing may correct the title (a
// negative total is a statement to give back, a positive one to receive):
// `aviso.titulo` holds the title printed.
void ImprimeAviso(AvisoEscolhido& aviso);
void SalvaAvisoPdf(const AvisoEscolhido& aviso);
void EmailAviso(const AvisoEscolhido& aviso);
