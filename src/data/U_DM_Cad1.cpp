/*
 * Sets up the queries of the registration screens and describes the tables behind them. Each
 * layout function lists the columns of one table; declareLayouts adds these lists to a catalog,
 * and the constructor asks for them by table name to build the statements that save each query's
 * changes. A table name must therefore agree in both places. Client notes, country pictures and
 * the agenda columns of drivers and vehicles have a second query that writes a narrower set of
 * columns than the record's own. Column order matters as well: the statements for TxOutClasse take
 * the first columns by position.
 */
#include "U_DM_Cad1.h"

#include "data/SessionLink.h"
#include "platform/db/Layout.h"

using namespace Qt::StringLiterals;

using db::TableLayout;

namespace {

// Joins a column name and its number without padding: N("Obs", 3) gives "Obs3".
QString N(const char* s, int n) { return QString::fromLatin1(s) + QString::number(n); }

// User name, server date and server date-time of the last save.
void stamp(TableLayout& t, const char* user, const char* date, const char* time)
{
    // The three columns are appended at the point of the call, so where a layout calls this
    // decides their place in its column order.
    t.text(QString::fromUtf8(user)).date(QString::fromUtf8(date)).dateTime(QString::fromUtf8(time));
}

// Appends text columns without a declared length, in the order given; a column that needs a length
// is added with a direct call instead.
void texts(TableLayout& t, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        t.text(QString::fromUtf8(n));
}

// The counterpart of texts for real columns. The list may mix values with companions whose names
// end in M, MD or Md, since those are stored as reals too.
void reals(TableLayout& t, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        t.real(QString::fromUtf8(n));
}

// The table, its key and its picture do not follow the prefix: the key is plain Codigo and the
// blob has the same name as the table, Bandeira. Just the stamp and the codes carry Pa_. The
// picture is part of this list, yet it also has a query of its own, qyBandMe.
TableLayout layoutBandeira()
{
    TableLayout t(u"Bandeira"_s, u"Pa"_s, u"Codigo"_s);
    t.integer(u"Codigo"_s)
        .text(u"Pais"_s)
        .text(u"Pa_Sigla"_s, 2)
        .blob(u"Bandeira"_s)
        // Free entries of the country screen, kept as typed.
        .text(u"OrgPolitica"_s)
        .text(u"Area"_s)
        .text(u"Populacao"_s)
        .text(u"Capital"_s)
        .text(u"Lingua"_s)
        .text(u"Moeda"_s);
    stamp(t, "Pa_Usuario", "Pa_Data", "Pa_Hora");
    // These codes come after the stamp, and just the first of them has a declared length.
    t.text(u"Pa_SA2"_s, 2).text(u"Pa_SA3"_s).text(u"Pa_Num"_s).text(u"Pa_Mercante"_s).text(u"Pa_SCAC_Code"_s);
    return t;
}

TableLayout layoutAgenda()
{
    // The prefix is empty because the columns have none, apart from the stamp's A_.
    TableLayout t(u"Agenda"_s, QString(), u"Codigo"_s);
    t.integer(u"Codigo"_s)
        .text(u"Fantasia"_s, 30)
        .text(u"Nome"_s, 50)
        .text(u"Endereco"_s, 50)
        .text(u"Cidade"_s, 25)
        .text(u"Estado"_s, 2)
        .text(u"Cep"_s, 10);
    // Obs1 to Obs7 are seven separate lines of 69 characters, not one text, so a longer note has
    // to be split by whoever fills them.
    for (int n = 1; n <= 7; ++n)
        t.text(N("Obs", n), 69);
    // Declared by hand because the user name has a length of 8 here, which stamp() cannot pass on.
    t.text(u"A_Usuario"_s, 8).date(u"A_Data"_s).dateTime(u"A_Hora"_s);
    // A contact whose names another user changed after it was read is neither
    // overwritten nor deleted: the save fails instead.
    t.where(u"Fantasia"_s).where(u"Nome"_s);
    return t;
}

TableLayout layoutLogSenha()
{
    // Its keys come from the counter "LogSenha", shared with the sibling programs.
    TableLayout t(u"S_LogSenha"_s, u"LS"_s, u"LS_Codigo"_s, u"LogSenha"_s);
    // Entry and exit each have a date and a time in separate columns, declared with time() and not
    // with the dateTime() that the stamps use.
    t.integer(u"LS_Codigo"_s)
        .integer(u"LS_Ano"_s)
        .text(u"LS_Maquina"_s)
        .text(u"LS_LogWindows"_s)
        .integer(u"LS_CodKelmora"_s)
        .text(u"LS_LogKelmora"_s)
        .date(u"LS_DataIN"_s)
        .time(u"LS_HoraIN"_s)
        .date(u"LS_DataOUT"_s)
        .time(u"LS_HoraOUT"_s)
        .text(u"LS_NomeUnit"_s);
    // LS_Opera1 to LS_Opera5 lie between LS_NomeUnit and LS_Versao.
    for (int n = 1; n <= 5; ++n)
        t.text(N("LS_Opera", n));
    t.text(u"LS_Versao"_s);
    return t;
}

// Mo_Local, Mo_Dolar and Mo_Euro are the flags that moeda::marcadas searches for and that
// moeda::localNaLista reads from an open list. Renaming one here means changing those statements
// as well.
TableLayout layoutMoeda()
{
    TableLayout t(u"A_Moeda"_s, u"Mo"_s, u"Mo_Codigo"_s);
    t.integer(u"Mo_Codigo"_s)
        .text(u"Mo_Nome"_s)
        .text(u"Mo_Sigla"_s)
        .text(u"Mo_CodInternac"_s)
        .integer(u"Mo_CodPais"_s)
        .boolean(u"Mo_Inativo"_s);
    stamp(t, "Mo_Usuario", "Mo_UsuData", "Mo_UsuHora");
    // The three flags are separate booleans, so the layout itself lets one currency carry several
    // of them.
    t.boolean(u"Mo_Local"_s).boolean(u"Mo_Dolar"_s).text(u"Mo_CodSisCarga"_s).boolean(u"Mo_Euro"_s);
    return t;
}

// City and country are each kept as a code and a name, so a supplier's address can be shown
// without joining Cidade or Bandeira. A name changed in those tables does not reach the copies
// through this layout.
TableLayout layoutFornecedor()
{
    TableLayout t(u"Fornecedor"_s, u"Fo"_s, u"Fo_Codigo"_s);
    t.integer(u"Fo_Codigo"_s);
    texts(t, {"Fo_Razao", "Fo_Fantasia", "Fo_Endereco", "Fo_Bairro"});
    t.integer(u"Fo_CidadeCod"_s).text(u"Fo_CidadeNome"_s).text(u"Fo_Estado"_s).text(u"Fo_Cep"_s);
    t.integer(u"Fo_PaisCod"_s).text(u"Fo_PaisNome"_s);
    texts(t, {"Fo_CNPJ", "Fo_JurFis", "Fo_Contato", "Fo_InscrEsta", "Fo_InscrMuni", "Fo_Fone", "Fo_Email",
              "Fo_HistLongo", "Fo_HistCurto"});
    stamp(t, "Fo_Usuario", "Fo_UsuData", "Fo_UsuHora");
    t.memo(u"Fo_Obs"_s).text(u"Fo_ClassifFiscal"_s).boolean(u"Fo_Inativo"_s);
    return t;
}

// The columns of qyCliente's statements, in their order; Cl_Memo follows them.
TableLayout layoutCliente()
{
    // Every column listed here goes into the record's save unless the constructor takes it out, so
    // a column added to this layout is written by qyCliente without further change.
    TableLayout t(u"Cliente"_s, u"Cl"_s, u"Cl_Codigo"_s);
    t.integer(u"Cl_Codigo"_s);
    texts(t, {"Cl_Fanta", "Cl_Nome", "Cl_OFPF", "Cl_Tipo", "Cl_End", "Cl_Bairro", "Cl_Cid", "Cl_Est"});
    t.integer(u"Cl_Pais"_s).text(u"Cl_Cep"_s);
    texts(t, {"Cl_FoneExpo", "Cl_FaxExpo", "Cl_ContExpo", "Cl_EmailExpo", "Cl_FoneImpo", "Cl_FaxImpo",
              "Cl_EmailImpo", "Cl_ContImpo", "Cl_Obs1", "Cl_Obs2", "Cl_Usuario"});
    // The client's stamp cannot go through stamp(): its user name closes the text list above and
    // its date-time stands before its date.
    t.dateTime(u"Cl_UsuTime"_s).date(u"Cl_UsuData"_s);
    t.text(u"Cl_Inscricao"_s).text(u"Cl_Cgc"_s);
    t.integer(u"Cl_Despachante"_s).integer(u"Cl_VendExpo"_s).integer(u"Cl_VendImpo"_s);
    // Tariff notes of the sibling programs and their stamp.
    texts(t, {"Cl_Seguro", "Cl_Cambio", "Cl_TarifaObs1", "Cl_TarifaObs2", "Cl_TarifaObs3", "Cl_TarifaUsu"});
    t.date(u"Cl_TarifaUsuDt"_s).dateTime(u"Cl_TarifaUsuHr"_s);
    t.text(u"Cl_CodArea"_s);
    // These flags are booleans, so they need a loop of their own beside the helpers for texts and
    // reals.
    for (const char* n : {"Cl_CneeRoutedIm", "Cl_ShipperRoutedIm", "Cl_CneeRoutedEx", "Cl_ShipperRoutedEx",
                          "Cl_ChequeCaucao"})
        t.boolean(QString::fromUtf8(n));
    // Import and export tariff values of the sibling programs, carried as read.
    reals(t, {"Cl_ImCapaLCL", "Cl_ImCapaLCLM", "Cl_ImCapaFCL20", "Cl_ImCapaFCL40", "Cl_ImCapaFCL20M",
              "Cl_ImCapaFCL40M", "Cl_ImDesco", "Cl_ImDescoM", "Cl_ImLibera", "Cl_ImLiberaM", "Cl_ExCapaLCL",
              "Cl_ExCapaLCLM", "Cl_ExCapaFCL20", "Cl_ExCapaFCL40", "Cl_ExCapaFCL20M", "Cl_ExCapaFCL40M",
              "Cl_ExConso", "Cl_ExConsoM", "Cl_ExLibera", "Cl_ExLiberaM"});
    t.integer(u"Cl_FreeTime"_s);
    texts(t, {"Cl_PaisNome", "Cl_VendExpoNome", "Cl_VendImpoNome", "Cl_DespNome"});
    t.integer(u"Cl_DespImpo"_s).text(u"Cl_DespImpoNome"_s);
    t.date(u"Cl_Retorno"_s);
    reals(t, {"Cl_ExDta", "Cl_ExDtaM", "Cl_ExBunker"});
    t.integer(u"Cl_FilialCod"_s).text(u"Cl_FilialNome"_s).text(u"Cl_TipoTaxa"_s);
    t.date(u"Cl_UltVisita"_s);
    t.text(u"Cl_LoginSite"_s).text(u"Cl_SenhaSite"_s).integer(u"Cl_EmpCod"_s);
    t.integer(u"Cl_CustimpCod"_s).integer(u"Cl_CustexpCod"_s).text(u"Cl_CustimpNome"_s).text(u"Cl_CustexpNome"_s);
    t.integer(u"Cl_FollowCod"_s).text(u"Cl_FollowNome"_s);
    t.text(u"Cl_InscrMuni"_s).boolean(u"Cl_Inativo"_s);
    t.text(u"Cl_Cidade"_s).integer(u"Cl_CodCidade"_s);
    reals(t, {"Cl_ExConsoMin", "Cl_ExConsoMax", "Cl_ExConsoColo", "Cl_ExConsoMinMD", "Cl_ExConsoMaxMD",
              "Cl_ExConsoColoMD", "Cl_ImDescoColo", "Cl_ImDescoColoMD", "Cl_ExLiberaVLFCL", "Cl_ExLiberaMDFCL"});
    t.integer(u"Cl_PrazoPgExp"_s).integer(u"Cl_PrazoPgImp"_s);
    // These two start with Ct_, unlike the other columns of the table. The name must stay as it
    // is, since the statements are built from it.
    reals(t, {"Ct_ImLiberaVLFCL", "Ct_ImLiberaMDFCL"});
    // Air contacts, sellers and attending users of the sibling air program.
    for (const char* side : {"Expo", "Impo"}) {
        const QString s = QString::fromUtf8(side);
        // The customer-service columns shorten the side to three letters while the others keep
        // four. For "Expo" the loop gives Cl_AirFoneExpo and Cl_AirVendExpoNome, but
        // Cl_AirCustExpNome and Cl_AirCustExpCod. Each side adds eight columns, sixteen in both
        // rounds.
        const QString cust = s == u"Expo"_s ? u"Exp"_s : u"Imp"_s;
        t.text(u"Cl_AirFone"_s + s)
            .text(u"Cl_AirFax"_s + s)
            .text(u"Cl_AirCont"_s + s)
            .text(u"Cl_AirEmail"_s + s)
            .text(u"Cl_AirVend"_s + s + u"Nome"_s)
            .integer(u"Cl_AirVend"_s + s)
            .text(u"Cl_AirCust"_s + cust + u"Nome"_s)
            .integer(u"Cl_AirCust"_s + cust + u"Cod"_s);
    }
    t.boolean(u"Cl_IsentoISPS"_s);
    // This stamp records the approval its column names carry, and is separate from the client's
    // own Cl_Usuario, Cl_UsuData and Cl_UsuTime.
    stamp(t, "Cl_TSAAprovUsuario", "Cl_TSAAprovUsuData", "Cl_TSAAprovUsuHora");
    reals(t, {"Cl_ImCapaMin", "Cl_ImCapaMax"});
    t.text(u"Cl_ImCapaTipo"_s);
    reals(t, {"Cl_ImDescoMin", "Cl_ImDescoMax", "Cl_ImLiberaMin", "Cl_ImLiberaMax", "Cl_ImLiberaColo",
              "Cl_ExCapaMin", "Cl_ExCapaMax"});
    t.text(u"Cl_ExCapaTipo"_s);
    reals(t, {"Cl_ExLiberaMin", "Cl_ExLiberaMax"});
    texts(t, {"Cl_Atividade", "Cl_ClassifFiscal", "Cl_End_Nr", "Cl_End_Comp", "Cl_Email_NF"});
    t.date(u"Cl_ChCaucao_Valida"_s);
    // Minimum and maximum are separate columns beside each value, and the columns ending in Md are
    // reals like the rest of the list.
    reals(t, {"Cl_ExCapaFCL20Min", "Cl_ExCapaFCL20Max", "Cl_ExCapaFCL40Min", "Cl_ExCapaFCL40Max",
              "Cl_ExLiberaMinFCL", "Cl_ExLiberaMaxFCL", "Cl_ExTecFCLVl", "Cl_ExTecFCLMd", "Cl_ExTecFCLMin",
              "Cl_ExTecFCLMax", "Cl_ImCapaFCL20Min", "Cl_ImCapaFCL20Max", "Cl_ImCapaFCL40Min",
              "Cl_ImCapaFCL40Max", "Cl_ImDescoFCLVl", "Cl_ImDescoFCLMd", "Cl_ImDescoFCLMin", "Cl_ImDescoFCLMax",
              "Cl_ImLibFCLVl", "Cl_ImLibFCLMd", "Cl_ImLibFCLMin", "Cl_ImLibFCLMax"});
    t.integer(u"Cl_AirPrazoExp"_s).integer(u"Cl_AirPrazoImp"_s);
    t.integer(u"Cl_TruckPrazoExp"_s).integer(u"Cl_TruckPrazoImp"_s);
    // The running notes, written only through qyCliMe.
    t.memo(u"Cl_Memo"_s);
    return t;
}

// Ci_Codigo is also a column of ConsoImp, which shares the prefix Ci, so a statement joining both
// tables has to qualify it. Ci_Estado allows three characters, one more than the state of a
// contact or a port.
TableLayout layoutCidade()
{
    TableLayout t(u"Cidade"_s, u"Ci"_s, u"Ci_Codigo"_s);
    t.integer(u"Ci_Codigo"_s).text(u"Ci_Nome"_s).text(u"Ci_Estado"_s, 3).integer(u"Ci_PaisCod"_s).text(u"Ci_PaisNome"_s);
    stamp(t, "Ci_Usuario", "Ci_UsuData", "Ci_UsuHora");
    return t;
}

TableLayout layoutVendedor()
{
    TableLayout t(u"Vendedor"_s, u"Ve"_s, u"Ve_Codigo"_s);
    t.integer(u"Ve_Codigo"_s).text(u"Ve_Fantasia"_s).text(u"Ve_Nome"_s);
    // The stamp of this table has no prefix. In a join with Bandeira or Cidade these names still
    // stand apart, because there the stamp columns carry Pa_ or Ci_.
    stamp(t, "Usuario", "UsuData", "UsuHora");
    t.real(u"Ve_Comissao"_s)
        .real(u"Ve_Comis_TM"_s)
        .text(u"Ve_Obs1"_s)
        .text(u"Ve_Obs2"_s)
        .text(u"Ve_Empresa"_s)
        .text(u"Ve_TipoComissao"_s)
        .boolean(u"Ve_Inativo"_s);
    return t;
}

// Em_NomeTabela and Em_CodCliente go together: the code means something only along with the table
// it was taken from, so a search by code alone can return rows that belong to another table.
TableLayout layoutEmail()
{
    TableLayout t(u"Email"_s, u"Em"_s, u"Em_Codigo"_s);
    t.integer(u"Em_Codigo"_s)
        .text(u"Em_NomeTabela"_s)
        .integer(u"Em_CodCliente"_s)
        .text(u"Em_Depto"_s)
        .text(u"Em_Contato"_s)
        .text(u"Em_Fone"_s)
        .text(u"Em_EMail"_s)
        .text(u"Em_Usuario"_s)
        .date(u"Em_UsuData"_s)
        .text(u"Em_Cargo"_s)
        .date(u"Em_Aniversario"_s)
        .dateTime(u"Em_usuHora"_s);
    return t;
}

// Mot_Agenda, the last column, is the one that qyMotAg writes by itself. The risk check has its
// own date, validity and text, apart from the date in Mot_Validade.
TableLayout layoutMotorista()
{
    TableLayout t(u"S_Motorista"_s, u"Mot"_s, u"Mot_Codigo"_s);
    t.integer(u"Mot_Codigo"_s)
        .text(u"Mot_Fanta"_s)
        .text(u"Mot_Nome"_s)
        .text(u"Mot_Endereco"_s)
        .text(u"Mot_CidadeNome"_s)
        .integer(u"Mot_CidadeCod"_s)
        .text(u"Mot_Estado"_s)
        .text(u"Mot_Cep"_s)
        .text(u"Mot_PaisNome"_s)
        .integer(u"Mot_PaisCod"_s)
        .text(u"Mot_Telefone"_s)
        .text(u"Mot_Celular"_s)
        .date(u"Mot_Nascimento"_s)
        .text(u"Mot_CPF"_s)
        .text(u"Mot_RG"_s)
        .text(u"Mot_Emissor"_s)
        .text(u"Mot_CNH"_s)
        .date(u"Mot_Validade"_s)
        .text(u"Mot_Referencia"_s)
        .text(u"Mot_Obs"_s)
        .date(u"Mot_RiscoData"_s)
        .date(u"Mot_RiscoVigen"_s)
        .text(u"Mot_RiscoObs"_s)
        .boolean(u"Mot_Inativo"_s);
    stamp(t, "Mot_Usuario", "Mot_UsuData", "Mot_UsuHora");
    t.memo(u"Mot_Agenda"_s);
    return t;
}

// Related records are kept as a code with a copied name: type, city, owner's city and driver. The
// owner's and the insurance columns carry a second prefix, Vei_Prop_ and Vei_Seg_, which keeps,
// for example, Vei_Obs, Vei_Prop_Obs and Vei_Seg_Obs apart.
TableLayout layoutVeiculo()
{
    TableLayout t(u"S_Veiculo"_s, u"Vei"_s, u"Vei_Codigo"_s);
    t.integer(u"Vei_Codigo"_s)
        .text(u"Vei_TipoNome"_s)
        .integer(u"Vei_TipoCod"_s)
        .text(u"Vei_Descricao"_s)
        .text(u"Vei_Marca"_s)
        .text(u"Vei_Modelo"_s)
        .text(u"Vei_Placa"_s, 8)
        .text(u"Vei_Ano"_s, 4)
        .text(u"Vei_Cor"_s)
        .text(u"Vei_CidadeNome"_s)
        .integer(u"Vei_CidadeCod"_s)
        .text(u"Vei_Estado"_s)
        .text(u"Vei_Renavan"_s)
        .text(u"Vei_Chassi"_s)
        .text(u"Vei_Combustivel"_s)
        .real(u"Vei_Lts_Km"_s)
        .integer(u"Vei_Eixos"_s)
        .boolean(u"Vei_Proprio"_s)
        .text(u"Vei_Obs"_s)
        .text(u"Vei_Prop_Nome"_s)
        .text(u"Vei_Prop_Ende"_s)
        .text(u"Vei_Prop_CidNome"_s)
        .integer(u"Vei_Prop_CidCod"_s)
        .text(u"Vei_Prop_Estado"_s)
        .text(u"Vei_Prop_Telefone"_s)
        .text(u"Vei_Prop_Obs"_s)
        .text(u"Vei_Seg_Apolice"_s)
        .text(u"Vei_Seg_Seguradora"_s)
        .date(u"Vei_Seg_Vencimento"_s)
        .text(u"Vei_Seg_Corretora"_s)
        .text(u"Vei_Seg_Contato"_s)
        .text(u"Vei_Seg_Telefone"_s)
        .text(u"Vei_Seg_Obs"_s)
        .integer(u"Vei_MotoCod"_s)
        .text(u"Vei_MotoNome"_s)
        .date(u"Vei_MotoAvalia"_s)
        .date(u"Vei_MotoVigencia"_s)
        .boolean(u"Vei_Inativo"_s);
    stamp(t, "Vei_Usuario", "Vei_UsuData", "Vei_UsuHora");
    // Written by itself through qyVeiAg, as Mot_Agenda is through qyMotAg.
    t.memo(u"Vei_Agenda"_s);
    return t;
}

// Repeats several columns of S_Veiculo under its own prefix, such as make, model, fuel and axles.
// The two sets are stored separately, so a change to a type does not alter the vehicles that name
// it.
TableLayout layoutTipoVeiculo()
{
    TableLayout t(u"S_TipoVeiculo"_s, u"TpVei"_s, u"TpVei_Codigo"_s);
    t.integer(u"TpVei_Codigo"_s)
        .text(u"TpVei_Tipo"_s)
        .text(u"TpVei_Descri"_s)
        .text(u"TpVei_Marca"_s)
        .text(u"TpVei_Modelo"_s)
        .text(u"TpVei_Combustivel"_s)
        .real(u"TpVei_Lts_Km"_s)
        .integer(u"TpVei_Eixos"_s)
        .boolean(u"TpVei_Inativo"_s)
        .text(u"TpVei_Obs"_s);
    stamp(t, "TpVei_Usuario", "TpVei_UsuData", "TpVei_UsuHora");
    return t;
}

TableLayout layoutMercadoria()
{
    TableLayout t(u"Mercadoria"_s, u"Mc"_s, u"Mc_Codigo"_s);
    // The item code has a declared length of 8 and is separate from the key, which comes from the
    // table's counter.
    t.integer(u"Mc_Codigo"_s).text(u"Mc_CodItem"_s, 8).text(u"Mc_Nome"_s);
    stamp(t, "Mc_Usuario", "Mc_UsuData", "Mc_UsuHora");
    return t;
}

// Shares the prefix Em with Email, and both tables have a column Em_Codigo; a join of the two must
// qualify it.
TableLayout layoutEmbalagem()
{
    TableLayout t(u"Embalagem"_s, u"Em"_s, u"Em_Codigo"_s);
    t.integer(u"Em_Codigo"_s).text(u"Em_CodItem"_s, 2).text(u"Em_Nome"_s);
    stamp(t, "Em_Usuario", "Em_UsuData", "Em_UsuHora");
    return t;
}

TableLayout layoutTerminal()
{
    TableLayout t(u"Terminal"_s, u"Te"_s, u"Te_Codigo"_s);
    t.integer(u"Te_Codigo"_s).text(u"Te_Nome"_s);
    stamp(t, "Te_Usuario", "Te_Data", "Te_Hora");
    // These texts come after the stamp, which here uses Te_Data and Te_Hora instead of the names
    // with Usu that most tables have.
    texts(t, {"Te_Razao", "Te_Endereco", "Te_Cidade", "Te_Estado", "Te_Cep", "Te_Bairro", "Te_Telefone", "Te_Fax",
              "Te_Contato", "Te_Obs1", "Te_Email", "Te_SuperVia", "Te_Mercante"});
    t.boolean(u"Te_Inativo"_s);
    return t;
}

// The port has two short codes of three characters, Po_Sigla before the stamp and Po_SiglaSUNAMAM
// after it; they are independent columns. Country and region are each kept as a code and a name.
TableLayout layoutPortos()
{
    TableLayout t(u"Portos"_s, u"Po"_s, u"Po_Codigo"_s);
    t.integer(u"Po_Codigo"_s)
        .text(u"Po_Nome"_s)
        .text(u"Po_Sigla"_s, 3)
        .text(u"Po_Obs1"_s)
        .text(u"Po_Obs2"_s)
        .integer(u"Po_Pais"_s)
        .text(u"Po_Tipo"_s);
    stamp(t, "Po_Usuario", "Po_Data", "Po_Hora");
    t.text(u"Po_SiglaSUNAMAM"_s, 3)
        .text(u"Po_PaisNome"_s)
        .text(u"Po_Invoice"_s)
        .text(u"Po_Desembaraco"_s)
        .text(u"Po_PcPgto"_s)
        .text(u"Po_SuperVia"_s)
        .text(u"Po_Mercante"_s)
        .text(u"Po_Estado"_s, 2)
        .integer(u"Po_RegiaoCod"_s)
        .text(u"Po_RegiaoNome"_s)
        .boolean(u"Po_Inativo"_s);
    return t;
}

// The order of these columns is part of the contract with the constructor, which takes the first
// 18 for the statements of qyOutClas. A column inserted before the end of that block pushes the
// last one out of every save, so a new column goes after it, or the constant is raised along with
// it.
TableLayout layoutTxOutClasse()
{
    TableLayout t(u"TxOutClasse"_s, u"To"_s, u"To_Codigo"_s);
    t.integer(u"To_Codigo"_s)
        .text(u"To_Nome"_s)
        .text(u"To_CtaContabil"_s, 30)
        .text(u"To_Referencia"_s, 20)
        .text(u"To_Modal"_s)
        .text(u"To_MblHbl"_s)
        .text(u"To_ExpImp"_s)
        .boolean(u"To_Resultado"_s)
        .boolean(u"To_Vendedor"_s)
        .boolean(u"To_Inativo"_s);
    stamp(t, "To_Usuario", "To_UsuData", "To_UsuHora");
    // Ten columns and the three of the stamp come before these five, which brings the count to 18,
    // the value of kOutClasStatementColumns.
    for (int n = 1; n <= 5; ++n)
        t.real(N("To_Imp", n));
    // Kept by the charge-class screen itself, outside qyOutClas's statements.
    t.boolean(u"To_Truck"_s).boolean(u"To_Agente"_s).text(u"To_OriDes"_s).text(u"To_BaseRateio"_s);
    return t;
}

// The columns of qyOutClas's insert and modify statements.
const int kOutClasStatementColumns = 18;

// Ties a charge class to a port: Top_CodTaxa and Top_PortoCod are the codes, and the port's name
// is copied beside its code. The layout declares no uniqueness for the pair.
TableLayout layoutTxOutPorto()
{
    TableLayout t(u"TxOutPorto"_s, u"Top"_s, u"Top_Codigo"_s);
    t.integer(u"Top_Codigo"_s).integer(u"Top_CodTaxa"_s).integer(u"Top_PortoCod"_s).text(u"Top_PortoNome"_s);
    stamp(t, "Top_Usuario", "Top_UsuData", "Top_UsuHora");
    return t;
}

// A second query over rows that exist, for the columns only it writes: a
// modify statement setting those columns, located by the key.
void modifyOnly(db::UpdateSql& up, const TableLayout& layout, const QStringList& columns)
{
    // The column list and the ban on deleting are set before setLayout, because it is the call
    // that receives them. The insert text is cleared after it, so that nothing it leaves there
    // remains: the query can change a row but neither add nor remove one.
    db::UpdateSql::Options o;
    o.only = columns;
    o.noDelete = true;
    up.setLayout(layout, o);
    up.InsertSQL.clear();
}

} // namespace

