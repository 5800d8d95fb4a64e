#include "Rtf.h"

#include <QTextDocument>

namespace rtf {

// Interim: text only, until the converter proper lands.
void toDocument(const QString& stored, QTextDocument& doc)
{
    doc.setPlainText(stored);
}

QString fromDocument(const QTextDocument& doc)
{
    return doc.toPlainText();
}

} // namespace rtf
