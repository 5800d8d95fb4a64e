/*
 * Keeps the costs of one master in two forms: numbered slots, which are columns of a single
 * S_CustoMaster row, and separate concept rows in S_CustoMasterNew. AbreCustosMaster finds or
 * creates the slot row, shows the screen and closes the query. Saving checks the slots, cancels
 * and makes payments, then writes bank movement and row in one transaction; the special write-off
 * dates unpaid slots without any reais and posts by itself. Concept rows are saved through the
 * navigator DBNav_New. ConfereTravas guards edits and payments on both sides, which are not edited
 * at the same time.
 */
#include "trucking/U_TruckCusto.h"
#include "data/Moedas.h"
#include "platform/db/Sql.h"
#include "trucking/U_TruckCusto_PrePDF.h"

#include "custo/U_CustoTxPgto.h"
#include "custo/U_CustoTxPgto_New.h"
#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "company/U_EndNomes.h"
#include "data/U_DM_Geral.h"
#include "bank/U_CustoBcoPgto.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Migrator.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_FornecedorPre.h"
#include "custo/CustoTela.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_MensagemGeral.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckDestino.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPlainTextEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using cadastro::textoMsg;

// One value shared by all instances of the screen. It is set back to 0 when an edit starts, is
// saved or is cancelled, and again in PagaSlots, so that a rate from one round of payments does
// not reach the next.
double TF_TruckCusto::TaxaPagamento = 0;

namespace {

const QString kDataCusto = u"dd/MM/yyyy"_s;

db::Query& qyCusto()
{
    return session().truck().qyCusMas;
}

// The column of field `campo` of slot n.
QString colunaSlot(int n, const char* campo)
{
    // Slot 3 and "VlrOri" give Cum_Tx3VlrOri.
    return u"Cum_Tx"_s + QString::number(n) + QLatin1String(campo);
}

// Slots are numbered from 1 to Slots, as in the column names; there is no slot 0. The field
// belongs to the current row of qyCusMas, which must be open.
db::Field campoSlot(int n, const char* campo)
{
    return qyCusto().fieldByName(colunaSlot(n, campo));
}

// A field that is NULL reads 0: a number column without a value is zero.
bool semValor(int n)
{
    return campoSlot(n, "VlrOri").asFloat() == 0;
}

} // namespace

TF_TruckCusto::TF_TruckCusto(QWidget* owner)
    : custo::TelaCusto(owner, "F_TruckCusto",
                       {&session().truck().DS_CusMas, u"Cum"_s, &session().truck().ModoCusMas,
                        &session().truck().DS_CusMasNew, u"Cmn"_s, {"SB_ForneNew", "SB_Pagar", "SB_DelPgto", "$"}})
{
    SB_ForneView = ui::textButton(this, "SB_ForneView", u"Fornecedor"_s, u"Fornecedor"_s);
    SB_BxEspe = ui::textButton(this, "SB_BxEspe", u"Baixa Especial"_s, u"Baixa Especial"_s);
    SB_Print = ui::textButton(this, "SB_Print", u"Impressão"_s, u"Impressão"_s);
    for (QToolButton* b : {SB_ForneView, SB_BxEspe, SB_Print})
        AcrescentaBotao(b);
    DBNav_New->setVisibleButtons({ui::DBNavigator::nbInsert, ui::DBNavigator::nbDelete, ui::DBNavigator::nbEdit,
                                  ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel});
    // Runs before the navigator acts and stops it by throwing; DBNav_NewClick runs once the action
    // is done.
    DBNav_New->BeforeAction = [this](ui::DBNavigator::Button b) { DBNav_NewBeforeAction(b); };
    DBNav_New->OnClick = [this](ui::DBNavigator::Button b) { DBNav_NewClick(b); };

    connect(SB_Editar, &QToolButton::clicked, this, ui::guard([this] { SB_EditarClick(); }));
    connect(SB_Gravar, &QToolButton::clicked, this, ui::guard([this] { SB_GravarClick(); }));
    connect(SB_Cancelar, &QToolButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    connect(SB_ForneView, &QToolButton::clicked, this, ui::guard([this] { SB_ForneViewClick(); }));
    connect(SB_BxEspe, &QToolButton::clicked, this, ui::guard([this] { SB_BxEspeClick(); }));
    connect(SB_DetalhePgto, &QToolButton::clicked, this, ui::guard([this] { SB_DetalhePgtoClick(); }));
    connect(SB_Print, &QToolButton::clicked, this, ui::guard([this] { SB_PrintClick(); }));
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { PaginaMudou(i); });
    connect(SB_TaxaNew, &QToolButton::clicked, this, ui::guard([this] { SB_TaxaNewClick(); }));
    connect(SB_ForneNew, &QToolButton::clicked, this, ui::guard([this] { SB_ForneNewClick(); }));
    connect(SB_Pagar, &QToolButton::clicked, this, ui::guard([this] { SB_PagarClick(); }));
    connect(SB_DelPgto, &QToolButton::clicked, this, ui::guard([this] { SB_DelPgtoClick(); }));
    registerTexts();
}

