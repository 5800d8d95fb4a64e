/*
 * Shows one settlement, lets its rate and observation be corrected, and cancels it for one of its
 * invoices at a time. FormShow takes the settlement's key from the current row of the report
 * query, keeps it in pagamento_ and opens two queries with it: the settlement itself in the
 * session's qyInvPgto, the invoices it paid in the form's own qyMostra. Clicks on the navigator
 * refresh the status bar and the look of the rate box. A cancel goes through
 * liquidacao::CancelaInvoice; the list is then read again, and the form closes once no invoice is
 * left.
 */
#include "invoices/U_InvoiceRelatDet.h"

#include "calendar/U_Calendario.h"
#include "invoices/BarraInvoice.h"
#include "invoices/CancelaLiquidacao.h"
#include "data/U_DM_Inv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// The data module belongs to the session, so qyInvPgto and qyInvRelat reached through it are
// shared, not owned by this form.
TDM_Inv& invDetalhe() { return session().inv(); }

// Builds an edit bound to one field of the settlement; the parent widget owns it. An empty format
// leaves the edit's own display untouched.
ui::DBEdit* editDetalhe(QWidget* pai, const char* nome, const char* campo, const QString& formato, bool soLeitura)
{
    auto* e = named(new ui::DBEdit(pai), nome);
    e->setDataSource(&invDetalhe().DS_InvPgto);
    e->setDataField(QString::fromUtf8(campo));
    e->setReadOnly(soLeitura);
    if (!formato.isEmpty())
        e->setDisplayFormat(formato);
    return e;
}

} // namespace

