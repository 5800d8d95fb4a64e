#pragma once
// The result sheet of a service or dispatch process (S_Cost_Serv through
// TDM_Fin.qyCServ), opened by the process editor's "Result" over the process
// current in TDM_Serv.qyServ. The screen creates the empty sheet the first
// time, works out again and saves a sheet that was saved once and is neither
// closed nor audited, and saves through its navigator with the stamp.
// "Calcular" reads the process's cost and charge lines, has the result worked
// out by resultado::serv::calcula and writes it into the edited row.
#include "results/CalculoResultadoServ.h"
#include "results/TelaResultado.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace ui {
class DBEdit;
} // namespace ui

// The columns of S_Cost_Serv the sheet screen writes: all but the audit
// date and its stamp, which the P/L detail owns; with `comCarimbo` the
// stamp of the last change too (which the modify then matches).
QStringList ColunasFolhaServ(bool comCarimbo);

class TF_Cost_Serv : public TelaResultado {
    Q_OBJECT
public:
    explicit TF_Cost_Serv(QWidget* owner = nullptr);

    // Set by the opener: the process kind and its Sv_IntegraArea.
    QLineEdit* Ed_Tipo;
    QLabel* L_Modal;
    QGroupBox* GB_Comissao;

    ui::DBEdit* DB_Referencia;
    ui::DBEdit* DB_Conhecimento;
    ui::DBEdit* DB_Tipo;
    ui::DBEdit* DB_Operacional;

    ui::DBEdit* DB_HoTotais;
    ui::DBEdit* DB_MaTotais;
    ui::DBEdit* DB_CcTotais;
    ui::DBEdit* DB_PpTotais;

    QToolButton* SB_Taxas;

    void FormShow() override;

    // Step A: needs the sheet in edit; a stop shows its message and throws
    // db::SilentAbort with the row unchanged.
    void SB_CalcularClick() override;
    void SB_TaxasClick();
    void SB_PLClick() override;
    void SB_PrintClick() override;
    void SB_PdfClick() override;

    // TDM_Fin.qyCServ on the sheet of the current process; a process without
    // one gets an empty row holding only Cs_CodReser, posted at once.
    void AbreResultadoServ();
    void FormataCamposResultado() override;
    // Step G on an open sheet saved once through the navigator.
    void RecalculaAbertura();

private:
    // TDM_Fin.qyCServ on the sheet of the current process, whose code it
    // answers.
    int LeFolha() override;
    QStringList ColunasDaFolha(bool comCarimbo) const override;
    // Moving needs the process list browsing; the next sheet is opened (or
    // made) as it stands.
    bool PodeAndar() const override;
    void MostraOutraFolha() override;
    void GravaHistorico() override;
    // The process's lines, the sheet's rates and the signs, read into `e`.
    resultado::serv::Entrada LeEntrada();
    // Writes an answer without a stop into the edited row.
    void GravaTotaisResultado(const resultado::serv::Totais& t);
    int CodigoProcesso() const;
};
