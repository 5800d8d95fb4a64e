/*
 * Asks for the type of a trip and stores it as a short code in a query's field. EscolheViagem runs
 * the whole exchange: it preselects the field's present code, shows the dialog and, if
 * RetornoViagem is "OK", writes the new code and updates the caller's label. The code table and
 * the radio items are tied by position.
 */
#include "U_TruckViagem.h"

#include "session/Session.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/U_Funcao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {
// The order must match the radio items built in the constructor; item 1, Exportação, is stored as
// "exp".
const char* const kCodigos[] = {"imp", "exp", "nac"};
}

QString CodigoViagem(int item)
{
    // An index outside 0 to 2, such as the -1 of an empty selection, gives an empty string.
    return item >= 0 && item < 3 ? QString::fromLatin1(kCodigos[item]) : QString();
}

int ItemViagem(const QString& codigo)
{
    for (int i = 0; i < 3; ++i)
        if (codigo == QLatin1String(kCodigos[i]))
            return i;
    return -1;
}

TF_TruckViagem::TF_TruckViagem(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_TruckViagem"_s);
    setWindowTitle(u"Viagem"_s);
    // No title-bar buttons: the dialog ends through its two buttons.
    RG_Viagem = new ui::RadioGroup(u"RG_Viagem"_s, u"Viagem - Tipo"_s,
                                   {u"Importação"_s, u"Exportação"_s, u"Interno / Nacional"_s}, 1, this);
    SB_OK = named(new QToolButton(this), "SB_OK");
    SB_OK->setText(u"Confirmar"_s);
    SB_OK->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SB_Fechar = named(new QToolButton(this), "SB_Fechar");
    SB_Fechar->setText(u"Fechar"_s);
    SB_Fechar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_OK);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Viagem);
    box->addLayout(botoes);

    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_TruckViagem::preseleciona(const QString& codigo)
{
    const int item = ItemViagem(codigo);
    // An empty or unknown code leaves nothing marked, and SB_OKClick then insists on a choice.
    if (item < 0)
        RG_Viagem->clearSelection();
    else
        RG_Viagem->setItemIndex(item);
}

QString TF_TruckViagem::codigo() const
{
    return CodigoViagem(RG_Viagem->itemIndex());
}

void TF_TruckViagem::FormShow()
{
    RG_Viagem->setTitle(Tr(u"Viagem"_s) + u" - "_s + Tr(u"Tipo"_s));
    for (int i = 0; i < 3; ++i)
        RG_Viagem->item(i)->setText(NomeViagem(CodigoViagem(i)));
}

void TF_TruckViagem::SB_OKClick()
{
    if (RG_Viagem->itemIndex() < 0) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s), ui::mkInformation, PegaIdioma());
        // The dialog stays open, so "OK" is never answered without an item.
        return;
    }
    RetornoViagem = u"OK"_s;
    done(Accepted);
}

void TF_TruckViagem::SB_FecharClick()
{
    RetornoViagem.clear();
    done(Rejected);
}

void TF_TruckViagem::reject()
{
    // Esc and the window's close also arrive here and so clear the answer. done() does not call
    // reject(), so this does not loop.
    SB_FecharClick();
}

bool EscolheViagem(QWidget* owner, db::Query& q, const QString& coluna, QLabel* rotulo)
{
    TF_TruckViagem f(owner);
    f.preseleciona(q.fieldByName(coluna).asString());
    ui::showModal(f);
    if (f.RetornoViagem != QLatin1String("OK"))
        return false;
    // The field is set but not posted; saving is left to the caller.
    q.fieldByName(coluna).setAsString(f.codigo());
    rotulo->setText(f.RG_Viagem->itemText(f.RG_Viagem->itemIndex()));
    return true;
}
