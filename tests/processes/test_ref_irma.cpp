// The links to the sibling sea and air programs: the search of the three
// pickers over seeded sibling tables, the filter screen's checks and empty
// results, the transfer of a house into a process or a trucking house, and
// the link group of the process editor.
#include "support/CallRecorders.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"
#include "support/ReservaEditor.h"

#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "support/ScreenStandIn.h"
#include "processes/RefIrma.h"
#include "processes/U_Ref_AirPre.h"
#include "processes/U_Ref_HouPre.h"
#include "processes/U_Ref_ResPre.h"
#include "processes/U_Reserva.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_MensagemGeral.h"
#include "lookups/U_ChamaPre.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using irma::Programa;

namespace {

// A clock standing at this moment keeps the results free of the day on which the tests run.
const QDateTime kAgora(QDate(2026, 3, 9), QTime(8, 15, 30));
// The period most searches use. The seeded dates lie on both sides of it: the master MBL-100 of 5
// March is inside, XMBL-100 of 10 January is outside.
const QDate kMarco1(2026, 3, 1), kMarco31(2026, 3, 31);

// Holds the seeded tables and the steps the tests share. A test places its own rows with master()
// and processo(), puts qyServ on a process with edita(), runs a transfer or a screen, and reads
// the outcome with coluna() and mensagens(). The transfers write through the session's qyServ, so
// the process has to be in edit before one starts.
class RefIrmaTest : public testsupport::ModuleTest {
protected:
    // The base class goes first, because the clock, the session and the connection used here hang
    // on it. The user has to be set before a test saves: the name ANA is expected later in
    // Sv_Usuario.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        TF_Constantes& c = ts.session().constantes();
        c.EUsuCodigo = u"12"_s;
        c.ENome = u"ANA"_s;
        c.ECidade = u"SANTOS"_s;
        // Emptied for each test, so that the history lines counted later come from that test
        // alone.
        history::recorder().clear();
        semeia();
    }

    void exec(const QString& sql, const db::ParamList& p = {}) { conn().exec(sql, p); }

    // Writes one sea-import house under the master `conso`. Names are built from the codes so that
    // a copied value shows its source: origin 5 gives "PORTO 5", and real client 77 gives "REAL
    // 77". With cliReal at 0 the house has no real client, only the plain client 60 that all
    // houses here share.
    void chegada(int cod, const QString& hbl, int conso, int origem, int destino, int finalDes, int cliReal = 0)
    {
        exec(u"INSERT INTO Chegada (Ch_Codigo, Ch_HBL, Ch_Conso, Ch_Origem, Ch_NomeOrig, Ch_Destino, Ch_CodFinalDes, "
             u"Ch_Agente, Ch_Cnee, Ch_NomeCnee, Ch_Cliente, Ch_NomeShip, Ch_CliRealCod, Ch_CliRealNome, Ch_Peso, "
             u"Ch_Cuba, Ch_Vol, Ch_TipoVol, Ch_DescrMerc) VALUES (:c, :h, :k, :o, :on, :d, :f, 40, 50, 'CNEE', 60, "
             u"'SHIP', :r, :rn, 1500.5, 12.25, 30, 'PALLET', :desc)"_s,
             {{u"c"_s, cod}, {u"h"_s, hbl}, {u"k"_s, conso}, {u"o"_s, origem}, {u"on"_s, u"PORTO "_s + QString::number(origem)},
              {u"d"_s, destino}, {u"f"_s, finalDes}, {u"r"_s, cliReal},
              {u"rn"_s, cliReal ? u"REAL "_s + QString::number(cliReal) : QString()},
              {u"desc"_s, u"CARGA DE "_s + QString::number(cod)}});
    }

    // The sibling programs' rows every test searches.
    void semeia()
    {
        // Terminal 7 and a date inside March. The next master has the same number behind an X, so
        // a search for "MBL" that matched anywhere in the text would have both numbers to choose
        // from.
        exec(u"INSERT INTO ConsoImp (Ci_Codigo, Ci_Num, Ci_Operacao, Ci_Terminal) VALUES (1, 'MBL-100', :d, 7)"_s,
             {{u"d"_s, QDate(2026, 3, 5)}});
        exec(u"INSERT INTO ConsoImp (Ci_Codigo, Ci_Num, Ci_Operacao, Ci_Terminal) VALUES (2, 'XMBL-100', :d, 8)"_s,
             {{u"d"_s, QDate(2026, 1, 10)}});
        // A master without an operation date. House 14 hangs on it and appears in none of the
        // expected lists, not even for an empty house reference.
        exec(u"INSERT INTO ConsoImp (Ci_Codigo, Ci_Num) VALUES (3, 'SEM-DATA')"_s);
        chegada(10, u"H-A"_s, 1, 5, 20, 30, 77);
        // The house a trucking owner must leave out: its destination is 21 instead of the master's
        // port 20, and it has no final destination.
        chegada(11, u"H-B"_s, 1, 6, 21, 0);
        chegada(12, u"H-C"_s, 2, 5, 20, 31);
        // Its number contains "H-A" but starts with X, which tells a prefix search from one that
        // matches anywhere.
        chegada(13, u"XH-A"_s, 1, 5, 20, 30);
        chegada(14, u"H-D"_s, 3, 5, 20, 30);
        exec(u"INSERT INTO RoCheImpo (Ro_CodHouse, Ro_ContatoCod, Ro_ContatoNome, Ro_ElaboraCod, Ro_ElaboraNome) "
             u"VALUES (10, 3, 'VENDEDOR', 4, 'ELABORA')"_s);

        // An air house holds codes alone, so the names expected after a transfer, such as "CLI
        // AIR" for 61, have to come from these two tables.
        exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta) VALUES (61, 'CLI AIR'), (62, 'SHIP AIR'), (63, 'CNEE AIR')"_s);
        exec(u"INSERT INTO Vendedor (Ve_Codigo, Ve_Fantasia) VALUES (8, 'VEND AIR')"_s);
        // Each master has just one of its two dates inside March: the import one arrives on 4
        // March but left in February, the export one leaves on 3 March but shows an arrival in
        // February. A search by the wrong date would therefore miss its houses.
        exec(u"INSERT INTO A_Master (Ma_Codigo, Ma_TipoExIm, Ma_Referencia, Ma_Mawb, Ma_ChegDestDt, Ma_DtSaidaAviao) "
             u"VALUES (100, 'IMP', 'AM-1', 'MAWB1', :c1, :s1), (101, 'EXP', 'AM-2', 'MAWB2', :c2, :s2)"_s,
             {{u"c1"_s, QDate(2026, 3, 4)}, {u"s1"_s, QDate(2026, 2, 20)}, {u"c2"_s, QDate(2026, 2, 2)},
              {u"s2"_s, QDate(2026, 3, 3)}});
        // House 201 has final destination 0, which keeps it out of a trucking owner's search while
        // a service still finds it.
        exec(u"INSERT INTO A_House (Ho_Codigo, Ho_CodMaster, Ho_Referencia, Ho_Hawb, Ho_FinalDest, Ho_Cliente, "
             u"Ho_Shipper, Ho_Cnee, Ho_Vendedor, Ho_PesoBruto, Ho_Cuba, Ho_NrVol) VALUES "
             u"(200, 100, 'AH-1', 'HW1', 9, 61, 62, 63, 8, 80.5, 1.5, 4), "
             u"(201, 100, 'AH-2', 'HW2', 0, 61, 62, 63, 8, 1, 1, 1), "
             u"(202, 101, 'AH-3', 'HW3', 9, 61, 62, 63, 8, 1, 1, 1)"_s);
        // Three equal goods rows for one house; a transfer is expected to make a single goods line
        // of them.
        exec(u"INSERT INTO A_HouMerc (Hm_CodHouse, Hm_Descricao) VALUES (200, 'PECAS'), (200, 'PECAS'), "
             u"(200, 'PECAS')"_s);

