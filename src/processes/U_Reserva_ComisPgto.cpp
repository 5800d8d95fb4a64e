/*
 * Pays one commission slot in two steps and can take the payment back. Calcular validates the
 * typed date and rate and keeps the result in Calculo; Efetuar then posts the bank entry and
 * writes that result to the slot in one transaction. Apagar empties the same four payment columns.
 * They all work on the current row of the shared qyComi query, and the number in ppNrComi picks
 * the slot's columns, so the row must be positioned and ppNrComi and the labels filled before the
 * form is shown.
 */
#include "processes/U_Reserva_ComisPgto.h"
#include "platform/db/Sql.h"
#include "processes/U_Reserva_Comis.h"

#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "bank/U_LancaBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFormLayout>
#include <QFrame>
#include <QStatusBar>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {
db::Query& linhaComissao() { return session().fin().qyComi; }
} // namespace

TF_Reserva_ComisPgto::TF_Reserva_ComisPgto(QWidget* owner)
    : ui::Form(owner, "F_Reserva_ComisPgto", u"Comissão Cliente"_s)
{
    auto* box = new QVBoxLayout(this);
    Panel1 = PainelComissao(*this,
                            {{SB_Calcula, "SB_Calcula", "Calcular", "Calcular"},
                             {SB_Efetuar, "SB_Efetuar", "Efetuar Pagamento", "Efetuar Pagamento"},
                             {SB_Apagar, "SB_Apagar", "Apagar", "Apagar"}},
                            SB_Calendario, SB_Calculadora, SB_Fechar);
    box->addWidget(Panel1);
    CabecalhoComissao(*this, *box, L_Comis, ppNrComi);
    auto* campos = new QFormLayout;
    pVlrOri = named(new QLabel(this), "pVlrOri");
    pMdOri = named(new QLabel(this), "pMdOri");
    pStatus = named(new QLabel(this), "pStatus");
    DateEdit1 = named(new QLineEdit(this), "DateEdit1");
    EdTaxa = named(new QLineEdit(this), "EdTaxa");
    EdMoeda = named(new QLineEdit(this), "EdMoeda");
    EdMoeda->setReadOnly(true);
    L_Total = named(new QLabel(this), "L_Total");
    pTotal = named(new QLabel(this), "pTotal");
    campos->addRow(u"Valor"_s, pVlrOri);
    campos->addRow(u"Moeda"_s, pMdOri);
    campos->addRow(u"Status"_s, pStatus);
    campos->addRow(u"Data"_s, DateEdit1);
    campos->addRow(u"Taxa"_s, EdTaxa);
    campos->addRow(u"Moeda"_s, EdMoeda);
    campos->addRow(L_Total, pTotal);
    box->addLayout(campos);
    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 120);
    box->addWidget(StatusBar1);
    // Both start off: Efetuar waits for a successful Calcular, and Apagar for FormShow to find a
    // payment date on the slot.
    SB_Efetuar->setEnabled(false);
    SB_Apagar->setEnabled(false);
    // Wraps a member function so that its click runs inside ui::runGuarded. The inner lambda
    // copies f, because the click comes long after guarda has returned.
    auto guarda = [this](void (TF_Reserva_ComisPgto::*f)()) {
        return [this, f] { ui::runGuarded([&] { (this->*f)(); }); };
    };
    connect(SB_Calcula, &QToolButton::clicked, this, guarda(&TF_Reserva_ComisPgto::SB_CalculaClick));
    connect(SB_Efetuar, &QToolButton::clicked, this, guarda(&TF_Reserva_ComisPgto::SB_EfetuarClick));
    connect(SB_Apagar, &QToolButton::clicked, this, guarda(&TF_Reserva_ComisPgto::SB_ApagarClick));
    connect(SB_Fechar, &QToolButton::clicked, this, guarda(&TF_Reserva_ComisPgto::SB_FecharClick));
    registerTexts();
}

// Keeps the column suffix within 1 to 4 whatever the text: empty or non-numeric text converts to 0
// and becomes 1, and "7" becomes 4.
int TF_Reserva_ComisPgto::Slot() const { return qBound(1, ppNrComi->text().toInt(), 4); }

QString TF_Reserva_ComisPgto::Col(const char* campo) const { return ColunaComissao(campo, Slot()); }

