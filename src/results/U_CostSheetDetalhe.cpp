/*
 * Works out the profit and loss of one trucking master and shows it on screen. LeEntradaPL
 * collects the rows into a pl::Entrada, CalculaPLMaster hands it to pl::calcula, and the screen
 * keeps the answer's totals in TotaisPL, which the display methods read. Reading and calculation
 * take the connection, master and currencies as arguments, so they also run without a screen.
 * EdCodMas and EdExpImp must be filled before a calculation, as CalculaTotais takes the master and
 * the direction from their texts. The audit date takes a separate path, through the qyCost row
 * shared with the result sheet.
 */
#include "results/U_CostSheetDetalhe.h"

#include "data/DataModule.h"
#include "calendar/U_Periodo.h"
#include "data/U_DM_Fin.h"
#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "results/U_CostSheet.h"
#include "results/LeituraPL.h"
#include "results/LeituraPLMaster.h"
#include "results/U_CostSheetDetalhePrint.h"
#include "results/U_CostSheetTaxa.h"
#include "results/TelaPL.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The first slot row of each house, as a house holds one.
void slotsDasHouses(db::Connection& c, const QString& tabela, const QString& prefixo, const QString& ligacao, int master,
                    std::vector<pl::Linha>& linhas)
{
    // The %1 stays in the text as the place of the slot number: with prefix "Adc" the first
    // pattern is "Adc_Tx%1VlrOri".
    const QString tx = prefixo + u"_Tx%1"_s;
    QStringList sql = pl::slots14({tx + u"VlrOri"_s, tx + u"Reais"_s, tx + u"Md"_s, tx + u"Pgto"_s},
                              prefixo + u"_Codigo, "_s + ligacao);
    // Ordering by the house first keeps its rows together, which the comparison with the previous
    // row below depends on; the row code then decides which one is its first.
    sql << u"from "_s + tabela << u"INNER JOIN S_Servico ON Sv_Codigo = "_s + ligacao << u"where Sv_CodMaster = :pp1"_s
        << u"Order by "_s + ligacao + u", "_s + prefixo + u"_Codigo"_s;
    int anterior = -1;
    pl::le(c, sql, master, [&](db::Query& q) {
        const int house = q.fieldByName(ligacao).asInteger();
        // For rows of houses 7, 7 and 9, the first 7 and the 9 are taken and the second 7 is
        // skipped.
        if (house == anterior)
            return;
        anterior = house;
        pl::poeSlots(q, prefixo, linhas);
    });
}

// The open-ended rows of every house, house by house in the order they were
// entered.
void linhasDasHouses(db::Connection& c, const QString& tabela, const QString& prefixo, const QString& pago,
                     const QString& ligacao, int master, std::vector<pl::Linha>& linhas)
{
    // The paid column is passed by its full name because it does not follow the prefix alike in
    // both tables: Adn_PgReal in one, Csn_PgtoValor in the other.
    pl::le(c,
       {u"SELECT %1_Valor, %1_Moeda, %1_PpCc, %2"_s.arg(prefixo, pago), u"from "_s + tabela,
        u"INNER JOIN S_Servico ON Sv_Codigo = "_s + ligacao, u"where Sv_CodMaster = :pp1"_s,
        u"Order by "_s + ligacao + u", "_s + prefixo + u"_Codigo"_s},
       master, [&](db::Query& q) {
           // The braces fill pl::Linha by position: value, amount paid, currency, side. A change
           // in the order of its fields has to be repeated here.
           linhas.push_back({q.fieldByName(prefixo + u"_Valor"_s).asFloat(), q.fieldByName(pago).asFloat(),
                             q.fieldByName(prefixo + u"_Moeda"_s).asInteger(),
                             q.fieldByName(prefixo + u"_PpCc"_s).asString()});
       });
}

} // namespace

