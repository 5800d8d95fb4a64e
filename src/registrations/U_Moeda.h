#pragma once
// Currencies: the edit form of one currency (table A_Moeda) with its country,
// the four role flags (local currency, US dollar, euro, inactive) and the
// checks that keep each role on one row, and the description the family's
// filter and list screens are built from.
#include "registrations/Registration.h"

class QLabel;
class QLineEdit;
namespace ui {
class DBCheckBox;
class DBEdit;
} // namespace ui

// The currency registration as the family screens read it.
cadastro::Registro RegistroMoeda();

class TF_Moeda : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Moeda(QWidget* owner = nullptr);

    ui::DBEdit* DBENomeMoeda;
    ui::DBEdit* DBESiglaMoeda;
    QLabel* Label3; // the international code's label
    ui::DBEdit* DBEdit5;
    QLineEdit* E_Pais; // read-only: the country's name
    QLabel* ImgPais;   // the country's flag
    QToolButton* SB_PaisInc;
    ui::DBCheckBox* DBCB_Local;
    ui::DBCheckBox* DBCB_Dolar;
    ui::DBCheckBox* DBCB_Euro;
    ui::DBCheckBox* DBCB_Inativo;

    // Shows the name and flag of the currency's country.
    void MostraPaisMoeda();
    // The save-time checks of the flags and the international code; every
    // check runs and shows its message; false when any failed.
    bool ConfereMarcasMoeda();
    // Picks the currency's country (one active currency per country).
    void SB_PaisIncClick();
    // A flag (the box of column `campo`) ticked while changing the row
    // clears the other three.
    void MarcaClick(ui::DBCheckBox* marcada, const char* campo);

    void FormShow() override;

protected:
    void AtualizaRegistro() override { MostraPaisMoeda(); }
    bool ConfereGravacao() override;
    void DepoisDaAcao(ui::DBNavigator::Button button) override;
};
