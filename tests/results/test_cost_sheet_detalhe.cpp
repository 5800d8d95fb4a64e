// The P/L detail of a master on both engines: nothing computed at opening,
// "Calcular" and the period report's hidden run giving the same totals from
// the rows the database holds, the stops without currencies, the statements
// one master costs whatever its houses, the panels, colour and memo, the
// Nota Fiscal receipts, the audit navigator (right 40, stamp and history,
// the sheet's figures left alone, a stale audit refused) and the PDF.
#include "CamposPL.h"
#include "support/Copias.h"
#include "support/Estacao.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Fin.h"
#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "results/U_CostSheet.h"
#include "results/U_CostSheetDetalhe.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::kServerError;

namespace {

const QDateTime kAgora(QDate(2025, 6, 10), QTime(9, 45, 20));
constexpr int kMaster = 12;

void aperta(TF_CostSheetDetalhe& f, ui::DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

// The sheet's query on the master's sheet, as the sheet screen leaves it.
void abreFolha()
{
    db::Query& c = session().fin().qyCost;
    c.close();
    c.SQL = QStringList{u"SELECT * from S_CostSheet"_s, u"where Cs_CodMaster = :ppCod"_s};
    c.paramByName(u"ppCod"_s).setAsInteger(kMaster);
    c.open();
}

class CostSheetDetalheTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"ANA"_s;
        ts.session().constantes().EdLocSigla = u"R$"_s;
        history::install(&servico);
        testsupport::semeiaMoedasPL(conn());
        // The dollar's newest rate is in the second header; the euro has
        // only the first.
        conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES "
                    u"(1, 1, 1, 4.9), (2, 1, 2, 6.2), (3, 2, 1, 5.1)"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_TipoExpImp) "
                    u"VALUES (12, '25/00012', 'imp'), (13, '25/00013', 'imp')"_s);
        conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_MaFrete, Cs_Usuario) "
                    u"VALUES (5, 12, 1, 'ZE')"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster) VALUES (21, 12), (22, 12)"_s);
        // An open 1,000 USD master cost; a house cost paid in local currency.
        conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster, Cum_Tx1VlrOri, Cum_Tx1Md, Cum_Tx1Pgto) "
                    u"VALUES (1, 12, 1000, 1, 'COLLECT')"_s);
        conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx1VlrOri, Cus_Tx1Md, Cus_Tx1Pgto, Cus_Tx1Reais) "
                    u"VALUES (1, 21, 200, 3, 'COLLECT', 200)"_s);
        conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Valor, Csn_Moeda, Csn_PpCc) "
                    u"VALUES (1, 22, 30, 2, 'PREPAID')"_s);
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Pgto, "
                    u"Adc_Tx1Reais) VALUES (1, 21, 1500, 3, 'COLLECT', 1500)"_s);
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                    u"VALUES (1, 22, 100, 1, 'COLLECT')"_s);
        // An open local-currency invoice and a settled dollar one.
        conn().exec(u"INSERT INTO S_InvoicePgto (Ipg_Codigo, Ipg_DtPagamento, Ipg_TaxaMoeda) VALUES (7, :d, 5.2)"_s,
                    {{u"d"_s, QDate(2025, 5, 30)}});
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodMaster, Inv_NumeroInvoice, Inv_InvoiceTot, Inv_Moeda, "
                    u"Inv_Codpgto) VALUES (1, 12, '25/00001', 250, 3, 0), (2, 12, '25/00002', 100, 1, 7)"_s);
        conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_ValorOri1, Sc_MdOri1, Sc_VlrPgto1, "
                    u"Sc_DtPgto1) VALUES (1, 21, 10, 3, 10, :d)"_s,
                    {{u"d"_s, QDate(2025, 5, 2)}});
    }
    void TearDown() override
    {
        session().fin().qyCost.close();
        history::install(nullptr);
        ModuleTest::TearDown();
    }

    std::unique_ptr<TF_CostSheetDetalhe> abre(int master = kMaster)
    {
        abreFolha();
        auto f = std::make_unique<TF_CostSheetDetalhe>();
        f->L_MBL->setText(u"25/00012"_s);
        f->EdCodMas->setText(QString::number(master));
        f->EdExpImp->setText(u"imp"_s);
        f->L_Tp->setText(u"Importação"_s);
        f->FormShow();
        return f;
    }
    pl::TotaisPL relatorio(int master = kMaster)
    {
        TF_CostSheetDetalhe f;
        f.EdCodMas->setText(QString::number(master));
        f.EdExpImp->setText(u"imp"_s);
        f.SB_RelatClick();
        return f.TotaisPL;
    }
    std::unique_ptr<db::Query> folha() { return readRow(conn(), u"S_CostSheet"_s, u"Cs_CodMaster"_s, kMaster); }
    int historicos()
    {
        return conn().scalar(u"SELECT COUNT(*) FROM S_ChangeMaster WHERE Cha_Unit = 'U_CostSheet'"_s).toInt();
    }

    history::Servico servico;
};

