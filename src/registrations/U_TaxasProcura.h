#pragma once
// The rates of a period: counted, opened on the last row; "OK" positions the
// rate form's date list on the chosen row's date; Excel export.
#include "registrations/Registration.h"

class TF_TaxasProcura : public cadastro::TF_CadastroProcura {
    Q_OBJECT
public:
    explicit TF_TaxasProcura(QWidget* owner = nullptr);

    QToolButton* const BitBtn2;   // "OK"
    QToolButton* const SB_Fechar;

    // The list's own show, then the count and the last row.
    void FormShow() override;
    void BitBtn2Click();
};
