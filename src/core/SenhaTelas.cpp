#include "core/SenhaTelas.h"

#include "app/Screens.h"
#include "core/U_Senha.h"
#include "core/U_SenhaAutoriza.h"
#include "core/U_SenhaProcura.h"

void registraTelasSenha()
{
    registerScreen(QStringLiteral("TF_Senha"),
                   [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<TF_Senha>(owner); });
    registerScreen(QStringLiteral("TF_SenhaAutoriza"), [](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<TF_SenhaAutoriza>(owner);
    });
    registerScreen(QStringLiteral("TF_SenhaProcura"), [](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<TF_SenhaProcura>(owner);
    });
}
