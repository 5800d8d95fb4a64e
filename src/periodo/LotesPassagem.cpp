#include "periodo/LotesPassagem.h"

#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "periodo/RelatorioFrame.h"
#include "session/Session.h"

#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace relatorio {

namespace {

// A batch's keys on PostgreSQL, as a sub-select of the bound array.
const QString& ChavesPostgres()
{
    static const QString chaves = u"SELECT unnest(CAST(:lista AS bigint[]))"_s;
    return chaves;
}

} // namespace

QString ListaDeChaves(const QStringList& chaves, db::ParamList& valores)
{
    // Bound as one value, never written into the text: the statement is the
    // same for every batch (compiled once; on SQLite prepared once and kept).
    const QString lista = chaves.join(u", "_s);
    if (session().connection().engine() == db::Engine::SQLite) {
        valores.emplace_back(u"lista"_s, u'[' + lista + u']');
        return u"SELECT value FROM json_each(:lista)"_s;
    }
    valores.emplace_back(u"lista"_s, u'{' + lista + u'}');
    return ChavesPostgres();
}

void AbreSobreChaves(db::Query& busca, const QStringList& sql, const QStringList& chaves,
                     const db::ParamList& valores)
{
    PreparaSobreChaves(busca, sql, chaves, valores);
    busca.open();
}

void PreparaSobreChaves(db::Query& busca, const QStringList& sql, const QStringList& chaves,
                        const db::ParamList& valores)
{
    db::ParamList todos = valores;
    const QString lista = ListaDeChaves(chaves, todos);
    busca.close();
    if (!busca.connection())
        busca.setConnection(&session().connection());
    busca.cachedUpdates = false;
    // Every row of the batch is read: an ordered statement runs once, with
    // no first page of it run before.
    busca.readEveryRow();
    busca.SQL.clear();
    const bool postgres = session().connection().engine() == db::Engine::PostgreSQL;
    // PostgreSQL plans "IN" over the batch's keys as a join, which scanned a
    // whole table for each batch where one array walks the key's index.
    static const QRegularExpression emLista(
        u"(?<!\\bnot)\\s+in\\s*\\("_s + QRegularExpression::escape(ChavesPostgres()) + u"\\)"_s,
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& l : sql) {
        QString linha = QString(l).replace(u":lista"_s, lista);
        if (postgres)
            linha.replace(emLista, u" = ANY(CAST(:lista AS bigint[]))"_s);
        busca.SQL << linha;
    }
    for (const auto& [nome, v] : todos)
        busca.paramByName(nome).setValue(v);
}

void AbreSobreChaves(db::Query& busca, const QStringList& sql, const QStringList& chaves)
{
    AbreSobreChaves(busca, sql, chaves, db::ParamList());
}

QList<qint64> NumerosAdiante(db::Query& passagem, int coluna, int emMaos)
{
    QSet<qint64> vistas;
    QList<qint64> numeros;
    for (int i = 0; i < emMaos; ++i) {
        const QVariant v = passagem.valueAhead(i, coluna);
        if (v.isNull())
            continue;
        const qint64 k = v.toLongLong();
        if (!vistas.contains(k)) {
            vistas.insert(k);
            numeros << k;
        }
    }
    return numeros;
}

QStringList ChavesAdiante(db::Query& passagem, int coluna, int emMaos)
{
    QStringList chaves;
    for (const qint64 k : NumerosAdiante(passagem, coluna, emMaos))
        chaves << QString::number(k);
    return chaves;
}

int loteGrupos = 5000;

QStringList ChavesDoLote(db::Query& passagem, int coluna, int& de, int& ate, int linhas)
{
    const int emMaos = passagem.readAhead(linhas > 0 ? linhas : ComplementosDaPassagem::lote);
    de = passagem.recNo();
    ate = de + emMaos;
    return ChavesAdiante(passagem, coluna, emMaos);
}

qint64 ChaveDaLinha(db::Query& passagem, int coluna, qint64 nenhuma)
{
    const db::Field f = passagem.field(coluna);
    return f.isNull() ? nenhuma : f.asLargeInt();
}

int ColunaDe(db::Query& busca, const QString& nome)
{
    return busca.fieldByName(nome).index();
}

void PercorreBusca(db::Query& busca, const std::function<void(db::Query&)>& porLinha)
{
    const db::CloseOnExit fecha(busca);
    for (busca.first(); !busca.eof(); busca.next())
        porLinha(busca);
}

int ColunaDaPassagem(db::Query& passagem, const QString& nome)
{
    return passagem.eof() ? -1 : passagem.fieldIndex(nome);
}

int ColunaNaPassagem::em(db::Query& passagem)
{
    if (geracao_ != passagem.fieldsGeneration()) {
        geracao_ = passagem.fieldsGeneration();
        coluna_ = ColunaDaPassagem(passagem, nome_);
    }
    return coluna_;
}

bool DentroDoLote(db::Query& passagem, int de, int ate)
{
    const int n = passagem.recNo();
    return n >= de && n < ate;
}

} // namespace relatorio
