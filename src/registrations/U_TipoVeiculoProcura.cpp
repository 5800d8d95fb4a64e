/*
 * Lists the vehicle types of the shared query; EditParam and SB_Fechar are second names for the
 * base's Editparam and SB_Cancel.
 */
#include "registrations/U_TipoVeiculoProcura.h"

#include "registrations/U_TipoVeiculo.h"

#include <QLabel>

TF_TipoVeiculoProcura::TF_TipoVeiculoProcura(QWidget* owner)
    : TF_CadastroProcura(RegistroTipoVeiculo(), owner), EditParam(Editparam), SB_Fechar(SB_Cancel)
{
    setObjectName(QStringLiteral("F_TipoVeiculoProcura"));
    setWindowTitle(QString::fromUtf8("Tipo Veículo"));
    Label1->setText(QStringLiteral("Digite o nome:"));
    pronto();
}
