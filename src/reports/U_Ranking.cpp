/*
 * Ranks the processes of one kind by client, origin, destination, agent or salesperson over a span
 * of whole months, and exports the ranking as a month-by-month sheet. TF_RankingPre turns the
 * chosen months into two dates, MontaRanking groups the processes into a temporary table,
 * EscreveListagem writes the select over it into the session's qyRank, and TF_Ranking shows that
 * query modally. The table holds the total of each group; the month values and the first and last
 * dates are read from S_Servico during the export, batch by batch. Table and query are both shared
 * through the session, so the table has to be built before the query opens and to stay until the
 * window closes.
 */
#include "reports/U_Ranking.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Relat.h"
#include "platform/db/Sql.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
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
#include "periodo/LotesPassagem.h"
#include "periodo/RelatorioFrame.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;
using ui::named;

namespace ranking {

namespace {

// One fixed name on the session's connection: building a ranking replaces the one before it.
const QString kTabelaRanking = u"tmp_Ranking"_s;

// The comparison is exact and case-sensitive, so "Truck" or an empty kind takes the path of the
// other kinds.
bool RankingTruck(const QString& tipo)
{
    return tipo == u"truck"_s;
}

// The joins the group column needs: the master's for trucking (and for the
// agent, whatever the kind), the destination row's for the destination
// grouping.
QStringList JuncoesRanking(int agrupa, const QString& tipo)
{
    // Clause and condition are separate entries, which the callers join with line breaks, so each
    // list can be spliced into a statement or left empty.
    QStringList j;
    // A left join keeps the processes without a master; when the group column is the master's,
    // they are counted together in a group whose code is null.
    if (RankingTruck(tipo) || agrupa == Agente)
        j << u"LEFT OUTER JOIN S_TruckMaster"_s << u"ON Sv_CodMaster = Mat_Codigo"_s;
    if (agrupa == Destino)
        j << u"LEFT OUTER JOIN S_TruckDestino"_s << u"ON Sv_CodDestino = Det_Codigo"_s;
    return j;
}

// The listing's lines per grouping: code and name, the join from the
// table, the name order.
struct ListagemRanking {
    // Select lines up to and including the "from", so that `juncao` can follow directly.
    QStringList select;
    // Empty when the table already holds the name, as for the destination.
    QStringList juncao;
    // The whole ORDER BY clause by name; EscreveListagem leaves it out when the order is by count.
    QString ordem;
};

// Each branch gives the same aliases QteBL, CodCli and Nome, because the grid and the sheet read
// the columns by these names whatever the grouping. A new grouping has to keep them.
ListagemRanking LinhasListagem(int agrupa, const QString& tipo)
{
    const QString tabela = u"from "_s + kTabelaRanking;
    switch (agrupa) {
    // The code column depends on the kind, Mat_OriPortoCod for trucking and Sv_OrigemCod
    // otherwise, and it must be the one the build put into the table.
    case Origem: {
        const QString col = ColunaGrupo(Origem, tipo);
        return {{u"SELECT QteBL, ("_s + col + u") AS CodCli,"_s, u"(Po_Nome) AS Nome "_s + tabela},
                {u"LEFT OUTER JOIN Portos"_s, u"ON "_s + col + u" = Po_Codigo"_s},
                u"ORDER BY Po_Nome"_s};
    }
    case Destino:
        // The port's name as the destination rows carry it, kept by the build.
        return {{u"SELECT QteBL, (Det_PortoDesCod) AS CodCli,"_s, u"(Det_PortoDesNome) AS Nome "_s + tabela},
                {},
                u"ORDER BY Det_PortoDesNome"_s};
    case Agente:
        return {{u"SELECT QteBL, (Mat_AgenteCod) AS CodCli,"_s, u"(Ag_Fanta) AS Nome "_s + tabela},
                {u"LEFT OUTER JOIN Agente"_s, u"ON Mat_AgenteCod = Ag_Codigo"_s},
                u"ORDER BY Ag_Fanta"_s};
    case Vendedor:
        return {{u"SELECT QteBL, (Sv_VendCod) AS CodCli, (Ve_Fantasia) AS Nome"_s, tabela},
                {u"LEFT OUTER JOIN Vendedor"_s, u"ON Sv_VendCod = Ve_Codigo"_s},
                u"ORDER BY Ve_Fantasia"_s};
    // Client, and also an index outside the list. The four extra names are read by
    // GeraPlanilhaMensal for the client grouping, so their aliases must match its camposCliente.
    default:
        return {{u"SELECT QteBL, (Sv_ClienteCod) AS CodCli, (Cl_Fanta) AS Nome,"_s,
                 u"(Cl_VendExpoNome) AS VendExp, (Cl_CustExpNome) AS CustExp,"_s,
                 u"(Cl_VendImpoNome) AS VendImp, (Cl_CustImpNome) AS CustImp"_s, tabela},
                {u"LEFT OUTER JOIN Cliente"_s, u"ON Sv_ClienteCod = Cl_Codigo"_s},
                u"ORDER BY Cl_Fanta"_s};
    }
}

// A read of the session's connection, where tmp_Ranking lives.
void PreparaConsultaRanking(db::Query& q)
{
    // A temporary table is visible to the connection that created it and to no other, so the read
    // has to use that one.
    q.setConnection(&session().connection());
    q.cachedUpdates = false;
}

} // namespace

// Counts months with both ends included. From 11/2023 to 2/2024 the end becomes month 14 of 2023,
// and 14 - 11 + 1 gives 4. An end before the start gives zero or less: 3/2024 to 2/2024 becomes
// month 14 of 2023, 12 - 12 = 0. SB_IniciarClick relies on this to refuse such a period.
int CalculaMeses(int mes1, int ano1, int mes2, int ano2)
{
    // The start is a first day and the end a last day, so the days never
    // take a month away.
    if (mes2 < mes1) {
        --ano2;
        mes2 += 12;
    }
    return (mes2 - mes1 + 1) + (ano2 - ano1) * 12;
}

QDate InicioPeriodo(int mes, int ano)
{
    return QDate(ano, mes, 1);
}

// ValoresMes adds one day to this date to reach the next month, so it has to be the month's last
// day.
QDate FimPeriodo(int mes, int ano)
{
    return QDate(ano, mes, UltimoDiaMes(mes, ano));
}

// Returns kMaxMeses entries whatever `meses` is, the ones past it empty, so an index below
// kMaxMeses is valid. Starting at 11/2023 with 3 months: "11/2023", "12/2023", "01/2024", then
// blanks.
QStringList MontaMeses(int mes, int ano, int meses)
{
    QStringList r;
    for (int i = 0; i < kMaxMeses; ++i) {
        r << (i < meses ? u"%1/%2"_s.arg(mes, 2, 10, QLatin1Char('0')).arg(ano) : QString());
        if (++mes > 12) {
            mes = 1;
            ++ano;
        }
    }
    return r;
}

// The single choice of the group column, used by the build, the listing and the export's reads.
// The codes of the list are looked up in the export by this same column, so they must not be
// chosen separately. A Mat_ or Det_ column also needs its join in the statement.
QString ColunaGrupo(int agrupa, const QString& tipo)
{
    switch (agrupa) {
    case Origem:
        return RankingTruck(tipo) ? u"Mat_OriPortoCod"_s : u"Sv_OrigemCod"_s;
    case Destino:
        return u"Det_PortoDesCod"_s;
    case Agente:
        return u"Mat_AgenteCod"_s;
    case Vendedor:
        return u"Sv_VendCod"_s;
    default:
        return u"Sv_ClienteCod"_s;
    }
}

// Can run before any build and more than once, since the drop asks for IF EXISTS. The list's query
// reads the table, so it is closed before the table goes.
void ApagaRanking()
{
    session().relat().qyRank.close();
    session().connection().exec(u"DROP TABLE IF EXISTS "_s + kTabelaRanking);
}

// Returns the statements in the order they must run: one for SQLite, a create and then an insert
// for the other engine. Both engines end with the same columns and rows.
QStringList ComandosRanking(int agrupa, const QString& tipo, db::Engine engine)
{
    const QString col = ColunaGrupo(agrupa, tipo);
    // The destination's name is not in the GROUP BY, and PostgreSQL refuses such a column outside
    // an aggregate. MAX picks one name for each code, which the listing then reads without a join.
    QStringList selecao{u"SELECT Count(0) AS QteBL, "_s + col
                        + (agrupa == Destino ? u", MAX(Det_PortoDesNome) AS Det_PortoDesNome"_s : QString())};
    selecao << u"from S_Servico"_s << JuncoesRanking(agrupa, tipo);
    // Kept apart from the select because the PostgreSQL create must carry no placeholder. Both
    // dates are inclusive.
    const QStringList filtro{u"where Sv_Data >= :DataI"_s, u"  and Sv_Data <= :DataF"_s,
                             u"and Sv_TipoParam = :ppTp"_s};
    const QString grupo = u"\nGroup by "_s + col;
    const QString cria = u"CREATE TEMP TABLE "_s + kTabelaRanking + u" AS\n"_s;
    if (engine == db::Engine::SQLite)
        return {cria + (selecao + filtro).join(u"\n"_s) + grupo};
    // PostgreSQL prepares no CREATE TABLE ... AS: the columns come from the
    // select without rows (and without values), the rows from the same select.
    return {cria + selecao.join(u"\n"_s) + u"\nwhere 1 = 0"_s + grupo,
            u"INSERT INTO "_s + kTabelaRanking + u"\n"_s + (selecao + filtro).join(u"\n"_s) + grupo};
}

// The names must be those of the placeholders in ComandosRanking's filter.
db::ParamList ValoresRanking(const QString& tipo, const QDate& de, const QDate& ate)
{
    return {{u"DataI"_s, de}, {u"DataF"_s, ate}, {u"ppTp"_s, tipo}};
}

void MontaRanking(int agrupa, const QString& tipo, const QDate& de, const QDate& ate)
{
    db::Connection& c = session().connection();
    // A table left by an earlier search would make the create fail.
    ApagaRanking();
    const QStringList comandos = ComandosRanking(agrupa, tipo, c.engine());
    // Values go only with the statement that has the placeholders; PostgreSQL's empty create gets
    // none.
    for (const QString& sql : comandos)
        c.exec(sql, sql.contains(u":DataI"_s) ? ValoresRanking(tipo, de, ate) : db::ParamList());
}

// Writes the text but does not open the query: the caller does, after MontaRanking has built the
// table with the same `agrupa` and `tipo`. For clients, order 0 ends in "ORDER BY QteBL Desc,
// CodCli" and any other in "ORDER BY Cl_Fanta, CodCli".
void EscreveListagem(db::Query& q, int agrupa, const QString& tipo, int ordem)
{
    const ListagemRanking l = LinhasListagem(agrupa, tipo);
    q.close();
    // The select already ends with the table, so the join lines follow it as they are.
    q.SQL = l.select + l.juncao;
    // Ended by the group's code, which makes a row unique: groups of one
    // count or one name come alike in the list and in its workbook's pass,
    // on either engine.
    q.SQL << (ordem == 0 ? u"ORDER BY QteBL Desc"_s : l.ordem) + u", CodCli"_s;
}

// Asks the table and not the open list, so the result does not depend on how many rows the grid
// has read. COUNT(0) takes in the group with a null code as well. On an empty table the sum is
// null and the count 0.
Totais SomaRanking()
{
    db::Query q;
    PreparaConsultaRanking(q);
    q.SQL << u"SELECT COUNT(0) AS Grupos, SUM(QteBL) AS Soma from "_s + kTabelaRanking;
    q.open();
    const db::CloseOnExit fecha(q);
    return {q.fieldByName(u"Grupos"_s).asInteger(), q.fieldByName(u"Soma"_s).asLargeInt()};
}

namespace {

// The joins the group column needs, and only those: the master's for a
// master's column, the destination row's for the destination grouping (a
// join on the key adds no row, so the values are the same either way).
QStringList JuncoesValores(int agrupa, const QString& tipo)
{
    QStringList j;
    // Trucking by client groups on Sv_ClienteCod and so gets no join here, though JuncoesRanking
    // gives it the master's.
    if (ColunaGrupo(agrupa, tipo).startsWith(u"Mat_"_s))
        j << u"LEFT OUTER JOIN S_TruckMaster"_s << u"ON Sv_CodMaster = Mat_Codigo"_s;
    if (agrupa == Destino)
        j << u"LEFT OUTER JOIN S_TruckDestino"_s << u"ON Sv_CodDestino = Det_Codigo"_s;
    return j;
}

} // namespace

// Sums count, volume and weight per group and month in one statement, whichever of them the caller
// wants. `grupos` is the inside of an IN list, either placeholders or a select. `meses` must be at
// least 1, since a CASE without a WHEN is not valid SQL. Months come back numbered from 0.
QString SqlValoresMes(int agrupa, const QString& tipo, int meses, const QString& grupos)
{
    const QString col = ColunaGrupo(agrupa, tipo);
    // The month of a process: the first month whose last day it does not pass.
    QString caso = u"CASE"_s;
    // The first matching WHEN wins, so the limits must ascend. In a period from 11/2023,
    // 15/12/2023 passes F0 (30/11/2023), fits F1 (31/12/2023) and gets month 1.
    for (int i = 0; i < meses; ++i)
        caso += u" WHEN Sv_Data <= :F%1 THEN %1"_s.arg(i);
    caso += u" END"_s;
    // The month is worked out in an inner select so that the outer one can group by its alias
    // without repeating the CASE.
    QStringList sql{u"SELECT cod, mes, Count(0) AS QteBL, SUM(Sv_Cubagem) AS Cuba, SUM(Sv_Peso) AS Peso"_s,
                    u"from (SELECT "_s + col + u" AS cod, "_s + caso + u" AS mes, Sv_Cubagem, Sv_Peso"_s,
                    u"  from S_Servico"_s};
    sql << JuncoesValores(agrupa, tipo);
    sql << u"  where Sv_Data >= :DataI"_s << u"    and Sv_Data <= :DataF"_s << u"    and Sv_TipoParam = :ppTp"_s
        << u"    and "_s + col + u" IN ("_s + grupos + u")) m"_s << u"GROUP BY cod, mes"_s;
    return sql.join(u"\n"_s);
}

// Supplies the values for SqlValoresMes and must get the same `meses`, as each F placeholder needs
// its date. From 01/11/2023 with 3 months: F0 is 30/11/2023, F1 31/12/2023, F2 31/01/2024.
db::ParamList ValoresMes(const QString& tipo, const QDate& de, int meses)
{
    db::ParamList p;
    QDate inicio = de;
    QDate fim = de;
    for (int i = 0; i < meses; ++i) {
        fim = FimPeriodo(inicio.month(), inicio.year());
        p.emplace_back(u"F%1"_s.arg(i), fim);
        // The day after a month's end is the first of the next, which carries the year over after
        // December.
        inicio = fim.addDays(1);
    }
    p.emplace_back(u"DataI"_s, de);
    // The end of the last month is also the end of the period, so the filter and the CASE agree on
    // it.
    p.emplace_back(u"DataF"_s, fim);
    p.emplace_back(u"ppTp"_s, tipo);
    return p;
}

// Binds no period and no kind, only the groups, so its parameters differ from those of
// SqlValoresMes.
QString SqlDatasGrupo(int agrupa, const QString& tipo, const QString& grupos)
{
    const QString col = ColunaGrupo(agrupa, tipo);
    QStringList sql{u"SELECT "_s + col + u" AS cod, Max(Sv_Data) AS MaxDt, Min(Sv_Data) AS MinDt"_s,
                    u"from S_Servico"_s};
    sql << JuncoesValores(agrupa, tipo) << u"where "_s + col + u" IN ("_s + grupos + u")"_s
        << u"GROUP BY "_s + col;
    return sql.join(u"\n"_s);
}

namespace {

// Reads every row of a routine's statement on the session's connection, run
// and planned whole: it is no list (nobody waits for its first rows), so no
// cursor planned for the first rows stands in its way. Each row goes to
// `linha`, its columns by position.
void LeLinhasRanking(const QString& sql, const db::ParamList& valores,
                     const std::function<void(const QSqlQuery&)>& linha)
{
    db::Connection& c = session().connection();
    QSqlQuery* q = nullptr;
    c.execCompiled(
        c.compile(sql),
        [&](const QString& nome) {
            // Names are matched without regard to case, and the first match is bound.
            for (const auto& [n, v] : valores)
                if (n.compare(nome, Qt::CaseInsensitive) == 0)
                    return db::bindParam(c.catalog(), n, v, c.engine());
            // A placeholder with no value in the list is bound as null instead of stopping the
            // read.
            return QVariant();
        },
        &q);
    // Finishes the statement on leaving the function, also when `linha` throws, so no cursor stays
    // active on the connection. It does not delete the query.
    struct Termina {
        QSqlQuery* q;
        ~Termina()
        {
            if (q)
                q->finish();
        }
    } termina{q};
    while (q && q->next())
        linha(*q);
}

} // namespace

// Fits the `grupos` argument of SqlValoresMes and SqlDatasGrupo, where it stands for all the
// groups of the built table in place of a list of keys. A null code in it matches nothing in an
// IN.
QString GruposDoRanking(int agrupa, const QString& tipo)
{
    return u"SELECT "_s + ColunaGrupo(agrupa, tipo) + u" from "_s + kTabelaRanking;
}

// Makes two reads for the given codes and merges them by code: the chosen measure per month, then
// the first and last dates. A month without processes stays 0, and a code that neither read
// returns has no entry, so callers must look it up and not assume it.
ValoresGrupos LeValores(int agrupa, const QString& tipo, int valor, const QDate& de, int meses,
                        const QStringList& grupos)
{
    ValoresGrupos r;
    // An empty IN list is not valid on PostgreSQL, and there would be nothing to read.
    if (grupos.isEmpty())
        return r;
    db::ParamList valores = ValoresMes(tipo, de, meses);
    db::ParamList soGrupos;
    const QString lista = relatorio::ListaDeChaves(grupos, valores);
    // The text in `lista` goes into both statements, but the dates statement has no month
    // placeholders, so it gets a list with the keys alone.
    relatorio::ListaDeChaves(grupos, soGrupos);
    // Columns: cod, mes, QteBL, Cuba, Peso.
    const int coluna = valor == PesoBruto ? 4 : valor == Cubagem ? 3 : 2;
    LeLinhasRanking(SqlValoresMes(agrupa, tipo, meses, lista), valores, [&](const QSqlQuery& q) {
        const int mes = q.value(1).toInt();
        // A null code cannot be a key of the result, and the range check protects the index into
        // `meses`.
        if (q.value(0).isNull() || mes < 0 || mes >= meses)
            return;
        Valores& v = r[q.value(0).toLongLong()];
        // Sized before the first index; new places start at 0, and repeating it on later rows of
        // the group changes nothing.
        v.meses.resize(size_t(meses));
        // Assigned, not added: the statement groups by code and month, so each pair comes once.
        v.meses[size_t(mes)] = q.value(coluna).toDouble();
    });
    // The first and last process of each group's code: every process, of
    // any kind and date. Columns: cod, MaxDt, MinDt.
    LeLinhasRanking(SqlDatasGrupo(agrupa, tipo, lista), soGrupos, [&](const QSqlQuery& q) {
        if (q.value(0).isNull())
            return;
        Valores& v = r[q.value(0).toLongLong()];
        v.meses.resize(size_t(meses));
        // The statement gives the latest date before the earliest, hence column 2 for the first
        // process and 1 for the last.
        v.primeira = relatorio::DataDoValor(q.value(2));
        v.ultima = relatorio::DataDoValor(q.value(1));
    });
    return r;
}

} // namespace ranking

