// Cities: the filter (with the country picked through the lookup), the list
// with its count and export, and the edit form with its country button, the
// refusals on delete and the change history.
#include "support/Python.h"
#include "support/Cadastro.h"
#include "support/TestSession.h"

#include "app/Screens.h"
#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_Constantes.h"
#include "core/U_SenhaMostra.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "registrations/CadastroTelas.h"
#include "registrations/U_Cidade.h"
#include "registrations/U_CidadePre.h"
#include "registrations/U_CidadeProcura.h"
#include "registrations/U_DM_Cad1.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using cadastro::DBNavigator;
using testsupport::TestSession;
using testsupport::clica;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

class CidadeTest : public ::testing::Test {
protected:
    CidadeTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        folder = ts.folder() + S("/exports");
        ts.session().settings().setValue(S("paths/export"), folder);
        ts.session().settings().setValue(S("excel/open"), false);
        ts.session().constantes().ENome = S("JOANA");
        pais(1, "ARGENTINA");
        pais(2, "ARGELIA");
        pais(3, "BRASIL");
    }
    ~CidadeTest() override
    {
        cadastro::instalaHistorico(nullptr);
        cadastro::instalaMostraHistorico(nullptr);
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    void pais(int codigo, const char* nome)
    {
        conn().exec(S("INSERT INTO Bandeira (Codigo, Pais) VALUES (:c, :p)"), {{S("c"), codigo}, {S("p"), S(nome)}});
    }
    void cidade(int codigo, const char* nome, const char* estado, int pais, const char* paisNome)
    {
        conn().exec(S("INSERT INTO Cidade (Ci_Codigo, Ci_Nome, Ci_Estado, Ci_PaisCod, Ci_PaisNome) "
                      "VALUES (:c, :n, :e, :p, :pn)"),
                    {{S("c"), codigo}, {S("n"), S(nome)}, {S("e"), S(estado)}, {S("p"), pais}, {S("pn"), S(paisNome)}});
    }
    int cidades() { return conn().scalar(S("SELECT COUNT(*) FROM Cidade")).toInt(); }

    // The country lookup answers with the one country whose name begins with
    // `nome`, or is closed without a choice when `nome` is null.
    void lookup(const char* nome)
    {
        ts.screens().add<TF_ChamaPre>([nome](TF_ChamaPre& f) -> int {
            EXPECT_EQ(f.windowTitle(), S("País"));
            EXPECT_EQ(f.EditParam->text(), S("pais"));
            if (!nome) {
                f.SB_FecharClick();
                return f.result();
            }
            f.EditNome->setText(S(nome));
            f.SB_OKClick();
            return f.result();
        });
    }

    static void pesquisa(TF_CidadePre& f, int coluna, const QString& valor = QString())
    {
        f.RG_Pesquisar->setItemIndex(coluna);
        f.RG_PesquisarClick();
        if (!valor.isNull())
            f.Edit1->setText(valor);
    }

    // Opens the edit form on the one city named `nome` and runs `step` on it.
    void naCidade(const char* nome, const std::function<void(TF_Cidade&)>& step)
    {
        TF_CidadePre pre;
        ts.screens().add<TF_Cidade>([&](TF_Cidade& f) -> int {
            step(f);
            return 0;
        });
        pesquisa(pre, 0, S(nome));
        pre.SB_OKClick();
        ASSERT_EQ(ts.screens().pending(), 0) << "the edit form was not opened";
    }

    TestSession ts;
    QString folder;
};

} // namespace

