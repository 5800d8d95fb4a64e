#pragma once
// The charges of one process (a trucking house, a service or a customs
// dispatch process): the fourteen slots of its one S_Adicional row, current in
// TDM_Serv.qyAdicional, with the process row current in TDM_Serv.qyServ. The
// caller positions both (and, for a trucking house, TDM_Truck.qyMaster on the
// house's master); the screen never selects its row.
//
// Editar decides the locks once per edit and keeps them for the screen's life:
// a closed result sheet locks every slot, a slot billed on a live notice, or
// received, locks itself. The save refuses when another user saved the row
// since it was read.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>

#include <optional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
namespace db {
class Field;
}
namespace ui {
class DBComboBox;
class DBEdit;
class DBLookupCombo;
} // namespace ui

class TF_Adicional : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Adicional(QWidget* owner = nullptr);
    ~TF_Adicional() override;

    static constexpr int Slots = 14;

    struct Slot {
        ui::DBEdit* DBENomeTx;
        ui::DBEdit* DBEtx; // value in the slot's currency
        ui::DBLookupCombo* DBLookupComboBox;
        ui::DBComboBox* DBComboBox; // side
        QToolButton* SB_Tx;         // class pick
        ui::DBEdit* DBETaxa;
        ui::DBEdit* DBEReais;
        ui::DBEdit* DBERecDt;
        ui::DBEdit* DBERecHr;
    };
    // Index 1..14, as the slot columns are numbered.
    Slot Tx[Slots + 1] = {};

    QFrame* PanelBotoes;
    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancela;
    QToolButton* SB_Cobranca;
    QToolButton* SB_Adianta;
    QToolButton* SB_AdiNew;
    QToolButton* SB_BxEspecial;
    QToolButton* SB_PegarCustos;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QLabel* L_Cliente;
    QLabel* L_Referencia;
    QGroupBox* GB_TxConv;
    QGroupBox* GB_Pgto;
    QGroupBox* GB_AdVal;
    ui::DBEdit* DBEAdValorem;
    QToolButton* SB_AdVa;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    // Hidden parameter: the process's "imp", "exp" or "nac", handed on to the
    // billing notice.
    QLineEdit* EditExpImp;
    ui::MessageDlg MD;

    // The result sheet's financial close, read at show (null while open).
    QDate DataFinaliza;

    void FormShow() override;
    // Closing during an edit asks, as the other editors do; Yes cancels.
    bool FormCloseQuery() override;

    // The deleted-house view: every button that changes or opens something is
    // hidden, and their handlers do nothing while hidden.
    void SomenteLeitura();

    void SB_EditarClick();
    void SB_GravarClick();
    void SB_CancelaClick();
    void SB_CobrancaClick();
    void SB_AdiantaClick();
    void SB_AdiNewClick();

    // The special write-off of every open slot, and its undo, while browsing
    // with right 31; each saves the row itself after the edit guard.
    void SB_BxEspecialClick();
    void BaixaEspecial();
    bool TemBaixaEspecial();
    // False when a rate was given up: nothing is written.
    bool AplicaBaixaEspecial();
    // The rate of currency `moeda` asked in the rate dialog; nothing when
    // given up.
    std::optional<double> PegaTaxaBaixa(int moeda, const QString& sigla);
    void CancelaBaixaEspecial();

    // While editing a service or dispatch process: the process costs fill the
    // charge slots that are empty (same slot number), nothing else.
    void SB_PegarCustosClick();

    // While editing a trucking house: slot 2 := the CIF of its goods times
    // the percentage, in the goods' currency, after the question when slot 2
    // already holds a value.
    void SB_AdVaClick();
    // The percentage shown on the calculate button.
    void MostraAdValorem();

    void MostraAlteracao();
    void FormataCampos();
    void PreparaTruck();
    void PreparaServico();
    void AjustaTextos();
    void ContaOutrosConceitos();
    void BloqueiaNomesFixos();
    void BloqueiaTaxasCobradas();
    void BloqueiaTaxasRecebidas();
    void PreencheNomesFixos();
    // Leaving the value box of slot n: local currency and "PREPAID" for a
    // value that has none.
    void CompletaTaxa(int n);
    // The class pick of slot n.
    void EscolheNomeTaxa(int n);
    void LimpaTaxasSemValor();
    // False after the message of the first slot that cannot be saved.
    bool ConfereTaxas();

private:
    bool Navegando();
    bool EhTruck();
    void FocaBotoes();
    void Informa(const QString& texto);
    // "Tabela no Modo Editar ou Incluir." unless the charges browse.
    bool ConfereNavegando();
    // The focus to the buttons; "Tabela no modo Visualizar." while browsing.
    bool ConfereEditando();
    // The buttons and texts of browsing, after a save or a cancel.
    void FimEdicao();
    void MostraModo();
    // False after the close, audit or waybill messages when a right is missing.
    bool ConfereTravas();
    // Disables the controls of slot n that change its charge: name, value,
    // currency, side and class pick.
    void TravaSlot(int n);
};

// The result sheet of the process current in TDM_Serv.qyServ (a trucking
// house's through its master): a financial close needs right 40, an audit
// right 30; false after the check routines' messages when one is missing.
bool ConfereFolhaTaxas();

// The charge-class pick of the charges: a class chosen fills the name and
// the class code; a pick given up changes nothing.
void EscolheClasseTaxa(db::Field nome, db::Field codigo);

// The symbol (Mo_Sigla) of currency `moeda`; empty when it is not above 0.
QString SiglaMoeda(int moeda);

// The box of column `campo` of slot n of the charges (TDM_Serv.DS_Adicional),
// named `nome` followed by n.
ui::DBEdit* EditSlotTaxa(QWidget* pai, int n, const char* nome, const char* campo);

// The deleted-house viewer's charges: TDM_Serv.qyServ on the deleted copy
// `codigo` in S_ServicoDel, TDM_Serv.qyAdicional on its charges (none is
// made), the screen shown read-only and captioned after `owner`; both queries
// are closed afterwards.
void AbreTaxasHouseApagada(QWidget& owner, int codigo);

// The advances of the process current in TDM_Serv.qyServ, as the charges and
// the billing notice show them: TDM_Serv.qyAdianta opened on them for
// TF_AdicionalAdianta and closed afterwards.
void AbreAdiantamentosProcesso(QWidget& owner);
