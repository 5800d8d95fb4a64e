// The rate change of the charges' slots: the latest rate of a currency, the
// slots that keep their rate, the refresh and save at every opening, the
// save's checks, the hint of the value boxes, the closing question, and the
// edit guard against a concurrent charges save; on both engines.
#include "support/ClerkKeys.h"
#include "support/ModuleTest.h"

#include "billing/U_AdicionalTaxas.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/MessageDlg.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QCoreApplication>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kServico = 20;
const QDateTime kAgora(QDate(2026, 5, 6), QTime(14, 30, 15));

class AdicionalTaxasTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"MARIA"_s;
        ts.session().constantes().EdLocSigla = u"R$"_s;
        for (const auto& [codigo, sigla] : {std::pair{1, "USD"}, std::pair{2, "R$"}, std::pair{3, "EUR"}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Inativo) VALUES (:c, :s, :f)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}, {u"f"_s, false}});
        // The dollar's keys decide, not their order of entry: 12 is the latest
        // with a rate, 13 has none.
        for (const auto& [codigo, taxa] : {std::pair{12, 5.0}, std::pair{10, 5.1}, std::pair{13, 0.0}})
            conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_Moeda, TxDt_Taxa) VALUES (:c, 1, :t)"_s,
                        {{u"c"_s, codigo}, {u"t"_s, taxa}});
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam) VALUES (:c, 'serv')"_s, {{u"c"_s, kServico}});
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 20"_s);
        // 1 open dollar, 2 local, 3 on a live notice, 4 received, 5 on a
        // cancelled notice only, 6 a currency without rate, 7 empty.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, "
                    u"Adc_Tx1Nome, Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Taxa, Adc_Tx2Nome, Adc_Tx2VlrOri, Adc_Tx2Md, "
                    u"Adc_Tx3Nome, Adc_Tx3VlrOri, Adc_Tx3Md, Adc_Tx3Taxa, Adc_Tx4Nome, Adc_Tx4VlrOri, Adc_Tx4Md, "
                    u"Adc_Tx4Taxa, Adc_Tx4RecDt, Adc_Tx4RecHr, Adc_Tx5Nome, Adc_Tx5VlrOri, Adc_Tx5Md, Adc_Tx5Taxa, "
                    u"Adc_Tx6Nome, Adc_Tx6VlrOri, Adc_Tx6Md, Adc_Tx6Taxa, Adc_Tx7Taxa, "
                    u"Adc_Usuario, Adc_UsuData, Adc_UsuHora) VALUES (20, 20, "
                    u"'FRETE', 100, 1, 9, 'TAXA', 50, 2, 'ESCOLTA', 30, 1, 4, 'PEDAGIO', 20, 1, 3, :d, :h, "
                    u"'ARMAZEM', 10, 1, 2, 'SEGURO', 10, 3, 7, 6, 'ANA', :d, :h)"_s,
                    {{u"d"_s, QDate(2026, 5, 1)}, {u"h"_s, QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0))}});
        for (const auto& [codigo, slot, status] : {std::tuple{1, 3, "ABERTO"}, std::tuple{2, 5, "CANCELADO"}})
            conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Status, Cob_Tx%1Orig) "
                        u"VALUES (:c, 20, :s, 10)"_s.arg(slot),
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(status)}});
        abreTaxas();
    }

    void abreTaxas() { reopen(taxas(), u"SELECT * from S_Adicional where Adc_CodServ = 20"_s); }
    db::Query& taxas() { return ts.session().serv().qyAdicional; }
    QVariant taxa(int n) { return conn().scalar(u"SELECT Adc_Tx%1Taxa FROM S_Adicional"_s.arg(n)); }
};

TEST_F(AdicionalTaxasTest, TheLatestRateIsTheHighestKeyWithARate)
{
    EXPECT_EQ(UltimaTaxa(conn(), 1), 5.0);
    EXPECT_EQ(UltimaTaxa(conn(), 3), 0.0);
}

// Every opening refreshes the open slots and saves, stamped; the others keep
// their rate and cannot change; a rate typed and saved is replaced at the
// next opening.
TEST_F(AdicionalTaxasTest, EachOpeningRefreshesTheOpenSlotsAndSaves)
{
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        {
            TF_AdicionalTaxas f;
            f.show();
            EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
            EXPECT_EQ(taxas().state(), db::DsState::Browse);
            EXPECT_TRUE(f.SB_Editar->isEnabled());
            EXPECT_FALSE(f.SB_Gravar->isEnabled());
            for (int n : {1, 2, 5, 6})
                EXPECT_TRUE(f.Tx[n].Tx->isEnabled()) << n;
            for (int n : {3, 4, 7})
                EXPECT_FALSE(f.Tx[n].Tx->isEnabled() || f.Tx[n].VL->isEnabled() || f.Tx[n].M->isEnabled()) << n;
            if (vez == 0) {
                // A rate typed by hand, saved.
                f.SB_EditarClick();
                taxas().fieldByName(u"Adc_Tx1Taxa"_s).setAsFloat(6.25);
                f.SB_GravarClick();
                EXPECT_EQ(taxa(1).toDouble(), 6.25);
            }
        }
        EXPECT_EQ(taxa(1).toDouble(), vez == 0 ? 6.25 : 5.0);
        EXPECT_EQ(taxa(2).toDouble(), 1.0);
        EXPECT_EQ(taxa(3).toDouble(), 4.0);
        EXPECT_EQ(taxa(4).toDouble(), 3.0);
        EXPECT_EQ(taxa(5).toDouble(), 5.0);
        EXPECT_TRUE(taxa(6).isNull());
        EXPECT_EQ(taxa(7).toDouble(), 6.0) << "an empty slot keeps what it holds";
        EXPECT_EQ(conn().scalar(u"SELECT Adc_Usuario FROM S_Adicional"_s).toString(), u"MARIA"_s);
        abreTaxas();
    }
}

