/*
 * Edits the agenda columns of one process: its status, two follow-ups with a date and a
 * responsible user, an observation and a complexity grade. The editable fields are bound to the
 * shared qyAgenda, while the header, the history key and the e-mail read the process from qyServ,
 * so the caller must have both queries open on the same row. Control runs through the navigator:
 * its before-action step checks, stamps and logs a save, and its click step repaints the grade and
 * the mode. The name and cancel buttons write into the pending row, and nothing is stored until
 * the navigator saves.
 */
#include "processes/U_ReservaAgenda.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/ButtonOffWhile.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Motivo.h"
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
using ui::named;

namespace {

db::Query& agenda()
{
    return session().serv().qyAgenda;
}

// Reads from the process row, not from the agenda row; the two are separate queries over the same
// process.
QString servico(const char* coluna)
{
    return db::currentText(session().serv().qyServ, QLatin1String(coluna));
}

// The columns of a follow-up (1 or 2).
QString fup(int n, const char* sufixo)
{
    // The first arg fills %1 and the second %2, so fup(2, "UsuCo") gives "Sv_FollowUp2UsuCo".
    // Follow-up 1 and 2 can share their code because their columns differ only in this digit.
    return u"Sv_FollowUp%1%2"_s.arg(n).arg(QLatin1String(sufixo));
}

// True only while the agenda row is pending. A closed query counts as not editing, so the buttons
// that write fields can rely on this test alone.
bool editando()
{
    const db::Query& q = agenda();
    return q.active() && (q.state() == db::DsState::Edit || q.state() == db::DsState::Insert);
}

} // namespace