// Nothing is computed until "Calcular"; then the totals of the rows held, a
// house cost in MASTER, a PREPAID line of an import master nowhere, the
// panels, the memo and the situation; the hidden run gives the same totals
// and shows nothing.
TEST_F(CostSheetDetalheTest, CalculateShowsTheTotalsAndTheHiddenRunGivesTheSame)
{
    auto f = abre();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(f->windowTitle(), u"P/L R$"_s);
    EXPECT_EQ(f->SB_Calcular->text(), u"Calcular  R$"_s);
    EXPECT_EQ(f->L_PP_CC1->text(), u"(CC)"_s);
    EXPECT_EQ(f->L_Loc(1)->text(), u"R$"_s);
    EXPECT_EQ(f->L_Loc(17)->text(), u"R$"_s);
    EXPECT_EQ(f->GB_CPag->title(), u"Comissão Paga"_s);
    EXPECT_TRUE(f->pResult->text().isEmpty());
    EXPECT_TRUE(f->Painel(u"p_M_OriUSD"_s)->text().isEmpty());
    EXPECT_FALSE(f->SB_Pdf->isEnabled());
    f->show();
    QCoreApplication::processEvents();
    const int largura = f->width();

    f->SB_Calcular->click();
    // The layout request climbs one level of widgets per round of events.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(f->width(), largura) << "the situation shown does not widen the window";
    const pl::TotaisPL& t = f->TotaisPL;
    EXPECT_CENTS(t.MasOriUsd, 1000);
    EXPECT_CENTS(t.MasAbeUsd, 1000);
    EXPECT_CENTS(t.MasOriLoc, 200) << "the house cost counts in MASTER";
    EXPECT_CENTS(t.MasPago, 200);
    EXPECT_EQ(t.MasOriOutras, 0) << "the PREPAID cost of an import master";
    EXPECT_EQ(t.HouOriLoc, 1500);
    EXPECT_CENTS(t.HouRecebido, 1500);
    EXPECT_CENTS(t.HouAbeUsd, 100);
    EXPECT_CENTS(t.InvOriOutras, 250);
    EXPECT_CENTS(t.InvAbeOutras, 250);
    EXPECT_CENTS(t.InvOriUsd, 100);
    EXPECT_CENTS(t.InvLiquidada, 520);
    EXPECT_CENTS(t.ComPaga, 10);
    EXPECT_CENTS(t.Resultado, 1500 + 520 - 200 - 10);
    EXPECT_CENTS(t.AbertoTaxaDia, -1000 * 5.1 + 100 * 5.1);
    EXPECT_EQ(t.Situacao, u"Parcial"_s);
    EXPECT_EQ(t.QtdeHouses, 2);
    EXPECT_EQ(t.QtdeInvoices, 2);

    EXPECT_EQ(f->Painel(u"p_M_OriUSD"_s)->text(), u"1.000,00 "_s);
    EXPECT_EQ(f->p_H_Rec->text(), u"1.500,00 "_s);
    EXPECT_EQ(f->pResult->text(), u"1.810,00 "_s);
    EXPECT_TRUE(f->Painel(u"p_C_AbeLOC"_s)->text().isEmpty()) << "a zero panel is empty";
    EXPECT_TRUE(f->Painel(u"p_M_OriEUR"_s)->text().isEmpty());
    EXPECT_EQ(f->pQteHou->text(), u"2"_s);
    EXPECT_EQ(f->L_PT->text(), u"Parcial"_s);
    EXPECT_EQ(f->L_PT->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(f->pResult->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(f->M_Obs->toPlainText().split(u'\n'),
              (QStringList{u"Parcial: Master em Aberto"_s, u"Parcial: House em Aberto"_s, u"Parcial: Invoice em Aberto"_s}));
    EXPECT_TRUE(f->SB_Pdf->isEnabled());
    EXPECT_EQ(ts.messages().count(), 0);

    EXPECT_EQ(testsupport::camposPL(relatorio()), testsupport::camposPL(t));
    EXPECT_EQ(ts.messages().count(), 0);
}

// Without a local currency, or a dollar, the screen says so at opening and
// at "Calcular" and computes nothing; the hidden run says nothing and counts
// with the missing code as 0.
TEST_F(CostSheetDetalheTest, WithoutCurrenciesTheScreenStopsAndTheHiddenRunDoesNot)
{
    const pl::TotaisPL antes = relatorio();
    struct Caso {
        const char* caso;
        bool local, dolar;
        QStringList textos;
    };
    const Caso casos[] = {
        {"no local", false, true, {u"Necessário Cadastrar Moeda Local"_s}},
        {"neither", false, false, {u"Necessário Cadastrar Moeda Local"_s, u"Necessário Cadastrar Moeda USD"_s}},
        {"no dollar", true, false, {u"Necessário Cadastrar Moeda USD"_s}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        conn().exec(u"UPDATE A_Moeda SET Mo_Local = :l WHERE Mo_Codigo = 3"_s, {{u"l"_s, c.local}});
        conn().exec(u"UPDATE A_Moeda SET Mo_Dolar = :d WHERE Mo_Codigo = 1"_s, {{u"d"_s, c.dolar}});
        ts.messages().clear();
        auto f = abre();
        EXPECT_EQ(textos(), c.textos);
        ts.messages().clear();
        f->SB_CalcularClick();
        EXPECT_EQ(textos(), c.textos);
        EXPECT_EQ(testsupport::camposPL(f->TotaisPL), testsupport::camposPL(pl::TotaisPL{}));
        EXPECT_FALSE(f->SB_Pdf->isEnabled());
        ts.messages().clear();
        const pl::TotaisPL lote = relatorio();
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_CENTS(lote.Resultado, antes.Resultado);
    }
}

// One master's calculation runs as many statements for 2 houses as for 50.
TEST_F(CostSheetDetalheTest, TheStatementsOfOneMasterDoNotGrowWithItsHouses)
{
    auto semeia = [this](int master, int houses) {
        for (int h = 0; h < houses; ++h) {
            const int codigo = master * 1000 + h;
            const db::ParamList p{{u"s"_s, codigo}, {u"m"_s, master}};
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster) VALUES (:s, :m)"_s, p);
            conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Pgto) "
                        u"VALUES (:s, :s, 10, 1, 'COLLECT')"_s, p);
            conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                        u"VALUES (:s, :s, 5, 3, 'COLLECT')"_s, p);
            conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx1VlrOri, Cus_Tx1Md, Cus_Tx1Pgto) "
                        u"VALUES (:s, :s, 3, 1, 'COLLECT')"_s, p);
            conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Valor, Csn_Moeda, Csn_PpCc) "
                        u"VALUES (:s, :s, 2, 3, 'COLLECT')"_s, p);
            conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_ValorOri1, Sc_MdOri1) "
                        u"VALUES (:s, :s, 1, 3)"_s, p);
        }
    };
    conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoExpImp) VALUES (40, 'imp'), (41, 'imp')"_s);
    semeia(40, 2);
    semeia(41, 50);
    ts.session().constantes().EdExterior = u"True"_s;
    ts.session().constantes().EdLocPais = u"Brasil"_s;
    std::vector<quint64> contagens;
    for (int master : {40, 41}) {
        const quint64 antes = conn().statementCount();
        const pl::TotaisPL t = relatorio(master);
        contagens.push_back(conn().statementCount() - antes);
        const int houses = master == 40 ? 2 : 50;
        EXPECT_EQ(t.QtdeHouses, houses);
        EXPECT_CENTS(t.HouOriUsd, 10.0 * houses);
        EXPECT_CENTS(t.MasOriUsd, 3.0 * houses);
        EXPECT_CENTS(t.ComAbeLoc, 1.0 * houses);
    }
    EXPECT_EQ(contagens[0], contagens[1]);
    EXPECT_EQ(contagens[0], 13u) << "currencies, 10 reads of the master's rows and rates, 2 of its Notas Fiscais";
}

