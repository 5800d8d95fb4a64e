#include "registrations/U_Pais.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Funcao.h"

#include <QBuffer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <utility>

using namespace Qt::StringLiterals;

using cadastro::ColunaPesquisa;
using cadastro::Valor;

namespace {

// The rows that hold a country's code. Besides the sibling programs'
// consolidations and agents, clients and cities, this system's own suppliers,
// drivers, currencies and ports store it: a country any of them uses is
// not deleted, so that no row is left pointing at a country that is gone.
std::vector<cadastro::Dependente> dependentesPais()
{
    return {
        cadastro::contaPorCodigo("ConsoImp", "Ci_Bandeira = :ppA", "Existem Masters para"),
        cadastro::contaPorCodigo("Cliente", "Cl_Pais = :ppA", "Existem Clientes para"),
        cadastro::contaPorCodigo("Agente", "Ag_Pais = :ppA", "Existem Registros para"),
        cadastro::contaPorCodigo("Cidade", "Ci_PaisCod = :ppA", "Existem Registros para"),
        cadastro::contaPorCodigo("Fornecedor", "Fo_PaisCod = :ppA", "Existem Fornecedores para"),
        cadastro::contaPorCodigo("S_Motorista", "Mot_PaisCod = :ppA", "Existem Motoristas para"),
        cadastro::contaPorCodigo("A_Moeda", "Mo_CodPais = :ppA", "Existem Moedas para"),
        cadastro::contaPorCodigo("Portos", "Po_Pais = :ppA", "Existem Portos para"),
    };
}

using ui::named;

} // namespace

cadastro::Registro RegistroPais()
{
    TDM_Cad1& dm = session().cad1();
    cadastro::Registro r;
    r.consulta = &dm.qyBandeira;
    r.fonte = &dm.DS_Bandeira;
    r.modo = &dm.ModoBandeira;
    r.tabela = u"Bandeira"_s;
    r.chave = u"Codigo"_s;
    r.selecao = {u"SELECT * from Bandeira"_s};
    r.campoNome = u"Pais"_s;
    r.controleNome = u"DBE_Pais"_s;
    r.usuario = u"Pa_Usuario"_s;
    r.data = u"Pa_Data"_s;
    r.hora = u"Pa_Hora"_s;

    r.pesquisa = {
        ColunaPesquisa{u"País"_s, Valor::Prefixo, u"where Pais Like :Param"_s, u"Pais"_s, {}},
        ColunaPesquisa{u"Capital"_s, Valor::Prefixo, u"where Capital Like :Param"_s, u"Capital"_s, {}},
        ColunaPesquisa{u"Todos"_s, Valor::Todos, u"where Codigo > 0 "_s, u"Pais"_s, {}},
    };
    r.pesquisaInicial = 2;
    r.ordens = {{u"País"_s, u"Order by Pais"_s}, {u"Capital"_s, u"Order by Capital"_s}};
    r.ordemInicial = 0;

    r.lista = {{u"Pais"_s, u"País"_s, 200, false}, {u"Pa_Sigla"_s, u"Sunamam"_s, 70, true},
               {u"Capital"_s, u"Capital"_s, 200, false}};
    r.localiza = {{u"Pais"_s, u"Pais"_s}, {u"Capital"_s, u"Capital"_s}};
    r.excel = {{u"Pais"_s, u"País"_s, {}, 0}, {u"Pa_Sigla"_s, u"Sigla"_s, {}, 0}, {u"Capital"_s, u"Capital"_s, {}, 0}};

    r.obrigatorios = {{u"Pais"_s, u"País"_s, u"DBE_Pais"_s}};
    r.duplicidades = {cadastro::Duplicidade{u"Pais"_s, u"DBE_Pais"_s}};
    r.dependentes = dependentesPais();
    return r;
}

const QByteArray& TF_Pais::BandeiraBranca()
{
    static const QByteArray bytes = [] {
        QImage image(38, 20, QImage::Format_RGB888);
        image.fill(Qt::white);
        QByteArray b;
        QBuffer buffer(&b);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        return b;
    }();
    return bytes;
}

