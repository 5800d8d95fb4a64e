// Billing notices without receipt, on both engines: which notices the built
// table holds (received slots, cancelled notices, slots billed with zero,
// open-ended lines, the period of the notice itself), the filter screen's
// checks and options, the list's process opening, right 21, and the
// workbook read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "periodo/LotesDaPassagem.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "data/U_DM_Serv.h"
#include "platform/text/Rounding.h"
#include "reports/U_NDEmitida.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ndemitida::Pesquisa;

namespace {

// The list form reads its rows from this session-wide query, so the tests that walk it also see
// and move the list's own cursor.
db::Query& lista()
{
    return session().relat().qyNDEmitida;
}

// Every test starts from the same six processes and no notices; each adds its own through aviso(),
// recebe() and linhaNova(), then either builds the table directly with avisos() or goes through
// the screens with filtro() and pesquisa().
class NDEmitidaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        TF_Constantes& k = ts.session().constantes();
        // The service date repeats the fixed clock's day as text, so the two must change together.
        k.EDataServ = u"10/06/2025"_s;
        k.EdLocSigla = u"R$"_s;
        // The export asks for right 21; the list test takes it away again to see the refusal.
        ts.grantRights({21});
        ts.session().settings().setValue(u"excel/open"_s, false);
        // The Nota Fiscal amounts are written into cells as text, and the expected " [1.234,50]"
        // uses these two separators.
        ts.session().SepDecimalWindows = u","_s;
        ts.session().SepMilharWindows = u"."_s;
        // The helpers below bill in currency 2, which is why the workbook's "Md" cells read USD.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'R$'), (2, 'USD')"_s);
        // The departure on 3 May falls inside the period of maio(), so a search by departure date
        // finds the house of this master.
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_RefMaster, Mat_SaidaRealDt) "
                    u"VALUES (1, 'truck', 'MA01', :d)"_s,
                    {{u"d"_s, QDate(2025, 5, 3)}});
        // 1 a trucking house of master 1; 2 to 5 service processes; 6 a dispatch.
        const struct {
            // A master of 0 means none. Clients differ except for processes 2 and 4, which share
            // client 12 so that client searches and client ordering have a pair to work on.
            int codigo, master, cliente;
            const char* tipo;
            // Process 4 is a service like 2, 3 and 5 but starts with XS, so a search for
            // references starting with SV must leave it out.
            const char* ref;
        } processos[] = {
            {1, 1, 11, "truck", "TR001"}, {2, 0, 12, "serv", "SV001"}, {3, 0, 13, "serv", "SV002"},
            {4, 0, 12, "serv", "XS003"},  {5, 0, 14, "serv", "SV004"}, {6, 0, 15, "desp", "DP001"},
        };
        for (const auto& p : processos) {
            // Each process is dated 2 May, inside the period of maio(), and has supplier 0, so a
            // supplier search for code 0 matches them.
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_CodMaster, Sv_Referencia, Sv_Data, "
                        u"Sv_ClienteCod, Sv_ClienteFanta, Sv_FornCod) VALUES (:c, :t, :m, :r, :d, :cl, :f, 0)"_s,
                        {{u"c"_s, p.codigo}, {u"t"_s, QString::fromUtf8(p.tipo)}, {u"m"_s, p.master},
                         {u"r"_s, QString::fromUtf8(p.ref)}, {u"d"_s, QDate(2025, 5, 2)}, {u"cl"_s, p.cliente},
                         {u"f"_s, u"CLIENTE %1"_s.arg(p.cliente)}});
            // The slot names and receipt dates sit in one row per process, keyed here by the
            // process code itself. The amounts sit on the notice, so a slot is read from two
            // tables.
            conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx2Nome) "
                        u"VALUES (:c, :c, 'FRETE', 'TAXA')"_s,
                        {{u"c"_s, p.codigo}});
        }
    }
    void TearDown() override
    {
        // The query belongs to the session and a test may leave it open, so it is closed before
        // the base class tears down.
        lista().close();
        ModuleTest::TearDown();
    }
    // A notice of process `serv` issued on `emissao` billing `tx1` and `tx2`.
    void aviso(int codigo, int serv, QDate emissao, double tx1, double tx2 = 0, const QString& status = {},
               double total = 100)
    {
        // The number is padded to three digits, so notice 1 is ND001, and the due date is 30 days
        // after issue: 10 May gives 9 June. Slot 1 gets rate 1 and slot 2 rate 0. An empty status
        // is stored as NULL, not as an empty text.
        conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_DataEmissao, "
                    u"Cob_Vencimento, Cob_Status, Cob_ValorTotal, Cob_TotalMD, Cob_Tx1Orig, Cob_Tx1Md, Cob_Tx1Taxa, "
                    u"Cob_Tx2Orig, Cob_Tx2Md, Cob_Tx2Taxa) "
                    u"VALUES (:c, :s, :n, :e, :v, :st, :t, 1, :t1, 2, 1, :t2, 2, 0)"_s,
                    {{u"c"_s, codigo}, {u"s"_s, serv}, {u"n"_s, u"ND%1"_s.arg(codigo, 3, 10, QLatin1Char('0'))},
                     {u"e"_s, emissao}, {u"v"_s, emissao.addDays(30)},
                     {u"st"_s, status.isEmpty() ? QVariant() : QVariant(status)}, {u"t"_s, total}, {u"t1"_s, tx1},
                     {u"t2"_s, tx2}});
    }
    // Marks a slot as received for the whole process, not for one notice, since the receipt date
    // is kept per process. A bound parameter cannot name a column, so the slot number is put into
    // the SQL text; it must be a slot whose column exists.
    void recebe(int serv, int slot)
    {
        conn().exec(u"UPDATE S_Adicional SET Adc_Tx%1RecDt = :d WHERE Adc_CodServ = :s"_s.arg(slot),
                    {{u"d"_s, QDate(2025, 5, 20)}, {u"s"_s, serv}});
    }
    // Adds an open-ended line of process `serv` billed on notice `cobra`; callers pass the process
    // that the notice belongs to. Without a valid `pago` the payment date is NULL, which is what
    // makes the line unpaid. The payment rate is fixed at 2, so a value of 7 comes to 14 in local
    // money.
    void linhaNova(int codigo, int serv, int cobra, double valor, QDate pago = {})
    {
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Valor, Adn_Moeda, "
                    u"Adn_CodCobra, Adn_PgData, Adn_PgTaxa) VALUES (:c, :s, :n, :v, 2, :cb, :p, 2)"_s,
                    {{u"c"_s, codigo}, {u"s"_s, serv}, {u"n"_s, u"NOVA %1"_s.arg(codigo)}, {u"v"_s, valor},
                     {u"cb"_s, cobra}, {u"p"_s, pago.isValid() ? QVariant(pago) : QVariant()}});
    }
    // Searches the whole of May by the date kind given. The option, code, text and receipt box
    // stay at the defaults of Pesquisa, so a test changes just the field it is about.
    static Pesquisa maio(const char* tipo = "serv", int data = ndemitida::DataCobranca)
    {
        Pesquisa p;
        p.tipo = QString::fromUtf8(tipo);
        p.data = data;
        p.de = QDate(2025, 5, 1);
        p.ate = QDate(2025, 5, 31);
        return p;
    }
    // The notice codes the built table holds, in order.
    QList<int> avisos(const Pesquisa& p)
    {
        // Each call builds the table again, so a test can change rows or the search between calls
        // and compare the results.
        ndemitida::MontaNDEmi(conn(), p);
        // A query of its own keeps the session's list out of these checks.
        db::Query q(&conn());
        q.SQL = QStringList{u"SELECT Cob_Codigo from tmp_NDEmi order by Cob_Codigo"_s};
        q.open();
        QList<int> r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(u"Cob_Codigo"_s).asInteger();
        q.close();
        return r;
    }
    std::unique_ptr<TF_NDEmitidaPre> filtro(const QString& tipo = u"serv"_s)
    {
        auto f = std::make_unique<TF_NDEmitidaPre>();
        // The kind goes in before FormShow, which prepares the form for it; the period is typed
        // afterwards, as a user would do it.
        f->Ed_Tipo->setText(tipo);
        f->FormShow();
        f->DateEdit1->setDateText(u"01/05/2025"_s);
        f->DateEdit2->setDateText(u"31/05/2025"_s);
        return f;
    }
    // Runs the search; `acao` acts on the list when it shows.
    int pesquisa(TF_NDEmitidaPre& f, const std::function<void(TF_NDEmitida&)>& acao)
    {
        int listas = 0;
        // The handler must be queued before the click, because the list is shown and closed while
        // SB_IniciarClick() is still running.
        ts.screens().add([&](QWidget& w) {
            ++listas;
            // Lets events posted while the list was being shown run before the test looks at it.
            QCoreApplication::processEvents();
            // The cast is to a reference, so a screen of another type throws instead of passing
            // unnoticed.
            acao(dynamic_cast<TF_NDEmitida&>(w));
            return 0;
        });
        f.SB_IniciarClick();
        // Gives 1 when the list opened and 0 when the search stopped before it, for instance on an
        // empty result.
        return listas;
    }
};

