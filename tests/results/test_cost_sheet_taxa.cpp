// The rate list of a master result sheet: the automatic dollar, euro and
// local rows, the copy of the latest daily rates when the screen opens, and
// the screen's refusals, delete question, close question and swallowed
// Ctrl+Delete; a row saved on another workstation since it was read; on
// both engines.
#include "support/Estacao.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Fin.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "results/U_CostSheetTaxa.h"
#include "session/U_Constantes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int USD = 1;
constexpr int EUR = 2;
constexpr int BRL = 3;
constexpr int GBP = 4;
const QDate kHoje(2026, 3, 10);

class CostSheetTaxaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(kHoje, QTime(9, 0)));
        ts.session().constantes().EdLocSigla = u"R$"_s;
        struct Moeda {
            int codigo;
            const char* sigla;
            bool dolar, euro, local;
        };
        for (const Moeda& m : {Moeda{USD, "US$", true, false, false}, Moeda{EUR, "EUR", false, true, false},
                               Moeda{BRL, "R$", false, false, true}, Moeda{GBP, "GBP", false, false, false}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Euro, Mo_Local) VALUES (:c, :s, :d, :e, :l)"_s,
                        {{u"c"_s, m.codigo},
                         {u"s"_s, QString::fromUtf8(m.sigla)},
                         {u"d"_s, m.dolar},
                         {u"e"_s, m.euro},
                         {u"l"_s, m.local}});
        conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_ResultMoeda) VALUES (70, 7, 1)"_s);
        // The newest date with a dollar rate is not the newest date.
        for (auto [data, usd, eur] : {std::tuple{QDate(2026, 3, 1), 5.1, 6.1}, std::tuple{QDate(2026, 3, 5), 5.2, 0.0},
                                      std::tuple{QDate(2026, 3, 8), 0.0, 6.3}})
            conn().exec(u"INSERT INTO ImpTaxas (Tx_DataDados, Tx_USDFrete, Tx_EURFrete) VALUES (:d, :u, :e)"_s,
                        {{u"d"_s, data}, {u"u"_s, usd}, {u"e"_s, eur}});
        abreSheet();
    }

    void abreSheet() { reopen(ts.session().fin().qyCost, u"SELECT * from S_CostSheet where Cs_Codigo = 70"_s); }
    db::Query& taxas() { return ts.session().fin().qyTxCost; }

    // The list as stored: currency -> rate.
    std::map<int, double> lista()
    {
        std::map<int, double> m;
        db::Query r;
        r.setConnection(&conn());
        r.SQL = QStringList{u"SELECT CsTx_Moeda, CsTx_Taxa from S_CostSheetTaxa where CsTx_CodResult = 70"_s};
        r.open();
        for (; !r.eof(); r.next()) {
            const int moeda = r.fieldByName(u"CsTx_Moeda"_s).asInteger();
            EXPECT_EQ(m.count(moeda), 0u) << "one row per currency";
            m[moeda] = r.fieldByName(u"CsTx_Taxa"_s).asFloat();
        }
        return m;
    }

    // Keys far above those the key generator draws first.
    void taxa(int codigo, int moeda, double valor)
    {
        codigo += 900;
        conn().exec(u"INSERT INTO S_CostSheetTaxa (CsTx_Codigo, CsTx_CodResult, CsTx_Moeda, CsTx_Taxa) "
                    u"VALUES (:c, 70, :m, :t)"_s,
                    {{u"c"_s, codigo}, {u"m"_s, moeda}, {u"t"_s, valor}});
    }

    void fecha() { conn().exec(u"UPDATE S_CostSheet SET Cs_Finaliza = :d"_s, {{u"d"_s, QDate(2026, 2, 1)}}); }

    void abreMoedas() { reopen(ts.session().cad1().qyMoeda, u"SELECT * from A_Moeda order by Mo_Codigo"_s); }

    // Picks a currency in the box as the user does.
    void escolhe(TF_CostSheetTaxa& f, int moeda)
    {
        for (int i = 0; i < f.DBMoeda1->count(); ++i)
            if (f.DBMoeda1->keyAt(i).toInt() == moeda) {
                f.DBMoeda1->setCurrentIndex(i);
                emit f.DBMoeda1->activated(i);
            }
    }
};

