// The P/L detail of a service process on both engines: "Calcular" and the
// period report's hidden run from the rows the database holds (their result
// alike, the Nota Fiscal step the screen's only), the invoice note of the
// edition, the statements one process costs whatever its lines, the audit
// navigator (right 40, the stamp without history, the sheet's figures left
// alone) and the PDF.
#include "CamposPL.h"
#include "support/Copias.h"
#include "support/Estacao.h"
#include "support/ModuleTest.h"

#include "billing/CalculoRecibo.h"
#include "data/U_DM_Fin.h"
#include "platform/db/Connection.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "results/U_Cost_Serv.h"
#include "results/U_Cost_ServPL.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kAgora(QDate(2025, 6, 10), QTime(9, 45, 20));
constexpr int kProcesso = 31;

void aperta(TF_Cost_ServPL& f, ui::DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

// The sheet's query on the process's sheet, as the sheet screen leaves it.
void abreFolha()
{
    db::Query& c = session().fin().qyCServ;
    c.close();
    c.SQL = QStringList{u"SELECT * from S_Cost_Serv"_s, u"where Cs_CodReser = :ppCod"_s};
    c.paramByName(u"ppCod"_s).setAsInteger(kProcesso);
    c.open();
}

class CostServPLTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"ANA"_s;
        ts.session().constantes().EdLocSigla = u"R$"_s;
        testsupport::semeiaMoedasPL(conn());
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia) VALUES "
                    u"(31, 'serv', '25/00123-S'), (32, 'serv', '25/00124-S')"_s);
        conn().exec(u"INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser, Cs_Finaliza, Cs_Usuario) VALUES (5, 31, :d, 'ZE')"_s,
                    {{u"d"_s, QDate(2025, 6, 2)}});
        // An open 100 USD cost of one side, a paid local one of the other
        // (100.126 paid), an open euro row.
        conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx1VlrOri, Cus_Tx1Md, Cus_Tx1Pgto, "
                    u"Cus_Tx2VlrOri, Cus_Tx2Md, Cus_Tx2Pgto, Cus_Tx2Reais) "
                    u"VALUES (1, 31, 100, 1, 'PREPAID', 100, 3, 'COLLECT', 100.126)"_s);
        conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Valor, Csn_Moeda, Csn_PpCc, Csn_PgtoMoeda) "
                    u"VALUES (1, 31, 30, 2, 'PREPAID', 3)"_s);
        // A charge slot of 1,000.00 received; an open dollar row.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Pgto, "
                    u"Adc_Tx1Reais) VALUES (1, 31, 1000, 3, 'COLLECT', 1000)"_s);
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                    u"VALUES (1, 31, 50, 1, 'PREPAID')"_s);
        // The receipt of a notice that consumed 200.00 of advances and
        // withheld 50.00, stored as the receipt code stores it.
        conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_CodServico, Rc_Adianta, Rc_Imposto, Rc_Retencao, Rc_VlTotal) "
                    u"VALUES (1, 31, 200, -50, :r, 750)"_s,
                    {{u"r"_s, recibo::Retencao(200, -50)}});
        conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico, Adt_ValorReais) VALUES (1, 31, 200)"_s);
        // A settled local invoice of 1,000.00 and one dated without a rate.
        conn().exec(u"INSERT INTO S_InvoicePgto (Ipg_Codigo, Ipg_DtPagamento, Ipg_TaxaMoeda) VALUES (7, :d, 1), (8, :d, 0)"_s,
                    {{u"d"_s, QDate(2025, 5, 30)}});
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodHouse, Inv_NumeroInvoice, Inv_InvoiceTot, Inv_Moeda, "
                    u"Inv_CodPgto) VALUES (1, 31, '25/00001', 1000, 3, 7), (2, 31, '25/00002', 80, 2, 8)"_s);
    }
    void TearDown() override
    {
        session().fin().qyCServ.close();
        ModuleTest::TearDown();
    }

    std::unique_ptr<TF_Cost_ServPL> abre()
    {
        abreFolha();
        auto f = std::make_unique<TF_Cost_ServPL>();
        f->L_Refe->setText(u"25/00123-S"_s);
        f->EdCodServ->setText(QString::number(kProcesso));
        f->L_Modal->setText(u"SEA"_s);
        f->FormShow();
        return f;
    }
    pl::serv::TotaisPLServ relatorio(int processo = kProcesso)
    {
        TF_Cost_ServPL f;
        f.EdCodServ->setText(QString::number(processo));
        f.SB_RelatClick();
        return f.TotaisPLServ;
    }
    std::unique_ptr<db::Query> folha() { return readRow(conn(), u"S_Cost_Serv"_s, u"Cs_CodReser"_s, kProcesso); }
    int historicos() { return conn().scalar(u"SELECT COUNT(*) FROM S_ChangeMaster"_s).toInt(); }
};

