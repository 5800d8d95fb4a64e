#include "results/U_CostSheet.h"

#include "company/U_EndNomes.h"
#include "data/U_DM_Fin.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "registrations/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

db::Query& qyCost()
{
    return session().fin().qyCost;
}

QString numero(int n)
{
    return QString::number(n);
}

// "SELECT", the columns of each slot (for n = 1 .. quantos), the key columns,
// the table and the condition: the slot tables' statements.
QStringList sqlSlots(int quantos, const QStringList& colunas, const QString& fim, const QString& tabela,
                     const QString& ligacao)
{
    QStringList sql{u"SELECT"_s};
    for (int n = 1; n <= quantos; ++n)
        for (const QString& c : colunas)
            sql << c.arg(n) + u","_s;
    sql << fim << u"from "_s + tabela << u"where "_s + ligacao + u" = :pp1"_s;
    return sql;
}

void abre(db::Query& q, const QStringList& sql, const QString& parametro, int codigo)
{
    q.close();
    q.SQL = sql;
    if (!parametro.isEmpty())
        q.paramByName(parametro).setAsInteger(codigo);
    q.open();
}

} // namespace

TF_CostSheet::TF_CostSheet(QWidget* owner) : ui::Form(owner, "F_CostSheet", u"RESULTADO"_s)
{
    TDM_Fin& fin = session().fin();
    for (auto [q, nome] : {std::pair{&qyMas, "qyMas"}, std::pair{&qyHou, "qyHou"}, std::pair{&qyBusca, "qyBusca"},
                           std::pair{&qyNew, "qyNew"}}) {
        q->setObjectName(QLatin1String(nome));
        q->setConnection(&session().connection());
        q->cachedUpdates = false;
    }

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before the calculation, so that the result
    // currency box has handed its choice to the row.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    auto* painel = new QHBoxLayout(Panel1);
    painel->addStretch();

    GB_Resultado = ui::named(new QGroupBox(u"RESULTADO:"_s, this), "GB_Resultado");
    DBText1 = ui::named(new ui::DBEdit(GB_Resultado), "DBText1");
    DBText1->setDataSource(&fin.DS_Cost);
    DBText1->setDataField(u"Cs_ResultTipo"_s);
    DBText1->setReadOnly(true);
    DBEdit36 = ui::named(new ui::DBEdit(GB_Resultado), "DBEdit36");
    DBEdit36->setDataSource(&fin.DS_Cost);
    DBEdit36->setDataField(u"Cs_ResultValor"_s);
    DBEdit36->setDisplayFormat(u"#,##0.00"_s);
    DBEdit36->setReadOnly(true);
    DBLookupComboBox4 = ui::named(new ui::DBLookupCombo(GB_Resultado), "DBLookupComboBox4");
    DBLookupComboBox4->setDataSource(&fin.DS_Cost);
    DBLookupComboBox4->setDataField(u"Cs_ResultMoeda"_s);
    DBLookupComboBox4->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
    SB_Calcular = ui::textButton(GB_Resultado, "SB_Calcular", u"Calcular"_s, u"Calcular"_s);
    auto* resultado = new QGridLayout(GB_Resultado);
    resultado->addWidget(DBText1, 0, 0);
    resultado->addWidget(DBEdit36, 0, 1);
    resultado->addWidget(DBLookupComboBox4, 0, 2);
    resultado->addWidget(SB_Calcular, 0, 3);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(GB_Resultado);
    box->addStretch();

    connect(SB_Calcular, &QToolButton::clicked, this, ui::guard([this] { SB_CalcularClick(); }));
    registerTexts();
}

TF_CostSheet::~TF_CostSheet()
{
    ui::runGuarded([this] {
        for (db::Query* q : {&qyMas, &qyHou, &qyBusca, &qyNew})
            q->close();
    });
}

void TF_CostSheet::Para(const QString& texto, int tipo)
{
    MD.execute(texto, tipo, PegaIdioma());
    throw db::SilentAbort();
}

void TF_CostSheet::SB_CalcularClick()
{
    Panel1->setFocus();
    db::Query& cost = qyCost();
    if (cost.state() != db::DsState::Edit)
        Para(cadastro::textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation);
    ZeraAcumuladores();
    entrada_.moedaResultado = cost.fieldByName(u"Cs_ResultMoeda"_s).asInteger();
    if (entrada_.moedaResultado <= 0)
        Para(Tr(u"Necessário"_s) + u" "_s + Tr(u"Moeda"_s), ui::mkInformation);
    LeTaxasResultado();
    ConfereTaxasMaster();
    ConfereTaxasHouses();
    resposta_ = resultado::calcula(entrada_);
    if (resposta_.parada != resultado::Parada::Nenhuma)
        Para(resposta_.mensagem,
             resposta_.parada == resultado::Parada::SemTaxaResultado ? ui::mkError : ui::mkWarning);
    GravaTotaisResultado();
    CalculaResultado();
}

