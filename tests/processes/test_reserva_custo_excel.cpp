// The process cost workbook: the sheet read back from the saved file (title,
// process block, titles, slots then rows with a value), the options screen
// that writes it, and a failed save that leaves the screen usable; on both
// engines.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "processes/ProcessScreens.h"
#include "processes/U_Reserva_Custo.h"
#include "processes/U_Reserva_Custo_Excel.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Seeds one process with costs of different kinds and one with none, then exports the costs and
// checks the saved xlsx as JSON. The export gets its data from the session's shared queries, not
// from arguments: abre opens the process, its cost row and its extra rows, and grava or the
// options screen then writes whatever they hold. So abre has to run before any export. The later
// tests press the buttons of the real screens and look at the messages, the export folder and the
// state the screen is left in.
class ReservaCustoExcelTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 4, 6), QTime(9, 0)));
        // Only the path is set here and the folder is not created; it is kept in a member because
        // the tests compare the written file's path with it and count the files inside.
        exportFolder = ts.folder() + u"/export"_s;
        ts.session().settings().setValue(u"paths/export"_s, exportFolder);
        ts.session().settings().setValue(u"excel/open"_s, false);
        // A comma is the decimal mark here, yet the rate is expected as 5.25: it comes back as a
        // number and valor formats it, so these separators do not show in it.
        ts.session().SepDecimalWindows = u","_s;
        ts.session().SepMilharWindows = u"."_s;
        // Booleans and dates travel as bound parameters, so the statements hold no literal that
        // only one engine would accept.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (1, 'USD', :f, :f), "
                    u"(2, 'R$', :t, :f), (3, 'OLD', :f, :t)"_s,
                    {{u"f"_s, false}, {u"t"_s, true}});
        // Process 2 has no document number, date or description, which is what the test of the
        // bare frame relies on.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_NrConhecimento, Sv_Data, "
                    u"Sv_Descricao, Sv_ClienteFanta) VALUES (1, '26/00001-S', 'serv', 'BL-1', :d, 'PECAS', 'ACME'), "
                    u"(2, '26/00002-D', 'desp', NULL, NULL, NULL, 'BETA')"_s,
                    {{u"d"_s, QDate(2026, 4, 1)}});
        // Slot 1 paid, slot 2 named with value 0, slot 3 whose payment was
        // cancelled, slot 5 in a currency no longer active.
        conn().exec(
            u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx1Nome, Cus_Tx1VlrOri, Cus_Tx1Md, Cus_Tx1Pgto, "
            u"Cus_Tx1FoNom, Cus_Tx1PgtoDt, Cus_Tx1Taxa, Cus_Tx1Reais, Cus_Tx2Nome, Cus_Tx2VlrOri, Cus_Tx2FoNom, "
            u"Cus_Tx3Nome, Cus_Tx3VlrOri, Cus_Tx3Md, Cus_Tx3Pgto, Cus_Tx3CancDt, Cus_Tx3CancUsu, Cus_Tx5Nome, "
            u"Cus_Tx5VlrOri, Cus_Tx5Md) VALUES (1, 1, 'FRETE', 100, 1, 'PREPAID', 'TRANSLOG', :p, 5.25, 525, 'ISPS', "
            u"0, 'PORTO', 'THC', 200, 1, 'COLLECT', :c, 'PEDRO', 'ARMAZEM', 30, 3)"_s,
            {{u"p"_s, QDate(2026, 4, 2)}, {u"c"_s, QDate(2026, 4, 3)}});
        // Process 2 does have a cost row, with no slot named, so the export meets an existing
        // record with nothing to list rather than an empty query.
        conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ) VALUES (2, 2)"_s);
        // AJUDANTE has value 0 and sorts before ESCOLTA in abre's query, so the row to be skipped
        // is met first and the listed one is also the last.
        conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Nome, Csn_Valor, Csn_Moeda, Csn_PpCc, "
                    u"Csn_ForneNome, Csn_PgtoData, Csn_PgtoTaxa, Csn_PgtoValor) VALUES "
                    u"(11, 1, 'ESCOLTA', 50, 2, 'PREPAID', 'SEGURA', :p, 1, 50), "
                    u"(12, 1, 'AJUDANTE', 0, 2, 'PREPAID', 'SEGURA', NULL, 0, 0)"_s,
                    {{u"p"_s, QDate(2026, 4, 2)}});
    }

    // The process, its cost row and its rows as the cost screen holds them.
    void abre(int servico)
    {
        // The three queries must be opened for the same servico; mixing them would put one
        // process's costs under another's heading.
        db::Query& dm = ts.session().serv().qyServ;
        reopen(dm, u"select * from S_Servico where Sv_Codigo = %1"_s.arg(servico));
        reopen(ts.session().serv().qyCusto, u"select * from S_Custo where Cus_CodServ = %1"_s.arg(servico));
        reopen(ts.session().serv().qyCusServNew,
               u"SELECT * from S_CustoNew where Csn_CodServ = %1 ORDER BY Csn_Nome, Csn_Valor"_s.arg(servico));
    }

    // Builds the sheet in memory and saves it under a fixed name in the test's folder, so a second
    // call in one test would write to the same path. The path is returned because the checks read
    // the file, not the book.
    QString grava()
    {
        excel::Workbook book;
        ExportaCustos(book);
        const QString arquivo = ts.folder() + u"/custos.xlsx"_s;
        book.save(arquivo);
        return arquivo;
    }

    QString exportFolder;
};

