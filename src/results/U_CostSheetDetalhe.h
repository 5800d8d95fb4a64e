#pragma once
// The P/L detail of a trucking master: what has really been paid and
// received for it in local currency beside what is still open, worked out by
// pl::calcula from a fixed handful of reads whatever the number of houses.
// Opened from the master's result sheet (nothing computed until "Calcular")
// or created hidden by the period report, which sets EdCodMas and EdExpImp,
// runs SB_RelatClick and reads TotaisPL. The screen also carries the audit
// date of the master's result sheet (TDM_Fin.DS_Cost), posted through its
// own four columns only.
#include "results/CalculoPL.h"
#include "results/TelaPL.h"

class QGroupBox;
class QLabel;
class QLineEdit;
namespace db {
class Connection;
}

// Every row master `master`'s P/L counts, read into `e` (its currencies and
// side already set): one statement per table for all the houses, the latest
// daily rate of every currency in one more, and the Nota Fiscal figures when
// `e.notaFiscal`. The number of statements does not depend on the houses.
void LeEntradaPL(db::Connection& c, int master, pl::Entrada& e);

// The P/L of master `master` with its direction `expImp` in the currencies
// `moedas`, as the detail's calculation and its period report's batch run it:
// nothing shown, nothing written.
pl::Resposta CalculaPLMaster(db::Connection& c, int master, const QString& expImp, const MoedasPL& moedas);
// The same in two steps, for a batch that reads the rows its own way
// (pl::LotePLMaster): the entry with nothing read yet, and the calculation
// of an entry read.
pl::Entrada EntradaPLMaster(const QString& expImp, const MoedasPL& moedas);
pl::Resposta CalculaPLMaster(const pl::Entrada& e);

// The audit date of the row TDM_Fin.qyCost is editing, posted through its
// four columns only and matching their values as read: the sheet's figures
// saved meanwhile elsewhere stay, a stale audit ends in "Update failed".
void PostaAuditoriaResultado();

class TF_CostSheetDetalhe : public TelaPL {
    Q_OBJECT
public:
    explicit TF_CostSheetDetalhe(QWidget* owner = nullptr);

    // The parameters the opener sets.
    QLineEdit* EdCodMas;
    QLineEdit* EdExpImp;
    QLabel* L_MBL;
    QLabel* L_Tp;

    QGroupBox* GB_Comissao;
    QLabel* L_PP_CC1;
    QLabel* L_PP_CC2;
    QLabel* L_PP_CC3;
    QLabel* L_PP_CC4;
    QGroupBox* GB_MPag;
    QGroupBox* GB_HRec;
    QGroupBox* GB_ILiq;
    QGroupBox* GB_CPag;
    QLabel* p_C_Pag;
    QGroupBox* GB_Qtde;
    QLabel* pQteHou;
    QLabel* pQteInv;

    // The last calculation made by this screen.
    pl::TotaisPL TotaisPL;

    void FormShow() override;
    void RotulaMoedaLocal() override;
    void MostraTotais() override;

    void SB_PrintClick() override;
    void SB_PdfClick() override;

private:
    QStringList CalculaTotais(bool lote) override;
    void ZeraCalculo() override;
    const pl::TotaisComuns& Comuns() const override { return TotaisPL; }
    QList<QPair<QLabel*, double>> Valores() const override;
    QStringList EmAberto() const override;
    void PostaAuditoria() override;
};
