#pragma once
// The program's own screens that the menu opens by class name: the end
// screen, the about box and the address test.
void registerAppScreens();

// Every area's screens that the menu and the other screens open by class
// name, as the program registers them at start-up (the tests start from
// the same registry).
void registerProgramScreens();
