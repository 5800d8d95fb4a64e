#include "U_DM_Geral.h"

#include "core/Session.h"
#include "platform/db/Layout.h"

using db::TableLayout;

namespace {

QString S(const char* s) { return QString::fromLatin1(s); }
QString N(const char* s, int n) { return QString::fromLatin1(s) + QString::number(n); }

void flags(TableLayout& t, const char* stem, int from, int to)
{
    for (int n = from; n <= to; ++n)
        t.boolean(N(stem, n));
}

TableLayout layoutCadSenha()
{
    TableLayout t(S("CadSenha"), S("SEN"), S("SEN_Codigo"));
    t.integer(S("SEN_Codigo"))
        .text(S("SEN_NOME"))
        .text(S("SEN_ASSINA"))
        .text(S("SEN_SENHA")) // unbounded: it will hold a password hash, not the typed password
        .text(S("SEN_CPF"));
    flags(t, "Nivel", 1, 25);
    t.text(S("Sen_Email"))
        .text(S("Sen_Telefone"))
        .text(S("Sen_Fax"))
        .text(S("Sen_Departamento"))
        .text(S("Sen_Cidade"))
        .text(S("Sen_Credenc"))
        .text(S("Empresa"))
        .text(S("RegDMM"));
    flags(t, "Nivel", 26, 40);
    t.text(S("Filial"))
        .integer(S("FilialCod"))
        .text(S("Supervisor"))
        .text(S("VendNome"))
        .integer(S("VendCod"))
        .boolean(S("Sen_Inativo"))
        .boolean(S("Sen_AuthType"))
        .text(S("Sen_AuthUser"))
        .text(S("Sen_AuthPass"))
        .date(S("Sen_Altera"))
        .integer(S("Sen_Prazo"))
        .boolean(S("Sen_HostBit"))
        .text(S("Sen_HostNovo"))
        .integer(S("Sen_Idioma"))
        .text(S("Sen_PerfilNome"))
        .integer(S("Sen_PerfilCod"))
        .date(S("Sen_PerfilData"))
        .integer(S("Sen_PerfilCod_Truck"))
        .text(S("Sen_PerfilNome_Truck"))
        .date(S("Sen_PerfilData_Truck"))
        .boolean(S("Sen_SSLBit"))
        .text(S("Sen_PortaEmail"))
        // Carried for the sibling programs; nothing here reads them.
        .text(S("SEN_JointVent"))
        .text(S("Sen_JV_Vendedor"));
    // The login finds a user by name: two users with one name would make the
    // login pick either, and the user screen's own check is only a select that
    // another workstation can overtake.
    t.index({S("SEN_NOME")}, true);
    // The password, its date and the inactive flag belong to the screens that
    // change them; every other save of the user row leaves them as stored.
    t.whenChanged(S("SEN_SENHA")).whenChanged(S("Sen_Altera")).whenChanged(S("Sen_Inativo"));
    return t;
}

TableLayout layoutSenhaPorto()
{
    TableLayout t(S("SenhaPorto"), S("SP"), S("SP_Codigo"));
    t.integer(S("SP_Codigo")).integer(S("SP_CodSenha")).integer(S("SP_CodPorto"));
    t.where(S("SP_CodSenha"));
    return t;
}

TableLayout layoutSenhaNivel()
{
    TableLayout t(S("S_CadSenhaNivel"), QString(), S("Codigo"));
    t.integer(S("Codigo")).integer(S("CodSenha"));
    flags(t, "Nivel", 1, 100);
    t.where(S("CodSenha"));
    // One rights row per user: the rights are read from "the" row of the user,
    // so a second row (two workstations creating it at once) must be refused.
    t.index({S("CodSenha")}, true);
    return t;
}

TableLayout layoutSenhaPerfil()
{
    TableLayout t(S("S_CadSenhaPerfil"), S("Pe"), S("Pe_Codigo"));
    t.integer(S("Pe_Codigo"))
        .text(S("Pe_Nome"))
        .text(S("Pe_Usuario"))
        .date(S("Pe_UsuData"))
        .time(S("Pe_UsuHora"));
    flags(t, "Pe_Nivel", 1, 100);
    // Users are given a profile by its name; the profile screen's check for a
    // repeated name is only a select, so the database keeps the names apart.
    t.index({S("Pe_Nome")}, true);
    return t;
}

TableLayout layoutCliFinanceiro()
{
    TableLayout t(S("CliFinanceiro"), S("ClFi"), S("ClFi_Codigo"));
    t.integer(S("ClFi_Codigo")).integer(S("ClFi_CodCli")).text(S("ClFi_CliFanta"));
    for (const char* stem : {"ClFi_Banco", "ClFi_Agencia", "ClFi_CC", "ClFi_Bene"})
        for (int n = 1; n <= 4; ++n)
            t.text(N(stem, n));
    t.text(S("ClFi_Obs1"))
        .text(S("ClFi_Obs2"))
        .text(S("ClFi_Usu"))
        .date(S("ClFi_UsuData"))
        .time(S("ClFi_UsuHora"));
    for (const char* stem : {"ClFi_PFPJ", "ClFi_CNPJ"})
        for (int n = 1; n <= 4; ++n)
            t.text(N(stem, n));
    t.where(S("ClFi_CodCli"));
    return t;
}

TableLayout layoutTaxas()
{
    TableLayout t(S("A_Taxas"), S("Tx"), S("Tx_Codigo"));
    t.integer(S("Tx_Codigo"))
        .date(S("Tx_Data"))
        .text(S("Tx_Aeroporto")) // carried for the sibling air program
        .text(S("Tx_Usuario"))
        .date(S("Tx_UsuData"))
        .time(S("Tx_UsuHora"));
    return t;
}

TableLayout layoutTaxasDet()
{
    TableLayout t(S("A_TaxasDet"), S("TxDt"), S("TxDt_Codigo"));
    t.integer(S("TxDt_Codigo"))
        .integer(S("TxDt_CodTaxa"))
        .integer(S("TxDt_Moeda"))
        .real(S("TxDt_Taxa"))
        .text(S("TxDt_Usuario"))
        .date(S("TxDt_UsuData"))
        .time(S("TxDt_UsuHora"));
    t.where(S("TxDt_CodTaxa"));
    return t;
}

// The cost-payment screens create and drop it on the connection; rows are
// located by currency, one row per currency.
TableLayout layoutNewTxPgto()
{
    TableLayout t(S("NewTxPgto"), S("Ntp"), S("Ntp_Moeda"));
    t.temporary = true;
    t.date(S("Ntp_Data")).integer(S("Ntp_Moeda")).real(S("Ntp_Taxa"));
    return t;
}

const TableLayout& declared(const char* table)
{
    const TableLayout* t = session().catalog().table(S(table));
    Q_ASSERT_X(t, "TDM_Geral", table);
    return *t;
}

// A query whose statement the screens write: no update object, no handlers.
void general(db::Query& q, const char* name, bool cached, const QStringList& design, db::DataSource* ds = nullptr)
{
    q.setObjectName(S(name));
    q.setConnection(&session().connection());
    q.cachedUpdates = cached;
    q.SQL = design;
    if (ds)
        ds->setDataSet(&q);
}

} // namespace

