/*
 * Shows the hits of the generic lookup in one column and moves the cursor as the user types. It
 * holds no table names itself: the kind word in EditParam is turned into a column by
 * ColunaNomeChama, and the opener sets the grid field through MostraColuna. Both ways out
 * overwrite the kind with the answer before the dialog ends.
 */
#include "lookups/U_ChamaProcura.h"

#include "lookups/LookupDialogs.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

TF_ChamaProcura::TF_ChamaProcura(QWidget* owner) : Lista(owner, "F_ChamaProcura", QStringLiteral("F_ChamaProcura"))
{
    Label1 = named(new QLabel(QStringLiteral("Digite o nome a Pesquisar:"), this), "Label1");
    // The inherited localiza_ and EditNome are one widget, so the base class and the handlers here
    // share the search box.
    EditNome = localiza_ = chama::maiusculas(this, "EditNome");
    ui::GridColumn nome;
    // The field of the kind "pais"; TF_ChamaPre sets the one of the actual kind before it shows
    // the list.
    nome.field = QStringLiteral("Pais");
    nome.title = QStringLiteral("Nome");
    nome.width = 320;
    DBGrid1 = chama::grade(this, {nome});
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: yellow; }"));
    // Lets the single column fill the grid when the window is wider than its 320.
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    BB_Ok = named(new QPushButton(QStringLiteral("OK"), this), "BB_Ok");
    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar Pesquisa"));
    GroupBox1 = chama::grupoQtde(this, QStringLiteral("Qtde"), L_Qte);
    EditParam = chama::oculto(this, "EditParam");

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(EditNome, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(GroupBox1);
    botoes->addStretch();
    botoes->addWidget(BB_Ok);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    box->addLayout(botoes);
    resize(380, 400);

    connect(EditNome, &QLineEdit::textChanged, this, ui::guard([this] { EditNomeChange(); }));
    connect(BB_Ok, &QPushButton::clicked, this, ui::guard([this] { BB_OkClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    // With this callback the list keys can take the current row just as BB_Ok does.
    listKeys({EditNome, DBGrid1}, [this] { BB_OkClick(); });
    registerTexts();
}

void TF_ChamaProcura::MostraColuna(const QString& campo)
{
    chama::mostraCampos(*DBGrid1, {campo});
}

void TF_ChamaProcura::EditNomeChange()
{
    // "cidade" gives Ci_Nome. While EditParam holds no kind word the name is empty and the cursor
    // does not move, which lets the opener copy its text in first.
    const QString campo = ColunaNomeChama(EditParam->text());
    if (campo.isEmpty())
        return;
    chama::localiza(campo, EditNome->text());
}

void TF_ChamaProcura::BB_OkClick()
{
    // The kind word is lost here, so the opener works from its own EditParam.
    EditParam->setText(QStringLiteral("OK"));
    done(Accepted);
}

void TF_ChamaProcura::SB_FecharClick()
{
    EditParam->setText(QStringLiteral("Abort"));
    done(Rejected);
}
