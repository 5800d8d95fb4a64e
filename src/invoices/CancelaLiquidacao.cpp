#include "invoices/CancelaLiquidacao.h"

#include "invoices/LiquidacaoInvoice.h"
#include "bank/MovimentoBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/Mark.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Rounding.h"
#include "session/Session.h"

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace liquidacao {

namespace {

// A guarded write of the cancellation: the settlement or its invoice
// changed under us, and nothing of the unit stays. The record stamps are left
// alone: these columns belong to the settlement, and the screens' saves leave
// them out and match them.
db::Mark marcaLiquidacao(const QString& tabela, const QString& sets, const QString& where, db::ParamList params)
{
    db::Mark m{tabela, sets, where, std::move(params), 1, MensagemRefazer()};
    m.keepStamp = true;
    return m;
}

// The settlement's bank movement, as its reversals copy it.
struct MovimentoOriginal {
    bool existe = false;
    int banco = 0;
    QString cheque, historico, favorecido, ref1, debCre;
    double valor = 0;
};

MovimentoOriginal leMovimento(db::Connection& c, int codigo)
{
    MovimentoOriginal m;
    db::Query q(&c);
    q.cachedUpdates = false;
    q.SQL = {u"SELECT Cc_CodBanco, Cc_DiaHora, Cc_Historico, Cc_CompFavorecido, Cc_Ref1, Cc_DebCre, Cc_Valor"_s,
             u"from CtaCorBco"_s, u"where Cc_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    if (!q.isEmpty()) {
        m.existe = true;
        m.banco = q.fieldByName(u"Cc_CodBanco"_s).asInteger();
        m.cheque = q.fieldByName(u"Cc_DiaHora"_s).asString();
        m.historico = q.fieldByName(u"Cc_Historico"_s).asString();
        m.favorecido = q.fieldByName(u"Cc_CompFavorecido"_s).asString();
        m.ref1 = q.fieldByName(u"Cc_Ref1"_s).asString();
        m.debCre = q.fieldByName(u"Cc_DebCre"_s).asString();
        m.valor = q.fieldByName(u"Cc_Valor"_s).asFloat();
    }
    q.close();
    return m;
}

// What the earlier reversals of movement `codigo` moved the balance by,
// signed: each reversal carries the original's key in Cc_Ref2 and keeps its
// reference kind and account. The sibling programs write this table too, so
// a row of theirs that happens to carry the same Cc_Ref2 counts for nothing.
double jaEstornado(db::Connection& c, int codigo, const MovimentoOriginal& orig)
{
    return c.scalar(u"SELECT COALESCE(SUM(CASE WHEN Cc_DebCre = 'C' THEN Cc_Valor ELSE -Cc_Valor END), 0)\n"
                    u"from CtaCorBco\n"
                    u"where Cc_Ref2 = :ppOri and Cc_Codigo <> :ppCod\n"
                    u"and "_s + db::sameTextSql(u"Cc_Ref1"_s, u"ppRef"_s) + u" and Cc_CodBanco = :ppBco"_s,
                    {{u"ppOri"_s, QString::number(codigo)},
                     {u"ppCod"_s, codigo},
                     {u"ppRef"_s, orig.ref1},
                     {u"ppBco"_s, orig.banco}})
        .toDouble();
}

} // namespace

double valorEstorno(double parte) { return text::roundHalfEven(-parte, 2) + 0.0; }

Desfecho CancelaInvoice(db::Connection& c, const Cancelamento& p)
{
    Desfecho d;
    try {
        db::Transaction unidade(c);
        // Held to the end of the unit: a second cancellation of this
        // settlement waits here, then sees what this one left.
        db::writeMark(c, marcaLiquidacao(u"S_InvoicePgto"_s, u"Ipg_Codigo = Ipg_Codigo"_s, u"Ipg_Codigo = :pp1"_s,
                                         {{u"pp1"_s, p.pagamento}}));

        db::Query q(&c);
        q.cachedUpdates = false;
        q.SQL = {u"SELECT Ipg_TaxaMoeda, Ipg_CodCtaCor, Inv_InvoiceTot, Inv_NumeroInvoice"_s,
                 u"from S_InvoicePgto, S_Invoice"_s, u"where Ipg_Codigo = :ppPg"_s, u"and Inv_Codigo = :ppCod"_s,
                 u"and Inv_CodPgto = Ipg_Codigo"_s};
        q.paramByName(u"ppPg"_s).setAsInteger(p.pagamento);
        q.paramByName(u"ppCod"_s).setAsInteger(p.invoice);
        q.open();
        if (q.isEmpty())
            throw db::MarkRefused(MensagemRefazer());
        const double taxa = q.fieldByName(u"Ipg_TaxaMoeda"_s).asFloat();
        const int movimento = q.fieldByName(u"Ipg_CodCtaCor"_s).asInteger();
        const double total = q.fieldByName(u"Inv_InvoiceTot"_s).asFloat();
        const QString numero = q.fieldByName(u"Inv_NumeroInvoice"_s).asString();
        q.close();

        // The invoice reopened only while it still belongs to this settlement.
        db::writeMark(c, marcaLiquidacao(u"S_Invoice"_s, u"Inv_CodPgto = null, Inv_PgtoNome = null"_s,
                                         u"Inv_Codigo = :ppCod and Inv_CodPgto = :ppPg"_s,
                                         {{u"ppCod"_s, p.invoice}, {u"ppPg"_s, p.pagamento}}));
        d.restantes = c.scalar(u"SELECT COUNT(*) from S_Invoice\nwhere Inv_CodPgto = :ppPg"_s,
                               {{u"ppPg"_s, p.pagamento}})
                          .toInt();

        // A settlement made abroad has no movement and reverses nothing.
        const MovimentoOriginal orig = movimento > 0 ? leMovimento(c, movimento) : MovimentoOriginal{};
        if (orig.existe) {
            // Signed as the balance moved: the settlement's movement and what
            // its earlier reversals gave back.
            const double movido = orig.debCre == u"D"_s ? -orig.valor : orig.valor;
            const double devolvido = jaEstornado(c, movimento, orig);
            // The last invoice takes whatever is left, so the reversals of a
            // settlement add up to its movement to the cent.
            const double estorno = d.restantes == 0 ? valorEstorno(movido + devolvido)
                                                    : valorEstorno(total * taxa);
            if (!text::sameCents(estorno, 0)) {
                const QDateTime agora = c.serverNow();
                banco::Movimento m;
                m.banco = orig.banco;
                m.data = agora.date();
                m.cheque = orig.cheque;
                m.historico = u"Estorno - "_s + orig.historico + u" - Invoice "_s + numero;
                m.favorecido = orig.favorecido;
                m.ref1 = orig.ref1;
                m.ref2 = QString::number(movimento);
                m.valor = estorno;
                d.estorno = banco::GravaMovimento(c, m, {p.usuario, agora.date(), agora});
                d.valorEstorno = estorno;
            }
        }

        // The settlement row goes only with its last invoice.
        if (d.restantes == 0)
            db::removeMark(c, marcaLiquidacao(u"S_InvoicePgto"_s, {},
                                              u"Ipg_Codigo = :ppCod and NOT EXISTS "
                                              u"(SELECT 1 from S_Invoice where Inv_CodPgto = :ppCod)"_s,
                                              {{u"ppCod"_s, p.pagamento}}));
        unidade.commit();
        d.ok = true;
    } catch (const db::MarkRefused& e) {
        d = Desfecho{};
        d.mensagem = e.message();
    }
    return d;
}

} // namespace liquidacao
