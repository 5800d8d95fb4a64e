#include "U_DM_Fin.h"

#include "data/SessionLink.h"
#include "platform/db/Layout.h"

using namespace Qt::StringLiterals;

using db::TableLayout;

namespace {

// User name, server date and server date-time of the last change.
void stamp(TableLayout& t, const QString& prefix)
{
    t.text(prefix + u"Usuario"_s).date(prefix + u"UsuData"_s).time(prefix + u"UsuHora"_s);
}

TableLayout layoutCtaCorBco()
{
    TableLayout t(u"CtaCorBco"_s, u"Cc"_s, u"Cc_Codigo"_s);
    t.integer(u"Cc_Codigo"_s)
        .text(u"Cc_DiaHora"_s)
        .integer(u"Cc_CodBanco"_s)
        .date(u"Cc_Data"_s)
        .text(u"Cc_Historico"_s)
        .text(u"Cc_Ref1"_s)
        .text(u"Cc_Ref2"_s)
        .text(u"Cc_Ref3"_s)
        .real(u"Cc_Valor"_s)
        .real(u"Cc_Saldo"_s)
        .text(u"Cc_DebCre"_s)
        .text(u"Cc_Check"_s);
    stamp(t, u"Cc_"_s);
    t.text(u"Cc_Consolidar"_s)
        .text(u"Cc_Referencia"_s)
        .date(u"Cc_CompData"_s)
        .text(u"Cc_CompFavorecido"_s)
        .text(u"Cc_CompUsuario"_s)
        .date(u"Cc_CompUsuData"_s)
        .time(u"Cc_CompUsuHora"_s)
        .date(u"Cc_Vencimento"_s)
        .real(u"Cc_Trans_TxUSD"_s)
        .real(u"Cc_Trans_TxEUR"_s);
    // Two workstations may book against the same movement: a save must find the
    // stamp it read, or it would silently undo the other user's save.
    t.where(u"Cc_UsuData"_s).where(u"Cc_UsuHora"_s);
    return t;
}

// The bank accounts: created and kept by another program; here they are
// listed, chosen, and only their balance is written.
TableLayout layoutBanco()
{
    TableLayout t(u"Banco"_s, u"Bc"_s, u"Bc_Codigo"_s);
    t.integer(u"Bc_Codigo"_s)
        .text(u"Bc_Numero"_s)
        .text(u"Bc_Nome"_s)
        .text(u"Bc_Agencia"_s)
        .text(u"Bc_Conta"_s)
        .text(u"Bc_Moeda"_s)
        .text(u"Bc_Tipo"_s)
        .real(u"Bc_Saldo"_s)
        .integer(u"Bc_Porto"_s)
        .boolean(u"Bc_Inativo"_s)
        .date(u"Bc_UsuData"_s)
        .time(u"Bc_UsuHora"_s);
    return t;
}

TableLayout layoutBancoRecibo()
{
    TableLayout t(u"BancoRecibo"_s, u"BR"_s, u"BR_CodRecibo"_s);
    t.integer(u"BR_CodRecibo"_s)
        .text(u"BR_TipoImpExp"_s)
        .text(u"BR_NumeroTra"_s)
        .text(u"BR_NumRec"_s)
        .real(u"BR_Valor"_s)
        .text(u"BR_House"_s)
        .integer(u"BR_CodHouse"_s);
    return t;
}

// The two columns of the counters row that this program numbers with.
const char* const kRecBcoAno = "RecBcoAno";
const char* const kRecBcoSeq = "RecBcoSeq";

TableLayout layoutNumeros()
{
    TableLayout t(u"Numeros"_s, QString(), u"Codigo"_s);
    t.integer(u"Codigo"_s);
    // The sibling programs' counters: a year (or year and month) text and a
    // running number each. Only RecBcoAno and RecBcoSeq are this program's.
    struct Col { const char* name; bool number; };
    static const Col cols[] = {
        {"ConsoExpo", true},         {"ConsoImpo", true},         {"ConsoExpoAnoMes", false},
        {"ConsoImpoAnoMes", false},  {"SeqReciboImpo", true},     {"RecImpoAnoMes", false},
        {"RecExpoAnoMes", false},    {"SeqReciboExpo", true},     {"FaturaExpo", true},
        {"FaturaExpoAnoMes", false}, {"AFRMMDMMANO", false},      {"AFRMMSEQ", true},
        {"CartaCorrExpo", true},     {"CartaCorrExpoAM", false},  {"CotacaoExpoAno", false},
        {"CotacaoExpoSeq", true},    {"SeqReciboExpoEcu", true},  {"RecExpoAnoMesEcu", false},
        {"SeqReciboImpoEcu", true},  {"RecImpoAnoMesEcu", false}, {"MercanteAno", false},
        {"MercanteSeq", true},       {"SuperViaAno", false},      {"SuperViaSeq", true},
        {"RecImpoAnoMesFCL", false}, {"RecExpoAnoMesFCL", false}, {"SeqReciboImpoFCL", true},
        {"SeqReciboExpoFCL", true},  {"BlNr", true},              {"CotacaoImpoAno", false},
        {"CotacaoImpoSeq", true},    {kRecBcoAno, false},         {kRecBcoSeq, true},
        {"ExpoTruckSeq", true},      {"ExpoTruckAno", false},     {"RecCtaRecAno", false},
        {"RecCtaRecSeq", true},      {"CntrDemuAno", false},      {"CntrDemuSeq", true},
    };
    for (const Col& c : cols) {
        if (c.number)
            t.integer(QString::fromUtf8(c.name));
        else
            t.text(QString::fromUtf8(c.name));
    }
    // One row per consolidation year: two workstations opening a year at
    // once keep one row, and each draws from it.
    t.index({QString::fromUtf8(kRecBcoAno)}, true);
    return t;
}

TableLayout layoutNFParametro()
{
    TableLayout t(u"NFParametro"_s, u"NFP"_s, u"NFP_Codigo"_s);
    t.integer(u"NFP_Codigo"_s)
        .text(u"NFP_NatOper"_s)
        .text(u"NFP_PrestServ"_s)
        .real(u"NFP_IRAliquota"_s)
        .real(u"NFP_IRMinimo"_s)
        .integer(u"NFP_PortoCod"_s)
        .text(u"NFP_PortoNome"_s);
    stamp(t, u"NFP_"_s);
    for (int n = 1; n <= 10; ++n)
        t.text(u"NFP_Corpo"_s + QString::number(n));
    t.text(u"NFP_Obs1"_s)
        .text(u"NFP_Obs2"_s)
        .integer(u"NFP_NumNF"_s)
        .text(u"NFP_Lock"_s)
        .real(u"NFP_ISS"_s)
        .integer(u"NFP_CidadeCod"_s)
        .text(u"NFP_CidadeNome"_s)
        .text(u"NFP_FactCobr"_s)
        .text(u"NFP_Serie"_s)
        .text(u"NFP_Timbra_Num"_s)
        .text(u"NFP_Timbra_Cpl"_s)
        .date(u"NFP_Timbra_Ini"_s)
        .date(u"NFP_Timbra_Fim"_s)
        // The server process of the lock's holder (PostgreSQL): a lock whose
        // process is gone is free for the next claim.
        .integer(u"NFP_LockPid"_s);
    return t;
}

// The columns that read "carried" are shared with other programs of the
// database; their types follow their twins (codes integer, amounts float).
TableLayout layoutNFGeral()
{
    TableLayout t(u"NFGeral"_s, u"NF"_s, u"NF_Codigo"_s);
    t.integer(u"NF_Codigo"_s)
        .integer(u"NF_CodPorto"_s)
        .integer(u"NF_CodFilial"_s)
        .integer(u"NF_Numero"_s)
        .text(u"NF_NumStr"_s)
        .real(u"NF_Total"_s)
        .real(u"NF_IRRF"_s)
        .real(u"NF_ISS"_s)
        .boolean(u"NF_BitISS"_s)
        .real(u"NF_Liquido"_s)
        .date(u"NF_Emissao"_s)
        .text(u"NF_Cancelada"_s)
        .text(u"NF_CancUsu"_s)
        .date(u"NF_CancData"_s)
        .time(u"NF_CancHora"_s)
        .text(u"NF_Tipo"_s);
    stamp(t, u"NF_"_s);
    t.integer(u"NF_CodCli"_s)
        .text(u"NF_NatOper"_s)
        .text(u"NF_PrestServ"_s)
        .text(u"NF_Razao"_s)
        .text(u"NF_Endereco"_s)
        .text(u"NF_Cidade"_s)
        .text(u"NF_Estado"_s, 2)
        .text(u"NF_CNPJ"_s)
        .text(u"NF_InscrEsta"_s)
        .text(u"NF_InscrMuni"_s)
        .text(u"NF_CondPgto"_s)
        .text(u"NF_Vencto"_s);
    // The old ten printed lines, each group of ten before the next.
    for (int n = 1; n <= 10; ++n)
        t.text(u"NF_Qte"_s + QString::number(n));
    for (int n = 1; n <= 10; ++n)
        t.text(u"NF_Uni"_s + QString::number(n));
    for (int n = 1; n <= 10; ++n)
        t.text(u"NF_Descr"_s + QString::number(n));
    for (int n = 1; n <= 10; ++n)
        t.real(u"NF_Pre"_s + QString::number(n));
    for (int n = 1; n <= 10; ++n)
        t.real(u"NF_Tot"_s + QString::number(n));
    t.integer(u"NF_CodRecibo_Ex"_s)
        .integer(u"NF_CodRecibo_Im"_s)
        .integer(u"NF_CodCobra_Ex"_s)
        .integer(u"NF_CodCobra_Im"_s);
    for (const char* tax : {"CS", "PC", "IR", "SS", "OT"})
        t.text(u"NF_Nome"_s + QString::fromUtf8(tax));
    for (const char* tax : {"CS", "PC", "IR", "SS", "OT"})
        t.real(u"NF_Aliq"_s + QString::fromUtf8(tax));
    t.real(u"NF_TtTribNao"_s).real(u"NF_TtTribSim"_s).real(u"NF_TtAdianta"_s);
    for (int n = 1; n <= 5; ++n)
        t.real(u"NF_Tt_"_s + QString::number(n));
    t.integer(u"NF_CodCobra_Air"_s)
        .integer(u"NF_CodRecibo_Air"_s)
        .integer(u"NF_CodServico"_s)
        .text(u"NF_FactCobr"_s)
        .text(u"NF_Atividade"_s)
        .text(u"NF_TotalMD"_s)
        .real(u"NF_SaldoPgto"_s)
        .boolean(u"NF_Eletronica"_s)
        .text(u"NF_Serie"_s)
        .text(u"NF_RefCliente"_s)
        .text(u"NF_FoneCliente"_s)
        .text(u"NF_Email"_s)
        .real(u"NF_TaxaUSD"_s)
        .real(u"NF_TaxaEUR"_s)
        .text(u"NF_End_Nr"_s)
        .text(u"NF_End_Comp"_s)
        .text(u"NF_MeioPago"_s)
        .text(u"NF_NumCta"_s)
        .text(u"NF_Timbra_Num"_s)
        .text(u"NF_Timbra_Cpl"_s)
        .date(u"NF_Timbra_Ini"_s)
        .date(u"NF_Timbra_Fim"_s)
        .integer(u"NF_CodParamNF"_s)
        .integer(u"NF_Elet_RPS_Nr"_s)
        .text(u"NF_Elet_RPS_Str"_s)
        .date(u"NF_Elet_RPS_Emissao"_s);
    stamp(t, u"NF_Elet_RPS_"_s);
    t.text(u"NF_Elet_RPS_Cancelada"_s)
        .text(u"NF_Elet_RPS_CancUsu"_s)
        .date(u"NF_Elet_RPS_CancData"_s)
        .time(u"NF_Elet_RPS_CancHora"_s)
        .text(u"NF_Elet_RPS_EnvioUsu"_s)
        .date(u"NF_Elet_RPS_EnvioData"_s)
        .time(u"NF_Elet_RPS_EnvioHora"_s)
        .text(u"NF_Elet_RPS_RecebUsu"_s)
        .date(u"NF_Elet_RPS_RecebData"_s)
        .time(u"NF_Elet_RPS_RecebHora"_s);
    // A notice's Nota Fiscal is looked up by the notice's key (the reports
    // over notices join it a batch of notices at a time).
    t.index({u"NF_CodServico"_s});
    return t;
}

TableLayout layoutNFGeralDet()
{
    TableLayout t(u"NFGeralDet"_s, u"NFD"_s, u"NFD_Codigo"_s);
    t.integer(u"NFD_Codigo"_s)
        .integer(u"NFD_CodigoNF"_s)
        .text(u"NFD_Qte"_s)
        .text(u"NFD_Unid"_s)
        .text(u"NFD_Descr"_s)
        .real(u"NFD_Pre"_s)
        .real(u"NFD_Tot"_s)
        .text(u"NFD_Ori_MD"_s)
        .real(u"NFD_Ori_VL"_s)
        .real(u"NFD_Ori_TX"_s)
        .text(u"NFD_CodClasse"_s)
        .text(u"NFD_CtaContabil"_s);
    return t;
}

// The lines of a Nota Fiscal being issued, on the session's connection only:
// the issuing screen creates and drops it, and lists it by NFD_Seq. Its texts
// are as wide as the stored lines' (NFGeralDet) they are saved into.
TableLayout layoutNFDetalhe()
{
    TableLayout t(u"NFDetalhe"_s, u"NFD"_s, u"NFD_Seq"_s);
    t.temporary = true;
    t.integer(u"NFD_Seq"_s)
        .text(u"NFD_Qte"_s)
        .text(u"NFD_Unid"_s)
        .text(u"NFD_Descr"_s)
        .real(u"NFD_Pre"_s)
        .real(u"NFD_VLOri"_s)
        .text(u"NFD_MDOri"_s)
        .real(u"NFD_Tx"_s)
        .real(u"NFD_Tot"_s)
        .text(u"NFD_CodClasse"_s)
        .text(u"NFD_CtaContabil"_s);
    return t;
}

// The receipts a consolidation search found, on the session's connection:
// the filter builds it, the consolidation removes what it consolidates. The
// texts copied from the receipts and processes are as wide as theirs, and
// those the search writes itself (kind, date text) are not bounded either.
TableLayout layoutRecBco()
{
    TableLayout t(u"RecBco"_s, u"RB"_s, u"RB_CodRec"_s);
    t.temporary = true;
    t.integer(u"RB_CodRec"_s)
        .text(u"RB_NumRec"_s)
        .real(u"RB_Valor"_s)
        .text(u"RB_Tipo"_s)
        .text(u"RB_House"_s)
        .text(u"RB_Data"_s)
        .text(u"RB_Emis"_s)
        .integer(u"RB_CodHouse"_s);
    return t;
}

// The deposits typed or picked for one consolidation, on the session's
// connection; DP_CodCtaCor names the unidentified movement a picked one is.
TableLayout layoutDeposito()
{
    TableLayout t(u"Deposito"_s, u"DP"_s, u"DP_Codigo"_s);
    t.temporary = true;
    t.integer(u"DP_Codigo"_s).integer(u"DP_CodBco"_s).date(u"DP_Data"_s).real(u"DP_Valor"_s).integer(u"DP_CodCtaCor"_s);
    return t;
}

// Result, close, audit and stamp columns, alike in both result sheets.
void resultTail(TableLayout& t)
{
    t.text(u"Cs_ResultTipo"_s)
        .real(u"Cs_ResultValor"_s)
        .integer(u"Cs_ResultMoeda"_s)
        .date(u"Cs_Finaliza"_s)
        .date(u"Cs_Auditoria"_s)
        .text(u"Cs_AudUsuario"_s)
        .date(u"Cs_AudUsuData"_s)
        .time(u"Cs_AudUsuHora"_s);
    stamp(t, u"Cs_"_s);
}

TableLayout layoutCostSheet()
{
    TableLayout t(u"S_CostSheet"_s, u"Cs"_s, u"Cs_Codigo"_s);
    t.integer(u"Cs_Codigo"_s).integer(u"Cs_CodMaster"_s);
    // Master costs, house charges, prepaid and collect.
    for (const char* group : {"Ma", "Ho", "Pp", "Cc"})
        for (const char* item : {"Frete", "AdVal", "Pedag", "Outros", "Totais"})
            t.real(u"Cs_"_s + QString::fromUtf8(group) + QString::fromUtf8(item));
    t.integer(u"Cs_Houses"_s).real(u"Cs_Cuba"_s).real(u"Cs_Comissao"_s);
    resultTail(t);
    // The period reports join every listed master to its sheet.
    t.index({u"Cs_CodMaster"_s});
    return t;
}

TableLayout layoutCostServ()
{
    TableLayout t(u"S_Cost_Serv"_s, u"Cs"_s, u"Cs_Codigo"_s);
    t.integer(u"Cs_Codigo"_s).integer(u"Cs_CodReser"_s);
    for (const char* group : {"Ma", "Ho", "Pp", "Cc"})
        t.real(u"Cs_"_s + QString::fromUtf8(group) + u"Totais"_s);
    resultTail(t);
    // The period report joins each process to its sheet and looks up the
    // sheets closed in a period.
    t.where(u"Cs_CodReser"_s).index({u"Cs_CodReser"_s}).index({u"Cs_Finaliza"_s});
    return t;
}

// The rates of a result sheet, hung on the sheet by `parent`.
TableLayout layoutRates(const QString& table, const QString& parent)
{
    TableLayout t(table, u"CsTx"_s, u"CsTx_Codigo"_s);
    t.integer(u"CsTx_Codigo"_s)
        .integer(parent)
        .integer(u"CsTx_Moeda"_s)
        .real(u"CsTx_Taxa"_s)
        .date(u"CsTx_DataTx"_s)
        .where(parent);
    return t;
}

TableLayout layoutCostSheetTaxa() { return layoutRates(u"S_CostSheetTaxa"_s, u"CsTx_CodResult"_s); }
TableLayout layoutCostServTx() { return layoutRates(u"S_Cost_ServTx"_s, u"CsTx_CodCost"_s); }

TableLayout layoutServComissao()
{
    TableLayout t(u"S_ServComissao"_s, u"Sc"_s, u"Sc_Codigo"_s);
    t.integer(u"Sc_Codigo"_s).integer(u"Sc_CodServico"_s);
    for (int n = 1; n <= 4; ++n) {
        const QString k = QString::number(n);
        t.integer(u"Sc_CliCod"_s + k)
            .text(u"Sc_CliNome"_s + k)
            .real(u"Sc_ValorOri"_s + k)
            .integer(u"Sc_MdOri"_s + k)
            .text(u"Sc_Status"_s + k)
            .text(u"Sc_StatusUsu"_s + k)
            .date(u"Sc_StatusDt"_s + k)
            .time(u"Sc_StatusHr"_s + k)
            .real(u"Sc_TxPgto"_s + k)
            .real(u"Sc_VlrPgto"_s + k)
            .integer(u"Sc_MdPgto"_s + k)
            .date(u"Sc_DtPgto"_s + k)
            .text(u"Sc_Benefic"_s + k)
            .text(u"Sc_Banco"_s + k)
            .text(u"Sc_Agencia"_s + k)
            .text(u"Sc_Conta"_s + k);
    }
    stamp(t, u"Sc_"_s);
    // The P/L reads the commissions of a master's houses.
    t.index({u"Sc_CodServico"_s});
    // The commissions report over a payment period reads each slot's date.
    for (int n = 1; n <= 4; ++n)
        t.index({u"Sc_DtPgto"_s + QString::number(n)});
    return t;
}

} // namespace

