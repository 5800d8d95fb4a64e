#pragma once
// The P/L detail of a service or dispatch process: what has really been paid
// and received for it in local currency beside what is still open, worked
// out by pl::serv::calcula from a fixed handful of reads. Opened from the
// process's result sheet (nothing computed until "Calcular") or created
// hidden by the period report, which sets EdCodServ, runs SB_RelatClick and
// reads TotaisPLServ. The screen also carries the audit date of the
// process's result sheet (TDM_Fin.DS_CServ), posted through its own four
// columns only.
#include "results/CalculoPLServ.h"
#include "results/TelaPL.h"

class QGroupBox;
class QLabel;
class QLineEdit;
namespace db {
class Connection;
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

class TF_Cost_ServPL : public TelaPL {
    Q_OBJECT
public:
    explicit TF_Cost_ServPL(QWidget* owner = nullptr);

    // The parameters the opener sets.
    QLineEdit* EdCodServ;
    QLabel* L_Refe;
    QLabel* L_Modal;

    QGroupBox* GB_MBL;
    QGroupBox* GB_HBL;
    QGroupBox* GB_Inv;
    QGroupBox* GB_Nota;
    QLabel* L_Inv_1;
    QLabel* L_Inv_2;
    QLabel* L_Inv_3;

    // The last calculation made by this screen.
    pl::serv::TotaisPLServ TotaisPLServ;

    void FormShow() override;

    void SB_PrintClick() override;
    void SB_PdfClick() override;

private:
    QStringList CalculaTotais(bool lote) override;
    void ZeraCalculo() override;
    const pl::TotaisComuns& Comuns() const override { return TotaisPLServ; }
    void PostaAuditoria() override;
};
