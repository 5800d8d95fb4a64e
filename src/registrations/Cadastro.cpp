/*
 * Runs the search filter, the list of hits and the edit form of a registration from one Registro,
 * which supplies the SQL lines, columns, rights, checks and texts as data. The three forms share
 * one query, reg_.consulta, so its open state and current row are what passes from one form to the
 * next. The filter builds and opens the statement, then reports no hits, goes straight to the edit
 * form or shows the list, whose answer comes back in the text of its hidden Editparam. In the edit
 * form a navigator action first goes through DBNavigator1BeforeAction, where a refusal throws
 * db::SilentAbort, and afterwards through DBNavigator1Click, which refreshes the form.
 */
#include "registrations/Cadastro.h"

#include <QRegularExpression>

#include "core/Session.h"
#include "core/TelaRegistro.h"
#include "core/U_ChamaPre.h"
#include "core/U_Constantes.h"
#include "core/U_Funcao.h"
#include "core/U_Msg.h"
#include "core/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "platform/db/DataSource.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FieldText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "registrations/U_DM_Cad1.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace cadastro {

namespace {

// A message the member gives as words: each translated alone, then joined with
// blanks (the way the screens build "Sigla" + " " + "já existe").
QString TrPalavras(const QStringList& palavras)
{
    return TraduzPalavras(palavras);
}

using ui::named;
using ui::textButton;

// The writer lives in a function-local static, so it exists from the first call on, whichever code
// runs first. It is returned by reference so that instalaHistorico can replace it, and it is empty
// until then, which is why callers test it first.
GravaHistorico& historico()
{
    static GravaHistorico writer;
    return writer;
}

// Same arrangement as historico(). An empty viewer is a normal state here:
// MostraHistoricoInstalado then opens a standard screen instead.
MostraHistorico& mostraHistorico()
{
    static MostraHistorico viewer;
    return viewer;
}

// The values a new row starts with.
void poeValores(const Registro& reg, const std::vector<std::pair<QString, QVariant>>& valores)
{
    db::Query& q = *reg.consulta;
    // Outside the Insert state nothing is written. DBNavigator1Click relies on this: it calls in
    // here after every action, and a stored record must not be overwritten with starting values.
    if (q.state() != db::DsState::Insert)
        return;
    for (const auto& [campo, valor] : valores)
        q.fieldByName(campo).setValue(valor);
}

// Uses the ordinary starting values. The filter's SB_IncluirClick may choose valoresIncluir
// instead, so it calls poeValores directly.
void poeValoresNovos(const Registro& reg)
{
    poeValores(reg, reg.valoresNovos);
}

// Centred cells for short codes.
class Centrado : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // Set after the base call, because the base class may fill displayAlignment from the
        // model's alignment role and would undo an earlier value.
        option->displayAlignment = Qt::AlignCenter;
    }
};

} // namespace

// Translates word by word, so the dictionary needs the single words and not each combination. The
// word order stays as given: {"Sigla", "já existe"} with a blank as separator gives "Sigla já
// existe" when neither word has a translation.
QString TraduzPalavras(const QStringList& palavras, const QString& separador)
{
    QStringList t;
    for (const QString& w : palavras)
        t << Tr(w);
    return t.join(separador);
}

// Builds the counting query that ConfereDependentes runs before a deletion. The condition has to
// name the parameter as :ppA, since the record's code is bound under that name; "Pr_Grupo = :ppA",
// for instance, counts the rows that use the group. Table and condition become part of the
// statement text, so they must be the program's own constants.
Dependente contaPorCodigo(const char* tabela, const char* condicao, const char* mensagem)
{
    return Dependente{{QStringLiteral("SELECT COUNT(1)cont from ") + QString::fromUtf8(tabela),
                       QStringLiteral("where ") + QString::fromUtf8(condicao)},
                      QStringLiteral("ppA"),
                      {QString::fromUtf8(mensagem)}};
}

// Replaces the writer installed before; there is one for the whole program. Installing an empty
// function switches the recording off.
void instalaHistorico(GravaHistorico writer)
{
    historico() = std::move(writer);
}

void instalaMostraHistorico(MostraHistorico viewer)
{
    mostraHistorico() = std::move(viewer);
}

// Without an installed writer this does nothing, and the save that called it goes on without a
// history entry.
void GravaHistoricoInstalado(QWidget& owner, const QString& codigo, const QString& chave)
{
    if (historico())
        historico()(owner, codigo, chave);
}

// An installed viewer takes the whole job. Otherwise the TF_ChangeArquivo screen is opened and the
// three values are handed over by control name, so those names must match the controls of that
// screen.
void MostraHistoricoInstalado(QWidget& owner, const QString& codigo, const QString& chave, const QString& referencia)
{
    if (mostraHistorico())
        mostraHistorico()(owner, codigo, chave, referencia);
    else
        openScreen(QStringLiteral("TF_ChangeArquivo"),
                   {{QStringLiteral("EdCodigo"), codigo},
                    {QStringLiteral("EdChave"), chave},
                    {QStringLiteral("EdReferencia"), referencia}},
                   &owner);
}

// The label is given as a pointer to member, so a caller can name a TF_Msg text without needing
// the form to exist. The form's caption wins when the session has one; only the fallback text,
// which must be UTF-8, goes through Tr here.
QString textoMsg(QLabel* TF_Msg::*label, const char* texto)
{
    Session& s = session();
    if (s.hasMsg())
        return TF_Msg::caption(s.msg().*label);
    return Tr(QString::fromUtf8(texto));
}

// ================================================================ shared pieces

QGroupBox* GrupoAlteracao(QWidget* form, db::DataSource* fonte, const QStringList& campos, const QString& formatoData,
                          const QString& formatoHora, ui::DBEdit* (&carimbo)[3])
{
    // The three boxes go back to the caller through carimbo in the fixed order user, date, time,
    // and campos must follow the same order.
    auto* grupo = named(new QGroupBox(QStringLiteral("Alteração"), form), "GroupBox1");
    carimbo[0] = named(new ui::DBEdit(grupo), "DBE_Usuario");
    carimbo[1] = named(new ui::DBEdit(grupo), "DBE_Data");
    carimbo[2] = named(new ui::DBEdit(grupo), "DBE_Hora");
    auto* linha = new QHBoxLayout(grupo);
    for (int i = 0; i < 3; ++i) {
        ui::DBEdit* e = carimbo[i];
        e->setReadOnly(true);
        e->setDataSource(fonte);
        linha->addWidget(e);
        // QStringList::value gives an empty string past the end, so a list with fewer than three
        // names leaves the remaining boxes without a field instead of failing.
        e->setDataField(campos.value(i));
    }
    if (!formatoData.isEmpty())
        carimbo[1]->setDisplayFormat(formatoData);
    if (!formatoHora.isEmpty())
        carimbo[2]->setDisplayFormat(formatoHora);
    // Disabled as a whole by default, on top of the read-only boxes. The edit form enables the
    // group again when the user box has to react to clicks.
    grupo->setEnabled(false);
    return grupo;
}

// ================================================================ filter

