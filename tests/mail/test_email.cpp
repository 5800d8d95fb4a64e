// The e-mail composer: its settings from the user's row and the installation,
// its checks, and real sends to a server on 127.0.0.1.
#include "support/SmtpServer.h"
#include "support/TestSession.h"
#include "company/U_Endereco.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaPre.h"
#include "mail/U_EMail.h"
#include "mail/U_EmailCadProcura.h"
#include "platform/db/Connection.h"
#include "platform/ui/DBGrid.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/FileDialog.h"
#include "data/U_DM_Cad1.h"
#include "session/U_Constantes.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using testsupport::SmtpServer;

namespace {

// The mail settings of the user's row.
struct Conta {
    // Both flags off means a plain connection. The defaults ask for a login, so a case built on
    // them is refused unless mail/allowPlainLogin is set.
    bool ssl = false;
    bool tls = false;           // Nivel40
    QVariant authType = true;   // null: empty
    QString host = u"127.0.0.1"_s;
    QVariant porta;             // null: the installation's
    QString authUser = u"conta@exemplo.com"_s;
    QString authPass = u"segredo"_s;
};

// Base of the tests here: a logged-in session whose user exists twice, in the session's constants
// and as row 7 of CadSenha. A test writes the mail settings with conta() first and then opens a
// composer with compoe().
class EmailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The login comes first, since the constants and the connection used below belong to the
        // session.
        ts.loginStores();
        TF_Constantes& c = ts.session().constantes();
        c.EEmail = u"usuario@exemplo.com"_s;
        c.ENome = u"JOAO"_s;
        c.EUsuCodigo = u"7"_s;
        // The row has to exist under the code in EUsuCodigo: conta() only updates SEN_Codigo 7 and
        // would change nothing without it.
        conn().exec(u"INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, Sen_Email) VALUES (7, 'JOAO', 'usuario@exemplo.com')"_s);
    }

    db::Connection& conn() { return ts.session().connection(); }

    // Writes the mail settings into the user's row. With a server given, an empty port becomes the
    // server's port and its CA file goes into the settings; without one, a null port stays null in
    // the row.
    void conta(const Conta& k, const SmtpServer* s = nullptr)
    {
        // A port set by the caller wins over the server's, so a case can pass the server and still
        // point at a port where nothing listens.
        QVariant porta = k.porta;
        if (s && porta.isNull())
            porta = QString::number(s->port());
        // Sen_HostBit is always set here, so the row's own host counts. ConnectionBox switches it
        // off to see the installation's host.
        conn().exec(u"UPDATE CadSenha SET Sen_SSLBit = :ssl, Nivel40 = :tls, Sen_AuthType = :auth, Sen_HostBit = :hb, "
                    u"Sen_HostNovo = :host, Sen_PortaEmail = :porta, Sen_AuthUser = :u, Sen_AuthPass = :p "
                    u"WHERE SEN_Codigo = 7"_s,
                    {{u"ssl"_s, k.ssl}, {u"tls"_s, k.tls}, {u"auth"_s, k.authType}, {u"hb"_s, true},
                     {u"host"_s, k.host}, {u"porta"_s, porta}, {u"u"_s, k.authUser}, {u"p"_s, k.authPass}});
        if (s)
            ts.session().settings().setValue(u"mail/caFile"_s, s->caFile());
    }

    // A file in the test's folder.
    QString arquivo(const QString& nome, const QByteArray& bytes)
    {
        const QString path = ts.folder() + u"/"_s + nome;
        QFile f(path);
        // WriteOnly truncates, so a loop can write the same name again in each case.
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        // The destructor of f closes the file on return, so the bytes are written out before the
        // caller attaches the path.
        return path;
    }

    // A composer shown and filled as a caller does.
    std::unique_ptr<TF_Email> compoe(const QString& tipo = u"interno"_s)
    {
        auto f = std::make_unique<TF_Email>();
        // The kind of message, which decides among other things whether an attachment is required:
        // "Fatura" is refused without one, "interno" is not.
        f->EditParam->setText(tipo);
        f->L_ParaFanta->setText(u"CLIENTE SA"_s);
        f->Ed_Assunto->setText(u"Aviso São"_s);
        // The address ends with its semicolon, as the pickers leave it, so another one can follow
        // on the next line.
        f->MemoPara->setPlainText(u"cliente@destino.com;"_s);
        f->M_Corpo->setPlainText(u"Prezado,\nsegue o aviso."_s);
        // Comes last so that it finds the fields above already filled. A test that sets more
        // fields for it to act on calls it again.
        f->FormShow();
        return f;
    }

