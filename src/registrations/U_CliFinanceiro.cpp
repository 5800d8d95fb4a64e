/*
 * Shows and edits one client's bank data over the shared query qyCliBco. FormShow passes the
 * client code to AbreCliente, which runs LeCliente and then AbreFinanceiroCliente; the order
 * matters, because the second step uses the code, fantasy name and seller codes the first leaves
 * in members. Edits go through the navigator, whose BeforeAction handler stamps the row and
 * records the change ahead of a post. FormCloseQuery asks before an unfinished edit is dropped.
 * The query qyBusca is only borrowed for short reads.
 */
#include "registrations/U_CliFinanceiro.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::DBNavigator;
using ui::named;

namespace {

// Builds the column name of a numbered account: N("ClFi_Banco", 2) gives "ClFi_Banco2". The number
// counts from 1, the control arrays from 0.
QString N(const char* stem, int n)
{
    return QString::fromLatin1(stem) + QString::number(n);
}

// One row for each kind of control, one column for each account. The constructor picks the rows by
// number: 0 is the group, 1 to 4 are bank, branch, account and beneficiary, 5 the person type, 6
// and 7 the label and field of the tax number. Moving a row would therefore give controls the
// wrong names. For example, kNomes[3][1] is "DBE_CC2".
const char* const kNomes[][TF_CliFinanceiro::kContas] = {
    {"GB_Conta1", "GB_Conta2", "GB_Conta3", "GB_Conta4"},
    {"DBE_Banco1", "DBE_Banco2", "DBE_Banco3", "DBE_Banco4"},
    {"DBE_Agencia1", "DBE_Agencia2", "DBE_Agencia3", "DBE_Agencia4"},
    {"DBE_CC1", "DBE_CC2", "DBE_CC3", "DBE_CC4"},
    {"DBE_Bene1", "DBE_Bene2", "DBE_Bene3", "DBE_Bene4"},
    {"DBCB_PFPJ1", "DBCB_PFPJ2", "DBCB_PFPJ3", "DBCB_PFPJ4"},
    {"L_CNPJ1", "L_CNPJ2", "L_CNPJ3", "L_CNPJ4"},
    {"DBE_CNPJ1", "DBE_CNPJ2", "DBE_CNPJ3", "DBE_CNPJ4"},
};

// These boxes aren't bound to a data source: LeCliente and AbreFinanceiroCliente fill them with
// setText, so they change only when one of those runs.
QLineEdit* mostra(QWidget* parent, const char* name)
{
    auto* e = named(new QLineEdit(parent), name);
    e->setReadOnly(true);
    return e;
}

} // namespace

