/*
 * Adds to the master list screen three document fields, the checks made before a save, the lines
 * recorded at a delete and an export to a workbook. The base class drives the order: its navigator
 * handler calls ConfereCampos before a post and GravaExclusao before a delete. Column names are
 * built from the list's prefix by coluna, so the same code works with more than one table. The
 * grid, the fields and the export share one query, which is why an export moves the current row.
 */
#include "trucking/ListaDocumentos.h"

#include "history/History.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

constexpr int kUltimaColuna = 16; // P

// A date that is not valid becomes empty text, so it leaves a blank in the history line and in the
// workbook cell.
QString dataDocumento(db::Query& q, const QString& coluna)
{
    const QDate d = q.fieldByName(coluna).asDate();
    return d.isValid() ? text::formatDate(d) : QString();
}

} // namespace

TF_ListaDocumentos::TF_ListaDocumentos(QWidget* owner, const char* nome, const Lista& lista, const char* nomeLista,
                                       QStringList (*nomes)())
    : TF_ListaMaster(owner, nome, lista), nomes_(nomes)
{
    setWindowTitle(u"Documentação"_s);
    db::DataSource* fonte = lista.fonte;
    // Coluna takes plain character pointers, so the names are kept in these arrays while the
    // columns are built. With the prefix "DM" they are DM_Nome, DM_Data and DM_Numero.
    const QByteArray nomeCol = coluna("Nome").toLatin1(), dataCol = coluna("Data").toLatin1(),
                     numeroCol = coluna("Numero").toLatin1();
    DBGrid1->setColumns({Coluna(nomeCol.constData(), "Nome", 150), Coluna(dataCol.constData(), "Data", 80, "dd/MM/yyyy"),
                         Coluna(numeroCol.constData(), "Número", 150)});

    DBCB_Nome = named(new ui::DBComboBox(Conteudo), nomeLista);
    DBCB_Nome->setDataSource(fonte);
    DBCB_Nome->setDataField(coluna("Nome"));
    DBE_Data = named(new ui::DBEdit(Conteudo), "DBE_Data");
    DBE_Data->setDataSource(fonte);
    DBE_Data->setDataField(coluna("Data"));
    DBE_Data->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBE_Numero = named(new ui::DBEdit(Conteudo), "DBE_Numero");
    DBE_Numero->setDataSource(fonte);
    DBE_Numero->setDataField(coluna("Numero"));
    const std::pair<const char*, QWidget*> campos[] = {
        {"Nome", DBCB_Nome}, {"Data", DBE_Data}, {"Número", DBE_Numero}};
    int linha = 0;
    for (const auto& [rotulo, controle] : campos) {
        Campos->addWidget(new QLabel(QString::fromUtf8(rotulo), Conteudo), linha, 0);
        Campos->addWidget(controle, linha++, 1);
    }
    // After the three fields linha is 3: that empty row takes the spare height, and the progress
    // bar goes below it in row 4, across both columns.
    Campos->setRowStretch(linha, 1);

    SB_Excel = ui::textButton(Panel1, "SB_Excel", u"Excel"_s, u"Excel"_s);
    poeNaBarra(SB_Excel);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    Campos->addWidget(ProgressBar1, linha + 1, 0, 1, 2);
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
}

void TF_ListaDocumentos::FormShow()
{
    // The kinds are read afresh each time, so a changed installation list shows.
    DBCB_Nome->setEntries(nomes_());
    TF_ListaMaster::FormShow();
}

QString TF_ListaDocumentos::coluna(const char* nome) const
{
    return lista_.prefixo + u"_"_s + QLatin1String(nome);
}

bool TF_ListaDocumentos::ConfereCampos()
{
    // The date is tested first: with both wrong, only its message shows.
    return ConfereData() && ConfereNome();
}

bool TF_ListaDocumentos::ConfereData()
{
    PegaDataServidor();
    const QDate data = q().fieldByName(coluna("Data")).asDate();
    // An empty date passes, and so does today's; only a later one is refused.
    if (data.isValid() && data > session().constantes().HojeServidor) {
        MD.execute(Tr(u"Data"_s) + u" "_s + Tr(u"Documento"_s) + u" "_s + Tr(u"maior que"_s) + u" "_s + Tr(u"Hoje"_s),
                   ui::mkError, PegaIdioma());
        return false;
    }
    return true;
}

bool TF_ListaDocumentos::ConfereNome()
{
    if (q().fieldByName(coluna("Nome")).asString().isEmpty()) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Nome"_s), ui::mkError, PegaIdioma());
        return false;
    }
    return true;
}

// Reads the row while it is still current, since the navigator deletes it only after this returns.
void TF_ListaDocumentos::GravaExclusao()
{
    db::Query& q = this->q();
    const QStringList linhas{Tr(u"Deletar"_s) + u":"_s, q.fieldByName(coluna("Nome")).asString() + u"  "_s
                                                             + dataDocumento(q, coluna("Data")) + u"  "_s
                                                             + q.fieldByName(coluna("Numero")).asString()};
    history::GravaAlteracaoArquivo(*this, QString::number(CodigoDono()), lista_.chaveHistorico + u"Del"_s, linhas);
}

void TF_ListaDocumentos::SB_ExcelClick()
{
    // The button, the bar and the list come back whatever way the export
    // ends, and the list stands on its first document again.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &q(), excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        // The expected number of rows comes from the count label that ContaRegistros fills;
        // ExportaExcel then moves the bar by one per row.
        exporta.countRows(L_Qte->text().toInt());
        ExportaExcel();
    });
}

// Row 1 holds the window title, row 3 the headings, and the documents start in row 4. Two
// documents leave linha at 5, so styleList gets 7; with none it stays 3 and styleList gets 5.
void TF_ListaDocumentos::ExportaExcel()
{
    db::Query& q = this->q();
    excel::Workbook book;
    excel::Sheet& sheet = book.activeSheet();
    sheet.cell(1, 1).setValue(windowTitle());
    const QString titulos[] = {u"Nome"_s, u"Data"_s, u"Número"_s};
    for (int c = 0; c < 3; ++c)
        sheet.cell(3, c + 1).setValue(Tr(titulos[c]));
    int linha = 3;
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        const QString valores[] = {q.fieldByName(coluna("Nome")).asString(), dataDocumento(q, coluna("Data")),
                                   q.fieldByName(coluna("Numero")).asString()};
        // The text format is set before the value, so that a number such as 00123 keeps its zeros
        // and the date stays as written.
        for (int c = 0; c < 3; ++c)
            sheet.cell(linha, c + 1).setNumberFormat(u"@"_s).setValue(valores[c]);
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
    excel::styleList(sheet, sheet.range(1, 1, 2, kUltimaColuna), sheet.range(3, 1, 3, kUltimaColuna), linha + 2);
    ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
}

