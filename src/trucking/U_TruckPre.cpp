/*
 * Turns the filter's controls into one statement on the shared qyMaster and opens the trucking
 * editor over its rows. On confirm, the value is checked, pesquisa() copies the controls into a
 * PesquisaMaster, MontaPesquisaMaster writes and binds the statement, and pesquisa::Decide
 * settles, with the list dialog at hand, whether the editor opens. An inclusion skips the filter
 * and opens the editor over an empty result. The position of an item in RG_Pesquisa ties
 * everything together: the option table, the lookup switch and the translated captions all use it.
 */
#include "trucking/U_TruckPre.h"

#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaFornPre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "session/Pesquisa.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckProcura.h"
#include "trucking/U_TruckViagem.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;
using ui::textButton;

namespace {

// One search option: the lines before its test, the column tested (with the
// code picked, or by the start of the typed text) and what closes the lines.
struct Opcao {
    // Any parenthesis opened in these lines must be closed by `fecha`, after the test on `coluna`.
    QStringList antes;
    QString coluna;
    // True compares the column with an integer code; false matches the start of the typed text.
    bool codigo;
    QString fecha;
};

// The row order must equal the item order of RG_Pesquisa, since the item index selects the row.
// Inserting an option in the middle also shifts the cases in EscolheCodigo and the captions set in
// FormShow.
const std::vector<Opcao>& opcoes()
{
    // The options that search the houses find each master once, through IN.
    const QStringList casa = {u"where Mat_Codigo IN"_s, u"(SELECT Sv_CodMaster from S_Servico"_s};
    // Items lead to a master in two steps, from item to house and from house to master, so this
    // form opens two parentheses where `casa` opens one.
    const QStringList item = casa + QStringList{u" where Sv_Codigo IN (SELECT Itt_CodHouse from S_TruckItens"_s};
    static const std::vector<Opcao> o = {
        {{}, u"Mat_RefMaster"_s, false, {}},
        {{}, u"Mat_NrMaster"_s, false, {}},
        {{}, u"Mat_OriPortoCod"_s, true, {}},
        {{}, u"Mat_OriTermCod"_s, true, {}},
        {casa, u"Sv_Referencia"_s, false, u")"_s},
        {casa, u"Sv_NrConhecimento"_s, false, u")"_s},
        {casa, u"Sv_ClienteCod"_s, true, u")"_s},
        {casa, u"Sv_FornCod"_s, true, u")"_s},
        {casa, u"Sv_DespCod"_s, true, u")"_s},
        {item, u"Itt_MarcasNr"_s, false, u"))"_s},
        {item, u"Itt_NrDI"_s, false, u"))"_s},
        {casa, u"Sv_Transf_RefCota"_s, false, u")"_s},
    };
    return o;
}

// An index outside the table, such as -1 for no item, gives null, which callers treat as no
// option.
const Opcao* opcao(int i)
{
    return i >= 0 && i < int(opcoes().size()) ? &opcoes()[size_t(i)] : nullptr;
}

} // namespace

bool OpcaoPorCodigo(int i)
{
    const Opcao* o = opcao(i);
    return o && o->codigo;
}