TDM_Fin::TDM_Fin() : TDataModule(QStringLiteral("DM_Fin"))
{
    struct Trio {
        db::Query& qy;
        const char* name;
        const char* sql;
        db::UpdateSql& up;
        const char* table;
        const char* key;
        const char* keyTable; // empty: no key drawn
        db::DataSource* ds;
        QString* mode;
    };
    const Trio trios[] = {
        {qyCcBco, "qyCcBco", "select * from ctacorbco", upCcBco, "CtaCorBco", "Cc_Codigo", "dbo.CtaCorBco", &DS_CcBco, nullptr},
        {qyNFGer, "qyNFGer", "select * from NFGeral", upNFGer, "NFGeral", "NF_Codigo", "dbo.NFGeral", &DS_NFGer, &ModoNFGer},
        {qyNFGDet, "qyNFGDet", "select * from NFGeralDet", upNFGDet, "NFGeralDet", "NFD_Codigo", "dbo.NFGeralDet", &DS_NFGDet, nullptr},
        {qyNFPar, "qyNFPar", "select * from NFParametro", upNFPar, "NFParametro", "NFP_Codigo", "dbo.NFParametro", &DS_NFPar, &ModoNFPar},
        {qyNrMaritimo, "qyNrMaritimo", "SELECT * from Numeros", upNrMaritimo, "Numeros", "Codigo", "dbo.Numeros", nullptr, nullptr},
        // The receipt's own code is the key: the caller sets it.
        {qyBcoRec, "qyBcoRec", "SELECT * from BancoRecibo", upBcoRec, "BancoRecibo", "BR_CodRecibo", "", &DS_BcoRecibo, nullptr},
        {qyCost, "qyCost", "SELECT * from S_CostSheet", upCost, "S_CostSheet", "Cs_Codigo", "dbo.S_CostSheet", &DS_Cost, &ModoCost},
        {qyTxCost, "qyTxCost", "SELECT * from S_CostSheetTaxa", upTxCost, "S_CostSheetTaxa", "CsTx_Codigo", "dbo.S_CostSheetTaxa", &DS_TxCost, &ModoTxCost},
        {qyComi, "qyComi", "SELECT * from S_ServComissao", upComi, "S_ServComissao", "Sc_Codigo", "dbo.S_ServComissao", &DS_Comi, &ModoComi},
        {qyCServ, "qyCServ", "SELECT * from S_Cost_Serv", upCServ, "S_Cost_Serv", "Cs_Codigo", "dbo.S_Cost_Serv", &DS_CServ, &ModoCServ},
        {qyTxCServ, "qyTxCServ", "SELECT * from S_Cost_ServTx", upTxCServ, "S_Cost_ServTx", "CsTx_Codigo", "dbo.S_Cost_ServTx", &DS_TxCServ, &ModoTxCServ},
    };
    for (const Trio& t : trios) {
        t.qy.setObjectName(QString::fromUtf8(t.name));
        t.qy.SQL << QString::fromUtf8(t.sql);
        const TableLayout& layout = declared(t.table);
        db::UpdateSql::Options options;
        if (&t.up == &upNrMaritimo) {
            // The row is shared with the sibling programs, which raise their own
            // counters at any time; writing back the values read here would set
            // theirs back. The modify writes only this program's two columns.
            for (const QString& c : layout.columnNames())
                if (c != QString::fromUtf8(kRecBcoAno) && c != QString::fromUtf8(kRecBcoSeq))
                    options.modifyExclude << c;
        }
        if (&t.up == &upNFPar) {
            // The last number and the lock belong to the numbering, which
            // writes them on the server while a user holds the series; an
            // edit of the series' texts never writes back what it read.
            options.modifyExclude << u"NFP_NumNF"_s << u"NFP_Lock"_s << u"NFP_LockPid"_s;
        }
        t.up.setLayout(layout, options);
        usePattern(t.qy, t.up, QString::fromUtf8(t.key), QString::fromUtf8(t.keyTable), t.ds, t.mode);
    }

    db::Connection& conn = data::connection();
    qyBanco.setObjectName(QStringLiteral("qyBanco"));
    qyBanco.setConnection(&conn);
    qyBanco.SQL << QStringLiteral("select * from banco");
    DS_Banco.setDataSet(&qyBanco);

    qyMostra.setObjectName(QStringLiteral("qyMostra"));
    qyMostra.setConnection(&conn);
    DS_Mostra.setDataSet(&qyMostra);
    qyBusca.setObjectName(QStringLiteral("qyBusca"));
    qyBusca.setConnection(&conn);
    qyMaster.setObjectName(QStringLiteral("qyMaster"));
    qyMaster.setConnection(&conn);
    qyMaster.cachedUpdates = false;
    DS_Master.setDataSet(&qyMaster);
}

void TDM_Fin::declareLayouts(db::Catalog& catalog)
{
    catalog.add(layoutBanco());
    catalog.add(layoutCtaCorBco());
    catalog.add(layoutBancoRecibo());
    catalog.add(layoutNumeros());
    catalog.add(layoutNFParametro());
    catalog.add(layoutNFGeral());
    catalog.add(layoutNFGeralDet());
    catalog.add(layoutNFDetalhe());
    catalog.add(layoutRecBco());
    catalog.add(layoutDeposito());
    catalog.add(layoutCostSheet());
    catalog.add(layoutCostServ());
    catalog.add(layoutCostSheetTaxa());
    catalog.add(layoutCostServTx());
    catalog.add(layoutServComissao());
}
