#pragma once
// The result-sheet screens that other areas open by name.
void registraTelasResultado();
