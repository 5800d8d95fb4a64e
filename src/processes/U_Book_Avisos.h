#pragma once
// The notices to the people of a trucking house: the chooser the trucking
// editor opens from its "Avisos" button, which opens one notice and closes,
// and the history list of the notices already produced for the house
// (TDM_Serv.qyAvHist, oldest first). The chooser reads and writes nothing.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace ui {
class DBGrid;
class DBMemo;
class RadioGroup;
} // namespace ui

class TF_Book_Avisos : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Book_Avisos(QWidget* owner = nullptr);

    QFrame* Panel1;
    QLabel* L_Refer; // the house reference
    QLineEdit* Ed_Cliente;
    QLineEdit* Ed_Origem;
    QLineEdit* Ed_Destino;
    QLineEdit* Ed_Refere;
    QTabWidget* PageControl1;
    QWidget* TS_Expo;
    ui::RadioGroup* RG_Exp;           // arrival notice, shipping instruction
    ui::RadioGroup* RG_Exp_Particular; // document-delivery note
    QToolButton* SB_Confirma;
    QToolButton* SpeedButton1; // "Detalhe"
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_ExpClick();
    void RG_Exp_ParticularClick();
    void SB_ConfirmaClick();
    void SpeedButton1Click();
};

class TF_Book_AvisosDetalhe : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Book_AvisosDetalhe(QWidget* owner = nullptr);
    ~TF_Book_AvisosDetalhe() override;

    QLabel* L_House;
    QLineEdit* EdCodHou; // the house key as text
    ui::DBGrid* DBGrid1;
    ui::DBMemo* DBMemo1;

    void FormShow() override;
};
