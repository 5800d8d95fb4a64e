// Bank movements: the amount and direction of an entry, the entry dialog and
// the cost payment dialog writing a movement and its balance change as one
// unit, the account list and its picker; on both engines.
#include "support/Banco.h"
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/Migracao.h"
#include "support/Pooler.h"
#include "support/TestDb.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "bank/MovimentoBanco.h"
#include "invoices/LiquidacaoInvoice.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDate kHoje(2026, 5, 6);

class BancoTest : public testsupport::ModuleTest {
protected:
    BancoTest() = default;
    // `alone`: on a database of its own (see ModuleTest).
    explicit BancoTest(bool alone) : ModuleTest(alone) {}

    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(kHoje, QTime(9, 0, 0)));
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        c.HojeServidor = kHoje;
        c.EFilialNome = u"DIRETO"_s;
        c.EdExterior = u"False"_s;
        c.EdLocSigla = u"R$"_s;
        c.Ed_CheckBco = u"False"_s;
        conta(1, u"001"_s, u"BANCO UM"_s, 100, 0, false);
    }

    // An account; `inativo` null leaves the flag unset.
    void conta(int codigo, const QString& numero, const QString& nome, double saldo, int porto, QVariant inativo,
               const QString& moeda = {})
    {
        conn().exec(u"INSERT INTO Banco (Bc_Codigo, Bc_Numero, Bc_Nome, Bc_Saldo, Bc_Porto, Bc_Inativo, Bc_Moeda) "
                    u"VALUES (:c, :n, :d, :s, :p, :i, :m)"_s,
                    {{u"c"_s, codigo}, {u"n"_s, numero}, {u"d"_s, nome}, {u"s"_s, saldo}, {u"p"_s, porto},
                     {u"i"_s, inativo}, {u"m"_s, moeda}});
    }
    double saldo(int codigo = 1)
    {
        return conn().scalar(u"SELECT Bc_Saldo FROM Banco WHERE Bc_Codigo = :c"_s, {{u"c"_s, codigo}}).toDouble();
    }
    int movimentos() { return count(conn(), u"CtaCorBco"_s); }

    // A movement of 1 on account 1, written as the entry dialog writes it.
    static void movimentoDeUm() { banco::GravaMovimento({1, kHoje, {}, u"HIST"_s, {}, {}, {}, {}, {}, 1}); }
    // The account list `lista` (its statement given the first time), opened
    // again and its first row read.
    static void listaDeContas(db::Query& lista)
    {
        if (lista.SQL.isEmpty())
            lista.SQL << u"SELECT * FROM Banco ORDER BY Bc_Codigo"_s;
        lista.close();
        lista.open();
        EXPECT_EQ(lista.fieldByName(u"Bc_Codigo"_s).asInteger(), 1);
    }
    // The server ends every session of this database but `admin`'s.
    static void derruba(db::Connection& admin)
    {
        admin.exec(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                   u"AND pid <> pg_backend_pid() AND backend_type = 'client backend'"_s);
    }

    // An entry dialog as the callers fill it.
    void preenche(TF_LancaBanco& b, const QString& valor, const QString& mostrado, const QString& dta,
                  const QDate& data = kHoje)
    {
        b.EdValor->setText(valor);
        b.Edit1->setText(mostrado);
        b.EdDTA->setText(dta);
        b.DEdData->setText(data.toString(u"dd/MM/yyyy"_s));
        b.EdHist->setText(u"Historico"_s);
        b.EdRef1->setText(u"REF"_s);
        b.EdFav->setText(u"FAV"_s);
        b.EdCheque->setText(u"77"_s);
    }
    void escolhe(TF_LancaBanco& b, int codigo = 1)
    {
        testsupport::escolheBanco(ts.screens(), codigo);
        b.SB_Banco->click();
    }
};

// "PG" takes the shown amount negated, otherwise the hidden one; either is
// rounded to cents, halves to even; above zero is a credit, otherwise a debit
// of the absolute amount.
TEST_F(BancoTest, TheAmountAndDirectionOfAnEntry)
{
    struct Caso {
        const char* dta;
        const char* valor;
        const char* mostrado;
        bool numero;
        double sinal;
        const char* debCre;
    };
    const Caso casos[] = {
        {"PG", "1234,5678", "1.234,57", true, -1234.57, "D"},
        {"", "1234,5678", "1.234,57", true, 1234.57, "C"},
        {"", "1234.5678", "", true, 1234.57, "C"},
        {"", "0,125", "", true, 0.12, "C"},
        {"", "0,375", "", true, 0.38, "C"},
        {"", "-10,5", "", true, -10.5, "D"},
        {"", "0", "", true, 0, "D"},
        {"PG", "0", "0,00", true, 0, "D"},
        {"PG", "5", "abc", false, 0, ""},
        {"", "x", "1,00", false, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.dta) + " " + c.valor + " " + c.mostrado);
        const auto l = banco::lancamento(QString::fromUtf8(c.dta), QString::fromUtf8(c.valor),
                                         QString::fromUtf8(c.mostrado));
        ASSERT_EQ(l.has_value(), c.numero);
        if (!l)
            continue;
        EXPECT_TRUE(text::sameCents(l->valor, c.sinal));
        EXPECT_EQ(l->debCre, QString::fromUtf8(c.debCre));
        EXPECT_TRUE(text::sameCents(l->absoluto, std::abs(c.sinal)));
    }
}

