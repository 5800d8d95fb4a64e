/*
 * Describes the vehicle export as data and builds its options window from that description.
 * OpcoesVeiculoExcel() ties the session's vehicle query to groups of check boxes, each box
 * carrying its name, its label and the query column it stands for. The constructor hands the
 * description to the base, then looks the boxes up by name with caixa() and keeps them in the
 * members. The two halves meet only in those names, so a box renamed in one must be renamed in the
 * other.
 */
#include "registrations/U_VeiculoExcel.h"

#include "data/U_DM_Cad1.h"
#include "session/Session.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

using cadastro::Escrita;
using cadastro::GrupoExcel;

namespace {

} // namespace

// The result holds a pointer to the session's qyVeiculo, not a copy of it, so it may be used only
// while that data module lives.
cadastro::OpcoesExcel OpcoesVeiculoExcel()
{
    cadastro::OpcoesExcel o;
    o.consulta = &session().cad1().qyVeiculo;
    o.entidade = u"Veículo"_s;
    // Left empty here; the window title is set by the constructor below.
    o.tituloTela = {};
    // The way of writing is chosen per column: the two flags Vei_Proprio and Vei_Inativo use
    // Escrita::Ok, Vei_Lts_Km uses UmaDecimal, and the rest, the year and the axles included, go
    // as Texto. With this group's 17 boxes, the owner's 6 and the insurance's 7 the screen has 30.
    o.grupos.push_back(GrupoExcel{u"GB_Veiculo"_s, u"Veículo"_s, 2,
            {
             {u"CB_Tipo"_s, u"Tipo"_s, {{u"Vei_TipoNome"_s, Escrita::Texto, {}}}},
             {u"CB_Descr"_s, u"Descrição"_s, {{u"Vei_Descricao"_s, Escrita::Texto, {}}}},
             {u"CB_Marca"_s, u"Marca"_s, {{u"Vei_Marca"_s, Escrita::Texto, {}}}},
             {u"CB_Modelo"_s, u"Modelo"_s, {{u"Vei_Modelo"_s, Escrita::Texto, {}}}},
             {u"CB_Placa"_s, u"Placa"_s, {{u"Vei_Placa"_s, Escrita::Texto, {}}}},
             {u"CB_Ano"_s, u"Ano"_s, {{u"Vei_Ano"_s, Escrita::Texto, {}}}},
             {u"CB_Cor"_s, u"Cor"_s, {{u"Vei_Cor"_s, Escrita::Texto, {}}}},
             {u"CB_Cidade"_s, u"Cidade"_s, {{u"Vei_CidadeNome"_s, Escrita::Texto, {}}}},
             {u"CB_Estado"_s, u"Estado"_s, {{u"Vei_Estado"_s, Escrita::Texto, {}}}},
             {u"CB_Eixos"_s, u"Eixos"_s, {{u"Vei_Eixos"_s, Escrita::Texto, {}}}},
             {u"CB_Renavan"_s, u"Renavan"_s, {{u"Vei_Renavan"_s, Escrita::Texto, {}}}},
             {u"CB_Chassi"_s, u"Chassi"_s, {{u"Vei_Chassi"_s, Escrita::Texto, {}}}},
             {u"CB_Proprio"_s, u"Próprio"_s, {{u"Vei_Proprio"_s, Escrita::Ok, {}}}},
             {u"CB_Inativo"_s, u"Inativo"_s, {{u"Vei_Inativo"_s, Escrita::Ok, {}}}},
             {u"CB_LtsKm"_s, u"Lts/Km"_s, {{u"Vei_Lts_Km"_s, Escrita::UmaDecimal, {}}}},
             {u"CB_Comb"_s, u"Combustível"_s, {{u"Vei_Combustivel"_s, Escrita::Texto, {}}}},
             {u"CB_V_Obs"_s, u"Observação"_s, {{u"Vei_Obs"_s, Escrita::Texto, {}}}},
            }});
    // Cidade, Estado and Observação are labels of the vehicle group too. The box name (CB_P_...)
    // and the column (Vei_Prop_...) are what tell them apart, so neither may be shared between
    // groups.
    o.grupos.push_back(GrupoExcel{u"GB_Proprietario"_s, u"Proprietário"_s, 1,
            {
             {u"CB_P_Nome"_s, u"Nome"_s, {{u"Vei_Prop_Nome"_s, Escrita::Texto, {}}}},
             {u"CB_P_Ende"_s, u"Endereço"_s, {{u"Vei_Prop_Ende"_s, Escrita::Texto, {}}}},
             {u"CB_P_Cid"_s, u"Cidade"_s, {{u"Vei_Prop_CidNome"_s, Escrita::Texto, {}}}},
             {u"CB_P_Est"_s, u"Estado"_s, {{u"Vei_Prop_Estado"_s, Escrita::Texto, {}}}},
             {u"CB_P_Tel"_s, u"Telefone"_s, {{u"Vei_Prop_Telefone"_s, Escrita::Texto, {}}}},
             {u"CB_P_Obs"_s, u"Observação"_s, {{u"Vei_Prop_Obs"_s, Escrita::Texto, {}}}},
            }});
    // All seven columns, the expiry Vei_Seg_Vencimento among them, are declared Escrita::Texto.
    o.grupos.push_back(GrupoExcel{u"GB_Seguradora"_s, u"Seguradora"_s, 1,
            {
             {u"CB_S_Apol"_s, u"Apólice"_s, {{u"Vei_Seg_Apolice"_s, Escrita::Texto, {}}}},
             {u"CB_S_Vcto"_s, u"Vencimento"_s, {{u"Vei_Seg_Vencimento"_s, Escrita::Texto, {}}}},
             {u"CB_S_Seg"_s, u"Seguradora"_s, {{u"Vei_Seg_Seguradora"_s, Escrita::Texto, {}}}},
             {u"CB_S_Cor"_s, u"Corretora"_s, {{u"Vei_Seg_Corretora"_s, Escrita::Texto, {}}}},
             {u"CB_S_Contato"_s, u"Contato"_s, {{u"Vei_Seg_Contato"_s, Escrita::Texto, {}}}},
             {u"CB_S_Tel"_s, u"Telefone"_s, {{u"Vei_Seg_Telefone"_s, Escrita::Texto, {}}}},
             {u"CB_S_Obs"_s, u"Observação"_s, {{u"Vei_Seg_Obs"_s, Escrita::Texto, {}}}},
            }});
    return o;
}

