/*
 * Shows, recalculates, stores and prints the receipt held in the current row of the session's
 * shared qyRecibo. FormShow fills the grid through a temporary table, the payer and deposit
 * handlers change the row, and SB_RecalculaClick turns the cheque and cash amounts into totals and
 * enables the output buttons. Print and Save As first pass a row in insert state through
 * GravaRecibo, which numbers it, posts it and marks its slots in one transaction, and then build
 * the document from that same row in MontaReciboPDF. The insert state tells a new receipt from a
 * stored one, and SegundaVia carries that difference to the document.
 */
#include "billing/U_ReciboView.h"

#include "billing/CalculoRecibo.h"
#include "billing/GravaCobranca.h"
#include "billing/U_ReciboPDF.h"
#include "calendar/U_Periodo.h"
#include "company/U_EndFuncoes.h"
#include "company/U_EndTextos.h"
#include "company/U_Endereco.h"
#include "data/Slots.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "documents/Documents.h"
#include "lookups/U_ChamaClientePre.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Migrator.h"
#include "platform/db/Sql.h"
#include "platform/report/Output.h"
#include "platform/text/DateWords.h"
#include "platform/text/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "session/U_Funcao.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// The messages of these screens carry no language index: they are never
// translated.
constexpr int kSemIdioma = 0;

const QString kValor = u"###,###,##0.00"_s;
const QString kTaxa = u"###,###,##0.000000"_s;

// The values are the positions of the captions given to RG_Opcoes in the constructor, so
// "Digitado", the fourth caption, is 3. Reordering the captions without the enum would make
// RG_OpcoesClick fill the wrong payer.
enum Opcao { kOpCliente = 0, kOpDespachante = 1, kOpOutro = 2, kOpDigitado = 3 };

// The scratch table of the grid.
const db::TableLayout& layoutMostra()
{
    // The columns named in MontaTabelaRecibo's INSERT and in the grid's column list must exist in
    // this declared layout. The same layout names the table for creating, filling, reading and
    // dropping it.
    return TDataModule::declared(u"Recibo"_s);
}

QString campo(int n, const char* nome)
{
    // Joins the receipt's prefix, the slot number and a field name into a column name. Loops over
    // 1 to slot::Count use it to reach the same field of each slot.
    return slot::coluna(u"Rc"_s, n, QString::fromLatin1(nome));
}

// The symbol of a currency in the currency list, or "" when it is not there.
QString siglaNaLista(int moeda)
{
    // The search moves the cursor of the shared currency query and does not put it back. A closed
    // list gives the same empty symbol as an unknown code, so the grid row is still inserted.
    db::Query& m = session().cad1().qyMoeda;
    if (!m.active() || !m.locate(u"Mo_Codigo"_s, {moeda}))
        return {};
    return m.fieldByName(u"Mo_Sigla"_s).asString();
}

// The place and long date of the document, weekday and month in words:
// "dddd, d ' de ' mmmm ' de ' yyyy".
QString dataPorExtenso(const QDate& d)
{
    // An invalid date becomes an empty text. The day has no leading zero, so the 5th reads "5",
    // and two blanks stand on each side of "de".
    if (!d.isValid())
        return {};
    return text::weekdayName(d, 1) + u", "_s + QString::number(d.day()) + u"  de  "_s + text::monthName(d, 1)
        + u"  de  "_s + QString::number(d.year());
}

// Unicode capitals: "Lavação" reads "LAVAÇÃO".
QString maiusculas(const QString& s)
{
    return text::capitals(s);
}

// Creates an edit bound to the shared receipt source, so what it shows and changes is the current
// row of qyRecibo. Without a display format the field's own presentation stays, and without the
// flag the user can type in it.
ui::DBEdit* campoRecibo(QWidget* pai, const char* nome, const QString& coluna, bool somenteLeitura = false,
                        const QString& formato = {})
{
    auto* e = named(new ui::DBEdit(pai), nome);
    e->setDataSource(&session().serv().DS_Recibo);
    e->setDataField(coluna);
    if (!formato.isEmpty())
        e->setDisplayFormat(formato);
    if (somenteLeitura)
        e->setReadOnly(true);
    return e;
}

// The duplicate message of a slot received without a receipt of the process
// (written off by hand meanwhile): its date and time, no user.
QString MarcaRecebida(const recibo::Baixa& b)
{
    // Reads the process's additional-charges row again and takes the first covered slot with a
    // received date. The text ends in " por " with no name after it. If no covered slot has a
    // date, only the opening words come back.
    db::Query a(&session().connection());
    a.SQL = QStringList{u"SELECT * from S_Adicional"_s, u"where Adc_Codigo = :ppCod"_s};
    a.paramByName(u"ppCod"_s).setAsInteger(b.codAdicional);
    a.open();
    for (const recibo::SlotRecebido& s : b.cobertos) {
        const QDate dia = a.fieldByName(slot::coluna(u"Adc"_s, s.n, u"RecDt"_s)).asDate();
        if (db::dateSet(dia))
            return u"Recibo já foi emitido em "_s + text::formatDate(dia) + u" as "_s
                + text::formatTime(a.fieldByName(slot::coluna(u"Adc"_s, s.n, u"RecHr"_s)).asDateTime().time())
                + u" por "_s;
    }
    return u"Recibo já foi emitido em "_s;
}

// A field of the receipt in a form layout: its edit, column, caption,
// whether the user types it, and its display format.
struct Campo {
    // Points at the form's member pointer, not at an edit: poeCampos creates the widget and stores
    // it through this address. That is how one table both lays out the rows and fills members such
    // as DBEdit16.
    ui::DBEdit** edit;
    const char* nome;
    const char* coluna;
    const char* rotulo;
    bool somenteLeitura;
    QString formato;
};

// The array's size is deduced, so adding a row to a table is enough to add a field, and table
// order is screen order. The layout must already sit on a widget, because its parentWidget()
// becomes the parent of each edit and is null for a loose layout.
template <std::size_t N>
void poeCampos(QFormLayout& form, const Campo (&campos)[N])
{
    for (const Campo& c : campos) {
        *c.edit = campoRecibo(form.parentWidget(), c.nome, QString::fromLatin1(c.coluna), c.somenteLeitura, c.formato);
        form.addRow(QString::fromUtf8(c.rotulo), *c.edit);
    }
}

} // namespace

// ---------------------------------------------------------------------------

