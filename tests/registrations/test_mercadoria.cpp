// Goods and packaging: edit forms that open on every row, with the total,
// duplicate checks at the save, the double question on delete and their lists.
#include "support/Cadastro.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "core/Session.h"
#include "core/U_Constantes.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_Embalagem.h"
#include "registrations/U_EmbalagemProcura.h"
#include "registrations/U_Mercadoria.h"
#include "registrations/U_MercadoriaProcura.h"

#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

using cadastro::DBNavigator;
using testsupport::clica;
using testsupport::TestSession;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

class MercadoriaTest : public ::testing::Test {
protected:
    MercadoriaTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        folder = ts.folder() + S("/exports");
        ts.session().settings().setValue(S("paths/export"), folder);
        ts.session().settings().setValue(S("excel/open"), false);
        ts.session().constantes().ENome = S("BIA");
    }
    ~MercadoriaTest() override { cadastro::instalaHistorico(nullptr); }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    // Keys the key generator does not hand out on either engine.
    void mercadoria(int codigo, const char* item, const char* nome)
    {
        conn().exec(S("INSERT INTO Mercadoria (Mc_Codigo, Mc_CodItem, Mc_Nome) VALUES (:c, :i, :n)"),
                    {{S("c"), 900 + codigo}, {S("i"), S(item)}, {S("n"), S(nome)}});
    }
    void embalagem(int codigo, const char* item, const char* nome)
    {
        conn().exec(S("INSERT INTO Embalagem (Em_Codigo, Em_CodItem, Em_Nome) VALUES (:c, :i, :n)"),
                    {{S("c"), 900 + codigo}, {S("i"), S(item)}, {S("n"), S(nome)}});
    }
    int conta(const char* tabela) { return conn().scalar(S("SELECT COUNT(*) FROM ") + S(tabela)).toInt(); }

    TestSession ts;
    QString folder;
};

} // namespace

// The form opens its own query on every row with the total in panel 0, the
// first action clears it, and the form's end closes the query.
TEST_F(MercadoriaTest, FormsOpenOnEveryRowWithTheTotal)
{
    mercadoria(1, "84713012", "NOTEBOOK");
    mercadoria(2, "01012100", "CAVALO");
    embalagem(1, "CX", "CAIXA");
    {
        TF_Mercadoria f;
        EXPECT_EQ(f.windowTitle(), S("Mercadoria"));
        EXPECT_TRUE(dm().qyMerca.active());
        EXPECT_EQ(f.DBEdit5->text(), S("01012100")) << "ordered by code, on the first row";
        EXPECT_EQ(f.DBEdit5->maxLength(), 8);
        EXPECT_EQ(f.StatusPanel[0]->text(), S("Total Cadastrado: 2"));
        EXPECT_EQ(f.SB_Fechar->text(), S("Fechar"));
        ASSERT_NE(f.BB_Procura, nullptr);
        EXPECT_EQ(f.BB_Procura->toolTip(), S("Procura por Nome"));
        EXPECT_TRUE(f.DBNavigator1->ConfirmDelete);
        EXPECT_FALSE(f.SB_Calculadora->isVisibleTo(&f));
        clica(f, DBNavigator::nbEdit);
        EXPECT_TRUE(f.StatusPanel[0]->text().isEmpty());
        clica(f, DBNavigator::nbCancel);
    }
    EXPECT_FALSE(dm().qyMerca.active());
    {
        TF_Embalagem f;
        EXPECT_EQ(f.StatusPanel[0]->text(), S("Total Cadastrado: 1"));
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
    cadastro::instalaHistorico([&](QWidget&, const QString& c, const QString& k) { historico << c + S("/") + k; });
    TF_Mercadoria f;
    db::Query& q = f.consulta();
    clica(f, DBNavigator::nbInsert);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), S("Necessário Descrição"));
    f.DBMemo1->setText(S("Notebook"));
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), S("Necessário Código"));
    f.DBEdit5->setText(S("84713012"));
    f.SaidaDoCampo(S("DBEdit5"));
    EXPECT_EQ(ts.messages().lastText(), S("Necessário Código")) << "leaving the field checks nothing";
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), S("Este Código já Existe.\rOperação será Cancelada."));
    EXPECT_EQ(q.state(), db::DsState::Browse) << "the insert is cancelled, not kept";
    clica(f, DBNavigator::nbInsert);
    f.DBMemo1->setText(S("Notebook"));
    f.DBEdit5->setText(S("8471301a"));
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(q.state(), db::DsState::Browse);
    EXPECT_EQ(conta("Mercadoria"), 2);
    EXPECT_EQ(conn().scalar(S("SELECT Mc_Nome FROM Mercadoria WHERE Mc_CodItem = '8471301A'")).toString(), S("Notebook"));

    q.first();
    const QString editado = q.fieldByName(S("Mc_Codigo")).asString();
    clica(f, DBNavigator::nbEdit);
    f.DBMemo1->setText(S("NOTEBOOK 14"));
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(historico, QStringList{editado + S("/U_Mercadoria")});
}

