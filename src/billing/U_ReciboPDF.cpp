/*
 * Lays out the receipt once, in the constructor, band by band from the title to the payment block.
 * Fixed headings get their text here, while the labels and memos left empty are kept as member
 * pointers for the code that fills them before output. Those pointers lead into elements created
 * through RLReport1, so they are of use only while that report exists. Positions are pixel figures
 * of the layout, and font heights go through pt() to become points.
 */
#include "billing/U_ReciboPDF.h"

using namespace Qt::StringLiterals;
using report::Align;

namespace {

// The layout gives character heights in pixels of 96 per inch.
double pt(double pixels)
{
    // A point is 1/72 inch, so the factor is 72 / 96 = 0.75: a height of 21 pixels becomes 15.75
    // points.
    return pixels * 0.75;
}

// A label whose right edge stays at `direita`.
report::Label& aDireita(report::Band& b, double direita, double top, double largura, double pixels,
                        bool negrito = false, const QString& texto = {})
{
    // The left edge is worked out from the right one: 709 with a width of 300 starts at 409. The
    // box must stay fixed, since one that shrank to its text would lose the right edge.
    return b.label(direita - largura, top, texto, Align::Right, largura).fixedBox(largura).font(pt(pixels), negrito);
}

report::Label& texto(report::Band& b, double left, double top, double pixels, const QString& t = {},
                     bool negrito = false)
{
    return b.label(left, top, t).font(pt(pixels), negrito);
}

} // namespace

TF_ReciboPDF::TF_ReciboPDF()
{
    RLReport1.title = u"Recibo"_s;
    RLReport1.defaultFont = QFont(u"Arial"_s);
    RLReport1.defaultFont.setPointSizeF(pt(13));

    report::Band& t = RLReport1.titleBand(305);
    PDF_Image = &t.picture(2, 2, 135, 75);
    PDF_Razao = &texto(t, 144, 10, 21, {}, true);
    RLDraw1 = &t.rule(144, 36, 570);
    PDF_Tit1 = &texto(t, 144, 40, 11);
    PDF_Tit2 = &texto(t, 144, 54, 11);
    PDF_Tit3 = &texto(t, 144, 68, 11);
    PDF_CareOf = &aDireita(t, 709, 40, 300, 11);
    // The heading ends at 317 and the number starts at 328, so the two stay 11 pixels apart
    // however long the number is.
    Tit_Recibo = &aDireita(t, 317, 106, 300, 21, true, u"RECIBO:"_s);
    PDF_NrRecibo = &texto(t, 328, 106, 21, {}, true);
    PDF_Data = &texto(t, 8, 140, 15);
    Tit_EmiOri = &texto(t, 528, 164, 11);
    PDF_EmiOri = &aDireita(t, 711, 164, 90, 11);
    PDF_Loc = &texto(t, 8, 174, 21, {}, true);
    PDF_Valor1 = &texto(t, 62, 174, 21, {}, true);
    Tit_Ref = &texto(t, 8, 212, 13, u"Referência:"_s);
    PDF_Ref = &texto(t, 160, 212, 13);
    RLL_CTRC = &aDireita(t, 711, 212, 300, 13);
    Tit_Exportador = &texto(t, 8, 236, 13, u"CLIENTE:"_s);
    PDF_Cliente = &texto(t, 160, 236, 13);
    Tit_Desp = &texto(t, 8, 252, 13, u"DESPACHANTE:"_s);
    PDF_Desp = &texto(t, 160, 252, 13);
    RLLabel4 = &texto(t, 8, 268, 13, u"REF. CLIENTE:"_s);
    RLL_RefCli = &texto(t, 160, 268, 13);
    Tit_Navio = &texto(t, 8, 285, 13, u"Descrição:"_s);
    PDF_Descricao = &texto(t, 160, 285, 13);

    report::Band& cab = RLReport1.columnHeader(16);
    report::Frame& barra = cab.frame(6, 8, 705, 6, 3); // RLDraw2
    barra.color = Qt::black;

    report::Band& d = RLReport1.detail(40);
    aDireita(d, 382, 4, 200, 13, true, u"Valor Original"_s);
    aDireita(d, 566, 4, 120, 13, true, u"Taxas"_s);
    Tit_VlrLocal = &aDireita(d, 710, 4, 140, 13, true, u"Valor em"_s);
    auto coluna = [&d](double left, double largura, Align align) {
        // The five memos share the same top, height and font, so line n of each belongs to the
        // same charge. Whoever fills them must add a line to all five, even an empty one, or the
        // later lines slip out of step.
        report::Memo& m = d.memo(left, 20, largura, 16, align);
        m.font(pt(13));
        return &m;
    };
    PDF_TxNome = coluna(8, 240, Align::Left);
    // The right edge is 256 + 127 = 383, one pixel from that of its heading at 382; moving a
    // column means moving its heading too.
    PDF_TxVlrOri = coluna(256, 127, Align::Right);
    PDF_TxMdOri = coluna(392, 39, Align::Left);
    PDF_Taxa = coluna(440, 127, Align::Right);
    PDF_TxVlrLocal = coluna(584, 127, Align::Right);

    report::Band& totais = RLReport1.summary(28);
    // Names and values are paired by line, as in the detail columns, so both memos need the same
    // number of lines.
    PDF_FinalNome = &totais.memo(8, 8, 343, 16);
    PDF_FinalNome->font(pt(13));
    PDF_FinalValor = &totais.memo(366, 8, 346, 16, Align::Right);
    PDF_FinalValor->font(pt(13));

    report::Band& total = RLReport1.summary(56);
    texto(total, 8, 16, 16, u"VALOR TOTAL:"_s);
    PDF_Valor2 = &aDireita(total, 711, 16, 300, 16, true);
    PDF_Extenso = &total.label(8, 36, QString(), Align::Left, 705).fixedBox(705).font(pt(11));

    // The only band kept as a member, so that code outside the constructor can reach the band
    // itself and not just its memo.
    RLB_Others = &RLReport1.summary(30);
    PDF_DetOthers = &RLB_Others->memo(8, 8, 705, 16);
    PDF_DetOthers->font(pt(11));

    report::Band& p = RLReport1.summary(215);
    texto(p, 8, 16, 15, u"BANCO:"_s);
    PDF_Banco = &texto(p, 128, 16, 15);
    texto(p, 8, 40, 15, u"CHEQUE:"_s);
    PDF_Cheque = &texto(p, 128, 40, 15);
    Tit_DtPgto = &texto(p, 8, 64, 15);
    PDF_DtPgto = &texto(p, 128, 64, 15, {}, true);
    texto(p, 488, 16, 13, u"Valor do Cheque:"_s);
    PDF_VlrCheque = &aDireita(p, 711, 16, 100, 13);
    texto(p, 488, 40, 13, u"Valor em Dinheiro:"_s);
    PDF_VlrDinheiro = &aDireita(p, 710, 40, 100, 13);
    // The picture spans 94 to 144 and the line of underscores starts at 136, so the foot of the
    // signature overlaps the line.
    RLI_Assina = &p.picture(8, 94, 273, 50);
    texto(p, 8, 136, 16, u"________________________________________"_s);
    PDF_Assinatura = &texto(p, 8, 160, 13);
    PDF_Depto = &texto(p, 8, 176, 13);
    PDF_FoneFax = &texto(p, 8, 192, 13);
}
