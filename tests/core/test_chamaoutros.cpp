// The client, supplier and goods lookups: their searches, their lists, the
// answers they give and the rows they leave current in the shared query.
#include "support/TestSession.h"

#include "data/U_DM_Geral.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaClienteProcura.h"
#include "lookups/U_ChamaFornPre.h"
#include "lookups/U_ChamaFornProcura.h"
#include "lookups/U_ChamaMercPre.h"
#include "lookups/U_ChamaMercProcura.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "session/Session.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

using testsupport::TestSession;

namespace {

// sendEvent delivers the key before it returns, so a caller can check the result on the next line.
// It does not take ownership of the event, which is why the event can live on the stack.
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

// Titles are read through the model's header data rather than from the column list that campos
// uses, so the two helpers check the two sides of a grid separately.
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
    // Rows are read by index from the query behind the grid and turned into text, so numeric codes
    // are compared as strings such as "2".
    db::Query& q = *g.gridModel()->query();
    const int i = q.fieldIndex(campo);
    QStringList l;
    for (int r = 0; r < g.model()->rowCount(); ++r)
        l << q.valueAt(r, i).toString();
    return l;
}

// googletest builds a new fixture object for each test, so no test sees the session, messages or
// queued screens of another. Codes such as 1 and 2 can therefore be used again from test to test.
class ChamaOutrosTest : public ::testing::Test {
protected:
    // The member ts is constructed before this body runs, although it is declared last, so the
    // login has a complete session to work on.
    ChamaOutrosTest() { ts.loginStores(); }

    db::Connection& conn() { return ts.session().connection(); }
    // Returned by reference because the lookups leave the chosen row current in this very query,
    // and the tests read the answer from there.
    db::Query& qyChama() { return ts.session().geral().qyChama; }

    // Left out, inativo binds as SQL NULL, a third state beside true and false that the search has
    // to treat as active. City, e-mail and telephone are the same for all clients, and
    // ClientOneHitAndItsColumns relies on those values.
    void cliente(int codigo, const char* fanta, const char* nome, QVariant inativo = QVariant())
    {
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Nome, Cl_Cid, Cl_EmailExpo, Cl_FoneExpo, "
                      u"Cl_Inativo) VALUES (:c, :f, :n, 'SANTOS', 'a@b.com', '13 3333', :i)"_s,
                    {{u"c"_s, codigo}, {u"f"_s, QString::fromUtf8(fanta)}, {u"n"_s, QString::fromUtf8(nome)}, {u"i"_s, inativo}});
    }

    // The CNPJ is stored as text exactly as given, punctuation included, so a search for "11." can
    // match its beginning.
    void fornecedor(int codigo, const char* razao, const char* fantasia, const char* cnpj)
    {
        conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Razao, Fo_Fantasia, Fo_CNPJ) VALUES (:c, :r, :f, :j)"_s,
                    {{u"c"_s, codigo}, {u"r"_s, QString::fromUtf8(razao)}, {u"f"_s, QString::fromUtf8(fantasia)}, {u"j"_s, QString::fromUtf8(cnpj)}});
    }

    // Table and column names cannot be bound as parameters, so they are placed in the statement
    // text, while the values are bound. The prefix must belong to the table: "Mercadoria" with
    // "Mc" writes Mc_Codigo, Mc_CodItem and Mc_Nome.
    void mercadoria(const char* tabela, const char* prefixo, int codigo, const char* item, const char* nome)
    {
        conn().exec(u"INSERT INTO %1 (%2_Codigo, %2_CodItem, %2_Nome) VALUES (:c, :i, :n)"_s
                        .arg(QString::fromUtf8(tabela), QString::fromUtf8(prefixo)),
                    {{u"c"_s, codigo}, {u"i"_s, QString::fromUtf8(item)}, {u"n"_s, QString::fromUtf8(nome)}});
    }

    // Reads the row that is current at the moment of the call, so its place among the steps of a
    // test matters.
    int atual(const char* campo) { return qyChama().fieldByName(QString::fromUtf8(campo)).asInteger(); }

    TestSession ts;
};

} // namespace

