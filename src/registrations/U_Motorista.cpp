#include "registrations/U_Motorista.h"

#include "core/Session.h"
#include "core/U_Funcao.h"
#include "core/U_Periodo.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_MotoristaAgenda.h"
#include "registrations/U_MotoristaExcel.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using cadastro::ColunaPesquisa;
using cadastro::Valor;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

cadastro::Registro RegistroMotorista()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyMotorista;
    r.fonte = &dm.DS_Motorista;
    r.modo = &dm.ModoMotorista;
    r.tabela = S("S_Motorista");
    r.chave = S("Mot_Codigo");
    r.selecao = {S("SELECT * from S_Motorista")};
    r.campoNome = S("Mot_Fanta");
    r.controleNome = S("DBE_Fanta");
    r.usuario = S("Mot_Usuario");
    r.data = S("Mot_UsuData");
    r.hora = S("Mot_UsuHora");
    r.formatoData = S("dd/MM/yyyy");
    r.formatoHora = S("HH:mm:ss");

    // Inactive drivers are found like the others.
    r.pesquisa = {
        ColunaPesquisa{S("Fantasia"), Valor::Prefixo, S("where Mot_Fanta Like :pp1"), S("fanta"), {}},
        ColunaPesquisa{S("Nome"), Valor::Prefixo, S("where Mot_Nome Like :pp1"), S("nome"), {}},
        ColunaPesquisa{S("Todos"), Valor::Todos, S("where Mot_Codigo > 0 "), S("fanta"), {}},
    };
    r.pesquisaInicial = 2;
    r.ordens = {{S("Nome"), S("Order by Mot_Nome")}, {S("Fantasia"), S("Order by Mot_Fanta")}};
    r.vida = cadastro::VidaConsulta::CadaPesquisa;

    r.lista = {{S("Mot_Fanta"), S("Fantasia"), 160, false}, {S("Mot_Nome"), S("Nome"), 260, false}};
    r.localiza = {{S("fanta"), S("Mot_Fanta")}, {S("nome"), S("Mot_Nome")}};
    r.tituloLista = {S("Motorista"), S("Procura")};
    r.telaExcel = [](QWidget* lista, int linhas) {
        TF_MotoristaExcel opcoes(lista);
        opcoes.Label2->setText(QString::number(linhas));
        ui::showModal(opcoes);
    };

    // The country is required even without a CPF; both refusals put the
    // focus on the short name.
    r.obrigatorios = {{S("Mot_Fanta"), S("Fantasia"), S("DBE_Fanta")}, {S("Mot_PaisNome"), S("País"), S("DBE_Fanta")}};
    r.duplicidades = {cadastro::Duplicidade{S("Mot_Fanta"), S("DBE_Fanta")}};
    // Vehicles and trucking rows that name a driver keep the name and dates
    // they copied: they do not stop its delete.
    r.chaveHistorico = S("U_Motorista");
    r.referenciaHistorico = S("Mot_Fanta");
    r.valoresNovos = {{S("Mot_Inativo"), false}};
    r.focoDepois = S("Panel1");
    r.fechaAoSair = true;
    return r;
}

cadastro::Agenda AgendaMotorista()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Agenda a;
    a.consulta = &dm.qyMotAg;
    a.fonte = &dm.DS_MotAg;
    a.modo = &dm.ModoMotAg;
    a.sql = {S("SELECT Mot_Codigo, Mot_Agenda from S_Motorista"), S("where Mot_Codigo  = :pp1")};
    a.campoMemo = S("Mot_Agenda");
    a.campoTitulo = S("Mot_Fanta");
    a.titulo = {S("Motorista"), S("Observação")};
    a.chaveHistorico = S("U_MotoristaAgenda");
    return a;
}

