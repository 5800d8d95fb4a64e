#include "support/HistoryProbe.h"

namespace testsupport {

namespace {

class Probe : public history::Placeholder {
public:
    GravaHistorico grava;
    MostraHistorico mostra;

    void GravaAlteracaoArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                               const QStringList& memo) override
    {
        Placeholder::GravaAlteracaoArquivo(owner, codigo, unit, memo);
        if (grava)
            grava(owner, codigo, unit);
    }
    void MostraAlteracoesArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                                 const QString& referencia) override
    {
        Placeholder::MostraAlteracoesArquivo(owner, codigo, unit, referencia);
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

} // namespace testsupport
