#pragma once
// What the lookup dialogs (generic, client, supplier, goods) and their hit
// lists share. Every lookup answers through the current row of the one shared
// query TDM_Geral.qyChama.
#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QLineEdit;
class QWidget;
namespace db { class Query; }
namespace ui { class MessageDlg; }

namespace chama {

// The shared result query of the lookups.
db::Query& consulta();

// Keys of a hit list: Enter or Return in one of `widgets` runs `enter` (when
// given); Ctrl+Delete is swallowed, so neither a row of the grid nor a word of
// the edit can be deleted with it.
void teclasLista(QWidget* form, const QList<QWidget*>& widgets, std::function<void()> enter);

// Moves qyChama to the first row whose `campo` begins with `texto`; without
// such a row the cursor stays where it is.
void localiza(const QString& campo, const QString& texto, bool ignoraCaixa = true);

// Steps through every hit of qyChama, counting, and makes the first current.
int contaHits();

// The empty-search message: "Digite Nome Total ou Parcial", translated.
void avisaTextoVazio(ui::MessageDlg& md);

// Shows a lookup `dialogo` modally; when its `resposta` edit reads "OK", runs
// `le` on the chosen row of qyChama. Returns true when a row was chosen. The
// caller frees the dialog afterwards, which closes qyChama.
bool executa(QDialog& dialogo, const QLineEdit& resposta, const std::function<void(db::Query&)>& le);

} // namespace chama
