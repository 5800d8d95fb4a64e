#pragma once
// What the registration tests share: a navigator click as the button runs it,
// a search on a filter screen and the edit form opened on a single hit.
#include "platform/ui/Guard.h"
#include "registrations/Registration.h"
#include "support/TestSession.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// A click on a navigator button, as the button's own click runs it (whatever
// the button's enabled state); a stopped action ends quietly.
inline void clica(cadastro::TF_Cadastro& f, ui::DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

// Chooses a search column (as a click), a value and an order.
inline void pesquisa(cadastro::TF_CadastroPre& f, int coluna, const QString& valor = QString(), int ordem = 0)
{
    f.RG_Pesquisar->setItemIndex(coluna);
    f.RG_PesquisarClick();
    if (!valor.isNull())
        f.Edit1->setText(valor);
    if (f.RG_Ordenar)
        f.RG_Ordenar->setItemIndex(ordem);
}

// Searches the first column of a new filter `Pre` for `valor`, which must find
// one record, and runs `step` on the edit form `Form` opened on it.
template <class Pre, class Form>
void noRegistro(TestSession& ts, const QString& valor, const std::function<void(Form&)>& step)
{
    Pre pre;
    ts.screens().add<Form>([&](Form& f) -> int {
        step(f);
        return 0;
    });
    pesquisa(pre, 0, valor);
    pre.SB_OKClick();
    ASSERT_EQ(ts.screens().pending(), 0) << "the edit form was not opened";
}

} // namespace testsupport
