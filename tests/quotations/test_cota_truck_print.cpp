// The quotation's print, PDF and e-mail options on both engines: the options
// each quotation allows, the per-currency totals line, the charge lines of
// the document and of the e-mail, the PDF and the printed job read back, the
// output language given back to the session, and the composer's fields.
#include "support/Copias.h"
#include "support/EmailFalso.h"
#include "support/ModuleTest.h"
#include "support/Pdf.h"
#include "support/ScreenStandIn.h"

#include "company/U_Endereco.h"
#include "data/U_DM_Central.h"
#include "history/HistoryKeys.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "quotations/CalculoCotacao.h"
#include "quotations/U_CotaTruckPrintPre.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::Mensagem;

namespace {

// ---------------------------------------------------------------- totals line

struct CasoTotal {
    // Goes into the generated test's name through the lambda at the end of the suite, so it must
    // be unique and hold only letters, digits and underscores.
    const char* nome;
    // Currency and amount of each charge, added in this order. The order matters, because the line
    // lists a currency at the place where it first occurred.
    std::vector<std::pair<QString, double>> lancamentos;
    // The word put between the parentheses of the line, given here with its capital: "Estimativa"
    // comes out as "(estimativa)".
    const char* estimativa;
    // The whole line, blanks included: two before the parenthesis, three after the colon, and
    // three and four around the slash. With an empty currency the blank before the amount remains,
    // which is why that case shows four after the colon.
    const char* esperado;
};

// Needs no database or session: the accumulator and the line builder are called directly, so these
// cases run without the screen's fixture.
class TotalTaxasTest : public ::testing::TestWithParam<CasoTotal> {};

// Feeds the charges one by one to a fresh accumulator and compares the finished line. For
// two_currencies, USD takes 100.0 and 50.5 and shows 150,50, then EUR shows 20,00.
TEST_P(TotalTaxasTest, TheLineListsEachCurrencyInTheOrderItFirstOccurs)
{
    cotacao::TotaisMoeda t;
    for (const auto& [moeda, valor] : GetParam().lancamentos)
        t.AcumulaTotalMoeda(moeda, valor);
    EXPECT_EQ(cotacao::MontaTotalTaxas(t, u"Taxas"_s, QString::fromUtf8(GetParam().estimativa)),
              QString::fromUtf8(GetParam().esperado));
}

// The cases mark the edges of the line. No charge at all gives an empty text and not a bare
// heading, while a single charge of zero still lists its currency with 0,00. In
// first_occurrence_order the second EUR amount joins the first (1 + 3 = 4,00) and EUR keeps its
// place ahead of USD.
INSTANTIATE_TEST_SUITE_P(
    Casos, TotalTaxasTest,
    ::testing::Values(
        CasoTotal{"nothing", {}, "Estimativa", ""},
        CasoTotal{"two_currencies",
                  {{u"USD"_s, 100.0}, {u"USD"_s, 50.5}, {u"EUR"_s, 20.0}},
                  "Estimativa",
                  "Total Taxas  (estimativa):   USD 150,50   /    EUR 20,00"},
        CasoTotal{"first_occurrence_order",
                  {{u"EUR"_s, 1.0}, {u"USD"_s, 2.0}, {u"EUR"_s, 3.0}, {u"BRL"_s, 4.0}},
                  "Estimativa",
                  "Total Taxas  (estimativa):   EUR 4,00   /    USD 2,00   /    BRL 4,00"},
        CasoTotal{"zero_ad_valorem_enters_its_currency",
                  {{u"USD"_s, 0.0}},
                  "Estimativa",
                  "Total Taxas  (estimativa):   USD 0,00"},
        // Added unrounded, rounded once as shown: 3 x 0.005 is 0.015, 0,02.
        CasoTotal{"unrounded_sum",
                  {{u"USD"_s, 0.005}, {u"USD"_s, 0.005}, {u"USD"_s, 0.005}},
                  "Estimativa",
                  "Total Taxas  (estimativa):   USD 0,02"},
        CasoTotal{"blank_currency", {{QString(), 5.0}}, "Estimativa", "Total Taxas  (estimativa):    5,00"},
        // Only A to Z go to lower case.
        CasoTotal{"accented_word", {{u"USD"_s, 1.0}}, "ESTIMACIÓN", "Total Taxas  (estimaciÓn):   USD 1,00"}),
    [](const ::testing::TestParamInfo<CasoTotal>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- the screen

const QDate kHoje(2025, 6, 10); // a Tuesday

// Drives the real options screen over a quotation in the test database. A test inserts its rows
// with cotacao, mercadoria and taxas, then opens the screen with abre, whose steps tick boxes and
// confirm through pdf or email. The dialogs and the composer are answered by scripts queued
// beforehand, so the order is always queue first, click after.
class CotaTruckPrintTest : public testsupport::ModuleTest {
protected:
    // Sets what the documents take from outside the quotation: the clock, the user's signature,
    // the closing texts and the registrations that its codes point to.
    void SetUp() override
    {
        ModuleTest::SetUp();
        // The documents print the current date, so the expected "Santos, terça-feira, 10 junho
        // 2025" holds only with the clock fixed.
        ts.fixClock(QDateTime(kHoje, QTime(9, 45, 20)));
        TF_Constantes& c = ts.session().constantes();
        // The city that opens the date line of the PDF and of the e-mail.
        c.ECidade = u"Santos"_s;
        c.EAssinatura = u"Ana Souza"_s;
        c.EDepartamento = u"Comercial"_s;
        c.EEmail = u"ana@tavro.test"_s;
        c.ETelefone = u"13 3333-0000"_s;
        // Left empty on purpose for the e-mail test: its expected signature goes from the
        // telephone straight to the address, with no fax line.
        c.EFax = QString();
        // The session's language at the start of each test. The expected captions are Portuguese
        // unless a test chooses another output language.
        c.EdTraducao = u"1"_s;
        // One closing text per output language. The Portuguese and Spanish ones differ, so the
        // tests can tell which of them a document picked.
        ts.session().settings().setValue(u"texts/M_CT_POR_Final"_s, u"Proposta sujeita a espaço no veículo."_s);
        ts.session().settings().setValue(u"texts/M_CT_ESP_Final"_s, u"Propuesta sujeta a espacio."_s);
        // These codes are what the Moeda columns of the charge slots hold: 1 must stay USD and 2
        // EUR for the expected totals to hold.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD'), (2, 'EUR')"_s);
        // The short and the full name differ on purpose: the document and the e-mail body show the
        // full one, while the composer receives "ACME" as its party.
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (7, 'ACME', 'ACME IMPORTADORA SA')"_s);
        conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Fantasia, Fo_Razao) VALUES (40, 'RODO', 'RODO CARGAS LTDA')"_s);
        // Class 10 is the one given to slot 1 in taxas. Its name differs from the slot's own, so a
        // test can see which of the two an output used.
        conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome) VALUES (10, 'FRETE RODOVIARIO')"_s);
    }
    void TearDown() override
    {
        // abre leaves the quotation's query open, so it is closed here, before the base class
        // takes down what it runs on.
        ts.session().truck().qyCotaTru.close();
        ModuleTest::TearDown();
    }

    // Quotation 25/00123 with every party and place; `cliente` false leaves
    // the client's name out; ad valorem `porcentagem`.
    int cotacao(bool cliente = true, double porcentagem = 0.15)
    {
        // Without the client the name is stored as NULL, but the client's code and reference stay.
        // The test of the options relies on this to see the name's box disabled and the
        // reference's box enabled.
        conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Numero, Cot_Status, Cot_ClienteCod, Cot_ClienteNome, "
                    u"Cot_ClienteRef, Cot_TranspCod, Cot_TranspNome, Cot_OriNome, Cot_TermOriNome, Cot_DesNome, "
                    u"Cot_TermDesNome, Cot_Validade, Cot_Carga, Cot_AdValoremPorc, Cot_Obs_EXT) VALUES (5, "
                    u"'25/00123', 'Cota', 7, :cn, 'PO-77', 40, 'RODO', 'SANTOS', 'TECON', 'CAMPINAS', 'VIRACOPOS', "
                    u":v, 'FCL', :p, 'Carga paletizada')"_s,
                    {{u"cn"_s, cliente ? QVariant(u"ACME"_s) : QVariant()},
                     {u"v"_s, QDate(2025, 7, 10)},
                     {u"p"_s, porcentagem}});
        // The code is fixed, and mercadoria and taxas write the same 5 into their rows. Change the
        // three together, and call this once per test.
        return 5;
    }
    // Goods of the quotation: `peso` and `cuba` on one line.
    void mercadoria(double peso, double cuba)
    {
        // A cubage of 0 stands for goods with weight only: the box for weight and cubage is still
        // enabled, but the document shows no cubage value.
        conn().exec(u"INSERT INTO S_CotaTruckItem (Cti_Codigo, Cti_CodCotacao, Cti_PesoBruto, Cti_Cubagem) "
                    u"VALUES (1, 5, :p, :c)"_s,
                    {{u"p"_s, peso}, {u"c"_s, cuba}});
    }
    // Slots 1 (class 10) and 3 in USD, 4 in EUR; slot 2 (ad valorem) at 0 in USD.
    void taxas()
    {
        // Slots 1 and 3 add up to USD 150,50 (100 + 50.5) and slot 4 gives EUR 20,00, the totals
        // the tests expect. Slot 1 alone has a class, and slot 2 is the zero charge that must not
        // be listed while its box is clear.
        conn().exec(u"INSERT INTO S_CotaTruckTaxa (Ctt_Codigo, Ctt_CodCotacao, Ctt_Tx1Nome, Ctt_Tx1Classe, "
                    u"Ctt_Tx1Valor, Ctt_Tx1Moeda, Ctt_Tx1Pgto, Ctt_Tx2Nome, Ctt_Tx2Valor, Ctt_Tx2Moeda, Ctt_Tx2Pgto, "
                    u"Ctt_Tx3Nome, Ctt_Tx3Valor, Ctt_Tx3Moeda, Ctt_Tx3Pgto, Ctt_Tx4Nome, Ctt_Tx4Valor, Ctt_Tx4Moeda, "
                    u"Ctt_Tx4Pgto) VALUES (1, 5, 'AGENC. FRETE', 10, 100, 1, 'PREPAID', 'AD VALOREM', 0, 1, "
                    u"'COLLECT', 'PEDAGIO', 50.5, 1, 'PREPAID', 'TERMINAL', 20, 2, 'COLLECT')"_s);
    }

