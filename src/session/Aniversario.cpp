/*
 * Converts between list positions and a date; the blank item at index 0 makes each index equal to
 * its day or month number.
 */
#include "session/Aniversario.h"

#include <QComboBox>

void ListasAniversario(QComboBox* dia, QComboBox* mes)
{
    dia->addItem(QString());
    for (int d = 1; d <= 31; ++d)
        dia->addItem(QString::number(d));
    mes->addItem(QString());
    for (const char* m : {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"})
        mes->addItem(QLatin1String(m));
}

std::optional<QDate> DataAniversario(int dia, int mes)
{
    if (dia < 1 || mes < 1)
        return std::nullopt;
    int ano = QDate::currentDate().year();
    int d = dia;
    if (mes == 2) {
        if (d > 29)
            d = 29;
        // 2004 is a leap year: 30 February becomes 29/02/2004, while 28 February keeps the current
        // year.
        if (d == 29)
            ano = 2004;
    }
    const QDate data(ano, mes, d);
    if (!data.isValid())
        return std::nullopt;
    return data;
}

void MostraListasAniversario(QComboBox* dia, QComboBox* mes, const QDate& data)
{
    // 1 January 1900 and anything earlier count as no birthday.
    const bool tem = data.isValid() && data > QDate(1900, 1, 1);
    dia->setCurrentIndex(tem ? data.day() : 0);
    mes->setCurrentIndex(tem ? data.month() : 0);
}
