#include "U_DM_Geral.h"

#include "data/SessionLink.h"
#include "platform/db/Layout.h"

using namespace Qt::StringLiterals;

using db::TableLayout;

namespace {

QString N(const char* s, int n) { return QString::fromLatin1(s) + QString::number(n); }

void flags(TableLayout& t, const char* stem, int from, int to)
{
    for (int n = from; n <= to; ++n)
        t.boolean(N(stem, n));
}

TableLayout layoutCadSenha()
{
    TableLayout t(u"CadSenha"_s, u"SEN"_s, u"SEN_Codigo"_s);
    t.integer(u"SEN_Codigo"_s)
        .text(u"SEN_NOME"_s)
        .text(u"SEN_ASSINA"_s)
        .text(u"SEN_SENHA"_s) // unbounded: it will hold a password hash, not the typed password
        .text(u"SEN_CPF"_s);
    flags(t, "Nivel", 1, 25);
    t.text(u"Sen_Email"_s)
        .text(u"Sen_Telefone"_s)
        .text(u"Sen_Fax"_s)
        .text(u"Sen_Departamento"_s)
        .text(u"Sen_Cidade"_s)
        .text(u"Sen_Credenc"_s)
        .text(u"Empresa"_s)
        .text(u"RegDMM"_s);
    flags(t, "Nivel", 26, 40);
    t.text(u"Filial"_s)
        .integer(u"FilialCod"_s)
        .text(u"Supervisor"_s)
        .text(u"VendNome"_s)
        .integer(u"VendCod"_s)
        .boolean(u"Sen_Inativo"_s)
        .boolean(u"Sen_AuthType"_s)
        .text(u"Sen_AuthUser"_s)
        .text(u"Sen_AuthPass"_s)
        .date(u"Sen_Altera"_s)
        .integer(u"Sen_Prazo"_s)
        .boolean(u"Sen_HostBit"_s)
        .text(u"Sen_HostNovo"_s)
        .integer(u"Sen_Idioma"_s)
        .text(u"Sen_PerfilNome"_s)
        .integer(u"Sen_PerfilCod"_s)
        .date(u"Sen_PerfilData"_s)
        .integer(u"Sen_PerfilCod_Truck"_s)
        .text(u"Sen_PerfilNome_Truck"_s)
        .date(u"Sen_PerfilData_Truck"_s)
        .boolean(u"Sen_SSLBit"_s)
        .text(u"Sen_PortaEmail"_s)
        // Carried for the sibling programs; nothing here reads them.
        .text(u"SEN_JointVent"_s)
        .text(u"Sen_JV_Vendedor"_s);
    // The login finds a user by name: two users with one name would make the
    // login pick either, and the user screen's own check is only a select that
    // another workstation can overtake.
    t.index({u"SEN_NOME"_s}, true);
    // The password, its date and the inactive flag belong to the screens that
    // change them; every other save of the user row leaves them as stored.
    t.whenChanged(u"SEN_SENHA"_s).whenChanged(u"Sen_Altera"_s).whenChanged(u"Sen_Inativo"_s);
    return t;
}

TableLayout layoutSenhaPorto()
{
    TableLayout t(u"SenhaPorto"_s, u"SP"_s, u"SP_Codigo"_s);
    t.integer(u"SP_Codigo"_s).integer(u"SP_CodSenha"_s).integer(u"SP_CodPorto"_s);
    t.where(u"SP_CodSenha"_s);
    return t;
}

TableLayout layoutSenhaNivel()
{
    TableLayout t(u"S_CadSenhaNivel"_s, QString(), u"Codigo"_s);
    t.integer(u"Codigo"_s).integer(u"CodSenha"_s);
    flags(t, "Nivel", 1, 100);
    t.where(u"CodSenha"_s);
    // One rights row per user: the rights are read from "the" row of the user,
    // so a second row (two workstations creating it at once) must be refused.
    t.index({u"CodSenha"_s}, true);
    return t;
}

TableLayout layoutSenhaPerfil()
{
    TableLayout t(u"S_CadSenhaPerfil"_s, u"Pe"_s, u"Pe_Codigo"_s);
    t.integer(u"Pe_Codigo"_s)
        .text(u"Pe_Nome"_s)
        .text(u"Pe_Usuario"_s)
        .date(u"Pe_UsuData"_s)
        .time(u"Pe_UsuHora"_s);
    flags(t, "Pe_Nivel", 1, 100);
    // Users are given a profile by its name; the profile screen's check for a
    // repeated name is only a select, so the database keeps the names apart.
    t.index({u"Pe_Nome"_s}, true);
    return t;
}

TableLayout layoutCliFinanceiro()
{
    TableLayout t(u"CliFinanceiro"_s, u"ClFi"_s, u"ClFi_Codigo"_s);
    t.integer(u"ClFi_Codigo"_s).integer(u"ClFi_CodCli"_s).text(u"ClFi_CliFanta"_s);
    for (const char* stem : {"ClFi_Banco", "ClFi_Agencia", "ClFi_CC", "ClFi_Bene"})
        for (int n = 1; n <= 4; ++n)
            t.text(N(stem, n));
    t.text(u"ClFi_Obs1"_s)
        .text(u"ClFi_Obs2"_s)
        .text(u"ClFi_Usu"_s)
        .date(u"ClFi_UsuData"_s)
        .time(u"ClFi_UsuHora"_s);
    for (const char* stem : {"ClFi_PFPJ", "ClFi_CNPJ"})
        for (int n = 1; n <= 4; ++n)
            t.text(N(stem, n));
    t.where(u"ClFi_CodCli"_s);
    return t;
}

TableLayout layoutTaxas()
{
    TableLayout t(u"A_Taxas"_s, u"Tx"_s, u"Tx_Codigo"_s);
    t.integer(u"Tx_Codigo"_s)
        .date(u"Tx_Data"_s)
        .text(u"Tx_Aeroporto"_s) // carried for the sibling air program
        .text(u"Tx_Usuario"_s)
        .date(u"Tx_UsuData"_s)
        .time(u"Tx_UsuHora"_s);
    return t;
}

TableLayout layoutTaxasDet()
{
    TableLayout t(u"A_TaxasDet"_s, u"TxDt"_s, u"TxDt_Codigo"_s);
    t.integer(u"TxDt_Codigo"_s)
        .integer(u"TxDt_CodTaxa"_s)
        .integer(u"TxDt_Moeda"_s)
        .real(u"TxDt_Taxa"_s)
        .text(u"TxDt_Usuario"_s)
        .date(u"TxDt_UsuData"_s)
        .time(u"TxDt_UsuHora"_s);
    t.where(u"TxDt_CodTaxa"_s);
    return t;
}

// The cost-payment screens create and drop it on the connection; rows are
// located by currency, one row per currency.
TableLayout layoutNewTxPgto()
{
    TableLayout t(u"NewTxPgto"_s, u"Ntp"_s, u"Ntp_Moeda"_s);
    t.temporary = true;
    t.date(u"Ntp_Data"_s).integer(u"Ntp_Moeda"_s).real(u"Ntp_Taxa"_s);
    return t;
}

} // namespace

