/*
 * Lists the masters a search found and exports them in one of two ways, chosen by the hidden
 * EdPar: "Mas" goes to the frame's Excel export, "PL" writes a P/L workbook here. EdPar must
 * therefore be filled before the list is shown or exported. In the P/L way LotePL checks first,
 * MontaPL writes the heading and walks the list in a separate pass, and LinhaDoMaster works out
 * each row. The readers of close dates, houses and P/L entries are shared by all rows of that
 * pass.
 */
#include "results/U_ResultPeriodo.h"

#include "periodo/RodapePeriodo.h"
#include "company/U_Endereco.h"
#include "platform/db/Lookup.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Widgets.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_CostSheetDetalhe.h"
#include "periodo/RelatorioPeriodo.h"
#include "results/U_ResultPeriodoPre.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using ui::named;

// The comparison is exact, so "IMP" in capitals gives the empty string as any unknown value does.
QString PalavraDirecao(const QString& tipo)
{
    if (tipo == u"imp"_s)
        return Tr(u"Importação"_s);
    if (tipo == u"exp"_s)
        return Tr(u"Exportação"_s);
    if (tipo == u"nac"_s)
        return Tr(u"Nacional"_s);
    return {};
}

TF_ResultPeriodo::TF_ResultPeriodo(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoResultado(), "F_ResultPeriodo", u"TF_ResultPeriodoExcel"_s,
                                   owner)
{
    qyBusca.setObjectName(u"qyBusca"_s);
    qyBusca.setConnection(&session().connection());
    qyBusca.cachedUpdates = false;
    GB_Master = named(GB_Qte, "GB_Master");
    SB_Master = SB_Abrir;
    EdPar = named(new QLineEdit(this), "EdPar");
    EdPar->hide();
    DBGrid1->setTitleStyle(Qt::darkBlue, true);
}

void TF_ResultPeriodo::FormShow()
{
    plperiodo::MostraModoLista(*this, EdPar->text() == u"PL"_s);
    TF_RelatorioLista::FormShow();
}

// With any other text in EdPar the button does nothing.
void TF_ResultPeriodo::Exporta()
{
    if (EdPar->text() == u"Mas"_s)
        TF_RelatorioLista::Exporta();
    else if (EdPar->text() == u"PL"_s)
        LotePL();
}

// The keys are not always the names of the widgets read here: L_Qte takes the text of EdQte, and
// Ed_pp1 and Ed_pp2 take L_pp1 and L_pp2.
ScreenParams TF_ResultPeriodo::ParametrosExcel() const
{
    return {{u"Caption"_s, windowTitle()}, {u"L_De"_s, L_De->text()},     {u"L_Ate"_s, L_Ate->text()},
            {u"L_Qte"_s, EdQte->text()},   {u"Ed_pp1"_s, L_pp1->text()}, {u"Ed_pp2"_s, L_pp2->text()}};
}

void TF_ResultPeriodo::LotePL()
{
    // The currencies are checked before the rows are counted, and a refusal ends the batch with no
    // workbook begun.
    if (!plperiodo::ConfereMoedasLote(MD))
        return;
    const int quantidade = relatorio::QuantidadeEntregue(session().truck().qyPesq, EdQte);
    if (quantidade <= 0) {
        MD.execute(TF_Msg::caption(session().msg().Ms_NaoTemRegistro), ui::mkInformation, PegaIdioma());
        return;
    }
    EscreveLote(quantidade, [this](excel::Workbook& book) { MontaPL(book); });
}

// Fills the active sheet from top to bottom: heading, one row per row of the pass, then the column
// widths, which need the last row's number.
void TF_ResultPeriodo::MontaPL(excel::Workbook& book)
{
    db::Query& lista = session().truck().qyPesq;
    excel::Sheet& s = book.activeSheet();
    const TF_Endereco endereco;
    plperiodo::Cabecalho cab;
    cab.empresa = endereco.EdRazao;
    cab.periodo = Label2->text() + u" "_s + L_De->text() + u" - "_s + Label4->text() + u" "_s + L_Ate->text()
        + u" - "_s + windowTitle();
    cab.escolhas = L_pp1->text() + u" - "_s + L_pp2->text();
    // The heading's side is the current master's; each row keeps its own.
    cab.lado = db::currentText(lista, u"Mat_TipoExpImp"_s) == u"imp"_s ? u"CC"_s : u"PP"_s;
    plperiodo::EscreveCabecalho(s, cab);
    plperiodo::FechaCabecalho(s);

    // The rows through a pass of their own (the list keeps what it has read),
    // of the columns a master's row reads only: a master's row of the list
    // is wide, and each column read costs its conversion.
    db::ListPass q(lista, ColunasDoMaster());

    // These readers are created once, outside the loop, because they serve a batch of masters at a
    // time; created per row they would lose what they had read.
    plperiodo::Finalizacoes finalizacoes = plperiodo::LeFinalizacoes();
    plperiodo::Casas casas = plperiodo::LeCasas();
    // Each master's P/L rows come with its batch, a few statements a batch
    // rather than a dozen a master.
    pl::LotePLMaster lote;
    // Taken once, so all rows of the workbook are worked out with the same currencies.
    const MoedasPL moedas = PegaMoedasPL(session().connection());
    int linha = plperiodo::kPrimeiraLinha;
    for (q.first(); !q.eof(); q.next()) {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        plperiodo::EscreveLinha(s, linha, LinhaDoMaster(q, finalizacoes, casas, lote, moedas));
        s.release(linha);
        ++linha;
    }
    // After the loop linha is one past the last row written: three masters starting at row 5 would
    // leave it at 8, and 7 is passed.
    plperiodo::AjustaColunas(s, linha - 1);
}

// A column that LinhaDoMaster starts to read must be added here too, since the pass carries only
// these. Mat_Codigo is not read there by name, but the batch readers are handed the same pass.
QStringList ColunasDoMaster()
{
    return {u"Mat_Codigo"_s, u"Mat_TipoExpImp"_s, u"Mat_RefMaster"_s, u"Mat_SaidaRealDt"_s};
}

plperiodo::LinhaMaster LinhaDoMaster(db::Query& passagem, plperiodo::Finalizacoes& finalizacoes,
                                     plperiodo::Casas& casas, pl::LotePLMaster& lote, const MoedasPL& moedas)
{
    const QString tipo = passagem.fieldByName(u"Mat_TipoExpImp"_s).asString();
    plperiodo::LinhaMaster m;
    m.referencia = passagem.fieldByName(u"Mat_RefMaster"_s).asString();
    m.saida = passagem.fieldByName(u"Mat_SaidaRealDt"_s).asDate();
    // A null pointer means no close date was found for this master; the row then carries an
    // invalid QDate.
    const QDate* finaliza = finalizacoes.linha(passagem);
    m.finaliza = finaliza ? *finaliza : QDate();
    // The order matters: the entry starts from the direction and the currencies, the batch
    // completes it with this master's data, and only then can the totals be calculated.
    pl::Entrada e = EntradaPLMaster(tipo, moedas);
    lote.entrada(passagem, e);
    m.totais = CalculaPLMaster(e).totais;
    m.direcao = PalavraDirecao(tipo);
    // When there are no houses for the master the pointer is null, and an empty vector is summed
    // up in its place.
    const std::vector<plperiodo::Casa>* dele = casas.linha(passagem);
    m.casas = plperiodo::ResumeCasas(dele ? *dele : std::vector<plperiodo::Casa>());
    return m;
}
