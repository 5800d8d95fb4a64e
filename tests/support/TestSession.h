#pragma once
// A session over a fresh database, with the schema applied, the scripted screens
// and the message recorder installed, and a fixed server clock.
#include "TestDb.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"

#include <QDateTime>
#include <QString>
#include <ostream>
#include <QTemporaryDir>
#include <memory>

// Readable failures for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace testsupport {

class TestSession {
public:
    // `connect`: open the connection and apply the schema now. `alone`: a
    // database of its own, never a pooled one (TestDatabase::MigratedAlone).
    explicit TestSession(bool connect = true, bool alone = false);
    ~TestSession();

    Session& session() { return *session_; }
    TestDatabase& database() { return db_; }
    ui::MessageRecorder& messages() { return messages_; }
    ui::ModalScript& screens() { return screens_; }
    const QString& settingsFile() const { return ini_; }
    QString folder() const { return dir_.path(); }

    // Fixes GETDATE() on this session's connection.
    void fixClock(const QDateTime& at);
    // Grants the listed rights ("True") and denies the others ("False").
    void grantRights(std::initializer_list<int> rights);
    // Creates the data modules and the stores as the login does.
    void loginStores();

private:
    TestDatabase db_;
    QTemporaryDir dir_;
    QString ini_;
    ui::MessageRecorder messages_;
    ui::ModalScript screens_;
    std::unique_ptr<Session> session_;
    Session* previous_ = nullptr;
};

} // namespace testsupport
