/*
 * Lets the user pick a branch and stores its code and name in a process row. EscolheFilialProcesso
 * opens the list, shows the form modally over it and, once confirmed, reads the choice from the
 * query's current row. The form itself returns only RetornoFilial: empty for confirmed, "Abort"
 * for cancelled. The query therefore has to stay open until the values are copied.
 */
#include "U_FilialEscolhe.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Modal.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

TF_FilialEscolhe::TF_FilialEscolhe(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_FilialEscolhe"));
    setWindowTitle(QStringLiteral("Filial com Parametro"));
    // No title-bar buttons: the choice ends through "Confirmar" or the close button.

    Label1 = named(new QLabel(QStringLiteral("Escolher uma Filial para emissão:"), this), "Label1");
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setDataSource(&session().geral().DS_Chama);
    DBGrid1->setColumns({
        {QStringLiteral("NFP_PortoNome"), QStringLiteral("FILIAL"), 220, {}, {}, {}},
        {QStringLiteral("NFP_FactCobr"), QStringLiteral("Tipo"), 60, {}, {}, {}},
        {QStringLiteral("NFP_NumNF"), QStringLiteral("Número"), 70, {}, {}, {}},
        {QStringLiteral("NFP_Serie"), QStringLiteral("Serie"), 50, {}, {}, {}},
        {QStringLiteral("NFP_IRAliquota"), QStringLiteral("Aliquota"), 70, {}, {}, {}},
        {QStringLiteral("NFP_IRMinimo"), QStringLiteral("Minimo"), 70, {}, {}, {}},
    });
    // The grid does not take ownership of a delegate, so its parent is what frees it.
    auto* centred = new ui::CentredDelegate(DBGrid1);
    // Columns count from 0: 2 to 5 are Número, Serie, Aliquota and Minimo. Reordering the list
    // above means adjusting this range.
    for (int column = 2; column <= 5; ++column)
        DBGrid1->setItemDelegateForColumn(column, centred);

    SB_OK = named(new QToolButton(this), "SB_OK");
    SB_OK->setText(QStringLiteral("Confirmar"));
    SB_OK->setToolButtonStyle(Qt::ToolButtonTextOnly);
    SB_Fechar = named(new QToolButton(this), "SB_Fechar");
    SB_Fechar->setText(QStringLiteral("X"));
    SB_Fechar->setToolTip(QStringLiteral("Cancelar Pesquisa"));

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addStretch();
    top->addWidget(SB_OK);
    top->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(DBGrid1, 1);
    resize(600, 260);

    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

// Empty is the sign for confirmed, so the text is cleared in case an earlier showing left "Abort".
void TF_FilialEscolhe::SB_OKClick()
{
    RetornoFilial.clear();
    done(Accepted);
}

void TF_FilialEscolhe::SB_FecharClick()
{
    RetornoFilial = QStringLiteral("Abort");
    done(Rejected);
}

// Escape arrives here without a click on the close button. Without this override RetornoFilial
// would stay empty and the caller would take the cancel for a choice. SB_FecharClick ends with
// done() and not reject(), which would call itself again.
void TF_FilialEscolhe::reject()
{
    SB_FecharClick();
}

void AvisaSemFilial(QWidget* owner)
{
    // The path is built from the menu's own captions, so it reads as the menu
    // shows it in the user's language.
    const QString caminho = Tr(QStringLiteral("Financeiro")) + QStringLiteral(" > ") + Tr(QStringLiteral("Nota Fiscal"))
        + QStringLiteral(" > ") + Tr(QStringLiteral("Parâmetros"));
    ui::MessageDlg md;
    md.execute(Tr(QStringLiteral("Nenhuma Filial cadastrada. As Filiais são cadastradas em")) + QLatin1Char(' ')
                   + caminho + QLatin1Char('.'),
               ui::mkInformation, PegaIdioma(), ui::Buttons::Ok, owner);
}

// Writes into the row of `processo` but does not post it; that is left to the caller. With no
// branches registered both fields keep their values, while a cancel sets them to NULL.
void EscolheFilialProcesso(QWidget* owner, db::Query& processo)
{
    db::Query& q = session().geral().qyChama;
    q.close();
    q.SQL = QStringList{QStringLiteral("SELECT NFP_PortoCod, NFP_PortoNome, NFP_NumNF,"),
                        QStringLiteral("NFP_FactCobr, NFP_Serie from NFParametro"),
                        QStringLiteral("ORDER BY NFP_PortoNome")};
    q.open();
    // Closes the query on every way out. The form is declared after it and so is destroyed first,
    // while the query its grid works with is still open.
    const db::CloseOnExit fecha(q);
    if (q.isEmpty()) {
        AvisaSemFilial(owner);
        return;
    }
    TF_FilialEscolhe f(owner);
    ui::showModal(f);
    if (f.RetornoFilial.isEmpty()) {
        // The row the user left selected is the current row of the query, so no key has to be
        // handed back by the form.
        processo.fieldByName(QStringLiteral("Sv_FilialCod")).setAsInteger(q.fieldByName(QStringLiteral("NFP_PortoCod")).asInteger());
        processo.fieldByName(QStringLiteral("Sv_FilialNome")).setAsString(q.fieldByName(QStringLiteral("NFP_PortoNome")).asString());
    } else {
        // Cancelling also removes a branch chosen earlier; code and name are cleared together so
        // they cannot disagree.
        processo.fieldByName(QStringLiteral("Sv_FilialCod")).clear();
        processo.fieldByName(QStringLiteral("Sv_FilialNome")).clear();
    }
}
