/*
 * Builds the one description of the sea-house report (SQL pieces, filter items, orders, grid
 * columns) that the filter screen, the list screen and a free search function share. The filter
 * writes its search into the session's qySea, the list shows that same query, and the workbook
 * takes its fields from a list kept in step with the titles. A typed master reference or house
 * number gets one more condition, on the master's operation date. That condition is written in a
 * single function, so the screen and the free search cannot drift apart.
 */
#include "reports/U_Sea_HouRelat.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "reports/U_HousePeriodo.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace relatorio {

namespace {

// The workbook's fields by position: entry n goes under entry n of
// TF_Sea_HouRelat::TitulosPlanilha. Both hold eleven entries and nothing checks them against each
// other, so add, drop or move a field in both.
const QStringList& CamposPlanilhaSea()
{
    static const QStringList campos = {u"Ch_HBL"_s,       u"Ch_NomeAgen"_s, u"Ch_NomeOrig"_s, u"Ch_NomeDestino"_s,
                                       u"Ch_NomeFinalDes"_s, u"Ch_TipoCarga"_s, u"Ci_Operacao"_s, u"Ch_NomeShip"_s,
                                       u"Ch_NomeCnee"_s,  u"Ch_NomeNoti"_s, u"Ci_Num"_s};
    return campos;
}

// The agents and ports of the sea items are offered inactive ones too.
Opcao CodigoSea(const QString& texto, Cadastro cadastro, const QString& coluna)
{
    Opcao o = CodigoHouse(texto, cadastro, coluna);
    if (cadastro == Cadastro::Agente || cadastro == Cadastro::Porto)
        o.inativo = u"relatorio"_s;
    return o;
}

// A typed start over the whole history: an empty one lists every house
// that has the number.
Opcao DigitadoSea(const QString& texto, const QString& coluna)
{
    Opcao o{texto, Cadastro::Nenhum, {}, coluna};
    o.semValor = true;
    return o;
}

Descricao MontaDescricaoSea()
{
    Descricao d;
    d.titulo = u"Relatório de Houses - Importação"_s;
    d.tituloLista = d.titulo;
    d.contados = u"Quant"_s;
    // The last line opens the where clause, which lets each condition added later start with
    // "and". The outer join by itself keeps a house whose master is not found, with null Ci_
    // columns.
    d.base = {u"SELECT"_s,
              u"Ch_Codigo, Ch_HBL, Ch_NomeAgen, Ch_TipoCarga,"_s,
              u"Ch_NomeOrig, Ch_NomeDestino, Ch_NomeFinalDes,"_s,
              u"Ch_NomeShip, Ch_NomeCnee, Ch_NomeNoti,"_s,
              u"Ci_Operacao, Ci_Num"_s,
              u"from Chegada"_s,
              u"LEFT OUTER JOIN ConsoImp  ON Ch_Conso = Ci_Codigo"_s,
              u"where Ch_CodFinalDes > 0"_s};
    // Both ends are inclusive. A house without a master has a null Ci_Operacao, which fails both
    // comparisons, so a search by period leaves it out despite the outer join.
    d.datas = {{u"Data de Operação"_s, {u"and Ci_Operacao >= :DataI"_s, u"  and Ci_Operacao <= :DataF"_s}}};
    d.opcoes = {
        {u"Período"_s, Cadastro::Nenhum, {}, {}},
        CodigoSea(u"Agente"_s, Cadastro::Agente, u"Ch_Agente"_s),
        CodigoSea(u"Origem"_s, Cadastro::Porto, u"Ch_Origem"_s),
        CodigoSea(u"Destino"_s, Cadastro::Porto, u"Ch_Destino"_s),
        CodigoSea(u"Cnee"_s, Cadastro::Cliente, u"Ch_Cnee"_s),
        CodigoSea(u"Notify"_s, Cadastro::Cliente, u"Ch_Notify"_s),
        CodigoSea(u"Final Dest."_s, Cadastro::Porto, u"Ch_CodFinalDes"_s),
        CodigoSea(u"Terminal"_s, Cadastro::Terminal, u"Ci_Terminal"_s),
        DigitadoSea(u"Ref. Master"_s, u"Ci_Num"_s),
        CodigoSea(u"Cliente"_s, Cadastro::Cliente, u"Ch_CliRealCod"_s),
        DigitadoSea(u"Nr. House"_s, u"Ch_HBL"_s),
    };
    d.grupos = {IntegracaoIrma(u"Ch_Codigo"_s, u"SEA"_s)};
    // Each order ends with the house's key: houses without a number, or
    // sharing one, come alike in the list and in its workbook's narrower
    // pass, on either engine.
    d.ordens = {{u"House"_s, u"Order by Ch_HBL, Ch_Codigo"_s},
                {u"Operação"_s, u"Order by Ci_Operacao, Ch_HBL, Ch_Codigo"_s},
                {u"Agente"_s, u"Order by Ch_NomeAgen, Ch_HBL, Ch_Codigo"_s},
                {u"Origem"_s, u"Order by Ch_NomeOrig, Ch_HBL, Ch_Codigo"_s},
                {u"Destino"_s, u"Order by Ch_NomeDestino, Ch_HBL, Ch_Codigo"_s},
                {u"Cnee"_s, u"Order by Ch_NomeCnee, Ch_HBL, Ch_Codigo"_s},
                {u"Notify"_s, u"Order by Ch_NomeNoti, Ch_HBL, Ch_Codigo"_s}};
    d.grade = {{u"Ch_HBL"_s, u"House"_s, 100, false},
               {u"Ch_NomeAgen"_s, u"Agente"_s, 130, false},
               {u"Ch_NomeOrig"_s, u"Origem"_s, 120, false},
               {u"Ch_NomeDestino"_s, u"Destino"_s, 120, false},
               {u"Ch_NomeFinalDes"_s, u"Final Destination"_s, 120, false},
               {u"Ch_TipoCarga"_s, u"Carga"_s, 50, false},
               {u"Ci_Operacao"_s, u"Operação"_s, 75, true},
               {u"Ch_NomeShip"_s, u"Shipper"_s, 150, false},
               {u"Ch_NomeCnee"_s, u"Consignee"_s, 150, false},
               {u"Ch_NomeNoti"_s, u"Notify"_s, 150, false},
               {u"Ci_Num"_s, u"Ref. Master"_s, 90, false}};
    // The session is looked up when the function is called, not when the description is built, so
    // the description itself holds no query.
    d.consulta = []() -> db::Query& { return session().relat().qySea; };
    d.fonte = []() -> db::DataSource& { return session().relat().DS_Sea; };
    d.abre = nullptr;
    d.externa = false;
    return d;
}

// A typed item searches every master that has an operation date.
void OperacaoSea(const Escolha& e, db::Query& q)
{
    // The index is checked before it is used: -1, with no item chosen, or 11, one past the last
    // item, returns without adding a line.
    const auto& opcoes = DescricaoSea().opcoes;
    if (e.opcao < 0 || e.opcao >= int(opcoes.size()) || !opcoes[size_t(e.opcao)].semPeriodo())
        return;
    // The parameter named in the SQL text is the one bound on the next line; change both names
    // together.
    q.SQL << u"and "_s + db::dateSetSql(u"Ci_Operacao"_s, u"ppOpe"_s);
    q.paramByName(u"ppOpe"_s).setAsDate(db::emptyDate());
}

} // namespace

