/*
 * Shows the hits of a goods search and moves the cursor as the user types. The opener must supply
 * the kind, the search column and the grid fields, since the list works out its locate column from
 * the two hidden words. Confirming or closing overwrites the kind in EditParam with the answer and
 * ends the dialog.
 */
#include "lookups/U_ChamaMercProcura.h"

#include "lookups/U_ChamaMercPre.h"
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
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

TF_ChamaMercProcura::TF_ChamaMercProcura(QWidget* owner)
    : Lista(owner, "F_ChamaMercProcura", QStringLiteral("F_ChamaMercProcura"))
{
    Label1 = named(new QLabel(QStringLiteral("Digite o nome a Pesquisar:"), this), "Label1");
    // The inherited localiza_ and EditNome are the same widget, so the base class and this class
    // work on one search box.
    EditNome = localiza_ = chama::maiusculas(this, "EditNome");
    // These fields belong to the kind "merc"; MostraColunas puts in those of the actual kind.
    DBGrid1 = chama::grade(this, {
        {QStringLiteral("Mc_CodItem"), QStringLiteral("Código"), 90, {}, {}, {}},
        {QStringLiteral("Mc_Nome"), QStringLiteral("Descrição"), 320, {}, {}, {}},
    });
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    BB_Ok = named(new QPushButton(QStringLiteral("Confirmar"), this), "BB_Ok");
    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("X"), QStringLiteral("Fechar"));
    GroupBox1 = chama::grupoQtde(this, QStringLiteral("Qtde"), L_Qte);
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    EditParam = chama::oculto(this, "EditParam");
    EditPesq = chama::oculto(this, "EditPesq");

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(EditNome, 1);
    topo->addWidget(GroupBox1);
    topo->addWidget(BB_Ok);
    topo->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    box->addWidget(StatusBar1);
    resize(520, 400);

    connect(EditNome, &QLineEdit::textChanged, this, ui::guard([this] { EditNomeChange(); }));
    connect(BB_Ok, &QPushButton::clicked, this, ui::guard([this] { BB_OkClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    // The callback lets a key in the edit or the grid confirm just as BB_Ok does; the supplier
    // list passes none.
    listKeys({EditNome, DBGrid1}, [this] { BB_OkClick(); });
    registerTexts();
}

void TF_ChamaMercProcura::MostraColunas(const QString& codigo, const QString& nome)
{
    // The order matters: the first field goes under "Código", the second under "Descrição".
    chama::mostraCampos(*DBGrid1, {codigo, nome});
}

void TF_ChamaMercProcura::EditNomeChange()
{
    const QString tipo = EditParam->text();
    // With "emb" and "descr" the column is Em_Nome; with "merc" and "codigo" it is Mc_CodItem. An
    // unknown search word or kind gives an empty name, and the cursor stays where it is.
    const QString campo = EditPesq->text() == QLatin1String("descr") ? ColunaNomeMerc(tipo)
        : EditPesq->text() == QLatin1String("codigo")                 ? ColunaCodigoMerc(tipo)
                                                                      : QString();
    if (!campo.isEmpty())
        chama::localiza(campo, EditNome->text());
}

void TF_ChamaMercProcura::BB_OkClick()
{
    // Overwrites the kind word, so an opener that still needs the kind must keep its own copy.
    EditParam->setText(QStringLiteral("OK"));
    done(Accepted);
}

void TF_ChamaMercProcura::SB_FecharClick()
{
    EditParam->setText(QStringLiteral("Abort"));
    done(Rejected);
}