TF_CliFinanceiro::TF_CliFinanceiro(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_CliFinanceiro"_s);
    setWindowTitle(u"Financeiro Cliente"_s);
    TDM_Geral& g = session().geral();
    // The fields, the stamp and the navigator all hang on this one source, so the buttons act on
    // the row that the fields show.
    db::DataSource* fonte = &g.DS_CliBco;

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // Lets the panel itself hold the focus; FormShow and the navigator handlers put it here so
    // that no data field keeps it.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    DBNavigator1 = named(new DBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->setVisibleButtons({DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel});
    ui::navigatorHints(DBNavigator1);
    SB_Cliente = ui::textButton(Panel1, "SB_Cliente", u"Cliente"_s, u"Inclusão de novo Cliente"_s);
    SB_Change = ui::textButton(Panel1, "SB_Change", u"Alteração"_s, u"Lista Alteração"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    BB_Fechar = named(new QPushButton(u"Fechar"_s, Panel1), "BB_Fechar");
    // Keeps Enter from pressing this button as a dialog's auto-default one, which would close the
    // screen while a field is being filled in.
    BB_Fechar->setAutoDefault(false);
    auto* painel = new QHBoxLayout(Panel1);
    painel->addWidget(DBNavigator1);
    painel->addWidget(SB_Cliente);
    painel->addWidget(SB_Change);
    painel->addWidget(SB_Calendario);
    painel->addStretch(1);
    painel->addWidget(BB_Fechar);

    GB_Cliente = named(new QGroupBox(u"Cliente:"_s, this), "GB_Cliente");
    E_Fanta = mostra(GB_Cliente, "E_Fanta");
    E_Nome = mostra(GB_Cliente, "E_Nome");
    GB_Importacao = named(new QGroupBox(u"Importação:"_s, GB_Cliente), "GB_Importacao");
    E_VendImpo = mostra(GB_Importacao, "E_VendImpo");
    E_ContImpo = mostra(GB_Importacao, "E_ContImpo");
    GB_Exportacao = named(new QGroupBox(u"Exportação:"_s, GB_Cliente), "GB_Exportacao");
    E_VendExpo = mostra(GB_Exportacao, "E_VendExpo");
    E_ContExpo = mostra(GB_Exportacao, "E_ContExpo");
    for (auto [grupo, vendedor, contato] : {std::tuple{GB_Importacao, E_VendImpo, E_ContImpo},
                                            std::tuple{GB_Exportacao, E_VendExpo, E_ContExpo}}) {
        auto* l = new QFormLayout(grupo);
        l->addRow(u"Vendedor:"_s, vendedor);
        l->addRow(u"Contato:"_s, contato);
    }
    auto* cliente = new QGridLayout(GB_Cliente);
    cliente->addWidget(new QLabel(u"Fantasia:"_s, GB_Cliente), 0, 0);
    cliente->addWidget(E_Fanta, 0, 1);
    cliente->addWidget(new QLabel(u"Razão Social:"_s, GB_Cliente), 1, 0);
    cliente->addWidget(E_Nome, 1, 1);
    // Side by side, and the four accounts in one row, so the whole record
    // fits a laptop's screen.
    auto* grupos = new QHBoxLayout;
    grupos->addWidget(GB_Importacao);
    grupos->addWidget(GB_Exportacao);
    cliente->addLayout(grupos, 2, 0, 1, 2);
    GB_Cliente->setEnabled(false);

    // Makes an edit bound to one column of the financial row. The last argument turns typing into
    // upper case, which is asked for the bank and the beneficiary but not for branch, account, tax
    // number or notes.
    auto campo = [this, fonte](QWidget* parent, const char* name, const QString& field, bool maiusculas) {
        auto* e = named(new ui::DBEdit(parent), name);
        e->setDataSource(fonte);
        e->setDataField(field);
        if (maiusculas)
            e->setCharCase(ui::DBEdit::Upper);
        return e;
    };
    auto* contas = new QGridLayout;
    for (int i = 0; i < kContas; ++i) {
        // The index i counts from 0 and n from 1: with i = 1 the group reads "Conta Nr 2" and its
        // bank field is bound to ClFi_Banco2.
        const int n = i + 1;
        GB_Conta[i] = named(new QGroupBox(u"Conta Nr "_s + QString::number(n), this), kNomes[0][i]);
        QGroupBox* gb = GB_Conta[i];
        DBE_Banco[i] = campo(gb, kNomes[1][i], N("ClFi_Banco", n), true);
        DBE_Agencia[i] = campo(gb, kNomes[2][i], N("ClFi_Agencia", n), false);
        DBE_CC[i] = campo(gb, kNomes[3][i], N("ClFi_CC", n), false);
        DBE_Bene[i] = campo(gb, kNomes[4][i], N("ClFi_Bene", n), true);
        DBCB_PFPJ[i] = named(new ui::DBComboBox(gb), kNomes[5][i]);
        DBCB_PFPJ[i]->setEntries({u"PJ"_s, u"PF"_s});
        DBCB_PFPJ[i]->setDataSource(fonte);
        DBCB_PFPJ[i]->setDataField(N("ClFi_PFPJ", n));
        L_CNPJ[i] = named(new QLabel(u"C.N.P.J."_s, gb), kNomes[6][i]);
        DBE_CNPJ[i] = campo(gb, kNomes[7][i], N("ClFi_CNPJ", n), false);
        auto* l = new QFormLayout(gb);
        l->addRow(u"Banco:"_s, DBE_Banco[i]);
        l->addRow(u"Agencia:"_s, DBE_Agencia[i]);
        l->addRow(u"Conta Corrente:"_s, DBE_CC[i]);
        l->addRow(u"Favorecido"_s, DBE_Bene[i]);
        l->addRow(u"Tipo"_s, DBCB_PFPJ[i]);
        l->addRow(L_CNPJ[i], DBE_CNPJ[i]);
        contas->addWidget(gb, 0, i);
    }
    DBE_Obs1 = campo(this, "DBE_Obs1", u"ClFi_Obs1"_s, false);
    DBE_Obs2 = campo(this, "DBE_Obs2", u"ClFi_Obs2"_s, false);

    ui::DBEdit* carimbo[3];
    GroupBox1 = cadastro::GrupoAlteracao(this, fonte, {u"ClFi_Usu"_s, u"ClFi_UsuData"_s, u"ClFi_UsuHora"_s},
                                         u"dd/MM/yyyy"_s, u"HH:mm:ss"_s, carimbo);
    // The array follows the order of the column names passed above: user, date, time. Changing
    // that order means changing these three assignments too.
    DBE_Usuario = carimbo[0];
    DBE_Data = carimbo[1];
    DBE_Hora = carimbo[2];
    // The group stays enabled so that a click on the last changer's name shows
    // the user's card; its fields are read-only.
    GroupBox1->setEnabled(true);
    DBE_Usuario->setToolTip(u"Detalhe usuário"_s);
    // The name is an edit field, not a button, so its mouse press is caught in eventFilter.
    DBE_Usuario->installEventFilter(this);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(GB_Cliente);
    box->addLayout(contas);
    box->addWidget(DBE_Obs1);
    box->addWidget(DBE_Obs2);
    box->addWidget(GroupBox1);
    box->addWidget(StatusBar1);

    DBNavigator1->setDataSource(fonte);
    // The first handler prepares a post and can stop it by throwing; the second refreshes the
    // display after a button.
    DBNavigator1->BeforeAction = [this](DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](DBNavigator::Button b) { DBNavigator1Click(b); };
    connect(DBNavigator1, &DBNavigator::resized, this, ui::guard([this] { MostraModo(); }));
    connect(SB_Cliente, &QToolButton::clicked, this, ui::guard([this] { SB_ClienteClick(); }));
    connect(SB_Change, &QToolButton::clicked, this, ui::guard([this] { SB_ChangeClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    registerTexts();
}

TF_CliFinanceiro::~TF_CliFinanceiro()
{
    // The query belongs to the session's data module and outlives this screen, so it has to be
    // closed here. The call goes through runGuarded because an exception leaving a destructor
    // would end the program.
    ui::runGuarded([] { session().geral().qyCliBco.close(); });
}

// May be called again for another client. If the code isn't found, LeCliente sets codigo_ to 0, so
// CodCliente() then returns 0 and not the code that was asked for.
void TF_CliFinanceiro::AbreCliente(int codigo)
{
    codigo_ = codigo;
    LeCliente();
    AbreFinanceiroCliente();
}

void TF_CliFinanceiro::LeCliente()
{
    db::Query& busca = session().geral().qyBusca;
    db::CloseOnExit fecha(busca);
    busca.close();
    busca.SQL = QStringList{u"SELECT Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_ContImpo, Cl_ContExpo, Cl_VendExpo, Cl_VendImpo"_s,
                            u"from Cliente where Cl_Codigo = :pp1"_s};
    busca.paramByName(u"pp1"_s).setAsInteger(codigo_);
    busca.open();
    const bool achou = !busca.isEmpty();
    // Gives an empty text when the client wasn't found, which also wipes what the boxes showed for
    // an earlier client.
    auto texto = [&](const char* c) { return achou ? busca.fieldByName(QString::fromLatin1(c)).asString() : QString(); };
    fanta_ = texto("Cl_Fanta");
    E_Fanta->setText(fanta_);
    E_Nome->setText(texto("Cl_Nome"));
    E_ContImpo->setText(texto("Cl_ContImpo"));
    E_ContExpo->setText(texto("Cl_ContExpo"));
    // The seller codes are only kept here; AbreFinanceiroCliente turns them into names. Without a
    // client they are 0.
    vendExpo_ = achou ? busca.fieldByName(u"Cl_VendExpo"_s).asInteger() : 0;
    vendImpo_ = achou ? busca.fieldByName(u"Cl_VendImpo"_s).asInteger() : 0;
    if (!achou)
        codigo_ = 0; // a client that is not there gets no financial row
}

void TF_CliFinanceiro::AbreFinanceiroCliente()
{
    TDM_Geral& g = session().geral();
    db::Query& q = g.qyCliBco;
    q.close();
    q.SQL = QStringList{u"SELECT * from CliFinanceiro"_s, u"where ClFi_CodCli = :Param"_s, u"Order by ClFi_CliFanta"_s};
    q.paramByName(u"Param"_s).setAsInteger(codigo_);
    q.open();
    // An empty result and a row without a positive ClFi_Codigo both count as having no financial
    // row. With codigo_ 57 and an empty result, a row with ClFi_CodCli 57 and the client's fantasy
    // name is inserted; with codigo_ 0 nothing is.
    if (codigo_ > 0 && (q.isEmpty() || q.fieldByName(u"ClFi_Codigo"_s).asInteger() <= 0)) {
        // The client's one financial row comes into being now, unstamped: no
        // one has entered financial data yet.
        db::Transaction unidade(session().connection());
        q.insert();
        q.fieldByName(u"ClFi_CodCli"_s).setAsInteger(codigo_);
        q.fieldByName(u"ClFi_CliFanta"_s).setAsString(fanta_);
        q.post();
        unidade.commit();
    }

    // The sellers by name; one not found leaves its box as it was.
    db::Query& busca = g.qyBusca;
    db::CloseOnExit fecha(busca);
    // Each pair ties a seller code to its box. The query is shared by both reads, so it is closed
    // before its SQL is set again.
    for (auto [vendedor, box] : {std::pair{vendExpo_, E_VendExpo}, std::pair{vendImpo_, E_VendImpo}}) {
        busca.close();
        busca.SQL = QStringList{u"SELECT Ve_Codigo, Ve_Fantasia from Vendedor"_s, u"where Ve_Codigo = :Param"_s};
        busca.paramByName(u"Param"_s).setAsInteger(vendedor);
        busca.open();
        if (!busca.isEmpty())
            box->setText(busca.fieldByName(u"Ve_Fantasia"_s).asString());
    }
}

void TF_CliFinanceiro::FormShow()
{
    setWindowTitle(cadastro::TraduzPalavras({u"Financeiro"_s, u"Cliente"_s}));
    for (int i = 0; i < kContas; ++i) {
        // Redoes the constructor's captions when the screen is shown: only the word "Conta" is
        // translated, the number is added afterwards, and the name of the tax number comes from
        // the session's constants.
        GB_Conta[i]->setTitle(Tr(u"Conta"_s) + u" Nr "_s + QString::number(i + 1));
        L_CNPJ[i]->setText(session().constantes().EdLoc_CNPJ);
    }
    // A property that was never set comes back invalid. No client is opened then, so one already
    // opened through AbreCliente stays.
    const QVariant codigo = property("CodCliente");
    if (codigo.isValid())
        AbreCliente(codigo.toInt());
    MostraModo();
    Panel1->setFocus();
}

// Copies the mode text at the moment of the call, so it must be called again after whatever
// changes the state of qyCliBco.
void TF_CliFinanceiro::MostraModo()
{
    StatusPanel[1]->setText(session().geral().ModoCliBco);
}

void TF_CliFinanceiro::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    Panel1->setFocus();
    if (button != DBNavigator::nbPost)
        return;
    db::Query& q = session().geral().qyCliBco;
    // A post while the row is only being browsed ends here. The exception leaves before the stamp
    // is written and before a change is recorded in the history.
    if (q.state() == db::DsState::Browse)
        throw db::SilentAbort();
    // Has to come before the stamp, which takes its date and time from HojeServidor and
    // AgoraServidor.
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    // The stamp is written while the row is still being edited, so the post that follows saves it
    // together with the user's changes.
    q.fieldByName(u"ClFi_Usu"_s).setAsString(c.ENome);
    q.fieldByName(u"ClFi_UsuData"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"ClFi_UsuHora"_s).setAsDateTime(c.AgoraServidor);
    // Filed under the client, not under the financial row.
    history::GravaAlteracaoCliente(*this, QString::number(codigo_), u"U_CliFinanceiro"_s);
}

// Does the same for every button, so the mode shown is also renewed after a cancel.
void TF_CliFinanceiro::DBNavigator1Click(DBNavigator::Button)
{
    MostraModo();
    StatusPanel[0]->clear();
    Panel1->setFocus();
}

void TF_CliFinanceiro::SB_ClienteClick()
{
    // Further down the financial query is closed and opened again, which would lose an unfinished
    // edit, so the button refuses unless the row is in browse state.
    if (session().geral().qyCliBco.state() != db::DsState::Browse) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."),
                   ui::mkInformation, PegaIdioma());
        return;
    }
    // The record shows the current row of the client query: the search that
    // opened this screen left it on the client; otherwise it is opened on it.
    db::Query& cliente = session().cad1().qyCliente;
    // The tests run from left to right, so the code is read only from an open query that has a
    // row. If the query stands on client 57 and codigo_ is 57, the rows of the search are kept; if
    // it stands on 58, they are replaced by the single row of client 57.
    const bool posicionada = cliente.active() && !cliente.isEmpty() && cliente.state() == db::DsState::Browse
                             && cliente.fieldByName(u"Cl_Codigo"_s).asInteger() == codigo_;
    if (!posicionada) {
        cliente.close();
        cliente.SQL = QStringList{u"SELECT * from Cliente"_s, u"where Cl_Codigo = :pp1"_s};
        cliente.paramByName(u"pp1"_s).setAsInteger(codigo_);
        cliente.open();
    }
    openScreen(u"TF_Cliente"_s, {{u"CodCliente"_s, QString::number(codigo_)}}, this);
    // Reads the client and the financial row again, since the names, contacts and seller codes
    // shown here come from the Cliente row that the other screen works on.
    LeCliente();
    AbreFinanceiroCliente();
    MostraModo();
}

void TF_CliFinanceiro::SB_ChangeClick()
{
    // A code below 1 covers both a screen on which no client was opened and a client that
    // LeCliente didn't find.
    if (codigo_ < 1) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"),
                   ui::mkInformation, PegaIdioma());
        return;
    }
    // Client code and "U_CliFinanceiro" are the pair under which DBNavigator1BeforeAction records
    // changes; the two calls must keep using the same values.
    history::MostraAlteracoesCliente(*this, QString::number(codigo_), u"U_CliFinanceiro"_s, fanta_);
}

