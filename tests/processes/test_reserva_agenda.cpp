// The follow-up agenda of a process: the follow-up checks and cancel buttons,
// the stamp and the history of a save, the complexity colours, the e-mail of
// the observation as it reaches a server, and the close question.
#include "support/HistoryProbe.h"
#include "support/ModuleTest.h"
#include "support/ScreenStandIn.h"
#include "support/SmtpServer.h"

#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "history/HistoryService.h"
#include "lookups/U_ChamaPre.h"
#include "mail/U_EMail.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "processes/U_Reserva.h"
#include "processes/U_ReservaAgenda.h"
#include "session/U_Constantes.h"
#include "session/U_Motivo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ui::DBNavigator;

namespace {

// The save stamp is compared with both parts of this value, and the mail's date line "5  DE MARÇO
// DE 2026" is written from the same day, so a new date here means new expectations there.
const QDateTime kAgora(QDate(2026, 3, 5), QTime(9, 30, 15));

class ReservaAgendaTest : public testsupport::ModuleTest {
protected:
    // The base set-up runs first because everything after it works on ts and conn(). The name,
    // city and signature set here come back in the save stamp and in the mail body.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        c.ECidade = u"Santos"_s;
        c.EAssinatura = u"Maria Souza"_s;
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_Tipo, Sv_ClienteFanta, "
                    u"Sv_Observacao) VALUES (5, '26/00001-S', 'serv', 'Serviço', 'ACME', 'ligar')"_s);
        history::install(&historico);
    }
    // The history keeps a pointer to the member historico, so it is detached before the fixture
    // and that member are destroyed.
    void TearDown() override { history::install(nullptr); }

    db::Query& ag() { return ts.session().serv().qyAgenda; }

    // The agenda shown over process 5 as the editors open it.
    std::unique_ptr<TF_ReservaAgenda> agenda()
    {
        AbreServ(5);
        db::Query& a = ag();
        a.close();
        // The query is closed before its text is replaced, and :pp1 is bound once the new text
        // exists. Fields that the tests reach through ag() must be in this list. Sv_Referencia and
        // Sv_ClienteFanta are not, so the mail's subject and client name cannot come from this
        // query.
        a.SQL = QStringList{u"SELECT Sv_Observacao, Sv_Codigo, Sv_FollowUp1Dt, Sv_FollowUp1UsuCo, Sv_FollowUp1UsuNo,"_s,
                            u"Sv_FollowUp2Dt, Sv_FollowUp2UsuCo, Sv_FollowUp2UsuNo, Sv_StatusServico, Sv_AgUsuario,"_s,
                            u"Sv_AgUsuData, Sv_AgUsuHora, Sv_Complexo from S_Servico"_s,
                            u"where Sv_Codigo = :pp1"_s};
        a.paramByName(u"pp1"_s).setAsInteger(5);
        a.open();
        auto f = std::make_unique<TF_ReservaAgenda>();
        f->show();
        return f;
    }

    // Presses a navigator button under runGuarded. Tests read the outcome afterwards: a refused
    // post leaves its text in ts.messages() and the query in Edit, an accepted one leaves it in
    // Browse.
    void clica(TF_ReservaAgenda& f, DBNavigator::Button b)
    {
        ui::runGuarded([&f, b] { f.DBNavigator1->BtnClick(b); });
    }

    QStringList memos() { return testsupport::memosHistorico(conn(), u"S_ChangeHouse"_s, u"U_Truck_House"_s); }
    // Reads the table, not the open dataset, so a value seen here was really stored. The column
    // name is pasted into the SQL text.
    QVariant coluna(const char* col)
    {
        return conn().scalar(u"SELECT %1 FROM S_Servico WHERE Sv_Codigo = 5"_s.arg(QLatin1String(col)));
    }

    history::Servico historico;
};

