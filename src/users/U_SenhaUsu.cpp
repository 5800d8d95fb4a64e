/*
 * Edits the rights of one user through check boxes bound to the current row of qySenNivel. On
 * show, the boxes are tied to that row, and the rights the catalogue rules out are switched off
 * and posted at once. From then on the row moves between viewing and editing: one button opens the
 * edit, two others post or cancel it, and each of them resets the buttons and the mode text.
 * Posting also clears the profile fields of the current qySenha row, in the same transaction.
 */
#include "U_SenhaUsu.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "users/U_Nivel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using ui::named;

TF_SenhaUsu::TF_SenhaUsu(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_SenhaUsu"));
    setWindowTitle(QStringLiteral("Senhas - Nivel de Autorizaçâo"));
    TDM_Geral& g = session().geral();

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Altera = named(new QPushButton(QStringLiteral("Alterar"), Panel1), "SB_Altera");
    SB_Grava = named(new QPushButton(QStringLiteral("Gravar"), Panel1), "SB_Grava");
    SB_Cancela = named(new QPushButton(QStringLiteral("Cancelar"), Panel1), "SB_Cancela");
    BB_Fechar = named(new QPushButton(QStringLiteral("Fechar"), Panel1), "BB_Fechar");
    BB_Fechar->setToolTip(QStringLiteral("Fechar"));
    auto* topo = new QHBoxLayout(Panel1);
    for (QPushButton* b : {SB_Altera, SB_Grava, SB_Cancela}) {
        b->setAutoDefault(false);
        topo->addWidget(b);
    }
    topo->addStretch();
    topo->addWidget(BB_Fechar);

    // The three edits show fields of the user row behind DS_Senha and are read-only, so nothing
    // typed here reaches that row; in this form it is SB_GravaClick that changes it.
    auto dbEdit = [&](const char* name, const char* field) {
        auto* e = named(new ui::DBEdit(this), name);
        e->setDataSource(&g.DS_Senha);
        e->setDataField(QLatin1String(field));
        e->setReadOnly(true);
        return e;
    };
    DBEdit1 = dbEdit("DBEdit1", "SEN_NOME");
    DBEdit2 = dbEdit("DBEdit2", "Sen_PerfilNome_Truck");
    DBDateEdit1 = dbEdit("DBDateEdit1", "Sen_PerfilData_Truck");
    DBDateEdit1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* form = new QFormLayout;
    form->addRow(named(new QLabel(QStringLiteral("Usuário"), this), "Label1"), DBEdit1);
    auto* perfil = new QHBoxLayout;
    perfil->addWidget(DBEdit2, 1);
    perfil->addWidget(DBDateEdit1);
    form->addRow(named(new QLabel(QStringLiteral("Pefil"), this), "Label2"), perfil);

    PageControl1 = named(new PaginasNivel(QStringLiteral(" a "), QStringLiteral("Nivel"), this), "PageControl1");
    // Rights are numbered from 1, so DBCB_N has 101 slots and slot 0 stays null: right 7 is
    // DBCB_N[7]. kNiveis must not go past 100.
    for (int n = 1; n <= TF_Nivel::kNiveis; ++n)
        DBCB_N[n] = PageControl1->caixa(n);

    StatusBar1 = registro::barraStatus(this, StatusPanel, 500, 50);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(form);
    box->addWidget(PageControl1, 1);
    box->addWidget(StatusBar1);

    botoes(false);
    connect(SB_Altera, &QPushButton::clicked, this, ui::guard([this] { SB_AlteraClick(); }));
    connect(SB_Grava, &QPushButton::clicked, this, ui::guard([this] { SB_GravaClick(); }));
    connect(SB_Cancela, &QPushButton::clicked, this, ui::guard([this] { SB_CancelaClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, &QDialog::accept);
    registerTexts();
}

void TF_SenhaUsu::FormShow()
{
    PageControl1->escondePaginasAltas();
    PageControl1->setDataSource(&session().geral().DS_SenNivel);
    AplicaCatalogoUsuario();
    // Read after the post above, so the panel shows the mode the row was left in.
    mostraModo();
    Panel1->setFocus();
}

// Runs at each show, before any button is pressed. The numbers aplicaCatalogo returns are set to
// false in the row, which is then posted even when there are none. The query must already stand on
// the user's row, since edit() works on the current one.
void TF_SenhaUsu::AplicaCatalogoUsuario()
{
    db::Query& q = session().geral().qySenNivel;
    TF_Nivel catalogo(this);
    q.edit();
    for (int n : PageControl1->aplicaCatalogo(catalogo))
        q.fieldByName(PageControl1->campo(n)).setAsBoolean(false);
    q.post();
}

void TF_SenhaUsu::botoes(bool editando)
{
    SB_Altera->setEnabled(!editando);
    SB_Grava->setEnabled(editando);
    SB_Cancela->setEnabled(editando);
}

void TF_SenhaUsu::mostraModo()
{
    StatusPanel[1]->setText(session().geral().ModoSenNivel);
}

void TF_SenhaUsu::SB_AlteraClick()
{
    session().geral().qySenNivel.edit();
    botoes(true);
    mostraModo();
}

void TF_SenhaUsu::SB_GravaClick()
{
    TDM_Geral& g = session().geral();
    // The buttons go back first: a refused save drops the change (the data
    // module's update error) and leaves nothing to save or cancel.
    botoes(false);
    // The rights row and the user row are saved together or not at all.
    db::Transaction unit(session().connection());
    // The rights go first: if this post throws, the profile fields below are not touched and the
    // commit is not reached.
    g.qySenNivel.post();
    mostraModo();
    // Rights set by hand: the user no longer follows a profile.
    db::Query& u = g.qySenha;
    u.edit();
    for (const char* f : {"Sen_PerfilCod_Truck", "Sen_PerfilNome_Truck", "Sen_PerfilData_Truck"})
        u.fieldByName(QLatin1String(f)).clear();
    u.post();
    unit.commit();
}

void TF_SenhaUsu::SB_CancelaClick()
{
    // Drops the edits not yet posted. What AplicaCatalogoUsuario posted at show stays, as it is no
    // longer part of the edit.
    session().geral().qySenNivel.cancel();
    botoes(false);
    mostraModo();
}
