// Service and dispatch processes per period on the period report frame, on
// both engines: the search each choice writes and what it finds, the filter
// screen's checks in their order, the list (the process editor saving while
// the list keeps its rows, right 21), and the workbook read back with
// openpyxl (the channel colours, the empty cells, the captions built at show).
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/ReservaEditor.h"
#include "SessaoRelatorio.h"

#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "processes/U_Reserva.h"
#include "reports/U_ResPeriodo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace resperiodo;
using relatorio::Escolha;

namespace {

// The one query that every search in these tests goes through: MontaPesquisa writes its SQL, the
// list walks it and the export reads what it has open. It belongs to the session and not to a
// form, so its open state and current row carry over from one step to the next; a test that needs
// a given row has to move to it first.
db::Query& pesqRes()
{
    return session().geral().qyPesq;
}

// The searches run directly by refs() and the export helper both pass this description to
// MontaPesquisa, so they build their statements from the same definition as each other.
const relatorio::Descricao& res()
{
    return DescricaoResPeriodo();
}

// Seeds two clients and seven processes, then offers two ways to search them: refs() builds and
// opens the query without any form, while filtro() with pesquisa() goes through the filter screen
// and hands the list to a callback.
class ResPeriodoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because the session preparation and the inserts below work on
        // its ts and conn().
        ModuleTest::SetUp();
        testsupport::preparaSessaoRelatorio(ts);
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Cgc) VALUES (1, 'ALFA', '11.222.333/0001-44'), "
                    u"(2, 'BROKER', '55.666.777/0001-88')"_s);
        // Processes of May but 3 (April) and 6/7 of other kinds; 3 closed on
        // the zero date (open), 2 and 4 concluded; client 9 has no row.
        const struct {
            int codigo;
            const char *tipo, *ref, *conhe, *status, *cliRef, *canal;
            QDate data, fecho, operacao;
            int cliente, forn, desp;
        } processos[] = {
            {1, "serv", "S-001", "AB100", "EM TRANSITO", "PO-9", "Green", QDate(2025, 5, 3), QDate(),
             QDate(2025, 5, 10), 1, 3, 2},
            {2, "serv", "S-002", "AB200", "LIBERADO", "PO-1", "Red", QDate(2025, 5, 4), QDate(2025, 5, 20), QDate(),
             9, 4, 0},
            {3, "serv", "S-003", "XY300", "LIBERADO", "", "Yellow", QDate(2025, 4, 30), QDate(1899, 12, 30),
             QDate(), 1, 3, 0},
            {4, "serv", "S-004", "XY400", "em transito", "", "green", QDate(2025, 5, 31), QDate(2025, 6, 2),
             QDate(), 1, 3, 0},
            {5, "serv", "S-005", "", "", "", "Gray", QDate(2025, 5, 15), QDate(), QDate(), 2, 0, 0},
            {6, "desp", "D-001", "", "", "", "", QDate(2025, 5, 5), QDate(), QDate(), 1, 0, 0},
            {7, "truck", "T-001", "", "", "", "", QDate(2025, 5, 6), QDate(), QDate(), 1, 0, 0},
        };
        // An invalid QDate is bound as an empty QVariant. Process 1 therefore has no closing date
        // at all, while process 3 holds 30/12/1899, so the seed covers both forms of an open
        // process.
        const auto data = [](const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); };
        // Empty strings are also bound as empty values, so S-005 has no bill number, status or
        // client reference. The kind skips this step, since each row has one.
        const auto texto = [](const char* t) { return *t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        for (const auto& p : processos)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Tipo, Sv_Referencia, Sv_NrConhecimento, "
                        u"Sv_StatusServico, Sv_ClienteRef, Sv_Canal, Sv_Data, Sv_Finaliza, Sv_Operacao, "
                        u"Sv_ClienteCod, Sv_ClienteFanta, Sv_FornCod, Sv_FornFanta, Sv_DespCod, Sv_Descricao, "
                        u"Sv_FilialNome, Sv_IntegraArea) VALUES (:c, :t, 'Serviço', :r, :k, :s, :cr, :cn, :d, :f, :o, "
                        u":cl, :clf, :fo, :fof, :de, 'ARMAZENAGEM', 'SANTOS', 'Exportação')"_s,
                        {{u"c"_s, p.codigo}, {u"t"_s, QString::fromUtf8(p.tipo)}, {u"r"_s, texto(p.ref)},
                         {u"k"_s, texto(p.conhe)}, {u"s"_s, texto(p.status)}, {u"cr"_s, texto(p.cliRef)},
                         {u"cn"_s, texto(p.canal)}, {u"d"_s, data(p.data)}, {u"f"_s, data(p.fecho)},
                         {u"o"_s, data(p.operacao)}, {u"cl"_s, p.cliente},
                         {u"clf"_s, u"CLIENTE %1"_s.arg(p.codigo)}, {u"fo"_s, p.forn},
                         {u"fof"_s, u"FORN %1"_s.arg(p.forn)}, {u"de"_s, p.desp}});
    }
    void TearDown() override
    {
        // A test can end with the query still open, as exporta() leaves it, so it is closed here
        // before the base takes its set-up down.
        pesqRes().close();
        ModuleTest::TearDown();
    }
    // The starting choice of most tests: 1 to 31 May on the given date kind, with order and option
    // left at the defaults of Escolha. Both ends count, so S-004, dated 31 May, is inside and
    // S-003, dated 30 April, is outside.
    static Escolha maio(int data = DataInclusao)
    {
        Escolha e;
        e.data = data;
        e.de = QDate(2025, 5, 1);
        e.ate = QDate(2025, 5, 31);
        e.grupos = {Todos};
        return e;
    }
    // The references `e` lists for kind `tipo`, sorted.
    QStringList refs(const Escolha& e, const QString& tipo = u"serv"_s)
    {
        relatorio::MontaPesquisa(res(), e, pesqRes());
        // The kind is bound after MontaPesquisa, which writes the line holding :Tp, and before
        // open(), which uses the bound value.
        pesqRes().paramByName(u"Tp"_s).setAsString(tipo);
        pesqRes().open();
        QStringList r = linhasLista();
        pesqRes().close();
        return r;
    }
    // Walks the open query from first() to the end and leaves it there, so a caller that needs a
    // current row must move back to one afterwards. The references come back sorted: comparing
    // them checks which rows were found, not the order of the list.
    QStringList linhasLista()
    {
        QStringList r;
        for (pesqRes().first(); !pesqRes().eof(); pesqRes().next())
            r << pesqRes().fieldByName(u"Sv_Referencia"_s).asString();
        r.sort();
        return r;
    }
    // The kind has to be in Epp_Serv before FormShow, which picks the title by it: "serv" gives
    // "Relatório - Serviço", while "truck" keeps the design caption.
    std::unique_ptr<TF_ResPeriodoPre> filtro(const QString& tipo = u"serv"_s)
    {
        auto f = std::make_unique<TF_ResPeriodoPre>();
        f->Epp_Serv->setText(tipo);
        f->FormShow();
        return f;
    }
    // Runs the filter's search; `lista` acts on the list when it shows.
    int pesquisa(TF_ResPeriodoPre& f, const std::function<void(TF_ResPeriodo&)>& lista)
    {
        // Counts how often the list is shown. The handler holds this counter and the callback by
        // reference and runs inside SB_IniciarClick, so the helper suits searches that are
        // expected to open the list; a search that should be refused calls SB_IniciarClick
        // directly.
        int listas = 0;
        ts.screens().add([&](QWidget& w) {
            ++listas;
            // Delivers the events still queued when the list appears, so that the callback sees it
            // after they have been handled.
            QCoreApplication::processEvents();
            // The cast is to a reference, so it throws if some other window opens instead of the
            // list; a wrong screen cannot be read as a list by mistake.
            lista(dynamic_cast<TF_ResPeriodo&>(w));
            return 0;
        });
        f.SB_IniciarClick();
        return listas;
    }
    // Types the same period as maio(), but as day/month/year text in the two date boxes of the
    // filter screen.
    void maioNaTela(TF_ResPeriodoPre& f)
    {
        f.DateEdit1->setDateText(u"01/05/2025"_s);
        f.DateEdit2->setDateText(u"31/05/2025"_s);
    }
};

