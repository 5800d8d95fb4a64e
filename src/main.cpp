#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("truck"));
    QCoreApplication::setApplicationName(QStringLiteral("truck"));
    Q_INIT_RESOURCE(resources);
    return runProgram(app);
}
