#pragma once
// What the screens that browse one table a row at a time share: the status
// bar with its two panels, the movement buttons and the question on closing
// with a change neither saved nor cancelled.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Screens.h"

#include <QList>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QString;
class QToolButton;
class QWidget;

namespace db { class Query; }
namespace ui { class MessageDlg; }

namespace registro {

// A status bar "StatusBar1" without size grip and its two framed panels
// "StatusPanel0" (stretching) and "StatusPanel1", of the given minimum widths.
QStatusBar* barraStatus(QWidget* parent, QLabel* (&paineis)[2], int largura0, int largura1);

// Lays out the top panel of an edit form: the movement buttons, the
// navigator (if any) and the form's own buttons set apart, and the close
// button at the far end.
void painelSuperior(QFrame* painel, const QList<QWidget*>& movimento, QWidget* navegador,
                    const QList<QWidget*>& botoes, QWidget* fechar);

// The top panel "Panel1" of a list edited through its own navigator, laid out
// by painelSuperior: the movement buttons, the navigator with insert,
// delete, edit, post and cancel (its own delete question off), "Calendário",
// "Alteração" and "Fechar". The panel takes the focus, so that a screen can
// move it there before an action and the text being typed reaches the row.
QFrame* painelLista(QWidget* form, QToolButton*& primeiro, QToolButton*& anterior, QToolButton*& proximo,
                    QToolButton*& ultimo, ui::DBNavigator*& navegador, QToolButton*& calendario,
                    QToolButton*& alteracao, QPushButton*& fechar);

// Which end of the rows a movement reports: when the move reaches it
// (Inicio, Final), or when the rows already stand on it before the move
// (JaNoInicio, JaNoFinal: a "first" or "last" pressed again).
enum class Fim { Silencio, Inicio, Final, JaNoInicio, JaNoFinal };

// Moves a browsed query: while it is edited "Tabela no Modo Editar ou
// Incluir." is shown instead; "Primeiro Registro." or "Último Registro." for
// the end it reports. False when nothing moved.
bool anda(db::Query& q, ui::MessageDlg& md, const std::function<void()>& move, Fim fim);

// The four buttons' moves: to the first row, the previous one (reporting the
// start), the next one (reporting the end) or the last row.
enum class Movimento { Primeiro, Anterior, Proximo, Ultimo };
bool anda(db::Query& q, ui::MessageDlg& md, Movimento movimento);

// True when the screen may close: browsing, or the user answered Yes to
// "Edição não foi Gravada ou Cancelada." (with `inclusaoPropria`, an insert
// asks "Inclusão não foi Gravada ou Cancelada.") + "Deseja sair ?"; the change
// is then cancelled.
bool confirmaSaida(db::Query& q, ui::MessageDlg& md, bool inclusaoPropria);

// Opens `q` on the satellite row of record `codigo` ("SELECT * from
// `tabela`" where `ligacao` = :pp1) and, when there is none yet (no row, or
// a `chave` not above 0), inserts and posts it with only `ligacao` set, so
// that the screen opened next edits a row that is on the server.
void garanteLinha(db::Query& q, const QString& tabela, const QString& chave, const QString& ligacao, int codigo);

// The screen `tela` opened by name over the satellite row that garanteLinha
// made sure of, with `params`, owned by `owner`; `q` is closed afterwards
// however the screen ends.
void abreSatelite(QWidget* owner, db::Query& q, const QString& tabela, const QString& chave, const QString& ligacao,
                  int codigo, const QString& tela, const ScreenParams& params);

// True when a sub-screen of a record may open: the record is browsed
// (`navegando`) and saved (`codigo` at least 1); otherwise "Tabela no Modo
// Editar ou Incluir." or "Não tem Registro selecionado" is shown.
bool confereRegistroNavegando(ui::MessageDlg& md, bool navegando, int codigo);

} // namespace registro

// A screen that shows one row of a query at a time: the top panel Panel1 with
// the movement buttons, the navigator DBNavigator1, BB_Procura and BB_Fechar,
// and the status bar; the show handler runs once, closing asks FormCloseQuery.
class TF_UmRegistro : public ui::Form {
    Q_OBJECT
public:
    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    ui::DBNavigator* DBNavigator1;
    QPushButton* BB_Procura;
    QPushButton* BB_Fechar;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override = 0;
    // True when the screen may close.
    bool FormCloseQuery() override = 0;
    virtual void DBNavigator1BeforeAction(ui::DBNavigator::Button button) = 0;
    virtual void DBNavigator1Click(ui::DBNavigator::Button button) = 0;
    virtual void BB_ProcuraClick() = 0;

    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();

protected:
    // `consulta` is the query the screen browses; the panels' minimum widths.
    TF_UmRegistro(db::Query& consulta, int largura0, int largura1, QWidget* owner);
    // What follows the current row, after each movement.
    virtual void DepoisDeAndar() {}
    // Puts `w` into the top panel just after `depoisDe`.
    void inserePainel(QWidget* depoisDe, QWidget* w);
    db::Query& consulta() const { return consulta_; }

private:
    void anda(registro::Movimento movimento);
    db::Query& consulta_;
};