// Deleting asks twice: the family's question and the navigator's own.
TEST_F(MercadoriaTest, DeleteAsksTwice)
{
    embalagem(1, "CX", "CAIXA");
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
        EXPECT_EQ(textos.value(0), S("DESEJA REALMENTE EXCLUIR ?"));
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
        f.DBEdit1->setText(S(c.nome));
        f.DBEdit5->setText(S(c.codigo));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), S(c.mensagem));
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
        ts.screens().add<TF_EmbalagemProcura>([](TF_EmbalagemProcura& l) -> int {
            EXPECT_EQ(l.windowTitle(), S("Embalagem - Procura"));
            EXPECT_FALSE(l.SB_Excel->isVisibleTo(&l));
            l.Edit1->setText(S("pa"));
            l.reject();
            return 0;
        });
        f.BB_ProcuraClick();
        EXPECT_EQ(f.DBEdit1->text(), S("PALETE"));
    }

    mercadoria(1, "84713012", "NOTEBOOK");
    mercadoria(2, "01012100", "CAVALO");
    mercadoria(3, "22030000", "CERVEJA");
    TF_Mercadoria f;
    f.SB_UltimoClick();
    ts.screens().add<TF_MercadoriaProcura>([](TF_MercadoriaProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), S("Mercadoria - Procura"));
        EXPECT_EQ(l.RadioGroup1->itemIndex(), 0);
        EXPECT_EQ(l.registro().consulta->fieldByName(S("Mc_CodItem")).asString(), S("01012100"))
            << "the search reopens on the first row";
        l.RadioGroup1->setItemIndex(1);
        l.RadioGroup1Click();
        l.Edit1->setText(S("ce"));
        EXPECT_EQ(l.registro().consulta->fieldByName(S("Mc_Nome")).asString(), S("CERVEJA"));
        l.SB_ExcelClick();
        l.SB_OK->click();
        return 0;
    });
    f.BB_ProcuraClick();
    EXPECT_EQ(f.DBEdit5->text(), S("01012100")) << "the export returned to the first row";

    const QStringList saved = QDir(folder).entryList({S("*.xlsx")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + S("/") + saved.first()).value(S("cells")).toObject();
    auto valor = [&](const char* a) { return cells.value(S(a)).toObject().value(S("value")).toString(); };
    EXPECT_EQ(valor("B1"), S("Mercadoria - Procura"));
    EXPECT_EQ(cells.value(S("B1")).toObject().value(S("colour")).toString(), S("FF0000"));
    EXPECT_TRUE(valor("A1").isEmpty());
    EXPECT_EQ((QStringList{valor("A3"), valor("B3"), valor("C3")}), (QStringList{S("."), S("Código"), S("Descrição")}));
    const QStringList nomes = {S("CAVALO"), S("CERVEJA"), S("NOTEBOOK")}; // description order
    for (int r = 0; r < 3; ++r) {
        const QString n = QString::number(r + 4);
        EXPECT_EQ(cells.value(S("A") + n).toObject().value(S("value")).toString(), S(" ")) << r;
        EXPECT_EQ(cells.value(S("C") + n).toObject().value(S("value")).toString(), nomes[r]) << r;
        EXPECT_EQ(cells.value(S("B") + n).toObject().value(S("format")).toString(), S("@")) << r;
    }
}

// While the form edits, the search is refused.
TEST_F(MercadoriaTest, SearchRefusedWhileEditing)
{
    mercadoria(1, "84713012", "NOTEBOOK");
    TF_Mercadoria f;
    clica(f, DBNavigator::nbEdit);
    f.BB_ProcuraClick();
    EXPECT_EQ(ts.messages().lastText(), S("Tabela no Modo Editar ou Incluir."));
    EXPECT_TRUE(ts.screens().opened().isEmpty());
    clica(f, DBNavigator::nbCancel);
}
