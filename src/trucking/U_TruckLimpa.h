#pragma once
// Empties the carrier or the agent of the open trucking master
// (TDM_Truck.qyMaster), one question per ticked part, each part written at
// once with its change history in the same unit. The dialog stays open.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QCheckBox;
class QGroupBox;
class QToolButton;

class TF_TruckLimpa : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckLimpa(QWidget* owner = nullptr);

    QGroupBox* GB_Opcao;
    QCheckBox* CB_Transpo;
    QCheckBox* CB_Agente;
    QToolButton* SB_Confirma;
    QToolButton* SB_Sair;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_ConfirmaClick();
    void SB_SairClick();
    // The captions in the user's language.
    void MontaTextos();
    // An option is unticked and disabled while its party is empty.
    void HabilitaOpcoes();
    // The master's change history of the part being emptied, while it is edited.
    void GravaAlteracaoLimpa();

private:
    // The question naming `nome`; on Yes `colunas` emptied, the history
    // written and the master posted, in one unit.
    void Limpa(const QString& nome, std::initializer_list<const char*> colunas);
};

// The master page's clear-fields button: the master browsing a saved row
// ("Tabela no Modo Editar ou Incluir." or "Não tem Registro selecionado"
// otherwise), then the dialog owned by `owner`, shown and freed.
void AbreLimpaMaster(QWidget& owner);
