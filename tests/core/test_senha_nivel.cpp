// The rights catalogue and the rights editor of one user: which codes can be
// granted, the clearing of the others when the editor opens, and a save that
// detaches the user from his profile.
#include "support/ModuleTest.h"

#include "data/U_DM_Geral.h"
#include "platform/ui/DBEdit.h"
#include "users/U_Nivel.h"
#include "users/U_SenhaUsu.h"

#include <QCheckBox>
#include <QPushButton>

using testsupport::ModuleTest;

namespace {

// States the grantable set a second time, apart from TF_Nivel, so that the catalogue and the
// editor are both compared with the same fixed ranges. The edges matter: 7 is in and 8 is out, 20
// is out and 21 is in, 40 is in and 41 is out.
bool concedivel(int n)
{
    return (n >= 1 && n <= 7) || (n >= 21 && n <= 40);
}

class SenhaNivelTest : public ModuleTest {
protected:
    // User 5 has profile 3 and three stored rights: 5, which can be granted, and 10 and 93, which
    // cannot. The tests rely on that mix to tell clearing from keeping.
    void SetUp() override
    {
        ModuleTest::SetUp();
        conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, Sen_PerfilCod_Truck, "
                                   "Sen_PerfilNome_Truck, Sen_PerfilData_Truck) VALUES (5, 'BETO', 3, 'VENDAS', :d)"),
                    {{QStringLiteral("d"), QDate(2025, 3, 1)}});
        conn().exec(QStringLiteral("INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, Nivel5, Nivel10, Nivel93) "
                                   "VALUES (1, 5, :t, :t, :t)"),
                    {{QStringLiteral("t"), true}});
        // The editor is built without arguments and shows what these two session queries hold, so
        // both must stand on user 5 before abre() runs.
        TDM_Geral& g = ts.session().geral();
        reopen(g.qySenha, QStringLiteral("SELECT * from CadSenha where SEN_Codigo = 5"));
        reopen(g.qySenNivel, QStringLiteral("select * from S_CadSenhaNivel where CodSenha = 5"));
    }

    // Opens the editor and runs `script` on it.
    void abre(std::function<void(TF_SenhaUsu&)> script)
    {
        // The script has to be registered before showModal, which runs it against the open form.
        // The form ends with this method, so form checks belong in the script and checks of stored
        // data after the call.
        ts.screens().add<TF_SenhaUsu>([script](TF_SenhaUsu& f) {
            script(f);
            return 0;
        });
        TF_SenhaUsu f;
        ui::showModal(f);
    }

    // Reads the row again through the connection instead of asking the editor's query, so the
    // result is what was really stored. Key 1 is the Codigo given in SetUp, not the user's code.
    bool nivel(int n) { return readRow(conn(), QStringLiteral("S_CadSenhaNivel"), QStringLiteral("Codigo"), 1)
                                   ->fieldByName(QStringLiteral("Nivel%1").arg(n)).asBoolean(); }
    std::unique_ptr<db::Query> usuario() { return readRow(conn(), QStringLiteral("CadSenha"), QStringLiteral("SEN_Codigo"), 5); }
};

} // namespace

TEST(NivelCatalogo, GrantableCodesAndTexts)
{
    testsupport::TestSession ts;
    TF_Nivel cat;
    for (int n = 1; n <= 100; ++n)
        EXPECT_EQ(cat.concedivel(n), concedivel(n)) << n;
    // A code that cannot be granted still has a text: 15 gives just its number and a dash, while 9
    // keeps the word MENU with nothing after it.
    const struct { int n; const char* texto; } casos[] = {
        {1, "1 - Visualizar o Botão de AUTORIZAÇÃO de Niveis no Cadastro de Usuários"},
        {7, "7 - MENU - Financeiro"},
        {9, "9 - MENU - "},
        {15, "15 - "},
        {21, "21 - Permitir o envio de Relatórios para EXCEL e/ou Impressora"},
        {40, "40 - Incluir/Excluir a Data da Auditoria"},
        {93, "93 - "},
        {100, "100 - "},
    };
    for (const auto& k : casos)
        EXPECT_EQ(cat.texto(k.n), QString::fromUtf8(k.texto)) << k.n;
    // Read by component name, as every reader does.
    EXPECT_EQ(cat.findChild<QLineEdit*>(QStringLiteral("E_ValN22"))->text(), QStringLiteral("True"));
    EXPECT_EQ(cat.findChild<QLineEdit*>(QStringLiteral("E_ValN41"))->text(), QStringLiteral("False"));
}

