/*
 * Runs a modal screen over the current row of the session's service query, where six code-and-name
 * party pairs are picked or cleared and four commission slots are shown. One table indexed by the
 * enum drives the party widgets, so their handlers need just the index to find the columns.
 * Changes stay in the row's buffer between SB_EditarClick and either SB_GravarClick or
 * SB_CancelClick. FormShow opens the commission row by the service key and FormCloseQuery closes
 * it. Of the two free functions at the end, one checks and shows the caller's row, the other loads
 * a row of S_ServicoDel and shows it without the editing buttons.
 */
#include "trucking/U_TruckDetalhe.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "lookups/U_ChamaClientePre.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "registrations/U_Cliente.h"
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
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::named;

namespace {

// The query belongs to the session and not to the screen, so the state and row left here are what
// the caller finds afterwards.
db::Query& servico()
{
    return session().serv().qyServ;
}

// Opened by AbreComissoes for the current process and closed in FormCloseQuery once the exit is
// agreed.
db::Query& comissoes()
{
    return session().fin().qyComi;
}

// What tells one party from another. The suffix is the middle of the button names: "Desp" gives
// SB_DespPega, SB_DespDel and SB_DespCad.
struct ParteDef {
    const char* sufixo;  // of the widget names
    const char* grupo;   // group box name
    const char* codigo;  // code column
    const char* nome;    // name column
};
// Indexed by TF_TruckDetalhe::Parte, so the rows must keep the enum's order. A new party needs an
// enum value before Partes, a row here and a caption in FormShow; a row left out would hold null
// pointers, which the constructor turns into names.
const ParteDef kPartes[TF_TruckDetalhe::Partes] = {
    {"Desp", "GB_Desp", "Sv_DespCod", "Sv_DespFanta"},
    {"CliFat", "GB_CliFatura", "Sv_CliFaturaCod", "Sv_CliFaturaNome"},
    {"Expo", "GB_Expo", "Sv_ExportaCod", "Sv_ExportaNome"},
    {"Impo", "GB_Impo", "Sv_ImportaCod", "Sv_ImportaNome"},
    {"Reme", "GB_Remetente", "Sv_RemeteCod", "Sv_RemeteNome"},
    {"UsuDep", "GB_UsuDep", "Sv_UsuDepCod", "Sv_UsuDepNome"},
};

// Fields are read-only unless the caller passes false for the last argument, as the broker's
// reference and contact do.
ui::DBEdit* campo(QWidget* pai, const QString& nome, db::DataSource* fonte, const QString& coluna,
                  const QString& formato = {}, bool somenteLeitura = true)
{
    return ui::boundEdit(pai, nome, fonte, coluna, formato, somenteLeitura);
}

} // namespace

