#include "reports/U_HousePeriodo.h"
#include "reports/U_Ranking.h"
#include "reports/U_TruckCustoRelat.h"

#include "platform/db/Sql.h"
#include "reports/U_RecAberto.h"
#include "reports/U_RecEmitido.h"
#include "reports/U_ResPeriodo.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace relatorio {

namespace {

// A master's date through its masters: the houses are then read by their
// master's key, so neither engine walks every house of the kind.
TipoData PeriodoMaster(const QString& texto, const QString& coluna)
{
    return {texto,
            {u"SELECT Mat_Codigo from S_TruckMaster"_s, u"  where "_s + coluna + u" >= :DataI"_s,
             u"    and "_s + coluna + u" <= :DataF"_s},
            u"Sv_CodMaster"_s};
}

// The master's direction in words; none of the three leaves the cell empty.
QString DirecaoHouse(const LinhaExcel& l)
{
    const QString tipo = l.texto(u"Mat_TipoExpImp"_s);
    if (tipo == u"imp"_s)
        return Tr(u"Importação"_s);
    if (tipo == u"exp"_s)
        return Tr(u"Exportação"_s);
    if (tipo == u"nac"_s) {
        switch (PegaIdioma()) {
        case 2: return u"Internal / Nacional"_s;
        case 3: return u"Interno o Plaza"_s;
        default: return u"Interno / Nacional"_s;
        }
    }
    return {};
}

// A road load is named by trucks in Bolivia and Argentina.
QString CargaHouse(const LinhaExcel& l)
{
    const QString carga = l.texto(u"Mat_Carga"_s);
    const QString pais = session().constantes().EdLocPais;
    if (pais == u"Bolivia"_s || pais == u"Argentina"_s) {
        if (carga == u"FCL"_s)
            return u"FTL"_s;
        if (carga == u"LCL"_s)
            return u"LTL"_s;
    }
    return carga;
}

CelulaExcel Cel(Celula tipo, const QString& campo, int alinha = 0)
{
    return {tipo, campo, alinha, nullptr};
}

Descricao MontaDescricaoHouses()
{
    Descricao d;
    d.titulo = u"Houses"_s;
    d.tituloLista = u"Relatório de Houses"_s;
    d.contados = u"Houses"_s;
    d.tipo = u"truck"_s;
    // The unary plus keeps the key test off the indexes: as a key range it
    // led SQLite to walk every trucking house instead of looking up the
    // houses a waybill sub-select names.
    d.base = {u"SELECT * from S_Servico"_s, u"LEFT OUTER JOIN S_TruckMaster"_s, u"ON Sv_CodMaster = Mat_Codigo"_s,
              u"LEFT OUTER JOIN S_Adicional"_s, u"ON Sv_Codigo = Adc_CodServ"_s, u"WHERE +Sv_Codigo > 0"_s,
              u"and Sv_TipoParam = :Tp"_s};
    d.datas = {
        {u"Inclusão"_s, PeriodoHouse(u"Sv_Data"_s)},
        PeriodoMaster(u"Carregamento"_s, u"Mat_CarregDt"_s),
        PeriodoMaster(u"Previsão de Saída"_s, u"Mat_PrevSaidaDt"_s),
        PeriodoMaster(u"Saída Efetiva"_s, u"Mat_SaidaRealDt"_s),
        // The houses of the waybills of the period, each once, by key.
        {u"C.T.R.C."_s,
         {u"SELECT Tchn_CodHouse from S_TruckConheHouNac"_s, u"  where Tchn_C_Data >= :DataI"_s,
          u"    and Tchn_C_Data <= :DataF"_s},
         u"Sv_Codigo"_s},
        {u"Follow-up 1"_s, PeriodoHouse(u"Sv_FollowUp1Dt"_s)},
        {u"Follow-up 2"_s, PeriodoHouse(u"Sv_FollowUp2Dt"_s)},
        PeriodoMaster(u"Dead Line Carga"_s, u"Mat_DLCargaDt"_s),
        PeriodoMaster(u"Dead Line Docs"_s, u"Mat_DLDocDt"_s),
        PeriodoMaster(u"Operacional - MAS"_s, u"Mat_FinalOperDt"_s),
        {u"Operacional - HOU"_s, PeriodoHouse(u"Sv_Finaliza"_s)},
        {u"Operação"_s, PeriodoHouse(u"Sv_Operacao"_s)},
    };
    d.opcoes = {
        {u"Período"_s, Cadastro::Nenhum, {}, {}},
        CodigoHouse(u"Origem"_s, Cadastro::Porto, u"Mat_OriPortoCod"_s),
        // The houses whose destination row is at the chosen port.
        {u"Destino"_s, Cadastro::Porto,
         {u"and Sv_CodDestino IN"_s, u"(SELECT Det_Codigo from S_TruckDestino"_s, u" where Det_PortoDesCod = :pp1)"_s},
         {}},
        CodigoHouse(u"Terminal Origem"_s, Cadastro::Terminal, u"Mat_OriTermCod"_s),
        {u"Terminal Destino"_s, Cadastro::Terminal,
         {u"and Mat_Codigo IN"_s, u"(SELECT Det_CodMaster from S_TruckDestino"_s, u" where Det_TermDesCod = :pp1)"_s},
         {}},
        CodigoHouse(u"Transportadora"_s, Cadastro::Fornecedor, u"Mat_OriTranspCod"_s),
        {u"Número Master"_s, Cadastro::Nenhum, {}, u"Mat_NrMaster"_s},
        CodigoHouse(u"Cliente"_s, Cadastro::Cliente, u"Sv_ClienteCod"_s),
        {u"Ref. Cliente"_s, Cadastro::Nenhum, {}, u"Sv_ClienteRef"_s},
        CodigoHouse(u"Vendedor"_s, Cadastro::Vendedor, u"Sv_VendCod"_s),
        CodigoHouse(u"Customer"_s, Cadastro::Usuario, u"Sv_CustCod"_s),
        CodigoHouse(u"Despachante"_s, Cadastro::Cliente, u"Sv_DespCod"_s),
        CodigoHouse(u"Exportador"_s, Cadastro::Cliente, u"Sv_ExportaCod"_s),
        CodigoHouse(u"Importador"_s, Cadastro::Cliente, u"Sv_ImportaCod"_s),
        CodigoHouse(u"Cliente Fatura"_s, Cadastro::Cliente, u"Sv_CliFaturaCod"_s),
        CodigoHouse(u"Responsável Merc"_s, Cadastro::Cliente, u"Sv_RemeteCod"_s),
        CodigoHouse(u"Usuário Depósito"_s, Cadastro::Cliente, u"Sv_UsuDepCod"_s),
    };
    d.colunaFilial = u"Mat_OriPortoCod"_s;
    // Closed is a set close date; open is the empty date, NULL or zero.
    const auto fecho = [](const QString& nome, const QString& titulo, const QString& coluna) {
        return GrupoFiltro{nome,
                           titulo,
                           {u"Com"_s, u"Sem"_s, u"Todos"_s},
                           2,
                           {{u"and "_s + db::dateSetSql(coluna, u"ppBr"_s)},
                            {u"and "_s + db::dateEmptySql(coluna, u"ppBr"_s)},
                            {}}};
    };
    d.grupos = {fecho(u"RG_FF_Master"_s, u"Finalização Operacional - Master"_s, u"Mat_FinalOperDt"_s),
                fecho(u"RG_FF_House"_s, u"Finalização Operacional - House"_s, u"Sv_Finaliza"_s)};
    d.ordens = {
        // A long period walks the masters by origin and reaches their houses
        // by the master's code; the houses without a master code (none,
        // zero) come first, those whose code names a master that is not
        // there last. A master's houses come together: the houses of one
        // origin, many in a long period, are not sorted whole before the
        // first page.
        {u"Origem"_s,
         u"Order by Mat_OriPortoNome, Mat_Codigo"_s,
         u"Mat_OriPortoNome"_s,
         u"LEFT OUTER JOIN S_TruckMaster"_s,
         {{u"S_Servico"_s, {u"Sv_CodMaster"_s, u"Sv_Codigo"_s}},
          {u"S_TruckMaster"_s, {u"Mat_OriPortoNome"_s, u"Mat_Codigo"_s}},
          {u"S_Adicional"_s, {u"Adc_CodServ"_s}}},
         u"Mat_Codigo IS NULL"_s,
         {},
         false,
         u"Sv_CodMaster"_s,
         u"Mat_Codigo"_s},
        // By the port name of the house's destination row. A long period
        // walks the destinations by name and reaches their houses by the
        // destination's key; the houses without a destination key come
        // first (empty, not above zero), then one destination's houses
        // together, and those whose key names no row last. That no row is
        // there is asked of the key's own row, looked up as each house is
        // sorted: PostgreSQL would hash a NOT EXISTS over every destination,
        // which for a month's houses costs more than the sort.
        {u"Destino"_s,
         u"Order by (SELECT Det_PortoDesNome from S_TruckDestino where Det_Codigo = Sv_CodDestino), "
         u"Sv_CodDestino"_s,
         u"Det_PortoDesNome"_s,
         u"LEFT OUTER JOIN S_TruckDestino"_s,
         {{u"S_Servico"_s, {u"Sv_CodDestino"_s}},
          {u"S_TruckDestino"_s, {u"Det_PortoDesNome"_s, u"Det_Codigo"_s}},
          {u"S_Adicional"_s, {u"Adc_CodServ"_s}}},
         u"(SELECT Det_Codigo from S_TruckDestino where Det_Codigo = Sv_CodDestino) IS NULL"_s,
         u"ON Det_Codigo = Sv_CodDestino"_s,
         false,
         u"Sv_CodDestino"_s,
         u"Det_Codigo"_s},
        {u"Cliente"_s, u"Order by Sv_ClienteFanta"_s},
        {u"Vendedor"_s, u"Order by Sv_VendNome"_s},
        {u"Customer"_s, u"Order by Sv_CustNome"_s},
    };
    d.grade = {{u"Sv_Data"_s, u"Inclusão"_s, 80, true, {}, true},
               {u"Mat_RefMaster"_s, u"Ref. Master"_s, 90, false, {}, true},
               {u"Sv_Referencia"_s, u"Ref. House"_s, 90, false, {}, true}, {u"Sv_NrConhecimento"_s, u"Conhecimento"_s, 120, false},
               {u"Mat_OriPortoNome"_s, u"Origem"_s, 150, false}, {u"Sv_ClienteFanta"_s, u"Cliente"_s, 200, false}};
    d.consulta = []() -> db::Query& { return session().truck().qyPesq; };
    d.fonte = []() -> db::DataSource& { return session().truck().DS_Pesq; };

    const int centro = 3;
    const int esquerda = 2;
    d.excel = {
        {u"CB_IncHouse"_s, u"Inclusão"_s, {{}}, {{Celula::Texto, u"Sv_Data"_s, 0, DataCurtaHouse}}},
        {u"CB_RefMaster"_s, u"Ref. Master"_s, {{}}, {Cel(Celula::Texto, u"Mat_RefMaster"_s, centro)}},
        {u"CB_NrMaster"_s, u"Número Master"_s, {{}}, {Cel(Celula::Texto, u"Mat_NrMaster"_s)}},
        {u"CB_RefHouse"_s, u"Ref. House"_s, {{}}, {Cel(Celula::Texto, u"Sv_Referencia"_s)}},
        {u"CB_Conhe"_s, u"Conhecimento"_s, {{}}, {Cel(Celula::Texto, u"Sv_NrConhecimento"_s, esquerda)}},
        {u"CB_Origem"_s, u"Origem"_s, {{}}, {Cel(Celula::Simples, u"Mat_OriPortoNome"_s)}},
        {u"CB_TermOri"_s, u"Terminal Origem"_s, {{}}, {Cel(Celula::Simples, u"Mat_OriTermNome"_s)}},
        {u"CB_TipoCarga"_s, u"Tipo Carga"_s, {u"Carga"_s}, {{Celula::Simples, u"Mat_Carga"_s, centro, CargaHouse}}},
        {u"CB_Destino"_s, u"Destino"_s, {{}}, {Cel(Celula::Simples, u"Det_PortoDesNome"_s)}},
        {u"CB_TermDes"_s, u"Terminal Destino"_s, {{}}, {Cel(Celula::Simples, u"Det_TermDesNome"_s)}},
        {u"CB_Cliente"_s, u"Cliente"_s, {{}}, {Cel(Celula::Simples, u"Sv_ClienteFanta"_s)}},
        {u"CB_RefCliente"_s, u"Ref Cliente"_s, {{}}, {Cel(Celula::Simples, u"Sv_ClienteRef"_s, esquerda)}},
        {u"CB_Agente"_s, u"Agente"_s, {{}}, {Cel(Celula::Simples, u"Mat_AgenteNome"_s)}},
        {u"CB_DLCarga"_s, u"Dead Line Carga"_s, {{}, u"Hr."_s},
         {Cel(Celula::Data, u"Mat_DLCargaDt"_s), Cel(Celula::Hora, u"Mat_DLCargaHr"_s)}},
        {u"CB_DLDocum"_s, u"Dead Line Docs"_s, {{}, u"Hr."_s},
         {Cel(Celula::Data, u"Mat_DLDocDt"_s), Cel(Celula::Hora, u"Mat_DLDocHr"_s)}},
        {u"CB_Transpo"_s, u"Transportadora"_s, {{}}, {Cel(Celula::Simples, u"Mat_OriTranspNome"_s)}},
        {u"CB_RefTransp"_s, u"Ref. Transp."_s, {{}}, {Cel(Celula::Simples, u"Mat_NrDocForn"_s, esquerda)}},
        {u"CB_CTRC"_s, u"C.T.R.C."_s, {{}}, {Cel(Celula::InteiroTexto, u"Tchn_CTRC_Nr"_s)}},
        {u"CB_Veiculo"_s, u"Veiculo"_s, {u"Placa| 1"_s, u"Placa| 2"_s, u"Placa| 3"_s, u"Placa| 4"_s, u"Motorista"_s},
         {Cel(Celula::Texto, u"Sv_PlacaVei_1"_s), Cel(Celula::Texto, u"Sv_PlacaVei_2"_s),
          Cel(Celula::Texto, u"Sv_PlacaVei_3"_s), Cel(Celula::Texto, u"Sv_PlacaVei_4"_s),
          Cel(Celula::Texto, u"Sv_MotoNome"_s)}},
        {u"CB_Peso"_s, u"Peso Bruto"_s, {{}}, {Cel(Celula::TresCasas, u"Sv_Peso"_s)}},
        {u"CB_Cuba"_s, u"Cubagem"_s, {{}}, {Cel(Celula::TresCasas, u"Sv_Cubagem"_s)}},
        {u"CB_NrVol"_s, u"Nr Volume"_s, {{}}, {Cel(Celula::Inteiro, u"Sv_NrVol"_s)}},
        {u"CB_Carregamento"_s, u"Carregamento"_s, {{}, u"Hr."_s},
         {Cel(Celula::Data, u"Mat_CarregDt"_s), Cel(Celula::Hora, u"Mat_CarregHr"_s)}},
        {u"CB_PrevSaida"_s, u"Previsão de Saída"_s, {u"Prev. Saída"_s, u"Hr."_s},
         {Cel(Celula::Data, u"Mat_PrevSaidaDt"_s), Cel(Celula::Hora, u"Mat_PrevSaidaHr"_s)}},
        {u"CB_SaidaEfetiva"_s, u"Saída Efetiva"_s, {u"Saída"_s, u"Hr."_s},
         {Cel(Celula::Data, u"Mat_SaidaRealDt"_s), Cel(Celula::Hora, u"Mat_SaidaRealHr"_s)}},
        {u"CB_Vendedor"_s, u"Vendedor"_s, {{}}, {Cel(Celula::Simples, u"Sv_VendNome"_s)}},
        {u"CB_Customer"_s, u"Customer"_s, {{}}, {Cel(Celula::Simples, u"Sv_CustNome"_s)}},
        {u"CB_FOper_Mas"_s, u"Finalização Operacional - MAS"_s, {u"Finalização| MAS"_s},
         {Cel(Celula::Data, u"Mat_FinalOperDt"_s)}},
        {u"CB_FOper_Hou"_s, u"Finalização Operacional - HOU"_s, {u"Finalização| HOU"_s},
         {Cel(Celula::Data, u"Sv_Finaliza"_s)}},
        {u"CB_Integra"_s, u"Integração"_s, {u"Área"_s, u"Modal"_s, u"Ref"_s, u"Filial"_s},
         {{Celula::Simples, u"Mat_TipoExpImp"_s, 0, DirecaoHouse}, Cel(Celula::Simples, u"Sv_IntegraModal"_s),
          Cel(Celula::Simples, u"Sv_IntegraRef"_s), Cel(Celula::Simples, u"Sv_FilialNome"_s)}},
        {u"CB_Operacao"_s, u"Operação"_s, {{}}, {Cel(Celula::Data, u"Sv_Operacao"_s)}},
        {u"CB_Status"_s, u"Status"_s, {{}}, {Cel(Celula::Texto, u"Sv_StatusServico"_s)}, false},
        {u"CB_FUP1"_s, u"Follow Up 1"_s, {{}, {}},
         {Cel(Celula::Data, u"Sv_FollowUp1Dt"_s), Cel(Celula::Texto, u"Sv_FollowUp1UsuNo"_s)}, false},
        {u"CB_FUP2"_s, u"Follow Up 2"_s, {{}, {}},
         {Cel(Celula::Data, u"Sv_FollowUp2Dt"_s), Cel(Celula::Texto, u"Sv_FollowUp2UsuNo"_s)}, false},
        {u"CB_Cotacao"_s, u"Cotação"_s, {{}}, {Cel(Celula::Texto, u"Sv_Transf_RefCota"_s)}, false},
    };
    // The destination names and the waybill number, read for each batch of the export's houses.
    d.chaveLinha = u"Sv_Codigo"_s;
    d.complementos = {
        // By the house's destination row: a batch reads each destination
        // once, and the houses themselves are not read again.
        {{u"SELECT Det_Codigo, Det_PortoDesNome, Det_TermDesNome from S_TruckDestino"_s,
          u"where Det_Codigo IN (:lista)"_s},
         u"Det_Codigo"_s,
         {u"Det_PortoDesNome"_s, u"Det_TermDesNome"_s},
         u"Sv_CodDestino"_s},
        {{u"SELECT Tchn_CodHouse, Tchn_CTRC_Nr from S_TruckConheHouNac"_s, u"where Tchn_CodHouse IN (:lista)"_s},
         u"Tchn_CodHouse"_s,
         {u"Tchn_CTRC_Nr"_s}},
    };
    return d;
}

} // namespace

