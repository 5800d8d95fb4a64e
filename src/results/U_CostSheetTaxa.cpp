/*
 * Keeps the exchange rates by which result sheets convert their amounts, and runs the screen where
 * they are edited. A ListaTaxas record names the queries, tables and columns of one kind of sheet,
 * so the same functions and the same form serve both kinds. Seeding first finds which currencies
 * are missing, then adds them through GravaLinhaMaster, which also reloads the list. The form
 * works directly on the session's query: its browsing or editing state drives the buttons, and
 * each save or deletion goes through Grava, which reloads too.
 */
#include "results/U_CostSheetTaxa.h"

#include "data/Moedas.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "trucking/U_TruckDestino.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <set>

using namespace Qt::StringLiterals;

// The two result sheets keep their rates alike; they differ in the queries,
// the tables, the column that hangs a rate on its sheet, the reference shown
// and whether a local currency row is seeded.
struct ListaTaxas {
    // These are functions so that the session is asked at each use, not when the constants below
    // are built at program start.
    db::Query& (*taxas)();
    db::Query& (*folha)();
    db::DataSource* (*fonte)();
    QString (*modo)();
    db::DataSource* (*origem)(); // where the reference shown comes from
    const char* referencia;
    const char* tabela;
    // Read only for the sheet's close date; the rates themselves are in tabela.
    const char* tabelaFolha;
    // Used both to select the rows of a sheet and to tie a new row to it. Like the table names it
    // is placed in the SQL text, so it must stay a fixed name.
    const char* ligacao;
    bool linhaLocal;
};

