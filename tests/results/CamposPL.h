#pragma once
// What the P/L tests compare: amounts in cents, and every figure of a totals
// record at once.
#include "platform/text/Rounding.h"
#include "results/CalculoPL.h"

#include <gtest/gtest.h>

#include <vector>

#define EXPECT_CENTS(a, b) EXPECT_TRUE(text::sameCents((a), (b))) << #a << " = " << (a) << ", expected " << (b)

namespace testsupport {

// Every amount of the totals, and the counts after them.
inline std::vector<double> camposPL(const pl::TotaisPL& t)
{
    return {t.MasOriLoc, t.MasOriUsd, t.MasOriOutras, t.MasAbeLoc, t.MasAbeUsd, t.MasAbeOutras, t.MasPago,
            t.HouOriLoc, t.HouOriUsd, t.HouOriOutras, t.HouAbeLoc, t.HouAbeUsd, t.HouAbeOutras, t.HouRecebido,
            t.InvOriUsd, t.InvOriOutras, t.InvAbeUsd, t.InvAbeOutras, t.InvLiquidada, t.ComOriLoc, t.ComOriUsd,
            t.ComOriOutras, t.ComAbeLoc, t.ComAbeUsd, t.ComAbeOutras, t.ComPaga, t.Resultado, t.AbertoTaxaDia,
            double(t.QtdeHouses), double(t.QtdeInvoices)};
}

} // namespace testsupport