public:
    // Public because the cases of ChecksInTheirOrder reach the session through an EmailTest
    // reference, which a protected member would not allow from the derived test class.
    testsupport::TestSession ts;
};

// Pairs the mode the server speaks with the flags the user's row must have to match it. The name
// becomes the last part of the test's name.
struct Modo {
    SmtpServer::Mode servidor;
    bool ssl, tls;
    const char* nome;
};

// Joins the fixture with the parameter, so the parameterised test can use conta(), arquivo() and
// compoe() too.
class EmailModes : public EmailTest, public ::testing::WithParamInterface<Modo> {};

} // namespace

// The message arrives whole in each security mode; in "TLS" mode with login
// the sender is the account while reply-to, receipt and copy stay the user's.
TEST_P(EmailModes, SendsTheWholeMessage)
{
    // Declared before the composer, so it is destroyed after it and is still there for the whole
    // send.
    SmtpServer s(GetParam().servidor);
    ASSERT_TRUE(s.running());
    Conta k;
    k.ssl = GetParam().ssl;
    k.tls = GetParam().tls;
    conta(k, &s);
    // A login without TLS goes only where the installation allows it.
    if (GetParam().servidor == SmtpServer::Plain)
        ts.session().settings().setValue(u"mail/allowPlainLogin"_s, true);
    // "Fatura" belongs to the kinds that carry attachments, so the files added below must travel
    // with it.
    auto f = compoe(u"Fatura"_s);
    // The length is given because the data holds a zero byte: without it the array would end after
    // "%PDF" and the test would miss a file cut at that byte.
    f->AdicionaAnexo(arquivo(u"fatura.pdf"_s, QByteArray("%PDF\x00\xff", 6)));
    // A name outside ASCII and a CRLF in the content: the name must come back decoded and the line
    // end unchanged.
    f->AdicionaAnexo(arquivo(u"relação.txt"_s, "a;b\r\n"));
    // Brings the list on screen up to date with the files added; AdicionaAnexo is called directly
    // here, not through the button.
    f->MostraAnexos();
    ASSERT_EQ(f->lvAnexo->count(), 2);
    f->SB_SendClick();
    EXPECT_EQ(ts.messages().lastText(), u"Mensagem enviada com sucesso"_s);
    EXPECT_EQ(f->EditReturn->text(), u"sucesso"_s);
    const QJsonArray msgs = s.messages();
    // Stops the test here when nothing arrived, since the lines below read the first message.
    ASSERT_EQ(msgs.size(), 1);
    const QJsonObject m = msgs[0].toObject();
    const QJsonObject h = m["headers"].toObject();
    EXPECT_EQ(m["login"].toString(), u"conta@exemplo.com"_s);
    // Only the TLS flag moves the sender to the account. In "ssl" mode the login is the account's
    // as well, yet the sender stays the user's address.
    EXPECT_EQ(m["mail_from"].toString(), GetParam().tls ? u"conta@exemplo.com"_s : u"usuario@exemplo.com"_s);
    EXPECT_EQ(h["Subject"].toString(), u"Aviso São"_s);
    // The Subject compared above is already decoded. The raw form shows that the "ã" was sent as a
    // UTF-8 encoded word and not as bare bytes.
    EXPECT_TRUE(m["raw_subject"].toString().startsWith(u"=?UTF-8?"_s));
    EXPECT_EQ(h["Reply-To"].toString(), u"usuario@exemplo.com"_s);
    EXPECT_EQ(h["Disposition-Notification-To"].toString(), u"usuario@exemplo.com"_s);
    // The second recipient is the copy to the user. It must be in the envelope, while the next
    // check makes sure no Bcc header gives it away.
    EXPECT_EQ(m["rcpt_tos"].toArray(), (QJsonArray{u"cliente@destino.com"_s, u"usuario@exemplo.com"_s}));
    EXPECT_FALSE(h.contains(u"Bcc"_s));
    // The line breaks of the text box, "\n", arrive as CRLF. Trimming drops the line end that
    // closes the body.
    EXPECT_EQ(m["body"].toString().trimmed(), u"Prezado,\r\nsegue o aviso."_s);
    const QJsonArray a = m["attachments"].toArray();
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0].toObject()["name"].toString(), u"fatura.pdf"_s);
    // The server reports the content in base64, as JSON text cannot carry arbitrary bytes.
    // Decoding it allows a comparison byte by byte.
    EXPECT_EQ(QByteArray::fromBase64(a[0].toObject()["data"].toString().toLatin1()), QByteArray("%PDF\x00\xff", 6));
    EXPECT_EQ(a[1].toObject()["name"].toString(), u"relação.txt"_s);
    EXPECT_EQ(QByteArray::fromBase64(a[1].toObject()["data"].toString().toLatin1()), QByteArray("a;b\r\n"));
}

