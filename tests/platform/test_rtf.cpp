// The notes' RTF: what Windows editors write is read into a rich document
// (paragraphs and their alignment, fonts, bold, italic, underline, colour,
// escapes), ignorable groups are never shown, and what is written reads back
// the same.
#include "platform/text/Rtf.h"

#include <QColor>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A note as the sibling programs' rich-text boxes store it.
const char* const kFixture =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1046{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset0 Courier New;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang1046\\f0\\fs20 Cliente "
    "\\b importante\\b0 , ligar \\cf1 amanh\\'e3\\cf0  cedo.\\par\r\n"
    "\\qc\\i Observa\\'e7\\'e3o\\i0 : \\ul sublinhado\\ulnone  e \\f1\\fs28 fixo\\f0\\fs20  \\{chaves\\}\\par\r\n"
    "{\\info{\\title Segredo}{\\author NINGUEM}}{\\pict\\wmetafile8 0a0b0c}{\\*\\desconhecido oculto}"
    "\\pard Euro \\u8364? e \\'80\\par\r\n}\r\n";

// The fragment of `doc` holding `word` (its first character).
QTextCharFormat formatOf(const QTextDocument& doc, const QString& word)
{
    const QTextCursor at = doc.find(word);
    EXPECT_FALSE(at.isNull()) << word.toStdString();
    QTextCursor c(at);
    c.setPosition(at.selectionStart() + 1);
    return c.charFormat();
}

QString fixture() { return QString::fromLatin1(kFixture); }

} // namespace

TEST(Rtf, FixtureShowsWordsFormatsAndColour)
{
    QTextDocument doc;
    rtf::toDocument(fixture(), doc);
    EXPECT_EQ(doc.toPlainText(), u"Cliente importante, ligar amanhã cedo.\n"
                                 u"Observação: sublinhado e fixo {chaves}\n"
                                 u"Euro € e €"_s);
    EXPECT_EQ(doc.blockCount(), 3) << "the closing \\par makes no empty paragraph";
    EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignLeft);
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(doc.findBlockByNumber(2).blockFormat().alignment(), Qt::AlignLeft);

    EXPECT_EQ(formatOf(doc, u"importante"_s).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(doc, u"Cliente"_s).fontWeight(), QFont::Normal);
    EXPECT_EQ(formatOf(doc, u"amanhã"_s).foreground().color(), QColor(255, 0, 0));
    EXPECT_FALSE(formatOf(doc, u"cedo"_s).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_TRUE(formatOf(doc, u"Observação"_s).fontItalic());
    EXPECT_TRUE(formatOf(doc, u"sublinhado"_s).fontUnderline());
    EXPECT_FALSE(formatOf(doc, u"fixo"_s).fontUnderline());
    EXPECT_EQ(formatOf(doc, u"fixo"_s).fontFamilies().toStringList(), QStringList{u"Courier New"_s});
    EXPECT_EQ(formatOf(doc, u"fixo"_s).fontPointSize(), 14.0);
    EXPECT_EQ(formatOf(doc, u"Cliente"_s).fontFamilies().toStringList(), QStringList{u"Arial"_s});
    EXPECT_EQ(formatOf(doc, u"Cliente"_s).fontPointSize(), 10.0);
    for (const char* hidden : {"Segredo", "NINGUEM", "0a0b0c", "oculto", "Msftedit"})
        EXPECT_TRUE(doc.find(QString::fromLatin1(hidden)).isNull()) << hidden;
}

// Escapes one by one: the text each piece of RTF shows.
TEST(Rtf, EscapedCharacters)
{
    struct Case {
        const char* rtf;
        QString shown;
    };
    const Case cases[] = {
        {"\\'e1\\'c7\\'f5", u"áÇõ"_s},
        {"\\'93aspas\\'94 \\'96 \\'85", u"“aspas” – …"_s},
        {"\\u-3913?x", QString(QChar(0xF0B7)) + u"x"_s},
        {"\\uc2\\u8364XYz", u"€z"_s},
        {"\\uc0\\u8364 z", u"€z"_s},
        {"{\\uc2\\u8364}ab", u"€ab"_s},
        {"a\\tab b\\line c", u"a\tb"_s + QChar(QChar::LineSeparator) + u"c"_s},
        {"\\\\ \\{x\\} a\\~b", u"\\ {x} a\u00A0b"_s},
        {"\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote", u"—–•‘’“”"_s},
        {"{\\*\\unknown {nested} text}visible", u"visible"_s},
        {"{\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}", u"link"_s},
        {"a\\bin3 {}xc", u"ac"_s},
        {"{\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 dentro}{\\pntext 1.\\tab}fora", u"dentro1.\tfora"_s},
        {"\\pard\\sa200\\sl276\\slmult1\\qc\\lang22 centro\\-hifen", u"centrohifen"_s},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        rtf::toDocument(u"{\\rtf1\\ansi "_s + QString::fromLatin1(c.rtf) + u"}"_s, doc);
        EXPECT_EQ(doc.toRawText(), c.shown) << c.rtf; // raw: line breaks and hard blanks as stored
    }
}

