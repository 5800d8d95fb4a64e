// The Excel option screens of the vehicle and driver lists: the columns
// ticked, in the order of the boxes, written into a new workbook.
#include "support/Python.h"
#include "support/CadastroTeste.h"
#include "support/TestSession.h"

#include "core/Session.h"
#include "core/U_Constantes.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_MotoristaExcel.h"
#include "registrations/U_MotoristaPre.h"
#include "registrations/U_MotoristaProcura.h"
#include "registrations/U_VeiculoExcel.h"
#include "registrations/U_VeiculoPre.h"
#include "registrations/U_VeiculoProcura.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>

using testsupport::TestSession;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

QString coluna(int c)
{
    QString s;
    for (; c > 0; c = (c - 1) / 26)
        s.prepend(QChar('A' + (c - 1) % 26));
    return s;
}

class FleetExcelTest : public testsupport::CadastroTeste {
protected:
    // Searches every vehicle, opens the list's options and runs `step` on them.
    template <class Pre, class Procura, class Excel>
    void exporta(const std::function<void(Excel&)>& step)
    {
        Pre pre;
        ts.screens().add<Procura>([&](Procura& l) -> int {
            ts.screens().add<Excel>([&](Excel& e) -> int {
                step(e);
                return 0;
            });
            l.SB_ExcelClick();
            EXPECT_TRUE(l.SB_Excel->isEnabled());
            l.SB_Fechar->click();
            return 0;
        });
        pre.RG_Pesquisar->setItemIndex(2);
        pre.RG_PesquisarClick();
        pre.SB_OKClick();
        EXPECT_EQ(ts.screens().pending(), 0);
    }

    QJsonObject celulas()
    {
        const QStringList saved = QDir(folder).entryList({S("*.xlsx")}, QDir::Files, QDir::Time);
        EXPECT_FALSE(saved.isEmpty());
        if (saved.isEmpty())
            return {};
        return testsupport::workbookDump(folder + S("/") + saved.first()).value(S("cells")).toObject();
    }
};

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
    conn().exec(S("INSERT INTO S_Veiculo (Vei_Codigo, Vei_Descricao, Vei_Placa, Vei_Ano, Vei_Lts_Km, Vei_Proprio, "
                  "Vei_Inativo) VALUES (1, 'A', 'ABC1234', '2020', 12.5, :t, :f)"),
                {{S("t"), true}, {S("f"), false}});
    conn().exec(S("INSERT INTO S_Veiculo (Vei_Codigo, Vei_Descricao, Vei_Placa, Vei_Ano, Vei_Lts_Km) "
                  "VALUES (2, 'B', 'XYZ9876', '2019', 0)"));
    exporta<TF_VeiculoPre, TF_VeiculoProcura, TF_VeiculoExcel>([&](TF_VeiculoExcel& e) {
        EXPECT_EQ(e.windowTitle(), S("Veículo"));
        EXPECT_EQ(e.Label2->text(), S("2"));
        for (QCheckBox* c : e.findChildren<QCheckBox*>())
            EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        e.CB_Ano->setChecked(true);
        e.CB_Placa->setChecked(true);
        e.SB_ExcelClick();
        EXPECT_EQ(e.ProgressBar1->maximum(), 2);
        EXPECT_EQ(e.ProgressBar1->value(), 0);
        EXPECT_TRUE(e.SB_Excel->isEnabled());
    });
    QJsonObject cells = celulas();
    EXPECT_EQ(cel(cells, S("A1")).value(S("value")).toString(), S("Cadastro - Veículo"));
    EXPECT_EQ(cel(cells, S("A1")).value(S("colour")).toString(), S("FF0000"));
    EXPECT_EQ(cel(cells, S("A3")).value(S("value")).toString(), S("."));
    EXPECT_EQ(cel(cells, S("B3")).value(S("value")).toString(), S("Placa"));
    EXPECT_EQ(cel(cells, S("C3")).value(S("value")).toString(), S("Ano"));
    EXPECT_EQ(cel(cells, S("C3")).value(S("colour")).toString(), S("0000FF"));
    EXPECT_FALSE(cel(cells, S("D3")).value(S("value")).isString());
    EXPECT_EQ(cel(cells, S("B4")).value(S("value")).toString(), S("ABC1234"));
    EXPECT_EQ(cel(cells, S("C4")).value(S("value")).toString(), S("2020"));
    EXPECT_EQ(cel(cells, S("C4")).value(S("format")).toString(), S("@"));
    EXPECT_FALSE(cel(cells, S("A4")).value(S("value")).toString().size() > 0);
    EXPECT_EQ(cel(cells, S("B5")).value(S("value")).toString(), S("XYZ9876"));
    EXPECT_TRUE(cel(cells, S("B6")).isEmpty());

    QDir(folder).removeRecursively();
    exporta<TF_VeiculoPre, TF_VeiculoProcura, TF_VeiculoExcel>([&](TF_VeiculoExcel& e) {
        e.CB_Proprio->setChecked(true);
        e.CB_Inativo->setChecked(true);
        e.CB_LtsKm->setChecked(true);
        e.SB_ExcelClick();
    });
    cells = celulas();
    EXPECT_EQ(cel(cells, S("B3")).value(S("value")).toString(), S("Próprio"));
    EXPECT_EQ(cel(cells, S("D3")).value(S("value")).toString(), S("Lts/Km"));
    EXPECT_EQ(cel(cells, S("B4")).value(S("value")).toString(), S("OK"));
    EXPECT_FALSE(cel(cells, S("C4")).value(S("value")).isString()) << "active: empty";
    EXPECT_EQ(cel(cells, S("D4")).value(S("value")).toString(), S("12,5"));
    EXPECT_NE(cel(cells, S("D4")).value(S("format")).toString(), S("@"));
    EXPECT_FALSE(cel(cells, S("B5")).value(S("value")).isString()) << "empty: no OK";
    EXPECT_FALSE(cel(cells, S("D5")).value(S("value")).isString()) << "0 leaves the cell empty";
}

