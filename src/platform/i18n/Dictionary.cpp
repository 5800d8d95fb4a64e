#include "platform/i18n/Dictionary.h"

#include <QFile>
#include <QStringView>

namespace i18n {

namespace {

QString unescape(QStringView field)
{
    if (!field.contains(u'\\'))
        return field.toString();
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c != u'\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar next = field.at(i + 1);
        switch (next.unicode()) {
        case 't': out += u'\t'; break;
        case 'n': out += u'\n'; break;
        case 'r': out += u'\r'; break;
        case '\\': out += u'\\'; break;
        default:
            // Not an escape we write: keep both characters as they are.
            out += c;
            out += next;
            break;
        }
        ++i;
    }
    return out;
}

} // namespace

bool Dictionary::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());

    QStringView rest(text);
    if (rest.startsWith(QChar(0xFEFF)))
        rest = rest.mid(1);

    while (!rest.isEmpty()) {
        const qsizetype eol = rest.indexOf(u'\n');
        QStringView line = eol < 0 ? rest : rest.left(eol);
        rest = eol < 0 ? QStringView() : rest.mid(eol + 1);

        // A file saved with Windows line ends: a carriage return inside a key
        // is always written escaped, so a raw one can only be the line end.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;

        // The Portuguese field is taken as it is: its trailing blanks belong to the key.
        const qsizetype tab1 = line.indexOf(u'\t');
        if (tab1 <= 0)
            continue;
        const QStringView pt = line.left(tab1);
        QStringView en = line.mid(tab1 + 1);
        QStringView es;
        const qsizetype tab2 = en.indexOf(u'\t');
        if (tab2 >= 0) {
            es = en.mid(tab2 + 1);
            en = en.left(tab2);
            const qsizetype tab3 = es.indexOf(u'\t');
            if (tab3 >= 0)
                es = es.left(tab3);
        }
        add(unescape(pt), unescape(en), unescape(es));
    }
    return true;
}

void Dictionary::add(const QString& pt, const QString& en, const QString& es)
{
    if (pt.isEmpty())
        return;
    m_entries.insert(pt, Entry{en, es});
}

QString Dictionary::translate(const QString& pt, int index) const
{
    if (index != English && index != Spanish)
        return pt;
    const auto it = m_entries.constFind(pt);
    if (it == m_entries.constEnd())
        return pt;
    const QString& text = index == English ? it->en : it->es;
    return text.isEmpty() ? pt : text;
}

} // namespace i18n
