// The receipt: its money rules, the recalculation's checks and questions, the
// payer choice, the save (duplicate check, number, marks on the slots and on
// the notice's open-ended lines, all or nothing), two workstations saving at
// once, and the document printed, previewed or saved as PDF and read back;
// on both engines.
#include "support/ModuleTest.h"
#include "support/Copias.h"
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/Pdf.h"

#include "billing/CalculoRecibo.h"
#include "billing/GravaCobranca.h"
#include "billing/U_ReciboPDF.h"
#include "billing/U_ReciboView.h"
#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "lookups/U_ChamaClientePre.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Keys of the process, its charges row and its notice that SetUp creates. They differ from one
// another, so a query that mixes up the key columns finds no row instead of the wrong one by luck.
constexpr int kServ = 10;
constexpr int kAdc = 30;
constexpr int kCobra = 40;
// A fixed day, so that dates on the document and the "25/" prefix of the numbers can be compared
// literally. kAgora carries the time that the duplicate message later quotes as 10:20:30.
const QDate kHoje(2025, 3, 10);
const QDateTime kAgora(kHoje, QTime(10, 20, 30));

// ---- the money rules, free of any screen -------------------------------------

TEST(CalculoRecibo, ReceivedRoundingAndTotalFollowTheBilledNetValue)
{
    // The due value is parcial less the absolute advance plus the tax: 1000 - 200 - 50 = 750, and
    // an advance stored as -200 gives the same. The rounding is what was received minus what was
    // due, so 750.03 gives 0.03 and 700 gives -50. A half cent goes to the even neighbour: 10.125
    // becomes 10.12 and 10.375 becomes 10.38. Both inputs are exact in binary, so they are true
    // ties.
    const struct {
        double parcial, adianta, imposto, cheque, dinheiro;
        double recebido, arredonda, total;
    } casos[] = {
        {1000, 200, -50, 750, 0, 750, 0, 750},
        {1000, -200, -50, 750, 0, 750, 0, 750},
        {1000, 200, -50, 750.03, 0, 750.03, 0.03, 750.03},
        {1000, 200, -50, 700, 0, 700, -50, 700},
        {1000, 200, -50, 10.125, 0, 10.12, -739.88, 10.12},
        {1000, 200, -50, 10.375, 0, 10.38, -739.62, 10.38},
        {1000, 200, -50, 0.004, 0, 0, -750, 0},
        {1000, 200, -50, 500, 250, 750, 0, 750},
        // A positive tax added to the notice is paid, not deducted.
        {800, 0, 24.86, 824.86, 0, 824.86, 0, 824.86},
        {100, 0, 0, -40, 0, -40, -140, -40},
    };
    for (const auto& c : casos) {
        // The cheque amount labels a failing case; the first two rows share 750 and differ in the
        // sign of the advance.
        SCOPED_TRACE(c.cheque);
        const recibo::Calculo r = recibo::Calcula(c.parcial, c.adianta, c.imposto, c.cheque, c.dinheiro);
        EXPECT_DOUBLE_EQ(r.recebido, c.recebido);
        EXPECT_DOUBLE_EQ(r.arredonda, c.arredonda);
        EXPECT_DOUBLE_EQ(r.total, c.total);
    }
    // The retention is the absolute advance minus the tax, so a deducted tax (-50) adds to it, 200
    // + 50 = 250, while an added one makes it negative.
    EXPECT_DOUBLE_EQ(recibo::Retencao(200, -50), 250);
    EXPECT_DOUBLE_EQ(recibo::Retencao(-200, -50), 250);
    EXPECT_DOUBLE_EQ(recibo::Retencao(0, 24.86), -24.86);
    // No difference never reads "-0,00".
    EXPECT_FALSE(std::signbit(recibo::Calcula(0.3, 0, 0, 0.1, 0.2).arredonda));
}

// The words drop the sign of the amount, and a country other than the two Spanish-speaking ones
// tried here falls back to Portuguese and reais. The file name depends on whether a receipt number
// is given: with one it uses the number, without one the process reference.
TEST(CalculoRecibo, WordsByCountryAndProposedFileNames)
{
    EXPECT_EQ(recibo::PorExtenso(-2, u"Brasil"_s), u"dois reais"_s);
    EXPECT_EQ(recibo::PorExtenso(2, u"Chile"_s), u"dos pesos"_s);
    EXPECT_EQ(recibo::PorExtenso(2, u"Argentina"_s), u"dos pesos"_s);
    EXPECT_EQ(recibo::PorExtenso(2, u"Mexico"_s), u"dois reais"_s);
    // Both arguments are filled here, which shows that the number wins over the reference. The
    // slash and the hyphen are dropped, so 25/00012 becomes 2500012.
    EXPECT_EQ(recibo::NomeArquivo(u"25/00012"_s, u"25/00100-T"_s), u"Rec_Expo_2500012.pdf"_s);
    EXPECT_EQ(recibo::NomeArquivo(QString(), u"25/00100-T"_s), u"Rec_House_2500100T.pdf"_s);
    // Nothing in a reference leads out of the chosen folder.
    EXPECT_EQ(recibo::NomeArquivo(QString(), u"..\\..\\C:/x y,z"_s), u"Rec_House_Cxyz.pdf"_s);
}

// ---- the screen ----------------------------------------------------------------

