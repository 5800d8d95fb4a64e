/*
 * Edits profiles of a hundred yes/no rights and copies a saved profile to the users who hold it.
 * The profile is the current row of the shared qyPerfil, the holders are listed through qyMostra,
 * and qyBusca runs the updates. Each navigator button passes through DBNavigator1BeforeAction,
 * which checks and may stop it by throwing SilentAbort, and then DBNavigator1Click, which reloads
 * the holders and does the follow-up work. The holders' rights are written in that second step,
 * after the profile itself has been posted, so qyPerfil must still stand on the posted row.
 */
#include "U_SenhaPerfil.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "users/U_Nivel.h"
#include "users/U_SenhaPerfilProcura.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using ui::DBNavigator;
using ui::named;

namespace {

// The messages of this screen are shown as written, in no particular language.
constexpr int kSemIdioma = 0;

} // namespace

TF_SenhaPerfil::TF_SenhaPerfil(QWidget* owner) : TF_UmRegistro(session().geral().qyPerfil, 629, 50, owner)
{
    setObjectName(QStringLiteral("F_SenhaPerfil"));
    setWindowTitle(QStringLiteral("Senhas - Nivel de Autorizaçâo - PERFIL"));
    TDM_Geral& g = session().geral();

    DBNavigator1->setVisibleButtons({DBNavigator::nbInsert, DBNavigator::nbDelete, DBNavigator::nbEdit,
                                     DBNavigator::nbPost, DBNavigator::nbCancel});
    // DBNavigator1BeforeAction asks the question itself, after checking for holders; with this on,
    // the user could be asked twice.
    DBNavigator1->ConfirmDelete = false;
    BB_Procura->setToolTip(QStringLiteral("Procura por Nome"));

    Label1 = named(new QLabel(QStringLiteral("PERFIL"), this), "Label1");
    DBEdit1 = named(new ui::DBEdit(this), "DBEdit1");
    DBEdit1->setDataSource(&g.DS_Perfil);
    DBEdit1->setDataField(QStringLiteral("Pe_Nome"));
    DBEdit1->setCharCase(ui::DBEdit::Upper);
    L_explica = named(new QLabel(QStringLiteral("Quando Salvar, todos os usuários deste Perfil serão alterados"), this),
                      "L_explica");
    L_explica->setStyleSheet(QStringLiteral("color: red;"));
    // Hidden until Edit is clicked; Post and Cancel hide it again.
    L_explica->setVisible(false);
    auto* nome = new QHBoxLayout;
    nome->addWidget(Label1);
    nome->addWidget(DBEdit1, 1);
    nome->addWidget(L_explica);

    PageControl1 = named(new PaginasNivel(QStringLiteral("..."), QStringLiteral("Pe_Nivel"), this), "PageControl1");
    // Indexed by the number of the right, from 1, so slot 0 stays null. The array has 101 slots,
    // so kNiveis must not go above 100.
    for (int n = 1; n <= TF_Nivel::kNiveis; ++n)
        DBCB_N[n] = PageControl1->caixa(n);

    GroupBox2 = named(new QGroupBox(QStringLiteral("Alteração:"), this), "GroupBox2");
    DBE_Usuario = named(new ui::DBEdit(GroupBox2), "DBE_Usuario");
    DBE_Data = named(new ui::DBEdit(GroupBox2), "DBE_Data");
    DBE_Hora = named(new ui::DBEdit(GroupBox2), "DBE_Hora");
    auto* carimbo = new QHBoxLayout(GroupBox2);
    // In the same order as the edits in the loop below, since i pairs them by position: DBE_Data
    // takes campos[1], Pe_UsuData.
    const char* const campos[] = {"Pe_Usuario", "Pe_UsuData", "Pe_UsuHora"};
    int i = 0;
    for (ui::DBEdit* e : {DBE_Usuario, DBE_Data, DBE_Hora}) {
        e->setReadOnly(true);
        e->setDataSource(&g.DS_Perfil);
        e->setDataField(QLatin1String(campos[i++]));
        carimbo->addWidget(e);
    }
    DBE_Data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DBE_Hora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // The stamp is written by the program when a profile is posted, not typed.
    GroupBox2->setEnabled(false);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas(1);
    colunas[0].field = QStringLiteral("Sen_Nome");
    colunas[0].title = QStringLiteral("Usuários");
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&g.DS_Mostra);
    // Ctrl+Delete in the holders grid deletes nothing.
    listKeys({DBGrid1});

    auto* meio = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(PageControl1, 1);
    esquerda->addWidget(GroupBox2);
    meio->addLayout(esquerda, 1);
    meio->addWidget(DBGrid1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(nome);
    box->addLayout(meio, 1);
    box->addWidget(StatusBar1);

    DBNavigator1->setDataSource(&g.DS_Perfil);
    registerTexts();
}

