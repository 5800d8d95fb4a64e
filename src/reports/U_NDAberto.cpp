/*
 * Finds the processes of a period that still have charges neither billed nor settled, lists them
 * and writes them to an Excel sheet. The filter turns its choices into a Pesquisa, from which
 * MontaNDAberto fills a temporary table with one row per open charge. The list groups that table
 * to one row per process, and the export walks the same table again for the charges, converting
 * them at the rates loaded in the options dialog. Filter, list and dialog share the session's
 * queries and connection, so the table has to be filled before the list opens and lasts until the
 * filter is destroyed or searches again.
 */
#include "reports/U_NDAberto.h"

#include "reports/FiltroCobranca.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Relat.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Layout.h"
#include "platform/db/Lookup.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Reserva.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace ndaberto {

namespace {

// Slots 1 to 14 are numbered column families: Adc_Tx1 to Adc_Tx14 in S_Adicional and Cob_Tx1Reais
// to Cob_Tx14Reais in S_Cobranca. The lines of S_AdicionalNew sort as 15 in SqlNDAberto, so a
// higher count here needs a higher number there.
constexpr int kSlotsNDAberto = 14;
// Number of charge groups the sheet's heading row names; it does not limit how many charges
// MontaPlanilha writes in a row.
constexpr int kGruposCabecalhoNDAberto = 10;
constexpr int kCentroNDAberto = 3;
constexpr int kDireitaNDAberto = 4;

// One of a charge slot's columns for the slot the unpivot row stands for.
QString SlotNDAberto(const QString& prefixo, const QString& sufixo)
{
    // With prefix a.Adc_Tx and suffix Nome the text runs CASE k.n WHEN 1 THEN a.Adc_Tx1Nome, and
    // so on to WHEN 14 THEN a.Adc_Tx14Nome END. The alias k must therefore be the slot numbers'
    // sub-select in the statement that uses it.
    QString s = u"CASE k.n"_s;
    for (int n = 1; n <= kSlotsNDAberto; ++n)
        s += u" WHEN %1 THEN "_s.arg(n) + prefixo + QString::number(n) + sufixo;
    return s + u" END"_s;
}

// The slot numbers as a list of values: PostgreSQL flattens a union of
// constants into the join and then sorts as if the number were one constant,
// which would lose the slot order the rows are written in.
QString NumerosNDAberto()
{
    // Gives VALUES (1), (2) up to (14); column1 is the name PostgreSQL itself gives the first
    // column of a VALUES list.
    QStringList numeros;
    for (int n = 1; n <= kSlotsNDAberto; ++n)
        numeros << u"("_s + QString::number(n) + u")"_s;
    return u"SELECT column1 AS n FROM (VALUES "_s + numeros.join(u", "_s) + u") v"_s;
}

// The process columns every charge row carries, then its charge.
QString ColunasProcessoNDAberto(const QString& origem)
{
    // A process without a master gets master code 0, and an unset finalization becomes the empty
    // date of ppZero, so neither column is null in the table. The origin is pasted in as a column
    // name and must be one that EscreveProcessos selects.
    return u"COALESCE(p.Mat_Codigo, 0) AS mat, p.Sv_Codigo AS cod, p.Sv_Referencia AS ref,"
           " p.Sv_ClienteFanta AS cli, p."_s
        + origem + u" AS ori, p.Sv_Data AS inc, COALESCE(p.Sv_Finaliza, :ppZero) AS fin"_s;
}

// The fill: the processes once, the billed sums of their live notices grouped
// once, the fourteen slots unpivoted and the open-ended lines, each kept only
// while neither billed nor settled; each charge numbered within its process
// (the slots in order, a slot of two charges rows by the row's key, then the
// lines by theirs), since a table keeps no order of rows.
QString SqlNDAberto(const QString& processos, const QString& origem)
{
    // For slot 1 this adds SUM(Cob_Tx1Reais) AS Tx1, which the outer select reads back as b.Tx1. A
    // process with no live notice has no row in b, and the COALESCE there turns its missing sum
    // into 0, that is, not billed.
    QString somas;
    for (int n = 1; n <= kSlotsNDAberto; ++n)
        somas += u", SUM(Cob_Tx%1Reais) AS Tx%1"_s.arg(n);
    // Both halves of the UNION ALL start with these same columns, because a union matches its
    // columns by position. If S_Adicional rows 7 and 9 of one process both fill slot 1, and row 7
    // also slot 2, T_Ordem numbers them 1, 2 and 3 in that order.
    const QString colunas = ColunasProcessoNDAberto(origem);
    return u"INSERT INTO "_s + LayoutNDAberto().engineName()
        + u" (T_CodMaster, T_CodHouse, T_Nome, T_Valor, T_Moeda,"
          " T_RefHouse, T_Cliente, T_Origem, T_Inclusao, T_Finaliza, T_Ordem)\n"_s
        + u"WITH p AS (SELECT * FROM (\n"_s + processos + u"\n) s\n"_s
        + u"  WHERE s.Sv_Status IS NULL OR UPPER(s.Sv_Status) <> :ppCanc),\n"_s
        + u"b AS (SELECT Cob_CodServico AS cod"_s + somas + u"\n"_s
        + u"  FROM S_Cobranca WHERE Cob_CodServico IN (SELECT Sv_Codigo FROM p)\n"_s
        + u"    AND (Cob_Status IS NULL OR Cob_Status <> :ppCancelado)\n"_s
        + u"  GROUP BY Cob_CodServico)\n"_s
        + u"SELECT c.mat, c.cod, c.nome, c.valor, m.Mo_Sigla, c.ref, c.cli, c.ori, c.inc, c.fin,\n"_s
        + u"  ROW_NUMBER() OVER (PARTITION BY c.cod ORDER BY c.ordem, c.linha)\n"_s
        + u"FROM (SELECT t.* FROM (SELECT "_s + colunas + u", k.n AS ordem, a.Adc_Codigo AS linha,\n"_s
        + u"    "_s + SlotNDAberto(u"a.Adc_Tx"_s, u"Nome"_s) + u" AS nome,\n"_s
        + u"    "_s + SlotNDAberto(u"a.Adc_Tx"_s, u"VlrOri"_s) + u" AS valor,\n"_s
        + u"    "_s + SlotNDAberto(u"a.Adc_Tx"_s, u"Md"_s) + u" AS md,\n"_s
        + u"    "_s + SlotNDAberto(u"a.Adc_Tx"_s, u"RecDt"_s) + u" AS recdt,\n"_s
        + u"    COALESCE("_s + SlotNDAberto(u"b.Tx"_s, QString()) + u", 0) AS faturado\n"_s
        + u"    FROM p JOIN S_Adicional a ON a.Adc_CodServ = p.Sv_Codigo\n"_s
        + u"    CROSS JOIN ("_s + NumerosNDAberto() + u") k\n"_s
        + u"    LEFT OUTER JOIN b ON b.cod = p.Sv_Codigo) t\n"_s
        + u"  WHERE t.valor <> 0 AND "_s + db::dateEmptySql(u"t.recdt"_s, u"ppZero"_s) + u" AND t.faturado = 0\n"_s
        + u"  UNION ALL\n"_s
        + u"  SELECT "_s + colunas + u", 15 AS ordem, n.Adn_Codigo AS linha,\n"_s
        + u"    n.Adn_Nome AS nome, n.Adn_Valor AS valor, n.Adn_Moeda AS md, NULL AS recdt, 0 AS faturado\n"_s
        + u"    FROM p JOIN S_AdicionalNew n ON n.Adn_CodServ = p.Sv_Codigo\n"_s
        + u"    WHERE n.Adn_Valor <> 0 AND "_s + db::dateEmptySql(u"n.Adn_PgData"_s, u"ppZero"_s)
        + u" AND COALESCE(n.Adn_CodCobra, 0) = 0) c\n"_s
        + u"LEFT OUTER JOIN A_Moeda m ON m.Mo_Codigo = c.md"_s;
}

} // namespace

