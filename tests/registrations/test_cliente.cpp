// Clients: the fourteen-mode search and its two targets, the record's rights,
// save checks, tax-number rules, delete guard, memo and change history.
#include "support/CallRecorders.h"
#include "support/Estacao.h"
#include "support/RegistrationTest.h"

#include "history/History.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaPre.h"
#include "mail/Mail.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBRichEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Screens.h"
#include "registrations/U_Cliente.h"
#include "registrations/U_ClientePre.h"
#include "registrations/U_ClienteProcura.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QMap>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTextCursor>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

using testsupport::clica;
using testsupport::pesquisa;
using ui::DBNavigator;

namespace {

// The base fixture supplies the session and the helpers shared by the registration tests, and this
// class adds the client's own. As in the city tests, screens are driven by queued steps, each
// queued before the click that opens its screen.
class ClienteTest : public testsupport::CadastroTeste {
protected:
    ClienteTest()
    {
        // Right 25 guards the insert, 26 the edit and 27 the delete. A later call replaces this
        // set.
        ts.grantRights({25, 26, 27});
        // Both recorders are reached through free functions and outlive a test. Without the
        // clearing, calls from an earlier test would be counted in this one.
        history::recorder().clear();
        mail::recorder().clear();
    }

    // A client with its code, fantasy name and further columns.
    void cliente(int codigo, const QString& fanta, const std::vector<std::pair<QString, QVariant>>& mais = {})
    {
        // The defaults go into a map and `mais` then overwrites them by key, so a column given
        // twice still appears once: {Cl_Inativo, true} replaces the false set here. Keys compare
        // by case, so a column must be spelled as it is here to replace its default. Cl_Nome
        // becomes the fantasy name plus " LTDA".
        QMap<QString, QVariant> valores{{u"Cl_Codigo"_s, codigo},
                                        {u"Cl_Fanta"_s, fanta},
                                        {u"Cl_Nome"_s, fanta + u" LTDA"_s},
                                        {u"Cl_Inativo"_s, false}};
        for (const auto& [c, v] : mais)
            valores[c] = v;
        QStringList cols, marcas;
        db::ParamList p;
        // Columns, markers and parameters are filled in one pass and so stay in step. For
        // cliente(1, "ACME") the key order gives Cl_Codigo, Cl_Fanta, Cl_Inativo, Cl_Nome and the
        // markers :p0 to :p3. Column names are pasted into the statement, while values are bound.
        for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
            const QString nome = u"p"_s + QString::number(p.size());
            cols << it.key();
            marcas << u":"_s + nome;
            p.emplace_back(nome, it.value());
        }
        conn().exec(u"INSERT INTO Cliente ("_s + cols.join(u", "_s) + u") VALUES ("_s + marcas.join(u", "_s) + u")"_s, p);
    }
    int clientes() { return conn().scalar(u"SELECT COUNT(*) FROM Cliente"_s).toInt(); }

    // Searches the fantasy name; the single hit opens the record and `step` runs on it.
    void noCliente(const QString& fanta, const std::function<void(TF_Cliente&)>& step)
    {
        // The text is searched as a prefix, so `fanta` must begin the name of one client only; a
        // second hit would bring up the list instead of the record.
        testsupport::noRegistro<TF_ClientePre, TF_Cliente>(ts, fanta, step);
    }
};

} // namespace

TEST_F(ClienteTest, ScreensAsDesigned)
{
    // The local words are set before the forms are built. They must then turn up both in the
    // filter's modes and on the record's labels, buttons and hints.
    ts.session().constantes().EdLocCidade = u"Ciudad"_s;
    ts.session().constantes().EdLocBairro = u"Barrio"_s;
    ts.session().constantes().EdLoc_CNPJ = u"R.U.C."_s;
    TF_ClientePre pre;
    // A child of a window that was never shown always reports isVisible() as false. The check on
    // EdFinan below means something only because the form is on the screen.
    pre.show();
    EXPECT_EQ(pre.windowTitle(), u"Cadastro Cliente"_s);
    QStringList itens;
    for (int i = 0; i < pre.RG_Pesquisa->count(); ++i)
        itens << pre.RG_Pesquisa->itemText(i);
    EXPECT_EQ(itens, (QStringList{u"Fantasia"_s, u"Razão Social"_s, u"Ciudad"_s, u"Estado"_s, u"Barrio"_s, u"Tipo"_s,
                                  u"País"_s, u"Código de Área"_s, u"R.U.C."_s, u"Vendedor Expo"_s, u"Vendedor Impo"_s,
                                  u"Customer Expo"_s, u"Customer Impo"_s, u"Inativos"_s}));
    EXPECT_EQ(pre.RG_Pesquisa->itemIndex(), 0);
    EXPECT_EQ(pre.RG_Ordenar->itemIndex(), 0);
    EXPECT_FALSE(pre.SB_Pega->isEnabled());
    EXPECT_EQ(pre.SB_Inclusao->text(), u"Incluir"_s);
    EXPECT_FALSE(pre.EdFinan->isVisible());
    pre.hide();

    TF_ClienteProcura l;
    EXPECT_EQ(l.DBGrid1->model()->columnCount(), 7);
    EXPECT_EQ(l.SB_Confirma->toolTip(), u"Confirma / Visualiza"_s);
    // isVisibleTo() asks whether the button would show if the list were shown, so this form needs
    // no show().
    EXPECT_FALSE(l.SB_Excel->isVisibleTo(&l));

    TF_Cliente f;
    f.show();
    EXPECT_EQ(f.SB_Cidade->text(), u"Ciudad"_s);
    EXPECT_EQ(f.L_Bairro->text(), u"Barrio"_s);
    EXPECT_EQ(f.SB_CadCid->toolTip(), u"Cadastrar Nova Ciudad"_s);
    EXPECT_EQ(f.SB_CancDesp->toolTip(), u"Deletar Despachante"_s);
    EXPECT_EQ(f.DBCB_Tipo->count(), 24);
    // This text is the type that switches a Brazilian client from the company number to the
    // personal one in the tax-number tests.
    EXPECT_EQ(f.DBCB_Tipo->itemText(17), u"PESSOA FISICA"_s);
    ASSERT_NE(f.SB_Change, nullptr);
    ASSERT_NE(f.SB_Email, nullptr);
    EXPECT_TRUE(f.DBRichEdit1->isReadOnly());
    f.hide();
}

