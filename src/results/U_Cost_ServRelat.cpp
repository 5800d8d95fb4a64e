/*
 * Shows the filtered processes and, by the mode in EdPar, hands them to the Excel options or
 * writes them into a P/L workbook. In P/L mode LotePL checks the currencies and the row count,
 * then MontaPL writes the heading and sends a separate pass over the list through
 * EscreveProcessos, which calculates and writes one process at a time. The list is the session's
 * shared qyPesq, so it must stay open with the filter's result meanwhile. The column letters of
 * EscreveCabecalho and EscreveLinha describe one layout and must change together.
 */
#include "results/U_Cost_ServRelat.h"

#include "periodo/RodapePeriodo.h"
#include "company/U_Endereco.h"
#include "platform/db/Lookup.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Reserva.h"
#include "results/LeituraPLServ.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_CostSheetDetalhe.h"
#include "results/U_Cost_ServRelatPre.h"
#include "results/U_Cost_ServPL.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace plserv {

using plperiodo::cabeca;
using plperiodo::col;

// The comparison is exact and case-sensitive, so an empty kind gives "CC", and so would "SERV".
QString Lado(const QString& tipo)
{
    return tipo == u"serv"_s || tipo == u"desp"_s || tipo == u"truck"_s ? u"PP"_s : u"CC"_s;
}

void EscreveCabecalho(excel::Sheet& s, const QString& empresa, const QString& periodo, const QString& escolhas,
                      const QString& lado)
{
    plperiodo::EscreveTopo(s, {empresa, periodo, escolhas, lado});
    const QString sigla = session().constantes().EdLocSigla;
    const QStringList moedas{sigla, u"US$"_s, u"Oth"_s};
    cabeca(s, 5, "A", u"Ref."_s);
    cabeca(s, 6, "A", u"Master"_s);
    cabeca(s, 5, "B", Tr(u"Finalização"_s));
    cabeca(s, 6, "B", Tr(u"Operacional"_s));
    cabeca(s, 5, "C", Tr(u"Finalização"_s));
    cabeca(s, 6, "C", Tr(u"Financeira"_s));
    cabeca(s, 5, "D", u"HOUSE - "_s + lado, "I");
    // Two groups of three currencies, in the order local, US$, others. EscreveLinha puts the
    // original amounts in D to F and the open ones in G to I; the MASTER block repeats this in K
    // to P.
    plperiodo::bloco(s, {{"D", "E", "F"}, {"G", "H", "I"}}, 3, moedas);
    cabeca(s, 5, "K", u"MASTER - "_s + lado, "P");
    plperiodo::bloco(s, {{"K", "L", "M"}, {"N", "O", "P"}}, 3, moedas);
    // The separators are not centred.
    for (const char* sep : {"J", "Q"})
        s.cell(5, col(sep)).setValue(u"."_s);
    // These columns hold a single figure in local currency, so row 7 shows the local symbol
    // instead of a group of three.
    const struct {
        const char* coluna;
        QString l5, l6;
    } soltas[] = {
        {"R", u"House"_s, Tr(u"Retenção"_s)}, {"S", u"House"_s, Tr(u"Recebido"_s)},
        {"T", u"Master"_s, Tr(u"Paga"_s)},    {"U", Tr(u"RESULTADO"_s), Tr(u"em"_s)},
    };
    for (const auto& c : soltas) {
        cabeca(s, 5, c.coluna, c.l5);
        cabeca(s, 6, c.coluna, c.l6);
        cabeca(s, 7, c.coluna, sigla);
    }
    cabeca(s, 5, "V", Tr(u"Tipo"_s));
    cabeca(s, 5, "W", u"Ref."_s);
    cabeca(s, 6, "W", u"Master"_s);
    // The client and seller heads keep the sheet's own alignment.
    s.cell(6, col("X")).setValue(Tr(u"Cliente"_s));
    s.cell(6, col("Y")).setValue(Tr(u"Vendedor"_s));
}

