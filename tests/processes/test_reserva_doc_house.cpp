// The documents of a process: the date and name checks, the history of an
// edit and of a delete under the process (none when the server refuses the
// delete), the workbook, and the process's attachments; on both engines.
#include "support/CallRecorders.h"
#include "support/Fault.h"
#include "support/HistoryProbe.h"
#include "support/ListaMaster.h"
#include "support/Python.h"
#include "support/ScreenStandIn.h"
#include "support/TestSession.h"

#include "attachments/Attachments.h"
#include "data/U_DM_Serv.h"
#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/Screens.h"
#include "processes/U_Reserva.h"
#include "processes/U_ReservaDoc_House.h"
#include "session/U_Constantes.h"
#include "trucking/U_TruckDoc_Master.h"

#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ui::DBNavigator;

namespace {

// Drives the document list of process 5 through its navigator and tool buttons, then checks the
// messages shown, the rows in S_DocHouse and the history texts in ChangeArquivo. Tests seed
// documents by SQL with documento or enter them with grava, and tela opens the screen and runs the
// steps on it. The history service and the attachments recorder are reached through free functions
// and outlive a test, so the fixture installs or clears them each time. This date is the fixed
// "today" that the date check is measured against.
const QDate kHoje(2026, 5, 6);

class ReservaDocHouseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts.loginStores();
        // This name is expected back in DH_Usuario of a document inserted through the screen.
        ts.session().constantes().ENome = u"MARIA"_s;
        // Late in the server's day: the workstation's clock plays no part.
        ts.fixClock(QDateTime(kHoje, QTime(23, 59, 0)));
        ts.session().settings().setValue(u"paths/export"_s, ts.folder() + u"/exports"_s);
        ts.session().settings().setValue(u"excel/open"_s, false);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam) VALUES (5, '26/00001-S', 'serv')"_s);
        // The process row must exist before it is opened, and the documents screen takes its title
        // and its parent code from the open process.
        AbreServ(5);
        // Installs a pointer to a member of the fixture, so it is valid only while this test
        // object lives.
        history::install(&historico);
        // Calls recorded by an earlier test would otherwise be counted by the attachments test,
        // which expects exactly one.
        attachments::recorder().clear();
    }
    // Takes the pointer out before historico is destroyed; left in place, it would dangle into the
    // next test.
    void TearDown() override { history::install(nullptr); }

    db::Connection& conn() { return ts.session().connection(); }
    db::Query& docs() { return ts.session().serv().qyDocHou; }
    QVariant le(const QString& sql) { return conn().scalar(sql); }
    // The history texts written under this screen's unit name; the tests take the last one as the
    // newest.
    QStringList memos() { return testsupport::memosHistorico(conn(), u"ChangeArquivo"_s, u"U_ReservaDoc_House"_s); }

    void tela(const std::function<void(TF_ReservaDoc_House&)>& passo)
    {
        testsupport::naLista<TF_ReservaDoc_House>(ts, AbreDocHouse, docs(), passo);
    }
    // Starts an insert or an edit as inicio says, fills campos, saves and returns the messages
    // shown. An empty list therefore means the save went through without complaint.
    QStringList grava(TF_ReservaDoc_House& f, DBNavigator::Button inicio, const QVariantMap& campos)
    {
        return testsupport::gravaNaLista(ts, f, docs(), inicio, campos);
    }
    static void clica(TF_ReservaDoc_House& f, DBNavigator::Button b) { testsupport::clicaLista(f, b); }
    // Writes straight to the table, past the screen's checks and its history, so seeding leaves
    // memos empty. A null data gives a document without a date.
    void documento(int codigo, const char* nome, const QVariant& data, const char* numero)
    {
        conn().exec(u"INSERT INTO S_DocHouse (DH_Codigo, DH_HouseCod, DH_Nome, DH_Data, DH_Numero) "
                    u"VALUES (:c, 5, :n, :d, :u)"_s,
                    {{u"c"_s, codigo},
                     {u"n"_s, QString::fromUtf8(nome)},
                     {u"d"_s, data},
                     {u"u"_s, QString::fromUtf8(numero)}});
    }

    testsupport::TestSession ts;
    // Declared after ts and so destroyed before it: the service never outlives the session.
    history::Servico historico;
    // The openers ask for the screen by name, as the editors do.
    const ScopedScreen registro = testsupport::registrada<TF_ReservaDoc_House>("TF_ReservaDoc_House");
};

