/*
 * Builds the fixed-size year calendar dialog and ties it to the login date. The constructor
 * creates the widgets, chooses a font that lets the twelve months fit, and connects the buttons.
 * The year and the date line are left empty there: FormResize fills them when the first resize
 * event arrives. FormShow only sets the button hints, and the step buttons move the year that the
 * calendar widget itself holds.
 */
#include "U_Calendario.h"

#include "platform/i18n/Translator.h"
#include "platform/text/Format.h"
#include "platform/ui/DRYearCal.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using ui::named;

namespace {

// The login date, which the calendar starts from (never the workstation's).
QDate loginDate()
{
    const QString text = session().constantes().EDataServ;
    const QDate d = text::parseDate(text);
    // An unreadable login date stops the caller here. FormResize and SB_AtualClick both read the
    // date before touching a widget, so the screen keeps what it showed.
    if (!d.isValid())
        throw std::runtime_error(QStringLiteral("'%1' is not a valid date").arg(text).toStdString());
    return d;
}

// These sizes serve both the real layout and the room worked out in fitCalendarFont, so a change
// here also changes the font chosen.
constexpr int kClientWidth = 599;
constexpr int kClientHeight = 372;
constexpr int kPanelHeight = 34;

} // namespace

TF_Calendario::TF_Calendario(QWidget* owner) : ui::Form(owner, TitleButtons::Kept, ShowHandler::EveryShow)
{
    setObjectName(QStringLiteral("F_Calendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    // Fixed single border with the system menu only: no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setFixedHeight(kPanelHeight);
    SB_Anterior = named(new QToolButton(Panel1), "SB_Anterior");
    SB_Anterior->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    SB_Anterior->setAutoRaise(true);
    SB_Atual = named(new QToolButton(Panel1), "SB_Atual");
    SB_Atual->setAutoRaise(true);
    SB_Atual->setMinimumWidth(48);
    SB_Proximo = named(new QToolButton(Panel1), "SB_Proximo");
    SB_Proximo->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    SB_Proximo->setAutoRaise(true);
    Label1 = named(new QLabel(Panel1), "Label1");
    Label1->setStyleSheet(QStringLiteral("color: red;"));
    BB_Fechar = named(new QPushButton(QStringLiteral("Fechar"), Panel1), "BB_Fechar");
    BB_Fechar->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BB_Fechar->setToolTip(QStringLiteral("Fechar"));
    // A push button in a dialog is auto-default unless told otherwise, and Enter would then press
    // it.
    BB_Fechar->setAutoDefault(false);

    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(4, 2, 4, 2);
    top->setSpacing(2);
    top->addWidget(SB_Anterior);
    top->addWidget(SB_Atual);
    top->addWidget(SB_Proximo);
    top->addSpacing(12);
    top->addWidget(Label1, 1);
    top->addWidget(BB_Fechar);

    ScrollBox1 = named(new QScrollArea(this), "ScrollBox1");
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The calendar keeps its own size instead of being stretched to the scroll box.
    ScrollBox1->setWidgetResizable(false);
    DRYearCal2 = named(new TDRYearCal, "DRYearCal2");
    DRYearCal2->setColor(palette().color(QPalette::HighlightedText));
    DRYearCal2->setDisplayYear(true);
    DRYearCal2->setCurDayColor(QColor(0xFF, 0, 0xFF)); // fuchsia
    DRYearCal2->setLines(true);
    DRYearCal2->setBorder(boLowered);
    // Month and day names as the workstation's region writes them.
    DRYearCal2->setLocale(QLocale(session().regionalLocale()));
    // The calendar was created without a parent; the scroll area takes ownership of it here.
    ScrollBox1->setWidget(DRYearCal2);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(Panel1);
    box->addWidget(ScrollBox1, 1);
    setFixedSize(kClientWidth, kClientHeight);
    fitCalendarFont();

    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { SB_AnteriorClick(); }));
    connect(SB_Atual, &QToolButton::clicked, this, ui::guard([this] { SB_AtualClick(); }));
    connect(SB_Proximo, &QToolButton::clicked, this, ui::guard([this] { SB_ProximoClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));

    registerTexts();
}

void TF_Calendario::fitCalendarFont()
{
    // The twelve months must fit the scroll box, which shows no scroll bars:
    // the calendar takes the largest small font that fits.
    const int frame = 2 * ScrollBox1->frameWidth();
    // Worked from the constants, not from the live geometry, because the constructor calls this
    // before any layout has run. With a frame width of 1 the room is 597 by 336.
    const int room_w = kClientWidth - frame;
    const int room_h = kClientHeight - kPanelHeight - frame;
    QFont f = DRYearCal2->font();
    // Tries 11 pixels first and steps down to 6. The font is set before measuring because the
    // measures depend on it; if no size fits, the calendar stays at 6.
    for (int px = 11; px >= 6; --px) {
        f.setPixelSize(px);
        DRYearCal2->setFont(f);
        if (DRYearCal2->CalcWidth() <= room_w && DRYearCal2->CalcHeight() <= room_h)
            break;
    }
}

QString TF_Calendario::formatLongDate(const QDate& date, const QString& localeName)
{
    const QLocale loc(localeName);
    // QDate and QLocale both count weekdays from 1 (Monday) to 7 (Sunday), so the number passes
    // straight through. The day is not padded: the 5th gives "5".
    return QStringLiteral(" %1, %2  %3  %4")
        .arg(loc.dayName(date.dayOfWeek(), QLocale::LongFormat))
        .arg(date.day())
        .arg(loc.monthName(date.month(), QLocale::LongFormat))
        .arg(date.year());
}

void TF_Calendario::showEvent(QShowEvent* e)
{
    // A spontaneous show comes from the window system, such as a restore, and must not pull back a
    // dialog the user has moved.
    ui::Form::showEvent(e);
    // It opens in the middle of the screen.
    if (e->spontaneous())
        return;
    if (const QScreen* screen = this->screen()) {
        // The frame rectangle includes the title bar, and move() also places the frame, so the
        // whole window is centred.
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void TF_Calendario::resizeEvent(QResizeEvent* e)
{
    // The first resize event carries an invalid old size (-1, -1), so the test below passes, and
    // Qt delivers it before the show event.
    QDialog::resizeEvent(e);
    // The user cannot size the dialog: it takes its size once, as it opens.
    if (e->size() != e->oldSize())
        ui::runGuarded([this] { FormResize(); });
}

void TF_Calendario::FormShow()
{
    // The hints are the language's own texts; an unknown language keeps the
    // hints the buttons already have.
    switch (session().constantes().EdTraducao.toInt()) {
    case 1:
        SB_Anterior->setToolTip(QStringLiteral("Ano Anterior."));
        SB_Atual->setToolTip(QStringLiteral("Ano Atual."));
        SB_Proximo->setToolTip(QStringLiteral("Próximo Ano."));
        break;
    case 2:
        SB_Anterior->setToolTip(QStringLiteral("Previous Year."));
        SB_Atual->setToolTip(QStringLiteral("Current Year."));
        SB_Proximo->setToolTip(QStringLiteral("Next Year."));
        break;
    case 3:
        SB_Anterior->setToolTip(QStringLiteral("Año anterior. "));
        SB_Atual->setToolTip(QStringLiteral("Año actual."));
        SB_Proximo->setToolTip(QStringLiteral("El próximo Año."));
        break;
    // Text that is not a number converts to 0 and also ends here.
    default:
        break;
    }
}

void TF_Calendario::FormResize()
{
    const QDate d = loginDate();
    Label1->setText(formatLongDate(d, session().regionalLocale()));
    DRYearCal2->setYear(d.year());
    SB_Atual->setText(QString::number(d.year()));
    BB_Fechar->setFocus();
}

void TF_Calendario::SB_AnteriorClick()
{
    // Counts from the year on show, not the login year: two presses from 2025 give 2023.
    DRYearCal2->setYear(DRYearCal2->Year() - 1);
}

void TF_Calendario::SB_ProximoClick()
{
    DRYearCal2->setYear(DRYearCal2->Year() + 1);
}

void TF_Calendario::SB_AtualClick()
{
    // Reads the login date again; the button's caption keeps that year while the user browses
    // others.
    DRYearCal2->setYear(loginDate().year());
}

void TF_Calendario::BB_FecharClick()
{
    close();
}
