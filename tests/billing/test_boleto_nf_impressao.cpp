// The bank slip of a notice (its amounts to the cent, the daily charge, the
// choice of the Nota Fiscal's amount, the payer) and the Nota Fiscal print
// dialog (the port from the print setup, the empty-port refusal, nothing
// printed); on both engines.
#include "support/ModuleTest.h"

#include "billing/U_BoletoEmissao.h"
#include "billing/U_NF_Impressao.h"
#include "data/U_DM_Serv.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "session/Session.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives two modal billing dialogs through scripted handlers and checks what they show and return.
// A handler has to be registered before the call that opens its dialog, because that call returns
// only after the dialog has closed. The slip tests insert rows, point the session's shared charge
// query at one notice and let AbreBoleto read from there. The Nota Fiscal tests need no rows: they
// script the print setup as well, then compare the result of showModal and the print count.
class BoletoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // Client 5 has accents and a tax id, client 6 has an empty tax id; the payer lines of the
        // two tests depend on that difference.
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Nome, Cl_End, Cl_Cid, Cl_Est, Cl_CGC) VALUES "
                    u"(5, 'ACME São Paulo', 'Rua Ação 1', 'Santos', 'SP', '12.345.678/0001-90'), "
                    u"(6, 'JOSE', 'Rua B', 'Itu', 'SP', '')"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_ClienteCod, Sv_FilialNome) "
                    u"VALUES (20, 'serv', '25/00012-S', 5, 'SANTOS'), (21, 'serv', '25/00013-S', 6, 'SANTOS')"_s);
        conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_Total) VALUES (12, 1000)"_s);
        // Notice 1 ends in an exact half cent and has Nota Fiscal code 0, meaning none. Notice 2
        // points at Nota Fiscal 12, whose 1000 differs from the notice's 2000, so a switch of
        // amount is visible. The two dates mirror each other, 05/06 and 06/05, so swapped fields
        // or a month-first format would fail.
        conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_ValorTotal, "
                    u"Cob_Vencimento, Cob_DataEmissao, Cob_NotaFiscalCod) VALUES "
                    u"(1, 20, '25/00012-S - 1', 'Calculado', 1234.125, :v, :e, 0), "
                    u"(2, 21, '25/00013-S - 1', 'Calculado', 2000, :v, :e, 12)"_s,
                    {{u"v"_s, QDate(2026, 6, 5)}, {u"e"_s, QDate(2026, 5, 6)}});
    }

    // The slip of notice `codigo` as the dialog shows it; `passo` runs on it.
    template <class F>
    void boleto(int codigo, F passo)
    {
        // AbreBoleto is given no notice code, so the query must already stand on the wanted row.
        reopen(ts.session().serv().qyCobra, u"SELECT * from S_Cobranca where Cob_Codigo = %1"_s.arg(codigo));
        // The checks in `passo` run only if the dialog opens; without this flag a slip that never
        // appeared would pass.
        bool visto = false;
        ts.screens().add<TF_BoletoEmissao>([&](TF_BoletoEmissao& f) {
            visto = true;
            passo(f);
            return 0;
        });
        AbreBoleto(nullptr);
        EXPECT_TRUE(visto);
    }
};

TEST_F(BoletoTest, TheAmountGoesToTheEvenCentAndTheDailyChargeIsAThirdOfAPercent)
{
    // 1234.125 is exact in binary, a true tie, so it goes down to the even 1234.12 where half-up
    // would give 1234.13.
    EXPECT_EQ(boleto::valorBoleto(1234.125), 1234.12);
    EXPECT_EQ(boleto::textoValor(boleto::valorBoleto(1234.125)), u" 1.234,12"_s);
    // The factor is 0.33%, not 1/300: 1234.12 x 0.0033 = 4.0726, shown as 4,07, while a true third
    // would give 4,11.
    EXPECT_EQ(boleto::instrucaoAtraso(1234.12, u"R$"_s), u"Encargos por dia de atraso  R$  4,07"_s);
    EXPECT_EQ(boleto::instrucaoAtraso(1000, u"R$"_s), u"Encargos por dia de atraso  R$  3,30"_s);
}

TEST_F(BoletoTest, TheSlipShowsTheNoticeAndItsPayerWithoutANotaFiscalChoice)
{
    boleto(1, [&](TF_BoletoEmissao& f) {
        EXPECT_EQ(f.L_House->text(), u"25/00012-S"_s);
        EXPECT_EQ(f.L_Cobra->text(), u"25/00012-S - 1"_s);
        EXPECT_EQ(f.Ed_Local->text(), u"SANTOS"_s);
        EXPECT_EQ(f.Ed_Vencto->text(), u"05/06/2026"_s);
        EXPECT_EQ(f.Ed_DtDoc->text(), u"06/05/2026"_s);
        EXPECT_EQ(f.Ed_Valor->text(), u" 1.234,12"_s);
        EXPECT_EQ(f.Ed_Instr1->text(), u"Encargos por dia de atraso  R$  4,07"_s);
        // Payer lines lose their accents (São becomes Sao, Ação becomes Acao), but the caption
        // COBRANÇA keeps its own.
        EXPECT_EQ(f.Ed_Saca1->text(), u"ACME Sao Paulo"_s);
        EXPECT_EQ(f.Ed_Saca2->text(), u"Rua Acao 1"_s);
        EXPECT_EQ(f.Ed_Saca3->text(), u"Santos - SP - CNPJ: 12.345.678/0001-90"_s);
        EXPECT_EQ(f.RG_Valor->item(0)->text(), u"COBRANÇA:  1.234,12"_s);
        EXPECT_FALSE(f.RG_Valor->isEnabled()) << "no Nota Fiscal, no choice";
        EXPECT_TRUE(f.Ed_Valor->isReadOnly());
        EXPECT_FALSE(f.Ed_Instr2->isReadOnly());
        // No slip form: confirming asks for one and the dialog stays.
        f.SB_Confirma->click();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Formulário"_s);
        EXPECT_EQ(f.EdPortaPrint->text(), u"LPT1:"_s);
        EXPECT_TRUE(f.isVisible());
    });
}