// Lines are appended and houses counted up without clearing anything first, so `e` must arrive
// with empty lists, as EntradaPLMaster gives it. Reading twice into one entry would double the
// amounts.
void LeEntradaPL(db::Connection& c, int master, pl::Entrada& e)
{
    // The master's own slots: its first row only. Every read is in a fixed
    // order, the one the period report's batch (pl::LotePLMaster) gives each
    // master, so that both add the same amounts in the same order.
    bool primeira = true;
    pl::le(c,
       pl::slots14({u"Cum_Tx%1VlrOri"_s, u"Cum_Tx%1Md"_s, u"Cum_Tx%1Pgto"_s, u"Cum_Tx%1Reais"_s}, u"Cum_Codigo, Cum_CodMaster"_s)
           + QStringList{u"from S_CustoMaster"_s, u"where Cum_CodMaster = :pp1"_s, u"Order by Cum_Codigo"_s},
       master, [&](db::Query& q) {
           // Further rows of the master may still arrive, but only the first one, by lowest
           // Cum_Codigo, gives its slots.
           if (primeira)
               pl::poeSlots(q, u"Cum"_s, e.master);
           primeira = false;
       });
    // Here each row counts, not just the first, and its line goes behind the slots in the same
    // list.
    pl::le(c, {u"SELECT Cmn_Valor, Cmn_Moeda, Cmn_PpCc,"_s, u"Cmn_PgtoValor from S_CustoMasterNew"_s,
           u"where Cmn_CodMaster = :pp1"_s, u"Order by Cmn_Codigo"_s},
       master, [&](db::Query& q) {
           e.master.push_back({q.fieldByName(u"Cmn_Valor"_s).asFloat(), q.fieldByName(u"Cmn_PgtoValor"_s).asFloat(),
                               q.fieldByName(u"Cmn_Moeda"_s).asInteger(), q.fieldByName(u"Cmn_PpCc"_s).asString()});
       });
    // One row per house, so counting the rows is enough; their order cannot change the count.
    pl::le(c, {u"SELECT Sv_Codigo, Sv_Cubagem from S_Servico"_s, u"where Sv_CodMaster = :pp1"_s}, master,
       [&](db::Query&) { ++e.qtdeHouses; });
    // What the houses are charged goes to e.houses, slots first and open-ended rows after them.
    slotsDasHouses(c, u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, master, e.houses);
    linhasDasHouses(c, u"S_AdicionalNew"_s, u"Adn"_s, u"Adn_PgReal"_s, u"Adn_CodServ"_s, master, e.houses);
    // The houses' costs count with the master's.
    slotsDasHouses(c, u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, master, e.master);
    linhasDasHouses(c, u"S_CustoNew"_s, u"Csn"_s, u"Csn_PgtoValor"_s, u"Csn_CodServ"_s, master, e.master);

    pl::leInvoices(c, u"Inv_CodMaster"_s, master, e.invoices);

    QStringList comissoes{u"SELECT"_s};
    // Each piece ends in a comma, so the column list has to go on after the loop, as it does with
    // Sc_Codigo.
    for (int k = 1; k <= 4; ++k)
        comissoes << u"Sc_ValorOri%1, Sc_MdOri%1, Sc_TxPgto%1, Sc_VlrPgto%1, Sc_DtPgto%1,"_s.arg(k);
    // The condition on Sv_CodMaster also drops a commission whose house is not found, since its
    // master is then null.
    comissoes << u"Sc_Codigo, Sc_CodServico, Sv_CodMaster"_s << u"from S_ServComissao"_s << u"LEFT OUTER JOIN S_Servico"_s
              << u"ON Sv_Codigo = Sc_CodServico"_s << u"where Sv_CodMaster = :pp1"_s
              << u"Order by Sc_CodServico, Sc_Codigo"_s;
    pl::le(c, comissoes, master, [&](db::Query& q) {
        // One row holds four commissions side by side and gives four entries, empty slots
        // included: two rows make eight entries.
        for (int k = 1; k <= 4; ++k) {
            const QString n = QString::number(k);
            e.comissoes.push_back({q.fieldByName(u"Sc_ValorOri"_s + n).asFloat(),
                                   q.fieldByName(u"Sc_MdOri"_s + n).asInteger(),
                                   q.fieldByName(u"Sc_VlrPgto"_s + n).asFloat(), q.fieldByName(u"Sc_DtPgto"_s + n).asDate()});
        }
    });

    pl::leTaxaDia(c, e.taxaDia);

    // The flag is tested here, so it must be set before the reading; without it no Nota Fiscal
    // statement runs.
    if (e.notaFiscal)
        pl::leNotaFiscal(c, u"Sv_CodMaster"_s, master, e.nf);
}

void PostaAuditoriaResultado()
{
    const QStringList colunas = ColunasAuditoriaResultado();
    // The column list goes in twice, the second time without its first entry, so the order in
    // ColunasAuditoriaResultado matters.
    TDataModule::postOnly(session().fin().qyCost, session().fin().upCost, u"S_CostSheet"_s, colunas,
                          colunas.mid(1));
}

