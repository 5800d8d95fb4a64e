// The shipping instruction to the carrier of a trucking master: its subject
// boxes and goods box at open, the cargo type in the installation's words,
// the first vehicle's type, the containers and goods lines, the carrier
// block and recipients, the history of a sent instruction and the printed
// page with its party headings and charges without totals.
#include "support/Copias.h"
#include "support/EmailFalso.h"
#include "support/ModuleTest.h"
#include "support/Pdf.h"
#include "support/ScreenStandIn.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "processes/ProcessScreens.h"
#include "processes/U_Book_AvInstru.h"
#include "processes/U_Book_Avisos.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testsupport::Mensagem;

namespace {

// Runs the carrier's shipping instruction for one trucking master, 9, and its one house, 501,
// through its e-mail, PDF and printer outputs. The fixture seeds the rows, places the session's
// master and house queries on them, and then each test builds the form, ticks boxes and reads back
// what came out. Answers to dialogs have to be queued before the click that opens them, and the
// session queries have to be reopened after the master or house row is changed. The last test
// stands apart and calls the cargo type function directly, without database or screens.
class InstrucaoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // A fixed clock keeps the date and time the forms see the same on every run.
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(8, 15, 30)));
        // The printed page is expected to show this city in capitals, as "SANTOS, ".
        ts.session().constantes().ECidade = u"Santos"_s;
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Nome) VALUES (2, 'USD', 'USD')"_s);
        // Class 10 carries a rate of 10, so a charge of 100 in it would give a tax of 10,00. The
        // print test relies on that amount to show that it is left out.
        conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Imp1) VALUES (10, 'FRETE', 10)"_s);
        // Full and short names differ on purpose: the party block must print ACME IMPORTADORA
        // LTDA, while the composer receives the short ACME.
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Nome, Cl_Fanta, Cl_Cid) VALUES "
                    u"(700, 'ACME IMPORTADORA LTDA', 'ACME', 'CURITIBA'), (701, 'SHIPPER SA', 'SHIPPER', 'LIMA')"_s);
        // The name here ends in SRL and the one stored on the master does not, so a carrier line
        // with SRL can only have come from this row, reached through Mat_OriTranspCod = 40.
        conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Razao, Fo_Endereco, Fo_CidadeNome, Fo_Email, Fo_Fone, "
                    u"Fo_CNPJ) VALUES (40, 'TRANSPORTES ANDES SRL', 'AV. BRASIL 100', 'LA PAZ', 'ops@andes.test', "
                    u"'591-2-555', '1020304050')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_TipoExpImp, Mat_RefMaster, "
                    u"Mat_NrMaster, Mat_OriTranspCod, Mat_OriTranspNome, Mat_NrDocForn, Mat_Carga) VALUES (9, 'truck', "
                    u"'exp', '25/00777', 'DOC-77', 40, 'TRANSPORTES ANDES', 'CRT-123', 'FCL')"_s);
        // The later key is written first: the instruction shows the first
        // vehicle by key, not the first one the server returns.
        conn().exec(u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_TipoNome) VALUES (1, 'CARRETA'), (2, 'TRUCK')"_s);
        conn().exec(u"INSERT INTO S_TruckVeiculo (Tve_Codigo, Tve_CodMaster, Tve_CodVeiculo) VALUES (8, 9, 2)"_s);
        // Link 3 leads to vehicle 1, CARRETA, and link 8 to vehicle 2, TRUCK. The lowest link key
        // wins, so CARRETA is the expected type.
        conn().exec(u"INSERT INTO S_TruckVeiculo (Tve_Codigo, Tve_CodMaster, Tve_CodVeiculo) VALUES (3, 9, 1)"_s);
        // The instruction is expected to list TGHU2 before MSKU1, the reverse of both the key
        // order and the insertion order here.
        conn().exec(u"INSERT INTO S_Container (Ct_Codigo, Ct_CodMaster, Ct_Numero, Ct_Tipo) VALUES "
                    u"(1, 9, 'MSKU1', '40HC'), (2, 9, 'TGHU2', '20DC')"_s);
        // No importer is given, which is what leaves the consignee box disabled in the print test.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodMaster, Sv_TipoParam, Sv_Referencia, Sv_ClienteCod, "
                    u"Sv_ClienteFanta, Sv_ClienteRef, Sv_ExportaCod, Sv_ExportaNome, Sv_Incoterm) VALUES (501, 9, "
                    u"'truck', '25/00012-T', 700, 'ACME', 'PO-77', 701, 'SHIPPER SA', 'FOB')"_s);
        // Item 1 has no description and must give no line, so the goods start at item 2.
        conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Item, Itt_Descricao) VALUES "
                    u"(1, 501, '2', 'MOTOR PARTS'), (2, 501, '1', NULL), (3, 501, '3', 'TIRES')"_s);
        // FRETE carries the IVA of its class; THC has none.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx9Nome, Adc_Tx9VlrOri, Adc_Tx9Md, "
                    u"Adc_Tx9Pgto, Adc_Tx9CodClasse, Adc_Tx10Nome, Adc_Tx10VlrOri, Adc_Tx10Md, Adc_Tx10Pgto) VALUES "
                    u"(1, 501, 'FRETE', 100, 2, 'PREPAID', 10, 'THC', 50, 2, 'COLLECT')"_s);
        posiciona();
    }

    // Reopens the session's master and house queries on rows 9 and 501. A test that updates either
    // table calls this before building a new form, so that the form starts from the changed row.
    void posiciona()
    {
        reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 9"_s);
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 501"_s);
    }

    // The instruction as the chooser opens it.
    std::unique_ptr<TF_Book_AvInstru> instrucao()
    {
        auto f = std::make_unique<TF_Book_AvInstru>();
        f->L_Tipo->setText(u"Instrução de Embarque"_s);
        f->L_RefHouse->setText(u"25/00012-T"_s);
        f->show();
        return f;
    }

    // What the composer was given, in the mode asked for (0 body, 1
    // attachment), the client in the subject when nothing else is;
    // `enviar` as if it went out.
    Mensagem email(TF_Book_AvInstru& f, int modo, bool enviar = false)
    {
        // Looks for any ticked subject box. With none ticked the client box is ticked as a
        // fallback; with one ticked, the client box keeps its state, so a test that chose its own
        // subject gets exactly that subject.
        bool assunto = false;
        for (const QCheckBox* b : f.GB_Assunto->findChildren<QCheckBox*>())
            assunto = assunto || b->isChecked();
        f.CB_ASS_Cliente->setChecked(f.CB_ASS_Cliente->isChecked() || !assunto);
        f.RG_Msg->item(modo)->click();
        Mensagem m;
        // The answer is queued before the click because the composer opens during it, and it fills
        // m through the pointer. No pending answer afterwards proves that the composer really
        // opened.
        testsupport::respondeEmail(ts.screens(), &m, enviar);
        f.SB_EMail->click();
        EXPECT_EQ(ts.screens().pending(), 0);
        return m;
    }

    // The text of the instruction saved as PDF.
    QString pdf(TF_Book_AvInstru& f)
    {
        // Every call writes to the same path, so a second call in one test replaces the first page
        // and the text returned is that of the latest save.
        const QString arquivo = ts.folder() + u"/instrucao.pdf"_s;
        ts.screens().add<QFileDialog>([&](QFileDialog& d) { return ui::answerFileDialog(d, arquivo); });
        f.SB_PDF->click();
        EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
        return testsupport::pdfPages(arquivo).join(u'\n');
    }

    // As a member it is in place before SetUp and lasts until the fixture is destroyed, so it
    // covers the whole test body.
    ScopedScreen composer = testsupport::emailFalso();
};

