// The message store, the company profile, the charge-name and fixed-text stores.
#include "support/TestSession.h"

#include "company/U_EndNomes.h"
#include "company/U_EndTextos.h"
#include "company/U_Endereco.h"
#include "data/U_DM_Central.h"
#include "platform/i18n/Dictionary.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Msg.h"

#include <QFile>
#include <QLabel>
#include <QSettings>
#include <gtest/gtest.h>

using testsupport::TestSession;

// Checks the session's text and profile stores: what they hold by default and how a session value
// or a setting changes it. The company, charge-name and fixed-text stores are built anew after
// their inputs are set, so a test that changes an input must do so before it creates the store.
// The message store differs: it lives in the session, and AplicaIdioma changes its labels in
// place. Each test has its own TestSession, so settings do not carry over.
TEST(MessageStore, EveryTextHasItsTranslationsAndFollowsTheLanguage)
{
    TestSession ts(false);
    ts.loginStores();
    TF_Msg& m = ts.session().msg();
    const auto labels = m.findChildren<QLabel*>();
    // findChildren searches the whole widget tree, so labels nested in other widgets count as
    // well.
    EXPECT_EQ(labels.size(), 22);
    const i18n::Dictionary& dic = ts.session().central().IvBDic;
    for (const QLabel* l : labels) {
        EXPECT_TRUE(l->objectName().startsWith(QStringLiteral("Ms_")));
        EXPECT_TRUE(dic.contains(l->text())) << l->text().toStdString();
        // contains() alone would let an entry with a blank translation pass, so both languages are
        // asked for their text.
        EXPECT_NE(dic.translate(l->text(), 1), QString()) << l->text().toStdString();
        EXPECT_NE(dic.translate(l->text(), 2), QString()) << l->text().toStdString();
    }
    // Portuguese comes last on purpose to the check: the label must find its way back from a
    // translated text.
    const struct { const char* code; const char* text; } cases[] = {
        {"2", "Search Without Results."}, {"3", "Busca sin Resultados."}, {"1", "Pesquisa em Branco."}};
    for (const auto& c : cases) {
        ts.session().constantes().EdTraducao = QString::fromLatin1(c.code);
        AplicaIdioma();
        EXPECT_EQ(TF_Msg::caption(m.Ms_PesqBranco), QString::fromUtf8(c.text));
    }
}

TEST(CompanyProfile, BranchBlockFollowsTheStickyCity)
{
    TestSession ts(false);
    // Only an exact SANTOS or RIO DE JANEIRO brings another address here; an empty, differently
    // cased or unlisted city falls back to São Paulo.
    const struct { const char* cidade; const char* end2; } cases[] = {
        {"", "SÃO PAULO - SP - BRASIL"},
        {"SANTOS", "SANTOS - SP - BRASIL"},
        {"Santos", "SÃO PAULO - SP - BRASIL"}, // exact, upper case
        {"SAO PAULO", "SÃO PAULO - SP - BRASIL"},
        {"RIO DE JANEIRO", "RIO DE JANEIRO - RJ - BRASIL"},
        {"RECIFE", "SÃO PAULO - SP - BRASIL"},
    };
    for (const auto& c : cases) {
        ts.session().endereco.CidadeEndereco = QString::fromUtf8(c.cidade);
        // Built after the city is set and anew for each case, because the address block is chosen
        // on creation.
        TF_Endereco e;
        EXPECT_EQ(e.EditEnd2, QString::fromUtf8(c.end2)) << c.cidade;
        EXPECT_EQ(e.EditCareOf, QString());
    }
    // Set once, kept for later creations.
    ts.session().endereco.CidadeEndereco = QStringLiteral("RIO DE JANEIRO");
    { TF_Endereco first; }
    // The first profile is already destroyed, so the city can only come from the session, not from
    // an earlier object.
    TF_Endereco later;
    EXPECT_EQ(later.EditCGC, later.RIO_Cgc);
    EXPECT_EQ(later.EditRazao, QStringLiteral("GRUPO TAVRO"));
    EXPECT_FALSE(later.ImageGeral.isNull()) << "the document logo is the company logo";
    EXPECT_EQ(later.ImageGeral, later.ImageEmpresa);
    EXPECT_EQ(later.EditPort, QStringLiteral("465"));
    EXPECT_EQ(later.CBCidade.size(), 18);
}

