#pragma once
// The change a window would drop if it closed now: the queries its
// data-aware controls show that are being edited or inserted, and the one
// question every screen asks before dropping them.
#include <QList>

class QWidget;

namespace db { class Query; }

namespace ui {

class MessageDlg;

// The queries shown by the data-aware controls of `window` (edits, memos,
// combos, check boxes, radio groups, grids, navigators), each once; the
// controls of the windows it owns are theirs, not its own.
QList<db::Query*> boundQueries(const QWidget* window);
// Those of `queries` being edited or inserted.
QList<db::Query*> pendingEdits(const QList<db::Query*>& queries);

// True when nothing of `pending` is being changed, or when the user answers
// Yes to "Edição não foi Gravada ou Cancelada." (for an insert, with
// `insertWords`, "Inclusão não foi Gravada ou Cancelada.") + "Deseja sair ?";
// every pending change is then cancelled. No keeps them.
bool confirmLeave(const QList<db::Query*>& pending, bool insertWords, MessageDlg& md);

} // namespace ui
