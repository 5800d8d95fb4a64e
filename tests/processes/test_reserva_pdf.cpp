// The process sheets from the process editor: the sheet the status chooses,
// its title and fields read back from the PDF, the charges band, the copies
// loop and the refusals; on both engines.
#include "support/Copias.h"
#include "support/ModuleTest.h"
#include "support/Pdf.h"
#include "support/ReservaEditor.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/report/Preview.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Modal.h"
#include "processes/U_Reserva.h"
#include "processes/U_ReservaPDF.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Seeds a process, opens it in the process editor and checks the sheets made from it. There are
// two ways in: the editor's PDF and print buttons, whose output is read back as text or counted as
// jobs, and FolhaDoStatus with Monta, or MontaReservaPDF, which fill a sheet whose fields are
// compared directly. The status stored with the process decides which sheet comes out, so each
// test seeds it before opening the editor.
class ReservaPdfTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // The seconds are there to be dropped: 08:15:30 prints as 08:15 on the process sheet.
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(8, 15, 30)));
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD'), (2, 'EUR')"_s);
    }

    // Only the code, reference, type and status vary; the other values are fixed and are the ones
    // the PDF test searches for. An empty status is stored as NULL, not as an empty string. The
    // printed 05/01/2026 09:40 joins Sv_Data with the time in Sv_Hora, without its 12 seconds.
    void processo(int codigo, const QString& referencia, const QString& tipo, const QString& status)
    {
        conn().exec(
            u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_Status, Sv_NrConhecimento, "
            u"Sv_Tipo, Sv_Descricao, Sv_ClienteFanta, Sv_ClienteRef, Sv_ClienteContato, Sv_FornFanta, Sv_FornRef, "
            u"Sv_DespFanta, Sv_Peso, Sv_NrVol, Sv_TipoCarga, Sv_RecebidaSN, Sv_RecebidaDt, Sv_VendNome, "
            u"Sv_CustNome, Sv_IntegraArea, Sv_IntegraModal, Sv_FilialNome, Sv_Data, Sv_Hora, Sv_FollowUp1Dt, "
            u"Sv_Observacao) VALUES (:c, :r, :t, :s, 'BL-900', 'IMPORT', 'PECAS DE MOTOR', 'ACME', 'PO-77', "
            u"'JOANA', 'TRANSLOG', 'NF-12', 'DESPA', 12.5, 3, 'LCL', :sim, :rec, 'PAULO', 'RITA', 'Importação', "
            u"'Aéreo', 'SANTOS', :d, :h, :fup, :obs)"_s,
            {{u"c"_s, codigo},
             {u"r"_s, referencia},
             {u"t"_s, tipo},
             {u"s"_s, status.isEmpty() ? QVariant() : QVariant(status)},
             {u"sim"_s, true},
             {u"rec"_s, QDate(2026, 2, 20)},
             {u"d"_s, QDate(2026, 1, 5)},
             {u"h"_s, QDateTime(QDate(2026, 1, 5), QTime(9, 40, 12))},
             {u"fup"_s, QDate(2026, 3, 30)},
             {u"obs"_s, u"Entregar pela manhã\nCarga frágil"_s}});
    }

    // Slot 1 with a value, slot 2 named but 0; one open-ended line with a
    // value and one of 0.
    void taxas(int servico)
    {
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx1VlrOri, Adc_Tx1Md, "
                    u"Adc_Tx1Pgto, Adc_Tx2Nome, Adc_Tx2VlrOri, Adc_Tx2Md, Adc_Tx2Pgto) VALUES (:c, :c, 'FRETE', "
                    u"1234.5, 1, 'PREPAID', 'ISPS', 0, 1, 'COLLECT')"_s,
                    {{u"c"_s, servico}});
        // The codes are derived from the process so that they do not collide: process 12 gets rows
        // 120 and 121.
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Valor, Adn_Moeda, Adn_PpCc) "
                    u"VALUES (:a, :c, 'ESCOLTA', 50, 2, 'COLLECT'), (:b, :c, 'PEDAGIO', 0, 2, 'COLLECT')"_s,
                    {{u"a"_s, servico * 10}, {u"b"_s, servico * 10 + 1}, {u"c"_s, servico}});
    }

    // Lists the folder anew at each call, and jobs add up within a test, so counts are totals and
    // not what the last click made.
    QStringList jobs()
    {
        return report::printedJobs(ts.session().settings().value("printing/testFolder").toString());
    }
};