    // The screen opened by name over quotation `codigo` for `tipo`, as the
    // editor opens it; `passos` act on it while it is shown.
    void abre(int codigo, const QString& tipo, const std::function<void(TF_CotaTruckPrintPre&)>& passos)
    {
        // The screen reads the quotation from this shared query and not from a parameter, so the
        // query must stand on the row before the screen opens.
        db::Query& q = ts.session().truck().qyCotaTru;
        // Read again on every call, so an UPDATE made between two openings in the same test is
        // seen by the second.
        reopen(q, u"SELECT * from S_CotaTruck where Cot_Codigo = %1"_s.arg(codigo));
        // Queued before openScreen, which needs the answer at hand once the screen shows. `passos`
        // is held by reference, which is enough because it runs before abre returns.
        ts.screens().add<TF_CotaTruckPrintPre>([&](TF_CotaTruckPrintPre& f) {
            ui::runGuarded([&] { passos(f); });
            return 0;
        });
        // The values are handed over by field name: EdTipo picks between "email", "print" and
        // "pdf", and M_CotaObs brings the note that the document shows when its box is ticked.
        openScreen(u"TF_CotaTruckPrintPre"_s, {{u"EdTipo"_s, tipo}, {u"M_CotaObs"_s, u"Carga paletizada"_s}});
        // Proves that the screen did open and took its answer. Otherwise the expectations inside
        // `passos` would be skipped and the test would pass without checking anything.
        EXPECT_EQ(ts.screens().pending(), 0);
    }

