#include "results/U_Cost_ServPL.h"

#include "data/DataModule.h"
#include "data/U_DM_Fin.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "results/LeituraPL.h"
#include "results/U_CostSheet.h"
#include "results/U_Cost_ServPLPrint.h"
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
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The edition whose result adds the settled invoices.
bool edicaoSomaLiquidadas()
{
    return session().constantes().EdTemp == u"TruckDWORAX"_s;
}

// The open-ended rows of the process: value, paid local value, currency,
// side.
void linhasDoProcesso(db::Connection& c, const QStringList& sql, const QString& prefixo, const QString& pago,
                      int processo, std::vector<pl::Linha>& linhas)
{
    pl::le(c, sql, processo, [&](db::Query& q) {
        linhas.push_back({q.fieldByName(prefixo + u"_Valor"_s).asFloat(), q.fieldByName(pago).asFloat(),
                          q.fieldByName(prefixo + u"_Moeda"_s).asInteger(),
                          q.fieldByName(prefixo + u"_PpCc"_s).asString()});
    });
}

// The first slot row of the process.
void slotsDoProcesso(db::Connection& c, const QString& tabela, const QString& prefixo, const QString& ligacao,
                     int processo, std::vector<pl::Linha>& linhas)
{
    const QString tx = prefixo + u"_Tx%1"_s;
    bool primeira = true;
    pl::le(c,
           pl::slots14({tx + u"VlrOri"_s, tx + u"Reais"_s, tx + u"Md"_s, tx + u"Pgto"_s}, prefixo + u"_Codigo"_s)
               + QStringList{u"from "_s + tabela, u"where "_s + ligacao + u" = :pp1"_s,
                             u"Order by "_s + prefixo + u"_Codigo"_s},
           processo, [&](db::Query& q) {
               if (primeira)
                   pl::poeSlots(q, prefixo, linhas);
               primeira = false;
           });
}

} // namespace

void LeEntradaPLServ(db::Connection& c, int processo, pl::serv::Entrada& e)
{
    slotsDoProcesso(c, u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, processo, e.custos);
    // Both currencies under names of their own, so no driver has to choose
    // between two Mo_Sigla columns.
    linhasDoProcesso(c,
                     {u"SELECT Csn_Valor, Csn_PgtoValor, Csn_Moeda, Csn_PpCc,"_s,
                      u"MdOri.Mo_Sigla as MdOri, MdPgt.Mo_Sigla as MdPgt from S_CustoNew"_s,
                      u"LEFT OUTER JOIN A_Moeda as MdOri ON Csn_Moeda     = MdOri.Mo_Codigo"_s,
                      u"LEFT OUTER JOIN A_Moeda as MdPgt ON Csn_PgtoMoeda = MdPgt.Mo_Codigo"_s,
                      u"LEFT OUTER JOIN TxOutClasse ON Csn_Classe = To_Codigo"_s, u"where Csn_CodServ = :pp1"_s},
                     u"Csn"_s, u"Csn_PgtoValor"_s, processo, e.custos);
    slotsDoProcesso(c, u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, processo, e.adicionais);
    linhasDoProcesso(c,
                     {u"SELECT Adn_Valor, Adn_PgReal, Adn_Moeda, Adn_PpCc, Mo_Sigla from S_AdicionalNew"_s,
                      u"LEFT OUTER JOIN A_Moeda ON Adn_Moeda = Mo_Codigo"_s,
                      u"LEFT OUTER JOIN TxOutClasse ON Adn_Classe = To_Codigo"_s, u"where Adn_CodServ = :pp1"_s},
                     u"Adn"_s, u"Adn_PgReal"_s, processo, e.adicionais);
    pl::leInvoices(c, u"Inv_CodHouse"_s, processo, e.invoices);
    pl::le(c, {u"SELECT Rc_Retencao, Rc_Adianta, Rc_VlTotal from S_Recibo"_s, u"where Rc_CodServico = :pp1"_s}, processo,
           [&](db::Query& q) {
               e.recibos.push_back({q.fieldByName(u"Rc_Retencao"_s).asFloat(), q.fieldByName(u"Rc_Adianta"_s).asFloat(),
                                    q.fieldByName(u"Rc_VlTotal"_s).asFloat()});
           });
    pl::le(c, {u"SELECT SUM(Adt_ValorReais)Tot from S_Adianta"_s, u"where Adt_CodServico = :pp1"_s}, processo,
           [&](db::Query& q) { e.adiantamentos = q.fieldByName(u"Tot"_s).asFloat(); });
    if (e.notaFiscal)
        pl::leNotaFiscal(c, u"Sv_Codigo"_s, processo, e.nf);
}

void PostaAuditoriaServ()
{
    const QStringList colunas = ColunasAuditoriaResultado();
    TDataModule::postOnly(session().fin().qyCServ, session().fin().upCServ, u"S_Cost_Serv"_s, colunas, colunas.mid(1));
}

