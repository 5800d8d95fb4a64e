/*
 * Runs the edit form shared by the registrations: a navigator panel, a content area for the
 * member's own fields, the stamp of the last change and a status bar, all driven by the `Registro`
 * passed in. The form works directly on `reg_.consulta`, so movement, search list, checks and
 * saving share one query and its state. A navigator button first goes through
 * `DBNavigator1BeforeAction`, which stops the action by throwing `db::SilentAbort`, and ends in
 * `DBNavigator1Click`, which refreshes the screen. Checks made on leaving a field come in through
 * `eventFilter` or `FocaPainel`, with `campoAtual_` recording the field whose check is still due.
 */
#include "registrations/Registration.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "history/History.h"
#include "lookups/U_ChamaPre.h"
#include "mail/Mail.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadastro {

namespace {

using ui::named;
using ui::textButton;

// A message the member gives as words: each translated alone, then joined with
// blanks (the way the screens build "Sigla" + " " + "já existe").
QString TrPalavras(const QStringList& palavras)
{
    return TraduzPalavras(palavras);
}

} // namespace

// `registro` is moved into `reg_` in the initialiser list, so the body must read `reg_`; the
// parameter is left with unspecified contents. Event filters by control name are not installed
// here but in `pronto`, because the member's fields do not exist yet.
TF_Cadastro::TF_Cadastro(Registro registro, QWidget* owner) : ui::Form(owner), reg_(std::move(registro))
{

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before every navigator action, so that the
    // field being left runs its exit check first.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    DBNavigator1 = named(new DBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->setVisibleButtons(reg_.botoes);
    DBNavigator1->ConfirmDelete = reg_.navegadorConfirma;
    ui::navigatorHints(DBNavigator1);
    SB_Calendario = textButton(Panel1, "SB_Calendario", QStringLiteral("Calendário"), QStringLiteral("Calendário"));
    SB_Calculadora = textButton(Panel1, "SB_Calculadora", QStringLiteral("Calculadora"), QStringLiteral("Calculadora"));
    BB_Fechar = named(new QPushButton(QStringLiteral("Fechar"), Panel1), "BB_Fechar");
    // In a Qt dialog an auto-default button can be pressed by Enter, which would close the form
    // while the user is typing in a field.
    BB_Fechar->setAutoDefault(false);
    registro::painelSuperior(Panel1, {SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo}, DBNavigator1,
                             {SB_Calendario, SB_Calculadora}, BB_Fechar);

    // Starts empty: `Campo` and `Marca` create their controls as its children, and `Linhas` gives
    // it the layout.
    Conteudo = named(new QWidget(this), "Conteudo");

    // Receives the three stamp edits in the order of the field list passed below: user, date,
    // time. The indexes used afterwards depend on that order.
    ui::DBEdit* carimbo[3];
    GroupBox1 = GrupoAlteracao(this, reg_.fonte, {reg_.usuario, reg_.data, reg_.hora}, reg_.formatoData,
                               reg_.formatoHora, carimbo);
    DBE_Usuario = carimbo[0];
    DBE_Data = carimbo[1];
    DBE_Hora = carimbo[2];
    GroupBox1->setEnabled(reg_.cartaoUsuario);
    // Only a form with the user card listens for the click on the user name; `eventFilter` turns
    // it into `DBE_UsuarioClick`.
    if (reg_.cartaoUsuario) {
        DBE_Usuario->setToolTip(QStringLiteral("Detalhe usuário"));
        DBE_Usuario->installEventFilter(this);
    }

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(Conteudo, 1);
    box->addWidget(GroupBox1);
    box->addWidget(StatusBar1);

    DBNavigator1->setDataSource(reg_.fonte);
    // Unlike the button slots below, this handler is not wrapped in `ui::guard`: it refuses an
    // action by throwing, and the exception has to reach the navigator for the action to be
    // dropped.
    DBNavigator1->BeforeAction = [this](DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](DBNavigator::Button b) { DBNavigator1Click(b); };
    connect(DBNavigator1, &DBNavigator::resized, this, ui::guard([this] { MostraModo(); }));
    connect(SB_Primeiro, &QToolButton::clicked, this, ui::guard([this] { SB_PrimeiroClick(); }));
    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { SB_AnteriorClick(); }));
    connect(SB_Proximo, &QToolButton::clicked, this, ui::guard([this] { SB_ProximoClick(); }));
    connect(SB_Ultimo, &QToolButton::clicked, this, ui::guard([this] { SB_UltimoClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    SB_Calculadora->setVisible(reg_.calculadora);

    // The record's own buttons, in the order the forms show them.
    BB_Procura = nullptr;
    // The optional buttons stay null when the `Registro` does not ask for them, so code that
    // touches them must test the pointer first.
    SB_Change = nullptr;
    SB_Email = nullptr;
    if (!reg_.procuraNome.isEmpty()) {
        // The temporary Latin-1 array lives until the end of this full statement, so the name
        // pointer is valid during the call but must not be kept by `AdicionaBotao`.
        BB_Procura = AdicionaBotao(reg_.procuraNome.toLatin1().constData(), QStringLiteral("Procura"),
                                   reg_.procuraDica);
        connect(BB_Procura, &QToolButton::clicked, this, ui::guard([this] { BB_ProcuraClick(); }));
    }
    // The history needs something to call the record by: either a reference field or the window
    // title. `SB_ChangeClick` makes the same choice.
    if (!reg_.referenciaHistorico.isEmpty() || reg_.historicoPeloTitulo) {
        SB_Change = AdicionaBotao("SB_Change", QStringLiteral("Alteração"), QStringLiteral("Lista Alteração"));
        connect(SB_Change, &QToolButton::clicked, this, ui::guard([this] { SB_ChangeClick(); }));
    }
    if (!reg_.tabelaEmail.isEmpty()) {
        SB_Email = AdicionaBotao("SB_Email", QStringLiteral("E-Mail"), QStringLiteral("E-Mail"));
        connect(SB_Email, &QToolButton::clicked, this, ui::guard([this] { SB_EmailClick(); }));
    }
}

TF_Cadastro::~TF_Cadastro()
{
    // Closes the query only when the form opened it itself through `consultaInicial` or was told
    // to. Otherwise it stays open for whoever opened it. The guard keeps an error in the close
    // from leaving the destructor.
    if (reg_.fechaAoSair || !reg_.consultaInicial.isEmpty())
        ui::runGuarded([this] { reg_.consulta->close(); });
}

// Finishes what needs the complete form: it looks up the checked controls by object name, so the
// member must have created them before this runs. A control that is not found gets no filter and
// therefore no exit check. Then it opens the initial query, if there is one, and shows the total.
void TF_Cadastro::pronto()
{
    // The fields with an exit check report when they are left.
    for (const Duplicidade& d : reg_.duplicidades)
        if (d.momento == Momento::SaidaDoCampo)
            if (QWidget* w = findChild<QWidget*>(d.controle))
                w->installEventFilter(this);
    registerTexts();

    db::Query& q = *reg_.consulta;
    if (!reg_.consultaInicial.isEmpty()) {
        q.close();
        q.SQL = reg_.consultaInicial;
        q.open();
        q.first();
    }
    if (!reg_.contagemSql.isEmpty()) {
        const int total = session().connection().scalar(reg_.contagemSql).toInt();
        StatusPanel[0]->setText(Tr(QStringLiteral("Total Cadastrado:")) + reg_.separadorContagem
                                + QString::number(total));
    }
}

// Tracks the field in use and starts its exit check. Every path hands the event on to the base
// class, so the controls still handle their own clicks and focus changes.
bool TF_Cadastro::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == DBE_Usuario && event->type() == QEvent::MouseButtonPress) {
        ui::runGuarded([this] { DBE_UsuarioClick(); });
        return ui::Form::eventFilter(watched, event);
    }
    if (w && event->type() == QEvent::FocusIn) {
        campoAtual_ = w;
    } else if (w && event->type() == QEvent::FocusOut && campoAtual_ == w) {
        // A message box or another window taking the focus is not leaving the field.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
            // Cleared before the check runs, because the check may show a message or move the
            // focus; those focus events then find no field pending and cannot start the same check
            // again.
            campoAtual_ = nullptr;
            const QString controle = w->objectName();
            ui::runGuarded([this, controle] { SaidaDoCampo(controle); });
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void TF_Cadastro::FormShow()
{
    AtualizaRegistro();
}

void TF_Cadastro::MostraModo()
{
    // Panel 0 holds the total and panel 1 the mode. A `Registro` without a mode text leaves the
    // panel blank.
    StatusPanel[1]->setText(reg_.modo ? *reg_.modo : QString());
}

bool TF_Cadastro::Navegando() const
{
    return reg_.consulta->state() == db::DsState::Browse;
}

// Returns 0 when the query is closed or lacks the key column, so callers can ask for the code
// without testing the query first; `nbEdit` treats anything below 1 as no record.
int TF_Cadastro::CodigoAtual() const
{
    db::Query& q = *reg_.consulta;
    if (!q.active() || !q.hasField(reg_.chave))
        return 0;
    return q.fieldByName(reg_.chave).asInteger();
}

// Runs the pending exit check at once instead of waiting for the focus event. `campoAtual_` is
// emptied first, so the `FocusOut` caused by moving to the panel does not repeat the check. After
// this call the query may be back in browse, since a duplicate can cancel the change.
void TF_Cadastro::FocaPainel()
{
    if (QWidget* w = campoAtual_) {
        campoAtual_ = nullptr;
        SaidaDoCampo(w->objectName());
    }
    Panel1->setFocus();
}

QToolButton* TF_Cadastro::AdicionaBotao(const char* name, const QString& text, const QString& hint)
{
    QToolButton* b = textButton(Panel1, name, text, hint);
    auto* painel = static_cast<QHBoxLayout*>(Panel1->layout());
    // Each new button goes right after the calculator and pushes earlier ones along. The
    // constructor adds search, history and e-mail in turn, so with all three the panel reads
    // calculator, e-mail, history, search.
    painel->insertWidget(painel->indexOf(SB_Calculadora) + 1, b);
    return b;
}

// The edit is bound to the form's data source but not placed: it shows up in the right position
// only once passed to `Linhas` or another layout. `charCase` is cast to `ui::DBEdit::CharCase`
// unchecked, so it must be one of that enum's values.
ui::DBEdit* TF_Cadastro::Campo(const char* name, const char* field, int charCase)
{
    auto* e = named(new ui::DBEdit(Conteudo), name);
    e->setDataSource(reg_.fonte);
    e->setDataField(QString::fromUtf8(field));
    e->setCharCase(ui::DBEdit::CharCase(charCase));
    return e;
}

ui::DBCheckBox* TF_Cadastro::Marca(const char* name, const QString& text, const char* field)
{
    auto* c = named(new ui::DBCheckBox(text, Conteudo), name);
    c->setDataSource(reg_.fonte);
    c->setDataField(QString::fromUtf8(field));
    return c;
}

// Call it once per form: Qt does not install a second layout on a widget that already has one.
void TF_Cadastro::Linhas(const std::vector<std::pair<const char*, QWidget*>>& linhas)
{
    auto* grade = new QGridLayout(Conteudo);
    int linha = 0;
    for (const auto& [rotulo, campo] : linhas) {
        // A null label leaves the first column empty, yet the field still takes a row of its own.
        if (rotulo)
            grade->addWidget(new QLabel(QString::fromUtf8(rotulo), Conteudo), linha, 0);
        grade->addWidget(campo, linha++, 1);
    }
    grade->setColumnStretch(1, 1);
    // The row after the last field takes the spare height and keeps the fields together at the
    // top. With three fields they fill rows 0 to 2 and row 3 stretches.
    grade->setRowStretch(linha, 1);
}

void TF_Cadastro::BB_ProcuraClick()
{
    // The list moves this form's own query, so a search is allowed only in browse; during an edit
    // or insert it would move away from the row being changed.
    if (!Navegando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    Pesquisa();
    AtualizaRegistro();
}

void TF_Cadastro::Pesquisa()
{
    db::Query& q = *reg_.consulta;
    // Restores the full initial result before the list opens, in case the query was narrowed or
    // has gone stale. This happens even if `criaProcura` then returns no list.
    if (reg_.procuraReabre && !reg_.consultaInicial.isEmpty()) {
        q.close();
        q.SQL = reg_.consultaInicial;
        q.open();
        q.first();
    }
    std::unique_ptr<TF_CadastroProcura> procura = criaProcura();
    if (!procura)
        return;
    if (!reg_.localiza.empty())
        procura->Editparam->setText(reg_.localiza.front().first);
    // The list moves this form's query: the form shows the row it left,
    // however it was closed.
    ui::showModal(*procura);
}

void TF_Cadastro::SB_ChangeClick()
{
    db::Query& q = *reg_.consulta;
    // The title wins when the form is set to use it; otherwise the reference is the field's value
    // in the current row, or empty while the query is closed.
    const QString referencia = reg_.historicoPeloTitulo ? windowTitle()
        : q.active()                                    ? q.fieldByName(reg_.referenciaHistorico).asString()
                                                        : QString();
    MostraHistorico(*this, CodigoAtual(), reg_.chaveHistorico, referencia, reg_.historicoCliente);
}

void TF_Cadastro::DBE_UsuarioClick()
{
    MostraUsuario(DBE_Usuario->text());
}

void TF_Cadastro::PreparaEmails()
{
    TDM_Geral::abreEmailsDono(session().cad1().qyEmail, CodigoAtual(), reg_.tabelaEmail);
}

void TF_Cadastro::SB_EmailClick()
{
    // With `emailExigeRegistro` the shared check also looks at the record's code; without it,
    // being in browse is enough.
    if (reg_.emailExigeRegistro) {
        if (!ConfereRegistroNavegando())
            return;
    } else if (!Navegando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    PreparaEmails();
    // The query opened by `PreparaEmails` must stay open while the mail screen uses it. This
    // object closes it on leaving the method, also when an exception is thrown.
    const db::CloseOnExit fecha(session().cad1().qyEmail);
    const QString nome = consulta().fieldByName(reg_.campoNome).asString();
    const QString tabela = Tr(reg_.tabelaEmail);
    // The untranslated table name goes along as the key `PreparaEmails` also used; only the two
    // captions carry the translated one.
    mail::AbreEmailCad(*this, QString::number(CodigoAtual()), reg_.tabelaEmail, tabela + QStringLiteral(": E-Mail"),
                       tabela + reg_.separadorEmail + nome);
}

// Only informs: nothing is returned or thrown, so the caller carries on either way. An insert
// counts as changing only with `tambemIncluindo`.
void TF_Cadastro::AvisaSeAlterando(const QStringList& palavras, const QString& separador, bool tambemIncluindo)
{
    const db::DsState estado = reg_.consulta->state();
    if (estado != db::DsState::Edit && !(tambemIncluindo && estado == db::DsState::Insert))
        return;
    MD.execute(TraduzPalavras(palavras, separador), ui::mkInformation, PegaIdioma());
}

bool TF_Cadastro::ConfereAlterando()
{
    // Any state other than browse passes, so an insert is accepted just like an edit.
    if (!Navegando())
        return true;
    MD.execute(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation, PegaIdioma());
    return false;
}

bool TF_Cadastro::EscolheNaConsulta(const QString& tipo, const QString& titulo,
                                    const std::vector<std::pair<QString, QString>>& campos, bool traduzTitulo)
{
    if (!ConfereAlterando())
        return false;
    db::Query& q = *reg_.consulta;
    // The callback copies from the row chosen in the lookup into the row being edited, as pairs of
    // destination and source field. Nothing is stored until the user saves. The result is false
    // when the form is in browse, and otherwise whatever `ChamaPre` reports.
    return ChamaPre(this, traduzTitulo ? Tr(titulo) : titulo, tipo, [&](db::Query& escolhido) {
        for (const auto& [destino, origem] : campos)
            q.fieldByName(destino).setValue(escolhido.fieldByName(origem).value());
    });
}

bool TF_Cadastro::ConfereRegistroNavegando()
{
    return registro::confereRegistroNavegando(MD, Navegando(), CodigoAtual());
}

// Fits the picture into the label less 4 pixels each way, keeping its proportions. A 400 x 200
// image in a 104 x 84 label has 100 x 80 to fill and becomes 100 x 50. The label's present size
// counts, so it should be laid out already. Empty or unreadable bytes clear the label, so the
// previous record's picture does not linger.
void TF_Cadastro::MostraImagem(QLabel* label, const QByteArray& bytes)
{
    QPixmap pm;
    if (!bytes.isEmpty() && pm.loadFromData(bytes))
        label->setPixmap(pm.scaled(label->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        label->clear();
}

// In browse it returns false without calling `escolhe`, and `codigo` and `nome` keep what the
// caller had put in them.
bool TF_Cadastro::EscolheEditando(const std::function<bool(QWidget*, QString&, QString&)>& escolhe,
                                  QString& codigo, QString& nome)
{
    if (Navegando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    return escolhe(this, codigo, nome);
}

// The four movement buttons pass through here. `prior` and `next` name the end they can run into,
// while `first` and `last` go there on purpose and pass `Fim::Silencio`. The screen is refreshed
// only when `registro::anda` returns true.
void TF_Cadastro::Anda(const std::function<void()>& move, Fim fim)
{
    if (registro::anda(*reg_.consulta, MD, move, fim))
        AtualizaRegistro();
}

void TF_Cadastro::SB_PrimeiroClick()
{
    Anda([this] { reg_.consulta->first(); }, Fim::Silencio);
}

void TF_Cadastro::SB_AnteriorClick()
{
    Anda([this] { reg_.consulta->prior(); }, Fim::Inicio);
}

void TF_Cadastro::SB_ProximoClick()
{
    Anda([this] { reg_.consulta->next(); }, Fim::Final);
}

void TF_Cadastro::SB_UltimoClick()
{
    Anda([this] { reg_.consulta->last(); }, Fim::Silencio);
}

void TF_Cadastro::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_Cadastro::SB_CalculadoraClick()
{
    AbreCalculadora();
}

void TF_Cadastro::BB_FecharClick()
{
    close();
}

bool TF_Cadastro::FormCloseQuery()
{
    // Returning false keeps the form open, so a refused exit leaves the user where they were.
    if (!registro::confirmaSaida(*reg_.consulta, MD, true))
        return false;
    MostraModo();
    return true;
}

// Does not return: the throw ends the navigator action, so callers need no `return` or `break`
// after it.
void TF_Cadastro::Recusa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
    Panel1->setFocus();
    throw db::SilentAbort();
}

void TF_Cadastro::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    // Comes before the state is looked at, because the exit check it runs may cancel the change
    // and put the query back in browse.
    FocaPainel();
    db::Query& q = *reg_.consulta;
    // The stop without a message of its own, used where a right is missing or the message has
    // already been shown.
    auto para = [this] {
        Panel1->setFocus();
        throw db::SilentAbort();
    };
    // The right of every button comes after the refusals of the state, so an
    // Insert while changing or an Edit without a row says why first.
    auto direitoDoBotao = [&] {
        // An empty right means the family does not restrict the buttons, and `TemNivel` is not
        // asked.
        if (!reg_.direitos.qualquerBotao.isEmpty() && !TemNivel(reg_.direitos.qualquerBotao))
            para();
    };
    // The member's hook runs before the built-in refusals and rights, so it cannot take for
    // granted that the action will go ahead.
    AntesDaAcao(button);
    switch (button) {
    case DBNavigator::nbInsert:
        if (!Navegando())
            Recusa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        direitoDoBotao();
        if (!reg_.direitos.incluir.isEmpty() && !TemNivel(reg_.direitos.incluir))
            para();
        break;
    case DBNavigator::nbEdit: {
        if (reg_.editarExigeRegistro && CodigoAtual() < 1) {
            MD.execute(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkInformation,
                       PegaIdioma());
            para();
        }
        direitoDoBotao();
        // An edit of an empty result starts a new row: that is an insert.
        const QString direito = q.isEmpty() ? reg_.direitos.incluir : reg_.direitos.editar;
        if (!direito.isEmpty() && !TemNivel(direito))
            para();
        break;
    }
    case DBNavigator::nbPost:
        direitoDoBotao();
        // After an exit check cancelled the change there is nothing to save.
        if (Navegando() || !q.active())
            throw db::SilentAbort();
        // The save checks run from cheap to specific: required fields, duplicates, then the
        // member's own `ConfereGravacao`. The first that fails ends the save, and a duplicate that
        // only warns lets it continue.
        if (!ConfereObrigatorios())
            throw db::SilentAbort();
        for (const Duplicidade& d : reg_.duplicidades)
            if (d.momento == Momento::Gravacao && !ConfereDuplicidade(d))
                throw db::SilentAbort();
        if (!ConfereGravacao())
            throw db::SilentAbort();
        // Stamped after the last check, so a save refused by one of them leaves the user, date and
        // time fields as they were.
        Carimba();
        // The history compares the stored row with the one about to be
        // written, so it goes now, once every check has passed; the navigator
        // runs this handler and the post in one unit, so a post that fails
        // takes the history row with it.
        if (q.state() == db::DsState::Edit && !reg_.chaveHistorico.isEmpty()) {
            if (reg_.historicoCliente)
                history::GravaAlteracaoCliente(*this, QString::number(CodigoAtual()), reg_.chaveHistorico);
            else
                history::GravaAlteracaoArquivo(*this, QString::number(CodigoAtual()), reg_.chaveHistorico);
        }
        break;
    case DBNavigator::nbDelete:
        direitoDoBotao();
        ConfereExclusao();
        break;
    case DBNavigator::nbCancel:
        direitoDoBotao();
        break;
    }
}

// Runs after the navigator has acted, so the query is already in its new state when the screen is
// refreshed.
void TF_Cadastro::DBNavigator1Click(DBNavigator::Button button)
{
    // The changed marks of the checked fields start over with every action.
    for (const Duplicidade& d : reg_.duplicidades)
        if (auto* e = findChild<QLineEdit*>(d.controle))
            e->setModified(false);
    PoeValores(reg_, reg_.valoresNovos);
    AtualizaRegistro();
    StatusPanel[0]->clear(); // the total shown at the start is gone with the first action
    MostraModo();
    // An insert may have a starting field of its own; without one it uses the same field as the
    // other actions. If neither is named the focus stays put.
    const QString foco = button == DBNavigator::nbInsert && !reg_.focoDepoisIncluir.isEmpty() ? reg_.focoDepoisIncluir
                                                                                              : reg_.focoDepois;
    if (!foco.isEmpty())
        if (QWidget* w = findChild<QWidget*>(foco))
            w->setFocus();
    // The member's hook comes last and can therefore override the focus and texts set above.
    DepoisDaAcao(button);
}

bool TF_Cadastro::ConfereObrigatorios()
{
    return ConfereObrigatorios(reg_.obrigatorios);
}

bool TF_Cadastro::ConfereObrigatorios(const std::vector<Obrigatorio>& campos)
{
    db::Query& q = *reg_.consulta;
    for (const Obrigatorio& o : campos) {
        // Blanks alone count as missing: "   " trims to an empty text. Only the first missing
        // field is reported, so the order of the list decides which message appears.
        if (!q.fieldByName(o.campo).asString().trimmed().isEmpty())
            continue;
        MD.execute(Tr(QStringLiteral("Necessário")) + QLatin1Char(' ') + Tr(o.rotulo), ui::mkInformation,
                   PegaIdioma());
        if (!o.controle.isEmpty())
            if (QWidget* w = findChild<QWidget*>(o.controle))
                w->setFocus();
        return false;
    }
    return true;
}

// Stops at the first check that returns false: the change has been cancelled by then, and there is
// nothing left to compare.
void TF_Cadastro::SaidaDoCampo(const QString& controle)
{
    for (const Duplicidade& d : reg_.duplicidades)
        if (d.momento == Momento::SaidaDoCampo && d.controle == controle)
            if (!ConfereDuplicidade(d))
                return;
}

// True means the caller may go on, which includes a duplicate that only warns; false means the
// change was cancelled. Both sides are compared in upper case, so "abc" collides with "ABC".
// Column, table and key names come from the `Registro` and are joined into the statement, while
// the value and the code are bound.
bool TF_Cadastro::ConfereDuplicidade(const Duplicidade& d)
{
    db::Query& q = *reg_.consulta;
    auto* edit = findChild<QLineEdit*>(d.controle);
    const db::DsState estado = q.state();
    if (estado != db::DsState::Insert && estado != db::DsState::Edit)
        return true;
    // On exit an edit is checked only when the user changed the field; at
    // the save the value about to be stored is checked.
    if (d.momento == Momento::SaidaDoCampo && estado == db::DsState::Edit && !(edit && edit->isModified()))
        return true;
    // On exit the typed text is read from the control, which may be ahead of the field. At the
    // save, or when no control has that name, the field itself is read.
    const QString valor = d.momento == Momento::SaidaDoCampo && edit ? edit->text()
                                                                        : q.fieldByName(d.campo).asString();
    // The typed value is being checked now, so the mark is cleared: leaving the field again
    // without retyping does not repeat the query or the message.
    if (edit && estado == db::DsState::Edit)
        edit->setModified(false);
    if (valor.isEmpty())
        return true; // an empty value is the required-field check's business

    // The record itself is left out: retyping its own stored value is no
    // duplicate and must not cancel the edit.
    const bool existe = !session()
                             .connection()
                             .scalar(QStringLiteral("SELECT ") + d.campo + QStringLiteral(" from ") + reg_.tabela
                                         + QStringLiteral("\nwhere UPPER(") + d.campo
                                         + QStringLiteral(") = UPPER(:Nome)\nand ") + reg_.chave
                                         + QStringLiteral(" <> :Cod"),
                                     {{QStringLiteral("Nome"), valor}, {QStringLiteral("Cod"), CodigoAtual()}})
                             .toString()
                             .isEmpty();
    if (!existe)
        return true;

    if (!d.cancela) {
        MD.execute(TrPalavras(d.mensagem), ui::mkWarning, PegaIdioma());
        return true;
    }
    MD.execute(TrPalavras(d.mensagem) + QStringLiteral("\r") + Tr(QStringLiteral("Operação será Cancelada.")),
               ui::mkInformation, PegaIdioma());
    // Both callers that handle an exit have already emptied `campoAtual_`, so this focus change
    // does not start the check a second time.
    BB_Fechar->setFocus();
    q.cancel();
    MostraModo();
    return false;
}

void TF_Cadastro::Carimba()
{
    // The user field switches the whole stamp: without it, date and time are not written either,
    // even if they are named.
    if (reg_.usuario.isEmpty())
        return;
    db::Query& q = *reg_.consulta;
    // Must precede the reads of `HojeServidor` and `AgoraServidor` below, so that the stamp does
    // not carry values from an earlier call.
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    q.fieldByName(reg_.usuario).setAsString(c.ENome);
    if (!reg_.data.isEmpty())
        q.fieldByName(reg_.data).setAsDate(c.HojeServidor);
    if (!reg_.hora.isEmpty())
        q.fieldByName(reg_.hora).setAsDateTime(c.AgoraServidor);
}

void TF_Cadastro::ConfereDireitoExclusao()
{
    if (!reg_.direitos.excluir.isEmpty() && !TemNivel(reg_.direitos.excluir)) {
        Panel1->setFocus();
        throw db::SilentAbort();
    }
}

void TF_Cadastro::ConfereDependentes()
{
    const int codigo = CodigoAtual();
    QString nome;
    // The name only completes the refusal message; if the control is not found it stays empty and
    // the check works the same.
    if (auto* e = findChild<QLineEdit*>(reg_.controleNome))
        nome = e->text();
    for (const Dependente& d : reg_.dependentes) {
        // Every occurrence of the parameter receives the code.
        const int cont = session().connection().scalar(d.sql.join(QLatin1Char('\n')), {{d.parametro, codigo}}).toInt();
        // A count without a result converts to 0 and passes. The first dependent with rows refuses
        // the deletion, so the later ones are not counted.
        if (cont <= 0)
            continue;
        Recusa(TrPalavras(d.mensagem) + QLatin1Char(' ') + nome + QStringLiteral("\r\r")
               + Tr(reg_.rodapeRecusa));
    }
}

void TF_Cadastro::ConfirmaExclusao()
{
    const int resposta = MD.execute(textoMsg(&TF_Msg::Ms_RealExcluir, "DESEJA REALMENTE EXCLUIR ?"),
                                    ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo);
    // Any answer other than Yes keeps the record.
    if (resposta != ui::mrYes) {
        Panel1->setFocus();
        throw db::SilentAbort();
    }
}

void TF_Cadastro::ConfereExclusao()
{
    // The right is checked once, either here or after the dependents. The setting decides which
    // refusal comes first for a user without the right when the record is also in use. The
    // question comes last, so it is put only for a deletion that passed the other checks.
    if (!reg_.direitos.excluirDepoisDosDependentes)
        ConfereDireitoExclusao();
    ConfereDependentes();
    if (reg_.direitos.excluirDepoisDosDependentes)
        ConfereDireitoExclusao();
    if (reg_.perguntaExclusao)
        ConfirmaExclusao();
}

} // namespace cadastro
