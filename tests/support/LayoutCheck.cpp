/*
 * Opens the registered screens one after another and measures shown windows, giving each fault as
 * a line of text and an empty list when none is found. forEachScreen() builds and shows a window
 * and passes it to a visitor, which can run layoutFaults() or filterFaults() on it. Those two only
 * read geometry, so the window must already be shown and laid out. The session's stores have to be
 * filled before a screen is built if it is to show a logged-in user.
 */
#include "support/LayoutCheck.h"

#include "support/TestSession.h"

#include "platform/db/DataSource.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Screens.h"
#include "session/U_Constantes.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

// A part of another control (a combo's edit, a tab bar's arrows, a grid's
// cell editor) is that control's business, not the screen's.
bool isInnerPart(const QWidget* w, const QWidget* window)
{
    // The walk starts at the parent and stops short of the window. The edit inside a spin box
    // passes isControl() itself, but its parent is a spin box, so it is left out.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (isControl(p) || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QScrollBar*>(p))
            return true;
    return false;
}

// The part of `w` that can be seen: its rect in global coordinates, cut by
// every parent up to the window.
QRect shownRect(const QWidget* w, const QWidget* window)
{
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        // The window cuts the rect too, as the loop ends only after its turn. A button 40 wide
        // that starts at x 90 in a parent 100 wide keeps a width of 10; one wholly outside gives
        // an empty rect.
        r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p == window)
            break;
    }
    return r;
}

// What must hold a button whole: the content of a scroll area it lies in (the
// user scrolls to it), else the window.
const QWidget* holder(const QWidget* w, const QWidget* window)
{
    // The nearest scroll area decides. Its content widget is returned, not the visible part, so a
    // button that is merely scrolled half out of view is not a fault.
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto* area = qobject_cast<const QScrollArea*>(p))
            return area->widget() ? area->widget() : p;
    return window;
}

QString nameOf(const QWidget* w)
{
    const QString n = w->objectName();
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

} // namespace

QStringList layoutFaults(QWidget& window, QScreen& screen)
{
    QStringList out;
    const QRect room = screen.availableGeometry();
    if (!room.contains(window.frameGeometry()) || !room.contains(window.geometry()))
        out << u"window %1x%2 at (%3,%4) outside the available %5x%6"_s.arg(window.frameGeometry().width())
                   .arg(window.frameGeometry().height())
                   .arg(window.frameGeometry().x())
                   .arg(window.frameGeometry().y())
                   .arg(room.width())
                   .arg(room.height());

    // Each control is kept with its visible part, so the overlap pass below ignores whatever is
    // clipped or scrolled away.
    std::vector<std::pair<const QWidget*, QRect>> controls;
    for (QWidget* c : window.findChildren<QWidget*>()) {
        // A control on a hidden page is not visible either, so pages stacked in the same place do
        // not count as overlapping.
        if (!isControl(c) || !c->isVisible() || isInnerPart(c, &window))
            continue;
        const QRect shown = shownRect(c, &window);
        if (shown.isEmpty())
            continue;
        controls.emplace_back(c, shown);
        if (qobject_cast<const QAbstractButton*>(c)) {
            const QWidget* h = holder(c, &window);
            const QRect whole(c->mapToGlobal(QPoint(0, 0)), c->size());
            // Directly in the window, a button is whole when nothing cut its rect. In a scroll
            // area the view may cut it, so the full rect is compared with the content instead.
            const bool inside = h == &window ? shown == whole
                                             : QRect(h->mapToGlobal(QPoint(0, 0)), h->size()).contains(whole);
            if (!inside)
                out << u"button %1 not wholly inside"_s.arg(nameOf(c));
        }
        if (auto* e = qobject_cast<const ui::DBEdit*>(c); e && e->width() < e->minimumSizeHint().width())
            out << u"edit %1 %2 px wide, its data needs %3"_s.arg(nameOf(c)).arg(e->width()).arg(
                e->minimumSizeHint().width());
    }
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const auto& [a, ra] = controls[i];
            const auto& [b, rb] = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            // Neighbours that merely touch do not intersect: a control 50 wide at x 0 covers
            // pixels 0 to 49, so one starting at 50 is fine and one starting at 49 on the same row
            // is reported.
            if (ra.intersects(rb))
                out << u"%1 overlaps %2"_s.arg(nameOf(a), nameOf(b));
        }
    return out;
}


void usuarioLogado(TestSession& ts)
{
    TF_Constantes& c = ts.session().constantes();
    c.ENome = u"ANA"_s;
    c.EUsuCodigo = u"1"_s;
    c.EEmpresa = u"GRUPO TAVRO"_s;
    c.EFilialNome = u"DIRETO"_s;
    c.EFilialCod = u"1"_s;
    // Emptied rather than skipped, so that text already in these stores does not show on the
    // screens.
    c.EVendCod.clear();
    c.EVendNome.clear();
    c.EDataServ = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
}

QStringList filterFaults(QWidget& window)
{
    QStringList out;
    // The larger of the two hints is taken for each dimension: 300x200 and 250x240 ask for
    // 300x240, so a window of 300x220 is too low.
    const QSize want = window.sizeHint().expandedTo(window.minimumSizeHint());
    if (window.width() < want.width() || window.height() < want.height())
        out << u"window %1x%2, its contents ask for %3x%4"_s.arg(window.width())
                   .arg(window.height())
                   .arg(want.width())
                   .arg(want.height());
    for (QScrollArea* area : window.findChildren<QScrollArea*>()) {
        if (!area->isVisible())
            continue;
        if (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible())
            out << u"scroll bar shown in %1"_s.arg(nameOf(area));
        // A resizable page can be squeezed below its size hint before any scroll bar appears, so
        // the page is measured as well as the bars.
        if (const QWidget* page = area->widget()) {
            const QSize asks = page->sizeHint();
            if (page->width() < asks.width() || page->height() < asks.height())
                out << u"%1 shows its fields in %2x%3 of the %4x%5 they ask for"_s.arg(nameOf(area))
                           .arg(page->width())
                           .arg(page->height())
                           .arg(asks.width())
                           .arg(asks.height());
        }
    }
    return out;
}

void forEachScreen(TestSession& ts, const QList<QScreen*>& screens, const ScreenVisit& visit)
{
    const QStringList names = registeredScreens();
    // The translator's index and the code in the store change together: 0 goes with "1", and 1
    // with "2".
    for (const auto& [idioma, codigo] : {std::pair{0, "1"}, std::pair{1, "2"}}) {
        ts.session().translator().setLanguage(idioma);
        ts.session().constantes().EdTraducao = QString::fromLatin1(codigo);
        for (QScreen* screen : screens)
            for (const QString& name : names) {
                // A new window is built for every mix of language, screen and name, so 2 screens
                // and 10 names make 40. It is destroyed at the end of its round, so a visitor must
                // not keep the reference.
                std::unique_ptr<QWidget> w = screenFactory(name)(nullptr);
                // Opened where the user works: on that screen.
                w->setScreen(screen);
                w->move(screen->availableGeometry().topLeft());
                w->show();
                // Delivers the events already posted, pending layout requests among them, so that
                // the visitor measures the settled geometry.
                QCoreApplication::sendPostedEvents();
                // A screen that closed itself has nothing to show without a record.
                if (w->isVisible())
                    visit(name, idioma, *screen, *w);
                w->hide();
            }
    }
    // The session ends in language 0 whatever it was set to before the call.
    ts.session().translator().setLanguage(0);
    ts.session().constantes().EdTraducao = u"1"_s;
}

} // namespace testsupport