// "ALL" ticks or clears the vehicle's own 17 boxes, leaving the owner and
// insurance boxes as they were.
TEST_F(FleetExcelTest, AllTicksOnlyTheVehicleGroup)
{
    TF_VeiculoExcel e;
    e.CB_P_Nome->setChecked(true);
    e.CB_Todas->click();
    int marcadas = 0;
    for (QCheckBox* c : e.findChildren<QCheckBox*>())
        if (c != e.CB_Todas && c->isChecked())
            ++marcadas;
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
    conn().exec(S("INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta, Mot_Nome, Mot_Estado, Mot_RG, Mot_Emissor, Mot_CNH, "
                  "Mot_Validade, Mot_Inativo) VALUES (1, 'ZE', 'JOSE', 'SP', '123', 'SSP', '999', :v, :i)"),
                {{S("v"), QDate(2027, 5, 31)}, {S("i"), true}});
    conn().exec(S("INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta, Mot_Nome) VALUES (2, 'TONHO', 'ZULU')"));
    ts.session().translator().setLanguage(1);
    exporta<TF_MotoristaPre, TF_MotoristaProcura, TF_MotoristaExcel>([&](TF_MotoristaExcel& e) {
        EXPECT_EQ(e.windowTitle(), S("Registration Driver"));
        e.CB_Todas->click();
        for (QCheckBox* c : e.findChildren<QCheckBox*>())
            EXPECT_TRUE(c->isChecked()) << c->objectName().toStdString();
        e.SB_ExcelClick();
    });
    ts.session().translator().setLanguage(0);
    const QJsonObject cells = celulas();
    EXPECT_EQ(cel(cells, S("A1")).value(S("value")).toString(), S("Registration - Driver"));
    QStringList titulos;
    for (int c = 2; c <= 19; ++c)
        titulos << cel(cells, coluna(c) + S("3")).value(S("value")).toString();
    EXPECT_EQ(titulos.size(), 18);
    EXPECT_TRUE(titulos.last().isEmpty()) << "17 columns after A";
    EXPECT_EQ(titulos.mid(13, 4), (QStringList{S("I.D."), S("Emissor"), S("Driving licence"), S("Validade")}));
    EXPECT_EQ(cel(cells, S("B4")).value(S("value")).toString(), S("ZE"));
    EXPECT_EQ(cel(cells, S("F4")).value(S("value")).toString(), S("SP"));
    EXPECT_EQ(cel(cells, S("F4")).value(S("align")).toString(), S("center"));
    EXPECT_EQ(cel(cells, S("M4")).value(S("value")).toString(), S("OK"));
    EXPECT_EQ(cel(cells, S("M4")).value(S("align")).toString(), S("center"));
    EXPECT_EQ(cel(cells, S("O4")).value(S("value")).toString(), S("123"));
    EXPECT_EQ(cel(cells, S("P4")).value(S("value")).toString(), S("SSP"));
    EXPECT_EQ(cel(cells, S("P4")).value(S("align")).toString(), S("center"));
    EXPECT_EQ(cel(cells, S("R4")).value(S("value")).toString(), S("31/05/2027"));
}

// Without right 21 the list opens no option screen.
TEST_F(FleetExcelTest, ExcelNeedsTheRight)
{
    conn().exec(S("INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta) VALUES (1, 'ZE')"));
    conn().exec(S("INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta) VALUES (2, 'TONHO')"));
    ts.grantRights({22, 23, 24});
    TF_MotoristaPre pre;
    ts.screens().add<TF_MotoristaProcura>([&](TF_MotoristaProcura& l) -> int {
        l.SB_ExcelClick();
        l.SB_Fechar->click();
        return 0;
    });
    pre.SB_OKClick();
    EXPECT_EQ(ts.screens().opened(), QStringList{S("F_MotoristaProcura")});
    EXPECT_EQ(ts.messages().lastText(), S("Necessário autorização. (21)"));
}
