#pragma once
// The pieces every period report's filter and list share: the period group
// turned off when the report runs over every date, an option restricted to
// one registration chosen through its lookup, and the hand-over of the
// search to its list (no hit: "Pesquisa em Branco." and no list; the list's
// first rows first, then the count the server makes without reading them).
#include <QString>

#include <initializer_list>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QWidget;
namespace db { class Query; }
namespace ui {
class DateEdit;
class MessageDlg;
} // namespace ui

namespace relatorio {

// "Inclusão"/"Saída Efetiva" turn the dates and presets on as they stand;
// "ALL" empties both dates, unticks the presets and turns them all off.
void HabilitaPeriodo(bool comPeriodo, ui::DateEdit* de, ui::DateEdit* ate, std::initializer_list<QCheckBox*> presets);

// The registration an option restricts the report to.
enum class Cadastro { Nenhum, Porto, Terminal, Fornecedor, Vendedor, Cliente, Usuario, Agente, Aeroporto };

// Opens the lookup of `cadastro` titled `titulo`, owned by `owner`; on a
// choice `codigo` and `nome` take its code and name and the answer is true;
// any other answer leaves them as they were. `inativo` goes to the generic
// lookup's EdInativo ("relatorio" offers inactive records too).
bool EscolheCadastro(QWidget* owner, Cadastro cadastro, const QString& titulo, QLabel* codigo, QLineEdit* nome,
                     const QString& inativo = QString());

// An option that needs a name and has none shows "Necessário" and the
// option's text and answers false.
bool ConfereCadastro(ui::MessageDlg& md, Cadastro cadastro, const QString& opcao, const QLineEdit* nome);

// Opens `q` on its first row. No row: "Pesquisa em Branco.", false, and the
// list is not shown. Otherwise `lista` is shown modally; once its first rows
// show, the count of every hit goes to `qte` ("#,##0") and, as a plain
// number, to `qteSimples`; true when the list was shown. `semLinhas`, when
// given, is shown instead of "Pesquisa em Branco.".
bool MostraResultado(db::Query& q, ui::MessageDlg& md, QDialog& lista, QLabel* qte, QLineEdit* qteSimples,
                     const QString& semLinhas = QString());

// What an empty search tells a user whose rows were restricted to the own
// branch (`restrita`): "Pesquisa em Branco." and that only the branch was
// searched, naming it ("(sem filial)" for a user without one), so that a
// user who finds nothing knows why. Empty without the restriction, for
// MostraResultado's own message.
QString SemLinhasDaFilial(bool restrita);

// The count a list was handed (`qteSimples`), or, before it arrived, the
// server's count of `q`'s hits.
int QuantidadeEntregue(db::Query& q, const QLineEdit* qteSimples);

// Opens master `master` in the trucking editor by its protocol:
// TDM_Truck.qyMaster positioned on it while the editor, titled as `owner`,
// is shown, and closed afterwards.
void AbreMaster(QWidget* owner, int master);
// The same with the editor's SB_Incluir disabled, for the lists that only
// show what is there.
void AbreMasterSemInclusao(QWidget* owner, int master);

} // namespace relatorio
