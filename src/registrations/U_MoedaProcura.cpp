#include "registrations/U_MoedaProcura.h"

#include "platform/ui/DBGrid.h"
#include "registrations/U_Moeda.h"

#include <QHeaderView>
#include <QLabel>

TF_MoedaProcura::TF_MoedaProcura(QWidget* owner) : TF_CadastroProcura(RegistroMoeda(), owner), EditParam(Editparam)
{
    setObjectName(QStringLiteral("F_MoedaProcura"));
    setWindowTitle(QStringLiteral("Moeda - Procura"));
    Label1->setText(QStringLiteral("Digite Nome"));
    // The country column takes what the grid has left, so the columns fill it.
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    pronto();
}