TEST_F(ReservaAgendaTest, AFollowUpDateNeedsItsUserAndItsCancelButtonClearsItOnlyWhileEditing)
{
    // Written before agenda() opens the query, which would otherwise hold the old row. Follow-up 2
    // starts complete and follow-up 1 empty, so in each pass of the loop below just one of them is
    // incomplete.
    conn().exec(u"UPDATE S_Servico SET Sv_FollowUp2Dt = :d, Sv_FollowUp2UsuNo = 'BIA', Sv_FollowUp2UsuCo = 3 "
                u"WHERE Sv_Codigo = 5"_s,
                {{u"d"_s, QDate(2026, 3, 9)}});
    auto f = agenda();
    EXPECT_EQ(f->windowTitle(), u"Serviço Lançamento - Agenda"_s);
    EXPECT_EQ(f->Label1->text(), u"Serviço - Agenda"_s);
    // Browsing, the cancel buttons leave the follow-up alone.
    f->SB_CancFUP2->click();
    EXPECT_EQ(ag().fieldByName(u"Sv_FollowUp2UsuNo"_s).asString(), u"BIA"_s);
    EXPECT_EQ(ag().state(), db::DsState::Browse);
    f->SB_NomeFUP1->click();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);

    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        clica(*f, DBNavigator::nbEdit);
        ag().fieldByName(u"Sv_FollowUp%1Dt"_s.arg(n)).setAsDate(QDate(2026, 3, 10));
        // The name alone is cleared. In the second pass the user code is still 3 and the post is
        // refused all the same, so a code does not replace the name.
        ag().fieldByName(u"Sv_FollowUp%1UsuNo"_s.arg(n)).clear();
        ts.messages().clear();
        clica(*f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Nome Follow-up %1"_s.arg(n));
        EXPECT_EQ(ag().state(), db::DsState::Edit);
        (n == 1 ? f->SB_CancFUP1 : f->SB_CancFUP2)->click();
        for (const char* sufixo : {"Dt", "UsuNo", "UsuCo"})
            EXPECT_TRUE(ag().fieldByName(u"Sv_FollowUp%1%2"_s.arg(n).arg(QLatin1String(sufixo))).isNull());
        clica(*f, DBNavigator::nbPost);
        EXPECT_EQ(ag().state(), db::DsState::Browse);
    }
    // Follow-up 2 was stored with a date at the start, so a null here shows that the cleared
    // fields reached the table.
    EXPECT_TRUE(coluna("Sv_FollowUp2Dt").isNull());
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(ReservaAgendaTest, EverySaveIsStampedAndRecordedAndAChangedObservationIsKeptWhole)
{
    auto f = agenda();
    clica(*f, DBNavigator::nbEdit);
    ag().fieldByName(u"Sv_StatusServico"_s).setAsString(u"AGUARDANDO"_s);
    clica(*f, DBNavigator::nbPost);
    ASSERT_EQ(ag().state(), db::DsState::Browse) << ts.messages().lastText().toStdString();
    EXPECT_EQ(coluna("Sv_AgUsuario").toString(), u"MARIA"_s);
    EXPECT_EQ(coluna("Sv_AgUsuData").toDate(), kAgora.date());
    EXPECT_EQ(coluna("Sv_AgUsuHora").toDateTime().time(), kAgora.time());
    ASSERT_EQ(memos().size(), 1);
    EXPECT_TRUE(memos()[0].contains(u"AGUARDANDO"_s)) << memos()[0].toStdString();

    clica(*f, DBNavigator::nbEdit);
    f->DBM_Observacao->setPlainText(u"ligar\nconfirmar a coleta"_s);
    clica(*f, DBNavigator::nbPost);
    // The first save wrote one memo and this one adds two, 1 + 2 = 3. The last of them, index 2,
    // is the complete new text with its line break.
    ASSERT_EQ(memos().size(), 3);
    EXPECT_EQ(memos()[2], u"ligar\nconfirmar a coleta"_s);
    EXPECT_EQ(coluna("Sv_Observacao").toString(), u"ligar\nconfirmar a coleta"_s);
}

TEST_F(ReservaAgendaTest, TheFollowUpUserIsPickedFromTheUsersAndDetailShowsTheGrades)
{
    conn().exec(u"INSERT INTO CadSenha (SEN_Codigo, SEN_NOME) VALUES (3, 'BIA')"_s);
    auto f = agenda();
    clica(*f, DBNavigator::nbEdit);
    // The handler is queued before the click that opens the chooser and plays the user: "BI" is
    // enough to find BIA, whose name and code 3 both land in the agenda.
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) {
        EXPECT_EQ(c.windowTitle(), u"Usuário"_s);
        EXPECT_EQ(c.EditParam->text(), u"senha"_s);
        c.EditNome->setText(u"BI"_s);
        c.SB_OKClick();
        return c.result();
    });
    f->SB_NomeFUP2->click();
    EXPECT_EQ(ag().fieldByName(u"Sv_FollowUp2UsuNo"_s).asString(), u"BIA"_s);
    EXPECT_EQ(ag().fieldByName(u"Sv_FollowUp2UsuCo"_s).asInteger(), 3);
    ts.screens().add<TF_Motivo>([](TF_Motivo& m) {
        EXPECT_EQ(m.Ed_Pai->text(), u"house"_s);
        return 0;
    });
    f->SB_Motivo->click();
    // An unopened screen would leave its handler waiting and its expectations unchecked, so the
    // empty queue is part of the test.
    EXPECT_EQ(ts.screens().pending(), 0);
}

