/*
 * Shows one received agent invoice for entry, editing, approval and deletion, and prints, saves or
 * mails a dispute letter about it. The form and the letter both work on the row held by the
 * session's shared qyInvoice, so whichever row is open there is the one they act on. An edit
 * starts in SB_IncluirClick or SB_EditarClick, passes through the enter and exit checks of the
 * input boxes, and ends in SB_GravarClick or SB_CancelarClick. Flags gathered on the way decide
 * which user and time stamps a save writes. TF_InvoiceRecebidaPDF is laid out first and filled by
 * Monta just before output.
 */
#include "invoices/U_InvoiceRecebida.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Sql.h"
#include "platform/text/Rounding.h"
#include "company/U_EndFuncoes.h"
#include "company/U_EndTextos.h"
#include "company/U_Endereco.h"
#include "data/U_DM_Serv.h"
#include "documents/Documents.h"
#include "invoices/TotalInvoice.h"
#include "invoices/BarraInvoice.h"
#include "data/U_DM_Inv.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Mark.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::named;

namespace {

// Every access to the invoice goes through the session's data module, so no copy of the row is
// kept here: closing or reopening qyInvoice changes what the whole form sees.
TDM_Inv& invRecebida() { return session().inv(); }
db::Field campoRecebida(const char* nome) { return invRecebida().qyInvoice.fieldByName(QString::fromUtf8(nome)); }

// Boxes are read-only unless the caller passes false, which only the date, the number and the
// amount do. The agent and stamp fields therefore change through code alone.
ui::DBEdit* editRecebida(QWidget* pai, const char* nome, const char* campo, bool soLeitura = true)
{
    auto* e = named(new ui::DBEdit(pai), nome);
    e->setDataSource(&invRecebida().DS_Invoice);
    e->setDataField(QString::fromUtf8(campo));
    e->setReadOnly(soLeitura);
    return e;
}

// The date of the financial close of a master's sheet (S_CostSheet) or of a
// process's (S_Cost_Serv), "" while open or without sheet.
QString fechamentoRecebida(int master, int processo)
{
    // The date is turned into text so that an empty string can stand for "not closed";
    // SB_DeleteClick tests just for emptiness and shows the same text to the user.
    const QDate data = FechamentoFolhaInvoice(master, processo);
    return data.isValid() ? text::formatDate(data) : QString();
}

// Columns set to null when an invoice is created. Inv_Codpgto is left out because it gets 0
// instead of null, the value SB_EditarClick compares with to see that nothing was settled.
const char* const kColunasPgtoRecebida[] = {"Inv_PgtoUsuario", "Inv_PgtoUsuData", "Inv_PgtoUsuHora",
                                            "Inv_PgtoData",    "Inv_PgtoTaxa",    "Inv_PgtoValor"};

} // namespace