    // The PDF saved from the screen, its proposed name checked; its text.
    QString pdf(TF_CotaTruckPrintPre& f)
    {
        const QString arquivo = ts.folder() + u"/cotacao.pdf"_s;
        // Removes the file of an earlier export, so the text read below can come only from this
        // click.
        QFile::remove(arquivo);
        // The proposed name is the quotation's number without its slash: 25/00123 gives
        // CotaTruck_2500123.pdf.
        ts.screens().add<QFileDialog>([&](QFileDialog& d) {
            EXPECT_EQ(QFileInfo(d.selectedFiles().value(0)).fileName(), u"CotaTruck_2500123.pdf"_s);
            return ui::answerFileDialog(d, arquivo);
        });
        f.SB_Confirma->click();
        // Said in the user's language: the message belongs to the screens.
        EXPECT_EQ(ts.messages().lastText(), Tr(u"Arquivo gerado com sucesso"_s));
        // pdftotext lays words out by their place: blanks compared as one.
        return testsupport::pdfPages(arquivo).join(u'\n').simplified();
    }

    Mensagem email(TF_CotaTruckPrintPre& f)
    {
        Mensagem m;
        // The answer is queued before the click and fills `m` through the pointer while the click
        // runs, so `m` is complete only after SB_Confirma returns.
        testsupport::respondeEmail(ts.screens(), &m, false);
        f.SB_Confirma->click();
        return m;
    }

