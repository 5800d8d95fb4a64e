/*
 * Builds the one-page sheet of a trucking master and either prints it or saves it as a PDF. Both
 * entry points first refuse to run unless the master and house rows are browsing, then create a
 * TF_TruckPDF, whose constructor lays out empty labels, and hand over MontaRelatorioMaster to fill
 * them. Values come from the current row of the session's master query and from labels of the open
 * editor, so both must stay on the same master until the filling ends. Nothing here keeps state
 * between two runs.
 */
#include "trucking/U_TruckPDF.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/MessageDlg.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"

#include <QGroupBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

// Adds the 99-high band for the company heading. The constructor calls this from its initialiser
// list, so RLReport1 must already be built by then, and this band is added ahead of the 432-high
// body.
report::Band& pdfBandaEmpresa(report::Report& r)
{
    return r.columnHeader(99);
}

// A value label of the sheet: plain, left, in a box it cannot leave.
report::Label& pdfValor(report::Band& b, double left, double top, double width, report::Align align = report::Align::Left)
{
    return b.label(left, top, QString(), align, width).fixedBox(width);
}

db::Query& pdfMaster()
{
    return session().truck().qyMaster;
}

// Reads from whichever master row is current at the moment of the call, so moving qyMaster halfway
// through the filling would mix two masters on one sheet.
QString pdfCampo(const char* nome)
{
    return pdfMaster().fieldByName(QLatin1String(nome)).asString();
}

// An empty or invalid date gives an empty text; 5 March 2024 gives "05/03/2024".
QString pdfData(const char* nome)
{
    const QDate d = pdfMaster().fieldByName(QLatin1String(nome)).asDate();
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// Takes just the time part of the field, without seconds: 14:30:45 gives "14:30".
QString pdfHora(const char* nome)
{
    const QDateTime t = pdfMaster().fieldByName(QLatin1String(nome)).asDateTime();
    return t.isValid() ? t.time().toString(u"HH:mm"_s) : QString();
}

// A date and its hour, each formatted alone and joined with one blank.
QString pdfMomento(const char* dia, const char* horario)
{
    // The blank is added even when a side is empty: a date without an hour ends in a blank, and
    // with both empty the text is a single blank, not an empty string.
    return pdfData(dia) + u" "_s + pdfHora(horario);
}

// Any state but Browse, on either the master or the house, shows the message and answers false.
// The callers can then just return, as the user has already been told.
bool pdfNavegando(TF_Truck& editor)
{
    const bool masterNavega = session().truck().DS_Master.state() == db::DsState::Browse;
    const bool houseNavega = session().serv().DS_Serv.state() == db::DsState::Browse;
    if (masterNavega && houseNavega)
        return true;
    editor.MD.execute(cadastro::textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                      PegaIdioma());
    return false;
}

} // namespace

