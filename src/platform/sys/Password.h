#pragma once
// Passwords are kept as Argon2id hash strings, never in the clear.
#include <QString>

namespace sys {

QString hashPassword(const QString& password);
// True when `password` matches `stored`. A stored value that is not a hash
// string (a row from before hashing) is compared in constant time and without
// regard to case: a password kept in the clear was never case-sensitive.
bool verifyPassword(const QString& stored, const QString& password);
bool isPasswordHash(const QString& stored);
// A hash with the parameters hashPassword uses, of a password nobody knows
// (random bytes thrown away when it was made). A login for an unknown user is
// checked against it, so it takes as long as a wrong password of a known user
// without hashing anything first.
QString unknownUserHash();

// A random password of `length` characters from A-Z and 2-9 (no look-alikes).
QString randomPassword(int length);

} // namespace sys
