#pragma once
// The server-side key generator: the next integer key of a table, never handed
// out twice whichever workstation asks. The program never computes MAX + 1.
#include "Connection.h"

#include <QHash>
#include <QSet>

namespace db {

class KeyGenerator {
public:
    explicit KeyGenerator(Connection& c) : c_(c) {}
    // `tabela` as the callers pass it ("dbo.S_Servico"); the name is normalised.
    int next(const QString& tabela);

    static QString sequenceName(const QString& normalisedCounter);

private:
    void ensureSequence(const QString& seq, const QString& counter);
    Connection& c_;
    QSet<QString> known_;
    QHash<QString, QString> statements_; // counter -> the statement that draws from it
};

} // namespace db