void TF_TruckCusto::FormShow()
{
    PageControl1->setCurrentWidget(TS_Valor);
    MostraObservacao();
    MostraModo();
    db::Query& q = qyCusto();
    const QDate fim = session()
                          .connection()
                          .scalar(u"SELECT Cs_Finaliza from S_CostSheet\nwhere Cs_CodMaster = :ppCod"_s,
                                  {{u"ppCod"_s, q.fieldByName(u"Cum_CodMaster"_s).asInteger()}})
                          .toDate();
    // An invalid DataFinaliza means that the master is not financially closed; HabilitaValores
    // tests exactly that.
    DataFinaliza = db::dateSet(fim) ? fim : QDate();
    // The currency pickers list active currencies only. A slot saved in a currency since made
    // inactive shows no symbol, which AplicaBaixaEspecial allows for.
    session().cad1().AbreMoedasAtivas();
    FormataCampos();
    GB_Pgto->setTitle(Tr(u"Pgto"_s) + u" "_s + Tr(u"Valor"_s) + u" ("_s + session().constantes().EdLocSigla + u")"_s);
    SB_DetalhePgto->setText(Tr(u"Detalhe"_s) + u" "_s + Tr(u"Pgto"_s));
    // With accounting classes in use, the name of a slot that is not fixed cannot be typed. It is
    // picked with SB_PegaCodTx instead, so that the name and its class code are chosen together
    // (see PegaConceitoSlot).
    if (ModoContabil()) {
        const TF_EndNomes nomes;
        for (int n = 1; n <= Slots; ++n) {
            if (nomes.CB_FixoMa[n])
                continue;
            Tx[n].DBEditNomeTx->setReadOnly(true);
            Tx[n].DBEditNomeTx->setFixedWidth(108);
            Tx[n].SB_PegaCodTx->show();
        }
    }
    AbreConceitos();
    ContaConceitos(0);
}

void TF_TruckCusto::FormataCampos()
{
    custo::formataSlots(Tx);
}

// The setting is text, not a flag: only the exact "True" turns the mode on, and an empty setting
// reads as off.
bool TF_TruckCusto::ModoContabil()
{
    return session().constantes().EdTaxaContabil == u"True"_s;
}

// The two locks are independent. On a master both closed and audited, level 30 gets past the first
// test but level 40 is needed as well. A level is asked for only when its lock is set.
bool TF_TruckCusto::ConfereTravas()
{
    const int master = qyCusto().fieldByName(u"Cum_CodMaster"_s).asInteger();
    if (ChecaFinalizacaoMaster(master).isValid() && !TemNivel(u"30"_s))
        return false;
    return !(ChecaAuditoriaMaster(master).isValid() && !TemNivel(u"40"_s));
}

// ---------------------------------------------------------------- editing

void TF_TruckCusto::SB_EditarClick()
{
    db::Query& q = qyCusto();
    if (!ConfereTravas())
        return;
    // The locks are checked before this point, so a refused edit changes neither the buttons nor
    // the row.
    TaxaPagamento = 0;
    SB_Editar->setEnabled(false);
    SB_Gravar->setEnabled(true);
    SB_Cancelar->setEnabled(true);
    q.edit();
    // A fixed slot always carries the installation's name; its class code is
    // kept as stored, since the installation gives none.
    const TF_EndNomes nomes;
    for (int n = 1; n <= Slots; ++n)
        if (nomes.CB_FixoMa[n])
            campoSlot(n, "Nome").setAsString(nomes.EdTxMa[n]);
    if (TemBaixaEspecial())
        Informa(Tr(u"Processo"_s) + u" "_s + Tr(u"Com"_s).toLower() + u" "_s + Tr(u"Baixa Especial"_s) + u"."_s);
    // These calls read the slots of the row now in edit, so they come after q.edit() and after the
    // fixed names are written. HabilitaPagamentos also unticks the payment boxes, so each edit
    // starts with nothing marked to pay.
    HabilitaValores();
    HabilitaPagamentos();
    HabilitaCancelamentos();
    TravaNomesFixos();
    MostraModo();
}

