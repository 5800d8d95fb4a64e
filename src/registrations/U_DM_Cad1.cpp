/*
 * Describes the registration tables and sets up the queries that edit them. declareLayouts puts
 * one layout per table into the catalog. The constructor then fetches each layout by name, lets an
 * UpdateSql derive the write statements from it and joins query, statements, data source and mode
 * text through usePattern, so the layouts must be declared before a TDM_Cad1 is built. Some tables
 * have a second query that writes just a few columns, which keeps long notes and pictures apart
 * from the record's own save.
 */
#include "U_DM_Cad1.h"

#include "core/Session.h"
#include "platform/db/Layout.h"

using db::TableLayout;

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }
// Used for numbered columns: "LS_Opera" with 3 gives "LS_Opera3".
QString N(const char* s, int n) { return QString::fromLatin1(s) + QString::number(n); }

// User name, server date and server date-time of the last save.
void stamp(TableLayout& t, const char* user, const char* date, const char* time)
{
    // The names are passed in full because the tables do not build them alike: Pa_Data in one,
    // Mo_UsuData in another, and plain UsuData in Vendedor.
    t.text(S(user)).date(S(date)).dateTime(S(time));
}

// Declares text columns without a width, in the order listed. The order counts wherever a layout's
// column names are later taken by position.
void texts(TableLayout& t, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        t.text(S(n));
}

void reals(TableLayout& t, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        t.real(S(n));
}

TableLayout layoutBandeira()
{
    // The arguments are the table, its column prefix and its key. The key carries no prefix here,
    // and Bandeira names both the table and its blob column.
    TableLayout t(S("Bandeira"), S("Pa"), S("Codigo"));
    t.integer(S("Codigo"))
        .text(S("Pais"))
        .text(S("Pa_Sigla"), 2)
        .blob(S("Bandeira"))
        // Free entries of the country screen, kept as typed.
        .text(S("OrgPolitica"))
        .text(S("Area"))
        .text(S("Populacao"))
        .text(S("Capital"))
        .text(S("Lingua"))
        .text(S("Moeda"));
    stamp(t, "Pa_Usuario", "Pa_Data", "Pa_Hora");
    t.text(S("Pa_SA2"), 2).text(S("Pa_SA3")).text(S("Pa_Num")).text(S("Pa_Mercante")).text(S("Pa_SCAC_Code"));
    return t;
}

TableLayout layoutAgenda()
{
    // No prefix is given, since the columns of this table share no common start.
    TableLayout t(S("Agenda"), QString(), S("Codigo"));
    t.integer(S("Codigo"))
        .text(S("Fantasia"), 30)
        .text(S("Nome"), 50)
        .text(S("Endereco"), 50)
        .text(S("Cidade"), 25)
        .text(S("Estado"), 2)
        .text(S("Cep"), 10);
    // Declares Obs1 to Obs7, each 69 characters wide.
    for (int n = 1; n <= 7; ++n)
        t.text(N("Obs", n), 69);
    // The stamp is written out because its user column has a width, which the stamp helper cannot
    // express.
    t.text(S("A_Usuario"), 8).date(S("A_Data")).dateTime(S("A_Hora"));
    // A contact whose names another user changed after it was read is neither
    // overwritten nor deleted: the save fails instead.
    t.where(S("Fantasia")).where(S("Nome"));
    return t;
}

TableLayout layoutLogSenha()
{
    // Its keys come from the counter "LogSenha", shared with the sibling programs.
    TableLayout t(S("S_LogSenha"), S("LS"), S("LS_Codigo"), S("LogSenha"));
    // Entry and exit each have a date column and a separate column of the time type, unlike the
    // stamps elsewhere, whose time column is a date-time.
    t.integer(S("LS_Codigo"))
        .integer(S("LS_Ano"))
        .text(S("LS_Maquina"))
        .text(S("LS_LogWindows"))
        .integer(S("LS_CodKelmora"))
        .text(S("LS_LogKelmora"))
        .date(S("LS_DataIN"))
        .time(S("LS_HoraIN"))
        .date(S("LS_DataOUT"))
        .time(S("LS_HoraOUT"))
        .text(S("LS_NomeUnit"));
    for (int n = 1; n <= 5; ++n)
        t.text(N("LS_Opera", n));
    t.text(S("LS_Versao"));
    return t;
}

TableLayout layoutMoeda()
{
    TableLayout t(S("A_Moeda"), S("Mo"), S("Mo_Codigo"));
    t.integer(S("Mo_Codigo"))
        .text(S("Mo_Nome"))
        .text(S("Mo_Sigla"))
        .text(S("Mo_CodInternac"))
        .integer(S("Mo_CodPais"))
        .boolean(S("Mo_Inativo"));
    // The stamp stands in the middle: the columns declared after it are ordinary data of the
    // currency and are saved with the rest.
    stamp(t, "Mo_Usuario", "Mo_UsuData", "Mo_UsuHora");
    t.boolean(S("Mo_Local")).boolean(S("Mo_Dolar")).text(S("Mo_CodSisCarga")).boolean(S("Mo_Euro"));
    return t;
}

