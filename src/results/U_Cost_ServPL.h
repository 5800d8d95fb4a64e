#pragma once
// The P/L detail of a service or dispatch process: what has really been paid
// and received for it in local currency beside what is still open, worked
// out by pl::serv::calcula from a fixed handful of reads. Opened from the
// process's result sheet (nothing computed until "Calcular") or created
// hidden by the period report, which sets EdCodServ, runs SB_RelatClick and
// reads TotaisPLServ. The screen also carries the audit date of the
// process's result sheet (TDM_Fin.DS_CServ), posted through its own four
// columns only.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "results/CalculoPLServ.h"
#include "results/TelaPL.h"
#include "results/U_CostSheetDetalhe.h"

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

// Every row process `processo`'s P/L counts, read into `e` (its currencies
// already set): one statement per table, the Nota Fiscal figures when
// `e.notaFiscal`. The number of statements does not depend on the lines or
// the receipts.
void LeEntradaPLServ(db::Connection& c, int processo, pl::serv::Entrada& e);

// The P/L of process `processo` in the currencies `moedas`, as the detail's
// calculation and the period report's batch run it (the Nota Fiscal step only
// with `notaFiscal`): nothing shown, nothing written.
pl::serv::Resposta CalculaPLServ(db::Connection& c, int processo, const MoedasPL& moedas, bool notaFiscal = false);

// The audit date of the row TDM_Fin.qyCServ is editing, posted through its
// four columns only and matching their values as read.
void PostaAuditoriaServ();

class TF_Cost_ServPL : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Cost_ServPL(QWidget* owner = nullptr);

    // The parameters the opener sets.
    QLineEdit* EdCodServ;
    QLabel* L_Refe;
    QLabel* L_Modal;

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
    QGroupBox* GB_MBL;
    QGroupBox* GB_HBL;
    QGroupBox* GB_Inv;
    QGroupBox* GB_Finalizacao;
    QGroupBox* GB_Resultado;
    QLabel* p_M_Pag;
    QLabel* p_H_Rec;
    QLabel* p_I_Liq;
    QLabel* pFinalizacao;
    QLabel* pResult;
    QLabel* L_PT;
    QGroupBox* GB_Nota;
    QLabel* L_Inv_1;
    QLabel* L_Inv_2;
    QLabel* L_Inv_3;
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
    QLabel* L_Loc(int n) const { return paineis_.locais.value(n); }

    // The last calculation made by this screen.
    pl::serv::TotaisPLServ TotaisPLServ;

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
    QList<QPair<QLabel*, double>> Valores() const;

    pl::Paineis paineis_;
    bool lote_ = false;
    bool erro_ = false;
    MoedasPL moedas;
};
