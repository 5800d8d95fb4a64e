#pragma once
// A service one area offers the others through an interface: the installed
// implementation, or the area's placeholder while none is installed. Tests
// and the area that builds the real service install theirs.
#include <QMap>
#include <QString>

#include <vector>

class QWidget;

template <class Service, class Placeholder>
class ServiceSlot {
public:
    static Placeholder& placeholder()
    {
        static Placeholder p;
        return p;
    }
    static Service& get() { return slot() ? *slot() : placeholder(); }
    // Not owned; null puts the placeholder back.
    static void install(Service* s) { slot() = s; }

private:
    static Service*& slot()
    {
        static Service* s = nullptr;
        return s;
    }
};

// The calls a placeholder received, for the tests that check them.
template <class Call>
class CallLog {
public:
    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

    void record(Call c) { calls_.push_back(std::move(c)); }

private:
    std::vector<Call> calls_;
};

// A screen a placeholder stands in for: its name and the fields it was
// opened with.
struct ScreenCall {
    QString routine;
    QMap<QString, QString> params;
};

// Records the call of a screen not built yet and opens the registry's
// placeholder under its name, so the user learns it is not in this version.
void openUnavailable(CallLog<ScreenCall>& log, QWidget& owner, ScreenCall call);
