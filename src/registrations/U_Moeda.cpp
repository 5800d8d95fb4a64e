#include "registrations/U_Moeda.h"

#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_Funcao.h"
#include "core/U_Msg.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/U_DM_Cad1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

using cadastro::ColunaExcel;
using cadastro::ColunaPesquisa;
using cadastro::DBNavigator;
using cadastro::Valor;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

// Currencies the rest of the system finds by name or symbol: while such a
// row is edited neither can change.
bool MoedaFixa(const QString& nome, const QString& sigla)
{
    static const QStringList nomes{S("REAL"), S("DOLAR"), S("EURO")};
    static const QStringList siglas{S("R$"), S("USD"), S("$"), S("EUR"), S("US$")};
    return nomes.contains(nome) || siglas.contains(sigla);
}

// The four role flags: a row carries at most one of them.
const char* const kMarcas[] = {"Mo_Local", "Mo_Dolar", "Mo_Euro", "Mo_Inativo"};

} // namespace

cadastro::Registro RegistroMoeda()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyMoeda;
    r.fonte = &dm.DS_Moeda;
    r.modo = &dm.ModoMoeda;
    r.tabela = S("A_Moeda");
    r.chave = S("Mo_Codigo");
    r.selecao = {S("SELECT Mo_Codigo, Mo_Nome, Mo_Sigla, Mo_CodInternac, Pais,"),
                 S("Mo_CodPais, Mo_Inativo, Mo_Usuario, Mo_UsuData, Mo_UsuHora,"),
                 S("Mo_Local, Mo_Dolar, Mo_Euro, Mo_CodSisCarga"), S("from A_Moeda"),
                 S("LEFT OUTER JOIN Bandeira ON Mo_Codpais = Codigo")};
    r.campoNome = S("Mo_Nome");
    r.controleNome = S("DBENomeMoeda");
    r.usuario = S("Mo_Usuario");
    r.data = S("Mo_UsuData");
    r.hora = S("Mo_UsuHora");
    r.formatoHora = S("HH:mm:ss");

    ColunaPesquisa sigla{S("Sigla"), Valor::Prefixo, S("where Mo_Sigla Like :Param"), S("sigla"), {}};
    sigla.aceitaVazio = true;
    r.pesquisa = {
        ColunaPesquisa{S("Nome"), Valor::Prefixo, S("where Mo_Nome Like :Param"), S("nome"), {}},
        sigla,
        ColunaPesquisa{S("País"), Valor::Codigo, S("where Mo_CodPais = :Param"), S("pais"), EscolhePais},
        ColunaPesquisa{S("Todos"), Valor::Todos, S("where Mo_Codigo > 0 "), QString(), {}},
    };
    r.pesquisaInicial = 3;
    r.ordens = {{S("Nome"), S("Order by Mo_Nome")}, {S("Sigla"), S("Order by Mo_Sigla")}};
    r.ordemInicial = 0;
    r.vida = cadastro::VidaConsulta::CadaPesquisa;
    r.incluirInsere = false;
    r.separadorPesquisa = S(": ");
    r.separadorOrdem = S(" ");

    r.lista = {{S("Mo_Sigla"), S("Sigla"), 70, false},
               {S("Mo_Nome"), S("Nome"), 220, false},
               {S("Pais"), S("País"), 200, false}};
    r.localiza = {{S("nome"), S("Mo_Nome")}, {S("sigla"), S("Mo_Sigla")}, {S("pais"), S("Pais")}};
    r.tituloLista = {S("Moeda"), S("Procura")};
    r.excel = {ColunaExcel{S("Mo_Sigla"), S("Sigla"), {}, 0}, ColunaExcel{S("Mo_Nome"), S("Nome"), {}, 0},
               ColunaExcel{S("Pais"), S("País"), {}, 0}};
    r.direitos.excel.clear(); // the currency list is exported without a right
    r.direitos.excluir.clear();

    // The country is required too; it is tested on the name the form shows
    // (ConfereGravacao), after these.
    r.obrigatorios = {{S("Mo_Nome"), S("Nome"), S("DBENomeMoeda")}, {S("Mo_Sigla"), S("Sigla"), S("DBESiglaMoeda")}};
    r.duplicidades = {cadastro::Duplicidade{S("Mo_Nome"), S("DBENomeMoeda")},
                      cadastro::Duplicidade{S("Mo_Sigla"), S("DBESiglaMoeda"), {S("Sigla"), S("já existe")}}};
    // Currencies are never deleted.
    r.botoes = {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbPost, DBNavigator::nbCancel};
    r.valoresNovos = {{S("Mo_Inativo"), false}, {S("Mo_Local"), false}, {S("Mo_Dolar"), false}, {S("Mo_Euro"), false}};
    r.editarExigeRegistro = true;
    r.focoDepois = S("DBEdit5");
    r.fechaAoSair = true;
    return r;
}

