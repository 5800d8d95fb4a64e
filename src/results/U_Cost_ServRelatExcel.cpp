/*
 * Describes the workbook of stored results as data and leaves the writing to TelaExcelResultado.
 * FolhaProcessos gives the key fields, the totals and the process columns;
 * DescricaoResultadoServExcel joins it to the description of the list's report, and the
 * constructor ties the check boxes to the columns. Both descriptions are built once, on first use,
 * and then shared.
 */
#include "results/U_Cost_ServRelatExcel.h"

#include "results/U_Cost_ServRelatPre.h"
#include "session/Session.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace {

using resultado::ColunaGeral;

// A process column: its box, its caption and the list's field; a date is
// written only when set. Each heading is the box's caption.
const resultado::FolhaResultado& FolhaProcessos()
{
    static const resultado::FolhaResultado f{
        7,
        u"Sv_Codigo"_s,
        u"S_Cost_Serv"_s,
        u"Cs_CodReser"_s,
        {{u"Cs_MaTotais"_s}, {u"Cs_HoTotais"_s}},
        [] {
            // Being inside a function, these headings are translated when they are asked for, not
            // when the static description is built, so a later change of language still reaches
            // them.
            return QStringList{u"."_s, Tr(u"Custo"_s) + u"/"_s + Tr(u"TOTAIS"_s), u"."_s,
                               Tr(u"Taxas"_s) + u"/"_s + Tr(u"TOTAIS"_s), u"."_s, Tr(u"Moeda"_s), Tr(u"RESULTADO"_s)};
        },
        {
            {"CB_IncHouse", u"Inclusão"_s, u"Sv_Data"_s, ColunaGeral::Data},
            {"CB_Refer", u"Referência"_s, u"Sv_Referencia"_s},
            {"CB_Conhe", u"Conhecimento"_s, u"Sv_NrConhecimento"_s},
            {"CB_Rece", u"Recebida"_s, u"Sv_RecebidaDt"_s, ColunaGeral::Data},
            {"CB_Entre", u"Entrega"_s, u"Sv_EntregaDt"_s, ColunaGeral::Data},
            {"CB_Cliente", u"Cliente"_s, u"Sv_ClienteFanta"_s},
            {"CB_Forne", u"Fornecedor"_s, u"Sv_FornFanta"_s},
            {"CB_Despa", u"Despachante"_s, u"Sv_DespFanta"_s},
            {"CB_Opera", u"Operacional"_s, u"Sv_Finaliza"_s, ColunaGeral::Data},
            {"CB_Financeira", u"Financeira"_s, u"Cs_Finaliza"_s, ColunaGeral::Data},
            {"CB_Auditoria", u"Auditoria"_s, u"Cs_Auditoria"_s, ColunaGeral::Data},
            {"CB_Vende", u"Vendedor"_s, u"Sv_VendNome"_s},
            {"CB_Custom", u"Customer"_s, u"Sv_CustNome"_s},
        }};
    return f;
}

const relatorio::Descricao& DescricaoResultadoServExcel()
{
    static const relatorio::Descricao d =
        resultado::DescricaoExcel(relatorio::DescricaoResultadoServ(), FolhaProcessos());
    return d;
}

} // namespace

TF_Cost_ServRelatExcel::TF_Cost_ServRelatExcel(QWidget* owner)
    : TelaExcelResultado(DescricaoResultadoServExcel(), FolhaProcessos(), "F_Cost_ServRelatExcel", owner)
{
    // The pointers stand in the order of FolhaProcessos's columns, from CB_IncHouse to CB_Custom.
    // A new column needs its entry at the same position in both lists.
    NomeiaCaixas({&CB_IncHouse, &CB_Refer, &CB_Conhe, &CB_Rece, &CB_Entre, &CB_Cliente, &CB_Forne, &CB_Despa,
                  &CB_Opera, &CB_Financeira, &CB_Auditoria, &CB_Vende, &CB_Custom});
    // Must follow NomeiaCaixas, since CB_Refer points to no box before it.
    CB_Refer->setChecked(true);
}

QStringList TF_Cost_ServRelatExcel::LeituraFolhas()
{
    return resultado::LeituraFolhas(FolhaProcessos());
}
