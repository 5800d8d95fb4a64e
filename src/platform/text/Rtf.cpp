/*
 * Turns stored RTF notes into a QTextDocument and a document back into RTF. Reading is one pass:
 * control words change the top of a stack of group states, while characters gather in a run that
 * enters the document when format, alignment or paragraph changes, or the input ends. Paragraph
 * marks are held back until text follows them. Writing first collects the fonts, colours and runs
 * of all blocks, then emits the tables and, after them, only the differences between one run and
 * the next. The header the writer emits and the states both halves start from have to agree.
 */
#include "Rtf.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace rtf {

namespace {

// Windows code page 1252 between 0x80 and 0x9F; the rest is Latin-1. The
// notes are written by Windows programs with \ansicpg1252.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QChar fromCp1252(int byte)
{
    // Bytes 0x80 to 0x9F index the table from 0: 0x93 is entry 19, U+201C.
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

// The code page byte of a character, or -1 when code page 1252 has none.
int toCp1252(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    // U+FFFD marks the unused slots, so it is left out of the search; otherwise that character
    // would be written as byte 0x81, the first such slot.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == u && u != 0xFFFD)
            return 0x80 + i;
    return -1;
}

// Destinations whose text is never part of the notes: document data,
// pictures, objects, headers and the like. Every group starting with \* is
// skipped too, whatever its word.
const QSet<QString>& skippedDestinations()
{
    // Built once, on the first call. Words are matched whole and by case. "fldinst" is here but
    // "fldrslt" is not, so a field's instruction is dropped while its result stays text.
    static const QSet<QString> words = {
        u"stylesheet"_s, u"info"_s,      u"pict"_s,       u"object"_s,    u"objdata"_s,  u"header"_s,
        u"headerl"_s,    u"headerr"_s,   u"headerf"_s,    u"footer"_s,    u"footerl"_s,  u"footerr"_s,
        u"footerf"_s,    u"footnote"_s,  u"annotation"_s, u"fldinst"_s,   u"listtable"_s,
        u"listoverridetable"_s, u"rsidtbl"_s, u"generator"_s, u"xmlnstbl"_s, u"themedata"_s,
        u"colorschememapping"_s, u"latentstyles"_s, u"datastore"_s, u"revtbl"_s, u"filetbl"_s,
        u"nonshppict"_s, u"shp"_s,       u"shpinst"_s,    u"sp"_s,        u"sn"_s,       u"sv"_s,
        u"xe"_s,         u"tc"_s,        u"txe"_s,        u"author"_s,    u"operator"_s, u"title"_s,
        u"subject"_s,    u"keywords"_s,  u"comment"_s,    u"doccomm"_s,   u"creatim"_s,  u"revtim"_s,
        u"printim"_s,    u"buptim"_s,    u"company"_s,    u"template"_s,  u"userprops"_s,
        u"docvar"_s,     u"bkmkstart"_s, u"bkmkend"_s,    u"pgdsctbl"_s,  u"mmathPr"_s,
    };
    return words;
}

// Twice 1638 points, because sizes are kept in half points.
constexpr int kMostHalfPoints = 3276;
constexpr qsizetype kDeepest = 256; // nested groups that keep a state of their own

// What one group has in force. An opening brace copies it and the closing brace drops the copy, so
// a change ends with its group, and a group nested in a skipped one starts out skipped.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = -1;       // index into the font table; -1: the default font
    int halfPoints = 24; // \fs
    int color = 0;       // index into the colour table; 0: automatic
    int ucSkip = 1;      // characters that stand in for each \uN
    Qt::Alignment align = Qt::AlignLeft; // of the paragraph (\ql, \qc, \qr, \qj; \pard resets)
    enum class Dest { Text, Skip, FontTable, ColorTable } dest = Dest::Text;
};

// Keeps references to the string and the document, so both must outlive it. st() takes the top of
// the stack unchecked, so the stack must hold a state whenever a token is handled.
class Reader {
public:
    Reader(const QString& rtf, QTextDocument& doc) : s_(rtf), doc_(doc), cursor_(&doc) {}

