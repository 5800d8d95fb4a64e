/*
 * Describes the Agenda registration as data and builds its edit form from that description.
 * RegistroAgenda gathers the query, statements, list columns and required field into a Registro,
 * which the constructor hands to the TF_Cadastro base before adding its own fields. The query,
 * data source and mode text belong to the session's data module; the Registro only points at them.
 */
#include "registrations/U_Agenda.h"

#include "platform/ui/DBEdit.h"
#include "registrations/U_AgendaProcura.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"

#include <QGroupBox>

using namespace Qt::StringLiterals;

namespace {

} // namespace

cadastro::Registro RegistroAgenda()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyAgenda;
    r.fonte = &dm.DS_Agenda;
    r.modo = &dm.ModoAgenda;
    r.tabela = u"Agenda"_s;
    r.chave = u"Codigo"_s;
    r.selecao = {u"SELECT * FROM Agenda"_s};
    r.campoNome = u"Fantasia"_s;
    r.controleNome = u"DBE_Fantasia"_s;
    r.usuario = u"A_Usuario"_s; // 8 characters: longer names are cut
    r.data = u"A_Data"_s;
    r.hora = u"A_Hora"_s;
    r.formatoData = u"dd/MM/yyyy"_s;
    r.formatoHora = u"HH:mm:ss"_s;

    // The agenda's own design statement, opened on every entry.
    r.consultaInicial = {u"SELECT * FROM Agenda"_s, u"ORDER BY Fantasia"_s};
    r.contagemSql = u"SELECT COUNT(*)Contador from Agenda"_s;
    r.procuraNome = u"BB_Procura"_s;
    r.procuraDica = u"Procura por Fantasia ou Nome."_s;
    r.calculadora = false;

    r.lista = {{u"Fantasia"_s, u"Fantasia"_s, 300, false}};
    // The list compares the first word with the text of Editparam, ignoring case, and locates on
    // the second; with another word there, typing moves nothing.
    r.localiza = {{u"fantasia"_s, u"Fantasia"_s}};
    // Hides the list's close button and its two labels, and keeps the list from jumping to the
    // first row when it is shown.
    r.listaSoLocaliza = true;
    r.tituloLista = {u"Agenda"_s, u"Procura"_s};
    r.separadorTitulo = u" "_s;

    // Two entries may share a fantasy name: no duplicate check.
    r.obrigatorios = {{u"Fantasia"_s, u"Fantasia"_s, u"DBE_Fantasia"_s}};
    r.editarExigeRegistro = true;
    r.focoDepois = u"BB_Fechar"_s;
    return r;
}

TF_Agenda::TF_Agenda(QWidget* owner) : TF_Cadastro(RegistroAgenda(), owner)
{
    setObjectName(u"F_Agenda"_s);
    setWindowTitle(u"Agenda"_s);
    GroupBox1->setTitle(u"Alteração:"_s);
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
    // Both arrays are read with the same index and must stay in step: i = 0 binds DBE_Obs1 to
    // column Obs1. The null caption leaves these seven rows unnamed, after the six named ones.
    for (int i = 0; i < 7; ++i) {
        DBE_Obs[i] = Campo(nomes[i], obs[i]);
        linhas.push_back({nullptr, DBE_Obs[i]});
    }
    Linhas(linhas);
    resize(600, 560);
    // Comes last, when all fields exist and have been laid out.
    pronto();
}

// The caller owns the returned window, which is also given this form.
std::unique_ptr<cadastro::TF_CadastroProcura> TF_Agenda::criaProcura()
{
    return std::make_unique<TF_AgendaProcura>(this);
}
