#include "registrations/Registration.h"

#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadastro {

namespace {

using ui::named;
using ui::textButton;

} // namespace

TF_CadastroPre::TF_CadastroPre(Registro registro, QWidget* owner) : ui::Form(owner), reg_(std::move(registro))
{

    QStringList itens;
    bool temCodigo = false;
    for (const ColunaPesquisa& c : reg_.pesquisa) {
        itens << c.item;
        temCodigo = temCodigo || c.valor == Valor::Codigo;
    }
    RG_Pesquisar = new RadioGroup(QStringLiteral("RG_Pesquisar"), reg_.tituloPesquisar, itens,
                                  itens.size() > 3 ? 2 : 1, this);
    RG_Ordenar = nullptr;
    if (!reg_.ordens.empty()) {
        QStringList ordens;
        for (const Ordem& o : reg_.ordens)
            ordens << o.item;
        RG_Ordenar = new RadioGroup(QStringLiteral("RG_Ordenar"), reg_.tituloOrdenar, ordens, 1, this);
        RG_Ordenar->setItemIndex(reg_.ordemInicial);
    }

    GB_Digita = named(new QGroupBox(this), "GB_Digita");
    Edit1 = named(new QLineEdit(GB_Digita), "Edit1");
    ui::forceUpperCase(Edit1);
    SB_Pega = textButton(GB_Digita, "SB_Pega", QStringLiteral("..."), QString());
    SB_Pega->setEnabled(false);
    SB_Pega->setVisible(temCodigo);
    EdCod = named(new QLineEdit(this), "EdCod");
    EdCod->setVisible(false);
    auto* digita = new QHBoxLayout(GB_Digita);
    digita->addWidget(Edit1, 1);
    digita->addWidget(SB_Pega);

    SB_OK = textButton(this, "SB_OK", QStringLiteral("OK"), QStringLiteral("Iniciar Pesquisa"));
    SB_Incluir = textButton(this, "SB_Incluir", QStringLiteral("Incluir"), QStringLiteral("Incluir novo Registro"));
    SB_Fechar = textButton(this, "SB_Fechar", QStringLiteral("Fechar"), QStringLiteral("Fechar Pesquisa"));

    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(RG_Pesquisar, 1);
    if (RG_Ordenar)
        escolhas->addWidget(RG_Ordenar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_OK);
    botoes->addWidget(SB_Incluir);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addLayout(escolhas);
    box->addWidget(GB_Digita);
    box->addLayout(botoes);

    // The first search column, as the screen was designed: the value box
    // shows the column and, for a column without typing, the column's text.
    RG_Pesquisar->setItemIndex(reg_.pesquisaInicial);
    const ColunaPesquisa& inicial = reg_.pesquisa.at(size_t(reg_.pesquisaInicial));
    GB_Digita->setTitle(inicial.item);
    const bool digitavel = inicial.valor == Valor::Prefixo;
    Edit1->setReadOnly(!digitavel);
    if (inicial.valor == Valor::Todos || inicial.valor == Valor::Verdade)
        Edit1->setText(Tr(inicial.item));

    connect(RG_Pesquisar, &RadioGroup::itemClicked, this, ui::guard([this] { RG_PesquisarClick(); }));
    connect(SB_Pega, &QToolButton::clicked, this, ui::guard([this] { SB_PegaClick(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Incluir, &QToolButton::clicked, this, ui::guard([this] { SB_IncluirClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
}

TF_CadastroPre::~TF_CadastroPre()
{
    // The hits stay open for the edit form until the filter ends.
    ui::runGuarded([this] { fechaConsulta(); });
}

void TF_CadastroPre::pronto()
{
    registerTexts();
}

void TF_CadastroPre::fechaConsulta()
{
    if (reg_.consulta)
        reg_.consulta->close();
}

void TF_CadastroPre::RG_PesquisarClick()
{
    const int i = RG_Pesquisar->itemIndex();
    if (i < 0 || i >= int(reg_.pesquisa.size()))
        return;
    const ColunaPesquisa& c = reg_.pesquisa[size_t(i)];
    SB_Pega->setEnabled(false);
    SB_Pega->setToolTip(QString());
    EdCod->clear();
    Edit1->clear();
    GB_Digita->setTitle(RG_Pesquisar->itemText(i));
    switch (c.valor) {
    case Valor::Prefixo:
        Edit1->setReadOnly(false);
        break;
    case Valor::Codigo:
        Edit1->setReadOnly(true);
        escolheCodigo();
        break;
    case Valor::Verdade:
    case Valor::Todos:
        Edit1->setReadOnly(true);
        Edit1->setText(RG_Pesquisar->itemText(i));
        break;
    }
    Edit1->setFocus();
}

void TF_CadastroPre::SB_PegaClick()
{
    const int i = RG_Pesquisar->itemIndex();
    if (i >= 0 && i < int(reg_.pesquisa.size()) && reg_.pesquisa[size_t(i)].valor == Valor::Codigo)
        escolheCodigo();
}

void TF_CadastroPre::escolheCodigo()
{
    const int i = RG_Pesquisar->itemIndex();
    const ColunaPesquisa& c = reg_.pesquisa[size_t(i)];
    SB_Pega->setEnabled(true);
    SB_Pega->setToolTip(RG_Pesquisar->itemText(i));
    QString codigo, nome;
    // A lookup closed without a choice leaves no code: the search then asks
    // for a value instead of running with a code that was not picked.
    EdCod->clear();
    Edit1->clear();
    if (c.escolhe && c.escolhe(this, codigo, nome)) {
        EdCod->setText(codigo);
        Edit1->setText(nome);
    }
}

// A prefix search on a column whose layout keeps a prefix index adds the
// range that index answers; the LIKE stays, so the hits are the same.
void TF_CadastroPre::usaIndicePrefixo(db::Query& q, const QString& condicao, const QString& padrao)
{
    static const QRegularExpression like(QStringLiteral("(\\w+)\\s+like\\s+:\\w+"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = like.match(condicao);
    const db::Catalog* cat = q.connection() ? q.connection()->catalog() : nullptr;
    QString lo, hi;
    if (!m.hasMatch() || !cat || !db::prefixBounds(padrao, &lo, &hi))
        return;
    const QString coluna = m.captured(1);
    if (!cat->prefixSearched(coluna))
        return;
    q.SQL << db::prefixRange(coluna, QStringLiteral("ppPrefixoIni"), QStringLiteral("ppPrefixoFim"));
    q.paramByName(QStringLiteral("ppPrefixoIni")).setAsString(lo);
    q.paramByName(QStringLiteral("ppPrefixoFim")).setAsString(hi);
}

void TF_CadastroPre::SB_OKClick()
{
    const int i = RG_Pesquisar->itemIndex();
    if (i < 0 || i >= int(reg_.pesquisa.size()))
        return;
    const ColunaPesquisa& c = reg_.pesquisa[size_t(i)];
    const QString valor = Edit1->text();
    bool codigoValido = false;
    const int codigo = EdCod->text().toInt(&codigoValido);
    const bool semValor = (c.valor == Valor::Prefixo && valor.isEmpty() && !c.aceitaVazio)
        || (c.valor == Valor::Codigo && (valor.isEmpty() || !codigoValido));
    if (semValor) {
        MD.execute(Tr(QStringLiteral("Digite Nome Total ou Parcial")), ui::mkInformation, PegaIdioma());
        Edit1->setFocus();
        return;
    }

    db::Query& q = *reg_.consulta;
    q.close();
    // Only the program's own lines go into the statement; the value is bound.
    q.SQL = reg_.selecao;
    std::unique_ptr<TF_CadastroProcura> procura = criaProcura();
    procura->Editparam->setText(c.palavra);
    if (!c.condicao.isEmpty()) // a column of every row has no condition of its own
        q.SQL << c.condicao;
    // The condition's parameter, whatever the member named it.
    auto poeValor = [&](const QVariant& v) {
        for (db::Param& p : q.params())
            if (c.condicao.contains(QLatin1Char(':') + p.name, Qt::CaseInsensitive))
                p.setValue(v);
    };
    switch (c.valor) {
    case Valor::Prefixo:
        poeValor(QString(valor + QLatin1Char('%')));
        usaIndicePrefixo(q, c.condicao, valor + QLatin1Char('%'));
        break;
    case Valor::Codigo:
        poeValor(codigo);
        break;
    case Valor::Verdade:
        poeValor(true);
        break;
    case Valor::Todos:
        break;
    }
    const int ordem = RG_Ordenar ? RG_Ordenar->itemIndex() : -1;
    if (ordem >= 0 && ordem < int(reg_.ordens.size())) {
        q.SQL << reg_.ordens[size_t(ordem)].linha;
        if (!reg_.ordens[size_t(ordem)].palavra.isEmpty())
            procura->Editparam->setText(reg_.ordens[size_t(ordem)].palavra);
    }
    else if (!reg_.ordemFixa.isEmpty())
        q.SQL << reg_.ordemFixa;
    q.open();

    // Deciding between nothing, the record and the list needs no more than
    // three rows; a member that shows the total has the list count them
    // once its first rows show.
    int hits = 0;
    q.first();
    while (!q.eof() && hits < 3) {
        ++hits;
        q.next();
    }
    q.first();

    if (hits == 0) {
        MD.execute(textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."), ui::mkInformation, PegaIdioma());
    } else if (hits == 1 && !reg_.listaSempre) {
        ConfereRetornoProcura(*procura);
    } else {
        {
            // The list opens on its first row whatever the copied value would
            // locate, so the copy runs no locate: over a long list that would
            // read every row before the first is shown.
            const QSignalBlocker sem(procura->Edit1);
            procura->Edit1->setText(valor);
        }
        procura->LabPesquisa->setText(Tr(QStringLiteral("Pesquisa")) + reg_.separadorPesquisa + valor);
        if (RG_Ordenar && ordem >= 0)
            procura->LabOrdena->setText(Tr(QStringLiteral("Ordenado por")) + reg_.separadorOrdem
                                        + RG_Ordenar->itemText(ordem));
        ui::showModal(*procura);
        ConfereRetornoProcura(*procura);
    }
    procura.reset();
    if (reg_.vida == VidaConsulta::CadaPesquisa)
        q.close();
}

void TF_CadastroPre::ConfereRetornoProcura(TF_CadastroProcura& procura)
{
    if (procura.Editparam->text() == reg_.respostaFecha) {
        if (reg_.desistirFechaConsulta)
            reg_.consulta->close();
        return;
    }
    AbreCadastro();
}

void TF_CadastroPre::AbreCadastro()
{
    std::unique_ptr<TF_Cadastro> f = criaCadastro();
    f->MostraModo();
    ui::showModal(*f);
}

void TF_CadastroPre::SB_IncluirClick()
{
    // A new record needs the insert right of the family.
    if (!reg_.direitos.incluir.isEmpty() && !TemNivel(reg_.direitos.incluir))
        return;
    db::Query& q = *reg_.consulta;
    q.close();
    // A search that finds no row: the edit form gets the columns and no hit.
    q.SQL = QStringList{QStringLiteral("SELECT * from ") + reg_.tabela,
                        QStringLiteral("where ") + reg_.chave + QStringLiteral(" < 0")};
    q.open();
    const db::CloseOnExit fecha(q);
    if (reg_.incluirInsere) {
        q.insert();
        PoeValores(reg_, reg_.valoresIncluir ? *reg_.valoresIncluir : reg_.valoresNovos);
    }
    AbreCadastro();
}

void TF_CadastroPre::SB_FecharClick()
{
    close();
}

} // namespace cadastro
