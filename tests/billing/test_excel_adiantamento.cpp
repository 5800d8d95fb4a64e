// The advance document: the saved workbook read back (logo, header, the
// city and date in capitals, the label rows of a local and a foreign
// advance, and of none); on both engines.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "billing/ExcelAdiantamento.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSettings>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Seeds one process with three advances, has the billing module write the document of one of them,
// and checks the saved workbook cell by cell. Control goes from a test to documento, which calls
// ExcelAdiantamento with the advance code and the texts a screen would pass, then turns the saved
// file into JSON; valor picks single cell texts from it. The session set up beforehand (clock,
// city, export folder) and the seeded rows are the other inputs, so a changed seed changes the
// expected texts. Advance code 0 matches no row and stands for no advance.
class ExcelAdiantamentoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // A Tuesday: "terça-feira" keeps its ç in lower case.
        ts.fixClock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
        // Stored without the accent, while the document is expected to show "SÃO PAULO" in A10.
        ts.session().constantes().ECidade = u"SAO PAULO"_s;
        ts.session().settings().setValue(u"paths/export"_s, ts.folder() + u"/export"_s);
        ts.session().settings().setValue(u"excel/open"_s, false);
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local) VALUES (1, 'USD', :f), (2, 'R$', :t)"_s,
                    {{u"f"_s, false}, {u"t"_s, true}});
        // The client's own reference is seeded only here; the process reference and client name
        // also reach the document through TelaAdiantamento.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_ClienteFanta, Sv_ClienteRef) "
                    u"VALUES (7, '26/00007-S', 'serv', 'ACME', 'PO-99')"_s);
        // A local advance without bank or cheque, a foreign one, and one of value 0.
        conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico, Adt_Data, Adt_ValorOrig, Adt_Moeda, "
                    u"Adt_Taxa, Adt_ValorReais, Adt_Banco, Adt_Cheque, Adt_Obs) VALUES "
                    u"(71, 7, :d1, 1500.5, 2, 1, 1500.5, NULL, NULL, 'DEPOSITO'), "
                    u"(72, 7, :d2, 200, 1, 5.4321, 1086.42, 'BANCO SUL', '000123', NULL), "
                    u"(73, 7, :d2, 0, 1, 2, 0, NULL, NULL, NULL)"_s,
                    {{u"d1"_s, QDate(2026, 12, 1)}, {u"d2"_s, QDate(2026, 12, 2)}});
    }

    QJsonObject documento(int codigo, const QString& sigla = QString())
    {
        // An empty sigla leaves the symbol to the advance's own currency row.
        const QString arquivo = ExcelAdiantamento(codigo, TelaAdiantamento{u"26/00007-S"_s, u"ACME"_s, sigla});
        EXPECT_TRUE(QFile::exists(arquivo));
        return testsupport::workbookLook(arquivo);
    }
};

QString valor(const QJsonObject& cells, const char* celula)
{
    // A missing cell, or one whose JSON value is not a string, also comes out as an empty string,
    // so an empty expectation does not tell a blank cell from an absent one.
    return cells.value(QLatin1String(celula)).toObject().value(u"value"_s).toString();
}

