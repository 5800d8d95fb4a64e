// The payment rate dialog (its rate typed as every amount box reads it and above 0,
// its date inside the bank window) and the rate grid of the cost rows (a
// currency without a rate above 0 or without a date is told and the user
// may give up); on both engines.
#include "support/ClerkKeys.h"
#include "support/ModuleTest.h"

#include "custo/U_CustoTxPgto.h"
#include "custo/U_CustoTxPgto_New.h"
#include "data/U_DM_Geral.h"
#include "platform/ui/Screens.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kAgora(QDate(2026, 5, 6), QTime(9, 0, 0));

class CustoTxPgtoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().EdLocSigla = u"R$"_s;
        ts.session().constantes().HojeServidor = kAgora.date();
    }
};

// The captions at show; a rate above 0 and a date inside
// the window are confirmed; anything else is refused and the dialog answers
// nothing; the bank window is 90 days, or 30 with Ed_CheckBco "True".
TEST_F(CustoTxPgtoTest, RateAndDateChecks)
{
    {
        TF_CustoTxPgto d;
        d.FormShow();
        EXPECT_EQ(d.windowTitle(), u"Taxa e Data"_s);
        EXPECT_EQ(d.GB_Data->title(), u"Data Pagamento"_s);
        EXPECT_EQ(d.GB_Digite->title(), u"Taxa para Pagamento"_s);
        EXPECT_EQ(d.L_Titulo->text(), u"DATA E TAXA DO PAGAMENTO"_s);
        EXPECT_EQ(d.EditParam->text(), u"EditParam"_s);
        d.SB_CancelarClick();
        EXPECT_EQ(d.EditParam->text(), u"abort"_s);
    }
    struct Case {
        const char* taxa;
        int diasAtras;
        const char* checkBco;
        bool aceita;
        const char* mensagem; // the start of the one message, when refused
    };
    const Case cases[] = {
        {"5,25", 0, "False", true, ""},
        {"5.25", 0, "False", true, ""}, // a lone point with other than three digits after it
        {"5k125", 0, "False", true, ""}, // the keypad's decimal key types the comma
        {"1.234,5", 0, "False", true, ""},
        {"5.125", 0, "False", false,
         "Taxa inválida. Use a vírgula como separador decimal. Digite o valor na forma 5,125."},
        {"1.200", 0, "False", false,
         "Taxa inválida. Use a vírgula como separador decimal. Digite o valor na forma 1,200."},
        {"5,25.1", 0, "False", false, "Taxa inválida. Digite o valor na forma 1.234,56."},
        {"0", 0, "False", false, "Taxa inválida."},
        {"-1", 0, "False", false, "Taxa inválida."},
        {"", 0, "False", false, "Taxa inválida."},
        {"1", 90, "False", true, ""},
        {"1", 91, "False", false, "Data inválida."},
        {"1", 30, "True", true, ""},
        {"1", 31, "True", false, "Data inválida."},
        {"1", -1, "False", false, "Data inválida."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.taxa) + " " + std::to_string(c.diasAtras) + " " + c.checkBco);
        ts.session().constantes().Ed_CheckBco = QLatin1String(c.checkBco);
        TF_CustoTxPgto d;
        testsupport::typeAsClerk(d.Edit1, c.taxa, ts.messages());
        if (c.diasAtras >= 0)
            d.DateEdit1->setValue(kAgora.date().addDays(-c.diasAtras));
        ts.messages().clear();
        d.SB_ConfirmarClick();
        EXPECT_EQ(d.EditParam->text(), c.aceita ? u"OK"_s : u"EditParam"_s);
        if (c.aceita) {
            EXPECT_TRUE(textos().isEmpty());
            continue;
        }
        ASSERT_EQ(textos().size(), 1);
        EXPECT_TRUE(textos()[0].startsWith(QString::fromUtf8(c.mensagem))) << textos()[0].toStdString();
    }
    {
        TF_CustoTxPgto d;
        testsupport::typeAsClerk(d.Edit1, "5k125", ts.messages());
        EXPECT_EQ(d.Edit1->text(), u"5,125"_s);
    }
    // Read as every amount box reads a typed number.
    for (const auto& [texto, lida] : {std::pair{u"5,25"_s, 5.25}, std::pair{u"5.25"_s, 5.25},
                                      std::pair{u"1.200,5"_s, 1200.5}, std::pair{u"1.234,567"_s, 1234.567}}) {
        double taxa = 0;
        EXPECT_TRUE(LeTaxaDigitada(texto, &taxa)) << texto.toStdString();
        EXPECT_DOUBLE_EQ(taxa, lida) << texto.toStdString();
    }
    double taxa = -1;
    EXPECT_FALSE(LeTaxaDigitada(u"1,234.56"_s, &taxa));
    EXPECT_FALSE(LeTaxaDigitada(u"R$ 5"_s, &taxa));
    EXPECT_FALSE(LeTaxaDigitada(u"1.200"_s, &taxa)) << "dots are never thousands in a rate";
    EXPECT_EQ(taxa, -1);
}

