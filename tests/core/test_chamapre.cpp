// The generic lookup and its hit list: the twelve kinds, the answers, the
// inactive switch, the keys of the list and the shared result query.
#include "support/TestSession.h"

#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_ChamaProcura.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

using testsupport::TestSession;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

struct Tabela {
    const char* tipo;
    const char* tabela;
};

// The table behind each kind (the columns come from the lookup itself).
const Tabela kTabelas[] = {
    {"perfil", "S_CadSenhaPerfil"}, {"vendedor", "Vendedor"},  {"pais", "Bandeira"},
    {"senha", "CadSenha"},          {"fornecedor", "Fornecedor"}, {"porto", "Portos"},
    {"terminal", "Terminal"},       {"agente", "Agente"},      {"cidade", "Cidade"},
    {"motorista", "S_Motorista"},   {"agfinanc", "Agente"},    {"aeroporto", "A_Aeroporto"},
};

void tecla(QWidget* w, int key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QKeyEvent e(QEvent::KeyPress, key, mod);
    QCoreApplication::sendEvent(w, &e);
}

class ChamaPreTest : public ::testing::Test {
protected:
    ChamaPreTest() { ts.loginStores(); }

    db::Connection& conn() { return ts.session().connection(); }
    db::Query& qyChama() { return ts.session().geral().qyChama; }

