// The message component, modal screens, the handler guard and the hint pause.
#include "platform/db/Errors.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HintPause.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHelpEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <stdexcept>

using namespace ui;

namespace {

// The position in each table is the message kind, 0 to 3, so the order must not change: kind 1 is
// "Erro", "Error" and "Error" in the three tables.
const QString pt[] = {"Atenção", "Erro", "Informação", "Confirmação"};
const QString en[] = {"Warning", "Error", "Information", "Confirmation"};
const QString es[] = {"Atención", "Error", "Información", "Confirmación"};

TEST(MessageDlg, CaptionPerKindAndLanguage)
{
    // Language numbers 0 and 1 share the Portuguese words, 2 is English and 3 is Spanish. Each
    // pairing with the four kinds is tried, 16 in all.
    const struct {
        int language;
        const QString* words;
    } languages[] = {{0, pt}, {1, pt}, {2, en}, {3, es}};
    // While a recorder lives, execute() is noted and answered by it, so no box waits for a user.
    // It must exist before the first call.
    MessageRecorder recorder;
    for (const auto& l : languages) {
        for (int kind = 0; kind < 4; ++kind) {
            EXPECT_EQ(messageCaption(kind, l.language), l.words[kind]) << l.language << "/" << kind;
            EXPECT_EQ(buildMessageBox("x", kind, l.language, Buttons::Ok)->windowTitle(),
                      l.words[kind]);
            MessageDlg().execute("x", kind, l.language);
            // One recorder collects the messages of the whole loop, so only the last entry belongs
            // to this kind and language.
            EXPECT_EQ(recorder.shown().back().caption, l.words[kind]);
        }
    }
}

TEST(MessageDlg, BoxIconAndButtonsPerLanguage)
{
    // Indexed by kind, in the same order as the caption tables.
    const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                       QMessageBox::Information, QMessageBox::Question};
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_EQ(buildMessageBox("x", kind, 1, Buttons::Ok)->icon(), icons[kind]) << kind;

    const struct {
        int language;
        const char* yes;
        const char* no;
    } cases[] = {{0, "Sim", "Não"}, {1, "Sim", "Não"}, {2, "Yes", "No"}, {3, "Sí", "No"}};
    for (const auto& c : cases) {
        auto yesNo = buildMessageBox("x", 3, c.language, Buttons::YesNo);
        // Stops the test on a wrong count, before the lines below dereference the buttons they
        // look up.
        ASSERT_EQ(yesNo->buttons().size(), 2);
        EXPECT_EQ(yesNo->button(QMessageBox::Yes)->text(), QString::fromUtf8(c.yes));
        EXPECT_EQ(yesNo->button(QMessageBox::No)->text(), QString::fromUtf8(c.no));
        // The default button is what Enter presses and the escape button what Escape presses, so a
        // question is confirmed by one and declined by the other.
        EXPECT_EQ(yesNo->defaultButton(), yesNo->button(QMessageBox::Yes));
        EXPECT_EQ(yesNo->escapeButton(), yesNo->button(QMessageBox::No));

        auto ok = buildMessageBox("x", 2, c.language, Buttons::Ok);
        ASSERT_EQ(ok->buttons().size(), 1);
        EXPECT_EQ(ok->button(QMessageBox::Ok)->text(), "OK");

        // The mixed set keeps "OK" the same in every language, while the refusing button is
        // translated as in the Yes/No set.
        auto okNo = buildMessageBox("x", 3, c.language, Buttons::OkNo);
        ASSERT_EQ(okNo->buttons().size(), 2);
        EXPECT_EQ(okNo->button(QMessageBox::Ok)->text(), "OK");
        EXPECT_EQ(okNo->button(QMessageBox::No)->text(), QString::fromUtf8(c.no));
        EXPECT_EQ(okNo->defaultButton(), okNo->button(QMessageBox::Ok));
        EXPECT_EQ(okNo->escapeButton(), okNo->button(QMessageBox::No));
    }
}

TEST(MessageDlg, CarriageReturnBreaksTheLineAndTextStaysPlain)
{
    // A "\r\n" pair counts as one break and a lone "\r" as one break each: "A\r\nB\rC" gives two
    // breaks, and "A\r\rB" keeps its empty line. The last row holds markup that must come through
    // as typed.
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {
        {"Linha 1\rLinha 2", "Linha 1\nLinha 2"},
        {"A\r\nB\rC", "A\nB\nC"},
        {"A\r\rB", "A\n\nB"},
        {"Sem quebra", "Sem quebra"},
        {"<b>x</b> < y", "<b>x</b> < y"},
    };
    for (const auto& c : cases) {
        auto box = buildMessageBox(QString::fromUtf8(c.given), 1, 1, Buttons::Ok);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown)) << c.given;
        // Left to guess, Qt could take "<b>x</b>" for rich text and hide the tags.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
    }
}

