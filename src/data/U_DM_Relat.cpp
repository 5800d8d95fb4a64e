#include "U_DM_Relat.h"

#include "core/Session.h"

namespace {

// A report query: no update object and no handlers; the filter screen writes
// the statement over the design text.
void report(db::Query& q, const char* name, bool cached, const QStringList& design, db::DataSource* ds = nullptr)
{
    q.setObjectName(QString::fromLatin1(name));
    q.setConnection(&session().connection());
    q.cachedUpdates = cached;
    q.SQL = design;
    if (ds)
        ds->setDataSet(&q);
}

} // namespace

TDM_Relat::TDM_Relat() : TDataModule(QStringLiteral("DM_Relat"))
{
    report(qyRecAberto, "qyRecAberto", false, {QStringLiteral("QY usada para fazer o Relatório de REC em ABERTO")},
           &DS_RecAbeto);
    report(qyRecEmi, "qyRecEmi", false, {QStringLiteral("dinamica")}, &DS_RecEmi);
    report(qyNDEmitida, "qyNDEmitida", true, {}, &DS_NDEmitida);
    report(qyNDAbe, "qyNDAbe", true, {}, &DS_NDAbe);
    report(qyCobra, "qyCobra", true, {}, &DS_Cobra);
    report(qyServ, "qyServ", false, {}, &DS_Serv);
    report(qyBusca, "qyBusca", true, {});
    report(qyComiCli, "qyComiCli", false, {}, &DS_ComiCli);
    report(qyRank, "qyRank", false, {}, &DS_Rank);
    report(qySea, "qySea", false, {}, &DS_Sea);
    report(qyAir, "qyAir", false, {}, &DS_Air);
    report(qyCota, "qyCota", false, {}, &DS_Cota);
    report(qyResult, "qyResult", false, {}, &DS_Result);
}

void TDM_Relat::declareLayouts(db::Catalog& catalog)
{
    (void)catalog;
}
