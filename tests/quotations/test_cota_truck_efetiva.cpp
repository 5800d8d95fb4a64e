// Turning a quotation into a trucking process on both engines: a new master
// or a chosen one, the checks and their refusals, the quotation's stamp
// against an older copy, the all-or-nothing unit with a failure on its last
// write, and the master picker.
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/HistoryProbe.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Serv.h"
#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "quotations/QuotationScreens.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckEfetiva.h"
#include "quotations/U_CotaTruckMasPre.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"

#include <QLabel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::kServerError;

namespace {

// Seeds quotations and masters by SQL, drives the effectuation screen over them as a user would,
// and compares the messages, the row counts and the stored values with what is expected. The steps
// of a test run inside the callback given to efetiva, while the screen is shown; what must hold
// after it closes is checked once efetiva returns. The session's quotation query and the message
// log are shared between the runs of one test, so the log is cleared wherever the next run is
// checked against a full list of texts. The picker tests reuse the same fixture and end by feeding
// a picked master back into the effectuation screen.
const QDateTime kAgora(QDate(2025, 6, 10), QTime(9, 45, 20));

// The signed-in user is ANA, while seeded quotations and masters carry OUTRO. A row that shows ANA
// was therefore stamped by the run, and one that still shows OUTRO was left alone.
class CotaTruckEfetivaTest : public testsupport::ModuleTest {
protected:
    // The base class comes first because the session used below belongs to it. The clock is fixed
    // before anything runs: its year gives the "25/" of the generated references, and its date is
    // the one expected in the stamps.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"ANA"_s;
        history::install(&servico);
        registraTelasCotacao();
    }
    // The history service is a member of this fixture, so the global pointer to it is taken back
    // before the object goes away.
    void TearDown() override
    {
        history::install(nullptr);
        ModuleTest::TearDown();
    }

    // The session's own quotation query, the one the screen works on. Tests read its state and
    // fields to see what the screen would show, as opposed to what is stored.
    db::Query& q() { return ts.session().truck().qyCotaTru; }
    // Reads one value straight from the database, past any open query. The parameter is named c
    // whatever key it carries: some callers pass a master's code in it.
    QVariant le(const QString& sql, int codigo = 0) { return conn().scalar(sql, {{u"c"_s, codigo}}); }