TEST_F(BoletoTest, TheNotaFiscalsAmountRecomputesTheInstruction)
{
    boleto(2, [](TF_BoletoEmissao& f) {
        EXPECT_TRUE(f.RG_Valor->isEnabled());
        EXPECT_EQ(f.RG_Valor->item(1)->text(), u"NOTA FISCAL:  1.000,00"_s);
        // With an empty tax id the CNPJ label goes too, but the separator after the state stays.
        EXPECT_EQ(f.Ed_Saca3->text(), u"Itu - SP - "_s) << "no tax id";
        f.RG_Valor->item(1)->click();
        EXPECT_EQ(f.Ed_Valor->text(), u" 1.000,00"_s);
        EXPECT_EQ(f.Ed_Instr1->text(), u"Encargos por dia de atraso  R$  3,30"_s);
        EXPECT_TRUE(f.Ed_Instr1->font().bold());
        // Going back must recompute from the notice's amount: 2000 x 0.0033 = 6,60.
        f.RG_Valor->item(0)->click();
        EXPECT_EQ(f.Ed_Valor->text(), u" 2.000,00"_s);
        EXPECT_EQ(f.Ed_Instr1->text(), u"Encargos por dia de atraso  R$  6,60"_s);
    });
}

class NFImpressaoTest : public testsupport::ModuleTest {};

TEST_F(NFImpressaoTest, TheSetupGivesThePortAndConfirmingPrintsNothing)
{
    // The setup cancelled at show keeps "LPT1:"; confirming goes on with it.
    {
        TF_NF_Impressao f;
        f.EdQt->setText(u"1"_s);
        // This handler runs once the dialog is up, after the print setup scripted below has been
        // answered, so it already sees the resulting port.
        ts.screens().add<TF_NF_Impressao>([](TF_NF_Impressao& d) {
            EXPECT_EQ(d.EdPorta->text(), u"LPT1:"_s);
            d.BB_Confirma->click();
            // Passing on the result the click left makes the showModal check test the dialog's own
            // outcome, not a constant of the script.
            return d.result();
        });
        ts.screens().add<QPrintDialog>([](QPrintDialog&) { return int(QDialog::Rejected); });
        EXPECT_EQ(ui::showModal(f), int(QDialog::Accepted));
        EXPECT_EQ(f.Impressoes, 1);
        EXPECT_TRUE(f.BB_Confirma->isEnabled());
        EXPECT_EQ(ts.messages().count(), 0) << "nothing tells the user it was printed";
    }
    // A printer chosen: its name is the second choice, its device the third
    // and the port; an emptied port is refused untranslated.
    const QString arquivo = ts.folder() + u"/nf.prn"_s;
    TF_NF_Impressao f;
    ts.screens().add<TF_NF_Impressao>([&](TF_NF_Impressao& d) {
        EXPECT_EQ(d.RG_Porta->itemText(2), arquivo);
        EXPECT_EQ(d.RG_Porta->itemIndex(), 2);
        EXPECT_EQ(d.EdPorta->text(), arquivo);
        // Picking another choice copies its text into the port box, replacing the file path.
        d.RG_Porta->item(1)->click();
        EXPECT_EQ(d.EdPorta->text(), d.RG_Porta->itemText(1));
        d.EdPorta->clear();
        d.BB_Confirma->click();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Porta."_s);
        EXPECT_EQ(ts.messages().shown().back().languageIndex, 0);
        // The refusal leaves the dialog open, so it has to be cancelled for showModal to return.
        d.SB_Cancela->click();
        return d.result();
    });
    ts.screens().add<QPrintDialog>([&](QPrintDialog& d) {
        // An output file stands in for a printer, so the test needs none installed; it is set
        // before accepting, since the form reads the printer afterwards.
        d.printer()->setOutputFileName(arquivo);
        return int(QDialog::Accepted);
    });
    EXPECT_EQ(ui::showModal(f), int(QDialog::Rejected));
    EXPECT_EQ(f.Impressoes, 0);
    // The path was only chosen as a port; a file here would mean something had been printed.
    EXPECT_FALSE(QFileInfo::exists(arquivo));
}

} // namespace