// Every date kind, option, finalisation item and order writes its fixed
// lines after the base, codes bound as integers and the typed starts as
// prefixes; each statement runs.
TEST_F(ResPeriodoTest, EveryChoiceWritesItsLines)
{
    // These four lines take positions 0 to 3 of the SQL. With a period, its two lines follow at 4
    // and 5 and the option or finalisation line is at 6, which is base.size() + 2; a typed start
    // has no period lines, so its own line is at 4.
    const QStringList base{u"SELECT S_Servico.*, Cl_Cgc from S_Servico"_s,
                           u"LEFT OUTER JOIN Cliente ON Cl_Codigo = Sv_ClienteCod"_s, u"where Sv_Codigo > 0"_s,
                           u"and Sv_TipoParam = :Tp"_s};
    // Indexed by the date kind, so the columns must stay in the order of its numbers 0 to 2; the
    // order columns below follow the order item in the same way.
    const char* const colunas[] = {"Sv_Data", "Sv_Finaliza", "Sv_Operacao"};
    const char* const ordens[] = {"Sv_Referencia", "Sv_NrConhecimento", "Sv_ClienteFanta", "Sv_FornFanta"};
    for (int d = 0; d < 3; ++d)
        for (int o = 0; o < 4; ++o) {
            // The tens digit is the date kind and the units digit the order: 21 is the operation
            // date ordered by Sv_NrConhecimento.
            SCOPED_TRACE(d * 10 + o);
            Escolha e = maio(d);
            e.ordem = o;
            relatorio::MontaPesquisa(res(), e, pesqRes());
            const QString c = QLatin1String(colunas[d]);
            // SQLite sorts the list's rows rather than walk the order's index.
            const bool pg = conn().engine() == db::Engine::PostgreSQL;
            // Sv_Codigo closes the order so that rows tied on the chosen column still have one
            // fixed sequence. For the client order the last line is "Order by Sv_ClienteFanta,
            // Sv_Codigo" on PostgreSQL and "Order by +Sv_ClienteFanta, +Sv_Codigo" on SQLite,
            // where the plus sign keeps the column's index from being used for sorting.
            const QStringList esperado = base + QStringList{u"and "_s + c + u" >= :DataI"_s,
                                                            u"and "_s + c + u" <= :DataF"_s,
                                                            (pg ? u"Order by "_s : u"Order by +"_s)
                                                                + QLatin1String(ordens[o])
                                                                + (pg ? u", Sv_Codigo"_s : u", +Sv_Codigo"_s)};
            EXPECT_EQ(pesqRes().SQL, esperado);
            EXPECT_EQ(pesqRes().paramByName(u"DataI"_s).value.toDate(), QDate(2025, 5, 1));
            // Opening only proves that the engine accepts the statement; which rows it finds is
            // left to SearchesFindTheirProcesses.
            pesqRes().open();
            pesqRes().close();
        }
    for (const auto& [opcao, coluna] : {std::pair{int(OpCliente), u"Sv_ClienteCod"_s},
                                        std::pair{int(OpFornecedor), u"Sv_FornCod"_s},
                                        std::pair{int(OpDespachante), u"Sv_DespCod"_s}}) {
        Escolha e = maio();
        e.opcao = opcao;
        // No seeded process has party 7. The statement is not opened in this loop, so the number
        // only has to be recognisable in the binding.
        e.codigo = 7;
        relatorio::MontaPesquisa(res(), e, pesqRes());
        EXPECT_EQ(pesqRes().SQL.at(base.size() + 2), u"and "_s + coluna + u" = :pp1"_s);
        // Compares type as well as value: a QVariant holding the text "7" would not be equal to
        // this one.
        EXPECT_EQ(pesqRes().paramByName(u"pp1"_s).value, QVariant(7));
    }
    for (const auto& [opcao, coluna] :
         {std::pair{int(OpReferencia), u"Sv_Referencia"_s}, std::pair{int(OpConhecimento), u"Sv_NrConhecimento"_s},
          std::pair{int(OpRefCliente), u"Sv_ClienteRef"_s}, std::pair{int(OpStatus), u"Sv_StatusServico"_s}}) {
        // The choice still carries the May dates and a date kind, so the missing DataI line below
        // shows that a typed start drops the period even when one is given.
        Escolha e = maio(DataOperacao);
        e.opcao = opcao;
        e.texto = u"AB"_s;
        relatorio::MontaPesquisa(res(), e, pesqRes());
        // Only the start of the line is fixed here; whatever follows the parameter is left open.
        EXPECT_TRUE(pesqRes().SQL.at(base.size()).startsWith(u"and "_s + coluna + u" Like :pp1"_s));
        EXPECT_FALSE(pesqRes().SQL.join(u' ').contains(u"DataI"_s));
        // The percent sign is added to the bound value and not to the SQL, so the typed "AB" is
        // bound as "AB%".
        EXPECT_EQ(pesqRes().paramByName(u"pp1"_s).value.toString(), u"AB%"_s);
        pesqRes().open();
        pesqRes().close();
    }
    // The expected lines come from the helpers in Sql.h, so this part fixes the column, the
    // parameter name and the position. What counts as open or concluded is checked by the rows
    // found in the next test.
    const QString abertos = u"and "_s + db::dateEmptySql(u"Sv_Finaliza"_s, u"ppBr"_s);
    const QString concluidos = u"and "_s + db::dateSetSql(u"Sv_Finaliza"_s, u"ppBr"_s);
    for (const auto& [item, linha] : {std::pair{int(Abertos), abertos}, std::pair{int(Concluidos), concluidos}}) {
        Escolha e = maio();
        e.grupos = {item};
        relatorio::MontaPesquisa(res(), e, pesqRes());
        EXPECT_EQ(pesqRes().SQL.at(base.size() + 2), linha);
    }
}

