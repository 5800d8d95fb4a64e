// Rights profiles: the editor's checks, the propagation of a saved profile to
// exactly its holders, the refusal to delete a profile in use, the editor that
// never shows an empty table, and the profile list with its workbook.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "data/U_DM_Geral.h"
#include "platform/db/KeyGenerator.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "session/U_Constantes.h"
#include "users/U_Nivel.h"
#include "users/U_SenhaPerfil.h"
#include "users/U_SenhaPerfilProcura.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using ui::DBNavigator;
using testsupport::ModuleTest;

namespace {

// Takes the workbook's path as its argument and prints JSON: "a" lists the values of column A from
// row 1 to the last used row, so a[0] is cell A1 and a[3] is A4.
const char* kDump = R"PY(
import sys, json, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({'a': [ws.cell(row=r, column=1).value for r in range(1, ws.max_row + 1)],
                  'a1bold': bool(ws['A1'].font.b), 'a3bold': bool(ws['A3'].font.b)}))
)PY";

class PerfilTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // The name and the clock set here are what a saved profile is stamped with; the first test
        // expects ANA, 02/06/2025 and 08:15:30 from them.
        ts.session().constantes().ENome = QStringLiteral("ANA");
        ts.fixClock(QDateTime(QDate(2025, 6, 2), QTime(8, 15, 30)));
        ts.session().settings().setValue(QStringLiteral("paths/export"), ts.folder() + QStringLiteral("/exports"));
        ts.session().settings().setValue(QStringLiteral("excel/open"), false);
    }

    // Keys are drawn per table from the generator, so a test can add rows in any order and must
    // use the returned code instead of assuming a number.
    int chave(const char* tabela) { return db::KeyGenerator(conn()).next(QLatin1String(tabela)); }

    // Returns the new profile's code. Rights not listed are left out of the insert and keep
    // whatever the table gives them.
    int perfil(const char* nome, std::initializer_list<int> niveis)
    {
        const int c = chave("dbo.S_CadSenhaPerfil");
        conn().exec(QStringLiteral("INSERT INTO S_CadSenhaPerfil (Pe_Codigo, Pe_Nome) VALUES (:c, :n)"),
                    {{QStringLiteral("c"), c}, {QStringLiteral("n"), QString::fromUtf8(nome)}});
        // The right's code is part of the column name, so each one needs its own statement: 93
        // updates Pe_Nivel93. A column name cannot be passed as a parameter.
        for (int n : niveis)
            conn().exec(QStringLiteral("UPDATE S_CadSenhaPerfil SET Pe_Nivel%1 = :t WHERE Pe_Codigo = :c").arg(n),
                        {{QStringLiteral("t"), true}, {QStringLiteral("c"), c}});
        return c;
    }

    // A user holding `perfil` (0: none) with a rights row holding right 2.
    int usuario(const char* nome, int perfil)
    {
        const int c = chave("dbo.CadSenha");
        // The stored profile name is ANTIGO whatever profile is passed. A later VENDAS therefore
        // proves that a save rewrote the user, and a remaining ANTIGO that it did not.
        conn().exec(QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, Sen_PerfilCod_Truck, Sen_PerfilNome_Truck) "
                                   "VALUES (:c, :n, :p, 'ANTIGO')"),
                    {{QStringLiteral("c"), c}, {QStringLiteral("n"), QString::fromUtf8(nome)}, {QStringLiteral("p"), perfil}});
        conn().exec(QStringLiteral("INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, Nivel2) VALUES (:k, :c, :t)"),
                    {{QStringLiteral("k"), chave("dbo.S_CadSenhaNivel")}, {QStringLiteral("c"), c}, {QStringLiteral("t"), true}});
        return c;
    }

    // The order by name decides which profile the editor opens on and which is last, and the tests
    // depend on it: OUTRO comes before VENDAS, and VENDAS before ZERO.
    void abreConsulta()
    {
        reopen(ts.session().geral().qyPerfil, QStringLiteral("SELECT * from S_CadSenhaPerfil\nORDER BY Pe_Nome"));
    }

    // Opens the editor; returns its modal result.
    int abre(std::function<void(TF_SenhaPerfil&)> script)
    {
        // The query must be open before the form is built, because the editor works on this
        // session query and starts an insert when it is empty.
        abreConsulta();
        ts.screens().add<TF_SenhaPerfil>([script](TF_SenhaPerfil& f) {
            script(f);
            // Hands back the result the form has already set, so a caller can tell that the editor
            // closed itself during the script.
            return f.result();
        });
        TF_SenhaPerfil f;
        return ui::showModal(f);
    }

    // Presses a navigator button as a user would. The guard ends a refused action there, so the
    // script goes on and can read the message and the state.
    static void acao(TF_SenhaPerfil& f, DBNavigator::Button b)
    {
        ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
    }

    db::Query& q() { return ts.session().geral().qyPerfil; }

    // Selects by the user's code with a query of its own, since the rights row has a separately
    // generated key. It sees stored values and leaves the session's queries where they are.
    bool nivel(int usuario, int n)
    {
        db::Query r(&conn());
        r.SQL << QStringLiteral("SELECT * from S_CadSenhaNivel where CodSenha = :c");
        r.paramByName(QStringLiteral("c")).setAsInteger(usuario);
        r.open();
        return r.fieldByName(QStringLiteral("Nivel%1").arg(n)).asBoolean();
    }
    QString perfilNome(int usuario)
    {
        return readRow(conn(), QStringLiteral("CadSenha"), QStringLiteral("SEN_Codigo"), usuario)
            ->fieldByName(QStringLiteral("Sen_PerfilNome_Truck")).asString();
    }
};

} // namespace

