/*
 * Keeps the exchange rates of the charge slots up to date on the current row of the shared charges
 * query. Opening the screen runs the same three steps the buttons offer: put the row in edit,
 * fetch the latest rates, save. The state of the query, read through Navegando, decides what each
 * button may do, and FimEdicao brings the buttons back once an edit has ended. A save passes a
 * conflict check and a value and currency check before it posts; when one refuses, the row stays
 * in edit and FormCloseQuery has to settle it.
 */
#include "billing/U_AdicionalTaxas.h"

#include "billing/U_Adicional.h"
#include "calendar/U_Periodo.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using cadastro::textoMsg;

namespace {

// The query belongs to the session, not to this form, so an edit begun here must be posted or
// cancelled before the form goes.
db::Query& taxas()
{
    return session().serv().qyAdicional;
}

// The returned field can be written as well as read; PegaTaxasAtuais sets and clears rates through
// it.
db::Field campoSlot(int n, const char* campo)
{
    return taxas().fieldByName(slot::coluna(u"Adc"_s, n, QLatin1String(campo)));
}

} // namespace

// With keys 10 (rate 5.10), 12 (5.20) and 15 (0) for a currency, the inner select finds 12 and the
// result is 5.20. Without a usable row MAX is NULL, the comparison matches nothing and the empty
// result converts to 0.
double UltimaTaxa(db::Connection& conn, int moeda)
{
    return conn.scalar(u"SELECT TxDt_Taxa from A_TaxasDet\n"
                       u"where TxDt_Codigo = (SELECT MAX(TxDt_Codigo) from\n"
                       u"A_TaxasDet where TxDt_Moeda = :pp1 and TxDt_Taxa > 0)"_s,
                       {{u"pp1"_s, moeda}})
        .toDouble();
}

TF_AdicionalTaxas::TF_AdicionalTaxas(QWidget* owner) : ui::Form(owner, "F_AdicionalTaxas", u"Alterações Taxas"_s)
{
    db::DataSource* fonte = &session().serv().DS_Adicional;
    // Binds a box to one column of slot n. Name and value are created read-only, the rate is the
    // one box open to typing.
    auto edit = [](QWidget* pai, const char* nome, int n, const char* campo, bool leitura) {
        ui::DBEdit* e = EditSlotTaxa(pai, n, nome, campo);
        e->setReadOnly(leitura);
        return e;
    };

    PanelBotoes = ui::named(new QFrame(this), "PanelBotoes");
    PanelBotoes->setFocusPolicy(Qt::StrongFocus);
    SB_Editar = ui::textButton(PanelBotoes, "SB_Editar", u"Editar"_s, u"Editar"_s);
    SB_Gravar = ui::textButton(PanelBotoes, "SB_Gravar", u"Gravar"_s, u"Gravar"_s);
    SB_Cancelar = ui::textButton(PanelBotoes, "SB_Cancelar", u"Cancelar"_s, u"Cancelar"_s);
    SB_PegaTaxa = ui::textButton(PanelBotoes, "SB_PegaTaxa", QString(), QString());
    SB_Calendario = ui::textButton(PanelBotoes, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(PanelBotoes, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    BB_Fechar = ui::named(new QPushButton(u"Fechar"_s, PanelBotoes), "BB_Fechar");
    auto* botoes = new QHBoxLayout(PanelBotoes);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Editar, SB_Gravar, SB_Cancelar, SB_PegaTaxa,
                                                      SB_Calendario, SB_Calculadora})
        botoes->addWidget(w);
    botoes->addStretch();
    botoes->addWidget(BB_Fechar);

    auto* original = ui::named(new QGroupBox(u"VALOR ORIGINAL:"_s, this), "GB_Original");
    auto* conversao = ui::named(new QGroupBox(u"Taxa Conversão"_s, this), "GB_Conversao");
    auto* gradeOri = new QGridLayout(original);
    auto* gradeTx = new QVBoxLayout(conversao);
    slot::paraCada([&](int n) {
        Slot& s = Tx[n];
        s.DBText = edit(original, "DBText", n, "Nome", true);
        s.VL = edit(original, "VL", n, "VlrOri", true);
        s.VL->setDisplayFormat(u"###,###,##0.00"_s);
        s.M = new ui::DBLookupCombo(original);
        s.M->setObjectName(u"M"_s + QString::number(n));
        // The list is bound to the row to show its currency, so a choice made in it would be
        // written there; eventFilter keeps input away from it.
        s.M->setDataSource(fonte);
        s.M->setDataField(slot::coluna(u"Adc"_s, n, u"Md"_s));
        s.M->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
        s.Tx = edit(conversao, "Tx", n, "Taxa", false);
        s.Tx->setDisplayFormat(u"###,###,##0.000000"_s);
        gradeOri->addWidget(s.DBText, n, 0);
        gradeOri->addWidget(s.VL, n, 1);
        gradeOri->addWidget(s.M, n, 2);
        gradeTx->addWidget(s.Tx);
        // eventFilter sees the events of these two controls first: both report focus, and the
        // currency list also loses its mouse, key and wheel input.
        for (QWidget* w : std::initializer_list<QWidget*>{s.VL, s.M})
            w->installEventFilter(this);
    });
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(original, 1);
    corpo->addWidget(conversao);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 300, 90);
    auto* box = new QVBoxLayout(this);
    box->addWidget(PanelBotoes);
    box->addLayout(corpo, 1);
    box->addWidget(StatusBar1);

    const std::pair<QToolButton*, void (TF_AdicionalTaxas::*)()> cliques[] = {
        {SB_Editar, &TF_AdicionalTaxas::SB_EditarClick},
        {SB_Gravar, &TF_AdicionalTaxas::SB_GravarClick},
        {SB_Cancelar, &TF_AdicionalTaxas::SB_CancelarClick},
        {SB_PegaTaxa, &TF_AdicionalTaxas::SB_PegaTaxaClick}};
    // The member pointer is copied into the lambda because the table it comes from ends with the
    // constructor.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, [this] { close(); });
    SB_Gravar->setEnabled(false);
    SB_Cancelar->setEnabled(false);
    registerTexts();
}

