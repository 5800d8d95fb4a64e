#pragma once
// The list of the service and dispatch results per period over the open
// TDM_Truck.qyPesq its filter wrote, on the period report frame: a process
// opens in the process editor;
// the Excel button, under right 21, hands the list to the Excel options in
// period mode ("mas") or runs the P/L batch into a workbook ("pl").
#include "platform/db/Query.h"
#include "periodo/RelatorioFrame.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>

class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QToolButton;
namespace db { class Query; }
namespace excel { class Sheet; }
namespace pl::serv { struct TotaisPLServ; }
namespace ui { class DBGrid; }

namespace plserv {

// One process row of the P/L workbook.
struct LinhaProcesso {
    QString referencia;
    QDate operacional; // Sv_Finaliza; empty: the cell stays empty
    QDate financeira;  // the sheet's financial close; empty when none
    QString cliente;
    QString vendedor;
};

// The head, rows 1 to 3, and the column heads of rows 5 to 7, `lado` ("PP"
// or "CC") after HOUSE and MASTER.
void EscreveCabecalho(excel::Sheet& s, const QString& empresa, const QString& periodo, const QString& escolhas,
                      const QString& lado);
void EscreveLinha(excel::Sheet& s, int linha, const LinhaProcesso& p, const pl::serv::TotaisPLServ& t);

// One row per process of `lista` (an export's pass) from its first row, at
// most `limite`, each after `avanca`: the financial close dates read in one
// statement for each batch of its rows, then each process's P/L, its row
// released once written (excel::Sheet::release). Answers the last row
// written (7 when none).
int EscreveProcessos(excel::Sheet& s, db::Query& lista, const std::function<void()>& avanca,
                     int limite = std::numeric_limits<int>::max());

// The columns of the list EscreveProcessos reads (its pass need read no
// other).
QStringList ColunasLidas();

// "PP" for a process of kind "serv", "desp" or "truck", "CC" for any other.
QString Lado(const QString& tipo);

} // namespace plserv

// Opens process `processo`, the list's current row, in the process editor
// titled by its kind.
void AbreProcessoResultado(QWidget* owner, int processo);

class TF_Cost_ServRelat : public relatorio::TF_RelatorioLista {
    Q_OBJECT
public:
    explicit TF_Cost_ServRelat(QWidget* owner = nullptr);

    QGroupBox* GB_Quant;
    QLineEdit* EdPar;
    QToolButton* SB_Reserva;
    db::Query qyBusca;

    // The caption names the mode; in P/L mode the Excel button starts the
    // batch at once, so it loses its "...".
    void FormShow() override;
    void SB_ReservaClick() { SB_AbrirClick(); }
    void SB_FecharClick() { close(); }

protected:
    // The period mode opens the Excel options; the P/L mode runs the batch.
    void Exporta() override;
    ScreenParams ParametrosExcel() const override;

private:
    void LotePL();
    void MontaPL(excel::Sheet& s);
};
