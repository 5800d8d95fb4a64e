// Daily exchange rates: the date form with its rates, the period filter and
// the rate list with its export, through their members and handlers.
#include "support/ClerkKeys.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Taxas.h"
#include "registrations/U_TaxasPre.h"
#include "registrations/U_TaxasProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::TestSession;

namespace {

// Calls the navigator's handler directly under ui::runGuarded; no mouse event is sent to the
// button.
void clica(TF_Taxas& f, DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

// Picks a currency as a user would. setCurrentIndex alone does not emit activated(), so the signal
// is sent by hand. The symbol must match exactly; if it is not offered, the ASSERT leaves only
// this helper and the calling test carries on, already marked as failed.
void escolheMoeda(TF_Taxas& f, const char* sigla)
{
    const int i = f.DBMoeda1->findText(QString::fromUtf8(sigla));
    ASSERT_GE(i, 0) << sigla;
    f.DBMoeda1->setCurrentIndex(i);
    emit f.DBMoeda1->activated(i);
}

const QDate kHoje(2026, 3, 9);

// Every test starts with four currencies but no dates and no rates; a test adds those with
// semana() or data(). The rates are stored in two tables, a date row and one detail row per
// currency, which the helpers below fill and read directly through the connection.
class TaxasTest : public ::testing::Test {
protected:
    TaxasTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23});
        // A folder inside the test's own one, so the export tests can list the workbooks there and
        // count on finding only their own.
        folder = ts.folder() + u"/exports"_s;
        ts.session().settings().setValue(u"paths/export"_s, folder);
        ts.session().settings().setValue(u"excel/open"_s, false);
        ts.session().constantes().ENome = u"PAULO"_s;
        ts.fixClock(QDateTime(kHoje, QTime(8, 15, 0)));
        // REAL is the one local currency: its symbol appears in the title "Taxa (R$)" and a new
        // date gets its rate of 1. CRUZEIRO is inactive and exists only to be missing from the
        // currency box.
        moeda(1, "REAL", "R$", true);
        moeda(2, "DOLAR", "USD");
        moeda(3, "EURO", "EUR");
        moeda(4, "CRUZEIRO", "CR$", false, true);
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Geral& geral() { return ts.session().geral(); }

    // Fixture keys stay clear of the keys the screens draw: a PostgreSQL
    // sequence was set when the schema was made, before these rows.
    static constexpr int kChave = 100;

