/*
 * Shows, calculates, saves and exports the result of one trucking master. A calculation gathers
 * the charges and costs of the master and its houses into entrada_, lets resultado::calcula work
 * out resposta_ and writes the totals into the S_CostSheet row, which the boxes display. Opening
 * the screen and saving through the navigator both pass through SB_CalcularClick, which needs the
 * row in edit and the rate list loaded. The export reads the tables again by itself and adds the
 * sea figures of the houses. The helper queries are shared between steps, so one must be done with
 * before the next step opens it.
 */
#include "results/U_CostSheet.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndNomes.h"
#include "data/DataModule.h"
#include "data/Moedas.h"
#include "data/U_DM_Fin.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "history/History.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "results/U_CostSheetPDF.h"
#include "results/ResultadoSea.h"
#include "results/U_CostSheetTaxa.h"
#include "session/OneRowScreen.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

db::Query& qyCost()
{
    // The same query the constructor hands to the shell, so figures set here show in the boxes and
    // are posted by the navigator.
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
    // With quantos 2 and the pattern "Cum_Tx%1Md" the list is Cum_Tx1Md, Cum_Tx2Md, and then the
    // key columns. Each slot column ends in a comma, so `fim` has to name at least one column or
    // the comma would stand before "from".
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
    // An empty parameter name means the statement has none; `codigo` is then ignored.
    if (!parametro.isEmpty())
        q.paramByName(parametro).setAsInteger(codigo);
    q.open();
}

// The sheet's rates in list order, as TDM_Fin.qyTxCost holds them.
resultado::Taxas taxasDaFolha()
{
    resultado::Taxas lista;
    db::Query& taxas = session().fin().qyTxCost;
    // A closed rate query gives an empty list instead of an error, and the calculation then finds
    // no rate at all.
    if (taxas.active()) {
        for (taxas.first(); !taxas.eof(); taxas.next())
            lista.push_back({taxas.fieldByName(u"CsTx_Moeda"_s).asInteger(), taxas.fieldByName(u"CsTx_Taxa"_s).asFloat()});
        // The loop leaves this shared query at its end, so the list is put back on its first row.
        taxas.first();
    }
    return lista;
}

// Every currency's sign, read once through `q`.
QHash<int, QString> siglasMoedas(db::Query& q)
{
    QHash<int, QString> siglas;
    abre(q, {u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s}, {}, 0);
    for (; !q.eof(); q.next())
        siglas.insert(q.fieldByName(u"Mo_Codigo"_s).asInteger(), q.fieldByName(u"Mo_Sigla"_s).asString());
    // The query is free again after this. It must not be one the caller is still walking through,
    // because abre closes it first.
    q.close();
    return siglas;
}

} // namespace

