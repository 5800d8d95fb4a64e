// Period presets and their wiring, the period check, the Excel masks and the
// text routines (punctuation, accents, CPF, phone line, check digits).
#include "support/TestSession.h"

#include "calendar/U_Calendario.h"
#include "calendar/U_Periodo.h"
#include "platform/i18n/Translator.h"
#include "platform/text/CheckDigits.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using testsupport::TestSession;

namespace {

// Checks the calendar presets and period check, then the Excel masks, the text routines and the
// CPF and CNPJ digits, mostly from tables of input and expected output. The preset functions take
// no arguments: they read the login date and language from the current session, so a test creates
// a TestSession and sets these before calling. setLanguage changes both the session's language
// code and the translator, which have to agree. The screen tests build a small dialog, wire it
// with LigaPeriodo and work its boxes with clickBox from a scripted handler.
void setLanguage(TestSession& ts, const char* code)
{
    ts.session().constantes().EdTraducao = QString::fromLatin1(code);
    ts.session().translator().applyLanguageCode(QString::fromLatin1(code));
}

// A left click on the box's indicator, delivered as the window system would:
// the press (which the period wiring watches) and then the release (on which
// the box toggles).
void clickBox(QCheckBox* box)
{
    // Four pixels from the left edge and halfway down falls on the indicator, not on the caption.
    const QPointF at(4, box->height() / 2);
    const QPointF global = box->mapToGlobal(at);
    // The last button argument is the state after the event: the left button is down after a press
    // and up after the release, hence NoButton below.
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // sendEvent delivers at once, so the box and the dates are settled when clickBox returns.
    QApplication::sendEvent(box, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(box, &release);
}

} // namespace

TEST(Periodo, PresetsFollowTheLoginDateAndLanguage)
{
    // Each row gives a login date and the three months ending with its own. The January rows cross
    // the year: from 10/01/2025 the month before is December 2024 and the one before that November
    // 2024, and each caption carries its own month's year.
    const struct {
        const char* login;
        const char* language;
        const char* inicioAtual;
        const char* fimAtual;
        const char* inicioAnterior;
        const char* fimAnterior;
        const char* inicioRetrasado;
        const char* fimRetrasado;
        const char* legendaAtual;
        const char* legendaAnterior;
        const char* legendaRetrasado;
        const char* ano;
    } cases[] = {
        {"15/03/2025", "1", "01/03/2025", "31/03/2025", "01/02/2025", "28/02/2025", "01/01/2025",
         "31/01/2025", "MARÇO /25", "FEVEREIRO /25", "JANEIRO /25", "2025"},
        {"15/03/2025", "2", "01/03/2025", "31/03/2025", "01/02/2025", "28/02/2025", "01/01/2025",
         "31/01/2025", "MARCH /25", "FEBRUARY /25", "JANUARY /25", "2025"},
        {"10/01/2025", "1", "01/01/2025", "31/01/2025", "01/12/2024", "31/12/2024", "01/11/2024",
         "30/11/2024", "JANEIRO /25", "DEZEMBRO /24", "NOVEMBRO /24", "2025"},
        {"10/01/2025", "2", "01/01/2025", "31/01/2025", "01/12/2024", "31/12/2024", "01/11/2024",
         "30/11/2024", "JANUARY /25", "DECEMBER /24", "NOVEMBER /24", "2025"},
        // The last day of a 31-day month; a leap February two months before.
        {"30/04/2024", "3", "01/04/2024", "30/04/2024", "01/03/2024", "31/03/2024", "01/02/2024",
         "29/02/2024", "ABRIL /24", "MARZO /24", "FEBRERO /24", "2024"},
        {"29/02/2000", "1", "01/02/2000", "29/02/2000", "01/01/2000", "31/01/2000", "01/12/1999",
         "31/12/1999", "FEVEREIRO /00", "JANEIRO /00", "DEZEMBRO /99", "2000"},
    };
    // One session serves all the rows, so a preset that kept the date or language of an earlier
    // row would fail on the next.
    TestSession ts;
    ts.loginStores();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.login) + " language " + c.language);
        // Set before the captions are asked for, as the month name comes in the language current
        // at the call.
        setLanguage(ts, c.language);
        ts.session().constantes().EDataServ = QString::fromUtf8(c.login);
        EXPECT_EQ(LegendaHoje(), QString::fromUtf8(c.login));
        EXPECT_EQ(DataHoje(), QString::fromUtf8(c.login));
        EXPECT_EQ(InicioMesAtual(), QString::fromUtf8(c.inicioAtual));
        EXPECT_EQ(FimMesAtual(), QString::fromUtf8(c.fimAtual));
        EXPECT_EQ(InicioMesAnterior(), QString::fromUtf8(c.inicioAnterior));
        EXPECT_EQ(FimMesAnterior(), QString::fromUtf8(c.fimAnterior));
        EXPECT_EQ(InicioMesRetrasado(), QString::fromUtf8(c.inicioRetrasado));
        EXPECT_EQ(FimMesRetrasado(), QString::fromUtf8(c.fimRetrasado));
        EXPECT_EQ(LegendaMesAtual(), QString::fromUtf8(c.legendaAtual));
        EXPECT_EQ(LegendaMesAnterior(), QString::fromUtf8(c.legendaAnterior));
        EXPECT_EQ(LegendaMesRetrasado(), QString::fromUtf8(c.legendaRetrasado));
        // The year is that of the login date, in four digits where the captions have two;
        // 29/02/2000 gives 2000 and /00.
        EXPECT_EQ(AnoAtual(), QString::fromUtf8(c.ano));
    }
}

