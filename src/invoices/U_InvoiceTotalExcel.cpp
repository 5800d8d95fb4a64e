/*
 * Lays a DadosInvoice out on a worksheet, from the letterhead down to the signature.
 * CarregaDadosInvoice, shared with the PDF, gathers the data from the screen and the session's
 * queries; MontaInvoiceExcel places it and ExcelInvoice joins the two and saves the book. The head
 * sits on fixed rows, while what follows the comment is placed by offsets from one moving row, so
 * inserting a row there means shifting the later offsets, frames included.
 */
#include "invoices/U_InvoiceTotalExcel.h"

#include "invoices/U_InvoiceTotal.h"
#include "invoices/U_InvoiceTotalPDF.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Rounding.h"
#include "platform/ui/MessageDlg.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The columns of the invoice grid, by their letters.
namespace colInv {
// Counted from 1 and left unscoped, so a letter passes directly as the column number.
enum : int { A = 1, B, C, D, E, F, G, H, I, J, K };
} // namespace colInv

// Excel's text format: a cell that has it keeps digits, such as an invoice number or a formatted
// amount, as text.
const QString kTextoInvoice = u"@"_s;

// A continuous thin line around the block.
excel::Range molduraInvoice(excel::Range r)
{
    // Only the four outer edges are drawn, so a block of several rows shows no lines between them.
    for (int borda : {excel::EdgeTop, excel::EdgeLeft, excel::EdgeRight, excel::EdgeBottom})
        r.setBorder(borda, excel::Continuous);
    // The range goes back to the caller so that alignment and font can be chained after the frame.
    return r;
}

// An amount written only when it is greater than zero, as formatted text.
void valorInvoiceExcel(excel::Range&& r, double valor)
{
    // The test is made in whole cents, so an amount that comes to no cents leaves its cell empty,
    // and so does a negative one.
    if (text::toCents(valor) > 0)
        r.setValue(ValorInvoice(valor));
}

} // namespace

