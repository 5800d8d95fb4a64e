#pragma once
// The effectuation of the quotation current in TDM_Truck.qyCotaTru: either a
// new trucking master (origin, carrier, trip, cargo, one destination and the
// quoted costs) or a chosen open master that matches the quotation gains a
// new house with the quotation's parties, observation, charges and goods;
// the quotation turns "Book" and names the master and house. Every write of
// a run, the yearly numbers included, is one unit on the session's
// connection: the whole process exists afterwards, or nothing of it.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace db { class Query; }
namespace ui { class RadioGroup; }

class TF_CotaTruckEfetiva : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CotaTruckEfetiva(QWidget* owner = nullptr);

    // 0 "NOVO" (a new master), 1 "Escolher" (a chosen master).
    ui::RadioGroup* RG_Master;
    QGroupBox* GB_Escolher;
    QToolButton* SB_NewMas;
    QLineEdit* EdMaster;
    // Hidden: the chosen master's code, as text.
    QLineEdit* EdCodigo;
    QProgressBar* ProgressBar1;
    QToolButton* SB_Confirma;
    QToolButton* SB_Sair;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_MasterClick();
    void SB_NewMasClick();
    void SB_ConfirmaClick();
    void SB_SairClick();

    // The checks, in their order; each sets Erro on a refusal.
    void ConfereCotacao();
    void ConfereMasterEscolhido();
    void ConfereOrigemMaster();
    void ConfereDestinoMaster();
    void ConfereCamposCotacao();

    // The writes of one run; the caller holds the unit.
    void GeraProcessoCotacao();
    void CriaMasterCotacao();
    void CriaDestinoCotacao();
    void CopiaCustosMaster();
    void CriaHouseCotacao();
    void CopiaObsHouse();
    void CopiaTaxasHouse();
    void CopiaItensHouse();
    void TotalizaItensHouse();
    void MarcaCotacaoTransferida();
    void GravaLogTransferencia();

    // The values of one run.
    int CodigoMaster = 0;
    int CodigoHouse = 0;
    QString Erro; // empty or "erro"
    QString Diferente;

private:
    void Informa(const QString& texto);
    void Recusa(const QString& texto);
    void Avanca();
    // After a rollback: no query the run used is left editing, and the ones
    // it opened for its own rows are closed.
    void LiberaConsultas();
};
