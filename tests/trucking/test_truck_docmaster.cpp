// The documents of a master: the date and kind checks of a save, the history
// of an edit and of a delete under the master, the workbook, and the
// editor's two document buttons with their counts; on both engines.
#include "support/Fault.h"
#include "support/HistoryProbe.h"
#include "support/ListaMaster.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "data/U_DM_Serv.h"
#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Screens.h"
#include "support/ScreenStandIn.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"
#include "trucking/U_TruckDoc_Master.h"

#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ui::DBNavigator;

namespace {

// The day the session clock is set to, and the edge of the date rule: a document dated 6 May 2026
// is accepted and one dated `kHojeDoc.addDays(1)`, 7 May, is refused.
const QDate kHojeDoc(2026, 5, 6);

// Binds the shared list-of-a-master fixture to this screen, its opener and the truck module's
// `qyDocMas` query. The tests run their body inside `tela`, which hands them the opened screen,
// and work it through `grava`, whose result is the list of messages a save raised, and `clica`,
// which presses one navigator button. Every row hangs from the master with code 7, shown as
// 26/00007.
class TruckDocMasterTest
    : public testsupport::ListaMasterTest<TF_TruckDoc_Master, AbreDocMaster, &TDM_Truck::qyDocMas> {
protected:
    // The base goes first, because the clock and the settings below belong to the session it
    // prepares. The export path points into the test's own folder, and the workbook test later
    // redirects the same setting to make an export fail.
    void SetUp() override
    {
        ListaMasterTest::SetUp();
        // Late in the server's day: the workstation's clock plays no part.
        ts.fixClock(QDateTime(kHojeDoc, QTime(23, 59, 0)));
        ts.session().settings().setValue(u"paths/export"_s, ts.folder() + u"/exports"_s);
        ts.session().settings().setValue(u"excel/open"_s, false);
    }

    // The inherited list query under the name of what it holds here, used to see which document is
    // current after an export.
    db::Query& docs() { return lista(); }

    // Queries the history table again at each call, so a test can compare the memos before and
    // after an action. The filter is the unit name, which keeps out history written by other
    // screens into the same table.
    QStringList memos() { return testsupport::memosHistorico(conn(), u"ChangeArquivo"_s, u"U_TruckDoc_Master"_s); }
};

TEST_F(TruckDocMasterTest, TheDateMayNotPassTheServersTodayAndTheKindIsRequired)
{
    // Both refused dates expect this one text, so the case without a name also proves that a wrong
    // date ends the check before the name is looked at.
    const QString futuro = u"Data Documento maior que Hoje"_s;
    struct Case {
        QVariant data;
        QString nome;
        QStringList mensagens;
    };
    // The limit is inclusive and an empty date passes: of the five rows, 7 May fails twice, 6 May
    // fails once for lack of a name, and 6 May with a name and no date with a name are stored.
    // That gives the count of 2 expected on the label and in the table.
    const Case cases[] = {
        {kHojeDoc.addDays(1), u"AWB"_s, {futuro}},
        // Both wrong: only the date is told.
        {kHojeDoc.addDays(1), {}, {futuro}},
        {kHojeDoc, {}, {u"Necessário Nome"_s}},
        {kHojeDoc, u"AWB"_s, {}},
        {QVariant(), u"FATURA"_s, {}},
    };
    tela([&](TF_TruckDoc_Master& f) {
        EXPECT_EQ(f.windowTitle(), u"Master 26/00007 - Documentação"_s);
        EXPECT_EQ(f.DBCB_DocMas->count(), 11);
        EXPECT_EQ(f.DBCB_DocMas->itemText(0), u"AWB"_s);
        // The cases share one open screen, so a refused insert must leave the navigator able to
        // begin the next one; a leftover state would show up as a wrong message list in the
        // following case.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.data.toString().toStdString() + " " + c.nome.toStdString());
            EXPECT_EQ(grava(f, DBNavigator::nbInsert, {{u"DM_Data"_s, c.data}, {u"DM_Nome"_s, c.nome}}), c.mensagens);
        }
        EXPECT_EQ(f.L_Qte->text(), u"2"_s);
    });
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_DocMaster WHERE DM_MasterCod = 7"_s).toInt(), 2);
    // The cases fill in just the date and the name, so the user found in the row was stamped by
    // the save itself.
    EXPECT_EQ(le(u"SELECT DM_Usuario FROM S_DocMaster WHERE DM_Nome = 'AWB'"_s).toString(), u"MARIA"_s);
    EXPECT_TRUE(memos().isEmpty()) << "an insert records no change";
}