// The dollar, euro and local rows once, from the newest import rate that
// has one; the edition "VESK_ECU" gets no dollar row; a closed sheet still
// gets what it lacks; a row present keeps its rate.
TEST_F(CostSheetTaxaTest, DefaultRowsAreAddedOnce)
{
    struct Case {
        QString edicao;
        bool fechada;
        std::map<int, double> antes, depois;
    };
    const Case cases[] = {
        {u"Truck"_s, false, {}, {{USD, 5.2}, {EUR, 6.3}, {BRL, 1}}},
        {u"VESK_ECU"_s, false, {}, {{EUR, 6.3}, {BRL, 1}}},
        {u"Truck"_s, true, {{EUR, 7.0}}, {{USD, 5.2}, {EUR, 7.0}, {BRL, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edicao.toStdString());
        conn().exec(u"DELETE FROM S_CostSheetTaxa"_s);
        conn().exec(u"UPDATE S_CostSheet SET Cs_Finaliza = NULL"_s);
        if (c.fechada)
            fecha();
        int codigo = 100;
        for (auto [moeda, valor] : c.antes)
            taxa(++codigo, moeda, valor);
        abreSheet();
        ts.session().constantes().EdTemp = c.edicao;
        CriaTaxasPadrao();
        EXPECT_EQ(lista(), c.depois);
        CriaTaxasPadrao();
        EXPECT_EQ(lista(), c.depois) << "nothing twice";
    }
    EXPECT_EQ(conn().scalar(u"SELECT CsTx_DataTx FROM S_CostSheetTaxa WHERE CsTx_Moeda = 3"_s).toDate(), kHoje);
}

// Opening the screen copies the currencies of the newest daily-rate header
// the list lacks, a zero rate as it is; a second opening adds nothing.
TEST_F(CostSheetTaxaTest, OpeningCopiesTheLatestDailyRatesOnce)
{
    conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (1, :d)"_s, {{u"d"_s, QDate(2026, 3, 9)}});
    conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (2, :d)"_s, {{u"d"_s, QDate(2026, 3, 1)}});
    for (auto [codigo, cab, moeda, valor] : {std::tuple{1, 1, GBP, 9.0}, std::tuple{2, 2, USD, 5.5},
                                             std::tuple{3, 2, EUR, 0.0}, std::tuple{4, 2, BRL, 1.0}})
        conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES (:c, :t, :m, :v)"_s,
                    {{u"c"_s, codigo}, {u"t"_s, cab}, {u"m"_s, moeda}, {u"v"_s, valor}});
    taxa(1, USD, 5.0);
    fecha();
    const std::map<int, double> esperado{{USD, 5.0}, {EUR, 0.0}, {BRL, 1.0}};
    for (int vez = 0; vez < 2; ++vez) {
        TF_CostSheetTaxa f;
        f.show();
        EXPECT_EQ(lista(), esperado) << textos().join(u"|"_s).toStdString();
        EXPECT_EQ(taxas().recordCount(), 3);
        EXPECT_EQ(f.L_TaxaLOC->text(), u"Taxa R$"_s);
        EXPECT_EQ(f.DBGrid1->model()->headerData(2, Qt::Horizontal).toString(), u"Taxa R$"_s);
    }
    EXPECT_EQ(conn().scalar(u"SELECT CsTx_DataTx FROM S_CostSheetTaxa WHERE CsTx_Moeda = 2"_s).toDate(), kHoje);
}

// A closed sheet refuses adding, editing and deleting by hand.
TEST_F(CostSheetTaxaTest, ClosedSheetRefusesEveryChange)
{
    taxa(1, USD, 5.0);
    fecha();
    TF_CostSheetTaxa f;
    f.show();
    for (void (TF_CostSheetTaxa::*botao)() :
         {&TF_CostSheetTaxa::SB_IncluirClick, &TF_CostSheetTaxa::SB_EditarClick, &TF_CostSheetTaxa::SB_DeleteClick}) {
        ts.messages().clear();
        (f.*botao)();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), u"Existe Finalização Financeira"_s);
        EXPECT_EQ(taxas().state(), db::DsState::Browse);
    }
    EXPECT_EQ(lista(), (std::map<int, double>{{USD, 5.0}}));
}