TableLayout layoutFornecedor()
{
    TableLayout t(S("Fornecedor"), S("Fo"), S("Fo_Codigo"));
    t.integer(S("Fo_Codigo"));
    texts(t, {"Fo_Razao", "Fo_Fantasia", "Fo_Endereco", "Fo_Bairro"});
    t.integer(S("Fo_CidadeCod")).text(S("Fo_CidadeNome")).text(S("Fo_Estado")).text(S("Fo_Cep"));
    t.integer(S("Fo_PaisCod")).text(S("Fo_PaisNome"));
    texts(t, {"Fo_CNPJ", "Fo_JurFis", "Fo_Contato", "Fo_InscrEsta", "Fo_InscrMuni", "Fo_Fone", "Fo_Email",
              "Fo_HistLongo", "Fo_HistCurto"});
    stamp(t, "Fo_Usuario", "Fo_UsuData", "Fo_UsuHora");
    t.memo(S("Fo_Obs")).text(S("Fo_ClassifFiscal")).boolean(S("Fo_Inativo"));
    return t;
}

// The columns of qyCliente's statements, in their order; Cl_Memo follows them.
TableLayout layoutCliente()
{
    // Every column named here, apart from Cl_Memo, ends up in qyCliente's statements, because the
    // constructor takes the list from this layout. A column added here is therefore also written
    // by the client record.
    TableLayout t(S("Cliente"), S("Cl"), S("Cl_Codigo"));
    t.integer(S("Cl_Codigo"));
    texts(t, {"Cl_Fanta", "Cl_Nome", "Cl_OFPF", "Cl_Tipo", "Cl_End", "Cl_Bairro", "Cl_Cid", "Cl_Est"});
    t.integer(S("Cl_Pais")).text(S("Cl_Cep"));
    texts(t, {"Cl_FoneExpo", "Cl_FaxExpo", "Cl_ContExpo", "Cl_EmailExpo", "Cl_FoneImpo", "Cl_FaxImpo",
              "Cl_EmailImpo", "Cl_ContImpo", "Cl_Obs1", "Cl_Obs2", "Cl_Usuario"});
    // The stamp helper would put the date before the time. Here the date-time comes first and the
    // user name closes the list above, so the three are declared by hand.
    t.dateTime(S("Cl_UsuTime")).date(S("Cl_UsuData"));
    t.text(S("Cl_Inscricao")).text(S("Cl_Cgc"));
    t.integer(S("Cl_Despachante")).integer(S("Cl_VendExpo")).integer(S("Cl_VendImpo"));
    // Tariff notes of the sibling programs and their stamp.
    texts(t, {"Cl_Seguro", "Cl_Cambio", "Cl_TarifaObs1", "Cl_TarifaObs2", "Cl_TarifaObs3", "Cl_TarifaUsu"});
    // A second stamp, for the tariff notes alone. It is separate from Cl_Usuario and its two
    // columns, which belong to the record.
    t.date(S("Cl_TarifaUsuDt")).dateTime(S("Cl_TarifaUsuHr"));
    t.text(S("Cl_CodArea"));
    for (const char* n : {"Cl_CneeRoutedIm", "Cl_ShipperRoutedIm", "Cl_CneeRoutedEx", "Cl_ShipperRoutedEx",
                          "Cl_ChequeCaucao"})
        t.boolean(S(n));
    // Import and export tariff values of the sibling programs, carried as read.
    reals(t, {"Cl_ImCapaLCL", "Cl_ImCapaLCLM", "Cl_ImCapaFCL20", "Cl_ImCapaFCL40", "Cl_ImCapaFCL20M",
              "Cl_ImCapaFCL40M", "Cl_ImDesco", "Cl_ImDescoM", "Cl_ImLibera", "Cl_ImLiberaM", "Cl_ExCapaLCL",
              "Cl_ExCapaLCLM", "Cl_ExCapaFCL20", "Cl_ExCapaFCL40", "Cl_ExCapaFCL20M", "Cl_ExCapaFCL40M",
              "Cl_ExConso", "Cl_ExConsoM", "Cl_ExLibera", "Cl_ExLiberaM"});
    t.integer(S("Cl_FreeTime"));
    texts(t, {"Cl_PaisNome", "Cl_VendExpoNome", "Cl_VendImpoNome", "Cl_DespNome"});
    t.integer(S("Cl_DespImpo")).text(S("Cl_DespImpoNome"));
    t.date(S("Cl_Retorno"));
    reals(t, {"Cl_ExDta", "Cl_ExDtaM", "Cl_ExBunker"});
    t.integer(S("Cl_FilialCod")).text(S("Cl_FilialNome")).text(S("Cl_TipoTaxa"));
    t.date(S("Cl_UltVisita"));
    t.text(S("Cl_LoginSite")).text(S("Cl_SenhaSite")).integer(S("Cl_EmpCod"));
    t.integer(S("Cl_CustimpCod")).integer(S("Cl_CustexpCod")).text(S("Cl_CustimpNome")).text(S("Cl_CustexpNome"));
    t.integer(S("Cl_FollowCod")).text(S("Cl_FollowNome"));
    t.text(S("Cl_InscrMuni")).boolean(S("Cl_Inativo"));
    t.text(S("Cl_Cidade")).integer(S("Cl_CodCidade"));
    reals(t, {"Cl_ExConsoMin", "Cl_ExConsoMax", "Cl_ExConsoColo", "Cl_ExConsoMinMD", "Cl_ExConsoMaxMD",
              "Cl_ExConsoColoMD", "Cl_ImDescoColo", "Cl_ImDescoColoMD", "Cl_ExLiberaVLFCL", "Cl_ExLiberaMDFCL"});
    t.integer(S("Cl_PrazoPgExp")).integer(S("Cl_PrazoPgImp"));
    // These two names begin with Ct_ although the table's prefix is Cl. They are real column names
    // as far as the statements go, so they must be kept letter by letter.
    reals(t, {"Ct_ImLiberaVLFCL", "Ct_ImLiberaMDFCL"});
    // Air contacts, sellers and attending users of the sibling air program.
    for (const char* side : {"Expo", "Impo"}) {
        const QString s = S(side);
        // The attending-user columns use a shorter side name than the others. "Expo" gives
        // Cl_AirFoneExpo and Cl_AirVendExpoNome but Cl_AirCustExpNome and Cl_AirCustExpCod, and
        // "Impo" gives Cl_AirCustImpCod in the same way. Each side adds eight columns, sixteen in
        // all.
        const QString cust = s == S("Expo") ? S("Exp") : S("Imp");
        t.text(S("Cl_AirFone") + s)
            .text(S("Cl_AirFax") + s)
            .text(S("Cl_AirCont") + s)
            .text(S("Cl_AirEmail") + s)
            .text(S("Cl_AirVend") + s + S("Nome"))
            .integer(S("Cl_AirVend") + s)
            .text(S("Cl_AirCust") + cust + S("Nome"))
            .integer(S("Cl_AirCust") + cust + S("Cod"));
    }
    t.boolean(S("Cl_IsentoISPS"));
    // The helper is reused for an approval's user, date and time, so these columns do not follow
    // the record's saves by themselves.
    stamp(t, "Cl_TSAAprovUsuario", "Cl_TSAAprovUsuData", "Cl_TSAAprovUsuHora");
    reals(t, {"Cl_ImCapaMin", "Cl_ImCapaMax"});
    t.text(S("Cl_ImCapaTipo"));
    reals(t, {"Cl_ImDescoMin", "Cl_ImDescoMax", "Cl_ImLiberaMin", "Cl_ImLiberaMax", "Cl_ImLiberaColo",
              "Cl_ExCapaMin", "Cl_ExCapaMax"});
    t.text(S("Cl_ExCapaTipo"));
    reals(t, {"Cl_ExLiberaMin", "Cl_ExLiberaMax"});
    texts(t, {"Cl_Atividade", "Cl_ClassifFiscal", "Cl_End_Nr", "Cl_End_Comp", "Cl_Email_NF"});
    t.date(S("Cl_ChCaucao_Valida"));
    reals(t, {"Cl_ExCapaFCL20Min", "Cl_ExCapaFCL20Max", "Cl_ExCapaFCL40Min", "Cl_ExCapaFCL40Max",
              "Cl_ExLiberaMinFCL", "Cl_ExLiberaMaxFCL", "Cl_ExTecFCLVl", "Cl_ExTecFCLMd", "Cl_ExTecFCLMin",
              "Cl_ExTecFCLMax", "Cl_ImCapaFCL20Min", "Cl_ImCapaFCL20Max", "Cl_ImCapaFCL40Min",
              "Cl_ImCapaFCL40Max", "Cl_ImDescoFCLVl", "Cl_ImDescoFCLMd", "Cl_ImDescoFCLMin", "Cl_ImDescoFCLMax",
              "Cl_ImLibFCLVl", "Cl_ImLibFCLMd", "Cl_ImLibFCLMin", "Cl_ImLibFCLMax"});
    t.integer(S("Cl_AirPrazoExp")).integer(S("Cl_AirPrazoImp"));
    t.integer(S("Cl_TruckPrazoExp")).integer(S("Cl_TruckPrazoImp"));
    // The running notes, written only through qyCliMe.
    t.memo(S("Cl_Memo"));
    return t;
}

