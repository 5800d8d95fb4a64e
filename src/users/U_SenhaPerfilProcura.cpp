/*
 * Shows the profiles of the shared qyPerfil, finds one as its name is typed and writes the names
 * to a workbook. There is no query of its own for the list: the grid, the search and the export
 * all move the same cursor. SB_ExcelClick prepares the progress bar and the return to the current
 * row, and ExportaPerfisExcel then walks the rows.
 */
#include "U_SenhaPerfilProcura.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

namespace {

constexpr int kUltimaColuna = 20; // T

} // namespace

TF_SenhaPerfilProcura::TF_SenhaPerfilProcura(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_SenhaPerfilProcura"));
    setWindowTitle(QStringLiteral("Perfil"));
    Edit1 = named(new QLineEdit(this), "Edit1");
    ui::forceUpperCase(Edit1);
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas(1);
    colunas[0].field = QStringLiteral("Pe_Nome");
    colunas[0].title = QStringLiteral("Nome");
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->gridModel()->setTitleBackground(0, QColor(Qt::yellow));
    DBGrid1->setDataSource(&session().geral().DS_Perfil);
    // Ctrl+Delete in the grid deletes nothing.
    listKeys({DBGrid1});
    BitBtn1 = named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    // Keeps Enter in the name edit from pressing OK and closing the list while the user is still
    // typing.
    BitBtn1->setAutoDefault(false);
    SB_Excel = named(new QToolButton(this), "SB_Excel");
    SB_Excel->setText(QStringLiteral("XLS"));
    SB_Excel->setToolTip(QStringLiteral("Excel"));
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setValue(0);

    auto* linha = new QHBoxLayout;
    linha->addWidget(named(new QLabel(QStringLiteral("Digite nome:"), this), "Label1"));
    linha->addWidget(Edit1, 1);
    linha->addWidget(SB_Excel);
    linha->addWidget(BitBtn1);
    auto* box = new QVBoxLayout(this);
    box->addLayout(linha);
    box->addWidget(DBGrid1, 1);
    box->addWidget(ProgressBar1);

    connect(Edit1, &QLineEdit::textChanged, this, ui::guard([this] { Edit1Change(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    registerTexts();
}

void TF_SenhaPerfilProcura::FormShow()
{
    Edit1->setFocus();
}

void TF_SenhaPerfilProcura::Edit1Change()
{
    db::Query& q = session().geral().qyPerfil;
    // Clearing the edit leaves the list on the row it had reached.
    if (!q.active() || Edit1->text().isEmpty())
        return;
    q.locate(QStringLiteral("Pe_Nome"), {Edit1->text()}, db::LocateOptions{true, true});
}

void TF_SenhaPerfilProcura::SB_ExcelClick()
{
    // Counted by a statement of its own, so the total for the progress bar is known before the
    // list is walked.
    const int total = session().connection().scalar(QStringLiteral("SELECT COUNT(*)Contagem from S_CadSenhaPerfil")).toInt();
    // The list is left on the row it stood on.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &session().geral().qyPerfil, excel::RowAfter::SameRow});
    exporta.countRows(total);
    // Runs while exporta is still in scope, as that object looks after the button, the bar and the
    // list's row during the export.
    ExportaPerfisExcel();
}

// Walks qyPerfil itself from first to last row. Called without the helper of SB_ExcelClick, it
// would leave the list at its end.
void TF_SenhaPerfilProcura::ExportaPerfisExcel()
{
    db::Query& q = session().geral().qyPerfil;
    excel::Workbook book;
    excel::Sheet& sheet = book.activeSheet();
    sheet.cell(1, 1).setValue(QStringLiteral("Perfil de Usuários"));
    sheet.cell(3, 1).setValue(QStringLiteral("Nome"));
    // Starts on the heading row and is raised before each write. Three profiles fill rows 4 to 6
    // and styleList gets 8; with no profiles it stays 3 and styleList gets 5.
    int linha = 3;
    q.first();
    while (!q.eof()) {
        ++linha;
        sheet.cell(linha, 1).setValue(q.fieldByName(QStringLiteral("Pe_Nome")).asString());
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        q.next();
    }
    // The title and heading ranges run to column 20, though only the first column holds text.
    excel::styleList(sheet, sheet.range(1, 1, 1, kUltimaColuna), sheet.range(3, 1, 3, kUltimaColuna), linha + 2);
    // If saving throws, ArquivoExcel keeps the path of the previous export.
    ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
}
