// Currencies: the filter, the list and the edit form, through their members
// and handlers, with the rows they leave in the database and the messages shown.
#include "support/Python.h"
#include "support/TestSession.h"

#include "app/Screens.h"
#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_ChamaProcura.h"
#include "core/U_Constantes.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "registrations/CadastroTelas.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_Moeda.h"
#include "registrations/U_MoedaPre.h"
#include "registrations/U_MoedaProcura.h"

#include <QDir>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using cadastro::DBNavigator;
using testsupport::TestSession;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

void clica(cadastro::TF_Cadastro& f, DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

class MoedaTest : public ::testing::Test {
protected:
    MoedaTest()
    {
        ts.loginStores();
        ts.grantRights({22, 23});
        folder = ts.folder() + S("/exports");
        ts.session().settings().setValue(S("paths/export"), folder);
        ts.session().settings().setValue(S("excel/open"), false);
        ts.session().constantes().ENome = S("JOANA");
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(10, 20, 30)));
        pais(1, "BRASIL");
        pais(2, "ESTADOS UNIDOS");
        pais(3, "ALEMANHA");
        pais(4, "JAPAO");
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    void pais(int codigo, const char* nome)
    {
        conn().exec(S("INSERT INTO Bandeira (Codigo, Pais) VALUES (:c, :p)"), {{S("c"), codigo}, {S("p"), S(nome)}});
    }

    // Fixture keys stay clear of the keys the screens draw: a PostgreSQL
    // sequence was set when the schema was made, before these rows.
    static constexpr int kChave = 100;

    enum Papel { Nenhum, Local, Dolar, Euro, Inativo };
    void moeda(int codigo, const char* nome, const char* sigla, int pais, Papel papel = Nenhum,
               const char* internacional = "")
    {
        codigo += kChave;
        conn().exec(S("INSERT INTO A_Moeda (Mo_Codigo, Mo_Nome, Mo_Sigla, Mo_CodInternac, Mo_CodPais, Mo_Local, "
                      "Mo_Dolar, Mo_Euro, Mo_Inativo) VALUES (:c, :n, :s, :i, :p, :l, :d, :e, :x)"),
                    {{S("c"), codigo},
                     {S("n"), S(nome)},
                     {S("s"), S(sigla)},
                     {S("i"), *internacional ? QVariant(S(internacional)) : QVariant()},
                     {S("p"), pais},
                     {S("l"), papel == Local},
                     {S("d"), papel == Dolar},
                     {S("e"), papel == Euro},
                     {S("x"), papel == Inativo}});
    }
    QVariant valor(const char* coluna, int codigo)
    {
        return conn().scalar(S("SELECT ") + S(coluna) + S(" FROM A_Moeda WHERE Mo_Codigo = :c"),
                             {{S("c"), codigo + kChave}});
    }
    int moedas() { return conn().scalar(S("SELECT COUNT(*) FROM A_Moeda")).toInt(); }

    static void pesquisa(TF_MoedaPre& f, int coluna, const QString& valor = QString(), int ordem = 0)
    {
        f.RG_Pesquisar->setItemIndex(coluna);
        f.RG_PesquisarClick();
        if (!valor.isNull())
            f.Edit1->setText(valor);
        f.RG_Ordenar->setItemIndex(ordem);
    }

    // The country lookup answering with the one country whose name begins with `nome`.
    void escolhePais(const char* nome)
    {
        ts.screens().add<TF_ChamaPre>([nome](TF_ChamaPre& c) -> int {
            EXPECT_EQ(c.EditParam->text(), S("pais"));
            EXPECT_EQ(c.windowTitle(), S("País"));
            c.EditNome->setText(S(nome));
            c.SB_OKClick();
            return c.result();
        });
    }

    // Opens the edit form on the one currency named `nome` and runs `step` on it.
    void naMoeda(const char* nome, const std::function<void(TF_Moeda&)>& step)
    {
        TF_MoedaPre pre;
        ts.screens().add<TF_Moeda>([&](TF_Moeda& f) -> int {
            step(f);
            return 0;
        });
        pesquisa(pre, 0, S(nome));
        pre.SB_OKClick();
        ASSERT_EQ(ts.screens().pending(), 0) << "the edit form was not opened";
    }

    // "Incluir" and the navigator's Insert: the form on a new row.
    void novaMoeda(const std::function<void(TF_Moeda&)>& step)
    {
        TF_MoedaPre pre;
        ts.screens().add<TF_Moeda>([&](TF_Moeda& f) -> int {
            clica(f, DBNavigator::nbInsert);
            EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Insert);
            step(f);
            return 0;
        });
        pre.SB_IncluirClick();
        ASSERT_EQ(ts.screens().pending(), 0);
    }

    QStringList textos()
    {
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        return t;
    }

    TestSession ts;
    QString folder;
};

} // namespace

