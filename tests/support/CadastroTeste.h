#pragma once
// What the registration tests share: a logged-in session with the family's
// rights (21 Excel, 22 insert, 23 edit, 24 delete), a user name for the
// stamps, an export folder whose workbooks are not opened, and the steps that
// drive a filter and a navigator.
#include "support/TestSession.h"

#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_Constantes.h"
#include "platform/db/Connection.h"
#include "platform/ui/Guard.h"
#include "registrations/Cadastro.h"
#include "registrations/U_DM_Cad1.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// A click on a navigator button, its refusals shown as the program shows them.
inline void clica(cadastro::TF_Cadastro& f, cadastro::DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

// Picks search column `coluna` of a filter, types `valor` (unless null) and
// picks order `ordem`.
inline void pesquisa(cadastro::TF_CadastroPre& f, int coluna, const QString& valor = QString(), int ordem = 0)
{
    f.RG_Pesquisar->setItemIndex(coluna);
    f.RG_PesquisarClick();
    if (!valor.isNull())
        f.Edit1->setText(valor);
    if (f.RG_Ordenar)
        f.RG_Ordenar->setItemIndex(ordem);
}

class CadastroTeste : public ::testing::Test {
protected:
    CadastroTeste()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        folder = ts.folder() + QStringLiteral("/exports");
        ts.session().settings().setValue(QStringLiteral("paths/export"), folder);
        ts.session().settings().setValue(QStringLiteral("excel/open"), false);
        ts.session().constantes().ENome = QStringLiteral("PEDRO");
    }
    ~CadastroTeste() override
    {
        cadastro::instalaHistorico(nullptr);
        cadastro::instalaMostraHistorico(nullptr);
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    // A filter `Pre` searches `valor` in its column `coluna`; the edit form
    // `Form` opened on the single hit runs `step`.
    template <class Pre, class Form>
    void noRegistro(int coluna, const QString& valor, const std::function<void(Form&)>& step)
    {
        Pre pre;
        ts.screens().add<Form>([&](Form& f) -> int {
            step(f);
            return 0;
        });
        pesquisa(pre, coluna, valor);
        pre.SB_OKClick();
        ASSERT_EQ(ts.screens().pending(), 0) << "the edit form was not opened";
    }

    // The next lookup dialog picks the row whose name begins with `nome`.
    void escolheNaConsulta(const char* nome)
    {
        ts.screens().add<TF_ChamaPre>([nome](TF_ChamaPre& c) -> int {
            c.EditNome->setText(QString::fromUtf8(nome));
            c.SB_OKClick();
            return 1;
        });
    }

    TestSession ts;
    QString folder;
};

} // namespace testsupport