// A result of exactly 0 is blue and every amount panel empty; no memo.
TEST_F(CostSheetDetalheTest, AZeroResultIsBlueAndZeroPanelsAreEmpty)
{
    auto f = abre(13);
    f->SB_CalcularClick();
    EXPECT_EQ(f->pResult->text(), u"0,00 "_s);
    EXPECT_EQ(f->pResult->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(f->GB_Resultado->palette().color(QPalette::WindowText), QColor(Qt::blue));
    for (const QString& nome : f->NomesPaineis())
        EXPECT_TRUE(f->Painel(nome)->text().isEmpty()) << nome.toStdString();
    for (QLabel* p : {f->p_M_Pag, f->p_H_Rec, f->p_I_Liq, f->p_C_Pag, f->pQteHou, f->pQteInv})
        EXPECT_TRUE(p->text().isEmpty()) << p->objectName().toStdString();
    EXPECT_TRUE(f->M_Obs->toPlainText().isEmpty());
    EXPECT_TRUE(f->L_PT->text().isEmpty());
}

// With an installation abroad in Brazil, the latest Nota Fiscal from 2020 on
// takes what was received from its payments, one from 2019 leaves it; a
// balance adds its memo line.
TEST_F(CostSheetDetalheTest, NotaFiscalReceipts)
{
    ts.session().constantes().EdExterior = u"True"_s;
    ts.session().constantes().EdLocPais = u"Brasil"_s;
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico) VALUES (31, 21)"_s);
    conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_CodServico, NF_Emissao, NF_SaldoPgto) VALUES (41, 31, :d, 0)"_s,
                {{u"d"_s, QDate(2019, 11, 3)}});
    conn().exec(u"INSERT INTO NFGeralPgto (NFPg_CodNF, NFPg_ValorPg_NF) VALUES (41, 700), (41, 99.5)"_s);
    EXPECT_CENTS(relatorio().HouRecebido, 1500);

    conn().exec(u"UPDATE NFGeral SET NF_Emissao = :d, NF_SaldoPgto = 1234.5"_s, {{u"d"_s, QDate(2020, 1, 2)}});
    auto f = abre();
    f->SB_CalcularClick();
    EXPECT_CENTS(f->TotaisPL.HouRecebido, 799.5);
    EXPECT_TRUE(f->M_Obs->toPlainText().startsWith(u"HOUSE Recebimento em Aberto R$ 1.234,50\n"_s))
        << f->M_Obs->toPlainText().toStdString();

    ts.session().constantes().EdExterior = u"False"_s;
    EXPECT_CENTS(relatorio().HouRecebido, 1500);
}

