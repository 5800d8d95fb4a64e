/*
 * Describes the terminal registration once and builds the edit form on it. RegistroTerminal ties
 * the session's qyTerminal to its table, key, locate list, required fields and delete checks; the
 * form and its locate list each call it, so both work on one shared cursor. The constructor
 * creates the edits, places them in rows and finishes the form, and criaProcura supplies the list.
 */
#include "registrations/U_Terminal.h"

#include "platform/ui/DBEdit.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_TerminalPesquisa.h"
#include "session/Session.h"

#include <QGroupBox>

using namespace Qt::StringLiterals;

namespace {

} // namespace

cadastro::Registro RegistroTerminal()
{
    TDM_Cad1& dm = session().cad1();
    // The record holds addresses of objects in the session's data module, not copies, so every
    // record built here leads to the same query and mode.
    cadastro::Registro r;
    r.consulta = &dm.qyTerminal;
    r.fonte = &dm.DS_Terminal;
    r.modo = &dm.ModoTerminal;
    r.tabela = u"Terminal"_s;
    r.chave = u"Te_Codigo"_s;
    r.selecao = {u"SELECT * from Terminal"_s};
    r.campoNome = u"Te_Nome"_s;
    r.controleNome = u"DBEdit1"_s;
    r.usuario = u"Te_Usuario"_s;
    r.data = u"Te_Data"_s;
    r.hora = u"Te_Hora"_s;

    // The locate list over the form's own query.
    r.lista = {{u"Te_Nome"_s, u"Nome"_s, 300, false}};
    r.localiza = {{u"nome"_s, u"te_nome"_s}};
    r.listaSoLocaliza = true;
    r.tituloLista = {u"Terminal"_s, u"Procura"_s};
    r.procuraNome = u"SB_Procura"_s;
    r.procuraDica = u"Pesquisa por Nome"_s;
    r.contagemSql = u"SELECT COUNT(*)Qte from Terminal"_s;
    r.separadorContagem = u"  "_s;
    r.calculadora = false;

    // The last text is the object name the constructor gives to the edit of Te_Nome; rename both
    // together.
    r.obrigatorios = {{u"Te_Nome"_s, u"Nome"_s, u"DBEdit1"_s}};
    r.duplicidades = {cadastro::Duplicidade{u"Te_Nome"_s, u"DBEdit1"_s}};
    // The sibling sea-freight program's export consolidations, import masters
    // and port tariffs name terminals.
    r.dependentes = {cadastro::contaPorCodigo("ConsoExp", "Co_Terminal = :ppA", "Existem Consolidadas para"),
                     cadastro::contaPorCodigo("ConsoImp", "Ci_Terminal = :ppA", "Existem Masters para"),
                     cadastro::contaPorCodigo("TarPorto", "Tp_CodTerminal = :ppA", "Existem Registros para")};
    r.rodapeRecusa = u"Não é possível deletar."_s;
    r.editarExigeRegistro = true;
    r.chaveHistorico = u"U_Terminal"_s;
    r.referenciaHistorico = u"Te_Nome"_s;
    r.tabelaEmail = u"Terminal"_s;
    r.emailExigeRegistro = true; // contacts belong to a saved terminal, never to code 0
    // After an insert the focus starts at the name, which is required; otherwise it goes to the
    // address.
    r.focoDepois = u"DBEdit6"_s;
    r.focoDepoisIncluir = u"DBEdit1"_s;
    return r;
}

TF_Terminal::TF_Terminal(QWidget* owner)
    : TF_Cadastro(RegistroTerminal(), owner), SB_Procura(BB_Procura), DBNavigator2(DBNavigator1)
{
    setObjectName(u"F_Terminal"_s);
    setWindowTitle(u"Terminal"_s);
    DBNavigator2->setObjectName(u"DBNavigator2"_s);
    GroupBox1->setTitle(u"Alteração:"_s);

    // Name, company name and state are entered in upper case and the e-mail in lower case; the
    // other edits pass no case option.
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
    // Called last, when the edits exist and have their rows.
    pronto();
}

// The list builds its own record from RegistroTerminal, which points at this form's query, so
// locating a name there moves this form too. The caller owns the list returned.
std::unique_ptr<cadastro::TF_CadastroProcura> TF_Terminal::criaProcura()
{
    return std::make_unique<TF_TerminalPesquisa>(this);
}
