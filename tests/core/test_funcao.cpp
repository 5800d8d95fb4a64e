// The session routines: rights, login log, user card, currency symbol, bank
// balance, company header, version check, result-sheet locks and signature.
#include "support/TestSession.h"

#include "company/U_Endereco.h"
#include "platform/db/Connection.h"
#include "platform/sys/Sys.h"
#include "data/U_DM_Cad1.h"
#include "bank/MovimentoBanco.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "users/U_SenhaMostra.h"

#include <QBuffer>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <thread>

using testsupport::TestSession;

namespace {

// Exercises the free routines that work on the current session: the tests fill session constants
// or table rows, call a routine, then check the rows, the recorded messages and the session fields
// it left. No session or connection is passed to the routines, so the fixture's TestSession has to
// exist with its stores logged in before a call. Messages pile up within a test, so a count is a
// running total unless the test clears it.
class FuncaoTest : public ::testing::Test {
protected:
    FuncaoTest() { ts.loginStores(); }
    db::Connection& conn() { return ts.session().connection(); }
    TF_Constantes& c() { return ts.session().constantes(); }
    TestSession ts;
};

} // namespace

TEST_F(FuncaoTest, RightsAreHeldOnlyByTheExactTextTrue)
{
    const struct { const char* value; bool held; } cases[] = {
        {"True", true}, {"False", false}, {"true", false}, {"TRUE", false}, {"E_Niv24", false}};
    for (const auto& k : cases) {
        // Cleared for each case, as the counts below must show that TemNivelSemAviso is silent and
        // that a refusal by TemNivel adds exactly one message.
        ts.messages().clear();
        c().E_Niv[24] = QString::fromLatin1(k.value);
        EXPECT_EQ(TemNivelSemAviso(QStringLiteral("24")), k.held) << k.value;
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(TemNivel(QStringLiteral("24")), k.held) << k.value;
        if (k.held) {
            EXPECT_EQ(ts.messages().count(), 0);
        } else {
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Necessário autorização. (24)"));
            EXPECT_EQ(ts.messages().shown().back().kind, 2);
        }
    }
}

TEST_F(FuncaoTest, LoginLogRowPurgeAndLogoutStamp)
{
    c().ENome = QStringLiteral("ANA");
    c().EUsuCodigo = QStringLiteral("7");
    c().EVersao = QStringLiteral("01.05.25");
    c().EDataServ = QStringLiteral("15/04/2025");
    // Rows of earlier months: one before 01/02 goes, the one of 01/02 stays.
    for (const char* day : {"2025-01-31", "2025-02-01"})
        conn().exec(QStringLiteral("INSERT INTO S_LogSenha (LS_Codigo, LS_DataIN) VALUES (:c, :d)"),
                    {{QStringLiteral("c"), day[9] == '1' && day[6] == '1' ? 9001 : 9002},
                     {QStringLiteral("d"), QDate::fromString(QString::fromLatin1(day), Qt::ISODate)}});
    // With the login on 15/04 the purge limit is 01/02, the first day of the month two months
    // back. The seeded rows sit on either side of it: 9001 on 31/01 goes and 9002 on 01/02 stays.
    ts.fixClock(QDateTime(QDate(2025, 4, 15), QTime(8, 30, 5)));
    GravaLogSenha(QStringLiteral("U_Inicio"), QStringLiteral("Botão OK"), QStringLiteral("Tela de Login do Sistema"),
                  QString(), QString(), QString());
    EXPECT_EQ(ts.messages().count(), 0);
    // The key of the new row stays in the session as text, and GravaSaidaLogSenha later needs it
    // to find the row to stamp.
    const int code = c().ECodLogSen.toInt();
    ASSERT_GT(code, 0);

    db::Query q(&conn());
    q.SQL << QStringLiteral("SELECT * from S_LogSenha order by LS_DataIN");
    q.open();
    ASSERT_EQ(q.recordCount(), 2) << "the row of 31/01 is purged";
    q.first();
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_DataIN")).asDate(), QDate(2025, 2, 1));
    q.last();
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_Codigo")).asInteger(), code);
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_DataIN")).asDate(), QDate(2025, 4, 15));
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_HoraIN")).asDateTime().time(), QTime(8, 30, 5));
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_Ano")).asInteger(), 2025);
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_LogWindows")).asString(), sys::osUserName());
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_Maquina")).asString(), sys::hostName());
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_LogKelmora")).asString(), QStringLiteral("ANA"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_CodKelmora")).asInteger(), 7);
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_Opera1")).asString(), QStringLiteral("Botão OK"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_Versao")).asString(), QStringLiteral("01.05.25"));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("LS_DataOUT")).isNull());
    q.close();

    ts.fixClock(QDateTime(QDate(2025, 4, 15), QTime(18, 2, 0)));
    GravaSaidaLogSenha();
    // The SQL is a list of lines that << appends to, so without the clear the second select would
    // be joined to the first.
    q.SQL.clear();
    q.SQL << QStringLiteral("SELECT * from S_LogSenha where LS_Codigo = :c");
    q.paramByName(QStringLiteral("c")).setAsInteger(code);
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_DataOUT")).asDate(), QDate(2025, 4, 15));
    EXPECT_EQ(q.fieldByName(QStringLiteral("LS_HoraOUT")).asDateTime().time(), QTime(18, 2, 0));
}