TableLayout layoutCidade()
{
    TableLayout t(S("Cidade"), S("Ci"), S("Ci_Codigo"));
    t.integer(S("Ci_Codigo")).text(S("Ci_Nome")).text(S("Ci_Estado"), 3).integer(S("Ci_PaisCod")).text(S("Ci_PaisNome"));
    stamp(t, "Ci_Usuario", "Ci_UsuData", "Ci_UsuHora");
    return t;
}

TableLayout layoutVendedor()
{
    TableLayout t(S("Vendedor"), S("Ve"), S("Ve_Codigo"));
    t.integer(S("Ve_Codigo")).text(S("Ve_Fantasia")).text(S("Ve_Nome"));
    // The stamp columns of this table have no Ve_ prefix, unlike its other columns.
    stamp(t, "Usuario", "UsuData", "UsuHora");
    t.real(S("Ve_Comissao"))
        .real(S("Ve_Comis_TM"))
        .text(S("Ve_Obs1"))
        .text(S("Ve_Obs2"))
        .text(S("Ve_Empresa"))
        .text(S("Ve_TipoComissao"))
        .boolean(S("Ve_Inativo"));
    return t;
}

TableLayout layoutEmail()
{
    TableLayout t(S("Email"), S("Em"), S("Em_Codigo"));
    // The stamp is spread out: user and date come before Em_Cargo, the time comes last and is
    // spelled with a small u. The helper declares three neighbours, so it does not fit here.
    t.integer(S("Em_Codigo"))
        .text(S("Em_NomeTabela"))
        .integer(S("Em_CodCliente"))
        .text(S("Em_Depto"))
        .text(S("Em_Contato"))
        .text(S("Em_Fone"))
        .text(S("Em_EMail"))
        .text(S("Em_Usuario"))
        .date(S("Em_UsuData"))
        .text(S("Em_Cargo"))
        .date(S("Em_Aniversario"))
        .dateTime(S("Em_usuHora"));
    return t;
}

