/*
 * Runs the user screen on the shared query qySenha: bound edits follow the row by themselves,
 * while mostraCampos copies it into the city list and the language group and empties the password
 * edit. A navigator press passes through DBNavigator1BeforeAction, which checks and may stop the
 * action by throwing, and then through DBNavigator1Click, which opens the confirmation box, sets
 * first values or finishes a save. Two members carry data between these steps: nomeAntes_ from the
 * start of the edit to the name check, aniversario_ from the checks to the write after the post.
 * The birthday lives in the EMail table, not in the user row, so it is read and written by
 * statements of its own.
 */
#include "U_Senha.h"

#include "calendar/U_Periodo.h"
#include "company/U_Endereco.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/i18n/Translator.h"
#include "platform/sys/Password.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "session/Aniversario.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "users/U_SenhaProcura.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using ui::DBNavigator;
using ui::named;

namespace {

// Half of the key of a user's contact row in EMail, the other half being the user code.
// GravaContatoUsuario writes it and MostraAniversario searches by it, so both must use the same
// text.
const QString kSenhas = QStringLiteral("Senhas");

// A masked password edit: upper case, at most 8 characters (what the login
// window takes), shown as "#".
void senhaMascarada(QLineEdit* e)
{
    // Both password edits are set up here, so the text hashed on a save and the text checked on a
    // confirmation have the same case and length. Changing only one of them could make a right
    // password fail.
    ui::forceUpperCase(e);
    e->setMaxLength(8);
    e->setEchoMode(QLineEdit::Password);
    // The style property takes a character code; 35 is the code of "#".
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
}

// The refusal shown by the search, the authorisation and the insert while the row is still being
// edited or inserted.
QString msgModoEI()
{
    return textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir.");
}

} // namespace