    void moeda(int codigo, const char* nome, const char* sigla, bool local = false, bool inativo = false)
    {
        // Callers use small codes and the offset is added here: moeda(2, ...) is stored as 102. A
        // test comparing a stored code must add kChave as well.
        codigo += kChave;
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Nome, Mo_Sigla, Mo_Local, Mo_Inativo) "
                      u"VALUES (:c, :n, :s, :l, :i)"_s,
                    {{u"c"_s, codigo}, {u"n"_s, QString::fromUtf8(nome)}, {u"s"_s, QString::fromUtf8(sigla)}, {u"l"_s, local}, {u"i"_s, inativo}});
    }
    void data(int codigo, const QDate& d)
    {
        codigo += kChave;
        conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (:c, :d)"_s, {{u"c"_s, codigo}, {u"d"_s, d}});
    }
    // All three codes are shifted alike, so the references still meet the rows made by data() and
    // moeda(). For example taxa(4, 2, 3, 6.123456) stores detail 104, under date 102, for currency
    // 103. The change date is the same for all rows, 1 March 2026, which the export test expects
    // to read back.
    void taxa(int codigo, int codTaxa, int moeda, double valor, const char* usuario = "ANA")
    {
        codigo += kChave;
        codTaxa += kChave;
        moeda += kChave;
        conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa, TxDt_Usuario, "
                      u"TxDt_UsuData) VALUES (:c, :t, :m, :v, :u, :d)"_s,
                    {{u"c"_s, codigo},
                     {u"t"_s, codTaxa},
                     {u"m"_s, moeda},
                     {u"v"_s, valor},
                     {u"u"_s, QString::fromUtf8(usuario)},
                     {u"d"_s, QDate(2026, 3, 1)}});
    }
    // The rates stored under a date, "symbol=rate" by symbol.
    QStringList taxasDe(const QDate& d)
    {
        // Uses a query of its own, so the result is what the table holds and not what the form's
        // queries have loaded or still keep pending.
        db::Query q(&conn());
        q.SQL = QStringList{u"SELECT Mo_Sigla, TxDt_Taxa, TxDt_Usuario FROM A_TaxasDet"_s,
                            u"JOIN A_Taxas ON TxDt_CodTaxa = Tx_Codigo JOIN A_Moeda ON TxDt_Moeda = Mo_Codigo"_s,
                            u"WHERE Tx_Data = :d ORDER BY Mo_Sigla"_s};
        q.paramByName(u"d"_s).setAsDate(d);
        q.open();
        QStringList l;
        // QString::number writes the rate with a point and at most six significant digits: 5.1
        // gives "USD=5.1", while 6.123456 would give "6.12346". Compare rates with more digits in
        // another way.
        for (q.first(); !q.eof(); q.next())
            l << q.fieldByName(u"Mo_Sigla"_s).asString() + u"="_s
                    + QString::number(q.fieldByName(u"TxDt_Taxa"_s).asFloat());
        return l;
    }
    // Returns the rows as the grid displays them, from column 0 (symbol) and column 1 (rate). Here
    // the rate has a comma and six decimals, so a stored 5.2 reads "USD=5,200000", where taxasDe
    // gives "USD=5.2".
    QStringList grade(TF_Taxas& f)
    {
        QStringList l;
        QAbstractItemModel* m = f.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            l << m->index(r, 0).data().toString() + u"="_s + m->index(r, 1).data().toString();
        return l;
    }
    int datas() { return conn().scalar(u"SELECT COUNT(*) FROM A_Taxas"_s).toInt(); }

    // Two dates before kHoje: 05/03 with R$ and USD, 06/03 with EUR, R$ and USD. EUR is left out
    // on the first date so that tests can add it there, and the rows of the second go in out of
    // symbol order so that the sorting shows.
    void semana()
    {
        data(1, QDate(2026, 3, 5));
        data(2, QDate(2026, 3, 6));
        taxa(1, 1, 1, 1);
        taxa(2, 1, 2, 5.1);
        taxa(3, 2, 2, 5.2);
        taxa(4, 2, 3, 6.123456);
        taxa(5, 2, 1, 1);
    }

    TestSession ts;
    QString folder;
};

} // namespace

// The form opens on the newest date with its rates by symbol; the currency
// box offers the active currencies; the rate is titled by the local symbol.
TEST_F(TaxasTest, OpensOnTheNewestDate)
{
    semana();
    TF_Taxas f;
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Cadastro - Taxas Diárias"_s);
    // The window has no close button of its own; the tests leave the form through SB_FecharClick,
    // which asks about pending changes.
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(f.DBDateEdit1->text(), u"06/03/2026"_s);
    EXPECT_EQ(grade(f), (QStringList{u"EUR=6,123456"_s, u"R$=1,000000"_s, u"USD=5,200000"_s}));
    EXPECT_EQ(f.L_Taxa->text(), u"Taxa (R$)"_s);
    EXPECT_EQ(f.DBGrid1->model()->headerData(1, Qt::Horizontal).toString(), u"Taxa (R$)"_s);
    EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
    QStringList oferecidas;
    for (int i = 0; i < f.DBMoeda1->count(); ++i)
        oferecidas << f.DBMoeda1->itemText(i);
    EXPECT_EQ(oferecidas, (QStringList{u"EUR"_s, u"R$"_s, u"USD"_s})) << "inactive currencies are not offered";
    EXPECT_TRUE(f.SB_Incluir->isEnabled());
    EXPECT_FALSE(f.SB_Gravar->isEnabled());
    EXPECT_FALSE(f.SB_Cancel->isEnabled());
    EXPECT_EQ(f.SB_Incluir->toolTip(), u"Incluir novo registro"_s);
    EXPECT_EQ(f.GB_Ref->title(), u"Referência"_s);
    EXPECT_TRUE(f.DBNavigator1->button(DBNavigator::nbDelete)->isHidden());

    // Moving through the dates reloads the rates; the ends say so.
    f.SB_AnteriorClick();
    EXPECT_EQ(grade(f), (QStringList{u"R$=1,000000"_s, u"USD=5,100000"_s}));
    // 05/03 is already the first date, so this second step back only gives the message. At the
    // other end the same holds for the step after the last date, and the form stays on 06/03.
    f.SB_AnteriorClick();
    EXPECT_EQ(ts.messages().lastText(), u"Primeiro Registro."_s);
    f.SB_UltimoClick();
    f.SB_ProximoClick();
    EXPECT_EQ(ts.messages().lastText(), u"Último Registro."_s);
    EXPECT_EQ(f.DBDateEdit1->text(), u"06/03/2026"_s);
}

