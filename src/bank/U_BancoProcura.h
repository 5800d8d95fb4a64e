#pragma once
// The bank accounts a user may post to and the list they are chosen from.
// The list is TDM_Fin.qyBanco; the account chosen is the row current when the
// list closes, whichever of its buttons closed it.
#include "platform/ui/Form.h"

class QPushButton;
namespace ui { class DBGrid; }

class TF_BancoProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_BancoProcura(QWidget* owner = nullptr);

    ui::DBGrid* DBGrid1;
    QPushButton* SB_Confirmar;
    QPushButton* SB_Fechar;

    void FormShow() override;
    void SB_ConfirmarClick();
    void SB_FecharClick();
    // Escape keeps the highlighted row too.
    void reject() override;
};

namespace banco {

// The order of the list: the entry dialog's, or the cost payment's and the
// consolidation's.
enum class OrdemBancos { NomeNumero, Numero };

// Opens TDM_Fin.qyBanco on the active accounts the user may post to (a
// user outside "DIRETO": the own branch's, the "DIRETO" branch's and the
// branches granted in SenhaPorto) and lets the user choose one in
// TF_BancoProcura. False after "Pesquisa em Branco." when there is none
// (the list is closed then); true with the chosen account current.
bool EscolheBanco(QWidget* owner, OrdemBancos ordem);

} // namespace banco
