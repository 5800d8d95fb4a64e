#pragma once
// Terminals and bonded warehouses (table Terminal): one edit form opened on a
// query its caller prepared, with a locate list, the contact e-mails and the
// change list of the terminal.
#include "registrations/Registration.h"

// The terminal registration as the family screens read it.
cadastro::Registro RegistroTerminal();

class TF_Terminal : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Terminal(QWidget* owner = nullptr);

    ui::DBEdit* DBEdit1;  // name
    ui::DBEdit* DBEdit5;  // company name
    ui::DBEdit* DBEdit6;  // address
    ui::DBEdit* DBEdit7;  // city
    ui::DBEdit* DBEdit8;  // state
    ui::DBEdit* DBEdit9;  // district
    ui::DBEdit* DBEdit13; // postcode
    ui::DBEdit* DBEdit10; // telephone
    ui::DBEdit* DBEdit11; // fax
    ui::DBEdit* DBEdit12; // contact
    ui::DBEdit* DBEdit15; // e-mail
    ui::DBEdit* DBEdit14; // note
    // The names this form's buttons have always had.
    QToolButton* const SB_Procura;
    ui::DBNavigator* const DBNavigator2;

protected:
    std::unique_ptr<cadastro::TF_CadastroProcura> criaProcura() override;
};