// Queued answers are handed out first in, first out, whatever the question. Once the queue is
// empty the answer follows the buttons: Yes for YesNo, OK for OkNo and for a plain message.
TEST(MessageRecorder, AnswersFromQueueThenDefaults)
{
    MessageRecorder recorder;
    recorder.answer(mrNo);
    recorder.answer(mrYes);
    MessageDlg md;

    EXPECT_EQ(md.execute("Excluir?", 3, 1, Buttons::YesNo), mrNo);
    EXPECT_EQ(md.execute("Delete?", 3, 2, Buttons::YesNo), mrYes);
    EXPECT_EQ(recorder.pendingAnswers(), 0);
    EXPECT_EQ(md.execute("Again?", 3, 2, Buttons::YesNo), mrYes);
    EXPECT_EQ(md.execute("Excluir?", 3, 1, Buttons::OkNo), mrOk);
    // With no buttons given the message is recorded as Buttons::Ok, which the check on the fifth
    // entry confirms.
    EXPECT_EQ(md.execute("Gravado.", 2, 1), mrOk);

    // The entries are read by index up to 4 below, so a shorter record has to end the test here.
    ASSERT_EQ(recorder.count(), 5);
    const auto& first = recorder.shown().front();
    EXPECT_EQ(first.text, "Excluir?");
    EXPECT_EQ(first.kind, 3);
    EXPECT_EQ(first.languageIndex, 1);
    EXPECT_EQ(first.buttons, Buttons::YesNo);
    EXPECT_EQ(first.caption, "Confirmação");
    EXPECT_EQ(recorder.shown()[1].caption, "Confirmation");
    EXPECT_EQ(recorder.shown()[3].buttons, Buttons::OkNo);
    EXPECT_EQ(recorder.shown()[4].buttons, Buttons::Ok);
    EXPECT_EQ(recorder.lastText(), "Gravado.");

    // The record keeps the text as given, "\r" and all.
    md.execute("a\rb", 0, 1);
    EXPECT_EQ(recorder.lastText(), "a\rb");

    // clear() forgets the messages shown but not the answers still queued: the mrNo set before it
    // is what the next question gets.
    recorder.answer(mrNo);
    recorder.clear();
    EXPECT_EQ(recorder.count(), 0);
    EXPECT_EQ(recorder.lastText(), "");
    EXPECT_EQ(md.execute("kept answer", 3, 1, Buttons::YesNo), mrNo);
}

TEST(MessageRecorder, InnerRecorderAnswersUntilDestroyed)
{
    // Recorders nest. The newest one takes the messages, and its end hands them back to the one
    // before. The final count of 1 in the outer recorder shows that the inner message never
    // reached it.
    MessageRecorder outer;
    {
        MessageRecorder inner;
        inner.answer(mrNo);
        EXPECT_EQ(MessageDlg().execute("inner", 3, 1, Buttons::YesNo), mrNo);
        EXPECT_EQ(inner.count(), 1);
    }
    outer.answer(mrNo);
    EXPECT_EQ(MessageDlg().execute("outer", 3, 1, Buttons::YesNo), mrNo);
    ASSERT_EQ(outer.count(), 1);
    EXPECT_EQ(outer.lastText(), "outer");
}

// A screen whose show handler prepares what the user then works with.
class ProbeDialog : public QDialog {
public:
    // The object name is what ModalScript records for an opened screen. The class has no Q_OBJECT,
    // so its meta-object still calls it QDialog, and the test of the chain relies on that for the
    // unnamed screen.
    explicit ProbeDialog(const QString& name)
    {
        setObjectName(name);
    }
    bool showHandlerRan = false;
    // Set by a queued call, so it turns true only after events have been processed following the
    // show, unlike showHandlerRan.
    bool postedWorkRan = false;
    int showCount = 0;

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        showHandlerRan = true;
        ++showCount;
        // Queued work stands for what a real screen posts from its show handler. With the dialog
        // as context, the call is dropped if the dialog dies first.
        QMetaObject::invokeMethod(this, [this] { postedWorkRan = true; }, Qt::QueuedConnection);
    }
};