namespace {

// Six decimals for the grid and the edit box; the printed sheet shows three.
const QString kFormatoTaxa = u"###,###,##0.000000"_s;

using Lista = ListaTaxas;

int codigoSheet(const Lista& l)
{
    db::Query& cost = l.folha();
    // A closed or empty query gives 0, which the seeding functions take as "no sheet" and add
    // nothing.
    return cost.active() && !cost.isEmpty() ? cost.fieldByName(u"Cs_Codigo"_s).asInteger() : 0;
}

// The currencies the list holds now.
std::set<int> moedasDaLista(const Lista& l)
{
    std::set<int> moedas;
    db::Query& q = l.taxas();
    // The walk moves the shared query and leaves it at its end; the caller's later reload puts it
    // back on a row.
    for (q.first(); !q.eof(); q.next())
        moedas.insert(q.fieldByName(u"CsTx_Moeda"_s).asInteger());
    return moedas;
}

// A new row of the sheet's list, stamped with the server's day, posted.
void novaTaxa(const Lista& l, int sheet, int moeda, double taxa)
{
    // The caller must have called PegaDataServidor first, since the date is taken from the session
    // as it stands. A copied rate thus carries the day it entered the sheet, not the day of its
    // source.
    db::Query& q = l.taxas();
    q.append();
    q.fieldByName(QLatin1String(l.ligacao)).setAsInteger(sheet);
    q.fieldByName(u"CsTx_Moeda"_s).setAsInteger(moeda);
    q.fieldByName(u"CsTx_Taxa"_s).setAsFloat(taxa);
    q.fieldByName(u"CsTx_DataTx"_s).setAsDate(session().constantes().HojeServidor);
    q.post();
}

void abreLista(const Lista& l)
{
    db::Query& q = l.taxas();
    q.close();
    // The join supplies the currency's sign for the grid and the flags criaPadrao tests. Being an
    // outer join, it keeps a rate whose currency is not in A_Moeda.
    q.SQL = QStringList{u"SELECT * from "_s + QLatin1String(l.tabela), u"LEFT OUTER JOIN A_Moeda"_s,
                        u"ON CsTx_Moeda = Mo_Codigo"_s, u"where "_s + QLatin1String(l.ligacao) + u" = :pp1"_s,
                        u"Order by CsTx_Codigo"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codigoSheet(l));
    q.open();
}

// Several rows added at once go in together or not at all, and the list is
// shown again as the database holds it.
void adicionaTaxas(const Lista& l, const std::function<void()>& escrita)
{
    GravaLinhaMaster(escrita, [&l] { abreLista(l); });
}

void criaPadrao(const Lista& l)
{
    // Refreshes the server's day before novaTaxa stamps it on the new rows.
    PegaDataServidor();
    const QString edicao = session().constantes().EdTemp;
    const int sheet = codigoSheet(l);
    // FreteImportacao gives 0 when there is no rate, and the tests for a rate above 0 below then
    // leave that currency out.
    const double taxaDolar = FreteImportacao("Tx_USDFrete");
    const double taxaEuro = FreteImportacao("Tx_EURFrete");
    const moeda::Marcadas marcadas = moeda::marcadas(session().connection());
    const int dolar = marcadas.dolar;
    const int euro = marcadas.euro;
    // For a process's sheet the code is forced to 0, so the local row fails its test below.
    const int local = l.linhaLocal ? marcadas.local : 0;
    // The list as stored: a row another screen added since counts.
    abreLista(l);
    bool temDolar = false, temEuro = false, temLocal = false;
    db::Query& q = l.taxas();
    for (q.first(); !q.eof(); q.next()) {
        // Presence is judged by the currency's flag, not its code, so a row of any currency marked
        // as dollar counts as the dollar row.
        temDolar = temDolar || q.fieldByName(u"Mo_Dolar"_s).asBoolean();
        temEuro = temEuro || q.fieldByName(u"Mo_Euro"_s).asBoolean();
        temLocal = temLocal || q.fieldByName(u"Mo_Local"_s).asBoolean();
    }
    adicionaTaxas(l, [&] {
        // The three tests are independent: a list that already has a dollar row can still gain the
        // euro and the local one. A dollar rate of 5.20 adds a row only if the list has none, the
        // currency is known and a sheet is current.
        if (!temDolar && taxaDolar > 0 && edicao != u"VESK_ECU"_s && dolar > 0 && sheet > 0)
            novaTaxa(l, sheet, dolar, taxaDolar);
        if (!temEuro && taxaEuro > 0 && euro > 0 && sheet > 0)
            novaTaxa(l, sheet, euro, taxaEuro);
        // One unit of the local currency is worth exactly one of itself, so amounts in it pass
        // through unchanged.
        if (!temLocal && local > 0 && sheet > 0)
            novaTaxa(l, sheet, local, 1);
    });
}

void copiaDiarias(const Lista& l)
{
    const int sheet = codigoSheet(l);
    // Opened before the sheet is tested, so the caller finds the list open even when there is
    // nothing to add to.
    abreLista(l);
    if (sheet <= 0)
        return;
    db::Query diarias;
    diarias.setConnection(&session().connection());
    diarias.cachedUpdates = false;
    // The latest header is the one with the highest code, whatever its date. With no header the
    // inner select gives null, no row matches and nothing is added.
    diarias.SQL = QStringList{u"SELECT TxDt_Moeda, TxDt_Taxa from A_TaxasDet"_s,
                              u"where TxDt_CodTaxa IN (SELECT MAX(Tx_Codigo) from A_Taxas)"_s, u"Order by TxDt_Codigo"_s};
    diarias.open();
    db::CloseOnExit fecha(diarias);
    // Collected before anything is appended, because the walk and the new rows use the same query.
    std::set<int> moedas = moedasDaLista(l);
    // Running the function uses up diarias and moedas; a second run would find the query at its
    // end and add nothing.
    adicionaTaxas(l, [&] {
        for (; !diarias.eof(); diarias.next()) {
            const int moeda = diarias.fieldByName(u"TxDt_Moeda"_s).asInteger();
            // The insertion both tests and records the currency. With 1 and 2 listed and daily
            // rows for 2, 3 and 3, the 2 is skipped, the first 3 is added and the second 3 is
            // skipped.
            if (!moedas.insert(moeda).second)
                continue;
            // A rate no money field holds converts nothing: left out, the
            // sheet stops on the currency's missing rate as it would without
            // it. A zero rate is copied as it stands.
            const double taxa = diarias.fieldByName(u"TxDt_Taxa"_s).asFloat();
            if (taxa != 0 && !text::usableRate(taxa))
                continue;
            PegaDataServidor();
            novaTaxa(l, sheet, moeda, taxa);
        }
    });
}

} // namespace

