#include "registrations/U_Agenda.h"

#include "core/Session.h"
#include "platform/ui/DBEdit.h"
#include "registrations/U_AgendaProcura.h"
#include "registrations/U_DM_Cad1.h"

#include <QGroupBox>

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

cadastro::Registro RegistroAgenda()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyAgenda;
    r.fonte = &dm.DS_Agenda;
    r.modo = &dm.ModoAgenda;
    r.tabela = S("Agenda");
    r.chave = S("Codigo");
    r.selecao = {S("SELECT * FROM Agenda")};
    r.campoNome = S("Fantasia");
    r.controleNome = S("DBE_Fantasia");
    r.usuario = S("A_Usuario"); // 8 characters: longer names are cut
    r.data = S("A_Data");
    r.hora = S("A_Hora");
    r.formatoData = S("dd/MM/yyyy");
    r.formatoHora = S("HH:mm:ss");

    // The agenda's own design statement, opened on every entry.
    r.consultaInicial = {S("SELECT * FROM Agenda"), S("ORDER BY Fantasia")};
    r.contagemSql = S("SELECT COUNT(*)Contador from Agenda");
    r.procuraNome = S("BB_Procura");
    r.procuraDica = S("Procura por Fantasia ou Nome.");
    r.calculadora = false;

    r.lista = {{S("Fantasia"), S("Fantasia"), 300, false}};
    r.localiza = {{S("fantasia"), S("Fantasia")}};
    r.listaSoLocaliza = true;
    r.tituloLista = {S("Agenda"), S("Procura")};
    r.separadorTitulo = S(" ");

    // Two entries may share a fantasy name: no duplicate check.
    r.obrigatorios = {{S("Fantasia"), S("Fantasia"), S("DBE_Fantasia")}};
    r.editarExigeRegistro = true;
    r.focoDepois = S("BB_Fechar");
    return r;
}

TF_Agenda::TF_Agenda(QWidget* owner) : TF_Cadastro(RegistroAgenda(), owner)
{
    setObjectName(S("F_Agenda"));
    setWindowTitle(S("Agenda"));
    GroupBox1->setTitle(S("Alteração:"));
    DBE_Fantasia = Campo("DBE_Fantasia", "Fantasia", ui::DBEdit::Upper);
    DBE_Nome = Campo("DBE_Nome", "Nome", ui::DBEdit::Upper);
    DBE_Endereco = Campo("DBE_Endereco", "Endereco", ui::DBEdit::Upper);
    DBE_Cidade = Campo("DBE_Cidade", "Cidade", ui::DBEdit::Upper);
    DBE_Estado = Campo("DBE_Estado", "Estado", ui::DBEdit::Upper);
    DBE_Cep = Campo("DBE_Cep", "Cep");
    std::vector<std::pair<const char*, QWidget*>> linhas = {{"Fantasia", DBE_Fantasia}, {"Nome", DBE_Nome},
                                                            {"Endereço", DBE_Endereco}, {"Cidade", DBE_Cidade},
                                                            {"Estado", DBE_Estado},     {"Cep", DBE_Cep}};
    static const char* const obs[7] = {"Obs1", "Obs2", "Obs3", "Obs4", "Obs5", "Obs6", "Obs7"};
    static const char* const nomes[7] = {"DBE_Obs1", "DBE_Obs2", "DBE_Obs3", "DBE_Obs4",
                                         "DBE_Obs5", "DBE_Obs6", "DBE_Obs7"};
    for (int i = 0; i < 7; ++i) {
        DBE_Obs[i] = Campo(nomes[i], obs[i]);
        linhas.push_back({nullptr, DBE_Obs[i]});
    }
    Linhas(linhas);
    resize(600, 560);
    pronto();
}

std::unique_ptr<cadastro::TF_CadastroProcura> TF_Agenda::criaProcura()
{
    return std::make_unique<TF_AgendaProcura>(this);
}
