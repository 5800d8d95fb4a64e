#pragma once
// Names and flags of the fourteen charge and cost slots, the tax columns and
// the document kinds: installation texts, overridable in the settings file's
// [chargenames] section by field name ("EdTxMa9=...", "CB_FixoMa9=true").
#include <QString>
#include <QStringList>

class TF_EndNomes {
public:
    TF_EndNomes();
    TF_EndNomes(const TF_EndNomes&) = delete;
    TF_EndNomes& operator=(const TF_EndNomes&) = delete;

    static constexpr int Slots = 14;
    // Index 1..14; index 0 unused, so readers write EdTxMa[n] as the old names read.
    QString EdTxMa[Slots + 1];
    bool CB_FixoMa[Slots + 1] = {};
    QString EdTxHo[Slots + 1];
    bool CB_FixoHo[Slots + 1] = {};
    QString Ed_HIVATx[Slots + 1];
    bool CB_Calc_Tx[Slots + 1] = {};
    bool CB_CTRC_Tx[Slots + 1] = {};
    QString Ed_CC_Tx[Slots + 1];
    bool CB_ClasFiscal = false;
    QString Ed_Imp1 = QStringLiteral("Pis/Confins");
    QString Ed_Imp2 = QStringLiteral("I.R.R.F.");
    QString Ed_Imp3 = QStringLiteral("I.N.S.S.");
    QString Ed_Imp4 = QStringLiteral("I.S.S.");
    QString Ed_Imp5 = QStringLiteral("OUTROS");
    QStringList CB_DocMas;
    QStringList CB_DocHouse;

    // Fields by computed name: "EdTxMa" + n, "EdTxHo" + n, "Ed_HIVATx" + n, "Ed_Imp" + n.
    QString* text(const QString& name);
    // Flags by computed name: "CB_FixoMa" + n, "CB_FixoHo" + n, ...
    bool* check(const QString& name);
    // The tax percentage of a house slot; a text that is not a number counts as 0.
    double ivaPercent(int slot) const;
};

// The five tax names of the installation (Ed_Imp1 to Ed_Imp5), in order.
QStringList NomesImpostosClasse();
