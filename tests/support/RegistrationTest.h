#pragma once
// A fixture for the registration tests: a logged-in session with the
// family's rights (21 Excel, 22 insert, 23 edit, 24 delete), a user name for
// the stamps, an export folder whose workbooks are not opened, and the lookup
// dialog's answer.
#include "support/HistoryProbe.h"
#include "support/Registration.h"
#include "support/TestSession.h"

#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/ui/Guard.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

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
        testsupport::instalaHistorico(nullptr);
        testsupport::instalaMostraHistorico(nullptr);
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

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
