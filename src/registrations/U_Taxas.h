#pragma once
// Daily exchange rates: one date (A_Taxas) with the rate of each currency on
// it (A_TaxasDet), in local-currency units. Unlike the filter-first
// registrations, this edit form is the entry: it opens on the newest date and
// reaches its period search through a button. A new date is saved with its
// own buttons and receives the rate 1 of the local currency; the rates are
// entered through the rate navigator. Nothing is deleted here.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "session/OneRowScreen.h"

#include "platform/ui/MessageDlg.h"

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
namespace ui {
class DBEdit;
class DBGrid;
class DBLookupCombo;
} // namespace ui

class TF_Taxas : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Taxas(QWidget* owner = nullptr);
    ~TF_Taxas() override;

    QFrame* Panel1;
    QToolButton* SB_Incluir;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancel;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    QPushButton* BitBtn2; // "Pesquisa"
    QToolButton* SB_Fechar;
    QGroupBox* GB_Ref;
    ui::DBEdit* DBDateEdit1;
    QTabWidget* PageControl1;
    ui::DBGrid* DBGrid1;
    QGroupBox* GB_Cadastro;
    QLabel* Label1; // "Moeda"
    ui::DBLookupCombo* DBMoeda1;
    QLabel* L_Taxa;
    ui::DBEdit* DBEdit3;
    ui::DBNavigator* DBNavigator1;
    QGroupBox* GroupBox1; // "Alteração"
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_Data;
    ui::DBEdit* DBE_Hora;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    // The rates of the current date, by currency symbol.
    void CarregaTaxasDia();
    // The rate 1 of the local currency on the date just saved.
    void IncluiTaxaLocal();
    // True when the currency chosen for a new rate has no rate on the date yet.
    bool ConfereMoedaTaxa();

    void SB_IncluirClick();
    void SB_GravarClick();
    void SB_CancelClick();
    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void BitBtn2Click();
    void SB_FecharClick();
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);
    // True when the form may close (answers the pending-date question).
    bool FormCloseQuery() override;

private:
    // A date movement; the rates of the date reached follow.
    void Anda(registro::Movimento movimento);
    void BotoesData();
    void MostraModo();
    void Informa(const QString& texto);
    int CodigoData() const;
};