void TF_Reserva_ComisPgto::FormShow()
{
    L_Total->setText(Tr(u"Total"_s).toUpper());
    setWindowTitle(Tr(u"Comissão Cliente"_s) + u" - House "_s +
                   db::currentValue(session().serv().qyServ, u"Sv_Referencia"_s).toString());
    StatusPanel[1]->setText(session().fin().ModoComi);
    // The payment date alone decides whether the slot counts as paid. With Calcular off, Efetuar
    // stays off too, since nothing else enables it, so a paid slot has to be cleared by Apagar
    // before it can be paid again.
    const QDate pago = linhaComissao().fieldByName(Col("DtPgto")).asDate();
    if (db::dateSet(pago)) {
        SB_Calcula->setEnabled(false);
        SB_Apagar->setEnabled(true);
        DateEdit1->setReadOnly(true);
        EdTaxa->setReadOnly(true);
    }
    db::Query m(&session().connection());
    m.SQL = QStringList{u"SELECT Mo_Codigo, Mo_Sigla from A_Moeda"_s, u"where Mo_Local =:ppMo"_s};
    m.paramByName(u"ppMo"_s).setValue(true);
    m.open();
    // Kept for SB_EfetuarClick, which stores it as the payment currency. With no currency marked
    // local it is 0 and the sign stays empty.
    MoedaLocal = m.isEmpty() ? 0 : m.fieldByName(u"Mo_Codigo"_s).asInteger();
    EdMoeda->setText(m.isEmpty() ? QString() : m.fieldByName(u"Mo_Sigla"_s).asString());
    // The commission is already in local currency, judged by comparing the two signs as text, so
    // the rate is filled in and locked.
    if (pMdOri->text() == EdMoeda->text()) {
        EdTaxa->setText(u"1,000"_s);
        EdTaxa->setReadOnly(true);
    }
    Panel1->setFocus();
}

void TF_Reserva_ComisPgto::SB_CalculaClick()
{
    Panel1->setFocus();
    if (!SB_Calcula->isEnabled())
        return;
    // The former result goes first: if validation fails below, Efetuar stays off and an earlier
    // calculation cannot be paid.
    Calculo = {};
    SB_Efetuar->setEnabled(false);
    db::Query& q = linhaComissao();
    PegaDataServidor();
    comissao::Pagamento p;
    // An empty text means valid, and p then holds the date and rate. The server date is fetched
    // just before because the check is made against HojeServidor.
    const QString erro =
        comissao::ValidaPagamento(q.fieldByName(Col("DtPgto")).asDate(), q.fieldByName(Col("Status")).asString(),
                                  DateEdit1->text(), EdTaxa->text(), session().constantes().HojeServidor, &p);
    if (!erro.isEmpty()) {
        MD.execute(erro, ui::mkInformation, PegaIdioma());
        return;
    }
    p.valor = comissao::CalculaComissao(q.fieldByName(Col("ValorOri")).asFloat(), p.taxa);
    // Efetuar pays from this copy and not from the edit boxes, so a date or rate changed
    // afterwards counts only once Calcular is pressed again.
    Calculo = p;
    pTotal->setText(text::formatFloat(u"###,##0.00 "_s, p.valor));
    SB_Efetuar->setEnabled(true);
}

// Reads the fields of the current row, so the moment of the call matters: after the columns are
// set for a payment, before they are cleared for a deletion.
QStringList TF_Reserva_ComisPgto::DetalhaPagamento() const
{
    db::Query& q = linhaComissao();
    return {Tr(u"Taxa"_s) + u": "_s + text::formatFloat(u"###,##0.000000"_s, q.fieldByName(Col("TxPgto")).asFloat()),
            Tr(u"Valor"_s) + u": "_s + text::formatFloat(u"###,##0.00"_s, q.fieldByName(Col("VlrPgto")).asFloat()),
            Tr(u"Moeda"_s) + u": "_s + PegaSiglaMoeda(q.fieldByName(Col("MdPgto")).asInteger()),
            Tr(u"Data"_s) + u": "_s + text::formatDate(q.fieldByName(Col("DtPgto")).asDate())};
}

void TF_Reserva_ComisPgto::RegistraPagamento()
{
    history::GravaAlteracaoHouse(*this, linhaComissao().fieldByName(u"Sc_CodServico"_s).asString(),
                                 u"U_Reserva_ComisPgtoDel"_s,
                                 QStringList{Tr(u"Pagamento"_s) + u" "_s + L_Comis->text() + u":"_s} +
                                     DetalhaPagamento());
}

