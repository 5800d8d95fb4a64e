/*
 * Describes the attachments table to the database catalog and gives its name to the code that
 * builds queries. Doc_CodPai and Doc_Unit together tell which record a row belongs to, since codes
 * of different areas may coincide. Renaming a column also means changing the screen's SQL.
 */
#include "attachments/AttachmentTables.h"

#include "platform/db/Layout.h"

using namespace Qt::StringLiterals;

namespace attachments {

QString tabela()
{
    return u"Doc_HouseExpo"_s;
}

void declareLayouts(db::Catalog& catalog)
{
    db::TableLayout t(tabela(), u"Doc"_s, u"Doc_Codigo"_s);
    t.serverKey()
        .integer(u"Doc_Codigo"_s)
        .integer(u"Doc_CodPai"_s)
        .text(u"Doc_Unit"_s, 40)
        .text(u"Doc_Referencia"_s)
        .text(u"Doc_Arquivo"_s)
        .text(u"Doc_Path"_s)
        .text(u"Doc_AnoMes"_s)
        .text(u"Doc_Maquina"_s)
        .text(u"Doc_LogWin"_s)
        .text(u"Doc_Usuario"_s)
        .date(u"Doc_UsuData"_s)
        .dateTime(u"Doc_UsuHora"_s);
    // A record's attachments are read by its code and caller key.
    t.index({u"Doc_CodPai"_s, u"Doc_Unit"_s});
    catalog.add(t);
}

} // namespace attachments