        // CE-1 leaves inside the March period and CE-2 before it, so booking 402 turns up just in
        // searches by reference.
        exec(u"INSERT INTO ConsoExp (Co_Codigo, Co_Numero, Co_SaidaNavio, Co_AgenteNome) VALUES "
             u"(300, 'CE-1', :a, 'AG'), (301, 'CE-2', :b, 'AG')"_s,
             {{u"a"_s, QDate(2026, 3, 6)}, {u"b"_s, QDate(2026, 1, 1)}});
        // Booking 401 has no client, which shows what a transfer does to a client already on the
        // process.
        exec(u"INSERT INTO Reserva (Re_Codigo, Re_Numero, Re_Consolidada, Re_Origem, Re_OriNome, Re_Cliente, "
             u"Re_ClienteNome) VALUES (400, 'R-1', 300, 5, 'SANTOS', 90, 'CLI RES'), "
             u"(401, 'R-2', 300, 6, 'RIO', NULL, NULL), (402, 'R-3', 301, 5, 'SANTOS', 90, 'CLI RES')"_s);
    }

    // The process row the transfers fill and save; mostra() below is the query the list screens
    // show and pick from. Both belong to the session, so screens and tests work on the same
    // current row.
    db::Query& sv() { return ts.session().serv().qyServ; }
    db::Query& mostra() { return ts.session().geral().qyMostra; }

    // A trucking master whose origin port is `porto`, current in qyMaster.
    void master(int porto, const QString& nomePorto = u"SANTOS"_s)
    {
        // The key is fixed at 1, the same one processo() writes as Sv_CodMaster, so the trucking
        // houses belong to this master.
        exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_OriPortoCod, Mat_OriPortoNome) VALUES (1, :p, :n)"_s,
             {{u"p"_s, porto}, {u"n"_s, nomePorto}});
        db::Query& m = ts.session().truck().qyMaster;
        m.close();
        m.SQL = QStringList{u"SELECT * from S_TruckMaster where Mat_Codigo = 1"_s};
        m.open();
    }

    // Writes a process straight into the table. An empty `ref` is stored as NULL, the state from
    // which a transfer draws a new reference. The area is "Importação", which the link group tests
    // build on, and a `cliente` of 0 leaves the client name empty.
    void processo(int codigo, const QString& tipo, const QString& ref = {}, int cliente = 0)
    {
        exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_Descricao, Sv_FilialNome, "
             u"Sv_IntegraArea, Sv_ClienteCod, Sv_ClienteFanta, Sv_CodMaster) VALUES (:c, :r, :t, 'X', 'SANTOS', "
             u"'Importação', :k, :kn, 1)"_s,
             {{u"c"_s, codigo}, {u"r"_s, ref.isEmpty() ? QVariant() : QVariant(ref)}, {u"t"_s, tipo},
              {u"k"_s, cliente}, {u"kn"_s, cliente ? u"CLIENTE PROC"_s : QString()}});
    }

    // TDM_Serv.qyServ on process `codigo`, edited; a new row for 0.
    void edita(int codigo, const QString& tipo = u"serv"_s)
    {
        // For an existing process `tipo` is ignored, since the row keeps its own type; it counts
        // for a new row only.
        AbreServ(codigo);
        if (codigo > 0) {
            sv().edit();
            return;
        }
        sv().append();
        sv().fieldByName(u"Sv_TipoParam"_s).setAsString(tipo);
        sv().fieldByName(u"Sv_Descricao"_s).setAsString(u"NOVO"_s);
    }

    // The keys the search finds, in its order.
    QList<int> achados(const irma::Pesquisa& p)
    {
        // Runs the built statement on a query of its own, so the session's list query isn't
        // disturbed.
        db::Query q(&conn());
        irma::MontaPesquisa(q, p);
        q.open();
        // Each program lists houses from another table, so the key column goes by the program.
        const QString chave = p.programa == Programa::Importacao ? u"Ch_Codigo"_s
                              : p.programa == Programa::Aereo    ? u"Ho_Codigo"_s
                                                                 : u"Re_Codigo"_s;
        QList<int> l;
        // Rows are taken as the query returns them, with no sorting, so a wrong order fails a
        // comparison as surely as a wrong row.
        for (q.first(); !q.eof(); q.next())
            l << q.fieldByName(chave).asInteger();
        return l;
    }

    // Reads from the table and not from qyServ, so it shows what was really saved and not what
    // waits in an edit. The column name is put into the text because SQL can't bind a name as a
    // parameter.
    QVariant coluna(const char* col, int codigo)
    {
        return conn().scalar(u"SELECT %1 FROM S_Servico WHERE Sv_Codigo = :c"_s.arg(QLatin1String(col)),
                             {{u"c"_s, codigo}});
    }

    // The list's confirm pressed on the row whose `coluna` is `valor`.
    static int confirma(TF_Ref_Periodo& l, const QString& coluna, const QVariant& valor)
    {
        // A static method has no ts to reach, so the query comes from the free session() function.
        // That also lets handlers without a capture call it.
        db::Query& q = session().geral().qyMostra;
        EXPECT_TRUE(q.locate(coluna, {valor}));
        // The guard takes the place of the application's own handling of a click: an error raised
        // inside ends among the messages instead of leaving the test.
        ui::runGuarded([&l] { l.SB_TransfClick(); });
        return 0;
    }

    QString mensagens()
    {
        // Joined into one text, so that a single comparison checks the wording, the number and the
        // order of the messages.
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        return t.join(u" | "_s);
    }
};

