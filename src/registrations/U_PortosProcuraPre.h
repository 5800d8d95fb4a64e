#pragma once
// The order chooser of the port search: lists every port in the chosen order
// and lets the user position the port form on one of them.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QToolButton;
namespace ui { class RadioGroup; }

class TF_PortosProcuraPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_PortosProcuraPre(QWidget* owner = nullptr);

    ui::RadioGroup* RG_Ordenar;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_OKClick();
    void SB_FecharClick();

};