// A special write-off has no flag of its own: it is a payment date without reais. A date with 0
// reais counts, a date with 150.00 is an ordinary payment, and no date is an open slot.
// BaixaEspecial uses the answer to choose between applying and cancelling.
bool TF_TruckCusto::TemBaixaEspecial()
{
    for (int n = 1; n <= Slots; ++n)
        if (!campoSlot(n, "PgtoDt").asDate().isNull() && campoSlot(n, "Reais").asFloat() == 0)
            return true;
    return false;
}

// Value, currency and side can change only while the slot has neither reais nor a payment date and
// the master has no financial close. The close date shuts the whole set, even for a user whose
// level let the edit start.
void TF_TruckCusto::HabilitaValores()
{
    const bool fechado = DataFinaliza.isValid();
    for (int n = 1; n <= Slots; ++n) {
        const bool aberto = !fechado && campoSlot(n, "Reais").asFloat() == 0 && campoSlot(n, "PgtoDt").asDate().isNull();
        Tx[n].DBETx->setEnabled(aberto);
        Tx[n].DBMoeda->setEnabled(aberto);
        Tx[n].DBComboBox->setEnabled(aberto);
    }
    if (fechado)
        Informa(Tr(u"Finalização Financeira"_s) + u":  "_s + text::formatDate(DataFinaliza));
}

// A name typed over a fixed slot would be lost anyway, since SB_EditarClick writes the
// installation's name at each edit.
void TF_TruckCusto::TravaNomesFixos()
{
    const TF_EndNomes nomes;
    for (int n = 1; n <= Slots; ++n)
        if (nomes.CB_FixoMa[n])
            Tx[n].DBEditNomeTx->setReadOnly(true);
}

// Outside Edit nothing is marked, so showing the row leaves the origin fields as they were stored.
void TF_TruckCusto::MarcaOrigemSlot(int n)
{
    if (qyCusto().state() != db::DsState::Edit)
        return;
    custo::marcaOrigem(campoSlot(n, "OriUsu"), campoSlot(n, "OriDt"));
}

// Nothing is suggested for a slot without value, which would only gain a currency that the save
// clears again. EditExpImp comes from the master and is set by AbreCustosMaster before the screen
// shows.
void TF_TruckCusto::SugereMoedaLado(int n)
{
    if (Navegando() || semValor(n))
        return;
    custo::sugereMoedaLado(campoSlot(n, "Md"), campoSlot(n, "Pgto"), EditExpImp);
}

void TF_TruckCusto::PegaFornecedorSlot(int n)
{
    custo::pegaFornecedor(this, MD, Navegando(), campoSlot(n, "FoCod"), campoSlot(n, "FoNom"));
}

// The name and the class code are handed over together, because a class picked for one must not
// leave the old value in the other.
void TF_TruckCusto::PegaConceitoSlot(int n)
{
    custo::pegaClasse(this, MD, Navegando(), campoSlot(n, "Nome"), campoSlot(n, "CodClasse"));
}

void TF_TruckCusto::SB_ForneViewClick()
{
    TF_FornecedorPre f(this);
    ui::showModal(f);
}

// ---------------------------------------------------------------- saving