// Every audit action needs right 40; a post stamps the audit and writes one
// history row, in one unit.
TEST_F(CostSheetDetalheTest, TheAuditNeedsRight40AndStampsAndWritesHistory)
{
    auto f = abre();
    ts.grantRights({});
    for (auto b : {ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel}) {
        ts.messages().clear();
        aperta(*f, b);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (40)"_s);
        EXPECT_EQ(session().fin().qyCost.state(), db::DsState::Browse);
    }
    ts.grantRights({40});
    aperta(*f, ui::DBNavigator::nbEdit);
    session().fin().qyCost.fieldByName(u"Cs_Auditoria"_s).setAsDate(QDate(2025, 6, 9));
    ts.grantRights({});
    ts.messages().clear();
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (40)"_s);
    EXPECT_EQ(session().fin().qyCost.state(), db::DsState::Edit);
    EXPECT_FALSE(folha()->fieldByName(u"Cs_Auditoria"_s).asDate().isValid());
    ts.grantRights({40});
    ts.messages().clear();
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    auto row = folha();
    EXPECT_EQ(row->fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 9));
    EXPECT_EQ(row->fieldByName(u"Cs_AudUsuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(row->fieldByName(u"Cs_AudUsuData"_s).asDate(), kAgora.date());
    EXPECT_EQ(row->fieldByName(u"Cs_AudUsuHora"_s).asDateTime().time(), kAgora.time());
    EXPECT_EQ(row->fieldByName(u"Cs_Usuario"_s).asString(), u"ZE"_s) << "the sheet's own stamp is not the audit's";
    EXPECT_EQ(historicos(), 1);
    EXPECT_EQ(f->StatusPanel[1]->text(), session().fin().ModoCost);
}

// The sheet saved on another workstation while the detail is open keeps its
// figures after this screen's audit post; an audit posted there after this
// screen read the sheet makes this one's post end in "Update failed".
TEST_F(CostSheetDetalheTest, TheAuditPostLeavesTheSheetAloneAndAStaleAuditFails)
{
    ts.grantRights({40});
    testsupport::SegundaEstacao outra(ts, u"BIA"_s, {40});
    auto editaNaOutra = [&](const std::function<void(db::Query&)>& muda) {
        outra.faz([&] {
            abreFolha();
            db::Query& c = session().fin().qyCost;
            c.edit();
            muda(c);
            c.close();
        });
    };

    auto f = abre();
    editaNaOutra([](db::Query& c) {
        c.fieldByName(u"Cs_MaFrete"_s).setAsFloat(777);
        CarimbaRegistro(c, u"Cs"_s);
        PostaResultado(ColunasFolhaResultado(true));
    });
    aperta(*f, ui::DBNavigator::nbEdit);
    session().fin().qyCost.fieldByName(u"Cs_Auditoria"_s).setAsDate(QDate(2025, 6, 9));
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    auto row = folha();
    EXPECT_EQ(row->fieldByName(u"Cs_MaFrete"_s).asFloat(), 777);
    EXPECT_EQ(row->fieldByName(u"Cs_Usuario"_s).asString(), u"BIA"_s);
    EXPECT_EQ(row->fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 9));
    EXPECT_EQ(historicos(), 1);

    f = abre();
    editaNaOutra([](db::Query& c) {
        c.fieldByName(u"Cs_Auditoria"_s).setAsDate(QDate(2025, 6, 1));
        c.fieldByName(u"Cs_AudUsuario"_s).setAsString(u"BIA"_s);
        PostaAuditoriaResultado();
    });
    aperta(*f, ui::DBNavigator::nbEdit);
    session().fin().qyCost.fieldByName(u"Cs_Auditoria"_s).setAsDate(QDate(2025, 6, 20));
    ts.messages().clear();
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
    row = folha();
    EXPECT_EQ(row->fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 1));
    EXPECT_EQ(row->fieldByName(u"Cs_AudUsuario"_s).asString(), u"BIA"_s);
    EXPECT_EQ(historicos(), 1) << "the refused post leaves no history row";
}