// Saving asks for a rate, then a currency, and keeps one row per currency
// whether the row is new or its currency is changed.
TEST_F(CostSheetTaxaTest, SaveRefusals)
{
    taxa(1, USD, 5.0);
    taxa(2, EUR, 6.0);
    abreMoedas();
    TF_CostSheetTaxa f;
    f.show();
    ASSERT_EQ(taxas().recordCount(), 2);

    f.SB_IncluirClick();
    EXPECT_EQ(taxas().state(), db::DsState::Insert);
    EXPECT_FALSE(f.SB_Incluir->isEnabled());
    EXPECT_FALSE(f.DBGrid1->isEnabled());
    EXPECT_TRUE(f.SB_Gravar->isEnabled());
    struct Passo {
        int moeda;
        double taxa;
        QString mensagem;
    };
    const Passo passos[] = {
        {GBP, 0, u"Necessário Taxa R$"_s},
        {GBP, -9.5, u"Necessário Taxa R$"_s},
        {0, 9.5, u"Necessário Moeda"_s},
        {EUR, 9.5, u"Existe Taxa EUR"_s},
    };
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.mensagem.toStdString());
        ts.messages().clear();
        taxas().fieldByName(u"CsTx_Moeda"_s).setAsInteger(0);
        if (p.moeda)
            escolhe(f, p.moeda);
        taxas().fieldByName(u"CsTx_Taxa"_s).setAsFloat(p.taxa);
        f.SB_GravarClick();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), p.mensagem);
        EXPECT_EQ(taxas().state(), db::DsState::Insert);
    }
    escolhe(f, GBP);
    f.SB_GravarClick();
    EXPECT_EQ(taxas().state(), db::DsState::Browse);
    EXPECT_EQ(lista(), (std::map<int, double>{{USD, 5.0}, {EUR, 6.0}, {GBP, 9.5}}));
    EXPECT_EQ(conn().scalar(u"SELECT CsTx_DataTx FROM S_CostSheetTaxa WHERE CsTx_Moeda = 4"_s).toDate(), kHoje);

    // Changing the euro row into the dollar is refused; its own currency is not.
    ASSERT_TRUE(taxas().locate(u"CsTx_Moeda"_s, {EUR}));
    f.SB_EditarClick();
    ASSERT_EQ(taxas().state(), db::DsState::Edit);
    escolhe(f, USD);
    ts.messages().clear();
    f.SB_GravarClick();
    EXPECT_EQ(ts.messages().lastText(), u"Existe Taxa US$"_s);
    EXPECT_EQ(taxas().state(), db::DsState::Edit);
    escolhe(f, EUR);
    taxas().fieldByName(u"CsTx_Taxa"_s).setAsFloat(6.5);
    ts.messages().clear();
    f.SB_GravarClick();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(lista(), (std::map<int, double>{{USD, 5.0}, {EUR, 6.5}, {GBP, 9.5}}));
}