class ReciboTest : public testsupport::ModuleTest {
protected:
    // The base set-up runs first because everything below works on its session and connection.
    // What follows is the state each test of the fixture starts from: user and country constants,
    // two currencies, two clients, one process with its notice, and one open-ended line.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        // The screen takes the user's name, the currency symbol, the country for the words and the
        // signature from these session constants. Tests change EdLocPais later to get another
        // language.
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"ANA"_s;
        c.EdLocSigla = u"R$"_s;
        c.EdLocPais = u"Brasil"_s;
        c.EAssinatura = u"ANA SOUZA"_s;
        c.ECPF = u"123.456.789-00"_s;
        // Currency 1 is the local one and 2 the foreign one; the slots, the lines and the expected
        // marks below refer to them by these codes.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local) VALUES (1, 'R$', :t), (2, 'USD', :f)"_s,
                    {{u"t"_s, true}, {u"f"_s, false}});
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (50, 'ACME', 'ACME LTDA'), "
                    u"(60, 'DESP', 'DESPACHOS SA')"_s);
        processo(kServ, kAdc, kCobra);
        // An open-ended line of the notice: 10 USD at 5.
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_CodCobra, Adn_Nome, Adn_Valor, "
                    u"Adn_Moeda, Adn_PgTaxa) VALUES (70, :s, :c, 'escolta', 10, 2, 5)"_s,
                    {{u"s"_s, kServ}, {u"c"_s, kCobra}});
        // abre asks the screen factory for the receipt screen by name, so registration has to
        // happen before a test opens one.
        registraTelasRecibo();
    }

    // A process with its charges row (slot 1: 100 USD at 5; slot 2: 300 R$)
    // and a notice billing both, with an advance of 100 and I.S.S. -42.50.
    void processo(int serv, int adc, int cobra, int cliente = 50)
    {
        // The reference is the process key plus 90, padded to five digits: process 10 becomes
        // 25/00100-T, and 101 becomes 25/00191-T. Sv_DespCod is 0, meaning no broker, and the
        // tests of the broker choice and of the broker box rely on that.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_ClienteCod, Sv_DespCod, "
                    u"Sv_FilialNome) VALUES (:s, 'truck', :r, :c, 0, 'SANTOS')"_s,
                    {{u"s"_s, serv}, {u"r"_s, u"25/%1-T"_s.arg(serv + 90, 5, 10, QLatin1Char('0'))},
                     {u"c"_s, cliente}});
        // The rate and local-value columns of the slots stay unset here. That lets the save test
        // prove that the save itself wrote them.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx1VlrOri, Adc_Tx1Md, "
                    u"Adc_Tx2Nome, Adc_Tx2VlrOri, Adc_Tx2Md) VALUES (:a, :s, 'Lavação cntr', 100, 2, 'FRETE', 300, 1)"_s,
                    {{u"a"_s, adc}, {u"s"_s, serv}});
        // Cob_ValorTotal is 707.5 for whatever process is asked for, although it counts the 50 of
        // the open-ended line that SetUp adds to its own process alone. Tests on other processes
        // should not expect the partial value and this total to agree.
        conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_Tx1Orig, "
                    u"Cob_Tx1Md, Cob_Tx1Taxa, Cob_Tx1Reais, Cob_Tx2Orig, Cob_Tx2Md, Cob_Tx2Taxa, Cob_Tx2Reais, "
                    u"Cob_Adianta, Cob_SSNome, Cob_SSAliquota, Cob_SSValor, Cob_ValorTotal) VALUES (:c, :s, 'N', "
                    u"'Original', 100, 2, 5, 500, 300, 1, 1, 300, 100, 'I.S.S.', -5, -42.5, 707.5)"_s,
                    {{u"c"_s, cobra}, {u"s"_s, serv}});
    }

    // These datasets belong to the session and are shared with the screen. A field set through
    // campo is therefore what the next recalculation reads, and what the screen writes can be read
    // back the same way.
    TDM_Serv& serv() { return ts.session().serv(); }
    db::Query& rc() { return serv().qyRecibo; }
    db::Field campo(const QString& nome) { return rc().fieldByName(nome); }

    // The rows the notice leaves positioned.
    void posiciona(int sv = kServ, int cobra = kCobra)
    {
        // Four datasets are repositioned together because the receipt is built from all of them:
        // process, charges, notice and currency list. Moving one alone would pair a notice with
        // another process's slots.
        reopen(serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = %1"_s.arg(sv));
        reopen(serv().qyAdicional, u"SELECT * from S_Adicional where Adc_CodServ = %1"_s.arg(sv));
        reopen(serv().qyCobra, u"SELECT * from S_Cobranca where Cob_Codigo = %1"_s.arg(cobra));
        reopen(ts.session().cad1().qyMoeda, u"SELECT * from A_Moeda"_s);
    }

    // The new receipt the notice prepares, in insert state. `todos`: every
    // billed slot, received or not (the notice itself refuses a received one).
    void preparaLinha(bool todos = false)
    {
        db::Query& c = serv().qyCobra;
        db::Query& a = serv().qyAdicional;
        // A condition that matches no row opens the dataset with its columns and nothing in it,
        // ready for the insert on the next line. Nothing is written to the table here.
        reopen(rc(), u"SELECT * from S_Recibo where Rc_Codigo < 0"_s);
        rc().insert();
        campo(u"Rc_TotalMD"_s).setAsInteger(1);
        campo(u"Rc_Documento"_s).setAsBoolean(false);
        campo(u"Rc_DepCC"_s).setAsBoolean(false);
        // A process without client (code 0) leaves the three payer fields null. The payer test
        // uses this to reach the recalculation's refusal.
        const int cli = serv().qyServ.fieldByName(u"Sv_ClienteCod"_s).asInteger();
        if (cli > 0) {
            campo(u"Rc_ClienteCod"_s).setAsInteger(cli);
            campo(u"Rc_ClienteFanta"_s).setAsString(conn().scalar(u"SELECT Cl_Fanta from Cliente where Cl_Codigo = :c"_s, {{u"c"_s, cli}}).toString());
            campo(u"Rc_ClienteRazao"_s).setAsString(conn().scalar(u"SELECT Cl_Nome from Cliente where Cl_Codigo = :c"_s, {{u"c"_s, cli}}).toString());
        }
        campo(u"Rc_CodServico"_s).setAsInteger(serv().qyServ.fieldByName(u"Sv_Codigo"_s).asInteger());
        campo(u"Rc_Pagamento"_s).setAsDate(kHoje);
        double parcial = 0;
        for (int n = 1; n <= slot::Count; ++n) {
            const double reais = c.fieldByName(slot::coluna(u"Cob"_s, n, u"Reais"_s)).asFloat();
            if (reais == 0 || (!todos && a.fieldByName(slot::coluna(u"Adc"_s, n, u"RecDt"_s)).asDate().isValid()))
                continue;
            campo(slot::coluna(u"Rc"_s, n, u"Nome"_s)).setAsString(a.fieldByName(slot::coluna(u"Adc"_s, n, u"Nome"_s)).asString());
            // The original amount, currency, rate and local value come from the notice, while the
            // name comes from the charges row. For slot 1 that is 100, currency 2, rate 5 and 500.
            campo(slot::coluna(u"Rc"_s, n, u"Valor"_s)).setAsFloat(c.fieldByName(slot::coluna(u"Cob"_s, n, u"Orig"_s)).asFloat());
            campo(slot::coluna(u"Rc"_s, n, u"Moeda"_s)).setAsInteger(c.fieldByName(slot::coluna(u"Cob"_s, n, u"Md"_s)).asInteger());
            campo(slot::coluna(u"Rc"_s, n, u"Taxa"_s)).setAsFloat(c.fieldByName(slot::coluna(u"Cob"_s, n, u"Taxa"_s)).asFloat());
            campo(slot::coluna(u"Rc"_s, n, u"Real"_s)).setAsFloat(reais);
            parcial += reais;
        }
        parcial += conn().scalar(u"SELECT SUM(Adn_Valor * Adn_PgTaxa) from S_AdicionalNew where Adn_CodCobra = :c "
                                 u"AND COALESCE(Adn_PgReal, 0) = 0"_s,
                                 {{u"c"_s, c.fieldByName(u"Cob_Codigo"_s).asInteger()}})
                       .toDouble();
        campo(u"Rc_VlParcial"_s).setAsFloat(parcial);
        const double adianta = c.fieldByName(u"Cob_Adianta"_s).asFloat();
        const double ss = recibo::r2(c.fieldByName(u"Cob_SSValor"_s).asFloat());
        campo(u"Rc_Adianta"_s).setAsFloat(adianta);
        // A notice without tax leaves the tax name and value null. The rate text is fixed to match
        // the -5 that processo stores, and the document is later compared against it.
        if (ss != 0) {
            campo(u"Rc_SSNome"_s).setAsString(c.fieldByName(u"Cob_SSNome"_s).asString() + u"  -5,00 %"_s);
            campo(u"Rc_SSValor"_s).setAsFloat(ss);
        }
        campo(u"Rc_Imposto"_s).setAsFloat(ss);
        // Here 100 + 42.50 = 142.50. The cheque on the next line is proposed as the notice's
        // total, so a fresh receipt recalculates with no rounding: 850 - 142.50 = 707.50.
        campo(u"Rc_Retencao"_s).setAsFloat(recibo::Retencao(adianta, ss));
        campo(u"Rc_ValorCheque"_s).setAsFloat(c.fieldByName(u"Cob_ValorTotal"_s).asFloat());
    }

    // The receipt screen as the notice opens it.
    std::unique_ptr<TF_ReciboView> novo(bool todos = false)
    {
        // The order matters: preparaLinha reads the datasets that posiciona has just opened. The
        // screen then opens with print and save disabled, so a test has to recalculate first, as a
        // user would.
        posiciona();
        preparaLinha(todos);
        return abre({{u"L_Loc"_s, u"R$"_s},
                     {u"SB_Impressao.enabled"_s, u"False"_s},
                     {u"SB_SaveAs.enabled"_s, u"False"_s},
                     {u"Edit1"_s, u"10/03/2025"_s}});
    }

    // The screen as the second-copy list opens it, on receipt `codigo`.
    std::unique_ptr<TF_ReciboView> segundaVia(int codigo)
    {
        // The dataset is opened on stored rows and stays out of insert state, which is what sets a
        // second copy apart from a new receipt.
        posiciona();
        reopen(rc(), u"SELECT * from S_Recibo where Rc_CodServico = %1"_s.arg(kServ));
        // The process may have several receipts, so the cursor has to be put on the one asked for
        // before its total and date are read.
        EXPECT_TRUE(rc().locate(u"Rc_Codigo"_s, {codigo}));
        const double total = campo(u"Rc_VlTotal"_s).asFloat();
        // Print and save come enabled and the recalculation disabled, the reverse of a new
        // receipt. The label shows the stored total, or the cancelled word when that total is 0.
        return abre({{u"Edit1"_s, campo(u"Rc_UsuData"_s).asString()},
                     {u"SB_Recalcula.enabled"_s, u"False"_s},
                     {u"SB_Impressao.enabled"_s, u"True"_s},
                     {u"SB_SaveAs.enabled"_s, u"True"_s},
                     {u"L_Loc"_s, total != 0 ? u"R$ "_s + QString::number(total) : u"Cancelado"_s}});
    }

    std::unique_ptr<TF_ReciboView> abre(const ScreenParams& params)
    {
        // The factory hands back a plain widget; release passes its ownership to the typed
        // pointer, so there is exactly one owner. The cast is unchecked and relies on the name
        // having produced a TF_ReciboView. Parameters go in before show, so the screen appears
        // with them already set.
        std::unique_ptr<QWidget> w = screenFactory(u"TF_ReciboView"_s)(nullptr);
        auto f = std::unique_ptr<TF_ReciboView>(static_cast<TF_ReciboView*>(w.release()));
        applyScreenParams(*f, params);
        f->show();
        return f;
    }

    // "Save As..." answered with `nome` in the test folder; the path.
    QString salvaComo(TF_ReciboView& f, const QString& esperado = {})
    {
        // The same path is used on each call, so a later save in a test replaces the earlier PDF.
        // Read the text of one document before saving the next if both are needed.
        const QString pasta = ts.folder() + u"/pdf"_s;
        QDir().mkpath(pasta);
        const QString arquivo = pasta + u"/saida.pdf"_s;
        // The answer is queued before the click because the dialog runs inside it: the click does
        // not return until the dialog has been answered. The proposed name is checked only when
        // the caller passes one, and the dialog is then sent to the fixed path.
        ts.screens().add<QFileDialog>([&, esperado](QFileDialog& d) {
            if (!esperado.isEmpty()) {
                EXPECT_EQ(QFileInfo(d.selectedFiles().value(0)).fileName(), esperado);
            }
            return ui::answerFileDialog(d, arquivo);
        });
        // A click on a disabled button does nothing in Qt, so the button is enabled by force. A
        // test that cares whether the recalculation enabled it must check that before calling this
        // helper.
        f.SB_SaveAs->setEnabled(true);
        f.SB_SaveAs->click();
        // Zero pending answers proves that the dialog really appeared. Without this a save that
        // never asked for a file would go unnoticed, and its answer would wait for some later
        // dialog.
        EXPECT_EQ(ts.screens().pending(), 0);
        return arquivo;
    }

    // Pages are joined into one text, so tests can look for words without knowing on which page
    // they fall.
    QString texto(const QString& arquivo) { return testsupport::pdfPages(arquivo).join(u"\n"_s); }
    QVariant valor(const QString& sql) { return conn().scalar(sql); }
    // Null while the year has no counter, which toInt reads as 0. Tests that expect no number to
    // be used compare with 0 or check for null.
    QVariant contador() { return valor(u"SELECT Recibo FROM S_Numero WHERE Ano = 25"_s); }

    // Another workstation's unit: `escreve` runs on a connection of its own
    // and the unit stays open while this one saves, until `espera` returns
    // (`feito` turns true once the save is over). Whether the save stored,
    // and the other unit's failure if it had one.
    using Espera = std::function<void(db::Connection&, const std::atomic<bool>& feito)>;
    // gravou starts as true so that a save that ends in an exception, and so never assigns it,
    // does not pass for a refusal. The tests expect false, which needs GravaRecibo to have
    // returned it.
    struct Disputa {
        bool gravou = true;
        std::string falha;
    };
    // Runs the two units so that they overlap for certain. The thread writes and raises segura,
    // the save starts with those rows uncommitted, and the thread commits when espera returns. An
    // espera that waited for feito alone could hang: if the save is blocked on the thread's rows,
    // it ends only after the commit that the thread would be holding back.
    Disputa gravaComOutraSegurando(TF_ReciboView& f, const std::function<void(db::Connection&)>& escreve,
                                const Espera& espera)
    {
        const db::ConnectionSettings settings = ts.database().settings();
        std::atomic<bool> segura{false};
        std::atomic<bool> feito{false};
        Disputa d;
        // The thread has a connection of its own, since its transaction must be separate from the
        // one of the save. It touches no widget; the screen stays with the test's thread.
        std::thread outra([&] {
            try {
                db::Connection w;
                w.open(settings);
                db::Transaction unidade(w);
                escreve(w);
                segura = true;
                espera(w, feito);
                unidade.commit();
            } catch (const std::exception& e) {
                // The failure text is stored before segura is raised. Raising it here too is what
                // frees the test's thread, which would otherwise spin forever waiting for a writer
                // that has already given up.
                d.falha = e.what();
                segura = true;
            }
        });
        while (!segura.load())
            std::this_thread::yield();
        // The guard stands between the save and the test, as it would around a click, so a refusal
        // ends as a message the tests can read instead of an exception leaving this helper.
        ui::runGuarded([&] { d.gravou = f.GravaRecibo(); });
        feito = true;
        // The join comes before the result is returned, so falha is read only after the thread has
        // finished with it.
        outra.join();
        return d;
    }
};