// Builds the statement without any screen and compares the keys found. Owner, filter and period
// are conditions that must hold together: a dispatch of origin 5 filtered by origin 6 finds
// nothing, and a trucking owner with destination 21 finds nothing because house 11, the one bound
// there, fails the owner's condition.
TEST_F(RefIrmaTest, TheSearchKeepsThePartsOfPickerOwnerFilterAndOrder)
{
    master(20);
    const struct {
        const char* caso;
        Programa programa;
        // The owner narrows the search. For "truck" the sea period list 10, 11, 13 shrinks to 10,
        // 13, as house 11 goes to another port and lacks a final destination.
        const char* pai;
        // At 0 the origin is left open: the export service finds bookings 400 and 401, and with
        // origin 5 just 400. The air search ignores it, so origin 5 still gives both import
        // houses.
        int origem;
        const char* exIm;
        // The index of the choice in the filter group, where 0 is the period. The numbers differ
        // by program: a house number is 10 in sea import and 8 in air, and 8 is the booking number
        // in export.
        int filtro;
        // Filters by port or terminal compare this code, while the reference filters use the text
        // in `valor`.
        int codigo;
        const char* valor;
        // With 3 the sea list goes by origin: houses 10 and 13 have origin 5 and house 11 has 6,
        // hence 10, 13, 11.
        int ordem;
        QList<int> esperado;
    } casos[] = {
        {"sea period", Programa::Importacao, "serv", 0, "", 0, 0, "", 0, {10, 11, 13}},
        {"sea trucking owner", Programa::Importacao, "truck", 0, "", 0, 0, "", 0, {10, 13}},
        {"sea service origin", Programa::Importacao, "serv", 6, "", 0, 0, "", 0, {11}},
        {"sea owner and filter origin both hold", Programa::Importacao, "desp", 5, "", 2, 6, "", 0, {}},
        {"sea owner and filter origin agree", Programa::Importacao, "desp", 5, "", 2, 5, "", 0, {10, 13}},
        {"sea trucking owner and filter destination", Programa::Importacao, "truck", 0, "", 3, 21, "", 0, {}},
        {"sea terminal", Programa::Importacao, "serv", 0, "", 7, 7, "", 0, {10, 11, 13}},
        {"sea house prefix", Programa::Importacao, "serv", 0, "", 10, 0, "H-", 0, {10, 11, 12}},
        {"sea empty reference", Programa::Importacao, "serv", 0, "", 10, 0, "", 0, {10, 11, 12, 13}},
        {"sea master prefix", Programa::Importacao, "serv", 0, "", 8, 0, "MBL", 0, {10, 11, 13}},
        {"sea order by origin", Programa::Importacao, "serv", 0, "", 0, 0, "", 3, {10, 13, 11}},
        {"air trucking owner", Programa::Aereo, "truck", 0, "IMP", 0, 0, "", 0, {200}},
        {"air service import", Programa::Aereo, "serv", 5, "IMP", 0, 0, "", 0, {200, 201}},
        {"air export by departure", Programa::Aereo, "serv", 0, "EXP", 0, 0, "", 0, {202}},
        {"air empty house reference", Programa::Aereo, "serv", 0, "IMP", 8, 0, "", 0, {200, 201}},
        {"air master prefix", Programa::Aereo, "serv", 0, "EXP", 7, 0, "AM", 0, {202}},
        {"export service origin", Programa::Exportacao, "serv", 5, "", 0, 0, "", 0, {400}},
        {"export without origin", Programa::Exportacao, "serv", 0, "", 0, 0, "", 0, {400, 401}},
        {"export booking prefix", Programa::Exportacao, "desp", 0, "", 8, 0, "R-", 0, {400, 401, 402}},
        {"export booking prefix only", Programa::Exportacao, "desp", 0, "", 8, 0, "-1", 0, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        irma::Pesquisa p;
        p.programa = c.programa;
        p.pai = QLatin1String(c.pai);
        p.origemProcesso = c.origem;
        // The port given to master() above, here passed directly because no screen reads it from
        // the trucking master.
        p.portoMaster = 20;
        p.exIm = QLatin1String(c.exIm);
        p.filtro = c.filtro;
        p.codigo = c.codigo;
        p.valor = QLatin1String(c.valor);
        p.ordem = c.ordem;
        // Each case carries the March period, yet the house prefix "H-" also finds house 12, whose
        // master is dated 10 January. That proves a reference search leaves the period out.
        p.de = kMarco1;
        p.ate = kMarco31;
        EXPECT_EQ(achados(p), c.esperado);
    }
}

// Each case picks a filter by reference and starts the search with the value left empty. It either
// ends in a refusal or opens the list, depending on the screen.
TEST_F(RefIrmaTest, TheFilterChecksItsValueAndAReferenceSwitchesThePeriodOff)
{
    // Export: an empty reference is refused; sea import lists every house.
    const struct {
        // A factory instead of an object, because the cases need different classes and each a
        // screen in its first state.
        std::function<std::unique_ptr<TF_Ref_Pre>()> tela;
        int filtro;
        // Left empty when the search must run and open its list.
        QString recusa;
    } casos[] = {
        {[] { return std::make_unique<TF_Ref_ResPre>(); }, 7, u"Necessário Ref. Master"_s},
        {[] { return std::make_unique<TF_Ref_ResPre>(); }, 8, u"Necessário Nr. Reserva"_s},
        {[] { return std::make_unique<TF_Ref_HouPre>(); }, 10, QString()},
        {[] { return std::make_unique<TF_Ref_AirPre>(); }, 8, QString()},
    };
    for (const auto& c : casos) {
        auto f = c.tela();
        SCOPED_TRACE(f->objectName().toStdString());
        f->Ed_Pai->setText(u"serv"_s);
        f->Ed_ExIm->setText(u"IMP"_s);
        f->show();
        // The date and the check box are filled first; otherwise the checks below couldn't tell
        // that the filter's click cleared them.
        f->DateEdit1->setValue(kMarco1);
        f->CheckBox2->setChecked(true);
        f->RG_Filtro->setItemIndex(c.filtro);
        f->RG_FiltroClick();
        EXPECT_TRUE(f->DateEdit1->isEmpty());
        EXPECT_FALSE(f->DateEdit1->isEnabled());
        EXPECT_FALSE(f->CheckBox2->isChecked());
        EXPECT_FALSE(f->CheckBox2->isEnabled());
        EXPECT_FALSE(f->Edit1->isReadOnly());
        ts.messages().clear();
        // Minus one stands for a list that didn't open, which a count of 0 would hide.
        int linhas = -1;
        // Queued just for the cases that open a list, as a handler left over would wait for the
        // next screen.
        if (c.recusa.isEmpty())
            ts.screens().add([&](QWidget& w) {
                // One handler serves both list classes, so it takes a plain widget and looks for
                // the air list, whose date heading must speak of arrival for an import.
                if (auto* air = dynamic_cast<TF_Ref_AirPeriodo*>(&w)) {
                    EXPECT_EQ(air->DBGrid1->model()->headerData(3, Qt::Horizontal).toString(),
                              u"Chegada  (Air)"_s);
                }
                // Counted while the list is open, since the query is closed again once the screen
                // returns.
                linhas = db::countRows(mostra());
                EXPECT_TRUE(mostra().active());
                return 0;
            });
        f->SB_IniciarClick();
        if (c.recusa.isEmpty()) {
            // Air finds houses 200 and 201 of the import master. Sea finds houses 10 to 13; house
            // 14 stays out because its master has no date.
            EXPECT_EQ(linhas, f->programa == Programa::Aereo ? 2 : 4);
            EXPECT_FALSE(mostra().active());
            EXPECT_EQ(ts.messages().count(), 0);
        } else {
            EXPECT_EQ(ts.messages().lastText(), c.recusa);
        }
    }
}

// Goes through three choices on the same screen, so it also shows that a value from one choice
// doesn't live on in the next.
TEST_F(RefIrmaTest, APartyFilterTakesItsLookupAndThePeriodFilterNeedsNoValue)
{
    // The lookup needs a port to find, and its code 6 is the origin of house 11 alone.
    exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (6, 'RIO')"_s);
    TF_Ref_HouPre f;
    f.Ed_Pai->setText(u"serv"_s);
    f.show();
    f.DateEdit1->setValue(kMarco1);
    f.DateEdit2->setValue(kMarco31);

    // The origin's lookup opens at once and its choice becomes the value.
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        // The fields checked here are what the filter screen hands to the lookup. Typing the name
        // and confirming then stands in for the user's choice.
        EXPECT_EQ(c.EditParam->text(), u"porto"_s);
        EXPECT_EQ(c.EdInativo->text(), u"relatorio"_s);
        EXPECT_EQ(c.windowTitle(), u"Origem"_s);
        c.EditNome->setText(u"RIO"_s);
        c.SB_OKClick();
        return c.result();
    });
    f.RG_Filtro->setItemIndex(2);
    // Opens the lookup before it returns, which is why its handler is queued above.
    f.RG_FiltroClick();
    EXPECT_EQ(f.L_Cod->text(), u"6"_s);
    EXPECT_EQ(f.Edit1->text(), u"RIO"_s);
    EXPECT_EQ(f.GB_Nome1->title(), u"Origem"_s);
    EXPECT_TRUE(f.SB_Pesq1->isEnabled());
    EXPECT_EQ(f.SB_Pesq1->toolTip(), u"Origem"_s);
    EXPECT_TRUE(f.DateEdit1->isEnabled());
    QList<int> vistos;
    ts.screens().add<TF_Ref_HouPeriodo>([&](TF_Ref_HouPeriodo& l) {
        for (mostra().first(); !mostra().eof(); mostra().next())
            vistos << mostra().fieldByName(u"Ch_Codigo"_s).asInteger();
        EXPECT_EQ(l.L_Pp1->text(), u"Data de Operação"_s);
        EXPECT_EQ(l.Label3->text(), u"01/03/2026"_s);
        EXPECT_EQ(l.Label5->text(), u"31/03/2026"_s);
        return 0; // closed without a transfer
    });
    f.SB_IniciarClick();
    // House 11 is the one sea house that has origin 6 and a master dated in March.
    EXPECT_EQ(vistos, QList<int>{11});
    // "OK" in EdPar is the sign of a finished transfer. Without it the filter screen has to stay
    // open for another search.
    EXPECT_NE(f.EdPar->text(), u"OK"_s);
    EXPECT_TRUE(f.isVisible());

    // A lookup given up leaves no value, and the search asks for one.
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        c.SB_FecharClick();
        return c.result();
    });
    f.RG_Filtro->setItemIndex(1);
    f.RG_FiltroClick();
    // The origin chosen before, code 6, must be gone too, or the search would run with a port as
    // its agent.
    EXPECT_TRUE(f.L_Cod->text().isEmpty());
    ts.messages().clear();
    f.SB_IniciarClick();
    EXPECT_EQ(mensagens(), u"Necessário Agente"_s);

    // "Período" is its own value (shown in the edit's upper case); Enter in
    // the value starts the search.
    f.RG_Filtro->setItemIndex(0);
    f.RG_FiltroClick();
    EXPECT_EQ(f.Edit1->text(), u"PERÍODO"_s);
    int listas = 0;
    ts.screens().add<TF_Ref_HouPeriodo>([&](TF_Ref_HouPeriodo&) {
        ++listas;
        return 0;
    });
    // Sends the signal Qt emits for Enter, so the test covers the connection to the search and not
    // just its method.
    Q_EMIT f.Edit1->returnPressed();
    EXPECT_EQ(listas, 1);
}