// The dialog posts the rounded movement and moves the balance by it; the
// movement stays current in TDM_Fin.qyCcBco.
TEST_F(BancoTest, ConfirmPostsTheRoundedMovementAndMovesTheBalance)
{
    struct Caso {
        const char* dta;
        const char* valor;
        const char* mostrado;
        double cc;
        const char* debCre;
        double saldo;
    };
    const Caso casos[] = {
        {"PG", "1234,5678", "1.234,57", 1234.57, "D", 100 - 1234.57},
        {"", "1234,5678", "1.234,57", 1234.57, "C", 100 + 1234.57},
        {"", "0,125", "0,13", 0.12, "C", 100.12},
        {"", "0,375", "0,38", 0.38, "C", 100.38},
        {"", "0", "0,00", 0, "D", 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        conn().exec(u"UPDATE Banco SET Bc_Saldo = 100"_s);
        TF_LancaBanco b;
        b.FormShow();
        EXPECT_FALSE(b.lancado());
        EXPECT_FALSE(b.SB_Confirmar->isEnabled());
        preenche(b, QString::fromUtf8(c.valor), QString::fromUtf8(c.mostrado), QString::fromUtf8(c.dta));
        escolhe(b);
        EXPECT_EQ(b.EdNome->text(), u"BANCO UM"_s);
        b.SB_Confirmar->click();
        EXPECT_TRUE(b.lancado());
        EXPECT_EQ(b.result(), QDialog::Accepted);
        db::Query& q = ts.session().fin().qyCcBco;
        const int codigo = q.fieldByName(u"Cc_Codigo"_s).asInteger();
        // The dialog hands back the movement it wrote and the account it went to.
        ASSERT_TRUE(b.lancado());
        EXPECT_EQ(b.lancado()->codigo, codigo);
        EXPECT_EQ(b.lancado()->nome, u"BANCO UM"_s);
        EXPECT_TRUE(text::sameCents(b.lancado()->movimento.valor, c.saldo - 100));
        auto r = readRow(conn(), u"CtaCorBco"_s, u"Cc_Codigo"_s, codigo);
        EXPECT_TRUE(text::sameCents(r->fieldByName(u"Cc_Valor"_s).asFloat(), c.cc));
        EXPECT_EQ(r->fieldByName(u"Cc_DebCre"_s).asString(), QString::fromUtf8(c.debCre));
        EXPECT_EQ(r->fieldByName(u"Cc_CodBanco"_s).asInteger(), 1);
        EXPECT_EQ(r->fieldByName(u"Cc_Data"_s).asDate(), kHoje);
        EXPECT_EQ(r->fieldByName(u"Cc_Historico"_s).asString(), u"Historico"_s);
        EXPECT_EQ(r->fieldByName(u"Cc_Ref1"_s).asString(), u"REF"_s);
        EXPECT_EQ(r->fieldByName(u"Cc_CompFavorecido"_s).asString(), u"FAV"_s);
        EXPECT_EQ(r->fieldByName(u"Cc_DiaHora"_s).asString(), u"77"_s);
        EXPECT_EQ(r->fieldByName(u"Cc_Usuario"_s).asString(), u"MARIA"_s);
        EXPECT_TRUE(text::sameCents(saldo(), c.saldo));
    }
    EXPECT_FALSE(conn().inTransaction());
}

// The checks of "Confirmar" in their order, each writing nothing; the date
// lock of Ed_CheckBco holds here too.
TEST_F(BancoTest, TheChecksOfConfirm)
{
    struct Caso {
        const char* cheque;
        const char* data;
        int dias; // before today
        const char* checkBco;
        const char* mostrado;
        const char* mensagem; // empty: posted
    };
    const Caso casos[] = {
        {"", "", 0, "False", "1,00", "Necessário Cheque"},
        {"1", "31/02/2026", 0, "False", "1,00", "Data inválida."},
        {"1", "", 31, "True", "1,00", "Data inválida.\r\rMENOR QUE 30 dias"},
        {"1", "", 91, "False", "1,00", "Data inválida.\r\rMENOR QUE 90 dias"},
        {"1", "", 0, "False", "x", "Valor Incorreto"},
        {"1", "", 30, "True", "1,00", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ts.session().constantes().Ed_CheckBco = QString::fromUtf8(c.checkBco);
        const int antes = movimentos();
        TF_LancaBanco b;
        b.FormShow();
        preenche(b, u"1"_s, QString::fromUtf8(c.mostrado), u"PG"_s, kHoje.addDays(-c.dias));
        b.EdCheque->setText(QString::fromUtf8(c.cheque));
        if (*c.data)
            b.DEdData->setText(QString::fromUtf8(c.data));
        escolhe(b);
        ts.messages().clear();
        b.SB_Confirmar->click();
        if (*c.mensagem) {
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_FALSE(b.lancado());
            EXPECT_EQ(movimentos(), antes);
        } else {
            EXPECT_EQ(textos(), QStringList());
            EXPECT_TRUE(b.lancado());
            EXPECT_EQ(movimentos(), antes + 1);
        }
    }
}

// Only "Confirmar" counts as posted: "Cancelar", "Fechar", Escape and the
// window's close all ask, No keeps the dialog, Yes leaves "Cancela".
TEST_F(BancoTest, EveryOtherWayOutAsksAndWritesNothing)
{
    using Saida = std::function<void(TF_LancaBanco&)>;
    const std::pair<const char*, Saida> saidas[] = {
        {"Cancelar", [](TF_LancaBanco& b) { b.SB_Cancelar->click(); }},
        {"Fechar", [](TF_LancaBanco& b) { b.SB_Fechar->click(); }},
        {"Escape", [](TF_LancaBanco& b) { b.reject(); }},
        {"close", [](TF_LancaBanco& b) { b.close(); }},
    };
    for (const auto& [nome, sai] : saidas) {
        SCOPED_TRACE(nome);
        TF_LancaBanco b;
        b.show();
        b.FormShow();
        preenche(b, u"5"_s, u"5,00"_s, QString());
        escolhe(b);
        ts.messages().clear();
        ts.messages().answer(ui::mrNo);
        sai(b);
        EXPECT_TRUE(b.isVisible());
        ts.messages().answer(ui::mrYes);
        sai(b);
        EXPECT_FALSE(b.isVisible());
        EXPECT_EQ(textos(), QStringList(2, u"Deseja Cancelar?"_s));
        EXPECT_FALSE(b.lancado());
    }
    EXPECT_EQ(movimentos(), 0);
    EXPECT_TRUE(text::sameCents(saldo(), 100));
}

// A failed balance change leaves neither the movement nor the balance, the
// dialog open and "Cancela"; the next "Confirmar" writes exactly one. A
// caller that rolls its own unit back after "OK" takes both back.
TEST_F(BancoTest, TheMovementAndItsBalanceAreOneUnit)
{
    {
        TF_LancaBanco b;
        b.show();
        b.FormShow();
        preenche(b, u"10"_s, u"10,00"_s, QString());
        escolhe(b);
        testsupport::injectFault(conn(), u"Banco"_s, u"UPDATE"_s);
        b.SB_Confirmar->click();
        testsupport::removeFault(conn(), u"Banco"_s, u"UPDATE"_s);
        EXPECT_EQ(movimentos(), 0);
        EXPECT_TRUE(text::sameCents(saldo(), 100));
        EXPECT_TRUE(b.isVisible());
        EXPECT_FALSE(b.lancado());
        EXPECT_FALSE(conn().inTransaction());
        b.SB_Confirmar->click();
        EXPECT_EQ(movimentos(), 1);
        EXPECT_TRUE(text::sameCents(saldo(), 110));
        EXPECT_TRUE(b.lancado());
    }
    {
        db::Transaction caller(conn());
        TF_LancaBanco b;
        b.FormShow();
        preenche(b, u"10"_s, u"10,00"_s, QString());
        escolhe(b);
        b.SB_Confirmar->click();
        EXPECT_TRUE(b.lancado());
    }
    EXPECT_EQ(movimentos(), 1);
    EXPECT_TRUE(text::sameCents(saldo(), 110));
}

// Another workstation's newer program adds a column to the movements and
// then widens one, while this session keeps its statement over them
// prepared: each next movement is written with its balance, alone (after the
// unit's first statement) and inside a caller's unit after its first write.
TEST_F(BancoTest, MovementsAfterAnotherWorkstationMigratedTheTable)
{
    const auto lanca = [&](double valor) {
        banco::GravaMovimento({1, kHoje, {}, u"HIST"_s, {}, {}, {}, {}, {}, valor});
        db::Transaction caller(conn());
        conn().exec(u"UPDATE Banco SET Bc_Nome = 'BANCO UM' WHERE Bc_Codigo = 1"_s);
        banco::GravaMovimento({1, kHoje, {}, u"HIST"_s, {}, {}, {}, {}, {}, valor});
        caller.commit();
    };
    lanca(1);
    double total = 102;
    testsupport::migraEmDoisPassos(u"CtaCorBco"_s, u"Cc_Novo"_s, u"Cc_CodBanco"_s, [&] {
        ts.messages().clear();
        ui::runGuarded([&] { lanca(5); });
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_FALSE(conn().inTransaction());
        total += 10;
        EXPECT_TRUE(text::sameCents(saldo(), total)) << saldo();
    });
    EXPECT_EQ(movimentos(), 6);
}

// The server ends this session's connections (a restart of the server, or
// of the pooler in front of it, at night). The action that meets them fails
// whole and says the connection was lost, whichever it is: a movement, a
// unit already past its first write, a list; the next action connects
// again, as the same role with the session's settings, and works. A session
// table the server dropped with the connection is reported as lost until
// its screen makes it again.
TEST_F(BancoTest, AfterTheServerEndedTheSessionsConnections)
{
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "a server's connections";
    db::Connection& c = conn();
    const auto ajustes = [&] {
        return c.scalar(u"SELECT current_user || ' ' || current_setting('search_path') || ' ' || "
                        u"current_setting('TimeZone') || ' ' || current_setting('plan_cache_mode') || ' ' || "
                        u"current_setting('jit') || ' ' || current_setting('truck.clock')"_s).toString();
    };
    const QString antes = ajustes();
    db::Connection admin;
    admin.open(c.settings());
    const auto movimento = movimentoDeUm;
    db::Query lista(&c);
    const auto abreLista = [&] { listaDeContas(lista); };
    const struct {
        const char* caso;
        std::function<void()> acao;
    } casos[] = {
        {"a movement", movimento},
        {"a unit past its first write",
         [&] {
             db::Transaction unidade(c);
             movimento();
             derruba(admin);
             movimento();
             unidade.commit();
         }},
        {"a list", abreLista},
    };
    int gravados = 0;
    double total = 100;
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        movimento();
        abreLista();
        ++gravados;
        total += 1;
        derruba(admin);
        ts.messages().clear();
        ui::runGuarded(caso.acao);
        EXPECT_EQ(ts.messages().lastText(), db::Connection::lostMessage());
        EXPECT_FALSE(c.inTransaction());
        EXPECT_EQ(admin.scalar(u"SELECT COUNT(*) FROM CtaCorBco"_s).toInt(), gravados) << "nothing half-written";
        ts.messages().clear();
        ui::runGuarded([&] {
            movimento();
            abreLista();
        });
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        ++gravados;
        total += 1;
        EXPECT_EQ(movimentos(), gravados);
        EXPECT_TRUE(text::sameCents(saldo(), total)) << saldo();
        EXPECT_EQ(ajustes(), antes);
    }

    const db::TableLayout& meios = liquidacao::LayoutInvMeioPg();
    db::createTempTable(c, meios);
    derruba(admin);
    ui::runGuarded(movimento);
    ts.messages().clear();
    ui::runGuarded([&] { db::tempTableExists(c, meios, true); });
    ui::runGuarded([&] { c.exec(u"DELETE FROM "_s + meios.engineName() + u" WHERE 1 = 1"_s); });
    EXPECT_EQ(textos(), QStringList(2, db::Connection::lostTablesMessage()));
    EXPECT_FALSE(db::tempTableExists(c, meios));
    db::createTempTable(c, meios);
    EXPECT_TRUE(db::tempTableExists(c, meios, true));
}

// The server ends this session's connections, its idle list reader's
// with them: the action that meets the loss says so, whichever connection
// it met it on, and the next action works whichever connection it uses
// (every connection of the session is opened again at once, the reader
// too, not found dead only when a later list takes it).
TEST_F(BancoTest, AfterALossTheNextActionRenewsEveryConnection)
{
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "a server's connections";
    db::Connection admin;
    admin.open(conn().settings());
    db::Query lista(&conn());
    const auto abreLista = [&] { listaDeContas(lista); };
    const struct {
        const char* caso;
        std::function<void()> primeira, segunda;
    } casos[] = {
        {"a movement, then a list", movimentoDeUm, abreLista},
        {"a list, then a movement", abreLista, movimentoDeUm},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        ui::runGuarded([&] {
            movimentoDeUm();
            abreLista();
        });
        derruba(admin);
        ts.messages().clear();
        ui::runGuarded(caso.primeira);
        EXPECT_EQ(textos(), QStringList{db::Connection::lostMessage()});
        ts.messages().clear();
        ui::runGuarded(caso.segunda);
        ui::runGuarded(caso.primeira);
        EXPECT_EQ(textos(), QStringList());
    }
}

// A database of its own, whose server a test can take away.
class BancoSemServidorTest : public BancoTest {
protected:
    BancoSemServidorTest() : BancoTest(true) {}
};

// Behind a session pooler the server goes away (it stops, or ends its
// sessions and takes no new ones): the pooler still takes connections, and
// holds each statement while it tries the server. A workstation that was
// working through it, and one that starts through it, refuse every action
// in words, the first as a lost connection; an action tries to connect
// again once at most, however many statements it runs, and each leaves no
// connection open at the pooler. Once the server is back the workstation
// works again.
TEST_F(BancoSemServidorTest, BehindAPoolerTheServerGoesAway)
{
    if (const QString why = testsupport::Pooler::missing(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const db::ConnectionSettings direct = ts.database().settings();
    testsupport::Pooler pooler(direct);
    const db::ConnectionSettings pooled = pooler.through(direct);
    const QString ini = ts.folder() + u"/pooled.ini"_s;
    QFile::copy(ts.settingsFile(), ini);
    {
        QSettings s(ini, QSettings::IniFormat);
        s.setValue(u"database/host"_s, pooled.host);
        s.setValue(u"database/port"_s, pooled.port);
        s.setValue(u"database/sslmode"_s, pooled.sslMode);
        s.remove(u"database/sslrootcert"_s);
    }
    testsupport::SegundaEstacao estacao(ts, u"JOAO"_s, {}, ini);
    estacao.session().constantes().EFilialNome = u"DIRETO"_s;
    estacao.session().constantes().HojeServidor = kHoje;
    db::Connection& c = estacao.conn();
    const auto movimento = movimentoDeUm;
    db::Query lista(&c);
    const auto abreLista = [&] { listaDeContas(lista); };
    const auto age = [&](const std::function<void()>& acao) {
        estacao.messages().clear();
        estacao.faz([&] { ui::runGuarded(acao); });
        return estacao.textos();
    };
    ASSERT_EQ(age([&] {
                  movimento();
                  abreLista();
              }),
              QStringList());

    db::Connection admin;
    admin.open(db::ConnectionSettings::fromPgString(qEnvironmentVariable("TRUCK_TEST_PG")));
    pooler.serverGone(admin, direct, conn().scalar(u"SELECT pg_backend_pid()"_s).toInt());
    const struct {
        const char* caso;
        std::function<void()> acao;
    } casos[] = {
        {"a movement", movimento},
        {"a list", abreLista},
        {"a movement again", movimento},
        {"an action whose statements each meet the loss",
         [&] {
             for (int i = 0; i < 3; ++i)
                 c.tryWork(movimento);
             movimento();
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caso);
        const int antes = pooler.loginsSoFar();
        const QStringList textos = age(caso.acao);
        ASSERT_EQ(textos.size(), 1) << textos.join(u'|').toStdString();
        EXPECT_TRUE(textos[0].startsWith(db::Connection::lostMessage())) << textos[0].toStdString();
        EXPECT_FALSE(c.inTransaction());
        // A connection tried is one check of the server and the connection itself.
        EXPECT_LE(pooler.loginsSoFar() - antes, 2) << "one attempt to connect again";
        // The pooler keeps a client whose statement it holds until its own
        // wait for the server ends, however the workstation let go of it.
        EXPECT_LE(pooler.clients(direct.database), 1) << "no connection left open";
    }

    // A workstation that starts through the pooler now.
    {
        Session inicio(ini);
        ts.messages().clear();
        ui::runGuarded([&] { inicio.ensureConnected(); });
        ASSERT_EQ(textos().size(), 1);
        EXPECT_TRUE(textos()[0].startsWith(pooled.describe() + u": "_s)) << textos()[0].toStdString();
        EXPECT_FALSE(inicio.connection().isOpen());
        EXPECT_LE(pooler.clients(direct.database), 1) << "no connection left open";
    }

    pooler.serverBack(admin, direct);
    // The pooler tries the server again only a while after its last try.
    QStringList textos{u"not tried"_s};
    for (int i = 0; i < 40 && !textos.isEmpty(); ++i) {
        if (i > 0)
            QThread::msleep(500);
        textos = age([&] {
            movimento();
            abreLista();
        });
    }
    EXPECT_EQ(textos, QStringList());
    EXPECT_EQ(movimentos(), 2) << "the one before and the one after, nothing of those refused";
}

// Two workstations post to one account, both reading it before either
// confirms: the balance holds both.
TEST_F(BancoTest, TwoWorkstationsBothCount)
{
    testsupport::SegundaEstacao outra(ts, u"JOAO"_s);
    outra.session().constantes().EFilialNome = u"DIRETO"_s;
    outra.session().constantes().HojeServidor = kHoje;
    TF_LancaBanco b;
    b.FormShow();
    preenche(b, u"10"_s, u"10,00"_s, QString());
    escolhe(b);
    std::unique_ptr<TF_LancaBanco> d;
    outra.faz([&] {
        d = std::make_unique<TF_LancaBanco>();
        d->FormShow();
        preenche(*d, u"-3,5"_s, u"3,50"_s, QString());
        testsupport::escolheBanco(outra.screens(), 1);
        d->SB_Banco->click();
    });
    b.SB_Confirmar->click();
    outra.faz([&] {
        d->SB_Confirmar->click();
        EXPECT_TRUE(d->lancado());
        d.reset();
    });
    EXPECT_EQ(outra.textos(), QStringList());
    EXPECT_EQ(movimentos(), 2);
    EXPECT_TRUE(text::sameCents(saldo(), 106.5));
}

// The list: active accounts only (an unset flag is not active); a branch user
// sees the own branch's, the "DIRETO" branch's and the granted ports'; an
// account without currency shows the local sign while Banco keeps it empty.
TEST_F(BancoTest, TheAccountsAUserMayPostTo)
{
    conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (10, 'DIRETO'), (20, 'SANTOS'), (30, 'ITAJAI'), "
                u"(40, 'RIO')"_s);
    conn().exec(u"UPDATE Banco SET Bc_Porto = 40"_s);
    conta(2, u"002"_s, u"DOIS"_s, 0, 10, false, u"US$"_s);
    conta(3, u"003"_s, u"TRES"_s, 0, 20, false);
    conta(4, u"004"_s, u"QUATRO"_s, 0, 30, false);
    conta(5, u"005"_s, u"INATIVO"_s, 0, 20, true);
    conta(6, u"006"_s, u"SEM FLAG"_s, 0, 20, QVariant());
    conn().exec(u"INSERT INTO SenhaPorto (SP_Codigo, SP_CodSenha, SP_CodPorto) VALUES (1, 7, 30)"_s);
    // `vazia`: no picker opens.
    auto lista = [&](banco::OrdemBancos ordem, bool vazia = false) {
        QStringList nomes;
        if (!vazia)
            ts.screens().add<TF_BancoProcura>([&](TF_BancoProcura& p) {
            EXPECT_EQ(p.windowTitle(), u"Bancos Procura"_s);
            db::Query& q = ts.session().fin().qyBanco;
            for (q.first(); !q.eof(); q.next())
                nomes << q.fieldByName(u"Bc_Nome"_s).asString();
            q.first();
            p.SB_FecharClick();
            return p.result();
        });
        ts.messages().clear();
        const bool escolheu = banco::EscolheBanco(nullptr, ordem);
        EXPECT_EQ(escolheu, !nomes.isEmpty());
        return nomes;
    };
    EXPECT_EQ(lista(banco::OrdemBancos::NomeNumero),
              (QStringList{u"BANCO UM"_s, u"DOIS"_s, u"QUATRO"_s, u"TRES"_s}));
    EXPECT_EQ(lista(banco::OrdemBancos::Numero), (QStringList{u"BANCO UM"_s, u"DOIS"_s, u"TRES"_s, u"QUATRO"_s}));
    TF_Constantes& c = ts.session().constantes();
    c.EFilialNome = u"SANTOS"_s;
    c.EFilialCod = u"20"_s;
    c.EUsuCodigo = u"7"_s;
    EXPECT_EQ(lista(banco::OrdemBancos::Numero), (QStringList{u"DOIS"_s, u"TRES"_s, u"QUATRO"_s}));
    c.EUsuCodigo = u"8"_s;
    EXPECT_EQ(lista(banco::OrdemBancos::Numero), (QStringList{u"DOIS"_s, u"TRES"_s}));
    c.EFilialCod = u"99"_s;
    conn().exec(u"UPDATE Banco SET Bc_Inativo = :t WHERE Bc_Codigo = 2"_s, {{u"t"_s, true}});
    EXPECT_EQ(lista(banco::OrdemBancos::Numero, true), QStringList());
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    EXPECT_FALSE(ts.session().fin().qyBanco.active());

    // The currency column of the picker.
    c.EFilialNome = u"DIRETO"_s;
    ts.screens().add<TF_BancoProcura>([&](TF_BancoProcura& p) {
        QAbstractItemModel* m = p.DBGrid1->model();
        const QModelIndex i = m->index(0, 4);
        auto* d = dynamic_cast<QStyledItemDelegate*>(p.DBGrid1->itemDelegateForColumn(4));
        EXPECT_NE(d, nullptr);
        if (d)
            EXPECT_EQ(d->displayText(m->data(i), QLocale()), u"R$"_s);
        c.EdExterior = u"True"_s;
        if (d)
            EXPECT_EQ(d->displayText(m->data(i), QLocale()), QString());
        c.EdExterior = u"False"_s;
        p.reject();
        return p.result();
    });
    EXPECT_TRUE(banco::EscolheBanco(nullptr, banco::OrdemBancos::Numero));
    EXPECT_EQ(ts.session().fin().qyBanco.fieldByName(u"Bc_Codigo"_s).asInteger(), 1);
    EXPECT_TRUE(conn().scalar(u"SELECT Bc_Moeda FROM Banco WHERE Bc_Codigo = 1"_s).isNull());
}

class CustoBcoPgtoTest : public BancoTest {
protected:
    void SetUp() override
    {
        BancoTest::SetUp();
        conta(2, u"002"_s, u"BANCO DOIS"_s, 0, 0, false);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia) VALUES (501, '26/00501')"_s);
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 501"_s);
    }
    void prepara(TF_CustoBcoPgto& b, double total, const QString& data = u"30/12/1899"_s)
    {
        b.setWindowTitle(u"Custos - Pagamento"_s);
        b.EdTot->setText(QString::number(total, 'g', 15));
        b.Ed_DtPg->setText(data);
        b.FormShow();
    }
    void escolhe(TF_CustoBcoPgto& b, int codigo)
    {
        testsupport::escolheBanco(ts.screens(), codigo);
        b.SB_Banco->click();
    }
};

// The balances shown in their colours (a payment larger than the balance is
// still accepted), the debit as the process's payment, one movement to the
// last account chosen, handed back as posted.
TEST_F(CustoBcoPgtoTest, APaymentDebitsTheLastAccountChosen)
{
    TF_CustoBcoPgto b;
    prepara(b, 250);
    EXPECT_EQ(b.L_Valor->text(), u"Valor R$"_s);
    escolhe(b, 2);
    escolhe(b, 1);
    EXPECT_EQ(b.pSaldoAtual->text(), u"100,00 "_s);
    EXPECT_EQ(b.pSaldoAtual->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(b.pSaldoNovo->text(), u"-150,00 "_s);
    EXPECT_EQ(b.pSaldoNovo->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(b.DEdData->value(), kHoje);
    EXPECT_EQ(b.EdHist->text(), u"Pgto: 26/00501"_s);
    ts.messages().clear();
    b.SB_Confirmar->click();
    EXPECT_EQ(textos(), QStringList{u"Necessário Cheque"_s});
    EXPECT_EQ(movimentos(), 0);
    b.EdCheque->setText(u"CH1"_s);
    b.SB_Confirmar->click();
    EXPECT_TRUE(b.lancado());
    EXPECT_EQ(b.result(), QDialog::Accepted);
    ASSERT_EQ(movimentos(), 1);
    auto r = readRow(conn(), u"CtaCorBco"_s, u"Cc_Codigo"_s,
                     ts.session().fin().qyCcBco.fieldByName(u"Cc_Codigo"_s).asInteger());
    ASSERT_TRUE(b.lancado());
    EXPECT_EQ(b.lancado()->codigo, ts.session().fin().qyCcBco.fieldByName(u"Cc_Codigo"_s).asInteger());
    EXPECT_EQ(r->fieldByName(u"Cc_CodBanco"_s).asInteger(), 1);
    EXPECT_EQ(r->fieldByName(u"Cc_DebCre"_s).asString(), u"D"_s);
    EXPECT_TRUE(text::sameCents(r->fieldByName(u"Cc_Valor"_s).asFloat(), 250));
    EXPECT_EQ(r->fieldByName(u"Cc_Historico"_s).asString(), u"Pgto: 26/00501"_s);
    EXPECT_EQ(r->fieldByName(u"Cc_Ref1"_s).asString(), u"26/00501"_s);
    EXPECT_EQ(r->fieldByName(u"Cc_Ref2"_s).asString(), u"Truck"_s);
    EXPECT_EQ(r->fieldByName(u"Cc_Ref3"_s).asString(), u"501"_s);
    EXPECT_EQ(r->fieldByName(u"Cc_DiaHora"_s).asString(), u"CH1"_s);
    EXPECT_TRUE(text::sameCents(saldo(1), -150));
    EXPECT_TRUE(text::sameCents(saldo(2), 0));
}

// The date window of the bank: 30 days with Ed_CheckBco "True", 90 otherwise.
TEST_F(CustoBcoPgtoTest, TheDateWindow)
{
    struct Caso {
        int dias;
        const char* checkBco;
        bool aceita;
    };
    for (const Caso& c : {Caso{31, "True", false}, Caso{-31, "True", false}, Caso{30, "True", true},
                          Caso{91, "False", false}, Caso{90, "False", true}}) {
        SCOPED_TRACE(c.dias);
        ts.session().constantes().Ed_CheckBco = QString::fromUtf8(c.checkBco);
        const int antes = movimentos();
        TF_CustoBcoPgto b;
        prepara(b, 10, kHoje.addDays(-c.dias).toString(u"dd/MM/yyyy"_s));
        escolhe(b, 1);
        b.EdCheque->setText(u"1"_s);
        ts.messages().clear();
        b.SB_Confirmar->click();
        EXPECT_EQ(movimentos(), antes + (c.aceita ? 1 : 0));
        EXPECT_EQ(textos().size(), c.aceita ? 0 : 1);
        if (!c.aceita)
            EXPECT_TRUE(textos().value(0).startsWith(u"Data inválida."_s));
    }
}

// The payment date as a clerk's keys give it: entered backwards from
// "Cheque" with Shift+Tab, a whole date typed is the date, as after Tab; a
// whole date pasted, the cursor at the end or in the middle of the date
// shown, replaces it. The movement is written on that date.
TEST_F(CustoBcoPgtoTest, AWholeDateTypedAfterShiftTabOrPastedIsThePaymentDate)
{
    // A click between the day and the month of the date shown.
    const auto noMeio = [](QLineEdit& l) {
        QStyleOptionFrame opt;
        opt.initFrom(&l);
        const QRect r = l.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &l);
        QTest::mouseClick(&l, Qt::LeftButton, {},
                          QPoint(r.left() + 2 + l.fontMetrics().horizontalAdvance(l.text().left(4)), r.center().y()));
    };
    const auto deCheque = [](const QString& data) {
        return [data](TF_CustoBcoPgto& b, QLineEdit&) {
            QTest::mouseClick(b.EdCheque, Qt::LeftButton);
            QTest::keyClick(b.EdCheque, Qt::Key_Tab, Qt::ShiftModifier);
            QTest::keyClicks(QApplication::focusWidget(), data);
        };
    };
    const auto cola = [](QWidget& w, const QString& data) {
        QApplication::clipboard()->setText(data);
        QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
    };
    const struct {
        const char* como;
        std::function<void(TF_CustoBcoPgto&, QLineEdit&)> passos;
        QDate data;
    } casos[] = {
        {"Shift+Tab from Cheque", deCheque(u"04/05/2026"_s), QDate(2026, 5, 4)},
        {"Shift+Tab from Cheque, short date", deCheque(u"1/5/2026"_s), QDate(2026, 5, 1)},
        {"Ctrl+V at the end",
         [&](TF_CustoBcoPgto& b, QLineEdit& l) {
             QTest::mouseClick(&l, Qt::LeftButton);
             QTest::keyClick(b.DEdData, Qt::Key_End);
             cola(*b.DEdData, u"30/04/2026"_s);
         },
         QDate(2026, 4, 30)},
        {"Ctrl+V in the middle",
         [&](TF_CustoBcoPgto& b, QLineEdit& l) {
             noMeio(l);
             cola(*b.DEdData, u"18/04/2026"_s);
         },
         QDate(2026, 4, 18)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        const int antes = movimentos();
        TF_CustoBcoPgto b;
        b.show();
        QApplication::setActiveWindow(&b);
        prepara(b, 10);
        escolhe(b, 1);
        b.EdCheque->setText(u"1"_s);
        ASSERT_EQ(b.DEdData->value(), kHoje);
        ts.messages().clear();
        c.passos(b, *b.DEdData->findChild<QLineEdit*>());
        EXPECT_EQ(b.DEdData->value(), c.data);
        QTest::mouseClick(b.SB_Confirmar, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(textos(), QStringList());
        ASSERT_EQ(movimentos(), antes + 1);
        EXPECT_EQ(conn().scalar(u"SELECT Cc_Data FROM CtaCorBco ORDER BY Cc_Codigo DESC"_s).toDate(), c.data);
    }
}

// Every way out but "Confirmar" leaves "Cancela" without a question and
// writes nothing; a failed balance change too, the dialog staying open.
TEST_F(CustoBcoPgtoTest, EveryOtherWayOutCancels)
{
    using Saida = std::function<void(TF_CustoBcoPgto&)>;
    const std::pair<const char*, Saida> saidas[] = {
        {"Cancelar", [](TF_CustoBcoPgto& b) { b.SB_Cancelar->click(); }},
        {"Fechar", [](TF_CustoBcoPgto& b) { b.SB_Fechar->click(); }},
        {"Escape", [](TF_CustoBcoPgto& b) { b.reject(); }},
        {"close", [](TF_CustoBcoPgto& b) { b.close(); }},
    };
    for (const auto& [nome, sai] : saidas) {
        SCOPED_TRACE(nome);
        TF_CustoBcoPgto b;
        b.show();
        prepara(b, 10);
        escolhe(b, 1);
        b.EdCheque->setText(u"1"_s);
        ts.messages().clear();
        sai(b);
        EXPECT_FALSE(b.isVisible());
        EXPECT_EQ(textos(), QStringList());
        EXPECT_FALSE(b.lancado());
    }
    TF_CustoBcoPgto b;
    b.show();
    prepara(b, 10);
    escolhe(b, 1);
    b.EdCheque->setText(u"1"_s);
    testsupport::injectFault(conn(), u"Banco"_s, u"UPDATE"_s);
    b.SB_Confirmar->click();
    testsupport::removeFault(conn(), u"Banco"_s, u"UPDATE"_s);
    EXPECT_TRUE(b.isVisible());
    EXPECT_EQ(movimentos(), 0);
    EXPECT_TRUE(text::sameCents(saldo(), 100));
    EXPECT_EQ(ts.session().constantes().EdLocSigla, u"R$"_s);
    ts.session().constantes().EdLocSigla = u"US$"_s;
    TF_CustoBcoPgto e;
    prepara(e, 1);
    EXPECT_EQ(e.L_Valor->text(), u"Valor US$"_s);
}

// The owner given in EdRef and EdCod (a master's) wins over the house
// TDM_Serv.qyServ stands on; list-only shows the owner's movements oldest
// first and writes nothing.
TEST_F(CustoBcoPgtoTest, TheOwnerGivenAndTheListOnlyMode)
{
    {
        TF_CustoBcoPgto b;
        b.EdRef->setText(u"M26/0007"_s);
        b.EdCod->setText(u"7"_s);
        prepara(b, 20);
        escolhe(b, 1);
        b.EdCheque->setText(u"1"_s);
        b.SB_Confirmar->click();
    }
    EXPECT_EQ(conn().scalar(u"SELECT Cc_Historico FROM CtaCorBco"_s).toString(), u"Pgto: M26/0007"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Cc_Ref1 FROM CtaCorBco"_s).toString(), u"M26/0007"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Cc_Ref3 FROM CtaCorBco"_s).toString(), u"7"_s);
    conn().exec(u"INSERT INTO CtaCorBco (Cc_Codigo, Cc_CodBanco, Cc_Data, Cc_Ref1, Cc_Valor, Cc_DiaHora) VALUES "
                u"(900, 2, :d1, 'M26/0007', 5, 'A'), (901, 1, :d2, 'OUTRA', 6, 'B')"_s,
                {{u"d1"_s, kHoje.addDays(-3)}, {u"d2"_s, kHoje.addDays(-9)}});
    const int antes = movimentos();
    TF_CustoBcoPgto b;
    b.EdRef->setText(u"M26/0007"_s);
    b.EdCod->setText(u"7"_s);
    b.SB_Banco->setEnabled(false);
    prepara(b, 0, QString());
    db::Query& m = ts.session().fin().qyMostra;
    QStringList cheques;
    for (m.first(); !m.eof(); m.next())
        cheques << m.fieldByName(u"Cc_DiaHora"_s).asString() + u" "_s + m.fieldByName(u"Bc_Nome"_s).asString();
    EXPECT_EQ(cheques, (QStringList{u"A BANCO DOIS"_s, u"1 BANCO UM"_s}));
    EXPECT_FALSE(b.SB_Confirmar->isEnabled());
    b.SB_BancoClick();
    EXPECT_EQ(ts.screens().pending(), 0);
    b.SB_Fechar->click();
    EXPECT_EQ(movimentos(), antes);
}

} // namespace
