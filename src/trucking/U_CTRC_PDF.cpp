/*
 * Lays out the waybill form at fixed coordinates on a single detail band and remembers which label
 * shows which column. The constructor works from top to bottom: captions go through legenda, data
 * labels through the local helper valor, which also enters them in Campos. Whoever fills the form
 * walks Campos or asks campo for one label, and sets the title, number, freight marks and place
 * line through their own members, since those are not in Campos. The labels live in the report, so
 * the pointers are good only as long as it is.
 */
#include "trucking/U_CTRC_PDF.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

using report::Align;

// A fixed caption of the waybill, small, bold where it heads a box.
void legenda(report::Band& b, double left, double top, const char* texto, bool negrito = true, double largura = 0,
             Align align = Align::Left, double pontos = 7)
{
    // A width of 0 leaves the caption unboxed at its natural size; a positive one fixes the box,
    // which centred captions need.
    report::Label& l = b.caption(left, top, QString::fromUtf8(texto), align, largura);
    if (largura > 0)
        l.fixedBox(largura);
    l.font(pontos, negrito);
}

} // namespace

TF_CTRC_PDF::TF_CTRC_PDF() : Cabecalho(RLReport1.columnHeader(99))
{
    RLReport1.title = u"C.T.R.C."_s;
    // The header shows the company's address and phones only.
    Cabecalho.RL_End3->visible = false;
    // The height must cover the lowest frame, which starts at 690 and is 56 high, ending at 746.
    // Positions are absolute, so moving one section means moving those below it.
    report::Band& b = RLReport1.detail(760); // RLBand5
    const double w = RLReport1.bandWidth();

    // Creates an empty label and binds it to its column. A label made directly with b.label is not
    // bound, and a loop over Campos will not fill it.
    auto valor = [&](const QString& coluna, double left, double top, double largura, Align align = Align::Left) {
        report::Label& l = b.label(left, top, QString(), align, largura).fixedBox(largura).font(8);
        Campos.emplace_back(&l, coluna);
        return &l;
    };

    RLL_Titulo = &b.caption(0, 0, u"CONHECIMENTO DE TRANSPORTE RODOVIÁRIO DE CARGAS"_s, Align::Center, w)
                      .fixedBox(w)
                      .font(11, true);
    RLL_Nr_CTRC = &b.label(w - 160, 0, QString(), Align::Right, 160).fixedBox(160).font(11, true);

    b.frame(0, 22, w, 22);
    legenda(b, 4, 27, "Natureza da Prestação:");
    valor(u"Tchn_C_Prestacao"_s, 120, 26, 300);
    legenda(b, 430, 27, "Código:");
    valor(u"Tchn_C_Codigo"_s, 470, 26, 80);
    legenda(b, 560, 27, "Data");
    valor(u"Tchn_C_Data"_s, 590, 26, 120);

    // The four parties: a title line, the address, then the city, state and
    // tax numbers (the consignee has the freight side in their place).
    struct Bloco {
        const char* titulo;
        const char* prefixo;
    };
    // The prefix forms the column names: "Rem" with "Nome" gives Tchn_Rem_Nome.
    const Bloco blocos[] = {{"Remetente:", "Rem"},
                            {"Destinatário:", "Des"},
                            {"Consignatário:", "Con"},
                            {"Empresa / Redespacho:", "Emp"}};
    // Blocks are 54 high and 58 apart, so they start at 48, 106, 164 and 222; the last ends at
    // 276, just above the goods frame at 280.
    double y = 48;
    for (const Bloco& bl : blocos) {
        // Captures the current block by reference, so it is usable only within this pass of the
        // loop.
        auto coluna = [&bl](const char* sufixo) {
            return u"Tchn_"_s + QLatin1String(bl.prefixo) + u"_"_s + QLatin1String(sufixo);
        };
        b.frame(0, y, w, 54);
        legenda(b, 4, y + 5, bl.titulo);
        valor(coluna("Nome"), 120, y + 4, 590);
        legenda(b, 4, y + 21, "Endereço:", false);
        valor(coluna("Ende"), 120, y + 20, 590);
        legenda(b, 4, y + 37, "Município:", false);
        valor(coluna("Cidade"), 60, y + 36, 220);
        legenda(b, 290, y + 37, "U.F.:", false);
        valor(coluna("Estado"), 318, y + 36, 40);
        // strcmp compares the characters; == on these pointers would compare addresses. The
        // consignee gets no tax number labels, so campo returns null for Tchn_Con_CNPJ.
        if (std::strcmp(bl.prefixo, "Con") == 0) {
            legenda(b, 365, y + 37, "Frete:", false);
            legenda(b, 410, y + 37, "A Pagar", false);
            // Narrow boxes for a mark beside each wording. They depend on the freight side, not on
            // a column's text, and so stay out of Campos.
            RLL_APagar = &b.label(450, y + 36, QString(), Align::Center, 16).fixedBox(16).font(8, true);
            legenda(b, 480, y + 37, "Pago", false);
            RLL_Pago = &b.label(510, y + 36, QString(), Align::Center, 16).fixedBox(16).font(8, true);
        } else {
            legenda(b, 365, y + 37, "C.N.P.J.:", false);
            valor(coluna("CNPJ"), 410, y + 36, 140);
            legenda(b, 555, y + 37, "Insc. Est:", false);
            valor(coluna("Inscr"), 600, y + 36, 110);
        }
        y += 58;
    }

    // The goods.
    b.frame(0, 280, w, 108);
    legenda(b, 0, 283, "MERCADORIA TRANSPORTADA", true, w, Align::Center);
    legenda(b, 4, 298, "NATUREZA");
    legenda(b, 110, 298, "N.F.");
    legenda(b, 260, 298, "D.I.");
    legenda(b, 410, 298, "REF");
    legenda(b, 520, 298, "VALOR");
    legenda(b, 620, 298, "QUANTIDADE");
    legenda(b, 620, 309, "KLS. /LS. CM3", false);
    valor(u"Tchn_C_Natureza"_s, 4, 324, 100);
    valor(u"Tchn_C_NF"_s, 110, 324, 145);
    valor(u"Tchn_C_DI"_s, 260, 324, 145);
    valor(u"Tchn_C_REF"_s, 410, 324, 105);
    valor(u"Tchn_C_Valor"_s, 520, 324, 95, Align::Right);
    valor(u"Tchn_C_Kls"_s, 620, 324, 90, Align::Right);
    legenda(b, 4, 342, "VOLUMES");
    legenda(b, 4, 354, "QUANTIDADE", false);
    legenda(b, 110, 354, "ESPÉCIE", false);
    legenda(b, 260, 342, "NAVIO:");
    legenda(b, 260, 354, "MARCAS E NÚMEROS", false);
    valor(u"Tchn_C_Volume"_s, 4, 368, 100);
    valor(u"Tchn_C_Especie"_s, 110, 368, 145);
    valor(u"Tchn_C_Marcas"_s, 260, 368, 450);

    // The two rows of amounts, one box each; the freight by weight has the
    // longest caption and a box twice as wide.
    struct Caixa {
        const char* titulo;
        const char* coluna;
        // The box's share of the row's width, not a measure; entries that leave it out count as 1.
        double peso = 1;
    };
    auto linhaValores = [&](double top, std::initializer_list<Caixa> caixas) {
        // The shares are summed first so that the boxes together fill the band exactly. The upper
        // row adds up to 1.6 + 6 = 7.6: on a band 760 wide the first box would take 160 and the
        // others 100 each.
        double pesos = 0;
        for (const Caixa& c : caixas)
            pesos += c.peso;
        double x = 0;
        for (const Caixa& c : caixas) {
            const double largura = w * c.peso / pesos;
            b.frame(x, top, largura, 36);
            legenda(b, x + 2, top + 3, c.titulo, true, largura - 4, Align::Left, 6);
            // Starts 3 inside the frame and is 6 narrower than it, so right-aligned amounts keep
            // clear of the border.
            valor(QLatin1String(c.coluna), x + 3, top + 18, largura - 6, Align::Right);
            x += largura;
        }
    };
    linhaValores(394, {{"FRETE PESO / VOLUME R$", "Tchn_C_FretePeso", 1.6},
                       {"FRETE VALOR R$", "Tchn_C_FreteValor"},
                       {"SEC. CAT. R$", "Tchn_C_SecCat"},
                       {"EMPILHADEIRA", "Tchn_C_Empilha"},
                       {"DESC. CARGA", "Tchn_C_DescCarga"},
                       {"PEDÁGIO R$", "Tchn_C_Pedagio"},
                       {"SEGURO R$", "Tchn_C_Seguro"}});
    linhaValores(434, {{"OUTROS R$", "Tchn_C_Outros"},
                       {"DESPACHO", "Tchn_C_Despacho"},
                       {"BASE DE CÁLCULO", "Tchn_C_BaseCalc"},
                       {"ALÍQUOTA", "Tchn_C_Aliquota"},
                       {"ICMS R$", "Tchn_C_ICMS"},
                       {"TOTAL R$", "Tchn_C_Total"}});

    // The places, the city and the date.
    b.frame(0, 474, w, 52);
    legenda(b, 4, 478, "LOCAL DA COLETA");
    valor(u"Tchn_C_Coleta"_s, 4, 492, 350);
    legenda(b, 362, 478, "LOCAL DA ENTREGA");
    valor(u"Tchn_C_Entrega"_s, 362, 492, 350);
    // Shares the frame with the two places but sits one line lower, so it can run the full width,
    // aligned right.
    RLL_LocalData = &b.label(4, 508, QString(), Align::Right, w - 8).fixedBox(w - 8).font(8);

    RLM_Termos = &b.memo(4, 532, w - 8, 40).font(7);
    // The paragraph keeps its 40 of height and ends at 572. If it grew it could run into the
    // signature rule, which stands at 590 regardless.
    RLM_Termos->autoStretch = false;
    RLM_Termos->add(
        u"A Empresa não se responsabiliza pela quantidade constante em cada volume ou pela falta de peso quando esta "
        u"é recebido em confiança. Os nossos motoristas não estão autorizados a assinar termos de responsabilidade "
        u"ou qualquer outros teores por anormalidade verificadas nas mercadorias no ato da entrega."_s);

    b.rule(360, 590, 350);
    legenda(b, 360, 594, "ASSINATURA DO DESTINTÁRIO", true, 350, Align::Center);

    b.frame(0, 616, w, 68);
    legenda(b, 4, 620, "OBSERVAÇÕES");
    valor(u"Tchn_C_Obs1"_s, 4, 634, w - 8);
    valor(u"Tchn_C_Obs2"_s, 4, 650, w - 8);
    valor(u"Tchn_C_Obs3"_s, 4, 666, w - 8);

    b.frame(0, 690, w, 56);
    legenda(b, 4, 694, "MOTORISTA");
    valor(u"Tchn_C_Moto1"_s, 4, 708, 350);
    legenda(b, 362, 694, "CARRO CHAPA Nº");
    valor(u"Tchn_C_Veiculo1"_s, 362, 708, 350);
    // These last three are captions only, with no label bound beside them, so nothing from the row
    // is printed there.
    legenda(b, 4, 728, "HORÁRIO CHEGADA");
    legenda(b, 240, 728, "HORÁRIO SAÍDA");
    legenda(b, 480, 728, "LOTAÇÃO:");
}

// Matches the full column name, case included, and scans the list in order. Null is a normal
// answer for a column the form does not show, so check it before use.
report::Label* TF_CTRC_PDF::campo(const QString& coluna) const
{
    for (const auto& [label, nome] : Campos)
        if (nome == coluna)
            return label;
    return nullptr;
}
