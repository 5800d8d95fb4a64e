#pragma once
// What one trucking master costs and who is paid for it: the master's one
// cost row with its fourteen slots (TDM_Truck.qyCusMas), edited only through
// Editar, whose rights, locks and enabling rules are decided once per edit.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>

class QCheckBox;
class QGroupBox;
class QLabel;
class QStatusBar;
class QTabWidget;
class QToolButton;
namespace ui {
class DBComboBox;
class DBEdit;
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
    QToolButton* SB_ForneView;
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
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // "imp", "exp" or "nac": the master's direction, set by the opener.
    QString EditExpImp;
    // Cs_Finaliza of the master's cost sheet, read once at opening.
    QDate DataFinaliza;
    // The rate of the payment in progress; kept by the unit between screens.
    static double TaxaPagamento;

    void FormShow() override;
    bool FormCloseQuery() override;

    void SB_EditarClick();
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

private:
    bool Navegando();
    // The buttons, mode and boxes of browsing, after a save or a cancel.
    void FimEdicao();
    void MostraModo();
    void MostraObservacao();
    void Informa(const QString& texto);
    bool ModoContabil();
    // The payment steps of a save and of Editar; this version pays nothing,
    // so they change nothing and never stop the save.
    void HabilitaPagamentos() {}
    void HabilitaCancelamentos() {}
    bool CancelaPagamentos() { return true; }
    void PagaSlots() {}
    bool LancaBancoSlots() { return true; }
};

// The costs button of the trucking editor: with the master browsing a saved
// row, finds the master's cost row (creating it with only Cum_CodMaster when
// missing), then shows the costs screen captioned after `owner` with the
// master's direction, and closes the cost row. True when it was shown.
bool AbreCustosMaster(QWidget& owner);

// The editor's "Custos" button (SB_CusMas), made on `pai`: each click runs
// AbreCustosMaster for `editor`.
QToolButton* BotaoCustosMaster(QWidget& editor, QWidget* pai);
