#pragma once
// What a Nota Fiscal takes from its billing notice, worked out over plain
// values so the issuing screen and its tests share one rule: the lines made
// from the notice's charge slots, the totals with the branch's rule, the
// rebuilt CNPJ and CPF of the recipient and whether the recipient counts as
// Brazilian.
#include <QString>

#include <array>
#include <vector>

namespace calculonf {

// One charge slot of the notice as the Nota Fiscal reads it.
struct SlotCobranca {
    double reais = 0;        // Cob_Tx<n>Reais
    bool tributavel = false; // Cob_Tx<n>Trib reads "True"
    double original = 0;     // Cob_Tx<n>Orig
    QString moeda;           // symbol of Cob_Tx<n>Md, empty when unknown
    double taxa = 0;         // Cob_Tx<n>Taxa
    QString nome;            // Adc_Tx<n>Nome
    QString codClasse;       // Adc_Tx<n>CodClasse as text
    bool fixo = false;       // the slot's name is fixed by the installation
    QString conta;           // accounting account of the charge row's class
};

struct Linha {
    int seq = 0;
    QString descricao; // the slot's name without accents
    bool tributavel = false;
    double valor = 0; // NFD_Tot when taxable, else NFD_Pre
    double original = 0;
    QString moeda;
    double taxa = 0;
    QString codClasse; // empty for a fixed slot
    QString conta;
};

struct Linhas {
    std::vector<Linha> linhas;
    double tribNao = 0; // sum of the untaxed amounts
    double tribSim = 0; // sum of the taxed amounts
};

// One line per slot whose amount is not 0 (negative amounts count), in slot
// order, numbered from 1. `entradas` holds slot n at index n - 1.
Linhas montaLinhas(const std::vector<SlotCobranca>& entradas);

// The five taxes in the order of NF_Tt_1 .. NF_Tt_5.
enum Imposto { SS, IR, CS, PC, OT };
constexpr int Impostos = 5;

struct Totais {
    double bruto = 0; // before the advance
    double total = 0; // NF_Total: the gross less the advance
};

// The gross through SomaTotalNF for branch `filial`, then less the advance.
Totais totaliza(const QString& filial, double tribNao, double tribSim, const std::array<double, Impostos>& impostos,
                double adiantamento);

// A document number (CPF or CNPJ) checked by its check digits. `vazio`: no digits
// after the punctuation is dropped (nothing to test).
struct Documento {
    bool vazio = false;
    bool valido = false;
    QString texto; // the rebuilt number, stored when valid
};

// NN.NNN.NNN/NNNN-NN from the typed text.
Documento confereCNPJ(const QString& digitado);
// NNN.NNN.NNN-NN, fewer than 11 digits padded with leading zeros.
Documento confereCPF(const QString& digitado);

// The recipient's country text is exactly "BRASIL", "BRAZIL", "Brasil" or
// "Brazil"; anything else (lower case, empty) counts as foreign.
bool paisBrasil(const QString& pais);

} // namespace calculonf
