// Saves of a table without the stamp of the last change (user, date, time):
// a modify finds the row only as this copy read it, in every column it may
// write, so a change another workstation saved since is never mixed into
// this one; a workstation alone saves its row again and again, whatever the
// values' types. On the engine under test.
#include "support/TestDb.h"
#include "support/TestSession.h"

#include "data/DataModule.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Guard.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace db;
using namespace Qt::StringLiterals;
using testsupport::TestSession;

namespace {

const QString kRefused = u"Erro na comunicação com o Servidor.\rMsg: Update failed"_s;

// A result sheet's rate: no stamp, a column one screen owns, a currency
// whose code the list joins.
TableLayout rateLayout()
{
    TableLayout t(u"T_Taxa"_s, u"Tx"_s, u"Tx_Codigo"_s);
    t.integer(u"Tx_Codigo"_s)
        .integer(u"Tx_Moeda"_s)
        .real(u"Tx_Taxa"_s)
        .date(u"Tx_Data"_s)
        .dateTime(u"Tx_Hora"_s)
        .text(u"Tx_Nome"_s, 10)
        .memo(u"Tx_Obs"_s)
        .boolean(u"Tx_Ativo"_s)
        .text(u"Tx_Conferido"_s)
        .whenChanged(u"Tx_Conferido"_s);
    return t;
}

TableLayout currencyLayout()
{
    TableLayout t(u"T_Moeda"_s, u"Mo"_s, u"Mo_Codigo"_s);
    t.integer(u"Mo_Codigo"_s).text(u"Mo_Sigla"_s, 5);
    return t;
}

class UnstampedSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        catalog.add(rateLayout());
        catalog.add(currencyLayout());
        conn().setCatalog(&catalog);
        Migrator(conn(), catalog).run();
        ts.loginStores();
        up.setLayout(*catalog.table(u"T_Taxa"_s));
        qy.setObjectName(u"qyTaxa"_s);
        dm.usePattern(qy, up, u"Tx_Codigo"_s, u"dbo.T_Taxa"_s);
        // The list shows the currency's code beside the rate, as the sheet does.
        qy.SQL = QStringList{u"SELECT * FROM T_Taxa LEFT OUTER JOIN T_Moeda ON Tx_Moeda = Mo_Codigo"_s,
                             u"ORDER BY Tx_Codigo"_s};
        conn().exec(u"INSERT INTO T_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'US$'), (4, 'GBP')"_s);
        // Rows seeded by hand take keys far above those the key generator draws.
        conn().exec(u"INSERT INTO T_Taxa (Tx_Codigo, Tx_Moeda, Tx_Taxa, Tx_Data, Tx_Hora, Tx_Nome, Tx_Obs, Tx_Ativo) "
                    u"VALUES (901, 1, 5, :d, :h, NULL, :obs, 1)"_s,
                    {{u"d"_s, QDate(2026, 3, 10)},
                     {u"h"_s, QDateTime(QDate(2026, 3, 10), QTime(9, 15, 30))},
                     {u"obs"_s, longText()}});
    }

    Connection& conn() { return ts.session().connection(); }

    // A second workstation on the same database.
    std::unique_ptr<Connection> otherConnection()
    {
        auto c = std::make_unique<Connection>();
        c->setCatalog(&catalog);
        c->open(ts.database().settings());
        return c;
    }

    static QString longText() { return QString(6000, u'x') + u" fim"_s; }

    // Edits the current row with `change` and posts it; the message shown, if any.
    QString saves(const std::function<void()>& change)
    {
        ts.messages().clear();
        ui::runGuarded([&] {
            qy.edit();
            change();
            qy.post();
        });
        return ts.messages().count() ? ts.messages().lastText() : QString();
    }

    int rows(const QString& where)
    {
        return otherConnection()->scalar(u"SELECT COUNT(*) FROM T_Taxa WHERE "_s + where).toInt();
    }

    TestSession ts;
    Catalog catalog;
    TDataModule dm{u"DM_Test"_s};
    Query qy;
    UpdateSql up;
};