TF_ReservaAgenda::TF_ReservaAgenda(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_ReservaAgenda"_s);
    setWindowTitle(u"Agenda"_s);
    db::DataSource* fonte = &session().serv().DS_Agenda;
    db::DataSource* serv = &session().serv().DS_Serv;
    // Binds an edit to one column of the source given. The edits start as children of the form and
    // move into their group box when that box's layout adds them.
    const auto campo = [this](db::DataSource* ds, const char* nome, const char* coluna, bool leitura) {
        ui::DBEdit* e = named(new ui::DBEdit(this), nome);
        e->setDataSource(ds);
        e->setDataField(QLatin1String(coluna));
        if (leitura)
            e->setReadOnly(true);
        return e;
    };

    Panel1 = named(new QFrame(this), "Panel1");
    // A plain QFrame takes no focus from a click or Tab. The panel serves as the place where focus
    // is parked before a save, a pick or the closing, so that the field being typed in loses it
    // first.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    DBNavigator1 = named(new ui::DBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->setDataSource(fonte);
    // An agenda is columns of the process row: nothing to insert or delete.
    DBNavigator1->setVisibleButtons({ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel});
    ui::navigatorHints(DBNavigator1);
    SB_EMail = ui::textButton(Panel1, "SB_EMail", u"E-mail"_s, u"E-mail"_s);
    SB_ChangeHou = ui::textButton(Panel1, "SB_ChangeHou", u"Alteração"_s, u"Lista Alteração"_s);
    BB_Fechar = named(new QPushButton(u"Fechar"_s, Panel1), "BB_Fechar");
    registro::painelSuperior(Panel1, {}, DBNavigator1, {SB_EMail, SB_ChangeHou}, BB_Fechar);

    Label1 = named(new QLabel(u"Agenda"_s, this), "Label1");
    DBE_Referencia = campo(serv, "DBE_Referencia", "Sv_Referencia", true);
    DBE_Tipo = campo(serv, "DBE_Tipo", "Sv_Tipo", true);
    DBE_Cliente = campo(serv, "DBE_Cliente", "Sv_ClienteFanta", true);
    auto* cabeca = new QHBoxLayout;
    cabeca->addWidget(Label1);
    cabeca->addWidget(new QLabel(u"Ref. Embarque:"_s, this));
    cabeca->addWidget(DBE_Referencia);
    cabeca->addWidget(new QLabel(u"Tipo:"_s, this));
    cabeca->addWidget(DBE_Tipo);
    cabeca->addWidget(DBE_Cliente, 1);

    GB_Status = named(new QGroupBox(u"Status"_s, this), "GB_Status");
    DBE_StatusServico = campo(fonte, "DBE_StatusServico", "Sv_StatusServico", false);
    (new QHBoxLayout(GB_Status))->addWidget(DBE_StatusServico);

    // Builds one follow-up box and fills the members through the pointer references passed in. The
    // user name is read-only: it comes from the name button, which sets it together with the
    // user's code, so typing cannot separate the two.
    const auto followUp = [&](int n, QGroupBox*& gb, ui::DBEdit*& data, ui::DBEdit*& nome, QToolButton*& pega,
                              QToolButton*& cancela) {
        gb = named(new QGroupBox(u"Follow-up %1"_s.arg(n), this), n == 1 ? "GB_Fup1" : "GB_Fup2");
        data = campo(fonte, n == 1 ? "DBE_FollowUp1Dt" : "DBE_FollowUp2Dt", n == 1 ? "Sv_FollowUp1Dt" : "Sv_FollowUp2Dt",
                     false);
        data->setDisplayFormat(u"dd/MM/yyyy"_s);
        nome = campo(fonte, n == 1 ? "DBE_FollowUp1UsuNo" : "DBE_FollowUp2UsuNo",
                     n == 1 ? "Sv_FollowUp1UsuNo" : "Sv_FollowUp2UsuNo", true);
        pega = ui::textButton(gb, n == 1 ? "SB_NomeFUP1" : "SB_NomeFUP2", u"Nome"_s, u"Nome"_s);
        cancela = ui::textButton(gb, n == 1 ? "SB_CancFUP1" : "SB_CancFUP2", u"X"_s, u"Cancelar"_s);
        auto* l = new QHBoxLayout(gb);
        l->addWidget(data);
        l->addWidget(pega);
        l->addWidget(nome, 1);
        l->addWidget(cancela);
        // The number is captured by value because the connection outlives this call's parameter; a
        // reference would dangle by the time the button is clicked.
        connect(pega, &QToolButton::clicked, this, ui::guard([this, n] { SB_NomeClick(n); }));
        connect(cancela, &QToolButton::clicked, this, ui::guard([this, n] { SB_CancClick(n); }));
    };
    followUp(1, GB_Fup1, DBE_FollowUp1Dt, DBE_FollowUp1UsuNo, SB_NomeFUP1, SB_CancFUP1);
    followUp(2, GB_Fup2, DBE_FollowUp2Dt, DBE_FollowUp2UsuNo, SB_NomeFUP2, SB_CancFUP2);

    GB_Obs = named(new QGroupBox(u"Observação"_s, this), "GB_Obs");
    DBM_Observacao = named(new ui::DBMemo(GB_Obs), "DBM_Observacao");
    DBM_Observacao->setDataSource(fonte);
    DBM_Observacao->setDataField(u"Sv_Observacao"_s);
    (new QVBoxLayout(GB_Obs))->addWidget(DBM_Observacao);

    GB_Complexo = named(new QGroupBox(u"Complexidade"_s, this), "GB_Complexo");
    DBCB_Complexo = named(new ui::DBComboBox(GB_Complexo), "DBCB_Complexo");
    DBCB_Complexo->setDataSource(fonte);
    DBCB_Complexo->setDataField(u"Sv_Complexo"_s);
    // The empty entry lets a process have no grade. PintaComplexo compares these same texts, so a
    // grade added here also needs a colour there.
    DBCB_Complexo->setEntries({QString(), u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s});
    DBCB_Complexo->installEventFilter(this);
    SB_Motivo = ui::textButton(GB_Complexo, "SB_Motivo", u"Detalhe"_s, u"Detalhe"_s);
    auto* complexo = new QHBoxLayout(GB_Complexo);
    complexo->addWidget(DBCB_Complexo, 1);
    complexo->addWidget(SB_Motivo);

    GB_Alteracao = named(new QGroupBox(u"Alteração"_s, this), "GB_Alteracao");
    DBE_AgUsuario = campo(fonte, "DBE_AgUsuario", "Sv_AgUsuario", true);
    DBE_AgUsuData = campo(fonte, "DBE_AgUsuData", "Sv_AgUsuData", true);
    DBE_AgUsuHora = campo(fonte, "DBE_AgUsuHora", "Sv_AgUsuHora", true);
    auto* alteracao = new QHBoxLayout(GB_Alteracao);
    for (ui::DBEdit* e : {DBE_AgUsuario, DBE_AgUsuData, DBE_AgUsuHora})
        alteracao->addWidget(e);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);
    auto* grade = new QGridLayout;
    grade->addWidget(GB_Status, 0, 0, 1, 2);
    grade->addWidget(GB_Fup1, 1, 0);
    grade->addWidget(GB_Fup2, 1, 1);
    grade->addWidget(GB_Obs, 2, 0, 1, 2);
    grade->addWidget(GB_Complexo, 3, 0);
    grade->addWidget(GB_Alteracao, 3, 1);
    grade->setRowStretch(2, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(cabeca);
    box->addLayout(grade, 1);
    box->addWidget(StatusBar1);

    DBNavigator1->BeforeAction = [this](ui::DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](ui::DBNavigator::Button b) { DBNavigator1Click(b); };
    // The mode text is also refreshed when the navigator signals a resize, besides on opening and
    // after each navigator click.
    connect(DBNavigator1, &ui::DBNavigator::resized, this, ui::guard([this] { MostraModo(); }));
    connect(SB_EMail, &QToolButton::clicked, this, ui::guard([this] { SB_EMailClick(); }));
    connect(SB_ChangeHou, &QToolButton::clicked, this, ui::guard([this] { SB_ChangeHouClick(); }));
    connect(SB_Motivo, &QToolButton::clicked, this, ui::guard([this] { SB_MotivoClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, [this] { close(); });
    registerTexts();
}

TF_ReservaAgenda::~TF_ReservaAgenda() = default;

void TF_ReservaAgenda::FormShow()
{
    // The agenda names itself whatever the caller set.
    setWindowTitle(Tr(u"Serviço"_s) + u" "_s + Tr(u"Lançamento"_s) + u" - "_s + Tr(u"Agenda"_s));
    Label1->setText(Tr(u"Serviço"_s) + u" - "_s + Tr(u"Agenda"_s));
    DBE_AgUsuData->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBE_AgUsuHora->setDisplayFormat(u"HH:mm:ss"_s);
    PintaComplexo();
    MostraModo();
    Panel1->setFocus();
}

void TF_ReservaAgenda::MostraModo()
{
    StatusPanel[1]->setText(session().serv().ModoAgenda);
}

// Colours the box by the grade in the current row: 1 and 2 lime, 3 yellow, 4 and 5 red. An empty
// or other value keeps the window colour, so the previous row's or edit's colour never lingers.
void TF_ReservaAgenda::PintaComplexo()
{
    const QString grau = db::currentText(agenda(), u"Sv_Complexo"_s);
    QString fundo = u"palette(window)"_s;
    if (grau == u"1"_s || grau == u"2"_s)
        fundo = u"lime"_s;
    else if (grau == u"3"_s)
        fundo = u"yellow"_s;
    else if (grau == u"4"_s || grau == u"5"_s)
        fundo = u"red"_s;
    DBCB_Complexo->setStyleSheet(u"background-color: "_s + fundo + u"; font-weight: bold"_s);
}

// Repaints the grade when the combo loses focus. The event is only observed: it still goes on to
// the base class, so the combo handles its own focus change.
bool TF_ReservaAgenda::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBCB_Complexo && event->type() == QEvent::FocusOut)
        ui::runGuarded([this] { PintaComplexo(); });
    return ui::Form::eventFilter(watched, event);
}