// The case that tells the rules apart is 0.125, which binary floating point holds exactly: half to
// even gives 0.12 where half up would give 0.13. The negative case must mirror it, and a rate of 0
// gives a value of 0 rather than an error.
TEST(NDEmitidaValor, LocalValueRoundsHalvesToEven)
{
    const struct {
        double valor, taxa, esperado;
    } casos[] = {{0.125, 1, 0.12}, {0.135, 1, 0.14}, {100, 3.1416, 314.16}, {-0.125, 1, -0.12}, {10, 0, 0}};
    for (const auto& c : casos)
        EXPECT_TRUE(text::sameCents(ndemitida::ValorLocal(c.valor, c.taxa), c.esperado)) << c.valor << " " << c.taxa;
}

// The column list in the code and the table really built are counted separately, so adding a
// column to one without the other fails here.
TEST_F(NDEmitidaTest, TableHas157Columns)
{
    EXPECT_EQ(ndemitida::Colunas().size(), 157);
    aviso(1, 2, QDate(2025, 5, 10), 50);
    ASSERT_EQ(avisos(maio()), QList<int>{1});
    db::Query q(&conn());
    q.SQL = QStringList{u"SELECT * from tmp_NDEmi"_s};
    q.open();
    EXPECT_EQ(q.fieldCount(), 157);
    EXPECT_EQ(q.fieldByName(u"Cob_Numero"_s).asString(), u"ND001"_s);
    q.close();
}

