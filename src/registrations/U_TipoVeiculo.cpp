/*
 * Holds the registration of vehicle types and the form that edits one. RegistroTipoVeiculo
 * describes the searches, the orders, the list, the Excel columns and the checks on saving and
 * deleting, and the filter, the list and the edit form are all built from it, so a change there
 * reaches the three. The form adds its edits and a reminder when the inactive box is clicked.
 */
#include "registrations/U_TipoVeiculo.h"

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"

using namespace Qt::StringLiterals;

using cadastro::ColunaExcel;
using cadastro::ColunaPesquisa;
using cadastro::Valor;

namespace {

} // namespace

cadastro::Registro RegistroTipoVeiculo()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyTpVei;
    r.fonte = &dm.DS_TpVei;
    r.modo = &dm.ModoTpVei;
    r.tabela = u"S_TipoVeiculo"_s;
    r.chave = u"TpVei_Codigo"_s;
    r.selecao = {u"SELECT * from S_TipoVeiculo"_s};
    r.campoNome = u"TpVei_Tipo"_s;
    r.controleNome = u"DBE_Tipo"_s;
    r.usuario = u"TpVei_Usuario"_s;
    r.data = u"TpVei_UsuData"_s;
    r.hora = u"TpVei_UsuHora"_s;

    // Inactive types are found like the others.
    r.pesquisa = {
        ColunaPesquisa{u"Tipo"_s, Valor::Prefixo, u"where TpVei_Tipo Like :pp1"_s, u"tipo"_s, {}},
        ColunaPesquisa{u"Descrição"_s, Valor::Prefixo, u"where TpVei_Descri Like :pp1"_s, u"descri"_s, {}},
        ColunaPesquisa{u"Todos"_s, Valor::Todos, u"where TpVei_Codigo > 0 "_s, u"tipo"_s, {}},
    };
    r.pesquisaInicial = 2;
    r.ordens = {{u"Tipo"_s, u"Order by TpVei_Tipo"_s}, {u"Descrição"_s, u"Order by TpVei_Descri"_s}};
    r.vida = cadastro::VidaConsulta::CadaPesquisa;
    r.separadorPesquisa = u": "_s;
    r.separadorOrdem = u" "_s;

    r.lista = {{u"TpVei_Tipo"_s, u"Tipo"_s, 150, false},
               {u"TpVei_Descri"_s, u"Descrição"_s, 220, false},
               {u"TpVei_Marca"_s, u"Marca"_s, 120, false}};
    r.localiza = {{u"tipo"_s, u"TpVei_Tipo"_s}, {u"descri"_s, u"TpVei_Descri"_s}};
    r.tituloLista = {u"Tipo Veículo"_s, u"Procura"_s};
    // Titles such as "Descrição" come as narrow literals with accented letters, so they are read
    // as UTF-8; read as Latin-1 they would come out garbled.
    auto texto = [](const char* campo, const char* titulo) { return ColunaExcel{QString::fromUtf8(campo), QString::fromUtf8(titulo), {}, 0}; };
    ColunaExcel ltsKm = texto("TpVei_Lts_Km", "Lts/Km");
    // The title is a unit and stays as written, outside the translation of titles.
    ltsKm.traduz = false;
    ColunaExcel inativo = texto("TpVei_Inativo", "Inativo");
    // An inactive type is marked with "OK" in the sheet instead of a raw true value.
    inativo.seVerdade = u"OK"_s;
    r.excel = {texto("TpVei_Tipo", "Tipo"),
               texto("TpVei_Descri", "Descrição"),
               texto("TpVei_Marca", "Marca"),
               texto("TpVei_Modelo", "Modelo"),
               texto("TpVei_Combustivel", "Combustível"),
               texto("TpVei_Eixos", "Eixos"),
               ltsKm,
               inativo,
               texto("TpVei_Obs", "Observação")};

    r.obrigatorios = {{u"TpVei_Tipo"_s, u"Tipo"_s, u"DBE_Tipo"_s}};
    // Two types may not share a TpVei_Tipo. "DBE_Tipo" is the object name given in the
    // constructor, so both must stay alike.
    r.duplicidades = {cadastro::Duplicidade{u"TpVei_Tipo"_s, u"DBE_Tipo"_s}};
    // A type a vehicle uses is kept: the vehicle points at it by code.
    r.dependentes = {cadastro::contaPorCodigo("S_Veiculo", "Vei_TipoCod = :ppA", "Existem Registros para")};
    r.chaveHistorico = u"U_TipoVeiculo"_s;
    r.referenciaHistorico = u"TpVei_Descri"_s;
    // A new type starts as active, with a definite false in the column rather than no value.
    r.valoresNovos = {{u"TpVei_Inativo"_s, false}};
    r.fechaAoSair = true;
    return r;
}

TF_TipoVeiculo::TF_TipoVeiculo(QWidget* owner) : TF_Cadastro(RegistroTipoVeiculo(), owner)
{
    setObjectName(u"F_TipoVeiculo"_s);
    setWindowTitle(u"Tipo Veículo"_s);
    GroupBox1->setTitle(u"Alteração:"_s);

    DBE_Tipo = Campo("DBE_Tipo", "TpVei_Tipo", ui::DBEdit::Upper);
    DBE_Descri = Campo("DBE_Descri", "TpVei_Descri", ui::DBEdit::Upper);
    DBE_Marca = Campo("DBE_Marca", "TpVei_Marca", ui::DBEdit::Upper);
    DBE_Modelo = Campo("DBE_Modelo", "TpVei_Modelo", ui::DBEdit::Upper);
    DBE_Combustivel = Campo("DBE_Combustivel", "TpVei_Combustivel", ui::DBEdit::Upper);
    DBE_LtsKm = Campo("DBE_LtsKm", "TpVei_Lts_Km");
    DBE_Eixos = Campo("DBE_Eixos", "TpVei_Eixos");
    DBE_Obs = Campo("DBE_Obs", "TpVei_Obs");
    DBCB_Inativo = Marca("DBCB_Inativo", u"INATIVO"_s, "TpVei_Inativo");
    // The check box carries its own caption "INATIVO", so its row has no label.
    Linhas({{"Tipo", DBE_Tipo},
            {"Descrição", DBE_Descri},
            {"Marca", DBE_Marca},
            {"Modelo", DBE_Modelo},
            {"Combustível", DBE_Combustivel},
            {"Lts/Km", DBE_LtsKm},
            {"Eixos", DBE_Eixos},
            {"Observação", DBE_Obs},
            {nullptr, DBCB_Inativo}});
    // Qt sends clicked for the user's click and not when code sets the box, so moving to an
    // inactive type brings no reminder.
    connect(DBCB_Inativo, &QCheckBox::clicked, this, ui::guard([this] { DBCB_InativoClick(); }));
    resize(520, 420);
    pronto();
}

// The words are joined by the separator, giving "Observação - Motivo" in Portuguese. Nothing here
// undoes the click or makes the note compulsory.
void TF_TipoVeiculo::DBCB_InativoClick()
{
    AvisaSeAlterando({u"Observação"_s, u"Motivo"_s}, u" - "_s, false);
}