TEST_F(SenhaNivelTest, OpeningClearsTheRightsThatCannotBeGranted)
{
    abre([this](TF_SenhaUsu& f) {
        // DBCB_N is indexed by the right's own code, so the loop starts at 1 and the box for right
        // 22 is DBCB_N[22].
        for (int n = 1; n <= 100; ++n) {
            EXPECT_EQ(f.DBCB_N[n]->isEnabled(), concedivel(n)) << n;
            EXPECT_EQ(f.DBCB_N[n]->objectName(), QStringLiteral("DBCB_N%1").arg(n));
        }
        EXPECT_EQ(f.DBCB_N[5]->text(), QStringLiteral("5 - MENU - Serviços"));
        EXPECT_EQ(f.DBCB_N[50]->text(), QStringLiteral("50 - "));
        EXPECT_TRUE(f.DBCB_N[5]->isChecked());
        // SetUp stored 93 and 10 as true, so finding them unticked here shows that the opening
        // itself cleared them.
        EXPECT_FALSE(f.DBCB_N[93]->isChecked());
        EXPECT_FALSE(f.DBCB_N[10]->isChecked());
        // Codes 1 to 50 only.
        for (int page = 0; page < 10; ++page)
            EXPECT_EQ(f.PageControl1->isTabVisible(page), page < 5) << page;
        EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("01 a 10"));
        // A hidden page keeps its caption; page 9 is invisible by the check above and still reads
        // "91 a 100".
        EXPECT_EQ(f.PageControl1->tabText(9), QStringLiteral("91 a 100"));
        EXPECT_EQ(f.DBEdit1->text(), QStringLiteral("BETO"));
        EXPECT_EQ(f.DBEdit2->text(), QStringLiteral("VENDAS"));
        EXPECT_TRUE(f.SB_Altera->isEnabled());
        EXPECT_FALSE(f.SB_Grava->isEnabled());
        EXPECT_FALSE(f.SB_Cancela->isEnabled());
    });
    // Saved without any button pressed; the grantable right stays.
    EXPECT_FALSE(nivel(93));
    // Right 10 lies on a visible page and right 93 on a hidden one; both must be cleared in the
    // table.
    EXPECT_FALSE(nivel(10));
    EXPECT_TRUE(nivel(5));
    // Clearing at the opening leaves the profile alone. Only the save, tested below, detaches the
    // user.
    EXPECT_EQ(usuario()->fieldByName(QStringLiteral("Sen_PerfilNome_Truck")).asString(), QStringLiteral("VENDAS"));
}

TEST_F(SenhaNivelTest, SaveKeepsTheTickedRightsAndDetachesTheProfile)
{
    abre([](TF_SenhaUsu& f) {
        // Browsing: a click changes nothing.
        f.DBCB_N[22]->click();
        EXPECT_FALSE(f.DBCB_N[22]->isChecked());
        f.SB_AlteraClick();
        EXPECT_FALSE(f.SB_Altera->isEnabled());
        EXPECT_TRUE(f.SB_Grava->isEnabled());
        // The same click that was ignored while browsing now counts: 22 goes from off to on, and 5
        // from on to off.
        f.DBCB_N[22]->click();
        f.DBCB_N[5]->click();
        f.SB_GravaClick();
        EXPECT_TRUE(f.SB_Altera->isEnabled());
        EXPECT_FALSE(f.SB_Grava->isEnabled());
        // The profile name empties on the screen straight after the save, before the form closes.
        EXPECT_TRUE(f.DBEdit2->text().isEmpty());
    });
    EXPECT_TRUE(nivel(22));
    EXPECT_FALSE(nivel(5));
    auto u = usuario();
    EXPECT_EQ(u->fieldByName(QStringLiteral("Sen_PerfilCod_Truck")).asInteger(), 0);
    EXPECT_TRUE(u->fieldByName(QStringLiteral("Sen_PerfilNome_Truck")).isNull());
    EXPECT_TRUE(u->fieldByName(QStringLiteral("Sen_PerfilData_Truck")).isNull());
}

TEST_F(SenhaNivelTest, SaveWithoutChangeStillDetachesAndCancelDropsTheChange)
{
    abre([](TF_SenhaUsu& f) {
        // The first round changes right 30 and cancels. The second saves with nothing changed, so
        // the lost profile name checked below can come only from the save itself.
        f.SB_AlteraClick();
        f.DBCB_N[30]->click();
        f.SB_CancelaClick();
        EXPECT_FALSE(f.DBCB_N[30]->isChecked());
        f.SB_AlteraClick();
        f.SB_GravaClick();
    });
    EXPECT_FALSE(nivel(30));
    EXPECT_TRUE(nivel(5));
    EXPECT_TRUE(usuario()->fieldByName(QStringLiteral("Sen_PerfilNome_Truck")).isNull());
    EXPECT_EQ(ts.messages().count(), 0);
}
