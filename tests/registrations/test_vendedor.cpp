// Sellers: the filter, the list with its export and the edit form, with the
// dependants counted before the right.
#include "support/Registration.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Screens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Vendedor.h"
#include "registrations/U_VendedorPre.h"
#include "registrations/U_VendedorProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDir>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::clica;
using testsupport::pesquisa;
using testsupport::TestSession;

namespace {

// Drives the seller filter, list and edit form against the test session's database. The helpers
// insert rows by SQL or open one seller by short name, while the tests queue a handler for each
// screen before the click that opens it, because that handler runs inside the click call. The
// results are then checked in three places: the widgets inside the handler, the shared qyVendedor
// query, and the Vendedor table or the saved workbook.
class VendedorTest : public ::testing::Test {
protected:
    VendedorTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        folder = ts.folder() + u"/exports"_s;
        // The export lands under the session's own folder, so the Excel test can list it and
        // expect exactly one workbook.
        ts.session().settings().setValue(u"paths/export"_s, folder);
        ts.session().settings().setValue(u"excel/open"_s, false);
        // NewSellerAndTheShortName looks for this name in Usuario of the row it posts.
        ts.session().constantes().ENome = u"RITA"_s;
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    // Writes the row directly, bypassing the form and its checks. An empty tipo is stored as NULL,
    // not as an empty text, and tipo must not be a null pointer because its first character is
    // read.
    void vendedor(int codigo, const char* fantasia, const char* nome, const char* tipo = "")
    {
        conn().exec(u"INSERT INTO Vendedor (Ve_Codigo, Ve_Fantasia, Ve_Nome, Ve_Empresa) VALUES (:c, :f, :n, :t)"_s,
                    {{u"c"_s, codigo}, {u"f"_s, QString::fromUtf8(fantasia)}, {u"n"_s, QString::fromUtf8(nome)}, {u"t"_s, *tipo ? QVariant(QString::fromUtf8(tipo)) : QVariant()}});
    }
    int vendedores() { return conn().scalar(u"SELECT COUNT(*) FROM Vendedor"_s).toInt(); }

    // Opens an existing seller through the filter and runs step on its edit form; callers check
    // messages and row counts once it returns.
    void noVendedor(const char* fantasia, const std::function<void(TF_Vendedor&)>& step)
    {
        testsupport::noRegistro<TF_VendedorPre, TF_Vendedor>(ts, QString::fromUtf8(fantasia), step);
    }

    TestSession ts;
    QString folder;
};

} // namespace

TEST_F(VendedorTest, ScreensAsDesigned)
{
    TF_VendedorPre pre;
    EXPECT_EQ(pre.windowTitle(), u"Vendedor"_s);
    EXPECT_EQ(pre.RG_Pesquisar->title(), u"Pesquisar"_s);
    EXPECT_EQ(pre.RG_Pesquisar->itemText(0), u"Fantasia"_s);
    EXPECT_EQ(pre.RG_Pesquisar->itemText(1), u"Nome"_s);
    // Index 2 is the choice after the two columns. SearchListAndQueryLife uses it without a value
    // and gets every seller.
    EXPECT_EQ(pre.RG_Pesquisar->itemIndex(), 2);
    EXPECT_EQ(pre.RG_Ordenar->title(), u"Ordenar"_s);
    EXPECT_EQ(pre.RG_Ordenar->itemText(0), u"Nome"_s);
    EXPECT_EQ(pre.RG_Ordenar->itemText(1), u"Fantasia"_s);
    TF_VendedorProcura l;
    EXPECT_EQ(l.SB_Confirma->toolTip(), u"Confirma / Visualiza"_s);
    EXPECT_EQ(l.SB_Fechar->toolTip(), u"Fechar"_s);
    TF_Vendedor f;
    EXPECT_EQ(f.GroupBox2->title(), u"L C L:"_s);
    EXPECT_EQ(f.GroupBox3->title(), u"F C L:"_s);
    EXPECT_EQ(f.GroupBox4->title(), u"Sigla"_s);
    EXPECT_EQ(f.DBCheckBox1->text(), u"INATIVO"_s);
    EXPECT_EQ(f.SB_Change, nullptr) << "sellers keep no change history";
}

