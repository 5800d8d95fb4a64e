#pragma once
// The search for the invoices still open, totally or partly, that the user
// settles: by number, period, financial agent or master reference, with the
// note, status and type options and the order; it hands them to
// TF_InvoicePgtoProcura through TDM_Inv.qyInvRelat. Every branch's invoices.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace ui {
class DateEdit;
class RadioGroup;
} // namespace ui
namespace liquidacao { struct PesquisaPgto; }

class TF_InvoicePgtoPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_InvoicePgtoPre(QWidget* owner = nullptr);
    ~TF_InvoicePgtoPre() override;

    ui::RadioGroup* RG_Filtro;
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QToolButton* SB_Calendario;
    QGroupBox* GB_Pesq;
    QLineEdit* Edit1;
    QToolButton* SB_Pesq;
    QLineEdit* EdCod;
    ui::RadioGroup* RG_Nota;
    ui::RadioGroup* RG_Status;
    ui::RadioGroup* RG_TipoA;
    ui::RadioGroup* RG_TipoB;
    ui::RadioGroup* RG_TipoC;
    ui::RadioGroup* RG_Ordenar;
    QLabel* L_Tp;
    QPushButton* SB_Procura;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_FiltroClick();
    void SB_ProcuraClick();

    // The search the screen's choices make.
    liquidacao::PesquisaPgto Pesquisa() const;

private:
    void Informa(const QString& texto);
};
