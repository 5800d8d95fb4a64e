#include "results/U_ResultPeriodoExcel.h"

#include "company/U_EndNomes.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "results/U_ResultPeriodo.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The result sheet's figures a master row writes, in the order they are read.
const QStringList kFigurasMaster{u"Cs_MaFrete"_s,  u"Cs_MaAdVal"_s, u"Cs_MaPedag"_s, u"Cs_MaOutros"_s,
                                 u"Cs_MaTotais"_s, u"Cs_HoFrete"_s, u"Cs_HoAdVal"_s, u"Cs_HoPedag"_s,
                                 u"Cs_HoOutros"_s, u"Cs_HoTotais"_s, u"Mo_Sigla"_s,  u"Cs_ResultValor"_s};

} // namespace

TF_ResultPeriodoExcel::TF_ResultPeriodoExcel(QWidget* owner)
    : TelaExcelResultado(owner, "F_ResultPeriodoExcel", u"Excel"_s, u"Master"_s, u"GERAL:"_s)
{
    constexpr int porColuna = 6;
    CB_IncHouse = NovaColuna("CB_IncHouse", u"Inclusão"_s, porColuna);
    CB_Saida = NovaColuna("CB_Saida", u"Saida"_s, porColuna);
    CB_RefMaster = NovaColuna("CB_RefMaster", u"Ref. Master"_s, porColuna);
    CB_DocNr = NovaColuna("CB_DocNr", u"Documento"_s, porColuna);
    CB_Origem = NovaColuna("CB_Origem", u"Origem"_s, porColuna);
    CB_Agente = NovaColuna("CB_Agente", u"Agente"_s, porColuna);
    CB_Operacional = NovaColuna("CB_Operacional", u"Operacional"_s, porColuna);
    CB_Modal = NovaColuna("CB_Modal", u"Modalidade"_s, porColuna);
    CB_TermOri = NovaColuna("CB_TermOri", u"Terminal"_s, porColuna);
    CB_Transp = NovaColuna("CB_Transp", u"Transportadora"_s, porColuna);
    CB_Financeira = NovaColuna("CB_Financeira", u"Financeira"_s, porColuna);
    CB_Auditoria = NovaColuna("CB_Auditoria", u"Auditoria"_s, porColuna);
    CB_RefMaster->setChecked(true);
    registerTexts();
}

std::vector<QCheckBox*> TF_ResultPeriodoExcel::Colunas() const
{
    return {CB_IncHouse, CB_RefMaster, CB_DocNr,       CB_Origem,     CB_TermOri,   CB_Transp,
            CB_Modal,    CB_Saida,     CB_Operacional, CB_Financeira, CB_Auditoria, CB_Agente};
}

QStringList TF_ResultPeriodoExcel::LeituraFolhas()
{
    return {u"SELECT S_CostSheet.*, Mo_Sigla from S_CostSheet"_s, u"LEFT OUTER JOIN A_Moeda"_s,
           u"ON Cs_ResultMoeda = Mo_Codigo"_s, u"where Cs_CodMaster IN (:lista)"_s,
           u"Order by Cs_CodMaster, Cs_Codigo"_s};
}

void TF_ResultPeriodoExcel::MontaPlanilha(excel::Sheet& s)
{
    const int h = EscreveCabecalho(s);
    QStringList titulos{u"."_s};
    std::vector<QCheckBox*> marcadas;
    for (QCheckBox* c : Colunas())
        if (c->isChecked()) {
            marcadas.push_back(c);
            titulos << c->text();
        }
    {
        const TF_EndNomes nomes;
        titulos << u"."_s;
        for (int n = 1; n <= 3; ++n)
            titulos << u"M/"_s + nomes.EdTxMa[n].toUpper();
        titulos << u"M/"_s + Tr(u"OUTROS"_s) << u"M/"_s + Tr(u"TOTAIS"_s) << u"."_s;
        for (int n = 1; n <= 3; ++n)
            titulos << u"H/"_s + nomes.EdTxHo[n].toUpper();
        titulos << u"H/"_s + Tr(u"OUTROS"_s) << u"H/"_s + Tr(u"TOTAIS"_s) << u"."_s << Tr(u"Moeda"_s)
                << Tr(u"RESULTADO"_s);
    }
    EscreveTitulos(s, h, titulos);
    const auto centradas = {CB_IncHouse, CB_Saida, CB_Operacional, CB_Financeira, CB_Auditoria};
    for (std::size_t i = 0; i < marcadas.size(); ++i)
        if (std::find(centradas.begin(), centradas.end(), marcadas[i]) != centradas.end())
            s.cell(h, int(i) + 2).setHorizontalAlignment(excel::AlignCenter);

    // Every listed master's sheet in one statement, merged in the list's order.
    const QHash<int, QVariantList> folhas = LePorLista(LeituraFolhas(), u"Mat_Codigo"_s, u"Cs_CodMaster"_s, kFigurasMaster);
    EscreveLinhas(s, h, [&](int linha, db::Query& q) {
        int col = 1;
        const auto texto = [&](const char* campo) {
            resultado::CelulaTexto(s, linha, ++col, q.fieldByName(QLatin1String(campo)).asString());
        };
        const auto data = [&](const char* campo) {
            resultado::CelulaData(s, linha, ++col, q.fieldByName(QLatin1String(campo)).asDate(), true);
        };
        for (QCheckBox* c : marcadas) {
            if (c == CB_IncHouse) data("Mat_InclusaoDt");
            else if (c == CB_RefMaster) texto("Mat_RefMaster");
            else if (c == CB_DocNr) texto("Mat_NrMaster");
            else if (c == CB_Origem) texto("Mat_OriPortoNome");
            else if (c == CB_TermOri) texto("Mat_OriTermNome");
            else if (c == CB_Transp) texto("Mat_OriTranspNome");
            else if (c == CB_Modal)
                resultado::CelulaTexto(s, linha, ++col, PalavraDirecao(q.fieldByName(u"Mat_TipoExpImp"_s).asString()));
            else if (c == CB_Saida) data("Mat_SaidaRealDt");
            else if (c == CB_Operacional) data("Mat_FinalOperDt");
            else if (c == CB_Financeira) data("Cs_Finaliza");
            else if (c == CB_Auditoria) data("Cs_Auditoria");
            else if (c == CB_Agente) texto("Mat_AgenteNome");
        }
        return resultado::CelulasFolha(s, linha, col, folhas.value(q.fieldByName(u"Mat_Codigo"_s).asInteger()),
                                       {{0, 1, 2, 3, 4}, {5, 6, 7, 8, 9}}, 10, 11);
    });
}