// Writes one process across A to Y. The reference goes into both A and W, and the separator
// columns J and Q get no value here.
void EscreveLinha(excel::Sheet& s, int linha, const LinhaProcesso& p, const pl::serv::TotaisPLServ& t)
{
    plperiodo::celulaTexto(s, linha, "A", p.referencia);
    plperiodo::celulaData(s, linha, "B", p.operacional);
    plperiodo::celulaData(s, linha, "C", p.financeira);
    const struct {
        const char* coluna;
        double v;
    } valores[] = {
        {"D", t.HouOriLoc}, {"E", t.HouOriUsd}, {"F", t.HouOriOutras}, {"G", t.HouAbeLoc},
        {"H", t.HouAbeUsd}, {"I", t.HouAbeOutras}, {"K", t.MasOriLoc}, {"L", t.MasOriUsd},
        {"M", t.MasOriOutras}, {"N", t.MasAbeLoc}, {"O", t.MasAbeUsd}, {"P", t.MasAbeOutras},
        {"R", t.RetencaoAdiantamento}, {"S", t.HouRecebido}, {"T", t.MasPago}, {"U", t.Resultado},
    };
    for (const auto& v : valores)
        plperiodo::valor(s, linha, v.coluna, v.v);
    // The colour follows the result rounded to two decimals, not the raw figure: 0.004 rounds to
    // 0.00, is not above zero and comes out red like a loss, while 0.006 rounds to 0.01 and comes
    // out blue.
    s.cell(linha, col("U")).setFontColorBgr(text::roundHalfEven(t.Resultado, 2) > 0 ? excel::kBlue : excel::kRed);
    s.cell(linha, col("V")).setValue(t.Situacao);
    plperiodo::celulaTexto(s, linha, "W", p.referencia);
    plperiodo::celulaTexto(s, linha, "X", p.cliente);
    plperiodo::celulaTexto(s, linha, "Y", p.vendedor);
}

// The four fields EscreveProcessos looks up by name, plus the process key for the lookups that are
// handed the list itself. A field newly read there has to be added here as well, since the
// export's pass carries only these columns.
QStringList ColunasLidas()
{
    return {u"Sv_Codigo"_s, u"Sv_Referencia"_s, u"Sv_Finaliza"_s, u"Sv_ClienteFanta"_s, u"Sv_VendNome"_s};
}

int EscreveProcessos(excel::Sheet& s, db::Query& lista, const std::function<void()>& avanca, int limite)
{
    plperiodo::Finalizacoes financeiras = plperiodo::LeFinalizacoesServ();
    // Each process's P/L rows come with its batch, a few statements a batch
    // rather than several a process; the figures are worked out as the
    // process's own P/L detail works them out, without its Nota Fiscal step.
    pl::serv::LotePLServ lote;
    // Currencies and the settled-items setting are read once before the loop, so every row of the
    // workbook is calculated on the same basis.
    const MoedasPL moedas = PegaMoedasPL(session().connection());
    const bool somaLiquidadas = pl::serv::SomaLiquidadas();
    const pl::Traduz traduz = [](const QString& t) { return Tr(t); };
    int linha = plperiodo::kPrimeiraLinha;
    lista.first();
    // Field positions are resolved once, as they are the same for each row of the pass.
    const int referencia = lista.fieldIndex(u"Sv_Referencia"_s);
    const int operacional = lista.fieldIndex(u"Sv_Finaliza"_s);
    const int cliente = lista.fieldIndex(u"Sv_ClienteFanta"_s);
    const int vendedor = lista.fieldIndex(u"Sv_VendNome"_s);
    // The row number doubles as the counter: the difference is how many rows are already written.
    // With the first row at 8 and a limit of 2, rows 8 and 9 are written and the loop stops at 10,
    // answering 9.
    for (; !lista.eof() && linha - plperiodo::kPrimeiraLinha < limite; lista.next()) {
        avanca();
        LinhaProcesso p;
        p.referencia = lista.field(referencia).asString();
        p.operacional = lista.field(operacional).asDate();
        // A null pointer means no close date was found, and the invalid QDate carries that on to
        // the cell.
        const QDate* financeira = financeiras.linha(lista);
        p.financeira = financeira ? *financeira : QDate();
        p.cliente = lista.field(cliente).asString();
        p.vendedor = lista.field(vendedor).asString();
        // A new input for each process keeps the previous one's amounts out. Its currencies are
        // set before the batch fills in the rows.
        pl::serv::Entrada e;
        e.moedaLocal = moedas.local;
        e.moedaDolar = moedas.dolar;
        e.somaLiquidadas = somaLiquidadas;
        lote.entrada(lista, e);
        EscreveLinha(s, linha, p, pl::serv::calcula(e, traduz).totais);
        // Released only after the row's last cell is written, so nothing later may go back to it.
        s.release(linha);
        ++linha;
    }
    return linha - 1;
}

} // namespace plserv