TF_SenhaPerfil::~TF_SenhaPerfil()
{
    // The holders' list belongs to this screen and is closed with it. The profile query is left
    // open, because the caller opened it.
    session().geral().qyMostra.close();
}

// Gives 0 when the query is closed or has no row. Callers treat a code below 1 as no saved
// profile.
int TF_SenhaPerfil::codigoAtual()
{
    db::Query& q = session().geral().qyPerfil;
    if (!q.active() || q.isEmpty())
        return 0;
    return q.fieldByName(QStringLiteral("Pe_Codigo")).asInteger();
}

void TF_SenhaPerfil::FormShow()
{
    db::Query& q = session().geral().qyPerfil;
    PageControl1->setDataSource(&session().geral().DS_Perfil);
    // The editor never shows an empty table: without profiles it starts one.
    if (q.state() == db::DsState::Browse && codigoAtual() < 1) {
        // This insert does not come from a navigator button, so the flags are cleared here, as
        // DBNavigator1Click does for nbInsert.
        q.insert();
        ZeraNiveisPerfil();
    }
    PageControl1->escondePaginasAltas();
    AplicaCatalogoPerfil();
    MostraUsuariosPerfil();
    mostraModo();
    Panel1->setFocus();
}

// Copies the mode text kept by the data module. It does not follow the query by itself, so it is
// called again after steps that may change the state.
void TF_SenhaPerfil::mostraModo()
{
    StatusPanel[1]->setText(session().geral().ModoPerfil);
}

// Writes false to each flag of the current row, so the query must already be inserting or editing.
void TF_SenhaPerfil::ZeraNiveisPerfil()
{
    db::Query& q = session().geral().qyPerfil;
    for (int n = 1; n <= TF_Nivel::kNiveis; ++n)
        q.fieldByName(PageControl1->campo(n)).setAsBoolean(false);
}

void TF_SenhaPerfil::AplicaCatalogoPerfil()
{
    // The stored flags of the codes that cannot be granted stay as they are.
    TF_Nivel catalogo(this);
    // The catalogue form is never shown. It is a local that ends with this method, so it serves
    // for the length of this call.
    PageControl1->aplicaCatalogo(catalogo);
}

// Reloads the holders for the profile now current. It has to run again after each move or action,
// because the delete check and the update after a post both rely on this list.
void TF_SenhaPerfil::MostraUsuariosPerfil()
{
    db::Query& m = session().geral().qyMostra;
    m.close();
    m.SQL = QStringList{QStringLiteral("Select Sen_Codigo, Sen_Nome from CadSenha"),
                        QStringLiteral("where Sen_PerfilCod_Truck = :ppCod"), QStringLiteral("ORDER BY Sen_Nome")};
    m.paramByName(QStringLiteral("ppCod")).setAsInteger(codigoAtual());
    m.open();
}

void TF_SenhaPerfil::BB_ProcuraClick()
{
    // The search list moves the cursor of the same qyPerfil, so it may not open over an unfinished
    // edit or insert.
    if (session().geral().qyPerfil.state() != db::DsState::Browse) {
        MD.execute(QStringLiteral("Necessário modo Visualizar"), ui::mkInformation, kSemIdioma);
        return;
    }
    TF_SenhaPerfilProcura procura(this);
    ui::showModal(procura);
    // The list may have left another profile current, so the holders are read again.
    MostraUsuariosPerfil();
}

