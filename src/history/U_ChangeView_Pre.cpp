/*
 * Lets the user choose which deletion log to read and opens the change viewer on it.
 * SB_ConfirmaClick turns the choice into either one exact key or a key pattern, both under the
 * same record code, and passes a matching title. The form keeps no result, as the search and the
 * display are left to the history functions.
 */
#include "history/U_ChangeView_Pre.h"

#include "history/History.h"
#include "history/HistoryView.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// The values are the positions of the items in RG_Opcao, so a change of order here needs the same
// change there.
enum { Cliente, Todos };

// A deleted registration is written under this record code of the deletions table.
constexpr int kCodigoDeletado = 999;

} // namespace

TF_ChangeView_Pre::TF_ChangeView_Pre(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_ChangeView_Pre"_s);
    setWindowTitle(u"Registro Deletado"_s);

    RG_Opcao = new ui::RadioGroup(u"RG_Opcao"_s, u"Escolher a opção:"_s, {u"Cliente"_s, u"TODOS"_s}, 1, this);
    RG_Opcao->setItemIndex(Cliente);
    SB_Confirma = named(new QPushButton(u"Confirma"_s, this), "SB_Confirma");
    SB_Fechar = named(new QPushButton(u"Fechar"_s, this), "SB_Fechar");
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_Confirma);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Opcao);
    box->addLayout(botoes);

    connect(SB_Confirma, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Fechar, &QPushButton::clicked, this, &QDialog::close);
    registerTexts();
}

void TF_ChangeView_Pre::SB_ConfirmaClick()
{
    const QString deletado = Tr(u"Registro Deletado"_s) + u' ';
    // An index other than Cliente, even one for no choice, goes on to the pattern below.
    if (RG_Opcao->itemIndex() == Cliente) {
        history::MostraAlteracoesInvoice(*this, QString::number(kCodigoDeletado), u"U_T_Del_Cliente"_s,
                                         deletado + RG_Opcao->itemText(Cliente));
        return;
    }
    // Every key of the deletion pattern; "_" is the server's one-character
    // wildcard, as the pattern has always been read.
    history::mostraConsulta({u"ChangeInvoice"_s, kCodigoDeletado, u"U_T_Del_%"_s, true, true},
                            deletado + Tr(u"Todos"_s));
}
