/*
 * Shows a screen of tick boxes and exports the ticked columns of a query to an Excel workbook. The
 * constructor builds the groups and boxes from the options in op_, and the Excel button takes the
 * query to its first row, sets the progress total and starts the export. That export opens a
 * streaming workbook, fills its sheet row by row and saves it under the same title that heads the
 * sheet. The boxes are not kept in a list: they are found again by object name, so the names in
 * op_ link each widget to the columns it stands for.
 */
#include "registrations/RegistrationExcel.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/i18n/Translator.h"
#include "platform/text/Format.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadastro {

namespace {

// Column 1 holds no data, so the ticked fields start at column 2 and 45 of them fit up to AT (26 +
// 20 = 46). The width is fixed and does not depend on how many boxes are ticked.
constexpr int kUltimaColuna = 46;   // AT: the headers are styled and the columns fitted up to it

} // namespace

using ui::named;

TF_CadastroExcel::TF_CadastroExcel(OpcoesExcel opcoes, QWidget* owner) : ui::Form(owner), op_(std::move(opcoes))
{

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", QStringLiteral("Fechar"), QStringLiteral("Fechar"));
    SB_Calculadora = ui::textButton(Panel1, "SB_Calculadora", QStringLiteral("Calculadora"), QStringLiteral("Calculadora"));
    SB_Calendario = ui::textButton(Panel1, "SB_Calendario", QStringLiteral("Calendário"), QStringLiteral("Calendário"));
    SB_Excel = ui::textButton(Panel1, "SB_Excel", QStringLiteral("Excel"), QStringLiteral("Excel"));
    auto* instrucoes = named(new QGroupBox(Panel1), "GB_Instrucoes");
    Label1 = named(new QLabel(QString::fromUtf8("Escolher as informações que serão transportadas para Excel."), instrucoes),
                   "Label1");
    auto* linha2 = named(new QLabel(QString::fromUtf8("A planilha será montada na ordem indicada abaixo."), instrucoes),
                         "Label3");
    auto* inst = new QVBoxLayout(instrucoes);
    inst->addWidget(Label1);
    inst->addWidget(linha2);
    auto* painel = new QHBoxLayout(Panel1);
    painel->addWidget(SB_Excel);
    painel->addWidget(SB_Calendario);
    painel->addWidget(SB_Calculadora);
    painel->addWidget(instrucoes, 1);
    painel->addWidget(SB_Fechar);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    CB_Todas = nullptr;
    Label2 = nullptr;
    for (size_t g = 0; g < op_.grupos.size(); ++g) {
        const GrupoExcel& grupo = op_.grupos[g];
        auto* gb = new QGroupBox(grupo.titulo, this);
        gb->setObjectName(grupo.nome);
        auto* grade = new QGridLayout(gb);
        int inicio = 0;
        if (g == 0) {
            // The first group also holds the count and "ALL".
            Label2 = named(new QLabel(gb), "Label2");
            CB_Todas = named(new QCheckBox(QStringLiteral("ALL"), gb), "CB_Todas");
            grade->addWidget(Label2, 0, 0);
            grade->addWidget(CB_Todas, 0, 1);
            inicio = 1;
        }
        // A column count of zero or less becomes 1, because the next line divides by it.
        const int colunas = qMax(1, grupo.colunas);
        // Rounds up so that no box is left over: 7 boxes in 3 columns give (7 + 2) / 3 = 3 per
        // column. An empty group gives 0, which does no harm because the loop that divides by it
        // never runs.
        const int porColuna = (int(grupo.caixas.size()) + colunas - 1) / colunas;
        for (int i = 0; i < int(grupo.caixas.size()); ++i) {
            const CaixaExcel& c = grupo.caixas[size_t(i)];
            auto* cb = new QCheckBox(c.rotulo, gb);
            cb->setObjectName(c.nome);
            // Fills downwards, then to the right: with 3 per column, box 4 (counted from 0) goes
            // to row 1 of column 1. In the first group it lands one row lower, below the count and
            // "ALL".
            grade->addWidget(cb, inicio + i % porColuna, i / porColuna);
        }
        box->addWidget(gb);
    }
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    box->addWidget(ProgressBar1);

    connect(CB_Todas, &QCheckBox::clicked, this, ui::guard([this] { CB_TodasClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    registerTexts();
}

void TF_CadastroExcel::FormShow()
{
    // An empty title list leaves the caption as it is.
    if (!op_.tituloTela.isEmpty())
        setWindowTitle(TraduzPalavras(op_.tituloTela));
}

// Searches the whole form, so a box name has to be unique across all groups. Returns null when no
// box has the name, and both callers test for that.
QCheckBox* TF_CadastroExcel::caixa(const QString& nome) const
{
    return findChild<QCheckBox*>(nome);
}

void TF_CadastroExcel::CB_TodasClick()
{
    if (op_.grupos.empty())
        return;
    // "ALL" acts on the first group alone; the boxes of the other groups keep their state. Its own
    // state is copied, so clearing it clears the group.
    for (const CaixaExcel& c : op_.grupos.front().caixas)
        if (QCheckBox* cb = caixa(c.nome))
            cb->setChecked(CB_Todas->isChecked());
}

void TF_CadastroExcel::SB_FecharClick()
{
    close();
}

void TF_CadastroExcel::SB_CalculadoraClick()
{
    AbreCalculadora();
}

void TF_CadastroExcel::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_CadastroExcel::SB_ExcelClick()
{
    // The user can export again, with other boxes or after a failure.
    excel::ListExport exporta({SB_Excel, ProgressBar1, nullptr, op_.consulta, excel::RowAfter::First});
    op_.consulta->first();
    // The progress total is read back from the text of Label2, which nothing in this class fills.
    // A text that is not a number counts as 0.
    exporta.countRows(Label2->text().toInt());
    GeraExcel();
}

void TF_CadastroExcel::GeraExcel()
{
    // The rows go to the file as they are written: a fleet of any size never
    // stays in memory.
    excel::Workbook book;
    book.stream(session().settings());
    MontaPlanilha(book.activeSheet());
    // Named as its title, which has left for the file with its row.
    ArquivoExcel = book.saveAndOpen(session().settings(), Titulo());
}

// Used both for cell A1 and for saving the workbook, so the two agree. The two words are
// translated separately and then joined.
QString TF_CadastroExcel::Titulo() const
{
    return Tr(QStringLiteral("Cadastro")) + QStringLiteral(" - ") + Tr(op_.entidade);
}

void TF_CadastroExcel::MontaPlanilha(excel::Sheet& sheet)
{
    // The rows through a pass of their own: the list keeps what it has read.
    db::ListPass q(*op_.consulta);
    sheet.cell(1, 1).setValue(Titulo());
    sheet.cell(3, 1).setValue(QStringLiteral("."));

    // The ticked boxes' columns, in the order of the boxes.
    struct Coluna {
        // Points into op_, which must stay unchanged while the rows are written.
        const ColunaFolha* c;
        // The field's index, looked up once per export so that the row loop does not search by
        // name for each cell.
        int campo;
        db::FieldType tipo;
    };
    std::vector<Coluna> colunas;
    for (const GrupoExcel& g : op_.grupos)
        for (const CaixaExcel& c : g.caixas) {
            const QCheckBox* cb = caixa(c.nome);
            // A box that cannot be found is treated as one left unticked.
            if (!cb || !cb->isChecked())
                continue;
            for (const ColunaFolha& f : c.colunas) {
                const db::Field campo = q.fieldByName(f.campo); // a column the query lacks fails the export
                colunas.push_back({&f, campo.index(), campo.type()});
                // The size is taken after the push, so the first field gets column 2. A field
                // without a title takes the caption its box shows at that moment.
                sheet.cell(3, int(colunas.size()) + 1).setValue(f.titulo.isEmpty() ? cb->text() : f.titulo);
            }
        }
    // The head's look before the rows, which leave for the file once
    // written; the columns are fitted from the headings' row.
    const excel::Range titulos = sheet.range(3, 1, 3, kUltimaColuna);
    excel::styleListHead(sheet.cell(1, 1), titulos);
    sheet.fitFrom(3);

    // The row of the headings; the loop increments it before writing, so the data starts at row 4.
    int linha = 3;
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        sheet.cell(linha, 1).setValue(QString());
        for (int j = 0; j < int(colunas.size()); ++j) {
            const Coluna& c = colunas[size_t(j)];
            excel::Range cell = sheet.cell(linha, j + 2);
            const QVariant v = q.field(c.campo).value();
            // The display text is made for every style, and the two "OK" styles compare it with
            // "True" to recognise a ticked flag.
            const QString texto = ui::fieldText(v, c.tipo);
            switch (c.c->escrita) {
            case Escrita::Texto:
                cell.setNumberFormat(QStringLiteral("@"));
                cell.setValue(texto);
                break;
            case Escrita::TextoCentrado:
                cell.setNumberFormat(QStringLiteral("@"));
                cell.setHorizontalAlignment(3);
                cell.setValue(texto);
                break;
            case Escrita::Ok:
                // Any other value, null included, leaves the cell untouched, without even the text
                // format.
                if (texto == QLatin1String("True")) {
                    cell.setNumberFormat(QStringLiteral("@"));
                    cell.setValue(QStringLiteral("OK"));
                }
                break;
            case Escrita::OkCentrado:
                if (texto == QLatin1String("True")) {
                    cell.setHorizontalAlignment(3);
                    cell.setValue(QStringLiteral("OK"));
                }
                break;
            case Escrita::UmaDecimal:
                // Null, zero and negative values leave the cell empty. A small positive value such
                // as 0.04 passes the test and is written as zero with one decimal place.
                if (!v.isNull() && v.toDouble() > 0)
                    cell.setValue(text::formatFloat(QStringLiteral("##0.0"), v.toDouble()));
                break;
            }
        }
        // Has to follow the last cell of the row, since a released row may already have left for
        // the file.
        sheet.release(linha);
    }
    // After 10 rows linha is 13 and 15 is passed; with no rows it is still 3 and 5 is passed.
    excel::fitList(sheet, titulos, linha + 2);
}

} // namespace cadastro