// Shows the message and then throws, so it never returns. The cases that call it need no break
// after it, and the navigator action does not go ahead.
void TF_SenhaPerfil::para(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, kSemIdioma);
    Panel1->setFocus();
    throw db::SilentAbort();
}

void TF_SenhaPerfil::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    // Moves the focus off the name edit before the checks below read Pe_Nome.
    Panel1->setFocus();
    db::Query& q = session().geral().qyPerfil;
    switch (button) {
    case DBNavigator::nbInsert:
        if (q.state() != db::DsState::Browse)
            para(QStringLiteral("Tabela já esta no modo Editar/Incluir."));
        break;
    case DBNavigator::nbDelete: {
        db::Query& m = session().geral().qyMostra;
        // Relies on qyMostra listing the holders of the current profile. One listed user is enough
        // to refuse the delete; the yellow title points at the list that explains why.
        if (m.active() && !m.isEmpty() && m.fieldByName(QStringLiteral("Sen_Codigo")).asInteger() > 0) {
            DBGrid1->gridModel()->setTitleBackground(0, QColor(Qt::yellow));
            para(QStringLiteral("Existe(m) usuário(s) com este Perfil."));
        }
        // Any answer other than Yes, such as closing the box, stops the delete.
        if (MD.execute(QStringLiteral("Deseja realmente excluir ?"), ui::mkConfirmation, kSemIdioma, ui::Buttons::YesNo)
            != ui::mrYes)
            throw db::SilentAbort();
        break;
    }
    case DBNavigator::nbPost: {
        // With no edit or insert open there is nothing to save, so the click is dropped without a
        // message.
        if (q.state() == db::DsState::Browse || !q.active())
            throw db::SilentAbort();
        const db::Field nome = q.fieldByName(QStringLiteral("Pe_Nome"));
        if (nome.asString().trimmed().isEmpty())
            para(QStringLiteral("Necessário Nome do Perfil."));
        // The database is asked only for a new profile or a changed name. Editing only the flags
        // of VENDAS leaves the name equal to its old value, so the second test is skipped.
        if ((q.state() == db::DsState::Insert || nome.asString() != nome.oldValue().toString())
            && ConfereNomePerfil(nome.asString()))
            para(QStringLiteral("Este Nome já Existe."));
        // Comes before the stamp is taken. Pe_UsuData, set below, is also the date
        // AtualizaUsuariosPerfil later copies to each holder.
        PegaDataServidor();
        const TF_Constantes& c = session().constantes();
        q.fieldByName(QStringLiteral("Pe_Usuario")).setAsString(c.ENome);
        q.fieldByName(QStringLiteral("Pe_UsuData")).setAsDate(c.HojeServidor);
        q.fieldByName(QStringLiteral("Pe_UsuHora")).setAsDateTime(c.AgoraServidor);
        L_explica->setVisible(false);
        break;
    }
    case DBNavigator::nbCancel:
        L_explica->setVisible(false);
        break;
    case DBNavigator::nbEdit:
        break;
    }
}

void TF_SenhaPerfil::DBNavigator1Click(DBNavigator::Button button)
{
    Panel1->setFocus();
    // Comes before the switch because the action may have changed the current profile, and the
    // Post case tests this list.
    MostraUsuariosPerfil();
    switch (button) {
    case DBNavigator::nbInsert:
        // A new row starts with each right refused instead of unset.
        ZeraNiveisPerfil();
        break;
    case DBNavigator::nbPost: {
        db::Query& m = session().geral().qyMostra;
        // A profile without holders needs no update; that is the usual case for one just created.
        if (m.active() && !m.isEmpty())
            AtualizaUsuariosPerfil();
        break;
    }
    case DBNavigator::nbCancel:
    case DBNavigator::nbDelete:
        // The cancelled insert of the first profile, or the last one deleted.
        if (codigoAtual() < 1) {
            // Refreshed here because the return below skips the call at the end of the method.
            mostraModo();
            accept();
            return;
        }
        break;
    case DBNavigator::nbEdit:
        L_explica->setVisible(true);
        break;
    }
    mostraModo();
}