    void run()
    {
        doc_.clear();
        cursor_ = QTextCursor(&doc_);
        stack_.append(CharState());
        while (pos_ < s_.size()) {
            const QChar c = s_.at(pos_);
            if (c == u'{') {
                ++pos_;
                // Groups past any real note's depth share their parent's
                // state, so a note of braces alone costs no memory per brace.
                if (stack_.size() < kDeepest)
                    stack_.append(stack_.last());
                else
                    ++tooDeep_;
                // Tells the very next token that it opens the group, which is what gives \* its
                // meaning.
                groupStart_ = true;
                continue;
            }
            if (c == u'}') {
                ++pos_;
                // The deepest groups close first, so the uncounted states wait until this is back
                // to zero. With 300 braces opened, 255 get a state on top of the first one and 45
                // are counted; the first 45 closing braces then pop nothing.
                if (tooDeep_ > 0) {
                    --tooDeep_;
                    continue;
                }
                closeGroup();
                if (stack_.isEmpty())
                    break; // the document's own group ends: anything after it is no text
                continue;
            }
            const bool first = std::exchange(groupStart_, false);
            if (c == u'\\') {
                controlWord(first);
                continue;
            }
            ++pos_;
            if (c == u'\r' || c == u'\n')
                continue;
            text(c);
        }
        // No later change will push out the last run.
        flush();
        // Windows ends the last paragraph with \par as well; that mark makes no
        // empty paragraph of its own.
        for (int i = 1; i < pendingPars_; ++i)
            cursor_.insertBlock();
    }

private:
    CharState& st() { return stack_.last(); }

    void closeGroup()
    {
        const CharState closed = stack_.takeLast();
        // A name normally ends at its ";". One ended by the brace alone is stored here; after a
        // ";" the name is empty and nothing is stored twice.
        if (closed.dest == CharState::Dest::FontTable && !fontName_.isEmpty())
            endFontName();
        skipping_ = 0; // the stand-ins of a \uN end with its group
    }

    // Starts with pos_ on the backslash and leaves it after the whole token: the letters, an
    // optional signed number and one blank. The backslash is always consumed, so run() moves on
    // even when nothing else matches.
    void controlWord(bool firstInGroup)
    {
        ++pos_; // the backslash
        if (pos_ >= s_.size())
            return;
        const QChar c = s_.at(pos_);
        if (!c.isLetter()) {
            ++pos_;
            controlSymbol(c, firstInGroup);
            return;
        }
        const qsizetype start = pos_;
        // Only ASCII letters form a word. After a backslash, "é" passes the letter test above but
        // gives an empty word, which apply() ignores, and is then read as ordinary text.
        while (pos_ < s_.size() && s_.at(pos_).isLetter() && s_.at(pos_).unicode() < 128)
            ++pos_;
        const QString word = s_.mid(start, pos_ - start);
        bool hasParam = false;
        int param = 0;
        if (pos_ < s_.size() && (s_.at(pos_) == u'-' || s_.at(pos_).isDigit())) {
            const qsizetype ps = pos_;
            ++pos_;
            while (pos_ < s_.size() && s_.at(pos_).isDigit())
                ++pos_;
            param = s_.mid(ps, pos_ - ps).toInt(&hasParam); // out of range: no value
        }
        // Just one blank is taken, so a second one after the word is text.
        if (pos_ < s_.size() && s_.at(pos_) == u' ')
            ++pos_; // the delimiting blank belongs to the word
        apply(word, hasParam, param);
    }