// A search without rows explains what a house needs to be found. The lines depend on program and
// owner, and export has just a plain message.
TEST_F(RefIrmaTest, AnEmptyResultShowsItsMessages)
{
    // The port's name, not its code, is what the message must show.
    master(99, u"PARANAGUA"_s);
    const struct {
        std::function<std::unique_ptr<TF_Ref_Pre>()> tela;
        const char* pai;
        QStringList linhas; // empty: the plain message
    } casos[] = {
        {[] { return std::make_unique<TF_Ref_HouPre>(); }, "truck",
         {u"House com Final Destination"_s, u"House Destino = PARANAGUA"_s}},
        {[] { return std::make_unique<TF_Ref_HouPre>(); }, "serv", {u"Origem"_s}},
        {[] { return std::make_unique<TF_Ref_AirPre>(); }, "serv",
         {u"House com Final Destination"_s, u"House Destino = PARANAGUA"_s}},
        {[] { return std::make_unique<TF_Ref_ResPre>(); }, "serv", {}},
    };
    for (const auto& c : casos) {
        auto f = c.tela();
        SCOPED_TRACE(f->objectName().toStdString() + c.pai);
        f->Ed_Pai->setText(QLatin1String(c.pai));
        f->Ed_ExIm->setText(u"IMP"_s);
        f->show();
        // No seeded row has a date in January 2020, so each of these searches comes back empty
        // whatever else it asks for.
        f->DateEdit1->setValue(QDate(2020, 1, 1));
        f->DateEdit2->setValue(QDate(2020, 1, 31));
        ts.messages().clear();
        QStringList visto;
        // The explaining text opens a screen of its own and needs a handler; the plain message
        // goes to the recorded messages instead.
        if (!c.linhas.isEmpty())
            ts.screens().add<TF_MensagemGeral>([&](TF_MensagemGeral& m) {
                visto = m.M_Msg->toPlainText().split(u'\n');
                EXPECT_EQ(m.windowTitle(), f->windowTitle());
                EXPECT_EQ(m.pRef->text(), u"HOUSE"_s);
                return 0;
            });
        f->SB_IniciarClick();
        if (c.linhas.isEmpty()) {
            EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
            continue;
        }
        const QString traco(28, u'-');
        const QString data = f->programa == Programa::Aereo ? u"Chegada Avião"_s : u"Operação"_s;
        // The expected text is built in order: a heading between two rules, the word for what is
        // needed, the date the program searches by, then the lines of the case.
        EXPECT_EQ(visto, (QStringList{traco, u"Pesquisa em Branco."_s, traco, u"Necessário:"_s, data} + c.linhas));
        EXPECT_TRUE(f->isVisible());
    }
}

