/*
 * Runs the screen on which an administrator sets a user's status, ports, company, seller, password
 * term and rights profile, and from which the rights editors, the login report and the exports are
 * opened. It edits the shared qySenha row; the further ports in qySenPor and the rights row in
 * qySenNivel are separate queries, reopened by code for the current user. A navigator press goes
 * through antesDaAcao, which throws to stop it, and then depoisDaAcao, which refreshes the screen
 * and, after a save with another profile, copies that profile's rights to the user. Buttons that
 * write fields first ask exigeEdicao or editando, and those that move, reopen or read through the
 * query ask for browse state. perfilLembrado_ keeps the profile code of the last action for the
 * comparison after a save.
 */
#include "users/U_SenhaAutoriza.h"

#include "calendar/U_Periodo.h"
#include "company/U_Endereco.h"
#include "data/U_DM_Geral.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "periodo/LotesPassagem.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "users/U_LogSenhaPre.h"
#include "users/U_SenhaPerfil.h"
#include "users/U_SenhaUsu.h"
#include "users/U_SenhaUsuExcel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;
using ui::DBNavigator;

namespace {

// C is the third letter and A the first, so CA is column 3 * 26 + 1 = 79. The styled head reaches
// this far because the ports of a user run on to the right from column 7.
constexpr int kColunaCA = 79;      // CA

// The query belongs to the session's data module and is shared with the screen that opened this
// one, so its state and position outlast this form.
db::Query& senha() { return session().geral().qySenha; }

// The label is passed as a pointer to a member, so the message form is touched only after hasMsg()
// says that there is one; otherwise the given text is translated.
QString msg(QLabel* TF_Msg::*label, const char* texto)
{
    Session& s = session();
    return s.hasMsg() ? TF_Msg::caption(s.msg().*label) : Tr(QString::fromUtf8(texto));
}

// The condition shared by the handlers that write the user row: fields are set only in edit or
// insert state.
bool editando()
{
    const db::DsState st = senha().state();
    return st == db::DsState::Edit || st == db::DsState::Insert;
}

// A drop-down list that shows one text field of the user row and writes the
// choice into it while the row is edited.
void ligaCombo(QComboBox* combo, const QString& campo, QObject* dono)
{
    // The activated signal comes only from a pick by the user, so mostraCombos can set the list
    // without writing the field. The lambda copies the list pointer and the field name because it
    // outlives this call, and the connection ends with the form passed as its context.
    QObject::connect(combo, &QComboBox::activated, dono, ui::guard([combo, campo] {
        if (editando())
            senha().fieldByName(campo).setAsString(combo->currentText());
        else
            combo->setCurrentText(senha().active() ? senha().fieldByName(campo).asString() : QString());
    }));
}

// A double click on the port grid removes a port.
class DuploClique : public QObject {
public:
    // Qt's parent ownership removes the filter together with the form it is created for.
    DuploClique(QObject* parent, std::function<void()> duplo) : QObject(parent), duplo_(std::move(duplo)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The double click is consumed, so the grid does not act on it as well; other events take
        // their normal way.
        if (e->type() == QEvent::MouseButtonDblClick) {
            ui::runGuarded(duplo_);
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> duplo_;
};

} // namespace

// Builds the boxes, fills the lists that do not depend on a user and connects the handlers. The
// user's own data is shown by FormShow, after the right has been tested.
TF_SenhaAutoriza::TF_SenhaAutoriza(QWidget* owner) : ui::Form(owner, TitleButtons::Kept)
{
    setObjectName(QStringLiteral("F_SenhaAutoriza"));
    setWindowTitle(QStringLiteral("Autorização para Nível de Acesso"));
    db::DataSource* ds = &session().geral().DS_Senha;

    // Top panel.
    auto* Panel1 = named(new QWidget(this), "Panel1");
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    DBNavigator1 = named(new DBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->setDataSource(ds);
    // There is no insert here: users are created on the user screen, and this one only completes
    // or deletes them.
    DBNavigator1->setVisibleButtons({DBNavigator::nbDelete, DBNavigator::nbEdit, DBNavigator::nbPost,
                                     DBNavigator::nbCancel});
    // The delete question is asked before the ports and rights go (below).
    DBNavigator1->ConfirmDelete = false;
    BB_Procura = ui::textButton(Panel1, "BB_Procura", QStringLiteral("Procura"), QString());
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", QStringLiteral("..."), QStringLiteral("Calendário"));
    SB_ExcelUsu = ui::textButton(Panel1, "SB_ExcelUsu", QStringLiteral("Usuários"), QStringLiteral("Excel"));
    SB_ExcelPorto = ui::textButton(Panel1, "SB_ExcelPorto", QStringLiteral("Portos"), QStringLiteral("Excel"));
    BB_Fechar = ui::textButton(Panel1, "BB_Fechar", QStringLiteral("X"), QStringLiteral("Fechar"));
    auto* topo = new QHBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo, DBNavigator1,
                                                      BB_Procura, SB_Calendario, SB_ExcelUsu, SB_ExcelPorto})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(BB_Fechar);

    auto dbEdit = [ds](QWidget* parent, const char* name, const char* campo) {
        auto* e = named(new ui::DBEdit(parent), name);
        e->setDataSource(ds);
        e->setDataField(QLatin1String(campo));
        return e;
    };
    auto caixa = [this](const char* name, const QString& titulo) {
        return named(new QGroupBox(titulo, this), name);
    };

    auto* gbUsuario = caixa("GB_Usuario", QStringLiteral("Usuário:"));
    DBE_Nome = dbEdit(gbUsuario, "DBE_Nome", "SEN_NOME");
    DBE_Nome->setReadOnly(true);
    (new QHBoxLayout(gbUsuario))->addWidget(DBE_Nome);

    auto* gbStatus = caixa("GB_Status", QStringLiteral("Status:"));
    DBC_Inativo = named(new ui::DBCheckBox(QStringLiteral("INATIVO"), gbStatus), "DBC_Inativo");
    DBC_Inativo->setDataSource(ds);
    DBC_Inativo->setDataField(QStringLiteral("Sen_Inativo"));
    (new QHBoxLayout(gbStatus))->addWidget(DBC_Inativo);

