/*
 * Shows the advances recorded for one process, adds new ones and exports the current one to a
 * workbook. AbreAdiantamentos opens the shared query TDM_Serv.qyAdianta on a process code, hands
 * the code and texts to the screen and runs it modally, so those fields must be filled before
 * FormShow. The bound controls write straight into the query's current row, while the totals and
 * the balance come from separate queries on S_Adianta. A new advance goes from SB_IncluirClick
 * through the checks of ConfereAdiantamento to SB_GravarClick, which makes the bank entry of a
 * deposit and posts the row in one unit. Botoes derives the enabled controls from the query's
 * state and has to run again after each change of it.
 */
#include "billing/U_AdicionalAdianta.h"

#include "billing/CalculoCobranca.h"
#include "billing/ExcelAdiantamento.h"
#include "calendar/U_Periodo.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "bank/U_LancaBanco.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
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
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using cadastro::textoMsg;
using registro::Movimento;

namespace {

// The query belongs to the session's data module and not to the screen, so its SQL, its current
// row and its edit state outlive the screen and are shared with whoever else uses it.
db::Query& qyAdianta()
{
    return session().serv().qyAdianta;
}

QString campoAdianta(const char* nome)
{
    return db::currentText(qyAdianta(), QLatin1String(nome));
}

} // namespace

