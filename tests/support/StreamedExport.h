#pragma once
// An export's sheet written twice by the same routine: whole and saved, and
// streamed as its button writes it (the rows leaving for the file as they
// are finished), with the lookups read in batches of two rows so a list of
// a few rows crosses batches.
#include <QString>

#include <functional>

namespace db { class Connection; }
namespace excel { class Sheet; }

namespace testsupport {

// While it lives, an export's pass reads what it reads beside its rows in
// batches of two rows (relatorio::ComplementosDaPassagem::lote, and
// relatorio::loteGrupos for a list of groups).
class LoteDeDois {
public:
    LoteDeDois();
    ~LoteDeDois();
    LoteDeDois(const LoteDeDois&) = delete;
    LoteDeDois& operator=(const LoteDeDois&) = delete;

private:
    int antes_;
    int antesGrupos_;
};

// While it lives, the exports go to a folder of their own under the test's
// (the setting paths/export), and a sheet holds the rows `limita` sets
// (excel::setSheetRows); the sheet's own limit comes back at the end.
class LimiteDePlanilha {
public:
    explicit LimiteDePlanilha(const QString& pastaDoTeste);
    ~LimiteDePlanilha();
    LimiteDePlanilha(const LimiteDePlanilha&) = delete;
    LimiteDePlanilha& operator=(const LimiteDePlanilha&) = delete;

    // An empty export folder, and sheets of `linhas` rows.
    void limita(int linhas);
    // Nothing was written into the export folder.
    bool nadaGravado() const;

private:
    QString pasta_;
};

// Writes each row of the table `tabela` again, one value of its integer
// column `coluna` at a time, from the highest value to the lowest and NULL
// last: PostgreSQL then keeps the rows in that order, so a statement that
// leaves rows tied in its order as they lie gives them otherwise than
// before (SQLite keeps them where they were).
void regravaDoMaiorAoMenor(db::Connection& c, const QString& tabela, const QString& coluna);

// Expects the streamed sheet to have let rows go to the file, and both
// saved workbooks alike cell for cell: values, formats, fonts, fills,
// alignments, borders, widths, heights, merged blocks and the page.
void expectStreamedIsWhole(const std::function<void(excel::Sheet&)>& monta);

} // namespace testsupport