    // A row of the kind's table with its code and name; agents are their own
    // master unless `master` says otherwise.
    void linha(const QString& tipo, int codigo, const QString& nome, QVariant inativo = QVariant(),
               int master = -1)
    {
        QString tabela;
        for (const Tabela& t : kTabelas)
            if (tipo == QLatin1String(t.tipo))
                tabela = QLatin1String(t.tabela);
        const QString cod = ColunaCodigoChama(tipo), nom = ColunaNomeChama(tipo);
        QString colunas = cod + S(", ") + nom, valores = S(":c, :n");
        db::ParamList p{{S("c"), codigo}, {S("n"), nome}};
        if (tabela == S("Agente")) {
            colunas += S(", Ag_AgMasterCod, Ag_Inativo");
            valores += S(", :m, :i");
            p.push_back({S("m"), master < 0 ? codigo : master});
            p.push_back({S("i"), inativo});
        } else if (tabela == S("Vendedor")) {
            colunas += S(", Ve_Inativo");
            valores += S(", :i");
            p.push_back({S("i"), inativo});
        }
        conn().exec(S("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas, valores), p);
    }

    int codigoAtual(const QString& tipo) { return qyChama().fieldByName(ColunaCodigoChama(tipo)).asInteger(); }

    // The codes the list offers, in its order.
    static std::vector<int> codigosDaLista(TF_ChamaProcura& l, const QString& tipo)
    {
        db::Query& q = *l.DBGrid1->gridModel()->query();
        const int campo = q.fieldIndex(ColunaCodigoChama(tipo));
        std::vector<int> codigos;
        for (int r = 0; r < l.DBGrid1->model()->rowCount(); ++r)
            codigos.push_back(q.valueAt(r, campo).toInt());
        return codigos;
    }

    TestSession ts;
};

} // namespace

TEST_F(ChamaPreTest, DialogsAsDesigned)
{
    TF_ChamaPre f;
    EXPECT_EQ(f.windowTitle(), S("xxxxxxxxx"));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(f.GroupBox1->title(), S("Digite Nome Total ou Parcial:"));
    EXPECT_EQ(f.SB_OK->text(), S("OK"));
    EXPECT_EQ(f.SB_OK->toolTip(), S("Confirma"));
    EXPECT_EQ(f.SB_Fechar->text(), S("Fechar"));
    EXPECT_EQ(f.SB_Fechar->toolTip(), S("Cancelar Pesquisa"));
    EXPECT_EQ(f.EditParam->text(), S("EditParam"));
    EXPECT_EQ(f.EdInativo->text(), S("EdInativo"));
    EXPECT_TRUE(f.EditParam->isHidden());
    EXPECT_TRUE(f.EdInativo->isHidden());
    f.EditNome->setText(S("santos"));
    EXPECT_EQ(f.EditNome->text(), S("SANTOS"));

    TF_ChamaProcura l;
    EXPECT_EQ(l.windowTitle(), S("F_ChamaProcura"));
    EXPECT_FALSE(l.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(l.Label1->text(), S("Digite o nome a Pesquisar:"));
    ASSERT_EQ(l.DBGrid1->columns().size(), 1u);
    EXPECT_EQ(l.DBGrid1->columns()[0].field, S("Pais"));
    EXPECT_EQ(l.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), S("Nome"));
    EXPECT_EQ(l.SB_Fechar->text(), S("Cancelar"));
    EXPECT_EQ(l.SB_Fechar->toolTip(), S("Cancelar Pesquisa"));
    EXPECT_EQ(l.GroupBox1->title(), S("Qtde"));
    EXPECT_EQ(l.EditParam->text(), S("EditParam"));
    l.EditNome->setText(S("abc"));
    EXPECT_EQ(l.EditNome->text(), S("ABC"));
}

// Every kind: two hits open the list on the kind's name column; typing moves
// to the first row that begins with the text whatever its case, a text that
// matches nothing leaves the row, and OK answers with that row current.
TEST_F(ChamaPreTest, EveryKindListsLocatesAndAnswers)
{
    ASSERT_EQ(TiposChama().size(), 12);
    int base = 0;
    for (const QString& tipo : TiposChama()) {
        SCOPED_TRACE(tipo.toStdString());
        base += 10;
        // agente and agfinanc share a table: the agents of "agente" are not
        // master agents, so "agfinanc" does not offer them.
        const int master = tipo == S("agente") ? 0 : -1;
        linha(tipo, base + 1, S("ALFA UM"), QVariant(), master);
        linha(tipo, base + 2, S("Alfa Dois"), QVariant(), master);
        linha(tipo, base + 3, S("BRAVO"), QVariant(), master);

        TF_ChamaPre f;
        f.setWindowTitle(S("Escolha"));
        f.EditParam->setText(tipo);
        ts.screens().clear();
        ts.screens().add<TF_ChamaProcura>([&](TF_ChamaProcura& l) -> int {
            EXPECT_EQ(l.EditParam->text(), tipo);
            EXPECT_EQ(l.L_Qte->text(), S("2"));
            EXPECT_EQ(l.windowTitle(), S("Escolha"));
            EXPECT_EQ(l.DBGrid1->columns()[0].field, ColunaNomeChama(tipo));
            EXPECT_EQ(l.EditNome->text(), S("ALF")) << "the typed text is copied";
            EXPECT_EQ(l.DBGrid1->model()->rowCount(), 2);
            EXPECT_EQ(qyChama().recNo(), 0) << "the first row is current on show";
            l.EditNome->setText(S("alfa d"));
            EXPECT_EQ(codigoAtual(tipo), base + 2);
            EXPECT_EQ(l.DBGrid1->currentIndex().row(), qyChama().recNo()) << "the grid follows";
            l.EditNome->setText(S("alfa dz"));
            EXPECT_EQ(codigoAtual(tipo), base + 2) << "no match: the row stays";
            l.BB_OkClick();
            EXPECT_EQ(l.EditParam->text(), S("OK"));
            return 1;
        });
        f.EditNome->setText(S("alf"));
        f.SB_OKClick();
        EXPECT_EQ(ts.screens().opened(), QStringList{S("F_ChamaProcura")});
        EXPECT_EQ(f.EditParam->text(), S("OK"));
        EXPECT_EQ(codigoAtual(tipo), base + 2);
        EXPECT_EQ(qyChama().fieldByName(ColunaNomeChama(tipo)).asString(), S("Alfa Dois"));
        EXPECT_EQ(ts.messages().count(), 0);
    }
}

// One hit answers at once, without the list; the caller finds it current.
TEST_F(ChamaPreTest, OneHitAnswersAtOnce)
{
    linha(S("porto"), 1, S("SANTOS"));
    linha(S("porto"), 2, S("PARANAGUA"));
    linha(S("porto"), 3, S("RIO GRANDE"));
    TF_ChamaPre f;
    f.EditParam->setText(S("porto"));
    f.EditNome->setText(S("par"));
    f.SB_OKClick();
    EXPECT_TRUE(ts.screens().opened().isEmpty());
    EXPECT_EQ(f.EditParam->text(), S("OK"));
    EXPECT_EQ(qyChama().fieldByName(S("Po_Codigo")).asInteger(), 2);
    EXPECT_EQ(qyChama().fieldByName(S("PO_NOME")).asString(), S("PARANAGUA")) << "any case of the column name";
}

// The whole protocol through the helper: nothing found keeps the dialog open
// for another search, a cancelled list returns to it with the kind word
// unchanged, and the chosen row is read before the dialog closes the query.
TEST_F(ChamaPreTest, SearchAgainAfterNothingAndAfterCancel)
{
    linha(S("cidade"), 1, S("SANTOS"));
    linha(S("cidade"), 2, S("SANTO ANDRE"));
    linha(S("cidade"), 3, S("CAMPINAS"));
    ts.screens().add<TF_ChamaPre>([&](TF_ChamaPre& f) -> int {
        EXPECT_EQ(f.windowTitle(), S("Cidade de Destino"));
        EXPECT_EQ(f.focusWidget(), f.EditNome);
        f.EditNome->setText(S("zz"));
        f.SB_OKClick();
        EXPECT_EQ(ts.messages().lastText(), S("Pesquisa em Branco."));
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.EditParam->text(), S("cidade"));
        EXPECT_EQ(f.EditNome->text(), S("ZZ"));

        f.EditNome->setText(S("sant"));
        f.SB_OKClick(); // the list, cancelled
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.EditParam->text(), S("cidade"));
        EXPECT_TRUE(qyChama().active()) << "the query still holds the hits";

        tecla(f.EditNome, Qt::Key_Return); // Enter searches too: the list, Enter chooses
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.EditParam->text(), S("OK"));
        return f.result();
    });
    ts.screens().add<TF_ChamaProcura>([](TF_ChamaProcura& l) -> int {
        l.SB_FecharClick();
        EXPECT_EQ(l.EditParam->text(), S("Abort"));
        return 0;
    });
    ts.screens().add<TF_ChamaProcura>([&](TF_ChamaProcura& l) -> int {
        l.EditNome->setText(S("SANTOS"));
        tecla(l.EditNome, Qt::Key_Return);
        EXPECT_FALSE(l.isVisible());
        return 1;
    });
    int codigo = 0;
    QString nome;
    const bool ok = ChamaPre(nullptr, S("Cidade de Destino"), S("cidade"), [&](db::Query& q) {
        codigo = q.fieldByName(S("ci_codigo")).asInteger();
        nome = q.fieldByName(S("Ci_Nome")).asString();
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(codigo, 1);
    EXPECT_EQ(nome, S("SANTOS"));
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_FALSE(qyChama().active()) << "freeing the lookup closes the shared query";
}

TEST_F(ChamaPreTest, EmptyTextAndClose)
{
    linha(S("pais"), 1, S("BRASIL"));
    ts.screens().add<TF_ChamaPre>([&](TF_ChamaPre& f) -> int {
        f.EditNome->setFocus();
        f.SB_OK->setFocus();
        f.SB_OKClick();
        EXPECT_EQ(ts.messages().lastText(), S("Digite Nome Total ou Parcial"));
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
        EXPECT_EQ(f.focusWidget(), f.EditNome);
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(qyChama().active());
        f.SB_FecharClick();
        EXPECT_EQ(f.EditParam->text(), S("Fechar"));
        EXPECT_FALSE(f.isVisible());
        return f.result();
    });
    bool lido = false;
    EXPECT_FALSE(ChamaPre(nullptr, QString(), S("pais"), [&](db::Query&) { lido = true; }));
    EXPECT_FALSE(lido);
}

TEST_F(ChamaPreTest, EmptyTextMessageInTheSessionLanguage)
{
    ts.session().translator().setLanguage(1);
    TF_ChamaPre f;
    f.EditParam->setText(S("pais"));
    f.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Type Full or Partial Name"));
    EXPECT_EQ(f.GroupBox1->title(), S("Type Full or Partial Name:"));
}

// Sellers and master agents: inactive rows only with "relatorio"; an empty
// flag is always offered; agfinanc offers master agents only, agente all.
TEST_F(ChamaPreTest, InactiveSwitchAndMasterAgents)
{
    linha(S("vendedor"), 1, S("VEND ATIVO"), false);
    linha(S("vendedor"), 2, S("VEND INATIVO"), true);
    linha(S("vendedor"), 3, S("VEND SEM FLAG"));
    linha(S("agente"), 11, S("AG MASTER"), false);
    linha(S("agente"), 12, S("AG FILHO"), false, 11);
    linha(S("agente"), 13, S("AG MASTER INATIVO"), true);
    linha(S("agente"), 14, S("AG SEM FLAG"));

    const struct {
        const char* tipo;
        const char* inativo;
        const char* texto;
        std::set<int> codigos;
    } casos[] = {
        {"vendedor", "EdInativo", "VEND", {1, 3}},
        {"vendedor", "", "VEND", {1, 3}},
        {"vendedor", "relatorio", "VEND", {1, 2, 3}},
        {"vendedor", "RELATORIO", "VEND", {1, 3}},
        {"agfinanc", "EdInativo", "AG", {11, 14}},
        {"agfinanc", "relatorio", "AG", {11, 13, 14}},
        {"agente", "EdInativo", "AG", {11, 12, 13, 14}},
        {"agente", "relatorio", "AG", {11, 12, 13, 14}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.inativo);
        TF_ChamaPre f;
        f.EditParam->setText(S(c.tipo));
        f.EdInativo->setText(S(c.inativo));
        std::vector<int> lista;
        ts.screens().add<TF_ChamaProcura>([&](TF_ChamaProcura& l) -> int {
            lista = codigosDaLista(l, S(c.tipo));
            EXPECT_EQ(l.L_Qte->text(), QString::number(c.codigos.size()));
            l.SB_FecharClick();
            return 0;
        });
        f.EditNome->setText(S(c.texto));
        f.SB_OKClick();
        EXPECT_EQ(std::set<int>(lista.begin(), lista.end()), c.codigos);
        EXPECT_EQ(lista.size(), c.codigos.size());
    }
}

// "%" alone is a wildcard over every row; the typed text never becomes SQL.
TEST_F(ChamaPreTest, TypedPatternCharactersAreOnlyPatterns)
{
    linha(S("terminal"), 1, S("LIBRA"));
    linha(S("terminal"), 2, S("TECON"));
    linha(S("terminal"), 3, S("T-GRAO"));
    const struct {
        const char* texto;
        int hits;
    } casos[] = {{"%", 3}, {"%O%", 2}, {"T_C", 1}, {"' OR '1'='1", 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        ts.messages().clear();
        TF_ChamaPre f;
        f.EditParam->setText(S("terminal"));
        QString qte;
        if (c.hits > 1)
            ts.screens().add<TF_ChamaProcura>([&](TF_ChamaProcura& l) -> int {
                qte = l.L_Qte->text();
                return 0;
            });
        f.EditNome->setText(S(c.texto));
        f.SB_OKClick();
        if (c.hits == 0)
            EXPECT_EQ(ts.messages().lastText(), S("Pesquisa em Branco."));
        else if (c.hits == 1)
            EXPECT_EQ(f.EditParam->text(), S("OK"));
        else
            EXPECT_EQ(qte, QString::number(c.hits));
        EXPECT_EQ(ts.screens().pending(), 0);
    }
    EXPECT_EQ(conn().scalar(S("SELECT COUNT(*) FROM Terminal")).toInt(), 3);
}

// A word outside the kinds builds no statement: the data-access error shows
// and the dialog stays as it was.
TEST_F(ChamaPreTest, UnknownKindShowsTheDataAccessError)
{
    linha(S("porto"), 1, S("SANTOS"));
    TF_ChamaPre f;
    f.EditParam->setText(S("Porto"));
    f.EditNome->setText(S("S"));
    ui::runGuarded([&] { f.SB_OKClick(); });
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
    EXPECT_EQ(f.EditParam->text(), S("Porto"));
    EXPECT_TRUE(ts.screens().opened().isEmpty());
}

// Enter in the grid chooses; Ctrl+Delete does nothing in the grid or the edit.
TEST_F(ChamaPreTest, ListKeys)
{
    linha(S("motorista"), 1, S("JOAO"));
    linha(S("motorista"), 2, S("JOSE"));
    TF_ChamaPre f;
    f.EditParam->setText(S("motorista"));
    ts.screens().add<TF_ChamaProcura>([&](TF_ChamaProcura& l) -> int {
        l.EditNome->setCursorPosition(0);
        tecla(l.EditNome, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(l.EditNome->text(), S("JO"));
        tecla(l.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_TRUE(l.isVisible());
        EXPECT_EQ(l.DBGrid1->model()->rowCount(), 2);
        qyChama().last();
        tecla(l.DBGrid1, Qt::Key_Enter);
        EXPECT_EQ(l.EditParam->text(), S("OK"));
        EXPECT_FALSE(l.isVisible());
        return 1;
    });
    f.EditNome->setText(S("jo"));
    f.SB_OKClick();
    EXPECT_EQ(f.EditParam->text(), S("OK"));
    EXPECT_EQ(qyChama().fieldByName(S("Mot_Codigo")).asInteger(), 2);
    EXPECT_TRUE(qyChama().hasField(S("Mot_RiscoData")));
    EXPECT_TRUE(qyChama().hasField(S("Mot_RiscoVigen")));
}

// The routines per kind: code and name as text, titled with the entity word.
TEST_F(ChamaPreTest, RoutinesPerKind)
{
    linha(S("pais"), 7, S("BRASIL"));
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& f) -> int {
        EXPECT_EQ(f.windowTitle(), S("País"));
        EXPECT_EQ(f.EditParam->text(), S("pais"));
        f.EditNome->setText(S("BRA"));
        f.SB_OKClick();
        return 1;
    });
    QString codigo = S("antes"), nome = S("antes");
    EXPECT_TRUE(EscolhePais(nullptr, codigo, nome));
    EXPECT_EQ(codigo, S("7"));
    EXPECT_EQ(nome, S("BRASIL"));

    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& f) -> int {
        EXPECT_EQ(f.windowTitle(), S("Porto"));
        f.SB_FecharClick();
        return 0;
    });
    EXPECT_FALSE(EscolhePorto(nullptr, codigo, nome));
    EXPECT_EQ(codigo, S("7")) << "nothing chosen leaves the values";
    EXPECT_FALSE(qyChama().active());
}

// A lookup freed by its caller leaves the shared query closed.
TEST_F(ChamaPreTest, FreeingTheDialogClosesTheQuery)
{
    linha(S("perfil"), 1, S("GERENTE"));
    {
        TF_ChamaPre f;
        f.EditParam->setText(S("perfil"));
        f.EditNome->setText(S("GER"));
        f.SB_OKClick();
        ASSERT_EQ(f.EditParam->text(), S("OK"));
        EXPECT_TRUE(qyChama().active());
    }
    EXPECT_FALSE(qyChama().active());
}
