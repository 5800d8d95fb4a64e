/*
 * Gathers open invoices from the found list into a choice and passes that choice to the settlement
 * dialog. The list is the shared query behind listaPgto(); its SQL is not set here, it is only
 * counted, searched, closed and reopened. A double click tests the current row and adds it to two
 * parallel lists, and Previsao then rebuilds listadas_ and the total from the keys in them.
 * Settling hands keys, totals and currency to TF_InvoicePgtoEfetuaT and afterwards empties the
 * choice. The two viewing buttons first load the shared queries that the opened screens read, then
 * reload the list.
 */
#include "invoices/U_InvoicePgtoProcura.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Serv.h"
#include "invoices/LiquidacaoInvoice.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoicePgtoEfetuaT.h"
#include "invoices/U_InvoiceRecebida.h"
#include "invoices/U_InvoiceTotal.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// Returned by reference: a locate, first or close made through it acts on the data module's own
// query, so the current row changes for everyone who reads it.
db::Query& listaPgto() { return session().inv().qyInvRelat; }

// Used for both the grid's amount column and the forecast, so that a total reads like the amounts
// it was added from.
const QString kValorPgto = u"###,###,##0.00"_s;

// The master or the process of an invoice, opened on its one row in the
// shared query its editor and the invoice screens read.
db::Query& abreDonoPgto(bool master, int codigo)
{
    // The flag picks the query here and the table and key column below; all must agree, since a
    // master's key means nothing in S_Servico.
    db::Query& q = master ? session().truck().qyMaster : session().serv().qyServ;
    // Closed before its SQL is replaced, because an earlier screen may have left it open on
    // another row.
    q.close();
    q.SQL = master ? QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo = :pp1"_s}
                   : QStringList{u"SELECT * from S_Servico"_s, u"where Sv_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigo);
    // Stays open on return. The caller must close it, by db::CloseOnExit or by hand, once the
    // screen that reads it is gone.
    q.open();
    return q;
}

} // namespace

