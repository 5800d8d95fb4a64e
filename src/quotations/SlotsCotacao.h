#pragma once
// What the quotation's cost and charge screens share: the fourteen slot rows
// of the one row the quotation editor positioned (name, class pick, amount,
// currency, side, and for costs the supplier), Editar, Gravar, Cancelar and
// their steps. Each screen keeps its own checks, messages and close rule.
//
// The save is one unit: the stamp, the change history and the post commit
// together, so a post the server refuses (another workstation saved the row
// after this screen read it: "Update failed") leaves no history row.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QStatusBar;
class QToolButton;
namespace db {
class DataSource;
class Field;
class Query;
} // namespace db
namespace ui {
class DBComboBox;
class DBEdit;
class DBLookupCombo;
} // namespace ui

namespace cotacao {

// The controls of one slot row.
struct SlotCotacao {
    QToolButton* SB_Classe = nullptr; // class pick, hidden unless shown at show
    ui::DBEdit* DBEditNomeTx = nullptr;
    ui::DBEdit* DBEValor = nullptr;
    ui::DBLookupCombo* DBMoeda = nullptr;
    ui::DBComboBox* DBComboBox = nullptr; // side
    QToolButton* SB_Fornecedor = nullptr; // costs only
    ui::DBEdit* DBEditForNome = nullptr;  // costs only, read-only
};

// What differs between the two screens.
struct ConfigSlots {
    const char* objeto;          // "F_CotaTruckCusto"
    const char* titulo;          // the second word of "Cotação - <titulo>"
    QString prefixo;             // "Ctc", "Ctt"
    db::DataSource* fonte;
    const QString* modo;         // the data module's mode text
    bool fornecedor;             // the supplier columns and buttons
    const char* nomeClasse;      // "SB_PegaCodTx", "SB_Tx": + the slot number
    const char* nomeCancela;     // "SB_Cancelar", "SB_Cancela"
    const char* grupo;           // "Nome da Taxa:", "Nome Taxas:"
    const char* colunaValor;     // "Total", "Valor Ori"
    const char* colunaMoeda;     // "Md", "Moeda"
    QString lado;                // EscolheConceito's side: "Master", "House"
    int larguraNomeContabil;     // the name edit of a free slot named by class
    QString chaveHistorico;      // "U_CotaTruckCusto", "U_CotaTruckTaxa"
};

class TelaSlotsCotacao : public ui::Form {
    Q_OBJECT
public:
    TelaSlotsCotacao(QWidget* owner, const ConfigSlots& config);
    ~TelaSlotsCotacao() override;

    static constexpr int Slots = 14;
    // Index 1..14, as the slot columns are numbered.
    SlotCotacao Tx[Slots + 1];

    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QGroupBox* GB_Nomes;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_EditarClick();
    void SB_GravarClick();
    void SB_CancelarClick();
    void PegaClasseSlot(int n);

    // The column of field `campo` of slot n ("Ctc_Tx3Valor").
    QString Coluna(int n, const QString& campo) const;
    db::Field CampoSlot(int n, const char* campo) const;
    // The cost or charge row.
    db::Query& Linha() const;

protected:
    // The cancel button, under the screen's own name.
    QToolButton* BotaoCancela;
    // The installation's name of slot n and whether it is fixed.
    virtual QString NomeInstalacao(int n) const = 0;
    virtual bool Fixo(int n) const = 0;
    // The message of a class pick while browsing.
    virtual QString MensagemVisualizar() const = 0;
    // The first slot a save cannot take: its message shown (and the focus
    // moved), false returned.
    virtual bool ConfereSlots() = 0;

    bool Navegando() const;
    bool SemValor(int n) const;
    void Informa(const QString& texto);
    void MostraModo();
    void Botoes(bool editando);
    // The box of each slot's class button and name, for a screen's own button.
    QHBoxLayout* CaixaNome[Slots + 1] = {};

private:
    void LimpaSlotsVazios();
    ConfigSlots config_;
};

} // namespace cotacao
