#include "registrations/U_TipoVeiculo.h"

#include "core/Session.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "registrations/U_DM_Cad1.h"

using cadastro::ColunaExcel;
using cadastro::ColunaPesquisa;
using cadastro::Valor;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

cadastro::Registro RegistroTipoVeiculo()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyTpVei;
    r.fonte = &dm.DS_TpVei;
    r.modo = &dm.ModoTpVei;
    r.tabela = S("S_TipoVeiculo");
    r.chave = S("TpVei_Codigo");
    r.selecao = {S("SELECT * from S_TipoVeiculo")};
    r.campoNome = S("TpVei_Tipo");
    r.controleNome = S("DBE_Tipo");
    r.usuario = S("TpVei_Usuario");
    r.data = S("TpVei_UsuData");
    r.hora = S("TpVei_UsuHora");

    // Inactive types are found like the others.
    r.pesquisa = {
        ColunaPesquisa{S("Tipo"), Valor::Prefixo, S("where TpVei_Tipo Like :pp1"), S("tipo"), {}},
        ColunaPesquisa{S("Descrição"), Valor::Prefixo, S("where TpVei_Descri Like :pp1"), S("descri"), {}},
        ColunaPesquisa{S("Todos"), Valor::Todos, S("where TpVei_Codigo > 0 "), S("tipo"), {}},
    };
    r.pesquisaInicial = 2;
    r.ordens = {{S("Tipo"), S("Order by TpVei_Tipo")}, {S("Descrição"), S("Order by TpVei_Descri")}};
    r.vida = cadastro::VidaConsulta::CadaPesquisa;
    r.separadorPesquisa = S(": ");
    r.separadorOrdem = S(" ");

    r.lista = {{S("TpVei_Tipo"), S("Tipo"), 150, false},
               {S("TpVei_Descri"), S("Descrição"), 220, false},
               {S("TpVei_Marca"), S("Marca"), 120, false}};
    r.localiza = {{S("tipo"), S("TpVei_Tipo")}, {S("descri"), S("TpVei_Descri")}};
    r.tituloLista = {S("Tipo Veículo"), S("Procura")};
    auto texto = [](const char* campo, const char* titulo) { return ColunaExcel{S(campo), S(titulo), {}, 0}; };
    ColunaExcel ltsKm = texto("TpVei_Lts_Km", "Lts/Km");
    ltsKm.traduz = false;
    ColunaExcel inativo = texto("TpVei_Inativo", "Inativo");
    inativo.seVerdade = S("OK");
    r.excel = {texto("TpVei_Tipo", "Tipo"),
               texto("TpVei_Descri", "Descrição"),
               texto("TpVei_Marca", "Marca"),
               texto("TpVei_Modelo", "Modelo"),
               texto("TpVei_Combustivel", "Combustível"),
               texto("TpVei_Eixos", "Eixos"),
               ltsKm,
               inativo,
               texto("TpVei_Obs", "Observação")};

    r.obrigatorios = {{S("TpVei_Tipo"), S("Tipo"), S("DBE_Tipo")}};
    r.duplicidades = {cadastro::Duplicidade{S("TpVei_Tipo"), S("DBE_Tipo")}};
    // Vehicles that use a type do not stop its delete: they keep the data
    // they copied from it.
    r.chaveHistorico = S("U_TipoVeiculo");
    r.referenciaHistorico = S("TpVei_Descri");
    r.valoresNovos = {{S("TpVei_Inativo"), false}};
    r.fechaAoSair = true;
    return r;
}

TF_TipoVeiculo::TF_TipoVeiculo(QWidget* owner) : TF_Cadastro(RegistroTipoVeiculo(), owner)
{
    setObjectName(S("F_TipoVeiculo"));
    setWindowTitle(S("Tipo Veículo"));
    GroupBox1->setTitle(S("Alteração:"));

    DBE_Tipo = Campo("DBE_Tipo", "TpVei_Tipo", ui::DBEdit::Upper);
    DBE_Descri = Campo("DBE_Descri", "TpVei_Descri", ui::DBEdit::Upper);
    DBE_Marca = Campo("DBE_Marca", "TpVei_Marca", ui::DBEdit::Upper);
    DBE_Modelo = Campo("DBE_Modelo", "TpVei_Modelo", ui::DBEdit::Upper);
    DBE_Combustivel = Campo("DBE_Combustivel", "TpVei_Combustivel", ui::DBEdit::Upper);
    DBE_LtsKm = Campo("DBE_LtsKm", "TpVei_Lts_Km");
    DBE_Eixos = Campo("DBE_Eixos", "TpVei_Eixos");
    DBE_Obs = Campo("DBE_Obs", "TpVei_Obs");
    DBCB_Inativo = Marca("DBCB_Inativo", S("INATIVO"), "TpVei_Inativo");
    Linhas({{"Tipo", DBE_Tipo},
            {"Descrição", DBE_Descri},
            {"Marca", DBE_Marca},
            {"Modelo", DBE_Modelo},
            {"Combustível", DBE_Combustivel},
            {"Lts/Km", DBE_LtsKm},
            {"Eixos", DBE_Eixos},
            {"Observação", DBE_Obs},
            {nullptr, DBCB_Inativo}});
    connect(DBCB_Inativo, &QCheckBox::clicked, this, ui::guard([this] { DBCB_InativoClick(); }));
    resize(520, 420);
    pronto();
}

void TF_TipoVeiculo::DBCB_InativoClick()
{
    AvisaSeAlterando({S("Observação"), S("Motivo")}, S(" - "), false);
}
