/*
 * Keeps the destination rows of the open trucking master on one modal screen, and supplies row
 * helpers that take their query as an argument so that other lists can share them. The screen
 * holds no copy of a row: its fields, its grid and its methods work on one query of the session's
 * truck module, which FormShow loads by master key and the destructor closes. That query's state
 * (browsing, or a row pending) decides which actions are open. Saves and deletes run in a
 * transaction, after which the buttons and house totals are read again. AbreDestinosMaster checks
 * the master before the screen is built.
 */
#include "trucking/U_TruckDestino.h"

#include "history/History.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/text/Format.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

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
using registro::Movimento;

namespace {

// Names the destination rows in the change history. SB_GravarClick writes under this key and
// SB_ChangeClick reads under it, so changing it would hide the history already stored.
const QString kChaveDestino = u"U_Truck_Destino"_s;
const QString kDataDestino = u"dd/MM/yyyy"_s;
const QString kHoraDestino = u"HH:mm:ss"_s;

// The query belongs to the session and outlives the form, so its SQL, rows and state stay there
// until something closes it.
db::Query& qyDestinos()
{
    return session().truck().qyDestino;
}

db::Query& qyMasterAberto()
{
    return session().truck().qyMaster;
}

// A date and its time side by side in a titled group.
QGroupBox* grupoMomentoDestino(QWidget* parent, const char* nome, const QString& titulo, const QString& campo,
                        ui::DBEdit*& data, ui::DBEdit*& hora)
{
    // `campo` is the stem of both widget and column names: "PrevCheg" gives DBE_PrevChegDt on
    // Det_PrevChegDt and DBE_PrevChegHr on Det_PrevChegHr. The two edits go back through the
    // reference parameters into the form's members.
    auto* g = ui::named(new QGroupBox(titulo, parent), nome);
    db::DataSource* fonte = &session().truck().DS_Destino;
    data = new ui::DBEdit(g);
    data->setObjectName(u"DBE_"_s + campo + u"Dt"_s);
    data->setDataSource(fonte);
    data->setDataField(u"Det_"_s + campo + u"Dt"_s);
    data->setDisplayFormat(kDataDestino);
    hora = new ui::DBEdit(g);
    hora->setObjectName(u"DBE_"_s + campo + u"Hr"_s);
    hora->setDataSource(fonte);
    hora->setDataField(u"Det_"_s + campo + u"Hr"_s);
    hora->setDisplayFormat(kHoraDestino);
    auto* linha = new QHBoxLayout(g);
    linha->addWidget(data);
    linha->addWidget(hora);
    return g;
}

// A sum of the house totals: blank when nothing adds up.
QString totalDestino(const QString& formato, double soma)
{
    // The test is on the final sum, so amounts that cancel out, such as 5 and -5, also leave the
    // label blank.
    return soma != 0 ? text::formatFloat(formato, soma) : QString();
}

// The port or terminal chosen through the generic lookup, copied into the
// destination being edited.
void escolheParaDestino(QWidget* owner, const QString& titulo, const QString& tipo, const QString& de, const QString& para)
{
    // The row must already be in edit or insert, because the fields are written directly; both
    // callers refuse while browsing. Column names are built from the prefixes: "Po" and
    // "Det_PortoDes" copy Po_Codigo to Det_PortoDesCod and Po_Nome to Det_PortoDesNome.
    db::Query& q = qyDestinos();
    // The callback captures locals and parameters by reference, so it is valid only while this
    // call is running. Code and name are written together, which keeps the stored pair consistent.
    ChamaPre(owner, titulo, tipo, [&](db::Query& c) {
        q.fieldByName(para + u"Cod"_s).setAsInteger(c.fieldByName(de + u"_Codigo"_s).asInteger());
        q.fieldByName(para + u"Nome"_s).setAsString(c.fieldByName(de + u"_Nome"_s).asString());
    });
}

} // namespace

