/*
 * Holds the charge names, flags and tax texts by slot and lets the settings replace them. The
 * constructor sets the defaults first and then goes through the stored keys, asking text() and
 * then check() which member a key names; without a session the defaults stand. Both lookups share
 * one strict parser of names and return pointers into the object, so a pointer must not outlive
 * it.
 */
#include "U_EndNomes.h"

#include "platform/text/Format.h"
#include "session/Session.h"

#include <QSettings>

namespace {

// "EdTxMa12" -> ("EdTxMa", 12) for a known prefix and 1 <= n <= 14.
bool splitSlot(const QString& name, const QString& prefix, int* n)
{
    if (!name.startsWith(prefix))
        return false;
    bool ok = false;
    const int v = name.mid(prefix.size()).toInt(&ok);
    // Comparing with the number written back refuses other spellings of a slot: "EdTxMa07" reads
    // as 7, but "07" is not "7". "EdTxMa15" fails the range, which keeps the index inside the
    // arrays.
    if (!ok || v < 1 || v > TF_EndNomes::Slots || name.mid(prefix.size()) != QString::number(v))
        return false;
    *n = v;
    return true;
}

} // namespace

TF_EndNomes::TF_EndNomes()
{
    const char* const fixed[] = {"FRETE", "AD VALOREM", "PEDAGIO", "TERMINAL", "ESTADIA", "AJUDANTE",
                                 "RETIRADA CNTR", "FRETE ADICIONAL"};
    // The list counts from 0 and the slots from 1, hence n - 1. Slots 9 to 14 start with no name
    // and not fixed.
    for (int n = 1; n <= 8; ++n) {
        EdTxMa[n] = QString::fromLatin1(fixed[n - 1]);
        // Only the first slot is named differently on the two sides: "FRETE" in EdTxMa, "AGENC.
        // FRETE" in EdTxHo.
        EdTxHo[n] = n == 1 ? QStringLiteral("AGENC. FRETE") : EdTxMa[n];
        CB_FixoMa[n] = CB_FixoHo[n] = true;
    }
    for (int n = 1; n <= Slots; ++n)
        Ed_HIVATx[n] = QStringLiteral("0");
    CB_Calc_Tx[1] = true;
    CB_CTRC_Tx[1] = CB_CTRC_Tx[2] = true;
    CB_DocMas = CB_DocHouse = QStringList{
        QStringLiteral("AWB"), QStringLiteral("CARTA CREDITO"), QStringLiteral("CRT"), QStringLiteral("FATURA"),
        QStringLiteral("H B/L"), QStringLiteral("M B/L"), QStringLiteral("LICENCA IMPO"), QStringLiteral("PACKING LIST"),
        QStringLiteral("P.O."), QStringLiteral("RETURN MATERIAL"), QStringLiteral("SALES ORDER")};

    if (Session* s = Session::current()) {
        QSettings& st = s->settings();
        st.beginGroup(QStringLiteral("chargenames"));
        for (const QString& key : st.childKeys()) {
            // A key that neither lookup knows is skipped, so a stray entry does no harm to the
            // others.
            if (QString* t = text(key))
                *t = st.value(key).toString();
            else if (bool* b = check(key))
                *b = st.value(key).toBool();
        }
        st.endGroup();
    }
}

QString* TF_EndNomes::text(const QString& name)
{
    int n = 0;
    if (splitSlot(name, QStringLiteral("EdTxMa"), &n)) return &EdTxMa[n];
    if (splitSlot(name, QStringLiteral("EdTxHo"), &n)) return &EdTxHo[n];
    if (splitSlot(name, QStringLiteral("Ed_HIVATx"), &n)) return &Ed_HIVATx[n];
    if (splitSlot(name, QStringLiteral("Ed_CC_Tx"), &n)) return &Ed_CC_Tx[n];
    // These five are separate members, not an array, so a local table maps "Ed_Imp1" to index 0
    // and so on up to "Ed_Imp5".
    QString* imp[] = {&Ed_Imp1, &Ed_Imp2, &Ed_Imp3, &Ed_Imp4, &Ed_Imp5};
    for (int i = 0; i < 5; ++i)
        if (name == QStringLiteral("Ed_Imp%1").arg(i + 1))
            return imp[i];
    return nullptr;
}

bool* TF_EndNomes::check(const QString& name)
{
    int n = 0;
    if (splitSlot(name, QStringLiteral("CB_FixoMa"), &n)) return &CB_FixoMa[n];
    if (splitSlot(name, QStringLiteral("CB_FixoHo"), &n)) return &CB_FixoHo[n];
    if (splitSlot(name, QStringLiteral("CB_Calc_Tx"), &n)) return &CB_Calc_Tx[n];
    if (splitSlot(name, QStringLiteral("CB_CTRC_Tx"), &n)) return &CB_CTRC_Tx[n];
    if (name == QLatin1String("CB_ClasFiscal")) return &CB_ClasFiscal;
    return nullptr;
}

double TF_EndNomes::ivaPercent(int slot) const
{
    // Checked before the array is touched; slot 0 exists but is unused and counts as 0 percent
    // too.
    if (slot < 1 || slot > Slots)
        return 0.0;
    double v = 0;
    return text::readTypedAmount(Ed_HIVATx[slot], -1, &v) == text::AmountTyped::Amount ? v : 0.0;
}

QStringList NomesImpostosClasse()
{
    // Builds a whole object for each call, so the names reflect the settings as they are at that
    // moment.
    const TF_EndNomes nomes;
    return {nomes.Ed_Imp1, nomes.Ed_Imp2, nomes.Ed_Imp3, nomes.Ed_Imp4, nomes.Ed_Imp5};
}