TF_ReciboView::TF_ReciboView(QWidget* owner)
    : ui::Form(owner, "F_ReciboView", u"Emissão de Recibo"_s), qyMostra(&session().connection())
{
    // The grid reads through its own query over the temporary table and not from the receipt,
    // whose values lie in numbered columns of a single row.
    qyMostra.setObjectName(u"qyMostra"_s);
    DS_Mostra.setDataSet(&qyMostra);
    TDM_Serv& serv = session().serv();

    auto* box = new QVBoxLayout(this);
    auto* botoes = new QHBoxLayout;
    SB_Recalcula = ui::textButton(this, "SB_Recalcula", u"Recalcula"_s, u"Recalcula"_s);
    SB_Impressao = ui::textButton(this, "SB_Impressao", u"Print"_s, u"Print"_s);
    SB_SaveAs = ui::textButton(this, "SB_SaveAs", u"Save As..."_s, u"Save As..."_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SBFechar = ui::textButton(this, "SBFechar", u"Fechar"_s, u"Fechar"_s);
    for (QToolButton* b : {SB_Recalcula, SB_Impressao, SB_SaveAs, SB_Calculadora, SB_Calendario, SBFechar})
        botoes->addWidget(b);
    botoes->addStretch();
    L_Loc = named(new QLabel(this), "L_Loc");
    // Room for the largest amount from the start; a recalculated total then
    // never widens the window.
    L_Loc->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The width is measured with the local currency symbol in front of a large negative amount,
    // since a refund has a minus sign. The Ignored policy below makes the layout disregard the
    // text's own width, which leaves this minimum as the only lower bound.
    L_Loc->setMinimumWidth(L_Loc->fontMetrics().horizontalAdvance(session().constantes().EdLocSigla
                                                                   + u" -999.999.999,99"_s));
    L_Loc->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    botoes->addWidget(L_Loc);
    box->addLayout(botoes);
    // Who pays and the receipt's own data on the left, what was received and
    // the totals on the right, so the screen fits a laptop's.
    auto* colunas = new QHBoxLayout;
    auto* esquerda = new QVBoxLayout;
    auto* direita = new QVBoxLayout;
    colunas->addLayout(esquerda, 1);
    colunas->addLayout(direita, 1);
    box->addLayout(colunas);

    auto* topo = new QFormLayout;
    // The payer's name is read-only here and changes through RG_Opcoes. faltaCliente reads this
    // edit's text to decide whether the receipt has a payer.
    DBEdit12 = named(new ui::DBEdit(this), "DBEdit12");
    DBEdit12->setDataSource(&serv.DS_Recibo);
    DBEdit12->setDataField(u"Rc_ClienteRazao"_s);
    DBEdit12->setCharCase(ui::DBEdit::Upper);
    DBEdit12->setReadOnly(true);
    DBEdit10 = named(new ui::DBEdit(this), "DBEdit10");
    DBEdit10->setDataSource(&serv.DS_Serv);
    DBEdit10->setDataField(u"Sv_Referencia"_s);
    DBEdit10->setReadOnly(true);
    topo->addRow(u"CLIENTE"_s, DBEdit12);
    topo->addRow(u"Processo"_s, DBEdit10);
    esquerda->addLayout(topo);

    RG_Opcoes = new ui::RadioGroup(u"RG_Opcoes"_s, u"Opções:"_s,
                                   {u"Cliente"_s, u"Despachante"_s, u"Outro"_s, u"Digitado"_s}, 2, this);
    // The selection is set before itemClicked is connected further down, so opening the screen
    // does not run RG_OpcoesClick and leaves the row's payer untouched.
    RG_Opcoes->setItemIndex(kOpCliente);
    esquerda->addWidget(RG_Opcoes);
    auto* desp = new QHBoxLayout;
    // This name is free text that belongs to the screen alone. It is printed as the broker but is
    // not written to the process or to the receipt.
    Edit3 = named(new QLineEdit(this), "Edit3");
    ui::forceUpperCase(Edit3);
    SB_Despachante = ui::textButton(this, "SB_Despachante", u"Despachante"_s, u"Despachante"_s);
    desp->addWidget(Edit3);
    desp->addWidget(SB_Despachante);
    esquerda->addLayout(desp);

    GroupBox3 = named(new QGroupBox(u"Recebimento:"_s, this), "GroupBox3");
    // With a focus policy the group box keeps the focus it is given; without one, a QGroupBox
    // passes it on to a child. SB_RecalculaClick relies on this to take the focus away from an
    // edit in the middle of typing.
    GroupBox3->setFocusPolicy(Qt::StrongFocus);
    auto* receb = new QFormLayout(GroupBox3);
    const Campo recebimento[] = {{&DBEdit1, "DBEdit1", "Rc_Cheque", "Nr. Cheque", false, {}},
                                 {&DBEdit2, "DBEdit2", "Rc_Banco", "Banco", false, {}},
                                 {&DBEdit4, "DBEdit4", "Rc_Pagamento", "Pagamento", true, u"dd/MM/yyyy"_s},
                                 {&DBEdit5, "DBEdit5", "Rc_VlRecibo", "Valor Recebido", true, kValor},
                                 {&DBEdit17, "DBEdit17", "Rc_ValorCheque", "Valor Cheque", false, kValor},
                                 {&DBEdit16, "DBEdit16", "Rc_Dinheiro", "Valor Dinheiro", false, kValor}};
    poeCampos(*receb, recebimento);
    direita->addWidget(GroupBox3);

    auto* deposito = new QHBoxLayout;
    // The first option stands for true and the second for false, which is why DBRG_DepCCClick
    // treats index 0 as "deposit chosen".
    DBRG_DepCC = new ui::DBRadioGroup(u"DBRG_DepCC"_s, u"C/C"_s, {u"Sim"_s, u"Não"_s}, {true, false}, 2, this);
    DBRG_DepCC->setDataSource(&serv.DS_Recibo);
    DBRG_DepCC->setDataField(u"Rc_DepCC"_s);
    // Starts read-only. FormShow and DBRG_DepCCClick unlock it while a deposit is chosen.
    DBDateEdit1 = campoRecibo(this, "DBDateEdit1", u"Rc_DepCCData"_s, true, u"dd/MM/yyyy"_s);
    DBRadioGroup2 =
        new ui::DBRadioGroup(u"DBRadioGroup2"_s, u"Docs"_s, {u"Sim"_s, u"Não"_s}, {true, false}, 2, this);
    DBRadioGroup2->setDataSource(&serv.DS_Recibo);
    DBRadioGroup2->setDataField(u"Rc_Documento"_s);
    deposito->addWidget(DBRG_DepCC);
    deposito->addWidget(new QLabel(u"Depósito C/C:"_s, this));
    deposito->addWidget(DBDateEdit1);
    deposito->addWidget(DBRadioGroup2);
    direita->addLayout(deposito);

    GroupBox8 = named(new QGroupBox(u"Valores:"_s, this), "GroupBox8");
    auto* valores = new QFormLayout(GroupBox8);
    const Campo totais[] = {{&DBEdit6, "DBEdit6", "Rc_VlParcial", "Valor Parcial", true, kValor},
                            {&DBEdit7, "DBEdit7", "Rc_Arredonda", "Arredondamento", true, kValor},
                            {&DBEdit8, "DBEdit8", "Rc_VlTotal", "Valor Total", true, kValor},
                            {&DBEdit9, "DBEdit9", "Rc_Retencao", "Reten. / Adianta", true, kValor}};
    poeCampos(*valores, totais);
    direita->addWidget(GroupBox8);

    auto* emissao = new QFormLayout;
    // The document's date is parsed back from this edit's text in MontaReciboPDF, so a change in
    // how the text is written also changes what gets printed.
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setReadOnly(true);
    DBEdit14 = campoRecibo(this, "DBEdit14", u"Rc_Usuario"_s, true);
    DBEdit15 = campoRecibo(this, "DBEdit15", u"Rc_NrRecibo"_s, true);
    emissao->addRow(u"Data Recibo:"_s, Edit1);
    emissao->addRow(u"Emissão:"_s, DBEdit14);
    emissao->addRow(u"Nr. Recibo:"_s, DBEdit15);
    esquerda->addLayout(emissao);
    esquerda->addStretch();
    direita->addStretch();

    L_Q = named(new QLabel(this), "L_Q");
    auto* linhaQ = new QHBoxLayout;
    linhaQ->addWidget(new QLabel(u"#"_s, this));
    linhaQ->addWidget(L_Q);
    linhaQ->addStretch();
    box->addLayout(linhaQ);
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"Re_Seq"_s, u"#"_s, 30), ui::gridColumn(u"Re_Nome"_s, u"Nome"_s, 200),
                         ui::gridColumn(u"Re_Valor"_s, u"Valor Original"_s, 100, kValor),
                         ui::gridColumn(u"Re_Moeda"_s, u"$"_s, 40),
                         ui::gridColumn(u"Re_Taxa"_s, u"Taxa"_s, 100, kTaxa),
                         ui::gridColumn(u"Re_Real"_s, u"Real"_s, 100, kValor)});
    DBGrid1->setDataSource(&DS_Mostra);
    box->addWidget(DBGrid1);
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    box->addWidget(StatusBar1);

    // Takes a member function, so the buttons with a handler of their own share one way of being
    // connected and guarded. Passing this as the context ends the connection together with the
    // screen.
    auto liga = [this](QToolButton* b, void (TF_ReciboView::*f)()) {
        connect(b, &QToolButton::clicked, this, ui::guard([this, f] { (this->*f)(); }));
    };
    liga(SB_Recalcula, &TF_ReciboView::SB_RecalculaClick);
    liga(SB_Impressao, &TF_ReciboView::SB_ImpressaoClick);
    liga(SB_SaveAs, &TF_ReciboView::SB_SaveAsClick);
    liga(SB_Despachante, &TF_ReciboView::SB_DespachanteClick);
    liga(SBFechar, &TF_ReciboView::SBFecharClick);
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(RG_Opcoes, &ui::RadioGroup::itemClicked, this, ui::guard([this](int) { RG_OpcoesClick(); }));
    connect(DBRG_DepCC, &ui::RadioGroup::itemClicked, this, ui::guard([this](int) { DBRG_DepCCClick(); }));
    // Every output rests on a recalculation of the amounts on screen.
    for (ui::DBEdit* e : {DBEdit16, DBEdit17})
        connect(e, &QLineEdit::textEdited, this, [this] { BloqueiaImpressao(); });
    // No registerTexts(): the receipt screens show their texts as written.
}

