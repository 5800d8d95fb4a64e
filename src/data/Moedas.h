#pragma once
// The currencies the registry flags: the local one, the US dollar and the
// euro. The currency registry refuses a second currency with the same flag;
// should a database hold two, the lower code serves.
namespace db {
class Connection;
class Query;
} // namespace db

namespace moeda {

// The code of each flagged currency; 0 where none is flagged.
struct Marcadas {
    int local = 0;
    int dolar = 0;
    int euro = 0;
};

// The three, read by one statement.
Marcadas marcadas(db::Connection& c);

// The local currency among the rows of an open list of currencies that reads
// Mo_Codigo and Mo_Local (the first row flagged); 0 when the list is closed
// or has none. Moves the list's current row.
int localNaLista(db::Query& moedas);

} // namespace moeda
