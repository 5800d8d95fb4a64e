/*
 * Describes the table Embalagem to the shared registration screens and builds the edit form that
 * runs on that description. RegistroEmbalagem points at the query, source and mode held by the
 * session's data module. The form and its search list both start from that function, so they work
 * on one dataset. The form's constructor passes the description to its base, adds two fields and
 * ends with pronto(), while criaProcura supplies the list.
 */
#include "registrations/U_Embalagem.h"

#include "platform/ui/DBEdit.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_EmbalagemProcura.h"
#include "session/Session.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

} // namespace

cadastro::Registro RegistroEmbalagem()
{
    // The record keeps addresses inside this module, so the module has to outlive the screens
    // built from it.
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyEmbala;
    r.fonte = &dm.DS_Embala;
    r.modo = &dm.ModoEmbala;
    r.tabela = u"Embalagem"_s;
    r.chave = u"Em_Codigo"_s;
    r.selecao = {u"SELECT * from Embalagem"_s};
    r.campoNome = u"Em_Nome"_s;
    r.controleNome = u"DBEdit1"_s;
    r.usuario = u"Em_Usuario"_s;
    r.data = u"Em_UsuData"_s;
    r.hora = u"Em_UsuHora"_s;

    r.consultaInicial = {u"SELECT * from Embalagem"_s, u"ORDER BY Em_Nome"_s};
    r.contagemSql = u"SELECT COUNT(*)Contagem from Embalagem"_s;
    r.procuraNome = u"BB_Procura"_s;
    r.procuraDica = u"Procura por Nome"_s;
    r.calculadora = false;

    r.lista = {{u"Em_CodItem"_s, u"Código"_s, 70, false}, {u"Em_Nome"_s, u"Descrição"_s, 300, false}};
    r.localiza = {{u"nome"_s, u"Em_Nome"_s}};
    r.listaSoLocaliza = true;
    r.tituloLista = {u"Embalagem"_s, u"Procura"_s};

    // The third entry of each is a control name and has to match the name given to Campo in the
    // constructor.
    r.obrigatorios = {{u"Em_Nome"_s, u"Descrição"_s, u"DBEdit1"_s}, {u"Em_CodItem"_s, u"Código"_s, u"DBEdit5"_s}};
    // Description and code are both unique; the first refusal ends the save.
    cadastro::Duplicidade nome{u"Em_Nome"_s, u"DBEdit1"_s};
    nome.momento = cadastro::Momento::Gravacao;
    cadastro::Duplicidade codigo{u"Em_CodItem"_s, u"DBEdit5"_s, {u"Este Código já Existe."_s}};
    codigo.momento = cadastro::Momento::Gravacao;
    r.duplicidades = {nome, codigo};
    r.navegadorConfirma = true;
    r.chaveHistorico = u"U_Embalagem"_s;
    r.referenciaHistorico = u"Em_Nome"_s;
    r.focoDepois = u"DBEdit5"_s;
    return r;
}

// SB_Fechar is a second name for the base's BB_Fechar, copied once the base has been constructed.
TF_Embalagem::TF_Embalagem(QWidget* owner) : TF_Cadastro(RegistroEmbalagem(), owner), SB_Fechar(BB_Fechar)
{
    setObjectName(u"F_Embalagem"_s);
    setWindowTitle(u"Embalagem"_s);
    DBEdit1 = Campo("DBEdit1", "Em_Nome", ui::DBEdit::Upper);
    DBEdit5 = Campo("DBEdit5", "Em_CodItem", ui::DBEdit::Upper);
    // Caps the code at the two characters announced by the label under it.
    DBEdit5->setMaxLength(2);
    Linhas({{"Descrição:", DBEdit1}, {"Código:", DBEdit5}, {nullptr, new QLabel(u"( 2 Dígitos)"_s, Conteudo)}});
    resize(520, 280);
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_Embalagem::criaProcura()
{
    return std::make_unique<TF_EmbalagemProcura>(this);
}