void TF_AdicionalTaxas::FormShow()
{
    session().cad1().AbreMoedasAtivas();
    // Billed on a live notice, received or empty: the slot keeps its rate.
    const slot::Marcas cobrados = slot::cobrados(
        session().connection(), db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt());
    // Disabling is more than display: PegaTaxasAtuais skips a slot whose rate box is disabled.
    // This loop must therefore run before the rates are fetched below.
    slot::paraCada([&](int n) {
        if (slot::estado(taxas(), n, cobrados) == slot::Estado::Aberto)
            return;
        for (QWidget* w : std::initializer_list<QWidget*>{Tx[n].VL, Tx[n].M, Tx[n].Tx})
            w->setEnabled(false);
    });
    MostraModo();
    static const char* const legendas[] = {"Pegar e Alterar a taxa de conversão da Moeda",
                                           "Get and Change Currency Conversion Rate",
                                           "Obtener y cambiar la tasa de conversión de moneda"};
    // Language 2 takes the second caption. Anything outside 1 to 3, and a text that is no number,
    // falls back to the first.
    const int idioma = session().constantes().EdTraducao.toInt();
    SB_PegaTaxa->setText(QString::fromUtf8(legendas[idioma >= 1 && idioma <= 3 ? idioma - 1 : 0]));
    // Every opening refreshes the open slots' rates and saves them before
    // the user acts.
    SB_EditarClick();
    // Relies on the edit just begun; in browse mode it would show a message and fetch nothing.
    SB_PegaTaxaClick();
    SB_GravarClick();
}

// True when no change is pending. A closed query counts as browsing, so closing the form does not
// ask about it.
bool TF_AdicionalTaxas::Navegando() const
{
    const db::DsState s = taxas().state();
    return s == db::DsState::Browse || s == db::DsState::Inactive;
}

void TF_AdicionalTaxas::MostraModo()
{
    StatusPanel[1]->setText(session().serv().ModoAdicional);
}

void TF_AdicionalTaxas::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

void TF_AdicionalTaxas::SB_EditarClick()
{
    PanelBotoes->setFocus();
    SB_Editar->setEnabled(false);
    SB_Gravar->setEnabled(true);
    SB_Cancelar->setEnabled(true);
    taxas().edit();
    MostraModo();
}

