// The client, supplier and goods lookups: their searches, their lists, the
// answers they give and the rows they leave current in the shared query.
#include "support/TestSession.h"

#include "core/Session.h"
#include "core/U_ChamaClientePre.h"
#include "core/U_ChamaClienteProcura.h"
#include "core/U_ChamaFornPre.h"
#include "core/U_ChamaFornProcura.h"
#include "core/U_ChamaMercPre.h"
#include "core/U_ChamaMercProcura.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "registrations/CadastroControles.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using testsupport::TestSession;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

void tecla(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The fields of the grid's columns, in order.
QStringList campos(const ui::DBGrid& g)
{
    QStringList l;
    for (const ui::GridColumn& c : g.columns())
        l << c.field;
    return l;
}

QStringList titulos(const ui::DBGrid& g)
{
    QStringList l;
    for (int c = 0; c < g.model()->columnCount(); ++c)
        l << g.model()->headerData(c, Qt::Horizontal).toString();
    return l;
}

// The values of one column over the grid's rows.
QStringList coluna(const ui::DBGrid& g, const QString& campo)
{
    db::Query& q = *g.gridModel()->query();
    const int i = q.fieldIndex(campo);
    QStringList l;
    for (int r = 0; r < g.model()->rowCount(); ++r)
        l << q.valueAt(r, i).toString();
    return l;
}

class ChamaOutrosTest : public ::testing::Test {
protected:
    ChamaOutrosTest() { ts.loginStores(); }

    db::Connection& conn() { return ts.session().connection(); }
    db::Query& qyChama() { return ts.session().geral().qyChama; }

    void cliente(int codigo, const char* fanta, const char* nome, QVariant inativo = QVariant())
    {
        conn().exec(S("INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_Cid, Cl_EmailExpo, Cl_FoneExpo, "
                      "Cl_Inativo) VALUES (:c, :f, :n, 'SANTOS', 'a@b.com', '13 3333', :i)"),
                    {{S("c"), codigo}, {S("f"), S(fanta)}, {S("n"), S(nome)}, {S("i"), inativo}});
    }

    void fornecedor(int codigo, const char* razao, const char* fantasia, const char* cnpj)
    {
        conn().exec(S("INSERT INTO Fornecedor (Fo_Codigo, Fo_Razao, Fo_Fantasia, Fo_CNPJ) VALUES (:c, :r, :f, :j)"),
                    {{S("c"), codigo}, {S("r"), S(razao)}, {S("f"), S(fantasia)}, {S("j"), S(cnpj)}});
    }

    void mercadoria(const char* tabela, const char* prefixo, int codigo, const char* item, const char* nome)
    {
        conn().exec(S("INSERT INTO %1 (%2_Codigo, %2_CodItem, %2_Nome) VALUES (:c, :i, :n)")
                        .arg(S(tabela), S(prefixo)),
                    {{S("c"), codigo}, {S("i"), S(item)}, {S("n"), S(nome)}});
    }

    int atual(const char* campo) { return qyChama().fieldByName(S(campo)).asInteger(); }

    TestSession ts;
};

} // namespace

// ---------------------------------------------------------------- client

