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
    const QString tx = prefixo + u"_Tx%1"_s;
    QStringList sql = pl::slots14({tx + u"VlrOri"_s, tx + u"Reais"_s, tx + u"Md"_s, tx + u"Pgto"_s},
                              prefixo + u"_Codigo, "_s + ligacao);
    sql << u"from "_s + tabela << u"INNER JOIN S_Servico ON Sv_Codigo = "_s + ligacao << u"where Sv_CodMaster = :pp1"_s
        << u"Order by "_s + ligacao + u", "_s + prefixo + u"_Codigo"_s;
    int anterior = -1;
    pl::le(c, sql, master, [&](db::Query& q) {
        const int house = q.fieldByName(ligacao).asInteger();
        if (house == anterior)
            return;
        anterior = house;
        pl::poeSlots(q, prefixo, linhas);
    });
}

// The open-ended rows of every house.
void linhasDasHouses(db::Connection& c, const QString& tabela, const QString& prefixo, const QString& pago,
                     const QString& ligacao, int master, std::vector<pl::Linha>& linhas)
{
    pl::le(c,
       {u"SELECT %1_Valor, %1_Moeda, %1_PpCc, %2"_s.arg(prefixo, pago), u"from "_s + tabela,
        u"INNER JOIN S_Servico ON Sv_Codigo = "_s + ligacao, u"where Sv_CodMaster = :pp1"_s},
       master, [&](db::Query& q) {
           linhas.push_back({q.fieldByName(prefixo + u"_Valor"_s).asFloat(), q.fieldByName(pago).asFloat(),
                             q.fieldByName(prefixo + u"_Moeda"_s).asInteger(),
                             q.fieldByName(prefixo + u"_PpCc"_s).asString()});
       });
}

} // namespace

bool ConfereMoedasPL(MoedasPL& m, ui::MessageDlg& md)
{
    const QString necessario = Tr(u"Necessário"_s) + u" "_s + Tr(u"Cadastrar"_s) + u" "_s + Tr(u"Moeda"_s) + u" "_s;
    bool falta = false;
    if (m.local == 0) {
        md.execute(necessario + Tr(u"Local"_s), ui::mkInformation, PegaIdioma());
        falta = true;
    }
    if (m.dolar == 0) {
        md.execute(necessario + u"USD"_s, ui::mkInformation, PegaIdioma());
        falta = true;
    }
    if (falta)
        m = MoedasPL{};
    return !falta;
}

