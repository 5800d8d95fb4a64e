/*
 * Builds the list of supplier hits and ends it with an answer. Text typed in Edit1 goes through
 * Edit1Change to chama::localiza, together with the legal-name column. The two button handlers
 * give the answer twice, as a word in the hidden EditParam and as the dialog result, and the two
 * must agree.
 */
#include "lookups/U_ChamaFornProcura.h"

#include "platform/db/DataSource.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

TF_ChamaFornProcura::TF_ChamaFornProcura(QWidget* owner) : Lista(owner, "F_ChamaFornProcura", QString())
{
    Label1 = named(new QLabel(QStringLiteral("Digite o nome a Pesquisar:"), this), "Label1");
    // One edit under two names: the inherited localiza_ must point to the same widget that the
    // handlers here read as Edit1.
    Edit1 = localiza_ = chama::maiusculas(this, "Edit1");
    DBGrid1 = chama::grade(this, {
        {QStringLiteral("Fo_Razao"), QStringLiteral("Razão Social"), 280, {}, {}, {}},
        {QStringLiteral("Fo_Fantasia"), QStringLiteral("Fantasia"), 180, {}, {}, {}},
    });
    SB_OK = ui::textButton(this, "SB_OK", QStringLiteral("Confirmar"), QString());
    SB_Cancel = ui::textButton(this, "SB_Cancel", QStringLiteral("X"), QStringLiteral("Fechar"));
    GroupBox1 = chama::grupoQtde(this, QStringLiteral("Qtde"), L_Qte);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    EditParam = chama::oculto(this, "EditParam");

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(Edit1, 1);
    topo->addWidget(GroupBox1);
    topo->addWidget(SB_OK);
    topo->addWidget(SB_Cancel);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    box->addWidget(ProgressBar1);
    resize(560, 400);

    // textChanged also fires on setText from code, so an opener that presets Edit1 starts the
    // search as if the user had typed.
    connect(Edit1, &QLineEdit::textChanged, this, ui::guard([this] { Edit1Change(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Cancel, &QToolButton::clicked, this, ui::guard([this] { SB_CancelClick(); }));
    // No Enter key here: a choice is only made with Confirmar.
    listKeys({Edit1, DBGrid1});
    registerTexts();
}

void TF_ChamaFornProcura::FormShow()
{
    setWindowTitle(Tr(QStringLiteral("Fornecedor")) + QStringLiteral(" - ") + Tr(QStringLiteral("Procura")));
    Lista::FormShow();
}

void TF_ChamaFornProcura::Edit1Change()
{
    // The edit turns every letter to upper case: the legal names are
    // compared without regard to case, so names stored in lower or mixed
    // case are found too.
    chama::localiza(QStringLiteral("Fo_Razao"), Edit1->text());
}

void TF_ChamaFornProcura::SB_OKClick()
{
    // Written before done, so the answer is in place when the dialog ends.
    EditParam->setText(QStringLiteral("OK"));
    done(Accepted);
}

void TF_ChamaFornProcura::SB_CancelClick()
{
    // Lower case here, while the goods and generic lists write "Abort": a comparison by exact text
    // has to use this spelling.
    EditParam->setText(QStringLiteral("abort"));
    done(Rejected);
}
