#pragma once
// Lets a test see each change-history call as it happens, while the row is
// still being saved: the routine given runs inside the call. Null puts the
// plain call recorder back.
#include "history/History.h"

#include <QStringList>

#include <functional>

namespace db {
class Connection;
}

namespace testsupport {

using GravaHistorico = std::function<void(QWidget& owner, const QString& codigo, const QString& chave)>;
using MostraHistorico =
    std::function<void(QWidget& owner, const QString& codigo, const QString& chave, const QString& referencia)>;

void instalaHistorico(GravaHistorico writer);
void instalaMostraHistorico(MostraHistorico viewer);

// The memos of the history rows of `tabela` stored under `unit`, oldest first.
QStringList memosHistorico(db::Connection& c, const QString& tabela, const QString& unit);

} // namespace testsupport
