// The deductions calculator opened as the notice opens it on a charges row:
// the deductions of the ticked columns, the small income-tax question, the
// confirm button that follows a calculation, and the close that hands back
// nothing; on both engines.
#include "support/ModuleTest.h"

#include "billing/U_AdicionalDeducao.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/MessageDlg.h"
#include "session/Session.h"

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the calculator as a real form over one process and one charges row, then reads what it
// leaves in the globals ValorDeducao, BaseDeducao, TaxasDeducao and RetornoDeducao. Those globals
// outlive the form, so a test has to calculate or clear before it reads them. The city and the
// amounts are set by cliente() and taxas() before the form is built.
class AdicionalDeducaoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Inativo) VALUES (2, 'R$', :f)"_s, {{u"f"_s, false}});
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_ClienteCod) VALUES (20, 'serv', 4)"_s);
        // The row points to client 4, who does not exist yet: cliente() has to add one before a
        // calculation that depends on the city.
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 20"_s);
    }

    void cliente(const QString& cidade)
    {
        // Key 4 is used again by the next case, so the old client goes first.
        conn().exec(u"DELETE FROM Cliente"_s);
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Cidade) VALUES (4, :c)"_s, {{u"c"_s, cidade}});
    }
    // Slot 1 with `valor` at rate 1, slot 2 with 880 at rate 1.
    void taxas(double valor)
    {
        conn().exec(u"DELETE FROM S_Adicional"_s);
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx1VlrOri, Adc_Tx1Md, "
                    u"Adc_Tx1Taxa, Adc_Tx2Nome, Adc_Tx2VlrOri, Adc_Tx2Md, Adc_Tx2Taxa) "
                    u"VALUES (20, 20, 'FRETE', :v, 2, 1, 'ICMS', 880, 2, 1)"_s,
                    {{u"v"_s, valor}});
        reopen(ts.session().serv().qyAdicional, u"SELECT * from S_Adicional where Adc_CodServ = 20"_s);
    }
    // The notice's protocol: the ticks of its slots enabled, the screen shown.
    static void habilita(TF_AdicionalDeducao& f)
    {
        for (int n : {1, 2})
            for (int k = 1; k <= deducao::Count; ++k)
                f.Tx[n].CB[k]->setEnabled(true);
    }
};

