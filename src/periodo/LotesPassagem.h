#pragma once
// What an export reads beside its pass over a list, a batch of the pass's
// rows at a time: the lookups of its rows never cover the whole list at once.
#include "platform/db/Query.h"
#include "platform/db/Sql.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace relatorio {

// Opens `busca` (on the session's connection) on `sql` with the integer keys
// `chaves` where it names :lista, and the values `valores`. The keys go as one
// bound array (ListaDeChaves), so the statement's text is the same for every
// batch; its rows, a batch's, are read whole at once (db::Query::readEveryRow).
void AbreSobreChaves(db::Query& busca, const QStringList& sql, const QStringList& chaves,
                     const db::ParamList& valores);
void AbreSobreChaves(db::Query& busca, const QStringList& sql, const QStringList& chaves);
// The same statement and values set on `busca`, not opened (for walkRows).
void PreparaSobreChaves(db::Query& busca, const QStringList& sql, const QStringList& chaves,
                        const db::ParamList& valores = {});
// What stands for :lista in a statement over the keys `chaves` on the
// session's engine, the value it names (SQLite's array) added to `valores`.
QString ListaDeChaves(const QStringList& chaves, db::ParamList& valores);

// The pass's column `nome` (ColunaDaPassagem), found once for each set of the
// pass's fields (a generation names one set of one query's), not by name a row.
class ColunaNaPassagem {
public:
    explicit ColunaNaPassagem(QString nome) : nome_(std::move(nome)) {}
    int em(db::Query& passagem);

private:
    QString nome_;
    quint64 geracao_ = ~quint64(0);
    int coluna_ = -1;
};

// A lookup of the rows of an export's pass, keyed by one of the list's
// integer columns (`chaveLista`): as the pass reaches a row the last batch did
// not cover, the rows in hand from it on (up to ComplementosDaPassagem::lote,
// or the `linhas` the lookup names) are read ahead and each reading's
// statement runs once for their values of
// that column, each row it answers handed to its `le` with the entry of the
// answer's key (the column `chave`); a key the batch before read keeps its
// entry and is not read again. What the export holds is one batch's
// entries, whatever the number of rows; a row whose value is NULL has none.
template <class T>
class LotePorChave {
public:
    struct Leitura {
        QStringList sql;
        QString chave;
        std::function<void(db::Query&, T&)> le;
        // In place of `le`: each row by column position, as the engine gives
        // it (see db::RawRow), for a wide statement whose values the reader
        // converts itself; the batch's rows are then not kept as a list's.
        std::function<void(const db::RawRow&, T&)> leLinha;
    };
    LotePorChave(QString chaveLista, std::vector<Leitura> leituras, int linhas = 0)
        : chaveLista_(std::move(chaveLista)), leituras_(std::move(leituras)), linhas_(linhas)
    {
    }
    // The entry of the pass's current row; null when nothing answered for it.
    const T* linha(db::Query& passagem)
    {
        const qint64 chave = cobre(passagem);
        if (chave == kNenhuma)
            return nullptr;
        const auto i = lote_.constFind(chave);
        return i == lote_.constEnd() ? nullptr : &*i;
    }
    // The statements run so far.
    int lidas() const { return lidas_; }

private:
    static constexpr qint64 kNenhuma = std::numeric_limits<qint64>::min();
    qint64 cobre(db::Query& passagem);
    ColunaNaPassagem chaveLista_;
    std::vector<Leitura> leituras_;
    QHash<qint64, T> lote_;
    QSet<qint64> chaves_;  // the batch's keys, read or kept
    int de_ = 0, ate_ = 0; // the rows of the pass (by recNo) the batch covers
    int linhas_ = 0;       // rows a batch covers; 0: ComplementosDaPassagem::lote
    int lidas_ = 0;
};

// The keys of the batch of the pass's rows from its current one on (up to
// `linhas` rows in hand, ComplementosDaPassagem::lote unless given), each
// once, the value of column `coluna` (NULL values left out); `de` and `ate`
// the rows they cover.
QStringList ChavesDoLote(db::Query& passagem, int coluna, int& de, int& ate, int linhas = 0);
// Rows a batch of a list of groups covers (clients, ports, agents: rows of
// the registries, not of the period): a statement that sums a group's
// period walks the whole period whatever the batch's groups, so such a list
// reads fewer, larger batches; a group's entry is a few figures. Tests
// lower it to cross batches.
extern int loteGrupos;
// The values of column `coluna` over the `emMaos` rows in hand from the
// pass's current one, each once, NULL values left out.
QStringList ChavesAdiante(db::Query& passagem, int coluna, int emMaos);
// The same values as read, without their text (a batch's keys are thousands).
QList<qint64> NumerosAdiante(db::Query& passagem, int coluna, int emMaos);
// The current row's value of column `coluna` of `passagem`, NULL as `nenhuma`.
qint64 ChaveDaLinha(db::Query& passagem, int coluna, qint64 nenhuma);
// The index of `busca`'s column `nome`, for reading.
int ColunaDe(db::Query& busca, const QString& nome);
// Runs `porLinha` on each row of `busca`, open, then closes it.
void PercorreBusca(db::Query& busca, const std::function<void(db::Query&)>& porLinha);
// The pass's column `nome`, -1 without it; the current row and whether it is
// within [de, ate).
int ColunaDaPassagem(db::Query& passagem, const QString& nome);
bool DentroDoLote(db::Query& passagem, int de, int ate);

template <class T>
qint64 LotePorChave<T>::cobre(db::Query& passagem)
{
    const int coluna = chaveLista_.em(passagem);
    if (coluna < 0)
        return kNenhuma;
    if (!DentroDoLote(passagem, de_, ate_)) {
        // A key the last batch read keeps its entry (a client of many rows
        // is in most batches): only the keys new to this batch are read, and
        // what is held stays this batch's.
        QHash<qint64, T> antes;
        antes.swap(lote_);
        QSet<qint64> lidasAntes;
        lidasAntes.swap(chaves_);
        QStringList novas;
        for (const QString& texto : ChavesDoLote(passagem, coluna, de_, ate_, linhas_)) {
            const qint64 k = texto.toLongLong();
            chaves_.insert(k);
            if (!lidasAntes.contains(k))
                novas << texto;
            else if (const auto e = antes.find(k); e != antes.end())
                lote_.insert(k, std::move(*e));
        }
        lote_.reserve(chaves_.size());
        if (!novas.isEmpty())
            for (const Leitura& l : leituras_) {
                db::Query busca;
                ++lidas_;
                if (l.leLinha) {
                    PreparaSobreChaves(busca, l.sql, novas);
                    std::optional<int> chave; // found on the first row
                    busca.walkRows([&](const db::RawRow& b) {
                        if (!chave)
                            chave = b.column(l.chave);
                        const QVariant k = *chave < 0 ? QVariant() : b.raw(*chave);
                        l.leLinha(b, lote_[k.isNull() ? kNenhuma : k.toLongLong()]);
                    });
                    continue;
                }
                AbreSobreChaves(busca, l.sql, novas);
                const int chave = ColunaDe(busca, l.chave);
                PercorreBusca(busca, [&](db::Query& b) { l.le(b, lote_[ChaveDaLinha(b, chave, kNenhuma)]); });
            }
    }
    return ChaveDaLinha(passagem, coluna, kNenhuma);
}

} // namespace relatorio