// Another workstation saved the row after this copy was read: any column of
// the table this copy read and may write, changed, refuses the save in the
// stamp's words, NULL against a value included; what the other one left as
// it was, a column one screen owns, or a joined table's column do not.
TEST_F(UnstampedSaveTest, AChangeSavedElsewhereSinceTheRowWasReadRefusesTheSave)
{
    struct Case {
        const char* name;
        QString elsewhere; // what the other workstation saved meanwhile
        bool refused;
        QString after; // the row as stored afterwards
    };
    const Case cases[] = {
        {"the currency", u"UPDATE T_Taxa SET Tx_Moeda = 4"_s, true, u"Tx_Moeda = 4 AND Tx_Taxa = 5"_s},
        {"a value where there was none", u"UPDATE T_Taxa SET Tx_Nome = 'B'"_s, true, u"Tx_Nome = 'B' AND Tx_Taxa = 5"_s},
        {"none where there was a value", u"UPDATE T_Taxa SET Tx_Data = NULL"_s, true,
         u"Tx_Data IS NULL AND Tx_Taxa = 5"_s},
        {"a long text's end", u"UPDATE T_Taxa SET Tx_Obs = Tx_Obs || '!'"_s, true, u"Tx_Taxa = 5"_s},
        {"the time of day", u"UPDATE T_Taxa SET Tx_Hora = :h"_s, true, u"Tx_Taxa = 5"_s},
        {"the flag", u"UPDATE T_Taxa SET Tx_Ativo = 0"_s, true, u"Tx_Ativo = 0 AND Tx_Taxa = 5"_s},
        {"the same values again", u"UPDATE T_Taxa SET Tx_Moeda = 1, Tx_Taxa = 5"_s, false, u"Tx_Taxa = 5.5"_s},
        {"a column one screen owns", u"UPDATE T_Taxa SET Tx_Conferido = 'ANA'"_s, false,
         u"Tx_Conferido = 'ANA' AND Tx_Taxa = 5.5"_s},
        {"the joined currency's code", u"UPDATE T_Moeda SET Mo_Sigla = 'USD' WHERE Mo_Codigo = 1"_s, false,
         u"Tx_Moeda = 1 AND Tx_Taxa = 5.5"_s},
    };
    const QString seed = u"UPDATE T_Taxa SET Tx_Moeda = 1, Tx_Taxa = 5, Tx_Data = :d, Tx_Hora = :h0, Tx_Nome = NULL, "
                         u"Tx_Obs = :obs, Tx_Ativo = 1, Tx_Conferido = NULL"_s;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        conn().exec(seed, {{u"d"_s, QDate(2026, 3, 10)},
                           {u"h0"_s, QDateTime(QDate(2026, 3, 10), QTime(9, 15, 30))},
                           {u"obs"_s, longText()}});
        conn().exec(u"UPDATE T_Moeda SET Mo_Sigla = 'US$' WHERE Mo_Codigo = 1"_s);
        qy.close();
        qy.open();
        auto other = otherConnection();
        other->exec(c.elsewhere, c.elsewhere.contains(u":h"_s)
                                     ? ParamList{{u"h"_s, QDateTime(QDate(2026, 3, 10), QTime(9, 15, 31))}}
                                     : ParamList{});
        const QString shown = saves([&] { qy.fieldByName(u"Tx_Taxa"_s).setAsFloat(5.5); });
        EXPECT_EQ(shown, c.refused ? kRefused : QString());
        EXPECT_EQ(rows(c.after), 1);
    }
}

