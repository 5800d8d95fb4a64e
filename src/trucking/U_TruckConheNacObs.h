#pragma once
// What is left to edit of a numbered road waybill: the collection and
// delivery places, dates and times and the four observation lines of the
// collection/delivery request, on the waybill row the editor shows
// (TDM_Truck.qyTrHoNac). Saved without stamp or history.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLabel;
class QStatusBar;
class QToolButton;

class TF_TruckConheNacObs : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckConheNacObs(QWidget* owner = nullptr);

    QToolButton* SB_Alterar;
    QToolButton* SB_Confirma;
    QToolButton* SB_Cancela;
    QToolButton* SB_Fechar;
    QGroupBox* GB_Obs;
    QLabel* L_Lo_Co;
    QLabel* L_Dt_Co;
    QLabel* L_Hr_Co;
    QLabel* L_Lo_En;
    QLabel* L_Dt_En;
    QLabel* L_Hr_En;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    bool FormCloseQuery() override;
    void SB_AlterarClick();
    void SB_ConfirmaClick();
    void SB_CancelaClick();
    void SB_FecharClick();
    // The buttons and the status bar after the row's state.
    void Atualiza();

private:
    void Botoes(bool editando);
    void MostraModo();
};
