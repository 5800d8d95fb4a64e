// The process search and its list (which processes each search finds, which
// screen the hits open, the refusals that run nothing, the list's locate),
// and the editor's parties: pick buttons, the responsible persons a client
// brings, the branch chooser and the registration buttons.
#include "support/ReservaEditor.h"
#include "support/ModuleTest.h"

#include "company/U_FilialEscolhe.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaFornPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "processes/ProcessScreens.h"
#include "processes/U_Reserva.h"
#include "processes/U_ReservaPre.h"
#include "processes/U_ReservaProcura.h"
#include "registrations/U_Cliente.h"
#include "registrations/U_Fornecedor.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What the editor saw when it opened.
struct Abertura {
    // Reference of the row the editor stood on, taken before registra walks the query. With a list
    // in between, it tells which row was confirmed.
    QString atual;
    // References of the whole result in the query's own order, so one comparison checks the filter
    // and the sorting together.
    QStringList refs;
    QString servico, expImp, grupo;
};

// Fixture for the search tests: processo fills the table, a test drives TF_ReservaPre, and what
// the editor was opened over is left in aberturas. The query closes once a search ends, so the
// assertions work on those copies and not on live rows.
class ReservaPreTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.session().constantes().EUsuCodigo = u"12"_s;
    }

    // The session's one process query, which the filter, the list and the editor all share. A
    // handler run while a screen is open can therefore read the current row here, and moving the
    // cursor here moves it for the screen too.
    db::Query& sv() { return ts.session().serv().qyServ; }

    // Inserts one process row. The three base columns come first and `mais` is appended, so a
    // column must not be repeated in `mais`: its name would appear twice in the INSERT. A column
    // not given is left out of the statement.
    void processo(int codigo, const QString& ref, const QString& tipo = u"serv"_s, const db::ParamList& mais = {})
    {
        db::ParamList v{{u"Sv_Codigo"_s, codigo}, {u"Sv_Referencia"_s, ref}, {u"Sv_TipoParam"_s, tipo}};
        v.insert(v.end(), mais.begin(), mais.end());
        QStringList cols;
        for (const auto& c : v)
            cols << c.first;
        // The template already holds the first colon and the second separator brings the others,
        // so two columns give "(A, B) VALUES (:A, :B)". The two-argument arg() fills both places
        // in one pass.
        conn().exec(u"INSERT INTO S_Servico (%1) VALUES (:%2)"_s.arg(cols.join(u", "_s), cols.join(u", :"_s)), v);
    }

    // The next editor records its opening and closes.
    void gravaEditor()
    {
        // Queues one handler for TF_Reserva, so it has to be called before the click that opens
        // the editor. It suits tests that queue their screens one by one; busca has its own
        // script.
        ts.screens().add<TF_Reserva>([this](TF_Reserva& f) {
            registra(f);
            return 0;
        });
    }
    void registra(TF_Reserva& f)
    {
        {
            Abertura a;
            // Has to be read before the loop below, which leaves the query at its end and loses
            // the row the editor was opened on.
            a.atual = sv().fieldByName(u"Sv_Referencia"_s).asString();
            a.servico = f.EditServ->text();
            a.expImp = f.EditExpImp->text();
            a.grupo = f.GB_Serv->title();
            for (sv().first(); !sv().eof(); sv().next())
                a.refs << sv().fieldByName(u"Sv_Referencia"_s).asString();
            aberturas.push_back(a);
        }
    }

    // The search of option `opcao` for `valor`; a list is confirmed on its
    // first row. The processes the editor was opened over (none: not opened).
    QStringList busca(TF_ReservaPre& f, int opcao, const QString& valor, int fim = 2, int status = 3, int ordem = 0)
    {
        // Set by index and not clicked. The options passed to this helper are text searches; the
        // party options 2 and 3 are clicked in their own tests, because the click is what opens
        // their lookup.
        f.RG_Pesquisa->setItemIndex(opcao);
        f.Ed_Nome->setText(valor);
        // The defaults filter nothing: finalisation 2 takes open and finalised processes alike,
        // and status 3 takes every status. Order 0 is by reference.
        f.RG_Finalizados->setItemIndex(fim);
        f.RG_Status->setItemIndex(status);
        f.RG_Ordenar->setItemIndex(ordem);
        // Results of an earlier search are dropped first, so that an empty answer means this
        // search opened no editor.
        aberturas.clear();
        abertas.clear();
        ts.messages().clear();
        ts.screens().clear();
        // A script of its own: a step the search did not need goes with it.
        ui::ModalScript script;
        // Two steps cover the longest path, the list and then the editor. One hit uses a single
        // step and no hit uses none, so the same script serves all three outcomes.
        for (int passo = 0; passo < 2; ++passo)
            script.add([this](QWidget& w) {
                abertas << w.objectName();
                // The step does not know beforehand which screen comes, so it goes by the type. A
                // list is confirmed where it stands and its result handed back; an editor is
                // recorded and closed.
                if (auto* l = dynamic_cast<TF_ReservaProcura*>(&w)) {
                    l->SB_OKClick();
                    return l->result();
                }
                if (auto* e = dynamic_cast<TF_Reserva*>(&w))
                    registra(*e);
                return 0;
            });
        f.SB_OKClick();
        // An empty list stands for "no editor opened", which back() on an empty vector could not
        // tell.
        return aberturas.empty() ? QStringList() : aberturas.back().refs;
    }

    // One entry for each editor opened, in opening order.
    std::vector<Abertura> aberturas;
    QStringList abertas; // the screens a search opened
};