// The value labels start empty, and their pointers are kept for the Preenche functions to write
// to. All positions share the coordinates of the 432-high band, so moving a box means moving its
// captions and values too.
TF_TruckPDF::TF_TruckPDF() : Cabecalho(pdfBandaEmpresa(RLReport1))
{
    using report::Align;
    RLReport1.title = u"Truck"_s;
    report::Band& b = RLReport1.columnHeader(432);
    const double w = RLReport1.bandWidth();
    RL_Titulo = &b.label(0, 8, QString(), Align::Center, w).fixedBox(w).font(14, true);
    RL_Data = &b.label(8, 40, QString(), Align::Right, 702).fixedBox(702);
    RL_Data->style.bold = true;

    // The boxes run from 8 to 710 across (8 + 702), and side-by-side boxes end on the same edge:
    // 472 + 238 and 262 + 448 both give 710. The lowest ends at 340 + 85 = 425, inside the band's
    // 432.
    b.frame(8, 64, 702, 30);
    b.frame(8, 96, 250, 65);
    b.frame(265, 96, 200, 65);
    b.frame(472, 96, 238, 65);
    b.frame(8, 164, 702, 65);
    b.frame(8, 232, 345, 105);
    b.frame(365, 232, 345, 105);
    b.frame(8, 340, 250, 85);
    b.frame(262, 340, 448, 85);

    // Each fixed caption of the sheet (bold where it heads a box) and the
    // value label beside or under it, placed as designed.
    documents::poeLegendas(b, {
        {"Ref. Master", true, 14, 72, &RL_RefMas, 100, 130},
        {"Num. Doc", true, 240, 72, &RL_NumDoc, 310, 180},
        {"Inclusão", true, 500, 72, &RL_Inclu, 565, 140},
        {"Origem", true, 14, 100, nullptr},
        {"Porto", false, 14, 118, &RL_Porto, 80, 175},
        {"Terminal", false, 14, 138, &RL_Terminal, 80, 175},
        {"Dead Line", true, 271, 100, nullptr},
        {"Carga", false, 271, 118, &RL_DLCarga1, 320, 140},
        {"Docs", false, 271, 138, &RL_DLDocs1, 320, 140},
        {"Transportadora", true, 14, 168, nullptr},
        {"Nome", false, 14, 186, &RL_Transpo, 120, 580},
        {"Ref. / Nr. Doc", false, 14, 206, &RL_RefTransp, 120, 250},
        {"Contato", false, 380, 206, &RL_ContTransp, 440, 260},
        {"Carga Total", true, 14, 236, nullptr},
        {"Peso Bruto", false, 14, 256, &RL_Peso, 110, 160, true},
        {"KG", false, 280, 256, nullptr},
        {"Cubagem", false, 14, 276, &RL_Cuba, 110, 160, true},
        {"M/3", false, 280, 276, nullptr},
        {"Nr. Vol.", false, 14, 296, &RL_Vol, 110, 160, true},
        {"Valor CIF", false, 14, 316, &RL_CIF, 110, 160, true},
        {"Datas", true, 371, 236, nullptr},
        {"Carregamento", false, 371, 256, &RL_DtCarr, 520, 180},
        {"Previsão de Saída", false, 371, 276, &RL_DtPrev, 520, 180},
        {"Saída Efetiva", false, 371, 296, &RL_DtSaida, 520, 180},
    });
    // Set on the "Valor CIF" row (top 316), in the column where "KG" and "M/3" stand; this unit is
    // a value label because the currency varies.
    RL_MdCIF = &pdfValor(b, 280, 316, 60);
    b.caption(472, 104, u"Finalização Operacional:"_s, Align::Center, 238).fixedBox(238).style.bold = true;
    RL_FinalOper = &pdfValor(b, 472, 128, 238, Align::Center).font(14, true);

    // The trip, the agent and the houses.
    RLLabel35 = &pdfValor(b, 14, 344, 238);
    RLLabel35->style.bold = true;
    RLL_Viagem = &pdfValor(b, 14, 370, 238);
    b.caption(268, 344, u"Agente"_s).style.bold = true;
    RL_Agente = &pdfValor(b, 268, 364, 430);
    b.caption(268, 390, u"House"_s).style.bold = true;
    RL_House = &pdfValor(b, 330, 390, 100);

    RLReport1.pageFooter(48);
    RLReport1.summary(44);
}

// Fills the company band, the title with the master's reference, and the print stamp.
void PreencheCabecalhoPDF(TF_Truck& editor, TF_TruckPDF& pdf)
{
    (void)editor;
    // No document asked: the third line is the company's site.
    pdf.Cabecalho.fill();
    pdf.RL_Titulo->text = u"TRUCK - "_s + pdfCampo("Mat_RefMaster");
    // Called before the two values are read, so that the stamp comes from the session's server
    // date and time and not from the workstation's clock.
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    pdf.RL_Data->text = c.HojeServidor.toString(u"dd/MM/yyyy"_s) + u" "_s + c.AgoraServidor.time().toString(u"HH:mm"_s);
}

