#pragma once
// The bank entry: one movement to an account the user chooses, described by
// the caller through the dialog's fields, and the account's balance moved by
// it. Only "Confirmar" posts; any other way out leaves nothing posted after
// its question. The caller reads what was posted from `lancado()`. The
// movement and its balance change are one unit, joining the caller's when the
// caller holds one open.
#include "bank/MovimentoBanco.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <optional>

class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace banco {

// The button row of a dialog that posts a movement: calendar and calculator
// on the left, "Confirmar", "Cancelar" and "Fechar" on the right. Posting
// needs an account, so "Confirmar" and "Cancelar" start disabled.
struct BotoesLancamento {
    QToolButton* calendario;
    QToolButton* calculadora;
    QPushButton* confirmar;
    QPushButton* cancelar;
    QPushButton* fechar;
    QHBoxLayout* linha;
};
BotoesLancamento MontaBotoesLancamento(QWidget* tela);

} // namespace banco

class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class TF_LancaBanco : public ui::Form {
    Q_OBJECT
public:
    explicit TF_LancaBanco(QWidget* owner = nullptr);
    ~TF_LancaBanco() override;

    QLineEdit* EdValor;  // hidden: the signed amount as a number text
    QLineEdit* Edit1;    // the amount as shown, "###,##0.00", read-only
    QLineEdit* DEdData;  // the date text, read-only
    QLineEdit* EdHist;   // the description
    QLineEdit* EdCheque; // cheque or document number; read-only unless the caller unlocks it
    QLineEdit* EdRef1;   // hidden: the caller's reference
    QLineEdit* EdDTA;    // hidden: "PG" for a payment
    QLineEdit* EdFav;    // the payee
    QGroupBox* GB_Banco; // "Escolher o Banco"
    QToolButton* SB_Banco;
    QLineEdit* EdNumero;
    QLineEdit* EdNome;
    QLineEdit* EdAgencia;
    QLineEdit* EdConta;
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
    // "Deseja Cancelar?" unless the movement was posted; Yes leaves nothing posted.
    bool FormCloseQuery() override;

    // The movement "Confirmar" wrote; none until then, and none again from
    // each showing of the dialog.
    const std::optional<banco::Lancado>& lancado() const { return lancado_; }

private:
    void Informa(const QString& texto);
    int banco_ = 0;
    std::optional<banco::Lancado> lancado_;
};
