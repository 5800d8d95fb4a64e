/*
 * Builds the agenda's locate list from the RegistroAgenda() description and sets only its names
 * and captions; pronto() closes the set-up.
 */
#include "registrations/U_AgendaProcura.h"

#include "registrations/U_Agenda.h"

#include <QLabel>
#include <QToolButton>

TF_AgendaProcura::TF_AgendaProcura(QWidget* owner) : TF_CadastroProcura(RegistroAgenda(), owner)
{
    setObjectName(QStringLiteral("F_AgendaProcura"));
    setWindowTitle(QStringLiteral("Agenda"));
    Label1->setText(QStringLiteral("Digite o nome a pesquisar:"));
    SB_Confirma->setText(QStringLiteral("OK"));
    pronto();
}
