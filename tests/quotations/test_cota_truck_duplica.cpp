// The copy of a quotation and the clearing of its parties, both opened from
// the editor over its current quotation, on both engines: what the copy
// holds, the one unit of the copy with a failure on its last goods line, the
// cleared pairs with their history row and stamp, a refused clear, and an
// older copy on a second workstation.
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/HistoryProbe.h"
#include "support/ModuleTest.h"

#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "quotations/QuotationScreens.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckDuplica.h"
#include "quotations/U_CotaTruckLimpaCampo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::kServerError;

namespace {

// The fixed clock of each test. Its year gives the "25/" expected in front of a new number; its
// date is what Cot_IncluData must hold, and the full date and time what a stamped Cot_UsuHora must
// hold.
const QDateTime kAgora(QDate(2025, 6, 10), QTime(9, 45, 20));
// Bound twice by cotacao(), as the validity and as the first follow-up date. The copy must keep
// the first and leave the second empty.
const QDate kValidade(2025, 7, 31);

// Seeds quotations with plain SQL, then drives the real screens: the scripts for the editor and
// its dialog are registered first, and AbreCotacao sets them going. The tests look at the
// session's query while the screens are open and at the stored rows once they are closed.
class CotaTruckCopiaTest : public testsupport::ModuleTest {
protected:
    // The user is "ANA" while the seeded rows carry 'OUTRO' in their user columns, so a row
    // stamped by the code under test can be told from one copied or left as it was. The base SetUp
    // comes first, because the lines after it already work on `ts`.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"ANA"_s;
        history::install(&servico);
        registraTelasCotacao();
    }
    // The installed service is a member of this fixture, so its pointer is withdrawn here, before
    // the fixture object and the service in it are destroyed.
    void TearDown() override
    {
        history::install(nullptr);
        ModuleTest::TearDown();
    }

    // The session's quotation query, by reference. It is where the tests check the editor's
    // current record and its Browse or Edit state, so what a dialog leaves behind in it can be
    // checked at once.
    db::Query& q() { return ts.session().truck().qyCotaTru; }
    // Runs a query for one value with `codigo` bound to :c. The default of 0 serves SQL that has
    // no :c, as in contador().
    QVariant le(const QString& sql, int codigo = 0) { return conn().scalar(sql, {{u"c"_s, codigo}}); }

    // A quotation valid until kValidade with every party, follow-ups, an
    // Incoterm, a transfer of its own and an ad valorem of 0.4.
    int cotacao()
    {
        // The first code of a test is 101, giving the number 25/00101. That stays clear of
        // 25/00001, the number the tests expect a copy to draw.
        const int c = ++ultimo_;
        // Status 'Book', the transfer, the follow-ups and 0.4 are values a copy must not take
        // over; a plain row copy would bring them along and fail the tests. The names differ from
        // one party to the next, so a value landing in the wrong column shows too.
        conn().exec(
            u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Numero, Cot_Status, Cot_Validade, Cot_PedidoNome, "
            u"Cot_PedidoObs1, Cot_OriCod, Cot_OriNome, Cot_TermOriCod, Cot_TermOriNome, Cot_DesCod, Cot_DesNome, "
            u"Cot_TermDesCod, Cot_TermDesNome, Cot_TranspCod, Cot_TranspNome, Cot_TranspRef, Cot_TranspCont, "
            u"Cot_TipoExpImp, Cot_Carga, Cot_IntegraModal, Cot_VendCod, Cot_VendNome, Cot_CustCod, Cot_CustNome, "
            u"Cot_ClienteCod, Cot_ClienteNome, Cot_ClienteRef, Cot_ClienteCont, Cot_FUPCod1, Cot_FUPNome1, "
            u"Cot_FUPData1, Cot_FUPCod2, Cot_FUPNome2, Cot_Incoterm, Cot_Transf_Usuario, Cot_Transf_RefMas, "
            u"Cot_Obs_INT, Cot_Obs_EXT, Cot_AdValoremPorc, Cot_Usuario) VALUES (:c, :n, 'Book', :v, 'LUIS', 'URGENTE', "
            u"10, 'SANTOS', 20, 'TECON', 30, 'CAMPINAS', 40, 'VIRACOPOS', 50, 'RODO', 'R-9', 'ZE', 'imp', 'FCL', "
            u"'SEA', 12, 'JOAO', 3, 'CIA', 7, 'ACME', 'PO-1', 'LIA', 4, 'RUI', :v, 5, 'EVA', 'FOB', 'OUTRO', "
            u"'25/00300', 'FRAGIL\nEMPILHAR 2', 'ATENCIOSAMENTE', 0.4, 'OUTRO')"_s,
            {{u"c"_s, c}, {u"n"_s, u"25/%1"_s.arg(c, 5, 10, QChar(u'0'))}, {u"v"_s, kValidade}});
        return c;
    }
    // One cost row and one charge row, each using the quotation's code as its own key, so calling
    // this twice for one quotation would repeat the keys. The amounts differ, 1500.5 against 2000,
    // so that the two tables cannot be mistaken for each other.
    void custos(int c)
    {
        // Fills slots 1 and 14, the two ends of the fourteen slots, so a copy that stops short of
        // the last slot is noticed.
        conn().exec(u"INSERT INTO S_CotaTruckCusto (Ctc_Codigo, Ctc_CodCotacao, Ctc_Tx1Nome, Ctc_Tx1Valor, "
                    u"Ctc_Tx1Moeda, Ctc_Tx1Pgto, Ctc_Tx1ForCod, Ctc_Tx1ForNome, Ctc_Tx1Classe, Ctc_Tx14Nome, "
                    u"Ctc_Tx14Valor, Ctc_Usuario) VALUES (:c, :c, 'FRETE', 1500.5, 1, 'P', 50, 'RODO', 9, 'PEDAGIO', "
                    u"20, 'OUTRO')"_s,
                    {{u"c"_s, c}});
        conn().exec(u"INSERT INTO S_CotaTruckTaxa (Ctt_Codigo, Ctt_CodCotacao, Ctt_Tx1Nome, Ctt_Tx1Valor, "
                    u"Ctt_Tx1Moeda, Ctt_Tx1Pgto, Ctt_Tx1Classe, Ctt_Usuario) VALUES (:c, :c, 'FRETE', 2000, 1, 'P', 9, "
                    u"'OUTRO')"_s,
                    {{u"c"_s, c}});
    }
    // Goods lines "1" to `n`, each with its own description.
    void itens(int c, int n)
    {
        for (int k = 1; k <= n; ++k)
            conn().exec(u"INSERT INTO S_CotaTruckItem (Cti_Codigo, Cti_CodCotacao, Cti_Item, Cti_Volume, "
                        u"Cti_PesoBruto, Cti_NrDI, Cti_DataDI, Cti_Descricao, Cti_Usuario) VALUES (:k, :c, :n, :v, 100, "
                        u"'DI-1', :d, :t, 'OUTRO')"_s,
                        {{u"k"_s, c * 10 + k},
                         {u"c"_s, c},
                         {u"n"_s, QString::number(k)},
                         {u"v"_s, k * 2},
                         {u"d"_s, QDate(2025, 5, k)},
                         {u"t"_s, u"CAIXAS %1\nLINHA 2"_s.arg(k)}});
    }