TF_ReciboView::~TF_ReciboView()
{
    // The query reads from the temporary table, so it has to be closed before the table is
    // dropped.
    qyMostra.close();
    ui::runGuarded([] { db::dropTempTable(session().connection(), layoutMostra()); });
}

db::Query& TF_ReciboView::recibo()
{
    // The query belongs to the session's data module and not to this screen, so values set here
    // stay in its row until they are posted or cancelled.
    return session().serv().qyRecibo;
}

bool TF_ReciboView::inserindo()
{
    // True for a new receipt until GravaRecibo posts it. After the post the same row counts as
    // stored, so later steps neither save it again nor discard it.
    return recibo().state() == db::DsState::Insert;
}

void TF_ReciboView::mostraErro(const QString& texto)
{
    MD.execute(texto, ui::mkError, kSemIdioma);
}

void TF_ReciboView::informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, kSemIdioma);
}

bool TF_ReciboView::pergunta(const QString& texto)
{
    return MD.execute(texto, ui::mkConfirmation, kSemIdioma, ui::Buttons::YesNo) == ui::mrYes;
}

void TF_ReciboView::FormShow()
{
    TDM_Serv& serv = session().serv();
    // 1. The broker, or the client when the process has none.
    const int desp = db::currentValue(serv.qyServ, u"Sv_DespCod"_s).toInt();
    const int cli = db::currentValue(serv.qyServ, u"Sv_ClienteCod"_s).toInt();
    // A broker code of 1 or more wins; otherwise the client's code is looked up. With broker 0 and
    // client 42, for example, the name of client 42 is shown and later printed as the broker,
    // unless the user changes it.
    Edit3->setText(session()
                       .connection()
                       .scalar(u"SELECT Cl_Nome from Cliente\nwhere Cl_Codigo = :ppDesp"_s,
                               {{u"ppDesp"_s, desp >= 1 ? desp : cli}})
                       .toString()
                       .toUpper());
    // 2. The deposit date is typed only while a deposit is chosen.
    DBDateEdit1->setReadOnly(!(inserindo() && recibo().fieldByName(u"Rc_DepCC"_s).asBoolean()));
    // 3.
    MontaTabelaRecibo();
}