void TF_TruckCusto::SB_GravarClick()
{
    db::Query& q = qyCusto();
    // A true answer means that the row may not be saved, and the save stops before anything in the
    // row is changed.
    if (q.state() == db::DsState::Edit) {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoCustoMaster(q.fieldByName(u"Cum_Codigo"_s).asInteger()))
            return;
    }
    // Cleared so that the bank movement cannot take the payment date of an earlier save.
    UltimaDataPgto = QDate();
    LimpaSlotsVazios();
    if (!ConfereSlots())
        return;
    // Cancellations go before the payments and before the stamp, so stopping here needs no stamp
    // put back.
    if (!CancelaPagamentos())
        return;
    TaxaPagamento = 0;
    // The stamp read is the edit guard's token: a save stopped after the
    // stamp puts it back, or saving again would be taken for another user's.
    const QVariant lido[] = {q.fieldByName(u"Cum_Usuario"_s).value(), q.fieldByName(u"Cum_UsuData"_s).value(),
                             q.fieldByName(u"Cum_UsuHora"_s).value()};
    auto devolveCarimbo = [&] {
        // The names follow the order in which lido was filled: 0 is the user, 1 the date, 2 the
        // time. Changing one list means changing the other.
        int i = 0;
        for (const char* c : {"Cum_Usuario", "Cum_UsuData", "Cum_UsuHora"})
            q.fieldByName(QLatin1String(c)).setValue(lido[i++]);
    };
    CarimbaRegistro(q, u"Cum"_s);
    if (!PagaSlots()) {
        devolveCarimbo();
        return;
    }
    LimpaValoresZerados();
    // The bank movement and the paid slots are one unit: a post the server
    // refuses leaves no debit for costs that were not paid.
    FechaGravacao([&] {
        // The early return below leaves without commit(), so nothing written in this unit stays in
        // the database.
        db::Transaction unidade(session().connection());
        if (!LancaBancoSlots()) {
            devolveCarimbo();
            return false;
        }
        EnviaIntegracao(u"custo_master"_s);
        q.post();
        unidade.commit();
        return true;
    });
}

// The original value decides whether a slot is in use: one with a name and a currency but value 0
// is emptied. A fixed slot loses its name here too and gets it back in SB_EditarClick at the next
// edit.
void TF_TruckCusto::LimpaSlotsVazios()
{
    for (int n = 1; n <= Slots; ++n) {
        if (!semValor(n))
            continue;
        for (const char* campo : {"Nome", "Md", "Pgto", "VlrOri", "Taxa", "Status", "FoCod", "FoNom"})
            campoSlot(n, campo).clear();
    }
}

