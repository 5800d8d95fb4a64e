#include "U_DM_Inv.h"

#include "data/SessionLink.h"
#include "platform/db/Layout.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Sql.h"
#include "platform/text/Rounding.h"

using namespace Qt::StringLiterals;

using db::TableLayout;

namespace {

// An agent invoice, sent or received, in the order of its insert; the
// columns this program does not set are carried unchanged.
TableLayout layoutInvoice()
{
    TableLayout t(QStringLiteral("S_Invoice"), QStringLiteral("Inv"), QStringLiteral("Inv_Codigo"));
    t.integer(QStringLiteral("Inv_Codigo"))
        .integer(QStringLiteral("Inv_CodMaster"))
        .integer(QStringLiteral("Inv_CodHouse"))
        .date(QStringLiteral("Inv_DataInvoice"))
        .text(QStringLiteral("Inv_NumeroInvoice"))
        .text(QStringLiteral("Inv_FaturaTipo"))
        .real(QStringLiteral("Inv_Cubagem"))
        .real(QStringLiteral("Inv_PesoTot"))
        .real(QStringLiteral("Inv_Taxavel"))
        .real(QStringLiteral("Inv_InvoiceTot"))
        .text(QStringLiteral("Inv_DebCre"))
        .integer(QStringLiteral("Inv_AgenteCod"))
        .text(QStringLiteral("Inv_AgenteFanta"))
        .text(QStringLiteral("Inv_AgenteNome"))
        .text(QStringLiteral("Inv_AgenteLin1"))
        .text(QStringLiteral("Inv_AgenteLin2"))
        .text(QStringLiteral("Inv_AgenteLin3"))
        .integer(QStringLiteral("Inv_QuantReser"))
        .text(QStringLiteral("Inv_Referencia"))
        .text(QStringLiteral("Inv_TipoImExAg"))
        .text(QStringLiteral("Inv_TipoMasHou"))
        .text(QStringLiteral("Inv_TipoRecEmi"))
        .text(QStringLiteral("Inv_TipoEsp"))
        .integer(QStringLiteral("Inv_Moeda"))
        .real(QStringLiteral("Inv_PgtoTaxa"))
        .text(QStringLiteral("Inv_PgtoMoeda"))
        .real(QStringLiteral("Inv_PgtoValor"))
        .date(QStringLiteral("Inv_PgtoData"))
        .text(QStringLiteral("Inv_PgtoUsuario"))
        .date(QStringLiteral("Inv_PgtoUsuData"))
        .time(QStringLiteral("Inv_PgtoUsuHora"))
        .text(QStringLiteral("Inv_StatusTipo"))
        .text(QStringLiteral("Inv_StatusNome"))
        .date(QStringLiteral("Inv_StatusData"))
        .time(QStringLiteral("Inv_StatusHora"))
        .text(QStringLiteral("Inv_Usuario"))
        .date(QStringLiteral("Inv_UsuData"))
        .time(QStringLiteral("Inv_UsuHora"))
        .integer(QStringLiteral("Inv_Codpgto"))
        .memo(QStringLiteral("Inv_Obs"))
        .text(QStringLiteral("Inv_ObsUsu"))
        .date(QStringLiteral("Inv_ObsData"))
        .time(QStringLiteral("Inv_ObsHora"))
        .memo(QStringLiteral("Inv_DescriReserva"))
        .text(QStringLiteral("Inv_PgtoNome"))
        .real(QStringLiteral("Inv_TotFrtHouse"))
        .real(QStringLiteral("Inv_TotOtherHouse"))
        .real(QStringLiteral("Inv_TotFrtMaster"))
        .real(QStringLiteral("Inv_TotOtherMaster"))
        .real(QStringLiteral("Inv_ProfitAgente"))
        .text(QStringLiteral("Inv_Serie"))
        .integer(QStringLiteral("Inv_CodFilial"))
        .text(QStringLiteral("Inv_NomeFilial"))
        .text(QStringLiteral("Inv_FactCobr"))
        .real(QStringLiteral("Inv_TxUSD"))
        .real(QStringLiteral("Inv_TxEUR"))
        .index({QStringLiteral("Inv_CodHouse")})
        .index({QStringLiteral("Inv_CodMaster")})
        .index({QStringLiteral("Inv_Codpgto")})
        .index({QStringLiteral("Inv_NumeroInvoice")})
        // The settlement's search and the invoice report by a period of emission
        // dates, or by the typed start of a number or reference.
        .index({QStringLiteral("Inv_DataInvoice")})
        .searchedByPrefix({QStringLiteral("Inv_NumeroInvoice"), QStringLiteral("Inv_Referencia")});
    // The screen that issues an invoice stamps the observation on every save and leaves the
    // record stamp as the creation stamp; the received screen stamps each part
    // it changed. Only the three stamps together tell that another workstation
    // saved the row after it was read.
    for (const char* c : {"Inv_StatusNome", "Inv_StatusData", "Inv_StatusHora", "Inv_ObsUsu", "Inv_ObsData", "Inv_ObsHora"})
        t.where(QString::fromUtf8(c));
    return t;
}

// The lines of an issued invoice: a text, a debit, a credit and the charge
// class picked, sixteen of each. A row belongs to its invoice: a save of a row
// moved to another invoice meanwhile must fail.
TableLayout layoutInvoiceTotal()
{
    TableLayout t(u"S_InvoiceTotal"_s, u"It"_s, u"It_Codigo"_s);
    t.integer(u"It_Codigo"_s).integer(u"It_FaturaCodigo"_s);
    for (int n = 1; n <= 16; ++n)
        t.text(u"It_Linha"_s + QString::number(n));
    for (int n = 1; n <= 16; ++n)
        t.real(u"It_Debit"_s + QString::number(n));
    for (int n = 1; n <= 16; ++n)
        t.real(u"It_Credit"_s + QString::number(n));
    for (int n = 1; n <= 16; ++n)
        t.integer(u"It_CodClasse"_s + QString::number(n));
    t.where(u"It_FaturaCodigo"_s).index({u"It_FaturaCodigo"_s});
    return t;
}

// One settlement of one or more invoices, which hold its key in Inv_Codpgto.
TableLayout layoutInvoicePgto()
{
    TableLayout t(u"S_InvoicePgto"_s, u"Ipg"_s, u"Ipg_Codigo"_s);
    t.integer(u"Ipg_Codigo"_s)
        .date(u"Ipg_DtPagamento"_s)
        .memo(u"Ipg_Obs"_s)
        .real(u"Ipg_ValorPgto"_s)
        .integer(u"Ipg_MoedaPgto"_s)
        .real(u"Ipg_Taxadolar"_s)
        .real(u"Ipg_TaxaMoeda"_s)
        .text(u"Ipg_Usuario"_s)
        .date(u"Ipg_UsuData"_s)
        .time(u"Ipg_UsuHora"_s)
        .integer(u"Ipg_CodParcial"_s)
        .text(u"Ipg_MeioPgto"_s)
        // The bank movement the settlement posted (Cc_Codigo), which its
        // cancellation reverses.
        .integer(u"Ipg_CodCtaCor"_s)
        // The invoice report searches a period of settlement dates.
        .index({u"Ipg_DtPagamento"_s});
    return t;
}

TableLayout layoutInvoicePgtoMeioPg()
{
    TableLayout t(u"S_InvoicePgtoMeioPg"_s, u"IpMp"_s, u"IpMp_Codigo"_s);
    t.integer(u"IpMp_Codigo"_s)
        .integer(u"IpMp_CodPgto"_s)
        .date(u"IpMp_Data"_s)
        .integer(u"IpMp_CodBanco"_s)
        .text(u"IpMp_NomePago"_s, 20)
        .text(u"IpMp_Numero"_s, 50)
        .real(u"IpMp_Valor"_s)
        .integer(u"IpMp_Moeda"_s)
        .boolean(u"IpMp_DepCC"_s)
        .date(u"IpMp_Vencto"_s)
        .text(u"IpMp_AgentBco"_s, 30)
        .text(u"IpMp_AgentAg"_s, 30)
        .text(u"IpMp_AgentCC"_s, 30)
        .text(u"IpMp_AgentObs"_s, 100)
        .index({u"IpMp_CodPgto"_s});
    return t;
}

// The settlement form's list of means of payment, on the session's connection:
// the columns of a means of payment as stored, each as wide as its stored
// column, but the settlement's key, currency and deposit flag, which the copy
// under the settlement sets itself.
TableLayout layoutInvMeioPg(const TableLayout& meio)
{
    TableLayout t(u"InvMeioPg"_s, u"IpMp"_s, u"IpMp_Codigo"_s);
    t.temporary = true;
    for (const char* c : {"IpMp_Codigo", "IpMp_Data", "IpMp_CodBanco", "IpMp_NomePago", "IpMp_Numero", "IpMp_Valor",
                          "IpMp_Vencto", "IpMp_AgentBco", "IpMp_AgentAg", "IpMp_AgentCC", "IpMp_AgentObs"}) {
        const db::ColumnDef* d = meio.column(QString::fromUtf8(c));
        t.col(d->name, d->type, d->size);
    }
    return t;
}

// The copy of a deleted invoice, in the order of its insert. Each column named
// like an invoice column (Inv_ in place of Id_) takes that column's type, but
// the currency, which is kept as text.
const char* const kInvoiceDelete[] = {
    "Id_Codigo", "Id_CodMaster", "Id_CodHouse", "Id_DataInvoice", "Id_NumeroInvoice", "Id_FaturaTipo",
    "Id_Cubagem", "Id_PesoTot", "Id_Taxavel", "Id_InvoiceTot", "Id_DebCre", "Id_AgenteCod", "Id_AgenteFanta",
    "Id_AgenteNome", "Id_AgenteLin1", "Id_AgenteLin2", "Id_AgenteLin3", "Id_Carrier", "Id_Origem", "Id_Destino",
    "Id_MAWB", "Id_QuantReser", "Id_Referencia", "Id_TipoImExAg", "Id_TipoMasHou", "Id_TipoRecEmi", "Id_TipoEsp",
    "Id_Moeda", "Id_PgtoTaxa", "Id_PgtoMoeda", "Id_PgtoValor", "Id_PgtoData", "Id_PgtoUsuario", "Id_PgtoUsuData",
    "Id_PgtoUsuHora", "Id_StatusTipo", "Id_StatusNome", "Id_StatusData", "Id_StatusHora", "Id_Usuario",
    "Id_UsuData", "Id_UsuHora", "Id_Codpgto", "Id_Obs", "Id_ObsUsu", "Id_ObsData", "Id_ObsHora",
    "Id_DescriReserva", "Id_PgtoNome", "Id_TotFrtHouse", "Id_TotOtherHouse", "Id_TotFrtMaster",
    "Id_TotOtherMaster", "Id_ProfitAgente", "Id_DeleteObs", "Id_DeleteUsu", "Id_DeleteUsuData",
    "Id_DeleteUsuHora", "Id_CodFilial", "Id_NomeFilial", "Id_FactCobr", "Id_TxUSD", "Id_TxEUR", "Id_Serie",
};

// The invoice column a copy column is fed from; empty for the copy's own
// columns (key, deletion stamp, the columns without a source, the currency).
QString fonteCopia(const QString& coluna)
{
    static const QStringList proprias = {u"Id_Codigo"_s, u"Id_Moeda"_s};
    if (proprias.contains(coluna) || coluna.startsWith(u"Id_Delete"_s))
        return {};
    return u"Inv_"_s + coluna.mid(3);
}

TableLayout layoutInvoiceDelete(const TableLayout& invoice)
{
    TableLayout t(u"S_InvoiceDelete"_s, u"Id"_s, u"Id_Codigo"_s);
    for (const char* name : kInvoiceDelete) {
        const QString c = QString::fromUtf8(name);
        const db::ColumnDef* twin = invoice.column(fonteCopia(c));
        if (c == u"Id_Codigo"_s)
            t.integer(c);
        else if (twin)
            t.col(c, twin->type, twin->size);
        else if (c == u"Id_DeleteUsuData"_s)
            t.date(c);
        else if (c == u"Id_DeleteUsuHora"_s)
            t.time(c);
        else
            t.text(c);
    }
    return t;
}

// Details of received invoices: no screen uses them, so only the key.
TableLayout layoutInvoiceRecDet()
{
    TableLayout t(u"S_InvoiceRecDet"_s, u"FtRd"_s, u"FtRd_Codigo"_s);
    t.integer(u"FtRd_Codigo"_s);
    return t;
}

} // namespace

