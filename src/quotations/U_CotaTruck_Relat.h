#pragma once
// The list of the quotations per period over the open TDM_Relat.qyCota its
// filter wrote, on the period report frame: a quotation opens in the editor
// and the list reopens on fresh data; the Excel button, under right 21,
// hands the list to the quotation workbook.
#include "periodo/RelatorioFrame.h"

class TF_CotaTruck_Relat : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_CotaTruck_Relat(QWidget* owner = nullptr);

    QLabel* Label3; // the search
    QLabel* Label2; // the status and the follow-up
    QLabel* Label1; // "De:"
    QGroupBox* GB_Qtd;
    QLabel* L_Qt;
    QToolButton* SB_AbrirProcesso;

    void SB_AbrirProcessoClick() { SB_AbrirClick(); }
    void SB_FecharClick() { close(); }

protected:
    ScreenParams ParametrosExcel() const override;
};