    auto* gbPorto = caixa("GB_Porto", QStringLiteral("Visualizar Porto de Origem / Destino"));
    DBE_Filial = dbEdit(gbPorto, "DBE_Filial", "Filial");
    // Read-only, because the name of the port must change together with its code FilialCod;
    // BB_PortoClick sets both.
    DBE_Filial->setReadOnly(true);
    BB_Porto = named(new QPushButton(QStringLiteral("Selecionar o Porto"), gbPorto), "BB_Porto");
    auto* porto = new QGridLayout(gbPorto);
    porto->addWidget(DBE_Filial, 0, 0);
    porto->addWidget(BB_Porto, 0, 1);
    porto->addWidget(new QLabel(QStringLiteral("Usar DIRETO para TODOS os Portos"), gbPorto), 1, 0, 1, 2);

    auto* gbEmpresa = caixa("GB_Empresa", QStringLiteral("EMPRESA"));
    CB_Empresa = named(new QComboBox(gbEmpresa), "CB_Empresa");
    (new QHBoxLayout(gbEmpresa))->addWidget(CB_Empresa);

    auto* gbVendedor = caixa("GB_Vendedor", QStringLiteral("Nome no Cadastro de Vendedor:"));
    DBE_Vendedor = dbEdit(gbVendedor, "DBE_Vendedor", "VendNome");
    DBE_Vendedor->setReadOnly(true);
    SB_Vendedor = ui::textButton(gbVendedor, "SB_Vendedor", QStringLiteral("..."), QStringLiteral("Vendedor"));
    SB_CancVendedor = ui::textButton(gbVendedor, "SB_CancVendedor", QStringLiteral("X"), QStringLiteral("Cancela Vendedor"));
    auto* vend = new QHBoxLayout(gbVendedor);
    vend->addWidget(DBE_Vendedor, 1);
    vend->addWidget(SB_Vendedor);
    vend->addWidget(SB_CancVendedor);

    auto* gbCoord = caixa("GB_Coordenador", QStringLiteral("Coordenador de"));
    CB_Supervisor = named(new QComboBox(gbCoord), "CB_Supervisor");
    // The text itself is stored in the Supervisor field, so a changed wording would no longer
    // match the rows already saved.
    CB_Supervisor->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
    auto* coord = new QHBoxLayout(gbCoord);
    coord->addWidget(new QLabel(QStringLiteral("Área Exportação"), gbCoord));
    coord->addWidget(CB_Supervisor);

    auto* gbSenha = caixa("GB_Senha", QStringLiteral("Senha"));
    DBE_Altera = dbEdit(gbSenha, "DBE_Altera", "Sen_Altera");
    DBE_Altera->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    CB_Prazo = named(new QComboBox(gbSenha), "CB_Prazo");
    // These texts are the day counts themselves: CB_PrazoChange turns them into numbers and
    // mostraCombos finds the stored term by its text. A stored term missing from the list, such as
    // 10, shows no choice.
    CB_Prazo->addItems({QStringLiteral("0"), QStringLiteral("7"), QStringLiteral("14"), QStringLiteral("21"),
                        QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("90"),
                        QStringLiteral("120"), QStringLiteral("150"), QStringLiteral("180")});
    // No field holds the expiry; MostraValidadeSenha works it out from the change date and the
    // term.
    EdValidade = named(new QLineEdit(gbSenha), "EdValidade");
    EdValidade->setReadOnly(true);
    auto* sen = new QGridLayout(gbSenha);
    sen->addWidget(new QLabel(QStringLiteral("Alteração"), gbSenha), 0, 0);
    sen->addWidget(DBE_Altera, 0, 1);
    sen->addWidget(new QLabel(QStringLiteral("Prazo"), gbSenha), 1, 0);
    sen->addWidget(CB_Prazo, 1, 1);
    sen->addWidget(new QLabel(QStringLiteral("dias"), gbSenha), 1, 2);
    sen->addWidget(new QLabel(QStringLiteral("prazo igual a 0 nunca expira"), gbSenha), 2, 0, 1, 3);
    sen->addWidget(new QLabel(QStringLiteral("Expira"), gbSenha), 3, 0);
    sen->addWidget(EdValidade, 3, 1);

    GroupBox13 = caixa("GroupBox13", QStringLiteral("Alterar"));
    ComboBox1 = named(new QComboBox(GroupBox13), "ComboBox1");
    for (int n = 0; n <= 6; ++n)
        ComboBox1->addItem(QString::number(n));
    // Starts without a choice, which SB_ExpiraClick treats like 0.
    ComboBox1->setCurrentIndex(-1);
    SB_Expira = ui::textButton(GroupBox13, "SB_Expira", QStringLiteral("OK"), QString());
    auto* expira = new QHBoxLayout(GroupBox13);
    expira->addWidget(new QLabel(QStringLiteral("a Data de expiração para "), GroupBox13));
    expira->addWidget(ComboBox1);
    expira->addWidget(new QLabel(QStringLiteral("dia(s)."), GroupBox13));
    expira->addWidget(SB_Expira);

