// Ports: the edit form on the caller's query, with its country and flag, the
// refusal of the branch "DIRETO", the checks of name and code, and the search
// (order chooser and list) that positions the form.
#include "support/Registration.h"
#include "support/TestSession.h"

#include "data/U_DM_Geral.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Pais.h"
#include "registrations/U_Portos.h"
#include "registrations/U_PortosProcura.h"
#include "registrations/U_PortosProcuraPre.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::TestSession;
using testsupport::clica;

namespace {

// Each test gets its own fixture object, so the constructor's two countries and four ports are
// laid down anew before each test body. The expected texts, codes and row counts in the tests are
// tied to exactly these rows; another port here changes the search's row count and possibly the
// first and last port by name.
class PortosTest : public ::testing::Test {
protected:
    PortosTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        ts.session().constantes().ENome = u"RUI"_s;
        // Only BRASIL gets a flag image. ARGENTINA is stored without one, which lets the tests
        // tell a country without a flag from a port without a country.
        conn().exec(u"INSERT INTO Bandeira (Codigo, Pais, Bandeira) VALUES (1, 'BRASIL', :b)"_s,
                    {{u"b"_s, TF_Pais::BandeiraBranca()}});
        conn().exec(u"INSERT INTO Bandeira (Codigo, Pais) VALUES (2, 'ARGENTINA')"_s);
        // Order by code and order by name differ on purpose of the checks: DIRETO is first by
        // code, BUENOS AIRES first by name. CAMPINAS passes country 0 and so has none; SANTOS and
        // CAMPINAS share PREPAID, which makes a search by payment ambiguous between them.
        porto(1, "DIRETO", "DIR", 1, "PORTO", "");
        porto(2, "SANTOS", "SSZ", 1, "PORTO", "PREPAID");
        porto(3, "BUENOS AIRES", "BUE", 2, "PORTO", "COLLECT");
        porto(4, "CAMPINAS", "CPQ", 0, "CIDADE", "PREPAID");
        // The rows above were given their codes by hand: new ports draw above them.
        if (conn().engine() == db::Engine::PostgreSQL) {
            // With false as its third argument, setval makes the next draw return 5 itself, one
            // above the highest code used here. With true the next draw would be 6.
            conn().exec(u"CREATE SEQUENCE IF NOT EXISTS key_portos"_s);
            conn().exec(u"SELECT setval('key_portos', 5, false)"_s);
        }
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    // A country of 0 is passed on as a null value. Po_PaisNome is 'ANTIGO' in every row, a name no
    // country has, so a test can see whether a save overwrote that copy or left it alone.
    void porto(int codigo, const char* nome, const char* sigla, int pais, const char* tipo, const char* pgto)
    {
        // An empty type or payment becomes a null QVariant, not an empty string. DIRETO, inserted
        // with "" as payment, takes this path.
        auto texto = [](const char* t) { return *t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome, Po_Sigla, Po_Pais, Po_Tipo, Po_PcPgto, Po_PaisNome) "
                      u"VALUES (:c, :n, :s, :p, :t, :g, 'ANTIGO')"_s,
                    {{u"c"_s, codigo},
                     {u"n"_s, QString::fromUtf8(nome)},
                     {u"s"_s, QString::fromUtf8(sigla)},
                     {u"p"_s, pais ? QVariant(pais) : QVariant()},
                     {u"t"_s, texto(tipo)},
                     {u"g"_s, texto(pgto)}});
    }
    // Reads one stored value through the connection and not through the form's query, so it shows
    // what reached the table. The column name is joined into the SQL text because a parameter can
    // hold only a value; pass a plain column name.
    QVariant coluna(int codigo, const char* col)
    {
        return conn().scalar(u"SELECT "_s + QString::fromUtf8(col) + u" FROM Portos WHERE Po_Codigo = :c"_s, {{u"c"_s, codigo}});
    }