// Nothing is computed until "Calcular"; then every line whatever its side,
// the paid cost in cents, what the receipt kept back and the advances, the
// panels, the memo and the note; the hidden run gives the same and says
// nothing.
TEST_F(CostServPLTest, CalculateShowsTheTotalsAndTheHiddenRunGivesTheSame)
{
    auto f = abre();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(f->windowTitle(), u"P/L R$  -  25/00123-S"_s);
    EXPECT_EQ(f->SB_Calcular->text(), u"Calcular  R$"_s);
    EXPECT_EQ(f->pFinalizacao->text(), u"02/06/2025"_s);
    EXPECT_EQ(f->GB_MBL->title(), u"Master Pago"_s);
    EXPECT_EQ(f->GB_Inv->title(), u"Invoice Liquidada"_s);
    EXPECT_EQ(f->L_Loc(17)->text(), u"R$"_s);
    EXPECT_TRUE(f->pResult->text().isEmpty());
    EXPECT_FALSE(f->SB_Pdf->isEnabled());

    f->SB_Calcular->click();
    const pl::serv::TotaisPLServ& t = f->TotaisPLServ;
    EXPECT_CENTS(t.MasOriUsd, 100);
    EXPECT_CENTS(t.MasAbeUsd, 100) << "a PREPAID cost counts";
    EXPECT_CENTS(t.MasOriLoc, 100) << "a COLLECT cost counts";
    EXPECT_CENTS(t.MasAbeOutras, 30);
    EXPECT_CENTS(t.MasPago, 100.13);
    EXPECT_CENTS(t.HouOriLoc, 1000);
    EXPECT_CENTS(t.HouAbeUsd, 50);
    EXPECT_CENTS(t.HouRecebido, 1000 - 250 + 200);
    EXPECT_CENTS(t.RetencaoAdiantamento, 250);
    EXPECT_CENTS(t.InvOriOutras, 1080) << "a local invoice counts among the other currencies";
    EXPECT_CENTS(t.InvLiquidada, 1000);
    EXPECT_EQ(t.InvAbeOutras, 0);
    EXPECT_CENTS(t.Resultado, 950 - 100.13);
    EXPECT_EQ(t.Situacao, u"Parcial"_s);

    EXPECT_EQ(f->p_M_Pag->text(), u"100,13 "_s);
    EXPECT_EQ(f->p_H_Rec->text(), u"950,00 "_s);
    EXPECT_EQ(f->p_I_Liq->text(), u"1.000,00 "_s);
    EXPECT_EQ(f->pResult->text(), u"849,87 "_s);
    EXPECT_TRUE(f->Painel(u"p_I_AbeEUR"_s)->text().isEmpty()) << "a zero panel is empty";
    EXPECT_EQ(f->L_PT->text(), u"Parcial"_s);
    EXPECT_EQ(f->pResult->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(f->M_Obs->toPlainText().split(u'\n'),
              (QStringList{u"ERRO: Invoice 25/00002 Não tem taxa de pagamento"_s, u"Parcial: Master em Aberto"_s,
                           u"Parcial: House em Aberto"_s}));
    EXPECT_EQ(f->L_Inv_1->text(), u"INVOICE"_s);
    EXPECT_EQ(f->L_Inv_2->text(), u"Não é considerada"_s);
    EXPECT_EQ(f->L_Inv_3->text(), u"no Resultado."_s);
    EXPECT_TRUE(f->SB_Pdf->isEnabled());
    EXPECT_EQ(ts.messages().count(), 0);

    pl::serv::TotaisPLServ lote = relatorio();
    EXPECT_EQ(testsupport::camposComuns(lote), testsupport::camposComuns(t)) << "the hidden run";
    EXPECT_CENTS(lote.RetencaoAdiantamento, t.RetencaoAdiantamento);
    EXPECT_EQ(lote.Situacao, t.Situacao);

    // Without a local currency the hidden run says nothing.
    conn().exec(u"UPDATE A_Moeda SET Mo_Local = :f"_s, {{u"f"_s, false}});
    relatorio();
    EXPECT_EQ(ts.messages().count(), 0);
    ts.messages().clear();
    f->SB_CalcularClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Cadastrar Moeda Local"_s);
}

// The heading of the other currencies' column reads in the user's language.
TEST_F(CostServPLTest, TheOtherCurrenciesHeadingInTheUsersLanguage)
{
    for (const auto& [idioma, palavra] : {std::pair{1, "Other $"}, std::pair{0, "Outras $"}}) {
        SCOPED_TRACE(palavra);
        ts.session().translator().setLanguage(idioma);
        auto f = abre();
        QStringList titulos;
        for (const QLabel* l : f->findChildren<QLabel*>())
            if (l->text().endsWith(u" $"_s))
                titulos << l->text();
        // MASTER, HOUSES and INVOICE.
        EXPECT_EQ(titulos, QStringList(3, QString::fromUtf8(palavra)));
    }
}

// The edition that adds the settled invoices, and the note in each language.
TEST_F(CostServPLTest, TheEditionDecidesTheSettledInvoicesAndTheNote)
{
    struct Caso {
        const char* edicao;
        const char* idioma;
        const char* nota2;
        const char* nota3;
        double resultado;
    };
    const double base = 950 - 100.13;
    const Caso casos[] = {
        {"TruckTAVROBRASIL", "1", "Não é considerada", "no Resultado.", base},
        {"TruckTAVROBRASIL", "2", "It is not considered", "in the Result.", base},
        {"TruckTAVROBRASIL", "3", "No considerado", "en el Resultado.", base},
        {"TruckDWORAX", "1", "Valor considerado", "no Resultado.", base + 1000},
        {"TruckDWORAX", "2", "Value considered", "in the Result", base + 1000},
        {"TruckDWORAX", "3", "Valor considerado", "en el Resultado", base + 1000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.edicao) + " " + c.idioma);
        ts.session().constantes().EdTemp = QString::fromLatin1(c.edicao);
        ts.session().constantes().EdTraducao = QString::fromLatin1(c.idioma);
        auto f = abre();
        EXPECT_EQ(f->L_Inv_2->text(), QString::fromUtf8(c.nota2));
        EXPECT_EQ(f->L_Inv_3->text(), QString::fromUtf8(c.nota3));
        f->SB_CalcularClick();
        EXPECT_CENTS(f->TotaisPLServ.Resultado, c.resultado);
        EXPECT_CENTS(relatorio().Resultado, c.resultado);
    }
}