// Transfers straight from a loaded house, without the screens, and reads the saved columns back.
// It covers which values are copied, which are kept, and which are overwritten with nothing.
TEST_F(RefIrmaTest, EachTransferWritesItsColumnsOfTheCopyTable)
{
    master(20);
    // All four processes start with client 44, so a column shows whether the transfer kept,
    // replaced or emptied it.
    processo(501, u"serv"_s, u"26/00001-S"_s, 44);
    processo(502, u"serv"_s, u"26/00002-S"_s, 44);
    processo(503, u"desp"_s, u"26/00003-D"_s, 44);
    processo(504, u"truck"_s, u"26/00004-T"_s, 44);
    struct Caso {
        const char* caso;
        Programa programa;
        int processo;
        const char* tipo;
        int chave;
        // Just the columns that matter to the case. A value without a type means the column must
        // be NULL or 0.
        QList<std::pair<const char*, QVariant>> colunas;
    };
    // The client shows the differences: house 13 has no real client and leaves 44, house 10
    // replaces it with 77, and booking 401, without a client, writes 0 over it. Dates come from
    // the master, such as 5 March from MBL-100.
    const Caso casos[] = {
        {"sea house without real client into a service", Programa::Importacao, 501, "serv", 13,
         {{"Sv_IntegraCod", 13}, {"Sv_IntegraRef", u"XH-A"_s}, {"Sv_NrConhecimento", u"XH-A"_s},
          {"Sv_ClienteCod", 44}, {"Sv_OrigemCod", 5}, {"Sv_OrigemNome", u"PORTO 5"_s},
          {"Sv_Operacao", QDate(2026, 3, 5)}, {"Sv_ExportaCod", QVariant()}}},
        {"sea house with real client into a service", Programa::Importacao, 502, "serv", 10,
         {{"Sv_ClienteCod", 77}, {"Sv_ClienteFanta", u"REAL 77"_s}}},
        {"export into a dispatch", Programa::Exportacao, 503, "desp", 401,
         {{"Sv_IntegraCod", 401}, {"Sv_IntegraRef", u"R-2"_s}, {"Sv_ClienteCod", 0}, {"Sv_ClienteFanta", QString()},
          {"Sv_Operacao", QDate(2026, 3, 6)}, {"Sv_OrigemCod", 6}, {"Sv_OrigemNome", u"RIO"_s}}},
        {"air into a trucking house", Programa::Aereo, 504, "truck", 200,
         {{"Sv_IntegraCod", 200}, {"Sv_IntegraRef", u"AH-1"_s}, {"Sv_NrConhecimento", u"HW1"_s},
          {"Sv_ClienteCod", 61}, {"Sv_ClienteFanta", u"CLI AIR"_s}, {"Sv_ExportaNome", u"SHIP AIR"_s},
          {"Sv_ImportaNome", u"CNEE AIR"_s}, {"Sv_VendNome", u"VEND AIR"_s}, {"Sv_Peso", 80.5},
          {"Sv_Referencia", u"26/00004-T"_s}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        edita(c.processo);
        db::Query& casa = ts.session().geral().qyHou;
        // The transfer copies from this loaded row, so the test can't go on when the house isn't
        // found.
        ASSERT_TRUE(irma::LeCasa(casa, c.programa, c.chave));
        // Trucking houses have a transfer of their own, which copies the parties and the weight
        // and adds a goods line.
        if (QLatin1String(c.tipo) == u"truck"_s)
            irma::TransfereParaHouse(nullptr, casa, c.programa);
        else
            irma::TransfereParaProcesso(nullptr, casa, c.programa);
        casa.close();
        // The transfer saves the row itself; browse state means no edit is left open, so the table
        // can be read.
        EXPECT_EQ(sv().state(), db::DsState::Browse);
        for (const auto& [col, valor] : c.colunas) {
            SCOPED_TRACE(col);
            const QVariant lido = coluna(col, c.processo);
            // Dates are compared as dates, since their text depends on the type the database
            // returns; the other values go by their text.
            if (valor.typeId() == QMetaType::QDate)
                EXPECT_EQ(lido.toDate(), valor.toDate());
            else if (!valor.isValid())
                EXPECT_TRUE(lido.isNull() || lido.toInt() == 0);
            else
                EXPECT_EQ(lido.toString(), valor.toString());
        }
        // The save is signed with the user name set in SetUp.
        EXPECT_EQ(coluna("Sv_Usuario", c.processo).toString(), u"ANA"_s);
    }
    // Air into a service never touches the client.
    processo(505, u"serv"_s, u"26/00005-S"_s, 44);
    edita(505);
    db::Query& casa = ts.session().geral().qyHou;
    // House 201 has client 61 and weight 1, so the 44 and the 0.0 below prove that neither was
    // copied into the service.
    ASSERT_TRUE(irma::LeCasa(casa, Programa::Aereo, 201));
    irma::TransfereParaProcesso(nullptr, casa, Programa::Aereo);
    EXPECT_EQ(coluna("Sv_ClienteCod", 505).toInt(), 44);
    EXPECT_EQ(coluna("Sv_IntegraRef", 505).toString(), u"AH-2"_s);
    EXPECT_EQ(coluna("Sv_Operacao", 505).toDate(), QDate(2026, 3, 4));
    EXPECT_EQ(coluna("Sv_Peso", 505).toDouble(), 0.0);
}

TEST_F(RefIrmaTest, ATruckingHouseGetsOneGoodsLineAtEachTransferAndANewProcessItsReference)
{
    master(20);
    // Stored without a reference, so that the first transfer has to give it one.
    processo(504, u"truck"_s);
    const auto linhas = [this] {
        return conn().scalar(u"SELECT COUNT(*) FROM S_TruckItens WHERE Itt_CodHouse = 504 AND Itt_Item = '1'"_s).toInt();
    };
    // Repeating the transfer adds a second line rather than replacing the first: the count is 1,
    // then 2, though house 200 has three goods rows each time.
    for (int vez = 1; vez <= 2; ++vez) {
        edita(504);
        db::Query& casa = ts.session().geral().qyHou;
        ASSERT_TRUE(irma::LeCasa(casa, Programa::Aereo, 200));
        irma::TransfereParaHouse(nullptr, casa, Programa::Aereo);
        EXPECT_EQ(linhas(), vez);
    }
    EXPECT_EQ(conn().scalar(u"SELECT MAX(Itt_Descricao) FROM S_TruckItens WHERE Itt_CodHouse = 504"_s).toString(),
              u"PECAS"_s);
    EXPECT_EQ(conn().scalar(u"SELECT MAX(Itt_Especie) FROM S_TruckItens WHERE Itt_CodHouse = 504"_s).toString(),
              u"VOLUME"_s);
    // Each line carries the weight of the whole house: twice 80.5 makes 161.
    EXPECT_EQ(conn().scalar(u"SELECT SUM(Itt_PesoBruto) FROM S_TruckItens WHERE Itt_CodHouse = 504"_s).toDouble(),
              161.0);
    // The air house without a reference gets the year's next one.
    EXPECT_TRUE(coluna("Sv_Referencia", 504).toString().endsWith(u"-T"_s));

    // A sea-import transfer into a new service process draws its reference.
    edita(0, u"serv"_s);
    db::Query& casa = ts.session().geral().qyHou;
    ASSERT_TRUE(irma::LeCasa(casa, Programa::Importacao, 11));
    irma::TransfereParaProcesso(nullptr, casa, Programa::Importacao);
    // After the save qyServ still stands on the new row, which is where its key can be read.
    const int novo = sv().fieldByName(u"Sv_Codigo"_s).asInteger();
    EXPECT_GT(novo, 0);
    EXPECT_TRUE(coluna("Sv_Referencia", novo).toString().endsWith(u"-S"_s));
    EXPECT_EQ(coluna("Sv_IntegraRef", novo).toString(), u"H-B"_s);
    // Goods lines belong to trucking houses, so a service must get none.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_TruckItens WHERE Itt_CodHouse = :c"_s, {{u"c"_s, novo}}).toInt(),
              0);
}

// Runs the whole path from the filter screen through the list to the saved process and back.
TEST_F(RefIrmaTest, TheListCopiesTheChosenRowAndTheFilterClosesWithOK)
{
    // Two houses share one number: the row chosen is the one copied.
    exec(u"INSERT INTO ConsoImp (Ci_Codigo, Ci_Num, Ci_Operacao) VALUES (4, 'MBL-200', :d)"_s,
         {{u"d"_s, QDate(2026, 3, 7)}});
    // Only the key and the real client, 81 or 82, tell the two houses apart; a search by number
    // alone could copy the wrong one.
    chegada(15, u"DUP"_s, 4, 5, 20, 30, 81);
    chegada(16, u"DUP"_s, 4, 5, 20, 30, 82);
    processo(501, u"serv"_s, u"26/00001-S"_s);
    edita(501);
    TF_Ref_HouPre f;
    f.Ed_Pai->setText(u"serv"_s);
    f.show();
    f.RG_Filtro->setItemIndex(10);
    f.RG_FiltroClick();
    f.Edit1->setText(u"DUP"_s);
    ts.screens().add<TF_Ref_HouPeriodo>([](TF_Ref_HouPeriodo& l) {
        EXPECT_EQ(l.Ed_Pai->text(), u"serv"_s);
        EXPECT_EQ(l.L_Pp2->text(), u"Filtro: Nr. House"_s);
        // Picks the second of the twins, so taking simply the first match would fail.
        return confirma(l, u"Ch_Codigo"_s, 16);
    });
    f.SB_IniciarClick();
    // The list's success travels back through EdPar, and on "OK" the filter screen closes as well.
    EXPECT_EQ(f.EdPar->text(), u"OK"_s);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(coluna("Sv_IntegraCod", 501).toInt(), 16);
    EXPECT_EQ(coluna("Sv_ClienteCod", 501).toInt(), 82);
    EXPECT_EQ(mensagens(), u"Confirma House Transferência  DUP | Arquivo gerado com sucesso"_s);
}

// Three ways in which a confirm comes to nothing. In each the list stays open, EdPar stays empty,
// and the process is still in edit with no link written.
TEST_F(RefIrmaTest, TheListRefusesAUsedAirHouseAGoneHouseAndABookingForATruck)
{
    processo(501, u"serv"_s, u"26/00001-S"_s);
    processo(502, u"serv"_s, u"26/00002-S"_s);
    // Process 502 already holds air house 200, so the same house can't be linked to 501.
    exec(u"UPDATE S_Servico SET Sv_IntegraRef = 'AH-1', Sv_IntegraCod = 200 WHERE Sv_Codigo = 502"_s);
    const struct {
        const char* caso;
        std::function<std::unique_ptr<TF_Ref_Periodo>()> lista;
        Programa programa;
        const char* pai;
        const char* coluna;
        int chave;
        // Runs after the list is open and before the confirm, so a house can vanish from the table
        // while its row is still on show.
        std::function<void()> antes;
        QString mensagens;
    } casos[] = {
        {"air house used", [] { return std::make_unique<TF_Ref_AirPeriodo>(); }, Programa::Aereo, "truck",
         "Ho_Codigo", 200, [] {}, u"House já utilizado\n\nOperação será Cancelada."_s},
        {"sea house gone", [] { return std::make_unique<TF_Ref_HouPeriodo>(); }, Programa::Importacao, "serv",
         "Ch_Codigo", 11, [this] { exec(u"DELETE FROM Chegada WHERE Ch_Codigo = 11"_s); },
         u"Confirma House Transferência  H-B | Pesquisa em Branco."_s},
        {"booking to a truck", [] { return std::make_unique<TF_Ref_ResPeriodo>(); }, Programa::Exportacao, "truck",
         "Re_Codigo", 400, [] {}, u"Confirma Transferência  R-1"_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        edita(501);
        irma::Pesquisa p;
        p.programa = c.programa;
        p.pai = QLatin1String(c.pai);
        p.exIm = u"IMP"_s;
        // An empty reference lists the houses without a period, so no dates have to be set; its
        // index is 10 in sea import and 8 in the other two.
        p.filtro = c.programa == Programa::Importacao ? 10 : 8;
        irma::MontaPesquisa(mostra(), p);
        mostra().open();
        auto l = c.lista();
        l->Ed_Pai->setText(QLatin1String(c.pai));
        l->show();
        ASSERT_TRUE(mostra().locate(QLatin1String(c.coluna), {c.chave}));
        c.antes();
        ts.messages().clear();
        ui::runGuarded([&l] { l->SB_TransfClick(); });
        // The texts show how far each case got: the used air house stops before the confirmation,
        // the other two after it.
        EXPECT_EQ(mensagens(), c.mensagens);
        EXPECT_TRUE(l->isVisible());
        EXPECT_TRUE(l->EdPar->text().isEmpty());
        EXPECT_EQ(sv().state(), db::DsState::Edit);
        EXPECT_TRUE(coluna("Sv_IntegraRef", 501).isNull());
        mostra().close();
        // Gives up the edit, so that the next case starts again from the stored row.
        sv().cancel();
    }
}

// The process row and its goods line are saved together or not at all. The second write is made to
// fail and the first must be undone.
TEST_F(RefIrmaTest, AGoodsLineRefusedTakesTheProcessRowBackWithIt)
{
    master(20);
    processo(504, u"truck"_s, u"26/00004-T"_s);
    edita(504);
    irma::Pesquisa p;
    p.programa = Programa::Aereo;
    p.pai = u"truck"_s;
    p.exIm = u"IMP"_s;
    p.filtro = 8;
    irma::MontaPesquisa(mostra(), p);
    mostra().open();
    TF_Ref_AirPeriodo l;
    l.Ed_Pai->setText(u"truck"_s);
    l.show();
    ASSERT_TRUE(mostra().locate(u"Ho_Codigo"_s, {200}));
    // Set after the list is open, so the failure strikes during the transfer and not in its
    // preparation.
    testsupport::injectFault(conn(), u"S_TruckItens"_s, u"INSERT"_s);
    ts.messages().clear();
    ui::runGuarded([&l] { l.SB_TransfClick(); });
    // Taken away before the checks, so it can't disturb what follows in this database.
    testsupport::removeFault(conn(), u"S_TruckItens"_s, u"INSERT"_s);
    EXPECT_TRUE(mensagens().contains(testsupport::kServerError)) << mensagens().toStdString();
    EXPECT_FALSE(mensagens().contains(u"Arquivo gerado com sucesso"_s));
    EXPECT_TRUE(l.isVisible());
    EXPECT_TRUE(l.EdPar->text().isEmpty());
    // The stored row has no link although the failure was in the other table, so its update was
    // taken back.
    EXPECT_TRUE(coluna("Sv_IntegraRef", 504).isNull());
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_TruckItens"_s).toInt(), 0);
    mostra().close();
}

// Adds the process editor to the seeded data. These tests press its buttons, so the link is
// covered from the click to the saved row.
class LigacaoTest : public RefIrmaTest {
protected:
    std::unique_ptr<TF_Reserva> editor(int codigo) { return testsupport::abreEditorReserva(codigo); }
    void clica(TF_Reserva& f, ui::DBNavigator::Button b) { testsupport::clicaReserva(f, b); }
};

// The pair of mode and area decides: sea goes to the booking or the house picker, air to one
// picker told the direction by IMP or EXP, and pairs without a picker end in a message.
TEST_F(LigacaoTest, ModeAndAreaChooseThePicker)
{
    processo(501, u"serv"_s, u"26/00001-S"_s);
    const QString invalida = u"Opção Inválida\r\rÁrea/Modal"_s;
    const struct {
        const char* modal;
        const char* area;
        QString tela;
        QString exIm;
        QString mensagem;
    } casos[] = {
        {"Marítimo", "Exportação", u"TF_Ref_ResPre"_s, {}, {}},
        {"Marítimo", "Importação", u"TF_Ref_HouPre"_s, {}, {}},
        {"Aéreo", "Importação", u"TF_Ref_AirPre"_s, u"IMP"_s, {}},
        {"Aéreo", "Exportação", u"TF_Ref_AirPre"_s, u"EXP"_s, {}},
        {"Rodoviário", "Nacional", {}, {}, u"Em Desenvolvimento"_s},
        {"Marítimo", "Nacional", {}, {}, invalida},
        {"Aéreo", "Nacional", {}, {}, invalida},
        {"Rodoviário", "Exportação", {}, {}, invalida},
    };
    // While this object lives, the opening of the named pickers is recorded with its parameters
    // instead of running the real screens.
    const testsupport::SoChamada pickers{"TF_Ref_ResPre", "TF_Ref_HouPre", "TF_Ref_AirPre"};
    auto f = editor(501);
    // The fields set in the loop can be changed only while the row is in edit.
    clica(*f, ui::DBNavigator::nbEdit);
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.modal) + "/" + c.area);
        sv().fieldByName(u"Sv_IntegraModal"_s).setAsString(QString::fromUtf8(c.modal));
        sv().fieldByName(u"Sv_IntegraArea"_s).setAsString(QString::fromUtf8(c.area));
        ts.messages().clear();
        // Emptied for each case, so that the single record expected below belongs to this click.
        TF_Indisponivel::clearRecords();
        f->SB_Ref->click();
        const auto& pedidas = TF_Indisponivel::records();
        if (c.tela.isEmpty()) {
            EXPECT_TRUE(pedidas.empty());
            EXPECT_EQ(mensagens(), c.mensagem);
            continue;
        }
        ASSERT_EQ(pedidas.size(), 1);
        EXPECT_EQ(pedidas[0].className, c.tela);
        // In a map a parameter that wasn't passed reads as empty, so the sea cases hold whether
        // Ed_ExIm is missing or blank.
        QMap<QString, QString> p;
        for (const auto& [k, v] : pedidas[0].params)
            p[k] = v;
        EXPECT_EQ(p.value(u"Ed_Pai"_s), u"serv"_s);
        EXPECT_EQ(p.value(u"Ed_ExIm"_s), c.exIm);
        EXPECT_EQ(p.value(u"L_Obs"_s),
                  c.tela == u"TF_Ref_ResPre"_s ? u"Origem Processo = Origem Reserva"_s : QString());
        EXPECT_EQ(ts.messages().count(), 0);
    }
}

