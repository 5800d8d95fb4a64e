#pragma once
// The unidentified deposits of an account (movements with Cc_Referencia
// "10", TDM_Fin.qyCcBco) picked into a consolidation's deposits, and their
// printed list.
#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QLabel;
class QProgressBar;
class QPushButton;
namespace ui { class DBGrid; }

class TF_BancoReciboNaoIdent : public ui::Form {
    Q_OBJECT
public:
    explicit TF_BancoReciboNaoIdent(QWidget* owner = nullptr);

    ui::DBGrid* DBGrid1;
    QLabel* L_Qte;
    QProgressBar* ProgressBar1;
    QPushButton* SB_Confirmar;
    QPushButton* SB_Impressao;
    QPushButton* SB_Fechar;
    ui::MessageDlg MD;
    int Banco = 0; // the consolidation's account

    void FormShow() override;
    void SB_ConfirmarClick();
    void SB_ImpressaoClick();
};

// The printed list: title, print word with the date and time, four memos.
class TF_BancoDepNId_PDF {
public:
    TF_BancoDepNId_PDF();
    report::Report RLReport1;
    report::Label* RLL_Titulo = nullptr;
    report::Label* RLL_Emissao = nullptr;
    report::Label* RLL_Agora = nullptr;
    report::Memo* RLM_Data = nullptr;
    report::Memo* RLM_Valor = nullptr;
    report::Memo* RLM_Hist = nullptr;
    report::Memo* RLM_Cheque = nullptr;
};

namespace naoident {

// Opens the account's unidentified deposits; none: "Pesquisa em Branco.";
// otherwise the picker titled with the account's name and number.
void Escolhe(QWidget* owner, int banco, const QString& nome, const QString& conta, ui::MessageDlg& md);

} // namespace naoident