TEST_F(ReservaPreTest, AReferencePrefixFindsTheKindsProcessesAndTheHitsDecideTheScreen)
{
    // Codes 1 and 2 have their references in reverse order, so the expected 00001 before 00002
    // comes from the sorting and not from the insertion. Process 3 also starts with "25/" but is
    // of the kind "desp", so a search for "serv" must leave it out.
    processo(1, u"25/00002-S"_s);
    processo(2, u"25/00001-S"_s);
    processo(3, u"25/00003-D"_s, u"desp"_s);
    processo(4, u"24/00001-S"_s);
    TF_ReservaPre f;
    f.Epp_Serv->setText(u"serv"_s);
    f.Epp_ExpImp->setText(QString());

    EXPECT_EQ(busca(f, 0, u"25/"_s), (QStringList{u"25/00001-S"_s, u"25/00002-S"_s}));
    EXPECT_EQ(abertas, (QStringList{u"F_ReservaProcura"_s, u"F_Reserva"_s}));
    EXPECT_EQ(aberturas.back().atual, u"25/00001-S"_s);
    EXPECT_EQ(aberturas.back().servico, u"serv"_s);
    EXPECT_EQ(aberturas.back().grupo, u"Serviço"_s);
    EXPECT_FALSE(sv().active()) << "the filter closes the result";

    EXPECT_EQ(busca(f, 0, u"24/"_s), QStringList{u"24/00001-S"_s});
    EXPECT_EQ(abertas, QStringList{u"F_Reserva"_s}) << "one hit opens the editor at once";

    EXPECT_TRUE(busca(f, 0, u"23/"_s).isEmpty());
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);

    // The list shows what was searched, its order and its count.
    ts.screens().clear();
    ts.screens().add<TF_ReservaProcura>([](TF_ReservaProcura& l) {
        QCoreApplication::processEvents(); // the count follows the first rows
        EXPECT_EQ(l.L_Qte->text(), u"2"_s);
        EXPECT_EQ(l.Label3->text(), u"Pesquisa Referência: 25/"_s);
        EXPECT_EQ(l.Label2->text(), u"Ordenado por Referência"_s);
        EXPECT_EQ(l.windowTitle(), u"Serviço - Lançamento - Procura"_s);
        // Ed_Order has two uses: on opening it holds the key of the order, such as "forn", and on
        // leaving it holds the outcome, "Abort" here and "OK" when a row is confirmed.
        l.BB_FecharClick();
        EXPECT_EQ(l.Ed_Order->text(), u"Abort"_s);
        return l.result();
    });
    aberturas.clear();
    f.Ed_Nome->setText(u"25/"_s);
    f.SB_OKClick();
    EXPECT_TRUE(aberturas.empty()) << "a list closed opens nothing";
}