// What each choice finds, per kind: the period on each date kind, the
// parties, the typed starts over every period ("%" a wildcard, no case),
// the finalisation group (the zero date is open).
TEST_F(ResPeriodoTest, SearchesFindTheirProcesses)
{
    // Each case starts from May on the given date kind, including the typed starts, which must
    // ignore that period. Party options need only the code, so their text stays empty.
    const auto com = [](int data, int opcao, int codigo, const char* texto, int grupo) {
        Escolha e = maio(data);
        e.opcao = opcao;
        e.codigo = codigo;
        e.texto = QString::fromUtf8(texto);
        e.grupos = {grupo};
        return e;
    };
    // On the closing date only S-002 (20 May) falls in May: S-004 closed on 2 June and S-003 holds
    // the zero date. S-003 was entered in April, so it turns up only in the typed-start cases.
    // "EM" finds both "EM TRANSITO" and "em transito". "S%3" is searched as "S%3%", which only
    // S-003 matches.
    const struct {
        Escolha e;
        const char* tipo;
        // Listed in ascending order, because refs() sorts what it returns before the two are
        // compared.
        QStringList esperado;
    } casos[] = {
        {com(DataInclusao, OpPeriodo, 0, "", Todos), "serv", {u"S-001"_s, u"S-002"_s, u"S-004"_s, u"S-005"_s}},
        {com(DataFinalizacao, OpPeriodo, 0, "", Todos), "serv", {u"S-002"_s}},
        {com(DataOperacao, OpPeriodo, 0, "", Todos), "serv", {u"S-001"_s}},
        {com(DataInclusao, OpCliente, 1, "", Todos), "serv", {u"S-001"_s, u"S-004"_s}},
        {com(DataInclusao, OpFornecedor, 4, "", Todos), "serv", {u"S-002"_s}},
        {com(DataInclusao, OpDespachante, 2, "", Todos), "serv", {u"S-001"_s}},
        {com(DataInclusao, OpReferencia, 0, "S-00", Todos), "serv",
         {u"S-001"_s, u"S-002"_s, u"S-003"_s, u"S-004"_s, u"S-005"_s}},
        {com(DataInclusao, OpReferencia, 0, "S%3", Todos), "serv", {u"S-003"_s}},
        {com(DataInclusao, OpConhecimento, 0, "AB", Todos), "serv", {u"S-001"_s, u"S-002"_s}},
        {com(DataInclusao, OpRefCliente, 0, "PO-9", Todos), "serv", {u"S-001"_s}},
        {com(DataInclusao, OpStatus, 0, "EM", Todos), "serv", {u"S-001"_s, u"S-004"_s}},
        {com(DataInclusao, OpStatus, 0, "EM", Concluidos), "serv", {u"S-004"_s}},
        {com(DataInclusao, OpPeriodo, 0, "", Abertos), "serv", {u"S-001"_s, u"S-005"_s}},
        {com(DataInclusao, OpReferencia, 0, "S-003", Abertos), "serv", {u"S-003"_s}},
        {com(DataInclusao, OpPeriodo, 0, "", Concluidos), "serv", {u"S-002"_s, u"S-004"_s}},
        {com(DataInclusao, OpPeriodo, 0, "", Todos), "desp", {u"D-001"_s}},
        {com(DataInclusao, OpPeriodo, 0, "", Todos), "truck", {u"T-001"_s}},
    };
    for (size_t i = 0; i < std::size(casos); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(refs(casos[i].e, QString::fromUtf8(casos[i].tipo)), casos[i].esperado);
    }
}

