/*
 * Keeps the vehicle rows of the open trucking master, working on the session's shared query
 * qyTrVei. FormShow loads the rows, and each change signalled by DS_TrVei makes MostraVeiculo read
 * the registration data again. Including a vehicle leaves a pending row that waits for
 * SB_GravarClick or SB_CancelClick, while a deletion or a change of driver is written at once.
 * These writes all pass through Grava, which then sets the buttons and the mode text from the
 * query's state. AbreVeiculosMaster is the way in and checks the master before building the
 * screen.
 */
#include "trucking/U_TruckVeiculo.h"

#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_VeiculoProcura.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckDestino.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using cadastro::textoMsg;
using registro::Movimento;

namespace {

const QString kDataVeiculo = u"dd/MM/yyyy"_s;

// The query belongs to the session's data module and outlives the screen, so its SQL is set again
// at each FormShow and the destructor closes it.
db::Query& qyVeiculos()
{
    return session().truck().qyTrVei;
}

// `para` takes `de` only when `de` is a set date,
// so an empty date never wipes one.
void copiaDataPreenchida(const QDate& de, const db::Field& para)
{
    // The target keeps its value when the source date is not set. On a newly appended row that
    // means the date is simply not written.
    if (db::dateSet(de))
        para.setAsDate(de);
}

} // namespace

