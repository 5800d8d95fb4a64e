#pragma once
// The settlement of the invoices chosen on TF_InvoicePgtoProcura: the date,
// the rate of their currency and an observation; at home the local amount is
// posted to a bank account through TF_LancaBanco. The bank movement, the
// balance, the payment row (which keeps the movement's key) and the invoices'
// marks are one unit: all written or none. Abroad no bank entry is made.
#include "invoices/LiquidacaoInvoice.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
namespace ui { class DateEdit; }

class TF_InvoicePgtoEfetuaT : public ui::Form {
    Q_OBJECT
public:
    explicit TF_InvoicePgtoEfetuaT(QWidget* owner = nullptr);
    ~TF_InvoicePgtoEfetuaT() override;

    // Set by the caller: the keys, the signed total as a plain number text,
    // the currency's Mo_Codigo, the total and the currency as shown.
    QListWidget* ListBox1;
    // The chosen invoices as they were listed: a key of ListBox1 is settled
    // only while its invoice is still so, and a key without its listed row
    // is skipped.
    std::vector<liquidacao::InvoiceListada> Listadas;
    QLineEdit* E_VlPgto;
    QLineEdit* E_MdPgto;
    QLabel* L_VlOri;
    QLabel* L_MdOri;
    ui::DateEdit* DateEdit1;
    QLineEdit* EditTxPgto;
    QPlainTextEdit* Memo1;
    QGroupBox* GB_MeioPago;
    QPushButton* SB_Incluir;
    QPushButton* SB_Efetuar;
    QPushButton* SB_Cancelar;
    QPushButton* SB_Taxas;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    // The session's means-of-payment list, tmp_InvMeioPg.
    db::Query qyTemp;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_EfetuarClick();
    void SB_IncluirClick();
    void SB_TaxasClick();

    // The movement the last settlement posted (its Cc_Codigo), 0 when none.
    int MovimentoLancado() const { return movimento_; }

private:
    void Informa(const QString& texto);
    // At home: the bank entry of `valor`; false when the user gave up.
    bool LancaBancoPgto(double valor);
    int movimento_ = 0;
};