TF_TruckDetalhe::TF_TruckDetalhe(QWidget* owner) : ui::Form(owner, "F_TruckDetalhe", u"Truck Detalhe"_s)
{
    Panel1 = named(new QFrame(this), "Panel1");
    // A QFrame has no focus policy of its own. With this one the panel can be reached by click or
    // Tab as well as by the setFocus call in FormShow.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Editar = ui::textButton(Panel1, "SB_Editar", u"Editar"_s, QString());
    SB_Gravar = ui::textButton(Panel1, "SB_Gravar", u"Gravar"_s, QString());
    SB_Cancel = ui::textButton(Panel1, "SB_Cancel", u"Cancelar"_s, QString());
    SB_MenuSub = ui::textButton(Panel1, "SB_MenuSub", u"Cadastros"_s, u"Cadastros"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    BB_Fechar = ui::textButton(Panel1, "BB_Fechar", u"X"_s, u"Fechar"_s);
    L_Ref = named(new QLabel(Panel1), "L_Ref");
    auto* topo = new QHBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Editar, SB_Gravar, SB_Cancel, SB_MenuSub, SB_Calendario,
                                                      SB_Calculadora})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(L_Ref);
    topo->addWidget(BB_Fechar);

    db::DataSource* serv = &session().serv().DS_Serv;
    auto* partes = new QGridLayout;
    for (int i = 0; i < Partes; ++i) {
        const ParteDef& d = kPartes[i];
        const QString s = QLatin1String(d.sufixo);
        GB_Parte[i] = named(new QGroupBox(this), d.grupo);
        SB_Pega[i] = ui::textButton(GB_Parte[i], (u"SB_"_s + s + u"Pega"_s).toLatin1().constData(), u"..."_s, {});
        SB_Del[i] = ui::textButton(GB_Parte[i], (u"SB_"_s + s + u"Del"_s).toLatin1().constData(), u"X"_s, {});
        SB_Cad[i] = ui::textButton(GB_Parte[i], (u"SB_"_s + s + u"Cad"_s).toLatin1().constData(), u"C"_s, {});
        // mid(3) drops the "Sv_" prefix, so the column Sv_DespFanta is shown by a widget named
        // DBE_DespFanta.
        DBE_Nome[i] = campo(GB_Parte[i], u"DBE_"_s + QLatin1String(d.nome).mid(3), serv, QLatin1String(d.nome));
        auto* linha = new QGridLayout(GB_Parte[i]);
        linha->addWidget(DBE_Nome[i], 0, 0, 1, 2);
        linha->addWidget(SB_Pega[i], 0, 2);
        linha->addWidget(SB_Del[i], 0, 3);
        linha->addWidget(SB_Cad[i], 0, 4);
        // The first party alone has two more fields, both typed by hand. They take rows 1 and 2 of
        // its group, below the name and the buttons.
        if (i == Desp) {
            DBE_DespRef = campo(GB_Parte[i], u"DBE_DespRef"_s, serv, u"Sv_DespRef"_s, {}, false);
            DBE_DespContato = campo(GB_Parte[i], u"DBE_DespContato"_s, serv, u"Sv_DespContato"_s, {}, false);
            linha->addWidget(new QLabel(u"Referência"_s, GB_Parte[i]), 1, 0);
            linha->addWidget(DBE_DespRef, 1, 1);
            linha->addWidget(new QLabel(u"Contato"_s, GB_Parte[i]), 2, 0);
            linha->addWidget(DBE_DespContato, 2, 1);
        }
        // Two groups to a row: index 4 lands in row 2, column 0, and index 5 beside it.
        partes->addWidget(GB_Parte[i], i / 2, i % 2);
        // The index is captured by value because the click comes long after the loop, when a
        // reference to it would dangle.
        connect(SB_Pega[i], &QToolButton::clicked, this, ui::guard([this, i] { SB_PegaClick(Parte(i)); }));
        connect(SB_Del[i], &QToolButton::clicked, this, ui::guard([this, i] { SB_DelClick(Parte(i)); }));
        connect(SB_Cad[i], &QToolButton::clicked, this, ui::guard([this, i] { SB_CadClick(Parte(i)); }));
    }

    // The commissions: each slot's client, value with its currency, payment
    // date and status.
    GB_Comissao = named(new QGroupBox(u"Comissão"_s, this), "GB_Comissao");
    db::DataSource* comi = &session().fin().DS_Comi;
    auto* grade = new QGridLayout(GB_Comissao);
    // Headings for grid columns 1 to 5; column 0 holds the slot buttons. The empty one stands over
    // the currency label.
    const char* titulos[] = {"Cliente", "Valor", "", "Liquidação", "Status"};
    for (int c = 0; c < 5; ++c)
        grade->addWidget(new QLabel(QString::fromUtf8(titulos[c]), GB_Comissao), 0, c + 1);
    for (int n = 0; n < 4; ++n) {
        // Slots count from 0 in the arrays and from 1 in widget names and columns: n = 0 is
        // SB_Comis1 and reads Sc_CliNome1.
        const QString k = QString::number(n + 1);
        SB_Comis[n] = ui::textButton(GB_Comissao, ("SB_Comis" + k.toLatin1()).constData(), QString(), QString());
        DBE_ComiCliente[n] = campo(GB_Comissao, u"DBE_ComiCliente"_s + k, comi, u"Sc_CliNome"_s + k);
        DBE_ComiValor[n] = campo(GB_Comissao, u"DBE_ComiValor"_s + k, comi, u"Sc_ValorOri"_s + k, u"###,###,##0.00"_s);
        // A plain label, not bound to the data source, so it changes only when
        // MostraMoedasComissao is called.
        pMdOri[n] = named(new QLabel(GB_Comissao), ("pMdOri" + k.toLatin1()).constData());
        DBE_ComiDtPgto[n] = campo(GB_Comissao, u"DBE_ComiDtPgto"_s + k, comi, u"Sc_DtPgto"_s + k, u"dd/MM/yyyy"_s);
        DBE_ComiStatus[n] = campo(GB_Comissao, u"DBE_ComiStatus"_s + k, comi, u"Sc_Status"_s + k);
        const QWidget* linha[] = {SB_Comis[n], DBE_ComiCliente[n], DBE_ComiValor[n], pMdOri[n], DBE_ComiDtPgto[n],
                                  DBE_ComiStatus[n]};
        for (int c = 0; c < 6; ++c)
            grade->addWidget(const_cast<QWidget*>(linha[c]), n + 1, c);
        connect(SB_Comis[n], &QToolButton::clicked, this, ui::guard([this, n] { SB_ComisClick(n + 1); }));
    }

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(partes);
    box->addWidget(GB_Comissao);
    box->addWidget(StatusBar1);
    // Botoes writes to StatusPanel[1], so it has to follow the call that is given that array.
    Botoes(false);

    const std::pair<QToolButton*, void (TF_TruckDetalhe::*)()> cliques[] = {
        {SB_Editar, &TF_TruckDetalhe::SB_EditarClick},     {SB_Gravar, &TF_TruckDetalhe::SB_GravarClick},
        {SB_Cancel, &TF_TruckDetalhe::SB_CancelClick},     {SB_MenuSub, &TF_TruckDetalhe::SB_MenuSubClick},
    };
    // The init-capture copies the member pointer under its own name, since a structured binding
    // cannot be captured by plain name in C++17.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(BB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    registerTexts();
}

