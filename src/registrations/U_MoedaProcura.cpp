#include "registrations/U_MoedaProcura.h"

#include "registrations/U_Moeda.h"

#include <QLabel>

TF_MoedaProcura::TF_MoedaProcura(QWidget* owner) : TF_CadastroProcura(RegistroMoeda(), owner), EditParam(Editparam)
{
    setObjectName(QStringLiteral("F_MoedaProcura"));
    setWindowTitle(QStringLiteral("Moeda - Procura"));
    Label1->setText(QStringLiteral("Digite Nome"));
    pronto();
}
