// Screens whose fields once showed part of their values: each named field is
// wide enough for the longest value it shows, every party line of the road
// waybill has its caption beside it, and the currency list's columns fill
// their grid.
#include "support/TestSession.h"

#include "billing/U_NFFat_EmissaoCobranca.h"
#include "platform/ui/DBGrid.h"
#include "registrations/U_MoedaProcura.h"
#include "trucking/U_TruckConheNac.h"
#include "trucking/U_TruckMercadoria.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The width a field leaves its text: a line edit's contents less its inner
// margins, a framed panel's contents less its indent.
int espacoTexto(QWidget* w)
{
    // The option is filled by hand because QLineEdit's own initStyleOption is protected. The frame
    // width counts as 0 for an edit without a frame, so the style gives back the same inner
    // rectangle that the edit uses for its text.
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.rect = e->rect();
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        const QMargins m = e->textMargins();
        return r.width() - m.left() - m.right() - 2 * 2; // the edit's own two pixels a side
    }
    auto* l = qobject_cast<QLabel*>(w);
    // No text is narrower than -1 pixel, so a widget that is neither a line edit nor a label fails
    // the width check instead of passing unmeasured.
    if (!l)
        return -1;
    // A negative indent means QLabel picks one itself: half the width of an "x" when it has a
    // frame, nothing when it has none.
    const int indent = l->indent() >= 0 ? l->indent()
                       : l->frameWidth() > 0 ? l->fontMetrics().horizontalAdvance(u'x') / 2
                                             : 0;
    // The margin is taken on both sides, the indent on one. A contents width of 100 with margin 2
    // and indent 3 leaves 100 - 4 - 3 = 93.
    return l->contentsRect().width() - 2 * l->margin() - indent;
}

using Tela = std::function<std::unique_ptr<QWidget>()>;

// Returns a maker, not a screen, so the table of cases can be built without constructing any
// widget; each screen is made when its turn comes and destroyed before the next.
template <class T>
Tela tela()
{
    return [] { return std::unique_ptr<QWidget>(new T); };
}

class FieldWidthsTest : public ::testing::Test {
protected:
    // The screens are constructed inside the tests, after this login.
    void SetUp() override { ts.loginStores(); }
    testsupport::TestSession ts;
};

TEST_F(FieldWidthsTest, EachFieldShowsItsLongestValueWhole)
{
    // The longest values carry three decimals for weights and two for money. The panels (p...) and
    // DBE_Total are measured with one more blank at the end, so a field that fits the bare number
    // exactly still fails.
    const QString peso = u"999.999.999,999"_s, valor = u"999.999.999,99"_s;
    const QString cnpj = u"33.000.167/0001-01"_s, nome = u"ACME TRANSPORTES LTDA"_s;
    const struct {
        const char* tela;
        Tela abre;
        std::vector<std::pair<const char*, QString>> campos;
    } casos[] = {
        {"goods",
         tela<TF_TruckMercadoria>(),
         {{"DBE_PesoBruto", peso},
          {"DBE_ValorFOB", valor},
          {"DBE_ValorCIF", valor},
          {"pBruto", peso + u' '},
          {"pLiqui", peso + u' '},
          {"pCuba", peso + u' '},
          {"pFob", valor + u' '},
          {"pCif", valor + u' '},
          {"pFobMd", u"US$"_s},
          {"pCifMd", u"US$"_s}}},
        {"invoice emission", tela<TF_NFFat_EmissaoCobranca>(), {{"DBE_Total", valor + u' '}}},
        {"road waybill",
         tela<TF_TruckConheNac>(),
         {{"DBE_Rem_CNPJ", cnpj},
          {"DBE_Des_CNPJ", cnpj},
          {"DBE_Con_CNPJ", cnpj},
          {"DBE_Emp_CNPJ", cnpj},
          {"DBE_Rem_Nome", nome},
          {"DBE_Des_Nome", nome},
          {"DBE_Con_Nome", nome},
          {"DBE_Emp_Nome", nome}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tela);
        std::unique_ptr<QWidget> f = c.abre();
        // Showing the screen activates its layouts; before that the fields do not have their final
        // sizes and the widths measured below would mean nothing.
        f->show();
        // The wider fields still fit across a laptop's screen.
        EXPECT_LE(f->minimumSizeHint().width(), 1358);
        for (const auto& [nomeCampo, texto] : c.campos) {
            auto* w = f->findChild<QWidget*>(QLatin1String(nomeCampo));
            ASSERT_NE(w, nullptr) << nomeCampo;
            // The text is measured in the field's own font, so a field with a larger or bolder
            // font needs more room for the same value.
            EXPECT_GE(espacoTexto(w), w->fontMetrics().horizontalAdvance(texto))
                << nomeCampo << " " << texto.toStdString() << " in " << w->width() << " px";
        }
    }
}

TEST_F(FieldWidthsTest, EveryPartyLineOfTheRoadWaybillHasItsCaptionBesideIt)
{
    TF_TruckConheNac f;
    f.show();
    // Counts the lines checked, since the loops would pass without checking anything if no group
    // box or edit were found. The final count asks for 4 * 7 = 28.
    int linhas = 0;
    for (QGroupBox* g : f.TS_Geral->findChildren<QGroupBox*>()) {
        auto* grade = qobject_cast<QGridLayout*>(g->layout());
        ASSERT_NE(grade, nullptr);
        for (QLineEdit* e : g->findChildren<QLineEdit*>()) {
            int linha, coluna, altura, largura;
            grade->getItemPosition(grade->indexOf(e), &linha, &coluna, &altura, &largura);
            // The caption is whatever label sits in column 0 of the edit's own grid row. Both are
            // placed by the same layout, so their geometries share one origin and can be compared
            // directly.
            QLayoutItem* antes = grade->itemAtPosition(linha, 0);
            auto* rotulo = antes ? qobject_cast<QLabel*>(antes->widget()) : nullptr;
            ASSERT_NE(rotulo, nullptr) << e->objectName().toStdString();
            EXPECT_FALSE(rotulo->text().isEmpty()) << e->objectName().toStdString();
            EXPECT_LE(rotulo->geometry().right(), e->geometry().left()) << e->objectName().toStdString();
            ++linhas;
        }
    }
    EXPECT_EQ(linhas, 4 * 7);
}

TEST_F(FieldWidthsTest, TheCurrencyListsColumnsFillTheirGrid)
{
    TF_MoedaProcura f;
    f.show();
    QHeaderView* h = f.DBGrid1->horizontalHeader();
    // The header's length is the sum of its column widths; a sum below the viewport's width would
    // leave an empty strip at the right.
    EXPECT_GE(h->length(), f.DBGrid1->viewport()->width());
}

} // namespace
