#pragma once
// The workbook of the listed trucking masters' stored results: the general
// columns the user ticks, then the master's costs and the houses' revenues
// by charge group, the result currency and the result, one row per master
// of the list, on an internal or an external sheet.
#include "results/TelaExcelResultado.h"

#include <vector>

class TF_ResultPeriodoExcel : public resultado::TelaExcelResultado {
    Q_OBJECT
public:
    explicit TF_ResultPeriodoExcel(QWidget* owner = nullptr);

    QCheckBox* CB_IncHouse;
    QCheckBox* CB_Saida;
    QCheckBox* CB_RefMaster;
    QCheckBox* CB_DocNr;
    QCheckBox* CB_Origem;
    QCheckBox* CB_Agente;
    QCheckBox* CB_Operacional;
    QCheckBox* CB_Modal;
    QCheckBox* CB_TermOri;
    QCheckBox* CB_Transp;
    QCheckBox* CB_Financeira;
    QCheckBox* CB_Auditoria;

    // The general columns in the order the sheet writes them.
    std::vector<QCheckBox*> Colunas() const { return Caixas(); }

    // The read of the result sheets of a batch of listed rows, ":lista" standing for
    // their keys.
    static QStringList LeituraFolhas();
};