// The conversion rate typed as a clerk types it: "5.125" with the point is
// never saved as 5125 (Gravar stops, saying the form meant, the text left to
// mend); the keypad's decimal key is the comma.
TEST_F(AdicionalTaxasTest, ARateTypedWithAPointIsNeverAThousandTimesOver)
{
    TF_AdicionalTaxas f;
    f.show();
    f.SB_Editar->click();
    ui::DBEdit* caixa = f.Tx[1].Tx;
    caixa->setFocus();
    caixa->selectAll();
    ts.messages().clear();
    testsupport::typeAsClerk(caixa, "5.125", ts.messages());
    f.SB_Gravar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(ts.messages().lastText(),
              u"Valor inválido. Use a vírgula como separador decimal. Digite o valor na forma 5,125."_s);
    EXPECT_EQ(taxas().state(), db::DsState::Edit);
    EXPECT_EQ(caixa->text(), u"5.125"_s);
    EXPECT_EQ(taxa(1).toDouble(), 5.0);

    caixa->selectAll();
    ts.messages().clear();
    testsupport::typeAsClerk(caixa, "5k125", ts.messages());
    f.SB_Gravar->click();
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(taxas().state(), db::DsState::Browse);
    EXPECT_EQ(taxa(1).toDouble(), 5.125);
}

// A value without currency, or a currency without value, stops the
// automatic save with the slot's name and leaves the edit open.
TEST_F(AdicionalTaxasTest, TheSaveRefusesTheFirstIncompleteSlot)
{
    const struct {
        const char* sql;
        const char* mensagem;
    } cases[] = {{"UPDATE S_Adicional SET Adc_Tx9Nome = 'AVULSA', Adc_Tx9VlrOri = 5", "Falta Moeda para AVULSA"},
                 {"UPDATE S_Adicional SET Adc_Tx9Nome = 'AVULSA', Adc_Tx9VlrOri = 0, Adc_Tx9Md = 1",
                  "Valor Incorreto: AVULSA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mensagem);
        conn().exec(QString::fromUtf8(c.sql));
        abreTaxas();
        ts.messages().clear();
        TF_AdicionalTaxas f;
        f.show();
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(taxas().state(), db::DsState::Edit);
        EXPECT_TRUE(f.SB_Gravar->isEnabled());
        f.SB_CancelarClick();
        EXPECT_EQ(taxa(1).toDouble(), 9.0) << "nothing saved";
    }
}

// The value boxes tell the user to use the charges; the close asks while
// editing; the rate button is captioned in the installation's language.
TEST_F(AdicionalTaxasTest, HintCloseQuestionAndCaption)
{
    ts.session().constantes().EdTraducao = u"2"_s;
    TF_AdicionalTaxas f;
    f.show();
    EXPECT_EQ(f.SB_PegaTaxa->text(), u"Get and Change Currency Conversion Rate"_s);
    ts.messages().clear();
    f.EntraValor();
    EXPECT_EQ(ts.messages().count(), 0) << "browsing: no hint";
    f.SB_EditarClick();
    f.EntraValor();
    EXPECT_EQ(textos(), QStringList{u"Necessário usar Taxas Adicionais"_s});
    ts.messages().clear();
    ts.messages().answer(ui::mrNo);
    EXPECT_FALSE(f.close());
    EXPECT_EQ(taxas().state(), db::DsState::Edit);
    ts.messages().answer(ui::mrYes);
    EXPECT_TRUE(f.close());
    EXPECT_EQ(taxas().state(), db::DsState::Browse);
    EXPECT_EQ(textos().first(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
}

// A charges save made by another user after the charges were read: the rate
// change shows the two-users message, keeps its edit and writes nothing.
// Its own save stamps the row, so a charges save begun before it meets the
// same message.
TEST_F(AdicionalTaxasTest, AConcurrentChargesSaveIsNotOverwritten)
{
    auto outra = otherConnection();
    outra->exec(u"UPDATE S_Adicional SET Adc_Tx1Taxa = 8, Adc_Usuario = 'BETO', Adc_UsuHora = :h"_s,
                {{u"h"_s, QDateTime(QDate(2026, 5, 1), QTime(10, 0, 1))}});
    {
        TF_AdicionalTaxas f;
        f.show();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().lastText().contains(u"Existem dois usuários editando essa tela ao mesmo tempo."_s));
        EXPECT_EQ(taxas().state(), db::DsState::Edit);
        f.SB_CancelarClick();
    }
    EXPECT_EQ(taxa(1).toDouble(), 8.0);
    // Read afresh, the rate change saves and stamps.
    abreTaxas();
    ts.messages().clear();
    {
        TF_AdicionalTaxas f;
        f.show();
        EXPECT_EQ(ts.messages().count(), 0);
    }
    EXPECT_EQ(taxa(1).toDouble(), 5.0);
    EXPECT_EQ(conn().scalar(u"SELECT Adc_UsuHora FROM S_Adicional"_s).toDateTime(), kAgora);
}

} // namespace
