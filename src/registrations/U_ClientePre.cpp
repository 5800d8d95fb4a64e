/*
 * Fits the shared search screen TF_CadastroPre to clients. It hands the base the client
 * registration, and the two factory methods supply the result list and the record screen when the
 * base asks for them. AbreCadastro decides by the text of EdFinan where the client found is
 * opened.
 */
#include "registrations/U_ClientePre.h"

#include "platform/db/Query.h"
#include "platform/ui/Screens.h"
#include "registrations/U_Cliente.h"
#include "registrations/U_ClienteProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

// RG_Pesquisa and SB_Inclusao are second names for widgets the base has already built, so renaming
// them here renames the base's own objects.
TF_ClientePre::TF_ClientePre(QWidget* owner)
    : TF_CadastroPre(RegistroCliente(), owner), RG_Pesquisa(RG_Pesquisar), SB_Inclusao(SB_Incluir)
{
    setObjectName(QStringLiteral("F_ClientePre"));
    setWindowTitle(QStringLiteral("Cadastro Cliente"));
    RG_Pesquisa->setObjectName(QStringLiteral("RG_Pesquisa"));
    SB_Inclusao->setObjectName(QStringLiteral("SB_Inclusao"));
    SB_Fechar->setToolTip(QStringLiteral("Cancelar Pesquisa"));
    EdFinan = new QLineEdit(this);
    EdFinan->setObjectName(QStringLiteral("EdFinan"));
    EdFinan->setVisible(false);
    pronto();
}

void TF_ClientePre::showEvent(QShowEvent* event)
{
    TF_CadastroPre::showEvent(event);
    // The installation's own words for city, district and tax number.
    const TF_Constantes& c = session().constantes();
    // The items are addressed by position, so these indexes must follow the order of the search
    // modes in the client registration.
    RG_Pesquisa->item(2)->setText(c.EdLocCidade);
    RG_Pesquisa->item(4)->setText(c.EdLocBairro);
    RG_Pesquisa->item(8)->setText(c.EdLoc_CNPJ);
    RG_Pesquisa->item(9)->setText(Tr(QStringLiteral("Vendedor")) + QStringLiteral(" Expo"));
    RG_Pesquisa->item(10)->setText(Tr(QStringLiteral("Vendedor")) + QStringLiteral(" Impo"));
    Edit1->setFocus();
}

void TF_ClientePre::AbreCadastro()
{
    if (EdFinan->text() != QLatin1String("financeiro")) {
        TF_CadastroPre::AbreCadastro();
        return;
    }
    // The financial data of the client found.
    db::Query& q = *registro().consulta;
    // With no row found the code sent is 0. Otherwise the number travels as text, so 57 is passed
    // as "57".
    const int codigo = q.isEmpty() ? 0 : q.fieldByName(QStringLiteral("Cl_Codigo")).asInteger();
    openScreen(QStringLiteral("TF_CliFinanceiro"), {{QStringLiteral("CodCliente"), QString::number(codigo)}}, this);
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_ClientePre::criaProcura()
{
    auto l = std::make_unique<TF_ClienteProcura>(this);
    l->setWindowTitle(windowTitle());
    return l;
}

std::unique_ptr<cadastro::TF_Cadastro> TF_ClientePre::criaCadastro()
{
    auto f = std::make_unique<TF_Cliente>(this);
    f->setWindowTitle(windowTitle());
    return f;
}
