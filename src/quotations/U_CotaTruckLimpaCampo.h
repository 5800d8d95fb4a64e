#pragma once
// Empties chosen pairs of code and name of the quotation current in
// TDM_Truck.qyCotaTru (places, terminals, client, seller, customer-service
// user, carrier), which the editor fills only through lookups. The history
// row, the row's stamp and the post are one unit: a refused save leaves
// neither the history row nor the emptied fields, and an editor elsewhere
// that read the quotation before cannot save the old parties back.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QToolButton;

class TF_CotaTruckLimpaCampo : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruckLimpaCampo(QWidget* owner = nullptr);

    QFrame* ScrollBox1;
    QGroupBox* GB_Opcao;
    // Each enabled only while its code is above 0.
    QCheckBox* CB_OriLocal;
    QCheckBox* CB_OriTerminal;
    QCheckBox* CB_DesLocal;
    QCheckBox* CB_DesTerminal;
    QCheckBox* CB_Cliente;
    QCheckBox* CB_Vendedor;
    QCheckBox* CB_Customer;
    QCheckBox* CB_Transpor;
    QToolButton* SB_Confirma;
    QToolButton* SB_Sair;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_ConfirmaClick();
    void SB_SairClick();

private:
    struct Opcao {
        QCheckBox* caixa;
        const char* codigo;
        const char* nome;
    };
    std::vector<Opcao> Opcoes() const;
};