// Rebuilds the grid's rows from the receipt and the notice. The slots come first and the notice's
// lines after them, and the sequence number keeps that order when the table is read back.
void TF_ReciboView::MontaTabelaRecibo()
{
    db::Connection& c = session().connection();
    TDM_Serv& serv = session().serv();
    // The query may still be open on the table from an earlier call, so it is closed before the
    // table is created again.
    qyMostra.close();
    db::createTempTable(c, layoutMostra());
    const QString tabela = layoutMostra().engineName();
    const QString insere = u"INSERT INTO "_s + tabela
        + u" (Re_Seq, Re_Nome, Re_Valor, Re_Moeda, Re_Taxa, Re_Real) values "
          u"(:Re_Seq, :Re_Nome, :Re_Valor, :Re_Moeda, :Re_Taxa, :Re_Real)"_s;
    // Counts inserted rows, not slots. With slots 1 and 4 filled and one notice line, the rows are
    // numbered 1, 2 and 3, and L_Q shows 3.
    int seq = 0;
    auto linha = [&](const QString& nome, double valor, int moeda, double taxa, double real) {
        c.exec(insere, {{u"Re_Seq"_s, ++seq},
                        {u"Re_Nome"_s, nome},
                        {u"Re_Valor"_s, valor},
                        {u"Re_Moeda"_s, siglaNaLista(moeda)},
                        {u"Re_Taxa"_s, taxa},
                        {u"Re_Real"_s, real}});
    };
    db::Query& rc = recibo();
    for (int n = 1; n <= slot::Count; ++n) {
        const double valor = rc.fieldByName(campo(n, "Valor")).asFloat();
        // The grid chooses slots by their amount in the charge's currency, while the document
        // chooses them by the local amount. A slot with an amount but a local value of zero is
        // therefore listed here and not printed.
        if (valor == 0)
            continue;
        // The name comes from the current additional-charges row. The document takes it from the
        // receipt's own column instead.
        linha(db::currentValue(serv.qyAdicional, slot::coluna(u"Adc"_s, n, u"Nome"_s)).toString(), valor,
              rc.fieldByName(campo(n, "Moeda")).asInteger(), rc.fieldByName(campo(n, "Taxa")).asFloat(),
              rc.fieldByName(campo(n, "Real")).asFloat());
    }
    for (const recibo::LinhaAberta& l :
         recibo::LinhasDaCobranca(c, db::currentValue(serv.qyCobra, u"Cob_Codigo"_s).toInt()))
        if (l.valor != 0)
            linha(l.nome, l.valor, l.moeda, l.taxa, l.real());
    qyMostra.SQL = QStringList{u"SELECT * from "_s + tabela, u"ORDER BY Re_Seq"_s};
    qyMostra.open();
    L_Q->setText(QString::number(seq));
}

// ---- payer ------------------------------------------------------------------

void TF_ReciboView::preencheClienteDe(db::Query& q)
{
    db::Query& rc = recibo();
    // Copies code, short name and full name together, so the three never describe different
    // clients. The query must carry these three Cl_ columns, and the receipt has to be in insert
    // or edit state, which RG_OpcoesClick checks before getting here.
    rc.fieldByName(u"Rc_ClienteCod"_s).setAsInteger(q.fieldByName(u"Cl_Codigo"_s).asInteger());
    rc.fieldByName(u"Rc_ClienteFanta"_s).setAsString(q.fieldByName(u"Cl_Fanta"_s).asString());
    rc.fieldByName(u"Rc_ClienteRazao"_s).setAsString(q.fieldByName(u"Cl_Nome"_s).asString());
}

void TF_ReciboView::preencheCliente(int codigo)
{
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Cl_Codigo, Cl_Fanta, Cl_Nome from Cliente"_s, u"where Cl_Codigo = :ppCli"_s};
    q.paramByName(u"ppCli"_s).setAsInteger(codigo);
    q.open();
    preencheClienteDe(q);
    q.close();
}

// Puts the chosen payer into the receipt row. Choices that end without a client, such as a
// dismissed search or a cancelled name dialog, leave the earlier payer in place.
void TF_ReciboView::RG_OpcoesClick()
{
    // An existing receipt keeps its payer.
    if (!inserindo() && recibo().state() != db::DsState::Edit)
        return;
    db::Query& serv = session().serv().qyServ;
    switch (RG_Opcoes->itemIndex()) {
    case kOpCliente:
        preencheCliente(db::currentValue(serv, u"Sv_ClienteCod"_s).toInt());
        break;
    case kOpDespachante: {
        const int desp = db::currentValue(serv, u"Sv_DespCod"_s).toInt();
        // Code 0 means the process has no broker. The selection is cleared so that the radio group
        // does not claim a payer that was not filled in.
        if (desp == 0) {
            informa(u"Não há Despachante cadastrado."_s);
            RG_Opcoes->clearSelection();
            return;
        }
        preencheCliente(desp);
        break;
    }
    case kOpOutro:
        if (!ChamaClientePre(this, u"Cliente"_s, [this](db::Query& escolhido) { preencheClienteDe(escolhido); }))
            informa(u"Não tem Cliente selecionado."_s);
        break;
    case kOpDigitado: {
        TF_ReciboNome nome(this);
        ui::showModal(nome);
        // The dialog reports through its hidden EditParam, which holds "OK" only after both names
        // were accepted. Closing it in another way leaves that text empty.
        if (nome.EditParam->text() == u"OK"_s) {
            db::Query& rc = recibo();
            // A typed payer has no client record, so the code becomes null and reads as 0.
            // SB_RecalculaClick accepts that only while the option "Digitado" is selected.
            rc.fieldByName(u"Rc_ClienteCod"_s).clear();
            rc.fieldByName(u"Rc_ClienteFanta"_s).setAsString(nome.Edit1->text());
            rc.fieldByName(u"Rc_ClienteRazao"_s).setAsString(nome.Edit2->text());
        }
        break;
    }
    default:
        break;
    }
}

void TF_ReciboView::SB_DespachanteClick()
{
    if (!ChamaClientePre(this, u"Despachante"_s, [this](db::Query& escolhido) {
            Edit3->setText(escolhido.fieldByName(u"Cl_Nome"_s).asString().toUpper());
        }))
        informa(u"Não tem Despachante selecionado."_s);
}

void TF_ReciboView::DBRG_DepCCClick()
{
    db::Query& rc = recibo();
    // Outside insert and edit the row must not be changed, so a click on a stored receipt has no
    // effect on the cheque number or the date.
    if (rc.state() != db::DsState::Insert && rc.state() != db::DsState::Edit)
        return;
    if (DBRG_DepCC->itemIndex() == 0) {
        // The cheque number doubles as the deposit mark. Choosing a deposit overwrites a number
        // typed before, and leaving the deposit clears both the mark and the date, so neither
        // stays behind on a cheque or cash receipt.
        rc.fieldByName(u"Rc_Cheque"_s).setAsString(u"DEP. C/C"_s);
        DBDateEdit1->setReadOnly(false);
    } else {
        rc.fieldByName(u"Rc_Cheque"_s).clear();
        rc.fieldByName(u"Rc_DepCCData"_s).clear();
        DBDateEdit1->setReadOnly(true);
    }
}

void TF_ReciboView::BloqueiaImpressao()
{
    SB_Impressao->setEnabled(false);
    SB_SaveAs->setEnabled(false);
}

// ---- recalculation ------------------------------------------------------------

