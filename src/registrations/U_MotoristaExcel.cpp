/*
 * Describes the Excel options of the driver list as data and hands them to the shared options
 * screen. OpcoesMotoristaExcel() ties each box name to a caption and to one or two query fields;
 * the constructor passes that description to the base and then fetches the boxes by the same
 * names. A box name therefore has to match in both places.
 */
#include "registrations/U_MotoristaExcel.h"

#include "data/U_DM_Cad1.h"
#include "session/Session.h"

#include <QCheckBox>

using namespace Qt::StringLiterals;

using cadastro::Escrita;
using cadastro::GrupoExcel;

namespace {

} // namespace

cadastro::OpcoesExcel OpcoesMotoristaExcel()
{
    cadastro::OpcoesExcel o;
    // Only the address of the session's query is stored, so that query has to outlive these
    // options.
    o.consulta = &session().cad1().qyMotorista;
    o.entidade = u"Motorista"_s;
    o.tituloTela = {u"Cadastro"_s, u"Motorista"_s};
    // Each entry holds the box name, its caption and the sheet columns it gives, as field, way of
    // writing and optional text. CB_RG, for example, gives Mot_RG with no text of its own and then
    // Mot_Emissor with "Emissor".
    o.grupos.push_back(GrupoExcel{u"GB_Motorista"_s, u"Motorista"_s, 3,
            {
             {u"CB_Fantasia"_s, u"Fantasia"_s, {{u"Mot_Fanta"_s, Escrita::Texto, {}}}},
             {u"CB_Nome"_s, u"Nome"_s, {{u"Mot_Nome"_s, Escrita::Texto, {}}}},
             {u"CB_Endereco"_s, u"Endereço"_s, {{u"Mot_Endereco"_s, Escrita::Texto, {}}}},
             {u"CB_Cidade"_s, u"Cidade"_s, {{u"Mot_CidadeNome"_s, Escrita::Texto, {}}}},
             {u"CB_Estado"_s, u"Estado"_s, {{u"Mot_Estado"_s, Escrita::TextoCentrado, {}}}},
             {u"CB_Cep"_s, u"Cep"_s, {{u"Mot_Cep"_s, Escrita::Texto, {}}}},
             {u"CB_Pais"_s, u"Pais"_s, {{u"Mot_PaisNome"_s, Escrita::Texto, {}}}},
             {u"CB_Ref"_s, u"Referência"_s, {{u"Mot_Referencia"_s, Escrita::Texto, {}}}},
             {u"CB_Telefone"_s, u"Telefone"_s, {{u"Mot_Telefone"_s, Escrita::Texto, {}}}},
             {u"CB_Celular"_s, u"Celular"_s, {{u"Mot_Celular"_s, Escrita::Texto, {}}}},
             {u"CB_Nasc"_s, u"Nascimento"_s, {{u"Mot_Nascimento"_s, Escrita::Texto, {}}}},
             {u"CB_Inativo"_s, u"Inativo"_s, {{u"Mot_Inativo"_s, Escrita::OkCentrado, {}}}},
             {u"CB_CPF"_s, u"C.P.F."_s, {{u"Mot_CPF"_s, Escrita::Texto, {}}}},
             {u"CB_RG"_s, u"R.G."_s, {{u"Mot_RG"_s, Escrita::Texto, {}}, {u"Mot_Emissor"_s, Escrita::TextoCentrado, u"Emissor"_s}}},
             {u"CB_CNH"_s, u"C.N.H."_s, {{u"Mot_CNH"_s, Escrita::Texto, {}}, {u"Mot_Validade"_s, Escrita::Texto, u"Validade"_s}}},
            }});
    return o;
}

TF_MotoristaExcel::TF_MotoristaExcel(QWidget* owner) : TF_CadastroExcel(OpcoesMotoristaExcel(), owner)
{
    setObjectName(u"F_MotoristaExcel"_s);
    setWindowTitle(u"Motorista"_s);
    // The members create no boxes: each takes what caixa() returns for a name listed in
    // OpcoesMotoristaExcel().
    CB_Fantasia = caixa(u"CB_Fantasia"_s);
    CB_Nome = caixa(u"CB_Nome"_s);
    CB_Endereco = caixa(u"CB_Endereco"_s);
    CB_Cidade = caixa(u"CB_Cidade"_s);
    CB_Estado = caixa(u"CB_Estado"_s);
    CB_Cep = caixa(u"CB_Cep"_s);
    CB_Pais = caixa(u"CB_Pais"_s);
    CB_Ref = caixa(u"CB_Ref"_s);
    CB_Telefone = caixa(u"CB_Telefone"_s);
    CB_Celular = caixa(u"CB_Celular"_s);
    CB_Nasc = caixa(u"CB_Nasc"_s);
    CB_Inativo = caixa(u"CB_Inativo"_s);
    CB_CPF = caixa(u"CB_CPF"_s);
    CB_RG = caixa(u"CB_RG"_s);
    CB_CNH = caixa(u"CB_CNH"_s);
}