void LeEntradaPL(db::Connection& c, int master, pl::Entrada& e)
{
    // The master's own slots: its first row only.
    bool primeira = true;
    pl::le(c,
       pl::slots14({u"Cum_Tx%1VlrOri"_s, u"Cum_Tx%1Md"_s, u"Cum_Tx%1Pgto"_s, u"Cum_Tx%1Reais"_s}, u"Cum_Codigo, Cum_CodMaster"_s)
           + QStringList{u"from S_CustoMaster"_s, u"where Cum_CodMaster = :pp1"_s},
       master, [&](db::Query& q) {
           if (primeira)
               pl::poeSlots(q, u"Cum"_s, e.master);
           primeira = false;
       });
    pl::le(c, {u"SELECT Cmn_Valor, Cmn_Moeda, Cmn_PpCc,"_s, u"Cmn_PgtoValor from S_CustoMasterNew"_s,
           u"where Cmn_CodMaster = :pp1"_s},
       master, [&](db::Query& q) {
           e.master.push_back({q.fieldByName(u"Cmn_Valor"_s).asFloat(), q.fieldByName(u"Cmn_PgtoValor"_s).asFloat(),
                               q.fieldByName(u"Cmn_Moeda"_s).asInteger(), q.fieldByName(u"Cmn_PpCc"_s).asString()});
       });
    pl::le(c, {u"SELECT Sv_Codigo, Sv_Cubagem from S_Servico"_s, u"where Sv_CodMaster = :pp1"_s}, master,
       [&](db::Query&) { ++e.qtdeHouses; });
    slotsDasHouses(c, u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, master, e.houses);
    linhasDasHouses(c, u"S_AdicionalNew"_s, u"Adn"_s, u"Adn_PgReal"_s, u"Adn_CodServ"_s, master, e.houses);
    // The houses' costs count with the master's.
    slotsDasHouses(c, u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, master, e.master);
    linhasDasHouses(c, u"S_CustoNew"_s, u"Csn"_s, u"Csn_PgtoValor"_s, u"Csn_CodServ"_s, master, e.master);

    pl::leInvoices(c, u"Inv_CodMaster"_s, master, e.invoices);

    QStringList comissoes{u"SELECT"_s};
    for (int k = 1; k <= 4; ++k)
        comissoes << u"Sc_ValorOri%1, Sc_MdOri%1, Sc_TxPgto%1, Sc_VlrPgto%1, Sc_DtPgto%1,"_s.arg(k);
    comissoes << u"Sc_Codigo, Sc_CodServico, Sv_CodMaster"_s << u"from S_ServComissao"_s << u"LEFT OUTER JOIN S_Servico"_s
              << u"ON Sv_Codigo = Sc_CodServico"_s << u"where Sv_CodMaster = :pp1"_s;
    pl::le(c, comissoes, master, [&](db::Query& q) {
        for (int k = 1; k <= 4; ++k) {
            const QString n = QString::number(k);
            e.comissoes.push_back({q.fieldByName(u"Sc_ValorOri"_s + n).asFloat(),
                                   q.fieldByName(u"Sc_MdOri"_s + n).asInteger(),
                                   q.fieldByName(u"Sc_VlrPgto"_s + n).asFloat(), q.fieldByName(u"Sc_DtPgto"_s + n).asDate()});
        }
    });

    // The newest rate header of each currency, and its first rate there of a
    // registered currency: every open line's daily value from one read.
    pl::le(c,
       {u"SELECT TxDt_Moeda, TxDt_Taxa, Mo_Codigo from A_TaxasDet"_s, u"LEFT OUTER JOIN A_Moeda ON TxDt_Moeda = Mo_Codigo"_s,
        u"where TxDt_CodTaxa = (SELECT MAX(x.TxDt_CodTaxa) from A_TaxasDet x"_s,
        u"                      where x.TxDt_Moeda = A_TaxasDet.TxDt_Moeda)"_s,
        u"Order by TxDt_Codigo"_s},
       master, [&](db::Query& q) {
           const int moeda = q.fieldByName(u"TxDt_Moeda"_s).asInteger();
           if (q.fieldByName(u"Mo_Codigo"_s).isNull() || e.taxaDia.contains(moeda))
               return;
           e.taxaDia.insert(moeda, q.fieldByName(u"TxDt_Taxa"_s).asFloat());
       });

    if (e.notaFiscal)
        pl::leNotaFiscal(c, u"Sv_CodMaster"_s, master, e.nf);
}

void PostaAuditoriaResultado()
{
    const QStringList colunas = ColunasAuditoriaResultado();
    TDataModule::postOnly(session().fin().qyCost, session().fin().upCost, u"S_CostSheet"_s, colunas,
                          colunas.mid(1));
}

