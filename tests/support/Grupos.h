#pragma once
// The caption a field stands under: the title of the nearest group box
// around it; and the groups of the cost screens' slot pages.
#include "platform/ui/DBEdit.h"
#include "custo/CustoTela.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace testsupport {

// "" when no group box holds `w`.
inline QString grupoDe(const QWidget* w)
{
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (const auto* g = qobject_cast<const QGroupBox*>(p))
            return g->title();
    return {};
}

// Every slot's cancel box stands under "Cancelado Pagamento por:", its
// document number and due date under "Nr. Doc.".
inline void confereGruposCusto(const custo::TelaCusto& f)
{
    for (int n = 1; n <= custo::TelaCusto::Slots; ++n) {
        EXPECT_EQ(grupoDe(f.Tx[n].CB_Canc), u"Cancelado Pagamento por:") << n;
        EXPECT_EQ(grupoDe(f.Tx[n].DBENrDoc), u"Nr. Doc.") << n;
        EXPECT_EQ(grupoDe(f.Tx[n].DBEVencto), u"Nr. Doc.") << n;
    }
}

} // namespace testsupport