// A typed-start option empties and disables both dates; the typed text
// turns upper case; the list shows the empty dates, the search and order
// lines and the kind's caption; one row still opens the list; none says
// "Pesquisa em Branco.".
TEST_F(ResPeriodoTest, TypedStartThroughTheScreen)
{
    auto f = filtro();
    EXPECT_EQ(f->windowTitle(), u"Relatório - Serviço"_s);
    // The dates are typed before the option is chosen, so the empty boxes checked below were
    // emptied by the option and did not merely start out empty.
    maioNaTela(*f);
    f->RG_Opcao->setItemIndex(OpReferencia);
    // The handler is called by hand once the index is set, as the tests do for buttons and tick
    // boxes too; the checks that follow read the state it leaves.
    f->RG_OpcaoClick();
    EXPECT_TRUE(f->DateEdit1->dateText().isEmpty());
    EXPECT_TRUE(f->DateEdit2->dateText().isEmpty());
    EXPECT_FALSE(f->DateEdit1->isEnabled());
    EXPECT_FALSE(f->CheckBox1->isEnabled());
    // A typed start needs free text and has nothing to look up, so the name box accepts typing and
    // the lookup button is off. PartyLookup checks the opposite state.
    EXPECT_FALSE(f->Ed_Nome->isReadOnly());
    EXPECT_FALSE(f->SB_Chama->isEnabled());
    EXPECT_EQ(f->GB_Nome->title(), u"Referência"_s);
    // A real key event carries the lower-case "s", because the change to upper case is a matter of
    // typing. The "-00" inserted afterwards has no letters to change.
    QKeyEvent s(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, u"s"_s);
    QApplication::sendEvent(f->Ed_Nome, &s);
    EXPECT_EQ(f->Ed_Nome->text(), u"S"_s);
    f->Ed_Nome->insert(u"-00"_s);
    EXPECT_EQ(f->Ed_Nome->text(), u"S-00"_s);
    EXPECT_EQ(pesquisa(*f, [&](TF_ResPeriodo& l) {
                  // S-003 dates from April; finding it here shows that the screen searched every
                  // period.
                  EXPECT_EQ(linhasLista(), (QStringList{u"S-001"_s, u"S-002"_s, u"S-003"_s, u"S-004"_s, u"S-005"_s}));
                  EXPECT_EQ(l.L_Qte->text(), u"5"_s);
                  EXPECT_EQ(l.Ed_Qte->text(), u"5"_s);
                  EXPECT_TRUE(l.L_De->text().isEmpty());
                  EXPECT_TRUE(l.L_Ate->text().isEmpty());
                  EXPECT_EQ(l.L_P1->text(), u"Pesquisa Referência: S-00"_s);
                  EXPECT_EQ(l.L_P2->text(), u"Ordenado por Referência"_s);
                  EXPECT_EQ(l.Ed_Serv->text(), u"serv"_s);
                  EXPECT_EQ(l.windowTitle(), u"Serviço - Relatório"_s);
                  for (const QString& linha : {l.L_P1->text(), l.L_P2->text()})
                      EXPECT_FALSE(linha.contains(u"Pesquisa em Branco."_s));
              }),
              1);
    f->Ed_Nome->setText(u"S-003"_s);
    EXPECT_EQ(pesquisa(*f, [&](TF_ResPeriodo& l) { EXPECT_EQ(l.L_Qte->text(), u"1"_s); }), 1);
    // Cleared so that textos() holds only what the next search says.
    ts.messages().clear();
    f->Ed_Nome->setText(u"Z"_s);
    // Called directly and not through pesquisa(), since no list is expected and no handler should
    // be left waiting.
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    // A search that finds nothing must also leave the shared query closed.
    EXPECT_FALSE(pesqRes().active());

    // Dispatch processes, and a kind of no command: the design caption.
    auto d = filtro(u"desp"_s);
    EXPECT_EQ(d->windowTitle(), u"Relatório - Despacho"_s);
    maioNaTela(*d);
    pesquisa(*d, [&](TF_ResPeriodo& l) {
        EXPECT_EQ(linhasLista(), QStringList{u"D-001"_s});
        EXPECT_EQ(l.windowTitle(), u"Despacho - Relatório"_s);
    });
    auto t = filtro(u"truck"_s);
    EXPECT_EQ(t->windowTitle(), u"Processo por Período"_s);
    maioNaTela(*t);
    pesquisa(*t, [&](TF_ResPeriodo& l) {
        EXPECT_EQ(linhasLista(), QStringList{u"T-001"_s});
        EXPECT_EQ(l.windowTitle(), u"Processo por Período"_s);
    });
}