TF_CostSheetDetalhe::TF_CostSheetDetalhe(QWidget* owner) : ui::Form(owner, "F_CostSheetDetalhe", u"P/L"_s)
{
    db::DataSource* cost = &session().fin().DS_Cost;
    EdCodMas = ui::named(new QLineEdit(this), "EdCodMas");
    EdExpImp = ui::named(new QLineEdit(this), "EdExpImp");
    L_MBL = ui::named(new QLabel(this), "L_MBL");
    EdCodMas->hide();
    L_MBL->hide();
    EdExpImp->hide();

    const pl::Barra barra = pl::barraPL(this, cost, {},
                                        {[this] { SB_CalcularClick(); }, [this] { SB_RelatClick(); },
                                         [this] { SB_PrintClick(); }, [this] { SB_PdfClick(); },
                                         [this] { SB_FecharClick(); }});
    Panel1 = barra.painel;
    DBNavigator1 = barra.navegador;
    SB_Calcular = barra.calcular;
    SB_Relat = barra.relatorio;
    SB_Print = barra.impressao;
    SB_Pdf = barra.pdf;
    SB_Calendario = barra.calendario;
    SB_Calculadora = barra.calculadora;
    SB_Fechar = barra.fechar;

    L_PP_CC1 = ui::named(new QLabel(this), "L_PP_CC1");
    L_PP_CC2 = ui::named(new QLabel(this), "L_PP_CC2");
    L_PP_CC3 = ui::named(new QLabel(this), "L_PP_CC3");
    L_PP_CC4 = ui::named(new QLabel(this), "L_PP_CC4");
    QLabel* marcasMaster[] = {L_PP_CC1, L_PP_CC2};
    QLabel* marcasHouses[] = {L_PP_CC3, L_PP_CC4};
    GB_Master = paineis_.grupo(this, "GB_Master", u"MASTER"_s, "M", true, marcasMaster);
    GB_Houses = paineis_.grupo(this, "GB_Houses", u"HOUSES"_s, "H", true, marcasHouses);
    GB_Comissao = paineis_.grupo(this, "GB_Comissao", u"Comissão Cliente"_s, "C", true);
    GB_Invoice = paineis_.grupo(this, "GB_Invoice", u"INVOICE"_s, "I", false);
    auto* grupos = new QGridLayout;
    grupos->addWidget(GB_Master, 0, 0);
    grupos->addWidget(GB_Houses, 0, 1);
    grupos->addWidget(GB_Invoice, 1, 0);
    grupos->addWidget(GB_Comissao, 1, 1);

    auto* totais = new QHBoxLayout;
    GB_MPag = paineis_.unico(this, "GB_MPag", u"Master Pago"_s, p_M_Pag, "p_M_Pag", 4);
    GB_HRec = paineis_.unico(this, "GB_HRec", u"House Recebido"_s, p_H_Rec, "p_H_Rec", 5);
    GB_ILiq = paineis_.unico(this, "GB_ILiq", u"Invoice Liquidada"_s, p_I_Liq, "p_I_Liq", 6);
    GB_CPag = paineis_.unico(this, "GB_CPag", u"Comissão Paga"_s, p_C_Pag, "p_C_Pag", 7);
    GB_Finalizacao = paineis_.unico(this, "GB_Finalizacao", u"Finalização Financeira"_s, pFinalizacao, "pFinalizacao", 8);
    QHBoxLayout* resultado = nullptr;
    GB_Resultado = paineis_.unico(this, "GB_Resultado", u"Resultado"_s, pResult, "pResult", 17, &resultado);
    L_PT = ui::named(new QLabel(GB_Resultado), "L_PT");
    resultado->addWidget(L_PT);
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

    GB_Obs = ui::named(new QGroupBox(u"Observação"_s, this), "GB_Obs");
    M_Obs = ui::named(new QPlainTextEdit(GB_Obs), "M_Obs");
    M_Obs->setReadOnly(true);
    M_Obs->setMinimumHeight(60);
    (new QVBoxLayout(GB_Obs))->addWidget(M_Obs);

    const pl::Auditoria auditoria = pl::caixaAuditoria(this, cost);
    GB_Auditoria = auditoria.caixa;
    DB_Auditoria = auditoria.data;
    DB_AudUsuario = auditoria.usuario;
    DB_AudUsuData = auditoria.usuData;
    DB_AudUsuHora = auditoria.usuHora;

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(GB_Qtde);
    rodape->addWidget(GB_Obs, 1);
    rodape->addWidget(GB_Auditoria);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 200, 120);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(grupos);
    box->addLayout(totais);
    box->addLayout(rodape, 1);
    box->addWidget(StatusBar1);

    DBNavigator1->BeforeAction = [this](ui::DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](ui::DBNavigator::Button b) { DBNavigator1Click(b); };
    registerTexts();
}

