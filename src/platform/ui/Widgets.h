#pragma once
#include <functional>
// Small helpers for screens built in code.
#include <QString>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <initializer_list>

class QGridLayout;
class QLineEdit;

namespace ui {

// Gives a component the name the program refers to it by, and returns it.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// The one button helper of the screens: a named tool button that shows its
// text, with its hint.
inline QToolButton* textButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Grid cells shown with an alignment of their own, whatever their type (an
// account of digits and dots right-aligned like a number).
class AlignedDelegate : public QStyledItemDelegate {
public:
    AlignedDelegate(Qt::Alignment alignment, QObject* parent) : QStyledItemDelegate(parent), alignment_(alignment) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    Qt::Alignment alignment_;
};

// Grid cells shown centred (short codes under their titles).
class CentredDelegate : public AlignedDelegate {
public:
    explicit CentredDelegate(QObject* parent = nullptr) : AlignedDelegate(Qt::AlignCenter, parent) {}
};

// The enter handler of a box: `enter` runs (under guard) each time the box
// takes the focus, and may send the focus elsewhere; a click or a wheel turn
// on the box while it has not got the focus (its entry refused) does nothing,
// so a refused list never opens.
void onEnter(QWidget* box, std::function<void()> enter);

// Upper case for every text typed or pasted into a search edit.
void forceUpperCase(QLineEdit* edit);

// A caption beside its field in a grid: the caption at (row, column), the
// field right of it spanning `span` columns.
struct Labeled {
    const char* caption; // UTF-8
    QWidget* field;
    int row;
    int column;
    int span;
};
// Puts each caption, a label of `parent`, and its field into `grid`.
void addLabeled(QGridLayout* grid, QWidget* parent, std::initializer_list<Labeled> fields);

} // namespace ui