    // The editor on `codigo`, its "Incluir" answered OK, the copy dialog
    // acted on by `passos`; `depois` looks at the editor after the dialog.
    void copia(int codigo, const std::function<void(TF_CotaTruckDuplica&)>& passos,
               const std::function<void(TF_CotaTruck&)>& depois = {})
    {
        // Both scripts are registered before AbreCotacao because the dialog opens from inside the
        // editor's script, during the click on SB_Incluir. `depois` therefore runs once that click
        // has returned, with the dialog done and the editor still open.
        ts.screens().add<TF_CotaTruck>([&](TF_CotaTruck& f) {
            // Queued ahead of the click, since the question is asked while the click is still
            // running. It is also the first text in the message log, which is why the tests below
            // look from index 1 on.
            ts.messages().answer(ui::mrOk);
            f.SB_Incluir->click();
            if (depois)
                ui::runGuarded([&] { depois(f); });
            return 0;
        });
        ts.screens().add<TF_CotaTruckDuplica>([&](TF_CotaTruckDuplica& d) {
            ui::runGuarded([&] { passos(d); });
            return 0;
        });
        // The screens run inside this call, so the scripts may hold the arguments and the tests'
        // locals by reference. No script pending afterwards proves that the editor and the dialog
        // were both really opened; otherwise the checks inside them could be skipped without a
        // failure.
        AbreCotacao(codigo);
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_FALSE(conn().inTransaction());
    }
    // Sets the three optional boxes and leaves CB_Principal alone, which is ticked when the dialog
    // opens.
    void marca(TF_CotaTruckDuplica& d, bool custos, bool taxas, bool mercadoria)
    {
        d.CB_Custos->setChecked(custos);
        d.CB_Taxas->setChecked(taxas);
        d.CB_Mercadoria->setChecked(mercadoria);
    }

    // Sums the counter over the rows of S_Numero, with 0 for an empty table, so the tests can
    // compare before and after whether or not a counter row exists yet.
    int contador() { return le(u"SELECT COALESCE(SUM(CotaTruck), 0) FROM S_Numero"_s).toInt(); }
    // Table and column names cannot be bound as parameters, so they are put into the text; the
    // code is bound.
    int linhasDe(const char* tabela, const char* ligacao, int codigo)
    {
        return le(u"SELECT COUNT(*) FROM %1 WHERE %2 = :c"_s.arg(QLatin1String(tabela), QLatin1String(ligacao)),
                  codigo)
            .toInt();
    }
    // The highest code other than the source's, which is the copy as long as no other quotation
    // has a higher one. With no other row MAX is NULL and the result is 0.
    int novaCotacao(int origem) { return le(u"SELECT MAX(Cot_Codigo) FROM S_CotaTruck WHERE Cot_Codigo <> :c"_s, origem).toInt(); }
    // The history memos kept for this module. The tests use both the size of the list and the
    // position of an entry in it.
    QStringList historico() { return testsupport::memosHistorico(conn(), u"S_ChangeMaster"_s, u"U_CotaTruck"_s); }

    history::Servico servico;
    // Last code handed out. It grows within a test, so several quotations seeded in a loop get
    // different codes and numbers.
    int ultimo_ = 100;
};

