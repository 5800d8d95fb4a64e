// The quotation's goods, costs and charges screens on both engines, opened
// from the quotation editor's buttons: the checks of a goods line and their
// order, the totals, the slot rules, the ad valorem, and each save as one
// unit with its history (a refused apply, or a row another workstation saved
// after this screen read it, leaves no history row).
#include "support/ClerkKeys.h"
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/HistoryProbe.h"
#include "support/ModuleTest.h"

#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "quotations/QuotationScreens.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckCusto.h"
#include "quotations/U_CotaTruckItem.h"
#include "quotations/U_CotaTruckTaxa.h"
#include "registrations/RegistrationScreens.h"
#include "registrations/U_TxOutroClasseProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::kServerError;
using ui::DBNavigator;

namespace {

// Handed to ts.fixClock() in SetUp, so every test runs at one set time and nothing depends on the
// wall clock.
const QDateTime kAgora(QDate(2025, 6, 10), QTime(9, 45, 20));
// Codes of the three A_Moeda rows that SetUp inserts. Rows and expectations share these constants,
// and a 0 in a test table stands for no currency, so no currency may take the code 0.
constexpr int kReal = 901;
constexpr int kDolar = 902;
constexpr int kEuro = 903;
// The one quotation in S_CotaTruck. Several statements here have no WHERE clause (the percentage
// update, for one) and rely on it being alone.
constexpr int kCotacao = 700;

// Fixture for the three screens. Each test seeds rows through conn(), drives a screen through
// itens(), custos() or taxas(), and then reads the result back from the tables, so that what was
// stored is checked apart from what the screen shows.
class CotacaoDetalheTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        // The base goes first because the lines below already use its session and connection.
        // TearDown runs the other way round: the history service is taken out before the base is
        // torn down.
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        // The name expected in the Usuario columns after a save. Seeded rows carry OUTRO, or no
        // user at all, so finding ANA proves that the screen stamped the row.
        ts.session().constantes().ENome = u"ANA"_s;
        ts.session().constantes().EdTaxaContabil = u"True"_s;
        history::install(&servico);
        registraTelasCotacao();
        registraCadastros();
        for (const auto& [codigo, sigla] : {std::pair{kReal, "R$"}, std::pair{kDolar, "US$"}, std::pair{kEuro, "EUR"}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Inativo) VALUES (:c, :s, :i)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromLatin1(sigla)}, {u"i"_s, false}});
        // The 0.15 is a percentage, not a factor: goods with a CIF of 1000 give an ad valorem of
        // 1.50. The charges tests expect that figure, and the button text "0,15  %".
        conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo, Cot_Numero, Cot_Status, Cot_OriNome, Cot_DesNome, "
                    u"Cot_ClienteNome, Cot_AdValoremPorc, Cot_Usuario) VALUES (:c, '25/00042', 'Cota', 'SANTOS', "
                    u"'CAMPINAS', 'ACME', 0.15, 'OUTRO')"_s,
                    {{u"c"_s, kCotacao}});
    }
    void TearDown() override
    {
        history::install(nullptr);
        ModuleTest::TearDown();
    }

    // Puts a goods line straight into the table, past the screen's checks, and returns its code.
    // Volume 2 and gross weight 10.5 are the same for each line, so three lines total 6 and 31.5.
    // A default QVariant as currency stores NULL, and so does an empty invoice.
    int item(const QString& numero, double fob, const QVariant& moedaFob, double cif, const QVariant& moedaCif,
             const QString& fatura = {})
    {
        const int codigo = ++ultimo_;
        conn().exec(u"INSERT INTO S_CotaTruckItem (Cti_Codigo, Cti_CodCotacao, Cti_Item, Cti_Volume, Cti_PesoBruto, "
                    u"Cti_ValorFOB, Cti_MoedaFOB, Cti_ValorCIF, Cti_MoedaCIF, Cti_Fatura, Cti_Usuario) VALUES (:c, "
                    u":q, :i, 2, 10.5, :f, :mf, :v, :mc, :nf, 'OUTRO')"_s,
                    {{u"c"_s, codigo}, {u"q"_s, kCotacao}, {u"i"_s, numero}, {u"f"_s, fob}, {u"mf"_s, moedaFob},
                     {u"v"_s, cif}, {u"mc"_s, moedaCif}, {u"nf"_s, fatura.isEmpty() ? QVariant() : fatura}});
        return codigo;
    }

    // The editor opened on the quotation, its button `botao` clicked, and
    // `passos` run on the screen it opens.
    template <class Tela>
    void naTela(QToolButton* TF_CotaTruck::*botao, const std::function<void(Tela&)>& passos)
    {
        // The handlers are nested because the screens are: the editor's handler must queue the one
        // for Tela before it clicks the button, since that click is what opens Tela. AbreCotacao()
        // below starts the chain, so all of this has to be queued before it is called.
        ts.screens().add<TF_CotaTruck>([&](TF_CotaTruck& e) {
            ts.screens().add<Tela>([&](Tela& t) {
                ui::runGuarded([&] { passos(t); });
                return 0;
            });
            (e.*botao)->click();
            return 0;
        });
        AbreCotacao(kCotacao);
        // Without this check a button that opens nothing would let the test pass, as passos, and
        // the expectations inside it, would never have run.
        EXPECT_EQ(ts.screens().pending(), 0);
        // Whatever the steps did, including a refused or failed save, no transaction may stay open
        // once the editor has closed.
        EXPECT_FALSE(conn().inTransaction());
    }
    void itens(const std::function<void(TF_CotaTruckItem&)>& p) { naTela<TF_CotaTruckItem>(&TF_CotaTruck::SB_Mercadoria, p); }
    void custos(const std::function<void(TF_CotaTruckCusto&)>& p) { naTela<TF_CotaTruckCusto>(&TF_CotaTruck::SB_Custo, p); }
    void taxas(const std::function<void(TF_CotaTruckTaxa&)>& p) { naTela<TF_CotaTruckTaxa>(&TF_CotaTruck::SB_Taxa, p); }

    // Presses a navigator button under a guard of its own, inside the one naTela() puts round the
    // whole of passos. The steps after a click that fails can then still look at the state it
    // left.
    static void clica(TF_CotaTruckItem& t, DBNavigator::Button b)
    {
        ui::runGuarded([&] { t.DBNavigator1->BtnClick(b); });
    }
    // The three datasets belong to the session's data module, not to a screen. The tests set
    // fields on them directly and then press the screen's buttons, which act on the same current
    // row; this only makes sense while the screen is open.
    db::Query& linha() { return ts.session().truck().qyCTItem; }
    db::Query& custo() { return ts.session().truck().qyCTCusto; }
    db::Query& taxa() { return ts.session().truck().qyCTTaxa; }
    // Reads one value from the database, not from the dataset. The queries passed in mostly have
    // no WHERE clause, so the caller must make sure the table holds a single row or that the row
    // does not matter.
    QVariant valor(const QString& sql) { return conn().scalar(sql); }
    QStringList historico(const QString& unit) { return testsupport::memosHistorico(conn(), u"S_ChangeMaster"_s, unit); }
    // Counts the history rows of all units, whereas historico() returns the memos of one unit. A
    // count of 0 therefore also rules out a row filed under another unit.
    int historicos() { return count(conn(), u"S_ChangeMaster"_s); }
    // The class list of EscolheConceito answers with the class typed.
    void escolheClasse(int codigo, const QString& nome, const QString& lado)
    {
        // Stores the class and queues the answer of the list, so it must be called before the
        // PegaClasseSlot() that opens the list. The handler confirms the search by name and passes
        // on the list's own result.
        conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Modal, To_MblHbl, To_ExpImp, To_Inativo) "
                    u"VALUES (:c, :n, 'TRUCK', :l, 'Export', :i)"_s,
                    {{u"c"_s, codigo}, {u"n"_s, nome}, {u"l"_s, lado}, {u"i"_s, false}});
        ts.screens().add<TF_TxOutroClasseProcura>([nome](TF_TxOutroClasseProcura& l) {
            l.Edit1->setText(nome);
            l.SB_ConfirmaClick();
            return l.result();
        });
    }

    // Installed by address, so it has to outlive its use. As a fixture member it still exists when
    // TearDown() replaces it with nullptr.
    history::Servico servico;
    // Last goods code given out; item() increments it first, so the first line of a test gets 801.
    // GoogleTest builds a new fixture for each test, which starts the count again.
    int ultimo_ = 800;
};

