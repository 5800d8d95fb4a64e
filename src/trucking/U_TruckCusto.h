#pragma once
// What one trucking master costs and who is paid for it: the master's one
// cost row with its fourteen slots (TDM_Truck.qyCusMas), edited only through
// Editar, whose rights, locks and enabling rules are decided once per edit.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include "platform/db/Query.h"
#include "platform/ui/DBNavigator.h"

#include <QDate>
#include <QHash>

class QCheckBox;
class QGroupBox;
class QLabel;
class QStatusBar;
class QTabWidget;
class QToolButton;
namespace ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBMemo;
} // namespace ui

class TF_TruckCusto : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckCusto(QWidget* owner = nullptr);
    ~TF_TruckCusto() override;

    static constexpr int Slots = 14;

    // The controls of one slot, spread over the first three pages.
    struct Slot {
        ui::DBEdit* DBEditNomeTx;
        QToolButton* SB_PegaCodTx;
        ui::DBEdit* DBETx; // value in the slot's currency
        ui::DBLookupCombo* DBMoeda;
        ui::DBEdit* DBEditFoNom;
        QToolButton* SB_Tx; // supplier
        ui::DBComboBox* DBComboBox; // side
        ui::DBComboBox* DBCBStatus;
        ui::DBEdit* DBEReais;
        QCheckBox* CB_Pgto;
        ui::DBEdit* DBETaxa;
        ui::DBEdit* DBEPgtoUsu;
        ui::DBEdit* DBEPgtoDt;
        ui::DBEdit* DBEOriUsu;
        ui::DBEdit* DBEOriDt;
        ui::DBEdit* DBENrDoc;
        ui::DBEdit* DBEVencto;
        QCheckBox* CB_Canc;
        ui::DBEdit* DBECancUsu;
        ui::DBEdit* DBECancDt;
    };
    // Index 1..14, as the slot columns are numbered.
    Slot Tx[Slots + 1] = {};

    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancelar;
    QToolButton* SB_Fechar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Print;
    QToolButton* SB_ForneView;
    QToolButton* SB_BxEspe;
    QTabWidget* PageControl1;
    QWidget* TS_Valor;
    QWidget* TS_Detalhe;
    QWidget* TS_Obs;
    QWidget* TS_New;
    QLabel* L_Obs;
    QGroupBox* GB_Obs;
    ui::DBMemo* DBMemoObs;
    QGroupBox* GB_Pgto;
    QToolButton* SB_DetalhePgto;
    // The concept rows (TDM_Truck.qyCusMasNew) on the page TS_New.
    ui::DBGrid* DBGrid_New;
    ui::DBNavigator* DBNav_New;
    ui::DBEdit* DBEditNomeNew;
    QToolButton* SB_TaxaNew;
    ui::DBEdit* DBEValorNew;
    ui::DBLookupCombo* DBMoedaNew;
    ui::DBComboBox* DBCBPpCcNew;
    ui::DBComboBox* DBCBStatusNew;
    ui::DBEdit* DBEForneNew;
    QToolButton* SB_ForneNew;
    ui::DBMemo* DBMemoObsNew;
    ui::DBEdit* DBEResultado;
    ui::DBEdit* DBEPgtoTaxaNew;
    ui::DBEdit* DBEPgtoDataNew;
    ui::DBEdit* DBEPgtoUsuNew;
    ui::DBEdit* DBEPgtoValorNew;
    ui::DBEdit* DBEMdPgtNew;
    QLabel* L_TT;
    QLabel* L_AB;
    QLabel* L_PG;
    QLabel* L_CC;
    QLabel* L_PP;
    QToolButton* SB_Pagar;
    QToolButton* SB_DelPgto;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // "imp", "exp" or "nac": the master's direction, set by the opener.
    QString EditExpImp;
    // Cs_Finaliza of the master's cost sheet, read once at opening.
    QDate DataFinaliza;
    // The rate of the payment in progress; kept by the unit between screens.
    static double TaxaPagamento;
    // The date of the last rate dialog confirmed in this save or write-off:
    // a slot in local currency, which asks no rate, is paid on it. It starts
    // empty at each save and each write-off, so no date confirmed for another
    // master, or hours before, is taken.
    QDate UltimaDataPgto;
    // Set when the bank posting or a write-off rate was given up.
    QString Parar;

    void FormShow() override;
    bool FormCloseQuery() override;

    void SB_EditarClick();
    // The cost sheet's options, once the slots browse.
    void SB_PrintClick();
    void SB_GravarClick();
    void SB_CancelarClick();
    void SB_ForneViewClick();

    void MarcaOrigemSlot(int n);
    void SugereMoedaLado(int n);
    void PegaFornecedorSlot(int n);
    void PegaConceitoSlot(int n);

    void FormataCampos();
    void HabilitaValores();
    void TravaNomesFixos();
    void LimpaSlotsVazios();
    // False after the message of the first slot that cannot be saved.
    bool ConfereSlots();
    void LimpaValoresZerados();
    bool TemBaixaEspecial();
    void DesabilitaMarcas();

    // Payments of the slots: the boxes at Editar, the steps of the save.
    void HabilitaPagamentos();
    void HabilitaCancelamentos();
    void LimpaReaisDesmarcados();
    // False when the user declined: the save stops.
    bool CancelaPagamentos();
    // False when a ticked slot lacks currency or value: the save stops.
    bool PagaSlots();
    // 1 for the local currency; otherwise the rate dialog's rate, 0 when given up.
    double PegaTaxaPagamento(int moeda);
    // False when the bank posting was not made: the save stops.
    bool LancaBancoSlots();
    // The bank dialog with `total` dated `data` (none: the zero date text);
    // false when it was left without posting.
    bool LancaBanco(double total, const QDate& data);
    void SB_DetalhePgtoClick();

    // The special write-off of every unpaid slot, and its cancellation.
    void SB_BxEspeClick();
    void BaixaEspecial();
    void AplicaBaixaEspecial();
    double PegaTaxaBaixaEspecial(int moeda, const QString& sigla);
    void CancelaBaixaEspecial();

    // The concept rows.
    void AbreConceitos();
    // Counts the rows into the tab and the counters; the row of `codigo`
    // becomes current (the last row when 0).
    void ContaConceitos(int codigo);
    // Refuses a navigator action by throwing db::SilentAbort after its message.
    void DBNav_NewBeforeAction(ui::DBNavigator::Button b);
    void DBNav_NewClick(ui::DBNavigator::Button b);
    bool ConfereConceito();
    void SB_TaxaNewClick();
    void SB_ForneNewClick();
    // The grid's selected rows, in the order they were selected.
    QList<int> LinhasSelecionadas();

    // Paying the selected rows at one rate per currency.
    void SB_PagarClick();
    bool ConferePagamentoConceitos();
    void ApagaTaxasPgto();
    void CriaTaxasPgto();
    void AbreTaxasPgto();
    // False when the rate grid was given up.
    bool PegaTaxasConceitos();
    // False when the bank posting was not made.
    bool LancaBancoConceitos();
    void PagaConceitos();
    void GravaPagamentoConceito(int codigo, double valor, int moeda, double taxa, const QDate& data);
    void SB_DelPgtoClick();