// The kind is read from the shared list's current row and not looked up by `processo`, so both
// must mean the same process or the editor opens under the wrong kind.
void AbreProcessoResultado(QWidget* owner, int processo)
{
    const QString tipo = db::currentText(session().truck().qyPesq, u"Sv_TipoParam"_s);
    AbreReserva(owner, processo, tipo, PalavraTipoProcesso(tipo));
}

TF_Cost_ServRelat::TF_Cost_ServRelat(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoResultadoServ(), "F_Cost_ServRelat",
                                   u"TF_Cost_ServRelatExcel"_s, owner)
{
    qyBusca.setObjectName(u"qyBusca"_s);
    qyBusca.setConnection(&session().connection());
    qyBusca.cachedUpdates = false;
    // Never shown: it only carries the mode, which the filter screen sets in PreparaLista.
    EdPar = named(new QLineEdit(this), "EdPar");
    EdPar->hide();
    // SB_Reserva and GB_Quant are further names for the frame's own button and group box, not new
    // widgets.
    SB_Reserva = SB_Abrir;
    GB_Quant = named(GB_Qte, "GB_Quant");
    DBGrid1->setTitleStyle(Qt::darkBlue, true);
    for (QLabel* l : {L_De, L_Ate})
        l->setStyleSheet(u"color: red;"_s);
    for (QLabel* l : {L_pp1, L_pp2})
        l->setStyleSheet(u"color: navy; font-weight: bold;"_s);
}

// The mode must be in EdPar before the screen is shown, because the caption is chosen from it
// here.
void TF_Cost_ServRelat::FormShow()
{
    plperiodo::MostraModoLista(*this, EdPar->text() == u"pl"_s);
    TF_RelatorioLista::FormShow();
}

// The mode is read again at each click. Any text other than "mas" or "pl", the empty one included,
// exports nothing.
void TF_Cost_ServRelat::Exporta()
{
    if (EdPar->text() == u"mas"_s)
        TF_RelatorioLista::Exporta();
    else if (EdPar->text() == u"pl"_s)
        LotePL();
}

// The keys do not all match the widgets: the count in EdQte travels as L_Qte, and L_pp1 and L_pp2
// travel as Ed_pp1 and Ed_pp2. Renaming a widget must leave the keys alone.
ScreenParams TF_Cost_ServRelat::ParametrosExcel() const
{
    return {{u"Caption"_s, windowTitle()},  {u"L_De"_s, L_De->text()},     {u"L_Ate"_s, L_Ate->text()},
            {u"L_Qte"_s, EdQte->text()},     {u"Ed_pp1"_s, L_pp1->text()}, {u"Ed_pp2"_s, L_pp2->text()}};
}

// Both checks come before EscreveLote, so a batch refused for its currencies or for having no rows
// never gets as far as a workbook.
void TF_Cost_ServRelat::LotePL()
{
    if (!plperiodo::ConfereMoedasLote(MD))
        return;
    db::Query& q = session().truck().qyPesq;
    const int quantidade = relatorio::QuantidadeEntregue(q, EdQte);
    if (quantidade <= 0) {
        MD.execute(TF_Msg::caption(session().msg().Ms_NaoTemRegistro), ui::mkInformation, PegaIdioma());
        return;
    }
    EscreveLote(quantidade, [this](excel::Workbook& book) { MontaPL(book.activeSheet()); });
}

void TF_Cost_ServRelat::MontaPL(excel::Sheet& s)
{
    db::Query& q = session().truck().qyPesq;
    const TF_Endereco endereco;
    // The heading's side is the current process's kind.
    plserv::EscreveCabecalho(s, endereco.EdRazao,
                             Label2->text() + u" "_s + L_De->text() + u" - "_s + Label4->text() + u" "_s
                                 + L_Ate->text() + u" - "_s + windowTitle(),
                             L_pp1->text() + u" - "_s + L_pp2->text(),
                             plserv::Lado(db::currentText(q, u"Sv_TipoParam"_s)));
    plperiodo::FechaCabecalho(s);

    // The rows through a pass of their own (the list keeps what it has read),
    // of the columns the rows read only: a process's row of the list is
    // wide, and each column read costs its conversion.
    db::ListPass linhas(q, plserv::ColunasLidas());
    // No limit is passed, so the whole list is written, with the progress bar moving one step per
    // process. The answer is the last row written, which AjustaColunas needs.
    const int ultima =
        plserv::EscreveProcessos(s, linhas, [this] { ProgressBar1->setValue(ProgressBar1->value() + 1); });
    plperiodo::AjustaColunas(s, ultima);
}
