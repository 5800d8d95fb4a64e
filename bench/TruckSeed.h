#pragma once
// Trucking masters and their houses for the trucking benchmarks, on either
// engine: multi-row prepared inserts in one transaction.
//
// Master i (1-based) has the code i, the reference "YY/NNNNN" (40,000 a year
// from "20/00001" on, so "23/012" begins 100 of them), a trip type by turn
// (imp, exp, nac) and, every other one, an operational close date. House j
// has the code j, the reference "HS" and seven digits (so "HS0001" begins 1,000
// of them) and a master spread over all of them.
#include "BareSql.h"
#include "platform/db/Connection.h"

#include <QDate>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace bench {

inline QString truckMasterRef(int i)
{
    const int n = i - 1;
    return QStringLiteral("%1/%2").arg(20 + n / 40000).arg(n % 40000 + 1, 5, 10, QLatin1Char('0'));
}

inline QString truckHouseRef(int j)
{
    return QStringLiteral("HS%1").arg(j, 7, 10, QLatin1Char('0'));
}

inline int truckHouseMaster(int j, int masters)
{
    return int((quint64(j) * 2654435761u) % quint64(masters)) + 1;
}

// Inserts `rows` rows of `columns` into `table`, `batch` rows a statement,
// the values of row i (1-based) given by `values`.
inline void insertBatched(QSqlDatabase db, const QString& table, const QStringList& columns, int rows,
                          const std::function<void(int, QVariantList&)>& values, int batch = 500)
{
    QString one = QStringLiteral("(?");
    for (int c = 1; c < columns.size(); ++c)
        one += QStringLiteral(", ?");
    one += QLatin1Char(')');
    const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, columns.join(QStringLiteral(", ")));
    QSqlQuery full(db);
    int preparedFor = 0;
    QVariantList row;
    for (int from = 1; from <= rows; from += batch) {
        const int n = qMin(batch, rows - from + 1);
        QSqlQuery partial(db);
        QSqlQuery& q = n == batch ? full : partial;
        if (n != batch || preparedFor != batch) {
            QStringList tuples;
            for (int k = 0; k < n; ++k)
                tuples << one;
            if (!q.prepare(head + tuples.join(QStringLiteral(", "))))
                fail(q, "prepare seed");
            if (n == batch)
                preparedFor = batch;
        }
        int pos = 0;
        for (int i = from; i < from + n; ++i) {
            row.clear();
            values(i, row);
            for (const QVariant& v : row)
                q.bindValue(pos++, v);
        }
        if (!q.exec())
            fail(q, "seed");
    }
}

// The dollar (1, "US$") and the euro (2, "EUR"), both active.
inline void seedCurrencies(QSqlDatabase db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Nome, Mo_Inativo) VALUES "
                               "(1, 'US$', 'DOLAR', 0), (2, 'EUR', 'EURO', 0)")))
        fail(q, "currencies");
}

// Seeds S_TruckMaster and S_Servico and gathers the engine's statistics.
inline void seedTruck(db::Connection& c, int masters, int houses)
{
    QSqlDatabase db = c.database();
    const bool pg = c.engine() == db::Engine::PostgreSQL;
    // Dates as the layer stores them on each engine.
    const QVariant fechado = pg ? QVariant(QDate(2026, 3, 2)) : QVariant(QStringLiteral("2026-03-02"));
    const QVariant incluido = pg ? QVariant(QDate(2025, 1, 10)) : QVariant(QStringLiteral("2025-01-10"));
    static const char* const tipos[] = {"imp", "exp", "nac"};
    // Straight on the engine: the layer begins its units lazily, at its own
    // first statement, and none runs here.
    if (!db.transaction())
        throw std::runtime_error("seed: no transaction");
    insertBatched(db, QStringLiteral("S_TruckMaster"),
                  {QStringLiteral("Mat_Codigo"), QStringLiteral("Mat_TipoParam"), QStringLiteral("Mat_TipoExpImp"),
                   QStringLiteral("Mat_RefMaster"), QStringLiteral("Mat_NrMaster"), QStringLiteral("Mat_InclusaoDt"),
                   QStringLiteral("Mat_FinalOperDt"), QStringLiteral("Mat_OriPortoCod"),
                   QStringLiteral("Mat_OriPortoNome"), QStringLiteral("Mat_OriTermNome")},
                  masters, [&](int i, QVariantList& v) {
                      v << i << QStringLiteral("truck") << QString::fromLatin1(tipos[i % 3]) << truckMasterRef(i)
                        << QStringLiteral("DOC%1").arg(i) << incluido
                        << (i % 2 == 0 ? fechado : QVariant())
                        << (i % 50 + 1) << QStringLiteral("PORTO %1").arg(i % 50 + 1)
                        << QStringLiteral("TERMINAL %1").arg(i % 20 + 1);
                  });
    insertBatched(db, QStringLiteral("S_Servico"),
                  {QStringLiteral("Sv_Codigo"), QStringLiteral("Sv_CodMaster"), QStringLiteral("Sv_Referencia"),
                   QStringLiteral("Sv_TipoParam"), QStringLiteral("Sv_ClienteCod")},
                  houses, [&](int j, QVariantList& v) {
                      v << j << truckHouseMaster(j, masters) << truckHouseRef(j) << QStringLiteral("truck")
                        << (j % 1000 + 1);
                  });
    if (!db.commit())
        throw std::runtime_error("seed: commit failed");
    // PostgreSQL's autovacuum would gather the statistics of so many new
    // rows soon after; the program never runs ANALYZE on SQLite.
    if (pg) {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("ANALYZE S_TruckMaster")) || !q.exec(QStringLiteral("ANALYZE S_Servico")))
            fail(q, "analyze");
    }
}

} // namespace bench