// The recalculation's order: each refusal with its message leaves print and
// save disabled; an accepted one writes received, rounding and total, the
// words and the label, and enables both.
TEST_F(ReciboTest, RecalculationChecksInOrderAndWritesTheTotals)
{
    // For a refused row, recebido is still checked while arredonda and total are not. 0.004 and 0
    // differ on purpose: an amount was typed in the first and rounds to zero, which brings a
    // question; nothing was typed in the second, which is refused outright. The refund's rounding
    // is -100 - 750 = -850.
    const struct {
        const char* nome;
        double parcial, adianta, imposto, cheque, dinheiro;
        bool deposito;
        int resposta; // answer to a question (0: none asked)
        const char* mensagem;
        bool aceita;
        double recebido, arredonda, total;
    } casos[] = {
        {"paid in full", 1000, 200, -50, 750, 0, false, 0, nullptr, true, 750, 0, 750},
        {"advance negative", 1000, -200, -50, 750, 0, false, 0, nullptr, true, 750, 0, 750},
        {"three cents over", 1000, 200, -50, 750.03, 0, false, 0, nullptr, true, 750.03, 0.03, 750.03},
        {"fifty short", 1000, 200, -50, 700, 0, false, 0, nullptr, true, 700, -50, 700},
        {"tie to even down", 1000, 200, -50, 10.125, 0, false, 0, nullptr, true, 10.12, -739.88, 10.12},
        {"tie to even up", 1000, 200, -50, 10.375, 0, false, 0, nullptr, true, 10.38, -739.62, 10.38},
        {"zero, No", 1000, 200, -50, 0.004, 0, false, ui::mrNo, "Confirma Recibo com Valor Zero?", false, 0, 0, 0},
        {"nothing paid", 1000, 200, -50, 0, 0, false, 0, "Necessário cadastrar Valor em Cheque ou Dinheiro.", false,
         0, 0, 0},
        {"refund, No", 1000, 200, -50, -100, 0, false, ui::mrNo, "Confirma Emissão de Devolução? ", false, -100, 0, 0},
        {"refund, Yes", 1000, 200, -50, -100, 0, false, ui::mrYes, "Confirma Emissão de Devolução? ", true, -100,
         -850, -100},
        {"deposit without date", 1000, 200, -50, 750, 0, true, 0, "Necessário Data do Depósito em C/C.", false,
         750, 0, 0},
        {"positive tax", 800, 0, 24.86, 824.86, 0, false, 0, nullptr, true, 824.86, 0, 824.86},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A new screen and a new insert row for each case, so that no total or enabled button is
        // left over from the previous one.
        auto f = novo();
        // The notice's own values are overwritten after the screen has opened. The recalculation
        // must therefore read the dataset when clicked and not what it saw on opening.
        campo(u"Rc_VlParcial"_s).setAsFloat(c.parcial);
        campo(u"Rc_Adianta"_s).setAsFloat(c.adianta);
        campo(u"Rc_Imposto"_s).setAsFloat(c.imposto);
        campo(u"Rc_ValorCheque"_s).setAsFloat(c.cheque);
        campo(u"Rc_Dinheiro"_s).setAsFloat(c.dinheiro);
        campo(u"Rc_DepCC"_s).setAsBoolean(c.deposito);
        ts.messages().clear();
        // Answers have to be queued before the click, because the question is asked inside it.
        // Rows without a question queue nothing, so no answer is left for the next case.
        if (c.resposta)
            ts.messages().answer(c.resposta);
        f->SB_Recalcula->click();
        if (c.mensagem) {
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(ts.messages().shown().back().languageIndex, 0);
        } else {
            EXPECT_EQ(ts.messages().count(), 0);
        }
        EXPECT_EQ(f->SB_Impressao->isEnabled(), c.aceita);
        EXPECT_EQ(f->SB_SaveAs->isEnabled(), c.aceita);
        // Checked for refusals as well: the received value is written before the checks that may
        // stop the recalculation. The deposit without a date, for instance, is refused with 750
        // already in the field.
        EXPECT_DOUBLE_EQ(campo(u"Rc_VlRecibo"_s).asFloat(), c.recebido);
        if (c.aceita) {
            EXPECT_DOUBLE_EQ(campo(u"Rc_Arredonda"_s).asFloat(), c.arredonda);
            EXPECT_DOUBLE_EQ(campo(u"Rc_VlTotal"_s).asFloat(), c.total);
            EXPECT_EQ(f->StatusBar1->currentMessage(), recibo::PorExtenso(c.total, u"Brasil"_s));
            EXPECT_EQ(f->L_Loc->text(), u"R$ "_s + f->DBEdit8->text());
        }
        // Accepted or refused, a recalculation only edits the pending row. Closing the screen then
        // drops it, and the count after the loop shows that none of the cases reached the table.
        EXPECT_EQ(rc().state(), db::DsState::Insert);
        f->SBFechar->click();
    }
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 0);
}