    // pos_ already stands after the symbol `c`; only \' reads further.
    void controlSymbol(QChar c, bool firstInGroup)
    {
        if (c == u'*') {
            // In text, \* counts only as the first token of a group; inside a table it makes the
            // rest of that group skipped wherever it stands.
            if (firstInGroup || st().dest != CharState::Dest::Text)
                st().dest = CharState::Dest::Skip;
            return;
        }
        if (c == u'\'') {
            // Two hex digits; a note cut short after \' shows nothing more.
            const QString digits = s_.mid(pos_, 2);
            bool hex = false;
            const int byte = digits.toInt(&hex, 16);
            // A single digit at the end of the input would still parse as a number, hence the
            // check on length.
            hex = hex && digits.size() == 2;
            pos_ = qMin(pos_ + 2, s_.size());
            if (skipping_ > 0) {
                --skipping_;
                return;
            }
            if (hex)
                text(fromCp1252(byte & 0xFF));
            return;
        }
        if (c == u'\\' || c == u'{' || c == u'}') {
            text(c);
            return;
        }
        if (c == u'~') {
            text(QChar(0x00A0));
            return;
        }
        if (c == u'_') {
            text(QChar(u'-'));
            return;
        }
        // Of a "\r\n" after the backslash only the "\r" is taken here; run() then drops the "\n",
        // so the pair makes one paragraph.
        if (c == u'\r' || c == u'\n') { // a backslash before a line end is a paragraph mark
            paragraph();
            return;
        }
        // \- (optional hyphen), \: and the rest show nothing.
    }

    // The order of the tests matters. \bin comes before the test for skipped groups because
    // pictures are skipped yet may hold raw bytes, and a brace among those would otherwise open or
    // close a group. Below the table branches, only words met in text are left.
    void apply(const QString& w, bool hasParam, int n)
    {
        CharState& s = st();
        if (w == u"fonttbl") {
            s.dest = CharState::Dest::FontTable;
            return;
        }
        if (w == u"colortbl") {
            s.dest = CharState::Dest::ColorTable;
            colors_.clear();
            color_ = QColor(0, 0, 0);
            colorTouched_ = false;
            return;
        }
        if (w == u"bin") { // raw bytes follow; they are never text
            // Counted in 64 bits and never past the end: a stored count may be
            // anything up to 2^31 - 1.
            pos_ = qsizetype(qMin<qint64>(qint64(pos_) + qMax(0, n), s_.size()));
            return;
        }
        if (skippedDestinations().contains(w)) {
            // Set on the current group's state alone, so text resumes when that group closes.
            s.dest = CharState::Dest::Skip;
            return;
        }
        if (s.dest == CharState::Dest::Skip)
            return;
        if (s.dest == CharState::Dest::FontTable) {
            // \f opens a table entry; the characters after it reach fontName_ through text().
            // Other words here, such as \fnil, are ignored.
            if (w == u"f") {
                fontIndex_ = n;
                fontName_.clear();
            }
            return;
        }
        if (s.dest == CharState::Dest::ColorTable) {
            if (w == u"red")
                color_.setRed(n);
            else if (w == u"green")
                color_.setGreen(n);
            else if (w == u"blue")
                color_.setBlue(n);
            else
                return;
            colorTouched_ = true;
            return;
        }
        // "\b" and "\b1" switch on, "\b0" switches off.
        const bool on = !hasParam || n != 0;
        if (w == u"par") {
            paragraph();
        } else if (w == u"line") {
            text(QChar(QChar::LineSeparator));
        } else if (w == u"tab") {
            text(QChar(u'\t'));
        } else if (w == u"b") {
            s.bold = on;
        } else if (w == u"i") {
            s.italic = on;
        } else if (w == u"ul" || w == u"uld" || w == u"uldb" || w == u"ulw" || w == u"uldash" || w == u"ulth"
                   || w == u"ulwave") {
            s.underline = on;
        } else if (w == u"ulnone") {
            s.underline = false;
        } else if (w == u"f") {
            s.font = n;
        } else if (w == u"fs") {
            // Word's own range: 1 to 1638 points.
            if (hasParam && n > 0)
                s.halfPoints = qMin(n, kMostHalfPoints);
        } else if (w == u"cf") {
            s.color = qMax(0, n);
        } else if (w == u"pard" || w == u"ql") {
            s.align = Qt::AlignLeft;
        } else if (w == u"qc") {
            s.align = Qt::AlignHCenter;
        } else if (w == u"qr") {
            s.align = Qt::AlignRight;
        } else if (w == u"qj") {
            s.align = Qt::AlignJustify;
        } else if (w == u"plain") {
            const int uc = s.ucSkip;
            const CharState::Dest d = s.dest;
            s = CharState();
            s.ucSkip = uc;
            s.dest = d;
        } else if (w == u"deff") {
            defaultFont_ = n;
        } else if (w == u"uc") {
            s.ucSkip = qMax(0, n);
        } else if (w == u"u") {
            // The value is a signed 16-bit number: -4064 stands for 61472, which is U+F020.
            text(QChar(ushort(n < 0 ? n + 65536 : n)));
            // Set only after the call, or text() would swallow the very character just decoded.
            skipping_ = s.ucSkip;
        } else if (w == u"emdash") {
            text(QChar(0x2014));
        } else if (w == u"endash") {
            text(QChar(0x2013));
        } else if (w == u"bullet") {
            text(QChar(0x2022));
        } else if (w == u"lquote") {
            text(QChar(0x2018));
        } else if (w == u"rquote") {
            text(QChar(0x2019));
        } else if (w == u"ldblquote") {
            text(QChar(0x201C));
        } else if (w == u"rdblquote") {
            text(QChar(0x201D));
        }
        // Every other word (paragraph layout, languages, revision marks) changes
        // nothing the notes show.
    }

