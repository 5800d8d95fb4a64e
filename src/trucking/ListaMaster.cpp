/*
 * Runs a modal screen over the rows of one owning record, and supplies the helpers that open such
 * screens and show row counts on buttons. An opener prepares the query with PreparaLista, shows
 * the screen and lets FechaLista close the query. Inside, a navigator action first goes through
 * DBNavigator1BeforeAction, where a thrown SilentAbort stops it, and afterwards through
 * DBNavigator1Click, which sets the owner of a new row, recounts and refreshes the mode. The grid
 * and the fields share one query and data source that belong to the caller, so both must outlive
 * the screen.
 */
#include "trucking/ListaMaster.h"

#include "calendar/U_Periodo.h"
#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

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
using ui::DBNavigator;
using ui::named;

TF_ListaMaster::TF_ListaMaster(QWidget* owner, const char* nome, const Lista& lista) : ui::Form(owner), lista_(lista)
{
    setObjectName(QLatin1String(nome));
    // painelLista hands back the toolbar buttons through these members, so it has to come before
    // the lines that connect them or place others beside them.
    Panel1 = registro::painelLista(this, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo, DBNavigator1,
                                   SB_Calendario, SB_Change, BB_Fechar);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setDataSource(lista_.fonte);
    Conteudo = named(new QWidget(this), "Conteudo");
    Campos = new QGridLayout(Conteudo);
    L_Qte = named(new QLabel(u"0"_s, this), "L_Qte");
    L_Qte->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The stamp stays enabled, read-only, so that a click on the user works.
    GroupBox1 = named(new QGroupBox(u"Alteração"_s, this), "GroupBox1");
    auto* carimbo = new QHBoxLayout(GroupBox1);
    // Pairs each member with its object name, so that one loop can create the field and store it.
    // The prefix "Ct" gives the columns Ct_Usuario, Ct_UsuData and Ct_UsuHora.
    const std::pair<ui::DBEdit* TF_ListaMaster::*, const char*> stamp[] = {
        {&TF_ListaMaster::DBE_Usu, "DBE_Usu"}, {&TF_ListaMaster::DBE_UsuData, "DBE_UsuData"},
        {&TF_ListaMaster::DBE_UsuHora, "DBE_UsuHora"}};
    const QString colunas[] = {u"_Usuario"_s, u"_UsuData"_s, u"_UsuHora"_s};
    for (int i = 0; i < 3; ++i) {
        ui::DBEdit* e = named(new ui::DBEdit(GroupBox1), stamp[i].second);
        e->setReadOnly(true);
        e->setDataSource(lista_.fonte);
        e->setDataField(lista_.prefixo + colunas[i]);
        carimbo->addWidget(e);
        this->*stamp[i].first = e;
    }
    DBE_UsuData->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBE_UsuHora->setDisplayFormat(u"HH:mm:ss"_s);
    DBE_Usu->setToolTip(u"Detalhe usuário"_s);
    DBE_Usu->installEventFilter(this);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* meio = new QHBoxLayout;
    meio->addWidget(DBGrid1, 1);
    meio->addWidget(Conteudo, 1);
    auto* pe = new QHBoxLayout;
    pe->addWidget(GroupBox1, 1);
    pe->addWidget(L_Qte);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(meio, 1);
    box->addLayout(pe);
    box->addWidget(StatusBar1);
    resize(820, 480);

    DBNavigator1->setDataSource(lista_.fonte);
    DBNavigator1->BeforeAction = [this](DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](DBNavigator::Button b) { DBNavigator1Click(b); };
    connect(lista_.fonte, &db::DataSource::stateChanged, this, ui::guard([this] { MostraModo(); }));
    const std::pair<QToolButton*, void (TF_ListaMaster::*)()> cliques[] = {
        {SB_Primeiro, &TF_ListaMaster::SB_PrimeiroClick}, {SB_Anterior, &TF_ListaMaster::SB_AnteriorClick},
        {SB_Proximo, &TF_ListaMaster::SB_ProximoClick},   {SB_Ultimo, &TF_ListaMaster::SB_UltimoClick},
        {SB_Calendario, &TF_ListaMaster::SB_CalendarioClick}, {SB_Change, &TF_ListaMaster::SB_ChangeClick}};
    // clique is copied by an init capture because C++17 does not let a lambda capture a structured
    // binding by its plain name.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    listKeys({DBGrid1});
}

TF_ListaMaster::~TF_ListaMaster()
{
    // The data source is not owned by the screen. Cut off here, while the members still exist, it
    // cannot call MostraModo during the rest of the teardown.
    disconnect(lista_.fonte, nullptr, this, nullptr);
}

