#pragma once
// What the screens that browse one table a row at a time share: the status
// bar with its two panels, the movement buttons and the question on closing
// with a change neither saved nor cancelled.
#include <functional>

class QLabel;
class QStatusBar;
class QWidget;

namespace db { class Query; }
namespace ui { class MessageDlg; }

namespace registro {

// A status bar "StatusBar1" without size grip and its two framed panels
// "StatusPanel0" (stretching) and "StatusPanel1", of the given minimum widths.
QStatusBar* barraStatus(QWidget* parent, QLabel* (&paineis)[2], int largura0, int largura1);

// Which end of the rows a movement reports when it reaches it.
enum class Fim { Silencio, Inicio, Final };

// Moves a browsed query: while it is edited "Tabela no Modo Editar ou
// Incluir." is shown instead; "Primeiro Registro." or "Último Registro." when
// the move reaches the end it reports. False when nothing moved.
bool anda(db::Query& q, ui::MessageDlg& md, const std::function<void()>& move, Fim fim);

// True when the screen may close: browsing, or the user answered Yes to
// "Edição não foi Gravada ou Cancelada." (with `inclusaoPropria`, an insert
// asks "Inclusão não foi Gravada ou Cancelada.") + "Deseja sair ?"; the change
// is then cancelled.
bool confirmaSaida(db::Query& q, ui::MessageDlg& md, bool inclusaoPropria);

} // namespace registro
