// Goods and packaging: edit forms that open on every row, with the total,
// duplicate checks at the save, the double question on delete and their lists.
#include "support/HistoryProbe.h"
#include "support/Registration.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Embalagem.h"
#include "registrations/U_EmbalagemProcura.h"
#include "registrations/U_Mercadoria.h"
#include "registrations/U_MercadoriaProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::clica;
using testsupport::TestSession;

namespace {

// Drives the goods and packaging edit forms and their search lists through the handlers a user
// would trigger, then checks the query state, the messages shown, the stored rows and the exported
// workbook. A test seeds rows with plain SQL before it builds a form, because the form opens its
// query and counts its rows while it is constructed. Answers to questions and handlers for the
// list screens are likewise set up before the click that needs them. Form, data module and
// assertions all work on the one session held by the fixture.
class MercadoriaTest : public ::testing::Test {
protected:
    MercadoriaTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        folder = ts.folder() + u"/exports"_s;
        // The export goes to a directory under the session's own folder, so the export test can
        // list it and expect exactly one workbook.
        ts.session().settings().setValue(u"paths/export"_s, folder);
        ts.session().settings().setValue(u"excel/open"_s, false);
        ts.session().constantes().ENome = u"BIA"_s;
    }
    // The history probe installed by a test captures that test's local list by reference. Removing
    // it here keeps a later test from calling into a list that no longer exists.
    ~MercadoriaTest() override { testsupport::instalaHistorico(nullptr); }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    // Keys the key generator does not hand out on either engine.
    void mercadoria(int codigo, const char* item, const char* nome)
    {
        // The key is offset by 900, so mercadoria(1, ...) is stored under Mc_Codigo 901. The item
        // code the user sees is the separate Mc_CodItem.
        conn().exec(u"INSERT INTO Mercadoria (Mc_Codigo, Mc_CodItem, Mc_Nome) VALUES (:c, :i, :n)"_s,
                    {{u"c"_s, 900 + codigo}, {u"i"_s, QString::fromUtf8(item)}, {u"n"_s, QString::fromUtf8(nome)}});
    }
    void embalagem(int codigo, const char* item, const char* nome)
    {
        conn().exec(u"INSERT INTO Embalagem (Em_Codigo, Em_CodItem, Em_Nome) VALUES (:c, :i, :n)"_s,
                    {{u"c"_s, 900 + codigo}, {u"i"_s, QString::fromUtf8(item)}, {u"n"_s, QString::fromUtf8(nome)}});
    }
    // A table name cannot be a bound parameter, so it is joined into the SQL text; pass literals
    // only.
    int conta(const char* tabela) { return conn().scalar(u"SELECT COUNT(*) FROM "_s + QString::fromUtf8(tabela)).toInt(); }

    TestSession ts;
    QString folder;
};

} // namespace

// The form opens its own query on every row with the total in panel 0, the
// first action clears it, and the form's end closes the query.
TEST_F(MercadoriaTest, FormsOpenOnEveryRowWithTheTotal)
{
    // The higher code goes in first, so finding 01012100 on the first row shows the sort by code
    // and not the insertion order.
    mercadoria(1, "84713012", "NOTEBOOK");
    mercadoria(2, "01012100", "CAVALO");
    embalagem(1, "CX", "CAIXA");
    {
        // The inner block ends the form's life before the check that its query is closed.
        TF_Mercadoria f;
        EXPECT_EQ(f.windowTitle(), u"Mercadoria"_s);
        EXPECT_TRUE(dm().qyMerca.active());
        EXPECT_EQ(f.DBEdit5->text(), u"01012100"_s) << "ordered by code, on the first row";
        EXPECT_EQ(f.DBEdit5->maxLength(), 8);
        EXPECT_EQ(f.StatusPanel[0]->text(), u"Total Cadastrado: 2"_s);
        EXPECT_EQ(f.SB_Fechar->text(), u"Fechar"_s);
        ASSERT_NE(f.BB_Procura, nullptr);
        EXPECT_EQ(f.BB_Procura->toolTip(), u"Procura por Nome"_s);
        EXPECT_TRUE(f.DBNavigator1->ConfirmDelete);
        // The form is never shown, so isVisible() would be false for any button. isVisibleTo()
        // tells whether the button would appear along with the form.
        EXPECT_FALSE(f.SB_Calculadora->isVisibleTo(&f));
        clica(f, DBNavigator::nbEdit);
        EXPECT_TRUE(f.StatusPanel[0]->text().isEmpty());
        clica(f, DBNavigator::nbCancel);
    }
    EXPECT_FALSE(dm().qyMerca.active());
    {
        TF_Embalagem f;
        EXPECT_EQ(f.StatusPanel[0]->text(), u"Total Cadastrado: 1"_s);
        EXPECT_EQ(f.DBEdit5->maxLength(), 2);
    }
    EXPECT_FALSE(dm().qyEmbala.active());
}

