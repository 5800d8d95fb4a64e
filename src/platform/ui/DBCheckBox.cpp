/*
 * Shows a boolean field as a tick and writes a click back to it, with updating_ keeping refresh
 * from running again inside its own change or during the write.
 */
#include "platform/ui/DBCheckBox.h"

#include "platform/db/Query.h"

namespace ui {

DBCheckBox::DBCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent), link_(this, [this] { refresh(); })
{
}

void DBCheckBox::setDataSource(db::DataSource* source)
{
    link_.setDataSource(source);
    refresh();
}

void DBCheckBox::setDataField(const QString& name)
{
    link_.setField(name);
    refresh();
}

void DBCheckBox::refresh()
{
    if (updating_)
        return;
    const bool on = link_.hasRow() && link_.query()->field(link_.fieldIndex()).asBoolean();
    updating_ = true;
    setChecked(on);
    updating_ = false;
}

void DBCheckBox::nextCheckState()
{
    const int fi = link_.fieldIndex();
    if (fi < 0 || !link_.editing())
        return; // browsing: the box keeps the stored value
    QCheckBox::nextCheckState();
    updating_ = true;
    // The flag is cleared before the exception goes on; left set, it would make every later
    // refresh return at once.
    try {
        link_.query()->field(fi).setAsBoolean(isChecked());
    } catch (...) {
        updating_ = false;
        throw;
    }
    updating_ = false;
}

} // namespace ui
