// The Excel option screens of the vehicle and driver lists: the columns
// ticked, in the order of the boxes, written into a new workbook.
#include "support/RegistrationTest.h"
#include "support/Python.h"
#include "support/StreamedExport.h"
#include "support/TestSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/i18n/Translator.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_MotoristaExcel.h"
#include "registrations/U_MotoristaPre.h"
#include "registrations/U_MotoristaProcura.h"
#include "registrations/U_VeiculoExcel.h"
#include "registrations/U_VeiculoPre.h"
#include "registrations/U_VeiculoProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using testsupport::TestSession;

namespace {

// Turns a column number counted from 1 into sheet letters. The letters have no zero digit, so 1 is
// taken off before both the remainder and the division: 19 gives 18 % 26 = 18, "S", and 18 / 26 =
// 0 ends the loop; 27 gives "A", then 26 / 26 = 1 gives a second "A". Zero or less gives an empty
// string.
QString coluna(int c)
{
    QString s;
    for (; c > 0; c = (c - 1) / 26)
        s.prepend(QChar('A' + (c - 1) % 26));
    return s;
}

// The base fixture supplies `ts`, `conn()` and `folder`; this class adds the walk from the search
// screen to the option screen and the reading back of the saved workbook.
class FleetExcelTest : public testsupport::CadastroTeste {
protected:
    // Searches every vehicle, opens the list's options and runs `step` on them.
    template <class Pre, class Procura, class Excel>
    void exporta(const std::function<void(Excel&)>& step)
    {
        Pre pre;
        // The handlers are queued before the click, because the screens open and close inside
        // SB_OKClick. The option screen's handler is queued only once the list is running, so the
        // two are met in the order they open.
        ts.screens().add<Procura>([&](Procura& l) -> int {
            ts.screens().add<Excel>([&](Excel& e) -> int {
                step(e);
                return 0;
            });
            l.SB_ExcelClick();
            // The list must have its button usable again once the option screen has closed.
            EXPECT_TRUE(l.SB_Excel->isEnabled());
            l.SB_Fechar->click();
            return 0;
        });
        pre.RG_Pesquisar->setItemIndex(2);
        pre.RG_PesquisarClick();
        pre.SB_OKClick();
        // Nothing may stay queued: a screen that never opened would otherwise skip every check in
        // `step` without failing the test.
        EXPECT_EQ(ts.screens().pending(), 0);
    }

    QJsonObject celulas()
    {
        // QDir::Time sorts the newest file first, so first() is the latest export.
        const QStringList saved = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files, QDir::Time);
        EXPECT_FALSE(saved.isEmpty());
        // EXPECT_ lets the function go on, and ASSERT_ cannot be used in one that returns a value,
        // so the empty list is left here before first() is called on it.
        if (saved.isEmpty())
            return {};
        return testsupport::workbookDump(folder + u"/"_s + saved.first()).value(u"cells"_s).toObject();
    }
};

// A cell absent from the dump comes back as an empty object, and its "value" then reads as an
// empty string instead of failing.
QJsonObject cel(const QJsonObject& cells, const QString& a)
{
    return cells.value(a).toObject();
}

} // namespace

