/*
 * Takes the number typed in Edit1 and shows it cut to two decimals, rounded in Edit2 or truncated
 * in Edit3. Each button's handler empties its own result box, parses through leNumero and prints
 * through formatoGeral, so input that does not parse leaves that box blank with no message. The
 * two results are independent: pressing one button leaves the other box as it was, even if Edit1
 * has changed since.
 */
#include "U_EndTeste.h"

#include "platform/i18n/Translator.h"
#include "platform/text/Rounding.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using ui::named;

TF_EndTeste::TF_EndTeste(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_EndTeste"));
    setWindowTitle(QStringLiteral("Teste - Manutenção"));
    // Fixed single border with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Edit1 = named(new QLineEdit(this), "Edit1");
    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("Round"));
    Edit2 = named(new QLineEdit(this), "Edit2");
    SpeedButton2 = named(new QToolButton(this), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("Trunc"));
    Edit3 = named(new QLineEdit(this), "Edit3");

    GroupBox1 = named(new QGroupBox(QStringLiteral("Idioma"), this), "GroupBox1");
    // Sharing GroupBox1 as parent is what makes the three radio buttons exclude each other; no
    // QButtonGroup is involved.
    RadioButton1 = named(new QRadioButton(QStringLiteral("Português"), GroupBox1), "RadioButton1");
    RadioButton2 = named(new QRadioButton(QStringLiteral("Espanhol"), GroupBox1), "RadioButton2");
    RadioButton3 = named(new QRadioButton(QStringLiteral("Inglês"), GroupBox1), "RadioButton3");
    RadioButton1->setChecked(true);
    auto* flags = new QVBoxLayout(GroupBox1);
    flags->addWidget(RadioButton1);
    flags->addWidget(RadioButton2);
    flags->addWidget(RadioButton3);

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto* grid = new QGridLayout;
    grid->addWidget(Edit1, 0, 0, 1, 2);
    grid->addWidget(SpeedButton1, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(SpeedButton2, 2, 0);
    grid->addWidget(Edit3, 2, 1);
    auto* middle = new QHBoxLayout;
    middle->addLayout(grid);
    middle->addWidget(GroupBox1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(middle);
    box->addWidget(ProgressBar1);
    // The layout holds the dialog at its size hint, so the user cannot resize it but it still
    // grows when a caption needs more room.
    box->setSizeConstraint(QLayout::SetFixedSize);

    connect(SpeedButton1, &QToolButton::clicked, this, ui::guard([this] { SpeedButton1Click(); }));
    connect(SpeedButton2, &QToolButton::clicked, this, ui::guard([this] { SpeedButton2Click(); }));
    registerTexts();
}

// Writes *x only on success, so a caller's value survives a refusal. "1234,5" gives 1234.5, while
// "1.234,5" and an empty box give false.
bool TF_EndTeste::leNumero(double* x) const
{
    // Sign, digits with one decimal comma, an optional exponent; blanks
    // around it. A full stop is a thousands separator and is not taken.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)([eE][+-]?\\d+)?$"));
    QString text = Edit1->text().trimmed();
    if (!number.match(text).hasMatch())
        return false;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = text.toDouble(&ok);
    // The pattern does not limit the exponent: "1e999" matches it but does not fit a double, and
    // is turned away here.
    if (!ok || !std::isfinite(v))
        return false;
    *x = v;
    return true;
}

// Format 'g' drops trailing zeros and turns to an exponent below 0.0001 or from 1e15 upwards, so
// both shapes have to be handled.
QString TF_EndTeste::formatoGeral(double v)
{
    QString s = QString::number(v, 'g', 15);
    const int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // "1e+20" -> "1E20", "1.5e-07" -> "1,5E-7".
        QString exponent = s.mid(e + 1);
        const bool negative = exponent.startsWith(QLatin1Char('-'));
        exponent.remove(QLatin1Char('+')).remove(QLatin1Char('-'));
        // Stops at one digit, so an exponent made only of zeros would still leave "0".
        while (exponent.size() > 1 && exponent.startsWith(QLatin1Char('0')))
            exponent.remove(0, 1);
        s = s.left(e) + QLatin1Char('E') + (negative ? QStringLiteral("-") : QString()) + exponent;
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

void TF_EndTeste::SpeedButton1Click()
{
    Edit2->clear();
    double x = 0;
    if (!leNumero(&x))
        return;
    // The program's own rounding: halves to the even neighbour.
    Edit2->setText(formatoGeral(text::roundHalfEven(x, 2)));
}

void TF_EndTeste::SpeedButton2Click()
{
    Edit3->clear();
    double x = 0;
    if (!leNumero(&x))
        return;
    // Truncation drops the third decimal whatever it is: 2,349 gives 2,34 where Round gives 2,35,
    // and -2,349 gives -2,34.
    Edit3->setText(formatoGeral(text::truncateTowardZero(x, 2)));
}
