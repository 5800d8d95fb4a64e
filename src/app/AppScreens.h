#pragma once
// The program's own screens that the menu opens by class name: the end
// screen, the about box and the address test.
void registerAppScreens();