// ---------------------------------------------------------------- grid

namespace {

// In calendar order: the combo's index plus 1 is taken as the month number.
const char* const kMesesRanking[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                                     "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

// Hidden edits carry the search's choices as text from the filter to the list. The parent widget
// owns them.
QLineEdit* EditOcultoRanking(QWidget* dono, const char* nome)
{
    auto* e = named(new QLineEdit(dono), nome);
    e->hide();
    return e;
}

// A stored date as the sheet writes it: text "dd/MM/yyyy", only when set.
void EscreveDataRanking(excel::Range c, const QDate& d)
{
    if (db::dateSet(d)) {
        c.setNumberFormat(u"@"_s);
        c.setValue(db::dateSetText(d));
    }
}

} // namespace

TF_Ranking::TF_Ranking(QWidget* owner) : ui::Form(owner, "F_Ranking", u"Ranking"_s)
{
    Label1 = named(new QLabel(u"De:"_s, this), "Label1");
    L_De = named(new QLabel(this), "L_De");
    Label4 = named(new QLabel(u"Até:"_s, this), "Label4");
    L_Ate = named(new QLabel(this), "L_Ate");
    Label2 = named(new QLabel(u"Ranking"_s, this), "Label2");
    L_Rank = named(new QLabel(this), "L_Rank");
    L_Meses = named(new QLabel(this), "L_Meses");
    Label3 = named(new QLabel(u"Meses"_s, this), "Label3");
    EdMesIni = EditOcultoRanking(this, "EdMesIni");
    EdAnoIni = EditOcultoRanking(this, "EdAnoIni");
    EdIntRank = EditOcultoRanking(this, "EdIntRank");
    EdIntTipo = EditOcultoRanking(this, "EdIntTipo");
    Ed_Pai = EditOcultoRanking(this, "Ed_Pai");

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    // The order is fixed: TituloGrupo and DefineTituloGrupo address the name as column 1.
    DBGrid1->setColumns({ui::gridColumn(u"QteBL"_s, u"Quant"_s, 60), ui::gridColumn(u"Nome"_s, u"Cliente"_s, 320)});
    DBGrid1->setDataSource(&session().relat().DS_Rank);
    DBGrid1->gridModel()->setHeaderData(0, Qt::Horizontal, int(Qt::AlignCenter), Qt::TextAlignmentRole);

    SB_Totais = ui::textButton(this, "SB_Totais", u"Totais"_s, u"Totais"_s);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* topo = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, L_De, Label4, L_Ate, Label2, L_Rank, L_Meses, Label3})
        topo->addWidget(w);
    topo->addStretch();
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(ProgressBar1, 1);
    rodape->addWidget(SB_Totais);
    rodape->addWidget(SB_Excel);
    rodape->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    box->addLayout(rodape);
    resize(520, 460);

    connect(SB_Totais, &QToolButton::clicked, this, ui::guard([this] { SB_TotaisClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    // Ctrl+Delete deletes no row of the list.
    listKeys({DBGrid1});
    registerTexts();
}

TF_Ranking::~TF_Ranking()
{
    // The data source belongs to the session's data module and not to this form, so the grid lets
    // go of it before it is destroyed.
    DBGrid1->setDataSource(nullptr);
}

// The grid's header is where the group's caption is kept. The totals message and the sheet's head
// read it back from there.
QString TF_Ranking::TituloGrupo() const
{
    return DBGrid1->gridModel()->headerData(1, Qt::Horizontal).toString();
}

void TF_Ranking::DefineTituloGrupo(const QString& titulo)
{
    DBGrid1->gridModel()->setHeaderData(1, Qt::Horizontal, titulo);
}

ranking::Totais TF_Ranking::SomaTotais()
{
    SB_Totais->setEnabled(false);
    totais_ = ranking::SomaRanking();
    SB_Totais->setEnabled(true);
    return totais_;
}

void TF_Ranking::SB_TotaisClick()
{
    // `soma` is the number of processes and `grupos` the number of rows: groups of 70, 30 and 20
    // show 120 and 3.
    const ranking::Totais t = SomaTotais();
    MD.execute(Tr(u"Reservas"_s) + u":  "_s + QString::number(t.soma) + u"\r\r"_s + TituloGrupo() + u":  "_s
                   + QString::number(t.grupos),
               ui::mkInformation, PegaIdioma());
}

void TF_Ranking::SB_ExcelClick()
{
    if (!relatorio::PermiteSaida())
        return;
    db::Query& q = session().relat().qyRank;
    // Counted before the export starts, because the row count is needed for the progress bar,
    // which GeraPlanilhaMensal moves one step per group.
    const ranking::Totais t = SomaTotais();
    // However the export ends, the button, the grid and the bar come back.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &q, excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        exporta.countRows(t.grupos, 0);
        q.first();
        // The rows go to the file as they are written.
        excel::Workbook book;
        // Streaming is turned on before the sheet is filled, so GeraPlanilhaMensal has to finish
        // each row in turn and cannot return to it.
        book.stream(session().settings());
        GeraPlanilhaMensal(book.activeSheet());
        ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
    });
}

