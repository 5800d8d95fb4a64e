/*
 * Edits the costs of one house in two areas: numbered slots held in a single cost row, and
 * open-ended rows of S_CustoNew shown in a grid. Slot edits run from Editar to Gravar, which
 * checks, stamps and converts them, then posts the bank movement and the row in one transaction.
 * Grid rows go through the navigator, where GuardaLinhas may refuse an action beforehand and
 * DBNav_NewClick refreshes the screen afterwards. The two areas are not edited at the same time.
 * Both take the house from the session's current qyServ row, which must be open first, and lean on
 * custo::TelaCusto for the shared work.
 */
#include "processes/U_Reserva_Custo.h"

#include "company/U_EndFuncoes.h"
#include "company/U_EndNomes.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_FornecedorPre.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using cadastro::textoMsg;

// Static, so all instances of the form share it. It is put back to 0 when an edit starts, is saved
// or is cancelled, and again before payments are made, so no rate carries over from an earlier
// run.
double TF_Reserva_Custo::TaxaPagamento = 0;

namespace {

const QString kCus = u"Cus"_s;


db::Field campoServ(const char* campo)
{
    return session().serv().qyServ.fieldByName(QLatin1String(campo));
}


QString modoEI()
{
    return textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir.");
}

} // namespace

TF_Reserva_Custo::TF_Reserva_Custo(QWidget* owner)
    : custo::TelaCusto(owner, "F_Reserva_Custo",
                       {&session().serv().DS_Custo, kCus, &session().serv().ModoCusto,
                        &session().serv().DS_CusServNew, u"Csn"_s, {"SB_TaxaForne", "SB_PagarNew", "SB_DelPgtoNew", ""}})
{
    SB_FornecedorPega = ui::textButton(this, "SB_FornecedorPega", u"Fornecedor"_s, u"Fornecedor"_s);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Excel"_s);
    AcrescentaBotao(SB_FornecedorPega);
    AcrescentaBotao(SB_Excel);
    // A hidden carrier for the import/export type: the opener puts the text here before the form
    // is shown, and CompletaTaxa and SB_PagarNewClick read it.
    EditExpImp = ui::named(new QLineEdit(this), "EditExpImp");
    EditExpImp->hide();
    // These are second names for buttons the base class already created, not new widgets, so
    // hiding or disabling one affects the base's button as well.
    SB_TaxaForne = SB_ForneNew;
    SB_PagarNew = SB_Pagar;
    SB_DelPgtoNew = SB_DelPgto;
    for (ui::DBEdit* e : {DBEPgtoTaxaNew, DBEPgtoDataNew, DBEPgtoUsuNew, DBEPgtoValorNew})
        e->setReadOnly(true);
    MontaMovimento();

    // isHidden() is true just for a button hidden explicitly, unlike !isVisible(), which would
    // also be true for a button on a tab page that is not in front.
    auto liga = [this](QToolButton* b, void (TF_Reserva_Custo::*f)()) {
        connect(b, &QToolButton::clicked, this, ui::guard([this, b, f] {
            // A control a read-only caller hid does nothing.
            if (!b->isHidden())
                (this->*f)();
        }));
    };
    liga(SB_Editar, &TF_Reserva_Custo::SB_EditarClick);
    liga(SB_Gravar, &TF_Reserva_Custo::SB_GravarClick);
    liga(SB_Cancelar, &TF_Reserva_Custo::SB_CancelarClick);
    liga(SB_FornecedorPega, &TF_Reserva_Custo::SB_FornecedorPegaClick);
    liga(SB_Excel, &TF_Reserva_Custo::SB_ExcelClick);
    liga(SB_DetalhePgto, &TF_Reserva_Custo::SB_DetalhePgtoClick);
    liga(SB_TaxaNew, &TF_Reserva_Custo::SB_TaxaNewClick);
    liga(SB_TaxaForne, &TF_Reserva_Custo::SB_TaxaForneClick);
    liga(SB_PagarNew, &TF_Reserva_Custo::SB_PagarNewClick);
    liga(SB_DelPgtoNew, &TF_Reserva_Custo::SB_DelPgtoNewClick);
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) {
        if (!PaginaPode(i))
            PageControl1->setFocus();
    });
    registerTexts();
}

