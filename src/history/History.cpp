/*
 * Turns the history calls into entries handed to record(), carrying the method's own name, the
 * key, the unit and any text that came along; no fields are compared here. The Grava methods end
 * there and leave their window unused. The Mostra methods record the call first and then open the
 * TF_ChangeView screen over the caller's window. The entries share one member order: method,
 * codigo, unit, memo, referencia, parametro.
 */
#include "History.h"

#include "platform/ui/Screens.h"

namespace history {

void Placeholder::GravaAlteracaoArquivo(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo)
{
    record({QStringLiteral("GravaAlteracaoArquivo"), codigo, unit, memo, {}, {}});
}

void Placeholder::GravaAlteracaoCliente(QWidget&, const QString& codigo, const QString& unit)
{
    // This call has no memo, so an empty one holds its position and keeps the members after it in
    // place.
    record({QStringLiteral("GravaAlteracaoCliente"), codigo, unit, {}, {}, {}});
}

void Placeholder::GravaAlteracaoInvoice(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo)
{
    record({QStringLiteral("GravaAlteracaoInvoice"), codigo, unit, memo, {}, {}});
}

void Placeholder::GravaAlteracaoMaster(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo)
{
    record({QStringLiteral("GravaAlteracaoMaster"), codigo, unit, memo, {}, {}});
}

void Placeholder::GravaAlteracaoHouse(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo,
                                      const QString& parametro)
{
    // The empty fifth member stands for referencia. Both it and parametro take a string, so
    // swapping the two would still compile and would file the slot as a reference.
    record({QStringLiteral("GravaAlteracaoHouse"), codigo, unit, memo, {}, parametro});
}

namespace {
// The user still learns that the change list is not in this version.
void mostraIndisponivel(QWidget& owner, const QString& codigo, const QString& unit, const QString& referencia)
{
    // The texts are matched to the screen by control name, so EdCodigo, EdUnit and L_Ref must stay
    // equal to the names the screen uses.
    openScreen(QStringLiteral("TF_ChangeView"),
               {{QStringLiteral("EdCodigo"), codigo},
                {QStringLiteral("EdUnit"), unit},
                {QStringLiteral("L_Ref"), referencia}},
               &owner);
}
} // namespace

void Placeholder::MostraAlteracoesArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                                          const QString& referencia)
{
    // Recording comes before the screen opens, so the call is already noted if opening the screen
    // fails.
    record({QStringLiteral("MostraAlteracoesArquivo"), codigo, unit, {}, referencia, {}});
    mostraIndisponivel(owner, codigo, unit, referencia);
}

void Placeholder::MostraAlteracoesCliente(QWidget& owner, const QString& codigo, const QString& unit,
                                          const QString& referencia)
{
    record({QStringLiteral("MostraAlteracoesCliente"), codigo, unit, {}, referencia, {}});
    mostraIndisponivel(owner, codigo, unit, referencia);
}

void Placeholder::MostraAlteracoesInvoice(QWidget& owner, const QString& codigo, const QString& unit,
                                          const QString& referencia)
{
    record({QStringLiteral("MostraAlteracoesInvoice"), codigo, unit, {}, referencia, {}});
    mostraIndisponivel(owner, codigo, unit, referencia);
}

void Placeholder::MostraAlteracoesMaster(QWidget& owner, const QString& codigo, const QString& unit,
                                         const QString& referencia)
{
    record({QStringLiteral("MostraAlteracoesMaster"), codigo, unit, {}, referencia, {}});
    mostraIndisponivel(owner, codigo, unit, referencia);
}

void Placeholder::MostraAlteracoesHouse(QWidget& owner, const QString& codigo, const QString& unit,
                                        const QString& referencia)
{
    record({QStringLiteral("MostraAlteracoesHouse"), codigo, unit, {}, referencia, {}});
    mostraIndisponivel(owner, codigo, unit, referencia);
}

} // namespace history
