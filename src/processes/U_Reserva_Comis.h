#pragma once
// One client commission slot of a process: the client, value, currency,
// approval status and the payee's bank data, kept in slot n of the process's
// one S_ServComissao row (TDM_Fin.qyComi, positioned by the opener).
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// The slot's title ("# n") and the hidden slot number both commission forms
// are opened with.
void CabecalhoComissao(QWidget& form, QBoxLayout& box, QLabel*& L_Comis, QLineEdit*& ppNrComi);

class TF_Reserva_Comis : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Reserva_Comis(QWidget* owner = nullptr);
    ~TF_Reserva_Comis() override;

    QLabel* L_Comis;
    QLineEdit* ppNrComi; // the slot, "1" to "4"
    QLineEdit* DBE_CliNome;
    QLineEdit* DBE_VlrOri;
    QComboBox* DBLCB_MdOri;
    QComboBox* DBCB_Status;
    QLineEdit* DBE_StatusUsu;
    QLineEdit* DBE_Banco;
    QLineEdit* DBE_Agencia;
    QLineEdit* DBE_Conta;
    QLineEdit* DBE_Benef;
    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancel;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_EditarClick();
    void SB_GravarClick();
    void SB_CancelClick();
    void DBCB_StatusChange();

    // The sixteen columns of slot n.
    static QStringList ColunasSlot(int n);

private:
    int Slot() const;
    QString Col(const char* campo) const;
    void MostraSlot();
    void Botoes(bool editando);
    bool ValidaComissao();
    bool ConfereLiquidada();
    void UsaColunasDoSlot(bool soSlot);

    QDate FinalizaMaster;
    bool Travado = false;
};
