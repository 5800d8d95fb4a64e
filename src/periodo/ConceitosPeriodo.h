#pragma once
// The cost lines of the period cost reports' workbooks (a process's or a
// master's): the fourteen fixed slots of the record's cost row and its
// open-ended rows, each written as a group of eight cells (concept, value,
// currency, side, supplier, paid value, paid date, separator). By line every
// record takes one row with its groups side by side (all fourteen slots
// under their own titles, or only those paid in the period, packed); by
// column one group, each line with a value on a row of its own under the
// record's row.
#include "periodo/LotesPassagem.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace db { class Query; }
namespace excel { class Sheet; }

namespace conceitos {

constexpr int kCelulas = 8;

struct Conceito {
    bool aberto = false; // an open-ended row
    QString nome;
    double valor = 0;
    int moeda = 0;       // a slot's currency code
    QString sigla;       // an open-ended row's currency sign
    QString lado;
    QString fornecedor;
    double pago = 0;
    QDate pagoEm;        // invalid when not paid
};

// The signs of the active currencies by code.
using Siglas = QHash<int, QString>;

// The fourteen slots of the rows of a list whose slot columns are
// <prefixo>_Tx<n>...: the columns are looked up once for the list's fields,
// not by name for every slot of every row.
class Slots {
public:
    explicit Slots(QString prefixo) : prefixo_(std::move(prefixo)) {}
    // Slots 1 to 14 of the current row of `q`, in order, into `fixos`.
    void le(db::Query& q, std::vector<Conceito>& fixos);

private:
    QString prefixo_;
    const db::Query* de_ = nullptr;
    quint64 geracao_ = 0;
    std::vector<int> colunas_; // 7 a slot, in the order of CamposSlot
};
// The columns Slots reads of slot n.
QStringList CamposSlot(const QString& prefixo, int n);

// Only the lines paid inside [de, ate] when `soPagos`.
struct Filtro {
    bool porLinha = true;
    bool soPagos = false;
    QDate de;
    QDate ate;
    bool escreve(const Conceito& c) const;
};

// The titles of the groups on `linha` from `coluna`: fourteen numbered and
// three " New" by line, one untitled by column. Answers the last column.
int Titulos(excel::Sheet& s, int linha, int coluna, bool porLinha);

// One group from `coluna`. A slot writes its side and supplier only with a
// value and its paid date as text; an open-ended row writes them always and
// its paid date as a date.
void Escreve(excel::Sheet& s, int linha, int coluna, const Conceito& c, const Siglas& siglas);

// The lines of one record from `coluna` on `linha`; answers the record's
// last row (further rows by column).
int EscreveRegistro(excel::Sheet& s, int linha, int coluna, const Filtro& f, const std::vector<Conceito>& fixos,
                    const std::vector<Conceito>& novos, const Siglas& siglas);

// The search lines of "paid within the period": any of the record's fourteen
// slots (<prefixo>_Tx<n>PgtoDt of `tabela`, joined to the record by
// `ligacao`) paid between :DataI and :DataF; the open-ended rows take no
// part. The same condition first picks the records through the slots' date
// indexes (`chave` IN a sub-select), so no engine walks every record of the
// kind to test its cost row; the rows found are the same.
QStringList LinhasPagamento(const QString& chave, const QString& tabela, const QString& ligacao,
                            const QString& prefixo);

// The open-ended rows of the records of each batch of an export's pass, by
// record in the order of their keys: table `tabela`'s columns <prefixo>_Nome,
// _Valor, _PpCc, _ForneNome, _PgtoValor, _PgtoData with the signs of the row's
// and the payment's currency, its rows those whose `ligacao` is among the
// batch's values of the list's column `chaveLista`, through `juncoes` too.
using Abertos = relatorio::LotePorChave<std::vector<Conceito>>;
Abertos LeAbertos(const QString& tabela, const QString& prefixo, const QString& ligacao, const QString& chaveLista,
                  const QStringList& juncoes = {});

} // namespace conceitos
