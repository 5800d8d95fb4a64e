#include "registrations/U_Terminal.h"

#include "core/Session.h"
#include "platform/ui/DBEdit.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_TerminalPesquisa.h"

#include <QGroupBox>

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

cadastro::Registro RegistroTerminal()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyTerminal;
    r.fonte = &dm.DS_Terminal;
    r.modo = &dm.ModoTerminal;
    r.tabela = S("Terminal");
    r.chave = S("Te_Codigo");
    r.selecao = {S("SELECT * from Terminal")};
    r.campoNome = S("Te_Nome");
    r.controleNome = S("DBEdit1");
    r.usuario = S("Te_Usuario");
    r.data = S("Te_Data");
    r.hora = S("Te_Hora");

    // The locate list over the form's own query.
    r.lista = {{S("Te_Nome"), S("Nome"), 300, false}};
    r.localiza = {{S("nome"), S("te_nome")}};
    r.listaSoLocaliza = true;
    r.tituloLista = {S("Terminal"), S("Procura")};
    r.procuraNome = S("SB_Procura");
    r.procuraDica = S("Pesquisa por Nome");
    r.contagemSql = S("SELECT COUNT(*)Qte from Terminal");
    r.separadorContagem = S("  ");
    r.calculadora = false;

    r.obrigatorios = {{S("Te_Nome"), S("Nome"), S("DBEdit1")}};
    r.duplicidades = {cadastro::Duplicidade{S("Te_Nome"), S("DBEdit1")}};
    // The sibling sea-freight program's export consolidations, import masters
    // and port tariffs name terminals.
    r.dependentes = {cadastro::contaPorCodigo("ConsoExp", "Co_Terminal = :ppA", "Existem Consolidadas para"),
                     cadastro::contaPorCodigo("ConsoImp", "Ci_Terminal = :ppA", "Existem Masters para"),
                     cadastro::contaPorCodigo("TarPorto", "Tp_CodTerminal = :ppA", "Existem Registros para")};
    r.rodapeRecusa = S("Não é possível deletar.");
    r.direitos.excluir = S("21"); // terminals are deleted under right 21, not 24
    r.editarExigeRegistro = true;
    r.chaveHistorico = S("U_Terminal");
    r.referenciaHistorico = S("Te_Nome");
    r.tabelaEmail = S("Terminal");
    r.focoDepois = S("DBEdit6");
    r.focoDepoisIncluir = S("DBEdit1");
    return r;
}

TF_Terminal::TF_Terminal(QWidget* owner)
    : TF_Cadastro(RegistroTerminal(), owner), SB_Procura(BB_Procura), DBNavigator2(DBNavigator1)
{
    setObjectName(S("F_Terminal"));
    setWindowTitle(S("Terminal"));
    DBNavigator2->setObjectName(S("DBNavigator2"));
    GroupBox1->setTitle(S("Alteração:"));

    DBEdit1 = Campo("DBEdit1", "Te_Nome", ui::DBEdit::Upper);
    DBEdit5 = Campo("DBEdit5", "Te_Razao", ui::DBEdit::Upper);
    DBEdit6 = Campo("DBEdit6", "Te_Endereco");
    DBEdit7 = Campo("DBEdit7", "Te_Cidade");
    DBEdit8 = Campo("DBEdit8", "Te_Estado", ui::DBEdit::Upper);
    DBEdit9 = Campo("DBEdit9", "Te_Bairro");
    DBEdit13 = Campo("DBEdit13", "Te_Cep");
    DBEdit10 = Campo("DBEdit10", "Te_Telefone");
    DBEdit11 = Campo("DBEdit11", "Te_Fax");
    DBEdit12 = Campo("DBEdit12", "Te_Contato");
    DBEdit15 = Campo("DBEdit15", "Te_Email", ui::DBEdit::Lower);
    DBEdit14 = Campo("DBEdit14", "Te_Obs1");
    Linhas({{"Nome", DBEdit1},
            {"Razão", DBEdit5},
            {"Endereço", DBEdit6},
            {"Cidade", DBEdit7},
            {"Estado", DBEdit8},
            {"Bairro", DBEdit9},
            {"CEP", DBEdit13},
            {"Telefone", DBEdit10},
            {"Fax", DBEdit11},
            {"Contato", DBEdit12},
            {"e-mail", DBEdit15},
            {"Obs.", DBEdit14}});
    resize(600, 520);
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_Terminal::criaProcura()
{
    return std::make_unique<TF_TerminalPesquisa>(this);
}