void TF_CostSheet::ZeraAcumuladores()
{
    entrada_ = resultado::Entrada{};
    resposta_ = resultado::Resposta{};
}

void TF_CostSheet::LeTaxasResultado()
{
    // The sheet's rates in list order, and the signs the messages show.
    db::Query& taxas = session().fin().qyTxCost;
    if (taxas.active()) {
        for (taxas.first(); !taxas.eof(); taxas.next())
            entrada_.taxas.push_back({taxas.fieldByName(u"CsTx_Moeda"_s).asInteger(),
                                      taxas.fieldByName(u"CsTx_Taxa"_s).asFloat()});
        taxas.first();
    }
    abre(qyBusca, {u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s}, {}, 0);
    for (; !qyBusca.eof(); qyBusca.next())
        entrada_.siglas.insert(qyBusca.fieldByName(u"Mo_Codigo"_s).asInteger(),
                               qyBusca.fieldByName(u"Mo_Sigla"_s).asString());
    qyBusca.close();
}

void TF_CostSheet::LeSlots(db::Query& q, int quantos, const QString& valor, const QString& moeda, const QString& lado,
                           const std::function<QString(int)>& nome, std::vector<resultado::Linha>& linhas)
{
    // The first row the statement returns; without one every slot is empty.
    const bool temLinha = q.active() && !q.isEmpty();
    for (int n = 1; n <= quantos; ++n) {
        resultado::Linha l;
        l.nome = nome(n);
        if (temLinha) {
            l.valor = q.fieldByName(valor.arg(n)).asFloat();
            l.moeda = q.fieldByName(moeda.arg(n)).asInteger();
            if (!lado.isEmpty())
                l.lado = q.fieldByName(lado.arg(n)).asString();
        }
        linhas.push_back(l);
    }
}

void TF_CostSheet::LeLinhas(db::Query& q, const QString& prefixo, std::vector<resultado::Linha>& linhas)
{
    for (; !q.eof(); q.next())
        linhas.push_back({q.fieldByName(prefixo + u"_Valor"_s).asFloat(), q.fieldByName(prefixo + u"_Moeda"_s).asInteger(),
                          q.fieldByName(prefixo + u"_PpCc"_s).asString(), q.fieldByName(prefixo + u"_Nome"_s).asString()});
    q.close();
}

void TF_CostSheet::ConfereTaxasMaster()
{
    const int master = qyCost().fieldByName(u"Cs_CodMaster"_s).asInteger();
    const TF_EndNomes nomes;
    abre(qyMas,
         sqlSlots(14, {u"Cum_Tx%1VlrOri"_s, u"Cum_Tx%1Md"_s, u"Cum_Tx%1Pgto"_s}, u"Cum_Codigo, Cum_CodMaster"_s,
                  u"S_CustoMaster"_s, u"Cum_CodMaster"_s),
         u"pp1"_s, master);
    LeSlots(qyMas, 14, u"Cum_Tx%1VlrOri"_s, u"Cum_Tx%1Md"_s, u"Cum_Tx%1Pgto"_s,
            [&nomes](int n) { return nomes.EdTxMa[n]; }, entrada_.custosMaster);
    qyMas.close();
    abre(qyNew,
         {u"SELECT Cmn_Valor, Cmn_Moeda, Cmn_PpCc, Cmn_Nome"_s, u"from S_CustoMasterNew"_s,
          u"where Cmn_CodMaster = :ppMas"_s},
         u"ppMas"_s, master);
    LeLinhas(qyNew, u"Cmn"_s, entrada_.custosMasterNovos);
    const QString aviso = resultado::ConfereTaxasMaster(entrada_);
    if (!aviso.isEmpty())
        Para(aviso, ui::mkWarning);
}