    // The jobs in the folder that the session's settings name as the test printer's, so a test can
    // check both that something was printed and that nothing was.
    QStringList jobs()
    {
        return report::printedJobs(ts.session().settings().value("printing/testFolder").toString());
    }

    // Registers the screen under the name that abre opens. As a member it lasts for the whole test
    // and is released with the fixture.
    ScopedScreen registrada = testsupport::registrada<TF_CotaTruckPrintPre>("TF_CotaTruckPrintPre");
    // Stands in for the e-mail composer, so a confirmed e-mail hands over its fields to be read
    // and opens no real composer.
    ScopedScreen composer = testsupport::emailFalso();
};

// Opens the same quotation twice, first as an e-mail without client name or goods, then as a print
// with both but without the ad valorem percentage. Each box and choice must follow the data that
// is there.
TEST_F(CotaTruckPrintTest, TheOptionsFollowWhatTheQuotationHolds)
{
    const int c = cotacao(false);
    abre(c, u"email"_s, [&](TF_CotaTruckPrintPre& f) {
        EXPECT_EQ(f.windowTitle(), u"Trucking - Cotação"_s);
        EXPECT_EQ(f.L_Tp->text(), u"MAIL"_s);
        EXPECT_EQ(f.DBText1->text(), u"25/00123"_s);
        // With no client name the first choice, the client, is disabled, and the screen starts on
        // the third, the other party, although the second is enabled too.
        EXPECT_EQ(f.RG_Email->itemIndex(), 2);
        EXPECT_FALSE(f.RG_Email->item(0)->isEnabled());
        EXPECT_TRUE(f.RG_Email->item(1)->isEnabled());
        EXPECT_TRUE(f.RG_Msg->isEnabled());
        // Starts on the attachment. The detailed message is item 0.
        EXPECT_EQ(f.RG_Msg->itemIndex(), 1);
        EXPECT_FALSE(f.CB_CliNome->isEnabled());
        EXPECT_TRUE(f.CB_CliRef->isEnabled());
        EXPECT_FALSE(f.CB_PesoCuba->isEnabled()) << "no goods: neither weight nor cubage";
        EXPECT_EQ(f.CB_OriLoc->text(), u"Origem - Local"_s);
        EXPECT_EQ(f.CB_PesoCuba->text(), u"Peso/Cubagem"_s);
        EXPECT_EQ(f.CB_AdVal->text(), u"AD VALOREM   0,15  %"_s);
        EXPECT_TRUE(f.CB_AdVal->isEnabled());
        for (QCheckBox* b : f.Opcoes())
            EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();

        // Nothing chosen: the message, and no composer.
        const qsizetype abertas = ts.screens().opened().size();
        f.SB_Confirma->click();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Opção"_s);
        // An unchanged count of opened screens shows that the refusal came before the composer,
        // not only that a message was given.
        EXPECT_EQ(ts.screens().opened().size(), abertas);

        // The first click ticks the enabled boxes and the second clears them again, so the loop
        // after it must find none ticked.
        f.CB_ALL->click();
        EXPECT_TRUE(f.CB_OriLoc->isChecked());
        EXPECT_FALSE(f.CB_CliNome->isChecked()) << "a disabled box stays clear";
        EXPECT_FALSE(f.CB_PesoCuba->isChecked());
        f.CB_ALL->click();
        for (QCheckBox* b : f.Opcoes())
            EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    });
    // Only the refusal spoke: opening the screen and clicking CB_ALL twice gave no message.
    EXPECT_EQ(ts.messages().count(), 1);

    // Printed: the e-mail choices stay off; no percentage, no ad valorem box.
    conn().exec(u"UPDATE S_CotaTruck SET Cot_AdValoremPorc = 0, Cot_ClienteNome = 'ACME'"_s);
    // Weight without cubage is enough to enable the shared box.
    mercadoria(1200, 0);
    abre(c, u"print"_s, [&](TF_CotaTruckPrintPre& f) {
        EXPECT_EQ(f.L_Tp->text(), u"PRINT"_s);
        EXPECT_FALSE(f.RG_Email->isEnabled());
        EXPECT_FALSE(f.RG_Msg->isEnabled());
        EXPECT_EQ(f.RG_Email->itemIndex(), 0);
        EXPECT_FALSE(f.CB_AdVal->isEnabled());
        EXPECT_EQ(f.CB_AdVal->text(), u"Ad Valoren"_s);
        EXPECT_TRUE(f.CB_PesoCuba->isEnabled());
        f.SB_Confirma->click();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Opção"_s);
    });
    // The refused confirmation must leave no job behind.
    EXPECT_TRUE(jobs().isEmpty());
}

