#pragma once
// The vehicles that run the open trucking master, each with its driver. A
// vehicle is never typed: it is picked from the vehicle registration, whose
// plate, description and usual driver (with the driver's risk dates) are
// copied into the row; the driver can later be replaced or removed. Houses of
// the master pick their vehicles among these rows, so a row in use stays.
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "session/OneRowScreen.h"

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QToolButton;
namespace ui {
class DBEdit;
class DBGrid;
} // namespace ui

class TF_TruckVeiculo : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckVeiculo(QWidget* owner = nullptr);
    ~TF_TruckVeiculo() override;

    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    QToolButton* SB_Incluir;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancel;
    QToolButton* SB_Delete;
    QToolButton* BB_Fechar;

    ui::DBGrid* DBGrid1;
    // The registration data of the current row's vehicle, read-only.
    QGroupBox* GB_Veiculo;
    QLineEdit* Ed_Tipo;
    QLineEdit* Ed_Marca;
    QLineEdit* Ed_Modelo;
    QLineEdit* Ed_Placa;
    QLineEdit* Ed_Ano;
    QLineEdit* Ed_Cor;
    QLineEdit* Ed_Descr;
    QLineEdit* Ed_Eixo;
    QPlainTextEdit* M_Obs;
    // The driver: changed only through its two buttons.
    QGroupBox* GB_Motorista;
    QToolButton* SB_Moto;
    QToolButton* SB_DelMoto;
    ui::DBEdit* DBE_FantaMoto;
    QLabel* L_RiscoData;
    ui::DBEdit* DBE_RiscoData;
    ui::DBEdit* DBE_RiscoVigen;

    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;
    // The registration data's own query.
    db::Query qyMostraVei;

    void FormShow() override;
    // True when the screen may close: browsing, or Yes to the pending-change question.
    bool FormCloseQuery() override;

    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void SB_IncluirClick();
    void SB_GravarClick();
    void SB_CancelClick();
    void SB_DeleteClick();
    void SB_MotoClick();
    void SB_DelMotoClick();

    // The registration data of the current row's vehicle (empty without a row).
    void MostraVeiculo();
    // Panel 0: the user, date and time of the row's last save.
    void MostraAlteracao();

private:
    void Anda(registro::Movimento movimento);
    // The browse buttons on, or (while a picked vehicle waits) off.
    void Botoes(bool navegando);
    void MostraModo();
    void Informa(const QString& texto);
    int CodigoVeiculoMaster();
    bool Navegando();
    // Runs `escrita` in one unit of work, then the buttons and mode follow
    // the query whatever the outcome.
    void Grava(const std::function<void()>& escrita);
    // Browsing a saved row; "Não tem Registro selecionado" without one.
    bool TemLinha();
    // The current row's driver changed by `muda` and posted at once; the
    // stamp stays that of the row's creation.
    void MudaMotorista(const std::function<void(db::Query&)>& muda);
};

// The vehicles button of the trucking editor: the master must be browsing a
// saved row ("Tabela no Modo Editar ou Incluir." or "Não tem Registro
// selecionado" otherwise); the screen is shown modally, owned by `owner`, and
// freed. True when it was shown: the caller reloads destinations and vehicles.
bool AbreVeiculosMaster(QWidget& owner);
