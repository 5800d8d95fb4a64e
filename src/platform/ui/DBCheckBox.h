#pragma once
// A check box bound to one boolean field of a data source's current row.
#include "platform/ui/FieldLink.h"

#include <QCheckBox>

namespace ui {

// Shows the field of the current row ("True" ticked) and follows the data
// source. A click changes the field only while the dataset is being edited or
// inserted; otherwise the box keeps its state (the click is still reported
// through clicked(), so a screen's handler runs on every click).
class DBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit DBCheckBox(const QString& text, QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source);

    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name);

protected:
    void nextCheckState() override;

private:
    void refresh();

    FieldLink link_;
    bool updating_ = false;
};

} // namespace ui