TableLayout layoutMotorista()
{
    TableLayout t(S("S_Motorista"), S("Mot"), S("Mot_Codigo"));
    t.integer(S("Mot_Codigo"))
        .text(S("Mot_Fanta"))
        .text(S("Mot_Nome"))
        .text(S("Mot_Endereco"))
        .text(S("Mot_CidadeNome"))
        .integer(S("Mot_CidadeCod"))
        .text(S("Mot_Estado"))
        .text(S("Mot_Cep"))
        .text(S("Mot_PaisNome"))
        .integer(S("Mot_PaisCod"))
        .text(S("Mot_Telefone"))
        .text(S("Mot_Celular"))
        .date(S("Mot_Nascimento"))
        .text(S("Mot_CPF"))
        .text(S("Mot_RG"))
        .text(S("Mot_Emissor"))
        .text(S("Mot_CNH"))
        .date(S("Mot_Validade"))
        .text(S("Mot_Referencia"))
        .text(S("Mot_Obs"))
        .date(S("Mot_RiscoData"))
        .date(S("Mot_RiscoVigen"))
        .text(S("Mot_RiscoObs"))
        .boolean(S("Mot_Inativo"));
    stamp(t, "Mot_Usuario", "Mot_UsuData", "Mot_UsuHora");
    // Mot_Agenda is also set by itself through qyMotAg, whose modify statement covers no other
    // column.
    t.memo(S("Mot_Agenda"));
    return t;
}

TableLayout layoutVeiculo()
{
    TableLayout t(S("S_Veiculo"), S("Vei"), S("Vei_Codigo"));
    // City, type and driver are kept as a code together with a name, so a screen that changes one
    // of a pair has to set the other too.
    t.integer(S("Vei_Codigo"))
        .text(S("Vei_TipoNome"))
        .integer(S("Vei_TipoCod"))
        .text(S("Vei_Descricao"))
        .text(S("Vei_Marca"))
        .text(S("Vei_Modelo"))
        .text(S("Vei_Placa"), 8)
        .text(S("Vei_Ano"), 4)
        .text(S("Vei_Cor"))
        .text(S("Vei_CidadeNome"))
        .integer(S("Vei_CidadeCod"))
        .text(S("Vei_Estado"))
        .text(S("Vei_Renavan"))
        .text(S("Vei_Chassi"))
        .text(S("Vei_Combustivel"))
        .real(S("Vei_Lts_Km"))
        .integer(S("Vei_Eixos"))
        .boolean(S("Vei_Proprio"))
        .text(S("Vei_Obs"))
        .text(S("Vei_Prop_Nome"))
        .text(S("Vei_Prop_Ende"))
        .text(S("Vei_Prop_CidNome"))
        .integer(S("Vei_Prop_CidCod"))
        .text(S("Vei_Prop_Estado"))
        .text(S("Vei_Prop_Telefone"))
        .text(S("Vei_Prop_Obs"))
        .text(S("Vei_Seg_Apolice"))
        .text(S("Vei_Seg_Seguradora"))
        .date(S("Vei_Seg_Vencimento"))
        .text(S("Vei_Seg_Corretora"))
        .text(S("Vei_Seg_Contato"))
        .text(S("Vei_Seg_Telefone"))
        .text(S("Vei_Seg_Obs"))
        .integer(S("Vei_MotoCod"))
        .text(S("Vei_MotoNome"))
        .date(S("Vei_MotoAvalia"))
        .date(S("Vei_MotoVigencia"))
        .boolean(S("Vei_Inativo"));
    stamp(t, "Vei_Usuario", "Vei_UsuData", "Vei_UsuHora");
    // Vei_Agenda is the one column that qyVeiAg's modify statement sets.
    t.memo(S("Vei_Agenda"));
    return t;
}

