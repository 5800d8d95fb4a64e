#pragma once
// Suppliers (table Fornecedor): the carriers, customs brokers and other payees
// named on every cost line. Their tax number is tested as a CNPJ or a CPF by
// the person type in a Brazilian installation; a supplier in the sibling
// finance programs' accounts payable cannot be deleted.
#include "registrations/Registration.h"

class QGroupBox;
class QLabel;
class QPushButton;
namespace ui { class DBComboBox; }

// The supplier registration as the family screens read it.
cadastro::Registro RegistroFornecedor();

class TF_Fornecedor : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Fornecedor(QWidget* owner = nullptr);

    ui::DBEdit* DBEdit1;  // legal name
    ui::DBEdit* DBEdit2;  // trade name
    ui::DBEdit* DBEdit3;  // address
    ui::DBEdit* DBEdit4;  // district
    QPushButton* BB_Cidade;
    ui::DBEdit* DBEdit5;  // city, typed or picked
    ui::DBEdit* DBEdit6;  // state
    ui::DBEdit* DBEdit7;  // postcode
    QPushButton* BB_Pais;
    ui::DBEdit* DBEdit8;  // country, only picked
    QLabel* L_CNPJ;
    ui::DBEdit* DBEdit9;  // tax number
    ui::DBComboBox* DBComboBox1; // person type JUR / FIS
    ui::DBEdit* DBEdit10; // state registration
    ui::DBEdit* DBEdit11; // municipal registration
    ui::DBEdit* DBEdit12; // e-mail
    ui::DBEdit* DBEdit13; // phone
    ui::DBEdit* DBEdit14; // contact
    ui::DBEdit* DBEdit15; // accounting account
    QGroupBox* GB_Historico;
    ui::DBEdit* DBEdit16; // long booking text
    ui::DBEdit* DBEdit17; // short booking text
    ui::DBEdit* DBMemo1;  // notes
    ui::DBCheckBox* DBCheckBox1; // "INATIVO"
    QToolButton* SB_Anexo;

    void BB_CidadeClick();
    void BB_PaisClick();
    void SB_AnexoClick();
    // The tax number as a CNPJ or a CPF: stored formatted when valid; refused
    // and cleared when not. False after the refusal.
    bool ValidaCNPJFornecedor();
    bool ValidaCPFFornecedor();
    // The checks of a save, in their order; false after the refusal.
    bool ConfereFornecedor();

    // A supplier in accounts payable is refused; then the question.
    void ConfereExclusao() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool ConfereGravacao() override { return ConfereFornecedor(); }

private:
    // A lookup fills a code and a name column of the row being changed.
    void Escolhe(bool (*escolhe)(QWidget*, QString&, QString&), const char* codigo, const char* nome);
};

// Opens the edit form on one supplier, for the screens that name one.
// A supplier not found is told with `aviso` (when given); the record then
// opens on no row, or not at all without `abreVazio`.
void AbreFornecedor(QWidget* owner, int codigo, const QString& aviso = {}, bool abreVazio = true);
