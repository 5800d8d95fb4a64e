#include "registrations/U_VeiculoExcel.h"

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

cadastro::OpcoesExcel OpcoesVeiculoExcel()
{
    cadastro::OpcoesExcel o;
    o.consulta = &session().cad1().qyVeiculo;
    o.entidade = S("Veículo");
    o.tituloTela = {};
    o.grupos.push_back(GrupoExcel{S("GB_Veiculo"), S("Veículo"), 2,
            {
             {S("CB_Tipo"), S("Tipo"), {{S("Vei_TipoNome"), Escrita::Texto, {}}}},
             {S("CB_Descr"), S("Descrição"), {{S("Vei_Descricao"), Escrita::Texto, {}}}},
             {S("CB_Marca"), S("Marca"), {{S("Vei_Marca"), Escrita::Texto, {}}}},
             {S("CB_Modelo"), S("Modelo"), {{S("Vei_Modelo"), Escrita::Texto, {}}}},
             {S("CB_Placa"), S("Placa"), {{S("Vei_Placa"), Escrita::Texto, {}}}},
             {S("CB_Ano"), S("Ano"), {{S("Vei_Ano"), Escrita::Texto, {}}}},
             {S("CB_Cor"), S("Cor"), {{S("Vei_Cor"), Escrita::Texto, {}}}},
             {S("CB_Cidade"), S("Cidade"), {{S("Vei_CidadeNome"), Escrita::Texto, {}}}},
             {S("CB_Estado"), S("Estado"), {{S("Vei_Estado"), Escrita::Texto, {}}}},
             {S("CB_Eixos"), S("Eixos"), {{S("Vei_Eixos"), Escrita::Texto, {}}}},
             {S("CB_Renavan"), S("Renavan"), {{S("Vei_Renavan"), Escrita::Texto, {}}}},
             {S("CB_Chassi"), S("Chassi"), {{S("Vei_Chassi"), Escrita::Texto, {}}}},
             {S("CB_Proprio"), S("Próprio"), {{S("Vei_Proprio"), Escrita::Ok, {}}}},
             {S("CB_Inativo"), S("Inativo"), {{S("Vei_Inativo"), Escrita::Ok, {}}}},
             {S("CB_LtsKm"), S("Lts/Km"), {{S("Vei_Lts_Km"), Escrita::UmaDecimal, {}}}},
             {S("CB_Comb"), S("Combustível"), {{S("Vei_Combustivel"), Escrita::Texto, {}}}},
             {S("CB_V_Obs"), S("Observação"), {{S("Vei_Obs"), Escrita::Texto, {}}}},
            }});
    o.grupos.push_back(GrupoExcel{S("GB_Proprietario"), S("Proprietário"), 1,
            {
             {S("CB_P_Nome"), S("Nome"), {{S("Vei_Prop_Nome"), Escrita::Texto, {}}}},
             {S("CB_P_Ende"), S("Endereço"), {{S("Vei_Prop_Ende"), Escrita::Texto, {}}}},
             {S("CB_P_Cid"), S("Cidade"), {{S("Vei_Prop_CidNome"), Escrita::Texto, {}}}},
             {S("CB_P_Est"), S("Estado"), {{S("Vei_Prop_Estado"), Escrita::Texto, {}}}},
             {S("CB_P_Tel"), S("Telefone"), {{S("Vei_Prop_Telefone"), Escrita::Texto, {}}}},
             {S("CB_P_Obs"), S("Observação"), {{S("Vei_Prop_Obs"), Escrita::Texto, {}}}},
            }});
    o.grupos.push_back(GrupoExcel{S("GB_Seguradora"), S("Seguradora"), 1,
            {
             {S("CB_S_Apol"), S("Apólice"), {{S("Vei_Seg_Apolice"), Escrita::Texto, {}}}},
             {S("CB_S_Vcto"), S("Vencimento"), {{S("Vei_Seg_Vencimento"), Escrita::Texto, {}}}},
             {S("CB_S_Seg"), S("Seguradora"), {{S("Vei_Seg_Seguradora"), Escrita::Texto, {}}}},
             {S("CB_S_Cor"), S("Corretora"), {{S("Vei_Seg_Corretora"), Escrita::Texto, {}}}},
             {S("CB_S_Contato"), S("Contato"), {{S("Vei_Seg_Contato"), Escrita::Texto, {}}}},
             {S("CB_S_Tel"), S("Telefone"), {{S("Vei_Seg_Telefone"), Escrita::Texto, {}}}},
             {S("CB_S_Obs"), S("Observação"), {{S("Vei_Seg_Obs"), Escrita::Texto, {}}}},
            }});
    return o;
}

TF_VeiculoExcel::TF_VeiculoExcel(QWidget* owner) : TF_CadastroExcel(OpcoesVeiculoExcel(), owner)
{
    setObjectName(S("F_VeiculoExcel"));
    setWindowTitle(S("Veículo"));
    CB_Tipo = caixa(S("CB_Tipo"));
    CB_Descr = caixa(S("CB_Descr"));
    CB_Marca = caixa(S("CB_Marca"));
    CB_Modelo = caixa(S("CB_Modelo"));
    CB_Placa = caixa(S("CB_Placa"));
    CB_Ano = caixa(S("CB_Ano"));
    CB_Cor = caixa(S("CB_Cor"));
    CB_Cidade = caixa(S("CB_Cidade"));
    CB_Estado = caixa(S("CB_Estado"));
    CB_Eixos = caixa(S("CB_Eixos"));
    CB_Renavan = caixa(S("CB_Renavan"));
    CB_Chassi = caixa(S("CB_Chassi"));
    CB_Proprio = caixa(S("CB_Proprio"));
    CB_Inativo = caixa(S("CB_Inativo"));
    CB_LtsKm = caixa(S("CB_LtsKm"));
    CB_Comb = caixa(S("CB_Comb"));
    CB_V_Obs = caixa(S("CB_V_Obs"));
    CB_P_Nome = caixa(S("CB_P_Nome"));
    CB_P_Ende = caixa(S("CB_P_Ende"));
    CB_P_Cid = caixa(S("CB_P_Cid"));
    CB_P_Est = caixa(S("CB_P_Est"));
    CB_P_Tel = caixa(S("CB_P_Tel"));
    CB_P_Obs = caixa(S("CB_P_Obs"));
    CB_S_Apol = caixa(S("CB_S_Apol"));
    CB_S_Vcto = caixa(S("CB_S_Vcto"));
    CB_S_Seg = caixa(S("CB_S_Seg"));
    CB_S_Cor = caixa(S("CB_S_Cor"));
    CB_S_Contato = caixa(S("CB_S_Contato"));
    CB_S_Tel = caixa(S("CB_S_Tel"));
    CB_S_Obs = caixa(S("CB_S_Obs"));
}
