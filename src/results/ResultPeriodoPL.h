#pragma once
// The P/L workbook of the trucking master results per period: a three-line
// head, three rows of column heads, one row per master from row 8 with its
// P/L figures by currency, its received, paid and settled amounts, result
// and forecast, and a summary of the clients and sellers of its houses.
// The close dates and the houses of every listed master are read once each,
// before the rows are written, whatever the number of masters.
#include "results/CalculoPL.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace db { class Query; }
namespace excel { class Sheet; }

namespace plperiodo {

constexpr int kPrimeiraLinha = 8;

struct Cabecalho {
    QString empresa;
    QString periodo;  // row 2
    QString escolhas; // row 3
    QString lado;     // "CC" or "PP", from the master current when the batch starts
};
void EscreveCabecalho(excel::Sheet& s, const Cabecalho& c);

// One house of a master, as its client and seller summary reads it.
struct Casa {
    int cliente = 0;
    int vendedor = 0;
    QString cgc;
    QString fantasia;
    QString vendedorNome;
};
struct Resumo {
    QString cliente;
    QString cgc;
    QString vendedor;
};
// The first house's client, tax id and seller; from the first house whose
// client differs, "Cliente  (Diferente) - <count> (houses)" and no tax id;
// a different seller: "Vendedor (Diferente)". No house: three empty texts.
Resumo ResumeCasas(const std::vector<Casa>& casas);

struct LinhaMaster {
    QString referencia;
    QDate saida;     // empty: the cell stays empty
    QDate finaliza;  // the sheet's financial close; empty when none
    pl::TotaisPL totais;
    QString direcao; // the direction word
    Resumo casas;
};
void EscreveLinha(excel::Sheet& s, int linha, const LinhaMaster& m);

// Colours and widths once the last master row is written.
void Finaliza(excel::Sheet& s, int ultimaLinha);

// Opens `busca` on `sql`, where ":lista" stands for the masters `lista`
// finds (its statement read as a subquery, its values bound again).
void AbreSobreLista(db::Query& lista, db::Query& busca, const QStringList& sql);

// The close dates and the houses of every master `lista` finds (its
// statement read as a subquery), each in one statement run on `busca`.
QHash<int, QDate> LeFinalizacoes(db::Query& lista, db::Query& busca);
QHash<int, std::vector<Casa>> LeCasas(db::Query& lista, db::Query& busca);

} // namespace plperiodo
