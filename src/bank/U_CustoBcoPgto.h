#pragma once
// The bank posting of a cost payment: the user chooses the account, types the
// cheque or document number and may change the date; "Confirmar" writes one
// debit of the total and lowers the account's balance by it, in one unit
// (joining the caller's). Opened with its bank button disabled it only lists
// the owner's movements. The owner is the one whose reference and code the
// caller gives in EdRef and EdCod, or else the current row of TDM_Serv.qyServ.
// The caller reads what was posted from `lancado()`.
#include "bank/MovimentoBanco.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace ui {
class DBGrid;
class DateEdit;
} // namespace ui

class TF_CustoBcoPgto : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CustoBcoPgto(QWidget* owner = nullptr);
    ~TF_CustoBcoPgto() override;

    QLabel* pValorTotal;  // the total, "###,###,##0.00 "
    QLineEdit* EdTot;     // hidden: the total as number text, the movement's amount
    QLineEdit* Ed_DtPg;   // hidden: the proposed date ("30/12/1899" for none)
    QLineEdit* EdRef;     // hidden: the owner's reference (empty: the process's)
    QLineEdit* EdCod;     // hidden: the owner's code (empty: the process's)
    QLabel* L_Valor;
    QGroupBox* GB_Banco; // "Escolher o Banco"
    QToolButton* SB_Banco;
    QLineEdit* EdNumero;
    QLineEdit* EdNome;
    QLineEdit* EdAgencia;
    QLineEdit* EdConta;
    QLabel* pSaldoAtual;
    QLabel* pSaldoNovo;
    ui::DateEdit* DEdData;
    QLineEdit* EdCheque;
    QLineEdit* EdHist; // "Pgto: " + the reference, not editable
    ui::DBGrid* DBGrid1;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QPushButton* SB_Confirmar;
    QPushButton* SB_Cancelar;
    QPushButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_BancoClick();
    void SB_ConfirmarClick();
    void SB_CancelarClick();
    void SB_FecharClick();
    // Any way out but "Confirmar" leaves nothing posted, without a question.
    // The debit "Confirmar" wrote; none until then.
    const std::optional<banco::Lancado>& lancado() const { return lancado_; }

private:
    QString Referencia() const;
    QString Codigo() const;
    double Total() const;
    void Informa(const QString& texto);
    int banco_ = 0;
    std::optional<banco::Lancado> lancado_;
};