// Stops at the first incomplete slot and shows what it lacks, so several faulty slots are reported
// one save at a time. A slot without value is not checked.
bool TF_TruckCusto::ConfereSlots()
{
    for (int n = 1; n <= Slots; ++n) {
        if (semValor(n)) {
            for (const char* campo : {"Pgto", "Md", "VlrOri"})
                campoSlot(n, campo).clear();
            continue;
        }
        if (const QString falta = FaltaNoSlot(n, Tr(u"Tx"_s), u"Pagamento"_s, u"  "_s); !falta.isEmpty()) {
            Informa(falta);
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- payments

namespace {

bool semData(int n)
{
    return campoSlot(n, "PgtoDt").asDate().isNull();
}

// Read with semData, this gives the payment state: no date and no reais is open, a date with reais
// is paid, a date without reais is a special write-off.
bool semReais(int n)
{
    return campoSlot(n, "Reais").asFloat() == 0;
}

} // namespace

// The two passes differ on purpose. The status can be changed in a slot with a value and no
// payment date, while the second pass sets the payment tick again from the status. A valued slot
// not yet approved therefore has an open status and a closed tick.
void TF_TruckCusto::HabilitaPagamentos()
{
    for (int n = 1; n <= Slots; ++n) {
        const bool aberto = !semValor(n) && semData(n);
        Tx[n].CB_Pgto->setEnabled(aberto);
        Tx[n].CB_Pgto->setChecked(false);
        Tx[n].DBCBStatus->setEnabled(aberto);
    }
    // Only an approved cost is paid.
    for (int n = 1; n <= Slots; ++n)
        Tx[n].CB_Pgto->setEnabled(campoSlot(n, "Status").asString() == u"APROVADO"_s && semData(n));
}

// A special write-off has a payment date as well, so its slot also gets the cancel tick.
void TF_TruckCusto::HabilitaCancelamentos()
{
    for (int n = 1; n <= Slots; ++n) {
        // A tick left from an edit that was cancelled still counts.
        const bool pago = !semData(n);
        Tx[n].CB_Canc->setEnabled(pago);
        if (!pago)
            Tx[n].CB_Canc->setChecked(false);
    }
}

// Takes back the reais of a slot that could be paid but is not ticked. Without this, an amount
// worked out for a tick since removed would stay, and the slot would count as having reais in
// semReais. Disabled ticks are passed over, since the user could not have set them in this edit.
void TF_TruckCusto::LimpaReaisDesmarcados()
{
    if (Navegando())
        return;
    for (int n = 1; n <= Slots; ++n) {
        const QCheckBox* b = Tx[n].CB_Pgto;
        if (!b->isChecked() && b->isEnabled() && semData(n))
            campoSlot(n, "Reais").clear();
    }
}

bool TF_TruckCusto::CancelaPagamentos()
{
    return CancelaPagamentosSlots(u"\r\r"_s);
}

namespace {

// Kept at full precision, not taken to cents.
double reaisBrutos(double valor, double taxa)
{
    // 100.55 at 5.4321 stays 546.197655 and does not become 546.20.
    return double(static_cast<long double>(valor) * taxa);
}

} // namespace

// The server's date is fetched before the payments are made. TaxaPagamento goes in by address,
// starting from 0, so that the rate used in this round is left there.
bool TF_TruckCusto::PagaSlots()
{
    PegaDataServidor();
    TaxaPagamento = 0;
    return PagaSlotsMarcados(reaisBrutos, {"Reais"}, &TaxaPagamento);
}

double TF_TruckCusto::PegaTaxaPagamento(int moeda)
{
    return PegaTaxaSlot(moeda);
}

// Reference and code are read from the current row of qyMaster, so that row must not move while
// the screen is open.
custo::TelaCusto::DonoPagamento TF_TruckCusto::DonoBanco() const
{
    db::Query& master = session().truck().qyMaster;
    return {master.fieldByName(u"Mat_RefMaster"_s).asString(), master.fieldByName(u"Mat_Codigo"_s).asString()};
}

// Must come after PagaSlots: both the total of the paid slots and UltimaDataPgto are results of
// this save's payments.
bool TF_TruckCusto::LancaBancoSlots()
{
    return LancaBanco(TotalSlotsPagos(), UltimaDataPgto);
}

// The window title, set by AbreCustosMaster, becomes part of the text passed on;
// SB_DetalhePgtoClick builds the same text.
bool TF_TruckCusto::LancaBanco(double total, const QDate& data)
{
    return TelaCusto::LancaBanco(windowTitle() + u" - "_s + Tr(u"Pagamento"_s), total, data);
}

void TF_TruckCusto::SB_DetalhePgtoClick()
{
    DetalhePagamento(windowTitle() + u" - "_s + Tr(u"Pagamento"_s));
}

// ---------------------------------------------------------------- special write-off

void TF_TruckCusto::SB_BxEspeClick()
{
    db::Query& q = qyCusto();
    // The write-off opens and posts its own edit, so one already in progress would be saved along
    // with it, without the checks of SB_GravarClick.
    if (!Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    if (!TemNivel(u"31"_s))
        return;
    // It rewrites every slot's payment: the close and audit locks and the
    // edit guard of Editar hold for it too.
    if (!ConfereTravas())
        return;
    {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoCustoMaster(q.fieldByName(u"Cum_Codigo"_s).asInteger()))
            return;
    }
    BaixaEspecial();
}

// Works as a switch: a master without a special write-off gets one, a master with one has it
// cancelled, each after a question.
void TF_TruckCusto::BaixaEspecial()
{
    UltimaDataPgto = QDate();
    Parar.clear();
    const QString confirma = u"   "_s + Tr(u"Confirma ?"_s);
    if (!TemBaixaEspecial()) {
        if (MD.execute(Tr(u"Baixa Especial"_s) + confirma, ui::mkWarning, PegaIdioma(), ui::Buttons::YesNo)
            != ui::mrYes)
            return;
        AplicaBaixaEspecial();
        // When a rate was not given, the slots handled before the stop are already posted.
        // Cancelling takes them back; as there was no special write-off before, it touches only
        // those of this run.
        if (!Parar.isEmpty())
            CancelaBaixaEspecial();
        return;
    }
    if (MD.execute(Tr(u"Cancelamento"_s) + u" "_s + Tr(u"Baixa Especial"_s) + confirma, ui::mkConfirmation,
                   PegaIdioma(), ui::Buttons::YesNo)
        == ui::mrYes)
        CancelaBaixaEspecial();
}

// Each slot without reais gets the date and the user, also one without value, which just gets no
// rate. A slot in the local currency takes rate 1; another with a value takes the rate of its
// currency. The rate and the date are written slot by slot, because PegaTaxaBaixaEspecial looks
// for them in the slots already done.
void TF_TruckCusto::AplicaBaixaEspecial()
{
    db::Query& q = qyCusto();
    const int local = moeda::marcadas(session().connection()).local;
    PegaDataServidor();
    q.edit();
    CarimbaRegistro(q, u"Cum"_s);
    const TF_Constantes& c = session().constantes();
    for (int n = 1; n <= Slots; ++n) {
        double taxa = 0;
        if (semReais(n) && semData(n)) {
            const int moeda = campoSlot(n, "Md").asInteger();
            if (moeda == local)
                taxa = 1;
            else if (!semValor(n)) {
                // A currency no longer active is not in the picker: its
                // symbol is read from the currency itself.
                QString sigla = Tx[n].DBMoeda->currentText();
                if (sigla.isEmpty())
                    sigla = PegaSiglaMoeda(moeda);
                taxa = PegaTaxaBaixaEspecial(moeda, sigla);
                if (!Parar.isEmpty())
                    break;
            }
        }
        // A slot with reais was paid in the ordinary way and keeps its payment as it is.
        if (!semReais(n))
            continue;
        // Without a new rate the stored one stays; 0 is not written over it.
        if (taxa > 0)
            campoSlot(n, "Taxa").setAsFloat(taxa);
        campoSlot(n, "PgtoDt").setAsDate(c.HojeServidor);
        campoSlot(n, "PgtoUsu").setAsString(c.ENome);
    }
    // Reached after a break too, so a stopped run is saved in part and BaixaEspecial undoes it.
    q.post();
}

// With slots 2 and 5 in the same foreign currency, slot 2 asks and is given, say, 5.10 and a date;
// slot 5 then finds that rate and asks nothing. Ordinary payments carry reais and are passed over,
// so their rates are not reused.
double TF_TruckCusto::PegaTaxaBaixaEspecial(int moeda, const QString& sigla)
{
    // One rate per currency: a slot already written off in it gives its own.
    for (int n = 1; n <= Slots; ++n) {
        const double taxa = campoSlot(n, "Taxa").asFloat();
        if (semReais(n) && !semData(n) && taxa > 0 && campoSlot(n, "Md").asInteger() == moeda)
            return taxa;
    }
    double taxa = 0;
    if (PerguntaTaxa(Tr(u"Taxa"_s) + u"  "_s + sigla, &taxa))
        return taxa;
    // The 0 returned alone would not tell the caller to stop; a text in Parar does.
    Parar = u"abort"_s;
    return 0;
}

void TF_TruckCusto::CancelaBaixaEspecial()
{
    db::Query& q = qyCusto();
    PegaDataServidor();
    q.edit();
    CarimbaRegistro(q, u"Cum"_s);
    for (int n = 1; n <= Slots; ++n) {
        // Ordinary payments have reais and open slots have no date, so only special write-offs go
        // on to the clearing below.
        if (!semReais(n) || semData(n))
            continue;
        campoSlot(n, "Taxa").clear();
        campoSlot(n, "PgtoDt").clear();
    }
    q.post();
}

// ---------------------------------------------------------------- concept rows

namespace {

db::Query& qyConceito()
{
    return session().truck().qyCusMasNew;
}

db::Field campoConceito(const char* campo)
{
    return qyConceito().fieldByName(QLatin1String(campo));
}

// A closed query counts as browsing, so callers need only ask whether a row is being edited.
bool conceitoNavegando()
{
    const db::DsState s = qyConceito().state();
    return s == db::DsState::Browse || s == db::DsState::Inactive;
}

} // namespace

// The currency table is joined twice, once for the currency of the cost and once for that of the
// payment, hence the aliases for the two symbols. The joins are outer ones because a row not yet
// paid has no payment currency and must still be listed.
void TF_TruckCusto::AbreConceitos()
{
    db::Query& q = qyConceito();
    q.close();
    q.SQL = QStringList{
        u"SELECT *, MdOri.Mo_Sigla as MdOri, MdPgt.Mo_Sigla as MdPgt from S_CustoMasterNew"_s,
        u"LEFT OUTER JOIN A_Moeda as MdOri ON Cmn_Moeda     = MdOri.Mo_Codigo"_s,
        u"LEFT OUTER JOIN A_Moeda as MdPgt ON Cmn_PgtoMoeda = MdPgt.Mo_Codigo"_s,
        u"LEFT OUTER JOIN TxOutClasse ON Cmn_Classe = To_Codigo"_s,
        u"where Cmn_CodMaster = :ppMas"_s,
        u"ORDER BY Cmn_Nome, Cmn_Valor"_s,
    };
    q.paramByName(u"ppMas"_s).setAsInteger(session().truck().qyMaster.fieldByName(u"Mat_Codigo"_s).asInteger());
    q.open();
}

void TF_TruckCusto::ContaConceitos(int codigo)
{
    ContaLinhas(u"S_CustoMasterNew"_s, u"CodMaster"_s,
                session().truck().qyMaster.fieldByName(u"Mat_Codigo"_s).asInteger(), codigo);
}

// Each check either passes or throws SilentAbort, which keeps the navigator from acting. The order
// matters: questions and stamp come after the refusals, so nobody confirms a deletion that is then
// refused for a payment, and the row is stamped only when its save may go on.
void TF_TruckCusto::DBNav_NewBeforeAction(ui::DBNavigator::Button b)
{
    using N = ui::DBNavigator;
    db::Query& q = qyConceito();
    // Does not return: after the message it throws, so the lines below a refusal can rely on its
    // condition being false.
    auto recusa = [this](const QString& texto, int tipo) {
        MD.execute(texto, tipo, PegaIdioma());
        throw db::SilentAbort();
    };
    const QString modoEI = textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir.");
    // An inserted row has no stored version to compare with, so the edit guard is asked only for a
    // changed row and for a deletion.
    if ((b == N::nbPost && q.state() == db::DsState::Edit) || b == N::nbDelete) {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoCustoMasterNew(campoConceito("Cmn_Codigo").asInteger()))
            throw db::SilentAbort();
    }
    const TF_Constantes& c = session().constantes();
    if (c.EdTaxaContabil == u"False"_s)
        recusa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Classificação Conceitos"_s), ui::mkInformation);
    if (c.EdTemp == u"TruckQORCOLOMBIA"_s && c.ENome != ContaReservada())
        recusa(u"Necesario cadastrar COSTO en la pantalla Original para SIIGO"_s, ui::mkInformation);
    // Slots and concept rows are not edited together; DBNav_NewClick does the reverse by disabling
    // SB_Editar during a concept edit.
    if (qyCusto().state() == db::DsState::Edit)
        recusa(windowTitle() + u"\r\r"_s + modoEI, ui::mkInformation);
    if (LinhasSelecionadas().size() > 1)
        recusa(custo::somenteUmConceito(), ui::mkInformation);
    if (b == N::nbEdit && campoConceito("Cmn_Codigo").asInteger() < 1)
        recusa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkError);
    // A paid row cannot be edited or deleted; its payment has to be cancelled first, with
    // SB_DelPgto.
    const QDate pago = campoConceito("Cmn_PgtoData").asDate();
    if ((b == N::nbEdit || b == N::nbDelete) && !pago.isNull())
        recusa(campoConceito("Cmn_Nome").asString() + u":   "_s + Tr(u"Pagamento"_s) + u" = "_s
                   + text::formatDate(pago),
               ui::mkError);
    if (b == N::nbInsert && !conceitoNavegando())
        recusa(modoEI, ui::mkInformation);
    if (b == N::nbPost && !ConfereLinha())
        throw db::SilentAbort();
    if (b == N::nbDelete) {
        if (!conceitoNavegando())
            recusa(modoEI, ui::mkInformation);
        // Both questions need a yes; any other answer to either leaves the row in place.
        for (const QString& pergunta : {Tr(u"DESEJA EXCLUIR ?"_s),
                                        textoMsg(&TF_Msg::Ms_RealExcluir, "DESEJA REALMENTE EXCLUIR ?")})
            if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
                throw db::SilentAbort();
    }
    if (!ConfereTravas())
        throw db::SilentAbort();
    if (b == N::nbPost) {
        CarimbaRegistro(q, u"Cmn"_s);
        EnviaIntegracao(u"custo_master_new"_s);
    }
}

void TF_TruckCusto::DBNav_NewClick(ui::DBNavigator::Button b)
{
    using N = ui::DBNavigator;
    db::Query& q = qyConceito();
    // AbreConceitos lists rows by this code, so a row saved without it would vanish from the list.
    if (b == N::nbInsert)
        campoConceito("Cmn_CodMaster").setAsInteger(qyCusto().fieldByName(u"Cum_CodMaster"_s).asInteger());
    // While a concept row is open, the grid is off so that the current row cannot change under the
    // editors, and the slot buttons are off so that no second edit starts.
    const bool editando = !conceitoNavegando();
    DBGrid_New->setEnabled(!editando);
    SB_Editar->setEnabled(!editando);
    SB_BxEspe->setEnabled(!editando);
    // Reopened because the currency symbols come from the joins and the order depends on name and
    // value. The code is read first, since after the reopening the current row may be another.
    if (b == N::nbPost || b == N::nbDelete) {
        const int codigo = campoConceito("Cmn_Codigo").asInteger();
        AbreConceitos();
        ContaConceitos(codigo);
    }
    StatusPanel[1]->setText(session().truck().ModoCusMasNew);
    Q_UNUSED(q);
}

void TF_TruckCusto::SB_TaxaNewClick()
{
    custo::pegaClasse(this, MD, conceitoNavegando(), campoConceito("Cmn_Nome"), campoConceito("Cmn_Classe"));
}

void TF_TruckCusto::SB_ForneNewClick()
{
    custo::pegaFornecedor(this, MD, conceitoNavegando(), campoConceito("Cmn_ForneCod"),
                          campoConceito("Cmn_ForneNome"));
}

// The special write-off works on the slots only, so its button is hidden on the concept page.
void TF_TruckCusto::PaginaMudou(int indice)
{
    if (PaginaPode(indice))
        SB_BxEspe->setVisible(PageControl1->currentWidget() != TS_New);
}

// ---------------------------------------------------------------- paying concept rows

void TF_TruckCusto::SB_PagarClick()
{
    db::Query& master = session().truck().qyMaster;
    // Paying rewrites the rows' payment: the close and audit locks hold for it.
    if (!PagaLinhas({u"S_CustoMasterNew"_s, master.fieldByName(u"Mat_TipoExpImp"_s).asString(),
                     master.fieldByName(u"Mat_RefMaster"_s).asString(), [this] { return ConfereTravas(); }}))
        return;
    AbreConceitos();
    // last() needs a non-empty list, so this must stay behind the early return for a payment that
    // was not made.
    ContaConceitos(Selecionados.last().codigo);
}

void TF_TruckCusto::SB_DelPgtoClick()
{
    // Cancelling rewrites the row's payment: the close and audit locks hold for it.
    if (CancelaPagamentoLinha(u"S_CustoMasterNew"_s, [this] { return ConfereTravas(); }))
        ContaConceitos(0);
}

// The edit is dropped before FimEdicao, so the screen returns to its resting state with the stored
// values in the row.
void TF_TruckCusto::SB_CancelarClick()
{
    TaxaPagamento = 0;
    if (!Navegando())
        qyCusto().cancel();
    FimEdicao();
}

// ---------------------------------------------------------------- opener

bool AbreCustosMaster(QWidget& owner)
{
    db::Query& master = session().truck().qyMaster;
    if (!MasterNavegandoComChave())
        return false;
    const int codigo = CodigoMasterAberto();
    db::Query& q = qyCusto();
    q.close();
    q.SQL = QStringList{u"SELECT * from S_CustoMaster"_s, u"where Cum_CodMaster = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    // On the first opening for a master, an empty row is created and posted at once, even if the
    // user then only looks. The screen thus works on a stored row, in Edit and not in Insert,
    // which is the state that the edit guard in SB_GravarClick and MarcaOrigemSlot test for.
    if (q.isEmpty() || q.fieldByName(u"Cum_Codigo"_s).asInteger() <= 0) {
        q.append();
        q.fieldByName(u"Cum_CodMaster"_s).setAsInteger(codigo);
        q.post();
    }
    TF_TruckCusto f(&owner);
    f.setWindowTitle(owner.windowTitle() + u" - "_s + Tr(u"Custos"_s) + u" Master"_s);
    // Set before the screen shows, because SugereMoedaLado depends on it.
    f.EditExpImp = master.fieldByName(u"Mat_TipoExpImp"_s).asString();
    ui::showModal(f);
    q.close();
    return true;
}

QToolButton* BotaoCustosMaster(QWidget& editor, QWidget* pai)
{
    QToolButton* b = ui::textButton(pai, "SB_CusMas", u"Custos"_s, u"Custos"_s);
    // The editor is also the context of the connection, so Qt drops the connection when the editor
    // is destroyed and the captured reference is not used after that.
    QObject::connect(b, &QToolButton::clicked, &editor, ui::guard([&editor] {
        // A field being typed on the master is taken before the check.
        if (auto* painel = editor.findChild<QWidget*>(u"Panel1"_s))
            painel->setFocus();
        AbreCustosMaster(editor);
    }));
    return b;
}

// The print options open only in Browse; an edit, an insert and a closed query all get the same
// message.
void TF_TruckCusto::SB_PrintClick()
{
    if (session().truck().DS_CusMas.state() != db::DsState::Browse) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    TF_TruckCusto_PrePDF opcoes(this);
    ui::showModal(opcoes);
}