// The layout comes from the session's catalog and is dereferenced unchecked, so the catalog must
// hold a table named NDAberto. Filling, listing, exporting and dropping all take the table's
// engine name from here.
const db::TableLayout& LayoutNDAberto()
{
    return *session().catalog().table(u"NDAberto"_s);
}

// Writes the SELECT of the processes that match the kind, the period and the chosen option, and
// binds its parameters without opening it. Both origin columns are selected whatever the kind,
// since the fill picks one of them later. Cancelled processes are still included here; SqlNDAberto
// drops them.
void EscreveProcessos(db::Query& q, const Pesquisa& p)
{
    q.SQL = QStringList{u"SELECT Sv_Codigo, Sv_Referencia,"_s,
                        u"Sv_ClienteFanta, Sv_OrigemNome,"_s,
                        u"Sv_Status, Sv_Data, Sv_Finaliza,"_s,
                        u"Mat_Codigo, Mat_OriPortoNome"_s,
                        u"from S_Servico"_s,
                        u"LEFT OUTER JOIN S_TruckMaster"_s,
                        u"ON Sv_CodMaster = Mat_Codigo"_s,
                        u"where Sv_TipoParam = :ppTipo"_s};
    q.paramByName(u"ppTipo"_s).setAsString(p.tipo);
    const bool truck = p.tipo == u"truck"_s;
    if (p.data == DataSaida && truck) {
        // The master's departure through the masters of the period, so the
        // engine starts from the departure index.
        q.SQL << u"and Sv_CodMaster IN (SELECT Mat_Codigo from S_TruckMaster"_s
              << u"  where Mat_SaidaRealDt >= :ppIni and Mat_SaidaRealDt <= :ppFin)"_s;
    } else {
        // A dispatch or service process has no master: "Operação" is its own
        // operation date.
        const QString coluna = p.data == DataFinalizacao ? u"Sv_Finaliza"_s
            : p.data == DataSaida                        ? u"Sv_Operacao"_s
                                                         : u"Sv_Data"_s;
        // Both ends of the period are included. A null date fails both comparisons, so a process
        // without the chosen date is not found.
        q.SQL << u"and "_s + coluna + u" >= :ppIni"_s << u"and "_s + coluna + u" <= :ppFin"_s;
    }
    q.paramByName(u"ppIni"_s).setAsDate(p.de);
    q.paramByName(u"ppFin"_s).setAsDate(p.ate);
    // The supplier option means the master's carrier for trucking and the process's own supplier
    // for the other kinds, hence the two columns.
    filtrocobranca::LinhaOpcao(q, p.opcao, p.texto, p.codigo, truck ? u"Mat_OriTranspCod"_s : u"Sv_FornCod"_s,
                               u"pp1"_s);
}

