// The master result sheet screen: the opening (a new sheet in US dollars,
// an open sheet worked out again and saved without stamp or history, a
// closed or audited one left as stored), the rights of its navigator and of
// the close date, the save's stamp and history row in one unit with the
// post, a stale save refused, the movement, P/L, receipts and closing
// answers, the print and PDF of what the screen shows, and the workbook with
// the linked sea-import houses; on both engines.
#include "AberturaFolha.h"
#include "support/Copias.h"
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"
#include "support/Python.h"
#include "support/ScreenStandIn.h"

#include "data/U_DM_Fin.h"
#include "history/HistoryService.h"
#include "platform/report/Output.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "results/U_CostSheet.h"
#include "results/U_CostSheetDetalhe.h"
#include "results/U_CostSheetTaxa.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "data/U_DM_Truck.h"

#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::kServerError;

namespace {

const QDateTime kAgora(QDate(2025, 6, 10), QTime(9, 45, 20));
constexpr int kMaster = 12;

// What the trucking editor does first: both master queries on the master.
void posicionaMaster(int master)
{
    db::Query& truck = session().truck().qyMaster;
    truck.close();
    truck.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo = :pp1"_s};
    truck.paramByName(u"pp1"_s).setAsInteger(master);
    truck.open();
    db::Query& fin = session().fin().qyMaster;
    fin.close();
    fin.SQL = QStringList{u"SELECT"_s,
                          u"Mat_Codigo,    Mat_SaidaRealDt, Mat_OriTranspNome,"_s,
                          u"Mat_NrMaster,  Mat_AgenteNome,  Mat_OriPortoNome,"_s,
                          u"Mat_RefMaster, Mat_OriTermNome"_s,
                          u"from S_TruckMaster"_s,
                          u"where Mat_Codigo = :pp1"_s};
    fin.paramByName(u"pp1"_s).setAsInteger(master);
    fin.open();
}

// A navigator button pressed as the user does: a stop ends it quietly.
void aperta(TF_CostSheet& f, ui::DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

// The master's queries and TDM_Fin.qyCost on its sheet, as the sheet screen
// leaves them for the P/L detail.
db::Query& posicionaSheet()
{
    posicionaMaster(kMaster);
    db::Query& c = session().fin().qyCost;
    c.close();
    c.SQL = QStringList{u"SELECT * from S_CostSheet"_s, u"where Cs_CodMaster = :ppCod"_s};
    c.paramByName(u"ppCod"_s).setAsInteger(kMaster);
    c.open();
    return c;
}

// The current workstation audits the master's sheet through the P/L detail.
void auditaSheet(const QDate& dia)
{
    db::Query& c = posicionaSheet();
    TF_CostSheetDetalhe pl;
    ui::runGuarded([&] { pl.DBNavigator1->BtnClick(ui::DBNavigator::nbEdit); });
    c.fieldByName(u"Cs_Auditoria"_s).setAsDate(dia);
    ui::runGuarded([&] { pl.DBNavigator1->BtnClick(ui::DBNavigator::nbPost); });
    c.close();
}

// The screen as the current workstation opens it: shown, its opening run.
std::unique_ptr<TF_CostSheet> abreSheet()
{
    posicionaMaster(kMaster);
    auto f = std::make_unique<TF_CostSheet>();
    f->FormShow();
    return f;
}

class CostSheetScreenTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"ANA"_s;
        history::install(&servico);
        TF_Indisponivel::clearRecords();
        struct Moeda {
            int codigo;
            const char* sigla;
            bool dolar, euro, local;
        };
        for (const Moeda& m : {Moeda{1, "US$", true, false, false}, Moeda{2, "EUR", false, true, false},
                               Moeda{3, "R$", false, false, true}, Moeda{4, "GBP", false, false, false}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Euro, Mo_Local) "
                        u"VALUES (:c, :s, :d, :e, :l)"_s,
                        {{u"c"_s, m.codigo}, {u"s"_s, QString::fromUtf8(m.sigla)}, {u"d"_s, m.dolar},
                         {u"e"_s, m.euro}, {u"l"_s, m.local}});
        // The import freight rates seed the sheet's dollar and euro rows.
        conn().exec(u"INSERT INTO ImpTaxas (Tx_DataDados, Tx_USDFrete, Tx_EURFrete) VALUES (:d, 5, 6)"_s,
                    {{u"d"_s, QDate(2025, 6, 1)}});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_NrMaster, Mat_TipoExpImp, "
                    u"Mat_AgenteNome, Mat_OriPortoNome) VALUES (12, '25/00012', 'DOC-77', 'nac', 'AGENTE SUL', "
                    u"'CURITIBA')"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_Cubagem) VALUES (21, 12, 1.5)"_s);
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Pgto) "
                    u"VALUES (1, 21, 100, 1, 'COLLECT')"_s);
    }
    void TearDown() override
    {
        history::install(nullptr);
        ModuleTest::TearDown();
    }

    db::Query& cost() { return ts.session().fin().qyCost; }

    std::unique_ptr<db::Query> sheet() { return readRow(conn(), u"S_CostSheet"_s, u"Cs_CodMaster"_s, kMaster); }
    double campo(const char* coluna) { return sheet()->fieldByName(QLatin1String(coluna)).asFloat(); }
    int historicos()
    {
        return conn().scalar(u"SELECT COUNT(*) FROM S_ChangeMaster WHERE Cha_Unit = 'U_CostSheet'"_s).toInt();
    }
    // The sheet made by a first opening, with the house's freight at `frete`.
    void criaSheet()
    {
        abreSheet();
        ts.messages().clear();
    }
    void mudaFrete(double frete)
    {
        conn().exec(u"UPDATE S_Adicional SET Adc_Tx1VlrOri = :v WHERE Adc_Codigo = 1"_s, {{u"v"_s, frete}});
    }

    history::Servico servico;
};