// Panel1 must have a QHBoxLayout, as the cast is unchecked. The button goes directly after
// SB_Change, so of two added in turn the second stands first.
void TF_ListaMaster::poeNaBarra(QToolButton* botao)
{
    auto* linha = static_cast<QHBoxLayout*>(Panel1->layout());
    linha->insertWidget(linha->indexOf(SB_Change) + 1, botao);
}

int TF_ListaMaster::CodigoMaster()
{
    return db::currentValue(MasterAberto(), u"Mat_Codigo"_s).toInt();
}

ui::GridColumn TF_ListaMaster::Coluna(const char* campo, const char* titulo, int largura, const char* formato)
{
    ui::GridColumn c;
    c.field = QLatin1String(campo);
    c.title = QString::fromUtf8(titulo);
    c.width = largura;
    c.format = QLatin1String(formato);
    return c;
}

void TF_ListaMaster::FormShow()
{
    ContaRegistros();
    MostraModo();
    Panel1->setFocus();
}

// The count comes from a query of its own, so it does not move the open list. Table and column
// names cannot be bound as parameters and go in as text; the owner's code is bound to :pp1.
void TF_ListaMaster::ContaRegistros()
{
    // The table and column come from the screen's own fixed description.
    L_Qte->setText(QString::number(ContaLinhas(
        u"SELECT Count(0)Qte from %1\nwhere %2 = :pp1"_s.arg(lista_.tabela, lista_.campoMaster), CodigoDono())));
}

bool ListaNavegando(const db::Query& q)
{
    return q.state() != db::DsState::Edit && q.state() != db::DsState::Insert;
}

FechaLista::~FechaLista()
{
    // An exception that leaves a destructor ends the program, so the close runs guarded.
    ui::runGuarded([this] { q.close(); });
}

void TF_ListaMaster::MostraModo()
{
    StatusPanel[1]->setText(lista_.modo ? *lista_.modo : QString());
    // Moving to another row while one is open would save it past the checks.
    DBGrid1->setEnabled(ListaNavegando(q()));
}

void TF_ListaMaster::Recusa(const QString& texto)
{
    MD.execute(texto, ui::mkError, PegaIdioma());
    Panel1->setFocus();
    throw db::SilentAbort();
}

void TF_ListaMaster::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    // Taking the focus from a field makes it hand over what was typed, so the checks below see the
    // latest values.
    Panel1->setFocus();
    const QString chave = lista_.prefixo + u"_Codigo"_s;
    switch (button) {
    case DBNavigator::nbEdit:
        if (db::currentValue(q(), chave).toInt() < 1)
            Recusa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        break;
    case DBNavigator::nbInsert:
        if (!ListaNavegando(q()))
            Recusa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        break;
    case DBNavigator::nbPost:
        // A post with nothing open stops without running the checks. A failed check has already
        // shown its own message, so none is added here.
        if (ListaNavegando(q()) || !ConfereCampos()) {
            Panel1->setFocus();
            throw db::SilentAbort();
        }
        // Only a row that passed the checks is stamped, and this comes before the history so that
        // the stamp is already in the row about to be written.
        CarimbaRegistro(q(), lista_.prefixo);
        // The history compares the stored row with the one about to be
        // written; the navigator runs it and the post as one unit.
        if (q().state() == db::DsState::Edit)
            history::GravaAlteracaoArquivo(*this, q().fieldByName(lista_.campoMaster).asString(),
                                           lista_.chaveHistorico);
        break;
    case DBNavigator::nbDelete: {
        if (!ListaNavegando(q()) || db::currentValue(q(), chave).toInt() < 1)
            throw db::SilentAbort();
        const auto pergunta = [this](const QString& texto) {
            return MD.execute(texto, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) == ui::mrYes;
        };
        // The second question is asked only after a Yes to the first; an answer other than Yes
        // stops the delete.
        if (!pergunta(Tr(u"DESEJA EXCLUIR ?"_s))
            || !pergunta(textoMsg(&TF_Msg::Ms_RealExcluir, "DESEJA REALMENTE EXCLUIR ?"))) {
            Panel1->setFocus();
            throw db::SilentAbort();
        }
        GravaExclusao();
        break;
    }
    case DBNavigator::nbCancel:
        break;
    }
}

void TF_ListaMaster::DBNavigator1Click(DBNavigator::Button button)
{
    Panel1->setFocus();
    // A new row gets its owner's code here; without it the row would fall outside this list and
    // its count.
    if (button == DBNavigator::nbInsert)
        q().fieldByName(lista_.campoMaster).setAsInteger(CodigoDono());
    // An insert is not counted until it is posted, since the count reads the table.
    if (button == DBNavigator::nbPost || button == DBNavigator::nbDelete || button == DBNavigator::nbCancel)
        ContaRegistros();
    MostraModo();
}