    GroupBox3 = caixa("GroupBox3", QString());
    BB_OutrosPortos = named(new QPushButton(QStringLiteral("Visualizar Outros Portos"), GroupBox3), "BB_OutrosPortos");
    DBGrid1 = named(new ui::DBGrid(GroupBox3), "DBGrid1");
    DBGrid1->setColumns({{QStringLiteral("Po_Nome"), QString(), 0, {}, {}, {}}});
    DBGrid1->setDataSource(&session().geral().DS_SenPor);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // An item view receives its mouse events on the viewport, so the filter is needed there and
    // not only on the grid itself.
    DBGrid1->viewport()->installEventFilter(new DuploClique(this, [this] { DBGrid1DblClick(); }));
    DBGrid1->installEventFilter(new DuploClique(this, [this] { DBGrid1DblClick(); }));
    // Ctrl+Delete in the port grid deletes nothing.
    listKeys({DBGrid1});
    auto* portos = new QVBoxLayout(GroupBox3);
    portos->addWidget(BB_OutrosPortos);
    portos->addWidget(DBGrid1);
    portos->addWidget(new QLabel(QStringLiteral("Duplo click remove"), GroupBox3));

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    auto* pgPerfil = named(new QWidget(PageControl1), "TS_Perfil");
    SB_ApagaVersao = named(new QPushButton(QStringLiteral("Apagar Controle da Versão"), pgPerfil), "SB_ApagaVersao");
    EdVersao = named(new QLineEdit(pgPerfil), "EdVersao");
    EdVersao->setReadOnly(true);
    SB_PerfilGeral = named(new QPushButton(QStringLiteral("Perfil Geral"), pgPerfil), "SB_PerfilGeral");
    SB_SenhaNivel = named(new QPushButton(QStringLiteral("Nivel Usuário"), pgPerfil), "SB_SenhaNivel");
    SB_RelatLogin = named(new QPushButton(QStringLiteral(" Relatório de Login"), pgPerfil), "SB_RelatLogin");
    auto* gbUsuarios = named(new QGroupBox(QStringLiteral("Usuários:"), pgPerfil), "GB_Usuarios");
    pSenCad = named(new QLabel(gbUsuarios), "pSenCad");
    pSenIna = named(new QLabel(gbUsuarios), "pSenIna");
    pSenCom = named(new QLabel(gbUsuarios), "pSenCom");
    pSenSem = named(new QLabel(gbUsuarios), "pSenSem");
    auto* conta = new QGridLayout(gbUsuarios);
    const QList<QPair<QString, QLabel*>> contagens = {{QStringLiteral("Cadastrados"), pSenCad},
                                                      {QStringLiteral("Inativos"), pSenIna},
                                                      {QStringLiteral("COM Perfil"), pSenCom},
                                                      {QStringLiteral("SEM Perfil"), pSenSem}};
    for (int i = 0; i < contagens.size(); ++i) {
        conta->addWidget(new QLabel(contagens[i].first, gbUsuarios), i, 0);
        conta->addWidget(contagens[i].second, i, 1);
    }
    auto* gbPerfil = named(new QGroupBox(QStringLiteral("Perfil"), pgPerfil), "GB_Perfil");
    BB_Perfil = named(new QPushButton(QStringLiteral("Nome"), gbPerfil), "BB_Perfil");
    DBE_PerfilNome = dbEdit(gbPerfil, "DBE_PerfilNome", "Sen_PerfilNome_Truck");
    DBE_PerfilNome->setReadOnly(true);
    DBE_PerfilData = dbEdit(gbPerfil, "DBE_PerfilData", "Sen_PerfilData_Truck");
    DBE_PerfilData->setReadOnly(true);
    DBE_PerfilData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* perfil = new QHBoxLayout(gbPerfil);
    perfil->addWidget(BB_Perfil);
    perfil->addWidget(DBE_PerfilNome, 1);
    perfil->addWidget(DBE_PerfilData);
    auto* pg1 = new QGridLayout(pgPerfil);
    pg1->addWidget(SB_ApagaVersao, 0, 0);
    pg1->addWidget(EdVersao, 0, 1);
    pg1->addWidget(SB_PerfilGeral, 1, 0);
    pg1->addWidget(SB_SenhaNivel, 1, 1);
    pg1->addWidget(SB_RelatLogin, 2, 0);
    pg1->addWidget(gbUsuarios, 3, 0, 1, 2);
    pg1->addWidget(gbPerfil, 4, 0, 1, 2);
    PageControl1->addTab(pgPerfil, QStringLiteral("Perfil"));
    auto* pgEmail = named(new QWidget(PageControl1), "TS_Email");
    auto* gbAtencao = named(new QGroupBox(QStringLiteral("Atenção"), pgEmail), "GB_Atencao");
    (new QVBoxLayout(gbAtencao))->addWidget(new QLabel(QStringLiteral("Cadastrar as configurações no sistema Marítimo"), gbAtencao));
    (new QVBoxLayout(pgEmail))->addWidget(gbAtencao);
    PageControl1->addTab(pgEmail, QStringLiteral("E-Mail"));

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);

