#pragma once
// What a filled layout shows where: every text whose box is narrower than
// the text, and every two texts of a band that print over each other,
// described one a line ("band 0: 'Customer Ref.:' over 'PO-9'").
#include "platform/report/Report.h"

#include <QRectF>
#include <QStringList>

namespace testsupport {

inline QStringList textosSobrepostos(const report::Report& r)
{
    QStringList problemas;
    int n = 0;
    for (const auto& band : r.bands()) {
        const auto textos = r.laidTexts(*band);
        for (size_t i = 0; i < textos.size(); ++i) {
            const auto& a = textos[i];
            if (a.ink.width() > a.box.width() + 0.01)
                problemas << QStringLiteral("band %1: '%2' cut (%3 wide in %4)")
                                 .arg(n)
                                 .arg(a.text)
                                 .arg(a.ink.width())
                                 .arg(a.box.width());
            for (size_t j = i + 1; j < textos.size(); ++j) {
                const QRectF over = a.ink & textos[j].ink;
                if (over.width() > 0.01 && over.height() > 0.01)
                    problemas << QStringLiteral("band %1: '%2' over '%3'").arg(n).arg(a.text, textos[j].text);
            }
        }
        ++n;
    }
    return problemas;
}

} // namespace testsupport