TF_CadastroPre::TF_CadastroPre(Registro registro, QWidget* owner) : ui::Form(owner), reg_(std::move(registro))
{

    QStringList itens;
    bool temCodigo = false;
    for (const ColunaPesquisa& c : reg_.pesquisa) {
        itens << c.item;
        // One code column is enough to make the SB_Pega button visible. It stays disabled until
        // such a column is chosen in RG_PesquisarClick.
        temCodigo = temCodigo || c.valor == Valor::Codigo;
    }
    RG_Pesquisar = new RadioGroup(QStringLiteral("RG_Pesquisar"), reg_.tituloPesquisar, itens,
                                  itens.size() > 3 ? 2 : 1, this);
    // Stays null when the registration offers no choice of order, so each use of RG_Ordenar has to
    // test it first.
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
    // Holds the code picked in a lookup while Edit1 shows the matching name. It is hidden because
    // the user is meant to see the name only.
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
    // There must be at least one search column and pesquisaInicial must be a valid position in the
    // list; this access has no fallback.
    const ColunaPesquisa& inicial = reg_.pesquisa.at(size_t(reg_.pesquisaInicial));
    GB_Digita->setTitle(inicial.item);
    const bool digitavel = inicial.valor == Valor::Prefixo;
    Edit1->setReadOnly(!digitavel);
    if (inicial.valor == Valor::Todos || inicial.valor == Valor::Verdade)
        Edit1->setText(inicial.item);

    // The handlers are connected after the initial choices are made, so nothing set above can run
    // RG_PesquisarClick, which opens a lookup window for a code column.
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

// Resets the value box for the newly chosen column. Code and text are both cleared first, so a
// code picked for one column can't be used in a search on another.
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
        // The lookup opens at once, without waiting for SB_Pega; that button is there to open it
        // again.
        escolheCodigo();
        break;
    case Valor::Verdade:
    case Valor::Todos:
        Edit1->setReadOnly(true);
        // These columns take no typed value. The column's own text is shown, and SB_OKClick later
        // copies it into the "Pesquisa" line of the list.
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

// The current item must already be known to be valid, since the index is used here unchecked; both
// callers test it. A successful lookup puts the code in EdCod and the name in Edit1, and
// SB_OKClick needs both of them.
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
    // A column without a lookup function is treated like a lookup closed without a choice: both
    // boxes stay empty.
    if (c.escolhe && c.escolhe(this, codigo, nome)) {
        EdCod->setText(codigo);
        Edit1->setText(nome);
    }
}