TF_Moeda::TF_Moeda(QWidget* owner) : TF_Cadastro(RegistroMoeda(), owner)
{
    setObjectName(S("F_Moeda"));
    setWindowTitle(S("Moeda"));

    DBENomeMoeda = Campo("DBENomeMoeda", "Mo_Nome", ui::DBEdit::Upper);
    DBESiglaMoeda = Campo("DBESiglaMoeda", "Mo_Sigla", ui::DBEdit::Upper);
    DBEdit5 = Campo("DBEdit5", "Mo_CodInternac", ui::DBEdit::Upper);
    Label3 = ui::named(new QLabel(S("Código Internacional"), Conteudo), "Label3");
    E_Pais = ui::named(new QLineEdit(Conteudo), "E_Pais");
    E_Pais->setReadOnly(true);
    ImgPais = ui::named(new QLabel(Conteudo), "ImgPais");
    ImgPais->setFixedSize(60, 34);
    ImgPais->setFrameShape(QFrame::StyledPanel);
    ImgPais->setAlignment(Qt::AlignCenter);
    SB_PaisInc = ui::textButton(Conteudo, "SB_PaisInc", S("País"), S("Definir País"));
    DBCB_Local = Marca("DBCB_Local", S("Nacional"), "Mo_Local");
    DBCB_Dolar = Marca("DBCB_Dolar", S("USD"), "Mo_Dolar");
    DBCB_Euro = Marca("DBCB_Euro", S("EUR"), "Mo_Euro");
    DBCB_Inativo = Marca("DBCB_Inativo", S("INATIVO"), "Mo_Inativo");

    auto* grade = new QGridLayout(Conteudo);
    grade->addWidget(new QLabel(S("Nome"), Conteudo), 0, 0);
    grade->addWidget(DBENomeMoeda, 0, 1, 1, 2);
    grade->addWidget(new QLabel(S("Sigla"), Conteudo), 1, 0);
    grade->addWidget(DBESiglaMoeda, 1, 1);
    grade->addWidget(Label3, 2, 0);
    grade->addWidget(DBEdit5, 2, 1);
    grade->addWidget(SB_PaisInc, 3, 0);
    auto* pais = new QHBoxLayout;
    pais->addWidget(E_Pais, 1);
    pais->addWidget(ImgPais);
    grade->addLayout(pais, 3, 1, 1, 2);
    auto* marcas = new QHBoxLayout;
    for (ui::DBCheckBox* m : {DBCB_Local, DBCB_Dolar, DBCB_Euro, DBCB_Inativo})
        marcas->addWidget(m);
    marcas->addStretch();
    grade->addLayout(marcas, 4, 0, 1, 3);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(5, 1);

    connect(SB_PaisInc, &QToolButton::clicked, this, ui::guard([this] { SB_PaisIncClick(); }));
    ui::DBCheckBox* const caixas[] = {DBCB_Local, DBCB_Dolar, DBCB_Euro, DBCB_Inativo};
    for (int i = 0; i < 4; ++i)
        connect(caixas[i], &QCheckBox::clicked, this,
                ui::guard([this, m = caixas[i], campo = kMarcas[i]] { MarcaClick(m, campo); }));
    resize(520, 380);
    pronto();
}

void TF_Moeda::showEvent(QShowEvent* event)
{
    TF_Cadastro::showEvent(event);
    if (!shownMoeda_) {
        shownMoeda_ = true;
        ui::runGuarded([this] { FormShowMoeda(); });
    }
}

void TF_Moeda::FormShowMoeda()
{
    Label3->setText(Tr(S("Código")) + S(" ") + Tr(S("Internacional")));
}