TDM_Geral::TDM_Geral() : TDataModule(QStringLiteral("DM_Geral"))
{
    qySenha.setObjectName(S("qySenha"));
    qySenha.SQL << S("SELECT * from CadSenha") << S("Order by Sen_Nome");
    upSenha.setLayout(declared("CadSenha"));
    usePattern(qySenha, upSenha, S("SEN_Codigo"), S("dbo.CadSenha"), &DS_Senha, &ModoSenha);

    qySenPor.setObjectName(S("qySenPor"));
    qySenPor.SQL << S("select * from SenhaPorto");
    upSenPor.setLayout(declared("SenhaPorto"));
    usePattern(qySenPor, upSenPor, S("SP_Codigo"), S("dbo.SenhaPorto"));
    DS_SenPor.setDataSet(&qySenPor); // no state word: no screen shows one for it

    qySenNivel.setObjectName(S("qySenNivel"));
    qySenNivel.SQL << S("select * from S_CadSenhaNivel");
    upSenNivel.setLayout(declared("S_CadSenhaNivel"));
    usePattern(qySenNivel, upSenNivel, S("Codigo"), S("dbo.S_CadSenhaNivel"), &DS_SenNivel, &ModoSenNivel);

    qyPerfil.setObjectName(S("qyPerfil"));
    qyPerfil.SQL << S("Select * from S_CadSenhaPerfil");
    upPerfil.setLayout(declared("S_CadSenhaPerfil"));
    usePattern(qyPerfil, upPerfil, S("Pe_Codigo"), S("dbo.S_CadSenhaPerfil"), &DS_Perfil, &ModoPerfil);

    qyEmail.setObjectName(S("qyEmail"));
    qyEmail.SQL << S("select * from Email");
    upEmail.setLayout(declared("Email"));
    usePattern(qyEmail, upEmail, S("Em_Codigo"), S("dbo.Email"), &DS_Email);

    // The bank data screen used to run without an update-error handler: a
    // rejected save stayed pending and went in again, unseen, with the next
    // save of another client. It now fails like every other save: the change is
    // dropped and the user is told the server refused it.
    qyCliBco.setObjectName(S("qyCliBco"));
    qyCliBco.SQL << S("SELECT * from CliFinanceiro");
    upCliBco.setLayout(declared("CliFinanceiro"));
    usePattern(qyCliBco, upCliBco, S("ClFi_Codigo"), S("dbo.CliFinanceiro"), &DS_CliBco, &ModoCliBco);

    qyTaxas.setObjectName(S("qyTaxas"));
    qyTaxas.SQL << S("SELECT * from A_Taxas");
    upTaxas.setLayout(declared("A_Taxas"));
    usePattern(qyTaxas, upTaxas, S("Tx_Codigo"), S("dbo.A_Taxas"), &DS_Taxas, &ModoTaxas);

    qyTxDet.setObjectName(S("qyTxDet"));
    qyTxDet.SQL << S("SELECT * from A_TaxasDet");
    upTxDet.setLayout(declared("A_TaxasDet"));
    usePattern(qyTxDet, upTxDet, S("TxDt_Codigo"), S("dbo.A_TaxasDet"), &DS_TxDet);

    // The caller's temporary table: no key to draw, and no screen deletes
    // through it, so its delete statement empties the table.
    qyTxNew.setObjectName(S("qyTxNew"));
    db::UpdateSql::Options txNew;
    txNew.deleteWithoutWhere = true;
    upTxNew.setLayout(declared("NewTxPgto"), txNew);
    usePattern(qyTxNew, upTxNew, S("Ntp_Moeda"), QString(), &DS_TxNew);

    general(qyChama, "qyChama", true, {}, &DS_Chama);
    general(qyBusca, "qyBusca", false, {S("Montada")});
    general(qyMostra, "qyMostra", false, {S("dinamica")}, &DS_Mostra);
    general(qyPesq, "qyPesq", false, {S("dinamica")}, &DS_Pesq);
    general(qyRec1, "qyRec1", true, {}, &DS_Rec1);
    general(qyRec2, "qyRec2", true, {}, &DS_Rec2);
    general(qyHou, "qyHou", false, {});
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