// A row another program wrote, or a column an office altered, holds a
// value in another form than the one this program writes (a date with its
// time, parts of a second, a time zone, a flag as text, more digits than a
// double keeps, a wider whole number): read, changed in another column and
// saved, it is saved, again and again, and keeps what it held (to the
// second, as this program writes a time); changed by another workstation
// since it was read, it is refused as any row is.
TEST_F(UnstampedSaveTest, ARowStoredInAnotherFormIsSavedUnlessChangedElsewhere)
{
    const bool pg = testsupport::usingPostgres();
    if (pg) {
        for (const QString& alter : {u"ALTER TABLE T_Taxa ALTER COLUMN Tx_Taxa TYPE numeric(20,10)"_s,
                                     u"ALTER TABLE T_Taxa ALTER COLUMN Tx_Hora TYPE timestamp(6)"_s,
                                     u"ALTER TABLE T_Taxa ALTER COLUMN Tx_Data TYPE timestamp(0)"_s,
                                     u"ALTER TABLE T_Taxa ALTER COLUMN Tx_Moeda TYPE bigint"_s})
            conn().exec(alter);
    }
    struct Case {
        const char* name;
        bool onPg; // the form only PostgreSQL's altered column holds (else SQLite's)
        QString stored; // the columns as the other program left them
        QString elsewhere; // what another workstation saved after the row was read
        QString after; // the row as stored afterwards
    };
    const QString kSameSecond = u"Tx_Hora >= '2026-03-10 09:15:30' AND Tx_Hora < '2026-03-10 09:15:31'"_s;
    const Case cases[] = {
        {"a date with its time", false, u"Tx_Data = '2026-03-10 00:00:00'"_s, {},
         u"Tx_Data = '2026-03-10 00:00:00'"_s},
        {"a date with T and its time", false, u"Tx_Data = '2026-03-10T00:00:00'"_s, {},
         u"Tx_Data = '2026-03-10T00:00:00'"_s},
        {"milliseconds", false, u"Tx_Hora = '2026-03-10 09:15:30.250'"_s, {}, kSameSecond},
        {"no seconds", false, u"Tx_Hora = '2026-03-10 09:15'"_s, {}, u"Tx_Hora = '2026-03-10 09:15'"_s},
        {"a time zone", false, u"Tx_Hora = '2026-03-10T09:15:30-03:00'"_s, {},
         u"Tx_Hora = '2026-03-10T09:15:30-03:00'"_s},
        {"a flag as text", false, u"Tx_Ativo = 'True'"_s, {}, u"Tx_Ativo = 'True'"_s},
        {"a text as bytes", false, u"Tx_Nome = X'414243'"_s, {}, u"Tx_Nome = X'414243'"_s},
        {"a wide whole number", false, u"Tx_Moeda = 5000000000"_s, {}, u"Tx_Moeda = 5000000000"_s},
        {"milliseconds changed elsewhere", false, u"Tx_Hora = '2026-03-10 09:15:30.250'"_s,
         u"UPDATE T_Taxa SET Tx_Hora = '2026-03-10 09:15:31.250'"_s, u"Tx_Hora = '2026-03-10 09:15:31.250'"_s},
        {"a date's form and value changed elsewhere", false, u"Tx_Data = '2026-03-10T00:00:00'"_s,
         u"UPDATE T_Taxa SET Tx_Data = '2026-03-11 00:00:00'"_s, u"Tx_Data = '2026-03-11 00:00:00'"_s},
        {"twenty digits", true, u"Tx_Taxa = 1234567890.1234567891"_s, {}, u"Tx_Taxa = 1234567890.1234567891"_s},
        {"microseconds", true, u"Tx_Hora = '2026-03-10 09:15:30.123456'"_s, {}, kSameSecond},
        {"a date column made a date-time", true, u"Tx_Data = '2026-03-10 15:45:00'"_s, {},
         u"Tx_Data = '2026-03-10 15:45:00'"_s},
        {"a wide whole number", true, u"Tx_Moeda = 5000000000"_s, {}, u"Tx_Moeda = 5000000000"_s},
        {"twenty digits changed elsewhere", true, u"Tx_Taxa = 1234567890.1234567891"_s,
         u"UPDATE T_Taxa SET Tx_Taxa = 1234567891.1234567891"_s, u"Tx_Taxa = 1234567891.1234567891"_s},
        {"microseconds changed elsewhere", true, u"Tx_Hora = '2026-03-10 09:15:30.123456'"_s,
         u"UPDATE T_Taxa SET Tx_Hora = '2026-03-10 09:15:31.123456'"_s, u"Tx_Hora = '2026-03-10 09:15:31.123456'"_s},
    };
    const QString seed = u"UPDATE T_Taxa SET Tx_Moeda = 1, Tx_Taxa = 5, Tx_Data = :d, Tx_Hora = :h, Tx_Nome = NULL, "
                         u"Tx_Obs = 'lida', Tx_Ativo = 1, Tx_Conferido = NULL"_s;
    for (const Case& c : cases) {
        if (c.onPg != pg)
            continue;
        SCOPED_TRACE(c.name);
        conn().exec(seed, {{u"d"_s, QDate(2026, 3, 10)}, {u"h"_s, QDateTime(QDate(2026, 3, 10), QTime(9, 15, 30))}});
        otherConnection()->exec(u"UPDATE T_Taxa SET "_s + c.stored);
        qy.close();
        qy.open();
        if (!c.elsewhere.isEmpty())
            otherConnection()->exec(c.elsewhere);
        const bool refused = !c.elsewhere.isEmpty();
        EXPECT_EQ(saves([&] { qy.fieldByName(u"Tx_Obs"_s).setAsString(u"editada"_s); }), refused ? kRefused : QString());
        if (!refused)
            EXPECT_EQ(saves([&] { qy.fieldByName(u"Tx_Obs"_s).setAsString(u"de novo"_s); }), QString());
        EXPECT_EQ(rows(c.after + (refused ? u" AND Tx_Obs = 'lida'"_s : u" AND Tx_Obs = 'de novo'"_s)), 1);
    }
}

