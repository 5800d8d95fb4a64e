// Cities: the filter (with the country picked through the lookup), the list
// with its count and export, and the edit form with its country button, the
// refusals on delete and the change history.
#include "support/HistoryProbe.h"
#include "support/Registration.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "history/HistoryService.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "registrations/U_Cidade.h"
#include "registrations/U_CidadePre.h"
#include "registrations/U_CidadeProcura.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "users/U_SenhaMostra.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::TestSession;
using testsupport::clica;

namespace {

// Each test gets its own fixture object, so the rows, rights and queued steps made here start
// over. Screens opened by the code are driven by steps: screens().add<T>() queues a function, the
// next opened T runs it, and pending() counts the steps that have not run yet. A step therefore
// has to be queued before the click that opens its screen.
class CidadeTest : public ::testing::Test {
protected:
    CidadeTest()
    {
        ts.loginStores();
        // The full set is granted here, and a test that wants a refusal grants a shorter one: 21
        // guards the export and 24 the delete. grantRights replaces the earlier set instead of
        // adding to it.
        ts.grantRights({21, 22, 23, 24});
        // The export folder lies under the session's own folder, so ExcelWritesNameStateCountry
        // can count the workbooks in it without meeting files from elsewhere.
        folder = ts.folder() + u"/exports"_s;
        ts.session().settings().setValue(u"paths/export"_s, folder);
        ts.session().settings().setValue(u"excel/open"_s, false);
        // The save writes this name to Ci_Usuario, where NewCityNeedsNameAndCountry looks for it.
        ts.session().constantes().ENome = u"JOANA"_s;
        // The first two names share the prefix "ARGE", so a lookup text must be longer to pick
        // one: "ARGENT" gives code 1 and "ARGELIA" code 2. "BRA" is enough for code 3.
        pais(1, "ARGENTINA");
        pais(2, "ARGELIA");
        pais(3, "BRASIL");
    }
    ~CidadeTest() override
    {
        // The probes are installed through free functions and so outlive the fixture. The one in
        // EditKeepsHistoryAndChangesTheCountry captures local variables by reference, and left in
        // place it would be called after they are gone.
        testsupport::instalaHistorico(nullptr);
        testsupport::instalaMostraHistorico(nullptr);
    }

    db::Connection& conn() { return ts.session().connection(); }
    // qyCidade in this module is the very query the filter, the list and the form work on. The
    // tests look at its state, current row and fetched count to see what a screen did.
    TDM_Cad1& dm() { return ts.session().cad1(); }

    void pais(int codigo, const char* nome)
    {
        conn().exec(u"INSERT INTO Bandeira (Codigo, Pais) VALUES (:c, :p)"_s, {{u"c"_s, codigo}, {u"p"_s, QString::fromUtf8(nome)}});
    }
    // The row keeps both the country's code and a copy of its name, and nothing here checks that
    // the two agree with Bandeira. The user columns stay empty, so a test that needs a last
    // changer sets Ci_Usuario itself.
    void cidade(int codigo, const char* nome, const char* estado, int pais, const char* paisNome)
    {
        conn().exec(u"INSERT INTO Cidade (Ci_Codigo, Ci_Nome, Ci_Estado, Ci_PaisCod, Ci_PaisNome) "
                      u"VALUES (:c, :n, :e, :p, :pn)"_s,
                    {{u"c"_s, codigo}, {u"n"_s, QString::fromUtf8(nome)}, {u"e"_s, QString::fromUtf8(estado)}, {u"p"_s, pais}, {u"pn"_s, QString::fromUtf8(paisNome)}});
    }
    int cidades() { return conn().scalar(u"SELECT COUNT(*) FROM Cidade"_s).toInt(); }

    // The country lookup answers with the one country whose name begins with
    // `nome`, or is closed without a choice when `nome` is null.
    void lookup(const char* nome)
    {
        // One call answers one opening of the lookup. The pointer is captured, not the text, which
        // works because the callers pass string literals that still exist when the step runs
        // later. f.result() is handed back so that the opener gets the outcome the button itself
        // set.
        ts.screens().add<TF_ChamaPre>([nome](TF_ChamaPre& f) -> int {
            EXPECT_EQ(f.windowTitle(), u"País"_s);
            EXPECT_EQ(f.EditParam->text(), u"pais"_s);
            if (!nome) {
                f.SB_FecharClick();
                return f.result();
            }
            f.EditNome->setText(QString::fromUtf8(nome));
            f.SB_OKClick();
            return f.result();
        });
    }

