/*
 * Shows one memo in a small dialog that serves two uses. As constructed it is a "Cancelamento" box
 * with an empty, editable memo; when the hidden Ed_Pai holds "house", FormShow retitles it and
 * fills the memo with the five complexity grades. The caller must therefore set Ed_Pai before
 * showing the form, since it is read nowhere else here.
 */
#include "U_Motivo.h"

#include "platform/i18n/Translator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

TF_Motivo::TF_Motivo(QWidget* owner) : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(QStringLiteral("F_Motivo"));
    setWindowTitle(QStringLiteral("Cancelamento"));
    // Single border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Ed_Pai = named(new QLineEdit(this), "Ed_Pai");
    // It belongs to no layout, so if left visible it would be drawn over the form's top left
    // corner.
    Ed_Pai->hide();

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    // Takes the focus when shown, so nothing in the memo is selected.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Fechar = named(new QToolButton(Panel1), "SB_Fechar");
    SB_Fechar->setText(QStringLiteral("X"));
    SB_Fechar->setToolTip(QStringLiteral("Fechar"));
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(4, 2, 4, 2);
    top->addStretch();
    top->addWidget(SB_Fechar);

    GB_Tipo = named(new QGroupBox(QStringLiteral("Motivo"), this), "GB_Tipo");
    Memo1 = named(new QPlainTextEdit(GB_Tipo), "Memo1");
    auto* group = new QVBoxLayout(GB_Tipo);
    group->addWidget(Memo1);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(GB_Tipo, 1);
    resize(360, 240);

    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_Motivo::FormShow()
{
    // The match is exact and case-sensitive: "House" or an empty text keeps the titles and the
    // memo as they are.
    if (Ed_Pai->text() == QLatin1String("house")) {
        const QString titulo = Tr(QStringLiteral("Complexidade"));
        setWindowTitle(titulo);
        GB_Tipo->setTitle(titulo);
        // A second showing would otherwise append the grades again, giving ten lines instead of
        // five.
        Memo1->clear();
        // The number stays apart from the word so that only the word is translated: the second
        // line is "2- " followed by the translation of "Bom".
        const char* const grades[][2] = {{"1- ", "Excelente"}, {"2- ", "Bom"}, {"3- ", "Médio"},
                                         {"4- ", "Insatisfatório"}, {"5- ", "Inaceitável"}};
        for (const auto& g : grades)
            Memo1->appendPlainText(QLatin1String(g[0]) + Tr(QString::fromUtf8(g[1])));
    }
    // Placed outside the branch, so both uses open with the focus off the memo.
    Panel1->setFocus();
}

void TF_Motivo::SB_FecharClick()
{
    accept();
}
