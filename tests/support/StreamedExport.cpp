/*
 * Test helpers that lower batch and sheet limits so a few rows reach them, and that compare two
 * ways of writing a workbook. The guard classes change values shared by the whole process, so they
 * must outlive the export they affect. The comparison holds its own LoteDeDois, fills both books
 * through one callback and reads the files back from disk.
 */
#include "support/StreamedExport.h"

#include "support/Python.h"

#include "periodo/LotesPassagem.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "periodo/RelatorioFrame.h"
#include "platform/excel/Workbook.h"
#include "session/Session.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace testsupport {

LoteDeDois::LoteDeDois() : antes_(relatorio::ComplementosDaPassagem::lote), antesGrupos_(relatorio::loteGrupos)
{
    relatorio::ComplementosDaPassagem::lote = 2;
    relatorio::loteGrupos = 2;
}

// Puts back what the constructor found rather than fixed defaults, so nested guards unwind
// correctly.
LoteDeDois::~LoteDeDois()
{
    relatorio::ComplementosDaPassagem::lote = antes_;
    relatorio::loteGrupos = antesGrupos_;
}

LimiteDePlanilha::LimiteDePlanilha(const QString& pastaDoTeste) : pasta_(pastaDoTeste + QStringLiteral("/exportadas"))
{
    session().settings().setValue(QStringLiteral("paths/export"), pasta_);
}

LimiteDePlanilha::~LimiteDePlanilha()
{
    excel::setSheetRows(0);
}

void LimiteDePlanilha::limita(int linhas)
{
    // Removing the folder makes nadaGravado speak only of exports made after this call.
    QDir(pasta_).removeRecursively();
    excel::setSheetRows(linhas);
}

bool LimiteDePlanilha::nadaGravado() const
{
    // A folder that does not exist lists as empty too, which is how limita leaves it.
    return QDir(pasta_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty();
}

void regravaDoMaiorAoMenor(db::Connection& c, const QString& tabela, const QString& coluna)
{
    db::Query q(&c);
    q.cachedUpdates = false;
    q.readEveryRow();
    q.SQL = QStringList{QStringLiteral("SELECT DISTINCT %1 AS valor from %2").arg(coluna, tabela)};
    q.open();
    // The values are collected and the query closed before any update touches the table being
    // read.
    std::vector<QVariant> valores;
    for (q.first(); !q.eof(); q.next())
        valores.push_back(q.field(0).isNull() ? QVariant() : QVariant(q.field(0).asLargeInt()));
    q.close();
    // NULL sorts after every number: 3, NULL, 7 becomes 7, 3, NULL.
    std::sort(valores.begin(), valores.end(), [](const QVariant& a, const QVariant& b) {
        return !a.isNull() && (b.isNull() || a.toLongLong() > b.toLongLong());
    });
    const QString regrava = QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 ").arg(tabela, coluna);
    for (const QVariant& v : valores) {
        if (v.isNull())
            c.exec(regrava + QStringLiteral("IS NULL"));
        else
            c.exec(regrava + QStringLiteral("= :valor"), {{QStringLiteral("valor"), v}});
    }
}

void expectStreamedIsWhole(const std::function<void(excel::Sheet&)>& monta)
{
    const LoteDeDois lote;
    QTemporaryDir dir;
    const QString inteiro = dir.filePath(QStringLiteral("inteiro.xlsx"));
    {
        excel::Workbook book;
        monta(book.activeSheet());
        book.save(inteiro);
    }
    QString fluxo;
    {
        excel::Workbook book;
        book.stream(session().settings());
        monta(book.activeSheet());
        // Without this check a book that streamed nothing would still pass the comparison below.
        EXPECT_GT(book.activeSheet().released(), 0) << "no row left for the file as it was written";
        fluxo = book.saveAndOpen(session().settings(), QStringLiteral("Fluxo"));
    }
    const QStringList a = workbookLines(inteiro), b = workbookLines(fluxo);
    // Two unreadable files would otherwise compare as equal.
    ASSERT_FALSE(a.isEmpty());
    // Runs to the longer list; value(i) past the end gives an empty string, so a missing line
    // shows as a difference.
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        EXPECT_EQ(b.value(i), a.value(i)) << i;
    EXPECT_EQ(mergedRanges(fluxo), mergedRanges(inteiro));
    const QJsonObject lookA = workbookLook(inteiro), lookB = workbookLook(fluxo);
    for (const char* k : {"heights", "anchor", "grid", "landscape", "widths"})
        EXPECT_EQ(lookB.value(QLatin1String(k)), lookA.value(QLatin1String(k))) << k;
}

} // namespace testsupport
