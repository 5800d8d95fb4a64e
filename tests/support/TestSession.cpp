#include "TestSession.h"

#include "platform/db/Connection.h"
#include "session/U_Constantes.h"

#include <QSettings>

namespace testsupport {

TestSession::TestSession(bool connect, bool alone)
    : db_(!connect ? TestDatabase::Contents::Empty
                   : alone ? TestDatabase::Contents::MigratedAlone : TestDatabase::Contents::Migrated)
{
    ini_ = dir_.filePath(QStringLiteral("truck.ini"));
    db_.writeSettings(ini_);
    {
        QSettings s(ini_, QSettings::IniFormat);
        s.setValue(QStringLiteral("paths/work"), dir_.filePath(QStringLiteral("Temp/Truck")));
        s.setValue(QStringLiteral("programs/calculator"), QStringLiteral("true"));
        // The print system's per-user default, kept away from the real one.
        s.setValue(QStringLiteral("printing/lpoptions"), dir_.filePath(QStringLiteral("cups/lpoptions")));
        // Print jobs become PDF files here; no test reaches a real printer.
        s.setValue(QStringLiteral("printing/testFolder"), dir_.filePath(QStringLiteral("printed")));
        // No desktop program opens a saved workbook here: a test that wants
        // the opening (and its "could not open" notice) turns it on.
        s.setValue(QStringLiteral("excel/open"), false);
        s.sync();
    }
    previous_ = Session::current();
    session_ = std::make_unique<Session>(ini_);
    Session::setCurrent(session_.get());
    if (connect) {
        if (usingPostgres())
            session_->skipCounterCheckOnce(); // a fresh copy of the migrated template
        session_->ensureConnected();
    }
}

TestSession::~TestSession()
{
    session_.reset();
    Session::setCurrent(previous_);
}

void TestSession::fixClock(const QDateTime& at)
{
    session_->connection().setFixedClock(at);
}

void TestSession::grantRights(std::initializer_list<int> rights)
{
    TF_Constantes& c = session_->constantes();
    for (int n = 1; n <= 100; ++n)
        c.E_Niv[n] = QStringLiteral("False");
    for (int n : rights)
        c.E_Niv[n] = QStringLiteral("True");
}

void TestSession::loginStores()
{
    session_->createDataModules();
    session_->createFuncao();
    session_->createConstantes();
    session_->createMsg();
}

} // namespace testsupport
