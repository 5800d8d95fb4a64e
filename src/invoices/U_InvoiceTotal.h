#pragma once
// The issuing screen of an agent invoice: a debit or credit note to an overseas
// agent about one trucking master or one service or dispatch process, its
// sixteen lines, agent and rates, its approval status and observation, its
// deletion and its e-mail. It works on TDM_Inv.qyInvoice and qyInvTot, which
// the caller prepares (an invoice to show, or an empty query to create one).
#include "invoices/TotalInvoice.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QWidget;

namespace ui {
class DBEdit;
class DBLookupCombo;
class DBMemo;
class DBNavigator;
class DBRadioGroup;
} // namespace ui

class TF_InvoiceTotal : public ui::Form {
    Q_OBJECT
public:
    explicit TF_InvoiceTotal(QWidget* owner = nullptr);
    ~TF_InvoiceTotal() override;

    // Parameters: the owner's kind ("truck" for a master) and "PROFIT".
    QLineEdit* EditParam;
    QLineEdit* EditParamProfit;

    QTabWidget* PageControl1;
    QWidget* TS_Principal;
    QWidget* TS_Detalhe;
    QWidget* TS_Observacao;

    // "Principal".
    ui::DBEdit* DBE_DataInvoice;
    ui::DBEdit* DBE_NumeroInvoice;
    ui::DBEdit* DBE_Referencia;
    ui::DBEdit* DBE_QuantReser;
    ui::DBEdit* DBE_AgenteFanta;
    ui::DBEdit* DBE_AgenteLin1;
    ui::DBEdit* DBE_AgenteLin2;
    ui::DBEdit* DBE_AgenteLin3;
    QToolButton* SB_AlteraAgente;
    QLabel* L_NumDoc;
    QLabel* L_Origem;
    QLabel* L_Saida;
    QLabel* L_Opera;
    ui::DBMemo* DBM_DescriReserva;
    ui::DBRadioGroup* DBRG_DebCre;
    ui::DBEdit* DBE_DebCre;
    ui::DBEdit* DBE_InvoiceTot;
    ui::DBLookupCombo* DBLCB_Moeda;
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_UsuData;
    ui::DBEdit* DBE_UsuHora;
    QPushButton* SB_Incluir;
    QPushButton* SB_Confirmar;
    QPushButton* SB_Cancelar;

    // "Detalhe": line n is DBELinhaTx[n-1], DBEDebit[n-1], DBECredit[n-1], SB_Tx[n-1].
    ui::DBEdit* DBE_AgenteDetalhe;
    ui::DBEdit* DBE_NotaDe;
    ui::DBEdit* DBELinhaTx[16];
    ui::DBEdit* DBEDebit[16];
    ui::DBEdit* DBECredit[16];
    QToolButton* SB_Tx[16];
    QLabel* Label7;
    QToolButton* SB_Calcular;
    ui::DBEdit* DBE_TotalDetalhe;

    // "Observação".
    ui::DBMemo* DBM_Obs;
    ui::DBEdit* DBE_PgtoNome;
    ui::DBRadioGroup* DBRG_Status;
    ui::DBEdit* DBE_StatusNome;
    ui::DBEdit* DBE_StatusData;
    ui::DBEdit* DBE_StatusHora;
    ui::DBEdit* DBE_ObsUsu;
    ui::DBEdit* DBE_ObsData;
    ui::DBEdit* DBE_ObsHora;
    ui::DBEdit* DBE_TxUSD;
    ui::DBEdit* DBE_TxEUR;
    QToolButton* SB_PegaTaxa;
    ui::DBNavigator* DBNavigator1;

    // Tool bar and status bar.
    QToolButton* SB_Fechar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    ui::DBEdit* DBE_TipoImExAg;
    ui::DBEdit* DBE_TipoMasHou;
    QToolButton* SB_EMail1;
    QToolButton* SB_Delete;
    QToolButton* SB_Print;
    QToolButton* SB_PDF;
    QToolButton* SB_Excel;
    QStatusBar* StatusBar1;
    ui::MessageDlg MD;

    void FormShow() override;
    bool FormCloseQuery() override;
    // False keeps the current tab.
    bool PageControl1Changing(int de);
    void PageControl1Change();
    void SB_IncluirClick();
    void SB_ConfirmarClick();
    void SB_CancelarClick();
    void SB_FecharClick();
    // False when the totals were refused.
    bool SB_CalcularClick();
    // The sixteen debits and credits as the lines hold them now.
    void LeLinhas(std::array<double, 16>& debitos, std::array<double, 16>& creditos);
    void DBRG_DebCreClick(int item);
    void DBRG_DebCreChange();
    // True when the key is dropped.
    bool DBEdit7KeyPress(QChar key);
    void DBNavigator1BeforeAction(int button);
    void DBNavigator1Click(int button);
    void SB_DeleteClick();
    void SB_EMail1Click();
    void SB_PrintClick();
    void SB_PDFClick();
    void SB_ExcelClick();
    // The worksheet the last "Excel" saved ("" when none was).
    QString ArquivoExcel;
    void SB_AlteraAgenteClick();
    void SB_PegaTaxaClick();
    void SB_TxClick(int n);

    // The routines of the lines, agent and rates.
    void AgenteDoMaster();
    void PoeAgente(int codigo);
    void PreencheTaxas();
    void LabelsMaster();
    void LabelsProcesso();

private:
    // A tab the user picks is left only when the tab being left allows it;
    // the program's own moves (MostraAba) skip those checks.
    void PaginaMudou(int indice);
    void MostraAba(QWidget* aba);
    int pagina_ = 0;
    void Cores();
    void Botoes(bool saida);
    void Rodape();
    void Labels();
    void Formatos();
    void LinhasEscolhidas();
    void Informa(const QString& texto, int tipo = ui::mkInformation);
    bool Navegando() const;
    bool Editando() const;
    void VoltaInclusao(const QVariantList& invoice, const QVariantList& linhas);

    int linhaTx_ = 0;
    QString debCreVisto_;
};
