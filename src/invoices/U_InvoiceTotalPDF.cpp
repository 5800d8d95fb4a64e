/*
 * Gathers the data of the current invoice and prints it or saves it as a PDF. CarregaDadosInvoice
 * takes a snapshot from the company's address texts, the session's two queries and the screen's
 * controls. The constructor of TF_InvoiceTotalPDF draws the fixed layout and keeps pointers to the
 * labels that vary; MontaInvoicePDF then fills those from the snapshot. The two button routines
 * build a fresh layout for each run and pass the filling step to the documents helpers as a
 * callback.
 */
#include "invoices/U_InvoiceTotalPDF.h"

#include "company/U_EndTextos.h"
#include "company/U_Endereco.h"
#include "documents/Documents.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoiceTotal.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/ButtonOffWhile.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;
using report::Align;

namespace {

// Reads from the row qyInvoice stands on, so the query must already be positioned on the invoice
// wanted.
QString campoNotaInvoice(const char* nome)
{
    return session().inv().qyInvoice.fieldByName(QLatin1String(nome)).asString();
}

// A label whose text ends at `direita` (a right-aligned box of `largura`).
report::Label& aDireitaInvoice(report::Band& b, double direita, double top, double largura, const QString& texto = {})
{
    // The box starts its own width to the left of the right edge: 704 with a width of 300 starts
    // at 404.
    return b.label(direita - largura, top, texto, Align::Right, largura).fixedBox(largura);
}

} // namespace

// ---------------------------------------------------------------- data

DadosInvoice CarregaDadosInvoice(const TF_InvoiceTotal& tela)
{
    DadosInvoice d;
    {
        // The address object lives only inside this block; what is needed from it is copied into
        // d.
        const TF_Endereco endereco;
        d.InvoiceRazao = endereco.InvoiceRazao;
        d.InvoiceEnd = {endereco.InvoiceEnd1, endereco.InvoiceEnd2, endereco.InvoiceEnd3, endereco.InvoiceEnd4,
                        endereco.InvoiceEnd5, endereco.InvoiceEnd6, endereco.InvoiceEnd7};
        // The office flag is a text, and only exactly "True" builds the "ISSUED AT" line.
        // Otherwise AssMontada stays empty, and the worksheet then skips that line.
        if (endereco.InvoiceOffice == u"True"_s)
            d.AssMontada = u"ISSUED AT "_s + endereco.InvoiceRazao + u" HEAD OFFICE - "_s
                           + session().constantes().EdLocPaisUp;
        d.E_Ass = {endereco.E_Ass1, endereco.E_Ass2, endereco.E_Ass3, endereco.E_Ass4, endereco.E_Ass5};
    }
    db::Query& inv = session().inv().qyInvoice;
    d.numero = campoNotaInvoice("Inv_NumeroInvoice");
    d.debCre = campoNotaInvoice("Inv_DebCre");
    const QDate data = inv.fieldByName(u"Inv_DataInvoice"_s).asDate();
    // An unset date becomes a null QDate, which DataInvoiceIngles turns into an empty text.
    d.data = db::dateSet(data) ? data : QDate();
    d.agenteFanta = campoNotaInvoice("Inv_AgenteFanta");
    d.agenteLin = {campoNotaInvoice("Inv_AgenteLin1"), campoNotaInvoice("Inv_AgenteLin2"),
                   campoNotaInvoice("Inv_AgenteLin3")};
    // The total is the one held in the invoice record; it is not worked out again from the lines
    // summed below.
    d.total = inv.fieldByName(u"Inv_InvoiceTot"_s).asFloat();
    // As the screen shows them: the reference, the document number of its
    // header, the comment and the currency's symbol.
    d.referencia = tela.DBE_Referencia->text();
    d.numDoc = tela.L_NumDoc->text();
    d.moeda = tela.DBLCB_Moeda->currentText();
    const QStringList comentario = tela.DBM_DescriReserva->toPlainText().split(u'\n');
    // Splitting an empty text still gives one empty string, so the first line is tested rather
    // than the list's size. A comment that opens with a blank line therefore counts as none,
    // whatever follows it.
    if (!comentario.value(0).isEmpty())
        d.comentario = comentario;

    db::Query& tot = session().inv().qyInvTot;
    double debitos = 0, creditos = 0;
    for (int n = 1; n <= 16; ++n) {
        DadosInvoice::Linha& l = d.linhas[std::size_t(n - 1)];
        // With the query closed or empty no field is read, and the sixteen lines keep their
        // initial values. Field names count from 1 and the array from 0, so It_Linha1 goes into
        // linhas[0].
        if (tot.active() && !tot.isEmpty()) {
            l.texto = tot.fieldByName(u"It_Linha%1"_s.arg(n)).asString();
            l.debito = tot.fieldByName(u"It_Debit%1"_s.arg(n)).asFloat();
            l.credito = tot.fieldByName(u"It_Credit%1"_s.arg(n)).asFloat();
        }
        debitos += l.debito;
        creditos += l.credito;
    }
    // Rounding once after the loop removes the residue of adding doubles: 0.1 + 0.2 comes out as
    // 0.30000000000000004 and is kept as 0.3.
    d.somaDebito = text::roundHalfEven(debitos, 2);
    d.somaCredito = text::roundHalfEven(creditos, 2);
    return d;
}