// ---------------------------------------------------------------- client

TEST_F(ChamaOutrosTest, ClientDialogsAsDesigned)
{
    TF_ChamaClientePre f;
    EXPECT_EQ(f.windowTitle(), u"xxxxxxxxxxx"_s);
    // With no close button in the window frame, the dialog is left through its own controls or the
    // keyboard.
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(f.RG_Pesq->title(), u"Pesquisar Por:"_s);
    EXPECT_EQ(f.RG_Pesq->itemText(0), u"Fantasia"_s);
    EXPECT_EQ(f.RG_Pesq->itemText(1), u"Nome"_s);
    EXPECT_EQ(f.RG_Pesq->itemIndex(), 0);
    EXPECT_EQ(f.GroupBox1->title(), u"Digite Nome Total ou Parcial:"_s);
    EXPECT_EQ(f.SB_OK->toolTip(), u"Iniciar Pesquisa"_s);
    EXPECT_EQ(f.SB_Fechar->toolTip(), u"Cancelar Pesquisa"_s);
    // isHidden is asked instead of isVisible because the dialog is never shown here, and isVisible
    // would be false for every child of it. EditParam is the field that carries the dialog's
    // answer.
    EXPECT_TRUE(f.EditParam->isHidden());

    TF_ChamaClienteProcura l;
    EXPECT_EQ(campos(*l.DBGrid1), (QStringList{u"Cl_Fanta"_s, u"Cl_Nome"_s, u"Cl_Cid"_s}));
    EXPECT_EQ(titulos(*l.DBGrid1), (QStringList{u"Fantasia"_s, u"Razão Social"_s, u"Cidade"_s}));
    EXPECT_EQ(l.BB_Ok->text(), u"Confirma"_s);
    EXPECT_EQ(l.SB_Fechar->toolTip(), u"Cancelar Pesquisa"_s);
    EXPECT_EQ(l.GroupBox1->title(), u"Quant"_s);
}

// Never an inactive client, by trade name or by legal name; the list is in
// the order of the column searched, and typing locates in that column.
TEST_F(ChamaOutrosTest, ClientSearchLeavesOutInactiveClients)
{
    // Client 1 matches both searches and is kept out only by being inactive. Client 2 has ACME at
    // the start of its trade name but at the end of its legal name, so it also shows that the
    // match is on the beginning. Client 4 matches by legal name alone, in mixed case.
    cliente(1, "ACME", "ACME LTDA", true);
    cliente(2, "ACME BR", "BRASIL ACME", false);
    cliente(3, "ACME SUL", "ACME SUL SA");
    cliente(4, "ZETA", "Acme Zeta Ltda", false);

    TF_ChamaClientePre f;
    // Queued before the click because the list opens inside SB_OKClick, and this function then
    // plays the user's part in it.
    ts.screens().add<TF_ChamaClienteProcura>([&](TF_ChamaClienteProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), u"Cliente - Procura"_s);
        EXPECT_EQ(l.Label2->text(), u"Ordenado por Fantasia"_s);
        EXPECT_EQ(l.EditParam->text(), u"Fanta"_s);
        EXPECT_EQ(l.L_Qte->text(), u"2"_s);
        EXPECT_EQ(coluna(*l.DBGrid1, u"Cl_Codigo"_s), (QStringList{u"2"_s, u"3"_s}));
        // The list holds "ACME BR" and "ACME SUL". Typing "acme s" has to move from client 2 to
        // client 3, so the answer checked below cannot be just the first row.
        l.EditNome->setText(u"acme s"_s);
        EXPECT_EQ(atual("Cl_Codigo"), 3);
        l.BB_OkClick();
        return 1;
    });
    f.Edit1->setText(u"acme"_s);
    f.SB_OKClick();
    EXPECT_EQ(f.EditParam->text(), u"OK"_s);
    EXPECT_EQ(atual("Cl_Codigo"), 3);

    TF_ChamaClientePre g;
    g.RG_Pesq->setItemIndex(1);
    // The click handler is called as well as setting the index, to go through the same step as a
    // user changing the search column.
    g.RG_PesqClick();
    ts.screens().add<TF_ChamaClienteProcura>([&](TF_ChamaClienteProcura& l) -> int {
        EXPECT_EQ(l.Label2->text(), u"Ordenado por Nome"_s);
        EXPECT_EQ(l.EditParam->text(), u"Nome"_s);
        // Client 2 drops out and client 4 comes in compared with the trade name search, which
        // shows that both the filter and the order follow the chosen column.
        EXPECT_EQ(coluna(*l.DBGrid1, u"Cl_Codigo"_s), (QStringList{u"3"_s, u"4"_s}));
        l.EditNome->setText(u"ACME Z"_s);
        EXPECT_EQ(atual("Cl_Codigo"), 4) << "located without regard to case";
        l.BB_OkClick();
        return 1;
    });
    g.Edit1->setText(u"acme"_s);
    g.SB_OKClick();
    EXPECT_EQ(atual("Cl_Codigo"), 4);
    // A list that failed to open would leave its script queued and its expectations unchecked;
    // zero proves that both ran.
    EXPECT_EQ(ts.screens().pending(), 0);
}

