/*
 * Describes two tables, S_Invoice and S_InvoicePgto, to the database catalog. Each has a builder
 * function that returns a db::TableLayout by value, and declareLayouts adds both results to the
 * catalog it is given. The tables meet in Inv_Codpgto, an integer like the Ipg_Codigo it refers
 * to, so the two declarations have to keep the same type.
 */
#include "U_DM_Inv.h"

#include "platform/db/Layout.h"

namespace {

// An agent invoice, sent or received, in the order of its insert; the
// columns this program does not set are carried unchanged.
db::TableLayout layoutInvoice()
{
    // The arguments are the table's name, the prefix its columns carry before the underscore and
    // its key column, which is declared again below as an ordinary integer.
    db::TableLayout t(QStringLiteral("S_Invoice"), QStringLiteral("Inv"), QStringLiteral("Inv_Codigo"));
    // One chained statement in which each call adds to the same layout, so the sequence of the
    // calls is the sequence of the columns. A column put in the middle shifts those after it and
    // no longer matches the insert. Moments are split into a date and a time column, as in
    // Inv_StatusData and Inv_StatusHora. The two index calls at the end declare separate indexes,
    // one by house and one by master, not one index over both columns.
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
        .index({QStringLiteral("Inv_CodMaster")});
    return t;
}

// One settlement of one or more invoices, which hold its key in Inv_Codpgto.
db::TableLayout layoutInvoicePgto()
{
    db::TableLayout t(QStringLiteral("S_InvoicePgto"), QStringLiteral("Ipg"), QStringLiteral("Ipg_Codigo"));
    // The amount and its currency sit in Ipg_ValorPgto and Ipg_MoedaPgto, with two rates beside
    // them, Ipg_Taxadolar and Ipg_TaxaMoeda. No index is declared here, unlike in S_Invoice.
    t.integer(QStringLiteral("Ipg_Codigo"))
        .date(QStringLiteral("Ipg_DtPagamento"))
        .memo(QStringLiteral("Ipg_Obs"))
        .real(QStringLiteral("Ipg_ValorPgto"))
        .integer(QStringLiteral("Ipg_MoedaPgto"))
        .real(QStringLiteral("Ipg_Taxadolar"))
        .real(QStringLiteral("Ipg_TaxaMoeda"))
        .text(QStringLiteral("Ipg_Usuario"))
        .date(QStringLiteral("Ipg_UsuData"))
        .time(QStringLiteral("Ipg_UsuHora"))
        .integer(QStringLiteral("Ipg_CodParcial"))
        .text(QStringLiteral("Ipg_MeioPgto"));
    return t;
}

} // namespace

TDM_Inv::TDM_Inv() : TDataModule(QStringLiteral("DM_Inv")) {}

// Static, so the catalog can be filled without a TDM_Inv object. A further table needs its own
// builder above and an add call here; without the call the catalog does not learn of it.
void TDM_Inv::declareLayouts(db::Catalog& catalog)
{
    catalog.add(layoutInvoice());
    catalog.add(layoutInvoicePgto());
}
