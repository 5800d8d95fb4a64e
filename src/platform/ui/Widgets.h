#pragma once
// Small helpers for screens built in code.
#include <QString>

namespace ui {

// Gives a component the name the program refers to it by, and returns it.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace ui