void TF_CliFinanceiro::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_CliFinanceiro::DBE_UsuarioClick()
{
    MostraUsuario(DBE_Usuario->text());
}

bool TF_CliFinanceiro::eventFilter(QObject* watched, QEvent* event)
{
    // The press is only observed: it still goes on to the base class below, so the field reacts as
    // usual. The handler runs guarded because Qt doesn't support exceptions passing through its
    // event delivery.
    if (watched == DBE_Usuario && event->type() == QEvent::MouseButtonPress)
        ui::runGuarded([this] { DBE_UsuarioClick(); });
    return ui::Form::eventFilter(watched, event);
}

void TF_CliFinanceiro::BB_FecharClick()
{
    close();
}

bool TF_CliFinanceiro::FormCloseQuery()
{
    db::Query& q = session().geral().qyCliBco;
    // With the query closed or only browsing there is nothing to lose, so the screen closes
    // without a question.
    if (q.state() == db::DsState::Browse || !q.active())
        return true;
    const int resposta =
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir.") + u"\r"_s
                       + cadastro::textoMsg(&TF_Msg::Ms_DesejaSair, "Deseja sair ?"),
                   ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo);
    // An answer other than Yes keeps the screen open with the edit still going on.
    if (resposta != ui::mrYes)
        return false;
    // The edit is cancelled before closing is allowed, so the destructor finds no pending changes
    // when it closes the query.
    q.cancel();
    MostraModo();
    return true;
}