TDM_Inv::TDM_Inv() : TDataModule(u"DM_Inv"_s)
{
    struct Trio {
        db::Query& qy;
        const char* name;
        const char* table;
        db::UpdateSql& up;
        const char* key;
        db::DataSource& ds;
        QString& mode;
    };
    const Trio trios[] = {
        {qyInvoice, "qyInvoice", "S_Invoice", upInvoice, "Inv_Codigo", DS_Invoice, ModoInvoice},
        {qyInvTot, "qyInvTot", "S_InvoiceTotal", upInvTot, "It_Codigo", DS_InvTot, ModoInvTot},
        {qyInvPgto, "qyInvPgto", "S_InvoicePgto", upInvPgto, "Ipg_Codigo", DS_InvPgto, ModoInvPgto},
        {qyInvMPg, "qyInvMPg", "S_InvoicePgtoMeioPg", upInvMPg, "IpMp_Codigo", DS_InvMPg, ModoInvMPg},
        {qyInvDel, "qyInvDel", "S_InvoiceDelete", upInvDel, "Id_Codigo", DS_InvDel, ModoInvDel},
        {qyInvReDet, "qyInvReDet", "S_InvoiceRecDet", upInvReDet, "FtRd_Codigo", DS_InvReDet, ModoInvReDet},
    };
    for (const Trio& t : trios) {
        const QString table = QString::fromUtf8(t.table);
        t.qy.setObjectName(QString::fromUtf8(t.name));
        t.qy.SQL << u"SELECT * from "_s + table;
        db::UpdateSql::Options options;
        if (&t.up == &upInvoice) {
            // The settlement and its cancellation write these with their own
            // statements and leave the record stamp alone: an invoice saved
            // or deleted from a copy read before either never puts back what
            // they wrote, and fails instead of changing a settled invoice.
            options.modifyExclude << u"Inv_Codpgto"_s << u"Inv_PgtoNome"_s;
            options.compare = options.modifyExclude;
        }
        t.up.setLayout(declared(table), options);
        usePattern(t.qy, t.up, QString::fromUtf8(t.key), u"dbo."_s + table, &t.ds, &t.mode);
    }

    // A line amount of zero is stored as NULL, as the reports that sum the
    // lines expect; the key is drawn after.
    qyInvTot.beforePost = [draw = qyInvTot.beforePost](db::Query& q) {
        for (const char* kind : {"It_Debit", "It_Credit"})
            for (int n = 1; n <= 16; ++n) {
                const db::Field f = q.fieldByName(QString::fromUtf8(kind) + QString::number(n));
                if (!f.isNull() && text::sameCents(f.asFloat(), 0.0))
                    f.clear();
            }
        if (draw)
            draw(q);
    };

    usePlain(qyMostra, "qyMostra", false, {u"Dinamica"_s}, &DS_Mostra);
    usePlain(qyInvRelat, "qyInvRelat", false, {}, &DS_InvRelat);
    usePlain(qyBusca, "qyBusca", true);
}

