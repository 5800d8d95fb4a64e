/*
 * Reads typed amounts into signed bank movements and writes movements to the account. The sign
 * carries the direction: above zero is a credit "C", the rest a debit "D", and the stored row
 * holds the letter and the absolute value. The row and the balance change belong to one
 * transaction.
 */
#include "invoices/MovimentoBanco.h"

#include "data/U_DM_Fin.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

namespace banco {

// A comma is taken as the decimal mark, so "12,50" gives 12.5, but "1.234,56" becomes "1.234.56"
// and is refused. The finite test stops texts such as "inf", which parse as numbers.
std::optional<double> numeroTexto(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<Lancamento> lancamento(const QString& dta, const QString& valor, const QString& mostrado)
{
    std::optional<double> v;
    // A payment is read from the displayed text, whose thousands points are removed first:
    // "1.234,56" gives -1234.56.
    if (dta == u"PG"_s) {
        v = numeroTexto(QString(mostrado).remove(u'.'));
        if (v)
            *v = -*v;
    } else {
        v = numeroTexto(valor);
    }
    if (!v)
        return std::nullopt;
    Lancamento l;
    l.valor = text::roundHalfEven(*v, 2);
    if (l.valor == 0)
        l.valor = 0; // no negative zero on the balance
    l.debCre = l.valor > 0 ? u"C"_s : u"D"_s;
    l.absoluto = std::fabs(l.valor);
    return l;
}

void GravaMovimento(const Movimento& m)
{
    // Rounded once, so the row and the balance get the same cents: -50.25 is stored as "D" with
    // 50.25, and the balance receives -50.25.
    const double valor = text::roundHalfEven(m.valor, 2);
    db::Transaction unidade(session().connection());
    // Runs before the server date and time are read into the row below.
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    db::Query& q = session().fin().qyCcBco;
    q.close();
    q.SQL = QStringList{u"SELECT * from CtaCorBco"_s, u"where Cc_Codigo < 0"_s};
    q.open();
    q.insert();
    q.fieldByName(u"Cc_CodBanco"_s).setAsInteger(m.banco);
    q.fieldByName(u"Cc_Data"_s).setAsDate(m.data);
    q.fieldByName(u"Cc_DiaHora"_s).setAsString(m.cheque);
    q.fieldByName(u"Cc_Historico"_s).setAsString(m.historico);
    q.fieldByName(u"Cc_CompFavorecido"_s).setAsString(m.favorecido);
    q.fieldByName(u"Cc_Ref1"_s).setAsString(m.ref1);
    q.fieldByName(u"Cc_Ref2"_s).setAsString(m.ref2);
    q.fieldByName(u"Cc_Ref3"_s).setAsString(m.ref3);
    q.fieldByName(u"Cc_Check"_s).clear();
    q.fieldByName(u"Cc_Consolidar"_s).setAsString(m.consolidar);
    q.fieldByName(u"Cc_DebCre"_s).setAsString(valor > 0 ? u"C"_s : u"D"_s);
    q.fieldByName(u"Cc_Valor"_s).setAsFloat(std::fabs(valor));
    q.fieldByName(u"Cc_Usuario"_s).setAsString(c.ENome);
    q.fieldByName(u"Cc_UsuData"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"Cc_UsuHora"_s).setAsDateTime(c.AgoraServidor);
    q.post();
    AtualizaSaldoBanco(m.banco, valor);
    unidade.commit();
}

} // namespace banco
