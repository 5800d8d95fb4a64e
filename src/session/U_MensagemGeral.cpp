/*
 * Builds the window that lists findings and connects its four tool buttons. The widgets are
 * public, so a caller fills the heading, the group title, the reference and the memo after
 * construction and before showing the form. FormShow then works from what the caller left there.
 * The Excel button hands the whole form to ExportaMensagemGeral, which reads those same widgets
 * back and moves the progress bar, so the widgets are the only store of the list.
 */
#include "U_MensagemGeral.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Errors.h"
#include "platform/excel/Workbook.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_MensagemGeralExcel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

namespace {

// The parent owns the button, so nothing here deletes it. The face shows only a short mark such as
// "XLS", which leaves the hint as the place where the action is spelled out.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    return b;
}

} // namespace

// The header gives the widget pointers no initial value, so each one must be assigned here before
// a click, FormShow or the export can use it.
TF_MensagemGeral::TF_MensagemGeral(QWidget* owner) : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(QStringLiteral("F_MensagemGeral"));
    // No title-bar buttons: the list is left through "Fechar" only.

    auto* heading = named(new QGroupBox(this), "GroupBox1");
    L_Mensagem = named(new QLabel(heading), "L_Mensagem");
    L_Mensagem->setAlignment(Qt::AlignCenter);
    QFont big = L_Mensagem->font();
    big.setBold(true);
    L_Mensagem->setFont(big);
    auto* headingBox = new QHBoxLayout(heading);
    headingBox->addWidget(L_Mensagem);

    SB_Sair = toolButton(this, "SB_Sair", QStringLiteral("X"), QStringLiteral("Fechar"));
    SB_Excel = toolButton(this, "SB_Excel", QStringLiteral("XLS"), QStringLiteral("Excel"));
    SB_Calendario = toolButton(this, "SB_Calendario", QStringLiteral("..."), QStringLiteral("Calendário"));
    SB_Calculadora = toolButton(this, "SB_Calculadora", QStringLiteral("+-"), QStringLiteral("Calculadora"));

    GB_Master = named(new QGroupBox(this), "GB_Master");
    pRef = named(new QLabel(GB_Master), "pRef");
    pRef->setAlignment(Qt::AlignCenter);
    pRef->setFrameShape(QFrame::Panel);
    pRef->setFrameShadow(QFrame::Sunken);
    // A label does not paint its own background by default; without this the white set below would
    // not show.
    pRef->setAutoFillBackground(true);
    QPalette white = pRef->palette();
    white.setColor(QPalette::Window, Qt::white);
    pRef->setPalette(white);
    // Keeps the panel visible as a box even when the caller leaves the reference empty.
    pRef->setMinimumWidth(160);
    auto* masterBox = new QHBoxLayout(GB_Master);
    masterBox->addWidget(pRef);

    M_Msg = named(new QPlainTextEdit(this), "M_Msg");
    // Stops typing only: the caller can still append lines and the user can still select and copy
    // them.
    M_Msg->setReadOnly(true);
    // Both scroll bars, as the lines are long and many: no wrapping.
    M_Msg->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_Msg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M_Msg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    // A starting range only. The export sets it to the number of memo lines, so after exporting 12
    // lines the range stays 0 to 12 while the value returns to 0.
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(GB_Master);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(SB_Sair);
    buttons->addWidget(SB_Excel);
    buttons->addWidget(SB_Calendario);
    buttons->addWidget(SB_Calculadora);
    // Takes up the spare height, so the buttons stay together at the top beside the memo.
    buttons->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(M_Msg, 1);
    middle->addLayout(buttons);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addLayout(middle, 1);
    box->addWidget(ProgressBar1);
    resize(640, 420);

    // The form is the context object of each connection, so the captured pointer is not used once
    // the form is gone.
    connect(SB_Sair, &QToolButton::clicked, this, ui::guard([this] { SB_SairClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    registerTexts();
    // Built in code after registering, so the translator takes it as the
    // program's own text and leaves it to the caller (who may replace it).
    L_Mensagem->setText(Tr(QStringLiteral("Atenção")) + QStringLiteral(" - ") + Tr(QStringLiteral("Diferença")));
}

// The reference is read here and not in the constructor, because the caller sets it only after
// construction.
void TF_MensagemGeral::FormShow()
{
    // A long reference may not fit the panel: its hint shows it whole.
    if (!pRef->text().isEmpty())
        pRef->setToolTip(pRef->text());
}

void TF_MensagemGeral::SB_SairClick()
{
    accept();
}

// The lambda holds just a pointer to the form, so the form must still exist when ExportaExcel runs
// it.
void TF_MensagemGeral::SB_ExcelClick()
{
    // The same box as the other list exports, in the user's language, with the
    // folder the workbook was going to.
    ExportaExcel(MD, [this] { ExportaMensagemGeral(*this); });
}

void TF_MensagemGeral::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_MensagemGeral::SB_CalculadoraClick()
{
    AbreCalculadora();
}