// Every way of leaving the client list chooses, except its cancel button,
// which returns to the search.
TEST_F(ChamaOutrosTest, ClientListLeftAnyWayButCancelChooses)
{
    // Both trade names begin with ALFA, so the search has two hits and must open the list instead
    // of answering at once.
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
    // Each case runs the whole lookup: ChamaClientePre opens the search dialog, whose script
    // starts the search, which opens the list, whose script leaves it in the way under test.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.como);
        bool aberto = false;
        ts.screens().add<TF_ChamaClientePre>([&](TF_ChamaClientePre& f) -> int {
            f.Edit1->setText(u"ALFA"_s);
            f.SB_OKClick();
            // Read after the list has returned. If the dialog is still open it has to be closed
            // here, as nothing else in the script would end the lookup.
            aberto = f.isVisible();
            if (aberto)
                f.SB_FecharClick();
            return f.result();
        });
        ts.screens().add<TF_ChamaClienteProcura>([&](TF_ChamaClienteProcura& l) -> int {
            // The last row is ALFAMAR, code 2. Moving there first shows that the answer is the
            // current row and not the first one.
            qyChama().last();
            c.sai(l);
            EXPECT_FALSE(l.isVisible());
            return l.result();
        });
        // No client has code 0, so a value still at 0 after the lookup shows that no row was
        // handed over.
        int codigo = 0;
        const bool ok = ChamaClientePre(nullptr, u"Remetente"_s,
                                        [&](db::Query& q) { codigo = q.fieldByName(u"Cl_Codigo"_s).asInteger(); });
        EXPECT_EQ(ok, c.escolhe);
        EXPECT_EQ(aberto, !c.escolhe) << "the dialog stays open after a cancelled list";
        EXPECT_EQ(codigo, c.escolhe ? 2 : 0);
        EXPECT_EQ(ts.screens().pending(), 0);
        // The shared query is closed by the time the lookup returns. A caller must therefore take
        // what it needs from the row inside the callback, as the lambda above does with the code.
        EXPECT_FALSE(qyChama().active());
    }
}

// One hit answers at once; the twenty columns each come under their own name.
TEST_F(ChamaOutrosTest, ClientOneHitAndItsColumns)
{
    cliente(7, "KELVIN", "KELVIN TRANSPORTES");
    TF_ChamaClientePre f;
    f.Edit1->setText(u"kel"_s);
    f.SB_OKClick();
    // With a single row there is nothing to choose, so no list may have been opened.
    EXPECT_TRUE(ts.screens().opened().isEmpty());
    EXPECT_EQ(f.EditParam->text(), u"OK"_s);
    EXPECT_EQ(qyChama().fieldCount(), 20);
    EXPECT_EQ(atual("Cl_Codigo"), 7);
    // These values come from the fixed ones in cliente(), so they show that the columns carry data
    // and do not merely exist.
    EXPECT_EQ(qyChama().fieldByName(u"Cl_EmailExpo"_s).asString(), u"a@b.com"_s);
    EXPECT_EQ(qyChama().fieldByName(u"Cl_FoneExpo"_s).asString(), u"13 3333"_s);
    for (const char* c : {"Cl_Nome", "Cl_End", "Cl_Cid", "Cl_Est", "Cl_Cgc", "Cl_Inscricao", "Cl_InscrMuni",
                          "Cl_PrazoPgImp"})
        EXPECT_TRUE(qyChama().hasField(QString::fromUtf8(c))) << c;
}

