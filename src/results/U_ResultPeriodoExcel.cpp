/*
 * Describes, as data, the workbook of stored results per master, and leaves the writing to
 * TelaExcelResultado. FolhaMasters holds the key, the cost sheet table, the figures, their
 * headings and the tick boxes; the export's description, the screen and the batch read all use
 * that one object. Headings and figures are separate lists matched by position, so a change to one
 * needs the same change in the other.
 */
#include "results/U_ResultPeriodoExcel.h"

#include "company/U_EndNomes.h"
#include "results/U_ResultPeriodo.h"
#include "results/U_ResultPeriodoPre.h"
#include "session/Session.h"


using namespace Qt::StringLiterals;

namespace {

using resultado::ColunaGeral;

// The master's costs and the houses' revenues by charge group, named as the
// company names its charges.
QStringList TitulosFolha()
{
    // Gives 15 headings: a ".", five for the master, a ".", five for the houses, a ".", then
    // currency and result. The "." entries stand between the blocks. A charge the company calls
    // "Frete" becomes "M/FRETE" or "H/FRETE"; the names are read from index 1 to 3.
    const TF_EndNomes nomes;
    QStringList titulos{u"."_s};
    for (int n = 1; n <= 3; ++n)
        titulos << u"M/"_s + nomes.EdTxMa[n].toUpper();
    titulos << u"M/"_s + Tr(u"OUTROS"_s) << u"M/"_s + Tr(u"TOTAIS"_s) << u"."_s;
    for (int n = 1; n <= 3; ++n)
        titulos << u"H/"_s + nomes.EdTxHo[n].toUpper();
    titulos << u"H/"_s + Tr(u"OUTROS"_s) << u"H/"_s + Tr(u"TOTAIS"_s) << u"."_s << Tr(u"Moeda"_s)
            << Tr(u"RESULTADO"_s);
    return titulos;
}

// The master's and the houses' figures a sheet gives, by group.
std::vector<QStringList> FigurasFolha()
{
    // Each list has three charge groups, then others and totals, in the order of the M/ and H/
    // headings.
    return {{u"Cs_MaFrete"_s, u"Cs_MaAdVal"_s, u"Cs_MaPedag"_s, u"Cs_MaOutros"_s, u"Cs_MaTotais"_s},
            {u"Cs_HoFrete"_s, u"Cs_HoAdVal"_s, u"Cs_HoPedag"_s, u"Cs_HoOutros"_s, u"Cs_HoTotais"_s}};
}

// The general columns: a date's cell and heading centred; `lugar` is the
// box's place on screen, which is not the sheet's order.
const resultado::FolhaResultado& FolhaMasters()
{
    // TitulosFolha is stored as a function and not called here, so the charge names and the
    // translation are not frozen into this static. The last number of each box is its screen
    // place; 0 to 11 must each be used once.
    static const resultado::FolhaResultado f{
        6,
        u"Mat_Codigo"_s,
        u"S_CostSheet"_s,
        u"Cs_CodMaster"_s,
        FigurasFolha(),
        TitulosFolha,
        {
            {"CB_IncHouse", u"Inclusão"_s, u"Mat_InclusaoDt"_s, ColunaGeral::Data, true, 0},
            {"CB_RefMaster", u"Ref. Master"_s, u"Mat_RefMaster"_s, ColunaGeral::Texto, false, 2},
            {"CB_DocNr", u"Documento"_s, u"Mat_NrMaster"_s, ColunaGeral::Texto, false, 3},
            {"CB_Origem", u"Origem"_s, u"Mat_OriPortoNome"_s, ColunaGeral::Texto, false, 4},
            {"CB_TermOri", u"Terminal"_s, u"Mat_OriTermNome"_s, ColunaGeral::Texto, false, 8},
            {"CB_Transp", u"Transportadora"_s, u"Mat_OriTranspNome"_s, ColunaGeral::Texto, false, 9},
            {"CB_Modal", u"Modalidade"_s, u"Mat_TipoExpImp"_s, ColunaGeral::Direcao, false, 7},
            {"CB_Saida", u"Saida"_s, u"Mat_SaidaRealDt"_s, ColunaGeral::Data, true, 1},
            {"CB_Operacional", u"Operacional"_s, u"Mat_FinalOperDt"_s, ColunaGeral::Data, true, 6},
            {"CB_Financeira", u"Financeira"_s, u"Cs_Finaliza"_s, ColunaGeral::Data, true, 10},
            {"CB_Auditoria", u"Auditoria"_s, u"Cs_Auditoria"_s, ColunaGeral::Data, true, 11},
            {"CB_Agente", u"Agente"_s, u"Mat_AgenteNome"_s, ColunaGeral::Texto, false, 5},
        }};
    return f;
}

const relatorio::Descricao& DescricaoResultadoExcel()
{
    // Starts from the list's own description, so the export keeps the same query and orders.
    static const relatorio::Descricao d = resultado::DescricaoExcel(relatorio::DescricaoResultado(), FolhaMasters());
    return d;
}

} // namespace

TF_ResultPeriodoExcel::TF_ResultPeriodoExcel(QWidget* owner)
    : TelaExcelResultado(DescricaoResultadoExcel(), FolhaMasters(), "F_ResultPeriodoExcel", owner)
{
    // The pointers must follow the order of the boxes in FolhaMasters; two swapped here would give
    // a member the wrong column's box.
    NomeiaCaixas({&CB_IncHouse, &CB_RefMaster, &CB_DocNr, &CB_Origem, &CB_TermOri, &CB_Transp, &CB_Modal, &CB_Saida,
                  &CB_Operacional, &CB_Financeira, &CB_Auditoria, &CB_Agente});
    // Ticked from the start, so the rows carry their master's reference unless the user removes
    // it.
    CB_RefMaster->setChecked(true);
}

// Static, so the statement can be had without creating the screen.
QStringList TF_ResultPeriodoExcel::LeituraFolhas()
{
    return resultado::LeituraFolhas(FolhaMasters());
}
