// Draws keys from another process: helper_keydraw <settings.ini> <table> <count>.
// Prints one key a line.
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"

#include <QCoreApplication>
#include <QSettings>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    QSettings ini(QString::fromLocal8Bit(argv[1]), QSettings::IniFormat);
    try {
        db::Connection c;
        c.open(db::ConnectionSettings::fromSettings(ini, QString()));
        db::KeyGenerator keys(c);
        // Text that is not a number gives 0, which draws no key and still exits with 0.
        const int n = atoi(argv[3]);
        // Each key is a separate draw, so draws from other processes may fall in between.
        for (int i = 0; i < n; ++i)
            std::printf("%d\n", keys.next(QString::fromLocal8Bit(argv[2])));
    } catch (const std::exception& e) {
        // Keys printed before the error stay on the output; the exit code 1 tells the caller the
        // list is short.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
