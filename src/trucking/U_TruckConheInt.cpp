/*
 * Shows and edits one international waybill row held by qyTrHoInt, with its parties, goods,
 * charges and change stamp on tabs. The query's state drives the screen: Edita puts the row in
 * edit, Gravar stamps and posts it, Cancela drops the changes, and the party buttons work only in
 * between. Botoes keeps the three edit buttons in step with that state, and MostraModo refreshes
 * the status bar and the stamp after each change. The query belongs to the session's truck module,
 * so the row must be open before the screen is shown.
 */
#include "trucking/U_TruckConheInt.h"

#include "calendar/U_Periodo.h"
#include "lookups/U_ChamaClientePre.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

db::Query& conhecimentoInt()
{
    return session().truck().qyTrHoInt;
}

} // namespace

TF_TruckConheInt::TF_TruckConheInt(QWidget* owner) : ui::Form(owner, "F_TruckConheInt", u"C.R.T."_s)
{
    db::DataSource* fonte = &session().truck().DS_TrHoInt;
    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Edit = ui::textButton(Panel1, "SB_Edit", u"Edita"_s, u"Edita"_s);
    SB_Grava = ui::textButton(Panel1, "SB_Grava", u"Grava"_s, u"Grava"_s);
    SB_Cancela = ui::textButton(Panel1, "SB_Cancela", u"Cancela"_s, u"Cancela"_s);
    SB_Cliente = ui::textButton(Panel1, "SB_Cliente", u"Cliente"_s, u"Cliente"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Impressao = ui::textButton(Panel1, "SB_Impressao", u"Impressão"_s, u"Impressão"_s);
    SB_PDF = ui::textButton(Panel1, "SB_PDF", u"PDF"_s, u"PDF"_s);
    BB_Fechar = named(new QPushButton(u"Fechar"_s, Panel1), "BB_Fechar");
    BB_Fechar->setToolTip(u"Fechar"_s);
    BB_Fechar->setAutoDefault(false);
    auto* topo = new QHBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Edit, SB_Grava, SB_Cancela, SB_Cliente, SB_Calendario,
                                                      SB_Impressao, SB_PDF})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(BB_Fechar);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    TS_Geral = named(new QWidget, "TS_Geral");
    TS_Internacional = named(new QWidget, "TS_Internacional");
    TS_Taxas = named(new QWidget, "TS_Taxas");
    PageControl1->addTab(TS_Geral, u"GERAL"_s);
    PageControl1->addTab(TS_Internacional, u"Internacional"_s);
    PageControl1->addTab(TS_Taxas, u"Taxas e Outros"_s);

    // GERAL: each party's button and its five lines.
    auto* geral = new QGridLayout(TS_Geral);
    // Each entry gives the caption, the button's object name, the column prefix and the member
    // that receives the button. The columns are built from the prefix, so it must match the
    // table's spelling.
    const std::tuple<const char*, const char*, const char*, QToolButton**> partes[] = {
        {"Remetente", "SB_Remetente", "Rem", &SB_Remetente},
        {"Destinatário", "SB_Destinatario", "Des", &SB_Destinatario},
        {"Consignatário", "SB_Consignatario", "Con", &SB_Consignatario},
        {"Notificar a", "SB_Notify", "Not", &SB_Notify}};
    int p = 0;
    for (const auto& [titulo, botao, prefixo, membro] : partes) {
        auto* g = new QGroupBox(QString::fromUtf8(titulo), TS_Geral);
        auto* l = new QVBoxLayout(g);
        *membro = ui::textButton(g, botao, QString::fromUtf8(titulo), QString::fromUtf8(titulo));
        l->addWidget(*membro);
        for (int n = 1; n <= 5; ++n) {
            const QString campo = u"Tchi_%1_%2"_s.arg(QLatin1String(prefixo)).arg(n);
            auto* e = named(new ui::DBEdit(g), ("DBE_" + campo.mid(5).toLatin1()).constData());
            e->setDataSource(fonte);
            e->setDataField(campo);
            l->addWidget(e);
        }
        // The click handler outlives this loop, so it captures a copy of the button pointer and
        // not the loop's own binding.
        QToolButton* b = *membro;
        connect(b, &QToolButton::clicked, this, ui::guard([this, b] { EscolheParte(b); }));
        // Two boxes per row: parties 0 and 1 fill row 0, parties 2 and 3 fill row 1.
        geral->addWidget(g, p / 2, p % 2);
        ++p;
    }

    // Internacional: the goods and their weights, then the change stamp.
    auto* inter = new QGridLayout(TS_Internacional);
    inter->addWidget(named(new QLineEdit(TS_Internacional), "Ed_Descricao"), 0, 0, 1, 4);
    int linha = 1;
    for (const char* peso : {"Gross Weight:", "Net Weight:"}) {
        inter->addWidget(new QLabel(QString::fromUtf8(peso), TS_Internacional), linha, 0);
        inter->addWidget(new QLabel(u"Valor:"_s, TS_Internacional), linha, 1);
        inter->addWidget(new QLineEdit(TS_Internacional), linha, 2);
        inter->addWidget(new QLabel(u"Unidade:"_s, TS_Internacional), linha, 3);
        inter->addWidget(new QLineEdit(TS_Internacional), linha, 4);
        ++linha;
    }
    inter->addWidget(new QLabel(u"Alteração:"_s, TS_Internacional), linha, 0);
    L_Alteracao = named(new QLabel(TS_Internacional), "L_Alteracao");
    inter->addWidget(L_Alteracao, linha, 1, 1, 4);

    // Taxas e Outros: prepaid and collect values and currencies.
    auto* taxas = new QVBoxLayout(TS_Taxas);
    auto* frete = named(new QGroupBox(u"Freight && Charges"_s, TS_Taxas), "GB_Freight");
    auto* f = new QGridLayout(frete);
    for (int i = 0; i < 4; ++i)
        f->addWidget(new QLineEdit(frete), 0, i);
    taxas->addWidget(frete);
    taxas->addStretch();

    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    for (int i = 0; i < 2; ++i) {
        StatusPanel[i] = new QLabel(StatusBar1);
        // The index doubles as the stretch factor: panel 0 gets 0 and panel 1 gets 1, so the panel
        // where MostraModo writes the mode takes the spare width.
        StatusBar1->addWidget(StatusPanel[i], i);
    }
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(Panel1);
    tudo->addWidget(PageControl1, 1);
    tudo->addWidget(StatusBar1);

    // Each handler runs inside ui::guard, so a new button should be connected through this helper
    // to get the same handling of errors.
    auto liga = [this](QAbstractButton* b, void (TF_TruckConheInt::*clique)()) {
        connect(b, &QAbstractButton::clicked, this, ui::guard([this, clique] { (this->*clique)(); }));
    };
    liga(SB_Edit, &TF_TruckConheInt::SB_EditClick);
    liga(SB_Grava, &TF_TruckConheInt::SB_GravaClick);
    liga(SB_Cancela, &TF_TruckConheInt::SB_CancelaClick);
    liga(SB_Impressao, &TF_TruckConheInt::SB_ImpressaoClick);
    liga(SB_PDF, &TF_TruckConheInt::SB_PDFClick);
    liga(SB_Cliente, &TF_TruckConheInt::SB_ClienteClick);
    liga(SB_Calendario, &TF_TruckConheInt::SB_CalendarioClick);
    connect(BB_Fechar, &QPushButton::clicked, this, [this] { close(); });
    Botoes(false);
    registerTexts();
}