QStringList PeriodoHouse(const QString& coluna)
{
    return {u"and "_s + coluna + u" >= :DataI"_s, u"and "_s + coluna + u" <= :DataF"_s};
}

Opcao CodigoHouse(const QString& texto, Cadastro cadastro, const QString& coluna)
{
    return {texto, cadastro, {u"and "_s + coluna + u" = :pp1"_s}, {}};
}

namespace {

// The entries of `todas` whose text is in `textos`, in that order.
template <class T>
std::vector<T> PorTexto(const std::vector<T>& todas, const QStringList& textos)
{
    std::vector<T> r;
    for (const QString& t : textos)
        for (const T& x : todas)
            if (x.texto == t) {
                r.push_back(x);
                break;
            }
    return r;
}

} // namespace

std::vector<Opcao> OpcoesHouses(const QStringList& textos)
{
    return PorTexto(DescricaoHouses().opcoes, textos);
}

std::vector<Ordem> OrdensHouses(const QStringList& textos)
{
    return PorTexto(DescricaoHouses().ordens, textos);
}

QString DataCurtaHouse(const LinhaExcel& l)
{
    return DataCurta(l, u"Sv_Data"_s);
}

const Descricao& DescricaoHouses()
{
    static const Descricao d = MontaDescricaoHouses();
    return d;
}

} // namespace relatorio

