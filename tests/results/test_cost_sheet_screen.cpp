// The master result sheet screen: the opening (a new sheet in US dollars,
// an open sheet worked out again and saved without stamp or history, a
// closed or audited one left as stored), the rights of its navigator and of
// the close date, the save's stamp and history row in one unit with the
// post, a stale save refused, the movement, P/L, receipts and closing
// answers, and the print and PDF of what the screen shows; on both engines.
#include "support/Copias.h"
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"
#include "support/ScreenStandIn.h"

#include "data/U_DM_Fin.h"
#include "history/HistoryService.h"
#include "platform/report/Output.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "results/U_CostSheet.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "trucking/U_DM_Truck.h"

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

    // The audit date, posted through the P/L detail's own columns.
    f.reset();
    f = abreSheet();
    ts.messages().clear();
    outra.faz([] {
        posicionaMaster(kMaster);
        db::Query& c = session().fin().qyCost;
        c.close();
        c.SQL = QStringList{u"SELECT * from S_CostSheet"_s, u"where Cs_CodMaster = :ppCod"_s};
        c.paramByName(u"ppCod"_s).setAsInteger(kMaster);
        c.open();
        c.edit();
        c.fieldByName(u"Cs_Auditoria"_s).setAsDate(QDate(2025, 6, 9));
        c.fieldByName(u"Cs_AudUsuario"_s).setAsString(u"BIA"_s);
        PostaResultado(ColunasAuditoriaResultado());
        c.close();
    });
    aperta(*f, ui::DBNavigator::nbEdit);
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    auto row = sheet();
    EXPECT_EQ(row->fieldByName(u"Cs_Usuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(row->fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 9));
    EXPECT_EQ(row->fieldByName(u"Cs_AudUsuario"_s).asString(), u"BIA"_s);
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
    for (void (TF_CostSheet::*botao)() :
         {&TF_CostSheet::SB_PLClick, &TF_CostSheet::SB_NotaClick, &TF_CostSheet::SB_ProximoClick}) {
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

} // namespace
