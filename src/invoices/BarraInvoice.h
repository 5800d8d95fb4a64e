#pragma once
// The status bar both invoice screens show: the change or observation stamp
// on the left (Panel0), the invoice's mode on the right (Panel1).
#include "data/U_DM_Inv.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Msg.h"

#include <QLabel>
#include <QStatusBar>

namespace invoice {

inline QStatusBar* BarraInvoice(QWidget* tela)
{
    auto* barra = ui::named(new QStatusBar(tela), "StatusBar1");
    barra->setSizeGripEnabled(false);
    for (int i = 0; i < 2; ++i)
        barra->addWidget(ui::named(new QLabel(barra), i == 0 ? "Panel0" : "Panel1"), i == 0 ? 1 : 0);
    return barra;
}

// Panel1 := `modo`, a query's mode text ("Visualizar" before the first change).
inline void ModoNaBarra(QStatusBar* barra, const QString& modo)
{
    barra->findChild<QLabel*>(QStringLiteral("Panel1"))
        ->setText(modo.isEmpty() ? cadastro::textoMsg(&TF_Msg::Ms_Visualizar, "Visualizar") : modo);
}

// Panel1 := the mode of TDM_Inv.qyInvoice.
inline void ModoNaBarra(QStatusBar* barra) { ModoNaBarra(barra, session().inv().ModoInvoice); }

} // namespace invoice
