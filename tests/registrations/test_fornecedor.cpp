// Suppliers: every search with hits goes through the counted list; the tax
// number is tested by the person type in a Brazilian installation; accounts
// payable and this system's own rows hold a supplier back; the family's rights
// guard every button.
#include "support/CallRecorders.h"
#include "support/Registration.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "attachments/AttachmentService.h"
#include "attachments/Attachments.h"
#include "attachments/U_VincularDocs.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Screens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Fornecedor.h"
#include "registrations/U_FornecedorPre.h"
#include "registrations/U_FornecedorProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::clica;
using testsupport::pesquisa;
using testsupport::TestSession;

namespace {

// Each test gets its own session with rights 21 to 24 and an export folder inside the session's
// folder; a test that needs a right missing grants a smaller set.
class FornecedorTest : public ::testing::Test {
protected:
    FornecedorTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        folder = ts.folder() + u"/exports"_s;
        ts.session().settings().setValue(u"paths/export"_s, folder);
        ts.session().settings().setValue(u"excel/open"_s, false);
        // The user name that a save stamps into Fo_Usuario.
        ts.session().constantes().ENome = u"RITA"_s;
    }

    db::Connection& conn() { return ts.session().connection(); }
    // The shared data module. Its qyForn is the query behind the supplier screens, so a test can
    // check from outside that it was closed.
    TDM_Cad1& dm() { return ts.session().cad1(); }

    // Keys the key generator does not hand out on either engine.
    void fornecedor(int codigo, const char* razao, const char* fantasia, const char* cnpj = "")
    {
        // Every row is a company ('JUR'), so a later edit already has the person type that a save
        // demands. The number is empty unless the test gives one.
        conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Razao, Fo_Fantasia, Fo_CNPJ, Fo_JurFis)"
                      u" VALUES (:c, :r, :f, :n, 'JUR')"_s,
                    {{u"c"_s, codigo}, {u"r"_s, QString::fromUtf8(razao)}, {u"f"_s, QString::fromUtf8(fantasia)}, {u"n"_s, QString::fromUtf8(cnpj)}});
    }
    int fornecedores() { return conn().scalar(u"SELECT COUNT(*) FROM Fornecedor"_s).toInt(); }

    // Searches the legal name; the single hit is confirmed in the list and
    // `step` runs on the edit form.
    void noFornecedor(const char* razao, const std::function<void(TF_Fornecedor&)>& step)
    {
        TF_FornecedorPre pre;
        // Queued in the order of opening: first the list, then the edit form that Confirma leads
        // to.
        ts.screens().add<TF_FornecedorProcura>([](TF_FornecedorProcura& l) -> int {
            // The name searched must match exactly one row, so callers keep a single supplier that
            // fits it.
            EXPECT_EQ(l.L_Qte->text(), u"1"_s);
            l.SB_OK->click();
            return 1;
        });
        ts.screens().add<TF_Fornecedor>([&](TF_Fornecedor& f) -> int {
            step(f);
            return 0;
        });
        pesquisa(pre, 0, QString::fromUtf8(razao));
        pre.SB_OKClick();
        // ASSERT_ leaves only this helper; the calling test goes on with its own checks.
        ASSERT_EQ(ts.screens().pending(), 0) << "the edit form was not opened";
    }

    TestSession ts;
    QString folder;
};

} // namespace

