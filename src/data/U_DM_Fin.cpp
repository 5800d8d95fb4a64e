#include "U_DM_Fin.h"

#include "core/Session.h"
#include "platform/db/Layout.h"

using db::TableLayout;

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }

// User name, server date and server date-time of the last change.
void stamp(TableLayout& t, const QString& prefix)
{
    t.text(prefix + S("Usuario")).date(prefix + S("UsuData")).time(prefix + S("UsuHora"));
}

TableLayout layoutCtaCorBco()
{
    TableLayout t(S("CtaCorBco"), S("Cc"), S("Cc_Codigo"));
    t.integer(S("Cc_Codigo"))
        .text(S("Cc_DiaHora"))
        .integer(S("Cc_CodBanco"))
        .date(S("Cc_Data"))
        .text(S("Cc_Historico"))
        .text(S("Cc_Ref1"))
        .text(S("Cc_Ref2"))
        .text(S("Cc_Ref3"))
        .real(S("Cc_Valor"))
        .real(S("Cc_Saldo"))
        .text(S("Cc_DebCre"))
        .text(S("Cc_Check"));
    stamp(t, S("Cc_"));
    t.text(S("Cc_Consolidar"))
        .text(S("Cc_Referencia"))
        .date(S("Cc_CompData"))
        .text(S("Cc_CompFavorecido"))
        .text(S("Cc_CompUsuario"))
        .date(S("Cc_CompUsuData"))
        .time(S("Cc_CompUsuHora"))
        .date(S("Cc_Vencimento"))
        .real(S("Cc_Trans_TxUSD"))
        .real(S("Cc_Trans_TxEUR"));
    // Two workstations may book against the same movement: a save must find the
    // stamp it read, or it would silently undo the other user's save.
    t.where(S("Cc_UsuData")).where(S("Cc_UsuHora"));
    return t;
}

TableLayout layoutBancoRecibo()
{
    TableLayout t(S("BancoRecibo"), S("BR"), S("BR_CodRecibo"));
    t.integer(S("BR_CodRecibo"))
        .text(S("BR_TipoImpExp"))
        .text(S("BR_NumeroTra"))
        .text(S("BR_NumRec"))
        .real(S("BR_Valor"))
        .text(S("BR_House"))
        .integer(S("BR_CodHouse"));
    return t;
}

// The two columns of the counters row that this program numbers with.
const char* const kRecBcoAno = "RecBcoAno";
const char* const kRecBcoSeq = "RecBcoSeq";

TableLayout layoutNumeros()
{
    TableLayout t(S("Numeros"), QString(), S("Codigo"));
    t.integer(S("Codigo"));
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
            t.integer(S(c.name));
        else
            t.text(S(c.name));
    }
    return t;
}

TableLayout layoutNFParametro()
{
    TableLayout t(S("NFParametro"), S("NFP"), S("NFP_Codigo"));
    t.integer(S("NFP_Codigo"))
        .text(S("NFP_NatOper"))
        .text(S("NFP_PrestServ"))
        .real(S("NFP_IRAliquota"))
        .real(S("NFP_IRMinimo"))
        .integer(S("NFP_PortoCod"))
        .text(S("NFP_PortoNome"));
    stamp(t, S("NFP_"));
    for (int n = 1; n <= 10; ++n)
        t.text(S("NFP_Corpo") + QString::number(n));
    t.text(S("NFP_Obs1"))
        .text(S("NFP_Obs2"))
        .integer(S("NFP_NumNF"))
        .text(S("NFP_Lock"))
        .real(S("NFP_ISS"))
        .integer(S("NFP_CidadeCod"))
        .text(S("NFP_CidadeNome"))
        .text(S("NFP_FactCobr"))
        .text(S("NFP_Serie"))
        .text(S("NFP_Timbra_Num"))
        .text(S("NFP_Timbra_Cpl"))
        .date(S("NFP_Timbra_Ini"))
        .date(S("NFP_Timbra_Fim"));
    return t;
}

