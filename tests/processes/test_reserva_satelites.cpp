// The process editor's satellite buttons: the one charges or costs row made
// on the first opening, the client the charges need, the documents count
// after its screen, the agenda's mark, and what each screen is opened with.
#include "support/CallRecorders.h"
#include "support/ListaMaster.h"
#include "support/ModuleTest.h"
#include "support/ScreenStandIn.h"

#include "attachments/Attachments.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "invoices/U_InvoiceProcura.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "processes/U_Reserva.h"
#include "processes/U_ReservaAgenda.h"
#include "processes/U_ReservaDoc_House.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ui::DBNavigator;

namespace {

// Fixture for the editor's buttons. The satellite screens either run for real or are just noted as
// called, with class name and parameters, so a test can check what a button did to the database
// and what it passed on.
class ReservaSatelitesTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
        ts.session().constantes().ENome = u"MARIA"_s;
        // The recorders are reached through free and static functions and not through the test's
        // session, so they are emptied before each test to keep earlier calls out of the counts.
        history::recorder().clear();
        attachments::recorder().clear();
        TF_Indisponivel::clearRecords();
    }

    // Every process gets the document "BL 7" and the area "Importação", which later checks expect
    // from the invoice list and the result sheet. The reference is built from the code, 5 giving
    // "26/00005", so codes should have one digit. Without a client the column is NULL and not an
    // empty text.
    void processo(int codigo, const QString& tipo, const QString& cliente = {})
    {
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_ClienteFanta, "
                    u"Sv_NrConhecimento, Sv_IntegraArea) VALUES (:c, :r, :t, :cl, 'BL 7', 'Importação')"_s,
                    {{u"c"_s, codigo},
                     {u"r"_s, u"26/0000%1"_s.arg(codigo)},
                     {u"t"_s, tipo},
                     {u"cl"_s, cliente.isEmpty() ? QVariant() : QVariant(cliente)}});
    }

    std::unique_ptr<TF_Reserva> editor(int codigo, const QString& tipo = u"serv"_s)
    {
        // The query is opened on the process before the form is built. Title and kind are then set
        // by hand, because here no filter screen passes them; the title is what the satellite
        // captions begin with.
        AbreServ(codigo);
        auto f = std::make_unique<TF_Reserva>();
        f->setWindowTitle(u"Serviço"_s);
        f->EditServ->setText(tipo);
        f->show();
        return f;
    }

    int linhas(const char* tabela, const char* ligacao, int codigo)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text, and
        // only the code is bound. Callers pass literal names.
        return conn()
            .scalar(u"SELECT COUNT(*) FROM %1 WHERE %2 = :c"_s.arg(QLatin1String(tabela), QLatin1String(ligacao)),
                    {{u"c"_s, codigo}})
            .toInt();
    }
};

TEST_F(ReservaSatelitesTest, ChargesAndCostsMakeTheProcesssOneRowOnceAndTheChargesNeedAClient)
{
    const testsupport::SoChamada telas{"TF_Adicional", "TF_Reserva_Custo"};
    processo(5, u"serv"_s, u"ACME"_s);
    processo(6, u"serv"_s);
    auto f = editor(5);
    // The first round makes the rows and the second must find them. Four screens called but one
    // row in each table shows that the second opening inserted nothing.
    for (int vez = 0; vez < 2; ++vez) {
        f->SB_Taxas->click();
        f->SB_Custos->click();
    }
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(linhas("S_Adicional", "Adc_CodServ", 5), 1);
    EXPECT_EQ(linhas("S_Custo", "Cus_CodServ", 5), 1);
    // The buttons close the charges and costs queries again once their screens return.
    EXPECT_FALSE(ts.session().serv().qyAdicional.active());
    EXPECT_FALSE(ts.session().serv().qyCusto.active());
    // ASSERT and not EXPECT, since the entries are indexed right after and a short list would be
    // read out of range.
    ASSERT_EQ(TF_Indisponivel::records().size(), 4);
    EXPECT_EQ(TF_Indisponivel::records()[0].className, u"TF_Adicional"_s);
    // The caption is the editor's own title plus the name of the sheet. EditExpImp is passed on as
    // it stands, empty here because editor() does not fill it.
    EXPECT_EQ(TF_Indisponivel::records()[0].params,
              (ScreenParams{{u"Caption"_s, u"Serviço - Taxas"_s}, {u"EditExpImp"_s, QString()}}));
    EXPECT_EQ(TF_Indisponivel::records()[1].className, u"TF_Reserva_Custo"_s);
    EXPECT_EQ(TF_Indisponivel::records()[1].params,
              (ScreenParams{{u"Caption"_s, u"Serviço - Custos"_s}, {u"EditExpImp"_s, QString()}}));

    // Without a client the charges are refused; the costs open all the same.
    f.reset();
    TF_Indisponivel::clearRecords();
    // The old editor was released above on purpose: the assignment alone would build the new one,
    // reopening the shared query, while the old one was still alive on it.
    f = editor(6);
    f->SB_Taxas->click();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Cliente"_s);
    // The client is checked before the row is made, so a refusal leaves no empty charges row
    // behind.
    EXPECT_EQ(linhas("S_Adicional", "Adc_CodServ", 6), 0);
    f->SB_Custos->click();
    EXPECT_EQ(linhas("S_Custo", "Cus_CodServ", 6), 1);
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    EXPECT_EQ(TF_Indisponivel::records()[0].className, u"TF_Reserva_Custo"_s);
}

