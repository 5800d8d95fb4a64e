#pragma once
// The list of the agent invoice report (TDM_Inv.qyInvRelat, opened by the
// filter TF_InvoiceRelatPre): from here the invoice, its master or process,
// the detail of its settlement, and the workbook of the list.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QLabel;
class QProgressBar;
class QToolButton;
namespace excel { class Sheet; }
namespace ui { class DBGrid; }

class TF_InvoiceRelatProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_InvoiceRelatProcura(QWidget* owner = nullptr);

    ui::DBGrid* DBGrid1;
    // The captions "Ordenado por:", "Invoice:", "Filtro:", "Opção:", "Data:",
    // "Quantidade:" and the values the filter fills after them.
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label12;
    QLabel* Label13;
    QToolButton* SB_Processo;
    QToolButton* SB_Invoice;
    QToolButton* SB_Detalhe;
    QToolButton* SB_Excel;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;
    // The workbook last written (tests read it back).
    QString ArquivoExcel;

    void FormShow() override;
    void SB_ProcessoClick();
    void SB_InvoiceClick();
    void SB_DetalheClick();
    void SB_ExcelClick();
    void SB_FecharClick();

    // Writes the list into `sheet` (the head, the headings, one row per
    // invoice from row 7, the look); the last row written.
    int MontaPlanilha(excel::Sheet& sheet);

private:
    // The current row's Inv_Codigo, or 0 after "Não tem Registro selecionado"
    // when there is none (`minimo`: the lowest code accepted).
    int InvoiceAtual(int minimo);
    void GeraExcel();
};

// The status as column H of the workbook writes it: the stand-by spellings of
// issued and received invoices alike, the others in the user's language.
QString StatusPlanilhaInvoice(const QString& status);
