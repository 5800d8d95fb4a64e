#pragma once
// The goods list: ordered by code or description, locating in the chosen
// column and moving the edit form's query; Excel.
#include "registrations/Registration.h"

class TF_MercadoriaProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_MercadoriaProcura(QWidget* owner = nullptr);

    ui::RadioGroup* RadioGroup1; // "Ordenar por:"
    QToolButton* const SB_OK;

    // Reopens the query in the chosen order; typing then locates in that column.
    void RadioGroup1Click();
};
