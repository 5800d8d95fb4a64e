#pragma once
// The texts a grid shows cut: each cell whose text is wider than its column
// leaves room for, as "row,column: text".
#include "platform/ui/DBGrid.h"

#include <QAbstractItemModel>
#include <QStringList>

namespace testsupport {

inline QStringList celulasCortadas(const ui::DBGrid& grid)
{
    QStringList cortadas;
    const QAbstractItemModel* m = grid.model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString texto = m->index(r, c).data().toString();
            if (grid.columnWidth(c) < grid.cellWidth(texto))
                cortadas << QStringLiteral("%1,%2: %3").arg(r).arg(c).arg(texto);
        }
    return cortadas;
}

} // namespace testsupport
