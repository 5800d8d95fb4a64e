/*
 * Describes the seller registration as data and builds its edit form. RegistroVendedor() fills one
 * Registro with the query, searches, orders, list and export columns, checks and delete rules; the
 * form passes it to its base and then creates the controls. The description refers to controls by
 * object name, such as DBEdit1, so a control renamed in the constructor must be renamed there too.
 * The query, data source and mode are pointers into the session's data module, so whatever is
 * built from this description shares them.
 */
#include "registrations/U_Vendedor.h"

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

using cadastro::ColunaPesquisa;
using cadastro::Valor;

namespace {

} // namespace

cadastro::Registro RegistroVendedor()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyVendedor;
    r.fonte = &dm.DS_Vendedor;
    r.modo = &dm.ModoVendedor;
    r.tabela = u"Vendedor"_s;
    r.chave = u"Ve_Codigo"_s;
    r.selecao = {u"SELECT * from Vendedor"_s};
    r.campoNome = u"Ve_Fantasia"_s;
    r.controleNome = u"DBEdit1"_s;
    // The stamp of this table has no prefix.
    r.usuario = u"Usuario"_s;
    r.data = u"UsuData"_s;
    r.hora = u"UsuHora"_s;
    r.formatoData = u"dd/MM/yyyy"_s;
    r.formatoHora = u"HH:mm:ss"_s;

    r.tituloPesquisar = u"Pesquisar"_s;
    r.tituloOrdenar = u"Ordenar"_s;
    r.pesquisa = {
        ColunaPesquisa{u"Fantasia"_s, Valor::Prefixo, u"where Ve_Fantasia Like :Param"_s, u"fanta"_s, {}},
        ColunaPesquisa{u"Nome"_s, Valor::Prefixo, u"where Ve_Nome Like :Param"_s, u"nome"_s, {}},
        ColunaPesquisa{u"Todos"_s, Valor::Todos, u"where Ve_Codigo > 0 "_s, u"fanta"_s, {}},
    };
    r.pesquisaInicial = 2;
    r.ordens = {{u"Nome"_s, u"Order by Ve_Nome"_s}, {u"Fantasia"_s, u"Order by Ve_Fantasia"_s}};
    r.vida = cadastro::VidaConsulta::CadaPesquisa;
    r.fechaAoSair = true;

    // Ve_Empresa goes under the caption "Tipo" here, in the export and on the form, where
    // DBComboBox1 edits it.
    r.lista = {{u"Ve_Fantasia"_s, u"Fantasia"_s, 150, false},
               {u"Ve_Nome"_s, u"Nome"_s, 250, false},
               {u"Ve_Empresa"_s, u"Tipo"_s, 100, false}};
    r.localiza = {{u"fanta"_s, u"ve_fantasia"_s}, {u"nome"_s, u"ve_Nome"_s}};
    r.tituloLista = {u"Vendedor"_s, u"Procura"_s};
    r.excel = {{u"Ve_Fantasia"_s, u"Fantasia"_s, {}, 0}, {u"Ve_Nome"_s, u"Nome"_s, {}, 0},
               {u"Ve_Empresa"_s, u"Tipo"_s, {}, 0}};

    // The short name is both required and checked for duplicates. Both rules name DBEdit1, the
    // control the form binds to Ve_Fantasia.
    r.obrigatorios = {{u"Ve_Fantasia"_s, u"Fantasia"_s, u"DBEdit1"_s}};
    r.duplicidades = {cadastro::Duplicidade{u"Ve_Fantasia"_s, u"DBEdit1"_s}};
    // The sibling programs' sea-export bookings and air houses, clients as
    // export or import seller, and this system's processes and the users the
    // seller is linked to; counted before the right is tested.
    r.dependentes = {cadastro::contaPorCodigo("Reserva", "Re_Vendedor = :ppA", "Existem Registros para"),
                     cadastro::contaPorCodigo("Cliente", "Cl_VendExpo = :ppA or Cl_VendImpo = :ppA",
                                              "Existem Clientes para"),
                     cadastro::contaPorCodigo("A_House", "Ho_Vendedor = :ppA", "Existem Houses para"),
                     cadastro::contaPorCodigo("S_Servico", "Sv_VendCod = :ppA", "Existem Registros para"),
                     cadastro::contaPorCodigo("CadSenha", "VendCod = :ppA", "Existem Registros para")};
    r.direitos.excluirDepoisDosDependentes = true;
    // A new seller starts as active.
    r.valoresNovos = {{u"Ve_Inativo"_s, false}};
    r.focoDepois = u"DBEdit2"_s;
    return r;
}

