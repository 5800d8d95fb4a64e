#pragma once
// The detail of one process row (a trucking house, a service or dispatch
// process, or the copy of a deleted house): six further parties, each a
// client picked, removed or opened here, and the four client-commission
// slots of the process, each opening the commission form. It works on the
// current row of TDM_Serv.qyServ and on TDM_Fin.qyComi.
//
// The caller has the process current and browsing with a key, creates the
// screen owned by itself, sets L_Ref to "House " + the reference, shows it
// modally and frees it.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QFrame;
class QGroupBox;
class QLabel;
class QStatusBar;
class QToolButton;
namespace ui { class DBEdit; }

class TF_TruckDetalhe : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckDetalhe(QWidget* owner = nullptr);

    // The six parties, in the order of the screen.
    enum Parte { Desp, CliFatura, Expo, Impo, Remetente, UsuDep, Partes };

    QFrame* Panel1;
    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancel;
    QToolButton* SB_MenuSub;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* BB_Fechar;
    QLabel* L_Ref;

    // Per party: its group, the pick, remove and registration buttons, and
    // the client's name (read-only).
    QGroupBox* GB_Parte[Partes];
    QToolButton* SB_Pega[Partes];
    QToolButton* SB_Del[Partes];
    QToolButton* SB_Cad[Partes];
    ui::DBEdit* DBE_Nome[Partes];
    // The broker's reference and contact, typed.
    ui::DBEdit* DBE_DespRef;
    ui::DBEdit* DBE_DespContato;

    // The commission slots 1 to 4, read-only.
    QGroupBox* GB_Comissao;
    QToolButton* SB_Comis[4];
    ui::DBEdit* DBE_ComiCliente[4];
    ui::DBEdit* DBE_ComiValor[4];
    QLabel* pMdOri[4];
    ui::DBEdit* DBE_ComiDtPgto[4];
    ui::DBEdit* DBE_ComiStatus[4];

    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    // Asks about an edit neither saved nor cancelled (Yes cancels it), then
    // closes the commission query.
    bool FormCloseQuery() override;

    void SB_EditarClick();
    void SB_GravarClick();
    void SB_CancelClick();
    void SB_PegaClick(Parte p);
    void SB_DelClick(Parte p);
    void SB_CadClick(Parte p);
    void SB_ComisClick(int n);
    void SB_MenuSubClick();

    void AbreComissoes();
    void MostraMoedasComissao();
    // The client registration of `codigo`; "Pesquisa em Branco." when there
    // is no such client.
    void AbreCadastroCliente(int codigo);
    void AbreComissao(int n);

    // Hides the editing and pick buttons and disables the commission slots:
    // the view of a deleted house's copy.
    void SomenteLeitura();

private:
    void Botoes(bool editando);
    bool Editando() const;
};

// The detail of the current house of TDM_Serv.qyServ, as the process editors
// open it: refused while it is not browsing or has no key.
void AbreDetalheHouse(QWidget& owner, ui::MessageDlg& md);
// The read-only detail of the copy `codigo` of a deleted house; qyServ is
// reopened on the copy and closed afterwards.
void AbreDetalheHouseApagada(QWidget& owner, int codigo);
