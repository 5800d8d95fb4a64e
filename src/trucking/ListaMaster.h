#pragma once
// A list of rows that belong to the master current in TDM_Truck.qyMaster
// (its containers, its documents), edited through the navigator on a live
// query of TDM_Truck that the caller opened on the master's rows: the
// toolbar, the grid, the count, the stamp with the user's card, the change
// list filed under the master, the close question. The navigator runs the
// checks, the stamp, the history of an edit (or of a delete) and the write as
// one unit. A screen adds its fields and its own checks.
//
// Beside it, the editor's buttons that open such lists and show their count
// in the caption.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <functional>

class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBEdit;
class DBGrid;
struct GridColumn;
} // namespace ui

class TF_ListaMaster : public ui::Form {
    Q_OBJECT
public:
    // What a list is made of.
    struct Lista {
        db::Query* q;
        db::DataSource* fonte;
        const QString* modo;   // the data module's mode text
        QString prefixo;       // "Ct": the key Ct_Codigo and the stamp columns
        QString campoMaster;   // the column holding the master's code
        QString tabela;        // counted for L_Qte
        QString chaveHistorico; // the key an edit is recorded under
    };

    TF_ListaMaster(QWidget* owner, const char* nome, const Lista& lista);
    ~TF_ListaMaster() override;

    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    ui::DBNavigator* DBNavigator1;
    QToolButton* SB_Calendario;
    QToolButton* SB_Change; // "Alteração"
    QPushButton* BB_Fechar;
    ui::DBGrid* DBGrid1; // read-only
    QWidget* Conteudo;   // the screen's fields
    QGridLayout* Campos;
    QLabel* L_Qte;
    QGroupBox* GroupBox1; // "Alteração": the row's stamp
    ui::DBEdit* DBE_Usu;  // a click shows the user's card
    ui::DBEdit* DBE_UsuData;
    ui::DBEdit* DBE_UsuHora;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    bool FormCloseQuery() override;
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);
    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void SB_CalendarioClick();
    void SB_ChangeClick();
    void DBE_UsuClick();
    void BB_FecharClick();

    // The master's rows into L_Qte.
    void ContaRegistros();
    void MostraModo();
    // The code of the master current in TDM_Truck.qyMaster; 0 without one.
    static int CodigoMaster();
    // The record the rows belong to: the master, unless a screen lists the
    // rows of another record (a house).
    virtual int CodigoDono() const { return CodigoMaster(); }
    // A column of the grid: its field, design title, width and format.
    static ui::GridColumn Coluna(const char* campo, const char* titulo, int largura, const char* formato = "");

protected:
    // The screen's own checks before a save: each refusal shows its box and
    // answers false; the row stays open.
    virtual bool ConfereCampos() = 0;
    // Runs after both delete questions were answered Yes, before the row goes.
    virtual void GravaExclusao() {}
    // Places a button of the screen's own on the toolbar, after SB_Change.
    void poeNaBarra(QToolButton* botao);
    bool eventFilter(QObject* watched, QEvent* event) override;

    db::Query& q() const { return *lista_.q; }
    const Lista lista_;

private:
    [[noreturn]] void Recusa(const QString& texto);
};

// The editor's button that opens a list of a master's or a house's rows,
// captioned with the translated `palavra`, a blank and the count that
// `conta` gives. It counts when it shows, when `segue` reports a move, an
// opening or a change of its current row while the button is in sight (so a
// house's count follows the current house), and after `abre` ran. A field
// being typed on the editor's Panel1 is taken before `abre`.
QToolButton* BotaoContador(QWidget& editor, QWidget* pai, const char* nome, const QString& palavra,
                           const std::function<int()>& conta, const std::function<void(QWidget&)>& abre,
                           db::DataSource* segue);

// True while `q` is neither being edited nor inserted.
bool ListaNavegando(const db::Query& q);

// Closes the list an opener prepared, however the screen it opened ends.
struct FechaLista {
    db::Query& q;
    ~FechaLista();
};

// The refusals before a list of a record's rows opens: the record of
// `registro` must be browsed and saved (`codigo` at least 1). Then `lista`
// is opened on `sql` with :pp1 bound to `codigo`. False when refused.
bool PreparaLista(db::Query& registro, int codigo, db::Query& lista, const QStringList& sql);

// The master the lists belong to (TDM_Truck.qyMaster); the caption of its
// lists; the modal show of a list screen.
db::Query& MasterAberto();
QString TituloListaMaster(const QString& palavra);
void MostraLista(QWidget& tela);

// Opens the list screen T of the master current in TDM_Truck.qyMaster over
// `lista` prepared with `sql`, captioned "Master <reference> - <palavra>"
// (the word translated), shows it modally owned by `owner` and closes the
// list. True when it was shown.
template <class T>
bool AbreListaMaster(QWidget& owner, db::Query& lista, const QStringList& sql, const QString& palavra)
{
    FechaLista fecha{lista};
    if (!PreparaLista(MasterAberto(), T::CodigoMaster(), lista, sql))
        return false;
    T f(&owner);
    f.setWindowTitle(TituloListaMaster(palavra));
    MostraLista(f);
    return true;
}

// One count of a master's or a house's rows: `sql` with :pp1 bound to `codigo`.
int ContaLinhas(const QString& sql, int codigo);