// ---------------------------------------------------------------- goods

// The checks of a new line in their order; a value of 0 loses its currency.
TEST_F(CotacaoDetalheTest, GoodsPostChecksInTheirOrder)
{
    // Where a row breaks more than one rule, the message shows which check comes first: the first
    // row also lacks a CIF value, yet the item is asked for. The last row has two different
    // currencies and is still saved, because a FOB of 0 drops its euro and leaves nothing to
    // compare with the dollar.
    const struct {
        const char* item;
        double fob;
        int moedaFob;
        double cif;
        int moedaCif;
        const char* mensagem; // empty: saved
    } casos[] = {
        {"", 0, 0, 0, 0, "Necessário Item"},
        {"1", 10, 0, 0, 0, "Necessário Moeda FOB"},
        {"1", 10, kDolar, 10, 0, "Necessário Moeda CIF"},
        {"1", 10, kDolar, 10, kEuro, "Moedas diferentes. CIF/FOB"},
        {"1", 10, kDolar, 0, kDolar, "Necessário Valor CIF"},
        {"1", 0, 0, 0, kEuro, "Necessário Valor CIF"},
        {"1", 0, kEuro, 50, kDolar, ""},
    };
    // Each case opens the screen anew, and the messages are cleared so that a count of 0 speaks
    // for that case alone. The six refused lines are still in insert when their steps end; the
    // count of 1 after the loop shows that none of them was stored.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ts.messages().clear();
        itens([&](TF_CotaTruckItem& t) {
            clica(t, DBNavigator::nbInsert);
            // The grid is locked while a line is being entered, so the clerk cannot move to
            // another row in the middle of it. The saved case checks that the lock is lifted
            // again.
            EXPECT_FALSE(t.DBGrid1->isEnabled());
            linha().fieldByName(u"Cti_Item"_s).setAsString(QString::fromUtf8(c.item));
            linha().fieldByName(u"Cti_ValorFOB"_s).setAsFloat(c.fob);
            linha().fieldByName(u"Cti_ValorCIF"_s).setAsFloat(c.cif);
            // A 0 in the table leaves the currency field untouched, so the checks meet an empty
            // field and not a currency with code 0.
            for (const auto& [campo, moeda] : {std::pair{"Cti_MoedaFOB", c.moedaFob}, std::pair{"Cti_MoedaCIF", c.moedaCif}})
                if (moeda)
                    linha().fieldByName(QLatin1String(campo)).setAsInteger(moeda);
            clica(t, DBNavigator::nbPost);
            if (*c.mensagem) {
                EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
                EXPECT_EQ(linha().state(), db::DsState::Insert) << "left for correction";
            } else {
                EXPECT_EQ(ts.messages().count(), 0);
                EXPECT_TRUE(t.DBGrid1->isEnabled());
            }
        });
    }
    EXPECT_EQ(count(conn(), u"S_CotaTruckItem"_s), 1);
    EXPECT_TRUE(valor(u"SELECT Cti_MoedaFOB FROM S_CotaTruckItem"_s).isNull()) << "FOB 0 keeps no currency";
    EXPECT_EQ(valor(u"SELECT Cti_MoedaCIF FROM S_CotaTruckItem"_s).toInt(), kDolar);
    EXPECT_EQ(valor(u"SELECT Cti_CodCotacao FROM S_CotaTruckItem"_s).toInt(), kCotacao);
    EXPECT_EQ(valor(u"SELECT Cti_Usuario FROM S_CotaTruckItem"_s).toString(), u"ANA"_s);
    EXPECT_EQ(historicos(), 0) << "a new line writes no history";
}