// Built at the first call and then kept for the whole run, so references to it stay valid.
const Descricao& DescricaoSea()
{
    static const Descricao d = MontaDescricaoSea();
    return d;
}

void MontaPesquisaSea(const Escolha& e, db::Query& q)
{
    MontaPesquisa(DescricaoSea(), e, q, [&e](db::Query& c) { OperacaoSea(e, c); });
}

} // namespace relatorio

// The new members point to the frame's own widgets, not to copies: a change through Edit1 shows in
// Ed_Nome. After the renaming, a search by object name finds them only under the new names.
TF_Sea_HouRelatPre::TF_Sea_HouRelatPre(QWidget* owner)
    : TF_HouIrmaPre(relatorio::DescricaoSea(), "F_Sea_HouRelatPre", owner)
{
    RG_Filtro = RG_Opcao;
    RG_Filtro->setObjectName(u"RG_Filtro"_s);
    RG_Filtro->setTitle(u"Filtro:"_s);
    GB_Nome1 = GB_Nome;
    GB_Nome1->setObjectName(u"GB_Nome1"_s);
    Edit1 = Ed_Nome;
    Edit1->setObjectName(u"Edit1"_s);
    SB_Pesq1 = SB_Pesq;
    SB_Pesq1->setObjectName(u"SB_Pesq1"_s);
    registerTexts();
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_Sea_HouRelatPre::NovaLista()
{
    return std::make_unique<TF_Sea_HouRelat>(this);
}

// Adds the same condition as MontaPesquisaSea, taken from the filter as it stands on the screen.
void TF_Sea_HouRelatPre::LinhasProprias(db::Query& q)
{
    relatorio::OperacaoSea(Filtro(), q);
}

TF_Sea_HouRelat::TF_Sea_HouRelat(QWidget* owner)
    : TF_HouIrmaLista(relatorio::DescricaoSea(), "F_Sea_HouRelat", relatorio::CamposPlanilhaSea(), owner)
{
    // Second names for the frame's labels; either pointer changes the same text.
    L_Pp1 = L_pp1;
    L_Pp2 = L_pp2;
    Label3 = L_De;
    Label5 = L_Ate;
}

// In the order of CamposPlanilhaSea. Titles passed through Tr follow the user's language, the
// others stay as written.
QStringList TF_Sea_HouRelat::TitulosPlanilha() const
{
    return {u"House"_s,        Tr(u"Agente"_s), Tr(u"Origem"_s), Tr(u"Destino"_s), u"Final Destination"_s,
            Tr(u"Carga"_s),    Tr(u"Operação"_s), u"Shipper"_s,   u"Consignee"_s,   u"Notify"_s,
            u"Master"_s};
}

// Only the filter is opened by name; the list is created by NovaLista.
void registraTelasSeaHouRelat()
{
    registerScreen<TF_Sea_HouRelatPre>("TF_Sea_HouRelatPre");
}
