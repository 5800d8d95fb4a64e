#include "VigiaMarcas.h"

#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "session/Session.h"
#include "trucking/U_DM_Truck.h"

namespace testsupport {

const std::vector<TabelaMarcada>& tabelasMarcadas()
{
    static const std::vector<TabelaMarcada> tabelas = [] {
        auto porSlot = [](const QString& prefixo, std::initializer_list<const char*> campos) {
            QStringList out;
            slot::paraCada([&](int n) {
                for (const char* campo : campos)
                    out << slot::coluna(prefixo, n, QLatin1String(campo));
            });
            return out;
        };
        const QString serv = QStringLiteral("serv"), truck = QStringLiteral("truck");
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
        };
    }();
    return tabelas;
}

QStringList marcasPostadas(const TabelaMarcada& t)
{
    Session& s = session();
    const db::UpdateSql* up = nullptr;
    if (t.modulo == QLatin1String("serv")) {
        TDM_Serv& m = s.serv();
        for (auto [nome, u] : {std::pair{"upAdicional", &m.upAdicional}, {"upAdcNew", &m.upAdcNew},
                               {"upCusto", &m.upCusto}, {"upCusServNew", &m.upCusServNew},
                               {"upCobra", &m.upCobra}, {"upRecibo", &m.upRecibo}})
            if (t.atualizacao == QLatin1String(nome))
                up = u;
    } else {
        TDM_Truck& m = s.truck();
        for (auto [nome, u] : {std::pair{"upTrHoNac", &m.upTrHoNac}, {"upCusMas", &m.upCusMas},
                               {"upCusMasNew", &m.upCusMasNew}})
            if (t.atualizacao == QLatin1String(nome))
                up = u;
    }
    QStringList postadas;
    if (!up)
        return postadas;
    const QString modify = up->ModifySQL.join(QLatin1Char('\n'));
    for (const QString& m : t.marcas)
        if (modify.contains(m + QStringLiteral(" = :") + m, Qt::CaseInsensitive))
            postadas << m;
    return postadas;
}

VigiaMarcas::VigiaMarcas(db::Connection& c) : c_(c)
{
    const bool sqlite = c.engine() == db::Engine::SQLite;
    const QString difere = sqlite ? QStringLiteral("NEW.%1 IS NOT OLD.%1") : QStringLiteral("NEW.%1 IS DISTINCT FROM OLD.%1");
    c.exec(QStringLiteral("CREATE TABLE vigia_marcas (vm_seq INTEGER, vm_tabela VARCHAR(40), vm_chave INTEGER)"));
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
        QStringList carimbo;
        for (const char* s : {"_Usuario", "_UsuData", "_UsuHora"})
            carimbo << difere.arg(t.prefixo + QLatin1String(s));
        const QString quando = QStringLiteral("(%1) AND NOT (%2)").arg(mudou.join(QStringLiteral(" OR ")),
                                                                      carimbo.join(QStringLiteral(" OR ")));
        const QString nome = QStringLiteral("vigia_") + t.tabela.toLower();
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
