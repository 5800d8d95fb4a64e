// Sellers: the filter, the list with its export and the edit form, with the
// dependants counted before the right.
#include "support/Cadastro.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "app/Screens.h"
#include "core/Session.h"
#include "core/U_Constantes.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_Vendedor.h"
#include "registrations/U_VendedorPre.h"
#include "registrations/U_VendedorProcura.h"

#include <QDir>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using cadastro::DBNavigator;
using testsupport::clica;
using testsupport::pesquisa;
using testsupport::TestSession;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

class VendedorTest : public ::testing::Test {
protected:
    VendedorTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        folder = ts.folder() + S("/exports");
        ts.session().settings().setValue(S("paths/export"), folder);
        ts.session().settings().setValue(S("excel/open"), false);
        ts.session().constantes().ENome = S("RITA");
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    void vendedor(int codigo, const char* fantasia, const char* nome, const char* tipo = "")
    {
        conn().exec(S("INSERT INTO Vendedor (Ve_Codigo, Ve_Fantasia, Ve_Nome, Ve_Empresa) VALUES (:c, :f, :n, :t)"),
                    {{S("c"), codigo}, {S("f"), S(fantasia)}, {S("n"), S(nome)}, {S("t"), *tipo ? QVariant(S(tipo)) : QVariant()}});
    }
    int vendedores() { return conn().scalar(S("SELECT COUNT(*) FROM Vendedor")).toInt(); }

    void noVendedor(const char* fantasia, const std::function<void(TF_Vendedor&)>& step)
    {
        testsupport::noRegistro<TF_VendedorPre, TF_Vendedor>(ts, S(fantasia), step);
    }

    TestSession ts;
    QString folder;
};

} // namespace

TEST_F(VendedorTest, ScreensAsDesigned)
{
    TF_VendedorPre pre;
    EXPECT_EQ(pre.windowTitle(), S("Vendedor"));
    EXPECT_EQ(pre.RG_Pesquisar->title(), S("Pesquisar"));
    EXPECT_EQ(pre.RG_Pesquisar->itemText(0), S("Fantasia"));
    EXPECT_EQ(pre.RG_Pesquisar->itemText(1), S("Nome"));
    EXPECT_EQ(pre.RG_Pesquisar->itemIndex(), 2);
    EXPECT_EQ(pre.RG_Ordenar->title(), S("Ordenar"));
    EXPECT_EQ(pre.RG_Ordenar->itemText(0), S("Nome"));
    EXPECT_EQ(pre.RG_Ordenar->itemText(1), S("Fantasia"));
    TF_VendedorProcura l;
    EXPECT_EQ(l.SB_Confirma->toolTip(), S("Confirma / Visualiza"));
    EXPECT_EQ(l.SB_Fechar->toolTip(), S("Fechar"));
    TF_Vendedor f;
    EXPECT_EQ(f.GroupBox2->title(), S("L C L:"));
    EXPECT_EQ(f.GroupBox3->title(), S("F C L:"));
    EXPECT_EQ(f.GroupBox4->title(), S("Sigla"));
    EXPECT_EQ(f.DBCheckBox1->text(), S("INATIVO"));
    EXPECT_EQ(f.SB_Change, nullptr) << "sellers keep no change history";
}