void TF_CostSheetDetalhe::FormShow()
{
    L_PT->clear();
    pFinalizacao->clear();
    pResult->clear();
    RotulaMoedaLocal();
    ZeraTotais();
    Status();
    if (!PegaMoedas())
        return;
    LimpaZeros();
    Panel1->setFocus();
    const QString sigla = session().constantes().EdLocSigla;
    setWindowTitle(u"P/L "_s + sigla);
    SB_Calcular->setText(Tr(u"Calcular"_s) + u"  "_s + sigla);
    GB_MPag->setTitle(u"Master "_s + Tr(u"Pago"_s));
    GB_HRec->setTitle(u"House "_s + Tr(u"Recebido"_s));
    GB_ILiq->setTitle(u"Invoice "_s + Tr(u"Liquidada"_s));
    GB_CPag->setTitle(Tr(u"Comissão"_s) + u" "_s + Tr(u"Paga"_s));
}

void TF_CostSheetDetalhe::RotulaMoedaLocal()
{
    paineis_.rotulaLocal(session().constantes().EdLocSigla);
    const QString lado = EdExpImp->text() == u"imp"_s ? u"(CC)"_s : u"(PP)"_s;
    for (QLabel* l : {L_PP_CC1, L_PP_CC2, L_PP_CC3, L_PP_CC4})
        l->setText(lado);
}

void TF_CostSheetDetalhe::ZeraTotais()
{
    M_Obs->clear();
    pResult->clear();
    moedas = MoedasPL{};
    TotaisPL = pl::TotaisPL{};
}

bool TF_CostSheetDetalhe::PegaMoedas()
{
    erro_ = false;
    moedas = PegaMoedasPL(session().connection());
    if (lote_)
        return true;
    erro_ = !ConfereMoedasPL(moedas, MD);
    return !erro_;
}

void TF_CostSheetDetalhe::SB_CalcularClick()
{
    Calcula(false);
}

void TF_CostSheetDetalhe::SB_RelatClick()
{
    Calcula(true);
}

pl::Resposta CalculaPLMaster(db::Connection& c, int master, const QString& expImp, const MoedasPL& moedas)
{
    const TF_Constantes& k = session().constantes();
    pl::Entrada e;
    e.expImp = expImp;
    e.moedaLocal = moedas.local;
    e.moedaDolar = moedas.dolar;
    e.notaFiscal = k.EdExterior == u"True"_s && k.EdLocPais == u"Brasil"_s;
    LeEntradaPL(c, master, e);
    return pl::calcula(e, [](const QString& t) { return Tr(t); });
}

void TF_CostSheetDetalhe::Calcula(bool lote)
{
    lote_ = lote;
    ZeraTotais();
    if (!PegaMoedas())
        return;
    const pl::Resposta r = CalculaPLMaster(session().connection(), EdCodMas->text().toInt(), EdExpImp->text(), moedas);
    TotaisPL = r.totais;
    for (const QString& linha : r.memo)
        M_Obs->appendPlainText(linha);
    CalculaResultadoPL();
    if (lote)
        return;
    MostraTotais();
    LimpaZeros();
    SB_Print->setEnabled(true);
    SB_Pdf->setEnabled(true);
}

void TF_CostSheetDetalhe::CalculaResultadoPL()
{
    pl::mostraResultado(TotaisPL.Resultado, TotaisPL.Situacao, pResult, L_PT, {GB_Resultado, L_PT, L_Loc(17), pResult});
}

