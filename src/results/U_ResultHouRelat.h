#pragma once
// The list of the results per house over the open TDM_Relat.qyResult its
// filter wrote, on the period report frame: a master opens in the trucking
// editor and the list reopens on fresh data; the Excel button, under right
// 21, hands the list to the apportionment workbook.
#include "periodo/RelatorioFrame.h"

class TF_ResultHouRelat : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_ResultHouRelat(QWidget* owner = nullptr);

    // The frame's widgets by this screen's names.
    QLabel* Label1;      // "De:"
    QGroupBox* GB_Master; // the count
    QToolButton* SB_AbrirProcesso;
    // What the filter hands over for the workbook.
    QLineEdit* RG_Filtro; // the filter's item index
    QLineEdit* Ed_Cod;
    QLineEdit* Edit_Pgto;

    void SB_AbrirClick() override;
    void SB_AbrirProcessoClick() { SB_AbrirClick(); }

protected:
    ScreenParams ParametrosExcel() const override;
};