// The last argument names each run after its mode, for example
// Modes/EmailModes.SendsTheWholeMessage/tls. The names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, EmailModes,
                         ::testing::Values(Modo{SmtpServer::Plain, false, false, "plain"},
                                           Modo{SmtpServer::ImplicitTls, true, false, "ssl"},
                                           Modo{SmtpServer::StartTls, false, true, "tls"}),
                         [](const auto& info) { return std::string(info.param.nome); });

// The two check boxes drop the receipt and the copy; an empty or "False"
// authentication connects without an account; the kinds outside the
// attachment list go without one.
TEST_F(EmailTest, OptionsAndKindsWithoutAttachment)
{
    SmtpServer s(SmtpServer::Plain);
    ASSERT_TRUE(s.running());
    struct Caso {
        // A QVariant keeps three states apart: null, false and true. Only true logs in.
        QVariant auth;
        const char* tipo;
        bool semLeitura, semCopia;
    };
    // Read across: the first case has no login, no receipt and one recipient; the second has no
    // login, a receipt and one recipient; the third logs in, has no receipt and keeps both
    // recipients.
    const Caso casos[] = {{QVariant(), "interno", true, true},
                          {false, "Ajuda", false, true},
                          {true, "EditParam", true, false}};
    // Needed by the third case, the only one that logs in, as the server here speaks without TLS.
    ts.session().settings().setValue(u"mail/allowPlainLogin"_s, true);
    // The server keeps the messages of all cases, so n is the index of the one just sent. The
    // ASSERT on "sucesso" guards that index.
    int n = 0;
    for (const Caso& c : casos) {
        Conta k;
        k.authType = c.auth;
        conta(k, &s);
        auto f = compoe(QString::fromLatin1(c.tipo));
        f->CB_Leitura->setChecked(c.semLeitura);
        f->CB_CCopia->setChecked(c.semCopia);
        f->SB_SendClick();
        ASSERT_EQ(f->EditReturn->text(), u"sucesso"_s) << c.tipo << ts.messages().lastText().toStdString();
        const QJsonObject m = s.messages()[n++].toObject();
        EXPECT_EQ(m["login"].isNull(), c.auth != QVariant(true)) << c.tipo;
        EXPECT_EQ(m["headers"].toObject().contains(u"Disposition-Notification-To"_s), !c.semLeitura) << c.tipo;
        EXPECT_EQ(m["rcpt_tos"].toArray().size(), c.semCopia ? 1 : 2) << c.tipo;
        EXPECT_EQ(m["attachments"].toArray().size(), 0);
    }
}

