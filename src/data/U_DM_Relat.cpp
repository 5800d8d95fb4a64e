#include "U_DM_Relat.h"

#include "platform/db/Layout.h"

using namespace Qt::StringLiterals;

namespace {

QString SlotComissao(const QString& coluna, int n)
{
    return coluna + QString::number(n);
}

// The client commissions report's processes picked for a search, with the
// four commission slots of each, on the session's connection only.
db::TableLayout layoutComiTemp()
{
    db::TableLayout t(u"Temp"_s, u"Sv"_s, QString());
    t.temporary = true;
    t.integer(u"Sv_Codigo"_s)
        .integer(u"Sv_CodMaster"_s)
        .text(u"Sv_NrConhecimento"_s)
        .text(u"Sv_Referencia"_s)
        .integer(u"Sc_CodServico"_s);
    for (int n = 1; n <= 4; ++n)
        t.real(SlotComissao(u"Sc_ValorOri"_s, n))
            .integer(SlotComissao(u"Sc_MdOri"_s, n))
            .text(SlotComissao(u"Sc_Status"_s, n))
            .date(SlotComissao(u"Sc_DtPgto"_s, n))
            .integer(SlotComissao(u"Sc_CliCod"_s, n))
            .text(SlotComissao(u"Sc_CliNome"_s, n));
    return t;
}

// One row per listed commission; Tp_Slot keeps the slot order within a
// process, which the list reads by. The texts are as wide as the columns
// they are copied from: a long client name or currency sign never stops
// the search.
db::TableLayout layoutComiCli()
{
    db::TableLayout t(u"ComiCli"_s, u"Tp"_s, QString());
    t.temporary = true;
    t.integer(u"Tp_CodServ"_s)
        .integer(u"Tp_CodMaster"_s)
        .real(u"Tp_Valor"_s)
        .text(u"Tp_Moeda"_s)
        .text(u"Tp_Status"_s)
        .text(u"Tp_CC_Nome"_s)
        .integer(u"Tp_CC_Codi"_s)
        .text(u"Tp_Refer"_s)
        .date(u"Tp_Pgto"_s)
        .text(u"Tp_NrConhe"_s)
        .integer(u"Tp_Slot"_s);
    return t;
}

// The processes without billing notice: one row per unbilled charge of a
// search, rebuilt by every search on the session's connection.
db::TableLayout layoutNDAberto()
{
    db::TableLayout t(u"NDAberto"_s, u"T"_s, QString());
    t.temporary = true;
    t.integer(u"T_CodHouse"_s)
        .integer(u"T_CodMaster"_s)
        .text(u"T_RefHouse"_s)
        .text(u"T_Cliente"_s)
        .dateTime(u"T_Inclusao"_s)
        .dateTime(u"T_Finaliza"_s)
        .text(u"T_Origem"_s)
        .real(u"T_Valor"_s)
        .text(u"T_Moeda"_s)
        .text(u"T_Nome"_s)
        // The charge's place within its process: the slots in order, then
        // the open-ended lines, as the sheet writes them.
        .integer(u"T_Ordem"_s);
    return t;
}

} // namespace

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
    catalog.add(layoutComiTemp());
    catalog.add(layoutComiCli());
    catalog.add(layoutNDAberto());
}