// A new date after yesterday's is today; saving it adds the local rate 1
// with the stamp of the server clock.
TEST_F(TaxasTest, NewDateIsTodayAndGetsTheLocalRate)
{
    // The newest stored date is 08/03, so today, 09/03, is still free and is what the new record
    // proposes.
    data(1, kHoje.addDays(-1));
    TF_Taxas f;
    f.show();
    f.SB_IncluirClick();
    EXPECT_EQ(geral().qyTaxas.state(), db::DsState::Insert);
    EXPECT_EQ(f.DBDateEdit1->text(), u"09/03/2026"_s);
    EXPECT_FALSE(f.SB_Incluir->isEnabled());
    EXPECT_TRUE(f.SB_Gravar->isEnabled());
    // The grid is locked while the date is pending and released again by the save below. It is
    // also empty, since an unsaved date has no rates.
    EXPECT_FALSE(f.DBGrid1->isEnabled());
    EXPECT_EQ(f.StatusPanel[1]->text(), u"Incluir"_s);
    EXPECT_TRUE(grade(f).isEmpty());

    // Nothing moves or searches while the date is pending; no rate yet.
    f.SB_PrimeiroClick();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    f.BitBtn2Click();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    // A rate refers to its date by code, so the date must be saved first. The detail query stays
    // in Browse and no search screen was opened by the refused click above.
    clica(f, DBNavigator::nbInsert);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Incluir Referência"_s);
    EXPECT_EQ(geral().qyTxDet.state(), db::DsState::Browse);
    EXPECT_TRUE(ts.screens().opened().isEmpty());

    f.SB_GravarClick();
    EXPECT_EQ(geral().qyTaxas.state(), db::DsState::Browse);
    EXPECT_TRUE(f.SB_Incluir->isEnabled());
    EXPECT_FALSE(f.SB_Gravar->isEnabled());
    EXPECT_TRUE(f.DBGrid1->isEnabled());
    EXPECT_EQ(datas(), 2);
    // The save wrote two rows, the date and the rate of 1 for the local currency. DOLAR and EURO
    // get no row until someone enters their rates.
    EXPECT_EQ(taxasDe(kHoje), QStringList{u"R$=1"_s});
    EXPECT_EQ(grade(f), QStringList{u"R$=1,000000"_s});
    EXPECT_EQ(conn().scalar(u"SELECT Tx_Usuario FROM A_Taxas WHERE Tx_Data = :d"_s, {{u"d"_s, kHoje}}).toString(),
              u"PAULO"_s);
    // No rates were inserted by the fixture here, so this single row is the one the save created,
    // stamped with the session's user.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM A_TaxasDet WHERE TxDt_Usuario = 'PAULO'"_s).toInt(), 1);
    EXPECT_EQ(f.DBE_Usuario->text(), u"PAULO"_s);
    EXPECT_EQ(f.DBE_Hora->text(), u"08:15:00"_s);
}

// With today's date stored the new date starts empty: an empty or stored date
// is refused and stays pending; another date is saved; without a local
// currency the new date has no rates; Cancel drops a pending date.
TEST_F(TaxasTest, NewDateWhenTodayExists)
{
    data(1, kHoje);
    // Takes the local mark from all currencies, which leaves the save of a new date with no
    // currency to add a rate for.
    conn().exec(u"UPDATE A_Moeda SET Mo_Local = :f"_s, {{u"f"_s, false}});
    TF_Taxas f;
    f.show();
    f.SB_IncluirClick();
    // Today is taken, so the form proposes nothing and leaves the date to the user.
    EXPECT_TRUE(f.DBDateEdit1->text().isEmpty());
    f.SB_GravarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Data"_s);
    f.DBDateEdit1->setText(u"09/03/2026"_s);
    f.SB_GravarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Referência já existe"_s);
    // A refused date keeps the insert open: the user can type another one and save again, as the
    // next lines do with 10/03.
    EXPECT_EQ(geral().qyTaxas.state(), db::DsState::Insert);
    EXPECT_EQ(datas(), 1);
    f.DBDateEdit1->setText(u"10/03/2026"_s);
    f.SB_GravarClick();
    EXPECT_EQ(geral().qyTaxas.state(), db::DsState::Browse);
    EXPECT_EQ(datas(), 2);
    EXPECT_TRUE(taxasDe(QDate(2026, 3, 10)).isEmpty());

    f.SB_IncluirClick();
    // The count stays at 2 because a cancelled date was never written.
    f.SB_CancelClick();
    EXPECT_EQ(geral().qyTaxas.state(), db::DsState::Browse);
    EXPECT_TRUE(f.SB_Incluir->isEnabled());
    EXPECT_EQ(datas(), 2);
}