TEST(Periodo, AnUnreadableLoginDateGivesEmptyPresets)
{
    TestSession ts;
    ts.loginStores();
    // A text that is no date at all.
    ts.session().constantes().EDataServ = QStringLiteral("EDataServ");
    // DataHoje hands the text on unread, whereas the presets below have to parse it and give an
    // empty string when they cannot.
    EXPECT_EQ(DataHoje(), QStringLiteral("EDataServ"));
    for (const QString& s : {InicioMesAtual(), FimMesAtual(), InicioMesAnterior(), FimMesAnterior(),
                             InicioMesRetrasado(), FimMesRetrasado(), LegendaMesAtual(),
                             LegendaMesAnterior(), LegendaMesRetrasado(), AnoAtual()})
        EXPECT_EQ(s, QString());
}

TEST(Periodo, UltimoDiaMes)
{
    // 2000 is a leap year because 400 divides it, 1900 is not. A month outside 1 to 12 gives 0
    // days, not an error.
    const struct { int mes, ano, dia; } cases[] = {
        {2, 2024, 29}, {2, 2025, 28}, {2, 2000, 29}, {2, 1900, 28}, {12, 2025, 31},
        {1, 2025, 31}, {4, 2025, 30}, {9, 2025, 30}, {7, 2025, 31}, {13, 2025, 0}, {0, 2025, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UltimoDiaMes(c.mes, c.ano), c.dia) << c.mes << "/" << c.ano;
}

TEST(Periodo, ValidaPeriodoShowsTheReason)
{
    // The start is checked first, so two blank dates name only the start. Days and months may lack
    // their leading zero. The last row shows that dates are compared, not texts: as text,
    // 01/01/2026 would come before 31/12/2025 and pass.
    const struct {
        const char* inicio;
        const char* fim;
        const char* message; // nullptr: valid, nothing shown
        int kind;
    } cases[] = {
        {"01/03/2025", "01/03/2025", nullptr, 0},
        {"01/03/2025", "31/03/2025", nullptr, 0},
        {"1/3/2025", "31/03/2025", nullptr, 0},
        {"", "31/03/2025", "Data Inicial Inválida.", ui::mkError},
        {"31/02/2025", "31/03/2025", "Data Inicial Inválida.", ui::mkError},
        {"  /  /    ", "  /  /    ", "Data Inicial Inválida.", ui::mkError},
        {"01/03/2025", "", "Data Final Inválida.", ui::mkError},
        {"01/03/2025", "32/03/2025", "Data Final Inválida.", ui::mkError},
        {"31/03/2025", "01/03/2025", "Data Inicial maior que Data Final.", ui::mkInformation},
        {"01/01/2026", "31/12/2025", "Data Inicial maior que Data Final.", ui::mkInformation},
    };
    TestSession ts;
    ts.loginStores();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.inicio) + " - " + c.fim);
        // Cleared for each row so that the count tells whether this call alone showed one message.
        ts.messages().clear();
        const QString result = ValidaPeriodo(QString::fromUtf8(c.inicio), QString::fromUtf8(c.fim));
        if (!c.message) {
            EXPECT_EQ(result, QString());
            EXPECT_EQ(ts.messages().count(), 0);
            continue;
        }
        // Whatever the reason, the result is the same word; the reason reaches the user only
        // through the message. Callers tell a good period by the empty result.
        EXPECT_EQ(result, QStringLiteral("errada"));
        ASSERT_EQ(ts.messages().count(), 1) << "one reason only";
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.message));
        // A date that cannot be read is an error, while a start after the end is only information.
        EXPECT_EQ(ts.messages().shown().back().kind, c.kind);
        EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::Ok);
        // No language has been set in this test, so the messages go out with index 1.
        EXPECT_EQ(ts.messages().shown().back().languageIndex, 1);
    }
}