// Sets the captions for the current language and then loads the commissions. AbreComissoes has to
// run before MostraMoedasComissao, which reads the currency codes from the row just opened.
void TF_TruckDetalhe::FormShow()
{
    // "Truck " for every kind of process: the screen is the trucking one.
    setWindowTitle(u"Truck "_s + Tr(u"Detalhe"_s) + u" - House "_s
                   + servico().fieldByName(u"Sv_Referencia"_s).asString());
    // This caption is written out for languages 2 and 3, and every other number gets the
    // Portuguese one. It does not go through Tr like its neighbours.
    const int idioma = PegaIdioma();
    const QString remetente = idioma == 2   ? u"Responsible for Merchandise"_s
                              : idioma == 3 ? u"Responsable por la Mercadería"_s
                                            : u"Responsável pela Mercadoria"_s;
    // In the order of the enum. SB_PegaClick later reuses the group's title as the caption of the
    // client picker, so a change here shows there too.
    const QString legendas[Partes] = {Tr(u"Despachante"_s),
                                      Tr(u"Cliente"_s) + u" "_s + Tr(u"Fatura"_s),
                                      Tr(u"Exportador"_s),
                                      Tr(u"Importador"_s),
                                      remetente,
                                      Tr(u"Usuário"_s) + u" "_s + Tr(u"Depósito"_s)};
    for (int i = 0; i < Partes; ++i) {
        GB_Parte[i]->setTitle(legendas[i]);
        SB_Pega[i]->setToolTip(Tr(u"Escolher"_s) + u" "_s + legendas[i]);
        SB_Cad[i]->setToolTip(Tr(u"Cadastro"_s) + u" "_s + legendas[i]);
        SB_Del[i]->setToolTip(Tr(u"Deletar"_s) + u" "_s + legendas[i]);
    }
    for (int n = 0; n < 4; ++n) {
        const QString k = u" #"_s + QString::number(n + 1);
        SB_Comis[n]->setText(Tr(u"Detalhe"_s) + k);
        SB_Comis[n]->setToolTip(Tr(u"Detalhe"_s) + u" "_s + Tr(u"Comissão"_s) + k);
    }
    AbreComissoes();
    MostraMoedasComissao();
    Panel1->setFocus();
    StatusPanel[1]->setText(session().serv().ModoServ);
}