// A master without a sheet: the sheet is made in the currency flagged as the
// dollar, worked out and saved at once, without stamp or history; with no
// currency flagged it gets currency 0 and opens in edit after the stop.
TEST_F(CostSheetScreenTest, AMasterWithoutASheetGetsOneSavedAtOnce)
{
    {
        auto f = abreSheet();
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_EQ(cost().state(), db::DsState::Browse);
        auto row = sheet();
        ASSERT_GT(row->fieldByName(u"Cs_Codigo"_s).asInteger(), 0);
        EXPECT_EQ(row->fieldByName(u"Cs_ResultMoeda"_s).asInteger(), 1);
        EXPECT_TRUE(text::sameCents(row->fieldByName(u"Cs_HoTotais"_s).asFloat(), 100));
        EXPECT_TRUE(text::sameCents(row->fieldByName(u"Cs_ResultValor"_s).asFloat(), 100));
        EXPECT_TRUE(row->fieldByName(u"Cs_Usuario"_s).isNull());
        EXPECT_TRUE(row->fieldByName(u"Cs_UsuData"_s).isNull());
        EXPECT_TRUE(row->fieldByName(u"Cs_UsuHora"_s).isNull());
        EXPECT_EQ(historicos(), 0);
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_CostSheetTaxa"_s).toInt(), 3) << "dollar, euro and local";
        EXPECT_EQ(f->StatusPanel[1]->text(), u"Visualizar"_s);
        EXPECT_EQ(f->L_Frete_2->text(), u"AGENC. FRETE"_s);
        EXPECT_EQ(f->L_Pedag_4->text(), u"CUSTO"_s);
        EXPECT_EQ(f->SB_PL->text(), u"P/L  R$"_s);
    }

    conn().exec(u"DELETE FROM S_CostSheet"_s);
    conn().exec(u"UPDATE A_Moeda SET Mo_Dolar = :f"_s, {{u"f"_s, false}});
    ts.messages().clear();
    auto f = abreSheet();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Moeda"_s);
    EXPECT_EQ(cost().state(), db::DsState::Edit);
    auto row = sheet();
    EXPECT_EQ(row->fieldByName(u"Cs_ResultMoeda"_s).asInteger(), 0);
    EXPECT_EQ(row->fieldByName(u"Cs_HoTotais"_s).asFloat(), 0) << "nothing worked out was saved";
}

// The day's rates are in the sheet's list from its first opening: a house
// charge in a currency only they give is worked out at once (70 GBP at 10
// is 140 US$ at 5), without the rate screen opened first.
TEST_F(CostSheetScreenTest, TheFirstOpeningTakesTheDaysRatesSoTheSheetWorksOut)
{
    conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (1, :d)"_s, {{u"d"_s, QDate(2025, 6, 9)}});
    conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES (1, 1, 4, 10)"_s);
    conn().exec(u"UPDATE S_Adicional SET Adc_Tx1VlrOri = 70, Adc_Tx1Md = 4 WHERE Adc_Codigo = 1"_s);
    auto f = abreSheet();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(cost().state(), db::DsState::Browse);
    EXPECT_EQ(conn().scalar(u"SELECT CsTx_Taxa FROM S_CostSheetTaxa WHERE CsTx_Moeda = 4"_s).toDouble(), 10);
    EXPECT_TRUE(text::sameCents(campo("Cs_HoTotais"), 140)) << campo("Cs_HoTotais");
}

// A day's rate no money field holds is not copied: the opening stops on the
// missing rate of the house charge instead of on the value.
TEST_F(CostSheetScreenTest, AnUnusableDailyRateIsNotCopiedAndTheOpeningStopsOnTheMissingRate)
{
    conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (1, :d)"_s, {{u"d"_s, QDate(2025, 6, 9)}});
    conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES (1, 1, 4, 1e308)"_s);
    conn().exec(u"UPDATE S_Adicional SET Adc_Tx1VlrOri = 70, Adc_Tx1Md = 4 WHERE Adc_Codigo = 1"_s);
    auto f = abreSheet();
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(ts.messages().lastText().startsWith(u"HOUSE:  Não há taxa para moeda (GBP)"_s))
        << ts.messages().lastText().toStdString();
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_CostSheetTaxa WHERE CsTx_Moeda = 4"_s).toInt(), 0);
    EXPECT_EQ(campo("Cs_HoTotais"), 0) << "nothing worked out was saved";
}