TF_TruckVeiculo::TF_TruckVeiculo(QWidget* owner) : ui::Form(owner, "F_TruckVeiculo", u"Veículo"_s)
{
    db::DataSource* fonte = &session().truck().DS_TrVei;
    qyMostraVei.setObjectName(u"qyMostraVei"_s);
    qyMostraVei.setConnection(&session().connection());
    qyMostraVei.cachedUpdates = false;

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before every action.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    SB_Incluir = ui::textButton(Panel1, "SB_Incluir", u"Incluir"_s, u"Incluir novo registro"_s);
    SB_Gravar = ui::textButton(Panel1, "SB_Gravar", u"Gravar"_s, u"Grava Alteração"_s);
    SB_Cancel = ui::textButton(Panel1, "SB_Cancel", u"Cancelar"_s, u"Cancela Alteração"_s);
    SB_Delete = ui::textButton(Panel1, "SB_Delete", u"Apagar"_s, u"Apagar"_s);
    BB_Fechar = ui::textButton(Panel1, "BB_Fechar", u"Fechar"_s, u"Fechar"_s);
    registro::painelSuperior(Panel1, {SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo}, nullptr,
                             {SB_Incluir, SB_Gravar, SB_Cancel, SB_Delete}, BB_Fechar);

    GB_Veiculo = ui::named(new QGroupBox(u"Veículo"_s, this), "GB_Veiculo");
    auto* veiculo = new QGridLayout(GB_Veiculo);
    // Pairs a member pointer with its object name and title, so one loop can create the eight
    // read-only edits and store each in its own field.
    struct Campo {
        QLineEdit* TF_TruckVeiculo::*membro;
        const char* nome;
        const char* titulo;
    };
    const Campo campos[] = {{&TF_TruckVeiculo::Ed_Tipo, "Ed_Tipo", "Tipo"},
                            {&TF_TruckVeiculo::Ed_Marca, "Ed_Marca", "Marca"},
                            {&TF_TruckVeiculo::Ed_Modelo, "Ed_Modelo", "Modelo"},
                            {&TF_TruckVeiculo::Ed_Placa, "Ed_Placa", "Placa"},
                            {&TF_TruckVeiculo::Ed_Ano, "Ed_Ano", "Ano"},
                            {&TF_TruckVeiculo::Ed_Cor, "Ed_Cor", "Cor"},
                            {&TF_TruckVeiculo::Ed_Descr, "Ed_Descr", "Descrição"},
                            {&TF_TruckVeiculo::Ed_Eixo, "Ed_Eixo", "Eixos"}};
    int linha = 0;
    for (const Campo& c : campos) {
        // A reference to the member itself: assigning to e fills Ed_Tipo, Ed_Marca and so on,
        // which MostraVeiculo uses later.
        QLineEdit*& e = this->*c.membro;
        e = ui::named(new QLineEdit(GB_Veiculo), c.nome);
        e->setReadOnly(true);
        veiculo->addWidget(new QLabel(QString::fromUtf8(c.titulo), GB_Veiculo), linha, 0);
        veiculo->addWidget(e, linha++, 1);
    }
    M_Obs = ui::named(new QPlainTextEdit(GB_Veiculo), "M_Obs");
    M_Obs->setReadOnly(true);
    // The loop has left linha at 8, after rows 0 to 7, so the notes go right under the last edit.
    veiculo->addWidget(new QLabel(u"Obs"_s, GB_Veiculo), linha, 0);
    veiculo->addWidget(M_Obs, linha, 1);

    GB_Motorista = ui::named(new QGroupBox(u"Motorista"_s, this), "GB_Motorista");
    SB_Moto = ui::textButton(GB_Motorista, "SB_Moto", u"Nome"_s, u"Motorista"_s);
    SB_DelMoto = ui::textButton(GB_Motorista, "SB_DelMoto", u"Apagar"_s, u"Apagar"_s);
    // Unlike the vehicle's edits, these are bound to the row's own columns and follow the current
    // row by themselves. They are read-only because the driver changes through SB_Moto and
    // SB_DelMoto.
    auto campoMoto = [&](const char* nome, const char* coluna, const QString& formato) {
        auto* e = ui::named(new ui::DBEdit(GB_Motorista), nome);
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(coluna));
        if (!formato.isEmpty())
            e->setDisplayFormat(formato);
        e->setReadOnly(true);
        return e;
    };
    DBE_FantaMoto = campoMoto("DBE_FantaMoto", "Tve_FantaMoto", {});
    DBE_RiscoData = campoMoto("DBE_RiscoData", "Tve_RiscoData", kDataVeiculo);
    DBE_RiscoVigen = campoMoto("DBE_RiscoVigen", "Tve_RiscoVigen", kDataVeiculo);
    L_RiscoData = ui::named(new QLabel(u"Data Avaliação"_s, GB_Motorista), "L_RiscoData");
    auto* motorista = new QGridLayout(GB_Motorista);
    motorista->addWidget(SB_Moto, 0, 0);
    motorista->addWidget(DBE_FantaMoto, 0, 1, 1, 2);
    motorista->addWidget(SB_DelMoto, 0, 3);
    motorista->addWidget(L_RiscoData, 1, 0);
    motorista->addWidget(DBE_RiscoData, 1, 1);
    motorista->addWidget(new QLabel(u"Vigência"_s, GB_Motorista), 1, 2);
    motorista->addWidget(DBE_RiscoVigen, 1, 3);

    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas(4);
    const char* const grade[4][2] = {{"Tve_Placa", "Placa"},
                                     {"Tve_Descricao", "Descrição"},
                                     {"Tve_FantaMoto", "Motorista"},
                                     {"Tve_RiscoVigen", "Vigência"}};
    for (size_t i = 0; i < 4; ++i) {
        colunas[i].field = QLatin1String(grade[i][0]);
        colunas[i].title = QString::fromUtf8(grade[i][1]);
        // Gives widths of 80, 160, 160 and 80: plate and validity date narrow, description and
        // driver wide.
        colunas[i].width = i == 0 ? 80 : i == 3 ? 80 : 160;
        if (i == 3)
            colunas[i].format = kDataVeiculo;
    }
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(fonte);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // StatusPanel is handed over here; MostraAlteracao writes to panel 0 and MostraModo to panel
    // 1, so this has to come before either runs.
    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* ficha = new QVBoxLayout;
    ficha->addWidget(GB_Veiculo);
    ficha->addWidget(GB_Motorista);
    auto* corpo = new QHBoxLayout;
    corpo->addWidget(DBGrid1, 1);
    corpo->addLayout(ficha);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(corpo, 1);
    box->addWidget(StatusBar1);
    resize(820, 480);

    const std::pair<QToolButton*, void (TF_TruckVeiculo::*)()> cliques[] = {
        {SB_Primeiro, &TF_TruckVeiculo::SB_PrimeiroClick}, {SB_Anterior, &TF_TruckVeiculo::SB_AnteriorClick},
        {SB_Proximo, &TF_TruckVeiculo::SB_ProximoClick},   {SB_Ultimo, &TF_TruckVeiculo::SB_UltimoClick},
        {SB_Incluir, &TF_TruckVeiculo::SB_IncluirClick},   {SB_Gravar, &TF_TruckVeiculo::SB_GravarClick},
        {SB_Cancel, &TF_TruckVeiculo::SB_CancelClick},     {SB_Delete, &TF_TruckVeiculo::SB_DeleteClick},
        {SB_Moto, &TF_TruckVeiculo::SB_MotoClick},         {SB_DelMoto, &TF_TruckVeiculo::SB_DelMotoClick},
    };
    // The init-capture copies the member pointer into the lambda. The copy matters because the
    // table is local to the constructor and gone by the time a button is clicked.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(BB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    // A move, an open or a field set: the registration data follows the row.
    connect(fonte, &db::DataSource::dataChanged, this, [this] { ui::runGuarded([this] { MostraVeiculo(); }); });
    // Rows are deleted only through SB_Delete, never from the grid.
    listKeys({DBGrid1});
    Botoes(true);
    registerTexts();
}

