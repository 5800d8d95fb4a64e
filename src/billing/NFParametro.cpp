#include "billing/NFParametro.h"

#include "billing/U_NFFat_EmissaoCobranca.h"
#include "billing/U_NF_Impressao.h"
#include "billing/U_NF_Parametro.h"
#include "billing/U_NF_ParametroProcura.h"
#include "platform/ui/Modal.h"
#include "data/U_DM_Fin.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"

#include <QDialog>

namespace nfparametro {

bool Servico::AbreParametroProcura(QWidget& owner, const QString& caption)
{
    TF_NF_ParametroProcura lista(&owner);
    if (!caption.isEmpty())
        lista.setWindowTitle(caption);
    ui::showModal(lista);
    return true;
}

} // namespace nfparametro

void registraTelasNF()
{
    // The menu opens TDM_Fin.qyNFPar on every series first and closes it after.
    registerScreen<TF_NF_Parametro>("TF_NF_Parametro");
    registerScreen<TF_NF_ParametroProcura>("TF_NF_ParametroProcura");
    // The Nota Fiscal of a billing notice (EmiteNFCobranca, MostraNFCobranca
    // make the calls its notice makes) and its print dialog.
    registerScreen<TF_NFFat_EmissaoCobranca>("TF_NFFat_EmissaoCobranca");
    registerScreen<TF_NF_Impressao>("TF_NF_Impressao");
}