void TDM_Inv::CopiaInvoiceApagada(db::Query& invoice)
{
    const db::MarkStamp k = data::stamp();
    qyInvDel.close();
    qyInvDel.SQL = QStringList{u"SELECT * from S_InvoiceDelete"_s, u"where Id_Codigo = 0"_s};
    qyInvDel.open();
    qyInvDel.insert();
    for (const char* name : kInvoiceDelete) {
        const QString coluna = QString::fromUtf8(name);
        const QString fonte = fonteCopia(coluna);
        if (fonte.isEmpty() || !invoice.hasField(fonte))
            continue;
        const db::Field origem = invoice.fieldByName(fonte);
        if (origem.isNull())
            continue;
        const db::FieldType tipo = origem.type();
        const bool data = tipo == db::FieldType::Date || tipo == db::FieldType::Time || tipo == db::FieldType::DateTime;
        if (data && !db::dateSet(origem.asDate()))
            continue;
        qyInvDel.fieldByName(coluna).setValue(origem.value());
    }
    qyInvDel.fieldByName(u"Id_Moeda"_s).setAsString(QString::number(invoice.fieldByName(u"Inv_Moeda"_s).asInteger()));
    qyInvDel.fieldByName(u"Id_DeleteUsu"_s).setAsString(k.user);
    qyInvDel.fieldByName(u"Id_DeleteUsuData"_s).setAsDate(k.date);
    qyInvDel.fieldByName(u"Id_DeleteUsuHora"_s).setAsDateTime(k.time);
    qyInvDel.post();
    qyInvDel.close();
}