// Builds and wires the widgets without reading any data; the count and the empty choice wait for
// FormShow. The widgets get this form or one of its group boxes as parent, so Qt deletes them with
// it.
TF_InvoicePgtoProcura::TF_InvoicePgtoProcura(QWidget* owner)
    : ui::Form(owner, "F_InvoicePgtoProcura", u"Liquidação de Invoice"_s)
{
    auto* filtro = named(new QGroupBox(u"Filtro"_s, this), "GB_Filtro");
    L_DtIni = named(new QLabel(filtro), "L_DtIni");
    L_DtFim = named(new QLabel(filtro), "L_DtFim");
    L_Filtro = named(new QLabel(filtro), "L_Filtro");
    L_Opcao = named(new QLabel(filtro), "L_Opcao");
    L_Invoice = named(new QLabel(filtro), "L_Invoice");
    auto* gf = new QGridLayout(filtro);
    ui::addLabeled(gf, filtro, {{"De:", L_DtIni, 0, 0, 1}, {"Até:", L_DtFim, 0, 2, 1}});
    gf->addWidget(L_Filtro, 1, 0, 1, 4);
    gf->addWidget(L_Opcao, 2, 0, 1, 4);
    gf->addWidget(L_Invoice, 3, 0, 1, 4);

    EdNome = named(new QLineEdit(this), "EdNome");
    EdNome->setMaxLength(30);
    Label21 = named(new QLabel(u"0"_s, this), "Label21");
    auto* dica = named(new QLabel(u"= > Duplo Click"_s, this), "Label_DuploClick");
    auto* busca = new QGridLayout;
    ui::addLabeled(busca, this, {{"Nr. Invoice", EdNome, 0, 0, 1}});
    busca->addWidget(dica, 0, 2);
    busca->addWidget(Label21, 0, 3, Qt::AlignRight);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"Inv_NumeroInvoice"_s, u"Nr. Invoice"_s, 100),
                         ui::gridColumn(u"Inv_DataInvoice"_s, u"Data"_s, 80, u"dd/MM/yyyy"_s),
                         ui::gridColumn(u"Inv_InvoiceTot"_s, u"Valor"_s, 100, kValorPgto),
                         ui::gridColumn(u"Mo_Sigla"_s, u"MD"_s, 40), ui::gridColumn(u"Inv_DebCre"_s, u"D/C"_s, 60),
                         ui::gridColumn(u"Inv_Referencia"_s, u"Referência"_s, 110),
                         ui::gridColumn(u"Inv_StatusTipo"_s, u"Status"_s, 90),
                         ui::gridColumn(u"Inv_AgenteFanta"_s, u"Agente"_s, 150)});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With editing off, a double click is free to take the row into the choice instead of opening
    // a cell editor.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setDataSource(&session().inv().DS_InvRelat);
    listKeys({DBGrid1});

    // The choice.
    auto* escolha = named(new QGroupBox(u"Invoice"_s, this), "GB_Escolha");
    // LB_Num and LB_Cod run in parallel: item i of one is the same invoice as item i of the other.
    // Every insertion or removal has to be made in both at the same position.
    LB_Num = named(new QListWidget(escolha), "LB_Num");
    LB_Cod = named(new QListWidget(escolha), "LB_Cod");
    LB_Cod->hide();
    // The text "Md" is a state and not only a caption: RecusaEscolhaPgto receives it as the
    // currency chosen so far. EsvaziaEscolha and Previsao write the same literal back, so change
    // all three together.
    L_MdOri = named(new QLabel(u"Md"_s, escolha), "L_MdOri");
    E_MdOri = named(new QLineEdit(u"0"_s, escolha), "E_MdOri");
    E_MdOri->hide();
    auto* previsao = named(new QGroupBox(u"Previsão"_s, escolha), "GB_Previsao");
    Edit2 = named(new QLineEdit(previsao), "Edit2");
    Edit2->setReadOnly(true);
    Edit2->setAlignment(Qt::AlignRight);
    // Wide enough for a negative total of nine whole digits with separators and decimals, plus 16
    // pixels for the frame.
    Edit2->setMinimumWidth(QFontMetrics(Edit2->font()).horizontalAdvance(u"-999.999.999,99"_s) + 16);
    E_VlOri = named(new QLineEdit(u"0"_s, previsao), "E_VlOri");
    E_VlOri->hide();
    auto* gp = new QHBoxLayout(previsao);
    gp->addWidget(L_MdOri);
    gp->addWidget(Edit2, 1);
    // Total is the sole option, at index 0, and SB_LiquidaClick acts on that index alone. Another
    // option needs its own branch there.
    RG_TipoLiquidacao = new ui::RadioGroup(u"RG_TipoLiquidacao"_s, u"Liquidação"_s, {u"Total"_s}, 1, escolha);
    RG_TipoLiquidacao->setItemIndex(0);
    auto* ge = new QVBoxLayout(escolha);
    ge->addWidget(LB_Num, 1);
    ge->addWidget(previsao);
    ge->addWidget(RG_TipoLiquidacao);
    ge->addWidget(LB_Cod);
    ge->addWidget(E_MdOri);
    ge->addWidget(E_VlOri);

    SB_Invoice = ui::textButton(this, "SB_Invoice", u"Invoice"_s, u"Invoice"_s);
    SB_Processo = ui::textButton(this, "SB_Processo", u"Processo"_s, u"Processo"_s);
    SB_Liquida = named(new QPushButton(u"Liquidação"_s, this), "SB_Liquida");
    // Qt makes push buttons in a dialog auto-default, so Enter pressed while typing in EdNome
    // could otherwise start a settlement.
    SB_Liquida->setAutoDefault(false);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* barra = new QHBoxLayout;
    for (QToolButton* b : {SB_Invoice, SB_Processo})
        barra->addWidget(b);
    barra->addWidget(SB_Liquida);
    barra->addStretch();
    for (QToolButton* b : {SB_Calendario, SB_Calculadora, SB_Fechar})
        barra->addWidget(b);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(filtro);
    esquerda->addLayout(busca);
    esquerda->addWidget(DBGrid1, 1);
    auto* meio = new QHBoxLayout;
    meio->addLayout(esquerda, 1);
    meio->addWidget(escolha);
    auto* box = new QVBoxLayout(this);
    box->addLayout(barra);
    box->addLayout(meio, 1);

    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard([this] { DBGrid1DblClick(); }));
    // The clicked item is turned into its row number, because the position is what links it to its
    // key in LB_Cod.
    connect(LB_Num, &QListWidget::itemClicked, this,
            ui::guard([this](QListWidgetItem* item) { LB_NumClick(LB_Num->row(item)); }));
    connect(EdNome, &QLineEdit::textEdited, this, ui::guard([this](const QString& t) { EdNomeChange(t); }));
    connect(SB_Liquida, &QPushButton::clicked, this, ui::guard([this] { SB_LiquidaClick(); }));
    connect(SB_Invoice, &QToolButton::clicked, this, ui::guard([this] { SB_InvoiceClick(); }));
    connect(SB_Processo, &QToolButton::clicked, this, ui::guard([this] { SB_ProcessoClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, &QDialog::close);
    registerTexts();
}

TF_InvoicePgtoProcura::~TF_InvoicePgtoProcura() = default;

void TF_InvoicePgtoProcura::Informa(const QString& texto) { MD.execute(texto, ui::mkInformation, PegaIdioma()); }

// Shows the number of invoices found and puts the list on its first row, so the row that was
// current is given up. A closed query shows 0 and is not moved.
void TF_InvoicePgtoProcura::Conta()
{
    db::Query& q = listaPgto();
    Label21->setText(text::formatFloat(u"###,###,##0"_s, q.active() ? db::countRows(q) : 0));
    if (q.active())
        q.first();
}

// Clears both lists, listadas_, the forecast and the currency together, since they describe one
// choice and must not disagree. The hidden fields return to "0", as the constructor made them, and
// not to blank.
void TF_InvoicePgtoProcura::EsvaziaEscolha()
{
    LB_Num->clear();
    LB_Cod->clear();
    listadas_.clear();
    Edit2->clear();
    L_MdOri->setText(u"Md"_s);
    E_MdOri->setText(u"0"_s);
    E_VlOri->setText(u"0"_s);
}

void TF_InvoicePgtoProcura::FormShow()
{
    Conta();
    EsvaziaEscolha();
    EdNome->setFocus();
}

// A value that is no number becomes 0 through toInt; the callers take anything below 1 as no row
// selected.
int TF_InvoicePgtoProcura::CodigoAtual() { return db::currentValue(listaPgto(), u"Inv_Codigo"_s).toInt(); }

// Works out the whole forecast again from the keys in LB_Cod instead of adding or subtracting one
// amount, so choosing and removing share one path. Amounts come from the list as it is loaded now;
// a key no longer found there enters neither listadas_ nor the total. With keys 7 and 9 chosen and
// only 7 in the list, the total is that of 7.
void TF_InvoicePgtoProcura::Previsao()
{
    db::Query& q = listaPgto();
    std::vector<double> totais;
    listadas_.clear();
    // Each locate moves the list's current row, so after the loop the list stands on the last key
    // found. Whoever needs fields of the row the user picked must read them before calling
    // Previsao.
    for (int i = 0; i < LB_Cod->count(); ++i)
        if (q.locate(u"Inv_Codigo"_s, QVariantList{LB_Cod->item(i)->text().toInt()}, {false, false})) {
            liquidacao::InvoiceListada l;
            l.codigo = q.fieldByName(u"Inv_Codigo"_s).asInteger();
            l.total = q.fieldByName(u"Inv_InvoiceTot"_s).asFloat();
            l.moeda = q.fieldByName(u"Inv_Moeda"_s).asInteger();
            l.debCre = q.fieldByName(u"Inv_DebCre"_s).asString();
            l.tipoRecEmi = q.fieldByName(u"Inv_TipoRecEmi"_s).asString();
            listadas_.push_back(l);
            totais.push_back(l.total);
        }
    const double soma = liquidacao::PrevisaoPgto(totais);
    Edit2->setText(text::formatFloat(kValorPgto, soma));
    // In the program's form ("1234,5"): a keypad dot would read "1.125" as 1125.
    E_VlOri->setText(text::formatFloat(QString(), soma));
    // The currency stays fixed while any invoice is chosen, even when debit
    // and credit notes net to zero: it is freed only with an empty choice.
    if (LB_Cod->count() == 0) {
        L_MdOri->setText(u"Md"_s);
        E_MdOri->setText(u"0"_s);
    }
}

// Takes the current row into the choice unless RecusaEscolhaPgto returns a reason against it. The
// test sees the row, the currency fixed so far and the keys already chosen; nothing is changed
// before it has passed.
void TF_InvoicePgtoProcura::DBGrid1DblClick()
{
    db::Query& q = listaPgto();
    liquidacao::LinhaPgto linha;
    linha.codigo = CodigoAtual();
    // Fields are read only when there is a current row; otherwise linha goes to the test with
    // nothing but its code.
    if (linha.codigo >= 1) {
        linha.tipoRecEmi = q.fieldByName(u"Inv_TipoRecEmi"_s).asString();
        linha.status = q.fieldByName(u"Inv_StatusTipo"_s).asString();
        linha.sigla = q.fieldByName(u"Mo_Sigla"_s).asString();
    }
    QStringList escolhidos;
    for (int i = 0; i < LB_Cod->count(); ++i)
        escolhidos << LB_Cod->item(i)->text();
    const QString recusa = liquidacao::RecusaEscolhaPgto(linha, L_MdOri->text(), escolhidos);
    if (!recusa.isEmpty()) {
        // This only swaps the wording for a missing row, using the translated text; the stop
        // itself depends on RecusaEscolhaPgto returning something for a code below 1.
        Informa(linha.codigo < 1 ? cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado")
                                 : recusa);
        return;
    }
    // The currency, its code, the number and the key are all taken from the current row first,
    // because Previsao may leave the list on another row.
    L_MdOri->setText(linha.sigla);
    E_MdOri->setText(QString::number(q.fieldByName(u"Mo_Codigo"_s).asInteger()));
    LB_Num->addItem(q.fieldByName(u"Inv_NumeroInvoice"_s).asString());
    LB_Cod->addItem(QString::number(linha.codigo));
    Previsao();
}

// A click on a chosen invoice takes it out of the choice. Clicking row 1 of three drops item 1
// from both lists, and the former row 2 becomes row 1 in each.
void TF_InvoicePgtoProcura::LB_NumClick(int linha)
{
    if (linha < 0 || linha >= LB_Num->count())
        return;
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete LB_Num->takeItem(linha);
    if (linha < LB_Cod->count())
        delete LB_Cod->takeItem(linha);
    Previsao();
}

// Moves the list to a matching invoice number while the user types; it filters nothing and leaves
// the choice alone. Empty text or a closed list keeps the current row.
void TF_InvoicePgtoProcura::EdNomeChange(const QString& texto)
{
    db::Query& q = listaPgto();
    if (q.active() && !texto.isEmpty())
        q.locate(u"Inv_NumeroInvoice"_s, QVariantList{texto}, {false, true});
}

// Fills the settlement dialog from the choice and runs it modally. All fields are set before
// showModal, as the dialog works from them.
void TF_InvoicePgtoProcura::SB_LiquidaClick()
{
    if (LB_Num->count() == 0) {
        Informa(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    if (RG_TipoLiquidacao->itemIndex() == 0) {
        TF_InvoicePgtoEfetuaT f(this);
        f.SB_Incluir->setEnabled(false);
        for (int i = 0; i < LB_Cod->count(); ++i)
            f.ListBox1->addItem(LB_Cod->item(i)->text());
        // Carries the total, currency and type of each invoice as Previsao last read them, beside
        // the bare keys in ListBox1.
        f.Listadas = listadas_;
        f.DateEdit1->setDateText(session().constantes().EDataServ);
        // The labels get the texts the user sees, the E_ fields the plain values. For 1234.5,
        // L_VlOri gets the grouped text with two decimals and E_VlPgto the ungrouped number.
        f.L_VlOri->setText(Edit2->text());
        f.L_MdOri->setText(L_MdOri->text());
        f.E_MdPgto->setText(E_MdOri->text());
        f.E_VlPgto->setText(E_VlOri->text());
        // Whatever the settlement did, the choice is emptied afterwards.
        struct Depois {
            TF_InvoicePgtoProcura* t;
            // A destructor also runs when showModal throws. As depois is declared after f, it runs
            // before f is destroyed; runGuarded is there because an exception leaving a destructor
            // during unwinding would end the program.
            ~Depois()
            {
                ui::runGuarded([this] {
                    t->EsvaziaEscolha();
                    t->Conta();
                });
            }
        } depois{this};
        ui::showModal(f);
    }
}

// Runs the list's present SQL again so that changes made in an opened screen show up. The row that
// was current is not looked for again.
void TF_InvoicePgtoProcura::Reabre()
{
    db::Query& q = listaPgto();
    q.close();
    q.open();
}

// Opens the current invoice in the screen its Inv_TipoEsp calls for: "T" in TF_InvoiceTotal, "R"
// in TF_InvoiceRecebida. Any other value opens no screen and only reloads the list.
void TF_InvoicePgtoProcura::SB_InvoiceClick()
{
    const int codigo = CodigoAtual();
    if (codigo <= 0) {
        Informa(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    db::Query& lista = listaPgto();
    // Copied into locals while the list still stands on the chosen row; the queries and screens
    // below then work from these.
    const QString tipoEsp = lista.fieldByName(u"Inv_TipoEsp"_s).asString();
    const QString tipoMasHou = lista.fieldByName(u"Inv_TipoMasHou"_s).asString();
    const int master = lista.fieldByName(u"Inv_CodMaster"_s).asInteger();
    const int processo = lista.fieldByName(u"Inv_CodHouse"_s).asInteger();
    db::Query& moeda = session().cad1().qyMoeda;
    moeda.close();
    // One parameter serves both conditions: a currency is kept when either its Mo_Dolar or its
    // Mo_Euro flag is true.
    moeda.SQL = QStringList{u"SELECT * from A_Moeda"_s, u"where Mo_Dolar = :ppTr"_s, u"   or Mo_Euro  = :ppTr"_s,
                            u"Order by Mo_Sigla"_s};
    moeda.paramByName(u"ppTr"_s).setAsBoolean(true);
    moeda.open();
    db::Query& inv = session().inv().qyInvoice;
    inv.close();
    if (tipoEsp == u"T"_s) {
        inv.SQL = QStringList{u"SELECT * from S_Invoice"_s, u"LEFT OUTER JOIN A_Moeda ON Inv_Moeda = Mo_Codigo"_s,
                              u"where Inv_Codigo = :ppC"_s};
        inv.paramByName(u"ppC"_s).setAsInteger(codigo);
        inv.open();
        // The invoice screen shows the header of its master or process.
        const db::CloseOnExit fechaMaster(abreDonoPgto(true, master));
        // Only "truck" stands on the master alone; with any other type the process is loaded as
        // well and must be closed again below.
        const bool doProcesso = tipoMasHou != u"truck"_s;
        db::Query& s = session().serv().qyServ;
        if (doProcesso)
            abreDonoPgto(false, processo);
        {
            // The inner block destroys the screen before the queries it reads are closed.
            TF_InvoiceTotal tela(this);
            tela.EditParam->setText(tipoMasHou);
            tela.SB_Delete->setEnabled(false);
            tela.SB_Incluir->setEnabled(false);
            ui::showModal(tela);
        }
        inv.close();
        if (doProcesso)
            s.close();
    } else if (tipoEsp == u"R"_s) {
        inv.SQL = QStringList{u"SELECT * from S_Invoice"_s, u"where Inv_Codigo = :ppCod"_s};
        inv.paramByName(u"ppCod"_s).setAsInteger(codigo);
        inv.open();
        {
            TF_InvoiceRecebida tela(this);
            // From here a received invoice can only be looked at: adding, editing and deleting are
            // all switched off.
            tela.SB_Incluir->setEnabled(false);
            tela.SB_Editar->setEnabled(false);
            tela.SB_Delete->setEnabled(false);
            tela.Label2->setText(u"Ref.:"_s);
            tela.Label3->clear();
            ui::showModal(tela);
        }
        inv.close();
    }
    Reabre();
    moeda.close();
}

// Opens the master or the process the current invoice belongs to, with that screen's SB_Invoice
// disabled on both routes.
void TF_InvoicePgtoProcura::SB_ProcessoClick()
{
    const int codigo = CodigoAtual();
    if (codigo < 1) {
        Informa(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    db::Query& lista = listaPgto();
    const QString tipo = lista.fieldByName(u"Inv_TipoMasHou"_s).asString();
    const bool master = tipo == u"truck"_s;
    // The same flag picks the key column and, in abreDonoPgto, the table. fecha holds the query
    // open until the method returns, so it is closed after the list has been reloaded.
    const db::CloseOnExit fecha(abreDonoPgto(
        master, lista.fieldByName(master ? u"Inv_CodMaster"_s : u"Inv_CodHouse"_s).asInteger()));
    if (master) {
        openScreen(u"TF_Truck"_s, {{u"SB_Invoice.enabled"_s, u"False"_s}}, this);
    } else {
        // Only the title depends on "desp"; EditServ gets the stored type unchanged.
        const QString titulo = tipo == u"desp"_s ? Tr(u"Despacho"_s) : Tr(u"Serviço"_s);
        openScreen(u"TF_Reserva"_s,
                   {{u"EditServ"_s, tipo},
                    {u"EditExpImp"_s, QString()},
                    {u"GB_Serv"_s, titulo},
                    {u"SB_Invoice.enabled"_s, u"False"_s}},
                   this);
    }
    Reabre();
}