// The grid over the session's rate table: a foreign currency at rate 0 is told
// with its symbol and the question; No keeps the dialog, Yes answers "erro";
// a negative rate counts as missing; a row being edited refuses the close;
// every currency with a rate and a date answers ''.
TEST_F(CustoTxPgtoTest, TheGridChecksEveryCurrency)
{
    conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Nome) VALUES (1, 'USD', 'DOLAR')"_s);
    conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Nome) VALUES (2, 'R$', 'REAL')"_s);
    const db::TableLayout& tabela = *ts.session().catalog().table(u"NewTxPgto"_s);
    db::createTempTable(conn(), tabela);
    db::Query& t = ts.session().geral().qyTxNew;
    t.close();
    t.SQL = QStringList{u"SELECT * from "_s + tabela.engineName()};
    t.open();
    for (int moeda : {2, 1}) {
        t.append();
        t.fieldByName(u"Ntp_Moeda"_s).setAsInteger(moeda);
        t.fieldByName(u"Ntp_Data"_s).setAsDate(kAgora.date());
        if (moeda == 2)
            t.fieldByName(u"Ntp_Taxa"_s).setAsFloat(1);
        t.post();
    }
    reopen(t, u"SELECT Ntp_Data, Ntp_Taxa, Ntp_Moeda, Mo_Sigla, Mo_Nome from "_s + tabela.engineName()
                  + u" LEFT OUTER JOIN A_Moeda ON Ntp_Moeda = Mo_Codigo"_s);
    TF_CustoTxPgto_New d;
    d.FormShow();
    EXPECT_EQ(d.windowTitle(), u"Taxa Pagamento"_s);
    EXPECT_EQ(d.L_TaxaLOC->text(), u"Taxa  R$"_s);
    EXPECT_EQ(RetornoTxPgtoNew, u"erro"_s) << "no way out but the close counts";

    ts.messages().clear();
    ts.messages().answer(ui::mrNo);
    d.SB_FecharClick();
    EXPECT_EQ(textos(), (QStringList{u"Necessário Taxa USD"_s, u"Deseja Cancelar?"_s}));
    EXPECT_EQ(RetornoTxPgtoNew, u"erro"_s);
    EXPECT_EQ(d.result(), 0);

    ASSERT_TRUE(t.locate(u"Ntp_Moeda"_s, {1}));
    t.edit();
    t.fieldByName(u"Ntp_Taxa"_s).setAsFloat(-1);
    ts.messages().clear();
    d.SB_FecharClick();
    EXPECT_EQ(textos(), QStringList{u"Tabela no Modo Editar ou Incluir."_s});
    t.post();
    ts.messages().clear();
    ts.messages().answer(ui::mrYes);
    d.SB_FecharClick();
    EXPECT_EQ(textos(), (QStringList{u"Necessário Taxa USD"_s, u"Deseja Cancelar?"_s}));
    EXPECT_EQ(RetornoTxPgtoNew, u"erro"_s);

    ASSERT_TRUE(t.locate(u"Ntp_Moeda"_s, {1}));
    t.edit();
    t.fieldByName(u"Ntp_Taxa"_s).setAsFloat(5.1);
    t.fieldByName(u"Ntp_Data"_s).clear();
    t.post();
    ts.messages().clear();
    ts.messages().answer(ui::mrNo);
    d.SB_FecharClick();
    EXPECT_EQ(textos(), (QStringList{u"Necessário Data USD"_s, u"Deseja Cancelar?"_s}));

    ASSERT_TRUE(t.locate(u"Ntp_Moeda"_s, {1}));
    t.edit();
    t.fieldByName(u"Ntp_Data"_s).setAsDate(kAgora.date());
    t.post();
    ts.messages().clear();
    d.SB_FecharClick();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(RetornoTxPgtoNew, QString());
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    t.close();
    db::dropTempTable(conn(), tabela);
}

} // namespace