// What the connection box shows; the password is shown nowhere.
TEST_F(EmailTest, ConnectionBox)
{
    Conta k;
    k.tls = true;
    k.host = u"SMTP.Proprio.com"_s;
    // No server is passed, so the port stays null in the row and the box has to fall back to the
    // installation's.
    conta(k);
    auto f = compoe();
    // The host was stored in mixed case and is shown in lower case.
    EXPECT_EQ(f->Edit1->text(), u"smtp.proprio.com"_s);
    EXPECT_EQ(f->L_Hos->text(), u"Diferenciado"_s);
    EXPECT_EQ(f->Edit2->text(), u"465"_s) << "an empty port is the installation's";
    // This matches the part before the @ of the user's own address. The login account would have
    // given "conta".
    EXPECT_EQ(f->Edit3->text(), u"usuario"_s);
    EXPECT_EQ(f->Edit11->text(), u"True/TLS"_s);
    EXPECT_EQ(f->EdUsu->text(), u"JOAO"_s);
    // Goes over every line edit of the form, nested ones included, so a field added later is
    // covered as well.
    for (const QLineEdit* e : f->findChildren<QLineEdit*>())
        EXPECT_FALSE(e->text().contains(u"segredo"_s)) << e->objectName().toStdString();
    for (const QLabel* l : f->findChildren<QLabel*>())
        EXPECT_FALSE(l->text().contains(u"segredo"_s)) << l->objectName().toStdString();

    // Sen_HostNovo keeps its value, yet with Sen_HostBit off the installation's host is shown. The
    // port does not follow that flag: 2525 from the row still counts.
    conn().exec(u"UPDATE CadSenha SET Sen_HostBit = :f, Sen_PortaEmail = '2525', Nivel40 = :f WHERE SEN_Codigo = 7"_s,
                {{u"f"_s, false}});
    // A new composer, because the box shows the row as it was when the form was opened.
    auto g = compoe();
    EXPECT_EQ(g->L_Hos->text(), u"Padrão"_s);
    EXPECT_EQ(g->Edit1->text(), u"smtp.tavro.com.br"_s);
    EXPECT_EQ(g->Edit2->text(), u"2525"_s);
    EXPECT_EQ(g->Edit11->text(), u"True"_s);
}

// The checks, in their order; none of them sends anything.
TEST_F(EmailTest, ChecksInTheirOrder)
{
    SmtpServer s(SmtpServer::Plain);
    ASSERT_TRUE(s.running());
    struct Caso {
        const char* nome;
        // Spoils a composer that would otherwise be accepted. It receives the fixture too, for the
        // case that changes the session.
        std::function<void(EmailTest&, TF_Email&)> prepara;
        QString mensagem;
    };
    const std::vector<Caso> casos = {
        {"invoice without attachment", [](EmailTest&, TF_Email& f) { f.EditParam->setText(u"Fatura"_s); },
         u"Necessário Anexo"_s},
        {"user without address",
         [](EmailTest& t, TF_Email& f) {
             // The subject is cleared as well, yet the message expected is the one about the
             // address: this is what pins the address check before the subject check.
             t.ts.session().constantes().EEmail.clear();
             f.Ed_Assunto->clear();
         },
         u"Necessário e-mail: JOAO"_s},
        {"no recipient", [](EmailTest&, TF_Email& f) { f.MemoPara->setPlainText(u" ; "_s); }, u"Necessário e-mail: Para"_s},
        {"two addresses in one piece",
         [](EmailTest&, TF_Email& f) { f.MemoPara->setPlainText(u"a@b.com\nc@d.com;"_s); }, u"Necessário e-mail: Para"_s},
        {"address with a header in it",
         [](EmailTest&, TF_Email& f) { f.MemoPara->setPlainText(u"a@b.com\r\nBcc: c@d.com;"_s); },
         u"Necessário e-mail: Para"_s},
        {"no subject", [](EmailTest&, TF_Email& f) { f.Ed_Assunto->clear(); }, u"Necessário Assunto"_s},
    };
    for (const Caso& c : casos) {
        conta(Conta{}, &s);
        // Put back for each case, since the second one clears it for the whole session.
        ts.session().constantes().EEmail = u"usuario@exemplo.com"_s;
        auto f = compoe();
        // Runs after FormShow, so the checks must read the fields and the user's address at the
        // moment of the click.
        c.prepara(*this, *f);
        // Emptied so that the text read after the click cannot be left over from an earlier case.
        ts.messages().clear();
        f->SB_SendClick();
        EXPECT_EQ(ts.messages().lastText(), c.mensagem) << c.nome;
        // The field starts with its own name as text. Finding it unchanged shows that no result
        // was written.
        EXPECT_EQ(f->EditReturn->text(), u"EditReturn"_s) << c.nome;
    }
    // SSL and TLS both set: refused before connecting.
    Conta k;
    k.ssl = k.tls = true;
    conta(k, &s);
    ts.session().constantes().EEmail = u"usuario@exemplo.com"_s;
    auto f = compoe();
    f->SB_SendClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Verificar Dados E-Mail de JOAO"_s);
    // The server has been there since the start, so this covers every case of the loop as well.
    EXPECT_EQ(s.messages().size(), 0);
}

