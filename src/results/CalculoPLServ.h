#pragma once
// What has really been paid and received for a service or dispatch process,
// in local currency, beside what is still open: its costs, its charges and
// its agent invoices. Every line counts whatever its side. What the receipts
// kept back (withholdings and the advances their notices consumed) is taken
// from what was received and the process's advances are added, so that the
// figure is the cash received plus the advances. No database and no screen:
// the process's P/L detail and the period report read the rows, call
// calcula() and show or keep the totals.
#include "results/CalculoPL.h"

namespace pl::serv {

// One receipt of the process as stored: Rc_Retencao is abs(Rc_Adianta) -
// Rc_Imposto, the advances its notice consumed plus its withholdings (stored
// negative); a receipt with a total of 0 does not count.
struct Recibo {
    double retencao = 0; // Rc_Retencao
    double adianta = 0;  // Rc_Adianta
    double total = 0;    // Rc_VlTotal
};

struct Entrada {
    int moedaLocal = 0; // 0 when none is registered
    int moedaDolar = 0;
    std::vector<Linha> custos;     // the cost slots and rows; the side is not read
    std::vector<Linha> adicionais; // the charge slots and rows
    std::vector<Invoice> invoices;
    std::vector<Recibo> recibos;
    double adiantamentos = 0; // sum of Adt_ValorReais of the process
    // The Nota Fiscal step: only the interactive screen of an installation
    // abroad in Brazil applies it.
    bool notaFiscal = false;
    NotaFiscal nf;
    // The edition whose result adds the settled invoices.
    bool somaLiquidadas = false;
};

struct TotaisPLServ : TotaisComuns {
    // What the receipts kept back plus the advances not consumed by them;
    // 0 when the receipts kept nothing back.
    double RetencaoAdiantamento = 0;
};

struct Resposta {
    TotaisPLServ totais;
    // The lines of the invoices without payment rate and of the Nota Fiscal
    // balance, in that order.
    QStringList memo;
};

// The whole calculation. A cost's paid local value is added rounded to
// cents (halves to even), a charge's received value unrounded.
Resposta calcula(const Entrada& e, const Traduz& tr = {});

} // namespace pl::serv
