#include "trucking/U_TruckCusto_PDF.h"

using namespace Qt::StringLiterals;

TF_TruckCusto_PDF::TF_TruckCusto_PDF() : Cabecalho(RLReport1.pageHeader(99))
{
    using report::Align;
    RLReport1.title = u"Truck"_s;
    report::Band& b = RLReport1.summary(230);
    const double w = RLReport1.bandWidth();
    RL_Titulo = &b.label(0, 4, QString(), Align::Center, w).fixedBox(w).font(14, true);
    const auto negrito = [&b](double left, double top, const char* texto, Align align = Align::Left, double width = 0) {
        report::Label& l = b.caption(left, top, QString::fromUtf8(texto), align, width);
        if (width > 0)
            l.fixedBox(width);
        l.style.bold = true;
    };
    const auto rotulo = [&b](double left, double top, const char* texto) { b.caption(left, top, QString::fromUtf8(texto)); };
    const auto valor = [&b](double left, double top, double width) -> report::Label* {
        return &b.label(left, top, QString(), Align::Left, width).fixedBox(width);
    };

    b.frame(8, 32, 702, 26);
    negrito(14, 38, "Ref. Master");
    RLL_Ref = valor(100, 38, 120);
    negrito(230, 38, "Número Documento");
    RLL_NrDoc = valor(370, 38, 160);
    negrito(540, 38, "Inclusão");
    RLL_Inclu = valor(605, 38, 100);

    b.frame(8, 62, 349, 62);
    negrito(14, 66, "Origem");
    rotulo(14, 84, "Porto");
    RLL_Porto = valor(90, 84, 260);
    rotulo(14, 102, "Terminal");
    RLL_Term = valor(90, 102, 260);
    b.frame(361, 62, 349, 62);
    negrito(367, 66, "Dead Line");
    rotulo(367, 84, "Carga");
    RLL_DLCarga = valor(430, 84, 270);
    rotulo(367, 102, "Docs");
    RLL_DLDocs = valor(430, 102, 270);

    b.frame(8, 128, 702, 26);
    negrito(14, 134, "Transportadora");
    RLL_Transp = valor(130, 134, 570);

    // The column titles over the seven columns.
    b.frame(8, 158, 702, 26);
    negrito(14, 164, "Nome");
    negrito(130, 164, "Total", Align::Right, 150);
    negrito(340, 164, "Pagamento");
    negrito(420, 164, "Status", Align::Right, 90);
    negrito(520, 164, "Fornecedor");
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