TF_TruckVeiculo::~TF_TruckVeiculo()
{
    // The data source outlives this screen, and Qt would drop the connection only in the QObject
    // destructor, after the members are gone. Cutting it first keeps a signal raised by the closes
    // below from running MostraVeiculo on a screen being taken apart.
    disconnect(&session().truck().DS_TrVei, nullptr, this, nullptr);
    ui::runGuarded([this] {
        qyMostraVei.close();
        qyVeiculos().close();
    });
}

void TF_TruckVeiculo::FormShow()
{
    db::Query& q = qyVeiculos();
    q.close();
    // The rows are fixed to the master that is open now; the filter is not applied again until the
    // next FormShow.
    q.SQL = QStringList{u"SELECT * from S_TruckVeiculo"_s, u"where Tve_CodMaster = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(CodigoMasterAberto());
    q.open();
    MostraModo();
    MostraAlteracao();
    MostraVeiculo();
    setWindowTitle(u"Truck "_s + Tr(u"Veículo"_s));
    L_RiscoData->setText(Tr(u"Data"_s) + u" "_s + Tr(u"Avaliação"_s));
    Panel1->setFocus();
}

bool TF_TruckVeiculo::Navegando()
{
    return LinhaNavegando(qyVeiculos());
}

int TF_TruckVeiculo::CodigoVeiculoMaster()
{
    // This is the key of the row in S_TruckVeiculo, not the registered vehicle's code, which is in
    // Tve_CodVeiculo. SB_DeleteClick looks for this key in the houses.
    return CodigoLinha(qyVeiculos(), u"Tve_Codigo"_s);
}

void TF_TruckVeiculo::MostraModo()
{
    StatusPanel[1]->setText(session().truck().ModoTrVei);
}

void TF_TruckVeiculo::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

void TF_TruckVeiculo::Botoes(bool navegando)
{
    // The grid is switched off along with the action buttons, so a click on another line cannot
    // move away from a pending row. The movement buttons and BB_Fechar are left as they are.
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Incluir, SB_Delete, SB_Moto, SB_DelMoto, DBGrid1})
        w->setEnabled(navegando);
    SB_Gravar->setEnabled(!navegando);
    SB_Cancel->setEnabled(!navegando);
}

// Clears the fields before anything else, so each early return leaves them blank instead of
// showing the previous row's vehicle.
void TF_TruckVeiculo::MostraVeiculo()
{
    QLineEdit* const campos[] = {Ed_Tipo, Ed_Marca, Ed_Modelo, Ed_Placa, Ed_Ano, Ed_Cor, Ed_Descr, Ed_Eixo};
    for (QLineEdit* e : campos)
        e->clear();
    M_Obs->clear();
    db::Query& q = qyVeiculos();
    // An empty result counts as no row only while browsing. When the first vehicle of a master is
    // being included, the query is in Insert and its pending row must still be shown.
    if (!q.active() || (q.state() == db::DsState::Browse && q.isEmpty()))
        return;
    qyMostraVei.close();
    qyMostraVei.SQL = QStringList{u"SELECT Vei_TipoNome, Vei_Marca, Vei_Modelo, Vei_Placa,"_s,
                                  u"Vei_Ano, Vei_Cor, Vei_Descricao, Vei_Eixos, Vei_Obs"_s, u"from S_Veiculo"_s,
                                  u"where Vei_Codigo = :ppVei"_s};
    qyMostraVei.paramByName(u"ppVei"_s).setAsInteger(q.fieldByName(u"Tve_CodVeiculo"_s).asInteger());
    qyMostraVei.open();
    // Closes qyMostraVei on both ways out below, and also if reading a field throws.
    db::CloseOnExit fecha(qyMostraVei);
    if (qyMostraVei.isEmpty())
        return;
    // Matched with campos by position, so both arrays must keep the same order and the same eight
    // entries.
    const char* const colunas[] = {"Vei_TipoNome", "Vei_Marca", "Vei_Modelo", "Vei_Placa",
                                   "Vei_Ano",      "Vei_Cor",   "Vei_Descricao", "Vei_Eixos"};
    for (int i = 0; i < 8; ++i)
        campos[i]->setText(qyMostraVei.fieldByName(QLatin1String(colunas[i])).asString());
    M_Obs->setPlainText(qyMostraVei.fieldByName(u"Vei_Obs"_s).asString());
}

