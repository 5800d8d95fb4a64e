/*
 * Shows the session's shared e-mail query in a grid and closes with two results: the dialog's
 * accept or reject, and a global string. Keys, double click and the confirm button all lead to one
 * method, so they end alike. The chosen rows are not stored on closing but worked out from the
 * grid and the query when asked for, so both must still exist then.
 */
#include "mail/U_EmailCadProcura.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using ui::named;

QString RetornoEmailCadProcura;

TF_EmailCadProcura::TF_EmailCadProcura(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_EmailCadProcura"));
    setWindowTitle(QStringLiteral("E-Mail Procura"));
    Label1 = named(new QLabel(this), "Label1");
    Label3 = named(new QLabel(QStringLiteral("<ctrl + click> Multi Seleção"), this), "Label3");
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas(3);
    // The pairs set the column order; their count has to match the size of colunas and the loop's
    // limit.
    const char* const campos[][2] = {{"Em_Depto", "Depto"}, {"Em_Contato", "Contato"}, {"Em_EMail", "E-Mail"}};
    for (int i = 0; i < 3; ++i) {
        colunas[i].field = QLatin1String(campos[i][0]);
        colunas[i].title = QLatin1String(campos[i][1]);
        colunas[i].width = i == 2 ? 220 : 150;
    }
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&session().cad1().DS_Email);
    DBGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    BB_OK = named(new QPushButton(QStringLiteral("Confirma"), this), "BB_OK");
    // Enter is answered through listKeys on the grid, so the button is kept from becoming the
    // dialog's automatic default.
    BB_OK->setAutoDefault(false);
    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("Fechar"), QStringLiteral("Fechar"));

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1, 1);
    topo->addWidget(SB_Fechar);
    auto* baixo = new QHBoxLayout;
    baixo->addWidget(Label3, 1);
    baixo->addWidget(BB_OK);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    box->addLayout(baixo);
    resize(560, 320);

    listKeys({DBGrid1}, [this] { BB_OKClick(); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard([this] { BB_OKClick(); }));
    connect(BB_OK, &QPushButton::clicked, this, ui::guard([this] { BB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_EmailCadProcura::FormShow()
{
    DBGrid1->setFocus();
}

void TF_EmailCadProcura::BB_OKClick()
{
    RetornoEmailCadProcura.clear();
    accept();
}

void TF_EmailCadProcura::SB_FecharClick()
{
    RetornoEmailCadProcura = QStringLiteral("cancelar");
    reject();
}

// Qt promises no order for the selected rows, hence the sort: marking row 5 and then row 2 gives
// 2, 5. With nothing marked the query's current row stands in, and the list is empty only when
// recNo is negative.
QList<int> TF_EmailCadProcura::LinhasSelecionadas() const
{
    QList<int> linhas;
    for (const QModelIndex& i : DBGrid1->selectionModel()->selectedRows())
        linhas << i.row();
    std::sort(linhas.begin(), linhas.end());
    if (linhas.isEmpty()) {
        const int atual = session().cad1().qyEmail.recNo();
        if (atual >= 0)
            linhas << atual;
    }
    return linhas;
}
