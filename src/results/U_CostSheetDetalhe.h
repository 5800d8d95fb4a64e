#pragma once
// The P/L detail of a trucking master: what has really been paid and
// received for it in local currency beside what is still open, worked out by
// pl::calcula from a fixed handful of reads whatever the number of houses.
// Opened from the master's result sheet (nothing computed until "Calcular")
// or created hidden by the period report, which sets EdCodMas and EdExpImp,
// runs SB_RelatClick and reads TotaisPL. The screen also carries the audit
// date of the master's result sheet (TDM_Fin.DS_Cost), posted through its
// own four columns only.
#include "platform/ui/DBNavigator.h"
#include "data/Moedas.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "results/CalculoPL.h"
#include "results/TelaPL.h"

#include <QMap>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStatusBar;
class QToolButton;
namespace db {
class Connection;
}
namespace ui {
class DBEdit;
}

// The currencies the detail groups by: the local one and the US dollar (0
// when none is flagged). One statement.
using MoedasPL = moeda::Marcadas;
inline MoedasPL PegaMoedasPL(db::Connection& c)
{
    return moeda::marcadas(c);
}
// The interactive check: each missing currency says so ("Necessário
// Cadastrar Moeda Local" / "... USD"); then both codes are 0 and false.
bool ConfereMoedasPL(MoedasPL& m, ui::MessageDlg& md);

// Every row master `master`'s P/L counts, read into `e` (its currencies and
// side already set): one statement per table for all the houses, the latest
// daily rate of every currency in one more, and the Nota Fiscal figures when
// `e.notaFiscal`. The number of statements does not depend on the houses.
void LeEntradaPL(db::Connection& c, int master, pl::Entrada& e);

// The P/L of master `master` with its direction `expImp` in the currencies
// `moedas`, as the detail's calculation and its period report's batch run it:
// nothing shown, nothing written.
pl::Resposta CalculaPLMaster(db::Connection& c, int master, const QString& expImp, const MoedasPL& moedas);

// The audit date of the row TDM_Fin.qyCost is editing, posted through its
// four columns only and matching their values as read: the sheet's figures
// saved meanwhile elsewhere stay, a stale audit ends in "Update failed".
void PostaAuditoriaResultado();

class TF_CostSheetDetalhe : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CostSheetDetalhe(QWidget* owner = nullptr);

    // The parameters the opener sets.
    QLineEdit* EdCodMas;
    QLineEdit* EdExpImp;
    QLabel* L_MBL;
    QLabel* L_Tp;

    QFrame* Panel1;
    QToolButton* SB_Calcular;
    QToolButton* SB_Relat; // hidden: the period report's run
    QToolButton* SB_Print;
    QToolButton* SB_Pdf;
    QToolButton* SB_Calendario;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    ui::DBNavigator* DBNavigator1;

    QGroupBox* GB_Master;
    QGroupBox* GB_Houses;
    QGroupBox* GB_Invoice;
    QGroupBox* GB_Comissao;
    QLabel* L_PP_CC1;
    QLabel* L_PP_CC2;
    QLabel* L_PP_CC3;
    QLabel* L_PP_CC4;
    QGroupBox* GB_MPag;
    QGroupBox* GB_HRec;
    QGroupBox* GB_ILiq;
    QGroupBox* GB_CPag;
    QGroupBox* GB_Finalizacao;
    QGroupBox* GB_Resultado;
    QLabel* p_M_Pag;
    QLabel* p_H_Rec;
    QLabel* p_I_Liq;
    QLabel* p_C_Pag;
    QLabel* pFinalizacao;
    QLabel* pResult;
    QLabel* L_PT;
    QGroupBox* GB_Qtde;
    QLabel* pQteHou;
    QLabel* pQteInv;
    QGroupBox* GB_Obs;
    QPlainTextEdit* M_Obs;
    QGroupBox* GB_Auditoria;
    ui::DBEdit* DB_Auditoria;
    ui::DBEdit* DB_AudUsuario;
    ui::DBEdit* DB_AudUsuData;
    ui::DBEdit* DB_AudUsuHora;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel[2];
    ui::MessageDlg MD;

    // A panel of a group by its name ("p_M_OriLOC", "p_I_AbeUSD", ...), the
    // currency caption above it, and every one in screen order.
    QLabel* Painel(const QString& nome) const { return paineis_.paineis.value(nome); }
    QLabel* MoedaDoPainel(const QString& nome) const { return paineis_.moedas.value(nome); }
    QStringList NomesPaineis() const { return paineis_.ordem; }
    // L_Loc<n> by its number; null for a number the screen does not have.
    QLabel* L_Loc(int n) const { return paineis_.locais.value(n); }

    // The last calculation made by this screen.
    pl::TotaisPL TotaisPL;

    void FormShow() override;
    void RotulaMoedaLocal();
    void ZeraTotais();
    // False on a stop (interactive, with its message shown).
    bool PegaMoedas();
    void CalculaResultadoPL();
    void MostraTotais();
    void LimpaZeros();

    void SB_CalcularClick();
    void SB_RelatClick();
    void SB_PrintClick();
    void SB_PdfClick();
    void SB_FecharClick();
    void DBNavigator1BeforeAction(ui::DBNavigator::Button button);
    void DBNavigator1Click(ui::DBNavigator::Button button);

private:
    void Calcula(bool lote);
    void Status();

    pl::Paineis paineis_;
    bool lote_ = false;
    bool erro_ = false;
    MoedasPL moedas;
};