// A row without a user has no stamp to show, and the panel stays blank. Otherwise the text is the
// translated label, the user, the date from Tve_UsuData and the time of day from Tve_UsuHora,
// which is held in a separate column.
void TF_TruckVeiculo::MostraAlteracao()
{
    StatusPanel[0]->clear();
    db::Query& q = qyVeiculos();
    if (!q.active() || q.isEmpty())
        return;
    const QString usuario = q.fieldByName(u"Tve_Usuario"_s).asString();
    if (usuario.isEmpty())
        return;
    StatusPanel[0]->setText(Tr(u"Alteração"_s) + u":"_s + u"  "_s + usuario + u"  "_s
                            + q.fieldByName(u"Tve_UsuData"_s).asDate().toString(kDataVeiculo) + u"  "_s
                            + q.fieldByName(u"Tve_UsuHora"_s).asDateTime().time().toString(u"HH:mm"_s));
}

// ---------------------------------------------------------------- movement

void TF_TruckVeiculo::Anda(Movimento movimento)
{
    AndaLinhaMaster(qyVeiculos(), MD, movimento);
    // The data source's signal refreshes only the registration data, so the stamp of the new row
    // is shown from here.
    MostraAlteracao();
}

void TF_TruckVeiculo::SB_PrimeiroClick() { Anda(Movimento::Primeiro); }
void TF_TruckVeiculo::SB_AnteriorClick() { Anda(Movimento::Anterior); }
void TF_TruckVeiculo::SB_ProximoClick() { Anda(Movimento::Proximo); }
void TF_TruckVeiculo::SB_UltimoClick() { Anda(Movimento::Ultimo); }

// ---------------------------------------------------------------- editing