TEST_F(ChamaOutrosTest, ClientEmptyTextNothingFoundAndClose)
{
    // The only matching client is inactive, so the search for ALFA below finds nothing although
    // the row is in the table.
    cliente(1, "ALFA", "ALFA SA", true);
    TF_ChamaClientePre f;
    // Edit1 is still empty, and the search is refused with a message asking for text.
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
    f.Edit1->setText(u"ALFA"_s);
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
    // The field still holds its initial text, its own name, so neither the refused search nor the
    // empty one counted as an answer.
    EXPECT_EQ(f.EditParam->text(), u"EditParam"_s);
    f.SB_FecharClick();
    // The word for cancelling differs between the lookups: "Fechar" here, "abort" in the supplier
    // dialogs and "Abort" in the goods list. Code that compares it has to use the right one.
    EXPECT_EQ(f.EditParam->text(), u"Fechar"_s);
}

// ---------------------------------------------------------------- supplier

TEST_F(ChamaOutrosTest, SupplierDialogsAsDesigned)
{
    TF_ChamaFornPre f;
    EXPECT_EQ(f.windowTitle(), u"Fornecedor"_s);
    EXPECT_EQ(f.RG_Pesquisa->count(), 4);
    EXPECT_EQ(f.RG_Pesquisa->itemText(2), u"C.N.P.J./C.P.F."_s);
    EXPECT_EQ(f.RG_Pesquisa->itemText(3), u"Todos"_s);
    EXPECT_EQ(f.RG_Pesquisa->itemIndex(), 0);
    EXPECT_EQ(f.SB_OK->toolTip(), u"Consultar / Editar Fornecedor"_s);
    EXPECT_TRUE(f.EdCod->isHidden());
    // Both fields are filled first so that the checks below can tell a cleared field from one that
    // was empty all along. Changing the search column discards the text typed for the previous
    // one.
    f.Edit1->setText(u"abc"_s);
    f.EdCod->setText(u"5"_s);
    f.RG_Pesquisa->setItemIndex(1);
    f.RG_PesquisaClick();
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_TRUE(f.EdCod->text().isEmpty());
    EXPECT_FALSE(f.Edit1->isReadOnly());

    TF_ChamaFornProcura l;
    EXPECT_EQ(campos(*l.DBGrid1), (QStringList{u"Fo_Razao"_s, u"Fo_Fantasia"_s}));
    EXPECT_EQ(titulos(*l.DBGrid1), (QStringList{u"Razão Social"_s, u"Fantasia"_s}));
    EXPECT_EQ(l.SB_OK->text(), u"Confirmar"_s);
    EXPECT_EQ(l.SB_Cancel->toolTip(), u"Fechar"_s);
}