QString valor(const QJsonObject& cells, const char* celula)
{
    const QJsonValue v = cells.value(QLatin1String(celula)).toObject().value(u"value"_s);
    return v.isDouble() ? QString::number(v.toDouble()) : v.toString();
}

TEST_F(ReservaCustoExcelTest, TheSheetListsTheSlotsThenTheRowsWithAValue)
{
    abre(1);
    const QString arquivo = grava();
    const QJsonObject dump = testsupport::workbookDump(arquivo);
    const QJsonObject cells = dump.value(u"cells"_s).toObject();

    const QJsonObject a1 = cells.value(u"A1"_s).toObject();
    EXPECT_EQ(a1.value(u"value"_s).toString(), u"GRUPO TAVRO - Master  - Custos"_s);
    EXPECT_TRUE(a1.value(u"bold"_s).toBool());
    EXPECT_EQ(a1.value(u"colour"_s).toString(), u"FF0000"_s);

    // The process block.
    const QJsonObject b4 = cells.value(u"B4"_s).toObject();
    // The date is read back as ISO text; only its first ten characters are compared, so a time
    // part after them does not matter.
    EXPECT_EQ(b4.value(u"value"_s).toString().left(10), u"2026-04-01"_s);
    EXPECT_EQ(b4.value(u"format"_s).toString(), u"dd/mm/yyyy"_s);
    // An empty texto means the cell must show no value. Slots 1, 3 and 5 land on rows 9, 10 and
    // 11: a slot that is skipped leaves no blank line behind.
    const struct {
        const char* celula;
        const char* texto;
    } esperados[] = {
        {"A3", "Referencia"}, {"B3", "26/00001-S"}, {"H3", "Documento"}, {"I3", "BL-1"},  {"A4", "Data"},
        {"A5", "Descrição"},  {"B5", "PECAS"},      {"A6", "Cliente"},   {"B6", "ACME"},  {"A8", "Nome"},
        {"B8", "Original"},   {"C8", "$"},          {"D8", "St"},        {"F8", "."},     {"G8", "Pagamento"},
        {"H8", "Taxa"},       {"I8", "Pagamento R$"}, {"J8", "Cancelado"}, {"K8", "Por"},
        // The paid slot: G, H and I; J and K empty.
        {"A9", "FRETE"},      {"B9", "100"},        {"C9", "USD"},       {"D9", "PREPAID"}, {"E9", "TRANSLOG"},
        {"G9", "02/04/2026"}, {"H9", "5.25"},       {"I9", "525"},       {"J9", ""},      {"K9", ""},
        // The slot whose payment was cancelled: J and K, and G, H, I empty.
        {"A10", "THC"},       {"G10", ""},          {"H10", ""},         {"I10", ""},     {"J10", "03/04/2026"},
        {"K10", "PEDRO"},
        // A currency no longer active: no symbol.
        {"A11", "ARMAZEM"},   {"C11", ""},
        // Then the rows; the one of value 0 is skipped.
        {"A12", "ESCOLTA"},   {"C12", "R$"},        {"E12", "SEGURA"},   {"G12", "02/04/2026"}, {"H12", "1"},
        {"I12", "50"},        {"J12", ""},          {"K12", ""},
    };
    for (const auto& e : esperados)
        EXPECT_EQ(valor(cells, e.celula), QString::fromUtf8(e.texto)) << e.celula;
    // Row 8 holds the titles, then come three slots and one extra row: 8 + 3 + 1 = 12. A
    // zero-valued slot or row slipping in would raise this.
    EXPECT_EQ(dump.value(u"maxrow"_s).toInt(), 12);
    for (const char* celula : {"A8", "K8", "A3", "H3"})
        EXPECT_TRUE(cells.value(QLatin1String(celula)).toObject().value(u"bold"_s).toBool()) << celula;
    EXPECT_EQ(cells.value(u"B9"_s).toObject().value(u"align"_s).toString(), u"right"_s);
    // The payment date is a text cell, already written as 02/04/2026, unlike the process date in
    // B4, which is a real date with a date format.
    EXPECT_EQ(cells.value(u"G9"_s).toObject().value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(cells.value(u"B9"_s).toObject().value(u"format"_s).toString(), u"###,##0.00"_s);
    // Rates carry six decimals where amounts carry two, so the two columns cannot share one
    // format.
    EXPECT_EQ(cells.value(u"H9"_s).toObject().value(u"format"_s).toString(), u"###,##0.000000"_s);

    const QJsonArray merged = testsupport::mergedRanges(arquivo);
    for (const char* faixa : {"A1:K1", "B3:E3", "I3:K3", "B4:E4", "B5:E5", "B6:E6"})
        EXPECT_TRUE(merged.contains(QString::fromLatin1(faixa))) << faixa;
    // The rows' query is left on its last row.
    EXPECT_EQ(ts.session().serv().qyCusServNew.fieldByName(u"Csn_Nome"_s).asString(), u"ESCOLTA"_s);
}

TEST_F(ReservaCustoExcelTest, AProcessWithoutCostsOrDateGivesTheFrameOnly)
{
    abre(2);
    const QJsonObject dump = testsupport::workbookDump(grava());
    const QJsonObject cells = dump.value(u"cells"_s).toObject();
    const QJsonObject b4 = cells.value(u"B4"_s).toObject();
    // isNull is false for a key that is absent, so this asks for a B4 that is in the dump with an
    // explicit null: the cell is formatted even without a date.
    EXPECT_TRUE(b4.value(u"value"_s).isNull());
    EXPECT_EQ(b4.value(u"format"_s).toString(), u"dd/mm/yyyy"_s);
    EXPECT_EQ(valor(cells, "B3"), u"26/00002-D"_s);
    EXPECT_EQ(valor(cells, "A1"), u"GRUPO TAVRO - Master  - Custos"_s);
    // Row 8, the titles, is the last one used, so the empty cost row added no line.
    EXPECT_EQ(dump.value(u"maxrow"_s).toInt(), 8);
}

// The options screen writes the workbook into the export folder and closes;
// a save that fails is told, and the screen stays open with its button back.
TEST_F(ReservaCustoExcelTest, TheOptionsScreenExportsOrTellsTheFailureAndGivesTheButtonBack)
{
    abre(1);
    {
        // The block ends the first screen's life before the export path is changed for the failing
        // one.
        TF_Reserva_Custo_Excel f;
        f.show();
        EXPECT_EQ(f.windowTitle(), u"Opções - Excel"_s);
        EXPECT_EQ(f.GB_Incluir->title(), QString());
        // The export runs inside the click, so its results can be checked on the very next lines
        // without waiting for events.
        f.SB_Confirma->click();
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_TRUE(QFile::exists(f.Arquivo));
        EXPECT_TRUE(f.Arquivo.startsWith(exportFolder));
        // The screen is closed but the object still lives, so its file path, button and progress
        // bar can be read; the last two must be reset after a success too.
        EXPECT_FALSE(f.isVisible());
        EXPECT_TRUE(f.SB_Confirma->isEnabled());
        EXPECT_EQ(f.ProgressBar1->value(), 0);
        EXPECT_EQ(valor(testsupport::workbookDump(f.Arquivo).value(u"cells"_s).toObject(), "A9"), u"FRETE"_s);
    }

    // The export folder cannot be made: a file stands in its way.
    QFile bloqueio(ts.folder() + u"/arquivo"_s);
    // The export path is then set below this plain file, and no folder can be created under a
    // file, so the save fails.
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    ts.session().settings().setValue(u"paths/export"_s, bloqueio.fileName() + u"/export"_s);
    TF_Reserva_Custo_Excel f;
    f.show();
    f.SB_Confirma->click();
    // The successful export above showed no message, so the single one counted here belongs to the
    // failed save.
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(ts.messages().lastText().startsWith(u"Erro ao gerar EXCEL"_s)) << ts.messages().lastText().toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.SB_Confirma->isEnabled());
    // The path is left empty after a failure, so it cannot be taken for a workbook that was
    // written.
    EXPECT_TRUE(f.Arquivo.isEmpty());
}

// The cost screen's "Excel" opens the options screen over its rows.
TEST_F(ReservaCustoExcelTest, TheCostScreenOpensTheOptionsScreen)
{
    registraTelasProcessos();
    abre(1);
    bool aberta = false;
    // The handler receives the options screen that the cost screen opens, presses its confirm
    // button and returns; aberta proves that it ran.
    ts.screens().add<TF_Reserva_Custo_Excel>([&](TF_Reserva_Custo_Excel& e) {
        aberta = true;
        e.SB_Confirma->click();
        return 0;
    });
    TF_Reserva_Custo f;
    f.EditExpImp->setText(u"imp"_s);
    f.show();
    f.SB_ExcelClick();
    EXPECT_TRUE(aberta);
    // Exactly one file shows that the click went through to a real export, and only once.
    EXPECT_EQ(QDir(exportFolder).entryList(QDir::Files).size(), 1);
}

} // namespace
