#pragma once
// The list of the service or dispatch cost lines per period over the open
// TDM_Truck.qyPesq its filter wrote, on the period report frame: a process
// opens in the process editor with its kind's captions; the Excel button,
// under right 21 and once the local currency and the US dollar are
// registered, hands the list to the export options TF_ServCusto_RelatExcel.
// The list writes nothing.
#include "periodo/RelatorioFrame.h"

class TF_ServCusto_Relat : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_ServCusto_Relat(QWidget* owner = nullptr);

    QGroupBox* GB_Quant;
    QLineEdit* Ed_Data; // "0", "1" or "2": the date the period applied to
    QToolButton* SB_Master;

    void FormShow() override;
    void SB_MasterClick() { SB_AbrirClick(); }
    void SB_FecharClick() { close(); }

protected:
    void Exporta() override;
};

// Opens process `processo`, the list's current row, in the process editor
// with its kind's captions.
void AbreProcessoCusto(QWidget* owner, int processo);