void TF_ReciboView::SB_RecalculaClick()
{
    // Checks the payer and the amounts, calculates, and enables the outputs only at the end. Each
    // early return leaves before the rounding, total and retention fields are written, so a
    // refused confirmation does not put a new total in the row.
    db::Query& rc = recibo();
    db::Query& serv = session().serv().qyServ;
    const TF_Constantes& k = session().constantes();
    // A typed payer skips both client checks, because choosing it clears the client code that the
    // second check looks for.
    const bool digitado = RG_Opcoes->itemIndex() == kOpDigitado;
    // 1.-2.
    if (db::currentValue(serv, u"Sv_ClienteCod"_s).toInt() == 0 && !digitado) {
        mostraErro(u"Necessário cadastrar Cliente no Processo."_s);
        return;
    }
    if (rc.fieldByName(u"Rc_ClienteCod"_s).asInteger() == 0 && !digitado) {
        mostraErro(u"Necessário cadastrar Cliente para Recibo."_s);
        return;
    }
    // 3. A value being typed goes into its field.
    GroupBox3->setFocus();
    const double cheque = rc.fieldByName(u"Rc_ValorCheque"_s).asFloat();
    const double dinheiro = rc.fieldByName(u"Rc_Dinheiro"_s).asFloat();
    // 4.
    if (cheque + dinheiro == 0) {
        rc.fieldByName(u"Rc_VlRecibo"_s).setAsFloat(0);
        mostraErro(u"Necessário cadastrar Valor em Cheque ou Dinheiro."_s);
        return;
    }
    const recibo::Calculo calc = recibo::Calcula(
        rc.fieldByName(u"Rc_VlParcial"_s).asFloat(), rc.fieldByName(u"Rc_Adianta"_s).asFloat(),
        rc.fieldByName(u"Rc_Imposto"_s).asFloat(), cheque, dinheiro);
    // 5.
    rc.fieldByName(u"Rc_VlRecibo"_s).setAsFloat(calc.recebido);
    if (calc.recebido == 0 && !pergunta(u"Confirma Recibo com Valor Zero?"_s)) {
        DBEdit17->setFocus();
        return;
    }
    // 6.
    if (calc.total < 0 && !pergunta(u"Confirma Emissão de Devolução? "_s)) {
        DBEdit17->setFocus();
        return;
    }
    // 7.
    if (rc.fieldByName(u"Rc_DepCC"_s).asBoolean() && !db::dateSet(rc.fieldByName(u"Rc_DepCCData"_s).asDate())) {
        informa(u"Necessário Data do Depósito em C/C."_s);
        DBDateEdit1->setFocus();
        return;
    }
    // 8.
    rc.fieldByName(u"Rc_Arredonda"_s).setAsFloat(calc.arredonda);
    rc.fieldByName(u"Rc_VlTotal"_s).setAsFloat(calc.total);
    // The user confirmed a receipt of nothing (step 5): it stays a receipt,
    // told apart from the older rows whose total 0 meant cancelled.
    rc.fieldByName(u"Rc_ValorZero"_s).setAsBoolean(calc.total == 0);
    rc.fieldByName(u"Rc_Retencao"_s).setAsFloat(calc.retencao);
    // 9.-11.
    StatusBar1->showMessage(recibo::PorExtenso(calc.total, k.EdLocPais));
    L_Loc->setText(k.EdLocSigla + u" "_s + text::formatFloat(kValor, calc.total));
    SB_Impressao->setEnabled(true);
    SB_SaveAs->setEnabled(true);
}

// ---- saving -------------------------------------------------------------------

bool TF_ReciboView::ConfereReciboEmitido()
{
    // Looks for another receipt of the same process, not cancelled, that already covers one of
    // this receipt's slots. It stops at the first hit and leaves the text for the user in
    // MsgDuplicado, which is emptied first so that an older message cannot be shown.
    MsgDuplicado.clear();
    db::Query& rc = recibo();
    const int serv = rc.fieldByName(u"Rc_CodServico"_s).asInteger();
    db::Query q(&session().connection());
    for (int n = 1; n <= slot::Count; ++n) {
        if (rc.fieldByName(campo(n, "Valor")).asFloat() == 0)
            continue;
        q.close();
        // A column name cannot be a bound parameter, so the slot's column is put into the text and
        // each filled slot needs a query of its own. The receipt's own code is excluded because
        // GravaRecibo repeats this check after the row was posted.
        q.SQL = QStringList{u"SELECT"_s, u"Rc_Codigo, Rc_Usuario, Rc_UsuData, Rc_UsuHora"_s, u"from S_Recibo"_s,
                            u"where Rc_CodServico = :ppRes"_s, u"and NOT "_s + recibo::CanceladoSql(),
                            u"and "_s + campo(n, "Real") + u" <> 0"_s, u"and Rc_Codigo <> :ppProprio"_s,
                            u"ORDER BY Rc_Codigo"_s};
        q.paramByName(u"ppRes"_s).setAsInteger(serv);
        q.paramByName(u"ppProprio"_s).setAsInteger(rc.fieldByName(u"Rc_Codigo"_s).asInteger());
        q.open();
        // The code is tested instead of an end-of-data flag: no matching row leaves it at 0, and
        // the search goes on with the next slot.
        if (q.fieldByName(u"Rc_Codigo"_s).asInteger() > 0) {
            MsgDuplicado = u"Recibo já foi emitido em "_s + text::formatDate(q.fieldByName(u"Rc_UsuData"_s).asDate())
                + u" as "_s + text::formatTime(q.fieldByName(u"Rc_UsuHora"_s).asDateTime().time()) + u" por "_s
                + q.fieldByName(u"Rc_Usuario"_s).asString();
            return true;
        }
    }
    return false;
}

// Gives an empty text when the receipt may be written, otherwise the reason to show. It must run
// inside the open transaction, since the locks it takes last only as long as that. Keep the order
// process, then notice: units that lock in opposite orders can end up waiting for each other.
QString TF_ReciboView::RecusaDonos(db::Connection& c, int codServico, int codCobra)
{
    if (!cobranca::TravaProcesso(c, codServico))
        return u"Não tem Registro selecionado"_s;
    // A code of 0 means the process has no notice, so the lock on the process is enough.
    if (codCobra <= 0)
        return {};
    cobranca::TravaAviso(c, codCobra);
    // The state is read after the lock, so it cannot change between this check and the commit.
    if (cobranca::LeEstadoAviso(c, codCobra).cancelado)
        return Tr(u"Aviso"_s) + u" "_s + Tr(u"Cancelado"_s);
    return {};
}