TF_HousePeriodoPre::TF_HousePeriodoPre(QWidget* owner)
    : relatorio::TF_RelatorioPre(relatorio::DescricaoHouses(), "F_HousePeriodoPre", owner)
{
    RG_FF_Master = Grupos.at(0);
    RG_FF_House = Grupos.at(1);
}

void TF_HousePeriodoPre::FormShow()
{
    TF_RelatorioPre::FormShow();
    // The items made of several words, in the user's language.
    RG_Opcao->item(6)->setText(Tr(u"Número"_s) + u" Master"_s);
    RG_Opcao->item(14)->setText(Tr(u"Cliente"_s) + u" "_s + Tr(u"Fatura"_s));
    static const char* const kResponsavel[] = {"Responsável Merc", "Responsible Merc", "Responsable Merc"};
    RG_Opcao->item(15)->setText(QString::fromUtf8(kResponsavel[qBound(1, PegaIdioma(), 3) - 1]));
    RG_Opcao->item(16)->setText(Tr(u"Usuário"_s) + u" "_s + Tr(u"Depósito"_s));
    const QString fecho = Tr(u"Finalização Operacional"_s);
    RG_FF_Master->setTitle(fecho + u" - Master"_s);
    RG_FF_House->setTitle(fecho + u" - House"_s);
    RG_Data->item(9)->setText(Tr(u"Operacional"_s) + u" - MAS"_s);
    RG_Data->item(10)->setText(Tr(u"Operacional"_s) + u" - HOU"_s);
}