void TF_Moeda::MostraPaisMoeda()
{
    ImgPais->clear();
    E_Pais->clear();
    db::Query& q = consulta();
    const bool temLinha = q.active() && (!Navegando() || !q.isEmpty()); // a new row of an empty result too
    const int pais = temLinha ? q.fieldByName(S("Mo_CodPais")).asInteger() : 0;
    db::Query& busca = session().geral().qyBusca;
    busca.close();
    busca.SQL = QStringList{S("SELECT Codigo, Bandeira, Pais from Bandeira"), S("where Codigo = :pp1")};
    busca.paramByName(S("pp1")).setAsInteger(pais);
    busca.open();
    if (!busca.isEmpty() && busca.fieldByName(S("Codigo")).asInteger() > 0) {
        QPixmap pm;
        if (pm.loadFromData(busca.fieldByName(S("Bandeira")).value().toByteArray()))
            ImgPais->setPixmap(
                pm.scaled(ImgPais->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        E_Pais->setText(busca.fieldByName(S("Pais")).asString());
    }
    busca.close();
}

void TF_Moeda::MarcaClick(ui::DBCheckBox* marcada, const char* campoMarcado)
{
    db::Query& q = consulta();
    if (Navegando() || !q.active() || !marcada->isChecked())
        return;
    for (const char* campo : kMarcas)
        if (qstrcmp(campo, campoMarcado) != 0)
            q.fieldByName(S(campo)).setAsBoolean(false);
}

void TF_Moeda::SB_PaisIncClick()
{
    if (Navegando()) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    QString codigo, nome;
    if (EscolhePais(this, codigo, nome)) {
        db::Query& q = consulta();
        q.fieldByName(S("Mo_CodPais")).setAsInteger(codigo.toInt());
        // One active currency per country. The row itself is left out: giving
        // a currency the country it already has is no second currency. A
        // flag never set reads as false, so such a row counts as active.
        db::Query& busca = session().geral().qyBusca;
        busca.close();
        busca.SQL = QStringList{S("SELECT Mo_Codigo from A_Moeda"), S("where Mo_CodPais = :pp1"),
                                S("and (Mo_Inativo = :pp2 or Mo_Inativo IS NULL)"), S("and Mo_Codigo <> :pp3")};
        busca.paramByName(S("pp1")).setAsInteger(codigo.toInt());
        busca.paramByName(S("pp2")).setAsBoolean(false);
        busca.paramByName(S("pp3")).setAsInteger(CodigoAtual());
        busca.open();
        const bool existe = !busca.isEmpty();
        busca.close();
        if (existe) {
            q.fieldByName(S("Mo_CodPais")).setAsInteger(0);
            MD.execute(Tr(S("Este conjunto já existe")) + S(":  ") + Tr(S("Moeda")) + S("/") + Tr(S("País")),
                       ui::mkInformation, PegaIdioma());
        }
    }
    MostraPaisMoeda();
}

bool TF_Moeda::ConfereGravacao()
{
    if (E_Pais->text().trimmed().isEmpty()) {
        MD.execute(Tr(S("Necessário")) + S(" ") + Tr(S("País")), ui::mkInformation, PegaIdioma());
        E_Pais->setFocus();
        return false;
    }
    return ConfereMarcasMoeda();
}

bool TF_Moeda::ConfereMarcasMoeda()
{
    db::Query& q = consulta();
    db::Query& busca = session().geral().qyBusca;
    const int codigo = CodigoAtual();
    auto existe = [&](const QStringList& sql, const QVariant& valor) {
        busca.close();
        busca.SQL = sql;
        busca.paramByName(S("pp1")).setValue(valor);
        busca.paramByName(S("pp2")).setAsInteger(codigo);
        busca.open();
        const bool achou = !busca.isEmpty();
        busca.close();
        return achou;
    };
    bool ok = true;
    struct Papel {
        const char* campo;
        QString mensagem;
    };
    const Papel papeis[] = {
        {"Mo_Local", Tr(S("Já Existe")) + S(" ") + Tr(S("Moeda")) + S(" ") + Tr(S("Local"))},
        {"Mo_Dolar", Tr(S("Já Existe")) + S(" ") + Tr(S("Moeda")) + S(" USD")},
        {"Mo_Euro", Tr(S("Já Existe")) + S(" ") + Tr(S("Moeda")) + S(" EUR")},
    };
    for (const Papel& p : papeis) {
        const db::Field marca = q.fieldByName(S(p.campo));
        if (!marca.asBoolean())
            continue;
        // The column is one of the fixed list above, never a typed text.
        if (existe({S("SELECT Mo_Codigo from A_Moeda"),
                    S("where ") + S(p.campo) + S(" = :pp1 and Mo_Codigo <> :pp2")},
                   true)) {
            MD.execute(p.mensagem, ui::mkInformation, PegaIdioma());
            marca.setAsBoolean(false);
            ok = false;
        }
    }
    // An empty code is no code: it is stored as NULL and shared by any number of rows.
    const QString internacional = q.fieldByName(S("Mo_CodInternac")).asString();
    if (!internacional.isEmpty()
        && existe({S("SELECT Mo_Codigo from A_Moeda"), S("where Mo_CodInternac = :pp1"), S("and   Mo_Codigo <> :pp2")},
                  internacional)) {
        MD.execute(Label3->text() + S("  ") + Tr(S("já existe")), ui::mkInformation, PegaIdioma());
        ok = false;
    }
    return ok;
}

void TF_Moeda::DepoisDaAcao(DBNavigator::Button button)
{
    DBENomeMoeda->setEnabled(true);
    DBESiglaMoeda->setEnabled(true);
    if (button == DBNavigator::nbEdit && consulta().state() == db::DsState::Edit
        && MoedaFixa(DBENomeMoeda->text(), DBESiglaMoeda->text())) {
        DBENomeMoeda->setEnabled(false);
        DBESiglaMoeda->setEnabled(false);
    }
}
