#pragma once
// The exchange rates of the charges' fourteen slots (TDM_Serv.qyAdicional,
// current row), refreshed before a billing notice is worked out in local
// currency. Every opening fills the rate of each open slot with the latest
// registered rate of its currency and saves at once; the user may then
// change single rates. Slots a live notice bills, received and empty slots
// keep their rate.
//
// The save stamps the row and refuses when another user saved the charges
// since they were read, so a charges save and a rate change never overwrite
// each other unnoticed.
#include "data/Slots.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QLabel;
class QStatusBar;
class QToolButton;
class QPushButton;
namespace db {
class Connection;
}
namespace ui {
class DBEdit;
class DBLookupCombo;
} // namespace ui

// The latest rate of `moeda`: the rate of its row of A_TaxasDet with the
// highest key among those with a rate above 0 (the order of the keys
// decides, not a date); 0 when there is none.
double UltimaTaxa(db::Connection& conn, int moeda);

class TF_AdicionalTaxas : public ui::Form {
    Q_OBJECT
public:
    explicit TF_AdicionalTaxas(QWidget* owner = nullptr);

    struct Slot {
        ui::DBEdit* DBText; // the slot's name
        ui::DBEdit* VL;     // value, read-only
        ui::DBLookupCombo* M; // currency, read-only
        ui::DBEdit* Tx;     // rate
    };
    // Index 1..14, as the slot columns are numbered.
    Slot Tx[slot::Count + 1] = {};

    QFrame* PanelBotoes;
    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancelar;
    QToolButton* SB_PegaTaxa;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QPushButton* BB_Fechar;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    bool FormCloseQuery() override;

    void SB_EditarClick();
    void SB_PegaTaxaClick();
    void SB_GravarClick();
    void SB_CancelarClick();
    // Entering a value box or currency list: they change in the charges
    // editor only.
    void EntraValor();
    void PegaTaxasAtuais();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Navegando() const;
    void MostraModo();
    void FimEdicao();
    void Informa(const QString& texto);
};