TEST_F(ReciboTest, PayerChecksTheWordsByCountryAndTypingLocksTheOutputs)
{
    // The 824.86 notice paid 824.86 shows no rounding, "0,00" and never "-0,00".
    auto f = novo();
    // 800 + 24.86 is due and exactly that is paid, so the rounding is 0. The retention shown is 0
    // - 24.86, negative because this tax is added instead of deducted.
    campo(u"Rc_VlParcial"_s).setAsFloat(800);
    campo(u"Rc_Adianta"_s).setAsFloat(0);
    campo(u"Rc_Imposto"_s).setAsFloat(24.86);
    campo(u"Rc_ValorCheque"_s).setAsFloat(824.86);
    f->SB_Recalcula->click();
    EXPECT_EQ(f->DBEdit7->text(), u"0,00"_s);
    EXPECT_EQ(f->DBEdit9->text(), u"-24,86"_s);
    EXPECT_EQ(f->StatusBar1->currentMessage(), u"oitocentos e vinte e quatro reais e oitenta e seis centavos"_s);
    // A key typed in a value takes print and save away again.
    ASSERT_TRUE(f->SB_Impressao->isEnabled());
    f->DBEdit16->setFocus();
    // The signal is emitted by hand because QLineEdit sends textEdited for a user's typing and not
    // for setText. The box keeps its text, so the amount is still 824.86 for the recalculation
    // that follows.
    emit f->DBEdit16->textEdited(u"1"_s);
    EXPECT_FALSE(f->SB_Impressao->isEnabled());
    EXPECT_FALSE(f->SB_SaveAs->isEnabled());
    // Chile spells pesos.
    ts.session().constantes().EdLocPais = u"Chile"_s;
    // Nothing but the country has changed, so the different words show that it is read at each
    // recalculation and not kept from when the screen opened.
    f->SB_Recalcula->click();
    EXPECT_EQ(f->StatusBar1->currentMessage(),
              u"ochocientos veinticuatro pesos con ochenta y seis centavos"_s);
    f->SBFechar->click();

    // A process without client refuses unless the payer is typed.
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteCod = 0"_s);
    // novo runs to its end before the assignment deletes the old screen, so for a moment both
    // exist over the same dataset. The old one was closed above, before the new row was inserted.
    f = novo();
    ts.messages().clear();
    f->SB_Recalcula->click();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário cadastrar Cliente no Processo."_s);
    // Queued before the option is clicked, since the name dialog opens inside that click. The
    // names go in as lower case, accents included, to show that they reach the receipt as
    // capitals.
    ts.screens().add<TF_ReciboNome>([](TF_ReciboNome& d) {
        d.Edit1->setText(u"joão"_s);
        d.Edit2->setText(u"joão da silva"_s);
        d.SB_Confirma->click();
        return d.result();
    });
    f->RG_Opcoes->item(3)->click();
    EXPECT_EQ(campo(u"Rc_ClienteRazao"_s).asString(), u"JOÃO DA SILVA"_s);
    EXPECT_EQ(campo(u"Rc_ClienteFanta"_s).asString(), u"JOÃO"_s);
    // A typed payer has no client record, so the code stays null. The recalculation below accepts
    // it even so, on the strength of the name.
    EXPECT_TRUE(campo(u"Rc_ClienteCod"_s).isNull());
    ts.messages().clear();
    f->SB_Recalcula->click();
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_TRUE(f->SB_SaveAs->isEnabled());
    // The broker choice without a broker selects nothing.
    f->RG_Opcoes->item(1)->click();
    EXPECT_EQ(ts.messages().lastText(), u"Não há Despachante cadastrado."_s);
    // -1 means that no option is selected: the refused choice does not stay marked as if it had
    // been taken.
    EXPECT_EQ(f->RG_Opcoes->itemIndex(), -1);
    f->SBFechar->click();
}

// "Outro" and the broker button pick through the client lookup; leaving it
// says so. The deposit "Não" clears the cheque and the date, which is then
// not asked for.
TEST_F(ReciboTest, LookupsForPayerAndBrokerAndTheDepositChoice)
{
    auto f = novo();
    // Queues one answer for the client lookup. A null name leaves the lookup by its close button;
    // any other is typed in and confirmed.
    auto escolhe = [this](const char* fantasia) {
        ts.screens().add<TF_ChamaClientePre>([fantasia](TF_ChamaClientePre& d) {
            if (!fantasia) {
                d.SB_Fechar->click();
                return d.result();
            }
            d.Edit1->setText(QString::fromUtf8(fantasia));
            d.SB_OK->click();
            return d.result();
        });
    };
    // The rows run in order on one screen, each button first left without a choice and then used
    // to pick. The state checked after the loop adds up both picks: the payer fields come from the
    // second row, the broker box from the fourth.
    const struct {
        QAbstractButton* botao;
        const char* fantasia;
        const char* mensagem;
    } casos[] = {{f->RG_Opcoes->item(2), nullptr, "Não tem Cliente selecionado."},
                 {f->RG_Opcoes->item(2), "DESP", nullptr},
                 {f->SB_Despachante, nullptr, "Não tem Despachante selecionado."},
                 {f->SB_Despachante, "DESP", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : c.fantasia);
        escolhe(c.fantasia);
        ts.messages().clear();
        c.botao->click();
        // Shows that the button did open the lookup. The count of messages on the next line then
        // tells leaving it from picking in it.
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(ts.messages().count(), c.mensagem ? 1 : 0);
        if (c.mensagem) {
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        }
    }
    EXPECT_EQ(campo(u"Rc_ClienteCod"_s).asInteger(), 60);
    EXPECT_EQ(campo(u"Rc_ClienteRazao"_s).asString(), u"DESPACHOS SA"_s);
    EXPECT_EQ(f->Edit3->text(), u"DESPACHOS SA"_s);

    // The first option marks a deposit: it writes the fixed text in the cheque field and opens the
    // date for typing. The second, used further down, undoes both.
    f->DBRG_DepCC->item(0)->click();
    EXPECT_EQ(campo(u"Rc_Cheque"_s).asString(), u"DEP. C/C"_s);
    EXPECT_FALSE(f->DBDateEdit1->isReadOnly());
    // The old zero date is no date.
    campo(u"Rc_DepCCData"_s).setAsDate(QDate(1899, 12, 30));
    ts.messages().clear();
    f->SB_Recalcula->click();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Data do Depósito em C/C."_s);
    // A real date is put in so that the next click has something to clear; with the field already
    // empty the check for an invalid date would prove nothing.
    campo(u"Rc_DepCCData"_s).setAsDate(kHoje);
    f->DBRG_DepCC->item(1)->click();
    EXPECT_TRUE(campo(u"Rc_Cheque"_s).asString().isEmpty());
    EXPECT_FALSE(campo(u"Rc_DepCCData"_s).asDate().isValid());
    EXPECT_TRUE(f->DBDateEdit1->isReadOnly());
    ts.messages().clear();
    f->SB_Recalcula->click();
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_TRUE(f->SB_Impressao->isEnabled());
    f->SBFechar->click();
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 0);
}

TEST_F(ReciboTest, TheTypedNameNeedsBothNames)
{
    // With both names empty the message is the general one and not that of the missing short name,
    // so that case has to be tested before the single ones.
    const struct {
        const char* fantasia;
        const char* razao;
        const char* mensagem;
    } casos[] = {{"", "ACME LTDA", "Necessário Fantasia."},
                 {"ACME", "", "Necessário Razão Social."},
                 {"", "", "Não tem Nome Digitado."},
                 {"ACME", "ACME LTDA", nullptr}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fantasia);
        // The dialog is shown and clicked directly instead of being run modally, so no queued
        // answer is needed and its boxes can be read after the click.
        TF_ReciboNome d;
        d.show();
        d.Edit1->setText(QString::fromUtf8(c.fantasia));
        d.Edit2->setText(QString::fromUtf8(c.razao));
        ts.messages().clear();
        d.SB_Confirma->click();
        // EditParam tells the caller how the dialog ended: "OK" once both names were accepted,
        // empty after a refusal.
        EXPECT_EQ(d.EditParam->text(), c.mensagem ? QString() : u"OK"_s);
        EXPECT_EQ(ts.messages().count(), c.mensagem ? 1 : 0);
        if (c.mensagem) {
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        }
    }
    EXPECT_TRUE(isScreenRegistered(u"TF_ReciboNome"_s));
}

