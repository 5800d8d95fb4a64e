#pragma once
// The options of the master's cost sheet: which cost lines it lists (the
// screen as it is, those to request or approved and not paid, or the paid
// ones, all or of a payment period), then copies or preview.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QString>

class QGroupBox;
class QLabel;
class QToolButton;
class TF_TruckCusto_PDF;
namespace ui {
class DateEdit;
class RadioGroup;
} // namespace ui

// One cost line as the sheet receives it, from a slot or a concept row.
struct LinhaCusto {
    QString nome;
    double valor = 0;
    QString sigla;
    QString lado;
    QString status;
    QString fornecedor;
    QDate pagamento; // null: not paid
    double pago = 0;  // in local currency
};

class TF_TruckCusto_PrePDF : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckCusto_PrePDF(QWidget* owner = nullptr);

    enum Opcao { TelaAtual, Solicitar, Aprovado, Pagamento };

    ui::RadioGroup* RG_Opcao;
    ui::RadioGroup* RG_Todos;
    QGroupBox* GB_Data;
    QLabel* Label1; // "De:"
    QLabel* Label2; // "Até:"
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QToolButton* SB_Confirma;
    QToolButton* SB_Cancela;
    QWidget* Panel1;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_OpcaoClick();
    void RG_TodosClick();
    void SB_ConfirmaClick();

    void MontaRelatorio(TF_TruckCusto_PDF& pdf);
    void PreencheCabecalho(TF_TruckCusto_PDF& pdf);
    void PreencheLinhas(TF_TruckCusto_PDF& pdf);
    void AdicionaLinha(TF_TruckCusto_PDF& pdf, const LinhaCusto& linha);
    // "sim" when the option lists the line, "nao" otherwise.
    QString LinhaSelecionada(const LinhaCusto& linha) const;
};