// Only "Principal": one new quotation with the year's next number, status
// "Cota" and nothing under it; the message ends with that number and the
// editor shows the copy, browsing.
TEST_F(CotaTruckCopiaTest, PrincipalAloneCopiesTheQuotationRowOnly)
{
    const int c = cotacao();
    custos(c);
    itens(c, 2);
    // Taken before the copy because the check is on the difference: one copy draws one number,
    // whatever the counter held.
    const int antes = contador();
    int mostrada = 0;
    copia(
        c,
        [&](TF_CotaTruckDuplica& d) {
            EXPECT_EQ(d.windowTitle(), Tr(u"Duplicar"_s));
            EXPECT_TRUE(d.CB_Principal->isChecked());
            EXPECT_FALSE(d.CB_Custos->isChecked() || d.CB_Taxas->isChecked() || d.CB_Mercadoria->isChecked());
            d.SB_OK->click();
            EXPECT_FALSE(d.isVisible()) << "the dialog closes after success";
        },
        [&](TF_CotaTruck& f) {
            // Read while the editor is still open and compared later with the code found in the
            // table, so the record on screen is proved to be the stored copy and not the source.
            mostrada = q().fieldByName(u"Cot_Codigo"_s).asInteger();
            EXPECT_EQ(q().state(), db::DsState::Browse);
            EXPECT_EQ(q().fieldByName(u"Cot_Numero"_s).asString(), u"25/00001"_s);
            EXPECT_EQ(f.windowTitle(), Tr(u"Cotação"_s) + u" - 25/00001"_s);
            EXPECT_TRUE(f.SB_Incluir->isEnabled());
            EXPECT_FALSE(f.SB_Gravar->isEnabled());
        });
    EXPECT_EQ(ts.messages().lastText(), Tr(u"Processo gerado com sucesso"_s) + u".\r\r"_s + Tr(u"Nova Cotação"_s)
                                            + u": 25/00001"_s);
    const int n = novaCotacao(c);
    EXPECT_EQ(mostrada, n);
    EXPECT_EQ(count(conn(), u"S_CotaTruck"_s), 2);
    EXPECT_EQ(contador(), antes + 1);
    EXPECT_EQ(le(u"SELECT Cot_Status FROM S_CotaTruck WHERE Cot_Codigo = :c"_s, n).toString(), u"Cota"_s);
    for (const auto& [tabela, ligacao] : {std::pair{"S_CotaTruckCusto", "Ctc_CodCotacao"},
                                          std::pair{"S_CotaTruckTaxa", "Ctt_CodCotacao"},
                                          std::pair{"S_CotaTruckItem", "Cti_CodCotacao"}}) {
        SCOPED_TRACE(tabela);
        EXPECT_EQ(linhasDe(tabela, ligacao, n), 0);
        // Without this check the zero counts for the copy would also pass if the seeding had
        // written nothing.
        EXPECT_GT(linhasDe(tabela, ligacao, c), 0) << "the source keeps its rows";
    }
    EXPECT_EQ(historico(), QStringList()) << "a copy writes no history row";
}