// Ticks some boxes and leaves the others clear, then looks in the text for both the values that
// must show and those that must not. A second opening prints the same quotation with the origin
// alone.
TEST_F(CotaTruckPrintTest, ThePdfShowsTheChosenDataTheChargesAndTheTotals)
{
    const int c = cotacao();
    // Shown as 1.234,500: three decimals, a comma before them and a dot for the thousands.
    mercadoria(1234.5, 0);
    taxas();
    abre(c, u"pdf"_s, [&](TF_CotaTruckPrintPre& f) {
        f.CB_OriLoc->setChecked(true);
        f.CB_DesLoc->setChecked(true);
        f.CB_CliNome->setChecked(true);
        f.CB_PesoCuba->setChecked(true);
        f.CB_ObsExt->setChecked(true);
        const QString texto = pdf(f);
        EXPECT_TRUE(texto.contains(u"COTAÇÃO TRUCKING - 25/00123"_s)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"Santos, terça-feira, 10 junho 2025"_s)) << texto.toStdString();
        EXPECT_TRUE(texto.contains(u"Page: 1 / 1"_s));
        EXPECT_TRUE(texto.contains(u"Prezados Senhores,"_s));
        EXPECT_TRUE(texto.contains(u"ACME IMPORTADORA SA"_s));
        EXPECT_TRUE(texto.contains(u"SANTOS"_s));
        EXPECT_TRUE(texto.contains(u"CAMPINAS"_s));
        EXPECT_TRUE(texto.contains(u"1.234,500"_s));
        EXPECT_TRUE(texto.contains(u"FCL"_s)) << "the cargo type always";
        // Unchosen options: the labels show, their values do not.
        for (const char* rotulo : {"REF. CLIENTE:", "TRANSPOR.:", "TERMINAL:", "CUBAGEM (M3):", "VALIDADE:"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(rotulo))) << rotulo;
        // Weight without cubage: the cubage shows no value.
        for (const char* valor : {"PO-77", "RODO CARGAS", "TECON", "VIRACOPOS", "10/07/2025", "AD VALOREM", "0,000"})
            EXPECT_FALSE(texto.contains(QString::fromUtf8(valor))) << valor;
        // The class name in place of the slot's; slot 2 at 0 is not listed.
        EXPECT_TRUE(texto.contains(u"FRETE RODOVIARIO"_s));
        EXPECT_FALSE(texto.contains(u"AGENC. FRETE"_s));
        for (const char* linha : {"PEDAGIO", "TERMINAL", "100,00", "50,50", "20,00", "PREPAID", "COLLECT",
                                  "Total Taxas  (estimativa):   USD 150,50   /    EUR 20,00",
                                  "Carga paletizada", "Proposta sujeita a espaço no veículo.", "Ana Souza",
                                  "Comercial", "ana@tavro.test", "13 3333-0000"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(linha).simplified())) << linha;
    });

    // The print lands in the test printer and reads back the same.
    abre(c, u"print"_s, [&](TF_CotaTruckPrintPre& f) {
        // The new screen starts with its boxes clear, so with this one alone the origin SANTOS is
        // printed and the destination CAMPINAS is not.
        f.CB_OriLoc->setChecked(true);
        // Queued before the click, because the print asks for the copies while SB_Confirma is
        // still running.
        testsupport::respondeCopias(ts.screens(), 1);
        f.SB_Confirma->click();
    });
    // Stops the test when there is no job, since the next line reads the first one.
    ASSERT_EQ(jobs().size(), 1);
    // The blanks are reduced as in pdf, so the expected lines must be simplified too: the runs of
    // blanks in the totals line would otherwise never match.
    const QString impresso = testsupport::pdfPages(jobs().value(0)).join(u'\n').simplified();
    for (const char* linha : {"COTAÇÃO TRUCKING - 25/00123", "SANTOS", "FRETE RODOVIARIO",
                              "Total Taxas  (estimativa):   USD 150,50   /    EUR 20,00",
                              "Proposta sujeita a espaço no veículo."})
        EXPECT_TRUE(impresso.contains(QString::fromUtf8(linha).simplified())) << linha;
    EXPECT_FALSE(impresso.contains(u"CAMPINAS"_s));
}