// Wraps the process SELECT in the INSERT of SqlNDAberto. The inner query serves only to produce
// text and values; its parameters keep their names inside the larger statement, so they are bound
// again on q by name. The names added here must differ from those of EscreveProcessos and of the
// option line.
void EscrevePreenchimento(db::Query& q, const Pesquisa& p)
{
    db::Query sel(q.connection());
    sel.cachedUpdates = false;
    EscreveProcessos(sel, p);
    db::ParamList valores;
    const QString processos = db::statementOf(sel, valores);
    // Trucking takes its origin from the master's port, the other kinds from the process itself.
    q.SQL = SqlNDAberto(processos, p.tipo == u"truck"_s ? u"Mat_OriPortoNome"_s : u"Sv_OrigemNome"_s).split(u'\n');
    for (const auto& [nome, v] : valores)
        q.paramByName(nome).setValue(v);
    q.paramByName(u"ppZero"_s).setAsDate(db::emptyDate());
    // Compared with the upper-cased process status, so this value has to stay in capitals. The
    // notice status below is compared as stored.
    q.paramByName(u"ppCanc"_s).setAsString(u"CANC"_s);
    q.paramByName(u"ppCancelado"_s).setAsString(u"CANCELADO"_s);
}

// Rebuilds the temporary table for one search. False means that no process matched, and then the
// table of an earlier search is left as it was. True means only that processes matched: if they
// are all cancelled, or all their charges are billed or settled, the table is empty.
bool MontaNDAberto(db::Connection& conn, const Pesquisa& p)
{
    db::Query sel(&conn);
    sel.cachedUpdates = false;
    EscreveProcessos(sel, p);
    db::ParamList valores;
    const QString processos = db::statementOf(sel, valores);
    if (!db::exists(conn, u"SELECT Sv_Codigo FROM (\n"_s + processos + u"\n) sel"_s, valores))
        return false;
    // The list's query reads this table, so it is closed before the table is dropped. The drop
    // comes before the create because an earlier search in the same session may have left its own
    // table.
    session().relat().qyNDAbe.close();
    db::dropTempTable(conn, LayoutNDAberto());
    db::createTempTable(conn, LayoutNDAberto());
    db::Query preenche(&conn);
    preenche.cachedUpdates = false;
    EscrevePreenchimento(preenche, p);
    db::ParamList todos;
    const QString sql = db::statementOf(preenche, todos);
    conn.exec(sql, todos);
    return true;
}

// The table holds a row per charge, and the grouping folds these into one row per process; the
// grouped columns come from the process and so repeat on each of its charges. MontaPlanilha
// depends on the order by T_CodHouse to walk the list and the charges side by side.
QStringList SqlListaNDAberto()
{
    const QString tabela = LayoutNDAberto().engineName();
    return {u"SELECT T_CodHouse, T_Finaliza,"_s,
            u"T_RefHouse, T_Inclusao, T_CodMaster,"_s,
            u"T_Cliente,  T_Origem"_s,
            u"from "_s + tabela,
            u"Group BY T_CodHouse, T_RefHouse, T_Inclusao,"_s,
            u"T_Finaliza, T_Cliente, T_Origem, T_CodMaster"_s,
            u"ORDER BY T_CodHouse"_s};
}

// Used for both the single cells and the row total, so the two agree. The product is not rounded:
// 100 at a rate of 5.4321 stays 543.21, and a rate of 0 gives 0.
double ValorLocal(double valor, double taxa)
{
    return valor * taxa;
}

// Sums a process's charges in local currency and notes whether a rate was lacking. With 100 at
// rate 5 and 20 in a currency without a rate, the total is 500 and semTaxa is true, which tells
// the caller that the sum is partial. Charges of value 0 are passed over first, so their currency
// needs no rate.
TotalProcesso Total(const std::vector<Encargo>& encargos, const QHash<QString, double>& taxas)
{
    TotalProcesso t;
    for (const Encargo& e : encargos) {
        if (e.valor == 0)
            continue;
        const double taxa = taxas.value(e.moeda, 0);
        if (taxa == 0)
            t.semTaxa = true;
        t.total += ValorLocal(e.valor, taxa);
    }
    return t;
}

namespace {

relatorio::Descricao MontaDescricaoNDAberto()
{
    relatorio::Descricao d;
    d.titulo = u"Nota de Despesa em Aberto"_s;
    d.tituloLista = u"Nota de Despesa em Aberto"_s;
    d.contados = u"Quant"_s;
    // The kinds carry no comparisons of their own, since EscreveProcessos writes the period's
    // conditions. Their positions must match the constants that index RG_Data, such as DataSaida.
    d.datas = {{u"Processo"_s, {}}, {u"Saída"_s, {}}, {u"Finalização"_s, {}}};
    // Positions again matter: the filter indexes this list with the radio group's item to learn
    // which register to look up. The despachante is looked up among the clients.
    d.opcoes = {{u"Ref Master"_s, relatorio::Cadastro::Nenhum, {}, u"Mat_RefMaster"_s},
                {u"Ref House"_s, relatorio::Cadastro::Nenhum, {}, u"Sv_Referencia"_s},
                {u"Cliente"_s, relatorio::Cadastro::Cliente, {}, {}},
                {u"Fornecedor"_s, relatorio::Cadastro::Fornecedor, {}, {}},
                {u"Despachante"_s, relatorio::Cadastro::Cliente, {}, {}},
                {u"Todos"_s, relatorio::Cadastro::Nenhum, {}, {}}};
    d.grade = {{u"T_RefHouse"_s, u"Ref House"_s, 88, false},
               {u"T_Inclusao"_s, u"Inclusão"_s, 105, true},
               {u"T_Finaliza"_s, u"Finalização"_s, 105, true},
               {u"T_Cliente"_s, u"Cliente"_s, 192, false},
               {u"T_Origem"_s, u"Origem"_s, 170, false}};
    // Functions rather than references, so the session's query and source are fetched at each call
    // and not when the static description is built.
    d.consulta = []() -> db::Query& { return session().relat().qyNDAbe; };
    d.fonte = []() -> db::DataSource& { return session().relat().DS_NDAbe; };
    d.botaoAbrir = u"SB_Book"_s;
    d.legendaAbrir = u"Processo"_s;
    d.dicaAbrir = u"Visualizar"_s;
    d.campoAbrir = u"T_CodHouse"_s;
    d.externa = false;
    return d;
}

// The kind word of the filter's caption.
QString PalavraNDAberto(const QString& tipo)
{
    // Any other kind gives an empty word, and the filter's caption then starts with the dash.
    if (tipo == u"truck"_s)
        return u"Trucking"_s;
    if (tipo == u"desp"_s)
        return Tr(u"Despacho"_s);
    if (tipo == u"serv"_s)
        return Tr(u"serviço"_s);
    return {};
}

} // namespace

