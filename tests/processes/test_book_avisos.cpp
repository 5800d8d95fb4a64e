// The notices to the client of a trucking house: the chooser and the history
// list, the composition engine (field and subject checks, "Todos", the charge
// list with IVA and totals, the recipients) and the arrival notice's three
// outputs, each leaving one history row only once it came out.
#include "support/EmailFalso.h"
#include "support/ModuleTest.h"
#include "support/Pdf.h"
#include "support/ScreenStandIn.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "processes/U_Book_AvChegada.h"
#include "processes/U_Book_Avisos.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A Monday, 08:15:30. The tests spell out what follows from it: the weekday in the date line, 9
// March as the issue date, and history times that start at 08:15. Changing it means changing those
// expectations too.
const QDateTime kAgora(QDate(2026, 3, 9), QTime(8, 15, 30));

using testsupport::EmailFalso;
using testsupport::Mensagem;

// Each test gets a fresh database with one trip (master 9), two destinations and one house (501)
// for client 700 and shipper 701. Screens that a click opens are answered by lambdas queued
// beforehand in ts.screens(), so an answer must be added before the click that needs it. History
// rows are counted in the table itself, not read from the screen.
class AvisosTest : public testsupport::ModuleTest {
protected:
    // The rows are inserted first and the two session queries opened last, so that the queries
    // already see them.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ECidade = u"Santos"_s;
        // Only the setting is written here. The folder is left unmade, because the PDF test checks
        // that the first save attempt creates it.
        ts.session().settings().setValue(u"documents/noticesFolder"_s, ts.folder() + u"/kelmora/avisos"_s);
        for (const auto& [codigo, sigla] : {std::pair{2, "USD"}, std::pair{3, "EUR"}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Nome) VALUES (:c, :s, :s)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}});
        // To_Imp1 is the IVA percentage of the class: 10 on the USD 100 charge gives the 10,00
        // that the charge tests expect.
        conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Imp1) VALUES (10, 'FRETE', 10)"_s);
        // The two addresses of client 700 differ so that a test can tell which one was picked by
        // direction. Shipper 701 has neither street nor e-mail, which lets the party block show
        // that lines without a value are left out.
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Nome, Cl_Fanta, Cl_End, Cl_Cid, Cl_EmailImpo, Cl_EmailExpo) "
                    u"VALUES (700, 'ACME IMPORTADORA LTDA', 'ACME', 'RUA A, 1', 'CURITIBA', 'imp@acme.test', "
                    u"'exp@acme.test'), (701, 'SHIPPER SA', 'SHIPPER', NULL, 'LIMA', NULL, NULL)"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_TipoExpImp, Mat_RefMaster, "
                    u"Mat_NrMaster, Mat_OriPortoCod, Mat_OriPortoNome, Mat_SaidaRealDt) VALUES (9, 'truck', 'imp', "
                    u"'25/00777', 'DOC-77', 1, 'SANTOS', :s)"_s,
                    {{u"s"_s, QDate(2026, 3, 2)}});
        // Two arrivals on the same trip, 7 March for destination 91 and 5 March for 92. The house
        // points at 91, so the notice must show 07/03/2026 and CURITIBA, and 05/03/2026 must not
        // appear.
        conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome, Det_TermDesNome, "
                    u"Det_ChegEfetDt) VALUES (91, 9, 'CURITIBA', 'TCP', :a), (92, 9, 'LONDRINA', NULL, :b)"_s,
                    {{u"a"_s, QDate(2026, 3, 7)}, {u"b"_s, QDate(2026, 3, 5)}});
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_TipoParam, Sv_Referencia, Sv_CodDestino, "
                    u"Sv_ClienteCod, Sv_ClienteFanta, Sv_ClienteRef, Sv_ExportaCod, Sv_ExportaNome, Sv_Incoterm) "
                    u"VALUES (501, 9, 'truck', '25/00012-T', 91, 700, 'ACME', 'PO-77', 701, 'SHIPPER SA', 'FOB')"_s);
        // Slot 9 (a slot without a fixed name): USD 100 of a class with IVA
        // 10; slot 10: USD 50 COLLECT; slot 11: nothing to list; one
        // open-ended line of EUR 30.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx9Nome, Adc_Tx9VlrOri, Adc_Tx9Md, "
                    u"Adc_Tx9Pgto, Adc_Tx9CodClasse, Adc_Tx10Nome, Adc_Tx10VlrOri, Adc_Tx10Md, Adc_Tx10Pgto, "
                    u"Adc_Tx11Nome, Adc_Tx11VlrOri, Adc_Tx11Md, Adc_Tx11Pgto) VALUES (1, 501, 'FRETE', 100, 2, "
                    u"'PREPAID', 10, 'THC', 50, 2, 'COLLECT', 'ZERO', 0, 2, 'PREPAID')"_s);
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                    u"VALUES (1, 501, 'DOC FEE', 30, 3, 'PREPAID')"_s);
        posiciona();
    }

    // Puts the session's shared master and house queries on the seeded rows. Call it again after
    // an UPDATE made directly in SQL and before opening a screen, since a query that is already
    // open keeps the values it read.
    void posiciona()
    {
        reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 9"_s);
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 501"_s);
    }

    // The arrival notice as the chooser opens it.
    std::unique_ptr<TF_Book_AvChegada> aviso()
    {
        // The texts are set before show(), as they would arrive from the chooser. L_Tipo is more
        // than a label: its title opens the e-mail subject, heads the body and is stored as
        // Av_TipoAviso. The caller owns the screen, and destroying it also drops its temporary
        // table.
        auto f = std::make_unique<TF_Book_AvChegada>();
        f->Ed_Tipo->setText(u"avchegada"_s);
        f->L_Tipo->setText(u"Aviso de Chegada"_s);
        f->L_RefHouse->setText(u"25/00012-T"_s);
        f->show();
        return f;
    }

    // Answers the next composer; `enviar` as if the message went out.
    void respondeEmail(Mensagem* m, bool enviar) { testsupport::respondeEmail(ts.screens(), m, enviar); }

    // Zero copies stands for cancelling the dialog; a positive number is typed in and confirmed.
    // One call answers one print, so a second print needs a second call.
    void respondeCopias(int copias)
    {
        // The count is captured by value because the lambda runs at a later click, when this
        // function has already returned.
        ts.screens().add<TF_CopiasPrint>([copias](TF_CopiasPrint& d) {
            if (copias == 0) {
                d.BB_Cancela->click();
            } else {
                d.SpinEdit1->setValue(copias);
                d.BB_OK->click();
            }
            return d.result();
        });
    }

    // The body lines of an e-mail in body mode with the boxes given ticked.
    QStringList corpo(TF_Book_AvChegada& f)
    {
        // Item 0 puts the notice in the body of the message, item 1 in an attachment. The choice
        // stays on the screen, so a later e-mail from the same form also goes out in body mode.
        f.RG_Msg->item(0)->click();
        Mensagem m;
        // The composer is closed unsent, so reading the body leaves no history row and a test can
        // still send the same notice afterwards.
        respondeEmail(&m, false);
        f.SB_EMail->click();
        // An answer still queued means that the composer never opened, for example because the
        // field check refused the click. Without this the caller would only see an empty body.
        EXPECT_EQ(ts.screens().pending(), 0);
        return m.corpo;
    }

    int historicos() { return conn().scalar(u"SELECT COUNT(*) FROM S_AvisosHist"_s).toInt(); }

    // Each printed copy leaves its own job in the test folder, so three copies count as three
    // jobs.
    QStringList jobs() { return report::printedJobs(ts.session().settings().value("printing/testFolder").toString()); }

    ScopedScreen email = testsupport::emailFalso();
};