// Every mode with every order builds its statement and finds the one client
// that matches them all, on both engines.
TEST_F(ClienteTest, FourteenModesByThreeOrders)
{
    // One row satisfies all fourteen modes, the last one included, since it is inactive. The names
    // behind its codes are not stored anywhere, so a mode with a code has to search by the code.
    cliente(501, u"ACME"_s,
            {{u"Cl_CodCidade"_s, 5}, {u"Cl_Cid"_s, u"SANTOS"_s}, {u"Cl_Est"_s, u"SP"_s}, {u"Cl_Bairro"_s, u"CENTRO"_s},
             {u"Cl_Tipo"_s, u"CLIENTE"_s}, {u"Cl_Pais"_s, 1}, {u"Cl_CodArea"_s, u"13"_s},
             {u"Cl_Cgc"_s, u"11.222.333/0001-81"_s}, {u"Cl_VendExpo"_s, 3}, {u"Cl_VendImpo"_s, 4},
             {u"Cl_CustExpCod"_s, 6}, {u"Cl_CustImpCod"_s, 7}, {u"Cl_Inativo"_s, true}});
    // This client matches none of the searches. If a condition were dropped from the statement
    // there would be two hits, and the list would open instead of the record.
    cliente(502, u"OUTRO"_s);
    // The position in the table is the mode's number. Modes 2, 6 and 9 to 12 compare a picked code
    // with "=", and the others that are typed use Like on the beginning of the value.
    const struct {
        const char* linha;
        const char* valor; // typed, or the name shown for a picked code
        int codigo;        // the code picked; 0: typed
    } modos[] = {
        {"where Cl_Fanta Like :ppEd", "AC", 0},         {"where Cl_Nome Like :ppEd", "ACME L", 0},
        {"where Cl_CodCidade = :ppEd", "SANTOS", 5},     {"where Cl_Est Like :ppEd", "S", 0},
        {"where Cl_Bairro Like :ppEd", "CEN", 0},        {"where Cl_Tipo Like :ppEd", "CLI", 0},
        {"where Cl_Pais = :ppEd", "BRASIL", 1},          {"where Cl_CodArea Like :ppEd", "1", 0},
        {"where Cl_CGC Like :ppEd", "11.222", 0},        {"where Cl_VendExpo = :ppEd", "V3", 3},
        {"where Cl_VendImpo = :ppEd", "V4", 4},          {"where Cl_CustExpCod = :ppEd", "U6", 6},
        {"where Cl_CustImpCod = :ppEd", "U7", 7},        {"where Cl_Inativo = :ppEd", nullptr, 0},
    };
    const char* ordens[] = {"Order by Cl_Fanta", "Order by Cl_Nome", "Order by Cl_Cid"};
    for (int m = 0; m < 14; ++m) {
        for (int o = 0; o < 3; ++o) {
            // The trace number holds both counters: 122 means mode 12 with order 2, the last digit
            // being the order.
            SCOPED_TRACE(m * 10 + o);
            TF_ClientePre pre;
            // Setting the index this way opens no lookup, because the click handler is not called.
            // Text and code are then filled in by hand, as a pick would leave them.
            pre.RG_Pesquisa->setItemIndex(m);
            if (m == 13)
                pre.RG_PesquisarClick(); // no lookup: the item's text
            else
                pre.Edit1->setText(QString::fromUtf8(modos[m].valor));
            if (modos[m].codigo)
                pre.EdCod->setText(QString::number(modos[m].codigo));
            pre.RG_Ordenar->setItemIndex(o);
            QString visto;
            ts.screens().add<TF_Cliente>([&](TF_Cliente& f) -> int {
                visto = f.DBE_Fanta->text();
                EXPECT_EQ(f.windowTitle(), u"Cadastro Cliente"_s);
                EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
                return 0;
            });
            ts.messages().clear();
            pre.SB_OKClick();
            EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
            EXPECT_EQ(visto, u"ACME"_s);
            const QStringList& sql = dm().qyCliente.SQL;
            // Three lines are the least the checks below need. The order is read with last() and
            // not by a fixed index, so further lines may stand between it and the condition.
            ASSERT_GE(sql.size(), 3);
            EXPECT_EQ(sql.first(), u"SELECT * from Cliente"_s);
            EXPECT_EQ(sql.at(1), QString::fromUtf8(modos[m].linha));
            EXPECT_EQ(sql.last(), QString::fromUtf8(ordens[o]));
            EXPECT_TRUE(dm().qyCliente.active()) << "the hits stay open for the next search";
        }
    }
}