    // Opens the form as the menu does: on every port by name, at the first.
    void noForm(const std::function<void(TF_Portos&)>& step)
    {
        // The form works on this shared query and shows whatever rows and order it holds, so it is
        // closed, given its SQL and opened before the form is built. A test that needs another
        // order must prepare the query itself, as the dispatcher test does.
        db::Query& q = dm().qyPorto;
        q.close();
        q.SQL = QStringList{u"SELECT * from Portos"_s, u"ORDER By Po_Nome"_s};
        q.open();
        q.first();
        {
            TF_Portos f;
            // The step is queued as the script for the form, and showModal then runs it in place
            // of a user. The enclosing block destroys the form before the checks after it, because
            // they look at what the form's end leaves behind.
            ts.screens().add<TF_Portos>([&](TF_Portos& p) -> int {
                step(p);
                return 0;
            });
            ui::showModal(f);
        }
        EXPECT_FALSE(q.active()) << "the form's end closes the query";
        // Nothing pending means that the form's script and those the step queued for other screens
        // were all used. A test that queues a lookup which then never opens fails here.
        EXPECT_EQ(ts.screens().pending(), 0);
    }

    // Moves the query directly, without the form's own buttons, so MostraPais must be called
    // afterwards to bring the country and flag to the new row. The result of locate is not looked
    // at: give a name that exists.
    static void vaiPara(TF_Portos& f, const char* nome)
    {
        db::LocateOptions o;
        f.consulta().locate(u"Po_Nome"_s, {QString::fromUtf8(nome)}, o);
        f.MostraPais();
    }

    // Queues the answer to one country lookup and must therefore be called before the click that
    // opens it. The start of a name is enough: "BRA" ends at BRASIL. The pointer is kept until the
    // lookup runs, so pass a string literal.
    void lookup(const char* nome)
    {
        ts.screens().add<TF_ChamaPre>([nome](TF_ChamaPre& f) -> int {
            EXPECT_EQ(f.EditParam->text(), u"pais"_s);
            f.EditNome->setText(QString::fromUtf8(nome));
            f.SB_OKClick();
            return f.result();
        });
    }

    TestSession ts;
};

} // namespace

TEST_F(PortosTest, FormAsDesigned)
{
    noForm([&](TF_Portos& f) {
        EXPECT_EQ(f.objectName(), u"F_Portos"_s);
        EXPECT_EQ(f.windowTitle(), u"Portos e Vias"_s);
        EXPECT_EQ(f.GroupBox1->title(), u"Alteração:"_s);
        EXPECT_FALSE(f.GroupBox1->isEnabled());
        // isVisibleTo(&f) tells whether the button would show once the form is shown, so the check
        // does not depend on the form being on screen.
        EXPECT_FALSE(f.DBNavigator1->button(DBNavigator::nbDelete)->isVisibleTo(&f)) << "no port is deleted here";
        for (auto b : {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel})
            EXPECT_TRUE(f.DBNavigator1->button(b)->isVisibleTo(&f));
        EXPECT_EQ(f.SB_Procura->objectName(), u"SB_Procura"_s);
        EXPECT_EQ(f.SB_Procura->toolTip(), u"Pesquisa por Nome"_s);
        EXPECT_EQ(f.SB_PaisInc->toolTip(), u"Escolher País para este Porto"_s);
        auto itens = [](QComboBox* c) {
            QStringList l;
            for (int i = 0; i < c->count(); ++i)
                l << c->itemText(i);
            return l;
        };
        EXPECT_EQ(itens(f.DBComboBox1), (QStringList{u"CIDADE"_s, u"PORTO"_s})) << "on BUENOS AIRES, a PORTO";
        EXPECT_TRUE(f.DBComboBox1->isEditable());
        // The positions matter to other tests, which emit activated() with an index: 1 is COLLECT
        // and 2 is the empty entry that stores null. In the type box above, index 1 is PORTO.
        EXPECT_EQ(itens(f.DBCBPagamento), (QStringList{u"PREPAID"_s, u"COLLECT"_s, QString()}));
        EXPECT_FALSE(f.DBCBPagamento->isEditable());
        EXPECT_EQ(f.DBEdit4->maxLength(), 3);
        EXPECT_EQ(f.DBEdit12->maxLength(), 2);
        EXPECT_EQ(f.DBEdit8->maxLength(), 3);
        EXPECT_TRUE(f.DBEdit9->isReadOnly());
        EXPECT_TRUE(f.DBText1->isReadOnly());
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
    });
}

