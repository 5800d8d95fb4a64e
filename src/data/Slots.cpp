/*
 * Reads the numbered slot columns of a process and works out the state of a charge slot. cobrados
 * reads the notices once and packs the billed slots into one number, which it unpacks into flags;
 * estado then combines those flags with the current charge row. Call cobrados first and pass its
 * result to estado for each slot, so that a whole screen costs one statement for the notices.
 */
#include "data/Slots.h"

#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"

#include <QStringList>

namespace slot {

QString coluna(const QString& prefixo, int n, const QString& campo)
{
    return prefixo + QStringLiteral("_Tx") + QString::number(n) + campo;
}

Marcas cobrados(db::Connection& conn, int codServ)
{
    // One bit per slot: any live notice with a value there sets it.
    QStringList bits;
    paraCada([&](int n) {
        // Slot n weighs 2 to the power n and max() yields 1 or 0, so the sum acts as a bitwise or:
        // slots 2 and 5 give 4 + 32 = 36.
        bits << QStringLiteral("%1 * max(case when coalesce(%2, 0) <> 0 then 1 else 0 end)")
                    .arg(qint64(1) << n)
                    .arg(coluna(QStringLiteral("Cob"), n, QStringLiteral("Orig")));
    });
    // Without a matching notice max() is NULL and so is the sum, which the outer coalesce turns
    // into 0. A notice with a NULL status counts as live.
    const qint64 mascara = conn.scalar(QStringLiteral("SELECT coalesce(%1, 0) from S_Cobranca\n"
                                                      "where Cob_CodServico = :ppServ\n"
                                                      "and coalesce(Cob_Status, '') <> 'CANCELADO'")
                                           .arg(bits.join(QStringLiteral(" + "))),
                                       {{QStringLiteral("ppServ"), codServ}})
                               .toLongLong();
    Marcas m{};
    paraCada([&](int n) { m[size_t(n)] = (mascara >> n) & 1; });
    return m;
}

Estado estado(db::Query& adicional, int n, const Marcas& cobrados)
{
    const QString adc = QStringLiteral("Adc");
    // The order of the tests is the order of precedence: a receipt date outranks a notice, and a
    // notice outranks the value.
    if (!db::currentValue(adicional, coluna(adc, n, QStringLiteral("RecDt"))).isNull())
        return db::currentValue(adicional, coluna(adc, n, QStringLiteral("RecHr"))).isNull() ? Estado::BaixaEspecial
                                                                                           : Estado::Recebido;
    // n must lie in 1 .. Count. Here `cobrados` is the array passed in, which hides the function
    // of that name.
    if (cobrados[size_t(n)])
        return Estado::Cobrado;
    return db::currentFloat(adicional, coluna(adc, n, QStringLiteral("VlrOri"))) != 0 ? Estado::Aberto
                                                                                    : Estado::Vazio;
}

} // namespace slot
