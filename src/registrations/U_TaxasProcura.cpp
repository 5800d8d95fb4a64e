/*
 * Lists the rates that are open in the shared query qyTxDet and lets the user pick one. The
 * constructor hands the base list a record naming the query, the columns and the Excel export,
 * then hides the search box. Showing the form goes to the last row; "OK" first moves qyTaxas to
 * the date of the chosen row and then confirms through the base. Both queries belong to the
 * session, so their cursors are shared with the other forms that read them.
 */
#include "registrations/U_TaxasProcura.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// The rates of a period as the family's list reads them: no search of its
// own, the full count, five columns, the rate written as a number.
cadastro::Registro RegistroTaxasProcura()
{
    TDM_Geral& geral = session().geral();
    cadastro::Registro r;
    r.consulta = &geral.qyTxDet;
    r.fonte = &geral.DS_TxDet;
    r.tabela = u"A_TaxasDet"_s;
    r.chave = u"TxDt_Codigo"_s;
    r.contagem = cadastro::Contagem::Total;
    r.listaSoLocaliza = true;
    r.lista = {{u"Tx_Data"_s, u"Data"_s, 90, true, u"dd/MM/yyyy"_s},
               {u"Mo_Sigla"_s, u"Moeda"_s, 70, true},
               {u"TxDt_Taxa"_s, u"Taxa"_s, 130, false, u"###,###,##0.000000"_s},
               {u"TxDt_Usuario"_s, u"Usuario"_s, 120, false},
               {u"TxDt_UsuData"_s, u"Alteração"_s, 90, true, u"dd/MM/yyyy"_s}};
    r.tituloLista = {u"TAXA"_s, u"Procura"_s};
    // Six decimals by the workstation's separators; with others, Excel's own format.
    cadastro::ColunaExcel taxa{u"TxDt_Taxa"_s, u"Taxa"_s, MascaraExcelSeisCasas(), 4};
    taxa.numero = true;
    r.excel = {cadastro::ColunaExcel{u"Tx_Data"_s, u"Data"_s, {}, 0},
               cadastro::ColunaExcel{u"Mo_Sigla"_s, u"Moeda"_s, {}, 0},
               taxa,
               cadastro::ColunaExcel{u"TxDt_Usuario"_s, u"Usuario"_s, {}, 0},
               cadastro::ColunaExcel{u"TxDt_UsuData"_s, u"Alteração"_s, {}, 0}};
    return r;
}

} // namespace

// BitBtn2 and SB_Fechar are second names for the base's SB_Confirma and SB_Cancel, so a change
// through one name shows through the other.
TF_TaxasProcura::TF_TaxasProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroTaxasProcura(), owner), BitBtn2(SB_Confirma), SB_Fechar(SB_Cancel)
{
    setObjectName(u"F_TaxasProcura"_s);
    setWindowTitle(u"TAXA - Procura"_s);
    Label1->setVisible(false);
    Edit1->setVisible(false);
    SB_Fechar->setVisible(true);
    GB_Qte->setTitle(u"Quant"_s);
    BitBtn2->setText(u"OK"_s);
    // "OK" positions the rate form before it answers.
    disconnect(BitBtn2, nullptr, this, nullptr);
    // BitBtn2Click ends in SB_ConfirmaClick itself, so a handler left connected by the base would
    // run besides it.
    connect(BitBtn2, &QToolButton::clicked, this, ui::guard([this] { BitBtn2Click(); }));
    pronto();
}

void TF_TaxasProcura::FormShow()
{
    TF_CadastroProcura::FormShow();
    db::Query& d = *registro().consulta;
    // The grid is detached while the cursor jumps to the end and attached again on the final row,
    // so it does not follow the move.
    DBGrid1->setDataSource(nullptr);
    d.last();
    DBGrid1->setDataSource(registro().fonte);
}

void TF_TaxasProcura::BitBtn2Click()
{
    db::Query& d = *registro().consulta;
    db::Query& taxas = session().geral().qyTaxas;
    // A closed or empty list, or a closed qyTaxas, only skips the positioning: the confirmation
    // below still runs.
    if (d.active() && !d.isEmpty() && taxas.active())
        taxas.locate(u"Tx_Codigo"_s, {d.fieldByName(u"Tx_Codigo"_s).asInteger()});
    SB_ConfirmaClick();
}