// Reopening after a house charge changed: an open sheet stores the new
// figures; a closed one and an audited one keep theirs and only get back the
// default rate they lack.
TEST_F(CostSheetScreenTest, OnlyAnOpenUnauditedSheetIsWorkedOutAgainAtOpening)
{
    struct Caso {
        const char* caso;
        const char* coluna; // the date set before reopening, or null
        double esperado;
    };
    const Caso casos[] = {
        {"open", nullptr, 250},
        {"closed", "Cs_Finaliza", 100},
        {"audited, not closed", "Cs_Auditoria", 100},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        conn().exec(u"DELETE FROM S_CostSheet"_s);
        conn().exec(u"DELETE FROM S_CostSheetTaxa"_s);
        mudaFrete(100);
        criaSheet();
        if (c.coluna)
            conn().exec(u"UPDATE S_CostSheet SET %1 = :d"_s.arg(QLatin1String(c.coluna)), {{u"d"_s, QDate(2025, 6, 2)}});
        conn().exec(u"DELETE FROM S_CostSheetTaxa WHERE CsTx_Moeda = 2"_s);
        mudaFrete(250);
        auto f = abreSheet();
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_EQ(cost().state(), db::DsState::Browse);
        EXPECT_TRUE(text::sameCents(campo("Cs_HoTotais"), c.esperado)) << campo("Cs_HoTotais");
        EXPECT_TRUE(sheet()->fieldByName(u"Cs_Usuario"_s).isNull());
        EXPECT_EQ(historicos(), 0);
        EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_CostSheetTaxa WHERE CsTx_Moeda = 2"_s).toInt(), 1);
    }
}

// Each right is asked by the handler that acts: the navigator's edit of a
// closed or audited sheet, and entering the close date while editing.
TEST_F(CostSheetScreenTest, TheRightsOfEditAndOfTheCloseDate)
{
    criaSheet();
    struct Caso {
        const char* caso;
        bool fechado, auditado;
        std::initializer_list<int> direitos;
        QString recusa; // empty: the edit starts
    };
    const Caso casos[] = {
        {"closed without 30", true, false, {29, 40}, u"Necessário autorização. (30)"_s},
        {"closed with 30", true, false, {30}, {}},
        {"audited without 40", false, true, {29, 30}, u"Necessário autorização. (40)"_s},
        {"closed and audited with 30 only", true, true, {30}, u"Necessário autorização. (40)"_s},
        {"closed and audited with both", true, true, {30, 40}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        conn().exec(u"UPDATE S_CostSheet SET Cs_Finaliza = :f, Cs_Auditoria = :a"_s,
                    {{u"f"_s, c.fechado ? QVariant(QDate(2025, 6, 2)) : QVariant()},
                     {u"a"_s, c.auditado ? QVariant(QDate(2025, 6, 3)) : QVariant()}});
        ts.grantRights(c.direitos);
        auto f = abreSheet();
        ts.messages().clear();
        aperta(*f, ui::DBNavigator::nbEdit);
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(ts.messages().count(), 0);
            EXPECT_EQ(cost().state(), db::DsState::Edit);
        } else {
            EXPECT_EQ(ts.messages().lastText(), c.recusa);
            EXPECT_EQ(cost().state(), db::DsState::Browse);
        }
    }

    // The close date, while editing, only with right 29.
    conn().exec(u"UPDATE S_CostSheet SET Cs_Finaliza = NULL, Cs_Auditoria = NULL"_s);
    for (bool com29 : {false, true}) {
        SCOPED_TRACE(com29 ? "with 29" : "without 29");
        ts.grantRights(com29 ? std::initializer_list<int>{29} : std::initializer_list<int>{});
        auto f = abreSheet();
        aperta(*f, ui::DBNavigator::nbEdit);
        ts.messages().clear();
        EXPECT_EQ(f->DBDateEdit1Enter(), com29);
        if (com29) {
            EXPECT_EQ(ts.messages().count(), 0);
        } else {
            EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (29)"_s);
            EXPECT_EQ(f->focusWidget(), f->Panel1);
        }
        // A date that reaches the box without its focus (dropped onto it)
        // is refused where the save happens.
        cost().fieldByName(u"Cs_Finaliza"_s).setAsDate(QDate(2025, 6, 9));
        ts.messages().clear();
        aperta(*f, ui::DBNavigator::nbPost);
        if (com29) {
            EXPECT_EQ(cost().state(), db::DsState::Browse);
            EXPECT_EQ(sheet()->fieldByName(u"Cs_Finaliza"_s).asDate(), QDate(2025, 6, 9));
            conn().exec(u"UPDATE S_CostSheet SET Cs_Finaliza = NULL"_s);
        } else {
            EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (29)"_s});
            EXPECT_EQ(cost().state(), db::DsState::Edit);
            EXPECT_FALSE(sheet()->fieldByName(u"Cs_Finaliza"_s).asDate().isValid());
            cost().cancel();
        }
    }
}

// A navigator save stamps the user and the server's date and time and writes
// one history row, also when nothing changed.
TEST_F(CostSheetScreenTest, ASaveStampsAndWritesOneHistoryRowEachTime)
{
    auto f = abreSheet();
    mudaFrete(300);
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        aperta(*f, ui::DBNavigator::nbEdit);
        aperta(*f, ui::DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_EQ(cost().state(), db::DsState::Browse);
        EXPECT_EQ(historicos(), vez);
        auto row = sheet();
        EXPECT_EQ(row->fieldByName(u"Cs_Usuario"_s).asString(), u"ANA"_s);
        EXPECT_EQ(row->fieldByName(u"Cs_UsuData"_s).asDate(), kAgora.date());
        EXPECT_EQ(row->fieldByName(u"Cs_UsuHora"_s).asDateTime().time(), kAgora.time());
        EXPECT_TRUE(text::sameCents(row->fieldByName(u"Cs_HoTotais"_s).asFloat(), 300)) << "the save calculates";
    }
    EXPECT_EQ(f->StatusPanel[1]->text(), u"Visualizar"_s);
}

