#pragma once
// The workbook of the listed processes' stored results: the process columns
// the user ticks, then the costs and charges totals, the currency and the
// result of each process's result sheet, one row per process of the list, on
// an internal or an external sheet.
#include "results/TelaExcelResultado.h"

#include <vector>

class TF_Cost_ServRelatExcel : public resultado::TelaExcelResultado {
    Q_OBJECT
public:
    explicit TF_Cost_ServRelatExcel(QWidget* owner = nullptr);

    QCheckBox* CB_IncHouse;
    QCheckBox* CB_Refer;
    QCheckBox* CB_Conhe;
    QCheckBox* CB_Rece;
    QCheckBox* CB_Entre;
    QCheckBox* CB_Cliente;
    QCheckBox* CB_Forne;
    QCheckBox* CB_Despa;
    QCheckBox* CB_Opera;
    QCheckBox* CB_Financeira;
    QCheckBox* CB_Auditoria;
    QCheckBox* CB_Vende;
    QCheckBox* CB_Custom;

    // The process columns in the order the sheet writes them.
    std::vector<QCheckBox*> Colunas() const { return Caixas(); }

    // The read of the result sheets of a batch of listed rows, ":lista" standing for
    // their keys.
    static QStringList LeituraFolhas();
};
