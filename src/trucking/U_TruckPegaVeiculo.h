#pragma once
// The vehicles of a trucking house: up to four of its master's vehicles and
// the driver that goes with them, picked one at a time in the dialog below
// and removed all at once. The changes live in the house row being edited
// until the house is saved or cancelled.
#include "platform/ui/Form.h"

#include <QString>

class QToolButton;
namespace db { class Query; }
namespace ui {
class DBGrid;
class MessageDlg;
} // namespace ui

// The pick dialog's last answer, "OK" or "cancelado"; it stays between uses.
extern QString RetornoPegaVeiculo;

// The master's vehicles as TDM_Geral.qyMostra holds them (the caller opens
// and closes it), every column shown; it closes only through its buttons.
class TF_TruckPegaVeiculo : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckPegaVeiculo(QWidget* owner = nullptr);

    ui::DBGrid* DBGrid1;
    QToolButton* SB_Confirma;
    QToolButton* BB_Fechar;

    // "OK" only for a row with a plate, else "cancelado"; closes.
    void SB_ConfirmaClick();
    void BB_FecharClick();
    void reject() override;
};

// The refusal of master vehicle `codigo` for house `h` (already chosen, or all
// four slots taken; `legenda` names the vehicles in the latter), or empty.
QString ConfereVeiculoHouse(db::Query& h, int codigo, const QString& legenda);
// False when the house's driver and the vehicle's (`moto`) are both named
// and differ.
bool ConfereMotoristaHouse(db::Query& h, const QString& moto);
// The vehicle into the house's first free slot; a house without driver code
// takes the vehicle's driver.
void GravaVeiculoHouse(db::Query& h, int codigo, const QString& placa, int codMoto, const QString& moto);

// The house page's pick: the master's vehicles offered in the dialog (owned
// by `owner`), the chosen one checked and added to the house being edited.
void PegaVeiculoHouse(QWidget& owner, ui::MessageDlg& md, const QString& legenda);
// "DESEJA REALMENTE EXCLUIR ?"; on Yes the house being edited loses its four
// vehicles and its driver.
void ApagaVeiculosHouse(ui::MessageDlg& md);