// The checks in their order: the name first, then the picked party, then
// the period (not for a typed start).
TEST_F(ResPeriodoTest, ChecksInTheirOrder)
{
    // Each row fails one check while the ones before it pass, or fails several to show which comes
    // first: the client with neither name nor code gets the message about the name. The code "x"
    // counts as no party picked. The last row has its dates reversed, but a typed start does not
    // look at them, so its null message means that the list opens.
    const struct {
        int opcao;
        const char *nome, *codigo, *de, *ate, *mensagem;
    } casos[] = {
        {OpReferencia, "", "", "", "", "Digite um Nome parcial ou total:"},
        {OpStatus, "", "", "", "", "Digite um Nome parcial ou total:"},
        {OpCliente, "", "", "01/05/2025", "31/05/2025", "Digite um Nome parcial ou total:"},
        {OpCliente, "ALFA", "", "01/05/2025", "31/05/2025", "Escolher a opção:"},
        {OpFornecedor, "FORN", "x", "01/05/2025", "31/05/2025", "Escolher a opção:"},
        {OpDespachante, "BROKER", "2", "31/05/2025", "01/05/2025", "Data Inicial maior que Data Final."},
        {OpPeriodo, "", "", "31/05/2025", "01/05/2025", "Data Inicial maior que Data Final."},
        {OpReferencia, "S-001", "", "31/05/2025", "01/05/2025", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : "list");
        auto f = filtro();
        // The party options show a lookup during RG_OpcaoClick, so its handler must be queued
        // before that call. The other options must not get one, or it would still be pending at
        // the end of the case.
        if (c.opcao == OpCliente || c.opcao == OpFornecedor || c.opcao == OpDespachante)
            ts.screens().add([](QWidget&) { return 0; }); // the lookup the option opens is left
        f->RG_Opcao->setItemIndex(c.opcao);
        f->RG_OpcaoClick();
        // The boxes are filled after the option's handler has run. It empties the dates for a
        // typed start, so filling them earlier would lose the reversed period of the last row.
        f->DateEdit1->setDateText(QString::fromUtf8(c.de));
        f->DateEdit2->setDateText(QString::fromUtf8(c.ate));
        f->Ed_Nome->setText(QString::fromUtf8(c.nome));
        f->Epp_Codigo->setText(QString::fromUtf8(c.codigo));
        ts.messages().clear();
        int listas = 0;
        // A handler for the list is queued only where the list is expected.
        if (!c.mensagem)
            ts.screens().add([&](QWidget&) {
                ++listas;
                return 0;
            });
        f->SB_IniciarClick();
        // Nothing may be left in the queue: the lookup and, in the last row, the list must really
        // have been shown.
        EXPECT_EQ(ts.screens().pending(), 0);
        if (c.mensagem) {
            // Comparing with a list of one message also shows that the checks stop at the first
            // failure: the client row that lacks both name and code gives a single message.
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
        } else {
            EXPECT_TRUE(textos().isEmpty());
            EXPECT_EQ(listas, 1);
        }
    }
}

// A party option opens its lookup at once, titled by the option; a pick
// fills the code and name.
TEST_F(ResPeriodoTest, PartyLookup)
{
    auto f = filtro();
    QStringList titulos;
    // Returning 0 leaves the lookup without a pick, which is why the code is still empty at the
    // end.
    ts.screens().add([&](QWidget& w) {
        titulos << w.windowTitle();
        return 0;
    });
    f->RG_Opcao->setItemIndex(OpDespachante);
    f->RG_OpcaoClick();
    EXPECT_EQ(titulos, QStringList{u"Despachante"_s});
    // A party is picked and not typed, so the button is on and the name is read-only. The dates
    // stay usable because a party search keeps the period.
    EXPECT_TRUE(f->SB_Chama->isEnabled());
    EXPECT_TRUE(f->Ed_Nome->isReadOnly());
    EXPECT_TRUE(f->DateEdit1->isEnabled());
    EXPECT_TRUE(f->Epp_Codigo->text().isEmpty());
}

// "Visualiza" opens the process editor with the kind's captions; its save
// succeeds while the list keeps its rows; Ctrl+Delete deletes nothing; the
// export asks for right 21.
TEST_F(ResPeriodoTest, ListOpensTheEditorAndGuardsTheExport)
{
    auto f = filtro();
    maioNaTela(*f);
    pesquisa(*f, [&](TF_ResPeriodo& l) {
        // The steps below rely on a second row, so a wrong count stops this callback at once.
        ASSERT_EQ(linhasLista().size(), 4);
        // linhasLista() has just left the query at its end. The list is ordered by reference, so
        // first() is S-001 and next() is S-002.
        pesqRes().first();
        pesqRes().next(); // S-002
        bool salvo = false;
        ts.screens().add<TF_Reserva>([&](TF_Reserva& r) {
            EXPECT_EQ(r.windowTitle(), u"Serviço - Lançamento"_s);
            EXPECT_EQ(r.GB_Serv->title(), u"Serviço"_s);
            EXPECT_EQ(r.EditServ->text(), u"serv"_s);
            testsupport::clicaReserva(r, ui::DBNavigator::nbEdit);
            // The new text goes straight into the editor's query between the Edit and Post clicks,
            // while the record is being edited.
            session().serv().qyServ.fieldByName(u"Sv_Descricao"_s).setAsString(u"NOVA DESCRICAO"_s);
            testsupport::clicaReserva(r, ui::DBNavigator::nbPost);
            // Back in Browse means that the post went through; the value is kept for a check after
            // the editor has closed.
            salvo = session().serv().qyServ.state() == db::DsState::Browse;
            return 0;
        });
        l.SB_VisualizaClick();
        // The messages shown so far are added to the failure text, so a refused save also tells
        // its reason.
        EXPECT_TRUE(salvo) << textos().join(u'\n').toStdString();
        // Read from the table and not from the editor's query, to show that the save reached the
        // database.
        EXPECT_EQ(conn().scalar(u"SELECT Sv_Descricao FROM S_Servico WHERE Sv_Codigo = 2"_s).toString(),
                  u"NOVA DESCRICAO"_s);
        // Has to come before the next linhasLista(), which moves the current row: this checks that
        // the list is still on the process that was opened.
        EXPECT_EQ(pesqRes().fieldByName(u"Sv_Referencia"_s).asString(), u"S-002"_s);
        EXPECT_EQ(linhasLista().size(), 4);
        EXPECT_FALSE(session().serv().qyServ.active());

        QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(l.DBGrid1, &ctrlDel);
        // Seven is the whole seed, with the dispatch and truck processes that this list does not
        // show.
        EXPECT_EQ(count(conn(), u"S_Servico"_s), 7);
        // Enter in the grid opens the current process too.
        pesqRes().first();
        pesqRes().next();
        // Stays 0 if Enter opens nothing; 2 is the code of S-002, the row made current just above.
        int aberto = 0;
        ts.screens().add<TF_Reserva>([&](TF_Reserva&) {
            aberto = session().serv().qyServ.fieldByName(u"Sv_Codigo"_s).asInteger();
            return 0;
        });
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(l.DBGrid1, &enter);
        EXPECT_EQ(aberto, 2);

        // The records are static and outlast a single test, so they are emptied before the click
        // is counted.
        TF_Indisponivel::clearRecords();
        // With an empty factory registered for the options screen, the click leaves a record of
        // the parameters it was given, so the values the list hands over can be read without
        // running the export form.
        const ScopedScreen opcoes(u"TF_ResPeriodoExcel"_s, ScreenFactory());
        l.SB_ExcelClick();
        ASSERT_EQ(TF_Indisponivel::records().size(), 1);
        const ScreenParams& p = TF_Indisponivel::records().front().params;
        EXPECT_EQ(screenParam(p, u"Caption"_s), u"Serviço - Relatório - Excel"_s);
        EXPECT_EQ(screenParam(p, u"L_Qte"_s), u"4"_s);
        EXPECT_EQ(screenParam(p, u"L_De"_s), u"01/05/2025"_s);
        // The text ends in a space because a period search has no typed start to show after the
        // colon, unlike "Pesquisa Referência: S-00".
        EXPECT_EQ(screenParam(p, u"Ed_pp1"_s), u"Pesquisa Periodo: "_s);
        EXPECT_EQ(screenParam(p, u"Ed_pp2"_s), u"Ordenado por Referência"_s);
        ts.grantRights({});
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
        // Still the one record from the first click: without the right, the options screen is not
        // even asked for.
        EXPECT_EQ(TF_Indisponivel::records().size(), 1);
    });
}

