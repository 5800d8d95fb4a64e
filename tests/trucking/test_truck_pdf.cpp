// The master's sheet from the editor: printed, previewed or saved as PDF, and
// read back with pdftotext; refused while the master or its current house is
// being edited.
#include "support/Copias.h"
#include "support/ModuleTest.h"
#include "support/Pdf.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"
#include "session/U_CopiasPrint.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"
#include "trucking/U_TruckPDF.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test starts with the editor open on master 9, which has one destination and two houses. The
// sheet is then checked in two ways: as text read back from a produced PDF, or through the
// report's labels after MontaRelatorioMaster has filled them from the form.
class TruckPdfTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // The print time differs from the inclusion time of the master, 05/01/2026 09:40, so the
        // sheet cannot pass by showing one in place of the other.
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(8, 15, 30)));
        // Dates and hours are in separate columns, the hour as a full date and time. The sheet
        // joins them and drops the seconds: 09:40:12 is printed as 09:40.
        conn().exec(
            u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_TipoExpImp, Mat_RefMaster, Mat_NrMaster, "
            u"Mat_OriPortoCod, Mat_OriPortoNome, Mat_OriTermCod, Mat_OriTermNome, Mat_InclusaoDt, Mat_InclusaoHr, "
            u"Mat_DLCargaDt, Mat_DLCargaHr, Mat_DLDocDt, Mat_DLDocHr, Mat_OriTranspNome, Mat_NrDocForn, Mat_Contato, "
            u"Mat_AgenteNome, Mat_Usuario, Mat_UsuData, Mat_UsuHora) VALUES (9, 'truck', 'imp', '25/00123', "
            u"'DOC-77', 1, 'SANTOS', 2, 'LIBRA', :d, :h, :dc, :hc, :dd, :hd, 'RODOSUL', 'RS-555', 'PEDRO', "
            u"'AGENTE NORTE', 'ANA', :d, :h)"_s,
            {{u"d"_s, QDate(2026, 1, 5)},
             {u"h"_s, QDateTime(QDate(2026, 1, 5), QTime(9, 40, 12))},
             {u"dc"_s, QDate(2026, 3, 10)},
             {u"hc"_s, QDateTime(QDate(2026, 3, 10), QTime(14, 30))},
             {u"dd"_s, QDate(2026, 3, 11)},
             {u"hd"_s, QDateTime(QDate(2026, 3, 11), QTime(9, 5))}});
        conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_CodMaster, Det_PortoDesNome, Det_TermDesNome) "
                    u"VALUES (91, 9, 'CURITIBA', 'TCP')"_s);
        // Two houses: volumes and cubage, no gross weight.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_TipoParam, Sv_Referencia, Sv_CodDestino, "
                    u"Sv_NrVol, Sv_Cubagem) VALUES (501, 9, 'truck', '26/00100-T', 91, 3, 1.25), "
                    u"(502, 9, 'truck', '26/00101-T', 91, 4, NULL)"_s);
        // The master's query is opened before the form is created, so the editor finds its row
        // when it is shown.
        reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 9"_s);
        f = std::make_unique<TF_Truck>();
        f->show();
    }

    // In the tests a printed job ends up in the folder named by this setting, so counting jobs
    // needs no printer.
    QStringList jobs()
    {
        return report::printedJobs(ts.session().settings().value("printing/testFolder").toString());
    }

    // Members of the derived class are destroyed before those of its base, so the editor goes away
    // while the session it works on still exists.
    std::unique_ptr<TF_Truck> f;
};