// Two and three hits show the list without a count; the list locates by the
// column searched; the query is closed after the search.
TEST_F(VendedorTest, SearchListAndQueryLife)
{
    // The names make the two orders differ: by full name ALBERTO LIMA puts BETO first, by short
    // name BETO comes last.
    vendedor(1, "ANA", "ANA SOUZA", "INTERNO");
    vendedor(2, "BETO", "ALBERTO LIMA");
    vendedor(3, "ANDRE", "ANDRE SOUZA", "EXTERNO");
    // coluna and ordem are radio indexes and run opposite ways: coluna 0 is Fantasia and 1 is
    // Nome, while ordem 0 is Nome and 1 is Fantasia. A null valor searches with an empty text.
    const struct {
        int coluna;
        const char* valor;
        int ordem;
        const char* palavra;
        QStringList fantasias;
    } casos[] = {
        {0, "AN", 1, "fanta", {u"ANA"_s, u"ANDRE"_s}},
        {2, nullptr, 0, "fanta", {u"BETO"_s, u"ANA"_s, u"ANDRE"_s}},
        {1, "AN", 0, "nome", {u"ANA"_s, u"ANDRE"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.palavra);
        TF_VendedorPre pre;
        QStringList vistos;
        ts.screens().add<TF_VendedorProcura>([&](TF_VendedorProcura& l) -> int {
            EXPECT_EQ(l.windowTitle(), u"Vendedor - Procura"_s);
            EXPECT_EQ(l.Editparam->text(), QString::fromUtf8(c.palavra));
            // isVisibleTo asks whether the box would show if the list did, so the answer doesn't
            // depend on the window being on screen.
            EXPECT_FALSE(l.GB_Qte->isVisibleTo(&l));
            QAbstractItemModel* m = l.DBGrid1->model();
            for (int r = 0; r < m->rowCount(); ++r)
                vistos << m->index(r, 0).data().toString();
            l.SB_Fechar->click();
            return 0;
        });
        pesquisa(pre, c.coluna, c.valor ? QString::fromUtf8(c.valor) : QString(), c.ordem);
        pre.SB_OKClick();
        // The comparison covers the order as well as the rows, and it also fails when no list
        // opened, since vistos then stays empty.
        EXPECT_EQ(vistos, c.fantasias);
        EXPECT_FALSE(dm().qyVendedor.active());
    }
    // Locating by the full name, ignoring case; the stamp shown in its formats.
    conn().exec(u"UPDATE Vendedor SET UsuData = '2025-02-03', UsuHora = '2025-02-03 04:05:06' WHERE Ve_Codigo = 3"_s);
    TF_VendedorPre pre;
    ts.screens().add<TF_VendedorProcura>([&](TF_VendedorProcura& l) -> int {
        // Both ANA SOUZA and ANDRE SOUZA match the search, so the typed text has to pick ANDRE for
        // the form check below to hold.
        l.Edit1->setText(u"andre s"_s);
        EXPECT_EQ(l.Edit1->text(), u"ANDRE S"_s);
        l.SB_ConfirmaClick();
        return 1;
    });
    // Queued before the search because the form opens within the same SB_OKClick call as the list.
    // Day 03 and month 02 differ, so a swapped date would be noticed.
    ts.screens().add<TF_Vendedor>([](TF_Vendedor& f) -> int {
        EXPECT_EQ(f.DBEdit1->text(), u"ANDRE"_s);
        EXPECT_EQ(f.DBE_Data->text(), u"03/02/2025"_s);
        EXPECT_EQ(f.DBE_Hora->text(), u"04:05:06"_s);
        EXPECT_EQ(f.DBComboBox1->currentText(), u"EXTERNO"_s);
        return 0;
    });
    pesquisa(pre, 1, u"AN"_s);
    pre.SB_OKClick();
    EXPECT_FALSE(dm().qyVendedor.active());
}

// A new seller starts active; "INATIVO" while changing only reminds; two
// sellers may share a full name; the short name is unique.
TEST_F(VendedorTest, NewSellerAndTheShortName)
{
    vendedor(901, "ANA", "JOSE SILVA"); // a key the key generator does not hand out on either engine
    TF_VendedorPre pre;
    ts.screens().add<TF_Vendedor>([&](TF_Vendedor& f) -> int {
        db::Query& q = f.consulta();
        EXPECT_EQ(q.fieldByName(u"Ve_Inativo"_s).asString(), u"False"_s);
        f.DBCheckBox1->click();
        EXPECT_EQ(ts.messages().lastText(), u"Observação Motivo"_s);
        EXPECT_EQ(q.fieldByName(u"Ve_Inativo"_s).asString(), u"True"_s);
        // The second click unticks the box again, which is why the saved row is expected to be
        // active.
        f.DBCheckBox1->click();
        EXPECT_TRUE(f.DBEdit8->isReadOnly());
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Fantasia"_s);
        // Typed in lower case, yet the stored row is looked up as 'ZE'. The full name repeats that
        // of seller 901 on purpose.
        f.DBEdit1->setText(u"ze"_s);
        f.DBEdit2->setText(u"JOSE SILVA"_s);
        f.DBEdit9->setText(u"1,5"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);
        // Emptied first so that the zero count speaks only of the click made while browsing.
        ts.messages().clear();
        f.DBCheckBox1->click();
        EXPECT_EQ(ts.messages().count(), 0) << "browsing shows nothing";
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_FALSE(dm().qyVendedor.active());
    EXPECT_EQ(vendedores(), 2);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM Vendedor WHERE Ve_Fantasia = 'ZE' AND Usuario = 'RITA'"_s).toInt(), 1);
    EXPECT_FALSE(conn().scalar(u"SELECT Ve_Inativo FROM Vendedor WHERE Ve_Fantasia = 'ZE'"_s).toBool());

    noVendedor("ZE", [&](TF_Vendedor& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBEdit1->setText(u"ANA"_s);
        // setText resets the modified flag of a line edit, so it is set afterwards, before the
        // field's exit handler is called by hand.
        f.DBEdit1->setModified(true);
        f.SaidaDoCampo(u"DBEdit1"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Este Nome já Existe.\rOperação será Cancelada."_s);
        // The refusal cancels the pending edit instead of leaving the form in it.
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    });
}

// The dependants come before the right: a user without 24 sees the client
// refusal; a client naming the seller only as import seller refuses as well.
TEST_F(VendedorTest, DependantsBeforeTheRight)
{
    vendedor(6, "ANA", "ANA");
    // A null linha means no dependant. The first case holds only right 21 and still expects the
    // client refusal, while the same right without dependants expects the refusal for 24; together
    // they prove the order of the checks.
    const struct {
        const char* linha;
        std::initializer_list<int> direitos;
        const char* mensagem;
        bool exclui;
    } casos[] = {
        {"INSERT INTO Cliente (Cl_Codigo, Cl_VendImpo) VALUES (1, 6)", {21}, "Existem Clientes para ANA\r\rOperação será Cancelada.", false},
        {"INSERT INTO Cliente (Cl_Codigo, Cl_VendExpo) VALUES (1, 6)", {24}, "Existem Clientes para ANA\r\rOperação será Cancelada.", false},
        {"INSERT INTO Reserva (Re_Codigo, Re_Vendedor) VALUES (1, 6)", {24}, "Existem Registros para ANA\r\rOperação será Cancelada.", false},
        {"INSERT INTO A_House (Ho_Codigo, Ho_Vendedor) VALUES (1, 6)", {24}, "Existem Houses para ANA\r\rOperação será Cancelada.", false},
        {"INSERT INTO S_Servico (Sv_Codigo, Sv_VendCod) VALUES (1, 6)", {24}, "Existem Registros para ANA\r\rOperação será Cancelada.", false},
        {"INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, VendCod) VALUES (900, 'VENDA', 6)", {24}, "Existem Registros para ANA\r\rOperação será Cancelada.", false},
        {nullptr, {21}, "Necessário autorização. (24)", false},
        {nullptr, {24}, "DESEJA REALMENTE EXCLUIR ?", true},
    };
    // The deleting case must stay last: it removes seller 6, and nothing inserts it again.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        // Each text is appended to DELETE FROM, so the last entry can carry a WHERE that spares
        // the other users in CadSenha.
        for (const char* t : {"Cliente", "Reserva", "A_House", "S_Servico", "CadSenha WHERE SEN_Codigo = 900"})
            conn().exec(u"DELETE FROM "_s + QString::fromUtf8(t));
        if (c.linha)
            conn().exec(QString::fromUtf8(c.linha));
        // The new set replaces the previous one: {21} after {24} has to be refused.
        ts.grantRights(c.direitos);
        ts.messages().clear();
        // The Yes is ready before the delete asks, because the question is answered inside the
        // click.
        ts.messages().answer(ui::mrYes);
        noVendedor("ANA", [](TF_Vendedor& f) { clica(f, DBNavigator::nbDelete); });
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(vendedores(), c.exclui ? 0 : 1);
    }
}

TEST_F(VendedorTest, ExcelWritesShortNameNameAndType)
{
    vendedor(1, "ANA", "ANA SOUZA", "INTERNO");
    vendedor(2, "BETO", "ALBERTO LIMA");
    TF_VendedorPre pre;
    ts.screens().add<TF_VendedorProcura>([](TF_VendedorProcura& l) -> int {
        l.SB_ExcelClick();
        l.SB_Fechar->click();
        return 0;
    });
    // Everything ordered by short name puts ANA in row 4 and BETO in row 5, below the headings in
    // row 3.
    pesquisa(pre, 2, QString(), 1);
    pre.SB_OKClick();
    const QStringList saved = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files);
    // An ASSERT, since saved.first() below needs an entry.
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + u"/"_s + saved.first()).value(u"cells"_s).toObject();
    // An absent cell reads as an empty text, so it fails the comparison instead of stopping the
    // test.
    auto valor = [&](const char* a) { return cells.value(QString::fromUtf8(a)).toObject().value(u"value"_s).toString(); };
    EXPECT_EQ(valor("A1"), u"Vendedor - Procura"_s);
    EXPECT_EQ((QStringList{valor("A3"), valor("B3"), valor("C3")}), (QStringList{u"Fantasia"_s, u"Nome"_s, u"Tipo"_s}));
    EXPECT_EQ((QStringList{valor("A4"), valor("B4"), valor("C4")}), (QStringList{u"ANA"_s, u"ANA SOUZA"_s, u"INTERNO"_s}));
    EXPECT_EQ((QStringList{valor("A5"), valor("B5")}), (QStringList{u"BETO"_s, u"ALBERTO LIMA"_s}));
    // BETO has no type, but the empty cell must still carry the text format "@".
    EXPECT_EQ(cells.value(u"C5"_s).toObject().value(u"format"_s).toString(), u"@"_s);
}