TEST_F(ExcelAdiantamentoTest, ALocalAdvanceWithItsHeaderCityAndDate)
{
    const QJsonObject doc = documento(71);
    const QJsonObject cells = doc.value(u"cells"_s).toObject();
    EXPECT_EQ(doc.value(u"anchor"_s).toArray(), (QJsonArray{0, 0})) << "the logo at A1";
    EXPECT_FALSE(doc.value(u"grid"_s).toBool());

    const QJsonObject c1 = cells.value(u"C1"_s).toObject();
    EXPECT_EQ(c1.value(u"value"_s).toString(), u"GRUPO TAVRO"_s);
    EXPECT_TRUE(c1.value(u"bold"_s).toBool());
    EXPECT_EQ(c1.value(u"size"_s).toDouble(), 14);
    for (const char* c : {"C1", "I1"})
        EXPECT_TRUE(cells.value(QLatin1String(c)).toObject().value(u"borders"_s).toString().contains(u'b')) << c;
    EXPECT_EQ(cells.value(u"C4"_s).toObject().value(u"size"_s).toDouble(), 8);
    const QJsonObject alturas = doc.value(u"heights"_s).toObject();
    // The first element fixes the pair type for the braces after it; the row numbers are text
    // because they are JSON keys.
    for (const auto& [linha, altura] : {std::pair{"2", 6.0}, {"3", 9.75}, {"4", 9.75}, {"5", 9.75}, {"6", 6.0}})
        EXPECT_EQ(alturas.value(QLatin1String(linha)).toDouble(), altura) << linha;
    const QJsonObject larguras = doc.value(u"widths"_s).toObject();
    // Widths are compared with a tolerance: 9 accepts 8.25 to 9.75, still far from 12.
    for (const auto& [coluna, largura] : {std::pair{"A", 12.0}, {"B", 12.0}, {"C", 9.0}, {"D", 9.0}})
        EXPECT_NEAR(larguras.value(QLatin1String(coluna)).toDouble(), largura, 0.75) << coluna;

    const QJsonObject a8 = cells.value(u"A8"_s).toObject();
    EXPECT_EQ(a8.value(u"value"_s).toString(), u"Adiantamento: 26/00007-S"_s);
    // "@" is the spreadsheet text format, which keeps the content from being reread as a number or
    // date.
    EXPECT_EQ(a8.value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(a8.value(u"size"_s).toDouble(), 12);
    // The double blank after 15 and the blank at the end belong to the expected text.
    EXPECT_EQ(valor(cells, "A10"), u"SÃO PAULO, TERÇA-FEIRA, 15  DEZEMBRO 2026 "_s);

    // Labels stand in column A and values in B, on every second row from 12 to 26. Amount 1500.5
    // becomes "1.500,50", the rate gets six decimals, and a null bank and cheque still leave the "
    // / " between them.
    const struct {
        const char* celula;
        const char* texto;
    } esperados[] = {
        {"A12", "Data:"},      {"B12", "01/12/2026"}, {"A14", "Cliente:"}, {"B14", "ACME"},
        {"A16", "Ref Cliente:"}, {"B16", "PO-99"},    {"A18", "Original:"}, {"B18", "1.500,50 R$"},
        {"A20", "Taxa:"},      {"B20", "1,000000"},   {"A22", "Valor Reais:"}, {"B22", "1.500,50"},
        {"A24", "Banco:"},     {"B24", " / "},        {"A26", "Obs:"},     {"B26", "DEPOSITO"},
    };
    for (const auto& e : esperados)
        EXPECT_EQ(valor(cells, e.celula), QString::fromUtf8(e.texto)) << e.celula;
    for (const char* c : {"A12", "A26", "B24", "C18"})
        EXPECT_EQ(cells.value(QLatin1String(c)).toObject().value(u"format"_s).toString(), u"@"_s) << c;
    // Only the label is bold, not its value.
    EXPECT_TRUE(cells.value(u"A24"_s).toObject().value(u"bold"_s).toBool());
    EXPECT_FALSE(cells.value(u"B24"_s).toObject().value(u"bold"_s).toBool());
}

TEST_F(ExcelAdiantamentoTest, AForeignAdvanceOneOfValueZeroAndNoAdvanceAtAll)
{
    // The symbol the screen shows is the one written.
    QJsonObject cells = documento(72, u"US$"_s).value(u"cells"_s).toObject();
    EXPECT_EQ(valor(cells, "B18"), u"200,00 US$"_s);
    EXPECT_EQ(valor(cells, "B20"), u"5,432100"_s);
    // 200 at 5.4321 gives 1086.42, written without a symbol, unlike the original value in B18.
    EXPECT_EQ(valor(cells, "B22"), u"1.086,42"_s);
    EXPECT_EQ(valor(cells, "B24"), u"BANCO SUL / 000123"_s);
    EXPECT_EQ(valor(cells, "B26"), QString());

    // Without a symbol from the screen, the advance's currency.
    cells = documento(72).value(u"cells"_s).toObject();
    EXPECT_EQ(valor(cells, "B18"), u"200,00 USD"_s);

    // A value of 0: no original-value text; the rate still shows.
    cells = documento(73).value(u"cells"_s).toObject();
    EXPECT_EQ(valor(cells, "B18"), QString());
    EXPECT_EQ(valor(cells, "B20"), u"2,000000"_s);
    // Zero blanks the original value but not the amount in reais.
    EXPECT_EQ(valor(cells, "B22"), u"0,00"_s);

    // No advance in the list: the labels, and the values empty.
    cells = documento(0).value(u"cells"_s).toObject();
    // B24 is left out of this loop because its separator is written even without an advance.
    for (const char* c : {"B12", "B18", "B20", "B22", "B26"})
        EXPECT_EQ(valor(cells, c), QString()) << c;
    EXPECT_EQ(valor(cells, "A22"), u"Valor Reais:"_s);
    EXPECT_EQ(valor(cells, "B24"), u" / "_s);
}

} // namespace