// The braces follow the order of Folha: query, source, update object, table, the record the
// movement buttons step, the rates, and the status text.
TF_CostSheet::TF_CostSheet(QWidget* owner)
    : TelaResultado(owner, "F_CostSheet",
                    {session().fin().qyCost, session().fin().DS_Cost, session().fin().upCost, u"S_CostSheet"_s,
                     session().fin().qyMaster, session().fin().qyTxCost, session().fin().ModoCost})
{
    // A fifth helper query: the export walks through qyHou and uses qyBusca for the house lines,
    // so the currency signs and the sea tables are read through this one.
    qyAux.setObjectName(u"qyAux"_s);
    qyAux.setConnection(&session().connection());
    qyAux.cachedUpdates = false;

    montaPainel();
    SB_PL = ui::textButton(Panel1, "SB_PL", u"P/L"_s, u"P/L"_s);
    SB_Print = ui::textButton(Panel1, "SB_Print", u"Imprimir"_s, u"Impressão"_s);
    SB_Pdf = ui::textButton(Panel1, "SB_Pdf", u"PDF"_s, u"PDF"_s);
    SB_Excel = ui::textButton(Panel1, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Nota = ui::textButton(Panel1, "SB_Nota", u"Nota Fiscal"_s, u"Nota Fiscal"_s);
    fechaPainel({SB_PL, SB_Print, SB_Pdf, SB_Excel, SB_Nota});

    db::DataSource* master = &session().truck().DS_Master;
    GB_Master = ui::named(new QGroupBox(u"Master"_s, this), "GB_Master");
    DB_RefMaster = caixa(GB_Master, "DB_RefMaster", master, u"Mat_RefMaster"_s);
    DB_Transp = caixa(GB_Master, "DB_Transp", master, u"Mat_OriTranspNome"_s);
    DB_Agente = caixa(GB_Master, "DB_Agente", master, u"Mat_AgenteNome"_s);
    DB_Origem = caixa(GB_Master, "DB_Origem", master, u"Mat_OriPortoNome"_s);
    DB_Saida = caixa(GB_Master, "DB_Saida", master, u"Mat_SaidaRealDt"_s);
    DB_Saida->setDisplayFormat(u"dd/MM/yyyy"_s);
    DB_Documento = caixa(GB_Master, "DB_Documento", master, u"Mat_NrMaster"_s);
    DB_Terminal = caixa(GB_Master, "DB_Terminal", master, u"Mat_OriTermNome"_s);
    auto* cabecalho = new QGridLayout(GB_Master);
    ui::addLabeled(cabecalho, GB_Master,
                   {{"Referência", DB_RefMaster, 0, 0, 1},
                    {"Transportadora", DB_Transp, 0, 2, 1},
                    {"Agente", DB_Agente, 0, 4, 1},
                    {"Origem", DB_Origem, 1, 0, 1},
                    {"Documento", DB_Documento, 1, 2, 1},
                    {"Terminal", DB_Terminal, 1, 4, 1},
                    {"Saida", DB_Saida, 2, 0, 1}});
    cabecalho->addWidget(new QLabel(u"Efetiva"_s, GB_Master), 2, 2);

    // The four groups: the captions of the columns, then the figures.
    db::DataSource* cost = &session().fin().DS_Cost;
    // `caixa` refers to the member itself and `legendas` holds the addresses of label members, so
    // the loop below fills the screen's own pointers from this table.
    struct Grupo {
        QGroupBox*& caixa;
        const char* nome;
        const char* titulo;
        const char* sub; // the line under the title, or null
        const char* prefixo;
        QLabel** legendas[4];
        const char* nomes[4];
    };
    Grupo grupos[] = {
        {GB_Mas, "GB_Mas", "MASTER:", nullptr, "Ma", {&L_Frete_1, &L_AdVal_1, &L_Pedag_1, &L_OutMas},
         {"L_Frete_1", "L_AdVal_1", "L_Pedag_1", "L_OutMas"}},
        {GB_Hou, "GB_Hou", "HOUSES:", nullptr, "Ho", {&L_Frete_2, &L_AdVal_2, &L_Pedag_2, &L_OutHou},
         {"L_Frete_2", "L_AdVal_2", "L_Pedag_2", "L_OutHou"}},
        {GB_CC, "GB_CC", "COLLECT", "(H - M)", "Cc", {&L_Frete_3, &L_AdVal_3, &L_Pedag_3, &L_OutCC},
         {"L_Frete_3", "L_AdVal_3", "L_Pedag_3", "L_OutCC"}},
        {GB_PP, "GB_PP", "PREPAID", "(H - M)", "Pp", {&L_Frete_4, &L_AdVal_4, &L_Pedag_4, &L_OutPP},
         {"L_Frete_4", "L_AdVal_4", "L_Pedag_4", "L_OutPP"}},
    };
    auto* figuras = new QGridLayout;
    int coluna = 0;
    for (Grupo& g : grupos) {
        g.caixa = ui::named(new QGroupBox(QString::fromUtf8(g.titulo), this), g.nome);
        auto* grade = new QGridLayout(g.caixa);
        int linha = 0;
        if (g.sub)
            grade->addWidget(new QLabel(QString::fromUtf8(g.sub), g.caixa), linha++, 0, 1, 2, Qt::AlignHCenter);
        const char* itens[] = {"Frete", "AdVal", "Pedag", "Outros", "Totais"};
        for (int i = 0; i < 5; ++i) {
            QLabel* legenda = nullptr;
            // The first four rows have label members; the three empty captions get their text in
            // FormShow, and the fourth is fixed. The fifth, the totals, has a label nobody needs
            // to reach later.
            if (i < 4) {
                legenda = ui::named(new QLabel(i == 3 ? u"OUTROS"_s : QString(), g.caixa), g.nomes[i]);
                *g.legendas[i] = legenda;
            } else {
                legenda = new QLabel(u"TOTAIS"_s, g.caixa);
            }
            // The prefix and the item make the column: "Ma" and "Frete" give Cs_MaFrete, and
            // mid(3) drops "Cs_" to name the box DB_MaFrete.
            const QString campo = u"Cs_"_s + QLatin1String(g.prefixo) + QLatin1String(itens[i]);
            // Kept in a variable because constData points into it and must stay valid during the
            // call of caixa.
            const QByteArray nome = (u"DB_"_s + campo.mid(3)).toLatin1();
            grade->addWidget(legenda, linha, 0);
            grade->addWidget(caixa(g.caixa, nome.constData(), cost, campo), linha++, 1);
        }
        figuras->addWidget(g.caixa, 0, coluna++);
    }

    auto* outros = new QGridLayout;
    DB_Cuba = caixa(this, "DB_Cuba", cost, u"Cs_Cuba"_s);
    DB_Houses = caixa(this, "DB_Houses", cost, u"Cs_Houses"_s);
    DB_Comissao = caixa(this, "DB_Comissao", cost, u"Cs_Comissao"_s);
    ui::addLabeled(outros, this,
                   {{"Cubagem", DB_Cuba, 0, 0, 1}, {"Houses", DB_Houses, 0, 2, 1}, {"Comissão Cliente", DB_Comissao, 0, 4, 1}});

    // Comes first because the next two buttons are children of GB_Resultado; montaRodape then
    // needs both of them for its layout.
    montaResultado(u"RESULTADO:"_s);
    SpeedButton4 = ui::textButton(GB_Resultado, "SpeedButton4", u"Taxas"_s, u"Taxas"_s);
    SB_Calcular = ui::textButton(GB_Resultado, "SB_Calcular", u"Calcular"_s, u"Calcular"_s);
    SB_Alteracao = montaRodape(SpeedButton4, true);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(GB_Resultado, 3);
    rodape->addWidget(GB_Finaliza, 1);
    rodape->addWidget(GB_Alteracao, 2);
    ProgressBar1 = ui::named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    StatusBar1->addPermanentWidget(ProgressBar1);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(GB_Master);
    box->addLayout(figuras);
    box->addLayout(outros);
    box->addLayout(rodape);
    box->addStretch();
    box->addWidget(StatusBar1);
    // Needs the boxes of all total columns in the map, so it follows the building. During
    // construction the virtual call reaches this class's own version.
    FormataCamposResultado();

    const std::pair<QToolButton*, void (TF_CostSheet::*)()> cliques[] = {
        {SpeedButton4, &TF_CostSheet::SpeedButton4Click},
        {SB_Nota, &TF_CostSheet::SB_NotaClick},
        {SB_Alteracao, &TF_CostSheet::SB_AlteracaoClick},
        {SB_Excel, &TF_CostSheet::SB_ExcelClick},
    };
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    // Connects SB_Calcular, SB_PL, SB_Print and SB_Pdf too, so it can only run once they exist.
    ligaBotoes();
}

TF_CostSheet::~TF_CostSheet()
{
    // The base destructor closes the remaining queries after this one.
    ui::runGuarded([this] { qyAux.close(); });
}

// Works the sheet out from the tables and puts the result into the row without posting it. Any
// stop shows its message and throws through Para, so a caller that has to go on after a stop
// catches db::SilentAbort, as RecalculaAbertura does.
void TF_CostSheet::SB_CalcularClick()
{
    Panel1->setFocus();
    db::Query& cost = qyCost();
    if (cost.state() != db::DsState::Edit)
        Para(cadastro::textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation);
    // Cleared before anything is read: the reading steps append to the lists in entrada_, and a
    // second click would otherwise count each line twice.
    ZeraAcumuladores();
    entrada_.moedaResultado = cost.fieldByName(u"Cs_ResultMoeda"_s).asInteger();
    if (entrada_.moedaResultado <= 0)
        Para(Tr(u"Necessário"_s) + u" "_s + Tr(u"Moeda"_s), ui::mkInformation);
    // The rates and signs go into entrada_ before the two checks, which are handed the whole of
    // it.
    LeTaxasResultado();
    ConfereTaxasMaster();
    ConfereTaxasHouses();
    resposta_ = resultado::calcula(entrada_);
    if (resposta_.parada != resultado::Parada::Nenhuma)
        Para(resposta_.mensagem,
             resposta_.parada == resultado::Parada::SemTaxaResultado ? ui::mkError : ui::mkWarning);
    // Up to here a stop leaves the figures in the row as they were; from here on they are
    // overwritten, still unposted.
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
    entrada_.taxas = taxasDaFolha();
    entrada_.siglas = siglasMoedas(qyBusca);
}

// Appends one line per slot, reading columns whose names are patterns with %1 for the slot number.
// An empty `lado` means the table has no side column, and the line's side stays at its default.
void TF_CostSheet::LeSlots(db::Query& q, int quantos, const QString& valor, const QString& moeda, const QString& lado,
                           const std::function<QString(int)>& nome, std::vector<resultado::Linha>& linhas)
{
    // The first row the statement returns; without one every slot is empty.
    const bool temLinha = q.active() && !q.isEmpty();
    // Slots without a row or a value are appended as well, so slot n of the table is the nth line
    // added. `nome` is called even when there is no row and has to cope with that.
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
    // Expects a query just opened, standing on its first row, with columns named after the prefix:
    // "Cmn" reads Cmn_Valor, Cmn_Moeda, Cmn_PpCc and Cmn_Nome. The query is closed at the end and
    // can be used again at once.
    for (; !q.eof(); q.next())
        linhas.push_back({q.fieldByName(prefixo + u"_Valor"_s).asFloat(), q.fieldByName(prefixo + u"_Moeda"_s).asInteger(),
                          q.fieldByName(prefixo + u"_PpCc"_s).asString(), q.fieldByName(prefixo + u"_Nome"_s).asString()});
    q.close();
}

// Loads the master's costs, the fourteen fixed slots and then the open-ended rows, and has them
// checked. The check answers an empty text when there is nothing to say; any other text is shown
// as a warning and ends the calculation.
void TF_CostSheet::ConfereTaxasMaster()
{
    const int master = qyCost().fieldByName(u"Cs_CodMaster"_s).asInteger();
    // This statement selects no names, so the slots take theirs from here, counted from 1 like the
    // slots.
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

// Reads one house's charges, commissions and costs, each from its own table. The lists are
// appended to, so `h` must come in empty. It runs while the caller walks through qyHou and
// therefore uses only qyBusca and qyNew.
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
    // Commissions have a value and a currency but no side, hence the empty pattern; their names
    // are just numbered, "Comissão # 1" to "Comissão # 4".
    LeSlots(qyBusca, 4, u"Sc_ValorOri%1"_s, u"Sc_MdOri%1"_s, {},
            [](int n) { return u"Comissão # "_s + numero(n); }, h.comissoes);
    // A house's cost quantos carry their own names.
    abre(qyBusca,
         sqlSlots(14, {u"Cus_Tx%1VlrOri"_s, u"Cus_Tx%1Md"_s, u"Cus_Tx%1Pgto"_s, u"Cus_Tx%1Nome"_s},
                  u"Cus_Codigo, Cus_CodServ"_s, u"S_Custo"_s, u"Cus_CodServ"_s),
         u"pp1"_s, codigo);
    // Asked once before the slots are read: the names come from the same query as the values, and
    // an empty result has no row to take them from.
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
        // A fresh house on each turn, because LeHouse appends to its lists.
        resultado::House h;
        h.cubagem = qyHou.fieldByName(u"Sv_Cubagem"_s).asFloat();
        LeHouse(qyHou.fieldByName(u"Sv_Codigo"_s).asInteger(), nomes, h);
        // A house goes in even when all its slots are empty.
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
    // colunas() pairs each column name with its total. The saved columns and the display formats
    // come from the same list, so a total added there also needs a column in S_CostSheet and a box
    // on this screen.
    for (const auto& [coluna, valor] : t.colunas())
        cost.fieldByName(coluna).setAsFloat(valor);
    // Set apart because it is a count, stored as an integer.
    cost.fieldByName(u"Cs_Houses"_s).setAsInteger(t.Houses);
}

void TF_CostSheet::CalculaResultado()
{
    db::Query& cost = qyCost();
    // Stored unrounded; the kind follows the unrounded amount.
    cost.fieldByName(u"Cs_ResultValor"_s).setAsFloat(resposta_.totais.ResultValor);
    // The colour is read back from Cs_ResultValor in the row, so the value has to be set before
    // this.
    PintaResultado();
    cost.fieldByName(u"Cs_ResultTipo"_s).setAsString(resposta_.totais.ResultTipo);
    PintaResultado();
}

// The columns a save of the sheet writes. The audit columns are not among them, so a save cannot
// overwrite an audit. The user stamp is written only when asked for: the navigator's save includes
// it, while the opening and a new row leave it out.
QStringList ColunasFolhaResultado(bool comCarimbo)
{
    QStringList c{u"Cs_Codigo"_s, u"Cs_CodMaster"_s};
    // The default Totais serves only for its column names; its values are not used.
    for (const auto& coluna : resultado::Totais{}.colunas())
        c << coluna.first;
    c << u"Cs_Houses"_s << u"Cs_ResultTipo"_s << u"Cs_ResultValor"_s << u"Cs_ResultMoeda"_s << u"Cs_Finaliza"_s;
    if (comCarimbo)
        c << u"Cs_Usuario"_s << u"Cs_UsuData"_s << u"Cs_UsuHora"_s;
    return c;
}

void PostaResultado(const QStringList& colunas)
{
    // Gives no columns to compare, unlike the two saves of the shell. AbreResultadoMaster uses it
    // for the row it has just inserted.
    TDataModule::postOnly(qyCost(), session().fin().upCost, u"S_CostSheet"_s, colunas);
}

void TF_CostSheet::FormataCamposResultado()
{
    TelaResultado::FormataCamposResultado();
    for (const auto& coluna : resultado::Totais{}.colunas())
        Caixa(coluna.first)->setDisplayFormat(u"#,##0.00"_s);
    // These two follow the loop, so that their own formats stand whatever the totals list sets.
    DB_Houses->setDisplayFormat(u"#,##0"_s);
    DB_Cuba->setDisplayFormat(u"#,##0.000"_s);
}

QStringList TF_CostSheet::ColunasDaFolha(bool comCarimbo) const
{
    return ColunasFolhaResultado(comCarimbo);
}

bool TF_CostSheet::PodeAndar() const
{
    return Navegando();
}

void TF_CostSheet::MostraOutraFolha()
{
    // Makes a sheet for the next master if it has none. The figures shown are the stored ones; the
    // recalculation belongs to FormShow.
    AbreResultadoMaster();
    FormataCamposResultado();
    Status();
}

void TF_CostSheet::AntesDoCarimbo()
{
    // A save works the sheet out again, so the stored figures match the lines at that moment. A
    // stop throws out of the navigator's before-action, and nothing is stamped or posted.
    SB_CalcularClick();
}

void TF_CostSheet::GravaHistorico()
{
    // The sheet's code and "U_CostSheet" identify the history; SB_AlteracaoClick lists it by the
    // same pair, so the two must change together.
    history::GravaAlteracaoMaster(*this, qyCost().fieldByName(u"Cs_Codigo"_s).asString(), u"U_CostSheet"_s);
}

int TF_CostSheet::LeFolha()
{
    return LeFolhaDe(u"Cs_CodMaster"_s, session().fin().qyMaster.fieldByName(u"Mat_Codigo"_s).asInteger());
}

// Reads the sheet of the current master and makes one when there is none. A master without a sheet
// leaves the query empty, which shows as a Cs_Codigo of 0.
void TF_CostSheet::AbreResultadoMaster()
{
    db::Query& cost = qyCost();
    const int master = LeFolha();
    // No master (a screen opened without its caller's query) gets no sheet.
    if (cost.fieldByName(u"Cs_Codigo"_s).asInteger() != 0 || master <= 0)
        return;
    cost.insert();
    cost.fieldByName(u"Cs_CodMaster"_s).setAsInteger(master);
    // The dollar is the starting currency. Its code is 0 when no currency is flagged as dollar,
    // and SB_CalcularClick then stops and asks for one.
    cost.fieldByName(u"Cs_ResultMoeda"_s).setAsInteger(moeda::marcadas(session().connection()).dolar);
    // Without the stamp columns: the row was made by opening the screen, not by a user's save.
    PostaResultado(ColunasFolhaResultado(false));
}

// The order counts. The currency list and the sheet's row come before the rates, the rates are
// completed before the recalculation that converts with them, and the status is written again at
// the end because the recalculation may have changed the mode.
void TF_CostSheet::FormShow()
{
    {
        const TF_EndNomes nomes;
        const auto maiusculas = [](const QString& t) { return t.toUpper(); };
        L_Frete_1->setText(maiusculas(nomes.EdTxMa[1]));
        L_AdVal_1->setText(maiusculas(nomes.EdTxMa[2]));
        L_Pedag_1->setText(maiusculas(nomes.EdTxMa[3]));
        // Collect and prepaid show houses less master by the same items, so the three groups share
        // the houses' captions.
        for (QLabel* l : {L_Frete_2, L_Frete_3, L_Frete_4})
            l->setText(maiusculas(nomes.EdTxHo[1]));
        for (QLabel* l : {L_AdVal_2, L_AdVal_3, L_AdVal_4})
            l->setText(maiusculas(nomes.EdTxHo[2]));
        for (QLabel* l : {L_Pedag_2, L_Pedag_3, L_Pedag_4})
            l->setText(maiusculas(Tr(u"Custo"_s)));
    }
    SB_PL->setText(u"P/L  "_s + session().constantes().EdLocSigla);
    // Opens the list from which the result's currency box takes its signs.
    abre(session().cad1().qyMoeda, {u"SELECT * from A_Moeda"_s}, {}, 0);
    AbreResultadoMaster();
    FormataCamposResultado();
    PintaResultado();
    AbreTaxasResultado();
    Status();
    CriaTaxasPadrao();
    // The day's rates belong to the list before the first calculation, not
    // only once the rate screen was opened.
    CopiaTaxasDiarias();
    RecalculaAbertura();
    Status();
    Panel1->setFocus();
}

// Brings the figures of an open sheet up to date when the screen opens, and saves them without a
// message if another workstation changed the sheet meanwhile.
void TF_CostSheet::RecalculaAbertura()
{
    db::Query& cost = qyCost();
    // Only an open sheet that nobody audited is worked out again: a closed or
    // audited one keeps the figures of its last save.
    const bool aberto = cost.active() && !cost.isEmpty() && !db::dateSet(cost.fieldByName(u"Cs_Finaliza"_s).asDate())
                        && !db::dateSet(cost.fieldByName(u"Cs_Auditoria"_s).asDate());
    if (!aberto)
        return;
    // SB_CalcularClick refuses a row that is not in edit.
    cost.edit();
    // A sheet stored without a currency gets the dollar, as a new one does.
    if (cost.fieldByName(u"Cs_ResultMoeda"_s).asInteger() == 0)
        cost.fieldByName(u"Cs_ResultMoeda"_s).setAsInteger(moeda::marcadas(session().connection()).dolar);
    try {
        SB_CalcularClick();
        // The answer is not needed: on a refusal MostraFolhaGravada has already put the stored row
        // on the screen.
        GravaFolhaAbertura(cost, session().fin().upCost, u"S_CostSheet"_s, ColunasFolhaResultado(false),
                           [this] { MostraFolhaGravada(); });
    } catch (const db::SilentAbort&) {
        // A stop of the calculation was shown; the sheet stays in edit, unsaved.
    }
}

void TF_CostSheet::SpeedButton4Click()
{
    Panel1->setFocus();
    TF_CostSheetTaxa taxas(this);
    ui::showModal(taxas);
}

void TF_CostSheet::SB_PLClick()
{
    if (!ConfereNavegando())
        return;
    db::Query& master = session().truck().qyMaster;
    const QString tipo = master.fieldByName(u"Mat_TipoExpImp"_s).asString();
    QString viagem;
    if (tipo == u"imp"_s)
        viagem = Tr(u"Importação"_s);
    else if (tipo == u"exp"_s)
        viagem = Tr(u"Exportação"_s);
    else if (tipo == u"nac"_s)
        viagem = Tr(u"Nacional"_s);
    // The detail screen gets its values under the names of its widgets. A national master is
    // handed over as "exp" but keeps the caption "Nacional"; a type outside the three goes through
    // unchanged with an empty caption.
    openScreen(u"TF_CostSheetDetalhe"_s,
               {{u"L_MBL"_s, master.fieldByName(u"Mat_RefMaster"_s).asString()},
                {u"EdCodMas"_s, qyCost().fieldByName(u"Cs_CodMaster"_s).asString()},
                {u"EdExpImp"_s, tipo == u"nac"_s ? u"exp"_s : tipo},
                {u"L_Tp"_s, viagem}},
               this);
}

void TF_CostSheet::SB_NotaClick()
{
    if (!ConfereNavegando())
        return;
    openScreen(u"TF_TruckRecibos"_s, {{u"L_Ref"_s, DB_RefMaster->text()}}, this);
}

void TF_CostSheet::SB_AlteracaoClick()
{
    history::MostraAlteracoesMaster(*this, qyCost().fieldByName(u"Cs_Codigo"_s).asString(), u"U_CostSheet"_s,
                                    session().truck().qyMaster.fieldByName(u"Mat_RefMaster"_s).asString());
}

void TF_CostSheet::SB_PrintClick()
{
    ImprimeResultado(*this);
}

void TF_CostSheet::SB_PdfClick()
{
    SalvaPdfResultado(*this);
}

void TF_CostSheet::SB_ExcelClick()
{
    db::Query& cost = qyCost();
    // A result of exactly zero counts as not calculated. The check for an open query comes first,
    // as a closed one has no field to read.
    if (!cost.active() || cost.fieldByName(u"Cs_ResultValor"_s).asFloat() == 0) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Calcular"_s) + u" "_s + Tr(u"Resultado"_s));
        return;
    }
    // Whatever way the export ends, the button and the progress bar come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1});
    try {
        excel::writeOrSay(MD, [this, &cost, &exporta] {
            // One step for each house and one for the master: with 3 houses the bar runs to 4,
            // matching the calls of AvancaProgresso.
            exporta.countRows(cost.fieldByName(u"Cs_Houses"_s).asInteger() + 1);
            excel::Workbook book;
            GeraExcelResultado(book);
            // Saved only after the workbook is filled, so a stop while filling it leaves no file.
            ArquivoExcel = book.saveAndOpen(session().settings(), Tr(u"Resultado"_s) + u" Trucking "_s
                                                                      + session().truck().qyMaster.fieldByName(u"Mat_RefMaster"_s).asString());
        });
    } catch (const db::SilentAbort&) {
        // The stop was shown; no workbook was saved.
    }
}

