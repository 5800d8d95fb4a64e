#pragma once
// The costs of a process in a workbook, from the cost screen's "Excel": a
// title line, the process block, the column titles and one line per cost
// with a value, first the slots of TDM_Serv.qyCusto, then the open-ended
// rows of TDM_Serv.qyCusServNew as the cost screen has them open. The
// workbook is saved in the export folder and opened with the desktop.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QHash>
#include <QString>

class QFrame;
class QGroupBox;
class QProgressBar;
class QToolButton;

namespace excel {
class Sheet;
class Workbook;
} // namespace excel

class TF_Reserva_Custo_Excel : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Reserva_Custo_Excel(QWidget* owner = nullptr);

    QFrame* Panel1; // the buttons
    QToolButton* SB_Confirma;
    QToolButton* SB_Sair;
    QGroupBox* GB_Incluir;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    // The path of the last workbook written (empty before the first).
    QString Arquivo;

    void FormShow() override;
    // The export; the screen closes after it. A failure is shown and leaves
    // the screen open with its button enabled, so the user may try again.
    void SB_ConfirmaClick();
    void SB_SairClick();
};

// One cost line as the workbook writes it, columns A to K.
struct CustoExcel {
    QString nome;
    double valor = 0;
    QString sigla; // empty when the currency is not an active one
    QString lado;
    QString fornecedor;
    QString pagamento; // "dd/MM/yyyy", empty when not paid
    double taxa = 0;
    double reais = 0;
    QString cancelamento; // "dd/MM/yyyy", empty when not cancelled
    QString canceladoPor;
};

// The symbols of the active currencies by code, as the cost screen lists them.
using SiglasMoeda = QHash<int, QString>;
SiglasMoeda SiglasAtivas();

// The whole sheet from the current process, its cost row and its rows.
void ExportaCustos(excel::Workbook& book);
// Lines 3 to 6: reference, document, date, description, client.
void EscreveCabecalhoProcesso(excel::Sheet& sheet);
// Line 8.
void EscreveTitulosCustos(excel::Sheet& sheet);
// The slots of the cost row with a value; `linha` is the last line written.
void EscreveTaxasCustos(excel::Sheet& sheet, int& linha, const SiglasMoeda& siglas);
// The rows with a value, first to last; the row query ends on its last row.
void EscreveCustosNew(excel::Sheet& sheet, int& linha, const SiglasMoeda& siglas);
// The line after `linha`, which becomes it.
void EscreveLinhaCusto(excel::Sheet& sheet, int& linha, const CustoExcel& custo);