// A save whose apply fails leaves neither the stamp nor a history row.
TEST_F(CostSheetScreenTest, AFailedSaveLeavesNoHistoryRow)
{
    struct Caso {
        const char* caso;
        std::function<void()> falha;
        bool linhaFica;
    };
    const Caso casos[] = {
        {"the row deleted by a second connection",
         [this] { otherConnection()->exec(u"DELETE FROM S_CostSheet"_s); }, false},
        {"a fault in the modify",
         [this] { testsupport::injectFault(conn(), u"S_CostSheet"_s, u"UPDATE"_s); }, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        conn().exec(u"DELETE FROM S_CostSheet"_s);
        auto f = abreSheet();
        aperta(*f, ui::DBNavigator::nbEdit);
        c.falha();
        ts.messages().clear();
        aperta(*f, ui::DBNavigator::nbPost);
        EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError)) << ts.messages().lastText().toStdString();
        EXPECT_EQ(historicos(), 0);
        EXPECT_EQ(count(conn(), u"S_CostSheet"_s), c.linhaFica ? 1 : 0);
        if (c.linhaFica) {
            EXPECT_TRUE(sheet()->fieldByName(u"Cs_Usuario"_s).isNull());
            testsupport::removeFault(conn(), u"S_CostSheet"_s, u"UPDATE"_s);
        }
    }
}

// Two workstations on one sheet: a save over a sheet the other saved since
// this one read it is refused; an audit date the P/L detail posted meanwhile
// survives this screen's save, which does not write it.
TEST_F(CostSheetScreenTest, AStaleSaveIsRefusedAndAnAuditDateSurvives)
{
    criaSheet();
    testsupport::SegundaEstacao outra(ts, u"BIA"_s, {});
    history::install(&servico);

    auto f = abreSheet();
    outra.faz([] {
        auto g = abreSheet();
        aperta(*g, ui::DBNavigator::nbEdit);
        aperta(*g, ui::DBNavigator::nbPost);
    });
    EXPECT_TRUE(outra.textos().isEmpty()) << outra.textos().join(u'|').toStdString();
    EXPECT_EQ(historicos(), 1);
    aperta(*f, ui::DBNavigator::nbEdit);
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
    EXPECT_EQ(historicos(), 1) << "only the other workstation's save";
    EXPECT_EQ(sheet()->fieldByName(u"Cs_Usuario"_s).asString(), u"BIA"_s);

    // The audit date, posted through the P/L detail's own columns before
    // this screen reads the sheet.
    f.reset();
    outra.faz([] {
        db::Query& c = posicionaSheet();
        c.edit();
        c.fieldByName(u"Cs_Auditoria"_s).setAsDate(QDate(2025, 6, 9));
        c.fieldByName(u"Cs_AudUsuario"_s).setAsString(u"BIA"_s);
        PostaResultado(ColunasAuditoriaResultado());
        c.close();
    });
    ts.grantRights({40});
    f = abreSheet();
    ts.messages().clear();
    aperta(*f, ui::DBNavigator::nbEdit);
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    auto row = sheet();
    EXPECT_EQ(row->fieldByName(u"Cs_Usuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(row->fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 9));
    EXPECT_EQ(row->fieldByName(u"Cs_AudUsuario"_s).asString(), u"BIA"_s);
}

// An edit begun before another workstation audited the sheet cannot save
// over the audited figures: the save ends in the update error, leaves no
// stamp and no history row, and the screen shows the sheet as stored.
TEST_F(CostSheetScreenTest, AnEditBegunBeforeAnAuditIsRefused)
{
    criaSheet();
    ts.grantRights({29, 30});
    testsupport::SegundaEstacao outra(ts, u"BIA"_s, {40});
    history::install(&servico);

    auto f = abreSheet();
    aperta(*f, ui::DBNavigator::nbEdit);
    outra.faz([] { auditaSheet(QDate(2025, 6, 9)); });
    EXPECT_TRUE(outra.textos().isEmpty()) << outra.textos().join(u'|').toStdString();
    ASSERT_EQ(sheet()->fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 9));
    const int antes = historicos();
    mudaFrete(250);
    ts.messages().clear();
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
    EXPECT_TRUE(text::sameCents(campo("Cs_HoTotais"), 100)) << campo("Cs_HoTotais");
    EXPECT_TRUE(sheet()->fieldByName(u"Cs_Usuario"_s).isNull());
    EXPECT_EQ(historicos(), antes);
    EXPECT_EQ(cost().state(), db::DsState::Browse);
    EXPECT_EQ(cost().fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 9)) << "the screen shows the stored sheet";
    EXPECT_TRUE(text::sameCents(cost().fieldByName(u"Cs_HoTotais"_s).asFloat(), 100));
}

