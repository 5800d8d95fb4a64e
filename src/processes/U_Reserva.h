#pragma once
// The process editor: one service ("serv") or customs-dispatch ("desp")
// process, or a trucking house opened from a report ("truck"), on the current
// row of the shared TDM_Serv.qyServ; its agenda columns through
// TDM_Serv.qyAgenda, reopened on the same row.
//
// Opening, as every caller does it (AbreReserva does it all): the caller
// opens TDM_Serv.qyServ on the process (or on no row to start a new one),
// creates the editor owned by itself, sets its caption, EditServ, EditExpImp
// (empty) and the title of GB_Serv, shows it modally and frees it. The editor
// closes qyAgenda and qyServ when it is destroyed.
//
// A process is never deleted here: the navigator offers insert, edit, save
// and cancel only; a process is cancelled through its status.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>
#include <QStringList>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;
namespace ui {
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBRadioGroup;
} // namespace ui

class TF_Reserva : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Reserva(QWidget* owner = nullptr);
    ~TF_Reserva() override;

    // The caller's parameters: the kind, and the direction handed to the
    // charges and costs screens (empty until the first navigator action).
    QLineEdit* EditServ;
    QLineEdit* EditExpImp;

    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    ui::DBNavigator* DBNavigator1;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Print;
    QToolButton* SB_Pdf;
    QToolButton* SB_Result;
    QToolButton* SB_Anexo;
    QToolButton* SB_ChangeHou;
    QPushButton* BB_Fechar;

    // The satellites of the process.
    QGroupBox* GB_Serv;
    QToolButton* SB_Taxas;
    QToolButton* SB_Custos;
    QToolButton* SB_DocHouse;
    QToolButton* SB_Detalhe;
    QToolButton* SB_Invoice;
    QToolButton* SB_Agenda;
    QToolButton* SB_Carga;
    QLabel* L_CIFHou;
    QLabel* L_MDH;
    QLabel* L_IMO;

    // The process row.
    QGroupBox* GB_Dados;
    ui::DBEdit* DBE_Data;
    ui::DBEdit* DBE_Hora;
    ui::DBEdit* DBE_Referencia;
    ui::DBEdit* DBE_Tipo;
    ui::DBEdit* DBE_NrConhecimento;
    ui::DBEdit* DBEDescricao;
    QGroupBox* GB_Cliente;
    QToolButton* SB_ClientePega;
    QToolButton* SB_ClienteCad;
    ui::DBEdit* DBE_ClienteFanta;
    QLabel* Label7; // "Ref. Cliente"
    ui::DBEdit* DBE_ClienteRef;
    ui::DBEdit* DBE_ClienteContato;
    QGroupBox* GB_Forn;
    QToolButton* SB_FornecedorPega;
    QToolButton* SB_FornCad;
    ui::DBEdit* DBE_FornFanta;
    QLabel* L_RefForne;
    ui::DBEdit* DBE_FornRef;
    ui::DBEdit* DBE_FornContato;
    QGroupBox* GB_Desp;
    QToolButton* SB_DespPega;
    QToolButton* SB_DespCad;
    ui::DBEdit* DBE_DespFanta;
    QLabel* Label12; // "Ref. " + the broker group's caption
    ui::DBEdit* DBE_DespRef;
    ui::DBEdit* DBE_DespContato;
    QLabel* Label11; // "Tipo Carga / Vol"
    ui::DBComboBox* DBCB_TipoCarga;
    ui::DBEdit* DBE_NrVol;
    ui::DBEdit* DBE_Peso;
    ui::DBEdit* DBE_Cubagem;
    ui::DBCheckBox* DBCB_Recebida;
    ui::DBEdit* DBE_RecebidaDt;
    ui::DBCheckBox* DBCB_Entrega;
    ui::DBEdit* DBE_EntregaDt;
    QGroupBox* GB_Operacional;
    ui::DBEdit* DBE_Finaliza;
    QGroupBox* GB_Operacao;
    ui::DBEdit* DBE_Operacao;
    ui::DBRadioGroup* RG_Status;
    QToolButton* SpeedButton1; // origin
    ui::DBEdit* DBE_OrigemNome;
    QLabel* L_Prontidao;
    ui::DBEdit* DBE_Prontidao;
    QLabel* L_Liberacao;
    ui::DBEdit* DBE_Liberacao;
    ui::DBComboBox* DBCB_Canal;
    QToolButton* SB_Vendedor;
    ui::DBEdit* DBE_VendNome;
    QToolButton* SB_Customer;
    ui::DBEdit* DBE_CustNome;
    QToolButton* SB_Filial;
    ui::DBEdit* DBE_FilialNome;
    QGroupBox* GB_Integra;
    ui::DBComboBox* DBCB_Area;
    ui::DBComboBox* DBCB_Modal;
    ui::DBEdit* DBE_IntegraRef;
    QToolButton* SB_Ref;
    QToolButton* SB_DelRef;
    QGroupBox* GB_FollowUp;
    ui::DBEdit* DBE_FollowUp1;
    ui::DBEdit* DBE_FollowUp2;

    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    bool FormCloseQuery() override;

    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    // The refusals and the save's stamp, reference and history; a refusal
    // stops the action (db::SilentAbort) with the row still pending.
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);

    // Goods count, CIF total with its currency and the dangerous-goods mark.
    void MostraValorCIF();
    // The last change in status-bar panel 0.
    void MostraUltimaAlteracao();
    // The agenda of the current row reopened; the observation button painted.
    void AbreAgenda();
    void ContaDocumentos();
    void ContaInvoices();
    // The channel box's colours and the cargo type's hint.
    void PintaCanal();

    // The state rules of the buttons. The satellites, print, PDF, result and
    // attachments need the row browsed (else "Tabela no Modo Editar ou
    // Incluir."); the pick buttons, the branch and the link buttons need it
    // edited or inserted (else "Tabela no modo Visualizar."). False after the
    // notice. Print and PDF go through the sheets of U_ReservaPDF.
    bool ConfereNavegando();
    bool ConfereEditando();

    // The satellites of the process, each opened modally on the browsed,
    // saved process (else "Tabela no Modo Editar ou Incluir." or "Não tem
    // Registro selecionado"), and the editor's counters refreshed after. The
    // charges and the costs make the process's one row first when it has none.
    void SB_TaxasClick();
    void SB_CustosClick();
    void SB_AgendaClick();
    void SB_DocHouseClick();
    void SB_DetalheClick();
    void SB_CargaClick();
    void SB_InvoiceClick();
    void SB_ResultClick();
    // The attachments of a service or dispatch process; nothing for another kind.
    void SB_AnexoClick();
    // The process's change list, in any state.
    void SB_ChangeHouClick();

    // The parties: each pick button, while the row is edited or inserted,
    // copies the row chosen in its lookup into the process row; a client
    // picked brings its responsible persons for the direction EditExpImp.
    void SB_ClientePegaClick();
    void SB_FornecedorPegaClick();
    void SB_DespPegaClick();
    void SB_VendedorClick();
    void SB_CustomerClick();
    void SpeedButton1Click();
    void SB_FilialClick();
    void AtualizaResponsaveis();
    // The registrations of the parties: the client's opens also when the
    // process has none; the broker's and the supplier's only when found.
    void SB_ClienteCadClick();
    void SB_DespCadClick();
    void SB_FornCadClick();

    // The link to a sibling sea or air house: the picker of the mode and
    // area chosen, which copies the house and saves the row. A cancelled
    // link is cleared in the row and its history lines wait for the save,
    // so an edit given up leaves neither.
    void SB_RefClick();
    void SB_DelRefClick();
    void CancelaIntegracao();
    // Entering the mode or area list of a linked process being edited.
    void ListaIntegracaoEnter();

