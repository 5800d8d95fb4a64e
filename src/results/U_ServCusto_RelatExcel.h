#pragma once
// The Excel export of the service or dispatch cost lines per period: the
// processes the list holds (TDM_Truck.qyPesq, from its first row) with the
// general columns ticked and their cost lines, the fourteen slots and the
// open-ended rows, either side by side on the process's row (by line) or
// one concept per row under it (by column); after a search on payment
// dates, optionally only the concepts paid within the period. The
// open-ended rows of every listed process are read in one statement first.
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "periodo/ConceitosPeriodo.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace excel { class Sheet; }
namespace ui { class RadioGroup; }

class TF_ServCusto_RelatExcel : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ServCusto_RelatExcel(QWidget* owner = nullptr);

    QFrame* Panel1;
    QLabel* L_De;
    QLabel* L_Ate;
    QLabel* L_Qte;
    QLineEdit* Ed_pp1;
    QLineEdit* Ed_pp2;
    QToolButton* SB_Excel;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QGroupBox* GB_Geral;
    QCheckBox* CB_IncHouse;
    QCheckBox* CB_Ref;
    QCheckBox* CB_DocNr;
    QCheckBox* CB_Origem;
    QCheckBox* CB_Cliente;
    QCheckBox* CB_Forne;
    QCheckBox* CB_FinalOPE;
    QCheckBox* CB_Todos;
    QGroupBox* GB_Opcao;
    QCheckBox* CB_Opcao;
    ui::RadioGroup* RG_Tipo; // 0 by line, 1 by column
    QProgressBar* ProgressBar1;
    db::Query qyBusca;
    ui::MessageDlg MD;

    // The workbook the last export saved.
    QString ArquivoExcel;

    void FormShow() override;
    void CB_TodosClick();
    void SB_ExcelClick();
    void SB_FecharClick();

private:
    void MontaPlanilha(excel::Sheet& s);
    void LeConceitosNew();

    QHash<int, QString> siglas_;                                 // the active currencies
    QHash<int, std::vector<conceitos::Conceito>> conceitosNew_; // by process
};