void TF_CostSheet::AvancaProgresso()
{
    // The maximum comes from the stored number of houses, while the export counts those it finds
    // now; the bar simply stays full if there are more.
    if (ProgressBar1->value() < ProgressBar1->maximum())
        ProgressBar1->setValue(ProgressBar1->value() + 1);
}

namespace {

// Sheet columns count from 1. X is set apart as the right edge of the heading and column-width
// ranges.
enum Coluna { A = 1, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, X = 24 };

excel::Range texto(excel::Sheet& s, int linha, int coluna, const QString& t)
{
    // The text format goes on before the value, so that a reference such as 00123 keeps its zeros
    // instead of becoming a number.
    return s.cell(linha, coluna).setNumberFormat(u"@"_s).setValue(t);
}

excel::Range valor(excel::Sheet& s, int linha, int coluna)
{
    // Formats the cell and leaves the value to the caller, so a zero amount can stay blank.
    return s.cell(linha, coluna).setNumberFormat(MascaraExcelDuasCasas());
}

// A line of a slot: the name in B, the value and the centred sign from
// column `coluna` on.
void linhaSlot(excel::Sheet& s, int linha, int coluna, const QString& nome, double v, const QString& sigla)
{
    // With `coluna` C the value stands in C and the sign in D; with E they stand in E and F. The
    // name is in B either way.
    texto(s, linha, B, nome);
    valor(s, linha, coluna).setValue(v);
    texto(s, linha, coluna + 1, sigla).setHorizontalAlignment(excel::AlignCenter);
}

} // namespace

