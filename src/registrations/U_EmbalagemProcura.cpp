/*
 * Sets up the search list from the same RegistroEmbalagem description as the edit form, so both
 * drive one query.
 */
#include "registrations/U_EmbalagemProcura.h"

#include "registrations/U_Embalagem.h"

#include <QLabel>

TF_EmbalagemProcura::TF_EmbalagemProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroEmbalagem(), owner), SB_OK(SB_Confirma)
{
    setObjectName(QStringLiteral("F_EmbalagemProcura"));
    setWindowTitle(QStringLiteral("Embalagem"));
    Label1->setText(QStringLiteral("Digite o nome a pesquisar"));
    pronto();
}
