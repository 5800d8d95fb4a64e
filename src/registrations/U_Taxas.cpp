/*
 * Edits two linked queries held by the session: taxas() walks the dates and txDet() holds the
 * rates of one date. The link is a key passed when the rates are loaded, so handlers that move or
 * change the date finish by running CarregaTaxasDia again. A date starts in SB_IncluirClick and
 * ends in SB_GravarClick or SB_CancelClick, with BotoesData setting the buttons from the query
 * state. A rate goes through DBNavigator1, where DBNavigator1BeforeAction may refuse the action
 * and DBNavigator1Click adjusts row and controls afterwards. Rates are refused while a date is
 * pending, because they need its stored key.
 */
#include "registrations/U_Taxas.h"

#include "data/Moedas.h"
#include "data/U_DM_Geral.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_TaxasPre.h"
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
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using cadastro::textoMsg;

namespace {

// Returns the session's own query by reference, so its position and state are shared with whoever
// else uses qyTaxas.
db::Query& taxas()
{
    return session().geral().qyTaxas;
}

// Holds one day's rates in this form, but TF_TaxasPre loads a whole period into the same query;
// CarregaTaxasDia must run after it.
db::Query& txDet()
{
    return session().geral().qyTxDet;
}

// A closed query counts as browsing because it has no pending row. Insert and Edit give false,
// which the callers read as unsaved input.
bool navegando(db::Query& q)
{
    return q.state() == db::DsState::Browse || q.state() == db::DsState::Inactive;
}

// Used by both the grid column and the rate edit, so the two agree on six decimals.
const QString kFormatoTaxa = QStringLiteral("###,###,##0.000000");

// The registrations' own insert and edit rights: a new date or rate is an
// insert, a changed rate an edit.
const QString kDireitoIncluir = QStringLiteral("22");
const QString kDireitoEditar = QStringLiteral("23");

} // namespace

