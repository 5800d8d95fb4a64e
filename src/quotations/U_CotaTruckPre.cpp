/*
 * Turns the choices on a filter form into one SELECT on S_CotaTruck and shows the hits in a modal
 * list. pesquisa() copies the controls into a PesquisaCotacao, and the free functions build the
 * statement from that struct alone, without touching the form. Their order matters: each step
 * appends lines, and the status line begins with "and", so it relies on the "where" of the step
 * before. Radio item positions serve as keys throughout, so the item lists in the constructor, the
 * arrays at the top and the cases in SB_ChamaClick() have to change together.
 */
#include "quotations/U_CotaTruckPre.h"

#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaFornPre.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "quotations/U_CotaTruck.h"
#include "quotations/U_CotaTruckProcura.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;
using ui::textButton;

namespace {

// The column each option tests, in the order of RG_Pesquisa: the number and
// the requester by their start, the date by equality, the others by the
// code picked.
const char* const kColunas[] = {"Cot_Numero",   "Cot_IncluData", "Cot_PedidoNome", "Cot_ClienteCod",
                                "Cot_TranspCod", "Cot_OriCod",    "Cot_DesCod"};
// Bounds every range test on the option, so valid options run from 0 to 6 and follow the array
// when it grows.
constexpr int kOpcoes = int(std::size(kColunas));

const char* const kSituacoes[] = {"Cota", "Book", "Canc"};

// Ordering by date keeps the "numero" mode, so the list then still locates by number although its
// rows are sorted by date.
const struct {
    const char* linha;
    const char* modo;
} kOrdens[] = {{"Order by Cot_Numero", "numero"},
               {"Order by Cot_IncluData", "numero"},
               {"Order by Cot_PedidoNome", "pedidapor"}};

bool porTexto(int opcao)
{
    return opcao == 0 || opcao == 2;
}

// These options take their value from a lookup and not from typing; in
// MontaFiltroPesquisaCotacao() they are the ones that reach the last branch.
bool porCodigo(int opcao)
{
    return opcao >= 3 && opcao < kOpcoes;
}

} // namespace

// Replaces the whole statement, so no line of the previous search survives in the shared query.
void IniciaSQLPesquisaCotacao(db::Query& q)
{
    q.close();
    q.SQL = QStringList{u"SELECT * from S_CotaTruck"_s};
}

// An option out of range adds no "where" at all, so callers must check it before asking for a
// status below 3. SB_OKClick() does so before it touches the query.
void MontaFiltroPesquisaCotacao(db::Query& q, const PesquisaCotacao& p)
{
    if (p.opcao < 0 || p.opcao >= kOpcoes)
        return;
    const QString coluna = QLatin1String(kColunas[p.opcao]);
    if (porTexto(p.opcao)) {
        // The typed text is a pattern: "%" and "_" work as wildcards. Where
        // the column keeps a prefix index, its range reads the same hits.
        const db::TypedPrefix texto = db::typedPrefix(q, coluna, u"pp1"_s, p.valor);
        q.SQL << u"where "_s + texto.condition;
        if (!texto.range.isEmpty())
            q.SQL << texto.range;
        // Comes after the lines have joined the statement, since they name the parameters bound
        // here.
        texto.bind(q);
    } else if (p.opcao == 1) {
        // Creation dates carry no time: every quotation of that day.
        q.SQL << u"where Cot_IncluData = :pp1"_s;
        q.paramByName(u"pp1"_s).setAsDate(p.data);
    } else {
        q.SQL << u"where "_s + coluna + u" = :pp1"_s;
        q.paramByName(u"pp1"_s).setAsInteger(p.codigo);
    }
}

// Uses its own parameter name because pp1 already belongs to the option's condition in the same
// statement.
void MontaFiltroSituacaoCotacao(db::Query& q, const PesquisaCotacao& p)
{
    if (p.situacao < 0 || p.situacao >= int(std::size(kSituacoes)))
        return;
    q.SQL << u"and Cot_Status = :pp2"_s;
    q.paramByName(u"pp2"_s).setAsString(QLatin1String(kSituacoes[p.situacao]));
}

// An index out of range, such as -1 for no item, falls back to entry 0: order by number, mode
// "numero".
QString MontaOrdemPesquisaCotacao(db::Query& q, const PesquisaCotacao& p)
{
    const auto& o = kOrdens[p.ordem >= 0 && p.ordem < int(std::size(kOrdens)) ? p.ordem : 0];
    q.SQL << QLatin1String(o.linha);
    return QLatin1String(o.modo);
}

