#pragma once
// Sellers (table Vendedor): the salespeople named on processes, quotations
// and reports, with their short name, type, commission and report code.
#include "registrations/Registration.h"

class QLineEdit;
namespace ui { class DBComboBox; }

// The seller registration as the family screens read it.
cadastro::Registro RegistroVendedor();

class TF_Vendedor : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Vendedor(QWidget* owner = nullptr);

    ui::DBEdit* DBEdit1; // short name ("Fantasia")
    ui::DBEdit* DBEdit2; // full name
    ui::DBComboBox* DBComboBox1; // type
    QGroupBox* GroupBox2;        // "L C L:"
    ui::DBEdit* DBEdit9;         // commission per T/M
    QGroupBox* GroupBox3;        // "F C L:"
    QLineEdit* DBEdit8;          // bound to no column: shown, never stored
    QGroupBox* GroupBox4;        // "Sigla"
    ui::DBEdit* DBEdit10;        // the code reports read
    ui::DBEdit* DBEdit6;
    ui::DBEdit* DBEdit7;
    ui::DBCheckBox* DBCheckBox1; // "INATIVO"

    // Ticking "INATIVO" while the seller is changed asks for the reason in the notes.
    void DBCheckBox1Click();
};
