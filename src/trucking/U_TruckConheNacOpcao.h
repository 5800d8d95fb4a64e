#pragma once
// The print options of a road waybill: the printer, the preview or a PDF.
// No item is chosen when it opens; "Confirmar" closes only with a choice,
// "Cancelar" clears it. The caller reads RG_Tipo's chosen index afterwards
// (-1: nothing).
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QToolButton;
namespace ui {
class RadioGroup;
}

class TF_TruckConheNacOpcao : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckConheNacOpcao(QWidget* owner = nullptr);

    enum Tipo { JatoTinta, Preview, Pdf };

    ui::RadioGroup* RG_Tipo; // "JATO TINTA", "PREVIEW", "PDF"
    QToolButton* SB_Confirma;
    QToolButton* SB_Cancela;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_ConfirmaClick();
    void SB_CancelaClick();
};