    // A complete quotation: origin 10/20, destination 30/40, carrier 50,
    // import, FCL.
    int cotacao()
    {
        // The first quotation of a test gets code 101 and number "25/00101", which cannot be
        // confused with the generated "25/00001". The return value is the key the other seed
        // helpers need.
        const int c = ++ultimo_;
        conn().exec(
            u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Numero, Cot_Status, Cot_OriCod, Cot_OriNome, Cot_TermOriCod, "
            u"Cot_TermOriNome, Cot_DesCod, Cot_DesNome, Cot_TermDesCod, Cot_TermDesNome, Cot_TranspCod, "
            u"Cot_TranspNome, Cot_TranspRef, Cot_TranspCont, Cot_TipoExpImp, Cot_Carga, Cot_VendCod, Cot_VendNome, "
            u"Cot_CustCod, Cot_CustNome, Cot_ClienteCod, Cot_ClienteNome, Cot_ClienteRef, Cot_ClienteCont, "
            u"Cot_Obs_INT, Cot_AdValoremPorc, Cot_Usuario) VALUES (:c, :n, 'Cota', 10, 'SANTOS', 20, 'TECON', 30, "
            u"'CAMPINAS', 40, 'VIRACOPOS', 50, 'RODO', 'R-9', 'ZE', 'imp', 'FCL', 12, 'JOAO', 3, 'CIA', 7, 'ACME', "
            u"'PO-1', 'LIA', 'FRAGIL\nEMPILHAR 2', 0.15, 'OUTRO')"_s,
            {{u"c"_s, c}, {u"n"_s, u"25/%1"_s.arg(c, 5, 10, QChar(u'0'))}});
        return c;
    }
    // Fills slots 1 and 14 of the costs, the first and the last, so that a copy stopping one slot
    // short is noticed. The quotation's code also serves as the key of both rows, so call this
    // once per quotation.
    void custos(int c)
    {
        conn().exec(u"INSERT INTO S_CotaTruckCusto (Ctc_Codigo, Ctc_CodCotacao, Ctc_Tx1Nome, Ctc_Tx1Valor, "
                    u"Ctc_Tx1Moeda, Ctc_Tx1Pgto, Ctc_Tx1ForCod, Ctc_Tx1ForNome, Ctc_Tx1Classe, Ctc_Tx14Nome, "
                    u"Ctc_Tx14Valor) VALUES (:c, :c, 'FRETE', 1500.5, 1, 'P', 50, 'RODO', 9, 'PEDAGIO', 20)"_s,
                    {{u"c"_s, c}});
        conn().exec(u"INSERT INTO S_CotaTruckTaxa (Ctt_Codigo, Ctt_CodCotacao, Ctt_Tx1Nome, Ctt_Tx1Valor, "
                    u"Ctt_Tx1Moeda, Ctt_Tx1Pgto, Ctt_Tx1Classe) VALUES (:c, :c, 'FRETE', 2000, 1, 'P', 9)"_s,
                    {{u"c"_s, c}});
    }
    // Weight and cubage are the same for every row, which makes the house totals simple multiples
    // of the number of rows. Without a date an invalid QVariant is bound, which stores NULL. The
    // key and the line number are given separately so that a test can make their orders disagree.
    void item(int c, int codigo, const QString& numero, double volume, const QVariant& dataDI = {})
    {
        conn().exec(u"INSERT INTO S_CotaTruckItem (Cti_Codigo, Cti_CodCotacao, Cti_Item, Cti_Volume, Cti_PesoBruto, "
                    u"Cti_PesoLiqui, Cti_Cubagem, Cti_DataDI, Cti_NrDI, Cti_Descricao) VALUES (:k, :c, :n, :v, 100, "
                    u"90, 1.5, :d, 'DI-1', 'CAIXAS')"_s,
                    {{u"k"_s, codigo}, {u"c"_s, c}, {u"n"_s, numero}, {u"v"_s, volume}, {u"d"_s, dataDI}});
    }
    // An open master 900 of origin 10/20 carrier 50, import FCL, with a house
    // 901 holding its own totals, and the destinations given (port, terminal).
    void master(std::initializer_list<std::pair<int, int>> destinos, int terminal = 20)
    {
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_OriPortoCod, Mat_OriTermCod, "
                    u"Mat_OriTranspCod, Mat_TipoExpImp, Mat_Carga, Mat_Usuario) VALUES (900, '25/00300', 10, :t, 50, "
                    u"'imp', 'FCL', 'OUTRO')"_s,
                    {{u"t"_s, terminal}});
        // Destination keys count up from 901, so two destinations become 901 and 902. The house
        // below is also 901, but in another table.
        int k = 900;
        for (const auto& [porto, term] : destinos)
            conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesCod, Det_TermDesCod) "
                        u"VALUES (:k, 900, :p, :t)"_s,
                        {{u"k"_s, ++k}, {u"p"_s, porto}, {u"t"_s, term}});
        // Its 7 volumes and 700 of weight have no goods rows behind them. A recalculation that
        // touched this house by mistake would change them.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_Referencia, Sv_TipoParam, Sv_NrVol, Sv_Peso) "
                    u"VALUES (901, 900, '25/00200-T', 'truck', 7, 700)"_s);
    }

    // The effectuation opened by name over the quotation `codigo`;
    // `passos` act on it while it is shown.
    void efetiva(int codigo, const std::function<void(TF_CotaTruckEfetiva&)>& passos)
    {
        // The quotation has to be the current row before the screen opens, since opening by name
        // passes no code.
        PosicionaCotacao(codigo);
        ts.screens().add<TF_CotaTruckEfetiva>([&](TF_CotaTruckEfetiva& f) {
            EXPECT_EQ(f.windowTitle(), Tr(u"Efetivar"_s) + u" - TRUCK"_s);
            passos(f);
            return 0;
        });
        openScreen(u"TF_CotaTruckEfetiva"_s, {}, nullptr);
        // Holds for every way out: success, refusal or failure. A transaction left open would leak
        // into the checks that follow and into the next run.
        EXPECT_FALSE(conn().inTransaction());
    }
    // Confirmar, through the button (the program's error display included).
    void confirma(TF_CotaTruckEfetiva& f) { f.SB_Confirma->click(); }
    // Picks a master without going through the picker: the radio group is switched, its handler is
    // called directly, and then the two fields the picker would fill are written. EdMaster holds
    // the reference and EdCodigo the key.
    void escolhe(TF_CotaTruckEfetiva& f, int master, const QString& ref)
    {
        f.RG_Master->setItemIndex(1);
        f.RG_MasterClick();
        f.EdMaster->setText(ref);
        f.EdCodigo->setText(QString::number(master));
    }

    // A snapshot of everything a run may add. Comparing one taken before with one taken after
    // proves that a refused or failed run wrote no row and raised no counter.
    struct Contagem {
        int masters, destinos, custos, houses, taxas, itens, logs, contador;
        bool operator==(const Contagem& o) const
        {
            return masters == o.masters && destinos == o.destinos && custos == o.custos && houses == o.houses
                && taxas == o.taxas && itens == o.itens && logs == o.logs && contador == o.contador;
        }
    };
    // The values must stay in the order of the struct's fields, because they are assigned by
    // position. The last one adds both counter columns over all rows and gives 0 for an empty
    // table. From empty counters a run with a new master ends at 2, and a run on a chosen master
    // at 1.
    Contagem contagem()
    {
        return {count(conn(), u"S_TruckMaster"_s),
                count(conn(), u"S_TruckDestino"_s),
                count(conn(), u"S_CustoMaster"_s),
                count(conn(), u"S_Servico"_s),
                count(conn(), u"S_Adicional"_s),
                count(conn(), u"S_TruckItens"_s),
                int(historico().size()),
                le(u"SELECT COALESCE(SUM(Numero), 0) + COALESCE(SUM(Master), 0) FROM S_Numero"_s).toInt()};
    }
    // The texts of the log rows written for the master history by the quotation unit. Their number
    // is the logs figure of the snapshot.
    QStringList historico() { return testsupport::memosHistorico(conn(), u"S_ChangeMaster"_s, u"U_CotaTruck"_s); }

    history::Servico servico;
    // Raised before use and kept for the whole test, so several quotations in one test get
    // different keys.
    int ultimo_ = 100;
};