// A new receipt saved as PDF: its number of the server's year, the stamps,
// the marks on the covered slots and on the notice's lines, and the document
// as printed; then a second receipt for a covered slot is refused and writes
// nothing, until the first is cancelled.
TEST_F(ReciboTest, SavingNumbersMarksAndRefusesADuplicateUntilCancelled)
{
    auto f = novo();
    // Three covered items: the two billed slots and the open-ended line.
    EXPECT_EQ(f->L_Q->text(), u"3"_s);
    EXPECT_EQ(f->Edit3->text(), u"ACME LTDA"_s) << "without broker, the client's name";
    f->SB_Recalcula->click();
    ASSERT_TRUE(f->SB_SaveAs->isEnabled());
    EXPECT_DOUBLE_EQ(campo(u"Rc_VlTotal"_s).asFloat(), 707.5);
    // The receipt has no number yet when the file name is proposed, so the name is built from the
    // process reference.
    const QString arquivo = salvaComo(*f, u"Rec_House_2500100T.pdf"_s);
    EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso."_s);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    f.reset();

    ASSERT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 1);
    const int codigo = valor(u"SELECT Rc_Codigo FROM S_Recibo"_s).toInt();
    auto r = readRow(conn(), u"S_Recibo"_s, u"Rc_Codigo"_s, codigo);
    // The year has no counter before the first save, so the numbering starts at 00001 and the
    // counter then reads 1. The user and the date beside it come from the session constants and
    // the fixed clock.
    EXPECT_EQ(r->fieldByName(u"Rc_NrRecibo"_s).asString(), u"25/00001"_s);
    EXPECT_EQ(r->fieldByName(u"Rc_Usuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(r->fieldByName(u"Rc_UsuData"_s).asDate(), kHoje);
    EXPECT_DOUBLE_EQ(r->fieldByName(u"Rc_VlTotal"_s).asFloat(), 707.5);
    // Slots 1 and 2 are the ones billed. Their received date and time are what preparaLinha looks
    // at to leave a slot out of the next receipt.
    auto a = readRow(conn(), u"S_Adicional"_s, u"Adc_Codigo"_s, kAdc);
    for (int n : {1, 2}) {
        EXPECT_EQ(a->fieldByName(slot::coluna(u"Adc"_s, n, u"RecDt"_s)).asDate(), kHoje);
        EXPECT_EQ(a->fieldByName(slot::coluna(u"Adc"_s, n, u"RecHr"_s)).asDateTime(), kAgora);
    }
    // processo leaves the rate and the local value of the slot empty, so 5 and 500 can only have
    // been written by the save.
    EXPECT_DOUBLE_EQ(a->fieldByName(u"Adc_Tx1Taxa"_s).asFloat(), 5);
    EXPECT_DOUBLE_EQ(a->fieldByName(u"Adc_Tx1Reais"_s).asFloat(), 500);
    // The line keeps the receipt's code and number and the amount paid in local currency: 10 x 5 =
    // 50, in currency 1. A non-zero Adn_PgReal is what takes it out of the sum in preparaLinha.
    auto l = readRow(conn(), u"S_AdicionalNew"_s, u"Adn_Codigo"_s, 70);
    EXPECT_EQ(l->fieldByName(u"Adn_CodRecibo"_s).asInteger(), codigo);
    EXPECT_EQ(l->fieldByName(u"Adn_NumRecibo"_s).asString(), u"25/00001"_s);
    EXPECT_DOUBLE_EQ(l->fieldByName(u"Adn_PgReal"_s).asFloat(), 50);
    EXPECT_EQ(l->fieldByName(u"Adn_PgMoeda"_s).asInteger(), 1);
    EXPECT_EQ(l->fieldByName(u"Adn_PgData"_s).asDate(), kHoje);
    EXPECT_EQ(l->fieldByName(u"Adn_PgHora"_s).asDateTime(), kAgora);

    const QString doc = texto(arquivo);
    // The names were stored in mixed and lower case and are printed in capitals, and the rate is
    // printed with six decimals. The partial value of 850,00 includes the 50 of the open-ended
    // line.
    for (const QString& esperado :
         {u"Recibo"_s, u"25/00001"_s, u"SANTOS,"_s, u"março"_s, u"2025"_s, u"R$"_s, u"707,50"_s, u"Referência:"_s,
          u"25/00100-T"_s, u"CLIENTE:"_s, u"ACME LTDA"_s, u"DESPACHANTE:"_s, u"VALOR EM R$"_s,
          u"LAVAÇÃO CNTR"_s, u"FRETE"_s, u"ESCOLTA"_s, u"USD"_s, u"5,000000"_s, u"VALOR PARCIAL"_s, u"850,00"_s,
          u"ADIANTAMENTO"_s, u"100,00"_s, u"I.S.S."_s, u"-5,00 %"_s, u"-42,50"_s, u"VALOR TOTAL:"_s,
          u"(setecentos e sete reais e cinquenta centavos)"_s, u"Dispensa o uso de assinatura."_s,
          u"C.P.F.: 123.456.789-00"_s, u"ANA SOUZA"_s})
        EXPECT_TRUE(doc.contains(esperado)) << esperado.toStdString() << "\n" << doc.toStdString();
    // Each of these appears only when there is something to show. Here there is no rounding, no
    // second copy, no client reference, no waybill and no deposit date.
    for (const QString& ausente : {u"ARREDONDAMENTO"_s, u"2ª VIA"_s, u"Emissão Original:"_s, u"REF. CLIENTE:"_s,
                                   u"C.T.R.C."_s, u"DATA PGTO:"_s})
        EXPECT_FALSE(doc.contains(ausente)) << ausente.toStdString();
    // The slot lines come before the open-ended line.
    EXPECT_LT(doc.indexOf(u"FRETE"_s), doc.indexOf(u"ESCOLTA"_s));

    // A second receipt for the covered slots: refused, nothing written.
    f = novo(true);
    f->SB_Recalcula->click();
    ts.messages().clear();
    const QString outro = salvaComo(*f);
    EXPECT_EQ(ts.messages().lastText(), u"Recibo já foi emitido em 10/03/2025 as 10:20:30 por ANA"_s);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    // The refused row must not stay pending: the dataset is shared, and a later post would store
    // it.
    EXPECT_NE(rc().state(), db::DsState::Insert);
    f.reset();
    EXPECT_FALSE(QFileInfo::exists(outro) && QFileInfo(outro).lastModified() > QFileInfo(arquivo).lastModified());
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 1);
    // Still 1: the refused attempt gave back its number or never took one, so the sequence has no
    // gap.
    EXPECT_EQ(contador().toInt(), 1);

    // Cancelled (total 0, marks cleared as the cancellation does), the slots
    // are received again under the next number.
    conn().exec(u"UPDATE S_Recibo SET Rc_VlTotal = 0, Rc_CancUsu = 'BIA'"_s);
    // The marks are cleared by hand, for both the slots and the line. Left in place, they would
    // make the plain preparation below skip the slots and leave the line out of the sum.
    conn().exec(u"UPDATE S_Adicional SET Adc_Tx1RecDt = NULL, Adc_Tx1RecHr = NULL, Adc_Tx2RecDt = NULL, "
                u"Adc_Tx2RecHr = NULL"_s);
    conn().exec(u"UPDATE S_AdicionalNew SET Adn_CodRecibo = NULL, Adn_NumRecibo = NULL, Adn_PgReal = NULL, "
                u"Adn_PgData = NULL, Adn_PgHora = NULL"_s);
    f = novo();
    f->SB_Recalcula->click();
    salvaComo(*f);
    f.reset();
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo WHERE Rc_VlTotal <> 0"_s).toInt(), 1);
    // The cancelled receipt keeps 25/00001 and its number is not given out again.
    EXPECT_EQ(valor(u"SELECT Rc_NrRecibo FROM S_Recibo WHERE Rc_VlTotal <> 0"_s).toString(), u"25/00002"_s);
}

// A receipt of nothing the user confirmed is a live receipt: saved with its
// mark and not cancelled, it holds its slots against a second receipt like
// any other.
TEST_F(ReciboTest, AConfirmedZeroReceiptHoldsItsSlots)
{
    auto f = novo();
    // 0.004 rounds to nothing received but is not an empty field, so the recalculation asks
    // instead of refusing. The answer is queued before the click for the same reason as elsewhere:
    // the question comes up inside it.
    campo(u"Rc_ValorCheque"_s).setAsFloat(0.004);
    campo(u"Rc_Dinheiro"_s).setAsFloat(0);
    ts.messages().answer(ui::mrYes);
    f->SB_Recalcula->click();
    EXPECT_EQ(ts.messages().lastText(), u"Confirma Recibo com Valor Zero?"_s);
    ASSERT_TRUE(f->SB_SaveAs->isEnabled());
    salvaComo(*f);
    f.reset();
    ASSERT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT Rc_VlTotal FROM S_Recibo"_s).toDouble(), 0);
    // The cancelled condition must not match on a total of 0 alone. The other tests mimic a
    // cancellation by setting Rc_CancUsu besides the zero total, and this receipt has no such
    // user.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo WHERE "_s + recibo::CanceladoSql()).toInt(), 0);

    f = novo(true);
    f->SB_Recalcula->click();
    salvaComo(*f);
    EXPECT_EQ(ts.messages().lastText(), u"Recibo já foi emitido em 10/03/2025 as 10:20:30 por ANA"_s);
    f.reset();
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 1);
}

