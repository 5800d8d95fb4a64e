// The master's cost sheet: which cost lines each option lists, the payment
// period, the header, and the copies; refused while the slots are edited.
#include "support/ModuleTest.h"
#include "support/Pdf.h"

#include "company/U_Endereco.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Report.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckCusto.h"
#include "trucking/U_TruckCusto_PDF.h"
#include "trucking/U_TruckCusto_PrePDF.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Seeds one master, key 7, with seven cost slots in S_CustoMaster and three rows in
// S_CustoMasterNew, then opens the session's datasets on them. The amounts, statuses and dates are
// picked so that each print option has lines it must list and lines it must leave out. The tests
// drive the options form over this data and read either the report's columns or the printed pages.
class TruckCustoPrintTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 5, 6), QTime(14, 30)));
        ts.grantRights({});
        ts.session().constantes().EdLocSigla = u"R$"_s;
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_NrMaster, Mat_TipoExpImp, "
                    u"Mat_OriPortoNome, Mat_OriTranspNome) VALUES (7, '25/00123', 'DOC-77', 'imp', 'SANTOS', "
                    u"'RODOSUL')"_s);
        // slot() updates this row, so it has to exist first; without it the UPDATEs would match
        // nothing and the slots would stay empty.
        conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster) VALUES (7, 7)"_s);
        // Slots: {n, name, value, status, paid on, paid value, supplier}.
        slot(1, u"FRETE RODOVIARIO LONGO"_s, 100, u"APROVADO"_s, QDate(2026, 3, 1), 500, u"TRANSPORTADORA XYZ"_s);
        // Approved and paid in March, so the zero value is the one thing that can keep this slot
        // off the paid lists. NADA below does the same for the second table.
        slot(2, u"ZERADO"_s, 0, u"APROVADO"_s, QDate(2026, 3, 5), 10, QString());
        slot(3, u"PEDAGIO"_s, 50, u"SOLICITAR"_s, {}, 0, QString());
        slot(4, u"ESCOLTA"_s, 70, u"APROVADO"_s, {}, 0, QString());
        // Has a March payment date but is cancelled: listed by option 0, left out by option 3, so
        // a date alone does not make a line paid.
        slot(5, u"DESCARGA"_s, 30, u"CANCELADO"_s, QDate(2026, 3, 15), 90, QString());
        slot(6, u"BAIXADA"_s, 25, u"APROVADO"_s, QDate(2026, 3, 20), 0, QString()); // written off
        // One day past the period used below; ARMAZENAGEM falls exactly on its last day.
        slot(7, u"ABRIL"_s, 15, u"APROVADO"_s, QDate(2026, 4, 1), 60, QString());
        conceito(1, u"ARMAZENAGEM"_s, 40, u"APROVADO"_s, QDate(2026, 3, 31), 200);
        conceito(2, u"SEGURO"_s, 20, u"SOLICITAR"_s, {}, 0);
        conceito(3, u"NADA"_s, 0, u"APROVADO"_s, QDate(2026, 3, 10), 5);
        // The datasets are opened after the SQL above so that they hold the seeded rows.
        reopen(ts.session().truck().qyMaster, u"select * from S_TruckMaster where Mat_Codigo = 7"_s);
        reopen(ts.session().truck().qyCusMas, u"select * from S_CustoMaster where Cum_CodMaster = 7"_s);
        reopen(ts.session().truck().qyCusMasNew,
               u"select * from S_CustoMasterNew where Cmn_CodMaster = 7 order by Cmn_Nome, Cmn_Valor"_s);
    }

    void slot(int n, const QString& nome, double valor, const QString& status, const QDate& pago, double reais,
              const QString& fornecedor)
    {
        // The slot number is part of the column name: 3 gives the prefix Cum_Tx3, hence
        // Cum_Tx3Nome, Cum_Tx3VlrOri and so on.
        const QString p = u"Cum_Tx"_s + QString::number(n);
        // One arg() call fills each %1 with the prefix. An invalid date is bound as NULL, which is
        // how a slot is left unpaid.
        conn().exec(u"UPDATE S_CustoMaster SET %1Nome = :n, %1VlrOri = :v, %1Md = 1, %1Pgto = 'COLLECT', "
                    u"%1Status = :s, %1PgtoDt = :d, %1Reais = :r, %1FoNom = :f WHERE Cum_Codigo = 7"_s.arg(p),
                    {{u"n"_s, nome},
                     {u"v"_s, valor},
                     {u"s"_s, status},
                     {u"d"_s, pago.isValid() ? QVariant(pago) : QVariant()},
                     {u"r"_s, reais},
                     {u"f"_s, fornecedor}});
    }

    void conceito(int codigo, const QString& nome, double valor, const QString& status, const QDate& pago,
                  double pagoValor)
    {
        conn().exec(u"INSERT INTO S_CustoMasterNew (Cmn_Codigo, Cmn_CodMaster, Cmn_Nome, Cmn_Valor, Cmn_Moeda, "
                    u"Cmn_PpCc, Cmn_Status, Cmn_PgtoData, Cmn_PgtoValor) VALUES (:c, 7, :n, :v, 1, 'PREPAID', :s, "
                    u":d, :p)"_s,
                    {{u"c"_s, codigo},
                     {u"n"_s, nome},
                     {u"v"_s, valor},
                     {u"s"_s, status},
                     {u"d"_s, pago.isValid() ? QVariant(pago) : QVariant()},
                     {u"p"_s, pagoValor}});
    }

    QStringList jobs()
    {
        return report::printedJobs(ts.session().settings().value("printing/testFolder").toString());
    }
};