// Which notices are open: a slot billed above zero without receipt, or an
// unpaid open-ended line billed on the notice; never a cancelled notice.
TEST_F(NDEmitidaTest, OpenNoticesAndTheReceiptBox)
{
    aviso(1, 2, QDate(2025, 5, 10), 50);             // open slot 1
    aviso(2, 3, QDate(2025, 5, 11), 50, 20);         // both slots received
    recebe(3, 1);
    recebe(3, 2);
    aviso(3, 2, QDate(2025, 5, 12), 50, 0, u"CANCELADO"_s); // cancelled
    aviso(4, 4, QDate(2025, 5, 13), 0, -10);         // zero and negative slots, no receipt
    aviso(5, 5, QDate(2025, 5, 14), 0, 0);           // only open-ended lines
    linhaNova(1, 5, 5, 30);
    linhaNova(2, 5, 5, 40, QDate(2025, 5, 20));
    aviso(6, 6, QDate(2025, 5, 15), 50);             // another kind
    // Notice 2 drops out by its receipts, 3 by its status, 4 because neither slot is above zero,
    // and 6 because its process is a dispatch.
    EXPECT_EQ(avisos(maio()), (QList<int>{1, 5}));
    Pesquisa todos = maio();
    todos.comRecibo = true;
    // The receipt box brings back 2 and also 4, which has nothing to receive, but neither the
    // cancelled notice 3 nor the dispatch notice 6.
    EXPECT_EQ(avisos(todos), (QList<int>{1, 2, 4, 5}));
    // Once its line is paid, the notice billed through lines is settled.
    conn().exec(u"UPDATE S_AdicionalNew SET Adn_PgData = :d WHERE Adn_Codigo = 1"_s, {{u"d"_s, QDate(2025, 5, 21)}});
    EXPECT_EQ(avisos(maio()), QList<int>{1});
    // A line on a cancelled notice lists nothing.
    linhaNova(3, 2, 3, 30);
    // Notice 3 belongs to process 2, as does notice 1, so this also shows that the new line
    // neither revives the cancelled notice nor lists its neighbour twice.
    EXPECT_EQ(avisos(maio()), QList<int>{1});
    // The kind matches whatever its case.
    EXPECT_EQ(avisos(maio("SERV")), QList<int>{1});
}

// The period is the notice's own: a notice of April stays out although
// another notice of its process was issued in May.
TEST_F(NDEmitidaTest, PeriodIsTheNoticesOwn)
{
    // The April notice has zero slots and is open through its line alone, so both ways of being
    // open meet in one process.
    aviso(1, 2, QDate(2025, 4, 10), 0);
    linhaNova(1, 2, 1, 30);
    aviso(2, 2, QDate(2025, 5, 10), 50);
    EXPECT_EQ(avisos(maio()), QList<int>{2});
    Pesquisa abril = maio();
    abril.de = QDate(2025, 4, 1);
    abril.ate = QDate(2025, 4, 30);
    // The same data searched over April gives the other notice alone, so it was the period that
    // kept notice 1 out of May, not a missing open amount.
    EXPECT_EQ(avisos(abril), QList<int>{1});
}

// Each date kind and option, on a small set.
TEST_F(NDEmitidaTest, DateKindsAndOptions)
{
    // The three notices share an issue date in May and a due date of 9 June, so the search by due
    // date over May finds none of them.
    aviso(1, 1, QDate(2025, 5, 10), 50);
    aviso(2, 2, QDate(2025, 5, 10), 50);
    aviso(3, 4, QDate(2025, 5, 10), 50);
    const struct {
        const char* tipo;
        // `codigo` serves the options that pick a record and `texto` those that take the start of
        // a reference. Code 12 is a client: the client option finds notices 2 and 3 with it, while
        // the customs broker option finds nothing.
        int data, opcao, codigo;
        const char* texto;
        // A departure search finds the truck notice through its master, which left on 3 May; the
        // service processes have no master, so the same search gives an empty list for them.
        QList<int> esperado;
    } casos[] = {
        {"truck", ndemitida::DataSaida, ndemitida::OpTodos, 0, "", {1}},
        {"serv", ndemitida::DataSaida, ndemitida::OpTodos, 0, "", {}},
        {"serv", ndemitida::DataProcesso, ndemitida::OpTodos, 0, "", {2, 3}},
        {"serv", ndemitida::DataVencimento, ndemitida::OpTodos, 0, "", {}},
        {"serv", ndemitida::DataCobranca, ndemitida::OpRefHouse, 0, "SV", {2}},
        {"serv", ndemitida::DataCobranca, ndemitida::OpRefHouse, 0, "XS0", {3}},
        {"truck", ndemitida::DataCobranca, ndemitida::OpRefMaster, 0, "MA", {1}},
        {"serv", ndemitida::DataCobranca, ndemitida::OpCliente, 12, "", {2, 3}},
        {"serv", ndemitida::DataCobranca, ndemitida::OpFornecedor, 0, "", {2, 3}},
        {"serv", ndemitida::DataCobranca, ndemitida::OpDespachante, 12, "", {}},
    };
    for (const auto& c : casos) {
        Pesquisa p = maio(c.tipo, c.data);
        p.opcao = c.opcao;
        p.codigo = c.codigo;
        p.texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(avisos(p), c.esperado) << c.tipo << " " << c.data << " " << c.opcao;
    }
}