void TF_TruckVeiculo::SB_IncluirClick()
{
    // Adds a row in two stages: the vehicle is picked and copied into an appended row here, and
    // nothing reaches the table until SB_GravarClick posts it.
    Panel1->setFocus();
    if (!Navegando())
        return;
    Botoes(false);
    db::Query& veiculos = session().cad1().qyVeiculo;
    veiculos.close();
    // The list screen works on this same session query, so the text is set and the query opened
    // before the list is built.
    veiculos.SQL = QStringList{u"SELECT * from S_Veiculo"_s, u"where Vei_Codigo > 0 "_s, u"ORDER BY Vei_TipoNome"_s};
    // Whatever way the list closes, the vehicle list and the buttons follow.
    bool incluiu = false;
    try {
        veiculos.open();
        // Stays open beyond the list's own block, because the chosen vehicle is simply the current
        // row of this query and its columns are copied further down.
        db::CloseOnExit fechaVeiculos(veiculos);
        bool escolheu = false;
        {
            TF_VeiculoProcura lista(this);
            // Only the list's own Confirmar empties the answer.
            lista.EditParam->setText(u"Abort"_s);
            ui::showModal(lista);
            // An empty answer is not enough on its own: confirming a list without rows leaves no
            // vehicle to copy.
            escolheu = lista.EditParam->text().isEmpty() && veiculos.active() && !veiculos.isEmpty();
        }
        if (escolheu) {
            const int veiculo = veiculos.fieldByName(u"Vei_Codigo"_s).asInteger();
            const int master = CodigoMasterAberto();
            // A vehicle may appear once per master. If vehicle 7 is already among this master's
            // rows, the user is told and nothing is appended; under another master it can still be
            // added.
            if (db::exists(session().connection(),
                           u"SELECT Tve_Codigo from S_TruckVeiculo\nwhere Tve_CodMaster = :pp1\n and Tve_CodVeiculo = :pp2"_s,
                           {{u"pp1"_s, master}, {u"pp2"_s, veiculo}})) {
                Informa(Tr(u"Veículo"_s) + u" "_s + Tr(u"já cadastrado"_s));
            } else {
                db::Query& q = qyVeiculos();
                q.append();
                q.fieldByName(u"Tve_CodMaster"_s).setAsInteger(master);
                q.fieldByName(u"Tve_CodVeiculo"_s).setAsInteger(veiculo);
                for (const auto& [de, para] : {std::pair{"Vei_Placa", "Tve_Placa"},
                                               std::pair{"Vei_Descricao", "Tve_Descricao"},
                                               std::pair{"Vei_MotoNome", "Tve_FantaMoto"}})
                    q.fieldByName(QLatin1String(para)).setAsString(veiculos.fieldByName(QLatin1String(de)).asString());
                const db::Field& moto = veiculos.fieldByName(u"Vei_MotoCod"_s);
                // A vehicle with no usual driver leaves Tve_CodMotorista unwritten rather than
                // storing a number for a missing code.
                if (!moto.isNull())
                    q.fieldByName(u"Tve_CodMotorista"_s).setAsInteger(moto.asInteger());
                copiaDataPreenchida(veiculos.fieldByName(u"Vei_MotoAvalia"_s).asDate(),
                                    q.fieldByName(u"Tve_RiscoData"_s));
                copiaDataPreenchida(veiculos.fieldByName(u"Vei_MotoVigencia"_s).asDate(),
                                    q.fieldByName(u"Tve_RiscoVigen"_s));
                incluiu = true;
            }
        }
    } catch (...) {
        // The failure may come before or after the append, so incluiu cannot be relied on here.
        // The buttons follow the query's real state, and the exception goes on to the guard around
        // the click.
        Botoes(Navegando());
        MostraModo();
        throw;
    }
    // With a row appended, only Gravar and Cancelar make sense; after a refusal or a duplicate the
    // browse buttons come back.
    Botoes(!incluiu);
    MostraVeiculo();
    MostraModo();
}

void TF_TruckVeiculo::SB_GravarClick()
{
    Panel1->setFocus();
    if (Navegando())
        return;
    db::Query& q = qyVeiculos();
    // The stamp is put in the row before the post, so it is saved with the rest, and
    // MostraAlteracao can read it straight afterwards.
    CarimbaRegistro(q, u"Tve"_s);
    Grava([&q] { q.post(); });
    MostraAlteracao();
}

void TF_TruckVeiculo::SB_CancelClick()
{
    Panel1->setFocus();
    // Cancels only when a change is pending. The display below is refreshed either way, which also
    // brings the buttons back in step with the query.
    if (!Navegando())
        qyVeiculos().cancel();
    Botoes(true);
    MostraModo();
    MostraVeiculo();
    MostraAlteracao();
}

void TF_TruckVeiculo::Grava(const std::function<void()>& escrita)
{
    // The data module cancels a change the server refuses; the buttons then
    // follow what the query holds.
    GravaLinhaMaster(escrita, [this] {
        Botoes(Navegando());
        MostraModo();
    });
}