// One hit opens the record at once; two or a hundred show the list with the
// full count; closing the list opens nothing and leaves the query open;
// confirming opens the row positioned by typing.
TEST_F(ClienteTest, HitsDecideTheScreen)
{
    cliente(1, u"UNICO"_s);
    cliente(2, u"PAR A"_s);
    cliente(3, u"PAR B"_s);
    // Codes run from 100 to 199 and names from "CEM 000" to "CEM 099". The padding keeps text
    // order and number order the same.
    for (int i = 0; i < 100; ++i)
        cliente(100 + i, u"CEM %1"_s.arg(i, 3, 10, QLatin1Char('0')));
    const struct {
        const char* valor;
        const char* qte; // nullptr: no list
    } casos[] = {{"UNI", nullptr}, {"PAR", "2"}, {"CEM", "100"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        // opened() is compared as a whole list below, so the screens of the case before have to be
        // forgotten first.
        ts.screens().clear();
        TF_ClientePre pre;
        QString qte;
        // The step is queued for the one screen the case expects: the list where a count is given,
        // the record where it is not.
        if (c.qte)
            ts.screens().add<TF_ClienteProcura>([&](TF_ClienteProcura& l) -> int {
                qte = l.L_Qte->text();
                EXPECT_TRUE(l.GB_Qte->isVisible());
                EXPECT_EQ(l.EditParam->text(), u"fanta"_s);
                EXPECT_EQ(l.LabPesquisa->text(), u"Pesquisa: "_s + QString::fromUtf8(c.valor));
                EXPECT_EQ(l.LabOrdena->text(), u"Ordenado por Fantasia"_s);
                l.SB_Fechar->click();
                return 0;
            });
        else
            ts.screens().add<TF_Cliente>([](TF_Cliente&) -> int { return 0; });
        pesquisa(pre, 0, QString::fromUtf8(c.valor));
        pre.SB_OKClick();
        // Comparing the whole list proves that closing the hit list opened nothing after it.
        EXPECT_EQ(ts.screens().opened(), c.qte ? QStringList{u"F_ClienteProcura"_s} : QStringList{u"F_Cliente"_s});
        EXPECT_EQ(qte, c.qte ? QString::fromUtf8(c.qte) : QString());
        EXPECT_TRUE(dm().qyCliente.active()) << "Abort leaves the query open";
    }

    // Typed in the list, then confirmed: that client opens.
    TF_ClientePre pre;
    ts.screens().add<TF_ClienteProcura>([](TF_ClienteProcura& l) -> int {
        // Ten names begin with "CEM 04", from 040 to 049, and the list stops on the first of them.
        // The small letters must not matter.
        l.EditNome->setText(u"cem 04"_s);
        l.SB_Confirma->click();
        return 1;
    });
    QString visto;
    ts.screens().add<TF_Cliente>([&](TF_Cliente& f) -> int {
        visto = f.DBE_Fanta->text();
        return 0;
    });
    pesquisa(pre, 0, u"CEM"_s);
    pre.SB_OKClick();
    EXPECT_EQ(visto, u"CEM 040"_s);
    EXPECT_EQ(ts.screens().pending(), 0);
}

// A lookup mode whose lookup was cancelled has no code: OK asks for a value
// and runs no query. A pick fills the code and the name; "Inativos" lists the
// inactive clients.
TEST_F(ClienteTest, LookupModesAndInactives)
{
    // One city is enough: in the loop the lookups are closed without a choice, and the one later
    // pick is of this city.
    conn().exec(u"INSERT INTO Cidade (Ci_Codigo, Ci_Nome) VALUES (5, 'SANTOS')"_s);
    cliente(1, u"ATIVO"_s, {{u"Cl_CodCidade"_s, 5}});
    cliente(2, u"PARADO 1"_s, {{u"Cl_Inativo"_s, true}});
    cliente(3, u"PARADO 2"_s, {{u"Cl_Inativo"_s, true}});

    TF_ClientePre pre;
    // Each lookup mode runs its lookup at once, with its kind and caption.
    const struct {
        int modo;
        const char* tipo;
        const char* titulo;
    } consultas[] = {{6, "pais", "País"},        {9, "vendedor", "Vendedor"}, {10, "vendedor", "Vendedor"},
                     {11, "senha", "Customer"}, {12, "senha", "Customer"},   {2, "cidade", "Cidade"}};
    for (const auto& c : consultas) {
        SCOPED_TRACE(c.modo);
        ts.screens().add<TF_ChamaPre>([&](TF_ChamaPre& l) -> int {
            EXPECT_EQ(l.EditParam->text(), QString::fromUtf8(c.tipo));
            EXPECT_EQ(l.windowTitle(), QString::fromUtf8(c.titulo));
            l.SB_FecharClick();
            return 0;
        });
        // Choosing the mode opens the lookup by itself, so its step is queued just above. The zero
        // pending steps prove that it really ran.
        pesquisa(pre, c.modo);
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_TRUE(pre.Edit1->isReadOnly());
        EXPECT_EQ(pre.GB_Digita->title(), pre.RG_Pesquisa->itemText(c.modo));
    }
    EXPECT_TRUE(pre.Edit1->text().isEmpty());
    EXPECT_TRUE(pre.SB_Pega->isEnabled());
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
    EXPECT_FALSE(dm().qyCliente.active()) << "no query ran";

    // Queues a pick for the lookup that SB_PegaClick opens again for the current mode. "SAN" finds
    // SANTOS, code 5.
    escolheNaConsulta("SAN");
    pre.SB_PegaClick();
    EXPECT_EQ(pre.EdCod->text(), u"5"_s);
    EXPECT_EQ(pre.Edit1->text(), u"SANTOS"_s);
    // Repeated and cancelled: no code is left to search with.
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        c.SB_FecharClick();
        return 0;
    });
    // The form still holds code 5 from the pick before. If cancelling kept it, OK would search for
    // a city the user no longer sees chosen.
    pre.SB_PegaClick();
    EXPECT_TRUE(pre.EdCod->text().isEmpty());
    ts.messages().clear();
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);

    QStringList vistos;
    ts.screens().add<TF_ClienteProcura>([&](TF_ClienteProcura& l) -> int {
        for (int r = 0; r < l.DBGrid1->model()->rowCount(); ++r)
            vistos << l.DBGrid1->model()->index(r, 0).data().toString();
        l.SB_Fechar->click();
        return 0;
    });
    // This mode has no lookup: the click writes the item's text to the box and locks it. The two
    // inactive clients are found, and ATIVO is left out.
    pesquisa(pre, 13);
    EXPECT_EQ(pre.Edit1->text(), u"INATIVOS"_s);
    EXPECT_TRUE(pre.Edit1->isReadOnly());
    pre.SB_OKClick();
    EXPECT_EQ(vistos, (QStringList{u"PARADO 1"_s, u"PARADO 2"_s}));
}

// From the finance menu (as the dispatcher opens it) the hit opens the
// client's financial data on its code, and Incluir is disabled.
TEST_F(ClienteTest, FinanceMenuTarget)
{
    cliente(7, u"ACME"_s);
    // Both screens are registered for the length of this test. A plain QDialog is enough for the
    // finance screen, because just one property of it is read.
    const ScopedScreen filtro(u"TF_ClientePre"_s, [](QWidget* o) { return std::make_unique<TF_ClientePre>(o); });
    const ScopedScreen financeiro(u"TF_CliFinanceiro"_s, [](QWidget* o) { return std::make_unique<QDialog>(o); });
    QString codigo;
    // The steps are nested: the filter's step queues the one for the finance screen before it
    // presses OK.
    ts.screens().add<TF_ClientePre>([&](TF_ClientePre& pre) -> int {
        EXPECT_EQ(pre.EdFinan->text(), u"financeiro"_s);
        EXPECT_FALSE(pre.SB_Inclusao->isEnabled());
        // Added without a type, so the step accepts any widget, which the plain dialog needs. The
        // client's code arrives as the dynamic property CodCliente and is read as text.
        ts.screens().add([&](QWidget& w) -> int {
            codigo = w.property("CodCliente").toString();
            return 0;
        });
        pesquisa(pre, 0, u"ACM"_s);
        pre.SB_OKClick();
        return 0;
    });
    // The settings travel as name and text pairs, "SB_Inclusao.enabled" reaching into a child and
    // "False" being text. They are applied before the filter runs, as the checks at the top of its
    // step show.
    openScreen(u"TF_ClientePre"_s, {{u"EdFinan"_s, u"financeiro"_s}, {u"SB_Inclusao.enabled"_s, u"False"_s}});
    EXPECT_EQ(codigo, u"7"_s);
    EXPECT_EQ(ts.screens().pending(), 0);
}

