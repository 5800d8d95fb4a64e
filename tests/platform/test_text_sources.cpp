// Every text of the program is written once in UTF-8: no source line and no
// dictionary line carries UTF-8 that was read as Latin-1 somewhere on its way,
// and no non-ASCII text is handed to a Latin-1 conversion.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <string>

namespace {

// The repository this test was built from: the folder above the running
// directory (the build folder sits inside it) that holds this test's source.
QString repositoryRoot()
{
    const QString self = QString::fromUtf8(__FILE__);
    if (QFileInfo(self).isAbsolute())
        return QFileInfo(self).absoluteDir().absoluteFilePath(QStringLiteral("../.."));
    for (QDir d = QDir::current();; ) {
        if (d.exists(self) && d.exists(QStringLiteral("resources/dictionary.tsv")))
            return d.absolutePath();
        if (!d.cdUp())
            return QString();
    }
}

// What is wrong with one line, or "" when nothing is.
QString lineFault(const QString& line)
{
    // "Ã§", "Ã£", "Ã©", "Â°": a lead byte of UTF-8 shown as a Latin-1 letter,
    // followed by a continuation byte shown as a Latin-1 sign.
    static const QRegularExpression twice(QStringLiteral("[\\x{00C2}\\x{00C3}][\\x{0080}-\\x{00BF}]"));
    if (twice.match(line).hasMatch())
        return QStringLiteral("text decoded twice");
    // A literal handed to a Latin-1 conversion must be ASCII, since the file is UTF-8.
    static const QRegularExpression latin1(QStringLiteral(
        "(?:QLatin1String(?:View)?|fromLatin1|QLatin1Char)\\s*\\(\\s*(\"(?:[^\"\\\\]|\\\\.)*\"|'(?:[^'\\\\]|\\\\.)*')"
        "|(\"(?:[^\"\\\\]|\\\\.)*\")_L1"));
    for (auto it = latin1.globalMatch(line); it.hasNext();) {
        const auto m = it.next();
        const QString literal = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        for (QChar c : literal)
            if (c.unicode() > 0x7F)
                return QStringLiteral("non-ASCII text in a Latin-1 literal");
    }
    return QString();
}

} // namespace

TEST(TextSources, FaultsTheCheckFinds)
{
    const struct { const char* line; bool fault; } cases[] = {
        {"u\"Cota\xc3\x83\xc2\xa7\xc3\x83\xc2\xa3o\"_s", true},
        {"QLatin1String(\"COL\xc3\x94MBIA\")", true},
        {"QString::fromLatin1(\"Situa\xc3\xa7\xc3\xa3o\")", true},
        {"QLatin1Char('\xc3\xa7')", true},
        {"\"N\xc3\xa3o\"_L1", true},
        {"u\"Cota\xc3\xa7\xc3\xa3o\"_s", false},
        {"u\"N\xc3\x83O\"_s", false},
        {"QLatin1String(\"COLOMBIA\") + u\"COL\xc3\x94MBIA\"_s", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!lineFault(QString::fromUtf8(c.line)).isEmpty(), c.fault) << c.line;
}

TEST(TextSources, NoTextIsDecodedTwice)
{
    const QDir root(repositoryRoot());
    ASSERT_TRUE(root.exists(QStringLiteral("src"))) << root.absolutePath().toStdString();
    QStringList files{root.absoluteFilePath(QStringLiteral("resources/dictionary.tsv"))};
    QDirIterator it(root.absoluteFilePath(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    ASSERT_GT(files.size(), 100);
    for (const QString& path : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(f.readAll());
        EXPECT_FALSE(utf8.hasError()) << path.toStdString() << ": not UTF-8";
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            const QString fault = lineFault(lines.at(i));
            EXPECT_TRUE(fault.isEmpty()) << path.toStdString() << ":" << i + 1 << ": " << fault.toStdString();
        }
    }
}