// A refused exit returns before the commissions are closed, so the screen stays usable with its
// slots still filled.
bool TF_TruckDetalhe::FormCloseQuery()
{
    // An edit left open would leave the caller's record in edit behind a
    // screen that is gone.
    if (!registro::confirmaSaida(servico(), MD, false))
        return false;
    comissoes().close();
    return true;
}

// Insert counts as editing as well as Edit, though SB_EditarClick itself calls just edit().
bool TF_TruckDetalhe::Editando() const
{
    const db::DsState s = servico().state();
    return s == db::DsState::Edit || s == db::DsState::Insert;
}

// Keeps Editar opposite to Gravar and Cancelar and reads the mode text again. It does not look at
// the query's state, so the callers change that state first and pass the matching value.
void TF_TruckDetalhe::Botoes(bool editando)
{
    SB_Editar->setEnabled(!editando);
    SB_Gravar->setEnabled(editando);
    SB_Cancel->setEnabled(editando);
    StatusPanel[1]->setText(session().serv().ModoServ);
}

// edit() comes first: if it throws, Botoes is not reached and the buttons still show the viewing
// state.
void TF_TruckDetalhe::SB_EditarClick()
{
    servico().edit();
    Botoes(true);
}

// The stamp is put on the row before the post, so that one write stores both. If the post throws,
// the buttons stay as they were and the user can correct the row or cancel.
void TF_TruckDetalhe::SB_GravarClick()
{
    if (!Editando())
        return;
    CarimbaRegistro(servico(), u"Sv"_s);
    servico().post();
    Botoes(false);
}

// The buttons are reset even when no edit is open, which brings them back in line with the row.
void TF_TruckDetalhe::SB_CancelClick()
{
    if (Editando())
        servico().cancel();
    Botoes(false);
}

// Takes a client from the picker into the party's code and name columns. For Expo, Cl_Codigo goes
// to Sv_ExportaCod and Cl_Fanta to Sv_ExportaNome. Both change in the row's buffer, so the row
// must be in edit and the choice is stored by SB_GravarClick.
void TF_TruckDetalhe::SB_PegaClick(Parte p)
{
    if (!Editando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation, PegaIdioma());
        return;
    }
    const ParteDef& d = kPartes[p];
    db::Query& q = servico();
    ChamaClientePre(this, GB_Parte[p]->title(), [&](db::Query& c) {
        q.fieldByName(QLatin1String(d.codigo)).setAsInteger(c.fieldByName(u"Cl_Codigo"_s).asInteger());
        q.fieldByName(QLatin1String(d.nome)).setAsString(c.fieldByName(u"Cl_Fanta"_s).asString());
    });
}

