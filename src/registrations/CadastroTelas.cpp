#include "registrations/CadastroTelas.h"

#include "app/Screens.h"
#include "registrations/U_PaisPre.h"

void registraCadastros()
{
    registerScreen(QStringLiteral("TF_PaisPre"),
                   [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<TF_PaisPre>(owner); });
}
