/*
 * Shows the rows the client search left open in the shared query and moves the cursor as the user
 * types. EditParam has two uses: on entry its word names the column to follow, and on leaving
 * "Abort" there marks a cancel. The search must therefore set it before the list is shown and read
 * it afterwards.
 */
#include "lookups/U_ChamaClienteProcura.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

TF_ChamaClienteProcura::TF_ChamaClienteProcura(QWidget* owner)
    : Lista(owner, "F_ChamaClienteProcura", QString())
{
    Label1 = named(new QLabel(QStringLiteral("Digite o nome a Pesquisar:"), this), "Label1");
    // One widget under two names: through localiza_ the base class's FormShow gives it the focus.
    EditNome = localiza_ = chama::maiusculas(this, "EditNome");
    Label2 = named(new QLabel(this), "Label2");
    DBGrid1 = chama::grade(this, {
        {QStringLiteral("Cl_Fanta"), QStringLiteral("Fantasia"), 180, {}, {}, {}},
        {QStringLiteral("Cl_Nome"), QStringLiteral("Razão Social"), 260, {}, {}, {}},
        {QStringLiteral("Cl_Cid"), QStringLiteral("Cidade"), 140, {}, {}, {}},
    });
    BB_Ok = named(new QPushButton(QStringLiteral("Confirma"), this), "BB_Ok");
    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("X"), QStringLiteral("Cancelar Pesquisa"));
    GroupBox1 = chama::grupoQtde(this, QStringLiteral("Quant"), L_Qte);
    EditParam = chama::oculto(this, "EditParam");

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(EditNome, 1);
    topo->addWidget(BB_Ok);
    topo->addWidget(SB_Fechar);
    auto* meio = new QHBoxLayout;
    meio->addWidget(Label2, 1);
    meio->addWidget(GroupBox1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addLayout(meio);
    box->addWidget(DBGrid1, 1);
    resize(640, 420);

    connect(EditNome, &QLineEdit::textChanged, this, ui::guard([this] { EditNomeChange(); }));
    connect(BB_Ok, &QPushButton::clicked, this, ui::guard([this] { BB_OkClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    // The keys handled by listKeys in the edit and the grid get the same action as the Confirma
    // button.
    listKeys({EditNome, DBGrid1}, [this] { BB_OkClick(); });
    registerTexts();
}

void TF_ChamaClienteProcura::FormShow()
{
    setWindowTitle(Tr(QStringLiteral("Cliente")) + QStringLiteral(" - ") + Tr(QStringLiteral("Procura")));
    // The base call sets the focus and returns the cursor to the first row, so the list opens
    // there even if the edit already holds text.
    Lista::FormShow();
}

// With "Fanta" in EditParam, typing "MAR" moves to the first row whose Cl_Fanta begins with MAR,
// ignoring case; without a match the cursor stays. Any other word moves nothing.
void TF_ChamaClienteProcura::EditNomeChange()
{
    const QString palavra = EditParam->text();
    if (palavra == QLatin1String("Fanta"))
        chama::localiza(QStringLiteral("Cl_Fanta"), EditNome->text());
    else if (palavra == QLatin1String("Nome"))
        chama::localiza(QStringLiteral("Cl_Nome"), EditNome->text());
}

void TF_ChamaClienteProcura::BB_OkClick()
{
    // The search's word stays: any answer but "Abort" is a choice.
    done(Accepted);
}

void TF_ChamaClienteProcura::SB_FecharClick()
{
    // The word is what cancels: the search compares this text and does not look at the Rejected
    // result.
    EditParam->setText(QStringLiteral("Abort"));
    done(Rejected);
}
