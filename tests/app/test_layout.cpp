// Every screen the program opens by name, opened as a user would on a laptop
// and on a full-HD monitor, in Portuguese and in English: the window lies in
// the screen's available area, no control covers another, every button can be
// reached and every bound edit shows its widest value.
#include "support/LayoutCheck.h"
#include "support/ModuleTest.h"
#include "support/Screens.h"

#include "app/AppScreens.h"
#include "platform/ui/Screens.h"

#include <QScreen>
#include <gtest/gtest.h>

#include <iostream>

using namespace Qt::StringLiterals;

namespace {

class LayoutCheckTest : public testsupport::ModuleTest {
protected:
    LayoutCheckTest() { registerProgramScreens(); }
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
    testsupport::forEachScreen(ts, {laptop, fullHd}, [&](const QString& name, int idioma, QScreen& s, QWidget& w) {
        ++checked;
        for (const QString& f : testsupport::layoutFaults(w, s))
            found << u"%1 [%2, %3x%4]: %5"_s.arg(name, idioma ? u"EN"_s : u"PT"_s)
                         .arg(s.size().width())
                         .arg(s.size().height())
                         .arg(f);
    });
    EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
    std::cout << "screens checked: " << checked << " of " << registeredScreens().size() * 4 << std::endl;
}

} // namespace