    static void pesquisa(TF_CidadePre& f, int coluna, const QString& valor = QString())
    {
        // Columns are 0 name, 1 state, 2 country and 3 all. The click handler is called by hand
        // and before the text is set, because it resets the box. For column 2 it also opens the
        // lookup, so lookup() must be called first. A null `valor` leaves the box as the handler
        // left it.
        f.RG_Pesquisar->setItemIndex(coluna);
        f.RG_PesquisarClick();
        if (!valor.isNull())
            f.Edit1->setText(valor);
    }

    // Opens the edit form on the one city named `nome` and runs `step` on it.
    void naCidade(const char* nome, const std::function<void(TF_Cidade&)>& step)
    {
        // `nome` must match exactly one city. With two hits the filter would open TF_CidadeProcura
        // instead, for which no step is queued here.
        TF_CidadePre pre;
        // Capturing by reference is enough, since the step runs inside SB_OKClick below, while
        // `step` and the caller's locals still exist.
        ts.screens().add<TF_Cidade>([&](TF_Cidade& f) -> int {
            step(f);
            return 0;
        });
        pesquisa(pre, 0, QString::fromUtf8(nome));
        pre.SB_OKClick();
        // An ASSERT in a helper leaves the helper and not the test that called it, so the code
        // after naCidade still runs when this fails.
        ASSERT_EQ(ts.screens().pending(), 0) << "the edit form was not opened";
    }

    TestSession ts;
    QString folder;
};

} // namespace

TEST_F(CidadeTest, ScreensAsDesigned)
{
    TF_CidadePre f;
    EXPECT_EQ(f.windowTitle(), u"Cadastro Cidades"_s);
    EXPECT_EQ(f.RG_Pesquisar->title(), u"Pesquisar"_s);
    ASSERT_EQ(f.RG_Pesquisar->count(), 4);
    const char* itens[] = {"Nome", "Estado", "País", "Todos"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.RG_Pesquisar->itemText(i), QString::fromUtf8(itens[i]));
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 3);
    EXPECT_EQ(f.RG_Ordenar, nullptr) << "always ordered by name";
    EXPECT_EQ(f.GB_Digita->title(), u"Todos"_s);
    EXPECT_EQ(f.Edit1->text(), u"TODOS"_s);
    EXPECT_TRUE(f.Edit1->isReadOnly());
    EXPECT_FALSE(f.SB_Pega->isEnabled());
    EXPECT_EQ(f.SB_Fechar->toolTip(), u"Cancelar Pesquisa"_s);

    TF_CidadeProcura l;
    EXPECT_EQ(l.SB_Confirma->toolTip(), u"Confirma / Visualiza"_s);
    EXPECT_EQ(l.SB_Cancel->toolTip(), u"Cancela"_s);
    const auto& cols = l.DBGrid1->columns();
    // This has to be an ASSERT: with fewer columns the indexing below would read past the end.
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].field, u"Ci_Nome"_s);
    EXPECT_EQ(cols[1].title, u"Estado"_s);
    EXPECT_EQ(cols[2].field, u"Ci_PaisNome"_s);

    TF_Cidade e;
    EXPECT_EQ(e.windowTitle(), u"Cidade"_s);
    EXPECT_EQ(e.L_Estado->text(), u"Estado"_s);
    EXPECT_EQ(e.SB_Pais->toolTip(), u"Escolher o País"_s);
    EXPECT_TRUE(e.DBEdit5->isReadOnly());
    EXPECT_EQ(e.DBEdit2->maxLength(), 3);
    EXPECT_EQ(e.DBE_Usu->toolTip(), u"Detalhe usuário"_s);
    EXPECT_TRUE(e.GroupBox1->isEnabled()) << "the user name can be clicked";
    // The pointer is tested before the next line follows it; a null button would otherwise crash
    // the run instead of failing the test.
    ASSERT_NE(e.SB_Change, nullptr);
    EXPECT_EQ(e.SB_Change->toolTip(), u"Lista Alteração"_s);
}