// Creates the controls, fills their lists, connects the signals and last calls mostraCampos once
// by hand, because the row was positioned by the caller before the signals were connected. The
// signal handlers touch the password edit, the city list and the language group, so these must
// exist before the connections.
TF_Senha::TF_Senha(QWidget* owner) : TF_UmRegistro(session().geral().qySenha, 468, 100, owner)
{
    setObjectName(QStringLiteral("F_Senha"));
    setWindowTitle(QStringLiteral("Senha"));
    TDM_Geral& g = session().geral();
    db::DataSource* ds = &g.DS_Senha;

    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", QStringLiteral("..."), QStringLiteral("Calendário"));
    inserePainel(SB_Ultimo, SB_Calendario);
    // The set for an ordinary user; the administrator block further down replaces it with one that
    // adds insert. Neither has delete, which the authorisation screen offers.
    DBNavigator1->setVisibleButtons({DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel});
    BB_Autorizacao = named(new QPushButton(QStringLiteral("Autorização"), Panel1), "BB_Autorizacao");
    BB_Autorizacao->setToolTip(QStringLiteral("Definir Nivel de Acesso"));
    BB_Autorizacao->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // A push button in a dialog is auto-default unless told otherwise, so Enter in a field could
    // press it and open the authorisation.
    BB_Autorizacao->setAutoDefault(false);
    BB_Autorizacao->setVisible(false);
    inserePainel(BB_Procura, BB_Autorizacao);

    auto dbEdit = [&](const char* name, const char* field) {
        auto* e = named(new ui::DBEdit(this), name);
        e->setDataSource(ds);
        e->setDataField(QLatin1String(field));
        return e;
    };
    DBE_Nome = dbEdit("DBE_Nome", "SEN_NOME");
    DBE_Nome->setCharCase(ui::DBEdit::Upper);
    // A plain edit, not a bound one: a bound edit would show the stored hash and would write the
    // typed text into the field without hashing it.
    Ed_Senha = named(new QLineEdit(this), "Ed_Senha");
    senhaMascarada(Ed_Senha);
    DBE_Assina = dbEdit("DBE_Assina", "SEN_ASSINA");
    L_Cidade = named(new QLabel(QStringLiteral("Cidade"), this), "L_Cidade");
    L_Impressao = named(new QLabel(this), "L_Impressao");
    DBCB_Cidade = named(new QComboBox(this), "DBCB_Cidade");
    DBCB_Cidade->setMaxVisibleItems(10);
    DBE_Departamento = dbEdit("DBE_Departamento", "Sen_Departamento");
    DBE_Telefone = dbEdit("DBE_Telefone", "Sen_Telefone");
    DBE_Fax = dbEdit("DBE_Fax", "Sen_Fax");
    DBE_Email = dbEdit("DBE_Email", "Sen_Email");
    DBE_Email->setCharCase(ui::DBEdit::Lower);
    DBE_CPF = dbEdit("DBE_CPF", "SEN_CPF");
    DBE_Credenc = dbEdit("DBE_Credenc", "Sen_Credenc");
    DBE_RegDMM = dbEdit("DBE_RegDMM", "RegDMM");
    // The order of the captions fixes the stored value: index 0 to 2 is saved as 1 to 3, so Inglês
    // at index 1 is stored as 2. Reordering them would change the meaning of saved rows.
    DBRG_Idioma = new ui::RadioGroup(QStringLiteral("DBRG_Idioma"), QStringLiteral("Idioma"),
                                           {QStringLiteral("Português"), QStringLiteral("Inglês"), QStringLiteral("Espanhol")},
                                           3, this);

    auto* form = new QFormLayout;
    form->addRow(named(new QLabel(QStringLiteral("Usuário:"), this), "Label1"), DBE_Nome);
    form->addRow(named(new QLabel(QStringLiteral("Senha"), this), "Label2"), Ed_Senha);
    form->addRow(named(new QLabel(QStringLiteral("Nome"), this), "Label3"), DBE_Assina);
    auto* cidade = new QHBoxLayout;
    cidade->addWidget(DBCB_Cidade, 1);
    cidade->addWidget(L_Impressao);
    form->addRow(L_Cidade, cidade);
    form->addRow(named(new QLabel(QStringLiteral("Depto"), this), "Label4"), DBE_Departamento);
    form->addRow(named(new QLabel(QStringLiteral("Telefone"), this), "Label5"), DBE_Telefone);
    form->addRow(named(new QLabel(QStringLiteral("Cel"), this), "Label6"), DBE_Fax);
    form->addRow(named(new QLabel(QStringLiteral("E-Mail"), this), "Label7"), DBE_Email);
    form->addRow(named(new QLabel(QStringLiteral("CPF"), this), "Label8"), DBE_CPF);
    form->addRow(named(new QLabel(QStringLiteral("Cartão Alfândega"), this), "Label9"), DBE_Credenc);
    form->addRow(named(new QLabel(QStringLiteral("DMM Registro"), this), "Label10"), DBE_RegDMM);
    form->addRow(DBRG_Idioma);

    GroupBox1 = named(new QGroupBox(QStringLiteral("CONFIRMAÇÃO"), this), "GroupBox1");
    GroupBox1->setStyleSheet(QStringLiteral("QGroupBox { background-color: yellow; }"));
    Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
    senhaMascarada(Edit1);
    auto* conf = new QVBoxLayout(GroupBox1);
    conf->addWidget(named(new QLabel(QStringLiteral("Digite Novamente"), GroupBox1), "Label11"));
    conf->addWidget(named(new QLabel(QStringLiteral("Sua Senha ATUAL"), GroupBox1), "Label12"));
    conf->addWidget(Edit1);
    // The visibility of this box is state, not only looks: while it is visible the user's own edit
    // is not confirmed yet, and the save calls Edit1Exit first.
    GroupBox1->setVisible(false);

    GroupBox2 = named(new QGroupBox(QStringLiteral("Aniversário"), this), "GroupBox2");
    CB_Dia = named(new QComboBox(GroupBox2), "CB_Dia");
    CB_Mes = named(new QComboBox(GroupBox2), "CB_Mes");
    // Index 0 must stay the empty choice in both lists, because CalculaAniversario uses the index
    // itself as the number of the day and of the month.
    ListasAniversario(CB_Dia, CB_Mes);
    auto* aniv = new QFormLayout(GroupBox2);
    aniv->addRow(named(new QLabel(QStringLiteral("DIA"), GroupBox2), "Label13"), CB_Dia);
    aniv->addRow(named(new QLabel(QStringLiteral("MÊS"), GroupBox2), "Label14"), CB_Mes);

    auto* lado = new QVBoxLayout;
    lado->addWidget(GroupBox1);
    lado->addWidget(GroupBox2);
    lado->addStretch();
    auto* meio = new QHBoxLayout;
    meio->addLayout(form, 1);
    meio->addLayout(lado);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(meio, 1);
    box->addWidget(StatusBar1);

    // The branch cities of the company profile.
    {
        // The profile form exists only for this block; the list keeps its own copies of the texts.
        TF_Endereco endereco;
        DBCB_Cidade->addItems(endereco.CBCidade);
    }
    // A user administrator inserts users and reaches the authorisation.
    if (administrador()) {
        BB_Autorizacao->setVisible(true);
        DBNavigator1->setVisibleButtons(
            {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel});
        DBNavigator1->setFixedWidth(100);
    }

    DBNavigator1->setDataSource(ds);
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(BB_Autorizacao, &QPushButton::clicked, this, ui::guard([this] { BB_AutorizacaoClick(); }));
    // The activated signal comes only from a choice by the user, not from setCurrentIndex, so the
    // resets in MostraAniversario and mostraCampos do not run these handlers again.
    connect(CB_Dia, qOverload<int>(&QComboBox::activated), this, ui::guard([this] { CB_AniversarioChange(); }));
    connect(CB_Mes, qOverload<int>(&QComboBox::activated), this, ui::guard([this] { CB_AniversarioChange(); }));
    connect(DBCB_Cidade, qOverload<int>(&QComboBox::activated), this, ui::guard([this] { DBCB_CidadeChange(); }));
    connect(DBRG_Idioma, &ui::RadioGroup::itemClicked, this, ui::guard([this] { DBRG_IdiomaClick(); }));
    // A value typed into another field does not empty the password typed.
    connect(ds, &db::DataSource::dataChanged, this,
            [this] { mostraCampos(session().geral().qySenha.recNo() != linhaMostrada_); });
    // Emptying the password on a change of state keeps a text typed during one edit from being
    // hashed into the next one.
    connect(ds, &db::DataSource::stateChanged, this, [this] { mostraCampos(true); });
    connect(ds, &db::DataSource::dataSetChanged, this, [this] { mostraCampos(true); });
    Ed_Senha->installEventFilter(this);
    Edit1->installEventFilter(this);
    mostraCampos(true);
    registerTexts();
}