void TF_AdicionalTaxas::SB_PegaTaxaClick()
{
    if (Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    PegaTaxasAtuais();
}

// Writes the rates into the row in edit only; SB_GravarClick posts them. Slots without a value,
// with a receipt date or with a disabled rate box keep what they have.
void TF_AdicionalTaxas::PegaTaxasAtuais()
{
    const QString local = session().constantes().EdLocSigla;
    slot::paraCada([&](int n) {
        if (campoSlot(n, "VlrOri").asFloat() == 0 || !campoSlot(n, "RecDt").isNull())
            return;
        const int moeda = campoSlot(n, "Md").asInteger();
        // The local currency is recognised by its symbol and takes rate 1 without a query,
        // whatever the rates table holds for it.
        const double taxa = SiglaMoeda(moeda) == local ? 1.0 : UltimaTaxa(session().connection(), moeda);
        if (!Tx[n].Tx->isEnabled())
            return;
        // No registered rate leaves the field null instead of 0, so a missing rate is not stored
        // as a number.
        if (taxa > 0)
            campoSlot(n, "Taxa").setAsFloat(taxa);
        else
            campoSlot(n, "Taxa").clear();
    });
}

// Does nothing unless the row is in edit. Every refusal below returns with the edit still open, so
// the user can correct it or cancel.
void TF_AdicionalTaxas::SB_GravarClick()
{
    PanelBotoes->setFocus();
    db::Query& q = taxas();
    if (q.state() != db::DsState::Edit)
        return;
    // A charges save made meanwhile is not overwritten, nor overwrites this.
    {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoAdicional(q.fieldByName(u"Adc_Codigo"_s).asInteger()))
            return;
    }
    // A plain loop, since the first bad slot has to leave the whole method and a return inside a
    // paraCada lambda would leave that slot alone.
    for (int n = 1; n <= slot::Count; ++n) {
        const bool valor = campoSlot(n, "VlrOri").asFloat() != 0;
        const bool moeda = campoSlot(n, "Md").asInteger() > 0;
        const QString nome = campoSlot(n, "Nome").asString();
        // Value and currency go together: 150 without a currency is refused here, a currency with
        // value 0 just below. A slot with neither passes.
        if (valor && !moeda) {
            Informa(Tr(u"Falta Moeda para"_s) + u" "_s + nome);
            return;
        }
        if (moeda && !valor) {
            Informa(Tr(u"Valor Incorreto"_s) + u": "_s + nome);
            return;
        }
    }
    // An empty slot is stored as null, not 0. This waits until every slot has passed, so a refused
    // save leaves the values untouched.
    slot::paraCada([](int n) {
        if (campoSlot(n, "VlrOri").asFloat() == 0)
            campoSlot(n, "VlrOri").clear();
    });
    // The stamp has to be in the row before the post to be saved along with the rates.
    CarimbaRegistro(q, u"Adc"_s);
    try {
        q.post();
    } catch (...) {
        // The buttons return to browsing only if the failed post also ended the edit. Otherwise
        // save and cancel stay available for another try.
        if (Navegando())
            FimEdicao();
        throw;
    }
    FimEdicao();
    PanelBotoes->setFocus();
}

// May be called without an open edit; then only the buttons are brought back.
void TF_AdicionalTaxas::SB_CancelarClick()
{
    if (!Navegando())
        taxas().cancel();
    FimEdicao();
}

// Sets buttons and mode text only. The edit itself must already be posted or cancelled.
void TF_AdicionalTaxas::FimEdicao()
{
    SB_Editar->setEnabled(true);
    SB_Gravar->setEnabled(false);
    SB_Cancelar->setEnabled(false);
    MostraModo();
}

// Silent while browsing. During an edit it points the user to the charges editor and takes the
// focus out of the control.
void TF_AdicionalTaxas::EntraValor()
{
    if (Navegando())
        return;
    Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Usar"_s).toLower() + u" "_s + Tr(u"Taxas"_s) + u" "_s +
            Tr(u"Adicionais"_s));
    PanelBotoes->setFocus();
}

bool TF_AdicionalTaxas::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Guarded so that an exception does not travel through Qt's event handling. The false
        // below lets the control still process its focus event.
        ui::runGuarded([this] { EntraValor(); });
        return false;
    // The currency lists only show: a choice there would write the row.
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // True swallows the event for a currency list. The value boxes get false and handle it
        // themselves, being read-only already.
        return qobject_cast<ui::DBLookupCombo*>(watched) != nullptr;
    default:
        return ui::Form::eventFilter(watched, event);
    }
}

// Closes at once when nothing is pending. With an open edit, confirmaSaida decides, and a false
// from it keeps the form open.
bool TF_AdicionalTaxas::FormCloseQuery()
{
    if (Navegando())
        return true;
    if (!registro::confirmaSaida(taxas(), MD, false))
        return false;
    FimEdicao();
    return true;
}