TEST_F(PerfilTest, SavingAProfileRewritesTheRightsOfExactlyItsHolders)
{
    // Right 93 cannot be granted but is stored as true, to show later that the save copies it all
    // the same.
    const int vendas = perfil("VENDAS", {2, 93});
    const int outro = perfil("OUTRO", {});
    const int a = usuario("ANA", vendas);
    const int b = usuario("BETO", vendas);
    const int c = usuario("CARLA", vendas);
    const int d = usuario("DORA", outro);
    const int e = usuario("EVA", 0);
    abre([&](TF_SenhaPerfil& f) {
        f.SB_UltimoClick(); // VENDAS
        ASSERT_EQ(q().fieldByName(QStringLiteral("Pe_Nome")).asString(), QStringLiteral("VENDAS"));
        // Three of the five users hold VENDAS; DORA holds the other profile and EVA none.
        EXPECT_EQ(ts.session().geral().qyMostra.recordCount(), 3);
        // The stored flag of a code that cannot be granted is shown off and kept.
        EXPECT_FALSE(f.DBCB_N[93]->isEnabled());
        EXPECT_FALSE(f.DBCB_N[93]->isChecked());
        EXPECT_TRUE(f.DBCB_N[2]->isChecked());
        acao(f, DBNavigator::nbEdit);
        // isVisibleTo asks whether the label would show if the form did, so the check does not
        // depend on the form being on screen.
        EXPECT_TRUE(f.L_explica->isVisibleTo(&f));
        // Right 2 goes off and 25 goes on. Every user starts with 2 on and 25 unset, so each of
        // the two tells a rewritten user from an untouched one.
        f.DBCB_N[2]->click();
        f.DBCB_N[25]->click();
        acao(f, DBNavigator::nbPost);
        EXPECT_FALSE(f.L_explica->isVisibleTo(&f));
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Todos Usuários deste Perfil foram Atualizados."));
        // This ANA is the session's user name from SetUp, the one who saved, and not the holder of
        // the same name created above.
        EXPECT_EQ(f.DBE_Usuario->text(), QStringLiteral("ANA"));
        EXPECT_EQ(f.DBE_Data->text(), QStringLiteral("02/06/2025"));
        EXPECT_EQ(f.DBE_Hora->text(), QStringLiteral("08:15:30"));
    });
    for (int u : {a, b, c}) {
        SCOPED_TRACE(u);
        EXPECT_FALSE(nivel(u, 2));
        EXPECT_TRUE(nivel(u, 25));
        EXPECT_TRUE(nivel(u, 93)) << "every flag is copied, the ungrantable ones too";
        EXPECT_EQ(perfilNome(u), QStringLiteral("VENDAS"));
        // The insert in usuario() leaves this date out, so the day of the fixed clock can only
        // come from the save.
        EXPECT_EQ(readRow(conn(), QStringLiteral("CadSenha"), QStringLiteral("SEN_Codigo"), u)
                      ->fieldByName(QStringLiteral("Sen_PerfilData_Truck")).asDate(),
                  QDate(2025, 6, 2));
    }
    // Another profile's holder and a user without a profile must keep both their rights and their
    // old profile name.
    for (int u : {d, e}) {
        EXPECT_TRUE(nivel(u, 2));
        EXPECT_FALSE(nivel(u, 25));
        EXPECT_EQ(perfilNome(u), QStringLiteral("ANTIGO"));
    }
}

