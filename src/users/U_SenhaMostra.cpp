/*
 * Builds a card of read-only edits for one user, under a raised bar with a calendar button and a
 * close button. The constructor creates the widgets, lays them out and connects the two buttons,
 * but puts no user data in the edits: they are public members, and whoever opens the card has to
 * fill them. FormShow sets the city caption from the session constants and moves the focus to the
 * bar.
 */
#include "U_SenhaMostra.h"

#include "calendar/U_Periodo.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TF_SenhaMostra::TF_SenhaMostra(QWidget* owner) : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(QStringLiteral("F_SenhaMostra"));
    setWindowTitle(QStringLiteral("Senha"));

    // Read-only rather than disabled, so the user can still select and copy the text. The form is
    // the parent and deletes the edits with itself.
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    E_Usu = edit("E_Usu");
    E_Nom = edit("E_Nom");
    E_Mai = edit("E_Mai");
    E_Fon = edit("E_Fon");
    E_Fax = edit("E_Fax");
    E_Dep = edit("E_Dep");
    E_Cid = edit("E_Cid");
    // Created without a text: the caption comes from the session constants, and FormShow sets it.
    L_Cid = new QLabel(this);
    L_Cid->setObjectName(QStringLiteral("L_Cid"));
    L_Cid->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    // Takes the focus when shown, so no edit starts selected.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    L_Alteracao = new QLabel(QStringLiteral("Alteração"), Panel1);
    L_Alteracao->setObjectName(QStringLiteral("L_Alteracao"));
    L_Alteracao->setStyleSheet(QStringLiteral("color: red;"));
    SB_Calendario = new QToolButton(Panel1);
    SB_Calendario->setObjectName(QStringLiteral("SB_Calendario"));
    SB_Calendario->setText(QStringLiteral("..."));
    SB_Calendario->setToolTip(QStringLiteral("Calendário"));
    BB_Fechar = new QToolButton(Panel1);
    BB_Fechar->setObjectName(QStringLiteral("BB_Fechar"));
    BB_Fechar->setText(QStringLiteral("X"));
    BB_Fechar->setToolTip(QStringLiteral("Fechar"));

    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(4, 2, 4, 2);
    top->addWidget(L_Alteracao);
    top->addStretch();
    top->addWidget(SB_Calendario);
    top->addWidget(BB_Fechar);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Usuário"), E_Usu);
    form->addRow(QStringLiteral("Nome"), E_Nom);
    form->addRow(QStringLiteral("E-Mail"), E_Mai);
    form->addRow(QStringLiteral("Telefone"), E_Fon);
    form->addRow(QStringLiteral("Fax"), E_Fax);
    form->addRow(QStringLiteral("Depto"), E_Dep);
    form->addRow(L_Cid, E_Cid);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(form);

    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    // Closing counts as accept; the card has nothing to save or undo, so no second result is
    // needed.
    connect(BB_Fechar, &QToolButton::clicked, this, &QDialog::accept);
    registerTexts();
}

void TF_SenhaMostra::FormShow()
{
    // Read at show time, not in the constructor, so the caption follows the constants as they
    // stand when the card appears.
    L_Cid->setText(session().constantes().EdLocCidade);
    Panel1->setFocus();
}
