// Terminals: an edit form opened on the caller's query, with its locate list,
// the total, right 24 for the delete, the refusals and the contact e-mails.
#include "support/CallRecorders.h"
#include "support/HistoryProbe.h"
#include "support/Registration.h"
#include "support/TestSession.h"

#include "mail/Mail.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Terminal.h"
#include "registrations/U_TerminalPesquisa.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::clica;
using testsupport::TestSession;

namespace {

class TerminalTest : public ::testing::Test {
protected:
    TerminalTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        ts.session().constantes().ENome = u"LUCAS"_s;
    }
    ~TerminalTest() override
    {
        testsupport::instalaHistorico(nullptr);
        dm().qyTerminal.close();
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    void terminal(int codigo, const char* nome)
    {
        conn().exec(u"INSERT INTO Terminal (Te_Codigo, Te_Nome) VALUES (:c, :n)"_s, {{u"c"_s, codigo}, {u"n"_s, QString::fromUtf8(nome)}});
    }
    int terminais() { return conn().scalar(u"SELECT COUNT(*) FROM Terminal"_s).toInt(); }

    // The query as the dispatcher prepares it.
    void prepara()
    {
        db::Query& q = dm().qyTerminal;
        q.close();
        q.SQL = QStringList{u"SELECT * from Terminal"_s, u"ORDER By Te_Nome"_s};
        q.open();
        q.first();
    }

    TestSession ts;
};

} // namespace

// The form shows the total once; the first navigator action clears it. The
// form never closes the caller's query.
TEST_F(TerminalTest, FormOnTheCallersQueryWithTheTotal)
{
    terminal(1, "BANDEIRANTES");
    terminal(2, "ECOPORTO");
    terminal(3, "LIBRA");
    prepara();
    {
        TF_Terminal f;
        EXPECT_EQ(f.windowTitle(), u"Terminal"_s);
        EXPECT_EQ(f.DBNavigator2->objectName(), u"DBNavigator2"_s);
        EXPECT_FALSE(f.SB_Calculadora->isVisibleTo(&f)) << "no calculator";
        ASSERT_NE(f.SB_Procura, nullptr);
        EXPECT_EQ(f.SB_Procura->text(), u"Procura"_s);
        EXPECT_EQ(f.SB_Procura->toolTip(), u"Pesquisa por Nome"_s);
        ASSERT_NE(f.SB_Email, nullptr);
        EXPECT_EQ(f.SB_Email->text(), u"E-Mail"_s);
        ASSERT_NE(f.SB_Change, nullptr);
        EXPECT_EQ(f.DBEdit1->text(), u"BANDEIRANTES"_s);
        EXPECT_EQ(f.StatusPanel[0]->text(), u"Total Cadastrado:  3"_s);
        clica(f, DBNavigator::nbEdit);
        EXPECT_TRUE(f.StatusPanel[0]->text().isEmpty());
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Editar"_s);
        clica(f, DBNavigator::nbCancel);
    }
    EXPECT_TRUE(dm().qyTerminal.active()) << "the caller closes it";
}

// Edit without a terminal is refused (information box); Insert works and draws the key.
TEST_F(TerminalTest, EditNeedsATerminalInsertStampsIt)
{
    ts.fixClock(QDateTime(QDate(2025, 1, 20), QTime(14, 0, 1)));
    prepara();
    TF_Terminal f;
    clica(f, DBNavigator::nbEdit);
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
    EXPECT_EQ(f.consulta().state(), db::DsState::Browse);

    clica(f, DBNavigator::nbInsert);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Nome"_s);
    f.DBEdit1->setText(u"santos brasil"_s);
    f.DBEdit15->setText(u"Contato@Terminal.COM"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    ASSERT_EQ(terminais(), 1);
    EXPECT_GT(conn().scalar(u"SELECT Te_Codigo FROM Terminal"_s).toInt(), 0);
    EXPECT_EQ(conn().scalar(u"SELECT Te_Nome FROM Terminal"_s).toString(), u"SANTOS BRASIL"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Te_Email FROM Terminal"_s).toString(), u"contato@terminal.com"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Te_Usuario FROM Terminal"_s).toString(), u"LUCAS"_s);
}

