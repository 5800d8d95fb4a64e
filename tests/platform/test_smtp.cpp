// The SMTP sender against a real server on 127.0.0.1 in its three security
// modes, with the certificate the test made.
#include "support/SmtpServer.h"
#include "support/TestSession.h"
#include "platform/mail/Smtp.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::SmtpServer;

namespace {

// Sends mail through smtp::send to a local test server and compares what the server recorded, read
// back as JSON, with what was sent. The two helpers build settings and a message that work as they
// stand; each test takes fresh ones and changes only what it is about. A server must be running
// before its settings are built, because its port and certificate file are copied from it.
// Messages pile up in a server for as long as it lives, so the tests that send more than once on
// one server check running counts.
smtp::Server servidor(const SmtpServer& s, smtp::Security sec)
{
    smtp::Server v;
    v.host = u"127.0.0.1"_s;
    v.port = s.port();
    v.security = sec;
    v.login = true;
    v.user = u"conta@exemplo.com"_s;
    v.password = u"segredo"_s;
    v.caFile = s.caFile();
    v.connectTimeoutSeconds = 10;
    return v;
}

// Two To addresses and one blind copy make three envelope recipients. The non-ASCII subject and
// second file name, the NUL and 0xFF bytes and the CRLF pairs are there to show damage by encoding
// on the way.
smtp::Message mensagem()
{
    smtp::Message m;
    m.from = u"usuario@exemplo.com"_s;
    m.replyTo = u"usuario@exemplo.com"_s;
    m.receiptTo = u"usuario@exemplo.com"_s;
    m.to = {u"cliente@destino.com"_s, u"outro@destino.com"_s};
    m.bcc = {u"usuario@exemplo.com"_s};
    m.subject = u"Aviso São"_s;
    m.body = {u"Prezado,"_s, u"segue o aviso de chegada."_s};
    // The length is given because the data holds a NUL: 8 characters of "%PDF-1.4" and 3 raw bytes
    // make 11. Without it the array would end after the 8th.
    m.attachments = {{u"aviso.pdf"_s, QByteArray("%PDF-1.4\x00\x01\xff", 11)},
                     {u"lista ação.txt"_s, QByteArray("linha 1\r\nlinha 2\r\n")}};
    return m;
}

// The server's mode and the client's security have to match for the message to arrive. The name
// becomes the suffix of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct Modo {
    SmtpServer::Mode servidor;
    smtp::Security seguranca;
    const char* nome;
};

class SmtpModes : public ::testing::TestWithParam<Modo> {};

} // namespace