void TF_Reserva_Custo::MontaMovimento()
{
    using N = ui::DBNavigator;
    DBNav_New->BeforeAction = [this](N::Button b) { DBNav_NewBeforeAction(b); };
    DBNav_New->OnClick = [this](N::Button b) { DBNav_NewClick(b); };
    // The navigator's movement buttons stand beside it and pass the same guards.
    auto* painel = ui::named(new QWidget(TS_New), "PN_MoveNew");
    auto* linha = new QHBoxLayout(painel);
    linha->setContentsMargins(0, 0, 0, 0);
    ui::movementButtons(painel, SB_PrimeiroNew, SB_AnteriorNew, SB_ProximoNew, SB_UltimoNew);
    const std::pair<QToolButton*, void (db::Query::*)()> movimentos[] = {{SB_PrimeiroNew, &db::Query::first},
                                                                          {SB_AnteriorNew, &db::Query::prior},
                                                                          {SB_ProximoNew, &db::Query::next},
                                                                          {SB_UltimoNew, &db::Query::last}};
    // The init-captures copy the button and the member pointer, since the local array is gone by
    // the time a click arrives.
    for (const auto& [botao, anda] : movimentos) {
        linha->addWidget(botao);
        connect(botao, &QToolButton::clicked, this, ui::guard([this, botao = botao, anda = anda] {
            if (!botao->isHidden())
                MoveLinhas(anda);
        }));
    }
    linha->addWidget(DBNav_New);
    linha->addStretch();
    // Places the panel above the rest of the page. The cast is unchecked and requires the layout
    // of TS_New to be a QBoxLayout.
    static_cast<QBoxLayout*>(TS_New->layout())->insertWidget(0, painel);
}

void TF_Reserva_Custo::FormShow()
{
    PageControl1->setCurrentWidget(TS_Valor);
    MostraObservacao();
    MostraModo();
    session().cad1().AbreMoedasAtivas();
    FormataCamposCusto();
    GB_Pgto->setTitle(Tr(u"Pgto"_s) + u" "_s + Tr(u"Valor"_s) + u" ("_s + session().constantes().EdLocSigla + u")"_s);
    SB_DetalhePgto->setText(Tr(u"Detalhe"_s) + u" "_s + Tr(u"Pgto"_s));
    if (Contabil()) {
        // Slot names come only from the charge classes.
        for (int n = 1; n <= slot::Count; ++n) {
            Tx[n].DBEditNomeTx->setReadOnly(true);
            Tx[n].DBEditNomeTx->setFixedWidth(110);
            Tx[n].SB_PegaCodTx->show();
        }
    }
    // Has to follow the loop above, which shows the class buttons that SomenteLeitura hides.
    if (property("SomenteLeitura").toString() == u"True"_s)
        SomenteLeitura();
    AbreCustosNew();
    ContaCustosNew(0);
}

// Hiding also disarms the buttons, because their click handlers test isHidden() before acting. The
// four movement buttons are left out of the list and stay visible, so the rows can still be walked
// through.
void TF_Reserva_Custo::SomenteLeitura()
{
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Editar, SB_Gravar, SB_Cancelar, SB_Excel, SB_FornecedorPega,
                                                      SB_DetalhePgto, DBNav_New, SB_PagarNew, SB_DelPgtoNew,
                                                      SB_TaxaNew, SB_TaxaForne})
        w->hide();
    for (int n = 1; n <= slot::Count; ++n) {
        Tx[n].SB_Tx->hide();
        Tx[n].SB_PegaCodTx->hide();
    }
}

void TF_Reserva_Custo::FormataCamposCusto()
{
    custo::formataSlots(Tx);
}

// The setting is text and must be exactly "True". Any other value counts as no here, while
// GuardaLinhas refuses just on exactly "False", so an empty setting meets neither test.
bool TF_Reserva_Custo::Contabil()
{
    return session().constantes().EdTaxaContabil == u"True"_s;
}

int TF_Reserva_Custo::CodigoMaster()
{
    // The master the trucking editor keeps current; the house's own link
    // when no master is open, so a closed master is never passed over.
    db::Query& master = session().truck().qyMaster;
    if (master.active() && !master.isEmpty())
        return master.fieldByName(u"Mat_Codigo"_s).asInteger();
    return campoServ("Sv_CodMaster").asInteger();
}

