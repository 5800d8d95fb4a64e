#include "bank/MovimentoBanco.h"

#include "data/DataModule.h"
#include "data/U_DM_Fin.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/UpdateSql.h"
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

namespace {

// The hidden amount a caller hands the entry dialog, written by the program
// ("1000.00", "12.5", "1234,5678"): its dot is always a decimal point, never
// thousands, so it is not read as a typed amount.
std::optional<double> valorEntregue(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v) || std::fabs(v) > text::kLargestAmount)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<Lancamento> lancamento(const QString& dta, const QString& valor, const QString& mostrado)
{
    std::optional<double> v;
    if (dta == u"PG"_s) {
        double m = 0;
        if (text::readTypedAmount(mostrado, -1, &m) == text::AmountTyped::Amount)
            v = -m;
    } else {
        v = valorEntregue(valor);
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

namespace {

// The columns of a new movement row, its amount rounded to cents already.
void preencheMovimento(db::Query& q, const Movimento& m, double valor, const Carimbo& carimbo)
{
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
    q.fieldByName(u"Cc_Usuario"_s).setAsString(carimbo.usuario);
    q.fieldByName(u"Cc_UsuData"_s).setAsDate(carimbo.hoje);
    q.fieldByName(u"Cc_UsuHora"_s).setAsDateTime(carimbo.agora);
}

// The balance of account `banco` moved by `valor` on connection `c`: one
// statement that adds on the server, so two workstations posting at once both
// count. The column is read by the update itself (not by a sub-select of an
// earlier snapshot), and an account without a balance starts from 0.
void atualizaSaldoEm(db::Connection& c, int banco, double valor)
{
    db::Transaction unidade(c);
    c.exec(u"UPDATE Banco set\nBc_Saldo = COALESCE(Bc_Saldo, 0) + :ppVlr\nwhere Bc_Codigo = :ppBco"_s,
           {{u"ppVlr"_s, valor}, {u"ppBco"_s, banco}});
    unidade.commit();
}

const QStringList& novoMovimentoSql()
{
    static const QStringList sql{u"SELECT * from CtaCorBco"_s, u"where Cc_Codigo < 0"_s};
    return sql;
}

// The one way a movement is written: through `q`, a query over CtaCorBco
// whose post draws the key and writes the row, and the balance moved by the
// same amount on `c`, in one unit (joining the caller's). The movement's key.
int escreve(db::Connection& c, db::Query& q, const Movimento& m, const Carimbo& carimbo)
{
    const double valor = text::roundHalfEven(m.valor, 2);
    db::Transaction unidade(c);
    q.close();
    q.SQL = novoMovimentoSql();
    q.open();
    q.insert();
    preencheMovimento(q, m, valor, carimbo);
    q.post();
    atualizaSaldoEm(c, m.banco, valor);
    unidade.commit();
    return q.fieldByName(u"Cc_Codigo"_s).asInteger();
}

} // namespace

int GravaMovimento(const Movimento& m)
{
    db::Connection& c = session().connection();
    db::Transaction unidade(c);
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    const int codigo = escreve(c, session().fin().qyCcBco, m, {k.ENome, k.HojeServidor, k.AgoraServidor});
    unidade.commit();
    return codigo;
}

int GravaMovimento(db::Connection& c, const Movimento& m, const Carimbo& carimbo)
{
    db::UpdateSql up(TDataModule::declared(u"CtaCorBco"_s));
    db::Query q(&c);
    q.cachedUpdates = true;
    q.updateObject = &up;
    q.beforePost = [&c](db::Query& novo) {
        novo.fieldByName(u"Cc_Codigo"_s).setAsInteger(db::KeyGenerator(c).next(u"dbo.CtaCorBco"_s));
    };
    q.afterPost = [](db::Query& novo) {
        novo.applyUpdates();
        novo.commitUpdates();
    };
    return escreve(c, q, m, carimbo);
}

} // namespace banco

void AtualizaSaldoBanco(int banco, double valor)
{
    banco::atualizaSaldoEm(session().connection(), banco, valor);
}
