/*
 * Lays out the printed quotation once, in the constructor: bands are created from the page header
 * down, and labels and memos are placed in them at set positions. Most texts start empty, and the
 * pointers kept in the members let another class write them later. Those pointers refer to
 * elements obtained from RLReport1, so they are of use only while that object lives.
 */
#include "quotations/U_CotaTruckPrint.h"

using namespace Qt::StringLiterals;
using report::Align;

namespace {

// Where the columns of the data grid start.
constexpr double kRotuloEsq = 8;
constexpr double kValorEsq = 130;
constexpr double kRotuloDir = 380; // right-aligned in a box of kRotuloDirLarg
constexpr double kRotuloDirLarg = 100;
// Starts 10 past the end of the right caption box: 380 + 100 = 480, plus the gap.
constexpr double kValorDir = 490;
constexpr double kLinha = 18;

// Makes an empty bold caption. A width of 0 leaves it without a fixed box; the right-hand captions
// pass 100, which gives Align::Right an edge to align against.
report::Label& rotulo(report::Band& b, double left, double top, Align align = Align::Left, double largura = 0)
{
    report::Label& l = b.label(left, top, QString(), align, largura);
    if (largura > 0)
        l.fixedBox(largura);
    l.style.bold = true;
    return l;
}

report::Label& valor(report::Band& b, double left, double top, double largura)
{
    return b.label(left, top, QString(), Align::Left, largura).fixedBox(largura);
}

} // namespace