    // Every shown character passes through here, and the group's destination decides whether it
    // becomes part of a font name, closes a colour, vanishes or joins the run.
    void text(QChar c)
    {
        if (skipping_ > 0) { // the stand-in of a \uN just read
            --skipping_;
            return;
        }
        CharState& s = st();
        if (s.dest == CharState::Dest::FontTable) {
            if (c == u';')
                endFontName();
            else
                fontName_ += c;
            return;
        }
        if (s.dest == CharState::Dest::ColorTable) {
            if (c == u';') {
                // An entry without components stays invalid but still takes its place. In
                // "{\colortbl ;\red255\green0\blue0;}" the bare ";" is entry 0, so \cf1 finds the
                // red.
                colors_.append(colorTouched_ ? color_ : QColor());
                color_ = QColor(0, 0, 0);
                colorTouched_ = false;
            }
            return;
        }
        if (s.dest == CharState::Dest::Skip)
            return;
        if (pendingPars_ > 0) {
            flush();
            for (int i = 0; i < pendingPars_; ++i)
                cursor_.insertBlock();
            pendingPars_ = 0;
        }
        // Comes after the held-back blocks are inserted, because it changes the paragraph the
        // cursor stands in.
        alinha(s.align);
        const QTextCharFormat f = format(s);
        // Characters of equal format are inserted together; a different format first sends off
        // what has gathered.
        if (!run_.isEmpty() && f != runFormat_)
            flush();
        runFormat_ = f;
        run_ += c;
    }

    // The paragraph's alignment is the one in force when its text comes.
    void alinha(Qt::Alignment align)
    {
        // insertBlock() carries the previous block's format over, so a left-aligned paragraph
        // after a centred one must be set back explicitly.
        if (cursor_.blockFormat().alignment() == align)
            return;
        flush();
        QTextBlockFormat b = cursor_.blockFormat();
        b.setAlignment(align);
        cursor_.setBlockFormat(b);
    }

    void paragraph()
    {
        // apply() lets \par through only in text, but a backslash before a line end comes here
        // from any destination.
        if (st().dest != CharState::Dest::Text)
            return;
        // At the first mark the cursor is still in the paragraph being ended. At further marks it
        // remains in that earlier paragraph, whose alignment must not change.
        if (pendingPars_ == 0)
            alinha(st().align);
        flush();
        // Only counted here: in "a\par b\par" the first mark becomes a block when "b" arrives, and
        // the last one is dropped by run().
        ++pendingPars_;
    }

    void endFontName()
    {
        // A number defined twice keeps the later name.
        fonts_.insert(fontIndex_, fontName_.trimmed());
        fontName_.clear();
    }