TEST(ShowModal, ScriptStepRunsAfterShowHandlerAndGivesTheResult)
{
    ModalScript script;
    ProbeDialog screen("TF_Probe");
    bool stepRan = false;
    // A step runs in place of the user while the screen is open, and the number it returns becomes
    // the result of showModal(). The cast makes the lambda return an int instead of the enum.
    script.add([&](QWidget& w) {
        stepRan = true;
        EXPECT_EQ(&w, &screen);
        EXPECT_TRUE(screen.showHandlerRan);
        EXPECT_TRUE(screen.postedWorkRan);
        EXPECT_TRUE(screen.isVisible());
        return int(QDialog::Accepted);
    });

    EXPECT_EQ(showModal(screen), QDialog::Accepted);
    EXPECT_TRUE(stepRan);
    // Once the step has returned, the screen is hidden and its own result() agrees with what
    // showModal() gave.
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(screen.result(), QDialog::Accepted);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(script.opened().join(',').toStdString(), "TF_Probe");
}

TEST(ShowModal, ChainOfScreensIsRecordedInOrder)
{
    ModalScript script;
    ProbeDialog login("TF_Login");
    ProbeDialog filter("TF_Filtro");
    ProbeDialog unscripted("");

    // Steps are taken in the order added, also by nested calls. The login uses this one, the
    // filter opened inside it uses the next, and the third screen finds the queue empty and gets
    // Rejected.
    script.add<ProbeDialog>([&](ProbeDialog& f) {
        EXPECT_EQ(f.objectName(), "TF_Login");
        // The login opens the next screen itself, as its OK button would.
        EXPECT_EQ(showModal(filter), 7);
        EXPECT_EQ(showModal(unscripted), QDialog::Rejected);
        // accept() sets the dialog's own result, which is then passed on as the step's answer.
        f.accept();
        return f.result();
    });
    script.add([](QWidget& w) {
        EXPECT_EQ(w.objectName(), "TF_Filtro");
        return 7;
    });

    EXPECT_EQ(showModal(login), QDialog::Accepted);
    // A screen without a name is recorded by its class name.
    EXPECT_EQ(script.opened().join(',').toStdString(), "TF_Login,TF_Filtro,QDialog");
    // An unscripted screen still opened (its show handler ran) and was closed.
    EXPECT_EQ(unscripted.showCount, 1);
    EXPECT_FALSE(unscripted.isVisible());

    // With the queue empty every screen is recorded and answers Rejected.
    EXPECT_EQ(showModal(filter), QDialog::Rejected);
    EXPECT_EQ(script.opened().last(), "TF_Filtro");
    EXPECT_EQ(filter.showCount, 2);
}

TEST(ShowModal, StepForAnotherScreenClassThrowsAndScreenIsHidden)
{
    ModalScript script;
    QDialog plain;
    plain.setObjectName("TF_Plain");
    // The typed form of add() fits only a ProbeDialog. Given a plain QDialog it must throw, and
    // the screen must still be hidden on the way out.
    script.add<ProbeDialog>([](ProbeDialog&) { return 1; });
    EXPECT_THROW(showModal(plain), std::logic_error);
    EXPECT_FALSE(plain.isVisible());
}

TEST(ShowModal, MainWindowUnderScript)
{
    ModalScript script;
    // A main window has no exec() or result of its own, so the number can only come from the step.
    QMainWindow window;
    window.setObjectName("TF_Principal");
    script.add([&](QWidget& w) {
        EXPECT_TRUE(w.isVisible());
        return 3;
    });
    EXPECT_EQ(showModal(window), 3);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(script.opened().join(',').toStdString(), "TF_Principal");
}

// Without a script the real loops run; a timer plays the user.
TEST(ShowModal, WithoutScriptDialogRunsExec)
{
    QDialog dialog;
    // A zero timer fires only once an event loop runs, so done(5) arrives while the dialog is
    // being executed, not before.
    QTimer::singleShot(0, &dialog, [&] { dialog.done(5); });
    EXPECT_EQ(showModal(dialog), 5);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ShowModal, WithoutScriptWindowRunsUntilClosed)
{
    QMainWindow window;
    QTimer::singleShot(0, &window, [&] {
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isModal());
        // A window hands back its result through this dynamic property. It has to be set before
        // close(), which ends the wait.
        window.setProperty("modalResult", 9);
        window.close();
    });
    EXPECT_EQ(showModal(window), 9);
    EXPECT_FALSE(window.isVisible());
    // The window is modal only for the length of the call.
    EXPECT_FALSE(window.isModal());

    QMainWindow plain;
    // Hiding is enough to end the wait, and without the property the result is 0.
    QTimer::singleShot(0, &plain, [&] { plain.hide(); });
    EXPECT_EQ(showModal(plain), 0);
}