TF_CostSheetDetalhe::TF_CostSheetDetalhe(QWidget* owner)
    : TelaPL(owner, "F_CostSheetDetalhe", session().fin().qyCost, session().fin().DS_Cost, session().fin().ModoCost)
{
    // These three stay hidden: they only carry the opener's values to the calculation, the side
    // captions and the print.
    EdCodMas = ui::named(new QLineEdit(this), "EdCodMas");
    EdExpImp = ui::named(new QLineEdit(this), "EdExpImp");
    L_MBL = ui::named(new QLabel(this), "L_MBL");
    EdCodMas->hide();
    L_MBL->hide();
    EdExpImp->hide();
    montaBarra({});

    L_PP_CC1 = ui::named(new QLabel(this), "L_PP_CC1");
    L_PP_CC2 = ui::named(new QLabel(this), "L_PP_CC2");
    L_PP_CC3 = ui::named(new QLabel(this), "L_PP_CC3");
    L_PP_CC4 = ui::named(new QLabel(this), "L_PP_CC4");
    QLabel* marcasMaster[] = {L_PP_CC1, L_PP_CC2};
    QLabel* marcasHouses[] = {L_PP_CC3, L_PP_CC4};
    // The side labels are handed over in arrays, so they must exist before the groups are built.
    montaGrupos(marcasMaster, marcasHouses);
    GB_Comissao = paineis_.grupo(this, "GB_Comissao", u"Comissão Cliente"_s, "C", true);
    GB_Invoice = paineis_.grupo(this, "GB_Invoice", u"INVOICE"_s, "I", false);
    QGridLayout* grupos = gradeGrupos(GB_Comissao);

    // The boxes are taken by position, in the order the names are given here.
    const QList<QGroupBox*> pagos = montaPagos("GB_MPag", "GB_HRec", "GB_ILiq");
    GB_MPag = pagos.at(0);
    GB_HRec = pagos.at(1);
    GB_ILiq = pagos.at(2);
    GB_CPag = paineis_.unico(this, "GB_CPag", u"Comissão Paga"_s, p_C_Pag, "p_C_Pag", 7);
    GB_Finalizacao = paineis_.unico(this, "GB_Finalizacao", u"Finalização Financeira"_s, pFinalizacao, "pFinalizacao", 8);
    montaResultado();
    auto* totais = new QHBoxLayout;
    for (QGroupBox* g : {GB_MPag, GB_HRec, GB_ILiq, GB_CPag, GB_Finalizacao, GB_Resultado})
        totais->addWidget(g);

    GB_Qtde = ui::named(new QGroupBox(u"Qtde"_s, this), "GB_Qtde");
    L_Tp = ui::named(new QLabel(GB_Qtde), "L_Tp");
    pQteHou = pl::Paineis::painel(GB_Qtde, u"pQteHou"_s);
    pQteInv = pl::Paineis::painel(GB_Qtde, u"pQteInv"_s);
    pQteHou->setMinimumWidth(60);
    pQteInv->setMinimumWidth(60);
    auto* qtde = new QGridLayout(GB_Qtde);
    qtde->addWidget(L_Tp, 0, 0, 1, 2);
    qtde->addWidget(new QLabel(u"House"_s, GB_Qtde), 1, 0);
    qtde->addWidget(pQteHou, 1, 1);
    qtde->addWidget(new QLabel(u"Invoice"_s, GB_Qtde), 2, 0);
    qtde->addWidget(pQteInv, 2, 1);

    montaCorpo(grupos, totais, GB_Qtde);
}

void TF_CostSheetDetalhe::FormShow()
{
    // Cleared before the screen opens, so that a refused opening leaves no old figures in these
    // fields.
    L_PT->clear();
    pFinalizacao->clear();
    pResult->clear();
    if (!AbreTela())
        return;
    RotulaTela(u"P/L "_s + session().constantes().EdLocSigla);
    GB_CPag->setTitle(Tr(u"Comissão"_s) + u" "_s + Tr(u"Paga"_s));
}

