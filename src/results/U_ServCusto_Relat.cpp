/*
 * Shows the rows that the filter left in the open TDM_Truck.qyPesq and leads from them to the
 * process editor or to the Excel options. Both paths read that shared query, so it has to stay
 * open while the list is in use. The filter puts its date choice into the hidden Ed_Data, and the
 * export reads it back to decide which options it offers.
 */
#include "results/U_ServCusto_Relat.h"

#include "periodo/RodapePeriodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Serv.h"
#include "processes/U_Reserva.h"
#include "results/ResultPeriodoPL.h"
#include "results/U_ServCusto_RelatExcel.h"
#include "periodo/RelatorioPeriodo.h"
#include "results/U_ServCusto_RelatPre.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// Zero-based place of Sv_Finaliza in the description's grid: Sv_Data 0, Sv_Referencia 1,
// Sv_NrConhecimento 2, Sv_ClienteFanta 3, Sv_Finaliza 4. Moving a column there means changing this
// number too.
constexpr int kColunaFinaliza = 4;

// The editor's caption and the title of its process box by the kind.
QString TituloReservaCusto(const QString& tipo)
{
    if (tipo == u"desp"_s)
        return Tr(u"Despacho"_s) + u" - "_s + Tr(u"Lançamento"_s);
    if (tipo == u"serv"_s)
        return Tr(u"Serviço"_s) + u" - "_s + Tr(u"Lançamento"_s);
    return {};
}

} // namespace

void AbreProcessoCusto(QWidget* owner, int processo)
{
    // The kind comes from the list's current row, not from processo, so the two must belong to the
    // same process or the captions would be of the wrong kind.
    const QString tipo = db::currentText(session().truck().qyPesq, u"Sv_TipoParam"_s);
    AbreServ(processo);
    // The editor's caption and its process box are titled apart.
    MostraReserva(owner, tipo, TituloReservaCusto(tipo), {}, PalavraTipoProcesso(tipo));
    session().serv().qyServ.close();
}

TF_ServCusto_Relat::TF_ServCusto_Relat(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoServCusto(), "F_ServCusto_Relat", {}, owner)
{
    SB_Master = SB_Abrir;
    GB_Quant = GB_Qte;
    GB_Quant->setObjectName(u"GB_Quant"_s);
    Ed_Data = named(new QLineEdit(this), "Ed_Data");
    Ed_Data->hide();
    DBGrid1->setTitleStyle(Qt::darkBlue, true);
    resize(860, 480);
}

void TF_ServCusto_Relat::FormShow()
{
    TF_RelatorioLista::FormShow();
    // Set after the base's FormShow, so that this heading replaces whatever that call leaves on
    // the column.
    DBGrid1->model()->setHeaderData(kColunaFinaliza, Qt::Horizontal, Tr(u"Finaliza"_s) + u" (OPE)"_s);
}

void TF_ServCusto_Relat::Exporta()
{
    // Leaves before the guard below exists, so the button and the query stay untouched.
    if (!plperiodo::ConfereMoedasLote(MD))
        return;
    db::Query& q = session().truck().qyPesq;
    // However the options end, the button comes back; the rows stay in view
    // while the options are chosen (the export itself lets the grid go).
    const excel::ListExport solta({SB_Excel, nullptr, nullptr, &q, excel::RowAfter::First});
    q.first();
    TF_ServCusto_RelatExcel opcoes(this);
    opcoes.setWindowTitle(windowTitle());
    opcoes.L_De->setText(L_De->text());
    opcoes.L_Ate->setText(L_Ate->text());
    opcoes.L_Qte->setText(QString::number(relatorio::QuantidadeEntregue(q, EdQte)));
    opcoes.Ed_pp1->setText(L_pp1->text());
    opcoes.Ed_pp2->setText(L_pp2->text());
    // "2" is FiltroServCusto::Pagamento as PreparaLista wrote it; with "0" or "1" the box cannot
    // be ticked.
    opcoes.CB_Opcao->setEnabled(Ed_Data->text() == u"2"_s);
    ui::showModal(opcoes);
}