// Escape in a box, or the window closed by the system, while a goods line is
// being inserted or edited asks before dropping it: No keeps the screen and
// the line, Yes drops it. "Fechar" closes without a question.
TEST_F(CotacaoDetalheTest, EscapeOrTheWindowsCloseAsksBeforeDroppingALine)
{
    item(u"1"_s, 0, {}, 0, {});
    enum Fecho { Escape, Janela, Fechar };
    const struct {
        Fecho fecho;
        DBNavigator::Button acao;
        const char* pergunta; // nullptr: none
    } casos[] = {
        {Escape, DBNavigator::nbInsert, "Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"},
        {Escape, DBNavigator::nbEdit, "Edição não foi Gravada ou Cancelada.\rDeseja sair ?"},
        {Janela, DBNavigator::nbInsert, "Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"},
        {Fechar, DBNavigator::nbInsert, nullptr},
    };
    // In the asking cases the window is closed twice, first answered No and then Yes; in the
    // Fechar case once, with no answer queued. The messages therefore end at 2 or 0.
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.fecho) + " " + std::to_string(c.acao));
        itens([&](TF_CotaTruckItem& t) {
            // Escape is sent to QApplication::focusWidget(), which is null unless a window of the
            // application is active.
            QApplication::setActiveWindow(&t);
            clica(t, c.acao);
            QTest::mouseClick(t.DBE_Item, Qt::LeftButton);
            // Selects what the box holds so that 77 replaces it. In the edit case the box already
            // shows 1, and the text checked later must be exactly 77.
            QTest::keyClick(t.DBE_Item, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(t.DBE_Item, u"77"_s);
            const auto fecha = [&] {
                if (c.fecho == Escape) {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                } else if (c.fecho == Janela) {
                    QCloseEvent e;
                    // Marks the event as coming from the window system, which is how a close by
                    // the user differs from a close() call in the program. Qt offers no public
                    // setter, hence the helper from QTest.
                    QSpontaneKeyEvent::setSpontaneous(&e);
                    // Goes through notify() because QCoreApplication::sendEvent() would reset the
                    // spontaneous flag before delivering the event.
                    QApplication::instance()->notify(&t, &e);
                } else {
                    QTest::mouseClick(t.BB_Fechar, Qt::LeftButton);
                }
            };
            ts.messages().clear();
            if (c.pergunta) {
                ts.messages().answer(ui::mrNo);
                fecha();
                EXPECT_EQ(ts.messages().count(), 1);
                EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.pergunta));
                EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::YesNo);
                EXPECT_TRUE(t.isVisible()) << "No keeps the screen";
                EXPECT_NE(linha().state(), db::DsState::Browse) << "and the line";
                EXPECT_EQ(t.DBE_Item->text(), u"77"_s);
                ts.messages().answer(ui::mrYes);
            }
            fecha();
            EXPECT_EQ(ts.messages().count(), c.pergunta ? 2 : 0);
            EXPECT_FALSE(t.isVisible());
        });
        // Dropping an insert must add no row and dropping an edit must change none, so the seeded
        // line is still alone and its item is still 1, not 77.
        EXPECT_EQ(count(conn(), u"S_CotaTruckItem"_s), 1);
        EXPECT_EQ(valor(u"SELECT Cti_Item FROM S_CotaTruckItem"_s).toString(), u"1"_s);
    }
}