TEST_F(PerfilTest, SavingAProfileNobodyHoldsPropagatesNothing)
{
    perfil("VAZIO", {});
    const int u = usuario("ANA", 0);
    abre([&](TF_SenhaPerfil& f) {
        acao(f, DBNavigator::nbEdit);
        f.DBCB_N[3]->click();
        acao(f, DBNavigator::nbPost);
        // The message about updated users is tied to there being holders, so this save stays
        // silent.
        EXPECT_EQ(ts.messages().count(), 0);
    });
    EXPECT_FALSE(nivel(u, 3));
}

TEST_F(PerfilTest, SaveChecksAndInsertWhileEditing)
{
    perfil("VENDAS", {});
    perfil("Gerencia", {});
    // The second name differs from the stored "Gerencia" only in case, so the duplicate check has
    // to ignore case.
    const struct { const char* nome; const char* mensagem; } casos[] = {
        {"", "Necessário Nome do Perfil."},
        {"GERENCIA", "Este Nome já Existe."},
    };
    abre([&](TF_SenhaPerfil& f) {
        for (const auto& k : casos) {
            SCOPED_TRACE(k.mensagem);
            acao(f, DBNavigator::nbInsert);
            ASSERT_EQ(q().state(), db::DsState::Insert);
            // A second insert is refused without losing the one already begun; the post below
            // still acts on that first row.
            acao(f, DBNavigator::nbInsert);
            EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Tabela já esta no modo Editar/Incluir."));
            f.DBEdit1->setText(QString::fromUtf8(k.nome));
            acao(f, DBNavigator::nbPost);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(k.mensagem));
            EXPECT_EQ(q().state(), db::DsState::Insert);
            // The refused post leaves the row in insert, so it has to be cancelled before the next
            // case can begin a new one.
            acao(f, DBNavigator::nbCancel);
        }
        // A new profile starts with every right off; saving its own name again is no duplicate.
        acao(f, DBNavigator::nbInsert);
        f.DBEdit1->setText(QStringLiteral("novo"));
        // The flags of a new row must hold a real false, not null.
        EXPECT_FALSE(q().fieldByName(QStringLiteral("Pe_Nivel5")).isNull());
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(q().state(), db::DsState::Browse);
        // The name "novo" is already in the table by now, so the duplicate check must leave out
        // the row being saved.
        acao(f, DBNavigator::nbEdit);
        acao(f, DBNavigator::nbPost);
        EXPECT_EQ(q().state(), db::DsState::Browse);
        // The list only while browsing.
        acao(f, DBNavigator::nbEdit);
        f.BB_ProcuraClick();
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Necessário modo Visualizar"));
        acao(f, DBNavigator::nbCancel);
    });
    // Two profiles from the start plus "novo"; the refused and cancelled inserts leave nothing
    // behind.
    EXPECT_EQ(count(conn(), QStringLiteral("S_CadSenhaPerfil")), 3);
}

TEST_F(PerfilTest, AProfileInUseIsNotDeleted)
{
    const int vendas = perfil("VENDAS", {});
    perfil("ZERO", {});
    usuario("ANA", vendas);
    abre([&](TF_SenhaPerfil& f) {
        // The editor opens on VENDAS, first by name, which ANA holds. No answer is prepared,
        // because the refusal comes before the question.
        acao(f, DBNavigator::nbDelete);
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Existe(m) usuário(s) com este Perfil."));
        // Besides the message, the heading of the grid turns yellow.
        EXPECT_EQ(f.DBGrid1->gridModel()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(),
                  QColor(Qt::yellow));
        f.SB_ProximoClick();
        // The answer has to be set before the click that asks. ZERO has no holder, so the question
        // is reached: No keeps it, Yes deletes it, and one profile of two remains.
        ts.messages().answer(ui::mrNo);
        acao(f, DBNavigator::nbDelete);
        EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Deseja realmente excluir ?"));
        ts.messages().answer(ui::mrYes);
        acao(f, DBNavigator::nbDelete);
    });
    EXPECT_EQ(count(conn(), QStringLiteral("S_CadSenhaPerfil")), 1);
}