TEST(Rtf, PlainTextStaysAsItIs)
{
    QTextDocument doc;
    rtf::toDocument(u"linha 1\nlinha {2}"_s, doc);
    EXPECT_EQ(doc.toPlainText(), u"linha 1\nlinha {2}"_s);
    rtf::toDocument(QString(), doc);
    EXPECT_TRUE(doc.isEmpty());
}

// Written RTF reads back with the same text and formats, and writing that
// again gives the same RTF; characters outside the code page survive.
TEST(Rtf, WrittenNotesReadBackTheSame)
{
    QTextDocument doc;
    rtf::toDocument(fixture(), doc);
    QTextCursor end(&doc);
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText(u"Ωμέγα 中文 \\ {x}"_s);
    end.insertBlock(); // a last empty paragraph is kept

    const QString written = rtf::fromDocument(doc);
    EXPECT_TRUE(written.startsWith(u"{\\rtf1\\ansi\\ansicpg1252"_s));
    for (QChar c : written)
        EXPECT_LT(c.unicode(), 128) << "RTF is written in seven bits";

    QTextDocument again;
    rtf::toDocument(written, again);
    EXPECT_EQ(again.toPlainText(), doc.toPlainText());
    EXPECT_EQ(again.blockCount(), doc.blockCount());
    EXPECT_EQ(formatOf(again, u"importante"_s).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(again, u"amanhã"_s).foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(formatOf(again, u"Observação"_s).fontItalic());
    EXPECT_TRUE(formatOf(again, u"sublinhado"_s).fontUnderline());
    EXPECT_EQ(formatOf(again, u"fixo"_s).fontFamilies().toStringList(), QStringList{u"Courier New"_s});
    EXPECT_EQ(formatOf(again, u"fixo"_s).fontPointSize(), 14.0);
    for (int b = 0; b < doc.blockCount(); ++b)
        EXPECT_EQ(again.findBlockByNumber(b).blockFormat().alignment(),
                  doc.findBlockByNumber(b).blockFormat().alignment()) << b;
    EXPECT_EQ(rtf::fromDocument(again), written);
}

// A document typed in the box (no formats of its own) is written with the
// box's font and read back as plain words.
TEST(Rtf, UnformattedDocument)
{
    QTextDocument doc;
    doc.setPlainText(u"primeira\nsegunda"_s);
    const QString written = rtf::fromDocument(doc);
    QTextDocument again;
    rtf::toDocument(written, again);
    EXPECT_EQ(again.toPlainText(), u"primeira\nsegunda"_s);
    EXPECT_EQ(formatOf(again, u"segunda"_s).fontWeight(), QFont::Normal);
    EXPECT_FALSE(formatOf(again, u"segunda"_s).hasProperty(QTextFormat::ForegroundBrush));
}

// A stored note is whatever the sibling programs (or anyone with the
// database) wrote: counts at their limits, cut-off escapes and absurd depths
// read into what text there is, never outside the note.
TEST(Rtf, HostileNotesReadWithoutLeavingTheText)
{
    const QString deep = u"{\\rtf1 "_s + QString(100000, u'{') + u"fundo"_s + QString(100000, u'}') + u" fim}"_s;
    struct Caso {
        QString rtf;
        QString texto;
    };
    const Caso casos[] = {
        {u"{\\rtf1 antes\\bin2147483647 depois}"_s, u"antes"_s},
        {u"{\\rtf1 antes\\bin2147483647"_s, u"antes"_s},
        {u"{\\rtf1 a\\bin3 xyzb}"_s, u"ab"_s},
        {u"{\\rtf1 a\\bin-2147483648 b}"_s, u"ab"_s},
        {u"{\\rtf1 a\\bin99999999999 b}"_s, u"ab"_s},
        {u"{\\rtf1 \\fs2147483647 grande}"_s, u"grande"_s},
        {u"{\\rtf1 \\fs-2147483648 pequeno}"_s, u"pequeno"_s},
        {u"{\\rtf1 x\\u2147483647?y}"_s, u"x"_s + QChar(ushort(2147483647 & 0xFFFF)) + u"y"_s},
        {u"{\\rtf1 x\\u-2147483648?y}"_s, u"x"_s + QChar(ushort(0)) + u"y"_s},
        {u"{\\rtf1 x\\uc2147483647\\u65 abc}"_s, u"xA"_s},
        {u"{\\rtf1 fim\\'"_s, u"fim"_s},
        {u"{\\rtf1 fim\\'4"_s, u"fim"_s},
        {u"{\\rtf1 fim\\'zzok}"_s, u"fimok"_s},
        {u"{\\rtf1 fim\\"_s, u"fim"_s},
        {u"{\\rtf1 fim}}}}depois"_s, u"fim"_s},
        {u"{\\rtf1 "_s + QString(5000, u'{') + u"aberto"_s, u"aberto"_s},
        {deep, u"fundo fim"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rtf.left(60).toStdString());
        QTextDocument doc;
        rtf::toDocument(c.rtf, doc);
        EXPECT_EQ(doc.toPlainText(), c.texto);
    }

    QTextDocument doc;
    rtf::toDocument(u"{\\rtf1 \\fs2147483647 grande}"_s, doc);
    EXPECT_LE(formatOf(doc, u"grande"_s).fontPointSize(), 1638.0);
}
