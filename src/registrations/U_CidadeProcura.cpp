/*
 * Builds the list of found cities from the same RegistroCidade() description as the filter and the
 * edit form; only name, title and hints are set here.
 */
#include "registrations/U_CidadeProcura.h"

#include "registrations/U_Cidade.h"

#include <QToolButton>

TF_CidadeProcura::TF_CidadeProcura(QWidget* owner) : TF_CadastroProcura(RegistroCidade(), owner)
{
    setObjectName(QStringLiteral("F_CidadeProcura"));
    setWindowTitle(QStringLiteral("Cidade"));
    SB_Confirma->setToolTip(QStringLiteral("Confirma / Visualiza"));
    SB_Cancel->setToolTip(QStringLiteral("Cancela"));
    pronto();
}