TEST_F(ReservaDocHouseTest, TheDateMayNotPassTheServersTodayAndTheNameIsRequired)
{
    const QString futuro = u"Data Documento maior que Hoje"_s;
    // With today at 6 May, the 7th is refused while the 6th itself passes; a missing name is
    // refused, but a missing date is not. Two of the four cases are therefore saved.
    const struct {
        QVariant data;
        QString nome;
        QStringList mensagens;
    } cases[] = {
        {kHoje.addDays(1), u"AWB"_s, {futuro}},
        {kHoje, {}, {u"Necessário Nome"_s}},
        {kHoje, u"AWB"_s, {}},
        {QVariant(), u"FATURA"_s, {}},
    };
    tela([&](TF_ReservaDoc_House& f) {
        EXPECT_EQ(f.windowTitle(), u"House 26/00001-S - Documentação"_s);
        auto* nomes = f.findChild<ui::DBComboBox*>(u"DBCB_DocHouse"_s);
        ASSERT_NE(nomes, nullptr);
        EXPECT_EQ(nomes->count(), 11);
        EXPECT_EQ(nomes->maxVisibleItems(), 16);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.data.toString().toStdString() + " " + c.nome.toStdString());
            EXPECT_EQ(grava(f, DBNavigator::nbInsert, {{u"DH_Data"_s, c.data}, {u"DH_Nome"_s, c.nome}}), c.mensagens);
        }
        EXPECT_EQ(f.L_Qte->text(), u"2"_s);
    });
    // Counted in the table as well as on the label, so a refused insert cannot have left a row.
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_DocHouse WHERE DH_HouseCod = 5"_s).toInt(), 2);
    // Two cases use the name AWB, but the first was refused, so this finds the one that was saved.
    EXPECT_EQ(le(u"SELECT DH_Usuario FROM S_DocHouse WHERE DH_Nome = 'AWB'"_s).toString(), u"MARIA"_s);
    EXPECT_TRUE(memos().isEmpty()) << "an insert records no change";
}

TEST_F(ReservaDocHouseTest, EditsAndDeletesAreRecordedUnderTheProcess)
{
    documento(3, "AWB", QDate(2026, 5, 1), "123");
    documento(4, "FATURA", QVariant(), "9");
    tela([&](TF_ReservaDoc_House& f) {
        // Saving an edit that changed no field is accepted and still leaves a history text saying
        // so.
        EXPECT_TRUE(grava(f, DBNavigator::nbEdit, {}).isEmpty());
        EXPECT_EQ(memos(), QStringList{u"*** Salvar Sem Alteração"_s});
        // A delete asks twice. The first round answers No at once, the second answers Yes and then
        // No, which explains the one question followed by two.
        EXPECT_EQ(testsupport::negaExclusao(ts, f),
                  (QList<QStringList>{{u"DESEJA EXCLUIR ?"_s}, {u"DESEJA EXCLUIR ?"_s, u"DESEJA REALMENTE EXCLUIR ?"_s}}));
        EXPECT_EQ(memos().size(), 1) << "No keeps the document and writes nothing";
        // The delete acts on the current row, so the list is moved to document 4 first.
        f.SB_UltimoClick();
        clica(f, DBNavigator::nbDelete);
        // Document 4 has no date, so the text holds only its name and number.
        EXPECT_EQ(memos().last(), u"Deletar:\nFATURA    9"_s);
        EXPECT_EQ(f.L_Qte->text(), u"1"_s);
    });
    // Both texts, the edit of document 3 and the delete of document 4, carry the process's code 5
    // as parent, not the code of the document.
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM ChangeArquivo WHERE Cha_CodPai = 5"_s).toInt(), 2);
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_DocHouse WHERE DH_Codigo = 4"_s).toInt(), 0);
}