// Rates: 0, a negative rate and no currency are refused; a currency already
// rated on the date is refused and cleared; the same currency on
// another date is accepted; an edited rate keeps its currency.
TEST_F(TaxasTest, RateEntry)
{
    semana();
    TF_Taxas f;
    f.show();
    // The detail query that the form edits, held here to check its state and raw field values next
    // to what the screen shows.
    db::Query& d = geral().qyTxDet;
    f.SB_AnteriorClick(); // 05/03: R$ and USD
    ts.messages().clear();
    clica(f, DBNavigator::nbInsert);
    ASSERT_EQ(d.state(), db::DsState::Insert);
    // The link to the date is filled in as soon as the insert starts, before anything is typed: 1
    // + 100 = 101, the code of 05/03.
    EXPECT_EQ(d.fieldByName(u"TxDt_CodTaxa"_s).asInteger(), 1 + kChave);
    EXPECT_FALSE(f.DBGrid1->isEnabled());
    clica(f, DBNavigator::nbInsert);
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    clica(f, DBNavigator::nbPost);
    // The rate is checked before the currency. Both are missing here, and the currency is first
    // complained about once the rate is 0,5.
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Taxa (R$)"_s);
    f.DBEdit3->setText(u"-0,5"_s);
    ts.messages().clear();
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Taxa (R$)"_s);
    EXPECT_EQ(d.state(), db::DsState::Insert);
    f.DBEdit3->setText(u"0,5"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Moeda"_s);
    escolheMoeda(f, "USD");
    EXPECT_EQ(d.fieldByName(u"TxDt_Moeda"_s).asInteger(), 2 + kChave);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Moeda já existe"_s);
    // The refused currency is removed from the record as well as from the box: the field reads 0
    // and the box has no selection. The rate remains, so choosing EUR is enough for the next post.
    EXPECT_EQ(d.fieldByName(u"TxDt_Moeda"_s).asInteger(), 0);
    EXPECT_EQ(f.DBMoeda1->currentIndex(), -1);
    EXPECT_EQ(d.state(), db::DsState::Insert);
    escolheMoeda(f, "EUR");
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(d.state(), db::DsState::Browse);
    EXPECT_TRUE(f.DBGrid1->isEnabled());
    EXPECT_EQ(grade(f), (QStringList{u"EUR=0,500000"_s, u"R$=1,000000"_s, u"USD=5,100000"_s}));
    EXPECT_EQ(taxasDe(QDate(2026, 3, 5)), (QStringList{u"EUR=0.5"_s, u"R$=1"_s, u"USD=5.1"_s}));

    // Editing USD: the currency box is locked until the next action.
    ASSERT_TRUE(d.locate(u"Mo_Sigla"_s, {u"USD"_s}));
    // The currency of an existing rate is fixed, which keeps an edit from producing a second rate
    // for the same currency on one date. The box is enabled again after the post.
    clica(f, DBNavigator::nbEdit);
    EXPECT_EQ(d.state(), db::DsState::Edit);
    EXPECT_FALSE(f.DBMoeda1->isEnabled());
    f.DBEdit3->setText(u"5,15"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_TRUE(f.DBMoeda1->isEnabled());
    EXPECT_EQ(taxasDe(QDate(2026, 3, 5)), (QStringList{u"EUR=0.5"_s, u"R$=1"_s, u"USD=5.15"_s}));
}

// A rate typed as a clerk types it: the keypad's decimal key is the comma,
// so "5", keypad key, "125" stores 5,125; "5.125" typed with the point is
// never taken as 5125: Tab out of the box says the form meant and shows the
// box empty again, and a post then still lacks the rate.
TEST_F(TaxasTest, RateTypedWithTheKeypadOrAPoint)
{
    semana();
    TF_Taxas f;
    f.show();
    // Focus moves by Tab only within the active window, so the form is made active before keys are
    // sent to it.
    QApplication::setActiveWindow(&f);
    db::Query& d = geral().qyTxDet;
    f.SB_AnteriorClick(); // 05/03: R$ and USD
    clica(f, DBNavigator::nbInsert);
    escolheMoeda(f, "EUR");
    f.DBEdit3->setFocus();
    ts.messages().clear();
    testsupport::typeAsClerk(f.DBEdit3, "5.125", ts.messages());
    // The check of the typed text happens on leaving the box, hence the Tab; processEvents then
    // lets pending events run before the message is read.
    QTest::keyClick(f.DBEdit3, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(ts.messages().lastText(),
              u"Valor inválido. Use a vírgula como separador decimal. Digite o valor na forma 5,125."_s);
    EXPECT_EQ(f.DBEdit3->text(), QString());
    // The refused text was not kept as a number, so this post is treated like one with an empty
    // rate and the insert stays open. The table still has only the two rates of 05/03.
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Taxa (R$)"_s);
    EXPECT_EQ(d.state(), db::DsState::Insert);
    EXPECT_EQ(taxasDe(QDate(2026, 3, 5)), (QStringList{u"R$=1"_s, u"USD=5.1"_s}));

    f.DBEdit3->setFocus();
    // Selects what is in the box so that the new keys replace it.
    f.DBEdit3->selectAll();
    ts.messages().clear();
    // The "k" makes the helper press the keypad's decimal key, which has to come out as a comma.
    // The result is 5,125 on screen and 5.125 in the table.
    testsupport::typeAsClerk(f.DBEdit3, "5k125", ts.messages());
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(d.state(), db::DsState::Browse);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(taxasDe(QDate(2026, 3, 5)), (QStringList{u"EUR=5.125"_s, u"R$=1"_s, u"USD=5.1"_s}));
}

// Right 22 guards a new date and a new rate, right 23 an edited rate.
TEST_F(TaxasTest, DatesAndRatesNeedTheirRights)
{
    semana();
    // Each case withholds just the one right its action needs and grants the other two, so the
    // number in the message shows which right was asked for.
    const struct {
        std::initializer_list<int> direitos;
        const char* acao;
        const char* mensagem;
    } casos[] = {
        {{21, 23}, "data", "Necessário autorização. (22)"},
        {{21, 23}, "incluir", "Necessário autorização. (22)"},
        {{21, 22}, "editar", "Necessário autorização. (23)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.acao);
        // This replaces the rights given in the constructor; if it added to them, no case would be
        // refused.
        ts.grantRights(c.direitos);
        TF_Taxas f;
        f.show();
        ts.messages().clear();
        const QString acao = QString::fromUtf8(c.acao);
        if (acao == u"data"_s)
            f.SB_IncluirClick();
        else
            clica(f, acao == u"incluir"_s ? DBNavigator::nbInsert : DBNavigator::nbEdit);
        // Exactly one message: after the refusal the action must stop and not go on to report
        // anything else. Both queries then still being in Browse shows that no record was begun.
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(geral().qyTaxas.state(), db::DsState::Browse);
        EXPECT_EQ(geral().qyTxDet.state(), db::DsState::Browse);
    }
}

// Edit without a rate row is refused.
TEST_F(TaxasTest, EditWithoutARate)
{
    // A date stored directly has no rates, not even the local one, which only a save through the
    // form adds.
    data(1, kHoje);
    TF_Taxas f;
    f.show();
    clica(f, DBNavigator::nbEdit);
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    EXPECT_EQ(geral().qyTxDet.state(), db::DsState::Browse);
    // No date at all: a rate needs a saved date first.
    conn().exec(u"DELETE FROM A_Taxas"_s);
    // A new form is built to start from the now empty table. With no date there is nothing for a
    // rate to refer to, and the refusal is the same as for an unsaved date.
    TF_Taxas g;
    g.show();
    clica(g, DBNavigator::nbInsert);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Incluir Referência"_s);
}

// The period filter refuses bad periods, with the focus on the date at fault.
TEST_F(TaxasTest, PeriodChecks)
{
    semana();
    // Each case breaks one rule: no start, no end, start after end, and a valid period without
    // rates, as semana() has dates in March only. focoFim tells whether the end date should get
    // the focus.
    const struct {
        QDate de, ate;
        const char* mensagem;
        int kind;
        bool focoFim;
    } casos[] = {
        {QDate(), QDate(2026, 3, 6), "Data Inicial Inválida.", ui::mkError, false},
        {QDate(2026, 3, 5), QDate(), "Data Final Inválida.", ui::mkError, true},
        {QDate(2026, 3, 6), QDate(2026, 3, 5), "Data Inicial maior que Data Final.", ui::mkInformation, false},
        {QDate(2026, 2, 1), QDate(2026, 2, 28), "Pesquisa em Branco.", ui::mkInformation, false},
    };
    TF_TaxasPre pre;
    pre.show();
    EXPECT_EQ(pre.windowTitle(), u"TAXA"_s);
    EXPECT_TRUE(pre.DateEdit1->isEmpty());
    // One window serves all cases, since a refused period leaves it open. Each pass overwrites
    // both dates, and a null QDate empties its box.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ts.messages().clear();
        pre.DateEdit1->setValue(c.de);
        pre.DateEdit2->setValue(c.ate);
        pre.SB_ProcuraClick();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(ts.messages().shown().back().kind, c.kind);
        // An empty result blames neither date, so no focus is expected in that case.
        if (QString::fromUtf8(c.mensagem) != u"Pesquisa em Branco."_s) {
            EXPECT_EQ(pre.focusWidget(), c.focoFim ? pre.DateEdit2 : pre.DateEdit1);
        }
        EXPECT_TRUE(pre.isVisible());
    }
    EXPECT_TRUE(ts.screens().opened().isEmpty());
}

// A one-day period lists that day's rates, opens on the last row with the
// count; "OK" positions the form on the chosen row's date.
TEST_F(TaxasTest, SearchPositionsTheForm)
{
    semana();
    TF_Taxas f;
    f.show();
    // The filter and the list are queued in the order they open. The list is shown inside
    // SB_ProcuraClick, so its script runs before the check that the filter has closed.
    ts.screens().add<TF_TaxasPre>([](TF_TaxasPre& pre) -> int {
        // Both ends of the period count: from 05/03 to 05/03 finds the two rates of that day.
        pre.DateEdit1->setValue(QDate(2026, 3, 5));
        pre.DateEdit2->setValue(QDate(2026, 3, 5));
        pre.SB_ProcuraClick();
        EXPECT_FALSE(pre.isVisible()) << "the filter closes after the list";
        return pre.result();
    });
    ts.screens().add<TF_TaxasProcura>([&](TF_TaxasProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), u"TAXA - Procura"_s);
        EXPECT_EQ(l.L_Qte->text(), u"2"_s);
        EXPECT_EQ(l.GB_Qte->title(), u"Quant"_s);
        EXPECT_EQ(geral().qyTxDet.fieldByName(u"Mo_Sigla"_s).asString(), u"USD"_s) << "on the last row";
        EXPECT_EQ(l.DBGrid1->columns().size(), 5u);
        // This is the list's "OK". The form's button of the same name, clicked further down, is
        // the one that starts the search.
        l.BitBtn2Click();
        return 1;
    });
    f.BitBtn2Click();
    EXPECT_EQ(ts.screens().pending(), 0);
    // The form opened on 06/03, so showing 05/03 proves that it moved to the date of the chosen
    // row, and its grid follows.
    EXPECT_EQ(f.DBDateEdit1->text(), u"05/03/2026"_s);
    EXPECT_EQ(grade(f), (QStringList{u"R$=1,000000"_s, u"USD=5,100000"_s}));

    // Closed without "OK": the form stays on its date.
    ts.screens().add<TF_TaxasPre>([](TF_TaxasPre& pre) -> int {
        // The whole of March covers both dates, 2 + 3 = 5 rates. The list opens on its last row,
        // yet closing it without "OK" must not carry the form there.
        pre.DateEdit1->setValue(QDate(2026, 3, 1));
        pre.DateEdit2->setValue(QDate(2026, 3, 31));
        pre.SB_ProcuraClick();
        return pre.result();
    });
    ts.screens().add<TF_TaxasProcura>([](TF_TaxasProcura& l) -> int {
        EXPECT_EQ(l.L_Qte->text(), u"5"_s);
        l.SB_Fechar->click();
        return 0;
    });
    f.BitBtn2Click();
    EXPECT_EQ(f.DBDateEdit1->text(), u"05/03/2026"_s);
    EXPECT_EQ(ts.screens().pending(), 0);
}

// On a desktop of either known pair of separators and a locale that is not
// Brazilian, the saved rate cell carries six decimals with a thousands group.
TEST_F(TaxasTest, ExcelRateFormatWhateverTheDesktop)
{
    semana();
    // Keeps the default locale for the end of the test: setDefault acts on the whole process, and
    // later tests would otherwise run with the American one.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct { const char* decimal; const char* thousands; } desktops[] = {{".", ","}, {",", "."}};
    for (const auto& d : desktops) {
        SCOPED_TRACE(std::string("decimal '") + d.decimal + "'");
        // Empties the folder on each pass, so that the one workbook found belongs to the current
        // pair of separators.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        ts.session().SepDecimalWindows = QString::fromLatin1(d.decimal);
        ts.session().SepMilharWindows = QString::fromLatin1(d.thousands);
        TF_TaxasPre pre;
        ts.screens().add<TF_TaxasProcura>([](TF_TaxasProcura& l) -> int {
            l.SB_ExcelClick();
            return 0;
        });
        pre.DateEdit1->setValue(QDate(2026, 3, 6));
        pre.DateEdit2->setValue(QDate(2026, 3, 6));
        pre.SB_ProcuraClick();
        const QStringList saved = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files);
        ASSERT_EQ(saved.size(), 1);
        const QJsonObject cells =
            testsupport::workbookDump(folder + u"/"_s + saved.first()).value(u"cells"_s).toObject();
        // C4 is the rate of the first data row. A number format inside a workbook is written with
        // comma for groups and point for decimals whatever the desktop uses, so both passes expect
        // the same text.
        EXPECT_EQ(cells.value(u"C4"_s).toObject().value(u"format"_s).toString(), u"###,##0.000000"_s);
    }
    QLocale::setDefault(before);
}

