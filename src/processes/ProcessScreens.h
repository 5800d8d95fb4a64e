#pragma once
// The service and dispatch process screens that other areas open by name.
void registraTelasProcessos();
