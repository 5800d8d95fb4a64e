#pragma once
// The per-user scratch folder under the work folder, and the cleanup of the
// temporary files ("Del1.DB" .. "Del1500.MB") that earlier runs left there.
#include <QString>

// The scratch folder of the logged-in user (ENome), created when missing.
// The user name is reduced to characters safe in a file name, and the folder
// must resolve inside the work folder; otherwise an empty text is returned.
QString PreparaDiretorioBDE();
// Deletes Del<n>.DB and Del<n>.MB (n = 1..1500) in the user's scratch folder.
// Returns how many files went.
int ApagaTemporarios();