// Fills the sheet from top to bottom: title and reference in rows 1 and 2, headings in row 4, then
// the houses, the total of their sea results, and the master's costs with the final result.
// `linha` is handed from one part to the next as the row to write on.
void TF_CostSheet::GeraExcelResultado(excel::Workbook& book)
{
    excel::Sheet& s = book.activeSheet();
    db::Query& master = session().truck().qyMaster;
    const QString refMaster = master.fieldByName(u"Mat_RefMaster"_s).asString();
    // Read before the loop, as LeHouseSea uses the same query.
    const QHash<int, QString> siglas = siglasMoedas(qyAux);

    s.cell(1, A).setValue(Tr(u"Resultado"_s) + u" Trucking"_s);
    QString referencia = u"Ref. Master:  "_s + refMaster;
    const QDate finaliza = qyCost().fieldByName(u"Cs_Finaliza"_s).asDate();
    if (db::dateSet(finaliza))
        referencia += u"    "_s + Tr(u"Finalização"_s) + u": "_s + text::formatDate(finaliza);
    s.cell(2, A).setValue(referencia);
    // Thirteen titles for the columns A to M, in the order in which the lines below fill them.
    const QString titulos[] = {u"House"_s,      Tr(u"Conceito"_s), Tr(u"Receita"_s), Tr(u"Moeda"_s), Tr(u"Despesa"_s),
                               Tr(u"Moeda"_s),  u"."_s,            Tr(u"Modal"_s),   Tr(u"Número"_s), Tr(u"Venda"_s),
                               Tr(u"Custo"_s),  Tr(u"Result"_s),   Tr(u"Moeda"_s)};
    int coluna = A;
    for (const QString& t : titulos)
        s.cell(4, coluna++).setValue(t);
    for (int c : {J, K, L})
        s.cell(4, c).setHorizontalAlignment(excel::AlignRight);

    // The houses, each with its lines and then its sea line.
    const QString siglaLocal = session().constantes().EdLocSigla;
    int linha = 5;
    double totalSea = 0;
    abre(qyHou, {u"SELECT Sv_Codigo, Sv_Referencia, Sv_IntegraModal,"_s, u"Sv_IntegraRef from S_Servico"_s,
                 u"where Sv_CodMaster = :pp1"_s},
         u"pp1"_s, master.fieldByName(u"Mat_Codigo"_s).asInteger());
    while (!qyHou.eof()) {
        AvancaProgresso();
        texto(s, linha, A, qyHou.fieldByName(u"Sv_Referencia"_s).asString()).setBold();
        // Comes back with the next free row, which takes the sea line. A house with two amounts
        // starting on row 5 fills 5 and 6 and has its sea line on 7; one without amounts has its
        // reference and sea line both on 5.
        linha = EscreveLinhasHouse(s, linha, qyHou.fieldByName(u"Sv_Codigo"_s).asInteger(), siglas);
        const QString modal = qyHou.fieldByName(u"Sv_IntegraModal"_s).asString();
        const QString hbl = qyHou.fieldByName(u"Sv_IntegraRef"_s).asString();
        s.cell(linha, H).setValue(modal).setHorizontalAlignment(excel::AlignCenter);
        texto(s, linha, I, hbl);
        // New for each house, so one that is not by sea, or whose reference is not found, adds
        // zero to the total.
        resultado::sea::Soma soma;
        resultado::sea::House sea;
        resultado::sea::Taxas taxas;
        if (modal == u"SEA"_s && LeHouseSea(hbl, sea, taxas)) {
            soma = resultado::sea::somaHouse(sea, taxas, siglaLocal);
            // Without a needed rate the sum would be wrong, so the whole export stops here and no
            // file is saved.
            if (soma.semDolar)
                Para(Tr(u"Não há taxa do dólar para o house marítimo"_s) + u" "_s + hbl, ui::mkError);
            if (soma.semEuro)
                Para(Tr(u"Não há taxa do euro para o house marítimo"_s) + u" "_s + hbl, ui::mkError);
        }
        // Both cells get the number format even when they stay blank, so a zero shows as an empty
        // cell.
        excel::Range vendas = valor(s, linha, J);
        excel::Range custos = valor(s, linha, K);
        if (soma.vendas != 0)
            vendas.setValue(soma.vendas);
        if (soma.custos != 0)
            custos.setValue(soma.custos);
        if (soma.vendas != 0 || soma.custos != 0) {
            valor(s, linha, L).setValue(soma.vendas - soma.custos);
            s.cell(linha, M).setValue(u"USD"_s).setHorizontalAlignment(excel::AlignCenter);
        }
        totalSea += soma.vendas - soma.custos;
        qyHou.next();
        // Steps down only when another house follows, so after the loop `linha` is still the last
        // house's sea line, where the total goes. The master starts one row below; without houses
        // that is row 6.
        if (!qyHou.eof())
            ++linha;
    }
    qyHou.close();
    if (totalSea != 0) {
        s.cell(linha, N).setValue(u"TOTAL: "_s).setFontColorBgr(excel::kBlue).setBold();
        valor(s, linha, O).setValue(totalSea);
        s.cell(linha, P).setValue(u"  USD"_s);
    }

    linha = EscreveMasterExcel(s, linha + 1, totalSea, siglas);
    s.range(1, A, 2, C).setFontColorBgr(excel::kRed).setBold();
    s.range(4, A, 4, X).setFontColorBgr(excel::kBlue).setBold();
    // Done last, when the contents are in place. It starts at row 4, so the long title and
    // reference above do not widen column A.
    s.range(4, A, linha + 1, X).autoFitColumns();
}