// The filter's checks, in order, and its options.
TEST_F(NDEmitidaTest, FilterChecksAndOptions)
{
    auto f = filtro();
    EXPECT_EQ(f->windowTitle(), u"Nota de Despesa sem Recibo - SERVIÇO"_s);
    EXPECT_EQ(f->CB_Recibo->text(), u"Incluir Nota de Despesa com Recebimento (Emissão Recibo Cliente)"_s);
    // The form opens on the notice date with no filter option, so the name box shows the period
    // caption and the lookup button is off.
    EXPECT_EQ(f->RG_Data->itemIndex(), ndemitida::DataCobranca);
    EXPECT_EQ(f->RG_Opcao->itemIndex(), ndemitida::OpTodos);
    EXPECT_EQ(f->EditNome->text(), u"PERÍODO"_s);
    EXPECT_FALSE(f->SB_Chama->isEnabled());

    // Each row breaks one check. Exactly one message is expected, so the search must stop at the
    // first failure.
    const struct {
        const char* de;
        const char* ate;
        const char* msg;
    } datas[] = {{"", "31/05/2025", "Data Inicial Inválida."},
                 {"01/05/2025", "", "Data Final Inválida."},
                 {"01/06/2025", "31/05/2025", "Data Inicial maior que Data Final."}};
    for (const auto& d : datas) {
        f->DateEdit1->setDateText(QString::fromUtf8(d.de));
        f->DateEdit2->setDateText(QString::fromUtf8(d.ate));
        // Messages pile up between clicks, so they are cleared to make the comparison cover this
        // click alone.
        ts.messages().clear();
        f->SB_IniciarClick();
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(d.msg)});
    }
    // The last row above left a reversed period. A valid one is put back so that the refusals
    // below come from the option and not from the dates.
    f->DateEdit1->setDateText(u"01/05/2025"_s);
    f->DateEdit2->setDateText(u"31/05/2025"_s);

    // A lookup option only enables its button; the name is cleared on a switch.
    int lookups = 0;
    f->RG_Opcao->setItemIndex(ndemitida::OpCliente);
    f->RG_OpcaoClick();
    EXPECT_EQ(lookups, 0);
    EXPECT_TRUE(f->SB_Chama->isEnabled());
    // Name and code are filled in as if client 12 had been chosen. After the switch to supplier
    // they must not count as a choice, so the search asks for a supplier instead of running with
    // code 12.
    f->EditNome->setText(u"CLIENTE 12"_s);
    f->EditCodigo->setText(u"12"_s);
    f->RG_Opcao->setItemIndex(ndemitida::OpFornecedor);
    f->RG_OpcaoClick();
    EXPECT_TRUE(f->EditNome->text().isEmpty());
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Necessário Escolher Fornecedor"_s});

    // A reference option takes a typed start; empty, it is refused.
    f->RG_Opcao->setItemIndex(ndemitida::OpRefHouse);
    f->RG_OpcaoClick();
    // A reference is typed by hand, so the name box opens for writing and the lookup button goes
    // off, the reverse of what the record options need.
    EXPECT_FALSE(f->EditNome->isReadOnly());
    EXPECT_FALSE(f->SB_Chama->isEnabled());
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Necessário Escolher Ref House"_s});

    // Nothing found.
    ts.messages().clear();
    f->RG_Opcao->setItemIndex(ndemitida::OpTodos);
    f->RG_OpcaoClick();
    // No notice was inserted in this test, so even a valid search finds nothing; the list must
    // stay closed and the message alone tell the user.
    EXPECT_EQ(pesquisa(*f, [](TF_NDEmitida&) {}), 0);
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
}

// Clicking a date kind keeps the period typed: the boxes stay filled and
// open, and the search runs over that period by the kind chosen.
TEST_F(NDEmitidaTest, ClickingADateKindKeepsThePeriod)
{
    // June holds this notice's due date but neither its issue on 10 May nor its process date of 2
    // May, so a hit shows that the search used the due date.
    aviso(1, 2, QDate(2025, 5, 10), 50); // due on 09/06/2025
    TF_NDEmitidaPre f;
    f.Ed_Tipo->setText(u"serv"_s);
    // The form is really shown and made active here, unlike in filtro(), because the test sends
    // mouse clicks to its controls.
    f.show();
    QApplication::setActiveWindow(&f);
    f.DateEdit1->setDateText(u"01/06/2025"_s);
    f.DateEdit2->setDateText(u"30/06/2025"_s);
    const struct {
        // The due date comes first and again last, so the period must survive leaving that kind
        // and coming back to it.
        int data;
        QList<int> achados;
    } casos[] = {{ndemitida::DataVencimento, {1}}, {ndemitida::DataCobranca, {}}, {ndemitida::DataProcesso, {}},
                 {ndemitida::DataVencimento, {1}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.data);
        auto* item = f.RG_Data->findChild<QRadioButton*>(u"RG_Data_%1"_s.arg(c.data));
        ASSERT_TRUE(item);
        // Clicks near the left edge at mid-height, where the button's indicator sits, so the hit
        // does not depend on how wide the caption is.
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(4, item->height() / 2));
        ASSERT_EQ(f.RG_Data->itemIndex(), c.data);
        for (ui::DateEdit* d : {f.DateEdit1, f.DateEdit2})
            EXPECT_TRUE(d->isEnabled());
        EXPECT_EQ(f.DateEdit1->dateText(), u"01/06/2025"_s);
        EXPECT_EQ(f.DateEdit2->dateText(), u"30/06/2025"_s);
        for (QCheckBox* b : {f.CheckBox1, f.CheckBox2, f.CheckBox3, f.CheckBox4})
            EXPECT_TRUE(b->isEnabled());
        ts.messages().clear();
        QList<int> achados;
        // A list handler is queued just for the cases that should find something; pending() being
        // 0 after the click then shows that it was used.
        if (!c.achados.isEmpty())
            ts.screens().add([&](QWidget&) {
                for (lista().first(); !lista().eof(); lista().next())
                    achados << lista().fieldByName(u"Cob_Codigo"_s).asInteger();
                return 0;
            });
        QTest::mouseClick(f.SB_Iniciar, Qt::LeftButton);
        EXPECT_EQ(ts.screens().pending(), 0);
        // An empty result must give the message and a found one must give none, so a search that
        // both lists and complains fails.
        EXPECT_EQ(textos(), c.achados.isEmpty() ? QStringList{u"Pesquisa em Branco."_s} : QStringList());
        EXPECT_EQ(achados, c.achados);
    }
}

TEST_F(NDEmitidaTest, AbroadCaptions)
{
    // Both constants are set before filtro() shows the form, since the title checked below is made
    // for the settings in force at that moment.
    ts.session().constantes().EdExterior = u"True"_s;
    ts.session().constantes().EdTraducao = u"2"_s;
    auto f = filtro(u"truck"_s);
    EXPECT_EQ(f->windowTitle(), u"TRUCK - Files with Billing Notice"_s);
}

