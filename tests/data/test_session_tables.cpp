// The session (scratch) tables: every one the program creates is declared in
// the catalog, and each takes a row whose texts are as long as the columns
// they are copied from allow, so a long currency symbol, name or number never
// stops a screen or a report on an engine that enforces a text's width.
#include "support/ModuleTest.h"

#include "platform/db/Errors.h"
#include "platform/db/Layout.h"
#include "platform/db/Migrator.h"
#include "session/Session.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace db;

namespace {

class SessionTablesTest : public testsupport::ModuleTest {};

// A text with no bound is filled well beyond any width a fixed column would
// have been given.
constexpr int kSemLimite = 320;

// The longest text `c` of the session table must hold: a bounded text is a
// copy of the stored column of its name and takes that column's width; an
// unbounded one takes any text. A bounded text that copies no stored column
// of its name is a width picked by hand: the test fails on it.
int larguraDaOrigem(const Catalog& cat, const TableLayout& t, const ColumnDef& c)
{
    if (c.size == 0)
        return kSemLimite;
    for (const auto& outra : cat.tables()) {
        if (outra->temporary)
            continue;
        if (const ColumnDef* origem = outra->column(c.name)) {
            EXPECT_EQ(c.size, origem->size) << t.table.toStdString() << "." << c.name.toStdString() << " copies "
                                            << outra->table.toStdString();
            return origem->size == 0 ? kSemLimite : origem->size;
        }
    }
    ADD_FAILURE() << t.table.toStdString() << "." << c.name.toStdString()
                  << " is bounded but copies no stored column of its name";
    return kSemLimite;
}

QVariant valorDe(FieldType type)
{
    switch (type) {
    case FieldType::Integer:
        return 7;
    case FieldType::Float:
        return 1.5;
    case FieldType::Date:
        return QDate(2025, 5, 6);
    case FieldType::Time:
        return QTime(10, 11, 12);
    case FieldType::DateTime:
        return QDateTime(QDate(2025, 5, 6), QTime(10, 11, 12));
    case FieldType::Bool:
        return true;
    default:
        return QVariant();
    }
}

} // namespace

TEST_F(SessionTablesTest, EveryTextTakesAsLongAValueAsItsSourceHolds)
{
    const Catalog& cat = ts.session().catalog();
    QStringList vistas;
    for (const auto& tp : cat.tables()) {
        const TableLayout& t = *tp;
        if (!t.temporary)
            continue;
        vistas << t.table;
        SCOPED_TRACE(t.table.toStdString());
        createTempTable(conn(), t);
        QStringList colunas;
        ParamList valores;
        QHash<QString, QString> textos;
        for (const ColumnDef& c : t.columns) {
            QVariant v = valorDe(c.type);
            if (c.type == FieldType::Text || c.type == FieldType::Memo) {
                // Each text ends in its own column's name, so a text landing
                // in another column shows.
                const int largura = larguraDaOrigem(cat, t, c);
                QString s = QString(largura, u'W');
                s.replace(qMax(0, largura - c.name.size()), c.name.size(), c.name.left(largura));
                textos.insert(c.name, s);
                v = s;
            }
            colunas << c.name;
            valores.push_back({c.name, v});
        }
        conn().exec(u"INSERT INTO "_s + t.engineName() + u" ("_s + colunas.join(u", "_s) + u") VALUES (:"_s
                        + colunas.join(u", :"_s) + u")"_s,
                    valores);
        for (auto it = textos.cbegin(); it != textos.cend(); ++it)
            EXPECT_EQ(conn().scalar(u"SELECT "_s + it.key() + u" FROM "_s + t.engineName()).toString(), it.value())
                << it.key().toStdString();
        dropTempTable(conn(), t);
    }
    // The session tables of the receipt screen, the settlement's means of
    // payment, the Nota Fiscal lines, the notice's currency totals and its
    // open-ended lines are among them.
    for (const QString& t : {u"Recibo"_s, u"InvMeioPg"_s, u"NFDetalhe"_s, u"Total"_s, u"NewConceito"_s})
        EXPECT_TRUE(vistas.contains(t)) << t.toStdString();
}

// A session table the catalog does not declare is refused before anything is
// created, so none escapes the walk above.
TEST_F(SessionTablesTest, AnUndeclaredSessionTableIsRefused)
{
    TableLayout solta(u"Solta"_s, u"So"_s, u"So_Codigo"_s);
    solta.temporary = true;
    solta.integer(u"So_Codigo"_s).text(u"So_Nome"_s, 10);
    EXPECT_THROW(createTempTable(conn(), solta), DbError);
    EXPECT_FALSE(tempTableExists(conn(), solta));
    // A stored table's layout is no session table either.
    EXPECT_THROW(createTempTable(conn(), *ts.session().catalog().table(u"A_Moeda"_s)), DbError);
}
