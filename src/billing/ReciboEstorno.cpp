#include "billing/ReciboEstorno.h"

#include "billing/CalculoRecibo.h"
#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Query.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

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

namespace {

// The slot marks a receipt leaves: its local value on the slot, received on
// the day it was issued. Another receipt's or a write-off's marks differ.
QString marcaDoRecibo(int n, const QString& real)
{
    const QString reais = slot::coluna(u"Adc"_s, n, u"Reais"_s);
    return u"ABS(COALESCE("_s + reais + u", 0) - :"_s + real + u") < 0.005 AND "_s
           + slot::coluna(u"Adc"_s, n, u"RecDt"_s) + u" = :ppEmitido"_s;
}

int codigoTaxas()
{
    return taxas().fieldByName(u"Adc_Codigo"_s).asInteger();
}

} // namespace

void EstornaTaxasRecibo()
{
    // Slot by slot, and only where the slot still carries this receipt's
    // marks: a slot another workstation received meanwhile keeps its own.
    db::Connection& c = session().connection();
    const QVariant emitido = reciboAtual().fieldByName(u"Rc_UsuData"_s).value();
    slot::paraCada([&](int n) {
        if (!cobre(n))
            return;
        const QString sets = QStringList{slot::coluna(u"Adc"_s, n, u"Reais"_s) + u" = NULL"_s,
                                         slot::coluna(u"Adc"_s, n, u"RecDt"_s) + u" = NULL"_s,
                                         slot::coluna(u"Adc"_s, n, u"RecHr"_s) + u" = NULL"_s}
                                 .join(u", "_s);
        GravaMarca(c, {u"S_Adicional"_s, sets, u"Adc_Codigo = :ppCod AND "_s + marcaDoRecibo(n, u"ppReal"_s),
                       {{u"ppCod"_s, codigoTaxas()},
                        {u"ppReal"_s, slotRecibo(n, u"Real"_s).asFloat()},
                        {u"ppEmitido"_s, emitido}},
                       -1,
                       {}});
    });
    recibo::TomaLinhaGravada(taxas(), u"S_Adicional"_s, u"Adc_Codigo"_s, codigoTaxas());
}

void EstornaConceitosRecibo()
{
    // The lines carrying the receipt's code are its own.
    GravaMarca(session().connection(),
               {u"S_AdicionalNew"_s,
                u"Adn_CodRecibo = NULL, Adn_NumRecibo = NULL, Adn_PgReal = NULL, Adn_PgMoeda = NULL, "
                u"Adn_PgData = NULL, Adn_PgHora = NULL"_s,
                u"Adn_CodRecibo = :ppCodRec"_s,
                {{u"ppCodRec"_s, reciboAtual().fieldByName(u"Rc_Codigo"_s).asInteger()}},
                -1,
                {}});
}

void CancelaRecibo(const QString& recusa)
{
    const TF_Constantes& k = session().constantes();
    db::Connection& c = session().connection();
    const int codigo = reciboAtual().fieldByName(u"Rc_Codigo"_s).asInteger();
    {
        db::Transaction unidade(c);
        // The receipt first, and only while nobody cancelled it: its row is
        // then held until the unit ends. Its own stamp is the issuing record
        // (shown as who issued it, copied onto the slots by "Data do Pgto"),
        // so the cancellation writes the cancel stamp alone.
        db::Mark cancela{u"S_Recibo"_s,
                         u"Rc_VlTotal = 0, Rc_CancUsu = :ppUsu, Rc_CancData = :ppData, Rc_CancHora = :ppHora"_s,
                         u"Rc_Codigo = :ppCod AND NOT "_s + recibo::CanceladoSql(),
                         {{u"ppUsu"_s, k.ENome},
                          {u"ppData"_s, k.HojeServidor},
                          {u"ppHora"_s, k.AgoraServidor},
                          {u"ppCod"_s, codigo}},
                         1,
                         recusa};
        cancela.keepStamp = true;
        db::writeMark(c, cancela);
        // The right was asked before the question; a consolidation committed
        // since (or waited for by the mark above) needs the stronger one.
        if (ReciboConsolidado(c, codigo) && !TemNivelSemAviso(u"37"_s)) {
            unidade.rollback();
            AvisaSemAutorizacao(u"37"_s);
            throw db::SilentAbort();
        }
        EstornaTaxasRecibo();
        EstornaConceitosRecibo();
        unidade.commit();
    }
    recibo::TomaLinhaGravada(reciboAtual(), u"S_Recibo"_s, u"Rc_Codigo"_s, codigo);
}

void RegravaDatasPgto()
{
    // Back where the slot is unreceived or still this receipt's; a slot
    // another receipt holds keeps its marks.
    db::Query& r = reciboAtual();
    db::Connection& c = session().connection();
    const QVariant emitido = r.fieldByName(u"Rc_UsuData"_s).value();
    db::Transaction unidade(c);
    slot::paraCada([&](int n) {
        if (!cobre(n))
            return;
        const QString sets = QStringList{slot::coluna(u"Adc"_s, n, u"Reais"_s) + u" = :ppReal"_s,
                                         slot::coluna(u"Adc"_s, n, u"Taxa"_s) + u" = :ppTaxa"_s,
                                         slot::coluna(u"Adc"_s, n, u"RecDt"_s) + u" = :ppEmitido"_s,
                                         slot::coluna(u"Adc"_s, n, u"RecHr"_s) + u" = :ppHora"_s}
                                 .join(u", "_s);
        const QString livre = db::dateEmptySql(slot::coluna(u"Adc"_s, n, u"RecDt"_s), u"ppVazia"_s);
        GravaMarca(c, {u"S_Adicional"_s, sets,
                       u"Adc_Codigo = :ppCod AND ("_s + livre + u" OR "_s + marcaDoRecibo(n, u"ppReal"_s) + u")"_s,
                       {{u"ppCod"_s, codigoTaxas()},
                        {u"ppReal"_s, slotRecibo(n, u"Real"_s).value()},
                        {u"ppTaxa"_s, slotRecibo(n, u"Taxa"_s).value()},
                        {u"ppEmitido"_s, emitido},
                        {u"ppHora"_s, r.fieldByName(u"Rc_UsuHora"_s).value()},
                        {u"ppVazia"_s, db::emptyDate()}},
                       -1,
                       {}});
    });
    unidade.commit();
    recibo::TomaLinhaGravada(taxas(), u"S_Adicional"_s, u"Adc_Codigo"_s, codigoTaxas());
}
