#pragma once
// A service one area offers the others through an interface. The program
// start installs each area's own implementation; a caller reaching a slot
// with nothing installed is a wiring fault of the program's start and throws.
// Tests put a stand-in behind every slot (`setFallback`) that answers
// while nothing is installed, and install their own where they need one.
#include <stdexcept>

template <class Service>
class ServiceSlot {
public:
    static Service& get()
    {
        if (Service* s = slot() ? slot() : fallbackSlot())
            return *s;
        throw std::logic_error("service used before the program start installed it");
    }
    // Not owned; null puts the fallback back.
    static void install(Service* s) { slot() = s; }
    // Not owned: what answers while nothing is installed.
    static void setFallback(Service* s) { fallbackSlot() = s; }
    static Service* fallback() { return fallbackSlot(); }

private:
    static Service*& slot()
    {
        static Service* s = nullptr;
        return s;
    }
    static Service*& fallbackSlot()
    {
        static Service* s = nullptr;
        return s;
    }
};