void TDM_Inv::declareLayouts(db::Catalog& catalog)
{
    const TableLayout invoice = layoutInvoice();
    catalog.add(invoice);
    catalog.add(layoutInvoiceTotal());
    catalog.add(layoutInvoicePgto());
    const TableLayout meio = layoutInvoicePgtoMeioPg();
    catalog.add(meio);
    catalog.add(layoutInvMeioPg(meio));
    catalog.add(layoutInvoiceDelete(invoice));
    catalog.add(layoutInvoiceRecDet());
}

int TDM_Inv::AgenteFinanceiro(int codigo)
{
    db::Query q(&data::connection());
    q.SQL = QStringList{u"SELECT Ag_AgMasterCod from Agente"_s, u"where Ag_Codigo = :ppAg"_s};
    q.paramByName(u"ppAg"_s).setAsInteger(codigo);
    q.open();
    return q.eof() ? 0 : q.fieldByName(u"Ag_AgMasterCod"_s).asInteger();
}

bool TDM_Inv::PoeAgenteInvoice(int codigo)
{
    db::Query q(&data::connection());
    q.SQL = QStringList{u"SELECT Ag_Codigo, Ag_Fanta, Ag_Nome,"_s, u"Ag_End, Ag_Bairro, Ag_Cid  from Agente"_s,
                        u"where Ag_Codigo = :Param"_s};
    q.paramByName(u"Param"_s).setAsInteger(codigo);
    q.open();
    if (q.eof() || q.fieldByName(u"Ag_Codigo"_s).asInteger() <= 0)
        return false;
    const auto poe = [this, &q](const char* coluna, const char* origem) {
        qyInvoice.fieldByName(QString::fromUtf8(coluna)).setAsString(q.fieldByName(QString::fromUtf8(origem)).asString());
    };
    qyInvoice.fieldByName(u"Inv_AgenteCod"_s).setAsInteger(q.fieldByName(u"Ag_Codigo"_s).asInteger());
    poe("Inv_AgenteFanta", "Ag_Nome");
    poe("Inv_AgenteNome", "Ag_Fanta");
    poe("Inv_AgenteLin1", "Ag_End");
    poe("Inv_AgenteLin2", "Ag_Bairro");
    poe("Inv_AgenteLin3", "Ag_Cid");
    return true;
}

