/*
 * Shows the rows already open in the session's series query in a grid bound to the shared data
 * source, so moving in the grid moves the query itself. The button and Escape both end in
 * accept(), and the form hands back no value of its own: the result is the row the query is left
 * on. The query is neither opened nor closed here.
 */
#include "billing/U_NF_ParametroProcura.h"

#include "data/U_DM_Fin.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

TF_NF_ParametroProcura::TF_NF_ParametroProcura(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_NF_ParametroProcura"_s);
    setWindowTitle(u"Parametros"_s);
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"NFP_PortoNome"_s, u"FILIAL"_s, 180),
                         ui::gridColumn(u"NFP_FactCobr"_s, u"Tipo"_s, 90),
                         ui::gridColumn(u"NFP_NumNF"_s, u"Número"_s, 70),
                         ui::gridColumn(u"NFP_Serie"_s, u"Serie"_s, 60),
                         ui::gridColumn(u"NFP_IRAliquota"_s, u"Aliquota"_s, 60),
                         ui::gridColumn(u"NFP_IRMinimo"_s, u"Minimo"_s, 70)});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setDataSource(&session().fin().DS_NFPar);
    // Ctrl+Delete in the list deletes nothing.
    listKeys({DBGrid1});
    SpeedButton1 = named(new QPushButton(u" Confirma"_s, this), "SpeedButton1");
    // Enter pressed in the grid would press an auto-default button of a dialog and close the list.
    SpeedButton1->setAutoDefault(false);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SpeedButton1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(DBGrid1, 1);
    box->addLayout(botoes);
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton1Click(); });
    registerTexts();
}

void TF_NF_ParametroProcura::SpeedButton1Click() { accept(); }

void TF_NF_ParametroProcura::reject() { accept(); }
