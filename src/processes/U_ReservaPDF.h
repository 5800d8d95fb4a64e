#pragma once
// The one-page sheets of a service or dispatch process, printed or saved as
// PDF from the process editor: the quotation sheet, addressed to the client,
// for a process in quotation, and the process sheet with the operational
// data for a booked one (or one without status). A cancelled process has
// none. Both have the same bands: the company header, the data band, the
// charges band (hidden when the process has no charge with a value), the
// observation and an empty footer; the editor fills every value.
#include "documents/Documents.h"
#include "platform/report/Report.h"

#include <memory>

class TF_Reserva;

// What both sheets share: the report, the header, the fields of the data
// band both show, the charges and the observation.
class FolhaProcesso {
public:
    virtual ~FolhaProcesso() = default;
    FolhaProcesso(const FolhaProcesso&) = delete;
    FolhaProcesso& operator=(const FolhaProcesso&) = delete;

    report::Report RLReport1;
    documents::CompanyHeader Cabecalho;

    report::Label* RL_Titulo = nullptr;
    report::Label* RL_Data = nullptr;
    report::Label* RL_RefMaster = nullptr;
    report::Label* RL_Conhecimento = nullptr;
    report::Label* RL_Descricao = nullptr;
    report::Label* RL_Cliente = nullptr;
    report::Label* RL_ClienteRef = nullptr;
    report::Label* RL_ClienteContato = nullptr;
    report::Label* RL_Forn = nullptr;
    report::Label* RL_FornRef = nullptr;
    report::Label* RL_FornContato = nullptr;
    report::Label* RL_Desp = nullptr;
    report::Label* RL_DespRef = nullptr;
    report::Label* RL_DespContato = nullptr;
    report::Label* RL_Peso = nullptr;
    report::Label* RL_Cubagem = nullptr;
    report::Label* RL_Volume = nullptr;
    report::Label* RLL_CarVol = nullptr;
    report::Label* RL_CarVol = nullptr;
    report::Label* RLL_Imo = nullptr;
    report::Label* RLL_Doc = nullptr;
    report::Label* RLL_Final = nullptr;
    report::Label* RL_DtRecDoc = nullptr;
    report::Label* RL_Dt1 = nullptr;
    report::Label* RL_DtEntre = nullptr;
    report::Label* RL_Dt2 = nullptr;
    report::Label* RL_Vendedor = nullptr;
    report::Label* RL_Customer = nullptr;

    report::Band* RLB_Taxas = nullptr;
    report::Memo* RLM_Nome = nullptr;
    report::Memo* RLM_Valor = nullptr;
    report::Memo* RLM_Md = nullptr;
    report::Memo* RLM_PpCc = nullptr;
    report::Memo* RL_Obs = nullptr;

    // The whole sheet from the editor's current process.
    virtual void Monta(TF_Reserva& editor) = 0;

protected:
    FolhaProcesso();
    // The bands after the data band: charges (headed `conceitos`), the
    // observation and the footer.
    void FechaBandas(const QString& conceitos);
};

class TF_ReservaCotacaoPDF : public FolhaProcesso {
public:
    TF_ReservaCotacaoPDF();
    void Monta(TF_Reserva& editor) override;
};

class TF_ReservaPDF : public FolhaProcesso {
public:
    TF_ReservaPDF();

    report::Label* RL_Tipo;
    report::Label* RL_Inclusao;
    report::Label* RL_Finaliza;
    report::Label* RL_Imo;
    report::Label* RL_Area;
    report::Label* RL_Modal;
    report::Label* RL_NRef;
    report::Label* RL_Filial;
    report::Label* RL_Fup1;
    report::Label* RL_Fup2;

    void Monta(TF_Reserva& editor) override;
};

// The kind word of the editor's kind: "Serviço", "Despacho" (translated) or
// empty.
QString PalavraTipo(const TF_Reserva& editor);

void MontaCotacaoPDF(TF_Reserva& editor, TF_ReservaCotacaoPDF& pdf);
void MontaReservaPDF(TF_Reserva& editor, TF_ReservaPDF& pdf);
// The charges band: the slots with a value, then the open-ended lines with
// a value, of process `codigo`; hidden when there is no line.
void MontaTaxasPDF(FolhaProcesso& pdf, int codigo);

// The sheet the status of the editor asks for: null after "Status
// Cancelado".
std::unique_ptr<FolhaProcesso> FolhaDoStatus(TF_Reserva& editor);

// The editor's print and PDF buttons: refused unless the process browses,
// then the sheet of its status through the copies dialog, or saved as
// "TR_" + reference.
void ImprimeReserva(TF_Reserva& editor);
void SalvaPdfReserva(TF_Reserva& editor);