// Every button moves the focus and calls PegaDataServidor, but only a save goes on to the checks.
// They come before the stamp and the history, so a refused save has changed no column and logged
// nothing.
void TF_ReservaAgenda::DBNavigator1BeforeAction(ui::DBNavigator::Button button)
{
    Panel1->setFocus();
    PegaDataServidor();
    if (button != ui::DBNavigator::nbPost)
        return;
    db::Query& q = agenda();
    for (QGroupBox* gb : {GB_Fup1, GB_Fup2}) {
        const int n = gb == GB_Fup1 ? 1 : 2;
        // A follow-up with a date needs a name; a name without a date passes. With a date in the
        // first box and no user, the notice reads "Necessário Nome Follow-up 1" and the exception
        // stops the save.
        if (q.fieldByName(fup(n, "Dt")).asDate().isValid() && q.fieldByName(fup(n, "UsuNo")).asString().isEmpty()) {
            MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Nome"_s) + u" "_s + gb->title(), ui::mkInformation,
                       PegaIdioma());
            throw db::SilentAbort();
        }
    }
    const TF_Constantes& c = session().constantes();
    // The stamp takes its date and time from the server values in the session constants, not from
    // the local clock, so PegaDataServidor has to run before these lines.
    q.fieldByName(u"Sv_AgUsuario"_s).setAsString(c.ENome);
    q.fieldByName(u"Sv_AgUsuData"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"Sv_AgUsuHora"_s).setAsDateTime(c.AgoraServidor);
    // The navigator writes both history rows and the row as one unit.
    const QString codigo = QString::number(db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt());
    history::GravaAlteracaoHouse(*this, codigo, u"U_Truck_HouAg"_s);
    const db::Field obs = q.fieldByName(u"Sv_Observacao"_s);
    // The observation gets its own history entry only when its text differs from the value the row
    // had before the edit. It is split by line, so "a\nb" is handed over as two texts.
    if (obs.asString() != obs.oldValue().toString())
        history::GravaAlteracaoHouse(*this, codigo, u"U_Truck_HouAgenda"_s, obs.asString().split(u'\n'));
}

