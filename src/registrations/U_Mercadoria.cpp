#include "registrations/U_Mercadoria.h"

#include "core/Session.h"
#include "platform/ui/DBEdit.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_MercadoriaProcura.h"

#include <QLabel>

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

cadastro::Registro RegistroMercadoria()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyMerca;
    r.fonte = &dm.DS_Merca;
    r.modo = &dm.ModoMerca;
    r.tabela = S("Mercadoria");
    r.chave = S("Mc_Codigo");
    r.selecao = {S("SELECT * from Mercadoria")};
    r.campoNome = S("Mc_CodItem");
    r.controleNome = S("DBEdit5");
    r.usuario = S("Mc_Usuario");
    r.data = S("Mc_UsuData");
    r.hora = S("Mc_UsuHora");

    r.consultaInicial = {S("SELECT * from Mercadoria"), S("Order by Mc_CodItem")};
    r.contagemSql = S("SELECT COUNT(*)Contagem from Mercadoria");
    r.procuraNome = S("BB_Procura");
    r.procuraDica = S("Procura por Nome");
    r.procuraReabre = true;
    r.calculadora = false;

    r.lista = {{S("Mc_CodItem"), S("Código"), 90, false}, {S("Mc_Nome"), S("Descrição"), 350, false}};
    r.localiza = {{S("codigo"), S("Mc_CodItem")}, {S("descricao"), S("Mc_Nome")}};
    r.listaSoLocaliza = true;
    r.tituloLista = {S("Mercadoria"), S("Procura")};
    // The caption sits in B1 above the code; column A holds a blank in every row.
    cadastro::ColunaExcel ponto{QString(), S("."), {}, 0};
    ponto.traduz = false;
    ponto.constante = S(" ");
    r.excel = {ponto, {S("Mc_CodItem"), S("Código"), {}, 0}, {S("Mc_Nome"), S("Descrição"), {}, 0}};
    r.excelColunaTitulo = 2;
    r.excelUltimaColuna = 102; // CX

    r.obrigatorios = {{S("Mc_Nome"), S("Descrição"), {}}, {S("Mc_CodItem"), S("Código"), {}}};
    cadastro::Duplicidade codigo{S("Mc_CodItem"), S("DBEdit5"), {S("Este Código já Existe.")}};
    codigo.momento = cadastro::Momento::Gravacao;
    r.duplicidades = {codigo};
    r.navegadorConfirma = true;
    r.chaveHistorico = S("U_Mercadoria");
    r.referenciaHistorico = S("Mc_CodItem");
    r.focoDepois = S("DBEdit5");
    return r;
}

TF_Mercadoria::TF_Mercadoria(QWidget* owner) : TF_Cadastro(RegistroMercadoria(), owner), SB_Fechar(BB_Fechar)
{
    setObjectName(S("F_Mercadoria"));
    setWindowTitle(S("Mercadoria"));
    DBEdit5 = Campo("DBEdit5", "Mc_CodItem", ui::DBEdit::Upper);
    DBEdit5->setMaxLength(8);
    DBMemo1 = Campo("DBMemo1", "Mc_Nome"); // keeps the case typed
    Linhas({{"Código:", DBEdit5}, {nullptr, new QLabel(S("NCM"), Conteudo)}, {"Descrição:", DBMemo1}});
    resize(560, 300);
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_Mercadoria::criaProcura()
{
    return std::make_unique<TF_MercadoriaProcura>(this);
}
