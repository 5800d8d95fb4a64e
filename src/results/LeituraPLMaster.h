#pragma once
// What the P/L of a trucking master reads, for the masters of an export's
// pass a batch at a time: each kind of row (the master's slots and
// open-ended costs, its houses, their charge and cost slots and open-ended
// rows, its agent invoices, its houses' commissions, the Nota Fiscal
// figures) in one statement over the batch's masters instead of one a
// master, and the daily rates once for the export. Each master gets the same
// rows, in the same order, that its own P/L detail reads for it alone
// (LeEntradaPL), so that its figures are worked out alike.
#include "periodo/LotesPassagem.h"
#include "results/CalculoPL.h"

#include <QString>

namespace db { class Query; }

namespace pl {

// Whether the installation takes a master's receipts from the Nota Fiscal
// payments (abroad, in Brazil), as the master's P/L detail asks.
bool NotaFiscalNoPL();

// The first slot row of each house of a master, the house read last kept to
// skip its further rows.
struct SlotsDasCasas {
    std::vector<Linha> linhas;
    qint64 ultima = -1;
};

// The rows of one master.
struct LidasMaster {
    std::vector<Linha> proprias;     // the first S_CustoMaster row's slots
    std::vector<Linha> linhas;       // S_CustoMasterNew
    int casas = 0;
    SlotsDasCasas adicionais;        // the houses' S_Adicional
    std::vector<Linha> adicionaisNovos;
    SlotsDasCasas custos;            // the houses' S_Custo
    std::vector<Linha> custosNovos;
    std::vector<Invoice> invoices;
    std::vector<Comissao> comissoes;
    NotaFiscal nf;
};

class LotePLMaster {
public:
    // `notaFiscal`: whether the Nota Fiscal figures are read (the same
    // question as the entries' notaFiscal); `chaveLista`: the pass's column
    // of the master's code. Reads the daily rates.
    explicit LotePLMaster(bool notaFiscal = NotaFiscalNoPL(),
                          const QString& chaveLista = QStringLiteral("Mat_Codigo"));
    // Fills `e`'s lines, houses, invoices, commissions, daily rates and Nota
    // Fiscal figures for the pass's current master, reading its batch when
    // the pass reaches it; a master with no rows at all gets none.
    void entrada(db::Query& passagem, Entrada& e);
    // The statements run so far.
    int lidas() const { return lote_.lidas() + 1; }

private:
    relatorio::LotePorChave<LidasMaster> lote_;
    QHash<int, double> taxaDia_;
};

} // namespace pl
