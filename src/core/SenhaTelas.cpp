/*
 * Ties three screen classes to the names under which the screen registry knows them.
 */
#include "core/SenhaTelas.h"

#include "core/U_Senha.h"
#include "core/U_SenhaAutoriza.h"
#include "core/U_SenhaProcura.h"
#include "platform/ui/Screens.h"

void registraTelasSenha()
{
    registerScreen<TF_Senha>("TF_Senha");
    registerScreen<TF_SenhaAutoriza>("TF_SenhaAutoriza");
    registerScreen<TF_SenhaProcura>("TF_SenhaProcura");
}