TEST(CompanyProfile, InstallationValuesAndPicturesFromTheSettings)
{
    TestSession ts(false);
    QSettings& s = ts.session().settings();
    s.setValue(QStringLiteral("company/EdRazao"), QStringLiteral("GRUPO NOVO"));
    s.setValue(QStringLiteral("company/SPO_Fone"), QStringLiteral("TEL: 0800"));
    const QString broken = ts.folder() + QStringLiteral("/broken.png");
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The hex escape ends at P, which is no hex digit. The bytes start like a PNG file but no
    // image follows, so the extension and the first bytes fit and decoding must fail.
    f.write("\x89PNG not really a picture");
    // Closed before the profile is built, so that the bytes are on disk when the picture is
    // loaded.
    f.close();
    s.setValue(QStringLiteral("company/ImageEmpresa"), broken);
    TF_Endereco e;
    EXPECT_EQ(e.EditRazao, QStringLiteral("GRUPO NOVO"));
    // No city was set, so the São Paulo phone is the one in use.
    EXPECT_EQ(e.EditFone, QStringLiteral("TEL: 0800"));
    EXPECT_TRUE(e.ImageEmpresa.isNull()) << "a damaged picture shows nothing";
    // One damaged picture leaves the others loaded.
    EXPECT_FALSE(e.ImageEntrada.isNull());
}

TEST(ChargeNames, SlotsByComputedNameAndTaxPercentages)
{
    TestSession ts(false);
    // The number at the end of the key is the one passed to ivaPercent. The settings must stand
    // before TF_EndNomes is built below.
    ts.session().settings().setValue(QStringLiteral("chargenames/Ed_HIVATx3"), QStringLiteral("19"));
    ts.session().settings().setValue(QStringLiteral("chargenames/Ed_HIVATx4"), QStringLiteral("abc"));
    // Typed as every amount box reads a number.
    ts.session().settings().setValue(QStringLiteral("chargenames/Ed_HIVATx5"), QStringLiteral("1.000"));
    ts.session().settings().setValue(QStringLiteral("chargenames/Ed_HIVATx6"), QStringLiteral("7.5"));
    ts.session().settings().setValue(QStringLiteral("chargenames/Ed_HIVATx7"), QStringLiteral("1,5.0"));
    TF_EndNomes n;
    // text() and check() return pointers, null for an unknown name, so these lines also need the
    // slot to exist.
    EXPECT_EQ(*n.text(QStringLiteral("EdTxMa1")), QStringLiteral("FRETE"));
    EXPECT_EQ(*n.text(QStringLiteral("EdTxHo1")), QStringLiteral("AGENC. FRETE"));
    EXPECT_EQ(*n.text(QStringLiteral("EdTxHo8")), QStringLiteral("FRETE ADICIONAL"));
    EXPECT_TRUE(*n.check(QStringLiteral("CB_FixoMa8")));
    EXPECT_EQ(*n.text(QStringLiteral("EdTxMa9")), QString()) << "slots 9-14 take their names from the charge classes";
    EXPECT_FALSE(*n.check(QStringLiteral("CB_FixoHo9")));
    // Slots end at 14, and names match exactly: a leading zero finds nothing.
    EXPECT_EQ(n.text(QStringLiteral("EdTxMa15")), nullptr);
    EXPECT_EQ(n.text(QStringLiteral("EdTxMa01")), nullptr);
    EXPECT_DOUBLE_EQ(n.ivaPercent(3), 19.0);
    EXPECT_DOUBLE_EQ(n.ivaPercent(4), 0.0) << "not a number counts as 0";
    // No setting was stored for this one, so it counts as 0 too.
    EXPECT_DOUBLE_EQ(n.ivaPercent(1), 0.0);
    // The dot in 1.000 groups thousands, while the one in 7.5 marks the decimals.
    EXPECT_DOUBLE_EQ(n.ivaPercent(5), 1000.0);
    EXPECT_DOUBLE_EQ(n.ivaPercent(6), 7.5);
    EXPECT_DOUBLE_EQ(n.ivaPercent(7), 0.0) << "a dot after the comma: no number";
    EXPECT_EQ(*n.text(QStringLiteral("Ed_Imp4")), QStringLiteral("I.S.S."));
    EXPECT_EQ(n.CB_DocMas.size(), 11);
}

TEST(FixedTexts, TheBillingNoticeCarriesTheBankData)
{
    TestSession ts(false);
    const struct { const char* tipo; const char* filial; bool withBank; } cases[] = {
        {"Cobra", "SANTOS", true}, {"Cobra", "", true}, {"InvTotal", "", false}, {"avchegada", "", false}};
    for (const auto& c : cases) {
        // Both values are read when TF_EndTextos is created, so they are set first.
        ts.session().textos.TipoTextos = QString::fromLatin1(c.tipo);
        ts.session().textos.FilialTextos = QString::fromLatin1(c.filial);
        TF_EndTextos t;
        EXPECT_EQ(t.MemoGeral.size(), c.withBank ? 3 : 0) << c.tipo;
        if (c.withBank) {
            EXPECT_EQ(t.MemoGeral, t.M_DadosBco);
        }
    }
    // The loop's last type, avchegada, is still set: these texts are filled even where MemoGeral
    // stays empty.
    TF_EndTextos t;
    EXPECT_TRUE(t.M_ObsRecibo.first().startsWith(QLatin1Char('"')));
    EXPECT_EQ(t.M_InvRecebida.size(), 3);
    EXPECT_EQ(t.M_CT_ESP_Inicio.first(), QStringLiteral("Estimados Señores,"));
}
