/*
 * Describes the city registration once, in RegistroCidade(), and builds the city edit form from
 * that description. The description ties table Cidade to the shared query, data source and mode of
 * the session's TDM_Cad1, and lists the searches, columns, required fields and tables that refer
 * to a city. The form adds the bound fields and the country button, whose handler writes code and
 * name of the country into the same query. Control names in the description are plain strings that
 * must match those the form's constructor gives its fields.
 */
#include "registrations/U_Cidade.h"

#include "lookups/LookupDialogs.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;

using cadastro::ColunaExcel;
using cadastro::ColunaPesquisa;
using cadastro::Dependente;
using cadastro::Valor;

namespace {

// The rows that name a city: clients, the airports, air masters (through
// their airports) and air houses of the air-freight program, and this
// system's suppliers, drivers and vehicles (where kept and the owner's city).
std::vector<Dependente> dependentesCidade()
{
    // In the first three entries the parameter name is given beside the SQL and has to be the one
    // the SQL uses; the others pass contaPorCodigo a condition on :ppA. An air master stores
    // airports, not cities, so it is reached through A_Aeroporto, by origin or destination. The
    // "or" counts a row once: a vehicle with city 12 in both of its columns adds 1, not 2.
    return {
        Dependente{{u"SELECT COUNT(1)cont from Cliente"_s, u"where Cl_CodCidade = :ppCd"_s},
                   u"ppCd"_s,
                   {u"Existem Clientes para"_s}},
        Dependente{{u"SELECT COUNT(1)cont from A_Aeroporto"_s, u"where Ae_CidCod = :ppCd"_s},
                   u"ppCd"_s,
                   {u"Existe(m)"_s, u"Aeroportos"_s, u"Para"_s}},
        Dependente{{u"SELECT COUNT(1)cont from A_Master"_s,
                    u"where Ma_AeroOri in (select Ae_Codigo from A_Aeroporto"_s,
                    u"where Ae_CidCod = :ppCd) or Ma_AeroDes in (select Ae_Codigo from A_Aeroporto"_s,
                    u"where Ae_CidCod = :ppCd)"_s},
                   u"ppCd"_s,
                   {u"Existem Masters para"_s}},
        cadastro::contaPorCodigo("A_House", "Ho_FinalDest = :ppA", "Existem Houses para"),
        cadastro::contaPorCodigo("Fornecedor", "Fo_CidadeCod = :ppA", "Existem Registros para"),
        cadastro::contaPorCodigo("S_Motorista", "Mot_CidadeCod = :ppA", "Existem Registros para"),
        cadastro::contaPorCodigo("S_Veiculo", "Vei_CidadeCod = :ppA or Vei_Prop_CidCod = :ppA",
                                 "Existem Registros para"),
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
    r.tabela = u"Cidade"_s;
    r.chave = u"Ci_Codigo"_s;
    r.selecao = {u"SELECT * from Cidade"_s};
    r.campoNome = u"Ci_Nome"_s;
    r.controleNome = u"DBEdit1"_s;
    r.usuario = u"Ci_Usuario"_s;
    r.data = u"Ci_UsuData"_s;
    r.hora = u"Ci_UsuHora"_s;
    r.formatoData = u"dd/MM/yyyy"_s;
    r.formatoHora = u"HH:mm:ss"_s;

    // A country is searched by its code, so two countries whose names begin
    // alike never mix.
    r.pesquisa = {
        ColunaPesquisa{u"Nome"_s, Valor::Prefixo, u"where Ci_Nome Like :Param"_s, u"Nome"_s, {}},
        ColunaPesquisa{u"Estado"_s, Valor::Prefixo, u"where Ci_Estado Like :Param"_s, u"Estado"_s, {}},
        ColunaPesquisa{u"País"_s, Valor::Codigo, u"where Ci_PaisCod = :Param"_s, u"Pais"_s, EscolhePais},
        ColunaPesquisa{u"Todos"_s, Valor::Todos, u"where Ci_Codigo > 0 "_s, u"Nome"_s, {}},
    };
    r.tituloPesquisar = u"Pesquisar"_s;
    r.pesquisaInicial = 3;
    r.ordemFixa = u"Order by Ci_Nome"_s;
    r.contagem = cadastro::Contagem::Total;
    r.vida = cadastro::VidaConsulta::CadaPesquisa;
    r.separadorPesquisa = u": "_s;

    r.lista = {{u"Ci_Nome"_s, u"Nome"_s, 220, false},
               {u"Ci_Estado"_s, u"Estado"_s, 60, false},
               {u"Ci_PaisNome"_s, u"País"_s, 180, false}};
    r.localiza = {{u"Nome"_s, u"Ci_Nome"_s}, {u"Estado"_s, u"Ci_Estado"_s}, {u"Pais"_s, u"Ci_PaisNome"_s}};
    r.respostaConfirma = u"OK"_s;
    r.tituloLista = {u"Cidade"_s, u"Procura"_s};
    r.excel = {ColunaExcel{u"Ci_Nome"_s, u"Nome"_s, {}, 0}, ColunaExcel{u"Ci_Estado"_s, u"Estado"_s, {}, 0},
               ColunaExcel{u"Ci_PaisNome"_s, u"País"_s, {}, 3}};

    // The country is required by its name, the column shown in DBEdit5. That box is read-only, so
    // in this form the user meets the rule only by picking a country with SB_Pais.
    r.obrigatorios = {{u"Ci_Nome"_s, u"Nome"_s, u"DBEdit1"_s}, {u"Ci_PaisNome"_s, u"País"_s, u"DBEdit5"_s}};
    r.duplicidades = {cadastro::Duplicidade{u"Ci_Nome"_s, u"DBEdit1"_s}};
    r.dependentes = dependentesCidade();
    r.rodapeRecusa = u"Não é possível deletar."_s;
    r.chaveHistorico = u"U_Cidade"_s;
    r.referenciaHistorico = u"Ci_Nome"_s;
    r.cartaoUsuario = true;
    r.focoDepois = u"DBEdit1"_s;
    return r;
}

// The base class is constructed before the members, so DBE_Usu, which can't be set later, copies
// the pointer the base constructor left in DBE_Usuario.
TF_Cidade::TF_Cidade(QWidget* owner) : TF_Cadastro(RegistroCidade(), owner), DBE_Usu(DBE_Usuario)
{
    setObjectName(u"F_Cidade"_s);
    setWindowTitle(u"Cidade"_s);

    DBEdit1 = Campo("DBEdit1", "Ci_Nome", ui::DBEdit::Upper);
    L_Estado = ui::named(new QLabel(u"Estado"_s, Conteudo), "L_Estado");
    DBEdit2 = Campo("DBEdit2", "Ci_Estado", ui::DBEdit::Upper);
    DBEdit2->setMaxLength(3);
    SB_Pais = ui::textButton(Conteudo, "SB_Pais", u"País"_s, u"Escolher o País"_s);
    DBEdit5 = Campo("DBEdit5", "Ci_PaisNome");
    DBEdit5->setReadOnly(true); // the country comes only from the lookup

    auto* grade = new QGridLayout(Conteudo);
    grade->addWidget(new QLabel(u"Nome"_s, Conteudo), 0, 0);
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

// Only the caption changes: the field stays bound to Ci_Estado, and RegistroCidade() goes on using
// "Estado" for the search, the list and the Excel column.
void TF_Cidade::FormShow()
{
    // The installation's edition decides the word for the state: some
    // editions keep districts instead of states.
    if (session().constantes().EdTemp == QLatin1String("QZ_PAR"))
        L_Estado->setText(Tr(u"Distrito"_s));
    TF_Cadastro::FormShow();
}

void TF_Cidade::SB_PaisClick()
{
    QString codigo, nome;
    // Without a chosen country the record is left untouched.
    if (!EscolheEditando(EscolhePais, codigo, nome))
        return;
    db::Query& q = consulta();
    // Code and name are written together because the row keeps both: the country search compares
    // Ci_PaisCod, while the list and the form show Ci_PaisNome. Changing one alone would make them
    // disagree.
    q.fieldByName(u"Ci_PaisCod"_s).setAsInteger(codigo.toInt());
    q.fieldByName(u"Ci_PaisNome"_s).setAsString(nome);
}