TF_Pais::TF_Pais(QWidget* owner) : TF_Cadastro(RegistroPais(), owner)
{
    setObjectName(QStringLiteral("F_Pais"));
    setWindowTitle(QStringLiteral("País"));
    db::DataSource* ds = registro().fonte;

    auto campo = [&](const char* name, const char* field, ui::DBEdit::CharCase charCase = ui::DBEdit::Normal) {
        auto* e = named(new ui::DBEdit(Conteudo), name);
        e->setDataSource(ds);
        e->setDataField(QString::fromUtf8(field));
        e->setCharCase(charCase);
        return e;
    };
    auto rotulo = [&](const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); };

    DBE_Pais = campo("DBE_Pais", "Pais", ui::DBEdit::Upper);
    DBE_Capital = campo("DBE_Capital", "Capital");
    DBE_Lingua = campo("DBE_Lingua", "Lingua");
    DBE_Moeda = campo("DBE_Moeda", "Moeda");
    DBE_OrgPolitica = campo("DBE_OrgPolitica", "OrgPolitica");
    DBE_Area = campo("DBE_Area", "Area");
    DBE_Populacao = campo("DBE_Populacao", "Populacao");
    DBE_Sigla = campo("DBE_Sigla", "Pa_Sigla");
    DBE_Sigla->setMaxLength(2);

    DBImage1 = named(new QLabel(Conteudo), "DBImage1");
    DBImage1->setFixedSize(60, 34);
    DBImage1->setFrameShape(QFrame::StyledPanel);
    DBImage1->setAlignment(Qt::AlignCenter);
    Im_Branco = named(new QLabel(this), "Im_Branco");
    Im_Branco->setVisible(false);
    {
        QPixmap branco;
        branco.loadFromData(BandeiraBranca());
        Im_Branco->setPixmap(branco);
    }

    GB_ISO = named(new QGroupBox(u"ISO 3166"_s, Conteudo), "GB_ISO");
    DBE_SA2 = campo("DBE_SA2", "Pa_SA2", ui::DBEdit::Upper);
    DBE_SA2->setMaxLength(2);
    DBE_SA3 = campo("DBE_SA3", "Pa_SA3", ui::DBEdit::Upper);
    DBE_Num = campo("DBE_Num", "Pa_Num", ui::DBEdit::Upper);
    auto* iso = new QGridLayout(GB_ISO);
    iso->addWidget(rotulo("Sigla A2", GB_ISO), 0, 0);
    iso->addWidget(rotulo("Sigla A3", GB_ISO), 0, 1);
    iso->addWidget(rotulo("Número", GB_ISO), 0, 2);
    for (ui::DBEdit* e : {DBE_SA2, DBE_SA3, DBE_Num})
        e->setParent(GB_ISO);
    iso->addWidget(DBE_SA2, 1, 0);
    iso->addWidget(DBE_SA3, 1, 1);
    iso->addWidget(DBE_Num, 1, 2);

    GB_Codigo = named(new QGroupBox(u"Código:"_s, Conteudo), "GB_Codigo");
    DBE_Mercante = campo("DBE_Mercante", "Pa_Mercante");
    DBE_Mercante->setParent(GB_Codigo);
    auto* codigo = new QGridLayout(GB_Codigo);
    codigo->addWidget(rotulo("MERCANTE", GB_Codigo), 0, 0);
    codigo->addWidget(DBE_Mercante, 1, 0);

    // Area in km² and population in inhabitants, as the screen has always shown them.
    auto* km = new QHBoxLayout;
    km->setSpacing(1);
    km->addWidget(DBE_Area, 1);
    km->addWidget(rotulo("Km", Conteudo));
    auto* dois = rotulo("2", Conteudo);
    QFont pequena = dois->font();
    pequena.setPointSizeF(pequena.pointSizeF() * 0.7);
    dois->setFont(pequena);
    dois->setAlignment(Qt::AlignTop);
    km->addWidget(dois);
    auto* hab = new QHBoxLayout;
    hab->addWidget(DBE_Populacao, 1);
    hab->addWidget(rotulo("hab.", Conteudo));

    auto* grade = new QGridLayout(Conteudo);
    int linha = 0;
    auto poe = [&](const char* text, QWidget* w) {
        grade->addWidget(rotulo(text, Conteudo), linha, 0);
        grade->addWidget(w, linha++, 1);
    };
    auto poeLinha = [&](const char* text, QLayout* l) {
        grade->addWidget(rotulo(text, Conteudo), linha, 0);
        grade->addLayout(l, linha++, 1);
    };
    poe("País:", DBE_Pais);
    poe("Capital:", DBE_Capital);
    poe("Língua:", DBE_Lingua);
    poe("Moeda:", DBE_Moeda);
    poe("Org. política:", DBE_OrgPolitica);
    poeLinha("Área:", km);
    poeLinha("População:", hab);
    poe("SUNAMAM", DBE_Sigla);
    poe("Bandeira:", DBImage1);
    auto* codigos = new QHBoxLayout;
    codigos->addWidget(GB_ISO, 2);
    codigos->addWidget(GB_Codigo, 1);
    grade->addLayout(codigos, linha++, 0, 1, 2);
    grade->setColumnStretch(1, 1);
    resize(560, 470);

    pronto();
}

