#pragma once
// A screen registered under its class name for one test, as the program start
// registers it: callers that open it by name get the real screen.
#include "platform/ui/Screens.h"

#include <memory>

namespace testsupport {

template <class T>
ScopedScreen registrada(const char* nome)
{
    return ScopedScreen(QString::fromLatin1(nome),
                        [](QWidget* owner) -> std::unique_ptr<QWidget> { return std::make_unique<T>(owner); });
}

} // namespace testsupport
