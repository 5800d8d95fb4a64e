/*
 * Gives screens small behaviours without subclassing their widgets: a focus handler that may
 * refuse entry, upper-case input, fixed cell alignment and captioned grid fields. The filter and
 * the validator are children of the widget they serve, so Qt deletes them with it and callers keep
 * no pointer.
 */
#include "platform/ui/Widgets.h"

#include "platform/ui/Guard.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace ui {


namespace {

class EnterFilter : public QObject {
public:
    EnterFilter(QWidget* box, std::function<void()> enter) : QObject(box), box_(box), enter_(std::move(enter)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
            runGuarded(enter_);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // Qt moves the focus before it delivers a press, so a box still without it here had
            // its entry refused.
            if (!box_->hasFocus())
                return true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* box_;
    std::function<void()> enter_;
};

// Turns whatever enters the edit into upper case before the edit reports a
// change, so a typed lower-case letter gives one change, not two.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
    // Accepts any text, because QLineEdit holds back returnPressed while its validator is not
    // satisfied.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void AlignedDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base call, which fills displayAlignment from the model.
    option->displayAlignment = alignment_;
}

void onEnter(QWidget* box, std::function<void()> enter)
{
    box->installEventFilter(new EnterFilter(box, std::move(enter)));
}

void forceUpperCase(QLineEdit* edit)
{
    edit->setValidator(new UpperCase(edit));
}

void addLabeled(QGridLayout* grid, QWidget* parent, std::initializer_list<Labeled> fields)
{
    for (const Labeled& f : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(f.caption), parent), f.row, f.column);
        grid->addWidget(f.field, f.row, f.column + 1, 1, f.span);
    }
}

} // namespace ui