// The country and flag follow the current port: on show, after moves and
// after the search; a port without a country shows none.
TEST_F(PortosTest, CountryAndFlagFollowThePort)
{
    noForm([&](TF_Portos& f) {
        // By name: BUENOS AIRES, CAMPINAS, DIRETO, SANTOS.
        EXPECT_EQ(f.DBEdit1->text(), u"BUENOS AIRES"_s);
        EXPECT_EQ(f.DBEdit9->text(), u"ARGENTINA"_s);
        EXPECT_EQ(f.DBImage1->pixmap().isNull(), true) << "no flag stored";
        f.SB_ProximoClick();
        EXPECT_EQ(f.DBEdit1->text(), u"CAMPINAS"_s);
        // CAMPINAS has no country, so the ARGENTINA shown for the port before it must be cleared
        // and not left standing.
        EXPECT_TRUE(f.DBEdit9->text().isEmpty());
        EXPECT_EQ(f.DBComboBox1->currentText(), u"CIDADE"_s);
        EXPECT_EQ(f.DBCBPagamento->currentText(), u"PREPAID"_s);
        f.SB_UltimoClick();
        EXPECT_EQ(f.DBEdit1->text(), u"SANTOS"_s);
        EXPECT_EQ(f.DBEdit9->text(), u"BRASIL"_s);
        EXPECT_FALSE(f.DBImage1->pixmap().isNull());
    });
}

