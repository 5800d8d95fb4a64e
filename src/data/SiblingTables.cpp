#include "SiblingTables.h"

#include "platform/db/Layout.h"

using db::TableLayout;

void declareSiblingTables(db::Catalog& catalog)
{
    catalog.add(TableLayout(QStringLiteral("CadSenhaRH"), QStringLiteral("Csr"), QStringLiteral("Csr_Codigo"))
                    .integer(QStringLiteral("Csr_Codigo"))
                    .integer(QStringLiteral("Csr_CodSenha"))
                    .blob(QStringLiteral("Csr_Assina")));
    catalog.add(TableLayout(QStringLiteral("Agente"), QStringLiteral("Ag"), QStringLiteral("Ag_Codigo"))
                    .integer(QStringLiteral("Ag_Codigo"))
                    .text(QStringLiteral("Ag_Fanta"))
                    .text(QStringLiteral("Ag_Nome"))
                    .text(QStringLiteral("Ag_End"))
                    .text(QStringLiteral("Ag_Bairro"))
                    .text(QStringLiteral("Ag_Cid"))
                    .text(QStringLiteral("Ag_Fone"))
                    .text(QStringLiteral("Ag_Fax"))
                    .integer(QStringLiteral("Ag_AgMasterCod"))
                    .boolean(QStringLiteral("Ag_Inativo"))
                    .integer(QStringLiteral("Ag_Pais")));
    catalog.add(TableLayout(QStringLiteral("A_Aeroporto"), QStringLiteral("Ae"), QStringLiteral("Ae_Codigo"))
                    .integer(QStringLiteral("Ae_Codigo"))
                    .text(QStringLiteral("Ae_Fanta"))
                    .integer(QStringLiteral("Ae_CidCod")));
    catalog.add(TableLayout(QStringLiteral("A_Master"), QStringLiteral("Ma"), QStringLiteral("Ma_Codigo"))
                    .integer(QStringLiteral("Ma_Codigo"))
                    .integer(QStringLiteral("Ma_Despachante"))
                    .integer(QStringLiteral("Ma_AeroOri"))
                    .integer(QStringLiteral("Ma_AeroDes")));
    catalog.add(TableLayout(QStringLiteral("A_House"), QStringLiteral("Ho"), QStringLiteral("Ho_Codigo"))
                    .integer(QStringLiteral("Ho_Codigo"))
                    .integer(QStringLiteral("Ho_Shipper"))
                    .integer(QStringLiteral("Ho_Cnee"))
                    .integer(QStringLiteral("Ho_Cliente"))
                    .integer(QStringLiteral("Ho_Despachante"))
                    .integer(QStringLiteral("Ho_FinalDest"))
                    .integer(QStringLiteral("Ho_Vendedor")));
    catalog.add(TableLayout(QStringLiteral("Reserva"), QStringLiteral("Re"), QStringLiteral("Re_Codigo"))
                    .integer(QStringLiteral("Re_Codigo"))
                    .integer(QStringLiteral("Re_Cliente"))
                    .integer(QStringLiteral("Re_Despachante"))
                    .integer(QStringLiteral("Re_Cnee"))
                    .integer(QStringLiteral("Re_SCli"))
                    .integer(QStringLiteral("Re_Vendedor")));
    catalog.add(TableLayout(QStringLiteral("Chegada"), QStringLiteral("Ch"), QStringLiteral("Ch_Codigo"))
                    .integer(QStringLiteral("Ch_Codigo"))
                    .integer(QStringLiteral("Ch_Cliente"))
                    .integer(QStringLiteral("Ch_Notify"))
                    .integer(QStringLiteral("Ch_Comissaria"))
                    .integer(QStringLiteral("Ch_Cnee")));
    // Tables whose keys are not read here: declared without one.
    catalog.add(TableLayout(QStringLiteral("ConsoImp"), QStringLiteral("Ci"), QString())
                    .integer(QStringLiteral("Ci_Bandeira"))
                    .integer(QStringLiteral("Ci_Terminal")));
    catalog.add(TableLayout(QStringLiteral("ConsoExp"), QStringLiteral("Co"), QString())
                    .integer(QStringLiteral("Co_Terminal")));
    catalog.add(TableLayout(QStringLiteral("TarPorto"), QStringLiteral("Tp"), QString())
                    .integer(QStringLiteral("Tp_CodTerminal")));
    catalog.add(TableLayout(QStringLiteral("CtasPagar"), QStringLiteral("Cp"), QString())
                    .integer(QStringLiteral("Cp_ForneCod")));
}