    // The user's boxes two by two, so that the screen fits a laptop's height.
    auto* esquerda = new QGridLayout;
    const std::initializer_list<QWidget*> caixas{gbUsuario, gbStatus, gbPorto,  gbEmpresa,
                                                 gbVendedor, gbCoord, gbSenha, GroupBox13};
    int n = 0;
    for (QWidget* w : caixas) {
        // Box n goes to row n / 2 and column n % 2: the fifth one, with n = 4, lands in row 2,
        // column 0.
        esquerda->addWidget(w, n / 2, n % 2);
        ++n;
    }
    // After the eight boxes n is 8, so the empty row 4 below them takes the spare height and the
    // boxes stay together at the top.
    esquerda->setRowStretch(n / 2, 1);
    auto* direita = new QVBoxLayout;
    direita->addWidget(GroupBox3, 1);
    direita->addWidget(PageControl1, 2);
    auto* meio = new QHBoxLayout;
    meio->addLayout(esquerda, 1);
    meio->addLayout(direita, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(meio, 1);
    box->addWidget(ProgressBar1);
    box->addWidget(StatusBar1);

    // Creation: the company list of the profile and the version record.
    {
        TF_Endereco endereco;
        CB_Empresa->addItems(endereco.CBEmpresa);
    }
    MostraVersao();

    ligaCombo(CB_Empresa, QStringLiteral("Empresa"), this);
    ligaCombo(CB_Supervisor, QStringLiteral("Supervisor"), this);
    connect(CB_Prazo, &QComboBox::activated, this, ui::guard([this] { CB_PrazoChange(); }));
    // The lists and the expiry are not bound to fields, so they are refreshed on each report of
    // changed data or state. That includes changes made by this screen's own handlers.
    connect(ds, &db::DataSource::dataChanged, this, [this] { mostraCombos(); });
    connect(ds, &db::DataSource::stateChanged, this, [this] { mostraCombos(); });

    // An exception from this callback is the means of stopping the action; antesDaAcao relies on
    // it for each of its refusals.
    DBNavigator1->BeforeAction = [this](DBNavigator::Button b) { antesDaAcao(b); };
    DBNavigator1->OnClick = [this](DBNavigator::Button b) { depoisDaAcao(b); };
    connect(SB_Primeiro, &QToolButton::clicked, this, ui::guard([this] { Movimenta(0); }));
    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { Movimenta(-1); }));
    connect(SB_Proximo, &QToolButton::clicked, this, ui::guard([this] { Movimenta(1); }));
    connect(SB_Ultimo, &QToolButton::clicked, this, ui::guard([this] { Movimenta(2); }));
    connect(BB_Procura, &QToolButton::clicked, this, ui::guard([this] { BB_ProcuraClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_ExcelUsu, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelUsuClick(); }));
    connect(SB_ExcelPorto, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelPortoClick(); }));
    // Closing goes through closeEvent, so this button meets the same check for an unsaved edit as
    // the title bar.
    connect(BB_Fechar, &QToolButton::clicked, this, &QDialog::close);
    connect(SB_RelatLogin, &QPushButton::clicked, this, ui::guard([this] { SB_RelatLoginClick(); }));
    connect(BB_Porto, &QPushButton::clicked, this, ui::guard([this] { BB_PortoClick(); }));
    connect(SB_Vendedor, &QToolButton::clicked, this, ui::guard([this] { SB_VendedorClick(); }));
    connect(SB_CancVendedor, &QToolButton::clicked, this, ui::guard([this] { SB_CancVendedorClick(); }));
    connect(SB_Expira, &QToolButton::clicked, this, ui::guard([this] { SB_ExpiraClick(); }));
    connect(SB_SenhaNivel, &QPushButton::clicked, this, ui::guard([this] { SB_SenhaNivelClick(); }));
    connect(BB_Perfil, &QPushButton::clicked, this, ui::guard([this] { BB_PerfilClick(); }));
    connect(SB_PerfilGeral, &QPushButton::clicked, this, ui::guard([this] { SB_PerfilGeralClick(); }));
    connect(SB_ApagaVersao, &QPushButton::clicked, this, ui::guard([this] { SB_ApagaVersaoClick(); }));
}

void TF_SenhaAutoriza::FormShow()
{
    // The screen guards itself: whoever opens it, only an administrator
    // stays on it.
    if (!TemNivel(QStringLiteral("1"))) {
        done(Rejected);
        return;
    }
    PageControl1->setCurrentIndex(0);
    // The starting value for the comparison in depoisDaAcao. Without it the first save could take
    // an unchanged profile for a new one and copy its rights over those set for the user.
    perfilLembrado_ = senha().fieldByName(QStringLiteral("Sen_PerfilCod_Truck")).asInteger();
    aposMovimento();
    ContaUsuarios();
    StatusBar1->showMessage(session().geral().ModoSenha);
}