// Returns without a message when the row is not in edit or the party's code is not above 0.
// Otherwise two questions follow, and an answer other than Yes to either one keeps the party.
void TF_TruckDetalhe::SB_DelClick(Parte p)
{
    const ParteDef& d = kPartes[p];
    db::Query& q = servico();
    if (!Editando() || q.fieldByName(QLatin1String(d.codigo)).asInteger() <= 0)
        return;
    for (const QString& pergunta : {u"DESEJA EXCLUIR ?"_s, u"DESEJA REALMENTE EXCLUIR ?"_s})
        if (MD.execute(pergunta, ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
            return;
    // Code and name are emptied together, or the screen would go on showing a client the row no
    // longer points to. SB_CancelClick still brings both back.
    q.fieldByName(QLatin1String(d.codigo)).clear();
    q.fieldByName(QLatin1String(d.nome)).clear();
}

// Reads the party's code without needing an edit, so the registration can be opened while viewing.
void TF_TruckDetalhe::SB_CadClick(Parte p)
{
    AbreCadastroCliente(servico().fieldByName(QLatin1String(kPartes[p].codigo)).asInteger());
}

// The window title goes along as the caption, so it carries the house reference that FormShow put
// there.
void TF_TruckDetalhe::AbreCadastroCliente(int codigo)
{
    AbreCliente(this, codigo, windowTitle(), textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."), false);
}

void TF_TruckDetalhe::SB_ComisClick(int n)
{
    AbreComissao(n);
}

// Opens the commission form for slot n, counted from 1. It is refused while the process is being
// edited, so an open edit must be saved or cancelled first.
void TF_TruckDetalhe::AbreComissao(int n)
{
    // AbreDetalheHouse passes the process key as the last argument; here it is a constant 1, so
    // the browsing test is the part that can vary.
    if (!registro::confereRegistroNavegando(MD, servico().state() == db::DsState::Browse, 1))
        return;
    const QString k = QString::number(n);
    // The form is opened by name and learns its slot from these two values: for n = 2 the label
    // reads "# 2" and ppNrComi is "2".
    openScreen(u"TF_Reserva_Comis"_s, {{u"L_Comis"_s, u"# "_s + k}, {u"ppNrComi"_s, k}}, this);
    // The form may have changed the slot's currency, and the labels are not bound to the query, so
    // they are filled again.
    MostraMoedasComissao();
}

void TF_TruckDetalhe::SB_MenuSubClick()
{
    openScreen(u"TF_MenuGeralSub"_s, {}, this);
}

// Loads the commission row of the current process. It must run again if another process becomes
// current, as nothing links the two queries.
void TF_TruckDetalhe::AbreComissoes()
{
    db::Query& q = comissoes();
    q.close();
    q.SQL = QStringList{u"SELECT * from S_ServComissao"_s, u"where Sc_CodServico = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(servico().fieldByName(u"Sv_Codigo"_s).asInteger());
    q.open();
}

// Fills the four labels from Sc_MdOri1 to Sc_MdOri4. A closed or empty query blanks them, so the
// codes of an earlier process do not stay on screen.
void TF_TruckDetalhe::MostraMoedasComissao()
{
    db::Query& q = comissoes();
    for (int n = 0; n < 4; ++n) {
        const QString coluna = u"Sc_MdOri"_s + QString::number(n + 1);
        pMdOri[n]->setText(q.active() && !q.isEmpty() ? PegaSiglaMoeda(q.fieldByName(coluna).asInteger()) : QString());
    }
}

// To be called after construction and before the screen is shown. The registration buttons stay,
// since SB_CadClick only reads the party's code.
void TF_TruckDetalhe::SomenteLeitura()
{
    for (QToolButton* b : {SB_Editar, SB_Gravar, SB_Cancel, SB_MenuSub})
        b->hide();
    for (QToolButton* b : SB_Pega)
        b->hide();
    for (QToolButton* b : SB_Comis)
        b->setEnabled(false);
}

void AbreDetalheHouse(QWidget& owner, ui::MessageDlg& md)
{
    db::Query& q = servico();
    // The key is read only from an open query that has a row; otherwise it is 0, which marks that
    // nothing is selected.
    const int codigo = q.active() && !q.isEmpty() ? q.fieldByName(u"Sv_Codigo"_s).asInteger() : 0;
    if (!registro::confereRegistroNavegando(md, q.state() == db::DsState::Browse, codigo))
        return;
    TF_TruckDetalhe f(&owner);
    // The reference label is left to the opener, as neither the constructor nor FormShow sets it.
    f.L_Ref->setText(u"House "_s + q.fieldByName(u"Sv_Referencia"_s).asString());
    ui::showModal(f);
}

// Reuses the session's service query for the deleted copy. Its previous SQL and row are replaced
// and not restored, so a caller that needs them must open its own row again.
void AbreDetalheHouseApagada(QWidget& owner, int codigo)
{
    db::Query& q = servico();
    q.close();
    q.SQL = QStringList{u"SELECT * from S_ServicoDel"_s, u"where Sv_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    q.open();
    // Declared before the form, so it is destroyed after it: the query stays open for the whole
    // life of the bound widgets and is closed even if the form throws.
    const db::CloseOnExit fecha(q);
    TF_TruckDetalhe f(&owner);
    f.L_Ref->setText(u"House "_s + q.fieldByName(u"Sv_Referencia"_s).asString());
    f.SomenteLeitura();
    ui::showModal(f);
}
