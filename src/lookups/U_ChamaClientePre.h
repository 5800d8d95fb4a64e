#pragma once
// The client lookup: searched by trade name or by legal name, never offering
// an inactive client. The chosen row is left current in TDM_Geral.qyChama
// with "OK" in EditParam ("Fechar" when the user closed the dialog); the
// caller reads it before freeing the dialog, whose destruction closes qyChama.
#include "lookups/LookupDialogs.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QToolButton;
namespace ui { class RadioGroup; }
namespace db { class Query; }

class TF_ChamaClientePre : public chama::Dialogo {
    Q_OBJECT
public:
    explicit TF_ChamaClientePre(QWidget* owner = nullptr);

    ui::RadioGroup* RG_Pesq; // "Fantasia", "Nome"
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    // Hidden: the answer. What a caller writes into it is not read.
    QLineEdit* EditParam;

    void FormShow() override;
    void RG_PesqClick();
    void SB_OKClick();
    void SB_FecharClick();
};

// The calling protocol in one call: a client lookup owned by `owner`, titled
// `titulo` ("Remetente", "Despachante", ...); on a choice `le` reads the
// chosen row of TDM_Geral.qyChama before the lookup closes it. True when a
// client was chosen.
bool ChamaClientePre(QWidget* owner, const QString& titulo, const std::function<void(db::Query&)>& le);