// A user row that asks for a login over a connection without TLS is refused
// before connecting, with the setting that allows it named, in the user's
// language; the composer stays as it was. With the setting the login goes.
TEST_F(EmailTest, APlainLoginIsRefusedUnlessTheSettingAllowsIt)
{
    SmtpServer s(SmtpServer::Plain);
    ASSERT_TRUE(s.running());
    struct Caso {
        int idioma;
        QString texto;
    };
    const Caso casos[] = {
        {0, u"Login sem TLS recusado: a senha seguiria sem criptografia. Para permitir, definir nas configurações "
            u"[mail] allowPlainLogin=true"_s},
        {1, u"Login without TLS refused: the password would travel unencrypted. To allow it, set in the settings "
            u"[mail] allowPlainLogin=true"_s},
        {2, u"Login sin TLS rechazado: la contraseña viajaría sin cifrar. Para permitirlo, definir en la "
            u"configuración [mail] allowPlainLogin=true"_s},
    };
    // The default settings ask for a login with neither SSL nor TLS. The setting that allows it is
    // left unset until the loop is over.
    conta(Conta{}, &s);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.idioma);
        ts.session().translator().setLanguage(c.idioma);
        // The language is kept in two places with different bases: the translator counts from 0,
        // EdTraducao holds text counted from 1. Spanish is 2 in the first and "3" in the second,
        // and both must agree.
        ts.session().constantes().EdTraducao = QString::number(c.idioma + 1);
        auto f = compoe();
        ts.messages().clear();
        f->SB_SendClick();
        EXPECT_EQ(ts.messages().lastText(), c.texto);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
        EXPECT_NE(f->EditReturn->text(), u"sucesso"_s);
        // Both areas must be usable after the refusal, so the user can go on in the same window.
        EXPECT_TRUE(f->Panel1->isEnabled());
        EXPECT_TRUE(f->GB_Para->isEnabled());
        EXPECT_TRUE(f->L_Status->text().isEmpty());
        EXPECT_NE(f->result(), int(QDialog::Accepted));
    }
    // Back to Portuguese in both places before the send that is meant to succeed.
    ts.session().translator().setLanguage(0);
    ts.session().constantes().EdTraducao = u"1"_s;
    EXPECT_EQ(s.messages().size(), 0);

    // Server and row are the same as in the refused cases, so only this setting can make the
    // difference.
    ts.session().settings().setValue(u"mail/allowPlainLogin"_s, true);
    auto f = compoe();
    f->SB_SendClick();
    EXPECT_EQ(f->EditReturn->text(), u"sucesso"_s) << ts.messages().lastText().toStdString();
    // Exactly one: the refused attempts above left nothing on the server.
    ASSERT_EQ(s.messages().size(), 1);
    EXPECT_EQ(s.messages()[0].toObject()["login"].toString(), u"conta@exemplo.com"_s);
}