// "País" picks a country through the lookup and searches its code: two
// countries whose names begin alike never mix. A lookup closed without a
// choice leaves the box empty, so the search asks for a value; SB_Pega
// reopens the lookup.
TEST_F(CidadeTest, SearchByCountryUsesThePickedCode)
{
    // Country 1 has two cities and country 2 has one, so the same search mode leads once to the
    // list and once straight to the form.
    cidade(1, "BUENOS AIRES", "BA", 1, "ARGENTINA");
    cidade(2, "ARGEL", "", 2, "ARGELIA");
    cidade(3, "ROSARIO", "SF", 1, "ARGENTINA");
    TF_CidadePre f;
    // Queued before the mode is chosen, because choosing "País" opens the lookup at once.
    lookup(nullptr);
    pesquisa(f, 2);
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_TRUE(f.EdCod->text().isEmpty());
    EXPECT_TRUE(f.SB_Pega->isEnabled());
    EXPECT_EQ(f.SB_Pega->toolTip(), u"País"_s);
    EXPECT_EQ(f.GB_Digita->title(), u"País"_s);
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);

    lookup("ARGELIA");
    f.SB_PegaClick();
    EXPECT_EQ(f.EdCod->text(), u"2"_s);
    EXPECT_EQ(f.Edit1->text(), u"ARGELIA"_s);
    // The name is copied out and compared after the click. An expectation placed inside the step
    // would pass unnoticed if the form never opened; an empty `mostrado` cannot.
    QString mostrado;
    ts.screens().add<TF_Cidade>([&](TF_Cidade& e) -> int {
        mostrado = e.DBEdit1->text();
        return 0;
    });
    f.SB_OKClick();
    EXPECT_EQ(mostrado, u"ARGEL"_s) << "one hit opens the form";

    // "ARGENT" picks code 1, so cities 1 and 3 match and the list opens. Its label shows the
    // picked country's full name, ARGENTINA, and not the typed part.
    lookup("ARGENT");
    f.SB_PegaClick();
    QStringList vistos;
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        EXPECT_EQ(l.Editparam->text(), u"Pais"_s);
        EXPECT_EQ(l.L_Qte->text(), u"2"_s);
        EXPECT_EQ(l.LabPesquisa->text(), u"Pesquisa: ARGENTINA"_s);
        QAbstractItemModel* m = l.DBGrid1->model();
        // Column 0 of the grid is Ci_Nome. The rows are read as shown, which also checks that they
        // come ordered by name: BUENOS AIRES before ROSARIO.
        for (int r = 0; r < m->rowCount(); ++r)
            vistos << m->index(r, 0).data().toString();
        l.SB_CancelClick();
        return 0;
    });
    f.SB_OKClick();
    EXPECT_EQ(vistos, (QStringList{u"BUENOS AIRES"_s, u"ROSARIO"_s}));
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_FALSE(dm().qyCidade.active());
}

// A long prefix match opens the list on its first rows: the filter decides
// from its first rows, and the list counts the rest on the database once
// those rows show, without reading them.
TEST_F(CidadeTest, TheListShowsItsFirstRowsBeforeTheCount)
{
    // The number must be larger than what the grid and the filter fetch at first. Otherwise every
    // row would be in memory and fetchedCount() could not stay below it.
    const int n = 450;
    // One transaction holds all 451 inserts, which spares a commit for each row. It is committed
    // before the search begins.
    db::Transaction t(conn());
    // The number is padded to four digits, so 7 gives "SÃO 0007". Text order then equals number
    // order, and the first row by name is certain to be "SÃO 0001".
    for (int i = 1; i <= n; ++i)
        conn().exec(u"INSERT INTO Cidade (Ci_Codigo, Ci_Nome, Ci_Estado) VALUES (:c, :n, 'SP')"_s,
                    {{u"c"_s, i}, {u"n"_s, u"SÃO %1"_s.arg(i, 4, 10, QLatin1Char('0'))}});
    // This row does not begin with "SÃO". A count that forgot the filter would show 451 instead of
    // 450.
    conn().exec(u"INSERT INTO Cidade (Ci_Codigo, Ci_Nome, Ci_Estado) VALUES (1000, 'RIO', 'RJ')"_s);
    t.commit();

    TF_CidadePre f;
    // Typed in small letters while the rows are in capitals, accent included, so the search must
    // match without regard to case.
    pesquisa(f, 0, u"são"_s);
    bool viu = false;
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        viu = true;
        EXPECT_EQ(l.L_Qte->text(), QString::number(n));
        EXPECT_LT(dm().qyCidade.fetchedCount(), n) << "the count read no row";
        EXPECT_EQ(dm().qyCidade.fieldByName(u"Ci_Nome"_s).asString(), u"SÃO 0001"_s);
        return 0;
    });
    f.SB_OKClick();
    EXPECT_TRUE(viu);

    // The count follows the show: the grid has its rows before it.
    db::Query& q = dm().qyCidade;
    // The query is opened by hand with a filter like that of a name search. The list can then be
    // shown without its modal step, and the moment between its rows and its count can be observed.
    q.SQL = QStringList{u"SELECT * from Cidade where Ci_Nome Like :Param"_s, u"order by Ci_Nome"_s};
    q.paramByName(u"Param"_s).setAsString(u"SÃO%"_s);
    q.open();
    TF_CidadeProcura l;
    l.show();
    // After show() the label is still empty although the grid has rows: the count waits as a
    // posted event. sendPostedEvents() delivers it, and only then does the label read 450.
    EXPECT_TRUE(l.L_Qte->text().isEmpty());
    EXPECT_GT(l.DBGrid1->model()->rowCount(), 0);
    EXPECT_LT(q.fetchedCount(), n);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(l.L_Qte->text(), QString::number(n));
    l.hide();
    // No filter runs around this list, so the shared query has to be closed here.
    q.close();
}