// Writes the lines of one house and answers the next free row, which is the row it was given when
// there is nothing to write.
int TF_CostSheet::EscreveLinhasHouse(excel::Sheet& s, int linha, int house, const QHash<int, QString>& siglas)
{
    // The charge and cost slots in their own currencies, value not zero.
    const std::pair<const char*, int> tabelas[] = {{"Adc", C}, {"Cus", E}};
    for (const auto& [prefixo, coluna] : tabelas) {
        const QString p = QLatin1String(prefixo);
        abre(qyBusca,
             sqlSlots(14, {p + u"_Tx%1Nome"_s, p + u"_Tx%1VlrOri"_s, p + u"_Tx%1Md"_s, p + u"_Tx%1Pgto"_s},
                      p + u"_Codigo, "_s + p + u"_CodServ"_s, p == u"Adc"_s ? u"S_Adicional"_s : u"S_Custo"_s,
                      p + u"_CodServ"_s),
             u"pp1"_s, house);
        if (!qyBusca.isEmpty())
            for (int n = 1; n <= 14; ++n) {
                const double v = qyBusca.fieldByName(p + u"_Tx%1VlrOri"_s.arg(n)).asFloat();
                // An empty slot takes no row, so the lines stand without gaps.
                if (v == 0)
                    continue;
                linhaSlot(s, linha++, coluna, qyBusca.fieldByName(p + u"_Tx%1Nome"_s.arg(n)).asString(), v,
                          siglas.value(qyBusca.fieldByName(p + u"_Tx%1Md"_s.arg(n)).asInteger()));
            }
        qyBusca.close();
    }
    // Commissions are an expense of the house and go into the same column as its costs.
    abre(qyBusca, {u"SELECT * from S_ServComissao"_s, u"where Sc_CodServico = :pp1"_s}, u"pp1"_s, house);
    if (!qyBusca.isEmpty())
        for (int n = 1; n <= 4; ++n) {
            const double v = qyBusca.fieldByName(u"Sc_ValorOri%1"_s.arg(n)).asFloat();
            if (v != 0)
                linhaSlot(s, linha++, E, Tr(u"Comissão"_s) + u" # "_s + numero(n), v,
                          siglas.value(qyBusca.fieldByName(u"Sc_MdOri%1"_s.arg(n)).asInteger()));
        }
    qyBusca.close();
    return linha;
}