TEST_F(ReservaPreTest, StatusFinalisationAndColumnsFilterAsTheirRulesSay)
{
    // Each searched column is filled on a single process, so the hit also tells which column an
    // option looked at: option 6 finds A1 by Sv_StatusServico, 5 finds A3 by Sv_ClienteRef, 7
    // finds A4 by Sv_FornRef and 1 finds A4 by Sv_NrConhecimento.
    processo(1, u"A1"_s, u"serv"_s, {{u"Sv_Status"_s, u"Cota"_s}, {u"Sv_StatusServico"_s, u"AGUARDA DOC"_s}});
    processo(2, u"A2"_s, u"serv"_s, {{u"Sv_Status"_s, u"Book"_s}, {u"Sv_Finaliza"_s, QDate(2025, 3, 1)}});
    processo(3, u"A3"_s, u"serv"_s, {{u"Sv_Status"_s, u"Canc"_s}, {u"Sv_ClienteRef"_s, u"PO_7"_s}});
    processo(4, u"A4"_s, u"serv"_s, {{u"Sv_FornRef"_s, u"PO%7"_s}, {u"Sv_NrConhecimento"_s, u"MSC123"_s}});
    TF_ReservaPre f;
    f.Epp_Serv->setText(u"serv"_s);
    // fim 0 takes the open processes, 1 the finalised ones and 2 both; status 0 is "Cota", 1
    // "Book", 2 "Canc" and 3 any. Searching "P%7" reaches "PO_7" because "%" may stand for "O_";
    // read literally it would find nothing.
    const struct {
        int opcao;
        const char* valor;
        int fim, status;
        QStringList achados;
    } casos[] = {
        {0, "A", 2, 1, {u"A2"_s, u"A4"_s}}, // "Book" takes the processes without status
        {0, "A", 2, 0, {u"A1"_s}},
        {0, "A", 2, 2, {u"A3"_s}},
        {0, "A", 0, 3, {u"A1"_s, u"A3"_s, u"A4"_s}}, // open: no finalisation date
        {0, "A", 1, 3, {u"A2"_s}},
        {6, "AGUARDA", 2, 3, {u"A1"_s}}, // the agenda's follow-up text
        {5, "PO_", 2, 3, {u"A3"_s}},     // "_" stands for any one character
        {7, "PO%", 2, 3, {u"A4"_s}},     // and "%" for any text
        {5, "P%7", 2, 3, {u"A3"_s}},
        {1, "MSC", 2, 3, {u"A4"_s}},
    };
    for (const auto& c : casos) {
        // Names the failing row by its inputs: the first one reads "0A21", for option 0, text "A",
        // finalisation 2 and status 1.
        SCOPED_TRACE(std::to_string(c.opcao) + c.valor + std::to_string(c.fim) + std::to_string(c.status));
        EXPECT_EQ(busca(f, c.opcao, QString::fromUtf8(c.valor), c.fim, c.status), c.achados);
    }
}

TEST_F(ReservaPreTest, AMissingNameOrPartyRunsNothing)
{
    processo(1, u"A1"_s);
    TF_ReservaPre f;
    f.Epp_Serv->setText(u"serv"_s);
    // The SQL as it stood before any search, compared at the end: a refused search must leave the
    // statement alone as well as the query closed.
    const QStringList desenho = sv().SQL;
    // "Cliente" chosen, its lookup closed without a choice.
    ts.screens().add<TF_ChamaClientePre>([](TF_ChamaClientePre& c) {
        c.reject();
        return 0;
    });
    // The click, unlike setItemIndex, opens the lookup. Cancelling it does not undo the choice:
    // the option stays on "Cliente", with the name read-only and the button to call the lookup
    // again enabled.
    f.RG_Pesquisa->item(2)->click();
    EXPECT_TRUE(f.SB_Chama->isEnabled());
    EXPECT_TRUE(f.Ed_Nome->isReadOnly());
    EXPECT_EQ(f.GB_Nome->title(), u"Cliente"_s);
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite um Nome parcial ou total:"_s);
    // A name without a numeric code.
    f.Ed_Nome->setText(u"ACME"_s);
    f.Epp_Codigo->setText(u"X"_s);
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Escolher a opção:"_s);
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_ChamaClientePre"_s});
    EXPECT_EQ(sv().SQL, desenho) << "nothing was searched";
    EXPECT_FALSE(sv().active());
}

