#pragma once
// The list of the trucking master results per period over the open
// TDM_Truck.qyPesq its filter wrote, on the period report frame: a master
// opens in the trucking editor; the Excel button, under right 21, hands the
// list to the Excel options in master mode ("Mas") or runs the P/L batch
// into a workbook ("PL").
#include "platform/db/Query.h"
#include "periodo/RelatorioFrame.h"
#include "results/LeituraPLMaster.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_CostSheetDetalhe.h"

namespace excel { class Workbook; }

// The direction word of a master's "imp", "exp" or "nac" (translated);
// empty for any other value.
QString PalavraDirecao(const QString& tipo);

// The P/L batch's row of the current master of an export's pass over the
// list: its close date, houses and P/L rows from the pass's batch, its P/L
// worked out as its own detail works it out.
plperiodo::LinhaMaster LinhaDoMaster(db::Query& passagem, plperiodo::Finalizacoes& finalizacoes,
                                     plperiodo::Casas& casas, pl::LotePLMaster& lote, const MoedasPL& moedas);

// The columns of the list LinhaDoMaster reads (its pass need read no other).
QStringList ColunasDoMaster();

class TF_ResultPeriodo : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_ResultPeriodo(QWidget* owner = nullptr);

    QGroupBox* GB_Master; // the frame's count
    QLineEdit* EdPar;
    QToolButton* SB_Master;
    db::Query qyBusca;

    void FormShow() override;
    void SB_MasterClick() { SB_AbrirClick(); }

protected:
    void Exporta() override;
    ScreenParams ParametrosExcel() const override;

private:
    void LotePL();
    void MontaPL(excel::Workbook& book);
};