// The values follow the order of the struct's fields. The four names are all plain strings, so two
// of them swapped would still compile and only fail in the SQL or the data binding.
const ListaTaxas kListaMaster{[]() -> db::Query& { return session().fin().qyTxCost; },
                              []() -> db::Query& { return session().fin().qyCost; },
                              []() { return &session().fin().DS_TxCost; },
                              []() { return session().fin().ModoTxCost; },
                              []() { return &session().fin().DS_Master; },
                              "Mat_RefMaster",
                              "S_CostSheetTaxa",
                              "S_CostSheet",
                              "CsTx_CodResult",
                              true};
// The rate columns and the sheet's Cs_Codigo have the same names here as in the master's tables,
// and the shared functions depend on that; only the link column differs.
const ListaTaxas kListaServ{[]() -> db::Query& { return session().fin().qyTxCServ; },
                            []() -> db::Query& { return session().fin().qyCServ; },
                            []() { return &session().fin().DS_TxCServ; },
                            []() { return session().fin().ModoTxCServ; },
                            []() { return &session().serv().DS_Serv; },
                            "Sv_Referencia",
                            "S_Cost_ServTx",
                            "S_Cost_Serv",
                            "CsTx_CodCost",
                            false};

void AbreTaxasResultado()
{
    abreLista(kListaMaster);
}

void CriaTaxasPadrao()
{
    // Opens the list itself, so AbreTaxasResultado need not be called before it.
    criaPadrao(kListaMaster);
}

void CopiaTaxasDiarias()
{
    copiaDiarias(kListaMaster);
}

void AbreTaxasServ()
{
    abreLista(kListaServ);
}

void CriaTaxasPadraoServ()
{
    criaPadrao(kListaServ);
}

void IncluiTaxasDia()
{
    // The counterpart of CopiaTaxasDiarias under another name.
    copiaDiarias(kListaServ);
}

TF_CostSheetTaxa::TF_CostSheetTaxa(QWidget* owner) : TF_CostSheetTaxa(owner, kListaMaster, "F_CostSheetTaxa") {}