TEST_F(MoedaTest, ScreensAsDesigned)
{
    TF_MoedaPre f;
    EXPECT_EQ(f.windowTitle(), S("Cadastro - Moeda"));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ASSERT_EQ(f.RG_Pesquisar->count(), 4);
    const char* itens[] = {"Nome", "Sigla", "País", "Todos"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.RG_Pesquisar->itemText(i), S(itens[i]));
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 3);
    EXPECT_EQ(f.RG_Ordenar->count(), 2);
    EXPECT_EQ(f.RG_Ordenar->itemText(1), S("Sigla"));
    EXPECT_EQ(f.RG_Ordenar->itemIndex(), 0);
    EXPECT_EQ(f.GB_Digita->title(), S("Todos"));
    EXPECT_EQ(f.Edit1->text(), S("TODOS"));
    EXPECT_TRUE(f.Edit1->isReadOnly());
    EXPECT_FALSE(f.SB_Pega->isEnabled());

    TF_MoedaProcura l;
    EXPECT_EQ(l.Label1->text(), S("Digite Nome"));
    ASSERT_EQ(l.DBGrid1->columns().size(), 3u);
    EXPECT_EQ(l.DBGrid1->columns()[0].field, S("Mo_Sigla"));
    EXPECT_EQ(l.DBGrid1->columns()[2].title, S("País"));
    EXPECT_FALSE(l.SB_Excel->isHidden());

    TF_Moeda e;
    EXPECT_EQ(e.windowTitle(), S("Moeda"));
    EXPECT_EQ(e.SB_PaisInc->text(), S("País"));
    EXPECT_EQ(e.SB_PaisInc->toolTip(), S("Definir País"));
    EXPECT_EQ(e.DBCB_Local->text(), S("Nacional"));
    EXPECT_EQ(e.DBCB_Dolar->text(), S("USD"));
    EXPECT_EQ(e.DBCB_Euro->text(), S("EUR"));
    EXPECT_EQ(e.DBCB_Inativo->text(), S("INATIVO"));
    EXPECT_TRUE(e.E_Pais->isReadOnly());
    EXPECT_TRUE(e.DBNavigator1->button(DBNavigator::nbDelete)->isHidden()) << "currencies are never deleted";
    EXPECT_FALSE(e.DBNavigator1->button(DBNavigator::nbInsert)->isHidden());
}

// A name search ordered by symbol lists the hits by symbol, with the country
// joined in; the list locates by name; the query is closed after every search.
TEST_F(MoedaTest, SearchByNameOrderedBySymbol)
{
    moeda(1, "DOLAR AMERICANO", "USD", 2, Dolar);
    moeda(2, "DOLAR CANADENSE", "CAD", 4);
    moeda(3, "EURO", "EUR", 3, Euro);
    TF_MoedaPre pre;
    QStringList siglas;
    ts.screens().add<TF_MoedaProcura>([&](TF_MoedaProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), S("Moeda - Procura"));
        EXPECT_EQ(l.EditParam->text(), S("nome"));
        EXPECT_EQ(l.LabPesquisa->text(), S("Pesquisa: DOLAR"));
        EXPECT_EQ(l.LabOrdena->text(), S("Ordenado por Sigla"));
        QAbstractItemModel* m = l.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            siglas << m->index(r, 0).data().toString() + S("/") + m->index(r, 2).data().toString();
        l.Edit1->setText(S("dolar a"));
        EXPECT_EQ(dm().qyMoeda.fieldByName(S("Mo_Sigla")).asString(), S("USD"));
        l.SB_ConfirmaClick();
        return 1;
    });
    QString aberta;
    ts.screens().add<TF_Moeda>([&](TF_Moeda& f) -> int {
        aberta = f.DBENomeMoeda->text();
        EXPECT_EQ(f.E_Pais->text(), S("ESTADOS UNIDOS"));
        EXPECT_EQ(f.Label3->text(), S("Código Internacional"));
        return 0;
    });
    pesquisa(pre, 0, S("DOLAR"), 1);
    pre.SB_OKClick();
    EXPECT_EQ(siglas, (QStringList{S("CAD/JAPAO"), S("USD/ESTADOS UNIDOS")}));
    EXPECT_EQ(aberta, S("DOLAR AMERICANO"));
    EXPECT_FALSE(dm().qyMoeda.active()) << "closed at the end of the search";
    EXPECT_EQ(ts.screens().pending(), 0);
}