// A prefix search on a column whose layout keeps a prefix index adds the
// range that index answers; the LIKE stays, so the hits are the same.
void TF_CadastroPre::usaIndicePrefixo(db::Query& q, const QString& condicao, const QString& padrao)
{
    // Picks the column name out of the condition: "where Cl_Nome like :ppNome" gives Cl_Nome. A
    // column wrapped in a function, as in "UPPER(Cl_Nome) like :ppNome", does not match because of
    // the bracket, and then no range is added.
    static const QRegularExpression like(QStringLiteral("(\\w+)\\s+like\\s+:\\w+"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = like.match(condicao);
    const db::Catalog* cat = q.connection() ? q.connection()->catalog() : nullptr;
    QString lo, hi;
    // The range is only an addition, so when the condition has another form, the connection has no
    // catalog or the pattern gives no bounds, the statement simply keeps its LIKE.
    if (!m.hasMatch() || !cat || !db::prefixBounds(padrao, &lo, &hi))
        return;
    const QString coluna = m.captured(1);
    bool indexada = false;
    // The column is looked up by name in all tables of the catalog, ignoring case; the table being
    // searched is not compared.
    for (const auto& t : cat->tables())
        indexada = indexada || t->prefixSearch.contains(coluna, Qt::CaseInsensitive);
    if (!indexada)
        return;
    // The line must be in the statement before its two parameters can be set. It also has to come
    // before the order line, which SB_OKClick adds only after this call.
    q.SQL << db::prefixRange(coluna, QStringLiteral("ppPrefixoIni"), QStringLiteral("ppPrefixoFim"));
    q.paramByName(QStringLiteral("ppPrefixoIni")).setAsString(lo);
    q.paramByName(QStringLiteral("ppPrefixoFim")).setAsString(hi);
}

// Checks the value, builds the statement line by line, opens it and lets the number of hits decide
// what is shown. The lines must go in as select, condition, optional prefix range and order,
// because each is simply appended to q.SQL.
void TF_CadastroPre::SB_OKClick()
{
    const int i = RG_Pesquisar->itemIndex();
    if (i < 0 || i >= int(reg_.pesquisa.size()))
        return;
    const ColunaPesquisa& c = reg_.pesquisa[size_t(i)];
    const QString valor = Edit1->text();
    bool codigoValido = false;
    // An empty EdCod gives codigo 0 with codigoValido false, so a missing code is told apart from
    // a real code 0.
    const int codigo = EdCod->text().toInt(&codigoValido);
    // Only prefix and code columns need a value. Where aceitaVazio allows an empty prefix, the
    // pattern bound below is just "%", which matches every row whose column is not null.
    const bool semValor = (c.valor == Valor::Prefixo && valor.isEmpty() && !c.aceitaVazio)
        || (c.valor == Valor::Codigo && (valor.isEmpty() || !codigoValido));
    if (semValor) {
        MD.execute(Tr(QStringLiteral("Digite Nome Total ou Parcial")), ui::mkInformation, PegaIdioma());
        Edit1->setFocus();
        return;
    }

    db::Query& q = *reg_.consulta;
    // Closed before the SQL is replaced, because the query may still be open with the hits of the
    // search before.
    q.close();
    // Only the program's own lines go into the statement; the value is bound.
    q.SQL = reg_.selecao;
    std::unique_ptr<TF_CadastroProcura> procura = criaProcura();
    // Editparam works in both directions. On the way in it carries the word by which Edit1Change
    // finds the column to locate in; on the way out it carries the list's answer.
    procura->Editparam->setText(c.palavra);
    if (!c.condicao.isEmpty()) // a column of every row has no condition of its own
        q.SQL << c.condicao;
    // The condition's parameter, whatever the member named it.
    auto poeValor = [&](const QVariant& v) {
        // Parameters are matched by looking for their name in the condition text, ignoring case. A
        // parameter of the base select whose name does not occur there keeps the value it has.
        for (db::Param& p : q.params())
            if (c.condicao.contains(QLatin1Char(':') + p.name, Qt::CaseInsensitive))
                p.setValue(v);
    };
    switch (c.valor) {
    case Valor::Prefixo:
        // Typing MAR binds "MAR%". The same pattern goes to usaIndicePrefixo, so the range and the
        // LIKE describe the same prefix.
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
    // The value is -1 without an order group or without a choice in it. In that case ordemFixa, if
    // there is one, sets the order; a chosen order replaces ordemFixa rather than adding to it.
    const int ordem = RG_Ordenar ? RG_Ordenar->itemIndex() : -1;
    if (ordem >= 0 && ordem < int(reg_.ordens.size()))
        q.SQL << reg_.ordens[size_t(ordem)].linha;
    else if (!reg_.ordemFixa.isEmpty())
        q.SQL << reg_.ordemFixa;
    q.open();

    // Deciding between nothing, the record and the list needs no more than
    // three rows; a member that shows the total counts them all.
    int hits = 0;
    if (reg_.contagem == Contagem::Total) {
        hits = q.recordCount();
    } else {
        q.first();
        while (!q.eof() && hits < 3) {
            ++hits;
            q.next();
        }
    }
    // Counting may have moved the cursor, and both the list and the edit form start from the
    // current row, so it goes back to the first hit.
    q.first();

    if (hits == 0) {
        MD.execute(textoMsg(&TF_Msg::Ms_PesqBranco, "Pesquisa em Branco."), ui::mkInformation, PegaIdioma());
    } else if (hits == 1 && !reg_.listaSempre) {
        // The list is not shown, so Editparam still holds the column's word. As long as that word
        // differs from respostaFecha, the edit form opens on the single row; a registration must
        // keep the two texts apart.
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
        if (reg_.contagem == Contagem::Total)
            procura->L_Qte->setText(QString::number(hits));
        // The modal result is not used. The list's buttons leave their answer in Editparam, and
        // ConfereRetornoProcura reads it from there.
        ui::showModal(*procura);
        ConfereRetornoProcura(*procura);
    }
    procura.reset();
    // With any other setting the hits remain open after the search, unless the list's answer or
    // the edit form has closed them, and the filter's destructor closes them in the end.
    if (reg_.vida == VidaConsulta::CadaPesquisa)
        q.close();
}

// Only the closing answer ends the search. Any other text in Editparam, an untouched search word
// included, opens the edit form on the query's current row.
void TF_CadastroPre::ConfereRetornoProcura(TF_CadastroProcura& procura)
{
    if (procura.Editparam->text() == reg_.respostaFecha) {
        reg_.consulta->close();
        return;
    }
    AbreCadastro();
}

// The edit form works on the same query, so it shows the row where the filter or the list left the
// cursor. It exists only for the duration of this call.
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
    // Closes the query when this method is left, by an exception too. The edit form opened below
    // is modal, so the query stays open for as long as that form needs it.
    const db::CloseOnExit fecha(q);
    // With incluirInsere the edit form appears already in Insert state. The insert must come
    // before poeValores, which ignores the other states. When valoresIncluir is given it replaces
    // valoresNovos completely; the two are not merged.
    if (reg_.incluirInsere) {
        q.insert();
        poeValores(reg_, reg_.valoresIncluir ? *reg_.valoresIncluir : reg_.valoresNovos);
    }
    AbreCadastro();
}

void TF_CadastroPre::SB_FecharClick()
{
    close();
}

// ================================================================ list

TF_CadastroProcura::TF_CadastroProcura(Registro registro, QWidget* owner)
    : ui::Form(owner), reg_(std::move(registro))
{

    Label1 = named(new QLabel(QStringLiteral("Digite o Nome:"), this), "Label1");
    Edit1 = named(new QLineEdit(this), "Edit1");
    ui::forceUpperCase(Edit1);
    SB_Confirma = textButton(this, "SB_Confirma", QStringLiteral("Confirmar"), QString());
    SB_Cancel = textButton(this, "SB_Cancel", QStringLiteral("X"), QStringLiteral("Fechar"));
    SB_Excel = textButton(this, "SB_Excel", QStringLiteral("Excel"), QStringLiteral("Excel"));
    // The button needs something to do: either a list of export columns or an option screen of the
    // registration's own.
    SB_Excel->setVisible(!reg_.excel.empty() || reg_.telaExcel);
    // A list used only to locate a row has no closing button. Leaving it by reject() is still
    // possible and has the same effect as that button.
    SB_Cancel->setVisible(!reg_.listaSoLocaliza);
    LabPesquisa = named(new QLabel(this), "LabPesquisa");
    LabOrdena = named(new QLabel(this), "LabOrdena");
    GB_Qte = named(new QGroupBox(QStringLiteral("Qtde"), this), "GB_Qte");
    L_Qte = named(new QLabel(GB_Qte), "L_Qte");
    auto* qte = new QHBoxLayout(GB_Qte);
    qte->addWidget(L_Qte);
    GB_Qte->setVisible(reg_.contagem == Contagem::Total);

    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas;
    for (const ColunaLista& c : reg_.lista) {
        ui::GridColumn g;
        g.field = c.campo;
        g.title = c.titulo;
        g.width = c.largura;
        g.format = c.formato;
        colunas.push_back(std::move(g));
    }
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(reg_.fonte);
    // One delegate serves all centred columns. setItemDelegateForColumn does not take ownership,
    // so the grid is given as parent and deletes the delegate with itself.
    auto* centrado = new Centrado(DBGrid1);
    for (int i = 0; i < int(reg_.lista.size()); ++i)
        if (reg_.lista[size_t(i)].centrado)
            DBGrid1->setItemDelegateForColumn(i, centrado);
    // No row can be deleted from the list.
    listKeys({DBGrid1});

    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Editparam = named(new QLineEdit(this), "Editparam");
    // Hidden because it is a channel to the calling form and not an input: it holds the search
    // word while the list is open and the answer after it closes.
    Editparam->setVisible(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(Edit1, 1);
    topo->addWidget(SB_Confirma);
    topo->addWidget(SB_Excel);
    topo->addWidget(SB_Cancel);
    auto* labels = new QVBoxLayout;
    labels->addWidget(LabPesquisa);
    labels->addWidget(LabOrdena);
    auto* meio = new QHBoxLayout;
    meio->addLayout(labels, 1);
    meio->addWidget(GB_Qte);
    LabPesquisa->setVisible(!reg_.listaSoLocaliza);
    LabOrdena->setVisible(!reg_.listaSoLocaliza);
    auto* box = new QVBoxLayout(this);
    box->addLayout(topo);
    box->addLayout(meio);
    box->addWidget(DBGrid1, 1);
    box->addWidget(ProgressBar1);
    resize(560, 420);

    connect(Edit1, &QLineEdit::textChanged, this, ui::guard([this] { Edit1Change(); }));
    connect(Edit1, &QLineEdit::returnPressed, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Cancel, &QToolButton::clicked, this, ui::guard([this] { SB_CancelClick(); }));
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
}

void TF_CadastroProcura::pronto()
{
    registerTexts();
}

void TF_CadastroProcura::FormShow()
{
    // Without a title of its own the list keeps the window title it already has.
    if (!reg_.tituloLista.isEmpty())
        setWindowTitle(TraduzPalavras(reg_.tituloLista, reg_.separadorTitulo));
    Edit1->setFocus();
    // A locate list starts where the form that opened it stands.
    if (!reg_.listaSoLocaliza && reg_.consulta && reg_.consulta->active())
        reg_.consulta->first();
}

// Moves the list to the row matching what is typed, in the column that belongs to the search word
// in Editparam. The query itself is not filtered or opened again.
void TF_CadastroProcura::Edit1Change()
{
    db::Query* q = reg_.consulta;
    if (!q || !q->active())
        return;
    const QString palavra = Editparam->text();
    QString campo;
    // For example, with a pair ("NOME", "Cl_Nome") and Editparam "nome", campo becomes Cl_Nome, as
    // case is ignored. The loop does not stop at a match, so with a repeated word the last pair
    // counts.
    for (const auto& [p, c] : reg_.localiza)
        if (p.compare(palavra, Qt::CaseInsensitive) == 0)
            campo = c;
    // A search word without a pair means that typing does not move the list, as for columns where
    // locating makes no sense.
    if (campo.isEmpty())
        return;
    const QString texto = Edit1->text();
    if (texto.isEmpty()) {
        q->first();
        return;
    }
    db::LocateOptions o;
    o.caseInsensitive = reg_.localizaIgnoraCaixa;
    // A partial key lets the typed text be the beginning of the value, so the list can follow the
    // user letter by letter.
    o.partialKey = true;
    q->locate(campo, {texto}, o); // without such a row the current row stays
}

// Overwrites the search word with the answer before the dialog ends, since the caller reads
// Editparam as soon as showModal returns.
void TF_CadastroProcura::SB_ConfirmaClick()
{
    Editparam->setText(reg_.respostaConfirma);
    done(Accepted);
}

// Ends with done() and not with reject(): reject() below calls this method, and the two would
// otherwise call each other without end.
void TF_CadastroProcura::SB_CancelClick()
{
    Editparam->setText(reg_.respostaFecha);
    done(Rejected);
}

// A dialog is also rejected by the Escape key, without the closing button. Going through
// SB_CancelClick writes respostaFecha; otherwise Editparam would keep the search word and the
// filter would open the edit form.
void TF_CadastroProcura::reject()
{
    SB_CancelClick();
}

// Leaves the query on its first row whatever row it stood on before, so a caller that wants to
// keep the position must restore it itself.
int TF_CadastroProcura::ContaRegistros()
{
    db::Query& q = *reg_.consulta;
    q.first();
    const int n = q.recordCount();
    q.first();
    return n;
}

void TF_CadastroProcura::SB_ExcelClick()
{
    if (!reg_.direitos.excel.isEmpty() && !TemNivel(reg_.direitos.excel))
        return;
    // The export walks every row: the list is left on the first row again
    // or, where the member keeps it, on the last.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, reg_.consulta,
                               reg_.excelVoltaAoInicio ? excel::RowAfter::First : excel::RowAfter::Last});
    // An option screen replaces GeraExcel completely; it receives the number of rows and the
    // columns in reg_.excel are not used.
    if (reg_.telaExcel) {
        // The option screen writes the workbook itself; it gets every row.
        const int n = ContaRegistros();
        reg_.telaExcel(this, n);
        return;
    }
    excel::writeOrSay(MD, [&] {
        // The rows are counted before the export starts, because GeraExcel moves the progress bar
        // one step for each row.
        exporta.countRows(ContaRegistros());
        GeraExcel();
    });
}

// Writes the title in row 1, the headings in row 3 and the data from row 4 on. It reads the
// fetched rows by position, so the grid's cursor does not have to move along.
void TF_CadastroProcura::GeraExcel()
{
    db::Query& q = *reg_.consulta;
    excel::Workbook book;
    excel::Sheet& sheet = book.activeSheet();
    sheet.cell(1, reg_.excelColunaTitulo).setValue(reg_.excelTitulo.isEmpty() ? windowTitle() : Tr(reg_.excelTitulo));

    // The field position and type of each column are looked up once, before the row loop. The
    // pointer c refers into reg_.excel, which must not change while the export runs. A campo of -1
    // marks a column with constant text.
    struct Coluna {
        const ColunaExcel* c;
        int campo;
        db::FieldType tipo;
    };
    std::vector<Coluna> colunas;
    for (const ColunaExcel& c : reg_.excel) {
        if (c.campo.isEmpty()) {
            colunas.push_back({&c, -1, db::FieldType::Text});
        } else {
            const db::Field f = q.fieldByName(c.campo); // a column the query lacks fails the export
            colunas.push_back({&c, f.index(), f.type()});
        }
        // The entry has just been added, so the size is the column's number counted from 1: the
        // first entry writes its heading in column 1.
        sheet.cell(3, int(colunas.size())).setValue(c.traduz ? Tr(c.titulo) : c.titulo);
    }

    // All rows must be fetched before the loop, since fetchedCount and valueAt deal with rows
    // already read.
    q.fetchAll();
    const int linhas = q.fetchedCount();
    int linha = 3;
    for (int r = 0; r < linhas; ++r) {
        ++linha;
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        for (int j = 0; j < int(colunas.size()); ++j) {
            const Coluna& c = colunas[size_t(j)];
            excel::Range cell = sheet.cell(linha, j + 1);
            if (c.campo < 0) {
                cell.setValue(c.c->constante);
                continue;
            }
            const QVariant v = q.valueAt(r, c.campo);
            if (!c.c->seVerdade.isEmpty()) {
                // A true field gives the text in seVerdade. Any other value leaves the cell
                // untouched, so the sheet shows a blank and not a word for "no".
                if (ui::fieldText(v, c.tipo) == QLatin1String("True")) {
                    cell.setNumberFormat(QStringLiteral("@"));
                    cell.setValue(c.c->seVerdade);
                }
            } else if (c.c->formato.isEmpty() && !c.c->numero) {
                // Text format first, so a value that looks like a number or a
                // date stays as it is written in the list.
                cell.setNumberFormat(QStringLiteral("@"));
                cell.setValue(ui::fieldText(v, c.tipo));
            } else {
                if (!c.c->formato.isEmpty())
                    cell.setNumberFormat(c.c->formato);
                if (!v.isNull() && v.isValid())
                    cell.setValue(v.toDouble());
            }
            if (c.c->alinhamento)
                cell.setHorizontalAlignment(c.c->alinhamento);
        }
    }

    // At this point linha is the last row written: with two data rows it is 5 and the last
    // argument is 7; with none it is 3 and the argument is 5. The heading range ends at
    // excelUltimaColuna, which is set separately from the list in reg_.excel and has to be kept in
    // step with it.
    excel::styleList(sheet, sheet.cell(1, reg_.excelColunaTitulo), sheet.range(3, 1, 3, reg_.excelUltimaColuna),
                     linha + 2);
    ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
}

// ================================================================ edit form

TF_Cadastro::TF_Cadastro(Registro registro, QWidget* owner) : ui::Form(owner), reg_(std::move(registro))
{

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    // The panel takes the focus before every navigator action, so that the
    // field being left runs its exit check first.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    // Fills the four movement button members, which the layout and the connections below already
    // use, so this call has to stay ahead of them.
    ui::movementButtons(Panel1, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    DBNavigator1 = named(new DBNavigator(Panel1), "DBNavigator1");
    DBNavigator1->setVisibleButtons(reg_.botoes);
    DBNavigator1->ConfirmDelete = reg_.navegadorConfirma;
    ui::navigatorHints(DBNavigator1);
    SB_Calendario = textButton(Panel1, "SB_Calendario", QStringLiteral("Calendário"), QStringLiteral("Calendário"));
    SB_Calculadora = textButton(Panel1, "SB_Calculadora", QStringLiteral("Calculadora"), QStringLiteral("Calculadora"));
    BB_Fechar = named(new QPushButton(QStringLiteral("Fechar"), Panel1), "BB_Fechar");
    BB_Fechar->setAutoDefault(false);
    auto* painel = new QHBoxLayout(Panel1);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo})
        painel->addWidget(w);
    painel->addSpacing(8);
    painel->addWidget(DBNavigator1);
    painel->addSpacing(8);
    painel->addWidget(SB_Calendario);
    painel->addWidget(SB_Calculadora);
    painel->addStretch();
    painel->addWidget(BB_Fechar);

    Conteudo = named(new QWidget(this), "Conteudo");

    ui::DBEdit* carimbo[3];
    GroupBox1 = GrupoAlteracao(this, reg_.fonte, {reg_.usuario, reg_.data, reg_.hora}, reg_.formatoData,
                               reg_.formatoHora, carimbo);
    DBE_Usuario = carimbo[0];
    DBE_Data = carimbo[1];
    DBE_Hora = carimbo[2];
    // GrupoAlteracao hands the group over disabled, and a disabled widget gets no mouse presses.
    // It is enabled when a click on the user name should open the user's details; the boxes remain
    // read-only.
    GroupBox1->setEnabled(reg_.cartaoUsuario);
    if (reg_.cartaoUsuario) {
        DBE_Usuario->setToolTip(QStringLiteral("Detalhe usuário"));
        DBE_Usuario->installEventFilter(this);
    }

    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addWidget(Conteudo, 1);
    box->addWidget(GroupBox1);
    box->addWidget(StatusBar1);

    DBNavigator1->setDataSource(reg_.fonte);
    // BeforeAction runs ahead of the action and can stop it by throwing; OnClick runs once the
    // action is done. Checks belong in the first, refreshing in the second.
    DBNavigator1->BeforeAction = [this](DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](DBNavigator::Button b) { DBNavigator1Click(b); };
    connect(DBNavigator1, &DBNavigator::resized, this, ui::guard([this] { MostraModo(); }));
    connect(SB_Primeiro, &QToolButton::clicked, this, ui::guard([this] { SB_PrimeiroClick(); }));
    connect(SB_Anterior, &QToolButton::clicked, this, ui::guard([this] { SB_AnteriorClick(); }));
    connect(SB_Proximo, &QToolButton::clicked, this, ui::guard([this] { SB_ProximoClick(); }));
    connect(SB_Ultimo, &QToolButton::clicked, this, ui::guard([this] { SB_UltimoClick(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([this] { SB_CalendarioClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([this] { SB_CalculadoraClick(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    SB_Calculadora->setVisible(reg_.calculadora);

    // The record's own buttons, in the order the forms show them.
    BB_Procura = nullptr;
    SB_Change = nullptr;
    SB_Email = nullptr;
    if (!reg_.procuraNome.isEmpty()) {
        // The Latin-1 text is a temporary that ends with this statement, so AdicionaBotao may use
        // the name pointer only during the call.
        BB_Procura = AdicionaBotao(reg_.procuraNome.toLatin1().constData(), QStringLiteral("Procura"),
                                   reg_.procuraDica);
        connect(BB_Procura, &QToolButton::clicked, this, ui::guard([this] { BB_ProcuraClick(); }));
    }
    if (!reg_.referenciaHistorico.isEmpty()) {
        SB_Change = AdicionaBotao("SB_Change", QStringLiteral("Alteração"), QStringLiteral("Lista Alteração"));
        connect(SB_Change, &QToolButton::clicked, this, ui::guard([this] { SB_ChangeClick(); }));
    }
    if (!reg_.tabelaEmail.isEmpty()) {
        SB_Email = AdicionaBotao("SB_Email", QStringLiteral("E-Mail"), QStringLiteral("E-Mail"));
        connect(SB_Email, &QToolButton::clicked, this, ui::guard([this] { SB_EmailClick(); }));
    }
}

TF_Cadastro::~TF_Cadastro()
{
    // A form that put its own select into the query also closes it. Otherwise the query belongs to
    // whoever opened it and stays open unless fechaAoSair says so.
    if (reg_.fechaAoSair || !reg_.consultaInicial.isEmpty())
        ui::runGuarded([this] { reg_.consulta->close(); });
}

// Must run after the registration's fields have been created: the controls are found by object
// name, and one that does not exist yet would be left out of the exit check without any message.
void TF_Cadastro::pronto()
{
    // The fields with an exit check report when they are left.
    for (const Duplicidade& d : reg_.duplicidades)
        if (d.momento == Momento::SaidaDoCampo)
            if (QWidget* w = findChild<QWidget*>(d.controle))
                w->installEventFilter(this);
    registerTexts();

    db::Query& q = *reg_.consulta;
    // With a select of its own the form replaces whatever the query held. Without one it keeps the
    // rows and the position left by the filter.
    if (!reg_.consultaInicial.isEmpty()) {
        q.close();
        q.SQL = reg_.consultaInicial;
        q.open();
        q.first();
    }
    if (!reg_.contagemSql.isEmpty()) {
        // The total comes from a separate statement on the connection, so the form's query and its
        // current row are not touched.
        const int total = session().connection().scalar(reg_.contagemSql).toInt();
        StatusPanel[0]->setText(Tr(QStringLiteral("Total Cadastrado:")) + reg_.separadorContagem
                                + QString::number(total));
    }
}

// Follows which field has the focus and starts the exit check when it is left. Events are passed
// on to the base class in every case, so the controls keep their normal behaviour.
bool TF_Cadastro::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == DBE_Usuario && event->type() == QEvent::MouseButtonPress) {
        ui::runGuarded([this] { DBE_UsuarioClick(); });
        return ui::Form::eventFilter(watched, event);
    }
    if (w && event->type() == QEvent::FocusIn) {
        campoAtual_ = w;
    } else if (w && event->type() == QEvent::FocusOut && campoAtual_ == w) {
        // A message box or another window taking the focus is not leaving the field.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
            // Cleared before the check runs. The check may show a message or move the focus, and
            // the focus events this causes must not start it a second time for the same field.
            campoAtual_ = nullptr;
            const QString controle = w->objectName();
            ui::runGuarded([this, controle] { SaidaDoCampo(controle); });
        }
    }
    return ui::Form::eventFilter(watched, event);
}

void TF_Cadastro::FormShow()
{
    AtualizaRegistro();
}

void TF_Cadastro::MostraModo()
{
    StatusPanel[1]->setText(reg_.modo ? *reg_.modo : QString());
}

// Insert and Edit both give false, which callers read as a change in progress. The search, mail
// and insert actions are refused in that case.
bool TF_Cadastro::Navegando() const
{
    return reg_.consulta->state() == db::DsState::Browse;
}

// Gives 0 when the query is closed or does not contain the key column, so callers test for a code
// below 1 to find out that there is no record.
int TF_Cadastro::CodigoAtual() const
{
    db::Query& q = *reg_.consulta;
    if (!q.active() || !q.hasField(reg_.chave))
        return 0;
    return q.fieldByName(reg_.chave).asInteger();
}

// Runs the pending exit check directly instead of waiting for the focus event. campoAtual_ is
// cleared first, so the setFocus below finds nothing left to check. The check may cancel the edit,
// so callers must look at the query's state again afterwards.
void TF_Cadastro::FocaPainel()
{
    if (QWidget* w = campoAtual_) {
        campoAtual_ = nullptr;
        SaidaDoCampo(w->objectName());
    }
    Panel1->setFocus();
}

QToolButton* TF_Cadastro::AdicionaBotao(const char* name, const QString& text, const QString& hint)
{
    QToolButton* b = textButton(Panel1, name, text, hint);
    auto* painel = static_cast<QHBoxLayout*>(Panel1->layout());
    // Each button is inserted directly after SB_Calculadora, so the one added last stands closest
    // to it. Adding the search, change and mail buttons in that order shows them as mail, change,
    // search.
    painel->insertWidget(painel->indexOf(SB_Calculadora) + 1, b);
    return b;
}

// Creates an edit box inside Conteudo, already bound to the form's data source. It gets no place
// in the layout yet; that happens when it is passed to Linhas. charCase is cast without a check
// and must be a value of ui::DBEdit::CharCase.
ui::DBEdit* TF_Cadastro::Campo(const char* name, const char* field, int charCase)
{
    auto* e = named(new ui::DBEdit(Conteudo), name);
    e->setDataSource(reg_.fonte);
    e->setDataField(QString::fromUtf8(field));
    e->setCharCase(ui::DBEdit::CharCase(charCase));
    return e;
}

ui::DBCheckBox* TF_Cadastro::Marca(const char* name, const QString& text, const char* field)
{
    auto* c = named(new ui::DBCheckBox(text, Conteudo), name);
    c->setDataSource(reg_.fonte);
    c->setDataField(QString::fromUtf8(field));
    return c;
}

// Lays out the fields one below the other, labels in column 0 and controls in column 1. Call it
// once per form, because a widget can have only one layout. A null label leaves column 0 empty in
// that row.
void TF_Cadastro::Linhas(const std::vector<std::pair<const char*, QWidget*>>& linhas)
{
    auto* grade = new QGridLayout(Conteudo);
    int linha = 0;
    for (const auto& [rotulo, campo] : linhas) {
        if (rotulo)
            grade->addWidget(new QLabel(QString::fromUtf8(rotulo), Conteudo), linha, 0);
        grade->addWidget(campo, linha++, 1);
    }
    grade->setColumnStretch(1, 1);
    // The row after the last field takes up the spare height: with three fields in rows 0 to 2,
    // row 3 stretches and the fields stay together at the top.
    grade->setRowStretch(linha, 1);
}

// The list moves the form's own query, which is not possible with a change in progress, so the
// user has to save or cancel first. The form is refreshed afterwards because the current row may
// be another one.
void TF_Cadastro::BB_ProcuraClick()
{
    if (!Navegando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    Pesquisa();
    AtualizaRegistro();
}

void TF_Cadastro::Pesquisa()
{
    db::Query& q = *reg_.consulta;
    // Reading the select again brings in rows added since the form was opened, at the price of the
    // current position, which goes back to the first row.
    if (reg_.procuraReabre && !reg_.consultaInicial.isEmpty()) {
        q.close();
        q.SQL = reg_.consultaInicial;
        q.open();
        q.first();
    }
    std::unique_ptr<TF_CadastroProcura> procura = criaProcura();
    // A registration may have no list to offer, in which case the search ends here.
    if (!procura)
        return;
    // Gives the list a search word, as the filter would. Without it Edit1Change finds no column
    // and typing does not move the list.
    if (!reg_.localiza.empty())
        procura->Editparam->setText(reg_.localiza.front().first);
    // The list moves this form's query: the form shows the row it left,
    // however it was closed.
    ui::showModal(*procura);
}

void TF_Cadastro::SB_ChangeClick()
{
    db::Query& q = *reg_.consulta;
    const QString codigo = QString::number(CodigoAtual());
    // With a closed query there is no field to read, so the viewer gets an empty reference along
    // with code 0.
    const QString referencia = q.active() ? q.fieldByName(reg_.referenciaHistorico).asString() : QString();
    MostraHistoricoInstalado(*this, codigo, reg_.chaveHistorico, referencia);
}

void TF_Cadastro::DBE_UsuarioClick()
{
    MostraUsuario(DBE_Usuario->text());
}

// Opens the session's shared mail query for the current record. The table name is part of the
// condition because a code alone does not tell which registration a row belongs to. The query is
// left open; SB_EmailClick sees to closing it.
void TF_Cadastro::PreparaEmails()
{
    const int codigo = CodigoAtual();
    db::Query& email = session().cad1().qyEmail;
    email.close();
    email.SQL = QStringList{QStringLiteral("SELECT * from EMail"), QStringLiteral("where Em_CodCliente = :ppCod"),
                            QStringLiteral("and Em_NomeTabela = :ppTbl")};
    email.paramByName(QStringLiteral("ppCod")).setAsInteger(codigo);
    email.paramByName(QStringLiteral("ppTbl")).setAsString(reg_.tabelaEmail);
    email.open();
}

void TF_Cadastro::SB_EmailClick()
{
    // With emailExigeRegistro there must be a record with a code of at least 1 and no change in
    // progress. Otherwise it is enough that no change is in progress.
    if (reg_.emailExigeRegistro) {
        if (!ConfereRegistroNavegando())
            return;
    } else if (!Navegando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    PreparaEmails();
    // Created after the query is open and kept until openScreen has returned, so the shared query
    // is closed on the way out, after an exception as well.
    const db::CloseOnExit fecha(session().cad1().qyEmail);
    const QString nome = consulta().fieldByName(reg_.campoNome).asString();
    const QString tabela = Tr(reg_.tabelaEmail);
    openScreen(QStringLiteral("TF_EmailCad"),
               {{QStringLiteral("ECodCli"), QString::number(CodigoAtual())},
                {QStringLiteral("ENomeTbl"), reg_.tabelaEmail},
                {QStringLiteral("Caption"), tabela + QStringLiteral(": E-Mail")},
                {QStringLiteral("Label3"), tabela + QStringLiteral("  ") + nome}},
               this);
}

// Only informs: it neither stops the caller nor gives a result. It speaks up during an edit and,
// with tambemIncluindo, also while a new row is being entered.
void TF_Cadastro::AvisaSeAlterando(const QStringList& palavras, const QString& separador, bool tambemIncluindo)
{
    const db::DsState estado = reg_.consulta->state();
    if (estado != db::DsState::Edit && !(tambemIncluindo && estado == db::DsState::Insert))
        return;
    MD.execute(TraduzPalavras(palavras, separador), ui::mkInformation, PegaIdioma());
}

// The opposite check to ConfereRegistroNavegando: it lets the caller go on only when the query is
// not just browsing, and otherwise tells the user why nothing happens.
bool TF_Cadastro::ConfereAlterando()
{
    if (!Navegando())
        return true;
    MD.execute(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation, PegaIdioma());
    return false;
}

// Lets the user pick a row in another table and copies values from it into the current record.
// Each pair is destination field first, source field second. The state is checked before the
// lookup opens, because the values are written straight into the form's query.
bool TF_Cadastro::EscolheNaConsulta(const QString& tipo, const QString& titulo,
                                    const std::vector<std::pair<QString, QString>>& campos)
{
    if (!ConfereAlterando())
        return false;
    db::Query& q = *reg_.consulta;
    return ChamaPre(this, Tr(titulo), tipo, [&](db::Query& escolhido) {
        for (const auto& [destino, origem] : campos)
            q.fieldByName(destino).setValue(escolhido.fieldByName(origem).value());
    });
}

// Checks the state before the record, so during an insert the user is told about the open change
// and not about a missing record.
bool TF_Cadastro::ConfereRegistroNavegando()
{
    if (!Navegando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    if (CodigoAtual() < 1) {
        MD.execute(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    return true;
}

void TF_Cadastro::MostraImagem(QLabel* label, const QByteArray& bytes)
{
    QPixmap pm;
    // The picture is fitted into the label less 4 pixels in each direction, keeping its
    // proportions: in a label of 104 by 84 a picture of 200 by 100 becomes 100 by 50. Empty data,
    // or data that is no readable image, clears the label so the previous record's picture does
    // not remain.
    if (!bytes.isEmpty() && pm.loadFromData(bytes))
        label->setPixmap(pm.scaled(label->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        label->clear();
}

// When it refuses, codigo and nome keep the values the caller gave them, so only a true result may
// be used. The function passed in must not be empty, as it is called without a test.
bool TF_Cadastro::EscolheEditando(const std::function<bool(QWidget*, QString&, QString&)>& escolhe,
                                  QString& codigo, QString& nome)
{
    if (Navegando()) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."), ui::mkInformation,
                   PegaIdioma());
        return false;
    }
    return escolhe(this, codigo, nome);
}

// Common path of the four movement buttons. The move itself is handed over as a function, so
// registro::anda decides on it, and the form is refreshed only when it reports success. Previous
// and next name the end they can run into; first and last pass Silencio.
void TF_Cadastro::Anda(const std::function<void()>& move, Fim fim)
{
    if (registro::anda(*reg_.consulta, MD, move, fim))
        AtualizaRegistro();
}

void TF_Cadastro::SB_PrimeiroClick()
{
    Anda([this] { reg_.consulta->first(); }, Fim::Silencio);
}

void TF_Cadastro::SB_AnteriorClick()
{
    Anda([this] { reg_.consulta->prior(); }, Fim::Inicio);
}

void TF_Cadastro::SB_ProximoClick()
{
    Anda([this] { reg_.consulta->next(); }, Fim::Final);
}

void TF_Cadastro::SB_UltimoClick()
{
    Anda([this] { reg_.consulta->last(); }, Fim::Silencio);
}

void TF_Cadastro::SB_CalendarioClick()
{
    AbreCalendario();
}

void TF_Cadastro::SB_CalculadoraClick()
{
    AbreCalculadora();
}

void TF_Cadastro::BB_FecharClick()
{
    close();
}

// Returning false keeps the form open. The mode text is refreshed after a confirmed exit, since
// the confirmation may have ended a change in progress.
bool TF_Cadastro::FormCloseQuery()
{
    if (!registro::confirmaSaida(*reg_.consulta, MD, true))
        return false;
    MostraModo();
    return true;
}

// Never returns normally: after the message it throws, which also stops the navigator's action.
// Code placed after a call to it would not run.
void TF_Cadastro::Recusa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
    Panel1->setFocus();
    throw db::SilentAbort();
}

// Gate for the navigator. The order is fixed: the exit check of the field being left, the right
// that covers all buttons, the registration's own AntesDaAcao and then the checks of the button
// pressed. Returning normally lets the action go ahead; a throw stops it.
void TF_Cadastro::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    FocaPainel();
    // The state is read only after FocaPainel, whose exit check may have cancelled the edit.
    db::Query& q = *reg_.consulta;
    // Refuses without a message of its own, for cases where nothing is left to tell the user here.
    auto para = [this] {
        Panel1->setFocus();
        throw db::SilentAbort();
    };
    if (!reg_.direitos.qualquerBotao.isEmpty() && !TemNivel(reg_.direitos.qualquerBotao))
        para();
    AntesDaAcao(button);
    switch (button) {
    case DBNavigator::nbInsert:
        if (!Navegando())
            Recusa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        if (!reg_.direitos.incluir.isEmpty() && !TemNivel(reg_.direitos.incluir))
            para();
        break;
    case DBNavigator::nbEdit: {
        if (reg_.editarExigeRegistro && CodigoAtual() < 1) {
            MD.execute(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkError,
                       PegaIdioma());
            para();
        }
        // An edit of an empty result starts a new row: that is an insert.
        const QString direito = q.isEmpty() ? reg_.direitos.incluir : reg_.direitos.editar;
        if (!direito.isEmpty() && !TemNivel(direito))
            para();
        break;
    }
    case DBNavigator::nbPost:
        // After an exit check cancelled the change there is nothing to save.
        if (Navegando() || !q.active())
            throw db::SilentAbort();
        // The checks go from the required fields over the duplicates to the registration's own
        // rule, and the first failure ends the save. The stamp and the history come after all of
        // them, so a refused save leaves neither behind.
        if (!ConfereObrigatorios())
            throw db::SilentAbort();
        for (const Duplicidade& d : reg_.duplicidades)
            if (d.momento == Momento::Gravacao && !ConfereDuplicidade(d))
                throw db::SilentAbort();
        if (!ConfereGravacao())
            throw db::SilentAbort();
        Carimba();
        // Only a change to an existing record is recorded. This runs ahead of the post, while the
        // query is still in Edit state, so the state can still tell a change from a new row.
        if (q.state() == db::DsState::Edit && !reg_.chaveHistorico.isEmpty())
            GravaHistoricoInstalado(*this, QString::number(CodigoAtual()), reg_.chaveHistorico);
        break;
    case DBNavigator::nbDelete:
        ConfereExclusao();
        break;
    case DBNavigator::nbCancel:
        break;
    }
}

// Brings the form into line after the navigator has acted. DepoisDaAcao comes last, so a
// registration can override the focus and the texts set here.
void TF_Cadastro::DBNavigator1Click(DBNavigator::Button button)
{
    // The changed marks of the checked fields start over with every action.
    for (const Duplicidade& d : reg_.duplicidades)
        if (auto* e = findChild<QLineEdit*>(d.controle))
            e->setModified(false);
    // Has an effect only if the action left a row in Insert state, as the insert button does;
    // after the other outcomes it returns at once.
    poeValoresNovos(reg_);
    AtualizaRegistro();
    StatusPanel[0]->clear(); // the total shown at the start is gone with the first action
    MostraModo();
    // After an insert focoDepoisIncluir is preferred. If it is empty, or after any other button,
    // focoDepois is used, and an empty name leaves the focus where it is.
    const QString foco = button == DBNavigator::nbInsert && !reg_.focoDepoisIncluir.isEmpty() ? reg_.focoDepoisIncluir
                                                                                              : reg_.focoDepois;
    if (!foco.isEmpty())
        if (QWidget* w = findChild<QWidget*>(foco))
            w->setFocus();
    DepoisDaAcao(button);
}

bool TF_Cadastro::ConfereObrigatorios()
{
    return ConfereObrigatorios(reg_.obrigatorios);
}

// Stops at the first missing field, so the order of the list is the order in which the user is
// asked. Blanks alone count as missing: "   " is trimmed to nothing. The overload without
// arguments uses the registration's own list.
bool TF_Cadastro::ConfereObrigatorios(const std::vector<Obrigatorio>& campos)
{
    db::Query& q = *reg_.consulta;
    for (const Obrigatorio& o : campos) {
        if (!q.fieldByName(o.campo).asString().trimmed().isEmpty())
            continue;
        MD.execute(Tr(QStringLiteral("Necessário")) + QLatin1Char(' ') + Tr(o.rotulo), ui::mkInformation,
                   PegaIdioma());
        if (!o.controle.isEmpty())
            if (QWidget* w = findChild<QWidget*>(o.controle))
                w->setFocus();
        return false;
    }
    return true;
}

void TF_Cadastro::SaidaDoCampo(const QString& controle)
{
    // A control may have several checks. Once one of them has cancelled the change, the value it
    // was about is gone, so the remaining ones are skipped.
    for (const Duplicidade& d : reg_.duplicidades)
        if (d.momento == Momento::SaidaDoCampo && d.controle == controle)
            if (!ConfereDuplicidade(d))
                return;
}

// Gives false only when the change was cancelled because of a duplicate. A duplicate that merely
// calls for a warning gives true, so the caller goes on and the value is kept.
bool TF_Cadastro::ConfereDuplicidade(const Duplicidade& d)
{
    db::Query& q = *reg_.consulta;
    auto* edit = findChild<QLineEdit*>(d.controle);
    const db::DsState estado = q.state();
    if (estado != db::DsState::Insert && estado != db::DsState::Edit)
        return true;
    // On exit an edit is checked only when the user changed the field; at
    // the save the value about to be stored is checked.
    if (d.momento == Momento::SaidaDoCampo && estado == db::DsState::Edit && !(edit && edit->isModified()))
        return true;
    // On leaving the field the text is taken from the control, where the user has just typed it.
    // At the save it is taken from the query, which holds what will be stored.
    const QString valor = d.momento == Momento::SaidaDoCampo && edit ? edit->text()
                                                                        : q.fieldByName(d.campo).asString();
    if (edit && estado == db::DsState::Edit)
        edit->setModified(false);
    if (valor.isEmpty())
        return true; // an empty value is the required-field check's business

    // The record itself is left out: retyping its own stored value is no
    // duplicate and must not cancel the edit.
    const bool existe = !session()
                             .connection()
                             .scalar(QStringLiteral("SELECT ") + d.campo + QStringLiteral(" from ") + reg_.tabela
                                         + QStringLiteral("\nwhere UPPER(") + d.campo
                                         + QStringLiteral(") = UPPER(:Nome)\nand ") + reg_.chave
                                         + QStringLiteral(" <> :Cod"),
                                     {{QStringLiteral("Nome"), valor}, {QStringLiteral("Cod"), CodigoAtual()}})
                             .toString()
                             .isEmpty();
    // The statement gives the stored value of another row, or nothing. Both sides are compared in
    // capitals, so typing "Abc" is a duplicate when another code already has "ABC", while the same
    // value under the record's own code is not found.
    if (!existe)
        return true;

    if (!d.cancela) {
        MD.execute(TrPalavras(d.mensagem), ui::mkWarning, PegaIdioma());
        return true;
    }
    MD.execute(TrPalavras(d.mensagem) + QStringLiteral("\r") + Tr(QStringLiteral("Operação será Cancelada.")),
               ui::mkInformation, PegaIdioma());
    BB_Fechar->setFocus();
    // Drops the whole change and not just this field. The query then no longer has a row being
    // edited, which is why DBNavigator1BeforeAction tests for this before a save.
    q.cancel();
    MostraModo();
    return false;
}

// Without a user field nothing is stamped, even if date and time fields are named. With one, date
// and time are each optional.
void TF_Cadastro::Carimba()
{
    if (reg_.usuario.isEmpty())
        return;
    db::Query& q = *reg_.consulta;
    // Has to come before HojeServidor and AgoraServidor are read, so that the stamp uses the
    // server's date and time.
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    q.fieldByName(reg_.usuario).setAsString(c.ENome);
    if (!reg_.data.isEmpty())
        q.fieldByName(reg_.data).setAsDate(c.HojeServidor);
    if (!reg_.hora.isEmpty())
        q.fieldByName(reg_.hora).setAsDateTime(c.AgoraServidor);
}

// An empty right means that deleting is not restricted. A refusal throws, so a normal return is
// the permission.
void TF_Cadastro::ConfereDireitoExclusao()
{
    if (!reg_.direitos.excluir.isEmpty() && !TemNivel(reg_.direitos.excluir)) {
        Panel1->setFocus();
        throw db::SilentAbort();
    }
}

void TF_Cadastro::ConfereDependentes()
{
    const int codigo = CodigoAtual();
    QString nome;
    // The name only serves the message; if the control is not found it stays empty and the check
    // works as before.
    if (auto* e = findChild<QLineEdit*>(reg_.controleNome))
        nome = e->text();
    for (const Dependente& d : reg_.dependentes) {
        // Every occurrence of the parameter receives the code.
        const int cont = session().connection().scalar(d.sql.join(QLatin1Char('\n')), {{d.parametro, codigo}}).toInt();
        // The first table with a count above 0 ends the loop, because Recusa throws. The user
        // therefore sees one reason at a time, in the order of the list.
        if (cont <= 0)
            continue;
        Recusa(TrPalavras(d.mensagem) + QLatin1Char(' ') + nome + QStringLiteral("\r\r")
               + Tr(reg_.rodapeRecusa));
    }
}

void TF_Cadastro::ConfirmaExclusao()
{
    const int resposta = MD.execute(textoMsg(&TF_Msg::Ms_RealExcluir, "DESEJA REALMENTE EXCLUIR ?"),
                                    ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo);
    // Any answer other than Yes stops the deletion, so a box closed without an answer does not
    // delete the record.
    if (resposta != ui::mrYes) {
        Panel1->setFocus();
        throw db::SilentAbort();
    }
}

// Each step throws when it refuses, so returning normally lets the navigator delete the row. The
// flag only moves the check of the right: placed after the dependants, a user without the right
// first learns that the record is in use. The question comes last, so it is asked only when the
// deletion could go ahead.
void TF_Cadastro::ConfereExclusao()
{
    if (!reg_.direitos.excluirDepoisDosDependentes)
        ConfereDireitoExclusao();
    ConfereDependentes();
    if (reg_.direitos.excluirDepoisDosDependentes)
        ConfereDireitoExclusao();
    if (reg_.perguntaExclusao)
        ConfirmaExclusao();
}

} // namespace cadastro
