#include "billing/NFParametro.h"

#include "data/U_DM_Fin.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"

#include <QDialog>

namespace nfparametro {

bool Placeholder::AbreParametroProcura(QWidget& owner, const QString& caption)
{
    record({caption, &session().fin().qyNFPar});
    return openScreen(QStringLiteral("TF_NF_ParametroProcura"), {{QStringLiteral("Caption"), caption}}, &owner)
           == QDialog::Accepted;
}

} // namespace nfparametro
