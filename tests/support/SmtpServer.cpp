/*
 * Runs a local SMTP server as a Python child process, so that a test can send real mail and look
 * at what arrived. The constructor makes a certificate, picks a port and waits for the script's
 * READY line; the script then writes each accepted message as a JSON file into the "out" folder,
 * which messages() reads. registraRemetente() points the session's user at this server. Start-up
 * problems are recorded as test failures, not thrown.
 */
#include "SmtpServer.h"

#include "platform/db/Connection.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// A recipient starting with "recusado" is refused with 550, and the others are added to the
// envelope, which this hook must do itself. Each message is written under a .tmp name and then
// renamed, so no half-written .json can be read, and the rename comes before the 250 reply: once
// the client has its answer, the file is there. READY is flushed because output to a pipe is
// buffered. Reading standard input then blocks until the parent closes it, which is the signal to
// stop.
const char* kServer = R"PY(
import sys, os, json, ssl, time, base64, email, email.policy
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

mode, port, cert, key, out, user, password = sys.argv[1:8]
port = int(port)

class Handler:
    count = 0
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith('recusado'):
            return '550 5.1.1 mailbox unavailable'
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        msg = email.message_from_bytes(envelope.content, policy=email.policy.default)
        headers = {k: str(v) for k, v in msg.items()}
        body = ''
        atts = []
        for part in msg.walk():
            if part.is_multipart():
                continue
            if part.get_content_disposition() == 'attachment':
                atts.append({'name': part.get_filename(),
                             'data': base64.b64encode(part.get_payload(decode=True)).decode()})
            elif part.get_content_type() == 'text/plain':
                body = part.get_content()
        login = session.auth_data.login.decode() if session.auth_data is not None else None
        Handler.count += 1
        rec = {'mail_from': envelope.mail_from, 'rcpt_tos': envelope.rcpt_tos, 'headers': headers,
               'header_names': list(msg.keys()), 'body': body, 'attachments': atts,
               'raw_subject': envelope.content.decode('ascii', 'replace').split('Subject:', 1)[1].split('\r\n')[0].strip(),
               'login': login}
        tmp = os.path.join(out, '%04d.tmp' % Handler.count)
        with open(tmp, 'w') as f:
            json.dump(rec, f)
        os.rename(tmp, os.path.join(out, '%04d.json' % Handler.count))
        return '250 OK'

def auth(server, session, envelope, mechanism, data):
    ok = data.login.decode() == user and data.password.decode() == password
    return AuthResult(success=ok, handled=False, auth_data=data)

ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
ctx.load_cert_chain(cert, key)
kw = dict(hostname='127.0.0.1', port=port, authenticator=auth, auth_require_tls=(mode == 'starttls'))
# aiosmtpd does not count implicit TLS as TLS when it offers AUTH.
if mode == 'implicit':
    kw['ssl_context'] = ctx
elif mode == 'starttls':
    kw['tls_context'] = ctx
    kw['require_starttls'] = True
c = Controller(Handler(), **kw)
c.start()
print('READY', flush=True)
sys.stdin.read()
c.stop()
)PY";

bool makeCertificate(const QString& dir)
{
    QProcess p;
    // The certificate is self-signed, so the same file serves as the authority in caFile(). The
    // client connects to an address, not a name, hence the IP entry in subjectAltName. -nodes
    // leaves the key without a passphrase, which the script could not supply.
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
             QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
             QStringLiteral("-keyout"), dir + QStringLiteral("/key.pem"), QStringLiteral("-out"),
             dir + QStringLiteral("/cert.pem")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "openssl failed: " << p.readAllStandardError().toStdString();
        return false;
    }
    return true;
}

} // namespace

int SmtpServer::freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

SmtpServer::SmtpServer(Mode mode, const QString& user, const QString& password) : mode_(mode)
{
    const QString dir = dir_.path();
    QDir().mkpath(dir + QStringLiteral("/out"));
    // Plain mode needs the certificate too, as the script loads it whatever the mode.
    if (!makeCertificate(dir))
        return;
    const char* modo = mode == Plain ? "plain" : mode == ImplicitTls ? "implicit" : "starttls";
    // freePort() has released the port by the time the script binds it, so another process may
    // take it first; each new try picks another port. A Python that cannot be started at all ends
    // the tries.
    for (int tentativa = 0; tentativa < 3 && !running_; ++tentativa) {
        port_ = freePort();
        process_.start(QStringLiteral("/usr/bin/python3"),
                       {QStringLiteral("-c"), QString::fromUtf8(kServer), QString::fromLatin1(modo),
                        QString::number(port_), dir + QStringLiteral("/cert.pem"), dir + QStringLiteral("/key.pem"),
                        dir + QStringLiteral("/out"), user, password});
        if (!process_.waitForStarted(10000))
            break;
        // This ends with a first line or with the script's death; in the second case readLine() is
        // empty and the try counts as failed.
        while (process_.state() == QProcess::Running && !process_.canReadLine())
            process_.waitForReadyRead(200);
        running_ = process_.readLine().startsWith("READY");
        if (!running_) {
            process_.kill();
            // The same QProcess can start again only after the last run has ended.
            process_.waitForFinished(5000);
        }
    }
    if (!running_)
        ADD_FAILURE() << "SMTP test server did not start: " << process_.readAllStandardError().toStdString();
}

SmtpServer::~SmtpServer()
{
    if (process_.state() == QProcess::Running) {
        // End of input lets the script stop its server by itself; killing it is left for when that
        // takes over 10 s.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

QString SmtpServer::caFile() const
{
    return dir_.path() + QStringLiteral("/cert.pem");
}

void SmtpServer::registraRemetente() const
{
    TF_Constantes& c = session().constantes();
    c.EEmail = QStringLiteral("maria@exemplo.com");
    c.EUsuCodigo = QStringLiteral("7");
    // The row's login is fixed, and the script accepts it only if the constructor was given the
    // same user and password. The port is the one the last start used, so the server has to be up
    // before this call.
    session().connection().exec(
        QStringLiteral("INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, Sen_Email, Sen_HostBit, Sen_HostNovo, "
                       "Sen_PortaEmail, Sen_AuthType, Sen_AuthUser, Sen_AuthPass) VALUES (7, 'MARIA', "
                       "'maria@exemplo.com', :v, '127.0.0.1', :p, :v, 'conta@exemplo.com', 'segredo')"),
        {{QStringLiteral("v"), true}, {QStringLiteral("p"), QString::number(port_)}});
    if (mode_ == Plain)
        session().settings().setValue(QStringLiteral("mail/allowPlainLogin"), true);
}

QJsonArray SmtpServer::messages() const
{
    QJsonArray out;
    QDir d(dir_.path() + QStringLiteral("/out"));
    // The names are zero-padded numbers, 0001.json, 0002.json and so on, so sorting by name gives
    // the order of arrival. The filter passes over a .tmp file still being written. The folder is
    // read anew at each call.
    for (const QString& name : d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile f(d.filePath(name));
        if (f.open(QIODevice::ReadOnly))
            out.append(QJsonDocument::fromJson(f.readAll()).object());
    }
    return out;
}

} // namespace testsupport
