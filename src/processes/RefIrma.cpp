/*
 * Finds a sea-import house, an air house or a sea-export booking and copies it into the current
 * process row, with a goods line when the target is a trucking house. Tables chosen by Programa
 * supply the filters, SQL, orders and copied columns. TF_Ref_Pre collects the filter,
 * MontaPesquisa turns it into the SQL of the shared qyMostra, and TF_Ref_Periodo lists the rows of
 * that same query. The key of the chosen row goes to LeCasa, which fills qyHou for Transfere to
 * copy into qyServ in one transaction. EdPar carries "OK" back through both forms.
 */
#include "processes/RefIrma.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Ref_AirPre.h"
#include "processes/U_Ref_HouPre.h"
#include "processes/U_Ref_ResPre.h"
#include "session/Pesquisa.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_MensagemGeral.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using ui::named;
using ui::textButton;

namespace irma {

namespace {

// The filter items of each picker, in the order of RG_Filtro.
const std::vector<Filtro>& itens(Programa p)
{
    // A filter is known elsewhere only by its position here, which is the index in RG_Filtro.
    // valorValidado and periodoValidado name positions as numbers, so adding or moving an item
    // means changing them too: in this table 8 is "Ref. Master" and 10 is "Nr. House".
    static const std::vector<Filtro> importacao = {
        {"Período", Valor::Periodo, nullptr, nullptr, nullptr, false},
        {"Agente", Valor::Parte, "Ch_Agente", "ppAge", "agente", true},
        {"Origem", Valor::Parte, "Ch_Origem", "ppOri", "porto", true},
        {"Destino", Valor::Parte, "Ch_Destino", "ppDes", "porto", true},
        {"Cnee", Valor::Parte, "Ch_Cnee", "ppCne", "cliente", false},
        {"Notify", Valor::Parte, "Ch_Notify", "ppNoti", "cliente", false},
        {"Final Dest.", Valor::Parte, "Ch_CodFinalDes", "ppFin", "porto", true},
        {"Terminal", Valor::Parte, "Ci_Terminal", "ppTer", "terminal", false},
        {"Ref. Master", Valor::Referencia, "Ci_Num", "ppRef", nullptr, false},
        {"Cliente", Valor::Parte, "Ch_CliRealCod", "ppCliReal", "cliente", false},
        {"Nr. House", Valor::Referencia, "Ch_HBL", "ppRef", nullptr, false},
    };
    // A parameter name only ties the condition MontaPesquisa writes to the value it binds. It need
    // not match the caption ("Cliente" goes through ppCne here), and two items may share ppDes,
    // since one search applies one filter at most.
    static const std::vector<Filtro> aereo = {
        {"Período", Valor::Periodo, nullptr, nullptr, nullptr, false},
        {"Agente Destino", Valor::Parte, "Ma_AgEmissor", "ppAge", "agente", true},
        {"Destino", Valor::Parte, "Ma_AeroDes", "ppDes", "aeroporto", true},
        {"Destino Final", Valor::Parte, "Ho_FinalDest", "ppDes", "cidade", true},
        {"Cliente", Valor::Parte, "Ho_Cliente", "ppCne", "cliente", false},
        {"Cnee", Valor::Parte, "Ho_Cnee", "ppNoti", "cliente", false},
        {"Notify", Valor::Parte, "Ho_Notify", "ppFin", "cliente", false},
        {"Ref. Master", Valor::Referencia, "Ma_Referencia", "ppRef", nullptr, false},
        {"Nr. House", Valor::Referencia, "Ho_Hawb", "ppRef", nullptr, false},
    };
    // Positions 0 to 6 are the period and the parties, 7 and 8 the typed references;
    // periodoValidado relies on that split.
    static const std::vector<Filtro> exportacao = {
        {"Período", Valor::Periodo, nullptr, nullptr, nullptr, false},
        {"Agente", Valor::Parte, "Co_Agente", "ppAge", "agente", true},
        {"Origem", Valor::Parte, "Co_Origem", "ppOri", "porto", true},
        {"Destino", Valor::Parte, "Co_Destino", "ppDes", "porto", true},
        {"Cliente", Valor::Parte, "Re_Cliente", "ppCli", "cliente", false},
        {"Cnee", Valor::Parte, "Re_Cnee", "ppCne", "cliente", false},
        {"Terminal", Valor::Parte, "Co_Terminal", "ppTer", "terminal", false},
        {"Ref. Master", Valor::Referencia, "Co_Numero", "ppRef", nullptr, false},
        {"Nr. Reserva", Valor::Referencia, "Re_Numero", "ppRef", nullptr, false},
    };
    return p == Programa::Importacao ? importacao : p == Programa::Aereo ? aereo : exportacao;
}

// Each picker's list: its select and joins, its date column, the condition
// that stands for "any date" and its orders (caption, column).
struct Lista {
    // MontaPesquisa copies these lines and appends the conditions after them, so the last one has
    // to end the joins and must not open a where.
    QStringList select;
    const char* data;
    // A complete where clause that takes the place of the period, so the conditions after it can
    // all start with "and". Only the import one holds a parameter, :ppSemData, which MontaPesquisa
    // binds for that program alone; a parameter added to another one needs its own binding there.
    const char* semData;
    std::vector<std::pair<const char*, const char*>> ordens;
};

// Each table is built on first use and lives until the program ends, so callers may hold the
// returned reference.
const Lista& lista(Programa p)
{
    static const Lista importacao = {
        {u"SELECT Ch_Codigo, Ch_HBL, Ch_NomeAgen, Ch_TipoCarga, Ch_NomeOrig, Ch_NomeDestino, Ch_NomeFinalDes,"_s,
         u"       Ch_NomeShip, Ch_NomeCnee, Ch_NomeNoti, Ci_Operacao, Ci_Num"_s,
         u"from Chegada"_s,
         u"left outer join ConsoImp on Ch_Conso = Ci_Codigo"_s},
        "Ci_Operacao",
        // The houses of a consolidation with an operation date.
        "where Ci_Operacao > :ppSemData",
        {{"House", "Ch_Hbl"},
         {"Operação", "Ci_Operacao"},
         {"Agente", "Ch_NomeAgen"},
         {"Origem", "Ch_NomeOrig"},
         {"Destino", "Ch_NomeDestino"},
         {"Cnee", "Ch_NomeCnee"},
         {"Notify", "Ch_NomeNoti"}}};
    // The joins are left joins, yet a house with no master never shows: MontaPesquisa always adds
    // a condition on Ma_TipoExIm, which is null for it.
    static const Lista aereo = {
        {u"SELECT Ho_Referencia, Ho_Codigo, Ho_Hawb, Des.Ae_Fanta as Destino, Cid.Ci_Nome as FinDes,"_s,
         u"       Ma_ChegDestDt, Ma_Mawb, Ma_Referencia, Ma_DtSaidaAviao"_s,
         u"from A_House"_s,
         u"left outer join A_Master on Ho_CodMaster = Ma_Codigo"_s,
         u"left outer join A_Aeroporto Des on Ma_AeroDes = Des.Ae_Codigo"_s,
         u"left outer join Cidade Cid on Ho_FinalDest = Cid.Ci_Codigo"_s},
        "Ma_ChegDestDt",
        "where Ho_Codigo > 0",
        {{"House", "Ho_Hawb"}, {"Chegada", "Ma_ChegDestDt"}, {"Destino", "Destino"}}};
    // A booking with no consolidation has a null Co_SaidaNavio, so a period search misses it,
    // while a search by Re_Numero can still find it.
    static const Lista exportacao = {
        {u"SELECT Re_Codigo, Re_Numero, Re_Embarque, Re_OriNome, Re_DesNome, Re_ClienteNome, Re_CneeNome,"_s,
         u"       Co_AgenteNome, Co_SaidaNavio, Co_Numero"_s,
         u"from Reserva"_s,
         u"left outer join ConsoExp on Re_Consolidada = Co_Codigo"_s},
        "Co_SaidaNavio",
        "where Re_Codigo > 0",
        {{"Reserva", "Re_Numero"},
         {"Saída", "Co_SaidaNavio"},
         {"Agente", "Co_AgenteNome"},
         {"Origem", "Re_OriNome"},
         {"Destino", "Re_DesNome"},
         {"Cloente", "Re_ClienteNome"},
         {"Cnee", "Re_CneeNome"}}};
    return p == Programa::Importacao ? importacao : p == Programa::Aereo ? aereo : exportacao;
}

// Returns null for a position outside the table, such as -1; MontaPesquisa then applies the period
// and the owner's conditions without a filter.
const Filtro* item(Programa p, int i)
{
    const auto& l = itens(p);
    return i >= 0 && i < int(l.size()) ? &l[size_t(i)] : nullptr;
}

// For sea import and export these two owners share one rule: the house or booking must have the
// same origin as the process, when the process has one. "truck" has conditions of its own.
bool dono(const QString& pai)
{
    return pai == u"serv"_s || pai == u"desp"_s;
}

} // namespace

const std::vector<Filtro>& filtros(Programa p)
{
    return itens(p);
}

// The position in this list is what Pesquisa::ordem holds, and MontaPesquisa uses it to find the
// column of the same pair.
QStringList ordens(Programa p)
{
    QStringList l;
    for (const auto& o : lista(p).ordens)
        l << QString::fromUtf8(o.first);
    return l;
}

// exIm matters for air only: "EXP" gives the departure caption, and any other text, an empty one
// included, gives the arrival caption. MontaPesquisa picks its date column by the same test. The
// result is not translated yet; callers pass it through Tr.
QString nomeData(Programa p, const QString& exIm)
{
    if (p == Programa::Importacao)
        return u"Data de Operação"_s;
    if (p == Programa::Exportacao)
        return u"Data Saída:"_s;
    return exIm == u"EXP"_s ? u"Saída Avião"_s : u"Chegada Avião"_s;
}

// Tells whether filter i needs text in Edit1. Import exempts its two references (8 and 10) and air
// its own (7 and 8), so these may be searched empty, while export demands a value for them as
// well. Import and export answer true for item 0 as air does, and ValidaFiltro excludes that item
// itself.
bool valorValidado(Programa p, int i)
{
    if (p == Programa::Importacao)
        return i != 8 && i != 10;
    if (p == Programa::Aereo)
        return i >= 0 && i <= 6;
    return true;
}

// Export parts from valorValidado here: "Nr. Reserva" (8) needs a value but no period, so this
// returns false where valorValidado returns true.
bool periodoValidado(Programa p, int i)
{
    return p == Programa::Exportacao ? i >= 0 && i <= 6 : valorValidado(p, i);
}

// Writes the whole text and assigns it to q.SQL before binding, because a parameter exists only
// once the SQL naming it is set. Each condition of the first half has its binding in the second
// under an equivalent test, so the two must change together. The query is left closed for the
// caller to open. Example: import, filter 2 with code 15, owner "serv" and process origin 7 give
// the period, Ch_Origem = :ppOriProcesso bound to 7 and Ch_Origem = :ppOri bound to 15.
void MontaPesquisa(db::Query& q, const Pesquisa& p)
{
    q.close();
    const Lista& l = lista(p.programa);
    const Filtro* f = item(p.programa, p.filtro);
    const bool referencia = f && f->valor == Valor::Referencia;
    QStringList sql = l.select;

    // The period, or for a typed reference any house.
    const QString data = QLatin1String(p.programa == Programa::Aereo && p.exIm == u"EXP"_s ? "Ma_DtSaidaAviao" : l.data);
    // A reference is searched across all dates; the form has cleared and disabled the period for
    // it by then.
    if (referencia)
        sql << QLatin1String(l.semData);
    else
        sql << u"where "_s + data + u" >= :DataI"_s << u"  and "_s + data + u" <= :DataF"_s;

    // The owner's conditions: each has a parameter of its own, so a filter
    // on the same column keeps its value beside the owner's.
    const bool truck = p.pai == u"truck"_s;
    if (p.programa == Programa::Importacao) {
        if (truck)
            sql << u"and Ch_CodFinalDes > 0"_s << u"and Ch_Destino = :ppDesMaster"_s;
        else if (dono(p.pai) && p.origemProcesso > 0)
            sql << u"and Ch_Origem = :ppOriProcesso"_s;
    } else if (p.programa == Programa::Aereo) {
        if (truck)
            sql << u"and Ho_FinalDest > 0"_s;
        // Added to every air search, whoever the owner is; the origin of the process plays no part
        // for air.
        sql << u"and Ma_TipoExIm = :ppExIm"_s;
    } else if (dono(p.pai) && p.origemProcesso > 0) {
        sql << u"and Re_Origem = :ppOriProcesso"_s;
    }

    // The filter.
    db::TypedPrefix prefixo;
    if (f && f->valor == Valor::Parte)
        sql << u"and "_s + QLatin1String(f->coluna) + u" = :"_s + QLatin1String(f->param);
    else if (referencia) {
        // Only the text is used at this point. prefixo outlives the block because its values go in
        // through bind, after q.SQL has been set.
        prefixo = db::typedPrefix(q, QLatin1String(f->coluna), QLatin1String(f->param), p.valor);
        sql << u"and "_s + prefixo.condition;
        if (!prefixo.range.isEmpty())
            sql << prefixo.range;
    }

    const auto& o = l.ordens;
    // A position outside the list falls back to the first order, so the Order by line is always
    // complete. The column comes from the table and not from anything typed.
    const int ordem = p.ordem >= 0 && p.ordem < int(o.size()) ? p.ordem : 0;
    sql << u"Order by "_s + QLatin1String(o[size_t(ordem)].second);
    q.SQL = sql;

    if (referencia) {
        if (p.programa == Programa::Importacao)
            q.paramByName(u"ppSemData"_s).setAsDate(db::emptyDate());
        prefixo.bind(q);
    } else {
        q.paramByName(u"DataI"_s).setAsDate(p.de);
        q.paramByName(u"DataF"_s).setAsDate(p.ate);
    }
    // Bound even when portoMaster is 0, because its condition is written for every import search
    // by "truck"; the search then asks for Ch_Destino = 0.
    if (p.programa == Programa::Importacao && truck)
        q.paramByName(u"ppDesMaster"_s).setAsInteger(p.portoMaster);
    // Covers both places above that write :ppOriProcesso; an origin of 0 wrote no condition, so
    // there is nothing to bind.
    if (p.programa != Programa::Aereo && !truck && dono(p.pai) && p.origemProcesso > 0)
        q.paramByName(u"ppOriProcesso"_s).setAsInteger(p.origemProcesso);
    if (p.programa == Programa::Aereo)
        q.paramByName(u"ppExIm"_s).setAsString(p.exIm);
    if (f && f->valor == Valor::Parte)
        q.paramByName(QLatin1String(f->param)).setAsInteger(p.codigo);
}

// Reads one house or booking by its key, leaves q open on it and returns false when no row has
// that key. copias and LinhaMercadoria read these columns by name, so a new source column there
// must be selected here too. With left joins, a missing client or seller leaves null columns and
// does not hide the house. An air house with several goods rows comes back as several rows, and
// the copy uses only the one q stands on after opening.
bool LeCasa(db::Query& q, Programa p, int chave)
{
    q.close();
    if (p == Programa::Importacao)
        q.SQL = QStringList{
            u"SELECT Ch_Codigo, Ch_HBL, Ch_CliRealCod, Ch_CliRealNome, Ch_Cliente, Ch_NomeShip, Ch_Cnee, Ch_NomeCnee,"_s,
            u"       Ch_Origem, Ch_NomeOrig, Ch_Peso, Ch_Cuba, Ch_Vol, Ch_TipoVol, Ch_DescrMerc,"_s,
            u"       Ro_ContatoCod, Ro_ContatoNome, Ro_ElaboraCod, Ro_ElaboraNome, Ci_Operacao, Ci_Num"_s,
            u"from Chegada"_s,
            u"left outer join ConsoImp on Ch_Conso = Ci_Codigo"_s,
            u"left outer join RoCheImpo on Ch_Codigo = Ro_CodHouse"_s,
            u"WHERE Ch_Codigo = :ppHou"_s};
    else if (p == Programa::Aereo)
        q.SQL = QStringList{
            u"SELECT Ho_Codigo, Ho_Referencia, Ho_Hawb, Ho_Cliente, Ho_Shipper, Ho_Cnee, Ho_Vendedor, Ho_Elaborado,"_s,
            u"       Ho_PesoBruto, Ho_Cuba, Ho_NrVol, Hm_Descricao, Ship.Cl_Fanta as Shipper, Cnee.Cl_Fanta as Cnee,"_s,
            u"       Cli.Cl_Fanta as Cliente, Ve_Fantasia, SEN_Nome, Ma_ChegDestDt"_s,
            u"from A_House"_s,
            u"left outer join A_HouMerc on Ho_Codigo = Hm_CodHouse"_s,
            u"left outer join Cliente Ship on Ho_Shipper = Ship.Cl_Codigo"_s,
            u"left outer join Cliente Cli on Ho_Cliente = Cli.Cl_Codigo"_s,
            u"left outer join Cliente Cnee on Ho_Cnee = Cnee.Cl_Codigo"_s,
            u"left outer join Vendedor on Ho_Vendedor = Ve_Codigo"_s,
            u"left outer join CadSenha on Ho_Elaborado = SEN_Codigo"_s,
            u"left outer join A_Master on Ho_CodMaster = Ma_Codigo"_s,
            u"WHERE Ho_Codigo = :ppHou"_s};
    else
        q.SQL = QStringList{u"SELECT Re_Codigo, Re_Numero, Re_Cliente, Re_ClienteNome, Re_Origem, Re_OriNome,"_s,
                            u"       Co_SaidaNavio"_s,
                            u"from Reserva"_s,
                            u"left outer join ConsoExp on Re_Consolidada = Co_Codigo"_s,
                            u"WHERE Re_Codigo = :ppHou"_s};
    // All three texts call the key :ppHou, so one binding serves them.
    q.paramByName(u"ppHou"_s).setAsInteger(chave);
    q.open();
    return !q.isEmpty();
}

// Looks for the reference among the processes already linked to a house. Both air copy tables
// store Ho_Referencia in Sv_IntegraRef, so that is the value to pass for air, not Ho_Hawb.
bool CasaJaUtilizada(const QString& referencia)
{
    return db::exists(session().connection(),
                      u"SELECT Sv_Codigo from S_Servico where Sv_IntegraRef = :pp1 and Sv_Codigo > 0"_s,
                      {{u"pp1"_s, referencia}});
}

namespace {

// Chooses the pair of accessors copia uses, so it has to suit the source and the target column
// alike.
enum class Tipo { Inteiro, Texto, Real, Data };

// One column to copy: destino is a column of qyServ, fonte a column or alias selected by LeCasa.
struct Copia {
    const char* destino;
    const char* fonte;
    Tipo tipo;
};

// The copy table: what each sibling gives each owner, after the link.
const std::vector<Copia>& copias(Programa p, bool house)
{
    // Each pair is copied without asking whether the process already has a value, so whatever
    // these columns held is replaced.
    static const std::vector<Copia> impHouse = {
        {"Sv_IntegraCod", "Ch_Codigo", Tipo::Inteiro},      {"Sv_IntegraRef", "Ch_HBL", Tipo::Texto},
        {"Sv_NrConhecimento", "Ch_HBL", Tipo::Texto},       {"Sv_ClienteCod", "Ch_CliRealCod", Tipo::Inteiro},
        {"Sv_ClienteFanta", "Ch_CliRealNome", Tipo::Texto}, {"Sv_ExportaCod", "Ch_Cliente", Tipo::Inteiro},
        {"Sv_ExportaNome", "Ch_NomeShip", Tipo::Texto},     {"Sv_ImportaCod", "Ch_Cnee", Tipo::Inteiro},
        {"Sv_ImportaNome", "Ch_NomeCnee", Tipo::Texto},     {"Sv_VendCod", "Ro_ContatoCod", Tipo::Inteiro},
        {"Sv_VendNome", "Ro_ContatoNome", Tipo::Texto},     {"Sv_CustCod", "Ro_ElaboraCod", Tipo::Inteiro},
        {"Sv_CustNome", "Ro_ElaboraNome", Tipo::Texto}};
    // The client of a sea-import house reaches a process only when the
    // house names a real one (below).
    static const std::vector<Copia> impProcesso = {
        {"Sv_IntegraCod", "Ch_Codigo", Tipo::Inteiro}, {"Sv_IntegraRef", "Ch_HBL", Tipo::Texto},
        {"Sv_NrConhecimento", "Ch_HBL", Tipo::Texto},  {"Sv_Operacao", "Ci_Operacao", Tipo::Data},
        {"Sv_OrigemCod", "Ch_Origem", Tipo::Inteiro},  {"Sv_OrigemNome", "Ch_NomeOrig", Tipo::Texto}};
    // Cliente, Shipper and Cnee are the aliases LeCasa gives to the joined names, while
    // Ho_Cliente, Ho_Shipper and Ho_Cnee hold the codes.
    static const std::vector<Copia> airHouse = {
        {"Sv_IntegraCod", "Ho_Codigo", Tipo::Inteiro},  {"Sv_IntegraRef", "Ho_Referencia", Tipo::Texto},
        {"Sv_NrConhecimento", "Ho_Hawb", Tipo::Texto},  {"Sv_ClienteCod", "Ho_Cliente", Tipo::Inteiro},
        {"Sv_ClienteFanta", "Cliente", Tipo::Texto},    {"Sv_ExportaCod", "Ho_Shipper", Tipo::Inteiro},
        {"Sv_ExportaNome", "Shipper", Tipo::Texto},     {"Sv_ImportaCod", "Ho_Cnee", Tipo::Inteiro},
        {"Sv_ImportaNome", "Cnee", Tipo::Texto},        {"Sv_VendCod", "Ho_Vendedor", Tipo::Inteiro},
        {"Sv_VendNome", "Ve_Fantasia", Tipo::Texto},    {"Sv_CustCod", "Ho_Elaborado", Tipo::Inteiro},
        {"Sv_CustNome", "SEN_Nome", Tipo::Texto},       {"Sv_Peso", "Ho_PesoBruto", Tipo::Real},
        {"Sv_Cubagem", "Ho_Cuba", Tipo::Real},          {"Sv_NrVol", "Ho_NrVol", Tipo::Real}};
    // A process takes only the link, the Ho_Hawb and the arrival date from an air house; its
    // client, shipper and consignee columns stay as they were.
    static const std::vector<Copia> airProcesso = {
        {"Sv_IntegraCod", "Ho_Codigo", Tipo::Inteiro},
        {"Sv_IntegraRef", "Ho_Referencia", Tipo::Texto},
        {"Sv_NrConhecimento", "Ho_Hawb", Tipo::Texto},
        {"Sv_Operacao", "Ma_ChegDestDt", Tipo::Data}};
    static const std::vector<Copia> expProcesso = {
        {"Sv_IntegraCod", "Re_Codigo", Tipo::Inteiro},      {"Sv_IntegraRef", "Re_Numero", Tipo::Texto},
        {"Sv_NrConhecimento", "Re_Numero", Tipo::Texto},    {"Sv_ClienteCod", "Re_Cliente", Tipo::Inteiro},
        {"Sv_ClienteFanta", "Re_ClienteNome", Tipo::Texto}, {"Sv_Operacao", "Co_SaidaNavio", Tipo::Data},
        {"Sv_OrigemCod", "Re_Origem", Tipo::Inteiro},       {"Sv_OrigemNome", "Re_OriNome", Tipo::Texto}};
    // The empty table for an export booking sent to a trucking house. The list form returns before
    // the copy in that case.
    static const std::vector<Copia> nenhuma;
    if (p == Programa::Importacao)
        return house ? impHouse : impProcesso;
    if (p == Programa::Aereo)
        return house ? airHouse : airProcesso;
    return house ? nenhuma : expProcesso;
}

// Writes into the current record of destino without posting it; Transfere posts once, after all
// the pairs.
void copia(db::Query& destino, db::Query& casa, const Copia& c)
{
    const db::Field de = casa.fieldByName(QLatin1String(c.fonte));
    db::Field para = destino.fieldByName(QLatin1String(c.destino));
    switch (c.tipo) {
    case Tipo::Inteiro:
        para.setAsInteger(de.asInteger());
        break;
    case Tipo::Texto:
        para.setAsString(de.asString());
        break;
    case Tipo::Real:
        para.setAsFloat(de.asFloat());
        break;
    case Tipo::Data: {
        // A house without a date leaves the process's date empty rather than
        // writing the zero date.
        const QDate d = de.asDate();
        if (de.isNull() || !db::dateSet(d))
            para.clear();
        else
            para.setAsDate(d);
        break;
    }
    }
}

// The goods line a trucking house receives: one more, numbered "1".
void LinhaMercadoria(db::Query& casa, Programa p, int codigoHouse)
{
    // This is the shared dataset of the truck data, reloaded with the lines of the house just
    // posted and left open on them. Whatever is not air is read through Ch_ columns, so casa must
    // come from LeCasa for the same program.
    db::Query& i = session().truck().qyItens;
    i.close();
    i.SQL = QStringList{u"SELECT * from S_TruckItens"_s, u"where Itt_CodHouse = :pp1"_s};
    i.paramByName(u"pp1"_s).setAsInteger(codigoHouse);
    i.open();
    i.append();
    i.fieldByName(u"Itt_CodHouse"_s).setAsInteger(codigoHouse);
    i.fieldByName(u"Itt_Item"_s).setAsString(u"1"_s);
    CarimbaRegistro(i, u"Itt"_s);
    const bool aereo = p == Programa::Aereo;
    const auto real = [&](const char* para, const char* de) {
        i.fieldByName(QLatin1String(para)).setAsFloat(casa.fieldByName(QLatin1String(de)).asFloat());
    };
    real("Itt_PesoBruto", aereo ? "Ho_PesoBruto" : "Ch_Peso");
    real("Itt_Cubagem", aereo ? "Ho_Cuba" : "Ch_Cuba");
    real("Itt_Volume", aereo ? "Ho_NrVol" : "Ch_Vol");
    // Air takes the fixed text VOLUME, here and in Itt_Especie, because LeCasa selects no package
    // type for it. Sea import copies Ch_TipoVol and does not fill Itt_Especie.
    i.fieldByName(u"Itt_EmbalNome"_s)
        .setAsString(aereo ? u"VOLUME"_s : casa.fieldByName(u"Ch_TipoVol"_s).asString());
    if (aereo)
        i.fieldByName(u"Itt_Especie"_s).setAsString(u"VOLUME"_s);
    i.fieldByName(u"Itt_Descricao"_s)
        .setAsString(casa.fieldByName(QLatin1String(aereo ? "Hm_Descricao" : "Ch_DescrMerc")).asString());
    // Runs inside the transaction opened by Transfere; if it throws, the handler there cancels the
    // line.
    i.post();
}

// Fills the current qyServ record from casa, numbers it when needed and posts it; house selects
// the copy table and adds the goods line. casa must be open on the row LeCasa read for the same p.
// qyServ must already stand on the record to fill, in Insert state when that record is new, since
// the numbering depends on it.
void Transfere(QWidget* dono, db::Query& casa, Programa p, bool house)
{
    db::Query& sv = session().serv().qyServ;
    db::Query& itens = session().truck().qyItens;
    // The process row and its goods line: all or nothing.
    try {
        db::Transaction unit(session().connection());
        // Taken before the post, after which the state no longer tells a new record from an edited
        // one.
        const bool novo = sv.state() == db::DsState::Insert;
        CarimbaRegistro(sv, u"Sv"_s);
        for (const Copia& c : copias(p, house))
            copia(sv, casa, c);
        // A code of 0 means that the house names no real client, and the process then keeps the
        // client it already has.
        if (p == Programa::Importacao && !house && casa.fieldByName(u"Ch_CliRealCod"_s).asInteger() > 0) {
            copia(sv, casa, {"Sv_ClienteCod", "Ch_CliRealCod", Tipo::Inteiro});
            copia(sv, casa, {"Sv_ClienteFanta", "Ch_CliRealNome", Tipo::Texto});
        }
        // As a rule a new process gets a number and an edited one keeps its own. A trucking house
        // filled from air is judged by the field instead: an empty Sv_Referencia is numbered even
        // on an edited record, and a filled one is kept even on a new record. The number is
        // requested before the post, while the record is still being filled.
        const bool numera = p == Programa::Aereo && house ? sv.fieldByName(u"Sv_Referencia"_s).asString().isEmpty()
                                                          : novo;
        if (numera) {
            TF_EndFuncoes numeros(dono);
            numeros.PegaNumeroReferencia();
        }
        sv.post();
        // The goods line carries Sv_Codigo of the process, so the process row is posted first.
        if (house)
            LinhaMercadoria(casa, p, sv.fieldByName(u"Sv_Codigo"_s).asInteger());
        unit.commit();
    } catch (...) {
        // unit has already been destroyed when this runs, having left its scope without a commit.
        // Cancelling drops the half-filled goods line, so the shared qyItens is not left in an
        // unfinished edit for its next user. qyServ is not touched here, and the error goes on to
        // the caller.
        if (itens.active() && itens.state() != db::DsState::Browse)
            itens.cancel();
        throw;
    }
}

} // namespace

// casa must hold the row LeCasa read for the same p. The goods line is written in the same
// transaction, so a failure there also undoes the process row.
void TransfereParaHouse(QWidget* dono, db::Query& casa, Programa p)
{
    Transfere(dono, casa, p, true);
}

// Takes the same path with the process copy table and without a goods line.
void TransfereParaProcesso(QWidget* dono, db::Query& casa, Programa p)
{
    Transfere(dono, casa, p, false);
}

// Returns four lines: a rule of 18 dashes, the sentence with the reference, areaModal as received
// and the rule again. For "123" the second line is "Referência 123 Cancelada" before translation.
QStringList LinhasCancelamento(const QString& referencia, const QString& areaModal)
{
    const QString traco(18, u'-');
    return {traco, Tr(u"Referência"_s) + u" "_s + referencia + u" "_s + Tr(u"Cancelada"_s), areaModal, traco};
}

} // namespace irma