// Right 1 decides here which buttons are shown, whether an insert is let through and whether an
// edit needs the confirmation box.
bool TF_Senha::administrador() const
{
    return TemNivelSemAviso(QStringLiteral("1"));
}

// False alone does not mean that the row can be written: the handlers that set fields test
// active() as well.
bool TF_Senha::navegando() const
{
    return session().geral().qySenha.state() == db::DsState::Browse;
}

// Leaving the confirmation edit checks the password at once, without waiting for the save. The
// check runs guarded, since an exception must not travel through Qt's event delivery, and the
// event is passed on afterwards so that the edit still handles its own loss of focus.
bool TF_Senha::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        // A message box or another window taking the focus is not leaving the field.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
            if (watched == Edit1 && GroupBox1->isVisible())
                ui::runGuarded([this] { Edit1Exit(); });
        }
    }
    return ui::Form::eventFilter(watched, event);
}

// The count is taken only here; DBNavigator1Click later empties the panel and does not count
// again.
void TF_Senha::FormShow()
{
    // The count of users.
    const int total = session().connection().scalar(QStringLiteral("SELECT COUNT(*)Contagem from CadSenha")).toInt();
    StatusPanel[0]->setText(Tr(QStringLiteral("Total Cadastrado:")) + QLatin1Char(' ') + QString::number(total));
    L_Cidade->setText(session().constantes().EdLocCidade);
    L_Impressao->setText(QStringLiteral("(") + Tr(QStringLiteral("Impressão")) + QLatin1Char(' ')
                         + Tr(QStringLiteral("Documentos")) + QStringLiteral(")"));
    MostraAniversario();
    mostraModo();
    Panel1->setFocus();
}

