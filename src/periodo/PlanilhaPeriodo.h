#pragma once
// The heads every period report's workbook shares. An internal sheet carries
// its title in B1 and the filter's choices in B2, its headings on row 4; an
// external one, for sending outside, carries the company logo at B2 and the
// company's lines in D2 to D5 (the branch of the user's city), its title in
// B7, its headings on row 9 on a yellow fill with thin borders, bordered data
// rows from column B, no gridlines, a landscape page and column A emptied,
// and may close with the user's signature block. The reports write their
// own headings and rows between these calls.
#include <QString>

#include <QVariant>

namespace excel {
class Range;
class Sheet;
} // namespace excel

namespace planilha {

constexpr int kLinhaTitulosInterna = 4;
constexpr int kLinhaTitulosExterna = 9;
// The rows EscreveAssinatura writes below the last row.
constexpr int kLinhasAssinatura = 8;
// Columns B and C of an external sheet are never narrower than this.
constexpr double kLarguraMinimaExterna = 14;

// The title line of a period report: caption, " - De: <de>  Até: <ate> -
// Master <quantidade>" (the words translated).
QString TituloPeriodo(const QString& caption, const QString& de, const QString& ate, const QString& quantidade);

// Writes the head and answers the headings' row. `filtros` is the second line
// of an internal sheet (the filter's date and option choices, joined by
// " - "; an empty choice is left out with its " - ").
int EscreveCabecalho(excel::Sheet& s, bool externa, const QString& titulo, const QString& filtros);

// The headings' row, written from A to `ultimaColuna`: blue and bold; on an
// external sheet also the yellow fill and, from B, thin borders.
void EstilizaTitulos(excel::Sheet& s, bool externa, int linha, int ultimaColuna);

// A data row of an external sheet: thin borders from B to `ultimaColuna`
// (column A never). Nothing on an internal sheet.
void BordaLinha(excel::Sheet& s, bool externa, int linha, int ultimaColuna);

// The finish once the last row is written: FechaCabecalho, then
// AjustaColunas.
void Finaliza(excel::Sheet& s, bool externa, int linhaTitulos, int ultimaLinha);
// The head's part of the finish, which no data row changes, so a sheet that
// streams its rows does it before they go. External: no gridlines, a
// landscape page, the "." of A<linhaTitulos> cleared on a white fill, B and C
// at least kLarguraMinimaExterna wide. Internal: A1:B2 red and bold.
void FechaCabecalho(excel::Sheet& s, bool externa, int linhaTitulos);
// The columns from A to EP fitted from the headings' row to two rows below
// `ultimaLinha` (the minimum of B and C of an external sheet survives).
void AjustaColunas(excel::Sheet& s, int linhaTitulos, int ultimaLinha);

// The signature block of an external sheet below the last data row
// `ultimaLinha`, in column B: two empty rows, "Atenciosamente, ", an empty
// row, then the user's signature, department, e-mail and phone line. Answers
// the last row written.
int EscreveAssinatura(excel::Sheet& s, int ultimaLinha);

// A cell whose number format `mascara` (the Portuguese form; empty: none)
// is set whatever the row holds and whose value is written only when
// `escrito`: a 0, an unset date or an empty text leaves it empty, its column
// in place.
void ValorFormatado(excel::Range c, const QString& mascara, const QVariant& valor, bool escrito);

} // namespace planilha