// Covers both sides of the chooser: with empty titles it refuses to confirm and stays open, and
// with titles it opens the notice that belongs to the chosen item and hands over its caption and
// the house reference.
TEST_F(AvisosTest, TheChooserOffersOnlyTitledNoticesAndOpensTheChosenOne)
{
    const auto registrada = testsupport::registrada<TF_Book_Avisos>("TF_Book_Avisos");
    // Both titles empty, not the Bolivian edition: nothing can be chosen.
    ts.session().settings().setValue(u"texts/Ed_AvChe_Titulo"_s, QString());
    ts.session().settings().setValue(u"texts/Ed_Transporte_Titulo"_s, QString());
    ts.screens().add<TF_Book_Avisos>([&](TF_Book_Avisos& f) {
        EXPECT_FALSE(f.RG_Exp->item(0)->isEnabled());
        EXPECT_FALSE(f.RG_Exp->item(1)->isEnabled());
        EXPECT_FALSE(f.RG_Exp_Particular->isVisible());
        EXPECT_EQ(f.PageControl1->tabText(0), u"Importação"_s);
        // Confirming twice shows that the refusal neither closes the screen nor wears off. The
        // count of two messages after the screen closes depends on these two passes.
        for (int i = 0; i < 2; ++i) {
            f.SB_Confirma->click();
            EXPECT_EQ(ts.messages().lastText(), u"Necessário Opção"_s);
        }
        EXPECT_TRUE(f.isVisible());
        return 0;
    });
    // The parameters are named after components of the screen: the text for TS_Expo turns up as
    // the caption of the first tab.
    openScreen(u"TF_Book_Avisos"_s, {{u"L_Refer"_s, u"25/00012-T"_s}, {u"TS_Expo"_s, u"Importação"_s}});
    EXPECT_EQ(ts.messages().count(), 2);
    EXPECT_TRUE(TF_Indisponivel::records().isEmpty());

    // The Bolivian edition: the particular group is offered, and a choice in
    // one group clears the other.
    ts.session().settings().remove(u"texts"_s);
    ts.session().constantes().EdOneCopy = u"TruckVESKBOLIVIA"_s;
    // Group 1 is the particular group, group 0 the general one. The item is the position inside
    // that group.
    struct Caso {
        int grupo, item;
        QString tela, titulo;
    };
    // Both notices are only recorded when they are called, not really opened. The recorded class
    // name and parameters are what the loop checks.
    const testsupport::SoChamada avisos{"TF_Book_AvEntregaDocs", "TF_Book_AvInstru"};
    // In the first case the general item 0 is clicked and then the particular item 0, so the
    // general group must fall back to -1 and the particular notice must open. The second case does
    // the same the other way round and ends on general item 1.
    for (const Caso& c : {Caso{1, 0, u"TF_Book_AvEntregaDocs"_s, u"Entrega de Documentacion"_s},
                          Caso{0, 1, u"TF_Book_AvInstru"_s, u"Instrução de Embarque"_s}}) {
        // The records are shared between passes; without clearing them the second pass would find
        // two entries instead of one.
        TF_Indisponivel::clearRecords();
        ts.screens().add<TF_Book_Avisos>([&](TF_Book_Avisos& f) {
            EXPECT_TRUE(f.RG_Exp_Particular->isVisible());
            EXPECT_EQ(f.RG_Exp->itemText(0), u"Aviso de Chegada"_s);
            (c.grupo == 1 ? f.RG_Exp : f.RG_Exp_Particular)->item(0)->click();
            (c.grupo == 1 ? f.RG_Exp_Particular : f.RG_Exp)->item(c.item)->click();
            EXPECT_EQ((c.grupo == 1 ? f.RG_Exp : f.RG_Exp_Particular)->itemIndex(), -1);
            f.SB_Confirma->click();
            return f.result();
        });
        EXPECT_EQ(openScreen(u"TF_Book_Avisos"_s, {{u"L_Refer"_s, u"25/00012-T"_s}}), QDialog::Accepted);
        ASSERT_EQ(TF_Indisponivel::records().size(), 1) << c.tela.toStdString();
        EXPECT_EQ(TF_Indisponivel::records()[0].className, c.tela);
        // The title goes out twice, as window caption and as L_Tipo, and L_RefHouse takes the
        // reference that the chooser received in L_Refer.
        const ScreenParams esperado{{u"Caption"_s, c.titulo}, {u"L_Tipo"_s, c.titulo}, {u"L_RefHouse"_s, u"25/00012-T"_s}};
        EXPECT_EQ(TF_Indisponivel::records()[0].params, esperado);
    }
}