// The opening works an open sheet out again; a sheet another workstation
// closed or audited after this one read it keeps its close date and its
// figures, without a message, and the screen shows it as stored.
TEST_F(CostSheetScreenTest, TheOpeningLeavesASheetClosedOrAuditedMeanwhile)
{
    abertura::Folha dados;
    dados.criaAberta = [this] {
        conn().exec(u"DELETE FROM S_CostSheet"_s);
        conn().exec(u"DELETE FROM S_CostSheetTaxa"_s);
        mudaFrete(100);
        criaSheet();
    };
    dados.le = [this]() -> std::function<void()> {
        history::install(&servico);
        posicionaMaster(kMaster);
        std::shared_ptr<TF_CostSheet> f = std::make_unique<TF_CostSheet>();
        f->AbreResultadoMaster();
        AbreTaxasResultado();
        return [f] { f->RecalculaAbertura(); };
    };
    dados.mudaFrete = [this](double v) { mudaFrete(v); };
    dados.guardada = [this] { return sheet(); };
    dados.tela = [this]() -> db::Query& { return cost(); };
    abertura::confere(ts, dados,
                      {{"closed through its screen", "Cs_Finaliza",
                        [] {
                            auto g = abreSheet();
                            aperta(*g, ui::DBNavigator::nbEdit);
                            ASSERT_TRUE(g->DBDateEdit1Enter());
                            session().fin().qyCost.fieldByName(u"Cs_Finaliza"_s).setAsDate(abertura::kDia);
                            aperta(*g, ui::DBNavigator::nbPost);
                        }},
                       {"audited through the P/L detail", "Cs_Auditoria", [] { auditaSheet(abertura::kDia); }}});
}

// The movement buttons, the P/L detail and the receipts by name, and the
// question on closing while editing.
TEST_F(CostSheetScreenTest, MovementPLReceiptsAndClosing)
{
    const testsupport::SoChamada telas{"TF_CostSheetDetalhe", "TF_TruckRecibos"};
    auto f = abreSheet();
    f->SB_ProximoClick();
    EXPECT_EQ(ts.messages().lastText(), u"Último Registro."_s);
    f->SB_AnteriorClick();
    EXPECT_EQ(ts.messages().lastText(), u"Primeiro Registro."_s);

    f->SB_PLClick();
    f->SB_NotaClick();
    ASSERT_EQ(TF_Indisponivel::records().size(), 2);
    EXPECT_EQ(TF_Indisponivel::records()[0].className, u"TF_CostSheetDetalhe"_s);
    const ScreenParams pl{{u"L_MBL"_s, u"25/00012"_s},
                          {u"EdCodMas"_s, u"12"_s},
                          {u"EdExpImp"_s, u"exp"_s},
                          {u"L_Tp"_s, u"Nacional"_s}};
    EXPECT_EQ(TF_Indisponivel::records()[0].params, pl);
    EXPECT_EQ(TF_Indisponivel::records()[1].className, u"TF_TruckRecibos"_s);
    EXPECT_EQ(TF_Indisponivel::records()[1].params, (ScreenParams{{u"L_Ref"_s, u"25/00012"_s}}));

    aperta(*f, ui::DBNavigator::nbEdit);
    TF_Indisponivel::clearRecords();
    using Botao = void (TF_CostSheet::*)();
    for (Botao botao : std::initializer_list<Botao>{&TF_CostSheet::SB_PLClick, &TF_CostSheet::SB_NotaClick,
                                                    &TF_CostSheet::SB_ProximoClick}) {
        ts.messages().clear();
        ((*f).*botao)();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    }
    EXPECT_TRUE(TF_Indisponivel::records().isEmpty());

    ts.messages().clear();
    ts.messages().answer(ui::mrNo);
    EXPECT_FALSE(f->FormCloseQuery());
    EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
    EXPECT_EQ(cost().state(), db::DsState::Edit);
    ts.messages().answer(ui::mrYes);
    EXPECT_TRUE(f->FormCloseQuery());
    EXPECT_EQ(cost().state(), db::DsState::Browse);
}

// The PDF shows what the screen shows, an unsaved result currency included,
// under the name made from the reference; a list without dollar and euro rows
// prints both rates as zero and no rate date; a cancelled copies dialog
// prints nothing and says nothing.
TEST_F(CostSheetScreenTest, ThePrintAndPdfShowTheScreen)
{
    auto f = abreSheet();
    aperta(*f, ui::DBNavigator::nbEdit);
    cost().fieldByName(u"Cs_ResultMoeda"_s).setAsInteger(4);
    ts.messages().clear();
    QString texto = testsupport::salvaPdf(ts, f->SB_Pdf, u"PL_2500012.pdf"_s);
    for (const char* esperado : {"RESULTADO TRUCKING", "25/00012", "DOC-77", "AGENTE SUL", "CURITIBA", "AGENC. FRETE",
                                 "100,00", "1,500", "5,000", "6,000", "10/06/2025", "LUCRO", "GBP"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_EQ(sheet()->fieldByName(u"Cs_ResultMoeda"_s).asInteger(), 1) << "the currency printed was not saved";
    aperta(*f, ui::DBNavigator::nbCancel);

    conn().exec(u"DELETE FROM S_CostSheetTaxa WHERE CsTx_Moeda IN (1, 2)"_s);
    conn().exec(u"DELETE FROM ImpTaxas"_s);
    ts.messages().clear();
    texto = testsupport::salvaPdf(ts, f->SB_Pdf, u"PL_2500012.pdf"_s);
    EXPECT_EQ(texto.count(u"0,000"_s), 2) << texto.toStdString();
    EXPECT_FALSE(texto.contains(u"10/06/2025"_s));

    const QString pasta = ts.session().settings().value("printing/testFolder").toString();
    const int antes = int(report::printedJobs(pasta).size());
    ts.messages().clear();
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        d.BB_Cancela->click();
        return d.result();
    });
    f->SB_Print->click();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(ts.messages().count(), 0);
    EXPECT_EQ(int(report::printedJobs(pasta).size()), antes);
}

