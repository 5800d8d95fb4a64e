#pragma once
// Reading a record's change history: the rows of one record, newest first,
// into the registrations data module's change query, and their count; then
// the change viewer over them.
#include <QString>

class QWidget;

namespace history {

// Which rows: one history table (one of tabelas()), the record's code and
// its stored key. `ultimos50` keeps the newest 50 rows only (the count is
// always of all of them); `padrao` matches the key with LIKE, so "_" and "%"
// are the server's wildcards.
struct Consulta {
    QString tabela;
    int codPai = 0;
    QString unit;
    bool ultimos50 = false;
    bool padrao = false;
};

// A record code given as text; one that is not a whole number raises the
// ordinary error.
int codigoInteiro(const QString& texto);

// The statements, with the parameters :ppCo and :ppUn.
QString sqlLinhas(const Consulta& c);
QString sqlContagem(const Consulta& c);

// Opens TDM_Cad1.qyChange on the rows, on its first row, and returns the
// count of all the record's rows. Errors reach the caller.
int abreLinhas(const Consulta& c);
// Its two halves: the rows alone, and the count alone (through
// TDM_Cad1.qyBusca, closed again).
void abreSoLinhas(const Consulta& c);
int contaLinhas(const Consulta& c);

// The view routine of every family: the rows, their count and the viewer,
// shown modally with the count under "Total" and `referencia`; the change
// query is closed afterwards. A code text that is not a whole number or a
// failed query raises the ordinary error to the caller, and no viewer opens.
void mostraAlteracoes(const QString& tabela, const QString& codigo, const QString& unit,
                      const QString& referencia, bool ultimos50);

// The rows of `c` in the viewer with their count and `referencia`; the
// change query is closed afterwards, also when the viewer fails.
void mostraConsulta(const Consulta& c, const QString& referencia);

// The viewer (U_ChangeView.h) over the rows the change query holds: `qte`
// under "Total", `referencia` after "Referência:"; shown modally and freed.
void mostraVisualizador(int qte, const QString& referencia);

} // namespace history
