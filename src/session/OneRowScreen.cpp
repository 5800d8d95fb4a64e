/*
 * Holds what screens over a single query have in common: the top panel, the status bar, moving
 * between records and the checks made before an action. The free functions in registro do the work
 * and can be used without the form; TF_UmRegistro wires them to its own buttons. A click goes
 * through the form's anda to the free one, which refuses, moves or notifies, and the form's hook
 * follows if the move was made. The query belongs to the caller and is held by reference, so it
 * must outlive the form.
 */
#include "session/OneRowScreen.h"

#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/PendingEdit.h"
#include "platform/ui/Widgets.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace registro {


// Fills the caller's two label pointers; the labels belong to the bar.
QStatusBar* barraStatus(QWidget* parent, QLabel* (&paineis)[2], int largura0, int largura1)
{
    auto* barra = new QStatusBar(parent);
    barra->setObjectName(QStringLiteral("StatusBar1"));
    barra->setSizeGripEnabled(false);
    const int larguras[2] = {largura0, largura1};
    for (int i = 0; i < 2; ++i) {
        paineis[i] = new QLabel(barra);
        paineis[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        paineis[i]->setFrameShape(QFrame::StyledPanel);
        // A width of 0 or less leaves the panel at its natural size.
        if (larguras[i] > 0)
            paineis[i]->setMinimumWidth(larguras[i]);
        // The first panel has the stretch and takes the spare width; the second keeps its own.
        barra->addWidget(paineis[i], i == 0 ? 1 : 0);
    }
    return barra;
}

// Lays out widgets that already exist, in reading order. The panel must not have a layout yet, as
// Qt refuses a second one.
void painelSuperior(QFrame* painel, const QList<QWidget*>& movimento, QWidget* navegador,
                    const QList<QWidget*>& botoes, QWidget* fechar)
{
    auto* linha = new QHBoxLayout(painel);
    for (QWidget* w : movimento)
        linha->addWidget(w);
    // A list with buttons of its own has no navigator.
    if (navegador) {
        linha->addSpacing(8);
        linha->addWidget(navegador);
    }
    linha->addSpacing(8);
    for (QWidget* w : botoes)
        linha->addWidget(w);
    // The stretch takes up the free space and pushes the close button to the far edge.
    linha->addStretch();
    linha->addWidget(fechar);
}

// Creates the whole panel and hands its parts back through the reference arguments, so that the
// caller can connect them; no button is connected here.
QFrame* painelLista(QWidget* form, QToolButton*& primeiro, QToolButton*& anterior, QToolButton*& proximo,
                    QToolButton*& ultimo, ui::DBNavigator*& navegador, QToolButton*& calendario,
                    QToolButton*& alteracao, QPushButton*& fechar)
{
    using ui::DBNavigator;
    auto* painel = ui::named(new QFrame(form), "Panel1");
    painel->setFrameShape(QFrame::StyledPanel);
    painel->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(painel, primeiro, anterior, proximo, ultimo);
    navegador = ui::named(new DBNavigator(painel), "DBNavigator1");
    navegador->setVisibleButtons(
        {DBNavigator::nbInsert, DBNavigator::nbDelete, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel});
    // The navigator itself does not ask before deleting; a screen that wants a question has to put
    // it.
    navegador->ConfirmDelete = false;
    ui::navigatorHints(navegador);
    calendario = ui::textButton(painel, "SB_Calendario", QStringLiteral("Calendário"), QStringLiteral("Calendário"));
    alteracao = ui::textButton(painel, "SB_Change", QStringLiteral("Alteração"), QStringLiteral("Lista Alteração"));
    fechar = ui::named(new QPushButton(QStringLiteral("Fechar"), painel), "BB_Fechar");
    // In a Qt dialog an auto-default button can be pressed by Enter from a field, which here would
    // close the screen.
    fechar->setAutoDefault(false);
    painelSuperior(painel, {primeiro, anterior, proximo, ultimo}, navegador, {calendario, alteracao}, fechar);
    return painel;
}

// Going to the first or last record is silent, since reaching the end is what was asked; the
// single steps give a notice when they run into it.
bool anda(db::Query& q, ui::MessageDlg& md, Movimento movimento)
{
    switch (movimento) {
    case Movimento::Primeiro:
        return anda(q, md, [&q] { q.first(); }, Fim::Silencio);
    case Movimento::Anterior:
        return anda(q, md, [&q] { q.prior(); }, Fim::Inicio);
    case Movimento::Proximo:
        return anda(q, md, [&q] { q.next(); }, Fim::Final);
    case Movimento::Ultimo:
        return anda(q, md, [&q] { q.last(); }, Fim::Silencio);
    }
    return false;
}

// Returns whether the move was made, not whether the record changed: a step that ends in a notice
// still returns true. A closed query gives false without a message.
bool anda(db::Query& q, ui::MessageDlg& md, const std::function<void()>& move, Fim fim)
{
    if (!q.active())
        return false;
    // Refused while a record is being edited or inserted, so that moving cannot settle the pending
    // changes on its own.
    if (q.state() != db::DsState::Browse) {
        md.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    auto avisa = [&md](bool inicio) {
        md.execute(inicio ? textoMsg(&TF_Msg::Ms_PrimeiroRec, "Primeiro Registro.")
                          : textoMsg(&TF_Msg::Ms_UltimoRec, "Último Registro."),
                   ui::mkInformation, PegaIdioma());
    };
    // The two kinds of notice differ in time: JaNoInicio and JaNoFinal look at the position before
    // the move, Inicio and Final after it. The move is made in either case.
    if ((fim == Fim::JaNoInicio && q.bof()) || (fim == Fim::JaNoFinal && q.eof()))
        avisa(fim == Fim::JaNoInicio);
    move();
    if (fim == Fim::Inicio && q.bof())
        avisa(true);
    else if (fim == Fim::Final && q.eof())
        avisa(false);
    return true;
}

bool confirmaSaida(db::Query& q, ui::MessageDlg& md, bool inclusaoPropria)
{
    return ui::confirmLeave({&q}, inclusaoPropria, md);
}

// Leaves q open on the row that belongs to codigo, adding one if needed. tabela and ligacao become
// part of the statement's text, so they must be plain identifiers; codigo is bound as a value.
void garanteLinha(db::Query& q, const QString& tabela, const QString& chave, const QString& ligacao, int codigo)
{
    q.close();
    q.SQL = QStringList{QStringLiteral("SELECT * from ") + tabela, QStringLiteral("where ") + ligacao
                                                                        + QStringLiteral(" = :pp1")};
    q.paramByName(QStringLiteral("pp1")).setAsInteger(codigo);
    q.open();
    // A row whose key is 0 or less counts as missing, as well as an empty result.
    if (q.isEmpty() || q.fieldByName(chave).asInteger() <= 0) {
        // The new row is stored at once with just its link set; the remaining fields are left to
        // the table's defaults or to the screen opened next.
        q.append();
        q.fieldByName(ligacao).setAsInteger(codigo);
        q.post();
    }
}

void abreSatelite(QWidget* owner, db::Query& q, const QString& tabela, const QString& chave, const QString& ligacao,
                  int codigo, const QString& tela, const ScreenParams& params)
{
    // Declared before the row is fetched, so the query is closed again even if the fetch or the
    // screen throws.
    const db::CloseOnExit fecha(q);
    garanteLinha(q, tabela, chave, ligacao, codigo);
    openScreen(tela, params, owner);
}

// The editing state is checked before the code, so a record still being inserted, which may have
// no code yet, gets the message about the edit mode and not the one about a missing record.
bool confereRegistroNavegando(ui::MessageDlg& md, bool navegando, int codigo)
{
    if (!navegando) {
        md.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    if (codigo < 1) {
        md.execute(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    return true;
}

} // namespace registro

// Sets up the shared top panel and status bar; the derived screen lays both out with its own
// fields.
TF_UmRegistro::TF_UmRegistro(db::Query& consulta, int largura0, int largura1, QWidget* owner)
    : ui::Form(owner), consulta_(consulta)
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before every action, so that no field keeps it.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    DBNavigator1 = new ui::DBNavigator(Panel1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    BB_Procura = new QPushButton(QStringLiteral("Procura"), Panel1);
    BB_Procura->setObjectName(QStringLiteral("BB_Procura"));
    BB_Fechar = new QPushButton(QStringLiteral("X"), Panel1);
    BB_Fechar->setObjectName(QStringLiteral("BB_Fechar"));
    BB_Fechar->setToolTip(QStringLiteral("Fechar"));
    auto* topo = new QHBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo, DBNavigator1,
                                                      BB_Procura})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(BB_Fechar);
    for (QPushButton* b : {BB_Procura, BB_Fechar})
        b->setAutoDefault(false);
    StatusBar1 = registro::barraStatus(this, StatusPanel, largura0, largura1);

    // The navigator reports through two callbacks, one before its action and one for the click,
    // and both are passed on to methods of the form.
    DBNavigator1->BeforeAction = [this](ui::DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](ui::DBNavigator::Button b) { DBNavigator1Click(b); };
    connect(SB_Primeiro, &QToolButton::clicked, this, ui::guard([this] { SB_PrimeiroClick(); }));
    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { SB_AnteriorClick(); }));
    connect(SB_Proximo, &QToolButton::clicked, this, ui::guard([this] { SB_ProximoClick(); }));
    connect(SB_Ultimo, &QToolButton::clicked, this, ui::guard([this] { SB_UltimoClick(); }));
    connect(BB_Procura, &QPushButton::clicked, this, ui::guard([this] { BB_ProcuraClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, [this] { close(); });
}

// Puts w directly after depoisDe. If that widget is not in the panel's layout, indexOf gives -1
// and w lands at index 0, in front of the rest.
void TF_UmRegistro::inserePainel(QWidget* depoisDe, QWidget* w)
{
    auto* topo = static_cast<QHBoxLayout*>(Panel1->layout());
    topo->insertWidget(topo->indexOf(depoisDe) + 1, w);
}

// The hook is skipped when the query is closed or in edit mode, and runs after a step that met the
// first or last record.
void TF_UmRegistro::anda(registro::Movimento movimento)
{
    if (registro::anda(consulta_, MD, movimento))
        DepoisDeAndar();
}

void TF_UmRegistro::SB_PrimeiroClick() { anda(registro::Movimento::Primeiro); }
void TF_UmRegistro::SB_AnteriorClick() { anda(registro::Movimento::Anterior); }
void TF_UmRegistro::SB_ProximoClick() { anda(registro::Movimento::Proximo); }
void TF_UmRegistro::SB_UltimoClick() { anda(registro::Movimento::Ultimo); }
