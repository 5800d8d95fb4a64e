#pragma once
// The yearly running numbers: a table with one row a year and a counter
// column per kind of number, raised and read on the server so two
// workstations never draw the same number. The document numbers
// (TF_EndFuncoes, S_Numero) and the consolidation numbers (Numeros) are
// drawn through here.
#include <QString>
#include <QStringList>
#include <QVariant>

class QDate;

namespace db {
class Connection;
}

namespace numero {

// One counter: the table, its year column and the counter column. Names come
// from the program's fixed lists, never from input.
struct Contador {
    QString tabela;
    QString colunaAno;
    QString coluna;
};

// The last two digits of the year of `hoje` ("26" for 2026).
QString anoCurto(const QDate& hoje);

// yy "/" the counter filled with zeros to five digits (more digits in full).
QString formata(const QString& yy, qint64 n);

// Creates the row of year `ano` (its key drawn from `sequencia`, the columns
// `zeros` at 0), unless another workstation created it first: the unique year
// keeps one row and the second creator uses it.
void criaAno(db::Connection& c, const Contador& k, const QString& sequencia, const QVariant& ano,
             const QStringList& zeros);

// Raises the counter of year `ano` and reads it back by one statement, in
// the caller's unit: the number read is the one this statement wrote,
// whatever other workstations do. A NULL counter counts as 0. Throws
// db::DbError when the year has no row.
qint64 proximo(db::Connection& c, const Contador& k, const QVariant& ano);

// proximo, the year's row created first (as criaAno) only when the raise
// finds none: a year already begun costs the one statement.
qint64 proximoCriandoAno(db::Connection& c, const Contador& k, const QString& sequencia, const QVariant& ano,
                         const QStringList& zeros);

} // namespace numero
