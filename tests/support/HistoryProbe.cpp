/*
 * Puts one shared object in the change-history slot that passes each call to the plain recorder
 * and then to the test's routine, if one is set. Both setters replace their own routine and
 * reinstall, so setting one leaves the other in place. The memo reader stands apart and queries
 * the table directly.
 */
#include "support/HistoryProbe.h"

#include "support/CallRecorders.h"

#include "platform/db/Query.h"

namespace testsupport {

namespace {

class Probe : public history::CallRecorder {
public:
    GravaHistorico grava;
    MostraHistorico mostra;

    void GravaAlteracaoArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                               const QStringList& memo) override
    {
        // The recorder goes first, so the call is already passed to it when the routine runs;
        // `memo` is not handed to the routine.
        CallRecorder::GravaAlteracaoArquivo(owner, codigo, unit, memo);
        if (grava)
            grava(owner, codigo, unit);
    }
    void MostraAlteracoesArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                                 const QString& referencia) override
    {
        CallRecorder::MostraAlteracoesArquivo(owner, codigo, unit, referencia);
        if (mostra)
            mostra(owner, codigo, unit, referencia);
    }
};

Probe& probe()
{
    static Probe p;
    return p;
}

void reinstala()
{
    // One routine is enough to keep the probe installed; null goes in just when both are empty.
    history::install(probe().grava || probe().mostra ? &probe() : nullptr);
}

} // namespace

void instalaHistorico(GravaHistorico writer)
{
    probe().grava = std::move(writer);
    reinstala();
}

void instalaMostraHistorico(MostraHistorico viewer)
{
    probe().mostra = std::move(viewer);
    reinstala();
}

QStringList memosHistorico(db::Connection& c, const QString& tabela, const QString& unit)
{
    db::Query q(&c);
    // A table name cannot be a bound parameter, so it goes into the text; `unit` is bound.
    q.SQL << QStringLiteral("SELECT Cha_Memo from %1 where Cha_Unit = :u order by Cha_Codigo").arg(tabela);
    q.paramByName(QStringLiteral("u")).setValue(unit);
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.fieldByName(QStringLiteral("Cha_Memo")).asString();
    return out;
}

} // namespace testsupport
