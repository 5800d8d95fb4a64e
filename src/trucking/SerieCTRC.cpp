#include "trucking/SerieCTRC.h"

#include "platform/db/Connection.h"
#include "platform/db/Errors.h"

using namespace Qt::StringLiterals;

namespace serie {

bool prende(db::Connection& c, int codigo, const QString& usuario)
{
    db::Transaction unit(c);
    const int linhas = c.exec(u"UPDATE NFParametro SET NFP_Lock = :ppUsu "
                              "WHERE NFP_Codigo = :ppCod AND (NFP_Lock IS NULL OR NFP_Lock = '')"_s,
                              {{u"ppUsu"_s, usuario}, {u"ppCod"_s, codigo}});
    unit.commit();
    return linhas == 1;
}

QString detentor(db::Connection& c, int codigo)
{
    return c.scalar(u"SELECT NFP_Lock FROM NFParametro WHERE NFP_Codigo = :ppCod"_s, {{u"ppCod"_s, codigo}}).toString();
}

int ultimoNumero(db::Connection& c, int codigo)
{
    return c.scalar(u"SELECT NFP_NumNF FROM NFParametro WHERE NFP_Codigo = :ppCod"_s, {{u"ppCod"_s, codigo}}).toInt();
}

void solta(db::Connection& c, int codigo, const QString& usuario)
{
    db::Transaction unit(c);
    c.exec(u"UPDATE NFParametro SET NFP_Lock = NULL WHERE NFP_Codigo = :ppCod AND NFP_Lock = :ppUsu"_s,
           {{u"ppUsu"_s, usuario}, {u"ppCod"_s, codigo}});
    unit.commit();
}

void avanca(db::Connection& c, int codigo, int numero, const QString& usuario)
{
    const int linhas = c.exec(u"UPDATE NFParametro SET NFP_NumNF = :ppNum, NFP_Lock = NULL "
                              "WHERE NFP_Codigo = :ppCod AND NFP_Lock = :ppUsu"_s,
                              {{u"ppNum"_s, numero}, {u"ppUsu"_s, usuario}, {u"ppCod"_s, codigo}});
    if (linhas != 1)
        throw db::DbError(u"Update failed"_s);
}

} // namespace serie
