#pragma once
// The rate grid of the cost screens: one row per currency of the lines being
// paid, over TDM_Geral.qyTxNew as the caller prepared it (the session's
// temporary table of payment rates). The user edits each currency's rate and
// date; closing checks that every currency has a rate above 0 and a date.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
namespace ui {
class DBEdit;
class DBGrid;
class DBNavigator;
} // namespace ui

// '' when every currency has its rate and date, "erro" when the user gave up.
extern QString RetornoTxPgtoNew;

class TF_CustoTxPgto_New : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CustoTxPgto_New(QWidget* owner = nullptr);

    ui::DBGrid* DBGrid1;
    QGroupBox* GB_Taxa;
    QLabel* L_TaxaLOC;
    ui::DBEdit* DBEdit2;      // Ntp_Taxa
    ui::DBEdit* DBDateEdit1;  // Ntp_Data
    ui::DBEdit* DBEdit3;      // Mo_Nome
    ui::DBEdit* DBEdit4;      // Mo_Sigla
    ui::DBNavigator* DBNavigator1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QPushButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_FecharClick();
    // RetornoTxPgtoNew after the first currency without a rate or a date
    // (its message shown), '' when none; the rows are left on the first.
    void ConfereTaxasPgto();
};