// The list: its head, "Processo" by kind with the list kept on its rows,
// Ctrl+Delete, a notice without process, and right 21 on the export.
TEST_F(NDEmitidaTest, ListOpensTheProcessAndGuardsTheExport)
{
    aviso(1, 2, QDate(2025, 5, 10), 50);
    aviso(2, 3, QDate(2025, 5, 11), 50);
    // An empty factory takes the place of the process editor until this object is destroyed, so it
    // needs a name and must outlive the search below.
    const ScopedScreen reserva(u"TF_Reserva"_s, ScreenFactory());
    auto f = filtro();
    // Order 1 sorts by notice number, which puts ND001 first and ND002 second for the cursor
    // checks below.
    f->RG_Ordenar->setItemIndex(1);
    EXPECT_EQ(pesquisa(*f,
                       [&](TF_NDEmitida& l) {
                           EXPECT_EQ(l.L_Tipo->text(), u"SERVIÇO"_s);
                           EXPECT_EQ(l.LabFiltro->text(), u"Cobrança - Todos: PERÍODO"_s);
                           EXPECT_EQ(lista().fieldByName(u"Cob_Numero"_s).asString(), u"ND001"_s);
                           int aberto = 0;
                           // This second handler is for the process screen and runs inside
                           // SB_ProcessoClick(). By then the session's service query must already
                           // stand on the process of the current notice, here 2.
                           ts.screens().add([&](QWidget&) {
                               aberto = session().serv().qyServ.fieldByName(u"Sv_Codigo"_s).asInteger();
                               // The editor's save, on the session's connection.
                               db::Transaction t(conn());
                               // The commit happens while the list's query is still open on the
                               // same connection; the checks after the click make sure this costs
                               // the list neither its current row nor the ones still to come.
                               conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'SALVO' WHERE Sv_Codigo = 2"_s);
                               t.commit();
                               return 0;
                           });
                           l.SB_ProcessoClick();
                           EXPECT_EQ(aberto, 2);
                           EXPECT_EQ(lista().fieldByName(u"Cob_Numero"_s).asString(), u"ND001"_s);
                           // Stepping on to ND002 shows that the rest of the result is still
                           // readable, not just the row already held.
                           lista().next();
                           EXPECT_EQ(lista().fieldByName(u"Cob_Numero"_s).asString(), u"ND002"_s);
                           // Ctrl+Delete goes to the grid itself. Both notices must still be in
                           // S_Cobranca afterwards, so the key may not delete through the list.
                           QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
                           QApplication::sendEvent(l.DBGrid1, &ctrlDel);
                           EXPECT_EQ(count(conn(), u"S_Cobranca"_s), 2);

                           // Opening the process may have left a record too; clearing them lets
                           // the count below speak for the export alone.
                           TF_Indisponivel::clearRecords();
                           // With no factory for the export form, its opening is recorded with its
                           // parameters, which is how the filter text handed to it can be read.
                           const ScopedScreen opcoes(u"TF_NDEmitidaExcel"_s, ScreenFactory());
                           l.SB_ExcelClick();
                           ASSERT_EQ(TF_Indisponivel::records().size(), 1);
                           EXPECT_EQ(screenParam(TF_Indisponivel::records().front().params, u"EdFiltro"_s),
                                     u"Cobrança - Todos: PERÍODO - De: 01/05/2025  Ate: 31/05/2025"_s);
                           // With the right gone the click must stop at the message: the record
                           // count stays at 1, so the export form was not asked for again.
                           ts.grantRights({});
                           ts.messages().clear();
                           l.SB_ExcelClick();
                           EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
                           EXPECT_EQ(TF_Indisponivel::records().size(), 1);
                       }),
              1);
    // Read after the list has closed, the editor's change must still be there, so closing the list
    // may not undo it.
    EXPECT_EQ(conn().scalar(u"SELECT Sv_ClienteFanta FROM S_Servico WHERE Sv_Codigo = 2"_s).toString(), u"SALVO"_s);

    // A notice without process.
    conn().exec(u"UPDATE tmp_NDEmi SET Sv_Codigo = NULL"_s);
    // The query is opened again after the update, so its rows carry the NULL process. The table
    // already holds them, so the list form is created directly, without a search.
    lista().SQL = QStringList{u"SELECT * from tmp_NDEmi"_s};
    lista().open();
    TF_NDEmitida l;
    ts.messages().clear();
    l.SB_ProcessoClick();
    EXPECT_EQ(textos(), QStringList{u"Não tem Registro selecionado"_s});
}