// Slots need right 40 on an audited house and 30 on a closed one; a trucking house must pass the
// same pair for its master too. The right is asked for only when the lock exists. For example, a
// user with 30 but not 40 may edit a closed house that is not audited, but not an audited one.
bool TF_Reserva_Custo::ConfereTravasSlots()
{
    const int servico = campoServ("Sv_Codigo").asInteger();
    if (ChecaAuditoriaReserva(servico).isValid() && !TemNivel(u"40"_s))
        return false;
    if (ChecaFinalizacaoReserva(servico).isValid() && !TemNivel(u"30"_s))
        return false;
    if (campoServ("Sv_TipoParam").asString() != u"truck"_s)
        return true;
    const int master = CodigoMaster();
    if (ChecaFinalizacaoMaster(master).isValid() && !TemNivel(u"30"_s))
        return false;
    return !(ChecaAuditoriaMaster(master).isValid() && !TemNivel(u"40"_s));
}

// Checks one level, not two: the master for a trucking house, the house itself otherwise. The
// master comes from the house's own link, whereas ConfereTravasSlots prefers the master open in
// the session.
bool TF_Reserva_Custo::ConfereTravasLinhas()
{
    // On the rows a close needs 40 and an audit 30.
    if (campoServ("Sv_TipoParam").asString() == u"truck"_s) {
        const int master = campoServ("Sv_CodMaster").asInteger();
        if (ChecaFinalizacaoMaster(master).isValid() && !TemNivel(u"40"_s))
            return false;
        return !(ChecaAuditoriaMaster(master).isValid() && !TemNivel(u"30"_s));
    }
    const int servico = campoServ("Sv_Codigo").asInteger();
    if (ChecaFinalizacaoReserva(servico).isValid() && !TemNivel(u"40"_s))
        return false;
    return !(ChecaAuditoriaReserva(servico).isValid() && !TemNivel(u"30"_s));
}

// ---------------------------------------------------------------- editing

void TF_Reserva_Custo::SB_EditarClick()
{
    // Tested before anything changes, so a refusal leaves the row unedited and the buttons as they
    // were.
    if (!ConfereTravasSlots())
        return;
    TaxaPagamento = 0;
    PageControl1->setFocus();
    SB_Editar->setEnabled(false);
    SB_Gravar->setEnabled(true);
    SB_Cancelar->setEnabled(true);
    // The row must be in edit state before PreencheNomesFixos writes to it.
    Custo().edit();
    if (campoServ("Sv_TipoParam").asString() == u"truck"_s)
        PreencheNomesFixos();
    MostraModo();
    BloqueiaPagos();
    HabilitaPagar();
    HabilitaCancelar();
}

// Fills in the configured fixed names where the slot has none, and keeps a name already there. A
// name put on a slot that gets no value does not reach the server, since ValidaCustos clears it on
// saving.
void TF_Reserva_Custo::PreencheNomesFixos()
{
    const TF_EndNomes nomes;
    for (int n = 1; n <= slot::Count; ++n)
        if (CampoSlot(n, "Nome").asString().isEmpty() && nomes.CB_FixoMa[n])
            CampoSlot(n, "Nome").setAsString(nomes.EdTxMa[n]);
}

// The converted value decides, not the payment date: a slot with 150.00 in Reais has its value,
// currency and combo box locked, one with 0 stays open.
void TF_Reserva_Custo::BloqueiaPagos()
{
    for (int n = 1; n <= slot::Count; ++n) {
        const bool aberto = CampoSlot(n, "Reais").asFloat() == 0;
        Tx[n].DBETx->setEnabled(aberto);
        Tx[n].DBMoeda->setEnabled(aberto);
        Tx[n].DBComboBox->setEnabled(aberto);
    }
}

// A slot can be ticked for payment when it has a value and no payment date. Ticks start cleared on
// each edit, so nothing is paid because of a tick from the last one.
void TF_Reserva_Custo::HabilitaPagar()
{
    for (int n = 1; n <= slot::Count; ++n) {
        Tx[n].CB_Pgto->setEnabled(!SemValor(n) && CampoSlot(n, "PgtoDt").asDate().isNull());
        Tx[n].CB_Pgto->setChecked(false);
    }
}

void TF_Reserva_Custo::HabilitaCancelar()
{
    for (int n = 1; n <= slot::Count; ++n) {
        // A tick left from an edit that was cancelled still counts.
        const bool pago = !CampoSlot(n, "PgtoDt").asDate().isNull();
        Tx[n].CB_Canc->setEnabled(pago);
        if (!pago)
            Tx[n].CB_Canc->setChecked(false);
    }
}

