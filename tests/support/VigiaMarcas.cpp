/*
 * Keeps the list of money tables with their mark columns, narrows it to the marks a modify
 * statement still writes, and has the database itself log updates that change such a mark but
 * leave the stamp alone. The list feeds both steps: marcasPostadas reads the SQL of the matching
 * update object in the current session, and the constructor turns the remaining columns into one
 * trigger per table. The triggers append to the table vigia_marcas, which flagrados reads back in
 * order. A session with its data modules, and a database that already has the tables, must
 * therefore exist before a watcher is built.
 */
#include "VigiaMarcas.h"

#include "data/Slots.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "data/U_DM_Inv.h"
#include "platform/db/Layout.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

namespace testsupport {

// The list is built once, on the first call, and lives until the program ends, so callers may keep
// the reference or pointers to its entries.
const std::vector<TabelaMarcada>& tabelasMarcadas()
{
    static const std::vector<TabelaMarcada> tabelas = [] {
        // Goes slot by slot and, inside each slot, through the given fields, so the four fields
        // named for S_Custo give four column names for each slot number that slot::paraCada
        // passes.
        auto porSlot = [](const QString& prefixo, std::initializer_list<const char*> campos) {
            QStringList out;
            slot::paraCada([&](int n) {
                for (const char* campo : campos)
                    out << slot::coluna(prefixo, n, QLatin1String(campo));
            });
            return out;
        };
        const QString serv = QStringLiteral("serv"), truck = QStringLiteral("truck"), inv = QStringLiteral("inv"),
                      fin = QStringLiteral("fin");
        auto lista = [](std::initializer_list<const char*> cols) {
            QStringList out;
            for (const char* c : cols)
                out << QString::fromUtf8(c);
            return out;
        };
        // A result sheet's close and audit, written by the close and the audit.
        const QStringList fechamento =
            lista({"Cs_Finaliza", "Cs_Auditoria", "Cs_AudUsuario", "Cs_AudUsuData", "Cs_AudUsuHora"});
        // The values are positional: table, key, stamp prefix, marks, module, update object. The
        // last two must match the names compared in marcasPostadas; an object name that matches
        // nothing there, like the empty one of Banco, yields no posted marks and so no trigger.
        return std::vector<TabelaMarcada>{
            {QStringLiteral("S_Adicional"), QStringLiteral("Adc_Codigo"), QStringLiteral("Adc"),
             porSlot(QStringLiteral("Adc"), {"RecDt", "RecHr", "Taxa", "Reais"}), serv, QStringLiteral("upAdicional")},
            {QStringLiteral("S_AdicionalNew"), QStringLiteral("Adn_Codigo"), QStringLiteral("Adn"),
             {QStringLiteral("Adn_CodCobra"), QStringLiteral("Adn_NumCobra"), QStringLiteral("Adn_CodRecibo"),
              QStringLiteral("Adn_NumRecibo"), QStringLiteral("Adn_PgReal"), QStringLiteral("Adn_PgMoeda"),
              QStringLiteral("Adn_PgTaxa"), QStringLiteral("Adn_PgData"), QStringLiteral("Adn_PgHora")},
             serv, QStringLiteral("upAdcNew")},
            {QStringLiteral("S_Custo"), QStringLiteral("Cus_Codigo"), QStringLiteral("Cus"),
             porSlot(QStringLiteral("Cus"), {"PgtoUsu", "PgtoDt", "CancUsu", "CancDt"}), serv, QStringLiteral("upCusto")},
            {QStringLiteral("S_CustoNew"), QStringLiteral("Csn_Codigo"), QStringLiteral("Csn"),
             {QStringLiteral("Csn_PgtoValor"), QStringLiteral("Csn_PgtoMoeda"), QStringLiteral("Csn_PgtoTaxa"),
              QStringLiteral("Csn_PgtoUsu"), QStringLiteral("Csn_PgtoData"), QStringLiteral("Csn_PgtoHora")},
             serv, QStringLiteral("upCusServNew")},
            {QStringLiteral("S_CustoMaster"), QStringLiteral("Cum_Codigo"), QStringLiteral("Cum"),
             porSlot(QStringLiteral("Cum"), {"PgtoUsu", "PgtoDt", "CancUsu", "CancDt"}), truck, QStringLiteral("upCusMas")},
            {QStringLiteral("S_CustoMasterNew"), QStringLiteral("Cmn_Codigo"), QStringLiteral("Cmn"),
             {QStringLiteral("Cmn_PgtoValor"), QStringLiteral("Cmn_PgtoMoeda"), QStringLiteral("Cmn_PgtoTaxa"),
              QStringLiteral("Cmn_PgtoUsu"), QStringLiteral("Cmn_PgtoData"), QStringLiteral("Cmn_PgtoHora")},
             truck, QStringLiteral("upCusMasNew")},
            {QStringLiteral("S_Cobranca"), QStringLiteral("Cob_Codigo"), QStringLiteral("Cob"),
             {QStringLiteral("Cob_Status"), QStringLiteral("Cob_NotaFiscalCod")}, serv, QStringLiteral("upCobra")},
            {QStringLiteral("S_Recibo"), QStringLiteral("Rc_Codigo"), QStringLiteral("Rc"),
             {QStringLiteral("Rc_VlTotal"), QStringLiteral("Rc_CancUsu"), QStringLiteral("Rc_CancData"),
              QStringLiteral("Rc_CancHora")},
             serv, QStringLiteral("upRecibo")},
            {QStringLiteral("S_TruckConheHouNac"), QStringLiteral("Tchn_Codigo"), QStringLiteral("Tchn"),
             {QStringLiteral("Tchn_CTRC_Nr")}, truck, QStringLiteral("upTrHoNac")},
            // The agent invoices: the settlement's marks.
            {QStringLiteral("S_Invoice"), QStringLiteral("Inv_Codigo"), QStringLiteral("Inv"),
             lista({"Inv_CodPgto", "Inv_PgtoNome"}), inv, QStringLiteral("upInvoice")},
            // A settlement's amount, currency and bank movement, fixed when it is written.
            {QStringLiteral("S_InvoicePgto"), QStringLiteral("Ipg_Codigo"), QStringLiteral("Ipg"),
             lista({"Ipg_ValorPgto", "Ipg_MoedaPgto", "Ipg_CodCtaCor"}), inv, QStringLiteral("upInvPgto")},
            // The bank: a movement's money and its consolidation, the account's balance.
            {QStringLiteral("CtaCorBco"), QStringLiteral("Cc_Codigo"), QStringLiteral("Cc"),
             lista({"Cc_Valor", "Cc_DebCre", "Cc_CodBanco", "Cc_Consolidar", "Cc_Referencia"}), fin,
             QStringLiteral("upCcBco")},
            {QStringLiteral("Banco"), QStringLiteral("Bc_Codigo"), QStringLiteral("Bc"), lista({"Bc_Saldo"}), fin,
             QString()},
            // A receipt consolidated into a deposit (no stamp of its own).
            {QStringLiteral("BancoRecibo"), QStringLiteral("BR_CodRecibo"), QStringLiteral("BR"),
             lista({"BR_NumeroTra", "BR_Valor"}), fin, QStringLiteral("upBcoRec")},
            {QStringLiteral("S_CostSheet"), QStringLiteral("Cs_Codigo"), QStringLiteral("Cs"), fechamento, fin,
             QStringLiteral("upCost")},
            {QStringLiteral("S_Cost_Serv"), QStringLiteral("Cs_Codigo"), QStringLiteral("Cs"), fechamento, fin,
             QStringLiteral("upCServ")},
            // A quotation turned into a trucking process.
            {QStringLiteral("S_CotaTruck"), QStringLiteral("Cot_Codigo"), QStringLiteral("Cot"),
             lista({"Cot_Status", "Cot_Transf_Usuario", "Cot_Transf_Data", "Cot_Transf_Hora", "Cot_Transf_RefMas",
                    "Cot_Transf_CodHou", "Cot_Transf_RefHou"}),
             truck, QStringLiteral("upCotaTru")},
        };
    }();
    return tabelas;
}

// Finds the update object by its name in the module the entry points to, then searches the text of
// its modify statement for each mark. Nothing is run on the server, so the answer follows the
// statement as the module holds it at the time of the call.
QStringList marcasPostadas(const TabelaMarcada& t)
{
    Session& s = session();
    // Stays null when no name in the chosen module matches.
    const db::UpdateSql* up = nullptr;
    if (t.modulo == QLatin1String("serv")) {
        TDM_Serv& m = s.serv();
        // Only the first element spells out std::pair: it fixes the element type of the list, and
        // the braces after it convert to that type. A new update object needs a pair here as well
        // as its entry in tabelasMarcadas.
        for (auto [nome, u] : {std::pair{"upAdicional", &m.upAdicional}, {"upAdcNew", &m.upAdcNew},
                               {"upCusto", &m.upCusto}, {"upCusServNew", &m.upCusServNew},
                               {"upCobra", &m.upCobra}, {"upRecibo", &m.upRecibo}})
            if (t.atualizacao == QLatin1String(nome))
                up = u;
    } else if (t.modulo == QLatin1String("inv")) {
        TDM_Inv& m = s.inv();
        for (auto [nome, u] : {std::pair{"upInvoice", &m.upInvoice}, {"upInvPgto", &m.upInvPgto}})
            if (t.atualizacao == QLatin1String(nome))
                up = u;
    } else if (t.modulo == QLatin1String("fin")) {
        TDM_Fin& m = s.fin();
        for (auto [nome, u] : {std::pair{"upCcBco", &m.upCcBco}, {"upBcoRec", &m.upBcoRec}, {"upCost", &m.upCost},
                               {"upCServ", &m.upCServ}})
            if (t.atualizacao == QLatin1String(nome))
                up = u;
    } else {
        // Any module name other than serv, inv and fin ends up here, so an entry for a further
        // module needs a branch of its own.
        TDM_Truck& m = s.truck();
        for (auto [nome, u] : {std::pair{"upTrHoNac", &m.upTrHoNac}, {"upCusMas", &m.upCusMas},
                               {"upCusMasNew", &m.upCusMasNew}, {"upCotaTru", &m.upCotaTru}})
            if (t.atualizacao == QLatin1String(nome))
                up = u;
    }
    QStringList postadas;
    // An empty list makes the constructor pass over the table.
    if (!up)
        return postadas;
    // The lines are joined so that one search covers the whole statement. For Cob_Status it looks
    // for "Cob_Status = :Cob_Status", with exactly these spaces; a comparison with
    // ":OLD_Cob_Status" does not count as an assignment, because OLD_ stands between the colon and
    // the name.
    const QString modify = up->ModifySQL.join(QLatin1Char('\n'));
    // A mark the statement also matches with its old value cannot be posted
    // back by an older copy: that copy's save fails instead.
    for (const QString& m : t.marcas)
        if (modify.contains(m + QStringLiteral(" = :") + m, Qt::CaseInsensitive)
            && !modify.contains(QStringLiteral(":OLD_") + m, Qt::CaseInsensitive))
            postadas << m;
    return postadas;
}

namespace {

// A table counts as stamped only with all three stamp columns in its layout. A connection without
// a catalog, or a table the catalog lacks, gives false, and the trigger then ignores the stamp and
// fires on any change of a posted mark.
bool temCarimbo(db::Connection& c, const TabelaMarcada& t)
{
    const db::TableLayout* l = c.catalog() ? c.catalog()->table(t.tabela) : nullptr;
    return l && l->stampColumns().size() == 3;
}

} // namespace

// The log table is created without IF NOT EXISTS, so one database takes one watcher. Updates made
// before this point are not in the log.
VigiaMarcas::VigiaMarcas(db::Connection& c) : c_(c)
{
    const bool sqlite = c.engine() == db::Engine::SQLite;
    // Both forms compare nulls as values: null to 5 is a change, null to null is not. With a plain
    // <> the first case would give null, the trigger condition would not hold, and a mark set for
    // the first time would slip past.
    const QString difere = sqlite ? QStringLiteral("NEW.%1 IS NOT OLD.%1") : QStringLiteral("NEW.%1 IS DISTINCT FROM OLD.%1");
    c.exec(QStringLiteral("CREATE TABLE vigia_marcas (vm_seq INTEGER, vm_tabela VARCHAR(40), vm_chave INTEGER)"));
    // A PostgreSQL trigger has to call a function, while SQLite carries its statements inside the
    // trigger. One function serves all tables: the trigger passes the table name and the key
    // column, and to_jsonb lets the function read a column known only by name. The name is lowered
    // because PostgreSQL folds unquoted column names to lower case.
    if (!sqlite)
        c.exec(QStringLiteral(
            "CREATE OR REPLACE FUNCTION vigia_marcas_f() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
            "INSERT INTO vigia_marcas SELECT COALESCE(MAX(vm_seq), 0) + 1, TG_ARGV[0], "
            "(to_jsonb(NEW) ->> lower(TG_ARGV[1]))::integer FROM vigia_marcas; RETURN NULL; END $$"));
    for (const TabelaMarcada& t : tabelasMarcadas()) {
        const QStringList postadas = marcasPostadas(t);
        if (postadas.isEmpty())
            continue;
        QStringList mudou;
        for (const QString& m : postadas)
            mudou << difere.arg(m);
        // Without a stamp of its own, any change of a posted mark is caught.
        QString quando = QStringLiteral("(%1)").arg(mudou.join(QStringLiteral(" OR ")));
        // With a stamp, the condition becomes "some mark changed and no stamp column changed". A
        // new Cob_Status together with a new Cob_UsuHora is not logged; the same Cob_Status change
        // with all three stamp columns untouched is. One changed stamp column is enough to keep
        // the row out.
        if (temCarimbo(c, t)) {
            QStringList carimbo;
            for (const char* s : {"_Usuario", "_UsuData", "_UsuHora"})
                carimbo << difere.arg(t.prefixo + QLatin1String(s));
            quando += QStringLiteral(" AND NOT (%1)").arg(carimbo.join(QStringLiteral(" OR ")));
        }
        const QString nome = QStringLiteral("vigia_") + t.tabela.toLower();
        // MAX + 1 numbers the log entries, and COALESCE makes the first one 1 while the log is
        // empty. The four texts go in through a single arg call, so nothing inside the condition
        // is taken for a placeholder.
        if (sqlite)
            c.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 WHEN %3 BEGIN INSERT INTO vigia_marcas "
                                  "SELECT COALESCE(MAX(vm_seq), 0) + 1, '%2', NEW.%4 FROM vigia_marcas; END")
                       .arg(nome, t.tabela, quando, t.chave));
        else
            c.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 FOR EACH ROW WHEN (%3) "
                                  "EXECUTE FUNCTION vigia_marcas_f('%2', '%4')")
                       .arg(nome, t.tabela, quando, t.chave));
    }
}

// Reading does not empty the log: a second call returns the earlier entries again, followed by any
// new ones. An entry reads like "S_Cobranca 12", and a row updated twice without its stamp appears
// twice.
QStringList VigiaMarcas::flagrados()
{
    QStringList out;
    db::Query q(&c_);
    q.cachedUpdates = false;
    q.SQL = {QStringLiteral("SELECT vm_tabela, vm_chave FROM vigia_marcas ORDER BY vm_seq")};
    q.open();
    for (q.first(); !q.eof(); q.next())
        out << q.fieldByName(QStringLiteral("vm_tabela")).asString() + QLatin1Char(' ')
                + QString::number(q.fieldByName(QStringLiteral("vm_chave")).asInteger());
    q.close();
    return out;
}

} // namespace testsupport