TEST_F(LigacaoTest, ThePickerCopiesTheChosenHouseAndSavesTheProcess)
{
    processo(501, u"serv"_s, u"26/00001-S"_s);
    // Sea mode with the area "Importação" from processo() leads the button to the house picker.
    exec(u"UPDATE S_Servico SET Sv_IntegraModal = 'Marítimo' WHERE Sv_Codigo = 501"_s);
    ScopedScreen picker(u"TF_Ref_HouPre"_s, [](QWidget* owner) { return std::make_unique<TF_Ref_HouPre>(owner); });
    auto f = editor(501);
    clica(*f, ui::DBNavigator::nbEdit);
    // Both handlers must be queued before the click, because the screens nest: the search started
    // here opens the list, whose handler runs before this one returns.
    ts.screens().add<TF_Ref_HouPre>([](TF_Ref_HouPre& p) {
        EXPECT_EQ(p.Ed_Pai->text(), u"serv"_s);
        p.RG_Filtro->setItemIndex(10);
        p.RG_FiltroClick();
        p.Edit1->setText(u"H-B"_s);
        p.SB_IniciarClick();
        return 0;
    });
    ts.screens().add<TF_Ref_HouPeriodo>([](TF_Ref_HouPeriodo& l) {
        // No row has to be located, since "H-B" matches a single house and the list opens on it.
        l.SB_TransfClick();
        return 0;
    });
    ts.messages().clear();
    f->SB_Ref->click();
    EXPECT_EQ(mensagens(), u"Confirma House Transferência  H-B | Arquivo gerado com sucesso"_s);
    EXPECT_EQ(sv().state(), db::DsState::Browse);
    EXPECT_EQ(coluna("Sv_IntegraRef", 501).toString(), u"H-B"_s);
    EXPECT_EQ(coluna("Sv_IntegraCod", 501).toInt(), 11);
    // Zero shows that both screens really opened; a handler left waiting would mean one was
    // skipped.
    EXPECT_EQ(ts.screens().pending(), 0);
}

