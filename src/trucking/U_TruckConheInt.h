#pragma once
// The international road waybill (C.R.T.) of a trucking house: the row of
// S_TruckConheHouInt that TDM_Truck.qyTrHoInt holds as its opener left it
// (the screen neither opens nor creates it), its four parties as five free
// lines each, edited through the screen's own buttons and stamped on saving.
// The document itself is not printed yet.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QWidget;

class TF_TruckConheInt : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckConheInt(QWidget* owner = nullptr);

    QFrame* Panel1;
    QToolButton* SB_Edit;
    QToolButton* SB_Grava;
    QToolButton* SB_Cancela;
    QToolButton* SB_Cliente;
    QToolButton* SB_Calendario;
    QToolButton* SB_Impressao;
    QToolButton* SB_PDF;
    QPushButton* BB_Fechar;
    QTabWidget* PageControl1;
    QWidget* TS_Geral;
    QWidget* TS_Internacional;
    QWidget* TS_Taxas;
    // The parties, in the order of their prefixes Rem, Des, Con, Not.
    QToolButton* SB_Remetente;
    QToolButton* SB_Destinatario;
    QToolButton* SB_Consignatario;
    QToolButton* SB_Notify;
    QLabel* L_Alteracao; // the change stamp
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_EditClick();
    void SB_GravaClick();
    void SB_CancelaClick();
    // A party's lookup: in edit only; the chosen client is not copied.
    void EscolheParte(QToolButton* botao);
    void SB_ImpressaoClick();
    void SB_PDFClick();
    void SB_ClienteClick();
    void SB_CalendarioClick();
    void MostraModo();

private:
    void Botoes(bool editando);
    bool Navegando() const;
    void Informa(const QString& texto);
};