// Built once, at the first call, and shared by the filter and the list for the rest of the run, so
// texts that depend on the process kind are set on the widgets in FormShow instead.
const relatorio::Descricao& DescricaoNDAberto()
{
    static const relatorio::Descricao d = MontaDescricaoNDAberto();
    return d;
}

} // namespace ndaberto

using namespace ndaberto;

// ---------------------------------------------------------------- filter

TF_NDAbertoPre::TF_NDAbertoPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(DescricaoNDAberto(), "F_NDAbertoPre", owner)
{
    // SB_Chama and Ed_Codi are second names for widgets the frame already made, not new ones.
    // Ed_Codi holds the code that a lookup chose, next to the name shown in Ed_Nome.
    SB_Chama = SB_Pesq;
    Ed_Codi = L_Cod;
    SB_Chama->setToolTip(u"Escolhe parametro para esta Pesquisa"_s);
    SB_Iniciar->setText(u"Iniciar"_s);
    SB_Iniciar->setToolTip(u"Iniciar Pesquisa"_s);
    RG_Data->setTitle(u"Data:"_s);
    RG_Opcao->setTitle(u"Opção:"_s);
    // There is no order to choose.
    RG_Ordenar->hide();
    // The hidden field carries the process kind, truck, desp or serv. FormShow reads it for the
    // captions, so it must be filled before the filter is shown.
    Ed_Tipo = named(new QLineEdit(this), "Ed_Tipo");
    Ed_Tipo->hide();
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    layout()->addWidget(ProgressBar1);
    RG_Data->setItemIndex(DataProcesso);
    RG_Opcao->setItemIndex(OpTodos);
    registerTexts();
}

TF_NDAbertoPre::~TF_NDAbertoPre()
{
    // The table goes with the filter; the frame closes the list's query.
    session().relat().qyNDAbe.close();
    // Both session queries are closed before the drop, so that neither is still open when the
    // table goes.
    session().relat().qyBusca.close();
    db::dropTempTable(session().connection(), LayoutNDAberto());
}

// Fits the frame's texts to the process kind after the frame has set its own. Only the labels
// change: the items keep their positions, on which the search and the lookups depend.
void TF_NDAbertoPre::FormShow()
{
    TF_RelatorioPre::FormShow();
    const TF_Constantes& k = session().constantes();
    const QString tipo = Ed_Tipo->text();
    const bool truck = tipo == u"truck"_s;
    palavra_ = PalavraNDAberto(tipo);
    RG_Data->item(DataSaida)->setText(Tr(truck ? u"Saída"_s : u"Operação"_s));
    RG_Opcao->item(OpFornecedor)->setText(Tr(truck ? u"Transportadora"_s : u"Fornecedor"_s));
    // A dispatch or service process has no master reference to search.
    RG_Opcao->item(OpRefMaster)->setEnabled(truck);
    if (k.EdExterior == u"True"_s) {
        static const char* const kTitulosNDAberto[] = {"Processos sem Cobrança emitida", "Files without Billing Notice",
                                                       "Procesos sin Cobranza emitida"};
        // The language number is held between 1 and 3 before it indexes the titles: 2 gives the
        // English one, an empty or unreadable text counts as 0 and gives the Portuguese one, and 7
        // gives the Spanish one.
        setWindowTitle(palavra_ + u" - "_s
                       + QString::fromUtf8(kTitulosNDAberto[qBound(1, k.EdTraducao.toInt(), 3) - 1]));
    } else {
        setWindowTitle(palavra_ + u" - "_s + Tr(u"Nota de Despesa em Aberto"_s));
    }
    Ed_Nome->setText(Tr(u"Período"_s).toUpper());
    GB_Nome->setTitle(Tr(u"Período"_s));
}

// Starts each option afresh, so that a code or name chosen under another option cannot enter the
// search. References are typed by hand and all processes need no value; both paths return early.
// The three lookup options go on to the end, where the field becomes read-only because its text
// must match the chosen code.
void TF_NDAbertoPre::RG_OpcaoClick()
{
    const int i = RG_Opcao->itemIndex();
    Ed_Nome->clear();
    Ed_Codi->clear();
    tituloBusca_.clear();
    GB_Nome->setTitle(RG_Opcao->itemText(i));
    const bool truck = Ed_Tipo->text() == u"truck"_s;
    // The period applies to every option; a lookup option opens at once.
    switch (i) {
    case OpRefMaster:
    case OpRefHouse:
        SB_Chama->setEnabled(false);
        Ed_Nome->setReadOnly(false);
        Ed_Nome->setFocus();
        return;
    case OpCliente:
        tituloBusca_ = Tr(u"Cliente"_s);
        break;
    case OpFornecedor:
        tituloBusca_ = Tr(truck ? u"Transportadora"_s : u"Fornecedfor"_s);
        break;
    case OpDespachante:
        tituloBusca_ = Tr(u"Despachante"_s);
        break;
    default:
        SB_Chama->setEnabled(false);
        Ed_Nome->setReadOnly(false);
        Ed_Nome->setText(Tr(u"Todos"_s).toUpper());
        GB_Nome->setTitle(Tr(u"Período"_s));
        return;
    }
    SB_Chama->setEnabled(true);
    Ed_Nome->setReadOnly(true);
    relatorio::EscolheCadastro(this, DescricaoNDAberto().opcoes.at(size_t(i)).cadastro, tituloBusca_, Ed_Codi, Ed_Nome);
}

