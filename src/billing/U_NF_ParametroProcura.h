#pragma once
// The list of the document series in TDM_Fin.qyNFPar as the caller opened
// and positioned it. There is no cancel: the row current when the list
// closes is the choice.
#include "platform/ui/Form.h"

class QPushButton;
namespace ui { class DBGrid; }

class TF_NF_ParametroProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_NF_ParametroProcura(QWidget* owner = nullptr);

    ui::DBGrid* DBGrid1;
    QPushButton* SpeedButton1; // " Confirma"

    void SpeedButton1Click();
    // Escape closes the list as " Confirma" does: whatever row is current.
    void reject() override;
};