// The ad valorem slot at 0: listed by the print under the box caption when
// the box is ticked, never by the e-mail.
TEST_F(CotaTruckPrintTest, TheZeroAdValoremSlotIsPrintedOnlyWhenTicked)
{
    const int c = cotacao();
    // Only slot 2 is filled, with 0 in currency 2, so whatever is listed or totalled can come from
    // nowhere but the ad valorem.
    conn().exec(u"INSERT INTO S_CotaTruckTaxa (Ctt_Codigo, Ctt_CodCotacao, Ctt_Tx2Nome, Ctt_Tx2Valor, Ctt_Tx2Moeda, "
                u"Ctt_Tx2Pgto) VALUES (1, 5, 'AD VALOREM', 0, 2, 'COLLECT')"_s);
    abre(c, u"email"_s, [&](TF_CotaTruckPrintPre& f) {
        f.CB_AdVal->setChecked(true);
        // The lists run in parallel: the same position in nomes, lados, valores and moedas belongs
        // to one charge.
        const TaxasCotacao impressas = f.MontaTaxasCotacao();
        EXPECT_EQ(impressas.nomes, QStringList{u"AD VALOREM   0,15  %"_s});
        EXPECT_EQ(impressas.lados, QStringList{u"COLLECT"_s});
        // The value stays blank in the list, yet the charge entered the totals, which therefore
        // show EUR 0,00.
        EXPECT_EQ(impressas.valores, QStringList{QString()});
        EXPECT_EQ(impressas.moedas, QStringList{u"EUR"_s});
        EXPECT_EQ(f.MontaTotalTaxas(impressas.totais), u"Total Taxas  (estimativa):   EUR 0,00"_s);
        EXPECT_TRUE(f.MontaTaxasEmail().nomes.isEmpty());

        // The detailed message is chosen because it is the one that writes charges into the body.
        // With the attachment, the two checks below would pass whatever the list held.
        f.RG_Msg->item(0)->click();
        const Mensagem m = email(f);
        EXPECT_FALSE(m.corpo.join(u'\n').contains(u"AD VALOREM"_s));
        EXPECT_FALSE(m.corpo.join(u'\n').contains(u"Total Taxas"_s));

        f.CB_AdVal->setChecked(false);
        // The box is read at each call, so clearing it empties the list without opening the screen
        // again.
        EXPECT_TRUE(f.MontaTaxasCotacao().nomes.isEmpty());
    });
}

