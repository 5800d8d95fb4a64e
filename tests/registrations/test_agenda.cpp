// The contact agenda: one edit form over every entry, the total until the
// first action, the locate list, Edit refused on an empty agenda.
#include "support/Cadastro.h"
#include "support/TestSession.h"

#include "core/Session.h"
#include "core/U_Constantes.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBEdit.h"
#include "registrations/U_Agenda.h"
#include "registrations/U_AgendaProcura.h"
#include "registrations/U_DM_Cad1.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using cadastro::DBNavigator;
using testsupport::clica;
using testsupport::TestSession;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

class AgendaTest : public ::testing::Test {
protected:
    AgendaTest()
    {
        ts.loginStores();
        ts.grantRights({22, 23, 24});
    }

    db::Connection& conn() { return ts.session().connection(); }
    int entradas() { return conn().scalar(S("SELECT COUNT(*) FROM Agenda")).toInt(); }
    void entrada(int codigo, const char* fantasia)
    {
        conn().exec(S("INSERT INTO Agenda (Codigo, Fantasia) VALUES (:c, :f)"),
                    {{S("c"), 900 + codigo}, {S("f"), S(fantasia)}});
    }

    TestSession ts;
};

} // namespace

// 120 entries: the translated total until the first action; the query lives
// exactly as long as the form.
TEST_F(AgendaTest, TotalUntilTheFirstAction)
{
    for (int i = 0; i < 120; ++i)
        entrada(i, "FIRMA");
    ts.session().translator().setLanguage(1);
    {
        TF_Agenda f;
        EXPECT_TRUE(ts.session().cad1().qyAgenda.active());
        EXPECT_EQ(f.StatusPanel[0]->text(), S("Total registered: 120"));
        ASSERT_NE(f.BB_Procura, nullptr);
        clica(f, DBNavigator::nbEdit);
        EXPECT_TRUE(f.StatusPanel[0]->text().isEmpty());
        clica(f, DBNavigator::nbCancel);
        EXPECT_TRUE(f.StatusPanel[0]->text().isEmpty()) << "it comes back only with a new form";
    }
    ts.session().translator().setLanguage(0);
    EXPECT_FALSE(ts.session().cad1().qyAgenda.active());
    EXPECT_EQ(ts.session().cad1().qyAgenda.sqlText(), S("SELECT * FROM Agenda\nORDER BY Fantasia"));
}

// Edit on an empty agenda is refused; Insert works, the key comes from the
// data module, the fantasy name is required, the stamp keeps 8 characters of
// the user's name, and two entries may share a fantasy name.
TEST_F(AgendaTest, EmptyAgendaInsertAndStamp)
{
    ts.fixClock(QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9)));
    ts.session().constantes().ENome = S("MARIAHELENA"); // eleven characters
    TF_Agenda f;
    clica(f, DBNavigator::nbEdit);
    EXPECT_EQ(ts.messages().lastText(), S("Não tem Registro selecionado"));
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    for (int i = 0; i < 2; ++i) {
        clica(f, DBNavigator::nbInsert);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário Fantasia"));
        f.DBE_Fantasia->setText(S("kelmora"));
        f.DBE_Obs[6]->setText(S("ultima linha"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    }
    EXPECT_EQ(entradas(), 2);
    EXPECT_GT(conn().scalar(S("SELECT MIN(Codigo) FROM Agenda")).toInt(), 0);
    EXPECT_EQ(conn().scalar(S("SELECT COUNT(*) FROM Agenda WHERE Fantasia = 'KELMORA' AND Obs7 = 'ultima linha'")).toInt(), 2);
    EXPECT_EQ(conn().scalar(S("SELECT MAX(A_Usuario) FROM Agenda")).toString(), S("MARIAHEL"));
    EXPECT_EQ(f.DBE_Data->text(), S("06/05/2025"));
    EXPECT_EQ(f.DBE_Hora->text(), S("07:08:09"));
}

// The locate list: its caption, case-insensitive locate on the fantasy name;
// refused while the agenda is being changed; delete under right 24.
TEST_F(AgendaTest, LocateAndDelete)
{
    entrada(1, "ALFA");
    entrada(2, "BETA");
    entrada(3, "GAMA");
    TF_Agenda f;
    ts.screens().add<TF_AgendaProcura>([](TF_AgendaProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), S("Agenda Procura"));
        EXPECT_EQ(l.Label1->text(), S("Digite o nome a pesquisar:"));
        l.Edit1->setText(S("ga"));
        l.SB_ConfirmaClick();
        return 0;
    });
    f.BB_ProcuraClick();
    EXPECT_EQ(f.DBE_Fantasia->text(), S("GAMA"));

    clica(f, DBNavigator::nbEdit);
    f.BB_ProcuraClick();
    EXPECT_EQ(ts.messages().lastText(), S("Tabela no Modo Editar ou Incluir."));
    clica(f, DBNavigator::nbCancel);

    ts.grantRights({22, 23});
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(ts.messages().lastText(), S("Necessário autorização. (24)"));
    ts.grantRights({24});
    ts.messages().answer(ui::mrNo);
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(entradas(), 3);
    ts.messages().answer(ui::mrYes);
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(entradas(), 2);
    EXPECT_EQ(conn().scalar(S("SELECT COUNT(*) FROM Agenda WHERE Fantasia = 'GAMA'")).toInt(), 0);
}