// The state test keeps changes that come from loading or reloading the row from marking the slot
// with a new user and date.
void TF_Reserva_Custo::DBETxChange(int n)
{
    if (Custo().state() == db::DsState::Edit)
        custo::marcaOrigem(CampoSlot(n, "OriUsu"), CampoSlot(n, "OriDt"));
}

void TF_Reserva_Custo::CompletaTaxa(int n)
{
    if (Navegando() || SemValor(n))
        return;
    custo::sugereMoedaLado(CampoSlot(n, "Md"), CampoSlot(n, "Pgto"), EditExpImp->text());
}

// Drops the converted value from slots that could be paid but are not ticked. If a tick had left
// 500.00 in Reais and was then removed, the amount is cleared; a slot with a payment date keeps
// its amount, and so does one whose box is disabled. Left in place, the amount would make
// BloqueiaPagos lock an unpaid slot.
void TF_Reserva_Custo::LimpaPagamentoDesmarcado()
{
    if (Navegando())
        return;
    for (int n = 1; n <= slot::Count; ++n) {
        const QCheckBox* b = Tx[n].CB_Pgto;
        if (b->isEnabled() && !b->isChecked() && CampoSlot(n, "PgtoDt").asDate().isNull())
            CampoSlot(n, "Reais").clear();
    }
}

void TF_Reserva_Custo::EscolheFornecedorTaxa(int n)
{
    // This picker is not wired through liga, so the test for a button hidden by the read-only mode
    // is made here; EscolheConceitoTaxa does the same.
    if (Tx[n].SB_Tx->isHidden())
        return;
    custo::pegaFornecedor(this, MD, Navegando(), CampoSlot(n, "FoCod"), CampoSlot(n, "FoNom"));
}

void TF_Reserva_Custo::EscolheConceitoTaxa(int n)
{
    if (Tx[n].SB_PegaCodTx->isHidden())
        return;
    custo::pegaClasse(this, MD, Navegando(), CampoSlot(n, "Nome"), CampoSlot(n, "CodClasse"));
}

void TF_Reserva_Custo::SB_FornecedorPegaClick()
{
    TF_FornecedorPre f(this);
    ui::showModal(f);
}

void TF_Reserva_Custo::SB_ExcelClick()
{
    // The export screen opens only when no slot edit is pending.
    if (!Navegando()) {
        Informa(modoEI());
        return;
    }
    openScreen(u"TF_Reserva_Custo_Excel"_s, {}, this);
}

// ---------------------------------------------------------------- saving

void TF_Reserva_Custo::SB_GravarClick()
{
    db::Query& q = Custo();
    // Forgets the date of an earlier save, because LancaBancoCustos hands this value to the bank
    // posting.
    UltimaDataPgto = QDate();
    // Cancellations ticked on the slots are handled first. Giving up here ends the save before the
    // row is checked or stamped.
    if (!CancelaPagamentos())
        return;
    // A true result stops the save. The check has to run before CarimbaRegistro, which overwrites
    // the stamp that was read with the row.
    if (q.state() == db::DsState::Edit) {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoCusto(q.fieldByName(u"Cus_Codigo"_s).asInteger()))
            return;
    }
    TaxaPagamento = 0;
    PageControl1->setFocus();
    // Validated before the stamp is set, so a slot with something missing returns with the stamp
    // still as read.
    if (!ValidaCustos())
        return;
    PegaDataServidor();
    // The stamp read is the edit guard's token: a save stopped after the
    // stamp puts it back, or saving again would be taken for another user's.
    const QVariant lido[] = {q.fieldByName(u"Cus_Usuario"_s).value(), q.fieldByName(u"Cus_UsuData"_s).value(),
                             q.fieldByName(u"Cus_UsuHora"_s).value()};
    CarimbaRegistro(q, kCus);
    if (!EfetuaPagamentos()) {
        int i = 0;
        // The names follow the order of lido[], which i walks through in step.
        for (const char* c : {"Cus_Usuario", "Cus_UsuData", "Cus_UsuHora"})
            q.fieldByName(QLatin1String(c)).setValue(lido[i++]);
        return;
    }
    LimpaValoresZerados();
    // The bank movement and the paid slots are one unit: a post the server
    // refuses leaves no debit for costs that were not paid.
    bool cancelado = false;
    // When the bank posting is given up, the lambda returns false with the unit uncommitted. The
    // flag carries the reason outside, so the edit is discarded after the transaction object is
    // gone and not while it is still open.
    FechaGravacao([&] {
        db::Transaction unidade(session().connection());
        // Comes before the post, so giving up the bank dialog leaves the cost row unwritten.
        if (!LancaBancoCustos()) {
            cancelado = true;
            return false;
        }
        EnviaIntegracao(u"custo_servico"_s);
        q.post();
        unidade.commit();
        return true;
    });
    // A bank posting given up discards the whole edit.
    if (cancelado)
        SB_CancelarClick();
}