using irma::Programa;

namespace {

// Translated at each call, unlike the plain titles the constructors set; both forms replace theirs
// with this one in FormShow.
QString legenda(Programa p)
{
    if (p == Programa::Exportacao)
        return Tr(u"Relatório de Reserva - Exportação"_s) + u" - SEA"_s;
    return Tr(u"Relatório de Houses B/L - Importação"_s) + (p == Programa::Aereo ? u" - AIR"_s : u" - SEA"_s);
}

// A hidden edit serves as a named parameter: applyScreenParams fills it by its object name, and an
// opener can read an answer from it. The names passed here are therefore part of the screen's
// interface.
QLineEdit* parametro(QWidget* pai, const char* nome)
{
    auto* e = named(new QLineEdit(pai), nome);
    e->hide();
    return e;
}

} // namespace

// Builds the controls for one program without looking at Ed_Pai or Ed_ExIm, which the opener fills
// only after construction. Whatever depends on them waits for FormShow or for a click.
TF_Ref_Pre::TF_Ref_Pre(Programa p, QWidget* owner) : ui::Form(owner), programa(p)
{
    setObjectName(p == Programa::Importacao ? u"F_Ref_HouPre"_s
                  : p == Programa::Aereo    ? u"F_Ref_AirPre"_s
                                            : u"F_Ref_ResPre"_s);
    setWindowTitle(p == Programa::Exportacao ? u"Relatório de Reserva - Exportação"_s
                                             : u"Relatório de Houses B/L - Importação"_s);
    Ed_Pai = parametro(this, "Ed_Pai");
    EdPar = parametro(this, "EdPar");
    Ed_ExIm = parametro(this, "Ed_ExIm");
    // Holds the code of the chosen party while Edit1 shows its name; pesquisa() takes the number
    // from here.
    L_Cod = named(new QLabel(this), "L_Cod");
    L_Cod->hide();
    L_Obs = named(new QLabel(this), "L_Obs");
    L_Obs->setVisible(p == Programa::Exportacao);

    GB_Data = named(new QGroupBox(p == Programa::Importacao ? u"Data de Operação"_s
                                  : p == Programa::Aereo    ? u"Chegada Avião"_s
                                                            : u"Data Saída:"_s,
                                  this),
                    "GB_Data");
    DateEdit1 = named(new ui::DateEdit(GB_Data), "DateEdit1");
    DateEdit2 = named(new ui::DateEdit(GB_Data), "DateEdit2");
    CheckBox1 = named(new QCheckBox(GB_Data), "CheckBox1");
    CheckBox2 = named(new QCheckBox(GB_Data), "CheckBox2");
    CheckBox3 = named(new QCheckBox(GB_Data), "CheckBox3");
    CheckBox4 = named(new QCheckBox(GB_Data), "CheckBox4");
    DispoePeriodo(GB_Data, u"De"_s, DateEdit1, u"Até"_s, DateEdit2, CheckBox1, CheckBox2, CheckBox3, CheckBox4);

    // Filled from the same table the search reads, so the index of a button is the position of its
    // filter.
    QStringList legendas;
    for (const irma::Filtro& f : irma::filtros(p))
        legendas << QString::fromUtf8(f.legenda);
    RG_Filtro = new ui::RadioGroup(u"RG_Filtro"_s, u"Filtro"_s, legendas, 2, this);
    // Item 0 is the period in all three tables, which fits the read-only Edit1 and the disabled
    // SB_Pesq1 set up below.
    RG_Filtro->setItemIndex(0);
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar"_s, irma::ordens(p), 1, this);
    RG_Ordenar->setItemIndex(0);
    GB_Nome1 = named(new QGroupBox(u"Período"_s, this), "GB_Nome1");
    Edit1 = named(new QLineEdit(Tr(u"Período"_s), GB_Nome1), "Edit1");
    Edit1->setReadOnly(true);
    ui::forceUpperCase(Edit1);
    SB_Pesq1 = textButton(GB_Nome1, "SB_Pesq1", u"..."_s, QString());
    SB_Pesq1->setEnabled(false);
    auto* nome = new QHBoxLayout(GB_Nome1);
    nome->addWidget(Edit1, 1);
    nome->addWidget(SB_Pesq1);

    SB_Iniciar = named(new QPushButton(u"Iniciar Pesquisa"_s, this), "SB_Iniciar");
    SB_Calendario = textButton(this, "SB_Calendario", u"..."_s, u"Calendário"_s);
    SB_Calculadora = textButton(this, "SB_Calculadora", u"+-"_s, u"Calculadora"_s);
    SB_Fechar = textButton(this, "SB_Fechar", u"X"_s, u"Fechar"_s);

    auto* filtros = new QHBoxLayout;
    filtros->addWidget(RG_Filtro, 1);
    filtros->addWidget(RG_Ordenar);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Iniciar);
    botoes->addStretch();
    for (QToolButton* b : {SB_Calendario, SB_Calculadora, SB_Fechar})
        botoes->addWidget(b);
    auto* box = new QVBoxLayout(this);
    box->addWidget(L_Obs);
    box->addWidget(GB_Data);
    box->addLayout(filtros);
    box->addWidget(GB_Nome1);
    box->addLayout(botoes);

    LigaPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4, DateEdit1, DateEdit2);
    connect(RG_Filtro, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_FiltroClick(); }));
    connect(SB_Pesq1, &QToolButton::clicked, this, ui::guard([this] { SB_Pesq1Click(); }));
    // The upper-case validator accepts any text, so Enter is reported whatever Edit1 holds and
    // starts the same search as the button.
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guard([this] { SB_IniciarClick(); }));
    connect(SB_Iniciar, &QPushButton::clicked, this, ui::guard([this] { SB_IniciarClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

TF_Ref_Pre::~TF_Ref_Pre()
{
    // Guarded because an exception leaving a destructor would end the program. qyMostra comes from
    // the session and outlives the form, so it has to be closed explicitly.
    ui::runGuarded([] { session().geral().qyMostra.close(); });
}

QString TF_Ref_Pre::titulo() const
{
    return legenda(programa);
}

// With Ed_ExIm filled by now, the date group of the air picker can be named: "EXP" gives "Saída
// Avião", anything else "Chegada Avião". The other two programs keep the group title from the
// constructor.
void TF_Ref_Pre::FormShow()
{
    setWindowTitle(titulo());
    LegendasPeriodo(CheckBox1, CheckBox2, CheckBox3, CheckBox4);
    if (programa == Programa::Aereo) {
        RG_Filtro->setTitle(Tr(u"Filtro"_s) + u" - "_s + Tr(u"Parâmetros"_s) + u" "_s + Tr(u"Aéreo"_s));
        GB_Data->setTitle(Tr(irma::nomeData(programa, Ed_ExIm->text())));
    }
}

// Switching off also unchecks the boxes and empties the dates, while switching on only enables
// them. After a reference search the user therefore has to enter the period again.
void TF_Ref_Pre::Periodo(bool ligado)
{
    for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) {
        if (!ligado)
            c->setChecked(false);
        c->setEnabled(ligado);
    }
    for (ui::DateEdit* d : {DateEdit1, DateEdit2}) {
        if (!ligado)
            d->clear();
        d->setEnabled(ligado);
    }
}

// Returns to a common state first (no code, no text, read-only edit, picker button off, period on)
// and then changes only what the new kind of filter needs. L_Cod and Edit1 are cleared together,
// so the code of an agent, say, is not carried over into a search by port.
void TF_Ref_Pre::RG_FiltroClick()
{
    const int i = RG_Filtro->itemIndex();
    const QString texto = RG_Filtro->itemText(i);
    GB_Nome1->setTitle(QString());
    L_Cod->clear();
    Edit1->clear();
    SB_Pesq1->setToolTip(QString());
    SB_Pesq1->setEnabled(false);
    Edit1->setReadOnly(true);
    Periodo(true);
    // An index of -1 is taken as item 0, which keeps the access inside the table.
    const irma::Filtro& f = irma::filtros(programa)[size_t(std::max(i, 0))];
    GB_Nome1->setTitle(texto);
    if (f.valor == irma::Valor::Periodo) {
        Edit1->setText(texto);
    } else if (f.valor == irma::Valor::Parte) {
        SB_Pesq1->setEnabled(true);
        SB_Pesq1->setToolTip(GB_Nome1->title());
        // Opens the picker at once. The button was enabled just before, so a cancelled choice can
        // be tried again.
        SB_Pesq1Click();
    } else {
        // A typed reference is looked up without dates, so the period is emptied and disabled, and
        // only here may the user write in Edit1.
        Periodo(false);
        Edit1->setReadOnly(false);
        Edit1->setFocus();
    }
}

void TF_Ref_Pre::SB_Pesq1Click()
{
    const int i = RG_Filtro->itemIndex();
    const auto& l = irma::filtros(programa);
    // Besides checking the range, this turns away the period and reference items, whose tipo is
    // null and names no picker.
    if (i < 0 || i >= int(l.size()) || l[size_t(i)].valor != irma::Valor::Parte)
        return;
    const irma::Filtro& f = l[size_t(i)];
    const QString tipo = QLatin1String(f.tipo);
    const QString legendaItem = RG_Filtro->itemText(i);
    QString codigo, nome;
    bool escolheu = false;
    // Clients have a picker of their own. The other kinds share ChamaPre, which takes the kind as
    // text, and ColunaCodigoChama and ColunaNomeChama name the columns to read for it.
    if (tipo == u"cliente"_s) {
        escolheu = ChamaClientePre(this, legendaItem, [&](db::Query& q) {
            codigo = q.fieldByName(u"Cl_Codigo"_s).asString();
            nome = q.fieldByName(u"Cl_Fanta"_s).asString();
        });
    } else {
        escolheu = ChamaPre(
            this, legendaItem, tipo,
            [&](db::Query& q) {
                codigo = q.fieldByName(ColunaCodigoChama(tipo)).asString();
                nome = q.fieldByName(ColunaNomeChama(tipo)).asString();
            },
            f.relatorio ? u"relatorio"_s : QString());
    }
    // The callbacks fill only local variables, and the form takes them over when the picker
    // reports a choice, so cancelling leaves L_Cod and Edit1 as they were.
    if (escolheu) {
        L_Cod->setText(codigo);
        Edit1->setText(nome);
    }
}

// Gathers the state of the form and of the current process and master records into plain values,
// so MontaPesquisa needs no widget.
irma::Pesquisa TF_Ref_Pre::pesquisa() const
{
    irma::Pesquisa p;
    p.programa = programa;
    p.pai = Ed_Pai->text();
    p.exIm = Ed_ExIm->text();
    p.filtro = RG_Filtro->itemIndex();
    p.ordem = RG_Ordenar->itemIndex();
    p.de = DateEdit1->value();
    p.ate = DateEdit2->value();
    p.valor = Edit1->text();
    // Empty text converts to 0, which is the case for the period and reference filters;
    // MontaPesquisa binds the code only for a party filter.
    p.codigo = L_Cod->text().toInt();
    // A value that does not convert counts as 0, which MontaPesquisa takes as a process with no
    // origin to match.
    p.origemProcesso = db::currentValue(session().serv().qyServ, u"Sv_OrigemCod"_s).toInt();
    p.portoMaster = db::currentValue(session().truck().qyMaster, u"Mat_OriPortoCod"_s).toInt();
    return p;
}

// Checks the period first and then the value, and stops at the first that fails; ValidaPeriodo
// returns an empty text when the dates pass. Example: import by "Nr. House" (10) skips both
// checks, while export by "Nr. Reserva" (8) with an empty Edit1 skips the period and stops on the
// value.
bool TF_Ref_Pre::ValidaFiltro()
{
    const int i = RG_Filtro->itemIndex();
    if (irma::periodoValidado(programa, i) && !ValidaPeriodo(DateEdit1->dateText(), DateEdit2->dateText()).isEmpty())
        return false;
    // Item 0 is left out because the period has its own check above and Edit1 only repeats its
    // caption.
    if (irma::valorValidado(programa, i) && i != 0 && Edit1->text().isEmpty()) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + RG_Filtro->itemText(i), ui::mkInformation, PegaIdioma());
        return false;
    }
    return true;
}