// Option 3 with code 42, status 1 and order 0 gives "where Cot_ClienteCod = :pp1", "and Cot_Status
// = :pp2", "Order by Cot_Numero", with pp1 = 42 and pp2 = "Book". The query is left closed, ready
// to open.
QString MontaPesquisaCotacao(db::Query& q, const PesquisaCotacao& p)
{
    IniciaSQLPesquisaCotacao(q);
    MontaFiltroPesquisaCotacao(q, p);
    MontaFiltroSituacaoCotacao(q, p);
    return MontaOrdemPesquisaCotacao(q, p);
}

TF_CotaTruckPre::TF_CotaTruckPre(QWidget* owner) : ui::Form(owner, "F_CotaTruckPre", u"Cotação"_s)
{
    RG_Pesquisa = new ui::RadioGroup(u"RG_Pesquisa"_s, u"Pesquisar por:"_s,
                                     {u"Número"_s, u"Data"_s, u"Pedida por"_s, u"Cliente"_s, u"Transportadora"_s,
                                      u"Origem"_s, u"Destino"_s},
                                     2, this);
    RG_Pesquisa->setItemIndex(0);
    GB_Nome = named(new QGroupBox(u"Número"_s, this), "GB_Nome");
    Ed_Nome = named(new QLineEdit(GB_Nome), "Ed_Nome");
    ui::forceUpperCase(Ed_Nome);
    SB_Chama = textButton(GB_Nome, "SB_Chama", u"..."_s, u"Escolhe parametro para esta Pesquisa"_s);
    // Matches the preselected option 0, which is typed; from then on RG_PesquisaClick() switches
    // the button.
    SB_Chama->setEnabled(false);
    Ed_Codi = named(new QLineEdit(u"Ed_Codi"_s, this), "Ed_Codi");
    Ed_Codi->setVisible(false);
    auto* nome = new QHBoxLayout(GB_Nome);
    nome->addWidget(Ed_Nome, 1);
    nome->addWidget(SB_Chama);

    RG_Situacao = new ui::RadioGroup(u"RG_Situacao"_s, u"Situação:"_s,
                                     {u"Cotação"_s, u"Book"_s, u"Cancelado"_s, u"Todos"_s}, 1, this);
    RG_Situacao->setItemIndex(3);
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar por:"_s, {u"Número"_s, u"Data"_s, u"Pedida por"_s},
                                    1, this);
    RG_Ordenar->setItemIndex(0);

    SB_Inclusao = textButton(this, "SB_Inclusao", u"Incluir"_s, QString());
    SB_OK = textButton(this, "SB_OK", u"OK"_s, QString());
    SB_Fechar = textButton(this, "SB_Fechar", u"Fechar"_s, QString());

    auto* escolhas = new QHBoxLayout;
    escolhas->addWidget(RG_Situacao);
    escolhas->addWidget(RG_Ordenar);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_Inclusao);
    botoes->addWidget(SB_OK);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Pesquisa);
    box->addWidget(GB_Nome);
    box->addLayout(escolhas);
    box->addLayout(botoes);

    connect(RG_Pesquisa, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_PesquisaClick(); }));
    connect(RG_Ordenar, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_OrdenarClick(); }));
    connect(SB_Chama, &QToolButton::clicked, this, ui::guard([this] { SB_ChamaClick(); }));
    connect(Ed_Nome, &QLineEdit::returnPressed, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Inclusao, &QToolButton::clicked, this, ui::guard([this] { SB_InclusaoClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_CotaTruckPre::FormShow()
{
    setWindowTitle(u"Trucking - "_s + Tr(u"Cotação"_s));
    Ed_Nome->setFocus();
}

// For a lookup option the edit becomes read-only, so the name shown cannot drift from the code
// hidden in Ed_Codi, and the lookup opens at once. SB_Chama is there to open it again.
void TF_CotaTruckPre::RG_PesquisaClick()
{
    const int i = RG_Pesquisa->itemIndex();
    Ed_Nome->clear();
    GB_Nome->setTitle(RG_Pesquisa->itemText(i));
    const bool lookup = porCodigo(i);
    SB_Chama->setEnabled(lookup);
    Ed_Nome->setReadOnly(lookup);
    if (lookup)
        SB_ChamaClick();
    Ed_Nome->setFocus();
}

// Nothing is sorted here; the order is read when OK builds the statement.
void TF_CotaTruckPre::RG_OrdenarClick()
{
    Ed_Nome->setFocus();
}

void TF_CotaTruckPre::SB_ChamaClick()
{
    // Both edits are emptied before the lookup. Unless a row is then chosen they stay empty, and
    // SB_OKClick() refuses the search instead of running it on the former code.
    Ed_Nome->clear();
    Ed_Codi->clear();
    switch (RG_Pesquisa->itemIndex()) {
    case 3:
        PegaClientePesquisaCotacao();
        break;
    case 4:
        PegaTransportadoraPesquisaCotacao();
        break;
    case 5:
        PegaLocalPesquisaCotacao(u"Origem"_s);
        break;
    case 6:
        PegaLocalPesquisaCotacao(u"Destino"_s);
        break;
    default:
        break;
    }
}

namespace {

// The chosen row's code into the hidden edit, its name into the value.
std::function<void(db::Query&)> leEscolha(TF_CotaTruckPre& f, const QString& codigo, const QString& nome)
{
    // The column names are captured by copy because the callback may run after the arguments are
    // gone; the form is captured by reference, so it must outlive the callback.
    return [&f, codigo, nome](db::Query& c) {
        f.Ed_Codi->setText(c.fieldByName(codigo).asString());
        f.Ed_Nome->setText(c.fieldByName(nome).asString());
    };
}

} // namespace

void TF_CotaTruckPre::PegaClientePesquisaCotacao()
{
    ChamaClientePre(this, Tr(u"Cliente"_s), leEscolha(*this, u"Cl_Codigo"_s, u"Cl_Fanta"_s));
}

void TF_CotaTruckPre::PegaTransportadoraPesquisaCotacao()
{
    ChamaFornPre(this, Tr(u"Transportadora"_s), leEscolha(*this, u"Fo_Codigo"_s, u"Fo_Fantasia"_s));
}

// Origin and destination share the "porto" lookup and differ only in its title; which column the
// code is tested on follows from the option, 5 or 6.
void TF_CotaTruckPre::PegaLocalPesquisaCotacao(const QString& titulo)
{
    ChamaPre(this, Tr(titulo), u"porto"_s, leEscolha(*this, u"Po_Codigo"_s, u"Po_Nome"_s));
}

// Fills every field whatever the option is, and the building steps read only those the option
// needs.
PesquisaCotacao TF_CotaTruckPre::pesquisa() const
{
    PesquisaCotacao p;
    p.opcao = RG_Pesquisa->itemIndex();
    p.valor = Ed_Nome->text();
    // Parsed even when the text is a number or a name; only option 1 looks at the result, and
    // SB_OKClick() checks it first.
    p.data = text::parseDate(Ed_Nome->text());
    // The edit's starting text and an empty edit both convert to 0. A code left over from an
    // earlier lookup does no harm under options 0 to 2, which never read it.
    p.codigo = Ed_Codi->text().toInt();
    p.situacao = RG_Situacao->itemIndex();
    p.ordem = RG_Ordenar->itemIndex();
    return p;
}

void TF_CotaTruckPre::SB_OKClick()
{
    SB_OK->setFocus();
    const PesquisaCotacao p = pesquisa();
    if (p.opcao < 0 || p.opcao >= kOpcoes)
        return;
    if (p.opcao == 1 && !p.data.isValid()) {
        MD.execute(Tr(u"Data inválida."_s), ui::mkInformation, PegaIdioma());
        return;
    }
    // For the lookup options this also catches the case where no row was picked, as name and code
    // are filled together.
    if (Ed_Nome->text().isEmpty()) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + RG_Pesquisa->itemText(p.opcao), ui::mkInformation, PegaIdioma());
        return;
    }

    db::Query& q = session().truck().qyCTRel;
    IniciaSQLPesquisaCotacao(q);
    // Built before the search runs because the order step below hands its locate mode straight to
    // this form; on no hits it is destroyed without being shown.
    TF_CotaTruckProcura procura(this);
    MontaFiltroPesquisaCotacao(q, p);
    MontaFiltroSituacaoCotacao(q, p);
    procura.EdParam->setText(MontaOrdemPesquisaCotacao(q, p));
    // In place before the query opens, so the no-hits return, a throw and the end of the list all
    // close it.
    const db::CloseOnExit fecha(q);
    // The first two rows decide; the list counts the hits once it shows.
    if (db::openHits(q) == 0) {
        MD.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
        return;
    }
    procura.Label3->setText(RG_Pesquisa->itemText(p.opcao) + u": "_s + Ed_Nome->text() + u" - "_s
                            + RG_Situacao->itemText(RG_Situacao->itemIndex()));
    procura.Label2->setText(RG_Ordenar->title() + u" "_s + RG_Ordenar->itemText(RG_Ordenar->itemIndex()));
    procura.setWindowTitle(windowTitle());
    // One hit shows in the list as several do.
    ui::showModal(procura);
}

// Neither this nor a search closes the filter, so its choices are still there for the next one.
void TF_CotaTruckPre::SB_InclusaoClick()
{
    AbreCotacao(0, this);
}

void TF_CotaTruckPre::SB_FecharClick()
{
    close();
}
