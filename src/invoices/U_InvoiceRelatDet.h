#pragma once
// One settlement of agent invoices with the invoices it paid: its rate and
// observation corrected through the navigator, and the settlement of one
// invoice at a time cancelled (liquidacao::CancelaInvoice). Opened by the
// invoice report on a settled invoice: the report's current row
// (TDM_Inv.qyInvRelat) gives the settlement by its Inv_CodPgto.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
namespace ui {
class DBEdit;
class DBGrid;
class DBMemo;
class DBNavigator;
} // namespace ui

class TF_InvoiceRelatDet : public ui::Form {
    Q_OBJECT
public:
    explicit TF_InvoiceRelatDet(QWidget* owner = nullptr);
    ~TF_InvoiceRelatDet() override;

    QLabel* L_Tp;
    ui::DBMemo* DBMemo1;
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_UsuData;
    ui::DBEdit* DBE_UsuHora;
    QGroupBox* GB_Taxa;
    ui::DBEdit* DBE_Taxa;
    ui::DBNavigator* DBNavigator;
    ui::DBEdit* DBE_Data;
    ui::DBEdit* DBE_Valor;
    QLineEdit* E_Moeda;
    ui::DBGrid* DBGrid1;
    QToolButton* SB_Cancela;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Calendario;
    QToolButton* SB_Fechar;
    QStatusBar* StatusBar1;
    ui::MessageDlg MD;

    // The invoices of the settlement (read only).
    db::Query qyMostra;
    db::DataSource DS_Mostra;

    void FormShow() override;
    void SB_CancelaClick();
    void SB_CalendarioClick();
    void SB_FecharClick();
    void DBNavigatorBeforeAction(int button);
    void DBNavigatorClick(int button);

    // The settlement shown (its Ipg_Codigo).
    int Pagamento() const { return pagamento_; }

private:
    void AbreInvoices();
    void TituloTaxa();
    int pagamento_ = 0;
};
