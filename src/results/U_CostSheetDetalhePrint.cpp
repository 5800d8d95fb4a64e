/*
 * Lays out the one-page P/L detail and fills it for printing or PDF. The constructor builds an
 * empty page with the helpers of namespace pl, which file labels by name in Rotulos or hand back
 * pointers to them; MontaRelatorioPL then copies the screen's texts into those labels. No amount
 * is worked out here, so the screen must already show its figures. Names tie the two steps
 * together: the label for panel p_M_OriLOC is RLL_M_OriLOC, with its currency in RLL_M_OriLOCMD.
 */
#include "results/U_CostSheetDetalhePrint.h"

#include "company/U_Endereco.h"
#include "documents/Documents.h"
#include "results/U_CostSheetDetalhe.h"
#include "results/U_CostSheetPDF.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace pl {

namespace {

// Both the width of an amount and the step from one column to the next, so neighbouring amounts
// touch without overlapping.
constexpr double kLargura = 100;

// An empty amount label of fixed width; callers keep its address and its text is set later.
report::Label& caixa(report::Band& b, double left, double top, report::Align align = report::Align::Right)
{
    return b.label(left, top, QString(), align, kLargura).fixedBox(kLargura);
}

} // namespace

void caixaPL(report::Band& b, QMap<QString, report::Label*>& rotulos, double left, double top,
             const QStringList& titulo, const QString& ori, const QString& abe, const char* letra,
             const QStringList& colunas)
{
    // Three columns give 110 + 300 = 410 and two give 310. The columns start 105 from the left
    // edge, so the last one ends 5 before the frame does.
    const double largura = 110 + kLargura * colunas.size();
    b.frame(left, top, largura, 78);
    b.caption(left + 6, top + 4, titulo.join(u' ')).style.bold = true;
    b.caption(left + 6, top + 38, ori);
    b.caption(left + 6, top + 56, abe);
    for (int c = 0; c < colunas.size(); ++c) {
        const double x = left + 105 + kLargura * c;
        for (const char* linha : {"Ori", "Abe"}) {
            const QString nome = u"RLL_"_s + QLatin1String(letra) + u"_"_s + QLatin1String(linha) + colunas[c];
            rotulos.insert(nome, &caixa(b, x, QLatin1String(linha) == u"Ori"_s ? top + 38 : top + 56));
            // The currency label is made in the "Ori" pass only, one per column: there is an
            // RLL_M_OriLOCMD but no RLL_M_AbeLOCMD.
            if (QLatin1String(linha) == u"Ori"_s)
                rotulos.insert(nome + u"MD"_s, &caixa(b, x, top + 20));
        }
    }
}

void totaisPL(report::Band& b, QMap<QString, report::Label*>& rotulos, double w, std::initializer_list<Total> totais)
{
    b.frame(430, 0, w - 430, 330);
    b.caption(436, 4, u"TOTAIS"_s).style.bold = true;
    // Each total takes 48, so the sixth starts at 270 with its value at 286, inside the frame of
    // 330. A seventh would have its value at 334, below the frame.
    double topo = 30;
    for (const Total& t : totais) {
        if (t.rotuloLegenda)
            *t.rotuloLegenda = &b.label(436, topo, QString());
        else
            b.caption(436, topo, QString::fromUtf8(t.legenda));
        rotulos.insert(QLatin1String(t.nome) + u"MD"_s, &b.label(436, topo + 16, QString()));
        // `valor` is a reference to the caller's pointer, so this sets that pointer although `t`
        // is const.
        t.valor = &caixa(b, w - kLargura - 10, topo + 16);
        rotulos.insert(QLatin1String(t.nome), t.valor);
        topo += 48;
    }
}

void cabecalhoPL(report::Report& r, report::Label*& razao, report::Label*& titulo)
{
    r.title = u"P/L"_s;
    const double w = r.bandWidth();
    report::Band& cabecalho = r.pageHeader(60);
    razao = &cabecalho.label(0, 4, QString(), report::Align::Center, w).fixedBox(w).font(12, true);
    titulo = &cabecalho.label(0, 30, QString(), report::Align::Center, w).fixedBox(w).font(12, true);
}

void impressaoPL(report::Report& r, report::Band& b, report::Label*& data, report::Memo*& memo,
                 const QString& legendaObs)
{
    const double w = r.bandWidth();
    // Starts 10 below the totals frame, which ends at 330, and reaches down to 400.
    b.frame(430, 340, w - 430, 60);
    b.caption(436, 346, u"IMPRESSÃO"_s).style.bold = true;
    data = &b.label(436, 370, QString());
    report::Band& obs = r.summary(120);
    obs.caption(0, 4, legendaObs).style.bold = true;
    memo = &obs.memo(0, 22, w, 90);
    r.pageFooter(40);
}

void preencheCaixas(QMap<QString, report::Label*>& rotulos, const QStringList& paineis, const TelaPL& tela)
{
    for (const QString& nomePainel : paineis) {
        // Dropping the two characters "p_" turns p_M_OriLOC into RLL_M_OriLOC. A panel without a
        // label of that name is skipped, since value() then answers null.
        const QString nome = u"RLL_"_s + nomePainel.mid(2);
        if (report::Label* l = rotulos.value(nome))
            l->text = tela.Painel(nomePainel)->text();
        if (report::Label* md = rotulos.value(nome + u"MD"_s))
            md->text = tela.MoedaDoPainel(nomePainel)->text();
    }
}

