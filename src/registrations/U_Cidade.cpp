#include "registrations/U_Cidade.h"

#include "core/ChamaComum.h"
#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_Constantes.h"
#include "core/U_Funcao.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/U_DM_Cad1.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

using cadastro::ColunaExcel;
using cadastro::ColunaPesquisa;
using cadastro::Dependente;
using cadastro::Valor;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// The rows that name a city: clients, and the airports, air masters (through
// their airports) and air houses of the air-freight program.
std::vector<Dependente> dependentesCidade()
{
    return {
        Dependente{{S("SELECT COUNT(1)cont from Cliente"), S("where Cl_CodCidade = :ppCd")},
                   S("ppCd"),
                   {S("Existem Clientes para")}},
        Dependente{{S("SELECT COUNT(1)cont from A_Aeroporto"), S("where Ae_CidCod = :ppCd")},
                   S("ppCd"),
                   {S("Existe(m)"), S("Aeroportos"), S("Para")}},
        Dependente{{S("SELECT COUNT(1)cont from A_Master"),
                    S("where Ma_AeroOri in (select Ae_Codigo from A_Aeroporto"),
                    S("where Ae_CidCod = :ppCd) or Ma_AeroDes in (select Ae_Codigo from A_Aeroporto"),
                    S("where Ae_CidCod = :ppCd)")},
                   S("ppCd"),
                   {S("Existem Masters para")}},
        cadastro::contaPorCodigo("A_House", "Ho_FinalDest = :ppA", "Existem Houses para"),
    };
}

} // namespace

cadastro::Registro RegistroCidade()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyCidade;
    r.fonte = &dm.DS_Cidade;
    r.modo = &dm.ModoCidade;
    r.tabela = S("Cidade");
    r.chave = S("Ci_Codigo");
    r.selecao = {S("SELECT * from Cidade")};
    r.campoNome = S("Ci_Nome");
    r.controleNome = S("DBEdit1");
    r.usuario = S("Ci_Usuario");
    r.data = S("Ci_UsuData");
    r.hora = S("Ci_UsuHora");
    r.formatoData = S("dd/MM/yyyy");
    r.formatoHora = S("HH:mm:ss");

    // A country is searched by its code, so two countries whose names begin
    // alike never mix.
    r.pesquisa = {
        ColunaPesquisa{S("Nome"), Valor::Prefixo, S("where Ci_Nome Like :Param"), S("Nome"), {}},
        ColunaPesquisa{S("Estado"), Valor::Prefixo, S("where Ci_Estado Like :Param"), S("Estado"), {}},
        ColunaPesquisa{S("País"), Valor::Codigo, S("where Ci_PaisCod = :Param"), S("Pais"), EscolhePais},
        ColunaPesquisa{S("Todos"), Valor::Todos, S("where Ci_Codigo > 0 "), S("Nome"), {}},
    };
    r.tituloPesquisar = S("Pesquisar");
    r.pesquisaInicial = 3;
    r.ordemFixa = S("Order by Ci_Nome");
    r.contagem = cadastro::Contagem::Total;
    r.vida = cadastro::VidaConsulta::CadaPesquisa;
    r.separadorPesquisa = S(": ");

    r.lista = {{S("Ci_Nome"), S("Nome"), 220, false},
               {S("Ci_Estado"), S("Estado"), 60, false},
               {S("Ci_PaisNome"), S("País"), 180, false}};
    r.localiza = {{S("Nome"), S("Ci_Nome")}, {S("Estado"), S("Ci_Estado")}, {S("Pais"), S("Ci_PaisNome")}};
    r.respostaConfirma = S("OK");
    r.tituloLista = {S("Cidade"), S("Procura")};
    r.excel = {ColunaExcel{S("Ci_Nome"), S("Nome"), {}, 0}, ColunaExcel{S("Ci_Estado"), S("Estado"), {}, 0},
               ColunaExcel{S("Ci_PaisNome"), S("País"), {}, 3}};

    r.obrigatorios = {{S("Ci_Nome"), S("Nome"), S("DBEdit1")}, {S("Ci_PaisNome"), S("País"), S("DBEdit5")}};
    r.duplicidades = {cadastro::Duplicidade{S("Ci_Nome"), S("DBEdit1")}};
    r.dependentes = dependentesCidade();
    r.rodapeRecusa = S("Não é possível deletar.");
    r.chaveHistorico = S("U_Cidade");
    r.referenciaHistorico = S("Ci_Nome");
    r.cartaoUsuario = true;
    r.focoDepois = S("DBEdit1");
    return r;
}

TF_Cidade::TF_Cidade(QWidget* owner) : TF_Cadastro(RegistroCidade(), owner), DBE_Usu(DBE_Usuario)
{
    setObjectName(S("F_Cidade"));
    setWindowTitle(S("Cidade"));

    DBEdit1 = Campo("DBEdit1", "Ci_Nome", ui::DBEdit::Upper);
    L_Estado = ui::named(new QLabel(S("Estado"), Conteudo), "L_Estado");
    DBEdit2 = Campo("DBEdit2", "Ci_Estado", ui::DBEdit::Upper);
    DBEdit2->setMaxLength(3);
    SB_Pais = ui::textButton(Conteudo, "SB_Pais", S("País"), S("Escolher o País"));
    DBEdit5 = Campo("DBEdit5", "Ci_PaisNome");
    DBEdit5->setReadOnly(true); // the country comes only from the lookup

    auto* grade = new QGridLayout(Conteudo);
    grade->addWidget(new QLabel(S("Nome"), Conteudo), 0, 0);
    grade->addWidget(DBEdit1, 0, 1);
    grade->addWidget(L_Estado, 1, 0);
    grade->addWidget(DBEdit2, 1, 1, Qt::AlignLeft);
    grade->addWidget(SB_Pais, 2, 0);
    grade->addWidget(DBEdit5, 2, 1);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(3, 1);
    DBEdit2->setFixedWidth(60);

    connect(SB_Pais, &QToolButton::clicked, this, ui::guard([this] { SB_PaisClick(); }));
    resize(480, 280);
    pronto();
}

void TF_Cidade::showEvent(QShowEvent* event)
{
    // The installation's edition decides the word for the state: some
    // editions keep districts instead of states.
    if (!mostrado_) {
        mostrado_ = true;
        if (session().constantes().EdTemp == QLatin1String("QZ_PAR"))
            L_Estado->setText(Tr(S("Distrito")));
    }
    TF_Cadastro::showEvent(event);
}

void TF_Cidade::SB_PaisClick()
{
    QString codigo, nome;
    if (!EscolheEditando(EscolhePais, codigo, nome))
        return;
    db::Query& q = consulta();
    q.fieldByName(S("Ci_PaisCod")).setAsInteger(codigo.toInt());
    q.fieldByName(S("Ci_PaisNome")).setAsString(nome);
}
