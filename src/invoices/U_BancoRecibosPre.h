#pragma once
// The consolidation's filter: a period of payment dates, the kind of payment
// and the order; it gathers the receipts still waiting into the session's
// tmp_RecBco and hands them to TF_BancoRecibos.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QCheckBox;
class QPushButton;
class QToolButton;
namespace ui {
class DateEdit;
class RadioGroup;
} // namespace ui

class TF_BancoRecibosPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_BancoRecibosPre(QWidget* owner = nullptr);
    ~TF_BancoRecibosPre() override;

    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    ui::RadioGroup* RG_Tipo;
    ui::RadioGroup* RG_Ordem;
    QPushButton* SB_Iniciar;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_IniciarClick();
};