    QTextCharFormat format(const CharState& s) const
    {
        QTextCharFormat f;
        f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.italic);
        f.setFontUnderline(s.underline);
        f.setFontPointSize(s.halfPoints / 2.0);
        // Fonts and colours are looked up for each character, so the tables must come before the
        // text that uses them. An unknown or empty font sets no family, and colour 0, an index
        // past the table or an invalid entry sets no colour; the document's defaults then show.
        const int font = s.font >= 0 ? s.font : defaultFont_;
        const auto it = fonts_.constFind(font);
        if (it != fonts_.constEnd() && !it->isEmpty())
            f.setFontFamilies(QStringList{*it});
        if (s.color > 0 && s.color < colors_.size() && colors_.at(s.color).isValid())
            f.setForeground(colors_.at(s.color));
        return f;
    }

    void flush()
    {
        if (run_.isEmpty())
            return;
        cursor_.insertText(run_, runFormat_);
        run_.clear();
    }

    const QString& s_;
    QTextDocument& doc_;
    QTextCursor cursor_;
    qsizetype pos_ = 0;
    QList<CharState> stack_;
    qsizetype tooDeep_ = 0; // groups open beyond kDeepest
    bool groupStart_ = false;
    int skipping_ = 0;
    // Paragraph marks read but not yet inserted as blocks.
    int pendingPars_ = 0;
    QString run_;
    QTextCharFormat runFormat_;
    int defaultFont_ = 0;
    QHash<int, QString> fonts_;
    int fontIndex_ = 0;
    QString fontName_;
    QList<QColor> colors_;
    QColor color_;
    // Tells "\red0\green0\blue0;", which is black, from a bare ";", which is the automatic colour;
    // color_ is black in both cases.
    bool colorTouched_ = false;
};

// What the writer tracks of a run of text.
struct RunFormat {
    QString family;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color; // invalid: automatic
};

// Fills what a format leaves unset from the document's default font, so that runs can be compared
// field by field. Only the first font family is kept.
RunFormat runFormat(const QTextCharFormat& f, const QTextDocument& doc)
{
    RunFormat r;
    const QFont base = doc.defaultFont();
    const QStringList families = f.fontFamilies().toStringList();
    r.family = !families.isEmpty() && !families.first().isEmpty() ? families.first() : base.family();
    const double points = f.fontPointSize() > 0 ? f.fontPointSize()
                                                : (base.pointSizeF() > 0 ? base.pointSizeF() : 12.0);
    // Rounded to the nearest half point: 10.3 points give 20.6, written as 21.
    r.halfPoints = int(std::lround(points * 2));
    r.bold = f.fontWeight() >= QFont::DemiBold;
    r.italic = f.fontItalic();
    r.underline = f.fontUnderline();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        r.color = f.foreground().color();
    return r;
}

void escape(const QString& text, QString& out)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\t') {
            // The blank ends the control word and is consumed with it on reading. Tab and line
            // feed must be tested before the control characters, which would drop them.
            out += u"\\tab "_s;
        } else if (u == QChar::LineSeparator || c == u'\n') {
            out += u"\\line "_s;
        } else if (u == 0x00A0) {
            // Tested ahead of the code page, which also has a byte for this character.
            out += u"\\~"_s;
        } else if (u >= 0x20 && u < 0x80) {
            out += c;
        } else if (u < 0x20) {
            continue; // control characters are no text
        } else if (const int byte = toCp1252(c); byte >= 0) {
            out += u"\\'"_s + QString::number(byte, 16).rightJustified(2, u'0');
        } else {
            // Outside the code page: the Unicode value, then "?" for readers
            // that do not know \u.
            out += u"\\u"_s + QString::number(qint16(u)) + u'?';
        }
    }
}

} // namespace

void toDocument(const QString& stored, QTextDocument& doc)
{
    // The opening mark alone decides; anything else, an empty text included, is taken as plain
    // text.
    if (!stored.startsWith(u"{\\rtf")) {
        doc.setPlainText(stored);
        return;
    }
    Reader(stored, doc).run();
}