private:
    bool Navegando();
    // The buttons, mode and boxes of browsing, after a save or a cancel.
    void FimEdicao();
    void MostraModo();
    void MostraObservacao();
    void Informa(const QString& texto);
    bool ModoContabil();
    // The Mo_Codigo of the local currency in the list of active currencies
    // (0 when none).
    int MoedaLocal();
    // The rate dialog, told `rotulo` when given: its rate and date when
    // confirmed, else false.
    bool PerguntaTaxa(const QString& rotulo, double* taxa);
    // False after the close or audit message when the user lacks the right.
    bool ConfereTravas();
    // The charge class pick of a slot or a concept row: refused while
    // browsing; a chosen class gives the name and the code.
    void PegaClasse(bool navegando, db::Field nome, db::Field codigo);
    // The page the tabs were on: leaving the concept rows while one is
    // edited is refused.
    int pagina_ = 0;
    void PaginaMudou(int indice);
    // The controls of the page TS_New.
    void MontaConceitos();
    // The rows of the selection being paid: code, value, currency.
    struct Selecionado {
        int codigo;
        double valor;
        int moeda;
    };
    QList<Selecionado> selecionados_;
    // The rate and date of each currency in the rate table.
    QHash<int, QPair<double, QDate>> taxas_;
};

// The costs button of the trucking editor: with the master browsing a saved
// row, finds the master's cost row (creating it with only Cum_CodMaster when
// missing), then shows the costs screen captioned after `owner` with the
// master's direction, and closes the cost row. True when it was shown.
bool AbreCustosMaster(QWidget& owner);

// The editor's "Custos" button (SB_CusMas), made on `pai`: each click runs
// AbreCustosMaster for `editor`.
QToolButton* BotaoCustosMaster(QWidget& editor, QWidget* pai);