// The workbook: two houses of the master, one linked to a sea-import house
// ("SEA", its consolidation's rates 5 and 6) and one linked with another
// modal, and the master's cost in local currency.
class CostSheetExcelTest : public CostSheetScreenTest {
protected:
    void SetUp() override
    {
        CostSheetScreenTest::SetUp();
        pasta = ts.folder() + u"/export"_s;
        ts.session().settings().setValue(u"paths/export"_s, pasta);
        // The workstation's separators choose the two-decimal mask.
        ts.session().SepDecimalWindows = u","_s;
        ts.session().SepMilharWindows = u"."_s;
        for (const char* sql : {
                 "UPDATE S_Servico SET Sv_Referencia = '25/00021-T', Sv_IntegraModal = 'SEA', Sv_IntegraRef = 'HBL-1' "
                 "WHERE Sv_Codigo = 21",
                 "UPDATE S_Adicional SET Adc_Tx1Nome = 'FRETE' WHERE Adc_Codigo = 1",
                 "INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx1Nome, Cus_Tx1VlrOri, Cus_Tx1Md) "
                 "VALUES (1, 21, 'COLETA', 40, 2)",
                 "INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_ValorOri2, Sc_MdOri2) VALUES (1, 21, 10, 3)",
                 "INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_Referencia, Sv_IntegraModal, Sv_IntegraRef) "
                 "VALUES (22, 12, '25/00022-T', 'AIR', 'AWB-9')",
                 "INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx3Nome, Adc_Tx3VlrOri, Adc_Tx3Md) "
                 "VALUES (2, 22, 'PEDAGIO', 200, 3)",
                 "INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster, Cum_Tx1Nome, Cum_Tx1VlrOri, Cum_Tx1Md) "
                 "VALUES (1, 12, 'FRETE', 1000, 3)",
                 // The sea-import house: sales 1000 US$ + 60 EUR + 500 R$,
                 // costs 200 US$ + 30 EUR + 250 R$.
                 "INSERT INTO Chegada (Ch_Codigo, Ch_HBL, Ch_Conso, Ch_Frete, Ch_MFrete) VALUES (501, 'HBL-1', 77, 1000, 'US$')",
                 "INSERT INTO CostImpo (Ci_CodMaster, Ci_TxDolar, Ci_TxEuro) VALUES (77, 5, 6)",
                 "INSERT INTO HouseAdi (Ha_CodHouse, Ha_ThcVl, Ha_ThcM) VALUES (501, 60, 'EUR')",
                 "INSERT INTO HouseAdiNew (Han_CodHouse, Han_Valor, Han_Moeda) VALUES (501, 500, 'R$')",
                 "INSERT INTO HouseDtaCusto (Hdc_Codigo, Hdc_CodHouse, Hdc_VlrOriTx1, Hdc_MdOriTx1, Hdc_VlrOriTx15, "
                 "Hdc_MdOriTx15) VALUES (1, 501, 200, 'US$', 30, 'EUR')",
                 "INSERT INTO HouseDTACustoNew (Hdcn_CodHouse, Hdcn_Valor, Hdcn_Moeda) VALUES (501, 250, 'R$')",
             })
            conn().exec(QString::fromUtf8(sql));
    }

    // The workbook "Excel" saved, read back; empty when none was saved.
    QJsonObject exporta(TF_CostSheet& f)
    {
        ts.messages().clear();
        f.ArquivoExcel.clear();
        f.SB_ExcelClick();
        EXPECT_TRUE(f.SB_Excel->isEnabled());
        EXPECT_EQ(f.ProgressBar1->value(), 0);
        if (f.ArquivoExcel.isEmpty())
            return {};
        return testsupport::workbookDump(f.ArquivoExcel).value(u"cells"_s).toObject();
    }
    int arquivos() const { return int(QDir(pasta).entryList({u"*.xlsx"_s}, QDir::Files).size()); }

    QString pasta;
};

QJsonObject celula(const QJsonObject& cells, const char* endereco)
{
    return cells.value(QLatin1String(endereco)).toObject();
}
QString texto(const QJsonObject& cells, const char* endereco)
{
    return celula(cells, endereco).value(u"value"_s).toString();
}
double numero(const QJsonObject& cells, const char* endereco)
{
    return celula(cells, endereco).value(u"value"_s).toDouble();
}
bool vazia(const QJsonObject& cells, const char* endereco)
{
    const QJsonValue v = celula(cells, endereco).value(u"value"_s);
    return v.isNull() || v.isUndefined();
}

