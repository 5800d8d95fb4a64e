// Benchmark (not a test): a failed login for an unknown user against one for
// a known user with a wrong password. Both check a password against a hash of
// the same parameters, so their times should match.
//
//   bench_login [--runs R]
#include "Bench.h"

#include "platform/sys/Password.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    int rows = 0;
    int runs = 15;
    bench::rowsAndRuns(argc, argv, rows, runs);
    const QString known = sys::hashPassword(QStringLiteral("SEGREDO-123"));
    std::vector<double> unknown, wrong;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const bool a = sys::verifyPassword(sys::unknownUserHash(), QStringLiteral("ERRADA"));
        unknown.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const bool b = sys::verifyPassword(known, QStringLiteral("ERRADA"));
        wrong.push_back(t.nsecsElapsed() / 1e6);
        if (a || b)
            return 1;
    }
    const double u = bench::median(unknown), w = bench::median(wrong);
    std::printf("failed login, unknown user: %.1f ms\nfailed login, wrong password: %.1f ms\nratio %.2f\n", u, w,
                u / w);
    return 0;
}