TEST_F(CotacaoDetalheTest, TotalsWarnPerDifferingFobLineAndKeepTheCifTotal)
{
    // With no goods the count and weight show zeros, while the money totals, the CIF currency, the
    // invoices and the notices stay blank.
    itens([&](TF_CotaTruckItem& t) {
        EXPECT_EQ(t.pItem->text(), u"0"_s);
        EXPECT_EQ(t.pBruto->text(), u"0,000 "_s);
        EXPECT_TRUE(t.pFob->text().isEmpty());
        EXPECT_TRUE(t.pCif->text().isEmpty());
        EXPECT_TRUE(t.pCifMd->text().isEmpty());
        EXPECT_TRUE(t.pNF->text().isEmpty());
        EXPECT_TRUE(t.M_Aviso->toPlainText().isEmpty());
    });
    // The FOB currencies are US$, EUR and R$, so the second and third lines each add a notice and
    // the FOB total is left blank. The CIF values are all in dollars and still add up: 1000 +
    // 234.5 + 0.5 = 1235. The second line has no invoice and adds nothing to the invoice list, not
    // even a slash.
    item(u"1"_s, 100, kDolar, 1000, kDolar, u"NF10"_s);
    item(u"2"_s, 50, kEuro, 234.5, kDolar);
    item(u"3"_s, 20, kReal, 0.5, kDolar, u"NF12"_s);
    itens([&](TF_CotaTruckItem& t) {
        EXPECT_EQ(t.pItem->text(), u"3"_s);
        EXPECT_EQ(t.pVol->text(), u"6"_s);
        EXPECT_EQ(t.pBruto->text(), u"31,500 "_s);
        EXPECT_EQ(t.M_Aviso->toPlainText(), u"Moeda Diferente FOB\nMoeda Diferente FOB"_s);
        EXPECT_TRUE(t.pFob->text().isEmpty());
        EXPECT_TRUE(t.pFobMd->text().isEmpty());
        EXPECT_EQ(t.pCif->text(), u"1.235,00 "_s);
        EXPECT_EQ(t.pCifMd->text(), u"US$"_s);
        EXPECT_EQ(t.pNF->text(), u"NF10/NF12/"_s);
    });
}

// An edit stamps the line and writes its history (and the description's)
// under the quotation's code; a delete asks nothing and writes none.
TEST_F(CotacaoDetalheTest, GoodsEditWritesItsHistoryUnderTheQuotation)
{
    item(u"1"_s, 100, kDolar, 1000, kDolar);
    item(u"2"_s, 10, kDolar, 100, kDolar);
    itens([&](TF_CotaTruckItem& t) {
        clica(t, DBNavigator::nbEdit);
        linha().fieldByName(u"Cti_ValorCIF"_s).setAsFloat(1200);
        linha().fieldByName(u"Cti_Descricao"_s).setAsString(u"PECAS"_s);
        clica(t, DBNavigator::nbPost);
        // The total is worked out again after the post: 1200 from the edited line plus 100 from
        // the other.
        EXPECT_EQ(t.pCif->text(), u"1.300,00 "_s);
        // Moves on to the second line, so the delete takes that one and the edited line remains.
        // The reads without a WHERE clause further down depend on this.
        t.SB_ProximoClick();
        clica(t, DBNavigator::nbDelete);
    });
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_EQ(count(conn(), u"S_CotaTruckItem"_s), 1);
    EXPECT_EQ(valor(u"SELECT Cti_Usuario FROM S_CotaTruckItem"_s).toString(), u"ANA"_s);
    const QStringList memos = historico(u"U_CotaTruckItem"_s);
    // Both memos come from the single edit, the line's first and the description's second. A
    // history row for the delete would make it three.
    ASSERT_EQ(memos.size(), 2);
    EXPECT_TRUE(memos[0].contains(u"1.200,00"_s)) << memos[0].toStdString();
    EXPECT_TRUE(memos[1].contains(u"PECAS"_s));
    EXPECT_EQ(valor(u"SELECT MIN(Cha_CodPai) FROM S_ChangeMaster"_s).toString(), QString::number(kCotacao));
}

TEST_F(CotacaoDetalheTest, GoodsMovesAndPackagingOutsideAnEditAreTold)
{
    // With a single line the current row is both the first and the last, so each of the two moves
    // has nowhere to go and says so.
    item(u"1"_s, 0, {}, 10, kDolar);
    itens([&](TF_CotaTruckItem& t) {
        t.SB_PrimeiroClick();
        t.SB_UltimoClick();
        t.SB_EmbalagemClick();
        clica(t, DBNavigator::nbEdit);
        // A move is refused while the line is in edit, which gives the fourth message. The cancel
        // after it adds none.
        t.SB_ProximoClick();
        clica(t, DBNavigator::nbCancel);
    });
    EXPECT_EQ(ts.messages().count(), 4);
    const QStringList textos = [&] {
        QStringList l;
        for (const auto& m : ts.messages().shown())
            l << m.text;
        return l;
    }();
    EXPECT_EQ(textos, (QStringList{u"Primeiro Registro."_s, u"Último Registro."_s, u"Tabela no modo Visualizar."_s,
                                   u"Tabela no Modo Editar ou Incluir."_s}));
}

// ---------------------------------------------------------------- costs