TF_InvoiceRecebida::TF_InvoiceRecebida(QWidget* owner)
    : ui::Form(owner, "F_InvoiceRecebida", u"Cadastro de Invoice Recebida"_s)
{
    // Hidden box through which the caller passes the owner's kind. SB_IncluirClick reads it:
    // "truck" takes the data from the open master, and another text takes them from the open
    // process and is itself stored as Inv_TipoMasHou.
    EditParam = named(new QLineEdit(this), "EditParam");
    EditParam->hide();
    Label2 = named(new QLabel(u"Ref.:"_s, this), "Label2");
    Label3 = named(new QLabel(this), "Label3");

    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Delete = ui::textButton(this, "SB_Delete", u"Excluir"_s, u"Excluir esta Fatura."_s);
    auto* barra = new QHBoxLayout;
    for (QToolButton* b : {SB_Fechar, SB_Calendario, SB_Calculadora})
        barra->addWidget(b);
    barra->addWidget(Label2);
    barra->addWidget(Label3);
    barra->addStretch();
    barra->addWidget(SB_Delete);

    auto* corpo = new QWidget(this);
    DBDateEdit1 = editRecebida(corpo, "DBDateEdit1", "Inv_DataInvoice", false);
    DBEdit1 = editRecebida(corpo, "DBEdit1", "Inv_NumeroInvoice", false);
    DBEdit1->setCharCase(ui::DBEdit::Upper);
    DBComboBox2 = named(new ui::DBComboBox(corpo), "DBComboBox2");
    DBComboBox2->setDataSource(&invRecebida().DS_Invoice);
    DBComboBox2->setDataField(u"Inv_FaturaTipo"_s);
    DBLookupComboBox1 = named(new ui::DBLookupCombo(corpo), "DBLookupComboBox1");
    DBLookupComboBox1->setDataSource(&invRecebida().DS_Invoice);
    DBLookupComboBox1->setDataField(u"Inv_Moeda"_s);
    DBLookupComboBox1->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
    // The first list is what the user sees and the second what goes into Inv_DebCre. Their order
    // matters too: DBRG_DebCreClick takes item 0 as DEBIT and the other as CREDIT.
    DBRG_DebCre = new ui::DBRadioGroup(u"DBRG_DebCre"_s, u"Nota:"_s, {u"DEBIT"_s, u"CREDIT"_s},
                                       {u"DEBIT"_s, u"CREDIT"_s}, 2, corpo);
    DBRG_DebCre->setDataSource(&invRecebida().DS_Invoice);
    DBRG_DebCre->setDataField(u"Inv_DebCre"_s);
    auto* gbTotal = named(new QGroupBox(u"INVOICE TOTAL:"_s, corpo), "GB_Total");
    DBText2 = editRecebida(gbTotal, "DBText2", "Inv_DebCre");
    DBEditValor = editRecebida(gbTotal, "DBEditValor", "Inv_InvoiceTot", false);
    DBEditValor->setDisplayFormat(u"###,###,##0.00"_s);
    auto* lt = new QHBoxLayout(gbTotal);
    lt->addWidget(DBText2);
    lt->addWidget(DBEditValor);
    // Labels and stored values run in parallel, so they must keep the same order. The stored text
    // matters beyond the screen: Aprovado and the end of SB_GravarClick compare it with "APROVADO"
    // letter for letter.
    DBRG_Status = new ui::DBRadioGroup(u"DBRG_Status"_s, u"Status"_s,
                                       {u"Aprovado"_s, u"Reprovado"_s, u"Stand By"_s, u"Provisão"_s},
                                       {u"APROVADO"_s, u"REPROVADO"_s, u"STAND BY"_s, u"PROVISÃO"_s}, 4, corpo);
    DBRG_Status->setDataSource(&invRecebida().DS_Invoice);
    DBRG_Status->setDataField(u"Inv_StatusTipo"_s);
    DBMemo1 = named(new ui::DBMemo(corpo), "DBMemo1");
    DBMemo1->setDataSource(&invRecebida().DS_Invoice);
    DBMemo1->setDataField(u"Inv_Obs"_s);
    DBMemo1->setMaximumHeight(70);

    auto* gbAgente = named(new QGroupBox(u"Agente Invoice"_s, corpo), "GB_Agente");
    DBE_AgenteFanta = editRecebida(gbAgente, "DBE_AgenteFanta", "Inv_AgenteFanta");
    DBE_AgenteLin1 = editRecebida(gbAgente, "DBE_AgenteLin1", "Inv_AgenteLin1");
    DBE_AgenteLin2 = editRecebida(gbAgente, "DBE_AgenteLin2", "Inv_AgenteLin2");
    DBE_AgenteLin3 = editRecebida(gbAgente, "DBE_AgenteLin3", "Inv_AgenteLin3");
    SB_AlteraAgente = ui::textButton(gbAgente, "SB_AlteraAgente", u"Alterar"_s, u"Alterar Agente desta Invoice"_s);
    auto* la = new QGridLayout(gbAgente);
    la->addWidget(DBE_AgenteFanta, 0, 0);
    la->addWidget(SB_AlteraAgente, 0, 1);
    la->addWidget(DBE_AgenteLin1, 1, 0, 1, 2);
    la->addWidget(DBE_AgenteLin2, 2, 0, 1, 2);
    la->addWidget(DBE_AgenteLin3, 3, 0, 1, 2);

    auto* gbAprov = named(new QGroupBox(u"Aprovação"_s, corpo), "GB_Aprovacao");
    // The approval and change boxes are for display. Their columns are filled by the stamps in
    // SB_GravarClick, so the whole group stays disabled even during an edit.
    gbAprov->setEnabled(false);
    DBE_StatusNome = editRecebida(gbAprov, "DBE_StatusNome", "Inv_StatusNome");
    DBE_StatusData = editRecebida(gbAprov, "DBE_StatusData", "Inv_StatusData");
    DBE_StatusHora = editRecebida(gbAprov, "DBE_StatusHora", "Inv_StatusHora");
    auto* gbAlt = named(new QGroupBox(u"Alteração"_s, corpo), "GB_Alteracao");
    gbAlt->setEnabled(false);
    DBE_Usuario = editRecebida(gbAlt, "DBE_Usuario", "Inv_Usuario");
    DBE_UsuData = editRecebida(gbAlt, "DBE_UsuData", "Inv_UsuData");
    DBE_UsuHora = editRecebida(gbAlt, "DBE_UsuHora", "Inv_UsuHora");
    for (auto [gb, es] : {std::pair{gbAprov, std::array{DBE_StatusNome, DBE_StatusData, DBE_StatusHora}},
                          std::pair{gbAlt, std::array{DBE_Usuario, DBE_UsuData, DBE_UsuHora}}}) {
        auto* l = new QHBoxLayout(gb);
        for (ui::DBEdit* e : es)
            l->addWidget(e);
    }
    for (ui::DBEdit* e : {DBDateEdit1, DBE_StatusData, DBE_UsuData})
        e->setDisplayFormat(u"dd/MM/yyyy"_s);
    for (ui::DBEdit* e : {DBE_StatusHora, DBE_UsuHora})
        e->setDisplayFormat(u"HH:mm:ss"_s);

    GB_Dispute = named(new QGroupBox(u"Dispute Form"_s, corpo), "GB_Dispute");
    SB_Print = ui::textButton(GB_Dispute, "SB_Print", u"Impressão"_s, u"Impressão"_s);
    SB_PDF = ui::textButton(GB_Dispute, "SB_PDF", u"PDF"_s, u"PDF"_s);
    SB_Email = ui::textButton(GB_Dispute, "SB_Email", u"Email"_s, u"Email"_s);
    CB_Dispute = named(new QCheckBox(u"Impressão"_s, GB_Dispute), "CB_Dispute");
    CB_Dispute->setChecked(true);
    CB_PrintObs = named(new QCheckBox(GB_Dispute), "CB_PrintObs");
    auto* ld = new QGridLayout(GB_Dispute);
    ld->addWidget(SB_Print, 0, 0);
    ld->addWidget(SB_PDF, 0, 1);
    ld->addWidget(SB_Email, 0, 2);
    ld->addWidget(new QLabel(u"Texto Padrão"_s, GB_Dispute), 1, 0);
    ld->addWidget(CB_Dispute, 1, 1);
    ld->addWidget(CB_PrintObs, 1, 2);

    SB_Incluir = named(new QPushButton(u"Incluir"_s, corpo), "SB_Incluir");
    SB_Editar = named(new QPushButton(u"Editar"_s, corpo), "SB_Editar");
    SB_Gravar = named(new QPushButton(u"Gravar"_s, corpo), "SB_Gravar");
    SB_Cancelar = named(new QPushButton(u"Cancelar"_s, corpo), "SB_Cancelar");
    auto* bi = new QHBoxLayout;
    for (QPushButton* b : {SB_Incluir, SB_Editar, SB_Gravar, SB_Cancelar}) {
        // Without this, Qt lets a push button in a dialog answer the Enter key, and Enter pressed
        // in an input box could start an insert or a save.
        b->setAutoDefault(false);
        bi->addWidget(b);
    }
    SB_Gravar->setEnabled(false);
    SB_Cancelar->setEnabled(false);

    auto* g = new QGridLayout(corpo);
    ui::addLabeled(g, corpo,
                   {{"Data:", DBDateEdit1, 0, 0, 1},
                    {"Número:", DBEdit1, 0, 2, 1},
                    {"Tipo:", DBComboBox2, 1, 0, 1},
                    {"Moeda:", DBLookupComboBox1, 1, 2, 1}});
    g->addWidget(DBRG_DebCre, 2, 0, 1, 2);
    g->addWidget(gbTotal, 2, 2, 1, 2);
    g->addWidget(DBRG_Status, 3, 0, 1, 4);
    g->addWidget(DBMemo1, 4, 0, 1, 4);
    g->addWidget(gbAgente, 0, 4, 3, 2);
    g->addWidget(gbAprov, 3, 4, 1, 2);
    g->addWidget(gbAlt, 4, 4, 1, 2);
    g->addWidget(GB_Dispute, 5, 4, 1, 2);
    g->addLayout(bi, 5, 0, 1, 4);

    StatusBar1 = invoice::BarraInvoice(this);

    auto* box = new QVBoxLayout(this);
    box->addLayout(barra);
    box->addWidget(corpo);
    box->addWidget(StatusBar1);
    box->addWidget(EditParam);

    // Slots that can reach the database or show a message are wrapped in ui::guard, while the
    // plain change markers below are connected bare because they just set flags.
    connect(SB_Incluir, &QPushButton::clicked, this, ui::guard([this] { SB_IncluirClick(); }));
    connect(SB_Editar, &QPushButton::clicked, this, ui::guard([this] { SB_EditarClick(); }));
    connect(SB_Gravar, &QPushButton::clicked, this, ui::guard([this] { SB_GravarClick(); }));
    connect(SB_Cancelar, &QPushButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    connect(SB_Delete, &QToolButton::clicked, this, ui::guard([this] { SB_DeleteClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { close(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_AlteraAgente, &QToolButton::clicked, this, ui::guard([this] { SB_AlteraAgenteClick(); }));
    connect(SB_Print, &QToolButton::clicked, this, ui::guard([this] { SB_PrintClick(); }));
    connect(SB_PDF, &QToolButton::clicked, this, ui::guard([this] { SB_PDFClick(); }));
    connect(SB_Email, &QToolButton::clicked, this, ui::guard([this] { SB_EmailClick(); }));
    connect(DBRG_DebCre, &ui::RadioGroup::itemClicked, this, ui::guard([this](int i) { DBRG_DebCreClick(i); }));
    connect(DBRG_Status, &ui::RadioGroup::itemClicked, this, ui::guard([this](int i) { DBRG_StatusClick(i); }));
    // textEdited and activated fire for what the user does, not for text or an index set by code.
    // Loading a row into the boxes therefore doesn't count as a change.
    connect(DBDateEdit1, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    connect(DBEdit1, &QLineEdit::textEdited, this, [this] { MarcaAlteracao(); });
    connect(DBComboBox2, &QComboBox::activated, this, [this] { MarcaAlteracao(); });
    connect(DBLookupComboBox1, &QComboBox::activated, this, [this] { MarcaAlteracao(); });
    // textChanged also fires when the memo is filled from the row, unlike textEdited. The test for
    // edit mode and focus keeps such loads from being stamped as a new observation.
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] {
        if (Editando() && DBMemo1->hasFocus())
            MarcaAlteracao(true);
    });
    // These widgets have rules that apply on entering them, on leaving them or on a key press. The
    // rules live in eventFilter, so a widget missing from this list would skip its check without
    // any error.
    for (QWidget* w : std::initializer_list<QWidget*>{DBRG_DebCre, DBLookupComboBox1, DBComboBox2, DBEditValor,
                                                      DBRG_Status})
        w->installEventFilter(this);
    registerTexts();
}

TF_InvoiceRecebida::~TF_InvoiceRecebida()
{
    // The shared query is closed along with the form. The call is guarded because an exception
    // leaving a destructor would end the program.
    ui::runGuarded([] { invRecebida().qyInvoice.close(); });
}

void TF_InvoiceRecebida::Informa(const QString& texto, int tipo) { MD.execute(texto, tipo, PegaIdioma()); }

// False for a closed query as well as for one in edit or insert. ProntoParaSaida therefore tests
// active() alongside it, to tell an unsaved edit from a missing row.
bool TF_InvoiceRecebida::Navegando() const { return invRecebida().qyInvoice.state() == db::DsState::Browse; }

// Insert counts as editing too. Code that must tell a new row from a stored one asks for the state
// itself, as DBRG_StatusEnter and SB_GravarClick do.
bool TF_InvoiceRecebida::Editando() const
{
    const db::DsState s = invRecebida().qyInvoice.state();
    return s == db::DsState::Edit || s == db::DsState::Insert;
}

bool TF_InvoiceRecebida::Aprovado() const
{
    // The status as stored: approving in this same edit locks nothing yet.
    return invRecebida().qyInvoice.state() == db::DsState::Edit
           && campoRecebida("Inv_StatusTipo").oldValue().toString() == u"APROVADO"_s;
}

bool TF_InvoiceRecebida::eventFilter(QObject* watched, QEvent* event)
{
    // Routes each watched widget to its rule. A rule that answers false has already told the user
    // why or moved the focus where needed, and returning true here then keeps the event from the
    // widget.
    if (event->type() == QEvent::FocusIn) {
        // Starts as true so that the event is held back only when a rule ran to its end and
        // answered false.
        bool entra = true;
        if (watched == DBRG_DebCre)
            ui::runGuarded([&] { entra = DBRG_DebCreEnter(); });
        else if (watched == DBLookupComboBox1)
            ui::runGuarded([&] { entra = DBLookupComboBox1Enter(); });
        else if (watched == DBComboBox2)
            ui::runGuarded([&] { entra = DBComboBox2Enter(); });
        else if (watched == DBEditValor)
            ui::runGuarded([&] { entra = DBEditValorEnter(); });
        else if (watched == DBRG_Status)
            ui::runGuarded([&] { entra = DBRG_StatusEnter(); });
        if (!entra)
            return true;
    } else if (event->type() == QEvent::FocusOut && watched == DBEditValor) {
        // Leaving the amount box normalizes the value, but the event itself still goes on to the
        // widget, which needs it for its own focus handling.
        ui::runGuarded([this] { DBEditValorExit(); });
    } else if (event->type() == QEvent::KeyPress && watched == DBEditValor) {
        // Keys such as the arrows carry no text, and taking the first character of an empty string
        // is invalid. They skip the check and reach the box.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        bool larga = false;
        if (!t.isEmpty())
            ui::runGuarded([&] { larga = DBEditValorKeyPress(t.at(0)); });
        if (larga)
            return true;
    }
    return ui::Form::eventFilter(watched, event);
}

void TF_InvoiceRecebida::Rodape() { invoice::ModoNaBarra(StatusBar1); }

void TF_InvoiceRecebida::Cores()
{
    // The colour follows Inv_DebCre as it is now, and an empty or other value clears the style.
    // Nothing here listens to the field, so code that changes the note kind or loads another row
    // has to call this again.
    const QString nota = campoRecebida("Inv_DebCre").asString();
    DBText2->setStyleSheet(nota == u"DEBIT"_s    ? u"color: red;"_s
                           : nota == u"CREDIT"_s ? u"color: blue;"_s
                                                 : QString());
}

// The kinds on offer depend on the note kind, so the list must be rebuilt whenever Inv_DebCre
// changes or another row is taken up for editing.
void TF_InvoiceRecebida::ListaTipos(const QString& debCre) { DBComboBox2->setEntries(invoice::TiposRecebida(debCre)); }

void TF_InvoiceRecebida::Botoes(bool editando)
{
    // Insert and edit need both an idle form and the permission remembered in novo_ or
    // podeEditar_, while save and cancel follow the edit mode alone. For example, with novo_ false
    // and podeEditar_ true, an idle form offers just Editar.
    SB_Incluir->setEnabled(!editando && novo_);
    SB_Editar->setEnabled(!editando && podeEditar_);
    SB_Gravar->setEnabled(editando);
    SB_Cancelar->setEnabled(editando);
    // The kind is picked from the list while editing, typed freely otherwise.
    DBComboBox2->setEditable(!editando);
}

void TF_InvoiceRecebida::FormShow()
{
    setWindowTitle(Tr(u"Cadastro de Invoice Recebida"_s));
    CB_PrintObs->setText(Tr(u"Impressão"_s) + u" "_s + Tr(u"Observação"_s));
    // What the caller left enabled stays the most these buttons allow.
    novo_ = SB_Incluir->isEnabled();
    // Both permissions are read from the buttons before Botoes runs at the end of this method.
    // Botoes overwrites the enabled state, so reading them later would lose what the caller had
    // set.
    podeEditar_ = SB_Editar->isEnabled();
    Rodape();
    if (!campoRecebida("Inv_ObsUsu").asString().isEmpty())
        StatusBar1->findChild<QLabel*>(u"Panel0"_s)
            ->setText(u"OBS.: "_s + campoRecebida("Inv_ObsUsu").asString() + u"  "_s
                      + db::dateSetText(campoRecebida("Inv_ObsData").asDate()) + u"  "_s
                      + campoRecebida("Inv_ObsHora").asDateTime().time().toString(u"HH:mm:ss"_s));
    Cores();
    // The currency query is shared through the session and may hold another selection, so it is
    // closed and given its own SQL here. The combo reloads after the open, since it has to read
    // the new rows.
    db::Query& moeda = session().cad1().qyMoeda;
    moeda.close();
    moeda.SQL = QStringList{u"SELECT * from A_Moeda"_s, u"Order by Mo_Sigla"_s};
    moeda.open();
    DBLookupComboBox1->reloadList();
    ListaTipos(campoRecebida("Inv_DebCre").asString());
    Botoes(false);
}

void TF_InvoiceRecebida::MarcaAlteracao(bool memo)
{
    // Events that arrive while the row is just being viewed are ignored. A memo change sets both
    // flags, because an altered observation is also an alteration of the invoice.
    if (!Editando())
        return;
    altReg_ = true;
    if (memo)
        altObs_ = true;
}

void TF_InvoiceRecebida::SB_IncluirClick()
{
    // Flags left by an earlier edit would stamp this one with changes nobody made, so they are
    // cleared before anything can set them.
    altReg_ = altStatus_ = altObs_ = false;
    db::Query& inv = invRecebida().qyInvoice;
    // An insert needs an open query with the table's columns. The condition on a negative code is
    // there to open it without fetching invoices, as the form treats codes of zero or less as no
    // record.
    if (!inv.active()) {
        inv.SQL = QStringList{u"SELECT * from S_Invoice"_s, u"where Inv_Codigo < 0"_s};
        inv.open();
    }
    inv.insert();
    Botoes(true);
    // Called ahead of reading HojeServidor, so that the proposed invoice date is the server's day
    // and not the workstation's.
    PegaDataServidor();
    campoRecebida("Inv_DataInvoice").setAsDate(session().constantes().HojeServidor);
    if (EditParam->text() == u"truck"_s) {
        db::Query& m = session().truck().qyMaster;
        // The invoice goes to the agent that AgenteFinanceiro gives for the master's agent. When
        // it answers less than 1, no agent is filled in, and the user must pick one with
        // SB_AlteraAgente before the save accepts the row.
        const int liquida = invRecebida().AgenteFinanceiro(db::currentValue(m, u"Mat_AgenteCod"_s).toInt());
        if (liquida >= 1)
            invRecebida().PoeAgenteInvoice(liquida);
        campoRecebida("Inv_Cubagem").setAsFloat(0);
        campoRecebida("Inv_TipoImExAg").clear();
        campoRecebida("Inv_InvoiceTot").setAsFloat(0);
        campoRecebida("Inv_StatusTipo").setAsString(u"STAND BY"_s);
        campoRecebida("Inv_TipoMasHou").setAsString(u"truck"_s);
        campoRecebida("Inv_CodMaster").setAsInteger(db::currentValue(m, u"Mat_Codigo"_s).toInt());
        campoRecebida("Inv_Referencia").setAsString(db::currentText(m, u"Mat_RefMaster"_s));
    } else {
        // A process's invoice takes its code and reference from the open process and links through
        // Inv_CodHouse instead of Inv_CodMaster. This branch sets no agent and no status, both of
        // which SB_GravarClick requires.
        db::Query& s = session().serv().qyServ;
        campoRecebida("Inv_TipoMasHou").setAsString(EditParam->text());
        campoRecebida("Inv_CodHouse").setAsInteger(db::currentValue(s, u"Sv_Codigo"_s).toInt());
        campoRecebida("Inv_Referencia").setAsString(db::currentText(s, u"Sv_Referencia"_s));
    }
    campoRecebida("Inv_TipoRecEmi").setAsString(u"Recebida"_s);
    // Remembers the note kind the list was built for, so that the first click in DBRG_DebCre is
    // compared with the row's real starting value.
    debCreVisto_ = campoRecebida("Inv_DebCre").asString();
    ListaTipos(debCreVisto_);
    Cores();
    Rodape();
}

void TF_InvoiceRecebida::SB_EditarClick()
{
    altReg_ = altStatus_ = altObs_ = false;
    db::Query& inv = invRecebida().qyInvoice;
    // The code is read only from an open query; a closed one gives 0 and falls into the same
    // refusal as an empty selection.
    const int codigo = inv.active() ? campoRecebida("Inv_Codigo").asInteger() : 0;
    if (codigo <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    // A settlement made on another workstation since the row was read counts too.
    const int pgto = session()
                         .connection()
                         .scalar(u"SELECT Inv_Codpgto from S_Invoice where Inv_Codigo = :c"_s, {{u"c"_s, codigo}})
                         .toInt();
    // Either source is enough to refuse: the value just read from the database or the one in the
    // loaded row. The test comes before edit(), so a refused invoice stays in browse mode with its
    // buttons unchanged.
    if (pgto != 0 || campoRecebida("Inv_Codpgto").asInteger() != 0) {
        Informa(u"Invoice "_s + Tr(u"Paga"_s) + u"/"_s + Tr(u"Recebida"_s));
        return;
    }
    // The list of kinds is rebuilt for this row's note kind before the edit starts, and
    // debCreVisto_ lets a click on the kind already chosen pass without wiping the type and the
    // amount.
    debCreVisto_ = campoRecebida("Inv_DebCre").asString();
    ListaTipos(debCreVisto_);
    inv.edit();
    Botoes(true);
    Rodape();
}

void TF_InvoiceRecebida::DBRG_DebCreClick(int item)
{
    // A click outside an edit changes no data; only the colour is brought back in line with the
    // stored note kind.
    if (!Editando()) {
        Cores();
        return;
    }
    const QString nota = item == 0 ? u"DEBIT"_s : u"CREDIT"_s;
    // The kind and value typed were for the other note kind.
    if (nota != debCreVisto_) {
        // Switching from DEBIT to CREDIT empties the type and sets the amount to zero; a second
        // click on CREDIT finds debCreVisto_ equal and keeps what was typed since. The comparison
        // uses debCreVisto_ because the field itself may already hold the new choice when the
        // click arrives.
        campoRecebida("Inv_FaturaTipo").clear();
        campoRecebida("Inv_InvoiceTot").setAsFloat(0);
        altReg_ = true;
    }
    if (campoRecebida("Inv_DebCre").asString() != nota)
        campoRecebida("Inv_DebCre").setAsString(nota);
    debCreVisto_ = nota;
    ListaTipos(nota);
    Cores();
}

void TF_InvoiceRecebida::DBRG_StatusClick(int)
{
    // The flag leads to a new approval stamp at save time, even if the user clicks back to the
    // status the row had before.
    if (Editando())
        altStatus_ = true;
}

bool TF_InvoiceRecebida::DBRG_DebCreEnter()
{
    // The note kind of an invoice stored as approved is locked. A new row passes, since Aprovado
    // is true only while editing an existing one.
    if (!Aprovado())
        return true;
    Informa(u"Invoice - "_s + Tr(u"Aprovado"_s), ui::mkError);
    return false;
}

// The currency is locked by the same rule as the note kind, with the same message.
bool TF_InvoiceRecebida::DBLookupComboBox1Enter() { return DBRG_DebCreEnter(); }

bool TF_InvoiceRecebida::DBComboBox2Enter()
{
    // Outside an edit the box is refused without a message. During one, the note kind must come
    // first because it decides which types are listed, so the focus is sent there.
    if (!Editando())
        return false;
    if (campoRecebida("Inv_DebCre").asString().isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" DEBIT/CREDIT"_s);
        DBRG_DebCre->setFocus();
        return false;
    }
    return true;
}

bool TF_InvoiceRecebida::DBEditValorEnter()
{
    // Unlike the type box, the amount may be entered while just viewing. In an edit it needs the
    // note kind first, because DBEditValorExit works out the stored amount from both.
    if (!Editando() || !campoRecebida("Inv_DebCre").asString().isEmpty())
        return true;
    Informa(Tr(u"Necessário"_s) + u"  "_s + Tr(u"Nota:"_s) + u" DEBIT/CREDIT"_s);
    DBRG_DebCre->setFocus();
    return false;
}

bool TF_InvoiceRecebida::DBEditValorKeyPress(QChar key)
{
    // For an approved invoice any key that carries text is refused, so the amount can be looked at
    // but not typed over.
    if (Aprovado()) {
        Informa(Tr(u"Status"_s) + u" "_s + Tr(u"Aprovado"_s));
        return true;
    }
    // The user never types a sign: the amount is entered plain, and ValorRecebida gets it together
    // with the note kind when the box is left.
    if (key == u'-') {
        Informa(Tr(u"Caracter não permitido"_s), ui::mkError);
        return true;
    }
    return false;
}

void TF_InvoiceRecebida::DBEditValorExit()
{
    if (!Editando())
        return;
    // The field is written only if the worked-out amount differs in cents, which avoids needless
    // changes to the row. A null field is written in any case, so that an amount is stored.
    const db::Field valor = campoRecebida("Inv_InvoiceTot");
    const double guardado = invoice::ValorRecebida(valor.asFloat(), campoRecebida("Inv_DebCre").asString());
    if (!text::sameCents(guardado, valor.asFloat()) || valor.isNull())
        valor.setAsFloat(guardado);
    // Compared with the value the row was read with, not the last one typed. Going from 100.00 to
    // 150.00 and back to 100.00 doesn't set the flag here.
    if (!text::sameCents(guardado, valor.oldValue().toDouble()))
        altReg_ = true;
}

bool TF_InvoiceRecebida::DBRG_StatusEnter()
{
    // The check applies to new rows only; an existing invoice had to pass the same fields in
    // SB_GravarClick when it was saved.
    if (invRecebida().qyInvoice.state() != db::DsState::Insert)
        return true;
    struct Exigido {
        bool falta;
        QString texto;
        QWidget* campo;
    };
    // The order of the table is the order in which the user is sent to the fields. With the note
    // kind chosen but both date and number empty, only the date is asked for, and the number waits
    // for the next attempt.
    const Exigido exigidos[] = {
        {campoRecebida("Inv_DebCre").asString().isEmpty(), u" DEBIT/CREDIT"_s, DBRG_DebCre},
        {db::dateSetText(campoRecebida("Inv_DataInvoice").asDate()).isEmpty(), u" "_s + Tr(u"Data"_s), DBDateEdit1},
        {campoRecebida("Inv_NumeroInvoice").asString().isEmpty(), u" "_s + Tr(u"Numero"_s), DBEdit1},
        {campoRecebida("Inv_Moeda").asInteger() <= 0, u" "_s + Tr(u"Moeda"_s), DBLookupComboBox1},
        {campoRecebida("Inv_FaturaTipo").asString().isEmpty(), u" "_s + Tr(u"Tipo"_s), DBComboBox2},
    };
    for (const Exigido& e : exigidos) {
        if (!e.falta)
            continue;
        Informa(Tr(u"Necessário"_s) + e.texto);
        // The status is emptied in the field and on the screen together, including the STAND BY
        // proposed for a master, so it has to be chosen again once the missing field is filled.
        campoRecebida("Inv_StatusTipo").clear();
        DBRG_Status->clearSelection();
        e.campo->setFocus();
        return false;
    }
    return true;
}

void TF_InvoiceRecebida::SB_AlteraAgenteClick()
{
    if (!Editando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    // Stays 0 when the lookup ends without a choice, since only the callback that receives the
    // chosen row sets it.
    int codigo = 0;
    ChamaPre(this, Tr(u"Agente"_s), u"agente"_s,
             [&codigo](db::Query& q) { codigo = q.fieldByName(u"Ag_Codigo"_s).asInteger(); });
    if (codigo <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    // The financial agent takes precedence over the one picked. If 12 is picked and
    // AgenteFinanceiro gives 40, the invoice gets 40; if it gives 0, the invoice gets 12. The
    // change is flagged only when PoeAgenteInvoice reports success.
    const int liquida = invRecebida().AgenteFinanceiro(codigo);
    if (invRecebida().PoeAgenteInvoice(liquida > 0 ? liquida : codigo))
        altReg_ = true;
}

void TF_InvoiceRecebida::SB_GravarClick()
{
    db::Query& inv = invRecebida().qyInvoice;
    if (!Editando())
        return;
    // The amount box may still have the focus at this point, so its exit rule is run by hand.
    // Otherwise the checks and the save could work on an amount not yet normalized.
    DBEditValorExit();
    const QString nota = campoRecebida("Inv_DebCre").asString();
    const auto necessario = [](const char* palavra) { return Tr(u"Necessário"_s) + u" "_s + Tr(QString::fromUtf8(palavra)); };
    struct Exigido {
        bool falta;
        QString texto;
        QWidget* campo;
    };
    // Repeats the checks of DBRG_StatusEnter for every save, not just for new rows, and adds the
    // agent and the status. A number made of blanks counts as missing, and a note kind must be
    // exactly DEBIT or CREDIT.
    const Exigido exigidos[] = {
        {campoRecebida("Inv_AgenteCod").asInteger() == 0, necessario("Agente"), SB_AlteraAgente},
        {nota != u"DEBIT"_s && nota != u"CREDIT"_s, Tr(u"Necessário"_s) + u" Debit / Credit"_s, DBRG_DebCre},
        {db::dateSetText(campoRecebida("Inv_DataInvoice").asDate()).isEmpty(), necessario("Data"), DBDateEdit1},
        {campoRecebida("Inv_NumeroInvoice").asString().trimmed().isEmpty(), necessario("Numero"), DBEdit1},
        {campoRecebida("Inv_Moeda").asInteger() <= 0, necessario("Moeda"), DBLookupComboBox1},
        {campoRecebida("Inv_FaturaTipo").asString().isEmpty(), necessario("Tipo"), DBComboBox2},
        {campoRecebida("Inv_StatusTipo").asString().isEmpty(), Tr(u"Necessário"_s) + u" Status"_s, DBRG_Status},
    };
    for (const Exigido& e : exigidos) {
        if (!e.falta)
            continue;
        // Only the first missing item is reported. The row stays in edit mode with everything
        // typed so far, so the user can fill the gap and save again.
        Informa(e.texto);
        e.campo->setFocus();
        return;
    }
    // A zero amount is allowed but must be confirmed; refusing returns to the amount box with the
    // edit still open.
    if (text::sameCents(campoRecebida("Inv_InvoiceTot").asFloat(), 0.0)
        && MD.execute(Tr(u"Confirma"_s) + u" "_s + Tr(u"Valor"_s) + u" "_s + Tr(u"Zero"_s) + u" ?"_s,
                      ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo)
               != ui::mrOk) {
        DBEditValor->setFocus();
        return;
    }
    // Upper case is enforced on the value itself, before the search for equal numbers, so that the
    // search and the saved row use the same spelling.
    const QString numero = campoRecebida("Inv_NumeroInvoice").asString().toUpper();
    if (numero != campoRecebida("Inv_NumeroInvoice").asString())
        campoRecebida("Inv_NumeroInvoice").setAsString(numero);
    {
        db::Query q(&session().connection());
        q.SQL = QStringList{u"SELECT Inv_Codigo, Inv_NumeroInvoice from S_Invoice"_s,
                            u"where Inv_NumeroInvoice = :ppNum"_s, u"and   Inv_Codigo <> :ppCod"_s};
        q.paramByName(u"ppNum"_s).setAsString(numero);
        // The invoice's own code is left out, or saving an existing invoice again would report
        // itself as a duplicate.
        q.paramByName(u"ppCod"_s).setAsInteger(campoRecebida("Inv_Codigo").asInteger());
        q.open();
        int iguais = 0;
        for (q.first(); !q.eof(); q.next())
            ++iguais;
        // Equal numbers are a warning, not a bar. With two other invoices under this number the
        // question says "Existe 2", and OK still saves.
        if (iguais > 0
            && MD.execute(u"Existe "_s + QString::number(iguais) + u" Invoice(s) com mesmo número."_s + u"\r\r"_s
                              + u"Deseja Continuar e Gravar ?"_s,
                          ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo)
                   != ui::mrOk)
            return;
    }
    // What was changed, as the row was read: typing back the stored text
    // changes nothing.
    for (const char* c : {"Inv_DataInvoice", "Inv_NumeroInvoice", "Inv_FaturaTipo", "Inv_Moeda", "Inv_InvoiceTot",
                          "Inv_DebCre", "Inv_AgenteCod"})
        if (campoRecebida(c).value() != campoRecebida(c).oldValue())
            altReg_ = true;
    // The observation sets two flags, so its author is stamped beside the general change stamp.
    // Comparing with the stored text also catches a change that MarcaAlteracao didn't see.
    if (campoRecebida("Inv_Obs").asString() != campoRecebida("Inv_Obs").oldValue().toString())
        altReg_ = altObs_ = true;
    if (campoRecebida("Inv_StatusTipo").asString() != campoRecebida("Inv_StatusTipo").oldValue().toString())
        altStatus_ = true;

    // Both are taken before post(), which ends the insert state. The error paths and the steps
    // after the commit still need to know whether the row was new and which code it had.
    const bool inclusao = inv.state() == db::DsState::Insert;
    const int codigo = campoRecebida("Inv_Codigo").asInteger();
    db::Connection& conn = session().connection();
    try {
        db::Transaction unidade(conn);
        // Called once before the stamps, so that all of them in this save carry the same server
        // date and time.
        PegaDataServidor();
        const TF_Constantes& k = session().constantes();
        const auto carimba = [&k](const char* usuario, const char* data, const char* hora) {
            campoRecebida(usuario).setAsString(k.ENome);
            campoRecebida(data).setAsDate(k.HojeServidor);
            campoRecebida(hora).setAsDateTime(k.AgoraServidor);
        };
        // The three stamps are independent. Changing only the observation of a stored invoice
        // writes the Inv_Usuario and Inv_ObsUsu groups and leaves the approval stamp with its
        // earlier name and date.
        if (altReg_)
            carimba("Inv_Usuario", "Inv_UsuData", "Inv_UsuHora");
        if (altStatus_)
            carimba("Inv_StatusNome", "Inv_StatusData", "Inv_StatusHora");
        if (altObs_)
            carimba("Inv_ObsUsu", "Inv_ObsData", "Inv_ObsHora");
        // The payment columns belong to the settlement: written here only when
        // the invoice is created.
        if (inclusao) {
            for (const char* c : kColunasPgtoRecebida)
                campoRecebida(c).clear();
            campoRecebida("Inv_Codpgto").setAsInteger(0);
        }
        campoRecebida("Inv_TipoEsp").setAsString(u"R"_s);
        inv.post();
        unidade.commit();
    } catch (const db::SilentAbort&) {
        FinalizaEdicao();
        if (!inclusao)
            ReleInvoice(codigo);
        return;
    } catch (const db::DbError& e) {
        // The server's message is shown first, then the pending change is dropped if post() left
        // the query in edit or insert. An existing invoice is read again afterwards; a refused new
        // one has no stored row to return to.
        invRecebida().mostraErroServidor(e.message());
        if (inv.state() != db::DsState::Browse)
            inv.cancel();
        FinalizaEdicao();
        if (!inclusao)
            ReleInvoice(codigo);
        return;
    }
    // Set before FinalizaEdicao, because Botoes reads novo_ there to decide whether Incluir is
    // offered again.
    if (inclusao)
        novo_ = true;
    FinalizaEdicao();
    // Sent after the commit, so a save that failed is never announced. It depends on the saved
    // status alone and therefore also runs when an already approved invoice is edited and saved.
    if (campoRecebida("Inv_StatusTipo").asString() == u"APROVADO"_s)
        EnviaIntegracao(u"invoice_insert"_s);
}

void TF_InvoiceRecebida::FinalizaEdicao()
{
    // Brings flags, buttons, colour and status bar back to the idle look. It does not post or
    // cancel the row; that is up to the caller.
    altReg_ = altStatus_ = altObs_ = false;
    Botoes(false);
    Cores();
    Rodape();
}

void TF_InvoiceRecebida::ReleInvoice(int codigo)
{
    // The screen shows what the database holds after a refused save.
    db::Query& inv = invRecebida().qyInvoice;
    // The query is closed before its SQL is replaced. The outer join keeps the invoice in the
    // result even when its currency has no match in A_Moeda.
    inv.close();
    inv.SQL = QStringList{u"SELECT * from S_Invoice"_s, u"LEFT OUTER JOIN A_Moeda"_s, u"ON Inv_Moeda = Mo_Codigo"_s,
                          u"where Inv_Codigo = :pp1"_s};
    inv.paramByName(u"pp1"_s).setAsInteger(codigo);
    inv.open();
    Cores();
}

void TF_InvoiceRecebida::SB_CancelarClick()
{
    db::Query& inv = invRecebida().qyInvoice;
    // cancel() is called only with an edit pending; the idle look is restored in either case.
    if (Editando())
        inv.cancel();
    FinalizaEdicao();
}

bool TF_InvoiceRecebida::FormCloseQuery()
{
    // Without an edit the form closes without asking. Otherwise answering Yes discards the edit,
    // and another answer returns false to keep the form open with the edit intact.
    if (!Editando())
        return true;
    const QString pergunta = textoMsg(&TF_Msg::Ms_EditNao, "Edição não foi Gravada ou Cancelada.") + u"\r\r"_s
                             + textoMsg(&TF_Msg::Ms_DesejaSair, "Deseja sair ?");
    if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
        return false;
    invRecebida().qyInvoice.cancel();
    return true;
}

void TF_InvoiceRecebida::SB_DeleteClick()
{
    db::Query& inv = invRecebida().qyInvoice;
    // Code and number are read only from an open query, so a closed one ends in the "no record"
    // message instead of an access to missing fields.
    const int codigo = inv.active() ? campoRecebida("Inv_Codigo").asInteger() : 0;
    const QString numero = inv.active() ? campoRecebida("Inv_NumeroInvoice").asString() : QString();
    if (numero.isEmpty() || codigo <= 0) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    // Cancelling an agent invoice is right 35, received or issued.
    if (!TemNivel(u"35"_s))
        return;
    db::Connection& conn = session().connection();
    const QString paga = u"Invoice "_s + Tr(u"Paga"_s) + u"/"_s + Tr(u"Recebida"_s);
    // A settled invoice stays: its settlement points at it.
    if (InvoiceLiquidada(conn, codigo)) {
        Informa(paga);
        return;
    }
    // A closed sheet freezes the invoices of its master or of its process.
    const auto fechamento = [this] {
        // Kept as a function because the close is looked up twice: before the user is asked, and
        // again if the deletion is refused. It returns an empty text while the sheet is open,
        // otherwise the label followed by the date.
        const QString data = fechamentoRecebida(campoRecebida("Inv_CodMaster").asInteger(),
                                                campoRecebida("Inv_CodHouse").asInteger());
        return data.isEmpty() ? data : Tr(u"Finalização Financeira"_s) + u" - "_s + data;
    };
    if (const QString fechado = fechamento(); !fechado.isEmpty()) {
        Informa(fechado);
        return;
    }
    if (MD.execute(Tr(u"DESEJA EXCLUIR ?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) != ui::mrOk)
        return;
    const bool apaga = MD.execute(Tr(u"DESEJA REALMENTE EXCLUIR ?"_s) + u"\r\r"_s + u"Invoice "_s + numero,
                                  ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo)
                       == ui::mrOk;
    if (apaga) {
        try {
            // The settlement and the close are decided again where the row goes.
            db::Transaction unidade(conn);
            ApagaInvoiceAberta(conn, codigo, paga);
            unidade.commit();
        } catch (const db::MarkRefused& recusa) {
            // Settled or closed meanwhile: a close is told with its date.
            const QString fechado = fechamento();
            Informa(fechado.isEmpty() ? recusa.message() : fechado);
            return;
        } catch (const db::DbError&) {
            Informa(u"Não foi possível deletar esta fatura."_s);
        }
    }
    inv.close();
    accept();
}

bool TF_InvoiceRecebida::ProntoParaSaida()
{
    db::Query& inv = invRecebida().qyInvoice;
    // Output is made from the row in memory, so an unsaved edit is refused: the letter could
    // otherwise show values the database never received. The code is tested afterwards, since a
    // closed query has none to read.
    if (inv.active() && !Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return false;
    }
    if (!inv.active() || campoRecebida("Inv_Codigo").asInteger() < 1) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return false;
    }
    return true;
}

QString TF_InvoiceRecebida::NomePdf() const
{
    // Uses the same prefix and reference as SB_PDFClick. A change to one has to be made in the
    // other, or the name given here will differ from that of the saved file.
    documents::PdfSave save;
    save.prefix = u"Inv_"_s;
    save.reference = campoRecebida("Inv_NumeroInvoice").asString();
    return documents::proposedName(save);
}

void TF_InvoiceRecebida::SB_PrintClick()
{
    if (!ProntoParaSaida())
        return;
    TF_InvoiceRecebidaPDF carta;
    // The letter is filled first and goes to the printer only if that succeeded; a failure is
    // handled by documents::fill under the given message. Both check boxes are read at this
    // moment, not when the form opened.
    if (documents::fill([&] { carta.Monta(CB_PrintObs->isChecked(), CB_Dispute->isChecked()); },
                        u"Erro ao gerar PDF"_s))
        documents::printCopies(carta.RLReport1, this);
}

void TF_InvoiceRecebida::SB_PDFClick()
{
    if (!ProntoParaSaida())
        return;
    TF_InvoiceRecebidaPDF carta;
    documents::PdfSave save;
    save.prefix = u"Inv_"_s;
    save.reference = campoRecebida("Inv_NumeroInvoice").asString();
    save.fillFailure = u"Erro ao gerar PDF"_s;
    save.writeFailure = u"Erro ao montar arquivo PDF"_s;
    // The filling is passed as a function, so an error in it can be told apart from one in writing
    // the file, each with its own message. It refers to the local carta and must therefore run
    // before this method returns.
    documents::savePdf(
        carta.RLReport1, save, [&] { carta.Monta(CB_PrintObs->isChecked(), CB_Dispute->isChecked()); }, this);
}

void TF_InvoiceRecebida::SB_EmailClick()
{
    if (!ProntoParaSaida())
        return;
    // Refreshes the server date before the body is put together, as the dateline is built from
    // HojeServidor.
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    const TF_Endereco endereco;
    // Each entry is one line of the message and the empty strings become blank lines when the list
    // is joined below. The number and date come from the open row, the signature from the
    // session's user.
    const QStringList corpo{text::capitals(endereco.EditRazao),
                            QString(),
                            text::capitals(k.ECidade) + u", "_s
                                + text::capitals(DataIngles(text::formatDate(k.HojeServidor))),
                            QString(),
                            u"****  PLEASE CONFIRM THIS E-MAIL ****"_s,
                            QString(),
                            u"Ref. Invoice: "_s + campoRecebida("Inv_NumeroInvoice").asString(),
                            Tr(u"Data"_s) + u" Invoice: "_s + db::dateSetText(campoRecebida("Inv_DataInvoice").asDate()),
                            QString(),
                            k.EAssinatura,
                            k.EDepartamento,
                            k.EEmail};
    // Addressed to the invoice's own agent, whatever master is open elsewhere.
    openScreen(u"TF_Email"_s,
               {{u"Caption"_s, u"Invoice Recebida - Envio por e-mail"_s},
                {u"Ed_TipoPara"_s, u"agente"_s},
                {u"EditParam"_s, u"Fatura"_s},
                {u"L_ParaFanta"_s, campoRecebida("Inv_AgenteFanta").asString()},
                {u"M_Corpo"_s, corpo.join(u'\n')}},
               this);
}

// Builds the fixed layout and keeps pointers to the labels whose text varies. The labels belong to
// the bands of RLReport1, so the pointers are good only as long as the report is, and nothing is
// readable in them until Monta has run.
TF_InvoiceRecebidaPDF::TF_InvoiceRecebidaPDF()
{
    RLReport1.creator = u"Kelmora do Brasil"_s;
    RLReport1.title = u"Documento PDF"_s;
    report::Band& cabeca = RLReport1.pageHeader(150);
    // The address lines sit 14 units apart, at 38, 52, 66 and 80, between the rule at 32 and the
    // title at 100. A further line would land at 94 and run into the title.
    RLL_Razao = &cabeca.label(0, 0);
    RLL_Razao->font(16, true);
    cabeca.rule(0, 32, RLReport1.bandWidth());
    RLL_End1 = &cabeca.label(0, 38);
    RLL_End2 = &cabeca.label(0, 52);
    RLL_End3 = &cabeca.label(0, 66);
    RLL_End4 = &cabeca.label(0, 80);
    for (report::Label* l : {RLL_End1, RLL_End2, RLL_End3, RLL_End4})
        l->font(7);
    RLL_Titulo = &cabeca.label(0, 100, {}, report::Align::Center, RLReport1.bandWidth());
    RLL_Titulo->font(16, true);
    RLL_DataHoje = &cabeca.label(0, 128);

    report::Band& titulo = RLReport1.titleBand(230);
    titulo.label(0, 0, u"TO:"_s).font(10, true);
    RLL_AgFanta = &titulo.label(40, 0);
    RLL_AgLin1 = &titulo.label(40, 16);
    RLL_AgLin2 = &titulo.label(40, 32);
    RLL_AgLin3 = &titulo.label(40, 48);
    titulo.label(0, 80, u"Dear Sirs:"_s);
    titulo.label(0, 104, u"Through this letter we inform you our obervation about the documentation"_s);
    titulo.label(0, 136, u"Y/ INVOICE NUMBER:"_s);
    RLL_NrInv = &titulo.label(150, 136);
    RLL_NrInv->font(10, true);
    titulo.label(330, 136, u"INVOICE DATE:"_s);
    RLL_DataInv = &titulo.label(440, 136);
    RLL_DataInv->font(10, true);
    titulo.label(0, 160, u"Original value:"_s);
    RLL_Valor = &titulo.label(150, 160);
    titulo.label(0, 184, u"Referência"_s);
    RLL_Conso = &titulo.label(150, 184);
    RLL_Conso->font(10, true);

    // Observation and signature are separate summary bands, created in the order they are to
    // appear. The memo starts empty and receives both the invoice's remarks and the standard text.
    report::Band& obs = RLReport1.summary(60);
    obs.label(0, 0, u"Observation:"_s);
    RLM_Obs = &obs.memo(0, 20, RLReport1.bandWidth(), 30);

    report::Band& assina = RLReport1.summary(110);
    assina.label(0, 10, u"BEST REGARDS,"_s);
    RLL_Ass1 = &assina.label(0, 50);
    RLL_Ass2 = &assina.label(0, 66);
    RLL_Ass3 = &assina.label(0, 82);
    for (report::Label* l : {RLL_Ass1, RLL_Ass2, RLL_Ass3})
        l->font(8);
}

void TF_InvoiceRecebidaPDF::Monta(bool observacao, bool paragrafo)
{
    // Must precede the use of HojeServidor below; k is a reference to the session's constants, so
    // it shows the refreshed date.
    PegaDataServidor();
    const TF_Constantes& k = session().constantes();
    {
        const TF_Endereco endereco;
        RLL_Razao->setText(endereco.InvoiceRazao);
        RLL_End1->setText(endereco.InvoiceEnd1);
        RLL_End2->setText(endereco.InvoiceEnd2);
        RLL_End3->setText(endereco.InvoiceEnd3);
        RLL_End4->setText(endereco.InvoiceEnd4);
    }
    RLL_DataHoje->setText(DataIngles(text::formatDate(k.HojeServidor)));
    RLL_AgFanta->setText(campoRecebida("Inv_AgenteFanta").asString());
    RLL_AgLin1->setText(campoRecebida("Inv_AgenteLin1").asString());
    RLL_AgLin2->setText(campoRecebida("Inv_AgenteLin2").asString());
    RLL_AgLin3->setText(campoRecebida("Inv_AgenteLin3").asString());
    RLL_NrInv->setText(campoRecebida("Inv_NumeroInvoice").asString());
    RLL_DataInv->setText(db::dateSetText(campoRecebida("Inv_DataInvoice").asDate()));
    // Puts currency sign, amount and note kind in one label, with two spaces between them, so the
    // reader sees at once whether the value is a debit or a credit.
    RLL_Valor->setText(PegaSiglaMoeda(campoRecebida("Inv_Moeda").asInteger()) + u"  "_s
                       + text::formatAmount(campoRecebida("Inv_InvoiceTot").asFloat()) + u"  "_s
                       + campoRecebida("Inv_DebCre").asString());
    RLL_Conso->setText(campoRecebida("Inv_Referencia").asString());
    // Cleared first so that filling the same letter twice doesn't repeat the text. An observation
    // of two lines with a standard text of three gives six memo lines: two, one blank separator,
    // and three. An empty observation still adds one empty line when it is asked for.
    RLM_Obs->clear();
    if (observacao)
        for (const QString& linha : campoRecebida("Inv_Obs").asString().split(u'\n'))
            RLM_Obs->add(linha);
    const TF_EndTextos textos;
    RLL_Titulo->setText(textos.Ed_Tit_InvRecebida);
    // The standard paragraph is optional, but the title above it is set either way, because both
    // come from the same set of texts.
    if (paragrafo) {
        RLM_Obs->add(QString());
        for (const QString& linha : textos.M_InvRecebida)
            RLM_Obs->add(linha);
    }
    RLL_Ass1->setText(k.EAssinatura);
    RLL_Ass2->setText(k.EDepartamento);
    RLL_Ass3->setText(k.EEmail);
}
