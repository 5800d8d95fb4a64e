/*
 * Shows the hits of the shared lookup query in a one-column grid and lets the user narrow them by
 * typing a name. Each keystroke moves the query's cursor to the first match, and OK or Enter
 * leaves that row current as the answer. The hidden `EditParam` carries the search kind in and the
 * outcome out, so the caller must set the kind before showing and read the outcome after the
 * dialog returns.
 */
#include "core/U_ChamaProcura.h"

#include "core/ChamaComum.h"
#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/CadastroControles.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

TF_ChamaProcura::TF_ChamaProcura(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_ChamaProcura"));
    setWindowTitle(QStringLiteral("F_ChamaProcura"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Label1 = named(new QLabel(QStringLiteral("Digite o nome a Pesquisar:"), this), "Label1");
    EditNome = named(new QLineEdit(this), "EditNome");
    cadastro::forcaMaiusculas(EditNome);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    ui::GridColumn nome;
    nome.field = QStringLiteral("Pais");
    nome.title = QStringLiteral("Nome");
    nome.width = 320;
    DBGrid1->setColumns({nome});
    DBGrid1->setDataSource(&session().geral().DS_Chama);
    DBGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: yellow; }"));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    BB_Ok = named(new QPushButton(QStringLiteral("OK"), this), "BB_Ok");
    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar Pesquisa"));
    GroupBox1 = named(new QGroupBox(QStringLiteral("Qtde"), this), "GroupBox1");
    L_Qte = named(new QLabel(GroupBox1), "L_Qte");
    L_Qte->setAlignment(Qt::AlignCenter);
    auto* qte = new QHBoxLayout(GroupBox1);
    qte->addWidget(L_Qte);
    // Until a button writes "OK" or "Abort", this text is the search kind that `EditNomeChange`
    // turns into a column name.
    EditParam = named(new QLineEdit(QStringLiteral("EditParam"), this), "EditParam");
    EditParam->setVisible(false);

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
    // Enter in the name edit or in the grid confirms like the OK button.
    chama::teclasLista(this, {EditNome, DBGrid1}, [this] { BB_OkClick(); });
    session().translator().registerForm(this);
}

void TF_ChamaProcura::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden; the flag keeps `FormShow` from moving the
    // cursor back to the first row then.
    if (!shown_) {
        shown_ = true;
        ui::runGuarded([this] { FormShow(); });
    }
}

void TF_ChamaProcura::MostraColuna(const QString& campo)
{
    // The title stays as the translator shows it; only the field changes.
    std::vector<ui::GridColumn> colunas = DBGrid1->columns();
    // `at(0)` relies on the single column set in the constructor and throws if there is none.
    colunas.at(0).field = campo;
    DBGrid1->setColumns(std::move(colunas));
}

void TF_ChamaProcura::FormShow()
{
    EditNome->setFocus();
    db::Query& q = chama::consulta();
    if (q.active())
        q.first();
}

void TF_ChamaProcura::EditNomeChange()
{
    // An empty column name means that the kind in `EditParam` has no name column, so typing then
    // moves nothing.
    const QString campo = ColunaNomeChama(EditParam->text());
    if (campo.isEmpty())
        return;
    chama::localiza(campo, EditNome->text());
}

void TF_ChamaProcura::BB_OkClick()
{
    // The text is written before `done` ends the modal loop, because the caller judges by it. It
    // overwrites the search kind.
    EditParam->setText(QStringLiteral("OK"));
    done(Accepted);
}

void TF_ChamaProcura::SB_FecharClick()
{
    EditParam->setText(QStringLiteral("Abort"));
    done(Rejected);
}
