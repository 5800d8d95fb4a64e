#pragma once
// The log of deleted client registrations in the change viewer: those of the
// usual deletion key, or every deletion whose key follows its pattern.
#include "platform/ui/Form.h"

class QPushButton;
namespace ui { class RadioGroup; }

class TF_ChangeView_Pre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ChangeView_Pre(QWidget* owner = nullptr);

    // "Cliente" (0, preselected) or "TODOS" (1).
    ui::RadioGroup* RG_Opcao;
    QPushButton* SB_Confirma;
    QPushButton* SB_Fechar;

    void SB_ConfirmaClick();
};