QString DataInvoiceIngles(const QDate& data, const QString& entre)
{
    static const char* const meses[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // This test also guards the table below: an invalid QDate has month 0, which would index
    // before its start.
    if (!data.isValid())
        return QString();
    // The fifth of March 2024 with one space as `entre` gives "Mar 5,  2024", with two spaces
    // after the comma. The month names come from the table, so the system's language does not
    // change them.
    return QLatin1String(meses[data.month() - 1]) + entre + QString::number(data.day()) + u",  "_s
           + QString::number(data.year());
}

QString ObsInvoice(const DadosInvoice& d)
{
    // Whatever is not a credit gets the debit wording.
    return d.credito() ? u"Please find below details about this credit note"_s
                       : u"Please find below details about this debit note"_s;
}

QString ValorInvoice(double valor)
{
    // The worksheet and the PDF both format their amounts here, so a change of format reaches
    // both.
    return text::formatAmount(valor);
}

// ---------------------------------------------------------------- layout

TF_InvoiceTotalPDF::TF_InvoiceTotalPDF()
{
    // The bands are 718 pixels wide and start 38 pixels from the paper's edge.
    const double margem = 38.0 * 25.4 / 96.0;
    // Pixels at 96 to the inch turned into millimetres: 38 pixels are about 10.05 mm.
    RLReport1.marginLeft = RLReport1.marginRight = RLReport1.marginTop = margem;
    RLReport1.title = u"Invoice"_s;

    // The texts are English on every installation: none goes through the
    // dictionary.
    report::Band& topo = RLReport1.titleBand(335);
    // Labels whose text changes with the invoice are kept in members for MontaInvoicePDF; those
    // created without a member are fixed wording.
    PDF_Label1 = &topo.label(16, 68).font(14, true);
    topo.rule(16, 92, 689);
    const double linhasEnd[] = {98, 112, 126, 142};
    for (std::size_t i = 0; i < 4; ++i)
        PDF_End[i] = &topo.label(16, linhasEnd[i]).font(8);
    // The right-hand address texts sit level with the first, third and fourth on the left, as they
    // do in the worksheet.
    PDF_End[4] = &aDireitaInvoice(topo, 704, 98, 300).font(8);
    PDF_End[5] = &aDireitaInvoice(topo, 704, 126, 300).font(8);
    PDF_End[6] = &aDireitaInvoice(topo, 704, 142, 300).font(8);
    topo.label(16, 184, u"TO:"_s);
    PDF_AgFanta = &topo.label(16, 205);
    for (std::size_t i = 0; i < 3; ++i)
        PDF_AgLin[i] = &topo.label(16, 221 + 16 * double(i));
    aDireitaInvoice(topo, 545, 184, 200, u"INVOICE NUMBER:"_s).font(10, true);
    PDF_Numero = &topo.label(552, 184).font(12, true);
    aDireitaInvoice(topo, 545, 205, 200, u"DATE:"_s).font(10, true);
    PDF_Data = &topo.label(552, 205).font(10, true);
    topo.label(600, 253, u"Against presentation"_s).font(8);
    topo.rule(16, 273, 689);
    PDF_LabCarrier = &topo.label(16, 282, u"Referencia"_s);
    RLL_Ref = &topo.label(112, 282);
    topo.label(16, 306, u"Doc Number"_s);
    RLL_Doc = &topo.label(112, 306);

    report::Band& nota = RLReport1.titleBand(62);
    // The comment's box ends at 545, just short of the frame at 557 that holds the kind of note.
    PDF_Descri = &nota.memo(16, 11, 529, 16);
    nota.frame(557, 8, 153, 54);
    PDF_DebCre = &nota.label(575, 25, QString(), Align::Center, 114).fixedBox(114).font(14, true);

    report::Band& linhas = RLReport1.summary(440);
    PDF_Obs = &linhas.label(16, 8).font(8);
    linhas.frame(16, 25, 690, 390);
    // Each pass draws one column as three stacked boxes: heading, lines and subtotal. They span 23
    // to 505, 512 to 601 and 608 to 697.
    for (const auto& [x, w] : {std::pair{23.0, 482.0}, {512.0, 89.0}, {608.0, 89.0}}) {
        linhas.frame(x, 33, w, 38);
        linhas.frame(x, 77, w, 265);
        linhas.frame(x, 348, w, 27);
    }
    linhas.label(23, 45, u"Description"_s, Align::Center, 482).fixedBox(482);
    linhas.label(512, 36, u"Debit"_s, Align::Center, 89).fixedBox(89);
    PDF_LabMoedaDebit = &linhas.label(512, 52, QString(), Align::Center, 89).fixedBox(89);
    linhas.label(608, 36, u"Credit"_s, Align::Center, 89).fixedBox(89);
    PDF_LabMoedaCredit = &linhas.label(608, 52, QString(), Align::Center, 89).fixedBox(89);
    for (std::size_t i = 0; i < 16; ++i) {
        // The sixteenth line starts at 82 + 16 * 15 = 322, still inside the lines' box, which ends
        // at 342. More lines or a larger step would need taller boxes.
        const double y = 82 + 16 * double(i);
        PDF_Linha[i] = &linhas.label(30, y).font(8);
        PDF_Debit[i] = &aDireitaInvoice(linhas, 597, y, 80).font(8);
        PDF_Credit[i] = &aDireitaInvoice(linhas, 693, y, 80).font(8);
    }
    aDireitaInvoice(linhas, 500, 354, 200, u"SUB TOTAL"_s);
    PDF_TotDebit = &aDireitaInvoice(linhas, 597, 354, 80);
    PDF_TotCredit = &aDireitaInvoice(linhas, 693, 354, 80);
    linhas.frame(23, 382, 482, 27);
    // One box spans both amount columns, from 512 to 697, because the total is a single figure.
    linhas.frame(512, 382, 185, 27);
    // The currency ends at 435, just before the box of the word "TOTAL", which starts at 440.
    PDF_LabMoedaTot = &aDireitaInvoice(linhas, 435, 388, 100);
    aDireitaInvoice(linhas, 500, 388, 60, u"TOTAL"_s);
    PDF_Total = &linhas.label(549, 387, QString(), Align::Center, 110).fixedBox(110).font(11, true);
    RL_EndTexto = &linhas.memo(16, 424, 689, 14);

    report::Band& assinatura = RLReport1.summary(110);
    PDF_AssMontada = &assinatura.label(24, 7);
    const double linhasAss[] = {28, 43, 58, 73, 88};
    for (std::size_t i = 0; i < 5; ++i)
        PDF_Ass[i] = &assinatura.label(24, linhasAss[i]).font(8);
    // These three labels on the right of the signature are blanked by MontaInvoicePDF, so they
    // take a position but show no text.
    PDF_Traco = &aDireitaInvoice(assinatura, 695, 55, 200);
    PDF_AssMontada2 = &aDireitaInvoice(assinatura, 695, 71, 200);
    RLLabel14 = &aDireitaInvoice(assinatura, 695, 87, 200);
}

void MontaInvoicePDF(const TF_InvoiceTotal& tela, TF_InvoiceTotalPDF& pdf)
{
    // The snapshot is taken when the filling runs, so it holds what the queries and the screen
    // contain at that moment.
    const DadosInvoice d = CarregaDadosInvoice(tela);
    pdf.PDF_Obs->setText(ObsInvoice(d));
    pdf.PDF_Label1->setText(d.InvoiceRazao);
    for (std::size_t i = 0; i < 7; ++i)
        pdf.PDF_End[i]->setText(d.InvoiceEnd[i]);
    pdf.PDF_AssMontada->setText(d.AssMontada);
    for (std::size_t i = 0; i < 5; ++i)
        pdf.PDF_Ass[i]->setText(d.E_Ass[i]);
    pdf.PDF_Data->setText(DataInvoiceIngles(d.data, u"  "_s));
    pdf.PDF_Numero->setText(d.numero);
    pdf.RLL_Ref->setText(d.referencia);
    pdf.RLL_Doc->setText(d.numDoc);
    for (report::Label* vazio : {pdf.PDF_Traco, pdf.PDF_AssMontada2, pdf.RLLabel14})
        vazio->setText(QString());
    pdf.PDF_Descri->lines = d.comentario;
    pdf.PDF_DebCre->setText(d.debCre);

    // A zero amount prints nothing.
    for (std::size_t i = 0; i < 16; ++i) {
        const DadosInvoice::Linha& l = d.linhas[i];
        pdf.PDF_Linha[i]->setText(l.texto);
        pdf.PDF_Debit[i]->setText(ValorInvoice(l.debito));
        // Line amounts are hidden only at zero cents, so a negative one is still printed here; the
        // sums below are left empty unless they are above zero.
        pdf.PDF_Debit[i]->visible = !text::sameCents(l.debito, 0);
        pdf.PDF_Credit[i]->setText(ValorInvoice(l.credito));
        pdf.PDF_Credit[i]->visible = !text::sameCents(l.credito, 0);
    }
    pdf.PDF_TotDebit->setText(text::toCents(d.somaDebito) > 0 ? ValorInvoice(d.somaDebito) : QString());
    pdf.PDF_TotCredit->setText(text::toCents(d.somaCredito) > 0 ? ValorInvoice(d.somaCredito) : QString());
    for (report::Label* m : {pdf.PDF_LabMoedaDebit, pdf.PDF_LabMoedaCredit, pdf.PDF_LabMoedaTot})
        m->setText(d.moeda);
    pdf.PDF_Total->setText(ValorInvoice(d.total));

    // The kind of text is set before TF_EndTextos is created, since that object is given no
    // argument saying which texts are wanted. The setting stays in the session afterwards.
    session().textos.TipoTextos = u"InvTotal"_s;
    const TF_EndTextos textos;
    pdf.RL_EndTexto->lines = textos.M_InvTotal;

    pdf.PDF_AgFanta->setText(d.agenteFanta);
    for (std::size_t i = 0; i < 3; ++i)
        pdf.PDF_AgLin[i]->setText(d.agenteLin[i]);
}

// ---------------------------------------------------------------- buttons

void ImprimeInvoice(TF_InvoiceTotal& tela)
{
    // Holds for the whole routine, including the early return when filling does not succeed.
    const ui::ButtonOffWhile ocupado(tela.SB_Print);
    TF_InvoiceTotalPDF pdf;
    // Nothing is sent to the printer unless the filling reports success.
    if (!documents::fill([&] { MontaInvoicePDF(tela, pdf); }))
        return;
    documents::printCopies(pdf.RLReport1, &tela);
}

void SalvaPdfInvoice(TF_InvoiceTotal& tela)
{
    TF_InvoiceTotalPDF pdf;
    documents::PdfSave save;
    save.prefix = u"Invoice_"_s;
    // The number is read straight from the query because the snapshot does not exist until the
    // callback runs.
    save.reference = campoNotaInvoice("Inv_NumeroInvoice");
    save.folder = documents::pastaAvisos();
    // The report is handed over with its layout only, and the callback puts the data in. It
    // captures pdf and tela by reference, so it must not be kept beyond this call.
    documents::savePdf(pdf.RLReport1, save, [&] { MontaInvoicePDF(tela, pdf); }, &tela);
}