TEST_F(ReservaAgendaTest, TheComplexityPaintsItsBox)
{
    // Grades 1 and 2 share lime, 3 is yellow, 4 and 5 share red, and a null grade keeps the window
    // colour. The grade is stored before each new form opens, so the colour comes from opening,
    // not from a change event.
    const struct {
        QVariant grau;
        const char* cor;
    } casos[] = {{QVariant(), "palette(window)"}, {u"1"_s, "lime"}, {u"2"_s, "lime"}, {u"3"_s, "yellow"},
                 {u"4"_s, "red"},                 {u"5"_s, "red"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cor);
        conn().exec(u"UPDATE S_Servico SET Sv_Complexo = :g WHERE Sv_Codigo = 5"_s, {{u"g"_s, c.grau}});
        auto f = agenda();
        EXPECT_TRUE(f->DBCB_Complexo->styleSheet().contains(u"background-color: "_s + QLatin1String(c.cor)));
        EXPECT_TRUE(f->DBCB_Complexo->styleSheet().contains(u"bold"_s));
    }
}

TEST_F(ReservaAgendaTest, TheObservationIsMailedToTheClientWithTheDateLineInCapitals)
{
    testsupport::SmtpServer s(testsupport::SmtpServer::Plain);
    ASSERT_TRUE(s.running());
    s.registraRemetente();
    const auto email = testsupport::registrada<TF_Email>("TF_Email");
    auto f = agenda();
    QStringList corpo;
    ts.screens().add<TF_Email>([&](TF_Email& e) {
        EXPECT_FALSE(f->SB_EMail->isEnabled()) << "while the composer is open";
        EXPECT_EQ(e.Ed_TipoPara->text(), u"cliente"_s);
        EXPECT_EQ(e.EditParam->text(), u"interno"_s);
        EXPECT_EQ(e.windowTitle(), f->windowTitle());
        EXPECT_EQ(e.L_ParaFanta->text(), u"ACME"_s);
        corpo = e.M_Corpo->toPlainText().split(u'\n');
        // The list ends in a semicolon, yet the server must receive the bare address as its
        // recipient.
        e.MemoPara->setPlainText(u"cliente@acme.com;"_s);
        e.SB_SendClick();
        return 0;
    });
    f->SB_EMail->click();
    EXPECT_TRUE(f->SB_EMail->isEnabled());
    // An assertion that stops the test, because the indexes below would run past the end of a
    // shorter body.
    ASSERT_EQ(corpo.size(), 7);
    // "Santos" from the session is put in capitals along with the month, and the day has no
    // leading zero.
    EXPECT_EQ(corpo[1], u"SANTOS,  5  DE MARÇO DE 2026"_s);
    EXPECT_EQ(corpo[3], u"ligar"_s);
    EXPECT_EQ(corpo[5], u"Maria Souza"_s);
    const QJsonArray msgs = s.messages();
    ASSERT_EQ(msgs.size(), 1) << ts.messages().lastText().toStdString();
    const QJsonObject m = msgs[0].toObject();
    EXPECT_EQ(m["headers"].toObject()["Subject"].toString(), u"Serviço - 26/00001-S"_s);
    EXPECT_TRUE(m["body"].toString().contains(u"SANTOS,  5  DE MARÇO DE 2026"_s));
    EXPECT_EQ(m["rcpt_tos"].toArray().first().toString(), u"cliente@acme.com"_s);
}

TEST_F(ReservaAgendaTest, ClosingWhileEditingAsksAndYesCancelsTheChange)
{
    auto f = agenda();
    clica(*f, DBNavigator::nbEdit);
    ag().fieldByName(u"Sv_StatusServico"_s).setAsString(u"X"_s);
    // The answer is queued before close() asks. No must leave the form and the edit alive, so that
    // the second close() can ask again and drop the change: nothing stored, no history memo.
    ts.messages().answer(ui::mrNo);
    f->close();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
    ts.messages().answer(ui::mrYes);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(ag().state(), db::DsState::Browse);
    EXPECT_TRUE(coluna("Sv_StatusServico").isNull());
    EXPECT_TRUE(memos().isEmpty());
}

} // namespace
