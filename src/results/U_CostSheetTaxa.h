#pragma once
// The exchange rates of a master result sheet (S_CostSheetTaxa through
// TDM_Fin.qyTxCost): one rate per currency, the value of one unit in local
// currency, through which the sheet converts every line. The list fills
// itself from the import freight rates and the latest daily rates, and is
// kept by hand on the screen "Taxas" while the sheet is not closed.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>

#include <functional>

class QFrame;
class QGroupBox;
class QLabel;
class QStatusBar;
class QToolButton;
namespace ui {
class DBEdit;
class DBGrid;
class DBLookupCombo;
} // namespace ui

namespace db {
class Query;
}
struct ListaTaxas;

class TF_CostSheetTaxa : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CostSheetTaxa(QWidget* owner = nullptr);

    QFrame* Panel1;
    QToolButton* SB_Incluir;
    QToolButton* SB_Editar;
    QToolButton* SB_Gravar;
    QToolButton* SB_Cancel;
    QToolButton* SB_Delete;
    QToolButton* SB_Fechar;
    ui::DBGrid* DBGrid1;
    QGroupBox* GB_Taxas;
    ui::DBEdit* DBText1; // the master's reference
    QLabel* L_Md;
    ui::DBLookupCombo* DBMoeda1;
    ui::DBEdit* DBEdit1; // CsTx_DataTx
    QLabel* L_TaxaLOC;
    ui::DBEdit* DBEdit2; // CsTx_Taxa
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // Opens the list and adds the currencies of the latest daily rates it lacks.
    void FormShow() override;
    // True when the screen may close: browsing, or Yes to the pending-change question.
    bool FormCloseQuery() override;

    void SB_IncluirClick();
    void SB_EditarClick();
    void SB_GravarClick();
    void SB_CancelClick();
    void SB_DeleteClick();
    void SB_FecharClick();

protected:
    // The screen over another sheet's list (`lista`), named `nome`.
    TF_CostSheetTaxa(QWidget* owner, const ListaTaxas& lista, const char* nome);

private:
    db::Query& taxas() const;
    bool navegando() const;
    int codigoTaxa() const;
    void Botoes();
    void Informa(const QString& texto);
    // "Existe Finalização Financeira" when the sheet is closed; true then.
    bool SheetFechado();
    // Editing or deleting: browsing, the sheet open and a saved row chosen
    // ("Não tem Registro selecionado" otherwise).
    bool LinhaAlteravel();
    // Runs `escrita` in one unit, then the buttons and the list follow what
    // the database holds, whatever the outcome.
    void Grava(const std::function<void()>& escrita);

    const ListaTaxas& lista_;
};

// The rates of a process's result sheet (S_Cost_ServTx through
// TDM_Fin.qyTxCServ), kept by the same rules as the master sheet's: the
// latest daily rates the list lacks added at every opening, closed sheet or
// not, and the manual upkeep refused while the sheet is closed.
class TF_Cost_ServTx : public TF_CostSheetTaxa {
    Q_OBJECT
public:
    explicit TF_Cost_ServTx(QWidget* owner = nullptr);
};

// The import freight rate of the latest date that has one (`coluna`:
// "Tx_USDFrete" or "Tx_EURFrete", a fixed column name); 0 when none.
double FreteImportacao(const char* coluna);

// Opens TDM_Fin.qyTxCost on the rates of the sheet current in TDM_Fin.qyCost,
// with each currency's sign and flags.
void AbreTaxasResultado();

// Completes the list of the current sheet with the US dollar row (from the
// latest import freight rate, not in the edition "VESK_ECU"), the euro row
// (likewise) and the local currency's row (rate 1), each only when the list
// has no row of that currency, closed sheet or not. Leaves the list open.
void CriaTaxasPadrao();

// Adds to the list of the current sheet every currency of the most recently
// created daily-rate header that the list lacks, with that day's rate;
// rows already present keep theirs. Leaves the list open.
void CopiaTaxasDiarias();

// The same three for the sheet of a process (TDM_Fin.qyCServ, its rates in
// TDM_Fin.qyTxCServ): the list opened, the dollar and euro rows seeded (no
// local currency row), and the currencies of the latest daily rates added.
void AbreTaxasServ();
void CriaTaxasPadraoServ();
void IncluiTaxasDia();