// Looks for the name under a code other than the current one. Renaming profile 7 searches with
// Pe_Codigo <> 7, so its own row does not count; an insert passes 0, which excludes no saved
// profile, since their codes start at 1.
bool TF_SenhaPerfil::ConfereNomePerfil(const QString& nome)
{
    db::Query& q = session().geral().qyPerfil;
    const int codigo = q.state() == db::DsState::Insert ? 0 : q.fieldByName(QStringLiteral("Pe_Codigo")).asInteger();
    return db::exists(session().connection(),
                      QStringLiteral("SELECT Pe_Codigo from S_CadSenhaPerfil\nwhere UPPER(Pe_Nome) = UPPER(:ppNome)\n"
                                     "and Pe_Codigo <> :ppCod"),
                      {{QStringLiteral("ppNome"), nome}, {QStringLiteral("ppCod"), codigo}});
}

// Copies the hundred flags of the current profile over the rights rows of its holders, then its
// name and date into their user rows. The holders' former flags are replaced, including rights set
// for one user alone.
void TF_SenhaPerfil::AtualizaUsuariosPerfil()
{
    db::Query& q = session().geral().qyPerfil;
    db::Query& busca = session().geral().qyBusca;
    // Both statements or neither: holders never keep new rights under the old
    // profile name, or the reverse.
    db::Transaction t(session().connection());
    busca.close();
    QStringList sql{QStringLiteral("UPDATE S_CadSenhaNivel"), QStringLiteral("SET")};
    // Each %1 is replaced in both places: n = 7 gives "Nivel7 = :ppN7,". Nivel100 is added after
    // the loop because the last assignment must not end in a comma.
    for (int n = 1; n <= 99; ++n)
        sql << QStringLiteral("Nivel%1 = :ppN%1,").arg(n);
    sql << QStringLiteral("Nivel100= :ppN100") << QStringLiteral("WHERE CodSenha IN")
        << QStringLiteral("(Select Sen_Codigo from CadSenha where Sen_PerfilCod_Truck = :ppPer)");
    busca.SQL = sql;
    busca.paramByName(QStringLiteral("ppPer")).setAsInteger(q.fieldByName(QStringLiteral("Pe_Codigo")).asInteger());
    // The parameter names must match those built above, ppN1 to ppN100.
    for (int n = 1; n <= 100; ++n)
        busca.paramByName(QStringLiteral("ppN%1").arg(n))
            .setAsBoolean(q.fieldByName(QStringLiteral("Pe_Nivel%1").arg(n)).asBoolean());
    busca.execSql();

    // A new statement with its own parameters, so the profile code is bound again, now as ppCP.
    busca.SQL = QStringList{QStringLiteral("UPDATE CadSenha"), QStringLiteral("SET"),
                            QStringLiteral("Sen_PerfilNome_Truck = :ppNo,"), QStringLiteral("Sen_PerfilData_Truck = :ppDt"),
                            QStringLiteral("WHERE Sen_PerfilCod_Truck = :ppCP")};
    busca.paramByName(QStringLiteral("ppCP")).setAsInteger(q.fieldByName(QStringLiteral("Pe_Codigo")).asInteger());
    busca.paramByName(QStringLiteral("ppNo")).setAsString(q.fieldByName(QStringLiteral("Pe_Nome")).asString());
    busca.paramByName(QStringLiteral("ppDt")).setAsDate(q.fieldByName(QStringLiteral("Pe_UsuData")).asDate());
    busca.execSql();
    t.commit();
    // Comes after the commit, so the message appears only when both updates are stored.
    MD.execute(QStringLiteral("Todos Usuários deste Perfil foram Atualizados."), ui::mkInformation, kSemIdioma);
}

bool TF_SenhaPerfil::FormCloseQuery()
{
    // The shared exit check works on qyPerfil, and its answer is returned unchanged.
    return registro::confirmaSaida(session().geral().qyPerfil, MD, true);
}

