#include "registrations/U_TaxasProcura.h"

#include "core/Session.h"
#include "core/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// The rates of a period as the family's list reads them: no search of its
// own, the full count, five columns, the rate written as a number.
cadastro::Registro RegistroTaxasProcura()
{
    TDM_Geral& geral = session().geral();
    cadastro::Registro r;
    r.consulta = &geral.qyTxDet;
    r.fonte = &geral.DS_TxDet;
    r.tabela = S("A_TaxasDet");
    r.chave = S("TxDt_Codigo");
    r.contagem = cadastro::Contagem::Total;
    r.listaSoLocaliza = true;
    r.lista = {{S("Tx_Data"), S("Data"), 90, true, S("dd/MM/yyyy")},
               {S("Mo_Sigla"), S("Moeda"), 70, true},
               {S("TxDt_Taxa"), S("Taxa"), 130, false, S("###,###,##0.000000")},
               {S("TxDt_Usuario"), S("Usuario"), 120, false},
               {S("TxDt_UsuData"), S("Alteração"), 90, true, S("dd/MM/yyyy")}};
    r.tituloLista = {S("TAXA"), S("Procura")};
    // Six decimals by the workstation's separators; with others, Excel's own format.
    cadastro::ColunaExcel taxa{S("TxDt_Taxa"), S("Taxa"), MascaraExcelSeisCasas(), 4};
    taxa.numero = true;
    r.excel = {cadastro::ColunaExcel{S("Tx_Data"), S("Data"), {}, 0},
               cadastro::ColunaExcel{S("Mo_Sigla"), S("Moeda"), {}, 0},
               taxa,
               cadastro::ColunaExcel{S("TxDt_Usuario"), S("Usuario"), {}, 0},
               cadastro::ColunaExcel{S("TxDt_UsuData"), S("Alteração"), {}, 0}};
    r.direitos.excel.clear(); // the rates are exported without a right
    return r;
}

} // namespace

TF_TaxasProcura::TF_TaxasProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroTaxasProcura(), owner), BitBtn2(SB_Confirma), SB_Fechar(SB_Cancel)
{
    setObjectName(S("F_TaxasProcura"));
    setWindowTitle(S("TAXA - Procura"));
    Label1->setVisible(false);
    Edit1->setVisible(false);
    SB_Fechar->setVisible(true);
    GB_Qte->setTitle(S("Quant"));
    BitBtn2->setText(S("OK"));
    // "OK" positions the rate form before it answers.
    disconnect(BitBtn2, nullptr, this, nullptr);
    connect(BitBtn2, &QToolButton::clicked, this, ui::guard([this] { BitBtn2Click(); }));
    pronto();
}

void TF_TaxasProcura::showEvent(QShowEvent* event)
{
    TF_CadastroProcura::showEvent(event);
    if (!shownTaxas_) {
        shownTaxas_ = true;
        ui::runGuarded([this] { FormShowTaxas(); });
    }
}

void TF_TaxasProcura::FormShowTaxas()
{
    db::Query& d = *registro().consulta;
    DBGrid1->setDataSource(nullptr);
    const int n = d.recordCount();
    d.last();
    DBGrid1->setDataSource(registro().fonte);
    L_Qte->setText(QString::number(n));
}

void TF_TaxasProcura::BitBtn2Click()
{
    db::Query& d = *registro().consulta;
    db::Query& taxas = session().geral().qyTaxas;
    if (d.active() && !d.isEmpty() && taxas.active())
        taxas.locate(S("Tx_Codigo"), {d.fieldByName(S("Tx_Codigo")).asInteger()});
    SB_ConfirmaClick();
}
