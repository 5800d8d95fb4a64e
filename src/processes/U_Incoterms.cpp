/*
 * Builds a small window that lists trade terms from one constant table. The constructor does all
 * the work, from the labels to the size and the position, and no data is read.
 */
#include "processes/U_Incoterms.h"

#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// The names are written as the chamber writes them, "DES" with its two
// blanks included, because users compare them with the contracts.
const char* const kIncoterms[TF_Incoterms::kTermos][2] = {
    {"FCA", "- Free Carrier"},
    {"FAS", "- Free Alongside Ship"},
    {"FOB", "- Free on Board"},
    {"CFR", "- Cost and Freight"},
    {"CIF", "- Cost, Insurance and Freight"},
    {"CPT", "- Carriage Paid to"},
    {"CIP", "- Carriage and Insurance Paid to"},
    {"DAF", "- Delivered at Frontier"},
    {"DES", "- Delivered  Ex Ship"},
    {"EXW", "- Ex Works"},
    {"DEQ", "- Delivered Ex Quay"},
    {"DDU", "- Delivered Duty Unpaid"},
    {"DDP", "- Delivered Duty Paid"},
    {"DAP", "- Delivered at Place"},
};

} // namespace

TF_Incoterms::TF_Incoterms(QWidget* owner) : ui::Form(owner, "F_Incoterms", u"Incoterms"_s, TitleButtons::Kept)
{
    // Only the close box: a help window is neither resized nor minimised.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    GroupBox1 = named(new QGroupBox(u"Descrição:"_s, this), "GroupBox1");
    auto* grade = new QGridLayout(GroupBox1);
    grade->setHorizontalSpacing(8);
    // Half of the 14 terms, 7 to a side. The number of terms has to be even: with 15 the half
    // would still be 7, and the last term would open a third block at grid column 6.
    const int porColuna = kTermos / 2;
    for (int i = 0; i < kTermos; ++i) {
        const int linha = i % porColuna;
        // A block takes three grid columns: code, name and a gap. Index 9, "EXW", gives row 2 and
        // column 3, with its name in column 4.
        const int coluna = (i / porColuna) * 3;
        Codigo[i] = named(new QLabel(QString::fromUtf8(kIncoterms[i][0]), GroupBox1),
                          QByteArray("L_Cod" + QByteArray::number(i + 1)).constData());
        Codigo[i]->setStyleSheet(u"font-weight: bold"_s);
        Nome[i] = named(new QLabel(QString::fromUtf8(kIncoterms[i][1]), GroupBox1),
                        QByteArray("L_Nome" + QByteArray::number(i + 1)).constData());
        grade->addWidget(Codigo[i], linha, coluna);
        grade->addWidget(Nome[i], linha, coluna + 1);
    }
    // Column 2 holds no label; its width separates the two blocks.
    grade->setColumnMinimumWidth(2, 24);

    auto* box = new QVBoxLayout(this);
    box->addWidget(GroupBox1);
    registerTexts();

    // Comes after the labels and the layout, because the size hint is worked out from them. Long
    // texts may widen the window beyond 520 by 220, but it does not get smaller than that.
    setFixedSize(sizeHint().expandedTo(QSize(520, 220)));
    if (const QScreen* tela = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        // The available area leaves out the system's bars. Without a primary screen the window is
        // simply not moved.
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
}