// "NOVO" on a complete quotation: the master numbered by the year's counter,
// one destination, the cost row with its 14 slots and their entry stamp, the
// house "-T" with the parties and observation, the charges with the ad
// valorem, three goods rows in line order and the totals; the quotation
// "Book" with its references, its stamp and one log row.
TEST_F(CotaTruckEfetivaTest, NovoCreatesTheWholeProcessAndMarksTheQuotation)
{
    const int c = cotacao();
    custos(c);
    // Line numbers, keys and insertion order all disagree on purpose. By key the lines would come
    // out as 2, 1, 10, by insertion as 10, 2, 1, and sorted as text as 1, 10, 2. Only a numeric
    // sort gives the 1, 2, 10 expected below.
    item(c, 3, u"10"_s, 5);
    item(c, 1, u"2"_s, 2, QDate(2025, 5, 2));
    item(c, 2, u"1"_s, 3);
    efetiva(c, [&](TF_CotaTruckEfetiva& f) {
        // A new master is the initial choice, and the picker button is disabled as long as it
        // stays so.
        EXPECT_EQ(f.RG_Master->itemIndex(), 0);
        EXPECT_FALSE(f.SB_NewMas->isEnabled());
        confirma(f);
        // The first message is the question asked before writing. No answer is queued for it here,
        // and the run goes on.
        EXPECT_EQ(ts.messages().shown().at(0).text, Tr(u"Opção válida, Confirma ?"_s));
        EXPECT_EQ(ts.messages().lastText(), Tr(u"Processo gerado com sucesso"_s) + u"."_s);
        EXPECT_FALSE(f.isVisible()) << "the screen closes after success";
        EXPECT_EQ(f.ProgressBar1->value(), 0);
    });
    // One master, destination, cost row, house and charge row, three goods rows, one log row, and
    // 2 as the sum of the counters.
    EXPECT_EQ(contagem(), (Contagem{1, 1, 1, 1, 1, 3, 1, 2}));

    const int m = le(u"SELECT Mat_Codigo FROM S_TruckMaster"_s).toInt();
    auto mat = readRow(conn(), u"S_TruckMaster"_s, u"Mat_Codigo"_s, m);
    EXPECT_EQ(mat->fieldByName(u"Mat_RefMaster"_s).asString(), u"25/00001"_s);
    EXPECT_EQ(mat->fieldByName(u"Mat_TipoParam"_s).asString(), u"truck"_s);
    EXPECT_EQ(mat->fieldByName(u"Mat_OriTermNome"_s).asString(), u"TECON"_s);
    EXPECT_EQ(mat->fieldByName(u"Mat_NrDocForn"_s).asString(), u"R-9"_s);
    EXPECT_EQ(mat->fieldByName(u"Mat_Carga"_s).asString(), u"FCL"_s);
    EXPECT_EQ(mat->fieldByName(u"Mat_Usuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(mat->fieldByName(u"Mat_InclusaoDt"_s).asDate(), kAgora.date());
    EXPECT_EQ(le(u"SELECT Det_TermDesCod FROM S_TruckDestino WHERE Det_CodMaster = :c"_s, m).toInt(), 40);

    auto cus = readRow(conn(), u"S_CustoMaster"_s, u"Cum_CodMaster"_s, m);
    // Money is compared by cents rather than bit by bit, so the way an engine stores the amount
    // does not matter.
    EXPECT_TRUE(text::sameCents(cus->fieldByName(u"Cum_Tx1VlrOri"_s).asFloat(), 1500.50));
    EXPECT_EQ(cus->fieldByName(u"Cum_Tx1FoNom"_s).asString(), u"RODO"_s);
    EXPECT_EQ(cus->fieldByName(u"Cum_Tx1FoCod"_s).asInteger(), 50);
    EXPECT_EQ(cus->fieldByName(u"Cum_Tx1CodClasse"_s).asInteger(), 9);
    EXPECT_EQ(cus->fieldByName(u"Cum_Tx1Pgto"_s).asString(), u"P"_s);
    EXPECT_EQ(cus->fieldByName(u"Cum_Tx14Nome"_s).asString(), u"PEDAGIO"_s);
    // Slots 2 to 13 had no cost in the quotation, yet they must carry the entry stamp as well.
    for (int n = 1; n <= 14; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(cus->fieldByName(u"Cum_Tx%1OriUsu"_s.arg(n)).asString(), u"ANA"_s);
        EXPECT_EQ(cus->fieldByName(u"Cum_Tx%1OriDt"_s.arg(n)).asDate(), kAgora.date());
    }

    const int h = le(u"SELECT Sv_Codigo FROM S_Servico"_s).toInt();
    auto sv = readRow(conn(), u"S_Servico"_s, u"Sv_Codigo"_s, h);
    EXPECT_EQ(sv->fieldByName(u"Sv_Referencia"_s).asString(), u"25/00001-T"_s);
    EXPECT_EQ(sv->fieldByName(u"Sv_CodMaster"_s).asInteger(), m);
    EXPECT_EQ(sv->fieldByName(u"Sv_Transf_CodCota"_s).asInteger(), c);
    EXPECT_EQ(sv->fieldByName(u"Sv_ClienteFanta"_s).asString(), u"ACME"_s);
    EXPECT_EQ(sv->fieldByName(u"Sv_CustNome"_s).asString(), u"CIA"_s);
    EXPECT_EQ(sv->fieldByName(u"Sv_Observacao"_s).asString(), u"FRAGIL\nEMPILHAR 2"_s);
    EXPECT_EQ(sv->fieldByName(u"Sv_AgUsuario"_s).asString(), u"ANA"_s);
    // The totals come from the three goods rows: 5 + 2 + 3 = 10 volumes, 3 × 100 = 300 of weight
    // and 3 × 1.5 = 4.5 of cubage.
    EXPECT_DOUBLE_EQ(sv->fieldByName(u"Sv_NrVol"_s).asFloat(), 10);
    EXPECT_DOUBLE_EQ(sv->fieldByName(u"Sv_Peso"_s).asFloat(), 300);
    EXPECT_DOUBLE_EQ(sv->fieldByName(u"Sv_Cubagem"_s).asFloat(), 4.5);
    auto adc = readRow(conn(), u"S_Adicional"_s, u"Adc_CodServ"_s, h);
    EXPECT_DOUBLE_EQ(adc->fieldByName(u"Adc_AdValoremPorc"_s).asFloat(), 0.15);
    EXPECT_TRUE(text::sameCents(adc->fieldByName(u"Adc_Tx1VlrOri"_s).asFloat(), 2000));
    EXPECT_TRUE(adc->fieldByName(u"Adc_Tx1Taxa"_s).isNull()) << "the charges are still to be settled";

    db::Query itens(&conn());
    // Ordering by the generated key shows the order in which the rows were created, which is what
    // the line order below is about.
    reopen(itens, u"SELECT Itt_Item, Itt_DataDI FROM S_TruckItens ORDER BY Itt_Codigo"_s);
    QStringList ordem;
    for (itens.first(); !itens.eof(); itens.next()) {
        ordem << itens.fieldByName(u"Itt_Item"_s).asString();
        if (ordem.last() != u"2"_s)
            EXPECT_TRUE(itens.fieldByName(u"Itt_DataDI"_s).isNull()) << "no D.I. date: the empty date";
    }
    EXPECT_EQ(ordem, (QStringList{u"1"_s, u"2"_s, u"10"_s}));

    auto cot = readRow(conn(), u"S_CotaTruck"_s, u"Cot_Codigo"_s, c);
    EXPECT_EQ(cot->fieldByName(u"Cot_Status"_s).asString(), u"Book"_s);
    EXPECT_EQ(cot->fieldByName(u"Cot_Transf_RefMas"_s).asString(), u"25/00001"_s);
    EXPECT_EQ(cot->fieldByName(u"Cot_Transf_CodHou"_s).asInteger(), h);
    EXPECT_EQ(cot->fieldByName(u"Cot_Transf_RefHou"_s).asString(), u"25/00001-T"_s);
    EXPECT_EQ(cot->fieldByName(u"Cot_Transf_Usuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(cot->fieldByName(u"Cot_Usuario"_s).asString(), u"ANA"_s) << "the row's own stamp";
    EXPECT_EQ(cot->fieldByName(u"Cot_UsuData"_s).asDate(), kAgora.date());
    // Stops here if the log row is not there, because the next check reads the first element of
    // the list.
    ASSERT_EQ(historico().size(), 1);
    // The memo is split at either kind of line ending, so the comparison does not depend on which
    // one was stored.
    EXPECT_EQ(historico().at(0).split(QRegularExpression(u"\r?\n"_s)),
              (QStringList{Tr(u"Transferência"_s) + u":"_s, u"Ref Master:  25/00001"_s, u"Ref House:  25/00001-T"_s}));
}

// "Escolher" on a compatible master (one destination matching in port only):
// only the house, its charges, goods and totals; the master and its other
// house stay as they were.
TEST_F(CotaTruckEfetivaTest, EscolherAddsOnlyTheHouseToTheChosenMaster)
{
    // The quotation goes to 30/40 and this master to 30/99. The port alone is enough to accept it.
    master({{30, 99}});
    const int c = cotacao();
    custos(c);
    item(c, 1, u"1"_s, 4);
    efetiva(c, [&](TF_CotaTruckEfetiva& f) {
        escolhe(f, 900, u"25/00300"_s);
        EXPECT_TRUE(f.SB_NewMas->isEnabled());
        confirma(f);
        EXPECT_EQ(ts.messages().lastText(), Tr(u"Processo gerado com sucesso"_s) + u"."_s);
    });
    // The quotation has costs, but the master's cost table stays empty: costs are carried over
    // just for a new master. Houses go from one to two, and the counters add up to 1 instead of 2
    // because no master number is drawn.
    EXPECT_EQ(contagem(), (Contagem{1, 1, 0, 2, 1, 1, 1, 1}));
    EXPECT_EQ(le(u"SELECT Mat_Usuario FROM S_TruckMaster"_s).toString(), u"OUTRO"_s);
    EXPECT_DOUBLE_EQ(le(u"SELECT Sv_NrVol FROM S_Servico WHERE Sv_Codigo = 901"_s).toDouble(), 7);
    // The count above proved there are two houses, so "not 901" names exactly the new one.
    EXPECT_DOUBLE_EQ(le(u"SELECT Sv_NrVol FROM S_Servico WHERE Sv_Codigo <> 901"_s).toDouble(), 4);
    EXPECT_EQ(le(u"SELECT Cot_Transf_RefMas FROM S_CotaTruck"_s).toString(), u"25/00300"_s);
}

// The refusals of a chosen master: each its message, nothing written.
TEST_F(CotaTruckEfetivaTest, AnIncompatibleMasterIsRefusedAndNothingIsWritten)
{
    const QString diferente = Tr(u"Diferente"_s).toUpper();
    // Each case breaks one condition and keeps the other. The first master has the right
    // destination 30/40 but origin terminal 21 instead of 20. The second has the right origin, and
    // even terminal 40 among its destinations, but under port 31 instead of 30, so a matching
    // terminal does not make up for a different port.
    const struct {
        const char* caso;
        int terminal;
        std::initializer_list<std::pair<int, int>> destinos;
        QString mensagem;
    } casos[] = {
        {"origin terminal", 21, {{30, 40}}, Tr(u"Origem"_s) + u" "_s + Tr(u"Terminal"_s) + u": "_s + diferente},
        {"destinations", 20, {{31, 40}, {31, 41}},
         Tr(u"Destino"_s) + u" "_s + Tr(u"Local"_s) + u"/"_s + Tr(u"Terminal"_s) + u": "_s + diferente},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        master(k.destinos, k.terminal);
        const int c = cotacao();
        // Taken after seeding, so the master and house just inserted are part of the starting
        // point.
        const Contagem antes = contagem();
        efetiva(c, [&](TF_CotaTruckEfetiva& f) {
            escolhe(f, 900, u"25/00300"_s);
            confirma(f);
            EXPECT_TRUE(f.isVisible());
        });
        // The whole message list is compared: the refusal comes before the confirmation question,
        // which must not appear.
        EXPECT_EQ(textos(), QStringList{k.mensagem});
        EXPECT_EQ(contagem(), antes);
        ts.messages().clear();
        // The next case inserts master 900 and house 901 again, which would collide with the rows
        // of this one.
        for (const char* t : {"S_TruckDestino", "S_Servico", "S_TruckMaster", "S_CotaTruck"})
            conn().exec(u"DELETE FROM "_s + QLatin1String(t));
    }
}

// A transferred quotation is refused with its house; a cancelled one that is
// also transferred gets both messages; the checks of a chosen master and of
// the fields come after, one message at most.
TEST_F(CotaTruckEfetivaTest, TheChecksRefuseInTheirOrder)
{
    const int c = cotacao();
    // No WHERE is needed, as the test has a single quotation. The same holds for the updates
    // below.
    conn().exec(u"UPDATE S_CotaTruck SET Cot_Transf_CodHou = 5, Cot_Transf_RefHou = '25/00009-T'"_s);
    const QString transferida = Tr(u"Cotação"_s) + u" "_s + Tr(u"já Transferida"_s) + u" - House: 25/00009-T"_s;
    efetiva(c, [&](TF_CotaTruckEfetiva& f) { confirma(f); });
    EXPECT_EQ(textos(), QStringList{transferida});
    ts.messages().clear();

    conn().exec(u"UPDATE S_CotaTruck SET Cot_Status = 'Canc'"_s);
    efetiva(c, [&](TF_CotaTruckEfetiva& f) { confirma(f); });
    EXPECT_EQ(textos(), (QStringList{Tr(u"Cotação"_s) + u" "_s + Tr(u"Cancelada"_s), transferida}));
    ts.messages().clear();

    // The transfer is removed while the status stays "Book", which by itself is no reason to
    // refuse. The seller's name is emptied for the last of the three confirmations that follow.
    conn().exec(u"UPDATE S_CotaTruck SET Cot_Status = 'Book', Cot_Transf_CodHou = NULL, Cot_Transf_RefHou = NULL, "
                u"Cot_VendNome = NULL"_s);
    // Three confirmations on one open screen. With "Escolher" and empty fields a master is asked
    // for; with "X" as code, which is no number, the master is in error; back on a new master the
    // seller is asked for. The seller was empty all along, so the first two answers also show that
    // the master is checked first and that the check stops there.
    efetiva(c, [&](TF_CotaTruckEfetiva& f) {
        f.RG_Master->setItemIndex(1);
        f.RG_MasterClick();
        confirma(f);
        f.EdMaster->setText(u"25/00300"_s);
        f.EdCodigo->setText(u"X"_s);
        confirma(f);
        f.RG_Master->setItemIndex(0);
        f.RG_MasterClick();
        confirma(f);
    });
    EXPECT_EQ(textos(), (QStringList{Tr(u"Necessário Escolher"_s) + u" Master"_s, Tr(u"Erro"_s) + u" - Master"_s,
                                     Tr(u"Necessário"_s) + u" "_s + Tr(u"Vendedor"_s)}));
    ts.messages().clear();

    // A house still pointing at the quotation.
    conn().exec(u"UPDATE S_CotaTruck SET Cot_VendNome = 'JOAO'"_s);
    // The quotation itself no longer names a house, but house 77 names the quotation. The link is
    // looked up from the house side too.
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_Transf_CodCota) VALUES (77, '25/00077-T', :c)"_s,
                {{u"c"_s, c}});
    // Answers No to the notice about the existing house. The run ends there, without the general
    // confirmation and without a master.
    ts.messages().answer(ui::mrNo);
    efetiva(c, [&](TF_CotaTruckEfetiva& f) { confirma(f); });
    EXPECT_EQ(textos(), QStringList{Tr(u"Já Existe"_s) + u" "_s + Tr(u"Transferência"_s) + u" "_s
                                    + Tr(u"Para"_s).toLower() + u" Ref House 25/00077-T"_s});
    EXPECT_EQ(count(conn(), u"S_TruckMaster"_s), 0);
}

// A quotation without costs, charges or goods still gives a master, a
// destination and a house; goods whose volumes sum to zero leave the house's
// volumes empty. The second run is a quotation whose transfer was cancelled.
TEST_F(CotaTruckEfetivaTest, ABareQuotationStillGivesAProcessAndCanBeEffectuatedAgain)
{
    const int c = cotacao();
    item(c, 1, u"1"_s, 0);
    efetiva(c, [&](TF_CotaTruckEfetiva& f) { confirma(f); });
    // No cost row and no charge row, because the quotation had none; the one goods row is copied
    // although its volume is zero.
    EXPECT_EQ(contagem(), (Contagem{1, 1, 0, 1, 0, 1, 1, 2}));
    EXPECT_TRUE(le(u"SELECT Sv_NrVol FROM S_Servico"_s).isNull());
    EXPECT_EQ(le(u"SELECT Cot_Status FROM S_CotaTruck"_s).toString(), u"Book"_s);

    // The transfer cancelled on the trucking side.
    conn().exec(u"UPDATE S_CotaTruck SET Cot_Transf_CodHou = NULL, Cot_Transf_RefHou = NULL, "
                u"Cot_Transf_RefMas = NULL"_s);
    // The house's link has to go as well. Left in place, the second run would meet the notice
    // about an existing transfer.
    conn().exec(u"UPDATE S_Servico SET Sv_Transf_CodCota = NULL, Sv_Transf_RefCota = NULL"_s);
    conn().exec(u"DELETE FROM S_CotaTruckItem"_s);
    ts.messages().clear();
    efetiva(c, [&](TF_CotaTruckEfetiva& f) { confirma(f); });
    EXPECT_EQ(ts.messages().lastText(), Tr(u"Processo gerado com sucesso"_s) + u"."_s);
    // The first master is still there, so the second process takes the next number instead of
    // reusing 25/00001.
    EXPECT_EQ(le(u"SELECT Cot_Transf_RefMas FROM S_CotaTruck"_s).toString(), u"25/00002"_s);
    EXPECT_EQ(count(conn(), u"S_Servico"_s), 2);
}

// A failure on the quotation row, the last write: nothing of the run stays,
// no counter is raised, the screen stays open with its message and shows the
// quotation as stored; the next attempt gets the same references.
TEST_F(CotaTruckEfetivaTest, AFailureOnTheLastWriteLeavesNothing)
{
    const int c = cotacao();
    custos(c);
    item(c, 1, u"1"_s, 2);
    const Contagem antes = contagem();
    // Makes the update of the quotation fail. By then the master, house, charges and goods have
    // been written, so the checks below show whether they are really undone.
    testsupport::injectFault(conn(), u"S_CotaTruck"_s, u"UPDATE"_s);
    efetiva(c, [&](TF_CotaTruckEfetiva& f) {
        confirma(f);
        EXPECT_TRUE(f.isVisible()) << "the screen stays open";
        EXPECT_EQ(f.ProgressBar1->value(), 0);
        // The data module's update error (its server text differs by
        // engine), then the screen's own message.
        const QStringList t = textos();
        // Guards the indexes below. A failure here leaves just this callback, and the checks after
        // the screen still run.
        ASSERT_EQ(t.size(), 3);
        EXPECT_EQ(t[0], Tr(u"Opção válida, Confirma ?"_s));
        EXPECT_TRUE(t[1].startsWith(kServerError) && t[1].contains(u"injected"_s)) << t[1].toStdString();
        EXPECT_EQ(t[2], Tr(u"Problema na altualização."_s) + u"\r\r"_s + Tr(u"Necessário"_s) + u" "_s
                            + Tr(u"Refazer"_s) + u"."_s);
        // The stamp had already been put into the query's fields when the write failed. They must
        // be back to the stored values, or the screen would show a transfer that does not exist.
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_EQ(q().fieldByName(u"Cot_Status"_s).asString(), u"Cota"_s);
        EXPECT_EQ(q().fieldByName(u"Cot_Transf_CodHou"_s).asInteger(), 0);
        EXPECT_EQ(q().fieldByName(u"Cot_Usuario"_s).asString(), u"OUTRO"_s);
        // The queries used for writing must be closed, so that no row of the undone process stays
        // on view in them.
        for (db::Query* t : {&ts.session().truck().qyMaster, &ts.session().serv().qyServ,
                             &ts.session().truck().qyItens, &ts.session().serv().qyAdicional})
            EXPECT_FALSE(t->active()) << t->objectName().toStdString();
        // Checked before the retry, while the screen is still open. It covers the counters too,
        // which is why the retry gets 25/00001 again.
        EXPECT_EQ(contagem(), antes);

        // The retry uses the same open screen, so the failed attempt must leave it fit for another
        // confirmation.
        testsupport::removeFault(conn(), u"S_CotaTruck"_s, u"UPDATE"_s);
        ts.messages().clear();
        confirma(f);
        EXPECT_EQ(ts.messages().lastText(), Tr(u"Processo gerado com sucesso"_s) + u"."_s);
    });
    EXPECT_EQ(le(u"SELECT Cot_Transf_RefMas FROM S_CotaTruck"_s).toString(), u"25/00001"_s);
    EXPECT_EQ(le(u"SELECT Cot_Transf_RefHou FROM S_CotaTruck"_s).toString(), u"25/00001-T"_s);
}

// An editor on a second workstation that read the quotation before the
// effectuation cannot save it back: the quotation stays "Book" with its
// transfer. The same after a transfer cancel there: the older copy cannot
// restore the transfer.
TEST_F(CotaTruckEfetivaTest, AnOlderCopyCannotSaveOverTheTransferOrItsCancel)
{
    const int c = cotacao();
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    // Leaves the second station's query open and in edit, holding the values read before the
    // transfer. It stays so until salva posts it.
    auto editaAntes = [&] {
        b.faz([&] {
            db::Query& outra = b.session().truck().qyCotaTru;
            reopen(outra, u"SELECT * from S_CotaTruck where Cot_Codigo = %1"_s.arg(c));
            outra.edit();
            outra.fieldByName(u"Cot_PedidoNome"_s).setAsString(u"MARIA"_s);
        });
    };
    // Returns true when the save was refused. A refusal may arrive as an exception or as a message
    // on the second station, so either one counts.
    auto salva = [&] {
        return b.faz([&] {
            db::Query& outra = b.session().truck().qyCotaTru;
            bool falhou = false;
            try {
                CarimbaRegistro(outra, u"Cot"_s);
                outra.post();
            } catch (...) {
                falhou = true;
            }
            outra.close();
            return falhou || b.textos().contains(kServerError + u"Update failed"_s);
        });
    };

    editaAntes();
    efetiva(c, [&](TF_CotaTruckEfetiva& f) { confirma(f); });
    EXPECT_TRUE(salva());
    EXPECT_EQ(le(u"SELECT Cot_Status FROM S_CotaTruck"_s).toString(), u"Book"_s);
    EXPECT_EQ(le(u"SELECT Cot_Transf_RefHou FROM S_CotaTruck"_s).toString(), u"25/00001-T"_s);

    // A reads the transferred quotation; B cancels the transfer.
    const QString pedido = u"JOAO"_s;
    // This time the first station holds the older copy, with the transfer still in it, while the
    // second one cancels.
    PosicionaCotacao(c);
    q().edit();
    q().fieldByName(u"Cot_PedidoNome"_s).setAsString(pedido);
    b.faz([&] {
        TF_Truck truck;
        // CancelaTransfCotacao takes no argument: the house it acts on is the current row of the
        // second station's query, so that is opened first.
        db::Query& h = b.session().serv().qyServ;
        reopen(h, u"SELECT * from S_Servico where Sv_Transf_CodCota = %1"_s.arg(c));
        EXPECT_TRUE(truck.CancelaTransfCotacao());
    });
    bool recusado = false;
    try {
        CarimbaRegistro(q(), u"Cot"_s);
        q().post();
    } catch (...) {
        recusado = true;
    }
    // Closed so that the rejected edit does not linger in the shared query; the checks below read
    // the database directly.
    q().close();
    EXPECT_TRUE(recusado || textos().contains(kServerError + u"Update failed"_s));
    EXPECT_TRUE(le(u"SELECT Cot_Transf_CodHou FROM S_CotaTruck"_s).isNull());
    EXPECT_EQ(le(u"SELECT Cot_Status FROM S_CotaTruck"_s).toString(), u"Book"_s);
}

// Adds a set of masters to the effectuation fixture, whose quotation and screen helpers the last
// test needs.
class MasterPickerTest : public CotaTruckEfetivaTest {
protected:
    void masters()
    {
        // Codes and references run in different orders, so sorting by code would show. 25/00002
        // has a closing date and must stay out of a "25/" search, and 24/00009 belongs to another
        // year.
        const struct {
            int codigo;
            const char* ref;
            QVariant final;
        } linhas[] = {{1, "25/00003", {}},
                      {2, "25/00001", {}},
                      {3, "25/00002", QDate(2025, 5, 1)},
                      {4, "24/00009", {}}};
        for (const auto& l : linhas)
            conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_FinalOperDt) VALUES (:c, :r, :f)"_s,
                        {{u"c"_s, l.codigo}, {u"r"_s, QLatin1String(l.ref)}, {u"f"_s, l.final}});
    }
};

