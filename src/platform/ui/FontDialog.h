#pragma once
// The font dialog of the rich-text boxes: face, size, bold, italic, underline
// and the text colour; the colours are the sixteen of the Windows font dialog
// the notes come from.
#include <QColor>
#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QSpinBox;
class QTextCharFormat;

namespace ui {

class FontDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontDialog(QWidget* parent = nullptr);

    QFontComboBox* CB_Fonte;
    QSpinBox* SE_Tamanho; // points
    QCheckBox* CB_Negrito;
    QCheckBox* CB_Italico;
    QCheckBox* CB_Sublinhado;
    QComboBox* CB_Cor; // the colour, by name

    // Starts from a box's default attributes.
    void setCurrent(const QFont& font, const QColor& color);
    QFont font() const;
    QColor color() const;
    void setColor(const QColor& color);
    // The format to merge into the selected text.
    QTextCharFormat charFormat() const;
};

} // namespace ui
