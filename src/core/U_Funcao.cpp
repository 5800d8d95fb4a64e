/*
 * Sets up a hidden holder whose query runs on the session connection, and reads the session's
 * language index.
 */
#include "U_Funcao.h"

#include "core/Session.h"
#include "core/U_Constantes.h"
#include "platform/db/Connection.h"

TF_Funcao::TF_Funcao() : qyBusca(&session().connection())
{
    setObjectName(QStringLiteral("F_Funcao"));
    setWindowTitle(QStringLiteral("FUNÇÕES DE USO GERAL"));
    qyBusca.setObjectName(QStringLiteral("qyBusca"));
}

int PegaIdioma()
{
    return session().constantes().EdTraducao.toInt();
}