// The columns that read "carried" are shared with other programs of the
// database; their types follow their twins (codes integer, amounts float).
TableLayout layoutNFGeral()
{
    TableLayout t(S("NFGeral"), S("NF"), S("NF_Codigo"));
    t.integer(S("NF_Codigo"))
        .integer(S("NF_CodPorto"))
        .integer(S("NF_CodFilial"))
        .integer(S("NF_Numero"))
        .text(S("NF_NumStr"))
        .real(S("NF_Total"))
        .real(S("NF_IRRF"))
        .real(S("NF_ISS"))
        .boolean(S("NF_BitISS"))
        .real(S("NF_Liquido"))
        .date(S("NF_Emissao"))
        .text(S("NF_Cancelada"))
        .text(S("NF_CancUsu"))
        .date(S("NF_CancData"))
        .time(S("NF_CancHora"))
        .text(S("NF_Tipo"));
    stamp(t, S("NF_"));
    t.integer(S("NF_CodCli"))
        .text(S("NF_NatOper"))
        .text(S("NF_PrestServ"))
        .text(S("NF_Razao"))
        .text(S("NF_Endereco"))
        .text(S("NF_Cidade"))
        .text(S("NF_Estado"), 2)
        .text(S("NF_CNPJ"))
        .text(S("NF_InscrEsta"))
        .text(S("NF_InscrMuni"))
        .text(S("NF_CondPgto"))
        .text(S("NF_Vencto"));
    // The old ten printed lines, each group of ten before the next.
    for (int n = 1; n <= 10; ++n)
        t.text(S("NF_Qte") + QString::number(n));
    for (int n = 1; n <= 10; ++n)
        t.text(S("NF_Uni") + QString::number(n));
    for (int n = 1; n <= 10; ++n)
        t.text(S("NF_Descr") + QString::number(n));
    for (int n = 1; n <= 10; ++n)
        t.real(S("NF_Pre") + QString::number(n));
    for (int n = 1; n <= 10; ++n)
        t.real(S("NF_Tot") + QString::number(n));
    t.integer(S("NF_CodRecibo_Ex"))
        .integer(S("NF_CodRecibo_Im"))
        .integer(S("NF_CodCobra_Ex"))
        .integer(S("NF_CodCobra_Im"));
    for (const char* tax : {"CS", "PC", "IR", "SS", "OT"})
        t.text(S("NF_Nome") + S(tax));
    for (const char* tax : {"CS", "PC", "IR", "SS", "OT"})
        t.real(S("NF_Aliq") + S(tax));
    t.real(S("NF_TtTribNao")).real(S("NF_TtTribSim")).real(S("NF_TtAdianta"));
    for (int n = 1; n <= 5; ++n)
        t.real(S("NF_Tt_") + QString::number(n));
    t.integer(S("NF_CodCobra_Air"))
        .integer(S("NF_CodRecibo_Air"))
        .integer(S("NF_CodServico"))
        .text(S("NF_FactCobr"))
        .text(S("NF_Atividade"))
        .text(S("NF_TotalMD"))
        .real(S("NF_SaldoPgto"))
        .boolean(S("NF_Eletronica"))
        .text(S("NF_Serie"))
        .text(S("NF_RefCliente"))
        .text(S("NF_FoneCliente"))
        .text(S("NF_Email"))
        .real(S("NF_TaxaUSD"))
        .real(S("NF_TaxaEUR"))
        .text(S("NF_End_Nr"))
        .text(S("NF_End_Comp"))
        .text(S("NF_MeioPago"))
        .text(S("NF_NumCta"))
        .text(S("NF_Timbra_Num"))
        .text(S("NF_Timbra_Cpl"))
        .date(S("NF_Timbra_Ini"))
        .date(S("NF_Timbra_Fim"))
        .integer(S("NF_CodParamNF"))
        .integer(S("NF_Elet_RPS_Nr"))
        .text(S("NF_Elet_RPS_Str"))
        .date(S("NF_Elet_RPS_Emissao"));
    stamp(t, S("NF_Elet_RPS_"));
    t.text(S("NF_Elet_RPS_Cancelada"))
        .text(S("NF_Elet_RPS_CancUsu"))
        .date(S("NF_Elet_RPS_CancData"))
        .time(S("NF_Elet_RPS_CancHora"))
        .text(S("NF_Elet_RPS_EnvioUsu"))
        .date(S("NF_Elet_RPS_EnvioData"))
        .time(S("NF_Elet_RPS_EnvioHora"))
        .text(S("NF_Elet_RPS_RecebUsu"))
        .date(S("NF_Elet_RPS_RecebData"))
        .time(S("NF_Elet_RPS_RecebHora"));
    return t;
}

TableLayout layoutNFGeralDet()
{
    TableLayout t(S("NFGeralDet"), S("NFD"), S("NFD_Codigo"));
    t.integer(S("NFD_Codigo"))
        .integer(S("NFD_CodigoNF"))
        .text(S("NFD_Qte"))
        .text(S("NFD_Unid"))
        .text(S("NFD_Descr"))
        .real(S("NFD_Pre"))
        .real(S("NFD_Tot"))
        .text(S("NFD_Ori_MD"))
        .real(S("NFD_Ori_VL"))
        .real(S("NFD_Ori_TX"))
        .text(S("NFD_CodClasse"))
        .text(S("NFD_CtaContabil"));
    return t;
}

// Result, close, audit and stamp columns, alike in both result sheets.
void resultTail(TableLayout& t)
{
    t.text(S("Cs_ResultTipo"))
        .real(S("Cs_ResultValor"))
        .integer(S("Cs_ResultMoeda"))
        .date(S("Cs_Finaliza"))
        .date(S("Cs_Auditoria"))
        .text(S("Cs_AudUsuario"))
        .date(S("Cs_AudUsuData"))
        .time(S("Cs_AudUsuHora"));
    stamp(t, S("Cs_"));
}

