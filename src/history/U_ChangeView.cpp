/*
 * Shows the stored changes of one record in a modal window and writes them to a workbook on
 * request. The grid, the memo and the three edits share the session's change data source, and the
 * movement buttons act on the change query itself. mostraVisualizador builds the window, fills the
 * count and the reference, then runs it; it neither opens nor closes the query. An export goes
 * from SB_ExcelClick through GeraExcel to MontaPlanilha, which takes the reference from its label,
 * reads the entries in a separate pass and steps the progress bar.
 */
#include "history/U_ChangeView.h"

#include "calendar/U_Periodo.h"
#include "history/HistoryView.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Lines.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// How the stamp of an entry reads, in the grid, the edits and the workbook.
const QString kFormatoData = u"dd/MM/yyyy"_s;
const QString kFormatoHora = u"HH:mm:ss"_s;

constexpr int kUltimaColuna = 28; // AB: the caption and headings are styled and the columns fitted up to it

db::Query& alteracoes() { return session().cad1().qyChange; }

QLabel* rotulo(QWidget* parent, const char* name, const QString& text)
{
    return named(new QLabel(text, parent), name);
}

// Builds one of the three stamp edits on the change data source. The empty default format serves
// the user name, while the date and time edits pass theirs; read-only keeps an entry from being
// altered here.
ui::DBEdit* campo(QWidget* parent, const char* name, const QString& field, const QString& format = {})
{
    auto* e = named(new ui::DBEdit(parent), name);
    e->setDataSource(&session().cad1().DS_Change);
    e->setDataField(field);
    e->setDisplayFormat(format);
    e->setReadOnly(true);
    return e;
}

} // namespace

