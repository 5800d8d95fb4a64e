#pragma once
// What the registration tests share: a navigator click as the button runs it.
#include "platform/ui/Guard.h"
#include "registrations/Cadastro.h"

namespace testsupport {

// A click on a navigator button, as the button's own click runs it (whatever
// the button's enabled state); a stopped action ends quietly.
inline void clica(cadastro::TF_Cadastro& f, cadastro::DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

} // namespace testsupport