// The blocks below follow one order: name the query, give it a SELECT, build the saving statements
// from the layout, then call usePattern with the key column and the counter. Handlers are changed
// after usePattern, so that what is set here is what stays. A query given without data source and
// mode gets its data source by hand where it needs one.
TDM_Cad1::TDM_Cad1() : TDataModule(QStringLiteral("DM_Cad1"))
{
    qyAgenda.setObjectName(u"qyAgenda"_s);
    qyAgenda.SQL << u"SELECT * FROM Agenda"_s << u"ORDER BY Fantasia"_s;
    upAgenda.setLayout(declared("Agenda"));
    usePattern(qyAgenda, upAgenda, u"Codigo"_s, u"dbo.Agenda"_s, &DS_Agenda, &ModoAgenda);

    // The login log must never stop the screen that writes it: a failed write
    // is dropped without a word.
    qyLogSen.setObjectName(u"qyLogSen"_s);
    // The SELECT has no WHERE clause, so opening it unchanged would read the whole log.
    qyLogSen.SQL << u"SELECT * from S_LogSenha"_s;
    upLogSen.setLayout(declared("S_LogSenha"));
    // The last name is that of the counter, LogSenha, and not of the table, S_LogSenha; it agrees
    // with the counter given in layoutLogSenha.
    usePattern(qyLogSen, upLogSen, u"LS_Codigo"_s, u"dbo.LogSenha"_s);
    // The handler drops the pending change before it aborts. Without cancelUpdates the failed row
    // would stay in the cache and could be sent again with the next save.
    qyLogSen.onUpdateError = [](db::Query& q, const db::DbError&, db::UpdateKind) {
        q.cancelUpdates();
        return db::UpdateAction::Abort;
    };
    DS_LogSen.setDataSet(&qyLogSen);

    qyMoeda.setObjectName(u"qyMoeda"_s);
    qyMoeda.SQL << u"SELECT * from A_Moeda"_s;
    upMoeda.setLayout(declared("A_Moeda"));
    usePattern(qyMoeda, upMoeda, u"Mo_Codigo"_s, u"dbo.A_Moeda"_s, &DS_Moeda, &ModoMoeda);

    qyForn.setObjectName(u"qyForn"_s);
    qyForn.SQL << u"select * from Fornecedor"_s;
    upForn.setLayout(declared("Fornecedor"));
    usePattern(qyForn, upForn, u"Fo_Codigo"_s, u"dbo.Fornecedor"_s, &DS_Forn, &ModoForn);

    // The client record saves every column but the notes, which belong to the
    // notes screen (qyCliMe): a record save must not undo a note saved meanwhile.
    {
        const TableLayout& cliente = declared("Cliente");
        db::UpdateSql::Options o;
        o.only = cliente.columnNames();
        // The comparison is exact, so the spelling must be that of layoutCliente; with another
        // case nothing would be removed and the notes would go into the record's save.
        o.only.removeAll(u"Cl_Memo"_s);
        qyCliente.setObjectName(u"qyCliente"_s);
        qyCliente.SQL << u"select * from cliente"_s;
        upCliente.setLayout(cliente, o);
        usePattern(qyCliente, upCliente, u"Cl_Codigo"_s, u"dbo.Cliente"_s, &DS_Cliente, &ModoCliente);

        db::UpdateSql::Options me;
        // Of these columns just Cl_Memo is exclusive to this query. The two short notes and the
        // two dates are in the record's list as well, so they can be saved from either screen.
        me.only = QStringList{u"Cl_Codigo"_s, u"Cl_Obs1"_s, u"Cl_Obs2"_s, u"Cl_Memo"_s, u"Cl_Retorno"_s,
                              u"Cl_UltVisita"_s};
        me.noDelete = true;
        qyCliMe.setObjectName(u"qyCliMe"_s);
        qyCliMe.SQL << u"Select * from Cliente"_s;
        upCliMe.setLayout(cliente, me);
        // The empty key column and counter mean that this query draws no new codes: it works on
        // clients that qyCliente has created.
        usePattern(qyCliMe, upCliMe, QString(), QString(), &DS_CliMe, &ModoCliMe);
        qyCliMe.afterDelete = nullptr;
    }

    // A country is deleted only as it was read: every column must still hold
    // the value read, so a change another user saved meanwhile is not lost.
    {
        const TableLayout& bandeira = declared("Bandeira");
        qyBandeira.setObjectName(u"qyBandeira"_s);
        qyBandeira.SQL << u"select * from Bandeira"_s;
        upBandeira.setLayout(bandeira);
        // A copy, because the conditions are meant for one statement; the layout in the catalog
        // stays without them.
        TableLayout wholeRow = bandeira;
        // The key is left out since the statement already locates the row by it. The name is
        // compared without regard to case, so a different spelling of the key does not add it a
        // second time.
        for (const QString& c : bandeira.columnNames())
            if (c.compare(bandeira.key, Qt::CaseInsensitive) != 0)
                wholeRow.where(c);
        // Just the delete text is taken from the stricter layout. Modifying a country still uses
        // the statement built from the plain one, so a change by another user does not block it.
        upBandeira.DeleteSQL = db::UpdateSql(wholeRow).DeleteSQL;
        usePattern(qyBandeira, upBandeira, u"Codigo"_s, u"dbo.Bandeira"_s, &DS_Bandeira, &ModoBandeira);

        qyBandMe.setObjectName(u"qyBandMe"_s);
        qyBandMe.SQL << u"select * from Bandeira"_s;
        // Saves the picture alone, so storing one does not rewrite the country's other columns.
        modifyOnly(upBandMe, bandeira, {u"Bandeira"_s});
        usePattern(qyBandMe, upBandMe, QString(), QString());
        qyBandMe.afterDelete = nullptr;
        // With no handler here, a failed picture save is not treated by the one usePattern may
        // have set.
        qyBandMe.onUpdateError = nullptr;
        DS_BandMe.setDataSet(&qyBandMe);
    }

    qyCidade.setObjectName(u"qyCidade"_s);
    // This word is no statement, so SQL has to be assigned before the query is opened. The saving
    // statements do not depend on it, as they come from the layout.
    qyCidade.SQL << u"dinamica"_s;
    upCidade.setLayout(declared("Cidade"));
    usePattern(qyCidade, upCidade, u"Ci_Codigo"_s, u"dbo.Cidade"_s, &DS_Cidade, &ModoCidade);

    qyVendedor.setObjectName(u"qyVendedor"_s);
    qyVendedor.SQL << u"Select * from Vendedor"_s;
    upVendedor.setLayout(declared("Vendedor"));
    usePattern(qyVendedor, upVendedor, u"Ve_Codigo"_s, u"dbo.Vendedor"_s, &DS_Vendedor, &ModoVendedor);

    qyEmail.setObjectName(u"qyEmail"_s);
    qyEmail.SQL << u"SELECT * from Email"_s;
    upEmail.setLayout(declared("Email"));
    usePattern(qyEmail, upEmail, u"Em_Codigo"_s, u"dbo.Email"_s, &DS_Email, &ModoEmail);

    qyMotorista.setObjectName(u"qyMotorista"_s);
    qyMotorista.SQL << u"SELECT * from S_Motorista"_s;
    upMotorista.setLayout(declared("S_Motorista"));
    usePattern(qyMotorista, upMotorista, u"Mot_Codigo"_s, u"dbo.S_Motorista"_s, &DS_Motorista, &ModoMotorista);

    // No SELECT is given, so the caller has to assign one before opening, and it must read
    // Mot_Codigo, by which the modify statement finds the row.
    qyMotAg.setObjectName(u"qyMotAg"_s);
    modifyOnly(upMotAg, declared("S_Motorista"), {u"Mot_Agenda"_s});
    usePattern(qyMotAg, upMotAg, QString(), QString(), &DS_MotAg, &ModoMotAg);
    qyMotAg.afterDelete = nullptr;

    qyVeiculo.setObjectName(u"qyVeiculo"_s);
    qyVeiculo.SQL << u"SELECT * from S_Veiculo"_s;
    upVeiculo.setLayout(declared("S_Veiculo"));
    usePattern(qyVeiculo, upVeiculo, u"Vei_Codigo"_s, u"dbo.S_Veiculo"_s, &DS_Veiculo, &ModoVeiculo);

    // Set up like qyMotAg: without a SELECT, and needing Vei_Codigo among the columns read.
    qyVeiAg.setObjectName(u"qyVeiAg"_s);
    modifyOnly(upVeiAg, declared("S_Veiculo"), {u"Vei_Agenda"_s});
    usePattern(qyVeiAg, upVeiAg, QString(), QString(), &DS_VeiAg, &ModoVeiAg);
    qyVeiAg.afterDelete = nullptr;

    qyTpVei.setObjectName(u"qyTpVei"_s);
    qyTpVei.SQL << u"SELECT * from S_TipoVeiculo"_s;
    upTpVei.setLayout(declared("S_TipoVeiculo"));
    usePattern(qyTpVei, upTpVei, u"TpVei_Codigo"_s, u"dbo.S_TipoVeiculo"_s, &DS_TpVei, &ModoTpVei);

    qyMerca.setObjectName(u"qyMerca"_s);
    qyMerca.SQL << u"SELECT * from Mercadoria"_s;
    upMerca.setLayout(declared("Mercadoria"));
    usePattern(qyMerca, upMerca, u"Mc_Codigo"_s, u"dbo.Mercadoria"_s, &DS_Merca, &ModoMerca);

    qyEmbala.setObjectName(u"qyEmbala"_s);
    qyEmbala.SQL << u"SELECT * from Embalagem"_s;
    upEmbala.setLayout(declared("Embalagem"));
    usePattern(qyEmbala, upEmbala, u"Em_Codigo"_s, u"dbo.Embalagem"_s, &DS_Embala, &ModoEmbala);

    qyTerminal.setObjectName(u"qyTerminal"_s);
    qyTerminal.SQL << u"SELECT * from Terminal"_s;
    upTerminal.setLayout(declared("Terminal"));
    usePattern(qyTerminal, upTerminal, u"Te_Codigo"_s, u"dbo.Terminal"_s, &DS_Terminal, &ModoTerminal);

    qyPorto.setObjectName(u"qyPorto"_s);
    // The text is just an SQL comment, so here too a SELECT has to be assigned before opening.
    qyPorto.SQL << u"-- dinamica"_s;
    upPorto.setLayout(declared("Portos"));
    usePattern(qyPorto, upPorto, u"Po_Codigo"_s, u"dbo.Portos"_s, &DS_Porto, &ModoPorto);

    {
        const TableLayout& classe = declared("TxOutClasse");
        db::UpdateSql::Options o;
        // Cuts the list by position and not by name: it runs from To_Codigo to To_Imp5, and the
        // four columns from To_Truck on are left out of the saving statements.
        o.only = classe.columnNames().mid(0, kOutClasStatementColumns);
        qyOutClas.setObjectName(u"qyOutClas"_s);
        qyOutClas.SQL << u"SELECT * from TxOutClasse"_s;
        upOutClas.setLayout(classe, o);
        usePattern(qyOutClas, upOutClas, u"To_Codigo"_s, u"dbo.TxOutClasse"_s, &DS_OutClas, &ModoOutClas);
    }

    qyOutPor.setObjectName(u"qyOutPor"_s);
    qyOutPor.SQL << u"SELECT * from TxOutPorto"_s;
    upOutPor.setLayout(declared("TxOutPorto"));
    usePattern(qyOutPor, upOutPor, u"Top_Codigo"_s, u"dbo.TxOutPorto"_s);
    // Connected by hand, since usePattern was given neither a data source nor a mode for this
    // query.
    DS_OutPor.setDataSet(&qyOutPor);

    qyChange.setObjectName(u"qyChange"_s);
    // This query and qyBusca get a connection and nothing more: no layout, key or counter, so no
    // saving statement is prepared for them here.
    qyChange.setConnection(&data::connection());
    DS_Change.setDataSet(&qyChange);

    qyBusca.setObjectName(u"qyBusca"_s);
    qyBusca.setConnection(&data::connection());
}