void TF_CostSheet::LeHouse(int codigo, const TF_EndNomes& nomes, resultado::House& h)
{
    abre(qyBusca,
         sqlSlots(14, {u"Adc_Tx%1VlrOri"_s, u"Adc_Tx%1Md"_s, u"Adc_Tx%1Pgto"_s}, u"Adc_Codigo, Adc_CodServ"_s,
                  u"S_Adicional"_s, u"Adc_CodServ"_s),
         u"pp1"_s, codigo);
    LeSlots(qyBusca, 14, u"Adc_Tx%1VlrOri"_s, u"Adc_Tx%1Md"_s, u"Adc_Tx%1Pgto"_s,
            [&nomes](int n) { return nomes.EdTxHo[n]; }, h.taxas);
    abre(qyNew, {u"SELECT Adn_Valor, Adn_Moeda, Adn_PpCc, Adn_Nome"_s, u"from S_AdicionalNew"_s, u"where Adn_CodServ = :pp1"_s},
         u"pp1"_s, codigo);
    LeLinhas(qyNew, u"Adn"_s, h.taxasNovas);
    abre(qyBusca,
         sqlSlots(4, {u"Sc_ValorOri%1"_s, u"Sc_MdOri%1"_s}, u"Sc_Codigo, Sc_CodServico"_s, u"S_ServComissao"_s,
                  u"Sc_CodServico"_s),
         u"pp1"_s, codigo);
    LeSlots(qyBusca, 4, u"Sc_ValorOri%1"_s, u"Sc_MdOri%1"_s, {},
            [](int n) { return u"Comissão # "_s + numero(n); }, h.comissoes);
    // A house's cost quantos carry their own names.
    abre(qyBusca,
         sqlSlots(14, {u"Cus_Tx%1VlrOri"_s, u"Cus_Tx%1Md"_s, u"Cus_Tx%1Pgto"_s, u"Cus_Tx%1Nome"_s},
                  u"Cus_Codigo, Cus_CodServ"_s, u"S_Custo"_s, u"Cus_CodServ"_s),
         u"pp1"_s, codigo);
    const bool temCusto = !qyBusca.isEmpty();
    LeSlots(qyBusca, 14, u"Cus_Tx%1VlrOri"_s, u"Cus_Tx%1Md"_s, u"Cus_Tx%1Pgto"_s,
            [this, temCusto](int n) {
                return temCusto ? qyBusca.fieldByName(u"Cus_Tx%1Nome"_s.arg(n)).asString() : QString();
            },
            h.custos);
    abre(qyBusca, {u"SELECT Csn_Valor, Csn_Moeda, Csn_PpCc, Csn_Nome"_s, u"from S_CustoNew"_s, u"where Csn_CodServ = :pp1"_s},
         u"pp1"_s, codigo);
    LeLinhas(qyBusca, u"Csn"_s, h.custosNovos);
}

void TF_CostSheet::ConfereTaxasHouses()
{
    // Every house of the master, whatever its kind or status: a cancelled
    // house still counts.
    abre(qyHou, {u"SELECT Sv_Codigo, Sv_Cubagem from S_Servico"_s, u"where Sv_CodMaster = :pp1"_s}, u"pp1"_s,
         qyCost().fieldByName(u"Cs_CodMaster"_s).asInteger());
    const TF_EndNomes nomes;
    for (; !qyHou.eof(); qyHou.next()) {
        resultado::House h;
        h.cubagem = qyHou.fieldByName(u"Sv_Cubagem"_s).asFloat();
        LeHouse(qyHou.fieldByName(u"Sv_Codigo"_s).asInteger(), nomes, h);
        entrada_.houses.push_back(std::move(h));
    }
    qyHou.close();
    const QString aviso = resultado::ConfereTaxasHouses(entrada_);
    if (!aviso.isEmpty())
        Para(aviso, ui::mkWarning);
}

void TF_CostSheet::GravaTotaisResultado()
{
    db::Query& cost = qyCost();
    const resultado::Totais& t = resposta_.totais;
    for (const auto& [coluna, valor] : t.colunas())
        cost.fieldByName(coluna).setAsFloat(valor);
    cost.fieldByName(u"Cs_Houses"_s).setAsInteger(t.Houses);
}

void TF_CostSheet::CalculaResultado()
{
    db::Query& cost = qyCost();
    // Stored unrounded; the kind follows the unrounded amount.
    cost.fieldByName(u"Cs_ResultValor"_s).setAsFloat(resposta_.totais.ResultValor);
    PintaResultado();
    cost.fieldByName(u"Cs_ResultTipo"_s).setAsString(resposta_.totais.ResultTipo);
    PintaResultado();
}

void TF_CostSheet::PintaResultado()
{
    db::Query& cost = qyCost();
    const double valor = cost.active() ? cost.fieldByName(u"Cs_ResultValor"_s).asFloat() : 0;
    QColor cor = Qt::black;
    switch (resultado::corResultado(valor)) {
    case resultado::Cor::Azul:
        cor = Qt::blue;
        break;
    case resultado::Cor::Vermelho:
        cor = Qt::red;
        break;
    case resultado::Cor::Preto:
        break;
    }
    for (QWidget* w : {static_cast<QWidget*>(DBText1), static_cast<QWidget*>(DBEdit36)}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, cor);
        p.setColor(QPalette::WindowText, cor);
        w->setPalette(p);
    }
}
