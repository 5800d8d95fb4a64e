#include "platform/ui/AmountTyping.h"

#include "platform/ui/Form.h"

namespace ui {

QString amountFormHint(int decimals)
{
    return translate(QStringLiteral("Digite o valor na forma")) + QLatin1Char(' ')
        + text::amountForm(decimals < 0 ? 2 : decimals) + QLatin1Char('.');
}

QString amountRefusedText(text::AmountTyped why, int decimals)
{
    const QString refused = why == text::AmountTyped::TooManyDecimals
        ? translate(QStringLiteral("Este campo aceita no máximo")) + QLatin1Char(' ') + QString::number(decimals)
            + QLatin1Char(' ') + translate(QStringLiteral("casas decimais."))
        : translate(QStringLiteral("Valor inválido."));
    return refused + QLatin1Char(' ') + amountFormHint(decimals);
}

} // namespace ui