TF_Motorista::TF_Motorista(QWidget* owner) : TF_Cadastro(RegistroMotorista(), owner)
{
    using ui::DBEdit;
    setObjectName(S("F_Motorista"));
    setWindowTitle(S("Motorista"));
    GroupBox1->setTitle(S("Alteração:"));
    SB_Agenda = AdicionaBotao("SB_Agenda", S("Agenda"), S("Agenda / Observação"));

    auto rotulo = [this](const char* text) { return new QLabel(S(text), Conteudo); };
    auto somenteLeitura = [](DBEdit* e) {
        e->setReadOnly(true);
        return e;
    };
    auto data = [](DBEdit* e) {
        e->setDisplayFormat(S("dd/MM/yyyy"));
        return e;
    };

    DBE_Fanta = Campo("DBE_Fanta", "Mot_Fanta", DBEdit::Upper);
    DBE_Nome = Campo("DBE_Nome", "Mot_Nome");
    DBE_Endereco = Campo("DBE_Endereco", "Mot_Endereco");
    SB_Cidade = ui::textButton(Conteudo, "SB_Cidade", S("Cidade"), QString());
    DBE_CidadeNome = somenteLeitura(Campo("DBE_CidadeNome", "Mot_CidadeNome", DBEdit::Upper));
    DBE_Estado = Campo("DBE_Estado", "Mot_Estado", DBEdit::Upper);
    DBE_Cep = Campo("DBE_Cep", "Mot_Cep");
    SB_Pais = ui::textButton(Conteudo, "SB_Pais", S("País"), QString());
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
    DBCB_Inativo = Marca("DBCB_Inativo", S("INATIVO"), "Mot_Inativo");

    GB_Risco = ui::named(new QGroupBox(S("Classificação de Risco"), Conteudo), "GB_Risco");
    DBE_RiscoData = data(Campo("DBE_RiscoData", "Mot_RiscoData"));
    DBE_RiscoVigen = data(Campo("DBE_RiscoVigen", "Mot_RiscoVigen"));
    DBE_RiscoObs = Campo("DBE_RiscoObs", "Mot_RiscoObs");
    auto* risco = new QGridLayout(GB_Risco);
    risco->addWidget(new QLabel(S("Data"), GB_Risco), 0, 0);
    risco->addWidget(DBE_RiscoData, 0, 1);
    risco->addWidget(new QLabel(S("Vigência"), GB_Risco), 0, 2);
    risco->addWidget(DBE_RiscoVigen, 0, 3);
    risco->addWidget(new QLabel(S("Obs"), GB_Risco), 1, 0);
    risco->addWidget(DBE_RiscoObs, 1, 1, 1, 3);

    GB_Agenda = ui::named(new QGroupBox(S("Agenda"), Conteudo), "GB_Agenda");
    DBM_Agenda = ui::named(new ui::DBMemo(GB_Agenda), "DBM_Agenda");
    DBM_Agenda->setDataSource(registro().fonte);
    DBM_Agenda->setDataField(S("Mot_Agenda"));
    DBM_Agenda->setReadOnly(true);
    (new QVBoxLayout(GB_Agenda))->addWidget(DBM_Agenda);

    auto* grade = new QGridLayout(Conteudo);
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
    for (const auto& [r, c] : pares) {
        if (r)
            grade->addWidget(r, i / 2, (i % 2) * 2);
        grade->addWidget(c, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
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

bool TF_Motorista::ConfereGravacao()
{
    db::Query& q = consulta();
    const QString cpf = FormataCPF(q.fieldByName(S("Mot_CPF")).asString(), q.fieldByName(S("Mot_PaisNome")).asString());
    if (cpf == QLatin1String("erro")) {
        // The validator's own text, shown as it stands.
        MD.execute(S("CPF - INVÁLIDO"), ui::mkError, PegaIdioma());
        return false;
    }
    q.fieldByName(S("Mot_CPF")).setAsString(cpf);
    return true;
}

// The state is not filled from the city.
void TF_Motorista::SB_CidadeClick()
{
    EscolheNaConsulta(S("cidade"), S("Cidade"), {{S("Mot_CidadeNome"), S("Ci_Nome")}, {S("Mot_CidadeCod"), S("Ci_Codigo")}});
}

void TF_Motorista::SB_PaisClick()
{
    EscolheNaConsulta(S("pais"), S("País"), {{S("Mot_PaisCod"), S("Codigo")}, {S("Mot_PaisNome"), S("Pais")}});
}

void TF_Motorista::DBCB_InativoClick()
{
    AvisaSeAlterando({S("Observação"), S("Motivo")}, S(" "), false);
}

void TF_Motorista::SB_AgendaClick()
{
    cadastro::AbreAgenda(*this, AgendaMotorista(), [](cadastro::TF_Cadastro& f) -> std::unique_ptr<QDialog> {
        return std::make_unique<TF_MotoristaAgenda>(static_cast<TF_Motorista&>(f));
    });
}
