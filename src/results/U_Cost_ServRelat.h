#pragma once
// The list of the service and dispatch results per period over the open
// TDM_Truck.qyPesq its filter wrote: a process opens in the process editor;
// the Excel button, under right 21, hands the list to the Excel options in
// period mode ("mas") or runs the P/L batch into a workbook ("pl").
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QDate>
#include <QString>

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

// One row per process of `lista` from its first row, at most `limite`, each
// after `avanca`: the financial close dates of all of them read first in one
// statement on `busca`, then each process's P/L. Answers the last row
// written (7 when none).
int EscreveProcessos(excel::Sheet& s, db::Query& lista, db::Query& busca, const std::function<void()>& avanca,
                     int limite = std::numeric_limits<int>::max());

// "PP" for a process of kind "serv", "desp" or "truck", "CC" for any other.
QString Lado(const QString& tipo);

} // namespace plserv

class TF_Cost_ServRelat : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Cost_ServRelat(QWidget* owner = nullptr);
    ~TF_Cost_ServRelat() override;

    ui::DBGrid* DBGrid1;
    QLabel* L_pp1;
    QLabel* L_pp2;
    QLabel* Label2;
    QLabel* L_De;
    QLabel* Label4;
    QLabel* L_Ate;
    QGroupBox* GB_Quant;
    QLabel* L_Qte;
    QLineEdit* EdQte;
    QLineEdit* EdPar;
    QToolButton* SB_Reserva;
    QToolButton* SB_Excel;
    QToolButton* SB_Calculadora;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    db::Query qyBusca;
    ui::MessageDlg MD;

    // The workbook the last P/L batch saved.
    QString ArquivoExcel;

    void FormShow() override;
    void SB_ReservaClick();
    void SB_ExcelClick();
    void SB_FecharClick();

private:
    void AbreExcelPeriodo();
    void LotePL();
    bool ConfereMoedas();
    void MontaPL(excel::Sheet& s);
};