TEST_P(SmtpModes, TheMessageArrivesWhole)
{
    SmtpServer s(GetParam().servidor);
    ASSERT_TRUE(s.running());
    smtp::Server v = servidor(s, GetParam().seguranca);
    // The settings ask for a login, so without this permission the unencrypted mode would stop at
    // Stage::PlainLogin and send nothing.
    v.allowPlainLogin = GetParam().seguranca == smtp::Security::None;
    const smtp::Result r = smtp::send(v, mensagem());
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    const QJsonArray msgs = s.messages();
    // An ASSERT, since the next line reads the first element.
    ASSERT_EQ(msgs.size(), 1);
    const QJsonObject m = msgs[0].toObject();
    EXPECT_EQ(m["login"].toString(), u"conta@exemplo.com"_s);
    EXPECT_EQ(m["mail_from"].toString(), u"usuario@exemplo.com"_s);
    const QJsonArray rcpt = m["rcpt_tos"].toArray();
    ASSERT_EQ(rcpt.size(), 3);
    // The To addresses come first in the envelope, so index 2 is the blind copy.
    EXPECT_EQ(rcpt[2].toString(), u"usuario@exemplo.com"_s);
    const QJsonObject h = m["headers"].toObject();
    EXPECT_EQ(h["Subject"].toString(), u"Aviso São"_s);
    // The decoded subject alone would not show how it travelled; the raw header has to be a Base64
    // encoded word.
    EXPECT_TRUE(m["raw_subject"].toString().startsWith(u"=?UTF-8?B?"_s)) << m["raw_subject"].toString().toStdString();
    EXPECT_EQ(h["Reply-To"].toString(), u"usuario@exemplo.com"_s);
    EXPECT_EQ(h["Disposition-Notification-To"].toString(), u"usuario@exemplo.com"_s);
    EXPECT_TRUE(h["To"].toString().contains(u"outro@destino.com"_s));
    for (const QJsonValue& n : m["header_names"].toArray())
        EXPECT_NE(n.toString().toLower(), u"bcc"_s) << "the blind copy stays in the envelope";
    EXPECT_EQ(m["body"].toString().trimmed(), u"Prezado,\r\nsegue o aviso de chegada."_s);
    const QJsonArray a = m["attachments"].toArray();
    ASSERT_EQ(a.size(), 2);
    const smtp::Message esperado = mensagem();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a[i].toObject()["name"].toString(), esperado.attachments[i].fileName);
        // JSON text cannot carry raw bytes, so the data comes as Base64 and is decoded before the
        // comparison byte by byte.
        EXPECT_EQ(QByteArray::fromBase64(a[i].toObject()["data"].toString().toLatin1()), esperado.attachments[i].data);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, SmtpModes,
                         ::testing::Values(Modo{SmtpServer::Plain, smtp::Security::None, "plain"},
                                           Modo{SmtpServer::ImplicitTls, smtp::Security::Ssl, "ssl"},
                                           Modo{SmtpServer::StartTls, smtp::Security::StartTls, "tls"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// Each failure names its stage and delivers nothing.
TEST(Smtp, FailuresNameTheirStageAndDeliverNothing)
{
    SmtpServer s(SmtpServer::StartTls);
    ASSERT_TRUE(s.running());
    // Each case makes its change to settings and a message that would otherwise be delivered, so
    // the stage reached comes from that change.
    struct Caso {
        const char* nome;
        std::function<void(smtp::Server&, smtp::Message&)> muda;
        smtp::Stage estagio;
    };
    const std::vector<Caso> casos = {
        {"wrong password", [](smtp::Server& v, smtp::Message&) { v.password = u"errada"_s; }, smtp::Stage::Connect},
        {"login without TLS, not allowed: refused before connecting",
         [](smtp::Server& v, smtp::Message&) { v.security = smtp::Security::None; }, smtp::Stage::PlainLogin},
        {"sender refused: no TLS, so no login, where the server wants both",
         [](smtp::Server& v, smtp::Message&) {
             v.security = smtp::Security::None;
             // With the permission given, the attempt gets past the PlainLogin refusal of the case
             // before and fails only at Send.
             v.allowPlainLogin = true;
         },
         smtp::Stage::Send},
        {"certificate of an unknown authority",
         [](smtp::Server& v, smtp::Message&) { v.caFile = u"/etc/ssl/certs/ca-certificates.crt"_s; },
         smtp::Stage::Connect},
        {"no server on the port", [](smtp::Server& v, smtp::Message&) { v.port = SmtpServer::freePort(); },
         smtp::Stage::Connect},
        {"refused recipient",
         [](smtp::Server&, smtp::Message& m) { m.to << u"recusado@destino.com"_s; }, smtp::Stage::Send},
        {"line break in a recipient",
         [](smtp::Server&, smtp::Message& m) { m.to = QStringList{u"a@b.com\r\nBcc: x@y.com"_s}; },
         smtp::Stage::Message},
        {"two addresses in one", [](smtp::Server&, smtp::Message& m) { m.to = QStringList{u"a@b.com,c@d.com"_s}; },
         smtp::Stage::Message},
    };
    for (const Caso& c : casos) {
        // Built anew in each round, so that no case inherits the change of an earlier one.
        smtp::Server v = servidor(s, smtp::Security::StartTls);
        smtp::Message m = mensagem();
        c.muda(v, m);
        const smtp::Result r = smtp::send(v, m);
        EXPECT_EQ(int(r.stage), int(c.estagio)) << c.nome << ": " << r.detail.toStdString();
        EXPECT_FALSE(r.detail.contains(u"segredo"_s)) << c.nome;
    }
    // One server serves all the cases, so this single count covers every one of them.
    EXPECT_EQ(s.messages().size(), 0);
}

TEST(Smtp, ALineBreakInTheSubjectMakesNoHeader)
{
    smtp::Message m = mensagem();
    m.subject = u"Aviso\r\nBcc: intruso@fora.com"_s;
    const QByteArray texto = smtp::buildMessage(m, QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    // The line break becomes one space and the rest stays as subject text; a line break in a
    // recipient, by contrast, is refused at Stage::Message.
    EXPECT_TRUE(texto.contains("Subject: Aviso Bcc: intruso@fora.com\r\n"));
    EXPECT_FALSE(texto.contains("\r\nBcc:"));
    // Also catches a bare LF before the name, which the CRLF check above would miss.
    EXPECT_FALSE(texto.contains("\nBcc:"));
}

// Without TLS the password would cross the network in clear: a login is sent
// only where it was allowed; a send without login goes as before.
TEST(Smtp, APlainConnectionLogsInOnlyWhereAllowed)
{
    SmtpServer s(SmtpServer::Plain);
    ASSERT_TRUE(s.running());
    struct Caso {
        bool login, permitido;
        smtp::Stage estagio;
        const char* login_recebido; // nullptr: nothing arrives
    };
    const Caso casos[] = {
        {true, false, smtp::Stage::PlainLogin, nullptr},
        {false, false, smtp::Stage::Sent, ""},
        {true, true, smtp::Stage::Sent, "conta@exemplo.com"},
    };
    // Messages expected so far: 0 after the refused case, then 1, then 2.
    int chegadas = 0;
    for (const Caso& c : casos) {
        smtp::Server v = servidor(s, smtp::Security::None);
        v.login = c.login;
        v.allowPlainLogin = c.permitido;
        const smtp::Result r = smtp::send(v, mensagem());
        EXPECT_EQ(int(r.stage), int(c.estagio)) << r.detail.toStdString();
        EXPECT_FALSE(r.detail.contains(u"segredo"_s));
        // The pointer decides, not the text: any text set here means a message must arrive.
        if (c.login_recebido) {
            const QJsonArray msgs = s.messages();
            ASSERT_EQ(msgs.size(), ++chegadas);
            // The newest message is the last one; those before it belong to earlier cases.
            EXPECT_EQ(msgs.last().toObject()["login"].toString(), QString::fromUtf8(c.login_recebido));
        } else {
            EXPECT_EQ(s.messages().size(), chegadas) << "nothing connected, nothing arrives";
        }
    }
}