// Controls are created first, then moved into their group boxes, then laid out by Linhas();
// pronto() comes last, when the form is complete.
TF_Vendedor::TF_Vendedor(QWidget* owner) : TF_Cadastro(RegistroVendedor(), owner)
{
    setObjectName(u"F_Vendedor"_s);
    setWindowTitle(u"Vendedor"_s);
    GroupBox1->setTitle(u"Alteração:"_s);

    DBEdit1 = Campo("DBEdit1", "Ve_Fantasia", ui::DBEdit::Upper);
    DBEdit2 = Campo("DBEdit2", "Ve_Nome");
    DBComboBox1 = new ui::DBComboBox(Conteudo);
    DBComboBox1->setObjectName(u"DBComboBox1"_s);
    // The combo box is bound by hand to the data source of the description, which is the
    // DS_Vendedor set in RegistroVendedor().
    DBComboBox1->setDataSource(registro().fonte);
    DBComboBox1->setDataField(u"Ve_Empresa"_s);

    // The layout looks unused but installs itself on the box. poe() reaches it through
    // g->layout(), which would be null without this step.
    auto grupo = [this](const char* name, const char* title) {
        auto* g = new QGroupBox(QString::fromUtf8(title), Conteudo);
        g->setObjectName(QString::fromUtf8(name));
        new QHBoxLayout(g);
        return g;
    };
    // Adds the widgets from left to right in the order given. The labels are created without a
    // parent, so setParent() is also what gives them an owner that will delete them.
    auto poe = [](QGroupBox* g, std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws) {
            w->setParent(g);
            g->layout()->addWidget(w);
        }
    };
    GroupBox2 = grupo("GroupBox2", "L C L:");
    DBEdit9 = Campo("DBEdit9", "Ve_Comis_TM");
    poe(GroupBox2, {new QLabel(u"Comissão"_s), DBEdit9, new QLabel(u"T/M"_s)});
    // The box has no column: what is typed here is never stored.
    GroupBox3 = grupo("GroupBox3", "F C L:");
    DBEdit8 = new QLineEdit;
    DBEdit8->setObjectName(u"DBEdit8"_s);
    DBEdit8->setReadOnly(true);
    poe(GroupBox3, {new QLabel(u"Comissão"_s), DBEdit8, new QLabel(u"%"_s), new QLabel(u"s/ Lucro Op."_s)});
    GroupBox4 = grupo("GroupBox4", "Sigla");
    DBEdit10 = Campo("DBEdit10", "Ve_TipoComissao", ui::DBEdit::Upper);
    poe(GroupBox4, {DBEdit10});
    DBEdit6 = Campo("DBEdit6", "Ve_Obs1");
    DBEdit7 = Campo("DBEdit7", "Ve_Obs2");
    DBCheckBox1 = Marca("DBCheckBox1", u"INATIVO"_s, "Ve_Inativo");

    // The order here is the order of the rows. A null caption is used where the group box or check
    // box carries its own text, and for the two note lines. The edits inside the group boxes are
    // not listed, since they are placed through their box.
    Linhas({{"Fantasia", DBEdit1},
            {"Nome", DBEdit2},
            {"Tipo:", DBComboBox1},
            {nullptr, GroupBox2},
            {nullptr, GroupBox3},
            {nullptr, GroupBox4},
            {nullptr, DBEdit6},
            {nullptr, DBEdit7},
            {nullptr, DBCheckBox1}});
    // Qt emits clicked for a user's click but not for setChecked(), so showing another seller's
    // stored value does not run the handler.
    connect(DBCheckBox1, &QCheckBox::clicked, this, ui::guard([this] { DBCheckBox1Click(); }));
    resize(560, 520);
    pronto();
}

// Runs for unticking as well as ticking and tests neither the box nor the form's mode itself; that
// is left to AvisaSeAlterando().
void TF_Vendedor::DBCheckBox1Click()
{
    AvisaSeAlterando({u"Observação"_s, u"Motivo"_s}, u" "_s, true);
}
