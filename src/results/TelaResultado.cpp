/*
 * Builds and runs the part of a result sheet screen that does not depend on the kind of sheet. A
 * derived screen calls the building steps from its constructor, and the handlers here call back
 * its virtual methods to read, calculate and move. Boxes and navigator share one row through the
 * sheet's data source. A save runs from the navigator's before-action through the right checks,
 * the derived step, the stamp and the history to a post that compares the audit columns. The free
 * functions at the end hold those checks and the two ways of posting, and work on whichever query
 * they are given.
 */
#include "results/TelaResultado.h"

#include "calendar/U_Periodo.h"
#include "data/DataModule.h"
#include "data/U_DM_Cad1.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "platform/db/Sql.h"
#include "platform/db/UpdateSql.h"
#include "registrations/Registration.h"
#include "results/CalculoResultado.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The Folha is copied, but apart from the table name its members are references, so the queries,
// the source and the status text must outlive the screen.
TelaResultado::TelaResultado(QWidget* owner, const char* nome, const Folha& folha)
    : ui::Form(owner, nome, u"RESULTADO"_s), folha_(folha)
{
    for (auto [q, objeto] : {std::pair{&qyMas, "qyMas"}, std::pair{&qyHou, "qyHou"}, std::pair{&qyBusca, "qyBusca"},
                             std::pair{&qyNew, "qyNew"}}) {
        q->setObjectName(QLatin1String(objeto));
        q->setConnection(&session().connection());
        q->cachedUpdates = false;
    }
}

TelaResultado::~TelaResultado()
{
    // An exception leaving a destructor would end the program, so the closing runs inside the
    // guard. Besides its own four queries the screen closes the rates, the currency list and the
    // sheet, which it does not own; whoever shows them next has to open them again.
    ui::runGuarded([this] {
        for (db::Query* q : {&qyMas, &qyHou, &qyBusca, &qyNew, &folha_.taxas, &session().cad1().qyMoeda, &folha_.query})
            q->close();
    });
}

