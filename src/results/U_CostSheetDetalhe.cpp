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
#include "results/U_CostSheetDetalhePrint.h"
#include "results/U_CostSheetTaxa.h"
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

// A read of the calculation: opened on the session's connection, read row by
// row with `linha`, closed.
void le(db::Connection& c, const QStringList& sql, int master, const std::function<void(db::Query&)>& linha)
{
    db::Query q;
    q.setConnection(&c);
    q.cachedUpdates = false;
    q.SQL = sql;
    if (sql.join(u' ').contains(u":pp1"_s))
        q.paramByName(u"pp1"_s).setAsInteger(master);
    q.open();
    for (; !q.eof(); q.next())
        linha(q);
    q.close();
}

// "SELECT", the slot columns for n = 1 .. 14, the closing columns.
QStringList slots14(const QStringList& colunas, const QString& fim)
{
    QStringList sql{u"SELECT"_s};
    for (int n = 1; n <= 14; ++n) {
        QStringList linha;
        for (const QString& c : colunas)
            linha << c.arg(n) + u","_s;
        sql << linha.join(u' ');
    }
    sql << fim;
    return sql;
}

// The 14 slots of one row: value, paid local value, currency, side.
void poeSlots(db::Query& q, const QString& prefixo, std::vector<pl::Linha>& linhas)
{
    for (int n = 1; n <= 14; ++n) {
        const QString tx = prefixo + u"_Tx"_s + QString::number(n);
        linhas.push_back({q.fieldByName(tx + u"VlrOri"_s).asFloat(), q.fieldByName(tx + u"Reais"_s).asFloat(),
                          q.fieldByName(tx + u"Md"_s).asInteger(), q.fieldByName(tx + u"Pgto"_s).asString()});
    }
}

// The first slot row of each house, as a house holds one.
void slotsDasHouses(db::Connection& c, const QString& tabela, const QString& prefixo, const QString& ligacao, int master,
                    std::vector<pl::Linha>& linhas)
{
    const QString tx = prefixo + u"_Tx%1"_s;
    QStringList sql = slots14({tx + u"VlrOri"_s, tx + u"Reais"_s, tx + u"Md"_s, tx + u"Pgto"_s},
                              prefixo + u"_Codigo, "_s + ligacao);
    sql << u"from "_s + tabela << u"INNER JOIN S_Servico ON Sv_Codigo = "_s + ligacao << u"where Sv_CodMaster = :pp1"_s
        << u"Order by "_s + ligacao + u", "_s + prefixo + u"_Codigo"_s;
    int anterior = -1;
    le(c, sql, master, [&](db::Query& q) {
        const int house = q.fieldByName(ligacao).asInteger();
        if (house == anterior)
            return;
        anterior = house;
        poeSlots(q, prefixo, linhas);
    });
}

// The open-ended rows of every house.
void linhasDasHouses(db::Connection& c, const QString& tabela, const QString& prefixo, const QString& pago,
                     const QString& ligacao, int master, std::vector<pl::Linha>& linhas)
{
    le(c,
       {u"SELECT %1_Valor, %1_Moeda, %1_PpCc, %2"_s.arg(prefixo, pago), u"from "_s + tabela,
        u"INNER JOIN S_Servico ON Sv_Codigo = "_s + ligacao, u"where Sv_CodMaster = :pp1"_s},
       master, [&](db::Query& q) {
           linhas.push_back({q.fieldByName(prefixo + u"_Valor"_s).asFloat(), q.fieldByName(pago).asFloat(),
                             q.fieldByName(prefixo + u"_Moeda"_s).asInteger(),
                             q.fieldByName(prefixo + u"_PpCc"_s).asString()});
       });
}

// A MAX of a date column comes back as the engine keeps it.
QDate comoData(db::Query& q, const QString& campo)
{
    const QDate d = q.fieldByName(campo).asDate();
    if (d.isValid())
        return d;
    return QDate::fromString(q.fieldByName(campo).asString().left(10), Qt::ISODate);
}

QString valor(double v)
{
    return text::formatFloat(u"###,###,##0.00"_s, v) + u" "_s;
}

void pinta(QWidget* w, const QColor& cor)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, cor);
    p.setColor(QPalette::Text, cor);
    w->setPalette(p);
}

} // namespace

