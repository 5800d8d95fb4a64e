/*
 * Lists the invoices of one master or one process and opens the screens that issue, register or
 * view them. The caller fills EditParam, EdCodMas and EdCodHou before showing the form; FormShow
 * turns them into codigo_, the key that both the closing test and the list query use. A
 * finalisation date on the cost sheet stops new invoices, while viewing stays possible. Each
 * action prepares the shared qyInvoice, runs its dialog modally and then reloads the list through
 * Carrega.
 */
#include "invoices/U_InvoiceProcura.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Sql.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoiceRecebida.h"
#include "invoices/U_InvoiceTotal.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

TDM_Inv& invProcura() { return session().inv(); }

// The master of a trucking house: a house's list reaches its master's invoices.
int masterDaCasaProcura(int processo)
{
    // Asked straight from the connection, so none of the shared queries other screens may be
    // reading is disturbed.
    return session()
        .connection()
        .scalar(u"SELECT Sv_CodMaster from S_Servico where Sv_Codigo = :pp1"_s, {{u"pp1"_s, processo}})
        .toInt();
}

} // namespace

TF_InvoiceProcura::TF_InvoiceProcura(QWidget* owner) : ui::Form(owner, "F_InvoiceProcura", u"Invoices"_s)
{
    // These three are parameters rather than inputs: they stay hidden, the caller writes them, and
    // the form reads them from FormShow on.
    EditParam = named(new QLineEdit(this), "EditParam");
    EdCodMas = named(new QLineEdit(this), "EdCodMas");
    EdCodHou = named(new QLineEdit(this), "EdCodHou");
    for (QLineEdit* e : {EditParam, EdCodMas, EdCodHou})
        e->hide();

    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    SB_InvoiceEmissao = ui::textButton(this, "SB_InvoiceEmissao", u"Emissão"_s, u"Emissão de Invoice"_s);
    SB_InvoiceRecebida = ui::textButton(this, "SB_InvoiceRecebida", u"Recebida"_s, u"Cadastro de Invoice Recebidas"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Visualiza = ui::textButton(this, "SB_Visualiza", u"Visualizar"_s, u"Visualizar"_s);
    auto* barra = new QHBoxLayout;
    for (QToolButton* b : {SB_Fechar, SB_InvoiceEmissao, SB_InvoiceRecebida, SB_Calendario, SB_Calculadora})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(SB_Visualiza);

    auto* gbMaster = named(new QGroupBox(u"Master:"_s, this), "GB_Master");
    // Of these labels only L_FFinan is written by this class, in TestaFechamento. L_RefMaster is
    // read back when a received invoice is opened, so its text matters beyond this screen.
    L_RefMaster = named(new QLabel(gbMaster), "L_RefMaster");
    L_NrDoc = named(new QLabel(gbMaster), "L_NrDoc");
    L_Origem = named(new QLabel(gbMaster), "L_Origem");
    L_Terminal = named(new QLabel(gbMaster), "L_Terminal");
    L_Agente = named(new QLabel(gbMaster), "L_Agente");
    L_Saida = named(new QLabel(gbMaster), "L_Saida");
    L_Carrega = named(new QLabel(gbMaster), "L_Carrega");
    L_FFinan = named(new QLabel(gbMaster), "L_FFinan");
    auto* gm = new QGridLayout(gbMaster);
    ui::addLabeled(gm, gbMaster,
                   {{"Ref.", L_RefMaster, 0, 0, 1},
                    {"Nr. Doc", L_NrDoc, 0, 2, 1},
                    {"Origem", L_Origem, 1, 0, 1},
                    {"Terminal", L_Terminal, 1, 2, 1},
                    {"Agente", L_Agente, 2, 0, 1},
                    {"Saída", L_Saida, 2, 2, 1},
                    {"Carregamento", L_Carrega, 3, 0, 1},
                    {"Final. Fin", L_FFinan, 3, 2, 1}});
    auto* gbInv = named(new QGroupBox(u"Invoice"_s, this), "GB_Invoice");
    L_Inv = named(new QLabel(u"0"_s, gbInv), "L_Inv");
    (new QHBoxLayout(gbInv))->addWidget(L_Inv);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"Inv_NumeroInvoice"_s, u"Número"_s, 90),
                         ui::gridColumn(u"Inv_DataInvoice"_s, u"Emissão"_s, 80, u"dd/MM/yyyy"_s),
                         ui::gridColumn(u"Inv_InvoiceTot"_s, u"Total"_s, 90, u"###,###,##0.00"_s),
                         ui::gridColumn(u"Mo_Sigla"_s, u"$"_s, 40), ui::gridColumn(u"Inv_DebCre"_s, u"D/C"_s, 60),
                         ui::gridColumn(u"Inv_TipoImExAg"_s, u"Tipo - A"_s, 60),
                         ui::gridColumn(u"Inv_TipoMasHou"_s, u"Tipo - B"_s, 60),
                         ui::gridColumn(u"Inv_TipoRecEmi"_s, u"Tipo - C"_s, 70),
                         ui::gridColumn(u"Inv_StatusTipo"_s, u"Status"_s, 80),
                         ui::gridColumn(u"Inv_PgtoNome"_s, u"Tipo Pgto"_s, 80)});
    // Column 0 is Inv_NumeroInvoice, the field Carrega sorts by. If the columns are reordered,
    // this index has to follow.
    DBGrid1->gridModel()->setTitleBackground(0, Qt::yellow);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataSource(&invProcura().DS_Mostra);
    // Rows cannot be deleted from the list.
    listKeys({DBGrid1});

    auto* topo = new QHBoxLayout;
    topo->addWidget(gbMaster, 1);
    topo->addWidget(gbInv);
    auto* box = new QVBoxLayout(this);
    box->addLayout(barra);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    for (QLineEdit* e : {EditParam, EdCodMas, EdCodHou})
        box->addWidget(e);

    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    connect(SB_InvoiceEmissao, &QToolButton::clicked, this, ui::guard([this] { SB_InvoiceEmissaoClick(); }));
    connect(SB_InvoiceRecebida, &QToolButton::clicked, this, ui::guard([this] { SB_InvoiceRecebidaClick(); }));
    connect(SB_Visualiza, &QToolButton::clicked, this, ui::guard([this] { SB_VisualizaClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    registerTexts();
}

// qyMostra belongs to the data module and outlives the form, so it is closed here. It runs under
// runGuarded because an exception must not leave a destructor.
TF_InvoiceProcura::~TF_InvoiceProcura()
{
    // FormDestroy.
    ui::runGuarded([] { invProcura().qyMostra.close(); });
}

// Exact, case-sensitive match: any other text, an empty one included, means a process. The answer
// picks the key, the cost sheet table, the list's condition and the reference label, so EditParam
// should not change while the form is open.
bool TF_InvoiceProcura::Master() const { return EditParam->text() == u"truck"_s; }

// codigo_ has to be settled first, since TestaFechamento and Carrega both search by it.
void TF_InvoiceProcura::FormShow()
{
    if (Master()) {
        // A trucking house opened from the process editor comes with its own
        // code only: its invoices are its master's. No design text is read
        // as a number.
        bool numero = false;
        // The flag tells a real 0 from text that is no number. With EdCodMas blank and EdCodHou
        // "52", the master is looked up from process 52; with EdCodMas "0" the key stays 0 and
        // nothing is looked up.
        codigo_ = EdCodMas->text().toInt(&numero);
        if (!numero)
            codigo_ = masterDaCasaProcura(EdCodHou->text().toInt());
    } else {
        codigo_ = EdCodHou->text().toInt();
    }
    TestaFechamento();
    Carrega();
}

// Reads the finalisation date of the cost sheet into fechamento_, where empty means still open. It
// clears the old value first, so a missing sheet or an unset date cannot leave an earlier answer
// standing. The query is a local one, which leaves the list and its current row untouched.
void TF_InvoiceProcura::TestaFechamento()
{
    fechamento_.clear();
    db::Query q(&session().connection());
    if (Master())
        q.SQL = QStringList{u"SELECT Cs_Finaliza from S_CostSheet"_s, u"where Cs_CodMaster = :pp1"_s};
    else
        q.SQL = QStringList{u"SELECT Cs_Finaliza from S_Cost_Serv"_s, u"where Cs_CodReser = :pp1"_s};
    // The key fits either table because codigo_ was chosen by the same Master() test: a master's
    // code for S_CostSheet, a process's for S_Cost_Serv.
    q.paramByName(u"pp1"_s).setAsInteger(codigo_);
    q.open();
    // No cost sheet yet counts as not finalised.
    if (q.eof())
        return;
    const QString fim = db::dateSetText(q.fieldByName(u"Cs_Finaliza"_s).asDate());
    if (!fim.isEmpty()) {
        fechamento_ = fim;
        L_FFinan->setText(fechamento_);
    }
}

// Asks the database again on every call, so a finalisation made while this list was open is
// noticed. When there is one it tells the user the date itself; callers only have to return.
bool TF_InvoiceProcura::Fechado()
{
    TestaFechamento();
    if (fechamento_.isEmpty())
        return false;
    MD.execute(Tr(u"Finalização"_s) + u" "_s + Tr(u"em"_s) + u":  "_s + fechamento_, ui::mkInformation, PegaIdioma());
    return true;
}

// Loads the list for codigo_ and shows how many invoices it holds. It runs on opening and after
// each dialog, and goes back to the first row instead of keeping the selection.
void TF_InvoiceProcura::Carrega()
{
    db::Query& q = invProcura().qyMostra;
    q.close();
    // Inv_TipoEsp has no grid column but must stay in the SELECT: SB_VisualizaClick chooses the
    // screen by it. The outer join keeps invoices whose currency has no row in A_Moeda.
    q.SQL = QStringList{u"SELECT Inv_Codigo, Inv_NumeroInvoice, Inv_DataInvoice, Inv_InvoiceTot,"_s,
                        u"Inv_StatusTipo, Inv_TipoImExAg, Inv_TipoRecEmi, Inv_TipoEsp,"_s,
                        u"Inv_TipoMasHou, Inv_DebCre, Mo_Sigla, Inv_PgtoNome"_s,
                        u"from S_Invoice"_s,
                        u"LEFT OUTER JOIN A_Moeda"_s,
                        u"ON Inv_Moeda = Mo_Codigo"_s,
                        Master() ? u"where Inv_CodMaster = :ppCod"_s : u"where Inv_CodHouse = :ppCod"_s,
                        u"Order by Inv_NumeroInvoice"_s};
    q.paramByName(u"ppCod"_s).setAsInteger(codigo_);
    q.open();
    L_Inv->setText(text::formatFloat(u"###,###,##0"_s, db::countRows(q)));
    q.first();
}

// Opens the shared invoice query with its columns but no rows, ready for a new record. This relies
// on invoice codes not being negative, in line with SB_VisualizaClick taking 0 or less as no
// invoice.
void TF_InvoiceProcura::AbreInvoiceVazia()
{
    db::Query& inv = invProcura().qyInvoice;
    inv.close();
    inv.SQL = QStringList{u"SELECT * from S_Invoice"_s, u"where Inv_Codigo < 0"_s};
    inv.open();
}

QString TF_InvoiceProcura::RotuloReferencia() const { return Master() ? u"Ref. Master:"_s : u"Ref. House:"_s; }

// Tests the closing before anything is opened, then shows the issuing screen on an empty query.
// The inner block destroys that screen before the list is reloaded.
void TF_InvoiceProcura::SB_InvoiceEmissaoClick()
{
    if (Fechado())
        return;
    AbreInvoiceVazia();
    {
        TF_InvoiceTotal tela(this);
        tela.EditParam->setText(EditParam->text());
        ui::showModal(tela);
    }
    Carrega();
}

// Follows the same path as issuing, but the received invoice's screen is also given the reference,
// as a label and a text, since it is told only the type otherwise.
void TF_InvoiceProcura::SB_InvoiceRecebidaClick()
{
    if (Fechado())
        return;
    AbreInvoiceVazia();
    {
        TF_InvoiceRecebida tela(this);
        tela.EditParam->setText(EditParam->text());
        tela.Label2->setText(RotuloReferencia());
        tela.Label3->setText(L_RefMaster->text());
        ui::showModal(tela);
    }
    Carrega();
}

void TF_InvoiceProcura::SB_VisualizaClick()
{
    db::Query& lista = invProcura().qyMostra;
    // A closed or empty list gives 0, which the next test turns into the message that nothing is
    // selected.
    const int codigo = lista.active() && !lista.eof() ? lista.fieldByName(u"Inv_Codigo"_s).asInteger() : 0;
    if (codigo <= 0) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    // Kept before the dialogs run: "T" leads to TF_InvoiceTotal and "R" to TF_InvoiceRecebida,
    // while any other value opens nothing.
    const QString tipo = lista.fieldByName(u"Inv_TipoEsp"_s).asString();
    db::Query& inv = invProcura().qyInvoice;
    inv.close();
    inv.SQL = QStringList{u"SELECT * from S_Invoice"_s, u"LEFT OUTER JOIN A_Moeda"_s, u"ON Inv_Moeda = Mo_Codigo"_s,
                          u"where Inv_Codigo = :pp1"_s};
    inv.paramByName(u"pp1"_s).setAsInteger(codigo);
    inv.open();
    if (tipo == u"T"_s) {
        TF_InvoiceTotal tela(this);
        tela.EditParam->setText(EditParam->text());
        // The screen is for the loaded invoice only, so adding is off; printing is on because
        // there is a stored invoice to print.
        tela.SB_Incluir->setEnabled(false);
        tela.SB_Print->setEnabled(true);
        ui::showModal(tela);
    } else if (tipo == u"R"_s) {
        TF_InvoiceRecebida tela(this);
        // Calls TestaFechamento and not Fechado: a finalised sheet should not block viewing or
        // raise a message, it only takes editing away.
        TestaFechamento();
        if (!fechamento_.isEmpty())
            tela.SB_Editar->setEnabled(false);
        tela.Label2->setText(RotuloReferencia());
        tela.Label3->setText(L_RefMaster->text());
        tela.SB_Incluir->setEnabled(false);
        ui::showModal(tela);
    }
    // By now tela has left its branch and is destroyed, so no screen is still reading the query.
    inv.close();
    Carrega();
}

void TF_InvoiceProcura::SB_FecharClick() { close(); }
