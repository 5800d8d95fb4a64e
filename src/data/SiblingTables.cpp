/*
 * Describes to the catalog the columns this program reads from tables of the sibling programs.
 * Each description is built as one TableLayout, from the table name, the column prefix and the
 * key, and is then handed over complete. An empty key marks a table read by some other column,
 * which in most such cases carries an index. Because the schema can create these tables from the
 * descriptions alone, a column newly used in a statement has to be added here as well, or that
 * statement fails where the sibling programs are absent.
 */
#include "SiblingTables.h"

#include "platform/db/Layout.h"

using db::TableLayout;

// The key is named twice for a keyed table, once in the constructor and once as an ordinary
// integer column; naming it in the constructor alone would leave it out of the calls that list the
// columns. Names must match the siblings' own tables letter for letter, irregular ones included.
void declareSiblingTables(db::Catalog& catalog)
{
    // The signature is a blob, found through Csr_CodSenha rather than through the table's own key.
    // No index is declared for that column.
    catalog.add(TableLayout(QStringLiteral("CadSenhaRH"), QStringLiteral("Csr"), QStringLiteral("Csr_Codigo"))
                    .integer(QStringLiteral("Csr_Codigo"))
                    .integer(QStringLiteral("Csr_CodSenha"))
                    .blob(QStringLiteral("Csr_Assina")));
    // Ag_AgMasterCod holds an integer code beside the table's own key Ag_Codigo, so a statement
    // reading both must not take one for the other. Ag_Inativo is a boolean column and not a code,
    // as in the registration tables.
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
                    .integer(QStringLiteral("Ag_Pais"))
                    // The invoice's mail recipient and the financial agent's
                    // short code the invoice report filters by.
                    .text(QStringLiteral("Ag_Email"))
                    .text(QStringLiteral("Ag_Sigla")));
    // Ae_CidCod and Ae_RegiaoCod are integer codes; the texts here are the airport's own, so a
    // city or region name has to come from another table.
    catalog.add(TableLayout(QStringLiteral("A_Aeroporto"), QStringLiteral("Ae"), QStringLiteral("Ae_Codigo"))
                    .integer(QStringLiteral("Ae_Codigo"))
                    .text(QStringLiteral("Ae_Fanta"))
                    .integer(QStringLiteral("Ae_CidCod"))
                    // The air house list's airport codes and regions.
                    .text(QStringLiteral("Ae_Sigla"))
                    .integer(QStringLiteral("Ae_RegiaoCod")));
    // The prefix Re is also that of Reserva below, and both tables have a column Re_Codigo. A
    // statement that joins the two must qualify the column with its table, or the server refuses
    // it as ambiguous.
    catalog.add(TableLayout(QStringLiteral("Regiao"), QStringLiteral("Re"), QStringLiteral("Re_Codigo"))
                    .integer(QStringLiteral("Re_Codigo"))
                    .text(QStringLiteral("Re_Nome")));
    // Two columns are enough here: the code that Ma_CiaAerea can be matched with, and the name to
    // show for it.
    catalog.add(TableLayout(QStringLiteral("A_CiaAerea"), QStringLiteral("Ca"), QStringLiteral("Ca_Codigo"))
                    .integer(QStringLiteral("Ca_Codigo"))
                    .text(QStringLiteral("Ca_Fantasia")));
    // Holds the number as text, not as an integer, so it compares and sorts as text: "10" comes
    // before "9".
    catalog.add(TableLayout(QStringLiteral("A_Cotacao"), QStringLiteral("Cot"), QStringLiteral("Cot_Codigo"))
                    .integer(QStringLiteral("Cot_Codigo"))
                    .text(QStringLiteral("Cot_Numero")));
    // One master row serves two readers, the link to an air house and the air house list, so a
    // column dropped for one of them may still be needed by the other. The arrival date
    // Ma_ChegDestDt belongs to both: the link lists it, and the list selects a period by it, which
    // is why it has an index while the other dates have none.
    catalog.add(TableLayout(QStringLiteral("A_Master"), QStringLiteral("Ma"), QStringLiteral("Ma_Codigo"))
                    .integer(QStringLiteral("Ma_Codigo"))
                    .integer(QStringLiteral("Ma_Despachante"))
                    .integer(QStringLiteral("Ma_AeroOri"))
                    .integer(QStringLiteral("Ma_AeroDes"))
                    // What the link to an air house lists and copies.
                    .integer(QStringLiteral("Ma_AgEmissor"))
                    .text(QStringLiteral("Ma_Mawb"))
                    .text(QStringLiteral("Ma_Referencia"))
                    .text(QStringLiteral("Ma_TipoExIm"))
                    .date(QStringLiteral("Ma_ChegDestDt"))
                    .date(QStringLiteral("Ma_DtSaidaAviao"))
                    // What the air house list reads of its masters.
                    .date(QStringLiteral("Ma_DtEmissaoAWB"))
                    .date(QStringLiteral("Ma_DtInicial"))
                    .date(QStringLiteral("Ma_CiaDataDL"))
                    .date(QStringLiteral("Ma_PrevDataSaida"))
                    .integer(QStringLiteral("Ma_CiaAerea"))
                    .integer(QStringLiteral("Ma_AgExterior"))
                    .searchedByPrefix({QStringLiteral("Ma_Referencia")})
                    // The air house list finds a period's arrivals.
                    .index({QStringLiteral("Ma_ChegDestDt")}));
    // The house is reached in three ways, each with its own declaration at the end: by its master
    // through Ho_CodMaster, by its reference through Ho_Referencia, and by the first characters of
    // Ho_Hawb. Weight, volume and chargeable weight are each split into a real and a text ending
    // in Tp, as Ho_PesoBruto and Ho_PesoBrutoTp; the halves stand apart in this list, so look for
    // both before changing one.
    catalog.add(TableLayout(QStringLiteral("A_House"), QStringLiteral("Ho"), QStringLiteral("Ho_Codigo"))
                    .integer(QStringLiteral("Ho_Codigo"))
                    .integer(QStringLiteral("Ho_Shipper"))
                    .integer(QStringLiteral("Ho_Cnee"))
                    .integer(QStringLiteral("Ho_Cliente"))
                    .integer(QStringLiteral("Ho_Despachante"))
                    .integer(QStringLiteral("Ho_FinalDest"))
                    .integer(QStringLiteral("Ho_Vendedor"))
                    .integer(QStringLiteral("Ho_Notify"))
                    .integer(QStringLiteral("Ho_CodMaster"))
                    .integer(QStringLiteral("Ho_Elaborado"))
                    .text(QStringLiteral("Ho_Referencia"))
                    .text(QStringLiteral("Ho_Hawb"))
                    .real(QStringLiteral("Ho_PesoBruto"))
                    .real(QStringLiteral("Ho_Cuba"))
                    .real(QStringLiteral("Ho_NrVol"))
                    // What the air house list reads of its houses.
                    .integer(QStringLiteral("Ho_CodCotacao"))
                    .date(QStringLiteral("Ho_EntRetDocAero"))
                    .date(QStringLiteral("Ho_DtInicial"))
                    .text(QStringLiteral("Ho_PesoBrutoTp"))
                    .text(QStringLiteral("Ho_CubaTp"))
                    .text(QStringLiteral("Ho_TaxavelTp"))
                    .text(QStringLiteral("Ho_ShipperAtt"))
                    .real(QStringLiteral("Ho_Taxavel"))
                    .text(QStringLiteral("Ho_Incoterms"))
                    .text(QStringLiteral("Ho_ShipperRef"))
                    .text(QStringLiteral("Ho_Perecivel"))
                    .date(QStringLiteral("Ho_EntRetDocEmp"))
                    .text(QStringLiteral("Ho_Remocao"))
                    .text(QStringLiteral("Ho_CargaIMO"))
                    .date(QStringLiteral("Ho_EnvioAWBCliente"))
                    .text(QStringLiteral("Ho_Empresa"))
                    .text(QStringLiteral("Ho_Routing"))
                    .date(QStringLiteral("Ho_ColetaData"))
                    .date(QStringLiteral("Ho_FinalOper"))
                    .date(QStringLiteral("Ho_EntRetCargaAero"))
                    .text(QStringLiteral("Ho_TC"))
                    .date(QStringLiteral("Ho_EntregaDestData"))
                    .date(QStringLiteral("Ho_PrevPront"))
                    .date(QStringLiteral("Ho_EntreArmaz"))
                    .date(QStringLiteral("Ho_PrevEntreDest"))
                    .date(QStringLiteral("Ho_PrevColeta"))
                    .date(QStringLiteral("Ho_DraftEnvio"))
                    .date(QStringLiteral("Ho_DraftAprova"))
                    .date(QStringLiteral("Ho_FUP1Data"))
                    .integer(QStringLiteral("Ho_FUP1Cod"))
                    .text(QStringLiteral("Ho_FUP1Nome"))
                    .text(QStringLiteral("Ho_Hand1"))
                    .text(QStringLiteral("Ho_Hand2"))
                    .text(QStringLiteral("Ho_Hand3"))
                    .text(QStringLiteral("Ho_TranspNome"))
                    .text(QStringLiteral("Ho_NrDespacho"))
                    .integer(QStringLiteral("Ho_CidReceipt"))
                    .integer(QStringLiteral("Ho_SeuCliente"))
                    .integer(QStringLiteral("Ho_Customer"))
                    .index({QStringLiteral("Ho_CodMaster")})
                    .index({QStringLiteral("Ho_Referencia")})
                    .searchedByPrefix({QStringLiteral("Ho_Hawb")}));
    // Has no key of its own here: rows are found by the house they belong to, and a house may have
    // several, since the index is not declared as unique. The description is a memo, for text of
    // free length.
    catalog.add(TableLayout(QStringLiteral("A_HouMerc"), QStringLiteral("Hm"), QString())
                    .integer(QStringLiteral("Hm_CodHouse"))
                    .memo(QStringLiteral("Hm_Descricao"))
                    .index({QStringLiteral("Hm_CodHouse")}));
    // Both a code and a name are kept for some parties, as Re_Cliente with Re_ClienteNome and
    // Re_Cnee with Re_CneeNome, so a list can show the name without a join. Re_Numero is declared
    // for searches by its first characters, Re_Consolidada for finding the bookings of one
    // consolidation.
    catalog.add(TableLayout(QStringLiteral("Reserva"), QStringLiteral("Re"), QStringLiteral("Re_Codigo"))
                    .integer(QStringLiteral("Re_Codigo"))
                    .integer(QStringLiteral("Re_Cliente"))
                    .integer(QStringLiteral("Re_Despachante"))
                    .integer(QStringLiteral("Re_Cnee"))
                    .integer(QStringLiteral("Re_SCli"))
                    .integer(QStringLiteral("Re_Vendedor"))
                    .integer(QStringLiteral("Re_Consolidada"))
                    .integer(QStringLiteral("Re_Origem"))
                    .text(QStringLiteral("Re_Numero"))
                    .text(QStringLiteral("Re_Embarque"))
                    .text(QStringLiteral("Re_OriNome"))
                    .text(QStringLiteral("Re_DesNome"))
                    .text(QStringLiteral("Re_ClienteNome"))
                    .text(QStringLiteral("Re_CneeNome"))
                    .index({QStringLiteral("Re_Consolidada")})
                    .searchedByPrefix({QStringLiteral("Re_Numero")}));
    // The sales at the end are nine pairs of a real value and a text sign. The sign's column
    // cannot be derived from the value's by one rule: Ch_Frete goes with Ch_MFrete, but
    // Ch_ValorAfrmm goes with Ch_MAfrmm and Ch_Descon with Ch_MDesco. Ch_HBL is declared both as
    // an index and as searched by its first characters, the two being separate requests to the
    // layout; removing one does not leave the other to do its work.
    catalog.add(TableLayout(QStringLiteral("Chegada"), QStringLiteral("Ch"), QStringLiteral("Ch_Codigo"))
                    .integer(QStringLiteral("Ch_Codigo"))
                    .integer(QStringLiteral("Ch_Cliente"))
                    .integer(QStringLiteral("Ch_Notify"))
                    .integer(QStringLiteral("Ch_Comissaria"))
                    .integer(QStringLiteral("Ch_Cnee"))
                    // What the link to a sea-import house lists and copies.
                    .integer(QStringLiteral("Ch_Conso"))
                    .integer(QStringLiteral("Ch_Agente"))
                    .integer(QStringLiteral("Ch_Origem"))
                    .integer(QStringLiteral("Ch_Destino"))
                    .integer(QStringLiteral("Ch_CodFinalDes"))
                    .integer(QStringLiteral("Ch_CliRealCod"))
                    .text(QStringLiteral("Ch_CliRealNome"))
                    .text(QStringLiteral("Ch_HBL"))
                    .text(QStringLiteral("Ch_NomeAgen"))
                    .text(QStringLiteral("Ch_TipoCarga"))
                    .text(QStringLiteral("Ch_NomeOrig"))
                    .text(QStringLiteral("Ch_NomeDestino"))
                    .text(QStringLiteral("Ch_NomeFinalDes"))
                    .text(QStringLiteral("Ch_NomeShip"))
                    .text(QStringLiteral("Ch_NomeCnee"))
                    .text(QStringLiteral("Ch_NomeNoti"))
                    .real(QStringLiteral("Ch_Peso"))
                    .real(QStringLiteral("Ch_Cuba"))
                    .real(QStringLiteral("Ch_Vol"))
                    .text(QStringLiteral("Ch_TipoVol"))
                    .memo(QStringLiteral("Ch_DescrMerc"))
                    // The house's sales, each a value and its currency sign,
                    // which the master result sheet's workbook converts.
                    .real(QStringLiteral("Ch_Frete"))
                    .text(QStringLiteral("Ch_MFrete"))
                    .real(QStringLiteral("Ch_ValorAfrmm"))
                    .text(QStringLiteral("Ch_MAfrmm"))
                    .real(QStringLiteral("Ch_Capa"))
                    .text(QStringLiteral("Ch_MCapa"))
                    .real(QStringLiteral("Ch_Descon"))
                    .text(QStringLiteral("Ch_MDesco"))
                    .real(QStringLiteral("Ch_Libera"))
                    .text(QStringLiteral("Ch_MLibera"))
                    .real(QStringLiteral("Ch_Caucao"))
                    .text(QStringLiteral("Ch_MCaucao"))
                    .real(QStringLiteral("Ch_Adm"))
                    .text(QStringLiteral("Ch_MAdm"))
                    .real(QStringLiteral("Ch_Demu"))
                    .text(QStringLiteral("Ch_MDemu"))
                    .real(QStringLiteral("Ch_Outros"))
                    .text(QStringLiteral("Ch_MOutros"))
                    .index({QStringLiteral("Ch_HBL")})
                    .searchedByPrefix({QStringLiteral("Ch_HBL")})
                    .index({QStringLiteral("Ch_Conso")}));
    // Keeps a code and a name for the contact and for the user who prepared it, both read by
    // house. No key is declared, so a row has no identity here beyond Ro_CodHouse.
    catalog.add(TableLayout(QStringLiteral("RoCheImpo"), QStringLiteral("Ro"), QString())
                    .integer(QStringLiteral("Ro_CodHouse"))
                    .integer(QStringLiteral("Ro_ContatoCod"))
                    .text(QStringLiteral("Ro_ContatoNome"))
                    .integer(QStringLiteral("Ro_ElaboraCod"))
                    .text(QStringLiteral("Ro_ElaboraNome"))
                    .index({QStringLiteral("Ro_CodHouse")}));
    // The sea-import program's freight rates by date; only read here, for
    // the rates a result sheet starts with.
    catalog.add(TableLayout(QStringLiteral("ImpTaxas"), QStringLiteral("Tx"), QString())
                    .date(QStringLiteral("Tx_DataDados"))
                    .real(QStringLiteral("Tx_USDFrete"))
                    .real(QStringLiteral("Tx_EURFrete"))
                    .index({QStringLiteral("Tx_DataDados")}));
    // The sea-import house's consolidation rates, its further sales and its
    // transit costs (amounts with a currency sign each): the master result
    // sheet's workbook shows them in dollars.
    catalog.add(TableLayout(QStringLiteral("CostImpo"), QStringLiteral("Ci"), QString())
                    .integer(QStringLiteral("Ci_CodMaster"))
                    .real(QStringLiteral("Ci_TxDolar"))
                    .real(QStringLiteral("Ci_TxEuro"))
                    .index({QStringLiteral("Ci_CodMaster")}));
    {
        // A named variable is needed because the columns come from a loop, which cannot stand
        // inside one chained expression as in the tables above.
        TableLayout adi(QStringLiteral("HouseAdi"), QStringLiteral("Ha"), QString());
        adi.integer(QStringLiteral("Ha_CodHouse"));
        // Each part gives two columns, a real ending in Vl and a text ending in M: "Seg" gives
        // Ha_SegVl and Ha_SegM. Six parts make twelve columns, thirteen with Ha_CodHouse. A new
        // sale needs just its part added to the list, provided the table follows the same naming.
        for (const char* par : {"Seg", "BlFee", "Doc", "Thc", "Inland", "Out"})
            adi.real(QStringLiteral("Ha_%1Vl").arg(QLatin1String(par)))
                .text(QStringLiteral("Ha_%1M").arg(QLatin1String(par)));
        // Added after the loop, so that the catalog receives the layout with its pairs and its
        // index in place.
        catalog.add(adi.index({QStringLiteral("Ha_CodHouse")}));
    }
    // Holds one sale per row, where HouseAdi holds six side by side in one row. A house's sales
    // are therefore the rows of this table together with the filled pairs of the other.
    catalog.add(TableLayout(QStringLiteral("HouseAdiNew"), QStringLiteral("Han"), QString())
                    .integer(QStringLiteral("Han_CodHouse"))
                    .real(QStringLiteral("Han_Valor"))
                    .text(QStringLiteral("Han_Moeda"))
                    .index({QStringLiteral("Han_CodHouse")}));
    {
        // Unlike HouseAdi, this table has a key, so its code is declared as a column as well as
        // named to the constructor.
        TableLayout custo(QStringLiteral("HouseDtaCusto"), QStringLiteral("Hdc"), QStringLiteral("Hdc_Codigo"));
        custo.integer(QStringLiteral("Hdc_Codigo")).integer(QStringLiteral("Hdc_CodHouse"));
        // The numbers are not padded, so the pairs run from Hdc_VlrOriTx1 and Hdc_MdOriTx1 to
        // Hdc_VlrOriTx15 and Hdc_MdOriTx15. There are fifteen of them, one more than slot::Count,
        // so slot::paraCada would miss the last pair.
        for (int n = 1; n <= 15; ++n)
            custo.real(QStringLiteral("Hdc_VlrOriTx%1").arg(n)).text(QStringLiteral("Hdc_MdOriTx%1").arg(n));
        // With the key, the house and fifteen pairs the layout has 32 columns when it is added.
        catalog.add(custo.index({QStringLiteral("Hdc_CodHouse")}));
    }
    // The row-per-cost counterpart of HouseDtaCusto: each amount has a row with its sign, so the
    // number of costs of a house has no fixed limit. The prefix Hdcn differs from Hdc by one
    // letter.
    catalog.add(TableLayout(QStringLiteral("HouseDTACustoNew"), QStringLiteral("Hdcn"), QString())
                    .integer(QStringLiteral("Hdcn_CodHouse"))
                    .real(QStringLiteral("Hdcn_Valor"))
                    .text(QStringLiteral("Hdcn_Moeda"))
                    .index({QStringLiteral("Hdcn_CodHouse")}));
    // Tables whose keys are not read here: declared without one.
    catalog.add(TableLayout(QStringLiteral("ConsoImp"), QStringLiteral("Ci"), QString())
                    .integer(QStringLiteral("Ci_Bandeira"))
                    .integer(QStringLiteral("Ci_Terminal"))
                    .integer(QStringLiteral("Ci_Codigo"))
                    .text(QStringLiteral("Ci_Num"))
                    .date(QStringLiteral("Ci_Operacao"))
                    .index({QStringLiteral("Ci_Codigo")})
                    .index({QStringLiteral("Ci_Operacao")})
                    .searchedByPrefix({QStringLiteral("Ci_Num")}));
    // Co_Codigo is indexed but not declared as the key, as with Ci_Codigo above, so rows can be
    // found by code while nothing here promises that a code is unique. Searches by the first
    // characters concern Co_Numero.
    catalog.add(TableLayout(QStringLiteral("ConsoExp"), QStringLiteral("Co"), QString())
                    .integer(QStringLiteral("Co_Terminal"))
                    .integer(QStringLiteral("Co_Codigo"))
                    .integer(QStringLiteral("Co_Agente"))
                    .integer(QStringLiteral("Co_Origem"))
                    .integer(QStringLiteral("Co_Destino"))
                    .text(QStringLiteral("Co_AgenteNome"))
                    .text(QStringLiteral("Co_Numero"))
                    .date(QStringLiteral("Co_SaidaNavio"))
                    .index({QStringLiteral("Co_Codigo")})
                    .searchedByPrefix({QStringLiteral("Co_Numero")}));
    // The sea-import program's payments of a Nota Fiscal; only read here,
    // for what a master's P/L detail counts as received.
    catalog.add(TableLayout(QStringLiteral("NFGeralPgto"), QStringLiteral("NFPg"), QString())
                    .integer(QStringLiteral("NFPg_CodNF"))
                    .real(QStringLiteral("NFPg_ValorPg_NF"))
                    .index({QStringLiteral("NFPg_CodNF")}));
    // One column is enough to ask whether a terminal is still in use, which needs no value from
    // the row. No index is declared for it.
    catalog.add(TableLayout(QStringLiteral("TarPorto"), QStringLiteral("Tp"), QString())
                    .integer(QStringLiteral("Tp_CodTerminal")));
    // As with TarPorto, the single column serves to find rows that refer to a given code, and an
    // empty table answers that there are none.
    catalog.add(TableLayout(QStringLiteral("CtasPagar"), QStringLiteral("Cp"), QString())
                    .integer(QStringLiteral("Cp_ForneCod")));
}