// Runs the whole path once: editor button, chooser, notice, three outputs, and back to the editor,
// whose button caption must then show the new count.
TEST_F(AvisosTest, TheEditorCountsTheOutputsAndTheHistoryListsThemOldestFirst)
{
    const auto avisos = testsupport::registrada<TF_Book_Avisos>("TF_Book_Avisos");
    const auto chegada = testsupport::registrada<TF_Book_AvChegada>("TF_Book_AvChegada");
    auto editor = std::make_unique<TF_Truck>();
    editor->show();
    editor->PageControl1->setCurrentWidget(editor->TabHouse);
    EXPECT_EQ(editor->SB_Avisos->text(), u"Avisos 0"_s);

    // Both answers are queued before the single click on the editor's button. The chooser returns
    // its own result, and the notice opens from that choice.
    ts.screens().add<TF_Book_Avisos>([&](TF_Book_Avisos& f) {
        f.RG_Exp->item(0)->click();
        f.SB_Confirma->click();
        return f.result();
    });
    ts.screens().add<TF_Book_AvChegada>([&](TF_Book_AvChegada& f) {
        EXPECT_EQ(f.windowTitle(), u"Aviso de Chegada"_s);
        EXPECT_EQ(f.L_RefHouse->text(), u"25/00012-T"_s);
        // Printing is refused without a field box, so one is ticked first.
        f.CB_RefHou->setChecked(true);
        for (int i = 0; i < 2; ++i) {
            // Each output gets its own minute, 08:15, 08:16 and then 08:17 for the e-mail, so that
            // the order in the history can be checked by time.
            ts.fixClock(kAgora.addSecs(60 * i));
            respondeCopias(1);
            f.SB_Print->click();
        }
        ts.fixClock(kAgora.addSecs(120));
        // The message itself is of no interest here, hence the null pointer. It has to count as
        // sent, because a message closed unsent leaves no history row.
        respondeEmail(nullptr, true);
        f.SB_EMail->click();
        return 0;
    });
    editor->SB_Avisos->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(jobs().size(), 2);
    // Two prints and one sent e-mail make three.
    EXPECT_EQ(editor->SB_Avisos->text(), u"Avisos 3"_s);

    // Newer rows first in the table, oldest first in the list.
    conn().exec(u"UPDATE S_AvisosHist SET Av_Codigo = 100 - Av_Codigo"_s);
    // The codes have just been turned round, so a list ordered by Av_Codigo would begin with the
    // e-mail. Only ordering by the time of the output gives the expected sequence.
    TF_Book_AvisosDetalhe lista;
    lista.EdCodHou->setText(u"501"_s);
    lista.show();
    // The list screen fills this query of the session when it is shown, so the rows can be read
    // here without going through the grid.
    db::Query& q = ts.session().serv().qyAvHist;
    QStringList envios;
    for (q.first(); !q.eof(); q.next())
        envios << q.fieldByName(u"Av_TipoEnvio"_s).asString() + q.fieldByName(u"Av_UsuHora"_s).asDateTime().toString(u" HH:mm"_s);
    EXPECT_EQ(envios, (QStringList{u"Impressão 08:15"_s, u"Impressão 08:16"_s, u"Email 08:17"_s}));
    EXPECT_EQ(lista.DBGrid1->model()->columnCount(), columnNames(u"S_AvisosHist"_s).size());
}

