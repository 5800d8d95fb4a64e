#pragma once
// What the two billing reports' filters (notices without receipt, processes
// without billing notice) share: their options, in the same order, as
// lines of a process select, and the checks they make themselves before a
// search, each an information message that puts the focus on its field.
#include <QDate>
#include <QString>

class QLineEdit;
namespace db { class Query; }
namespace ui {
class DateEdit;
class MessageDlg;
} // namespace ui

namespace filtrocobranca {

// The options of both filters, in the order of their radio items.
enum Opcao { OpRefMaster, OpRefHouse, OpCliente, OpFornecedor, OpDespachante, OpTodos };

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