TableLayout layoutTipoVeiculo()
{
    TableLayout t(S("S_TipoVeiculo"), S("TpVei"), S("TpVei_Codigo"));
    t.integer(S("TpVei_Codigo"))
        .text(S("TpVei_Tipo"))
        .text(S("TpVei_Descri"))
        .text(S("TpVei_Marca"))
        .text(S("TpVei_Modelo"))
        .text(S("TpVei_Combustivel"))
        .real(S("TpVei_Lts_Km"))
        .integer(S("TpVei_Eixos"))
        .boolean(S("TpVei_Inativo"))
        .text(S("TpVei_Obs"));
    stamp(t, "TpVei_Usuario", "TpVei_UsuData", "TpVei_UsuHora");
    return t;
}

TableLayout layoutMercadoria()
{
    TableLayout t(S("Mercadoria"), S("Mc"), S("Mc_Codigo"));
    // The item code is text of at most 8 characters and is separate from the numeric key
    // Mc_Codigo, which locates the row.
    t.integer(S("Mc_Codigo")).text(S("Mc_CodItem"), 8).text(S("Mc_Nome"));
    stamp(t, "Mc_Usuario", "Mc_UsuData", "Mc_UsuHora");
    return t;
}

TableLayout layoutEmbalagem()
{
    // The prefix Em and the key name Em_Codigo are the same as in the Email table, so only the
    // table name tells the two layouts apart.
    TableLayout t(S("Embalagem"), S("Em"), S("Em_Codigo"));
    t.integer(S("Em_Codigo")).text(S("Em_CodItem"), 2).text(S("Em_Nome"));
    stamp(t, "Em_Usuario", "Em_UsuData", "Em_UsuHora");
    return t;
}

TableLayout layoutTerminal()
{
    TableLayout t(S("Terminal"), S("Te"), S("Te_Codigo"));
    t.integer(S("Te_Codigo")).text(S("Te_Nome"));
    stamp(t, "Te_Usuario", "Te_Data", "Te_Hora");
    texts(t, {"Te_Razao", "Te_Endereco", "Te_Cidade", "Te_Estado", "Te_Cep", "Te_Bairro", "Te_Telefone", "Te_Fax",
              "Te_Contato", "Te_Obs1", "Te_Email", "Te_SuperVia", "Te_Mercante"});
    t.boolean(S("Te_Inativo"));
    return t;
}

TableLayout layoutPortos()
{
    TableLayout t(S("Portos"), S("Po"), S("Po_Codigo"));
    // The country's code is in Po_Pais, while its name is in Po_PaisNome, declared after the
    // stamp.
    t.integer(S("Po_Codigo"))
        .text(S("Po_Nome"))
        .text(S("Po_Sigla"), 3)
        .text(S("Po_Obs1"))
        .text(S("Po_Obs2"))
        .integer(S("Po_Pais"))
        .text(S("Po_Tipo"));
    stamp(t, "Po_Usuario", "Po_Data", "Po_Hora");
    t.text(S("Po_SiglaSUNAMAM"), 3)
        .text(S("Po_PaisNome"))
        .text(S("Po_Invoice"))
        .text(S("Po_Desembaraco"))
        .text(S("Po_PcPgto"))
        .text(S("Po_SuperVia"))
        .text(S("Po_Mercante"))
        .text(S("Po_Estado"), 2)
        .integer(S("Po_RegiaoCod"))
        .text(S("Po_RegiaoNome"))
        .boolean(S("Po_Inativo"));
    return t;
}

TableLayout layoutTxOutClasse()
{
    TableLayout t(S("TxOutClasse"), S("To"), S("To_Codigo"));
    // The order matters here because the constructor takes the first 18 columns by position. Ten
    // are declared in this chain, the stamp adds three and To_Imp1 to To_Imp5 add five. A new
    // column placed before To_Truck shifts that cut unless kOutClasStatementColumns grows with it.
    t.integer(S("To_Codigo"))
        .text(S("To_Nome"))
        .text(S("To_CtaContabil"), 30)
        .text(S("To_Referencia"), 20)
        .text(S("To_Modal"))
        .text(S("To_MblHbl"))
        .text(S("To_ExpImp"))
        .boolean(S("To_Resultado"))
        .boolean(S("To_Vendedor"))
        .boolean(S("To_Inativo"));
    stamp(t, "To_Usuario", "To_UsuData", "To_UsuHora");
    for (int n = 1; n <= 5; ++n)
        t.real(N("To_Imp", n));
    // Kept by the charge-class screen itself, outside qyOutClas's statements.
    t.boolean(S("To_Truck")).boolean(S("To_Agente")).text(S("To_OriDes")).text(S("To_BaseRateio"));
    return t;
}

// The columns of qyOutClas's insert and modify statements.
const int kOutClasStatementColumns = 18;