// Every search column lists in legal-name order; "Todos" ignores the text,
// even an empty one, which the other columns refuse.
TEST_F(ChamaOutrosTest, SupplierSearchColumnsAndOrder)
{
    // Legal-name order is 3, 2, 1, the reverse of the order of insertion. Suppliers 1 and 2 share
    // the trade name beginning ALFA, and 1 and 3 the CNPJ beginning "11.", so an unsorted list
    // would come out the wrong way round.
    fornecedor(1, "CARGAS SUL", "ALFA CARGAS", "11.111.111/0001-11");
    fornecedor(2, "BETA LOGISTICA", "ALFA LOG", "22.222.222/0001-22");
    fornecedor(3, "ALFA TRANSPORTES", "ZULU", "11.333.333/0001-33");
    const struct {
        int coluna;
        const char* texto;
        QStringList codigos; // in the list's order
    } casos[] = {
        {0, "ALFA", {u"3"_s}},
        {1, "ALFA", {u"2"_s, u"1"_s}},
        {2, "11.", {u"3"_s, u"1"_s}},
        {3, "", {u"3"_s, u"2"_s, u"1"_s}},
        {3, "NADA", {u"3"_s, u"2"_s, u"1"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.coluna) + c.texto);
        TF_ChamaFornPre f;
        f.RG_Pesquisa->setItemIndex(c.coluna);
        // Must come before the text is set, because this handler clears Edit1 and the search would
        // otherwise run on an empty text.
        f.RG_PesquisaClick();
        f.Edit1->setText(QString::fromUtf8(c.texto));
        QStringList lista;
        // A single hit opens no list, so a script queued for it would stay pending and fail the
        // last check of the loop. In that case lista simply takes the expected codes, and the
        // dialog's "OK" is what is tested.
        if (c.codigos.size() > 1)
            ts.screens().add<TF_ChamaFornProcura>([&](TF_ChamaFornProcura& l) -> int {
                EXPECT_EQ(l.windowTitle(), u"Fornecedor - Procura"_s);
                EXPECT_EQ(l.L_Qte->text(), QString::number(c.codigos.size()));
                EXPECT_TRUE(l.EditParam->text().isEmpty());
                lista = coluna(*l.DBGrid1, u"Fo_Codigo"_s);
                l.SB_OKClick();
                return 1;
            });
        else
            lista = c.codigos;
        f.SB_OKClick();
        EXPECT_EQ(lista, c.codigos);
        EXPECT_EQ(f.EditParam->text(), u"OK"_s);
        EXPECT_EQ(ts.screens().pending(), 0);
    }

    TF_ChamaFornPre vazio;
    vazio.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
    EXPECT_EQ(vazio.EditParam->text(), u"EditParam"_s);
}

