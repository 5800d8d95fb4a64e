/*
 * Lists and edits the free charge lines of the current process, kept one per row in
 * S_AdicionalNew. The navigator drives every change: DBNav_NewBeforeAction vets the action and
 * stops it by throwing, and DBNav_NewClick then reloads the list, the counts and the selection. A
 * line already on a notice or receipt may not be changed or deleted; RecusaMarcada tests that once
 * early, to spare the user the work, and once more with the row locked just before the write. The
 * lines live in a query of the session, which the destructor closes.
 */
#include "billing/U_Adicional_New.h"

#include "billing/U_Adicional.h"
#include "calendar/U_Periodo.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "custo/CustoTela.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_FuncaoRotina.h"
#include "session/U_Msg.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using cadastro::textoMsg;

namespace {

db::Query& linhas()
{
    return session().serv().qyAdcNew;
}

db::Field campo(const char* nome)
{
    return linhas().fieldByName(u"Adn_"_s + QLatin1String(nome));
}

// The list, the counts and the key given to a new line all come from this one process, the current
// row of qyServ.
int codigoServico()
{
    return db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt();
}

QString modoEI()
{
    return textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir.");
}

} // namespace

TF_Adicional_New::TF_Adicional_New(QWidget* owner) : ui::Form(owner, "F_Adicional_New", u"Conceitos"_s)
{
    db::DataSource* fonte = &session().serv().DS_AdcNew;
    // Binds a box to a column of the line query. A read-only box shows what other code fills in,
    // such as the name, the class result and the stamp.
    auto edit = [&](QWidget* pai, const char* nome, const QString& coluna, bool leitura) {
        auto* e = ui::named(new ui::DBEdit(pai), nome);
        e->setDataSource(fonte);
        e->setDataField(coluna);
        e->setReadOnly(leitura);
        return e;
    };

    PanelBotoes = ui::named(new QFrame(this), "PanelBotoes");
    PanelBotoes->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(PanelBotoes, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    DBNav_New = ui::named(new ui::DBNavigator(PanelBotoes), "DBNav_New");
    DBNav_New->setDataSource(fonte);
    using N = ui::DBNavigator;
    // Movement is left out here, since the four buttons beside the navigator do it.
    DBNav_New->setVisibleButtons({N::nbInsert, N::nbDelete, N::nbEdit, N::nbPost, N::nbCancel});
    // The two hooks work as a pair: the first can still prevent the action by throwing, the second
    // brings the screen in line with its result.
    DBNav_New->BeforeAction = [this](N::Button b) { DBNav_NewBeforeAction(b); };
    DBNav_New->OnClick = [this](N::Button b) { DBNav_NewClick(b); };
    SB_Calendario = ui::textButton(PanelBotoes, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(PanelBotoes, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(PanelBotoes, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    registro::painelSuperior(PanelBotoes, {SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo}, DBNav_New,
                             {SB_Calendario, SB_Calculadora}, SB_Fechar);

    DBGrid_New = ui::named(new ui::DBGrid(this), "DBGrid_New");
    // Field, title and number mask of each column; an empty mask marks a text column. The 9 here,
    // in the vector and in the loop have to change together.
    const char* const colunas[9][3] = {{"Adn_Nome", "Nome", ""},
                                       {"Adn_Valor", "Valor", "###,###,##0.00"},
                                       {"Mo_Sigla", "$", ""},
                                       {"Adn_PpCc", "PP/CC", ""},
                                       {"Adn_PgReal", "Pagamento", "###,###,##0.00"},
                                       {"Adn_PgMoeda", "$", ""},
                                       {"Adn_PgTaxa", "Taxa", "###,###,##0.000000"},
                                       {"Adn_NumRecibo", "Recibo", ""},
                                       {"Adn_NumCobra", "Cobrança", ""}};
    std::vector<ui::GridColumn> grade(9);
    for (size_t i = 0; i < 9; ++i) {
        grade[i].field = QLatin1String(colunas[i][0]);
        grade[i].title = QString::fromUtf8(colunas[i][1]);
        grade[i].format = QLatin1String(colunas[i][2]);
    }
    DBGrid_New->setColumns(std::move(grade));
    DBGrid_New->setDataSource(fonte);
    DBGrid_New->setSelectionBehavior(QAbstractItemView::SelectRows);

    auto* conceito = ui::named(new QGroupBox(u"Conceito"_s, this), "GB_Conceito");
    SB_TaxaNew = ui::textButton(conceito, "SB_TaxaNew", u"Nome"_s, u"Nome"_s);
    // Read-only because the name is chosen with its class through SB_TaxaNewClick; typing it would
    // let the two drift apart.
    DBENome = edit(conceito, "DBENome", u"Adn_Nome"_s, true);
    DBEValor = edit(conceito, "DBEValor", u"Adn_Valor"_s, false);
    DBLCB_Moeda = ui::named(new ui::DBLookupCombo(conceito), "DBLCB_Moeda");
    DBLCB_Moeda->setDataSource(fonte);
    DBLCB_Moeda->setDataField(u"Adn_Moeda"_s);
    DBLCB_Moeda->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
    DBCB_PPCC = ui::named(new ui::DBComboBox(conceito), "DBCB_PPCC");
    DBCB_PPCC->setDataSource(fonte);
    DBCB_PPCC->setDataField(u"Adn_PpCc"_s);
    // TotalizaConceitos counts by exactly these two words. A changed entry would drop its lines
    // from the Prepaid and Collect counts.
    DBCB_PPCC->setEntries({u"PREPAID"_s, u"COLLECT"_s});
    DBCB_PPCC->setShowsOnlyEntries(true);
    DBEObs = edit(conceito, "DBEObs", u"Adn_Obs"_s, false);
    // Comes from the joined class table, not from the line, so a line without a class has no
    // result to show.
    DBEResultado = edit(conceito, "DBEResultado", u"To_Resultado"_s, true);
    DBEUsuario = edit(conceito, "DBEUsuario", u"Adn_Usuario"_s, true);
    DBEUsuData = edit(conceito, "DBEUsuData", u"Adn_UsuData"_s, true);
    DBEUsuHora = edit(conceito, "DBEUsuHora", u"Adn_UsuHora"_s, true);
    auto* campos = new QGridLayout(conceito);
    campos->addWidget(SB_TaxaNew, 0, 0);
    campos->addWidget(DBENome, 0, 1);
    campos->addWidget(new QLabel(u"Valor"_s, conceito), 0, 2);
    campos->addWidget(DBEValor, 0, 3);
    campos->addWidget(DBLCB_Moeda, 0, 4);
    campos->addWidget(DBCB_PPCC, 0, 5);
    campos->addWidget(new QLabel(u"Observação"_s, conceito), 1, 0);
    campos->addWidget(DBEObs, 1, 1, 1, 5);
    auto* resultado = ui::named(new QGroupBox(u"Resultado"_s, conceito), "GB_Resultado");
    (new QVBoxLayout(resultado))->addWidget(DBEResultado);
    campos->addWidget(resultado, 2, 0, 1, 2);
    auto* alteracao = ui::named(new QGroupBox(u"Alteração"_s, conceito), "GB_Alteracao");
    auto* carimbo = new QHBoxLayout(alteracao);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEUsuario, DBEUsuData, DBEUsuHora})
        carimbo->addWidget(w);
    campos->addWidget(alteracao, 2, 2, 1, 4);

    auto* contadores = new QHBoxLayout;
    // Holds the addresses of the members, so that the loop can create each label and store it in
    // its place.
    const std::pair<QLabel**, const char*> rotulos[] = {
        {&L_TT, "Total"}, {&L_PP, "Prepaid"}, {&L_CC, "Collect"}, {&L_AB, "Aberto"}, {&L_PG, "Pago"}};
    for (const auto& [rotulo, titulo] : rotulos) {
        contadores->addWidget(new QLabel(QString::fromUtf8(titulo), this));
        *rotulo = new QLabel(u"0"_s, this);
        contadores->addWidget(*rotulo);
    }
    L_TT->setObjectName(u"L_TT"_s);
    L_PP->setObjectName(u"L_PP"_s);
    L_CC->setObjectName(u"L_CC"_s);
    L_AB->setObjectName(u"L_AB"_s);
    L_PG->setObjectName(u"L_PG"_s);
    contadores->addStretch();

    StatusBar1 = registro::barraStatus(this, StatusPanel, 300, 90);
    auto* box = new QVBoxLayout(this);
    box->addWidget(PanelBotoes);
    box->addWidget(DBGrid_New, 1);
    box->addWidget(conceito);
    box->addLayout(contadores);
    box->addWidget(StatusBar1);

    const std::pair<QToolButton*, registro::Movimento> movimentos[] = {
        {SB_Primeiro, registro::Movimento::Primeiro},
        {SB_Anterior, registro::Movimento::Anterior},
        {SB_Proximo, registro::Movimento::Proximo},
        {SB_Ultimo, registro::Movimento::Ultimo}};
    // The movement is copied into the lambda because the table ends with the constructor.
    for (const auto& [botao, movimento] : movimentos)
        connect(botao, &QToolButton::clicked, this,
                ui::guard([this, m = movimento] { registro::anda(linhas(), MD, m); }));
    connect(SB_TaxaNew, &QToolButton::clicked, this, ui::guard([this] { SB_TaxaNewClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    registerTexts();
}

// Closing may fail, and an exception leaving a destructor would end the program, hence the guard.
TF_Adicional_New::~TF_Adicional_New()
{
    // A line left in insert or edit goes with the screen, unposted.
    ui::runGuarded([] { linhas().close(); });
}

// The currency list is opened before the lines that refer to it. Code 0 asks for the counts alone,
// leaving the selection where the query opened.
void TF_Adicional_New::FormShow()
{
    session().cad1().AbreMoedasAtivas();
    AbreOutrosConceitos();
    TotalizaConceitos(0);
    PanelBotoes->setFocus();
    MostraModo();
}

// Reads the lines of the process afresh; a line still in insert or edit is lost with the close.
// The outer joins keep lines that have no currency or no class.
void TF_Adicional_New::AbreOutrosConceitos()
{
    db::Query& q = linhas();
    q.close();
    q.SQL = QStringList{u"SELECT * from S_AdicionalNew"_s, u"LEFT OUTER JOIN A_Moeda ON Adn_Moeda = Mo_Codigo"_s,
                        u"LEFT OUTER JOIN TxOutClasse ON Adn_Classe = To_Codigo"_s,
                        u"where Adn_CodServ = :ppServ"_s, u"ORDER BY Adn_Nome, Adn_Valor"_s};
    q.paramByName(u"ppServ"_s).setAsInteger(codigoServico());
    q.open();
    // The masks are set again after each opening of the query, not once in the constructor.
    DBEUsuData->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBEUsuHora->setDisplayFormat(u"HH:mm:ss"_s);
    DBEValor->setDisplayFormat(u"###,###,##0.00"_s);
    DBEResultado->setDisplayFormat(u"Sim;Não"_s);
}

// Counts on the server and then returns the list to line `codigo`. A reload sorts by name and
// value, so a saved line may have moved and is found by its key.
void TF_Adicional_New::TotalizaConceitos(int codigo)
{
    // One aggregate statement rather than a walk over the lines.
    db::Query soma(&session().connection());
    // A null receipt code counts as open, like 0: codes null, 0 and 7 give total 3, open 2 and
    // paid 1.
    soma.SQL = QStringList{u"SELECT COUNT(*), "_s
                           u"SUM(CASE WHEN Adn_PpCc = 'PREPAID' THEN 1 ELSE 0 END), "_s
                           u"SUM(CASE WHEN Adn_PpCc = 'COLLECT' THEN 1 ELSE 0 END), "_s
                           u"SUM(CASE WHEN COALESCE(Adn_CodRecibo, 0) = 0 THEN 1 ELSE 0 END), "_s
                           u"SUM(CASE WHEN Adn_CodRecibo > 0 THEN 1 ELSE 0 END) "_s
                           u"from S_AdicionalNew where Adn_CodServ = :ppServ"_s};
    soma.paramByName(u"ppServ"_s).setAsInteger(codigoServico());
    soma.open();
    // The order follows the columns of the select above; each label takes the number at its own
    // position.
    QLabel* const rotulos[] = {L_TT, L_PP, L_CC, L_AB, L_PG};
    for (int i = 0; i < 5; ++i)
        rotulos[i]->setText(QString::number(soma.field(i).asInteger()));
    soma.close();
    if (codigo > 0 && linhas().active())
        linhas().locate(u"Adn_Codigo"_s, {codigo});
}

// custo::faltaNaLinha returns the text of what is missing, and an empty text means the line is
// complete. The caller has to stop the save on false.
bool TF_Adicional_New::ConfereConceito()
{
    QString falta = custo::faltaNaLinha(linhas(), u"Adn"_s);
    if (falta.isEmpty())
        return true;
    MD.execute(falta, ui::mkInformation, PegaIdioma());
    return false;
}

bool TF_Adicional_New::Navegando() const
{
    const db::DsState s = linhas().state();
    return s == db::DsState::Browse || s == db::DsState::Inactive;
}

void TF_Adicional_New::MostraModo()
{
    StatusPanel[1]->setText(session().serv().ModoAdcNew);
}

// Does not return: it shows the message and throws, which ends the navigator action. Code after a
// call may rely on the refused condition being false.
void TF_Adicional_New::Recusa(const QString& texto, int tipo)
{
    MD.execute(texto, tipo, PegaIdioma());
    throw db::SilentAbort();
}

// Refuses a line that is on a receipt or a notice. With `trava` it first tries to lock the line by
// an update that changes nothing: one row touched means it is free and now held. Without `trava`
// it only reads the marks. Run the locked form right before the write and inside its unit, or the
// lock protects nothing.
void TF_Adicional_New::RecusaMarcada(bool trava)
{
    const int codigo = campo("Codigo").asInteger();
    db::Connection& c = session().connection();
    // The line held until the unit ends, while it is still unbilled and
    // unreceived: a notice or receipt of another workstation waits for it.
    if (trava
        && c.exec(u"UPDATE S_AdicionalNew SET Adn_Codigo = Adn_Codigo WHERE Adn_Codigo = :ppCod "
                  u"AND COALESCE(Adn_CodCobra, 0) = 0 AND COALESCE(Adn_CodRecibo, 0) = 0"_s,
                  {{u"ppCod"_s, codigo}})
               == 1)
        return;
    // The marks as the server holds them, not as the list read them.
    db::Query q(&c);
    // Reached without `trava`, or when the update found no free line; the marks read here tell
    // which message applies.
    q.SQL = QStringList{u"SELECT Adn_CodRecibo, Adn_CodCobra from S_AdicionalNew"_s, u"where Adn_Codigo = :ppCod"_s};
    q.paramByName(u"ppCod"_s).setAsInteger(codigo);
    q.open();
    // Kept before the close, because a line deleted meanwhile shows no marks and has to be told
    // apart from a free one.
    const bool existe = !q.isEmpty();
    const int recibo = q.fieldByName(u"Adn_CodRecibo"_s).asInteger();
    const int cobra = q.fieldByName(u"Adn_CodCobra"_s).asInteger();
    q.close();
    // The receipt first: a paid line is also billed.
    if (recibo > 0)
        Recusa(Tr(u"Recibo"_s) + u" "_s + Tr(u"Emitido"_s), ui::mkError);
    if (cobra > 0)
        Recusa(Tr(u"Cobrança"_s) + u" "_s + Tr(u"Emitida"_s), ui::mkError);
    if (trava && !existe)
        throw db::DbError(u"Update failed"_s);
}

// Runs before every navigator action and ends it by an exception. The order matters: cheap
// refusals and questions come first, the row lock after them and the stamp last.
void TF_Adicional_New::DBNav_NewBeforeAction(ui::DBNavigator::Button b)
{
    using N = ui::DBNavigator;
    PanelBotoes->setFocus();
    db::Query& q = linhas();
    // A save of a new line is left out, since nobody else can have changed a row that is not
    // stored yet.
    if ((b == N::nbPost && q.state() == db::DsState::Edit) || b == N::nbDelete) {
        TF_FuncaoRotina rotina(this);
        if (rotina.ConfereEdicaoAdicionalNew(campo("Codigo").asInteger()))
            throw db::SilentAbort();
    }
    // Installations that do not name charges by class keep no open-ended lines.
    if (session().constantes().EdTaxaContabil == u"False"_s)
        Recusa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Classificação Conceitos"_s), ui::mkInformation);
    // A code below 1 means that there is no current line to edit.
    if (b == N::nbEdit && campo("Codigo").asInteger() < 1)
        Recusa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkError);
    // The early test, without a lock: the user learns that the line is closed before typing or
    // answering questions. It does not replace the locked test further down.
    if (b == N::nbEdit || b == N::nbDelete)
        RecusaMarcada(false);
    // Insert and delete need a query at rest, or they would meet a line that is still being
    // edited.
    if ((b == N::nbInsert || b == N::nbDelete) && !Navegando())
        Recusa(modoEI(), ui::mkInformation);
    // Two questions in turn, and anything but Yes to either one stops the delete. They come before
    // the lock, so the row is not held while the user decides.
    if (b == N::nbDelete) {
        for (const QString& pergunta :
             {Tr(u"DESEJA EXCLUIR ?"_s), textoMsg(&TF_Msg::Ms_RealExcluir, "DESEJA REALMENTE EXCLUIR ?")})
            if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
                throw db::SilentAbort();
    }
    if (!ConfereFolhaTaxas())
        throw db::SilentAbort();
    // A notice or receipt stored meanwhile by another workstation is decided
    // here, inside the unit of the save or delete.
    if (b == N::nbDelete || (b == N::nbPost && q.state() == db::DsState::Edit))
        RecusaMarcada(true);
    // Applies to new and changed lines alike. The stamp is written only after the fields have
    // passed, and goes out with the same save.
    if (b == N::nbPost) {
        if (!ConfereConceito())
            throw db::SilentAbort();
        CarimbaRegistro(q, u"Adn"_s);
    }
}

// Runs after the action, so the state of the query already tells its outcome.
void TF_Adicional_New::DBNav_NewClick(ui::DBNavigator::Button b)
{
    using N = ui::DBNavigator;
    // Ties the new line to the process. Without this key the list, which selects by it, would not
    // show the line after the save.
    if (b == N::nbInsert)
        campo("CodServ").setAsInteger(codigoServico());
    // The grid is closed while a line is in insert or edit, so that a click cannot move away from
    // it.
    DBGrid_New->setEnabled(Navegando());
    if (b == N::nbPost || b == N::nbDelete) {
        // Taken before the reload closes the query. After a delete it is the key of the line the
        // query now stands on, and 0 when the list is empty.
        const int codigo = linhas().active() && !linhas().isEmpty() ? campo("Codigo").asInteger() : 0;
        AbreOutrosConceitos();
        TotalizaConceitos(codigo);
    }
    MostraModo();
}

// Hands the name and class fields of the open line to EscolheClasseTaxa, so it needs an insert or
// edit in progress; while browsing it only shows a message.
void TF_Adicional_New::SB_TaxaNewClick()
{
    if (Navegando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation, PegaIdioma());
        PanelBotoes->setFocus();
        return;
    }
    EscolheClasseTaxa(campo("Nome"), campo("Classe"));
}
