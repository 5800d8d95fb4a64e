#include "results/U_ResultHouRelatExcel.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Relat.h"
#include "periodo/PlanilhaPeriodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "results/RateioHouse.h"
#include "results/ResultPeriodoPL.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

constexpr int kSlots = 14;
constexpr int kComissoes = 4;
constexpr int kCentrado = 3;
constexpr int kDireita = 4;

// One amount line as its table holds it.
struct Linha {
    int moeda = 0;
    QString lado;
    double valor = 0;
};
using Linhas = QHash<int, std::vector<Linha>>;

struct House {
    int codigo = 0;
    int master = 0;
    QHash<QString, QVariant> campos;
    QString texto(const QString& campo) const { return campos.value(campo).toString(); }
};

struct Master {
    int codigo = 0;
    int folha = 0;
    int moeda = 0;
    QHash<QString, QVariant> campos;
    QString texto(const QString& campo) const { return campos.value(campo).toString(); }
};

// The reads of one run, each a statement over every listed master.
struct Leituras {
    db::Query busca;
    int consultas = 0;

    void abre(db::Query& lista, const QStringList& sql)
    {
        plperiodo::AbreSobreLista(lista, busca, sql);
        ++consultas;
    }

    // The first row of a slot table per key; slots with a value of 0 count nothing.
    void slotsPorChave(db::Query& lista, Linhas& destino, const QString& tabela, const QString& chave,
                       const QString& prefixo, const QString& lado, const QStringList& onde)
    {
        QStringList sql{u"SELECT "_s + tabela + u".* from "_s + tabela};
        sql << onde;
        abre(lista, sql);
        const db::CloseOnExit fecha(busca);
        QSet<int> vistos;
        for (busca.first(); !busca.eof(); busca.next()) {
            const int k = busca.fieldByName(chave).asInteger();
            if (vistos.contains(k))
                continue;
            vistos.insert(k);
            auto& v = destino[k];
            for (int n = 1; n <= kSlots; ++n) {
                const QString tx = prefixo + u"_Tx"_s + QString::number(n);
                const double valor = busca.fieldByName(tx + u"VlrOri"_s).asFloat();
                if (valor != 0)
                    v.push_back({busca.fieldByName(tx + u"Md"_s).asInteger(),
                                 busca.fieldByName(tx + lado).asString(), valor});
            }
        }
    }

    void linhasPorChave(db::Query& lista, Linhas& destino, const QString& chave, const QString& valor,
                        const QString& moeda, const QString& lado, const QStringList& sql)
    {
        abre(lista, sql);
        const db::CloseOnExit fecha(busca);
        for (busca.first(); !busca.eof(); busca.next()) {
            const double v = busca.fieldByName(valor).asFloat();
            if (v != 0)
                destino[busca.fieldByName(chave).asInteger()].push_back(
                    {busca.fieldByName(moeda).asInteger(), busca.fieldByName(lado).asString(), v});
        }
    }
};

double Soma(const rateio::Taxas& t, const std::vector<Linha>& linhas, rateio::FaltaTaxa& falta)
{
    double total = 0;
    for (const Linha& l : linhas)
        total += rateio::Converte(t, l.moeda, l.lado, l.valor, &falta);
    return total;
}

const QString kDasHouses = u"where Sv_CodMaster IN (:lista)"_s;

QString Viagem(const QString& tipo)
{
    if (tipo == u"imp"_s)
        return Tr(u"Importação"_s);
    if (tipo == u"exp"_s)
        return Tr(u"Exportação"_s);
    if (tipo == u"nac"_s) {
        switch (PegaIdioma()) {
        case 2: return u"Internal / Nacional"_s;
        case 3: return u"Interno o Plaza"_s;
        default: return u"Interno / Nacional"_s;
        }
    }
    return {};
}

QString Carga(const QString& carga)
{
    const QString pais = session().constantes().EdLocPais;
    if (pais == u"Bolivia"_s || pais == u"Argentina"_s) {
        if (carga == u"FCL"_s)
            return u"FTL"_s;
        if (carga == u"LCL"_s)
            return u"LTL"_s;
    }
    return carga;
}

} // namespace