// The export: rates as numbers with six decimals, everything else as text.
TEST_F(TaxasTest, ExcelWritesRatesAsNumbers)
{
    semana();
    ts.session().SepDecimalWindows = u","_s;
    ts.session().SepMilharWindows = u"."_s;
    TF_TaxasPre pre;
    ts.screens().add<TF_TaxasProcura>([](TF_TaxasProcura& l) -> int {
        l.SB_ExcelClick();
        // Checked right after the export, while the list is still open, so that the button can be
        // used for another one.
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        return 0;
    });
    pre.DateEdit1->setValue(QDate(2026, 3, 6));
    pre.DateEdit2->setValue(QDate(2026, 3, 6));
    pre.SB_ProcuraClick();
    EXPECT_EQ(ts.messages().count(), 0);
    const QStringList saved = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + u"/"_s + saved.first()).value(u"cells"_s).toObject();
    auto cell = [&](const char* a) { return cells.value(QString::fromUtf8(a)).toObject(); };
    EXPECT_EQ(cell("A1").value(u"value"_s).toString(), u"TAXA - Procura"_s);
    const char* titulos[] = {"Data", "Moeda", "Taxa", "Usuario", "Alteração"};
    // Builds the addresses A3 to E3. The title is in row 1, the headings in row 3 and the data
    // starts in row 4.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(cells.value(QString(QChar('A' + i)) + u"3"_s).toObject().value(u"value"_s).toString(),
                  QString::fromUtf8(titulos[i]));
    EXPECT_EQ(cell("A4").value(u"value"_s).toString(), u"06/03/2026"_s);
    // "@" is Excel's text format: the date is written as the text 06/03/2026 and so cannot be
    // turned around by a desktop that puts the month first.
    EXPECT_EQ(cell("A4").value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(cell("B4").value(u"value"_s).toString(), u"EUR"_s);
    EXPECT_DOUBLE_EQ(cell("C4").value(u"value"_s).toDouble(), 6.123456);
    // Proves that the cell holds a real number; the value check above would not by itself say how
    // it is stored in the dump.
    EXPECT_TRUE(cell("C4").value(u"value"_s).isDouble());
    EXPECT_TRUE(cell("C4").value(u"format"_s).toString().contains(u"000000"_s));
    EXPECT_EQ(cell("C4").value(u"align"_s).toString(), u"right"_s);
    EXPECT_EQ(cell("D4").value(u"value"_s).toString(), u"ANA"_s);
    EXPECT_EQ(cell("E4").value(u"value"_s).toString(), u"01/03/2026"_s);
    // The rows follow the symbols, EUR in 4, R$ in 5 and USD in 6. Nothing is written under them
    // in column A, so there is no closing line.
    EXPECT_EQ(cell("B6").value(u"value"_s).toString(), u"USD"_s);
    EXPECT_TRUE(cell("A7").isEmpty());
}