// "Todos" finds every city; the list opens on its first row with the total,
// locates by the column of the search, answers "OK" or "Abort"; the query is
// closed at the end of every search, whatever its outcome.
TEST_F(CidadeTest, ListCountsLocatesAndAnswers)
{
    // The names fit the checks below: CURITIBA comes first by name, and SALVADOR and SANTOS share
    // "SA", so "sal" must be read to its third letter to find the right one.
    cidade(1, "SANTOS", "SP", 3, "BRASIL");
    cidade(2, "CURITIBA", "PR", 3, "BRASIL");
    cidade(3, "ROSARIO", "SF", 1, "ARGENTINA");
    cidade(4, "SALVADOR", "BA", 3, "BRASIL");
    TF_CidadePre f;
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        db::Query& q = dm().qyCidade;
        EXPECT_EQ(l.windowTitle(), u"Cidade - Procura"_s);
        EXPECT_TRUE(l.GB_Qte->isVisibleTo(&l));
        EXPECT_EQ(l.L_Qte->text(), u"4"_s);
        EXPECT_EQ(l.Edit1->text(), u"TODOS"_s);
        EXPECT_EQ(l.LabPesquisa->text(), u"Pesquisa: TODOS"_s);
        EXPECT_EQ(l.Editparam->text(), u"Nome"_s);
        EXPECT_EQ(q.fieldByName(u"Ci_Nome"_s).asString(), u"CURITIBA"_s) << "first row, by name";
        // Setting the text is enough to move the shared query's current row; no button is pressed.
        // Confirming then opens the form on the row the query stands on.
        l.Edit1->setText(u"sal"_s);
        EXPECT_EQ(q.fieldByName(u"Ci_Nome"_s).asString(), u"SALVADOR"_s);
        l.SB_ConfirmaClick();
        EXPECT_EQ(l.Editparam->text(), u"OK"_s);
        return 1;
    });
    QString mostrado;
    // This search needs two steps, the list's and then the form's, and both are queued before the
    // one click that opens the two screens in turn.
    ts.screens().add<TF_Cidade>([&](TF_Cidade& e) -> int {
        mostrado = e.DBEdit1->text();
        EXPECT_EQ(e.StatusPanel[1]->text(), u"Visualizar"_s);
        return 0;
    });
    f.SB_OKClick();
    EXPECT_EQ(mostrado, u"SALVADOR"_s);
    EXPECT_FALSE(dm().qyCidade.active());

    // By state: the list locates by state.
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        EXPECT_EQ(l.Editparam->text(), u"Estado"_s);
        EXPECT_EQ(l.L_Qte->text(), u"2"_s);
        // By name the two hits are ROSARIO (SF) and SANTOS (SP), so the list starts on ROSARIO.
        // Reaching SANTOS with "SP" shows that the locating goes by state, since no name begins
        // so.
        l.Edit1->setText(u"SP"_s);
        EXPECT_EQ(dm().qyCidade.fieldByName(u"Ci_Nome"_s).asString(), u"SANTOS"_s);
        l.SB_CancelClick();
        EXPECT_EQ(l.Editparam->text(), u"Abort"_s);
        return 0;
    });
    // The prefix "s" matches the states SP and SF and leaves out PR and BA, which gives the count
    // of 2.
    pesquisa(f, 1, u"s"_s);
    f.SB_OKClick();
    EXPECT_EQ(ts.screens().pending(), 0) << "Abort opens no form";
    EXPECT_FALSE(dm().qyCidade.active());

    pesquisa(f, 0, u"ZZ"_s);
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
    EXPECT_FALSE(dm().qyCidade.active());
    // No value is passed, so the box holds what the click leaves in it. The refusal below shows
    // that the click removed the "ZZ" of the search before.
    pesquisa(f, 0);
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
}