TEST_F(FornecedorTest, ScreensAsDesigned)
{
    // Set before the screens are built, because the search column and the field label both take
    // the tax number's local name from it.
    ts.session().constantes().EdLoc_CNPJ = u"R.U.C."_s;
    TF_FornecedorPre pre;
    pre.show();
    EXPECT_EQ(pre.windowTitle(), u"Fornecedor"_s);
    EXPECT_EQ(pre.RG_Pesquisar->title(), u"Pesquisar por:"_s);
    QStringList itens;
    for (int i = 0; i < pre.RG_Pesquisar->count(); ++i)
        itens << pre.RG_Pesquisar->itemText(i);
    EXPECT_EQ(itens, (QStringList{u"Razão Social"_s, u"Fantasia"_s, u"R.U.C."_s, u"Todos"_s}));
    EXPECT_EQ(pre.RG_Pesquisar->itemIndex(), 0);
    // The supplier search offers no choice of order, so the pointer stays null and must not be
    // used without a test.
    EXPECT_EQ(pre.RG_Ordenar, nullptr);
    EXPECT_EQ(pre.GB_Digita->title(), u"Digite Nome Total ou Parcial"_s);
    // Choosing a column changes nothing else.
    pre.Edit1->setText(u"AB"_s);
    pre.RG_Pesquisar->item(3)->click();
    EXPECT_EQ(pre.Edit1->text(), u"AB"_s);
    EXPECT_FALSE(pre.Edit1->isReadOnly());
    pre.hide();

    TF_FornecedorProcura l;
    EXPECT_EQ(l.Label1->text(), u"Digite o nome a pesquisar"_s);
    EXPECT_EQ(l.SB_OK->text(), u"Confirma"_s);
    EXPECT_EQ(l.GB_Qte->title(), u"Quant"_s);
    EXPECT_EQ(l.SB_Excel->toolTip(), u"Excel"_s);

    TF_Fornecedor f;
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Fornecedor"_s);
    EXPECT_EQ(f.L_CNPJ->text(), u"R.U.C."_s);
    EXPECT_EQ(f.GB_Historico->title(), u"Histórico Padrão"_s);
    EXPECT_EQ(f.DBComboBox1->toolTip(), u"JURIDICA / FISICA"_s);
    EXPECT_EQ(f.DBComboBox1->count(), 2);
    // The country name cannot be typed; the country lookup fills it.
    EXPECT_FALSE(f.DBEdit8->isEnabled());
    EXPECT_EQ(f.DBCheckBox1->text(), u"INATIVO"_s);
    ASSERT_NE(f.SB_Email, nullptr);
    EXPECT_EQ(f.SB_Anexo->toolTip(), u"Anexo"_s);
    EXPECT_EQ(f.SB_Change, nullptr) << "suppliers keep no change history";
    f.hide();
}