// Builds and wires the widgets first and loads the data last. The dates must be open and on their
// last row before CarregaTaxasDia runs, since it takes its key from the current row.
TF_Taxas::TF_Taxas(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_Taxas"_s);
    setWindowTitle(u"Taxas Diárias"_s);
    // No title-bar buttons: the form closes only through SB_Fechar.
    TDM_Geral& geral = session().geral();

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // A QFrame takes no focus by default. The handlers send the focus here to take it off the
    // field being edited, which needs this policy.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Incluir = ui::textButton(Panel1, "SB_Incluir", u"Incluir"_s, u"Incluir novo registro"_s);
    SB_Gravar = ui::textButton(Panel1, "SB_Gravar", u"Gravar"_s, u"Grava Alteração"_s);
    SB_Cancel = ui::textButton(Panel1, "SB_Cancel", u"Cancelar"_s, u"Cancela Alteração"_s);
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    BitBtn2 = ui::named(new QPushButton(u"Pesquisa"_s, Panel1), "BitBtn2");
    // Qt makes push buttons in a dialog auto-default, so without this Enter in a field could start
    // the search.
    BitBtn2->setAutoDefault(false);
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    SB_Gravar->setEnabled(false);
    SB_Cancel->setEnabled(false);
    auto* painel = new QHBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Incluir, SB_Gravar, SB_Cancel})
        painel->addWidget(w);
    painel->addSpacing(8);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo})
        painel->addWidget(w);
    painel->addSpacing(8);
    painel->addWidget(BitBtn2);
    painel->addStretch();
    painel->addWidget(SB_Fechar);

    GB_Ref = ui::named(new QGroupBox(u"Referência"_s, this), "GB_Ref");
    DBDateEdit1 = ui::named(new ui::DBEdit(GB_Ref), "DBDateEdit1");
    DBDateEdit1->setDataSource(&geral.DS_Taxas);
    DBDateEdit1->setDataField(u"Tx_Data"_s);
    DBDateEdit1->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBDateEdit1->setStyleSheet(u"color: red; font-weight: bold;"_s);
    auto* ref = new QHBoxLayout(GB_Ref);
    ref->addWidget(new QLabel(u"Data"_s, GB_Ref));
    ref->addWidget(DBDateEdit1);
    ref->addStretch();

    PageControl1 = ui::named(new QTabWidget(this), "PageControl1");
    auto* pagina = new QWidget(PageControl1);
    pagina->setObjectName(u"TS_Taxas"_s);
    PageControl1->addTab(pagina, u"Taxas"_s);
    DBGrid1 = ui::named(new ui::DBGrid(pagina), "DBGrid1");
    // The order matters: FormShow rewrites the header of column 1, which must remain the rate.
    std::vector<ui::GridColumn> colunas(2);
    colunas[0].field = u"Mo_Sigla"_s;
    colunas[0].title = u"Moeda"_s;
    colunas[0].width = 80;
    colunas[1].field = u"TxDt_Taxa"_s;
    colunas[1].title = u"Taxa"_s;
    colunas[1].width = 140;
    colunas[1].format = kFormatoTaxa;
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&geral.DS_TxDet);
    // The list is for reading and choosing a row; changes go through the controls in GB_Cadastro,
    // where the navigator checks them.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    GB_Cadastro = ui::named(new QGroupBox(u"Cadastro"_s, pagina), "GB_Cadastro");
    Label1 = ui::named(new QLabel(u"Moeda"_s, GB_Cadastro), "Label1");
    DBMoeda1 = ui::named(new ui::DBLookupCombo(GB_Cadastro), "DBMoeda1");
    DBMoeda1->setDataSource(&geral.DS_TxDet);
    DBMoeda1->setDataField(u"TxDt_Moeda"_s);
    L_Taxa = ui::named(new QLabel(u"Taxa"_s, GB_Cadastro), "L_Taxa");
    DBEdit3 = ui::named(new ui::DBEdit(GB_Cadastro), "DBEdit3");
    DBEdit3->setDataSource(&geral.DS_TxDet);
    DBEdit3->setDataField(u"TxDt_Taxa"_s);
    DBEdit3->setDisplayFormat(kFormatoTaxa); // as the list shows it
    DBNavigator1 = ui::named(new DBNavigator(GB_Cadastro), "DBNavigator1");
    // Delete is left out of the bar, and DBNavigator1BeforeAction refuses it as well.
    DBNavigator1->setVisibleButtons(
        {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel});
    DBNavigator1->ConfirmDelete = false;
    ui::navigatorHints(DBNavigator1);
    DBNavigator1->setDataSource(&geral.DS_TxDet);
    auto* cadastro = new QGridLayout(GB_Cadastro);
    cadastro->addWidget(Label1, 0, 0);
    cadastro->addWidget(DBMoeda1, 1, 0);
    cadastro->addWidget(L_Taxa, 2, 0);
    cadastro->addWidget(DBEdit3, 3, 0);
    cadastro->addWidget(DBNavigator1, 4, 0);
    cadastro->setRowStretch(5, 1);
    auto* taxasLayout = new QHBoxLayout(pagina);
    taxasLayout->addWidget(DBGrid1, 1);
    taxasLayout->addWidget(GB_Cadastro);

    ui::DBEdit* carimbo[3];
    GroupBox1 = cadastro::GrupoAlteracao(this, &geral.DS_Taxas, {u"Tx_Usuario"_s, u"Tx_UsuData"_s, u"Tx_UsuHora"_s},
                                         u"dd/MM/yyyy"_s, u"HH:mm:ss"_s, carimbo);
    DBE_Usuario = carimbo[0];
    DBE_Data = carimbo[1];
    DBE_Hora = carimbo[2];
    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(GB_Ref);
    box->addWidget(PageControl1, 1);
    box->addWidget(GroupBox1);
    box->addWidget(StatusBar1);
    resize(560, 460);

    // The two hooks work as a pair: the first runs before the action and can stop it by throwing,
    // the second runs when the query has already changed state.
    DBNavigator1->BeforeAction = [this](DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](DBNavigator::Button b) { DBNavigator1Click(b); };
    connect(SB_Incluir, &QToolButton::clicked, this, ui::guard([this] { SB_IncluirClick(); }));
    connect(SB_Gravar, &QToolButton::clicked, this, ui::guard([this] { SB_GravarClick(); }));
    connect(SB_Cancel, &QToolButton::clicked, this, ui::guard([this] { SB_CancelClick(); }));
    connect(SB_Primeiro, &QToolButton::clicked, this, ui::guard([this] { SB_PrimeiroClick(); }));
    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { SB_AnteriorClick(); }));
    connect(SB_Proximo, &QToolButton::clicked, this, ui::guard([this] { SB_ProximoClick(); }));
    connect(SB_Ultimo, &QToolButton::clicked, this, ui::guard([this] { SB_UltimoClick(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guard([this] { BitBtn2Click(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();

    // The dates, newest last, and the form on the newest.
    db::Query& q = taxas();
    q.close();
    q.SQL = QStringList{u"SELECT * from A_Taxas"_s, u"Order by Tx_Data"_s};
    q.open();
    // The rows are sorted by ascending date, so the last one is the newest.
    q.last();
    CarregaTaxasDia();
    MostraModo();
    // The currencies offered for a new rate: the active ones, by symbol.
    session().cad1().AbreMoedasAtivas();
    DBMoeda1->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
}

TF_Taxas::~TF_Taxas()
{
    // An exception leaving a destructor ends the program, so the closing runs inside the guard.
    // The queries belong to the session and would otherwise stay open after the form is gone.
    ui::runGuarded([] {
        session().cad1().qyMoeda.close();
        taxas().close();
        txDet().close();
    });
}

void TF_Taxas::FormShow()
{
    setWindowTitle(Tr(u"Cadastro"_s) + u" - "_s + Tr(u"Taxas Diárias"_s));
    // With a local symbol of XYZ the title reads "Taxa (XYZ)", with the word translated. The
    // label's text is used again in the message that refuses a rate of zero.
    const QString titulo = Tr(u"Taxa"_s) + u" ("_s + session().constantes().EdLocSigla + u")"_s;
    L_Taxa->setText(titulo);
    DBGrid1->model()->setHeaderData(1, Qt::Horizontal, titulo);
    Panel1->setFocus();
}

void TF_Taxas::MostraModo()
{
    StatusPanel[1]->setText(session().geral().ModoTaxas);
}

void TF_Taxas::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// Returns 0 when there is no current date. Callers rely on that: the navigator refuses rates below
// 1, and the local rate is added only above 0.
int TF_Taxas::CodigoData() const
{
    db::Query& q = taxas();
    if (!q.active() || q.isEmpty())
        return 0;
    return q.fieldByName(u"Tx_Codigo"_s).asInteger();
}

// Sets the whole statement again instead of just the parameter, because the period search leaves
// its own SQL in this query. With no current date the key is 0. Reloading also discards the
// previous position in the rates.
void TF_Taxas::CarregaTaxasDia()
{
    const int codigo = CodigoData();
    db::Query& d = txDet();
    d.close();
    // The outer join keeps a rate in the list even when its currency row is not found; its symbol
    // is then empty.
    d.SQL = QStringList{u"SELECT * from A_TaxasDet"_s, u"LEFT OUTER JOIN A_Moeda ON TxDt_Moeda = Mo_Codigo"_s,
                        u"where TxDt_CodTaxa = :pp1"_s, u"Order by Mo_Sigla"_s};
    d.paramByName(u"pp1"_s).setAsInteger(codigo);
    d.open();
}

// Derives the button states from the date query, so it can be called after success, cancel or
// failure alike. With a date pending, Gravar and Cancelar are on and Incluir is off; when browsing
// it is the reverse.
void TF_Taxas::BotoesData()
{
    const bool pendente = !navegando(taxas());
    SB_Incluir->setEnabled(!pendente);
    SB_Gravar->setEnabled(pendente);
    SB_Cancel->setEnabled(pendente);
    // The grid is usable only with neither a date nor a rate pending, so the user cannot move to
    // another row halfway through an entry.
    DBGrid1->setEnabled(!pendente && navegando(txDet()));
    MostraModo();
    Panel1->setFocus();
    CarregaTaxasDia();
}

// Starts a new date without saving it; the row stays pending until SB_GravarClick or
// SB_CancelClick.
void TF_Taxas::SB_IncluirClick()
{
    if (!TemNivel(kDireitoIncluir))
        return;
    db::Query& q = taxas();
    q.last();
    PegaDataServidor();
    const QDate hoje = session().constantes().HojeServidor;
    // Read before append, while the query still stands on the newest stored date. If that is
    // yesterday, today is filled in; if it is today or later, the field is left for the user. With
    // no dates stored the value is invalid and today is used.
    const QDate ultima = q.isEmpty() ? QDate() : q.fieldByName(u"Tx_Data"_s).asDate();
    q.append();
    // Today, unless today is taken already: then the user types the date.
    if (!(ultima.isValid() && ultima >= hoje))
        q.fieldByName(u"Tx_Data"_s).setAsDate(hoje);
    BotoesData();
}

// Checks the typed date, stamps user and time, then stores the date and its local rate in one
// transaction. The early returns on a missing or repeated date leave the row pending, so the user
// can correct it and save again.
void TF_Taxas::SB_GravarClick()
{
    Panel1->setFocus();
    db::Query& q = taxas();
    if (q.state() != db::DsState::Insert && q.state() != db::DsState::Edit)
        return;
    // Taken from the edit's text, so what the user sees is what is checked; the parsed value is
    // written to the field further down.
    const QDate data = text::parseDate(DBDateEdit1->text());
    if (!data.isValid()) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Data"_s));
        return;
    }
    // Asks the database rather than the open query, so dates stored since the form loaded its rows
    // are found too.
    const bool existe =
        session().connection().scalar(u"SELECT Tx_Codigo from A_Taxas\nwhere Tx_Data = :pp1"_s, {{u"pp1"_s, data}}).toInt() > 0;
    if (existe) {
        Informa(GB_Ref->title() + u" "_s + Tr(u"já existe"_s));
        return;
    }
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    q.fieldByName(u"Tx_Data"_s).setAsDate(data);
    q.fieldByName(u"Tx_Usuario"_s).setAsString(c.ENome);
    q.fieldByName(u"Tx_UsuData"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"Tx_UsuHora"_s).setAsDateTime(c.AgoraServidor);
    // A new date and its local rate 1 are saved together: a date without the
    // local rate would price every local amount at zero. A refused save
    // leaves the form browsing the dates that are stored, so the buttons
    // follow the query whatever the outcome.
    try {
        db::Transaction unit(session().connection());
        q.post(); // the key is drawn and the row applied
        // The key exists only after the post, and the rate row needs it as its link to the date.
        if (CodigoData() > 0)
            IncluiTaxaLocal();
        unit.commit();
    } catch (...) {
        // The transaction object has already been destroyed when this block runs, so the reload
        // happens outside it. The error is passed on to the guard around the click.
        BotoesData();
        throw;
    }
    BotoesData();
}

// Runs inside the transaction of SB_GravarClick, after the post, and uses the server date and time
// which that method fetched. It does nothing when no currency is marked as local or when the date
// already has a rate for it.
void TF_Taxas::IncluiTaxaLocal()
{
    const int codigo = CodigoData();
    db::Connection& conn = session().connection();
    const int local = moeda::marcadas(conn).local;
    if (local <= 0)
        return;
    if (db::exists(conn, u"SELECT TxDt_Codigo from A_TaxasDet\nwhere TxDt_CodTaxa = :pp1\nand   TxDt_Moeda = :pp2"_s,
                   {{u"pp1"_s, codigo}, {u"pp2"_s, local}}))
        return;
    const TF_Constantes& c = session().constantes();
    db::Query& d = txDet();
    // A row can be appended only to an open query. Which date's rates are loaded does not matter,
    // since the link is set explicitly below.
    if (!d.active())
        CarregaTaxasDia();
    d.append();
    d.fieldByName(u"TxDt_CodTaxa"_s).setAsInteger(codigo);
    // Rates are in local units, so one unit of the local currency is worth exactly 1.
    d.fieldByName(u"TxDt_Taxa"_s).setAsFloat(1);
    d.fieldByName(u"TxDt_Moeda"_s).setAsInteger(local);
    d.fieldByName(u"TxDt_Usuario"_s).setAsString(c.ENome);
    d.fieldByName(u"TxDt_UsuData"_s).setAsDate(c.HojeServidor);
    d.fieldByName(u"TxDt_UsuHora"_s).setAsDateTime(c.AgoraServidor);
    d.post();
}

// Drops a pending date if there is one, then reloads the rates of the row the query returns to.
void TF_Taxas::SB_CancelClick()
{
    db::Query& q = taxas();
    if (!navegando(q))
        q.cancel();
    BotoesData();
}

// Common path of the four movement buttons: move, then load the rates by the key of the row
// reached.
void TF_Taxas::Anda(registro::Movimento movimento)
{
    registro::anda(taxas(), MD, movimento);
    Panel1->setFocus();
    CarregaTaxasDia();
}

void TF_Taxas::SB_PrimeiroClick()
{
    Anda(registro::Movimento::Primeiro);
}

void TF_Taxas::SB_AnteriorClick()
{
    Anda(registro::Movimento::Anterior);
}

void TF_Taxas::SB_ProximoClick()
{
    Anda(registro::Movimento::Proximo);
}

void TF_Taxas::SB_UltimoClick()
{
    Anda(registro::Movimento::Ultimo);
}

// Refused while a date is pending, since the search is meant to start from a stored position.
// Afterwards the rates are reloaded whatever the search did, because it replaces the SQL of the
// shared rate query.
void TF_Taxas::BitBtn2Click()
{
    if (!navegando(taxas())) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    {
        TF_TaxasPre pre(this);
        ui::showModal(pre);
    }
    Panel1->setFocus();
    CarregaTaxasDia();
    // The reload leaves the rates browsing, so controls switched off by an unfinished insert or
    // edit are released.
    DBGrid1->setEnabled(true);
    DBMoeda1->setEnabled(true);
}

// Returning lets the navigator carry on; throwing SilentAbort stops the action after the user has
// been told why. The date is checked first and for all buttons.
void TF_Taxas::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    Panel1->setFocus();
    db::Query& d = txDet();
    auto para = [] { throw db::SilentAbort(); };
    // A rate belongs to a saved date.
    if (!navegando(taxas()) || CodigoData() < 1) {
        Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Incluir"_s) + u" "_s + GB_Ref->title());
        DBDateEdit1->setFocus();
        para();
    }
    switch (button) {
    case DBNavigator::nbInsert:
        if (!TemNivel(kDireitoIncluir))
            para();
        // A second insert is refused while a rate is still being entered.
        if (!navegando(d)) {
            Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
            para();
        }
        break;
    case DBNavigator::nbEdit:
        if (!d.active() || d.isEmpty() || d.fieldByName(u"TxDt_Codigo"_s).asInteger() < 1) {
            Informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
            para();
        }
        if (!TemNivel(kDireitoEditar))
            para();
        break;
    case DBNavigator::nbPost: {
        if (navegando(d))
            para();
        // A rate is a price: neither zero nor below it.
        if (d.fieldByName(u"TxDt_Taxa"_s).asFloat() <= 0) {
            Informa(Tr(u"Necessário"_s) + u" "_s + L_Taxa->text());
            DBEdit3->setFocus();
            para();
        }
        // Also catches a currency refused earlier as a duplicate, because ConfereMoedaTaxa sets
        // the field back to 0.
        if (d.fieldByName(u"TxDt_Moeda"_s).asInteger() == 0) {
            Informa(Tr(u"Necessário"_s) + u" "_s + Tr(u"Moeda"_s));
            DBMoeda1->setFocus();
            para();
        }
        // The combo is disabled while a saved rate is edited. The check is skipped then, as it
        // would find the very row being changed and refuse it.
        if (DBMoeda1->isEnabled() && !ConfereMoedaTaxa())
            para();
        PegaDataServidor();
        const TF_Constantes& c = session().constantes();
        d.fieldByName(u"TxDt_Usuario"_s).setAsString(c.ENome);
        d.fieldByName(u"TxDt_UsuData"_s).setAsDate(c.HojeServidor);
        d.fieldByName(u"TxDt_UsuHora"_s).setAsDateTime(c.AgoraServidor);
        break;
    }
    case DBNavigator::nbDelete:
        para(); // rates are never deleted here
        break;
    case DBNavigator::nbCancel:
        break;
    }
}

// Meant for a rate not stored yet: a row found for the same date and currency is therefore another
// one. It tells the user and clears the choice, so the post cannot go through until a new currency
// is picked.
bool TF_Taxas::ConfereMoedaTaxa()
{
    db::Query& d = txDet();
    const bool existe = db::exists(session().connection(),
                                   u"SELECT TxDt_Codigo from A_TaxasDet\nwhere TxDt_CodTaxa = :pp1\nand   TxDt_Moeda = :pp2"_s,
                                   {{u"pp1"_s, CodigoData()}, {u"pp2"_s, d.fieldByName(u"TxDt_Moeda"_s).asInteger()}});
    if (!existe)
        return true;
    Informa(Label1->text() + u" "_s + Tr(u"já existe"_s));
    d.fieldByName(u"TxDt_Moeda"_s).setAsInteger(0);
    return false;
}

// Runs after the action. A post reloads the rates, a new row receives the key of the current date,
// and the controls are then set from the resulting state.
void TF_Taxas::DBNavigator1Click(DBNavigator::Button button)
{
    db::Query& d = txDet();
    if (button == DBNavigator::nbPost)
        CarregaTaxasDia(); // re-sorted by symbol
    // The user does not enter this link; without it the rate would belong to no date and
    // CarregaTaxasDia would not find it.
    if (button == DBNavigator::nbInsert && d.state() == db::DsState::Insert)
        d.fieldByName(u"TxDt_CodTaxa"_s).setAsInteger(CodigoData());
    DBGrid1->setEnabled(navegando(d));
    // The currency of a saved rate never changes.
    DBMoeda1->setEnabled(button != DBNavigator::nbEdit);
}

// Returns true at once with nothing pending. Otherwise the user must confirm, and a yes cancels
// the pending rows before the form closes; other answers keep the form and the input as they are.
bool TF_Taxas::FormCloseQuery()
{
    Panel1->setFocus();
    db::Query& q = taxas();
    db::Query& d = txDet();
    // A pending rate is asked about as a pending date is, not dropped unseen.
    if (navegando(q) && navegando(d))
        return true;
    const int resposta = MD.execute(textoMsg(&TF_Msg::Ms_EditNao, "Edição não foi Gravada ou Cancelada.") + u"\r\r"_s
                                        + textoMsg(&TF_Msg::Ms_DesejaSair, "Deseja sair ?"),
                                    ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo);
    if (resposta != ui::mrYes)
        return false;
    // The queries outlive the form, so pending rows are cancelled here, the rate before the date
    // it belongs to.
    if (!navegando(d))
        d.cancel();
    if (!navegando(q))
        q.cancel();
    MostraModo();
    return true;
}

void TF_Taxas::SB_FecharClick()
{
    if (FormCloseQuery())
        done(Rejected);
}

