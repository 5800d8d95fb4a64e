// The generic lookup and its hit list: the twelve kinds, the answers, the
// inactive switch, the keys of the list and the shared result query.
#include "support/TestSession.h"

#include "data/U_DM_Geral.h"
#include "lookups/U_ChamaPre.h"
#include "lookups/U_ChamaProcura.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

using testsupport::TestSession;

namespace {

// Both members point at string literals, so the entries own nothing. The search has to run from
// kind to table: "agente" and "agfinanc" both name Agente, so a table name does not tell the kind.
struct Tabela {
    const char* tipo;
    const char* tabela;
};

// The table behind each kind (the columns come from the lookup itself).
const Tabela kTabelas[] = {
    {"perfil", "S_CadSenhaPerfil"}, {"vendedor", "Vendedor"},  {"pais", "Bandeira"},
    {"senha", "CadSenha"},          {"fornecedor", "Fornecedor"}, {"porto", "Portos"},
    {"terminal", "Terminal"},       {"agente", "Agente"},      {"cidade", "Cidade"},
    {"motorista", "S_Motorista"},   {"agfinanc", "Agente"},    {"aeroporto", "A_Aeroporto"},
};

// sendEvent delivers the key before it returns, so a caller can check the effect on its next line,
// and the event may live on the stack because Qt does not take it over. It sends a press without a
// release and without text.
void tecla(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mod);
    QCoreApplication::sendEvent(w, &e);
}

// GoogleTest builds a new fixture for each test, so queued screen scripts and recorded messages do
// not pass from one test to the next.
class ChamaPreTest : public ::testing::Test {
protected:
    ChamaPreTest() { ts.loginStores(); }

    db::Connection& conn() { return ts.session().connection(); }
    // The dialogs and the tests work on this same query object, so its current row is how a choice
    // travels: the list moves the row, and a test reads it after the list has gone.
    db::Query& qyChama() { return ts.session().geral().qyChama; }

    // A row of the kind's table with its code and name; agents are their own
    // master unless `master` says otherwise.
    void linha(const QString& tipo, int codigo, const QString& nome, QVariant inativo = QVariant(),
               int master = -1)
    {
        // Stays empty when no entry matches, and the INSERT would then name no table. The
        // comparison is case-sensitive, so callers must pass the kind word exactly as in kTabelas.
        QString tabela;
        for (const Tabela& t : kTabelas)
            if (tipo == QLatin1String(t.tipo))
                tabela = QLatin1String(t.tabela);
        const QString cod = ColunaCodigoChama(tipo), nom = ColunaNomeChama(tipo);
        QString colunas = cod + u", "_s + nom, valores = u":c, :n"_s;
        // The column list, the placeholder list and the bound values have to grow together: each
        // branch below that adds a column adds its placeholder and its parameter too. Parameter
        // names go in without the colon that the SQL text has.
        db::ParamList p{{u"c"_s, codigo}, {u"n"_s, nome}};
        if (tabela == u"Agente"_s) {
            colunas += u", Ag_AgMasterCod, Ag_Inativo"_s;
            valores += u", :m, :i"_s;
            // A negative master means "its own code": code 11 with the default -1 stores 11, code
            // 12 with master 11 stores 11, and a passed 0 is kept as 0, which makes the row no
            // master of itself.
            p.push_back({u"m"_s, master < 0 ? codigo : master});
            p.push_back({u"i"_s, inativo});
        } else if (tabela == u"Vendedor"_s) {
            // Sellers have the inactive flag but no master column, so `master` is ignored here.
            // For the remaining tables both optional arguments are ignored.
            colunas += u", Ve_Inativo"_s;
            valores += u", :i"_s;
            p.push_back({u"i"_s, inativo});
        }
        // Table, columns and placeholders are pasted into the text, while the code and name are
        // bound as parameters, so a name may hold quotes without changing the statement.
        conn().exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(tabela, colunas, valores), p);
    }

    // Reads whichever row is current at the moment of the call, so the answer changes as the list
    // moves the query.
    int codigoAtual(const QString& tipo) { return qyChama().fieldByName(ColunaCodigoChama(tipo)).asInteger(); }

    // The codes the list offers, in its order.
    static std::vector<int> codigosDaLista(TF_ChamaProcura& l, const QString& tipo)
    {
        // The grid shows the name column alone, so the codes are taken from the query behind its
        // model. Rows are addressed by number, and the field index is looked up once before the
        // loop.
        db::Query& q = *l.DBGrid1->gridModel()->query();
        const int campo = q.fieldIndex(ColunaCodigoChama(tipo));
        std::vector<int> codigos;
        for (int r = 0; r < l.DBGrid1->model()->rowCount(); ++r)
            codigos.push_back(q.valueAt(r, campo).toInt());
        return codigos;
    }

    // As a fixture member it outlives the dialogs, which are locals of the test bodies. That order
    // matters because a TF_ChamaPre closes the session's shared query when it is destroyed.
    TestSession ts;
};

} // namespace

