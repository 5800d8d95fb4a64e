#pragma once

#include <QHash>
#include <QString>

namespace i18n {

// The translation table: each entry is keyed by a Portuguese text exactly as the
// program writes it (case, punctuation, trailing blanks and accelerator '&'
// included) and holds its English and Spanish translations.
//
// Language indexes: 0 Portuguese, 1 English, 2 Spanish.
class Dictionary
{
public:
    static constexpr int Portuguese = 0;
    static constexpr int English = 1;
    static constexpr int Spanish = 2;

    // Reads a UTF-8 table, one entry a line: "pt<TAB>en<TAB>es". Lines starting
    // with '#' and empty lines are skipped; inside a field \t \n \r and \\ stand
    // for tab, line feed, carriage return and backslash. Entries are added to
    // those already held (a later entry for the same text replaces an earlier
    // one). Returns false when the file cannot be read.
    bool load(const QString& path);

    void add(const QString& pt, const QString& en, const QString& es);

    // The text for the language index; the Portuguese text itself when the
    // index is 0 (or out of range), when there is no entry, or when the
    // entry's translation is empty.
    QString translate(const QString& pt, int index) const;

    bool contains(const QString& pt) const { return m_entries.contains(pt); }
    int size() const { return int(m_entries.size()); }
    void clear() { m_entries.clear(); }

private:
    struct Entry
    {
        QString en;
        QString es;
    };
    QHash<QString, Entry> m_entries;
};

} // namespace i18n