// Whatever language the output was written in, the session's comes back
// when the screen is freed.
// An English print: every caption in English, each apart from its value.
TEST_F(CotaTruckPrintTest, TheEnglishPrintKeepsEachCaptionApartFromItsValue)
{
    const int c = cotacao();
    // The cubage of 33.2 must read 33,200: the numbers keep the decimal comma in the English
    // document.
    mercadoria(1234.5, 33.2);
    abre(c, u"pdf"_s, [&](TF_CotaTruckPrintPre& f) {
        f.CB_CliRef->setChecked(true);
        f.CB_PesoCuba->setChecked(true);
        f.CB_Valida->setChecked(true);
        f.SB_ING->click();
        const QString texto = pdf(f);
        for (const char* linha : {"CUSTOMER REF.: PO-77", "CUBIC MEASURE (M3): 33,200",
                                  "Santos, Tuesday, 10 June 2025", "CARRIER:"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(linha))) << linha << "\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains(u"TRANSPOR.:"_s)) << "a caption left in Portuguese";
    });
    ts.session().constantes().EdTraducao = u"1"_s;
    AplicaIdioma();
}

TEST_F(CotaTruckPrintTest, TheOutputLanguageLastsOnlyWhileTheScreenIsOpen)
{
    const int c = cotacao();
    taxas();
    // The quotation and its charges are inserted once, outside the loop, as their codes are fixed.
    // Only the session's language changes between the rounds.
    for (const char* sessao : {"1", "3"}) {
        SCOPED_TRACE(sessao);
        TF_Constantes& k = ts.session().constantes();
        k.EdTraducao = QLatin1String(sessao);
        AplicaIdioma();
        // Taken after AplicaIdioma, as the word in the user's language that must still come back
        // after the choice, after the PDF and after the screen closes.
        const QString palavra = Tr(u"Cotação"_s);
        abre(c, u"pdf"_s, [&](TF_CotaTruckPrintPre& f) {
            f.CB_OriLoc->setChecked(true);
            const QString titulo = f.windowTitle();
            const int lingua = ts.session().translator().language();
            // Only records the choice. The session and the translator must stay as they were until
            // SB_Confirma builds the document.
            f.SB_ING->click();
            EXPECT_EQ(k.EdTraducao, QLatin1String(sessao)) << "the session keeps its language";
            EXPECT_EQ(Tr(u"Cotação"_s), palavra) << "chosen, not applied yet";
            const QString texto = pdf(f);
            // Only the document was English: the open screens and the texts
            // built after it are the user's.
            EXPECT_EQ(k.EdTraducao, QLatin1String(sessao));
            EXPECT_EQ(ts.session().translator().language(), lingua);
            EXPECT_EQ(f.windowTitle(), titulo);
            EXPECT_EQ(Tr(u"Cotação"_s), palavra);
            EXPECT_TRUE(texto.contains(u"TRUCKING QUOTATION - 25/00123"_s)) << texto.toStdString();
            EXPECT_TRUE(texto.contains(u"Dear Sirs,"_s));
            EXPECT_TRUE(texto.contains(u"ORIGIN:"_s));
            EXPECT_TRUE(texto.contains(u"Concepts"_s)) << "the layout's captions follow the output";
            EXPECT_TRUE(texto.contains(u"Santos, Tuesday, 10 June 2025"_s)) << "the output language's day names";
            EXPECT_FALSE(texto.contains(u"terça-feira"_s));
        });
        // Checked again outside abre, because closing the screen must not change the session's
        // language either.
        EXPECT_EQ(k.EdTraducao, QLatin1String(sessao));
        EXPECT_EQ(Tr(u"Cotação"_s), palavra);
    }
    ts.session().constantes().EdTraducao = u"1"_s;
    AplicaIdioma();
}