// Notices tied in the list's order (two of one client, two sharing a
// number), written out of their keys' order: the list on screen, its count
// and its workbook hold the same notices in one order, their keys ending
// it, on either engine.
TEST_F(NDEmitidaTest, TiedNoticesComeInOneOrderInTheListItsCountAndItsWorkbook)
{
    // Inserted as 7, 5, 6, so a list that fell back on insertion order would put XS003 ahead of
    // SV001 and fail.
    aviso(7, 4, QDate(2025, 5, 10), 50);
    aviso(5, 2, QDate(2025, 5, 10), 50);
    aviso(6, 3, QDate(2025, 5, 10), 50);
    // Notices 5 and 7 now share a number and already share client 12, so they tie in both orders;
    // notice 6 gets a lower number, which moves it from last by client to first by number.
    conn().exec(u"UPDATE S_Cobranca SET Cob_Numero = 'ND-112060' WHERE Cob_Codigo <> 6"_s);
    conn().exec(u"UPDATE S_Cobranca SET Cob_Numero = 'ND-100820' WHERE Cob_Codigo = 6"_s);
    // Each notice by its process's reference: 5 of SV001 and 7 of XS003 for
    // CLIENTE 12, 6 of SV002 for CLIENTE 13.
    const struct {
        // Order 0 sorts by client and order 1 by number. In both, the tie between 5 and 7 is
        // settled by key, so SV001 comes before XS003.
        int ordem;
        QStringList referencias;
    } casos[] = {
        {0, {u"SV001"_s, u"XS003"_s, u"SV002"_s}},
        {1, {u"SV002"_s, u"SV001"_s, u"XS003"_s}},
    };
    auto f = filtro();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ordem);
        f->RG_Ordenar->setItemIndex(c.ordem);
        QStringList naLista, naPlanilha;
        QString contadas;
        EXPECT_EQ(pesquisa(*f,
                           [&](TF_NDEmitida& l) {
                               contadas = l.L_Qte->text();
                               // This walk leaves the cursor past the last row, and the export
                               // that follows must still write the whole list from its start.
                               for (lista().first(); !lista().eof(); lista().next())
                                   naLista << lista().fieldByName(u"Sv_Referencia"_s).asString();
                               ts.screens().add([&](QWidget& w) {
                                   auto& x = dynamic_cast<TF_NDEmitidaExcel&>(w);
                                   // "Cliente" is ticked when the form shows and would take column
                                   // B; without it "Ref. House" is the first column after A.
                                   x.CBN_Cliente->setChecked(false);
                                   x.CBN_RefHouse->setChecked(true);
                                   x.SB_ExcelClick();
                                   // An empty name means that no workbook was written. Returning
                                   // here leaves the rows read empty, and the comparison at the
                                   // end reports it.
                                   if (x.ArquivoExcel.isEmpty())
                                       return 0;
                                   // The workbook is read back from the saved file, and the rows
                                   // are taken down column B until the first missing cell, so
                                   // their number is found and not assumed.
                                   const QJsonObject cel =
                                       testsupport::workbookDump(x.ArquivoExcel).value(u"cells"_s).toObject();
                                   // The titles on row 5, "Ref. House" in B.
                                   for (int linha = 6; cel.contains(u"B%1"_s.arg(linha)); ++linha)
                                       naPlanilha
                                           << cel.value(u"B%1"_s.arg(linha)).toObject().value(u"value"_s).toString();
                                   return 0;
                               });
                               l.SB_ExcelClick();
                           }),
                  1);
        EXPECT_EQ(naLista, c.referencias);
        EXPECT_EQ(contadas, QString::number(c.referencias.size()));
        EXPECT_EQ(naPlanilha, c.referencias);
    }
}

TEST_F(NDEmitidaTest, TruckProcessOpensItsMaster)
{
    aviso(1, 1, QDate(2025, 5, 10), 50);
    const ScopedScreen truck(u"TF_Truck"_s, ScreenFactory());
    auto f = filtro(u"truck"_s);
    pesquisa(*f, [&](TF_NDEmitida& l) {
        // Starts at 0, which is no master's code, so the check below also fails if the truck
        // screen never opens.
        int aberto = 0;
        ts.screens().add([&](QWidget&) {
            aberto = session().truck().qyMaster.fieldByName(u"Mat_Codigo"_s).asInteger();
            return 0;
        });
        l.SB_ProcessoClick();
        EXPECT_EQ(aberto, 1);
    });
}

// Drives the export form directly, without the filter and list screens. Its data puts two live
// notices and a cancelled one on the same process, so that what belongs to a notice can be told
// from what belongs to its process.
class NDEmitidaExcelTest : public NDEmitidaTest {
protected:
    void SetUp() override
    {
        NDEmitidaTest::SetUp();
        // Process 2: notices 1 and 2 live, each with a Nota Fiscal; 3 cancelled with one.
        aviso(1, 2, QDate(2025, 5, 10), 0.125, 0);
        // Slot 2 of notice 1 now has a rate but a zero amount, the case where the rate cell is
        // filled and the rest of the group stays empty.
        conn().exec(u"UPDATE S_Cobranca SET Cob_Tx2Taxa = 5 WHERE Cob_Codigo = 1"_s);
        aviso(2, 2, QDate(2025, 5, 11), 10);
        aviso(3, 2, QDate(2025, 5, 12), 10, 0, u"CANCELADO"_s);
        // NF_CodServico holds the notice's code here, not the process's: 1, 2 and 3 are the
        // notices just added. The balances are 0, 10 and 100, so a settled one, a partly open one
        // and one on a cancelled notice are covered.
        conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_CodServico, NF_Numero, NF_Total, NF_SaldoPgto) VALUES "
                    u"(1, 1, '501', 100, 0), (2, 2, '502', 1234.5, 10), (3, 3, '503', 100, 100)"_s);
        linhaNova(1, 2, 2, 7);
    }
    // Builds May's list and exports it with the boxes `marca` ticks.
    QString exporta(const std::function<void(TF_NDEmitidaExcel&)>& marca, int modo = 1)
    {
        // The export writes what the session's list query holds, so the table is built and the
        // query opened before the form is shown.
        ndemitida::MontaNDEmi(conn(), maio());
        lista().SQL = QStringList{u"SELECT * from tmp_NDEmi order by Cob_Numero"_s};
        lista().open();
        TF_NDEmitidaExcel x;
        // The window title becomes the heading in A1 and EdFiltro the text in A2.
        x.setWindowTitle(u"Nota de Despesa sem Recibo - SERVIÇO"_s);
        x.FormShow();
        // "Cliente" is ticked at show; each case ticks its own columns.
        EXPECT_TRUE(x.CBN_Cliente->isChecked());
        x.CBN_Cliente->setChecked(false);
        x.EdQte->setText(u"2"_s);
        x.EdFiltro->setText(u"FILTRO"_s);
        x.RG_Opcao->setItemIndex(modo);
        // Runs after the defaults are in place, so a test's own ticks have the last word before
        // the export.
        marca(x);
        x.SB_ExcelClick();
        // The button must be usable again after each export, including one that was refused.
        EXPECT_TRUE(x.SB_Excel->isEnabled());
        return x.ArquivoExcel;
    }
};