void TF_CostSheetDetalhe::RotulaMoedaLocal()
{
    TelaPL::RotulaMoedaLocal();
    // Only the exact text "imp" gives the collect side; another text, an empty one included, gives
    // (PP).
    const QString lado = EdExpImp->text() == u"imp"_s ? u"(CC)"_s : u"(PP)"_s;
    for (QLabel* l : {L_PP_CC1, L_PP_CC2, L_PP_CC3, L_PP_CC4})
        l->setText(lado);
}

void TF_CostSheetDetalhe::ZeraCalculo()
{
    // Comuns() answers this same object, so the base class sees the reset totals too.
    TotaisPL = pl::TotaisPL{};
}

// The entry carries only the settings: direction, currencies and whether the Nota Fiscal counts.
// Its lists are still empty, ready for one reading.
pl::Entrada EntradaPLMaster(const QString& expImp, const MoedasPL& moedas)
{
    pl::Entrada e;
    e.expImp = expImp;
    e.moedaLocal = moedas.local;
    e.moedaDolar = moedas.dolar;
    e.notaFiscal = pl::NotaFiscalNoPL();
    return e;
}

pl::Resposta CalculaPLMaster(const pl::Entrada& e)
{
    return pl::calcula(e, [](const QString& t) { return Tr(t); });
}

// The settings come before the reading because LeEntradaPL looks at notaFiscal to decide what to
// read.
pl::Resposta CalculaPLMaster(db::Connection& c, int master, const QString& expImp, const MoedasPL& moedas)
{
    pl::Entrada e = EntradaPLMaster(expImp, moedas);
    LeEntradaPL(c, master, e);
    return CalculaPLMaster(e);
}

// Each call reads the database again, and the flag it receives changes nothing here. An empty or
// non-numeric EdCodMas turns into master 0, as toInt answers 0 for it. The totals stay in TotaisPL
// and only the memo lines are returned.
QStringList TF_CostSheetDetalhe::CalculaTotais(bool)
{
    const pl::Resposta r = CalculaPLMaster(session().connection(), EdCodMas->text().toInt(), EdExpImp->text(), moedas);
    TotaisPL = r.totais;
    return r.memo;
}

QList<QPair<QLabel*, double>> TF_CostSheetDetalhe::Valores() const
{
    const pl::TotaisPL& t = TotaisPL;
    // The panels are found by name, so these must match the ones built for the "C" group. Those
    // ending in EUR receive the "Outras" totals.
    const QPair<const char*, double> comissoes[] = {
        {"p_C_OriLOC", t.ComOriLoc}, {"p_C_OriUSD", t.ComOriUsd}, {"p_C_OriEUR", t.ComOriOutras},
        {"p_C_AbeLOC", t.ComAbeLoc}, {"p_C_AbeUSD", t.ComAbeUsd}, {"p_C_AbeEUR", t.ComAbeOutras},
    };
    QList<QPair<QLabel*, double>> out = TelaPL::Valores();
    for (const auto& [nome, v] : comissoes)
        out << qMakePair(Painel(QLatin1String(nome)), v);
    out << qMakePair(p_C_Pag, t.ComPaga);
    return out;
}

QStringList TF_CostSheetDetalhe::EmAberto() const
{
    // With the commissions, which only a master's P/L has.
    return pl::linhasEmAberto(TotaisPL, [](const QString& t) { return Tr(t); });
}

void TF_CostSheetDetalhe::MostraTotais()
{
    TelaPL::MostraTotais();
    // A count of zero shows as blank: three houses and no invoice give "3" and an empty field.
    pQteHou->setText(TotaisPL.QtdeHouses > 0 ? QString::number(TotaisPL.QtdeHouses) : QString());
    pQteInv->setText(TotaisPL.QtdeInvoices > 0 ? QString::number(TotaisPL.QtdeInvoices) : QString());
}

void TF_CostSheetDetalhe::PostaAuditoria()
{
    // The history row and the post are the navigator's one unit.
    db::Query& cost = session().fin().qyCost;
    // The state is tested before the post, because afterwards the row is no longer in Edit. A row
    // in another state, such as a new one, is posted without a history row.
    if (cost.state() == db::DsState::Edit)
        history::GravaAlteracaoMaster(*this, cost.fieldByName(u"Cs_Codigo"_s).asString(), u"U_CostSheet"_s);
    PostaAuditoriaResultado();
}

void TF_CostSheetDetalhe::SB_PrintClick()
{
    ImprimeDetalhePL(*this);
}

void TF_CostSheetDetalhe::SB_PdfClick()
{
    SalvaPdfDetalhePL(*this);
}