// Columns are the name, the total, the first and last dates, then one per month from column 5, and
// for clients four more after the months. With 3 months these are 5 to 7 and 8 to 11. Rows 1 to 4
// are the head and the data starts at 5.
void TF_Ranking::GeraPlanilhaMensal(excel::Sheet& s)
{
    // The rows through a pass of their own: the list keeps what it has read.
    db::ListPass q(session().relat().qyRank);
    // `rotulos` has kMaxMeses entries, so the month count is held to that before it serves as an
    // index.
    const int meses = std::clamp(L_Meses->text().toInt(), 0, ranking::kMaxMeses);
    const int agrupa = EdIntRank->text().toInt();
    const int valor = EdIntTipo->text().toInt();
    const bool cliente = agrupa == ranking::Cliente;
    const QDate de = ranking::InicioPeriodo(EdMesIni->text().toInt(), EdAnoIni->text().toInt());
    const QStringList rotulos = ranking::MontaMeses(EdMesIni->text().toInt(), EdAnoIni->text().toInt(), meses);
    const QString titulo = TituloGrupo().toUpper();

    s.cell(u"A1"_s).setValue(windowTitle() + u" - De: "_s + L_De->text() + u" Ate: "_s + L_Ate->text());
    s.cell(u"A2"_s).setValue(L_Rank->text());
    s.cell(u"B3"_s).setHorizontalAlignment(3).setValue(u"TOT"_s);
    s.range(u"C3:D3"_s).merge().setHorizontalAlignment(3);
    s.cell(u"C3"_s).setValue(titulo);
    // Empty for the quantity, which leaves the unit cell above each month blank.
    const QString unidade = valor == ranking::PesoBruto ? u"Kgs"_s : valor == ranking::Cubagem ? u"M3"_s : QString();
    for (int i = 0; i < meses; ++i) {
        excel::Range c = s.cell(3, 5 + i).setHorizontalAlignment(3);
        if (!unidade.isEmpty())
            c.setValue(unidade);
        s.cell(4, 5 + i).setHorizontalAlignment(3).setValue(rotulos[i]);
    }
    s.cell(u"A4"_s).setValue(titulo);
    s.cell(u"B4"_s).setHorizontalAlignment(3).setValue(u"HOU"_s);
    s.cell(u"C4"_s).setValue(u"First HOU"_s);
    s.cell(u"D4"_s).setValue(u"Last HOU"_s);
    const char* const clientes[] = {"Cli-Vend (Exp)", "Cli-Cust (Exp)", "Cli-Vend (Imp)", "Cli-Cust (Imp)"};
    const char* const camposCliente[] = {"VendExp", "CustExp", "VendImp", "CustImp"};
    if (cliente)
        for (int i = 0; i < 4; ++i)
            s.cell(4, 5 + meses + i).setValue(QString::fromUtf8(clientes[i]));

    // The head's look before the first row leaves for the file.
    s.range(u"A1:A2"_s).setBold().setFontColorBgr(excel::kRed);
    s.range(u"A3:CX4"_s).setBold().setFontColorBgr(excel::kBlue);
    s.fitFrom(3);

    const QString inteiro = MascaraExcelInteiro();
    const QString tresCasas = MascaraExcelTresCasas();
    // The month values and dates of the groups of each batch of the pass's
    // rows, read as the pass reaches it.
    ranking::ValoresGrupos valores;
    // The batch bounds are kept across rows so that DentroDoLote can tell when the pass leaves the
    // batch already read.
    int loteDe = 0, loteAte = 0;
    int linha = 5;
    for (q.first(); !q.eof(); q.next(), ++linha) {
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        // A new batch replaces `valores`, so the memory used depends on the batch size and not on
        // the number of groups.
        if (!relatorio::DentroDoLote(q, loteDe, loteAte))
            valores = ranking::LeValores(agrupa, Ed_Pai->text(), valor, de, meses,
                                         relatorio::ChavesDoLote(q, q.fieldIndex(u"CodCli"_s), loteDe, loteAte,
                                                                 relatorio::loteGrupos));
        s.cell(linha, 1).setValue(q.fieldByName(u"Nome"_s).asString());
        s.cell(linha, 2).setHorizontalAlignment(3).setNumberFormat(u"#.##0"_s).setValue(
            q.fieldByName(u"QteBL"_s).asInteger());
        const db::Field cod = q.fieldByName(u"CodCli"_s);
        // The group without a code is not looked up. Its row still shows name and total, with
        // dates and months blank.
        const auto achado = cod.isNull() ? valores.end() : valores.find(cod.asLargeInt());
        const ranking::Valores* v = achado == valores.end() ? nullptr : &achado.value();
        if (v) {
            EscreveDataRanking(s.cell(linha, 3), v->primeira);
            EscreveDataRanking(s.cell(linha, 4), v->ultima);
        }
        for (int i = 0; i < meses; ++i) {
            excel::Range c = s.cell(linha, 5 + i);
            // A group without values counts as 0 in each month, and the cells below are written
            // only above 0, so empty months show blank instead of zero.
            const double x = v && size_t(i) < v->meses.size() ? v->meses[size_t(i)] : 0;
            if (valor == ranking::Quantidade) {
                c.setHorizontalAlignment(3).setNumberFormat(inteiro);
                if (x > 0)
                    c.setValue(qint64(x));
            } else {
                // Weight and volume are rounded to three places with halves to even, so 0.0625
                // becomes 0.062.
                c.setHorizontalAlignment(4).setNumberFormat(tresCasas);
                if (x > 0)
                    c.setValue(text::roundHalfEven(x, 3));
            }
        }
        if (cliente)
            for (int i = 0; i < 4; ++i)
                s.cell(linha, 5 + meses + i).setValue(q.fieldByName(QLatin1String(camposCliente[i])).asString());
        // Must come after the row's last cell, since the row then leaves for the file.
        s.release(linha);
    }
    // Column 102 is CX, the same last column as the head's style in A3:CX4.
    s.autoFit(1, 102, 3, linha + 1);
}