void TF_Senha::mostraModo()
{
    StatusPanel[1]->setText(session().geral().ModoSenha);
}

// The controls without a data-aware class of their own follow the row here;
// the password edit is emptied on every change of row or state.
void TF_Senha::mostraCampos(bool limpaSenha)
{
    db::Query& q = session().geral().qySenha;
    // An open query without rows has nothing to read in browse state, but an insert into the same
    // empty result does have a row, so emptiness counts only while browsing.
    const bool ativa = q.active() && !(q.state() == db::DsState::Browse && q.isEmpty());
    const bool editando = q.state() == db::DsState::Edit || q.state() == db::DsState::Insert;
    // Lets the dataChanged handler tell a field changed in the same row, which keeps the typed
    // password, from a move to another row, which empties it.
    linhaMostrada_ = q.recNo();
    if (limpaSenha)
        Ed_Senha->clear();
    Ed_Senha->setReadOnly(!editando);
    const QString cidade = ativa ? q.fieldByName(QStringLiteral("Sen_Cidade")).asString() : QString();
    // A city that the profile list lacks gives index -1 and shows no choice; the field keeps its
    // value, as only a pick by the user writes it.
    DBCB_Cidade->setCurrentIndex(DBCB_Cidade->findText(cidade));
    const int idioma = ativa ? q.fieldByName(QStringLiteral("Sen_Idioma")).asInteger() : 0;
    // A stored 2 selects item 1; 0, 4 or no row at all pass -1, meaning no choice.
    DBRG_Idioma->setItemIndex(idioma >= 1 && idioma <= 3 ? idioma - 1 : -1);
}

void TF_Senha::DBCB_CidadeChange()
{
    db::Query& q = session().geral().qySenha;
    // The list can be opened at any time, so a pick outside an edit is undone by showing the
    // stored city again.
    if (navegando() || !q.active()) {
        mostraCampos(false);
        return;
    }
    q.fieldByName(QStringLiteral("Sen_Cidade")).setAsString(DBCB_Cidade->currentText());
}

void TF_Senha::DBRG_IdiomaClick()
{
    db::Query& q = session().geral().qySenha;
    if (navegando() || !q.active()) {
        mostraCampos(false);
        return;
    }
    // The reverse of the step in mostraCampos: Espanhol, index 2, is stored as 3.
    q.fieldByName(QStringLiteral("Sen_Idioma")).setAsInteger(DBRG_Idioma->itemIndex() + 1);
}

// ---------------------------------------------------------------- movement

void TF_Senha::SB_CalendarioClick()
{
    AbreCalendario();
}

// ---------------------------------------------------------------- other screens

void TF_Senha::BB_ProcuraClick()
{
    if (!navegando()) {
        MD.execute(msgModoEI(), ui::mkInformation, PegaIdioma());
        return;
    }
    db::Query& q = session().geral().qySenha;
    // The shared query itself is reopened, ordered by the signature name, so the row it stands on
    // when the search closes is the one this screen shows. The birthday is not bound to it and has
    // to be read again afterwards.
    q.close();
    q.SQL = QStringList{TDM_Geral::selectSenha(), QStringLiteral("Order by SEN_Assina")};
    q.open();
    TF_SenhaProcura procura(this);
    procura.DBGrid1->gridModel()->setTitleBackground(1, QColor(Qt::yellow));
    ui::showModal(procura);
    MostraAniversario();
}

void TF_Senha::BB_AutorizacaoClick()
{
    // The authorisation screen edits the same query, so an edit under way here must be finished
    // first. It can also move to another row, hence the fresh birthday on return.
    if (!navegando()) {
        MD.execute(msgModoEI(), ui::mkInformation, PegaIdioma());
        return;
    }
    // The button is only shown to administrators; the right is tested here too.
    if (!TemNivel(QStringLiteral("1")))
        return;
    openScreen(QStringLiteral("TF_SenhaAutoriza"), {}, this);
    MostraAniversario();
}

// ---------------------------------------------------------------- navigator

void TF_Senha::para(const QString& texto, QWidget* foco)
{
    // Shows the message, moves the focus to the field concerned and throws, so that a call from
    // DBNavigator1BeforeAction stops the navigator's action and no statement after the call runs.
    MD.execute(texto, ui::mkInformation, PegaIdioma());
    if (foco)
        foco->setFocus();
    throw db::SilentAbort();
}

