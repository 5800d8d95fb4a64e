#pragma once
// What an export's rows need beyond its list, read batch by batch over the
// export's own pass (db::ListPass): the rows in hand from the current row
// (db::Query::readAhead) name the keys of one statement, so the export
// holds the answers of a batch, never of the whole list.
#include "platform/db/Sql.h"

#include <QList>
#include <QStringList>

namespace db {
class Query;
}

namespace relatorio {

class LotesDaPassagem {
public:
    // Rows a batch covers (tests lower it to cross batches).
    static int lote;
    explicit LotesDaPassagem(db::Query& passagem) : passagem_(passagem) {}
    // Whether the current row of the pass begins a batch (its first row, or
    // the first after the last batch's); the batch's rows are then in hand.
    bool novo();
    // The integer values of the list's field `campo` over the batch's rows,
    // each once, in the rows' order; null values left out.
    QList<int> chaves(const QString& campo) const;

private:
    db::Query& passagem_;
    int de_ = 0, ate_ = 0;
};

// Opens `busca` on `sql` with its other parameters' `valores`, where
// ":lista" stands for `chaves` (not empty), bound as one value (a JSON array
// on SQLite, an integer array on PostgreSQL; relatorio::ListaDeChaves), so
// that the statement's text is the same for every batch.
void AbreSobreChaves(db::Query& busca, const QStringList& sql, const QList<int>& chaves,
                     const db::ParamList& valores = {});

} // namespace relatorio