// A receipt that covers open-ended lines only passes the check, whatever
// the process's other receipts cover.
TEST_F(ReciboTest, AReceiptOfLinesOnlyPassesTheDuplicateCheck)
{
    // An earlier receipt over slot 1, written straight into the table. Its number does not go
    // through the counter, which is why the receipt saved below still gets 25/00001.
    conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_CodServico, Rc_NrRecibo, Rc_Tx1Valor, Rc_Tx1Real, "
                u"Rc_VlTotal, Rc_Usuario) VALUES (900, :s, '25/00009', 100, 500, 500, 'BIA')"_s,
                {{u"s"_s, kServ}});
    // A second notice without slot amounts. Once the line is moved to it, preparaLinha finds no
    // billed slot and the receipt covers the line alone.
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_ValorTotal) "
                u"VALUES (41, :s, 'N2', 'Original', 50)"_s,
                {{u"s"_s, kServ}});
    conn().exec(u"UPDATE S_AdicionalNew SET Adn_CodCobra = 41"_s);
    posiciona(kServ, 41);
    preparaLinha();
    auto f = abre({{u"Edit1"_s, u"10/03/2025"_s}});
    EXPECT_EQ(f->L_Q->text(), u"1"_s);
    f->SB_Recalcula->click();
    salvaComo(*f);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 2);
    EXPECT_EQ(valor(u"SELECT Adn_NumRecibo FROM S_AdicionalNew WHERE Adn_Codigo = 70"_s).toString(), u"25/00001"_s);
}

// A slot received by another workstation between the check and the save
// takes the whole save back: no receipt, no marks, no number used.
TEST_F(ReciboTest, ASlotReceivedMeanwhileRollsTheWholeSaveBack)
{
    auto f = novo();
    f->SB_Recalcula->click();
    // The check passes at this point because nothing has been received yet. The refusal further
    // down must therefore come from the save itself, which cannot rely on an earlier check.
    ASSERT_FALSE(f->ConfereReciboEmitido());
    // The other workstation's receipt is written but not yet committed when
    // this save starts; it commits while this one waits for its rows.
    const Disputa d = gravaComOutraSegurando(
        *f,
        [](db::Connection& w) {
            // Nine o'clock differs from the fixed clock's 10:20:30, so the message shows whose
            // receipt it is quoting.
            const QDateTime hora(kHoje, QTime(9, 0, 0));
            // The rival receipt covers slot 2 alone, while this one covers slots 1 and 2. One slot
            // in common is enough to refuse the whole save.
            w.exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_CodServico, Rc_NrRecibo, Rc_Tx2Valor, Rc_Tx2Real, "
                   u"Rc_VlTotal, Rc_Usuario, Rc_UsuData, Rc_UsuHora) VALUES (900, :s, '25/00009', 300, 300, 300, "
                   u"'BIA', :d, :h)"_s,
                   {{u"s"_s, kServ}, {u"d"_s, kHoje}, {u"h"_s, hora}});
            // No WHERE is needed because this test has a single charges row. The update also holds
            // that row until the commit, and this is what the save has to wait for.
            w.exec(u"UPDATE S_Adicional SET Adc_Tx2RecDt = :d, Adc_Tx2RecHr = :h"_s,
                   {{u"d"_s, kHoje}, {u"h"_s, hora}});
        },
        [](db::Connection&, const std::atomic<bool>&) { std::this_thread::sleep_for(std::chrono::milliseconds(400)); });
    ASSERT_TRUE(d.falha.empty()) << d.falha;
    EXPECT_FALSE(d.gravou);
    EXPECT_EQ(ts.messages().lastText(), u"Recibo já foi emitido em 10/03/2025 as 09:00:00 por BIA"_s);
    // The one row left is the rival's, since nothing of this save remains. Slot 1 was free and is
    // still unmarked, so the refusal did not stop halfway through the marks.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 1);
    EXPECT_EQ(contador().toInt(), 0);
    EXPECT_TRUE(valor(u"SELECT Adc_Tx1RecDt FROM S_Adicional"_s).isNull());
    EXPECT_TRUE(valor(u"SELECT Adn_PgData FROM S_AdicionalNew"_s).isNull());
}

// The notice cancelled or the process deleted by another workstation after
// this one opened the receipt: the save is refused with the notice screen's
// and the list's words, and nothing of the receipt stays (no row, no number,
// no mark). On PostgreSQL the notice's cancellation may also be under way,
// uncommitted, when the save starts: the save waits for it and decides after.
TEST_F(ReciboTest, ANoticeCancelledOrAProcessDeletedMeanwhileTakesTheSaveBack)
{
    // Each case is something another workstation does to the open receipt's data, with the single
    // message that this workstation must then show.
    struct Caso {
        const char* nome;
        std::function<void(testsupport::SegundaEstacao&)> outra;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"notice cancelled",
         [](testsupport::SegundaEstacao& b) {
             // The cancellation runs in a transaction that is committed before the second
             // workstation goes away, so the save that follows meets finished data and not a lock.
             b.faz([&] {
                 db::Transaction unidade(b.conn());
                 cobranca::CancelaAviso(b.conn(), kCobra);
                 unidade.commit();
             });
         },
         "Aviso Cancelado"},
        {"process deleted",
         [](testsupport::SegundaEstacao& b) {
             b.conn().exec(u"DELETE FROM S_Servico WHERE Sv_Codigo = :s"_s, {{u"s"_s, kServ}});
         },
         "Não tem Registro selecionado"},
    };
    // Shared by the committed cases and the one under way. Besides the rows, the counter and the
    // marks, it checks that the refused save has ended its transaction; one left open would drag
    // later statements into it.
    const auto nadaFicou = [this] {
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 0);
        EXPECT_EQ(contador().toInt(), 0);
        EXPECT_TRUE(valor(u"SELECT Adc_Tx1RecDt FROM S_Adicional"_s).isNull());
        EXPECT_TRUE(valor(u"SELECT Adn_PgData FROM S_AdicionalNew"_s).isNull());
        EXPECT_FALSE(conn().inTransaction());
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto f = novo();
        f->SB_Recalcula->click();
        {
            testsupport::SegundaEstacao b(ts, u"BIA"_s);
            c.outra(b);
        }
        ts.messages().clear();
        // Starts as true so that a save that throws cannot be taken for one that returned false.
        bool gravou = true;
        ui::runGuarded([&] { gravou = f->GravaRecibo(); });
        EXPECT_FALSE(gravou);
        // The whole list is compared, so a second message after the refusal would fail the test
        // too.
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
        nadaFicou();
        f.reset();
        // Puts back what the case changed, for the next round and for the part after the loop: the
        // notice's status, the line's notice and rate, and the process row if it was deleted. The
        // line's update does no harm when it was left alone.
        conn().exec(u"UPDATE S_Cobranca SET Cob_Status = 'Original'"_s);
        conn().exec(u"UPDATE S_AdicionalNew SET Adn_CodCobra = :c, Adn_PgTaxa = 5"_s, {{u"c"_s, kCobra}});
        if (valor(u"SELECT COUNT(*) FROM S_Servico"_s).toInt() == 0)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_ClienteCod, Sv_DespCod, "
                        u"Sv_FilialNome) VALUES (:s, 'truck', '25/00100-T', 50, 0, 'SANTOS')"_s,
                        {{u"s"_s, kServ}});
    }
    // The part below reads pg_stat_activity to know when the save is blocked, a view that exists
    // on PostgreSQL alone.
    if (conn().engine() != db::Engine::PostgreSQL)
        return;

    // The other workstation's cancellation holds the notice, uncommitted,
    // and commits once this save waits for a row of it (or is done).
    SCOPED_TRACE("cancellation under way");
    auto f = novo();
    f->SB_Recalcula->click();
    // The server process behind this workstation's connection. It is read before the race because
    // the other thread needs it to watch this connection from its own.
    const QVariant pid = conn().scalar(u"SELECT pg_backend_pid()"_s);
    ts.messages().clear();
    const Disputa d = gravaComOutraSegurando(
        *f,
        [](db::Connection& w) {
            // The cancellation is written out in plain statements so that it can be left
            // uncommitted. The updated rows stay locked until the thread commits.
            w.exec(u"UPDATE S_Cobranca SET Cob_Status = 'CANCELADO' WHERE Cob_Codigo = :c"_s, {{u"c"_s, kCobra}});
            w.exec(u"UPDATE S_AdicionalNew SET Adn_CodCobra = NULL, Adn_NumCobra = NULL, Adn_PgTaxa = NULL "
                   u"WHERE Adn_CodCobra = :c"_s,
                   {{u"c"_s, kCobra}});
        },
        [pid](db::Connection& w, const std::atomic<bool>& feito) {
            // Polls until the save is seen waiting for a lock, which makes the overlap certain
            // without a fixed pause. Watching feito as well ends the loop when the save finishes
            // without having blocked; otherwise the thread would never commit.
            while (!feito.load()
                   && w.scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = :p AND wait_event_type = 'Lock'"_s,
                               {{u"p"_s, pid}})
                           .toInt()
                       == 0)
                std::this_thread::yield();
        });
    ASSERT_TRUE(d.falha.empty()) << d.falha;
    EXPECT_FALSE(d.gravou);
    EXPECT_EQ(textos(), QStringList{u"Aviso Cancelado"_s});
    nadaFicou();
}