// "Placa" and "Ano" alone: "." in A3, the headers from B3, the data from row
// 4 with column A empty; "Lts/Km" with one decimal after a comma and only
// above 0; "Próprio" and "Inativo" as "OK" when true.
TEST_F(FleetExcelTest, VehicleColumnsInTheOrderOfTheBoxes)
{
    conn().exec(u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_Descricao, Vei_Placa, Vei_Ano, Vei_Lts_Km, Vei_Proprio, "
                  u"Vei_Inativo) VALUES (1, 'A', 'ABC1234', '2020', 12.5, :t, :f)"_s,
                {{u"t"_s, true}, {u"f"_s, false}});
    // The second vehicle has 0 for Vei_Lts_Km and leaves both flags unset, for the cells that must
    // stay empty.
    conn().exec(u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_Descricao, Vei_Placa, Vei_Ano, Vei_Lts_Km) "
                  u"VALUES (2, 'B', 'XYZ9876', '2019', 0)"_s);
    exporta<TF_VeiculoPre, TF_VeiculoProcura, TF_VeiculoExcel>([&](TF_VeiculoExcel& e) {
        EXPECT_EQ(e.windowTitle(), u"Veículo"_s);
        EXPECT_EQ(e.Label2->text(), u"2"_s);
        // Every box must start clear, or the columns found later would not be just the ones ticked
        // here.
        for (QCheckBox* c : e.findChildren<QCheckBox*>())
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        // Ticked with "Ano" first on purpose: the sheet must still put "Placa" in B and "Ano" in
        // C, following the boxes and not the order of the ticks.
        e.CB_Ano->setChecked(true);
        e.CB_Placa->setChecked(true);
        e.SB_ExcelClick();
        // The maximum is the number of vehicles, and the bar is back at 0 when the export ends.
        EXPECT_EQ(e.ProgressBar1->maximum(), 2);
        EXPECT_EQ(e.ProgressBar1->value(), 0);
        EXPECT_TRUE(e.SB_Excel->isEnabled());
    });
    QJsonObject cells = celulas();
    EXPECT_EQ(cel(cells, u"A1"_s).value(u"value"_s).toString(), u"Cadastro - Veículo"_s);
    EXPECT_EQ(cel(cells, u"A1"_s).value(u"colour"_s).toString(), u"FF0000"_s);
    EXPECT_EQ(cel(cells, u"A3"_s).value(u"value"_s).toString(), u"."_s);
    EXPECT_EQ(cel(cells, u"B3"_s).value(u"value"_s).toString(), u"Placa"_s);
    EXPECT_EQ(cel(cells, u"C3"_s).value(u"value"_s).toString(), u"Ano"_s);
    EXPECT_EQ(cel(cells, u"C3"_s).value(u"colour"_s).toString(), u"0000FF"_s);
    // Two boxes were ticked, so the headers stop at C. The test holds for a missing cell as well
    // as for one without text.
    EXPECT_FALSE(cel(cells, u"D3"_s).value(u"value"_s).isString());
    EXPECT_EQ(cel(cells, u"B4"_s).value(u"value"_s).toString(), u"ABC1234"_s);
    EXPECT_EQ(cel(cells, u"C4"_s).value(u"value"_s).toString(), u"2020"_s);
    // "@" is Excel's text format, which keeps the year from being treated as a number.
    EXPECT_EQ(cel(cells, u"C4"_s).value(u"format"_s).toString(), u"@"_s);
    EXPECT_FALSE(cel(cells, u"A4"_s).value(u"value"_s).toString().size() > 0);
    EXPECT_EQ(cel(cells, u"B5"_s).value(u"value"_s).toString(), u"XYZ9876"_s);
    // The two vehicles fill rows 4 and 5; in row 6 the cell itself must be absent, not merely
    // blank.
    EXPECT_TRUE(cel(cells, u"B6"_s).isEmpty());

    // The first workbook goes, so that celulas() cannot pick it up if both files carry the same
    // time.
    QDir(folder).removeRecursively();
    exporta<TF_VeiculoPre, TF_VeiculoProcura, TF_VeiculoExcel>([&](TF_VeiculoExcel& e) {
        // Three boxes give B to D: "Próprio", "Inativo", "Lts/Km". Vehicle 1 is owned and active,
        // so B4 is "OK" and C4 empty.
        e.CB_Proprio->setChecked(true);
        e.CB_Inativo->setChecked(true);
        e.CB_LtsKm->setChecked(true);
        e.SB_ExcelClick();
    });
    cells = celulas();
    EXPECT_EQ(cel(cells, u"B3"_s).value(u"value"_s).toString(), u"Próprio"_s);
    EXPECT_EQ(cel(cells, u"D3"_s).value(u"value"_s).toString(), u"Lts/Km"_s);
    EXPECT_EQ(cel(cells, u"B4"_s).value(u"value"_s).toString(), u"OK"_s);
    EXPECT_FALSE(cel(cells, u"C4"_s).value(u"value"_s).isString()) << "active: empty";
    EXPECT_EQ(cel(cells, u"D4"_s).value(u"value"_s).toString(), u"12,5"_s);
    EXPECT_NE(cel(cells, u"D4"_s).value(u"format"_s).toString(), u"@"_s);
    EXPECT_FALSE(cel(cells, u"B5"_s).value(u"value"_s).isString()) << "empty: no OK";
    EXPECT_FALSE(cel(cells, u"D5"_s).value(u"value"_s).isString()) << "0 leaves the cell empty";
}

