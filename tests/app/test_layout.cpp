// Every screen the program opens by name, opened as a user would on a laptop
// and on a full-HD monitor, in Portuguese and in English: the window lies in
// the screen's available area, no control covers another, every button can be
// reached and every bound edit shows its widest value.
#include "support/LayoutCheck.h"
#include "support/ModuleTest.h"
#include "support/Screens.h"

#include "app/AppScreens.h"
#include "platform/i18n/Dictionary.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screens.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

class LayoutCheckTest : public testsupport::ModuleTest {
protected:
    LayoutCheckTest() { registerProgramScreens(); }
    void SetUp() override
    {
        ModuleTest::SetUp();
        testsupport::usuarioLogado(ts);
    }
};

// The whole registry, both screens, both languages.
TEST_F(LayoutCheckTest, EveryScreenFitsAndShowsItsControlsWhole)
{
    QScreen* laptop = testsupport::screenOfSize(testsupport::kLaptop);
    QScreen* fullHd = testsupport::screenOfSize(testsupport::kFullHd);
    ASSERT_TRUE(laptop && fullHd) << "the test platform has both screens";
    const auto diretas = testsupport::registerDirectScreens();
    ASSERT_GT(registeredScreens().size(), 100);
    QStringList found;
    int checked = 0;
    // A filter's "all" word is the user's language, as its other words: no
    // read-only box of a screen opened in English shows a Portuguese word the
    // dictionary translates (the boxes one types into hold data).
    const i18n::Dictionary* dicionario = ts.session().translator().dictionary();
    ASSERT_NE(dicionario, nullptr);
    QStringList palavras;
    testsupport::forEachScreen(ts, {laptop, fullHd}, [&](const QString& name, int idioma, QScreen& s, QWidget& w) {
        ++checked;
        for (const QString& f : testsupport::layoutFaults(w, s))
            found << u"%1 [%2, %3x%4]: %5"_s.arg(name, idioma ? u"EN"_s : u"PT"_s)
                         .arg(s.size().width())
                         .arg(s.size().height())
                         .arg(f);
        // The installation's values the constants screen shows are data.
        if (idioma == i18n::Dictionary::English && &s == laptop && name != u"TF_ConstantesView"_s)
            for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
                const QString t = e->isReadOnly() ? e->text() : QString();
                if (!t.isEmpty() && dicionario->translate(t, i18n::Dictionary::English) != t)
                    palavras << u"%1: %2 shows \"%3\""_s.arg(name, e->objectName(), t);
            }
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
    EXPECT_TRUE(palavras.isEmpty()) << palavras.join(u"\n"_s).toStdString();
    std::cout << "screens checked: " << checked << " of " << registeredScreens().size() * 4 << std::endl;
}

// Every report filter, opened by a logged-in user on a laptop in Portuguese
// and in English: its window as large as its contents ask for, with no scroll
// bar and no option cut, and the window with its frame within 1366x720.
TEST_F(LayoutCheckTest, EveryReportFilterOpensAsLargeAsItsContents)
{
    QScreen* laptop = testsupport::screenOfSize(testsupport::kLaptop);
    ASSERT_NE(laptop, nullptr);
    const auto diretas = testsupport::registerDirectScreens();
    QStringList found;
    QSet<QString> filtros;
    testsupport::forEachScreen(ts, {laptop}, [&](const QString& name, int idioma, QScreen&, QWidget& w) {
        if (!w.findChild<QPushButton*>(u"SB_Iniciar"_s))
            return;
        filtros << name;
        QStringList faults = testsupport::filterFaults(w);
        const QSize janela = w.size().grownBy(ui::kWindowFrame);
        if (janela.width() > testsupport::kLaptop.width() || janela.height() > testsupport::kLaptop.height())
            faults << u"window with its frame %1x%2"_s.arg(janela.width()).arg(janela.height());
        for (const QString& f : faults)
            found << u"%1 [%2]: %3"_s.arg(name, idioma ? u"EN"_s : u"PT"_s, f);
    });
    EXPECT_GE(filtros.size(), 15) << "the report filters were reached";
    EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
}

} // namespace
