#include "U_DM_Relat.h"

#include "platform/db/Layout.h"


TDM_Relat::TDM_Relat() : TDataModule(QStringLiteral("DM_Relat"))
{
    // Report queries: the filter screens write the statement over the design text.
    usePlain(qyRecAberto, "qyRecAberto", false, {QStringLiteral("QY usada para fazer o Relatório de REC em ABERTO")},
           &DS_RecAbeto);
    usePlain(qyRecEmi, "qyRecEmi", false, {QStringLiteral("dinamica")}, &DS_RecEmi);
    usePlain(qyNDEmitida, "qyNDEmitida", true, {}, &DS_NDEmitida);
    usePlain(qyNDAbe, "qyNDAbe", true, {}, &DS_NDAbe);
    usePlain(qyCobra, "qyCobra", true, {}, &DS_Cobra);
    usePlain(qyServ, "qyServ", false, {}, &DS_Serv);
    usePlain(qyBusca, "qyBusca", true, {});
    usePlain(qyComiCli, "qyComiCli", false, {}, &DS_ComiCli);
    usePlain(qyRank, "qyRank", false, {}, &DS_Rank);
    usePlain(qySea, "qySea", false, {}, &DS_Sea);
    usePlain(qyAir, "qyAir", false, {}, &DS_Air);
    usePlain(qyCota, "qyCota", false, {}, &DS_Cota);
    usePlain(qyResult, "qyResult", false, {}, &DS_Result);
}

void TDM_Relat::declareLayouts(db::Catalog& catalog)
{
    // The open receipts of one search, one row per process with an open
    // charge, its amounts in four currency buckets; private to the
    // connection and rebuilt by every search.
    db::TableLayout t(QStringLiteral("RecAberto"), QStringLiteral("Rea"), QStringLiteral("Rea_CodServ"));
    t.temporary = true;
    t.integer(QStringLiteral("Rea_CodServ"))
        .real(QStringLiteral("Rea_VlrUSD"))
        .real(QStringLiteral("Rea_VlrEUR"))
        .real(QStringLiteral("Rea_VlrLOC"))
        .real(QStringLiteral("Rea_VlrOTH"));
    catalog.add(std::move(t));
}