TableLayout layoutTxOutPorto()
{
    TableLayout t(S("TxOutPorto"), S("Top"), S("Top_Codigo"));
    // A row ties a charge class, by Top_CodTaxa, to one port, whose code and name are both kept.
    t.integer(S("Top_Codigo")).integer(S("Top_CodTaxa")).integer(S("Top_PortoCod")).text(S("Top_PortoNome"));
    stamp(t, "Top_Usuario", "Top_UsuData", "Top_UsuHora");
    return t;
}

const TableLayout& declared(const char* table)
{
    // The table must already be in the session's catalog, so declareLayouts has to run first. In
    // debug builds the assertion stops with the table's name; release builds of Qt code leave it
    // out.
    const TableLayout* t = session().catalog().table(S(table));
    Q_ASSERT_X(t, "TDM_Cad1", table);
    return *t;
}

// A second query over rows that exist, for the columns only it writes: a
// modify statement setting those columns, located by the key.
void modifyOnly(db::UpdateSql& up, const TableLayout& layout, const QStringList& columns)
{
    db::UpdateSql::Options o;
    o.only = columns;
    o.noDelete = true;
    up.setLayout(layout, o);
    // Cleared after setLayout, which fills the statements from the layout; clearing it earlier
    // would have no effect. The delete statement is held back by the option instead.
    up.InsertSQL.clear();
}

} // namespace

