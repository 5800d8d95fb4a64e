#pragma once
// The arithmetic of a billing notice, over plain inputs: the local amounts of
// its slots and chosen lines, the value-added tax abroad, the withholdings at
// home, the columns of the notice row and its total, and an advance's local
// amount and the free-balance check it must pass. Amounts are compared in
// cents.
#include "data/Slots.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace cobranca {

// Slot amount in local currency as the server's ROUND gives it (halves away
// from zero): 10.125 at rate 1 is 10.13.
double reaisSlot(double taxa, double valor);
// A chosen line's amount in local currency, to cents with the program's
// rounding (halves to even): 10.125 at rate 1 is 10.12.
double reaisLinha(double valor, double taxa);

// One ticked or unticked charge slot as the charges row holds it.
struct SlotEscolhido {
    bool marcado = false;
    QString nome;
    double valor = 0; // Adc_Tx<n>VlrOri
    int moeda = 0;    // Adc_Tx<n>Md
    double taxa = 0;  // Adc_Tx<n>Taxa
    int classe = 0;   // Adc_Tx<n>CodClasse
};
using Slots = std::array<SlotEscolhido, slot::Count + 1>; // index 1..14

// One chosen open-ended line (S_AdicionalNew), with the rate the chooser gave
// it.
struct Linha {
    int codigo = 0; // Adn_Codigo
    double valor = 0;
    int moeda = 0;
    double taxa = 0;
    int classe = 0;
};
using Linhas = std::vector<Linha>;

// Local total of the chosen lines, each to cents.
double totalLinhas(const Linhas& linhas);

// The gross of a calculation: the ticked slots' local amounts and, when
// `comLinhas`, the chosen lines' total. `semTaxa` is the first ticked slot
// without a rate (0 when none): the calculation stops there.
struct Bruto {
    double valor = 0;
    int semTaxa = 0;
};
// The refusal of a ticked slot without a rate: its caption + " Não tem Taxa".
QString textoSemTaxa(const QString& nomeSlot);
Bruto somaBruto(const Slots& taxas, bool comLinhas, const Linhas& linhas);

// The value-added tax abroad. Mode 0 counts each slot and line at its local
// amount in cents, mode 1 at its original amount. `aliquota` is the last
// non-zero class rate applied (a last untaxed class leaves it so); `trib`
// marks the ticked slots whose class is taxed. The tax is rounded to cents.
struct Iva {
    double base = 0;
    double valor = 0;
    double aliquota = 0;
    std::array<bool, slot::Count + 1> trib{};
};
using TaxaDaClasse = std::function<double(int classe)>;
Iva calculaIva(int modo, const Slots& taxas, bool comLinhas, const Linhas& linhas, const TaxaDaClasse& aliquota);

// The five deduction groups of the calculator (index 1..5: I.S.S., I.R.R.F.,
// PIS/Cofins, the base-only fourth, I.C.M.S.).
struct Grupo {
    double base = 0;
    double valor = 0;
};
using Grupos = std::array<Grupo, 6>;

// Everything the notice screen chose and calculated.
struct Escolha {
    int codServico = 0;
    QString referencia;
    int filialCod = 0;
    QString filialNome;
    QString cidadeCliente; // Cl_Cidade of the process's client
    int modo = 0;          // 0 calculated, 1 original currency
    bool exterior = false; // EdExterior
    int moedaLocal = 0;    // the local currency's code
    Slots taxas;
    bool comLinhas = false; // CB_NEWConc
    Linhas linhas;
    QString vencimento; // the due date's text; not a date: none
    // At home, the calculator's results (zeros when it was closed without
    // confirming) and the slots that bear a deduction.
    Grupos deducoes;
    std::array<bool, slot::Count + 1> tribDeducao{};
    // Abroad, the class rate of a charge class.
    TaxaDaClasse aliquotaClasse;
    // The advances the calculation counted (key and local amount); empty when
    // left out.
    struct Adiantamento {
        int codigo = 0;
        double valor = 0;
    };
    std::vector<Adiantamento> adiantamentos;
    QString usuario; // ENome
};

// One slot of the notice row.
struct SlotNota {
    bool cobrado = false; // carried by the notice: Orig and Md are written
    double orig = 0;
    int moeda = 0;
    bool comReais = false; // Reais and Taxa are written
    double reais = 0;
    double taxa = 0;
    bool trib = false;
};

// One tax group of the notice row; not written when `nome` is empty.
struct Imposto {
    QString nome;
    double aliquota = 0;
    double base = 0;
    double valor = 0;
};

// The notice row as it is stored, and what storing it links.
struct Nota {
    int codServico = 0;
    QString referencia;
    QString status; // "Calculado" or "Original"
    std::array<SlotNota, slot::Count + 1> taxas{};
    QDate vencimento; // null: none
    double parcial = 0;
    double adianta = 0;
    Imposto ss, ir, cs, ot; // the fourth group is never written
    double total = 0;
    int totalMd = 0; // 0: empty
    int filialCod = 0;
    QString filialNome;
    QString usuario;
    // The lines to mark, with the rate each is billed at.
    Linhas linhas;
    std::vector<int> adiantamentos; // the keys linked to the notice
};

// The I.S.S. rate of a client's city: -3 in "SANTOS" (as written), -5
// elsewhere.
double aliquotaISS(const QString& cidade);

// The notice total: the gross less the advances, plus the withholdings and
// the added taxes and the lines, to cents.
double total(double parcial, double adianta, double ss, double cs, double ir, double ot, double linhas);

// The notice row of a choice: every column the storing writes.
Nota montaNota(const Escolha& e);

// What the screen shows before a calculation or a storing may go on.
struct Aviso {
    QString texto;         // empty: go on
    bool pergunta = false; // a question whose OK goes on
};
// Something chosen and a due date: "Necessário" + " " + `conceitos` (the
// caption of the slot group) when nothing is; the question of the missing due
// date when the date does not read.
Aviso ConfereSelecao(bool algoEscolhido, const QString& vencimento, const QString& conceitos);

// An advance's local amount: rate x original amount, not rounded.
double reaisAdiantamento(double taxa, double valorOrig);
// A new advance is accepted while it does not take the free balance below
// zero, in cents: free 100.40 accepts -100.40 and refuses -100.45.
bool saldoAceita(double livre, double novo);

} // namespace cobranca