// The base is constructed before this body runs, so it has already received the whole description
// when caixa() is asked for a box.
TF_VeiculoExcel::TF_VeiculoExcel(QWidget* owner) : TF_CadastroExcel(OpcoesVeiculoExcel(), owner)
{
    setObjectName(u"F_VeiculoExcel"_s);
    setWindowTitle(u"Veículo"_s);
    // The header gives these pointers no initial value: a member added there points nowhere valid
    // until a line here fills it.
    CB_Tipo = caixa(u"CB_Tipo"_s);
    CB_Descr = caixa(u"CB_Descr"_s);
    CB_Marca = caixa(u"CB_Marca"_s);
    CB_Modelo = caixa(u"CB_Modelo"_s);
    CB_Placa = caixa(u"CB_Placa"_s);
    CB_Ano = caixa(u"CB_Ano"_s);
    CB_Cor = caixa(u"CB_Cor"_s);
    CB_Cidade = caixa(u"CB_Cidade"_s);
    CB_Estado = caixa(u"CB_Estado"_s);
    CB_Eixos = caixa(u"CB_Eixos"_s);
    CB_Renavan = caixa(u"CB_Renavan"_s);
    CB_Chassi = caixa(u"CB_Chassi"_s);
    CB_Proprio = caixa(u"CB_Proprio"_s);
    CB_Inativo = caixa(u"CB_Inativo"_s);
    CB_LtsKm = caixa(u"CB_LtsKm"_s);
    CB_Comb = caixa(u"CB_Comb"_s);
    CB_V_Obs = caixa(u"CB_V_Obs"_s);
    // The owner's boxes, then the insurance's from CB_S_Apol on; the letter in the middle keeps
    // CB_V_Obs, CB_P_Obs and CB_S_Obs distinct.
    CB_P_Nome = caixa(u"CB_P_Nome"_s);
    CB_P_Ende = caixa(u"CB_P_Ende"_s);
    CB_P_Cid = caixa(u"CB_P_Cid"_s);
    CB_P_Est = caixa(u"CB_P_Est"_s);
    CB_P_Tel = caixa(u"CB_P_Tel"_s);
    CB_P_Obs = caixa(u"CB_P_Obs"_s);
    CB_S_Apol = caixa(u"CB_S_Apol"_s);
    CB_S_Vcto = caixa(u"CB_S_Vcto"_s);
    CB_S_Seg = caixa(u"CB_S_Seg"_s);
    CB_S_Cor = caixa(u"CB_S_Cor"_s);
    CB_S_Contato = caixa(u"CB_S_Contato"_s);
    CB_S_Tel = caixa(u"CB_S_Tel"_s);
    CB_S_Obs = caixa(u"CB_S_Obs"_s);
}