TEST_F(AvisosTest, TheFieldCheckCountsOnlyTheFactBoxesAndTodosTicksWhatIsEnabled)
{
    auto f = aviso();
    // These four boxes add details to a notice but do not count as a field by themselves. Each is
    // ticked alone, and both print and PDF must refuse with the same message.
    for (QCheckBox* so : {f->CB_Shipper, f->CB_Incoterm, f->CB_ClienteDet, f->CB_Valores}) {
        so->setChecked(true);
        ts.messages().clear();
        f->SB_Print->click();
        f->SB_PDF->click();
        EXPECT_EQ(textos(), (QStringList{u"Necessário Opção"_s, u"Necessário Opção"_s}));
        // Unticked again so that the next box is also tested alone.
        so->setChecked(false);
    }
    EXPECT_EQ(historicos(), 0);

    // No subject: refused in both e-mail modes; in attachment mode no field
    // box is needed.
    f->CB_ASS_RefMas->setChecked(false);
    // No field box is ticked either, so body mode stops at the field check and never gets to the
    // subject. Attachment mode skips the field check and is refused for the missing subject. This
    // fixes the order of the two checks.
    for (int modo : {0, 1}) {
        f->RG_Msg->item(modo)->click();
        ts.messages().clear();
        f->SB_EMail->click();
        EXPECT_EQ(ts.messages().lastText(), modo == 0 ? u"Necessário Opção"_s : u"Necessário Assunto"_s);
    }
    f->CB_Conhe->setChecked(true);
    Mensagem m;
    respondeEmail(&m, false);
    f->SB_EMail->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(m.param, u"Anexo"_s);
    EXPECT_TRUE(m.corpo.contains(u"Anexo:  Aviso de Chegada"_s));
    // The button must be usable again after a message that was closed unsent.
    EXPECT_TRUE(f->SB_EMail->isEnabled());
    EXPECT_EQ(historicos(), 0) << "closed unsent";

    // "Todos": the enabled field boxes only; the subject boxes keep theirs.
    EXPECT_FALSE(f->CB_Cnee->isEnabled()) << "a house without importer";
    EXPECT_FALSE(f->CB_Peso->isEnabled());
    f->CB_Todos->click();
    for (QCheckBox* b : f->GB_House->findChildren<QCheckBox*>())
        EXPECT_EQ(b->isChecked(), b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(f->CB_Incoterm->isChecked());
    EXPECT_TRUE(f->CB_Valores->isChecked());
    f->CB_Todos->click();
    for (QCheckBox* b : f->GB_House->findChildren<QCheckBox*>())
        EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_TRUE(f->CB_Conhe->isChecked());
    EXPECT_FALSE(f->CB_ASS_RefMas->isChecked());
}

TEST_F(AvisosTest, TheChargesListTheChosenSideWithTheirIvaAndTotalTheListedLines)
{
    // Side 0 lists the PREPAID charges, 1 the COLLECT ones and 2 both.
    struct Caso {
        int lado;
        QStringList linhas;
    };
    // IVA is 10 percent of 100,00, taken from the charge's class. The other two charges have no
    // class, so their lines carry no IVA part.
    const QString frete = u"FRETE:  100,00  USD  PREPAID  + IVA  (10,00)"_s;
    const QString thc = u"THC:  50,00  USD  COLLECT  "_s;
    const QString doc = u"DOC FEE:  30,00  EUR  PREPAID  "_s;
    const QString eur = u"Total:   30,00  EUR"_s;
    // The totals add up the listed lines with their IVA, per currency. Both sides: 100 + 10 + 50 =
    // 160 USD and 30 EUR. PREPAID: 100 + 10 = 110 USD and 30 EUR. COLLECT: 50 USD, and no EUR
    // total because no EUR line is listed.
    for (const Caso& c : {Caso{2, {frete, thc, doc, eur, u"Total:   160,00  USD"_s}},
                          Caso{0, {frete, doc, eur, u"Total:   110,00  USD"_s}},
                          Caso{1, {thc, u"Total:   50,00  USD"_s}}}) {
        auto f = aviso();
        f->CB_RefHou->setChecked(true);
        f->CB_Valores->setChecked(true);
        f->RG_PpCc->item(c.lado)->click();
        const QStringList corpo = this->corpo(*f);
        QStringList taxas;
        // Picks the charge and total lines by their currency. The ZERO test also lets in a line
        // for the slot without a value, whatever its form, so that listing it would break the
        // comparison.
        for (const QString& l : corpo)
            if (l.contains(u"  USD"_s) || l.contains(u"  EUR"_s) || l.startsWith(u"ZERO"_s))
                taxas << l;
        EXPECT_EQ(taxas, c.linhas) << c.lado;
    }

    // A slot with a fixed name takes its rate from the charge names; a text
    // that is not a number is no rate.
    ts.session().settings().setValue(u"chargenames/CB_FixoHo9"_s, true);
    for (const auto& [taxa, linha] : {std::pair{u"abc"_s, u"FRETE:  100,00  USD  PREPAID  "_s},
                                      std::pair{u"5"_s, u"FRETE:  100,00  USD  PREPAID  + IVA  (5,00)"_s}}) {
        ts.session().settings().setValue(u"chargenames/Ed_HIVATx9"_s, taxa);
        auto f = aviso();
        f->CB_RefHou->setChecked(true);
        f->CB_Valores->setChecked(true);
        EXPECT_TRUE(corpo(*f).contains(linha)) << taxa.toStdString();
    }
}

TEST_F(AvisosTest, TheEmailGoesToTheClientByDirectionAndItsHistoryKeepsWhatWasSent)
{
    struct Caso {
        const char* direcao;
        const char* impo;
        QString para;
    };
    // Import uses the import address, export the export address, and "nac" both, with export
    // first. Each address ends in a semicolon. In the last case the import address is NULL and
    // must vanish without leaving a stray semicolon.
    for (const Caso& c : {Caso{"imp", "imp@acme.test", u"imp@acme.test;"_s},
                          Caso{"exp", "imp@acme.test", u"exp@acme.test;"_s},
                          Caso{"nac", "imp@acme.test", u"exp@acme.test; imp@acme.test;"_s},
                          Caso{"nac", nullptr, u"exp@acme.test;"_s}}) {
        conn().exec(u"UPDATE S_TruckMaster SET Mat_TipoExpImp = :d"_s, {{u"d"_s, QString::fromLatin1(c.direcao)}});
        conn().exec(u"UPDATE Cliente SET Cl_EmailImpo = :e WHERE Cl_Codigo = 700"_s,
                    {{u"e"_s, c.impo ? QVariant(QString::fromLatin1(c.impo)) : QVariant()}});
        // The direction was changed directly in the table, so the master query has to be read
        // again before the screen opens.
        posiciona();
        auto f = aviso();
        Mensagem m;
        respondeEmail(&m, false);
        f->SB_EMail->click();
        EXPECT_EQ(m.para, c.para) << c.direcao;
    }
    // The loop ends on "nac" with a NULL address; the second half of the test needs the seeded
    // values back.
    conn().exec(u"UPDATE S_TruckMaster SET Mat_TipoExpImp = 'imp'"_s);
    conn().exec(u"UPDATE Cliente SET Cl_EmailImpo = 'imp@acme.test' WHERE Cl_Codigo = 700"_s);
    posiciona();

    auto f = aviso();
    EXPECT_TRUE(f->CB_ASS_RefMas->isChecked()) << "the master has a reference";
    f->CB_ASS_Cliente->setChecked(true);
    f->CB_RefHou->setChecked(true);
    f->CB_DesPor->setChecked(true);
    f->CB_ClienteDet->setChecked(true);
    f->CB_ShipperDet->setChecked(true);
    const QStringList corpo = this->corpo(*f);
    // The party blocks: a heading, the lines that have a value, a blank line.
    const QStringList partes{u"Cliente:"_s,           u"Empresa: ACME IMPORTADORA LTDA"_s,
                             u"Endereço: RUA A, 1"_s, u"Cidade: CURITIBA"_s,
                             u"E-Mail: imp@acme.test"_s, u" "_s,
                             u"Shipper:"_s,           u"Empresa: SHIPPER SA"_s,
                             u"Cidade: LIMA"_s,       u" "_s};
    const int inicio = int(corpo.indexOf(u"Cliente:"_s));
    // indexOf gives -1 when the heading is missing; stopping here avoids comparing from a
    // meaningless position.
    ASSERT_GE(inicio, 0);
    EXPECT_EQ(corpo.mid(inicio, partes.size()), partes);
    EXPECT_EQ(historicos(), 0) << "closed unsent";
    ASSERT_GE(corpo.size(), 12);
    // The fixed head of the body: ten lines, blank ones included, before the first field. REF. is
    // the client's own reference, not the house's, and the direction is written out from
    // Mat_TipoExpImp.
    EXPECT_EQ(corpo.mid(0, 10),
              (QStringList{u"GRUPO TAVRO"_s, QString(), u"Santos, segunda-feira, 9  março  2026 "_s, QString(),
                           u"Aviso de Chegada"_s, QString(), u"To:  ACME IMPORTADORA LTDA"_s, u"REF.:  PO-77"_s,
                           u"Importação"_s, QString()}));
    for (const QString& l : {u"Ref. House:  25/00012-T"_s, u"Destino Porto:  CURITIBA"_s,
                             u"Saída Efetiva:  02/03/2026"_s, u"Chegada Efetiva:  07/03/2026"_s})
        EXPECT_TRUE(corpo.contains(l)) << l.toStdString();

    Mensagem m;
    respondeEmail(&m, true);
    f->SB_EMail->click();
    // The subject is the title followed by one part for each ticked subject box: the master
    // reference, ticked from the start, and the client's short name.
    EXPECT_EQ(m.assunto, u"Aviso de Chegada  / Ref. Master: 25/00777 / Cliente: ACME"_s);
    EXPECT_EQ(m.param, u"Corpo"_s);
    EXPECT_EQ(m.fanta, u"ACME"_s);
    EXPECT_EQ(m.titulo, f->windowTitle());
    ASSERT_EQ(historicos(), 1);
    auto row = readRow(conn(), u"S_AvisosHist"_s, u"Av_CodHouse"_s, 501);
    EXPECT_EQ(row->fieldByName(u"Av_TipoEnvio"_s).asString(), u"Email"_s);
    // Copies mean nothing for an e-mail, so the column stays NULL and not zero.
    EXPECT_TRUE(row->fieldByName(u"Av_QuantImpressa"_s).isNull());
    // The history stores the message as sent: subject, recipients, then the body. The body is
    // trimmed as a whole, so the space line that closes the last party block is not part of the
    // stored text.
    EXPECT_EQ(row->fieldByName(u"Av_Descricao"_s).asString(),
              u"Assunto: "_s + m.assunto + u"\nPara:\nimp@acme.test;\n \n \n"_s + m.corpo.join(u'\n').trimmed());
}

// Follows the row count through print, preview and PDF: cancelling leaves it unchanged, and an
// output that came out adds one row however many copies it had.
TEST_F(AvisosTest, EachOutputLeavesOneRowOnceItCameOut)
{
    auto f = aviso();
    f->CB_RefHou->setChecked(true);
    respondeCopias(0);
    f->SB_Print->click();
    EXPECT_EQ(historicos(), 0) << "a cancelled print";
    EXPECT_TRUE(f->SB_Print->isEnabled());

    respondeCopias(3);
    f->SB_Print->click();
    // Three copies give three jobs but one history row, with the number kept in Av_QuantImpressa.
    EXPECT_EQ(jobs().size(), 3);
    ASSERT_EQ(historicos(), 1);
    auto row = readRow(conn(), u"S_AvisosHist"_s, u"Av_CodHouse"_s, 501);
    EXPECT_EQ(row->fieldByName(u"Av_QuantImpressa"_s).asInteger(), 3);
    EXPECT_EQ(row->fieldByName(u"Av_TipoEnvio"_s).asString(), u"Impressão"_s);
    EXPECT_EQ(row->fieldByName(u"Av_TipoAviso"_s).asString(), u"Aviso de Chegada"_s);
    // The first date is the trip's departure and the third the day of issue, taken from the fixed
    // clock. Each is stored with a label that says what it is.
    EXPECT_EQ(row->fieldByName(u"Av_Data1Ori"_s).asString(), u"Saída"_s);
    EXPECT_EQ(row->fieldByName(u"Av_Data1"_s).asDate(), QDate(2026, 3, 2));
    EXPECT_EQ(row->fieldByName(u"Av_Data3Ori"_s).asString(), u"Emissão"_s);
    EXPECT_EQ(row->fieldByName(u"Av_Data3"_s).asDate(), kAgora.date());
    EXPECT_EQ(row->fieldByName(u"Av_UsuData"_s).asDate(), kAgora.date());
    EXPECT_EQ(row->fieldByName(u"Av_Usuario"_s).asString(), ts.session().constantes().ENome);
    // Only the e-mail keeps its text in the history. The row is tied to the house, and the master
    // code stays NULL.
    EXPECT_TRUE(row->fieldByName(u"Av_Descricao"_s).asString().isEmpty());
    EXPECT_TRUE(row->fieldByName(u"Av_CodMaster"_s).isNull());

    // The preview counts as one copy.
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        d.SB_Preview->click();
        return d.result();
    });
    ts.screens().add<report::Preview>([](report::Preview&) { return 0; });
    f->SB_Print->click();
    // The condition leaves out the three-copy row, so only the preview's row can give the 1. Had
    // the preview written none, MAX would be NULL and toInt() would return 0.
    EXPECT_EQ(conn().scalar(u"SELECT MAX(Av_QuantImpressa) FROM S_AvisosHist WHERE Av_QuantImpressa < 3"_s).toInt(), 1);

    // The PDF: proposed in the notices folder, made when missing; cancelled
    // writes nothing, saved writes one row of one copy.
    const QString pasta = ts.folder() + u"/kelmora/avisos"_s;
    // An empty path stands for cancelling the file dialog.
    ts.screens().add<QFileDialog>([](QFileDialog& d) { return ui::answerFileDialog(d, QString()); });
    f->SB_PDF->click();
    EXPECT_EQ(historicos(), 2);
    // The folder exists although the dialog was cancelled, so it is made before the dialog opens
    // and not when the file is written.
    EXPECT_TRUE(QDir(pasta).exists());
    QString proposto;
    ts.screens().add<QFileDialog>([&](QFileDialog& d) {
        // Remembers the proposed path and accepts it unchanged, so the same value serves to check
        // the name and the file on disk.
        proposto = d.selectedFiles().value(0);
        return ui::answerFileDialog(d, proposto);
    });
    f->SB_PDF->click();
    EXPECT_EQ(proposto, pasta + u"/Truck_2500012T.pdf"_s);
    EXPECT_TRUE(QFileInfo::exists(proposto));
    EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
    EXPECT_EQ(historicos(), 3);
    // The two rows of one copy are the preview and the PDF; the print has three.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_AvisosHist WHERE Av_QuantImpressa = 1"_s).toInt(), 2);
}