TEST_F(ChamaOutrosTest, ClientDialogsAsDesigned)
{
    TF_ChamaClientePre f;
    EXPECT_EQ(f.windowTitle(), S("xxxxxxxxxxx"));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(f.RG_Pesq->title(), S("Pesquisar Por:"));
    EXPECT_EQ(f.RG_Pesq->itemText(0), S("Fantasia"));
    EXPECT_EQ(f.RG_Pesq->itemText(1), S("Nome"));
    EXPECT_EQ(f.RG_Pesq->itemIndex(), 0);
    EXPECT_EQ(f.GroupBox1->title(), S("Digite Nome Total ou Parcial:"));
    EXPECT_EQ(f.SB_OK->toolTip(), S("Iniciar Pesquisa"));
    EXPECT_EQ(f.SB_Fechar->toolTip(), S("Cancelar Pesquisa"));
    EXPECT_TRUE(f.EditParam->isHidden());

    TF_ChamaClienteProcura l;
    EXPECT_EQ(campos(*l.DBGrid1), (QStringList{S("Cl_Fanta"), S("Cl_Nome"), S("Cl_Cid")}));
    EXPECT_EQ(titulos(*l.DBGrid1), (QStringList{S("Fantasia"), S("Razão Social"), S("Cidade")}));
    EXPECT_EQ(l.BB_Ok->text(), S("Confirma"));
    EXPECT_EQ(l.SB_Fechar->toolTip(), S("Cancelar Pesquisa"));
    EXPECT_EQ(l.GroupBox1->title(), S("Quant"));
}

// Never an inactive client, by trade name or by legal name; the list is in
// the order of the column searched, and typing locates in that column.
TEST_F(ChamaOutrosTest, ClientSearchLeavesOutInactiveClients)
{
    cliente(1, "ACME", "ACME LTDA", true);
    cliente(2, "ACME BR", "BRASIL ACME", false);
    cliente(3, "ACME SUL", "ACME SUL SA");
    cliente(4, "ZETA", "Acme Zeta Ltda", false);

    TF_ChamaClientePre f;
    ts.screens().add<TF_ChamaClienteProcura>([&](TF_ChamaClienteProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), S("Cliente - Procura"));
        EXPECT_EQ(l.Label2->text(), S("Ordenado por Fantasia"));
        EXPECT_EQ(l.EditParam->text(), S("Fanta"));
        EXPECT_EQ(l.L_Qte->text(), S("2"));
        EXPECT_EQ(coluna(*l.DBGrid1, S("Cl_Codigo")), (QStringList{S("2"), S("3")}));
        l.EditNome->setText(S("acme s"));
        EXPECT_EQ(atual("Cl_Codigo"), 3);
        l.BB_OkClick();
        return 1;
    });
    f.Edit1->setText(S("acme"));
    f.SB_OKClick();
    EXPECT_EQ(f.EditParam->text(), S("OK"));
    EXPECT_EQ(atual("Cl_Codigo"), 3);

    TF_ChamaClientePre g;
    g.RG_Pesq->setItemIndex(1);
    g.RG_PesqClick();
    ts.screens().add<TF_ChamaClienteProcura>([&](TF_ChamaClienteProcura& l) -> int {
        EXPECT_EQ(l.Label2->text(), S("Ordenado por Nome"));
        EXPECT_EQ(l.EditParam->text(), S("Nome"));
        EXPECT_EQ(coluna(*l.DBGrid1, S("Cl_Codigo")), (QStringList{S("3"), S("4")}));
        l.EditNome->setText(S("ACME Z"));
        EXPECT_EQ(atual("Cl_Codigo"), 4) << "located without regard to case";
        l.BB_OkClick();
        return 1;
    });
    g.Edit1->setText(S("acme"));
    g.SB_OKClick();
    EXPECT_EQ(atual("Cl_Codigo"), 4);
    EXPECT_EQ(ts.screens().pending(), 0);
}

