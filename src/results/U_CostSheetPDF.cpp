/*
 * Lays out a result sheet page, fills it with the texts on the screen and sends it to the printer
 * or to a PDF. The constructors create the bands and empty labels and keep pointers to them;
 * MontaRelatorioResultado later writes the texts through those pointers. The exchange rates take
 * another path: LeTaxasDocumento reads them from their table and TaxasDocumento::poe formats them.
 * ImprimeResultado and SalvaPdfResultado each build a new page and hand over the filling as a
 * function, which the print or save routine runs.
 */
#include "results/U_CostSheetPDF.h"

#include "data/U_DM_Fin.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "results/U_CostSheet.h"
#include "session/Session.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Callers keep the address of the label returned here, so the band must not move its labels when
// more are added.
report::Label& valor(report::Band& b, double left, double top, double width, report::Align align = report::Align::Left)
{
    return b.label(left, top, QString(), align, width).fixedBox(width);
}

// The top of each group's caption line, and its columns' lefts.
constexpr double kTopoGrupo[] = {150, 200, 250, 300};
// Each column ends before the next begins: 110 + 115 = 225, under 230, and the last ends at 585,
// under the total's 590. The total ends at 705, inside the rule that runs from 8 to 710.
constexpr double kColuna[] = {110, 230, 350, 470};
constexpr double kColunaTotal = 590;
constexpr double kLarguraColuna = 115;

// One group: its name, the four column captions and, under them, the four
// figures and the total.
void grupo(report::Band& b, int i, const QString& nome, report::Label* (&legendas)[4], report::Label* (&figuras)[4],
           report::Label*& total)
{
    // For the first group topo is 150: captions at 150, name at 159, figures at 168 and the rule
    // at 190, ten above the next group's 200.
    const double topo = kTopoGrupo[i];
    b.caption(8, topo + 9, nome).style.bold = true;
    for (int c = 0; c < 4; ++c) {
        // Both arrays are taken by reference with their size of four, so a shorter array does not
        // compile and this loop cannot run past the end.
        legendas[c] = &valor(b, kColuna[c], topo, kLarguraColuna, report::Align::Right);
        legendas[c]->style.bold = true;
        figuras[c] = &valor(b, kColuna[c], topo + 18, kLarguraColuna, report::Align::Right);
    }
    b.caption(kColunaTotal, topo, u"TOTAIS"_s, report::Align::Right, kLarguraColuna).fixedBox(kLarguraColuna).style.bold =
        true;
    total = &valor(b, kColunaTotal, topo + 18, kLarguraColuna, report::Align::Right);
    total->style.bold = true;
    b.rule(8, topo + 40, 702);
}

QString texto(const QLineEdit* caixa)
{
    // A null box gives an empty text, so its label prints blank.
    return caixa ? caixa->text() : QString();
}

} // namespace

// Cabecalho is built from a band of RLReport1, so the report must stay declared before it. This
// band is also added before the derived class adds its own, which puts the company at the head.
DocumentoResultado::DocumentoResultado() : Cabecalho(RLReport1.columnHeader(99))
{
}

