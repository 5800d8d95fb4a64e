#include "HistoryTables.h"

#include "platform/db/Layout.h"

using namespace Qt::StringLiterals;

namespace history {

const QStringList& tabelas()
{
    static const QStringList t{u"ChangeArquivo"_s, u"ChangeCliente"_s, u"ChangeInvoice"_s, u"S_ChangeMaster"_s,
                               u"S_ChangeHouse"_s};
    return t;
}

void declareLayouts(db::Catalog& catalog)
{
    for (const QString& tabela : tabelas()) {
        db::TableLayout t(tabela, u"Cha"_s, u"Cha_Codigo"_s);
        t.serverKey()
            .integer(u"Cha_Codigo"_s)
            .integer(u"Cha_CodPai"_s)
            .text(u"Cha_Unit"_s, 40)
            .memo(u"Cha_Memo"_s)
            .text(u"Cha_Usuario"_s)
            .date(u"Cha_UsuData"_s)
            .dateTime(u"Cha_UsuHora"_s);
        // A record's history is read by its code and key, newest first.
        t.index({u"Cha_CodPai"_s, u"Cha_Unit"_s, u"Cha_UsuData"_s, u"Cha_UsuHora"_s});
        // The deleted records' search matches the key with LIKE "U_T_Del_%",
        // whose "_" wildcards leave only "U" as a prefix: the key index then
        // narrows by code alone and every matching row is sorted before the
        // newest 50 come. Read by code in stamp order instead, the newest
        // matching rows come first and the scan stops at 50.
        t.index({u"Cha_CodPai"_s, u"Cha_UsuData"_s, u"Cha_UsuHora"_s});
        catalog.add(t);
    }
}

} // namespace history