// ---------------------------------------------------------------- filter

TF_RankingPre::TF_RankingPre(QWidget* owner)
    : ui::Form(owner, "F_RankingPre", u"Ranking"_s, TitleButtons::None, ShowHandler::Once)
{
    // Holds the kind. Its text is bound to Sv_TipoParam and decides between the trucking columns
    // and the others.
    Ed_Pai = EditOcultoRanking(this, "Ed_Pai");
    GB_Periodo = named(new QGroupBox(u"Período"_s, this), "GB_Periodo");
    QStringList meses;
    for (const char* m : kMesesRanking)
        meses << QString::fromUtf8(m);
    const auto mes = [&](const char* nome) {
        auto* cb = named(new QComboBox(GB_Periodo), nome);
        cb->addItems(meses);
        cb->setMaxVisibleItems(12);
        return cb;
    };
    const auto ano = [&](const char* nome) {
        auto* se = named(new QSpinBox(GB_Periodo), nome);
        // A placeholder range until PeriodoInicial, on show, opens it up to the current year.
        se->setRange(1995, 1995);
        // The year is stepped, never typed.
        if (auto* texto = se->findChild<QLineEdit*>())
            texto->setReadOnly(true);
        return se;
    };
    CB_Inicio = mes("CB_Inicio");
    SE_Inicio = ano("SE_Inicio");
    CB_Final = mes("CB_Final");
    SE_Final = ano("SE_Final");
    DateEdit1 = named(new ui::DateEdit(GB_Periodo), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(GB_Periodo), "DateEdit2");
    DateEdit1->setReadOnly(true);
    DateEdit2->setReadOnly(true);
    GB_Meses = named(new QGroupBox(u"Mês(es)"_s, GB_Periodo), "GB_Meses");
    pMes = named(new QLabel(GB_Meses), "pMes");
    pMes->setAlignment(Qt::AlignCenter);
    pMes->setFrameShape(QFrame::Panel);
    (new QHBoxLayout(GB_Meses))->addWidget(pMes);
    Label1 = named(new QLabel(GB_Periodo), "Label1");
    auto* periodo = new QGridLayout(GB_Periodo);
    periodo->addWidget(CB_Inicio, 0, 0);
    periodo->addWidget(SE_Inicio, 0, 1);
    periodo->addWidget(DateEdit1, 0, 2);
    periodo->addWidget(CB_Final, 1, 0);
    periodo->addWidget(SE_Final, 1, 1);
    periodo->addWidget(DateEdit2, 1, 2);
    periodo->addWidget(GB_Meses, 0, 3, 2, 1);
    periodo->addWidget(Label1, 2, 0, 1, 4);

    // The item's index is passed on as `agrupa`, so the items must keep the order of the ranking
    // constants.
    RG_Ranking = new ui::RadioGroup(u"RG_Ranking"_s, u"Ranking por"_s,
                                    {u"Cliente"_s, u"Origem"_s, u"Destino"_s, u"Agente"_s, u"Vendedor"_s}, 2, this);
    RG_Ranking->setItemIndex(ranking::Cliente);
    // The index reaches the export as `valor`, compared there with Quantidade, PesoBruto and
    // Cubagem, so the order matters here too.
    RG_Tipo = new ui::RadioGroup(u"RG_Tipo"_s, u"Tipo"_s, {u"Quantidade"_s, u"Peso Bruto"_s, u"Cubagem"_s}, 1, this);
    RG_Tipo->setItemIndex(ranking::Quantidade);
    // Index 0 orders by count and 1 by the group's name. RG_RankingClick renames the second item
    // to match the grouping.
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar"_s, {u"Quant.idade"_s, u"Cliente"_s}, 1, this);
    RG_Ordenar->setItemIndex(0);

    SB_Iniciar = named(new QPushButton(u"Iniciar Pesquisa"_s, this), "SB_Iniciar");
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);

    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(RG_Ranking, 1);
    escolhas->addWidget(RG_Tipo);
    escolhas->addWidget(RG_Ordenar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Iniciar);
    botoes->addStretch();
    botoes->addWidget(SB_Calendario);
    botoes->addWidget(SB_Calculadora);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(GB_Periodo);
    box->addLayout(escolhas);
    box->addLayout(botoes);

    // Connected after the items are added, so filling the combos does not trigger a calculation
    // while the form is being built.
    for (QComboBox* cb : {CB_Inicio, CB_Final})
        connect(cb, &QComboBox::currentIndexChanged, this, ui::guard([this] { SE_InicioChange(); }));
    for (QSpinBox* se : {SE_Inicio, SE_Final})
        connect(se, &QSpinBox::valueChanged, this, ui::guard([this] { SE_InicioChange(); }));
    connect(RG_Ranking, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_RankingClick(); }));
    connect(SB_Iniciar, &QPushButton::clicked, this, ui::guard([this] { SB_IniciarClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    registerTexts();
}

TF_RankingPre::~TF_RankingPre()
{
    // A finished search has already dropped its table, in which case the drop finds nothing.
    session().connection().tryWork([] { ranking::ApagaRanking(); });
}

void TF_RankingPre::FormShow()
{
    PeriodoInicial();
    LegendasPeriodo();
}

void TF_RankingPre::PeriodoInicial()
{
    PegaDataServidor();
    const QDate hoje = session().constantes().HojeServidor;
    const int ano = AnoAtual().toInt();
    for (QSpinBox* se : {SE_Inicio, SE_Final}) {
        // Signals are held back so that half-set fields do not each recalculate the period; the
        // single call at the end does it.
        const QSignalBlocker calado(se);
        // The upper limit never falls below the lower one. A year text that is no number reads as
        // 0, and the spin box then stays at 1995.
        se->setRange(1995, std::max(1995, ano));
        se->setValue(ano);
    }
    for (QComboBox* cb : {CB_Inicio, CB_Final}) {
        const QSignalBlocker calado(cb);
        // Without a valid server date both months start at January.
        cb->setCurrentIndex(hoje.isValid() ? hoje.month() - 1 : 0);
    }
    // Both ends are now the same month and year, so the period opens with 1 month.
    CalculaMeses();
}

void TF_RankingPre::LegendasPeriodo()
{
    GB_Periodo->setTitle(Tr(u"Período"_s) + u" "_s + Tr(u"Incluso"_s));
    Label1->setText(u"("_s + Tr(u"Máximo"_s) + u" 24 "_s + Tr(u"Meses"_s).toLower() + u")"_s);
}

// Derives from the four fields the two dates and the month count that SB_IniciarClick later reads
// back from the widgets. It must run after each change to them, or the search would use the old
// period.
void TF_RankingPre::CalculaMeses()
{
    const int m1 = CB_Inicio->currentIndex() + 1;
    const int m2 = CB_Final->currentIndex() + 1;
    DateEdit1->setValue(ranking::InicioPeriodo(m1, SE_Inicio->value()));
    DateEdit2->setValue(ranking::FimPeriodo(m2, SE_Final->value()));
    pMes->setText(QString::number(ranking::CalculaMeses(m1, SE_Inicio->value(), m2, SE_Final->value())));
}

void TF_RankingPre::SE_InicioChange()
{
    // A combo without a selection has index -1, which would become month 0.
    if (CB_Inicio->currentIndex() >= 0)
        CalculaMeses();
}

void TF_RankingPre::RG_RankingClick()
{
    // With "Agente" chosen, the second order option reads "Agente", because ordering by name means
    // the name of the group.
    RG_Ordenar->item(1)->setText(RG_Ranking->itemText(RG_Ranking->itemIndex()));
}

// The label is the only place the count is kept; text that is no number gives 0, which the search
// refuses.
int TF_RankingPre::Meses() const
{
    return pMes->text().toInt();
}

void TF_RankingPre::SB_IniciarClick()
{
    // Checked before anything is built, since GeraPlanilhaMensal has room for at most kMaxMeses
    // months.
    if (Meses() > ranking::kMaxMeses) {
        MD.execute(Tr(u"Máximo"_s) + u" 24 "_s + Tr(u"meses"_s), ui::mkError, PegaIdioma());
        return;
    }
    // Zero or less means the end lies before the start.
    if (Meses() <= 0) {
        MD.execute(Tr(u"Parâmetro Inválido"_s), ui::mkError, PegaIdioma());
        return;
    }
    // The table lives for this search only, however it ends.
    struct Apaga {
        // `fecha` is declared later and so is destroyed first: the query closes and then the table
        // is dropped, also when the build or the opening throws.
        ~Apaga() { session().connection().tryWork([] { ranking::ApagaRanking(); }); }
    } apaga;
    const int agrupa = RG_Ranking->itemIndex();
    ranking::MontaRanking(agrupa, Ed_Pai->text(), DateEdit1->value(), DateEdit2->value());
    // The same query that TF_Ranking's grid shows through DS_Rank, so opening it here fills the
    // list.
    db::Query& q = session().relat().qyRank;
    ranking::EscreveListagem(q, agrupa, Ed_Pai->text(), RG_Ordenar->itemIndex());
    q.open();
    const db::CloseOnExit fecha(q);
    // Returns once the window is closed. Until then the table and the open query must stay,
    // because the totals and the export read them.
    MostraRanking();
}

void TF_RankingPre::MostraRanking()
{
    // Lives on the stack, as the modal call ends before the function does. The choices are copied
    // in as text, so the list does not read the filter's widgets later.
    TF_Ranking r(this);
    r.L_De->setText(CB_Inicio->currentText() + u"/"_s + SE_Inicio->text());
    r.L_Ate->setText(CB_Final->currentText() + u"/"_s + SE_Final->text());
    r.L_Meses->setText(pMes->text());
    r.EdAnoIni->setText(SE_Inicio->text());
    // The export needs the month as a number, while L_De shows its name.
    r.EdMesIni->setText(QString::number(CB_Inicio->currentIndex() + 1));
    r.L_Rank->setText(RG_Tipo->itemText(RG_Tipo->itemIndex()));
    r.EdIntRank->setText(QString::number(RG_Ranking->itemIndex()));
    r.EdIntTipo->setText(QString::number(RG_Tipo->itemIndex()));
    r.Ed_Pai->setText(Ed_Pai->text());
    r.DefineTituloGrupo(RG_Ranking->itemText(RG_Ranking->itemIndex()));
    ui::showModal(r);
}

// Registers the filter alone, because MostraRanking creates the list directly.
void registraTelasRanking()
{
    registerScreen<TF_RankingPre>("TF_RankingPre");
}