void TF_TruckConheInt::FormShow()
{
    MostraModo();
}

// A closed query counts as browsing. Gravar and Cancela then touch no row, and the party buttons
// answer with the notice that the table must be in edit mode.
bool TF_TruckConheInt::Navegando() const
{
    const db::Query& q = session().truck().qyTrHoInt;
    return !q.active() || q.state() == db::DsState::Browse;
}

void TF_TruckConheInt::Botoes(bool editando)
{
    SB_Edit->setEnabled(!editando);
    SB_Grava->setEnabled(editando);
    SB_Cancela->setEnabled(editando);
}

void TF_TruckConheInt::SB_EditClick()
{
    db::Query& q = conhecimentoInt();
    // Only a row the opener left here is edited: the screen makes none.
    if (!q.active() || q.isEmpty())
        return;
    Botoes(true);
    q.edit();
    MostraModo();
}

void TF_TruckConheInt::SB_GravaClick()
{
    // Taking the focus away from the line being typed in lets its text reach the row before the
    // state is tested and the row posted.
    Panel1->setFocus();
    db::Query& q = conhecimentoInt();
    if (Navegando())
        return;
    Botoes(false);
    // The stamp is written while the row is still in edit, so it is saved by the same post as the
    // user's changes.
    CarimbaRegistro(q, u"Tchi"_s);
    q.post();
    MostraModo();
}

void TF_TruckConheInt::SB_CancelaClick()
{
    Botoes(false);
    if (!Navegando())
        conhecimentoInt().cancel();
    MostraModo();
}

// The lookup opens under the caption of the clicked button, which is how one handler serves the
// four parties.
void TF_TruckConheInt::EscolheParte(QToolButton* botao)
{
    if (Navegando()) {
        Informa(Tr(u"Tabela precisa estar no modo Editar."_s));
        return;
    }
    ChamaClientePre(this, botao->text(), [](db::Query&) {});
}

// The waybill code is tested first: a code of 0 or less means there is nothing to print, whatever
// the state. With a real code, browsing and editing each get their own message.
void TF_TruckConheInt::SB_ImpressaoClick()
{
    if (db::currentValue(conhecimentoInt(), u"Tchi_Codigo"_s).toInt() <= 0) {
        Informa(Tr(u"Não tem Conhecimento."_s) + u"\r\r"_s + Tr(u"Impressão será cancelada."_s));
        return;
    }
    if (Navegando()) {
        MD.execute(u"EM CONSTRUÇÃO"_s, ui::mkInformation, PegaIdioma());
        return;
    }
    Informa(Tr(u"Tabela no modo Editar."_s));
}

void TF_TruckConheInt::SB_PDFClick()
{
    if (!Navegando())
        Informa(Tr(u"Tabela no modo Editar."_s));
}

void TF_TruckConheInt::SB_ClienteClick()
{
    openScreen(u"TF_ClientePre"_s, {{u"EdFinan"_s, QString()}}, this);
}

void TF_TruckConheInt::SB_CalendarioClick()
{
    AbreCalendario();
}

// Run after showing, editing, saving and cancelling. The stamp is read from the row each time, so
// after a cancel the label goes back to the row's stored user and date.
void TF_TruckConheInt::MostraModo()
{
    StatusPanel[1]->setText(session().truck().ModoTrHoInt);
    db::Query& q = conhecimentoInt();
    L_Alteracao->setText(db::currentText(q, u"Tchi_Usuario"_s) + u"  "_s
                         + text::formatDate(db::currentValue(q, u"Tchi_UsuData"_s).toDate()));
}

void TF_TruckConheInt::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}
