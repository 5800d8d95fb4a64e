/*
 * Lists the logins that the search has opened in the session's qyLogSen and offers a row count, a
 * workbook and the delete dialog. Neither the statement nor its parameters are set here: the query
 * must already be open when the form is shown. The grid, the count and the delete dialog share
 * that query's cursor, so moving it in one place changes the current row for the others. The
 * workbook is filled through a separate pass over the same rows, and the shared cursor is put back
 * on the first row afterwards. ReabreLogSenha reruns the query after a delete, and the bound grid
 * shows the result.
 */
#include "users/U_LogSenha.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "users/U_LogSenhaDelete.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

namespace {

// The heading style runs to column 26 (Z), beyond the 15 columns that carry a title.
constexpr int kColunaZ = 26;

// The rows of the list, from the first, left on the first row; the grid is
// detached meanwhile so it does not follow every step.
int contaLinhas(ui::DBGrid* grid, db::DataSource* fonte)
{
    db::Query& q = session().cad1().qyLogSen;
    grid->setDataSource(nullptr);
    int n = 0;
    for (q.first(); !q.eof(); q.next())
        ++n;
    // Back on the first row before the grid is attached again, so the row selected before the
    // count is not restored.
    q.first();
    grid->setDataSource(fonte);
    return n;
}

// A time of the log as a fraction of a day (0 when empty).
double diaFracao(const db::Field& f)
{
    // Spreadsheets keep a time as a part of a day: 06:00:00 is 21600000 ms, and divided by
    // 86400000 that gives 0.25.
    const QDateTime t = f.asDateTime();
    return t.isValid() ? t.time().msecsSinceStartOfDay() / 86400000.0 : 0.0;
}

} // namespace

void ReabreLogSenha()
{
    // Only the rows are dropped: SQL and parameters stay as the search left them, so the reopened
    // list keeps its period, filter and order.
    db::Query& q = session().cad1().qyLogSen;
    q.close();
    q.open();
    q.first();
}

TF_LogSenha::TF_LogSenha(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_LogSenha"));
    setWindowTitle(QStringLiteral("Relatório de Login"));

    SB_Fechar = ui::textButton(this, "SB_Fechar", QStringLiteral("X"), QStringLiteral("Fechar"));
    SB_Totais = ui::textButton(this, "SB_Totais", QStringLiteral("&Totais"), QStringLiteral("Mostra Totais"));
    SB_Excel = ui::textButton(this, "SB_Excel", QStringLiteral("XLS"), QStringLiteral("Excel"));
    SB_Delete = ui::textButton(this, "SB_Delete", QStringLiteral(" &Deletar Registros"), QString());
    LabDe = named(new QLabel(this), "LabDe");
    LabAte = named(new QLabel(this), "LabAte");
    auto* topo = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(SB_Fechar), static_cast<QWidget*>(SB_Totais),
                       static_cast<QWidget*>(SB_Excel), static_cast<QWidget*>(SB_Delete)})
        topo->addWidget(w);
    topo->addStretch();
    topo->addWidget(new QLabel(QStringLiteral("De:"), this));
    topo->addWidget(LabDe);
    topo->addWidget(new QLabel(QStringLiteral("Até:"), this));
    topo->addWidget(LabAte);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setColumns({
        {QStringLiteral("LS_DataIN"), QStringLiteral("Data IN"), 0, QStringLiteral("dd/MM/yyyy"), {}, {}},
        {QStringLiteral("LS_HoraIN"), QStringLiteral("Hora IN"), 0, QStringLiteral("HH:mm:ss"), {}, {}},
        {QStringLiteral("LS_DataOUT"), QStringLiteral("Data OUT"), 0, QStringLiteral("dd/MM/yyyy"), {}, {}},
        {QStringLiteral("LS_HoraOUT"), QStringLiteral("Hora OUT"), 0, QStringLiteral("HH:mm:ss"), {}, {}},
        {QStringLiteral("LS_Maquina"), QStringLiteral("Computador"), 0, {}, {}, {}},
        {QStringLiteral("LS_LogWindows"), QStringLiteral("Log Windows"), 0, {}, {}, {}},
        {QStringLiteral("LS_LogKelmora"), QStringLiteral("Log Kelmora"), 0, {}, {}, {}},
        {QStringLiteral("LS_Versao"), QStringLiteral("Versão"), 0, {}, {}, {}},
        {QStringLiteral("LS_Opera1"), QStringLiteral("Ref.: 1"), 0, {}, {}, {}},
        {QStringLiteral("LS_Opera2"), QStringLiteral("Ref.: 2"), 0, {}, {}, {}},
    });
    // Query and source belong to the session's data module, not to this form. The row current in
    // the grid is therefore also the row the delete dialog reads and removes.
    DBGrid1->setDataSource(&session().cad1().DS_LogSen);
    // Ctrl+Delete in the grid would delete the row: it is swallowed.
    listKeys({DBGrid1});

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addWidget(DBGrid1, 1);
    box->addWidget(ProgressBar1);
    resize(900, 480);

    connect(SB_Fechar, &QToolButton::clicked, this, &QDialog::close);
    connect(SB_Totais, &QToolButton::clicked, this, ui::guard([this] { SB_TotaisClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Delete, &QToolButton::clicked, this, ui::guard([this] { SB_DeleteClick(); }));
}

void TF_LogSenha::SB_TotaisClick()
{
    // Walks every row of the list, so on a long period this reads the whole result; the list ends
    // up on its first row.
    const int n = contaLinhas(DBGrid1, &session().cad1().DS_LogSen);
    MD.execute(QStringLiteral("Total de ") + QString::number(n) + QStringLiteral(" registros."), ui::mkInformation, 0);
}

void TF_LogSenha::SB_DeleteClick()
{
    // No row is passed on: the dialog works on whatever row qyLogSen is on. It lives on the stack,
    // so it has to be finished when showModal returns.
    TF_LogSenhaDelete apaga(this);
    ui::showModal(apaga);
}

void TF_LogSenha::SB_ExcelClick()
{
    // Counted by the database: the list keeps only the rows it has shown.
    db::Query& lista = session().cad1().qyLogSen;
    lista.first();
    const int n = db::countRows(lista);
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1});
    // The total is given before any row is written, because MontaPlanilha then advances the same
    // progress bar row by row.
    exporta.countRows(n);
    // The rows go to the file as they are written: years of logins never
    // stay in memory.
    excel::Workbook book;
    // Streaming is switched on before the sheet is filled, since MontaPlanilha releases each row
    // as soon as it is complete.
    book.stream(session().settings());
    MontaPlanilha(book.activeSheet());
    // Set only once the book is saved: if an earlier step throws, the path of the previous
    // workbook stays.
    Arquivo = book.saveAndOpen(session().settings(), windowTitle());
}