// An empty name is refused, an empty symbol finds every currency; with "Todos"
// typing in the list does not move it; nothing found says so.
TEST_F(MoedaTest, EmptyValuesAndAll)
{
    moeda(1, "REAL", "R$", 1, Local);
    moeda(2, "EURO", "EUR", 3, Euro);
    TF_MoedaPre pre;
    pesquisa(pre, 0, S(""));
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Digite Nome Total ou Parcial"));
    EXPECT_TRUE(ts.screens().opened().isEmpty());

    int linhas = 0;
    ts.screens().add<TF_MoedaProcura>([&](TF_MoedaProcura& l) -> int {
        linhas = l.DBGrid1->model()->rowCount();
        l.SB_CancelClick();
        return 0;
    });
    pesquisa(pre, 1, S(""), 1);
    pre.SB_OKClick();
    EXPECT_EQ(linhas, 2);

    ts.screens().add<TF_MoedaProcura>([&](TF_MoedaProcura& l) -> int {
        EXPECT_EQ(l.EditParam->text(), S(""));
        l.Edit1->setText(S("R"));
        EXPECT_EQ(dm().qyMoeda.fieldByName(S("Mo_Nome")).asString(), S("EURO")) << "the list does not move";
        l.SB_CancelClick();
        return 0;
    });
    pesquisa(pre, 3);
    pre.SB_OKClick();

    ts.messages().clear();
    pesquisa(pre, 1, S("XX"));
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Pesquisa em Branco."));
    EXPECT_EQ(ts.screens().pending(), 0);
}

// A country search picks the country through the lookup and finds its
// currencies; without a chosen country there is nothing to search for.
TEST_F(MoedaTest, SearchByCountry)
{
    moeda(1, "REAL", "R$", 1, Local);
    moeda(2, "CRUZEIRO", "CR$", 1, Inativo);
    moeda(3, "EURO", "EUR", 3, Euro);
    TF_MoedaPre pre;
    escolhePais("BRA");
    pesquisa(pre, 2);
    EXPECT_EQ(pre.EdCod->text(), S("1"));
    EXPECT_EQ(pre.Edit1->text(), S("BRASIL"));
    EXPECT_TRUE(pre.SB_Pega->isEnabled());
    EXPECT_EQ(pre.SB_Pega->toolTip(), S("País"));
    QStringList nomes;
    ts.screens().add<TF_MoedaProcura>([&](TF_MoedaProcura& l) -> int {
        EXPECT_EQ(l.EditParam->text(), S("pais"));
        QAbstractItemModel* m = l.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            nomes << m->index(r, 1).data().toString();
        l.SB_CancelClick();
        return 0;
    });
    pre.SB_OKClick();
    EXPECT_EQ(nomes, (QStringList{S("CRUZEIRO"), S("REAL")}));

    // The lookup closed without a choice: no code, and the search asks for one.
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        c.SB_FecharClick();
        return 0;
    });
    pre.SB_PegaClick();
    EXPECT_TRUE(pre.EdCod->text().isEmpty());
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Digite Nome Total ou Parcial"));
    EXPECT_EQ(ts.screens().pending(), 0);
}

