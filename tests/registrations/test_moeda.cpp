// Currencies: the filter, the list and the edit form, through their members
// and handlers, with the rows they leave in the database and the messages shown.
#include "support/Python.h"
#include "support/TestSession.h"

#include "lookups/U_ChamaPre.h"
#include "lookups/U_ChamaProcura.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_Moeda.h"
#include "registrations/U_MoedaPre.h"
#include "registrations/U_MoedaProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDir>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::TestSession;

namespace {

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
        folder = ts.folder() + u"/exports"_s;
        ts.session().settings().setValue(u"paths/export"_s, folder);
        ts.session().settings().setValue(u"excel/open"_s, false);
        ts.session().constantes().ENome = u"JOANA"_s;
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
        conn().exec(u"INSERT INTO Bandeira (Codigo, Pais) VALUES (:c, :p)"_s, {{u"c"_s, codigo}, {u"p"_s, QString::fromUtf8(nome)}});
    }

    // Fixture keys stay clear of the keys the screens draw: a PostgreSQL
    // sequence was set when the schema was made, before these rows.
    static constexpr int kChave = 100;

    enum Papel { Nenhum, Local, Dolar, Euro, Inativo };
    void moeda(int codigo, const char* nome, const char* sigla, int pais, Papel papel = Nenhum,
               const char* internacional = "")
    {
        codigo += kChave;
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Nome, Mo_Sigla, Mo_CodInternac, Mo_CodPais, Mo_Local, "
                      u"Mo_Dolar, Mo_Euro, Mo_Inativo) VALUES (:c, :n, :s, :i, :p, :l, :d, :e, :x)"_s,
                    {{u"c"_s, codigo},
                     {u"n"_s, QString::fromUtf8(nome)},
                     {u"s"_s, QString::fromUtf8(sigla)},
                     {u"i"_s, *internacional ? QVariant(QString::fromUtf8(internacional)) : QVariant()},
                     {u"p"_s, pais},
                     {u"l"_s, papel == Local},
                     {u"d"_s, papel == Dolar},
                     {u"e"_s, papel == Euro},
                     {u"x"_s, papel == Inativo}});
    }
    QVariant valor(const char* coluna, int codigo)
    {
        return conn().scalar(u"SELECT "_s + QString::fromUtf8(coluna) + u" FROM A_Moeda WHERE Mo_Codigo = :c"_s,
                             {{u"c"_s, codigo + kChave}});
    }
    int moedas() { return conn().scalar(u"SELECT COUNT(*) FROM A_Moeda"_s).toInt(); }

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
            EXPECT_EQ(c.EditParam->text(), u"pais"_s);
            EXPECT_EQ(c.windowTitle(), u"País"_s);
            c.EditNome->setText(QString::fromUtf8(nome));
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
        pesquisa(pre, 0, QString::fromUtf8(nome));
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
    EXPECT_EQ(f.windowTitle(), u"Cadastro - Moeda"_s);
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    ASSERT_EQ(f.RG_Pesquisar->count(), 4);
    const char* itens[] = {"Nome", "Sigla", "País", "Todos"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.RG_Pesquisar->itemText(i), QString::fromUtf8(itens[i]));
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 3);
    EXPECT_EQ(f.RG_Ordenar->count(), 2);
    EXPECT_EQ(f.RG_Ordenar->itemText(1), u"Sigla"_s);
    EXPECT_EQ(f.RG_Ordenar->itemIndex(), 0);
    EXPECT_EQ(f.GB_Digita->title(), u"Todos"_s);
    EXPECT_EQ(f.Edit1->text(), u"TODOS"_s);
    EXPECT_TRUE(f.Edit1->isReadOnly());
    EXPECT_FALSE(f.SB_Pega->isEnabled());

    TF_MoedaProcura l;
    EXPECT_EQ(l.Label1->text(), u"Digite Nome"_s);
    ASSERT_EQ(l.DBGrid1->columns().size(), 3u);
    EXPECT_EQ(l.DBGrid1->columns()[0].field, u"Mo_Sigla"_s);
    EXPECT_EQ(l.DBGrid1->columns()[2].title, u"País"_s);
    EXPECT_FALSE(l.SB_Excel->isHidden());

    TF_Moeda e;
    EXPECT_EQ(e.windowTitle(), u"Moeda"_s);
    EXPECT_EQ(e.SB_PaisInc->text(), u"País"_s);
    EXPECT_EQ(e.SB_PaisInc->toolTip(), u"Definir País"_s);
    EXPECT_EQ(e.DBCB_Local->text(), u"Nacional"_s);
    EXPECT_EQ(e.DBCB_Dolar->text(), u"USD"_s);
    EXPECT_EQ(e.DBCB_Euro->text(), u"EUR"_s);
    EXPECT_EQ(e.DBCB_Inativo->text(), u"INATIVO"_s);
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
        EXPECT_EQ(l.windowTitle(), u"Moeda - Procura"_s);
        EXPECT_EQ(l.EditParam->text(), u"nome"_s);
        EXPECT_EQ(l.LabPesquisa->text(), u"Pesquisa: DOLAR"_s);
        EXPECT_EQ(l.LabOrdena->text(), u"Ordenado por Sigla"_s);
        QAbstractItemModel* m = l.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            siglas << m->index(r, 0).data().toString() + u"/"_s + m->index(r, 2).data().toString();
        l.Edit1->setText(u"dolar a"_s);
        EXPECT_EQ(dm().qyMoeda.fieldByName(u"Mo_Sigla"_s).asString(), u"USD"_s);
        l.SB_ConfirmaClick();
        return 1;
    });
    QString aberta;
    ts.screens().add<TF_Moeda>([&](TF_Moeda& f) -> int {
        aberta = f.DBENomeMoeda->text();
        EXPECT_EQ(f.E_Pais->text(), u"ESTADOS UNIDOS"_s);
        EXPECT_EQ(f.Label3->text(), u"Código Internacional"_s);
        return 0;
    });
    pesquisa(pre, 0, u"DOLAR"_s, 1);
    pre.SB_OKClick();
    EXPECT_EQ(siglas, (QStringList{u"CAD/JAPAO"_s, u"USD/ESTADOS UNIDOS"_s}));
    EXPECT_EQ(aberta, u"DOLAR AMERICANO"_s);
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
    pesquisa(pre, 0, u""_s);
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
    EXPECT_TRUE(ts.screens().opened().isEmpty());

    int linhas = 0;
    ts.screens().add<TF_MoedaProcura>([&](TF_MoedaProcura& l) -> int {
        linhas = l.DBGrid1->model()->rowCount();
        l.SB_CancelClick();
        return 0;
    });
    pesquisa(pre, 1, u""_s, 1);
    pre.SB_OKClick();
    EXPECT_EQ(linhas, 2);

    ts.screens().add<TF_MoedaProcura>([&](TF_MoedaProcura& l) -> int {
        EXPECT_EQ(l.EditParam->text(), u""_s);
        l.Edit1->setText(u"R"_s);
        EXPECT_EQ(dm().qyMoeda.fieldByName(u"Mo_Nome"_s).asString(), u"EURO"_s) << "the list does not move";
        l.SB_CancelClick();
        return 0;
    });
    pesquisa(pre, 3);
    pre.SB_OKClick();

    ts.messages().clear();
    pesquisa(pre, 1, u"XX"_s);
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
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
    EXPECT_EQ(pre.EdCod->text(), u"1"_s);
    EXPECT_EQ(pre.Edit1->text(), u"BRASIL"_s);
    EXPECT_TRUE(pre.SB_Pega->isEnabled());
    EXPECT_EQ(pre.SB_Pega->toolTip(), u"País"_s);
    QStringList nomes;
    ts.screens().add<TF_MoedaProcura>([&](TF_MoedaProcura& l) -> int {
        EXPECT_EQ(l.EditParam->text(), u"pais"_s);
        QAbstractItemModel* m = l.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            nomes << m->index(r, 1).data().toString();
        l.SB_CancelClick();
        return 0;
    });
    pre.SB_OKClick();
    EXPECT_EQ(nomes, (QStringList{u"CRUZEIRO"_s, u"REAL"_s}));

    // The lookup closed without a choice: no code, and the search asks for one.
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        c.SB_FecharClick();
        return 0;
    });
    pre.SB_PegaClick();
    EXPECT_TRUE(pre.EdCod->text().isEmpty());
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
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
        EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);

        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Insert);
        for (const char* c : {"Mo_Local", "Mo_Dolar", "Mo_Euro", "Mo_Inativo"})
            EXPECT_EQ(dm().qyMoeda.fieldByName(QString::fromUtf8(c)).asString(), u"False"_s) << c;
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Incluir"_s);

        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        f.DBENomeMoeda->setText(u"iene"_s);
        clica(f, DBNavigator::nbPost);
        f.DBESiglaMoeda->setText(u"jpy"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(textos(), (QStringList{u"Necessário Nome"_s, u"Necessário Sigla"_s, u"Necessário País"_s}));
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Insert);

        escolhePais("JAP");
        f.SB_PaisIncClick();
        EXPECT_EQ(f.E_Pais->text(), u"JAPAO"_s);
        f.DBEdit5->setText(u"jpy"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        EXPECT_EQ(f.E_Pais->text(), u"JAPAO"_s);
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_FALSE(dm().qyMoeda.active()) << "closed when the form opened by Incluir closes";
    ASSERT_EQ(moedas(), 2);
    const int codigo = conn().scalar(u"SELECT Mo_Codigo FROM A_Moeda WHERE Mo_Nome = 'IENE'"_s).toInt();
    EXPECT_GT(codigo, 0);
    EXPECT_NE(codigo, 1 + kChave);
    auto ieneValor = [&](const char* coluna) {
        return conn().scalar(u"SELECT "_s + QString::fromUtf8(coluna) + u" FROM A_Moeda WHERE Mo_Codigo = :c"_s, {{u"c"_s, codigo}});
    };
    EXPECT_EQ(ieneValor("Mo_Sigla").toString(), u"JPY"_s);
    EXPECT_EQ(ieneValor("Mo_CodInternac").toString(), u"JPY"_s);
    EXPECT_EQ(ieneValor("Mo_CodPais").toInt(), 4);
    EXPECT_EQ(ieneValor("Mo_Usuario").toString(), u"JOANA"_s);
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
        EXPECT_EQ(q.fieldByName(u"Mo_Dolar"_s).asString(), u"True"_s) << "browsing: nothing changes";
        EXPECT_EQ(q.fieldByName(u"Mo_Local"_s).asString(), u"False"_s);
        clica(f, DBNavigator::nbEdit);
        f.DBCB_Local->click();
        EXPECT_EQ(q.fieldByName(u"Mo_Local"_s).asString(), u"True"_s);
        EXPECT_EQ(q.fieldByName(u"Mo_Dolar"_s).asString(), u"False"_s);
        f.DBCB_Inativo->click();
        EXPECT_EQ(q.fieldByName(u"Mo_Inativo"_s).asString(), u"True"_s);
        EXPECT_EQ(q.fieldByName(u"Mo_Local"_s).asString(), u"False"_s);
        f.DBCB_Inativo->click(); // cleared: nothing else
        EXPECT_EQ(q.fieldByName(u"Mo_Inativo"_s).asString(), u"False"_s);
        EXPECT_EQ(q.fieldByName(u"Mo_Local"_s).asString(), u"False"_s);
        EXPECT_EQ(q.fieldByName(u"Mo_Euro"_s).asString(), u"False"_s);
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
        EXPECT_EQ(textos(), QStringList{u"Já Existe Moeda Local"_s});
        EXPECT_EQ(q.state(), db::DsState::Edit);
        EXPECT_EQ(q.fieldByName(u"Mo_Local"_s).asString(), u"False"_s);

        f.DBCB_Euro->click();
        f.DBEdit5->setText(u"usd"_s);
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(textos(), (QStringList{u"Já Existe Moeda EUR"_s, u"Código Internacional  já existe"_s}));
        EXPECT_EQ(q.fieldByName(u"Mo_CodInternac"_s).asString(), u"USD"_s) << "left as typed";
        EXPECT_EQ(q.state(), db::DsState::Edit);

        f.DBEdit5->setText(u"gbp"_s);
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
        EXPECT_EQ(textos(), QStringList{u"Já Existe Moeda USD"_s});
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
            f.DBEdit5->setText(QString::fromUtf8(c.codigo));
            clica(f, DBNavigator::nbPost);
            EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
            EXPECT_TRUE(f.DBENomeMoeda->isEnabled());
            EXPECT_TRUE(f.DBESiglaMoeda->isEnabled());
        });
    }
    EXPECT_EQ(valor("Mo_CodInternac", 2).toString(), u"Z2"_s);
    EXPECT_EQ(valor("Mo_Nome", 2).toString(), u"AUSTRAL"_s);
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
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
        EXPECT_EQ(ts.screens().opened().count(u"F_ChamaPre"_s), 0);

        clica(f, DBNavigator::nbEdit);
        escolhePais("BRA");
        ts.messages().clear();
        f.SB_PaisIncClick();
        EXPECT_EQ(textos(), QStringList{u"Este conjunto já existe:  Moeda/País"_s});
        EXPECT_EQ(q.fieldByName(u"Mo_CodPais"_s).asInteger(), 0);
        EXPECT_TRUE(f.E_Pais->text().isEmpty());
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(textos(), QStringList{u"Necessário País"_s});

        escolhePais("ALE"); // its own country; CRUZEIRO there is inactive
        ts.messages().clear();
        f.SB_PaisIncClick();
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(f.E_Pais->text(), u"ALEMANHA"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);

        // A closed lookup keeps the country.
        clica(f, DBNavigator::nbEdit);
        ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
            c.SB_FecharClick();
            return 0;
        });
        f.SB_PaisIncClick();
        EXPECT_EQ(q.fieldByName(u"Mo_CodPais"_s).asInteger(), 3);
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
        f.DBESiglaMoeda->setText(u"eur"_s);
        f.SaidaDoCampo(u"DBESiglaMoeda"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Sigla já existe\rOperação será Cancelada."_s);
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
    });
    naMoeda("EURO", [&](TF_Moeda& f) {
        clica(f, DBNavigator::nbEdit);
        ts.messages().clear();
        f.SaidaDoCampo(u"DBENomeMoeda"_s);
        EXPECT_EQ(ts.messages().count(), 0);
        f.DBENomeMoeda->setText(u"REAL"_s);
        f.DBENomeMoeda->setModified(true);
        f.SaidaDoCampo(u"DBENomeMoeda"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Este Nome já Existe.\rOperação será Cancelada."_s);
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
    });
    EXPECT_EQ(valor("Mo_Nome", 2).toString(), u"EURO"_s);
    EXPECT_EQ(moedas(), 2);
}