TEST_F(InstrucaoTest, TheChooserOpensItWithNoSubjectTickedAndTheBoxesOfMissingFactsDisabled)
{
    registraTelasProcessos();
    // Both answers are queued before the chooser opens: this one picks the second export option
    // and confirms, the next one receives the instruction that follows.
    ts.screens().add<TF_Book_Avisos>([](TF_Book_Avisos& f) {
        f.RG_Exp->item(1)->click();
        f.SB_Confirma->click();
        return f.result();
    });
    ts.screens().add<TF_Book_AvInstru>([](TF_Book_AvInstru& f) {
        EXPECT_EQ(f.windowTitle(), u"Instrução de Embarque"_s);
        EXPECT_EQ(f.L_Tipo->text(), u"Instrução de Embarque"_s);
        EXPECT_EQ(f.L_RefHouse->text(), u"25/00012-T"_s);
        for (QCheckBox* b : f.GB_Assunto->findChildren<QCheckBox*>()) {
            EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
        }
        EXPECT_TRUE(f.CB_DescrMerc->isEnabled());
        // The box works both ways: the first click ticks the goods box, the second clears it.
        f.CB_Todos->click();
        EXPECT_TRUE(f.CB_DescrMerc->isChecked());
        f.CB_Todos->click();
        EXPECT_FALSE(f.CB_DescrMerc->isChecked());
        return 0;
    });
    // The reference handed over here is the one expected in L_RefHouse of the instruction.
    openScreen(u"TF_Book_Avisos"_s, {{u"L_Refer"_s, u"25/00012-T"_s}});
    EXPECT_EQ(ts.screens().pending(), 0);

    // A master without its references, a house without reference, exporter
    // or described goods.
    conn().exec(u"UPDATE S_TruckMaster SET Mat_RefMaster = NULL, Mat_NrMaster = NULL"_s);
    // Only the exporter's name is cleared and its code stays 701, so both shipper boxes and the
    // shipper detail box must depend on the name.
    conn().exec(u"UPDATE S_Servico SET Sv_Referencia = NULL, Sv_ExportaNome = NULL"_s);
    conn().exec(u"UPDATE S_TruckItens SET Itt_Descricao = NULL"_s);
    posiciona();
    auto f = instrucao();
    for (QCheckBox* b : {f->CB_ASS_RefMas, f->CB_ASS_DocMas, f->CB_ASS_RefHou, f->CB_ASS_Shipper, f->CB_RefMas,
                         f->CB_DocMas, f->CB_RefHou, f->CB_Shipper, f->CB_ShipperDet, f->CB_DescrMerc})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The client and its reference PO-77 were left untouched, so their boxes stay available.
    EXPECT_TRUE(f->CB_ASS_Cliente->isEnabled());
    EXPECT_TRUE(f->CB_ASS_RefCli->isEnabled());
    // Ticking all passes over disabled boxes: the goods box stays clear while Incoterm is ticked.
    f->CB_Todos->click();
    EXPECT_FALSE(f->CB_DescrMerc->isChecked());
    EXPECT_TRUE(f->CB_Incoterm->isChecked());
}

