#pragma once
// The first administrator of an empty database.
#include <QString>

// On a database without users, creates "ADMIN" with every right and a one-time
// password whose term has already run out (so the login forces a change), and
// returns that password; returns an empty text when users exist.
QString CriaPrimeiroAdministrador();