QString fromDocument(const QTextDocument& doc)
{
    // Font and colour tables first: every run refers to them by index.
    QStringList fonts{doc.defaultFont().family()};
    // Colour i of this list is written as \cf(i+1), because entry 0 of the written table is the
    // automatic colour.
    QList<QColor> colors;
    QList<QList<QPair<QString, RunFormat>>> paragraphs;
    QList<Qt::Alignment> alignments;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // The vertical bits are masked off, since the alignment is later compared with the plain
        // horizontal values.
        alignments.append(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
        QList<QPair<QString, RunFormat>> runs;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const RunFormat r = runFormat(frag.charFormat(), doc);
            if (!fonts.contains(r.family))
                fonts.append(r.family);
            if (r.color.isValid() && !colors.contains(r.color))
                colors.append(r.color);
            runs.append({frag.text(), r});
        }
        // A block without text adds an empty list, so blank paragraphs survive and `paragraphs`
        // and `alignments` share their indexes.
        paragraphs.append(runs);
    }

    QString out = u"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"_s;
    for (int i = 0; i < fonts.size(); ++i) {
        out += u"{\\f"_s + QString::number(i) + u"\\fnil "_s;
        escape(fonts.at(i), out);
        out += u";}"_s;
    }
    out += u"}\r\n{\\colortbl ;"_s;
    for (const QColor& c : colors)
        out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    out += u"}\r\n\\viewkind4\\uc1\\pard"_s;

    // Must describe exactly what the words written just below set, because only differences from
    // it are emitted. \fs24 here is the default of halfPoints.
    RunFormat cur; // as \plain leaves it, with font 0
    cur.family = fonts.first();
    int curFont = 0;
    out += u"\\f0\\fs24"_s;
    bool atWord = true; // a blank must end the last control word before text
    Qt::Alignment curAlign = Qt::AlignLeft;
    for (int p = 0; p < paragraphs.size(); ++p) {
        const Qt::Alignment align = alignments.at(p);
        if (align != curAlign) {
            // \pard alone gives left alignment, so that case needs no further word. It leaves the
            // character format as it was, so `cur` stays valid.
            out += u"\\pard"_s;
            if (align == Qt::AlignHCenter)
                out += u"\\qc"_s;
            else if (align == Qt::AlignRight)
                out += u"\\qr"_s;
            else if (align == Qt::AlignJustify)
                out += u"\\qj"_s;
            curAlign = align;
            atWord = true;
        }
        for (const auto& [text, r] : paragraphs.at(p)) {
            QString words;
            // Always found, since the first loop added the family of every run.
            const int font = int(fonts.indexOf(r.family));
            if (font != curFont)
                words += u"\\f"_s + QString::number(font);
            if (r.halfPoints != cur.halfPoints)
                words += u"\\fs"_s + QString::number(r.halfPoints);
            if (r.bold != cur.bold)
                words += r.bold ? u"\\b"_s : u"\\b0"_s;
            if (r.italic != cur.italic)
                words += r.italic ? u"\\i"_s : u"\\i0"_s;
            if (r.underline != cur.underline)
                words += r.underline ? u"\\ul"_s : u"\\ulnone"_s;
            if (r.color != cur.color)
                words += u"\\cf"_s + QString::number(r.color.isValid() ? colors.indexOf(r.color) + 1 : 0);
            if (!words.isEmpty()) {
                out += words;
                atWord = true;
            }
            // Without the blank, "\b" before "old" would be read as the word "bold", and before
            // "5" as \b5. Reader consumes exactly this one blank.
            if (atWord && !text.isEmpty()) {
                out += u' ';
                atWord = false;
            }
            escape(text, out);
            cur = r;
            curFont = font;
        }
        // Every paragraph gets its mark, the last one too; Reader drops one final mark, so the
        // number of paragraphs survives. The line break ends the word, and a blank here would
        // become text.
        out += u"\\par\r\n"_s;
        atWord = false;
    }
    out += u"}"_s;
    return out;
}

} // namespace rtf
