/*
 * Describes the driver table for the shared filter, list and edit forms, describes the driver's
 * agenda, and implements the edit form. City and country are filled by lookups that write a code
 * and a name into the row together, and a save passes the CPF through FormataCPF along with the
 * country name. The agenda text appears here read-only from the main query; it is opened through a
 * separate dialog that has its own query, data source and mode.
 */
#include "registrations/U_Motorista.h"

#include "calendar/U_Periodo.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_MotoristaAgenda.h"
#include "registrations/U_MotoristaExcel.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

using cadastro::ColunaPesquisa;
using cadastro::Valor;

namespace {

} // namespace

cadastro::Registro RegistroMotorista()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyMotorista;
    r.fonte = &dm.DS_Motorista;
    r.modo = &dm.ModoMotorista;
    r.tabela = u"S_Motorista"_s;
    r.chave = u"Mot_Codigo"_s;
    r.selecao = {u"SELECT * from S_Motorista"_s};
    r.campoNome = u"Mot_Fanta"_s;
    r.controleNome = u"DBE_Fanta"_s;
    r.usuario = u"Mot_Usuario"_s;
    r.data = u"Mot_UsuData"_s;
    r.hora = u"Mot_UsuHora"_s;
    r.formatoData = u"dd/MM/yyyy"_s;
    r.formatoHora = u"HH:mm:ss"_s;

    // Inactive drivers are found like the others.
    r.pesquisa = {
        ColunaPesquisa{u"Fantasia"_s, Valor::Prefixo, u"where Mot_Fanta Like :pp1"_s, u"fanta"_s, {}},
        ColunaPesquisa{u"Nome"_s, Valor::Prefixo, u"where Mot_Nome Like :pp1"_s, u"nome"_s, {}},
        ColunaPesquisa{u"Todos"_s, Valor::Todos, u"where Mot_Codigo > 0 "_s, u"fanta"_s, {}},
    };
    r.pesquisaInicial = 2;
    r.ordens = {{u"Nome"_s, u"Order by Mot_Nome"_s}, {u"Fantasia"_s, u"Order by Mot_Fanta"_s}};
    r.vida = cadastro::VidaConsulta::CadaPesquisa;

    r.lista = {{u"Mot_Fanta"_s, u"Fantasia"_s, 160, false}, {u"Mot_Nome"_s, u"Nome"_s, 260, false}};
    r.localiza = {{u"fanta"_s, u"Mot_Fanta"_s}, {u"nome"_s, u"Mot_Nome"_s}};
    r.tituloLista = {u"Motorista"_s, u"Procura"_s};
    // The list calls this with itself and its row count, so Excel goes through an options dialog
    // instead of a column list in r.excel. The count is set before the dialog is shown, and the
    // dialog, a local variable, is gone when the callback returns.
    r.telaExcel = [](QWidget* lista, int linhas) {
        TF_MotoristaExcel opcoes(lista);
        opcoes.Label2->setText(QString::number(linhas));
        ui::showModal(opcoes);
    };

    // The country is required even without a CPF; both refusals put the
    // focus on the short name.
    r.obrigatorios = {{u"Mot_Fanta"_s, u"Fantasia"_s, u"DBE_Fanta"_s}, {u"Mot_PaisNome"_s, u"País"_s, u"DBE_Fanta"_s}};
    r.duplicidades = {cadastro::Duplicidade{u"Mot_Fanta"_s, u"DBE_Fanta"_s}};
    // A driver a vehicle or a process names is kept.
    r.dependentes = {cadastro::contaPorCodigo("S_Veiculo", "Vei_MotoCod = :ppA", "Existem Registros para"),
                     cadastro::contaPorCodigo("S_Servico", "Sv_MotoCod = :ppA", "Existem Registros para")};
    r.chaveHistorico = u"U_Motorista"_s;
    r.referenciaHistorico = u"Mot_Fanta"_s;
    // A new driver starts with false instead of NULL in the inactive flag.
    r.valoresNovos = {{u"Mot_Inativo"_s, false}};
    r.focoDepois = u"Panel1"_s;
    r.fechaAoSair = true;
    return r;
}

// Works on qyMotAg and not on the form's qyMotorista, though both read S_Motorista. The select
// takes just the key and the agenda column of the one driver given in :pp1, so the agenda has a
// mode of its own, apart from the record's.
cadastro::Agenda AgendaMotorista()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Agenda a;
    a.consulta = &dm.qyMotAg;
    a.fonte = &dm.DS_MotAg;
    a.modo = &dm.ModoMotAg;
    a.sql = {u"SELECT Mot_Codigo, Mot_Agenda from S_Motorista"_s, u"where Mot_Codigo  = :pp1"_s};
    a.campoMemo = u"Mot_Agenda"_s;
    a.campoTitulo = u"Mot_Fanta"_s;
    a.titulo = {u"Motorista"_s, u"Observação"_s};
    a.chaveHistorico = u"U_MotoristaAgenda"_s;
    return a;
}