// "ALL" ticks or clears the vehicle's own 17 boxes, leaving the owner and
// insurance boxes as they were.
TEST_F(FleetExcelTest, AllTicksOnlyTheVehicleGroup)
{
    TF_VeiculoExcel e;
    // An owner box is ticked beforehand, to show that neither click on "ALL" touches it.
    e.CB_P_Nome->setChecked(true);
    e.CB_Todas->click();
    int marcadas = 0;
    for (QCheckBox* c : e.findChildren<QCheckBox*>())
        if (c != e.CB_Todas && c->isChecked())
            ++marcadas;
    // The 17 vehicle boxes plus the owner box ticked above; "ALL" itself is left out of the count.
    EXPECT_EQ(marcadas, 18);
    EXPECT_FALSE(e.CB_S_Apol->isChecked());
    e.CB_Todas->click();
    EXPECT_FALSE(e.CB_Tipo->isChecked());
    EXPECT_FALSE(e.CB_V_Obs->isChecked());
    EXPECT_TRUE(e.CB_P_Nome->isChecked());
}

// All 15 driver boxes give 17 sheet columns after A: "R.G." adds "Emissor"
// (centred) and "C.N.H." adds "Validade", both untranslated; the screen and
// the sheet take the translated words.
TEST_F(FleetExcelTest, DriverColumnsWithTheirExtraColumns)
{
    conn().exec(u"INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta, Mot_Nome, Mot_Estado, Mot_RG, Mot_Emissor, Mot_CNH, "
                  u"Mot_Validade, Mot_Inativo) VALUES (1, 'ZE', 'JOSE', 'SP', '123', 'SSP', '999', :v, :i)"_s,
                {{u"v"_s, QDate(2027, 5, 31)}, {u"i"_s, true}});
    conn().exec(u"INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta, Mot_Nome) VALUES (2, 'TONHO', 'ZULU')"_s);
    // The language is set before the screens are built, so that their captions and the sheet's
    // headers come out translated.
    ts.session().translator().setLanguage(1);
    exporta<TF_MotoristaPre, TF_MotoristaProcura, TF_MotoristaExcel>([&](TF_MotoristaExcel& e) {
        EXPECT_EQ(e.windowTitle(), u"Registration Driver"_s);
        e.CB_Todas->click();
        // Unlike on the vehicle screen, "ALL" reaches every box here, itself included.
        for (QCheckBox* c : e.findChildren<QCheckBox*>())
            EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
        e.SB_ExcelClick();
    });
    ts.session().translator().setLanguage(0);
    const QJsonObject cells = celulas();
    EXPECT_EQ(cel(cells, u"A1"_s).value(u"value"_s).toString(), u"Registration - Driver"_s);
    QStringList titulos;
    // Columns 2 to 19 are B to S, one more than the 17 expected, so the last title read must be
    // empty.
    for (int c = 2; c <= 19; ++c)
        titulos << cel(cells, coluna(c) + u"3"_s).value(u"value"_s).toString();
    EXPECT_EQ(titulos.size(), 18);
    EXPECT_TRUE(titulos.last().isEmpty()) << "17 columns after A";
    // Entry i of the list is column i + 2, so entries 13 to 16 are O to R. The two added headers
    // stay in Portuguese between translated ones.
    EXPECT_EQ(titulos.mid(13, 4), (QStringList{u"I.D."_s, u"Emissor"_s, u"Driving licence"_s, u"Validade"_s}));
    EXPECT_EQ(cel(cells, u"B4"_s).value(u"value"_s).toString(), u"ZE"_s);
    EXPECT_EQ(cel(cells, u"F4"_s).value(u"value"_s).toString(), u"SP"_s);
    EXPECT_EQ(cel(cells, u"F4"_s).value(u"align"_s).toString(), u"center"_s);
    EXPECT_EQ(cel(cells, u"M4"_s).value(u"value"_s).toString(), u"OK"_s);
    EXPECT_EQ(cel(cells, u"M4"_s).value(u"align"_s).toString(), u"center"_s);
    EXPECT_EQ(cel(cells, u"O4"_s).value(u"value"_s).toString(), u"123"_s);
    EXPECT_EQ(cel(cells, u"P4"_s).value(u"value"_s).toString(), u"SSP"_s);
    EXPECT_EQ(cel(cells, u"P4"_s).value(u"align"_s).toString(), u"center"_s);
    // The date bound as 2027-05-31 is read back as day, month and year.
    EXPECT_EQ(cel(cells, u"R4"_s).value(u"value"_s).toString(), u"31/05/2027"_s);
}

