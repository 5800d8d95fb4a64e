#pragma once
// The session every period report test starts from: the server clock on
// 10/06/2025, a "DIRETO" user 10 of branch 1 with right 21, workbooks not
// opened, the Brazilian separators.
#include "support/TestSession.h"

#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QCoreApplication>
#include <QDateTime>

#include <functional>

namespace testsupport {

inline void preparaSessaoRelatorio(TestSession& ts)
{
    using namespace Qt::StringLiterals;
    ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    TF_Constantes& k = ts.session().constantes();
    k.EDataServ = u"10/06/2025"_s;
    k.EFilialNome = u"DIRETO"_s;
    k.EFilialCod = u"1"_s;
    k.EUsuCodigo = u"10"_s;
    ts.grantRights({21});
    ts.session().settings().setValue(u"excel/open"_s, false);
    ts.session().SepDecimalWindows = u","_s;
    ts.session().SepMilharWindows = u"."_s;
}

// Runs the filter's search; `acao` acts on its list (of class Lista) when
// it shows, after the queued count arrived. Gives the number of lists shown.
template <class Lista, class Pre>
int pesquisaLista(TestSession& ts, Pre& f, const std::function<void(Lista&)>& acao)
{
    int listas = 0;
    ts.screens().add([&](QWidget& w) {
        ++listas;
        QCoreApplication::processEvents();
        acao(dynamic_cast<Lista&>(w));
        return 0;
    });
    f.SB_IniciarClick();
    return listas;
}

} // namespace testsupport