MoedasPL PegaMoedasPL(db::Connection& c)
{
    MoedasPL m;
    db::Query q;
    q.setConnection(&c);
    q.cachedUpdates = false;
    q.SQL = QStringList{u"SELECT Mo_Codigo, Mo_Local, Mo_Dolar from A_Moeda"_s,
                        u"where Mo_Local = :ppLoc or Mo_Dolar = :ppUSD"_s, u"Order by Mo_Codigo"_s};
    q.paramByName(u"ppLoc"_s).setAsBoolean(true);
    q.paramByName(u"ppUSD"_s).setAsBoolean(true);
    q.open();
    for (; !q.eof(); q.next()) {
        if (m.local == 0 && q.fieldByName(u"Mo_Local"_s).asBoolean())
            m.local = q.fieldByName(u"Mo_Codigo"_s).asInteger();
        if (m.dolar == 0 && q.fieldByName(u"Mo_Dolar"_s).asBoolean())
            m.dolar = q.fieldByName(u"Mo_Codigo"_s).asInteger();
    }
    q.close();
    return m;
}

void LeEntradaPL(db::Connection& c, int master, pl::Entrada& e)
{
    // The master's own slots: its first row only.
    bool primeira = true;
    le(c,
       slots14({u"Cum_Tx%1VlrOri"_s, u"Cum_Tx%1Md"_s, u"Cum_Tx%1Pgto"_s, u"Cum_Tx%1Reais"_s}, u"Cum_Codigo, Cum_CodMaster"_s)
           + QStringList{u"from S_CustoMaster"_s, u"where Cum_CodMaster = :pp1"_s},
       master, [&](db::Query& q) {
           if (primeira)
               poeSlots(q, u"Cum"_s, e.master);
           primeira = false;
       });
    le(c, {u"SELECT Cmn_Valor, Cmn_Moeda, Cmn_PpCc,"_s, u"Cmn_PgtoValor from S_CustoMasterNew"_s,
           u"where Cmn_CodMaster = :pp1"_s},
       master, [&](db::Query& q) {
           e.master.push_back({q.fieldByName(u"Cmn_Valor"_s).asFloat(), q.fieldByName(u"Cmn_PgtoValor"_s).asFloat(),
                               q.fieldByName(u"Cmn_Moeda"_s).asInteger(), q.fieldByName(u"Cmn_PpCc"_s).asString()});
       });
    le(c, {u"SELECT Sv_Codigo, Sv_Cubagem from S_Servico"_s, u"where Sv_CodMaster = :pp1"_s}, master,
       [&](db::Query&) { ++e.qtdeHouses; });
    slotsDasHouses(c, u"S_Adicional"_s, u"Adc"_s, u"Adc_CodServ"_s, master, e.houses);
    linhasDasHouses(c, u"S_AdicionalNew"_s, u"Adn"_s, u"Adn_PgReal"_s, u"Adn_CodServ"_s, master, e.houses);
    // The houses' costs count with the master's.
    slotsDasHouses(c, u"S_Custo"_s, u"Cus"_s, u"Cus_CodServ"_s, master, e.master);
    linhasDasHouses(c, u"S_CustoNew"_s, u"Csn"_s, u"Csn_PgtoValor"_s, u"Csn_CodServ"_s, master, e.master);

    le(c,
       {u"SELECT"_s, u"Inv_Codigo, Inv_InvoiceTot, Inv_Moeda, Inv_NumeroInvoice,"_s,
        u"Inv_StatusTipo, Inv_TipoRecEmi, Ipg_DtPagamento,"_s, u"Ipg_TaxaMoeda, Inv_CodPgto FROM S_Invoice"_s,
        u"LEFT OUTER JOIN S_InvoicePgto"_s, u"ON S_Invoice.Inv_CodPgto = S_InvoicePgto.Ipg_Codigo"_s,
        u"where Inv_CodMaster = :pp1"_s},
       master, [&](db::Query& q) {
           e.invoices.push_back({q.fieldByName(u"Inv_InvoiceTot"_s).asFloat(), q.fieldByName(u"Inv_Moeda"_s).asInteger(),
                                 q.fieldByName(u"Inv_NumeroInvoice"_s).asString(),
                                 q.fieldByName(u"Ipg_DtPagamento"_s).asDate(),
                                 q.fieldByName(u"Ipg_TaxaMoeda"_s).asFloat()});
       });

    QStringList comissoes{u"SELECT"_s};
    for (int k = 1; k <= 4; ++k)
        comissoes << u"Sc_ValorOri%1, Sc_MdOri%1, Sc_TxPgto%1, Sc_VlrPgto%1, Sc_DtPgto%1,"_s.arg(k);
    comissoes << u"Sc_Codigo, Sc_CodServico, Sv_CodMaster"_s << u"from S_ServComissao"_s << u"LEFT OUTER JOIN S_Servico"_s
              << u"ON Sv_Codigo = Sc_CodServico"_s << u"where Sv_CodMaster = :pp1"_s;
    le(c, comissoes, master, [&](db::Query& q) {
        for (int k = 1; k <= 4; ++k) {
            const QString n = QString::number(k);
            e.comissoes.push_back({q.fieldByName(u"Sc_ValorOri"_s + n).asFloat(),
                                   q.fieldByName(u"Sc_MdOri"_s + n).asInteger(),
                                   q.fieldByName(u"Sc_VlrPgto"_s + n).asFloat(), q.fieldByName(u"Sc_DtPgto"_s + n).asDate()});
        }
    });

    // The newest rate header of each currency, and its first rate there of a
    // registered currency: every open line's daily value from one read.
    le(c,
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

    if (!e.notaFiscal)
        return;
    le(c,
       {u"SELECT SUM(NFPg_ValorPg_NF)ValorREC, MAX(NF_Emissao)Emissao from S_Cobranca"_s,
        u"LEFT OUTER JOIN NFGeral     ON Cob_Codigo = NF_CodServico"_s,
        u"LEFT OUTER JOIN NFGeralPgto ON NF_Codigo = NFPg_CodNF"_s,
        u"LEFT OUTER JOIN S_Adicional ON Cob_CodServico = Adc_CodServ"_s,
        u"LEFT OUTER JOIN S_Servico   ON Cob_CodServico = Sv_Codigo"_s, u"where Sv_CodMaster = :pp1"_s},
       master, [&](db::Query& q) {
           e.nf.recebido = q.fieldByName(u"ValorREC"_s).asFloat();
           e.nf.emissao = comoData(q, u"Emissao"_s);
       });
    le(c,
       {u"SELECT SUM(NF_SaldoPgto)SaldoNF from S_Cobranca"_s, u"LEFT OUTER JOIN NFGeral     ON Cob_Codigo = NF_CodServico"_s,
        u"LEFT OUTER JOIN S_Adicional ON Cob_CodServico = Adc_CodServ"_s,
        u"LEFT OUTER JOIN S_Servico   ON Cob_CodServico = Sv_Codigo"_s, u"where Sv_CodMaster = :pp1"_s},
       master, [&](db::Query& q) { e.nf.saldo = q.fieldByName(u"SaldoNF"_s).asFloat(); });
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

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before every navigator action, so that the
    // audit date being typed has reached the row.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    DBNavigator1 = ui::named(new ui::DBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->setDataSource(cost);
    DBNavigator1->setVisibleButtons({ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel});
    SB_Calcular = ui::textButton(Panel1, "SB_Calcular", u"Calcular"_s, u"Calcular"_s);
    SB_Relat = ui::textButton(Panel1, "SB_Relat", u"Relatório"_s, u"Relatório"_s);
    SB_Relat->hide();
    SB_Print = ui::textButton(Panel1, "SB_Print", u"Imprimir"_s, u"Impressão"_s);
    SB_Pdf = ui::textButton(Panel1, "SB_Pdf", u"PDF"_s, u"PDF"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    SB_Print->setEnabled(false);
    SB_Pdf->setEnabled(false);
    registro::painelSuperior(Panel1, {}, DBNavigator1, {SB_Calcular, SB_Print, SB_Pdf, SB_Calendario, SB_Calculadora},
                             SB_Fechar);

    // An amount panel, right-aligned in a sunken frame.
    auto painel = [](QWidget* pai, const QString& nome) {
        auto* p = new QLabel(pai);
        p->setObjectName(nome);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        p->setMinimumWidth(p->fontMetrics().horizontalAdvance(u"999.999.999,99 "_s) + 8);
        return p;
    };
    int numeroLocal = 1;
    auto rotuloLocal = [this, &numeroLocal](QWidget* pai, int n = 0) {
        const int numero = n ? n : numeroLocal++;
        auto* l = new QLabel(pai);
        l->setObjectName(u"L_Loc"_s + QString::number(numero));
        l->setAlignment(Qt::AlignCenter);
        locais_.insert(numero, l);
        return l;
    };

    // A group of Original and Aberto rows: the side marks, the currency
    // captions (local sign when `local`, "US$", "Other $") and the panels.
    auto grupo = [&](QGroupBox*& caixa, const char* nomeCaixa, const QString& titulo, const char* letra, bool local,
                     QLabel** marcas) {
        caixa = ui::named(new QGroupBox(titulo, this), nomeCaixa);
        auto* g = new QGridLayout(caixa);
        QList<QPair<QString, QLabel*>> colunas;
        if (local)
            colunas << qMakePair(u"LOC"_s, rotuloLocal(caixa));
        colunas << qMakePair(u"USD"_s, new QLabel(u"US$"_s, caixa)) << qMakePair(u"EUR"_s, new QLabel(u"Other $"_s, caixa));
        for (int c = 0; c < colunas.size(); ++c) {
            colunas[c].second->setAlignment(Qt::AlignCenter);
            g->addWidget(colunas[c].second, 0, c + 2);
        }
        const char* linhas[] = {"Ori", "Abe"};
        const char* titulos[] = {"Original", "Aberto"};
        for (int r = 0; r < 2; ++r) {
            g->addWidget(new QLabel(QString::fromUtf8(titulos[r]), caixa), r + 1, 0);
            if (marcas) {
                g->addWidget(marcas[r], r + 1, 1);
                marcas[r]->setParent(caixa);
            }
            for (int c = 0; c < colunas.size(); ++c) {
                const QString nome = u"p_"_s + QLatin1String(letra) + u"_"_s + QLatin1String(linhas[r]) + colunas[c].first;
                QLabel* p = painel(caixa, nome);
                paineis_.insert(nome, p);
                moedas_.insert(nome, colunas[c].second);
                ordem_ << nome;
                g->addWidget(p, r + 1, c + 2);
            }
        }
    };
    L_PP_CC1 = ui::named(new QLabel(this), "L_PP_CC1");
    L_PP_CC2 = ui::named(new QLabel(this), "L_PP_CC2");
    L_PP_CC3 = ui::named(new QLabel(this), "L_PP_CC3");
    L_PP_CC4 = ui::named(new QLabel(this), "L_PP_CC4");
    QLabel* marcasMaster[] = {L_PP_CC1, L_PP_CC2};
    QLabel* marcasHouses[] = {L_PP_CC3, L_PP_CC4};
    grupo(GB_Master, "GB_Master", u"MASTER"_s, "M", true, marcasMaster);
    grupo(GB_Houses, "GB_Houses", u"HOUSES"_s, "H", true, marcasHouses);
    grupo(GB_Comissao, "GB_Comissao", u"Comissão Cliente"_s, "C", true, nullptr);
    grupo(GB_Invoice, "GB_Invoice", u"INVOICE"_s, "I", false, nullptr);
    auto* grupos = new QGridLayout;
    grupos->addWidget(GB_Master, 0, 0);
    grupos->addWidget(GB_Houses, 0, 1);
    grupos->addWidget(GB_Invoice, 1, 0);
    grupos->addWidget(GB_Comissao, 1, 1);

    // The single panels, each in its group with the local sign.
    auto unico = [&](QGroupBox*& caixa, const char* nomeCaixa, const QString& titulo, QLabel*& p, const char* nome,
                     int local) {
        caixa = ui::named(new QGroupBox(titulo, this), nomeCaixa);
        auto* h = new QHBoxLayout(caixa);
        h->addWidget(rotuloLocal(caixa, local));
        p = painel(caixa, QString::fromUtf8(nome));
        h->addWidget(p, 1);
        return h;
    };
    auto* totais = new QHBoxLayout;
    unico(GB_MPag, "GB_MPag", u"Master Pago"_s, p_M_Pag, "p_M_Pag", 4);
    unico(GB_HRec, "GB_HRec", u"House Recebido"_s, p_H_Rec, "p_H_Rec", 5);
    unico(GB_ILiq, "GB_ILiq", u"Invoice Liquidada"_s, p_I_Liq, "p_I_Liq", 6);
    unico(GB_CPag, "GB_CPag", u"Comissão Paga"_s, p_C_Pag, "p_C_Pag", 7);
    unico(GB_Finalizacao, "GB_Finalizacao", u"Finalização Financeira"_s, pFinalizacao, "pFinalizacao", 8);
    QHBoxLayout* resultado = unico(GB_Resultado, "GB_Resultado", u"Resultado"_s, pResult, "pResult", 17);
    L_PT = ui::named(new QLabel(GB_Resultado), "L_PT");
    resultado->addWidget(L_PT);
    for (QGroupBox* g : {GB_MPag, GB_HRec, GB_ILiq, GB_CPag, GB_Finalizacao, GB_Resultado})
        totais->addWidget(g);

    GB_Qtde = ui::named(new QGroupBox(u"Qtde"_s, this), "GB_Qtde");
    L_Tp = ui::named(new QLabel(GB_Qtde), "L_Tp");
    pQteHou = painel(GB_Qtde, u"pQteHou"_s);
    pQteInv = painel(GB_Qtde, u"pQteInv"_s);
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

    GB_Auditoria = ui::named(new QGroupBox(u"AUDITORIA"_s, this), "GB_Auditoria");
    auto campo = [&](const char* nome, const QString& coluna, bool somenteLeitura, const QString& formato) {
        auto* e = ui::named(new ui::DBEdit(GB_Auditoria), nome);
        e->setDataSource(cost);
        e->setDataField(coluna);
        e->setReadOnly(somenteLeitura);
        e->setDisplayFormat(formato);
        return e;
    };
    DB_Auditoria = campo("DB_Auditoria", u"Cs_Auditoria"_s, false, u"dd/MM/yyyy"_s);
    DB_AudUsuario = campo("DB_AudUsuario", u"Cs_AudUsuario"_s, true, {});
    DB_AudUsuData = campo("DB_AudUsuData", u"Cs_AudUsuData"_s, true, u"dd/MM/yyyy"_s);
    DB_AudUsuHora = campo("DB_AudUsuHora", u"Cs_AudUsuHora"_s, true, u"HH:mm:ss"_s);
    auto* auditoria = new QGridLayout(GB_Auditoria);
    ui::addLabeled(auditoria, GB_Auditoria, {{"Data", DB_Auditoria, 0, 0, 1}, {"Alteração", DB_AudUsuario, 1, 0, 1}});
    auditoria->addWidget(DB_AudUsuData, 2, 1);
    auditoria->addWidget(DB_AudUsuHora, 3, 1);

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
    const std::pair<QToolButton*, void (TF_CostSheetDetalhe::*)()> cliques[] = {
        {SB_Calcular, &TF_CostSheetDetalhe::SB_CalcularClick}, {SB_Relat, &TF_CostSheetDetalhe::SB_RelatClick},
        {SB_Print, &TF_CostSheetDetalhe::SB_PrintClick},       {SB_Pdf, &TF_CostSheetDetalhe::SB_PdfClick},
        {SB_Fechar, &TF_CostSheetDetalhe::SB_FecharClick},
    };
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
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
    for (QLabel* l : std::as_const(locais_))
        l->setText(session().constantes().EdLocSigla);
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
    const QString necessario = Tr(u"Necessário"_s) + u" "_s + Tr(u"Cadastrar"_s) + u" "_s + Tr(u"Moeda"_s) + u" "_s;
    if (moedas.local == 0) {
        MD.execute(necessario + Tr(u"Local"_s), ui::mkInformation, PegaIdioma());
        erro_ = true;
    }
    if (moedas.dolar == 0) {
        MD.execute(necessario + u"USD"_s, ui::mkInformation, PegaIdioma());
        erro_ = true;
    }
    if (erro_)
        moedas = MoedasPL{};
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
    pResult->setText(valor(TotaisPL.Resultado));
    const QColor cor = pl::resultadoAzul(TotaisPL.Resultado) ? QColor(Qt::blue) : QColor(Qt::red);
    for (QWidget* w : std::initializer_list<QWidget*>{GB_Resultado, L_PT, L_Loc(17), pResult})
        pinta(w, cor);
    if (!TotaisPL.Situacao.isEmpty()) {
        L_PT->setText(Tr(TotaisPL.Situacao));
        pinta(L_PT, Qt::red);
    }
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
        p->setText(valor(v));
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
    if (!TemNivel(u"40"_s))
        throw db::SilentAbort();
    if (button != ui::DBNavigator::nbPost)
        return;
    db::Query& cost = session().fin().qyCost;
    if (cost.state() != db::DsState::Edit && cost.state() != db::DsState::Insert)
        return;
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    cost.fieldByName(u"Cs_AudUsuario"_s).setAsString(k.ENome);
    cost.fieldByName(u"Cs_AudUsuData"_s).setAsDate(k.HojeServidor);
    cost.fieldByName(u"Cs_AudUsuHora"_s).setAsDateTime(k.AgoraServidor);
    // The history row and the post are the navigator's one unit.
    if (cost.state() == db::DsState::Edit)
        history::GravaAlteracaoMaster(*this, cost.fieldByName(u"Cs_Codigo"_s).asString(), u"U_CostSheet"_s);
    PostaAuditoriaResultado();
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
