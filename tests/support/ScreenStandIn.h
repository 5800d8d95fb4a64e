#pragma once
// Screen registrations for one test: a class name opening the real screen, or
// the placeholder in its stead.
#include "platform/ui/Screens.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace testsupport {

// A screen registered under its class name for one test, as the program start
// registers it: callers that open it by name get the real screen.
template <class T>
ScopedScreen registrada(const char* nome)
{
    return ScopedScreen(QString::fromLatin1(nome),
                        [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<T>(owner); });
}

// While alive, the screens named open the placeholder instead of the program's
// own, so a test reads how a button calls them (class name and parameters, in
// TF_Indisponivel::records()) without running them.
class SoChamada {
public:
    SoChamada(std::initializer_list<const char*> nomes)
    {
        for (const char* nome : nomes)
            telas_.push_back(std::make_unique<ScopedScreen>(QString::fromLatin1(nome), ScreenFactory()));
    }

private:
    std::vector<std::unique_ptr<ScopedScreen>> telas_;
};

} // namespace testsupport