// A mark the server refuses takes the receipt and its number back with it.
TEST_F(ReciboTest, AFailedMarkLeavesNoReceiptNoNumberAndNoOtherMark)
{
    auto f = novo();
    f->SB_Recalcula->click();
    // Injected after the recalculation, so that the failure falls in the save, at the mark on the
    // open-ended line. By undoing the receipt, the number and the slot marks the save shows that
    // they share one transaction.
    testsupport::injectFault(conn(), u"S_AdicionalNew"_s, u"UPDATE"_s);
    ts.messages().clear();
    const QString arquivo = salvaComo(*f);
    // Removed before the checks, so that a failing one does not leave the fault in place.
    testsupport::removeFault(conn(), u"S_AdicionalNew"_s, u"UPDATE"_s);
    EXPECT_GE(ts.messages().count(), 1);
    EXPECT_TRUE(ts.messages().lastText().contains(u"injected"_s)) << ts.messages().lastText().toStdString();
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_NE(rc().state(), db::DsState::Insert);
    // No PDF may exist for a receipt that was not stored, so the file has to be written after the
    // save has succeeded.
    EXPECT_FALSE(QFileInfo::exists(arquivo));
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 0);
    EXPECT_EQ(contador().toInt(), 0);
    EXPECT_TRUE(valor(u"SELECT Adc_Tx1RecDt FROM S_Adicional"_s).isNull());
}

// Two workstations saving receipts for the same slots at the same moment,
// again and again: one receipt and one set of marks each time, and the
// year's counter equals the receipts saved.
TEST_F(ReciboTest, TwoWorkstationsAtOnceMakeOneReceiptAndLoseNoNumber)
{
    // Each round has a process, charges row and notice of its own (101, 301 and 401 in the first),
    // so the outcome of one round does not decide the next.
    constexpr int kRodadas = 8;
    for (int r = 1; r <= kRodadas; ++r)
        processo(100 + r, 300 + r, 400 + r);
    // The year's counter is created beforehand because the rival's UPDATE ... RETURNING needs a
    // row to increment; without one it would return nothing and its number would be 0.
    conn().exec(u"INSERT INTO S_Numero (Codigo, Ano, Numero, Recibo, Master, Invoice, CotaTruck) "
                u"VALUES (1, 25, 0, 0, 0, 0, 0)"_s);
    const db::ConnectionSettings settings = ts.database().settings();
    // largada and chegada hold the number of the round, not a flag. The rival starts round r once
    // largada reaches r, and the test moves on once chegada does, so neither can run ahead and
    // miss the collision.
    std::atomic<int> largada{0};
    std::atomic<int> chegada{0};
    std::string falha;
    std::thread bruno([&] {
        try {
            db::Connection w;
            w.open(settings);
            w.setCatalog(&ts.session().catalog());
            db::KeyGenerator chaves(w);
            for (int r = 1; r <= kRodadas; ++r) {
                while (largada.load() < r)
                    std::this_thread::yield();
                db::Transaction unidade(w);
                // The increment locks the counter's row until the transaction ends, so two saves
                // cannot read the same value, and a rollback gives the number back.
                const int n = w.scalar(u"UPDATE S_Numero SET Recibo = COALESCE(Recibo, 0) + 1 WHERE Ano = 25 "
                                       u"RETURNING Recibo"_s)
                                  .toInt();
                const int codigo = chaves.next(u"dbo.S_Recibo"_s);
                const QString nr = u"25/%1"_s.arg(n, 5, 10, QLatin1Char('0'));
                w.exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_CodServico, Rc_NrRecibo, Rc_Tx1Valor, Rc_Tx1Real, "
                       u"Rc_VlTotal, Rc_Usuario) VALUES (:c, :s, :n, 100, 500, 500, 'BRUNO')"_s,
                       {{u"c"_s, codigo}, {u"s"_s, 100 + r}, {u"n"_s, nr}});
                // The rival covers slot 1 at rate 5 for 500. That is one of the two slots of the
                // competing receipt, so the two cannot both stand.
                recibo::Baixa b;
                b.codAdicional = 300 + r;
                b.codCobra = 400 + r;
                b.codRecibo = codigo;
                b.nrRecibo = nr;
                b.moedaLocal = 1;
                b.hoje = kHoje;
                b.agora = kAgora;
                b.cobertos = {{1, 5, 500}};
                // A false result means that the slot was already received. The rollback then takes
                // back the receipt and the number written above in the same transaction.
                if (recibo::BaixaRecebidos(w, b))
                    unidade.commit();
                else
                    unidade.rollback();
                // Set after the commit or rollback, so the test never goes on to the next round
                // while this unit still holds rows.
                chegada = r;
            }
        } catch (const std::exception& e) {
            // Jumping to the last round releases the test from the wait of this round and of all
            // those left. The text is stored first and read after the join.
            falha = e.what();
            chegada = kRodadas;
        }
    });
    for (int r = 1; r <= kRodadas; ++r) {
        SCOPED_TRACE(r);
        posiciona(100 + r, 400 + r);
        preparaLinha();
        auto f = abre({{u"Edit1"_s, u"10/03/2025"_s}});
        // The rival is let go only when the screen is ready, so that the two saves start as close
        // together as possible.
        largada = r;
        // The result is left aside because either workstation may win the round. The totals after
        // the loop hold whichever it was.
        ui::runGuarded([&] { f->GravaRecibo(); });
        while (chegada.load() < r)
            std::this_thread::yield();
        f.reset();
        serv().qyRecibo.close();
    }
    bruno.join();
    ASSERT_TRUE(falha.empty()) << falha;
    for (int r = 1; r <= kRodadas; ++r) {
        SCOPED_TRACE(r);
        // One receipt per process: the loser left none and the winner was not lost. In the next
        // check the slot's value is null until a mark is written, and null equals nothing in SQL,
        // so a count of 1 also proves that the mark is there.
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo WHERE Rc_CodServico = %1"_s.arg(100 + r)).toInt(), 1);
        // The marks are those of the one receipt.
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo WHERE Rc_CodServico = %1 AND Rc_Tx1Real = "
                        u"(SELECT Adc_Tx1Reais FROM S_Adicional WHERE Adc_Codigo = %2)"_s
                            .arg(100 + r)
                            .arg(300 + r))
                      .toInt(),
                  1);
    }
    // Receipts, distinct numbers and counter must all be 8. A counter above that would mean that a
    // refused save kept its number, and fewer distinct numbers that two receipts shared one.
    const int recibos = valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt();
    EXPECT_EQ(recibos, kRodadas);
    EXPECT_EQ(valor(u"SELECT COUNT(DISTINCT Rc_NrRecibo) FROM S_Recibo"_s).toInt(), kRodadas);
    EXPECT_EQ(contador().toInt(), kRodadas);
}

// The second copy: the number in the proposed name, the marks on the
// document, nothing written; a cancelled receipt prints "CANCELADO".
TEST_F(ReciboTest, SecondCopySavesWithItsMarksAndWritesNothing)
{
    auto f = novo();
    f->SB_Recalcula->click();
    salvaComo(*f);
    f.reset();
    const int codigo = valor(u"SELECT Rc_Codigo FROM S_Recibo"_s).toInt();
    // The number and the payment date are changed in the table so that they differ from what a new
    // receipt would get. Finding 25/00012 and 07/03/2025 shows that the copy uses the stored
    // values.
    conn().exec(u"UPDATE S_Recibo SET Rc_NrRecibo = '25/00012', Rc_Pagamento = :p"_s,
                {{u"p"_s, QDate(2025, 3, 7)}});

    f = segundaVia(codigo);
    EXPECT_FALSE(f->SB_Recalcula->isEnabled());
    EXPECT_EQ(f->Edit1->text(), u"10/03/2025"_s);
    // The payer choice changes nothing on an existing receipt.
    f->RG_Opcoes->item(1)->click();
    EXPECT_EQ(campo(u"Rc_ClienteRazao"_s).asString(), u"ACME LTDA"_s);
    // With a number on the receipt the proposed name is built from it and no longer from the
    // process reference.
    const QString arquivo = salvaComo(*f, u"Rec_Expo_2500012.pdf"_s);
    f.reset();
    QString doc = texto(arquivo);
    for (const QString& esperado : {u"25/00012 - 2ª VIA"_s, u"Emissão Original:"_s, u"07/03/2025"_s, u"707,50"_s})
        EXPECT_TRUE(doc.contains(esperado)) << esperado.toStdString() << "\n" << doc.toStdString();
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 1);
    // Still the 1 of the original save: a second copy takes no number.
    EXPECT_EQ(contador().toInt(), 1);

    // A cancelled receipt has a total of 0 and a user in Rc_CancUsu. The lines stay stored, so the
    // document still lists them beside the zero amount.
    conn().exec(u"UPDATE S_Recibo SET Rc_VlTotal = 0, Rc_CancUsu = 'BIA'"_s);
    f = segundaVia(codigo);
    salvaComo(*f);
    f.reset();
    doc = texto(arquivo);
    EXPECT_EQ(doc.count(u"CANCELADO"_s), 2) << doc.toStdString();
    for (const QString& esperado : {u"Recibo"_s, u"(zero reais)"_s, u"LAVAÇÃO CNTR"_s, u"2ª VIA"_s})
        EXPECT_TRUE(doc.contains(esperado)) << esperado.toStdString();

    // "Print" with the preview: shown once, nothing printed or written.
    f = segundaVia(codigo);
    int previews = 0;
    // The preview's answer is queued before the print button is clicked and counts how often it
    // was shown.
    testsupport::respondePreview(ts.screens(), previews);
    f->SB_Impressao->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_TRUE(report::printedJobs(ts.session().settings().value("printing/testFolder").toString()).isEmpty());
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 1);
    EXPECT_EQ(contador().toInt(), 1);
}