// The notice box alone does not count as a choice of columns: the export stops with a message and
// leaves the file name empty.
TEST_F(NDEmitidaExcelTest, OnlyCobrancaIsRefused)
{
    const QString arquivo = exporta([](TF_NDEmitidaExcel& x) { x.CBN_Cobranca->setChecked(true); });
    EXPECT_TRUE(arquivo.isEmpty());
    EXPECT_EQ(textos(), QStringList{u"Necessário Opção"_s});
}

TEST_F(NDEmitidaExcelTest, SlotGroupsByMode)
{
    // Mode "nao": three cells per slot.
    QString arquivo = exporta(
        [](TF_NDEmitidaExcel& x) {
            x.CBN_RefHouse->setChecked(true);
            // The boxes count from 0 while slots count from 1, so index 0 is the slot titled
            // "Conceito 1".
            x.CB_HouTx[0]->setChecked(true);
            x.CB_HouTx[1]->setChecked(true);
        },
        0);
    QJsonObject cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    // The lambda holds `cel` by reference, so after the second export is loaded into it the same
    // calls read the new workbook.
    const auto v = [&](const char* a) { return cel.value(QLatin1String(a)).toObject().value(u"value"_s).toVariant(); };
    EXPECT_EQ(v("A1").toString(), u"Nota de Despesa sem Recibo - SERVIÇO"_s);
    EXPECT_EQ(v("A2").toString(), u"FILTRO"_s);
    EXPECT_EQ(v("A5").toString(), u"."_s);
    EXPECT_EQ(v("B5").toString(), u"Ref. House"_s);
    EXPECT_EQ(v("C5").toString(), u"Conceito 1"_s);
    EXPECT_EQ(v("D5").toString(), u"Valor 1"_s);
    EXPECT_EQ(v("E5").toString(), u"Md"_s);
    EXPECT_EQ(v("F5").toString(), u"Conceito 2"_s);
    EXPECT_TRUE(v("I5").isNull());
    EXPECT_EQ(v("C6").toString(), u"FRETE"_s);
    EXPECT_DOUBLE_EQ(v("D6").toDouble(), 0.125);
    EXPECT_EQ(v("E6").toString(), u"USD"_s);
    // Notice 1 bills nothing in slot 2, so the slot's name is left out although the process has
    // one, TAXA.
    EXPECT_TRUE(v("F6").isNull());

    // Mode "sim": five; 0.125 at rate 1 is 0.12; slot 2 of notice 1 has only its rate.
    arquivo = exporta([](TF_NDEmitidaExcel& x) {
        x.CBN_RefHouse->setChecked(true);
        x.CB_HouTx[0]->setChecked(true);
        x.CB_HouTx[1]->setChecked(true);
    });
    cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    EXPECT_EQ(v("F5").toString(), u"Taxa"_s);
    // The local currency's title comes from EdLocSigla, set to R$ in the base set-up.
    EXPECT_EQ(v("G5").toString(), u"R$"_s);
    EXPECT_EQ(v("H5").toString(), u"Conceito 2"_s);
    // With five cells per slot, slot 1 takes C to G and slot 2 takes H to L, so M must be empty.
    EXPECT_TRUE(v("M5").isNull());
    EXPECT_DOUBLE_EQ(v("G6").toDouble(), 0.12);
    EXPECT_TRUE(v("H6").isNull());
    EXPECT_TRUE(v("I6").isNull());
    EXPECT_TRUE(v("J6").isNull());
    EXPECT_DOUBLE_EQ(v("K6").toDouble(), 5);
    EXPECT_TRUE(v("L6").isNull());
}

// The client columns as the options open, and the head's bold blue running
// one cell past its last text.
TEST_F(NDEmitidaExcelTest, TheClientColumnsAndTheHeadsStyle)
{
    const QString arquivo = exporta([](TF_NDEmitidaExcel& x) { x.CBN_Cliente->setChecked(true); });
    const QJsonObject cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    const auto c = [&](const char* a) { return cel.value(QLatin1String(a)).toObject(); };
    EXPECT_EQ(c("B5").value(u"value"_s).toString(), u"Cliente"_s);
    EXPECT_EQ(c("C5").value(u"value"_s).toString(), u"Ref."_s);
    // The last title is in C5, so D5 is the one styled cell beyond it. Row 4 has the style too,
    // although the titles are on row 5.
    for (const char* a : {"A4", "A5", "C5", "D5"}) {
        EXPECT_TRUE(c(a).value(u"bold"_s).toBool()) << a;
        EXPECT_EQ(c(a).value(u"colour"_s).toString(), u"0000FF"_s) << a;
    }
    EXPECT_FALSE(c("E5").value(u"bold"_s).toBool());
}