TEST_F(LigacaoTest, ALinkIsProtectedAndItsCancellationIsWrittenWithTheSave)
{
    processo(501, u"serv"_s, u"26/00001-S"_s);
    // The link is written straight into the table, so the editor opens on a process that already
    // has one.
    exec(u"UPDATE S_Servico SET Sv_IntegraRef = 'H-A', Sv_IntegraCod = 10, Sv_IntegraModal = 'Marítimo' "
         u"WHERE Sv_Codigo = 501"_s);
    auto f = editor(501);
    clica(*f, ui::DBNavigator::nbEdit);
    // A second link, and the mode and area lists, are refused.
    ts.messages().clear();
    f->SB_Ref->click();
    EXPECT_EQ(mensagens(), u"Já Existe Integração"_s);
    for (QWidget* lista : {static_cast<QWidget*>(f->DBCB_Area), static_cast<QWidget*>(f->DBCB_Modal)}) {
        ts.messages().clear();
        // The refusal comes when a list gets the focus. Sending the event directly makes the test
        // independent of which window is active.
        QFocusEvent entra(QEvent::FocusIn);
        QCoreApplication::sendEvent(lista, &entra);
        EXPECT_EQ(mensagens(), u"Já Existe Integração"_s);
    }

    // Cancelled, then the edit given up: no history, the link stays.
    const auto linhas = [] {
        // Counts the lines of text and not the calls, and just those of this unit, so other
        // history written on the way doesn't matter.
        int n = 0;
        for (const history::Call& c : history::recorder().calls())
            if (c.unit == u"U_Reserva_Agenda"_s)
                n += int(c.memo.size());
        return n;
    };
    // The answer has to be queued before the click, which asks for a confirmation.
    ts.messages().answer(ui::mrYes);
    f->SB_DelRef->click();
    // The link is gone from the row in edit only; the table still has it, as the check after the
    // cancel shows.
    EXPECT_TRUE(sv().fieldByName(u"Sv_IntegraRef"_s).isNull());
    EXPECT_EQ(linhas(), 0);
    // Right after the cancellation a new link may start.
    const testsupport::SoChamada picker{"TF_Ref_HouPre"};
    TF_Indisponivel::clearRecords();
    sv().fieldByName(u"Sv_IntegraArea"_s).setAsString(u"Importação"_s);
    f->SB_Ref->click();
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    EXPECT_EQ(TF_Indisponivel::records()[0].className, u"TF_Ref_HouPre"_s);
    clica(*f, ui::DBNavigator::nbCancel);
    // Giving up the edit must also drop the history lines that were waiting for the save.
    EXPECT_EQ(linhas(), 0);
    EXPECT_EQ(coluna("Sv_IntegraRef", 501).toString(), u"H-A"_s);

    // Cancelled and saved: four lines with the save, the link gone.
    clica(*f, ui::DBNavigator::nbEdit);
    ts.messages().answer(ui::mrYes);
    f->SB_DelRef->click();
    clica(*f, ui::DBNavigator::nbPost);
    // The recorder isn't emptied in between, so exactly four also proves that the attempt given up
    // above left nothing behind to be written now.
    EXPECT_EQ(linhas(), 4);
    QStringList memo;
    for (const history::Call& c : history::recorder().calls())
        if (c.unit == u"U_Reserva_Agenda"_s)
            memo = c.memo;
    // Stops the test here on a wrong size, since the lines below read the list by index.
    ASSERT_EQ(memo.size(), 4);
    EXPECT_EQ(memo[1], u"Referência H-A Cancelada"_s);
    EXPECT_EQ(memo[0], QString(18, u'-'));
    EXPECT_TRUE(coluna("Sv_IntegraRef", 501).isNull());
    // Cancelling removes the reference but leaves the mode, so a new link can start from the same
    // choice.
    EXPECT_EQ(coluna("Sv_IntegraModal", 501).toString(), u"Marítimo"_s);
}

} // namespace
