#pragma once
// The table of the files linked to records: one row per attached file, only
// ever inserted and deleted; the key is numbered by the database.
#include <QString>

namespace db {
class Catalog;
}

namespace attachments {

// "Doc_HouseExpo".
QString tabela();
void declareLayouts(db::Catalog& catalog);

} // namespace attachments