// A new city: the country only through the button, and only while editing;
// name and country are required; the save stamps the row and draws its key.
TEST_F(CidadeTest, NewCityNeedsNameAndCountry)
{
    // The clock is fixed so that the stamp can be compared exactly. Day, month, minute and second
    // have one digit, which also tests the leading zeros in 03/06/2025 and 14:05:06.
    const QDateTime agora(QDate(2025, 6, 3), QTime(14, 5, 6));
    ts.fixClock(agora);
    TF_CidadePre pre;
    ts.screens().add<TF_Cidade>([&](TF_Cidade& f) -> int {
        db::Query& q = f.consulta();
        EXPECT_EQ(q.state(), db::DsState::Insert);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Incluir"_s);
        // Posting the empty row reports the name first, although the country is missing too. Each
        // refusal puts the focus on the field it names and leaves the insert pending.
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Nome"_s);
        EXPECT_EQ(f.focusWidget(), f.DBEdit1);
        // Both values are typed in small letters and are read back from the table below as ROSARIO
        // and SFE.
        f.DBEdit1->setText(u"rosario"_s);
        f.DBEdit2->setText(u"sfe"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário País"_s);
        EXPECT_EQ(f.focusWidget(), f.DBEdit5);
        EXPECT_EQ(q.state(), db::DsState::Insert);
        lookup("ARGENT");
        f.SB_PaisClick();
        EXPECT_EQ(f.DBEdit5->text(), u"ARGENTINA"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        EXPECT_EQ(f.focusWidget(), f.DBEdit1) << "the focus goes to the name after every action";
        EXPECT_EQ(f.DBE_Data->text(), u"03/06/2025"_s);
        EXPECT_EQ(f.DBE_Hora->text(), u"14:05:06"_s);

        // Browsing, the country button only says so.
        ts.messages().clear();
        f.SB_PaisClick();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
        EXPECT_EQ(ts.screens().pending(), 0) << "no lookup while browsing";
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_FALSE(dm().qyCidade.active()) << "closed when the form closes";
    // A query of its own reads what was really stored, independent of the form's buffer and of
    // qyCidade, which is closed by now.
    db::Query row(&conn());
    row.SQL << u"SELECT * FROM Cidade"_s;
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    // The code is drawn during the save, so the test asks just for a positive one.
    EXPECT_GT(row.fieldByName(u"Ci_Codigo"_s).asInteger(), 0);
    EXPECT_EQ(row.fieldByName(u"Ci_Nome"_s).asString(), u"ROSARIO"_s);
    EXPECT_EQ(row.fieldByName(u"Ci_Estado"_s).asString(), u"SFE"_s);
    EXPECT_EQ(row.fieldByName(u"Ci_PaisCod"_s).asInteger(), 1);
    EXPECT_EQ(row.fieldByName(u"Ci_PaisNome"_s).asString(), u"ARGENTINA"_s);
    EXPECT_EQ(row.fieldByName(u"Ci_Usuario"_s).asString(), u"JOANA"_s);
    // Ci_UsuData is compared as a date, while Ci_UsuHora must hold the full moment, date and time
    // together.
    EXPECT_EQ(row.fieldByName(u"Ci_UsuData"_s).asDate(), agora.date());
    EXPECT_EQ(row.fieldByName(u"Ci_UsuHora"_s).asDateTime(), agora);
}

// An edit changes the country through the button and records the change
// history before the row is posted, also when nothing was changed.
TEST_F(CidadeTest, EditKeepsHistoryAndChangesTheCountry)
{
    cidade(5, "SANTOS", "SP", 1, "ARGENTINA");
    QStringList historico;
    // The probe runs while the row is still being edited, so it reads the new country from the
    // buffer. The first save, unchanged, gives "5/U_Cidade/ARGENTINA" and the second gives
    // "5/U_Cidade/BRASIL".
    testsupport::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + u"/"_s + chave + u"/"_s + dm().qyCidade.fieldByName(u"Ci_PaisNome"_s).asString();
    });
    naCidade("SANTOS", [&](TF_Cidade& f) {
        clica(f, DBNavigator::nbEdit);
        clica(f, DBNavigator::nbPost);
        clica(f, DBNavigator::nbEdit);
        lookup("BRA");
        f.SB_PaisClick();
        clica(f, DBNavigator::nbPost);
        // A lookup closed without a choice changes nothing.
        clica(f, DBNavigator::nbEdit);
        lookup(nullptr);
        f.SB_PaisClick();
        EXPECT_EQ(f.DBEdit5->text(), u"BRASIL"_s);
        // The third edit is cancelled and not posted, so the history list must stay at two
        // entries.
        clica(f, DBNavigator::nbCancel);
    });
    EXPECT_EQ(historico, (QStringList{u"5/U_Cidade/ARGENTINA"_s, u"5/U_Cidade/BRASIL"_s}));
    // The button has to replace the code and the copied name together; checking one column alone
    // would miss a row that mixes two countries.
    EXPECT_EQ(conn().scalar(u"SELECT Ci_PaisCod FROM Cidade WHERE Ci_Codigo = 5"_s).toInt(), 3);
    EXPECT_EQ(conn().scalar(u"SELECT Ci_PaisNome FROM Cidade WHERE Ci_Codigo = 5"_s).toString(), u"BRASIL"_s);
}

// With the history's own service a save writes its row: unchanged, the
// no-change line alone, under the city's code.
TEST_F(CidadeTest, AnUnchangedSaveWritesTheNoChangeLineAlone)
{
    cidade(5, "SANTOS", "SP", 1, "ARGENTINA");
    // install() is given the address of this local, so it is taken out again before the test ends.
    // That line is reached even if naCidade fails, because its ASSERT leaves just the helper.
    history::Servico servico;
    history::install(&servico);
    naCidade("SANTOS", [&](TF_Cidade& f) {
        clica(f, DBNavigator::nbEdit);
        clica(f, DBNavigator::nbPost);
    });
    history::install(nullptr);
    // Comparing with a list of one entry also proves that no second memo was written for the same
    // save.
    EXPECT_EQ(testsupport::memosHistorico(conn(), u"ChangeArquivo"_s, u"U_Cidade"_s),
              QStringList{u"*** Salvar Sem Alteração"_s});
    EXPECT_EQ(conn().scalar(u"SELECT Cha_CodPai FROM ChangeArquivo"_s).toInt(), 5);
}

// The name is unique whatever the country: a name in use is refused when the
// field is left and the insert is cancelled.
TEST_F(CidadeTest, DuplicateNameCancels)
{
    cidade(1, "SANTIAGO", "", 1, "ARGENTINA");
    TF_CidadePre pre;
    ts.screens().add<TF_Cidade>([&](TF_Cidade& f) -> int {
        // Small letters again: the name must be recognised as SANTIAGO. No country has been picked
        // at this point, so the refusal rests on the name alone.
        f.DBEdit1->setText(u"santiago"_s);
        // The leave handler is called directly with the field's name, so the test needs no real
        // change of focus.
        f.SaidaDoCampo(u"DBEdit1"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Este Nome já Existe.\rOperação será Cancelada."_s);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_EQ(cidades(), 1);
}

// The delete: right 24, then the counts in their order (an airport refuses
// before its masters are counted), then one question.
TEST_F(CidadeTest, DeleteRefusalsInOrder)
{
    cidade(1, "SANTOS", "SP", 3, "BRASIL");
    // Each case holds the rows to insert and the refusal they must cause. The rows point to city
    // 1, directly or through airport 7, and the last two cases cover two different columns of
    // S_Veiculo.
    const struct {
        QStringList linhas;
        const char* recusa;
    } casos[] = {
        {{u"INSERT INTO Cliente (Cl_Codigo, Cl_CodCidade) VALUES (1, 1)"_s},
         "Existem Clientes para SANTOS\r\rNão é possível deletar."},
        {{u"INSERT INTO A_Aeroporto (Ae_Codigo, Ae_CidCod) VALUES (7, 1)"_s},
         "Existe(m) Aeroportos Para SANTOS\r\rNão é possível deletar."},
        // The masters are counted through the city's airports, which refuse first.
        {{u"INSERT INTO A_Aeroporto (Ae_Codigo, Ae_CidCod) VALUES (7, 1)"_s,
          u"INSERT INTO A_Master (Ma_Codigo, Ma_AeroDes) VALUES (1, 7)"_s},
         "Existe(m) Aeroportos Para SANTOS\r\rNão é possível deletar."},
        {{u"INSERT INTO A_House (Ho_Codigo, Ho_FinalDest) VALUES (1, 1)"_s},
         "Existem Houses para SANTOS\r\rNão é possível deletar."},
        {{u"INSERT INTO Fornecedor (Fo_Codigo, Fo_CidadeCod) VALUES (1, 1)"_s},
         "Existem Registros para SANTOS\r\rNão é possível deletar."},
        {{u"INSERT INTO S_Motorista (Mot_Codigo, Mot_CidadeCod) VALUES (1, 1)"_s},
         "Existem Registros para SANTOS\r\rNão é possível deletar."},
        {{u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_CidadeCod) VALUES (1, 1)"_s},
         "Existem Registros para SANTOS\r\rNão é possível deletar."},
        {{u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_Prop_CidCod) VALUES (1, 1)"_s},
         "Existem Registros para SANTOS\r\rNão é possível deletar."},
    };
    auto apaga = [&] {
        // clear() drops the messages shown before, so the counts below belong to one attempt.
        // Queued answers survive it: the mrNo and mrYes further down are queued before apaga()
        // runs.
        ts.messages().clear();
        naCidade("SANTOS", [&](TF_Cidade& f) { clica(f, DBNavigator::nbDelete); });
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas.join(u"; "_s).toStdString());
        for (const QString& l : c.linhas)
            conn().exec(l);
        apaga();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.recusa));
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_EQ(cidades(), 1);
        // The tables are emptied after each case. A row left over would refuse the next delete for
        // the wrong reason.
        for (const char* t : {"Cliente", "A_Aeroporto", "A_Master", "A_House", "Fornecedor", "S_Motorista", "S_Veiculo"})
            conn().exec(u"DELETE FROM "_s + QString::fromUtf8(t));
    }
    // Airports, masters and houses of other cities do not count.
    conn().exec(u"INSERT INTO A_Aeroporto (Ae_Codigo, Ae_CidCod) VALUES (8, 2)"_s);
    // Airport 8 belongs to city 2, and the master both leaves from it and arrives there. These
    // rows stay for the rest of the test, so the final delete succeeds in spite of them.
    conn().exec(u"INSERT INTO A_Master (Ma_Codigo, Ma_AeroOri, Ma_AeroDes) VALUES (2, 8, 8)"_s);
    conn().exec(u"INSERT INTO A_House (Ho_Codigo, Ho_FinalDest) VALUES (2, 2)"_s);

    ts.grantRights({21, 22, 23});
    apaga();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (24)"_s);
    // Right 24 alone is enough here: opening the form and deleting ask for none of the other
    // three.
    ts.grantRights({24});
    ts.messages().answer(ui::mrNo);
    apaga();
    EXPECT_EQ(ts.messages().lastText(), u"DESEJA REALMENTE EXCLUIR ?"_s);
    EXPECT_EQ(cidades(), 1);
    ts.messages().answer(ui::mrYes);
    apaga();
    EXPECT_EQ(ts.messages().count(), 1) << "one question";
    EXPECT_EQ(cidades(), 0);
}

// The edition "QZ_PAR" keeps districts instead of states.
TEST_F(CidadeTest, StateLabelFollowsTheEdition)
{
    cidade(1, "SANTOS", "SP", 3, "BRASIL");
    // "QZ_PARX" is there to show that the whole edition name is compared and not just its
    // beginning.
    const struct {
        const char* edicao;
        const char* rotulo;
    } casos[] = {{"QZ_PAR", "Distrito"}, {"TruckTAVROBRASIL", "Estado"}, {"QZ_PARX", "Estado"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edicao);
        // Set before naCidade, which builds a new form in each pass, so that the label is made
        // under the edition being tested.
        ts.session().constantes().EdTemp = QString::fromUtf8(c.edicao);
        QString rotulo;
        naCidade("SANTOS", [&](TF_Cidade& f) { rotulo = f.L_Estado->text(); });
        EXPECT_EQ(rotulo, QString::fromUtf8(c.rotulo));
    }
}

// A click on the last changer's name shows the user card.
TEST_F(CidadeTest, UserCardOfTheLastChanger)
{
    cidade(1, "SANTOS", "SP", 3, "BRASIL");
    conn().exec(u"UPDATE Cidade SET Ci_Usuario = 'ANA'"_s);
    conn().exec(u"INSERT INTO CadSenha (SEN_Codigo, Sen_Nome, Sen_Cidade) VALUES (1, 'ANA', 'SANTOS')"_s);
    QString visto;
    naCidade("SANTOS", [&](TF_Cidade& f) {
        // The card's step is queued from inside the form's step, just before the click that opens
        // the card.
        ts.screens().add<TF_SenhaMostra>([&](TF_SenhaMostra& card) -> int {
            visto = card.E_Usu->text();
            return 0;
        });
        // The press is sent straight to the box and handled before sendEvent returns, so `visto`
        // is filled by then. No release follows: the press alone opens the card. sendEvent does
        // not take ownership, so the event can be a local.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(f.DBE_Usu, &press);
    });
    EXPECT_EQ(visto, u"ANA"_s);
}

// The export: name, state and country, as text, the country centred.
TEST_F(CidadeTest, ExcelWritesNameStateCountry)
{
    cidade(1, "SANTOS", "SP", 3, "BRASIL");
    cidade(2, "CURITIBA", "PR", 3, "BRASIL");
    TF_CidadePre pre;
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        l.SB_ExcelClick();
        l.SB_CancelClick();
        return 0;
    });
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().count(), 0);
    const QStringList saved = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + u"/"_s + saved.first()).value(u"cells"_s).toObject();
    // Cells are looked up by address. The title is in row 1, the headings in row 3, and the cities
    // start at row 4 in name order: CURITIBA in 4 and SANTOS in 5, which leaves row 6 empty.
    auto cell = [&](const char* a) { return cells.value(QString::fromUtf8(a)).toObject(); };
    EXPECT_EQ(cell("A1").value(u"value"_s).toString(), u"Cidade - Procura"_s);
    EXPECT_EQ(cell("A3").value(u"value"_s).toString(), u"Nome"_s);
    EXPECT_EQ(cell("B3").value(u"value"_s).toString(), u"Estado"_s);
    EXPECT_EQ(cell("C3").value(u"value"_s).toString(), u"País"_s);
    EXPECT_EQ(cell("A4").value(u"value"_s).toString(), u"CURITIBA"_s);
    EXPECT_EQ(cell("B4").value(u"value"_s).toString(), u"PR"_s);
    EXPECT_EQ(cell("C5").value(u"value"_s).toString(), u"BRASIL"_s);
    // "@" is Excel's format for text; it keeps the program from turning a value into a number or a
    // date.
    for (const char* a : {"A4", "B4", "C4", "C5"})
        EXPECT_EQ(cell(a).value(u"format"_s).toString(), u"@"_s) << a;
    EXPECT_EQ(cell("C4").value(u"align"_s).toString(), u"center"_s);
    // In Qt a missing key yields an undefined value, for which isNull() is false. The dump must
    // therefore hold an explicit null for a cell without alignment.
    EXPECT_TRUE(cell("A4").value(u"align"_s).isNull());
    EXPECT_TRUE(cell("A6").isEmpty());

    // The set without 21 lets the list open but not export. The folder must still hold the one
    // workbook of the first run.
    ts.grantRights({22, 23, 24});
    ts.messages().clear();
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        l.SB_ExcelClick();
        l.SB_CancelClick();
        return 0;
    });
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (21)"_s);
    EXPECT_EQ(QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files).size(), 1);
}

TEST_F(CidadeTest, DispatcherOpensTheFilter)
{
    // The screens have to be registered before openScreen can find one by name. It is asked for as
    // TF_CidadePre and reported as F_CidadePre.
    registraCadastros();
    ts.screens().add<TF_CidadePre>([](TF_CidadePre&) { return 0; });
    openScreen(u"TF_CidadePre"_s);
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_CidadePre"_s});
}