// The PDF is proposed as PL_ and the bare reference and shows the panels'
// figures and the memo lines; the sheet opens the detail by name.
TEST_F(CostSheetDetalheTest, ThePdfShowsThePanelsAndTheMemo)
{
    auto f = abre();
    f->SB_CalcularClick();
    ts.messages().clear();
    const QString texto = testsupport::salvaPdf(ts, f->SB_Pdf, u"PL_2500012.pdf"_s);
    for (const char* esperado : {"P/L R$ - 25/00012", "MASTER - TRUCK", "1.000,00", "1.500,00", "520,00", "1.810,00",
                                 "250,00", "Parcial: Master em Aberto", "Parcial: Invoice em Aberto", "US$", "R$",
                                 "10/06/2025 09:45:20"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // "P/L" of the sheet opens this screen by name with its parameters.
    int abertas = 0;
    ts.screens().add<TF_CostSheetDetalhe>([&](TF_CostSheetDetalhe& d) {
        ++abertas;
        EXPECT_EQ(d.EdCodMas->text(), u"12"_s);
        EXPECT_EQ(d.EdExpImp->text(), u"imp"_s);
        EXPECT_EQ(d.L_MBL->text(), u"25/00012"_s);
        return 0;
    });
    openScreen(u"TF_CostSheetDetalhe"_s,
               {{u"L_MBL"_s, u"25/00012"_s}, {u"EdCodMas"_s, u"12"_s}, {u"EdExpImp"_s, u"imp"_s}, {u"L_Tp"_s, u"x"_s}});
    EXPECT_EQ(abertas, 1);
}

} // namespace