// Closing with a pending change asks; No keeps the form, Yes cancels.
TEST_F(MoedaTest, ClosingWithAPendingChangeAsks)
{
    moeda(1, "REAL", "R$", 1, Local);
    naMoeda("REAL", [&](TF_Moeda& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBEdit5->setText(u"BRL"_s);
        ts.messages().answer(ui::mrNo);
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
        ts.messages().answer(ui::mrYes);
        EXPECT_TRUE(f.FormCloseQuery());
        EXPECT_EQ(dm().qyMoeda.state(), db::DsState::Browse);
    });
    EXPECT_TRUE(valor("Mo_CodInternac", 1).isNull());
}

// The export needs right 21: without it nothing is written; with it three
// text columns under their headers.
TEST_F(MoedaTest, ExcelNeedsRight21)
{
    moeda(1, "REAL", "R$", 1, Local);
    moeda(2, "EURO", "EUR", 3, Euro);
    for (bool direito : {false, true}) {
        SCOPED_TRACE(direito);
        if (direito)
            ts.grantRights({21});
        else
            ts.grantRights({});
        ts.messages().clear();
        TF_MoedaPre pre;
        ts.screens().add<TF_MoedaProcura>([&](TF_MoedaProcura& l) -> int {
            l.SB_ExcelClick();
            l.SB_CancelClick();
            return 0;
        });
        pesquisa(pre, 3, QString(), 1);
        pre.SB_OKClick();
        if (!direito) {
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (21)"_s);
            EXPECT_TRUE(QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files).isEmpty());
        }
    }
    EXPECT_EQ(ts.messages().count(), 0);
    const QStringList saved = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + u"/"_s + saved.first()).value(u"cells"_s).toObject();
    auto cell = [&](const char* a) { return cells.value(QString::fromUtf8(a)).toObject().value(u"value"_s).toString(); };
    EXPECT_EQ(cell("A1"), u"Moeda - Procura"_s);
    EXPECT_EQ(cell("A3"), u"Sigla"_s);
    EXPECT_EQ(cell("B3"), u"Nome"_s);
    EXPECT_EQ(cell("C3"), u"País"_s);
    EXPECT_EQ(cell("A4"), u"EUR"_s);
    EXPECT_EQ(cell("C4"), u"ALEMANHA"_s);
    EXPECT_EQ(cells.value(u"B5"_s).toObject().value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(cell("B5"), u"REAL"_s);
    EXPECT_TRUE(cells.value(u"A6"_s).toObject().isEmpty());
}

TEST_F(MoedaTest, DispatcherOpensTheFilter)
{
    registraCadastros();
    ts.screens().add<TF_MoedaPre>([](TF_MoedaPre&) { return 0; });
    openScreen(u"TF_MoedaPre"_s);
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_MoedaPre"_s});
}