TEST_F(CotacaoDetalheTest, CostSlotsFixedNamesFreeSlotsAndClassPick)
{
    // No S_CotaTruckCusto row is seeded, so this also covers a quotation whose costs are opened
    // for the first time. Slot 1 stands for the slots with a fixed name and slot 9 for the free
    // ones, whose name is read-only and can only come from the class list.
    custos([&](TF_CotaTruckCusto& t) {
        EXPECT_TRUE(t.SB_Editar->isEnabled());
        EXPECT_FALSE(t.SB_Gravar->isEnabled());
        // isVisibleTo() tells whether the button would show if the form were visible, so the check
        // does not depend on the form itself being on screen.
        EXPECT_TRUE(t.Tx[9].SB_Classe->isVisibleTo(&t));
        EXPECT_FALSE(t.Tx[1].SB_Classe->isVisibleTo(&t));
        EXPECT_TRUE(t.Tx[9].DBEditNomeTx->isReadOnly());
        EXPECT_EQ(t.Tx[9].SB_Classe->objectName(), u"SB_PegaCodTx9"_s);
        // Outside an edit the pick only gives a message. No handler is queued for the class list
        // at this point, so it must not open.
        t.PegaClasseSlot(9);
        EXPECT_EQ(ts.messages().lastText(), u"Visualizar"_s);
        t.SB_EditarClick();
        EXPECT_EQ(custo().fieldByName(u"Ctc_Tx1Nome"_s).asString(), u"FRETE"_s);
        EXPECT_TRUE(t.Tx[1].DBEditNomeTx->isReadOnly());
        custo().fieldByName(u"Ctc_Tx1Valor"_s).setAsFloat(0);
        // Slot 9 gets value, currency and side, which leaves the name as the only thing missing.
        // Slot 1 is set to 0 and so needs none of them, and loses its name when the save goes
        // through.
        custo().fieldByName(u"Ctc_Tx9Valor"_s).setAsFloat(300);
        custo().fieldByName(u"Ctc_Tx9Moeda"_s).setAsInteger(kDolar);
        custo().fieldByName(u"Ctc_Tx9Pgto"_s).setAsString(u"PREPAID"_s);
        t.SB_GravarClick();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Nome Tx 9"_s);
        EXPECT_EQ(custo().state(), db::DsState::Edit);
        // Queued only now, after the refused save, so that the next pick is the one that finds it.
        escolheClasse(51, u"DESCARGA"_s, u"Master"_s);
        t.PegaClasseSlot(9);
        EXPECT_EQ(custo().fieldByName(u"Ctc_Tx9Classe"_s).asInteger(), 51);
        t.SB_GravarClick();
        EXPECT_EQ(custo().state(), db::DsState::Browse);
        EXPECT_TRUE(t.SB_Editar->isEnabled());
    });
    EXPECT_TRUE(valor(u"SELECT Ctc_Tx1Nome FROM S_CotaTruckCusto"_s).isNull()) << "a zero slot keeps no name";
    EXPECT_EQ(valor(u"SELECT Ctc_Tx9Nome FROM S_CotaTruckCusto"_s).toString(), u"DESCARGA"_s);
    EXPECT_EQ(valor(u"SELECT Ctc_Usuario FROM S_CotaTruckCusto"_s).toString(), u"ANA"_s);
    custos([&](TF_CotaTruckCusto& t) {
        t.SB_EditarClick();
        EXPECT_EQ(custo().fieldByName(u"Ctc_Tx1Nome"_s).asString(), u"FRETE"_s) << "the installation's name again";
        t.SB_CancelarClick();
    });
    const QStringList memos = historico(u"U_CotaTruck"_s);
    // Two edits were begun but only the first was saved; the cancelled one leaves no memo.
    ASSERT_EQ(memos.size(), 1);
    EXPECT_TRUE(memos[0].contains(u"Compra"_s) && memos[0].contains(u"(9)"_s)) << memos[0].toStdString();
}

// The missing currency and side name the slot; a supplier stays with a slot
// set back to 0.
TEST_F(CotacaoDetalheTest, CostSlotMessagesAndTheSupplierKept)
{
    // Three saves but two messages. The first lacks the currency, the second has it but lacks the
    // side, and the third goes through because the value is back at 0. That save clears the
    // currency of slot 3 and keeps its supplier.
    custos([&](TF_CotaTruckCusto& t) {
        t.SB_EditarClick();
        custo().fieldByName(u"Ctc_Tx3Valor"_s).setAsFloat(40);
        t.SB_GravarClick();
        custo().fieldByName(u"Ctc_Tx3Moeda"_s).setAsInteger(kReal);
        t.SB_GravarClick();
        custo().fieldByName(u"Ctc_Tx3Valor"_s).setAsFloat(0);
        custo().fieldByName(u"Ctc_Tx3ForCod"_s).setAsInteger(77);
        custo().fieldByName(u"Ctc_Tx3ForNome"_s).setAsString(u"TRANSLOG"_s);
        t.SB_GravarClick();
    });
    QStringList textos;
    for (const auto& m : ts.messages().shown())
        textos << m.text;
    EXPECT_EQ(textos, (QStringList{u"Necessário Moeda  PEDAGIO"_s, u"Necessário Pagamento  PEDAGIO"_s}));
    EXPECT_EQ(valor(u"SELECT Ctc_Tx3ForNome FROM S_CotaTruckCusto"_s).toString(), u"TRANSLOG"_s);
    EXPECT_TRUE(valor(u"SELECT Ctc_Tx3Moeda FROM S_CotaTruckCusto"_s).isNull());
}

