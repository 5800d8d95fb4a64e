/*
 * Adds an order choice to the shared goods list. A click on it reopens the registration's query in
 * the new order and then names the column in which typing locates.
 */
#include "registrations/U_MercadoriaProcura.h"

#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "registrations/U_Mercadoria.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

TF_MercadoriaProcura::TF_MercadoriaProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroMercadoria(), owner), SB_OK(SB_Confirma)
{
    setObjectName(QStringLiteral("F_MercadoriaProcura"));
    setWindowTitle(QStringLiteral("Mercadoria"));
    Label1->setText(QStringLiteral("Digite o nome a pesquisar"));
    RadioGroup1 = new ui::RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Ordenar por:"),
                                           {QStringLiteral("Código"), QString::fromUtf8("Descrição")}, 2, this);
    RadioGroup1->setItemIndex(0);
    // insertWidget belongs to QBoxLayout, and the cast is unchecked, so the base form's layout
    // must stay a box layout.
    static_cast<QBoxLayout*>(layout())->insertWidget(1, RadioGroup1);
    connect(RadioGroup1, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RadioGroup1Click(); }));
    pronto();
}

void TF_MercadoriaProcura::RadioGroup1Click()
{
    const bool porCodigo = RadioGroup1->itemIndex() == 0;
    db::Query& q = *registro().consulta;
    // This is the query the edit form shows as well, so the form follows the new order.
    q.close();
    q.SQL = QStringList{QStringLiteral("SELECT * from Mercadoria"),
                        porCodigo ? QStringLiteral("Order by Mc_CodItem") : QStringLiteral("Order by Mc_Nome")};
    q.open();
    Editparam->setText(porCodigo ? QStringLiteral("codigo") : QStringLiteral("descricao"));
}