void TF_ReciboView::reabreAdicional()
{
    db::Query& a = session().serv().qyAdicional;
    if (!a.active())
        return;
    // The key is kept because closing the query loses its position. Reading again picks up the
    // marks that GravaRecibo wrote through separate statements, and the search puts the cursor
    // back on the same row. An empty query gives no valid key, so nothing is searched.
    const QVariant chave = a.fieldByName(u"Adc_Codigo"_s).value();
    a.close();
    a.open();
    if (chave.isValid())
        a.locate(u"Adc_Codigo"_s, {chave});
}

void TF_ReciboView::descartaNovo()
{
    // Does nothing once the row is posted or already cancelled. It can therefore be called on
    // every way out, even twice, without touching a stored receipt.
    if (inserindo() || recibo().state() == db::DsState::Edit)
        recibo().cancel();
}

void TF_ReciboView::fecha()
{
    reabreAdicional();
    accept();
}

// Stores a new receipt and returns true, or returns false once the user was told why, the new row
// was dropped and the screen was closed. After false the caller must not go on to output. On an
// error it also drops the row and closes, then passes the exception on.
bool TF_ReciboView::GravaRecibo()
{
    db::Query& rc = recibo();
    auto duplicado = [this] {
        informa(MsgDuplicado);
        descartaNovo();
        fecha();
        return false;
    };
    // 1.-2. A slot another receipt of the process covers: nothing is written.
    if (ConfereReciboEmitido())
        return duplicado();
    // 3.
    SegundaVia = false;
    // Reached only for a new receipt, so this undoes the true set by the Print and Save As
    // handlers: the first output carries no second-copy mark.
    TF_Constantes& k = session().constantes();
    db::Connection& c = session().connection();
    try {
        // 4.-7. The number, the receipt and its marks are one unit: a slot
        // received by another workstation meanwhile takes all of it back, the
        // number included.
        db::Transaction unidade(c);
        // The process and the notice are held first: a notice cancelled or a
        // process deleted by another workstation is refused here, and their
        // cancellation or delete waits for this unit and reads this receipt.
        const int codCobra = db::currentValue(session().serv().qyCobra, u"Cob_Codigo"_s).toInt();
        if (const QString recusa = RecusaDonos(c, rc.fieldByName(u"Rc_CodServico"_s).asInteger(), codCobra);
            !recusa.isEmpty()) {
            MsgDuplicado = recusa;
            unidade.rollback();
            return duplicado();
        }
        TF_EndFuncoes(this).PegaNumeroRecibo();
        // Refreshes the server date and time that the next lines store. The same two values go
        // into the slot marks, so receipt and marks carry the same moment.
        PegaDataServidor();
        rc.fieldByName(u"Rc_Usuario"_s).setAsString(k.ENome);
        rc.fieldByName(u"Rc_UsuData"_s).setAsDate(k.HojeServidor);
        rc.fieldByName(u"Rc_UsuHora"_s).setAsDateTime(k.AgoraServidor);
        rc.post();
        // Gathers what the slot marks need. It is filled after the post, when the receipt's code
        // and number are in the row.
        recibo::Baixa b;
        b.codAdicional = db::currentValue(session().serv().qyAdicional, u"Adc_Codigo"_s).toInt();
        b.codCobra = codCobra;
        b.codRecibo = rc.fieldByName(u"Rc_Codigo"_s).asInteger();
        b.nrRecibo = rc.fieldByName(u"Rc_NrRecibo"_s).asString();
        b.moedaLocal = rc.fieldByName(u"Rc_TotalMD"_s).asInteger();
        b.usuario = k.ENome;
        b.hoje = k.HojeServidor;
        b.agora = k.AgoraServidor;
        // Only slots with a local amount are marked. If slots 2 and 5 hold 150.00 and 80.00 and
        // the others 0, the list gets two entries, numbered 2 and 5, each with its rate and
        // amount.
        for (int n = 1; n <= slot::Count; ++n)
            if (rc.fieldByName(campo(n, "Real")).asFloat() != 0)
                b.cobertos.push_back({n, rc.fieldByName(campo(n, "Taxa")).asFloat(), rc.fieldByName(campo(n, "Real")).asFloat()});
        if (!recibo::BaixaRecebidos(c, b)) {
            // Who received it is read inside the unit, where this receipt's
            // row still stands (it never counts as its own duplicate).
            if (!ConfereReciboEmitido())
                MsgDuplicado = MarcaRecebida(b);
            unidade.rollback();
            return duplicado();
        }
        unidade.commit();
    } catch (...) {
        // The unit is rolled back: no receipt, no marks, no number.
        descartaNovo();
        fecha();
        throw;
    }
    return true;
}

bool TF_ReciboView::faltaCliente()
{
    // Tests the name as displayed, so a typed payer without a client code also passes. True means
    // the name is missing and the user was already told.
    if (!DBEdit12->text().trimmed().isEmpty())
        return false;
    informa(u"Falta Cliente para Recibo."_s);
    return true;
}

void TF_ReciboView::SB_ImpressaoClick()
{
    // 1.-2.
    if (faltaCliente())
        return;
    TF_CopiasPrint copias(this);
    ui::showModal(copias);
    // Zero copies ends the print before anything is saved, so a new receipt stays open and without
    // a number.
    if (copias.RetornoCopias == 0)
        return;
    // 3.-4.
    SegundaVia = true;
    if (inserindo() && !GravaRecibo())
        return;
    // The document is built after saving, because it prints the number that GravaRecibo assigns.
    // If building or printing fails, the receipt stays stored and can be printed again as a second
    // copy.
    TF_ReciboPDF pdf;
    if (documents::fill([&] { MontaReciboPDF(pdf); })) {
        // 5.
        if (!copias.RetornoPreview.isEmpty())
            documents::preview(pdf.RLReport1, this);
        else
            for (int i = 0; i < copias.RetornoCopias; ++i)
                if (!documents::printOnce(pdf.RLReport1))
                    break;
    }
    // 6.
    fecha();
}

void TF_ReciboView::SB_SaveAsClick()
{
    // 1.-2.
    if (faltaCliente())
        return;
    SegundaVia = true;
    // 3.
    ui::FileDialogRequest pedido;
    pedido.title = u"Salvar Como"_s;
    pedido.filter = u"Arquivos em PDF |*.PDF"_s;
    pedido.defaultExtension = u"*.pdf"_s;
    // The name is proposed before GravaRecibo assigns a number, so for a new receipt it is built
    // from whatever the number field shows at this point.
    pedido.fileName = recibo::NomeArquivo(DBEdit15->text(),
                                          db::currentValue(session().serv().qyServ, u"Sv_Referencia"_s).toString());
    const QString arquivo = ui::askSaveFile(pedido, this);
    // 4.
    if (!arquivo.isEmpty() && (!inserindo() || GravaRecibo())) {
        TF_ReciboPDF pdf;
        QString erro;
        if (documents::fill([&] { MontaReciboPDF(pdf); }, u"Erro ao gerar arquivo PDF."_s)) {
            if (report::savePdf(pdf.RLReport1, arquivo, &erro))
                informa(u"Arquivo gerado com sucesso."_s);
            else
                mostraErro(u"Erro ao gerar arquivo PDF."_s);
        }
    } else if (!arquivo.isEmpty()) {
        return; // the duplicate closed the screen already
    }
    // 5. A new receipt not saved is discarded with the screen.
    descartaNovo();
    fecha();
}

