#pragma once
// The change-history screens the dispatcher opens by class name.

// Registers them with openScreen(); the program calls it once at start-up,
// before the main menu can run a command.
void registraTelasHistorico();