// Export gets a plain message. The other two get a list of requirements, because the owner's
// conditions narrow the search without being visible among the filters.
void TF_Ref_Pre::MostraPesquisaVazia()
{
    if (programa == Programa::Exportacao) {
        MD.execute(Tr(u"Pesquisa em Branco."_s), ui::mkInformation, PegaIdioma());
        return;
    }
    const QString traco(28, u'-');
    QStringList l{traco, Tr(u"Pesquisa em Branco."_s), traco, Tr(u"Necessário"_s) + u":"_s,
                  Tr(programa == Programa::Importacao ? u"Operação"_s : u"Chegada Avião"_s)};
    if (programa == Programa::Aereo || Ed_Pai->text() == u"truck"_s) {
        l << u"House "_s + Tr(u"Com"_s).toLower() + u" Final Destination"_s
          << u"House "_s + Tr(u"Destino"_s) + u" = "_s
                 + db::currentText(session().truck().qyMaster, u"Mat_OriPortoNome"_s);
    } else if (Ed_Pai->text() == u"serv"_s || Ed_Pai->text() == u"desp"_s) {
        l << Tr(u"Origem"_s);
    }
    TF_MensagemGeral m(this);
    m.setWindowTitle(windowTitle());
    m.GB_Master->setTitle(QString());
    m.L_Mensagem->setText(Tr(u"Mensagem"_s));
    m.pRef->setText(u"HOUSE"_s);
    m.M_Msg->setPlainText(l.join(u'\n'));
    ui::showModal(m);
}