TEST_F(ReservaSatelitesTest, TheDocumentsButtonCountsWhatItsScreenAdded)
{
    processo(5, u"serv"_s);
    // Makes the real documents screen available under its class name, so the handler below works
    // on the actual form.
    const auto docs = testsupport::registrada<TF_ReservaDoc_House>("TF_ReservaDoc_House");
    auto f = editor(5);
    EXPECT_EQ(f->SB_DocHouse->text(), u"Documentos 0"_s);
    // Runs while the click on the button is still in progress, so both documents are stored before
    // the editor gets control back and counts again.
    ts.screens().add<TF_ReservaDoc_House>([&](TF_ReservaDoc_House& d) {
        EXPECT_EQ(d.windowTitle(), u"House 26/00005 - Documentação"_s);
        for (const char* nome : {"AWB", "CRT"})
            EXPECT_TRUE(testsupport::gravaNaLista(ts, d, ts.session().serv().qyDocHou, DBNavigator::nbInsert,
                                                  {{u"DH_Nome"_s, QString::fromLatin1(nome)}})
                            .isEmpty());
        return 0;
    });
    f->SB_DocHouse->click();
    // The caption goes from 0 to 2 without reopening the editor: the count is renewed after the
    // screen closes.
    EXPECT_EQ(f->SB_DocHouse->text(), u"Documentos 2"_s);
    EXPECT_FALSE(ts.session().serv().qyDocHou.active());
}

TEST_F(ReservaSatelitesTest, TheAgendaOpensOnTheProcessAndItsMarkFollowsTheObservation)
{
    processo(5, u"serv"_s);
    const auto agenda = testsupport::registrada<TF_ReservaAgenda>("TF_ReservaAgenda");
    auto f = editor(5);
    EXPECT_EQ(f->SB_Agenda->text(), u"Observação"_s);
    ts.screens().add<TF_ReservaAgenda>([&](TF_ReservaAgenda& a) {
        // The same steps a user takes: edit, type, save. The text is set between the two navigator
        // clicks, so that it belongs to the edit that gets posted.
        ui::runGuarded([&a] { a.DBNavigator1->BtnClick(DBNavigator::nbEdit); });
        a.DBM_Observacao->setPlainText(u"ligar"_s);
        ui::runGuarded([&a] { a.DBNavigator1->BtnClick(DBNavigator::nbPost); });
        return 0;
    });
    f->SB_Agenda->click();
    // The mark appears as soon as the agenda closes, once the saved observation is no longer
    // empty.
    EXPECT_EQ(f->SB_Agenda->text(), u"Observação - OK"_s);
}