TEST_F(AvisosTest, ThePdfShowsTheNoticeAndItsDatesAndChargesOnlyWhenThereAreAny)
{
    const QString arquivo = ts.folder() + u"/aviso.pdf"_s;
    // Saves the notice as PDF and returns the text of its pages. Successive calls use the same
    // path, so the text must be read before the next save, as is done here.
    auto salva = [&](TF_Book_AvChegada& f) {
        ts.screens().add<QFileDialog>([&](QFileDialog& d) { return ui::answerFileDialog(d, arquivo); });
        f.SB_PDF->click();
        EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
        return testsupport::pdfPages(arquivo).join(u'\n');
    };
    {
        auto f = aviso();
        f->CB_Todos->click();
        const QString texto = salva(*f);
        for (const QString& esperado :
             {u"Aviso de Chegada"_s, u"TO:"_s, u"ACME IMPORTADORA LTDA"_s, u"REF.:"_s, u"PO-77"_s, u"SANTOS, "_s,
              u"Saída Efetiva:"_s, u"02/03/2026"_s, u"Chegada Efetiva:"_s, u"07/03/2026"_s, u"Exportador:"_s,
              u"SHIPPER SA"_s, u"FRETE"_s, u"(10,00)"_s, u"TOTAIS"_s, u"160,00"_s,
              u"Atenciosamente,"_s, u"Page: 1 / 1"_s, u"Prezados Senhores,"_s})
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
        // 5 March is the arrival at the trip's other destination, 92.
        EXPECT_FALSE(texto.contains(u"05/03/2026"_s)) << "the later arrival only";
        EXPECT_EQ(testsupport::pdfInfo(arquivo).value(u"Creator"_s), u"Kelmora do Brasil"_s);

        // Unticking the values must take away the totals as well as the lines, while the other
        // boxes stay ticked.
        f->CB_Valores->setChecked(false);
        const QString semValores = salva(*f);
        EXPECT_FALSE(semValores.contains(u"FRETE"_s));
        EXPECT_FALSE(semValores.contains(u"TOTAIS"_s));
    }

    // Without the trip's dates there are no date lines, and the history keeps
    // the empty date.
    conn().exec(u"DELETE FROM S_AvisosHist"_s);
    // 30 December 1899 is how an empty date looks when it is stored as a value. The arrival is set
    // to NULL instead, so both forms of a missing date are tried in one notice.
    conn().exec(u"UPDATE S_TruckMaster SET Mat_SaidaRealDt = :z"_s, {{u"z"_s, QDate(1899, 12, 30)}});
    conn().exec(u"UPDATE S_TruckDestino SET Det_ChegEfetDt = NULL"_s);
    posiciona();
    auto f = aviso();
    f->CB_RefHou->setChecked(true);
    const QString texto = salva(*f);
    EXPECT_FALSE(texto.contains(u"Efetiva"_s));
    EXPECT_EQ(readRow(conn(), u"S_AvisosHist"_s, u"Av_CodHouse"_s, 501)->fieldByName(u"Av_Data1"_s).asDate(),
              db::emptyDate());
    // The screen has to be destroyed before the query: the temporary table goes with it, and the
    // SELECT must then fail.
    f.reset();
    EXPECT_ANY_THROW(conn().scalar(u"SELECT COUNT(*) FROM tmp_Total"_s)) << "dropped with the screen";
}