// Validates, writes the SQL, builds the list form of the program, opens the query and shows the
// list modally. The list is created first, with its grid attached to DS_Mostra, and qyMostra is
// opened after that. With no rows the list is destroyed unseen and the explanation is shown in its
// place.
void TF_Ref_Pre::SB_IniciarClick()
{
    if (!ValidaFiltro())
        return;
    db::Query& q = session().geral().qyMostra;
    const irma::Pesquisa p = pesquisa();
    irma::MontaPesquisa(q, p);
    std::unique_ptr<TF_Ref_Periodo> lista;
    if (programa == Programa::Importacao)
        lista = std::make_unique<TF_Ref_HouPeriodo>(this);
    else if (programa == Programa::Aereo)
        lista = std::make_unique<TF_Ref_AirPeriodo>(this);
    else
        lista = std::make_unique<TF_Ref_ResPeriodo>(this);
    lista->Ed_Pai->setText(Ed_Pai->text());
    lista->L_Pp1->setText(Tr(irma::nomeData(programa, programa == Programa::Aereo ? u"IMP"_s : QString())));
    lista->L_Pp2->setText(Tr(u"Filtro"_s) + u": "_s + RG_Filtro->itemText(p.filtro));
    // Closes qyMostra on every way out, an exception included. Being declared after lista it is
    // destroyed first, so on an exception the query closes while the grid still exists.
    const db::CloseOnExit fecha(q);
    q.open();
    if (q.isEmpty()) {
        lista.reset();
        MostraPesquisaVazia();
        return;
    }
    lista->Label3->setText(DateEdit1->dateText());
    lista->Label5->setText(DateEdit2->dateText());
    ui::showModal(*lista);
    // Has to be read before lista is destroyed. "OK" closes this form as well; an empty answer
    // leaves it open for another search.
    EdPar->setText(lista->EdPar->text());
    lista.reset();
    if (EdPar->text() == u"OK"_s)
        close();
}