protected:
    // The channel list, while dropped down, in the plain colours.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Anda(int movimento);
    void Informa(const QString& texto);
    // "Necessário" + " " + `palavra`, translated word by word; the save stops.
    void Recusa(const QString& palavra);
    int Codigo() const;
    // The count a statement makes for :pp1 = the process key.
    int Conta(const QString& sql) const;
    void MostraModo();
    // The browsed, saved process the satellites need; false after the notice.
    bool ProcessoNavegando();

    QStringList integracaoCancelada_;
};

// The opening's first step: TDM_Serv.qyServ on process `codigo`, or on no
// row for a code below 1.
void AbreServ(int codigo);

// The editor over the row current in TDM_Serv.qyServ, as the openers
// prepare it: `titulo` as its caption, the title of GB_Serv by the kind
// `tipo` (an empty kind leaves the design text and takes `titulo`), the
// direction `expImp`; shown modally and freed (which closes qyServ).
void MostraReserva(QWidget* owner, const QString& tipo, const QString& titulo, const QString& expImp = {},
                   const QString& tituloServ = {});

// The opening protocol: TDM_Serv.qyServ on process `codigo` (a code below 1
// opens no row, to start a new process), the editor with `titulo` as its
// caption and as the title of GB_Serv, the kind `tipo` ("serv", "desp",
// "truck"; an empty text leaves the design text), shown modally and freed;
// qyServ is closed after.
void AbreReserva(QWidget* owner, int codigo, const QString& tipo, const QString& titulo);

// A process kind's word as a screen's title shows it ("Serviço", "Despacho",
// "Trucking"); nothing for any other kind.
QString PalavraTipoProcesso(const QString& tipo);
