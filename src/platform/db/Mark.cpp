#include "Mark.h"

#include "Layout.h"

namespace db {

int writeMark(Connection& c, const Mark& mark, const MarkStamp& stamp)
{
    QString sets = mark.sets;
    ParamList params = mark.params;
    const Catalog* cat = c.catalog();
    const TableLayout* layout = cat ? cat->table(mark.table) : nullptr;
    const QStringList trio = layout ? layout->stampColumns() : QStringList();
    if (trio.size() == 3) {
        sets += QStringLiteral(", %1 = :ppMarcaUsu, %2 = :ppMarcaData, %3 = :ppMarcaHora")
                    .arg(trio[0], trio[1], trio[2]);
        params.push_back({QStringLiteral("ppMarcaUsu"), stamp.user});
        params.push_back({QStringLiteral("ppMarcaData"), stamp.date});
        params.push_back({QStringLiteral("ppMarcaHora"), stamp.time});
    }
    const QString table = layout ? layout->engineName() : mark.table;
    const int rows = c.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets
                                + QStringLiteral(" WHERE ") + mark.where,
                            params);
    if (mark.expected >= 0 && rows != mark.expected)
        throw MarkRefused(mark.refusal.isEmpty() ? QStringLiteral("Update failed") : mark.refusal);
    return rows;
}

} // namespace db
