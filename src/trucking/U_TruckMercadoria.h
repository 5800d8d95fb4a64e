#pragma once
// The goods lines of one process (a trucking house, or a service or customs
// dispatch process): item, volumes, weights, cubage, dimensions, packaging,
// invoice, D.I., FOB and CIF values in a currency, dangerous-goods codes, a
// description and the NCM codes of each line. Every saved or deleted line
// writes the summed volumes, weights and cubage into the process row.
//
// The screen works on the process row current in TDM_Serv.qyServ and, for a
// trucking house, on the master current in TDM_Truck.qyMaster; it opens the
// goods, NCM and currency queries itself and closes them when destroyed.
// Whatever the caller hides of DBNavigator1, SB_Change, SB_PegaNCM,
// SB_CancNCM and SB_Embalagem does nothing: with all five hidden
// (SomenteLeitura) the screen only shows the lines and writes nothing.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QStringList>

class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace ui {
class DBEdit;
class DBGrid;
class DBLookupCombo;
class DBMemo;
} // namespace ui

class TF_TruckMercadoria : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckMercadoria(QWidget* owner = nullptr);
    ~TF_TruckMercadoria() override;

    QFrame* Panel1;
    QToolButton* SB_Primeiro;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proximo;
    QToolButton* SB_Ultimo;
    ui::DBNavigator* DBNavigator1;
    QToolButton* SB_Calendario;
    QToolButton* SB_Change; // "Alteração"
    QPushButton* BB_Fechar;

    ui::DBGrid* DBGrid1; // column Item, read-only
    ui::DBEdit* DBE_Item;
    ui::DBEdit* DBE_Volume;
    ui::DBEdit* DBE_PesoBruto;
    ui::DBEdit* DBE_PesoLiquido;
    ui::DBEdit* DBE_Cubagem;
    QGroupBox* GB_Dimensao;
    ui::DBEdit* DBE_Comprimento;
    ui::DBEdit* DBE_Largura;
    ui::DBEdit* DBE_Altura;
    QToolButton* SB_Embalagem;
    ui::DBEdit* DBE_EmbalCod; // read-only
    ui::DBEdit* DBE_EmbalNome; // read-only
    ui::DBEdit* DBE_Especie;
    ui::DBEdit* DBE_MarcasNr;
    ui::DBEdit* DBE_Fatura;
    ui::DBEdit* DBE_NrDI;
    ui::DBEdit* DBE_DataDI;
    ui::DBEdit* DBE_ValorFOB;
    ui::DBLookupCombo* DBL_MoedaFOB;
    ui::DBEdit* DBE_ValorCIF;
    ui::DBLookupCombo* DBL_MoedaCIF;
    ui::DBEdit* DBE_IMO;
    ui::DBEdit* DBE_ONU;
    ui::DBMemo* DBM_Descricao;
    QGroupBox* GroupBox1; // "Alteração": the line's stamp
    ui::DBEdit* DBE_Usuario;
    ui::DBEdit* DBE_Data;
    ui::DBEdit* DBE_Hora;

    QGroupBox* GB_NCM;
    ui::DBGrid* DBGrid2; // column NCM
    QToolButton* SB_PegaNCM;
    QToolButton* SB_CancNCM;
    QLabel* L_Tot;

    QLabel* pItem;
    QLabel* pVol;
    QLabel* pBruto;
    QLabel* pLiqui;
    QLabel* pCuba;
    QLabel* pFob;
    QLabel* pFobMd;
    QLabel* pCif;
    QLabel* pCifMd;
    QLabel* pNF;
    QPlainTextEdit* M_Aviso; // read-only

    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // The screen's own read of the lines for the totals.
    db::Query qyTotal;

    // Hides the five controls that change anything (the deleted-house viewer).
    void SomenteLeitura();

    void FormShow() override;
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);
    void SB_PrimeiroClick();
    void SB_AnteriorClick();
    void SB_ProximoClick();
    void SB_UltimoClick();
    void SB_CalendarioClick();
    void SB_ChangeClick();
    void SB_EmbalagemClick();
    void SB_PegaNCMClick();
    void SB_CancNCMClick();
    void BB_FecharClick();

    // The NCM codes of the current line, and their count in L_Tot.
    void AbreNCMItem();
    void ContaNCM();
    // The sums of the lines into the process row (zero sums stored empty).
    void GravaTotaisHouse();
    // The totals panels, the different-currency warnings and the invoices.
    void MostraTotais();
    void MostraModo();

    // The record the history of the lines is kept under: the master for a
    // trucking house, the process itself for "serv" and "desp".
    QString CodigoHistorico();
    QString ReferenciaHistorico();
    // Records an NCM code added ("insert", with the goods name) or removed.
    void GravaAlteracaoNCM(bool incluir, const QString& ncm, const QString& nome);

private:
    void Informa(const QString& texto);
    void Recusa(const QString& texto);
    bool Navegando();
    // The goods lookup of kind "merc" or "emb": the code and name chosen.
    bool EscolheMerc(const QString& tipo, QString& codigo, QString& nome);
    // A line being inserted or edited: says so and answers true.
    bool AvisaEditando();
    bool ServicoOuDespacho();
    void Anda(int movimento);
    bool suspenso_ = false; // the totals walk moves through the lines
};

// The editors' "Mercadoria" button (the trucking house page and the service
// and dispatch process editor): the process row of TDM_Serv.qyServ must be
// browsing ("Tabela no Modo Editar ou Incluir.") and saved ("Não tem Registro
// selecionado"); then the screen is shown modally, owned by `owner`. True
// when it was shown: the editor then recomputes its own goods summary.
bool AbreMercadoriasHouse(QWidget& owner);

// The deleted-house viewer's "Mercadoria" button: TDM_Serv.qyServ is pointed
// at the deleted copy `codigo` in S_ServicoDel, the screen shown read-only,
// and qyServ closed afterwards.
void AbreMercadoriasHouseApagada(QWidget& owner, int codigo);