TEST_F(ChamaPreTest, DialogsAsDesigned)
{
    // Neither dialog is shown in this test, so the checks see the state the constructors leave.
    TF_ChamaPre f;
    EXPECT_EQ(f.windowTitle(), u"xxxxxxxxx"_s);
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(f.GroupBox1->title(), u"Digite Nome Total ou Parcial:"_s);
    EXPECT_EQ(f.SB_OK->text(), u"OK"_s);
    EXPECT_EQ(f.SB_OK->toolTip(), u"Confirma"_s);
    EXPECT_EQ(f.SB_Fechar->text(), u"Fechar"_s);
    EXPECT_EQ(f.SB_Fechar->toolTip(), u"Cancelar Pesquisa"_s);
    EXPECT_EQ(f.EditParam->text(), u"EditParam"_s);
    EXPECT_EQ(f.EdInativo->text(), u"EdInativo"_s);
    // isHidden() is true after an explicit hide. isVisible() would prove nothing here, since it is
    // false for every child of a window that has not been shown.
    EXPECT_TRUE(f.EditParam->isHidden());
    EXPECT_TRUE(f.EdInativo->isHidden());
    // The edit turns typed text into capitals, so later tests can type "alf" and find "ALF" copied
    // to the list.
    f.EditNome->setText(u"santos"_s);
    EXPECT_EQ(f.EditNome->text(), u"SANTOS"_s);

    TF_ChamaProcura l;
    EXPECT_EQ(l.windowTitle(), u"F_ChamaProcura"_s);
    EXPECT_FALSE(l.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(l.Label1->text(), u"Digite o nome a Pesquisar:"_s);
    // Has to be an ASSERT, because the next line reads element 0 of the same container.
    ASSERT_EQ(l.DBGrid1->columns().size(), 1u);
    // This is the field before a search. When the lookup opens the list, the column is pointed at
    // the name column of the kind, as the next test checks.
    EXPECT_EQ(l.DBGrid1->columns()[0].field, u"Pais"_s);
    EXPECT_EQ(l.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), u"Nome"_s);
    EXPECT_EQ(l.SB_Fechar->text(), u"Cancelar"_s);
    EXPECT_EQ(l.SB_Fechar->toolTip(), u"Cancelar Pesquisa"_s);
    EXPECT_EQ(l.GroupBox1->title(), u"Qtde"_s);
    EXPECT_EQ(l.EditParam->text(), u"EditParam"_s);
    l.EditNome->setText(u"abc"_s);
    EXPECT_EQ(l.EditNome->text(), u"ABC"_s);
}