// The texts of the notice: a caption that brings its own colon keeps one,
// the printed place and date is in capitals (accented letters too), and a
// user without a city gets the date alone.
TEST_F(AvisosTest, FieldLinesHaveOneColonAndTheDateLineItsCapitalsAndNoBarePlace)
{
    // The caption of this field already ends in a colon, unlike the other captions, so it shows
    // whether a second one is added.
    conn().exec(u"UPDATE S_TruckMaster SET Mat_NrDocForn = 'DOC-55'"_s);
    posiciona();
    {
        auto f = aviso();
        f->CB_RefTransp->setChecked(true);
        const QStringList linhas = corpo(*f);
        EXPECT_TRUE(linhas.contains(u"Ref. / Nr. Doc:  DOC-55"_s)) << linhas.join(u'|').toStdString();
        // The e-mail body keeps the normal spelling of the date line; only the printed notice puts
        // it in capitals.
        EXPECT_EQ(linhas.value(2), u"Santos, segunda-feira, 9  março  2026 "_s);

        const QString arquivo = ts.folder() + u"/textos.pdf"_s;
        ts.screens().add<QFileDialog>([&](QFileDialog& d) { return ui::answerFileDialog(d, arquivo); });
        f->SB_PDF->click();
        const QString texto = testsupport::pdfPages(arquivo).join(u'\n');
        // The day and the month are looked for separately, so the spacing between them on the page
        // does not matter. The Ç shows that accented letters are raised too.
        for (const QString& esperado : {u"SANTOS, SEGUNDA-FEIRA, 9"_s, u"MARÇO"_s, u"Ref. / Nr. Doc:"_s})
            EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains(u"Doc::"_s)) << texto.toStdString();
    }
    // With an empty city the comma must go as well: the line begins with the weekday, not with ",
    // segunda-feira".
    ts.session().constantes().ECidade.clear();
    auto f = aviso();
    f->CB_RefTransp->setChecked(true);
    EXPECT_EQ(corpo(*f).value(2), u"segunda-feira, 9  março  2026 "_s);
}

// Slashes, backslashes, dots, hyphens, colons and wildcards are dropped and not replaced, so
// "../../etc/x" becomes "etcx" with no path step left in it. The first case is the name that the
// PDF test finds after "Truck_". It needs neither database nor session, hence a plain TEST.
TEST(AvisoNome, TheFileNameCannotLeaveTheNoticesFolder)
{
    for (const auto& [referencia, nome] : {std::pair{u"25/00012-T"_s, u"2500012T"_s},
                                           std::pair{u"../../etc/x"_s, u"etcx"_s},
                                           std::pair{u"..\\a:b*?"_s, u"ab"_s}})
        EXPECT_EQ(aviso::NomeArquivoAviso(referencia), nome) << referencia.toStdString();
}

} // namespace
