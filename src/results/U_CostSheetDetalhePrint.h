#pragma once
// The one-page P/L detail of a master: the company's name, the title, the
// MASTER, commission, HOUSES and INVOICE boxes with the texts of the
// screen's panels and their currency captions, the totals, the print date
// and time, and the observation lines.
#include "platform/report/Report.h"

#include <QMap>
#include <QStringList>

#include <functional>

class QLabel;
class TF_CostSheetDetalhe;
class TelaPL;

// The pieces both P/L layouts share.
namespace pl {

// One box: its captions, the two row captions and, per column (LOC, USD,
// EUR), the currency label (name + "MD") over the original and open amounts
// RLL_<letra>_<Ori|Abe><coluna>.
void caixaPL(report::Band& b, QMap<QString, report::Label*>& rotulos, double left, double top,
             const QStringList& titulo, const QString& ori, const QString& abe, const char* letra,
             const QStringList& colunas);

// One line of the totals: its caption (fixed, or a label given back through
// `rotuloLegenda` for a caption filled later), its value and currency label.
struct Total {
    const char* legenda;
    report::Label*& valor;
    const char* nome;
    report::Label** rotuloLegenda = nullptr;
};
// The "TOTAIS" frame at the right of the band of width `w`.
void totaisPL(report::Band& b, QMap<QString, report::Label*>& rotulos, double w, std::initializer_list<Total> totais);

// The page header: the company's name and the title, both filled later.
void cabecalhoPL(report::Report& r, report::Label*& razao, report::Label*& titulo);
// The "IMPRESSÃO" frame under the totals and the observation band with its
// caption, then the page footer.
void impressaoPL(report::Report& r, report::Band& b, report::Label*& data, report::Memo*& memo,
                 const QString& legendaObs);

// The box labels from the screen's panels of the same names and the
// currency captions above them.
void preencheCaixas(QMap<QString, report::Label*>& rotulos, const QStringList& paineis, const TelaPL& tela);

// The print date and time at the server's clock, and the observation lines.
void preencheImpressao(report::Label& data, report::Memo& memo, const QString& observacao);

// The page both P/L layouts are: the header, the totals with their currency
// labels, the print date and the observation.
struct ImpressaoPL {
    report::Report RLReport1;
    report::Label* RLL_Razao;
    report::Label* RLL_Titulo;
    report::Label* RLL_M_Pag;
    report::Label* RLL_H_Rec;
    report::Label* RLL_I_Liq;
    report::Label* RLL_C_Pag;
    report::Label* RLL_T_Pag;
    report::Label* RLLResult;
    report::Label* RLL_Data;
    report::Memo* RLM_MemoObs;

    // The box labels by name ("RLL_M_OriLOC", ...), each with its currency
    // label (the name with "MD" after it).
    QMap<QString, report::Label*> Rotulos;
};

} // namespace pl

class TF_CostSheetDetalhePrint : public pl::ImpressaoPL {
public:
    TF_CostSheetDetalhePrint();

    report::Label* RLL_Quantidade;
    report::Label* RLL_Taxavel;
};

// The layout filled from what the screen shows.
void MontaRelatorioPL(TF_CostSheetDetalhe& tela, TF_CostSheetDetalhePrint& pdf);

// The screen's print: filled, then the copies dialog and its loop.
void ImprimeDetalhePL(TF_CostSheetDetalhe& tela);
// The screen's PDF: "PL_" + the master's reference without punctuation.
void SalvaPdfDetalhePL(TF_CostSheetDetalhe& tela);
