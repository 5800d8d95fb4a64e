/*
 * Sets up the supplier list on the shared list form: the base is built from RegistroFornecedor(),
 * then the constructor rewords its widgets, hides two labels and calls pronto() last, once
 * everything is in place.
 */
#include "registrations/U_FornecedorProcura.h"

#include "registrations/U_Fornecedor.h"

#include <QLabel>
#include <QToolButton>

TF_FornecedorProcura::TF_FornecedorProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroFornecedor(), owner), EdParam(Editparam), SB_OK(SB_Confirma)
{
    setObjectName(QStringLiteral("F_FornecedorProcura"));
    setWindowTitle(QStringLiteral("Fornecedor"));
    Label1->setText(QStringLiteral("Digite o nome a pesquisar"));
    SB_Confirma->setText(QStringLiteral("Confirma"));
    GB_Qte->setTitle(QStringLiteral("Quant"));
    // This list tells neither what was searched nor the order.
    LabPesquisa->setVisible(false);
    LabOrdena->setVisible(false);
    pronto();
}
