/*
 * Builds the font dialog and converts between its widgets and Qt's font, colour and
 * character-format types. The widgets hold the whole choice: setCurrent and setColor write into
 * them, while font, color and charFormat read them afresh at each call. Cancel does not put the
 * earlier values back, so the dialog's result tells a caller whether what the widgets hold was
 * accepted.
 */
#include "platform/ui/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QVBoxLayout>

namespace ui {

namespace {

struct NamedColor {
    const char* name;
    QRgb rgb;
};

// The values carry no alpha: QColor's QRgb constructor ignores it and makes the colour opaque, so
// 0x800000 becomes solid #800000.
constexpr NamedColor kColors[] = {
    {"Preto", 0x000000},  {"Marrom", 0x800000}, {"Verde", 0x008000},   {"Oliva", 0x808000},
    {"Azul-marinho", 0x000080}, {"Roxo", 0x800080}, {"Azul-petróleo", 0x008080}, {"Cinza", 0x808080},
    {"Prata", 0xC0C0C0},  {"Vermelho", 0xFF0000}, {"Limão", 0x00FF00}, {"Amarelo", 0xFFFF00},
    {"Azul", 0x0000FF},   {"Fúcsia", 0xFF00FF}, {"Água", 0x00FFFF},   {"Branco", 0xFFFFFF},
};

} // namespace

FontDialog::FontDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(QStringLiteral("Fonte"));
    CB_Fonte = new QFontComboBox(this);
    CB_Fonte->setObjectName(QStringLiteral("CB_Fonte"));
    SE_Tamanho = new QSpinBox(this);
    SE_Tamanho->setObjectName(QStringLiteral("SE_Tamanho"));
    SE_Tamanho->setRange(6, 72);
    CB_Negrito = new QCheckBox(QStringLiteral("Negrito"), this);
    CB_Negrito->setObjectName(QStringLiteral("CB_Negrito"));
    CB_Italico = new QCheckBox(QStringLiteral("Itálico"), this);
    CB_Italico->setObjectName(QStringLiteral("CB_Italico"));
    CB_Sublinhado = new QCheckBox(QStringLiteral("Sublinhado"), this);
    CB_Sublinhado->setObjectName(QStringLiteral("CB_Sublinhado"));
    CB_Cor = new QComboBox(this);
    CB_Cor->setObjectName(QStringLiteral("CB_Cor"));
    for (const NamedColor& c : kColors) {
        QPixmap amostra(14, 14);
        amostra.fill(QColor(c.rgb));
        // The QColor kept as item data is what setColor searches for and color() returns; the name
        // is only shown.
        CB_Cor->addItem(QIcon(amostra), QString::fromUtf8(c.name), QColor(c.rgb));
    }
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* estilos = new QHBoxLayout;
    estilos->addWidget(CB_Negrito);
    estilos->addWidget(CB_Italico);
    estilos->addWidget(CB_Sublinhado);
    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Fonte:"), CB_Fonte);
    campos->addRow(QStringLiteral("Tamanho:"), SE_Tamanho);
    campos->addRow(QStringLiteral("Estilo:"), estilos);
    campos->addRow(QStringLiteral("Cor:"), CB_Cor);
    auto* box = new QVBoxLayout(this);
    box->addLayout(campos);
    box->addWidget(botoes);
}

void FontDialog::setCurrent(const QFont& font, const QColor& color)
{
    CB_Fonte->setCurrentFont(font);
    // pointSize() is -1 for a font sized in pixels, and 10 is used then. The spin box clamps to
    // 6..72, so a 4-point font is shown, and read back, as 6.
    SE_Tamanho->setValue(font.pointSize() > 0 ? font.pointSize() : 10);
    CB_Negrito->setChecked(font.bold());
    CB_Italico->setChecked(font.italic());
    CB_Sublinhado->setChecked(font.underline());
    setColor(color);
}

QFont FontDialog::font() const
{
    QFont f = CB_Fonte->currentFont();
    f.setPointSize(SE_Tamanho->value());
    f.setBold(CB_Negrito->isChecked());
    f.setItalic(CB_Italico->isChecked());
    f.setUnderline(CB_Sublinhado->isChecked());
    return f;
}

QColor FontDialog::color() const
{
    return CB_Cor->currentData().value<QColor>();
}

void FontDialog::setColor(const QColor& color)
{
    // An invalid colour selects black, the first entry.
    const int i = CB_Cor->findData(color.isValid() ? color : QColor(Qt::black));
    if (i >= 0) {
        CB_Cor->setCurrentIndex(i);
        return;
    }
    // A colour of the note outside the sixteen stays choosable as it is.
    CB_Cor->addItem(color.name(), color);
    // The added item is last: after the sixteen alone, count() is 17 and index 16 is selected. A
    // later call with the same colour finds it by its data and adds no second item.
    CB_Cor->setCurrentIndex(CB_Cor->count() - 1);
}

QTextCharFormat FontDialog::charFormat() const
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{CB_Fonte->currentFont().family()});
    f.setFontPointSize(SE_Tamanho->value());
    // The off states are written too: merging changes only the properties a format holds, so an
    // unticked box must set Normal to take bold off the text.
    f.setFontWeight(CB_Negrito->isChecked() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(CB_Italico->isChecked());
    f.setFontUnderline(CB_Sublinhado->isChecked());
    f.setForeground(color());
    return f;
}

} // namespace ui
