#pragma once
// The destinations of the open trucking master: where the trip delivers, each
// with its port, terminal, DTA and four dates, listed, added, edited and
// deleted here, with the summed volumes, weights and cubage of the houses
// assigned to the destination shown. The master itself is only read.
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "session/OneRowScreen.h"

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QStatusBar;
class QToolButton;
namespace ui {
class DBComboBox;
class DBEdit;
class DBGrid;
} // namespace ui

class TF_TruckDestino : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckDestino(QWidget* owner = nullptr);
    ~TF_TruckDestino() override;

    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    QToolButton* SB_Incluir;
    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancel;
    QToolButton* BB_Fechar;

    QGroupBox* GB_Destino;
    ui::DBEdit* DBE_Porto;
    QToolButton* SB_Porto;
    ui::DBEdit* DBE_Terminal;
    QToolButton* SB_Terminal;
    ui::DBEdit* DBE_DTANr;
    ui::DBComboBox* DBCB_DTAStatus;
    QGroupBox* GB_PrevChe;
    ui::DBEdit* DBE_PrevChegDt;
    ui::DBEdit* DBE_PrevChegHr;
    QGroupBox* GB_CheEfet;
    ui::DBEdit* DBE_ChegEfetDt;
    ui::DBEdit* DBE_ChegEfetHr;
    QGroupBox* GB_Operacao;
    ui::DBEdit* DBE_OperacaoDt;
    ui::DBEdit* DBE_OperacaoHr;
    QGroupBox* GB_Saida;
    ui::DBEdit* DBE_SaidaDt;
    ui::DBEdit* DBE_SaidaHr;
    QToolButton* SB_Delete;
    QToolButton* SB_Change;
    QGroupBox* GroupBox1; // the stamp of the last save
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_Data;
    ui::DBEdit* DBE_Hora;

    ui::DBGrid* DBGrid1;
    QGroupBox* GB_Totais;
    QLabel* L_Volume;
    QLabel* L_PesoLiquido;
    QLabel* L_PesoBruto;
    QLabel* L_Cubagem;

    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;
    // The house totals' own query.
    db::Query qyTotal;

    void FormShow() override;
    // True when the screen may close: browsing, or Yes to the pending-change question.
    bool FormCloseQuery() override;

    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void SB_IncluirClick();
    void SB_EditarClick();
    void SB_GravarClick();
    void SB_CancelClick();
    void SB_DeleteClick();
    void SB_PortoClick();
    void SB_TerminalClick();
    void SB_ChangeClick();

    // The summed volumes, weights and cubage of the houses assigned to the
    // current destination; a sum of zero leaves its label blank.
    void MostraTotaisDestino();

private:
    void Botoes();
    // The buttons of the state, then the totals of the current row.
    void Atualiza();
    // Runs `escrita` in one unit of work, then Atualiza whatever the outcome.
    void Grava(const std::function<void()>& escrita);
    void MostraModo();
    void Informa(const QString& texto);
    int CodigoDestino();
    bool Navegando();
};

// The destinations button of the trucking editor: the master
// (TDM_Truck.qyMaster) must be browsing a saved row ("Tabela no Modo Editar
// ou Incluir." or "Não tem Registro selecionado" otherwise); the screen is
// then shown modally, owned by `owner`, and freed. True when it was shown:
// the caller reloads the master's destinations and vehicles.
bool AbreDestinosMaster(QWidget& owner);

// Mat_Codigo of the master TDM_Truck.qyMaster stands on; 0 without one.
int CodigoMasterAberto();

// The check of the master page's buttons that open a screen on the master:
// the master browsing ("Tabela no Modo Editar ou Incluir.") and saved ("Não
// tem Registro selecionado"); false after the notice.
bool MasterNavegandoComChave();


// A movement button of a master's satellite list: refused while a row is
// edited or inserted ("Tabela no Modo Editar ou Incluir."); "Primeiro
// Registro." or "Último Registro." when the list already stands at the end
// the button heads for, and the move made anyway. True when it moved.
bool AndaLinhaMaster(db::Query& q, ui::MessageDlg& md, registro::Movimento movimento);

// A satellite list's query is browsing (or closed): no row is pending.
bool LinhaNavegando(db::Query& q);
// The key column `chave` of the current row; 0 without one.
int CodigoLinha(db::Query& q, const QString& chave);
// Runs `escrita` in one unit of work, then `depois` whatever the outcome.
void GravaLinhaMaster(const std::function<void()>& escrita, const std::function<void()>& depois);
