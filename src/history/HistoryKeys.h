#pragma once
// The keys of the five history families: for each key the text the screens
// pass, the key stored with the row, and either the dataset and fields its
// walk compares or nothing, when the row is the caller's own text. The
// field lists are data; a label is written in a small notation (see
// rotulo()) so each reads as the user who saves sees it.
#include "HistoryService.h"

#include <vector>

namespace db {
class Query;
}

namespace history {

struct Chave {
    QString chave;       // as the screens pass it
    QString gravadaComo; // as Cha_Unit stores it
    // The row compared and its fields; both null for a caller's-text key.
    db::Query& (*dataset)() = nullptr;
    std::vector<Campo> (*campos)() = nullptr;
    // Instead of `campos`, for a key whose fields depend on the caller's
    // parameter (the commission slot).
    std::vector<Campo> (*camposParametro)(const QString& parametro) = nullptr;
    // Lines written before the compared fields that never count as a change
    // (a container's old number and type); null for none.
    QStringList (*cabecalho)(db::Query& q) = nullptr;

    // The compared fields of this key, for `parametro`; empty for a
    // caller's-text key.
    std::vector<Campo> lista(const QString& parametro = {}) const;
};

struct Familia {
    QString tabela;
    std::vector<Chave> chaves; // in the order the writer tests them

    const Chave* procura(const QString& chave) const;
};

const Familia& familiaArquivo();
const Familia& familiaCliente();
const Familia& familiaInvoice();
const Familia& familiaMaster();
const Familia& familiaHouse();

// A label in the lists' notation: a part in braces is a dictionary word,
// translated into the user's language; a part in angle brackets is one of
// the installation's local captions (EdLocCidade, EdLoc_CNPJ, EdLocBairro, EdLoc_LI),
// used as it stands; everything else is fixed text. "{Exportação} Fax" reads
// "Export Fax" for a user working in English.
QString rotulo(const QString& notacao);

// Upper case for the letters a to z only: accented letters keep their case,
// as the result sheet's labels have always read.
QString maiusculasAZ(const QString& texto);

} // namespace history
