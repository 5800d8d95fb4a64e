#pragma once
// The choice of the open-ended charge lines a billing notice bills. The lines
// of the process current in TDM_Serv.qyServ are copied once into the
// connection's temporary table NewConceito, listed through TDM_Serv.qyRan;
// the user marks lines there and, for a calculated notice, gives each
// currency its rate. The table outlives this screen: the notice screen drops
// it when it opens, stores or cancels a notice, so reopening the chooser from
// the same notice shows the earlier marks.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace db {
class Connection;
class TableLayout;
} // namespace db
namespace ui {
class DBGrid;
}

class TF_CobrancaPreNEW : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CobrancaPreNEW(QWidget* owner = nullptr);
    ~TF_CobrancaPreNEW() override;

    QLineEdit* Ed_Tipo;    // hidden: "cobranca" from the notice
    QLineEdit* Ed_Calculo; // hidden: "calculado" or "original"
    QLabel* L_Tipo;
    QLabel* L_Msg;
    ui::DBGrid* DBGrid1;
    QGroupBox* GB_Taxa; // "TAXA"
    QLabel* L_Nome;     // the current line's name
    QLabel* L_Moeda;    // and its currency's symbol
    QLineEdit* Ed_Taxa;
    QToolButton* SB_PostTaxa;
    QLabel* L_Total;
    QToolButton* SB_Confirma;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Calendario;
    QToolButton* SB_TxOut;
    ui::MessageDlg MD;

    // The local total of the chosen lines in a calculated choice; 0 otherwise.
    double TotalOutrosConceitos = 0;

    void FormShow() override;
    void DBGrid1DblClick();
    void SB_PostTaxaClick();
    void SB_ConfirmaClick();
    void SB_TxOutClick();

    // The temporary table's layout, and the table dropped (no error if absent).
    static const db::TableLayout& LayoutNewConceito();
    static void ApagaNewConceito();

    void CriaNewConceito();
    void CarregaNewConceito();
    void AbreNewConceito();
    void SomaNewConceito();

private:
    bool Calculado() const;
    // The paid column's title: "Recibo" at home, "Fatura" abroad.
    QString TituloPago() const;
    void MostraLinha();
    void ReabreEm(int codigo);
};
