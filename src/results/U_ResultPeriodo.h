#pragma once
// The list of the trucking master results per period over the open
// TDM_Truck.qyPesq its filter wrote: a master opens in the trucking editor;
// the Excel button, under right 21, hands the list to the Excel options in
// master mode ("Mas") or runs the P/L batch into a workbook ("PL").
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace excel { class Workbook; }
namespace ui { class DBGrid; }

// The direction word of a master's "imp", "exp" or "nac" (translated);
// empty for any other value.
QString PalavraDirecao(const QString& tipo);

class TF_ResultPeriodo : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ResultPeriodo(QWidget* owner = nullptr);
    ~TF_ResultPeriodo() override;

    ui::DBGrid* DBGrid1;
    QLabel* L_pp1;
    QLabel* L_pp2;
    QLabel* Label2;
    QLabel* L_De;
    QLabel* Label4;
    QLabel* L_Ate;
    QGroupBox* GB_Master;
    QLabel* L_Qte;
    QLineEdit* EdQte;
    QLineEdit* EdPar;
    QToolButton* SB_Master;
    QToolButton* SB_Excel;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    db::Query qyBusca;
    ui::MessageDlg MD;

    // The workbook the last P/L batch saved.
    QString ArquivoExcel;

    void FormShow() override;
    void SB_MasterClick();
    void SB_ExcelClick();
    void SB_FecharClick();

private:
    void AbreExcelMaster();
    void LotePL();
    bool ConfereMoedas();
    void MontaPL(excel::Workbook& book);
};