void TF_ReservaAgenda::DBNavigator1Click(ui::DBNavigator::Button)
{
    // Done for any button, since a cancel can bring back a different grade as well as end the
    // editing mode.
    PintaComplexo();
    MostraModo();
}

void TF_ReservaAgenda::SB_NomeClick(int n)
{
    Panel1->setFocus();
    if (!editando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    // The callback copies the chosen user's name and code into the follow-up of the pending row.
    // Both are set together because the name is what the save checks and the code identifies the
    // same user; the date is left as it is.
    ChamaPre(this, Tr(u"Usuário"_s), u"senha"_s, [n](db::Query& c) {
        db::Query& q = agenda();
        q.fieldByName(fup(n, "UsuNo")).setAsString(c.fieldByName(u"SEN_Nome"_s).asString());
        q.fieldByName(fup(n, "UsuCo")).setAsInteger(c.fieldByName(u"SEN_Codigo"_s).asInteger());
    });
}

void TF_ReservaAgenda::SB_CancClick(int n)
{
    // Unlike the name button, this one does nothing and gives no notice when the row is not being
    // edited.
    if (!editando())
        return;
    db::Query& q = agenda();
    // Date, name and code go together. Clearing only the name would leave a dated follow-up
    // without a user, which the save refuses. The change stays in the pending row until it is
    // saved or cancelled.
    for (const char* sufixo : {"Dt", "UsuNo", "UsuCo"})
        q.fieldByName(fup(n, sufixo)).clear();
}

void TF_ReservaAgenda::SB_MotivoClick()
{
    TF_Motivo f(this);
    // The parent text must be set before the dialog is shown, as showModal returns only once it
    // has closed. The dialog lives on the stack and ends with this method.
    f.Ed_Pai->setText(u"house"_s);
    ui::showModal(f);
}

// Builds the message line by line, with empty strings as blank lines between the date, the
// observation and the signature. The observation is taken from the memo on screen, so text not yet
// saved is included.
QStringList TF_ReservaAgenda::CorpoEmail(const QDate& dia) const
{
    const TF_Constantes& c = session().constantes();
    return {QString(),
            text::capitals(text::placeAndDate(c.ECidade, text::dayMonthYear(dia, PegaIdioma()), u",  "_s)),
            QString(),
            DBM_Observacao->toPlainText(),
            QString(),
            c.EAssinatura,
            LinhaTelefones()};
}

void TF_ReservaAgenda::SB_EMailClick()
{
    // The button comes back however the composer ends.
    const ui::ButtonOffWhile desligado(SB_EMail);
    // Called before the body is built, because the date line uses HojeServidor.
    PegaDataServidor();
    // The mail screen is opened by name and its fields are filled by name too. These strings must
    // match that screen's own names, and the compiler cannot check them.
    openScreen(u"TF_Email"_s,
               {{u"Caption"_s, windowTitle()},
                {u"Ed_TipoPara"_s, u"cliente"_s},
                {u"Ed_Assunto"_s, servico("Sv_Tipo") + u" - "_s + servico("Sv_Referencia")},
                {u"EditParam"_s, u"interno"_s},
                {u"L_ParaFanta"_s, servico("Sv_ClienteFanta")},
                {u"M_Corpo"_s, CorpoEmail(session().constantes().HojeServidor).join(u'\n')}},
               this);
}

// Needs no editing state, as it only shows the changes logged for the process key.
void TF_ReservaAgenda::SB_ChangeHouClick()
{
    history::MostraAlteracoesHouse(*this, QString::number(db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt()),
                                   u"U_Truck_House"_s, servico("Sv_Referencia"));
}

bool TF_ReservaAgenda::FormCloseQuery()
{
    // Takes the focus away from the field being typed in before confirmaSaida looks at the agenda
    // row; its answer decides whether the form may close.
    Panel1->setFocus();
    return registro::confirmaSaida(agenda(), MD, false);
}
