/*
 * Lays out the printed result sheet and fills it from the open result screen, for paper or for a
 * PDF file. The constructor places the fixed captions and keeps pointers to the empty labels, and
 * MontaRelatorioResultado later writes their texts. Both output functions build a fresh report and
 * pass the filling step as a callback.
 */
#include "results/U_Cost_ServPDF.h"

#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "results/U_CostSheetPDF.h"
#include "results/U_Cost_Serv.h"
#include "session/Session.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

// Makes an empty label of fixed width for a value that is filled in later. It returns a reference
// to the label held by the band, so callers can keep its address.
report::Label& valor(report::Band& b, double left, double top, double width, report::Align align = report::Align::Left)
{
    return b.label(left, top, QString(), align, width).fixedBox(width);
}

} // namespace

TF_Cost_ServPDF::TF_Cost_ServPDF()
{
    using report::Align;
    RLReport1.title = u"Resultado"_s;
    report::Band& b = RLReport1.columnHeader(400);
    const double w = RLReport1.bandWidth();
    RLL_Titulo = &valor(b, 0, 4, w, Align::Center).font(14, true);
    b.rule(w / 2 - 110, 26, 220);

    b.frame(8, 40, 702, 90);
    b.caption(14, 46, u"MASTER"_s).style.bold = true;
    // Each entry pairs a caption with the pointer that receives its value label. An entry dropped
    // from this table leaves its pointer unset, and MontaRelatorioResultado writes through all of
    // them.
    documents::poeLegendas(b, {
        {"Referência", true, 14, 66, &RLL_Ref, 120, 220},
        {"Conhecimento", true, 360, 66, &RLL_Conhec, 480, 220},
        {"Cliente", true, 14, 84, &RLL_Cliente, 120, 560},
        {"Fornecedor", true, 14, 102, &RLL_Forn, 120, 220},
        {"Finalização Operacional", true, 360, 102, &RLL_FinOper, 530, 170},
        {"Despachante", true, 14, 118, &RLL_Desp, 120, 220},
        {"Finalização Financeira", true, 360, 118, &RLL_Fin, 530, 170},
    });
    struct Caixa {
        const char* nome;
        double left;
        report::Label** total;
    };
    // The four boxes are 168 wide and start 178 apart, leaving gaps of 10. The last one ends at
    // 542 + 168 = 710, level with the 8 + 702 of the wide frames above and below.
    const Caixa caixas[] = {{"MASTER", 8, &RLL_T_Mas}, {"HOUSES", 186, &RLL_T_Hou}, {"COLLECT", 364, &RLL_T_CC},
                            {"PREPAID", 542, &RLL_T_PP}};
    for (const Caixa& c : caixas) {
        b.frame(c.left, 145, 168, 60);
        b.caption(c.left + 6, 150, QString::fromLatin1(c.nome)).style.bold = true;
        b.caption(c.left + 6, 168, u"TOTAIS"_s);
        *c.total = &valor(b, c.left + 60, 184, 100, Align::Right);
        (*c.total)->style.bold = true;
    }
    b.frame(8, 220, 702, 40);
    documents::poeLegendas(b, {
        {"Taxas", true, 14, 232, &RLL_TxData, 80, 100},
        {"US$", true, 200, 232, &RLL_TxUSD, 240, 90, true},
        {"EUR", true, 375, 232, &RLL_TxEUR, 415, 90, true},
    });
    b.frame(8, 275, 702, 34);
    b.caption(14, 285, u"RESULTADO"_s).style.bold = true;
    RLLabel96 = &valor(b, 200, 285, 150).font(10, true);
    RLLabel97 = &valor(b, 360, 285, 150, Align::Right).font(10, true);
    RLLabel98 = &valor(b, 520, 285, 80).font(10, true);
    RLL_Emissao = &valor(b, 430, 320, 140, Align::Right);
    b.field(report::SystemField::Kind::PrintDateTime, 575, 320, 135);

    RLReport1.pageFooter(48);
}

// Needs the sheet and process queries on the rows to be printed. Totals and result are copied as
// displayed on the screen, with its formatting, while the partner names and close dates come from
// the queries.
void MontaRelatorioResultado(TF_Cost_Serv& tela, TF_Cost_ServPDF& pdf)
{
    db::Query& folha = session().fin().qyCServ;
    db::Query& serv = session().serv().qyServ;
    // Runs on the screen's own qyBusca, replacing whatever that query held, and picks the rates
    // linked to this sheet's Cs_Codigo.
    const TaxasDocumento taxas =
        LeTaxasDocumento(tela.qyBusca, "S_Cost_ServTx", "CsTx_CodCost", folha.fieldByName(u"Cs_Codigo"_s).asInteger());

    pdf.Cabecalho.fill(u"CNPJ"_s);
    const QString tipo = tela.Ed_Tipo->text();
    // Stays empty for any other kind, in which case the title is just the translated "RESULTADO"
    // followed by two spaces.
    QString genero;
    if (tipo == u"serv"_s)
        genero = Tr(u"SERVIÇO"_s);
    else if (tipo == u"desp"_s)
        genero = Tr(u"Despacho"_s).toUpper();
    else if (tipo == u"truck"_s)
        genero = u"TRUCKING"_s;
    pdf.RLL_Titulo->text = Tr(u"RESULTADO"_s) + u"  "_s + genero;
    pdf.RLL_Emissao->text = Tr(u"Relatório"_s) + u" "_s + Tr(u"Emissão"_s).toLower();
    pdf.RLL_Ref->text = tela.DB_Referencia->text();
    pdf.RLL_Conhec->text = tela.DB_Conhecimento->text();
    pdf.RLL_Cliente->text = serv.fieldByName(u"Sv_ClienteFanta"_s).asString();
    pdf.RLL_Forn->text = serv.fieldByName(u"Sv_FornFanta"_s).asString();
    pdf.RLL_FinOper->text = db::dateSetText(serv.fieldByName(u"Sv_Finaliza"_s).asDate());
    pdf.RLL_Desp->text = serv.fieldByName(u"Sv_DespFanta"_s).asString();
    pdf.RLL_Fin->text = db::dateSetText(folha.fieldByName(u"Cs_Finaliza"_s).asDate());
    pdf.RLL_T_Mas->text = tela.DB_MaTotais->text();
    pdf.RLL_T_Hou->text = tela.DB_HoTotais->text();
    pdf.RLL_T_CC->text = tela.DB_CcTotais->text();
    pdf.RLL_T_PP->text = tela.DB_PpTotais->text();
    taxas.poe(*pdf.RLL_TxData, *pdf.RLL_TxUSD, *pdf.RLL_TxEUR);
    pdf.RLLabel96->text = tela.DBText1->text();
    pdf.RLLabel97->text = tela.DBEdit36->text();
    pdf.RLLabel98->text = tela.DBLookupComboBox4->currentText();
}

// The callback captures the local report by reference, so it is valid only while this call lasts.
void ImprimeResultado(TF_Cost_Serv& tela)
{
    TF_Cost_ServPDF pdf;
    ImprimeFolha(&tela, pdf.RLReport1, [&] { MontaRelatorioResultado(tela, pdf); });
}

void SalvaPdfResultado(TF_Cost_Serv& tela)
{
    TF_Cost_ServPDF pdf;
    SalvaPdfFolha(&tela, pdf.RLReport1, tela.DB_Referencia->text(), [&] { MontaRelatorioResultado(tela, pdf); });
}
