#pragma once
// The result sheet of a trucking master (S_CostSheet through TDM_Fin.qyCost):
// "Calcular" reads the master's and its houses' money lines, has the result
// worked out by resultado::calcula and writes it into the sheet row being
// edited, without saving it: saving is the caller's step.
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "results/CalculoResultado.h"

#include <functional>

class QFrame;
class QGroupBox;
class QToolButton;
class TF_EndNomes;
namespace ui {
class DBEdit;
class DBLookupCombo;
} // namespace ui

class TF_CostSheet : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CostSheet(QWidget* owner = nullptr);
    ~TF_CostSheet() override;

    QFrame* Panel1;
    QToolButton* SB_Calcular;
    QGroupBox* GB_Resultado;
    ui::DBEdit* DBText1;                   // Cs_ResultTipo
    ui::DBEdit* DBEdit36;                  // Cs_ResultValor
    ui::DBLookupCombo* DBLookupComboBox4;  // Cs_ResultMoeda
    ui::MessageDlg MD;

    // The master's slots, the houses, a house's slot tables and open-ended
    // costs, the open-ended master costs and house charges.
    db::Query qyMas;
    db::Query qyHou;
    db::Query qyBusca;
    db::Query qyNew;

    // Needs TDM_Fin.qyCost editing the sheet and TDM_Fin.qyTxCost open on its
    // rates. A stop shows its message and throws db::SilentAbort, so that a
    // save that ran the calculation is cancelled with the row unchanged.
    void SB_CalcularClick();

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
    // The colour of the result shown: blue above zero, red below, black at
    // zero, judged on its cents.
    void PintaResultado();

private:
    // Reads one slot table's first row into `linhas` (14 or 4 slots of
    // `valor` + n, `moeda` + n and, when given, `lado` + n and `nome` + n).
    void LeSlots(db::Query& q, int quantos, const QString& valor, const QString& moeda, const QString& lado,
                 const std::function<QString(int)>& nome, std::vector<resultado::Linha>& linhas);
    // Every row of an open-ended table, with its value, currency, side and name.
    void LeLinhas(db::Query& q, const QString& prefixo, std::vector<resultado::Linha>& linhas);
    void LeHouse(int codigo, const TF_EndNomes& nomes, resultado::House& h);
    void LeTaxasResultado();
    // Shows a stop and ends the handler.
    [[noreturn]] void Para(const QString& texto, int tipo);

    resultado::Entrada entrada_;
    resultado::Resposta resposta_;
};