// Abroad in Brazil, "Calcular" takes what was received from a Nota Fiscal of
// 2020 (900,00 paid); the hidden run keeps the receipts' figure.
TEST_F(CostServPLTest, OnlyTheScreenTakesTheNotaFiscalPayments)
{
    ts.session().constantes().EdExterior = u"True"_s;
    ts.session().constantes().EdLocPais = u"Brasil"_s;
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico) VALUES (41, 31)"_s);
    conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_CodServico, NF_Emissao, NF_SaldoPgto) VALUES (51, 41, :d, 0)"_s,
                {{u"d"_s, QDate(2020, 3, 4)}});
    conn().exec(u"INSERT INTO NFGeralPgto (NFPg_CodNF, NFPg_ValorPg_NF) VALUES (51, 900)"_s);
    auto f = abre();
    f->SB_CalcularClick();
    EXPECT_CENTS(f->TotaisPLServ.HouRecebido, 900);
    EXPECT_CENTS(f->TotaisPLServ.Resultado, 900 - 100.13);
    EXPECT_CENTS(relatorio().HouRecebido, 950);
}

// One process's calculation runs as many statements for 1 line and receipt
// as for 40 of each.
TEST_F(CostServPLTest, TheStatementsOfOneProcessDoNotGrowWithItsLines)
{
    for (int i = 0; i < 40; ++i) {
        const db::ParamList p{{u"c"_s, 100 + i}};
        conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Valor, Csn_Moeda, Csn_PgtoValor) "
                    u"VALUES (:c, 32, 3, 1, 15)"_s, p);
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda) VALUES (:c, 32, 5, 3)"_s, p);
        conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_CodServico, Rc_Retencao, Rc_VlTotal) VALUES (:c, 32, 1, 10)"_s, p);
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodHouse, Inv_InvoiceTot, Inv_Moeda) VALUES (:c, 32, 2, 1)"_s, p);
    }
    std::vector<quint64> contagens;
    for (int processo : {31, 32}) {
        const quint64 antes = conn().statementCount();
        const pl::serv::TotaisPLServ t = relatorio(processo);
        contagens.push_back(conn().statementCount() - antes);
        if (processo == 32) {
            EXPECT_CENTS(t.MasPago, 40 * 15);
            EXPECT_CENTS(t.HouAbeLoc, 40 * 5);
            EXPECT_CENTS(t.RetencaoAdiantamento, 40);
            EXPECT_CENTS(t.InvAbeUsd, 80);
        }
    }
    EXPECT_EQ(contagens[0], contagens[1]);
    EXPECT_EQ(contagens[0], 8u) << "currencies, 4 reads of the lines, invoices, receipts, advances";
}