void TF_SenhaAutoriza::closeEvent(QCloseEvent* e)
{
    // Ignoring the event keeps the window open: the query is shared with the opening screen, which
    // should not get it back in the middle of an edit.
    if (senha().state() == db::DsState::Edit) {
        MD.execute(msg(&TF_Msg::Ms_EditNao, "Edição não foi Gravada ou Cancelada."), ui::mkError, 0);
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TF_SenhaAutoriza::mostraCombos()
{
    const bool ativa = senha().active();
    auto texto = [ativa](const char* campo) {
        return ativa ? senha().fieldByName(QLatin1String(campo)).asString() : QString();
    };
    // The row's company; an empty one shows the first company offered, which
    // the save stores, and one the list does not offer shows none, so the
    // save keeps it.
    const QString empresa = texto("Empresa");
    CB_Empresa->setCurrentIndex(empresa.isEmpty() ? (CB_Empresa->count() > 0 ? 0 : -1) : CB_Empresa->findText(empresa));
    CB_Supervisor->setCurrentText(texto("Supervisor"));
    // An empty term is shown as 0, in line with MostraValidadeSenha, where anything below 1 never
    // expires.
    const int prazo = CB_Prazo->findText(texto("Sen_Prazo").isEmpty() ? QStringLiteral("0") : texto("Sen_Prazo"));
    CB_Prazo->setCurrentIndex(prazo);
    const bool ed = editando();
    // The lists are usable only while the row is edited; their handlers test the state once more
    // and put the stored value back otherwise.
    CB_Empresa->setEnabled(ed);
    CB_Supervisor->setEnabled(ed);
    CB_Prazo->setEnabled(ed);
    MostraValidadeSenha();
}

void TF_SenhaAutoriza::aposMovimento()
{
    // The lists show the row as the term and its expiry beside them do, also
    // when the screen opens on a row the query already held.
    mostraCombos();
    // The ports do not follow the user query by themselves, so they are reopened for the new code
    // after each move.
    AbrePortosUsuario();
    SB_SenhaNivel->setText(QStringLiteral("Nivel Usuário:  ") + senha().fieldByName(QStringLiteral("SEN_NOME")).asString());
}

// The same test as editando, but with a message, for buttons that can be pressed in any state. The
// caller returns at once on false.
bool TF_SenhaAutoriza::exigeEdicao()
{
    if (editando())
        return true;
    MD.execute(msg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation, 0);
    return false;
}

// Guards the actions that close, reopen or hand on the user query, so that they do not meet an
// edit still under way.
bool TF_SenhaAutoriza::exigeVisualizar()
{
    if (senha().state() == db::DsState::Browse)
        return true;
    MD.execute(QStringLiteral("Necessário modo Visualizar"), ui::mkInformation, 0);
    return false;
}

// The step is a code, not a distance: 0 goes to the first row, 2 to the last, -1 one back and 1
// one forward. In any state but browse nothing moves.
void TF_SenhaAutoriza::Movimenta(int passo)
{
    db::Query& q = senha();
    if (q.state() != db::DsState::Browse) {
        MD.execute(msg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation, 0);
        return;
    }
    if (passo == 0) {
        q.first();
    } else if (passo == 2) {
        q.last();
    } else if (passo < 0) {
        // When there is no earlier row, prior() sets bof(), which is how the edge is noticed;
        // next() and eof() work the same way at the other end.
        q.prior();
        if (q.bof())
            MD.execute(msg(&TF_Msg::Ms_PrimeiroRec, "Primeiro Registro."), ui::mkInformation, 0);
    } else {
        q.next();
        if (q.eof())
            MD.execute(msg(&TF_Msg::Ms_UltimoRec, "Último Registro."), ui::mkInformation, 0);
    }
    aposMovimento();
}

void TF_SenhaAutoriza::BB_ProcuraClick()
{
    if (!exigeVisualizar())
        return;
    db::Query& q = senha();
    // The shared query is reopened with the standard select in name order before the search screen
    // opens, and aposMovimento then shows the row on which the query is left.
    q.close();
    q.SQL.clear();
    q.SQL << TDM_Geral::selectSenha() << QStringLiteral("Order by SEN_Nome");
    q.open();
    openScreen(QStringLiteral("TF_SenhaProcura"), {}, this);
    aposMovimento();
}

// Runs before the navigator acts. A SilentAbort thrown here stops the action after its message,
// while a normal return lets the delete or the save go on.
void TF_SenhaAutoriza::antesDaAcao(int botao)
{
    db::Query& q = senha();
    if (botao == DBNavigator::nbDelete) {
        // Tested before the question and before the deletes below, so nothing that belongs to the
        // reserved account is touched.
        if (q.fieldByName(QStringLiteral("Sen_Nome")).asString() == ContaReservada()) {
            MD.execute(QStringLiteral("Este Usuário não pode ser Excluído."), ui::mkError, 0);
            throw db::SilentAbort();
        }
        // The navigator's own question comes first; only then go the user's
        // ports and rights row, and the user row last.
        if (MD.execute(QStringLiteral("Excluir registro?"), ui::mkConfirmation, 0, ui::Buttons::YesNo) != ui::mrYes)
            throw db::SilentAbort();
        // Both deletes take the code from the current row, so they must run while that row is
        // still there.
        ApagaPortosUsuario();
        ApagaNiveisUsuario();
    } else if (botao == DBNavigator::nbPost) {
        // Shows the text and throws, so a failed check needs no return and the later ones are not
        // reached.
        auto falha = [this](const char* texto) {
            MD.execute(QString::fromUtf8(texto), ui::mkError, 0);
            throw db::SilentAbort();
        };
        // The company is the one the screen shows.
        db::Field empresa = q.fieldByName(QStringLiteral("Empresa"));
        // Index -1 means that the stored company is not in the list, and the field is then left
        // alone. Otherwise it is written only when it differs from the company shown, which covers
        // an empty field for which mostraCombos shows the first company.
        if (CB_Empresa->currentIndex() >= 0 && empresa.asString() != CB_Empresa->currentText())
            empresa.setAsString(CB_Empresa->currentText());
        // Code 0 stands for no port chosen. The code is tested, not the name, because it is what
        // identifies the port.
        if (q.fieldByName(QStringLiteral("FilialCod")).asInteger() == 0)
            falha("Necessário Porto de Origem/Destino.");
        if (empresa.asString().isEmpty())
            falha("Necessário Empresa.");
        // The account name and the password are required only while Sen_AuthType is on. The
        // password itself is not read here, only the flag Sen_AuthPassSet.
        const bool auth = q.fieldByName(QStringLiteral("Sen_AuthType")).asBoolean();
        if (auth && q.fieldByName(QStringLiteral("Sen_AuthUser")).asString().isEmpty())
            falha("Necessário Nome da Conta em dados E-Mail.");
        if (auth && !q.fieldByName(QStringLiteral("Sen_AuthPassSet")).asBoolean())
            falha("Necessário Password em dados E-Mail.");
        if (q.fieldByName(QStringLiteral("Sen_HostBit")).asBoolean()
            && q.fieldByName(QStringLiteral("Sen_HostNovo")).asString().isEmpty())
            falha("Necessário Host diferenciado em dados E-Mail.");
        // "DIRETO" sees every port: its further ports go with the save that
        // stores it, so that a cancelled edit keeps them.
        if (q.fieldByName(QStringLiteral("Filial")).asString() == QLatin1String("DIRETO"))
            ApagaPortosUsuario();
    }
}

void TF_SenhaAutoriza::depoisDaAcao(int botao)
{
    db::Query& q = senha();
    if (botao == DBNavigator::nbPost) {
        MostraValidadeSenha();
        AbrePortosUsuario();
        // The rights are copied only when the save brings another profile: going from profile 3 to
        // 5 overwrites the user's rights, while saving again with 5 keeps changes made in the
        // rights editor.
        if (q.fieldByName(QStringLiteral("Sen_PerfilCod_Truck")).asInteger() != perfilLembrado_)
            AplicaPerfilUsuario();
    }
    // Updated after each navigator action: an edit starts from the code the row has, a cancel
    // returns to the restored one, and a delete takes that of the row now current.
    perfilLembrado_ = q.fieldByName(QStringLiteral("Sen_PerfilCod_Truck")).asInteger();
    ContaUsuarios();
    StatusBar1->showMessage(session().geral().ModoSenha);
}

void TF_SenhaAutoriza::BB_PortoClick()
{
    if (!exigeEdicao())
        return;
    db::Query& q = senha();
    // Name and code are copied together from the chosen port. The save tests the code, while the
    // DIRETO rule and the export go by the name.
    ChamaPre(this, QStringLiteral("Porto"), QStringLiteral("porto"), [&q](db::Query& c) {
        q.fieldByName(QStringLiteral("Filial")).setAsString(c.fieldByName(QStringLiteral("Po_Nome")).asString());
        q.fieldByName(QStringLiteral("FilialCod")).setAsInteger(c.fieldByName(QStringLiteral("Po_Codigo")).asInteger());
    });
    AbrePortosUsuario();
}

void TF_SenhaAutoriza::SB_VendedorClick()
{
    if (!exigeEdicao())
        return;
    db::Query& q = senha();
    ChamaPre(this, QStringLiteral("Vendedor"), QStringLiteral("vendedor"), [&q](db::Query& c) {
        q.fieldByName(QStringLiteral("VendCod")).setAsInteger(c.fieldByName(QStringLiteral("Ve_Codigo")).asInteger());
        q.fieldByName(QStringLiteral("VendNome")).setAsString(c.fieldByName(QStringLiteral("Ve_Fantasia")).asString());
    });
}

void TF_SenhaAutoriza::SB_CancVendedorClick()
{
    if (!editando())
        return;
    // Code and name are emptied together, as they are set together. The checks before a save do
    // not ask for a seller, so the fields may stay empty.
    senha().fieldByName(QStringLiteral("VendCod")).clear();
    senha().fieldByName(QStringLiteral("VendNome")).clear();
}

void TF_SenhaAutoriza::CB_PrazoChange()
{
    if (!editando()) {
        mostraCombos();
        return;
    }
    db::Query& q = senha();
    // The term counts from the day the password was stored, not from today.
    q.fieldByName(QStringLiteral("Sen_Prazo")).setAsInteger(CB_Prazo->currentText().toInt());
    // A day count picked for the earlier term is dropped, since SB_ExpiraClick would work it out
    // against the new one.
    ComboBox1->setCurrentIndex(-1);
    MostraValidadeSenha();
}

void TF_SenhaAutoriza::SB_ExpiraClick()
{
    if (!exigeEdicao())
        return;
    const int n = ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentText().toInt();
    if (n == 0) {
        MD.execute(QStringLiteral("Sem parametros para alterar."), ui::mkInformation, 0);
        return;
    }
    db::Query& q = senha();
    const int prazo = q.fieldByName(QStringLiteral("Sen_Prazo")).asInteger();
    // Without a term there is no expiry to move: the screen shows NUNCA whatever the change date
    // is.
    if (prazo == 0) {
        MD.execute(QStringLiteral("Senha NUNCA expira."), ui::mkInformation, 0);
        return;
    }
    const QDate login = text::parseDate(session().constantes().EDataServ);
    // The expiry is not stored, so it is moved by shifting the change date back. With a term of 30
    // and n = 5 the date becomes 25 days before the session date, and 30 days later is 5 days from
    // now. As n is at most 6 and the shortest term offered is 7, the new date lies in the past for
    // the terms of the list.
    q.fieldByName(QStringLiteral("Sen_Altera")).setAsDate(login.addDays(-(prazo - n)));
    MostraValidadeSenha();
}

void TF_SenhaAutoriza::MostraValidadeSenha()
{
    db::Query& q = senha();
    if (!q.active()) {
        EdValidade->clear();
        return;
    }
    const int prazo = q.fieldByName(QStringLiteral("Sen_Prazo")).asInteger();
    if (prazo < 1) {
        EdValidade->setText(QStringLiteral("NUNCA"));
        return;
    }
    // An empty change date counts as day zero of the date system.
    QDate altera = q.fieldByName(QStringLiteral("Sen_Altera")).asDate();
    // A term of 30 then gives 29 January 1900, so a user without a change date appears as long
    // expired and not as NUNCA.
    if (!altera.isValid())
        altera = QDate(1899, 12, 30);
    EdValidade->setText(text::formatDate(altera.addDays(prazo)));
}

void TF_SenhaAutoriza::AbrePortosUsuario()
{
    db::Query& p = session().geral().qySenPor;
    p.close();
    p.SQL.clear();
    // The outer join keeps an entry whose port no longer exists in Portos, so that it still
    // appears in the grid and can be removed there.
    p.SQL << QStringLiteral("SELECT SP_Codigo, SP_CodSenha, SP_CodPorto,") << QStringLiteral("Po_Nome from SenhaPorto")
          << QStringLiteral("LEFT OUTER JOIN Portos") << QStringLiteral("ON SP_CodPorto = Po_Codigo")
          << QStringLiteral("where SP_CodSenha = :ppCodSen");
    p.paramByName(QStringLiteral("ppCodSen")).setAsInteger(senha().fieldByName(QStringLiteral("SEN_Codigo")).asInteger());
    p.open();
}

void TF_SenhaAutoriza::ApagaPortosUsuario()
{
    // Works straight on the table, not through qySenPor: the open grid keeps its rows until
    // AbrePortosUsuario runs, which depoisDaAcao sees to after a save.
    session().connection().exec(QStringLiteral("DELETE from SenhaPorto where SP_CodSenha = :Param"),
                                {{QStringLiteral("Param"), senha().fieldByName(QStringLiteral("SEN_Codigo")).asInteger()}});
}

void TF_SenhaAutoriza::ApagaNiveisUsuario()
{
    session().connection().exec(QStringLiteral("DELETE from S_CadSenhaNivel where CodSenha = :ppSen"),
                                {{QStringLiteral("ppSen"), senha().fieldByName(QStringLiteral("SEN_Codigo")).asInteger()}});
}

void TF_SenhaAutoriza::DBGrid1DblClick()
{
    db::Query& p = session().geral().qySenPor;
    // A code below 1 means that the grid stands on no row, as for a user without further ports.
    if (!p.active() || p.fieldByName(QStringLiteral("SP_Codigo")).asInteger() < 1) {
        MD.execute(QStringLiteral("Não tem Porto para remover."), ui::mkError, 0);
        return;
    }
    if (MD.execute(QStringLiteral("Deseja remover ") + p.fieldByName(QStringLiteral("Po_Nome")).asString(),
                   ui::mkConfirmation, 0, ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    // The port goes at once, apart from any edit of the user row: cancelling that edit does not
    // bring it back. The query is then reopened so that the grid shows what is stored.
    p.remove();
    AbrePortosUsuario();
}

// Needs qySenNivel in insert or edit state; GaranteNivelUsuario calls it between insert and post,
// so that a new rights row holds false and not empty values.
void TF_SenhaAutoriza::ZeraNiveisUsuario()
{
    db::Query& n = session().geral().qySenNivel;
    for (int i = 1; i <= 100; ++i)
        n.fieldByName(QStringLiteral("Nivel%1").arg(i)).setAsBoolean(false);
}

// On true, qySenNivel is open on the rights row of the current user, which has been created
// without any right if it was missing. On false the query is closed and the caller must not use
// it.
bool TF_SenhaAutoriza::GaranteNivelUsuario()
{
    db::Query& n = session().geral().qySenNivel;
    const int codigo = senha().active() ? senha().fieldByName(QStringLiteral("SEN_Codigo")).asInteger() : 0;
    // Closed before the code is tested, so that a false result does not leave the rights of the
    // user shown before open.
    n.close();
    // A user not saved yet has no code: a rights row under 0 would belong to nobody.
    if (codigo < 1)
        return false;
    n.SQL.clear();
    n.SQL << QStringLiteral("SELECT * from S_CadSenhaNivel") << QStringLiteral("where CodSenha = :ppSen");
    n.paramByName(QStringLiteral("ppSen")).setAsInteger(codigo);
    n.open();
    // With no row found the code reads as 0, so this tells an existing rights row from a missing
    // one.
    if (n.fieldByName(QStringLiteral("CodSenha")).asInteger() > 0)
        return true;
    n.insert();
    n.fieldByName(QStringLiteral("CodSenha")).setAsInteger(codigo);
    ZeraNiveisUsuario();
    n.post();
    return true;
}

// Replaces all 100 rights of the user by those of the profile in the saved row, so rights granted
// or taken one by one before are lost. It runs after the save, because the rights row is found by
// the user's code.
void TF_SenhaAutoriza::AplicaPerfilUsuario()
{
    db::Query& p = session().geral().qyPerfil;
    db::Query& n = session().geral().qySenNivel;
    p.close();
    p.SQL.clear();
    p.SQL << QStringLiteral("SELECT * from S_CadSenhaPerfil") << QStringLiteral("where Pe_Codigo = :ppPer");
    p.paramByName(QStringLiteral("ppPer")).setAsInteger(senha().fieldByName(QStringLiteral("Sen_PerfilCod_Truck")).asInteger());
    p.open();
    if (!GaranteNivelUsuario()) {
        p.close();
        return;
    }
    n.edit();
    // The fields pair by number: Pe_Nivel7 goes to Nivel7. Both tables must therefore hold the
    // full range from 1 to 100.
    for (int i = 1; i <= 100; ++i)
        n.fieldByName(QStringLiteral("Nivel%1").arg(i))
            .setAsBoolean(p.fieldByName(QStringLiteral("Pe_Nivel%1").arg(i)).asBoolean());
    n.post();
    p.close();
    // The rights row stays open only while it is worked on; the next use reopens it for its own
    // user through GaranteNivelUsuario.
    n.close();
}

void TF_SenhaAutoriza::ContaUsuarios()
{
    // A query of its own, so the count covers the whole table whatever the user list holds, and
    // does not move the shared query.
    db::Query q(&session().connection());
    q.SQL << QStringLiteral("SELECT Sen_Codigo, Sen_PerfilCod_Truck,") << QStringLiteral("Sen_Inativo from CadSenha");
    q.open();
    int cad = 0, ina = 0, com = 0;
    for (q.first(); !q.eof(); q.next()) {
        ++cad;
        if (q.fieldByName(QStringLiteral("Sen_Inativo")).asBoolean())
            ++ina;
        if (q.fieldByName(QStringLiteral("Sen_PerfilCod_Truck")).asInteger() > 0)
            ++com;
    }
    const QString mascara = QStringLiteral("#,##0");
    pSenCad->setText(text::formatFloat(mascara, cad));
    pSenIna->setText(text::formatFloat(mascara, ina));
    pSenCom->setText(text::formatFloat(mascara, com));
    // Inactive users count in both profile groups: with 50 users, 20 of them with a profile, 30
    // are shown without one, however many are inactive.
    pSenSem->setText(text::formatFloat(mascara, cad - com));
}

void TF_SenhaAutoriza::MostraVersao()
{
    const QVariant v = session().connection().scalar(QStringLiteral("SELECT MAX(Truck)Truck from Versao"));
    const QDate d = v.toDate();
    // MAX over an empty table gives NULL, shown as an empty text, and SB_ApagaVersaoClick takes
    // the empty text as nothing to delete.
    EdVersao->setText(v.isNull() || !d.isValid() ? QString() : text::formatDate(d));
}

void TF_SenhaAutoriza::SB_ApagaVersaoClick()
{
    if (EdVersao->text().isEmpty())
        return;
    // There is no where clause: the whole table is emptied, not only the row whose date is shown.
    session().connection().exec(QStringLiteral("DELETE FROM Versao"));
    MostraVersao();
}

void TF_SenhaAutoriza::SB_SenhaNivelClick()
{
    if (!exigeVisualizar())
        return;
    // Opens the rights row, or creates it, before the editor starts; false means that no saved
    // user is selected.
    if (!GaranteNivelUsuario()) {
        MD.execute(msg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkInformation, 0);
        return;
    }
    {
        // The block ends the editor before the rights query is closed below, so no control of the
        // editor is left on a closed query.
        TF_SenhaUsu editor(this);
        ui::showModal(editor);
    }
    session().geral().qySenNivel.close();
    ContaUsuarios();
}

void TF_SenhaAutoriza::BB_PerfilClick()
{
    if (!exigeEdicao())
        return;
    db::Query& q = senha();
    // The choice only fills three fields of the user row. The rights themselves are copied in
    // depoisDaAcao after the save, so a cancelled edit leaves them as they were.
    ChamaPre(this, QStringLiteral("Perfil"), QStringLiteral("perfil"), [&q](db::Query& c) {
        PegaDataServidor();
        q.fieldByName(QStringLiteral("Sen_PerfilNome_Truck")).setAsString(c.fieldByName(QStringLiteral("Pe_Nome")).asString());
        q.fieldByName(QStringLiteral("Sen_PerfilCod_Truck")).setAsInteger(c.fieldByName(QStringLiteral("Pe_Codigo")).asInteger());
        q.fieldByName(QStringLiteral("Sen_PerfilData_Truck")).setAsDate(session().constantes().HojeServidor);
    });
    session().geral().qySenNivel.close();
}

void TF_SenhaAutoriza::SB_PerfilGeralClick()
{
    if (!exigeVisualizar())
        return;
    db::Query& p = session().geral().qyPerfil;
    p.close();
    p.SQL.clear();
    p.SQL << QStringLiteral("SELECT * from S_CadSenhaPerfil") << QStringLiteral("ORDER BY Pe_Nome");
    p.open();
    p.first();
    {
        TF_SenhaPerfil editor(this);
        ui::showModal(editor);
    }
    p.close();
    // The profile editor may have changed users: back to the same user, by
    // his whole name as written (ANA is not ANABELA).
    db::Query& q = senha();
    // Read before the query is closed, because reopening it loses the position.
    const QString nome = q.fieldByName(QStringLiteral("Sen_Nome")).asString();
    q.close();
    q.open();
    q.locate(QStringLiteral("Sen_Nome"), {nome}, db::LocateOptions{false, false});
    aposMovimento();
}

void TF_SenhaAutoriza::SB_RelatLoginClick()
{
    TF_LogSenhaPre relatorio(this);
    ui::showModal(relatorio);
}

void TF_SenhaAutoriza::SB_ExcelUsuClick()
{
    if (!exigeVisualizar())
        return;
    db::Query& q = senha();
    // Kept so that the screen can return to the same user whatever row the export leaves current.
    const int codigo = q.fieldByName(QStringLiteral("SEN_Codigo")).asInteger();
    excel::ListExport exporta({SB_ExcelUsu});
    // Counted by the database: the export reads the users by a pass of its own.
    const int n = db::countRows(q);
    {
        TF_SenhaUsuExcel excel(this);
        excel.EdQte->setText(QString::number(n));
        ui::showModal(excel);
    }
    q.locate(QStringLiteral("SEN_Codigo"), {codigo});
    aposMovimento();
}

void TF_SenhaAutoriza::SB_ExcelPortoClick()
{
    if (!exigeVisualizar())
        return;
    db::Query& q = senha();
    excel::ListExport exporta({SB_ExcelPorto, ProgressBar1});
    // Counted by the database: the export reads the users by a pass of its own.
    exporta.countRows(db::countRows(q));
    ExportaExcel(MD, [this] { ExportaPortosExcel(); });
}

void TF_SenhaAutoriza::ExportaPortosExcel()
{
    // The rows go to the file as they are written.
    excel::Workbook book;
    // Streaming is set before the first cell is written. It asks MontaPlanilhaPortos to write the
    // rows in order and to release each one when it is complete.
    book.stream(session().settings());
    MontaPlanilhaPortos(book.activeSheet());
    Arquivo = book.saveAndOpen(session().settings(), windowTitle());
}

void TF_SenhaAutoriza::MontaPlanilhaPortos(excel::Sheet& sheet)
{
    // The users through a pass of their own over the list's statement; their
    // ports read for each batch of the pass's rows.
    db::ListPass q(senha());
    // Reads the ports for many users in one statement instead of one per user. SP_CodSenha leads
    // each port back to its user's SEN_Codigo, and the lambda appends its name to that user's
    // list. The index in field(1) means Po_Nome, the second column selected, so the select list
    // and the index must change together.
    relatorio::LotePorChave<QStringList> portos(
        QStringLiteral("SEN_Codigo"),
        {{{QStringLiteral("SELECT SP_CodSenha, Po_Nome from SenhaPorto"), QStringLiteral("LEFT OUTER JOIN Portos"),
           QStringLiteral("ON SP_CodPorto = Po_Codigo"), QStringLiteral("where SP_CodSenha IN (:lista)"),
           QStringLiteral("ORDER BY SP_CodSenha, SP_Codigo")},
          QStringLiteral("SP_CodSenha"),
          [](db::Query& b, QStringList& nomes) { nomes << b.field(1).asString(); }}});
    sheet.cell(1, 1).setValue(windowTitle());
    const char* const titulos[] = {"Nome", "Empresa", "Cidade", ".", "Perfil", ".", "Porto"};
    // The seven titles fill columns 1 to 7; further ports go on from column 8 without titles of
    // their own. The bound must follow the length of the array.
    for (int c = 0; c < 7; ++c)
        sheet.cell(3, c + 1).setValue(QString::fromUtf8(titulos[c]));
    // The head's look before the rows, which leave for the file once
    // written; the columns are fitted from the headings' row.
    const excel::Range cabecalho = sheet.range(3, 1, 3, kColunaCA);
    excel::styleListHead(sheet.cell(1, 1), cabecalho);
    sheet.fitFrom(3);
    // Row 3 holds the headings, and the loop raises the number before writing, so the first user
    // goes to row 4.
    int row = 3;
    for (q.first(); !q.eof(); q.next()) {
        ++row;
        // One step per user; the bar was handed to the export in SB_ExcelPortoClick together with
        // the number of rows.
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        auto texto = [&q](const char* campo) { return q.fieldByName(QLatin1String(campo)).asString(); };
        sheet.cell(row, 1).setValue(texto("SEN_NOME"));
        sheet.cell(row, 2).setValue(texto("Empresa"));
        sheet.cell(row, 3).setValue(texto("Sen_Cidade"));
        sheet.cell(row, 4).setValue(QStringLiteral("."));
        sheet.cell(row, 5).setValue(texto("Sen_PerfilNome_Truck"));
        sheet.cell(row, 6).setValue(QStringLiteral("."));
        const QString filial = texto("Filial");
        excel::Range porto = sheet.cell(row, 7);
        porto.setValue(filial);
        // DIRETO is not a single port but stands for all of them, so it is set apart in bold blue.
        if (filial == QLatin1String("DIRETO"))
            porto.setFontColorBgr(excel::kBlue).setBold(true);
        // Column 7 holds the main port, and the number is raised before each write, so the first
        // further port goes to column 8. A null list means that there are none to write.
        int col = 7;
        if (const QStringList* nomes = portos.linha(q))
            for (const QString& nome : *nomes)
                sheet.cell(row, ++col).setValue(nome);
        // This must stay the last step for the row: once released it leaves for the file, and its
        // cells can no longer be changed.
        sheet.release(row);
    }
    senha().first();
    excel::fitList(sheet, cabecalho, row + 2);
}
