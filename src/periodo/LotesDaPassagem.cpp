#include "periodo/LotesDaPassagem.h"
#include "periodo/LotesPassagem.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"


using namespace Qt::StringLiterals;

namespace relatorio {

// Each batch costs its statements a round trip and a plan on the server; a
// few thousand rows in hand are still a small part of a long export.
int LotesDaPassagem::lote = 2000;

bool LotesDaPassagem::novo()
{
    if (passagem_.eof())
        return false;
    const int n = passagem_.recNo();
    if (n >= de_ && n < ate_)
        return false;
    de_ = n;
    ate_ = n + passagem_.readAhead(lote);
    return true;
}

QList<int> LotesDaPassagem::chaves(const QString& campo) const
{
    QList<int> r;
    for (const qint64 k : NumerosAdiante(passagem_, passagem_.fieldByName(campo).index(), ate_ - de_))
        r << int(k);
    return r;
}

void AbreSobreChaves(db::Query& busca, const QStringList& sql, const QList<int>& chaves, const db::ParamList& valores)
{
    QStringList numeros;
    for (int k : chaves)
        numeros << QString::number(k);
    AbreSobreChaves(busca, sql, numeros, valores);
}

} // namespace relatorio
