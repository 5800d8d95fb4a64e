#pragma once
// What the two billing reports' filters (notices without receipt, processes
// without billing notice) share: their options, in the same order, as
// lines of a process select, and the checks they make themselves before a
// search, each an information message that puts the focus on its field.
#include <QDate>
#include <QString>

class QLabel;
class QLineEdit;
namespace db { class Query; }
namespace relatorio { class TF_RelatorioPre; }
namespace ui {
class DateEdit;
class MessageDlg;
} // namespace ui

namespace filtrocobranca {

// The options of both filters, in the order of their radio items.
enum Opcao { OpRefMaster, OpRefHouse, OpCliente, OpFornecedor, OpDespachante, OpTodos };

// What the user chose on either filter, as its search reads it.
struct Escolha {
    QString tipo; // "truck", "desp" or "serv"
    int data = 0; // the date kind's item
    QDate de;
    QDate ate;
    int opcao = OpTodos;
    int codigo = 0; // the party a lookup option chose
    QString texto;  // the typed start of a reference option
};

// The choice on filter `f` (its date kind, dates and option) with the kind
// `tipo`, the code a lookup left in `codigo` and the text of `nome`.
Escolha LeEscolha(const relatorio::TF_RelatorioPre& f, const QString& tipo, const QLabel* codigo,
                  const QLineEdit* nome);

// Adds to `q` the line of option `opcao`: a typed reference start (`texto`)
// or a party code (`codigo`, bound as an integer to `param`); the supplier
// option compares `colunaFornecedor`. "Todos" adds nothing.
void LinhaOpcao(db::Query& q, int opcao, const QString& texto, int codigo, const QString& colunaFornecedor,
                const QString& param);

// The start and end dates, then the name of a chosen option ("Necessário
// Escolher" and `opcao`); the dates into `de` and `ate` when all pass.
bool ConfereFiltro(ui::MessageDlg& md, ui::DateEdit* inicio, ui::DateEdit* fim, QLineEdit* nome,
                   const QString& opcao, QDate& de, QDate& ate);

} // namespace filtrocobranca