TEST_F(InstrucaoTest, TheCargoTypeIsNamedAsTheInstallationNamesIt)
{
    struct Caso {
        const char* pais;
        const char* carga;
        QString linha;
    };
    // Argentina and Bolivia turn FCL into FTL and LCL into LTL. Other cargo types pass unchanged
    // there, and Brasil keeps all of its own words.
    for (const Caso& c : {Caso{"Argentina", "FCL", u"Tipo de Carga:  FTL"_s},
                          Caso{"Bolivia", "LCL", u"Tipo de Carga:  LTL"_s},
                          Caso{"Bolivia", "Granel", u"Tipo de Carga:  Granel"_s},
                          Caso{"Brasil", "FCL", u"Tipo de Carga:  FCL"_s},
                          Caso{"Brasil", "LCL", u"Tipo de Carga:  LCL"_s}}) {
        ts.session().constantes().EdLocPais = QString::fromLatin1(c.pais);
        conn().exec(u"UPDATE S_TruckMaster SET Mat_Carga = :c"_s, {{u"c"_s, QString::fromLatin1(c.carga)}});
        posiciona();
        auto f = instrucao();
        // One field box is ticked to satisfy the field check; the cargo type line has no box of
        // its own here.
        f->CB_RefHou->setChecked(true);
        const QStringList corpo = email(*f, 0).corpo;
        EXPECT_TRUE(corpo.contains(c.linha)) << c.pais << " " << c.carga;
    }
}