// The list's close button and Escape return to the search; Confirmar
// chooses. Typing locates the legal name whatever case it was stored in.
TEST_F(ChamaOutrosTest, SupplierListAnswers)
{
    fornecedor(1, "Transportes Alfa Ltda", "ALFA", "1");
    fornecedor(2, "TRANSPORTES BETA", "BETA", "2");
    // One search dialog is used for three searches in a row, which take the three list scripts
    // below in the order they are queued. Changing the order of the scripts would break the
    // expectations here.
    ts.screens().add<TF_ChamaFornPre>([&](TF_ChamaFornPre& f) -> int {
        f.RG_Pesquisa->setItemIndex(3);
        f.RG_PesquisaClick();
        f.SB_OKClick(); // closed with the button
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.EditParam->text(), u"EditParam"_s);
        // Enter in the text field starts the same search as the OK button.
        tecla(f.Edit1, Qt::Key_Return); // closed with Escape
        EXPECT_TRUE(f.isVisible());
        f.SB_OKClick(); // Confirmar
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    ts.screens().add<TF_ChamaFornProcura>([](TF_ChamaFornProcura& l) -> int {
        l.SB_CancelClick();
        EXPECT_EQ(l.EditParam->text(), u"abort"_s);
        return 0;
    });
    ts.screens().add<TF_ChamaFornProcura>([](TF_ChamaFornProcura& l) -> int {
        // Unlike the client list, where reject() chooses the current row, here it counts as a
        // cancel.
        l.reject();
        return 0;
    });
    ts.screens().add<TF_ChamaFornProcura>([&](TF_ChamaFornProcura& l) -> int {
        qyChama().last();
        // The edit turns what is typed into capitals, while the stored name is "Transportes Alfa
        // Ltda", so the row is found only if the comparison ignores case. The final "A" is what
        // separates it from TRANSPORTES BETA.
        l.Edit1->setText(u"transportes a"_s);
        EXPECT_EQ(l.Edit1->text(), u"TRANSPORTES A"_s);
        EXPECT_EQ(atual("Fo_Codigo"), 1);
        l.SB_OKClick();
        return 1;
    });
    QString fantasia, cnpj;
    // Strings are copied out while the chosen row is still current; neither field is a column
    // shown in the list's search for the legal name.
    EXPECT_TRUE(ChamaFornPre(nullptr, QString(), [&](db::Query& q) {
        fantasia = q.fieldByName(u"Fo_Fantasia"_s).asString();
        cnpj = q.fieldByName(u"Fo_CNPJ"_s).asString();
    }));
    EXPECT_EQ(fantasia, u"ALFA"_s);
    EXPECT_EQ(cnpj, u"1"_s) << "every column of the supplier";
    EXPECT_EQ(ts.screens().pending(), 0);
}

// The supplier table gets no rows in this test, so any text finds nothing. The dialog must then
// stay open for another try and has to be closed explicitly.
TEST_F(ChamaOutrosTest, SupplierNothingFoundAndClose)
{
    ts.screens().add<TF_ChamaFornPre>([&](TF_ChamaFornPre& f) -> int {
        f.Edit1->setText(u"X"_s);
        f.SB_OKClick();
        EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
        EXPECT_TRUE(f.isVisible());
        f.SB_FecharClick();
        EXPECT_EQ(f.EditParam->text(), u"abort"_s);
        return f.result();
    });
    // An empty callback is enough, since a cancelled lookup has no row to hand over.
    EXPECT_FALSE(ChamaFornPre(nullptr, u"Fornecedor da Taxa"_s, {}));
}

// ---------------------------------------------------------------- goods

TEST_F(ChamaOutrosTest, GoodsDialogsAsDesigned)
{
    TF_ChamaMercPre f;
    // This title is only the initial one; ChamaMercPre replaces it with one that suits the kind of
    // goods, as GoodsOneHitCancelAndOtherKinds checks.
    EXPECT_EQ(f.windowTitle(), u"F_ChamaMercPre"_s);
    EXPECT_EQ(f.GroupBox1->title(), u"Digite Nome Total ou Parcial"_s);
    EXPECT_EQ(f.RG_Pesquisar->title(), u"Pesquisar por:"_s);
    EXPECT_EQ(f.RG_Pesquisar->itemText(0), u"Código"_s);
    EXPECT_EQ(f.RG_Pesquisar->itemText(1), u"Descrição"_s);
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 0);
    EXPECT_TRUE(f.EditPesq->isHidden());

    TF_ChamaMercProcura l;
    // Only the titles are checked at this point, because the fields behind them depend on the kind
    // and are set when a search opens the list.
    EXPECT_EQ(titulos(*l.DBGrid1), (QStringList{u"Código"_s, u"Descrição"_s}));
    EXPECT_EQ(l.BB_Ok->text(), u"Confirmar"_s);
    EXPECT_EQ(l.SB_Fechar->toolTip(), u"Fechar"_s);
}

