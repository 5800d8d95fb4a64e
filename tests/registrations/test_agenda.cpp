// The contact agenda: one edit form over every entry, the total until the
// first action, the locate list, Edit refused on an empty agenda.
#include "support/Registration.h"
#include "support/TestSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBEdit.h"
#include "registrations/U_Agenda.h"
#include "registrations/U_AgendaProcura.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::clica;
using testsupport::TestSession;

namespace {

class AgendaTest : public ::testing::Test {
protected:
    AgendaTest()
    {
        ts.loginStores();
        ts.grantRights({22, 23, 24});
    }

    db::Connection& conn() { return ts.session().connection(); }
    int entradas() { return conn().scalar(u"SELECT COUNT(*) FROM Agenda"_s).toInt(); }
    void entrada(int codigo, const char* fantasia)
    {
        conn().exec(u"INSERT INTO Agenda (Codigo, Fantasia) VALUES (:c, :f)"_s,
                    {{u"c"_s, 900 + codigo}, {u"f"_s, QString::fromUtf8(fantasia)}});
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
        EXPECT_EQ(f.StatusPanel[0]->text(), u"Total registered: 120"_s);
        ASSERT_NE(f.BB_Procura, nullptr);
        clica(f, DBNavigator::nbEdit);
        EXPECT_TRUE(f.StatusPanel[0]->text().isEmpty());
        clica(f, DBNavigator::nbCancel);
        EXPECT_TRUE(f.StatusPanel[0]->text().isEmpty()) << "it comes back only with a new form";
    }
    ts.session().translator().setLanguage(0);
    EXPECT_FALSE(ts.session().cad1().qyAgenda.active());
    EXPECT_EQ(ts.session().cad1().qyAgenda.sqlText(), u"SELECT * FROM Agenda\nORDER BY Fantasia"_s);
}

// Edit on an empty agenda is refused; Insert works, the key comes from the
// data module, the fantasy name is required, the stamp keeps 8 characters of
// the user's name, and two entries may share a fantasy name.
TEST_F(AgendaTest, EmptyAgendaInsertAndStamp)
{
    ts.fixClock(QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9)));
    ts.session().constantes().ENome = u"MARIAHELENA"_s; // eleven characters
    TF_Agenda f;
    clica(f, DBNavigator::nbEdit);
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
    for (int i = 0; i < 2; ++i) {
        clica(f, DBNavigator::nbInsert);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Fantasia"_s);
        f.DBE_Fantasia->setText(u"kelmora"_s);
        f.DBE_Obs[6]->setText(u"ultima linha"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    }
    EXPECT_EQ(entradas(), 2);
    EXPECT_GT(conn().scalar(u"SELECT MIN(Codigo) FROM Agenda"_s).toInt(), 0);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM Agenda WHERE Fantasia = 'KELMORA' AND Obs7 = 'ultima linha'"_s).toInt(), 2);
    EXPECT_EQ(conn().scalar(u"SELECT MAX(A_Usuario) FROM Agenda"_s).toString(), u"MARIAHEL"_s);
    EXPECT_EQ(f.DBE_Data->text(), u"06/05/2025"_s);
    EXPECT_EQ(f.DBE_Hora->text(), u"07:08:09"_s);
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
        EXPECT_EQ(l.windowTitle(), u"Agenda Procura"_s);
        EXPECT_EQ(l.Label1->text(), u"Digite o nome a pesquisar:"_s);
        l.Edit1->setText(u"ga"_s);
        l.SB_ConfirmaClick();
        return 0;
    });
    f.BB_ProcuraClick();
    EXPECT_EQ(f.DBE_Fantasia->text(), u"GAMA"_s);

    clica(f, DBNavigator::nbEdit);
    f.BB_ProcuraClick();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    clica(f, DBNavigator::nbCancel);

    ts.grantRights({22, 23});
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (24)"_s);
    ts.grantRights({24});
    ts.messages().answer(ui::mrNo);
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(entradas(), 3);
    ts.messages().answer(ui::mrYes);
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(entradas(), 2);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM Agenda WHERE Fantasia = 'GAMA'"_s).toInt(), 0);
}