// A refused login, no server, a port that is not a number, a refused
// recipient: the composer stays as it was, nothing is delivered.
TEST_F(EmailTest, FailuresLeaveTheComposerAsItWas)
{
    SmtpServer s(SmtpServer::StartTls);
    ASSERT_TRUE(s.running());
    const QString conectar = u"Não foi possível conectar\r\rVerificar HOST / Porta / Autenticação"_s;
    const QString enviar = u"Erro ao enviar e-mail\r\rVerificar Usuário / Senha"_s;
    struct Caso {
        const char* nome;
        std::function<void(Conta&)> prepara;
        QString para;
        QString mensagem;
    };
    const QString um = u"cliente@destino.com;"_s;
    // The first three fail while connecting or logging in and share one message. The last gets
    // through the login and fails on its second address, so it has the other text.
    const std::vector<Caso> casos = {
        {"refused login", [](Conta& k) { k.authPass = u"errada"_s; }, um, conectar},
        {"no server", [](Conta& k) { k.porta = QString::number(SmtpServer::freePort()); }, um, conectar},
        {"port not a number", [](Conta& k) { k.porta = u"46x"_s; }, um, conectar},
        {"refused recipient", [](Conta&) {}, u"cliente@destino.com; recusado@destino.com;"_s, enviar},
    };
    for (const Caso& c : casos) {
        Conta k;
        // The server expects STARTTLS. Without this flag the login would be refused before
        // connecting, and these failures would never be reached.
        k.tls = true;
        // Must come before conta(), which writes the row. The ports set by two of the cases
        // survive there, as conta() fills in only an empty one.
        c.prepara(k);
        conta(k, &s);
        // This kind needs the attachment added below, otherwise the send would stop at the check
        // for it.
        auto f = compoe(u"Fatura"_s);
        f->MemoPara->setPlainText(c.para);
        f->AdicionaAnexo(arquivo(u"fatura.pdf"_s, "PDF"));
        f->MostraAnexos();
        // Read back from the widget and not taken from the case, so the comparison is between two
        // texts the widget itself returned.
        const QString para = f->MemoPara->toPlainText();
        f->SB_SendClick();
        EXPECT_EQ(ts.messages().lastText(), c.mensagem) << c.nome;
        EXPECT_NE(f->EditReturn->text(), u"sucesso"_s) << c.nome;
        EXPECT_TRUE(f->Panel1->isEnabled()) << c.nome;
        EXPECT_TRUE(f->GB_Para->isEnabled()) << c.nome;
        EXPECT_EQ(f->MemoPara->toPlainText(), para) << c.nome;
        EXPECT_EQ(f->lvAnexo->count(), 1) << c.nome;
        EXPECT_TRUE(f->L_Status->text().isEmpty()) << c.nome;
        EXPECT_NE(f->result(), int(QDialog::Accepted)) << c.nome;
        EXPECT_FALSE(ts.messages().lastText().contains(u"segredo"_s));
    }
    // This includes the last case: its first address is a good one, but one refused recipient
    // keeps the message from everybody.
    EXPECT_EQ(s.messages().size(), 0);
}

// Mixes a file attached by the form itself with one added by hand, to show that the double click
// makes no difference between them.
TEST_F(EmailTest, DoubleClickRemovesEveryAttachment)
{
    conta(Conta{});
    auto f = compoe();
    f->Ed_PaiAutAnexo->setText(u"Factura"_s);
    f->Ed_FileAutAnexo->setText(arquivo(u"auto.pdf"_s, "x"));
    // The second call is what attaches the file: during the one in compoe() these two fields were
    // not yet filled. The count of 2 below also shows that it is attached once.
    f->FormShow();
    f->AdicionaAnexo(arquivo(u"outro.pdf"_s, "y"));
    f->MostraAnexos();
    ASSERT_EQ(f->lvAnexo->count(), 2);
    EXPECT_EQ(f->lvAnexo->item(0)->text(), u"auto.pdf"_s);
    // No row is chosen beforehand, as the click empties the whole list and not just one item.
    f->lvAnexoDblClick();
    EXPECT_EQ(f->lvAnexo->count(), 0);
    EXPECT_TRUE(f->Anexos().isEmpty());
}

