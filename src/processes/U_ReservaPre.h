#pragma once
// The process search: one column searched (by the start of the typed text or
// by the party picked in a lookup), narrowed by finalisation and status, in
// the order chosen, over the processes of one kind ("serv" or "desp"). It
// writes the search into TDM_Serv.qyServ and opens the process editor over
// the result: at once for one process, through the list TF_ReservaProcura
// for several, and over an empty result for an inclusion.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QGroupBox;
class QLineEdit;
class QToolButton;
namespace db { class Query; }
namespace ui { class RadioGroup; }

// One process search, as the filter's controls give it.
struct PesquisaServico {
    int opcao = 0;         // the item of RG_Pesquisa
    QString valor;         // the typed text, matched as the start of the value
    int codigo = 0;        // the party picked, for the party options (2, 3, 4)
    QString tipo;          // the kind, Sv_TipoParam
    int finalizados = 2;   // RG_Finalizados: 0 open, 1 concluded, 2 all
    int status = 3;        // RG_Status: 0 quotation, 1 booked, 2 cancelled, 3 all
    int ordem = 0;         // RG_Ordenar: reference, bill of lading, client, supplier
};

// True for the options searched by the code of a party picked in a lookup.
bool OpcaoServicoPorCodigo(int opcao);
// The column the list locates in for an order key ("refe", "conh", "clie",
// "forn"); empty for any other key.
QString ColunaOrdemServico(const QString& chave);
// Writes the search into `q` (closed first): the program's own lines, the
// typed text and the codes bound. Answers the list's order key.
QString MontaPesquisaServico(db::Query& q, const PesquisaServico& p);

class TF_ReservaPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ReservaPre(QWidget* owner = nullptr);

    // The caller's parameters: the kind, the direction handed to the editor
    // and the code of the party picked.
    QLineEdit* Epp_Serv;
    QLineEdit* Epp_ExpImp;
    QLineEdit* Epp_Codigo;
    ui::RadioGroup* RG_Pesquisa;
    QGroupBox* GB_Nome;
    QLineEdit* Ed_Nome;
    QToolButton* SB_Chama;
    ui::RadioGroup* RG_Finalizados;
    ui::RadioGroup* RG_Status;
    ui::RadioGroup* RG_Ordenar;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    QToolButton* SB_Inclusao;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_PesquisaClick();
    void SB_ChamaClick();
    void RG_FinalizadosClick();
    void SB_OKClick();
    void SB_InclusaoClick();
    void SB_FecharClick();

    PesquisaServico pesquisaServico() const;

private:
    QString NomeTipo() const;
    void AbreEditor();
};