// The year and the slash list the open masters of that year in reference
// order; the closed one never shows; "Confirma" answers the current row.
TEST_F(MasterPickerTest, TheYearListsItsOpenMastersAndTheChoiceIsHandedBack)
{
    masters();
    QStringList lista;
    QString qte;
    // Registered before the search, because the list opens from inside the click on the filter's
    // button and this callback runs during it.
    ts.screens().add<TF_CotaTruckMasProcura>([&](TF_CotaTruckMasProcura& l) {
        db::Query& m = ts.session().truck().qyMostra;
        for (m.first(); !m.eof(); m.next())
            lista << m.fieldByName(u"Mat_RefMaster"_s).asString();
        qte = l.L_Qte->text();
        // The loop above left the query past its last row. Typing a reference brings that master
        // back as the current row, which is the one the button answers: code 1.
        l.EditNome->setText(u"25/00003"_s);
        l.SB_OK->click();
        return 0;
    });
    TF_CotaTruckMasPre f;
    // EdPar tells how the filter ended. It starts with its own name as text, turns to "OK" after a
    // choice, and is empty after a search without one.
    EXPECT_EQ(f.EdPar->text(), u"EdPar"_s);
    f.EdNom->setText(u"25/"_s);
    f.SB_OK->click();
    EXPECT_EQ(lista, (QStringList{u"25/00001"_s, u"25/00003"_s}));
    EXPECT_EQ(qte, u"2"_s);
    EXPECT_EQ(f.EdPar->text(), u"OK"_s);
    EXPECT_EQ(f.EdCod->text(), u"1"_s);
    EXPECT_EQ(f.EdNom->text(), u"25/00003"_s);
    EXPECT_FALSE(ts.session().truck().qyMostra.active());
}

