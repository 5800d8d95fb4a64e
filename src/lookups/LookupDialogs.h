#pragma once
// What the lookup dialogs (generic, client, supplier, goods) and their hit
// lists share. Every lookup answers through the current row of the one shared
// query TDM_Geral.qyChama.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace db { class Query; }
namespace ui {
class DBGrid;
struct GridColumn;
} // namespace ui

namespace chama {

// A lookup dialog. Its destruction closes the shared result query: the
// caller has read the chosen row by then, and no result outlives the lookup.
class Dialogo : public ui::Form {
    Q_OBJECT
public:
    ~Dialogo() override;
    ui::MessageDlg MD;

protected:
    using ui::Form::Form;
    // The answer edit and the search edit: an empty search text shows the
    // empty-search message, puts the focus back (when `foca`) and answers true.
    bool textoVazio(QLineEdit* texto, bool foca = true);
    // Nothing found: "Pesquisa em Branco." of the message store.
    void pesquisaEmBranco();
    // The search of the dialogs that show a list for several hits: an empty
    // `texto` is refused; `monta` writes the statement into the cleared
    // shared query (writing nothing for an unknown kind, whose opening then
    // fails with the data-access error); the typed text followed by "%" is
    // bound to :Param; nothing found shows "Pesquisa em Branco."; several
    // hits go to `lista`, which shows the list and answers whether a row was
    // chosen. A choice sets `resposta` to "OK" and closes the dialog.
    void pesquisa(QLineEdit* texto, QLineEdit* resposta, const std::function<void(db::Query&)>& monta,
                  const std::function<bool(int hits)>& lista);
    // The OK and Fechar buttons under `acima`, each running its handler.
    void monta(const QList<QWidget*>& acima, QToolButton* ok, QToolButton* fechar);
};

// A hit list: on show the focus goes into the locate edit and the first
// row becomes current.
class Lista : public ui::Form {
    Q_OBJECT
public:
    void FormShow() override;

protected:
    using ui::Form::Form;
    QLineEdit* localiza_ = nullptr;
};

// The shared result query of the lookups.
db::Query& consulta();
// Closes the shared query and clears its statement for a new search.
db::Query& novaConsulta();

// A hidden edit whose design text is its own name (EditParam, EdCod, ...).
QLineEdit* oculto(QWidget* parent, const char* nome);
// An edit that turns every letter to upper case.
QLineEdit* maiusculas(QWidget* parent, const char* nome);
// A titled group box around one widget.
QGroupBox* grupo(QWidget* parent, const char* nome, const QString& titulo, QWidget* conteudo);
// The count box of a list ("Qtde", "Quant") with its label L_Qte.
QGroupBox* grupoQtde(QWidget* parent, const QString& titulo, QLabel*& L_Qte);
// A grid over the shared query with the given columns.
ui::DBGrid* grade(QWidget* parent, std::vector<ui::GridColumn> colunas);

// Moves qyChama to the first row whose `campo` begins with `texto`; without
// such a row the cursor stays where it is.
void localiza(const QString& campo, const QString& texto, bool ignoraCaixa = true);

// Shows `campos` in the first columns of a hit list's grid, keeping their
// titles as the translator shows them.
void mostraCampos(ui::DBGrid& grid, const QStringList& campos);

// Opens the shared query, steps through every hit, counting, and makes the
// first current.
int abreEConta();

// Shows a hit list with its count and returns its answer edit's text.
QString mostraLista(QDialog& lista, QLabel& L_Qte, int hits, const QLineEdit& resposta);

// Shows a lookup `dialogo` modally; when its `resposta` edit reads "OK", runs
// `le` on the chosen row of qyChama. Returns true when a row was chosen. The
// caller frees the dialog afterwards, which closes qyChama.
bool executa(QDialog& dialogo, const QLineEdit& resposta, const std::function<void(db::Query&)>& le);

} // namespace chama