void TF_ReciboView::SBFecharClick()
{
    descartaNovo();
    accept();
}

bool TF_ReciboView::FormCloseQuery()
{
    // Covers closing by the window itself, which does not pass through the Close button. The
    // shared query must not be left with a half-entered receipt for the next screen.
    descartaNovo();
    return true;
}

// ---- the document -----------------------------------------------------------------

void TF_ReciboView::MontaReciboPDF(TF_ReciboPDF& pdf)
{
    // Fills the report from the receipt row, the process and the company settings. The receipt
    // should be posted by then, since number, amounts and date are taken as they stand in the row,
    // and SegundaVia must already be set.
    TF_Constantes& k = session().constantes();
    TDM_Serv& serv = session().serv();
    db::Query& rc = recibo();
    const QString sigla = k.EdLocSigla;
    // 1.
    pdf.PDF_Loc->text = sigla;
    pdf.Tit_VlrLocal->text = u"VALOR EM "_s + sigla;
    // 2.
    for (report::Memo* m : {pdf.PDF_TxNome, pdf.PDF_TxVlrOri, pdf.PDF_TxMdOri, pdf.PDF_Taxa, pdf.PDF_TxVlrLocal,
                            pdf.PDF_FinalNome, pdf.PDF_FinalValor})
        m->clear();
    for (report::Label* l : {pdf.PDF_Desp, pdf.PDF_Cliente, pdf.PDF_Valor2, pdf.PDF_Extenso, pdf.PDF_Banco,
                             pdf.PDF_Cheque, pdf.PDF_Assinatura, pdf.PDF_Depto, pdf.PDF_FoneFax})
        l->text.clear();
    // 3. The header.
    {
        const TF_Endereco endereco;
        // The heading texts are read from the session right after this call, so it has to come
        // first. They are then combined with the image, registration and care-of text of the local
        // company object.
        MontaCabecalho(endereco, QString());
        const EnderecoVars& v = session().endereco;
        QString terceira = v.CabDocumento;
        if (!endereco.EditINSCR.trimmed().isEmpty())
            terceira += u"    "_s + endereco.EditINSCR;
        pdf.PDF_Image->setImage(endereco.ImageGeral);
        pdf.PDF_Razao->text = v.CabRazao;
        pdf.PDF_Tit1->text = v.CabEndereco;
        pdf.PDF_Tit2->text = v.CabFones;
        pdf.PDF_Tit3->text = terceira;
        pdf.PDF_CareOf->text = endereco.EditCareOf;
        pdf.PDF_Assinatura->text = v.CabRazao;
    }
    pdf.PDF_Depto->text = k.EAssinatura;
    if (!k.ECPF.isEmpty())
        pdf.PDF_FoneFax->text = u"C.P.F.: "_s + k.ECPF;
    CarregaAssinatura();
    pdf.RLI_Assina->setImage(session().funcao().Image_Assina);

    // 4. The body.
    const double total = rc.fieldByName(u"Rc_VlTotal"_s).asFloat();
    pdf.PDF_NrRecibo->text = rc.fieldByName(u"Rc_NrRecibo"_s).asString();
    pdf.Tit_Recibo->text = total >= 0 ? u"Recibo"_s : u"Devolução"_s;
    // A cancelled receipt prints the word "CANCELADO" in both amount positions instead of the
    // figure.
    const QString valor = recibo::Cancelado(rc) ? u"CANCELADO"_s : text::formatFloat(kValor, total);
    pdf.PDF_Valor1->text = valor;
    pdf.PDF_Valor2->text = valor;
    pdf.PDF_Data->text = text::placeAndDate(db::currentValue(serv.qyServ, u"Sv_FilialNome"_s).toString(),
                                            dataPorExtenso(text::parseDate(Edit1->text())));
    pdf.PDF_Ref->text = db::currentValue(serv.qyServ, u"Sv_Referencia"_s).toString();
    const QString refCli = db::currentValue(serv.qyServ, u"Sv_ClienteRef"_s).toString();
    pdf.RLL_RefCli->text = refCli;
    pdf.RLLabel4->text = refCli.isEmpty() ? QString() : u"REF. CLIENTE:"_s;
    // Takes the number from the process's first matching row by code. A null or non-numeric value
    // converts to 0, so the label stays empty instead of showing a caption with nothing after it.
    const QVariant ctrc = session().connection().scalar(
        u"SELECT Tchn_CTRC_Nr from S_TruckConheHouNac\nwhere Tchn_CodHouse = :pp1 ORDER BY Tchn_Codigo"_s,
        {{u"pp1"_s, db::currentValue(serv.qyServ, u"Sv_Codigo"_s).toInt()}});
    pdf.RLL_CTRC->text = ctrc.toLongLong() > 0 ? u"C.T.R.C. "_s + ctrc.toString() : QString();
    pdf.PDF_Cliente->text = rc.fieldByName(u"Rc_ClienteRazao"_s).asString();
    const QString despachante = Edit3->text().trimmed();
    pdf.Tit_Desp->text = despachante.isEmpty() ? QString() : u"DESPACHANTE:"_s;
    pdf.PDF_Desp->text = despachante;

    // 5. The lines: the slots, then the notice's open-ended lines.
    auto linha = [&pdf](const QString& nome, double valor, int moeda, double taxa, double real) {
        pdf.PDF_TxNome->add(maiusculas(nome));
        pdf.PDF_TxVlrOri->add(text::formatFloat(kValor, valor));
        pdf.PDF_TxMdOri->add(PegaSiglaMoeda(moeda));
        pdf.PDF_Taxa->add(text::formatFloat(kTaxa, taxa));
        pdf.PDF_TxVlrLocal->add(text::formatFloat(kValor, real));
    };
    for (int n = 1; n <= slot::Count; ++n)
        if (rc.fieldByName(campo(n, "Real")).asFloat() != 0)
            linha(rc.fieldByName(campo(n, "Nome")).asString(), rc.fieldByName(campo(n, "Valor")).asFloat(),
                  rc.fieldByName(campo(n, "Moeda")).asInteger(), rc.fieldByName(campo(n, "Taxa")).asFloat(),
                  rc.fieldByName(campo(n, "Real")).asFloat());
    for (const recibo::LinhaAberta& l : recibo::LinhasDaCobranca(
             session().connection(), db::currentValue(serv.qyCobra, u"Cob_Codigo"_s).toInt()))
        if (l.pgReal != 0)
            linha(l.nome, l.valor, l.moeda, l.taxa, l.pgReal);

    // 6. The totals, with their signs.
    auto soma = [&pdf](const QString& nome, double v) {
        pdf.PDF_FinalNome->add(nome);
        pdf.PDF_FinalValor->add(text::formatFloat(kValor, v));
    };
    soma(u"VALOR PARCIAL"_s, recibo::r2(rc.fieldByName(u"Rc_VlParcial"_s).asFloat()));
    // The zero test uses the same r2 value that is printed, so the line appears exactly when the
    // figure handed to the report is not zero.
    if (const double a = recibo::r2(rc.fieldByName(u"Rc_Adianta"_s).asFloat()); a != 0)
        soma(u"ADIANTAMENTO"_s, a);
    // The taxes are listed one by one, each under the name stored in the receipt, and only those
    // with a value. If the tax total is 0 after r2, the whole list is skipped, even when single
    // entries are filled.
    if (recibo::r2(rc.fieldByName(u"Rc_Imposto"_s).asFloat()) != 0)
        for (const char* g : {"SS", "CS", "IR", "PC", "OT"}) {
            const QString prefixo = u"Rc_"_s + QLatin1String(g);
            const double v = rc.fieldByName(prefixo + u"Valor"_s).asFloat();
            if (v != 0)
                soma(rc.fieldByName(prefixo + u"Nome"_s).asString(), v);
        }
    if (const double d = recibo::r2(rc.fieldByName(u"Rc_Arredonda"_s).asFloat()); d != 0)
        soma(u"ARREDONDAMENTO"_s, d);

    // 7.
    pdf.PDF_Extenso->text = u"("_s + recibo::PorExtenso(total, k.EdLocPais) + u")"_s;

    // 8. The footer band only with a footer text.
    pdf.RLB_Others->visible = false;
    {
        const TF_EndTextos textos;
        // A text set empty in the settings reads as one empty line: no footer.
        if (!textos.M_ObsRecibo.join(QString()).trimmed().isEmpty()) {
            pdf.RLB_Others->visible = true;
            pdf.PDF_DetOthers->lines = textos.M_ObsRecibo;
        }
    }

    // 9. Payment.
    pdf.PDF_VlrCheque->text = text::formatFloat(kValor, rc.fieldByName(u"Rc_ValorCheque"_s).asFloat());
    pdf.PDF_VlrDinheiro->text = text::formatFloat(kValor, rc.fieldByName(u"Rc_Dinheiro"_s).asFloat());
    pdf.PDF_Cheque->text = rc.fieldByName(u"Rc_Cheque"_s).asString();
    pdf.PDF_Banco->text = rc.fieldByName(u"Rc_Banco"_s).asString();
    const QDate deposito = rc.fieldByName(u"Rc_DepCCData"_s).asDate();
    pdf.Tit_DtPgto->text = db::dateSet(deposito) ? u"DATA PGTO:"_s : QString();
    pdf.PDF_DtPgto->text = db::dateSetText(deposito);

    // 10. Second-copy marks.
    if (SegundaVia) {
        pdf.PDF_NrRecibo->text += u" - 2ª VIA "_s;
        pdf.Tit_EmiOri->text = u"Emissão Original:"_s;
        pdf.PDF_EmiOri->text = text::formatDate(rc.fieldByName(u"Rc_Pagamento"_s).asDate());
    } else {
        pdf.Tit_EmiOri->text.clear();
        pdf.PDF_EmiOri->text.clear();
    }
}