// Finds a house in the sea-import tables by its reference and reads its rates, sales and costs.
// Answers false and leaves both results untouched when the reference is not there.
bool TF_CostSheet::LeHouseSea(const QString& hbl, resultado::sea::House& h, resultado::sea::Taxas& taxas)
{
    qyAux.close();
    // Both sides are in capitals, so a reference typed in another case still matches.
    qyAux.SQL = QStringList{u"SELECT Ch_Codigo from Chegada"_s, u"where UPPER(Ch_HBL) = UPPER(:ppHou)"_s};
    qyAux.paramByName(u"ppHou"_s).setAsString(hbl);
    qyAux.open();
    // If several rows carry the reference, the first one returned is used.
    const int codigo = qyAux.isEmpty() ? 0 : qyAux.fieldByName(u"Ch_Codigo"_s).asInteger();
    qyAux.close();
    if (codigo == 0)
        return false;

    // The consolidation's rates; a missing one is the import freight rate.
    abre(qyAux, {u"SELECT Ch_Codigo, Ch_Conso,"_s, u"Ci_TxDolar, Ci_TxEuro"_s, u"from Chegada"_s,
                 u"LEFT OUTER JOIN CostImpo"_s, u"ON Ch_Conso = Ci_CodMaster"_s, u"where Ch_Codigo = :ppHou"_s},
         u"ppHou"_s, codigo);
    taxas.dolar = qyAux.fieldByName(u"Ci_TxDolar"_s).asFloat();
    taxas.euro = qyAux.fieldByName(u"Ci_TxEuro"_s).asFloat();
    qyAux.close();
    // Zero stands for a missing rate. Each currency falls back by itself, so a dollar rate from
    // the consolidation can go with a euro rate from the import freight.
    if (taxas.dolar == 0)
        taxas.dolar = FreteImportacao("Tx_USDFrete");
    if (taxas.euro == 0)
        taxas.euro = FreteImportacao("Tx_EURFrete");

    // The sales pairs, in the sea-import program's order.
    static const char* const kVendas[][2] = {
        {"Ch_Frete", "Ch_MFrete"},     {"Ha_SegVl", "Ha_SegM"},       {"Ha_BlFeeVl", "Ha_BlFeeM"},
        {"Ha_DocVl", "Ha_DocM"},       {"Ha_ThcVl", "Ha_ThcM"},       {"Ha_InlandVl", "Ha_InlandM"},
        {"Ha_OutVl", "Ha_OutM"},       {"Ch_ValorAfrmm", "Ch_MAfrmm"}, {"Ch_Capa", "Ch_MCapa"},
        {"Ch_Descon", "Ch_MDesco"},    {"Ch_Libera", "Ch_MLibera"},   {"Ch_Caucao", "Ch_MCaucao"},
        {"Ch_Adm", "Ch_MAdm"},         {"Ch_Demu", "Ch_MDemu"},       {"Ch_Outros", "Ch_MOutros"},
    };
    QStringList sql{u"SELECT"_s};
    for (const auto& par : kVendas)
        sql << QLatin1String(par[0]) + u", "_s + QLatin1String(par[1]) + u","_s;
    // "from" follows the last pair directly, so its comma has to go.
    sql.last().chop(1);
    // The left join keeps the charges stored in Chegada even when the house has no HouseAdi row.
    sql << u"from Chegada"_s << u"LEFT OUTER JOIN HouseAdi"_s << u"ON Ch_Codigo = Ha_CodHouse"_s
        << u"where Ch_Codigo = :ppCod"_s;
    abre(qyAux, sql, u"ppCod"_s, codigo);
    for (const auto& par : kVendas)
        h.vendas.push_back({qyAux.fieldByName(QLatin1String(par[0])).asFloat(),
                            qyAux.fieldByName(QLatin1String(par[1])).asString()});
    qyAux.close();

    // Open-ended rows of a table: every row's value and sign.
    const auto linhas = [this, codigo](const QString& valor, const QString& moeda, const QString& tabela,
                               const QString& ligacao, std::vector<resultado::sea::Valor>& destino) {
        // The two column names serve both for the statement and for reading the fields back, so
        // they must be plain names, not expressions.
        abre(qyAux, {u"SELECT"_s, valor + u",  "_s + moeda, u"from "_s + tabela, u"where "_s + ligacao + u" = :ppCod"_s},
             u"ppCod"_s, codigo);
        for (; !qyAux.eof(); qyAux.next())
            destino.push_back({qyAux.fieldByName(valor).asFloat(), qyAux.fieldByName(moeda).asString()});
        qyAux.close();
    };
    // Added after the fixed pairs in the same list, so both are summed as sales.
    linhas(u"Han_Valor"_s, u"Han_Moeda"_s, u"HouseAdiNew"_s, u"Han_CodHouse"_s, h.vendas);

    QStringList custos{u"SELECT"_s};
    // One call of arg replaces both %1 marks of the pair. Hdc_Codigo ends the list, so no comma
    // has to be cut here.
    for (int n = 1; n <= 15; ++n)
        custos << u"Hdc_VlrOriTx%1,Hdc_MdOriTx%1,"_s.arg(n);
    custos << u"Hdc_Codigo from HouseDtaCusto"_s << u"where Hdc_CodHouse = :ppHou"_s;
    abre(qyAux, custos, u"ppHou"_s, codigo);
    if (!qyAux.isEmpty())
        for (int n = 1; n <= 15; ++n)
            h.custos.push_back({qyAux.fieldByName(u"Hdc_VlrOriTx%1"_s.arg(n)).asFloat(),
                                qyAux.fieldByName(u"Hdc_MdOriTx%1"_s.arg(n)).asString()});
    qyAux.close();
    linhas(u"Hdcn_Valor"_s, u"Hdcn_Moeda"_s, u"HouseDTACustoNew"_s, u"Hdcn_CodHouse"_s, h.custos);
    return true;
}