// Tidies and checks in one pass. A slot without a value loses its leftovers: a name and currency
// with no amount are cleared and the slot is accepted. The first slot that has a value but lacks
// something else is reported and ends the pass, so later slots are not looked at, while those
// already cleared stay cleared.
bool TF_Reserva_Custo::ValidaCustos()
{
    for (int n = 1; n <= slot::Count; ++n) {
        if (SemValor(n)) {
            for (const char* campo : {"Nome", "Pgto", "Md", "VlrOri", "FoCod", "FoNom", "Status"})
                CampoSlot(n, campo).clear();
            continue;
        }
        if (const QString falta = FaltaNoSlot(n, u"Tx"_s, u"Pgto"_s, u" "_s); !falta.isEmpty()) {
            Informa(falta);
            return false;
        }
    }
    return true;
}

bool TF_Reserva_Custo::CancelaPagamentos()
{
    return CancelaPagamentosSlots(u"  "_s);
}

// Pays the ticked slots, filling the four columns named by the suffixes. The server date is
// fetched again first. A false result makes SB_GravarClick put the old stamp back and stop.
bool TF_Reserva_Custo::EfetuaPagamentos()
{
    PegaDataServidor();
    TaxaPagamento = 0;
    // The value being saved is converted, as the server would round it.
    return PagaSlotsMarcados(custo::reaisSlot, {"PgtoDt", "PgtoUsu", "Taxa", "Reais"}, &TaxaPagamento);
}

double TF_Reserva_Custo::PegaTaxaPagamento(int moeda)
{
    return PegaTaxaSlot(moeda);
}

custo::TelaCusto::DonoPagamento TF_Reserva_Custo::DonoBanco() const
{
    return {campoServ("Sv_Referencia").asString(), campoServ("Sv_Codigo").asString()};
}

// A false result makes SB_GravarClick leave its unit uncommitted and cancel the whole edit,
// including slot changes that had nothing to do with a payment.
bool TF_Reserva_Custo::LancaBancoCustos()
{
    if (LancaBanco(windowTitle() + u" - "_s + Tr(u"Pgto"_s), TotalSlotsPagos(), UltimaDataPgto))
        return true;
    Parar = u"CancelaPgto"_s;
    return false;
}

void TF_Reserva_Custo::SB_DetalhePgtoClick()
{
    DetalhePagamento(windowTitle() + u" - "_s + Tr(u"Pagamento"_s));
}

void TF_Reserva_Custo::SB_PagarNewClick()
{
    PageControl1->setFocus();
    if (!PagaLinhas({u"S_CustoNew"_s, EditExpImp->text(), campoServ("Sv_Referencia").asString(), {}, true}))
        return;
    // The rows are read again before counting, so the grid shows the payment. last() needs a
    // non-empty selection and is reached only after PagaLinhas has succeeded.
    AbreCustosNew();
    ContaCustosNew(Selecionados.last().codigo);
}

void TF_Reserva_Custo::SB_DelPgtoNewClick()
{
    PageControl1->setFocus();
    if (CancelaPagamentoLinha(u"S_CustoNew"_s, {}))
        ContaCustosNew(0);
}

// Also called by SB_GravarClick after a bank posting is given up. The row is cancelled only if it
// is being edited, but FimEdicao runs either way, so the screen leaves edit mode in both cases.
void TF_Reserva_Custo::SB_CancelarClick()
{
    TaxaPagamento = 0;
    PageControl1->setFocus();
    if (!Navegando())
        Custo().cancel();
    FimEdicao();
}

// ---------------------------------------------------------------- open-ended rows