// Description before code; a taken code refuses at the save (not on leaving
// the field) and cancels the insert; a description may repeat; codes go upper
// case, descriptions keep their case; an edit records its history.
TEST_F(MercadoriaTest, GoodsSaveChecks)
{
    mercadoria(1, "84713012", "NOTEBOOK");
    QStringList historico;
    // Each entry is joined as key/unit, such as 901/U_Mercadoria. The probe is in place before the
    // insert below, so the final one-entry comparison also shows that inserting records nothing.
    testsupport::instalaHistorico([&](QWidget&, const QString& c, const QString& k) { historico << c + u"/"_s + k; });
    TF_Mercadoria f;
    db::Query& q = f.consulta();
    clica(f, DBNavigator::nbInsert);
    // Both fields are empty here, and the description is the one asked for. The refusals leave the
    // insert open, so the test goes on filling the same row.
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Descrição"_s);
    f.DBMemo1->setText(u"Notebook"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Código"_s);
    f.DBEdit5->setText(u"84713012"_s);
    f.SaidaDoCampo(u"DBEdit5"_s);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Código"_s) << "leaving the field checks nothing";
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Este Código já Existe.\rOperação será Cancelada."_s);
    EXPECT_EQ(q.state(), db::DsState::Browse) << "the insert is cancelled, not kept";
    // The refused save dropped the typed values with the insert, so both fields are filled again.
    clica(f, DBNavigator::nbInsert);
    f.DBMemo1->setText(u"Notebook"_s);
    // The lower-case a must be stored as A: the SELECT below looks for 8471301A.
    f.DBEdit5->setText(u"8471301a"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(q.state(), db::DsState::Browse);
    EXPECT_EQ(conta("Mercadoria"), 2);
    EXPECT_EQ(conn().scalar(u"SELECT Mc_Nome FROM Mercadoria WHERE Mc_CodItem = '8471301A'"_s).toString(), u"Notebook"_s);

    q.first();
    // Reading the key from the current row spares the test from assuming which row comes first.
    const QString editado = q.fieldByName(u"Mc_Codigo"_s).asString();
    clica(f, DBNavigator::nbEdit);
    f.DBMemo1->setText(u"NOTEBOOK 14"_s);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(historico, QStringList{editado + u"/U_Mercadoria"_s});
}

// Deleting asks twice: the family's question and the navigator's own.
TEST_F(MercadoriaTest, DeleteAsksTwice)
{
    embalagem(1, "CX", "CAIXA");
    // A segunda of 0 means the second question must not appear, so no answer is queued for it. The
    // cases share one row, so the one that really deletes has to come last.
    const struct {
        int primeira, segunda;
        bool exclui;
    } casos[] = {{ui::mrNo, 0, false}, {ui::mrYes, ui::mrNo, false}, {ui::mrYes, ui::mrYes, true}};
    for (const auto& c : casos) {
        ts.messages().clear();
        ts.messages().answer(c.primeira);
        if (c.segunda)
            ts.messages().answer(c.segunda);
        TF_Embalagem f;
        clica(f, DBNavigator::nbDelete);
        QStringList textos;
        for (const auto& m : ts.messages().shown())
            textos << m.text;
        // value(0) yields an empty string when nothing was shown, so the test fails cleanly
        // instead of indexing an empty list.
        EXPECT_EQ(textos.value(0), u"DESEJA REALMENTE EXCLUIR ?"_s);
        EXPECT_EQ(textos.size(), c.segunda ? 2 : 1);
        EXPECT_EQ(conta("Embalagem"), c.exclui ? 0 : 1);
    }
}

// A packaging insert with both a taken description and a taken code shows
// only the description's refusal; a taken code alone refuses with its own.
TEST_F(MercadoriaTest, PackagingUniqueInDescriptionAndCode)
{
    embalagem(1, "CX", "CAIXA");
    TF_Embalagem f;
    // The first case clashes in both fields. In the second CAIXOTE is free, and the lower-case cx
    // still clashes with the stored CX.
    const struct {
        const char* nome;
        const char* codigo;
        const char* mensagem;
    } casos[] = {
        {"CAIXA", "CX", "Este Nome já Existe.\rOperação será Cancelada."},
        {"CAIXOTE", "cx", "Este Código já Existe.\rOperação será Cancelada."},
    };
    for (const auto& c : casos) {
        ts.messages().clear();
        clica(f, DBNavigator::nbInsert);
        f.DBEdit1->setText(QString::fromUtf8(c.nome));
        f.DBEdit5->setText(QString::fromUtf8(c.codigo));
        clica(f, DBNavigator::nbPost);
        // A count of one proves that the code's refusal does not follow the description's. The
        // return to Browse lets the next case insert on the same form.
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    }
    EXPECT_EQ(conta("Embalagem"), 1);
}

// The packaging list moves the form's query from where it stands, however it
// is closed; the goods list reopens in the chosen order and exports it.
TEST_F(MercadoriaTest, ListsMoveTheFormAndGoodsExport)
{
    embalagem(1, "CX", "CAIXA");
    embalagem(2, "PL", "PALETE");
    {
        TF_Embalagem f;
        // The handler stands in for the user while the list is open. It leaves through reject(),
        // yet the form must end on PALETE, because typing in the list moves the form's own query.
        ts.screens().add<TF_EmbalagemProcura>([](TF_EmbalagemProcura& l) -> int {
            EXPECT_EQ(l.windowTitle(), u"Embalagem - Procura"_s);
            EXPECT_FALSE(l.SB_Excel->isVisibleTo(&l));
            l.Edit1->setText(u"pa"_s);
            l.reject();
            return 0;
        });
        f.BB_ProcuraClick();
        EXPECT_EQ(f.DBEdit1->text(), u"PALETE"_s);
    }

    mercadoria(1, "84713012", "NOTEBOOK");
    mercadoria(2, "01012100", "CAVALO");
    mercadoria(3, "22030000", "CERVEJA");
    TF_Mercadoria f;
    // Starting from the last row, 84713012, makes the first-row check inside the list meaningful.
    f.SB_UltimoClick();
    ts.screens().add<TF_MercadoriaProcura>([](TF_MercadoriaProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), u"Mercadoria - Procura"_s);
        EXPECT_EQ(l.RadioGroup1->itemIndex(), 0);
        EXPECT_EQ(l.registro().consulta->fieldByName(u"Mc_CodItem"_s).asString(), u"01012100"_s)
            << "the search reopens on the first row";
        l.RadioGroup1->setItemIndex(1);
        l.RadioGroup1Click();
        l.Edit1->setText(u"ce"_s);
        EXPECT_EQ(l.registro().consulta->fieldByName(u"Mc_Nome"_s).asString(), u"CERVEJA"_s);
        // The search stood on CERVEJA, code 22030000. The export walks the rows and goes back to
        // the first in description order, CAVALO, which is why the form later shows 01012100.
        l.SB_ExcelClick();
        l.SB_OK->click();
        return 0;
    });
    f.BB_ProcuraClick();
    EXPECT_EQ(f.DBEdit5->text(), u"01012100"_s) << "the export returned to the first row";

    const QStringList saved = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files);
    // Stops the test before saved.first() is called on an empty list.
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + u"/"_s + saved.first()).value(u"cells"_s).toObject();
    // A cell absent from the dump also reads as an empty string, so the A1 check passes whether
    // the cell is blank or missing.
    auto valor = [&](const char* a) { return cells.value(QString::fromUtf8(a)).toObject().value(u"value"_s).toString(); };
    EXPECT_EQ(valor("B1"), u"Mercadoria - Procura"_s);
    EXPECT_EQ(cells.value(u"B1"_s).toObject().value(u"colour"_s).toString(), u"FF0000"_s);
    EXPECT_TRUE(valor("A1").isEmpty());
    EXPECT_EQ((QStringList{valor("A3"), valor("B3"), valor("C3")}), (QStringList{u"."_s, u"Código"_s, u"Descrição"_s}));
    const QStringList nomes = {u"CAVALO"_s, u"CERVEJA"_s, u"NOTEBOOK"_s}; // description order
    for (int r = 0; r < 3; ++r) {
        // Headers are in row 3 and data starts in row 4, so r = 2 reads row 6, NOTEBOOK.
        const QString n = QString::number(r + 4);
        EXPECT_EQ(cells.value(u"A"_s + n).toObject().value(u"value"_s).toString(), u" "_s) << r;
        EXPECT_EQ(cells.value(u"C"_s + n).toObject().value(u"value"_s).toString(), nomes[r]) << r;
        // "@" is Excel's text format; as a number, 01012100 would lose its leading zero.
        EXPECT_EQ(cells.value(u"B"_s + n).toObject().value(u"format"_s).toString(), u"@"_s) << r;
    }
}

// While the form edits, the search is refused.
TEST_F(MercadoriaTest, SearchRefusedWhileEditing)
{
    mercadoria(1, "84713012", "NOTEBOOK");
    TF_Mercadoria f;
    clica(f, DBNavigator::nbEdit);
    f.BB_ProcuraClick();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    // No list handler is registered, and the empty record shows that the refusal comes before any
    // screen opens.
    EXPECT_TRUE(ts.screens().opened().isEmpty());
    clica(f, DBNavigator::nbCancel);
}
