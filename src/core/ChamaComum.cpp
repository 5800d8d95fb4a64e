/*
 * Gives the lookup dialogs one session-wide result query and the helpers around it: key handling,
 * prefix search, hit count and the modal run. Dialog and caller meet in two places, the cursor of
 * that query and the text of an answer edit. Nothing may move the cursor between the user's choice
 * and the callback in `executa` that reads the chosen row.
 */
#include "core/ChamaComum.h"

#include "core/Session.h"
#include "core/U_Funcao.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>

namespace chama {

namespace {

class TeclasLista : public QObject {
public:
    TeclasLista(QObject* parent, std::function<void()> enter) : QObject(parent), enter_(std::move(enter)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers().testFlag(Qt::ControlModifier))
            return true;
        // Without a callback, Enter goes on to the watched widget as an ordinary key.
        if (enter_
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            ui::runGuarded(enter_);
            return true;
        }
        return false;
    }

private:
    std::function<void()> enter_;
};

} // namespace

db::Query& consulta()
{
    return session().geral().qyChama;
}

void teclasLista(QWidget* form, const QList<QWidget*>& widgets, std::function<void()> enter)
{
    // The form owns the filter, so it is freed with the form and needs no delete here.
    auto* filtro = new TeclasLista(form, std::move(enter));
    for (QWidget* w : widgets)
        w->installEventFilter(filtro);
}

void localiza(const QString& campo, const QString& texto, bool ignoraCaixa)
{
    db::Query& q = consulta();
    if (!q.active())
        return;
    db::LocateOptions o;
    o.caseInsensitive = ignoraCaixa;
    o.partialKey = true;
    q.locate(campo, {texto}, o);
}

int contaHits()
{
    db::Query& q = consulta();
    q.first();
    const int n = q.recordCount();
    q.first();
    return n;
}

void avisaTextoVazio(ui::MessageDlg& md)
{
    md.execute(Tr(QStringLiteral("Digite Nome Total ou Parcial")), ui::mkInformation, PegaIdioma());
}

bool executa(QDialog& dialogo, const QLineEdit& resposta, const std::function<void(db::Query&)>& le)
{
    ui::showModal(dialogo);
    // The edit's text decides, not the dialog's result code; a dialog closed without writing "OK"
    // counts as no choice.
    if (resposta.text() != QLatin1String("OK"))
        return false;
    if (le)
        le(consulta());
    return true;
}

} // namespace chama