// Every audit action needs right 40; a post stamps the audit and writes no
// history; a sheet saved on another workstation keeps its figures.
TEST_F(CostServPLTest, TheAuditNeedsRight40AndStampsWithoutHistory)
{
    auto f = abre();
    ts.grantRights({});
    for (auto b : {ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel}) {
        ts.messages().clear();
        aperta(*f, b);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (40)"_s);
        EXPECT_EQ(session().fin().qyCServ.state(), db::DsState::Browse);
    }
    ts.grantRights({40});
    aperta(*f, ui::DBNavigator::nbEdit);
    session().fin().qyCServ.fieldByName(u"Cs_Auditoria"_s).setAsDate(QDate(2025, 6, 9));
    ts.grantRights({});
    ts.messages().clear();
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (40)"_s);
    EXPECT_FALSE(folha()->fieldByName(u"Cs_Auditoria"_s).asDate().isValid());
    ts.grantRights({40});
    aperta(*f, ui::DBNavigator::nbCancel);

    // Another workstation saves the sheet while this detail is open.
    testsupport::SegundaEstacao outra(ts, u"BIA"_s, {40});
    outra.faz([] {
        abreFolha();
        db::Query& c = session().fin().qyCServ;
        c.edit();
        c.fieldByName(u"Cs_ResultValor"_s).setAsFloat(777);
        CarimbaRegistro(c, u"Cs"_s);
        TDataModule::postOnly(c, session().fin().upCServ, u"S_Cost_Serv"_s, ColunasFolhaServ(true));
        c.close();
    });
    aperta(*f, ui::DBNavigator::nbEdit);
    session().fin().qyCServ.fieldByName(u"Cs_Auditoria"_s).setAsDate(QDate(2025, 6, 9));
    ts.messages().clear();
    aperta(*f, ui::DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    auto row = folha();
    EXPECT_EQ(row->fieldByName(u"Cs_Auditoria"_s).asDate(), QDate(2025, 6, 9));
    EXPECT_EQ(row->fieldByName(u"Cs_AudUsuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(row->fieldByName(u"Cs_AudUsuData"_s).asDate(), kAgora.date());
    EXPECT_EQ(row->fieldByName(u"Cs_AudUsuHora"_s).asDateTime().time(), kAgora.time());
    EXPECT_EQ(row->fieldByName(u"Cs_ResultValor"_s).asFloat(), 777) << "the other workstation's figures stay";
    EXPECT_EQ(row->fieldByName(u"Cs_Usuario"_s).asString(), u"BIA"_s);
    EXPECT_EQ(historicos(), 0);
    EXPECT_EQ(f->StatusPanel[1]->text(), session().fin().ModoCServ);
}

// The PDF is proposed as PL_ and the bare reference and shows the master and
// house panels, the result and empty commission and invoice boxes; the sheet
// opens the detail by name.
TEST_F(CostServPLTest, ThePdfShowsThePanelsAndEmptyCommissionAndInvoiceBoxes)
{
    auto f = abre();
    f->SB_CalcularClick();
    ts.messages().clear();
    const QString texto = testsupport::salvaPdf(ts, f->SB_Pdf, u"PL_2500123S.pdf"_s);
    for (const char* esperado : {"25/00123-S", "MASTER", "HOUSE", "COMISSÃO CLIENTE", "INVOICE", "100,13",
                                 "950,00", "849,87", "1.000,00", "02/06/2025", "Master Pago", "House Recebido",
                                 "Parcial: Master em Aberto", "10/06/2025 09:45:20"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(u"1.080,00"_s)) << "the invoice box stays empty";

    int abertas = 0;
    ts.screens().add<TF_Cost_ServPL>([&](TF_Cost_ServPL& d) {
        ++abertas;
        EXPECT_EQ(d.EdCodServ->text(), u"31"_s);
        EXPECT_EQ(d.L_Refe->text(), u"25/00123-S"_s);
        EXPECT_EQ(d.L_Modal->text(), u"SEA"_s);
        return 0;
    });
    openScreen(u"TF_Cost_ServPL"_s, {{u"L_Refe"_s, u"25/00123-S"_s}, {u"EdCodServ"_s, u"31"_s}, {u"L_Modal"_s, u"SEA"_s}});
    EXPECT_EQ(abertas, 1);
}

} // namespace
