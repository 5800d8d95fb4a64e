/*
 * Builds the select and count statements for one record's history, runs them on two queries shared
 * through the session's data module, and hands the result to the viewer. Both statements use the
 * same table check, filter and parameters, so the count covers the same rows apart from the limit.
 */
#include "HistoryView.h"

#include "HistoryTables.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"

using namespace Qt::StringLiterals;

namespace history {

namespace {

QString tabelaConhecida(const QString& tabela)
{
    // The table name goes into the statement text: only the fixed list.
    if (!tabelas().contains(tabela))
        throw db::DbError(u"Tabela de alterações desconhecida: %1"_s.arg(tabela));
    return tabela;
}

QString filtro(const Consulta& c)
{
    // Both forms bind :ppUn, so parametros serves either one.
    return c.padrao ? u"Cha_Unit LIKE :ppUn"_s : u"Cha_Unit = :ppUn"_s;
}

void parametros(db::Query& q, const Consulta& c)
{
    q.paramByName(u"ppCo"_s).setValue(c.codPai);
    q.paramByName(u"ppUn"_s).setValue(c.unit);
}

} // namespace

// Surrounding blanks are allowed, so " 42 " gives 42; empty text, "4x" or a number too large for
// an int throws.
int codigoInteiro(const QString& texto)
{
    bool ok = false;
    const int c = texto.trimmed().toInt(&ok);
    if (!ok)
        throw db::DbError(u"'%1' is not a valid integer value"_s.arg(texto));
    return c;
}

QString sqlLinhas(const Consulta& c)
{
    return u"SELECT * from %1 where Cha_CodPai = :ppCo and %2 ORDER BY Cha_UsuData Desc, Cha_UsuHora Desc%3"_s.arg(
        tabelaConhecida(c.tabela), filtro(c), c.ultimos50 ? u" LIMIT 50"_s : QString());
}

QString sqlContagem(const Consulta& c)
{
    return u"SELECT Count(0) Qte from %1 where Cha_CodPai = :ppCo and %2"_s.arg(tabelaConhecida(c.tabela), filtro(c));
}

void abreSoLinhas(const Consulta& c)
{
    db::Query& linhas = session().cad1().qyChange;
    // The query is shared, so whatever it held before is closed and replaced.
    linhas.close();
    linhas.setSql(sqlLinhas(c));
    parametros(linhas, c);
    linhas.open();
    linhas.first();
}

int contaLinhas(const Consulta& c)
{
    db::Query& busca = session().cad1().qyBusca;
    busca.close();
    busca.setSql(sqlContagem(c));
    parametros(busca, c);
    busca.open();
    const int qte = busca.fieldByName(u"Qte"_s).asInteger();
    busca.close();
    return qte;
}

int abreLinhas(const Consulta& c)
{
    abreSoLinhas(c);
    return contaLinhas(c);
}

void mostraAlteracoes(const QString& tabela, const QString& codigo, const QString& unit, const QString& referencia,
                      bool ultimos50)
{
    // The final false asks for an exact key match, keeping "_" in a key literal.
    mostraConsulta({tabela, codigoInteiro(codigo), unit, ultimos50, false}, referencia);
}

void mostraConsulta(const Consulta& c, const QString& referencia)
{
    // Declared before the query opens, so its destructor closes qyChange even when the count
    // throws.
    struct Fecha {
        ~Fecha() { session().cad1().qyChange.close(); }
    } fecha;
    mostraVisualizador(abreLinhas(c), referencia);
}

} // namespace history