// Every bound control hangs on DS_Adianta, which already has its query open when AbreAdiantamentos
// builds the screen. Currency names are not known to the layout here; FormShow puts them in.
TF_AdicionalAdianta::TF_AdicionalAdianta(QWidget* owner)
    : ui::Form(owner, "F_AdicionalAdianta", u"Adiantamento de Numerário"_s)
{
    db::DataSource* fonte = &session().serv().DS_Adianta;

    Panel1 = ui::named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before a save, so that no edit keeps text
    // that has not reached the row.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Incluir = ui::textButton(Panel1, "SB_Incluir", u"Incluir"_s, u"Incluir novo registro"_s);
    SB_Gravar = ui::textButton(Panel1, "SB_Gravar", u"Gravar"_s, u"Grava Alteração"_s);
    SB_Cancelar = ui::textButton(Panel1, "SB_Cancelar", u"Cancelar"_s, u"Cancela Alteração"_s);
    SB_Excel = ui::textButton(Panel1, "SB_Excel", u"Excel"_s, u"Excel"_s);
    BB_Fechar = ui::textButton(Panel1, "BB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* painel = new QHBoxLayout(Panel1);
    for (QWidget* w : {SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo, SB_Calendario, SB_Calculadora})
        painel->addWidget(w);
    painel->addSpacing(8);
    for (QWidget* w : {SB_Incluir, SB_Gravar, SB_Cancelar, SB_Excel})
        painel->addWidget(w);
    painel->addStretch();
    painel->addWidget(BB_Fechar);

    auto campo = [&](QWidget* pai, const char* nome, const char* coluna) {
        auto* e = ui::named(new ui::DBEdit(pai), nome);
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(coluna));
        return e;
    };
    Ed_Res = ui::named(new QLineEdit(this), "Ed_Res");
    Ed_Res->setReadOnly(true);
    // Carries the process code as text. It is the key of the totals and of the balance check, and
    // the Adt_CodServico of a new advance; an empty or non-numeric text reads as 0.
    EdCodRes = ui::named(new QLineEdit(this), "EdCodRes");
    EdCodRes->hide();
    // Used only for the client text handed to the Excel export.
    EdCliente = ui::named(new QLineEdit(this), "EdCliente");
    EdCliente->hide();

    // The order of the items matters: item 0 stores true in Adt_DebCC and item 1 stores false.
    // DBRG_DepCCClick and Botoes test those positions, so swapping the captions would also mean
    // changing both.
    DBRG_DepCC = new ui::DBRadioGroup(u"DBRG_DepCC"_s, u"Dep. em C/C"_s, {u"Sim"_s, u"Não"_s}, {true, false}, 2, this);
    DBRG_DepCC->setDataSource(fonte);
    DBRG_DepCC->setDataField(u"Adt_DebCC"_s);

    GB_DetPgto = ui::named(new QGroupBox(u"Detalhes de Pagamento"_s, this), "GB_DetPgto");
    DBE_Banco = campo(GB_DetPgto, "DBE_Banco", "Adt_Banco");
    DBE_Cheque = campo(GB_DetPgto, "DBE_Cheque", "Adt_Cheque");
    DBE_Cheque->setCharCase(ui::DBEdit::Upper);
    auto* det = new QGridLayout(GB_DetPgto);
    ui::addLabeled(det, GB_DetPgto, {{"Banco", DBE_Banco, 0, 0, 1}, {"Cheque", DBE_Cheque, 1, 0, 1}});

    GB_Original = ui::named(new QGroupBox(u"Original"_s, this), "GB_Original");
    DBE_ValorOrig = campo(GB_Original, "DBE_ValorOrig", "Adt_ValorOrig");
    DBE_ValorOrig->setDisplayFormat(u"###,###,##0.00"_s);
    DBLookupComboBox1 = ui::named(new ui::DBLookupCombo(GB_Original), "DBLookupComboBox1");
    DBLookupComboBox1->setDataSource(fonte);
    DBLookupComboBox1->setDataField(u"Adt_Moeda"_s);
    DBLookupComboBox1->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
    auto* orig = new QGridLayout(GB_Original);
    ui::addLabeled(orig, GB_Original, {{"Valor", DBE_ValorOrig, 0, 0, 1}, {"Moeda", DBLookupComboBox1, 1, 0, 1}});

    GB_Convertido = ui::named(new QGroupBox(u"Convertido"_s, this), "GB_Convertido");
    DBE_Taxa = campo(GB_Convertido, "DBE_Taxa", "Adt_Taxa");
    DBE_Taxa->setDisplayFormat(u"###,###,##0.000000"_s);
    L_MD = ui::named(new QLabel(GB_Convertido), "L_MD");
    DBE_ValorReais = campo(GB_Convertido, "DBE_ValorReais", "Adt_ValorReais");
    DBE_ValorReais->setDisplayFormat(u"###,###,##0.00"_s);
    // Never typed: ConfereAdiantamento works it out from the rate and the original value at each
    // save.
    DBE_ValorReais->setReadOnly(true);
    auto* conv = new QGridLayout(GB_Convertido);
    ui::addLabeled(conv, GB_Convertido, {{"Taxa", DBE_Taxa, 0, 0, 1}});
    conv->addWidget(L_MD, 1, 0);
    conv->addWidget(DBE_ValorReais, 1, 1);

    DBE_Obs = campo(this, "DBE_Obs", "Adt_Obs");
    DBE_Data = campo(this, "DBE_Data", "Adt_Data");
    DBE_Data->setDisplayFormat(u"dd/MM/yyyy"_s);

    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    // The converted value must stay the first column, because FormShow retitles column 0 with the
    // local currency. The title given here only lasts until then.
    DBGrid1->setColumns({ui::gridColumn(u"Adt_ValorReais"_s, u"$ em Real"_s, 110, u"###,###,##0.00"_s),
                         ui::gridColumn(u"Cob_Numero"_s, u"Cobrança"_s, 130)});
    DBGrid1->setDataSource(fonte);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);

    GB_Total = ui::named(new QGroupBox(u"Total"_s, this), "GB_Total");
    pTotal = ui::named(new QLabel(GB_Total), "pTotal");
    pTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pTotal->setFrameShape(QFrame::StyledPanel);
    L_Qte = ui::named(new QLabel(GB_Total), "L_Qte");
    auto* tot = new QHBoxLayout(GB_Total);
    tot->addWidget(pTotal, 1);
    tot->addWidget(L_Qte);

    // Panel 0 tells who last changed the current advance and when, panel 1 the mode of the query.
    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* ficha = new QGridLayout;
    ficha->addWidget(new QLabel(u"RESERVA"_s, this), 0, 0);
    ficha->addWidget(Ed_Res, 0, 1);
    ficha->addWidget(DBRG_DepCC, 1, 0, 1, 2);
    ficha->addWidget(GB_DetPgto, 2, 0, 1, 2);
    ficha->addWidget(GB_Original, 3, 0, 1, 2);
    ficha->addWidget(GB_Convertido, 4, 0, 1, 2);
    ficha->addWidget(new QLabel(u"Observação"_s, this), 5, 0);
    ficha->addWidget(DBE_Obs, 5, 1);
    ficha->addWidget(new QLabel(u"Data"_s, this), 6, 0);
    ficha->addWidget(DBE_Data, 6, 1);
    auto* lista = new QVBoxLayout;
    lista->addWidget(DBGrid1, 1);
    lista->addWidget(GB_Total);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(ficha);
    corpo->addLayout(lista, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(corpo, 1);
    box->addWidget(StatusBar1);

    connect(SB_Primeiro, &QToolButton::clicked, this, ui::guard([this] { SB_PrimeiroClick(); }));
    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { SB_AnteriorClick(); }));
    connect(SB_Proximo, &QToolButton::clicked, this, ui::guard([this] { SB_ProximoClick(); }));
    connect(SB_Ultimo, &QToolButton::clicked, this, ui::guard([this] { SB_UltimoClick(); }));
    connect(SB_Incluir, &QToolButton::clicked, this, ui::guard([this] { SB_IncluirClick(); }));
    connect(SB_Gravar, &QToolButton::clicked, this, ui::guard([this] { SB_GravarClick(); }));
    connect(SB_Cancelar, &QToolButton::clicked, this, ui::guard([this] { SB_CancelarClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(BB_Fechar, &QToolButton::clicked, this, [this] { close(); });
    connect(DBRG_DepCC, &ui::RadioGroup::itemClicked, this, ui::guard([this](int i) { DBRG_DepCCClick(i); }));
    // The source signals a change of row or of data, and the last-change text follows it.
    connect(fonte, &db::DataSource::dataChanged, this, [this] { DS_AuxDataChange(); });
    // Recorded advances are never deleted, from the grid neither.
    listKeys({DBGrid1});
    registerTexts();
}

// The data source outlives the screen, so it is disconnected first: a signal arriving while the
// members are being destroyed would run DS_AuxDataChange on a half-destroyed object. The currency
// list is closed only when this screen opened it, and under the guard, since an exception leaving
// a destructor ends the program.
TF_AdicionalAdianta::~TF_AdicionalAdianta()
{
    disconnect(&session().serv().DS_Adianta, nullptr, this, nullptr);
    if (fechaMoedas_)
        ui::runGuarded([] { session().cad1().qyMoeda.close(); });
}

// Puts the local currency's name in the captions, then brings buttons, totals and status up to
// date. EdCodRes must be filled by now, as the totals are read by it.
void TF_AdicionalAdianta::FormShow()
{
    const QString moeda = session().constantes().EdLocNome;
    L_MD->setText(moeda);
    // This is a copy of the grid's columns, so the new title shows only once the list is set back.
    std::vector<ui::GridColumn> colunas = DBGrid1->columns();
    colunas[0].title = u"$  "_s + moeda;
    DBGrid1->setColumns(std::move(colunas));
    GB_Total->setTitle(Tr(u"Total"_s) + u"  "_s + moeda);
    // The charges screen keeps the currency list open; opened here, it closes
    // with the screen.
    if (!session().cad1().qyMoeda.active()) {
        session().cad1().AbreMoedasAtivas();
        fechaMoedas_ = true;
    }
    // The combo is filled after the currency query is certain to be open, whoever opened it.
    DBLookupComboBox1->reloadList();
    TotalizaAdiantamentos();
    Botoes();
    // Called by hand because the query was opened before this screen connected to its source, so
    // the first row gave no signal to it.
    DS_AuxDataChange();
    Panel1->setFocus();
}

bool TF_AdicionalAdianta::Navegando()
{
    return LinhaNavegando(qyAdianta());
}

void TF_AdicionalAdianta::MostraModo()
{
    StatusPanel[1]->setText(session().serv().ModoAdianta);
}

void TF_AdicionalAdianta::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// Sets the controls from the query's state and the deposit choice. While a row is being inserted,
// "Não" (index 1) opens bank and cheque for typing; "Sim" (index 0) keeps both read-only, and so
// does browsing whatever the choice.
void TF_AdicionalAdianta::Botoes()
{
    const bool navegando = Navegando();
    SB_Incluir->setEnabled(navegando);
    SB_Gravar->setEnabled(!navegando);
    SB_Cancelar->setEnabled(!navegando);
    // With the grid disabled, the user cannot leave a row in progress by picking another one in
    // the list.
    DBGrid1->setEnabled(navegando);
    // The deposit's bank comes from the bank entry; a cheque is typed.
    const bool cheque = !navegando && DBRG_DepCC->itemIndex() == 1;
    DBE_Banco->setReadOnly(!cheque);
    DBE_Cheque->setReadOnly(!cheque);
    MostraModo();
}

// Marks the chosen option in bold red and the other in navy. It reads the radio buttons and not
// the row, so it has to be called after they have changed.
void TF_AdicionalAdianta::CoresDeposito()
{
    for (int i = 0; i < DBRG_DepCC->count(); ++i) {
        QRadioButton* b = DBRG_DepCC->item(i);
        const bool escolhido = b->isChecked();
        QFont f = b->font();
        f.setBold(escolhido);
        b->setFont(f);
        b->setStyleSheet(escolhido ? u"color: red"_s : u"color: navy"_s);
    }
}

// Counts and sums the advances of the process in the table itself, billed or not, unlike
// ConfereSaldoAdiantamento, which leaves out the linked ones. A row still being inserted is not in
// the table, so it counts only after the post. With no advances the count is 0 and SUM gives null.
void TF_AdicionalAdianta::TotalizaAdiantamentos()
{
    db::Query q(&session().connection());
    q.cachedUpdates = false;
    q.SQL = {u"SELECT Count(*)Qte, SUM(Adt_ValorReais)Tot"_s, u"from S_Adianta"_s, u"where Adt_CodServico = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(EdCodRes->text().toInt());
    q.open();
    pTotal->setText(text::formatFloat(u"###,##0.00"_s, q.fieldByName(u"Tot"_s).asFloat()));
    L_Qte->setText(u"("_s + QString::number(q.fieldByName(u"Qte"_s).asInteger()) + u")"_s);
    q.close();
}

// Shows user, date and time of the last change of the current row. A row with no user yet, such as
// one just appended, clears the panel so that the previous row's text does not stay. Date and time
// are separate columns and are formatted apart.
void TF_AdicionalAdianta::DS_AuxDataChange()
{
    const QString usuario = campoAdianta("Adt_Usuario");
    if (usuario.isEmpty()) {
        StatusPanel[0]->clear();
        return;
    }
    const QVariant hora = db::currentValue(qyAdianta(), u"Adt_UsuHora"_s);
    StatusPanel[0]->setText(Tr(u"Alteração"_s) + u": "_s + u" "_s + usuario + u" - "_s
                            + text::formatDate(db::currentValue(qyAdianta(), u"Adt_UsuData"_s).toDate()) + u" - "_s
                            + hora.toDateTime().toString(u"HH:mm:ss"_s));
}

// ---------------------------------------------------------------- movement

void TF_AdicionalAdianta::SB_PrimeiroClick()
{
    AndaLinhaMaster(qyAdianta(), MD, Movimento::Primeiro);
}
void TF_AdicionalAdianta::SB_AnteriorClick()
{
    AndaLinhaMaster(qyAdianta(), MD, Movimento::Anterior);
}
void TF_AdicionalAdianta::SB_ProximoClick()
{
    AndaLinhaMaster(qyAdianta(), MD, Movimento::Proximo);
}
void TF_AdicionalAdianta::SB_UltimoClick()
{
    AndaLinhaMaster(qyAdianta(), MD, Movimento::Ultimo);
}

// ---------------------------------------------------------------- a new
// advance

void TF_AdicionalAdianta::SB_IncluirClick()
{
    Panel1->setFocus();
    if (!Navegando())
        return;
    db::Query& q = qyAdianta();
    // The row exists only in the query until SB_GravarClick posts it; SB_CancelarClick drops it.
    q.append();
    // Must come before HojeServidor is read, so that the proposed date is the server's day and not
    // the workstation's.
    PegaDataServidor();
    q.fieldByName(u"Adt_Data"_s).setAsDate(session().constantes().HojeServidor);
    // Ties the advance to the process. The list, the totals and the balance all filter on this
    // column, so a row without it would show in none of them.
    q.fieldByName(u"Adt_CodServico"_s).setAsInteger(EdCodRes->text().toInt());
    Botoes();
    CoresDeposito();
    TotalizaAdiantamentos();
}

// Changing the kind of payment discards the bank and cheque entered for the other kind. "Sim"
// leaves the bank empty, to be filled by LancaBancoAdiantamento at the save, and writes "DEP C/C"
// as the cheque; "Não" empties both and, through Botoes, opens them for typing. While browsing a
// click changes nothing here.
void TF_AdicionalAdianta::DBRG_DepCCClick(int item)
{
    db::Query& q = qyAdianta();
    if (Navegando())
        return;
    q.fieldByName(u"Adt_Banco"_s).clear();
    if (item == 0)
        q.fieldByName(u"Adt_Cheque"_s).setAsString(u"DEP C/C"_s);
    else
        q.fieldByName(u"Adt_Cheque"_s).clear();
    Botoes();
    CoresDeposito();
}

// Reports only the first missing item, then completes the row and checks the balance. It writes to
// the row: rate and converted value are set before the balance is checked, so they stay there when
// the balance refuses the save.
bool TF_AdicionalAdianta::ConfereAdiantamento()
{
    db::Query& q = qyAdianta();
    const QString sigla = DBLookupComboBox1->currentText();
    QString falta;
    // Tests for null and not for false: "Não" is a valid answer, only an unanswered question is
    // refused.
    if (q.fieldByName(u"Adt_DebCC"_s).isNull())
        falta = u" "_s + Tr(DBRG_DepCC->title()) + u" ("_s + Tr(u"Sim"_s) + u"/"_s + Tr(u"Não"_s) + u")"_s;
    else if (q.fieldByName(u"Adt_Data"_s).isNull())
        falta = u" "_s + Tr(u"Data"_s);
    else if (q.fieldByName(u"Adt_ValorOrig"_s).asFloat() == 0)
        falta = u" "_s + Tr(u"Valor"_s) + u" "_s + Tr(u"Original"_s);
    else if (q.fieldByName(u"Adt_Moeda"_s).asInteger() < 1)
        falta = u" "_s + Tr(u"Moeda"_s);
    else if (sigla != session().constantes().EdLocSigla && q.fieldByName(u"Adt_Taxa"_s).asFloat() == 0)
        falta = u" "_s + Tr(u"Taxa"_s);
    if (!falta.isEmpty()) {
        Informa(Tr(u"Necessário"_s) + falta);
        return false;
    }
    // The local currency needs no rate from the user, which is why the check above lets a zero
    // pass for it. The rate becomes 1 whatever was typed.
    if (sigla == session().constantes().EdLocSigla)
        q.fieldByName(u"Adt_Taxa"_s).setAsFloat(1);
    // Depends on the rate settled just above, so this must stay after it; for the local currency
    // the conversion then works with 1.
    q.fieldByName(u"Adt_ValorReais"_s)
        .setAsFloat(cobranca::reaisAdiantamento(q.fieldByName(u"Adt_Taxa"_s).asFloat(),
                                                q.fieldByName(u"Adt_ValorOrig"_s).asFloat()));
    return ConfereSaldoAdiantamento();
}

// Sums the saved advances of the process that are neither on a billing notice nor on a receipt,
// and lets cobranca::saldoAceita decide whether the new value fits. A null code and a 0 both mean
// not linked. With saved advances of 100 unlinked, 50 carrying an Adt_CodCobra of 7 and 30 with
// both codes 0, the sum is 130. The advance being inserted is not in it, as it is not posted yet;
// with nothing unlinked the sum is 0.
bool TF_AdicionalAdianta::ConfereSaldoAdiantamento()
{
    const double livre = session()
                             .connection()
                             .scalar(u"SELECT SUM(Adt_ValorReais)Tot\nfrom S_Adianta\nwhere "
                                     u"Adt_CodServico = :pp1\n"
                                     "and (Adt_CodCobra  is NULL or Adt_CodCobra  = 0)\n"
                                     "and (Adt_CodRecibo is NULL or Adt_CodRecibo = 0)"_s,
                                     {{u"pp1"_s, EdCodRes->text().toInt()}})
                             .toDouble();
    if (cobranca::saldoAceita(livre, qyAdianta().fieldByName(u"Adt_ValorReais"_s).asFloat()))
        return true;
    Informa(Tr(u"Valor Incorreto"_s));
    return false;
}

// Opens the bank entry already filled from the advance and returns false when the user leaves it
// without an entry. It must run inside the unit of SB_GravarClick and before the post, because it
// also sets Adt_Banco in the row.
bool TF_AdicionalAdianta::LancaBancoAdiantamento()
{
    db::Query& q = qyAdianta();
    const double valor = q.fieldByName(u"Adt_ValorReais"_s).asFloat();
    {
        TF_LancaBanco b(this);
        // The value travels as plain text with up to 15 significant digits: 1234567.89 goes as
        // "1234567.89", where the default of 6 digits would give "1.23457e+06". Edit1 gets the
        // same value formatted for reading.
        b.EdValor->setText(QString::number(valor, 'g', 15));
        b.Edit1->setText(text::formatFloat(u"###,##0.00"_s, valor));
        b.DEdData->setText(text::formatDate(q.fieldByName(u"Adt_Data"_s).asDate()));
        b.EdHist->setText(Ed_Res->text() + u" - "_s + Tr(u"Adiantamento"_s) + u" Serv"_s);
        b.EdCheque->setText(q.fieldByName(u"Adt_Cheque"_s).asString());
        b.EdRef1->setText(u"ADI"_s + Ed_Res->text());
        ui::showModal(b);
        if (!b.lancado())
            return false;
        // The bank's name comes from the entry actually made, so a deposit never relies on a typed
        // bank.
        q.fieldByName(u"Adt_Banco"_s).setAsString(b.lancado()->nome);
    }
    return true;
}

// Saves the advance being inserted. The checks and both questions come before the unit starts, so
// a refusal there writes nothing and leaves the row open for correction.
void TF_AdicionalAdianta::SB_GravarClick()
{
    Panel1->setFocus();
    if (Navegando() || !ConfereAdiantamento())
        return;
    db::Query& q = qyAdianta();
    const bool deposito = q.fieldByName(u"Adt_DebCC"_s).asBoolean();
    // A missing bank or cheque number is only asked about, and Yes saves the advance without it. A
    // deposit skips the question, since its bank is known only after the bank entry below.
    if (!deposito
        && (q.fieldByName(u"Adt_Banco"_s).asString().isEmpty() || q.fieldByName(u"Adt_Cheque"_s).asString().isEmpty())
        && MD.execute(Tr(u"Confirma"_s) + u" "_s + Tr(GB_DetPgto->title()) + u" ?"_s, ui::mkConfirmation, PegaIdioma(),
                      ui::Buttons::YesNo)
            != ui::mrYes)
        return;
    if (MD.execute(Tr(u"Dados válidos"_s) + u", "_s + Tr(u"Confirma ?"_s), ui::mkConfirmation, PegaIdioma(),
                   ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    PegaDataServidor();
    // The bank credit and the advance are one unit: a cancelled entry leaves
    // the advance unsaved, and an advance that cannot be written takes the
    // bank movement back with it.
    // A cancelled entry leaves the row being inserted; the buttons and the
    // totals follow the query whatever the outcome.
    GravaLinhaMaster(
        [&] {
            // Returning without the post is how a given-up bank entry ends the save. A cheque goes
            // straight on to the stamp.
            if (deposito && !LancaBancoAdiantamento())
                return;
            // The stamp changes the row, so it has to come before the post to be saved along with
            // it.
            CarimbaRegistro(q, u"Adt"_s);
            q.post();
        },
        [this] {
            Botoes();
            CoresDeposito();
            TotalizaAdiantamentos();
        });
}

// Gives up the row in progress; pressed while browsing, it only refreshes the screen.
void TF_AdicionalAdianta::SB_CancelarClick()
{
    Panel1->setFocus();
    if (!Navegando())
        qyAdianta().cancel();
    Botoes();
    CoresDeposito();
    TotalizaAdiantamentos();
}

bool TF_AdicionalAdianta::FormCloseQuery()
{
    return registro::confirmaSaida(qyAdianta(), MD, true);
}

// Exports the current advance only. It is refused during an insert because the export works from
// the code of a saved row.
void TF_AdicionalAdianta::SB_ExcelClick()
{
    if (!Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    SB_Excel->setEnabled(false);
    // Its destructor enables the button again on any way out, an exception included. Until then
    // the button stays disabled, so a second click cannot start another export.
    struct Religa {
        QToolButton* b;
        ~Religa()
        {
            b->setEnabled(true);
        }
    } religa{SB_Excel};
    const int codigo = CodigoLinha(qyAdianta(), u"Adt_Codigo"_s);
    // A failed workbook is told with the export folder; the button comes
    // back either way.
    excel::writeOrSay(
        MD, [&] { ExcelAdiantamento(codigo, TelaAdiantamento{Ed_Res->text(), EdCliente->text(), QString()}); },
        [] { return excel::Workbook::exportFolder(session().settings()); });
}

// Entry point of the screen. The query is shared, so it is closed and given its SQL anew for the
// process `codServico`, and closed again once the screen is gone.
void AbreAdiantamentos(QWidget* owner, int codServico, const QString& referencia, const QString& cliente)
{
    db::Query& q = qyAdianta();
    q.close();
    // The outer join keeps the advances that are on no billing notice; their Cob_Numero comes back
    // null. Ordering by code after the date gives advances of the same day a fixed order.
    q.SQL = {u"SELECT Adt_Codigo,"_s,
             u"Adt_DebCC, Adt_Taxa,    Adt_CodServico,"_s,
             u"Adt_Data,  Adt_Cheque,  Adt_CodRecibo,"_s,
             u"Adt_Moeda, Adt_Usuario, Adt_CodCobra,"_s,
             u"Adt_Banco, Adt_UsuData, Adt_ValorOrig,"_s,
             u"Adt_Obs,   Adt_UsuHora, Adt_ValorReais,"_s,
             u"Cob_Numero from S_Adianta"_s,
             u"LEFT OUTER JOIN S_Cobranca ON Adt_CodCobra = Cob_Codigo"_s,
             u"where Adt_CodServico = :pp1"_s,
             u"ORDER BY Adt_Data, Adt_Codigo"_s};
    q.paramByName(u"pp1"_s).setAsInteger(codServico);
    q.open();
    // Declared before the form so that it is destroyed after it: the screen goes first, then the
    // query closes, even when an exception ends the dialog.
    const db::CloseOnExit fecha(q);
    TF_AdicionalAdianta f(owner);
    // These three texts must be set before showModal, because showing the screen already reads the
    // process code for the totals.
    f.Ed_Res->setText(referencia);
    f.EdCodRes->setText(QString::number(codServico));
    f.EdCliente->setText(cliente);
    ui::showModal(f);
}
