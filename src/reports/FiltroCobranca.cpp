/*
 * Holds the steps that turn a report filter form into query conditions. ConfereFiltro() checks the
 * period and the name box, LeEscolha() copies the form's state into a plain Escolha without
 * checking it, and LinhaOpcao() adds the condition of the chosen option to a query.
 */
#include "reports/FiltroCobranca.h"

#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/RadioGroup.h"
#include "periodo/RelatorioFrame.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace filtrocobranca {

Escolha LeEscolha(const relatorio::TF_RelatorioPre& f, const QString& tipo, const QLabel* codigo,
                  const QLineEdit* nome)
{
    Escolha e;
    e.tipo = tipo;
    e.data = f.RG_Data->itemIndex();
    e.de = f.DateEdit1->value();
    e.ate = f.DateEdit2->value();
    e.opcao = f.RG_Opcao->itemIndex();
    // The code is kept as the text of a label; toInt() gives 0 when that text is empty or not a
    // number.
    e.codigo = codigo->text().toInt();
    e.texto = nome->text();
    return e;
}

// Each condition starts with "and", so q.SQL must already hold a where clause. For OpCliente with
// param "Cod" and codigo 42 it adds "and Sv_ClienteCod = :Cod" and binds 42.
void LinhaOpcao(db::Query& q, int opcao, const QString& texto, int codigo, const QString& colunaFornecedor,
                const QString& param)
{
    switch (opcao) {
    case OpRefMaster:
    case OpRefHouse: {
        // The typed text is the start of the reference.
        const db::TypedPrefix ref =
            db::typedPrefix(q, opcao == OpRefMaster ? u"Mat_RefMaster"_s : u"Sv_Referencia"_s, param, texto);
        q.SQL << u"  and "_s + ref.condition;
        // The range is a further condition, present only for some prefixes.
        if (!ref.range.isEmpty())
            q.SQL << ref.range;
        ref.bind(q);
        break;
    }
    case OpCliente:
    case OpFornecedor:
    case OpDespachante: {
        // Only the supplier's column varies between callers. It goes into the SQL as text, so it
        // must be a column name and not typed input.
        const QString coluna = opcao == OpCliente ? u"Sv_ClienteCod"_s
            : opcao == OpDespachante              ? u"Sv_DespCod"_s
                                                  : colunaFornecedor;
        q.SQL << u"  and "_s + coluna + u" = :"_s + param;
        q.paramByName(param).setAsInteger(codigo);
        break;
    }
    // Other options add nothing, leaving the query as wide as it was.
    default:
        break;
    }
}

// Stops at the first failure, with a message and the focus on the control concerned. The dates in
// de and ate are overwritten even when the result is false.
bool ConfereFiltro(ui::MessageDlg& md, ui::DateEdit* inicio, ui::DateEdit* fim, QLineEdit* nome,
                   const QString& opcao, QDate& de, QDate& ate)
{
    TF_Msg& m = session().msg();
    const auto recusa = [&](QLabel* msg, QWidget* foco) {
        md.execute(TF_Msg::caption(msg), ui::mkInformation, PegaIdioma());
        foco->setFocus();
        return false;
    };
    // An empty text or an impossible day such as 31/02 gives an invalid QDate, which the checks
    // below catch.
    de = QDate::fromString(inicio->dateText(), u"dd/MM/yyyy"_s);
    ate = QDate::fromString(fim->dateText(), u"dd/MM/yyyy"_s);
    if (!de.isValid())
        return recusa(m.Ms_DtIniInval, inicio);
    if (!ate.isValid())
        return recusa(m.Ms_DtFinInval, fim);
    // Compared only once both dates are valid; a period of a single day passes.
    if (ate < de)
        return recusa(m.Ms_DtIniMaiorFinal, inicio);
    if (nome->text().isEmpty()) {
        // Not sent through recusa() because the caption is completed with the name of the option.
        md.execute(TF_Msg::caption(m.Ms_NecEscolher) + u" "_s + opcao, ui::mkInformation, PegaIdioma());
        nome->setFocus();
        return false;
    }
    return true;
}

} // namespace filtrocobranca
