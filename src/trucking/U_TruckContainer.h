#pragma once
// The containers of the master current in TDM_Truck.qyMaster: number, type,
// size, seals, tare, gross weight, cubage and volumes. A number is checked
// with its ISO 6346 check digit and stored as AAAA-NNNNNN-C; the size
// follows from the type. The screen works on TDM_Truck.qyCntr as its opener
// prepared it.
#include "trucking/ListaMaster.h"

class QLabel;
class QToolButton;

namespace ui {
class DBComboBox;
class DBEdit;
} // namespace ui

class TF_TruckContainer : public TF_ListaMaster {
    Q_OBJECT
public:
    explicit TF_TruckContainer(QWidget* owner = nullptr);

    ui::DBEdit* DBE_Numero; // typed in upper case
    ui::DBComboBox* DBCB_Tipo; // the types of TiposContainer(), no free typing
    ui::DBEdit* DBE_Tamanho; // read-only: set from the type
    ui::DBEdit* DBE_Lacre1;
    ui::DBEdit* DBE_Lacre2;
    ui::DBEdit* DBE_Lacre3;
    ui::DBEdit* DBE_Tara;
    ui::DBEdit* DBE_PesoBruto;
    ui::DBEdit* DBE_Cubagem;
    ui::DBEdit* DBE_Volume;
    ui::DBEdit* DBE_TipoVolume;
    QLabel* L_TpVol;

    void FormShow() override;
    // The number without punctuation, upper case: eleven characters passing
    // the check digit are stored formatted; any other length is refused.
    bool ConfereNumero();
    // The size of the row's type while the row is being saved.
    void DefineTamanho();

protected:
    bool ConfereCampos() override;
};

// The container types in the order offered, and the size in feet of a type
// (0 for any text not in the list; the match is exact).
QStringList TiposContainer();
int TamanhoContainer(const QString& tipo);

// The editor's "Container" button: the master must be browsed and saved; its
// containers are then listed (ordered by number), the screen shown modally,
// owned by `owner`, and the list closed. True when it was shown.
bool AbreContainersMaster(QWidget& owner);
// The master's containers.
int ContaContainers();
// The button SB_Cntr, captioned "Container" and the count (see BotaoContador).
QToolButton* BotaoContainersMaster(QWidget& editor, QWidget* pai);
