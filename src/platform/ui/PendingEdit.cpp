/*
 * Finds the queries a window's data-aware controls work on and asks before their unsaved changes
 * are thrown away. boundQueries goes from the widgets to their data sources and on to the queries,
 * pendingEdits keeps those in Edit or Insert state, and confirmLeave asks one question for the
 * whole list and cancels the changes on Yes.
 */
#include "platform/ui/PendingEdit.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/RadioGroup.h"

#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

// True means the widget is of this type, even when its source is null; that ends the || chain in
// boundSource, which then returns null.
template <class Control>
bool sourceOf(QWidget* w, db::DataSource*& source)
{
    if (auto* c = qobject_cast<Control*>(w)) {
        source = c->dataSource();
        return true;
    }
    return false;
}

db::DataSource* boundSource(QWidget* w)
{
    db::DataSource* s = nullptr;
    sourceOf<DBEdit>(w, s) || sourceOf<DBMemo>(w, s) || sourceOf<DBComboBox>(w, s)
        || sourceOf<DBLookupCombo>(w, s) || sourceOf<DBCheckBox>(w, s) || sourceOf<DBRadioGroup>(w, s)
        || sourceOf<DBRichEdit>(w, s) || sourceOf<DBGrid>(w, s) || sourceOf<DBNavigator>(w, s);
    return s;
}

bool changing(const db::Query* q)
{
    return q->state() == db::DsState::Edit || q->state() == db::DsState::Insert;
}

} // namespace

QList<db::Query*> boundQueries(const QWidget* window)
{
    QList<db::Query*> queries;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // findChildren also descends into dialogs parented to this window; their controls report
        // another window() and are left out. `window` must itself be top-level, or nothing
        // matches.
        if (w->window() != window)
            continue;
        db::DataSource* s = boundSource(w);
        db::Query* q = s ? s->dataSet() : nullptr;
        if (q && !queries.contains(q))
            queries << q;
    }
    return queries;
}

QList<db::Query*> pendingEdits(const QList<db::Query*>& queries)
{
    QList<db::Query*> pending;
    for (db::Query* q : queries)
        if (changing(q))
            pending << q;
    return pending;
}

bool confirmLeave(const QList<db::Query*>& pending, bool insertWords, MessageDlg& md)
{
    const QList<db::Query*> open = pendingEdits(pending);
    if (open.isEmpty())
        return true;
    const bool inserting = insertWords && std::any_of(open.begin(), open.end(), [](const db::Query* q) {
                               return q->state() == db::DsState::Insert;
                           });
    const QString what = inserting ? translate(QStringLiteral("Inclusão não foi Gravada ou Cancelada."))
                                   : translate(QStringLiteral("Edição não foi Gravada ou Cancelada."));
    if (md.execute(what + QStringLiteral("\r") + translate(QStringLiteral("Deseja sair ?")), mkConfirmation,
                   language(), Buttons::YesNo)
        != mrYes)
        return false;
    // The state is read again because `open` was listed before the question, and an edit may have
    // ended since, perhaps through an earlier cancel() in this loop.
    for (db::Query* q : open)
        if (changing(q))
            q->cancel();
    return true;
}

} // namespace ui