TF_Motorista::TF_Motorista(QWidget* owner) : TF_Cadastro(RegistroMotorista(), owner)
{
    using ui::DBEdit;
    setObjectName(u"F_Motorista"_s);
    setWindowTitle(u"Motorista"_s);
    GroupBox1->setTitle(u"Alteração:"_s);
    SB_Agenda = AdicionaBotao("SB_Agenda", u"Agenda"_s, u"Agenda / Observação"_s);

    auto rotulo = [this](const char* text) { return new QLabel(QString::fromUtf8(text), Conteudo); };
    // Used for the city and country names. Each has a code column beside it in the row, and a name
    // typed by hand would no longer agree with that code, so both change through the lookup
    // buttons alone.
    auto somenteLeitura = [](DBEdit* e) {
        e->setReadOnly(true);
        return e;
    };
    auto data = [](DBEdit* e) {
        e->setDisplayFormat(u"dd/MM/yyyy"_s);
        return e;
    };

    DBE_Fanta = Campo("DBE_Fanta", "Mot_Fanta", DBEdit::Upper);
    DBE_Nome = Campo("DBE_Nome", "Mot_Nome");
    DBE_Endereco = Campo("DBE_Endereco", "Mot_Endereco");
    // The button stands in the grid where the other fields have a label, so its caption also names
    // the field.
    SB_Cidade = ui::textButton(Conteudo, "SB_Cidade", u"Cidade"_s, QString());
    DBE_CidadeNome = somenteLeitura(Campo("DBE_CidadeNome", "Mot_CidadeNome", DBEdit::Upper));
    DBE_Estado = Campo("DBE_Estado", "Mot_Estado", DBEdit::Upper);
    DBE_Cep = Campo("DBE_Cep", "Mot_Cep");
    SB_Pais = ui::textButton(Conteudo, "SB_Pais", u"País"_s, QString());
    DBE_PaisNome = somenteLeitura(Campo("DBE_PaisNome", "Mot_PaisNome"));
    DBE_Telefone = Campo("DBE_Telefone", "Mot_Telefone");
    DBE_Celular = Campo("DBE_Celular", "Mot_Celular");
    DBE_Nascimento = data(Campo("DBE_Nascimento", "Mot_Nascimento"));
    DBE_CPF = Campo("DBE_CPF", "Mot_CPF");
    DBE_RG = Campo("DBE_RG", "Mot_RG");
    DBE_Emissor = Campo("DBE_Emissor", "Mot_Emissor", DBEdit::Upper);
    DBE_CNH = Campo("DBE_CNH", "Mot_CNH");
    DBE_Validade = data(Campo("DBE_Validade", "Mot_Validade"));
    DBE_Referencia = Campo("DBE_Referencia", "Mot_Referencia");
    DBE_Obs = Campo("DBE_Obs", "Mot_Obs");
    DBCB_Inativo = Marca("DBCB_Inativo", u"INATIVO"_s, "Mot_Inativo");

    GB_Risco = ui::named(new QGroupBox(u"Classificação de Risco"_s, Conteudo), "GB_Risco");
    DBE_RiscoData = data(Campo("DBE_RiscoData", "Mot_RiscoData"));
    DBE_RiscoVigen = data(Campo("DBE_RiscoVigen", "Mot_RiscoVigen"));
    DBE_RiscoObs = Campo("DBE_RiscoObs", "Mot_RiscoObs");
    auto* risco = new QGridLayout(GB_Risco);
    risco->addWidget(new QLabel(u"Data"_s, GB_Risco), 0, 0);
    risco->addWidget(DBE_RiscoData, 0, 1);
    risco->addWidget(new QLabel(u"Vigência"_s, GB_Risco), 0, 2);
    risco->addWidget(DBE_RiscoVigen, 0, 3);
    risco->addWidget(new QLabel(u"Obs"_s, GB_Risco), 1, 0);
    risco->addWidget(DBE_RiscoObs, 1, 1, 1, 3);

    GB_Agenda = ui::named(new QGroupBox(u"Agenda"_s, Conteudo), "GB_Agenda");
    DBM_Agenda = ui::named(new ui::DBMemo(GB_Agenda), "DBM_Agenda");
    DBM_Agenda->setDataSource(registro().fonte);
    DBM_Agenda->setDataField(u"Mot_Agenda"_s);
    // A view of the main query's Mot_Agenda, bound to the same data source as the other fields.
    // Changes go through SB_AgendaClick, so the text is not edited in two places.
    DBM_Agenda->setReadOnly(true);
    (new QVBoxLayout(GB_Agenda))->addWidget(DBM_Agenda);

    auto* grade = new QGridLayout(Conteudo);
    // Label and field in reading order, two pairs to a grid row, so moving an entry shifts all
    // those after it. A null first part leaves the label cell empty, as for the check box, which
    // carries its own caption.
    const std::pair<QWidget*, QWidget*> pares[] = {
        {rotulo("Fantasia"), DBE_Fanta},      {rotulo("Nome"), DBE_Nome},
        {rotulo("Endereço"), DBE_Endereco},   {SB_Cidade, DBE_CidadeNome},
        {rotulo("UF"), DBE_Estado},           {rotulo("CEP"), DBE_Cep},
        {SB_Pais, DBE_PaisNome},              {rotulo("Telefone"), DBE_Telefone},
        {rotulo("Celular"), DBE_Celular},     {rotulo("Nascimento"), DBE_Nascimento},
        {rotulo("C.P.F."), DBE_CPF},          {rotulo("R.G."), DBE_RG},
        {rotulo("Org. Emissor "), DBE_Emissor}, {rotulo("C.N.H."), DBE_CNH},
        {rotulo("Validade"), DBE_Validade},   {rotulo("Referência"), DBE_Referencia},
        {rotulo("OBS"), DBE_Obs},             {nullptr, DBCB_Inativo},
    };
    int i = 0;
    // Pair i goes to row i / 2; even pairs take columns 0 and 1, odd ones 2 and 3. The city, i =
    // 3, lands in row 1 with its button in column 2 and its field in column 3.
    for (const auto& [r, c] : pares) {
        if (r)
            grade->addWidget(r, i / 2, (i % 2) * 2);
        grade->addWidget(c, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Rounds up, so that a last row with a single pair is not covered by the boxes below. The 18
    // pairs fill rows 0 to 8 and give (18 + 1) / 2 = 9; a nineteenth would give 10.
    const int linha = (i + 1) / 2;
    grade->addWidget(GB_Risco, linha, 0, 1, 4);
    grade->addWidget(GB_Agenda, linha + 1, 0, 1, 4);
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    resize(720, 640);

    connect(SB_Agenda, &QToolButton::clicked, this, ui::guard([this] { SB_AgendaClick(); }));
    connect(SB_Cidade, &QToolButton::clicked, this, ui::guard([this] { SB_CidadeClick(); }));
    connect(SB_Pais, &QToolButton::clicked, this, ui::guard([this] { SB_PaisClick(); }));
    connect(DBCB_Inativo, &QCheckBox::clicked, this, ui::guard([this] { DBCB_InativoClick(); }));
    pronto();
}

// Passes the number and the country name to FormataCPF and writes the result back into the row, so
// what is stored is the formatted text and not what was typed. Returning false stops the save.
bool TF_Motorista::ConfereGravacao()
{
    db::Query& q = consulta();
    const QString cpf = FormataCPF(q.fieldByName(u"Mot_CPF"_s).asString(), q.fieldByName(u"Mot_PaisNome"_s).asString());
    // The function reports a refusal through its return text, so this word must be caught before
    // the result is written back; otherwise it would be stored as the driver's number.
    if (cpf == QLatin1String("erro")) {
        // The validator's own text, shown as it stands; the number is cleared
        // so that it is typed again.
        MD.execute(u"CPF - INVÁLIDO"_s, ui::mkError, PegaIdioma());
        q.fieldByName(u"Mot_CPF"_s).setAsString(QString());
        return false;
    }
    q.fieldByName(u"Mot_CPF"_s).setAsString(cpf);
    return true;
}

// The state is not filled from the city.
void TF_Motorista::SB_CidadeClick()
{
    // Each pair gives the column of this row first and the lookup's column second. Name and code
    // are taken from the same pick, which keeps them in agreement.
    EscolheNaConsulta(u"cidade"_s, u"Cidade"_s, {{u"Mot_CidadeNome"_s, u"Ci_Nome"_s}, {u"Mot_CidadeCod"_s, u"Ci_Codigo"_s}});
}

void TF_Motorista::SB_PaisClick()
{
    EscolheNaConsulta(u"pais"_s, u"País"_s, {{u"Mot_PaisCod"_s, u"Codigo"_s}, {u"Mot_PaisNome"_s, u"Pais"_s}});
}

// Does not look at the box's state, so ticking and unticking are treated alike.
void TF_Motorista::DBCB_InativoClick()
{
    AvisaSeAlterando({u"Observação"_s, u"Motivo"_s}, u" "_s, false);
}

void TF_Motorista::SB_AgendaClick()
{
    // The function receives the description and a way to create the dialog. The cast is unchecked:
    // it holds because the form given here is a TF_Motorista, so this callback must not be reused
    // with another registration's form.
    cadastro::AbreAgenda(*this, AgendaMotorista(), [](cadastro::TF_Cadastro& f) -> std::unique_ptr<QDialog> {
        return std::make_unique<TF_MotoristaAgenda>(static_cast<TF_Motorista&>(f));
    });
}
