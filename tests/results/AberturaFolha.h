#pragma once
// Two workstations on one result sheet as its screen opens, for the master's
// sheet and the process's alike: this workstation reads the open sheet as
// its opening does, the other closes or audits it, the lines change, and
// this one's opening recalculation runs. The sheet keeps the other's date
// and its figures, nothing is shown, and the screen shows the stored row.
#include "support/Estacao.h"
#include "support/TestSession.h"

#include "platform/db/Query.h"
#include "platform/text/Rounding.h"

#include <QDate>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace abertura {

// The day the other workstation closes or audits the sheet.
inline const QDate kDia(2025, 6, 9);

struct Folha {
    // The open sheet saved with the freight at 100.
    std::function<void()> criaAberta;
    // This workstation reads it as its opening does; answers its opening's
    // recalculation and save, run later.
    std::function<std::function<void()>()> le;
    std::function<void(double)> mudaFrete;
    // The row the table holds.
    std::function<std::unique_ptr<db::Query>()> guardada;
    // The screen's copy.
    std::function<db::Query&()> tela;
};

struct Caso {
    const char* caso;
    const char* coluna; // the date the other workstation sets, to kDia
    std::function<void()> outraFaz;
};

inline void confere(testsupport::TestSession& ts, const Folha& f, const std::vector<Caso>& casos)
{
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        f.criaAberta();
        testsupport::SegundaEstacao outra(ts, QStringLiteral("BIA"), {29, 40});
        const std::function<void()> recalcula = f.le();
        outra.faz(c.outraFaz);
        EXPECT_TRUE(outra.textos().isEmpty()) << outra.textos().join(u'|').toStdString();
        f.mudaFrete(250);
        ts.messages().clear();
        recalcula();
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
        const QString coluna = QString::fromUtf8(c.coluna);
        auto linha = f.guardada();
        EXPECT_EQ(linha->fieldByName(coluna).asDate(), kDia);
        const double figura = linha->fieldByName(QStringLiteral("Cs_HoTotais")).asFloat();
        EXPECT_TRUE(text::sameCents(figura, 100)) << figura;
        EXPECT_EQ(f.tela().state(), db::DsState::Browse);
        EXPECT_EQ(f.tela().fieldByName(coluna).asDate(), kDia) << "the screen shows the stored sheet";
    }
}

} // namespace abertura
