// The trade terms' help: fourteen codes with their names in two columns of
// seven, a fixed size, and its opening from the trucking editor.
#include "support/ModuleTest.h"

#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "processes/ProcessScreens.h"
#include "processes/U_Incoterms.h"
#include "session/Session.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Adds nothing to the shared fixture; a class of its own groups these tests, and ts and the
// database come with the base class.
class IncotermsTest : public testsupport::ModuleTest {};

TEST_F(IncotermsTest, FourteenTermsInTwoColumnsOfSeven)
{
    TF_Incoterms f;
    f.show();
    EXPECT_EQ(f.windowTitle(), u"Incoterms"_s);
    EXPECT_EQ(f.GroupBox1->title(), u"Descrição:"_s);
    // Qt can't resize a widget whose minimum equals its maximum, so this single comparison covers
    // width and height.
    EXPECT_EQ(f.minimumSize(), f.maximumSize()) << "fixed in size";

    // The loop runs to kTermos, so the list needs at least that many entries, in the index order
    // of Codigo and Nome. The comparison is exact, down to the two spaces in the DES line.
    const char* const esperados[] = {
        "FCA - Free Carrier",      "FAS - Free Alongside Ship",    "FOB - Free on Board",
        "CFR - Cost and Freight",  "CIF - Cost, Insurance and Freight", "CPT - Carriage Paid to",
        "CIP - Carriage and Insurance Paid to", "DAF - Delivered at Frontier", "DES - Delivered  Ex Ship",
        "EXW - Ex Works",          "DEQ - Delivered Ex Quay",      "DDU - Delivered Duty Unpaid",
        "DDP - Delivered Duty Paid", "DAP - Delivered at Place"};
    auto* grade = qobject_cast<QGridLayout*>(f.GroupBox1->layout());
    ASSERT_NE(grade, nullptr);
    for (int i = 0; i < TF_Incoterms::kTermos; ++i) {
        EXPECT_EQ(f.Codigo[i]->text() + u" "_s + f.Nome[i]->text(), QString::fromUtf8(esperados[i])) << i;
        int linha = 0, coluna = 0, linhas = 0, colunas = 0;
        grade->getItemPosition(grade->indexOf(f.Codigo[i]), &linha, &coluna, &linhas, &colunas);
        // Terms run down the columns: index 9, "EXW", belongs in row 2 of the second pair of
        // columns.
        EXPECT_EQ(linha, i % 7) << i;
        int colunaNome = 0;
        // This call writes over linha, so the row check of the code label has to come before it.
        grade->getItemPosition(grade->indexOf(f.Nome[i]), &linha, &colunaNome, &linhas, &colunas);
        EXPECT_EQ(colunaNome, coluna + 1) << i;
        EXPECT_EQ(coluna == 0, i < 7) << i;
    }
}

// The trucking editor's button opens it by name.
TEST_F(IncotermsTest, TheTruckingEditorOpensIt)
{
    // The button finds the help by name, so the screens must be registered before the click.
    registraTelasProcessos();
    conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_TipoExpImp, Mat_RefMaster) "
                u"VALUES (9, 'truck', 'imp', '25/00123')"_s);
    reopen(ts.session().truck().qyMaster, u"SELECT * from S_TruckMaster where Mat_Codigo = 9"_s);
    TF_Truck editor;
    editor.show();
    int abertas = 0;
    // The handler stands in for the user at the modal screen and must be queued before the click;
    // 0 is its result.
    ts.screens().add<TF_Incoterms>([&](TF_Incoterms&) {
        ++abertas;
        return 0;
    });
    editor.SB_IncotermsClick();
    EXPECT_EQ(abertas, 1);
    EXPECT_EQ(ts.screens().pending(), 0);
}

} // namespace
