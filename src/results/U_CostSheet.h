#pragma once
// The result sheet of a trucking master (S_CostSheet through TDM_Fin.qyCost),
// opened by the trucking editor's "Result" over TDM_Fin.qyMaster. The screen
// creates the sheet when the master has none, recalculates and saves an open
// one at every opening, and saves through its navigator with the stamp and a
// history row. "Calcular" reads the master's and its houses' money lines, has
// the result worked out by resultado::calcula and writes it into the sheet
// row being edited, without saving it: saving is the caller's step.
#include "platform/db/Query.h"
#include "results/CalculoResultado.h"
#include "results/TelaResultado.h"

#include <QHash>
#include <QMap>

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;
class TF_EndNomes;
namespace excel {
class Sheet;
class Workbook;
} // namespace excel
namespace resultado::sea {
struct House;
struct Taxas;
} // namespace resultado::sea
namespace ui {
class DBEdit;
class DBLookupCombo;
} // namespace ui

// The sheet row is shared with the P/L detail, both posting through
// TDM_Fin.qyCost and its update object upCost: each writes only its own
// columns (the detail's: ColunasAuditoriaResultado), so neither posts back
// what the other wrote since it read the row. The sheet's: the figures, the
// result currency, the close date and, when `comCarimbo`, the stamp of the
// last change (which the modify then matches).
QStringList ColunasFolhaResultado(bool comCarimbo);
// Posts the row TDM_Fin.qyCost is editing through `colunas` only; the update
// object is the whole table's again afterwards, whatever the outcome.
void PostaResultado(const QStringList& colunas);

class TF_CostSheet : public TelaResultado {
    Q_OBJECT
public:
    explicit TF_CostSheet(QWidget* owner = nullptr);
    ~TF_CostSheet() override;

    // The top panel's own buttons.
    QToolButton* SB_Excel;
    QToolButton* SB_Nota;

    // The master, from TDM_Truck.DS_Master.
    ui::DBEdit* DB_RefMaster;
    ui::DBEdit* DB_Transp;
    ui::DBEdit* DB_Agente;
    ui::DBEdit* DB_Origem;
    ui::DBEdit* DB_Saida;
    ui::DBEdit* DB_Documento;
    ui::DBEdit* DB_Terminal;

    // MASTER, HOUSES, COLLECT and PREPAID, with their columns' captions.
    QLabel* L_Frete_1;
    QLabel* L_AdVal_1;
    QLabel* L_Pedag_1;
    QLabel* L_OutMas;
    QLabel* L_Frete_2;
    QLabel* L_AdVal_2;
    QLabel* L_Pedag_2;
    QLabel* L_OutHou;
    QLabel* L_Frete_3;
    QLabel* L_AdVal_3;
    QLabel* L_Pedag_3;
    QLabel* L_OutCC;
    QLabel* L_Frete_4;
    QLabel* L_AdVal_4;
    QLabel* L_Pedag_4;
    QLabel* L_OutPP;
    ui::DBEdit* DB_Cuba;
    ui::DBEdit* DB_Houses;
    ui::DBEdit* DB_Comissao;

    QToolButton* SpeedButton4; // "Taxas"
    QToolButton* SB_Alteracao;
    QProgressBar* ProgressBar1;

    // The box showing a column of the sheet ("Cs_MaFrete", ...); null for a
    // column the screen does not show.
    ui::DBEdit* Caixa(const QString& coluna) const { return caixaDe(coluna); }

    // The opening: captions, the sheet (created when missing), its rates,
    // and an open sheet recalculated and saved without stamp or history.
    void FormShow() override;

    void SpeedButton4Click();
    void SB_PLClick() override;
    void SB_NotaClick();
    void SB_AlteracaoClick();
    void SB_PrintClick() override;
    void SB_PdfClick() override;
    // The workbook of the sheet (GeraExcelResultado), refused while the
    // result is exactly zero; the progress bar runs over the houses and the
    // master, and the button and the bar come back however it ends.
    void SB_ExcelClick();

    // TDM_Fin.qyCost on the sheet of the master of TDM_Fin.qyMaster; a master
    // without one gets it, in the US dollar, posted at once.
    void AbreResultadoMaster();
    void FormataCamposResultado() override;
    // An open sheet nobody audited, worked out again and saved without stamp
    // as the screen opens; a stop of the calculation leaves it in edit.
    void RecalculaAbertura();

    // The lines of every house and of the master in their own currencies,
    // the linked sea-import houses' sales and costs in US dollars and the
    // final result. A linked house without a dollar rate for its euro or
    // local amounts stops it: the message shows and db::SilentAbort ends it.
    void GeraExcelResultado(excel::Workbook& book);
    // The workbook last saved by "Excel".
    QString ArquivoExcel;
    // The sea-import queries of the workbook.
    db::Query qyAux;

    // Needs TDM_Fin.qyCost editing the sheet and TDM_Fin.qyTxCost open on its
    // rates. A stop shows its message and throws db::SilentAbort, so that a
    // save that ran the calculation is cancelled with the row unchanged.
    void SB_CalcularClick() override;

    // The working state back to nothing: no line read, no answer.
    void ZeraAcumuladores();
    // Reads the master's cost slots and open-ended costs, named for the
    // warnings, and refuses the first non-zero one without a rate.
    void ConfereTaxasMaster();
    // The same for every house's charges, commissions and costs.
    void ConfereTaxasHouses();
    // The totals of the answer into the edited row.
    void GravaTotaisResultado();
    // The result and its kind into the edited row, coloured.
    void CalculaResultado();

private:
    // TDM_Fin.qyCost on the sheet of the master of TDM_Fin.qyMaster, whose
    // code it answers.
    int LeFolha() override;
    QStringList ColunasDaFolha(bool comCarimbo) const override;
    // Moving needs the sheet browsing; the next sheet is opened (or made).
    bool PodeAndar() const override;
    void MostraOutraFolha() override;
    // A stop of the calculation ends the save with the row still edited.
    void AntesDoCarimbo() override;
    void GravaHistorico() override;
    // Reads one slot table's first row into `linhas` (14 or 4 slots of
    // `valor` + n, `moeda` + n and, when given, `lado` + n and `nome` + n).
    void LeSlots(db::Query& q, int quantos, const QString& valor, const QString& moeda, const QString& lado,
                 const std::function<QString(int)>& nome, std::vector<resultado::Linha>& linhas);
    // Every row of an open-ended table, with its value, currency, side and name.
    void LeLinhas(db::Query& q, const QString& prefixo, std::vector<resultado::Linha>& linhas);
    void LeHouse(int codigo, const TF_EndNomes& nomes, resultado::House& h);
    void LeTaxasResultado();
    // The house lines of the workbook from `linha` on (charges, costs,
    // commissions); answers the row after the last one written.
    int EscreveLinhasHouse(excel::Sheet& s, int linha, int house, const QHash<int, QString>& siglas);
    // The sea-import house of `hbl` with its rates; false when none has it.
    bool LeHouseSea(const QString& hbl, resultado::sea::House& h, resultado::sea::Taxas& taxas);
    // The master's row, its cost lines, total and final result from `linha`;
    // answers the last row of the sheet.
    int EscreveMasterExcel(excel::Sheet& s, int linha, double totalSea, const QHash<int, QString>& siglas);
    void AvancaProgresso();

    resultado::Entrada entrada_;
    resultado::Resposta resposta_;
};
