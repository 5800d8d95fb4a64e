#include "core/SenhaTelas.h"

#include "app/Screens.h"
#include "core/U_Senha.h"

void registraTelasSenha()
{
    registerScreen(QStringLiteral("TF_Senha"),
                   [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Senha>(owner); });
}
