#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>

namespace ui {


namespace {

// Turns whatever enters the edit into upper case before the edit reports a
// change, so a typed lower-case letter gives one change, not two.
class UpperCase : public QValidator {
public:
    using QValidator::QValidator;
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
    option->displayAlignment = alignment_;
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