// Closing with a pending date asks; No keeps it, Yes drops it; the end of the
// form closes its queries.
TEST_F(TaxasTest, ClosingWithAPendingDate)
{
    data(1, kHoje.addDays(-3));
    {
        TF_Taxas f;
        f.show();
        f.SB_IncluirClick();
        // The answer is set before the click because the question is asked and answered inside
        // SB_FecharClick.
        ts.messages().answer(ui::mrNo);
        f.SB_FecharClick();
        EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\r\rDeseja sair ?"_s);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(geral().qyTaxas.state(), db::DsState::Insert);
        ts.messages().answer(ui::mrYes);
        f.SB_FecharClick();
        EXPECT_FALSE(f.isVisible());
        // Yes cancels the pending insert while the form still exists. That the queries are closed
        // is checked after the block, once the form has been destroyed.
        EXPECT_EQ(geral().qyTaxas.state(), db::DsState::Browse);
    }
    EXPECT_EQ(datas(), 1);
    EXPECT_FALSE(geral().qyTaxas.active());
    EXPECT_FALSE(geral().qyTxDet.active());
    EXPECT_FALSE(ts.session().cad1().qyMoeda.active());
}

// A pending rate is asked about like a pending date: No keeps it, Yes drops it.
TEST_F(TaxasTest, ClosingWithAPendingRate)
{
    semana();
    // The number of rates stored for 05/03 before the insert, to be compared after the pending EUR
    // has been dropped.
    const int antes = taxasDe(QDate(2026, 3, 5)).size();
    TF_Taxas f;
    f.show();
    f.SB_AnteriorClick(); // 05/03
    clica(f, DBNavigator::nbInsert);
    f.DBEdit3->setText(u"2,5"_s);
    escolheMoeda(f, "EUR");
    ts.messages().clear();
    ts.messages().answer(ui::mrNo);
    f.SB_FecharClick();
    // The pending rate leads to one question only, although a date and its rates are two separate
    // queries.
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\r\rDeseja sair ?"_s);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(geral().qyTxDet.state(), db::DsState::Insert);
    ts.messages().answer(ui::mrYes);
    f.SB_FecharClick();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(geral().qyTxDet.state(), db::DsState::Browse);
    EXPECT_EQ(taxasDe(QDate(2026, 3, 5)).size(), antes);
}

// Without right 21 the rates are not exported.
TEST_F(TaxasTest, ExcelNeedsRight21)
{
    semana();
    ts.grantRights({22, 23});
    TF_TaxasPre pre;
    // The filter and the list open without right 21; it is asked for only when the export is
    // clicked.
    ts.screens().add<TF_TaxasProcura>([this](TF_TaxasProcura& l) -> int {
        l.SB_ExcelClick();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (21)"_s);
        return 0;
    });
    pre.DateEdit1->setValue(QDate(2026, 3, 6));
    pre.DateEdit2->setValue(QDate(2026, 3, 6));
    pre.SB_ProcuraClick();
    // The message alone would not prove that nothing was written. A folder that does not exist
    // gives an empty list too.
    EXPECT_TRUE(QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files).isEmpty());
}

TEST_F(TaxasTest, DispatcherOpensTheForm)
{
    registraCadastros();
    // The script ends at once: the test is only about the name TF_Taxas leading to the form, which
    // appears in the opened list under its object name.
    ts.screens().add<TF_Taxas>([](TF_Taxas&) { return 0; });
    openScreen(u"TF_Taxas"_s);
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_Taxas"_s});
}
