#pragma once
// The steps every search filter of its own and its list repeat: the refusals
// before a search runs, the decision from the first two rows (none, one,
// several), the list's layout and the count that follows its first rows.
#include <QString>
#include <functional>

class QDialog;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QToolButton;
class QWidget;
namespace db { class Query; }
namespace ui {
class DBGrid;
class MessageDlg;
} // namespace ui

namespace pesquisa {

// True when the search may run: an empty `nome` shows `semNome`, an option
// searched by code whose `codigo` is not a number shows `semCodigo`; after a
// refusal the focus goes back to `nome`.
bool ConfereValor(ui::MessageDlg& md, QLineEdit* nome, const QString& codigo, bool porCodigo,
                  const QString& semNome, const QString& semCodigo);

// Opens `q` and decides from its first two rows: none shows "Pesquisa em
// Branco." and answers false; one answers true; several show `lista`
// modally and answer `confirmou()` once it returns. The row to open is the
// current one of `q`.
bool Decide(db::Query& q, ui::MessageDlg& md, QDialog& lista, const std::function<bool()>& confirmou);

// The list's layout: `topo` over the grid, the texts of the search, the
// count and the two buttons below.
void MontaLista(QDialog* lista, QLayout* topo, ui::DBGrid* grade, QLabel* pesquisa, QLabel* ordem, QGroupBox* qte,
                QToolButton* confirma, QToolButton* fecha);

// On show: the list's first row current, and its count in `qte` ("#,##0")
// once the first rows show, since the count reads every hit.
void MostraLista(QDialog* lista, db::Query& q, QLabel* qte);

// Counts the rows of `q` (db::countRows, without reading them) once the
// first rows of `lista` show, and hands the count to `mostra`; nothing when
// `q` is closed by then or the list is gone.
void ContaAposMostrar(QDialog* lista, db::Query& q, std::function<void(int)> mostra);

} // namespace pesquisa
