#pragma once
// The message component every form holds as `MD`: one call shows a message
// box with the caption word and button texts of the user's language, and
// returns the button pressed. Tests install a MessageRecorder, which answers
// from a queue and keeps every message shown, so no real box ever blocks.
#include <QString>

#include <deque>
#include <memory>
#include <vector>

class QMessageBox;
class QWidget;

namespace ui {

// Button results, numbered as the screens compare them (fixed values).
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// Message kinds.
constexpr int mkWarning = 0;
constexpr int mkError = 1;
constexpr int mkInformation = 2;
constexpr int mkConfirmation = 3;

// OkNo: a confirmation answered OK (mrOk) or No (mrNo); OkCancel: OK (mrOk)
// or Cancel (mrCancel).
enum class Buttons { Ok, YesNo, OkNo, OkCancel };

class MessageDlg {
public:
    // `kind`: 0 warning, 1 error, 2 information, 3 confirmation.
    // `languageIndex`: 0 or 1 Portuguese, 2 English, 3 Spanish.
    // Returns mrOk for an OK box, mrYes or mrNo for a Yes/No box, mrOk or mrNo
    // for an OK/No box.
    int execute(const QString& text, int kind, int languageIndex,
                Buttons buttons = Buttons::Ok, QWidget* parent = nullptr);
};

// The caption word of a kind in a language ("Atenção", "Error", ...).
QString messageCaption(int kind, int languageIndex);

// "OK", "Sim"/"Yes"/"Sí", "Não"/"No"/"No", "Cancelar"/"Cancel"/"Cancelar".
QString okButtonText(int languageIndex);
QString cancelButtonText(int languageIndex);
QString yesButtonText(int languageIndex);
QString noButtonText(int languageIndex);

// The stored texts break lines with "\r" (alone or as "\r\n"); the box
// wants "\n".
QString messageBoxText(const QString& text);

// Builds the box execute() runs, without running it (so tests can look at it).
std::unique_ptr<QMessageBox> buildMessageBox(const QString& text, int kind, int languageIndex,
                                             Buttons buttons, QWidget* parent = nullptr);

// While alive, every MessageDlg::execute records its message and answers from
// a queue instead of showing a box. Recorders nest: the newest one answers.
class MessageRecorder {
public:
    struct Shown {
        QString text; // as the caller gave it (line breaks still "\r")
        int kind = 0;
        int languageIndex = 0;
        Buttons buttons = Buttons::Ok;
        QString caption;
    };

    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // Queues the answer of a coming message. With nothing queued an OK,
    // OK/No or OK/Cancel box answers mrOk and a Yes/No box mrYes.
    void answer(int result);
    int pendingAnswers() const { return int(answers_.size()); }

    const std::vector<Shown>& shown() const { return shown_; }
    QString lastText() const;
    int count() const { return int(shown_.size()); }
    void clear(); // forgets the messages shown; queued answers stay

    // Makes `r` the recorder that answers (tests that play two workstations
    // switch between theirs); returns the one that answered before.
    static MessageRecorder* swapActive(MessageRecorder* r);

private:
    friend class MessageDlg;
    int record(Shown shown);

    std::vector<Shown> shown_;
    std::deque<int> answers_;
    MessageRecorder* previous_ = nullptr;
};

} // namespace ui
