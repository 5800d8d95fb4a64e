// Suppliers: every search with hits goes through the counted list; the tax
// number is tested by the person type in a Brazilian installation; accounts
// payable hold a supplier back; no right is tested.
#include "support/Cadastro.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "app/Screens.h"
#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_Constantes.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_Fornecedor.h"
#include "registrations/U_FornecedorPre.h"
#include "registrations/U_FornecedorProcura.h"

#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

class FornecedorTest : public ::testing::Test {
protected:
    FornecedorTest()
    {
        ts.loginStores();
        // The family's insert and edit rights; delete and export need none.
        ts.grantRights({22, 23});
        folder = ts.folder() + S("/exports");
        ts.session().settings().setValue(S("paths/export"), folder);
        ts.session().settings().setValue(S("excel/open"), false);
        ts.session().constantes().ENome = S("RITA");
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    // Keys the key generator does not hand out on either engine.
    void fornecedor(int codigo, const char* razao, const char* fantasia, const char* cnpj = "")
    {
        conn().exec(S("INSERT INTO Fornecedor (Fo_Codigo, Fo_Razao, Fo_Fantasia, Fo_CNPJ, Fo_JurFis)"
                      " VALUES (:c, :r, :f, :n, 'JUR')"),
                    {{S("c"), codigo}, {S("r"), S(razao)}, {S("f"), S(fantasia)}, {S("n"), S(cnpj)}});
    }
    int fornecedores() { return conn().scalar(S("SELECT COUNT(*) FROM Fornecedor")).toInt(); }

    // Searches the legal name; the single hit is confirmed in the list and
    // `step` runs on the edit form.
    void noFornecedor(const char* razao, const std::function<void(TF_Fornecedor&)>& step)
    {
        TF_FornecedorPre pre;
        ts.screens().add<TF_FornecedorProcura>([](TF_FornecedorProcura& l) -> int {
            EXPECT_EQ(l.L_Qte->text(), S("1"));
            l.SB_OK->click();
            return 1;
        });
        ts.screens().add<TF_Fornecedor>([&](TF_Fornecedor& f) -> int {
            step(f);
            return 0;
        });
        pesquisa(pre, 0, S(razao));
        pre.SB_OKClick();
        ASSERT_EQ(ts.screens().pending(), 0) << "the edit form was not opened";
    }

    TestSession ts;
    QString folder;
};

} // namespace

TEST_F(FornecedorTest, ScreensAsDesigned)
{
    ts.session().constantes().EdLoc_CNPJ = S("R.U.C.");
    TF_FornecedorPre pre;
    pre.show();
    EXPECT_EQ(pre.windowTitle(), S("Fornecedor"));
    EXPECT_EQ(pre.RG_Pesquisar->title(), S("Pesquisar por:"));
    QStringList itens;
    for (int i = 0; i < pre.RG_Pesquisar->count(); ++i)
        itens << pre.RG_Pesquisar->itemText(i);
    EXPECT_EQ(itens, (QStringList{S("Razão Social"), S("Fantasia"), S("R.U.C."), S("Todos")}));
    EXPECT_EQ(pre.RG_Pesquisar->itemIndex(), 0);
    EXPECT_EQ(pre.RG_Ordenar, nullptr);
    EXPECT_EQ(pre.GB_Digita->title(), S("Digite Nome Total ou Parcial"));
    // Choosing a column changes nothing else.
    pre.Edit1->setText(S("AB"));
    pre.RG_Pesquisar->item(3)->click();
    EXPECT_EQ(pre.Edit1->text(), S("AB"));
    EXPECT_FALSE(pre.Edit1->isReadOnly());
    pre.hide();

    TF_FornecedorProcura l;
    EXPECT_EQ(l.Label1->text(), S("Digite o nome a pesquisar"));
    EXPECT_EQ(l.SB_OK->text(), S("Confirma"));
    EXPECT_EQ(l.GB_Qte->title(), S("Quant"));
    EXPECT_EQ(l.SB_Excel->toolTip(), S("Excel"));

    TF_Fornecedor f;
    f.show();
    EXPECT_EQ(f.windowTitle(), S("Fornecedor"));
    EXPECT_EQ(f.L_CNPJ->text(), S("R.U.C."));
    EXPECT_EQ(f.GB_Historico->title(), S("Histórico Padrão"));
    EXPECT_EQ(f.DBComboBox1->toolTip(), S("JURIDICA / FISICA"));
    EXPECT_EQ(f.DBComboBox1->count(), 2);
    EXPECT_FALSE(f.DBEdit8->isEnabled());
    EXPECT_EQ(f.DBCheckBox1->text(), S("INATIVO"));
    ASSERT_NE(f.SB_Email, nullptr);
    EXPECT_EQ(f.SB_Anexo->toolTip(), S("Anexo"));
    EXPECT_EQ(f.SB_Change, nullptr) << "suppliers keep no change history";
    f.hide();
}