// The houses' lines in their own currencies, the sea house's figures in
// dollars, the other house's modal and reference without amounts, the sea
// total, the master's line and total, and the final result.
TEST_F(CostSheetExcelTest, TheWorkbookListsTheHousesTheSeaHouseAndTheMaster)
{
    auto f = abreSheet();
    ASSERT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    const QJsonObject c = exporta(*f);
    ASSERT_FALSE(c.isEmpty()) << ts.messages().lastText().toStdString();
    EXPECT_EQ(f->ProgressBar1->maximum(), 3) << "two houses and the master";

    EXPECT_EQ(texto(c, "A1"), u"Resultado Trucking"_s);
    EXPECT_EQ(texto(c, "A2"), u"Ref. Master:  25/00012"_s);
    EXPECT_EQ(celula(c, "A1").value(u"colour"_s).toString(), u"FF0000"_s);
    const char* titulos[] = {"House", "Conceito", "Receita", "Moeda", "Despesa", "Moeda", ".",
                             "Modal", "Número",   "Venda",   "Custo", "Result",  "Moeda"};
    for (int i = 0; i < 13; ++i) {
        const QByteArray a = QByteArray(1, char('A' + i)) + "4";
        EXPECT_EQ(texto(c, a.constData()), QString::fromUtf8(titulos[i])) << a.constData();
        EXPECT_EQ(celula(c, a.constData()).value(u"colour"_s).toString(), u"0000FF"_s) << a.constData();
        EXPECT_TRUE(celula(c, a.constData()).value(u"bold"_s).toBool()) << a.constData();
    }
    EXPECT_EQ(celula(c, "K4").value(u"align"_s).toString(), u"right"_s);

    // The linked sea house: charge, cost and commission lines, then its
    // sales (1000 + 72 + 100) and costs (200 + 36 + 50) in dollars.
    const struct {
        const char* celula;
        const char* valor;
    } textos[] = {
        {"A5", "25/00021-T"}, {"B5", "FRETE"},  {"D5", "US$"}, {"B6", "COLETA"}, {"F6", "EUR"},
        {"B7", "Comissão # 2"}, {"F7", "R$"},   {"H8", "SEA"}, {"I8", "HBL-1"},  {"M8", "USD"},
        {"A9", "25/00022-T"}, {"B9", "PEDAGIO"}, {"D9", "R$"}, {"H10", "AIR"},   {"I10", "AWB-9"},
        {"N10", "TOTAL: "},   {"P10", "  USD"}, {"A11", "25/00012"}, {"B11", "FRETE"}, {"F11", "R$"},
        {"H11", "TOTAL: "},   {"B13", "Result Final:"}, {"D13", "USD"},
    };
    for (const auto& t : textos)
        EXPECT_EQ(texto(c, t.celula), QString::fromUtf8(t.valor)) << t.celula;
    const struct {
        const char* celula;
        double valor;
    } valores[] = {
        {"C5", 100}, {"E6", 40},  {"E7", 10},    {"J8", 1172}, {"K8", 286},   {"L8", 886},
        {"C9", 200}, {"O10", 886}, {"E11", 1000}, {"I11", 1000}, {"C13", 686},
    };
    for (const auto& v : valores)
        EXPECT_TRUE(text::sameCents(numero(c, v.celula), v.valor)) << v.celula << " " << numero(c, v.celula);
    for (const char* semValor : {"J10", "K10", "L10", "M10", "N8", "C12", "B12"})
        EXPECT_TRUE(vazia(c, semValor)) << semValor;

    // Formats and looks: text, two decimals, centred signs, bold references.
    EXPECT_EQ(celula(c, "B5").value(u"format"_s).toString(), u"@"_s);
    for (const char* dinheiro : {"C5", "J8", "K10", "O10", "I11", "C13"})
        EXPECT_EQ(celula(c, dinheiro).value(u"format"_s).toString(), u"###,##0.00"_s) << dinheiro;
    for (const char* centrada : {"D5", "F6", "H8", "M8"})
        EXPECT_EQ(celula(c, centrada).value(u"align"_s).toString(), u"center"_s) << centrada;
    for (const char* negrito : {"A5", "A9", "A11", "N10", "H11", "B13"})
        EXPECT_TRUE(celula(c, negrito).value(u"bold"_s).toBool()) << negrito;
    for (const char* azul : {"N10", "H11", "B13"})
        EXPECT_EQ(celula(c, azul).value(u"colour"_s).toString(), u"0000FF"_s) << azul;
}