TF_TruckDestino::TF_TruckDestino(QWidget* owner) : ui::Form(owner, "F_TruckDestino", u"Destino"_s)
{
    TDM_Truck& truck = session().truck();
    db::DataSource* fonte = &truck.DS_Destino;
    qyTotal.setObjectName(u"qyTotal"_s);
    qyTotal.setConnection(&session().connection());
    qyTotal.cachedUpdates = false;

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before every action, so that no edit keeps
    // text that has not reached the row.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    SB_Incluir = ui::textButton(Panel1, "SB_Incluir", u"Incluir"_s, u"Incluir novo registro"_s);
    SB_Editar = ui::textButton(Panel1, "SB_Editar", u"Editar"_s, u"Editar Registro Atual"_s);
    SB_Gravar = ui::textButton(Panel1, "SB_Gravar", u"Gravar"_s, u"Grava Alteração"_s);
    SB_Cancel = ui::textButton(Panel1, "SB_Cancel", u"Cancelar"_s, u"Cancela Alteração"_s);
    BB_Fechar = ui::textButton(Panel1, "BB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* painel = new QHBoxLayout(Panel1);
    for (QWidget* w : {SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo})
        painel->addWidget(w);
    painel->addSpacing(8);
    for (QWidget* w : {SB_Incluir, SB_Editar, SB_Gravar, SB_Cancel})
        painel->addWidget(w);
    painel->addStretch();
    painel->addWidget(BB_Fechar);

    GB_Destino = ui::named(new QGroupBox(u"Destino"_s, this), "GB_Destino");
    // Builds an edit of the destination group, bound to one column of the current row. It captures
    // locals of the constructor by reference and is used only here.
    auto campo = [&](const char* nome, const char* coluna) {
        auto* e = ui::named(new ui::DBEdit(GB_Destino), nome);
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(coluna));
        return e;
    };
    DBE_Porto = campo("DBE_Porto", "Det_PortoDesNome");
    // The name is filled by the lookup along with its code. Typing over it would leave
    // Det_PortoDesCod pointing at a different port; the terminal below follows the same rule.
    DBE_Porto->setReadOnly(true);
    DBE_Porto->setCharCase(ui::DBEdit::Upper);
    SB_Porto = ui::textButton(GB_Destino, "SB_Porto", u"..."_s, u"Porto"_s);
    DBE_Terminal = campo("DBE_Terminal", "Det_TermDesNome");
    DBE_Terminal->setReadOnly(true);
    SB_Terminal = ui::textButton(GB_Destino, "SB_Terminal", u"..."_s, u"Terminal"_s);
    DBE_DTANr = campo("DBE_DTANr", "Det_DTANr");
    DBE_DTANr->setCharCase(ui::DBEdit::Upper);
    DBCB_DTAStatus = ui::named(new ui::DBComboBox(GB_Destino), "DBCB_DTAStatus");
    // Editable, so that a status other than the single listed entry can be entered.
    DBCB_DTAStatus->setEditable(true);
    DBCB_DTAStatus->setDataSource(fonte);
    DBCB_DTAStatus->setDataField(u"Det_DTAStatus"_s);
    DBCB_DTAStatus->setEntries({u"DTA Liberado"_s});
    auto* destino = new QGridLayout(GB_Destino);
    destino->addWidget(new QLabel(u"Porto"_s, GB_Destino), 0, 0);
    destino->addWidget(DBE_Porto, 0, 1);
    destino->addWidget(SB_Porto, 0, 2);
    destino->addWidget(new QLabel(u"Terminal"_s, GB_Destino), 1, 0);
    destino->addWidget(DBE_Terminal, 1, 1);
    destino->addWidget(SB_Terminal, 1, 2);
    destino->addWidget(new QLabel(u"DTA"_s, GB_Destino), 2, 0);
    destino->addWidget(DBE_DTANr, 2, 1);
    destino->addWidget(new QLabel(u"Status"_s, GB_Destino), 3, 0);
    destino->addWidget(DBCB_DTAStatus, 3, 1);

    GB_PrevChe = grupoMomentoDestino(this, "GB_PrevChe", u"Previsão Chegada"_s, u"PrevCheg"_s, DBE_PrevChegDt, DBE_PrevChegHr);
    GB_CheEfet = grupoMomentoDestino(this, "GB_CheEfet", u"Chegada Efetiva"_s, u"ChegEfet"_s, DBE_ChegEfetDt, DBE_ChegEfetHr);
    GB_Operacao = grupoMomentoDestino(this, "GB_Operacao", u"Operação"_s, u"Operacao"_s, DBE_OperacaoDt, DBE_OperacaoHr);
    GB_Saida = grupoMomentoDestino(this, "GB_Saida", u"Saída"_s, u"Saida"_s, DBE_SaidaDt, DBE_SaidaHr);

    SB_Delete = ui::textButton(this, "SB_Delete", u"Apagar"_s, u"Apagar"_s);
    SB_Change = ui::textButton(this, "SB_Change", u"Alteração"_s, u"Alteração"_s);
    ui::DBEdit* carimbo[3];
    // The three column names and the `carimbo` slots run in the same order: user, date, time. The
    // assignments below depend on it.
    GroupBox1 = cadastro::GrupoAlteracao(this, fonte, {u"Det_Usuario"_s, u"Det_UsuData"_s, u"Det_UsuHora"_s},
                                         kDataDestino, kHoraDestino, carimbo);
    DBE_Usuario = carimbo[0];
    DBE_Data = carimbo[1];
    DBE_Hora = carimbo[2];

    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas(4);
    const char* const campos[4][2] = {{"Det_PortoDesNome", "Porto"},
                                      {"Det_TermDesNome", "Terminal"},
                                      {"Det_ChegEfetDt", "Chegada"},
                                      {"Det_SaidaDt", "Saída"}};
    for (size_t i = 0; i < 4; ++i) {
        colunas[i].field = QLatin1String(campos[i][0]);
        colunas[i].title = QString::fromUtf8(campos[i][1]);
        // The first two columns hold names and get 160; the last two hold dates and get 80 plus
        // the date format. Reordering `campos` means revising both index tests.
        colunas[i].width = i < 2 ? 160 : 80;
        if (i >= 2)
            colunas[i].format = kDataDestino;
    }
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(fonte);
    // Cells are not edited in place: a change starts with SB_Editar or SB_Incluir and so passes
    // the checks in SB_GravarClick.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    GB_Totais = ui::named(new QGroupBox(u"House"_s, this), "GB_Totais");
    auto* totais = new QGridLayout(GB_Totais);
    // Holds the addresses of the label members so that the loop can create each one and store it
    // in the form. The order must match `nomes`, or a total would appear under another caption.
    QLabel** valores[4] = {&L_Volume, &L_PesoLiquido, &L_PesoBruto, &L_Cubagem};
    const char* const nomes[4][2] = {{"L_Volume", "Volume"},
                                     {"L_PesoLiquido", "Peso Líquido (Kgs)"},
                                     {"L_PesoBruto", "Peso Bruto (Kgs)"},
                                     {"L_Cubagem", "Cubagem (M3)"}};
    for (int i = 0; i < 4; ++i) {
        totais->addWidget(new QLabel(QString::fromUtf8(nomes[i][1]), GB_Totais), 0, i);
        *valores[i] = ui::named(new QLabel(GB_Totais), nomes[i][0]);
        (*valores[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*valores[i])->setFrameShape(QFrame::StyledPanel);
        totais->addWidget(*valores[i], 1, i);
    }
    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* momentos = new QGridLayout;
    momentos->addWidget(GB_PrevChe, 0, 0);
    momentos->addWidget(GB_CheEfet, 0, 1);
    momentos->addWidget(GB_Operacao, 1, 0);
    momentos->addWidget(GB_Saida, 1, 1);
    auto* acoes = new QHBoxLayout;
    acoes->addWidget(SB_Delete);
    acoes->addWidget(SB_Change);
    acoes->addStretch();
    auto* ficha = new QVBoxLayout;
    ficha->addWidget(GB_Destino);
    ficha->addLayout(momentos);
    ficha->addLayout(acoes);
    ficha->addWidget(GroupBox1);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(ficha);
    corpo->addWidget(DBGrid1, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(corpo, 1);
    box->addWidget(GB_Totais);
    box->addWidget(StatusBar1);
    resize(820, 480);

    connect(SB_Primeiro, &QToolButton::clicked, this, ui::guard([this] { SB_PrimeiroClick(); }));
    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { SB_AnteriorClick(); }));
    connect(SB_Proximo, &QToolButton::clicked, this, ui::guard([this] { SB_ProximoClick(); }));
    connect(SB_Ultimo, &QToolButton::clicked, this, ui::guard([this] { SB_UltimoClick(); }));
    connect(SB_Incluir, &QToolButton::clicked, this, ui::guard([this] { SB_IncluirClick(); }));
    connect(SB_Editar, &QToolButton::clicked, this, ui::guard([this] { SB_EditarClick(); }));
    connect(SB_Gravar, &QToolButton::clicked, this, ui::guard([this] { SB_GravarClick(); }));
    connect(SB_Cancel, &QToolButton::clicked, this, ui::guard([this] { SB_CancelClick(); }));
    connect(SB_Delete, &QToolButton::clicked, this, ui::guard([this] { SB_DeleteClick(); }));
    connect(SB_Porto, &QToolButton::clicked, this, ui::guard([this] { SB_PortoClick(); }));
    connect(SB_Terminal, &QToolButton::clicked, this, ui::guard([this] { SB_TerminalClick(); }));
    connect(SB_Change, &QToolButton::clicked, this, ui::guard([this] { SB_ChangeClick(); }));
    connect(BB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    // Rows are deleted only through SB_Delete, never from the grid.
    listKeys({DBGrid1});
    // Comes after the widgets are built, since it touches the buttons, the grid and the status
    // panel. FormShow sets the state again once the rows are loaded.
    Botoes();
    registerTexts();
}

TF_TruckDestino::~TF_TruckDestino()
{
    // An exception leaving a destructor would end the program, so both closes run under the guard.
    ui::runGuarded([this] {
        qyTotal.close();
        // The shared query is not a member and would otherwise stay open on this master's rows
        // after the screen is gone.
        qyDestinos().close();
    });
}

void TF_TruckDestino::FormShow()
{
    db::Query& q = qyDestinos();
    // Closed first because the SQL and its parameter are about to be replaced, and the query may
    // still be open from earlier use.
    q.close();
    // In the order they were entered: the server gives no order of its own.
    q.SQL = QStringList{u"SELECT * from S_TruckDestino"_s, u"where Det_CodMaster = :pp1"_s, u"Order by Det_Codigo"_s};
    q.paramByName(u"pp1"_s).setAsInteger(CodigoMasterAberto());
    q.open();
    // Needs the open query: the button states come from its state and the totals from its current
    // row.
    Atualiza();
    setWindowTitle(Tr(u"Destino"_s) + u" - DTA"_s);
    GB_PrevChe->setTitle(Tr(u"Previsão"_s) + u" "_s + Tr(u"Chegada"_s));
    GB_CheEfet->setTitle(Tr(u"Chegada"_s) + u" "_s + Tr(u"Efetiva"_s));
    Panel1->setFocus();
}

bool TF_TruckDestino::Navegando()
{
    return LinhaNavegando(qyDestinos());
}

int TF_TruckDestino::CodigoDestino()
{
    return CodigoLinha(qyDestinos(), u"Det_Codigo"_s);
}

void TF_TruckDestino::MostraModo()
{
    StatusPanel[1]->setText(session().truck().ModoDestino);
}

void TF_TruckDestino::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// Browsing opens add, edit and delete; a pending row opens save and cancel instead. The movement
// and lookup buttons stay enabled in both states, and their handlers answer with a notice when the
// state does not suit them.
void TF_TruckDestino::Botoes()
{
    const bool navegando = Navegando();
    SB_Incluir->setEnabled(navegando);
    SB_Editar->setEnabled(navegando);
    SB_Delete->setEnabled(navegando);
    SB_Gravar->setEnabled(!navegando);
    SB_Cancel->setEnabled(!navegando);
    // Disabled while a row is pending, so that a click in the list cannot move off the row being
    // edited.
    DBGrid1->setEnabled(navegando);
    MostraModo();
}

// Adds up the houses whose Sv_CodDestino is the current destination. Two houses of 10 and 15
// volumes show 25. The sums come from the database, not from the form, so they must be asked for
// again whenever the current row changes.
void TF_TruckDestino::MostraTotaisDestino()
{
    // Cleared before anything can return or fail, so that the totals of the previous row are not
    // left standing beside this one.
    for (QLabel* l : {L_Volume, L_PesoLiquido, L_PesoBruto, L_Cubagem})
        l->clear();
    const int codigo = CodigoDestino();
    // A destination not saved yet has no house.
    if (codigo < 1)
        return;
    qyTotal.close();
    qyTotal.SQL = QStringList{u"SELECT Sv_NrVol, Sv_PesoLiquido, Sv_Peso,"_s, u"Sv_Cubagem from S_Servico"_s,
                              u"where Sv_CodDestino = :pp1"_s};
    qyTotal.paramByName(u"pp1"_s).setAsInteger(codigo);
    qyTotal.open();
    // Closes the query on every way out of the function, including an exception while the rows are
    // being read.
    db::CloseOnExit fecha(qyTotal);
    double volume = 0, liquido = 0, bruto = 0, cubagem = 0;
    for (; !qyTotal.eof(); qyTotal.next()) {
        volume += qyTotal.fieldByName(u"Sv_NrVol"_s).asFloat();
        liquido += qyTotal.fieldByName(u"Sv_PesoLiquido"_s).asFloat();
        bruto += qyTotal.fieldByName(u"Sv_Peso"_s).asFloat();
        cubagem += qyTotal.fieldByName(u"Sv_Cubagem"_s).asFloat();
    }
    const QString peso = u"###,###,##0.000"_s;
    L_Volume->setText(totalDestino(u"###,###,##0"_s, volume));
    L_PesoLiquido->setText(totalDestino(peso, liquido));
    L_PesoBruto->setText(totalDestino(peso, bruto));
    L_Cubagem->setText(totalDestino(peso, cubagem));
}

// ---------------------------------------------------------------- movement

namespace {

// The totals are read again only when the move was made. A refused move leaves the same row
// current, so its totals still hold.
void andaDestino(TF_TruckDestino& f, Movimento movimento)
{
    if (AndaLinhaMaster(qyDestinos(), f.MD, movimento))
        f.MostraTotaisDestino();
}

} // namespace

void TF_TruckDestino::SB_PrimeiroClick() { andaDestino(*this, Movimento::Primeiro); }
void TF_TruckDestino::SB_AnteriorClick() { andaDestino(*this, Movimento::Anterior); }
void TF_TruckDestino::SB_ProximoClick() { andaDestino(*this, Movimento::Proximo); }
void TF_TruckDestino::SB_UltimoClick() { andaDestino(*this, Movimento::Ultimo); }

// ---------------------------------------------------------------- editing

void TF_TruckDestino::SB_IncluirClick()
{
    Panel1->setFocus();
    // Repeats the test behind the button's enabled state, so a direct call cannot append over a
    // row that is still pending.
    if (!Navegando())
        return;
    db::Query& q = qyDestinos();
    q.append();
    // Ties the new row to the master. FormShow selects by this column, so without it the row would
    // be missing the next time the screen opens.
    q.fieldByName(u"Det_CodMaster"_s).setAsInteger(CodigoMasterAberto());
    // Turns the buttons over to save and cancel and blanks the totals, as the appended row has no
    // key yet.
    Atualiza();
}

void TF_TruckDestino::SB_EditarClick()
{
    Panel1->setFocus();
    if (!Navegando())
        return;
    // CodigoDestino gives 0 on an empty list, so there the user gets a notice instead of an edit
    // on no row.
    if (CodigoDestino() < 1) {
        Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    qyDestinos().edit();
    Botoes();
}

// Requires a port and a terminal, stamps the row, then posts it in one unit. A failed check
// returns before anything is stamped or written and leaves the row pending, so the user can
// complete it and save again.
void TF_TruckDestino::SB_GravarClick()
{
    Panel1->setFocus();
    if (Navegando())
        return;
    db::Query& q = qyDestinos();
    // Trimmed first, so a name made of blanks counts as missing.
    if (q.fieldByName(u"Det_PortoDesNome"_s).asString().trimmed().isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Porto"_s) + u"/"_s + session().constantes().EdLocCidade);
        return;
    }
    if (q.fieldByName(u"Det_TermDesNome"_s).asString().trimmed().isEmpty()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Terminal"_s));
        return;
    }
    CarimbaRegistro(q, u"Det"_s);
    // The history compares the stored row with the one about to be written,
    // so it goes just before the post and in its unit: a post the server
    // refuses takes the history row with it. A new row has no history.
    Grava([this, &q] {
        // The state has to be read before the post, which ends the edit and with it the difference
        // between a changed row and a new one.
        if (q.state() == db::DsState::Edit)
            history::GravaAlteracaoMaster(*this, QString::number(CodigoDestino()), kChaveDestino);
        q.post();
    });
}

// Cancels only when a row is pending, but refreshes in either case, so the buttons and totals
// return to the row the query then stands on.
void TF_TruckDestino::SB_CancelClick()
{
    Panel1->setFocus();
    if (!Navegando())
        qyDestinos().cancel();
    Atualiza();
}

void TF_TruckDestino::Atualiza()
{
    Botoes();
    MostraTotaisDestino();
}

void TF_TruckDestino::Grava(const std::function<void()>& escrita)
{
    // The buttons and totals then follow what the query holds.
    GravaLinhaMaster(escrita, [this] { Atualiza(); });
}

void TF_TruckDestino::SB_DeleteClick()
{
    Panel1->setFocus();
    // Read once and used for both the selection check and the house search, so that both speak of
    // the same row.
    const int codigo = CodigoDestino();
    if (!registro::confereRegistroNavegando(MD, Navegando(), codigo))
        return;
    // A house keeps its destination's key: deleting the destination would
    // leave the house pointing at nothing, so it goes only once no house
    // uses it (worded as the master's delete words its houses).
    if (db::exists(session().connection(), u"SELECT Sv_Codigo from S_Servico\nwhere Sv_CodDestino = :pp1"_s,
                   {{u"pp1"_s, codigo}})) {
        Informa(Tr(u"Existe"_s) + u" House"_s);
        return;
    }
    // Asked last, so the user is not made to confirm a delete that the house check would refuse.
    // Any answer other than OK leaves the row alone.
    if (MD.execute(Tr(u"DESEJA EXCLUIR ?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) != ui::mrOk)
        return;
    Grava([] { qyDestinos().remove(); });
}

void TF_TruckDestino::SB_PortoClick()
{
    // The choice is written straight into the row, so a row must be pending; while browsing the
    // user gets a notice and the lookup does not open.
    if (Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    escolheParaDestino(this, Tr(u"Destino"_s), u"porto"_s, u"Po"_s, u"Det_PortoDes"_s);
}

void TF_TruckDestino::SB_TerminalClick()
{
    if (Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    escolheParaDestino(this, Tr(u"Terminal"_s), u"terminal"_s, u"Te"_s, u"Det_TermDes"_s);
}

// Shows the history stored under the same form key and row code that SB_GravarClick uses; the
// master's reference is passed along with them.
void TF_TruckDestino::SB_ChangeClick()
{
    history::MostraAlteracoesMaster(*this, QString::number(CodigoDestino()), kChaveDestino,
                                    qyMasterAberto().fieldByName(u"Mat_RefMaster"_s).asString());
}

// A false result keeps the screen open with the row as it stands. The focus moves first, so that
// text still in an edit reaches the row before the pending-change check.
bool TF_TruckDestino::FormCloseQuery()
{
    Panel1->setFocus();
    if (!registro::confirmaSaida(qyDestinos(), MD, true))
        return false;
    Botoes();
    return true;
}

// The first and previous buttons report a list already at its beginning,
// the next and last buttons one already at its end; the move is made anyway.
static bool linhaNoFim(db::Query& q, Movimento movimento)
{
    // Rows count from 0: in a list of three, the beginning is recNo 0 and the end is recNo 2,
    // which is 3 - 1. An empty list meets both tests, so each button reports its own end.
    if (movimento == Movimento::Primeiro || movimento == Movimento::Anterior)
        return q.recNo() <= 0;
    return q.recNo() < 0 || q.recNo() >= q.recordCount() - 1;
}

bool AndaLinhaMaster(db::Query& q, ui::MessageDlg& md, Movimento movimento)
{
    // Tested before the position, because a move away from a row being edited or inserted would
    // disturb the pending change.
    if (q.state() == db::DsState::Edit || q.state() == db::DsState::Insert) {
        md.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    // A closed query has no rows to move through and is refused without a notice.
    if (!q.active())
        return false;
    // Only informs and does not return: the move below still runs and the result is true, so the
    // caller refreshes even when the same row stays current.
    if (linhaNoFim(q, movimento)) {
        const bool inicio = movimento == Movimento::Primeiro || movimento == Movimento::Anterior;
        md.execute(inicio ? textoMsg(&TF_Msg::Ms_PrimeiroRec, "Primeiro Registro.")
                          : textoMsg(&TF_Msg::Ms_UltimoRec, "Último Registro."),
                   ui::mkInformation, PegaIdioma());
    }
    switch (movimento) {
    case Movimento::Primeiro:
        q.first();
        break;
    case Movimento::Anterior:
        q.prior();
        break;
    case Movimento::Proximo:
        q.next();
        break;
    case Movimento::Ultimo:
        q.last();
        break;
    }
    return true;
}

// Inactive counts as browsing because a closed query holds no pending row. Callers that need an
// actual row must also check the key, as SB_EditarClick does.
bool LinhaNavegando(db::Query& q)
{
    const db::DsState s = q.state();
    return s == db::DsState::Browse || s == db::DsState::Inactive;
}

int CodigoLinha(db::Query& q, const QString& chave)
{
    // Emptiness matters only while browsing. The first row being appended to an empty list is a
    // current row, so its key column is read and not replaced by 0.
    if (!q.active() || (q.state() == db::DsState::Browse && q.isEmpty()))
        return 0;
    return q.fieldByName(chave).asInteger();
}

// An exception from `escrita` reaches the caller after `depois` has run, so a screen can restore
// its buttons and the error is still reported.
void GravaLinhaMaster(const std::function<void()>& escrita, const std::function<void()>& depois)
{
    // One unit for the save or delete and what goes with it; `depois` then
    // runs whether it was written or not.
    try {
        // Declared inside the try block, so it is destroyed before the handler or the last line
        // runs `depois`. The refresh therefore takes place outside the unit.
        db::Transaction unit(session().connection());
        escrita();
        unit.commit();
    } catch (...) {
        depois();
        throw;
    }
    // Kept outside the try block: inside it, an exception thrown by `depois` would land in the
    // handler and run it a second time.
    depois();
}

// Callers read 0 as no master, which covers both a closed query and an open one without rows.
int CodigoMasterAberto()
{
    db::Query& m = qyMasterAberto();
    return m.active() && !m.isEmpty() ? m.fieldByName(u"Mat_Codigo"_s).asInteger() : 0;
}

bool MasterNavegandoComChave()
{
    // Only edit and insert count as pending here. A closed master passes this part and is
    // represented by the key 0 in the second argument.
    const db::DsState estado = qyMasterAberto().state();
    ui::MessageDlg md;
    return registro::confereRegistroNavegando(md, estado != db::DsState::Edit && estado != db::DsState::Insert,
                                              CodigoMasterAberto());
}

// The check comes before the form is built, so a refused call leaves the destinations query as it
// was.
bool AbreDestinosMaster(QWidget& owner)
{
    if (!MasterNavegandoComChave())
        return false;
    // A local object, so its destructor has closed the destinations query by the time the caller
    // receives true. A caller that wants those rows has to open them again.
    TF_TruckDestino f(&owner);
    ui::showModal(f);
    return true;
}