TEST_F(TruckCustoPrintTest, EachOptionListsItsLinesSlotsFirstAndNeverAZeroValue)
{
    // Expected names are cut to 14 characters, so FRETE RODOVIARIO LONGO becomes FRETE RODOVIAR.
    // Names and paid amounts run in parallel, slots first and then the second table by name; a
    // line with no payment shows 0,00.
    const struct {
        const char* what;
        int opcao;
        bool periodo;
        QStringList nomes;
        QStringList pagos;
    } cases[] = {
        {"screen as it is", 0, false,
         {u"FRETE RODOVIAR"_s, u"PEDAGIO"_s, u"ESCOLTA"_s, u"DESCARGA"_s, u"BAIXADA"_s, u"ABRIL"_s, u"ARMAZENAGEM"_s,
          u"SEGURO"_s},
         {u"500,00"_s, u"0,00"_s, u"0,00"_s, u"90,00"_s, u"0,00"_s, u"60,00"_s, u"200,00"_s, u"0,00"_s}},
        {"to request", 1, false, {u"PEDAGIO"_s, u"SEGURO"_s}, {u"0,00"_s, u"0,00"_s}},
        {"approved", 2, false, {u"ESCOLTA"_s}, {u"0,00"_s}},
        {"paid, all", 3, false,
         {u"FRETE RODOVIAR"_s, u"BAIXADA"_s, u"ABRIL"_s, u"ARMAZENAGEM"_s},
         {u"500,00"_s, u"0,00"_s, u"60,00"_s, u"200,00"_s}},
        {"paid in March, both ends included", 3, true,
         {u"FRETE RODOVIAR"_s, u"BAIXADA"_s, u"ARMAZENAGEM"_s},
         {u"500,00"_s, u"0,00"_s, u"200,00"_s}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh form for each case keeps one case's option and dates from leaking into the next.
        TF_TruckCusto_PrePDF f;
        f.show();
        // Clicking the button, as a user would, also runs what enables the period group; only
        // option 3 may enable it.
        f.RG_Opcao->item(c.opcao)->click();
        EXPECT_EQ(f.RG_Todos->isEnabled(), c.opcao == 3);
        if (c.periodo) {
            f.RG_Todos->item(1)->click();
            EXPECT_TRUE(f.DateEdit1->isEnabled());
            // The period starts on the day FRETE was paid and ends on the day ARMAZENAGEM was
            // paid, so both limits are tested as inclusive.
            f.DateEdit1->setValue(QDate(2026, 3, 1));
            f.DateEdit2->setValue(QDate(2026, 3, 31));
        } else {
            EXPECT_FALSE(f.DateEdit1->isEnabled());
        }
        TF_TruckCusto_PDF pdf;
        // Fills the report without printing it, which lets the columns be compared as plain lists.
        f.MontaRelatorio(pdf);
        EXPECT_EQ(pdf.RLM_Taxa->lines, c.nomes);
        EXPECT_EQ(pdf.RLM_PgVl->lines, c.pagos);
        EXPECT_EQ(pdf.RLM_Valor->lines.size(), c.nomes.size());
    }
    TF_TruckCusto_PrePDF f;
    f.show();
    EXPECT_EQ(f.GB_Data->title(), u"Data"_s);
    f.RG_Opcao->item(3)->click();
    EXPECT_EQ(f.GB_Data->title(), u"Data Pagamento"_s);
    TF_TruckCusto_PDF pdf;
    f.MontaRelatorio(pdf);
    // The supplier is cut to 14 characters too, leaving TRANSPORTADORA.
    EXPECT_EQ(pdf.RLM_Forne->lines.value(0), u"TRANSPORTADORA XYZ"_s.left(14));
    EXPECT_EQ(pdf.RLM_Valor->lines.value(0), u"100,00"_s);
    // The slot stores currency code 1; the sheet shows the symbol found for it in A_Moeda.
    EXPECT_EQ(pdf.RLM_Moeda->lines.value(0), u"USD"_s);
    EXPECT_EQ(pdf.RLM_Status->lines.value(0), u"APROVADO"_s);
    EXPECT_EQ(pdf.RLM_PpCc->lines.value(0), u"COLLECT"_s);
}

TEST_F(TruckCustoPrintTest, AReversedPeriodKeepsTheOptionsOpenAndTwoCopiesPrintTwice)
{
    TF_TruckCusto_PrePDF f;
    f.show();
    f.RG_Opcao->item(3)->click();
    f.RG_Todos->item(1)->click();
    f.DateEdit1->setValue(QDate(2026, 3, 31));
    f.DateEdit2->setValue(QDate(2026, 3, 1));
    f.SB_Confirma->click();
    EXPECT_EQ(ts.messages().count(), 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(jobs().isEmpty());

    f.DateEdit1->setValue(QDate(2026, 3, 1));
    f.DateEdit2->setValue(QDate(2026, 3, 31));
    // The copies dialog opens inside the click on SB_Confirma, so its scripted answer has to be
    // queued before that click.
    ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
        d.SpinEdit1->setValue(2);
        d.BB_OK->click();
        return d.result();
    });
    f.SB_Confirma->click();
    EXPECT_FALSE(f.isVisible());
    // Each copy is a job of its own. The assertion stops the test here because the next line
    // indexes the first job.
    ASSERT_EQ(jobs().size(), 2);
    const QString texto = testsupport::pdfPages(jobs()[0]).value(0);
    for (const QString& esperado : {u"CUSTOS TRUCK"_s, u"Pgto Valor (R$)"_s, u"25/00123"_s, u"RODOSUL"_s,
                                    u"ARMAZENAGEM"_s, ts.session().endereco.CabDocumento})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // ABRIL was paid on 1 April, so its absence shows that the period reaches the printed page as
    // well.
    EXPECT_FALSE(texto.contains(u"ABRIL"_s));
}

TEST_F(TruckCustoPrintTest, PrintWhileTheSlotsAreEditedIsRefused)
{
    TF_TruckCusto f;
    f.EditExpImp = u"imp"_s;
    f.show();
    f.SB_EditarClick();
    // Makes sure the edit really began; otherwise the refusal below would prove nothing.
    ASSERT_EQ(ts.session().truck().qyCusMas.state(), db::DsState::Edit);
    ts.messages().clear();
    f.SB_Print->click();
    ASSERT_EQ(ts.messages().count(), 1);
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    // The cost dataset belongs to the session and outlives the form, so the edit is cancelled
    // rather than left pending.
    f.SB_CancelarClick();
}

} // namespace