TEST_F(TruckPdfTest, ThePdfIsProposedByTheReferenceAndShowsTheMasterAsTheEditorDoes)
{
    // The proposed name is TR_ followed by the reference without its slash: 25/00123 gives
    // TR_2500123.pdf.
    const QString texto = testsupport::salvaPdf(ts, f->SB_Pdf, u"TR_2500123.pdf"_s);
    for (const QString& esperado :
         {u"TRUCK - 25/00123"_s, u"09/03/2026 08:15"_s, u"DOC-77"_s, u"05/01/2026 09:40"_s, u"SANTOS"_s,
          u"LIBRA"_s, u"10/03/2026 14:30"_s, u"11/03/2026 09:05"_s, u"RODOSUL"_s, u"RS-555"_s, u"PEDRO"_s,
          u"Carga Total"_s, u"1,250"_s, u"AGENTE NORTE"_s, u"Finalização Operacional:"_s,
          f->L_Viagem->text()})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();

    // The values as the editor shows them: an empty total and an empty close
    // date print empty.
    TF_TruckPDF pdf;
    MontaRelatorioMaster(*f, pdf);
    // The volumes of the two houses, 3 + 4, with the leading blank of the editor's label. Neither
    // house has a gross weight, so that total is empty and not 0.
    EXPECT_EQ(pdf.RL_Vol->text, f->L_Vol->text());
    EXPECT_EQ(pdf.RL_Vol->text, u" 7"_s);
    EXPECT_EQ(pdf.RL_Peso->text, QString());
    EXPECT_EQ(pdf.RL_FinalOper->text, QString());
    EXPECT_EQ(pdf.RL_House->text, u"2"_s);
    EXPECT_EQ(pdf.RLLabel35->text, f->GB_Viagem->title());
    EXPECT_FALSE(pdf.RLL_Viagem->text.isEmpty());
    // Date and hour are joined by a blank, which remains when both are empty.
    EXPECT_EQ(pdf.RL_DtCarr->text, u" "_s) << "no loading date or hour";
}

TEST_F(TruckPdfTest, PrintedFromTheHousePageTheTotalsAreTheStoredOnes)
{
    // Goods saved from the house page update the house's totals; the
    // master page, not shown since, still holds the old ones.
    f->PageControl1->setCurrentWidget(f->TabHouse);
    // Written straight to the table, behind the form's back, so the labels of the master page stay
    // at the old totals. The sheet must show 5 + 4 = 9 volumes and the new weight of 500, which it
    // can only get by reading the houses again.
    conn().exec(u"UPDATE S_Servico SET Sv_Peso = 500, Sv_NrVol = 5 WHERE Sv_Codigo = 501"_s);
    conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD')"_s);
    // The CIF total and its symbol come from the goods lines, not from a column of the house, so a
    // line is needed here.
    conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_ValorCIF, Itt_MoedaCIF) "
                u"VALUES (1, 501, 2000, 1)"_s);
    TF_TruckPDF pdf;
    MontaRelatorioMaster(*f, pdf);
    EXPECT_EQ(pdf.RL_Vol->text, u" 9"_s);
    EXPECT_EQ(pdf.RL_Peso->text, u" 500,000"_s);
    EXPECT_EQ(pdf.RL_Cuba->text, u" 1,250"_s);
    EXPECT_EQ(pdf.RL_CIF->text, u" 2.000,00"_s);
    EXPECT_EQ(pdf.RL_MdCIF->text, u"USD"_s);
}

TEST_F(TruckPdfTest, NothingIsProducedWhileTheHouseIsEditedOrTheSaveIsCancelled)
{
    // The save dialog cancelled: no file, no message.
    testsupport::cancelaSalvar(ts, f->SB_Pdf);

    // The current house being edited refuses both, before any dialog.
    f->PageControl1->setCurrentWidget(f->TabHouse);
    // The master itself is only being browsed; the open edit of its current house must be enough
    // to refuse both buttons.
    ts.session().serv().qyServ.edit();
    testsupport::recusadosEmEdicao(ts, {f->SB_Print, f->SB_Pdf});
    EXPECT_TRUE(jobs().isEmpty());
    ts.session().serv().qyServ.cancel();
}

TEST_F(TruckPdfTest, TheCopiesDialogPrintsEachCopyAndPreviewsOnce)
{
    testsupport::respondeCopias(ts.screens(), 2);
    f->SB_Print->click();
    ASSERT_EQ(jobs().size(), 2);
    // The second copy is opened, to show that it is a complete sheet and not just a counted job.
    EXPECT_TRUE(testsupport::pdfPages(jobs()[1]).value(0).contains(u"TRUCK - 25/00123"_s));

    testsupport::previewUmaVez(ts, f->SB_Print);
    // Still the two jobs from before: a preview must not print.
    EXPECT_EQ(jobs().size(), 2);
}

} // namespace