// Every kind: two hits open the list on the kind's name column; typing moves
// to the first row that begins with the text whatever its case, a text that
// matches nothing leaves the row, and OK answers with that row current.
TEST_F(ChamaPreTest, EveryKindListsLocatesAndAnswers)
{
    ASSERT_EQ(TiposChama().size(), 12);
    int base = 0;
    for (const QString& tipo : TiposChama()) {
        SCOPED_TRACE(tipo.toStdString());
        // Gives each kind its own block of codes: 11 to 13 for the first, 21 to 23 for the second.
        // Agente receives rows from two kinds, and the blocks keep their codes apart.
        base += 10;
        // agente and agfinanc share a table: the agents of "agente" are not
        // master agents, so "agfinanc" does not offer them.
        const int master = tipo == u"agente"_s ? 0 : -1;
        // Two names begin with "alf" in different case and the third does not, so a search for
        // "alf" has to yield exactly two hits whatever the case of the stored name.
        linha(tipo, base + 1, u"ALFA UM"_s, QVariant(), master);
        linha(tipo, base + 2, u"Alfa Dois"_s, QVariant(), master);
        linha(tipo, base + 3, u"BRAVO"_s, QVariant(), master);

        TF_ChamaPre f;
        f.setWindowTitle(u"Escolha"_s);
        f.EditParam->setText(tipo);
        // Forgets the screens of the previous kind. Without it the check that F_ChamaProcura is
        // the one screen opened would fail from the second pass on.
        ts.screens().clear();
        // The script has to be queued before SB_OKClick, because that call opens the list and
        // comes back only after the list has been answered.
        ts.screens().add<TF_ChamaProcura>([&](TF_ChamaProcura& l) -> int {
            EXPECT_EQ(l.EditParam->text(), tipo);
            EXPECT_EQ(l.L_Qte->text(), u"2"_s);
            EXPECT_EQ(l.windowTitle(), u"Escolha"_s);
            EXPECT_EQ(l.DBGrid1->columns()[0].field, ColunaNomeChama(tipo));
            EXPECT_EQ(l.EditNome->text(), u"ALF"_s) << "the typed text is copied";
            EXPECT_EQ(l.DBGrid1->model()->rowCount(), 2);
            EXPECT_EQ(qyChama().recNo(), 0) << "the first row is current on show";
            // The edit makes this "ALFA D", yet it must find "Alfa Dois", so the locate ignores
            // case. "ALFA UM" shares the first five characters and is ruled out by the sixth.
            l.EditNome->setText(u"alfa d"_s);
            EXPECT_EQ(codigoAtual(tipo), base + 2);
            // Compares the grid with the query instead of with a fixed row number, so the check
            // does not depend on which of the two names sorts first.
            EXPECT_EQ(l.DBGrid1->currentIndex().row(), qyChama().recNo()) << "the grid follows";
            l.EditNome->setText(u"alfa dz"_s);
            EXPECT_EQ(codigoAtual(tipo), base + 2) << "no match: the row stays";
            // OK overwrites the kind word in the list's EditParam with the answer. The lookup then
            // takes over the same word in its own EditParam, checked after SB_OKClick returns.
            l.BB_OkClick();
            EXPECT_EQ(l.EditParam->text(), u"OK"_s);
            return 1;
        });
        f.EditNome->setText(u"alf"_s);
        f.SB_OKClick();
        EXPECT_EQ(ts.screens().opened(), QStringList{u"F_ChamaProcura"_s});
        EXPECT_EQ(f.EditParam->text(), u"OK"_s);
        EXPECT_EQ(codigoAtual(tipo), base + 2);
        EXPECT_EQ(qyChama().fieldByName(ColunaNomeChama(tipo)).asString(), u"Alfa Dois"_s);
        EXPECT_EQ(ts.messages().count(), 0);
    }
}