void preencheImpressao(report::Label& data, report::Memo& memo, const QString& observacao)
{
    // Must run before the two clock fields are read, so that the page carries the server's present
    // time.
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    data.text = k.HojeServidor.toString(u"dd/MM/yyyy"_s) + u"   "_s + k.AgoraServidor.time().toString(u"HH:mm:ss"_s);
    // Emptied first, so that filling the same page again does not repeat the lines. Blank lines of
    // the observation are left out.
    memo.lines.clear();
    for (const QString& linha : observacao.split(u'\n', Qt::SkipEmptyParts))
        memo.add(linha);
}

} // namespace pl

TF_CostSheetDetalhePrint::TF_CostSheetDetalhePrint()
{
    pl::cabecalhoPL(RLReport1, RLL_Razao, RLL_Titulo);
    const double w = RLReport1.bandWidth();

    // The boxes start 90 apart and are 78 high, which leaves 12 between them. The last ends at
    // 348, just above the quantity frame at 360.
    report::Band& b = RLReport1.columnHeader(470);
    const QStringList tres{u"LOC"_s, u"USD"_s, u"EUR"_s};
    pl::caixaPL(b, Rotulos, 0, 0, {u"MASTER - TRUCK"_s}, u"PP - ORIGINAL"_s, u"PP - ABERTO"_s, "M", tres);
    pl::caixaPL(b, Rotulos, 0, 90, {u"COMISSÃO"_s, u"CLIENTE"_s}, u"ORIGINAL"_s, u"ABERTO"_s, "C", tres);
    pl::caixaPL(b, Rotulos, 0, 180, {u"HOUSES"_s}, u"PP - ORIGINAL"_s, u"PP - ABERTO"_s, "H", tres);
    pl::caixaPL(b, Rotulos, 0, 270, {u"INVOICE"_s}, u"ORIGINAL"_s, u"ABERTO"_s, "I", {u"USD"_s, u"EUR"_s});
    b.frame(0, 360, 410, 40);
    b.caption(6, 366, u"HOUSES QUANTIDADE TAXÁVEL"_s).style.bold = true;
    RLL_Quantidade = &b.label(200, 380, QString(), report::Align::Right, 100).fixedBox(100);
    RLL_Taxavel = &b.label(305, 380, QString(), report::Align::Right, 100).fixedBox(100);

    // The totals, each with its currency label.
    pl::totaisPL(b, Rotulos, w,
                 {{"Master Pago", RLL_M_Pag, "RLL_M_Pag"},
                  {"House Recebido", RLL_H_Rec, "RLL_H_Rec"},
                  {"INVOICE LIQUIDADA", RLL_I_Liq, "RLL_I_Liq"},
                  {"COMISSÃO PAGA", RLL_C_Pag, "RLL_C_Pag"},
                  {"Finalização Financ.", RLL_T_Pag, "RLL_T_Pag"},
                  {"RESULTADO", RLLResult, "RLLResult"}});
    // Only valid after totaisPL, which is what gives RLLResult its label.
    RLLResult->style.bold = true;

    pl::impressaoPL(RLReport1, b, RLL_Data, RLM_MemoObs, u"OBSERVAÇÃO:"_s);
}

void MontaRelatorioPL(TF_CostSheetDetalhe& tela, TF_CostSheetDetalhePrint& pdf)
{
    {
        // The block ends the address object as soon as the company's name has been copied.
        const TF_Endereco endereco;
        pdf.RLL_Razao->text = endereco.EditRazao;
    }
    pdf.RLL_Titulo->text = tela.windowTitle() + u" - "_s + tela.L_MBL->text();
    pl::preencheCaixas(pdf.Rotulos, tela.NomesPaineis(), tela);
    const QString sigla = session().constantes().EdLocSigla;
    // The totals are paired with their panels by hand here, not through the names in Rotulos.
    const QPair<report::Label*, QLabel*> totais[] = {{pdf.RLL_M_Pag, tela.p_M_Pag}, {pdf.RLL_H_Rec, tela.p_H_Rec},
                                                     {pdf.RLL_I_Liq, tela.p_I_Liq}, {pdf.RLL_C_Pag, tela.p_C_Pag},
                                                     {pdf.RLL_T_Pag, tela.pFinalizacao}, {pdf.RLLResult, tela.pResult}};
    for (const auto& [rotulo, painel] : totais)
        rotulo->text = painel->text();
    // All six totals are in local currency and share one caption. Each name must have been filed
    // by totaisPL, as the result of value() is used without a null test.
    for (const char* nome : {"RLL_M_PagMD", "RLL_H_RecMD", "RLL_I_LiqMD", "RLL_C_PagMD", "RLL_T_PagMD", "RLLResultMD"})
        pdf.Rotulos.value(QLatin1String(nome))->text = sigla;
    pl::preencheImpressao(*pdf.RLL_Data, *pdf.RLM_MemoObs, tela.M_Obs->toPlainText());
}

void ImprimeDetalhePL(TF_CostSheetDetalhe& tela)
{
    TF_CostSheetDetalhePrint pdf;
    // The callback holds references to this local page, so it can only be used until this function
    // returns.
    ImprimeFolha(&tela, pdf.RLReport1, [&] { MontaRelatorioPL(tela, pdf); });
}

void SalvaPdfDetalhePL(TF_CostSheetDetalhe& tela)
{
    TF_CostSheetDetalhePrint pdf;
    // The same filling as for the print, with the master's reference passed along for the file's
    // name.
    SalvaPdfFolha(&tela, pdf.RLReport1, tela.L_MBL->text(), [&] { MontaRelatorioPL(tela, pdf); });
}
