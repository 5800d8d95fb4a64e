#pragma once
// The open invoices the settlement filter found (TDM_Inv.qyInvRelat): the
// user chooses by double click the invoices of one currency settled together,
// sees their forecast and hands them to TF_InvoicePgtoEfetuaT; the choice
// lives only here and is emptied after every settlement attempt.
#include "invoices/LiquidacaoInvoice.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
namespace ui {
class DBGrid;
class RadioGroup;
} // namespace ui

class TF_InvoicePgtoProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_InvoicePgtoProcura(QWidget* owner = nullptr);
    ~TF_InvoicePgtoProcura() override;

    // Set by the filter screen.
    QLabel* L_DtIni;
    QLabel* L_DtFim;
    QLabel* L_Filtro;
    QLabel* L_Opcao;
    QLabel* L_Invoice;

    ui::DBGrid* DBGrid1;
    QLabel* Label21;
    QLineEdit* EdNome;
    // The choice: the numbers shown, the keys beside them (hidden), the
    // currency ("Md" while none is fixed) and its Mo_Codigo (hidden), the
    // forecast as shown and as a plain number (hidden).
    QListWidget* LB_Num;
    QListWidget* LB_Cod;
    QLabel* L_MdOri;
    QLineEdit* E_MdOri;
    QLineEdit* Edit2;
    QLineEdit* E_VlOri;
    ui::RadioGroup* RG_TipoLiquidacao;
    QToolButton* SB_Invoice;
    QToolButton* SB_Processo;
    QPushButton* SB_Liquida;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void DBGrid1DblClick();
    void LB_NumClick(int linha);
    void EdNomeChange(const QString& texto);
    void SB_LiquidaClick();
    void SB_InvoiceClick();
    void SB_ProcessoClick();

private:
    void Informa(const QString& texto);
    void Conta();
    void EsvaziaEscolha();
    void Previsao();
    void Reabre();
    int CodigoAtual();
    // The chosen invoices as the forecast found them in the list: what the
    // settlement pays, each only while it is still so.
    std::vector<liquidacao::InvoiceListada> listadas_;
};