namespace {

// Each amount panel with its field.
QList<QPair<QLabel*, double>> valores(const TF_CostSheetDetalhe& f)
{
    const pl::TotaisPL& t = f.TotaisPL;
    const QPair<const char*, double> campos[] = {
        {"p_M_OriLOC", t.MasOriLoc}, {"p_M_OriUSD", t.MasOriUsd}, {"p_M_OriEUR", t.MasOriOutras},
        {"p_M_AbeLOC", t.MasAbeLoc}, {"p_M_AbeUSD", t.MasAbeUsd}, {"p_M_AbeEUR", t.MasAbeOutras},
        {"p_H_OriLOC", t.HouOriLoc}, {"p_H_OriUSD", t.HouOriUsd}, {"p_H_OriEUR", t.HouOriOutras},
        {"p_H_AbeLOC", t.HouAbeLoc}, {"p_H_AbeUSD", t.HouAbeUsd}, {"p_H_AbeEUR", t.HouAbeOutras},
        {"p_I_OriUSD", t.InvOriUsd}, {"p_I_OriEUR", t.InvOriOutras}, {"p_I_AbeUSD", t.InvAbeUsd},
        {"p_I_AbeEUR", t.InvAbeOutras}, {"p_C_OriLOC", t.ComOriLoc}, {"p_C_OriUSD", t.ComOriUsd},
        {"p_C_OriEUR", t.ComOriOutras}, {"p_C_AbeLOC", t.ComAbeLoc}, {"p_C_AbeUSD", t.ComAbeUsd},
        {"p_C_AbeEUR", t.ComAbeOutras},
    };
    QList<QPair<QLabel*, double>> out;
    for (const auto& [nome, v] : campos)
        out << qMakePair(f.Painel(QLatin1String(nome)), v);
    out << qMakePair(f.p_M_Pag, t.MasPago) << qMakePair(f.p_H_Rec, t.HouRecebido) << qMakePair(f.p_I_Liq, t.InvLiquidada)
        << qMakePair(f.p_C_Pag, t.ComPaga);
    return out;
}

} // namespace

void TF_CostSheetDetalhe::MostraTotais()
{
    for (const auto& [p, v] : valores(*this))
        p->setText(pl::valorPainel(v));
    for (const QString& linha : pl::linhasEmAberto(TotaisPL, [](const QString& t) { return Tr(t); }))
        M_Obs->appendPlainText(linha);
    pQteHou->setText(TotaisPL.QtdeHouses > 0 ? QString::number(TotaisPL.QtdeHouses) : QString());
    pQteInv->setText(TotaisPL.QtdeInvoices > 0 ? QString::number(TotaisPL.QtdeInvoices) : QString());
}

void TF_CostSheetDetalhe::LimpaZeros()
{
    for (const auto& [p, v] : valores(*this))
        if (v == 0)
            p->clear();
}

void TF_CostSheetDetalhe::DBNavigator1BeforeAction(ui::DBNavigator::Button button)
{
    Panel1->setFocus();
    pl::antesDaAuditoria(session().fin().qyCost, button, [this] {
        // The history row and the post are the navigator's one unit.
        db::Query& cost = session().fin().qyCost;
        if (cost.state() == db::DsState::Edit)
            history::GravaAlteracaoMaster(*this, cost.fieldByName(u"Cs_Codigo"_s).asString(), u"U_CostSheet"_s);
        PostaAuditoriaResultado();
    });
}

void TF_CostSheetDetalhe::DBNavigator1Click(ui::DBNavigator::Button)
{
    Status();
}

void TF_CostSheetDetalhe::Status()
{
    StatusPanel[1]->setText(session().fin().ModoCost);
}

void TF_CostSheetDetalhe::SB_PrintClick()
{
    ImprimeDetalhePL(*this);
}

void TF_CostSheetDetalhe::SB_PdfClick()
{
    SalvaPdfDetalhePL(*this);
}

void TF_CostSheetDetalhe::SB_FecharClick()
{
    close();
}