TEST_F(ReservaPdfTest, ThePdfOfAServiceProcessIsTheProcessSheetWithItsFieldsAndCharges)
{
    processo(12, u"25/00012-S"_s, u"serv"_s, QString());
    taxas(12);
    auto f = testsupport::abreEditorReserva(12, u"serv"_s);
    // The file name holds the reference without its slash and dash: 25/00012-S becomes 2500012S.
    const QString texto = testsupport::salvaPdf(ts, f->SB_Pdf, u"TR_2500012S.pdf"_s);
    for (const QString& esperado :
         {u"11.222.333/0001-81"_s, u"Serviço - 25/00012-S"_s, u"09/03/2026 08:15"_s, u"BL-900"_s, u"IMPORT"_s,
          u"05/01/2026 09:40"_s, u"PECAS DE MOTOR"_s, u"ACME"_s, u"PO-77"_s, u"JOANA"_s, u"TRANSLOG"_s, u"NF-12"_s,
          u"DESPA"_s, u"12,5"_s, u"Carga / Vol"_s, u"LCL"_s, u"Recebida / DOC"_s, u"20/02/2026"_s, u"PAULO"_s,
          u"RITA"_s, u"Importação"_s, u"Aéreo"_s, u"SANTOS"_s, u"Follow-up"_s, u"30/03/2026"_s, u"FRETE"_s,
          u"1.234,50"_s, u"USD"_s, u"PREPAID"_s, u"ESCOLTA"_s, u"50,00"_s, u"EUR"_s, u"Entregar pela manhã"_s,
          u"Carga frágil"_s})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // The two charges of value 0 must not be printed, and the greeting belongs to the quotation
    // sheet, where another test looks for it.
    for (const QString& ausente : {u"ISPS"_s, u"PEDAGIO"_s, u"Prezado Cliente,"_s})
        EXPECT_FALSE(texto.contains(ausente)) << ausente.toStdString();

    // The box of "Recebida / DOC" is ticked, the other is not.
    TF_ReservaPDF pdf;
    // Fills a second sheet from the same editor without printing it, so single fields can be
    // compared exactly instead of searched for in the page text.
    MontaReservaPDF(*f, pdf);
    EXPECT_EQ(pdf.RL_Dt1->text, u"X"_s);
    EXPECT_EQ(pdf.RL_Dt2->text, QString());
    EXPECT_EQ(pdf.RL_Fup2->text, QString());
    EXPECT_TRUE(pdf.RLB_Taxas->visible);
    // The name list ends in one empty line that the other two lists do not have. The lines still
    // match from the top: FRETE with 1.234,50 and PREPAID, then ESCOLTA with 50,00 and COLLECT.
    EXPECT_EQ(pdf.RLM_Nome->lines, (QStringList{u"FRETE"_s, u"ESCOLTA"_s, QString()}));
    EXPECT_EQ(pdf.RLM_Valor->lines, (QStringList{u"1.234,50"_s, u"50,00"_s}));
    EXPECT_EQ(pdf.RLM_PpCc->lines, (QStringList{u"PREPAID"_s, u"COLLECT"_s}));
}