void TelaResultado::montaPainel()
{
    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before the calculation and every navigator
    // action, so that the box being typed in has handed its value to the row.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    DBNavigator1 = ui::named(new ui::DBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->setDataSource(&folha_.fonte);
    // There is no insert, delete or move here: the four movement buttons step the record the sheet
    // belongs to, not the sheet's own query.
    DBNavigator1->setVisibleButtons({ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel});
    DBNavigator1->button(ui::DBNavigator::nbEdit)->setToolTip(u"Edita Taxas"_s);
    DBNavigator1->button(ui::DBNavigator::nbPost)->setToolTip(u"Grava Taxas"_s);
    DBNavigator1->button(ui::DBNavigator::nbCancel)->setToolTip(u"Cancela Edição"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
}

// Runs after montaPainel, whose widgets it places. The screen makes its own buttons between the
// two calls, since they need Panel1 as their parent.
void TelaResultado::fechaPainel(const QList<QToolButton*>& botoes)
{
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    QList<QWidget*> direita{SB_Calendario, SB_Calculadora};
    for (QToolButton* b : botoes)
        direita << b;
    registro::painelSuperior(Panel1, {SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo}, DBNavigator1, direita,
                             SB_Fechar);
}

ui::DBEdit* TelaResultado::caixa(QWidget* pai, const char* nome, db::DataSource* fonte, const QString& campo)
{
    auto* e = ui::named(new ui::DBEdit(pai), nome);
    e->setDataSource(fonte);
    e->setDataField(campo);
    e->setReadOnly(true);
    // Keyed by the column name, exactly as written, for caixaDe. A second box on the same column
    // would replace the first one in the map.
    caixas_.insert(campo, e);
    return e;
}

// Makes the widgets without a layout. The screen then adds its rates button and SB_Calcular to
// GB_Resultado, and montaRodape lays them all out.
void TelaResultado::montaResultado(const QString& titulo)
{
    db::DataSource* fonte = &folha_.fonte;
    GB_Resultado = ui::named(new QGroupBox(titulo, this), "GB_Resultado");
    DBText1 = caixa(GB_Resultado, "DBText1", fonte, u"Cs_ResultTipo"_s);
    // The result is stored as the Portuguese word; it reads in the user's language.
    DBText1->setShownAs([](const QString& palavra) { return Tr(palavra); });
    DBEdit36 = caixa(GB_Resultado, "DBEdit36", fonte, u"Cs_ResultValor"_s);
    DBLookupComboBox4 = ui::named(new ui::DBLookupCombo(GB_Resultado), "DBLookupComboBox4");
    DBLookupComboBox4->setDataSource(fonte);
    DBLookupComboBox4->setDataField(u"Cs_ResultMoeda"_s);
    // The signs come from the session's currency query, so that query has to be open for the combo
    // to show them.
    DBLookupComboBox4->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
}

// Needs montaResultado and the screen's SB_Calcular first. Answers null when no button listing the
// changes was asked for.
QToolButton* TelaResultado::montaRodape(QToolButton* taxas, bool listaAlteracoes)
{
    db::DataSource* fonte = &folha_.fonte;
    auto* resultado = new QGridLayout(GB_Resultado);
    resultado->addWidget(DBText1, 0, 0);
    resultado->addWidget(DBEdit36, 0, 1);
    resultado->addWidget(DBLookupComboBox4, 0, 2);
    resultado->addWidget(taxas, 0, 3);
    resultado->addWidget(SB_Calcular, 0, 4);

    GB_Finaliza = ui::named(new QGroupBox(u"FINALIZAÇÃO"_s, this), "GB_Finaliza");
    // Not made through caixa, because this box can be typed in; it is therefore entered in the map
    // by hand.
    DBDateEdit1 = ui::named(new ui::DBEdit(GB_Finaliza), "DBDateEdit1");
    DBDateEdit1->setDataSource(fonte);
    DBDateEdit1->setDataField(u"Cs_Finaliza"_s);
    caixas_.insert(u"Cs_Finaliza"_s, DBDateEdit1);
    ui::onEnter(DBDateEdit1, [this] { DBDateEdit1Enter(); });
    auto* finaliza = new QVBoxLayout(GB_Finaliza);
    finaliza->addWidget(new QLabel(u"FINANCEIRA"_s, GB_Finaliza));
    finaliza->addWidget(DBDateEdit1);

    GB_Alteracao = ui::named(new QGroupBox(u"Alteração:"_s, this), "GB_Alteracao");
    DB_Usuario = caixa(GB_Alteracao, "DB_Usuario", fonte, u"Cs_Usuario"_s);
    DB_UsuData = caixa(GB_Alteracao, "DB_UsuData", fonte, u"Cs_UsuData"_s);
    DB_UsuHora = caixa(GB_Alteracao, "DB_UsuHora", fonte, u"Cs_UsuHora"_s);
    QToolButton* lista = nullptr;
    auto* alteracao = new QHBoxLayout(GB_Alteracao);
    for (QWidget* w : std::initializer_list<QWidget*>{DB_Usuario, DB_UsuData, DB_UsuHora})
        alteracao->addWidget(w);
    if (listaAlteracoes) {
        lista = ui::textButton(GB_Alteracao, "SB_Alteracao", u"Alteração"_s, u"Lista Alteração"_s);
        alteracao->addWidget(lista);
    }

    StatusBar1 = registro::barraStatus(this, StatusPanel, 200, 120);
    return lista;
}

void TelaResultado::ligaBotoes()
{
    DBNavigator1->BeforeAction = [this](ui::DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](ui::DBNavigator::Button b) { DBNavigator1Click(b); };
    // A pointer to a virtual method calls the derived override, so the pure virtual clicks can
    // stand in this table. The button pointers have no initial value: each button named here must
    // have been made before.
    const std::pair<QToolButton*, void (TelaResultado::*)()> cliques[] = {
        {SB_Calcular, &TelaResultado::SB_CalcularClick}, {SB_Primeiro, &TelaResultado::SB_PrimeiroClick},
        {SB_Anterior, &TelaResultado::SB_AnteriorClick}, {SB_Proximo, &TelaResultado::SB_ProximoClick},
        {SB_Ultimo, &TelaResultado::SB_UltimoClick},     {SB_PL, &TelaResultado::SB_PLClick},
        {SB_Print, &TelaResultado::SB_PrintClick},       {SB_Pdf, &TelaResultado::SB_PdfClick},
        {SB_Fechar, &TelaResultado::SB_FecharClick},
    };
    // The table is local and the slots outlive it, so each lambda keeps its own copy of the method
    // pointer.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    registerTexts();
}

void TelaResultado::Para(const QString& texto, int tipo)
{
    MD.execute(texto, tipo, PegaIdioma());
    // The user has already seen the message, so the exception carries none. Code after a call of
    // Para does not run.
    throw db::SilentAbort();
}

void TelaResultado::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

bool TelaResultado::Navegando() const
{
    return folha_.fonte.state() == db::DsState::Browse;
}

bool TelaResultado::ConfereNavegando()
{
    if (Navegando())
        return true;
    Informa(cadastro::textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
    return false;
}

void TelaResultado::Status()
{
    // Copies the text as it is at this moment, so it has to be called again after each change of
    // mode.
    StatusPanel[1]->setText(folha_.modo);
}

void TelaResultado::FormataCamposResultado()
{
    DBEdit36->setDisplayFormat(u"#,##0.00"_s);
    DBDateEdit1->setDisplayFormat(u"dd/MM/yyyy"_s);
    DB_UsuData->setDisplayFormat(u"dd/MM/yyyy"_s);
    DB_UsuHora->setDisplayFormat(u"HH:mm:ss"_s);
}

void TelaResultado::PintaResultado()
{
    db::Query& folha = folha_.query;
    // A closed query has no field to read and counts as zero, which paints black.
    PintaValorResultado(folha.active() ? folha.fieldByName(u"Cs_ResultValor"_s).asFloat() : 0, DBText1, DBEdit36);
}

// The answer is the code asked for, not a sign that a row was found; a caller that needs to know
// must look at the row.
int TelaResultado::LeFolhaDe(const QString& coluna, int codigo)
{
    db::Query& folha = folha_.query;
    folha.close();
    folha.SQL = QStringList{u"SELECT * from "_s + folha_.tabela, u"where "_s + coluna + u" = :ppCod"_s};
    folha.paramByName(u"ppCod"_s).setAsInteger(codigo);
    folha.open();
    return codigo;
}

void TelaResultado::MostraFolhaGravada()
{
    // The colour is taken from the value field, so the row is read before it is painted.
    LeFolha();
    FormataCamposResultado();
    PintaResultado();
}

bool TelaResultado::FormCloseQuery()
{
    return registro::confirmaSaida(folha_.query, MD, false);
}

// Runs before the navigator acts; an exception from any check stops the action. The order of a
// post matters: the close date's right comes first, then the sheet's own step, which may also
// stop, so that a refused save gets neither stamp nor history.
void TelaResultado::DBNavigator1BeforeAction(ui::DBNavigator::Button button)
{
    Panel1->setFocus();
    db::Query& folha = folha_.query;
    switch (button) {
    case ui::DBNavigator::nbEdit:
        ConfereEdicaoResultado(folha);
        break;
    case ui::DBNavigator::nbPost: {
        if (folha.state() != db::DsState::Edit && folha.state() != db::DsState::Insert)
            return;
        ConfereFechamentoResultado(folha);
        AntesDoCarimbo();
        CarimbaRegistro(folha, u"Cs"_s);
        // The history row, the stamp and the post are the navigator's one
        // unit: a save the table refuses leaves no history of itself.
        if (folha.state() == db::DsState::Edit)
            GravaHistorico();
        // The list includes the stamp columns, since the stamp was set just above. On a refusal
        // the lambda shows the stored row before the exception goes on.
        GravaFolhaEditada(folha, folha_.up, folha_.tabela, ColunasDaFolha(true), [this] { MostraFolhaGravada(); });
        break;
    }
    default:
        break;
    }
}

void TelaResultado::DBNavigator1Click(ui::DBNavigator::Button)
{
    Status();
}

bool TelaResultado::DBDateEdit1Enter()
{
    // The silent check keeps the message back until the focus has moved.
    // ConfereFechamentoResultado asks for the same right again at the save, for a date that got
    // into the box another way.
    if (Navegando() || TemNivelSemAviso(u"29"_s))
        return true;
    // The focus leaves before the refusal shows, so that closing the message
    // does not bring it back into the box.
    Panel1->setFocus();
    AvisaSemAutorizacao(u"29"_s);
    return false;
}

// The movement travels as an int because the header does not know registro::Movimento. The parent
// record moves first; MostraOutraFolha then reads the sheet of the record it now stands on.
void TelaResultado::Anda(int movimento)
{
    if (!PodeAndar()) {
        Informa(cadastro::textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    registro::anda(folha_.registro, MD, registro::Movimento(movimento));
    MostraOutraFolha();
}

void TelaResultado::SB_PrimeiroClick()
{
    Anda(int(registro::Movimento::Primeiro));
}

void TelaResultado::SB_AnteriorClick()
{
    Anda(int(registro::Movimento::Anterior));
}

void TelaResultado::SB_ProximoClick()
{
    Anda(int(registro::Movimento::Proximo));
}

void TelaResultado::SB_UltimoClick()
{
    Anda(int(registro::Movimento::Ultimo));
}

void TelaResultado::SB_FecharClick()
{
    close();
}

void PintaValorResultado(double valor, QWidget* tipo, QWidget* caixaValor)
{
    QColor cor = Qt::black;
    // Judged on cents, so an amount such as 0.004 stays black like zero.
    switch (resultado::corResultado(valor)) {
    case resultado::Cor::Azul:
        cor = Qt::blue;
        break;
    case resultado::Cor::Vermelho:
        cor = Qt::red;
        break;
    case resultado::Cor::Preto:
        break;
    }
    for (QWidget* w : {tipo, caixaValor}) {
        // Starting from the widget's own palette keeps its other colours. Text is the role an edit
        // box draws with and WindowText the one a label uses, so both are set.
        QPalette p = w->palette();
        p.setColor(QPalette::Text, cor);
        p.setColor(QPalette::WindowText, cor);
        w->setPalette(p);
    }
}

void ConfereEdicaoResultado(db::Query& folha)
{
    // The two checks add up: a sheet both closed and audited needs both rights, and a user with 30
    // but not 40 stops at the second. On an open sheet that nobody audited neither right is asked
    // for.
    if (db::dateSet(folha.fieldByName(u"Cs_Finaliza"_s).asDate()) && !TemNivel(u"30"_s))
        throw db::SilentAbort();
    if (db::dateSet(folha.fieldByName(u"Cs_Auditoria"_s).asDate()) && !TemNivel(u"40"_s))
        throw db::SilentAbort();
}

void ConfereFechamentoResultado(db::Query& folha)
{
    const db::Field f = folha.fieldByName(u"Cs_Finaliza"_s);
    // Compares the new value with the one read, both as text of the field's type, so saving the
    // same date again needs no right.
    const bool mudou = db::Field::toText(f.value(), f.type()) != db::Field::toText(f.oldValue(), f.type());
    if (mudou && !TemNivel(u"29"_s))
        throw db::SilentAbort();
}

QStringList ColunasAuditoriaResultado()
{
    // The key comes first; the saves below drop it with mid(1) and compare the four audit columns
    // that remain.
    return {u"Cs_Codigo"_s, u"Cs_Auditoria"_s, u"Cs_AudUsuario"_s, u"Cs_AudUsuData"_s, u"Cs_AudUsuHora"_s};
}

void GravaFolhaEditada(db::Query& folha, db::UpdateSql& up, const QString& tabela, const QStringList& colunas,
                       const std::function<void()>& releFolha)
{
    try {
        TDataModule::postOnly(folha, up, tabela, colunas, ColunasAuditoriaResultado().mid(1));
    } catch (const db::SilentAbort&) {
        // The update error was shown. While the engine still runs the unit
        // the row is read as stored, so the screen shows what the table holds.
        if (folha.connection() && !folha.connection()->unitFailed())
            releFolha();
        // Passed on after the row is shown, so that the navigator's unit does not go on to commit.
        throw;
    }
}

bool GravaFolhaAbertura(db::Query& folha, db::UpdateSql& up, const QString& tabela, const QStringList& colunas,
                        const std::function<void()>& releFolha)
{
    QStringList escreve = colunas;
    // The close date is not written by the opening. It is compared instead, so a sheet closed
    // meanwhile matches no row.
    escreve.removeIf([](const QString& c) { return c.compare(u"Cs_Finaliza"_s, Qt::CaseInsensitive) == 0; });
    QStringList compara{u"Cs_Finaliza"_s, u"Cs_Usuario"_s, u"Cs_UsuData"_s, u"Cs_UsuHora"_s};
    compara << ColunasAuditoriaResultado().mid(1);
    // The modify matching no row means another workstation closed, audited
    // or saved the sheet since it was read: nothing this opening got wrong,
    // so no message. Any other failure goes to the module's own handler.
    bool recusada = false;
    const auto tratador = folha.onUpdateError;
    // Puts the query's own handler back on every way out, exceptions included. It is declared
    // after `recusada`, so it is destroyed first and the handler holding a reference to that flag
    // is gone before the flag is.
    struct Devolve {
        db::Query& q;
        decltype(folha.onUpdateError) tratador;
        ~Devolve() { q.onUpdateError = tratador; }
    } devolve{folha, tratador};
    folha.onUpdateError = [&recusada, tratador](db::Query& q, const db::DbError& e, db::UpdateKind k) {
        // A conflict is known by its kind and by this exact message text; anything else goes to
        // the former handler, or fails when there was none.
        if (k != db::UpdateKind::Modify || e.message() != u"Update failed"_s)
            return tratador ? tratador(q, e, k) : db::UpdateAction::Fail;
        recusada = true;
        // Drops the unsaved figures, then Abort ends the post with the SilentAbort caught below.
        q.cancelUpdates();
        return db::UpdateAction::Abort;
    };
    try {
        // Local to the try block, so after a refusal the unit has ended before releFolha reads the
        // row.
        db::Transaction unidade(*folha.connection());
        TDataModule::postOnly(folha, up, tabela, escreve, compara);
        unidade.commit();
        return true;
    } catch (const db::SilentAbort&) {
        // A SilentAbort without the flag comes from some other failure and still has to reach the
        // caller.
        if (!recusada)
            throw;
    }
    releFolha();
    return false;
}