// The details come from the caller because the row's payment fields are already empty when this
// runs.
void TF_Reserva_ComisPgto::RegistraCancelamentoPagamento(const QStringList& detalhe)
{
    history::GravaAlteracaoHouse(*this, linhaComissao().fieldByName(u"Sc_CodServico"_s).asString(),
                                 u"U_Reserva_ComisPgtoDel"_s,
                                 QStringList{Tr(u"Pagamento"_s) + u" "_s + Tr(u"Cancelado"_s) + u" "_s +
                                             L_Comis->text() + u":"_s} +
                                     detalhe);
}

// The payment and its deletion stamp the row like a save of the slot: a
// workstation that read the slot before cannot write its unpaid copy over
// the payment, its save ends in "Update failed".
static void CarimbaComissao(db::Query& q)
{
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    q.fieldByName(u"Sc_Usuario"_s).setAsString(c.ENome);
    q.fieldByName(u"Sc_UsuData"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"Sc_UsuHora"_s).setAsDateTime(c.AgoraServidor);
}

void TF_Reserva_ComisPgto::SB_EfetuarClick()
{
    Panel1->setFocus();
    if (!SB_Efetuar->isEnabled())
        return;
    if (MD.execute(Tr(u"Dados válidos"_s) + u", "_s + Tr(u"Confirma ?"_s), ui::mkConfirmation, PegaIdioma(),
                   ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    const QString ref = db::currentValue(session().serv().qyServ, u"Sv_Referencia"_s).toString();
    // The bank debit and the slot's payment are one unit: a slot that cannot
    // be written leaves no debit behind.
    db::Transaction unidade(session().connection());
    // Carries the dialog's outcome out of the inner block, so the dialog is destroyed before the
    // slot is written. A dialog closed without a posting returns with the unit uncommitted and the
    // slot untouched.
    bool lancado = false;
    {
        TF_LancaBanco b(this);
        // QString::number ignores the locale, so 1234.5 goes in as "1234.50"; Edit1 gets the same
        // amount formatted for reading.
        b.EdValor->setText(QString::number(Calculo.valor, 'f', 2));
        b.Edit1->setText(text::formatFloat(u"###,##0.00"_s, Calculo.valor));
        b.DEdData->setText(text::formatDate(Calculo.data));
        b.EdHist->setText(u"House: "_s + ref + u" - "_s + Tr(u"Comissão"_s) + u" "_s + L_Comis->text());
        b.EdCheque->clear();
        b.EdCheque->setReadOnly(false);
        b.EdRef1->setText(u"COMI"_s + ref);
        b.EdDTA->setText(u"PG"_s);
        ui::showModal(b);
        lancado = b.lancado().has_value();
    }
    if (!lancado)
        return;
    db::Query& q = linhaComissao();
    q.edit();
    q.fieldByName(Col("TxPgto")).setAsFloat(Calculo.taxa);
    q.fieldByName(Col("VlrPgto")).setAsFloat(Calculo.valor);
    q.fieldByName(Col("MdPgto")).setAsInteger(MoedaLocal);
    q.fieldByName(Col("DtPgto")).setAsDate(Calculo.data);
    // The stamp has to be set before PostaSlotComissao, which writes the stamp columns together
    // with the slot's own.
    CarimbaComissao(q);
    PostaSlotComissao(Slot());
    RegistraPagamento();
    unidade.commit();
    // Reached only after the commit. An exception on the way skips both, so the form stays open
    // with its calculation.
    close();
}

// Deletes the payment after the right and two confirmations have been checked, before any
// transaction starts. A refusal at either question leaves the row unedited.
void TF_Reserva_ComisPgto::SB_ApagarClick()
{
    Panel1->setFocus();
    if (!SB_Apagar->isEnabled() || !TemNivel(u"38"_s))
        return;
    for (const char* pergunta : {"DESEJA EXCLUIR ?", "DESEJA REALMENTE EXCLUIR ?"})
        if (MD.execute(Tr(QString::fromUtf8(pergunta)), ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) !=
            ui::mrYes)
            return;
    db::Query& q = linhaComissao();
    // Taken before the fields are cleared, or the history line would have no rate, value or date
    // to show.
    const QStringList detalhe = DetalhaPagamento();
    db::Transaction unidade(session().connection());
    q.edit();
    // Emptying DtPgto is what makes the slot unpaid again for FormShow and for the validation in
    // SB_CalculaClick.
    for (const char* c : {"TxPgto", "VlrPgto", "MdPgto", "DtPgto"})
        q.fieldByName(Col(c)).clear();
    CarimbaComissao(q);
    PostaSlotComissao(Slot());
    RegistraCancelamentoPagamento(detalhe);
    unidade.commit();
    close();
}

void TF_Reserva_ComisPgto::SB_FecharClick() { close(); }
