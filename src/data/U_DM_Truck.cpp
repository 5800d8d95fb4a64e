#include "U_DM_Truck.h"

#include "platform/db/Layout.h"

using namespace Qt::StringLiterals;

using db::TableLayout;

// The line numbers are digits typed without a fixed width: the shorter number
// (leading zeros and blanks aside) comes first, then the same lengths by their
// digits, then the order they were typed in.
const char* const kOrdemItensCotacao = "LENGTH(LTRIM(Cti_Item, '0 ')), LTRIM(Cti_Item, '0 '), Cti_Codigo";

namespace {

QString slotNo(int n)
{
    return QString::number(n);
}

// The stamp of the last change; where a layout has it, modify and delete also
// match its old values, so a row saved meanwhile by another workstation is
// neither overwritten nor deleted.
TableLayout& withStamp(TableLayout& t, int userWidth = 0)
{
    return t.text(t.prefix + u"_Usuario"_s, userWidth).date(t.prefix + u"_UsuData"_s).time(t.prefix + u"_UsuHora"_s);
}

// The parties of a waybill: per party its client code and its text lines.
void partyBlocks(TableLayout& t, std::initializer_list<const char*> parties, const QStringList& lines)
{
    for (const char* party : parties) {
        const QString p = t.prefix + u"_"_s + QLatin1String(party) + u"_"_s;
        t.integer(p + u"Cod"_s);
        for (const QString& line : lines)
            t.text(p + line);
    }
}

TableLayout layoutTruckMaster()
{
    TableLayout t(u"S_TruckMaster"_s, u"Mat"_s, u"Mat_Codigo"_s);
    // Mat_RefMaster stays without a width: the first schema made it unbounded
    // and the migrator never narrows a column (the references are 8 long).
    t.integer(u"Mat_Codigo"_s)
        .text(u"Mat_TipoParam"_s, 10)
        .text(u"Mat_TipoExpImp"_s, 10)
        .text(u"Mat_RefMaster"_s)
        .text(u"Mat_NrMaster"_s, 50)
        .date(u"Mat_InclusaoDt"_s)
        .time(u"Mat_InclusaoHr"_s)
        .date(u"Mat_FinalOperDt"_s)
        .integer(u"Mat_OriPortoCod"_s)
        .text(u"Mat_OriPortoNome"_s, 30)
        .integer(u"Mat_OriTermCod"_s)
        .text(u"Mat_OriTermNome"_s, 30)
        .text(u"Mat_Veiculo1"_s, 30)
        .text(u"Mat_Veiculo2"_s, 30)
        .text(u"Mat_Placa1"_s, 15)
        .text(u"Mat_Placa2"_s, 15)
        .text(u"Mat_Lacre1"_s, 20)
        .text(u"Mat_Lacre2"_s, 20)
        .integer(u"Mat_OriTranspCod"_s)
        .text(u"Mat_OriTranspNome"_s, 30)
        .text(u"Mat_Motorista"_s, 50)
        .text(u"Mat_NrDocForn"_s, 30)
        .text(u"Mat_Equipamento"_s, 30)
        .text(u"Mat_Contato"_s, 30);
    for (const char* moment : {"Carreg", "PrevSaida", "SaidaReal", "DLCarga", "DLDoc"}) {
        const QString m = u"Mat_"_s + QLatin1String(moment);
        t.date(m + u"Dt"_s).time(m + u"Hr"_s);
    }
    t.integer(u"Mat_AgenteCod"_s).text(u"Mat_AgenteNome"_s, 30);
    withStamp(t, 8).text(u"Mat_Carga"_s, 10);
    t.index({u"Mat_RefMaster"_s}).index({u"Mat_NrMaster"_s});
    // The results per period search the trucking masters of a month of entry
    // or departure dates: the kind leads, so the range follows it.
    t.index({u"Mat_TipoParam"_s, u"Mat_InclusaoDt"_s}).index({u"Mat_TipoParam"_s, u"Mat_SaidaRealDt"_s});
    // The billing reports reach the processes of every kind through the masters that left in a period.
    t.index({u"Mat_SaidaRealDt"_s});
    // The houses per period find the masters of a period by each of their
    // dates, whatever their kind (the house carries it).
    for (const char* data : {"Mat_CarregDt", "Mat_PrevSaidaDt", "Mat_SaidaRealDt", "Mat_DLCargaDt", "Mat_DLDocDt",
                             "Mat_FinalOperDt"})
        t.index({QLatin1String(data)});
    // The houses per period by origin read their first rows in this order:
    // by name, one master at a time.
    t.index({u"Mat_OriPortoNome"_s, u"Mat_Codigo"_s});
    // The master search finds references and document numbers by their start.
    t.searchedByPrefix({u"Mat_RefMaster"_s, u"Mat_NrMaster"_s});
    return t;
}

TableLayout layoutTruckDestino()
{
    TableLayout t(u"S_TruckDestino"_s, u"Det"_s, u"Det_Codigo"_s);
    t.integer(u"Det_Codigo"_s)
        .integer(u"Det_CodMaster"_s)
        .text(u"Det_DTANr"_s, 30)
        .text(u"Det_DTAStatus"_s, 30)
        .integer(u"Det_PortoDesCod"_s)
        .text(u"Det_PortoDesNome"_s, 30)
        .integer(u"Det_TermDesCod"_s)
        .text(u"Det_TermDesNome"_s, 30);
    for (const char* moment : {"PrevCheg", "ChegEfet", "Operacao", "Saida"}) {
        const QString m = u"Det_"_s + QLatin1String(moment);
        t.date(m + u"Dt"_s).time(m + u"Hr"_s);
    }
    withStamp(t, 8).index({u"Det_CodMaster"_s});
    // The houses per period by destination read their first rows in this
    // order: by name, one destination row at a time.
    t.index({u"Det_PortoDesNome"_s, u"Det_Codigo"_s});
    return t;
}

TableLayout layoutTruckItens()
{
    TableLayout t(u"S_TruckItens"_s, u"Itt"_s, u"Itt_Codigo"_s);
    t.integer(u"Itt_Codigo"_s)
        .integer(u"Itt_CodHouse"_s)
        .text(u"Itt_Item"_s)
        .real(u"Itt_Volume"_s)
        .real(u"Itt_PesoBruto"_s)
        .real(u"Itt_PesoLiquido"_s)
        .real(u"Itt_Cubagem"_s)
        .text(u"Itt_NrDI"_s)
        .date(u"Itt_DataDI"_s)
        .text(u"Itt_Especie"_s)
        .text(u"Itt_MarcasNr"_s)
        .text(u"Itt_Fatura"_s)
        .real(u"Itt_ValorFOB"_s)
        .integer(u"Itt_MoedaFOB"_s)
        .real(u"Itt_ValorCIF"_s)
        .integer(u"Itt_MoedaCIF"_s)
        .text(u"Itt_IMO"_s)
        .text(u"Itt_ONU"_s)
        .integer(u"Itt_EmbalCod"_s)
        .text(u"Itt_EmbalNome"_s)
        .memo(u"Itt_Descricao"_s);
    withStamp(t).real(u"Itt_Comprimento"_s).real(u"Itt_Largura"_s).real(u"Itt_Altura"_s);
    t.where(u"Itt_CodHouse"_s).index({u"Itt_CodHouse"_s});
    return t;
}

TableLayout layoutTruckNCM()
{
    TableLayout t(u"S_TruckNCM"_s, u"Nct"_s, u"Nct_Codigo"_s);
    t.integer(u"Nct_Codigo"_s).integer(u"Nct_CodItem"_s).text(u"Nct_NCM"_s);
    withStamp(t).index({u"Nct_CodItem"_s});
    return t;
}

// The national road waybill of a house: four parties, the body, a tick per
// charge slot for the tax base, the collection and delivery request.
TableLayout layoutConheHouNac()
{
    TableLayout t(u"S_TruckConheHouNac"_s, u"Tchn"_s, u"Tchn_Codigo"_s);
    t.integer(u"Tchn_Codigo"_s).integer(u"Tchn_CodHouse"_s);
    partyBlocks(t, {"Rem", "Des", "Con", "Emp"}, {u"Nome"_s, u"Ende"_s, u"Cidade"_s, u"Estado"_s, u"CNPJ"_s, u"Inscr"_s});
    const QString c = u"Tchn_C_"_s;
    t.text(c + u"Prestacao"_s)
        .text(c + u"Codigo"_s)
        .text(c + u"Cidade"_s)
        .date(c + u"Data"_s)
        .text(c + u"Natureza"_s)
        .text(c + u"NF"_s)
        .text(c + u"DI"_s)
        .text(c + u"REF"_s)
        .real(c + u"Valor"_s)
        .real(c + u"Kls"_s)
        .integer(c + u"Volume"_s)
        .text(c + u"Especie"_s)
        .text(c + u"Marcas"_s);
    for (const char* amount : {"FretePeso", "FreteValor", "SecCat", "Empilha", "DescCarga", "Pedagio", "Seguro",
                               "Branco", "Outros", "Despacho", "BaseCalc", "Aliquota", "ICMS", "Total"})
        t.real(c + QLatin1String(amount));
    for (const char* line : {"Coleta", "Entrega", "Obs1", "Obs2", "Obs3", "Moto1", "Moto2", "Veiculo1", "Veiculo2"})
        t.text(c + QLatin1String(line));
    for (int n = 1; n <= 14; ++n)
        t.boolean(u"Tchn_CTRC_Tx"_s + slotNo(n));
    withStamp(t)
        .date(u"Tchn_Col_Data"_s)
        .date(u"Tchn_Ent_Data"_s)
        .time(u"Tchn_Col_Hora"_s)
        .time(u"Tchn_Ent_Hora"_s)
        .text(u"Tchn_MawbAwb"_s)
        .text(u"Tchn_Dimensao"_s)
        .text(u"Tchn_Referencia"_s);
    for (int n = 1; n <= 4; ++n)
        t.text(u"Tchn_CE_Obs"_s + slotNo(n));
    t.boolean(u"Tchn_Frete_APG"_s).boolean(u"Tchn_Frete_PG"_s).integer(u"Tchn_CTRC_Nr"_s);
    t.index({u"Tchn_CodHouse"_s}).index({u"Tchn_C_Data"_s});
    return t;
}

TableLayout layoutConheHouInt()
{
    TableLayout t(u"S_TruckConheHouInt"_s, u"Tchi"_s, u"Tchi_Codigo"_s);
    t.integer(u"Tchi_Codigo"_s).integer(u"Tchi_CodHouse"_s);
    partyBlocks(t, {"Rem", "Des", "Con", "Not"}, {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
    withStamp(t).where(u"Tchi_CodHouse"_s).index({u"Tchi_CodHouse"_s});
    return t;
}

TableLayout layoutTruckVeiculo()
{
    TableLayout t(u"S_TruckVeiculo"_s, u"Tve"_s, u"Tve_Codigo"_s);
    t.integer(u"Tve_Codigo"_s)
        .integer(u"Tve_CodMaster"_s)
        .integer(u"Tve_CodVeiculo"_s)
        .integer(u"Tve_CodMotorista"_s)
        .text(u"Tve_FantaMoto"_s)
        .date(u"Tve_RiscoData"_s)
        .date(u"Tve_RiscoVigen"_s)
        .text(u"Tve_Placa"_s)
        .text(u"Tve_Descricao"_s);
    withStamp(t).where(u"Tve_CodMaster"_s).where(u"Tve_CodVeiculo"_s).index({u"Tve_CodMaster"_s});
    return t;
}

// One row per master with its fourteen fixed cost slots.
TableLayout layoutCustoMaster()
{
    TableLayout t(u"S_CustoMaster"_s, u"Cum"_s, u"Cum_Codigo"_s);
    t.integer(u"Cum_Codigo"_s).integer(u"Cum_CodMaster"_s);
    for (int n = 1; n <= 14; ++n) {
        const QString s = u"Cum_Tx"_s + slotNo(n);
        t.text(s + u"Nome"_s)
            .real(s + u"VlrOri"_s)
            .integer(s + u"Md"_s)
            .text(s + u"Pgto"_s)
            .integer(s + u"FoCod"_s)
            .text(s + u"FoNom"_s)
            .real(s + u"Reais"_s)
            .integer(s + u"ReaisMd"_s)
            .text(s + u"OriUsu"_s)
            .date(s + u"OriDt"_s)
            .real(s + u"Taxa"_s)
            .date(s + u"PrevPg"_s)
            .text(s + u"PgtoUsu"_s)
            .date(s + u"PgtoDt"_s)
            .text(s + u"NrDoc"_s)
            .date(s + u"Vencto"_s)
            .text(s + u"Status"_s)
            .text(s + u"CancUsu"_s)
            .date(s + u"CancDt"_s);
    }
    withStamp(t).memo(u"Cum_Observacao"_s);
    for (int n = 1; n <= 14; ++n)
        t.integer(u"Cum_Tx"_s + slotNo(n) + u"CodClasse"_s);
    for (int n = 1; n <= 14; ++n)
        t.text(u"Cum_Tx"_s + slotNo(n) + u"_CodSAP"_s);
    t.where(u"Cum_CodMaster"_s).index({u"Cum_CodMaster"_s});
    // The master-cost report finds the masters paid in a period through any slot.
    for (int n = 1; n <= 14; ++n)
        t.index({u"Cum_Tx"_s + slotNo(n) + u"PgtoDt"_s});
    return t;
}

TableLayout layoutCustoMasterNew()
{
    TableLayout t(u"S_CustoMasterNew"_s, u"Cmn"_s, u"Cmn_Codigo"_s);
    t.integer(u"Cmn_Codigo"_s)
        .integer(u"Cmn_CodMaster"_s)
        .text(u"Cmn_Nome"_s)
        .integer(u"Cmn_Classe"_s)
        .real(u"Cmn_Valor"_s)
        .integer(u"Cmn_Moeda"_s)
        .text(u"Cmn_PpCc"_s)
        .text(u"Cmn_Status"_s)
        .date(u"Cmn_Previsao"_s)
        .text(u"Cmn_ForneNome"_s)
        .integer(u"Cmn_ForneCod"_s)
        .real(u"Cmn_Imp1"_s)
        .real(u"Cmn_Imp2"_s)
        .real(u"Cmn_Imp3"_s)
        .real(u"Cmn_PgtoValor"_s)
        .integer(u"Cmn_PgtoMoeda"_s)
        .real(u"Cmn_PgtoTaxa"_s)
        .text(u"Cmn_PgtoUsu"_s)
        .date(u"Cmn_PgtoData"_s)
        .time(u"Cmn_PgtoHora"_s)
        .text(u"Cmn_CodSap"_s);
    withStamp(t).memo(u"Cmn_Obs"_s);
    t.where(u"Cmn_CodMaster"_s).index({u"Cmn_CodMaster"_s});
    return t;
}

TableLayout layoutDocMaster()
{
    TableLayout t(u"S_DocMaster"_s, u"DM"_s, u"DM_Codigo"_s);
    t.integer(u"DM_Codigo"_s).integer(u"DM_MasterCod"_s).text(u"DM_Nome"_s).date(u"DM_Data"_s).text(u"DM_Numero"_s);
    withStamp(t).where(u"DM_MasterCod"_s).index({u"DM_MasterCod"_s});
    return t;
}

TableLayout layoutContainer()
{
    TableLayout t(u"S_Container"_s, u"Ct"_s, u"Ct_Codigo"_s);
    t.integer(u"Ct_Codigo"_s).integer(u"Ct_CodMaster"_s).text(u"Ct_Numero"_s).text(u"Ct_Tipo"_s).integer(u"Ct_Tamanho"_s);
    for (int n = 1; n <= 4; ++n)
        t.text(u"Ct_Lacre"_s + slotNo(n));
    t.real(u"Ct_Tara"_s).real(u"Ct_PesoBruto"_s).real(u"Ct_Cubagem"_s).integer(u"Ct_Volume"_s).text(u"Ct_TipoVolume"_s);
    withStamp(t).index({u"Ct_CodMaster"_s});
    return t;
}

// The truck quotation, its columns in the order of its insert statement; the
// text widths are the database's (unbounded).
TableLayout layoutCotaTruck()
{
    TableLayout t(u"S_CotaTruck"_s, u"Cot"_s, u"Cot_Codigo"_s);
    t.integer(u"Cot_Codigo"_s)
        .date(u"Cot_IncluData"_s)
        .dateTime(u"Cot_IncluHora"_s)
        .text(u"Cot_Numero"_s)
        .date(u"Cot_Validade"_s)
        .text(u"Cot_PedidoNome"_s)
        .text(u"Cot_PedidoObs1"_s)
        .text(u"Cot_PedidoObs2"_s)
        .text(u"Cot_Status"_s);
    // The registrations a quotation names: the copy of the name, then the code.
    for (const char* party : {"Ori", "Des", "TermOri", "TermDes", "Vend", "Cust", "Cliente"})
        t.text(u"Cot_"_s + QLatin1String(party) + u"Nome"_s).integer(u"Cot_"_s + QLatin1String(party) + u"Cod"_s);
    t.text(u"Cot_ClienteRef"_s).text(u"Cot_ClienteCont"_s);
    t.text(u"Cot_TranspNome"_s).integer(u"Cot_TranspCod"_s).text(u"Cot_TranspRef"_s).text(u"Cot_TranspCont"_s);
    for (int n = 1; n <= 2; ++n)
        t.text(u"Cot_FUPNome"_s + slotNo(n)).integer(u"Cot_FUPCod"_s + slotNo(n)).date(u"Cot_FUPData"_s + slotNo(n));
    withStamp(t)
        .memo(u"Cot_Obs_INT"_s)
        .memo(u"Cot_Obs_EXT"_s)
        .text(u"Cot_Carga"_s)
        .text(u"Cot_TipoExpImp"_s)
        .real(u"Cot_AdValoremPorc"_s)
        .text(u"Cot_IntegraModal"_s)
        .text(u"Cot_Transf_Usuario"_s)
        .date(u"Cot_Transf_Data"_s)
        .dateTime(u"Cot_Transf_Hora"_s)
        .text(u"Cot_Transf_RefMas"_s)
        .integer(u"Cot_Transf_CodHou"_s)
        .text(u"Cot_Transf_RefHou"_s)
        .text(u"Cot_Incoterm"_s);
    // The quotation search finds numbers and requesters by their start and
    // lists them in their order.
    t.index({u"Cot_Numero"_s}).index({u"Cot_PedidoNome"_s});
    t.searchedByPrefix({u"Cot_Numero"_s, u"Cot_PedidoNome"_s});
    return t;
}

// The goods lines of a quotation. Cti_Item stays text, as the first schema
// made it (the migrator never turns text into a number): the lines are read
// in the order of their number through kOrdemItensCotacao.
TableLayout layoutCotaTruckItem()
{
    TableLayout t(u"S_CotaTruckItem"_s, u"Cti"_s, u"Cti_Codigo"_s);
    t.integer(u"Cti_Codigo"_s)
        .integer(u"Cti_CodCotacao"_s)
        .text(u"Cti_Item"_s)
        .real(u"Cti_Volume"_s)
        .real(u"Cti_PesoBruto"_s)
        .real(u"Cti_PesoLiqui"_s)
        .real(u"Cti_Cubagem"_s)
        .text(u"Cti_Especie"_s)
        .text(u"Cti_MarcasNr"_s)
        .text(u"Cti_Fatura"_s)
        .real(u"Cti_ValorFOB"_s)
        .integer(u"Cti_MoedaFOB"_s)
        .real(u"Cti_ValorCIF"_s)
        .integer(u"Cti_MoedaCIF"_s)
        .text(u"Cti_IMO"_s)
        .text(u"Cti_ONU"_s)
        .text(u"Cti_NrDI"_s)
        .date(u"Cti_DataDI"_s)
        .integer(u"Cti_EmbalCod"_s)
        .text(u"Cti_EmbalNome"_s)
        .memo(u"Cti_Descricao"_s);
    withStamp(t).index({u"Cti_CodCotacao"_s});
    return t;
}

// The fourteen cost or charge slots of a quotation; costs also name the supplier.
TableLayout layoutCotaTruckSlots(const QString& table, const QString& prefix, bool withSupplier)
{
    TableLayout t(table, prefix, prefix + u"_Codigo"_s);
    t.integer(prefix + u"_Codigo"_s).integer(prefix + u"_CodCotacao"_s);
    for (int n = 1; n <= 14; ++n) {
        const QString s = prefix + u"_Tx"_s + slotNo(n);
        t.text(s + u"Nome"_s).integer(s + u"Classe"_s).real(s + u"Valor"_s).integer(s + u"Moeda"_s).text(s + u"Pgto"_s);
        if (withSupplier)
            t.integer(s + u"ForCod"_s).text(s + u"ForNome"_s);
    }
    withStamp(t).index({prefix + u"_CodCotacao"_s});
    return t;
}

} // namespace

TDM_Truck::TDM_Truck() : TDataModule(QStringLiteral("DM_Truck"))
{
    // Every editable table follows the module pattern: the key drawn on
    // insert with "dbo." and the table name, each post and delete applied and
    // committed at once, the update error shown and the change dropped.
    struct Editable {
        db::Query* qy;
        const char* name;
        const char* design;
        db::UpdateSql* up;
        db::DataSource* ds;
        QString* mode;
        const char* table;
        const char* key;
    };
    const Editable editables[] = {
        {&qyMaster, "qyMaster", "select * from S_TruckMaster", &upMaster, &DS_Master, &ModoMaster, "S_TruckMaster",
         "Mat_Codigo"},
        {&qyDestino, "qyDestino", "SELECT * from S_TruckDestino", &upDestino, &DS_Destino, &ModoDestino,
         "S_TruckDestino", "Det_Codigo"},
        {&qyItens, "qyItens", "select * from S_TruckItens", &upItens, &DS_Itens, &ModoItens, "S_TruckItens",
         "Itt_Codigo"},
        {&qyNCM, "qyNCM", "SELECT * from S_TruckNCM", &upNCM, &DS_NCM, &ModoNCM, "S_TruckNCM", "Nct_Codigo"},
        {&qyTrHoNac, "qyTrHoNac", "SELECT * from S_TruckConheHouNac", &upTrHoNac, &DS_TrHoNac, &ModoTrHoNac,
         "S_TruckConheHouNac", "Tchn_Codigo"},
        {&qyTrHoInt, "qyTrHoInt", "SELECT * from S_TruckConheHouInt", &upTrHoInt, &DS_TrHoInt, &ModoTrHoInt,
         "S_TruckConheHouInt", "Tchi_Codigo"},
        {&qyTrVei, "qyTrVei", "SELECT * from  S_TruckVeiculo", &upTrVei, &DS_TrVei, &ModoTrVei, "S_TruckVeiculo",
         "Tve_Codigo"},
        {&qyCusMas, "qyCusMas", "SELECT * from S_CustoMaster", &upCusMas, &DS_CusMas, &ModoCusMas, "S_CustoMaster",
         "Cum_Codigo"},
        {&qyCusMasNew, "qyCusMasNew", "Select * from S_CustoMasterNew", &upCusMasNew, &DS_CusMasNew, &ModoCusMasNew,
         "S_CustoMasterNew", "Cmn_Codigo"},
        {&qyDocMas, "qyDocMas", "SELECT * from S_DocMaster", &UpDocMas, &DS_DocMas, &ModoDocMas, "S_DocMaster",
         "DM_Codigo"},
        {&qyCntr, "qyCntr", "SELECT * from S_Container", &upCntr, &DS_Cntr, &ModoCntr, "S_Container", "Ct_Codigo"},
        {&qyCotaTru, "qyCotaTru", "SELECT * from S_CotaTruck", &upCotaTru, &DS_CotaTru, &ModoCotaTru, "S_CotaTruck",
         "Cot_Codigo"},
        {&qyCTItem, "qyCTItem", "SELECT * from S_CotaTruckItem", &upCTItem, &DS_CTItem, &ModoCTItem, "S_CotaTruckItem",
         "Cti_Codigo"},
        {&qyCTCusto, "qyCTCusto", "SELECT * from S_CotaTruckCusto", &upCTCusto, &DS_CTCusto, &ModoCTCusto,
         "S_CotaTruckCusto", "Ctc_Codigo"},
        {&qyCTTaxa, "qyCTTaxa", "SELECT * from S_CotaTruckTaxa", &upCTTaxa, &DS_CTTaxa, &ModoCTTaxa, "S_CotaTruckTaxa",
         "Ctt_Codigo"},
    };
    for (const Editable& e : editables) {
        const QString table = QLatin1String(e.table);
        e.qy->setObjectName(QLatin1String(e.name));
        e.qy->SQL << QLatin1String(e.design);
        db::UpdateSql::Options options;
        if (e.up == &upTrHoNac) {
            // The waybill's number is the numbering's own, written on the
            // server only while the waybill has none: an editor's older copy
            // never writes it back.
            options.modifyExclude << u"Tchn_CTRC_Nr"_s;
        }
        e.up->setLayout(declared(table), options);
        usePattern(*e.qy, *e.up, QLatin1String(e.key), u"dbo."_s + table, e.ds, e.mode);
    }

    {
        // A concept row's payment is written by the payment and its
        // cancellation alone, each only where it still holds: an older copy of
        // the row saved from the grid never puts it back nor undoes it.
        db::UpdateSql::Options o;
        for (const char* c : {"Cmn_PgtoValor", "Cmn_PgtoMoeda", "Cmn_PgtoTaxa", "Cmn_PgtoUsu", "Cmn_PgtoData",
                              "Cmn_PgtoHora"})
            o.modifyExclude << QLatin1String(c);
        upCusMasNew.setLayout(declared(u"S_CustoMasterNew"_s), o);
    }

    usePlain(qyPesq, "qyPesq", false, {}, &DS_Pesq);
    usePlain(qyMostra, "qyMostra", false, {}, &DS_Mostra);
    usePlain(qyCTRel, "qyCTRel", false, {}, &DS_CTRel);
}

void TDM_Truck::declareLayouts(db::Catalog& catalog)
{
    catalog.add(layoutTruckMaster());
    catalog.add(layoutTruckDestino());
    catalog.add(layoutTruckItens());
    catalog.add(layoutTruckNCM());
    catalog.add(layoutConheHouNac());
    catalog.add(layoutConheHouInt());
    catalog.add(layoutTruckVeiculo());
    catalog.add(layoutCustoMaster());
    catalog.add(layoutCustoMasterNew());
    catalog.add(layoutDocMaster());
    catalog.add(layoutContainer());
    catalog.add(layoutCotaTruck());
    catalog.add(layoutCotaTruckItem());
    catalog.add(layoutCotaTruckSlots(u"S_CotaTruckCusto"_s, u"Ctc"_s, true));
    catalog.add(layoutCotaTruckSlots(u"S_CotaTruckTaxa"_s, u"Ctt"_s, false));
}