// Writes the master's costs from `linha` on, their total, and the final result when it can be
// worked out. Answers the last row it reached, which bounds the column widths.
int TF_CostSheet::EscreveMasterExcel(excel::Sheet& s, int linha, double totalSea, const QHash<int, QString>& siglas)
{
    db::Query& master = session().truck().qyMaster;
    abre(qyMas,
         sqlSlots(14, {u"Cum_Tx%1Nome"_s, u"Cum_Tx%1VlrOri"_s, u"Cum_Tx%1Md"_s}, u"Cum_Codigo, Cum_CodMaster"_s,
                  u"S_CustoMaster"_s, u"Cum_CodMaster"_s),
         u"pp1"_s, master.fieldByName(u"Mat_Codigo"_s).asInteger());
    std::vector<resultado::sea::CustoMaster> custos;
    if (!qyMas.isEmpty())
        for (int n = 1; n <= 14; ++n) {
            const int moeda = qyMas.fieldByName(u"Cum_Tx%1Md"_s.arg(n)).asInteger();
            custos.push_back({qyMas.fieldByName(u"Cum_Tx%1Nome"_s.arg(n)).asString(),
                             qyMas.fieldByName(u"Cum_Tx%1VlrOri"_s.arg(n)).asFloat(), moeda, siglas.value(moeda)});
        }
    qyMas.close();

    AvancaProgresso();
    texto(s, linha, A, master.fieldByName(u"Mat_RefMaster"_s).asString()).setBold();
    const resultado::sea::Master m = resultado::sea::listaMaster(custos);
    // `listados` holds positions in `custos`, so that list must not be reordered or thinned out
    // between the two steps.
    for (int i : m.listados) {
        const resultado::sea::CustoMaster& c = custos[std::size_t(i)];
        linhaSlot(s, linha++, E, c.nome, c.valor, c.sigla);
    }
    // Without a listed cost neither the total nor the final result is written.
    if (m.listados.empty())
        return linha;
    // The total in the costs' one currency, on the last cost line.
    const int ultima = linha - 1;
    if (m.total != 0) {
        s.cell(ultima, H).setValue(u"TOTAL: "_s).setFontColorBgr(excel::kBlue).setBold();
        valor(s, ultima, I).setValue(m.total);
    }
    // The final result in dollars, two rows below.
    linha = ultima + 2;
    double final = 0;
    // Answers false when there is no result to show, and the row stays empty. The rates are read
    // from the list again rather than from entrada_, which is empty if nothing was calculated
    // since the screen opened, as with a closed sheet.
    if (resultado::sea::resultadoFinal(totalSea, custos, m, taxasDaFolha(), moeda::marcadas(session().connection()).dolar, final)) {
        s.cell(linha, B).setValue(u"Result Final:"_s).setFontColorBgr(excel::kBlue).setBold();
        valor(s, linha, C).setValue(final);
        s.cell(linha, D).setValue(u"USD"_s);
    }
    return linha;
}