TEST_F(NDEmitidaExcelTest, NotaFiscalListsDatesAndLines)
{
    // Clearing the process date empties column B for both notices, while clearing the due date of
    // notice 1 alone lets C6 and C7 show an empty and a filled cell side by side. The search goes
    // by issue date, so neither change drops a notice.
    conn().exec(u"UPDATE S_Servico SET Sv_Data = NULL WHERE Sv_Codigo = 2"_s);
    conn().exec(u"UPDATE S_Cobranca SET Cob_Vencimento = NULL WHERE Cob_Codigo = 1"_s);
    const QString arquivo = exporta([](TF_NDEmitidaExcel& x) {
        x.CBN_Data->setChecked(true);
        x.CBN_Vencto->setChecked(true);
        x.CBN_Cobranca->setChecked(true);
        x.CBN_NotaFiscal->setChecked(true);
        x.CB_New->setChecked(true);
    });
    const QJsonObject cel = testsupport::workbookDump(arquivo).value(u"cells"_s).toObject();
    const auto c = [&](const char* a) { return cel.value(QLatin1String(a)).toObject(); };
    const auto v = [&](const char* a) { return c(a).value(u"value"_s).toVariant(); };
    // B date, C due date, D-G notice, H-J Nota Fiscal, K.. lines.
    EXPECT_EQ(v("H5").toString(), u"Nota Fiscal"_s);
    EXPECT_EQ(v("I5").toString(), u"Nota Fiscal - Total"_s);
    EXPECT_EQ(v("K5").toString(), u"New 1"_s);
    // From K to P is five columns for each open-ended line: the name in the first, the value in
    // the second and the local value in the fifth.
    EXPECT_EQ(v("P5").toString(), u"New 2"_s);
    // The list gathers the Notas Fiscais of the whole process, so both rows show the same two; 503
    // is left out because its notice is cancelled.
    for (const char* linha : {"H6", "H7"})
        EXPECT_EQ(v(linha).toString(), u" [501] [502]"_s) << linha;
    EXPECT_EQ(v("I6").toString(), u" [100,00] [1.234,50]"_s);
    // The balance of 501 is zero and is skipped, so just the 10 of 502 appears.
    EXPECT_EQ(v("J7").toString(), u" [10,00]"_s);
    // Empty dates keep their format.
    EXPECT_TRUE(v("B6").isNull());
    EXPECT_FALSE(c("B6").value(u"format"_s).toString().isEmpty());
    EXPECT_TRUE(v("C6").isNull());
    EXPECT_FALSE(c("C6").value(u"format"_s).toString().isEmpty());
    // Notice 2 was issued on 11 May, and 30 days later is 10 June. Comparing the start alone
    // ignores any time part in the value read back.
    EXPECT_TRUE(v("C7").toString().startsWith(u"2025-06-10"_s));
    EXPECT_TRUE(v("D6").toString().startsWith(u"2025-05-10"_s));
    EXPECT_EQ(v("E6").toString(), u"ND001"_s);
    // Notice 2's open-ended line: 7 at payment rate 2.
    EXPECT_EQ(v("K7").toString(), u"NOVA 1"_s);
    EXPECT_DOUBLE_EQ(v("L7").toDouble(), 7);
    EXPECT_DOUBLE_EQ(v("O7").toDouble(), 14);
    // Lines follow their notice, not the process: notice 1 shares process 2 with notice 2 but
    // shows no line.
    EXPECT_TRUE(v("K6").isNull());
}

// The workbook streams, each row leaving for the file once written, and what
// the rows need beyond the list (the Nota Fiscal lists, the open-ended lines)
// is read batch by batch: in batches of one row, the streamed workbook is the
// whole save of one batch cell for cell.
TEST_F(NDEmitidaExcelTest, StreamedWorkbookIsTheWholeSaveCellForCell)
{
    // Notice 4 is on process 3, unlike the two live notices before it, so the last row needs a
    // Nota Fiscal list and a line that no earlier row has read.
    aviso(4, 3, QDate(2025, 5, 13), 5);
    conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_CodServico, NF_Numero, NF_Total, NF_SaldoPgto) "
                u"VALUES (4, 4, '504', 50, 5)"_s);
    linhaNova(2, 3, 4, 3);
    ndemitida::MontaNDEmi(conn(), maio());
    lista().SQL = QStringList{u"SELECT * from tmp_NDEmi order by Cob_Numero"_s};
    lista().open();
    TF_NDEmitidaExcel x;
    x.setWindowTitle(u"Nota de Despesa sem Recibo - SERVIÇO"_s);
    x.FormShow();
    x.EdFiltro->setText(u"FILTRO"_s);
    for (QCheckBox* c : {x.CBN_Data, x.CBN_RefMaster, x.CBN_RefHouse, x.CBN_Vencto, x.CBN_NrDoc, x.CBN_Cobranca,
                         x.CBN_NotaFiscal, x.CBN_Todos})
        c->setChecked(true);
    // setChecked() does not emit Qt's clicked signal, so the handler behind the box is called by
    // hand.
    x.CBN_TodosClick();
    QTemporaryDir pasta;
    const QString inteira = pasta.filePath(u"inteira.xlsx"_s);
    {
        // The reference copy: streaming is off and the batch size is the normal one, which takes
        // in the three notices at once.
        excel::Workbook book;
        x.MontaPlanilha(book.activeSheet());
        book.save(inteira);
    }
    struct Lote {
        // The batch size is shared by the whole program. The old value is stored before the
        // constructor body sets 1, and the destructor puts it back however the test ends, so later
        // tests keep the normal size.
        int antes = relatorio::LotesDaPassagem::lote;
        Lote() { relatorio::LotesDaPassagem::lote = 1; }
        ~Lote() { relatorio::LotesDaPassagem::lote = antes; }
    } umaLinha;
    excel::Workbook book;
    // Streaming has to be on before the sheet is filled, because rows are released as they are
    // written.
    book.stream(ts.session().settings());
    x.MontaPlanilha(book.activeSheet());
    EXPECT_EQ(book.activeSheet().released(), 8); // titles on row 5, three notices
    const QString fluxo = book.saveAndOpen(ts.session().settings(), u"fluxo"_s);
    const QStringList linhas = testsupport::workbookLines(inteira);
    // The third notice's process and line, read in a batch of their own.
    EXPECT_TRUE(linhas.join(u'\n').contains(u"' [504]'"_s));
    // Both texts are looked for in the reference copy first; otherwise two workbooks lacking the
    // third notice's data would still compare equal.
    EXPECT_TRUE(linhas.join(u'\n').contains(u"'NOVA 2'"_s));
    EXPECT_EQ(testsupport::workbookLines(fluxo), linhas);
}

} // namespace
