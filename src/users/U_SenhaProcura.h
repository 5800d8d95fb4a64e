#pragma once
// The list of the users: order by login name, full name, city or branch, and
// locate as the user types. Works on TDM_Geral.qySenha; the row current when
// it closes is the row the caller shows.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QLineEdit;
class QPushButton;
namespace ui { class RadioGroup; }
namespace ui { class DBGrid; }

class TF_SenhaProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_SenhaProcura(QWidget* owner = nullptr);

    QLineEdit* EdNome;
    ui::RadioGroup* RG_Ordenar;
    ui::DBGrid* DBGrid1;
    QPushButton* BitBtn1;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_OrdenarClick();
    void EdNomeChange();

protected:

};