// All four on a quotation with three goods lines: the bar counts to 4 and
// back to 0; the copy keeps the parties, places, validity, trip, load and
// modal, leaves follow-ups, Incoterm and transfer empty, takes the
// installation's ad valorem, and its rows carry the source's values.
TEST_F(CotaTruckCopiaTest, AllFourCopyTheRowsUnderTheQuotation)
{
    const int c = cotacao();
    custos(c);
    itens(c, 3);
    QList<int> passos;
    int maximo = 0;
    copia(c, [&](TF_CotaTruckDuplica& d) {
        marca(d, true, true, true);
        // Records each change of the bar. valueChanged fires when the value really changes, so a
        // reset to 0 at the start adds no entry. One step goes to each of the four ticked parts,
        // and the three goods lines together make one step: 1, 2, 3, 4, then back to 0.
        QObject::connect(d.ProgressBar1, &QProgressBar::valueChanged, [&](int v) { passos << v; });
        // The highest maximum seen during the run is kept, because by the time the dialog is done
        // the bar may have been given another one.
        QObject::connect(d.ProgressBar1, &QProgressBar::valueChanged, [&](int) {
            maximo = std::max(maximo, d.ProgressBar1->maximum());
        });
        d.SB_OK->click();
    });
    EXPECT_EQ(passos, (QList<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(maximo, 4);
    const int n = novaCotacao(c);
    EXPECT_EQ(count(conn(), u"S_CotaTruck"_s), 2);

    // The copy and its source are read afresh from the table, so the comparison is of what was
    // stored and not of what the editor's query holds.
    auto cot = readRow(conn(), u"S_CotaTruck"_s, u"Cot_Codigo"_s, n);
    auto fonte = readRow(conn(), u"S_CotaTruck"_s, u"Cot_Codigo"_s, c);
    for (const char* coluna :
         {"Cot_Validade",    "Cot_PedidoNome", "Cot_PedidoObs1", "Cot_OriCod",     "Cot_OriNome",     "Cot_TermOriCod",
          "Cot_TermOriNome", "Cot_DesCod",     "Cot_DesNome",    "Cot_TermDesCod", "Cot_TermDesNome", "Cot_VendCod",
          "Cot_VendNome",    "Cot_CustCod",    "Cot_CustNome",   "Cot_ClienteCod", "Cot_ClienteNome", "Cot_ClienteRef",
          "Cot_ClienteCont", "Cot_TranspCod",  "Cot_TranspNome", "Cot_TranspRef",  "Cot_TranspCont",  "Cot_TipoExpImp",
          "Cot_Carga",       "Cot_IntegraModal", "Cot_Obs_INT",  "Cot_Obs_EXT"}) {
        SCOPED_TRACE(coluna);
        EXPECT_EQ(cot->fieldByName(QLatin1String(coluna)).asString(),
                  fonte->fieldByName(QLatin1String(coluna)).asString());
        // Equality alone would also hold if both sides were empty; this makes sure that there was
        // a value to copy.
        EXPECT_FALSE(cot->fieldByName(QLatin1String(coluna)).isNull());
    }
    // cotacao() fills these columns except Cot_Transf_CodHou, so finding them null shows that the
    // copy left them out.
    for (const char* coluna : {"Cot_FUPCod1", "Cot_FUPNome1", "Cot_FUPData1", "Cot_FUPCod2", "Cot_FUPNome2",
                               "Cot_Incoterm", "Cot_Transf_Usuario", "Cot_Transf_RefMas", "Cot_Transf_CodHou"}) {
        SCOPED_TRACE(coluna);
        EXPECT_TRUE(cot->fieldByName(QLatin1String(coluna)).isNull());
    }
    EXPECT_EQ(cot->fieldByName(u"Cot_Status"_s).asString(), u"Cota"_s);
    EXPECT_EQ(cot->fieldByName(u"Cot_Numero"_s).asString(), u"25/00001"_s);
    EXPECT_DOUBLE_EQ(cot->fieldByName(u"Cot_AdValoremPorc"_s).asFloat(), 0.15) << "the installation's, not 0.4";
    EXPECT_EQ(cot->fieldByName(u"Cot_IncluData"_s).asDate(), kAgora.date());
    EXPECT_EQ(cot->fieldByName(u"Cot_Usuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(cot->fieldByName(u"Cot_UsuHora"_s).asDateTime(), kAgora);

    // The row is looked up by its link to the new quotation, so finding it also proves that the
    // copy's rows point at the copy. The user must be "ANA" although the source row says 'OUTRO'.
    auto cus = readRow(conn(), u"S_CotaTruckCusto"_s, u"Ctc_CodCotacao"_s, n);
    EXPECT_EQ(cus->fieldByName(u"Ctc_Tx1Nome"_s).asString(), u"FRETE"_s);
    EXPECT_TRUE(text::sameCents(cus->fieldByName(u"Ctc_Tx1Valor"_s).asFloat(), 1500.50));
    EXPECT_EQ(cus->fieldByName(u"Ctc_Tx1ForNome"_s).asString(), u"RODO"_s);
    EXPECT_EQ(cus->fieldByName(u"Ctc_Tx1ForCod"_s).asInteger(), 50);
    EXPECT_EQ(cus->fieldByName(u"Ctc_Tx1Classe"_s).asInteger(), 9);
    EXPECT_TRUE(text::sameCents(cus->fieldByName(u"Ctc_Tx14Valor"_s).asFloat(), 20));
    EXPECT_EQ(cus->fieldByName(u"Ctc_Usuario"_s).asString(), u"ANA"_s);
    auto tax = readRow(conn(), u"S_CotaTruckTaxa"_s, u"Ctt_CodCotacao"_s, n);
    EXPECT_TRUE(text::sameCents(tax->fieldByName(u"Ctt_Tx1Valor"_s).asFloat(), 2000));
    EXPECT_EQ(tax->fieldByName(u"Ctt_Tx1Pgto"_s).asString(), u"P"_s);
    EXPECT_EQ(linhasDe("S_CotaTruckCusto", "Ctc_CodCotacao", n), 1);
    EXPECT_EQ(linhasDe("S_CotaTruckTaxa", "Ctt_CodCotacao", n), 1);

    db::Query linhas(&conn());
    // Ordered by the rows' own key, so the loop also proves that the lines were written in the
    // order of the source: the second row must be item "2", with volume 4 and the date 2 May.
    reopen(linhas, u"SELECT Cti_Item, Cti_Volume, Cti_DataDI, Cti_Descricao, Cti_Usuario FROM S_CotaTruckItem "
                   u"WHERE Cti_CodCotacao = %1 ORDER BY Cti_Codigo"_s.arg(n));
    int k = 0;
    for (linhas.first(); !linhas.eof(); linhas.next()) {
        ++k;
        SCOPED_TRACE(k);
        EXPECT_EQ(linhas.fieldByName(u"Cti_Item"_s).asString(), QString::number(k));
        EXPECT_DOUBLE_EQ(linhas.fieldByName(u"Cti_Volume"_s).asFloat(), k * 2);
        EXPECT_EQ(linhas.fieldByName(u"Cti_DataDI"_s).asDate(), QDate(2025, 5, k));
        EXPECT_EQ(linhas.fieldByName(u"Cti_Descricao"_s).asString(), u"CAIXAS %1\nLINHA 2"_s.arg(k));
        EXPECT_EQ(linhas.fieldByName(u"Cti_Usuario"_s).asString(), u"ANA"_s);
    }
    // Guards the loop above, which would pass without checking anything if the copy had no goods
    // lines.
    EXPECT_EQ(k, 3);
    // These queries belong to the session and outlive the dialog, so one left open would still
    // hold rows of the copy when the next screen comes to use it.
    for (db::Query* t : {&ts.session().truck().qyCTCusto, &ts.session().truck().qyCTTaxa,
                         &ts.session().truck().qyCTItem})
        EXPECT_FALSE(t->active()) << t->objectName().toStdString();
}

// A source that never had its costs or charges opened: the copy still gets
// one empty row of each, linked and stamped. In Bolivia the ad valorem is 0.
TEST_F(CotaTruckCopiaTest, ASourceWithoutSlotRowsGivesTheCopyEmptyOnes)
{
    // Set before the copy is made. The same quotation gets 0.15 in the test above, so the country
    // is what makes the difference here.
    ts.session().constantes().EdLocPais = u"Bolivia"_s;
    const int c = cotacao();
    copia(c, [&](TF_CotaTruckDuplica& d) {
        marca(d, true, true, true);
        d.SB_OK->click();
    });
    const int n = novaCotacao(c);
    EXPECT_DOUBLE_EQ(le(u"SELECT Cot_AdValoremPorc FROM S_CotaTruck WHERE Cot_Codigo = :c"_s, n).toDouble(), 0.0);
    // The two tables have the same layout under different column prefixes, so the checks build
    // their names from the prefix: "Ctc" gives Ctc_CodCotacao and Ctc_Tx1Nome to Ctc_Tx14Nome.
    const struct {
        const char* tabela;
        const char* prefixo;
    } tabelas[] = {{"S_CotaTruckCusto", "Ctc"}, {"S_CotaTruckTaxa", "Ctt"}};
    for (const auto& s : tabelas) {
        SCOPED_TRACE(s.tabela);
        const QString p = QLatin1String(s.prefixo);
        // Counted over the whole table: the one row is the copy's, so the source was not given an
        // empty row along the way.
        EXPECT_EQ(count(conn(), QLatin1String(s.tabela)), 1);
        auto row = readRow(conn(), QLatin1String(s.tabela), p + u"_CodCotacao"_s, n);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->fieldByName(p + u"_Usuario"_s).asString(), u"ANA"_s);
        for (int k = 1; k <= 14; ++k)
            EXPECT_TRUE(row->fieldByName(p + u"_Tx%1Nome"_s.arg(k)).isNull());
    }
    // Goods lines differ from the two slot tables: with none in the source, the copy gets none,
    // not an empty one.
    EXPECT_EQ(count(conn(), u"S_CotaTruckItem"_s), 0);
}

// The source's ad valorem was of 0.4 %; the copy takes the installation's
// percentage, and its ad valorem amount is the same goods' at that
// percentage. A typed amount the goods cannot give stays.
TEST_F(CotaTruckCopiaTest, TheCopysAdValoremAmountIsOfItsOwnPercentage)
{
    // The goods are worth 1500 + 500 = 2000 and the source's amount is 8, which is 0.4 % of that.
    // At 0.15 % the copy must hold 3.00, and at Bolivia's 0 % it must hold 0. With the second line
    // in currency 3 the two values have no common sum, so the 8 stays.
    const struct {
        const char* caso;
        const char* pais;
        int segundaMoeda; // of the second goods line
        double valor;
        int moeda;
    } casos[] = {
        {"0.15 % of 2000", "Brasil", 2, 3.00, 2},
        {"no percentage in Bolivia", "Bolivia", 2, 0.0, 2},
        {"mixed currencies: the typed amount", "Brasil", 3, 8.00, 2},
    };
    for (const auto& t : casos) {
        SCOPED_TRACE(t.caso);
        // Set anew for each case because the session lasts for the whole loop; otherwise the third
        // case would still run as Bolivia. The rows are then deleted with the quotations last,
        // after the rows that point at them.
        ts.session().constantes().EdLocPais = QString::fromUtf8(t.pais);
        // Each case alone, so the copy is the one other quotation.
        for (const char* t : {"S_CotaTruckItem", "S_CotaTruckTaxa", "S_CotaTruckCusto", "S_CotaTruck"})
            conn().exec(u"DELETE FROM "_s + QLatin1String(t));
        const int c = cotacao();
        conn().exec(u"INSERT INTO S_CotaTruckItem (Cti_Codigo, Cti_CodCotacao, Cti_Item, Cti_ValorCIF, Cti_MoedaCIF) "
                    u"VALUES (:k1, :c, '1', 1500, 2), (:k2, :c, '2', 500, :m)"_s,
                    {{u"k1"_s, c * 10 + 1}, {u"k2"_s, c * 10 + 2}, {u"c"_s, c}, {u"m"_s, t.segundaMoeda}});
        // The ad valorem sits in slot 2 and slot 1 is empty, so the amount has to be found in a
        // slot other than the first.
        conn().exec(u"INSERT INTO S_CotaTruckTaxa (Ctt_Codigo, Ctt_CodCotacao, Ctt_Tx2Nome, Ctt_Tx2Valor, "
                    u"Ctt_Tx2Moeda, Ctt_Tx2Pgto) VALUES (:c, :c, 'AD VALOREM', 8, 2, 'P')"_s,
                    {{u"c"_s, c}});
        copia(c, [&](TF_CotaTruckDuplica& d) {
            marca(d, false, true, true);
            d.SB_OK->click();
        });
        const int n = novaCotacao(c);
        // A failed copy leaves novaCotacao() at 0. Stopping here gives a clear failure instead of
        // a search for rows of a quotation that does not exist.
        ASSERT_GT(n, 0);
        auto tax = readRow(conn(), u"S_CotaTruckTaxa"_s, u"Ctt_CodCotacao"_s, n);
        ASSERT_TRUE(tax);
        EXPECT_TRUE(text::sameCents(tax->fieldByName(u"Ctt_Tx2Valor"_s).asFloat(), t.valor))
            << tax->fieldByName(u"Ctt_Tx2Valor"_s).asFloat();
        // The currency stays with the amount in each case, even where the amount falls to 0.
        EXPECT_EQ(tax->fieldByName(u"Ctt_Tx2Moeda"_s).asInteger(), t.moeda);
        EXPECT_EQ(tax->fieldByName(u"Ctt_Tx2Nome"_s).asString(), u"AD VALOREM"_s);
        EXPECT_TRUE(text::sameCents(le(u"SELECT Ctt_Tx2Valor FROM S_CotaTruckTaxa WHERE Ctt_CodCotacao = :c"_s, c)
                                        .toDouble(),
                                    8))
            << "the source keeps its own";
    }
}

// "Principal" cannot be unticked: focusing it says it is required and gives
// the focus away. "Cancelar" copies nothing and the editor stays on the
// source, browsing.
TEST_F(CotaTruckCopiaTest, PrincipalIsRequiredAndCancelarCopiesNothing)
{
    const int c = cotacao();
    const int antes = contador();
    copia(
        c,
        [&](TF_CotaTruckDuplica& d) {
            // The event is sent straight to the box, so the check does not depend on the window
            // being active. sendEvent returns after the box has handled it, so the message is
            // already in the log for the lines below.
            QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
            QCoreApplication::sendEvent(d.CB_Principal, &foco);
            // Unticking from code must fail as well, not just by mouse or keyboard.
            d.CB_Principal->setChecked(false);
            EXPECT_TRUE(d.CB_Principal->isChecked());
            // The first text is the question answered on "Incluir"; what follows it must be this
            // one message and nothing else.
            EXPECT_EQ(textos().mid(1), QStringList{Tr(u"Obrigatório"_s)});
            EXPECT_FALSE(d.CB_Principal->hasFocus());
            d.SB_Cancelar->click();
            EXPECT_FALSE(d.isVisible());
        },
        [&](TF_CotaTruck&) {
            EXPECT_EQ(q().state(), db::DsState::Browse);
            EXPECT_EQ(q().fieldByName(u"Cot_Codigo"_s).asInteger(), c);
        });
    EXPECT_EQ(count(conn(), u"S_CotaTruck"_s), 1);
    // An unchanged counter shows that opening the dialog and leaving it draws no number, so
    // cancelling makes no gap in the numbering.
    EXPECT_EQ(contador(), antes);
}

// A failure on the last goods line: no row of the copy stays, the counter
// is as it was, only the data module's message shows, the dialog stays open
// and the editor's query is back on the source with the other queries of
// the copy closed. The next attempt takes the number the failed one drew.
TEST_F(CotaTruckCopiaTest, AFailureOnTheLastGoodsLineLeavesNothingOfTheCopy)
{
    const int c = cotacao();
    custos(c);
    itens(c, 3);
    const int antes = contador();
    // Set after the goods lines are seeded, since the seeding inserts an item '3' itself. The
    // condition lets items 1 and 2 through, so the failure comes when most of the copy is already
    // written and must be undone with it.
    testsupport::injectFaultWhen(conn(), u"S_CotaTruckItem"_s, u"INSERT"_s, u"NEW.Cti_Item = '3'"_s);
    copia(
        c,
        [&](TF_CotaTruckDuplica& d) {
            marca(d, true, true, true);
            d.SB_OK->click();
            EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            EXPECT_EQ(d.ProgressBar1->value(), 0);
            const QStringList t = textos();
            // Two texts: the question of "Incluir" and the server's error. ASSERT leaves this
            // lambda on a mismatch, before t[1] is read from a shorter list.
            ASSERT_EQ(t.size(), 2) << t.join(u" | "_s).toStdString();
            EXPECT_TRUE(t[1].startsWith(kServerError) && t[1].contains(u"injected"_s)) << t[1].toStdString();
            EXPECT_EQ(q().state(), db::DsState::Browse);
            // While copying, this query is moved off the source. After the failure it must hold
            // the source alone again, with its number 25/00101, or the editor would show a record
            // that was rolled back.
            EXPECT_EQ(q().recordCount(), 1);
            EXPECT_EQ(q().fieldByName(u"Cot_Codigo"_s).asInteger(), c);
            EXPECT_EQ(q().fieldByName(u"Cot_Numero"_s).asString(), u"25/%1"_s.arg(c, 5, 10, QChar(u'0')));
            for (db::Query* t : {&ts.session().truck().qyCTCusto, &ts.session().truck().qyCTTaxa,
                                 &ts.session().truck().qyCTItem, &d.qyBusca})
                EXPECT_FALSE(t->active()) << t->objectName().toStdString();
            // The counts are those of the seeded source: one quotation, one cost row, one charge
            // row and three goods lines. A single row more would be a leftover of the copy.
            EXPECT_EQ(count(conn(), u"S_CotaTruck"_s), 1);
            EXPECT_EQ(count(conn(), u"S_CotaTruckCusto"_s), 1);
            EXPECT_EQ(count(conn(), u"S_CotaTruckTaxa"_s), 1);
            EXPECT_EQ(count(conn(), u"S_CotaTruckItem"_s), 3);
            EXPECT_EQ(contador(), antes);

            // The second attempt is made in the same open dialog with the ticks as they were, so
            // it also shows that the failed run left the dialog fit for use.
            testsupport::removeFault(conn(), u"S_CotaTruckItem"_s, u"INSERT"_s);
            d.SB_OK->click();
            EXPECT_FALSE(d.isVisible());
        },
        [&](TF_CotaTruck&) { EXPECT_EQ(q().fieldByName(u"Cot_Numero"_s).asString(), u"25/00001"_s); });
    EXPECT_EQ(ts.messages().lastText(), Tr(u"Processo gerado com sucesso"_s) + u".\r\r"_s + Tr(u"Nova Cotação"_s)
                                            + u": 25/00001"_s);
    EXPECT_EQ(linhasDe("S_CotaTruckItem", "Cti_CodCotacao", novaCotacao(c)), 3);
    // Two attempts, one number used: the draw of the failed one was undone together with its rows.
    EXPECT_EQ(contador(), antes + 1);
}

// Takes over the seeding and the checks of the copy tests and adds the path to the other dialog.
// Unlike copia(), limpa() queues no answer itself; each test queues its Yes or No just before it
// confirms.
class CotaTruckLimpaTest : public CotaTruckCopiaTest {
protected:
    // The editor on `codigo`, its "Cadastro" opening the clear-fields dialog
    // acted on by `passos`; `depois` acts on the editor after it.
    void limpa(int codigo, const std::function<void(TF_CotaTruckLimpaCampo&)>& passos,
               const std::function<void(TF_CotaTruck&)>& depois = {})
    {
        // Same order as in copia(): both scripts stand ready before the editor opens, and `depois`
        // runs when the click that opened the dialog has returned.
        ts.screens().add<TF_CotaTruck>([&](TF_CotaTruck& f) {
            f.SB_DelArq->click();
            if (depois)
                ui::runGuarded([&] { depois(f); });
            return 0;
        });
        ts.screens().add<TF_CotaTruckLimpaCampo>([&](TF_CotaTruckLimpaCampo& d) {
            ui::runGuarded([&] { passos(d); });
            return 0;
        });
        AbreCotacao(codigo);
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_FALSE(conn().inTransaction());
    }
    // Reads one stored column as text. NULL comes back as an empty string, so a comparison with
    // QString() holds for NULL and for empty text alike.
    QString coluna(const char* c, int codigo)
    {
        return le(u"SELECT %1 FROM S_CotaTruck WHERE Cot_Codigo = :c"_s.arg(QLatin1String(c)), codigo).toString();
    }
};

// Only origin place and client: those two boxes, captioned with their
// names; nothing ticked asks for an option; No changes nothing.
TEST_F(CotaTruckLimpaTest, OnlyThePairsWithACodeCanBeTicked)
{
    const int c = ++ultimo_;
    // The origin terminal has a name but no code, so this row shows that the code decides: its box
    // must stay disabled and its caption must not carry 'SEM CODIGO'.
    conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Numero, Cot_Status, Cot_OriCod, Cot_OriNome, "
                u"Cot_TermOriNome, Cot_ClienteCod, Cot_ClienteNome, Cot_Usuario) VALUES (:c, '25/00001', 'Cota', "
                u"10, 'SANTOS', 'SEM CODIGO', 7, 'ACME', 'OUTRO')"_s,
                {{u"c"_s, c}});
    limpa(c, [&](TF_CotaTruckLimpaCampo& d) {
        EXPECT_EQ(d.windowTitle(), Tr(u"Cancelar"_s));
        // Built inside the script because it holds pointers to the boxes of the dialog, which
        // exists just for this call.
        const struct {
            QCheckBox* caixa;
            QString texto;
            bool habilitada;
        } caixas[] = {
            {d.CB_OriLocal, u"Origem Local: SANTOS"_s, true},  {d.CB_OriTerminal, u"Origem Terminal"_s, false},
            {d.CB_DesLocal, u"Destino Local"_s, false},        {d.CB_DesTerminal, u"Destino Terminal"_s, false},
            {d.CB_Cliente, u"Cliente: ACME"_s, true},          {d.CB_Vendedor, u"Vendedor"_s, false},
            {d.CB_Customer, u"Customer"_s, false},             {d.CB_Transpor, u"Transportadora"_s, false},
        };
        for (const auto& k : caixas) {
            SCOPED_TRACE(k.caixa->objectName().toStdString());
            EXPECT_EQ(k.caixa->text(), k.texto);
            EXPECT_EQ(k.caixa->isEnabled(), k.habilitada);
            EXPECT_FALSE(k.caixa->isChecked());
        }
        d.SB_Confirma->click();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Opçâo"_s);
        // Continues in the same dialog: the refusal for want of an option neither closed it nor
        // stopped the next attempt.
        d.CB_Cliente->setChecked(true);
        ts.messages().answer(ui::mrNo);
        d.SB_Confirma->click();
        EXPECT_EQ(ts.messages().lastText(), u"Opção válida, Confirma ?"_s);
        EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::YesNo);
        EXPECT_TRUE(d.isVisible());
        // After a No the query must not be left in Edit, or the editor behind the dialog would
        // have a change pending that nobody asked for.
        EXPECT_EQ(q().state(), db::DsState::Browse);
        d.SB_Sair->click();
    });
    EXPECT_EQ(coluna("Cot_ClienteNome", c), u"ACME"_s);
    EXPECT_EQ(coluna("Cot_Usuario", c), u"OUTRO"_s);
    EXPECT_EQ(historico(), QStringList());
}

// A cleared pair: its code and name empty, its neighbours kept, the row's
// stamp, one history row naming the cleared name, the editor showing it;
// the next save of an edit asks for it again.
TEST_F(CotaTruckLimpaTest, ClearingAPairEmptiesItStampsTheRowAndWritesItsHistory)
{
    // The box is given as a pointer to member, because no dialog exists yet when the table is
    // built; each case applies it to its own dialog. `pedido` is the message expected from the
    // next save, and empty where the save must go through.
    const struct {
        QCheckBox* TF_CotaTruckLimpaCampo::*caixa;
        const char* codigo;
        const char* nome;
        const char* valor;
        std::initializer_list<const char*> mantidas;
        QString pedido;
    } casos[] = {
        {&TF_CotaTruckLimpaCampo::CB_Cliente, "Cot_ClienteCod", "Cot_ClienteNome", "ACME",
         {"Cot_ClienteRef", "Cot_ClienteCont"}, u"Necessário Cliente"_s},
        {&TF_CotaTruckLimpaCampo::CB_OriLocal, "Cot_OriCod", "Cot_OriNome", "SANTOS",
         {"Cot_TermOriCod", "Cot_TermOriNome"}, u"Necessário Origem"_s},
        {&TF_CotaTruckLimpaCampo::CB_DesTerminal, "Cot_TermDesCod", "Cot_TermDesNome", "VIRACOPOS",
         {"Cot_DesCod", "Cot_DesNome"}, QString()},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome);
        // The log is shared by the cases of the loop, so it is emptied to keep an earlier case's
        // message from answering for this one.
        ts.messages().clear();
        const int c = cotacao();
        // cotacao() seeds a transferred quotation in status 'Book'; this turns it into a plain
        // 'Cota' without a transfer before the editor opens it.
        conn().exec(u"UPDATE S_CotaTruck SET Cot_Status = 'Cota', Cot_Transf_Usuario = NULL, "
                    u"Cot_Transf_RefMas = NULL WHERE Cot_Codigo = :c"_s,
                    {{u"c"_s, c}});
        // History rows pile up over the cases, so each case notes where its own begin.
        const int antes = int(historico().size());
        limpa(
            c,
            [&](TF_CotaTruckLimpaCampo& d) {
                (d.*k.caixa)->setChecked(true);
                ts.messages().answer(ui::mrYes);
                d.SB_Confirma->click();
                EXPECT_FALSE(d.isVisible());
            },
            [&](TF_CotaTruck& f) {
                EXPECT_EQ(q().state(), db::DsState::Browse);
                EXPECT_TRUE(q().fieldByName(QLatin1String(k.nome)).isNull()) << "the editor shows it emptied";
                // Edit and save straight away, with nothing typed: the cleared pair is then the
                // one thing the save can object to. Without client or origin the query stays in
                // Edit, while without a terminal it saves and returns to Browse.
                f.SB_Editar->click();
                f.SB_Gravar->click();
                if (k.pedido.isEmpty()) {
                    EXPECT_EQ(q().state(), db::DsState::Browse) << "a terminal is not required";
                } else {
                    EXPECT_EQ(ts.messages().lastText(), k.pedido);
                    EXPECT_EQ(q().state(), db::DsState::Edit);
                }
                f.SB_Fechar->click();
            });
        EXPECT_EQ(coluna(k.codigo, c), QString());
        EXPECT_EQ(coluna(k.nome, c), QString());
        for (const char* m : k.mantidas)
            EXPECT_NE(coluna(m, c), QString()) << m;
        const QStringList h = historico();
        // At least one new row, as `depois` has also saved an edit since the clear. The clear came
        // first, so its row is the one at index `antes`, which relies on the memos being listed in
        // the order written.
        ASSERT_GE(h.size(), antes + 1);
        EXPECT_TRUE(h[antes].contains(QLatin1String(k.valor))) << h[antes].toStdString();
        auto row = readRow(conn(), u"S_CotaTruck"_s, u"Cot_Codigo"_s, c);
        // The row was seeded by 'OUTRO', so "ANA" and the fixed time can have come from nothing
        // but this case's own work.
        EXPECT_EQ(row->fieldByName(u"Cot_Usuario"_s).asString(), u"ANA"_s);
        EXPECT_EQ(row->fieldByName(u"Cot_UsuHora"_s).asDateTime(), kAgora);
    }
}