// Each table follows the same steps: name the query, give it a starting statement, derive the
// write statements from the declared layout, then join them with usePattern. The mode strings
// passed there, such as ModoCliMe, are the texts screens show in their status bar. Settings that
// differ from the pattern are made after the usePattern call so that it cannot replace them.
TDM_Cad1::TDM_Cad1() : TDataModule(QStringLiteral("DM_Cad1"))
{
    qyAgenda.setObjectName(S("qyAgenda"));
    qyAgenda.SQL << S("SELECT * FROM Agenda") << S("ORDER BY Fantasia");
    upAgenda.setLayout(declared("Agenda"));
    usePattern(qyAgenda, upAgenda, S("Codigo"), S("dbo.Agenda"), &DS_Agenda, &ModoAgenda);

    // The login log must never stop the screen that writes it: a failed write
    // is dropped without a word.
    qyLogSen.setObjectName(S("qyLogSen"));
    qyLogSen.SQL << S("SELECT * from S_LogSenha");
    upLogSen.setLayout(declared("S_LogSenha"));
    // The name given is that of the counter LogSenha, which the layout also names, and not of the
    // table S_LogSenha.
    usePattern(qyLogSen, upLogSen, S("LS_Codigo"), S("dbo.LogSenha"));
    qyLogSen.onUpdateError = [](db::Query& q, const db::DbError&, db::UpdateKind) {
        // Dropping the pending change first keeps the failed row from being sent again with the
        // next save; Abort then ends the current one.
        q.cancelUpdates();
        return db::UpdateAction::Abort;
    };
    DS_LogSen.setDataSet(&qyLogSen);

    qyMoeda.setObjectName(S("qyMoeda"));
    qyMoeda.SQL << S("SELECT * from A_Moeda");
    upMoeda.setLayout(declared("A_Moeda"));
    usePattern(qyMoeda, upMoeda, S("Mo_Codigo"), S("dbo.A_Moeda"), &DS_Moeda, &ModoMoeda);

    qyForn.setObjectName(S("qyForn"));
    qyForn.SQL << S("select * from Fornecedor");
    upForn.setLayout(declared("Fornecedor"));
    usePattern(qyForn, upForn, S("Fo_Codigo"), S("dbo.Fornecedor"), &DS_Forn, &ModoForn);

    // The client record saves every column but the notes, which belong to the
    // notes screen (qyCliMe): a record save must not undo a note saved meanwhile.
    {
        const TableLayout& cliente = declared("Cliente");
        db::UpdateSql::Options o;
        o.only = cliente.columnNames();
        // Works on a copy of the column names, so the declared layout still has Cl_Memo for
        // qyCliMe's statements below.
        o.only.removeAll(S("Cl_Memo"));
        qyCliente.setObjectName(S("qyCliente"));
        qyCliente.SQL << S("select * from cliente");
        upCliente.setLayout(cliente, o);
        usePattern(qyCliente, upCliente, S("Cl_Codigo"), S("dbo.Cliente"), &DS_Cliente, &ModoCliente);

        db::UpdateSql::Options me;
        // These are the columns AbreCliente selects in the notes screen. Leaving one out would let
        // the user edit a value that is never written.
        me.only = QStringList{S("Cl_Codigo"), S("Cl_Obs1"), S("Cl_Obs2"), S("Cl_Memo"), S("Cl_Retorno"),
                              S("Cl_UltVisita")};
        me.noDelete = true;
        qyCliMe.setObjectName(S("qyCliMe"));
        // A starting statement only; AbreCliente replaces it with one that reads a single client.
        qyCliMe.SQL << S("Select * from Cliente");
        upCliMe.setLayout(cliente, me);
        usePattern(qyCliMe, upCliMe, QString(), QString(), &DS_CliMe, &ModoCliMe);
        // This query has no delete statement, so the handler for deleted rows is taken off again.
        qyCliMe.afterDelete = nullptr;
    }

    // A country is deleted only as it was read: every column must still hold
    // the value read, so a change another user saved meanwhile is not lost.
    {
        const TableLayout& bandeira = declared("Bandeira");
        qyBandeira.setObjectName(S("qyBandeira"));
        qyBandeira.SQL << S("select * from Bandeira");
        upBandeira.setLayout(bandeira);
        // A copy receives the extra conditions, so the declared layout and the statements already
        // built from it do not change.
        TableLayout wholeRow = bandeira;
        // The key is skipped because it locates the row already. Names are compared without regard
        // to case, as the database's column names may be spelled either way.
        for (const QString& c : bandeira.columnNames())
            if (c.compare(bandeira.key, Qt::CaseInsensitive) != 0)
                wholeRow.where(c);
        // Only the delete statement is taken from the stricter layout, and only after setLayout,
        // which would overwrite it. Saving a changed country keeps the condition built from the
        // plain layout.
        upBandeira.DeleteSQL = db::UpdateSql(wholeRow).DeleteSQL;
        usePattern(qyBandeira, upBandeira, S("Codigo"), S("dbo.Bandeira"), &DS_Bandeira, &ModoBandeira);

        qyBandMe.setObjectName(S("qyBandMe"));
        qyBandMe.SQL << S("select * from Bandeira");
        // The flag picture gets a query of its own that sets the Bandeira column and nothing else,
        // on a country row that already exists.
        modifyOnly(upBandMe, bandeira, {S("Bandeira")});
        usePattern(qyBandMe, upBandMe, QString(), QString());
        qyBandMe.afterDelete = nullptr;
        qyBandMe.onUpdateError = nullptr;
        // The data source is joined by hand because usePattern was called here without one.
        DS_BandMe.setDataSet(&qyBandMe);
    }

    qyCidade.setObjectName(S("qyCidade"));
    // This text is no statement. A real one has to be assigned before qyCidade is opened.
    qyCidade.SQL << S("dinamica");
    upCidade.setLayout(declared("Cidade"));
    usePattern(qyCidade, upCidade, S("Ci_Codigo"), S("dbo.Cidade"), &DS_Cidade, &ModoCidade);

    qyVendedor.setObjectName(S("qyVendedor"));
    qyVendedor.SQL << S("Select * from Vendedor");
    upVendedor.setLayout(declared("Vendedor"));
    usePattern(qyVendedor, upVendedor, S("Ve_Codigo"), S("dbo.Vendedor"), &DS_Vendedor, &ModoVendedor);

    qyEmail.setObjectName(S("qyEmail"));
    qyEmail.SQL << S("SELECT * from Email");
    upEmail.setLayout(declared("Email"));
    usePattern(qyEmail, upEmail, S("Em_Codigo"), S("dbo.Email"), &DS_Email, &ModoEmail);

    qyMotorista.setObjectName(S("qyMotorista"));
    qyMotorista.SQL << S("SELECT * from S_Motorista");
    upMotorista.setLayout(declared("S_Motorista"));
    usePattern(qyMotorista, upMotorista, S("Mot_Codigo"), S("dbo.S_Motorista"), &DS_Motorista, &ModoMotorista);

    qyMotAg.setObjectName(S("qyMotAg"));
    // No starting statement is set, so whoever opens qyMotAg supplies one. It should select the
    // key as well as Mot_Agenda, since the modify statement finds the row by the key.
    modifyOnly(upMotAg, declared("S_Motorista"), {S("Mot_Agenda")});
    usePattern(qyMotAg, upMotAg, QString(), QString(), &DS_MotAg, &ModoMotAg);
    qyMotAg.afterDelete = nullptr;

    qyVeiculo.setObjectName(S("qyVeiculo"));
    qyVeiculo.SQL << S("SELECT * from S_Veiculo");
    upVeiculo.setLayout(declared("S_Veiculo"));
    usePattern(qyVeiculo, upVeiculo, S("Vei_Codigo"), S("dbo.S_Veiculo"), &DS_Veiculo, &ModoVeiculo);

    qyVeiAg.setObjectName(S("qyVeiAg"));
    // Works like qyMotAg above, for the notes of a vehicle: the statement to read with comes from
    // the caller, and saving sets Vei_Agenda alone.
    modifyOnly(upVeiAg, declared("S_Veiculo"), {S("Vei_Agenda")});
    usePattern(qyVeiAg, upVeiAg, QString(), QString(), &DS_VeiAg, &ModoVeiAg);
    qyVeiAg.afterDelete = nullptr;

    qyTpVei.setObjectName(S("qyTpVei"));
    qyTpVei.SQL << S("SELECT * from S_TipoVeiculo");
    upTpVei.setLayout(declared("S_TipoVeiculo"));
    usePattern(qyTpVei, upTpVei, S("TpVei_Codigo"), S("dbo.S_TipoVeiculo"), &DS_TpVei, &ModoTpVei);

    qyMerca.setObjectName(S("qyMerca"));
    qyMerca.SQL << S("SELECT * from Mercadoria");
    upMerca.setLayout(declared("Mercadoria"));
    usePattern(qyMerca, upMerca, S("Mc_Codigo"), S("dbo.Mercadoria"), &DS_Merca, &ModoMerca);

    qyEmbala.setObjectName(S("qyEmbala"));
    qyEmbala.SQL << S("SELECT * from Embalagem");
    upEmbala.setLayout(declared("Embalagem"));
    usePattern(qyEmbala, upEmbala, S("Em_Codigo"), S("dbo.Embalagem"), &DS_Embala, &ModoEmbala);

    qyTerminal.setObjectName(S("qyTerminal"));
    qyTerminal.SQL << S("SELECT * from Terminal");
    upTerminal.setLayout(declared("Terminal"));
    usePattern(qyTerminal, upTerminal, S("Te_Codigo"), S("dbo.Terminal"), &DS_Terminal, &ModoTerminal);

    qyPorto.setObjectName(S("qyPorto"));
    // Holds nothing but an SQL comment, so qyPorto too needs its real statement before it is
    // opened.
    qyPorto.SQL << S("-- dinamica");
    upPorto.setLayout(declared("Portos"));
    usePattern(qyPorto, upPorto, S("Po_Codigo"), S("dbo.Portos"), &DS_Porto, &ModoPorto);

    {
        const TableLayout& classe = declared("TxOutClasse");
        db::UpdateSql::Options o;
        // Takes the columns from To_Codigo to To_Imp5. To_Truck, To_Agente, To_OriDes and
        // To_BaseRateio fall behind the cut, so a save through qyOutClas leaves them as they are
        // in the table.
        o.only = classe.columnNames().mid(0, kOutClasStatementColumns);
        qyOutClas.setObjectName(S("qyOutClas"));
        qyOutClas.SQL << S("SELECT * from TxOutClasse");
        upOutClas.setLayout(classe, o);
        usePattern(qyOutClas, upOutClas, S("To_Codigo"), S("dbo.TxOutClasse"), &DS_OutClas, &ModoOutClas);
    }

    qyOutPor.setObjectName(S("qyOutPor"));
    qyOutPor.SQL << S("SELECT * from TxOutPorto");
    upOutPor.setLayout(declared("TxOutPorto"));
    usePattern(qyOutPor, upOutPor, S("Top_Codigo"), S("dbo.TxOutPorto"));
    // There is no mode text for this query, so usePattern gets neither it nor the data source,
    // which is joined here.
    DS_OutPor.setDataSet(&qyOutPor);

    qyChange.setObjectName(S("qyChange"));
    // qyChange and qyBusca do not go through usePattern and have no update statements, so they are
    // given the connection directly. Their SQL is left to the code that uses them.
    qyChange.setConnection(&session().connection());
    DS_Change.setDataSet(&qyChange);

    qyBusca.setObjectName(S("qyBusca"));
    qyBusca.setConnection(&session().connection());
}

