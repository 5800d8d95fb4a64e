#pragma once
// What the P/L tests compare: amounts in cents, and every figure of a totals
// record at once.
#include "platform/db/Connection.h"
#include "platform/text/Rounding.h"
#include "results/CalculoPL.h"

#include <gtest/gtest.h>

#include <vector>

#define EXPECT_CENTS(a, b) EXPECT_TRUE(text::sameCents((a), (b))) << #a << " = " << (a) << ", expected " << (b)

namespace testsupport {

// The currencies both P/L details' tests use: 1 the dollar, 2 the euro, 3
// the local one.
inline void semeiaMoedasPL(db::Connection& c)
{
    struct Moeda {
        int codigo;
        const char* sigla;
        bool dolar, local;
    };
    for (const Moeda& m : {Moeda{1, "US$", true, false}, Moeda{2, "EUR", false, false}, Moeda{3, "R$", false, true}})
        c.exec(QStringLiteral("INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Local) VALUES (:c, :s, :d, :l)"),
               {{QStringLiteral("c"), m.codigo},
                {QStringLiteral("s"), QString::fromUtf8(m.sigla)},
                {QStringLiteral("d"), m.dolar},
                {QStringLiteral("l"), m.local}});
}

// Every amount both P/L details have.
inline std::vector<double> camposComuns(const pl::TotaisComuns& t)
{
    return {t.MasOriLoc, t.MasOriUsd, t.MasOriOutras, t.MasAbeLoc, t.MasAbeUsd, t.MasAbeOutras, t.MasPago,
            t.HouOriLoc, t.HouOriUsd, t.HouOriOutras, t.HouAbeLoc, t.HouAbeUsd, t.HouAbeOutras, t.HouRecebido,
            t.InvOriUsd, t.InvOriOutras, t.InvAbeUsd, t.InvAbeOutras, t.InvLiquidada, t.Resultado};
}

// Every amount of a master's totals, and the counts after them.
inline std::vector<double> camposPL(const pl::TotaisPL& t)
{
    std::vector<double> v = camposComuns(t);
    v.insert(v.end(), {t.ComOriLoc, t.ComOriUsd, t.ComOriOutras, t.ComAbeLoc, t.ComAbeUsd, t.ComAbeOutras, t.ComPaga,
                       t.AbertoTaxaDia, double(t.QtdeHouses), double(t.QtdeInvoices)});
    return v;
}

} // namespace testsupport
