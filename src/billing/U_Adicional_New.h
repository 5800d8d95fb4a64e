#pragma once
// The open-ended charge lines of the process current in TDM_Serv.qyServ
// (S_AdicionalNew), listed in TDM_Serv.qyAdcNew, which the screen opens
// itself. Lines are inserted, edited and deleted through the navigator; a
// line a receipt paid or a notice billed does not change, and the result
// sheet's close and audit need their rights as on the charges.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QLabel;
class QStatusBar;
class QToolButton;
namespace ui {
class DBComboBox;
class DBEdit;
class DBGrid;
class DBLookupCombo;
} // namespace ui

class TF_Adicional_New : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Adicional_New(QWidget* owner = nullptr);
    ~TF_Adicional_New() override;

    QFrame* PanelBotoes;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    ui::DBNavigator* DBNav_New;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    ui::DBGrid* DBGrid_New;
    QToolButton* SB_TaxaNew; // "Nome": the class pick
    ui::DBEdit* DBENome;     // read-only: the class names the line
    ui::DBEdit* DBEValor;
    ui::DBLookupCombo* DBLCB_Moeda;
    ui::DBComboBox* DBCB_PPCC;
    ui::DBEdit* DBEObs;
    ui::DBEdit* DBEResultado;
    ui::DBEdit* DBEUsuario;
    ui::DBEdit* DBEUsuData;
    ui::DBEdit* DBEUsuHora;
    QLabel* L_TT;
    QLabel* L_PP;
    QLabel* L_CC;
    QLabel* L_AB; // open: no receipt
    QLabel* L_PG; // paid by a receipt
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;

    void AbreOutrosConceitos();
    // The counters; the line `codigo` becomes current again when above 0.
    void TotalizaConceitos(int codigo);
    // False after the message of the first thing the line lacks.
    bool ConfereConceito();
    void DBNav_NewBeforeAction(ui::DBNavigator::Button b);
    void DBNav_NewClick(ui::DBNavigator::Button b);
    void SB_TaxaNewClick();

private:
    bool Navegando() const;
    void MostraModo();
    [[noreturn]] void Recusa(const QString& texto, int tipo);
    // "Recibo Emitido" / "Cobrança Emitida" for the current line as the
    // server holds it. `trava`: inside the unit of a save or delete, the line
    // is held while unbilled and unreceived, so the decision stands until
    // the unit ends.
    void RecusaMarcada(bool trava);
};