std::unique_ptr<relatorio::TF_RelatorioLista> TF_HousePeriodoPre::NovaLista()
{
    return std::make_unique<TF_HousePeriodo>(this);
}

TF_HousePeriodo::TF_HousePeriodo(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoHouses(), "F_HousePeriodo", u"TF_HousePeriodoExcel"_s, owner)
{
    SB_House = SB_Abrir;
}

TF_HousePeriodoExcel::TF_HousePeriodoExcel(QWidget* owner)
    : relatorio::TF_RelatorioExcel(relatorio::DescricaoHouses(), "F_HousePeriodoExcel", owner)
{
    QCheckBox** const membros[] = {
        &CB_IncHouse,  &CB_RefMaster, &CB_NrMaster,     &CB_RefHouse,  &CB_Conhe,        &CB_Origem,   &CB_TermOri,
        &CB_TipoCarga, &CB_Destino,   &CB_TermDes,      &CB_Cliente,   &CB_RefCliente,   &CB_Agente,   &CB_DLCarga,
        &CB_DLDocum,   &CB_Transpo,   &CB_RefTransp,    &CB_CTRC,      &CB_Veiculo,      &CB_Peso,     &CB_Cuba,
        &CB_NrVol,     &CB_Carregamento, &CB_PrevSaida, &CB_SaidaEfetiva, &CB_Vendedor,  &CB_Customer, &CB_FOper_Mas,
        &CB_FOper_Hou, &CB_Integra,   &CB_Operacao,     &CB_Status,    &CB_FUP1,         &CB_FUP2,     &CB_Cotacao};
    static_assert(std::size(membros) == 35);
    for (size_t i = 0; i < std::size(membros); ++i)
        *membros[i] = Caixas().at(i);
}

void TF_HousePeriodoExcel::FormShow()
{
    CB_NrMaster->setText(Tr(u"Número"_s) + u" Master"_s);
    const QString fecho = Tr(u"Finalização Operacional"_s);
    CB_FOper_Mas->setText(fecho + u" - MAS"_s);
    CB_FOper_Hou->setText(fecho + u" - HOU"_s);
}

void registraTelasRelatorios()
{
    registerScreen<TF_HousePeriodoPre>("TF_HousePeriodoPre");
    registerScreen<TF_HousePeriodoExcel>("TF_HousePeriodoExcel");
    registraTelasRecAberto();
    registraTelasRecEmitido();
    registraTelasCustoMaster();
    registraTelasResPeriodo();
    registraTelasRanking();
}