void MontaInvoiceExcel(excel::Workbook& book, const DadosInvoice& d)
{
    using namespace colInv;
    excel::Sheet& s = book.sheet(1);
    book.setActiveSheet(1);

    // The fixed head.
    s.cell(1, A).setValue(d.InvoiceRazao).setBold().setFontSize(14);
    s.setRowHeight(2, 4);
    s.range(2, A, 2, K).setBorder(excel::EdgeBottom, excel::Continuous);
    s.setRowHeight(3, 8);
    for (int i = 0; i < 4; ++i)
        s.cell(4 + i, A).setValue(d.InvoiceEnd[std::size_t(i)]);
    // The last three of the seven address texts go to the right side, on rows 4, 6 and 7; row 5
    // has none there.
    for (const auto& [linha, i] : {std::pair{4, 4}, {6, 5}, {7, 6}})
        s.cell(linha, J).setValue(d.InvoiceEnd[std::size_t(i)]).setHorizontalAlignment(excel::AlignRight);
    s.range(4, A, 8, J).setFontSize(8).setRowHeight(9.75);
    s.cell(9, A).setValue(u"TO: "_s);
    s.cell(9, H).setValue(u"INVOICE NUMBER:"_s).setBold().setFontSize(10).setHorizontalAlignment(excel::AlignRight);
    s.cell(9, I).setValue(d.numero).setNumberFormat(kTextoInvoice);
    s.cell(10, H).setValue(u"DATE:"_s).setHorizontalAlignment(excel::AlignRight).setBold().setFontSize(10);
    s.cell(10, I).setNumberFormat(kTextoInvoice).setValue(DataInvoiceIngles(d.data, u" "_s));
    s.cell(11, A).setValue(d.agenteFanta);
    for (int i = 0; i < 3; ++i)
        s.cell(12 + i, A).setValue(d.agenteLin[std::size_t(i)]);
    s.cell(15, J).setValue(u"Against presentation"_s).setHorizontalAlignment(excel::AlignRight).setFontSize(8);
    s.range(16, A, 16, K).setBorder(excel::EdgeBottom, excel::Continuous);
    s.setRowHeight(16, 4);
    s.setRowHeight(17, 8);
    s.cell(20, F).setValue(u"Ref.:"_s);
    s.cell(20, H).setNumberFormat(kTextoInvoice).setValue(d.referencia);

    // The comment, one line a row; everything after it moves with its length.
    int r = 23;
    for (const QString& linha : d.comentario)
        s.cell(r++, A).setNumberFormat(kTextoInvoice).setValue(linha);

    // From here r is the first row after the comment: 23 without one, 26 after three lines. The
    // value goes into the top left cell, the one whose content Excel keeps when the block is
    // merged.
    s.cell(r, H).setValue(d.debCre);
    molduraInvoice(s.range(r, H, r + 1, J).merge())
        .setHorizontalAlignment(excel::AlignCenter)
        .setBold()
        .setFontSize(14);
    s.cell(r + 1, A).setValue(ObsInvoice(d)).setFontSize(8);

    // The outer frame around headings, lines and totals. With r at 23 it covers rows 26 to 50.
    molduraInvoice(s.range(r + 3, A, r + 27, K));
    s.setRowHeight(r + 3, 4);
    s.cell(r + 4, B).setValue(u"Description"_s);
    molduraInvoice(s.range(r + 4, B, r + 5, E).merge());
    s.cell(r + 4, G).setValue(u"Debit"_s);
    // The amount's heading and its currency are merged row by row, then framed together as one
    // block of two rows.
    s.range(r + 4, G, r + 4, H).merge();
    s.cell(r + 5, G).setValue(d.moeda);
    s.range(r + 5, G, r + 5, H).merge();
    molduraInvoice(s.range(r + 4, G, r + 5, H));
    s.cell(r + 4, J).setValue(u"Credit"_s);
    s.cell(r + 5, J).setValue(d.moeda);
    molduraInvoice(s.range(r + 4, J, r + 5, J));
    s.range(r + 4, B, r + 5, J).setHorizontalAlignment(excel::AlignCenter);
    s.setRowHeight(r + 6, 4);

    for (int n = 1; n <= 16; ++n) {
        const int linha = r + 6 + n;
        const DadosInvoice::Linha& l = d.linhas[std::size_t(n - 1)];
        s.range(linha, B, linha, J).setNumberFormat(kTextoInvoice);
        s.cell(linha, B).setValue(l.texto);
        s.range(linha, G, linha, H).merge();
        valorInvoiceExcel(s.cell(linha, G), l.debito);
        valorInvoiceExcel(s.cell(linha, J), l.credito);
    }
    molduraInvoice(s.range(r + 7, B, r + 22, E));
    molduraInvoice(s.range(r + 7, G, r + 22, H));
    molduraInvoice(s.range(r + 7, J, r + 22, J));
    s.range(r + 7, G, r + 22, J).setHorizontalAlignment(excel::AlignCenter);
    s.setRowHeight(r + 23, 4);

    const int sub = r + 24;
    s.setRowHeight(sub, 22);
    s.cell(sub, B).setValue(u"SUB TOTAL"_s);
    molduraInvoice(s.range(sub, B, sub, E).merge()).setHorizontalAlignment(excel::AlignRight);
    valorInvoiceExcel(s.cell(sub, G), d.somaDebito);
    molduraInvoice(s.range(sub, G, sub, H).merge()).setHorizontalAlignment(excel::AlignCenter);
    valorInvoiceExcel(s.cell(sub, J), d.somaCredito);
    molduraInvoice(s.cell(sub, J)).setHorizontalAlignment(excel::AlignCenter);
    s.setRowHeight(r + 25, 4);

    const int tot = r + 26;
    s.setRowHeight(tot, 22);
    s.cell(tot, B).setValue(d.moeda + u"  TOTAL"_s);
    molduraInvoice(s.range(tot, B, tot, E).merge()).setHorizontalAlignment(excel::AlignRight);
    // Unlike the subtotals, the total is written even when it is zero or negative.
    s.cell(tot, G).setNumberFormat(kTextoInvoice).setValue(ValorInvoice(d.total));
    molduraInvoice(s.range(tot, G, tot, J).merge()).setHorizontalAlignment(excel::AlignCenter).setBold();
    s.range(tot, B, tot, J).setFontSize(12);
    s.setRowHeight(r + 28, 4);

    // The signature: the rows keep their places when a line is empty.
    if (!d.AssMontada.isEmpty())
        s.cell(r + 29, A).setValue(d.AssMontada);
    for (int i = 0; i < 5; ++i)
        if (!d.E_Ass[std::size_t(i)].isEmpty())
            s.cell(r + 30 + i, A).setValue(d.E_Ass[std::size_t(i)]).setFontSize(8);

    // The columns of width 0.5 are the gaps between the framed blocks: description in B to E,
    // debit in G and H, credit in J.
    const std::pair<int, double> larguras[] = {{A, 0.5}, {B, 8.5}, {C, 19}, {D, 6},   {E, 22}, {F, 0.5},
                                                {G, 3.5}, {H, 8},   {I, 0.5}, {J, 11.5}, {K, 0.5}};
    for (const auto& [coluna, largura] : larguras)
        s.setColumnWidth(coluna, largura);
    s.setShowGridlines(false);
    s.setName(u"Invoice"_s);
}

QString ExcelInvoice(TF_InvoiceTotal& tela)
{
    if (session().constantes().EdLocPais == u"Mexico"_s) {
        tela.MD.execute(Tr(u"Opção Inválida"_s) + u" "_s + Tr(u"Para"_s) + u" Mexico"_s, ui::mkInformation,
                        PegaIdioma());
        return QString();
    }
    // The guard needs a name to live until the function returns; it is created before the data is
    // read, so an exception there also gives the button back.
    const excel::ListExport volta({tela.SB_Excel});
    const DadosInvoice d = CarregaDadosInvoice(tela);
    excel::Workbook book;
    MontaInvoiceExcel(book, d);
    // Invoice number 123 gives the name "Invoice 123".
    return book.saveAndOpen(session().settings(), u"Invoice "_s + d.numero);
}