TF_ResultHouRelatExcel::TF_ResultHouRelatExcel(QWidget* owner)
    : ui::Form(owner, "F_ResultHouRelatExcel", u"Resultado por House (Rateio)"_s)
{
    auto* normal = named(new QGroupBox(u"NORMAL"_s, this), "GB_Normal");
    const auto caixa = [&](const char* nome, const QString& texto) {
        return named(new QCheckBox(texto, normal), nome);
    };
    CB_RefHouse = caixa("CB_RefHouse", u"Ref. House"_s);
    CB_Cliente = caixa("CB_Cliente", u"Cliente"_s);
    CB_Export = caixa("CB_Export", u"Exportador"_s);
    CB_Impoet = caixa("CB_Impoet", u"Importador"_s);
    CB_Viagem = caixa("CB_Viagem", u"Viagem"_s);
    CB_FinOpe = caixa("CB_FinOpe", u"Finalização Operacional"_s);
    CB_Destino = caixa("CB_Destino", u"Destino"_s);
    CB_TermDes = caixa("CB_TermDes", u"Terminal"_s);
    CB_Conhe = caixa("CB_Conhe", u"Conhecimento"_s);
    CB_Peso = caixa("CB_Peso", u"Peso"_s);
    CB_Cuba = caixa("CB_Cuba", u"Cubagem"_s);
    CB_RefMaster = caixa("CB_RefMaster", u"Ref. Master/Carga"_s);
    CB_Inclusao = caixa("CB_Inclusao", u"Data Inclusão"_s);
    CB_Origem = caixa("CB_Origem", u"Origem"_s);
    CB_TermOri = caixa("CB_TermOri", u"Terminal"_s);
    CB_Agente = caixa("CB_Agente", u"Agente"_s);
    CB_Transp = caixa("CB_Transp", u"Transportadora"_s);
    CB_Vendedor = caixa("CB_Vendedor", u"Vendedor"_s);
    CB_Customer = caixa("CB_Customer", u"Customer"_s);
    CB_Finaliza = caixa("CB_Finaliza", u"Finalização Financeira"_s);
    CB_Carrega = caixa("CB_Carrega", u"Data Carregamento"_s);
    CB_PrevSaida = caixa("CB_PrevSaida", u"Previsão de Saída"_s);
    CB_Saida = caixa("CB_Saida", u"Saida Efetiva"_s);
    CB_Cota = caixa("CB_Cota", u"Routing"_s);
    CB_Integra = caixa("CB_Integra", u"Integração"_s);
    CB_Filial = caixa("CB_Filial", u"Filial"_s);
    CB_Todos = caixa("CB_Todos", u"Todos"_s);
    auto* grade = new QGridLayout(normal);
    const std::vector<QCheckBox*> colunas = Colunas();
    for (std::size_t i = 0; i < colunas.size(); ++i)
        grade->addWidget(colunas[i], int(i % 9), int(i / 9));
    grade->addWidget(CB_Todos, 9, 0);

    auto* escolher = new QLabel(u"Escolher as informações que serão transportadas para Excel."_s, this);
    auto* ordem = new QLabel(u"A planilha será montada na ordem indicada abaixo."_s, this);
    auto* aviso = named(new QGroupBox(this), "GB_Msg");
    L_Msg = named(new QLabel(aviso), "L_Msg");
    L_Msg->setWordWrap(true);
    (new QHBoxLayout(aviso))->addWidget(L_Msg);
    GB_Master = named(new QGroupBox(u"Master"_s, this), "GB_Master");
    L_Qt = named(new QLabel(GB_Master), "L_Qt");
    L_Qt->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_Master))->addWidget(L_Qt);
    Ed_Tit1 = named(new QLineEdit(this), "Ed_Tit1");
    Ed_Tit2 = named(new QLineEdit(this), "Ed_Tit2");
    Edit_Pgto = named(new QLineEdit(this), "Edit_Pgto");
    RG_Filtro = named(new QLineEdit(this), "RG_Filtro");
    Ed_Cod = named(new QLineEdit(this), "Ed_Cod");
    for (QLineEdit* oculto : {Ed_Tit1, Ed_Tit2, Edit_Pgto, RG_Filtro, Ed_Cod})
        oculto->hide();
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Confirma"_s, u"Visualiza Excel"_s);
    SB_Cancela = ui::textButton(this, "SB_Cancela", u"Fechar"_s, u"Fechar"_s);

    auto* rodape = new QHBoxLayout;
    rodape->addWidget(aviso, 1);
    rodape->addWidget(GB_Master);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(ProgressBar1, 1);
    botoes->addWidget(SB_Excel);
    botoes->addWidget(SB_Cancela);
    auto* box = new QVBoxLayout(this);
    box->addWidget(escolher);
    box->addWidget(ordem);
    box->addWidget(normal, 1);
    box->addLayout(rodape);
    box->addLayout(botoes);

    connect(CB_Todos, &QCheckBox::clicked, this, ui::guard([this] { CB_TodosClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Cancela, &QToolButton::clicked, this, [this] { SB_CancelaClick(); });
    registerTexts();
}

std::vector<QCheckBox*> TF_ResultHouRelatExcel::Colunas() const
{
    return {CB_RefHouse, CB_Cliente,  CB_Export,   CB_Impoet,   CB_Viagem,    CB_FinOpe, CB_Destino,
            CB_TermDes,  CB_Conhe,    CB_Peso,     CB_Cuba,     CB_RefMaster, CB_Inclusao, CB_Origem,
            CB_TermOri,  CB_Agente,   CB_Transp,   CB_Vendedor, CB_Customer,  CB_Finaliza, CB_Carrega,
            CB_PrevSaida, CB_Saida,   CB_Cota,     CB_Integra,  CB_Filial};
}

void TF_ResultHouRelatExcel::FormShow()
{
    switch (PegaIdioma()) {
    case 2: L_Msg->setText(u"This report breaks down the Masters. The spreadsheet will show a listing of HOUSES."_s); break;
    case 3: L_Msg->setText(u"Este informe desglosa los Masters. La pantalla mostrará una lista de los HOUSES."_s); break;
    default:
        L_Msg->setText(u"Este relatório desmembra os Masters. A planilha mostrará uma listagens dos HOUSES."_s);
    }
    CB_Inclusao->setText(Tr(u"Data"_s) + u" "_s + Tr(u"Inclusão"_s));
    CB_Carrega->setText(Tr(u"Data"_s) + u" "_s + Tr(u"Carregamento"_s));
    CB_Finaliza->setText(Tr(u"Finalização Financeira"_s));
    CB_RefMaster->setText(u"Ref. Master/"_s + Tr(u"Carga"_s));
}

void TF_ResultHouRelatExcel::CB_TodosClick()
{
    for (QCheckBox* c : Colunas())
        c->setChecked(CB_Todos->isChecked());
}

void TF_ResultHouRelatExcel::SB_ExcelClick()
{
    const QCheckBox* const fora[] = {CB_Customer, CB_Integra, CB_Filial, CB_Export, CB_Impoet};
    const std::vector<QCheckBox*> colunas = Colunas();
    const bool algum = std::any_of(colunas.begin(), colunas.end(), [&](QCheckBox* c) {
        return c->isChecked() && std::find(std::begin(fora), std::end(fora), c) == std::end(fora);
    });
    if (!algum) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    db::Query& q = session().relat().qyResult;
    QWidget* lista = parentWidget();
    ui::DBGrid* grid = lista ? lista->findChild<ui::DBGrid*>(u"DBGrid1"_s) : nullptr;
    QString falta;
    {
        // However the run ends, the button, the grid and the bar come back.
        excel::ListExport exporta({SB_Excel, ProgressBar1, grid, &q, excel::RowAfter::First});
        excel::writeOrSay(MD, [&] {
            exporta.countRows(L_Qt->text().toInt(), 0);
            excel::Workbook book;
            falta = MontaPlanilha(book.activeSheet());
            ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
        });
    }
    if (!falta.isEmpty())
        MD.execute(falta, ui::mkInformation, PegaIdioma());
}

QString TF_ResultHouRelatExcel::MontaPlanilha(excel::Sheet& s)
{
    // The rows through a pass of their own: the list keeps what it has read.
    db::ListPass q(session().relat().qyResult);
    std::vector<Master> masters;
    for (q.first(); !q.eof(); q.next()) {
        Master m;
        m.codigo = q.fieldByName(u"Mat_Codigo"_s).asInteger();
        m.folha = q.fieldByName(u"Cs_Codigo"_s).asInteger();
        m.moeda = q.fieldByName(u"Cs_ResultMoeda"_s).asInteger();
        for (const char* c : {"Mat_RefMaster", "Mat_Carga", "Mat_TipoExpImp", "Mat_OriPortoNome", "Mat_OriTermNome",
                              "Mat_OriTranspNome", "Mat_AgenteNome"})
            m.campos.insert(QLatin1String(c), q.fieldByName(QLatin1String(c)).asString());
        for (const char* c : {"Mat_InclusaoDt", "Mat_CarregDt", "Mat_PrevSaidaDt", "Mat_SaidaRealDt",
                              "Mat_FinalOperDt", "Cs_Finaliza"})
            m.campos.insert(QLatin1String(c), q.fieldByName(QLatin1String(c)).asDate());
        masters.push_back(std::move(m));
    }

    Leituras l;
    l.busca.setConnection(&session().connection());
    l.busca.cachedUpdates = false;
    // The houses with their destination, seller and client.
    QHash<int, std::vector<House>> houses;
    {
        l.abre(q, {u"SELECT S_Servico.*, Det_PortoDesNome, Det_TermDesNome, Ve_TipoComissao, Cl_VendImpoNome"_s,
                   u"from S_Servico"_s, u"LEFT OUTER JOIN S_TruckDestino ON Det_Codigo = Sv_CodDestino"_s,
                   u"LEFT OUTER JOIN Vendedor ON Ve_Codigo = Sv_VendCod"_s,
                   u"LEFT OUTER JOIN Cliente ON Cl_Codigo = Sv_ClienteCod"_s, kDasHouses,
                   u"Order by Sv_CodMaster, Sv_Codigo"_s});
        const db::CloseOnExit fecha(l.busca);
        const QStringList textos{u"Sv_Referencia"_s,    u"Sv_ClienteFanta"_s, u"Sv_ExportaNome"_s,
                                 u"Sv_ImportaNome"_s,   u"Sv_NrConhecimento"_s, u"Sv_VendCod"_s,
                                 u"Sv_VendNome"_s,      u"Sv_CustNome"_s,     u"Sv_Transf_RefCota"_s,
                                 u"Sv_IntegraModal"_s,  u"Sv_IntegraRef"_s,   u"Sv_FilialNome"_s,
                                 u"Det_PortoDesNome"_s, u"Det_TermDesNome"_s, u"Ve_TipoComissao"_s,
                                 u"Cl_VendImpoNome"_s};
        for (l.busca.first(); !l.busca.eof(); l.busca.next()) {
            House h;
            h.codigo = l.busca.fieldByName(u"Sv_Codigo"_s).asInteger();
            h.master = l.busca.fieldByName(u"Sv_CodMaster"_s).asInteger();
            for (const QString& c : textos)
                h.campos.insert(c, l.busca.fieldByName(c).isNull() ? QString() : l.busca.fieldByName(c).asString());
            h.campos.insert(u"Sv_Peso"_s, l.busca.fieldByName(u"Sv_Peso"_s).asFloat());
            h.campos.insert(u"Sv_Cubagem"_s, l.busca.fieldByName(u"Sv_Cubagem"_s).asFloat());
            houses[h.master].push_back(std::move(h));
        }
    }
    Linhas receitas, custos, comissoes, custosMaster;
    l.slotsPorChave(q, receitas, u"S_Adicional"_s, u"Adc_CodServ"_s, u"Adc"_s, u"Pgto"_s,
                    {u"JOIN S_Servico ON Sv_Codigo = Adc_CodServ"_s, kDasHouses, u"Order by Adc_Codigo"_s});
    l.linhasPorChave(q, receitas, u"Adn_CodServ"_s, u"Adn_Valor"_s, u"Adn_Moeda"_s, u"Adn_PpCc"_s,
                     {u"SELECT Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_PpCc from S_AdicionalNew"_s,
                      u"JOIN S_Servico ON Sv_Codigo = Adn_CodServ"_s, kDasHouses});
    l.slotsPorChave(q, custos, u"S_Custo"_s, u"Cus_CodServ"_s, u"Cus"_s, u"Pgto"_s,
                    {u"JOIN S_Servico ON Sv_Codigo = Cus_CodServ"_s, kDasHouses, u"Order by Cus_Codigo"_s});
    l.linhasPorChave(q, custos, u"Csn_CodServ"_s, u"Csn_Valor"_s, u"Csn_Moeda"_s, u"Csn_PpCc"_s,
                     {u"SELECT Csn_CodServ, Csn_Valor, Csn_Moeda, Csn_PpCc from S_CustoNew"_s,
                      u"JOIN S_Servico ON Sv_Codigo = Csn_CodServ"_s, kDasHouses});
    {
        l.abre(q, {u"SELECT S_ServComissao.* from S_ServComissao"_s,
                   u"JOIN S_Servico ON Sv_Codigo = Sc_CodServico"_s, kDasHouses, u"Order by Sc_Codigo"_s});
        const db::CloseOnExit fecha(l.busca);
        QSet<int> vistos;
        for (l.busca.first(); !l.busca.eof(); l.busca.next()) {
            const int k = l.busca.fieldByName(u"Sc_CodServico"_s).asInteger();
            if (vistos.contains(k))
                continue;
            vistos.insert(k);
            for (int n = 1; n <= kComissoes; ++n) {
                const double v = l.busca.fieldByName(u"Sc_ValorOri"_s + QString::number(n)).asFloat();
                if (v != 0)
                    comissoes[k].push_back(
                        {l.busca.fieldByName(u"Sc_MdOri"_s + QString::number(n)).asInteger(), QString(), v});
            }
        }
    }
    l.slotsPorChave(q, custosMaster, u"S_CustoMaster"_s, u"Cum_CodMaster"_s, u"Cum"_s, u"Pgto"_s,
                    {u"where Cum_CodMaster IN (:lista)"_s, u"Order by Cum_Codigo"_s});
    l.linhasPorChave(q, custosMaster, u"Cmn_CodMaster"_s, u"Cmn_Valor"_s, u"Cmn_Moeda"_s, u"Cmn_PpCc"_s,
                     {u"SELECT Cmn_CodMaster, Cmn_Valor, Cmn_Moeda, Cmn_PpCc from S_CustoMasterNew"_s,
                      u"where Cmn_CodMaster IN (:lista)"_s});
    QHash<int, QHash<int, double>> taxasFolha;
    {
        l.abre(q, {u"SELECT CsTx_CodResult, CsTx_Moeda, CsTx_Taxa from S_CostSheetTaxa"_s,
                   u"JOIN S_CostSheet ON Cs_Codigo = CsTx_CodResult"_s, u"where Cs_CodMaster IN (:lista)"_s});
        const db::CloseOnExit fecha(l.busca);
        for (l.busca.first(); !l.busca.eof(); l.busca.next()) {
            auto& t = taxasFolha[l.busca.fieldByName(u"CsTx_CodResult"_s).asInteger()];
            const int moeda = l.busca.fieldByName(u"CsTx_Moeda"_s).asInteger();
            // The first row of a currency is the one the sheet answers with.
            if (!t.contains(moeda))
                t.insert(moeda, l.busca.fieldByName(u"CsTx_Taxa"_s).asFloat());
        }
    }
    QHash<int, double> diarias;
    {
        l.busca.close();
        l.busca.SQL = QStringList{u"SELECT TxDt_Moeda, TxDt_Taxa from A_TaxasDet"_s,
                                  u"where TxDt_Codigo IN (SELECT MAX(TxDt_Codigo) from A_TaxasDet"_s,
                                  u"  where TxDt_Taxa > 0 Group by TxDt_Moeda)"_s};
        l.busca.open();
        ++l.consultas;
        const db::CloseOnExit fecha(l.busca);
        for (l.busca.first(); !l.busca.eof(); l.busca.next())
            diarias.insert(l.busca.fieldByName(u"TxDt_Moeda"_s).asInteger(),
                           l.busca.fieldByName(u"TxDt_Taxa"_s).asFloat());
    }
    Consultas = l.consultas;

    // Head and headers.
    s.cell(1, 2).setValue(windowTitle());
    s.cell(2, 2).setValue(Ed_Tit1->text());
    s.cell(3, 2).setValue(Ed_Tit2->text());
    int col = 1;
    s.cell(5, col++).setValue(u"."_s);
    const auto cabecalho = [&](const QString& t) { s.cell(5, col++).setValue(t); };
    for (QCheckBox* c : Colunas()) {
        if (!c->isChecked())
            continue;
        if (c == CB_RefMaster) {
            cabecalho(u"Ref. Master"_s);
            cabecalho(Tr(u"Carga"_s));
        } else if (c == CB_Vendedor) {
            cabecalho(Tr(u"Vendedor"_s) + u" (House)"_s);
            cabecalho(Tr(u"Sigla"_s));
            cabecalho(Tr(u"Vendedor"_s) + u" (Cliente)"_s);
        } else if (c == CB_Integra) {
            cabecalho(c->text());
            cabecalho(c->text());
        } else {
            cabecalho(c->text());
        }
    }
    cabecalho(u"H"_s);
    cabecalho(u"House "_s + Tr(u"Receita"_s));
    cabecalho(u"House "_s + Tr(u"Custo"_s));
    cabecalho(u"House "_s + Tr(u"Comissão"_s));
    cabecalho(u"Master "_s + Tr(u"Custo"_s));
    cabecalho(u"Result Final"_s);
    cabecalho(Tr(u"Moeda"_s));
    cabecalho(u"P/L"_s);

    const QString texto = u"@"_s;
    const QString duas = MascaraExcelDuasCasas();
    const QString tres = MascaraExcelTresCasas();
    const QString data = MascaraExcelData();
    const bool soVendedor = RG_Filtro->text().toInt() == 4;
    rateio::FaltaTaxa falta;
    int linha = 6;
    int seq = 0;
    const auto numero = [&] { s.cell(linha, 1).setValue(++seq).setNumberFormat(MascaraExcelInteiro()); };
    const auto mesclado = [&](const QString& t) {
        s.range(linha, 2, linha, 7).merge().setNumberFormat(texto);
        s.cell(linha, 2).setValue(t);
    };
    for (const Master& m : masters) {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        rateio::Taxas t;
        t.moedaResultado = m.moeda;
        t.folha = taxasFolha.value(m.folha);
        t.diarias = diarias;
        t.lado = Edit_Pgto->text();
        const std::vector<House>& suas = houses.value(m.codigo);
        const int n = int(suas.size());
        const QString ref = m.texto(u"Mat_RefMaster"_s);
        if (n == 0) {
            numero();
            mesclado(Tr(u"Não tem"_s) + u" HOUSE "_s + Tr(u"Para"_s).toLower() + u" Master "_s + ref);
            ++linha;
            continue;
        }
        // Without a result sheet the rows say so and nothing is converted.
        const bool semFolha = m.moeda == 0;
        const double custoMaster = semFolha ? 0 : Soma(t, custosMaster.value(m.codigo), falta);
        double cubagem = 0;
        for (const House& h : suas)
            cubagem += h.campos.value(u"Sv_Cubagem"_s).toDouble();
        cubagem = rateio::CubagemRateio(n, cubagem);
        for (const House& h : suas) {
            if (soVendedor && h.texto(u"Sv_VendCod"_s) != Ed_Cod->text())
                continue;
            numero();
            if (semFolha) {
                mesclado(Tr(u"Não tem"_s) + u" RESULT "_s + Tr(u"Para"_s).toLower() + u" Master "_s + ref);
                ++linha;
                continue;
            }
            col = 2;
            const auto escreve = [&](const QString& v) { s.cell(linha, col++).setValue(v).setNumberFormat(texto); };
            const auto escreveData = [&](const QString& campo) {
                excel::Range r = s.cell(linha, col++);
                r.setHorizontalAlignment(kCentrado);
                const QDate d = m.campos.value(campo).toDate();
                planilha::ValorFormatado(r, data, d, d.isValid());
            };
            const auto escreveTres = [&](double v) { planilha::ValorFormatado(s.cell(linha, col++), tres, v, v != 0); };
            for (QCheckBox* c : Colunas()) {
                if (!c->isChecked())
                    continue;
                if (c == CB_RefHouse) escreve(h.texto(u"Sv_Referencia"_s));
                else if (c == CB_Cliente) escreve(h.texto(u"Sv_ClienteFanta"_s));
                else if (c == CB_Export) escreve(h.texto(u"Sv_ExportaNome"_s));
                else if (c == CB_Impoet) escreve(h.texto(u"Sv_ImportaNome"_s));
                else if (c == CB_Viagem) escreve(Viagem(m.texto(u"Mat_TipoExpImp"_s)));
                else if (c == CB_FinOpe) escreveData(u"Mat_FinalOperDt"_s);
                else if (c == CB_Destino) escreve(h.texto(u"Det_PortoDesNome"_s));
                else if (c == CB_TermDes) escreve(h.texto(u"Det_TermDesNome"_s));
                else if (c == CB_Conhe) escreve(h.texto(u"Sv_NrConhecimento"_s));
                else if (c == CB_Peso) escreveTres(h.campos.value(u"Sv_Peso"_s).toDouble());
                else if (c == CB_Cuba) escreveTres(h.campos.value(u"Sv_Cubagem"_s).toDouble());
                else if (c == CB_RefMaster) {
                    escreve(ref);
                    s.cell(linha, col++).setValue(Carga(m.texto(u"Mat_Carga"_s))).setHorizontalAlignment(kCentrado);
                } else if (c == CB_Inclusao) escreveData(u"Mat_InclusaoDt"_s);
                else if (c == CB_Origem) escreve(m.texto(u"Mat_OriPortoNome"_s));
                else if (c == CB_TermOri) escreve(m.texto(u"Mat_OriTermNome"_s));
                else if (c == CB_Agente) escreve(m.texto(u"Mat_AgenteNome"_s));
                else if (c == CB_Transp) escreve(m.texto(u"Mat_OriTranspNome"_s));
                else if (c == CB_Vendedor) {
                    escreve(h.texto(u"Sv_VendNome"_s));
                    escreve(h.texto(u"Ve_TipoComissao"_s));
                    escreve(h.texto(u"Cl_VendImpoNome"_s));
                } else if (c == CB_Customer) escreve(h.texto(u"Sv_CustNome"_s));
                else if (c == CB_Finaliza) escreveData(u"Cs_Finaliza"_s);
                else if (c == CB_Carrega) escreveData(u"Mat_CarregDt"_s);
                else if (c == CB_PrevSaida) escreveData(u"Mat_PrevSaidaDt"_s);
                else if (c == CB_Saida) escreveData(u"Mat_SaidaRealDt"_s);
                else if (c == CB_Cota) escreve(h.texto(u"Sv_Transf_RefCota"_s));
                else if (c == CB_Integra) {
                    s.cell(linha, col++).setValue(h.texto(u"Sv_IntegraModal"_s)).setHorizontalAlignment(kCentrado);
                    escreve(h.texto(u"Sv_IntegraRef"_s));
                } else if (c == CB_Filial) escreve(h.texto(u"Sv_FilialNome"_s));
            }
            const double receita = Soma(t, receitas.value(h.codigo), falta);
            const double custo = Soma(t, custos.value(h.codigo), falta);
            const double comissao = Soma(t, comissoes.value(h.codigo), falta);
            const rateio::Parte parte =
                rateio::Rateia(custoMaster, n, cubagem, h.campos.value(u"Sv_Cubagem"_s).toDouble());
            const rateio::Resultado p = rateio::ResultadoHouse(receita, custo, comissao, parte);
            s.cell(linha, col++).setValue(n).setNumberFormat(u"###.###.##0"_s).setHorizontalAlignment(kCentrado);
            const auto valor = [&](double v, bool escrito) {
                planilha::ValorFormatado(s.cell(linha, col++), duas, v, escrito);
            };
            valor(receita, receita != 0);
            valor(custo, custo != 0);
            valor(comissao, comissao != 0);
            if (parte.faltaM3) {
                s.cell(linha, col++).setValue(Tr(u"Falta"_s) + u" M3"_s).setHorizontalAlignment(kDireita);
            } else {
                valor(parte.valor, parte.escrita);
            }
            valor(p.valor, p.valor != 0);
            s.cell(linha, col++).setValue(PegaSiglaMoeda(m.moeda)).setHorizontalAlignment(kCentrado);
            s.cell(linha, col++)
                .setValue(Tr(p.lucro ? u"Lucro"_s : u"Prejuizo"_s))
                .setNumberFormat(texto)
                .setFontColorBgr(p.lucro ? excel::kBlue : excel::kRed);
            ++linha;
        }
    }
    session().relat().qyResult.first();
    s.range(1, 2, 3, 2).setFontColorBgr(excel::kRed).setBold();
    s.range(5, 2, 5, excel::columnNumber(u"DZ"_s)).setFontColorBgr(excel::kBlue).setBold();
    s.autoFit(1, excel::columnNumber(u"DZ"_s), 5, linha + 1);

    if (falta.moedas.isEmpty())
        return {};
    QList<int> moedas = falta.moedas.values();
    std::sort(moedas.begin(), moedas.end());
    QStringList siglas;
    for (int moeda : moedas)
        siglas << PegaSiglaMoeda(moeda);
    return Tr(u"Falta"_s) + u" "_s + Tr(u"Taxa"_s) + u": "_s + siglas.join(u", "_s);
}

void TF_ResultHouRelatExcel::SB_CancelaClick()
{
    close();
}