// Refuses an edit by cancelling the row. The query is then back in browse state, and by that the
// post check recognises the refusal after calling Edit1Exit.
void TF_Senha::naoAutorizado()
{
    db::Query& q = session().geral().qySenha;
    MD.execute(Tr(QStringLiteral("Não Autorizado")) + QLatin1Char(' ') + Tr(QStringLiteral("Alterar")),
               ui::mkInformation, PegaIdioma());
    GroupBox1->setVisible(false);
    Edit1->clear();
    if (q.state() == db::DsState::Edit || q.state() == db::DsState::Insert)
        q.cancel();
    mostraModo();
}

void TF_Senha::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    // If Edit1 still has the focus, this makes the event filter run its check first: a right
    // password hides the box before the tests below, a wrong one has already cancelled the edit,
    // which the post case then finds in browse state.
    Panel1->setFocus();
    db::Query& q = session().geral().qySenha;
    switch (button) {
    case DBNavigator::nbInsert:
        if (!navegando())
            para(msgModoEI());
        // Only an administrator's navigator has the button; tested here too.
        if (!administrador())
            throw db::SilentAbort();
        break;
    case DBNavigator::nbPost: {
        if (navegando() || !q.active())
            throw db::SilentAbort();
        // An own edit is saved only after the current password was confirmed.
        if (GroupBox1->isVisible()) {
            // Edit1Exit either hides the box or cancels the edit, so browse state after it means
            // that the password was refused and there is nothing left to post.
            Edit1Exit();
            if (navegando())
                throw db::SilentAbort();
        }
        const QString nome = q.fieldByName(QStringLiteral("SEN_NOME")).asString().trimmed();
        if (nome.isEmpty())
            para(Tr(QStringLiteral("Necessário")) + QLatin1Char(' ') + Tr(QStringLiteral("Nome")), DBE_Nome);
        // A new row needs a password; an existing row keeps its own when none is typed.
        if (Ed_Senha->text().isEmpty() && q.fieldByName(QStringLiteral("SEN_SENHA")).asString().isEmpty())
            para(Tr(QStringLiteral("Necessário")) + QLatin1Char(' ') + Tr(QStringLiteral("Senha")), Ed_Senha);
        if (q.fieldByName(QStringLiteral("Sen_Cidade")).asString().trimmed().isEmpty())
            para(Tr(QStringLiteral("Necessário")) + QLatin1Char(' ') + Tr(session().constantes().EdLocCidade),
                 DBCB_Cidade);
        // The name is searched only for a new row or a changed name; turning ANA into Ana counts
        // as unchanged and needs no search.
        if ((q.state() == db::DsState::Insert || nome.compare(nomeAntes_, Qt::CaseInsensitive) != 0)
            && ConfereNomeUsuario(nome))
            para(Tr(QStringLiteral("Este Nome já Existe.")), DBE_Nome);
        // Worked out while a message can still stop the save, and kept for GravaContatoUsuario,
        // which runs after the post because it needs the code of the saved user.
        aniversario_ = CalculaAniversario();
        // A half choice has already been reset to index 0 by CalculaAniversario, so a day still
        // chosen here means a date that does not exist: 31 with April is refused, 31 without a
        // month passes as no birthday.
        if (!aniversario_ && CB_Dia->currentIndex() > 0)
            para(Tr(QStringLiteral("Data inválida.")), CB_Dia);
        // The term of a password counts from the day it was stored, and only
        // a new password starts it again.
        if (!Ed_Senha->text().isEmpty()) {
            // These fields are set after the last check that can refuse the save, so a refused one
            // leaves the old hash and date in the row.
            q.fieldByName(QStringLiteral("SEN_SENHA")).setAsString(sys::hashPassword(Ed_Senha->text()));
            q.fieldByName(QStringLiteral("Sen_Altera")).setAsDate(text::parseDate(session().constantes().EDataServ));
        }
        break;
    }
    case DBNavigator::nbEdit:
    case DBNavigator::nbCancel:
    case DBNavigator::nbDelete:
        break;
    }
}