void TF_LogSenha::MontaPlanilha(excel::Sheet& sheet)
{
    // The rows through a pass of their own: the list keeps what it has read.
    db::ListPass q(session().cad1().qyLogSen);
    sheet.cell(1, 1).setValue(windowTitle());
    sheet.cell(2, 1).setValue(QStringLiteral("De:") + QLatin1Char(' ') + LabDe->text() + QLatin1Char(' ')
                              + QStringLiteral("Até:") + QLatin1Char(' ') + LabAte->text());
    // Titles and values are matched by position alone: five date and time columns, then the ten
    // fields of textos, so "Ref Sistema" in column 10 holds LS_NomeUnit. A new column means
    // changing both arrays and the loop limits 15 and 10.
    const char* const titulos[] = {"Dt IN",       "Hr IN",       "Dt OUT",  "Hr OUT",  "Tempo",
                                   "Computador",  "Log Windows", "Log Kelmora", "Versão", "Ref Sistema",
                                   "Ref.: 1",     "Ref.: 2",     "Ref.: 3", "Ref.: 4", "Ref.: 5"};
    for (int c = 0; c < 15; ++c)
        sheet.cell(4, c + 1).setValue(QString::fromUtf8(titulos[c]));
    // The head's look before the rows, which leave for the file once
    // written; the columns are fitted from the headings' row.
    const excel::Range cabecalho = sheet.range(4, 1, 4, kColunaZ);
    excel::styleListHead(sheet.range(1, 1, 2, 2), cabecalho);
    sheet.fitFrom(4);

    // Field positions are looked up once here, so the loop does not search by name for each row.
    const auto campo = [&q](const char* nome) { return q.fieldIndex(QLatin1String(nome)); };
    const int dataIn = campo("LS_DataIN"), horaIn = campo("LS_HoraIN"), dataOut = campo("LS_DataOUT"),
              horaOut = campo("LS_HoraOUT");
    const int textos[] = {campo("LS_Maquina"), campo("LS_LogWindows"), campo("LS_LogKelmora"), campo("LS_Versao"),
                          campo("LS_NomeUnit"), campo("LS_Opera1"),    campo("LS_Opera2"),     campo("LS_Opera3"),
                          campo("LS_Opera4"),  campo("LS_Opera5")};
    const QString hora = QStringLiteral("HH:MM:SS"), mascaraData = MascaraExcelData();
    // Starts on the heading row and is raised before each write, so data begins on row 5.
    int row = 4;
    excel::RowProgress progresso(ProgressBar1);
    for (q.first(); !q.eof(); q.next()) {
        ++row;
        progresso.next();
        // The format is set even for an empty date, but the value only for a valid one, so a
        // missing LS_DataOUT leaves a blank cell.
        auto data = [&](int col, int i) {
            excel::Range cell = sheet.cell(row, col);
            cell.setNumberFormat(mascaraData);
            const QDate d = q.field(i).asDate();
            if (d.isValid())
                cell.setValue(d);
        };
        // Zero and negative values leave the cell blank, which also covers the difference passed
        // for column 5.
        auto horaDe = [&](int col, double v) {
            excel::Range cell = sheet.cell(row, col);
            cell.setNumberFormat(hora);
            if (v > 0)
                cell.setValue(v);
        };
        const double entrada = diaFracao(q.field(horaIn)), saida = diaFracao(q.field(horaOut));
        data(1, dataIn);
        horaDe(2, entrada);
        data(3, dataOut);
        horaDe(4, saida);
        // The time spent, when the logout is later the same day.
        horaDe(5, saida - entrada);
        // "@" is the text format: a version such as 1.10 keeps its last zero instead of turning
        // into a number.
        for (int c = 0; c < 10; ++c)
            sheet.cell(row, 6 + c).setNumberFormat(QStringLiteral("@")).setValue(q.field(textos[c]).asString());
        // Has to follow the row's last cell, because a released row may already have left for the
        // file.
        sheet.release(row);
    }
    session().cad1().qyLogSen.first();
    // With three logins row ends at 7 and 9 is passed; with none it is still 4 and 6 is passed.
    excel::fitList(sheet, cabecalho, row + 2);
}