// No hit, an empty text, a list closed without a choice, a filter closed
// without a search; and the effectuation taking the picker's answer.
TEST_F(MasterPickerTest, NoHitOrNoChoiceReturnsNothing)
{
    masters();
    TF_CotaTruckMasPre f;
    f.SB_OK->click();
    // This master exists but is closed, so it counts as no hit: a message appears and the list
    // does not open.
    f.EdNom->setText(u"25/00002"_s);
    f.SB_OK->click();
    EXPECT_EQ(textos(), (QStringList{Tr(u"Digite Nome Total ou Parcial"_s), Tr(u"Pesquisa em Branco."_s)}));
    EXPECT_EQ(f.EdPar->text(), QString());

    ts.screens().add<TF_CotaTruckMasProcura>([](TF_CotaTruckMasProcura& l) {
        l.BB_Fechar->click();
        return 0;
    });
    // The year without the slash is enough to find 24/00009 and open the list. Leaving the list
    // also clears the typed text.
    f.EdNom->setText(u"24"_s);
    f.SB_OK->click();
    EXPECT_EQ(f.EdPar->text(), QString());
    EXPECT_EQ(f.EdNom->text(), QString());

    const int c = cotacao();
    efetiva(c, [&](TF_CotaTruckEfetiva& e) {
        // Two callbacks for the same screen are used in the order they were added: the first
        // opening is closed at once, the second searches.
        ts.screens().add<TF_CotaTruckMasPre>([](TF_CotaTruckMasPre& p) {
            p.SB_FecharClick();
            return 0;
        });
        ts.screens().add<TF_CotaTruckMasPre>([](TF_CotaTruckMasPre& p) {
            p.EdNom->setText(u"24/"_s);
            p.SB_OKClick();
            return 0;
        });
        // "24/" has a single hit, so confirming without typing a reference answers 24/00009, code
        // 4.
        ts.screens().add<TF_CotaTruckMasProcura>([](TF_CotaTruckMasProcura& l) {
            l.SB_OKClick();
            return 0;
        });
        e.RG_Master->setItemIndex(1);
        e.RG_MasterClick();
        e.SB_NewMas->click();
        EXPECT_EQ(e.EdMaster->text(), QString()) << "the filter closed without a search";
        e.SB_NewMas->click();
        EXPECT_EQ(e.EdMaster->text(), u"24/00009"_s);
        EXPECT_EQ(e.EdCodigo->text(), u"4"_s);
    });
}

} // namespace