// The master's costs without a sibling link: the total only in one currency,
// the final result in dollars through the sheet's rates (US$ 5, EUR 6, local
// 1), none when a listed cost's currency has no rate. The sheet is closed,
// so that its opening keeps the figures stored and A2 shows the close date.
TEST_F(CostSheetExcelTest, TheMasterTotalAndTheFinalResult)
{
    conn().exec(u"UPDATE S_Servico SET Sv_IntegraModal = NULL, Sv_IntegraRef = NULL"_s);
    criaSheet();
    conn().exec(u"UPDATE S_CostSheet SET Cs_Finaliza = :d"_s, {{u"d"_s, QDate(2025, 6, 2)}});
    const struct {
        const char* caso;
        const char* custos; // the master's custos 1 and 2
        const char* ultima; // the row of the last master cost line
        double total;       // 0: none written
        const char* final;  // the row of "Result Final:", or null
        double valorFinal;
    } casos[] = {
        {"local", "Cum_Tx1VlrOri = 1000, Cum_Tx1Md = 3, Cum_Tx2VlrOri = 0, Cum_Tx2Md = 0", "11", 1000, "13", -200},
        {"dollar and euro", "Cum_Tx1VlrOri = 100, Cum_Tx1Md = 1, Cum_Tx2VlrOri = 60, Cum_Tx2Md = 2", "12", 0, "14", -172},
        {"a zero slot in another currency", "Cum_Tx1VlrOri = 1000, Cum_Tx1Md = 3, Cum_Tx2VlrOri = 0, Cum_Tx2Md = 1",
         "11", 0, "13", -200},
        {"a cost without rate", "Cum_Tx1VlrOri = 100, Cum_Tx1Md = 1, Cum_Tx2VlrOri = 60, Cum_Tx2Md = 4", "12", 0,
         nullptr, 0},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        conn().exec(u"UPDATE S_CustoMaster SET "_s + QString::fromUtf8(k.custos));
        auto f = abreSheet();
        const QJsonObject c = exporta(*f);
        ASSERT_FALSE(c.isEmpty()) << ts.messages().lastText().toStdString();
        EXPECT_EQ(texto(c, "A2"), u"Ref. Master:  25/00012    Finalização: 02/06/2025"_s);
        EXPECT_EQ(texto(c, "A11"), u"25/00012"_s);
        EXPECT_TRUE(vazia(c, "N10")) << "no sea total";
        const QByteArray h = QByteArray("H") + k.ultima, i = QByteArray("I") + k.ultima;
        if (k.total != 0) {
            EXPECT_EQ(texto(c, h.constData()), u"TOTAL: "_s);
            EXPECT_TRUE(text::sameCents(numero(c, i.constData()), k.total));
        } else {
            EXPECT_TRUE(vazia(c, h.constData()));
            EXPECT_TRUE(vazia(c, i.constData()));
        }
        for (const char* linha : {"13", "14"}) {
            const QByteArray b = QByteArray("B") + linha, cc = QByteArray("C") + linha, d = QByteArray("D") + linha;
            if (k.final && qstrcmp(k.final, linha) == 0) {
                EXPECT_EQ(texto(c, b.constData()), u"Result Final:"_s);
                EXPECT_TRUE(text::sameCents(numero(c, cc.constData()), k.valorFinal)) << numero(c, cc.constData());
                EXPECT_EQ(texto(c, d.constData()), u"USD"_s);
            } else {
                EXPECT_NE(texto(c, b.constData()), u"Result Final:"_s) << linha;
            }
        }
    }
}

// A result of exactly zero is refused and no workbook is made.
TEST_F(CostSheetExcelTest, AZeroResultIsRefused)
{
    for (const char* tabela : {"S_Adicional", "S_Custo", "S_ServComissao", "S_CustoMaster"})
        conn().exec(u"DELETE FROM "_s + QLatin1String(tabela));
    auto f = abreSheet();
    EXPECT_EQ(campo("Cs_ResultValor"), 0);
    EXPECT_TRUE(exporta(*f).isEmpty());
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Calcular Resultado"_s);
    EXPECT_EQ(arquivos(), 0);
}

// A consolidation without a dollar rate takes the import freight rate; with
// neither the export stops with its message, writes nothing and gives the
// button and the progress bar back. The button is pressed as the user does.
TEST_F(CostSheetExcelTest, TheSeaHouseDollarRateFromTheImportRatesOrAStop)
{
    auto f = abreSheet();
    conn().exec(u"UPDATE CostImpo SET Ci_TxDolar = 0"_s);
    conn().exec(u"UPDATE ImpTaxas SET Tx_USDFrete = 4"_s);
    QJsonObject c = exporta(*f);
    ASSERT_FALSE(c.isEmpty()) << ts.messages().lastText().toStdString();
    EXPECT_TRUE(text::sameCents(numero(c, "J8"), 1000 + 90 + 125)) << numero(c, "J8");
    EXPECT_TRUE(text::sameCents(numero(c, "K8"), 200 + 45 + 62.5)) << numero(c, "K8");

    conn().exec(u"DELETE FROM ImpTaxas"_s);
    const int antes = arquivos();
    ts.messages().clear();
    f->ArquivoExcel.clear();
    f->SB_Excel->click();
    EXPECT_EQ(ts.messages().lastText(), u"Não há taxa do dólar para o house marítimo HBL-1"_s);
    EXPECT_TRUE(f->ArquivoExcel.isEmpty());
    EXPECT_EQ(arquivos(), antes);
    EXPECT_TRUE(f->SB_Excel->isEnabled());
    EXPECT_EQ(f->ProgressBar1->value(), 0);
    // Without a euro rate the sea house's euro amounts are told the same way.
    conn().exec(u"INSERT INTO ImpTaxas (Tx_DataDados, Tx_USDFrete, Tx_EURFrete) VALUES (:d, 4, 0)"_s,
                {{u"d"_s, QDate(2025, 6, 1)}});
    conn().exec(u"UPDATE CostImpo SET Ci_TxEuro = 0"_s);
    ts.messages().clear();
    f->SB_Excel->click();
    EXPECT_EQ(ts.messages().lastText(), u"Não há taxa do euro para o house marítimo HBL-1"_s);
    EXPECT_TRUE(f->ArquivoExcel.isEmpty());
    EXPECT_EQ(arquivos(), antes);
}

} // namespace