TF_CostSheetTaxa::TF_CostSheetTaxa(QWidget* owner, const ListaTaxas& lista, const char* nome)
    : ui::Form(owner, nome, u"Taxas"_s), lista_(lista)
{
    // The form keeps only a reference to the list's description, which must outlive it; both
    // descriptions are constants that last as long as the program.
    db::DataSource* fonte = lista_.fonte();

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before every action, so that no edit keeps
    // text that has not reached the row.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Incluir = ui::textButton(Panel1, "SB_Incluir", u"Incluir"_s, u"Incluir novo registro"_s);
    SB_Editar = ui::textButton(Panel1, "SB_Editar", u"Editar"_s, u"Editar registro selecionado"_s);
    SB_Gravar = ui::textButton(Panel1, "SB_Gravar", u"Gravar"_s, u"Grava Alteração"_s);
    SB_Cancel = ui::textButton(Panel1, "SB_Cancel", u"Cancelar"_s, u"Cancela Alteração"_s);
    SB_Delete = ui::textButton(Panel1, "SB_Delete", u"Apagar"_s, u"Deletar registro selecionado"_s);
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* painel = new QHBoxLayout(Panel1);
    for (QWidget* w : {SB_Incluir, SB_Editar, SB_Gravar, SB_Cancel, SB_Delete})
        painel->addWidget(w);
    painel->addStretch();
    painel->addWidget(SB_Fechar);

    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"CsTx_DataTx"_s, u"Data"_s, 90, u"dd/MM/yyyy"_s),
                         ui::gridColumn(u"Mo_Sigla"_s, u"Moeda"_s, 70),
                         ui::gridColumn(u"CsTx_Taxa"_s, u"Taxa"_s, 130, kFormatoTaxa)});
    DBGrid1->setDataSource(fonte);
    // The date and the currency code stand centred under their titles.
    auto* centrado = new ui::CentredDelegate(DBGrid1);
    DBGrid1->setItemDelegateForColumn(0, centrado);
    DBGrid1->setItemDelegateForColumn(1, centrado);
    // The grid only selects a row; values are changed in the boxes beside it, after Incluir or
    // Editar.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    GB_Taxas = ui::named(new QGroupBox(u"Taxas Result"_s, this), "GB_Taxas");
    DBText1 = ui::named(new ui::DBEdit(GB_Taxas), "DBText1");
    // The reference belongs to the master or process, so this box has a different source from the
    // rate boxes below.
    DBText1->setDataSource(lista_.origem());
    DBText1->setDataField(QLatin1String(lista_.referencia));
    DBText1->setReadOnly(true);
    L_Md = ui::named(new QLabel(u"Moeda"_s, GB_Taxas), "L_Md");
    DBMoeda1 = ui::named(new ui::DBLookupCombo(GB_Taxas), "DBMoeda1");
    DBMoeda1->setDataSource(fonte);
    DBMoeda1->setDataField(u"CsTx_Moeda"_s);
    DBMoeda1->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
    DBEdit1 = ui::named(new ui::DBEdit(GB_Taxas), "DBEdit1");
    DBEdit1->setDataSource(fonte);
    DBEdit1->setDataField(u"CsTx_DataTx"_s);
    DBEdit1->setDisplayFormat(u"dd/MM/yyyy"_s);
    // Read-only because SB_GravarClick sets the date itself at each save.
    DBEdit1->setReadOnly(true);
    L_TaxaLOC = ui::named(new QLabel(u"Taxa"_s, GB_Taxas), "L_TaxaLOC");
    DBEdit2 = ui::named(new ui::DBEdit(GB_Taxas), "DBEdit2");
    DBEdit2->setDataSource(fonte);
    DBEdit2->setDataField(u"CsTx_Taxa"_s);
    DBEdit2->setDisplayFormat(kFormatoTaxa);
    auto* grupo = new QGridLayout(GB_Taxas);
    grupo->addWidget(DBText1, 0, 0, 1, 2);
    grupo->addWidget(L_Md, 1, 0);
    grupo->addWidget(DBMoeda1, 1, 1);
    grupo->addWidget(new QLabel(u"Data"_s, GB_Taxas), 2, 0);
    grupo->addWidget(DBEdit1, 2, 1);
    grupo->addWidget(L_TaxaLOC, 3, 0);
    grupo->addWidget(DBEdit2, 3, 1);
    grupo->setRowStretch(4, 1);

    // Must come before the call to Botoes below, which writes the list's mode into StatusPanel[1].
    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(DBGrid1, 1);
    corpo->addWidget(GB_Taxas);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(corpo, 1);
    box->addWidget(StatusBar1);

    connect(SB_Incluir, &QToolButton::clicked, this, ui::guard([this] { SB_IncluirClick(); }));
    connect(SB_Editar, &QToolButton::clicked, this, ui::guard([this] { SB_EditarClick(); }));
    connect(SB_Gravar, &QToolButton::clicked, this, ui::guard([this] { SB_GravarClick(); }));
    connect(SB_Cancel, &QToolButton::clicked, this, ui::guard([this] { SB_CancelClick(); }));
    connect(SB_Delete, &QToolButton::clicked, this, ui::guard([this] { SB_DeleteClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    // Rows are deleted only through SB_Delete, never from the grid.
    listKeys({DBGrid1});
    Botoes();
    registerTexts();
}

void TF_CostSheetTaxa::FormShow()
{
    // Leaves the list open on the current sheet, which the later call to Botoes needs to read its
    // state.
    copiaDiarias(lista_);
    // The caption ends with the local currency's sign, as each rate is stated in that currency. It
    // goes to the label and to the grid's third column, and SB_GravarClick repeats it in its
    // message.
    const QString taxaLocal = Tr(u"Taxa"_s) + u" "_s + session().constantes().EdLocSigla;
    L_TaxaLOC->setText(taxaLocal);
    DBGrid1->model()->setHeaderData(2, Qt::Horizontal, taxaLocal);
    Botoes();
    Panel1->setFocus();
}

void TF_CostSheetTaxa::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

void TF_CostSheetTaxa::Botoes()
{
    // Browsing allows adding, editing, deleting and moving in the grid; editing allows only saving
    // or cancelling. The grid is locked meanwhile so that the current row cannot change under the
    // edit. Call this after every change of state.
    const bool livre = navegando();
    SB_Incluir->setEnabled(livre);
    SB_Editar->setEnabled(livre);
    SB_Delete->setEnabled(livre);
    DBGrid1->setEnabled(livre);
    SB_Gravar->setEnabled(!livre);
    SB_Cancel->setEnabled(!livre);
    StatusPanel[1]->setText(lista_.modo());
}

bool TF_CostSheetTaxa::SheetFechado()
{
    // The close date as stored: another workstation may have closed the
    // sheet since this one was read.
    const QDate fechado = session()
                              .connection()
                              .scalar(u"SELECT Cs_Finaliza from "_s + QLatin1String(lista_.tabelaFolha)
                                          + u"\nwhere Cs_Codigo = :pp1"_s,
                                      {{u"pp1"_s, codigoSheet(lista_)}})
                              .toDate();
    if (!db::dateSet(fechado))
        return false;
    // The user is told here, so callers just return when the answer is true.
    Informa(Tr(u"Existe"_s) + u" "_s + Tr(u"Finalização Financeira"_s));
    return true;
}

void TF_CostSheetTaxa::SB_IncluirClick()
{
    Panel1->setFocus();
    // The state is tested first, so an edit in progress causes neither a database read nor a
    // message.
    if (!navegando() || SheetFechado())
        return;
    taxas().append();
    // No box on the screen shows this column; without it the row would belong to no sheet.
    taxas().fieldByName(QLatin1String(lista_.ligacao)).setAsInteger(codigoSheet(lista_));
    Botoes();
}

bool TF_CostSheetTaxa::LinhaAlteravel()
{
    Panel1->setFocus();
    if (!navegando() || SheetFechado())
        return false;
    // An empty list has no row code to act on, so Editar and Delete stop here with a message.
    if (codigoTaxa() <= 0) {
        Informa(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return false;
    }
    return true;
}

void TF_CostSheetTaxa::SB_EditarClick()
{
    if (!LinhaAlteravel())
        return;
    taxas().edit();
    Botoes();
}

void TF_CostSheetTaxa::SB_GravarClick()
{
    Panel1->setFocus();
    if (navegando())
        return;
    db::Query& q = taxas();
    // A rate that is not above zero would turn the currency's amounts
    // around (or void them) in the result, as the daily rates refuse it too.
    if (!(q.fieldByName(u"CsTx_Taxa"_s).asFloat() > 0)) {
        Informa(Tr(u"Necessário"_s) + u" "_s + L_TaxaLOC->text());
        DBEdit2->setFocus();
        return;
    }
    // 0 stands for no currency chosen.
    const int moeda = q.fieldByName(u"CsTx_Moeda"_s).asInteger();
    if (moeda == 0) {
        Informa(Tr(u"Necessário"_s) + u" "_s + L_Md->text());
        DBMoeda1->setFocus();
        return;
    }
    // One rate per currency, whether the row is new or another row's
    // currency is changed into one already listed.
    if (db::exists(session().connection(),
                   u"SELECT CsTx_Codigo from %1\nwhere %2 = :pp1 and CsTx_Moeda = :pp2\nand CsTx_Codigo <> :pp3"_s
                       .arg(QLatin1String(lista_.tabela), QLatin1String(lista_.ligacao)),
                   {{u"pp1"_s, codigoSheet(lista_)}, {u"pp2"_s, moeda}, {u"pp3"_s, codigoTaxa()}})) {
        // The search leaves out the row's own code, so saving row 12 again with its currency
        // unchanged does not collide with itself. The edit stays open for another currency to be
        // chosen.
        Informa(Tr(u"Existe"_s) + u" "_s + Tr(u"Taxa"_s) + u" "_s + DBMoeda1->currentText());
        return;
    }
    PegaDataServidor();
    // The date is renewed at every save, so an edited rate shows the day of its last change.
    q.fieldByName(u"CsTx_DataTx"_s).setAsDate(session().constantes().HojeServidor);
    Grava([&q] { q.post(); });
}

void TF_CostSheetTaxa::SB_CancelClick()
{
    Panel1->setFocus();
    if (!navegando())
        taxas().cancel();
    // Read again even when nothing was being edited, which brings in rows other workstations have
    // stored.
    abreLista(lista_);
    Botoes();
}

void TF_CostSheetTaxa::SB_DeleteClick()
{
    if (!LinhaAlteravel())
        return;
    // Any answer but OK, including a dismissed dialog, keeps the row.
    if (MD.execute(Tr(u"Deletar registro selecionado"_s) + u" ?"_s, ui::mkConfirmation, PegaIdioma(), ui::Buttons::OkNo)
        != ui::mrOk)
        return;
    Grava([this] { taxas().remove(); });
}

void TF_CostSheetTaxa::Grava(const std::function<void()>& escrita)
{
    GravaLinhaMaster(escrita, [this] {
        // A failed post leaves the query in its editing state. The change is cancelled before the
        // reload, so what was typed is dropped and the list shows the stored rows.
        if (!navegando())
            taxas().cancel();
        abreLista(lista_);
        Botoes();
    });
}

void TF_CostSheetTaxa::SB_FecharClick()
{
    close();
}

bool TF_CostSheetTaxa::FormCloseQuery()
{
    // Moves any text still in a box into the row before the state is tested.
    Panel1->setFocus();
    if (navegando())
        return true;
    const int resposta = MD.execute(cadastro::textoMsg(&TF_Msg::Ms_EditNao, "Edição não foi Gravada ou Cancelada.")
                                        + u"\r\r"_s + cadastro::textoMsg(&TF_Msg::Ms_DesejaSair, "Deseja sair ?"),
                                    ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo);
    if (resposta != ui::mrYes)
        return false;
    // The query belongs to the session and outlives this form, so a change left pending would
    // still be open in it after the screen is gone.
    taxas().cancel();
    Botoes();
    return true;
}

db::Query& TF_CostSheetTaxa::taxas() const
{
    // The form can be const here because the query it hands out is the session's, not its own.
    return lista_.taxas();
}

bool TF_CostSheetTaxa::navegando() const
{
    return LinhaNavegando(taxas());
}

int TF_CostSheetTaxa::codigoTaxa() const
{
    return CodigoLinha(taxas(), u"CsTx_Codigo"_s);
}

// Only the list and the form's name differ; the title, the layout and the rules come from the base
// class.
TF_Cost_ServTx::TF_Cost_ServTx(QWidget* owner) : TF_CostSheetTaxa(owner, kListaServ, "F_Cost_ServTx") {}

double FreteImportacao(const char* coluna)
{
    const QString c = QLatin1String(coluna);
    // The inner select looks only at dates where this column is above zero. With 5.10 on day 1 and
    // 0 on day 2, day 1 is chosen and 5.10 returned. With no such date nothing matches and the
    // empty result converts to 0.
    return session()
        .connection()
        .scalar(u"SELECT %1 from ImpTaxas\nwhere Tx_DataDados = (SELECT MAX(Tx_DataDados)\n      From ImpTaxas where %1 > 0)"_s
                    .arg(c))
        .toDouble();
}