// The class declares RLReport1, then RLBand1, then Cabecalho, and members are built in that order.
// Each needs the one before it, so the declarations must not be rearranged.
TF_CotaTruckPrint::TF_CotaTruckPrint()
    : RLBand1(&RLReport1.pageHeader(99)), Cabecalho(*RLBand1)
{
    RLReport1.title = u"Cotação"_s;
    RLReport1.creator = u"Truck"_s;
    RLReport1.defaultFont = QFont(u"Arial"_s, 8);
    const double w = RLReport1.bandWidth();

    RLBand5 = &RLReport1.summary(80);
    RL_Titulo = &RLBand5->label(0, 4, QString(), Align::Center, w).fixedBox(w).font(14, true);
    PDF_Data = &RLBand5->label(8, 34, QString());
    PDF_Data->style.bold = true;
    RLSystemInfo4 = &RLBand5->field(report::SystemField::Kind::PageNumber, w - 160, 34, 152, Align::Right);
    RLM_Inicio = &RLBand5->memo(8, 56, w - 16, 16);

    // Seven rows of 18 plus 30 make 156. Rows start at 4 + n * 18, so the last is at 112 and the
    // memo below them at 130. Another row means raising the 7 and moving that memo down.
    RLBand2 = &RLReport1.summary(7 * kLinha + 30);
    // 380 - 130 - 10 = 240, so a left value ends at 370, 10 short of the right caption box.
    const double largEsq = kRotuloDir - kValorEsq - 10;
    const double largDir = w - kValorDir - 8;
    R_Cliente = &rotulo(*RLBand2, kRotuloEsq, 4);
    RLL_Cliente = &valor(*RLBand2, kValorEsq, 4, w - kValorEsq - 8);
    R_RefCli = &rotulo(*RLBand2, kRotuloEsq, 4 + kLinha);
    RLL_RefCli = &valor(*RLBand2, kValorEsq, 4 + kLinha, w - kValorEsq - 8);
    R_Transp = &rotulo(*RLBand2, kRotuloEsq, 4 + 2 * kLinha);
    RLL_Transp = &valor(*RLBand2, kValorEsq, 4 + 2 * kLinha, w - kValorEsq - 8);
    R_OriLoc = &rotulo(*RLBand2, kRotuloEsq, 4 + 3 * kLinha);
    RLL_OriLoc = &valor(*RLBand2, kValorEsq, 4 + 3 * kLinha, largEsq);
    R_DesLoc = &rotulo(*RLBand2, kRotuloDir, 4 + 3 * kLinha, Align::Right, kRotuloDirLarg);
    RLL_DesLoc = &valor(*RLBand2, kValorDir, 4 + 3 * kLinha, largDir);
    R_OriTer = &rotulo(*RLBand2, kRotuloEsq, 4 + 4 * kLinha);
    RLL_OriTer = &valor(*RLBand2, kValorEsq, 4 + 4 * kLinha, largEsq);
    R_DesTer = &rotulo(*RLBand2, kRotuloDir, 4 + 4 * kLinha, Align::Right, kRotuloDirLarg);
    RLL_DesTer = &valor(*RLBand2, kValorDir, 4 + 4 * kLinha, largDir);
    R_Peso = &rotulo(*RLBand2, kRotuloEsq, 4 + 5 * kLinha);
    RLL_Peso = &valor(*RLBand2, kValorEsq, 4 + 5 * kLinha, largEsq);
    RLLabel82 = &RLBand2->caption(kRotuloDir, 4 + 5 * kLinha, u"TIPO:"_s, Align::Right, kRotuloDirLarg);
    RLLabel82->fixedBox(kRotuloDirLarg);
    RLLabel82->style.bold = true;
    RLL_Tipo = &valor(*RLBand2, kValorDir, 4 + 5 * kLinha, largDir);
    R_Cuba = &rotulo(*RLBand2, kRotuloEsq, 4 + 6 * kLinha);
    RLL_Cuba = &valor(*RLBand2, kValorEsq, 4 + 6 * kLinha, largEsq);
    R_Valida = &rotulo(*RLBand2, kRotuloDir, 4 + 6 * kLinha, Align::Right, kRotuloDirLarg);
    RLL_Valida = &valor(*RLBand2, kValorDir, 4 + 6 * kLinha, largDir);
    RLL_Valida->style.bold = true;
    RLM_TarFre = &RLBand2->memo(8, 4 + 7 * kLinha, w - 16, 16);

    // Four memos side by side, one line per charge in each, so the columns
    // stay aligned as the band grows.
    RLBand_Taxas = &RLReport1.summary(44);
    RLBand_Taxas->rule(8, 2, w - 16);
    // Heading and memo take the same edge, width and alignment from one entry. The memo field is
    // the address of the class member in which the loop stores the new memo.
    struct Coluna {
        const char* titulo;
        double left, largura;
        Align align;
        report::Memo** memo;
    };
    // Each column ends before the next begins: 8 + 175 = 183 against 190, 190 + 98 = 288 against
    // 295, 295 + 99 = 394 against 405.
    for (const Coluna& c : {Coluna{"Conceitos", 8, 175, Align::Left, &RLM_TxNome},
                            Coluna{"Pagamento", 190, 98, Align::Center, &RLM_TxPraca},
                            Coluna{"Valor", 295, 99, Align::Right, &RLM_TxValor},
                            Coluna{"Moeda", 405, 63, Align::Left, &RLM_TxMoeda}}) {
        report::Label& t = RLBand_Taxas->caption(c.left, 8, QString::fromUtf8(c.titulo), c.align, c.largura);
        t.fixedBox(c.largura);
        t.style.bold = true;
        *c.memo = &RLBand_Taxas->memo(c.left, 26, c.largura, 16, c.align);
    }

    RLBand_PrgNv = &RLReport1.summary(30);
    RLBand_PrgNv->rule(8, 2, w - 16);
    RLM_Total = &RLBand_PrgNv->memo(8, 8, w - 16, 16);

    RLBand7 = &RLReport1.summary(30);
    RLBand7->rule(8, 2, w - 16);
    RLM_Obs = &RLBand7->memo(8, 8, w - 16, 16);

    RLBand6 = &RLReport1.summary(30);
    RLBand6->rule(8, 2, w - 16);
    RLM_Final = &RLBand6->memo(8, 8, w - 16, 16);

    RLBand4 = &RLReport1.summary(100);
    RLLAss1 = &RLBand4->label(8, 30);
    RLLAss2 = &RLBand4->label(8, 46);
    RLLAss3 = &RLBand4->label(8, 62);
    RLLAss4 = &RLBand4->label(8, 78);

    RLBand3 = &RLReport1.pageFooter(97);
}
