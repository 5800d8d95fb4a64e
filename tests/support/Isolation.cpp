/*
 * Compares process-wide state after each test with a snapshot taken when the listener is built,
 * and on a difference fails the test and writes the snapshot back. ProcessState reads, compares
 * and writes the values, while ProcessSnapshot owns one of them behind a pointer. The program's
 * screens must be registered before the listener is created, because its snapshot is the baseline
 * for the whole run. The default locale is saved too but left out of the comparison, and it is put
 * back after every test.
 */
#include "support/CallRecorders.h"
#include "support/Isolation.h"

#include "app/AppScreens.h"
#include "attachments/Attachments.h"
#include "billing/NFParametro.h"
#include "history/History.h"
#include "mail/Mail.h"
#include "platform/db/LayoutCheck.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "platform/ui/ScreenRegistry.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <typeinfo>

namespace testsupport {

namespace {

// The installed service of each slot another area offers (null: the
// call recorder answers).
template <class Slot>
const void* installed()
{
    // The fallback is stored as null, the same value restore() later passes to install(), so a
    // slot that had no service of its own goes back to having none.
    const void* s = &Slot::get();
    return s == Slot::fallback() ? nullptr : s;
}

// The order matters: now() stores one value per name in this order, and changesIn() and restore()
// find it again by index.
const char* const kEnvironment[] = {"XDG_STATE_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                    "HOME", "TRUCK_INSTANCE_SCOPE"};

} // namespace

// What a test may change that outlives it in the process.
struct ProcessState {
    ScreenRegistryState screens;
    // The services are held as bare addresses: compared by identity, not owned, and cast back in
    // restore() to the service type of their own slot. A service installed at the time of the
    // snapshot must therefore still exist when it is restored.
    const void* history = nullptr;
    const void* mail = nullptr;
    const void* nfparametro = nullptr;
    const void* attachments = nullptr;
    ui::MessageRecorder* recorder = nullptr;
    ui::ModalScript* script = nullptr;
    Session* session = nullptr;
    std::function<int()> language;
    int keyedCountWindow = 0;
    int keyedExactBelow = 0;
    bool checkAtOpen = false;
    QString application, organisation, locale;
    bool testPaths = false;
    QList<QByteArray> environment;

