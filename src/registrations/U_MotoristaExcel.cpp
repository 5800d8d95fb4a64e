#include "registrations/U_MotoristaExcel.h"

#include "core/Session.h"
#include "registrations/U_DM_Cad1.h"

#include <QCheckBox>

using cadastro::Escrita;
using cadastro::GrupoExcel;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

cadastro::OpcoesExcel OpcoesMotoristaExcel()
{
    cadastro::OpcoesExcel o;
    o.consulta = &session().cad1().qyMotorista;
    o.entidade = S("Motorista");
    o.tituloTela = {S("Cadastro"), S("Motorista")};
    o.grupos.push_back(GrupoExcel{S("GB_Motorista"), S("Motorista"), 3,
            {
             {S("CB_Fantasia"), S("Fantasia"), {{S("Mot_Fanta"), Escrita::Texto, {}}}},
             {S("CB_Nome"), S("Nome"), {{S("Mot_Nome"), Escrita::Texto, {}}}},
             {S("CB_Endereco"), S("Endereço"), {{S("Mot_Endereco"), Escrita::Texto, {}}}},
             {S("CB_Cidade"), S("Cidade"), {{S("Mot_CidadeNome"), Escrita::Texto, {}}}},
             {S("CB_Estado"), S("Estado"), {{S("Mot_Estado"), Escrita::TextoCentrado, {}}}},
             {S("CB_Cep"), S("Cep"), {{S("Mot_Cep"), Escrita::Texto, {}}}},
             {S("CB_Pais"), S("Pais"), {{S("Mot_PaisNome"), Escrita::Texto, {}}}},
             {S("CB_Ref"), S("Referência"), {{S("Mot_Referencia"), Escrita::Texto, {}}}},
             {S("CB_Telefone"), S("Telefone"), {{S("Mot_Telefone"), Escrita::Texto, {}}}},
             {S("CB_Celular"), S("Celular"), {{S("Mot_Celular"), Escrita::Texto, {}}}},
             {S("CB_Nasc"), S("Nascimento"), {{S("Mot_Nascimento"), Escrita::Texto, {}}}},
             {S("CB_Inativo"), S("Inativo"), {{S("Mot_Inativo"), Escrita::OkCentrado, {}}}},
             {S("CB_CPF"), S("C.P.F."), {{S("Mot_CPF"), Escrita::Texto, {}}}},
             {S("CB_RG"), S("R.G."), {{S("Mot_RG"), Escrita::Texto, {}}, {S("Mot_Emissor"), Escrita::TextoCentrado, S("Emissor")}}},
             {S("CB_CNH"), S("C.N.H."), {{S("Mot_CNH"), Escrita::Texto, {}}, {S("Mot_Validade"), Escrita::Texto, S("Validade")}}},
            }});
    return o;
}

TF_MotoristaExcel::TF_MotoristaExcel(QWidget* owner) : TF_CadastroExcel(OpcoesMotoristaExcel(), owner)
{
    setObjectName(S("F_MotoristaExcel"));
    setWindowTitle(S("Motorista"));
    CB_Fantasia = caixa(S("CB_Fantasia"));
    CB_Nome = caixa(S("CB_Nome"));
    CB_Endereco = caixa(S("CB_Endereco"));
    CB_Cidade = caixa(S("CB_Cidade"));
    CB_Estado = caixa(S("CB_Estado"));
    CB_Cep = caixa(S("CB_Cep"));
    CB_Pais = caixa(S("CB_Pais"));
    CB_Ref = caixa(S("CB_Ref"));
    CB_Telefone = caixa(S("CB_Telefone"));
    CB_Celular = caixa(S("CB_Celular"));
    CB_Nasc = caixa(S("CB_Nasc"));
    CB_Inativo = caixa(S("CB_Inativo"));
    CB_CPF = caixa(S("CB_CPF"));
    CB_RG = caixa(S("CB_RG"));
    CB_CNH = caixa(S("CB_CNH"));
}
