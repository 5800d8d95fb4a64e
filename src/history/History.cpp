#include "History.h"

namespace history {

void Placeholder::GravaAlteracaoArquivo(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo)
{
    record({QStringLiteral("GravaAlteracaoArquivo"), codigo, unit, memo, {}});
}

void Placeholder::GravaAlteracaoCliente(QWidget&, const QString& codigo, const QString& unit)
{
    record({QStringLiteral("GravaAlteracaoCliente"), codigo, unit, {}, {}});
}

void Placeholder::GravaAlteracaoInvoice(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo)
{
    record({QStringLiteral("GravaAlteracaoInvoice"), codigo, unit, memo, {}});
}

void Placeholder::MostraAlteracoesArquivo(QWidget&, const QString& codigo, const QString& unit,
                                          const QString& referencia)
{
    record({QStringLiteral("MostraAlteracoesArquivo"), codigo, unit, {}, referencia});
}

void Placeholder::MostraAlteracoesCliente(QWidget&, const QString& codigo, const QString& unit,
                                          const QString& referencia)
{
    record({QStringLiteral("MostraAlteracoesCliente"), codigo, unit, {}, referencia});
}

} // namespace history