// The label pointers have no initial value; each must be set here before MontaRelatorioResultado
// writes through it.
TF_CostSheetPDF::TF_CostSheetPDF()
{
    using report::Align;
    RLReport1.title = u"Resultado"_s;
    report::Band& b = RLReport1.columnHeader(470);
    const double w = RLReport1.bandWidth();
    RLL_Titulo = &valor(b, 0, 4, w, Align::Center).font(14, true);
    // Underlined as designed: a rule under the title.
    b.rule(w / 2 - 110, 26, 220);
    // Ends at 570, just left of the print date and time at 575, so the two read as one phrase.
    RLL_Emissao = &valor(b, 430, 34, 140, Align::Right);
    b.field(report::SystemField::Kind::PrintDateTime, 575, 34, 135);

    b.frame(8, 56, 702, 84);
    // Each entry passes the address of a label pointer, through which the member is set.
    documents::poeLegendas(b, {
        {"Número", true, 14, 62, &RLL_Ref, 120, 220},
        {"Documento", true, 360, 62, &RLL_Doc, 480, 220},
        {"Agente", true, 14, 82, &RLL_Age, 120, 220},
        {"Transporte", true, 360, 82, &RLL_Tra, 480, 220},
        {"Origem", true, 14, 102, &RLL_Ori, 120, 220},
        {"Terminal", true, 360, 102, &RLL_Ter, 480, 220},
        {"Saída Efetiva", true, 14, 120, &RLL_Out, 120, 220},
        {"Finalização Financeira", true, 360, 120, &RLL_Fin, 520, 180},
    });

    grupo(b, 0, u"MASTER"_s, RLL_Mas, RLL_M, RLL_T_Mas);
    grupo(b, 1, u"HOUSES"_s, RLL_Hou, RLL_H, RLL_T_Hou);
    grupo(b, 2, u"COLLECT"_s, RLL_CC, RLL_C, RLL_T_CC);
    grupo(b, 3, u"PREPAID"_s, RLL_PP, RLL_P, RLL_T_PP);

    // "M/3" has a null pointer because it is only a caption, the unit after the cubage.
    documents::poeLegendas(b, {
        {"Houses", true, 14, 360, &RLLabel104, 80, 80, true},
        {"Cubagem", true, 200, 360, &RLLabel105, 280, 90, true},
        {"M/3", false, 375, 360, nullptr},
        {"Comissão Cliente", true, 440, 360, &RLL_Comis, 590, 115, true},
        {"Taxas", true, 14, 390, &RLL_TxData, 80, 100},
        {"US$", true, 200, 390, &RLL_TxUSD, 240, 90, true},
        {"EUR", true, 375, 390, &RLL_TxEUR, 415, 90, true},
    });
    b.frame(8, 420, 702, 34);
    b.caption(14, 430, u"RESULTADO"_s).style.bold = true;
    RLLabel96 = &valor(b, 200, 430, 150).font(10, true);
    RLLabel97 = &valor(b, 360, 430, 150, Align::Right).font(10, true);
    RLLabel98 = &valor(b, 520, 430, 80).font(10, true);

    RLReport1.pageFooter(48);
}

void MontaRelatorioResultado(TF_CostSheet& tela, TF_CostSheetPDF& pdf)
{
    // Unlike the other figures, the rates come from the stored rows, so a rate still being edited
    // is not printed. The search query of the screen is borrowed for this and loses what it held;
    // qyCost must stand on the sheet shown.
    const TaxasDocumento taxas = LeTaxasDocumento(tela.qyBusca, "S_CostSheetTaxa", "CsTx_CodResult",
                                                  session().fin().qyCost.fieldByName(u"Cs_Codigo"_s).asInteger());

    pdf.Cabecalho.fill(u"CNPJ"_s);
    pdf.RLL_Titulo->text = Tr(u"RESULTADO"_s) + u"  TRUCKING"_s;
    pdf.RLL_Emissao->text = Tr(u"Relatório"_s) + u" "_s + Tr(u"Emissão"_s).toLower();
    pdf.RLL_Ref->text = texto(tela.DB_RefMaster);
    pdf.RLL_Doc->text = texto(tela.DB_Documento);
    pdf.RLL_Age->text = texto(tela.DB_Agente);
    pdf.RLL_Tra->text = texto(tela.DB_Transp);
    pdf.RLL_Ori->text = texto(tela.DB_Origem);
    pdf.RLL_Ter->text = texto(tela.DB_Terminal);
    pdf.RLL_Out->text = texto(tela.DB_Saida);
    pdf.RLL_Fin->text = texto(tela.DBDateEdit1);

    struct Grupo {
        const char* prefixo;
        QLabel* legendas[4];
        // These point to the first of four labels in the page's arrays.
        report::Label** rotulos;
        report::Label** figuras;
        report::Label* total;
    };
    const Grupo grupos[] = {
        {"Ma", {tela.L_Frete_1, tela.L_AdVal_1, tela.L_Pedag_1, tela.L_OutMas}, pdf.RLL_Mas, pdf.RLL_M, pdf.RLL_T_Mas},
        {"Ho", {tela.L_Frete_2, tela.L_AdVal_2, tela.L_Pedag_2, tela.L_OutHou}, pdf.RLL_Hou, pdf.RLL_H, pdf.RLL_T_Hou},
        {"Cc", {tela.L_Frete_3, tela.L_AdVal_3, tela.L_Pedag_3, tela.L_OutCC}, pdf.RLL_CC, pdf.RLL_C, pdf.RLL_T_CC},
        {"Pp", {tela.L_Frete_4, tela.L_AdVal_4, tela.L_Pedag_4, tela.L_OutPP}, pdf.RLL_PP, pdf.RLL_P, pdf.RLL_T_PP},
    };
    const char* itens[] = {"Frete", "AdVal", "Pedag", "Outros"};
    for (const Grupo& g : grupos) {
        // The screen's boxes are found by name: "Cs_" + "Ma" + "Frete" gives "Cs_MaFrete", and the
        // group's total is "Cs_MaTotais". Renaming a box breaks this link without a compile error.
        const QString prefixo = u"Cs_"_s + QLatin1String(g.prefixo);
        for (int i = 0; i < 4; ++i) {
            // The captions are copied from the screen, so the paper shows the wording in use
            // there. These labels, unlike the boxes, are not tested for null.
            g.rotulos[i]->text = g.legendas[i]->text();
            g.figuras[i]->text = texto(tela.Caixa(prefixo + QLatin1String(itens[i])));
        }
        g.total->text = texto(tela.Caixa(prefixo + u"Totais"_s));
    }
    pdf.RLLabel104->text = texto(tela.DB_Houses);
    pdf.RLLabel105->text = texto(tela.DB_Cuba);
    pdf.RLL_Comis->text = texto(tela.DB_Comissao);

    taxas.poe(*pdf.RLL_TxData, *pdf.RLL_TxUSD, *pdf.RLL_TxEUR);

    pdf.RLLabel96->text = texto(tela.DBText1);
    pdf.RLLabel97->text = texto(tela.DBEdit36);
    pdf.RLLabel98->text = tela.DBLookupComboBox4->currentText();
}

