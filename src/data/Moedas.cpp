/*
 * Finds the currencies flagged as local, dollar and euro, either with one aggregate statement on
 * the server or, for the local one alone, by walking a list the caller already has open. Both ways
 * answer 0 for no flagged currency.
 */
#include "data/Moedas.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace moeda {

Marcadas marcadas(db::Connection& c)
{
    db::Query q(&c);
    q.cachedUpdates = false;
    // A CASE without ELSE gives NULL for an unflagged row and MIN skips NULL: with codes 3 and 7
    // both flagged local, MoLocal is 3.
    q.SQL = QStringList{QStringLiteral("SELECT MIN(CASE WHEN Mo_Local = :ppLoc THEN Mo_Codigo END) AS MoLocal,"),
                        QStringLiteral("       MIN(CASE WHEN Mo_Dolar = :ppUSD THEN Mo_Codigo END) AS MoDolar,"),
                        QStringLiteral("       MIN(CASE WHEN Mo_Euro = :ppEUR THEN Mo_Codigo END) AS MoEuro"),
                        QStringLiteral("from A_Moeda"),
                        QStringLiteral("where Mo_Local = :ppLoc2 or Mo_Dolar = :ppUSD2 or Mo_Euro = :ppEUR2")};
    for (const char* p : {"ppLoc", "ppUSD", "ppEUR", "ppLoc2", "ppUSD2", "ppEUR2"})
        q.paramByName(QLatin1String(p)).setAsBoolean(true);
    q.open();
    Marcadas m;
    if (!q.eof()) {
        m.local = q.fieldByName(QStringLiteral("MoLocal")).asInteger();
        m.dolar = q.fieldByName(QStringLiteral("MoDolar")).asInteger();
        m.euro = q.fieldByName(QStringLiteral("MoEuro")).asInteger();
    }
    q.close();
    return m;
}

int localNaLista(db::Query& moedas)
{
    if (!moedas.active())
        return 0;
    // On return the list stands on the flagged row, or past the last row when none matched.
    for (moedas.first(); !moedas.eof(); moedas.next())
        if (moedas.fieldByName(QStringLiteral("Mo_Local")).asBoolean())
            return moedas.fieldByName(QStringLiteral("Mo_Codigo")).asInteger();
    return 0;
}

} // namespace moeda