// ---------------------------------------------------------------------------

TF_ReciboNome::TF_ReciboNome(QWidget* owner) : ui::Form(owner, "F_ReciboNome", u"Nome Recibo Exportação"_s)
{
    auto* box = new QVBoxLayout(this);
    GroupBox1 = named(new QGroupBox(u"NOME"_s, this), "GroupBox1");
    auto* campos = new QFormLayout(GroupBox1);
    Edit1 = named(new QLineEdit(GroupBox1), "Edit1");
    // The limits are 25 characters for the short name and 50 for the full name, so longer text
    // cannot reach the receipt row from this dialog.
    Edit1->setMaxLength(25);
    ui::forceUpperCase(Edit1);
    Edit2 = named(new QLineEdit(GroupBox1), "Edit2");
    Edit2->setMaxLength(50);
    ui::forceUpperCase(Edit2);
    campos->addRow(u"Fantasia:"_s, Edit1);
    campos->addRow(u"Razão Social:"_s, Edit2);
    box->addWidget(GroupBox1);
    // Never shown: it carries the dialog's result to RG_OpcoesClick, which compares its text with
    // "OK".
    EditParam = named(new QLineEdit(this), "EditParam");
    EditParam->hide();
    auto* botoes = new QHBoxLayout;
    SB_Confirma = ui::textButton(this, "SB_Confirma", u"Confirma"_s, u"Confirma"_s);
    SB_Cancela = ui::textButton(this, "SB_Cancela", u"Cancela"_s, u"Cancela"_s);
    botoes->addWidget(SB_Confirma);
    botoes->addWidget(SB_Cancela);
    box->addLayout(botoes);
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Cancela, &QToolButton::clicked, this, ui::guard([this] { SB_CancelaClick(); }));
}

void TF_ReciboNome::SB_ConfirmaClick()
{
    // Both names are required, because both are copied into the receipt. Blanks alone count as
    // empty, but the trimming is only for this test and the text is handed over as typed.
    const bool fantasia = !Edit1->text().trimmed().isEmpty();
    const bool razao = !Edit2->text().trimmed().isEmpty();
    if (fantasia && razao) {
        EditParam->setText(u"OK"_s);
        accept();
        return;
    }
    // Names the one field that is missing, or says that nothing was typed when both are. The
    // dialog stays open with its contents so the user can complete them.
    const QString falta = razao ? u"Necessário Fantasia."_s
        : fantasia              ? u"Necessário Razão Social."_s
                                : u"Não tem Nome Digitado."_s;
    MD.execute(falta, ui::mkInformation, kSemIdioma);
}

void TF_ReciboNome::SB_CancelaClick()
{
    // EditParam keeps its empty text, so the caller leaves the receipt's payer as it was.
    reject();
}

// Registers both dialogs under their class names. The string and the template argument of each
// call have to name the same class.
void registraTelasRecibo()
{
    registerScreen<TF_ReciboView>("TF_ReciboView");
    registerScreen<TF_ReciboNome>("TF_ReciboNome");
}