// "Incluir" opens the form on no row: Edit is refused; Insert starts a row
// with the four flags false; the required fields in order; the save stamps
// the row and draws its key.
TEST_F(MoedaTest, NewCurrency)
{
    moeda(1, "REAL", "R$", 1, Local);
    TF_MoedaPre pre;
    ts.screens().add<TF_Moeda>([&](TF_Moeda& f) -> int {
        EXPECT_TRUE(dm().qyMoeda.isEmpty());
        clica(f, DBNavigator::nbEdit);
        EXPECT_EQ(ts.messages().lastText(), S("Não tem Registro selecionado"));
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);

        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Insert);
        for (const char* c : {"Mo_Local", "Mo_Dolar", "Mo_Euro", "Mo_Inativo"})
            EXPECT_EQ(dm().qyMoeda.fieldByName(S(c)).asString(), S("False")) << c;
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Incluir"));

        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        f.DBENomeMoeda->setText(S("iene"));
        clica(f, DBNavigator::nbPost);
        f.DBESiglaMoeda->setText(S("jpy"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(textos(), (QStringList{S("Necessário Nome"), S("Necessário Sigla"), S("Necessário País")}));
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Insert);

        escolhePais("JAP");
        f.SB_PaisIncClick();
        EXPECT_EQ(f.E_Pais->text(), S("JAPAO"));
        f.DBEdit5->setText(S("jpy"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Visualizar"));
        EXPECT_EQ(f.E_Pais->text(), S("JAPAO"));
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_FALSE(dm().qyMoeda.active()) << "closed when the form opened by Incluir closes";
    ASSERT_EQ(moedas(), 2);
    const int codigo = conn().scalar(S("SELECT Mo_Codigo FROM A_Moeda WHERE Mo_Nome = 'IENE'")).toInt();
    EXPECT_GT(codigo, 0);
    EXPECT_NE(codigo, 1 + kChave);
    auto ieneValor = [&](const char* coluna) {
        return conn().scalar(S("SELECT ") + S(coluna) + S(" FROM A_Moeda WHERE Mo_Codigo = :c"), {{S("c"), codigo}});
    };
    EXPECT_EQ(ieneValor("Mo_Sigla").toString(), S("JPY"));
    EXPECT_EQ(ieneValor("Mo_CodInternac").toString(), S("JPY"));
    EXPECT_EQ(ieneValor("Mo_CodPais").toInt(), 4);
    EXPECT_EQ(ieneValor("Mo_Usuario").toString(), S("JOANA"));
}

// Ticking one of the four flags while changing the row clears the other three;
// clearing one changes nothing else; while browsing nothing changes.
TEST_F(MoedaTest, FlagsExcludeEachOther)
{
    moeda(1, "REAL", "R$", 1, Local);
    moeda(2, "DOLAR AMERICANO", "USD", 2, Dolar);
    naMoeda("DOLAR A", [&](TF_Moeda& f) {
        db::Query& q = dm().qyMoeda;
        f.DBCB_Local->click();
        EXPECT_EQ(q.fieldByName(S("Mo_Dolar")).asString(), S("True")) << "browsing: nothing changes";
        EXPECT_EQ(q.fieldByName(S("Mo_Local")).asString(), S("False"));
        clica(f, DBNavigator::nbEdit);
        f.DBCB_Local->click();
        EXPECT_EQ(q.fieldByName(S("Mo_Local")).asString(), S("True"));
        EXPECT_EQ(q.fieldByName(S("Mo_Dolar")).asString(), S("False"));
        f.DBCB_Inativo->click();
        EXPECT_EQ(q.fieldByName(S("Mo_Inativo")).asString(), S("True"));
        EXPECT_EQ(q.fieldByName(S("Mo_Local")).asString(), S("False"));
        f.DBCB_Inativo->click(); // cleared: nothing else
        EXPECT_EQ(q.fieldByName(S("Mo_Inativo")).asString(), S("False"));
        EXPECT_EQ(q.fieldByName(S("Mo_Local")).asString(), S("False"));
        EXPECT_EQ(q.fieldByName(S("Mo_Euro")).asString(), S("False"));
        clica(f, DBNavigator::nbCancel);
    });
    EXPECT_TRUE(valor("Mo_Dolar", 2).toBool());
}

// A second local currency is refused and the box cleared, the form stays in
// its state and the next save succeeds; the local currency saved again
// passes; a failed flag and a duplicate international code show both messages.
TEST_F(MoedaTest, SaveTimeChecks)
{
    moeda(1, "REAL", "R$", 1, Local, "BRL");
    moeda(2, "EURO", "EUR", 3, Euro, "EUR");
    moeda(3, "DOLAR AMERICANO", "USD", 2, Dolar, "USD");
    moeda(4, "LIBRA", "GBP", 4, Nenhum, "GBP");
    naMoeda("LIBRA", [&](TF_Moeda& f) {
        db::Query& q = dm().qyMoeda;
        clica(f, DBNavigator::nbEdit);
        f.DBCB_Local->click();
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(textos(), QStringList{S("Já Existe Moeda Local")});
        EXPECT_EQ(q.state(), db::DsState::Edit);
        EXPECT_EQ(q.fieldByName(S("Mo_Local")).asString(), S("False"));

        f.DBCB_Euro->click();
        f.DBEdit5->setText(S("usd"));
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(textos(), (QStringList{S("Já Existe Moeda EUR"), S("Código Internacional  já existe")}));
        EXPECT_EQ(q.fieldByName(S("Mo_CodInternac")).asString(), S("USD")) << "left as typed";
        EXPECT_EQ(q.state(), db::DsState::Edit);

        f.DBEdit5->setText(S("gbp"));
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(q.state(), db::DsState::Browse);
    });
    EXPECT_FALSE(valor("Mo_Local", 4).toBool());
    EXPECT_FALSE(valor("Mo_Euro", 4).toBool());

    // The local currency itself, saved again, passes.
    naMoeda("REAL", [&](TF_Moeda& f) {
        clica(f, DBNavigator::nbEdit);
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
    });
    EXPECT_TRUE(valor("Mo_Local", 1).toBool());
}

// The USD flag and an empty international code: rows without a code never
// clash with each other.
TEST_F(MoedaTest, DollarFlagAndEmptyCodes)
{
    moeda(1, "DOLAR AMERICANO", "USD", 2, Dolar);
    moeda(2, "PESO", "ARS", 1);
    naMoeda("PESO", [&](TF_Moeda& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBCB_Dolar->click();
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(textos(), QStringList{S("Já Existe Moeda USD")});
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 0);
    });
    EXPECT_FALSE(valor("Mo_Dolar", 2).toBool());
    EXPECT_TRUE(valor("Mo_CodInternac", 2).isNull());
}

// The currencies the system finds by name or symbol keep both while edited;
// their flags, code and country can still change; the next navigator action
// releases the fields.
TEST_F(MoedaTest, FixedCurrenciesKeepNameAndSymbol)
{
    moeda(1, "DOLAR", "X1", 2);
    moeda(2, "AUSTRAL", "US$", 4);
    moeda(3, "RUPIA", "INR", 3);
    const struct {
        const char* nome;
        const char* codigo;
        bool travado;
    } casos[] = {{"DOLAR", "Z1", true}, {"AUSTRAL", "Z2", true}, {"RUPIA", "Z3", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        naMoeda(c.nome, [&](TF_Moeda& f) {
            clica(f, DBNavigator::nbEdit);
            EXPECT_EQ(f.DBENomeMoeda->isEnabled(), !c.travado);
            EXPECT_EQ(f.DBESiglaMoeda->isEnabled(), !c.travado);
            EXPECT_TRUE(f.DBEdit5->isEnabled());
            f.DBEdit5->setText(S(c.codigo));
            clica(f, DBNavigator::nbPost);
            EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
            EXPECT_TRUE(f.DBENomeMoeda->isEnabled());
            EXPECT_TRUE(f.DBESiglaMoeda->isEnabled());
        });
    }
    EXPECT_EQ(valor("Mo_CodInternac", 2).toString(), S("Z2"));
    EXPECT_EQ(valor("Mo_Nome", 2).toString(), S("AUSTRAL"));
}

// The country button: refused while browsing; a country that already has an
// active currency is refused and the country cleared, so the save asks for a
// country; the currency's own country is no clash; an inactive currency does
// not hold its country.
TEST_F(MoedaTest, OneActiveCurrencyPerCountry)
{
    moeda(1, "REAL", "R$", 1, Local);
    moeda(2, "CRUZEIRO", "CR$", 3, Inativo);
    moeda(3, "MARCO", "DM", 3);
    naMoeda("MARCO", [&](TF_Moeda& f) {
        db::Query& q = dm().qyMoeda;
        f.SB_PaisIncClick();
        EXPECT_EQ(ts.messages().lastText(), S("Tabela no modo Visualizar."));
        EXPECT_EQ(ts.screens().opened().count(S("F_ChamaPre")), 0);

        clica(f, DBNavigator::nbEdit);
        escolhePais("BRA");
        ts.messages().clear();
        f.SB_PaisIncClick();
        EXPECT_EQ(textos(), QStringList{S("Este conjunto já existe:  Moeda/País")});
        EXPECT_EQ(q.fieldByName(S("Mo_CodPais")).asInteger(), 0);
        EXPECT_TRUE(f.E_Pais->text().isEmpty());
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(textos(), QStringList{S("Necessário País")});

        escolhePais("ALE"); // its own country; CRUZEIRO there is inactive
        ts.messages().clear();
        f.SB_PaisIncClick();
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(f.E_Pais->text(), S("ALEMANHA"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);

        // A closed lookup keeps the country.
        clica(f, DBNavigator::nbEdit);
        ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
            c.SB_FecharClick();
            return 0;
        });
        f.SB_PaisIncClick();
        EXPECT_EQ(q.fieldByName(S("Mo_CodPais")).asInteger(), 3);
        clica(f, DBNavigator::nbCancel);
    });
    EXPECT_EQ(valor("Mo_CodPais", 3).toInt(), 3);
    EXPECT_EQ(ts.screens().pending(), 0);
}

// Name and symbol are checked when their field is left: a clash cancels the
// insert or edit; an unchanged field in edit state is not checked.
TEST_F(MoedaTest, NameAndSymbolClashesCancel)
{
    moeda(1, "REAL", "R$", 1, Local);
    moeda(2, "EURO", "EUR", 3, Euro);
    novaMoeda([&](TF_Moeda& f) {
        f.DBESiglaMoeda->setText(S("eur"));
        f.SaidaDoCampo(S("DBESiglaMoeda"));
        EXPECT_EQ(ts.messages().lastText(), S("Sigla já existe\rOperação será Cancelada."));
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Visualizar"));
    });
    naMoeda("EURO", [&](TF_Moeda& f) {
        clica(f, DBNavigator::nbEdit);
        ts.messages().clear();
        f.SaidaDoCampo(S("DBENomeMoeda"));
        EXPECT_EQ(ts.messages().count(), 0);
        f.DBENomeMoeda->setText(S("REAL"));
        f.DBENomeMoeda->setModified(true);
        f.SaidaDoCampo(S("DBENomeMoeda"));
        EXPECT_EQ(ts.messages().lastText(), S("Este Nome já Existe.\rOperação será Cancelada."));
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
    });
    EXPECT_EQ(valor("Mo_Nome", 2).toString(), S("EURO"));
    EXPECT_EQ(moedas(), 2);
}

// Closing with a pending change asks; No keeps the form, Yes cancels.
TEST_F(MoedaTest, ClosingWithAPendingChangeAsks)
{
    moeda(1, "REAL", "R$", 1, Local);
    naMoeda("REAL", [&](TF_Moeda& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBEdit5->setText(S("BRL"));
        ts.messages().answer(ui::mrNo);
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_EQ(ts.messages().lastText(), S("Edição não foi Gravada ou Cancelada.\rDeseja sair ?"));
        ts.messages().answer(ui::mrYes);
        EXPECT_TRUE(f.FormCloseQuery());
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
    });
    EXPECT_TRUE(valor("Mo_CodInternac", 1).isNull());
}

// The export needs no right: three text columns under their headers.
TEST_F(MoedaTest, ExcelWithoutRight)
{
    moeda(1, "REAL", "R$", 1, Local);
    moeda(2, "EURO", "EUR", 3, Euro);
    ts.grantRights({});
    TF_MoedaPre pre;
    ts.screens().add<TF_MoedaProcura>([&](TF_MoedaProcura& l) -> int {
        l.SB_ExcelClick();
        l.SB_CancelClick();
        return 0;
    });
    pesquisa(pre, 3, QString(), 1);
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().count(), 0);
    const QStringList saved = QDir(folder).entryList({S("*.xlsx")}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + S("/") + saved.first()).value(S("cells")).toObject();
    auto cell = [&](const char* a) { return cells.value(S(a)).toObject().value(S("value")).toString(); };
    EXPECT_EQ(cell("A1"), S("Moeda - Procura"));
    EXPECT_EQ(cell("A3"), S("Sigla"));
    EXPECT_EQ(cell("B3"), S("Nome"));
    EXPECT_EQ(cell("C3"), S("País"));
    EXPECT_EQ(cell("A4"), S("EUR"));
    EXPECT_EQ(cell("C4"), S("ALEMANHA"));
    EXPECT_EQ(cells.value(S("B5")).toObject().value(S("format")).toString(), S("@"));
    EXPECT_EQ(cell("B5"), S("REAL"));
    EXPECT_TRUE(cells.value(S("A6")).toObject().isEmpty());
}

TEST_F(MoedaTest, DispatcherOpensTheFilter)
{
    registraCadastros();
    ts.screens().add<TF_MoedaPre>([](TF_MoedaPre&) { return 0; });
    openScreen(S("TF_MoedaPre"));
    EXPECT_EQ(ts.screens().opened(), QStringList{S("F_MoedaPre")});
}