TaxasDocumento LeTaxasDocumento(db::Query& q, const char* tabela, const char* ligacao, int folha)
{
    // The rates as the sheet's list holds them: the last US dollar and euro
    // rows win, and the date of the last of either serves both.
    TaxasDocumento t;
    q.close();
    // The table and link column become part of the SQL text, while the sheet's code is bound as a
    // parameter. The order by code decides which row counts as last.
    q.SQL = QStringList{u"SELECT * from "_s + QLatin1String(tabela), u"LEFT OUTER JOIN A_Moeda"_s,
                        u"ON CsTx_Moeda = Mo_Codigo"_s, u"where "_s + QLatin1String(ligacao) + u" = :pp1"_s,
                        u"Order by CsTx_Codigo"_s};
    q.paramByName(u"pp1"_s).setAsInteger(folha);
    q.open();
    // Closes the borrowed query on every way out, an exception included.
    const db::CloseOnExit fecha(q);
    // With dollar 5.10 on day 1, euro 5.60 on day 2 and dollar 5.20 on day 3, the result is dollar
    // 5.20, euro 5.60 and day 3.
    for (; !q.eof(); q.next()) {
        if (q.fieldByName(u"Mo_Dolar"_s).asBoolean()) {
            t.dolar = q.fieldByName(u"CsTx_Taxa"_s).asFloat();
            t.data = q.fieldByName(u"CsTx_DataTx"_s).asDate();
        }
        if (q.fieldByName(u"Mo_Euro"_s).asBoolean()) {
            t.euro = q.fieldByName(u"CsTx_Taxa"_s).asFloat();
            t.data = q.fieldByName(u"CsTx_DataTx"_s).asDate();
        }
    }
    return t;
}

void TaxasDocumento::poe(report::Label& rotuloData, report::Label& rotuloDolar, report::Label& rotuloEuro) const
{
    rotuloData.text = data.isValid() ? data.toString(u"dd/MM/yyyy"_s) : QString();
    // A currency with no row keeps its initial 0 and prints as zero, not as a blank.
    rotuloDolar.text = text::formatFloat(u"#,##0.000"_s, dolar);
    rotuloEuro.text = text::formatFloat(u"#,##0.000"_s, euro);
}

void ImprimeFolha(QWidget* tela, const report::Report& layout, const std::function<void()>& monta)
{
    // When filling reports failure, no copies dialog is opened.
    if (!documents::fill(monta))
        return;
    documents::printCopies(layout, tela);
}

void SalvaPdfFolha(QWidget* tela, const report::Report& layout, const QString& referencia,
                   const std::function<void()>& monta)
{
    documents::PdfSave save;
    save.prefix = u"PL_"_s;
    save.reference = referencia;
    // The filling is passed on, not run here, so the layout is still blank at this point.
    documents::savePdf(layout, save, monta, tela);
}

void ImprimeResultado(TF_CostSheet& tela)
{
    // The page lives only in this call and the function borrows it by reference, so printing must
    // be finished when ImprimeFolha returns.
    TF_CostSheetPDF pdf;
    ImprimeFolha(&tela, pdf.RLReport1, [&] { MontaRelatorioResultado(tela, pdf); });
}

void SalvaPdfResultado(TF_CostSheet& tela)
{
    TF_CostSheetPDF pdf;
    // The file's reference comes from the master's row, not from the box on the screen.
    SalvaPdfFolha(&tela, pdf.RLReport1, session().fin().qyMaster.fieldByName(u"Mat_RefMaster"_s).asString(),
                  [&] { MontaRelatorioResultado(tela, pdf); });
}
