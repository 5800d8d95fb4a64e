/*
 * Builds the notes window of one vehicle on the shared notes form, from AgendaVeiculo() and the
 * vehicle form that opened it.
 */
#include "registrations/U_VeiculoAgenda.h"

#include "registrations/U_Veiculo.h"

TF_VeiculoAgenda::TF_VeiculoAgenda(TF_Veiculo& owner) : TF_CadastroAgenda(AgendaVeiculo(), owner)
{
    setObjectName(QStringLiteral("F_VeiculoAgenda"));
    setWindowTitle(QString::fromUtf8("Veículo"));
}
