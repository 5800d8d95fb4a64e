#pragma once
// The process editor as the tests open and drive it.
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "processes/U_Reserva.h"

#include <QLineEdit>
#include <memory>

namespace testsupport {

// The editor shown over process `codigo` (none below 1) as the openers
// prepare it, of kind `tipo`.
inline std::unique_ptr<TF_Reserva> abreEditorReserva(int codigo, const QString& tipo = QStringLiteral("serv"))
{
    AbreServ(codigo);
    auto f = std::make_unique<TF_Reserva>();
    f->EditServ->setText(tipo);
    f->show();
    return f;
}

// A navigator button pressed as the user does: a refusal ends the click.
inline void clicaReserva(TF_Reserva& f, ui::DBNavigator::Button b)
{
    ui::runGuarded([&f, b] { f.DBNavigator1->BtnClick(b); });
}

} // namespace testsupport
