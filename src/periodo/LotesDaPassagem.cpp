#include "periodo/LotesDaPassagem.h"
#include "periodo/LotesPassagem.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace relatorio {

int LotesDaPassagem::lote = 500;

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
    const int coluna = passagem_.fieldByName(campo).index();
    QList<int> r;
    QSet<int> vistas;
    for (int i = 0; i < ate_ - de_; ++i) {
        const QVariant v = passagem_.valueAhead(i, coluna);
        if (v.isNull())
            continue;
        const int k = v.toInt();
        if (!vistas.contains(k)) {
            vistas.insert(k);
            r << k;
        }
    }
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
