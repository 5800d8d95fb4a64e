/*
 * Edits one memo column of a registration's current row in a modal window, through a query
 * separate from the record's own. AbreAgenda drives the cycle: it opens the notes query on the
 * record's code, shows the window, closes that query and reopens the record's. Inside the window
 * the navigator's two hooks lead: one runs before the button acts and writes the history, the
 * other runs after it and refreshes the mode text. Window and caller share both queries by pointer
 * or reference, so these must outlive the window.
 */
#include "registrations/RegistrationNotes.h"

#include "history/History.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadastro {

using ui::named;

TF_CadastroAgenda::TF_CadastroAgenda(Agenda agenda, TF_Cadastro& registro)
    : ui::Form(&registro), ag_(std::move(agenda)), registro_(registro)
{

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFocusPolicy(Qt::StrongFocus);
    DBE_Titulo = named(new ui::DBEdit(Panel1), "DBE_Titulo");
    // The title reads the record's data source and the memo further down reads the notes' one, so
    // this window depends on both queries staying open.
    DBE_Titulo->setDataSource(registro.registro().fonte);
    DBE_Titulo->setDataField(ag_.campoTitulo);
    DBE_Titulo->setReadOnly(true);
    SB_Change = ui::textButton(Panel1, "SB_Change", QStringLiteral("Alteração"), QStringLiteral("Lista Alteração"));
    DBNavigator1 = named(new DBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->setVisibleButtons({DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel});
    DBNavigator1->button(DBNavigator::nbEdit)->setToolTip(QStringLiteral("Editar Registro Atual"));
    DBNavigator1->button(DBNavigator::nbPost)->setToolTip(QStringLiteral("Confirmar Inclusão/Edição"));
    DBNavigator1->button(DBNavigator::nbCancel)->setToolTip(QStringLiteral("Cancelar Inclusão/Edição"));
    BB_Fechar = named(new QPushButton(QStringLiteral("Fechar"), Panel1), "BB_Fechar");
    BB_Fechar->setAutoDefault(false);
    auto* painel = new QHBoxLayout(Panel1);
    painel->addWidget(DBE_Titulo, 1);
    painel->addWidget(SB_Change);
    painel->addWidget(DBNavigator1);
    painel->addWidget(BB_Fechar);

    DBMemo1 = named(new ui::DBMemo(this), "DBMemo1");
    DBMemo1->setDataSource(ag_.fonte);
    DBMemo1->setDataField(ag_.campoMemo);

    // Fills StatusPanel, whose second label MostraModo writes; it has to run before the
    // navigator's resized signal is connected to that method.
    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(DBMemo1, 1);
    box->addWidget(StatusBar1);
    resize(560, 380);

    DBNavigator1->setDataSource(ag_.fonte);
    DBNavigator1->BeforeAction = [this](DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](DBNavigator::Button b) { DBNavigator1Click(b); };
    connect(DBNavigator1, &DBNavigator::resized, this, ui::guard([this] { MostraModo(); }));
    connect(SB_Change, &QToolButton::clicked, this, ui::guard([this] { SB_ChangeClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    registerTexts();
}

// An exception that leaves a destructor ends the program, so the close runs inside the guard.
TF_CadastroAgenda::~TF_CadastroAgenda()
{
    ui::runGuarded([this] { ag_.consulta->close(); });
}

void TF_CadastroAgenda::FormShow()
{
    setWindowTitle(TraduzPalavras(ag_.titulo, QStringLiteral(" - ")));
    MostraModo();
}

// The record's key as text, or "0" when its query is closed or lacks the key column. The history
// call takes it as it is; SB_ChangeClick turns it back into a number.
QString TF_CadastroAgenda::codigo() const
{
    db::Query& q = registro_.consulta();
    const QString chave = registro_.registro().chave;
    return QString::number(q.active() && q.hasField(chave) ? q.fieldByName(chave).asInteger() : 0);
}

void TF_CadastroAgenda::MostraModo()
{
    StatusPanel[1]->setText(ag_.modo ? *ag_.modo : QString());
}

void TF_CadastroAgenda::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    // Moves the focus off the memo before its field is read below, for Edit and Cancel as well as
    // for Post.
    Panel1->setFocus();
    if (button != DBNavigator::nbPost)
        return;
    db::Query& q = *ag_.consulta;
    // Outside Edit and Insert there is nothing to post: the exception leaves here, before a
    // history row can be written.
    if (q.state() != db::DsState::Edit && q.state() != db::DsState::Insert)
        throw db::SilentAbort();
    const db::Field memo = q.fieldByName(ag_.campoMemo);
    // Only a real change of the notes goes into the history, with the whole
    // new text as its memo; the navigator runs this and the post in one unit,
    // so a post that fails takes the history row with it.
    const QString notas = memo.asString();
    // Both sides are compared as text, the old value converted by the field's own type. The new
    // text goes in line by line: "abc", a line feed and "d" give two entries, and notes emptied by
    // the user give one empty entry.
    if (notas != db::Field::toText(memo.oldValue(), memo.type()))
        history::GravaAlteracaoArquivo(*this, codigo(), ag_.chaveHistorico, notas.split(QLatin1Char('\n')));
}

void TF_CadastroAgenda::DBNavigator1Click(DBNavigator::Button)
{
    MostraModo();
}

void TF_CadastroAgenda::SB_ChangeClick()
{
    db::Query& q = registro_.consulta();
    const QString referencia = q.active() ? q.fieldByName(ag_.campoTitulo).asString() : QString();
    MostraHistorico(*this, codigo().toInt(), ag_.chaveHistorico, referencia);
}

void TF_CadastroAgenda::BB_FecharClick()
{
    close();
}

// False from confirmaSaida is passed straight on and the mode text stays as it was; otherwise the
// text is read again before the window goes.
bool TF_CadastroAgenda::FormCloseQuery()
{
    if (!registro::confirmaSaida(*ag_.consulta, MD, true))
        return false;
    MostraModo();
    return true;
}

void AbreAgenda(TF_Cadastro& form, const Agenda& agenda,
                const std::function<std::unique_ptr<QDialog>(TF_Cadastro&)>& cria)
{
    db::Query& q = form.consulta();
    if (q.state() != db::DsState::Browse) {
        form.MD.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                        PegaIdioma());
        return;
    }
    const QString chave = form.registro().chave;
    // Falls to 0 when the record's query is closed or has no key column, which takes the path
    // without a window below.
    const int codigo = q.active() && q.hasField(chave) ? q.fieldByName(chave).asInteger() : 0;
    db::Query& ag = *agenda.consulta;
    ag.close();
    ag.SQL = agenda.sql;
    ag.paramByName(QStringLiteral("pp1")).setAsInteger(codigo);
    ag.open();
    if (codigo > 0) {
        // The window lives only in this block, so it is destroyed, closing the notes query, before
        // the record's query that feeds its title is closed and reopened.
        std::unique_ptr<QDialog> janela = cria(form);
        ui::showModal(*janela);
    }
    // Needed for codes of 0 or below, where no window was there to close the query.
    ag.close();
    // The record shows the notes as saved; a query opened for a new record
    // (codes below 0) finds no row again.
    q.close();
    q.open();
    if (codigo > 0) {
        // Reopening loses the current row, so the record is found again by its key. The whole key
        // must match: a partial match for code 1 might stop at 12.
        db::LocateOptions exato;
        exato.partialKey = false;
        q.locate(chave, {codigo}, exato);
    }
}

} // namespace cadastro
