// Writes a picture of every screen the program opens by name, as it opens on
// a laptop, in Portuguese and in English, with an index page:
// helper_gallery <folder>. Prints the number of pictures.
#include "support/CallRecorders.h"
#include "support/LayoutCheck.h"
#include "support/Screens.h"
#include "support/TestSession.h"

#include "app/AppScreens.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: helper_gallery <folder>\n");
        return 2;
    }
    // Declared before the application, so the folder and the screen description in it are removed
    // only after the application is gone.
    QTemporaryDir config;
    const QString screens = config.filePath(QStringLiteral("screens.json"));
    {
        // The inner block closes the file, which flushes it to disk before the platform plugin
        // reads it.
        QFile f(screens);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(testsupport::offscreenScreens());
    }
    // Qt picks its platform while QApplication is constructed, so the variable has to be set
    // before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.toUtf8());
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    testsupport::instalaGravadores();
    testsupport::TestSession ts;
    ts.loginStores();
    testsupport::usuarioLogado(ts);
    registerProgramScreens();
    const auto diretas = testsupport::registerDirectScreens();
    QScreen* laptop = testsupport::screenOfSize(testsupport::kLaptop);
    if (!laptop)
        return 1;
    QString index = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Screens</title></head>"
                                   "<body>\n<h1>Screens at 1366x768</h1>\n");
    int pictures = 0;
    testsupport::forEachScreen(ts, {laptop}, [&](const QString& name, int language, QScreen&, QWidget& w) {
        // Language 0 is Portuguese; any other number gets the English suffix.
        const QString file = name + (language ? QStringLiteral("_en.png") : QStringLiteral("_pt.png"));
        // A picture that cannot be saved is neither counted nor put in the index, so the page has
        // no broken entry for it.
        if (!w.grab().save(out.filePath(file)))
            return;
        ++pictures;
        // The first arg call fills %1, in both places, and %2; the later ones fill %3, %4 and %5
        // in turn, so their order must stay.
        index += QStringLiteral("<h2>%1 (%2, %3x%4)</h2>\n<img src=\"%5\" alt=\"%1\">\n")
                     .arg(name, language ? QStringLiteral("English") : QStringLiteral("Português"))
                     .arg(w.width())
                     .arg(w.height())
                     .arg(file);
    });
    index += QStringLiteral("</body></html>\n");
    QFile html(out.filePath(QStringLiteral("index.html")));
    if (!html.open(QIODevice::WriteOnly))
        return 1;
    html.write(index.toUtf8());
    std::printf("%d pictures in %s\n", pictures, qPrintable(out.absolutePath()));
    // A run that saved no picture counts as failed even though the index was written.
    return pictures > 0 ? 0 : 1;
}