TableLayout layoutCostSheet()
{
    TableLayout t(S("S_CostSheet"), S("Cs"), S("Cs_Codigo"));
    t.integer(S("Cs_Codigo")).integer(S("Cs_CodMaster"));
    // Master costs, house charges, prepaid and collect.
    for (const char* group : {"Ma", "Ho", "Pp", "Cc"})
        for (const char* item : {"Frete", "AdVal", "Pedag", "Outros", "Totais"})
            t.real(S("Cs_") + S(group) + S(item));
    t.integer(S("Cs_Houses")).real(S("Cs_Cuba")).real(S("Cs_Comissao"));
    resultTail(t);
    return t;
}

TableLayout layoutCostServ()
{
    TableLayout t(S("S_Cost_Serv"), S("Cs"), S("Cs_Codigo"));
    t.integer(S("Cs_Codigo")).integer(S("Cs_CodReser"));
    for (const char* group : {"Ma", "Ho", "Pp", "Cc"})
        t.real(S("Cs_") + S(group) + S("Totais"));
    resultTail(t);
    t.where(S("Cs_CodReser"));
    return t;
}

// The rates of a result sheet, hung on the sheet by `parent`.
TableLayout layoutRates(const QString& table, const QString& parent)
{
    TableLayout t(table, S("CsTx"), S("CsTx_Codigo"));
    t.integer(S("CsTx_Codigo"))
        .integer(parent)
        .integer(S("CsTx_Moeda"))
        .real(S("CsTx_Taxa"))
        .date(S("CsTx_DataTx"))
        .where(parent);
    return t;
}

TableLayout layoutCostSheetTaxa() { return layoutRates(S("S_CostSheetTaxa"), S("CsTx_CodResult")); }
TableLayout layoutCostServTx() { return layoutRates(S("S_Cost_ServTx"), S("CsTx_CodCost")); }

TableLayout layoutServComissao()
{
    TableLayout t(S("S_ServComissao"), S("Sc"), S("Sc_Codigo"));
    t.integer(S("Sc_Codigo")).integer(S("Sc_CodServico"));
    for (int n = 1; n <= 4; ++n) {
        const QString k = QString::number(n);
        t.integer(S("Sc_CliCod") + k)
            .text(S("Sc_CliNome") + k)
            .real(S("Sc_ValorOri") + k)
            .integer(S("Sc_MdOri") + k)
            .text(S("Sc_Status") + k)
            .text(S("Sc_StatusUsu") + k)
            .date(S("Sc_StatusDt") + k)
            .time(S("Sc_StatusHr") + k)
            .real(S("Sc_TxPgto") + k)
            .real(S("Sc_VlrPgto") + k)
            .integer(S("Sc_MdPgto") + k)
            .date(S("Sc_DtPgto") + k)
            .text(S("Sc_Benefic") + k)
            .text(S("Sc_Banco") + k)
            .text(S("Sc_Agencia") + k)
            .text(S("Sc_Conta") + k);
    }
    stamp(t, S("Sc_"));
    return t;
}

const TableLayout& declared(const char* table)
{
    const TableLayout* t = session().catalog().table(S(table));
    Q_ASSERT(t);
    return *t;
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
        t.qy.setObjectName(S(t.name));
        t.qy.SQL << S(t.sql);
        const TableLayout& layout = declared(t.table);
        db::UpdateSql::Options options;
        if (&t.up == &upNrMaritimo) {
            // The row is shared with the sibling programs, which raise their own
            // counters at any time; writing back the values read here would set
            // theirs back. The modify writes only this program's two columns.
            for (const QString& c : layout.columnNames())
                if (c != S(kRecBcoAno) && c != S(kRecBcoSeq))
                    options.modifyExclude << c;
        }
        t.up.setLayout(layout, options);
        usePattern(t.qy, t.up, S(t.key), S(t.keyTable), t.ds, t.mode);
    }

    Session& s = session();
    qyBanco.setObjectName(QStringLiteral("qyBanco"));
    qyBanco.setConnection(&s.connection());
    qyBanco.SQL << QStringLiteral("select * from banco");
    DS_Banco.setDataSet(&qyBanco);

    qyMostra.setObjectName(QStringLiteral("qyMostra"));
    qyMostra.setConnection(&s.connection());
    DS_Mostra.setDataSet(&qyMostra);
    qyBusca.setObjectName(QStringLiteral("qyBusca"));
    qyBusca.setConnection(&s.connection());
    qyMaster.setObjectName(QStringLiteral("qyMaster"));
    qyMaster.setConnection(&s.connection());
    qyMaster.cachedUpdates = false;
    DS_Master.setDataSet(&qyMaster);
}

void TDM_Fin::declareLayouts(db::Catalog& catalog)
{
    catalog.add(layoutCtaCorBco());
    catalog.add(layoutBancoRecibo());
    catalog.add(layoutNumeros());
    catalog.add(layoutNFParametro());
    catalog.add(layoutNFGeral());
    catalog.add(layoutNFGeralDet());
    catalog.add(layoutCostSheet());
    catalog.add(layoutCostServ());
    catalog.add(layoutCostSheetTaxa());
    catalog.add(layoutCostServTx());
    catalog.add(layoutServComissao());
}