TEST_F(ReservaPreTest, APartyPickedIsSearchedByItsCode)
{
    conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Razao, Fo_Fantasia) VALUES (7, 'ZETA SA', 'ZETA')"_s);
    // Neither process stores a supplier name, only a code, so finding A1 for "ZETA" shows that the
    // search went by code 7. Process 2, under code 8, must stay out.
    processo(1, u"A1"_s, u"serv"_s, {{u"Sv_FornCod"_s, 7}});
    processo(2, u"A2"_s, u"serv"_s, {{u"Sv_FornCod"_s, 8}});
    TF_ReservaPre f;
    f.Epp_Serv->setText(u"serv"_s);
    ts.screens().add<TF_ChamaFornPre>([](TF_ChamaFornPre& c) {
        c.Edit1->setText(u"ZETA"_s);
        c.SB_OKClick();
        return c.result();
    });
    // Runs the lookup queued above and fills two fields: the code that the search will use and the
    // trade name shown to the user.
    f.RG_Pesquisa->item(3)->click();
    EXPECT_EQ(f.Epp_Codigo->text(), u"7"_s);
    EXPECT_EQ(f.Ed_Nome->text(), u"ZETA"_s);
    // Queued after the lookup has been used up. The single hit goes straight to the editor, so no
    // handler for the list is needed.
    gravaEditor();
    f.SB_OKClick();
    ASSERT_EQ(aberturas.size(), 1u);
    EXPECT_EQ(aberturas[0].refs, QStringList{u"A1"_s});
}

TEST_F(ReservaPreTest, OrderedBySupplierTheListLocatesByItsNameAndEnterOpensThatRow)
{
    // By supplier the order is ALFA, DELTA, GAMMA, that is B2, B3, B1, which differs from both the
    // code order and the reference order.
    processo(1, u"B1"_s, u"serv"_s, {{u"Sv_FornFanta"_s, u"GAMMA"_s}});
    processo(2, u"B2"_s, u"serv"_s, {{u"Sv_FornFanta"_s, u"ALFA"_s}});
    processo(3, u"B3"_s, u"serv"_s, {{u"Sv_FornFanta"_s, u"DELTA"_s}});
    TF_ReservaPre f;
    f.Epp_Serv->setText(u"serv"_s);
    f.Epp_ExpImp->setText(u"imp"_s);
    f.Ed_Nome->setText(u"B"_s);
    f.RG_Ordenar->setItemIndex(3);
    ts.screens().add<TF_ReservaProcura>([this](TF_ReservaProcura& l) {
        EXPECT_EQ(l.Ed_Order->text(), u"forn"_s);
        EXPECT_EQ(l.Label2->text(), u"Ordenado por Fornecedor"_s);
        // Setting the text locates at once and ignores case: "de" moves the shared query to DELTA,
        // process B3, which is not the first row.
        l.EditNome->setText(u"de"_s);
        EXPECT_EQ(sv().fieldByName(u"Sv_Referencia"_s).asString(), u"B3"_s);
        // Ctrl+Del on the grid must not delete the row just located. The count of 3 at the end of
        // the test checks that.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QCoreApplication::sendEvent(l.DBGrid1, &del);
        // Enter goes to the name field, not to the grid, and confirms the located row as the OK
        // button would. The editor then opens on B3 while the result keeps all three rows.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(l.EditNome, &enter);
        EXPECT_EQ(l.Ed_Order->text(), u"OK"_s);
        return l.result();
    });
    gravaEditor();
    f.SB_OKClick();
    ASSERT_EQ(aberturas.size(), 1u);
    EXPECT_EQ(aberturas[0].atual, u"B3"_s);
    EXPECT_EQ(aberturas[0].refs, (QStringList{u"B2"_s, u"B3"_s, u"B1"_s}));
    EXPECT_EQ(aberturas[0].expImp, u"imp"_s);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_Servico"_s).toInt(), 3) << "Ctrl+Del deleted nothing";
}

TEST_F(ReservaPreTest, IncludeOpensAnEmptyEditorWhoseInsertIsOfTheFiltersKind)
{
    TF_ReservaPre f;
    f.Epp_Serv->setText(u"desp"_s);
    ts.screens().add<TF_Reserva>([this](TF_Reserva& e) {
        // Including opens the query with no rows, so the editor starts empty and yet has an active
        // query for the navigator to insert into.
        EXPECT_TRUE(sv().active());
        EXPECT_TRUE(sv().isEmpty());
        EXPECT_EQ(e.GB_Serv->title(), u"Despacho"_s);
        ui::runGuarded([&e] { e.DBNavigator1->BtnClick(ui::DBNavigator::nbInsert); });
        // The new row takes its kind from the filter's Epp_Serv, so it will be found later by
        // searches of the same kind.
        EXPECT_EQ(sv().fieldByName(u"Sv_TipoParam"_s).asString(), u"desp"_s);
        // Drops the row just started, so that the editor closes with no insert pending and nothing
        // is stored.
        sv().cancel();
        return 0;
    });
    f.SB_InclusaoClick();
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_Reserva"_s});
    EXPECT_FALSE(sv().active());
}