// A refund, the client's reference, the waybill, the deposit, the rounding
// and an empty footer, as the layout is filled.
TEST_F(ReciboTest, TheDocumentShowsRefundReferenceWaybillDepositAndHidesAnEmptyFooter)
{
    // The client reference and the waybill are read for the document and have to be in the tables
    // before it is filled. The waybill is tied to the process by its house code.
    conn().exec(u"UPDATE S_Servico SET Sv_ClienteRef = 'PO-77'"_s);
    conn().exec(u"INSERT INTO S_TruckConheHouNac (Tchn_Codigo, Tchn_CodHouse, Tchn_CTRC_Nr) VALUES (1, :s, 4321)"_s,
                {{u"s"_s, kServ}});
    ts.session().settings().setValue(u"texts/M_ObsRecibo"_s, QString());
    auto f = novo();
    // The refund leaves a rounding of -100 - 707.50 = -807.50, the last value in the list checked
    // below. It also brings up the question whose answer is queued here.
    campo(u"Rc_ValorCheque"_s).setAsFloat(-100);
    campo(u"Rc_DepCC"_s).setAsBoolean(true);
    campo(u"Rc_DepCCData"_s).setAsDate(QDate(2025, 3, 9));
    ts.messages().answer(ui::mrYes);
    f->SB_Recalcula->click();
    ASSERT_TRUE(f->SB_SaveAs->isEnabled());
    // The layout is filled straight from the screen, without saving or printing, so the labels can
    // be compared one by one and nothing is stored.
    TF_ReciboPDF pdf;
    f->MontaReciboPDF(pdf);
    EXPECT_EQ(pdf.Tit_Recibo->text, u"Devolução"_s);
    EXPECT_EQ(pdf.PDF_Valor1->text, u"-100,00"_s);
    // The figure keeps its sign and the words do not. The title is what tells the reader of a
    // refund.
    EXPECT_EQ(pdf.PDF_Extenso->text, u"(cem reais)"_s);
    EXPECT_EQ(pdf.RLLabel4->text, u"REF. CLIENTE:"_s);
    EXPECT_EQ(pdf.RLL_RefCli->text, u"PO-77"_s);
    EXPECT_EQ(pdf.RLL_CTRC->text, u"C.T.R.C. 4321"_s);
    EXPECT_EQ(pdf.Tit_DtPgto->text, u"DATA PGTO:"_s);
    EXPECT_EQ(pdf.PDF_DtPgto->text, u"09/03/2025"_s);
    // Names and values are two separate lists printed side by side, so they must have the same
    // length and order: line four of one belongs to line four of the other.
    EXPECT_EQ(pdf.PDF_FinalNome->lines, (QStringList{u"VALOR PARCIAL"_s, u"ADIANTAMENTO"_s, u"I.S.S.  -5,00 %"_s,
                                                     u"ARREDONDAMENTO"_s}));
    EXPECT_EQ(pdf.PDF_FinalValor->lines,
              (QStringList{u"850,00"_s, u"100,00"_s, u"-42,50"_s, u"-807,50"_s}));
    EXPECT_FALSE(pdf.RLB_Others->visible);
    EXPECT_EQ(pdf.PDF_Data->text, u"SANTOS, segunda-feira, 10  de  março  de  2025"_s);
    // An empty broker box prints no broker line.
    f->Edit3->clear();
    f->MontaReciboPDF(pdf);
    EXPECT_TRUE(pdf.Tit_Desp->text.isEmpty());
    f->SBFechar->click();
}

// The save dialog cancelled closes the screen and discards the new receipt;
// a currency missing from the currency list shows no symbol in the grid.
TEST_F(ReciboTest, ACancelledSaveDialogDiscardsTheReceiptAndAMissingCurrencyShowsNoSymbol)
{
    posiciona();
    // Replaces the full currency list that posiciona has just opened, leaving out currency 2. This
    // is why the test does not use novo, which would open the full list again.
    reopen(ts.session().cad1().qyMoeda, u"SELECT * from A_Moeda where Mo_Codigo = 1"_s);
    preparaLinha();
    auto f = abre({{u"Edit1"_s, u"10/03/2025"_s}});
    EXPECT_EQ(valor(u"SELECT Re_Moeda FROM tmp_Recibo WHERE Re_Seq = 1"_s).toString(), QString());
    EXPECT_EQ(valor(u"SELECT Re_Moeda FROM tmp_Recibo WHERE Re_Seq = 2"_s).toString(), u"R$"_s);
    // The grid's temporary table takes the slots first and the lines after them, here as row 3.
    // The name keeps its stored case; the capitals appear on the document.
    EXPECT_EQ(valor(u"SELECT Re_Nome FROM tmp_Recibo WHERE Re_Seq = 3"_s).toString(), u"escolta"_s);
    f->SB_Recalcula->click();
    // An empty path stands for the user cancelling the file dialog.
    ts.screens().add<QFileDialog>([](QFileDialog& d) { return ui::answerFileDialog(d, QString()); });
    f->SB_SaveAs->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    EXPECT_NE(rc().state(), db::DsState::Insert);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 0);
    // Null and not 0: the year's counter was never created, so cancelling the dialog comes before
    // any number is taken.
    EXPECT_TRUE(contador().isNull());
}

// "Print": the client is required; the copies dialog cancelled keeps the
// screen open with the receipt unsaved; confirmed, the receipt is saved and
// printed the copies asked for, then the screen closes.
TEST_F(ReciboTest, PrintNeedsAClientAndPrintsTheCopiesAfterSaving)
{
    auto f = novo();
    f->SB_Recalcula->click();
    // Cleared after the recalculation has already accepted the receipt, so the refusal has to come
    // from a check of the print button's own.
    campo(u"Rc_ClienteRazao"_s).setAsString(QString());
    f->SB_Impressao->click();
    EXPECT_EQ(ts.messages().lastText(), u"Falta Cliente para Recibo."_s);
    campo(u"Rc_ClienteRazao"_s).setAsString(u"ACME LTDA"_s);

    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        d.BB_CancelaClick();
        return d.result();
    });
    f->SB_Impressao->click();
    EXPECT_TRUE(f->isVisible());
    // The row is still pending, so the user can try again. The next click, with the copies
    // confirmed, saves this same receipt.
    EXPECT_EQ(rc().state(), db::DsState::Insert);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 0);

    testsupport::respondeCopias(ts.screens(), 2);
    f->SB_Impressao->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(f->result(), QDialog::Accepted);
    const QStringList jobs = report::printedJobs(ts.session().settings().value("printing/testFolder").toString());
    ASSERT_EQ(jobs.size(), 2);
    // The printed text already carries the number, so the save comes before the printing. It has
    // no second-copy mark although the receipt is stored by then.
    EXPECT_TRUE(texto(jobs.first()).contains(u"25/00001"_s));
    EXPECT_FALSE(texto(jobs.first()).contains(u"2ª VIA"_s));
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Recibo"_s).toInt(), 1);
}

// A recalculation never widens the window: the amount in words, however long,
// stays inside it.
TEST_F(ReciboTest, ARecalculationKeepsTheWindowsWidth)
{
    auto f = novo();
    // Pending layout work has to finish before the width is measured, or the comparison would use
    // a size that was about to change anyway. The same is done after the recalculation.
    QApplication::processEvents();
    const int largura = f->width();
    campo(u"Rc_VlParcial"_s).setAsFloat(987654321.99);
    campo(u"Rc_Adianta"_s).setAsFloat(0);
    campo(u"Rc_Imposto"_s).setAsFloat(0);
    campo(u"Rc_ValorCheque"_s).setAsFloat(987654321.99);
    f->SB_Recalcula->click();
    QApplication::processEvents();
    // Guards the test itself: if the words were short, an unchanged width would prove nothing.
    ASSERT_GT(f->StatusBar1->currentMessage().size(), 100);
    EXPECT_EQ(f->width(), largura);
    // The minimum size matters as well as the current one, since a larger minimum would force the
    // window wider at a later layout.
    EXPECT_LE(f->minimumSizeHint().width(), largura);
    // The total shows whole.
    EXPECT_EQ(f->L_Loc->text(), u"R$ 987.654.321,99"_s);
    // The label must be at least as wide as its text asks for, so the window does not keep its
    // width by cutting the total short.
    EXPECT_GE(f->L_Loc->width(), f->L_Loc->sizeHint().width());
}

} // namespace