// Every search with hits shows the counted list; the close button opens
// nothing, Confirma opens the supplier; "Todos" ignores the value box.
TEST_F(FornecedorTest, SearchAlwaysThroughTheList)
{
    // "ALFA" begins the legal names of 901 and 903 but the trade names of 901 and 902, so searches
    // on columns 0 and 1 must give different pairs.
    fornecedor(901, "ALFA TRANSPORTES", "ALFA", "11.222.333/0001-81");
    fornecedor(902, "BETA CARGAS", "ALFA NORTE");
    fornecedor(903, "ALFAMA LTDA", "ZETA");
    // `coluna` is the index in RG_Pesquisar: 0 legal name, 1 trade name, 2 tax number, 3 all.
    // `razoes` holds the legal names in the order the grid must show them.
    const struct {
        int coluna;
        const char* valor;
        QStringList razoes;
    } casos[] = {
        {0, "ALFA", {u"ALFA TRANSPORTES"_s, u"ALFAMA LTDA"_s}},
        {1, "ALFA", {u"ALFA TRANSPORTES"_s, u"BETA CARGAS"_s}},
        {2, "11.222", {u"ALFA TRANSPORTES"_s}},
        {3, "", {u"ALFA TRANSPORTES"_s, u"ALFAMA LTDA"_s, u"BETA CARGAS"_s}},
        {3, "XYZ", {u"ALFA TRANSPORTES"_s, u"ALFAMA LTDA"_s, u"BETA CARGAS"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.coluna);
        TF_FornecedorPre pre;
        // Rows and count are copied out while the list is open, because the form belongs to its
        // handler and the comparison comes after SB_OKClick returns.
        QStringList vistos;
        QString qte;
        ts.screens().add<TF_FornecedorProcura>([&](TF_FornecedorProcura& l) -> int {
            EXPECT_EQ(l.windowTitle(), u"Fornecedor - Procura"_s);
            qte = l.L_Qte->text();
            QAbstractItemModel* m = l.DBGrid1->model();
            for (int r = 0; r < m->rowCount(); ++r)
                vistos << m->index(r, 0).data().toString();
            l.SB_Cancel->click();
            // Closing the list leaves this mark in EdParam, which sets a cancelled list apart from
            // a confirmed one.
            EXPECT_EQ(l.EdParam->text(), u"abort;"_s);
            return 0;
        });
        pesquisa(pre, c.coluna, QString::fromUtf8(c.valor));
        pre.SB_OKClick();
        EXPECT_EQ(vistos, c.razoes);
        EXPECT_EQ(qte, QString::number(c.razoes.size()));
        EXPECT_EQ(ts.screens().opened().count(u"F_Fornecedor"_s), 0) << "closing the list opens nothing";
    }

    // Empty value for a text column; no hit.
    TF_FornecedorPre pre;
    // No list handler is queued for these two searches: each must end in its message without
    // opening a screen.
    pesquisa(pre, 1, u""_s);
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
    pesquisa(pre, 0, u"NADA"_s);
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
    EXPECT_EQ(ts.screens().pending(), 0);

    // The list locates by legal name respecting case; Confirma opens the row.
    ts.screens().add<TF_FornecedorProcura>([](TF_FornecedorProcura& l) -> int {
        // "ALFAM" passes over "ALFA TRANSPORTES" and stops at "ALFAMA LTDA", so the row opened is
        // the one located and not the first of the list.
        l.Edit1->setText(u"ALFAM"_s);
        l.SB_OK->click();
        return 1;
    });
    ts.screens().add<TF_Fornecedor>([](TF_Fornecedor& f) -> int {
        EXPECT_EQ(f.DBEdit1->text(), u"ALFAMA LTDA"_s);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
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
    // The clock is fixed so that the date stamped by the save can be compared exactly.
    ts.fixClock(QDateTime(QDate(2025, 3, 4), QTime(10, 11, 12)));
    TF_FornecedorPre pre;
    // Only the edit form is queued, since "Incluir" goes to it without passing the list.
    ts.screens().add<TF_Fornecedor>([&](TF_Fornecedor& f) -> int {
        db::Query& q = f.consulta();
        // The form opens on an empty result, still browsing; the new row starts only with the
        // navigator's Insert.
        EXPECT_EQ(q.state(), db::DsState::Browse);
        EXPECT_TRUE(q.isEmpty());
        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(q.state(), db::DsState::Insert);
        // No type: refused before any number test, the number stays as typed.
        f.DBEdit9->setText(u"123"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Tipo"_s);
        EXPECT_EQ(q.fieldByName(u"Fo_CNPJ"_s).asString(), u"123"_s);
        q.fieldByName(u"Fo_JurFis"_s).setAsString(u"FIS"_s);
        // Nine digits are filled up to the eleven of a C.P.F.: 123456797 becomes 00123456797,
        // whose check digits 9 and 7 are right, and is stored as 001.234.567-97.
        f.DBEdit9->setText(u"123456797"_s);
        clica(f, DBNavigator::nbPost);
        // The number is tested before the name. The save is refused here, yet the field already
        // holds the formatted number.
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Nome"_s);
        EXPECT_EQ(q.fieldByName(u"Fo_CNPJ"_s).asString(), u"001.234.567-97"_s) << "padded and formatted";
        // Typed in small letters on purpose: the names are stored in capitals, while the e-mail
        // typed below in mixed case is stored in small letters.
        f.DBEdit1->setText(u"jose da silva"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Fantasia"_s);
        f.DBEdit2->setText(u"ze"_s);
        f.DBEdit12->setText(u"Ze@Mail.COM"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_FALSE(dm().qyForn.active());
    // ASSERT_ because the queries below have no WHERE and rely on there being a single row.
    ASSERT_EQ(fornecedores(), 1);
    // The key comes from the generator, so the test asks only that one was given and not which.
    EXPECT_GT(conn().scalar(u"SELECT Fo_Codigo FROM Fornecedor"_s).toInt(), 0);
    EXPECT_EQ(conn().scalar(u"SELECT Fo_Razao FROM Fornecedor"_s).toString(), u"JOSE DA SILVA"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Fo_Email FROM Fornecedor"_s).toString(), u"ze@mail.com"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Fo_Usuario FROM Fornecedor"_s).toString(), u"RITA"_s);
    EXPECT_EQ(conn().scalar(u"SELECT Fo_UsuData FROM Fornecedor"_s).toDate(), QDate(2025, 3, 4));
}

// The tax number by type and installation; a refusal clears it and keeps the
// pending change.
TEST_F(FornecedorTest, TaxNumberByTypeAndCountry)
{
    fornecedor(901, "ALFA", "ALFA");
    // The cases cross country and person type. A number valid for one type is refused for the
    // other: 52998224725 passes as "FIS" but, having 11 digits, fails as "JUR". With "Argentina"
    // nothing is tested or formatted, so even "abc" is stored as typed.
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
        // The country is set before the form opens, so each case runs wholly under its own
        // installation.
        ts.session().constantes().EdLocPais = QString::fromUtf8(c.pais);
        // Cleared for each case, because an accepted number is recognised by no message having
        // been shown.
        ts.messages().clear();
        noFornecedor("ALFA", [&](TF_Fornecedor& f) {
            db::Query& q = f.consulta();
            clica(f, DBNavigator::nbEdit);
            q.fieldByName(u"Fo_JurFis"_s).setAsString(QString::fromUtf8(c.tipo));
            f.DBEdit9->setText(QString::fromUtf8(c.digitado));
            clica(f, DBNavigator::nbPost);
            if (c.guardado) {
                EXPECT_EQ(ts.messages().count(), 0);
                EXPECT_EQ(q.state(), db::DsState::Browse);
            } else {
                EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
                // A refused save leaves the form in Edit with the number emptied, so the user can
                // type another.
                EXPECT_EQ(q.state(), db::DsState::Edit);
                EXPECT_TRUE(q.fieldByName(u"Fo_CNPJ"_s).asString().isEmpty());
                // The pending change is dropped before the form closes; the refused case must
                // leave the table untouched.
                clica(f, DBNavigator::nbCancel);
            }
        });
        // A refused case must find the number still empty, as it was before the edit.
        EXPECT_EQ(conn().scalar(u"SELECT Fo_CNPJ FROM Fornecedor"_s).toString(), c.guardado ? QString::fromUtf8(c.guardado) : u""_s);
        // Emptied again so that a number stored by this case cannot pass for the result of the
        // next one.
        conn().exec(u"UPDATE Fornecedor SET Fo_CNPJ = ''"_s);
    }
}

// Accounts payable hold a supplier back (error box); otherwise two questions.
TEST_F(FornecedorTest, DeleteRefusedByAccountsPayable)
{
    fornecedor(901, "ALFA", "ALFA");
    conn().exec(u"INSERT INTO CtasPagar (Cp_ForneCod) VALUES (901)"_s);
    // No answer is queued, because the refusal must come before any question.
    noFornecedor("ALFA", [&](TF_Fornecedor& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().lastText(), u"Fornecedor sendo usado em Contas a Pagar"_s);
    // The kind is tested too: the refusal is an error box, not a plain notice.
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    EXPECT_EQ(fornecedores(), 1);

    conn().exec(u"DELETE FROM CtasPagar"_s);
    ts.messages().clear();
    // "No" to the first question must end the delete: one message in all, and the supplier stays.
    ts.messages().answer(ui::mrNo);
    noFornecedor("ALFA", [&](TF_Fornecedor& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(fornecedores(), 1);

    ts.messages().clear();
    // One answer for each question, used in order: first the program's, then the navigator's.
    ts.messages().answer(ui::mrYes);
    ts.messages().answer(ui::mrYes);
    noFornecedor("ALFA", [&](TF_Fornecedor& f) { clica(f, DBNavigator::nbDelete); });
    ASSERT_EQ(ts.messages().count(), 2) << "the program's question, then the navigator's";
    EXPECT_EQ(ts.messages().shown().front().text, u"DESEJA REALMENTE EXCLUIR ?"_s);
    EXPECT_EQ(fornecedores(), 0);
}

// Right 24 first; then every row of this system that names the supplier
// refuses the delete before the question, by the supplier's trade name.
TEST_F(FornecedorTest, DeleteNeedsRight24AndNoRowNamingTheSupplier)
{
    // The first case withholds the right; each of the others inserts one row that names supplier
    // 901. S_Custo appears twice because it names suppliers in several numbered columns, of which
    // 1 and 14 are tried.
    const struct {
        const char* insert; // a row naming supplier 901; none: right 24 withheld
        const char* mensagem;
    } casos[] = {
        {nullptr, "Necessário autorização. (24)"},
        {"INSERT INTO S_Servico (Sv_Codigo, Sv_FornCod) VALUES (1, 901)",
         "Existem Registros para ALFA FANT\r\rOperação será Cancelada."},
        {"INSERT INTO S_Custo (Cus_Codigo, Cus_Tx1FoCod) VALUES (1, 901)",
         "Existem Registros para ALFA FANT\r\rOperação será Cancelada."},
        {"INSERT INTO S_Custo (Cus_Codigo, Cus_Tx14FoCod) VALUES (1, 901)",
         "Existem Registros para ALFA FANT\r\rOperação será Cancelada."},
        {"INSERT INTO S_CustoNew (Csn_Codigo, Csn_ForneCod) VALUES (1, 901)",
         "Existem Registros para ALFA FANT\r\rOperação será Cancelada."},
    };
    // The trade name differs from the legal one, so the message shows which of the two it uses.
    fornecedor(901, "ALFA", "ALFA FANT");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.mensagem);
        if (c.insert)
            conn().exec(QString::fromUtf8(c.insert));
        else
            ts.grantRights({21, 22, 23});
        ts.messages().clear();
        noFornecedor("ALFA", [&](TF_Fornecedor& f) { clica(f, DBNavigator::nbDelete); });
        // A count of one shows that the refusal came alone, with no question before or after it.
        ASSERT_EQ(ts.messages().count(), 1) << "refused before the question";
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(fornecedores(), 1);
        // Rights and tables are put back, so that each case can be refused only for its own
        // reason.
        ts.grantRights({21, 22, 23, 24});
        for (const char* t : {"S_Servico", "S_Custo", "S_CustoNew"})
            conn().exec(u"DELETE FROM "_s + QString::fromUtf8(t));
    }
}

// Lookups only while changing; e-mails and attachments only while browsing a
// saved supplier.
TEST_F(FornecedorTest, LookupsEmailsAndAttachments)
{
    fornecedor(901, "ALFA", "ALFA FANT");
    conn().exec(u"INSERT INTO Bandeira (Codigo, Pais) VALUES (7, 'CHILE')"_s);
    // Both recorders are reached through static access and outlive a single test, so calls left by
    // earlier tests are cleared first.
    attachments::recorder().clear();
    TF_Indisponivel::clearRecords();
    noFornecedor("ALFA", [&](TF_Fornecedor& f) {
        // The form is browsing, so the lookup must answer with a message. No lookup screen is
        // queued at this point.
        f.BB_PaisClick();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
        f.SB_AnexoClick();
        ASSERT_EQ(attachments::recorder().calls().size(), 1u);
        // What the button passes on: the unit name, the supplier's key as text, and a title made
        // of the screen's name and the trade name.
        const QMap<QString, QString> esperado{
            {u"Ed_Unit"_s, u"U_Fornecedor"_s}, {u"Ed_Codi"_s, u"901"_s}, {u"Ed_TP1"_s, u"Fornecedor - ALFA FANT"_s}};
        EXPECT_EQ(attachments::recorder().calls().front().params, esperado);
        // The placeholder (no service installed) tells the user the screen is not in this version.
        ASSERT_FALSE(TF_Indisponivel::records().isEmpty());
        EXPECT_EQ(TF_Indisponivel::records().back().className, u"TF_VincularDocs"_s);

        clica(f, DBNavigator::nbEdit);
        ts.messages().clear();
        f.SB_AnexoClick();
        f.SB_EmailClick();
        // One message for each button; the text checked next is that of the e-mail button, clicked
        // last.
        EXPECT_EQ(ts.messages().count(), 2);
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        // "pais" tells the shared lookup screen which table to search. Its single hit for "CHI"
        // fills both the country's code and its name in the supplier.
        ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
            EXPECT_EQ(c.EditParam->text(), u"pais"_s);
            c.EditNome->setText(u"CHI"_s);
            c.SB_OKClick();
            return 1;
        });
        f.BB_PaisClick();
        EXPECT_EQ(f.consulta().fieldByName(u"Fo_PaisCod"_s).asInteger(), 7);
        EXPECT_EQ(f.DBEdit8->text(), u"CHILE"_s);
        // Saved from inside the form, so that the query after it closes can check that the name
        // reached the table and not only the screen.
        clica(f, DBNavigator::nbPost);
    });
    EXPECT_EQ(conn().scalar(u"SELECT Fo_PaisNome FROM Fornecedor"_s).toString(), u"CHILE"_s);

    TF_FornecedorPre pre;
    // The form from "Incluir" is browsing with no row, so the e-mail button passes the mode test
    // and is refused for lack of a record.
    ts.screens().add<TF_Fornecedor>([&](TF_Fornecedor& f) -> int {
        ts.messages().clear();
        f.SB_EmailClick();
        EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
        return 0;
    });
    pre.SB_IncluirClick();
}

// With the attachments service of the program the button opens the
// supplier's files, which save under the supplier's key.
TEST_F(FornecedorTest, TheAttachmentButtonOpensTheSuppliersFiles)
{
    fornecedor(901, "ALFA", "ALFA FANT");
    // The attachment folder is placed inside the test's own folder before the service has to store
    // anything.
    ts.session().constantes().Ed_PathAnexo = ts.folder() + u"/anexos/"_s;
    const QString origem = ts.folder() + u"/contrato.pdf"_s;
    // A real file is written, since the attachment screen is given its path to take in.
    QFile arquivo(origem);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("pdf");
    arquivo.close();
    attachments::Servico servico;
    // The service is installed by pointer, so `servico` must live until install(nullptr) takes it
    // out again.
    attachments::install(&servico);
    noFornecedor("ALFA", [&](TF_Fornecedor& f) {
        // Queued while the edit form is open, because the attachment screen opens from its button.
        // If it did not open, the pending check in noFornecedor would fail.
        ts.screens().add<TF_VincularDocs>([&](TF_VincularDocs& v) -> int {
            EXPECT_EQ(v.Ed_Unit->text(), u"U_Fornecedor"_s);
            EXPECT_EQ(v.Ed_Codi->text(), u"901"_s);
            EXPECT_EQ(v.Ed_TP1->text(), u"Fornecedor - ALFA FANT"_s);
            EXPECT_TRUE(v.EscolheArquivo(origem));
            v.EdRef->setText(u"CONTRATO"_s);
            v.SB_Save->click();
            EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
            EXPECT_EQ(v.L_Qte->text(), u"Total Cadastrado:  1"_s);
            return 0;
        });
        f.SB_AnexoClick();
    });
    // Uninstalled before `servico` goes out of scope, or later tests would reach a dead object. A
    // failed ASSERT_ in noFornecedor leaves only that helper, so this line still runs.
    attachments::install(nullptr);
    // An attachment belongs to its owner by the key and the unit name together, so the query asks
    // for both.
    EXPECT_EQ(conn().scalar(u"SELECT Doc_Referencia FROM Doc_HouseExpo WHERE Doc_CodPai = 901 AND Doc_Unit = 'U_Fornecedor'"_s)
                  .toString(),
              u"CONTRATO"_s);
}

// Without right 21 the list writes nothing.
TEST_F(FornecedorTest, ExcelNeedsRight21)
{
    fornecedor(901, "ALFA", "A1");
    ts.grantRights({22, 23, 24});
    TF_FornecedorPre pre;
    ts.screens().add<TF_FornecedorProcura>([this](TF_FornecedorProcura& l) -> int {
        l.SB_ExcelClick();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (21)"_s);
        l.SB_Cancel->click();
        return 0;
    });
    pesquisa(pre, 3);
    pre.SB_OKClick();
    // A folder that was never created also lists no files, so the check holds whether or not the
    // export folder exists.
    EXPECT_TRUE(QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files).isEmpty());
}

// The export writes the translated title, both columns as text, and leaves
// the list on its last row; an outside caller opens one supplier.
TEST_F(FornecedorTest, ExcelAndOpeningOneSupplier)
{
    fornecedor(901, "ALFA", "A1");
    // "0012" as a trade name shows that the column is written as text: as a number it would lose
    // its zeros.
    fornecedor(902, "BETA", "0012");
    TF_FornecedorPre pre;
    ts.screens().add<TF_FornecedorProcura>([this](TF_FornecedorProcura& l) -> int {
        l.SB_ExcelClick();
        // The export walks the same query that the list shows and does not go back, so the current
        // row is now BETA, the last by legal name.
        EXPECT_EQ(dm().qyForn.fieldByName(u"Fo_Razao"_s).asString(), u"BETA"_s);
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        l.SB_Cancel->click();
        return 0;
    });
    pesquisa(pre, 3);
    pre.SB_OKClick();
    const QStringList saved = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files);
    // ASSERT_ because first() below needs a file; exactly one also shows that a single click
    // writes a single workbook.
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + u"/"_s + saved.first()).value(u"cells"_s).toObject();
    // A missing cell reads as an empty string, which the check on A6 relies on.
    auto valor = [&](const char* a) { return cells.value(QString::fromUtf8(a)).toObject().value(u"value"_s).toString(); };
    EXPECT_EQ(valor("A1"), u"Fornecedor"_s);
    EXPECT_EQ((QStringList{valor("A3"), valor("B3")}), (QStringList{u"Razão Social"_s, u"Fantasia"_s}));
    EXPECT_EQ((QStringList{valor("A4"), valor("B4"), valor("A5"), valor("B5")}),
              (QStringList{u"ALFA"_s, u"A1"_s, u"BETA"_s, u"0012"_s}));
    // The "@" format keeps Excel from treating "0012" as a number.
    EXPECT_EQ(cells.value(u"B5"_s).toObject().value(u"format"_s).toString(), u"@"_s);
    EXPECT_TRUE(valor("A6").isEmpty());

    // Only the edit form is queued: opening by key goes straight to supplier 902, with no search
    // screen or list.
    ts.screens().add<TF_Fornecedor>([](TF_Fornecedor& f) -> int {
        EXPECT_EQ(f.DBEdit1->text(), u"BETA"_s);
        return 0;
    });
    AbreFornecedor(nullptr, 902);
    EXPECT_EQ(ts.screens().pending(), 0);
    // Opened this way too, the form closes the shared query when it ends.
    EXPECT_FALSE(dm().qyForn.active());
}