// Copies plain fields straight from the master row, and takes from the editor's labels what the
// editor computes or words itself.
void PreencheDadosPDF(TF_Truck& editor, TF_TruckPDF& pdf)
{
    pdf.RL_RefMas->text = pdfCampo("Mat_RefMaster");
    pdf.RL_NumDoc->text = pdfCampo("Mat_NrMaster");
    pdf.RL_Inclu->text = pdfMomento("Mat_InclusaoDt", "Mat_InclusaoHr");
    pdf.RL_Porto->text = pdfCampo("Mat_OriPortoNome");
    pdf.RL_Terminal->text = pdfCampo("Mat_OriTermNome");
    pdf.RL_DLCarga1->text = pdfMomento("Mat_DLCargaDt", "Mat_DLCargaHr");
    pdf.RL_DLDocs1->text = pdfMomento("Mat_DLDocDt", "Mat_DLDocHr");
    // Date alone, without an hour; the large centred value stays empty while the master has no
    // such date.
    pdf.RL_FinalOper->text = pdfData("Mat_FinalOperDt");
    pdf.RL_Transpo->text = pdfCampo("Mat_OriTranspNome");
    pdf.RL_RefTransp->text = pdfCampo("Mat_NrDocForn");
    pdf.RL_ContTransp->text = pdfCampo("Mat_Contato");
    // The totals as stored, in the editor's formats (an empty one prints
    // empty): the master page's labels are only refreshed when that page
    // shows, and goods saved from the house page change them.
    editor.SomaTotaisMaster();
    // Both sums must run before the five label texts below are copied, or the sheet would carry
    // the labels' earlier contents.
    editor.SomaCIFMaster();
    pdf.RL_Peso->text = editor.L_Peso->text();
    pdf.RL_Cuba->text = editor.L_Cuba->text();
    pdf.RL_Vol->text = editor.L_Vol->text();
    pdf.RL_CIF->text = editor.L_CIF->text();
    pdf.RL_MdCIF->text = editor.L_MD->text();
    pdf.RL_DtCarr->text = pdfMomento("Mat_CarregDt", "Mat_CarregHr");
    pdf.RL_DtPrev->text = pdfMomento("Mat_PrevSaidaDt", "Mat_PrevSaidaHr");
    pdf.RL_DtSaida->text = pdfMomento("Mat_SaidaRealDt", "Mat_SaidaRealHr");
    // The trip box's heading and text, and the house label below, are copied as the editor shows
    // them now; they are not recomputed here.
    pdf.RLLabel35->text = editor.GB_Viagem->title();
    pdf.RLL_Viagem->text = editor.L_Viagem->text();
    pdf.RL_Agente->text = pdfCampo("Mat_AgenteNome");
    pdf.RL_House->text = editor.L_HBLM->text();
}

void MontaRelatorioMaster(TF_Truck& editor, TF_TruckPDF& pdf)
{
    PreencheCabecalhoPDF(editor, pdf);
    PreencheDadosPDF(editor, pdf);
}

// The sheet is filled completely before printing starts, and when the filling answers false
// nothing is printed. The report lives on the stack, for this call alone.
void ImprimeMaster(TF_Truck& editor)
{
    if (!pdfNavegando(editor))
        return;
    TF_TruckPDF pdf;
    if (!documents::fill([&] { MontaRelatorioMaster(editor, pdf); }))
        return;
    documents::printCopies(pdf.RLReport1, &editor);
}

void SalvaPdfMaster(TF_Truck& editor)
{
    if (!pdfNavegando(editor))
        return;
    documents::PdfSave save;
    save.prefix = u"TR_"_s;
    save.reference = pdfCampo("Mat_RefMaster");
    TF_TruckPDF pdf;
    // The filling is passed on as a function instead of being run here first; it holds references
    // to the editor and to the local pdf, so it must not be kept beyond this call.
    documents::savePdf(pdf.RLReport1, save, [&] { MontaRelatorioMaster(editor, pdf); }, &editor);
}
