#pragma once
// The master picker of the effectuation: the filter takes the start of a
// master reference and the list shows the open masters (no final-operation
// date) whose reference starts with it, of every branch and trip type, on
// TDM_Truck.qyMostra. The caller reads the answer from the filter's hidden
// fields: EdPar "OK", EdCod the master's code, EdNom its reference.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace db { class Query; }
namespace ui { class DBGrid; }

// TDM_Truck.qyMostra opened on the open masters whose reference starts with
// `inicio`, in reference order.
void BuscaMastersAbertos(db::Query& q, const QString& inicio);

class TF_CotaTruckMasPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruckMasPre(QWidget* owner = nullptr);

    QGroupBox* GB_Nome;
    QLineEdit* EdNom;
    // Hidden: the chosen master's code, and "OK" once one was chosen.
    QLineEdit* EdCod;
    QLineEdit* EdPar;
    QToolButton* SB_OK;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_OKClick();
    void SB_FecharClick();
};

class TF_CotaTruckMasProcura : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruckMasProcura(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* EditNome;
    ui::DBGrid* DBGrid1;
    QLabel* Label3; // what was searched
    QLabel* Label2; // the order
    QGroupBox* GB_Qte;
    QLabel* L_Qte;
    QToolButton* SB_OK;
    QToolButton* BB_Fechar;
    // Hidden answer: "OK" or "Abort".
    QLineEdit* EditParam;

    void FormShow() override;
    void EditNomeChange();
    void SB_OKClick();
    void BB_FecharClick();
};
