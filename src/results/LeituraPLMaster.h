#pragma once
// What the P/L of a trucking master reads, for the masters of an export's
// pass a batch at a time: each kind of row (the master's slots and
// open-ended costs, its houses, their charge and cost slots and open-ended
// rows, its agent invoices, its houses' commissions, the Nota Fiscal
// figures) in one statement over the batch's masters instead of one a
// master, and the daily rates once for the export. The houses' rows are read
// over the batch's houses, read first, rather than joined again to the
// houses in each statement: every join walked the houses' table once more
// for each kind of row. Each master gets the same
// rows, in the same order, that its own P/L detail reads for it alone
// (LeEntradaPL), so that its figures are worked out alike.
#include "periodo/LotesPassagem.h"
#include "results/CalculoPL.h"

#include <QHash>
#include <QString>

#include <functional>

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
    bool propriasLidas = false;      // that row read (its slots may all be empty)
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
    LotePLMaster(const LotePLMaster&) = delete;
    LotePLMaster& operator=(const LotePLMaster&) = delete;
    // Fills `e`'s lines, houses, invoices, commissions, daily rates and Nota
    // Fiscal figures for the pass's current master, reading its batch when
    // the pass reaches it; a master with no rows at all gets none.
    void entrada(db::Query& passagem, Entrada& e);
    // The statements run so far.
    int lidas() const { return lidas_ + 1; }

    // One kind of row: its statement over ":lista" and what a row of it
    // adds to its master's entry.
    struct Leitura {
        QStringList sql;
        std::function<void(db::Query&, LidasMaster&)> le;
    };

private:
    const LidasMaster* linha(db::Query& passagem);
    // The batch of `masters`: their houses first, then the rows keyed by
    // master over the masters, the rows keyed by house over the houses.
    void leLote(const QStringList& masters);

    relatorio::ColunaNaPassagem chaveLista_;
    std::vector<Leitura> porMaster_, porCasa_;
    QHash<qint64, LidasMaster> lote_;
    int de_ = 0, ate_ = 0; // the rows of the pass (by recNo) the batch covers
    int lidas_ = 0;
    QHash<int, double> taxaDia_;
};

} // namespace pl