void TF_Ref_Pre::SB_FecharClick()
{
    close();
}

// Builds the list over the shared qyMostra, which may still be closed here; the opener sets the
// labels and opens the query afterwards.
TF_Ref_Periodo::TF_Ref_Periodo(Programa p, QWidget* owner) : ui::Form(owner), programa(p)
{
    setObjectName(p == Programa::Importacao ? u"F_Ref_HouPeriodo"_s
                  : p == Programa::Aereo    ? u"F_Ref_AirPeriodo"_s
                                            : u"F_Ref_ResPeriodo"_s);
    setWindowTitle(p == Programa::Exportacao ? u"Relatório de Reserva - Exportação"_s
                                             : u"Relatório de Houses B/L - Importação"_s);
    Ed_Pai = parametro(this, "Ed_Pai");
    EdPar = parametro(this, "EdPar");
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    const QString dia = u"dd/MM/yyyy"_s;
    // Each field named below has to be in the select of the same program in lista(). For air the
    // order counts as well, because FormShow sets titles by position.
    std::vector<ui::GridColumn> colunas;
    if (p == Programa::Importacao)
        colunas = {ui::gridColumn(u"Ch_Hbl"_s, u"House"_s, 110),
                   ui::gridColumn(u"Ch_NomeAgen"_s, u"Agente"_s, 110),
                   ui::gridColumn(u"Ch_NomeOrig"_s, u"Origem"_s, 100),
                   ui::gridColumn(u"Ch_NomeDestino"_s, u"Destino"_s, 100),
                   ui::gridColumn(u"Ch_NomeFinalDes"_s, u"Final Destination"_s, 100),
                   ui::gridColumn(u"Ch_TipoCarga"_s, u"Carga"_s, 50),
                   ui::gridColumn(u"Ci_Operacao"_s, u"Operação"_s, 75, dia),
                   ui::gridColumn(u"Ch_NomeShip"_s, u"Shipper"_s, 110),
                   ui::gridColumn(u"Ch_NomeCnee"_s, u"Consignee"_s, 110),
                   ui::gridColumn(u"Ch_NomeNoti"_s, u"Notify"_s, 110),
                   ui::gridColumn(u"Ci_Num"_s, u"Ref. Master"_s, 90)};
    else if (p == Programa::Aereo)
        colunas = {ui::gridColumn(u"Ho_Hawb"_s, u"House"_s, 110),
                   ui::gridColumn(u"Ma_Mawb"_s, u"Master"_s, 110),
                   ui::gridColumn(u"Ma_Referencia"_s, u"Master Ref"_s, 90),
                   ui::gridColumn(u"Ma_ChegDestDt"_s, u"Chegada"_s, 90, dia),
                   ui::gridColumn(u"Destino"_s, u"Destino"_s, 120),
                   ui::gridColumn(u"FinDes"_s, u"Destino Final"_s, 120)};
    else
        colunas = {ui::gridColumn(u"Re_Numero"_s, u"Reserva"_s, 90),
                   ui::gridColumn(u"Co_AgenteNome"_s, u"Agente"_s, 110),
                   ui::gridColumn(u"Re_OriNome"_s, u"Origem"_s, 100),
                   ui::gridColumn(u"Re_DesNome"_s, u"Destino"_s, 100),
                   ui::gridColumn(u"Re_Embarque"_s, u"Carga"_s, 50),
                   ui::gridColumn(u"Co_SaidaNavio"_s, u"Saída"_s, 75, dia),
                   ui::gridColumn(u"Re_ClienteNome"_s, u"Cliente"_s, 110),
                   ui::gridColumn(u"Re_CneeNome"_s, u"Consignee"_s, 110),
                   ui::gridColumn(u"Co_Numero"_s, u"Ref. Master"_s, 90)};
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&session().geral().DS_Mostra);
    L_Pp1 = named(new QLabel(this), "L_Pp1");
    Label3 = named(new QLabel(this), "Label3");
    Label5 = named(new QLabel(this), "Label5");
    L_Pp2 = named(new QLabel(this), "L_Pp2");
    GB_Qte = named(new QGroupBox(u"Quant"_s, this), "GB_Qte");
    L_Qte = named(new QLabel(GB_Qte), "L_Qte");
    L_Qte->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_Qte))->addWidget(L_Qte);
    SB_Transf = textButton(this, "SB_Transf", u"Confirmar"_s, u"Transferência"_s);
    SB_Calculadora = textButton(this, "SB_Calculadora", u"+-"_s, u"Calculadora"_s);
    SB_Fechar = textButton(this, "SB_Fechar", u"Fechar"_s, QString());

    auto* topo = new QHBoxLayout;
    for (QLabel* l : {L_Pp1, Label3, Label5})
        topo->addWidget(l);
    topo->addStretch();
    topo->addWidget(SB_Calculadora);
    pesquisa::MontaLista(this, topo, DBGrid1, L_Pp2, new QLabel(this), GB_Qte, SB_Transf, SB_Fechar);
    resize(960, 460);

    connect(SB_Transf, &QToolButton::clicked, this, ui::guard([this] { SB_TransfClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    // Ctrl+Del deletes nothing here.
    listKeys({DBGrid1});
    registerTexts();
}

void TF_Ref_Periodo::FormShow()
{
    setWindowTitle(legenda(programa));
    if (programa == Programa::Aereo) {
        const char* const titulos[] = {"Chegada", "Destino", "Destino Final"};
        // Sections count from 0, so 3, 4 and 5 are Ma_ChegDestDt, Destino and FinDes; a column
        // inserted before them in the constructor would shift these titles.
        for (int c = 0; c < 3; ++c)
            DBGrid1->model()->setHeaderData(3 + c, Qt::Horizontal,
                                            Tr(QString::fromUtf8(titulos[c])) + u"  (Air)"_s);
    }
    pesquisa::MostraLista(this, session().geral().qyMostra, L_Qte);
}

// Takes only the key and the number from the listed row, asks for confirmation, reads the full
// record with LeCasa and hands it to the transfer that suits Ed_Pai. EdPar is emptied first, so an
// early return or an exception gives the opener no "OK".
void TF_Ref_Periodo::SB_TransfClick()
{
    EdPar->clear();
    db::Query& m = session().geral().qyMostra;
    if (!m.active() || m.isEmpty())
        return;
    const QString pai = Ed_Pai->text();
    QString numero;
    int chave = 0;
    if (programa == Programa::Importacao) {
        numero = m.fieldByName(u"Ch_HBL"_s).asString();
        chave = m.fieldByName(u"Ch_Codigo"_s).asInteger();
    } else if (programa == Programa::Aereo) {
        numero = m.fieldByName(u"Ho_Referencia"_s).asString();
        chave = m.fieldByName(u"Ho_Codigo"_s).asInteger();
        // Only air is checked for a house already linked to a process. The check comes before the
        // question, and the list stays open for another choice.
        if (irma::CasaJaUtilizada(numero)) {
            MD.execute(u"House "_s + Tr(u"já utilizado"_s) + u"\n\n"_s + Tr(u"Operação será Cancelada."_s),
                       ui::mkInformation, PegaIdioma());
            return;
        }
    } else {
        numero = m.fieldByName(u"Re_Numero"_s).asString();
        chave = m.fieldByName(u"Re_Codigo"_s).asInteger();
    }
    const QString pergunta = programa == Programa::Exportacao ? Tr(u"Transferência"_s) : Tr(u"House Transferência"_s);
    // Any answer other than Yes closes the list with EdPar empty, so TF_Ref_Pre stays open behind
    // it.
    if (MD.execute(Tr(u"Confirma"_s) + u" "_s + pergunta + u"  "_s + numero, ui::mkConfirmation, PegaIdioma(),
                   ui::Buttons::YesNo)
        != ui::mrYes) {
        close();
        return;
    }
    // A booking has nothing a trucking house takes.
    if (programa == Programa::Exportacao && pai == u"truck"_s)
        return;
    db::Query& casa = session().geral().qyHou;
    // Covers the early return and an exception from the transfer. The normal path closes casa
    // itself before the final message, so qyHou is not held open while the user reads it.
    const db::CloseOnExit fecha(casa);
    // By the key of the row chosen: two houses may share one number.
    if (!irma::LeCasa(casa, programa, chave)) {
        // The list may be older than the table: a row deleted since the search is no longer found
        // by its key.
        MD.execute(Tr(u"Pesquisa em Branco."_s), ui::mkInformation, PegaIdioma());
        return;
    }
    if (pai == u"truck"_s)
        irma::TransfereParaHouse(this, casa, programa);
    else if (pai == u"serv"_s || pai == u"desp"_s)
        irma::TransfereParaProcesso(this, casa, programa);
    casa.close();
    // Set after the copy, so an exception in Transfere leaves EdPar empty.
    EdPar->setText(u"OK"_s);
    MD.execute(Tr(u"Arquivo gerado com sucesso"_s), ui::mkInformation, PegaIdioma());
    close();
}

void TF_Ref_Periodo::SB_FecharClick()
{
    close();
}