// Every search with hits shows the counted list; the close button opens
// nothing, Confirma opens the supplier; "Todos" ignores the value box.
TEST_F(FornecedorTest, SearchAlwaysThroughTheList)
{
    fornecedor(901, "ALFA TRANSPORTES", "ALFA", "11.222.333/0001-81");
    fornecedor(902, "BETA CARGAS", "ALFA NORTE");
    fornecedor(903, "ALFAMA LTDA", "ZETA");
    const struct {
        int coluna;
        const char* valor;
        QStringList razoes;
    } casos[] = {
        {0, "ALFA", {S("ALFA TRANSPORTES"), S("ALFAMA LTDA")}},
        {1, "ALFA", {S("ALFA TRANSPORTES"), S("BETA CARGAS")}},
        {2, "11.222", {S("ALFA TRANSPORTES")}},
        {3, "", {S("ALFA TRANSPORTES"), S("ALFAMA LTDA"), S("BETA CARGAS")}},
        {3, "XYZ", {S("ALFA TRANSPORTES"), S("ALFAMA LTDA"), S("BETA CARGAS")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        TF_FornecedorPre pre;
        QStringList vistos;
        QString qte;
        ts.screens().add<TF_FornecedorProcura>([&](TF_FornecedorProcura& l) -> int {
            EXPECT_EQ(l.windowTitle(), S("Fornecedor - Procura"));
            qte = l.L_Qte->text();
            QAbstractItemModel* m = l.DBGrid1->model();
            for (int r = 0; r < m->rowCount(); ++r)
                vistos << m->index(r, 0).data().toString();
            l.SB_Cancel->click();
            EXPECT_EQ(l.EdParam->text(), S("abort;"));
            return 0;
        });
        pesquisa(pre, c.coluna, S(c.valor));
        pre.SB_OKClick();
        EXPECT_EQ(vistos, c.razoes);
        EXPECT_EQ(qte, QString::number(c.razoes.size()));
        EXPECT_EQ(ts.screens().opened().count(S("F_Fornecedor")), 0) << "closing the list opens nothing";
    }

    // Empty value for a text column; no hit.
    TF_FornecedorPre pre;
    pesquisa(pre, 1, S(""));
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Digite Nome Total ou Parcial"));
    pesquisa(pre, 0, S("NADA"));
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Pesquisa em Branco."));
    EXPECT_EQ(ts.screens().pending(), 0);

    // The list locates by legal name respecting case; Confirma opens the row.
    ts.screens().add<TF_FornecedorProcura>([](TF_FornecedorProcura& l) -> int {
        l.Edit1->setText(S("ALFAM"));
        l.SB_OK->click();
        return 1;
    });
    ts.screens().add<TF_Fornecedor>([](TF_Fornecedor& f) -> int {
        EXPECT_EQ(f.DBEdit1->text(), S("ALFAMA LTDA"));
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Visualizar"));
        return 0;
    });
    pesquisa(pre, 3);
    pre.SB_OKClick();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_FALSE(dm().qyForn.active()) << "the edit form closes the query";
}

// "Incluir" tests no right and opens an empty form; Insert, the checks in
// their order, the stamp and the key.
TEST_F(FornecedorTest, NewSupplierAndTheSaveChecks)
{
    ts.fixClock(QDateTime(QDate(2025, 3, 4), QTime(10, 11, 12)));
    TF_FornecedorPre pre;
    ts.screens().add<TF_Fornecedor>([&](TF_Fornecedor& f) -> int {
        db::Query& q = f.consulta();
        EXPECT_EQ(q.state(), db::DsState::Browse);
        EXPECT_TRUE(q.isEmpty());
        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(q.state(), db::DsState::Insert);
        // No type: refused before any number test, the number stays as typed.
        f.DBEdit9->setText(S("123"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário Tipo"));
        EXPECT_EQ(q.fieldByName(S("Fo_CNPJ")).asString(), S("123"));
        q.fieldByName(S("Fo_JurFis")).setAsString(S("FIS"));
        f.DBEdit9->setText(S("123456797"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário Nome"));
        EXPECT_EQ(q.fieldByName(S("Fo_CNPJ")).asString(), S("001.234.567-97")) << "padded and formatted";
        f.DBEdit1->setText(S("jose da silva"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário Fantasia"));
        f.DBEdit2->setText(S("ze"));
        f.DBEdit12->setText(S("Ze@Mail.COM"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Visualizar"));
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_FALSE(dm().qyForn.active());
    ASSERT_EQ(fornecedores(), 1);
    EXPECT_GT(conn().scalar(S("SELECT Fo_Codigo FROM Fornecedor")).toInt(), 0);
    EXPECT_EQ(conn().scalar(S("SELECT Fo_Razao FROM Fornecedor")).toString(), S("JOSE DA SILVA"));
    EXPECT_EQ(conn().scalar(S("SELECT Fo_Email FROM Fornecedor")).toString(), S("ze@mail.com"));
    EXPECT_EQ(conn().scalar(S("SELECT Fo_Usuario FROM Fornecedor")).toString(), S("RITA"));
    EXPECT_EQ(conn().scalar(S("SELECT Fo_UsuData FROM Fornecedor")).toDate(), QDate(2025, 3, 4));
}

// The tax number by type and installation; a refusal clears it and keeps the
// pending change.
TEST_F(FornecedorTest, TaxNumberByTypeAndCountry)
{
    fornecedor(901, "ALFA", "ALFA");
    const struct {
        const char* pais;
        const char* tipo;
        const char* digitado;
        const char* guardado; // nullptr: refused
        const char* mensagem;
    } casos[] = {
        {"Brasil", "FIS", "52998224725", "529.982.247-25", nullptr},
        {"Brasil", "FIS", "529.982.247-26", nullptr, "C.P.F. - INVÁLIDO"},
        {"Brasil", "JUR", "52998224725", nullptr, "C.N.P.J. - INVÁLIDO"},
        {"Brasil", "JUR", "11222333000181", "11.222.333/0001-81", nullptr},
        {"Brasil", "JUR", "112223330001810", nullptr, "C.N.P.J. - INVÁLIDO"}, // not cut to fourteen digits
        {"Brasil", "FIS", "529982247250", nullptr, "C.P.F. - INVÁLIDO"},
        {"Argentina", "JUR", "30-12345678-1", "30-12345678-1", nullptr},
        {"Argentina", "FIS", "abc", "abc", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        ts.session().constantes().EdLocPais = S(c.pais);
        ts.messages().clear();
        noFornecedor("ALFA", [&](TF_Fornecedor& f) {
            db::Query& q = f.consulta();
            clica(f, DBNavigator::nbEdit);
            q.fieldByName(S("Fo_JurFis")).setAsString(S(c.tipo));
            f.DBEdit9->setText(S(c.digitado));
            clica(f, DBNavigator::nbPost);
            if (c.guardado) {
                EXPECT_EQ(ts.messages().count(), 0);
                EXPECT_EQ(q.state(), db::DsState::Browse);
            } else {
                EXPECT_EQ(ts.messages().lastText(), S(c.mensagem));
                EXPECT_EQ(q.state(), db::DsState::Edit);
                EXPECT_TRUE(q.fieldByName(S("Fo_CNPJ")).asString().isEmpty());
                clica(f, DBNavigator::nbCancel);
            }
        });
        EXPECT_EQ(conn().scalar(S("SELECT Fo_CNPJ FROM Fornecedor")).toString(), c.guardado ? S(c.guardado) : S(""));
        conn().exec(S("UPDATE Fornecedor SET Fo_CNPJ = ''"));
    }
}

// Accounts payable hold a supplier back (error box); otherwise two questions.
TEST_F(FornecedorTest, DeleteRefusedByAccountsPayable)
{
    fornecedor(901, "ALFA", "ALFA");
    conn().exec(S("INSERT INTO CtasPagar (Cp_ForneCod) VALUES (901)"));
    noFornecedor("ALFA", [&](TF_Fornecedor& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().lastText(), S("Fornecedor sendo usado em Contas a Pagar"));
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    EXPECT_EQ(fornecedores(), 1);

    conn().exec(S("DELETE FROM CtasPagar"));
    ts.messages().clear();
    ts.messages().answer(ui::mrNo);
    noFornecedor("ALFA", [&](TF_Fornecedor& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(fornecedores(), 1);

    ts.messages().clear();
    ts.messages().answer(ui::mrYes);
    ts.messages().answer(ui::mrYes);
    noFornecedor("ALFA", [&](TF_Fornecedor& f) { clica(f, DBNavigator::nbDelete); });
    ASSERT_EQ(ts.messages().count(), 2) << "the program's question, then the navigator's";
    EXPECT_EQ(ts.messages().shown().front().text, S("DESEJA REALMENTE EXCLUIR ?"));
    EXPECT_EQ(fornecedores(), 0);
}

// Lookups only while changing; e-mails and attachments only while browsing a
// saved supplier.
TEST_F(FornecedorTest, LookupsEmailsAndAttachments)
{
    fornecedor(901, "ALFA", "ALFA FANT");
    conn().exec(S("INSERT INTO Bandeira (Codigo, Pais) VALUES (7, 'CHILE')"));
    QStringList anexo;
    ScopedScreen vincula(S("TF_VincularDocs"), [&](QWidget* owner) -> std::unique_ptr<QWidget> {
        auto d = std::make_unique<QDialog>(owner);
        d->setObjectName(S("F_VincularDocs"));
        for (const char* n : {"Ed_Unit", "Ed_Codi", "Ed_TP1"})
            (new QLineEdit(d.get()))->setObjectName(S(n));
        return d;
    });
    noFornecedor("ALFA", [&](TF_Fornecedor& f) {
        f.BB_PaisClick();
        EXPECT_EQ(ts.messages().lastText(), S("Tabela no modo Visualizar."));
        ts.screens().add([&](QWidget& w) {
            for (const char* n : {"Ed_Unit", "Ed_Codi", "Ed_TP1"})
                anexo << w.findChild<QLineEdit*>(S(n))->text();
            return 0;
        });
        f.SB_AnexoClick();
        EXPECT_EQ(anexo, (QStringList{S("U_Fornecedor"), S("901"), S("Fornecedor - ALFA FANT")}));

        clica(f, DBNavigator::nbEdit);
        ts.messages().clear();
        f.SB_AnexoClick();
        f.SB_EmailClick();
        EXPECT_EQ(ts.messages().count(), 2);
        EXPECT_EQ(ts.messages().lastText(), S("Tabela no Modo Editar ou Incluir."));
        ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
            EXPECT_EQ(c.EditParam->text(), S("pais"));
            c.EditNome->setText(S("CHI"));
            c.SB_OKClick();
            return 1;
        });
        f.BB_PaisClick();
        EXPECT_EQ(f.consulta().fieldByName(S("Fo_PaisCod")).asInteger(), 7);
        EXPECT_EQ(f.DBEdit8->text(), S("CHILE"));
        clica(f, DBNavigator::nbPost);
    });
    EXPECT_EQ(conn().scalar(S("SELECT Fo_PaisNome FROM Fornecedor")).toString(), S("CHILE"));

    TF_FornecedorPre pre;
    ts.screens().add<TF_Fornecedor>([&](TF_Fornecedor& f) -> int {
        ts.messages().clear();
        f.SB_EmailClick();
        EXPECT_EQ(ts.messages().lastText(), S("Não tem Registro selecionado"));
        return 0;
    });
    pre.SB_IncluirClick();
}

// The export writes the translated title, both columns as text, and leaves
// the list on its last row; an outside caller opens one supplier.
TEST_F(FornecedorTest, ExcelAndOpeningOneSupplier)
{
    fornecedor(901, "ALFA", "A1");
    fornecedor(902, "BETA", "0012");
    TF_FornecedorPre pre;
    ts.screens().add<TF_FornecedorProcura>([this](TF_FornecedorProcura& l) -> int {
        l.SB_ExcelClick();
        EXPECT_EQ(dm().qyForn.fieldByName(S("Fo_Razao")).asString(), S("BETA"));
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        l.SB_Cancel->click();
        return 0;
    });
    pesquisa(pre, 3);
    pre.SB_OKClick();
    const QStringList saved = QDir(folder).entryList({S("*.xlsx")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + S("/") + saved.first()).value(S("cells")).toObject();
    auto valor = [&](const char* a) { return cells.value(S(a)).toObject().value(S("value")).toString(); };
    EXPECT_EQ(valor("A1"), S("Fornecedor"));
    EXPECT_EQ((QStringList{valor("A3"), valor("B3")}), (QStringList{S("Razão Social"), S("Fantasia")}));
    EXPECT_EQ((QStringList{valor("A4"), valor("B4"), valor("A5"), valor("B5")}),
              (QStringList{S("ALFA"), S("A1"), S("BETA"), S("0012")}));
    EXPECT_EQ(cells.value(S("B5")).toObject().value(S("format")).toString(), S("@"));
    EXPECT_TRUE(valor("A6").isEmpty());

    ts.screens().add<TF_Fornecedor>([](TF_Fornecedor& f) -> int {
        EXPECT_EQ(f.DBEdit1->text(), S("BETA"));
        return 0;
    });
    AbreFornecedor(nullptr, 902);
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_FALSE(dm().qyForn.active());
}