// The branch "DIRETO" can be looked at but never edited, and no new port can
// take its name.
TEST_F(PortosTest, DiretoIsNeverEdited)
{
    noForm([&](TF_Portos& f) {
        vaiPara(f, "DIRETO");
        clica(f, DBNavigator::nbEdit);
        // The refusal must come before the query enters edit state: the message is shown and the
        // state is still Browse.
        EXPECT_EQ(ts.messages().lastText(), u"Opção Inválida:  DIRETO\r\rOperação será Cancelada."_s);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);

        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(f.focusWidget(), f.DBEdit1);
        // Typed in lower case to show that the name check finds DIRETO regardless of case. The
        // field's exit handler is called by name, since setText moves no focus. The refusal also
        // cancels the insert, which is why the state is Browse again.
        f.DBEdit1->setText(u"direto"_s);
        f.SaidaDoCampo(u"DBEdit1"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Este Nome já Existe.\rOperação será Cancelada."_s);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    });
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM Portos WHERE Po_Nome = 'DIRETO'"_s).toInt(), 1);
}

// A new port: name and country required, the country only through its button
// while inserting; only the code is stored; the save stamps the row.
TEST_F(PortosTest, NewPortWithItsCountry)
{
    // A known clock makes the stamp predictable: 8 July 2025 at 10:11:12 must show as 08/07/2025,
    // day first.
    const QDateTime agora(QDate(2025, 7, 8), QTime(10, 11, 12));
    ts.fixClock(agora);
    noForm([&](TF_Portos& f) {
        f.SB_PaisIncClick();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
        clica(f, DBNavigator::nbInsert);
        EXPECT_TRUE(f.DBEdit9->text().isEmpty());
        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        // With both name and country missing, the name is reported first. The country message
        // appears only in the later post, once the name is filled.
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Nome"_s);
        f.DBEdit1->setText(u"itajai"_s);
        f.DBEdit4->setText(u"itj"_s);
        f.DBComboBox1->setEditText(u"TERMINAL"_s); // typed: not one of the entries
        // Qt emits activated() only for a user's choice, not for a change made by code, so the
        // test emits it itself. Index 1 is COLLECT, the value read back from the table below.
        emit f.DBCBPagamento->activated(1);
        f.DBEdit12->setText(u"sc"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário País"_s);
        EXPECT_EQ(f.focusWidget(), f.DBEdit9);
        // A refused post stays in Insert and keeps what was typed; the values entered above are
        // the ones saved by the later post.
        EXPECT_EQ(f.consulta().state(), db::DsState::Insert);
        lookup("BRA");
        f.SB_PaisIncClick();
        EXPECT_EQ(f.DBEdit9->text(), u"BRASIL"_s) << "shown at once";
        EXPECT_FALSE(f.DBImage1->pixmap().isNull());
        EXPECT_EQ(f.focusWidget(), f.DBEdit8);
        // Cleared so that the count after the next post covers that post alone.
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        EXPECT_EQ(f.DBE_Data->text(), u"08/07/2025"_s);
        EXPECT_EQ(f.DBE_Hora->text(), u"10:11:12"_s);
        EXPECT_GT(f.DBText1->text().toInt(), 4);
    });
    // The name was typed as "itajai" and is looked up as ITAJAI, so finding the row also proves
    // that it was stored in capitals. A code above 4 cannot be one of the fixture's.
    const int codigo = conn().scalar(u"SELECT Po_Codigo FROM Portos WHERE Po_Nome = 'ITAJAI'"_s).toInt();
    ASSERT_GT(codigo, 4);
    EXPECT_EQ(coluna(codigo, "Po_Sigla").toString(), u"ITJ"_s);
    EXPECT_EQ(coluna(codigo, "Po_Pais").toInt(), 1);
    EXPECT_TRUE(coluna(codigo, "Po_PaisNome").isNull()) << "the country's name is not written";
    EXPECT_EQ(coluna(codigo, "Po_Tipo").toString(), u"TERMINAL"_s);
    EXPECT_EQ(coluna(codigo, "Po_PcPgto").toString(), u"COLLECT"_s);
    EXPECT_EQ(coluna(codigo, "Po_Estado").toString(), u"SC"_s);
    EXPECT_EQ(coluna(codigo, "Po_Usuario").toString(), u"RUI"_s);
}

// An edit: a port without country cannot be saved until one is chosen; a new
// country keeps the stored name copy; the columns not shown keep their values.
TEST_F(PortosTest, EditNeedsACountryAndKeepsTheRest)
{
    // Gives values to two columns the form does not show, so that the end of the test can tell
    // whether a save disturbs them.
    conn().exec(u"UPDATE Portos SET Po_Invoice = 'INV', Po_RegiaoNome = 'SUL' WHERE Po_Codigo = 4"_s);
    noForm([&](TF_Portos& f) {
        vaiPara(f, "CAMPINAS");
        clica(f, DBNavigator::nbEdit);
        f.DBEdit2->setText(u"obs"_s);
        // Only the remark was changed, yet the post still demands a country: the check looks at
        // the whole row, not just at the edited fields.
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário País"_s);
        EXPECT_EQ(f.consulta().state(), db::DsState::Edit);
        lookup("ARG");
        f.SB_PaisIncClick();
        emit f.DBCBPagamento->activated(2);
        emit f.DBComboBox1->activated(1);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.DBEdit9->text(), u"ARGENTINA"_s);
    });
    EXPECT_EQ(coluna(4, "Po_Pais").toInt(), 2);
    // The country changed from none to code 2 while the name copy stayed 'ANTIGO', so the two may
    // disagree after an edit. The remark below keeps its lower case, unlike name and code.
    EXPECT_EQ(coluna(4, "Po_PaisNome").toString(), u"ANTIGO"_s);
    EXPECT_EQ(coluna(4, "Po_Obs1").toString(), u"obs"_s);
    EXPECT_TRUE(coluna(4, "Po_PcPgto").isNull()) << "the empty choice";
    EXPECT_EQ(coluna(4, "Po_Tipo").toString(), u"PORTO"_s);
    EXPECT_EQ(coluna(4, "Po_Invoice").toString(), u"INV"_s);
    EXPECT_EQ(coluna(4, "Po_RegiaoNome").toString(), u"SUL"_s);
}

// The port code is unique: in use, it is refused when its field is left.
TEST_F(PortosTest, DuplicatePortCodeCancels)
{
    noForm([&](TF_Portos& f) {
        vaiPara(f, "CAMPINAS");
        clica(f, DBNavigator::nbEdit);
        f.DBEdit4->setText(u"ssz"_s);
        // QLineEdit::setText clears the modified flag, so it is set by hand to make the text look
        // typed. In edit state the exit handler checks the code only when the field was changed.
        // "ssz" collides with the SSZ of SANTOS despite its case.
        f.DBEdit4->setModified(true);
        f.SaidaDoCampo(u"DBEdit4"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Sigla já existe\rOperação será Cancelada."_s);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.DBEdit4->text(), u"CPQ"_s);
        // Left without a change in edit state: no check.
        ts.messages().clear();
        clica(f, DBNavigator::nbEdit);
        f.SaidaDoCampo(u"DBEdit4"_s);
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(f.consulta().state(), db::DsState::Edit);
        clica(f, DBNavigator::nbCancel);
    });
    EXPECT_EQ(coluna(4, "Po_Sigla").toString(), u"CPQ"_s);
}

// The search: the chooser lists every port (also without a country) in the
// chosen order; the list locates by the order column and Confirmar moves the
// form to the chosen port; closing otherwise leaves the form where it was.
TEST_F(PortosTest, SearchPositionsTheForm)
{
    noForm([&](TF_Portos& f) {
        // Both scripts are queued before the click, in the order the screens open. The list opens
        // inside the chooser's SB_OKClick, so the list's script runs in the middle of this one,
        // and the line after SB_OKClick sees the state once the list has closed.
        ts.screens().add<TF_PortosProcuraPre>([&](TF_PortosProcuraPre& p) -> int {
            EXPECT_EQ(p.windowTitle(), u"Portos - Procura"_s);
            EXPECT_EQ(p.RG_Ordenar->title(), u"Ordenar por:"_s);
            EXPECT_EQ(p.RG_Ordenar->count(), 5);
            EXPECT_EQ(p.RG_Ordenar->itemIndex(), 0);
            p.RG_Ordenar->setItemIndex(3);
            p.SB_OKClick();
            EXPECT_FALSE(session().geral().qyChama.active()) << "closed with the list";
            return 0;
        });
        ts.screens().add<TF_PortosProcura>([&](TF_PortosProcura& l) -> int {
            db::Query& q = session().geral().qyChama;
            EXPECT_EQ(l.windowTitle(), u"Portos e Vias - Procura"_s);
            EXPECT_EQ(l.Label1->text(), u"Digite o nome a pesquisar"_s);
            EXPECT_EQ(l.Label2->text(), u"Ordenado por Pgto"_s);
            EXPECT_EQ(l.EditParam->text(), u"Pgto"_s);
            EXPECT_FALSE(l.SB_Excel->isVisibleTo(&l));
            EXPECT_EQ(l.DBGrid1->model()->rowCount(), 4) << "ports without a country too";
            EXPECT_EQ(l.DBGrid1->columns().size(), 7u);
            QAbstractItemModel* m = l.DBGrid1->model();
            EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), u"Pgto"_s);
            // The yellow header marks the order column, here the fifth; the first column must have
            // no colour of its own.
            EXPECT_EQ(m->headerData(4, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
            EXPECT_FALSE(m->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>().isValid());
            // Setting the text already triggers the search: it is turned to capitals and the start
            // of the column is matched, so "pre" lands on a PREPAID row.
            l.Edit1->setText(u"pre"_s);
            EXPECT_EQ(l.Edit1->text(), u"PRE"_s);
            EXPECT_EQ(q.fieldByName(u"Po_PcPgto"_s).asString(), u"PREPAID"_s);
            // Two ports are PREPAID and their mutual order is open, so the test accepts either and
            // remembers which one it got. After the detour over COL, the same "PRE" must lead back
            // to that port.
            const QString escolhido = q.fieldByName(u"Po_Nome"_s).asString();
            EXPECT_TRUE(escolhido == u"SANTOS"_s || escolhido == u"CAMPINAS"_s);
            l.Edit1->setText(u"COL"_s);
            EXPECT_EQ(q.fieldByName(u"Po_Nome"_s).asString(), u"BUENOS AIRES"_s);
            l.Edit1->setText(u"PRE"_s);
            l.BitBtn1->click();
            EXPECT_EQ(dm().qyPorto.fieldByName(u"Po_Nome"_s).asString(), escolhido);
            return 1;
        });
        f.SB_Procura->click();
        const QString nome = f.DBEdit1->text();
        EXPECT_TRUE(nome == u"SANTOS"_s || nome == u"CAMPINAS"_s);
        EXPECT_EQ(f.DBEdit9->text(), nome == u"SANTOS"_s ? u"BRASIL"_s : QString()) << "the country follows";

        // Closed without Confirmar: the form stays.
        f.SB_PrimeiroClick();
        ts.screens().add<TF_PortosProcuraPre>([&](TF_PortosProcuraPre& p) -> int {
            p.SB_OKClick();
            return 0;
        });
        ts.screens().add<TF_PortosProcura>([&](TF_PortosProcura& l) -> int {
            l.Edit1->setText(u"SAN"_s);
            l.reject();
            return 0;
        });
        f.SB_Procura->click();
        EXPECT_EQ(f.DBEdit1->text(), u"BUENOS AIRES"_s);

        // While editing, no search.
        clica(f, DBNavigator::nbEdit);
        ts.messages().clear();
        f.SB_Procura->click();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        clica(f, DBNavigator::nbCancel);
    });
}

// Confirmar without typing moves the form to the first port of the order.
TEST_F(PortosTest, ConfirmWithoutTypingTakesTheFirstRow)
{
    noForm([&](TF_Portos& f) {
        // Starts on SANTOS, the last by name, so that ending on BUENOS AIRES proves a move. Its
        // code BUE is the lowest of the four.
        f.SB_UltimoClick();
        ts.screens().add<TF_PortosProcuraPre>([&](TF_PortosProcuraPre& p) -> int {
            p.RG_Ordenar->setItemIndex(2); // Sigla: BUE, CPQ, DIR, SSZ
            p.SB_OKClick();
            return 0;
        });
        ts.screens().add<TF_PortosProcura>([&](TF_PortosProcura& l) -> int {
            l.SB_ConfirmaClick();
            return 1;
        });
        f.SB_Procura->click();
        EXPECT_EQ(f.DBEdit1->text(), u"BUENOS AIRES"_s);
    });
}

TEST_F(PortosTest, DispatcherOpensTheForm)
{
    // The registration comes before openScreen, which asks for the form by its class name; the
    // list of opened screens then shows the object name F_Portos.
    registraCadastros();
    db::Query& q = dm().qyPorto;
    q.close();
    // Unlike noForm, this query has no name order, so the form must start on DIRETO. Had the form
    // reopened the query by name, BUENOS AIRES would show.
    q.SQL = QStringList{u"SELECT * from Portos"_s};
    q.open();
    ts.screens().add<TF_Portos>([](TF_Portos& f) {
        EXPECT_EQ(f.DBEdit1->text(), u"DIRETO"_s) << "the caller's query, as the caller left it";
        return 0;
    });
    openScreen(u"TF_Portos"_s);
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_Portos"_s});
    EXPECT_FALSE(q.active());
}