// A save refused by a slot's check leaves the row in edit as it was: the
// empty fixed slots keep their installation names on screen; the save that
// goes ahead stores them without.
TEST_F(CotacaoDetalheTest, ARefusedSaveKeepsTheNamesOfTheEmptySlots)
{
    custos([&](TF_CotaTruckCusto& t) {
        t.SB_EditarClick();
        // Slot 1 has a value and a currency but no side, so the save is refused there while slots
        // 2, 4 and 8 are empty. If the save cleared the names of empty slots before all checks had
        // passed, those three would already be blank on screen.
        custo().fieldByName(u"Ctc_Tx1Valor"_s).setAsFloat(100);
        custo().fieldByName(u"Ctc_Tx1Moeda"_s).setAsInteger(kReal);
        ts.messages().clear();
        t.SB_GravarClick();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Pagamento  FRETE"_s);
        EXPECT_EQ(custo().state(), db::DsState::Edit);
        const struct {
            int n;
            const char* nome;
        } fixos[] = {{2, "AD VALOREM"}, {4, "TERMINAL"}, {8, "FRETE ADICIONAL"}};
        for (const auto& f : fixos) {
            SCOPED_TRACE(f.n);
            // Checked in the field and in the box, because the clerk sees the box while the save
            // works on the field.
            EXPECT_EQ(custo().fieldByName(u"Ctc_Tx%1Nome"_s.arg(f.n)).asString(), QString::fromUtf8(f.nome));
            EXPECT_EQ(t.Tx[f.n].DBEditNomeTx->text(), QString::fromUtf8(f.nome));
        }
        custo().fieldByName(u"Ctc_Tx1Pgto"_s).setAsString(u"PREPAID"_s);
        t.SB_GravarClick();
        EXPECT_EQ(custo().state(), db::DsState::Browse);
    });
    EXPECT_EQ(valor(u"SELECT Ctc_Tx1Nome FROM S_CotaTruckCusto"_s).toString(), u"FRETE"_s);
    EXPECT_TRUE(valor(u"SELECT Ctc_Tx2Nome FROM S_CotaTruckCusto"_s).isNull()) << "a zero slot keeps no name";
    EXPECT_TRUE(valor(u"SELECT Ctc_Tx8Nome FROM S_CotaTruckCusto"_s).isNull());
}

TEST_F(CotacaoDetalheTest, ClosingCostsWhileEditingAsksAndNoKeepsTheValues)
{
    // FormCloseQuery() is called directly and its result is the decision: false keeps the window
    // open with the row still in edit, true lets it close after the edit has been dropped. The
    // 12.5 must then not be in the table.
    custos([&](TF_CotaTruckCusto& t) {
        t.SB_EditarClick();
        custo().fieldByName(u"Ctc_Tx4Valor"_s).setAsFloat(12.5);
        ts.messages().answer(ui::mrNo);
        EXPECT_FALSE(t.FormCloseQuery());
        EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
        EXPECT_EQ(custo().state(), db::DsState::Edit);
        EXPECT_EQ(custo().fieldByName(u"Ctc_Tx4Valor"_s).asFloat(), 12.5);
        EXPECT_EQ(custo().fieldByName(u"Ctc_Tx4Nome"_s).asString(), u"TERMINAL"_s);
        ts.messages().answer(ui::mrYes);
        EXPECT_TRUE(t.FormCloseQuery());
        EXPECT_EQ(custo().state(), db::DsState::Browse);
    });
    EXPECT_TRUE(valor(u"SELECT Ctc_Tx4Valor FROM S_CotaTruckCusto"_s).isNull());
}

// A cost typed key by key is stored as typed or refused whole: a key that
// makes the text no amount, or an amount beyond the cents the field holds,
// is told and the slot shows again the value it held, which Gravar stores;
// the keys that follow go to the message. The keypad's decimal key is the
// comma.
TEST_F(CotacaoDetalheTest, ACostTypedIsStoredAsTypedOrRefusedWhole)
{
    const QString invalido = u"Valor inválido. Digite o valor na forma 1.234,56."_s;
    const QString grande = u"Este campo aceita no máximo 9.999.999.999.999,99."_s;
    // The dot only groups thousands, so 1.200 is 1200 and not 1.2, and 12k5 becomes 12,5. In
    // 1,250.00 the dot follows the comma, which is no amount. 98765432109876,54 has 14 digits
    // before the comma where the limit has 13, and 9999999999999,99 is exactly the limit. In the
    // refused rows the stored value is the 40 set beforehand.
    const struct {
        const char* teclas; // 'k': the keypad's decimal key
        double gravado;
        const QString* dito;
    } casos[] = {
        {"1.250,5", 1250.5, nullptr},      {"12k5", 12.5, nullptr},        {"1.200", 1200, nullptr},
        {"1,250.00", 40, &invalido},       {"(5)", 40, &invalido},         {"98765432109876,54", 40, &grande},
        {"9999999999999,99", 9999999999999.99, nullptr},
    };
    custos([&](TF_CotaTruckCusto& t) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.teclas);
            t.SB_Editar->click();
            // Gives the slot a known value with its currency and side before the typing, so that a
            // refused text has 40 to fall back on and Gravar has nothing else to object to.
            custo().fieldByName(u"Ctc_Tx3Valor"_s).setAsFloat(40);
            custo().fieldByName(u"Ctc_Tx3Moeda"_s).setAsInteger(kReal);
            custo().fieldByName(u"Ctc_Tx3Pgto"_s).setAsString(u"PREPAID"_s);
            ui::DBEdit* caixa = t.Tx[3].DBEValor;
            caixa->setFocus();
            // The typed keys must replace the 40,00 in the box, not be added to it.
            caixa->selectAll();
            ts.messages().clear();
            testsupport::typeAsClerk(caixa, c.teclas, ts.messages());
            if (c.dito) {
                EXPECT_EQ(ts.messages().count(), 1);
                EXPECT_EQ(ts.messages().lastText(), *c.dito);
                EXPECT_EQ(caixa->text(), u"40,00"_s) << "the value held before the typing";
            } else {
                EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
            }
            t.SB_Gravar->click();
            EXPECT_EQ(custo().state(), db::DsState::Browse);
            // An exact comparison works even for the largest amount: 9999999999999.99 has 15
            // significant digits, which a double can carry without loss.
            EXPECT_EQ(valor(u"SELECT Ctc_Tx3Valor FROM S_CotaTruckCusto"_s).toDouble(), c.gravado);
        }
    });
}