// A name in use is refused when the field is left; an edit records its
// history with its save, and a refused save records none.
TEST_F(TerminalTest, DuplicateNameAndHistory)
{
    terminal(1, "BANDEIRANTES");
    terminal(2, "LIBRA");
    QStringList historico;
    testsupport::instalaHistorico([&](QWidget&, const QString& c, const QString& k) { historico << c + u"/"_s + k; });
    prepara();
    TF_Terminal f;
    clica(f, DBNavigator::nbInsert);
    f.DBEdit1->setText(u"LIBRA"_s);
    f.SaidaDoCampo(u"DBEdit1"_s);
    EXPECT_EQ(ts.messages().lastText(), u"Este Nome já Existe.\rOperação será Cancelada."_s);
    EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    // A save refused by its checks writes no history.
    clica(f, DBNavigator::nbEdit);
    f.DBEdit1->setText(QString());
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Nome"_s);
    EXPECT_TRUE(historico.isEmpty());
    clica(f, DBNavigator::nbCancel);
    clica(f, DBNavigator::nbEdit);
    f.DBEdit6->setText(u"AV PORTUARIA"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(historico, QStringList{u"1/U_Terminal"_s});
    EXPECT_EQ(terminais(), 2);
}

// Right 24 deletes a terminal, as every registration; the sibling program's
// rows refuse it in their order, each message ending in "Não é possível deletar.".
TEST_F(TerminalTest, DeleteUnderRight24AndTheRefusals)
{
    terminal(4, "LIBRA");
    const struct {
        std::initializer_list<int> direitos;
        QStringList linhas; // rows naming terminal 4
        const char* mensagem;
        bool exclui;
    } casos[] = {
        {{21, 22, 23}, {}, "Necessário autorização. (24)", false},
        {{24},
         {u"INSERT INTO ConsoExp (Co_Terminal) VALUES (4)"_s, u"INSERT INTO ConsoImp (Ci_Terminal) VALUES (4)"_s},
         "Existem Consolidadas para LIBRA\r\rNão é possível deletar.",
         false},
        {{24}, {u"INSERT INTO ConsoImp (Ci_Terminal) VALUES (4)"_s}, "Existem Masters para LIBRA\r\rNão é possível deletar.", false},
        {{24}, {u"INSERT INTO TarPorto (Tp_CodTerminal) VALUES (4)"_s}, "Existem Registros para LIBRA\r\rNão é possível deletar.", false},
        {{24}, {}, "DESEJA REALMENTE EXCLUIR ?", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        for (const char* t : {"ConsoExp", "ConsoImp", "TarPorto"})
            conn().exec(u"DELETE FROM "_s + QString::fromUtf8(t));
        for (const QString& l : c.linhas)
            conn().exec(l);
        ts.grantRights(c.direitos);
        ts.messages().clear();
        ts.messages().answer(ui::mrYes);
        prepara();
        TF_Terminal f;
        clica(f, DBNavigator::nbDelete);
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(terminais(), c.exclui ? 0 : 1);
    }
}

// The locate list moves the form's query, however it is closed; it cannot be
// opened while the form edits.
TEST_F(TerminalTest, LocateListMovesTheForm)
{
    terminal(1, "BANDEIRANTES");
    terminal(2, "ECOPORTO");
    terminal(3, "LIBRA");
    prepara();
    TF_Terminal f;
    ts.screens().add<TF_TerminalPesquisa>([](TF_TerminalPesquisa& l) -> int {
        EXPECT_EQ(l.windowTitle(), u"Terminal - Procura"_s);
        EXPECT_EQ(l.Label1->text(), u"Digite o nome:"_s);
        EXPECT_FALSE(l.SB_Excel->isVisibleTo(&l));
        EXPECT_FALSE(l.SB_Cancel->isVisibleTo(&l));
        EXPECT_EQ(l.BitBtn1->text(), u"Confirmar"_s);
        l.Edit1->setText(u"eco"_s);
        l.reject(); // closed without Confirmar
        return 0;
    });
    f.BB_ProcuraClick();
    EXPECT_EQ(f.DBEdit1->text(), u"ECOPORTO"_s);
    EXPECT_EQ(ts.screens().pending(), 0);

    clica(f, DBNavigator::nbEdit);
    f.BB_ProcuraClick();
    f.SB_EmailClick();
    EXPECT_EQ(ts.messages().count(), 2);
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_TerminalPesquisa"_s});
    clica(f, DBNavigator::nbCancel);
}

// The contact e-mails: the registry receives the terminal's code and table,
// and qyEmail holds only that terminal's rows while it is shown.
TEST_F(TerminalTest, ContactEmailsOfTheTerminal)
{
    terminal(1, "LIBRA");
    terminal(2, "ECOPORTO");
    auto email = [&](int codigo, int dono, const char* tabela) {
        conn().exec(u"INSERT INTO Email (Em_Codigo, Em_CodCliente, Em_NomeTabela, Em_EMail) VALUES (:c, :d, :t, 'x@y')"_s,
                    {{u"c"_s, codigo}, {u"d"_s, dono}, {u"t"_s, QString::fromUtf8(tabela)}});
    };
    email(1, 1, "Terminal");
    email(2, 1, "Terminal");
    email(3, 1, "Cliente");
    email(4, 2, "Terminal");
    // The registry sees the terminal's contact rows open while it shows.
    struct Registro : mail::CallRecorder {
        TDM_Cad1* dm = nullptr;
        int linhas = -1;
        void AbreEmailCad(QWidget& owner, const QString& codigo, const QString& tabela, const QString& caption,
                          const QString& titulo) override
        {
            CallRecorder::AbreEmailCad(owner, codigo, tabela, caption, titulo);
            db::Query& q = dm->qyEmail;
            linhas = 0;
            for (q.first(); !q.eof(); q.next())
                ++linhas;
        }
    } registro;
    registro.dm = &dm();
    mail::install(&registro);
    const struct Desinstala {
        ~Desinstala() { mail::install(nullptr); }
    } desinstala;
    prepara(); // ECOPORTO first
    TF_Terminal f;
    f.SB_ProximoClick();
    f.SB_EmailClick();
    ASSERT_EQ(registro.calls().size(), 1u);
    const QMap<QString, QString> esperado{{u"ECodCli"_s, u"1"_s},
                                          {u"ENomeTbl"_s, u"Terminal"_s},
                                          {u"Caption"_s, u"Terminal: E-Mail"_s},
                                          {u"Label3"_s, u"Terminal  LIBRA"_s}};
    EXPECT_EQ(registro.calls().front().params, esperado);
    EXPECT_EQ(registro.linhas, 2);
    EXPECT_FALSE(dm().qyEmail.active()) << "closed after the registry";

    // No terminal on the form: nothing to file contacts under.
    conn().exec(u"DELETE FROM Terminal"_s);
    prepara();
    TF_Terminal g;
    ts.messages().clear();
    g.SB_EmailClick();
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    EXPECT_EQ(registro.calls().size(), 1u);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM Email WHERE Em_CodCliente = 0"_s).toInt(), 0);
}
