#pragma once
// The result sheet of a service or dispatch process (S_Cost_Serv through
// TDM_Fin.qyCServ), opened by the process editor's "Result" over the process
// current in TDM_Serv.qyServ. The screen creates the empty sheet the first
// time, works out again and saves a sheet that was saved once and is neither
// closed nor audited, and saves through its navigator with the stamp.
// "Calcular" reads the process's cost and charge lines, has the result worked
// out by resultado::serv::calcula and writes it into the edited row.
#include "platform/db/Query.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "results/CalculoResultadoServ.h"

#include <QMap>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
namespace ui {
class DBEdit;
class DBLookupCombo;
} // namespace ui

// The columns of S_Cost_Serv the sheet screen writes: all but the audit
// date and its stamp, which the P/L detail owns; with `comCarimbo` the
// stamp of the last change too (which the modify then matches).
QStringList ColunasFolhaServ(bool comCarimbo);

class TF_Cost_Serv : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Cost_Serv(QWidget* owner = nullptr);
    ~TF_Cost_Serv() override;

    // Set by the opener: the process kind and its Sv_IntegraArea.
    QLineEdit* Ed_Tipo;
    QLabel* L_Modal;
    QGroupBox* GB_Comissao;

    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    ui::DBNavigator* DBNavigator1;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Print;
    QToolButton* SB_Pdf;
    QToolButton* SB_PL;
    QToolButton* SB_Fechar;

    QGroupBox* GB_Master;
    ui::DBEdit* DB_Referencia;
    ui::DBEdit* DB_Conhecimento;
    ui::DBEdit* DB_Tipo;
    ui::DBEdit* DB_Operacional;

    QGroupBox* GB_Hou;
    QGroupBox* GB_Mas;
    QGroupBox* GB_CC;
    QGroupBox* GB_PP;
    ui::DBEdit* DB_HoTotais;
    ui::DBEdit* DB_MaTotais;
    ui::DBEdit* DB_CcTotais;
    ui::DBEdit* DB_PpTotais;

    QGroupBox* GB_Resultado;
    ui::DBEdit* DBText1;                  // Cs_ResultTipo
    ui::DBEdit* DBEdit36;                 // Cs_ResultValor
    ui::DBLookupCombo* DBLookupComboBox4; // Cs_ResultMoeda
    QToolButton* SB_Calcular;
    QToolButton* SB_Taxas;
    QGroupBox* GB_Finaliza;
    ui::DBEdit* DBDateEdit1; // Cs_Finaliza
    QGroupBox* GB_Alteracao;
    ui::DBEdit* DB_Usuario;
    ui::DBEdit* DB_UsuData;
    ui::DBEdit* DB_UsuHora;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    db::Query qyMas;
    db::Query qyHou;
    db::Query qyNew;
    db::Query qyBusca;

    void FormShow() override;
    bool FormCloseQuery() override;

    // Step A: needs the sheet in edit; a stop shows its message and throws
    // db::SilentAbort with the row unchanged.
    void SB_CalcularClick();
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);
    bool DBDateEdit1Enter();
    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void SB_TaxasClick();
    void SB_PLClick();
    void SB_PrintClick();
    void SB_PdfClick();
    void SB_FecharClick();

    // TDM_Fin.qyCServ on the sheet of the current process; a process without
    // one gets an empty row holding only Cs_CodReser, posted at once.
    void AbreResultadoServ();
    void FormataCamposResultado();
    // The colour of the result shown, from the stored Cs_ResultValor.
    void PintaResultado();
    // Step G on an open sheet saved once through the navigator.
    void RecalculaAbertura();
    // The sheet as the table holds it, shown again (none made).
    void MostraFolhaGravada();

private:
    // TDM_Fin.qyCServ on the sheet of the current process, whose code it
    // answers.
    int LeFolhaServ();
    // The process's lines, the sheet's rates and the signs, read into `e`.
    resultado::serv::Entrada LeEntrada();
    // Writes an answer without a stop into the edited row.
    void GravaTotaisResultado(const resultado::serv::Totais& t);
    [[noreturn]] void Para(const QString& texto, int tipo);
    void Informa(const QString& texto);
    bool Navegando() const;
    void Anda(int movimento);
    void Status();
    int CodigoProcesso() const;

    QMap<QString, ui::DBEdit*> caixas_;
};
