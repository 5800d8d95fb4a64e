#pragma once
// The compare dialog of the road waybill's "Calcular": field by field, the
// value the waybill holds ("ATUAL") beside the value it would take from its
// house, master and goods now ("NOVO (Calculado)"); the differing rows are
// marked and offer "Sim"/"Não". It also sets the ad valorem freight just
// computed against charge slot 2 of the house and can write it there.
//
// The waybill editor fills it (TF_TruckConheNac::ComparaCampos) and shows it
// only when something differs; "Confirmar" writes the chosen values into the
// waybill row, which stays in edit for the editor's "Gravar", and the ad
// valorem into the house's charge row at once.
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {
class DBEdit;
class RadioGroup;
} // namespace ui

class TF_CTRC_Altera : public ui::Form {
    Q_OBJECT
public:
    explicit TF_CTRC_Altera(QWidget* owner = nullptr);

    // The compared rows are numbered 3 to 16 as the dialog was designed.
    static constexpr int Primeira = 3;
    static constexpr int Ultima = 16;
    static constexpr int Linhas = Ultima - Primeira + 1;
    enum { Valor = 9, Peso = 10, Volume = 11 };

    // Row n at index n - Primeira.
    std::array<QLabel*, Linhas> Label;
    std::array<ui::DBEdit*, Linhas> Atual; // the stored value, bound to the waybill row
    std::array<QLineEdit*, Linhas> Edit;
    std::array<QLabel*, Linhas> Image;
    std::array<ui::RadioGroup*, Linhas> RG;
    QLabel* ImRed;

    QGroupBox* GB_AdValorem;
    QLineEdit* Edit17; // "Valor Calculado"
    QLineEdit* Edit18; // "Valor Taxas"
    QCheckBox* CB_AdV;

    // The new value, weight and package count, the computed ad valorem and
    // slot 2, and the house's ad valorem percentage, as plain numbers.
    QLineEdit* EdValor;
    QLineEdit* EdPeso;
    QLineEdit* EdVol;
    QLineEdit* EdADcalc;
    QLineEdit* EdADtaxa;
    QLineEdit* EdADporc;

    QToolButton* SB_Confirmar;
    QPushButton* BB_Fechar;
    ui::MessageDlg MD;

    // Raised by the fill when the dialog has something to show.
    bool Mostra = false;

    QLabel* label(int n) const { return Label[size_t(n - Primeira)]; }
    QLineEdit* edit(int n) const { return Edit[size_t(n - Primeira)]; }
    QLabel* image(int n) const { return Image[size_t(n - Primeira)]; }
    ui::RadioGroup* rg(int n) const { return RG[size_t(n - Primeira)]; }
    // The waybill column of row n.
    static QString Coluna(int n);

    // Puts the new text of row n; when it differs from the stored text the
    // row is marked and offered.
    void MarcaDiferenca(int n, const QString& atual, const QString& novo);
    // The goods carry two currencies: the value row says so and offers nothing.
    void MarcaMoedasDiferentes();
    // Slot 2 differs from the computed ad valorem: the box is offered ticked.
    void MarcaAdValorem();

    void SB_ConfirmarClick();
    void BB_FecharClick();
    // The rows on "Sim" into the waybill; then, when ticked, the ad valorem.
    void GravaAlteracoes();
    // The computed ad valorem into slot 2 of the house's charges, in the
    // local currency, prepaid.
    void GravaAdValorem();
};