TEST_F(CidadeTest, ScreensAsDesigned)
{
    TF_CidadePre f;
    EXPECT_EQ(f.windowTitle(), S("Cadastro Cidades"));
    EXPECT_EQ(f.RG_Pesquisar->title(), S("Pesquisar"));
    ASSERT_EQ(f.RG_Pesquisar->count(), 4);
    const char* itens[] = {"Nome", "Estado", "País", "Todos"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.RG_Pesquisar->itemText(i), S(itens[i]));
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 3);
    EXPECT_EQ(f.RG_Ordenar, nullptr) << "always ordered by name";
    EXPECT_EQ(f.GB_Digita->title(), S("Todos"));
    EXPECT_EQ(f.Edit1->text(), S("TODOS"));
    EXPECT_TRUE(f.Edit1->isReadOnly());
    EXPECT_FALSE(f.SB_Pega->isEnabled());
    EXPECT_EQ(f.SB_Fechar->toolTip(), S("Cancelar Pesquisa"));

    TF_CidadeProcura l;
    EXPECT_EQ(l.SB_Confirma->toolTip(), S("Confirma / Visualiza"));
    EXPECT_EQ(l.SB_Cancel->toolTip(), S("Cancela"));
    const auto& cols = l.DBGrid1->columns();
    ASSERT_EQ(cols.size(), 3u);
    EXPECT_EQ(cols[0].field, S("Ci_Nome"));
    EXPECT_EQ(cols[1].title, S("Estado"));
    EXPECT_EQ(cols[2].field, S("Ci_PaisNome"));

    TF_Cidade e;
    EXPECT_EQ(e.windowTitle(), S("Cidade"));
    EXPECT_EQ(e.L_Estado->text(), S("Estado"));
    EXPECT_EQ(e.SB_Pais->toolTip(), S("Escolher o País"));
    EXPECT_TRUE(e.DBEdit5->isReadOnly());
    EXPECT_EQ(e.DBEdit2->maxLength(), 3);
    EXPECT_EQ(e.DBE_Usu->toolTip(), S("Detalhe usuário"));
    EXPECT_TRUE(e.GroupBox1->isEnabled()) << "the user name can be clicked";
    ASSERT_NE(e.SB_Change, nullptr);
    EXPECT_EQ(e.SB_Change->toolTip(), S("Lista Alteração"));
}

// "País" picks a country through the lookup and searches its code: two
// countries whose names begin alike never mix. A lookup closed without a
// choice leaves the box empty, so the search asks for a value; SB_Pega
// reopens the lookup.
TEST_F(CidadeTest, SearchByCountryUsesThePickedCode)
{
    cidade(1, "BUENOS AIRES", "BA", 1, "ARGENTINA");
    cidade(2, "ARGEL", "", 2, "ARGELIA");
    cidade(3, "ROSARIO", "SF", 1, "ARGENTINA");
    TF_CidadePre f;
    lookup(nullptr);
    pesquisa(f, 2);
    EXPECT_TRUE(f.Edit1->text().isEmpty());
    EXPECT_TRUE(f.EdCod->text().isEmpty());
    EXPECT_TRUE(f.SB_Pega->isEnabled());
    EXPECT_EQ(f.SB_Pega->toolTip(), S("País"));
    EXPECT_EQ(f.GB_Digita->title(), S("País"));
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Digite Nome Total ou Parcial"));

    lookup("ARGELIA");
    f.SB_PegaClick();
    EXPECT_EQ(f.EdCod->text(), S("2"));
    EXPECT_EQ(f.Edit1->text(), S("ARGELIA"));
    QString mostrado;
    ts.screens().add<TF_Cidade>([&](TF_Cidade& e) -> int {
        mostrado = e.DBEdit1->text();
        return 0;
    });
    f.SB_OKClick();
    EXPECT_EQ(mostrado, S("ARGEL")) << "one hit opens the form";

    lookup("ARGENT");
    f.SB_PegaClick();
    QStringList vistos;
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        EXPECT_EQ(l.Editparam->text(), S("Pais"));
        EXPECT_EQ(l.L_Qte->text(), S("2"));
        EXPECT_EQ(l.LabPesquisa->text(), S("Pesquisa: ARGENTINA"));
        QAbstractItemModel* m = l.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            vistos << m->index(r, 0).data().toString();
        l.SB_CancelClick();
        return 0;
    });
    f.SB_OKClick();
    EXPECT_EQ(vistos, (QStringList{S("BUENOS AIRES"), S("ROSARIO")}));
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_FALSE(dm().qyCidade.active());
}