// Each kind and search column: the column searched, the list's columns and
// search word, locating in the searched column, and the answer.
TEST_F(ChamaOutrosTest, GoodsKindsAndColumns)
{
    // Each search below matches exactly two of these rows and leaves the third out. 84715010 and
    // 84713012 share the beginning "8471" and part at the fifth digit, so typing "847130" can only
    // mean item 2.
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
        {"merc", 0, "8471", "codigo", {u"Mc_CodItem"_s, u"Mc_Nome"_s}, "847130", 2},
        {"merc", 1, "comp", "descr", {u"Mc_CodItem"_s, u"Mc_Nome"_s}, "computadores d", 2},
        {"emb", 0, "C", "codigo", {u"Em_CodItem"_s, u"Em_Nome"_s}, "CX", 11},
        {"emb", 1, "caix", "descr", {u"Em_CodItem"_s, u"Em_Nome"_s}, "caixo", 12},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + std::to_string(c.coluna));
        TF_ChamaMercPre f;
        f.setWindowTitle(u"Titulo"_s);
        // EditParam works both ways: it brings in the kind, "merc" or "emb", and is overwritten
        // with "OK" when a row is chosen. It must be set before the search starts.
        f.EditParam->setText(QString::fromUtf8(c.tipo));
        f.RG_Pesquisar->setItemIndex(c.coluna);
        ts.screens().add<TF_ChamaMercProcura>([&](TF_ChamaMercProcura& l) -> int {
            EXPECT_EQ(l.EditParam->text(), QString::fromUtf8(c.tipo));
            EXPECT_EQ(l.EditPesq->text(), QString::fromUtf8(c.palavra));
            EXPECT_EQ(l.L_Qte->text(), u"2"_s);
            EXPECT_EQ(l.windowTitle(), u"Titulo"_s);
            EXPECT_EQ(campos(*l.DBGrid1), c.campos);
            EXPECT_EQ(titulos(*l.DBGrid1), (QStringList{u"Código"_s, u"Descrição"_s}));
            // The list opens at position 0; the text typed next then moves to the wanted row.
            EXPECT_EQ(qyChama().recNo(), 0);
            l.EditNome->setText(QString::fromUtf8(c.localiza));
            tecla(l.EditNome, Qt::Key_Return);
            EXPECT_EQ(l.EditParam->text(), u"OK"_s);
            return 1;
        });
        f.EditNome->setText(QString::fromUtf8(c.texto));
        f.SB_OKClick();
        EXPECT_EQ(f.EditParam->text(), u"OK"_s);
        // The key's name is built from the first three characters of the code column: "Mc_CodItem"
        // gives "Mc_", and so "Mc_Codigo".
        EXPECT_EQ(qyChama().fieldByName(c.campos[0].left(3) + u"Codigo"_s).asInteger(), c.escolhido);
        EXPECT_EQ(ts.screens().pending(), 0);
    }
}

TEST_F(ChamaOutrosTest, GoodsOneHitCancelAndOtherKinds)
{
    mercadoria("Embalagem", "Em", 11, "CX", "CAIXA");
    mercadoria("Embalagem", "Em", 12, "CT", "CAIXOTE");
    ts.screens().add<TF_ChamaMercPre>([&](TF_ChamaMercPre& f) -> int {
        EXPECT_EQ(f.windowTitle(), u"Embalagem"_s);
        f.EditNome->setText(u"C"_s);
        f.SB_OKClick(); // the list, cancelled
        EXPECT_TRUE(f.isVisible());
        // Cancelling the list must leave the kind in place, or the second search in the same
        // dialog would not know which table to use.
        EXPECT_EQ(f.EditParam->text(), u"emb"_s);
        // "C" matched both CX and CT, but "CT" matches one item. Only one list script is queued,
        // so this search has to answer without a list.
        f.EditNome->setText(u"CT"_s);
        f.SB_OKClick(); // one hit
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    ts.screens().add<TF_ChamaMercProcura>([](TF_ChamaMercProcura& l) -> int {
        l.SB_FecharClick();
        EXPECT_EQ(l.EditParam->text(), u"Abort"_s);
        return 0;
    });
    QString nome;
    EXPECT_TRUE(ChamaMercPre(nullptr, u"emb"_s, [&](db::Query& q) { nome = q.fieldByName(u"Em_Nome"_s).asString(); }));
    EXPECT_EQ(nome, u"CAIXOTE"_s);

    // The second lookup is cancelled in the search dialog itself, before any search, and must
    // return false.
    ts.screens().add<TF_ChamaMercPre>([](TF_ChamaMercPre& f) -> int {
        EXPECT_EQ(f.windowTitle(), u"Mercadoria (NCM)"_s);
        f.SB_FecharClick();
        return 0;
    });
    EXPECT_FALSE(ChamaMercPre(nullptr, u"merc"_s, {}));

    // Neither "merc" nor "emb": no statement, the data-access error.
    TF_ChamaMercPre g;
    // The capital M is enough to make the kind unknown, so the comparison is case-sensitive.
    g.EditParam->setText(u"Merc"_s);
    g.EditNome->setText(u"C"_s);
    ts.messages().clear();
    // The guard turns the error raised by the click into a message, which the test can then
    // examine.
    ui::runGuarded([&] { g.SB_OKClick(); });
    // ASSERT stops the test here if there is no message, since back() on an empty list would be
    // undefined.
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    EXPECT_EQ(g.EditParam->text(), u"Merc"_s);
}