void TF_Reserva_Custo::AbreCustosNew()
{
    db::Query& q = Linhas();
    // Closed before the SQL is replaced. Reopening loses the current row, so callers that want to
    // return to it keep its Codigo first.
    q.close();
    // A_Moeda is joined twice, once for the cost's currency and once for the payment's, and the
    // aliases keep the two signs apart. The outer joins keep rows that have no payment currency or
    // class yet.
    q.SQL = QStringList{
        u"SELECT *, MdOri.Mo_Sigla as MdOri, MdPgt.Mo_Sigla as MdPgt from S_CustoNew"_s,
        u"LEFT OUTER JOIN A_Moeda as MdOri ON Csn_Moeda     = MdOri.Mo_Codigo"_s,
        u"LEFT OUTER JOIN A_Moeda as MdPgt ON Csn_PgtoMoeda = MdPgt.Mo_Codigo"_s,
        u"LEFT OUTER JOIN TxOutClasse ON Csn_Classe = To_Codigo"_s,
        u"where Csn_CodServ = :ppServ"_s,
        u"ORDER BY Csn_Nome, Csn_Valor"_s,
    };
    q.paramByName(u"ppServ"_s).setAsInteger(campoServ("Sv_Codigo").asInteger());
    q.open();
}

void TF_Reserva_Custo::ContaCustosNew(int codigo)
{
    ContaLinhas(u"S_CustoNew"_s, u"CodServ"_s, campoServ("Sv_Codigo").asInteger(), codigo);
}

void TF_Reserva_Custo::DBNav_NewBeforeAction(ui::DBNavigator::Button b)
{
    GuardaLinhas(b, false);
}

void TF_Reserva_Custo::MoveLinhas(void (db::Query::*anda)())
{
    db::Query& q = Linhas();
    if (!q.active())
        return;
    try {
        // The button passed is a mere filler: with movimento true, GuardaLinhas treats the call as
        // none of the navigator's actions and runs just the general checks. A silent refusal is
        // caught here and means no move; other exceptions go on to the click's guard.
        GuardaLinhas(ui::DBNavigator::nbCancel, true);
    } catch (const db::SilentAbort&) {
        return;
    }
    (q.*anda)();
}

// Gate for the row actions: returning lets the action go ahead, and a refusal leaves by exception.
// The order matters, since the stamp is set at the very end, when no check is left that could
// refuse.
void TF_Reserva_Custo::GuardaLinhas(ui::DBNavigator::Button b, bool movimento)
{
    using N = ui::DBNavigator;
    // Whether the action is that button; a movement is none of them.
    auto e = [&](N::Button x) { return !movimento && b == x; };
    db::Query& q = Linhas();
    setFocus();
    const TF_Constantes& c = session().constantes();
    // In that edition only the reserved account touches the cost rows.
    if (c.EdTemp == u"TruckQORCOLOMBIA"_s && c.ENome != ContaReservada())
        Recusa(u"Necesario cadastrar COSTO en la pantalla Original para SIIGO"_s, ui::mkInformation);
    // Only a change to an existing row or a deletion can collide with another user's save; a newly
    // inserted row has no stored version to compare.
    if ((e(N::nbPost) && q.state() == db::DsState::Edit) || e(N::nbDelete)) {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoCustoNew(CampoLinha("Codigo").asInteger()))
            throw db::SilentAbort();
    }
    if (c.EdTaxaContabil == u"False"_s)
        Recusa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Classificação Conceitos"_s), ui::mkInformation);
    // The slots must not be in edit while the rows are touched; DBNav_NewClick keeps the reverse
    // by disabling Editar during a row edit.
    if (!Navegando())
        Recusa(windowTitle() + u"\r\r"_s + modoEI(), ui::mkInformation);
    if (LinhasSelecionadas().size() > 1)
        Recusa(custo::somenteUmConceito(), ui::mkInformation);
    if (e(N::nbEdit) && CampoLinha("Codigo").asInteger() < 1)
        Recusa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkError);
    // A paid row can be neither edited nor deleted until its payment is cancelled. Posting needs
    // no such test, as the edit would already have been refused.
    const QDate pago = CampoLinha("PgtoData").asDate();
    if ((e(N::nbEdit) || e(N::nbDelete)) && !pago.isNull())
        Recusa(CampoLinha("Nome").asString() + u":   "_s + Tr(u"Pagamento"_s) + u" = "_s + text::formatDate(pago),
               ui::mkError);
    if (e(N::nbInsert) && !LinhasNavegando())
        Recusa(modoEI(), ui::mkInformation);
    if (e(N::nbPost) && !ValidaLinhaNew())
        throw db::SilentAbort();
    if (e(N::nbDelete)) {
        if (!LinhasNavegando())
            Recusa(modoEI(), ui::mkInformation);
        for (const QString& pergunta :
             {Tr(u"DESEJA EXCLUIR ?"_s), textoMsg(&TF_Msg::Ms_RealExcluir, "DESEJA REALMENTE EXCLUIR ?")})
            if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
                throw db::SilentAbort();
    }
    // Asked for every action that gets this far, movements and cancel included, and for a deletion
    // only after both confirmations.
    if (!ConfereTravasLinhas())
        throw db::SilentAbort();
    if (e(N::nbPost)) {
        PegaDataServidor();
        CarimbaRegistro(q, u"Csn"_s);
        EnviaIntegracao(u"custo_house_new"_s);
    }
}