// An unknown option returns before `q` is touched, leaving its previous statement in place, so the
// caller must check the option before it goes on to open the query.
void MontaPesquisaMaster(db::Query& q, const PesquisaMaster& p)
{
    const Opcao* o = opcao(p.opcao);
    if (!o)
        return;
    q.close();
    // Only the program's own lines make the statement; what was typed or
    // picked is bound.
    QStringList sql{u"SELECT * from S_TruckMaster"_s};
    sql << o->antes;
    // A search on the master itself still needs its first where, while a house or item search
    // tests inside the innermost SELECT. Option 2 gives "where Mat_OriPortoCod = :Param"; option 9
    // gives the two nested SELECTs, then " where " with the Itt_MarcasNr condition, then "))".
    const QString prefixo = o->antes.isEmpty() ? u"where "_s : u" where "_s;
    // The typed text is the start of the value; "%" and "_" are wildcards.
    const db::TypedPrefix texto = db::typedPrefix(q, o->coluna, u"Param"_s, p.valor);
    if (o->codigo) {
        sql << prefixo + o->coluna + u" = :Param"_s;
    } else {
        sql << prefixo + texto.condition;
        if (!texto.range.isEmpty()) // the same hits, read through the column's prefix index
            sql << texto.range;
    }
    // The subqueries must close before the next lines, so that the conditions on type and state
    // apply to the masters and not to the houses.
    if (!o->fecha.isEmpty())
        sql << o->fecha;
    // A plain "and" is enough here because each option has already written a where on the master.
    sql << u"and Mat_TipoParam = :ppTipo"_s;
    if (p.porTipo)
        sql << u"and Mat_TipoExpImp = :ppExpImp"_s;
    // Any other value, such as 2 for all, adds no condition on the closing date.
    if (p.situacao == 0)
        sql << u"and "_s + db::dateEmptySql(u"Mat_FinalOperDt"_s, u"ppBr"_s);
    else if (p.situacao == 1)
        sql << u"and "_s + db::dateSetSql(u"Mat_FinalOperDt"_s, u"ppBr"_s);
    sql << u"Order by Mat_RefMaster"_s;
    q.SQL = sql;

    // The parameters are bound after the text is assigned, and each under the same condition that
    // put its name into the text. A change to one side needs the same change on the other.
    if (o->codigo)
        q.paramByName(u"Param"_s).setAsInteger(p.codigo);
    else
        texto.bind(q);
    q.paramByName(u"ppTipo"_s).setAsString(u"truck"_s);
    if (p.porTipo)
        q.paramByName(u"ppExpImp"_s).setAsString(p.tipo);
    if (p.situacao == 0 || p.situacao == 1)
        q.paramByName(u"ppBr"_s).setAsDate(db::emptyDate());
}

int AbrePesquisaMaster(db::Query& q)
{
    return db::openHits(q);
}