TEST_F(TruckDocMasterTest, EditsAndDeletesAreRecordedUnderTheMaster)
{
    conn().exec(u"INSERT INTO S_DocMaster (DM_Codigo, DM_MasterCod, DM_Nome, DM_Data, DM_Numero) "
                "VALUES (3, 7, 'AWB', :d, '123')"_s,
                {{u"d"_s, QDate(2026, 5, 1)}});
    // A document stored without a name still has its edit recorded.
    conn().exec(u"INSERT INTO S_DocMaster (DM_Codigo, DM_MasterCod, DM_Numero) VALUES (4, 7, '9')"_s);
    tela([&](TF_TruckDoc_Master& f) {
        // A save that changed no field is recorded too, with its own memo text, which is why three
        // saves below give three memos.
        EXPECT_TRUE(grava(f, DBNavigator::nbEdit, {}).isEmpty());
        // Two changed fields make one memo with a line for each, in the OLD and NEW form, joined
        // by a line feed.
        EXPECT_TRUE(grava(f, DBNavigator::nbEdit, {{u"DM_Nome"_s, u"CRT"_s}, {u"DM_Numero"_s, u"124"_s}}).isEmpty());
        f.SB_UltimoClick();
        EXPECT_TRUE(grava(f, DBNavigator::nbEdit, {{u"DM_Nome"_s, u"FATURA"_s}}).isEmpty());
        EXPECT_EQ(memos(), (QStringList{u"*** Salvar Sem Alteração"_s,
                                        u"[Nome] OLD: AWB   NEW: CRT\n[AWB Número] OLD: 123   NEW: 124"_s,
                                        u"[Nome] OLD:    NEW: FATURA"_s}));

        f.SB_PrimeiroClick();
        // The number is how many times Yes is answered before the No. With 0 the first question
        // ends it after one message; with 1 the second question is reached and two messages are
        // counted. Answers are queued in the order the questions will take them.
        for (int nao : {0, 1}) {
            ts.messages().clear();
            if (nao == 1)
                ts.messages().answer(ui::mrYes);
            ts.messages().answer(ui::mrNo);
            clica(f, DBNavigator::nbDelete);
            ASSERT_EQ(ts.messages().count(), nao + 1);
            EXPECT_EQ(ts.messages().shown().front().text, u"DESEJA EXCLUIR ?"_s);
        }
        EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_DocMaster"_s).toInt(), 2) << "No keeps it";
        EXPECT_EQ(memos().size(), 3) << "and writes nothing";
        // No answer is queued for this click and the delete still goes through, unlike the two
        // turns above. The memo carries the values as last saved, CRT and 124, not those first
        // inserted.
        clica(f, DBNavigator::nbDelete);
        EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_DocMaster WHERE DM_Codigo = 3"_s).toInt(), 0);
        EXPECT_EQ(memos().last(), u"Deletar:\nCRT  01/05/2026  124"_s);
        EXPECT_EQ(f.L_Qte->text(), u"1"_s);
        // Undated, the date is left empty between its blanks.
        clica(f, DBNavigator::nbDelete);
        EXPECT_EQ(memos().last(), u"Deletar:\nFATURA    9"_s);
    });
    // Three edits and two deletes make five, all filed under the master's code 7 rather than under
    // the document codes 3 and 4. The two abandoned deletes add none.
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM ChangeArquivo WHERE Cha_CodPai = 7"_s).toInt(), 5);
    EXPECT_FALSE(conn().inTransaction());
}

