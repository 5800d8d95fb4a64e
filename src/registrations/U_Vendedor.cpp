#include "registrations/U_Vendedor.h"

#include "core/Session.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "registrations/U_DM_Cad1.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using cadastro::ColunaPesquisa;
using cadastro::Valor;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

cadastro::Registro RegistroVendedor()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyVendedor;
    r.fonte = &dm.DS_Vendedor;
    r.modo = &dm.ModoVendedor;
    r.tabela = S("Vendedor");
    r.chave = S("Ve_Codigo");
    r.selecao = {S("SELECT * from Vendedor")};
    r.campoNome = S("Ve_Fantasia");
    r.controleNome = S("DBEdit1");
    // The stamp of this table has no prefix.
    r.usuario = S("Usuario");
    r.data = S("UsuData");
    r.hora = S("UsuHora");
    r.formatoData = S("dd/MM/yyyy");
    r.formatoHora = S("HH:mm:ss");

    r.tituloPesquisar = S("Pesquisar");
    r.tituloOrdenar = S("Ordenar");
    r.pesquisa = {
        ColunaPesquisa{S("Fantasia"), Valor::Prefixo, S("where Ve_Fantasia Like :Param"), S("fanta"), {}},
        ColunaPesquisa{S("Nome"), Valor::Prefixo, S("where Ve_Nome Like :Param"), S("nome"), {}},
        ColunaPesquisa{S("Todos"), Valor::Todos, S("where Ve_Codigo > 0 "), S("fanta"), {}},
    };
    r.pesquisaInicial = 2;
    r.ordens = {{S("Nome"), S("Order by Ve_Nome")}, {S("Fantasia"), S("Order by Ve_Fantasia")}};
    r.vida = cadastro::VidaConsulta::CadaPesquisa;
    r.fechaAoSair = true;

    r.lista = {{S("Ve_Fantasia"), S("Fantasia"), 150, false},
               {S("Ve_Nome"), S("Nome"), 250, false},
               {S("Ve_Empresa"), S("Tipo"), 100, false}};
    r.localiza = {{S("fanta"), S("ve_fantasia")}, {S("nome"), S("ve_Nome")}};
    r.tituloLista = {S("Vendedor"), S("Procura")};
    r.excel = {{S("Ve_Fantasia"), S("Fantasia"), {}, 0}, {S("Ve_Nome"), S("Nome"), {}, 0},
               {S("Ve_Empresa"), S("Tipo"), {}, 0}};

    r.obrigatorios = {{S("Ve_Fantasia"), S("Fantasia"), S("DBEdit1")}};
    r.duplicidades = {cadastro::Duplicidade{S("Ve_Fantasia"), S("DBEdit1")}};
    // The sibling programs' sea-export bookings and air houses, and clients
    // as export or import seller; counted before the right is tested.
    r.dependentes = {cadastro::contaPorCodigo("Reserva", "Re_Vendedor = :ppA", "Existem Registros para"),
                     cadastro::contaPorCodigo("Cliente", "Cl_VendExpo = :ppA or Cl_VendImpo = :ppA",
                                              "Existem Clientes para"),
                     cadastro::contaPorCodigo("A_House", "Ho_Vendedor = :ppA", "Existem Houses para")};
    r.direitos.excluirDepoisDosDependentes = true;
    r.valoresNovos = {{S("Ve_Inativo"), false}};
    r.focoDepois = S("DBEdit2");
    return r;
}

TF_Vendedor::TF_Vendedor(QWidget* owner) : TF_Cadastro(RegistroVendedor(), owner)
{
    setObjectName(S("F_Vendedor"));
    setWindowTitle(S("Vendedor"));
    GroupBox1->setTitle(S("Alteração:"));

    DBEdit1 = Campo("DBEdit1", "Ve_Fantasia", ui::DBEdit::Upper);
    DBEdit2 = Campo("DBEdit2", "Ve_Nome");
    DBComboBox1 = new ui::DBComboBox(Conteudo);
    DBComboBox1->setObjectName(S("DBComboBox1"));
    DBComboBox1->setDataSource(registro().fonte);
    DBComboBox1->setDataField(S("Ve_Empresa"));

    auto grupo = [this](const char* name, const char* title) {
        auto* g = new QGroupBox(S(title), Conteudo);
        g->setObjectName(S(name));
        new QHBoxLayout(g);
        return g;
    };
    auto poe = [](QGroupBox* g, std::initializer_list<QWidget*> ws) {
        for (QWidget* w : ws) {
            w->setParent(g);
            g->layout()->addWidget(w);
        }
    };
    GroupBox2 = grupo("GroupBox2", "L C L:");
    DBEdit9 = Campo("DBEdit9", "Ve_Comis_TM");
    poe(GroupBox2, {new QLabel(S("Comissão")), DBEdit9, new QLabel(S("T/M"))});
    // The box has no column: what is typed here is never stored.
    GroupBox3 = grupo("GroupBox3", "F C L:");
    DBEdit8 = new QLineEdit;
    DBEdit8->setObjectName(S("DBEdit8"));
    DBEdit8->setReadOnly(true);
    poe(GroupBox3, {new QLabel(S("Comissão")), DBEdit8, new QLabel(S("%")), new QLabel(S("s/ Lucro Op."))});
    GroupBox4 = grupo("GroupBox4", "Sigla");
    DBEdit10 = Campo("DBEdit10", "Ve_TipoComissao", ui::DBEdit::Upper);
    poe(GroupBox4, {DBEdit10});
    DBEdit6 = Campo("DBEdit6", "Ve_Obs1");
    DBEdit7 = Campo("DBEdit7", "Ve_Obs2");
    DBCheckBox1 = Marca("DBCheckBox1", S("INATIVO"), "Ve_Inativo");

    Linhas({{"Fantasia", DBEdit1},
            {"Nome", DBEdit2},
            {"Tipo:", DBComboBox1},
            {nullptr, GroupBox2},
            {nullptr, GroupBox3},
            {nullptr, GroupBox4},
            {nullptr, DBEdit6},
            {nullptr, DBEdit7},
            {nullptr, DBCheckBox1}});
    connect(DBCheckBox1, &QCheckBox::clicked, this, ui::guard([this] { DBCheckBox1Click(); }));
    resize(560, 520);
    pronto();
}

void TF_Vendedor::DBCheckBox1Click()
{
    AvisaSeAlterando({S("Observação"), S("Motivo")}, S(" "), true);
}