TF_TruckPre::TF_TruckPre(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_TruckPre"_s);
    setWindowTitle(u"Truck - Lançamento"_s);

    RG_Pesquisa = new ui::RadioGroup(u"RG_Pesquisa"_s, u"Pesquisar por:"_s,
                                     {u"Ref Master"_s, u"Nr Master (Doc)"_s, u"2 - Porto Origem"_s,
                                      u"Terminal Origem"_s, u"Ref House"_s, u"Conhecimento"_s, u"Cliente"_s,
                                      u"Fornecedor"_s, u"Despachante"_s, u"9 - Marcas / Nr"_s,
                                      u"10 - Número D.I."_s, u"11 - Cotação Nr"_s},
                                     2, this);
    // The first option takes typed text, which matches the initial state of the controls below:
    // the edit is writable and the lookup button is off. The handlers are connected later, so
    // setting the item here runs none of them.
    RG_Pesquisa->setItemIndex(0);

    GB_Nome = named(new QGroupBox(u"Digite Ref Master"_s, this), "GB_Nome");
    EditNome = named(new QLineEdit(GB_Nome), "EditNome");
    ui::forceUpperCase(EditNome);
    SB_Chama = textButton(GB_Nome, "SB_Chama", u"..."_s, QString());
    SB_Chama->setEnabled(false);
    EditCodigo = named(new QLineEdit(this), "EditCodigo");
    EditCodigo->setVisible(false);
    auto* nome = new QHBoxLayout(GB_Nome);
    nome->addWidget(EditNome, 1);
    nome->addWidget(SB_Chama);

    RG_Finalizados = new ui::RadioGroup(u"RG_Finalizados"_s, u"Master:"_s,
                                        {u"Aberto"_s, u"Concluído"_s, u"ALL"_s}, 3, this);
    // Starts at item 2, so a search is not narrowed by state until the user asks for it.
    RG_Finalizados->setItemIndex(2);

    GB_Tipo = named(new QGroupBox(u"Viagem"_s, this), "GB_Tipo");
    RB_All = named(new QRadioButton(u"ALL"_s, GB_Tipo), "RB_All");
    RB_All->setChecked(true);
    RB_Escolher = named(new QRadioButton(u"Escolher"_s, GB_Tipo), "RB_Escolher");
    SB_EscTipo = textButton(GB_Tipo, "SB_EscTipo", u"..."_s, QString());
    SB_EscTipo->setEnabled(false);
    Ed_Tp = named(new QLineEdit(GB_Tipo), "Ed_Tp");
    Ed_Tp->setVisible(false);
    L_Tipo = named(new QLabel(GB_Tipo), "L_Tipo");
    auto* tipo = new QHBoxLayout(GB_Tipo);
    tipo->addWidget(RB_All);
    tipo->addWidget(RB_Escolher);
    tipo->addWidget(SB_EscTipo);
    tipo->addWidget(L_Tipo, 1);

    SB_OK = textButton(this, "SB_OK", u"Confirmar"_s, QString());
    SB_Inclusao = textButton(this, "SB_Inclusao", u"Incluir"_s, QString());
    SB_Fechar = textButton(this, "SB_Fechar", u"Fechar"_s, QString());

    auto* estado = new QHBoxLayout;
    estado->addWidget(RG_Finalizados);
    estado->addWidget(GB_Tipo, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_OK);
    botoes->addWidget(SB_Inclusao);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Pesquisa);
    box->addWidget(GB_Nome);
    box->addLayout(estado);
    box->addLayout(botoes);

    connect(RG_Pesquisa, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_PesquisaClick(); }));
    connect(SB_Chama, &QToolButton::clicked, this, ui::guard([this] { SB_ChamaClick(); }));
    connect(RG_Finalizados, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_FinalizadosClick(); }));
    connect(RB_All, &QRadioButton::clicked, this, ui::guard([this] { RB_AllClick(); }));
    connect(RB_Escolher, &QRadioButton::clicked, this, ui::guard([this] { RB_EscolherClick(); }));
    connect(SB_EscTipo, &QToolButton::clicked, this, ui::guard([this] { SB_EscTipoClick(); }));
    // Enter in the text field confirms the search, as the button does.
    connect(EditNome, &QLineEdit::returnPressed, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Inclusao, &QToolButton::clicked, this, ui::guard([this] { SB_InclusaoClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_TruckPre::FormShow()
{
    L_Tipo->clear();
    setWindowTitle(Tr(u"Truck"_s) + u" - "_s + Tr(u"Lançamento"_s));
    // These captions are put together from separately translated words, and replace the numbered
    // ones given in the constructor. The numbers are item positions.
    RG_Pesquisa->item(2)->setText(Tr(u"Porto"_s) + u" "_s + Tr(u"Origem"_s));
    RG_Pesquisa->item(9)->setText(Tr(u"Marcas"_s) + u" / Nr"_s);
    RG_Pesquisa->item(10)->setText(Tr(u"Número"_s) + u" D.I."_s);
    RG_Pesquisa->item(11)->setText(Tr(u"Cotação"_s) + u" Nr"_s);
    EditNome->setFocus();
}

void TF_TruckPre::RG_PesquisaClick()
{
    const int i = RG_Pesquisa->itemIndex();
    // Both fields are emptied first, so that a code picked for one option cannot be searched under
    // another: a port code 7 left behind would otherwise be taken as customer 7.
    EditNome->clear();
    EditCodigo->clear();
    GB_Nome->setTitle(u"Digite "_s + RG_Pesquisa->itemText(i));
    SB_Chama->setEnabled(false);
    // Read-only unless the option takes typed text. For a code option the name shown then stays
    // the one that belongs to the hidden code.
    EditNome->setReadOnly(true);
    if (OpcaoPorCodigo(i)) {
        SB_Chama->setEnabled(true);
        // Choosing a code option opens its lookup at once; if it is closed without a choice, both
        // fields stay empty.
        EscolheCodigo();
    } else if (opcao(i)) {
        EditNome->setReadOnly(false);
    }
    EditNome->setFocus();
}

void TF_TruckPre::SB_ChamaClick()
{
    // Runs the whole option click again, so the earlier choice is cleared before the lookup opens,
    // and cancelling does not bring it back.
    RG_PesquisaClick();
}

void TF_TruckPre::EscolheCodigo()
{
    QString codigo, nome;
    // Builds the reader handed to a lookup, which copies the code and name from the chosen row.
    // The column names are captured by value because they end with this call; `codigo` and `nome`
    // are captured by reference, so the reader must not outlive EscolheCodigo.
    auto le = [&](const QString& colCodigo, const QString& colNome) {
        return [&, colCodigo, colNome](db::Query& q) {
            codigo = q.fieldByName(colCodigo).asString();
            nome = q.fieldByName(colNome).asString();
        };
    };
    bool escolheu = false;
    switch (RG_Pesquisa->itemIndex()) {
    case 2:
        escolheu = ChamaPre(this, Tr(u"Porto"_s) + u" "_s + Tr(u"Origem"_s), u"porto"_s,
                            le(u"Po_Codigo"_s, u"Po_Nome"_s));
        break;
    case 3:
        escolheu = ChamaPre(this, Tr(u"Terminal Origem"_s), u"terminal"_s, le(u"Te_Codigo"_s, u"Te_Nome"_s));
        break;
    case 6:
        escolheu = ChamaClientePre(this, Tr(u"Cliente"_s), le(u"Cl_Codigo"_s, u"Cl_Fanta"_s));
        break;
    case 7:
        escolheu = ChamaFornPre(this, Tr(u"Fornecedor"_s), le(u"Fo_Codigo"_s, u"Fo_Fantasia"_s));
        break;
    // The broker is picked from the same lookup and columns as the customer; only the column
    // searched differs, Sv_DespCod instead of Sv_ClienteCod.
    case 8:
        escolheu = ChamaClientePre(this, Tr(u"Despachante"_s), le(u"Cl_Codigo"_s, u"Cl_Fanta"_s));
        break;
    default:
        break;
    }
    if (escolheu) {
        EditCodigo->setText(codigo);
        EditNome->setText(nome);
    }
}

void TF_TruckPre::RG_FinalizadosClick()
{
    // Nothing is searched here; the state is read when the user confirms.
    EditNome->setFocus();
}

void TF_TruckPre::RB_AllClick()
{
    // Ed_Tp keeps its code, which has no effect while RB_All is checked because pesquisa() then
    // sets porTipo to false.
    SB_EscTipo->setEnabled(false);
    L_Tipo->clear();
}

void TF_TruckPre::RB_EscolherClick()
{
    SB_EscTipo->setEnabled(true);
    EscolheTipo();
}

void TF_TruckPre::SB_EscTipoClick()
{
    EscolheTipo();
}

void TF_TruckPre::EscolheTipo()
{
    // Without preselection; a dialog closed without a choice changes nothing.
    TF_TruckViagem f(this);
    ui::showModal(f);
    if (f.RetornoViagem != QLatin1String("OK"))
        return;
    // Code and caption are set together, so the label names the type that will be searched.
    Ed_Tp->setText(f.codigo());
    L_Tipo->setText(f.RG_Viagem->itemText(f.RG_Viagem->itemIndex()));
}

PesquisaMaster TF_TruckPre::pesquisa() const
{
    PesquisaMaster p;
    p.opcao = RG_Pesquisa->itemIndex();
    p.valor = EditNome->text();
    // An empty or non-numeric text becomes 0.
    p.codigo = EditCodigo->text().toInt();
    p.porTipo = RB_Escolher->isChecked();
    p.tipo = Ed_Tp->text();
    p.situacao = RG_Finalizados->itemIndex();
    return p;
}

void TF_TruckPre::SB_OKClick()
{
    const int i = RG_Pesquisa->itemIndex();
    // The second test stops an index without a table row, for which MontaPesquisaMaster would
    // write no statement.
    if (!pesquisa::ConfereValor(MD, EditNome, EditCodigo->text(), OpcaoPorCodigo(i),
                                Tr(u"Digite Nome Total ou Parcial"_s), Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s))
        || !opcao(i))
        return;

    db::Query& q = session().truck().qyMaster;
    TF_TruckProcura procura(this);
    MontaPesquisaMaster(q, pesquisa());
    // Any value but "OK" will do as a start: the test given to Decide below accepts the list's
    // answer only when it has become "OK".
    procura.EditParam->setText(u"refmaster"_s);
    procura.Label3->setText(Tr(u"Pesquisa"_s) + u" "_s + RG_Pesquisa->itemText(i) + u": "_s + EditNome->text());
    procura.Label2->setText(Tr(u"Ordenado por"_s) + u" Ref Master"_s);
    // The query stays open while AbreTruck runs and is closed on every way out, including a search
    // that finds nothing or a list that is cancelled.
    const db::CloseOnExit fecha(q);
    // The list counts the hits once its first rows show.
    if (::pesquisa::Decide(q, MD, procura, [&procura] { return procura.EditParam->text() == QLatin1String("OK"); }))
        AbreTruck();
}

void TF_TruckPre::AbreTruck()
{
    // Over the whole result, so the editor's navigation steps through every
    // master found. The query keeps no display formats of its own: the
    // editor's controls format the dates and times.
    openScreen(u"TF_Truck"_s, {}, this);
}

void TF_TruckPre::SB_InclusaoClick()
{
    db::Query& q = session().truck().qyMaster;
    q.close();
    // No master: the editor gets the columns, and the user includes one there.
    q.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo < 0"_s};
    {
        const db::CloseOnExit fecha(q);
        q.open();
        AbreTruck();
    }
    EditNome->setFocus();
}

void TF_TruckPre::SB_FecharClick()
{
    close();
}
