// Tests start from the program's own screen registrations, and the harness
// names what a test left changed in the process (and puts it back), so a
// test that leaks into the next one fails on its own.
#include "support/CallRecorders.h"
#include "support/Isolation.h"

#include "mail/Mail.h"
#include "platform/db/Query.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Screens.h"

#include <QDialog>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Isolation, ASnapshotNamesWhatWasLeftChangedAndPutsItBack)
{
    // The screens the program registers at start-up are there.
    for (const QString& tela : {u"TF_Recibo2Via"_s, u"TF_Portos"_s, u"TF_Terminal"_s, u"TF_TruckPre"_s})
        EXPECT_TRUE(isScreenRegistered(tela)) << tela.toStdString();

    testsupport::ProcessSnapshot antes;
    EXPECT_EQ(antes.changes(), QStringList());
    const ScreenFactory outra = [](QWidget* owner) -> std::unique_ptr<QWidget> {
        return std::make_unique<QDialog>(owner);
    };
    registerScreen(u"TF_Portos"_s, outra);      // another factory under the same name
    registerScreen(u"TF_NovaTela"_s, outra);    // a name the program does not register
    unregisterScreen(u"TF_Terminal"_s);         // a program screen forgotten
    mail::CallRecorder servico;
    mail::install(&servico);
    db::Query::keyedCountWindow = 3;
    {
        ui::MessageRecorder gravador;
        EXPECT_EQ(antes.changes(),
                  (QStringList{u"screen registration TF_NovaTela"_s, u"screen registration TF_Portos"_s,
                               u"screen registration TF_Terminal"_s, u"mail service"_s, u"message recorder"_s,
                               u"keyed count window"_s}));
    }
    antes.restore();
    EXPECT_EQ(antes.changes(), QStringList());
    EXPECT_FALSE(isScreenRegistered(u"TF_NovaTela"_s));
    EXPECT_TRUE(isScreenRegistered(u"TF_Terminal"_s));
    EXPECT_EQ(&mail::Slot::get(), &mail::recorder());
}

} // namespace
