#include "results/U_Cost_ServRelatExcel.h"

#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace {

// A process column: its box and the list's field; a date is written only
// when set.
struct ColunaProcesso {
    QCheckBox* TF_Cost_ServRelatExcel::*caixa;
    const char* campo;
    bool data;
};

const ColunaProcesso kColunasProcesso[] = {
    {&TF_Cost_ServRelatExcel::CB_IncHouse, "Sv_Data", true},
    {&TF_Cost_ServRelatExcel::CB_Refer, "Sv_Referencia", false},
    {&TF_Cost_ServRelatExcel::CB_Conhe, "Sv_NrConhecimento", false},
    {&TF_Cost_ServRelatExcel::CB_Rece, "Sv_RecebidaDt", true},
    {&TF_Cost_ServRelatExcel::CB_Entre, "Sv_EntregaDt", true},
    {&TF_Cost_ServRelatExcel::CB_Cliente, "Sv_ClienteFanta", false},
    {&TF_Cost_ServRelatExcel::CB_Forne, "Sv_FornFanta", false},
    {&TF_Cost_ServRelatExcel::CB_Despa, "Sv_DespFanta", false},
    {&TF_Cost_ServRelatExcel::CB_Opera, "Sv_Finaliza", true},
    {&TF_Cost_ServRelatExcel::CB_Financeira, "Cs_Finaliza", true},
    {&TF_Cost_ServRelatExcel::CB_Auditoria, "Cs_Auditoria", true},
    {&TF_Cost_ServRelatExcel::CB_Vende, "Sv_VendNome", false},
    {&TF_Cost_ServRelatExcel::CB_Custom, "Sv_CustNome", false},
};

} // namespace

TF_Cost_ServRelatExcel::TF_Cost_ServRelatExcel(QWidget* owner)
    : TelaExcelResultado(owner, "F_Cost_ServRelatExcel", u"Excel"_s, u"Quant"_s, u"GERAL:"_s)
{
    constexpr int porColuna = 7;
    CB_IncHouse = NovaColuna("CB_IncHouse", u"Inclusão"_s, porColuna);
    CB_Refer = NovaColuna("CB_Refer", u"Referência"_s, porColuna);
    CB_Conhe = NovaColuna("CB_Conhe", u"Conhecimento"_s, porColuna);
    CB_Rece = NovaColuna("CB_Rece", u"Recebida"_s, porColuna);
    CB_Entre = NovaColuna("CB_Entre", u"Entrega"_s, porColuna);
    CB_Cliente = NovaColuna("CB_Cliente", u"Cliente"_s, porColuna);
    CB_Forne = NovaColuna("CB_Forne", u"Fornecedor"_s, porColuna);
    CB_Despa = NovaColuna("CB_Despa", u"Despachante"_s, porColuna);
    CB_Opera = NovaColuna("CB_Opera", u"Operacional"_s, porColuna);
    CB_Financeira = NovaColuna("CB_Financeira", u"Financeira"_s, porColuna);
    CB_Auditoria = NovaColuna("CB_Auditoria", u"Auditoria"_s, porColuna);
    CB_Vende = NovaColuna("CB_Vende", u"Vendedor"_s, porColuna);
    CB_Custom = NovaColuna("CB_Custom", u"Customer"_s, porColuna);
    CB_Refer->setChecked(true);
    registerTexts();
}

std::vector<QCheckBox*> TF_Cost_ServRelatExcel::Colunas() const
{
    std::vector<QCheckBox*> caixas;
    for (const ColunaProcesso& c : kColunasProcesso)
        caixas.push_back(this->*c.caixa);
    return caixas;
}

QStringList TF_Cost_ServRelatExcel::LeituraFolhas()
{
    return {u"SELECT S_Cost_Serv.*, Mo_Sigla from S_Cost_Serv"_s, u"LEFT OUTER JOIN A_Moeda"_s,
           u"ON Cs_ResultMoeda = Mo_Codigo"_s, u"where Cs_CodReser IN (:lista)"_s,
           u"Order by Cs_CodReser, Cs_Codigo"_s};
}

void TF_Cost_ServRelatExcel::MontaPlanilha(excel::Sheet& s)
{
    const int h = EscreveCabecalho(s);
    QStringList titulos{u"."_s};
    std::vector<const ColunaProcesso*> marcadas;
    for (const ColunaProcesso& c : kColunasProcesso)
        if ((this->*c.caixa)->isChecked()) {
            marcadas.push_back(&c);
            titulos << (this->*c.caixa)->text();
        }
    titulos << u"."_s << Tr(u"Custo"_s) + u"/"_s + Tr(u"TOTAIS"_s) << u"."_s
            << Tr(u"Taxas"_s) + u"/"_s + Tr(u"TOTAIS"_s) << u"."_s << Tr(u"Moeda"_s) << Tr(u"RESULTADO"_s);
    EscreveTitulos(s, h, titulos);

    // Every listed process's sheet in one statement, merged in the list's order.
    const QHash<int, QVariantList> folhas =
        LePorLista(LeituraFolhas(), u"Sv_Codigo"_s, u"Cs_CodReser"_s,
                   {u"Cs_MaTotais"_s, u"Cs_HoTotais"_s, u"Mo_Sigla"_s, u"Cs_ResultValor"_s});
    EscreveLinhas(s, h, [&](int linha, db::Query& q) {
        int col = 1;
        for (const ColunaProcesso* c : marcadas) {
            const db::Field f = q.fieldByName(QLatin1String(c->campo));
            if (c->data)
                resultado::CelulaData(s, linha, ++col, f.asDate());
            else
                resultado::CelulaTexto(s, linha, ++col, f.asString());
        }
        return resultado::CelulasFolha(s, linha, col, folhas.value(q.fieldByName(u"Sv_Codigo"_s).asInteger()),
                                       {{0}, {1}}, 2, 3);
    });
}