// Runs the export form on its own, without the filter or the list, and reads the saved workbook
// back cell by cell.
class ResPeriodoExcelTest : public ResPeriodoTest {
protected:
    // The export of May's service processes (by reference: S-001, S-002,
    // S-004, S-005 on the rows after the titles) with the boxes `marca` ticks.
    QString exporta(const std::function<void(TF_ResPeriodoExcel&)>& marca, bool externa = false)
    {
        relatorio::MontaPesquisa(res(), maio(), pesqRes());
        pesqRes().open();
        TF_ResPeriodoExcel x;
        x.setWindowTitle(u"Serviço - Relatório - Excel"_s);
        // FormShow builds the captions that become column titles, so it has to run before the
        // export. The texts set after it are those the list would pass on, and they end up in the
        // head of the sheet.
        x.FormShow();
        x.L_De->setText(u"01/05/2025"_s);
        x.L_Ate->setText(u"31/05/2025"_s);
        x.L_Qte->setText(u"4"_s);
        x.Ed_pp1->setText(u"Pesquisa Periodo: "_s);
        x.Ed_pp2->setText(u"Ordenado por Referência"_s);
        x.CB_Externo->setChecked(externa);
        // The boxes are ticked last, just before the click, so nothing done earlier in the set-up
        // can change them.
        marca(x);
        x.SB_ExcelClick();
        EXPECT_TRUE(x.SB_Excel->isEnabled());
        return x.ArquivoExcel;
    }
    // Gives the cells by address, such as "B5", with their value, fill, font colour and borders.
    QJsonObject celulas(const QString& arquivo)
    {
        return testsupport::workbookLook(arquivo).value(u"cells"_s).toObject();
    }
};

TEST_F(ResPeriodoExcelTest, TodosTicksAll33)
{
    TF_ResPeriodoExcel x;
    // The size is fixed first because the loops below visit only what Caixas() returns; a box
    // missing from it would otherwise go unnoticed.
    ASSERT_EQ(x.Caixas().size(), 33u);
    x.CB_TodosCampos->setChecked(true);
    x.CB_TodosCamposClick();
    for (QCheckBox* c : x.Caixas())
        EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
    x.CB_TodosCampos->setChecked(false);
    x.CB_TodosCamposClick();
    for (QCheckBox* c : x.Caixas())
        EXPECT_FALSE(c->isChecked());
}

// No box: the internal head, "." in A4 and one empty row per process.
TEST_F(ResPeriodoExcelTest, NoBoxWritesTheHeadAndEmptyRows)
{
    const QString arquivo = exporta([](TF_ResPeriodoExcel&) {});
    ASSERT_FALSE(arquivo.isEmpty());
    const QJsonObject look = testsupport::workbookLook(arquivo);
    const QJsonObject cel = look.value(u"cells"_s).toObject();
    // toVariant() turns both a JSON null and a missing key into a null QVariant, so an empty cell
    // reads the same whether or not the dump lists it.
    const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant(); };
    EXPECT_EQ(v("B1").toString(), u"Serviço - Relatório - Excel - De: 01/05/2025 Até: 31/05/2025 - Processo 4"_s);
    // The two spaces come from the trailing space of Ed_pp1 followed by the " - " that joins the
    // two texts.
    EXPECT_EQ(v("B2").toString(), u"Pesquisa Periodo:  - Ordenado por Referência"_s);
    EXPECT_EQ(v("A4").toString(), u"."_s);
    EXPECT_TRUE(v("B4").isNull());
    // Rows 5 and 8 are the first and last of the four processes.
    for (const char* a : {"A5", "A8", "B5", "B8"})
        EXPECT_TRUE(v(a).isNull() || v(a).toString().isEmpty()) << a;
}

