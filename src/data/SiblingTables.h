#pragma once
// Tables of the sibling sea-freight, air-freight and finance programs that this
// program only reads (lookups, delete guards, the user's signature). Where the
// sibling programs are absent the schema creates them with the columns read, so
// every read works on an empty table.
namespace db { class Catalog; }

void declareSiblingTables(db::Catalog& catalog);