// ---------------------------------------------------------------- charges

TEST_F(CotacaoDetalheTest, AdValoremFillsSlotTwoAndTheSideIsStillAsked)
{
    // The CIF values add up to 600 + 400 = 1000, and 0.15 % of that is the 1.5 expected in slot 2,
    // in the goods' dollars. The calculation leaves the side empty, so the first save is refused
    // until it is given.
    item(u"1"_s, 0, {}, 600, kDolar);
    item(u"2"_s, 0, {}, 400, kDolar);
    taxas([&](TF_CotaTruckTaxa& t) {
        EXPECT_EQ(t.SB_AdVa->text(), u"0,15  %"_s);
        EXPECT_TRUE(t.Tx[2].DBEditNomeTx->isReadOnly());
        EXPECT_EQ(t.Tx[9].SB_Classe->objectName(), u"SB_Tx9"_s);
        t.CalculaAdValorem();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
        t.SB_EditarClick();
        t.CalculaAdValorem();
        EXPECT_DOUBLE_EQ(taxa().fieldByName(u"Ctt_Tx2Valor"_s).asFloat(), 1.5);
        EXPECT_EQ(taxa().fieldByName(u"Ctt_Tx2Moeda"_s).asInteger(), kDolar);
        EXPECT_TRUE(taxa().fieldByName(u"Ctt_Tx2Pgto"_s).asString().isEmpty());
        t.SB_GravarClick();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Moeda/Pgto para AD VALOREM"_s);
        taxa().fieldByName(u"Ctt_Tx2Pgto"_s).setAsString(u"COLLECT"_s);
        t.SB_GravarClick();
    });
    // One message from the calculation tried outside an edit and one from the refused save.
    // Filling an empty slot asks nothing.
    EXPECT_EQ(ts.messages().count(), 2);
    EXPECT_DOUBLE_EQ(valor(u"SELECT Ctt_Tx2Valor FROM S_CotaTruckTaxa"_s).toDouble(), 1.5);
    EXPECT_EQ(valor(u"SELECT Ctt_Tx2Nome FROM S_CotaTruckTaxa"_s).toString(), u"AD VALOREM"_s);
    const QStringList memos = historico(u"U_CotaTruck"_s);
    ASSERT_EQ(memos.size(), 1);
    EXPECT_TRUE(memos[0].contains(u"Venda"_s) && memos[0].contains(u"(2)"_s)) << memos[0].toStdString();
}

// The refusals of the calculation in their order, the question before an
// overwrite, and an amount that rounds to nothing.
TEST_F(CotacaoDetalheTest, AdValoremRefusalsQuestionAndNothingToRound)
{
    const auto porcentagem = [&](double p) {
        conn().exec(u"UPDATE S_CotaTruck SET Cot_AdValoremPorc = :p"_s, {{u"p"_s, p}});
    };
    // Opens the charges screen anew for each calculation, so that it reads the percentage and
    // goods as they are now, and returns the last message with the value of slot 2. It never
    // saves. A value of -1 would mean that the steps did not run.
    const auto calcula = [&](const std::function<void()>& antes = {}) {
        ts.messages().clear();
        QString texto;
        double valor2 = -1;
        taxas([&](TF_CotaTruckTaxa& t) {
            t.SB_EditarClick();
            if (antes)
                antes();
            t.CalculaAdValorem();
            valor2 = taxa().fieldByName(u"Ctt_Tx2Valor"_s).asFloat();
            texto = ts.messages().count() ? ts.messages().lastText() : QString();
        });
        return std::pair{texto, valor2};
    };
    porcentagem(0);
    EXPECT_EQ(calcula().first, u"Necessário % Ad Valorem"_s) << "no goods, no percentage: the percentage first";
    porcentagem(0.15);
    EXPECT_EQ(calcula().first, u"Necessário Valor CIF"_s);
    item(u"1"_s, 0, {}, 1000, kDolar);
    // The second line is worth 0 and would not change the sum, but its euro is enough to refuse
    // the calculation. It is deleted afterwards, which leaves 1000 in dollars for the cases below.
    item(u"2"_s, 0, {}, 0, kEuro);
    EXPECT_EQ(calcula().first, u"Moedas diferentes."_s);
    conn().exec(u"DELETE FROM S_CotaTruckItem WHERE Cti_MoedaCIF = :m"_s, {{u"m"_s, kEuro}});

    // Gives slot 2 an amount of 9, so the calculation has something to overwrite and must ask
    // first. An unchanged 9 afterwards shows that the slot was left alone.
    const auto preenche = [&] {
        taxa().fieldByName(u"Ctt_Tx2Valor"_s).setAsFloat(9);
        taxa().fieldByName(u"Ctt_Tx2Moeda"_s).setAsInteger(kReal);
    };
    // Queued before calcula(), which begins by clearing the messages, so this relies on clear()
    // leaving queued answers in place.
    ts.messages().answer(ui::mrNo);
    auto [pergunta, mantido] = calcula(preenche);
    EXPECT_EQ(pergunta, u"Ad Valorem - Deseja alterar ?"_s);
    EXPECT_DOUBLE_EQ(mantido, 9);
    ts.messages().answer(ui::mrYes);
    EXPECT_DOUBLE_EQ(calcula(preenche).second, 1.5);

    porcentagem(0.0001); // 1000 x 0.0001 % = 0.001
    // The 0.001 rounds to 0,00 at two decimals. The calculation then stops before the question,
    // and the slot keeps its 9.
    auto [nada, intacto] = calcula(preenche);
    EXPECT_TRUE(nada.isEmpty()) << "nothing asked";
    EXPECT_DOUBLE_EQ(intacto, 9);
}