// "Todos" finds every city; the list opens on its first row with the total,
// locates by the column of the search, answers "OK" or "Abort"; the query is
// closed at the end of every search, whatever its outcome.
TEST_F(CidadeTest, ListCountsLocatesAndAnswers)
{
    cidade(1, "SANTOS", "SP", 3, "BRASIL");
    cidade(2, "CURITIBA", "PR", 3, "BRASIL");
    cidade(3, "ROSARIO", "SF", 1, "ARGENTINA");
    cidade(4, "SALVADOR", "BA", 3, "BRASIL");
    TF_CidadePre f;
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        db::Query& q = dm().qyCidade;
        EXPECT_EQ(l.windowTitle(), S("Cidade - Procura"));
        EXPECT_TRUE(l.GB_Qte->isVisibleTo(&l));
        EXPECT_EQ(l.L_Qte->text(), S("4"));
        EXPECT_EQ(l.Edit1->text(), S("TODOS"));
        EXPECT_EQ(l.LabPesquisa->text(), S("Pesquisa: TODOS"));
        EXPECT_EQ(l.Editparam->text(), S("Nome"));
        EXPECT_EQ(q.fieldByName(S("Ci_Nome")).asString(), S("CURITIBA")) << "first row, by name";
        l.Edit1->setText(S("sal"));
        EXPECT_EQ(q.fieldByName(S("Ci_Nome")).asString(), S("SALVADOR"));
        l.SB_ConfirmaClick();
        EXPECT_EQ(l.Editparam->text(), S("OK"));
        return 1;
    });
    QString mostrado;
    ts.screens().add<TF_Cidade>([&](TF_Cidade& e) -> int {
        mostrado = e.DBEdit1->text();
        EXPECT_EQ(e.StatusPanel[1]->text(), S("Visualizar"));
        return 0;
    });
    f.SB_OKClick();
    EXPECT_EQ(mostrado, S("SALVADOR"));
    EXPECT_FALSE(dm().qyCidade.active());

    // By state: the list locates by state.
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        EXPECT_EQ(l.Editparam->text(), S("Estado"));
        EXPECT_EQ(l.L_Qte->text(), S("2"));
        l.Edit1->setText(S("SP"));
        EXPECT_EQ(dm().qyCidade.fieldByName(S("Ci_Nome")).asString(), S("SANTOS"));
        l.SB_CancelClick();
        EXPECT_EQ(l.Editparam->text(), S("Abort"));
        return 0;
    });
    pesquisa(f, 1, S("s"));
    f.SB_OKClick();
    EXPECT_EQ(ts.screens().pending(), 0) << "Abort opens no form";
    EXPECT_FALSE(dm().qyCidade.active());

    pesquisa(f, 0, S("ZZ"));
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Pesquisa em Branco."));
    EXPECT_FALSE(dm().qyCidade.active());
    pesquisa(f, 0);
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Digite Nome Total ou Parcial"));
}

