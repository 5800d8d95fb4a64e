#pragma once
// The developer's test form: tries the two ways of cutting an amount to
// cents, rounding and truncating, on the number typed.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QToolButton;

class TF_EndTeste : public ui::Form {
    Q_OBJECT
public:
    explicit TF_EndTeste(QWidget* owner = nullptr);

    QLineEdit* Edit1; // the number typed
    QToolButton* SpeedButton1; // "Round"
    QLineEdit* Edit2;
    QToolButton* SpeedButton2; // "Trunc"
    QLineEdit* Edit3;
    QGroupBox* GroupBox1; // "Idioma": shown only
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QProgressBar* ProgressBar1; // shown only
    ui::MessageDlg MD;

    void SpeedButton1Click();
    void SpeedButton2Click();

    // Edit1 read as the program reads a number (decimal comma, no thousands
    // separator); false when it is not one.
    bool leNumero(double* x) const;
    // The shortest general form of a number, with the decimal comma
    // (2.5 -> "2,5", 1.24 -> "1,24", 1e20 -> "1E20").
    static QString formatoGeral(double v);
};
