/*
 * Ties three of the user screens' classes to the names they are registered under, in one call.
 */
#include "users/UserScreens.h"

#include "platform/ui/Screens.h"
#include "users/U_Senha.h"
#include "users/U_SenhaAutoriza.h"
#include "users/U_SenhaProcura.h"

void registraTelasSenha()
{
    registerScreen<TF_Senha>("TF_Senha");
    registerScreen<TF_SenhaAutoriza>("TF_SenhaAutoriza");
    registerScreen<TF_SenhaProcura>("TF_SenhaProcura");
}