void TF_Senha::DBNavigator1Click(DBNavigator::Button button)
{
    db::Query& q = session().geral().qySenha;
    Panel1->setFocus();
    if (button == DBNavigator::nbEdit) {
        nomeAntes_ = q.fieldByName(QStringLiteral("SEN_NOME")).asString();
        if (!administrador()) {
            // The row is already in edit state at this point, so refusing somebody else's record
            // means cancelling it again, which naoAutorizado does.
            if (q.fieldByName(QStringLiteral("SEN_Codigo")).asString() != session().constantes().EUsuCodigo) {
                naoAutorizado();
                return;
            }
            StatusPanel[0]->clear();
            Edit1->clear();
            GroupBox1->setVisible(true);
            Edit1->setFocus();
        }
    } else {
        StatusPanel[0]->clear();
        GroupBox1->setVisible(false);
        Edit1->clear();
    }
    if (button == DBNavigator::nbInsert) {
        nomeAntes_.clear();
        // The defaults need the row in insert state, so they are set after the navigator has
        // acted.
        ValoresIniciaisUsuario();
        MostraAniversario();
    }
    if (button == DBNavigator::nbPost) {
        // Written before the boxes are read again, so that they show what the table now holds.
        GravaContatoUsuario(q.fieldByName(QStringLiteral("SEN_Codigo")).asInteger(), aniversario_);
        MostraAniversario();
        AtualizaSessaoUsuario();
    }
    if (button == DBNavigator::nbCancel)
        MostraAniversario();
    mostraModo();
}

void TF_Senha::Edit1Exit()
{
    // Both the loss of focus and the save call this; once one of them has accepted or refused, the
    // box is hidden and the other call does nothing.
    if (!GroupBox1->isVisible())
        return;
    // The session keeps no password: the typed one is checked against the
    // stored hash of the user's own row.
    const QString guardada = session()
                                 .connection()
                                 .scalar(QStringLiteral("SELECT Sen_Senha from CadSenha\nwhere Sen_Codigo = :ppCod"),
                                         {{QStringLiteral("ppCod"), session().constantes().EUsuCodigo.toInt()}})
                                 .toString();
    const QString digitada = Edit1->text();
    Edit1->clear();
    // An empty entry, and a user without a stored password, are refused without asking
    // verifyPassword.
    if (!guardada.isEmpty() && !digitada.isEmpty() && sys::verifyPassword(guardada, digitada)) {
        GroupBox1->setVisible(false);
        return;
    }
    naoAutorizado();
}

bool TF_Senha::FormCloseQuery()
{
    // An insert asks as an edit does.
    if (!registro::confirmaSaida(session().geral().qySenha, MD, false))
        return false;
    // Hidden only once leaving is agreed; if the user stays, the confirmation is still due.
    GroupBox1->setVisible(false);
    return true;
}

// ---------------------------------------------------------------- routines

void TF_Senha::ValoresIniciaisUsuario()
{
    db::Query& q = session().geral().qySenha;
    q.fieldByName(QStringLiteral("Sen_Idioma")).setAsInteger(session().constantes().EdTraducao.toInt());
    for (const char* f : {"Sen_Inativo", "Sen_AuthType", "Sen_HostBit"})
        q.fieldByName(QLatin1String(f)).setAsBoolean(false);
    // Stores false instead of leaving the fields empty, so a new user starts without these 40
    // rights.
    for (int n = 1; n <= 40; ++n)
        q.fieldByName(QStringLiteral("Nivel%1").arg(n)).setAsBoolean(false);
}

bool TF_Senha::ConfereNomeUsuario(const QString& nome)
{
    // Names are unique whatever their case; the row itself is left out.
    db::Query& q = session().geral().qySenha;
    // An insert has no code yet; 0 belongs to no saved user, so the search leaves nobody out.
    const int codigo = q.state() == db::DsState::Insert ? 0 : q.fieldByName(QStringLiteral("SEN_Codigo")).asInteger();
    return db::exists(session().connection(),
                      QStringLiteral("SELECT Sen_Codigo from CadSenha\nwhere UPPER(Sen_Nome) = UPPER(:ppNome)\n"
                                     "and Sen_Codigo <> :ppCod"),
                      {{QStringLiteral("ppNome"), nome}, {QStringLiteral("ppCod"), codigo}});
}