// Deleting asks first and No keeps the row; the close question while a row
// is pending; Ctrl+Delete in the grid does nothing.
TEST_F(CostSheetTaxaTest, DeleteQuestionCloseQuestionAndCtrlDelete)
{
    taxa(1, USD, 5.0);
    taxa(2, EUR, 6.0);
    TF_CostSheetTaxa f;
    f.show();
    ASSERT_TRUE(taxas().locate(u"CsTx_Moeda"_s, {EUR}));
    ts.messages().answer(ui::mrNo);
    f.SB_DeleteClick();
    EXPECT_EQ(ts.messages().lastText(), u"Deletar registro selecionado ?"_s);
    EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::OkNo);
    EXPECT_EQ(lista().size(), 2u);
    ts.messages().answer(ui::mrOk);
    f.SB_DeleteClick();
    EXPECT_EQ(lista(), (std::map<int, double>{{USD, 5.0}}));
    EXPECT_EQ(taxas().recordCount(), 1);

    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(static_cast<QObject&>(f).eventFilter(f.DBGrid1, &del));

    f.SB_EditarClick();
    ts.messages().clear();
    ts.messages().answer(ui::mrNo);
    f.close();
    EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\r\rDeseja sair ?"_s);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(taxas().state(), db::DsState::Edit);
    ts.messages().answer(ui::mrYes);
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(taxas().state(), db::DsState::Browse);
}

// Both rate lists name the edit and the delete of their tool bar alike, and
// centre the date and the currency.
TEST_F(CostSheetTaxaTest, TheToolBarsHintsAndTheCentredColumns)
{
    TF_CostSheetTaxa master;
    TF_Cost_ServTx servico;
    for (TF_CostSheetTaxa* f : {&master, static_cast<TF_CostSheetTaxa*>(&servico)}) {
        EXPECT_EQ(f->SB_Incluir->toolTip(), u"Incluir novo registro"_s);
        EXPECT_EQ(f->SB_Editar->toolTip(), u"Editar registro selecionado"_s);
        EXPECT_EQ(f->SB_Delete->toolTip(), u"Deletar registro selecionado"_s);
        for (int coluna : {0, 1})
            EXPECT_NE(dynamic_cast<ui::CentredDelegate*>(f->DBGrid1->itemDelegateForColumn(coluna)), nullptr);
        EXPECT_EQ(dynamic_cast<ui::CentredDelegate*>(f->DBGrid1->itemDelegateForColumn(2)), nullptr);
    }
}

// Both workstations read the list; A changes the dollar row into the pound,
// then B, whose copy still reads the dollar, types the rate: B is refused in
// the words of a row saved elsewhere, the row stays A's (never the pound at
// the rate typed for the dollar) and B's list shows it. A workstation saving
// its own row twice in a row is not refused.
TEST_F(CostSheetTaxaTest, ARowSavedOnAnotherWorkstationSinceItWasReadIsNotMixed)
{
    taxa(1, USD, 5.0);
    abreMoedas();
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    auto telaB = b.faz([&] {
        reopen(b.session().fin().qyCost, u"SELECT * from S_CostSheet where Cs_Codigo = 70"_s);
        auto f = std::make_unique<TF_CostSheetTaxa>();
        f->show();
        return f;
    });
    TF_CostSheetTaxa telaA;
    telaA.show();

    telaA.SB_EditarClick();
    escolhe(telaA, GBP);
    telaA.SB_Gravar->click();
    ASSERT_EQ(textos(), QStringList{});
    b.faz([&] {
        telaB->SB_EditarClick();
        b.session().fin().qyTxCost.fieldByName(u"CsTx_Taxa"_s).setAsFloat(5.5);
        telaB->SB_Gravar->click();
        EXPECT_EQ(b.session().fin().qyTxCost.fieldByName(u"CsTx_Moeda"_s).asInteger(), GBP) << "the list as stored";
    });
    EXPECT_EQ(b.textos(), QStringList{testsupport::kServerError + u"Update failed"_s});
    EXPECT_EQ(lista(), (std::map<int, double>{{GBP, 5.0}}));

    for (double valor : {5.25, 5.75}) {
        telaA.SB_EditarClick();
        taxas().fieldByName(u"CsTx_Taxa"_s).setAsFloat(valor);
        telaA.SB_Gravar->click();
        EXPECT_EQ(textos(), QStringList{});
        EXPECT_EQ(lista(), (std::map<int, double>{{GBP, valor}}));
    }
    b.faz([&] { telaB.reset(); });
}

} // namespace