// Repeats the lookup of the current option, with the title RG_OpcaoClick left in tituloBusca_. The
// range test relies on client, supplier and despachante being consecutive options.
void TF_NDAbertoPre::SB_PesqClick()
{
    const int i = RG_Opcao->itemIndex();
    if (i < OpCliente || i > OpDespachante)
        return;
    // A cancelled lookup leaves no earlier choice behind.
    Ed_Nome->clear();
    Ed_Codi->clear();
    relatorio::EscolheCadastro(this, DescricaoNDAberto().opcoes.at(size_t(i)).cadastro, tituloBusca_, Ed_Codi, Ed_Nome);
}

Pesquisa TF_NDAbertoPre::Escolhida() const
{
    Pesquisa p;
    // LeEscolha returns the base part shared by the billing filters, and the cast assigns just
    // that part. The period is not set here; SB_IniciarClick adds the dates that ConfereFiltro
    // parsed.
    static_cast<filtrocobranca::Escolha&>(p) = filtrocobranca::LeEscolha(*this, Ed_Tipo->text(), Ed_Codi, Ed_Nome);
    return p;
}

// Checks the filter, fills the table and shows the list over it. Nothing in the session changes
// until the check has passed, and when no process matches the user gets a message and the filter
// stays open.
void TF_NDAbertoPre::SB_IniciarClick()
{
    QDate de, ate;
    if (!filtrocobranca::ConfereFiltro(MD, DateEdit1, DateEdit2, Ed_Nome, RG_Opcao->itemText(RG_Opcao->itemIndex()),
                                       de, ate))
        return;
    Pesquisa p = Escolhida();
    p.de = de;
    p.ate = ate;
    // One statement builds the table; the button waits for it.
    SB_Iniciar->setEnabled(false);
    // The destructor enables the button again on each way out, including the early return and an
    // exception from the database.
    struct VoltaNDAberto {
        QPushButton* b;
        ~VoltaNDAberto() { b->setEnabled(true); }
    } volta{SB_Iniciar};
    if (!MontaNDAberto(session().connection(), p)) {
        MD.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
        return;
    }

    // The list reads the session's table on the session's connection.
    db::Query& q = session().relat().qyNDAbe;
    q.close();
    q.SQL = SqlListaNDAberto();
    auto lista = NovaLista();
    // The cast holds because NovaLista below makes a TF_NDAberto; an override returning another
    // list would break it.
    auto* nd = static_cast<TF_NDAberto*>(lista.get());
    nd->Label5->setText(DateEdit1->dateText());
    nd->Label6->setText(DateEdit2->dateText());
    // The list needs the kind to know which editor to open and which word to put in the sheet.
    nd->Ed_Tipo->setText(p.tipo);
    nd->LabFiltro->setText(RG_Data->itemText(RG_Data->itemIndex()) + u" - "_s
                           + RG_Opcao->itemText(RG_Opcao->itemIndex()) + u": "_s + Ed_Nome->text());
    // Declared after the list, so it is destroyed first and the query closes while the list form
    // still exists.
    const db::CloseOnExit fecha(q);
    relatorio::MostraResultado(q, MD, *lista, lista->L_Qte, lista->EdQte);
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_NDAbertoPre::NovaLista()
{
    return std::make_unique<TF_NDAberto>(this);
}

// ---------------------------------------------------------------- list

TF_NDAberto::TF_NDAberto(QWidget* owner)
    : relatorio::TF_RelatorioLista(DescricaoNDAberto(), "F_NDAberto", QString(), owner)
{
    // As in the filter, these are further names for the frame's widgets. The labels receive the
    // period and the search text from SB_IniciarClick, and MontaPlanilha copies them to the
    // sheet's head.
    Label5 = L_De;
    Label6 = L_Ate;
    LabFiltro = L_pp1;
    SB_Book = SB_Abrir;
    L_pp2->hide();
    SB_Excel->setText(u"Excel"_s);
    SB_Excel->setToolTip(u"Excel"_s);
    Ed_Tipo = named(new QLineEdit(this), "Ed_Tipo");
    Ed_Tipo->hide();
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    layout()->addWidget(ProgressBar1);
    registerTexts();
}

void TF_NDAberto::FormShow()
{
    // The frame's FormShow runs first so that this caption is the one that stays. The export
    // reuses it in cell A1 and hands it to saveAndOpen.
    relatorio::TF_RelatorioLista::FormShow();
    setWindowTitle(Tr(u"Processos"_s) + u" "_s + Tr(u"Sem"_s).toLower() + u" "_s + Tr(u"Cobrança"_s) + u" "_s
                   + Tr(u"Emitida"_s) + u" (ND)"_s);
}

// Opens the process of the current row. Trucking goes through the master, by T_CodMaster; the
// other kinds load the process by its own code and show it in the booking form. A code of 0 means
// there is no current row.
void TF_NDAberto::SB_AbrirClick()
{
    db::Query& q = session().relat().qyNDAbe;
    const int codigo = db::currentValue(q, u"T_CodHouse"_s).toInt();
    if (codigo == 0) {
        MD.execute(Tr(u"Não tem Registro selecionado"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    const QString tipo = Ed_Tipo->text();
    // The list keeps its row while the process is open.
    if (tipo == u"truck"_s) {
        relatorio::AbreMaster(this, db::currentValue(q, u"T_CodMaster"_s).toInt());
        return;
    }
    AbreServ(codigo);
    db::Query& serv = session().serv().qyServ;
    // The table is a copy made when the search ran, so the process may be gone by now; the editor
    // opens only if a row with a positive code was really loaded.
    if (!serv.active() || serv.fieldByName(u"Sv_Codigo"_s).asInteger() <= 0) {
        serv.close();
        MD.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
        return;
    }
    MostraReserva(this, tipo, windowTitle(), QString(), Tr(tipo == u"serv"_s ? u"Serviço"_s : u"Despacho"_s));
}

// Asks for the options, then writes the list to a workbook and opens it. Only the text OK counts
// as consent, so closing the dialog by any other way ends the export.
void TF_NDAberto::Exporta()
{
    db::Query& q = session().relat().qyNDAbe;
    // However the export ends, the button, the grid and the bar come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &q, excel::RowAfter::First});
    TF_NDAbertoExcel opcoes(this);
    ui::showModal(opcoes);
    if (opcoes.EditParam->text() != u"OK"_s)
        return;
    const bool comTaxa = opcoes.RG_Opcao->itemIndex() == 1;
    // The rates are copied once, after the dialog has closed, and the sheet is written from the
    // copy. Without conversion the map stays empty and is not consulted.
    const QHash<QString, double> taxas = comTaxa ? TaxasCarregadas() : QHash<QString, double>();
    excel::writeOrSay(MD, [&] {
        exporta.countRows(relatorio::QuantidadeEntregue(q, EdQte), 0);
        // The rows go to the file as they are written.
        excel::Workbook book;
        book.stream(session().settings());
        MontaPlanilha(book.activeSheet(), comTaxa, taxas);
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

// Writes three heading lines, the titles in row 5 and one row per process from row 6. After the
// five process columns, and the total when rates are used, each charge takes a group of three
// cells, or five with its rate and local value. List and charges are both ordered by process code
// and each is read once, forward.
void TF_NDAberto::MontaPlanilha(excel::Sheet& s, bool comTaxa, const QHash<QString, double>& taxas)
{
    // The rows through a pass of their own: the list keeps what it has read.
    db::ListPass q(session().relat().qyNDAbe);
    db::Connection& conn = session().connection();
    const QString local = session().constantes().EdLocSigla;
    const QString tipo = Ed_Tipo->text();
    const QString palavra = Tr(tipo == u"truck"_s ? u"Trucking"_s : tipo == u"serv"_s ? u"Serviço"_s : u"Despacho"_s);

    s.cell(u"A1"_s).setValue(windowTitle() + u" "_s + palavra);
    s.cell(u"A2"_s).setValue(LabFiltro->text());
    s.cell(u"A3"_s).setValue(Tr(u"De:"_s) + u" "_s + Label5->text() + u"  "_s + Tr(u"Até:"_s) + u" "_s
                             + Label6->text());
    const int titulos = 5;
    int col = 0;
    // Fills the next cell of the title row and moves col on, so the order of the calls is the
    // order of the columns. An alignment of 0 leaves the cell's own.
    const auto titulo = [&](const QString& t, int alinha = 0) {
        excel::Range c = s.cell(titulos, ++col);
        if (alinha)
            c.setHorizontalAlignment(alinha);
        c.setValue(t);
    };
    titulo(u"Ref. House"_s);
    titulo(Tr(u"Inclusão"_s));
    titulo(Tr(u"Finalização"_s));
    titulo(Tr(u"Cliente"_s));
    titulo(Tr(u"Origem"_s));
    if (comTaxa)
        titulo(u"Total "_s + local);
    // Column 6 without rates, 7 with them, because the total then stands in column 6. With rates
    // the first group fills columns 7 to 11 and the second 12 to 16.
    const int primeiraCarga = col + 1;
    for (int g = 0; g < kGruposCabecalhoNDAberto; ++g) {
        titulo(Tr(u"Nome"_s));
        titulo(Tr(u"Valor"_s), kDireitaNDAberto);
        titulo(Tr(u"Moeda"_s), kCentroNDAberto);
        if (comTaxa) {
            titulo(Tr(u"Taxa"_s), kCentroNDAberto);
            titulo(local, kCentroNDAberto);
        }
    }

    // The head's look before the rows, which leave for the file once written.
    s.range(u"A1:A3"_s).setBold().setFontColorBgr(excel::kRed);
    // BX is column 76: six process columns and fourteen groups of five.
    s.range(u"A5:BX5"_s).setBold().setFontColorBgr(excel::kBlue);
    s.fitFrom(titulos);

    // Every charge of the listed processes, in one read in process order,
    // walked beside the list once, forward: it holds a chunk of charges, not
    // a year of them.
    db::Query cargas(&conn);
    cargas.cachedUpdates = false;
    cargas.forwardOnly = true;
    // T_Ordem keeps each process's charges in the order the fill numbered them, and T_CodHouse
    // must sort first to match the list's order.
    cargas.SQL = QStringList{u"SELECT T_CodHouse, T_Nome, T_Valor, T_Moeda from "_s + LayoutNDAberto().engineName(),
                             u"ORDER BY T_CodHouse, T_Ordem"_s};
    cargas.open();
    const db::CloseOnExit fecha(cargas);
    cargas.first();
    // Field positions are looked up once here, not by name for every row.
    const int cargaProcesso = cargas.fieldIndex(u"T_CodHouse"_s), cargaNome = cargas.fieldIndex(u"T_Nome"_s),
              cargaValor = cargas.fieldIndex(u"T_Valor"_s), cargaMoeda = cargas.fieldIndex(u"T_Moeda"_s);
    const int processo = q.fieldIndex(u"T_CodHouse"_s), referencia = q.fieldIndex(u"T_RefHouse"_s),
              inclusao = q.fieldIndex(u"T_Inclusao"_s), finaliza = q.fieldIndex(u"T_Finaliza"_s),
              cliente = q.fieldIndex(u"T_Cliente"_s), origem = q.fieldIndex(u"T_Origem"_s);
    const QString data = MascaraExcelData();

    const QString duas = MascaraExcelDuasCasas();
    const QString semTaxa = Tr(u"Sem"_s).toLower() + u" "_s + Tr(u"Taxa"_s).toLower();
    int linha = titulos;
    int anterior = -1;
    std::vector<Encargo> encargos;
    for (q.first(); !q.eof(); q.next()) {
        const int codigo = q.field(processo).asInteger();
        // The list is ordered by code, so a repeat can only follow directly, and comparing with
        // the last code written is enough to skip it.
        if (codigo == anterior)
            continue;
        anterior = codigo;
        ++linha;
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        s.cell(linha, 1).setNumberFormat(u"@"_s).setValue(q.field(referencia).asString());
        for (int c = 2; c <= 3; ++c) {
            const QVariant v = q.field(c == 2 ? inclusao : finaliza).value();
            // An unset date leaves its cell empty, so the date put in place of a missing
            // finalization does not reach the sheet.
            if (!relatorio::DataPreenchida(v))
                continue;
            s.cell(linha, c)
                .setHorizontalAlignment(kCentroNDAberto)
                .setNumberFormat(data)
                .setValue(relatorio::DataDoValor(v));
        }
        s.cell(linha, 4).setNumberFormat(u"@"_s).setValue(q.field(cliente).asString());
        s.cell(linha, 5).setNumberFormat(u"@"_s).setValue(q.field(origem).asString());

        encargos.clear();
        // Charges of lower codes are passed over, then those of this process collected, which
        // leaves the cursor on the next process's first charge. With charges of 10, 10 and 12,
        // process 10 takes two and stops at 12, where process 12 picks up.
        while (!cargas.eof() && cargas.field(cargaProcesso).asInteger() < codigo)
            cargas.next();
        for (; !cargas.eof() && cargas.field(cargaProcesso).asInteger() == codigo; cargas.next())
            encargos.push_back({cargas.field(cargaNome).asString(), cargas.field(cargaValor).asFloat(),
                                cargas.field(cargaMoeda).asString()});
        // One before the first charge column, since each cell below advances col before writing.
        col = primeiraCarga - 1;
        for (const Encargo& e : encargos) {
            if (e.valor == 0)
                continue;
            s.cell(linha, ++col).setNumberFormat(u"@"_s).setValue(e.nome);
            s.cell(linha, ++col).setNumberFormat(duas).setValue(e.valor);
            excel::Range moeda = s.cell(linha, ++col).setHorizontalAlignment(kCentroNDAberto).setNumberFormat(u"@"_s);
            if (!e.moeda.isEmpty())
                moeda.setValue(e.moeda);
            if (!comTaxa)
                continue;
            // A currency missing from the map and one whose rate is unusable both give 0, shown as
            // a red text in place of a number.
            const double taxa = taxas.value(e.moeda, 0);
            excel::Range celTaxa = s.cell(linha, ++col);
            if (taxa != 0)
                celTaxa.setNumberFormat(duas).setValue(taxa);
            else
                celTaxa.setHorizontalAlignment(kDireitaNDAberto).setFontColorBgr(excel::kRed).setValue(semTaxa);
            // The column advances even when no value is written, so the following charge still
            // starts at its proper group.
            excel::Range celLocal = s.cell(linha, ++col).setNumberFormat(duas);
            if (const double v = ValorLocal(e.valor, taxa); v != 0)
                celLocal.setValue(v);
        }
        if (comTaxa) {
            const TotalProcesso t = Total(encargos, taxas);
            excel::Range total = s.cell(linha, 6).setNumberFormat(duas);
            // With a rate lacking the cell stays empty, so a partial sum is not taken for the
            // total.
            if (!t.semTaxa)
                total.setValue(t.total);
        }
        // The total stands left of the charges but is known only after them, so the row is
        // released once both are written.
        s.release(linha);
    }
    s.range(titulos, 1, std::max(linha, titulos), 76).autoFitColumns();
    ProgressBar1->setValue(0);
}

// ---------------------------------------------------------------- Excel options

TF_NDAbertoExcel::TF_NDAbertoExcel(QWidget* owner) : ui::Form(owner, "F_NDAbertoExcel", u"Relatório Excel"_s)
{
    // These captions are placeholders that FormShow replaces. Position matters: item 1, the
    // default, is the one Exporta reads as conversion to local currency.
    RG_Opcao = new ui::RadioGroup(u"RG_Opcao"_s, u"Opções:"_s, {u"Valores Originais"_s, u"Valores Originais"_s}, 1, this);
    RG_Opcao->setItemIndex(1);
    auto* taxa = named(new QGroupBox(u"Taxa"_s, this), "GB_Taxa");
    DateEdit1 = named(new ui::DateEdit(taxa), "DateEdit1");
    SB_AbreTAxas = ui::textButton(taxa, "SB_AbreTAxas", u"Taxas"_s, u"Taxas"_s);
    DBGrid1 = named(new ui::DBGrid(taxa), "DBGrid1");
    DBGrid1->setToolTip(u"Taxas para esta Referência"_s);
    DBGrid1->setColumns({ui::gridColumn(u"Mo_Sigla"_s, u"Moeda"_s, 63),
                         ui::gridColumn(u"TxDt_Taxa"_s, u"Taxa"_s, 112, u"###,###,##0.000000"_s)});
    DBGrid1->setDataSource(&session().geral().DS_TxDet);
    auto* dia = new QHBoxLayout;
    dia->addWidget(new QLabel(u"Data"_s, taxa));
    dia->addWidget(DateEdit1);
    dia->addWidget(SB_AbreTAxas);
    dia->addStretch();
    auto* gt = new QVBoxLayout(taxa);
    gt->addLayout(dia);
    gt->addWidget(DBGrid1, 1);
    // Hidden carrier of the dialog's answer: empty until a button is pressed, then OK or False.
    EditParam = named(new QLineEdit(this), "EditParam");
    EditParam->hide();
    SB_OK = ui::textButton(this, "SB_OK", u"Confirmar"_s, u"Confirmar"_s);
    SB_Cancela = ui::textButton(this, "SB_Cancela", u"Cancelar"_s, u"Cancelar"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_OK);
    botoes->addWidget(SB_Cancela);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Opcao);
    box->addWidget(taxa, 1);
    box->addLayout(botoes);

    connect(RG_Opcao, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_OpcaoClick(); }));
    connect(SB_AbreTAxas, &QToolButton::clicked, this, ui::guard([this] { SB_AbreTAxasClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, [this] { SB_OKClick(); });
    connect(SB_Cancela, &QToolButton::clicked, this, [this] { SB_CancelaClick(); });
    // Ctrl+Delete deletes no rate.
    listKeys({DBGrid1});
    registerTexts();
}

TF_NDAbertoExcel::~TF_NDAbertoExcel()
{
    // The rates stay open for the export; only the grid lets go of them.
    DBGrid1->setDataSource(nullptr);
}

// Loads the rates of the server's date straight away, so confirming without touching anything
// already has that day's rates. PegaDataServidor is called before HojeServidor is read.
void TF_NDAbertoExcel::FormShow()
{
    const QString local = session().constantes().EdLocSigla;
    const QString originais = Tr(u"Valores Originais"_s);
    RG_Opcao->item(0)->setText(originais + u" ("_s + Tr(u"Somente"_s) + u")"_s);
    RG_Opcao->item(1)->setText(originais + u" + "_s + Tr(u"Valor"_s) + u" "_s + local);
    // Section 1 is the rate column; section 0 is the currency.
    DBGrid1->gridModel()->setHeaderData(1, Qt::Horizontal, Tr(u"Taxa"_s) + u" ("_s + local + u")"_s);
    setWindowTitle(Tr(u"Relatório"_s) + u" Excel"_s);
    PegaDataServidor();
    DateEdit1->setValue(session().constantes().HojeServidor);
    SB_AbreTAxasClick();
}

// Opens the rates of the chosen day in the session's query, which the grid shows and
// TaxasCarregadas reads. An invalid date returns before the query is touched, so the rates loaded
// earlier remain. A day without a rate sheet gives no rows, and the equality needs A_Taxas to have
// at most one row per date.
void TF_NDAbertoExcel::SB_AbreTAxasClick()
{
    const QDate dia = QDate::fromString(DateEdit1->dateText(), u"dd/MM/yyyy"_s);
    if (!dia.isValid()) {
        MD.execute(Tr(u"Data inválida."_s), ui::mkError, PegaIdioma());
        return;
    }
    db::Query& q = session().geral().qyTxDet;
    q.close();
    q.SQL = QStringList{u"SELECT * from A_TaxasDet"_s,
                        u"LEFT OUTER JOIN A_Moeda"_s,
                        u"ON TxDt_Moeda = Mo_Codigo"_s,
                        u"where TxDt_CodTaxa = (SELECT"_s,
                        u"Tx_Codigo from A_Taxas where Tx_Data = :pp1)"_s};
    q.paramByName(u"pp1"_s).setAsDate(dia);
    q.open();
}

// Original values need no rates, so the date is cleared and locked with its button. The rates
// already loaded stay in the query, and Exporta ignores them under this option.
void TF_NDAbertoExcel::RG_OpcaoClick()
{
    const bool comTaxa = RG_Opcao->itemIndex() == 1;
    SB_AbreTAxas->setEnabled(comTaxa);
    if (!comTaxa)
        DateEdit1->clear();
    DateEdit1->setEnabled(comTaxa);
}

void TF_NDAbertoExcel::SB_OKClick()
{
    // Set before closing, because Exporta reads the text as soon as the modal call returns.
    EditParam->setText(u"OK"_s);
    close();
}

void TF_NDAbertoExcel::SB_CancelaClick()
{
    EditParam->setText(u"False"_s);
    close();
}

QHash<QString, double> ndaberto::TaxasCarregadas()
{
    QHash<QString, double> taxas;
    db::Query& q = session().geral().qyTxDet;
    if (!q.active())
        return taxas;
    for (q.first(); !q.eof(); q.next()) {
        const QString sigla = q.fieldByName(u"Mo_Sigla"_s).asString();
        // A rate that cannot convert counts as none.
        const double taxa = q.fieldByName(u"TxDt_Taxa"_s).asFloat();
        if (!sigla.isEmpty() && !taxas.contains(sigla))
            taxas.insert(sigla, text::usableRate(taxa) ? taxa : 0.0);
    }
    // Puts the cursor back on the first row, since the loop ran the shared query to its end.
    q.first();
    return taxas;
}

// The list is not registered, as it is made by the filter's NovaLista once a search has filled its
// table.
void registraTelasNDAberto()
{
    registerScreen<TF_NDAbertoPre>("TF_NDAbertoPre");
    registerScreen<TF_NDAbertoExcel>("TF_NDAbertoExcel");
}