// The client picker: each selected address on its own line, in list order.
TEST_F(EmailTest, ClientPicker)
{
    conta(Conta{});
    // Only ACME gets addresses in the loop below. BETA stays without any for the last step.
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome) VALUES (5, 'ACME', 'ACME SA'), (6, 'BETA', 'BETA SA')"_s);
    int n = 0;
    for (const char* e : {"a@acme.com", "b@acme.com", "c@acme.com"})
        conn().exec(u"INSERT INTO Email (Em_Codigo, Em_CodCliente, Em_NomeTabela, Em_EMail, Em_Depto) "
                    u"VALUES (:c, 5, 'Cliente', :e, 'COMEX')"_s,
                    {{u"c"_s, ++n}, {u"e"_s, QString::fromLatin1(e)}});
    // Queues the answer for the next client picker. It must be called before the click that opens
    // the window, as the click returns only when the windows are done.
    auto escolhe = [this](const char* fanta) {
        ts.screens().add<TF_ChamaClientePre>([fanta](TF_ChamaClientePre& c) -> int {
            EXPECT_EQ(c.windowTitle(), u"Cliente E-Mail"_s);
            c.Edit1->setText(QString::fromLatin1(fanta));
            c.SB_OKClick();
            return c.result();
        });
    };
    auto f = compoe(u"interno"_s);
    // This field decides which picker the button opens: clients here, agents in AgentPicker, and
    // the users when it is left as compoe() leaves it.
    f->Ed_TipoPara->setText(u"cliente"_s);
    f->MemoPara->clear();

    // Rows 2 and 0 marked: they come in the order of the list.
    escolhe("ACME");
    // Queued after the client picker, the order in which the windows open: first the client, then
    // that client's addresses.
    ts.screens().add<TF_EmailCadProcura>([](TF_EmailCadProcura& p) -> int {
        // The name is the one in L_ParaFanta from compoe(), not that of the client just picked,
        // ACME.
        EXPECT_EQ(p.Label1->text(), u"Cliente:  CLIENTE SA"_s);
        auto* sel = p.DBGrid1->selectionModel();
        // The grid can open with a row already marked, as AgentPicker relies on, so the marks are
        // cleared before setting the two wanted.
        sel->clearSelection();
        for (int linha : {2, 0})
            sel->select(p.DBGrid1->model()->index(linha, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        p.BB_OKClick();
        return p.result();
    });
    f->SB_PegaEmailClick();
    EXPECT_EQ(f->MemoPara->toPlainText(), u" a@acme.com;\n c@acme.com;"_s);

    // Closed with "Fechar": nothing added.
    escolhe("ACME");
    ts.screens().add<TF_EmailCadProcura>([](TF_EmailCadProcura& p) -> int {
        // With every row marked, only the way the window is closed can explain that nothing is
        // added.
        p.DBGrid1->selectAll();
        p.SB_FecharClick();
        return p.result();
    });
    // The other button leads through the same two windows and leaves the text of the first run
    // alone.
    f->SB_PegaOutClick();
    EXPECT_EQ(RetornoEmailCadProcura, u"cancelar"_s);
    EXPECT_EQ(f->MemoPara->toPlainText(), u" a@acme.com;\n c@acme.com;"_s);

    // A client without addresses.
    escolhe("BETA");
    // Only the client picker was queued: with no addresses to list, the second window must not
    // open.
    f->SB_PegaOutClick();
    EXPECT_EQ(ts.messages().lastText(), u"Cliente Não tem Outro e-mail"_s);
    EXPECT_EQ(ts.screens().pending(), 0);
    // The query belongs to the session and is shared, so the composer has to leave it closed.
    EXPECT_FALSE(ts.session().cad1().qyEmail.active());
}

// The users' picker adds the chosen user's address on a line of its own, or
// says he has none; the attachment button adds the files chosen.
TEST_F(EmailTest, UserPickerAndAttachmentDialog)
{
    conta(Conta{});
    conn().exec(u"INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, Sen_Email) VALUES (8, 'PEDRO', 'pedro@exemplo.com'), "
                u"(9, 'PAULO', NULL)"_s);
    auto f = compoe();
    auto escolhe = [this](const char* nome) {
        ts.screens().add<TF_ChamaPre>([nome](TF_ChamaPre& c) -> int {
            EXPECT_EQ(c.windowTitle(), u"E Mail (Tabela Senhas)"_s);
            // The same window serves several tables. This parameter tells it which one: "senha"
            // for the users, "agente" in the agents' test.
            EXPECT_EQ(c.EditParam->text(), u"senha"_s);
            c.EditNome->setText(QString::fromLatin1(nome));
            c.SB_OKClick();
            return c.result();
        });
    };
    escolhe("PEDRO");
    f->SB_SenhasClick();
    // Unlike the addresses from the client picker, this one is added without a leading blank.
    EXPECT_EQ(f->MemoPara->toPlainText(), u"cliente@destino.com;\npedro@exemplo.com;"_s);
    escolhe("PAULO");
    // With Ed_TipoPara untouched this button opens the users' picker as well.
    f->SB_PegaEmailClick();
    EXPECT_EQ(ts.messages().lastText(), u"PAULO Não tem e-mail Cadastrado"_s);
    EXPECT_EQ(f->MemoPara->toPlainText(), u"cliente@destino.com;\npedro@exemplo.com;"_s);

    const QString anexo = arquivo(u"nota.pdf"_s, "x");
    ts.screens().add<QFileDialog>([anexo](QFileDialog& d) -> int {
        // The title carries the name held in EditFanta, so the expected text is built from it and
        // does not depend on the installation.
        EXPECT_EQ(d.windowTitle(), u"Abrir - TAVRO - Anexo"_s.replace(u"TAVRO"_s, TF_Endereco().EditFanta));
        return ui::answerFileDialog(d, anexo);
    });
    f->SB_AtachClick();
    // MostraAnexos is not called here: the button has to refresh the list by itself.
    ASSERT_EQ(f->lvAnexo->count(), 1);
    EXPECT_EQ(f->lvAnexo->item(0)->text(), u"nota.pdf"_s);
}

// The agents' picker: the same over the agents' addresses.
TEST_F(EmailTest, AgentPicker)
{
    conta(Conta{});
    conn().exec(u"INSERT INTO Agente (Ag_Codigo, Ag_Fanta) VALUES (3, 'OVERSEAS'), (4, 'SEM EMAIL')"_s);
    // The second row has the same code, 3, but belongs to a client. It must not turn up for the
    // agent, so the lookup has to go by the table name as well as the code.
    conn().exec(u"INSERT INTO Email (Em_Codigo, Em_CodCliente, Em_NomeTabela, Em_EMail) VALUES (1, 3, 'Agente', 'ops@overseas.com'), "
                u"(2, 3, 'Cliente', 'outro@cliente.com')"_s);
    auto f = compoe();
    f->Ed_TipoPara->setText(u"agente"_s);
    f->MemoPara->clear();
    auto escolhe = [this](const char* nome) {
        ts.screens().add<TF_ChamaPre>([nome](TF_ChamaPre& c) -> int {
            EXPECT_EQ(c.windowTitle(), u"Agente"_s);
            EXPECT_EQ(c.EditParam->text(), u"agente"_s);
            c.EditNome->setText(QString::fromLatin1(nome));
            c.SB_OKClick();
            return c.result();
        });
    };
    escolhe("OVERSEAS");
    ts.screens().add<TF_EmailCadProcura>([](TF_EmailCadProcura& p) -> int {
        EXPECT_EQ(p.Label1->text(), u"Agente:  CLIENTE SA"_s);
        // No row is marked first: pressing OK straight away takes the only address, on which the
        // grid opens.
        p.BB_OKClick();
        return p.result();
    });
    f->SB_PegaEmailClick();
    EXPECT_EQ(f->MemoPara->toPlainText(), u" ops@overseas.com;"_s);
    // The start of the name is enough for the picker to find "SEM EMAIL".
    escolhe("SEM");
    f->SB_PegaEmailClick();
    EXPECT_EQ(ts.messages().lastText(), u"Agente Não tem Outro e-mail"_s);
    // Nothing left in the queue means that every window prepared was really opened.
    EXPECT_EQ(ts.screens().pending(), 0);
}
