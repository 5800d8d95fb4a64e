#pragma once
// The copies dialog every report print button opens first: how many copies,
// on which printer, or a preview instead.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;

class TF_CopiasPrint : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CopiasPrint(QWidget* owner = nullptr);

    // Copies to print (1 to 50) after "Print", 1 after "Preview", 0 after
    // "Cancela". The caller reads it back after the dialog returns; until a
    // button sets it, it holds 0 so that a dialog closed any other way
    // prints nothing.
    int RetornoCopias = 0;
    // "Mostra o Formulario" after "Preview", empty otherwise.
    QString RetornoPreview;

    QSpinBox* SpinEdit1;
    QLabel* Label5; // default printer: device name
    QLabel* Label4; // default printer: where it is
    QPushButton* BB_OK;
    QPushButton* BB_Cancela;
    QToolButton* SB_Preview;
    ui::MessageDlg MD;

    void FormShow() override;
    void BB_OKClick();
    void BB_CancelaClick();
    void SB_PreviewClick();

    // Escape works as "Cancela", the dialog's cancel button.
    void reject() override;

};
