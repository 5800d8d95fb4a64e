/*
 * Builds the exit dialog from the maker's picture or name and its contact lines, and turns the two
 * buttons into a dialog result. Both clicks run through the guard wrapper, and the caller of the
 * modal dialog reads the outcome from Accepted or Rejected.
 */
#include "Unit_Fim.h"

#include "app/About.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using ui::named;

TF_fim::TF_fim(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_fim"));
    // No caption and no border icons: the session ends or goes on through
    // the two buttons only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint);

    Image1 = named(new QLabel(this), "Image1");
    Image1->setAlignment(Qt::AlignCenter);
    const QString picture = session().settings().value(QStringLiteral("maker/picture")).toString();
    const QPixmap pixmap(picture);
    // The maker's name stands in both when no picture is set and when the configured one cannot be
    // loaded.
    if (!picture.isEmpty() && !pixmap.isNull())
        Image1->setPixmap(pixmap);
    else
        Image1->setText(makerName());
    // Matters only for the name: a pixmap ignores the label's font.
    QFont big = Image1->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    Image1->setFont(big);

    LabVersao = named(new QLabel(this), "LabVersao");
    LabVersao->setAlignment(Qt::AlignCenter);

    GB_Suporte = named(new QGroupBox(QStringLiteral("Suporte"), this), "GB_Suporte");
    L_Suporte = named(new QLabel(makerContacts().join(QLatin1Char('\n')), GB_Suporte), "L_Suporte");
    auto* support = new QVBoxLayout(GB_Suporte);
    support->addWidget(L_Suporte);
    // An empty contact list joins to an empty text, and the whole group then disappears.
    GB_Suporte->setVisible(!L_Suporte->text().isEmpty());

    SB_Encerrar = named(new QPushButton(QStringLiteral("Sair"), this), "SB_Encerrar");
    // QDialog buttons are auto-default unless told otherwise; with this off on both, a stray Enter
    // does not choose between leaving and staying.
    SB_Encerrar->setAutoDefault(false);
    SB_Continuar = named(new QPushButton(QStringLiteral("Continuar"), this), "SB_Continuar");
    SB_Continuar->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SB_Encerrar);
    buttons->addWidget(SB_Continuar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Image1);
    box->addWidget(LabVersao);
    box->addWidget(GB_Suporte);
    box->addLayout(buttons);
    // Keeps the dialog at its size hint, so it still fits after the caller fills in the version
    // text or when the support group is hidden.
    box->setSizeConstraint(QLayout::SetFixedSize);

    connect(SB_Encerrar, &QPushButton::clicked, this, ui::guard([this] { SB_EncerrarClick(); }));
    connect(SB_Continuar, &QPushButton::clicked, this, ui::guard([this] { SB_ContinuarClick(); }));
    registerTexts();
}

void TF_fim::SB_EncerrarClick()
{
    // A logout stamp that cannot be written (the server gone) is reported,
    // but never keeps the user from leaving: the program ends all the same.
    ui::runGuarded([] { GravaSaidaLogSenha(); });
    // Terminate comes before done, so the caller finds the session already ended when the modal
    // call returns.
    session().Terminate();
    done(Accepted);
}

void TF_fim::SB_ContinuarClick()
{
    done(Rejected);
}
