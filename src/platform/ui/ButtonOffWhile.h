#pragma once
// A button switched off while its work runs.
#include <QToolButton>

namespace ui {

// Disables a button for as long as it lives and enables it again however the
// handler ends, so a second click cannot start the same work while the first
// waits for the user.
class ButtonOffWhile {
public:
    explicit ButtonOffWhile(QToolButton* b) : b_(b) { b_->setEnabled(false); }
    ~ButtonOffWhile() { b_->setEnabled(true); }
    ButtonOffWhile(const ButtonOffWhile&) = delete;
    ButtonOffWhile& operator=(const ButtonOffWhile&) = delete;

private:
    QToolButton* b_;
};

} // namespace ui
