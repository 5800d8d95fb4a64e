#pragma once
// The order chooser of the port search: lists every port in the chosen order
// and lets the user position the port form on one of them.
#include "platform/ui/MessageDlg.h"

#include <QDialog>

class QToolButton;
namespace cadastro { class RadioGroup; }

class TF_PortosProcuraPre : public QDialog {
    Q_OBJECT
public:
    explicit TF_PortosProcuraPre(QWidget* owner = nullptr);

    cadastro::RadioGroup* RG_Ordenar;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow();
    void SB_OKClick();
    void SB_FecharClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};
