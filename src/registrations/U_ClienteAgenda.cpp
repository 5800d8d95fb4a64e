/*
 * Shows and edits the notes of one client on the row held by the session's qyCliMe query. FormShow
 * takes the client code from the screen parameter and hands it to AbreCliente, which reloads that
 * query. The edits are bound to DS_CliMe, so values travel through the dataset and no code here
 * copies them. The navigator drives edit, post and cancel, and MostraModo copies the module's mode
 * text to the status bar after each step. The query belongs to the session's module and outlives
 * the screen, so the destructor closes it.
 */
#include "registrations/U_ClienteAgenda.h"

#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/FontDialog.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::DBNavigator;
using ui::named;

TF_ClienteAgenda::TF_ClienteAgenda(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_ClienteAgenda"_s);
    setWindowTitle(u"Cliente - Agenda"_s);
    TDM_Cad1& cad = session().cad1();

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFocusPolicy(Qt::StrongFocus);
    L_Nome = named(new QLabel(Panel1), "L_Nome");
    L_Nome->setStyleSheet(u"font-weight: bold;"_s);
    DBNavigator1 = named(new DBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->setVisibleButtons({DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel});
    DBNavigator1->button(DBNavigator::nbEdit)->setToolTip(u"Editar"_s);
    DBNavigator1->button(DBNavigator::nbPost)->setToolTip(u"Gravar"_s);
    DBNavigator1->button(DBNavigator::nbCancel)->setToolTip(u"Cancelar Edição"_s);
    SB_Fonte = ui::textButton(Panel1, "SB_Fonte", u"Fontes"_s, u"Fontes"_s);
    BB_Fechar = named(new QPushButton(u"Fechar"_s, Panel1), "BB_Fechar");
    BB_Fechar->setAutoDefault(false);
    auto* painel = new QHBoxLayout(Panel1);
    painel->addWidget(L_Nome, 1);
    painel->addWidget(SB_Fonte);
    painel->addWidget(DBNavigator1);
    painel->addWidget(BB_Fechar);

    DBRichEdit1 = named(new ui::DBRichEdit(this), "DBRichEdit1");
    DBRichEdit1->setDataSource(&cad.DS_CliMe);
    DBRichEdit1->setDataField(u"Cl_Memo"_s);

    DBE_Obs1 = named(new ui::DBEdit(this), "DBE_Obs1");
    DBE_Obs2 = named(new ui::DBEdit(this), "DBE_Obs2");
    DBE_Obs1->setDataSource(&cad.DS_CliMe);
    DBE_Obs1->setDataField(u"Cl_Obs1"_s);
    DBE_Obs2->setDataSource(&cad.DS_CliMe);
    DBE_Obs2->setDataField(u"Cl_Obs2"_s);

    // Returns the titled box, while the edit inside it comes back through the reference e. That is
    // how DBE_UltVisita and DBE_Retorno get their values.
    auto grupoData = [this, &cad](const char* nome, const QString& titulo, const char* edit, const QString& campo,
                                  ui::DBEdit*& e) {
        auto* g = named(new QGroupBox(titulo, this), nome);
        e = named(new ui::DBEdit(g), edit);
        e->setDataSource(&cad.DS_CliMe);
        e->setDataField(campo);
        e->setDisplayFormat(u"dd/MM/yyyy"_s); // four-digit years
        auto* l = new QHBoxLayout(g);
        l->addWidget(e);
        return g;
    };
    GB_UltVisita = grupoData("GB_UltVisita", u"Último Contato"_s, "DBE_UltVisita", u"Cl_UltVisita"_s, DBE_UltVisita);
    GB_Retorno = grupoData("GB_Retorno", u"Follow-up"_s, "DBE_Retorno", u"Cl_Retorno"_s, DBE_Retorno);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* obs = new QVBoxLayout;
    obs->addWidget(DBE_Obs1);
    obs->addWidget(DBE_Obs2);
    auto* linha = new QHBoxLayout;
    linha->addLayout(obs, 1);
    linha->addWidget(GB_UltVisita);
    linha->addWidget(GB_Retorno);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(DBRichEdit1, 1);
    box->addLayout(linha);
    box->addWidget(StatusBar1);
    resize(640, 460);

    // The navigator is connected last because its handlers reach Panel1 and StatusPanel, which
    // must exist by then.
    DBNavigator1->setDataSource(&cad.DS_CliMe);
    DBNavigator1->BeforeAction = [this](DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](DBNavigator::Button b) { DBNavigator1Click(b); };
    connect(DBNavigator1, &DBNavigator::resized, this, ui::guard([this] { MostraModo(); }));
    connect(SB_Fonte, &QToolButton::clicked, this, ui::guard([this] { SB_FonteClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    registerTexts();
}

TF_ClienteAgenda::~TF_ClienteAgenda()
{
    // The close runs guarded because an exception that escaped a destructor would end the program.
    ui::runGuarded([] { session().cad1().qyCliMe.close(); });
}

void TF_ClienteAgenda::AbreCliente(int codigo)
{
    // Can be called again for another client: the query is closed before its statement and
    // parameter change, and the name is read anew.
    codigo_ = codigo;
    db::Query& me = session().cad1().qyCliMe;
    me.close();
    // These six columns are the ones TDM_Cad1 lists for qyCliMe's update statement. A field added
    // to this screen has to be added in both places.
    me.SQL = QStringList{u"SELECT Cl_Codigo, Cl_Memo, Cl_Retorno,"_s, u"Cl_UltVisita, Cl_Obs1, Cl_Obs2 from Cliente"_s,
                         u"where Cl_Codigo = :ppCod"_s};
    me.paramByName(u"ppCod"_s).setAsInteger(codigo);
    me.open();
    // The name is fetched by a statement of its own because Cl_Nome is not among the columns of
    // the notes query.
    L_Nome->setText(session()
                        .connection()
                        .scalar(u"SELECT Cl_Nome FROM Cliente WHERE Cl_Codigo = :c"_s, {{u"c"_s, codigo}})
                        .toString());
}

void TF_ClienteAgenda::FormShow()
{
    // A parameter that was not set gives an invalid variant, and then no client is opened. The
    // code may arrive as text: "57" becomes 57, and text that is no number becomes 0.
    const QVariant codigo = property("CodCliente");
    if (codigo.isValid())
        AbreCliente(codigo.toInt());
    GB_UltVisita->setTitle(cadastro::TraduzPalavras({u"Último"_s, u"Contato"_s}));
    setWindowTitle(Tr(u"Cliente"_s) + u" - "_s + Tr(u"Agenda"_s) + u"  "_s + Tr(u"GERAL"_s));
    MostraModo();
    Panel1->setFocus();
}

void TF_ClienteAgenda::MostraModo()
{
    StatusPanel[1]->setText(session().cad1().ModoCliMe);
}

// Panel1 takes the focus first, so an edit the user was still typing in has lost it before the
// action goes on.
void TF_ClienteAgenda::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    // The notes go as they are: no check, no stamp, no history.
    Panel1->setFocus();
    db::Query& me = session().cad1().qyCliMe;
    if (button == DBNavigator::nbEdit && (!me.active() || me.isEmpty())) {
        // No client row to write the notes into.
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"),
                   ui::mkInformation, PegaIdioma());
        // The handler returns nothing, so an exception is the way to stop the navigator's action.
        // It is the silent kind because the user has just read the message.
        throw db::SilentAbort();
    }
}

void TF_ClienteAgenda::DBNavigator1Click(DBNavigator::Button)
{
    MostraModo();
}

// Formats only the selected text, and only while the row is being edited, so that the change
// belongs to an edit the user can post or cancel.
void TF_ClienteAgenda::SB_FonteClick()
{
    if (session().cad1().qyCliMe.state() == db::DsState::Browse) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    // Qt hands out a copy of the cursor. It keeps the selection while the dialog is open, and it
    // still edits the same document.
    QTextCursor selecao = DBRichEdit1->textCursor();
    if (!selecao.hasSelection()) {
        MD.execute(cadastro::TraduzPalavras({u"Primeiro"_s, u"Selecione o Texto"_s}), ui::mkInformation, PegaIdioma());
        return;
    }
    ui::FontDialog fontes(this);
    // The dialog starts from the document's default font in black, whatever format the selection
    // has.
    fontes.setCurrent(DBRichEdit1->document()->defaultFont(), QColor(Qt::black));
    if (ui::showModal(fontes) != QDialog::Accepted)
        return;
    // Merging sets just the properties present in the chosen format; others already on the
    // selected text stay. Setting the cursor back keeps the same text selected.
    selecao.mergeCharFormat(fontes.charFormat());
    DBRichEdit1->setTextCursor(selecao);
}

void TF_ClienteAgenda::BB_FecharClick()
{
    close();
}

bool TF_ClienteAgenda::FormCloseQuery()
{
    // An insert cannot happen here: the question is always the edit one.
    if (!registro::confirmaSaida(session().cad1().qyCliMe, MD, false))
        return false;
    // The exit question may have ended the edit, so the mode text is read again before the screen
    // closes.
    MostraModo();
    return true;
}