bool TF_Reserva_Custo::ValidaLinhaNew()
{
    return ConfereLinha();
}

// Runs after the navigator has acted, so the states read here are the new ones.
void TF_Reserva_Custo::DBNav_NewClick(ui::DBNavigator::Button b)
{
    using N = ui::DBNavigator;
    // Links the new row to the house; without this code the filter in AbreCustosNew would not find
    // it again.
    if (b == N::nbInsert)
        CampoLinha("CodServ").setAsInteger(campoServ("Sv_Codigo").asInteger());
    const bool editando = !LinhasNavegando();
    DBGrid_New->setEnabled(!editando);
    SB_Editar->setEnabled(!editando && Navegando());
    // A move during an edit would carry the row away unposted.
    for (QToolButton* m : {SB_PrimeiroNew, SB_AnteriorNew, SB_ProximoNew, SB_UltimoNew})
        m->setEnabled(!editando);
    if (b == N::nbPost || b == N::nbDelete) {
        // Read before the reopen, which loses the current row, so that the count can be given the
        // same code.
        const int codigo = CampoLinha("Codigo").asInteger();
        AbreCustosNew();
        ContaCustosNew(codigo);
    }
    StatusPanel[1]->setText(session().serv().ModoCusServNew);
}

void TF_Reserva_Custo::SB_TaxaNewClick()
{
    // Takes the edit state from the rows, not from the slots as the slot pickers do.
    custo::pegaClasse(this, MD, LinhasNavegando(), CampoLinha("Nome"), CampoLinha("Classe"));
}

void TF_Reserva_Custo::SB_TaxaForneClick()
{
    custo::pegaFornecedor(this, MD, LinhasNavegando(), CampoLinha("ForneCod"), CampoLinha("ForneNome"));
}


// Shows the costs of a deleted house by pointing the session's own process and cost queries at it:
// the process comes from S_ServicoDel, the costs from S_Custo. The form reads those queries as
// usual and needs no second path. Both must be open before the form is built and shown, since its
// show handler takes Sv_Codigo from the process row.
void AbreCustosHouseApagada(QWidget& owner, int codigo)
{
    TDM_Serv& serv = session().serv();
    // No other screen may find the process or cost query on the deleted copy.
    const db::CloseOnExit fechaProcesso(serv.qyServ);
    const db::CloseOnExit fechaCusto(serv.qyCusto);
    for (auto [q, sql] : {std::pair<db::Query*, QStringList>{&serv.qyServ, {QStringLiteral("SELECT * from S_ServicoDel"),
                                                                           QStringLiteral("where Sv_Codigo = :pp1")}},
                          std::pair<db::Query*, QStringList>{&serv.qyCusto, {QStringLiteral("SELECT * from S_Custo"),
                                                                            QStringLiteral("where Cus_CodServ = :pp1")}}}) {
        q->close();
        q->SQL = sql;
        q->paramByName(QStringLiteral("pp1")).setAsInteger(codigo);
        q->open();
    }
    // Declared after the two closing guards and therefore destroyed before them, so the form is
    // gone by the time its queries are closed.
    TF_Reserva_Custo f(&owner);
    f.setWindowTitle(owner.windowTitle() + QStringLiteral(" - ") + Tr(QStringLiteral("Custos")) + QStringLiteral(" House"));
    // The master of a trucking house is not open on this path.
    f.EditExpImp->setText(db::currentText(session().truck().qyMaster, QStringLiteral("Mat_TipoExpImp")));
    // Its show handler applies the read-only state again after its own settings.
    f.setProperty("SomenteLeitura", QStringLiteral("True"));
    f.SomenteLeitura();
    ui::showModal(f);
}
