#pragma once
// Errors raised by the data layer.
#include <QString>
#include <stdexcept>

namespace db {

// A database or data-layer failure; `message()` is the text shown to the user
// after "Msg: " (the engine's own text, or "Update failed").
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// Ends the running handler without a further message: the error was already
// shown (or is meant to pass silently). Screen handlers connected through
// ui::guard swallow it.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "silent abort"; }
};

} // namespace db