QString TDM_Geral::selectSenha()
{
    QStringList cols = declared("CadSenha").columnNames();
    cols.removeAll(u"Sen_AuthPass"_s);
    return u"SELECT "_s + cols.join(u", "_s)
        + u", CASE WHEN COALESCE(Sen_AuthPass, '') = '' THEN 0 ELSE 1 END AS Sen_AuthPassSet from CadSenha"_s;
}

void TDM_Geral::abreEmailsDono(db::Query& q, int codigo, const QString& tabela)
{
    q.close();
    q.SQL = QStringList{u"SELECT * from EMail"_s, u"where Em_CodCliente = :ppCod"_s, u"and Em_NomeTabela = :ppTbl"_s};
    q.paramByName(u"ppCod"_s).setAsInteger(codigo);
    q.paramByName(u"ppTbl"_s).setAsString(tabela);
    q.open();
}

TDM_Geral::TDM_Geral() : TDataModule(QStringLiteral("DM_Geral"))
{
    qySenha.setObjectName(u"qySenha"_s);
    qySenha.SQL << selectSenha() << u"Order by Sen_Nome"_s;
    // The statements leave the mail password out as well, so a save keeps
    // the stored one and a new user starts without one.
    db::UpdateOptions semSenhaEmail;
    semSenhaEmail.only = declared("CadSenha").columnNames();
    semSenhaEmail.only.removeAll(u"Sen_AuthPass"_s);
    upSenha.setLayout(declared("CadSenha"), semSenhaEmail);
    usePattern(qySenha, upSenha, u"SEN_Codigo"_s, u"dbo.CadSenha"_s, &DS_Senha, &ModoSenha);

    qySenPor.setObjectName(u"qySenPor"_s);
    qySenPor.SQL << u"select * from SenhaPorto"_s;
    upSenPor.setLayout(declared("SenhaPorto"));
    usePattern(qySenPor, upSenPor, u"SP_Codigo"_s, u"dbo.SenhaPorto"_s);
    DS_SenPor.setDataSet(&qySenPor); // no state word: no screen shows one for it

    qySenNivel.setObjectName(u"qySenNivel"_s);
    qySenNivel.SQL << u"select * from S_CadSenhaNivel"_s;
    upSenNivel.setLayout(declared("S_CadSenhaNivel"));
    usePattern(qySenNivel, upSenNivel, u"Codigo"_s, u"dbo.S_CadSenhaNivel"_s, &DS_SenNivel, &ModoSenNivel);

    qyPerfil.setObjectName(u"qyPerfil"_s);
    qyPerfil.SQL << u"Select * from S_CadSenhaPerfil"_s;
    upPerfil.setLayout(declared("S_CadSenhaPerfil"));
    usePattern(qyPerfil, upPerfil, u"Pe_Codigo"_s, u"dbo.S_CadSenhaPerfil"_s, &DS_Perfil, &ModoPerfil);

    qyEmail.setObjectName(u"qyEmail"_s);
    qyEmail.SQL << u"select * from Email"_s;
    upEmail.setLayout(declared("Email"));
    usePattern(qyEmail, upEmail, u"Em_Codigo"_s, u"dbo.Email"_s, &DS_Email);

    // The bank data screen used to run without an update-error handler: a
    // rejected save stayed pending and went in again, unseen, with the next
    // save of another client. It now fails like every other save: the change is
    // dropped and the user is told the server refused it.
    qyCliBco.setObjectName(u"qyCliBco"_s);
    qyCliBco.SQL << u"SELECT * from CliFinanceiro"_s;
    upCliBco.setLayout(declared("CliFinanceiro"));
    usePattern(qyCliBco, upCliBco, u"ClFi_Codigo"_s, u"dbo.CliFinanceiro"_s, &DS_CliBco, &ModoCliBco);

    qyTaxas.setObjectName(u"qyTaxas"_s);
    qyTaxas.SQL << u"SELECT * from A_Taxas"_s;
    upTaxas.setLayout(declared("A_Taxas"));
    usePattern(qyTaxas, upTaxas, u"Tx_Codigo"_s, u"dbo.A_Taxas"_s, &DS_Taxas, &ModoTaxas);

    qyTxDet.setObjectName(u"qyTxDet"_s);
    qyTxDet.SQL << u"SELECT * from A_TaxasDet"_s;
    upTxDet.setLayout(declared("A_TaxasDet"));
    usePattern(qyTxDet, upTxDet, u"TxDt_Codigo"_s, u"dbo.A_TaxasDet"_s, &DS_TxDet);

    // The caller's temporary table: no key to draw, and no screen deletes
    // through it, so its delete statement empties the table.
    qyTxNew.setObjectName(u"qyTxNew"_s);
    db::UpdateSql::Options txNew;
    txNew.deleteWithoutWhere = true;
    UpTxNew.setLayout(declared("NewTxPgto"), txNew);
    usePattern(qyTxNew, UpTxNew, u"Ntp_Moeda"_s, QString(), &DS_TxNew);

    usePlain(qyChama, "qyChama", true, {}, &DS_Chama);
    usePlain(qyBusca, "qyBusca", false, {u"Montada"_s});
    usePlain(qyMostra, "qyMostra", false, {u"dinamica"_s}, &DS_Mostra);
    usePlain(qyPesq, "qyPesq", false, {u"dinamica"_s}, &DS_Pesq);
    usePlain(qyRec1, "qyRec1", true, {}, &DS_Rec1);
    usePlain(qyRec2, "qyRec2", true, {}, &DS_Rec2);
    usePlain(qyHou, "qyHou", false, {});
}

void TDM_Geral::declareLayouts(db::Catalog& catalog)
{
    catalog.add(layoutCadSenha());
    catalog.add(layoutSenhaPorto());
    catalog.add(layoutSenhaNivel());
    catalog.add(layoutSenhaPerfil());
    catalog.add(layoutCliFinanceiro());
    catalog.add(layoutTaxas());
    catalog.add(layoutTaxasDet());
    catalog.add(layoutNewTxPgto());
}
