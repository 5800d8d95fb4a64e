#pragma once
// The payment rate and date dialog of the cost screens and of the special
// write-off of charges: one rate (above 0, typed with the session's decimal
// comma) and one payment date inside the bank window. It reads and writes no
// table: the caller fills and reads its controls.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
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
    QLabel* L_Titulo;
    QGroupBox* GB_Digite;
    QGroupBox* GB_Data;
    QPushButton* SB_Confirmar;
    QPushButton* SB_Cancelar;
    ui::MessageDlg MD;

    void FormShow() override;
    // Each refusal leaves the dialog open after its message.
    void SB_ConfirmarClick();
    void SB_CancelarClick();
};

// The rate typed, read as every amount box reads it (text::parseAmount):
// false when it is no number.
bool LeTaxaDigitada(const QString& texto, double* taxa);