// The status chooses the sheet: a quotation titled in capitals of a to z,
// the process sheet for "Book" or no status, nothing for a cancelled one.
TEST_F(ReservaPdfTest, TheStatusChoosesTheSheet)
{
    const struct {
        const char* status;
        const char* tipo;
        const char* titulo; // empty: no sheet
    } casos[] = {
        {"Cota", "desp", "COTAÇÃO: 26/00031-D - DESPACHO"},
        {"Cota", "serv", "COTAÇÃO: 26/00031-D - SERVIÇO"},
        {"Book", "desp", "Despacho - 26/00031-D"},
        {"", "serv", "Serviço - 26/00031-D"},
        {"Canc", "serv", ""},
    };
    int codigo = 30;
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.status) + " " + c.tipo);
        // The cases share one reference but need their own row, so the code is raised first and
        // runs from 31 to 35.
        processo(++codigo, u"26/00031-D"_s, QString::fromLatin1(c.tipo), QString::fromLatin1(c.status));
        auto f = testsupport::abreEditorReserva(codigo, QString::fromLatin1(c.tipo));
        // Drops whatever opening the editor may have shown, so the counts below start from zero.
        ts.messages().clear();
        std::unique_ptr<FolhaProcesso> folha = FolhaDoStatus(*f);
        if (!*c.titulo) {
            EXPECT_FALSE(folha);
            EXPECT_EQ(ts.messages().lastText(), u"Status Cancelado"_s);
            // Neither button produces anything, nor opens a dialog.
            f->SB_Print->click();
            f->SB_Pdf->click();
            EXPECT_TRUE(jobs().isEmpty());
            // One message from FolhaDoStatus and one from each button: both buttons run into the
            // same refusal.
            EXPECT_EQ(ts.messages().count(), 3);
            continue;
        }
        ASSERT_TRUE(folha);
        EXPECT_EQ(ts.messages().count(), 0);
        // FolhaDoStatus only picks the sheet; its title, date and charges are filled here, so they
        // must not be read earlier.
        folha->Monta(*f);
        EXPECT_EQ(folha->RL_Titulo->text, QString::fromUtf8(c.titulo));
        const bool cotacao = dynamic_cast<TF_ReservaCotacaoPDF*>(folha.get()) != nullptr;
        EXPECT_EQ(cotacao, QByteArray(c.status) == "Cota");
        // The quotation carries the date alone, the process sheet the date and time.
        EXPECT_EQ(folha->RL_Data->text, cotacao ? u"09/03/2026"_s : u"09/03/2026 08:15"_s);
        EXPECT_EQ(folha->RLL_Imo->text, u"Carga IMO"_s);
        EXPECT_EQ(folha->RLL_Final->text, u"Entrega / Final"_s);
        // No charges at all: the band is hidden.
        EXPECT_FALSE(folha->RLB_Taxas->visible);
        EXPECT_TRUE(folha->RLM_Nome->lines.isEmpty());
    }
}

TEST_F(ReservaPdfTest, TheQuotationSheetPrintsTwiceForTwoCopiesAndPreviewsOnce)
{
    processo(40, u"26/00040-S"_s, u"serv"_s, u"Cota"_s);
    taxas(40);
    auto f = testsupport::abreEditorReserva(40, u"serv"_s);
    // The answer to the question about copies has to be in place before the click, which asks it
    // while it runs.
    testsupport::respondeCopias(ts.screens(), 2);
    f->SB_Print->click();
    // Each copy is a job of its own; the assert also guards the index used on the next line.
    ASSERT_EQ(jobs().size(), 2);
    // The second copy is the one read, which shows that the sheet is still complete after the
    // first has been printed.
    const QString texto = testsupport::pdfPages(jobs()[1]).value(0);
    for (const QString& esperado : {u"COTAÇÃO: 26/00040-S - SERVIÇO"_s, u"Prezado Cliente,"_s, u"REF. MASTER:"_s,
                                    u"FRETE"_s, u"1.234,50"_s, u"ESCOLTA"_s})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();

    testsupport::previewUmaVez(ts, f->SB_Print);
    // Still two: the preview added no printed job.
    EXPECT_EQ(jobs().size(), 2);
}

TEST_F(ReservaPdfTest, NothingIsProducedWhileTheProcessIsEditedOrTheSaveIsCancelled)
{
    processo(50, u"26/00050-S"_s, u"serv"_s, QString());
    auto f = testsupport::abreEditorReserva(50, u"serv"_s);
    // Cancelling the save dialog comes first, while the process is not being edited, so the
    // refusal tested below plays no part in it.
    testsupport::cancelaSalvar(ts, f->SB_Pdf);

    ts.session().serv().qyServ.edit();
    // With the process in edit mode both buttons must refuse, since the sheet could show values
    // that are not saved yet.
    testsupport::recusadosEmEdicao(ts, {f->SB_Print, f->SB_Pdf});
    EXPECT_TRUE(jobs().isEmpty());
    // Ends the edit before the editor goes out of scope, so that it does not close over a pending
    // change.
    ts.session().serv().qyServ.cancel();
}

} // namespace