// ---------------------------------------------------------------- one unit

// A save whose apply fails, by a fault or by a row another workstation saved
// after this screen read it, leaves no history row, on each screen.
TEST_F(CotacaoDetalheTest, AFailedOrStaleSaveLeavesNoHistoryRow)
{
    const int linhaItem = item(u"1"_s, 0, {}, 10, kDolar);
    // The costs and charges rows exist beforehand with the known code 1, so that each save is an
    // UPDATE of a row which the fault or the other workstation can hit.
    conn().exec(u"INSERT INTO S_CotaTruckCusto (Ctc_Codigo, Ctc_CodCotacao) VALUES (1, :c)"_s, {{u"c"_s, kCotacao}});
    conn().exec(u"INSERT INTO S_CotaTruckTaxa (Ctt_Codigo, Ctt_CodCotacao) VALUES (1, :c)"_s, {{u"c"_s, kCotacao}});
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    const struct {
        const char* tabela;
        const char* prefixo;
        int codigo;
    } tabelas[] = {{"S_CotaTruckItem", "Cti", linhaItem}, {"S_CotaTruckCusto", "Ctc", 1}, {"S_CotaTruckTaxa", "Ctt", 1}};
    // The three screens run first with the fault and then with the rival save. As every save here
    // fails, the same rows serve all six passes.
    for (bool rival : {false, true})
        for (const auto& tb : tabelas) {
            const QString tabela = QLatin1String(tb.tabela);
            const QString prefixo = QLatin1String(tb.prefixo);
            SCOPED_TRACE((tabela + (rival ? u" stale"_s : u" fault"_s)).toStdString());
            ts.messages().clear();
            // Makes each UPDATE on this table fail. It is taken out again at the end of the pass,
            // so the stale passes can fail only because of the other workstation.
            if (!rival)
                testsupport::injectFault(conn(), tabela, u"UPDATE"_s);
            // Between this screen's read and its save.
            const auto outro = [&] {
                // Does nothing in the fault passes. In the stale ones it has to run after the edit
                // has begun and before the save: any earlier and the screen would read the new
                // row, with nothing stale about it.
                if (rival)
                    b.faz([&] {
                        b.conn().exec(u"UPDATE %1 SET %2_Usuario = 'BETO' WHERE %2_Codigo = :c"_s.arg(tabela, prefixo),
                                      {{u"c"_s, tb.codigo}});
                    });
            };
            if (tabela == u"S_CotaTruckItem"_s)
                itens([&](TF_CotaTruckItem& t) {
                    clica(t, DBNavigator::nbEdit);
                    linha().fieldByName(u"Cti_ValorCIF"_s).setAsFloat(20);
                    outro();
                    clica(t, DBNavigator::nbPost);
                    // The failed save does not leave the line in edit, unlike a refused check,
                    // which keeps it open for correction. On the other two screens the buttons
                    // show the same, with Editar enabled again.
                    EXPECT_EQ(linha().state(), db::DsState::Browse);
                });
            else if (tabela == u"S_CotaTruckCusto"_s)
                custos([&](TF_CotaTruckCusto& t) {
                    // No amount is changed here or on the charges screen. Gravar must send its
                    // UPDATE all the same, or no message would appear and the count below would
                    // fail.
                    t.SB_EditarClick();
                    outro();
                    t.SB_GravarClick();
                    EXPECT_TRUE(t.SB_Editar->isEnabled());
                    EXPECT_FALSE(t.SB_Gravar->isEnabled());
                });
            else
                taxas([&](TF_CotaTruckTaxa& t) {
                    t.SB_EditarClick();
                    outro();
                    t.SB_GravarClick();
                    EXPECT_TRUE(t.SB_Editar->isEnabled());
                });
            // An ASSERT, because the lines below read the last message and need one to be there.
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError));
            if (rival)
                EXPECT_TRUE(ts.messages().lastText().endsWith(u"Update failed"_s));
            else
                testsupport::removeFault(conn(), tabela, u"UPDATE"_s);
            // Nothing empties the history between passes, so a row left by any earlier pass would
            // show up here too.
            EXPECT_EQ(historicos(), 0);
            // The failed save must not leave its stamp behind either: after a fault the user is
            // still the seeded one or none, after a rival save it is BETO.
            EXPECT_NE(valor(u"SELECT %1_Usuario FROM %2"_s.arg(prefixo, tabela)).toString(), u"ANA"_s);
        }
}

} // namespace
