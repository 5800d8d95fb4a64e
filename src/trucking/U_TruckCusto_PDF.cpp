#include "trucking/U_TruckCusto_PDF.h"

#include <array>

using namespace Qt::StringLiterals;

TF_TruckCusto_PDF::TF_TruckCusto_PDF() : Cabecalho(RLReport1.pageHeader(99))
{
    using report::Align;
    RLReport1.title = u"Truck"_s;
    report::Band& b = RLReport1.summary(230);
    const double w = RLReport1.bandWidth();
    RL_Titulo = &b.label(0, 4, QString(), Align::Center, w).fixedBox(w).font(14, true);
    // The frames, then each fixed caption (bold where it heads a box or a
    // column) and the value label beside it.
    for (const auto& [left, top, width, height] :
         {std::array<double, 4>{8, 32, 702, 26}, {8, 62, 349, 62}, {361, 62, 349, 62}, {8, 128, 702, 26},
          {8, 158, 702, 26}})
        b.frame(left, top, width, height);
    documents::poeLegendas(b, {
        {"Ref. Master", true, 14, 38, &RLL_Ref, 100, 120},
        {"Número Documento", true, 230, 38, &RLL_NrDoc, 370, 160},
        {"Inclusão", true, 540, 38, &RLL_Inclu, 605, 100},
        {"Origem", true, 14, 66, nullptr},
        {"Porto", false, 14, 84, &RLL_Porto, 90, 260},
        {"Terminal", false, 14, 102, &RLL_Term, 90, 260},
        {"Dead Line", true, 367, 66, nullptr},
        {"Carga", false, 367, 84, &RLL_DLCarga, 430, 270},
        {"Docs", false, 367, 102, &RLL_DLDocs, 430, 270},
        {"Transportadora", true, 14, 134, &RLL_Transp, 130, 570},
        {"Nome", true, 14, 164, nullptr},
        {"Pagamento", true, 340, 164, nullptr},
        {"Fornecedor", true, 520, 164, nullptr},
    });
    // The titles over the right-aligned columns end where their column does.
    b.caption(130, 164, u"Total"_s, Align::Right, 150).fixedBox(150).style.bold = true;
    b.caption(420, 164, u"Status"_s, Align::Right, 90).fixedBox(90).style.bold = true;
    RL_PgVl = &b.label(600, 164, QString(), Align::Right, 106).fixedBox(106);
    RL_PgVl->style.bold = true;

    const double topo = 190;
    RLM_Taxa = &b.memo(14, topo, 116, 16);
    RLM_Valor = &b.memo(130, topo, 110, 16, Align::Right);
    RLM_Moeda = &b.memo(244, topo, 36, 16, Align::Right);
    RLM_PpCc = &b.memo(340, topo, 70, 16);
    RLM_Status = &b.memo(410, topo, 100, 16, Align::Right);
    RLM_Forne = &b.memo(520, topo, 116, 16);
    RLM_PgVl = &b.memo(620, topo, 86, 16, Align::Right);

    // One cost line per memo line: a small font keeps a cut name on its line.
    for (report::Memo* m : {RLM_Taxa, RLM_Valor, RLM_Moeda, RLM_PpCc, RLM_Status, RLM_Forne, RLM_PgVl})
        m->font(8);

    RLReport1.summary(30);
}