void TDM_Cad1::AbreMoedasAtivas()
{
    // Closed first, because the statement is replaced while the query may still be open from an
    // earlier call. The new statement stays in qyMoeda afterwards, so a later plain open() lists
    // the active currencies again and not the whole table.
    qyMoeda.close();
    // A row whose Mo_Inativo is NULL is left out, for NULL = false is not true in SQL.
    qyMoeda.SQL = QStringList{u"SELECT * from A_Moeda"_s, u"where Mo_Inativo = :pp1"_s, u"Order by Mo_Sigla"_s};
    // The value is set after the text is assigned, since pp1 exists only in the new statement.
    qyMoeda.paramByName(u"pp1"_s).setAsBoolean(false);
    qyMoeda.open();
}

void TDM_Cad1::declareLayouts(db::Catalog& catalog)
{
    // The columns the registration filters search by their start.
    auto searched = [](TableLayout t, std::initializer_list<const char*> cols) {
        // Each column is declared by a call of its own, so it can be searched alone; one call with
        // the whole list would describe the columns together. The layout is taken by value and
        // returned, so the layout functions stay free of search settings.
        for (const char* c : cols)
            t.searchedByPrefix({QString::fromUtf8(c)});
        return t;
    };
    // The names are those of the columns, which for this table have no prefix.
    catalog.add(searched(layoutBandeira(), {"Pais", "Capital"}));
    // Contacts are added without a prefix search, as are the login log, e-mails, goods, packaging
    // and both charge tables; a filter by the first characters added for one of them should be
    // declared here as well.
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
    // Added whole, with the four columns that qyOutClas does not save, so the catalog knows them
    // too.
    catalog.add(layoutTxOutClasse());
    catalog.add(layoutTxOutPorto());
}