TEST_F(InstrucaoTest, TheVehicleContainersAndGoodsCloseTheFieldLines)
{
    auto f = instrucao();
    f->CB_RefHou->setChecked(true);
    f->CB_Incoterm->setChecked(true);
    f->CB_DescrMerc->setChecked(true);
    const QStringList corpo = email(*f, 0).corpo;
    // The order matters as well as the text: ticked fields, cargo type and vehicle come first,
    // then one line per container, then one per described item. The cargo type, vehicle and
    // container lines appear without a box being ticked for them.
    const QStringList linhas{u"Ref. House:  25/00012-T"_s, u"Tipo de Carga:  FCL"_s, u"Unidade:  CARRETA"_s,
                             u"Incoterm:  FOB"_s,          u"[TGHU2 - 20DC]"_s,     u"[MSKU1 - 40HC]"_s,
                             u"Item: 2  MOTOR PARTS"_s,    u"Item: 3  TIRES"_s};
    const int inicio = int(corpo.indexOf(linhas[0]));
    // Stops the test when the first line is missing, since a start of -1 would make the slice
    // below meaningless.
    ASSERT_GE(inicio, 0) << corpo.join(u'\n').toStdString();
    EXPECT_EQ(corpo.mid(inicio, linhas.size()), linhas);

    // Only the goods box ticked is enough for the field check; a first
    // vehicle without type, or no vehicle, gives no vehicle line.
    f->CB_RefHou->setChecked(false);
    f->CB_Incoterm->setChecked(false);
    // The first pass blanks the type of CARRETA while TRUCK is still linked, so the absent line
    // also shows that there is no fallback to the next vehicle. The second removes all links. The
    // form is not rebuilt, so the vehicle has to be read when the message is made.
    for (const QString& sql : {u"UPDATE S_Veiculo SET Vei_TipoNome = NULL WHERE Vei_Codigo = 1"_s,
                               u"DELETE FROM S_TruckVeiculo"_s}) {
        conn().exec(sql);
        const QStringList so = email(*f, 0).corpo;
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        EXPECT_TRUE(so.filter(u"Unidade"_s).isEmpty()) << so.join(u'\n').toStdString();
        EXPECT_TRUE(so.contains(u"Item: 3  TIRES"_s));
    }

    // Printed: the containers one per line, the goods band only with goods.
    f->CB_RefHou->setChecked(true);
    QString texto = pdf(*f);
    for (const QString& esperado : {u"Container:"_s, u"[TGHU2 - 20DC]\n[MSKU1 - 40HC]"_s, u"Item: 2"_s,
                                    u"MOTOR PARTS"_s, u"Tipo de Carga:"_s})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    f->CB_DescrMerc->setChecked(false);
    // Clearing the goods box removes the item band but leaves the containers, which do not depend
    // on it.
    texto = pdf(*f);
    EXPECT_FALSE(texto.contains(u"Item:"_s));
    EXPECT_TRUE(texto.contains(u"[TGHU2 - 20DC]"_s));
}

TEST_F(InstrucaoTest, TheCarrierGetsTheInstructionAndItsHistoryKeepsNoBody)
{
    auto f = instrucao();
    f->CB_RefHou->setChecked(true);
    f->CB_ASS_RefHou->setChecked(true);
    f->CB_ASS_Shipper->setChecked(true);
    // Sent for real, because the history row read further down is expected only from a message
    // that went out.
    const Mensagem m = email(*f, 0, true);
    // Two subject boxes are already ticked, so the helper adds no client part.
    EXPECT_EQ(m.assunto, u"Instrução de Embarque  / Ref. House: 25/00012-T / Shipper: SHIPPER SA"_s);
    EXPECT_EQ(m.para, u"ops@andes.test;"_s);
    EXPECT_EQ(m.fanta, u"ACME"_s);
    ASSERT_GE(m.corpo.size(), 14);
    EXPECT_EQ(m.corpo.mid(3, 11),
              (QStringList{QString(), u"Transportadora:  TRANSPORTES ANDES SRL"_s, u"Endereço:  AV. BRASIL 100 LA PAZ"_s,
                           u"E-Mail:  ops@andes.test"_s, u"Fone:  591-2-555"_s, u"C.N.P.J.: 1020304050"_s,
                           u"REF.:  CRT-123"_s, u"Exportação"_s, QString(), u"Prezados Senhores,"_s,
                           u"Ref. House:  25/00012-T"_s}));
    auto row = readRow(conn(), u"S_AvisosHist"_s, u"Av_CodHouse"_s, 501);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->fieldByName(u"Av_TipoAviso"_s).asString(), u"Instrução de Embarque"_s);
    EXPECT_EQ(row->fieldByName(u"Av_TipoEnvio"_s).asString(), u"Email"_s);
    // The match is exact, so subject and recipients are all the description may hold; any body
    // text would break it.
    EXPECT_EQ(row->fieldByName(u"Av_Descricao"_s).asString(),
              u"Assunto: "_s + m.assunto + u"\nPara:\nops@andes.test;\n "_s);

    // A master without carrier: empty carrier lines, the recipients ";".
    conn().exec(u"UPDATE S_TruckMaster SET Mat_OriTranspCod = 0"_s);
    posiciona();
    f = instrucao();
    f->CB_RefHou->setChecked(true);
    f->CB_ASS_RefHou->setChecked(true);
    EXPECT_EQ(email(*f, 1).para, u";"_s);
    const QStringList corpo = email(*f, 0).corpo;
    for (const QString& l : {u"Transportadora:  "_s, u"E-Mail:  "_s, u"C.N.P.J.: "_s})
        EXPECT_TRUE(corpo.contains(l)) << l.toStdString();
    const QString texto = pdf(*f);
    EXPECT_FALSE(texto.contains(u"TRANSPORTES"_s));
    EXPECT_TRUE(texto.contains(u"C.N.P.J.:"_s));
}

