#pragma once
// The calendar dialog behind every screen's calendar button: the twelve
// months of a year, starting at the year of the login date, with buttons to
// step to the previous, current and next year.
#include "platform/ui/Form.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class TDRYearCal;

class TF_Calendario : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Calendario(QWidget* owner = nullptr);

    QFrame* Panel1;
    QToolButton* SB_Anterior;
    QToolButton* SB_Atual;
    QToolButton* SB_Proximo;
    QLabel* Label1;
    QPushButton* BB_Fechar;
    QScrollArea* ScrollBox1;
    TDRYearCal* DRYearCal2;

    void FormShow() override;
    void FormResize();
    void SB_AnteriorClick();
    void SB_AtualClick();
    void SB_ProximoClick();
    void BB_FecharClick();

    // The login date's long form shown in Label1: " sábado, 15  março  2025".
    static QString formatLongDate(const QDate& date, const QString& localeName);

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitCalendarFont();
};