// Builds and wires the widgets without opening a query: the key is not known until FormShow reads
// the report's row.
TF_InvoiceRelatDet::TF_InvoiceRelatDet(QWidget* owner)
    : ui::Form(owner, "F_InvoiceRelatDet", u"Invoice - Detalhe Liquidação"_s)
{
    qyMostra.setObjectName(u"qyMostra"_s);
    qyMostra.setConnection(&session().connection());
    qyMostra.cachedUpdates = false;
    DS_Mostra.setDataSet(&qyMostra);

    L_Tp = named(new QLabel(this), "L_Tp");
    QFont grande = L_Tp->font();
    grande.setBold(true);
    L_Tp->setFont(grande);

    auto* gbPgto = named(new QGroupBox(u"Pagamento"_s, this), "GB_Pagamento");
    auto* lbObs = named(new QLabel(u"Observação:"_s, gbPgto), "Label1");
    DBMemo1 = named(new ui::DBMemo(gbPgto), "DBMemo1");
    DBMemo1->setDataSource(&invDetalhe().DS_InvPgto);
    DBMemo1->setDataField(u"Ipg_Obs"_s);
    auto* gbAlt = named(new QGroupBox(u"Alteração:"_s, gbPgto), "GB_Alteracao");
    // The box is switched off on top of its edits being read only: user, date and time are there
    // to be seen, not typed.
    gbAlt->setEnabled(false);
    DBE_Usuario = editDetalhe(gbAlt, "DBE_Usuario", "Ipg_Usuario", {}, true);
    DBE_UsuData = editDetalhe(gbAlt, "DBE_UsuData", "Ipg_UsuData", u"dd/MM/yyyy"_s, true);
    DBE_UsuHora = editDetalhe(gbAlt, "DBE_UsuHora", "Ipg_UsuHora", u"HH:mm:ss"_s, true);
    auto* la = new QHBoxLayout(gbAlt);
    for (ui::DBEdit* e : {DBE_Usuario, DBE_UsuData, DBE_UsuHora})
        la->addWidget(e);

    GB_Taxa = named(new QGroupBox(u"Taxa"_s, gbPgto), "GB_Taxa");
    // The one edit here that is not read only. The format keeps six decimals, so a rate of 5.25 is
    // shown with 250000 after the decimal mark.
    DBE_Taxa = editDetalhe(GB_Taxa, "DBE_Taxa", "Ipg_TaxaMoeda", u"###,###,##0.000000"_s, false);
    DBNavigator = named(new ui::DBNavigator(GB_Taxa), "DBNavigator");
    DBNavigator->setDataSource(&invDetalhe().DS_InvPgto);
    // The navigator offers neither insert nor delete, so Edit is the pending state the destructor
    // has to undo.
    DBNavigator->setVisibleButtons({ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel});
    DBNavigator->button(ui::DBNavigator::nbEdit)->setToolTip(u"Editar Registro Atual"_s);
    DBNavigator->button(ui::DBNavigator::nbPost)->setToolTip(u"Confirmar Alteração"_s);
    DBNavigator->button(ui::DBNavigator::nbCancel)->setToolTip(u"Cancelar Alteração"_s);
    auto* lt = new QHBoxLayout(GB_Taxa);
    lt->addWidget(DBE_Taxa, 1);
    lt->addWidget(DBNavigator);

    auto* gbDet = named(new QGroupBox(u"Detalhe"_s, gbPgto), "GB_Detalhe");
    DBE_Data = editDetalhe(gbDet, "DBE_Data", "Ipg_DtPagamento", u"dd/MM/yyyy"_s, true);
    DBE_Valor = editDetalhe(gbDet, "DBE_Valor", "Ipg_ValorPgto", u"###,###,##0.00"_s, true);
    // Not bound to a field: FormShow writes the currency sign into it after opening the
    // settlement.
    E_Moeda = named(new QLineEdit(gbDet), "E_Moeda");
    E_Moeda->setReadOnly(true);
    auto* gd = new QGridLayout(gbDet);
    ui::addLabeled(gd, gbDet, {{"Data", DBE_Data, 0, 0, 1}, {"Valor", DBE_Valor, 1, 0, 1}, {"Moeda", E_Moeda, 2, 0, 1}});

    auto* gp = new QGridLayout(gbPgto);
    gp->addWidget(lbObs, 0, 0);
    gp->addWidget(DBMemo1, 1, 0, 1, 2);
    gp->addWidget(gbAlt, 2, 0, 1, 2);
    gp->addWidget(GB_Taxa, 3, 0);
    gp->addWidget(gbDet, 3, 1);

    auto* gbInv = named(new QGroupBox(u"Invoices"_s, this), "GB_Invoices");
    DBGrid1 = named(new ui::DBGrid(gbInv), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"Inv_NumeroInvoice"_s, u"Número"_s, 100),
                         ui::gridColumn(u"Inv_DataInvoice"_s, u"Data"_s, 80, u"dd/MM/yyyy"_s),
                         ui::gridColumn(u"Inv_InvoiceTot"_s, u"Valor"_s, 100, u"###,###,##0.00"_s),
                         ui::gridColumn(u"Mo_Sigla"_s, u"$"_s, 40)});
    // Rows are selected whole and not edited; SB_CancelaClick acts on the row that is current in
    // qyMostra.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataSource(&DS_Mostra);
    listKeys({DBGrid1});
    (new QVBoxLayout(gbInv))->addWidget(DBGrid1);

    SB_Cancela = ui::textButton(this, "SB_Cancela", u"Cancelar"_s, u"Cancela Liquidação da Invoice selecionada"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* barra = new QHBoxLayout;
    barra->addWidget(L_Tp);
    barra->addStretch();
    for (QToolButton* b : {SB_Cancela, SB_Calculadora, SB_Calendario, SB_Fechar})
        barra->addWidget(b);

    StatusBar1 = invoice::BarraInvoice(this);

    auto* meio = new QHBoxLayout;
    meio->addWidget(gbPgto, 1);
    meio->addWidget(gbInv, 1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(barra);
    box->addLayout(meio, 1);
    box->addWidget(StatusBar1);

    // BeforeAction stamps the record on its way to being posted, while OnClick just redraws the
    // mode shown on the form.
    DBNavigator->BeforeAction = [this](ui::DBNavigator::Button b) { DBNavigatorBeforeAction(b); };
    DBNavigator->OnClick = [this](ui::DBNavigator::Button b) { DBNavigatorClick(b); };
    connect(SB_Cancela, &QToolButton::clicked, this, ui::guard([this] { SB_CancelaClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

TF_InvoiceRelatDet::~TF_InvoiceRelatDet()
{
    // An exception must not leave a destructor, hence the guard around the closing.
    ui::runGuarded([this] {
        qyMostra.close();
        db::Query& pg = invDetalhe().qyInvPgto;
        // A correction still open when the form goes away is dropped, not saved, before the shared
        // query is closed.
        if (pg.state() == db::DsState::Edit)
            pg.cancel();
        pg.close();
    });
}

void TF_InvoiceRelatDet::FormShow()
{
    db::Query& relat = invDetalhe().qyInvRelat;
    // With the report closed or past its last row the key is 0, and both queries below then run
    // with 0.
    pagamento_ = relat.active() && !relat.eof() ? relat.fieldByName(u"Inv_CodPgto"_s).asInteger() : 0;
    db::Query& pg = invDetalhe().qyInvPgto;
    pg.close();
    // The outer join keeps the settlement in the result even when its currency has no row in
    // A_Moeda.
    pg.SQL = QStringList{u"SELECT * from S_InvoicePgto"_s, u"LEFT OUTER JOIN A_Moeda ON Ipg_MoedaPgto = Mo_Codigo"_s,
                         u"where Ipg_Codigo = :pp1"_s};
    pg.paramByName(u"pp1"_s).setAsInteger(pagamento_);
    pg.open();
    E_Moeda->setText(pg.fieldByName(u"Mo_Sigla"_s).asString());
    AbreInvoices();
    setWindowTitle(u"Invoice - "_s + Tr(u"Detalhe"_s) + u" "_s + Tr(u"Liquidação"_s));
    L_Tp->setText(Tr(u"Liquidação"_s) + u" TOTAL"_s);
    TituloTaxa();
    invoice::ModoNaBarra(StatusBar1, invDetalhe().ModoInvPgto);
}

// Lists the invoices whose Inv_CodPgto is this settlement. It needs pagamento_ set first, and
// SB_CancelaClick calls it again after each attempt, so the grid follows the database.
void TF_InvoiceRelatDet::AbreInvoices()
{
    qyMostra.close();
    // Inv_Codigo has no grid column but must stay in the select: SB_CancelaClick uses it to name
    // the invoice to cancel.
    qyMostra.SQL = QStringList{u"SELECT Inv_NumeroInvoice, Inv_DataInvoice, Inv_Codigo,"_s,
                               u"       Inv_InvoiceTot,    Inv_TipoImExAg,  Mo_Sigla"_s,
                               u"from S_Invoice"_s,
                               u"LEFT OUTER JOIN A_Moeda ON Inv_Moeda = Mo_Codigo"_s,
                               u"where Inv_CodPgto = :pp2"_s,
                               u"Order by Inv_NumeroInvoice"_s};
    qyMostra.paramByName(u"pp2"_s).setAsInteger(pagamento_);
    qyMostra.open();
    qyMostra.first();
}

// Makes the title of the rate box tell the mode: bold red during an edit or insert, plain dark
// blue in any other state, a closed query included.
void TF_InvoiceRelatDet::TituloTaxa()
{
    const bool navegando = invDetalhe().qyInvPgto.state() != db::DsState::Edit
        && invDetalhe().qyInvPgto.state() != db::DsState::Insert;
    QFont f = GB_Taxa->font();
    f.setBold(!navegando);
    GB_Taxa->setFont(f);
    QPalette p = GB_Taxa->palette();
    p.setColor(QPalette::WindowText, navegando ? QColor(Qt::darkBlue) : QColor(Qt::red));
    GB_Taxa->setPalette(p);
}

void TF_InvoiceRelatDet::DBNavigatorBeforeAction(int button)
{
    // Inside the navigator's unit: the stamp goes with the correction.
    if (button == ui::DBNavigator::nbPost)
        CarimbaRegistro(invDetalhe().qyInvPgto, u"Ipg"_s);
}

// Which button was pressed does not matter: the mode and the title are both worked out again from
// the query's current state.
void TF_InvoiceRelatDet::DBNavigatorClick(int)
{
    invoice::ModoNaBarra(StatusBar1, invDetalhe().ModoInvPgto);
    TituloTaxa();
}

// Asks for confirmation, cancels the settlement of the current invoice and reloads the list
// whatever the result.
void TF_InvoiceRelatDet::SB_CancelaClick()
{
    const QString numero = qyMostra.active() && !qyMostra.eof()
        ? qyMostra.fieldByName(u"Inv_NumeroInvoice"_s).asString()
        : QString();
    if (numero.isEmpty()) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"),
                   ui::mkInformation, PegaIdioma());
        return;
    }
    if (MD.execute(Tr(u"DESEJA REALMENTE CANCELAR ?"_s) + u"\r\r"_s + Tr(u"Liquidação"_s) + u" INVOICE "_s + numero,
                   ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    // Read before the cancel, because AbreInvoices closes and reopens qyMostra.
    const int invoice = qyMostra.fieldByName(u"Inv_Codigo"_s).asInteger();
    liquidacao::Desfecho d;
    try {
        d = liquidacao::CancelaInvoice(session().connection(),
                                       {pagamento_, invoice, session().constantes().ENome});
    } catch (...) {
        // The unit is rolled back: show what the database holds, then the error.
        AbreInvoices();
        // Rethrown for the guard wrapped around the button's slot; d has no result then, so
        // nothing below may run.
        throw;
    }
    // A refusal comes back as a message in d, not as an exception; the form stays open after it.
    if (!d.ok)
        MD.execute(d.mensagem, ui::mkError, PegaIdioma());
    AbreInvoices();
    // With two invoices in the settlement, the first cancel leaves 1 and the form stays; the
    // second leaves 0, and there is nothing more to show.
    if (d.ok && d.restantes == 0)
        close();
}

void TF_InvoiceRelatDet::SB_CalendarioClick()
{
    TF_Calendario f(this);
    ui::showModal(f);
}

void TF_InvoiceRelatDet::SB_FecharClick() { close(); }