TF_Cost_ServPL::TF_Cost_ServPL(QWidget* owner) : ui::Form(owner, "F_Cost_ServPL", u"P/L"_s)
{
    db::DataSource* cost = &session().fin().DS_CServ;
    EdCodServ = ui::named(new QLineEdit(this), "EdCodServ");
    EdCodServ->hide();

    L_Refe = ui::named(new QLabel(this), "L_Refe");
    L_Modal = ui::named(new QLabel(this), "L_Modal");
    const pl::Barra barra = pl::barraPL(this, cost, {L_Refe, L_Modal},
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

    GB_Master = paineis_.grupo(this, "GB_Master", u"MASTER"_s, "M", true);
    GB_Houses = paineis_.grupo(this, "GB_Houses", u"HOUSES"_s, "H", true);
    GB_Invoice = paineis_.grupo(this, "GB_Invoice", u"INVOICE"_s, "I", false);

    GB_Nota = ui::named(new QGroupBox(this), "GB_Nota");
    L_Inv_1 = ui::named(new QLabel(GB_Nota), "L_Inv_1");
    L_Inv_2 = ui::named(new QLabel(GB_Nota), "L_Inv_2");
    L_Inv_3 = ui::named(new QLabel(GB_Nota), "L_Inv_3");
    auto* nota = new QVBoxLayout(GB_Nota);
    for (QLabel* l : {L_Inv_1, L_Inv_2, L_Inv_3}) {
        l->setAlignment(Qt::AlignCenter);
        nota->addWidget(l);
    }
    auto* grupos = new QGridLayout;
    grupos->addWidget(GB_Master, 0, 0);
    grupos->addWidget(GB_Houses, 0, 1);
    grupos->addWidget(GB_Invoice, 1, 0);
    grupos->addWidget(GB_Nota, 1, 1);

    GB_MBL = paineis_.unico(this, "GB_MBL", u"Master Pago"_s, p_M_Pag, "p_M_Pag", 4);
    GB_HBL = paineis_.unico(this, "GB_HBL", u"House Recebido"_s, p_H_Rec, "p_H_Rec", 5);
    GB_Inv = paineis_.unico(this, "GB_Inv", u"Invoice Liquidada"_s, p_I_Liq, "p_I_Liq", 6);
    GB_Finalizacao = ui::named(new QGroupBox(u"Finalização Financeira"_s, this), "GB_Finalizacao");
    pFinalizacao = pl::Paineis::painel(GB_Finalizacao, u"pFinalizacao"_s);
    (new QHBoxLayout(GB_Finalizacao))->addWidget(pFinalizacao);
    QHBoxLayout* resultado = nullptr;
    GB_Resultado = paineis_.unico(this, "GB_Resultado", u"Resultado"_s, pResult, "pResult", 17, &resultado);
    L_PT = ui::named(new QLabel(GB_Resultado), "L_PT");
    resultado->addWidget(L_PT);
    auto* totais = new QHBoxLayout;
    for (QGroupBox* g : {GB_MBL, GB_HBL, GB_Inv, GB_Finalizacao, GB_Resultado})
        totais->addWidget(g);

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

void TF_Cost_ServPL::FormShow()
{
    pFinalizacao->clear();
    pResult->clear();
    L_PT->clear();
    const QDate fecho = session().fin().qyCServ.fieldByName(u"Cs_Finaliza"_s).asDate();
    if (db::dateSet(fecho))
        pFinalizacao->setText(fecho.toString(u"dd/MM/yyyy"_s));
    RotulaMoedaLocal();
    ZeraTotais();
    Status();
    if (!PegaMoedas())
        return;
    LimpaZeros();
    Panel1->setFocus();
    lote_ = false;
    const TF_Constantes& k = session().constantes();
    setWindowTitle(u"P/L "_s + k.EdLocSigla + u"  -  "_s + L_Refe->text());
    SB_Calcular->setText(Tr(u"Calcular"_s) + u"  "_s + k.EdLocSigla);
    GB_MBL->setTitle(u"Master "_s + Tr(u"Pago"_s));
    GB_HBL->setTitle(u"House "_s + Tr(u"Recebido"_s));
    GB_Inv->setTitle(u"Invoice "_s + Tr(u"Liquidada"_s));

    // The note says whether the settled invoices enter the result, in the
    // user's language; these texts are the edition's own, not the
    // dictionary's.
    struct Nota {
        const char* idioma;
        const char* fora[2];
        const char* dentro[2];
    };
    static const Nota notas[] = {
        {"1", {"Não é considerada", "no Resultado."}, {"Valor considerado", "no Resultado."}},
        {"2", {"It is not considered", "in the Result."}, {"Value considered", "in the Result"}},
        {"3", {"No considerado", "en el Resultado."}, {"Valor considerado", "en el Resultado"}},
    };
    L_Inv_1->setText(u"INVOICE"_s);
    for (const Nota& n : notas) {
        if (k.EdTraducao != QLatin1String(n.idioma))
            continue;
        const char* const* textos = edicaoSomaLiquidadas() ? n.dentro : n.fora;
        L_Inv_2->setText(QString::fromUtf8(textos[0]));
        L_Inv_3->setText(QString::fromUtf8(textos[1]));
    }
}

void TF_Cost_ServPL::RotulaMoedaLocal()
{
    paineis_.rotulaLocal(session().constantes().EdLocSigla);
}

void TF_Cost_ServPL::ZeraTotais()
{
    M_Obs->clear();
    pResult->clear();
    moedas = MoedasPL{};
    TotaisPLServ = pl::serv::TotaisPLServ{};
}

bool TF_Cost_ServPL::PegaMoedas()
{
    erro_ = false;
    moedas = PegaMoedasPL(session().connection());
    if (lote_)
        return true;
    erro_ = !ConfereMoedasPL(moedas, MD);
    return !erro_;
}

void TF_Cost_ServPL::SB_CalcularClick()
{
    Calcula(false);
}

void TF_Cost_ServPL::SB_RelatClick()
{
    Calcula(true);
}

pl::serv::Resposta CalculaPLServ(db::Connection& c, int processo, const MoedasPL& moedas, bool notaFiscal)
{
    pl::serv::Entrada e;
    e.moedaLocal = moedas.local;
    e.moedaDolar = moedas.dolar;
    e.notaFiscal = notaFiscal;
    e.somaLiquidadas = edicaoSomaLiquidadas();
    LeEntradaPLServ(c, processo, e);
    return pl::serv::calcula(e, [](const QString& t) { return Tr(t); });
}

void TF_Cost_ServPL::Calcula(bool lote)
{
    lote_ = lote;
    ZeraTotais();
    if (!PegaMoedas())
        return;
    const TF_Constantes& k = session().constantes();
    // The Nota Fiscal step is the interactive screen's only.
    const bool notaFiscal = !lote && k.EdExterior == u"True"_s && k.EdLocPais == u"Brasil"_s;
    const pl::serv::Resposta r = CalculaPLServ(session().connection(), EdCodServ->text().toInt(), moedas, notaFiscal);
    TotaisPLServ = r.totais;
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

void TF_Cost_ServPL::CalculaResultadoPL()
{
    pl::mostraResultado(TotaisPLServ.Resultado, TotaisPLServ.Situacao, pResult, L_PT, {GB_Resultado, L_PT, L_Loc(17), pResult});
}

QList<QPair<QLabel*, double>> TF_Cost_ServPL::Valores() const
{
    const pl::serv::TotaisPLServ& t = TotaisPLServ;
    const QPair<const char*, double> campos[] = {
        {"p_M_OriLOC", t.MasOriLoc}, {"p_M_OriUSD", t.MasOriUsd},   {"p_M_OriEUR", t.MasOriOutras},
        {"p_M_AbeLOC", t.MasAbeLoc}, {"p_M_AbeUSD", t.MasAbeUsd},   {"p_M_AbeEUR", t.MasAbeOutras},
        {"p_H_OriLOC", t.HouOriLoc}, {"p_H_OriUSD", t.HouOriUsd},   {"p_H_OriEUR", t.HouOriOutras},
        {"p_H_AbeLOC", t.HouAbeLoc}, {"p_H_AbeUSD", t.HouAbeUsd},   {"p_H_AbeEUR", t.HouAbeOutras},
        {"p_I_OriUSD", t.InvOriUsd}, {"p_I_OriEUR", t.InvOriOutras}, {"p_I_AbeUSD", t.InvAbeUsd},
        {"p_I_AbeEUR", t.InvAbeOutras},
    };
    QList<QPair<QLabel*, double>> out;
    for (const auto& [nome, v] : campos)
        out << qMakePair(Painel(QLatin1String(nome)), v);
    out << qMakePair(p_M_Pag, t.MasPago) << qMakePair(p_H_Rec, t.HouRecebido) << qMakePair(p_I_Liq, t.InvLiquidada);
    return out;
}

void TF_Cost_ServPL::MostraTotais()
{
    for (const auto& [p, v] : Valores())
        p->setText(pl::valorPainel(v));
    for (const QString& linha : pl::linhasEmAberto(static_cast<const pl::TotaisComuns&>(TotaisPLServ),
                                                   [](const QString& t) { return Tr(t); }))
        M_Obs->appendPlainText(linha);
}

void TF_Cost_ServPL::LimpaZeros()
{
    for (const auto& [p, v] : Valores())
        if (v == 0)
            p->clear();
}

void TF_Cost_ServPL::DBNavigator1BeforeAction(ui::DBNavigator::Button button)
{
    Panel1->setFocus();
    // No change history: the post is the navigator's one unit.
    pl::antesDaAuditoria(session().fin().qyCServ, button, [] { PostaAuditoriaServ(); });
}

void TF_Cost_ServPL::DBNavigator1Click(ui::DBNavigator::Button)
{
    Status();
}

void TF_Cost_ServPL::Status()
{
    StatusPanel[1]->setText(session().fin().ModoCServ);
}

void TF_Cost_ServPL::SB_PrintClick()
{
    ImprimeDetalhePLServ(*this);
}

void TF_Cost_ServPL::SB_PdfClick()
{
    SalvaPdfDetalhePLServ(*this);
}

void TF_Cost_ServPL::SB_FecharClick()
{
    close();
}