void TF_ListaMaster::SB_PrimeiroClick()
{
    registro::anda(q(), MD, registro::Movimento::Primeiro);
}

void TF_ListaMaster::SB_AnteriorClick()
{
    registro::anda(q(), MD, registro::Movimento::Anterior);
}

void TF_ListaMaster::SB_ProximoClick()
{
    registro::anda(q(), MD, registro::Movimento::Proximo);
}

void TF_ListaMaster::SB_UltimoClick()
{
    registro::anda(q(), MD, registro::Movimento::Ultimo);
}

void TF_ListaMaster::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_ListaMaster::SB_ChangeClick()
{
    // Every row of the kind is filed under the master: one list for them all.
    history::MostraAlteracoesArquivo(*this, QString::number(CodigoDono()), lista_.chaveHistorico, windowTitle());
}

void TF_ListaMaster::DBE_UsuClick()
{
    MostraUsuario(DBE_Usu->text());
}

bool TF_ListaMaster::eventFilter(QObject* watched, QEvent* event)
{
    // The press still goes on to the base class afterwards. The call is guarded because an
    // exception must not pass through Qt's event delivery.
    if (watched == DBE_Usu && event->type() == QEvent::MouseButtonPress)
        ui::runGuarded([this] { DBE_UsuClick(); });
    return ui::Form::eventFilter(watched, event);
}

bool TF_ListaMaster::FormCloseQuery()
{
    Panel1->setFocus();
    return registro::confirmaSaida(q(), MD, true);
}

void TF_ListaMaster::BB_FecharClick()
{
    close();
}

bool PreparaLista(db::Query& registro, int codigo, db::Query& lista, const QStringList& sql)
{
    ui::MessageDlg md;
    // A name before :: is looked up only among namespaces and types, so the parameter registro
    // does not hide the namespace.
    if (!registro::confereRegistroNavegando(md, ListaNavegando(registro), codigo))
        return false;
    // The order counts: the old result is closed before the SQL changes, and :pp1 can be bound
    // only once the new text is set. A refusal above leaves the list as it was.
    lista.close();
    lista.SQL = sql;
    lista.paramByName(u"pp1"_s).setAsInteger(codigo);
    lista.open();
    return true;
}

db::Query& MasterAberto()
{
    return session().truck().qyMaster;
}

QString TituloListaMaster(const QString& palavra)
{
    return u"Master "_s + db::currentText(MasterAberto(), u"Mat_RefMaster"_s) + u" - "_s + Tr(palavra);
}

void MostraLista(QWidget& tela)
{
    ui::showModal(tela);
}

int ContaLinhas(const QString& sql, int codigo)
{
    return session().connection().scalar(sql, {{u"pp1"_s, codigo}}).toInt();
}

namespace {

// Recounts its button when the button comes into sight.
class ContaAoMostrar : public QObject {
public:
    // The button is the parent, so Qt deletes this object with it and nobody else has to keep the
    // pointer.
    ContaAoMostrar(QToolButton* botao, std::function<void()> conta) : QObject(botao), conta_(std::move(conta))
    {
        botao->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ui::runGuarded(conta_);
        return false;
    }

private:
    std::function<void()> conta_;
};

} // namespace

QToolButton* BotaoContador(QWidget& editor, QWidget* pai, const char* nome, const QString& palavra,
                           const std::function<int()>& conta, const std::function<void(QWidget&)>& abre,
                           db::DataSource* segue)
{
    QToolButton* b = ui::textButton(pai, nome, palavra, palavra);
    // Captures copies, since the connections outlive this call and its reference arguments.
    const auto recontar = [b, palavra, conta] { b->setText(Tr(palavra) + u" "_s + QString::number(conta())); };
    new ContaAoMostrar(b, recontar);
    QObject::connect(segue, &db::DataSource::dataChanged, b, [b, recontar] {
        // A hidden button skips the query; the Show event brings its count up to date later.
        if (b->isVisible())
            ui::runGuarded(recontar);
    });
    // With editor as the context object the connection ends when it does, so the captured
    // reference stays valid.
    QObject::connect(b, &QToolButton::clicked, &editor, ui::guard([&editor, recontar, abre] {
        if (auto* painel = editor.findChild<QWidget*>(u"Panel1"_s))
            painel->setFocus();
        abre(editor);
        recontar();
    }));
    return b;
}