    static ProcessState now()
    {
        ProcessState s;
        s.screens = screenRegistryState();
        s.history = installed<history::Slot>();
        s.mail = installed<mail::Slot>();
        s.nfparametro = installed<nfparametro::Slot>();
        s.attachments = installed<attachments::Slot>();
        // The current recorder is read by swapping null in and taking what comes out; the next
        // line puts it straight back. Without that second swap, taking a snapshot would itself
        // change the state it describes. The scripted screens are read the same way.
        s.recorder = ui::MessageRecorder::swapActive(nullptr);
        ui::MessageRecorder::swapActive(s.recorder);
        s.script = ui::ModalScript::swapActive(nullptr);
        ui::ModalScript::swapActive(s.script);
        s.session = Session::current();
        s.language = ui::currentLanguageIndex;
        s.keyedCountWindow = db::Query::keyedCountWindow;
        s.keyedExactBelow = db::Query::keyedExactBelow;
        s.checkAtOpen = db::checkUpdateColumnsAtOpen();
        s.application = QCoreApplication::applicationName();
        s.organisation = QCoreApplication::organizationName();
        s.locale = QLocale().name();
        s.testPaths = QStandardPaths::isTestModeEnabled();
        // An unset variable is stored as a null array, so that restore() can unset it again
        // instead of giving it an empty value.
        for (const char* name : kEnvironment)
            s.environment << (qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        return s;
    }

    // What differs in `now` from this state, one word each.
    QStringList changesIn(const ProcessState& n) const
    {
        QStringList c;
        for (const QString& name : screenRegistryChanges(screens, n.screens))
            c << QStringLiteral("screen registration ") + name;
        if (history != n.history)
            c << QStringLiteral("history service");
        if (mail != n.mail)
            c << QStringLiteral("mail service");
        if (nfparametro != n.nfparametro)
            c << QStringLiteral("Nota Fiscal series service");
        if (attachments != n.attachments)
            c << QStringLiteral("attachments service");
        if (recorder != n.recorder)
            c << QStringLiteral("message recorder");
        if (script != n.script)
            c << QStringLiteral("scripted screens");
        if (session != n.session)
            c << QStringLiteral("current session");
        // Two std::function objects cannot be compared, so the type of the stored target stands in
        // for the hook, with null for an empty one. A hook set where there was none differs, as do
        // two different lambdas; two targets of one type count as equal. The types are
        // dereferenced only after the first test has shown that both hooks are set or both empty.
        const auto kind = [](const std::function<int()>& f) { return f ? &f.target_type() : nullptr; };
        if ((kind(language) == nullptr) != (kind(n.language) == nullptr)
            || (kind(language) && *kind(language) != *kind(n.language)))
            c << QStringLiteral("language hook");
        if (keyedCountWindow != n.keyedCountWindow || keyedExactBelow != n.keyedExactBelow)
            c << QStringLiteral("keyed count window");
        if (checkAtOpen != n.checkAtOpen)
            c << QStringLiteral("update column check at open");
        if (application != n.application || organisation != n.organisation)
            c << QStringLiteral("application name");
        if (testPaths != n.testPaths)
            c << QStringLiteral("test paths");
        for (int i = 0; i < int(std::size(kEnvironment)); ++i)
            if (environment.value(i) != n.environment.value(i))
                c << QString::fromLatin1(kEnvironment[i]);
        return c;
    }

    void restore() const
    {
        restoreScreenRegistry(screens);
        // The casts undo the storage as `const void*`; each address must go back to the slot it
        // was read from, since the compiler can no longer catch a mix-up.
        history::install(static_cast<history::Service*>(const_cast<void*>(history)));
        mail::install(static_cast<mail::Service*>(const_cast<void*>(mail)));
        nfparametro::install(static_cast<nfparametro::Service*>(const_cast<void*>(nfparametro)));
        attachments::install(static_cast<attachments::Service*>(const_cast<void*>(attachments)));
        // The pointer the swap returns is dropped: what the test left active is detached here, not
        // deleted.
        ui::MessageRecorder::swapActive(recorder);
        ui::ModalScript::swapActive(script);
        Session::setCurrent(session);
        ui::currentLanguageIndex = language;
        db::Query::keyedCountWindow = keyedCountWindow;
        db::Query::keyedExactBelow = keyedExactBelow;
        db::setCheckUpdateColumnsAtOpen(checkAtOpen);
        QCoreApplication::setApplicationName(application);
        QCoreApplication::setOrganizationName(organisation);
        QLocale::setDefault(QLocale(locale));
        QStandardPaths::setTestModeEnabled(testPaths);
        for (int i = 0; i < int(std::size(kEnvironment)); ++i) {
            // value() returns a copy, which the reference keeps alive for this round of the loop.
            const QByteArray& v = environment.value(i);
            if (v.isNull())
                qunsetenv(kEnvironment[i]);
            else
                qputenv(kEnvironment[i], v);
        }
    }
};

ProcessSnapshot::ProcessSnapshot() : state_(std::make_unique<ProcessState>(ProcessState::now())) {}

// Defaulted here, where ProcessState is complete, because unique_ptr cannot delete a type that is
// only forward declared in the header.
ProcessSnapshot::~ProcessSnapshot() = default;

void ProcessSnapshot::restoreLocale() const
{
    QLocale::setDefault(QLocale(state_->locale));
}

QStringList ProcessSnapshot::changes() const
{
    return state_->changesIn(ProcessState::now());
}

void ProcessSnapshot::restore() const
{
    state_->restore();
}

namespace {

// Fails the test that leaves process-wide state other than it found it,
// then puts that state back, so the next test starts from the program's own.
class IsolationCheck : public ::testing::EmptyTestEventListener {
public:
    // Google Test calls this after the fixture has been destroyed, so whatever a fixture puts back
    // in TearDown() or its destructor does not count as a change. End events reach the listeners
    // in reverse order, so this one, appended last, adds its failure before the default printer
    // reports the test's result.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        const QStringList changes = start_.changes();
        if (!changes.isEmpty()) {
            ADD_FAILURE() << "the test left process-wide state changed: "
                          << changes.join(QStringLiteral(", ")).toStdString();
            start_.restore();
        }
        // The login and a change of language set the program's locale as
        // the program does; the next test starts from the harness's again.
        start_.restoreLocale();
    }

private:
    ProcessSnapshot start_;
};

} // namespace

// Call it once, before the tests run: a second call would append a second listener with a baseline
// of its own. Google Test owns the appended listener and deletes it.
void installIsolationCheck()
{
    // Every test starts from the screens the program registers at start-up.
    registerProgramScreens();
    ::testing::UnitTest::GetInstance()->listeners().Append(new IsolationCheck);
}

} // namespace testsupport
