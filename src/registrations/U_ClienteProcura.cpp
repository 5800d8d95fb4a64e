/*
 * Fits the shared list of found records to clients. FormShow lets the base prepare the list first,
 * and only then shows the count box and fills it.
 */
#include "registrations/U_ClienteProcura.h"

#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "registrations/U_Cliente.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QLabel>
#include <QToolButton>

// The three members are other names for the base's widgets, not new ones.
TF_ClienteProcura::TF_ClienteProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroCliente(), owner), EditParam(Editparam), EditNome(Edit1), SB_Fechar(SB_Cancel)
{
    setObjectName(QStringLiteral("F_ClienteProcura"));
    setWindowTitle(QStringLiteral("Cliente"));
    SB_Confirma->setToolTip(QStringLiteral("Confirma / Visualiza"));
    SB_Fechar->setText(QStringLiteral("Fechar"));
    pronto();
}

void TF_ClienteProcura::FormShow()
{
    TF_CadastroProcura::FormShow();
    // The filter stopped counting at three; the list tells how many there are.
    GB_Qte->setVisible(true);
    MostraContagem();
}
