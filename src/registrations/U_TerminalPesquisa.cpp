/*
 * Locates a terminal by name over the record of RegistroTerminal, whose query the edit form
 * shares; the base does the work.
 */
#include "registrations/U_TerminalPesquisa.h"

#include "registrations/U_Terminal.h"

#include <QLabel>

TF_TerminalPesquisa::TF_TerminalPesquisa(QWidget* owner)
    : TF_CadastroProcura(RegistroTerminal(), owner), BitBtn1(SB_Confirma)
{
    setObjectName(QStringLiteral("F_TerminalPesquisa"));
    setWindowTitle(QStringLiteral("Terminal"));
    Label1->setText(QStringLiteral("Digite o nome:"));
    pronto();
}
