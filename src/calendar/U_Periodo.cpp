/*
 * Works out periods relative to the login date and connects them to a screen's check boxes and
 * date edits. One helper counts back whole months, and the captions, first days and last days all
 * come from it, so they agree with each other. DispoePeriodo lays the controls out, while
 * LigaPeriodo attaches an event filter that refreshes the captions on show and fills the dates on
 * a mouse press. The remaining functions are independent helpers: period validation, Excel masks,
 * and the cleaning and formatting of texts.
 */
#include "U_Periodo.h"

#include "calendar/U_Calendario.h"
#include "platform/text/CheckDigits.h"
#include "platform/text/Format.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPointer>

namespace {

// An unreadable date comes back invalid instead of throwing; the month helpers below test for that
// and pass an invalid date on.
QDate loginDate()
{
    return text::parseDate(session().constantes().EDataServ);
}

QDate firstOfMonth(const QDate& d)
{
    return d.isValid() ? QDate(d.year(), d.month(), 1) : QDate();
}

// The first day of the month `back` months before the login month.
QDate monthStart(int back)
{
    QDate first = firstOfMonth(loginDate());
    // The day before the 1st is in the previous month whatever its length, and the step crosses
    // years. With a login date of 15 January 2025 and back = 2: 1 January, 31 December, 1
    // December, 30 November, 1 November 2024.
    for (int i = 0; i < back && first.isValid(); ++i)
        first = firstOfMonth(first.addDays(-1));
    return first;
}

// The last day is the day before the next month's 1st, which takes care of leap years: 1 February
// 2024 goes to 1 March and back to 29 February.
QDate monthEnd(int back)
{
    const QDate first = monthStart(back);
    return first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
}

// Month names follow the session language.
QLocale sessionLocale()
{
    switch (PegaIdioma()) {
    case 2:
        return QLocale(QLocale::English, QLocale::UnitedStates);
    case 3:
        return QLocale(QLocale::Spanish, QLocale::Spain);
    default:
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

// "MARÇO /25": the full month name and the two year digits, in capitals.
QString monthCaption(int back)
{
    const QDate first = monthStart(back);
    if (!first.isValid())
        return QString();
    // The year is padded to two digits, so 2007 gives "07" and not "7".
    QString caption = sessionLocale().monthName(first.month(), QLocale::LongFormat)
        + QStringLiteral(" /")
        + QStringLiteral("%1").arg(first.year() % 100, 2, 10, QLatin1Char('0'));
    return text::capitals(caption);
}

// An Excel mask when the Windows separators are a known pair, or "" (Excel's
// default format) for any other pair. The workbook layer takes every number
// format in the Portuguese form and converts it to the file's form itself, so
// the mask is handed over in that form whichever known pair the desktop uses;
// writing the desktop's own form here would have it converted twice.
QString excelMask(int decimals)
{
    const Session& s = session();
    const bool english = s.SepDecimalWindows == QLatin1String(".") && s.SepMilharWindows == QLatin1String(",");
    const bool portuguese = s.SepDecimalWindows == QLatin1String(",") && s.SepMilharWindows == QLatin1String(".");
    if (!english && !portuguese)
        return QString();
    // In the Portuguese form the point groups thousands and the comma starts the decimals: 0
    // decimals gives "###.##0" and 2 gives "###.##0,00".
    QString mask = QStringLiteral("###.##0");
    if (decimals > 0)
        mask += QLatin1Char(',') + QString(decimals, QLatin1Char('0'));
    return mask;
}

void showPeriodMessage(const QLabel* label, int kind)
{
    session().funcao().MD.execute(TF_Msg::caption(label), kind, PegaIdioma());
}

// ui::DateEdit takes the text itself, while a plain QDateEdit needs a parsed date and ignores an
// invalid one, keeping the date it had.
void setDateEdit(QDateEdit* edit, const QString& date)
{
    if (!edit)
        return;
    if (auto* own = qobject_cast<ui::DateEdit*>(edit))
        own->setDateText(date);
    else
        edit->setDate(text::parseDate(date));
}

// Watches the four period boxes of a screen; lives as long as the first box.
class PeriodoLigacao : public QObject {
public:
    // The first box becomes the parent and so must not be null; the other boxes may be.
    PeriodoLigacao(QCheckBox* c1, QCheckBox* c2, QCheckBox* c3, QCheckBox* c4,
                   QDateEdit* inicio, QDateEdit* fim)
        : QObject(c1), boxes_{c1, c2, c3, c4}, inicio_(inicio), fim_(fim)
    {
        for (QCheckBox* box : {c1, c2, c3, c4}) {
            if (box)
                box->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show of one box rewrites all four captions, so they follow the language and login
        // date in force when the screen appears.
        if (event->type() == QEvent::Show) {
            LegendasPeriodo(boxes_[0], boxes_[1], boxes_[2], boxes_[3]);
        } else if (event->type() == QEvent::MouseButtonPress) {
            for (int i = 0; i < 4; ++i) {
                if (boxes_[i] == watched)
                    pressed(i);
            }
        }
        return false; // the box handles the press itself and toggles on release
    }

private:
    // The index follows the constructor's box order, which is also the caption order in
    // LegendasPeriodo: today, login month, one month back, two months back.
    void pressed(int index)
    {
        switch (index) {
        case 0:
            setDateEdit(inicio_, DataHoje());
            setDateEdit(fim_, DataHoje());
            break;
        case 1:
            setDateEdit(inicio_, InicioMesAtual());
            setDateEdit(fim_, FimMesAtual());
            break;
        case 2:
            setDateEdit(inicio_, InicioMesAnterior());
            setDateEdit(fim_, FimMesAnterior());
            break;
        default:
            setDateEdit(inicio_, InicioMesRetrasado());
            setDateEdit(fim_, FimMesRetrasado());
            break;
        }
        // Clears the other boxes so that one period at most stays ticked. The pressed box is left
        // out because it toggles itself on release; changing its state here would reverse the
        // result.
        for (int i = 0; i < 4; ++i) {
            if (i != index && boxes_[i])
                boxes_[i]->setChecked(false);
        }
    }

    // The boxes and edits can be destroyed before this object. QPointer then turns null, and the
    // null checks above skip them.
    QPointer<QCheckBox> boxes_[4];
    QPointer<QDateEdit> inicio_;
    QPointer<QDateEdit> fim_;
};

} // namespace

// Today's caption and date are the login date's text, passed on unparsed. The month captions take
// the same count of months back as the dates below, so the two must change together.
QString LegendaHoje() { return session().constantes().EDataServ; }
QString LegendaMesAtual() { return monthCaption(0); }
QString LegendaMesAnterior() { return monthCaption(1); }
QString LegendaMesRetrasado() { return monthCaption(2); }
QString DataHoje() { return session().constantes().EDataServ; }
// For a login date of 10 March 2025 these pairs give 1 to 31 March, 1 to 28 February and 1 to 31
// January.
QString InicioMesAtual() { return text::formatDate(monthStart(0)); }
QString FimMesAtual() { return text::formatDate(monthEnd(0)); }
QString InicioMesAnterior() { return text::formatDate(monthStart(1)); }
QString FimMesAnterior() { return text::formatDate(monthEnd(1)); }
QString InicioMesRetrasado() { return text::formatDate(monthStart(2)); }
QString FimMesRetrasado() { return text::formatDate(monthEnd(2)); }

QString MascaraExcelInteiro() { return excelMask(0); }
QString MascaraExcelDuasCasas() { return excelMask(2); }
QString MascaraExcelTresCasas() { return excelMask(3); }
QString MascaraExcelSeisCasas() { return excelMask(6); }
// Uses the Portuguese year letters, like the number masks, but does not depend on the Windows
// separators.
QString MascaraExcelData() { return QStringLiteral("DD/MM/AAAA"); }

QString AnoAtual()
{
    const QDate d = loginDate();
    return d.isValid() ? QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) : QString();
}

// Gives 29 for February 2024 and 28 for February 2025. A month outside 1 to 12, or year 0, makes
// no valid date and gives 0.
int UltimoDiaMes(int mes, int ano)
{
    const QDate first(ano, mes, 1);
    return first.isValid() ? first.daysInMonth() : 0;
}

// An empty result means the period is good; "errada" means it was refused and the user already
// told. The checks stop at the first failure, so one message at most appears.
QString ValidaPeriodo(const QString& inicio, const QString& fim)
{
    const QString errada = QStringLiteral("errada");
    const QDate start = text::parseDate(inicio);
    if (!start.isValid()) {
        showPeriodMessage(session().msg().Ms_DtIniInval, ui::mkError);
        return errada;
    }
    const QDate end = text::parseDate(fim);
    if (!end.isValid()) {
        showPeriodMessage(session().msg().Ms_DtFinInval, ui::mkError);
        return errada;
    }
    // Equal dates pass, which allows a period of a single day.
    if (end < start) {
        showPeriodMessage(session().msg().Ms_DtIniMaiorFinal, ui::mkInformation);
        return errada;
    }
    return QString();
}

// Drops spaces, commas, hyphens, points and slashes and keeps everything else, letters included:
// "123.456.789-09" becomes "12345678909".
QString TiraPontuacao(const QString& texto)
{
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u' ':
        case u',':
        case u'-':
        case u'.':
        case u'/':
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

QString TiraAcentos(const QString& texto)
{
    // The folding the Nota Fiscal and billing documents were always sent with:
    // â, ô, õ, î, û and ñ are not in it and stay as they are.
    QString out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'á': case u'à': case u'ã': case u'ª':
            out.append(QLatin1Char('a'));
            break;
        case u'é': case u'è': case u'ê':
            out.append(QLatin1Char('e'));
            break;
        case u'í': case u'ì':
            out.append(QLatin1Char('i'));
            break;
        case u'ó': case u'ò': case u'ö': case u'º':
            out.append(QLatin1Char('o'));
            break;
        case u'ú': case u'ù': case u'ü':
            out.append(QLatin1Char('u'));
            break;
        case u'ç':
            out.append(QLatin1Char('c'));
            break;
        case u'Á': case u'À': case u'Ã':
            out.append(QLatin1Char('A'));
            break;
        case u'É': case u'È': case u'Ê':
            out.append(QLatin1Char('E'));
            break;
        case u'Í': case u'Ì':
            out.append(QLatin1Char('I'));
            break;
        case u'Ó': case u'Ò': case u'Ö':
            out.append(QLatin1Char('O'));
            break;
        case u'Ú': case u'Ù': case u'Ü':
            out.append(QLatin1Char('U'));
            break;
        case u'Ç':
            out.append(QLatin1Char('C'));
            break;
        // The ampersand becomes a capital E, the Portuguese "and": "P&D" gives "PED".
        case u'&':
            out.append(QLatin1Char('E'));
            break;
        // Each of these signs becomes one space, so the text keeps its length: "A/B-1" gives "A B
        // 1". Points and commas are not listed and stay.
        case u'!': case u'#': case u'$': case u'@': case u'*': case u'~': case u'"':
        case u'=': case u'+': case u'-': case u'_': case u'?': case u':': case u';':
        case u'(': case u')': case u'<': case u'>': case u'[': case u']': case u'/':
        case u'\\':
            out.append(QLatin1Char(' '));
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

QString FormataCPF(const QString& cpf, const QString& pais)
{
    // The country is compared exactly, in capitals; the number of any other country is returned
    // untouched.
    if (pais != QLatin1String("BRASIL") && pais != QLatin1String("BRAZIL"))
        return cpf;
    QString digits = TiraPontuacao(cpf);
    // Has to come before the padding, which would turn a blank number into eleven zeros.
    if (digits.isEmpty())
        return QString();
    // Cutting the extra digits off could leave another person's valid number.
    if (digits.size() > 11)
        return QStringLiteral("erro");
    // Puts back leading zeros: "1234567890" becomes "01234567890" and is returned as
    // "012.345.678-90". The check digits are tested only after this, on the formatted text.
    if (digits.size() < 11)
        digits = QString(11 - digits.size(), QLatin1Char('0')) + digits;
    const QString formatted = digits.mid(0, 3) + QLatin1Char('.') + digits.mid(3, 3)
        + QLatin1Char('.') + digits.mid(6, 3) + QLatin1Char('-') + digits.mid(9, 2);
    return text::validCpf(formatted) ? formatted : QStringLiteral("erro");
}

// Each number appears only when filled in, for example "Tel: 111  Cel: 222"; with both empty the
// line is empty.
QString LinhaTelefones()
{
    const TF_Constantes& c = session().constantes();
    QString line;
    if (!c.ETelefone.isEmpty())
        line = Tr(QStringLiteral("Tel:")) + QLatin1Char(' ') + c.ETelefone;
    if (!c.EFax.isEmpty())
        line += QStringLiteral("  ") + Tr(QStringLiteral("Cel:")) + QLatin1Char(' ') + c.EFax;
    return line;
}

void AbreCalendario()
{
    // A new dialog for each call, so it opens on the login year whatever year was browsed before.
    TF_Calendario f;
    ui::showModal(f);
}

void LegendasPeriodo(QCheckBox* c1, QCheckBox* c2, QCheckBox* c3, QCheckBox* c4)
{
    if (c1)
        c1->setText(LegendaHoje());
    if (c2)
        c2->setText(LegendaMesAtual());
    if (c3)
        c3->setText(LegendaMesAnterior());
    if (c4)
        c4->setText(LegendaMesRetrasado());
}

void DispoePeriodo(QGroupBox* grupo, const QString& de, QDateEdit* inicio, const QString& ate, QDateEdit* fim,
                   QCheckBox* c1, QCheckBox* c2, QCheckBox* c3, QCheckBox* c4)
{
    // The group must not have a layout yet, since Qt refuses a second one. Adding the controls
    // also makes the group their parent.
    auto* l = new QGridLayout(grupo);
    l->addWidget(new QLabel(de, grupo), 0, 0);
    l->addWidget(inicio, 0, 1);
    l->addWidget(new QLabel(ate, grupo), 1, 0);
    l->addWidget(fim, 1, 1);
    l->addWidget(c1, 0, 2);
    l->addWidget(c2, 1, 2);
    l->addWidget(c3, 0, 3);
    l->addWidget(c4, 1, 3);
}

void LigaPeriodo(QCheckBox* c1, QCheckBox* c2, QCheckBox* c3, QCheckBox* c4,
                 QDateEdit* inicio, QDateEdit* fim)
{
    // The watcher belongs to the first box and is deleted with it, so without that box nothing is
    // linked. Call this once for a set of boxes: another call adds a second watcher that repeats
    // the work.
    if (c1)
        new PeriodoLigacao(c1, c2, c3, c4, inicio, fim);
}