// Incluir needs right 25 and opens the record on an empty result without a
// new row; the query is closed afterwards.
TEST_F(ClienteTest, IncluirUnderRight25)
{
    // The set leaves out 25 alone. The refusal must come before any screen is opened.
    ts.grantRights({26, 27});
    TF_ClientePre pre;
    pre.SB_IncluirClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (25)"_s);
    EXPECT_TRUE(ts.screens().opened().isEmpty());

    ts.grantRights({25, 26, 27});
    ts.screens().add<TF_Cliente>([&](TF_Cliente& f) -> int {
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_TRUE(f.consulta().isEmpty());
        // Codes are positive, so "Cl_Codigo < 0" gives an open query with no rows. The record can
        // then be shown with its columns but without a client, and the insert waits for the
        // navigator.
        EXPECT_EQ(f.consulta().SQL, (QStringList{u"SELECT * from Cliente"_s, u"where Cl_Codigo < 0"_s}));
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_FALSE(dm().qyCliente.active());
}

// Each navigator button tests its own right; Edit without a client shown is refused.
TEST_F(ClienteTest, RightsAndEditWithoutClient)
{
    cliente(1, u"ACME"_s);
    // Each case grants the two rights that its button does not need. A button that tested a
    // neighbour's right would be let through and fail the check on the message.
    const struct {
        DBNavigator::Button botao;
        std::initializer_list<int> direitos;
        const char* mensagem;
    } casos[] = {
        {DBNavigator::nbInsert, {26, 27}, "Necessário autorização. (25)"},
        {DBNavigator::nbEdit, {25, 27}, "Necessário autorização. (26)"},
        {DBNavigator::nbDelete, {25, 26}, "Necessário autorização. (27)"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        ts.grantRights(c.direitos);
        ts.messages().clear();
        noCliente(u"ACME"_s, [&](TF_Cliente& f) {
            clica(f, c.botao);
            // A refused button must leave the row untouched, neither inserted nor in edit.
            EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        });
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(clientes(), 1);
    }
    ts.grantRights({25, 26, 27});
    TF_ClientePre pre;
    // Opened through Incluir, the form stands on an empty result. Right 26 is granted, so the
    // refusal here comes from the missing row and not from the rights.
    ts.screens().add<TF_Cliente>([&](TF_Cliente& f) -> int {
        clica(f, DBNavigator::nbEdit);
        EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        return 0;
    });
    pre.SB_IncluirClick();
}

// A new client starts with the six flags false and the "DIRETO" branch; the
// save refuses without names or country and writes nothing; an insert records
// no history, an edit one call under the client's code.
TEST_F(ClienteTest, NewClientDefaultsChecksAndHistory)
{
    ts.fixClock(QDateTime(QDate(2025, 3, 4), QTime(10, 11, 12)));
    // The insert looks for the branch named "DIRETO" and copies its code. 44 is an unusual value,
    // so that it can only have come from this row.
    conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (44, 'DIRETO')"_s);
    TF_ClientePre pre;
    ts.screens().add<TF_Cliente>([&](TF_Cliente& f) -> int {
        db::Query& q = f.consulta();
        // Incluir has opened the form without a new row, unlike the city's form, so the insert
        // begins with this button.
        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(q.state(), db::DsState::Insert);
        for (const char* c : {"Cl_ChequeCaucao", "Cl_CneeRoutedEx", "Cl_CneeRoutedIm", "Cl_ShipperRoutedEx",
                              "Cl_ShipperRoutedIm", "Cl_Inativo"}) {
            // The null test makes sure that False was really written to the flag and that the
            // field was not merely left empty.
            EXPECT_FALSE(q.fieldByName(QString::fromUtf8(c)).isNull()) << c;
            EXPECT_FALSE(q.fieldByName(QString::fromUtf8(c)).asBoolean()) << c;
        }
        EXPECT_EQ(q.fieldByName(u"Cl_FilialCod"_s).asInteger(), 44);
        EXPECT_EQ(q.fieldByName(u"Cl_FilialNome"_s).asString(), u"DIRETO"_s);
        // Each step fills in what the step before was refused for and posts again. The messages
        // therefore come in the order fantasy name, legal name, country, and the first step sets
        // nothing.
        const struct {
            const char* campo;
            QVariant valor;
            const char* mensagem;
        } passos[] = {
            {nullptr, {}, "Necessário Fantasia"},
            {"Cl_Fanta", u"NOVO"_s, "Necessário Razão Social"},
            {"Cl_Nome", u"NOVO LTDA"_s, "Necessário País"},
        };
        for (const auto& p : passos) {
            if (p.campo)
                q.fieldByName(QString::fromUtf8(p.campo)).setValue(p.valor);
            clica(f, DBNavigator::nbPost);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(p.mensagem));
            EXPECT_EQ(q.state(), db::DsState::Insert);
            EXPECT_EQ(clientes(), 0);
        }
        // Code and name are written straight to the fields, without the lookup, so no country row
        // is needed.
        q.fieldByName(u"Cl_Pais"_s).setAsInteger(1);
        q.fieldByName(u"Cl_PaisNome"_s).setAsString(u"CHILE"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);
        EXPECT_TRUE(history::recorder().calls().empty()) << "an insert records no history";

        // The new row is edited in the same form, which shows that its code is already known after
        // the insert: the history call below must carry it.
        clica(f, DBNavigator::nbEdit);
        q.fieldByName(u"Cl_End"_s).setAsString(u"RUA 1"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);
        return 0;
    });
    pre.SB_IncluirClick();
    ASSERT_EQ(clientes(), 1);
    const int codigo = conn().scalar(u"SELECT Cl_Codigo FROM Cliente"_s).toInt();
    EXPECT_GT(codigo, 0);
    EXPECT_EQ(conn().scalar(u"SELECT Cl_Usuario FROM Cliente"_s).toString(), u"PEDRO"_s);
    // One call for the two saves. The ASSERT also protects front() on the next line, which must
    // not be used on an empty list.
    ASSERT_EQ(history::recorder().calls().size(), 1u);
    const history::Call& h = history::recorder().calls().front();
    EXPECT_EQ(h.routine, u"GravaAlteracaoCliente"_s);
    EXPECT_EQ(h.codigo, QString::number(codigo));
    EXPECT_EQ(h.unit, u"U_Cli_Edi"_s);
}

// A Brazilian client's number is a CNPJ, or a CPF for a private person;
// another country's number is free text.
TEST_F(ClienteTest, TaxNumberOfABrazilianClient)
{
    // The country's code is 1 in every case, CHILE included, and the cases change just the name.
    // The rule therefore goes by Cl_PaisNome, and it accepts both BRAZIL and BRASIL.
    cliente(1, u"ACME"_s, {{u"Cl_Pais"_s, 1}});
    // The CNPJ 112223330001 has the check digits 8 and 1: the weighted sums 102 and 120 leave 3
    // and 10 when divided by 11, and 11 minus these gives 8 and 1. The CPF 529982247 gives 295 and
    // 347, remainders 9 and 6, digits 2 and 5. Raising the last digit by one makes each number
    // invalid.
    const struct {
        const char* pais;
        const char* tipo;
        const char* digitado;
        const char* guardado; // nullptr: refused
        const char* mensagem;
    } casos[] = {
        {"BRAZIL", "CLIENTE", "11222333000181", "11.222.333/0001-81", nullptr},
        {"BRASIL", "CLIENTE", "11.222.333/0001-82", nullptr, "C.N.P.J. - INVÁLIDO"},
        {"CHILE", "CLIENTE", "11222333000182", "11222333000182", nullptr},
        {"BRAZIL", "PESSOA FISICA", "52998224725", "529.982.247-25", nullptr},
        {"BRAZIL", "PESSOA FISICA", "52998224726", nullptr, "C.P.F. - INVÁLIDO"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        ts.messages().clear();
        noCliente(u"ACME"_s, [&](TF_Cliente& f) {
            db::Query& q = f.consulta();
            clica(f, DBNavigator::nbEdit);
            // Country and type are set in every case, because a successful save before this one
            // has stored its own in the row.
            q.fieldByName(u"Cl_PaisNome"_s).setAsString(QString::fromUtf8(c.pais));
            q.fieldByName(u"Cl_Tipo"_s).setAsString(QString::fromUtf8(c.tipo));
            f.DBEditCNPJ->setText(QString::fromUtf8(c.digitado));
            clica(f, DBNavigator::nbPost);
            if (c.guardado) {
                EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
                EXPECT_EQ(q.state(), db::DsState::Browse);
            } else {
                EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
                // A refused number is also removed from the field, and the row stays in edit. The
                // cancel is needed to leave it.
                EXPECT_TRUE(q.fieldByName(u"Cl_Cgc"_s).asString().isEmpty());
                clica(f, DBNavigator::nbCancel);
            }
        });
        // A refused case must have stored nothing. A null column and an empty text both compare
        // equal to QString().
        EXPECT_EQ(conn().scalar(u"SELECT Cl_Cgc FROM Cliente"_s).toString(),
                  c.guardado ? QString::fromUtf8(c.guardado) : QString());
        // The accepted number is removed again so that the next case starts without one.
        conn().exec(u"UPDATE Cliente SET Cl_Cgc = ''"_s);
    }
    // The label follows the type.
    conn().exec(u"UPDATE Cliente SET Cl_Tipo = 'PESSOA FISICA'"_s);
    // Here the type is already stored and no edit is begun, so the label must be set when the
    // record is shown.
    noCliente(u"ACME"_s, [](TF_Cliente& f) { EXPECT_EQ(f.L_CNPJ->text(), u"C.P.F."_s); });
}

// The duplicate tax number by the installation's country and the client's;
// an unchanged field runs no test.
TEST_F(ClienteTest, DuplicateTaxNumber)
{
    cliente(1, u"ACME"_s);
    // The number belongs to client 2, which is where the "OUTRO  (2)" of the message comes from.
    cliente(2, u"OUTRO"_s, {{u"Cl_Cgc"_s, u"X-1"_s}});
    // The same number has four outcomes. A Brazilian installation warns for COLOMBIA and keeps it,
    // and for CHILE takes it out. A Bolivian one takes it out for a client of BOLIVIA and says
    // nothing for CHILE. `fica` tells whether the number stays in the field.
    const struct {
        const char* instalacao;
        const char* pais;
        const char* ultima; // nullptr: no message
        bool fica;
    } casos[] = {
        {"Brasil", "COLOMBIA", "Atenção - Duplicidade", true},
        {"Brasil", "CHILE", "Operação será Cancelada.", false},
        {"Bolivia", "BOLIVIA", "Operação será Cancelada.", false},
        {"Bolivia", "CHILE", nullptr, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.instalacao) + " " + c.pais);
        // Set before the record is opened, so that the form works under the installation's country
        // of this case.
        ts.session().constantes().EdLocPais = QString::fromUtf8(c.instalacao);
        ts.messages().clear();
        noCliente(u"ACME"_s, [&](TF_Cliente& f) {
            db::Query& q = f.consulta();
            clica(f, DBNavigator::nbEdit);
            q.fieldByName(u"Cl_PaisNome"_s).setAsString(QString::fromUtf8(c.pais));
            f.DBEditCNPJ->setText(u"X-1"_s);
            // setText() resets the modified mark of a line edit, and the leave handler tests only
            // a box that is marked. Typing would set the mark, so the test sets it by hand.
            f.DBEditCNPJ->setModified(true);
            f.SaidaDoCampo(u"DBEditCNPJ"_s);
            if (c.ultima) {
                ASSERT_EQ(ts.messages().count(), 1);
                EXPECT_EQ(ts.messages().lastText(), u"C.N.P.J. [ X-1 ] já existe\r\rCliente: OUTRO  (2)\r\r"_s
                                                        + QString::fromUtf8(c.ultima));
            } else {
                EXPECT_EQ(ts.messages().count(), 0);
            }
            EXPECT_EQ(q.fieldByName(u"Cl_Cgc"_s).asString(), c.fica ? u"X-1"_s : QString());
            // Left again unchanged: no test.
            ts.messages().clear();
            // The number is put back through the field and not typed, so the box does not count as
            // modified. Leaving it must then be silent, even though client 2 still has the same
            // number.
            q.fieldByName(u"Cl_Cgc"_s).setAsString(u"X-1"_s);
            f.SaidaDoCampo(u"DBEditCNPJ"_s);
            EXPECT_EQ(ts.messages().count(), 0);
            clica(f, DBNavigator::nbCancel);
        });
    }
}

// Shift+Tab out of the tax number goes back to "I. Munic" and Tab forward to
// the broker's box, whether the number was kept, changed or found on another
// client (after the message).
TEST_F(ClienteTest, TabAndShiftTabLeaveTheTaxNumberInOrder)
{
    // The client is in CHILE, so its number is free text and "B-2" is not judged as a CNPJ. Its
    // own number, A-1, is on no other client.
    cliente(1, u"ACME"_s, {{u"Cl_Cgc"_s, u"A-1"_s}, {u"Cl_PaisNome"_s, u"CHILE"_s}});
    cliente(2, u"OUTRO"_s, {{u"Cl_Cgc"_s, u"X-1"_s}});
    const struct {
        const char* digitado; // nullptr: the number kept
        int mensagens;
    } casos[] = {{nullptr, 0}, {"B-2", 0}, {"X-1", 1}};
    // Six passes: three ways to leave the number, each with both directions.
    for (const bool paraTras : {true, false})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.digitado ? c.digitado : "kept") + (paraTras ? " Shift+Tab" : " Tab"));
            ts.messages().clear();
            noCliente(u"ACME"_s, [&](TF_Cliente& f) {
                // Keyboard focus exists only in the active window. Without this line focusWidget()
                // could return null and the keys would prove nothing.
                QApplication::setActiveWindow(&f);
                clica(f, DBNavigator::nbEdit);
                // A real click and real keys are used here in place of SaidaDoCampo, because the
                // order of the focus change and the message is what is tested.
                QTest::mouseClick(f.DBEditCNPJ, Qt::LeftButton);
                ASSERT_EQ(QApplication::focusWidget(), f.DBEditCNPJ);
                if (c.digitado) {
                    // Ctrl+A selects the old number so that the typed one replaces it and is not
                    // added to A-1. Unlike setText(), typing also marks the box as modified.
                    QTest::keyClick(f.DBEditCNPJ, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClicks(f.DBEditCNPJ, QString::fromUtf8(c.digitado));
                }
                // Qt reports Shift+Tab as a key of its own, Key_Backtab; sending Key_Tab with
                // Shift would not be the same event.
                if (paraTras)
                    QTest::keyClick(f.DBEditCNPJ, Qt::Key_Backtab, Qt::ShiftModifier);
                else
                    QTest::keyClick(f.DBEditCNPJ, Qt::Key_Tab);
                // Events posted while the field was left, a later move of the focus among them,
                // are handled before the focus is read.
                QCoreApplication::processEvents();
                EXPECT_EQ(ts.messages().count(), c.mensagens);
                QWidget* foco = QApplication::focusWidget();
                EXPECT_EQ(foco, paraTras ? f.DBE_InscrMuni : f.DBE_DespNome)
                    << (foco ? foco->objectName().toStdString() : "none");
                // The edit is dropped, so the client still has A-1 when the next pass opens it.
                clica(f, DBNavigator::nbCancel);
            });
        }
}

