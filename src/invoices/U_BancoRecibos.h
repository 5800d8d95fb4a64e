#pragma once
// The consolidation: the receipts the filter gathered (TDM_Geral.qyRec1 on
// tmp_RecBco), the account, the deposits typed or picked (TDM_Geral.qyRec2 on
// tmp_Deposito), both totals and their difference, and "Consolidar", which
// consolidates in one unit when both totals show alike.
#include "invoices/ConsolidaRecibos.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
namespace ui {
class DateEdit;
class DBGrid;
} // namespace ui

class TF_BancoRecibos : public ui::Form {
    Q_OBJECT
public:
    explicit TF_BancoRecibos(QWidget* owner = nullptr);
    ~TF_BancoRecibos() override;

    QLabel* L_De;
    QLabel* L_Ate;
    QLabel* L_Total;
    QLineEdit* EdQte; // hidden: the count of the receipts waiting
    ui::DBGrid* DBGrid1;
    QCheckBox* CB_Todos;
    QGroupBox* GB_Banco;
    QToolButton* SB_Banco;
    QLineEdit* EdNumero;
    QLineEdit* EdNome;
    QLineEdit* EdAgencia;
    QLineEdit* EdConta;
    QGroupBox* GB_Deposito;
    ui::DateEdit* DEdData;
    QLineEdit* EdValor;
    QPushButton* SB_IncluiDep;
    ui::DBGrid* DBGrid2;
    QCheckBox* CB_NaoIdent;
    QLabel* pQte;
    QLabel* pTotal;
    QLabel* pDeposito;
    QLabel* pQtDep;
    QLabel* pDiferenca;
    QProgressBar* ProgressBar1;
    QPushButton* SB_Consolidar;
    QToolButton* SB_Excel;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QPushButton* SB_Cancelar;
    QPushButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void DBGrid1Click();
    void CB_TodosClick();
    void SB_BancoClick();
    void SB_IncluiDepClick();
    void DBGrid2DblClick();
    void CB_NaoIdentClick();
    void SB_ConsolidarClick();
    void SB_ExcelClick();
    void SB_CancelarClick();

    // The account chosen (0 none) and the totals the panels show.
    int Banco = 0;
    double TotalRecibo = 0;
    double TotalDeposito = 0;
    QString ArquivoExcel; // the last workbook written
    // The receipts selected in the grid, as tmp_RecBco holds them.
    std::vector<consolida::Recibo> Selecionados();
    void MostraDepositos();
    void MostraSelecao();

private:
    void CriaDeposito();
    void MostraDiferenca();
    void RelistaRecibos();
    void Erro(const QString& texto);
    void ExportaRecibosExcel();
};
