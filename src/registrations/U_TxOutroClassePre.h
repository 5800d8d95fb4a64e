#pragma once
// The charge-class search: a text column (or every class), the three
// classification filters, an optional port and the order; "Confirmar" opens
// the class list on what was found (an empty list included) and the search
// stays open for the next one.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
namespace ui {
class RadioGroup;
} // namespace ui

class TF_TxOutroClassePre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TxOutroClassePre(QWidget* owner = nullptr);
    ~TF_TxOutroClassePre() override;

    ui::RadioGroup* RG_Pesquisa;
    QGroupBox* GB_Digite;
    QLineEdit* EdNome;
    ui::RadioGroup* RG_Ordenar;
    ui::RadioGroup* RG_MBLHBL;
    ui::RadioGroup* RG_EXPIMP;
    QComboBox* CB_Modal;
    QLineEdit* EdPorto;
    QToolButton* SB_Porto;
    QToolButton* SB_Apaga;
    QLineEdit* EdCod;       // hidden: the port's code
    QLineEdit* EdParInicio; // hidden: the list's mode ("menu")
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_PesquisaClick();
    void SB_PortoClick();
    void SB_ApagaClick();
    // A text column needs a text; "ALL" none. False after the message.
    bool ConfereTextoPesquisa();
    void SB_OKClick();
    void SB_FecharClick();
};
