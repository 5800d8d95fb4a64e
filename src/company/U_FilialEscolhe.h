#pragma once
// The branch chooser of documents: the caller fills TDM_Geral.qyChama with the
// branches that have Nota Fiscal parameters; the user picks one and the
// current row of qyChama is the branch chosen.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QLabel;
namespace db { class Query; }
class QToolButton;
namespace ui { class DBGrid; }

class TF_FilialEscolhe : public ui::Form {
    Q_OBJECT
public:
    explicit TF_FilialEscolhe(QWidget* owner = nullptr);

    // Empty after "Confirmar" (the current qyChama row is the branch),
    // "Abort" after the close button. The caller reads it back after the
    // dialog returns; it starts as "Abort" so that a dialog closed any other
    // way never passes for a choice.
    QString RetornoFilial = QStringLiteral("Abort");

    QLabel* Label1;
    ui::DBGrid* DBGrid1;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void SB_OKClick();
    void SB_FecharClick();

    // Escape works as the close button.
    void reject() override;
};

// Tells that no branch exists yet and where branches are made (the menu path
// of the Nota Fiscal parameters, in the user's language).
void AvisaSemFilial(QWidget* owner);

// The branch of a process row (Sv_FilialCod, Sv_FilialNome) chosen among the
// Nota Fiscal parameter rows: with none, AvisaSemFilial tells so; a chooser
// left without a choice clears the branch, so the next save asks for one.
// TDM_Geral.qyChama holds the rows while the chooser shows and is closed
// after.
void EscolheFilialProcesso(QWidget* owner, db::Query& processo);