// Only "Canal": a titled column, the four names on their colours (red with
// a white font), any other value (a lower-case name, none) empty and
// uncoloured.
TEST_F(ResPeriodoExcelTest, ChannelColours)
{
    // Process 5 is "Gray" in the seed. Making it yellow lets the first export cover green, red, a
    // lower-case "green" and yellow; gray comes in the second.
    conn().exec(u"UPDATE S_Servico SET Sv_Canal = 'Yellow' WHERE Sv_Codigo = 5"_s);
    QString arquivo = exporta([](TF_ResPeriodoExcel& x) { x.CB_Canal->setChecked(true); });
    QJsonObject cel = celulas(arquivo);
    // Holds cel by reference, so once cel is assigned again the same helper reads the second
    // workbook.
    const auto c = [&](const char* a) { return cel.value(QLatin1String(a)).toObject(); };
    EXPECT_EQ(c("B4").value(u"value"_s).toString(), u"Canal"_s);
    EXPECT_EQ(c("B5").value(u"value"_s).toString(), u"Green"_s);
    EXPECT_EQ(c("B5").value(u"fill"_s).toString().toUpper(), u"00FF00"_s);
    EXPECT_EQ(c("B6").value(u"value"_s).toString(), u"Red"_s);
    EXPECT_EQ(c("B6").value(u"fill"_s).toString().toUpper(), u"FF0000"_s);
    EXPECT_EQ(c("B6").value(u"colour"_s).toString().toUpper(), u"FFFFFF"_s);
    // Row 7 is S-004, whose channel is stored as "green": the name has to match in case as well.
    EXPECT_TRUE(c("B7").value(u"value"_s).isNull());
    EXPECT_TRUE(c("B7").value(u"fill"_s).isNull());
    EXPECT_EQ(c("B8").value(u"value"_s).toString(), u"Yellow"_s);
    EXPECT_EQ(c("B8").value(u"fill"_s).toString().toUpper(), u"FFFF00"_s);

    // The query is still open from the first export, but exporta() builds and opens it again, so
    // it reads these new values.
    conn().exec(u"UPDATE S_Servico SET Sv_Canal = CASE Sv_Codigo WHEN 1 THEN 'Gray' WHEN 2 THEN 'Blue' ELSE NULL END"_s);
    cel = celulas(exporta([](TF_ResPeriodoExcel& x) { x.CB_Canal->setChecked(true); }));
    EXPECT_EQ(c("B5").value(u"fill"_s).toString().toUpper(), u"C0C0C0"_s);
    // Row 6 has "Blue", a name without a colour, and rows 7 and 8 have no channel at all.
    for (const char* a : {"B6", "B7", "B8"}) {
        EXPECT_TRUE(c(a).value(u"value"_s).isNull()) << a;
        EXPECT_TRUE(c(a).value(u"fill"_s).isNull()) << a;
    }
}

// Zero numbers and empty dates leave their cells empty; the flags write
// "True" only when set; the receipt box gives two columns under one title;
// the tax number comes from the client's row, empty without one.
TEST_F(ResPeriodoExcelTest, EmptyCellsFlagsAndTaxNumber)
{
    // Only process 1 gets these values, so row 6 shows the empty side of nearly every column
    // checked below.
    conn().exec(u"UPDATE S_Servico SET Sv_Peso = 1.5, Sv_NrVol = 3, Sv_CargaIMO = :t, Sv_RecebidaSN = :t, "
                u"Sv_RecebidaDt = :d, Sv_FollowUp1Dt = :d WHERE Sv_Codigo = 1"_s,
                {{u"t"_s, true}, {u"d"_s, QDate(2025, 5, 8)}});
    // A stored false must look the same as a flag that was not filled in: G6 tests the first case
    // and H6 the second.
    conn().exec(u"UPDATE S_Servico SET Sv_CargaIMO = :f WHERE Sv_Codigo = 2"_s, {{u"f"_s, false}});
    // The dump, which writes dates as ISO texts.
    const QJsonObject cel = testsupport::workbookDump(exporta([](TF_ResPeriodoExcel& x) {
        // Nine boxes give ten columns, since the receipt takes two.
        for (QCheckBox* b : {x.CB_Fup1, x.CB_CNPJ, x.CB_Peso, x.CB_Cuba, x.CB_Vol, x.CB_Imo, x.CB_Recebida,
                             x.CB_Finaliza, x.CB_Operacao})
            b->setChecked(true);
    })).value(u"cells"_s).toObject();
    const auto c = [&](const char* a) { return cel.value(QLatin1String(a)).toObject(); };
    const auto vazia = [&](const char* a) {
        // A missing key gives an undefined value, for which isNull() is false, so null, undefined
        // and empty text each need their own test.
        const QJsonValue v = c(a).value(u"value"_s);
        return v.isNull() || v.isUndefined() || v.toString().isEmpty();
    };
    // B fup1, C tax number, D weight, E cubage, F volume, G IMO, H-I receipt,
    // J finalisation, K operation; rows 5 S-001, 6 S-002, 7 S-004, 8 S-005.
    const char* const titulos[] = {"Follow-up 1", "C.N.P.J.", "Peso", "Cubagem", "Volume", "Carga IMO",
                                   "Recebida / DOC", "Recebida / DOC", "Finalização", "Operação"};
    // Builds the address from a letter and the title row: i = 0 gives "B4" and i = 9 gives "K4".
    for (size_t i = 0; i < std::size(titulos); ++i)
        EXPECT_EQ(c(QByteArray(1, char('B' + i)).append('4').constData()).value(u"value"_s).toString(),
                  QString::fromUtf8(titulos[i]));
    EXPECT_EQ(c("B5").value(u"value"_s).toString(), u"08/05/2025"_s);
    // "@" is the text format: the follow-up date is written as text and keeps its day/month/year
    // form, while the finalisation and operation columns hold real dates that the dump gives as
    // ISO.
    EXPECT_EQ(c("B5").value(u"format"_s).toString(), u"@"_s);
    EXPECT_TRUE(vazia("B6"));
    EXPECT_EQ(c("C5").value(u"value"_s).toString(), u"11.222.333/0001-44"_s);
    EXPECT_TRUE(vazia("C6")); // client 9 has no row
    EXPECT_EQ(c("C8").value(u"value"_s).toString(), u"55.666.777/0001-88"_s);
    EXPECT_DOUBLE_EQ(c("D5").value(u"value"_s).toDouble(), 1.5);
    // Only the end of the number format is fixed, which is the three decimals of the weight.
    EXPECT_TRUE(c("D5").value(u"format"_s).toString().endsWith(u"0.000"_s));
    EXPECT_TRUE(vazia("D6"));
    // The cubage was not filled in even for process 1.
    EXPECT_TRUE(vazia("E5"));
    EXPECT_DOUBLE_EQ(c("F5").value(u"value"_s).toDouble(), 3);
    EXPECT_TRUE(vazia("F6"));
    EXPECT_EQ(c("G5").value(u"value"_s).toString(), u"True"_s);
    EXPECT_TRUE(vazia("G6"));
    EXPECT_EQ(c("H5").value(u"value"_s).toString(), u"True"_s);
    EXPECT_EQ(c("I5").value(u"value"_s).toString(), u"08/05/2025"_s);
    EXPECT_TRUE(vazia("H6"));
    EXPECT_TRUE(vazia("I6"));
    // S-002 concluded on 20/05; S-001 operated on 10/05.
    EXPECT_TRUE(c("J6").value(u"value"_s).toString().startsWith(u"2025-05-20"_s));
    EXPECT_TRUE(vazia("J5"));
    EXPECT_TRUE(c("K5").value(u"value"_s).toString().startsWith(u"2025-05-10"_s));
    EXPECT_TRUE(vazia("K6"));
}