void TF_TruckVeiculo::SB_DeleteClick()
{
    Panel1->setFocus();
    // Read before the checks because the same key serves both the test for a selected row and the
    // search in the houses.
    const int codigo = CodigoVeiculoMaster();
    if (!registro::confereRegistroNavegando(MD, Navegando(), codigo))
        return;
    // A house has four vehicle columns, and one match in any of them blocks the deletion. For
    // example, row 12 found in Sv_CodVei_3 of one house of this master is refused before the user
    // is even asked to confirm.
    if (db::exists(session().connection(),
                   u"SELECT Sv_Codigo from S_Servico\nwhere Sv_CodMaster = :pp1\n"
                   u" and (Sv_CodVei_1 = :pp2 or Sv_CodVei_2 = :pp2\n   or Sv_CodVei_3 = :pp2 or Sv_CodVei_4 = :pp2)"_s,
                   {{u"pp1"_s, CodigoMasterAberto()}, {u"pp2"_s, codigo}})) {
        Informa(Tr(u"Veículo"_s) + u" "_s + Tr(u"cadastrado"_s) + u" CRTC"_s);
        return;
    }
    // Any answer other than OK, including closing the question, keeps the row.
    if (MD.execute(Tr(u"DESEJA EXCLUIR ?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo) != ui::mrOk)
        return;
    Grava([] { qyVeiculos().remove(); });
    MostraAlteracao();
}

// Guards both driver buttons. With a change pending it refuses silently; while browsing without a
// saved row, where the code is not above 0, it tells the user why.
bool TF_TruckVeiculo::TemLinha()
{
    if (!Navegando())
        return false;
    if (CodigoVeiculoMaster() > 0)
        return true;
    Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
    return false;
}

// Opens the row for editing, lets muda set the fields and posts through Grava. It must start from
// a browsing row, which its callers ensure with TemLinha.
void TF_TruckVeiculo::MudaMotorista(const std::function<void(db::Query&)>& muda)
{
    db::Query& q = qyVeiculos();
    q.edit();
    try {
        muda(q);
    } catch (...) {
        // If muda fails halfway, the row would stay in Edit with some fields changed while the
        // buttons still showed browsing. Cancelling restores it before the error goes on.
        q.cancel();
        throw;
    }
    Grava([&q] { q.post(); });
}

void TF_TruckVeiculo::SB_MotoClick()
{
    if (!TemLinha())
        return;
    // The driver's row is read before the lookup closes its query.
    int codigo = 0;
    QString nome;
    QDate avaliacao, vigencia;
    const bool escolheu = ChamaPre(this, Tr(u"Motorista"_s), u"motorista"_s, [&](db::Query& c) {
        codigo = c.fieldByName(u"Mot_Codigo"_s).asInteger();
        nome = c.fieldByName(u"Mot_Fanta"_s).asString();
        avaliacao = c.fieldByName(u"Mot_RiscoData"_s).asDate();
        vigencia = c.fieldByName(u"Mot_RiscoVigen"_s).asDate();
    });
    // Leaving the lookup without a choice stops here, before the row is put in Edit.
    if (!escolheu)
        return;
    MudaMotorista([&](db::Query& q) {
        q.fieldByName(u"Tve_CodMotorista"_s).setAsInteger(codigo);
        q.fieldByName(u"Tve_FantaMoto"_s).setAsString(nome);
        // A driver without dates leaves the row's dates in place.
        copiaDataPreenchida(avaliacao, q.fieldByName(u"Tve_RiscoData"_s));
        copiaDataPreenchida(vigencia, q.fieldByName(u"Tve_RiscoVigen"_s));
    });
}

void TF_TruckVeiculo::SB_DelMotoClick()
{
    if (!TemLinha())
        return;
    MudaMotorista([](db::Query& q) {
        // The dates are cleared along with the driver because they describe that driver's risk
        // assessment. They are cleared directly, since copiaDataPreenchida would leave the old
        // ones in place.
        for (const char* campo : {"Tve_CodMotorista", "Tve_FantaMoto", "Tve_RiscoData", "Tve_RiscoVigen"})
            q.fieldByName(QLatin1String(campo)).clear();
    });
}

bool TF_TruckVeiculo::FormCloseQuery()
{
    Panel1->setFocus();
    // A refusal returns false and keeps the screen open with its pending row and buttons
    // untouched.
    if (!registro::confirmaSaida(qyVeiculos(), MD, true))
        return false;
    Botoes(true);
    MostraModo();
    return true;
}

bool AbreVeiculosMaster(QWidget& owner)
{
    // The master itself must not be in Edit or Insert: vehicle rows are tied to its code, so it
    // has to be a saved record first.
    const db::DsState estado = session().truck().qyMaster.state();
    ui::MessageDlg md;
    if (!registro::confereRegistroNavegando(md, estado != db::DsState::Edit && estado != db::DsState::Insert,
                                            CodigoMasterAberto()))
        return false;
    // Being local, the screen is destroyed on return, and its destructor closes qyTrVei. The
    // caller therefore gets that query closed, and true is returned whether or not anything was
    // changed.
    TF_TruckVeiculo f(&owner);
    ui::showModal(f);
    return true;
}
