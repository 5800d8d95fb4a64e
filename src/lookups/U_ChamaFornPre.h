#pragma once
// The supplier lookup: searched by legal name, trade name or tax number, or
// listing every supplier; the hits always in legal-name order. The chosen row
// (every column of Fornecedor) is left current in TDM_Geral.qyChama with "OK"
// in EditParam ("abort" when the user closed the dialog); the caller reads it
// before freeing the dialog, whose destruction closes qyChama.
#include "lookups/LookupDialogs.h"

#include <functional>

class QGroupBox;
class QLineEdit;
class QToolButton;
namespace ui { class RadioGroup; }
namespace db { class Query; }

class TF_ChamaFornPre : public chama::Dialogo {
    Q_OBJECT
public:
    explicit TF_ChamaFornPre(QWidget* owner = nullptr);

    ui::RadioGroup* RG_Pesquisa; // "Razão Social", "Fantasia", "C.N.P.J./C.P.F.", "Todos"
    QGroupBox* GroupBox1;
    QLineEdit* Edit1;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    QLineEdit* EdCod;     // hidden; cleared with Edit1
    QLineEdit* EditParam; // hidden: the answer

    void RG_PesquisaClick();
    void SB_OKClick();
    void SB_FecharClick();
    void BuscaFornecedor();
};

// The calling protocol in one call, as ChamaPre (titled "Fornecedor" when
// `titulo` is empty).
bool ChamaFornPre(QWidget* owner, const QString& titulo, const std::function<void(db::Query&)>& le);