TEST(Periodo, ValidaPeriodoUsesTheStoreCaptionAndSessionLanguage)
{
    TestSession ts;
    ts.loginStores();
    setLanguage(ts, "2");
    // Set after the language, so this is the text in the label when the check runs; the check has
    // to read it there and not use a fixed one.
    ts.session().msg().Ms_DtIniMaiorFinal->setText(QStringLiteral("Start date after end date."));
    EXPECT_EQ(ValidaPeriodo(QStringLiteral("02/03/2025"), QStringLiteral("01/03/2025")),
              QStringLiteral("errada"));
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), QStringLiteral("Start date after end date."));
    EXPECT_EQ(ts.messages().shown().back().languageIndex, 2);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
}

// The masks go to the workbook layer, which converts the Portuguese form once;
// an unknown pair of separators leaves Excel's default format.
TEST(Periodo, ExcelMasksFollowTheWindowsSeparators)
{
    // Point and comma are accepted in either role and give the same mask, always with points for
    // thousands and a comma for decimals. Equal, blank or other separators give an empty mask.
    const struct {
        const char* decimal;
        const char* thousands;
        const char* inteiro;
        const char* duas;
        const char* tres;
        const char* seis;
    } cases[] = {
        {".", ",", "###.##0", "###.##0,00", "###.##0,000", "###.##0,000000"},
        {",", ".", "###.##0", "###.##0,00", "###.##0,000", "###.##0,000000"},
        {"", "", "", "", "", ""},
        {",", ",", "", "", "", ""},
        {".", ".", "", "", "", ""},
        {",", "", "", "", "", ""},
        {"", ".", "", "", "", ""},
        {".", " ", "", "", "", ""},
    };
    // No stores are loaded here: the masks depend on the two separator strings alone.
    TestSession ts;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("decimal '") + c.decimal + "' thousands '" + c.thousands + "'");
        ts.session().SepDecimalWindows = QString::fromLatin1(c.decimal);
        ts.session().SepMilharWindows = QString::fromLatin1(c.thousands);
        EXPECT_EQ(MascaraExcelInteiro(), QString::fromLatin1(c.inteiro));
        EXPECT_EQ(MascaraExcelDuasCasas(), QString::fromLatin1(c.duas));
        EXPECT_EQ(MascaraExcelTresCasas(), QString::fromLatin1(c.tres));
        EXPECT_EQ(MascaraExcelSeisCasas(), QString::fromLatin1(c.seis));
        // The date mask has no separators to follow, so it stays the same even for a pair that
        // empties the number masks.
        EXPECT_EQ(MascaraExcelData(), QStringLiteral("DD/MM/AAAA"));
    }
}

