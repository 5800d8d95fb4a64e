#include "registrations/U_FornecedorPre.h"

#include "registrations/U_Fornecedor.h"
#include "registrations/U_FornecedorProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

TF_FornecedorPre::TF_FornecedorPre(QWidget* owner) : TF_CadastroPre(RegistroFornecedor(), owner)
{
    setObjectName(QStringLiteral("F_FornecedorPre"));
    setWindowTitle(QStringLiteral("Fornecedor"));
    GB_Digita->setTitle(QStringLiteral("Digite Nome Total ou Parcial"));
    // The column choice only chooses: the value box keeps its text and stays
    // editable, and Enter in it starts nothing.
    disconnect(RG_Pesquisar, &ui::RadioGroup::itemClicked, this, nullptr);
    disconnect(Edit1, &QLineEdit::returnPressed, this, nullptr);
    pronto();
}

void TF_FornecedorPre::showEvent(QShowEvent* event)
{
    TF_CadastroPre::showEvent(event);
    // The tax number goes by the installation's own name for it.
    RG_Pesquisar->item(2)->setText(session().constantes().EdLoc_CNPJ);
    Edit1->setFocus();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_FornecedorPre::criaProcura()
{
    return std::make_unique<TF_FornecedorProcura>(this);
}

std::unique_ptr<cadastro::TF_Cadastro> TF_FornecedorPre::criaCadastro()
{
    return std::make_unique<TF_Fornecedor>(this);
}