QDate FechamentoFolhaInvoice(int master, int processo)
{
    db::Query q(&data::connection());
    if (master > 0) {
        q.SQL = QStringList{u"SELECT Cs_Codigo, Cs_Finaliza from S_CostSheet"_s, u"where Cs_CodMaster = :pp1"_s};
        q.paramByName(u"pp1"_s).setAsInteger(master);
    } else {
        q.SQL = QStringList{u"SELECT Cs_CodReser, Cs_Finaliza from S_Cost_Serv"_s, u"where Cs_CodReser = :pp1"_s};
        q.paramByName(u"pp1"_s).setAsInteger(processo);
    }
    q.open();
    if (q.eof() || q.field(0).asInteger() <= 0)
        return {};
    const QDateTime d = q.fieldByName(u"Cs_Finaliza"_s).asDateTime();
    return d.isValid() && d.date() > db::emptyDate() ? d.date() : QDate();
}

namespace {

// The settled test of an invoice row, by the settlement's key or its name;
// never NULL, so that its negation holds for a row with neither.
const QString kLiquidadaSql =
    u"(COALESCE(Inv_Codpgto, 0) > 0 OR UPPER(COALESCE(Inv_PgtoNome, '')) = UPPER(:ppLiquidada))"_s;

std::pair<QString, QVariant> liquidada() { return {u"ppLiquidada"_s, u"Liquidada Total"_s}; }

} // namespace

bool InvoiceLiquidada(db::Connection& c, int codigo)
{
    return db::exists(c, u"SELECT Inv_Codigo from S_Invoice where Inv_Codigo = :ppCod AND "_s + kLiquidadaSql,
                      {{u"ppCod"_s, codigo}, liquidada()});
}

void ApagaInvoiceAberta(db::Connection& c, int codigo, const QString& recusa)
{
    // An invoice of a master hangs on the master's sheet, any other on its
    // process's, as FechamentoFolhaInvoice reads them.
    db::Mark m;
    m.table = u"S_Invoice"_s;
    m.where = u"Inv_Codigo = :ppCod AND NOT "_s + kLiquidadaSql + u""
              u" AND NOT EXISTS (SELECT 1 FROM S_CostSheet WHERE Inv_CodMaster > 0"
              u" AND Cs_CodMaster = Inv_CodMaster AND Cs_Codigo > 0 AND "_s
              + db::dateSetSql(u"Cs_Finaliza"_s, u"ppZero"_s)
              + u")"
                u" AND NOT EXISTS (SELECT 1 FROM S_Cost_Serv WHERE (Inv_CodMaster IS NULL OR Inv_CodMaster <= 0)"
                u" AND Cs_CodReser = Inv_CodHouse AND Cs_CodReser > 0 AND "_s
              + db::dateSetSql(u"Cs_Finaliza"_s, u"ppZero"_s) + u")"_s;
    m.params = {{u"ppCod"_s, codigo}, {u"ppZero"_s, db::emptyDate()}, liquidada()};
    m.refusal = recusa;
    db::removeMark(c, m);
}
