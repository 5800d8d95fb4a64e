#pragma once
// The goods lookup: goods items with their customs code ("merc", table
// Mercadoria) or packaging kinds ("emb", table Embalagem), searched by code
// or by description. The caller puts the kind into EditParam; the chosen row
// is left current in TDM_Geral.qyChama with "OK" there ("Fechar" when the
// user closed the dialog); the caller reads it before freeing the dialog,
// whose destruction closes qyChama.
#include "lookups/LookupDialogs.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QToolButton;
namespace ui { class RadioGroup; }
namespace db { class Query; }

class TF_ChamaMercPre : public chama::Dialogo {
    Q_OBJECT
public:
    explicit TF_ChamaMercPre(QWidget* owner = nullptr);

    QGroupBox* GroupBox1;
    QLineEdit* EditNome;
    ui::RadioGroup* RG_Pesquisar; // "Código", "Descrição"
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    QLineEdit* EditParam; // hidden: "merc" or "emb" in, the answer out
    QLineEdit* EditPesq;  // hidden

    void FormShow() override;
    void SB_OKClick();
    void SB_FecharClick();
    // Writes the statement of the kind and search column into qyChama
    // (nothing for a kind other than "merc" or "emb": opening then fails).
    void MontaConsultaMerc();
};

// The code and description columns of a goods kind ("merc", "emb"); empty
// texts for another word.
QString ColunaCodigoMerc(const QString& tipo);
QString ColunaNomeMerc(const QString& tipo);

// The calling protocol in one call: a goods lookup owned by `owner` for the
// kind `tipo` ("merc" or "emb"), titled with the translated "Mercadoria" +
// " (NCM)" or the translated "Embalagem"; on a choice `le` reads the chosen
// row of TDM_Geral.qyChama before the lookup closes it. True when a row was
// chosen.
bool ChamaMercPre(QWidget* owner, const QString& tipo, const std::function<void(db::Query&)>& le);