// The history and the write are one unit: a save or a delete the server
// refuses leaves no history row.
TEST_F(TruckDocMasterTest, AWriteTheServerRefusesTakesItsHistoryWithIt)
{
    // One stored document serves both turns: the refused update and the refused delete must each
    // leave it there with number 1, which the checks after the loop read straight from the table.
    conn().exec(u"INSERT INTO S_DocMaster (DM_Codigo, DM_MasterCod, DM_Nome, DM_Numero) VALUES (3, 7, 'AWB', '1')"_s);
    tela([&](TF_TruckDoc_Master& f) {
        for (const QString& operacao : {u"UPDATE"_s, u"DELETE"_s}) {
            SCOPED_TRACE(operacao.toStdString());
            testsupport::injectFault(conn(), u"S_DocMaster"_s, operacao);
            ts.messages().clear();
            if (operacao == u"UPDATE"_s)
                grava(f, DBNavigator::nbEdit, {{u"DM_Numero"_s, u"2"_s}});
            else
                clica(f, DBNavigator::nbDelete);
            // The delete may put its questions before the server's error, so the count is a lower
            // bound and the error is looked for as the last message.
            ASSERT_GE(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
            // The fault is lifted before the next turn, so the delete meets its own fault alone
            // and not the one left on updates.
            testsupport::removeFault(conn(), u"S_DocMaster"_s, operacao);
        }
    });
    EXPECT_TRUE(memos().isEmpty());
    EXPECT_EQ(le(u"SELECT DM_Numero FROM S_DocMaster WHERE DM_Codigo = 3"_s).toString(), u"1"_s);
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(TruckDocMasterTest, TheWorkbookListsTheDocumentsAsTextFromRowFour)
{
    // One export through the button, used for the empty and the filled list. It also requires that
    // no message was shown and that the button and the progress bar are back at rest, then returns
    // the written file's cells for the caller to check.
    const auto exporta = [&](TF_TruckDoc_Master& f) {
        f.SB_Excel->click();
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_TRUE(f.SB_Excel->isEnabled());
        EXPECT_EQ(f.ProgressBar1->value(), 0);
        return testsupport::workbookDump(f.ArquivoExcel);
    };
    tela([&](TF_TruckDoc_Master& f) {
        const QJsonObject vazio = exporta(f);
        // The title stands in row 1 and the headings in row 3, so an empty list ends at row 3 and
        // the first document would go to row 4.
        EXPECT_EQ(vazio.value(u"maxrow"_s).toInt(), 3);
        const QJsonObject cells = vazio.value(u"cells"_s).toObject();
        EXPECT_EQ(cells.value(u"A1"_s).toObject().value(u"value"_s).toString(), u"Master 26/00007 - Documentação"_s);
        EXPECT_EQ(cells.value(u"A1"_s).toObject().value(u"colour"_s).toString(), u"FF0000"_s);
        EXPECT_EQ(cells.value(u"C3"_s).toObject().value(u"value"_s).toString(), u"Número"_s);
        EXPECT_EQ(cells.value(u"C3"_s).toObject().value(u"colour"_s).toString(), u"0000FF"_s);
    });
    conn().exec(u"INSERT INTO S_DocMaster (DM_Codigo, DM_MasterCod, DM_Nome, DM_Data, DM_Numero) "
                "VALUES (3, 7, 'AWB', :d, '0012')"_s,
                {{u"d"_s, QDate(2026, 5, 1)}});
    conn().exec(u"INSERT INTO S_DocMaster (DM_Codigo, DM_MasterCod, DM_Nome) VALUES (4, 7, 'CRT')"_s);
    tela([&](TF_TruckDoc_Master& f) {
        // Starting on the last document shows that the export covers the list from its beginning
        // and does not start at the current row.
        f.SB_UltimoClick();
        const QJsonObject cells = exporta(f).value(u"cells"_s).toObject();
        // Three cells for each document, row after row. The number 0012 must keep its zeros, and
        // the second document's missing date and number are empty cells that still carry the text
        // format.
        const QStringList esperado{u"AWB"_s, u"01/05/2026"_s, u"0012"_s, u"CRT"_s, {}, {}};
        for (int i = 0; i < 6; ++i) {
            // Turns the flat index into a cell name: `i % 3` picks column A to C and `i / 3` the
            // row from 4, so index 4 is B5.
            const QString a = QChar(u'A' + i % 3) + QString::number(4 + i / 3);
            SCOPED_TRACE(a.toStdString());
            EXPECT_EQ(cells.value(a).toObject().value(u"value"_s).toString(), esperado[i]);
            EXPECT_EQ(cells.value(a).toObject().value(u"format"_s).toString(), u"@"_s);
        }
        EXPECT_EQ(docs().fieldByName(u"DM_Codigo"_s).asInteger(), 3) << "back on the first document";

        // A workbook that cannot be written says so, and the button, the bar
        // and the list come back.
        const QString bloqueado = ts.folder() + u"/bloqueado"_s;
        // An ordinary file takes the name, so the export path `bloqueado/sub` below would need a
        // folder inside a file and cannot be created.
        QFile arquivo(bloqueado);
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        ts.session().settings().setValue(u"paths/export"_s, bloqueado + u"/sub"_s);
        f.SB_UltimoClick();
        f.SB_Excel->click();
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().lastText().startsWith(u"Erro ao gerar EXCEL"_s));
        EXPECT_TRUE(f.SB_Excel->isEnabled());
        EXPECT_EQ(f.ProgressBar1->value(), 0);
        // After the failure the grid must be bound to its source and the list must stand on
        // document 3, although it was on the last one when the button was pressed.
        EXPECT_EQ(f.DBGrid1->dataSource(), &ts.session().truck().DS_DocMas);
        EXPECT_EQ(docs().fieldByName(u"DM_Codigo"_s).asInteger(), 3);
    });
}

TEST_F(TruckDocMasterTest, TheEditorsButtonsCountTheMastersAndTheCurrentHousesDocuments)
{
    // Gives the references 26/00010-T and 26/00011-T. Both house documents below belong to 11, so
    // moving from the first house to the second must change the count from 0 to 2.
    for (int h : {10, 11})
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_CodMaster) "
                    "VALUES (:c, 'truck', :r, 7)"_s,
                    {{u"c"_s, h}, {u"r"_s, u"26/000%1-T"_s.arg(h)}});
    conn().exec(u"INSERT INTO S_DocHouse (DH_Codigo, DH_HouseCod, DH_Nome) VALUES (1, 11, 'AWB')"_s);
    conn().exec(u"INSERT INTO S_DocHouse (DH_Codigo, DH_HouseCod, DH_Nome) VALUES (2, 11, 'CRT')"_s);
    TF_Truck editor;
    editor.show();
    auto* mestre = editor.findChild<QToolButton*>(u"SB_DocMas"_s);
    ASSERT_NE(mestre, nullptr);
    EXPECT_EQ(mestre->text(), u"Documentos 0"_s);
    // The script is queued before the click because the click runs the modal screen to its end.
    // The document it inserts is what turns the button's count from 0 into 1 once the screen has
    // closed.
    ts.screens().add<TF_TruckDoc_Master>([&](TF_TruckDoc_Master& f) {
        EXPECT_TRUE(grava(f, DBNavigator::nbInsert, {{u"DM_Nome"_s, u"AWB"_s}}).isEmpty());
        return 0;
    });
    mestre->click();
    EXPECT_EQ(mestre->text(), u"Documentos 1"_s);

    // The house's counts follow the current house.
    QWidget pagina;
    // The button is built on a bare widget, outside the editor, so what is tested is its own link
    // to `qyServ`: the count must follow when that query is opened and when it moves.
    QToolButton* casa = BotaoDocHouse(pagina, &pagina);
    pagina.show();
    db::Query& houses = ts.session().serv().qyServ;
    houses.close();
    houses.SQL = QStringList{u"SELECT * from S_Servico"_s, u"where Sv_CodMaster = 7"_s, u"order by Sv_Codigo"_s};
    houses.open();
    EXPECT_EQ(casa->text(), u"Documentos 0"_s);
    houses.next();
    EXPECT_EQ(casa->text(), u"Documentos 2"_s);

    // The house documents screen belongs to the processes, over their list.
    const testsupport::SoChamada docHouse{"TF_ReservaDoc_House"};
    TF_Indisponivel::clearRecords();
    casa->click();
    ASSERT_EQ(TF_Indisponivel::records().size(), 1);
    EXPECT_EQ(TF_Indisponivel::records()[0].className, u"TF_ReservaDoc_House"_s);
    EXPECT_EQ(TF_Indisponivel::records()[0].params.value(0).second, u"House 26/00011-T - Documentação"_s);
    EXPECT_FALSE(ts.session().serv().qyDocHou.active());
    houses.edit();
    ts.messages().clear();
    casa->click();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    houses.cancel();
    EXPECT_EQ(TF_Indisponivel::records().size(), 1);
}

} // namespace
