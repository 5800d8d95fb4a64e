#pragma once
// The apportionment workbook of the results per house: one row per trucking
// house of the masters in TDM_Relat.qyResult, with the columns the user
// ticks, the house's revenue, cost and commission, its share of the master's
// cost by cubage and its result, all in the master's result currency.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace excel { class Sheet; }

class TF_ResultHouRelatExcel : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ResultHouRelatExcel(QWidget* owner = nullptr);

    QCheckBox* CB_RefHouse;
    QCheckBox* CB_Cliente;
    QCheckBox* CB_Export;
    QCheckBox* CB_Impoet;
    QCheckBox* CB_Viagem;
    QCheckBox* CB_FinOpe;
    QCheckBox* CB_Destino;
    QCheckBox* CB_TermDes;
    QCheckBox* CB_Conhe;
    QCheckBox* CB_Peso;
    QCheckBox* CB_Cuba;
    QCheckBox* CB_RefMaster;
    QCheckBox* CB_Inclusao;
    QCheckBox* CB_Origem;
    QCheckBox* CB_TermOri;
    QCheckBox* CB_Agente;
    QCheckBox* CB_Transp;
    QCheckBox* CB_Vendedor;
    QCheckBox* CB_Customer;
    QCheckBox* CB_Finaliza;
    QCheckBox* CB_Carrega;
    QCheckBox* CB_PrevSaida;
    QCheckBox* CB_Saida;
    QCheckBox* CB_Cota;
    QCheckBox* CB_Integra;
    QCheckBox* CB_Filial;
    QCheckBox* CB_Todos;
    QLabel* L_Msg;
    QGroupBox* GB_Master;
    QLabel* L_Qt;
    QLineEdit* Ed_Tit1;
    QLineEdit* Ed_Tit2;
    QLineEdit* Edit_Pgto;
    QLineEdit* RG_Filtro;
    QLineEdit* Ed_Cod;
    QProgressBar* ProgressBar1;
    QToolButton* SB_Excel;
    QToolButton* SB_Cancela;
    ui::MessageDlg MD;

    // The workbook the last run saved.
    QString ArquivoExcel;
    // The reads of the last run.
    int Consultas = 0;

    void FormShow() override;
    void CB_TodosClick();
    void SB_ExcelClick();
    void SB_CancelaClick();

    // The 26 column boxes in the sheet's order.
    std::vector<QCheckBox*> Colunas() const;

    // Builds the sheet of every master of TDM_Relat.qyResult; answers the
    // text of the missing rates, empty when every rate was found.
    QString MontaPlanilha(excel::Sheet& s);
};
