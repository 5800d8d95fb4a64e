/*
 * Turns a Message into MIME text and uploads it through libcurl's easy interface. buildMessage
 * checks the addresses and assembles headers, base64 body and attachments into one byte array;
 * send puts that array in an Upload, from which readMessage feeds libcurl piece by piece during
 * curl_easy_perform. Meanwhile watchCommands raises a flag once the envelope begins, and send
 * reads it afterwards to choose between the Connect and Send stages. The message and login checks
 * come before the libcurl handle is made, so a refused message opens no connection.
 */
#include "platform/mail/Smtp.h"

#include <QSysInfo>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace smtp {

namespace {

const QByteArray kCrlf("\r\n");

// Accepts codes 32 to 126 only, so a tab or another control character also sends the caller to an
// encoded form. An empty string passes.
bool asciiOnly(const QString& s)
{
    for (const QChar c : s)
        if (c.unicode() > 126 || c.unicode() < 32)
            return false;
    return true;
}

// Header values never carry a line break of their own.
QString oneLine(QString s)
{
    // The pair goes first: replaced singly, its two characters would leave two blanks instead of
    // one.
    s.replace(QLatin1String("\r\n"), QLatin1String(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// Base64 in lines of 76 characters.
QByteArray base64Lines(const QByteArray& data)
{
    // A line of 76 characters carries 57 bytes: 100 bytes give 136 characters, written as lines of
    // 76 and 60. The last line ends in CRLF too, and empty data gives no line.
    const QByteArray b = data.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (int i = 0; i < b.size(); i += 76)
        out += b.mid(i, 76) + kCrlf;
    return out;
}

// A file name inside a quoted parameter.
QByteArray quotedParam(const QString& s)
{
    QByteArray out;
    for (const char c : s.toLatin1()) {
        // Unescaped, a quote would end the parameter's value early and a backslash would be taken
        // as the escape of the character after it.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// The name parameters of an attachment: a plain ASCII name as it is; any
// other name in RFC 2231 form, with an encoded word for older readers.
QByteArray nameParams(const QString& name, const char* key, bool extended)
{
    const QString clean = oneLine(name);
    if (asciiOnly(clean))
        return QByteArray("; ") + key + "=\"" + quotedParam(clean) + "\"";
    // Here the value is percent-encoded UTF-8 without quotes: "é.txt" gives
    // filename*=UTF-8''%C3%A9.txt.
    if (extended)
        return QByteArray("; ") + key + "*=UTF-8''" + QUrl::toPercentEncoding(clean);
    return QByteArray("; ") + key + "=\"" + encodeHeaderText(clean) + "\"";
}

std::once_flag curlOnce;

// The message under upload and the count of its bytes already handed over; `at` runs from 0 to
// data.size().
struct Upload {
    QByteArray data;
    qsizetype at = 0;
};

// libcurl's read callback: copies whichever is smaller, the buffer's room or the bytes left. Once
// everything is taken it returns 0, which libcurl reads as the end of the message.
size_t readMessage(char* buffer, size_t size, size_t count, void* user)
{
    auto* u = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(u->data.size() - u->at);
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, u->data.constData() + u->at, n);
    u->at += qsizetype(n);
    return n;
}

// Watches the commands sent: the message is being handed over once the
// envelope's sender was announced. Nothing is kept or written (the login
// lines carry the password).
int watchCommands(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // The data has no terminating zero, hence the size test before nine characters are compared.
    if (type == CURLINFO_HEADER_OUT && size >= 9 && std::strncmp(data, "MAIL FROM", 9) == 0)
        *static_cast<bool*>(user) = true;
    return 0;
}

// Owns the handle and the recipient list of one send, so each return path frees both. libcurl does
// not copy the list, so it has to last until the transfer is over.
struct Easy {
    CURL* h = curl_easy_init();
    curl_slist* rcpt = nullptr;
    ~Easy()
    {
        curl_slist_free_all(rcpt);
        if (h)
            curl_easy_cleanup(h);
    }
};

} // namespace

bool isSingleAddress(const QString& text)
{
    const int at = text.indexOf(QLatin1Char('@'));
    // A result below 1 covers both a missing "@" (-1) and an empty local part (0); the other two
    // tests refuse a second "@" and an empty domain.
    if (at < 1 || at != text.lastIndexOf(QLatin1Char('@')) || at == text.size() - 1)
        return false;
    for (const QChar c : text) {
        if (c.isSpace() || c.unicode() < 32 || c.unicode() == 127)
            return false;
        if (QStringLiteral("<>,;\"()[]\\").contains(c))
            return false;
    }
    return true;
}

QByteArray encodeHeaderText(const QString& text)
{
    const QString clean = oneLine(text);
    if (asciiOnly(clean))
        return clean.toLatin1();
    // Encoded words of at most 45 bytes (60 base64 characters), never
    // splitting a character.
    QList<QByteArray> words;
    QByteArray chunk;
    for (int i = 0; i < clean.size(); ++i) {
        // A character outside the basic plane is two UTF-16 units; both are converted together, as
        // half a pair has no UTF-8 form.
        int n = clean.at(i).isHighSurrogate() && i + 1 < clean.size() ? 2 : 1;
        const QByteArray bytes = clean.mid(i, n).toUtf8();
        i += n - 1;
        // The word is closed before the character that would overflow it: 23 letters "é" are 46
        // bytes, so 22 go in the first word and one in the second. A full word is 60 + 12 = 72
        // characters, within RFC 2047's limit of 75.
        if (chunk.size() + bytes.size() > 45) {
            words << chunk;
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words << chunk;
    QByteArray out;
    for (int i = 0; i < words.size(); ++i) {
        // The blank after the line break marks a continuation line. Readers drop white space
        // between adjacent encoded words, so the text joins up again.
        if (i > 0)
            out += "\r\n ";
        out += "=?UTF-8?B?" + words[i].toBase64() + "?=";
    }
    return out;
}

// A successful result is never empty, since it starts with the Date header; send relies on this to
// recognise a failure.
QByteArray buildMessage(const Message& m, const QDateTime& date, QString* problem)
{
    auto fail = [problem](const QString& why) {
        if (problem)
            *problem = why;
        return QByteArray();
    };
    // The bcc addresses are checked too, although no header shows them: send puts them in the
    // envelope. An empty sender fails the same check.
    QStringList all = m.to + m.bcc;
    all << m.from;
    if (!m.replyTo.isEmpty())
        all << m.replyTo;
    if (!m.receiptTo.isEmpty())
        all << m.receiptTo;
    for (const QString& a : all)
        if (!isSingleAddress(a))
            return fail(QStringLiteral("not one address: ") + oneLine(a));
    if (m.to.isEmpty() && m.bcc.isEmpty())
        return fail(QStringLiteral("no recipient"));

    QByteArray h;
    h += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + kCrlf;
    h += "From: " + m.from.toUtf8() + kCrlf;
    if (!m.to.isEmpty())
        h += "To: " + m.to.join(QStringLiteral(",\r\n ")).toUtf8() + kCrlf;
    if (!m.replyTo.isEmpty())
        h += "Reply-To: " + m.replyTo.toUtf8() + kCrlf;
    if (!m.receiptTo.isEmpty())
        h += "Disposition-Notification-To: " + m.receiptTo.toUtf8() + kCrlf;
    h += "Subject: " + encodeHeaderText(m.subject) + kCrlf;
    const QByteArray domain = m.from.mid(m.from.indexOf(QLatin1Char('@')) + 1).toUtf8();
    h += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + domain + ">" + kCrlf;
    h += "MIME-Version: 1.0" + kCrlf;

    // Ends the headers with a blank line and adds the body. The same block either completes the
    // top headers of a simple message or becomes the first part of a multipart one.
    const QByteArray text = "Content-Type: text/plain; charset=UTF-8" + kCrlf
        + "Content-Transfer-Encoding: base64" + kCrlf + kCrlf
        + base64Lines(m.body.join(QStringLiteral("\r\n")).toUtf8());
    if (m.attachments.isEmpty())
        return h + text;

    // Base64 has no underscore, so no line of encoded content can be mistaken for this boundary.
    const QByteArray boundary = "=_part_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QByteArray out = h + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"" + kCrlf + kCrlf;
    out += "--" + boundary + kCrlf + text;
    for (const Attachment& a : m.attachments) {
        out += "--" + boundary + kCrlf;
        out += "Content-Type: application/octet-stream" + nameParams(a.fileName, "name", false) + kCrlf;
        out += "Content-Transfer-Encoding: base64" + kCrlf;
        out += "Content-Disposition: attachment" + nameParams(a.fileName, "filename", true) + kCrlf + kCrlf;
        out += base64Lines(a.data);
    }
    out += "--" + boundary + "--" + kCrlf;
    return out;
}

Result send(const Server& server, const Message& message)
{
    QString problem;
    Upload upload;
    upload.data = buildMessage(message, QDateTime::currentDateTime(), &problem);
    if (upload.data.isEmpty())
        return {Stage::Message, problem};
    if (server.login && server.security == Security::None && !server.allowPlainLogin)
        return {Stage::PlainLogin, QStringLiteral("login without TLS not allowed")};

    // libcurl's global setup must not run in two threads at once; call_once makes later and
    // concurrent sends share the first call.
    std::call_once(curlOnce, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    Easy e;
    if (!e.h)
        return {Stage::Connect, QStringLiteral("no SMTP library handle")};

    // The URL's path is the name the client greets with.
    const QString scheme = server.security == Security::Ssl ? QStringLiteral("smtps") : QStringLiteral("smtp");
    QUrl url;
    url.setScheme(scheme);
    url.setHost(server.host);
    url.setPort(server.port);
    QString me = QSysInfo::machineHostName();
    if (me.isEmpty())
        me = QStringLiteral("localhost");
    url.setPath(QLatin1Char('/') + me);
    const QByteArray urlText = url.toEncoded();
    curl_easy_setopt(e.h, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(e.h, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    // A server that stops answering does not hold the screen for ever.
    curl_easy_setopt(e.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Aborts a transfer that stays under 1 byte per second for 120 seconds. It is no limit on
    // total time, so a large message on a slow line may take longer.
    curl_easy_setopt(e.h, CURLOPT_LOW_SPEED_TIME, 120L);
    curl_easy_setopt(e.h, CURLOPT_NOSIGNAL, 1L);

    curl_easy_setopt(e.h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e.h, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray ca = server.caFile.toLocal8Bit();
    if (!ca.isEmpty())
        curl_easy_setopt(e.h, CURLOPT_CAINFO, ca.constData());
    if (server.security == Security::StartTls) {
        // With CURLUSESSL_ALL the transfer fails if the upgrade is refused, instead of going on
        // unencrypted. Implicit TLS needs no branch, as the smtps scheme selects it.
        curl_easy_setopt(e.h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(e.h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    } else if (server.security == Security::None) {
        curl_easy_setopt(e.h, CURLOPT_USE_SSL, long(CURLUSESSL_NONE));
    }

    const QByteArray user = server.user.toUtf8();
    QByteArray password = server.password.toUtf8();
    if (server.login) {
        curl_easy_setopt(e.h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(e.h, CURLOPT_PASSWORD, password.constData());
    }

    const QByteArray from = "<" + message.from.toUtf8() + ">";
    curl_easy_setopt(e.h, CURLOPT_MAIL_FROM, from.constData());
    for (const QString& r : message.to + message.bcc)
        e.rcpt = curl_slist_append(e.rcpt, ("<" + r.toUtf8() + ">").constData());
    curl_easy_setopt(e.h, CURLOPT_MAIL_RCPT, e.rcpt);

    curl_easy_setopt(e.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e.h, CURLOPT_READFUNCTION, &readMessage);
    curl_easy_setopt(e.h, CURLOPT_READDATA, &upload);

    bool entregando = false;
    curl_easy_setopt(e.h, CURLOPT_DEBUGFUNCTION, &watchCommands);
    curl_easy_setopt(e.h, CURLOPT_DEBUGDATA, &entregando);
    // libcurl calls the debug function only in verbose mode; with the function set, the trace goes
    // there and not to stderr.
    curl_easy_setopt(e.h, CURLOPT_VERBOSE, 1L);

    // Starts empty, so a first character still zero after a failure means libcurl left no text and
    // the general one for the code is used.
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(e.h, CURLOPT_ERRORBUFFER, error);
    const CURLcode rc = curl_easy_perform(e.h);
    // libcurl copied the string when the option was set, so this buffer is no longer needed.
    password.fill('\0');
    if (rc == CURLE_OK)
        return {};
    const QString detail = error[0] ? QString::fromUtf8(error) : QString::fromUtf8(curl_easy_strerror(rc));
    return {entregando ? Stage::Send : Stage::Connect, detail};
}

} // namespace smtp