// In Mexico the supplier reference is "Nr. Pedimento" and still holds
// Sv_FornRef; the other captions are built at show.
TEST_F(ResPeriodoExcelTest, CaptionsBuiltAtShow)
{
    conn().exec(u"UPDATE S_Servico SET Sv_FornRef = 'PED-77' WHERE Sv_Codigo = 1"_s);
    {
        // This form goes out of scope before the country changes, so it shows the captions of the
        // session as it was prepared.
        TF_ResPeriodoExcel x;
        x.FormShow();
        EXPECT_EQ(x.CB_ForRef->text(), u"Ref. Fornecedor"_s);
        EXPECT_EQ(x.CB_CliRef->text(), u"Ref. Cliente"_s);
        EXPECT_EQ(x.CB_DesRef->text(), u"Ref. Despachante"_s);
        EXPECT_EQ(x.CB_Imo->text(), u"Carga IMO"_s);
        EXPECT_EQ(x.CB_Entregue->text(), u"Entrega / Final"_s);
        EXPECT_EQ(x.CB_CNPJ->text(), u"C.N.P.J."_s);
    }
    // Both constants are set before exporta(), because the form reads them when its FormShow
    // builds the captions.
    ts.session().constantes().EdLocPais = u"Mexico"_s;
    ts.session().constantes().EdLoc_CNPJ = u"R.F.C."_s;
    const QJsonObject cel = celulas(exporta([](TF_ResPeriodoExcel& x) {
        x.CB_ForRef->setChecked(true);
        x.CB_CNPJ->setChecked(true);
    }));
    const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s).toString(); };
    // The tax number comes first although its box was ticked second: the columns follow the form's
    // own order, not the order of ticking.
    EXPECT_EQ(v("B4"), u"R.F.C."_s);
    EXPECT_EQ(v("C4"), u"Nr. Pedimento"_s);
    EXPECT_EQ(v("C5"), u"PED-77"_s);
}

// The external head: logo, company lines, yellow bordered titles on row 9,
// bordered rows, the signature block.
TEST_F(ResPeriodoExcelTest, ExternalSheet)
{
    TF_Constantes& k = ts.session().constantes();
    // The name is set before the export because the signature block takes it from the session; it
    // comes back in B18.
    k.EAssinatura = u"Maria Silva"_s;
    const QString arquivo = exporta(
        [](TF_ResPeriodoExcel& x) {
            x.CB_RefHouse->setChecked(true);
            x.CB_Canal->setChecked(true);
        },
        true);
    const QJsonObject look = testsupport::workbookLook(arquivo);
    const QJsonObject cel = look.value(u"cells"_s).toObject();
    const auto c = [&](const char* a) { return cel.value(QLatin1String(a)).toObject(); };
    EXPECT_TRUE(c("D2").value(u"bold"_s).toBool());
    EXPECT_EQ(c("B7").value(u"colour"_s).toString().toUpper(), u"0000FF"_s);
    // The external head is taller, so the titles are on row 9 and the data starts on row 10, five
    // rows lower than in the internal sheet.
    EXPECT_EQ(c("B9").value(u"value"_s).toString(), u"Ref. House"_s);
    EXPECT_EQ(c("B9").value(u"fill"_s).toString().toUpper(), u"FFFF00"_s);
    // The length is checked, not the letters: four characters mean a border on all four sides.
    EXPECT_EQ(c("C9").value(u"borders"_s).toString().size(), 4);
    EXPECT_EQ(c("B10").value(u"value"_s).toString(), u"S-001"_s);
    EXPECT_EQ(c("C10").value(u"borders"_s).toString().size(), 4);
    // The channel keeps its colour in the external sheet; S-001 is green.
    EXPECT_EQ(c("C10").value(u"fill"_s).toString().toUpper(), u"00FF00"_s);
    // The internal sheet has "." in column A of its title row, and this one leaves that cell
    // empty.
    EXPECT_TRUE(c("A9").value(u"value"_s).isNull());
    // Grid lines and page direction belong to the sheet and not to a cell, so they are read from
    // the whole look.
    EXPECT_FALSE(look.value(u"grid"_s).toBool());
    EXPECT_TRUE(look.value(u"landscape"_s).toBool());
    // Four processes on rows 10 to 13; the signature two rows below.
    EXPECT_EQ(c("B16").value(u"value"_s).toString(), u"Atenciosamente, "_s);
    EXPECT_EQ(c("B18").value(u"value"_s).toString(), u"Maria Silva"_s);
}

} // namespace
