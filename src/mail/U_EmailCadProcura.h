#pragma once
// The pick list of contact e-mails: the rows the caller selected into
// TDM_Cad1.qyEmail, several selectable at once with Ctrl+click. "Confirma",
// Enter or a double click answer with an empty RetornoEmailCadProcura;
// "Fechar" answers "cancelar". The caller reads the answer and the selected
// rows before freeing the list.
#include "platform/ui/Form.h"

#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;
namespace ui { class DBGrid; }

// The answer of the last pick list closed; a new list does not reset it.
extern QString RetornoEmailCadProcura;

class TF_EmailCadProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_EmailCadProcura(QWidget* owner = nullptr);

    QLabel* Label1; // the caller's title line
    QLabel* Label3; // "<ctrl + click> Multi Seleção"
    ui::DBGrid* DBGrid1;
    QPushButton* BB_OK;
    QToolButton* SB_Fechar;

    void FormShow() override;
    void BB_OKClick();
    void SB_FecharClick();
    // The rows selected, in the order of the list (row numbers of qyEmail);
    // the current row when none is marked.
    QList<int> LinhasSelecionadas() const;
};
