#pragma once
// An SMTP server on 127.0.0.1 for the mail tests: aiosmtpd under Debian's
// python3, in plain, implicit-TLS or STARTTLS mode, with a certificate for
// 127.0.0.1 made for it, one login it accepts, and recipients it refuses.
// Every message it takes is read back parsed: envelope, headers, body and
// attachments.
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

class SmtpServer {
public:
    enum Mode { Plain, ImplicitTls, StartTls };

    // Starts the server; `user`/`password` is the one login it accepts, and
    // an address beginning with "recusado" is refused as a recipient.
    explicit SmtpServer(Mode mode, const QString& user = QStringLiteral("conta@exemplo.com"),
                        const QString& password = QStringLiteral("segredo"));
    ~SmtpServer();
    SmtpServer(const SmtpServer&) = delete;
    SmtpServer& operator=(const SmtpServer&) = delete;

    bool running() const { return running_; }
    int port() const { return port_; }
    // The certificate the server presents (its own authority).
    QString caFile() const;
    // The messages taken, oldest first: {"mail_from", "rcpt_tos": [...],
    // "headers": {name: value, decoded}, "header_names": [...], "body",
    // "attachments": [{"name", "data" (base64)}], "login"}.
    QJsonArray messages() const;

    // The session's user MARIA (code 7, maria@exemplo.com) made a sender
    // through this server with the login it accepts; over a plain server the
    // session's settings allow that login without TLS.
    void registraRemetente() const;

    // A port nothing listens on just now.
    static int freePort();

private:
    QTemporaryDir dir_;
    QProcess process_;
    Mode mode_;
    int port_ = 0;
    bool running_ = false;
};

} // namespace testsupport
