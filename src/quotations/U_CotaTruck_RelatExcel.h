#pragma once
// The quotation workbook of the quotations per period: one row per
// quotation of TDM_Relat.qyCota with the data columns the user ticks, then
// each ticked charge slot and cost slot as amount, currency and side. The
// quotations, their slot rows and the seller and client names come from one
// joined statement over the list, in the list's order.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QStringList>

#include <vector>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace excel { class Sheet; }

// The export's one statement over the list (its rows as ":lista"): every
// quotation with its charge and cost rows, its seller's initials and its
// client's sellers, in the list's order (`ordem`, the list's order line).
QStringList SqlPlanilhaCotas(const QString& ordem);

class TF_CotaTruck_RelatExcel : public ui::Form {
    Q_OBJECT
public:
    static constexpr int kSlotsCota = 14;

    explicit TF_CotaTruck_RelatExcel(QWidget* owner = nullptr);

    QCheckBox* CB_NrCota;
    QCheckBox* CB_DtCota;
    QCheckBox* CB_Status;
    QCheckBox* CB_Carga;
    QCheckBox* CB_Cliente;
    QCheckBox* CB_Transp;
    QCheckBox* CB_OriLoc;
    QCheckBox* CB_OriTer;
    QCheckBox* CB_DesLoc;
    QCheckBox* CB_DesTer;
    QCheckBox* CB_Vende;
    QCheckBox* CB_Custom;
    QCheckBox* CB_AdValor;
    QCheckBox* CB_Modal;
    QCheckBox* CB_Transfe;
    QCheckBox* CB_Follow;
    QCheckBox* CB_Valida;
    QCheckBox* CB_Pedido;
    QCheckBox* CB_Todos;
    // Index 1..14; index 0 unused.
    QCheckBox* CB_TxVe[kSlotsCota + 1] = {};
    QCheckBox* CB_TxCo[kSlotsCota + 1] = {};
    QCheckBox* CB_AllHouse;
    QCheckBox* CB_AllMaster;
    QLineEdit* EdQte;
    QLineEdit* EdTitulo;
    QLineEdit* Ed_De;
    QLineEdit* Ed_Ate;
    QProgressBar* ProgressBar1;
    QToolButton* SB_Excel;
    QToolButton* SB_Cancela;
    ui::MessageDlg MD;

    // The workbook the last run saved.
    QString ArquivoExcel;

    void FormShow() override;
    void CB_TodosClick();
    void CB_AllHouseClick();
    void CB_AllMasterClick();
    void SB_ExcelClick();
    void SB_CancelaClick();

    // The eighteen data boxes in the sheet's order.
    std::vector<QCheckBox*> Colunas() const;

    // Writes the sheet of every quotation of TDM_Relat.qyCota; answers the
    // last row written.
    int MontaPlanilha(excel::Sheet& s);
};
