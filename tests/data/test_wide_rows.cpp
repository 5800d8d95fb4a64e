// The widest tables keep every column through a save: a row with a distinct value
// in each column goes in through its module's query and comes back intact from
// another workstation. A column left out of a statement, a text cut short or a
// value bound to the wrong parameter shows here.
#include "support/ModuleTest.h"

#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Query.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>
#include <cmath>

using namespace Qt::StringLiterals;

using namespace db;

namespace {

// A value for the i-th column that no other column of the row holds (booleans
// alternate; one- and two-letter codes run through the alphabet).
QVariant distinctValue(const ColumnDef& c, int i)
{
    switch (c.type) {
    case FieldType::Integer: return 1000 + i;
    case FieldType::Float: return 1000.0 + i + 0.25;
    case FieldType::Date: return QDate(2001, 1, 1).addDays(i);
    case FieldType::DateTime: return QDateTime(QDate(2002, 3, 1).addDays(i), QTime(10, i % 60, 7));
    case FieldType::Time: return QTime(8, i % 60, (i / 60) % 60);
    case FieldType::Bool: return i % 2 == 0;
    case FieldType::Blob: return QByteArray("blob-") + QByteArray::number(i);
    case FieldType::Memo: return u"Observação "_s + QString::number(i);
    case FieldType::Text:
    case FieldType::Unknown:
        break;
    }
    const QString full = u"Ç"_s + QString::number(i) + u" texto"_s;
    if (c.size == 1)
        return QString(QChar(u'A' + i % 26));
    if (c.size == 2)
        return QString(QChar(u'A' + i % 26)) + QChar(u'A' + (i / 26) % 26);
    return c.size > 0 ? full.left(c.size) : full;
}

void expectSame(const Field& got, const ColumnDef& c, const QVariant& want)
{
    SCOPED_TRACE(c.name.toStdString());
    switch (c.type) {
    case FieldType::Integer: EXPECT_EQ(got.asInteger(), want.toInt()); break;
    case FieldType::Float: EXPECT_NEAR(got.asFloat(), want.toDouble(), 1e-9); break;
    case FieldType::Date: EXPECT_EQ(got.asDate(), want.toDate()); break;
    case FieldType::DateTime: EXPECT_EQ(got.asDateTime(), want.toDateTime()); break;
    case FieldType::Time: EXPECT_EQ(got.asDateTime().time(), want.toTime()); break;
    case FieldType::Bool: EXPECT_EQ(got.asBoolean(), want.toBool()); break;
    case FieldType::Blob: EXPECT_EQ(got.value().toByteArray(), want.toByteArray()); break;
    default: EXPECT_EQ(got.asString(), want.toString()); break;
    }
}

class WideRowTest : public testsupport::ModuleTest {
protected:
    // Fills every column the query returns (but its key) with a distinct value,
    // posts the row through the module's pattern and checks it from a second
    // connection. Columns in `later` are left for another query to write.
    void roundTrip(Query& q, const QString& table, const QStringList& later = {})
    {
        const TableLayout* layout = ts.session().catalog().table(table);
        ASSERT_NE(layout, nullptr);
        reopen(q, u"select * from "_s + table + u" where "_s + layout->key + u" = 0"_s);
        q.insert();
        QVariantList want;
        for (int i = 0; i < int(layout->columns.size()); ++i) {
            const ColumnDef& c = layout->columns[size_t(i)];
            want << distinctValue(c, i);
            if (c.name.compare(layout->key, Qt::CaseInsensitive) != 0
                && !later.contains(c.name, Qt::CaseInsensitive))
                q.fieldByName(c.name).setValue(want.back());
        }
        q.post();
        ASSERT_EQ(q.state(), DsState::Browse);
        const int code = q.fieldByName(layout->key).asInteger();
        ASSERT_GT(code, 0);

        auto other = otherConnection();
        auto back = readRow(*other, table, layout->key, code);
        ASSERT_FALSE(back->eof());
        for (int i = 0; i < int(layout->columns.size()); ++i) {
            const ColumnDef& c = layout->columns[size_t(i)];
            if (c.name.compare(layout->key, Qt::CaseInsensitive) == 0)
                continue;
            if (later.contains(c.name, Qt::CaseInsensitive))
                EXPECT_TRUE(back->fieldByName(c.name).isNull()) << c.name.toStdString();
            else
                expectSame(back->fieldByName(c.name), c, want[i]);
        }
        lastCode = code;
    }

    int lastCode = 0;
};

TEST_F(WideRowTest, EveryColumnOfTheProcessCostsSurvivesASave)
{
    roundTrip(ts.session().serv().qyCusto, u"S_Custo"_s);
}

TEST_F(WideRowTest, EveryColumnOfTheNotaFiscalSurvivesASave)
{
    roundTrip(ts.session().fin().qyNFGer, u"NFGeral"_s);
}

TEST_F(WideRowTest, EveryColumnOfTheClientSurvivesASaveAndTheNotesKeepTheirOwn)
{
    TDM_Cad1& cad = ts.session().cad1();
    // The running notes are written only through the notes query.
    roundTrip(cad.qyCliente, u"Cliente"_s, {u"Cl_Memo"_s});
    ASSERT_GT(lastCode, 0);

    reopen(cad.qyCliMe, u"Select * from Cliente where Cl_Codigo = "_s + QString::number(lastCode));
    cad.qyCliMe.edit();
    cad.qyCliMe.fieldByName(u"Cl_Memo"_s).setValue(u"Ligar às 9h — cliente pediu proposta."_s);
    cad.qyCliMe.post();

    auto other = otherConnection();
    auto back = readRow(*other, u"Cliente"_s, u"Cl_Codigo"_s, lastCode);
    EXPECT_EQ(back->fieldByName(u"Cl_Memo"_s).asString(), u"Ligar às 9h — cliente pediu proposta."_s);
    // The notes save left the record's other columns as they were.
    const TableLayout* layout = ts.session().catalog().table(u"Cliente"_s);
    const int nome = layout->columnIndex(u"Cl_Nome"_s);
    ASSERT_GE(nome, 0);
    expectSame(back->fieldByName(u"Cl_Nome"_s), layout->columns[size_t(nome)],
               distinctValue(layout->columns[size_t(nome)], nome));
}

} // namespace