TEST_F(PerfilTest, TheEditorStartsAProfileWhenThereIsNoneAndClosesWhenTheLastGoes)
{
    // No profile: an insert with every right off; cancelling it closes the editor.
    EXPECT_EQ(abre([&](TF_SenhaPerfil& f) {
                  EXPECT_EQ(q().state(), db::DsState::Insert);
                  EXPECT_FALSE(q().fieldByName(QStringLiteral("Pe_Nivel1")).asBoolean());
                  // Checked apart from asBoolean, so that a null read as false would not pass for
                  // a right stored as off.
                  EXPECT_FALSE(q().fieldByName(QStringLiteral("Pe_Nivel1")).isNull());
                  for (int page = 0; page < 10; ++page)
                      EXPECT_EQ(f.PageControl1->isTabVisible(page), page < 5);
                  EXPECT_EQ(f.PageControl1->tabText(9), QStringLiteral("91...100"));
                  // Cancelling the only row would leave an empty editor, so the form closes with
                  // Accepted.
                  acao(f, DBNavigator::nbCancel);
              }),
              QDialog::Accepted);
    // Deleting the last one closes it too.
    perfil("UNICO", {});
    EXPECT_EQ(abre([&](TF_SenhaPerfil& f) {
                  // Nobody holds UNICO, so the delete gets as far as the question, and Yes removes
                  // the last row.
                  ts.messages().answer(ui::mrYes);
                  acao(f, DBNavigator::nbDelete);
              }),
              QDialog::Accepted);
    EXPECT_EQ(count(conn(), QStringLiteral("S_CadSenhaPerfil")), 0);
}

TEST_F(PerfilTest, ClosingWithAPendingChangeAsks)
{
    perfil("VENDAS", {});
    abre([&](TF_SenhaPerfil& f) {
        const struct { DBNavigator::Button acao; const char* texto; } casos[] = {
            {DBNavigator::nbEdit, "Edição não foi Gravada ou Cancelada.\rDeseja sair ?"},
            {DBNavigator::nbInsert, "Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"},
        };
        for (const auto& k : casos) {
            acao(f, k.acao);
            // Answering No keeps the change pending, which is why the second FormCloseQuery asks
            // again. Yes then drops the change and returns to browsing, so the next case can start
            // its own.
            ts.messages().answer(ui::mrNo);
            EXPECT_FALSE(f.FormCloseQuery());
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(k.texto));
            ts.messages().answer(ui::mrYes);
            EXPECT_TRUE(f.FormCloseQuery());
            EXPECT_EQ(q().state(), db::DsState::Browse);
        }
    });
}

TEST_F(PerfilTest, ListLocatesAndExportsTheNames)
{
    perfil("VENDAS", {});
    perfil("ADMIN", {});
    perfil("GERENCIA", {});
    abre([&](TF_SenhaPerfil& f) {
        // Registered from inside the editor's script, because the list opens within it; it must be
        // in place before BB_ProcuraClick below.
        ts.screens().add<TF_SenhaPerfilProcura>([&](TF_SenhaPerfilProcura& p) {
            // Typing a lower-case beginning is enough: "ge" moves the shared query from ADMIN,
            // first by name, to GERENCIA.
            p.Edit1->setText(QStringLiteral("ge"));
            EXPECT_EQ(q().fieldByName(QStringLiteral("Pe_Nome")).asString(), QStringLiteral("GERENCIA"));
            p.SB_ExcelClick();
            EXPECT_TRUE(p.SB_Excel->isEnabled());
            // The sheet holds all three names, yet the query must stand on GERENCIA again after
            // the export.
            EXPECT_EQ(q().fieldByName(QStringLiteral("Pe_Nome")).asString(), QStringLiteral("GERENCIA"));
            const QJsonObject book = testsupport::pythonJson(kDump, p.ArquivoExcel);
            const QJsonArray a = book.value(QStringLiteral("a")).toArray();
            // Six rows: the title in row 1, the heading in row 3 and the three names in rows 4 to
            // 6.
            EXPECT_EQ(a.size(), 6);
            // An ASSERT cannot be used in a lambda that returns int, so this return keeps the
            // indexes below within the array.
            if (a.size() != 6)
                return 0;
            EXPECT_EQ(a[0].toString(), QStringLiteral("Perfil de Usuários"));
            EXPECT_EQ(a[2].toString(), QStringLiteral("Nome"));
            EXPECT_EQ(a[3].toString(), QStringLiteral("ADMIN"));
            EXPECT_EQ(a[5].toString(), QStringLiteral("VENDAS"));
            EXPECT_TRUE(book.value(QStringLiteral("a1bold")).toBool());
            return 0;
        });
        f.BB_ProcuraClick();
        // List and editor share one query, so the profile located in the list is the one the
        // editor shows afterwards.
        EXPECT_EQ(f.DBEdit1->text(), QStringLiteral("GERENCIA"));
    });
}
