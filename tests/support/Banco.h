#pragma once
// Driving the bank dialogs as a user does: an account the logged-in user may
// post to, the account picker answered with the highlighted row, the cheque
// typed and "Confirmar" pressed.
#include "data/U_DM_Fin.h"
#include "bank/U_BancoProcura.h"
#include "bank/U_CustoBcoPgto.h"
#include "bank/U_LancaBanco.h"
#include "platform/db/Connection.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace testsupport {

// The account the helpers post to, created active in the current user's
// branch the first time it is needed.
constexpr int kContaTeste = 901;
inline void contaTeste()
{
    db::Connection& c = session().connection();
    if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM Banco WHERE Bc_Codigo = :c"), {{QStringLiteral("c"), kContaTeste}})
            .toInt()
        > 0)
        return;
    c.exec(QStringLiteral("INSERT INTO Banco (Bc_Codigo, Bc_Numero, Bc_Nome, Bc_Conta, Bc_Saldo, Bc_Porto, Bc_Inativo) "
                          "VALUES (:c, '001', 'BANCO TESTE', '1234-5', 0, :p, :f)"),
           {{QStringLiteral("c"), kContaTeste},
            {QStringLiteral("p"), session().constantes().EFilialCod.toInt()},
            {QStringLiteral("f"), false}});
}

// The next picker closes on its highlighted row, or on the row of `codigo`.
inline void escolheBanco(ui::ModalScript& telas, int codigo = 0)
{
    telas.add<TF_BancoProcura>([codigo](TF_BancoProcura& p) {
        if (codigo)
            session().fin().qyBanco.locate(QStringLiteral("Bc_Codigo"), QVariantList{codigo});
        p.SB_ConfirmarClick();
        return p.result();
    });
}

// In an open entry dialog: the test account chosen (its picker step queued
// right after the dialog's), `cheque` typed when the field is empty, and
// "Confirmar" pressed. The dialog's result.
template <class Dialogo>
int confirmaBanco(Dialogo& d, const QString& cheque = QStringLiteral("1"))
{
    contaTeste();
    d.SB_Banco->click();
    if (d.EdCheque->text().isEmpty())
        d.EdCheque->setText(cheque);
    d.SB_Confirmar->click();
    return d.result();
}

} // namespace testsupport