// The fantasy name of another client cancels the edit; the client's own does
// not; another client's legal name only warns.
TEST_F(ClienteTest, FantasyNameCheckLeavesTheClientOut)
{
    cliente(1, u"ACME"_s);
    cliente(2, u"OUTRO"_s);
    noCliente(u"ACME"_s, [&](TF_Cliente& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBE_Fanta->setText(u"ACME"_s);
        // The text is the same, so the mark is set to make the check run at all. The search then
        // finds the name on client 1 itself and must leave it out.
        f.DBE_Fanta->setModified(true);
        f.SaidaDoCampo(u"DBE_Fanta"_s);
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(f.consulta().state(), db::DsState::Edit);
        // Another client's legal name only warns.
        f.DBE_Nome->setText(u"OUTRO LTDA"_s);
        f.DBE_Nome->setModified(true);
        f.SaidaDoCampo(u"DBE_Nome"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Este Cliente (Razão Social) já Existe."_s);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkWarning);
        EXPECT_EQ(f.consulta().state(), db::DsState::Edit);
        f.DBE_Fanta->setText(u"OUTRO"_s);
        f.DBE_Fanta->setModified(true);
        f.SaidaDoCampo(u"DBE_Fanta"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Este Nome já Existe.\rOperação será Cancelada."_s);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    });
}

// A client named by the sibling programs or by a process is refused with its
// message and no memo; a confirmed delete asks twice, writes three memos
// under "999" and removes the row.
TEST_F(ClienteTest, DeleteGuardAndMemo)
{
    // Code 9 is ACME, and each row names it in another role, such as shipper, notify party or
    // broker. The last case is a second client that has ACME as its broker.
    const struct {
        const char* insert;
        const char* mensagem;
    } casos[] = {
        {"INSERT INTO Reserva (Re_Codigo, Re_SCli) VALUES (1, 9)", "Existe Reserva para este Cliente. Exportação"},
        {"INSERT INTO Chegada (Ch_Codigo, Ch_Notify) VALUES (1, 9)", "Existe Reserva para este Cliente. Importação"},
        {"INSERT INTO A_Master (Ma_Codigo, Ma_Despachante) VALUES (1, 9)", "Existem Masters (Aéreo) para ACME"},
        {"INSERT INTO A_House (Ho_Codigo, Ho_Cnee) VALUES (1, 9)", "Existem Houses para ACME"},
        {"INSERT INTO S_Servico (Sv_Codigo, Sv_RemeteCod) VALUES (1, 9)",
         "Existem Registros para ACME\r\rOperação será Cancelada."},
        {"INSERT INTO S_Servico (Sv_Codigo, Sv_ClienteCod) VALUES (1, 9)",
         "Existem Registros para ACME\r\rOperação será Cancelada."},
        {"INSERT INTO Cliente (Cl_Codigo, Cl_Fanta, Cl_Despachante) VALUES (10, 'CLI', 9)",
         "Existem Registros para ACME\r\rOperação será Cancelada."},
    };
    cliente(9, u"ACME"_s);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        conn().exec(QString::fromUtf8(c.insert));
        ts.messages().clear();
        noCliente(u"ACME"_s, [&](TF_Cliente& f) { clica(f, DBNavigator::nbDelete); });
        ASSERT_EQ(ts.messages().count(), 1) << "refused before the questions";
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(history::recorder().calls().empty());
        // The rows are removed so that each case is refused for its own reason. Client 10 is
        // deleted by its code, since the table also holds ACME.
        for (const char* t : {"Reserva", "Chegada", "A_Master", "A_House", "S_Servico"})
            conn().exec(u"DELETE FROM "_s + QString::fromUtf8(t));
        conn().exec(u"DELETE FROM Cliente WHERE Cl_Codigo = 10"_s);
    }
    ASSERT_EQ(clientes(), 1);

    // Either question answered No keeps the row.
    for (int no = 0; no < 2; ++no) {
        ts.messages().clear();
        if (no == 1)
            ts.messages().answer(ui::mrYes);
        ts.messages().answer(ui::mrNo);
        noCliente(u"ACME"_s, [&](TF_Cliente& f) { clica(f, DBNavigator::nbDelete); });
        EXPECT_EQ(ts.messages().count(), no + 1);
        EXPECT_EQ(clientes(), 1);
        EXPECT_TRUE(history::recorder().calls().empty());
    }

    // No answer is queued, and both questions are then taken as Yes. The earlier passes have used
    // up all of theirs.
    ts.messages().clear();
    noCliente(u"ACME"_s, [&](TF_Cliente& f) { clica(f, DBNavigator::nbDelete); });
    ASSERT_EQ(ts.messages().count(), 2);
    EXPECT_EQ(ts.messages().shown().at(0).text, u"DESEJA EXCLUIR ?"_s);
    EXPECT_EQ(ts.messages().shown().at(1).text, u"Opção válida   DESEJA REALMENTE EXCLUIR ?"_s);
    EXPECT_EQ(clientes(), 0);
    const auto& calls = history::recorder().calls();
    ASSERT_EQ(calls.size(), 3u);
    // The three memos carry the same three lines and differ in their key alone. The client's own
    // code appears in the text, because the call itself goes under "999".
    const QStringList linhas{u"Cadastro Cliente: Registro Deletado (TRUCK)"_s, u"Cadastro Cliente: Código Interno: 9"_s,
                             u"Cadastro Cliente: ACME"_s};
    const char* chaves[] = {"U_A_Del_Cliente", "U_Del_Cliente", "U_T_Del_Cliente"};
    // The keys are compared by position, so the order of the three calls is part of the check.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(calls[size_t(i)].routine, u"GravaAlteracaoInvoice"_s);
        EXPECT_EQ(calls[size_t(i)].codigo, u"999"_s);
        EXPECT_EQ(calls[size_t(i)].unit, QString::fromUtf8(chaves[i]));
        EXPECT_EQ(calls[size_t(i)].memo, linhas);
    }
}

// The record's buttons: e-mails, notes screen, change list, lookups only
// while changing, the broker cleared; the notes shown read-only.
TEST_F(ClienteTest, ButtonsOfTheRecord)
{
    // Country 3 is for the country lookup and client 4 for the broker search, both further down.
    // The lookup text "BRA" and the name "DESP" each find one row.
    conn().exec(u"INSERT INTO Bandeira (Codigo, Pais) VALUES (3, 'BRASIL')"_s);
    cliente(4, u"DESP"_s);
    // The notes as the sibling programs store them: RTF with a bold red word.
    cliente(8, u"ACME"_s,
            {{u"Cl_Memo"_s,
              u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}"
              u"{\\*\\generator Msftedit;}\\f0\\fs20 PRIMEIRA \\b\\cf1 NOTA\\b0\\cf0\\par}"_s}});
    const ScopedScreen agenda(u"TF_ClienteAgenda"_s, [](QWidget* o) { return std::make_unique<QDialog>(o); });
    noCliente(u"ACME"_s, [&](TF_Cliente& f) {
        // trimmed() takes off the line break that the closing \par leaves behind.
        EXPECT_EQ(f.DBRichEdit1->toPlainText().trimmed(), u"PRIMEIRA NOTA"_s) << "no RTF control word shown";
        QTextCursor c(f.DBRichEdit1->document());
        // charFormat() describes the character before the cursor, so the position is one past the
        // start of NOTA: index 9 plus 1 lies just after its N. Position 2 in the same way reads
        // the R of PRIMEIRA, which must not be bold.
        c.setPosition(f.DBRichEdit1->toPlainText().indexOf(u"NOTA"_s) + 1);
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
        EXPECT_EQ(c.charFormat().foreground().color(), QColor(255, 0, 0));
        c.setPosition(2);
        EXPECT_NE(c.charFormat().fontWeight(), QFont::Bold);
        f.SB_EmailClick();
        ASSERT_EQ(mail::recorder().calls().size(), 1u);
        // The whole map is compared, so a missing parameter and an extra one both fail.
        const QMap<QString, QString> esperado{{u"ECodCli"_s, u"8"_s},
                                              {u"ENomeTbl"_s, u"Cliente"_s},
                                              {u"Caption"_s, u"Cliente: E-Mail"_s},
                                              {u"Label3"_s, u"Cliente:  ACME"_s}};
        EXPECT_EQ(mail::recorder().calls().front().params, esperado);

        f.SB_ChangeClick();
        ASSERT_EQ(history::recorder().calls().size(), 1u);
        EXPECT_EQ(history::recorder().calls().front().routine, u"MostraAlteracoesCliente"_s);
        EXPECT_EQ(history::recorder().calls().front().unit, u"U_Cli_Edi"_s);
        EXPECT_EQ(history::recorder().calls().front().referencia, u"ACME"_s);

        QString codigo;
        // The step plays the part of the notes screen: it writes the date and the memo straight to
        // the table. The record holds an older copy, so it has to read its row again once the
        // screen closes.
        ts.screens().add([&](QWidget& w) -> int {
            codigo = w.property("CodCliente").toString();
            conn().exec(u"UPDATE Cliente SET Cl_Retorno = :d, Cl_Memo = 'NOVA' WHERE Cl_Codigo = 8"_s,
                        {{u"d"_s, QDate(2025, 5, 6)}});
            return 0;
        });
        f.SB_AgendaClick();
        EXPECT_EQ(codigo, u"8"_s);
        EXPECT_EQ(f.DBE_Fanta->text(), u"ACME"_s);
        EXPECT_EQ(f.DBE_Retorno->text(), u"06/05/2025"_s) << "the record reads the notes screen's dates";
        // The new memo is plain text without RTF, and the box must show that as well.
        EXPECT_TRUE(f.DBRichEdit1->toPlainText().contains(u"NOVA"_s));

        ts.messages().clear();
        // No lookup step is queued, since both buttons must stop at the message while browsing.
        // The two messages show that each of them asked.
        f.SB_PaisIncClick();
        f.SB_CancDespClick();
        EXPECT_EQ(ts.messages().count(), 2);
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);

        // The rule turns round in edit: the e-mail button is now refused, while the lookups are
        // allowed.
        clica(f, DBNavigator::nbEdit);
        f.SB_EmailClick();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        escolheNaConsulta("BRA");
        f.SB_PaisIncClick();
        EXPECT_EQ(f.consulta().fieldByName(u"Cl_Pais"_s).asInteger(), 3);
        EXPECT_EQ(f.DBE_PaisNome->text(), u"BRASIL"_s);
        // The broker is found by a client search with its own filter. "DESP" gives one hit, so OK
        // picks client 4 without showing a list.
        ts.screens().add<TF_ChamaClientePre>([](TF_ChamaClientePre& c) -> int {
            EXPECT_EQ(c.windowTitle(), u"Despachante"_s);
            c.Edit1->setText(u"DESP"_s);
            c.SB_OKClick();
            return 1;
        });
        f.SB_DespachanteClick();
        EXPECT_EQ(f.consulta().fieldByName(u"Cl_Despachante"_s).asInteger(), 4);
        EXPECT_EQ(f.DBE_DespNome->text(), u"DESP"_s);
        f.SB_CancDespClick();
        EXPECT_TRUE(f.DBE_DespNome->text().isEmpty());
        // Clearing must leave the code null and not zero, along with the empty name.
        EXPECT_TRUE(f.consulta().fieldByName(u"Cl_Despachante"_s).isNull());
        // Nothing of this edit is saved: country and broker are given up together.
        clica(f, DBNavigator::nbCancel);
    });
}