// A delete the server refuses leaves no history row either.
TEST_F(ReservaDocHouseTest, ADeleteTheServerRefusesLeavesNoHistory)
{
    documento(3, "AWB", QVariant(), "1");
    // Makes the database itself refuse the delete, so the screen's own path through a server error
    // is run.
    testsupport::injectFault(conn(), u"S_DocHouse"_s, u"DELETE"_s);
    tela([&](TF_ReservaDoc_House& f) {
        clica(f, DBNavigator::nbDelete);
        // An assert, because back() on an empty list of messages would be undefined.
        ASSERT_GE(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    });
    // The fault sits in the database, not in the screen, so closing the screen does not lift it.
    testsupport::removeFault(conn(), u"S_DocHouse"_s, u"DELETE"_s);
    EXPECT_TRUE(memos().isEmpty());
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_DocHouse"_s).toInt(), 1);
    // The failed delete must end its transaction; one left open would take in whatever the
    // connection runs next.
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(ReservaDocHouseTest, TheWorkbookListsTheDocumentsAsTextFromRowFour)
{
    // The leading zeros of 0012 survive only if the number is written as text.
    documento(3, "AWB", QDate(2026, 5, 1), "0012");
    documento(4, "CRT", QVariant(), "");
    tela([&](TF_ReservaDoc_House& f) {
        f.SB_Excel->click();
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_TRUE(f.SB_Excel->isEnabled());
        EXPECT_EQ(f.ProgressBar1->value(), 0);
        const QJsonObject cells = testsupport::workbookDump(f.ArquivoExcel).value(u"cells"_s).toObject();
        const auto cell = [&](const char* a) { return cells.value(QLatin1String(a)).toObject(); };
        EXPECT_EQ(cell("A1").value(u"value"_s).toString(), u"House 26/00001-S - Documentação"_s);
        // P lies far beyond the three columns in use, so this checks that the style covers the
        // whole heading band and not just the cell with text.
        for (const char* a : {"A1", "P2"}) {
            EXPECT_EQ(cell(a).value(u"colour"_s).toString(), u"FF0000"_s) << a;
            EXPECT_TRUE(cell(a).value(u"bold"_s).toBool()) << a;
        }
        const char* titulos[] = {"Nome", "Data", "Número"};
        for (int i = 0; i < 3; ++i) {
            const QString a = QChar(u'A' + i) + u"3"_s;
            EXPECT_EQ(cells.value(a).toObject().value(u"value"_s).toString(), QString::fromUtf8(titulos[i]));
        }
        for (const char* a : {"A3", "P3"}) {
            EXPECT_EQ(cell(a).value(u"colour"_s).toString(), u"0000FF"_s) << a;
            EXPECT_TRUE(cell(a).value(u"bold"_s).toBool()) << a;
        }
        // One text row per document from row 4, in the list's order.
        const QStringList esperado[] = {{u"AWB"_s, u"01/05/2026"_s, u"0012"_s}, {u"CRT"_s, {}, {}}};
        for (int linha = 0; linha < 2; ++linha)
            for (int c = 0; c < 3; ++c) {
                // The address is built from the loop counters: linha 1 and c 2 give C5, the number
                // of the second document.
                const QJsonObject celula = cells.value(QChar(u'A' + c) + QString::number(4 + linha)).toObject();
                EXPECT_EQ(celula.value(u"value"_s).toString(), esperado[linha][c]) << linha << c;
                // The text format is expected on empty cells too, such as B5 and C5 of the
                // document without date or number.
                EXPECT_EQ(celula.value(u"format"_s).toString(), u"@"_s) << linha << c;
            }
    });
}

TEST_F(ReservaDocHouseTest, AttachmentsBelongToTheProcessButNeedADocumentListed)
{
    tela([&](TF_ReservaDoc_House& f) {
        // The list is still empty here, so the button has no record to work on and only informs.
        f.SB_Anexo->click();
        EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_TRUE(grava(f, DBNavigator::nbInsert, {{u"DH_Nome"_s, u"AWB"_s}}).isEmpty());
        clica(f, DBNavigator::nbEdit);
        // Clears the messages so that the next text can only come from the click made in edit
        // mode.
        ts.messages().clear();
        f.SB_Anexo->click();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        clica(f, DBNavigator::nbCancel);
        // Neither refusal reached the attachments; cancelling the edit is what lets the next click
        // through.
        EXPECT_TRUE(attachments::recorder().calls().empty());
        f.SB_Anexo->click();
        ASSERT_EQ(attachments::recorder().calls().size(), 1u);
        const auto& p = attachments::recorder().calls().front().params;
        // Attachments are filed under this unit name, which differs from the one the history uses,
        // and under process code 5 rather than the document's own code.
        EXPECT_EQ(p.value(u"Ed_Unit"_s), u"U_Truck_House"_s);
        EXPECT_EQ(p.value(u"Ed_Codi"_s), u"5"_s);
        EXPECT_EQ(p.value(u"Ed_TP1"_s), u"Trucking - House - 26/00001-S"_s);
    });
}

} // namespace
