#pragma once
// The master search: twelve ways to find trucking masters (by the master's
// own reference, number, origin port or terminal, or by what its houses
// hold), narrowed by trip type and by operational state. It writes the search
// into TDM_Truck.qyMaster and opens the trucking editor over the result: at
// once for one master, through the list TF_TruckProcura for several, and over
// an empty result for an inclusion.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
namespace db { class Query; }
namespace ui { class RadioGroup; }

// One master search, as the filter's controls give it.
struct PesquisaMaster {
    int opcao = 0;        // the item of RG_Pesquisa
    QString valor;        // the typed text, matched as the start of the value
    int codigo = 0;       // the code picked, for the code options (2, 3, 6, 7, 8)
    bool porTipo = false; // only masters of the trip type `tipo` ("" matches none)
    QString tipo;
    int situacao = 2;     // the item of RG_Finalizados: 0 open, 1 concluded, 2 all
};

// True for the options searched by a code picked in a lookup.
bool OpcaoPorCodigo(int opcao);
// Writes the search into `q` (closed first): the program's own lines, the
// typed text and the codes bound, in reference order.
void MontaPesquisaMaster(db::Query& q, const PesquisaMaster& p);
// Opens `q` and tells from its first two rows whether it found none (0), one
// (1) or several (2); the first row is current.
int AbrePesquisaMaster(db::Query& q);

class TF_TruckPre : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckPre(QWidget* owner = nullptr);

    ui::RadioGroup* RG_Pesquisa;
    QGroupBox* GB_Nome;
    QLineEdit* EditNome;
    QToolButton* SB_Chama;
    // Hidden: the code picked in the lookup of a code option.
    QLineEdit* EditCodigo;
    ui::RadioGroup* RG_Finalizados;
    QGroupBox* GB_Tipo;
    QRadioButton* RB_All;
    QRadioButton* RB_Escolher;
    QToolButton* SB_EscTipo;
    // Hidden: the trip-type code confirmed last.
    QLineEdit* Ed_Tp;
    QLabel* L_Tipo;
    QToolButton* SB_OK;
    QToolButton* SB_Inclusao;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void RG_PesquisaClick();
    void SB_ChamaClick();
    void RG_FinalizadosClick();
    void RB_AllClick();
    void RB_EscolherClick();
    void SB_EscTipoClick();
    void SB_OKClick();
    void SB_InclusaoClick();
    void SB_FecharClick();

    // The search the controls describe.
    PesquisaMaster pesquisa() const;

private:
    void EscolheCodigo();
    void EscolheTipo();
    void AbreTruck();
};