TEST_F(FuncaoTest, AFailedLogInsertIsInvisibleAndTheLoginGoesOn)
{
    c().EDataServ = QStringLiteral("15/04/2025");
    // The next key drawn collides with a row already there: the insert fails.
    conn().exec(QStringLiteral("INSERT INTO S_LogSenha (LS_Codigo, LS_DataIN) VALUES (1, :d)"), {{QStringLiteral("d"), QDate(2025, 4, 1)}});
    // Both branches make 1 the next key. In PostgreSQL, setval with false means that nextval
    // returns the given value itself; the key table used otherwise holds the last key drawn, so 0
    // leads to 1.
    if (conn().engine() == db::Engine::PostgreSQL)
        conn().exec(QStringLiteral("SELECT setval('key_logsenha', 1, false)"));
    else
        conn().exec(QStringLiteral("INSERT INTO truck_keys (tabela, ultimo) VALUES ('logsenha', 0)"));
    GravaLogSenha(QStringLiteral("U_Inicio"), QString(), QString(), QString(), QString(), QString());
    EXPECT_EQ(ts.messages().count(), 0);
    // A failed insert leaves "0", the same value as when no code is kept, so a later logout has no
    // row to stamp.
    EXPECT_EQ(c().ECodLogSen, QStringLiteral("0"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM S_LogSenha")).toInt(), 1);
    // The row that could not be stored must not stay pending in the session's query, where a later
    // use would meet it again.
    EXPECT_FALSE(ts.session().cad1().qyLogSen.updatesPending());
}

TEST_F(FuncaoTest, OtherUnitsKeepNoLogCode)
{
    c().EDataServ = QStringLiteral("15/04/2025");
    GravaLogSenha(QStringLiteral("U_Outra"), QString(), QString(), QString(), QString(), QString());
    EXPECT_EQ(c().ECodLogSen, QStringLiteral("0"));
    GravaSaidaLogSenha(); // nothing to stamp
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM S_LogSenha WHERE LS_DataOUT IS NOT NULL")).toInt(), 0);
}

TEST_F(FuncaoTest, VersionCheck)
{
    c().ECheckVer1 = QStringLiteral("30/04/2025");
    EXPECT_TRUE(ConfereVersao()) << "empty table";
    conn().exec(QStringLiteral("INSERT INTO Versao (Truck) VALUES (:v)"), {{QStringLiteral("v"), QDate(2025, 4, 30)}});
    EXPECT_TRUE(ConfereVersao());
    EXPECT_EQ(ts.messages().count(), 0);
    // One stored date is later and one earlier than 30/04/2025. Both are refused, so the check is
    // for equality and an older date in the table fails too.
    for (const QDate& stored : {QDate(2025, 5, 10), QDate(2025, 4, 1)}) {
        conn().exec(QStringLiteral("UPDATE Versao SET Truck = :v"), {{QStringLiteral("v"), stored}});
        EXPECT_FALSE(ConfereVersao());
        EXPECT_EQ(ts.messages().lastText(),
                  QStringLiteral("Necessário atualizar esta versão.\r\rVersão em uso: 30/04/2025\r\rVersão Nova: %1\r\r"
                                 "Operação será Cancelada.").arg(stored.toString(QStringLiteral("dd/MM/yyyy"))));
        EXPECT_EQ(ts.messages().shown().back().kind, 2);
    }
}

TEST_F(FuncaoTest, ResultSheetLocks)
{
    EXPECT_FALSE(ChecaFinalizacaoMaster(5).isValid());
    EXPECT_FALSE(ChecaAuditoriaMaster(5).isValid());
    EXPECT_FALSE(ChecaFinalizacaoReserva(6).isValid());
    EXPECT_FALSE(ChecaAuditoriaReserva(6).isValid());
    EXPECT_EQ(ts.messages().count(), 0) << "no result sheet: silent";
    // Masters are looked up in S_CostSheet by Cs_CodMaster and reservations in S_Cost_Serv by
    // Cs_CodReser. Each row gets just one of the two dates, so the other check on it has to return
    // an invalid date without a message.
    conn().exec(QStringLiteral("INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza) VALUES (1, 5, :d)"),
                {{QStringLiteral("d"), QDate(2025, 3, 31)}});
    conn().exec(QStringLiteral("INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser, Cs_Auditoria) VALUES (1, 6, :d)"),
                {{QStringLiteral("d"), QDate(2025, 2, 28)}});
    EXPECT_EQ(ChecaFinalizacaoMaster(5), QDate(2025, 3, 31));
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Finalização Financeira: 31/03/2025"));
    EXPECT_FALSE(ChecaAuditoriaMaster(5).isValid());
    EXPECT_EQ(ChecaAuditoriaReserva(6), QDate(2025, 2, 28));
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Auditoria: 28/02/2025"));
    EXPECT_FALSE(ChecaFinalizacaoReserva(6).isValid());
    EXPECT_EQ(ts.messages().count(), 2);
}

TEST_F(FuncaoTest, BankBalanceMovesOnTheServerEvenFromTwoWorkstationsAtOnce)
{
    conn().exec(QStringLiteral("INSERT INTO Banco (Bc_Codigo, Bc_Saldo) VALUES (3, 100)"));
    // This bank is given no balance. Adding to NULL gives NULL in SQL, so the routine has to treat
    // it as 0 to arrive at 10.
    conn().exec(QStringLiteral("INSERT INTO Banco (Bc_Codigo) VALUES (4)"));
    AtualizaSaldoBanco(3, -50);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT Bc_Saldo FROM Banco WHERE Bc_Codigo = 3")).toDouble(), 50.0);
    AtualizaSaldoBanco(4, 10);
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT Bc_Saldo FROM Banco WHERE Bc_Codigo = 4")).toDouble(), 10.0);

    const db::ConnectionSettings settings = ts.database().settings();
    // Each thread opens its own connection, as a second workstation would. The settings are
    // captured by reference, which holds because both threads are joined before the test ends.
    auto worker = [&settings] {
        db::Connection w;
        w.open(settings);
        for (int i = 0; i < 100; ++i) {
            db::Transaction tx(w);
            // The new balance is computed inside the UPDATE. Reading it first and writing back the
            // result would let one thread overwrite another's change.
            w.exec(QStringLiteral("UPDATE Banco set Bc_Saldo = COALESCE(Bc_Saldo, 0) + :v where Bc_Codigo = 3"),
                   {{QStringLiteral("v"), 1.0}});
            tx.commit();
        }
    };
    std::thread a(worker), b(worker);
    // From 50, two workers add 100 each while this thread takes 100 away: 50 + 200 - 100 = 150,
    // provided that no update is lost.
    for (int i = 0; i < 100; ++i)
        AtualizaSaldoBanco(3, -1);
    // Joining comes before the read so that every update is in; a std::thread destroyed while
    // still joinable would also end the program.
    a.join();
    b.join();
    EXPECT_DOUBLE_EQ(conn().scalar(QStringLiteral("SELECT Bc_Saldo FROM Banco WHERE Bc_Codigo = 3")).toDouble(), 150.0);
}

TEST_F(FuncaoTest, UserCardAndCurrencySymbol)
{
    MostraUsuario(QString());
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Pesquisa em Branco."));
    MostraUsuario(QStringLiteral("NINGUEM"));
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Usuário Deletado"));
    conn().exec(QStringLiteral("INSERT INTO CadSenha (Sen_Codigo, Sen_Nome, Sen_Assina, Sen_Cidade) VALUES (1, 'ANA', 'Ana Souza', 'SANTOS')"));
    QString shownName, shownCity;
    // The handler stands in for the user at the card: it copies the texts out for the checks below
    // and returns 1 as the dialog's result.
    ts.screens().add<TF_SenhaMostra>([&](TF_SenhaMostra& card) {
        shownName = card.E_Nom->text();
        shownCity = card.E_Cid->text();
        return 1;
    });
    // Lower case still finds the row of 'ANA', and the card shows the name from Sen_Assina rather
    // than the login name.
    MostraUsuario(QStringLiteral("ana"));
    EXPECT_EQ(shownName, QStringLiteral("Ana Souza"));
    EXPECT_EQ(shownCity, QStringLiteral("SANTOS"));
    EXPECT_EQ(ts.messages().count(), 2);

    conn().exec(QStringLiteral("INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (2, 'US$')"));
    EXPECT_EQ(PegaSiglaMoeda(2), QStringLiteral("US$"));
    EXPECT_EQ(PegaSiglaMoeda(99), QString());
}

TEST_F(FuncaoTest, CompanyHeader)
{
    TF_Endereco e;
    // With the phone blank, the separator before the fax stays, so the line of numbers starts with
    // " - ".
    e.EditFone.clear();
    MontaCabecalho(e, QStringLiteral("CNPJ"));
    const EnderecoVars& v = ts.session().endereco;
    EXPECT_EQ(v.CabRazao, e.EditRazao);
    EXPECT_EQ(v.CabEndereco, e.EditEnd1 + QStringLiteral(" - ") + e.EditEnd2);
    EXPECT_EQ(v.CabFones, QStringLiteral(" - ") + e.EditFax + QStringLiteral(" - ") + e.EditCep) << "an empty phone with a fax";
    EXPECT_EQ(v.CabDocumento, e.EditCGC);
    e.SiteGeral = QStringLiteral("www.tavro.com.br");
    // The second argument makes the choice: with "CNPJ" the document line was EditCGC, and now it
    // takes SiteGeral.
    MontaCabecalho(e, QString());
    EXPECT_EQ(v.CabDocumento, QStringLiteral("www.tavro.com.br"));
}

TEST_F(FuncaoTest, SignaturePictureIsDecodedSafely)
{
    c().EUsuCodigo = QStringLiteral("7");
    CarregaAssinatura();
    EXPECT_TRUE(ts.session().funcao().Image_Assina.isNull()) << "no row";

    QImage sig(40, 10, QImage::Format_RGB32);
    sig.fill(Qt::blue);
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    sig.save(&buf, "PNG");
    // The row is found by Csr_CodSenha, 7 as in EUsuCodigo, and not by its own key 1.
    conn().exec(QStringLiteral("INSERT INTO CadSenhaRH (Csr_Codigo, Csr_CodSenha, Csr_Assina) VALUES (1, 7, :p)"),
                {{QStringLiteral("p"), png}});
    CarregaAssinatura();
    EXPECT_EQ(ts.session().funcao().Image_Assina.size(), QSize(40, 10));

    // The bytes begin like a PNG but cannot be decoded. The 40 by 10 picture loaded before has to
    // be dropped, or the session would keep a signature that no longer matches the table.
    conn().exec(QStringLiteral("UPDATE CadSenhaRH SET Csr_Assina = :p"), {{QStringLiteral("p"), QByteArray("\x89PNG broken")}});
    CarregaAssinatura();
    EXPECT_TRUE(ts.session().funcao().Image_Assina.isNull());
    c().EUsuCodigo = QStringLiteral("EUsuCodigo");
    CarregaAssinatura(); // not a number: user 0
    EXPECT_TRUE(ts.session().funcao().Image_Assina.isNull());
}
