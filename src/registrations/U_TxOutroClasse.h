#pragma once
// Charge classes: the edit form of one class (table TxOutClasse) with its
// classification, account, five tax percentages and the ports where it
// applies (TxOutPorto), and the description the class list is built from.
// The form works on the rows its caller opened in TDM_Cad1.qyOutClas; every
// navigator button needs right 34, adding or removing a port right 93.
#include "registrations/Registration.h"

class QGroupBox;
class QLabel;
class QToolButton;
namespace ui {
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBGrid;
class DBRadioGroup;
} // namespace ui

// The charge-class registration as the class list and the form read it.
cadastro::Registro RegistroTxOutroClasse();

class TF_TxOutroClasse : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_TxOutroClasse(QWidget* owner = nullptr);
    ~TF_TxOutroClasse() override;

    ui::DBEdit* DBEdit5; // name
    ui::DBEdit* DBEdit4; // reference
    ui::DBComboBox* DBCB_Modal;
    ui::DBRadioGroup* DBRG_MblHbl;
    ui::DBRadioGroup* DBRG_ExpImp;
    ui::DBRadioGroup* DBRG_Resultado;
    ui::DBRadioGroup* DBRG_Vendedor;
    ui::DBCheckBox* DBCB_Inativo;
    // Attributes the class's statements do not store: shown, never changed.
    ui::DBRadioGroup* DBRG_Truck;
    ui::DBRadioGroup* DBRG_Agente;
    ui::DBRadioGroup* DBRG_OriDes;
    ui::DBRadioGroup* DBRG_Rateio;
    QGroupBox* GB_Impostos;
    ui::DBEdit* DBEdit6; // full accounting account
    QGroupBox* GB_Imp[5]; // GB_Imp_1 .. GB_Imp_5
    ui::DBEdit* DBEditImp[5]; // DBEdit7 .. DBEdit11
    QToolButton* SB_CtaFixa;
    QGroupBox* GB_Portos;
    QToolButton* SB_PegaPorto;
    QLabel* L_QtPor;
    ui::DBGrid* DBG_Porto;

    void FormShow() override;

    // The ports of the current class, with their count in L_QtPor.
    void CarregaPortosClasse();
    // The required fields in their order; only the first failure is shown.
    bool ConfereObrigatoriosClasse();
    // No other class (inactive ones included) has the same mode, name,
    // MBL/HBL and EXP/IMP.
    bool ConfereConjuntoClasse();
    void SB_PegaPortoClick();
    // Runs the port lookup and links the chosen port unless it is linked already.
    void PegaPortoClasse();
    void IncluiPortoClasse(int codigo, const QString& nome);
    void DBG_PortoDblClick();
    void RemovePortoClasse();

protected:
    void AtualizaRegistro() override { CarregaPortosClasse(); }
    bool ConfereGravacao() override;
    // Right 93, which adding and removing a port need.
    bool DireitoPortos();
    void DepoisDaAcao(ui::DBNavigator::Button button) override;
};