TEST(Periodo, TiraPontuacao)
{
    // Only the space, comma, hyphen, point and slash are removed. Underscore, semicolon, brackets,
    // tab and # stay, as do accents, and a text made only of removed characters becomes empty.
    const struct { const char* in; const char* out; } cases[] = {
        {"123.456.789-09", "12345678909"},
        {"11.222.333/0001-81", "11222333000181"},
        {"Rua A, 10 - Apto. 5/B", "RuaA10Apto5B"},
        {"São_Paulo;(SP)\t#1", "São_Paulo;(SP)\t#1"},
        {" ,-./", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TiraPontuacao(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(Periodo, TiraAcentos)
{
    // Every one of these becomes a space of its own, so the text keeps its length.
    const QString symbols = QString::fromUtf8("!#$@*~\"=+-_?:;()<>[]/\\");
    // The ampersand becomes E. Brackets turn into spaces without merging with their neighbours, so
    // "Cia (Ltda)" gives two spaces before Ltda and one after it. Circumflex, tilde on o and n
    // with tilde stay, but a with tilde loses its accent: Conceição gives Conceicao and Avô is
    // unchanged.
    const struct { QString in; QString out; } cases[] = {
        {QString::fromUtf8("São João & Cia (Ltda)"), QStringLiteral("Sao Joao E Cia  Ltda ")},
        {QString::fromUtf8("Avô Conceição"), QString::fromUtf8("Avô Conceicao")},
        {QString::fromUtf8("áàã éèê íì óòö úùü ç ª º"), QStringLiteral("aaa eee ii ooo uuu c a o")},
        {QString::fromUtf8("ÁÀÃ ÉÈÊ ÍÌ ÓÒÖ ÚÙÜ Ç"), QStringLiteral("AAA EEE II OOO UUU C")},
        // Accents the documents accept stay.
        {QString::fromUtf8("âôõîûñ ÂÔÕÎÛÑ"), QString::fromUtf8("âôõîûñ ÂÔÕÎÛÑ")},
        {symbols, QString(symbols.size(), QLatin1Char(' '))},
        {QString::fromUtf8("Rua 7, nº 12. D'Ávila 50% {x}|^`"),
         QString::fromUtf8("Rua 7, no 12. D'Avila 50% {x}|^`")},
        {QString(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TiraAcentos(c.in), c.out) << c.in.toStdString();
}

TEST(Periodo, FormataCPF)
{
    // The number is stripped of punctuation, filled with zeros on the left to eleven digits,
    // checked and then grouped: 191 becomes 00000000191 and comes out as 000.000.001-91. Emptiness
    // is tested after the stripping, so " .-/" gives an empty text and not eleven zeros. The whole
    // path applies only to BRASIL and BRAZIL in capitals.
    const struct { const char* cpf; const char* pais; const char* out; } cases[] = {
        {"1234567890", "BRASIL", "012.345.678-90"},     // padded before the check
        {"012.345.678-90", "BRAZIL", "012.345.678-90"},
        {"123 456 789/09", "BRASIL", "123.456.789-09"},
        {"191", "BRASIL", "000.000.001-91"},
        {"12345678909XYZ", "BRASIL", "erro"},           // past the eleventh: refused, not cut
        {"123456789091", "BRASIL", "erro"},             // a valid CPF and one digit more
        {"123.456.789-00", "BRASIL", "erro"},
        {"111.111.111-11", "BRASIL", "erro"},
        {"1234567890A", "BRASIL", "erro"},
        {"1234567890", "Brasil", "1234567890"},         // the country is matched exactly
        {"1234567890", "brazil", "1234567890"},
        {"12-345.678/90", "ARGENTINA", "12-345.678/90"}, // another country's number as typed
        {"1234567890", "", "1234567890"},
        {"", "BRASIL", ""},
        {" .-/", "BRASIL", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormataCPF(QString::fromUtf8(c.cpf), QString::fromUtf8(c.pais)),
                  QString::fromUtf8(c.out))
            << c.cpf << " / " << c.pais;
}

TEST(Periodo, LinhaTelefones)
{
    // The second part brings its own two leading spaces, which remain when there is no first
    // number. With neither number the line is empty, without labels.
    const struct { const char* language; const char* tel; const char* cel; const char* line; } cases[] = {
        {"1", "3333-4444", "9999-8888", "Tel: 3333-4444  Cel: 9999-8888"},
        {"1", "3333-4444", "", "Tel: 3333-4444"},
        {"1", "", "9999-8888", "  Cel: 9999-8888"},
        {"1", "", "", ""},
        {"2", "3333-4444", "9999-8888", "Phone: 3333-4444  Mobile: 9999-8888"},
        {"2", "", "9999-8888", "  Mobile: 9999-8888"},
        {"3", "3333-4444", "9999-8888", "Tel: 3333-4444  Cel: 9999-8888"},
    };
    TestSession ts;
    ts.loginStores();
    for (const auto& c : cases) {
        setLanguage(ts, c.language);
        ts.session().constantes().ETelefone = QString::fromUtf8(c.tel);
        // The mobile number of the line is taken from EFax.
        ts.session().constantes().EFax = QString::fromUtf8(c.cel);
        EXPECT_EQ(LinhaTelefones(), QString::fromUtf8(c.line)) << c.language << " " << c.tel << " " << c.cel;
    }
}

TEST(CheckDigits, CpfAndCnpj)
{
    // For 123456789 the weights 10 down to 2 give 210, which leaves 1 over 11, so the first digit
    // is 0. With it, the weights 11 down to 2 give 255, which leaves 2, so the second is 11 - 2 =
    // 9: hence 09. A CPF of eleven ones passes this sum too and has to be refused separately.
    // Unlike FormataCPF, the check does not fill short numbers with zeros.
    const struct { const char* number; bool cpf; bool cnpj; } cases[] = {
        {"123.456.789-09", true, false},
        {"12345678909", true, false},
        {"529.982.247-25", true, false},
        {"000.000.001-91", true, false},
        {"123.456.789-00", false, false},
        {"123.456.789-90", false, false},
        {"111.111.111-11", false, false},
        {"000.000.000-00", false, false},
        {"1234567890", false, false},
        {"123456789091", false, false},
        {"123.456.789-0X", false, false},
        {"123.456.789_09", false, false},
        {"", false, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"00.000.000/0001-91", false, true},
        {"11.222.333/0001-80", false, false},
        {"11.222.333/0001-18", false, false},
        {"11.111.111/1111-11", false, false},
        {"11.222.333/0001-8", false, false},
    };
    for (const auto& c : cases) {
        // Each number goes through both checks, so a valid CPF must also fail as a CNPJ and the
        // other way round.
        EXPECT_EQ(text::validCpf(QString::fromLatin1(c.number)), c.cpf) << c.number;
        EXPECT_EQ(text::validCnpj(QString::fromLatin1(c.number)), c.cnpj) << c.number;
    }
}

namespace {

// The shape every period filter screen has.
class PeriodScreen : public QDialog {
public:
    // The dialog is the parent of the widgets it creates, so they are deleted with it.
    PeriodScreen()
    {
        auto* box = new QVBoxLayout(this);
        // Holds the addresses of the members, so that the loop can both create the boxes and store
        // them in the named pointers.
        QCheckBox** boxes[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4};
        for (int i = 0; i < 4; ++i) {
            *boxes[i] = new QCheckBox(QStringLiteral("CheckBox%1").arg(i + 1), this);
            box->addWidget(*boxes[i]);
        }
        DateEdit1 = new ui::DateEdit(this);
        DateEdit2 = new ui::DateEdit(this);
        box->addWidget(DateEdit1);
        box->addWidget(DateEdit2);
        // Comes last because it takes the pointers by now filled in. The captions given above are
        // placeholders; the wiring replaces them when the screen shows.
        LigaPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4, DateEdit1, DateEdit2);
    }
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
};

} // namespace

TEST(Periodo, FilterScreenBoxesFillThePeriod)
{
    TestSession ts;
    ts.loginStores();
    ts.session().constantes().EDataServ = QStringLiteral("15/03/2025");
    // The boxes stand for today, this month, the month before and the one before that, seen from
    // 15 March 2025.
    const struct { int box; const char* inicio; const char* fim; } cases[] = {
        {0, "15/03/2025", "15/03/2025"},
        {1, "01/03/2025", "31/03/2025"},
        {2, "01/02/2025", "28/02/2025"},
        {3, "01/01/2025", "31/01/2025"},
    };
    // Wiring alone fills in no dates: they stay empty until a box is pressed.
    PeriodScreen f;
    EXPECT_TRUE(f.DateEdit1->isEmpty());
    // The checks run inside the handler, while the dialog is showing, because the captions are set
    // at that point.
    ts.screens().add<PeriodScreen>([&](PeriodScreen& s) {
        EXPECT_EQ(s.CheckBox1->text(), QStringLiteral("15/03/2025"));
        EXPECT_EQ(s.CheckBox2->text(), QStringLiteral("MARÇO /25"));
        EXPECT_EQ(s.CheckBox3->text(), QStringLiteral("FEVEREIRO /25"));
        EXPECT_EQ(s.CheckBox4->text(), QStringLiteral("JANEIRO /25"));
        QCheckBox* boxes[] = {s.CheckBox1, s.CheckBox2, s.CheckBox3, s.CheckBox4};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.box + 1);
            // Ticks the three other boxes and clears the one to be clicked, the worst starting
            // point: the click has to clear all three and end with its own box ticked.
            for (QCheckBox* b : boxes)
                b->setChecked(b != boxes[c.box]);
            // The press is where the wiring acts; the release then toggles the box itself. Calling
            // setChecked instead would skip the press and leave the dates alone.
            clickBox(boxes[c.box]);
            EXPECT_EQ(s.DateEdit1->dateText(), QString::fromLatin1(c.inicio));
            EXPECT_EQ(s.DateEdit2->dateText(), QString::fromLatin1(c.fim));
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(boxes[i]->isChecked(), i == c.box) << "box " << i + 1;
            // Pressed again, the box unticks as any box does; the period stays.
            clickBox(boxes[c.box]);
            EXPECT_FALSE(boxes[c.box]->isChecked());
            // Unticking does not clear the dates, so the user can go on with the period chosen.
            EXPECT_EQ(s.DateEdit1->dateText(), QString::fromLatin1(c.inicio));
        }
        // showModal returns this value, which the check below uses to show that the handler ran to
        // its end.
        return 1;
    });
    EXPECT_EQ(ui::showModal(f), 1);
    EXPECT_EQ(ts.screens().pending(), 0);
}

TEST(Periodo, CaptionsAreSetEachTimeTheScreenShows)
{
    TestSession ts;
    ts.loginStores();
    ts.session().constantes().EDataServ = QStringLiteral("10/01/2025");
    // The same screen is shown twice, so captions set only once would still be in Portuguese the
    // second time.
    PeriodScreen f;
    // Without a type the handler accepts whichever screen opens next; it closes at once, as
    // showing is all that is needed.
    ts.screens().add([](QWidget&) { return 0; });
    ui::showModal(f);
    EXPECT_EQ(f.CheckBox3->text(), QStringLiteral("DEZEMBRO /24"));
    // Changed between the two showings. The date stays at 10 January 2025, so only the language
    // can alter the captions.
    setLanguage(ts, "2");
    ts.screens().add([](QWidget&) { return 0; });
    ui::showModal(f);
    EXPECT_EQ(f.CheckBox1->text(), QStringLiteral("10/01/2025"));
    EXPECT_EQ(f.CheckBox2->text(), QStringLiteral("JANUARY /25"));
    EXPECT_EQ(f.CheckBox3->text(), QStringLiteral("DECEMBER /24"));
    EXPECT_EQ(f.CheckBox4->text(), QStringLiteral("NOVEMBER /24"));
}

TEST(Periodo, AbreCalendarioShowsTheYearCalendarWithoutOwner)
{
    TestSession ts;
    ts.loginStores();
    ts.session().constantes().EDataServ = QStringLiteral("15/03/2025");
    bool shown = false;
    // The calendar is reachable only in here, so its parent is checked at this point and the flag
    // carries the news out.
    ts.screens().add<TF_Calendario>([&](TF_Calendario& f) {
        shown = true;
        EXPECT_EQ(f.parentWidget(), nullptr);
        return 0;
    });
    AbreCalendario();
    // The call returns only after the handler has run, so the flag can be read straight away.
    EXPECT_TRUE(shown);
    EXPECT_EQ(ts.screens().pending(), 0);
}