void TF_Pais::DBE_PaisExit()
{
    SaidaDoCampo(QStringLiteral("DBE_Pais"));
}

void TF_Pais::mostraImagem(const QByteArray& imagem)
{
    MostraImagem(DBImage1, imagem);
}

void TF_Pais::MostraBandeira()
{
    TDM_Cad1& dm = session().cad1();
    db::Query& me = dm.qyBandMe;
    me.close();
    const int codigo = CodigoAtual();

    const bool temBandeira =
        session()
            .connection()
            .scalar(u"SELECT Codigo from Bandeira\nwhere Codigo = :ppCod\nand Bandeira IS NOT Null"_s, {{u"ppCod"_s, codigo}})
            .toInt()
        > 0;

    if (temBandeira) {
        me.SQL = QStringList{u"SELECT Codigo, Bandeira from Bandeira"_s, u"where Codigo = :ppCod"_s,
                             u"and Bandeira IS NOT NULL"_s};
        me.paramByName(u"ppCod"_s).setAsInteger(codigo);
        me.open();
        mostraImagem(me.fieldByName(u"Bandeira"_s).value().toByteArray());
    } else if (codigo > 0) {
        GravaBandeiraBranco(codigo);
    } else {
        // A new country not saved yet, or no row at all.
        DBImage1->clear();
    }
}

void TF_Pais::GravaBandeiraBranco(int codigo)
{
    db::Query& me = session().cad1().qyBandMe;
    me.close();
    me.SQL = QStringList{u"SELECT Codigo, Bandeira from Bandeira"_s, u"where Codigo = :ppCod"_s};
    me.paramByName(u"ppCod"_s).setAsInteger(codigo);
    me.open();
    if (me.isEmpty()) {
        // Deleted by another user meanwhile: there is nothing to give a flag to.
        DBImage1->clear();
        return;
    }
    me.edit();
    me.fieldByName(u"Bandeira"_s).setValue(BandeiraBranca());
    me.post(); // applied and committed at once; neither the stamp nor any other column changes
    mostraImagem(BandeiraBranca());
    acertaLinhaLida(codigo, BandeiraBranca());
}

// The country's row in qyBandeira was read without a flag, and its delete
// compares every column with the values read: the flag stored just now would
// make the delete of a country that was flagless when found fail as if
// another user had changed it. The flag is brought into the row as read —
// without writing anything — so the delete still notices any other change
// made meanwhile, and an edit saved later writes the flag back unchanged
// instead of emptying it.
void TF_Pais::acertaLinhaLida(int codigo, const QByteArray& imagem)
{
    db::Query& q = consulta();
    if (!q.active() || CodigoAtual() != codigo)
        return;
    const db::Field bandeira = q.fieldByName(u"Bandeira"_s);
    if (q.state() == db::DsState::Edit) {
        bandeira.setValue(imagem); // the pending save writes the same flag
        return;
    }
    if (q.state() != db::DsState::Browse)
        return;
    struct Devolve {
        db::Query& q;
        std::function<void(db::Query&)> depois;
        ~Devolve() { q.afterPost = std::move(depois); }
    } devolve{q, std::exchange(q.afterPost, nullptr)};
    q.edit();
    bandeira.setValue(imagem);
    q.post();
    q.commitUpdates(); // the row as read now holds the stored flag; nothing is sent
}

void TF_Pais::ConfereExclusao()
{
    ConfereDireitoExclusao();
    const QString nome = consulta().fieldByName(u"Pais"_s).asString().trimmed().toUpper();
    if (nome == QLatin1String("BRASIL"))
        Recusa(Tr(u"Opção Inválida"_s) + u":  BRASIL"_s + u"\r"_s + Tr(u"Operação será Cancelada."_s));
    ConfereDependentes();
    ConfirmaExclusao();
}
