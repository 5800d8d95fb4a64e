#include "billing/ReciboEstorno.h"

#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

using namespace Qt::StringLiterals;

namespace {

db::Query& reciboAtual()
{
    return session().serv().qyRecibo;
}

db::Query& taxas()
{
    return session().serv().qyAdicional;
}

db::Field slotRecibo(int n, const QString& campo)
{
    return reciboAtual().fieldByName(slot::coluna(u"Rc"_s, n, campo));
}

db::Field slotTaxas(int n, const QString& campo)
{
    return taxas().fieldByName(slot::coluna(u"Adc"_s, n, campo));
}

// A slot the receipt covers carries its local value.
bool cobre(int n)
{
    return slotRecibo(n, u"Real"_s).asFloat() != 0;
}

} // namespace

bool ReciboConsolidado(db::Connection& conn, int codRecibo)
{
    return db::exists(conn,
                      u"SELECT BR_CodRecibo from BancoRecibo\n"
                      "where BR_CodRecibo = :ppCrec\n"
                      "and  BR_TipoImpExp = :ppTipo"_s,
                      {{u"ppCrec"_s, codRecibo}, {u"ppTipo"_s, u"S"_s}});
}

void EstornaTaxasRecibo()
{
    db::Query& q = taxas();
    q.edit();
    slot::paraCada([&](int n) {
        if (!cobre(n))
            return;
        for (const QString& campo : {u"Reais"_s, u"RecDt"_s, u"RecHr"_s})
            slotTaxas(n, campo).clear();
    });
    q.post();
}

void EstornaConceitosRecibo()
{
    db::Query& q = session().serv().qyAdcNew;
    const int codigo = reciboAtual().fieldByName(u"Rc_Codigo"_s).asInteger();
    db::CloseOnExit fecha(q);
    q.close();
    q.SQL = QStringList{u"SELECT * from S_AdicionalNew"_s, u"where Adn_CodRecibo = :ppCodRec"_s};
    q.paramByName(u"ppCodRec"_s).setAsInteger(codigo);
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        for (const char* campo : {"CodRecibo", "NumRecibo", "PgReal", "PgMoeda", "PgData", "PgHora"})
            q.fieldByName(u"Adn_"_s + QLatin1String(campo)).clear();
        q.post();
    }
}

void CancelaRecibo()
{
    const TF_Constantes& c = session().constantes();
    db::Transaction unidade(session().connection());
    EstornaTaxasRecibo();
    EstornaConceitosRecibo();
    db::Query& r = reciboAtual();
    r.edit();
    r.fieldByName(u"Rc_VlTotal"_s).setAsFloat(0);
    r.fieldByName(u"Rc_CancUsu"_s).setAsString(c.ENome);
    r.fieldByName(u"Rc_CancData"_s).setAsDate(c.HojeServidor);
    r.fieldByName(u"Rc_CancHora"_s).setAsDateTime(c.AgoraServidor);
    r.post();
    unidade.commit();
}

void RegravaDatasPgto()
{
    db::Query& q = taxas();
    db::Query& r = reciboAtual();
    q.edit();
    slot::paraCada([&](int n) {
        if (!cobre(n))
            return;
        slotTaxas(n, u"Reais"_s).setValue(slotRecibo(n, u"Real"_s).value());
        slotTaxas(n, u"Taxa"_s).setValue(slotRecibo(n, u"Taxa"_s).value());
        slotTaxas(n, u"RecDt"_s).setValue(r.fieldByName(u"Rc_UsuData"_s).value());
        slotTaxas(n, u"RecHr"_s).setValue(r.fieldByName(u"Rc_UsuHora"_s).value());
    });
    q.post();
}