TEST(Guard, ExceptionsBecomeErrorBoxes)
{
    struct Case {
        const char* name;
        std::function<void()> handler;
        const char* shown; // nullptr: no message
    };
    const Case cases[] = {
        {"no exception", [] {}, nullptr},
        {"silent abort", [] { throw db::SilentAbort(); }, nullptr},
        {"db error", [] { throw db::DbError("Msg: Falha na gravação"); }, "Msg: Falha na gravação"},
        {"std exception", [] { throw std::runtime_error("Arquivo não encontrado"); },
         "Arquivo não encontrado"},
        {"anything else", [] { throw 42; }, "Unknown error"},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case keeps the counts apart.
        MessageRecorder recorder;
        EXPECT_NO_THROW(runGuarded(c.handler)) << c.name;
        // runGuarded() runs the handler at once, while guard() returns a callable to run later.
        // Both are tried, so a failing handler leaves two messages.
        EXPECT_NO_THROW(guard(c.handler)()) << c.name;
        if (!c.shown) {
            EXPECT_EQ(recorder.count(), 0) << c.name;
            continue;
        }
        ASSERT_EQ(recorder.count(), 2) << c.name;
        for (const auto& shown : recorder.shown()) {
            EXPECT_EQ(shown.text, QString::fromUtf8(c.shown)) << c.name;
            EXPECT_EQ(shown.kind, 1);
            EXPECT_EQ(shown.languageIndex, 1);
            EXPECT_EQ(shown.caption, "Erro");
        }
    }
}

TEST(Guard, ConnectedHandlersAndLanguageHook)
{
    // The hook is global, so it is saved here and put back before the checks, where a failed
    // ASSERT would return early.
    const auto savedHook = currentLanguageIndex;
    currentLanguageIndex = [] { return 3; };

    MessageRecorder recorder;
    QPushButton button;
    int clicks = 0;
    bool checkedSeen = false;
    // A handler without parameters on clicked(bool), and one that takes it.
    QObject::connect(&button, &QPushButton::clicked, &button, guard([&] {
                         ++clicks;
                         throw db::DbError("Update failed");
                     }));
    QObject::connect(&button, &QPushButton::clicked, &button, guard([&](bool checked) {
                         // The button is not checkable, so the signal carries false and the
                         // negation shows that the argument arrived.
                         checkedSeen = !checked;
                         throw db::SilentAbort();
                     }));
    // Both handlers throw inside one click. Neither exception may leave the slot, as Qt does not
    // support that, and the first must not keep the second from running.
    EXPECT_NO_THROW(button.click());

    currentLanguageIndex = savedHook;
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(checkedSeen);
    ASSERT_EQ(recorder.count(), 1);
    EXPECT_EQ(recorder.lastText(), "Update failed");
    EXPECT_EQ(recorder.shown()[0].languageIndex, 3);
    EXPECT_EQ(recorder.shown()[0].caption, "Error");
}

void waitMs(int ms)
{
    // Waits by running an event loop, so timers and window events go on. A plain sleep would hold
    // back the very tips under test.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(HintPause, TipStaysForTheConfiguredTime)
{
    QLabel label("Peso");
    label.setToolTip("Peso bruto em quilos");
    label.resize(200, 40);
    label.show();
    // Let the window's activation pass first: it would take any tip down.
    waitMs(50);
    const QPoint local(10, 10);

    // Sends the event that Qt sends when the mouse rests on a widget, so no real pointer is
    // needed.
    auto hover = [&] {
        QHelpEvent event(QEvent::ToolTip, local, label.mapToGlobal(local));
        QApplication::sendEvent(&label, &event);
    };

    // A short pause shows the tip and takes it away on time...
    installHintPause(*qApp, 200);
    hover();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Peso bruto em quilos");
    // 600 ms is well past the 200 ms pause but far short of the 15 s set next, so the same wait
    // tells the two settings apart.
    waitMs(600);
    EXPECT_FALSE(QToolTip::isVisible());

    // ...and installing again changes the time: the program's 15 s keeps it.
    installHintPause(*qApp, 15000);
    hover();
    waitMs(600);
    EXPECT_TRUE(QToolTip::isVisible());
    // This tip would otherwise stay up after the test, since its 15 s have not passed.
    QToolTip::hideText();
}

} // namespace