// A refused apply leaves no history row, the fields as stored and the
// quotation browsing; the dialog stays open.
TEST_F(CotaTruckLimpaTest, AFailedApplyLeavesNoHistoryRowAndTheFieldsAsStored)
{
    const int c = cotacao();
    // Must come before the fault is set, because this is itself an UPDATE on the same table.
    // Without a WHERE it still touches one row, the one quotation of this test.
    conn().exec(u"UPDATE S_CotaTruck SET Cot_Status = 'Cota', Cot_Transf_Usuario = NULL, Cot_Transf_RefMas = NULL"_s);
    testsupport::injectFault(conn(), u"S_CotaTruck"_s, u"UPDATE"_s);
    limpa(c, [&](TF_CotaTruckLimpaCampo& d) {
        // Two pairs are ticked so that a clear done by halves would show: client and carrier are
        // both checked afterwards.
        d.CB_Cliente->setChecked(true);
        d.CB_Transpor->setChecked(true);
        ts.messages().answer(ui::mrYes);
        d.SB_Confirma->click();
        const QStringList t = textos();
        // The confirmation and then the error; the length is asserted first because t[1] is read
        // next.
        ASSERT_EQ(t.size(), 2);
        EXPECT_TRUE(t[1].startsWith(kServerError) && t[1].contains(u"injected"_s)) << t[1].toStdString();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(q().state(), db::DsState::Browse);
        // Checks the fields held by the query, not the table: the emptied client and the new stamp
        // must be taken back there too, or the editor would show a clear that was never stored.
        EXPECT_EQ(q().fieldByName(u"Cot_ClienteNome"_s).asString(), u"ACME"_s);
        EXPECT_EQ(q().fieldByName(u"Cot_Usuario"_s).asString(), u"OUTRO"_s);
    });
    testsupport::removeFault(conn(), u"S_CotaTruck"_s, u"UPDATE"_s);
    EXPECT_EQ(historico(), QStringList());
    EXPECT_EQ(coluna("Cot_ClienteNome", c), u"ACME"_s);
    EXPECT_EQ(coluna("Cot_TranspNome", c), u"RODO"_s);
}