std::optional<QDate> TF_Senha::CalculaAniversario()
{
    // Without both a day and a month there is no birthday, and both boxes go back to empty so that
    // a lone day does not look as if it were saved.
    if (CB_Dia->currentIndex() < 1 || CB_Mes->currentIndex() < 1) {
        CB_Dia->setCurrentIndex(0);
        CB_Mes->setCurrentIndex(0);
        return std::nullopt;
    }
    // A day the month lacks (31 April) gives no date, the boxes as chosen:
    // the save refuses it.
    return DataAniversario(CB_Dia->currentIndex(), CB_Mes->currentIndex());
}

void TF_Senha::GravaContatoUsuario(int codigo, const std::optional<QDate>& aniversario)
{
    db::Query& q = session().geral().qySenha;
    db::Query& e = session().geral().qyEmail;
    TDM_Geral::abreEmailsDono(e, codigo, kSenhas);
    // An existing contact is updated even without a birthday, so that name, department and e-mail
    // follow the user; a missing one is created only when there is a birthday to keep.
    if (!e.isEmpty())
        e.edit();
    else if (aniversario)
        e.insert();
    else {
        e.close();
        return;
    }
    auto texto = [&q](const char* f) { return q.fieldByName(QLatin1String(f)).asString(); };
    e.fieldByName(QStringLiteral("Em_NomeTabela")).setAsString(kSenhas);
    e.fieldByName(QStringLiteral("Em_CodCliente")).setAsInteger(codigo);
    e.fieldByName(QStringLiteral("Em_Depto")).setAsString(texto("Sen_Departamento"));
    e.fieldByName(QStringLiteral("Em_Contato")).setAsString(texto("SEN_NOME"));
    e.fieldByName(QStringLiteral("Em_EMail")).setAsString(texto("Sen_Email"));
    e.fieldByName(QStringLiteral("Em_Cargo")).setAsString(QStringLiteral("FUNCIONÁRIO"));
    // A removed birthday has to be cleared in the row, or MostraAniversario would bring the old
    // date back.
    if (aniversario)
        e.fieldByName(QStringLiteral("Em_Aniversario")).setAsDate(*aniversario);
    else
        e.fieldByName(QStringLiteral("Em_Aniversario")).clear();
    e.post();
    e.close();
}

void TF_Senha::MostraAniversario()
{
    db::Query& q = session().geral().qySenha;
    // Reset before the early return, so that an insert or an empty list does not keep the birthday
    // of the row shown before.
    CB_Dia->setCurrentIndex(0);
    CB_Mes->setCurrentIndex(0);
    if (!q.active() || q.state() == db::DsState::Insert || q.isEmpty())
        return;
    const QDate data =
        session()
            .connection()
            .scalar(QStringLiteral("SELECT Em_Aniversario from EMail\nwhere Em_CodCliente = :ppCod\n"
                                   "and Em_NomeTabela = :ppTbl"),
                    {{QStringLiteral("ppCod"), q.fieldByName(QStringLiteral("SEN_Codigo")).asInteger()},
                     {QStringLiteral("ppTbl"), kSenhas}})
            .toDate();
    MostraListasAniversario(CB_Dia, CB_Mes, data);
}

void TF_Senha::CB_AniversarioChange()
{
    // During an edit the choice just stays in the boxes until the save reads it; while browsing it
    // is undone after the message.
    if (!navegando())
        return;
    MD.execute(Tr(QStringLiteral("Tabela no modo Visualizar.")), ui::mkInformation, PegaIdioma());
    MostraAniversario();
}

void TF_Senha::AtualizaSessaoUsuario()
{
    // The own row is the row of the session's user code: a user who renames
    // himself still finds his new name in the session.
    db::Query& q = session().geral().qySenha;
    // An administrator who saves another user leaves the session as it is.
    if (q.fieldByName(QStringLiteral("SEN_Codigo")).asString() == session().constantes().EUsuCodigo)
        CarregaUsuarioSessao(q);
}