// Has to run on the session's catalog before a TDM_Cad1 is built, because the constructor looks up
// its layouts by table name. A new table needs its entry here as well as its query there.
void TDM_Cad1::declareLayouts(db::Catalog& catalog)
{
    // The columns the registration filters search by their start.
    auto searched = [](TableLayout t, std::initializer_list<const char*> cols) {
        for (const char* c : cols)
            t.searchedByPrefix({S(c)});
        return t;
    };
    catalog.add(searched(layoutBandeira(), {"Pais", "Capital"}));
    catalog.add(layoutAgenda());
    catalog.add(layoutLogSenha());
    catalog.add(searched(layoutMoeda(), {"Mo_Nome", "Mo_Sigla"}));
    catalog.add(searched(layoutFornecedor(), {"Fo_Razao", "Fo_Fantasia", "Fo_Cnpj"}));
    catalog.add(searched(layoutCliente(), {"Cl_Nome", "Cl_Fanta"}));
    catalog.add(searched(layoutCidade(), {"Ci_Nome", "Ci_Estado"}));
    catalog.add(searched(layoutVendedor(), {"Ve_Nome", "Ve_Fantasia"}));
    catalog.add(layoutEmail());
    catalog.add(searched(layoutMotorista(), {"Mot_Nome", "Mot_Fanta"}));
    catalog.add(searched(layoutVeiculo(), {"Vei_Descricao", "Vei_TipoNome"}));
    catalog.add(searched(layoutTipoVeiculo(), {"TpVei_Tipo", "TpVei_Descri"}));
    catalog.add(layoutMercadoria());
    catalog.add(layoutEmbalagem());
    catalog.add(searched(layoutTerminal(), {"Te_Nome"}));
    catalog.add(searched(layoutPortos(), {"Po_Nome"}));
    catalog.add(layoutTxOutClasse());
    catalog.add(layoutTxOutPorto());
}