TEST_F(ReservaPreTest, TheMenuOpensTheFilterOfItsKind)
{
    // Registers the process screens first, because openScreen below asks for the filter by its
    // class name.
    registraTelasProcessos();
    ts.session().constantes().EdTemp = u"TruckVESKMEXICO"_s;
    ts.screens().add<TF_ReservaPre>([](TF_ReservaPre& f) {
        EXPECT_EQ(f.Epp_Serv->text(), u"desp"_s);
        EXPECT_EQ(f.windowTitle(), u"Despacho - Lançamento"_s);
        EXPECT_EQ(f.RG_Pesquisa->itemText(7), u"Nr. Pedimento"_s);
        return 0;
    });
    // The parameters are named after the screen's own fields: "desp" arrives as the text of
    // Epp_Serv, and the window title follows from it.
    openScreen(u"TF_ReservaPre"_s, {{u"Epp_Serv"_s, u"desp"_s}, {u"Epp_ExpImp"_s, QString()}});
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_ReservaPre"_s});
}

// The editor's parties.
class ReservaPartesTest : public ReservaPreTest {
protected:
    std::unique_ptr<TF_Reserva> editor(int codigo) { return testsupport::abreEditorReserva(codigo); }
    void edita(TF_Reserva& f) { testsupport::clicaReserva(f, ui::DBNavigator::nbEdit); }
    // Reads the current row of the shared query, so during an edit it gives the changed value
    // before anything is saved.
    QString col(const char* c) { return sv().fieldByName(QLatin1String(c)).asString(); }
};

TEST_F(ReservaPartesTest, AClientPickedBringsItsResponsiblePersonsForTheDirection)
{
    // ACME has a different person for each direction and role, so a mix-up shows in the name. BETA
    // has none, to test what a client without persons does to the process.
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_VendExpo, Cl_VendExpoNome, Cl_VendImpo, "
                  u"Cl_VendImpoNome, Cl_CustExpCod, Cl_CustExpNome, Cl_CustImpCod, Cl_CustImpNome) VALUES "
                  u"(4, 'ACME', 'ACME LTDA', 41, 'VEXP', 42, 'VIMP', 20, 'BIA', 21, 'CAIO'), "
                  u"(5, 'BETA', 'BETA LTDA', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"_s);
    // "Importação" takes the import pair, VIMP and CAIO; "Exportação" and "Nacional" take the
    // export pair, VEXP and BIA. BETA clears the seller "OLD" but leaves the customer "ANA", as
    // there is nobody to replace her with. The message announces the replacement of a customer
    // already set, hence none for code 0.
    const struct {
        const char* area;
        const char* fanta;
        int custAtual;
        QString mensagem, vendedor, customer;
    } casos[] = {
        {"Importação", "ACME", 12, u"Customer será alterado para CAIO"_s, u"VIMP"_s, u"CAIO"_s},
        {"Exportação", "ACME", 12, u"Customer será alterado para BIA"_s, u"VEXP"_s, u"BIA"_s},
        {"Nacional", "ACME", 0, QString(), u"VEXP"_s, u"BIA"_s}, // none before: replaced silently
        {"Importação", "BETA", 12, QString(), QString(), u"ANA"_s},
    };
    int codigo = 100;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.area) + c.fanta);
        // A new code each round, from 101 on, because the rows of the earlier cases stay in the
        // table.
        ++codigo;
        processo(codigo, u"P"_s + QString::number(codigo), u"serv"_s,
                 {{u"Sv_CustCod"_s, c.custAtual},
                  {u"Sv_CustNome"_s, u"ANA"_s},
                  {u"Sv_VendNome"_s, u"OLD"_s},
                  {u"Sv_IntegraArea"_s, QString::fromUtf8(c.area)}});
        // The direction is the area's, once the navigator was used.
        auto f = editor(codigo);
        ts.messages().clear();
        // Outside edit mode the button refuses before any lookup, so no handler is queued for this
        // click.
        f->SB_ClientePega->click();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
        edita(*f);
        ts.messages().clear();
        ts.screens().add<TF_ChamaClientePre>([fanta = QLatin1String(c.fanta)](TF_ChamaClientePre& l) {
            EXPECT_EQ(l.windowTitle(), u"Cliente"_s);
            l.Edit1->setText(fanta);
            l.SB_OKClick();
            return l.result();
        });
        f->SB_ClientePega->click();
        EXPECT_EQ(ts.messages().count() ? ts.messages().lastText() : QString(), c.mensagem);
        EXPECT_EQ(col("Sv_ClienteFanta"), QLatin1String(c.fanta));
        EXPECT_EQ(col("Sv_VendNome"), c.vendedor);
        EXPECT_EQ(col("Sv_CustNome"), c.customer);
        // Ends the edit before the next round opens another process on the same query; nothing
        // picked here is stored.
        sv().cancel();
    }
}

