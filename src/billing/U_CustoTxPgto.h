#pragma once
// The payment rate and date dialog of the cost screens. Its checks (a rate
// other than 0, a date inside the bank window) come with the billing area's
// screens; until then it holds the fields its callers fill and read, records
// what it was given, tells the user it is not in this version and answers
// "abort", so nothing is paid through it.
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;
namespace ui {
class DateEdit;
}

class TF_CustoTxPgto : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CustoTxPgto(QWidget* owner = nullptr);

    QLineEdit* Edit1;         // the rate as text: in, the proposal; out, the confirmed rate
    ui::DateEdit* DateEdit1;  // the payment date
    QLabel* Label3;           // the text beside the rate ("Taxa", or "Taxa" and a symbol)
    QLineEdit* EditParam;     // hidden result: "OK" or "abort"
    QLabel* L_Mensagem;
    QPushButton* SB_Cancelar;

    void FormShow() override;
};