// Closing with a pending insert asks; the outside callers' protocol opens one client.
TEST_F(ClienteTest, ClosingQuestionAndOpeningOneClient)
{
    cliente(1, u"ACME"_s);
    cliente(2, u"BETA"_s);
    // Queued first and run inside AbreCliente below, which opens client 2 by its code. The form
    // then shows BETA and not the first client of the table.
    ts.screens().add<TF_Cliente>([&](TF_Cliente& f) -> int {
        EXPECT_EQ(f.DBE_Fanta->text(), u"BETA"_s);
        EXPECT_EQ(f.consulta().SQL, (QStringList{u"SELECT * from Cliente"_s, u"where Cl_Codigo = :pp1"_s}));
        clica(f, DBNavigator::nbInsert);
        ts.messages().answer(ui::mrNo);
        // The close question is called directly, so the form stays open and both answers can be
        // tried in turn. No returns false and keeps the insert pending; Yes returns true and
        // cancels it.
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_EQ(ts.messages().lastText(), u"Inclusão não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
        EXPECT_EQ(f.consulta().state(), db::DsState::Insert);
        ts.messages().answer(ui::mrYes);
        EXPECT_TRUE(f.FormCloseQuery());
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        return 0;
    });
    AbreCliente(nullptr, 2);
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_FALSE(dm().qyCliente.active());
    // Still two clients: the insert given up with Yes wrote no row.
    EXPECT_EQ(clientes(), 2);
}

// Both workstations read a client in SAO PAULO, SP; A moves it to RIO DE
// JANEIRO, RJ, then B, whose copy still reads SAO PAULO, types CAMPINAS
// alone: B is refused in the words of a row saved elsewhere and the client
// stays RIO DE JANEIRO, RJ (never CAMPINAS, RJ, the state the Nota Fiscal
// takes). A workstation saving its client twice in a row is not refused.
TEST_F(ClienteTest, AClientSavedOnAnotherWorkstationSinceItWasReadIsNotMixed)
{
    cliente(1, u"ACME"_s,
            {{u"Cl_Pais"_s, 2}, {u"Cl_PaisNome"_s, u"CHILE"_s}, {u"Cl_Cid"_s, u"SAO PAULO"_s}, {u"Cl_Est"_s, u"SP"_s}});
    // The query is opened before the form is built, so the form starts on the client. The session
    // is a parameter because each workstation has its own module and its own copy of the row.
    const auto abre = [](Session& s) {
        db::Query& q = s.cad1().qyCliente;
        q.close();
        q.SQL = QStringList{u"SELECT * from Cliente"_s, u"where Cl_Codigo = 1"_s};
        q.open();
        auto f = std::make_unique<TF_Cliente>();
        f->show();
        return f;
    };
    // One full save: edit, set the given fields, post. Fields that are not named keep the value of
    // the copy this workstation has read.
    const auto muda = [](TF_Cliente& f, std::initializer_list<std::pair<const char*, const char*>> campos) {
        clica(f, DBNavigator::nbEdit);
        for (const auto& [campo, valor] : campos)
            f.consulta().fieldByName(QString::fromUtf8(campo)).setAsString(QString::fromUtf8(valor));
        clica(f, DBNavigator::nbPost);
    };
    testsupport::SegundaEstacao b(ts, u"BETO"_s, {25, 26, 27});
    // B must read the client before A saves, or its copy would already hold the new city. The form
    // takes no session argument, so it is built inside faz(), where B's session is in force.
    auto telaB = b.faz([&] { return abre(b.session()); });
    auto telaA = abre(ts.session());

    muda(*telaA, {{"Cl_Cid", "RIO DE JANEIRO"}, {"Cl_Est", "RJ"}});
    ASSERT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    // B changes the city alone and its copy still has SP. Written without a check this would leave
    // CAMPINAS beside the RJ that A stored.
    b.faz([&] { muda(*telaB, {{"Cl_Cid", "CAMPINAS"}}); });
    // B's messages are kept apart from those of A, whose count is checked on its own before and
    // after.
    EXPECT_EQ(b.textos(), QStringList{u"Erro na comunicação com o Servidor.\rMsg: Update failed"_s});
    // Reads city and state together from the table, so that a mixed pair shows at once and neither
    // form's copy can hide it.
    const auto cidade = [&] {
        return conn().scalar(u"SELECT Cl_Cid || ', ' || Cl_Est FROM Cliente WHERE Cl_Codigo = 1"_s).toString();
    };
    EXPECT_EQ(cidade(), u"RIO DE JANEIRO, RJ"_s);

    // After its first save A's copy must match the stored row again, or the second would be
    // refused as B's was. The second changes just the address, so the city stays NITEROI and the
    // state RJ.
    muda(*telaA, {{"Cl_Cid", "NITEROI"}});
    muda(*telaA, {{"Cl_End", "RUA 2"}});
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(cidade(), u"NITEROI, RJ"_s);
    // The form belongs to B's session, so it is destroyed inside faz() as well and not left to the
    // end of the test.
    b.faz([&] { telaB.reset(); });
}