// One hit answers at once, without the list; the caller finds it current.
TEST_F(ChamaPreTest, OneHitAnswersAtOnce)
{
    // Of the three names one begins with "PAR", so the search has a single hit. No list script is
    // queued, and the empty opened() shows that none was needed.
    linha(u"porto"_s, 1, u"SANTOS"_s);
    linha(u"porto"_s, 2, u"PARANAGUA"_s);
    linha(u"porto"_s, 3, u"RIO GRANDE"_s);
    TF_ChamaPre f;
    f.EditParam->setText(u"porto"_s);
    f.EditNome->setText(u"par"_s);
    f.SB_OKClick();
    EXPECT_TRUE(ts.screens().opened().isEmpty());
    EXPECT_EQ(f.EditParam->text(), u"OK"_s);
    // Read while `f` is still in scope, because destroying the lookup closes the query and its
    // current row goes with it.
    EXPECT_EQ(qyChama().fieldByName(u"Po_Codigo"_s).asInteger(), 2);
    EXPECT_EQ(qyChama().fieldByName(u"PO_NOME"_s).asString(), u"PARANAGUA"_s) << "any case of the column name";
}

// The whole protocol through the helper: nothing found keeps the dialog open
// for another search, a cancelled list returns to it with the kind word
// unchanged, and the chosen row is read before the dialog closes the query.
TEST_F(ChamaPreTest, SearchAgainAfterNothingAndAfterCancel)
{
    linha(u"cidade"_s, 1, u"SANTOS"_s);
    linha(u"cidade"_s, 2, u"SANTO ANDRE"_s);
    linha(u"cidade"_s, 3, u"CAMPINAS"_s);
    // This script plays the user for three searches in one opening of the dialog: "zz" finds
    // nothing, "sant" finds two and is cancelled, and the same "sant" is searched again and
    // answered. The two list scripts queued below are used up in that order.
    ts.screens().add<TF_ChamaPre>([&](TF_ChamaPre& f) -> int {
        EXPECT_EQ(f.windowTitle(), u"Cidade de Destino"_s);
        EXPECT_EQ(f.focusWidget(), f.EditNome);
        f.EditNome->setText(u"zz"_s);
        f.SB_OKClick();
        EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.EditParam->text(), u"cidade"_s);
        EXPECT_EQ(f.EditNome->text(), u"ZZ"_s);

        // "SANT" fits SANTOS and SANTO ANDRE but not CAMPINAS. Two hits open the list, which takes
        // the first queued list script.
        f.EditNome->setText(u"sant"_s);
        f.SB_OKClick(); // the list, cancelled
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.EditParam->text(), u"cidade"_s);
        EXPECT_TRUE(qyChama().active()) << "the query still holds the hits";

        // The text is still "SANT", so the same two hits come back and the second list script
        // answers. Both dialogs are closed by the time the key event has been delivered.
        tecla(f.EditNome, Qt::Key_Return); // Enter searches too: the list, Enter chooses
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.EditParam->text(), u"OK"_s);
        // Hands back the result the dialog set for itself, so the helper's true or false follows
        // from the dialog and not from a number chosen by the script.
        return f.result();
    });
    // Cancelling writes "Abort" into the list's own EditParam. The lookup keeps "cidade" in its
    // field, and that is what lets the next search build its statement.
    ts.screens().add<TF_ChamaProcura>([](TF_ChamaProcura& l) -> int {
        l.SB_FecharClick();
        EXPECT_EQ(l.EditParam->text(), u"Abort"_s);
        return 0;
    });
    ts.screens().add<TF_ChamaProcura>([&](TF_ChamaProcura& l) -> int {
        // The full word moves to code 1. "SANTO ANDRE" does not begin with "SANTOS", so it cannot
        // be taken instead.
        l.EditNome->setText(u"SANTOS"_s);
        tecla(l.EditNome, Qt::Key_Return);
        EXPECT_FALSE(l.isVisible());
        return 1;
    });
    // Filled inside the callback, which runs while the chosen row is still current. After ChamaPre
    // returns the query is closed and the row can no longer be read.
    int codigo = 0;
    QString nome;
    const bool ok = ChamaPre(nullptr, u"Cidade de Destino"_s, u"cidade"_s, [&](db::Query& q) {
        codigo = q.fieldByName(u"ci_codigo"_s).asInteger();
        nome = q.fieldByName(u"Ci_Nome"_s).asString();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(nome, u"SANTOS"_s);
    // Zero left over shows that the lookup script and both list scripts were used, so the cancel
    // and the second search did take place.
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_FALSE(qyChama().active()) << "freeing the lookup closes the shared query";
}

TEST_F(ChamaPreTest, EmptyTextAndClose)
{
    linha(u"pais"_s, 1, u"BRASIL"_s);
    ts.screens().add<TF_ChamaPre>([&](TF_ChamaPre& f) -> int {
        f.EditNome->setFocus();
        // Moves the focus away from the edit first. Otherwise the later check that EditNome has
        // the focus would hold even if SB_OKClick did not put it back.
        f.SB_OK->setFocus();
        f.SB_OKClick();
        EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_EQ(f.focusWidget(), f.EditNome);
        EXPECT_TRUE(f.isVisible());
        // An empty text is turned away before the query is opened, so nothing has to be closed or
        // undone.
        EXPECT_FALSE(qyChama().active());
        f.SB_FecharClick();
        EXPECT_EQ(f.EditParam->text(), u"Fechar"_s);
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    // Shows whether the callback ran. On a closed lookup there is no chosen row, so it must not be
    // called.
    bool lido = false;
    EXPECT_FALSE(ChamaPre(nullptr, QString(), u"pais"_s, [&](db::Query&) { lido = true; }));
    EXPECT_FALSE(lido);
}

TEST_F(ChamaPreTest, EmptyTextMessageInTheSessionLanguage)
{
    // Set before the dialog is built, so the caption of the group box and the later message both
    // come in language 1.
    ts.session().translator().setLanguage(1);
    TF_ChamaPre f;
    f.EditParam->setText(u"pais"_s);
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Type Full or Partial Name"_s);
    EXPECT_EQ(f.GroupBox1->title(), u"Type Full or Partial Name:"_s);
}

// Sellers and master agents: inactive rows only with "relatorio"; an empty
// flag is always offered; agfinanc offers master agents only, agente all.
TEST_F(ChamaPreTest, InactiveSwitchAndMasterAgents)
{
    // The three sellers cover the three states of the flag: false, true and not filled in. Codes
    // 11, 13 and 14 repeat them for master agents, and 12 is an active agent whose master is 11.
    linha(u"vendedor"_s, 1, u"VEND ATIVO"_s, false);
    linha(u"vendedor"_s, 2, u"VEND INATIVO"_s, true);
    linha(u"vendedor"_s, 3, u"VEND SEM FLAG"_s);
    linha(u"agente"_s, 11, u"AG MASTER"_s, false);
    linha(u"agente"_s, 12, u"AG FILHO"_s, false, 11);
    linha(u"agente"_s, 13, u"AG MASTER INATIVO"_s, true);
    linha(u"agente"_s, 14, u"AG SEM FLAG"_s);

    // For "agfinanc" with the switch off, 12 drops out because its master is 11, and 13 because it
    // is inactive, leaving 11 and 14. "relatorio" brings back 13 but not 12. "RELATORIO" changes
    // nothing, so the word counts in lower case alone. "EdInativo" is the text the edit holds when
    // no caller sets it.
    const struct {
        const char* tipo;
        const char* inativo;
        const char* texto;
        std::set<int> codigos;
    } casos[] = {
        {"vendedor", "EdInativo", "VEND", {1, 3}},
        {"vendedor", "", "VEND", {1, 3}},
        {"vendedor", "relatorio", "VEND", {1, 2, 3}},
        {"vendedor", "RELATORIO", "VEND", {1, 3}},
        {"agfinanc", "EdInativo", "AG", {11, 14}},
        {"agfinanc", "relatorio", "AG", {11, 13, 14}},
        {"agente", "EdInativo", "AG", {11, 12, 13, 14}},
        {"agente", "relatorio", "AG", {11, 12, 13, 14}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.inativo);
        TF_ChamaPre f;
        f.EditParam->setText(QString::fromUtf8(c.tipo));
        f.EdInativo->setText(QString::fromUtf8(c.inativo));
        // Lives outside the script because the list is gone when SB_OKClick returns. If the list
        // did not open it would stay empty and fail the comparison.
        std::vector<int> lista;
        // Every case expects two to four hits, so the list opens each time and the script is used
        // up.
        ts.screens().add<TF_ChamaProcura>([&](TF_ChamaProcura& l) -> int {
            lista = codigosDaLista(l, QString::fromUtf8(c.tipo));
            EXPECT_EQ(l.L_Qte->text(), QString::number(c.codigos.size()));
            l.SB_FecharClick();
            return 0;
        });
        f.EditNome->setText(QString::fromUtf8(c.texto));
        f.SB_OKClick();
        // Comparing as sets leaves the order of the list out of the test. A set also swallows
        // duplicates, so the size check after it is what catches a code offered twice.
        EXPECT_EQ(std::set<int>(lista.begin(), lista.end()), c.codigos);
        EXPECT_EQ(lista.size(), c.codigos.size());
    }
}

// "%" alone is a wildcard over every row; the typed text never becomes SQL.
TEST_F(ChamaPreTest, TypedPatternCharactersAreOnlyPatterns)
{
    linha(u"terminal"_s, 1, u"LIBRA"_s);
    linha(u"terminal"_s, 2, u"TECON"_s);
    linha(u"terminal"_s, 3, u"T-GRAO"_s);
    // "%O%" fits TECON and T-GRAO. "T_C" fits TECON, where "_" stands for the E, but not T-GRAO,
    // whose third character is G. The quoted text fits no name and gives 0; were it read as SQL,
    // its condition would be true for all rows.
    const struct {
        const char* texto;
        int hits;
    } casos[] = {{"%", 3}, {"%O%", 2}, {"T_C", 1}, {"' OR '1'='1", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        // Drops the messages of earlier cases, so the text read after the search belongs to this
        // case.
        ts.messages().clear();
        TF_ChamaPre f;
        f.EditParam->setText(u"terminal"_s);
        QString qte;
        // The list opens from two hits upwards. Queuing a script for 0 or 1 hit would leave it
        // unused, and the pending() check at the end of the pass would fail.
        if (c.hits > 1)
            ts.screens().add<TF_ChamaProcura>([&](TF_ChamaProcura& l) -> int {
                qte = l.L_Qte->text();
                return 0;
            });
        f.EditNome->setText(QString::fromUtf8(c.texto));
        f.SB_OKClick();
        if (c.hits == 0)
            EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
        else if (c.hits == 1)
            EXPECT_EQ(f.EditParam->text(), u"OK"_s);
        else
            EXPECT_EQ(qte, QString::number(c.hits));
        EXPECT_EQ(ts.screens().pending(), 0);
    }
    // The three rows are still there, so none of the typed texts changed the table.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM Terminal"_s).toInt(), 3);
}

// A word outside the kinds builds no statement: the data-access error shows
// and the dialog stays as it was.
TEST_F(ChamaPreTest, UnknownKindShowsTheDataAccessError)
{
    // This row would match "S" if "Porto" were accepted as "porto", so the error comes from the
    // case of the kind word and not from an empty table.
    linha(u"porto"_s, 1, u"SANTOS"_s);
    TF_ChamaPre f;
    f.EditParam->setText(u"Porto"_s);
    f.EditNome->setText(u"S"_s);
    // SB_OKClick is called directly here, so the guard is what turns the error into a recorded
    // message instead of letting it leave the test body.
    ui::runGuarded([&] { f.SB_OKClick(); });
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    EXPECT_EQ(f.EditParam->text(), u"Porto"_s);
    EXPECT_TRUE(ts.screens().opened().isEmpty());
}

// Enter in the grid chooses; Ctrl+Delete does nothing in the grid or the edit.
TEST_F(ChamaPreTest, ListKeys)
{
    linha(u"motorista"_s, 1, u"JOAO"_s);
    linha(u"motorista"_s, 2, u"JOSE"_s);
    TF_ChamaPre f;
    f.EditParam->setText(u"motorista"_s);
    ts.screens().add<TF_ChamaProcura>([&](TF_ChamaProcura& l) -> int {
        // With the cursor at the end, Ctrl+Delete would have nothing to remove and the check would
        // pass for the wrong reason. At position 0 an unhandled key would delete the word.
        l.EditNome->setCursorPosition(0);
        tecla(l.EditNome, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(l.EditNome->text(), u"JO"_s);
        tecla(l.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_TRUE(l.isVisible());
        EXPECT_EQ(l.DBGrid1->model()->rowCount(), 2);
        // Moves to the second of the two rows, so the code 2 read at the end shows that Enter took
        // the current row and not the first one.
        qyChama().last();
        // Key_Enter is the keypad key. The main key, Key_Return, is used in the search-again test,
        // so the two are covered between them.
        tecla(l.DBGrid1, Qt::Key_Enter);
        EXPECT_EQ(l.EditParam->text(), u"OK"_s);
        EXPECT_FALSE(l.isVisible());
        return 1;
    });
    f.EditNome->setText(u"jo"_s);
    f.SB_OKClick();
    EXPECT_EQ(f.EditParam->text(), u"OK"_s);
    EXPECT_EQ(qyChama().fieldByName(u"Mot_Codigo"_s).asInteger(), 2);
    // The row left for the caller carries more than code and name: for this kind the two Mot_Risco
    // columns have to be in the statement as well.
    EXPECT_TRUE(qyChama().hasField(u"Mot_RiscoData"_s));
    EXPECT_TRUE(qyChama().hasField(u"Mot_RiscoVigen"_s));
}

// The routines per kind: code and name as text, titled with the entity word.
TEST_F(ChamaPreTest, RoutinesPerKind)
{
    linha(u"pais"_s, 7, u"BRASIL"_s);
    // One country begins with "BRA", so the lookup answers by itself and no list script is needed.
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& f) -> int {
        EXPECT_EQ(f.windowTitle(), u"País"_s);
        EXPECT_EQ(f.EditParam->text(), u"pais"_s);
        f.EditNome->setText(u"BRA"_s);
        f.SB_OKClick();
        return 1;
    });
    // Start values that no row holds, so finding "7" and "BRASIL" afterwards proves that the
    // routine wrote both.
    QString codigo = u"antes"_s, nome = u"antes"_s;
    EXPECT_TRUE(EscolhePais(nullptr, codigo, nome));
    EXPECT_EQ(codigo, u"7"_s);
    EXPECT_EQ(nome, u"BRASIL"_s);

    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& f) -> int {
        EXPECT_EQ(f.windowTitle(), u"Porto"_s);
        f.SB_FecharClick();
        return 0;
    });
    // Passes the variables still holding the country's values. A closed lookup must leave them
    // alone, so the code is still "7".
    EXPECT_FALSE(EscolhePorto(nullptr, codigo, nome));
    EXPECT_EQ(codigo, u"7"_s) << "nothing chosen leaves the values";
    EXPECT_FALSE(qyChama().active());
}

// A lookup freed by its caller leaves the shared query closed.
TEST_F(ChamaPreTest, FreeingTheDialogClosesTheQuery)
{
    linha(u"perfil"_s, 1, u"GERENTE"_s);
    {
        // The inner block ends the life of the dialog before the last check. The query is open up
        // to the closing brace and closed after it, so the destructor is what closes it.
        TF_ChamaPre f;
        f.EditParam->setText(u"perfil"_s);
        f.EditNome->setText(u"GER"_s);
        f.SB_OKClick();
        ASSERT_EQ(f.EditParam->text(), u"OK"_s);
        EXPECT_TRUE(qyChama().active());
    }
    EXPECT_FALSE(qyChama().active());
}