TEST_F(AdicionalDeducaoTest, DeductionsOfTheTickedColumns)
{
    struct Case {
        const char* nome;
        const char* cidade;
        double valor;
        std::initializer_list<std::pair<int, int>> ticks; // (column, slot)
        int resposta; // the answer to the income-tax question
        // Index 0 is padding, so that column k sits at index k as in ValorDeducao.
        std::array<double, 6> deducoes;
        const char* total;
        // True whenever column 2 comes out under 10, which includes the cases where it is not
        // ticked and stays at 0; 15 passes without a question.
        bool pergunta;
        const char* base4;
    };
    // On 1000, column 1 takes 3% for SANTOS (30) and 5% for another city or none (50), column 2
    // takes 1.5% (15) and column 3 takes 4.65% (46.5). Column 5 adds instead: 880 / 0.88 * 0.12 =
    // 120. Column 4 collects a base and deducts nothing. The last case sums -50 - 46.5 + 136.36 to
    // 39.86.
    const Case cases[] = {
        {"santos", "SANTOS", 1000, {{1, 1}}, ui::mrYes, {0, -30, 0, 0, 0, 0}, "-30,00 ", true, "0,00 "},
        {"elsewhere", "CAMPINAS", 1000, {{1, 1}}, ui::mrYes, {0, -50, 0, 0, 0, 0}, "-50,00 ", true, "0,00 "},
        {"income tax", "", 1000, {{2, 1}}, ui::mrYes, {0, 0, -15, 0, 0, 0}, "-15,00 ", false, "0,00 "},
        {"small income tax kept", "", 500, {{2, 1}}, ui::mrYes, {0, 0, -7.5, 0, 0, 0}, "-7,50 ", true, "0,00 "},
        {"small income tax refused", "", 500, {{2, 1}}, ui::mrNo, {0, 0, 0, 0, 0, 0}, "0,00 ", true, "0,00 "},
        {"pis cofins", "", 1000, {{3, 1}}, ui::mrYes, {0, 0, 0, -46.5, 0, 0}, "-46,50 ", true, "0,00 "},
        {"icms", "", 1000, {{5, 2}}, ui::mrYes, {0, 0, 0, 0, 0, 120}, "120,00 ", true, "0,00 "},
        {"base 4", "", 1000, {{4, 1}}, ui::mrYes, {0, 0, 0, 0, 0, 0}, "0,00 ", true, "1.000,00 "},
        {"several columns", "", 1000, {{1, 1}, {3, 1}, {5, 1}}, ui::mrYes, {0, -50, 0, -46.5, 0, 1000 / 0.88 * 0.12},
         "39,86 ", true, "0,00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        cliente(QString::fromUtf8(c.cidade));
        taxas(c.valor);
        TF_AdicionalDeducao f;
        habilita(f);
        f.show();
        // The pairs run column then slot, the reverse of the form's Tx[slot].CB[column].
        for (const auto& [k, n] : c.ticks)
            f.Tx[n].CB[k]->setChecked(true);
        ts.messages().clear();
        // Queued just where a question is due, as an unused answer would be taken by a question of
        // a later case.
        if (c.pergunta)
            ts.messages().answer(c.resposta);
        f.SB_CalcularClick();
        EXPECT_EQ(ts.messages().count(), c.pergunta ? 1 : 0);
        if (c.pergunta) {
            EXPECT_EQ(ts.messages().lastText(), u"Valor menor que 10,00\r\rConfirma ?\r"_s);
        }
        for (int k = 1; k <= deducao::Count; ++k)
            EXPECT_NEAR(ValorDeducao[size_t(k)], c.deducoes[size_t(k)], 1e-9) << k;
        EXPECT_EQ(f.pDed_Tot->text(), QString::fromUtf8(c.total));
        EXPECT_EQ(f.pBase[4]->text(), QString::fromUtf8(c.base4));
        EXPECT_EQ(f.pDed[4]->text(), u"0,00 "_s);
        EXPECT_TRUE(f.SB_Confirmar->isEnabled());
        // Answering No drops the whole column: its tick goes and its base returns to 0, along with
        // the 7.50.
        if (c.resposta == ui::mrNo) {
            EXPECT_FALSE(f.Tx[1].CB[2]->isChecked());
            EXPECT_EQ(BaseDeducao[2], 0);
        }
        // Marks are kept per column and slot. Column 2 is left out after a No, since its tick was
        // taken away.
        for (const auto& [k, n] : c.ticks)
            if (k != 2 || c.resposta == ui::mrYes) {
                EXPECT_EQ(TaxasDeducao[size_t(k)][size_t(n)], u"True"_s) << k;
            }
        f.SB_ConfirmarClick();
        EXPECT_EQ(RetornoDeducao, QString());
    }
}

// Any tick after a calculation disables "Confirmar"; "Fechar" hands back
// nothing.
TEST_F(AdicionalDeducaoTest, ConfirmFollowsACalculationAndCloseHandsBackNothing)
{
    cliente(u"SANTOS"_s);
    taxas(1000);
    TF_AdicionalDeducao f;
    habilita(f);
    f.show();
    EXPECT_FALSE(f.SB_Confirmar->isEnabled());
    f.Tx[1].CB[1]->setChecked(true);
    ts.messages().answer(ui::mrYes);
    f.SB_CalcularClick();
    EXPECT_TRUE(f.SB_Confirmar->isEnabled());
    // The tick itself computes column 3 (1000 * 4.65% = 46.5), yet a full calculation is needed
    // again before confirming.
    f.Tx[1].CB[3]->setChecked(true);
    EXPECT_FALSE(f.SB_Confirmar->isEnabled());
    EXPECT_EQ(ValorDeducao[3], -46.5) << "the tick recalculates its column";
    f.SB_FecharClick();
    EXPECT_EQ(RetornoDeducao, u"cancela valores"_s);
    for (int k = 1; k <= deducao::Count; ++k) {
        EXPECT_EQ(ValorDeducao[size_t(k)], 0) << k;
        EXPECT_EQ(BaseDeducao[size_t(k)], 0) << k;
        for (int n = 1; n <= slot::Count; ++n)
            EXPECT_TRUE(TaxasDeducao[size_t(k)][size_t(n)].isEmpty());
    }
    EXPECT_EQ(f.Tx[1].pM->text(), u"R$"_s);
    // Escape after a confirmed calculation elsewhere hands back nothing either.
    RetornoDeducao.clear();
    TF_AdicionalDeducao g;
    g.show();
    g.reject();
    EXPECT_EQ(RetornoDeducao, u"cancela valores"_s);
}

} // namespace

// The notice's hand-over: only the ticked slots' boxes are enabled; confirmed,
// the groups and the marked slots come back; closed, zeros and no marks.
TEST_F(AdicionalDeducaoTest, TheNoticeTakesTheConfirmedResultsOrNothing)
{
    cliente(u"SANTOS"_s);
    taxas(1000);
    std::array<bool, slot::Count + 1> marcados{};
    marcados[1] = true;
    // The confirmed pass comes first, so the closed one also shows that earlier figures do not
    // leak into the next call.
    for (bool confirma : {true, false}) {
        SCOPED_TRACE(confirma);
        // Queued before the call, because CalculaDeducoes opens the form itself and this step
        // plays the user in it.
        ts.screens().add<TF_AdicionalDeducao>([confirma](TF_AdicionalDeducao& f) {
            EXPECT_TRUE(f.Tx[1].CB[3]->isEnabled());
            EXPECT_TRUE(f.Tx[1].VL->font().bold());
            EXPECT_FALSE(f.Tx[2].CB[3]->isEnabled());
            f.Tx[1].CB[3]->setChecked(true);
            f.Tx[1].CB[5]->setChecked(true);
            // Column 2 is at 0, so the small-value question comes up; with no answer queued the
            // recorder says Yes.
            f.SB_CalcularClick();
            if (confirma)
                f.SB_ConfirmarClick();
            else
                f.SB_FecharClick();
            // Both passes return the same code, so the difference in the results comes from the
            // button clicked.
            return 0;
        });
        const cobranca::Deducoes d = cobranca::CalculaDeducoes(nullptr, marcados);
        EXPECT_EQ(d.grupos[3].valor, confirma ? -46.5 : 0);
        EXPECT_EQ(d.grupos[3].base, confirma ? 1000 : 0);
        EXPECT_NEAR(d.grupos[5].valor, confirma ? 1000 / 0.88 * 0.12 : 0, 1e-9);
        EXPECT_EQ(d.trib[1], confirma);
        EXPECT_FALSE(d.trib[2]);
    }
}