// Two and three hits show the list without a count; the list locates by the
// column searched; the query is closed after the search.
TEST_F(VendedorTest, SearchListAndQueryLife)
{
    vendedor(1, "ANA", "ANA SOUZA", "INTERNO");
    vendedor(2, "BETO", "ALBERTO LIMA");
    vendedor(3, "ANDRE", "ANDRE SOUZA", "EXTERNO");
    const struct {
        int coluna;
        const char* valor;
        int ordem;
        const char* palavra;
        QStringList fantasias;
    } casos[] = {
        {0, "AN", 1, "fanta", {S("ANA"), S("ANDRE")}},
        {2, nullptr, 0, "fanta", {S("BETO"), S("ANA"), S("ANDRE")}},
        {1, "AN", 0, "nome", {S("ANA"), S("ANDRE")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.palavra);
        TF_VendedorPre pre;
        QStringList vistos;
        ts.screens().add<TF_VendedorProcura>([&](TF_VendedorProcura& l) -> int {
            EXPECT_EQ(l.windowTitle(), S("Vendedor - Procura"));
            EXPECT_EQ(l.Editparam->text(), S(c.palavra));
            EXPECT_FALSE(l.GB_Qte->isVisibleTo(&l));
            QAbstractItemModel* m = l.DBGrid1->model();
            for (int r = 0; r < m->rowCount(); ++r)
                vistos << m->index(r, 0).data().toString();
            l.SB_Fechar->click();
            return 0;
        });
        pesquisa(pre, c.coluna, c.valor ? S(c.valor) : QString(), c.ordem);
        pre.SB_OKClick();
        EXPECT_EQ(vistos, c.fantasias);
        EXPECT_FALSE(dm().qyVendedor.active());
    }
    // Locating by the full name, ignoring case; the stamp shown in its formats.
    conn().exec(S("UPDATE Vendedor SET UsuData = '2025-02-03', UsuHora = '2025-02-03 04:05:06' WHERE Ve_Codigo = 3"));
    TF_VendedorPre pre;
    ts.screens().add<TF_VendedorProcura>([&](TF_VendedorProcura& l) -> int {
        l.Edit1->setText(S("andre s"));
        EXPECT_EQ(l.Edit1->text(), S("ANDRE S"));
        l.SB_ConfirmaClick();
        return 1;
    });
    ts.screens().add<TF_Vendedor>([](TF_Vendedor& f) -> int {
        EXPECT_EQ(f.DBEdit1->text(), S("ANDRE"));
        EXPECT_EQ(f.DBE_Data->text(), S("03/02/2025"));
        EXPECT_EQ(f.DBE_Hora->text(), S("04:05:06"));
        EXPECT_EQ(f.DBComboBox1->currentText(), S("EXTERNO"));
        return 0;
    });
    pesquisa(pre, 1, S("AN"));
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
        EXPECT_EQ(q.fieldByName(S("Ve_Inativo")).asString(), S("False"));
        f.DBCheckBox1->click();
        EXPECT_EQ(ts.messages().lastText(), S("Observação Motivo"));
        EXPECT_EQ(q.fieldByName(S("Ve_Inativo")).asString(), S("True"));
        f.DBCheckBox1->click();
        EXPECT_TRUE(f.DBEdit8->isReadOnly());
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário Fantasia"));
        f.DBEdit1->setText(S("ze"));
        f.DBEdit2->setText(S("JOSE SILVA"));
        f.DBEdit9->setText(S("1,5"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);
        ts.messages().clear();
        f.DBCheckBox1->click();
        EXPECT_EQ(ts.messages().count(), 0) << "browsing shows nothing";
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_FALSE(dm().qyVendedor.active());
    EXPECT_EQ(vendedores(), 2);
    EXPECT_EQ(conn().scalar(S("SELECT COUNT(*) FROM Vendedor WHERE Ve_Fantasia = 'ZE' AND Usuario = 'RITA'")).toInt(), 1);
    EXPECT_FALSE(conn().scalar(S("SELECT Ve_Inativo FROM Vendedor WHERE Ve_Fantasia = 'ZE'")).toBool());

    noVendedor("ZE", [&](TF_Vendedor& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBEdit1->setText(S("ANA"));
        f.DBEdit1->setModified(true);
        f.SaidaDoCampo(S("DBEdit1"));
        EXPECT_EQ(ts.messages().lastText(), S("Este Nome já Existe.\rOperação será Cancelada."));
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    });
}

// The dependants come before the right: a user without 24 sees the client
// refusal; a client naming the seller only as import seller refuses as well.
TEST_F(VendedorTest, DependantsBeforeTheRight)
{
    vendedor(6, "ANA", "ANA");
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
        {nullptr, {21}, "Necessário autorização. (24)", false},
        {nullptr, {24}, "DESEJA REALMENTE EXCLUIR ?", true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        for (const char* t : {"Cliente", "Reserva", "A_House"})
            conn().exec(S("DELETE FROM ") + S(t));
        if (c.linha)
            conn().exec(S(c.linha));
        ts.grantRights(c.direitos);
        ts.messages().clear();
        ts.messages().answer(ui::mrYes);
        noVendedor("ANA", [](TF_Vendedor& f) { clica(f, DBNavigator::nbDelete); });
        EXPECT_EQ(ts.messages().lastText(), S(c.mensagem));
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
    pesquisa(pre, 2, QString(), 1);
    pre.SB_OKClick();
    const QStringList saved = QDir(folder).entryList({S("*.xlsx")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + S("/") + saved.first()).value(S("cells")).toObject();
    auto valor = [&](const char* a) { return cells.value(S(a)).toObject().value(S("value")).toString(); };
    EXPECT_EQ(valor("A1"), S("Vendedor - Procura"));
    EXPECT_EQ((QStringList{valor("A3"), valor("B3"), valor("C3")}), (QStringList{S("Fantasia"), S("Nome"), S("Tipo")}));
    EXPECT_EQ((QStringList{valor("A4"), valor("B4"), valor("C4")}), (QStringList{S("ANA"), S("ANA SOUZA"), S("INTERNO")}));
    EXPECT_EQ((QStringList{valor("A5"), valor("B5")}), (QStringList{S("BETO"), S("ALBERTO LIMA")}));
    EXPECT_EQ(cells.value(S("C5")).toObject().value(S("format")).toString(), S("@"));
}
