/*
 * Shows the agent invoices found by the search and leads from the current row to its master or
 * process, the invoice itself, its settlement detail and an Excel workbook. The rows live in the
 * session's shared dataset, which has to be open before the window shows; the grid is bound to it
 * and each button works on its current row. A button handler first asks InvoiceAtual for a usable
 * code, then opens the other record and shows its screen. The export reads the rows in a separate
 * pass, and takes its head from the labels and the window title.
 */
#include "invoices/U_InvoiceRelatProcura.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Serv.h"
#include "data/U_DM_Inv.h"
#include "invoices/U_InvoiceRecebida.h"
#include "invoices/U_InvoiceRelatDet.h"
#include "invoices/U_InvoiceTotal.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Reserva.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// Looks the dataset up at each use, so no pointer to it is kept in the screen. The grid, the
// handlers and the row count all work on this one cursor.
db::Query& relatInvoices() { return session().inv().qyInvRelat; }

// The last column the workbook's look reaches (AK).
constexpr int kUltimaColunaInvRelat = 37;

} // namespace

// Turns the stored status into the word written in column H. "STANDY BY" is the spelling stored in
// the record and comes out as "STAND BY", untranslated. The comparisons are exact, so a value in
// another case or spelling falls through to the end.
QString StatusPlanilhaInvoice(const QString& status)
{
    if (status == u"APROVADO"_s)
        return Tr(u"Aprovado"_s).toUpper();
    if (status == u"REPROVADO"_s)
        return Tr(u"Reprovado"_s).toUpper();
    if (status == u"STANDY BY"_s)
        return u"STAND BY"_s;
    if (status == u"PROVISÃO"_s)
        return Tr(u"Provisão"_s).toUpper();
    // A status without a case above, BACEN or PROFIT for example, goes out as stored, and an empty
    // one stays empty.
    return status;
}

