#include "results/U_ResultPeriodoExcel.h"

#include "company/U_EndNomes.h"
#include "results/U_ResultPeriodo.h"
#include "results/U_ResultPeriodoPre.h"
#include "session/Session.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

namespace {

using relatorio::CelulaExcel;
using resultado::CelulaData;
using resultado::CelulaTexto;

// A general column: its box, its caption, its cell; a date column's heading
// is centred; `lugar` is the box's place on screen, which is not the
// sheet's order.
relatorio::ColunaExcel Coluna(const char* caixa, const QString& legenda, CelulaExcel celula, int lugar,
                              bool centrada = false)
{
    relatorio::ColunaExcel c{QLatin1String(caixa), legenda, {QString()}, {std::move(celula)}};
    c.tituloCentrado = centrada;
    c.lugar = lugar;
    return c;
}

// The master's costs and the houses' revenues by charge group, named as the
// company names its charges.
QStringList TitulosFolha()
{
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
    return {{u"Cs_MaFrete"_s, u"Cs_MaAdVal"_s, u"Cs_MaPedag"_s, u"Cs_MaOutros"_s, u"Cs_MaTotais"_s},
            {u"Cs_HoFrete"_s, u"Cs_HoAdVal"_s, u"Cs_HoPedag"_s, u"Cs_HoOutros"_s, u"Cs_HoTotais"_s}};
}

relatorio::Descricao MontaDescricao()
{
    CelulaExcel direcao = CelulaTexto(u"Mat_TipoExpImp"_s);
    direcao.calcula = [](const relatorio::LinhaExcel& l) { return PalavraDirecao(l.texto(u"Mat_TipoExpImp"_s)); };
    std::vector<relatorio::ColunaExcel> colunas{
        Coluna("CB_IncHouse", u"Inclusão"_s, CelulaData(u"Mat_InclusaoDt"_s, true), 0, true),
        Coluna("CB_RefMaster", u"Ref. Master"_s, CelulaTexto(u"Mat_RefMaster"_s), 2),
        Coluna("CB_DocNr", u"Documento"_s, CelulaTexto(u"Mat_NrMaster"_s), 3),
        Coluna("CB_Origem", u"Origem"_s, CelulaTexto(u"Mat_OriPortoNome"_s), 4),
        Coluna("CB_TermOri", u"Terminal"_s, CelulaTexto(u"Mat_OriTermNome"_s), 8),
        Coluna("CB_Transp", u"Transportadora"_s, CelulaTexto(u"Mat_OriTranspNome"_s), 9),
        Coluna("CB_Modal", u"Modalidade"_s, direcao, 7),
        Coluna("CB_Saida", u"Saida"_s, CelulaData(u"Mat_SaidaRealDt"_s, true), 1, true),
        Coluna("CB_Operacional", u"Operacional"_s, CelulaData(u"Mat_FinalOperDt"_s, true), 6, true),
        Coluna("CB_Financeira", u"Financeira"_s, CelulaData(u"Cs_Finaliza"_s, true), 10, true),
        Coluna("CB_Auditoria", u"Auditoria"_s, CelulaData(u"Cs_Auditoria"_s, true), 11, true),
        Coluna("CB_Agente", u"Agente"_s, CelulaTexto(u"Mat_AgenteNome"_s), 5),
    };
    return resultado::DescricaoExcel(relatorio::DescricaoResultado(), std::move(colunas),
                                     {6, u"Mat_Codigo"_s, TF_ResultPeriodoExcel::LeituraFolhas(), u"Cs_CodMaster"_s,
                                      FigurasFolha(), TitulosFolha});
}

const relatorio::Descricao& DescricaoResultadoExcel()
{
    static const relatorio::Descricao d = MontaDescricao();
    return d;
}

} // namespace

TF_ResultPeriodoExcel::TF_ResultPeriodoExcel(QWidget* owner)
    : TelaExcelResultado(DescricaoResultadoExcel(), "F_ResultPeriodoExcel", owner)
{
    NomeiaCaixas({&CB_IncHouse, &CB_RefMaster, &CB_DocNr, &CB_Origem, &CB_TermOri, &CB_Transp, &CB_Modal, &CB_Saida,
                  &CB_Operacional, &CB_Financeira, &CB_Auditoria, &CB_Agente});
    CB_RefMaster->setChecked(true);
}

QStringList TF_ResultPeriodoExcel::LeituraFolhas()
{
    // A master's lowest sheet is the one written: read last, it is the one
    // kept. Only the columns the sheet's cells show are read.
    QStringList colunas{u"Cs_CodMaster"_s};
    for (const QStringList& grupo : FigurasFolha())
        colunas << grupo;
    colunas << u"Cs_ResultValor"_s << u"Mo_Sigla"_s;
    return {u"SELECT "_s + colunas.join(u", "_s) + u" from S_CostSheet"_s, u"LEFT OUTER JOIN A_Moeda"_s,
            u"ON Cs_ResultMoeda = Mo_Codigo"_s, u"where Cs_CodMaster IN (:lista)"_s,
            u"Order by Cs_CodMaster, Cs_Codigo DESC"_s};
}
