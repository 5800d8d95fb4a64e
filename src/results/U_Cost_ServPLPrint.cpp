/*
 * Lays out the one-page P/L detail and fills it from the screen. The constructor builds the whole
 * layout and keeps the labels reachable by name in Rotulos; MontaRelatorioPL then copies the
 * screen's texts into them, so no figure is worked out again here. Printing and PDF share that
 * fill: each creates its own layout and passes the fill as a callback.
 */
#include "results/U_Cost_ServPLPrint.h"

#include "company/U_Endereco.h"
#include "documents/Documents.h"
#include "results/U_CostSheetDetalhePrint.h"
#include "results/U_CostSheetPDF.h"
#include "results/U_Cost_ServPL.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

TF_Cost_ServPLPrint::TF_Cost_ServPLPrint()
{
    pl::cabecalhoPL(RLReport1, RLL_Razao, RLL_Titulo);
    const double w = RLReport1.bandWidth();

    report::Band& b = RLReport1.columnHeader(420);
    const QStringList tres{u"LOC"_s, u"USD"_s, u"EUR"_s};
    pl::caixaPL(b, Rotulos, 0, 0, {u"MASTER"_s}, u"PP - ORIGINAL"_s, u"PP - ABERTO"_s, "M", tres);
    pl::caixaPL(b, Rotulos, 0, 90, {u"HOUSE"_s}, u"PP - ORIGINAL"_s, u"PP - ABERTO"_s, "H", tres);
    // A process has no client commissions, and its invoices are not printed:
    // both boxes stay empty.
    pl::caixaPL(b, Rotulos, 0, 180, {u"COMISSÃO"_s, u"CLIENTE"_s}, u"ORIGINAL"_s, u"ABERTO"_s, "C", tres);
    pl::caixaPL(b, Rotulos, 0, 270, {u"INVOICE"_s}, u"ORIGINAL"_s, u"ABERTO"_s, "I", {u"USD"_s, u"EUR"_s});

    // The first four totals give a label pointer in place of a caption, and MontaRelatorioPL later
    // fills those captions with translated text. The last two carry their caption here.
    pl::totaisPL(b, Rotulos, w,
                 {{"", RLL_M_Pag, "RLL_M_Pag", &RLL_Master},
                  {"", RLL_H_Rec, "RLL_H_Rec", &RLL_House},
                  {"", RLL_I_Liq, "RLL_I_Liq", &RLL_Invoice},
                  {"", RLL_C_Pag, "RLL_C_Pag", &RLL_Comiss},
                  {"Finalização Financeira", RLL_T_Pag, "RLL_T_Pag"},
                  {"RESULTADO", RLLResult, "RLLResult"}});
    RLLResult->style.bold = true;

    pl::impressaoPL(RLReport1, b, RLL_Data, RLM_MemoObs, u"OBSERVAÇÃO"_s);
}

// Copies the texts as the screen shows them at this moment, so the screen must already be
// calculated for the page to carry figures.
void MontaRelatorioPL(TF_Cost_ServPL& tela, TF_Cost_ServPLPrint& pdf)
{
    {
        // The block ends the address object's life once the name is copied.
        const TF_Endereco endereco;
        pdf.RLL_Razao->text = endereco.EdRazao;
    }
    pdf.RLL_Titulo->text = tela.windowTitle();
    // Only the MASTER and HOUSE boxes are filled; the invoice box stays
    // empty as the commission one.
    QStringList paineis = tela.NomesPaineis();
    // The name's prefix decides: p_M_Pag and p_H_Rec would pass, while a name starting with p_I_
    // is dropped before preencheCaixas sees it.
    paineis.removeIf([](const QString& n) { return !n.startsWith(u"p_M_"_s) && !n.startsWith(u"p_H_"_s); });
    pl::preencheCaixas(pdf.Rotulos, paineis, tela);
    pdf.RLL_Master->text = u"Master "_s + Tr(u"Pago"_s);
    pdf.RLL_House->text = u"House "_s + Tr(u"Recebido"_s);
    pdf.RLL_Invoice->text = u"Invoice "_s + Tr(u"Liquidada"_s);
    pdf.RLL_Comiss->text = Tr(u"Comissão"_s) + u" "_s + Tr(u"Paga"_s);
    const QString sigla = session().constantes().EdLocSigla;
    pdf.RLL_M_Pag->text = tela.p_M_Pag->text();
    pdf.RLL_H_Rec->text = tela.p_H_Rec->text();
    pdf.RLL_T_Pag->text = tela.pFinalizacao->text();
    pdf.RLLResult->text = tela.pResult->text();
    // A currency caption is found under its total's name plus "MD", so renaming a total in the
    // constructor means renaming it here too. The close total shows a date and gets no currency.
    for (const char* nome : {"RLL_M_PagMD", "RLL_H_RecMD", "RLLResultMD"})
        pdf.Rotulos.value(QLatin1String(nome))->text = sigla;
    pl::preencheImpressao(*pdf.RLL_Data, *pdf.RLM_MemoObs, tela.M_Obs->toPlainText());
}

void ImprimeDetalhePLServ(TF_Cost_ServPL& tela)
{
    TF_Cost_ServPLPrint pdf;
    // The layout is a local captured by reference, so the fill has to run before this call
    // returns.
    ImprimeFolha(&tela, pdf.RLReport1, [&] { MontaRelatorioPL(tela, pdf); });
}

void SalvaPdfDetalhePLServ(TF_Cost_ServPL& tela)
{
    TF_Cost_ServPLPrint pdf;
    SalvaPdfFolha(&tela, pdf.RLReport1, tela.L_Refe->text(), [&] { MontaRelatorioPL(tela, pdf); });
}
