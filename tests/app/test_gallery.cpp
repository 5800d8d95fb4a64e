// The gallery of screens: one picture a screen and language, each the size of
// its window, and an index page naming them all.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Gallery, OnePictureAScreenAndLanguageWithAnIndex)
{
    QTemporaryDir out;
    QProcess p;
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/helper_gallery"), {out.path()});
    ASSERT_TRUE(p.waitForFinished(300000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QDir dir(out.path());
    const QStringList pt = dir.entryList({QStringLiteral("*_pt.png")});
    const QStringList en = dir.entryList({QStringLiteral("*_en.png")});
    EXPECT_EQ(pt.size(), en.size());
    EXPECT_GT(pt.size(), 100);
    QFile index(dir.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(index.readAll());
    for (const QString& f : pt + en) {
        EXPECT_TRUE(html.contains(QStringLiteral("src=\"%1\"").arg(f))) << f.toStdString();
        const QImage picture(dir.filePath(f));
        EXPECT_FALSE(picture.isNull()) << f.toStdString();
        EXPECT_LE(picture.width(), 1366) << f.toStdString();
        EXPECT_LE(picture.height(), 720) << f.toStdString();
    }
    // The editor is among them, in both languages.
    EXPECT_TRUE(pt.contains(QStringLiteral("TF_Truck_pt.png")));
    EXPECT_TRUE(en.contains(QStringLiteral("TF_Truck_en.png")));
}