// Sends three messages from one opened screen, each starting from the choices the previous one
// left, so the order of the blocks matters.
TEST_F(CotaTruckPrintTest, TheEmailHandsTheComposerItsSubjectPartyAndBody)
{
    const int c = cotacao();
    mercadoria(1234.5, 0);
    taxas();
    // The e-mail writes its date by this setting: the body has "Tuesday, 10  June  2025" among
    // Portuguese words, whereas the PDF's day names follow the output language.
    ts.session().settings().setValue(u"regional/locale"_s, u"en_US"_s);
    // The body's first line, read from the same source as the screen, so the test does not depend
    // on which company is set up.
    const QString empresa = history::maiusculasAZ(TF_Endereco().EditRazao);
    abre(c, u"email"_s, [&](TF_CotaTruckPrintPre& f) {
        // Detailed, to the client.
        f.RG_Email->item(0)->click();
        f.RG_Msg->item(0)->click();
        f.CB_ALL->click();
        Mensagem m = email(f);
        EXPECT_EQ(m.titulo, u"Cotação"_s);
        EXPECT_EQ(m.fanta, u"ACME"_s);
        EXPECT_EQ(m.assunto, u"Cotação - 25/00123 - Truck"_s);
        EXPECT_TRUE(m.para.isEmpty());
        // Compared whole, so the order and the empty lines count. The first charge keeps the
        // slot's name and not its class as the PDF does. The origin's terminal comes before the
        // destination's, and there is no line for the cubage or the ad valorem, both at 0,
        // although CB_ALL ticked every enabled box.
        const QStringList esperado{
            empresa, QString(), u"Santos, Tuesday, 10  June  2025"_s, QString(),
            u"****  FAVOR CONFIRMAR O RECEBIMENTO ****"_s, QString(),
            u"COTAÇÃO TRUCKING - 25/00123"_s, QString(), u"Prezados Senhores,"_s,
            u"CLIENTE:  ACME IMPORTADORA SA"_s, u"REF. CLIENTE:  PO-77"_s, u"TRANSPORTADORA:  RODO CARGAS LTDA"_s,
            u"ORIGEM:  SANTOS"_s, u"DESTINO:  CAMPINAS"_s, u"TERMINAL:  TECON"_s, u"TERMINAL:  VIRACOPOS"_s,
            u"PESO (KGS):  1.234,500"_s, u"VALIDADE:  10/07/2025"_s, QString(),
            u"AGENC. FRETE  PREPAID  100,00  USD"_s, u"PEDAGIO  PREPAID  50,50  USD"_s,
            u"TERMINAL  COLLECT  20,00  EUR"_s, QString(),
            u"Total Taxas  (estimativa):   USD 150,50   /    EUR 20,00"_s, QString(), u"Carga paletizada"_s,
            u"Proposta sujeita a espaço no veículo."_s, QString(), u"ATENCIOSAMENTE,"_s, QString(),
            u"Ana Souza"_s, u"Comercial"_s, u"Tel: 13 3333-0000"_s, u"ana@tavro.test"_s};
        EXPECT_EQ(m.corpo, esperado);

        // An attachment, to the other party: one line in the middle.
        f.RG_Email->item(2)->click();
        f.RG_Msg->item(1)->click();
        m = email(f);
        EXPECT_EQ(m.fanta, u"Outro"_s);
        // Entries 0 to 5 are the company, the date and the request to confirm, each followed by an
        // empty line, so the single line of the attachment's message stands at 6.
        EXPECT_EQ(m.corpo.mid(6, 2), (QStringList{u"Trucking Cotação:   Outro"_s, QString()}));
        // The closing follows at once at 8: no charges, totals or notes are in the body when the
        // document goes as an attachment.
        EXPECT_EQ(m.corpo.value(8), u"ATENCIOSAMENTE,"_s);

        // In Spanish: the subject, the fixed words and the texts of Spanish.
        f.SB_ESP->click();
        // Back to the detailed message. The party is not chosen again, so it is still the other
        // one and now reads "Otro".
        f.RG_Msg->item(0)->click();
        m = email(f);
        EXPECT_EQ(m.titulo, u"Cotización"_s);
        EXPECT_EQ(m.assunto, u"Cotización - 25/00123 - Truck"_s);
        EXPECT_EQ(m.fanta, u"Otro"_s);
        EXPECT_TRUE(m.corpo.contains(u"Estimados Señores,"_s));
        EXPECT_TRUE(m.corpo.contains(u"Propuesta sujeta a espacio."_s));
        EXPECT_TRUE(m.corpo.contains(u"COTIZACIÓN TRUCKING - 25/00123"_s));
        EXPECT_TRUE(m.corpo.contains(u"ATENTAMENTE,"_s));
        EXPECT_FALSE(m.corpo.contains(u"Prezados Senhores,"_s));
    });
    // Writing the last message in Spanish must not leave the session in Spanish.
    EXPECT_EQ(ts.session().constantes().EdTraducao, u"1"_s);
    EXPECT_EQ(ts.screens().pending(), 0);
}

} // namespace