// Every way of leaving the client list chooses, except its cancel button,
// which returns to the search.
TEST_F(ChamaOutrosTest, ClientListLeftAnyWayButCancelChooses)
{
    cliente(1, "ALFA", "ALFA SA");
    cliente(2, "ALFAMAR", "ALFAMAR SA");
    const struct {
        const char* como;
        std::function<void(TF_ChamaClienteProcura&)> sai;
        bool escolhe;
    } casos[] = {
        {"BB_Ok", [](TF_ChamaClienteProcura& l) { l.BB_OkClick(); }, true},
        {"Enter in the edit", [](TF_ChamaClienteProcura& l) { tecla(l.EditNome, Qt::Key_Return); }, true},
        {"Enter in the grid", [](TF_ChamaClienteProcura& l) { tecla(l.DBGrid1, Qt::Key_Enter); }, true},
        {"Escape", [](TF_ChamaClienteProcura& l) { l.reject(); }, true},
        {"cancel button", [](TF_ChamaClienteProcura& l) { l.SB_FecharClick(); }, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        bool aberto = false;
        ts.screens().add<TF_ChamaClientePre>([&](TF_ChamaClientePre& f) -> int {
            f.Edit1->setText(S("ALFA"));
            f.SB_OKClick();
            aberto = f.isVisible();
            if (aberto)
                f.SB_FecharClick();
            return f.result();
        });
        ts.screens().add<TF_ChamaClienteProcura>([&](TF_ChamaClienteProcura& l) -> int {
            qyChama().last();
            c.sai(l);
            EXPECT_FALSE(l.isVisible());
            return l.result();
        });
        int codigo = 0;
        const bool ok = ChamaClientePre(nullptr, S("Remetente"),
                                        [&](db::Query& q) { codigo = q.fieldByName(S("Cl_Codigo")).asInteger(); });
        EXPECT_EQ(ok, c.escolhe);
        EXPECT_EQ(aberto, !c.escolhe) << "the dialog stays open after a cancelled list";
        EXPECT_EQ(codigo, c.escolhe ? 2 : 0);
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_FALSE(qyChama().active());
    }
}

// One hit answers at once; the twenty columns each come under their own name.
TEST_F(ChamaOutrosTest, ClientOneHitAndItsColumns)
{
    cliente(7, "KELVIN", "KELVIN TRANSPORTES");
    TF_ChamaClientePre f;
    f.Edit1->setText(S("kel"));
    f.SB_OKClick();
    EXPECT_TRUE(ts.screens().opened().isEmpty());
    EXPECT_EQ(f.EditParam->text(), S("OK"));
    EXPECT_EQ(qyChama().fieldCount(), 20);
    EXPECT_EQ(atual("Cl_Codigo"), 7);
    EXPECT_EQ(qyChama().fieldByName(S("Cl_EmailExpo")).asString(), S("a@b.com"));
    EXPECT_EQ(qyChama().fieldByName(S("Cl_FoneExpo")).asString(), S("13 3333"));
    for (const char* c : {"Cl_Nome", "Cl_End", "Cl_Cid", "Cl_Est", "Cl_Cgc", "Cl_Inscricao", "Cl_InscrMuni",
                          "Cl_PrazoPgImp"})
        EXPECT_TRUE(qyChama().hasField(S(c))) << c;
}

TEST_F(ChamaOutrosTest, ClientEmptyTextNothingFoundAndClose)
{
    cliente(1, "ALFA", "ALFA SA", true);
    TF_ChamaClientePre f;
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Digite Nome Total ou Parcial"));
    f.Edit1->setText(S("ALFA"));
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Pesquisa em Branco."));
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
    EXPECT_EQ(f.EditParam->text(), S("EditParam"));
    f.SB_FecharClick();
    EXPECT_EQ(f.EditParam->text(), S("Fechar"));
}

// ---------------------------------------------------------------- supplier

TEST_F(ChamaOutrosTest, SupplierDialogsAsDesigned)
{
    TF_ChamaFornPre f;
    EXPECT_EQ(f.windowTitle(), S("Fornecedor"));
    EXPECT_EQ(f.RG_Pesquisa->count(), 4);
    EXPECT_EQ(f.RG_Pesquisa->itemText(2), S("C.N.P.J./C.P.F."));
    EXPECT_EQ(f.RG_Pesquisa->itemText(3), S("Todos"));
    EXPECT_EQ(f.RG_Pesquisa->itemIndex(), 0);
    EXPECT_EQ(f.SB_OK->toolTip(), S("Consultar / Editar Fornecedor"));
    EXPECT_TRUE(f.EdCod->isHidden());
    f.Edit1->setText(S("abc"));
    f.EdCod->setText(S("5"));
    f.RG_Pesquisa->setItemIndex(1);
    f.RG_PesquisaClick();
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_TRUE(f.EdCod->text().isEmpty());
    EXPECT_FALSE(f.Edit1->isReadOnly());

    TF_ChamaFornProcura l;
    EXPECT_EQ(campos(*l.DBGrid1), (QStringList{S("Fo_Razao"), S("Fo_Fantasia")}));
    EXPECT_EQ(titulos(*l.DBGrid1), (QStringList{S("Razão Social"), S("Fantasia")}));
    EXPECT_EQ(l.SB_OK->text(), S("Confirmar"));
    EXPECT_EQ(l.SB_Cancel->toolTip(), S("Fechar"));
}

// Every search column lists in legal-name order; "Todos" ignores the text,
// even an empty one, which the other columns refuse.
TEST_F(ChamaOutrosTest, SupplierSearchColumnsAndOrder)
{
    fornecedor(1, "CARGAS SUL", "ALFA CARGAS", "11.111.111/0001-11");
    fornecedor(2, "BETA LOGISTICA", "ALFA LOG", "22.222.222/0001-22");
    fornecedor(3, "ALFA TRANSPORTES", "ZULU", "11.333.333/0001-33");
    const struct {
        int coluna;
        const char* texto;
        QStringList codigos; // in the list's order
    } casos[] = {
        {0, "ALFA", {S("3")}},
        {1, "ALFA", {S("2"), S("1")}},
        {2, "11.", {S("3"), S("1")}},
        {3, "", {S("3"), S("2"), S("1")}},
        {3, "NADA", {S("3"), S("2"), S("1")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.coluna) + c.texto);
        TF_ChamaFornPre f;
        f.RG_Pesquisa->setItemIndex(c.coluna);
        f.RG_PesquisaClick();
        f.Edit1->setText(S(c.texto));
        QStringList lista;
        if (c.codigos.size() > 1)
            ts.screens().add<TF_ChamaFornProcura>([&](TF_ChamaFornProcura& l) -> int {
                EXPECT_EQ(l.windowTitle(), S("Fornecedor - Procura"));
                EXPECT_EQ(l.L_Qte->text(), QString::number(c.codigos.size()));
                EXPECT_TRUE(l.EditParam->text().isEmpty());
                lista = coluna(*l.DBGrid1, S("Fo_Codigo"));
                l.SB_OKClick();
                return 1;
            });
        else
            lista = c.codigos;
        f.SB_OKClick();
        EXPECT_EQ(lista, c.codigos);
        EXPECT_EQ(f.EditParam->text(), S("OK"));
        EXPECT_EQ(ts.screens().pending(), 0);
    }

    TF_ChamaFornPre vazio;
    vazio.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Digite Nome Total ou Parcial"));
    EXPECT_EQ(vazio.EditParam->text(), S("EditParam"));
}

// The list's close button and Escape return to the search; Confirmar
// chooses. Typing locates the legal name whatever case it was stored in.
TEST_F(ChamaOutrosTest, SupplierListAnswers)
{
    fornecedor(1, "Transportes Alfa Ltda", "ALFA", "1");
    fornecedor(2, "TRANSPORTES BETA", "BETA", "2");
    ts.screens().add<TF_ChamaFornPre>([&](TF_ChamaFornPre& f) -> int {
        f.RG_Pesquisa->setItemIndex(3);
        f.RG_PesquisaClick();
        f.SB_OKClick(); // closed with the button
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.EditParam->text(), S("EditParam"));
        tecla(f.Edit1, Qt::Key_Return); // closed with Escape
        EXPECT_TRUE(f.isVisible());
        f.SB_OKClick(); // Confirmar
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    ts.screens().add<TF_ChamaFornProcura>([](TF_ChamaFornProcura& l) -> int {
        l.SB_CancelClick();
        EXPECT_EQ(l.EditParam->text(), S("abort"));
        return 0;
    });
    ts.screens().add<TF_ChamaFornProcura>([](TF_ChamaFornProcura& l) -> int {
        l.reject();
        return 0;
    });
    ts.screens().add<TF_ChamaFornProcura>([&](TF_ChamaFornProcura& l) -> int {
        qyChama().last();
        l.Edit1->setText(S("transportes a"));
        EXPECT_EQ(l.Edit1->text(), S("TRANSPORTES A"));
        EXPECT_EQ(atual("Fo_Codigo"), 1);
        l.SB_OKClick();
        return 1;
    });
    QString fantasia, cnpj;
    EXPECT_TRUE(ChamaFornPre(nullptr, QString(), [&](db::Query& q) {
        fantasia = q.fieldByName(S("Fo_Fantasia")).asString();
        cnpj = q.fieldByName(S("Fo_CNPJ")).asString();
    }));
    EXPECT_EQ(fantasia, S("ALFA"));
    EXPECT_EQ(cnpj, S("1")) << "every column of the supplier";
    EXPECT_EQ(ts.screens().pending(), 0);
}

TEST_F(ChamaOutrosTest, SupplierNothingFoundAndClose)
{
    ts.screens().add<TF_ChamaFornPre>([&](TF_ChamaFornPre& f) -> int {
        f.Edit1->setText(S("X"));
        f.SB_OKClick();
        EXPECT_EQ(ts.messages().lastText(), S("Pesquisa em Branco."));
        EXPECT_TRUE(f.isVisible());
        f.SB_FecharClick();
        EXPECT_EQ(f.EditParam->text(), S("abort"));
        return f.result();
    });
    EXPECT_FALSE(ChamaFornPre(nullptr, S("Fornecedor da Taxa"), {}));
}

// ---------------------------------------------------------------- goods

TEST_F(ChamaOutrosTest, GoodsDialogsAsDesigned)
{
    TF_ChamaMercPre f;
    EXPECT_EQ(f.windowTitle(), S("F_ChamaMercPre"));
    EXPECT_EQ(f.GroupBox1->title(), S("Digite Nome Total ou Parcial"));
    EXPECT_EQ(f.RG_Pesquisar->title(), S("Pesquisar por:"));
    EXPECT_EQ(f.RG_Pesquisar->itemText(0), S("Código"));
    EXPECT_EQ(f.RG_Pesquisar->itemText(1), S("Descrição"));
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 0);
    EXPECT_TRUE(f.EditPesq->isHidden());

    TF_ChamaMercProcura l;
    EXPECT_EQ(titulos(*l.DBGrid1), (QStringList{S("Código"), S("Descrição")}));
    EXPECT_EQ(l.BB_Ok->text(), S("Confirmar"));
    EXPECT_EQ(l.SB_Fechar->toolTip(), S("Fechar"));
}

// Each kind and search column: the column searched, the list's columns and
// search word, locating in the searched column, and the answer.
TEST_F(ChamaOutrosTest, GoodsKindsAndColumns)
{
    mercadoria("Mercadoria", "Mc", 1, "84715010", "COMPUTADORES PORTATEIS");
    mercadoria("Mercadoria", "Mc", 2, "84713012", "Computadores de mesa");
    mercadoria("Mercadoria", "Mc", 3, "09012100", "CAFE TORRADO");
    mercadoria("Embalagem", "Em", 11, "CX", "CAIXA");
    mercadoria("Embalagem", "Em", 12, "CT", "CAIXOTE");
    mercadoria("Embalagem", "Em", 13, "PL", "PALETE");
    const struct {
        const char* tipo;
        int coluna;
        const char* texto;
        const char* palavra;
        QStringList campos;
        const char* localiza;
        int escolhido;
    } casos[] = {
        {"merc", 0, "8471", "codigo", {S("Mc_CodItem"), S("Mc_Nome")}, "847130", 2},
        {"merc", 1, "comp", "descr", {S("Mc_CodItem"), S("Mc_Nome")}, "computadores d", 2},
        {"emb", 0, "C", "codigo", {S("Em_CodItem"), S("Em_Nome")}, "CX", 11},
        {"emb", 1, "caix", "descr", {S("Em_CodItem"), S("Em_Nome")}, "caixo", 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + std::to_string(c.coluna));
        TF_ChamaMercPre f;
        f.setWindowTitle(S("Titulo"));
        f.EditParam->setText(S(c.tipo));
        f.RG_Pesquisar->setItemIndex(c.coluna);
        ts.screens().add<TF_ChamaMercProcura>([&](TF_ChamaMercProcura& l) -> int {
            EXPECT_EQ(l.EditParam->text(), S(c.tipo));
            EXPECT_EQ(l.EditPesq->text(), S(c.palavra));
            EXPECT_EQ(l.L_Qte->text(), S("2"));
            EXPECT_EQ(l.windowTitle(), S("Titulo"));
            EXPECT_EQ(campos(*l.DBGrid1), c.campos);
            EXPECT_EQ(titulos(*l.DBGrid1), (QStringList{S("Código"), S("Descrição")}));
            EXPECT_EQ(qyChama().recNo(), 0);
            l.EditNome->setText(S(c.localiza));
            tecla(l.EditNome, Qt::Key_Return);
            EXPECT_EQ(l.EditParam->text(), S("OK"));
            return 1;
        });
        f.EditNome->setText(S(c.texto));
        f.SB_OKClick();
        EXPECT_EQ(f.EditParam->text(), S("OK"));
        EXPECT_EQ(qyChama().fieldByName(c.campos[0].left(3) + S("Codigo")).asInteger(), c.escolhido);
        EXPECT_EQ(ts.screens().pending(), 0);
    }
}

TEST_F(ChamaOutrosTest, GoodsOneHitCancelAndOtherKinds)
{
    mercadoria("Embalagem", "Em", 11, "CX", "CAIXA");
    mercadoria("Embalagem", "Em", 12, "CT", "CAIXOTE");
    ts.screens().add<TF_ChamaMercPre>([&](TF_ChamaMercPre& f) -> int {
        EXPECT_EQ(f.windowTitle(), S("Embalagem"));
        f.EditNome->setText(S("C"));
        f.SB_OKClick(); // the list, cancelled
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.EditParam->text(), S("emb"));
        f.EditNome->setText(S("CT"));
        f.SB_OKClick(); // one hit
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    ts.screens().add<TF_ChamaMercProcura>([](TF_ChamaMercProcura& l) -> int {
        l.SB_FecharClick();
        EXPECT_EQ(l.EditParam->text(), S("Abort"));
        return 0;
    });
    QString nome;
    EXPECT_TRUE(ChamaMercPre(nullptr, S("emb"), [&](db::Query& q) { nome = q.fieldByName(S("Em_Nome")).asString(); }));
    EXPECT_EQ(nome, S("CAIXOTE"));

    ts.screens().add<TF_ChamaMercPre>([](TF_ChamaMercPre& f) -> int {
        EXPECT_EQ(f.windowTitle(), S("Mercadoria (NCM)"));
        f.SB_FecharClick();
        return 0;
    });
    EXPECT_FALSE(ChamaMercPre(nullptr, S("merc"), {}));

    // Neither "merc" nor "emb": no statement, the data-access error.
    TF_ChamaMercPre g;
    g.EditParam->setText(S("Merc"));
    g.EditNome->setText(S("C"));
    ts.messages().clear();
    ui::runGuarded([&] { g.SB_OKClick(); });
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    EXPECT_EQ(g.EditParam->text(), S("Merc"));
}
