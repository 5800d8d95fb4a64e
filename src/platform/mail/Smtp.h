#pragma once
// The SMTP sender (libcurl over OpenSSL): one message, with its attachments,
// sent in one connection. The whole message is built before anything is
// connected, and the server takes it only after every recipient was accepted,
// so a failure at any stage delivers nothing.
//
// Security: none (no login unless allowed, see allowPlainLogin), implicit TLS from the first byte ("SSL", version
// negotiated), or a plain connection upgraded with STARTTLS to TLS 1.2 or
// newer after EHLO ("TLS"). The server's certificate is always verified,
// against the system's authorities or the CA file given. The password is
// handed to the library only; nothing here writes it anywhere.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace smtp {

enum class Security { None, Ssl, StartTls };

struct Server {
    QString host;
    int port = 465;
    Security security = Security::None;
    bool login = false; // user and password are sent only with login
    // A login over a connection without TLS would send the password in clear:
    // refused before connecting unless this is set.
    bool allowPlainLogin = false;
    QString user;
    QString password;
    QString caFile; // empty: the system's authorities
    int connectTimeoutSeconds = 30;
};

struct Attachment {
    QString fileName; // the name the recipient sees
    QByteArray data;
};

struct Message {
    QString from;           // header From and envelope sender
    QString replyTo;        // empty: no Reply-To
    QString receiptTo;      // empty: no read receipt asked
    QStringList to;         // header To and envelope
    QStringList bcc;        // envelope only
    QString subject;        // any text; line breaks become blanks
    QStringList body;       // plain text lines
    QList<Attachment> attachments;
};

// Where a send stopped: before connecting (the message itself is unusable, or
// a login without TLS that was not allowed), while connecting, greeting or
// logging in, or while handing the message over (sender, recipients, data).
enum class Stage { Sent, Message, PlainLogin, Connect, Send };

struct Result {
    Stage stage = Stage::Sent;
    QString detail; // the library's or the server's words; never the password
    bool ok() const { return stage == Stage::Sent; }
};

// True when `text` is one bare address: local part, "@", domain, with no
// blank, control character, angle bracket, comma, semicolon or quote.
bool isSingleAddress(const QString& text);

// The subject as a header value: plain ASCII as it is, anything else as
// RFC 2047 encoded words (UTF-8, base64) folded onto continuation lines.
QByteArray encodeHeaderText(const QString& text);

// The whole message as sent (CRLF lines), dated `date`; empty with `problem`
// set when an address is not one address.
QByteArray buildMessage(const Message& message, const QDateTime& date, QString* problem = nullptr);

// Connects, logs in when asked, and sends. Blocks until the server answered.
Result send(const Server& server, const Message& message);

} // namespace smtp