// A new city: the country only through the button, and only while editing;
// name and country are required; the save stamps the row and draws its key.
TEST_F(CidadeTest, NewCityNeedsNameAndCountry)
{
    const QDateTime agora(QDate(2025, 6, 3), QTime(14, 5, 6));
    ts.fixClock(agora);
    TF_CidadePre pre;
    ts.screens().add<TF_Cidade>([&](TF_Cidade& f) -> int {
        db::Query& q = f.consulta();
        EXPECT_EQ(q.state(), db::DsState::Insert);
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Incluir"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário Nome"));
        EXPECT_EQ(f.focusWidget(), f.DBEdit1);
        f.DBEdit1->setText(S("rosario"));
        f.DBEdit2->setText(S("sfe"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário País"));
        EXPECT_EQ(f.focusWidget(), f.DBEdit5);
        EXPECT_EQ(q.state(), db::DsState::Insert);
        lookup("ARGENT");
        f.SB_PaisClick();
        EXPECT_EQ(f.DBEdit5->text(), S("ARGENTINA"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Visualizar"));
        EXPECT_EQ(f.focusWidget(), f.DBEdit1) << "the focus goes to the name after every action";
        EXPECT_EQ(f.DBE_Data->text(), S("03/06/2025"));
        EXPECT_EQ(f.DBE_Hora->text(), S("14:05:06"));

        // Browsing, the country button only says so.
        ts.messages().clear();
        f.SB_PaisClick();
        EXPECT_EQ(ts.messages().lastText(), S("Tabela no modo Visualizar."));
        EXPECT_EQ(ts.screens().pending(), 0) << "no lookup while browsing";
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_FALSE(dm().qyCidade.active()) << "closed when the form closes";
    db::Query row(&conn());
    row.SQL << S("SELECT * FROM Cidade");
    row.open();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_GT(row.fieldByName(S("Ci_Codigo")).asInteger(), 0);
    EXPECT_EQ(row.fieldByName(S("Ci_Nome")).asString(), S("ROSARIO"));
    EXPECT_EQ(row.fieldByName(S("Ci_Estado")).asString(), S("SFE"));
    EXPECT_EQ(row.fieldByName(S("Ci_PaisCod")).asInteger(), 1);
    EXPECT_EQ(row.fieldByName(S("Ci_PaisNome")).asString(), S("ARGENTINA"));
    EXPECT_EQ(row.fieldByName(S("Ci_Usuario")).asString(), S("JOANA"));
    EXPECT_EQ(row.fieldByName(S("Ci_UsuData")).asDate(), agora.date());
    EXPECT_EQ(row.fieldByName(S("Ci_UsuHora")).asDateTime(), agora);
}

// An edit changes the country through the button and records the change
// history before the row is posted, also when nothing was changed.
TEST_F(CidadeTest, EditKeepsHistoryAndChangesTheCountry)
{
    cidade(5, "SANTOS", "SP", 1, "ARGENTINA");
    QStringList historico;
    cadastro::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + S("/") + chave + S("/") + dm().qyCidade.fieldByName(S("Ci_PaisNome")).asString();
    });
    naCidade("SANTOS", [&](TF_Cidade& f) {
        clica(f, DBNavigator::nbEdit);
        clica(f, DBNavigator::nbPost);
        clica(f, DBNavigator::nbEdit);
        lookup("BRA");
        f.SB_PaisClick();
        clica(f, DBNavigator::nbPost);
        // A lookup closed without a choice changes nothing.
        clica(f, DBNavigator::nbEdit);
        lookup(nullptr);
        f.SB_PaisClick();
        EXPECT_EQ(f.DBEdit5->text(), S("BRASIL"));
        clica(f, DBNavigator::nbCancel);
    });
    EXPECT_EQ(historico, (QStringList{S("5/U_Cidade/ARGENTINA"), S("5/U_Cidade/BRASIL")}));
    EXPECT_EQ(conn().scalar(S("SELECT Ci_PaisCod FROM Cidade WHERE Ci_Codigo = 5")).toInt(), 3);
    EXPECT_EQ(conn().scalar(S("SELECT Ci_PaisNome FROM Cidade WHERE Ci_Codigo = 5")).toString(), S("BRASIL"));
}

// The name is unique whatever the country: a name in use is refused when the
// field is left and the insert is cancelled.
TEST_F(CidadeTest, DuplicateNameCancels)
{
    cidade(1, "SANTIAGO", "", 1, "ARGENTINA");
    TF_CidadePre pre;
    ts.screens().add<TF_Cidade>([&](TF_Cidade& f) -> int {
        f.DBEdit1->setText(S("santiago"));
        f.SaidaDoCampo(S("DBEdit1"));
        EXPECT_EQ(ts.messages().lastText(), S("Este Nome já Existe.\rOperação será Cancelada."));
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Visualizar"));
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_EQ(cidades(), 1);
}

// The delete: right 24, then the counts in their order (an airport refuses
// before its masters are counted), then one question.
TEST_F(CidadeTest, DeleteRefusalsInOrder)
{
    cidade(1, "SANTOS", "SP", 3, "BRASIL");
    const struct {
        QStringList linhas;
        const char* recusa;
    } casos[] = {
        {{S("INSERT INTO Cliente (Cl_Codigo, Cl_CodCidade) VALUES (1, 1)")},
         "Existem Clientes para SANTOS\r\rNão é possível deletar."},
        {{S("INSERT INTO A_Aeroporto (Ae_Codigo, Ae_CidCod) VALUES (7, 1)")},
         "Existe(m) Aeroportos Para SANTOS\r\rNão é possível deletar."},
        // The masters are counted through the city's airports, which refuse first.
        {{S("INSERT INTO A_Aeroporto (Ae_Codigo, Ae_CidCod) VALUES (7, 1)"),
          S("INSERT INTO A_Master (Ma_Codigo, Ma_AeroDes) VALUES (1, 7)")},
         "Existe(m) Aeroportos Para SANTOS\r\rNão é possível deletar."},
        {{S("INSERT INTO A_House (Ho_Codigo, Ho_FinalDest) VALUES (1, 1)")},
         "Existem Houses para SANTOS\r\rNão é possível deletar."},
    };
    auto apaga = [&] {
        ts.messages().clear();
        naCidade("SANTOS", [&](TF_Cidade& f) { clica(f, DBNavigator::nbDelete); });
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas.join(S("; ")).toStdString());
        for (const QString& l : c.linhas)
            conn().exec(l);
        apaga();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), S(c.recusa));
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_EQ(cidades(), 1);
        for (const char* t : {"Cliente", "A_Aeroporto", "A_Master", "A_House"})
            conn().exec(S("DELETE FROM ") + S(t));
    }
    // Airports, masters and houses of other cities do not count.
    conn().exec(S("INSERT INTO A_Aeroporto (Ae_Codigo, Ae_CidCod) VALUES (8, 2)"));
    conn().exec(S("INSERT INTO A_Master (Ma_Codigo, Ma_AeroOri, Ma_AeroDes) VALUES (2, 8, 8)"));
    conn().exec(S("INSERT INTO A_House (Ho_Codigo, Ho_FinalDest) VALUES (2, 2)"));

    ts.grantRights({21, 22, 23});
    apaga();
    EXPECT_EQ(ts.messages().lastText(), S("Necessário autorização. (24)"));
    ts.grantRights({24});
    ts.messages().answer(ui::mrNo);
    apaga();
    EXPECT_EQ(ts.messages().lastText(), S("DESEJA REALMENTE EXCLUIR ?"));
    EXPECT_EQ(cidades(), 1);
    ts.messages().answer(ui::mrYes);
    apaga();
    EXPECT_EQ(ts.messages().count(), 1) << "one question";
    EXPECT_EQ(cidades(), 0);
}

// The edition "QZ_PAR" keeps districts instead of states.
TEST_F(CidadeTest, StateLabelFollowsTheEdition)
{
    cidade(1, "SANTOS", "SP", 3, "BRASIL");
    const struct {
        const char* edicao;
        const char* rotulo;
    } casos[] = {{"QZ_PAR", "Distrito"}, {"TruckTAVROBRASIL", "Estado"}, {"QZ_PARX", "Estado"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edicao);
        ts.session().constantes().EdTemp = S(c.edicao);
        QString rotulo;
        naCidade("SANTOS", [&](TF_Cidade& f) { rotulo = f.L_Estado->text(); });
        EXPECT_EQ(rotulo, S(c.rotulo));
    }
}

// A click on the last changer's name shows the user card.
TEST_F(CidadeTest, UserCardOfTheLastChanger)
{
    cidade(1, "SANTOS", "SP", 3, "BRASIL");
    conn().exec(S("UPDATE Cidade SET Ci_Usuario = 'ANA'"));
    conn().exec(S("INSERT INTO CadSenha (SEN_Codigo, Sen_Nome, Sen_Cidade) VALUES (1, 'ANA', 'SANTOS')"));
    QString visto;
    naCidade("SANTOS", [&](TF_Cidade& f) {
        ts.screens().add<TF_SenhaMostra>([&](TF_SenhaMostra& card) -> int {
            visto = card.E_Usu->text();
            return 0;
        });
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(f.DBE_Usu, &press);
    });
    EXPECT_EQ(visto, S("ANA"));
}

// The export: name, state and country, as text, the country centred.
TEST_F(CidadeTest, ExcelWritesNameStateCountry)
{
    cidade(1, "SANTOS", "SP", 3, "BRASIL");
    cidade(2, "CURITIBA", "PR", 3, "BRASIL");
    TF_CidadePre pre;
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        l.SB_ExcelClick();
        l.SB_CancelClick();
        return 0;
    });
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().count(), 0);
    const QStringList saved = QDir(folder).entryList({S("*.xlsx")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + S("/") + saved.first()).value(S("cells")).toObject();
    auto cell = [&](const char* a) { return cells.value(S(a)).toObject(); };
    EXPECT_EQ(cell("A1").value(S("value")).toString(), S("Cidade - Procura"));
    EXPECT_EQ(cell("A3").value(S("value")).toString(), S("Nome"));
    EXPECT_EQ(cell("B3").value(S("value")).toString(), S("Estado"));
    EXPECT_EQ(cell("C3").value(S("value")).toString(), S("País"));
    EXPECT_EQ(cell("A4").value(S("value")).toString(), S("CURITIBA"));
    EXPECT_EQ(cell("B4").value(S("value")).toString(), S("PR"));
    EXPECT_EQ(cell("C5").value(S("value")).toString(), S("BRASIL"));
    for (const char* a : {"A4", "B4", "C4", "C5"})
        EXPECT_EQ(cell(a).value(S("format")).toString(), S("@")) << a;
    EXPECT_EQ(cell("C4").value(S("align")).toString(), S("center"));
    EXPECT_TRUE(cell("A4").value(S("align")).isNull());
    EXPECT_TRUE(cell("A6").isEmpty());

    ts.grantRights({22, 23, 24});
    ts.messages().clear();
    ts.screens().add<TF_CidadeProcura>([&](TF_CidadeProcura& l) -> int {
        l.SB_ExcelClick();
        l.SB_CancelClick();
        return 0;
    });
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Necessário autorização. (21)"));
    EXPECT_EQ(QDir(folder).entryList({S("*.xlsx")}, QDir::Files).size(), 1);
}

TEST_F(CidadeTest, DispatcherOpensTheFilter)
{
    registraCadastros();
    ts.screens().add<TF_CidadePre>([](TF_CidadePre&) { return 0; });
    openScreen(S("TF_CidadePre"));
    EXPECT_EQ(ts.screens().opened(), QStringList{S("F_CidadePre")});
}
