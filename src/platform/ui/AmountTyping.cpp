/*
 * Builds the sentences shown when a typed amount is refused, and turns the keypad's decimal key
 * into a comma. The reason for the refusal picks the hint, and amountRefusedText puts a general
 * "invalid value" sentence before it where the hint alone would not say what went wrong. For the
 * keypad, typesAmounts hangs an event filter on a line edit; the filter hands each key press to
 * typeKeypadDecimal, which sends the box a comma instead and reports the original key as dealt
 * with.
 */
#include "platform/ui/AmountTyping.h"

#include "platform/text/Rounding.h"
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace ui {

QString amountFormHint(int decimals)
{
    return translate(QStringLiteral("Digite o valor na forma")) + QLatin1Char(' ')
        + text::amountForm(decimals < 0 ? 2 : decimals) + QLatin1Char('.');
}

QString wholeNumberHint()
{
    return translate(QStringLiteral("Digite o valor na forma")) + QStringLiteral(" 1234.");
}

namespace {

QString atMost(const QString& most)
{
    return translate(QStringLiteral("Este campo aceita no máximo")) + QLatin1Char(' ') + most;
}

} // namespace

QString typedAmountHint(text::AmountTyped why, int decimals, const QString& typed)
{
    switch (why) {
    case text::AmountTyped::TooManyDecimals:
        return atMost(QString::number(decimals)) + QLatin1Char(' ') + translate(QStringLiteral("casas decimais."))
            + QLatin1Char(' ') + amountFormHint(decimals);
    case text::AmountTyped::TooLarge:
        return atMost(text::formatAmount(text::kLargestAmount)) + QLatin1Char('.');
    case text::AmountTyped::PointForComma:
        return translate(QStringLiteral("Use a vírgula como separador decimal.")) + QLatin1Char(' ')
            + translate(QStringLiteral("Digite o valor na forma")) + QLatin1Char(' ') + text::commaForm(typed)
            + QLatin1Char('.');
    default:
        return amountFormHint(decimals);
    }
}

QString amountRefusedText(text::AmountTyped why, int decimals, const QString& typed)
{
    const QString hint = typedAmountHint(why, decimals, typed);
    // The other refusals, too large or too many decimals, already name the limit that was passed,
    // so their hint stands alone.
    if (why == text::AmountTyped::NotAnAmount || why == text::AmountTyped::PointForComma)
        return translate(QStringLiteral("Valor inválido.")) + QLatin1Char(' ') + hint;
    return hint;
}

bool isKeypadDecimal(const QKeyEvent& event)
{
    if (!(event.modifiers() & Qt::KeypadModifier))
        return false;
    const int key = event.key();
    return key == Qt::Key_Period || key == Qt::Key_Comma;
}

bool typeKeypadDecimal(QWidget& box, const QKeyEvent& event)
{
    if (event.type() != QEvent::KeyPress || !isKeypadDecimal(event))
        return false;
    // The keypad modifier is taken off because the comma goes through the same box and its filter
    // again: with it, isKeypadDecimal would match once more and the sending would never end.
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, event.modifiers() & ~Qt::KeypadModifier,
                    QStringLiteral(","), event.isAutoRepeat());
    QCoreApplication::sendEvent(&box, &comma);
    return true;
}

namespace {

class KeypadComma : public QObject {
public:
    explicit KeypadComma(QLineEdit* box) : QObject(box), box_(box) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ || event->type() != QEvent::KeyPress)
            return false;
        return typeKeypadDecimal(*box_, *static_cast<QKeyEvent*>(event));
    }

private:
    QLineEdit* box_;
};

} // namespace

void typesAmounts(QLineEdit* box)
{
    // The box is the filter's parent, so the filter is deleted with it.
    box->installEventFilter(new KeypadComma(box));
}

} // namespace ui
