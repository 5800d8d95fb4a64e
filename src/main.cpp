#include "app/Startup.h"
#include "platform/sys/Sys.h"

#include <QApplication>

#include <cstring>

namespace {

void nameTheProgram()
{
    QCoreApplication::setOrganizationName(QStringLiteral("truck"));
    QCoreApplication::setApplicationName(QStringLiteral("truck"));
}

} // namespace

int main(int argc, char** argv)
{
    // "--migrate" brings the database's schema up to date and ends; it needs
    // no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--migrate") == 0) {
            QCoreApplication app(argc, argv);
            nameTheProgram();
            Q_INIT_RESOURCE(resources);
            return migrateCommand(sys::settingsFile());
        }
    }
    QApplication app(argc, argv);
    nameTheProgram();
    Q_INIT_RESOURCE(resources);
    return runProgram(app);
}