// For vehicles and drivers, every box ticked, the sheet the button streams
// is the sheet saved whole, cell for cell.
TEST_F(FleetExcelTest, StreamedSheetIsTheWholeOne)
{
    conn().exec(u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_Descricao, Vei_Placa, Vei_Ano, Vei_Lts_Km, Vei_Proprio) "
                  u"VALUES (1, 'A', 'ABC1234', '2020', 12.5, :t)"_s,
                {{u"t"_s, true}});
    conn().exec(u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_Descricao, Vei_Placa) VALUES (2, 'B', 'XYZ9876')"_s);
    conn().exec(u"INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta, Mot_Nome, Mot_RG, Mot_Emissor, Mot_Validade, "
                  u"Mot_Inativo) VALUES (1, 'ZE', 'JOSE', '123', 'SSP', :v, :i)"_s,
                {{u"v"_s, QDate(2027, 5, 31)}, {u"i"_s, true}});
    conn().exec(u"INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta) VALUES (2, 'TONHO')"_s);
    // Taking the common base class lets one lambda serve both option screens. The boxes are ticked
    // one by one because "ALL" would leave out the vehicle's owner and insurance boxes.
    const auto todas = [](cadastro::TF_CadastroExcel& e) {
        for (QCheckBox* c : e.findChildren<QCheckBox*>())
            c->setChecked(true);
        testsupport::expectStreamedIsWhole([&](excel::Sheet& s) {
            e.MontaPlanilha(s);
            // Headers in row 3 and two records end at row 5; without this, two equally empty
            // sheets would also compare as equal.
            EXPECT_EQ(s.lastRow(), 5);
        });
    };
    exporta<TF_VeiculoPre, TF_VeiculoProcura, TF_VeiculoExcel>([&](TF_VeiculoExcel& e) { todas(e); });
    exporta<TF_MotoristaPre, TF_MotoristaProcura, TF_MotoristaExcel>([&](TF_MotoristaExcel& e) { todas(e); });
}

// Without right 21 the list opens no option screen.
TEST_F(FleetExcelTest, ExcelNeedsTheRight)
{
    conn().exec(u"INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta) VALUES (1, 'ZE')"_s);
    conn().exec(u"INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta) VALUES (2, 'TONHO')"_s);
    // The new set replaces the rights held before, so 21 is withheld.
    ts.grantRights({22, 23, 24});
    TF_MotoristaPre pre;
    // exporta() does not fit here: it queues a handler for the option screen, which must not open.
    ts.screens().add<TF_MotoristaProcura>([&](TF_MotoristaProcura& l) -> int {
        l.SB_ExcelClick();
        l.SB_Fechar->click();
        return 0;
    });
    pre.SB_OKClick();
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_MotoristaProcura"_s});
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (21)"_s);
}
