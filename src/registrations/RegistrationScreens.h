#pragma once
// The registration screens the dispatcher opens by class name.

// Registers the registration screens with openScreen(); the program calls it
// once at start-up, before the main menu can run a command.
void registraCadastros();
