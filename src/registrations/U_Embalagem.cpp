#include "registrations/U_Embalagem.h"

#include "core/Session.h"
#include "platform/ui/DBEdit.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_EmbalagemProcura.h"

#include <QLabel>

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

cadastro::Registro RegistroEmbalagem()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyEmbala;
    r.fonte = &dm.DS_Embala;
    r.modo = &dm.ModoEmbala;
    r.tabela = S("Embalagem");
    r.chave = S("Em_Codigo");
    r.selecao = {S("SELECT * from Embalagem")};
    r.campoNome = S("Em_Nome");
    r.controleNome = S("DBEdit1");
    r.usuario = S("Em_Usuario");
    r.data = S("Em_UsuData");
    r.hora = S("Em_UsuHora");

    r.consultaInicial = {S("SELECT * from Embalagem"), S("ORDER BY Em_Nome")};
    r.contagemSql = S("SELECT COUNT(*)Contagem from Embalagem");
    r.procuraNome = S("BB_Procura");
    r.procuraDica = S("Procura por Nome");
    r.calculadora = false;

    r.lista = {{S("Em_CodItem"), S("Código"), 70, false}, {S("Em_Nome"), S("Descrição"), 300, false}};
    r.localiza = {{S("nome"), S("Em_Nome")}};
    r.listaSoLocaliza = true;
    r.tituloLista = {S("Embalagem"), S("Procura")};

    r.obrigatorios = {{S("Em_Nome"), S("Descrição"), S("DBEdit1")}, {S("Em_CodItem"), S("Código"), S("DBEdit5")}};
    // Description and code are both unique; the first refusal ends the save.
    cadastro::Duplicidade nome{S("Em_Nome"), S("DBEdit1")};
    nome.momento = cadastro::Momento::Gravacao;
    cadastro::Duplicidade codigo{S("Em_CodItem"), S("DBEdit5"), {S("Este Código já Existe.")}};
    codigo.momento = cadastro::Momento::Gravacao;
    r.duplicidades = {nome, codigo};
    r.navegadorConfirma = true;
    r.chaveHistorico = S("U_Embalagem");
    r.referenciaHistorico = S("Em_Nome");
    r.focoDepois = S("DBEdit5");
    return r;
}

TF_Embalagem::TF_Embalagem(QWidget* owner) : TF_Cadastro(RegistroEmbalagem(), owner), SB_Fechar(BB_Fechar)
{
    setObjectName(S("F_Embalagem"));
    setWindowTitle(S("Embalagem"));
    DBEdit1 = Campo("DBEdit1", "Em_Nome", ui::DBEdit::Upper);
    DBEdit5 = Campo("DBEdit5", "Em_CodItem", ui::DBEdit::Upper);
    DBEdit5->setMaxLength(2);
    Linhas({{"Descrição:", DBEdit1}, {"Código:", DBEdit5}, {nullptr, new QLabel(S("( 2 Dígitos)"), Conteudo)}});
    resize(520, 280);
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_Embalagem::criaProcura()
{
    return std::make_unique<TF_EmbalagemProcura>(this);
}