TF_InvoiceRelatProcura::TF_InvoiceRelatProcura(QWidget* owner)
    : ui::Form(owner, "F_InvoiceRelatProcura", u"Invoice - Relatório"_s)
{
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns({ui::gridColumn(u"Inv_NumeroInvoice"_s, u"Nr. Invoice"_s, 100),
                         ui::gridColumn(u"Inv_DataInvoice"_s, u"Data"_s, 80, u"dd/MM/yyyy"_s),
                         ui::gridColumn(u"Inv_InvoiceTot"_s, u"Valor"_s, 100, u"###,###,##0.00"_s),
                         ui::gridColumn(u"Mo_Sigla"_s, u"MD"_s, 40), ui::gridColumn(u"Inv_DebCre"_s, u"Nota"_s, 60),
                         ui::gridColumn(u"Inv_StatusTipo"_s, u"Status"_s, 90),
                         ui::gridColumn(u"Inv_AgenteNome"_s, u"Agente (Invoice)"_s, 200)});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid shows the shared cursor itself, so selecting a row is what decides the record the
    // buttons act on.
    DBGrid1->setDataSource(&session().inv().DS_InvRelat);
    listKeys({DBGrid1});

    auto* cab = named(new QGroupBox(this), "GB_Cabecalho");
    Label1 = named(new QLabel(u"Ordenado por:"_s, cab), "Label1");
    Label2 = named(new QLabel(cab), "Label2");
    Label3 = named(new QLabel(u"Filtro:"_s, cab), "Label3");
    Label4 = named(new QLabel(cab), "Label4");
    Label5 = named(new QLabel(u"Opção:"_s, cab), "Label5");
    Label6 = named(new QLabel(cab), "Label6");
    Label7 = named(new QLabel(u"Invoice:"_s, cab), "Label7");
    Label8 = named(new QLabel(cab), "Label8");
    Label10 = named(new QLabel(u"Quantidade:"_s, cab), "Label10");
    Label9 = named(new QLabel(cab), "Label9");
    Label12 = named(new QLabel(u"Data:"_s, cab), "Label12");
    Label13 = named(new QLabel(cab), "Label13");
    Label11 = named(new QLabel(cab), "Label11");
    auto* gc = new QGridLayout(cab);
    // The order here is the order on screen: three pairs down, then the next three to the right.
    // The fifth pair has index 4, so it lands in row 4 % 3 = 1 with its caption in column (4 / 3)
    // * 2 = 2 and its value in column 3.
    const std::pair<QLabel*, QLabel*> pares[] = {{Label3, Label4}, {Label5, Label6}, {Label7, Label8},
                                                 {Label1, Label2}, {Label12, Label13}, {Label10, Label9}};
    int linha = 0;
    for (const auto& [titulo, valor] : pares) {
        gc->addWidget(titulo, linha % 3, (linha / 3) * 2);
        gc->addWidget(valor, linha % 3, (linha / 3) * 2 + 1);
        ++linha;
    }
    // The six pairs fill rows 0 to 2, so this label takes row 3 across the four columns.
    gc->addWidget(Label11, 3, 0, 1, 4);
    gc->setColumnStretch(1, 1);
    gc->setColumnStretch(3, 1);

    SB_Processo = ui::textButton(this, "SB_Processo", u"Processo"_s, u"Processo"_s);
    SB_Invoice = ui::textButton(this, "SB_Invoice", u"Invoice"_s, u"Invoice"_s);
    SB_Detalhe = ui::textButton(this, "SB_Detalhe", u"Detalhe"_s, u"Detalhe"_s);
    SB_Excel = ui::textButton(this, "SB_Excel", u"Excel"_s, u"Opções de Excel"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    auto* barra = new QHBoxLayout;
    for (QToolButton* b : {SB_Processo, SB_Invoice, SB_Detalhe, SB_Excel})
        barra->addWidget(b);
    barra->addStretch();
    barra->addWidget(SB_Fechar);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* box = new QVBoxLayout(this);
    box->addLayout(barra);
    box->addWidget(cab);
    box->addWidget(DBGrid1, 1);
    box->addWidget(ProgressBar1);
    resize(760, 480);

    connect(SB_Processo, &QToolButton::clicked, this, ui::guard([this] { SB_ProcessoClick(); }));
    connect(SB_Invoice, &QToolButton::clicked, this, ui::guard([this] { SB_InvoiceClick(); }));
    connect(SB_Detalhe, &QToolButton::clicked, this, ui::guard([this] { SB_DetalheClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { SB_FecharClick(); });
    registerTexts();
}

// Sets the title and the count that the export later reads back: the title heads the sheet and
// names the saved workbook, and the text of Label9 gives the number of rows for the progress bar.
// A closed dataset counts as 0.
void TF_InvoiceRelatProcura::FormShow()
{
    setWindowTitle(u"Invoice - "_s + Tr(u"Relatório"_s));
    db::Query& q = relatInvoices();
    // The server counts; the rows are not read for it.
    Label9->setText(QString::number(q.active() ? db::countRows(q) : 0));
    if (q.active())
        q.first();
}

int TF_InvoiceRelatProcura::InvoiceAtual(int minimo)
{
    db::Query& q = relatInvoices();
    // A closed dataset, an empty list and a cursor past the end give 0, which is below the minimum
    // of 1 the handlers pass, so the user is told and the handler stops.
    const int codigo = q.active() && !q.eof() ? q.fieldByName(u"Inv_Codigo"_s).asInteger() : 0;
    if (codigo < minimo) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkInformation,
                   PegaIdioma());
        return 0;
    }
    return codigo;
}

void TF_InvoiceRelatProcura::SB_ProcessoClick()
{
    if (InvoiceAtual(1) == 0)
        return;
    db::Query& q = relatInvoices();
    // The type decides which of the two codes in the row is followed: "truck" uses Inv_CodMaster,
    // other values use Inv_CodHouse.
    const QString tipo = q.fieldByName(u"Inv_TipoMasHou"_s).asString();
    if (tipo == u"truck"_s) {
        db::Query& m = session().truck().qyMaster;
        m.close();
        m.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo = :pp1"_s};
        m.paramByName(u"pp1"_s).setAsInteger(q.fieldByName(u"Inv_CodMaster"_s).asInteger());
        // Declared before the open, so the master is closed again on the way out even when opening
        // it or its screen throws.
        const db::CloseOnExit fecha(m);
        m.open();
        // The invoice button of the opened screen is switched off, as it is for the process below,
        // so the user does not go from an invoice to its process and into invoices again.
        openScreen(u"TF_Truck"_s, {{u"Caption"_s, windowTitle()}, {u"SB_Invoice.enabled"_s, u"False"_s}}, this);
        return;
    }
    // The process screen works on the session's service dataset, so the record has to be opened
    // before the form is built and shown; the guard on the next line closes it afterwards.
    AbreServ(q.fieldByName(u"Inv_CodHouse"_s).asInteger());
    const db::CloseOnExit fecha(session().serv().qyServ);
    TF_Reserva f(this);
    // The type goes to the screen through this edit, and "desp" also changes the group title from
    // Serviço to Despacho.
    f.EditServ->setText(tipo);
    f.EditExpImp->clear();
    f.GB_Serv->setTitle(tipo == u"desp"_s ? Tr(u"Despacho"_s) : Tr(u"Serviço"_s));
    f.SB_Invoice->setEnabled(false);
    ui::showModal(f);
}

// Loads the invoice into the session's dataset and then picks the screen by Inv_TipoEsp: "T" for
// an issued invoice with debit and credit lines, "R" for a received one. The screens read that
// dataset when they show, so it must be open first.
void TF_InvoiceRelatProcura::SB_InvoiceClick()
{
    const int codigo = InvoiceAtual(1);
    if (codigo == 0)
        return;
    db::Query& q = relatInvoices();
    const QString tipoEsp = q.fieldByName(u"Inv_TipoEsp"_s).asString();
    const QString tipo = q.fieldByName(u"Inv_TipoMasHou"_s).asString();
    db::Query& inv = session().inv().qyInvoice;
    inv.close();
    inv.SQL = QStringList{u"SELECT * from S_Invoice"_s, u"where Inv_Codigo = :pp1"_s};
    inv.paramByName(u"pp1"_s).setAsInteger(codigo);
    inv.open();
    if (tipoEsp == u"T"_s) {
        TF_InvoiceTotal f(this);
        // Has to be set before the form shows: TF_InvoiceTotal reads it in FormShow to choose
        // between the master's data and the process's.
        f.EditParam->setText(tipo);
        // A new invoice copies its reference and code from the current master or process, and this
        // path opens neither.
        f.SB_Incluir->setEnabled(false);
        ui::showModal(f);
    } else if (tipoEsp == u"R"_s) {
        TF_InvoiceRecebida f(this);
        f.SB_Incluir->setEnabled(false);
        f.Label2->clear();
        f.Label3->clear();
        ui::showModal(f);
    }
}

void TF_InvoiceRelatProcura::SB_DetalheClick()
{
    const int codigo = InvoiceAtual(1);
    if (codigo == 0)
        return;
    db::Query& q = relatInvoices();
    // The list is as the search read it: a settlement cancelled since (in
    // the detail or at another workstation) is gone, and the invoice open.
    const bool liquidada = q.fieldByName(u"Inv_PgtoNome"_s).asString() == u"Liquidada Total"_s
        && session()
                   .connection()
                   .scalar(u"SELECT COUNT(*) from S_Invoice where Inv_Codigo = :c and Inv_CodPgto = :p"_s,
                           {{u"c"_s, codigo}, {u"p"_s, q.fieldByName(u"Inv_CodPgto"_s).asInteger()}})
                   .toInt()
            > 0;
    // Both conditions must hold: the row says "Liquidada Total" and the count still finds the
    // invoice with the same payment code. A partly settled invoice therefore gets the same message
    // as an open one.
    if (!liquidada) {
        MD.execute(u"Invoice "_s + Tr(u"Aberta"_s) + u" "_s + Tr(u"Sem"_s) + u" "_s + Tr(u"Liquidação"_s),
                   ui::mkInformation, PegaIdioma());
        return;
    }
    {
        TF_InvoiceRelatDet f(this);
        ui::showModal(f);
    }
    // The list is not read again: a cancelled settlement shows until the
    // next search.
    q.locate(u"Inv_Codigo"_s, QVariantList{codigo});
}

void TF_InvoiceRelatProcura::SB_ExcelClick()
{
    if (!TemNivel(u"21"_s))
        return;
    // Built before the writing starts and alive until the handler ends, so the button, progress
    // bar, grid and cursor it was given are in its care for the whole export.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &relatInvoices(), excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        // The count comes from the label filled in FormShow, which spares a second count on the
        // server.
        exporta.countRows(Label9->text().toInt());
        GeraExcel();
    });
}

