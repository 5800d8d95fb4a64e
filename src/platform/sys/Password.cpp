/*
 * Hashes passwords with libsodium's Argon2id and checks typed ones against what is stored.
 * verifyPassword uses isPasswordHash to choose between verifying a hash and comparing an unhashed
 * value without regard to case. Hashing, verifying and drawing random characters each start
 * libsodium first.
 */
#include "Password.h"

#include <sodium.h>
#include <stdexcept>

namespace sys {

namespace {
void initSodium()
{
    // sodium_init returns 1 when the library is already running, so only a negative result is a
    // failure and this may run before every operation.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString hashPassword(const QString& password)
{
    initSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), static_cast<unsigned long long>(pw.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$")) || stored.startsWith(QLatin1String("$argon2i$"));
}

bool verifyPassword(const QString& stored, const QString& password)
{
    initSodium();
    const QByteArray pw = password.toUtf8();
    if (isPasswordHash(stored)) {
        const QByteArray h = stored.toLatin1();
        return crypto_pwhash_str_verify(h.constData(), pw.constData(), static_cast<unsigned long long>(pw.size())) == 0;
    }
    // A password kept in the clear is compared without regard to case
    // until it is rehashed.
    const QByteArray s = stored.toUpper().toUtf8();
    const QByteArray typed = password.toUpper().toUtf8();
    // sodium_memcmp needs equal lengths, and an empty stored value matches nothing, not even an
    // empty password.
    if (s.isEmpty() || s.size() != typed.size())
        return false;
    return sodium_memcmp(s.constData(), typed.constData(), size_t(s.size())) == 0;
}

QString unknownUserHash()
{
    // Made once with crypto_pwhash_str at OPSLIMIT_INTERACTIVE and
    // MEMLIMIT_INTERACTIVE, as hashPassword hashes.
    return QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$Axpz6vDLjrnyRs+R0QqoOw$"
                          "x+5rZVDXiBbVsRQzFHAOWhI0wiP6nc8N1WE/B0oCj+w");
}

QString randomPassword(int length)
{
    initSodium();
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString out;
    // sizeof counts the closing zero, so 33 - 1 = 32 characters are drawn from.
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(alphabet[randombytes_uniform(sizeof(alphabet) - 1)]);
    return out;
}

} // namespace sys
