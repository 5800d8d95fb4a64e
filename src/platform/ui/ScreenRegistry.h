#pragma once
// The screen registry as a whole (see Screens.h), for the test harness that
// starts every test from the program's own registrations and tells which
// test left them changed.
#include "platform/ui/Screens.h"

#include <QHash>
#include <QStringList>

struct ScreenRegistryState {
    QHash<QString, ScreenFactory> screens;
    PlaceholderFactory placeholder;
};

// The registrations and the placeholder hook as they are now.
ScreenRegistryState screenRegistryState();
// Puts back registrations and placeholder hook taken earlier.
void restoreScreenRegistry(const ScreenRegistryState& state);
// What differs in `now` from `before`: each class name registered, forgotten
// or given a factory of another kind, and "placeholder" when the hook changed.
QStringList screenRegistryChanges(const ScreenRegistryState& before, const ScreenRegistryState& now);
