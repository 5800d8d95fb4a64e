#pragma once
// The report preview: the pages as they will print, one at a time, with
// buttons to move between them, print (after the print dialog) and, when the
// layout offers it, save as PDF. Opened modally through ui::showModal, so a
// test meets it as any other screen.
#include "platform/report/Output.h"
#include "platform/ui/Form.h"

#include <QImage>

#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;

namespace report {

class Report;
struct PagePlan;

class Preview : public ui::Form {
    Q_OBJECT
public:
    // `savePdf`: what the save button does; without it there is no such button.
    Preview(const Report& report, Printing printing, std::function<void()> savePdf = {}, QWidget* owner = nullptr);
    ~Preview() override;

    QToolButton* SB_Primeira;
    QToolButton* SB_Anterior;
    QToolButton* SB_Proxima;
    QToolButton* SB_Ultima;
    QLabel* L_Pagina;
    QToolButton* SB_Imprime;
    QToolButton* SB_SalvaPDF;
    QToolButton* SB_Fechar;
    QScrollArea* Area;
    QLabel* Pagina;

    int pageCount() const;
    int currentPage() const { return current_; } // from 0
    void showPage(int index);
    // The page as the preview shows it (96 pixels per inch).
    QImage pageImage(int index) const;

    void SB_ImprimeClick();
    void SB_SalvaPDFClick();

private:
    const Report& report_;
    Printing printing_;
    std::function<void()> savePdf_;
    std::vector<PagePlan> pages_;
    int current_ = 0;
};

// Shows the preview of `report` modally; returns when it is closed.
void preview(const Report& report, const Printing& printing, QWidget* owner = nullptr,
             std::function<void()> savePdf = {});

} // namespace report