TEST_F(ReservaPartesTest, TheBranchChooserLeftWithoutAChoiceClearsTheBranchAndTheSaveAsksForIt)
{
    processo(1, u"P1"_s, u"serv"_s,
             {{u"Sv_Descricao"_s, u"X"_s}, {u"Sv_FilialNome"_s, u"SANTOS"_s}, {u"Sv_IntegraArea"_s, u"Exportação"_s}});
    auto f = editor(1);
    edita(*f);
    ts.messages().clear();
    f->SB_Filial->click();
    EXPECT_TRUE(ts.screens().opened().isEmpty()) << "no parameter row: no chooser";
    EXPECT_EQ(ts.messages().lastText(),
              u"Nenhuma Filial cadastrada. As Filiais são cadastradas em Financeiro > Nota Fiscal > Parâmetros."_s);
    // Finding no branch to offer leaves the current one untouched, unlike closing the chooser,
    // which empties it below.
    EXPECT_EQ(col("Sv_FilialNome"), u"SANTOS"_s);
    conn().exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome) VALUES (1, 10, 'ITAJAI')"_s);
    ts.screens().add<TF_FilialEscolhe>([](TF_FilialEscolhe& e) {
        e.SB_FecharClick();
        return e.result();
    });
    // Leaving the chooser counts as choosing no branch: SANTOS is cleared and not restored.
    f->SB_Filial->click();
    EXPECT_TRUE(col("Sv_FilialNome").isEmpty());
    ts.messages().clear();
    // The save is refused with a message and the row stays in edit, which is why the branch button
    // can still fill it afterwards.
    ui::runGuarded([&f] { f->DBNavigator1->BtnClick(ui::DBNavigator::nbPost); });
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Filial"_s);
    ts.screens().add<TF_FilialEscolhe>([](TF_FilialEscolhe& e) {
        e.SB_OKClick();
        return e.result();
    });
    f->SB_Filial->click();
    EXPECT_EQ(col("Sv_FilialNome"), u"ITAJAI"_s);
    // The branch code is NFP_PortoCod, 10, and not the parameter row's own key NFP_Codigo, 1.
    EXPECT_EQ(sv().fieldByName(u"Sv_FilialCod"_s).asInteger(), 10);
    EXPECT_FALSE(ts.session().geral().qyChama.active());
}

TEST_F(ReservaPartesTest, RegistrationButtonsOpenTheClientEvenWhenMissingTheOthersOnlyWhenFound)
{
    conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Razao, Fo_Fantasia) VALUES (7, 'ZETA SA', 'ZETA')"_s);
    processo(1, u"P1"_s, u"serv"_s, {{u"Sv_FornCod"_s, 7}});
    processo(2, u"P2"_s);
    const struct {
        int processo;
        // A pointer to member lets the table name a button before an editor exists; each round
        // applies it to its own editor.
        QToolButton* TF_Reserva::*botao;
        QStringList abertas;
        const char* mensagem;
    } casos[] = {
        {2, &TF_Reserva::SB_ClienteCad, {u"F_Cliente"_s}, "Pesquisa em Branco."},
        {2, &TF_Reserva::SB_DespCad, {}, "Pesquisa em Branco."},
        {2, &TF_Reserva::SB_FornCad, {}, "Pesquisa em Branco."},
        {1, &TF_Reserva::SB_FornCad, {u"F_Fornecedor"_s}, ""},
    };
    for (const auto& c : casos) {
        auto f = editor(c.processo);
        ts.screens().clear();
        ts.messages().clear();
        // Takes whichever screen comes and closes it. In the rounds where none opens it stays
        // queued, and the clear at the start of the next round removes it.
        ts.screens().add([](QWidget& w) {
            static_cast<QDialog&>(w).reject();
            return 0;
        });
        ((*f).*c.botao)->click();
        // Process 2 has no parties. The client's registration opens all the same, together with
        // the message, while the other two buttons show the message alone.
        EXPECT_EQ(ts.screens().opened(), c.abertas) << c.processo;
        EXPECT_EQ(ts.messages().count() ? ts.messages().lastText() : QString(), QString::fromUtf8(c.mensagem));
    }
}

} // namespace
