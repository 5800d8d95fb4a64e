#pragma once
// The follow-up agenda of one process (service, dispatch or trucking house):
// the columns of its row that TDM_Serv.qyAgenda reads, edited through a
// navigator of edit, save and cancel only. The caller opens qyAgenda on the
// process current in TDM_Serv.qyServ before and reopens it after; the agenda
// never opens or closes either query.
//
// A save is stamped and recorded under the process's "U_Truck_House" history,
// with a second row holding the whole observation when that changed.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QStringList>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;
namespace ui {
class DBComboBox;
class DBEdit;
class DBMemo;
} // namespace ui

class TF_ReservaAgenda : public ui::Form {
    Q_OBJECT
public:
    explicit TF_ReservaAgenda(QWidget* owner = nullptr);
    ~TF_ReservaAgenda() override;

    QFrame* Panel1;
    ui::DBNavigator* DBNavigator1;
    QToolButton* SB_EMail;
    QToolButton* SB_ChangeHou;
    QPushButton* BB_Fechar;
    QLabel* Label1;
    ui::DBEdit* DBE_Referencia; // from qyServ
    ui::DBEdit* DBE_Tipo;
    ui::DBEdit* DBE_Cliente;
    QGroupBox* GB_Status;
    ui::DBEdit* DBE_StatusServico;
    QGroupBox* GB_Fup1;
    ui::DBEdit* DBE_FollowUp1Dt;
    ui::DBEdit* DBE_FollowUp1UsuNo;
    QToolButton* SB_NomeFUP1;
    QToolButton* SB_CancFUP1;
    QGroupBox* GB_Fup2;
    ui::DBEdit* DBE_FollowUp2Dt;
    ui::DBEdit* DBE_FollowUp2UsuNo;
    QToolButton* SB_NomeFUP2;
    QToolButton* SB_CancFUP2;
    QGroupBox* GB_Obs;
    ui::DBMemo* DBM_Observacao;
    QGroupBox* GB_Complexo;
    ui::DBComboBox* DBCB_Complexo;
    QToolButton* SB_Motivo;
    QGroupBox* GB_Alteracao;
    ui::DBEdit* DBE_AgUsuario;
    ui::DBEdit* DBE_AgUsuData;
    ui::DBEdit* DBE_AgUsuHora;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    void FormShow() override;
    bool FormCloseQuery() override;
    // The follow-up checks, the stamp and the history of a save.
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);
    // The user in charge of a follow-up (1 or 2), picked from the users.
    void SB_NomeClick(int fup);
    // Clears a follow-up's date and user, only while editing.
    void SB_CancClick(int fup);
    void SB_MotivoClick();
    void SB_EMailClick();
    void SB_ChangeHouClick();
    // The complexity box in the colour of its grade.
    void PintaComplexo();
    // The body of the observation's e-mail, dated `dia`.
    QStringList CorpoEmail(const QDate& dia) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MostraModo();
};
