#pragma once
// The five change-history tables: one row per save of a record, only ever
// inserted. They share their columns; the key is numbered by the database.
#include <QStringList>

namespace db {
class Catalog;
}

namespace history {

// ChangeArquivo, ChangeCliente, ChangeInvoice, S_ChangeMaster, S_ChangeHouse.
const QStringList& tabelas();
void declareLayouts(db::Catalog& catalog);

} // namespace history
