// The change-history tables as a program start creates them: each numbers its
// rows itself and is indexed for a record's history, on both engines.
#include "support/TestSession.h"

#include "history/HistoryTables.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(HistoryTables, TheMigratorCreatesThemNumberedAndIndexed)
{
    testsupport::TestSession ts;
    db::Connection& c = ts.session().connection();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    for (const QString& tabela : history::tabelas()) {
        SCOPED_TRACE(tabela.toStdString());
        for (int i = 0; i < 2; ++i)
            c.exec(u"INSERT into %1 (Cha_CodPai, Cha_Unit, Cha_Memo, Cha_Usuario, Cha_UsuData, Cha_UsuHora) "
                   "values (:p, :u, :m, :us, :d, :h)"_s.arg(tabela),
                   {{u"p"_s, 7}, {u"u"_s, u"U_Cidade"_s}, {u"m"_s, u"linha"_s}, {u"us"_s, u"ANA"_s},
                    {u"d"_s, QDate(2026, 3, 4)}, {u"h"_s, QDateTime(QDate(2026, 3, 4), QTime(10, 5, 6))}});
        EXPECT_EQ(c.scalar(u"SELECT COUNT(DISTINCT Cha_Codigo) FROM %1 WHERE Cha_Codigo IS NOT NULL"_s.arg(tabela)).toInt(), 2);
        // The test schemas of a parallel run hold indexes of the same names.
        const QString sql = pg
            ? u"SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = :n"_s
            : u"SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = :n"_s;
        // By code and key, and by code alone in stamp order.
        for (const QString& colunas :
             {u"cha_codpai_cha_unit_cha_usudata_cha_usuhora"_s, u"cha_codpai_cha_usudata_cha_usuhora"_s}) {
            const QString index = u"ix_%1_%2"_s.arg(tabela.toLower(), colunas);
            EXPECT_EQ(c.scalar(sql, {{u"n"_s, index}}).toInt(), 1) << index.toStdString();
        }
    }
}