TEST_F(InstrucaoTest, ThePrintedPageShowsTheCarrierThePartyHeadingsAndChargesWithoutTotals)
{
    auto f = instrucao();
    f->CB_RefHou->setChecked(true);
    f->CB_ClienteDet->setChecked(true);
    f->CB_ShipperDet->setChecked(true);
    EXPECT_FALSE(f->CB_CneeDet->isEnabled()) << "a house without importer";
    f->CB_Valores->setChecked(true);
    const QString texto = pdf(*f);
    // The printed headings differ from those of the e-mail: Dirección and Fono here, Endereço and
    // Fone there.
    for (const QString& esperado :
         {u"Instrução de Embarque"_s, u"Transportadora:"_s, u"TRANSPORTES ANDES SRL"_s, u"Dirección:"_s,
          u"AV. BRASIL 100 LA PAZ"_s, u"E-mail:"_s, u"ops@andes.test"_s, u"Fono:"_s, u"591-2-555"_s,
          u"C.N.P.J.: 1020304050"_s, u"REF.:"_s, u"CRT-123"_s, u"Exportação"_s, u"SANTOS, "_s, u"Cliente:"_s,
          u"Empresa: ACME IMPORTADORA LTDA"_s, u"Shipper:"_s, u"Empresa: SHIPPER SA"_s, u"FRETE"_s, u"+ IVA"_s,
          u"THC"_s, u"Atenciosamente,"_s, u"Page: 1 / 1"_s, u"Prezados Senhores,"_s})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
    // The 10,00 would be the tax on FRETE, 10 percent of 100. The page marks the charge with "+
    // IVA" but gives neither the amount nor a totals block.
    for (const QString& ausente : {u"Consignee"_s, u"TOTAIS"_s, u"(10,00)"_s, u"Cliente: ACME"_s})
        EXPECT_FALSE(texto.contains(ausente)) << ausente.toStdString();
    EXPECT_EQ(testsupport::pdfInfo(ts.folder() + u"/instrucao.pdf"_s).value(u"Creator"_s), u"Kelmora do Brasil"_s);

    // The charge box unticked: no charge lines.
    f->CB_Valores->setChecked(false);
    EXPECT_FALSE(pdf(*f).contains(u"FRETE"_s));

    // Printed through the copies dialog: one history row with the copies.
    testsupport::respondeCopias(ts.screens(), 2);
    f->SB_Print->click();
    // Two copies make one row with quantity 2, not two rows, and the PDF saves above must add none
    // that matches.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_AvisosHist WHERE Av_QuantImpressa = 2 AND "
                            u"Av_TipoAviso = 'Instrução de Embarque'"_s)
                  .toInt(),
              1);
}

TEST(InstrucaoCarga, OnlyArgentinaAndBoliviaRenameTheTruckLoads)
{
    // The country is matched with its exact capitals, so BOLIVIA leaves FCL alone, and an empty
    // cargo type stays empty.
    for (const auto& [pais, carga, esperado] :
         {std::tuple{"Argentina", "LCL", "LTL"}, std::tuple{"Argentina", "Granel", "Granel"},
          std::tuple{"Bolivia", "FCL", "FTL"}, std::tuple{"Bolivia", "", ""}, std::tuple{"Chile", "FCL", "FCL"},
          std::tuple{"BOLIVIA", "FCL", "FCL"}})
        EXPECT_EQ(aviso::TipoCargaLocal(QString::fromLatin1(carga), QString::fromLatin1(pais)),
                  QString::fromLatin1(esperado))
            << pais << " " << carga;
}

} // namespace
