// The trip-type chooser: its items by language, the choice it returns and
// the refusal of a confirmation with nothing chosen.
#include "support/TestSession.h"

#include "platform/i18n/Translator.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "session/U_Constantes.h"
#include "trucking/U_TruckViagem.h"

#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(TruckViagem, ItemsReadInTheUsersLanguageAndTheNationalTripByAFixedText)
{
    testsupport::TestSession ts;
    ts.loginStores();
    struct Case {
        int idioma;
        QString titulo, imp, exp, nac;
    };
    // The row order fixes the item order too: index 0 is import, 1 export and 2 the national trip.
    const Case cases[] = {
        {0, u"Viagem - Tipo"_s, u"Importação"_s, u"Exportação"_s, u"Interno / Nacional"_s},
        {1, u"Trip - Type"_s, u"Import"_s, u"Export"_s, u"Internal / Nacional"_s},
        {2, u"Viaje - Tipo"_s, u"Importación"_s, u"Exportación"_s, u"Interno o Plaza"_s},
    };
    for (const Case& c : cases) {
        // A failed check inside the loop names the language number it failed for.
        SCOPED_TRACE(c.idioma);
        ts.session().translator().setLanguage(c.idioma);
        // The language is held in two forms that must agree: the translator counts from 0, while
        // EdTraducao is text counting from 1, so Spanish is 2 and "3".
        ts.session().constantes().EdTraducao = QString::number(c.idioma + 1);
        // Queued before showModal, since it stands in for the user once the dialog is up.
        ts.screens().add<TF_TruckViagem>([&](TF_TruckViagem& f) {
            EXPECT_EQ(f.RG_Viagem->title(), c.titulo);
            EXPECT_EQ(f.RG_Viagem->itemText(0), c.imp);
            EXPECT_EQ(f.RG_Viagem->itemText(1), c.exp);
            EXPECT_EQ(f.RG_Viagem->itemText(2), c.nac);
            f.SB_FecharClick();
            return f.result();
        });
        TF_TruckViagem f;
        ui::showModal(f);
    }
    // The loop ends on 2 and "3", so both settings go back to the first language together.
    ts.session().translator().setLanguage(0);
    ts.session().constantes().EdTraducao = u"1"_s;
}

TEST(TruckViagem, ConfirmWithNoItemStaysOpenAndCloseChangesNothing)
{
    testsupport::TestSession ts;
    ts.loginStores();
    ts.screens().add<TF_TruckViagem>([&](TF_TruckViagem& f) {
        // Nothing is chosen yet, so this click must only warn; the same form then takes the second
        // attempt below.
        f.SB_OK->click();
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().shown().back().text, u"Necessário Opção"_s);
        EXPECT_TRUE(f.RetornoViagem.isEmpty());
        f.RG_Viagem->item(1)->click();
        f.SB_OK->click();
        return f.result();
    });
    TF_TruckViagem f;
    ui::showModal(f);
    EXPECT_EQ(f.RetornoViagem, u"OK"_s);
    EXPECT_EQ(f.codigo(), u"exp"_s);

    // Preselected from the stored code; "Fechar" gives no answer.
    ts.screens().add<TF_TruckViagem>([&](TF_TruckViagem& f) {
        EXPECT_EQ(f.RG_Viagem->itemIndex(), 2);
        f.SB_Fechar->click();
        return f.result();
    });
    TF_TruckViagem g;
    // Must precede showModal, as the handler expects "nac" to have already become index 2.
    g.preseleciona(u"nac"_s);
    ui::showModal(g);
    // An item was selected all along, so RetornoViagem, not the selection, tells a confirmed
    // choice from a closed dialog.
    EXPECT_TRUE(g.RetornoViagem.isEmpty());
    EXPECT_EQ(CodigoViagem(0), u"imp"_s);
    // An unknown code maps to -1, which is no item's index.
    EXPECT_EQ(ItemViagem(u"xyz"_s), -1);
}

} // namespace
