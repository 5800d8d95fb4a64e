#pragma once
// The receipt screen: issues a new receipt prepared by the billing notice, or
// shows an existing one again for a second copy. It works on the current rows
// the caller left: TDM_Serv.qyRecibo (the receipt), qyServ (the process),
// qyAdicional (its charges row), qyCobra (the notice, whose open-ended lines
// the receipt takes) and TDM_Cad1.qyMoeda (currency symbols). Its texts and
// messages are Portuguese only: the screen has no translator.
//
// Opened by name ("TF_ReciboView") with these parameters:
//   new receipt (qyRecibo in insert, the row filled by the notice):
//     "L_Loc"                 the local-currency symbol
//     "SB_Impressao.enabled"  "False"
//     "SB_SaveAs.enabled"     "False"
//     "Edit1"                 the receipt date (server date) as "dd/MM/yyyy"
//   second copy (qyRecibo browsing on the chosen receipt):
//     "Edit1"                 Rc_UsuData as "dd/MM/yyyy"
//     "SB_Recalcula.enabled"  "False"
//     "SB_Impressao.enabled"  "True"
//     "SB_SaveAs.enabled"     "True"
//     "L_Loc"                 symbol + " " + the total "###,###,##0.00", or "Cancelado"
// Nothing is read back.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;
class TF_ReciboPDF;

namespace ui {
class DBEdit;
class DBGrid;
class DBRadioGroup;
class RadioGroup;
} // namespace ui

class TF_ReciboView : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ReciboView(QWidget* owner = nullptr);
    ~TF_ReciboView() override;

    ui::DBEdit* DBEdit12;    // "CLIENTE": Rc_ClienteRazao
    ui::DBEdit* DBEdit10;    // "Processo": Sv_Referencia
    ui::RadioGroup* RG_Opcoes; // "Cliente", "Despachante", "Outro", "Digitado"
    QLineEdit* Edit3;        // broker name printed after "DESPACHANTE:"
    QToolButton* SB_Despachante;
    QGroupBox* GroupBox3;    // "Recebimento:"
    ui::DBEdit* DBEdit1;     // "Nr. Cheque": Rc_Cheque
    ui::DBEdit* DBEdit2;     // "Banco": Rc_Banco
    ui::DBEdit* DBEdit4;     // "Pagamento": Rc_Pagamento
    ui::DBEdit* DBEdit5;     // "Valor Recebido": Rc_VlRecibo
    ui::DBEdit* DBEdit17;    // "Valor Cheque": Rc_ValorCheque
    ui::DBEdit* DBEdit16;    // "Valor Dinheiro": Rc_Dinheiro
    ui::DBRadioGroup* DBRG_DepCC;   // "C/C": Rc_DepCC
    ui::DBEdit* DBDateEdit1;        // "Depósito C/C:": Rc_DepCCData
    ui::DBRadioGroup* DBRadioGroup2; // "Docs": Rc_Documento
    QGroupBox* GroupBox8;    // "Valores:"
    ui::DBEdit* DBEdit6;     // "Valor Parcial"
    ui::DBEdit* DBEdit7;     // "Arredondamento"
    ui::DBEdit* DBEdit8;     // "Valor Total"
    ui::DBEdit* DBEdit9;     // "Reten. / Adianta"
    QLineEdit* Edit1;        // "Data Recibo:"
    ui::DBEdit* DBEdit14;    // "Emissão:": Rc_Usuario
    ui::DBEdit* DBEdit15;    // "Nr. Recibo:": Rc_NrRecibo
    QLabel* L_Loc;
    QLabel* L_Q;
    ui::DBGrid* DBGrid1;
    QStatusBar* StatusBar1;
    QToolButton* SB_Recalcula;
    QToolButton* SB_Impressao;
    QToolButton* SB_SaveAs;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Calendario;
    QToolButton* SBFechar;
    ui::MessageDlg MD;

    // The grid's rows: tmp_Recibo, rebuilt at each show.
    db::Query qyMostra;
    db::DataSource DS_Mostra;

    void FormShow() override;
    bool FormCloseQuery() override;
    void SB_RecalculaClick();
    void RG_OpcoesClick();
    void SB_DespachanteClick();
    void DBRG_DepCCClick();
    void BloqueiaImpressao();
    void SB_ImpressaoClick();
    void SB_SaveAsClick();
    void SBFecharClick();

    // Saves the new receipt: the duplicate check, then the number, the row
    // and the received marks in one unit. False when it stopped (a duplicate
    // closes the screen with nothing written).
    bool GravaRecibo();
    // Holds the receipt's process and notice inside the saving unit; the
    // refusal when the process is gone or the notice cancelled, else empty.
    static QString RecusaDonos(db::Connection& c, int codServico, int codCobra);
    // The earlier receipt of the process that covers a slot of this one; sets
    // MsgDuplicado and answers true when there is one.
    bool ConfereReciboEmitido();
    void MontaTabelaRecibo();
    // Fills the document from the current rows (the receipt's layout).
    void MontaReciboPDF(TF_ReciboPDF& pdf);

    // Set by the print and save operations; a first issuing clears it.
    bool SegundaVia = false;
    QString MsgDuplicado;

private:
    db::Query& recibo();
    bool inserindo();
    void fecha();
    void reabreAdicional();
    void descartaNovo();
    bool faltaCliente();
    void preencheCliente(int codigo);
    void preencheClienteDe(db::Query& q);
    void mostraErro(const QString& texto);
    void informa(const QString& texto);
    bool pergunta(const QString& texto);
};

// The typed payer of a receipt: a short and a legal name, both required.
class TF_ReciboNome : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ReciboNome(QWidget* owner = nullptr);

    QGroupBox* GroupBox1; // "NOME"
    QLineEdit* Edit1;     // "Fantasia:"
    QLineEdit* Edit2;     // "Razão Social:"
    QLineEdit* EditParam; // "OK" once confirmed
    QToolButton* SB_Confirma;
    QToolButton* SB_Cancela;
    ui::MessageDlg MD;

    void SB_ConfirmaClick();
    void SB_CancelaClick();
};

// Registers TF_ReciboView and TF_ReciboNome by name.
void registraTelasRecibo();
