#pragma once
// One client commission slot of a process: the client, value, currency,
// approval status and the payee's bank data, kept in slot n of the process's
// one S_ServComissao row (TDM_Fin.qyComi, positioned by the opener), and the
// slot's payment shown read-only, made and undone by TF_Reserva_ComisPgto.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>

#include <initializer_list>

class QBoxLayout;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QToolButton;

// The slot's title ("# n") and the hidden slot number both commission forms
// are opened with.
void CabecalhoComissao(QWidget& form, QBoxLayout& box, QLabel*& L_Comis, QLineEdit*& ppNrComi);

// The button panel both commission forms open with, which takes the focus
// before each action: `proprios` (each a button made from its name, caption
// and hint), then "Calendário" and "Calculadora" (already wired), a gap and
// "Fechar".
struct BotaoComissao {
    QToolButton*& botao;
    const char* nome;
    const char* texto;
    const char* dica;
};
QFrame* PainelComissao(QWidget& form, std::initializer_list<BotaoComissao> proprios, QToolButton*& SB_Calendario,
                       QToolButton*& SB_Calculadora, QToolButton*& SB_Fechar);

// Column `campo` of slot n: ColunaComissao("DtPgto", 2) == "Sc_DtPgto2".
QString ColunaComissao(const char* campo, int n);

// Posts the pending change of TDM_Fin.qyComi writing only slot n's sixteen
// columns, the key, the process and the row's stamp: two users working on
// different slots of one process keep both, and the stamp read must still be
// the stored one, so a save from a stale read fails instead of overwriting.
void PostaSlotComissao(int n);

class TF_Reserva_Comis : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Reserva_Comis(QWidget* owner = nullptr);
    ~TF_Reserva_Comis() override;

    QFrame* Panel1; // the button panel, which takes the focus before each action
    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancel;
    QToolButton* SB_Pagar;
    QToolButton* SB_Alteracao;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QLabel* L_Comis;
    QLineEdit* ppNrComi; // the slot, "1" to "4"
    QLineEdit* DBE_CliNome;
    QToolButton* SB_Cliente;
    QLineEdit* DBE_VlrOri;
    QComboBox* DBLCB_MdOri;
    QComboBox* DBCB_Status;
    QLineEdit* DBE_StatusUsu;
    QLineEdit* DBE_StatusDt;
    QLineEdit* DBE_StatusHr;
    QLabel* L_TxPgto;
    QLineEdit* DBE_TxPgto;
    QLabel* L_VlrPgto;
    QLineEdit* DBE_VlrPgto;
    QLabel* pMdPgto;
    QLineEdit* DBDE_Liquid;
    QGroupBox* GB_DadosPgto;
    QToolButton* SB_ContaCorrente;
    QLineEdit* DBE_Banco;
    QLineEdit* DBE_Agencia;
    QLineEdit* DBE_Conta;
    QLineEdit* DBE_Benef;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    bool FormCloseQuery() override;
    void SB_EditarClick();
    void SB_GravarClick();
    void SB_CancelClick();
    void SB_ClienteClick();
    void SB_ContaCorrenteClick();
    // Entering the status box while editing: false (and the focus back on the
    // button panel) without right 38.
    bool DBCB_StatusEnter();
    void DBCB_StatusChange();
    void SB_PagarClick();
    void SB_AlteracaoClick();
    void SB_FecharClick();

    // The sixteen columns of slot n.
    static QStringList ColunasSlot(int n);

private:
    int Slot() const;
    QString Col(const char* campo) const;
    bool Editando() const;
    void MostraSlot();
    void MostraModo();
    void Botoes();
    bool ValidaComissao();
    bool ConfereLiquidada();
    // Inside the save's unit: the row locked, whether the slot's stored
    // status is "APROVADO".
    bool AprovadaGravada();

    // Cs_Finaliza of the trucking master's result sheet, read at show.
    QDate FinalizaMaster;
    // Value, currency and client locked by the financial close, once Editar
    // has said so, for the rest of the form's life.
    bool Travado = false;
    // The value as MostraSlot showed it, to cents.
    QString ValorMostrado;
};
