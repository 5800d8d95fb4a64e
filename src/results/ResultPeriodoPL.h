#pragma once
// The P/L workbook of the trucking master results per period: a three-line
// head, three rows of column heads, one row per master from row 8 with its
// P/L figures by currency, its received, paid and settled amounts, result
// and forecast, and a summary of the clients and sellers of its houses.
// The close dates and the houses of the listed masters are read for each
// batch of the export's pass over the list, as it reaches the batch.
#include "platform/db/Lookup.h"
#include "periodo/LotesPassagem.h"
#include "results/CalculoPL.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace db { class Query; }
namespace excel { class Sheet; }
namespace ui { class MessageDlg; }
namespace relatorio { class TF_RelatorioLista; }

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

// A results list names its mode in its caption, "Result - Relatório - " and
// "Master" or "P/L " with the local currency's sign; in P/L mode its Excel
// button, which starts the batch at once, loses its "...".
void MostraModoLista(relatorio::TF_RelatorioLista& lista, bool pl);

// The batch's currency checks: without a local currency "Necessário
// Cadastrar Moeda Nacional", without a US dollar "... Moeda USD", and false.
bool ConfereMoedasLote(ui::MessageDlg& md);

// The head's colours, before the first row (the rows leave for the file as
// they are written), and the widths once the last row is written.
void FechaCabecalho(excel::Sheet& s);
void AjustaColunas(excel::Sheet& s, int ultimaLinha);

// db::openOverList with the master's key as the default, for the period
// workbooks that still call it by this name.
inline void AbreSobreLista(db::Query& lista, db::Query& busca, const QStringList& sql,
                           const QString& chave = QStringLiteral("Mat_Codigo"))
{
    db::openOverList(lista, busca, sql, chave);
}
// The pieces the master's and the process's P/L workbooks share: a column by
// its letters; the merged rows 1 to 3 (A:I); a head text centred, merged up
// to `ate` when given; the ORIGINAL and ABERTO heads of rows 6 and 7 over
// `n` currencies; an amount in the two-decimal mask, left empty when it
// rounds to no cent; a text as text ("@"); a date set (after the empty date)
// as centred text "dd/MM/yyyy".
int col(const char* letras);
void EscreveTopo(excel::Sheet& s, const Cabecalho& c);
void cabeca(excel::Sheet& s, int linha, const char* de, const QString& texto, const char* ate = nullptr);
void bloco(excel::Sheet& s, const char* const (&colunas)[2][3], int n, const QStringList& moedas);
void valor(excel::Sheet& s, int linha, const char* coluna, double v);
void celulaTexto(excel::Sheet& s, int linha, const char* coluna, const QString& t);
void celulaData(excel::Sheet& s, int linha, const char* coluna, const QDate& d);

// The close dates and the houses of the masters of an export's pass over the
// list, each read in one statement for each batch of its rows.
using Finalizacoes = relatorio::LotePorChave<QDate>;
using Casas = relatorio::LotePorChave<std::vector<Casa>>;
Finalizacoes LeFinalizacoes();
Casas LeCasas();
// The financial close of the result sheet of the processes of the pass.
Finalizacoes LeFinalizacoesServ();

} // namespace plperiodo
