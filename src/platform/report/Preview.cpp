/*
 * Shows a report page by page in a modal window, painting each page into an image when it is asked
 * for. The constructor takes the page plan once and builds the widgets; from then on every move
 * goes through showPage, which limits the index, draws through pageImage and updates the label and
 * buttons. Printing starts again from the report itself, not from the screen images, and saving is
 * left to the caller's callback.
 */
#include "platform/report/Preview.h"

#include "platform/report/Report.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace report {

using ui::named;
using ui::textButton;

// Only a reference to the report is kept, so the report must outlive the window. The plan is not
// taken again, so the page count stays fixed while the window is open.
Preview::Preview(const Report& report, Printing printing, std::function<void()> savePdf, QWidget* owner)
    : ui::Form(owner, "F_Preview", QStringLiteral("Visualizar Impressão"), TitleButtons::Kept),
      report_(report), printing_(std::move(printing)), savePdf_(std::move(savePdf)), pages_(report.plan())
{
    SB_Primeira = textButton(this, "SB_Primeira", QStringLiteral("|<"), QStringLiteral("Primeira"));
    SB_Anterior = textButton(this, "SB_Anterior", QStringLiteral("<"), QStringLiteral("Anterior"));
    L_Pagina = named(new QLabel(this), "L_Pagina");
    SB_Proxima = textButton(this, "SB_Proxima", QStringLiteral(">"), QStringLiteral("Próxima"));
    SB_Ultima = textButton(this, "SB_Ultima", QStringLiteral(">|"), QStringLiteral("Última"));
    SB_Imprime = textButton(this, "SB_Imprime", QStringLiteral("Imprimir"), QStringLiteral("Impressão"));
    SB_SalvaPDF = textButton(this, "SB_SalvaPDF", QStringLiteral("PDF"), QStringLiteral("Salvar como"));
    SB_SalvaPDF->setVisible(bool(savePdf_));
    SB_Fechar = textButton(this, "SB_Fechar", QStringLiteral("Fechar"), QStringLiteral("Fechar"));

    Pagina = named(new QLabel(this), "Pagina");
    Pagina->setAlignment(Qt::AlignCenter);
    Area = named(new QScrollArea(this), "Area");
    Area->setWidget(Pagina);
    // Lets the label grow with the area, so a page smaller than the window stays centred.
    Area->setWidgetResizable(true);
    Area->setBackgroundRole(QPalette::Dark);

    auto* bar = new QHBoxLayout;
    // The casts give the list a single element type, which the loop needs because buttons and
    // label differ.
    for (QWidget* w : {static_cast<QWidget*>(SB_Primeira), static_cast<QWidget*>(SB_Anterior),
                       static_cast<QWidget*>(L_Pagina), static_cast<QWidget*>(SB_Proxima),
                       static_cast<QWidget*>(SB_Ultima), static_cast<QWidget*>(SB_Imprime),
                       static_cast<QWidget*>(SB_SalvaPDF)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(bar);
    box->addWidget(Area, 1);
    resize(860, 900);

    connect(SB_Primeira, &QToolButton::clicked, this, ui::guard([this] { showPage(0); }));
    // No range check is needed here or in the next button: showPage limits the index.
    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { showPage(current_ - 1); }));
    connect(SB_Proxima, &QToolButton::clicked, this, ui::guard([this] { showPage(current_ + 1); }));
    connect(SB_Ultima, &QToolButton::clicked, this, ui::guard([this] { showPage(pageCount() - 1); }));
    connect(SB_Imprime, &QToolButton::clicked, this, ui::guard([this] { SB_ImprimeClick(); }));
    connect(SB_SalvaPDF, &QToolButton::clicked, this, ui::guard([this] { SB_SalvaPDFClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { accept(); });
    registerTexts();
    // Comes last because it writes to the label, the page and the buttons created above.
    showPage(0);
}

// Defined here, where PagePlan is complete: the header only declares it, and destroying the vector
// of plans needs the full type.
Preview::~Preview() = default;

int Preview::pageCount() const
{
    return int(pages_.size());
}

QImage Preview::pageImage(int index) const
{
    // 96 dots per inch over 0.0254 metres is 3779.5, rounded to 3780. The image carries this
    // resolution so that font sizes in points come out to scale: 10 points are about 13 pixels.
    const int dotsPerMetre = int(std::lround(96 / 0.0254));
    // Rounded up so that a fraction of a pixel at the right or bottom edge is not cut off.
    QImage page(int(std::ceil(Report::kPageWidth)), int(std::ceil(Report::kPageHeight)), QImage::Format_RGB32);
    page.setDotsPerMeterX(dotsPerMetre);
    page.setDotsPerMeterY(dotsPerMetre);
    // A new QImage holds undefined pixels, so the paper has to be filled before drawing. The index
    // is then passed on as given; the limiting is done in showPage.
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    report_.paintPage(painter, pages_, index);
    return page;
}

void Preview::showPage(int index)
{
    // With 3 pages, asking for index 3 shows index 2: the label reads "3 / 3", and the next and
    // last buttons are disabled while the first two are enabled.
    current_ = std::clamp(index, 0, pageCount() - 1);
    Pagina->setPixmap(QPixmap::fromImage(pageImage(current_)));
    L_Pagina->setText(QStringLiteral("%1 / %2").arg(current_ + 1).arg(pageCount()));
    SB_Primeira->setEnabled(current_ > 0);
    SB_Anterior->setEnabled(current_ > 0);
    SB_Proxima->setEnabled(current_ < pageCount() - 1);
    SB_Ultima->setEnabled(current_ < pageCount() - 1);
}

void Preview::SB_ImprimeClick()
{
    // Passes the window as the dialog's parent. The preview stays open whether the user prints or
    // cancels.
    printWithDialog(report_, printing_, this);
}

void Preview::SB_SalvaPDFClick()
{
    // The button is hidden without a callback, but this method is public, and calling an empty
    // std::function would throw.
    if (savePdf_)
        savePdf_();
}

void preview(const Report& report, const Printing& printing, QWidget* owner, std::function<void()> savePdf)
{
    // The window lives on the stack, which works because showModal returns only after it is
    // closed.
    Preview screen(report, printing, std::move(savePdf), owner);
    ui::showModal(screen);
}

} // namespace report
