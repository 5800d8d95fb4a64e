#pragma once
// Ports and routes (table Portos): an edit form opened on a query its caller
// prepared, with the country shown with its flag, and a search that positions
// the form. Port rows also stand for the installation's branches, so the port
// "DIRETO" cannot be edited and no port is deleted here.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "registrations/Registration.h"

class QLabel;
namespace ui { class DBComboBox; }

// The port registration as the edit form reads it.
cadastro::Registro RegistroPorto();

class TF_Portos : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Portos(QWidget* owner = nullptr);

    ui::DBEdit* DBEdit1;  // Po_Nome
    ui::DBEdit* DBEdit4;  // Po_Sigla
    ui::DBComboBox* DBComboBox1; // Po_Tipo
    QToolButton* SB_PaisInc;
    ui::DBEdit* DBEdit9;  // the country's name (qyBandeira)
    QLabel* DBImage1;     // the country's flag (qyBandeira)
    ui::DBEdit* DBEdit12; // Po_Estado
    ui::DBEdit* DBEdit8;  // Po_SiglaSUNAMAM
    ui::DBComboBox* DBCBPagamento; // Po_PcPgto
    QGroupBox* GroupBox5;
    ui::DBEdit* DBEdit11; // Po_Mercante
    ui::DBEdit* DBEdit2;  // Po_Obs1
    ui::DBEdit* DBEdit3;  // Po_Obs2
    ui::DBEdit* DBText1;  // Po_Codigo, read-only
    QToolButton* const SB_Procura; // the family's search button

    // The current port's country, for display only.
    db::Query qyBandeira;
    db::DataSource DS_Bandeira;

    // Shows the country and flag of the current port.
    void MostraPais();
    // Picks the port's country while the port is being edited or inserted.
    void SB_PaisIncClick();

protected:
    void AtualizaRegistro() override { MostraPais(); }
    void AntesDaAcao(ui::DBNavigator::Button button) override;
    bool ConfereGravacao() override;
    void Pesquisa() override;
};