// One workstation alone: a row it inserted or read, of awkward doubles, a
// long text, a text longer than its column, dates, a time with parts of a
// second, empty texts and NULLs, saved again and again, reopened and saved
// again, is never refused.
TEST_F(UnstampedSaveTest, AWorkstationAloneSavesItsRowAgainAndAgain)
{
    const double doubles[] = {0.1 + 0.2, 1.0 / 3, 5.123456789012345e-7, 123456789.12345678, -7.0e-5 / 3, 4.35};
    conn().exec(u"INSERT INTO T_Taxa (Tx_Codigo, Tx_Taxa, Tx_Nome) VALUES (902, :t, '')"_s, {{u"t"_s, 2.0 / 3}});
    qy.open();
    qy.insert();
    qy.fieldByName(u"Tx_Moeda"_s).setAsInteger(4);
    qy.fieldByName(u"Tx_Taxa"_s).setAsFloat(doubles[0]);
    qy.fieldByName(u"Tx_Nome"_s).setAsString(u"um nome longo demais"_s);
    qy.fieldByName(u"Tx_Obs"_s).setAsString(longText());
    qy.fieldByName(u"Tx_Hora"_s).setAsDateTime(QDateTime(QDate(2026, 3, 10), QTime(9, 15, 30, 640)));
    qy.post();
    ASSERT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    const int inserted = qy.fieldByName(u"Tx_Codigo"_s).asInteger();

    for (int codigo : {inserted, 901, 902}) {
        SCOPED_TRACE(codigo);
        for (int reopened = 0; reopened < 2; ++reopened) {
            qy.close();
            qy.open();
            ASSERT_TRUE(qy.locate(u"Tx_Codigo"_s, {codigo}));
            for (double d : doubles) {
                EXPECT_EQ(saves([&] { qy.fieldByName(u"Tx_Taxa"_s).setAsFloat(d); }), QString()) << d;
                EXPECT_EQ(saves([&] { qy.fieldByName(u"Tx_Data"_s).setAsDate(QDate(2026, 3, 11)); }), QString()) << d;
                EXPECT_EQ(saves([&] {
                              qy.fieldByName(u"Tx_Hora"_s)
                                  .setAsDateTime(QDateTime(QDate(2026, 3, 10), QTime(10, 0, 1, 999)));
                              qy.fieldByName(u"Tx_Obs"_s).setAsString(longText() + QString::number(d));
                          }),
                          QString())
                    << d;
                EXPECT_EQ(saves([] {}), QString()) << "a save that changed nothing";
            }
            EXPECT_EQ(saves([&] { qy.fieldByName(u"Tx_Nome"_s).setAsString(QString()); }), QString());
        }
        EXPECT_EQ(rows(u"Tx_Codigo = %1 AND Tx_Data IS NOT NULL AND Tx_Nome IS NULL"_s.arg(codigo)), 1);
    }
}

} // namespace