// Two workstations: an edit B began before A's clear cannot be saved after
// it; and A's clear of a quotation B saved after A's dialog read it is
// refused and writes no history row.
TEST_F(CotaTruckLimpaTest, AnOlderCopyOnEitherSideIsRefused)
{
    const int c = cotacao();
    conn().exec(u"UPDATE S_CotaTruck SET Cot_Status = 'Cota', Cot_Transf_Usuario = NULL, Cot_Transf_RefMas = NULL"_s);
    // B has its own session and so its own quotation query. `outra` always fetches that one, while
    // q() and limpa() work on A's.
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    auto outra = [&]() -> db::Query& { return b.session().truck().qyCotaTru; };

    // B reads the row and starts its edit but does not post. Its query now holds the quotation as
    // it was before A's clear, which is what makes its later save out of date.
    b.faz([&] {
        reopen(outra(), u"SELECT * from S_CotaTruck where Cot_Codigo = %1"_s.arg(c));
        outra().edit();
        outra().fieldByName(u"Cot_PedidoNome"_s).setAsString(u"MARIA"_s);
    });
    limpa(c, [&](TF_CotaTruckLimpaCampo& d) {
        d.CB_Cliente->setChecked(true);
        ts.messages().answer(ui::mrYes);
        d.SB_Confirma->click();
    });
    // The refusal may reach B as an exception or as a message in its own log, and either one
    // counts. The query is closed in both cases, so that B can open it afresh in the second half.
    const bool recusada = b.faz([&] {
        bool falhou = false;
        try {
            CarimbaRegistro(outra(), u"Cot"_s);
            outra().post();
        } catch (...) {
            falhou = true;
        }
        outra().close();
        return falhou || b.textos().contains(kServerError + u"Update failed"_s);
    });
    EXPECT_TRUE(recusada);
    EXPECT_EQ(coluna("Cot_ClienteNome", c), QString()) << "the clear stays";
    // B's name 'MARIA' must not have arrived: had its post gone through, its older copy would have
    // won over A's clear.
    EXPECT_EQ(coluna("Cot_PedidoNome", c), u"LUIS"_s);
    // Taken after the first clear, which has written a history row of its own, so that the second
    // half can be checked for adding none.
    const int linhas = int(historico().size());

    ts.messages().clear();
    limpa(c, [&](TF_CotaTruckLimpaCampo& d) {
        // Run from inside A's dialog, after it has read the quotation. B opens, changes, stamps
        // and saves in one go, so now A is the one with the older copy.
        b.faz([&] {
            reopen(outra(), u"SELECT * from S_CotaTruck where Cot_Codigo = %1"_s.arg(c));
            outra().edit();
            outra().fieldByName(u"Cot_PedidoNome"_s).setAsString(u"MARIA"_s);
            CarimbaRegistro(outra(), u"Cot"_s);
            outra().post();
            outra().close();
        });
        d.CB_Vendedor->setChecked(true);
        ts.messages().answer(ui::mrYes);
        d.SB_Confirma->click();
        EXPECT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(int(historico().size()), linhas) << "no history row for the refused clear";
    // The salesman A tried to clear is still there, and the 'MARIA' checked next is B's save,
    // which A's refused clear must not have undone.
    EXPECT_EQ(coluna("Cot_VendNome", c), u"JOAO"_s);
    EXPECT_EQ(coluna("Cot_PedidoNome", c), u"MARIA"_s);
}

} // namespace