TF_ChangeView::TF_ChangeView(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_ChangeView"_s);
    setWindowTitle(u"Alteração"_s);

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // Fills the four button members passed to it, so it has to run before the layout and the
    // connections below use them.
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    SB_Excel = ui::textButton(Panel1, "SB_Excel", u"Excel"_s, u"Excel"_s);
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", u"Fechar"_s, u"Fechar"_s);
    GB_Guarda = named(new QGroupBox(Panel1), "GB_Guarda");
    Label1 = rotulo(GB_Guarda, "Label1", u"Alterações guardadas"_s);
    Label2 = rotulo(GB_Guarda, "Label2", u"por até 6 meses"_s);
    auto* guarda = new QVBoxLayout(GB_Guarda);
    guarda->addWidget(Label1);
    guarda->addWidget(Label2);
    GB_Total = named(new QGroupBox(u"Total"_s, Panel1), "GB_Total");
    L_Qte = rotulo(GB_Total, "L_Qte", QString());
    L_Qte->setAlignment(Qt::AlignCenter);
    auto* total = new QVBoxLayout(GB_Total);
    total->addWidget(L_Qte);
    auto* painel = new QHBoxLayout(Panel1);
    for (QWidget* w : {SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo})
        painel->addWidget(w);
    painel->addSpacing(8);
    for (QWidget* w : {SB_Excel, SB_Calendario, SB_Calculadora})
        painel->addWidget(w);
    painel->addWidget(GB_Guarda);
    painel->addWidget(GB_Total);
    painel->addStretch();
    painel->addWidget(SB_Fechar);

    Label3 = rotulo(this, "Label3", u"Referência:"_s);
    L_Ref = rotulo(this, "L_Ref", QString());
    // Bold is set on a copy of the label's own font, which keeps its family and size; the copy has
    // no effect until it is set back.
    QFont negrito = L_Ref->font();
    negrito.setBold(true);
    L_Ref->setFont(negrito);
    Label4 = rotulo(this, "Label4", u"Máx. 50"_s);
    auto* referencia = new QHBoxLayout;
    referencia->addWidget(Label3);
    referencia->addWidget(L_Ref, 1);
    referencia->addWidget(Label4);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas(2);
    colunas[0].field = u"Cha_UsuData"_s;
    colunas[0].title = u"Data"_s;
    colunas[0].format = kFormatoData;
    colunas[1].field = u"Cha_UsuHora"_s;
    colunas[1].title = u"Hora"_s;
    colunas[1].format = kFormatoHora;
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&session().cad1().DS_Change);
    // The cap holds the two short columns narrow, and the stretch of 1 given to the memo in the
    // row below hands it the remaining width.
    DBGrid1->setMaximumWidth(200);
    // Entries are never deleted from here.
    listKeys({DBGrid1});

    DBMemo1 = named(new ui::DBMemo(this), "DBMemo1");
    DBMemo1->setDataSource(&session().cad1().DS_Change);
    DBMemo1->setDataField(u"Cha_Memo"_s);
    DBMemo1->setReadOnly(true);
    // The difference lines are aligned by their blanks.
    DBMemo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    DBMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* meio = new QHBoxLayout;
    meio->addWidget(DBGrid1);
    meio->addWidget(DBMemo1, 1);

    DBE_Usu = campo(this, "DBE_Usu", u"Cha_Usuario"_s);
    DBE_Usu->setToolTip(u"Detalhe usuário"_s);
    // The click on the user's name is picked up in eventFilter, which sees nothing of DBE_Usu
    // unless it is installed here.
    DBE_Usu->installEventFilter(this);
    DBEdit2 = campo(this, "DBEdit2", u"Cha_UsuData"_s, kFormatoData);
    DBEdit3 = campo(this, "DBEdit3", u"Cha_UsuHora"_s, kFormatoHora);
    auto* carimbo = new QHBoxLayout;
    carimbo->addWidget(rotulo(this, "Label5", u"Usuário"_s));
    carimbo->addWidget(DBE_Usu, 1);
    carimbo->addWidget(rotulo(this, "Label6", u"Data"_s));
    carimbo->addWidget(DBEdit2);
    carimbo->addWidget(rotulo(this, "Label7", u"Hora"_s));
    carimbo->addWidget(DBEdit3);

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(referencia);
    box->addLayout(meio, 1);
    box->addLayout(carimbo);
    box->addWidget(ProgressBar1);
    resize(720, 460);

    connect(SB_Primeiro, &QToolButton::clicked, this, ui::guard([this] { SB_PrimeiroClick(); }));
    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { SB_AnteriorClick(); }));
    connect(SB_Proximo, &QToolButton::clicked, this, ui::guard([this] { SB_ProximoClick(); }));
    connect(SB_Ultimo, &QToolButton::clicked, this, ui::guard([this] { SB_UltimoClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

// The four moves go to the query and not to the grid, so this class keeps no position of its own
// that could fall out of step.
void TF_ChangeView::SB_PrimeiroClick() { alteracoes().first(); }
void TF_ChangeView::SB_AnteriorClick() { alteracoes().prior(); }
void TF_ChangeView::SB_ProximoClick() { alteracoes().next(); }
void TF_ChangeView::SB_UltimoClick() { alteracoes().last(); }

void TF_ChangeView::DBE_UsuClick()
{
    MostraUsuario(DBE_Usu->text());
}

bool TF_ChangeView::eventFilter(QObject* watched, QEvent* event)
{
    // Qt calls the filter before the edit gets the event, so the user's card opens on the press of
    // whichever mouse button, not on its release. The event is not swallowed here: it goes on to
    // the base class, whose answer decides whether the edit still receives the press.
    if (watched == DBE_Usu && event->type() == QEvent::MouseButtonPress)
        ui::runGuarded([this] { DBE_UsuClick(); });
    return ui::Form::eventFilter(watched, event);
}

void TF_ChangeView::SB_ExcelClick()
{
    // The list is on its first entry again afterwards, and the button comes
    // back whatever way the export ends.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &alteracoes(), excel::RowAfter::First});
    // The callback captures by reference, so it has to run before this method returns. The export
    // object is declared outside it and is therefore destroyed after ExportaExcel has ended, be it
    // normally or by an exception.
    ExportaExcel(MD, [&] {
        // The bar runs to the record's count, though at most the newest 50
        // entries may be listed.
        exporta.countRows(L_Qte->text().toInt());
        // The bar moves one step per entry while this runs: with 73 in L_Qte and 50 entries
        // listed, it makes 50 of 73 steps.
        GeraExcel();
    });
}

void TF_ChangeView::GeraExcel()
{
    // The rows go to the file as they are written.
    excel::Workbook book;
    // Has to precede MontaPlanilha, because the release() calls there send rows to the file only
    // on a workbook that streams.
    book.stream(session().settings());
    MontaPlanilha(book.activeSheet());
    // Assigned only once saveAndOpen has returned, so an export that throws leaves the previous
    // path in ArquivoExcel.
    ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
}

// Row 1 takes the reference, row 2 stays empty, row 3 takes the headings and the entries start at
// row 4. Writing goes strictly downwards, since a released row may already have left for the file.
void TF_ChangeView::MontaPlanilha(excel::Sheet& sheet)
{
    db::Query& lista = alteracoes();
    sheet.cell(1, 1).setValue(Tr(u"Referência:"_s) + u"  "_s + L_Ref->text());
    sheet.range(1, 1, 1, 4).merge();
    // The order has to match the columns filled below: name in 1, date and time from writeStamp at
    // 2, text in 4.
    const QString titulos[] = {u"Nome"_s, u"Data"_s, u"Hora"_s, u"Alteração"_s};
    for (int c = 0; c < 4; ++c)
        sheet.cell(3, c + 1).setValue(Tr(titulos[c]));
    // The head's look before the rows, which leave for the file once
    // written; the columns are fitted from the headings' row.
    const excel::Range cabecalho = sheet.range(3, 1, 3, kUltimaColuna);
    excel::styleListHead(sheet.range(1, 1, 1, kUltimaColuna), cabecalho);
    sheet.fitFrom(3);

    int linha = 4;  // where the next entry starts
    int ultima = 3; // the last row written
    // With the list closed only the head is written: ultima stays 3, and fitList ends at the
    // headings' row.
    if (lista.active()) {
        // The entries through a pass of their own: the list keeps what it
        // has read.
        db::ListPass q(lista);
        // Positions are looked up by name once, before the loop, and then serve for each entry.
        const int usuario = q.fieldIndex(u"Cha_Usuario"_s), data = q.fieldIndex(u"Cha_UsuData"_s),
                  hora = q.fieldIndex(u"Cha_UsuHora"_s), memo = q.fieldIndex(u"Cha_Memo"_s);
        for (q.first(); !q.eof(); q.next()) {
            sheet.cell(linha, 1).setValue(q.field(usuario).asString());
            excel::writeStamp(sheet, linha, 2, q.field(data), q.field(hora));
            // One row per stored line (not per piece the box wraps), then an
            // empty row before the next entry.
            const QStringList linhas = text::memoLines(q.field(memo).asString());
            for (int i = 0; i < linhas.size(); ++i)
                sheet.cell(linha + i, 4).setValue(linhas[i]);
            // The name and stamp take a row even when the text has no lines, hence the floor of 0.
            // From row 4, three lines fill 4 to 6, so ultima is 6 and the next entry starts at 8;
            // no lines give ultima 4 and a start at 5, without a blank row.
            ultima = linha + std::max<int>(0, int(linhas.size()) - 1);
            linha = linhas.isEmpty() ? linha + 1 : ultima + 2;
            // Comes after the name, the stamp and the last text line, as they share these rows.
            sheet.release(ultima);
            ProgressBar1->setValue(ProgressBar1->value() + 1);
        }
    }
    excel::fitList(sheet, cabecalho, ultima);
}

void TF_ChangeView::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_ChangeView::SB_CalculadoraClick()
{
    AbreCalculadora();
}

void TF_ChangeView::SB_FecharClick()
{
    close();
}

namespace history {

// The viewer lives on the stack, so showModal must not return before the window is closed. Both
// labels are set first because an export reads them back.
void mostraVisualizador(int qte, const QString& referencia)
{
    // The application owns the viewer, not the screen that asked for it.
    TF_ChangeView f(nullptr);
    // Plain digits without group separators, because SB_ExcelClick reads this text with toInt:
    // 1200 comes back as 1200, where "1.200" would give 0.
    f.L_Qte->setText(QString::number(qte));
    f.L_Ref->setText(referencia);
    ui::showModal(f);
}

} // namespace history
