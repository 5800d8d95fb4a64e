#pragma once
// What the P/L of a service or dispatch process reads, for the processes of
// an export's pass a batch at a time: each kind of row (the cost and charge
// slots, the open-ended costs and charges, the agent invoices, the receipts,
// the advances) in one statement over the batch's processes instead of one
// a process. Each process gets the same rows, in the same order, that the
// P/L detail reads for it alone (LeEntradaPLServ), so that its figures are
// worked out alike; the Nota Fiscal step, which the batch does not take, is
// not read.
#include "periodo/LotesPassagem.h"
#include "results/CalculoPLServ.h"

#include <QString>

namespace db { class Query; }

namespace pl::serv {

// The rows of one process.
struct Lidas {
    std::vector<Linha> custos;          // the first S_Custo row's slots
    bool custosLidos = false;           // that row read (its slots may all be empty)
    std::vector<Linha> custosNovos;     // S_CustoNew
    std::vector<Linha> adicionais;      // the first S_Adicional row's slots
    bool adicionaisLidos = false;
    std::vector<Linha> adicionaisNovos; // S_AdicionalNew
    std::vector<Invoice> invoices;
    std::vector<Recibo> recibos;
    double adiantamentos = 0;
};

// Whether the installation's edition adds the settled invoices to a
// process's result (the process's P/L detail asks the same).
bool SomaLiquidadas();

class LotePLServ {
public:
    // `chaveLista`: the pass's column of the process code.
    explicit LotePLServ(const QString& chaveLista = QStringLiteral("Sv_Codigo"));
    // Fills `e`'s lines, invoices, receipts and advances for the pass's
    // current process, reading its batch when the pass reaches it; a process
    // with no rows at all gets none.
    void entrada(db::Query& passagem, Entrada& e);
    // The statements run so far.
    int lidas() const { return lote_.lidas(); }

private:
    relatorio::LotePorChave<Lidas> lote_;
};

} // namespace pl::serv