TEST_F(ReservaSatelitesTest, EachScreenIsOpenedWithItsParameters)
{
    // The result sheet is a screen of its own: here only how it is called.
    const testsupport::SoChamada telas{"TF_Cost_Serv"};
    processo(5, u"serv"_s);
    processo(6, u"desp"_s);
    processo(7, u"truck"_s);
    struct Caso {
        int codigo;
        const char* tipo;
        QString unit;   // the attachments' key, empty: none open
        QString titulo; // their title
    };
    // The attachments' key and title follow the kind and not the window title, which editor() sets
    // to "Serviço" for all three. A "truck" process opens no attachments, which the empty key
    // stands for.
    const Caso casos[] = {{5, "serv", u"U_Truck_Servico"_s, u"Serviço - 26/00005"_s},
                          {6, "desp", u"U_Truck_Despacho"_s, u"Despacho - 26/00006"_s},
                          {7, "truck", {}, {}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        attachments::recorder().clear();
        history::recorder().clear();
        TF_Indisponivel::clearRecords();
        auto f = editor(c.codigo, QString::fromLatin1(c.tipo));
        f->SB_Anexo->click();
        if (c.unit.isEmpty()) {
            EXPECT_TRUE(attachments::recorder().calls().empty());
        } else {
            // There must be exactly one call before front() is read.
            ASSERT_EQ(attachments::recorder().calls().size(), 1u);
            const auto& p = attachments::recorder().calls().front().params;
            EXPECT_EQ(p.value(u"Ed_Unit"_s), c.unit);
            EXPECT_EQ(p.value(u"Ed_Codi"_s), QString::number(c.codigo));
            EXPECT_EQ(p.value(u"Ed_TP1"_s), c.titulo);
        }
        // Emptied again so that the single record expected further down is the one made by the
        // result button.
        TF_Indisponivel::clearRecords();
        f->SB_Result->click();
        const QString ref = u"26/0000%1"_s.arg(c.codigo);
        // The list of the process's invoices opens on the process.
        ts.screens().add<TF_InvoiceProcura>([&](TF_InvoiceProcura& l) {
            EXPECT_EQ(l.windowTitle(), u"Serviço - Invoices"_s);
            EXPECT_EQ(l.EdCodHou->text(), QString::number(c.codigo));
            EXPECT_EQ(l.EditParam->text(), QString::fromLatin1(c.tipo));
            // A trucking house lists its master's invoices.
            if (QString::fromLatin1(c.tipo) != u"truck"_s)
                EXPECT_EQ(l.Codigo(), c.codigo);
            EXPECT_EQ(l.L_RefMaster->text(), ref);
            EXPECT_EQ(l.L_NrDoc->text(), u"BL 7"_s);
            EXPECT_EQ(l.L_Inv->text(), u"0"_s);
            return 0;
        });
        f->SB_Invoice->click();
        // Nothing pending means the handler was used: the list did open and its checks ran.
        EXPECT_EQ(ts.screens().pending(), 0);
        ASSERT_EQ(TF_Indisponivel::records().size(), 1);
        EXPECT_EQ(TF_Indisponivel::records()[0].className, u"TF_Cost_Serv"_s);
        // L_Modal carries the process's area, "Importação" for every row that processo inserts.
        EXPECT_EQ(TF_Indisponivel::records()[0].params,
                  (ScreenParams{{u"Ed_Tipo"_s, QString::fromLatin1(c.tipo)}, {u"L_Modal"_s, u"Importação"_s}}));
        // The change list opens while editing too, under the process's own key.
        ui::runGuarded([&f] { f->DBNavigator1->BtnClick(DBNavigator::nbEdit); });
        // Clicked with the process in edit, where other buttons of the editor refuse, to show that
        // the history does not depend on the mode.
        f->SB_ChangeHou->click();
        ASSERT_EQ(history::recorder().calls().size(), 1u);
        const history::Call& h = history::recorder().calls().front();
        EXPECT_EQ(h.routine, u"MostraAlteracoesHouse"_s);
        EXPECT_EQ(h.codigo, QString::number(c.codigo));
        EXPECT_EQ(h.unit, u"U_Reserva"_s);
        EXPECT_EQ(h.referencia, ref);
    }
}

// On a laptop's screen (1366x768 less the panels and the window's frame) the
// editor fits whole in Portuguese and in English, and every button that leads
// on from the process shows in full and answers a click at its centre.
TEST_F(ReservaSatelitesTest, OnALaptopScreenEveryOnwardButtonShowsAndAnswersItsClick)
{
    // The laptop's 1366x768 less 8 pixels in width and 82 in height.
    const QSize tela(1358, 686);
    const testsupport::SoChamada telas{"TF_Adicional", "TF_Reserva_Custo", "TF_ReservaAgenda", "TF_ReservaDoc_House",
                                       "TF_InvoiceProcura", "TF_Cost_Serv"};
    // The client is needed here: without one the charges button would refuse instead of opening
    // its screen.
    processo(5, u"serv"_s, u"ACME"_s);
    // A cancelled process: the sheets answer with their refusal, printing nothing.
    conn().exec(u"UPDATE S_Servico SET Sv_Status = 'Canc' WHERE Sv_Codigo = 5"_s);
    for (int idioma : {0, 1}) {
        SCOPED_TRACE(idioma);
        // Set before the editor is built, so that its captions, whose lengths differ between
        // languages, are already in the language being measured.
        ts.session().translator().setLanguage(idioma);
        auto f = editor(5);
        f->resize(tela);
        // Lets the pending resize and layout events run; sizes and visible regions read earlier
        // could be those of the old layout.
        QApplication::processEvents();
        const auto texto = [](QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); };
        // boundedTo cuts each dimension to the screen's, so the result equals the minimum only
        // when both fit: 1400x600 would come back as 1358x600 and fail.
        for (QSize minimo : {f->minimumSizeHint(), f->minimumSize()})
            EXPECT_TRUE(minimo.boundedTo(tela) == minimo) << texto(minimo);
        // A window does not shrink below its minimum size, so an unchanged size confirms that the
        // resize was accepted in full.
        EXPECT_EQ(texto(f->size()), texto(tela));
        // The process's fields show whole: their page needs no scrolling.
        auto* pagina = f->findChild<QAbstractScrollArea*>(u"SP_Dados"_s);
        // Checked first because the scroll bars are reached through this pointer, and a renamed
        // page would give null.
        ASSERT_TRUE(pagina);
        EXPECT_FALSE(pagina->horizontalScrollBar()->isVisible());
        EXPECT_FALSE(pagina->verticalScrollBar()->isVisible());

        // What a click left behind: the screens asked for, the messages shown,
        // the attachments and the change list opened.
        const auto rastro = [&] {
            QStringList r;
            for (const auto& rec : TF_Indisponivel::records())
                r << rec.className;
            r << ts.screens().opened();
            for (const auto& m : ts.messages().shown())
                r << m.text;
            if (!attachments::recorder().calls().empty())
                r << u"Anexos"_s;
            for (const auto& h : history::recorder().calls())
                r << h.routine;
            return r;
        };
        // Passes the expected Portuguese text through the session's translator, so the same table
        // holds in both languages.
        const auto mensagem = [this](const char16_t* texto) {
            return ts.session().translator().tr(QString::fromUtf16(texto));
        };
        // Built inside the language loop, because the buttons belong to this round's editor and
        // the messages to its language.
        const struct {
            QToolButton* botao;
            QString efeito;
        } casos[] = {
            {f->SB_Taxas, u"TF_Adicional"_s},
            {f->SB_Custos, u"TF_Reserva_Custo"_s},
            {f->SB_DocHouse, u"TF_ReservaDoc_House"_s},
            {f->SB_Detalhe, u"F_TruckDetalhe"_s},
            {f->SB_Invoice, u"TF_InvoiceProcura"_s},
            {f->SB_Agenda, u"TF_ReservaAgenda"_s},
            {f->SB_Carga, u"F_TruckMercadoria"_s},
            {f->SB_Result, u"TF_Cost_Serv"_s},
            {f->SB_Anexo, u"Anexos"_s},
            {f->SB_ChangeHou, u"MostraAlteracoesHouse"_s},
            {f->SB_Print, mensagem(u"Status Cancelado")},
            {f->SB_Pdf, mensagem(u"Status Cancelado")},
            {f->SB_Ref, mensagem(u"Tabela no modo Visualizar.")},
            {f->SB_DelRef, mensagem(u"Tabela no modo Visualizar.")},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.botao->objectName().toStdString());
            ASSERT_TRUE(c.botao->isVisible());
            // The button's corner is mapped to window coordinates, since its own position is
            // relative to its parent, and buttons may sit inside nested panels.
            const QRect naJanela(c.botao->mapTo(f.get(), QPoint()), c.botao->size());
            EXPECT_TRUE(f->rect().contains(naJanela));
            // Nothing above it (a scrolled page, the window's edge) cuts it.
            EXPECT_EQ(c.botao->visibleRegion().boundingRect(), c.botao->rect());
            // Every source that rastro reads is emptied before the click; otherwise the trace of
            // an earlier button could satisfy this one.
            TF_Indisponivel::clearRecords();
            ts.screens().clear();
            ts.messages().clear();
            attachments::recorder().clear();
            history::recorder().clear();
            // Clicks the centre of what is really visible, the point a user would aim at. The
            // trace is then searched with contains, so further traces beside the expected one do
            // not fail the case.
            QTest::mouseClick(c.botao, Qt::LeftButton, {}, c.botao->visibleRegion().boundingRect().center());
            EXPECT_TRUE(rastro().contains(c.efeito)) << rastro().join(u" | "_s).toStdString();
        }
    }
    // The loop ends in language 1, so the first language is put back.
    ts.session().translator().setLanguage(0);
}

} // namespace
