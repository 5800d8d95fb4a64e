/*
 * Shows a message box worded in the user's language and turns the pressed button into a result
 * code. MessageDlg::execute first looks at activeRecorder: with a recorder installed, the call is
 * stored and answered from its queue; otherwise buildMessageBox makes a real box, which blocks
 * until it is closed. Recorders form a stack through previous_. activeRecorder and nextMessageStep
 * are process-wide and unlocked, so they belong to one thread.
 */
#include "platform/ui/MessageDlg.h"
#include "platform/ui/MessageStep.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace ui {

namespace {

// Points at the recorder that answers, without owning it; null means real boxes are shown.
MessageRecorder* activeRecorder = nullptr;

// The values index the rows of the word table in messageCaption, so the order must be the same in
// both places.
enum class Language { Portuguese, English, Spanish };

// Index 0 (the design language) and 1 are both Portuguese; anything unknown
// falls back to Portuguese too, the language every text exists in.
Language languageOf(int languageIndex)
{
    switch (languageIndex) {
    case 2: return Language::English;
    case 3: return Language::Spanish;
    default: return Language::Portuguese;
    }
}

QMessageBox::Icon iconOf(int kind)
{
    switch (kind) {
    case mkWarning: return QMessageBox::Warning;
    case mkError: return QMessageBox::Critical;
    case mkInformation: return QMessageBox::Information;
    case mkConfirmation: return QMessageBox::Question;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

// A kind outside 0 to 3 gives an empty caption instead of reading past the table. Kind 3 with
// language index 3 maps to Spanish, row 2, and yields "Confirmación".
QString messageCaption(int kind, int languageIndex)
{
    static const char* const words[3][4] = {
        {"Atenção", "Erro", "Informação", "Confirmação"},
        {"Warning", "Error", "Information", "Confirmation"},
        {"Atención", "Error", "Información", "Confirmación"},
    };
    if (kind < 0 || kind > 3)
        return QString();
    return QString::fromUtf8(words[int(languageOf(languageIndex))][kind]);
}

QString okButtonText(int)
{
    return QStringLiteral("OK");
}

QString yesButtonText(int languageIndex)
{
    switch (languageOf(languageIndex)) {
    case Language::English: return QStringLiteral("Yes");
    case Language::Spanish: return QString::fromUtf8("Sí");
    case Language::Portuguese: break;
    }
    return QStringLiteral("Sim");
}

QString cancelButtonText(int languageIndex)
{
    return languageOf(languageIndex) == Language::English ? QStringLiteral("Cancel") : QStringLiteral("Cancelar");
}

QString noButtonText(int languageIndex)
{
    switch (languageOf(languageIndex)) {
    case Language::English:
    case Language::Spanish: return QStringLiteral("No");
    case Language::Portuguese: break;
    }
    return QString::fromUtf8("Não");
}

QString messageBoxText(const QString& text)
{
    QString result = text;
    // Pairs go first: replacing the lone "\r" before them would turn "a\r\nb" into "a\n\nb", with
    // an extra blank line.
    result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

std::unique_ptr<QMessageBox> buildMessageBox(const QString& text, int kind, int languageIndex,
                                             Buttons buttons, QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(iconOf(kind));
    box->setWindowTitle(messageCaption(kind, languageIndex));
    // Error texts come from the database and from users' data; a "<" in them
    // must not turn the box into rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(messageBoxText(text));
    if (buttons == Buttons::YesNo) {
        box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box->button(QMessageBox::Yes)->setText(yesButtonText(languageIndex));
        box->button(QMessageBox::No)->setText(noButtonText(languageIndex));
        box->setDefaultButton(QMessageBox::Yes);
        // Escape and the title bar's close button then count as No, which execute returns as mrNo.
        box->setEscapeButton(QMessageBox::No);
    } else if (buttons == Buttons::OkCancel) {
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box->button(QMessageBox::Ok)->setText(okButtonText(languageIndex));
        box->button(QMessageBox::Cancel)->setText(cancelButtonText(languageIndex));
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Cancel);
    } else if (buttons == Buttons::OkNo) {
        box->setStandardButtons(QMessageBox::Ok | QMessageBox::No);
        box->button(QMessageBox::Ok)->setText(okButtonText(languageIndex));
        box->button(QMessageBox::No)->setText(noButtonText(languageIndex));
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::No);
    } else {
        box->setStandardButtons(QMessageBox::Ok);
        box->button(QMessageBox::Ok)->setText(okButtonText(languageIndex));
        box->setDefaultButton(QMessageBox::Ok);
        box->setEscapeButton(QMessageBox::Ok);
    }
    return box;
}

int MessageDlg::execute(const QString& text, int kind, int languageIndex, Buttons buttons,
                        QWidget* parent)
{
    // The recorder gets the text unconverted, and no QMessageBox is built on this path.
    if (activeRecorder) {
        MessageRecorder::Shown shown;
        shown.text = text;
        shown.kind = kind;
        shown.languageIndex = languageIndex;
        shown.buttons = buttons;
        shown.caption = messageCaption(kind, languageIndex);
        return activeRecorder->record(std::move(shown));
    }

    auto box = buildMessageBox(text, kind, languageIndex, buttons, parent);
    box->exec();
    if (buttons == Buttons::Ok)
        return mrOk;
    // Closing the box by its title bar counts as the escape answer, "No".
    if (buttons == Buttons::OkNo)
        return box->clickedButton() == box->button(QMessageBox::Ok) ? mrOk : mrNo;
    if (buttons == Buttons::OkCancel)
        return box->clickedButton() == box->button(QMessageBox::Ok) ? mrOk : mrCancel;
    return box->clickedButton() == box->button(QMessageBox::Yes) ? mrYes : mrNo;
}

MessageRecorder::MessageRecorder() : previous_(activeRecorder)
{
    activeRecorder = this;
}

// Only the global pointer changes; previous_ of either recorder stays as it was. Null is allowed
// and brings real boxes back.
MessageRecorder* MessageRecorder::swapActive(MessageRecorder* r)
{
    MessageRecorder* before = activeRecorder;
    activeRecorder = r;
    return before;
}

// A recorder that is no longer the active one leaves activeRecorder alone. previous_ is a plain
// pointer, so nested recorders must end in the reverse order of their creation.
MessageRecorder::~MessageRecorder()
{
    if (activeRecorder == this)
        activeRecorder = previous_;
}

void MessageRecorder::answer(int result)
{
    answers_.push_back(result);
}

QString MessageRecorder::lastText() const
{
    return shown_.empty() ? QString() : shown_.back().text;
}

void MessageRecorder::clear()
{
    shown_.clear();
}

namespace {
std::function<void()> nextMessageStep;
}

// There is one slot for all recorders: a second call before a message arrives replaces the first
// step, and an empty function drops it.
void runAtNextMessage(std::function<void()> step)
{
    nextMessageStep = std::move(step);
}

int MessageRecorder::record(Shown shown)
{
    if (nextMessageStep) {
        // Taken first: the step may show messages of its own.
        const std::function<void()> step = std::move(nextMessageStep);
        // A moved-from std::function is left in an unspecified state, so the slot is emptied
        // explicitly; the step must not run twice.
        nextMessageStep = nullptr;
        step();
    }
    const Buttons buttons = shown.buttons;
    // Stored after the step, so messages the step showed through this recorder come earlier in
    // shown_ and take their answers first: with mrNo and mrYes queued and one such message, that
    // one gets mrNo and this one mrYes.
    shown_.push_back(std::move(shown));
    if (!answers_.empty()) {
        const int result = answers_.front();
        answers_.pop_front();
        return result;
    }
    return buttons == Buttons::YesNo ? mrYes : mrOk;
}

} // namespace ui