void TF_InvoiceRelatProcura::GeraExcel()
{
    // The rows go to the file as they are written.
    excel::Workbook book;
    // Streaming has to be chosen before the first cell is written, because MontaPlanilha releases
    // each row as soon as it is complete.
    book.stream(session().settings());
    MontaPlanilha(book.activeSheet());
    ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
}

// Writes the head in rows 1 to 4, the headings in row 6 and the invoices from row 7. An empty list
// leaves the headings alone and returns 6.
int TF_InvoiceRelatProcura::MontaPlanilha(excel::Sheet& sheet)
{
    // The rows through a pass of their own, reading only the columns the
    // sheet writes (a master's or payment's row is wide): the list keeps
    // what it has read.
    db::ListPass q(relatInvoices(),
                   {u"Inv_NumeroInvoice"_s, u"Inv_DataInvoice"_s, u"Inv_InvoiceTot"_s, u"Mo_Sigla"_s, u"Inv_DebCre"_s,
                    u"Inv_AgenteNome"_s, u"Inv_StatusTipo"_s, u"Mat_RefMaster"_s, u"Mat_SaidaRealDt"_s,
                    u"Mat_NrMaster"_s, u"Inv_PgtoNome"_s, u"Ipg_DtPagamento"_s, u"Ipg_TaxaMoeda"_s});
    sheet.cell(1, 1).setValue(windowTitle());
    sheet.cell(2, 1).setValue(Label3->text() + u" "_s + Label4->text());
    sheet.cell(3, 1).setValue(Label5->text() + u" "_s + Label6->text());
    sheet.cell(4, 1).setValue(Label7->text() + u" "_s + Label8->text());
    // The order must match the column numbers used in the loop. The fifth heading is a lone dot
    // over a column that gets no values.
    const QString titulos[] = {u"Invoice"_s,          Tr(u"Data"_s),     Tr(u"Valor"_s),    u"MD"_s,
                               u"."_s,                u"Nota"_s,         u"Agente (Invoices)"_s, u"Status"_s,
                               u"Ref Master"_s,       Tr(u"Saída"_s),    u"Numero Doc."_s,  Tr(u"Situação"_s),
                               Tr(u"Pagamento"_s),    Tr(u"Taxa"_s)};
    for (int c = 0; c < 14; ++c)
        sheet.cell(6, c + 1).setValue(titulos[c]);
    sheet.cell(6, 14).setHorizontalAlignment(4);
    // The head's look before the rows, which leave for the file once written.
    const excel::Range cabecalho = sheet.range(5, 1, 6, kUltimaColunaInvRelat);
    excel::styleListHead(sheet.range(1, 1, 4, 1), cabecalho);
    sheet.fitFrom(5);

    const QString duas = MascaraExcelDuasCasas();
    const QString seis = MascaraExcelSeisCasas();
    int linha = 6;
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        // Sets the text format before the value, so that Excel keeps numbers such as "00123" and
        // dates exactly as written instead of converting them.
        const auto texto = [&](int col, const QString& v, bool centro = false) {
            excel::Range c = sheet.cell(linha, col);
            c.setNumberFormat(u"@"_s);
            c.setValue(v);
            if (centro)
                c.setHorizontalAlignment(3);
        };
        texto(1, q.fieldByName(u"Inv_NumeroInvoice"_s).asString());
        texto(2, db::dateSetText(q.fieldByName(u"Inv_DataInvoice"_s).asDate()), true);
        excel::Range valor = sheet.cell(linha, 3);
        valor.setValue(q.fieldByName(u"Inv_InvoiceTot"_s).asFloat());
        // An empty mask leaves the amount in the cell's default format; the rate in column 14
        // follows the same rule.
        if (!duas.isEmpty())
            valor.setNumberFormat(duas);
        sheet.cell(linha, 4).setValue(q.fieldByName(u"Mo_Sigla"_s).asString());
        sheet.cell(linha, 4).setHorizontalAlignment(3);
        sheet.cell(linha, 6).setValue(q.fieldByName(u"Inv_DebCre"_s).asString());
        sheet.cell(linha, 7).setValue(q.fieldByName(u"Inv_AgenteNome"_s).asString());
        sheet.cell(linha, 8).setValue(StatusPlanilhaInvoice(q.fieldByName(u"Inv_StatusTipo"_s).asString()));
        texto(9, q.fieldByName(u"Mat_RefMaster"_s).asString());
        const QString saida = db::dateSetText(q.fieldByName(u"Mat_SaidaRealDt"_s).asDate());
        // Without a departure date the cell is left untouched, with neither text format nor
        // centring.
        if (!saida.isEmpty())
            texto(10, saida, true);
        texto(11, q.fieldByName(u"Mat_NrMaster"_s).asString());
        texto(12, q.fieldByName(u"Inv_PgtoNome"_s).asString());
        texto(13, db::dateSetText(q.fieldByName(u"Ipg_DtPagamento"_s).asDate()));
        const double taxa = q.fieldByName(u"Ipg_TaxaMoeda"_s).asFloat();
        // A missing or zero rate leaves the cell blank instead of showing 0.
        if (taxa > 0) {
            excel::Range c = sheet.cell(linha, 14);
            c.setValue(taxa);
            if (!seis.isEmpty())
                c.setNumberFormat(seis);
        }
        // Column A to the left, down to two rows below the last.
        sheet.cell(linha, 1).setHorizontalAlignment(2);
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        // Must stay the last step for the row: once released it has gone to the file and its cells
        // can no longer be changed.
        sheet.release(linha);
    }
    excel::fitList(sheet, cabecalho, linha + 2);
    // The two rows under the list hold no data and are still open for formatting, since the loop
    // released rows only up to `linha`.
    sheet.range(linha + 1, 1, linha + 2, 1).setHorizontalAlignment(2);
    return linha;
}

void TF_InvoiceRelatProcura::SB_FecharClick() { close(); }
