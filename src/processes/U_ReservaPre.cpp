/*
 * Searches the service or dispatch processes and opens the editor on the result, or on an empty
 * set for an inclusion. The opener puts the kind in the hidden Epp_Serv; choosing a search option
 * readies the text field or picks a party, whose code goes to the hidden Epp_Codigo. OK checks the
 * value, writes the statement into the shared qyServ and shows the results window, and the editor
 * follows when that window answers "OK". Both routes close qyServ on leaving, so it must not be in
 * use elsewhere meanwhile.
 */
#include "processes/U_ReservaPre.h"

#include "data/U_DM_Serv.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaFornPre.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Widgets.h"
#include "processes/U_Reserva.h"
#include "processes/U_ReservaProcura.h"
#include "session/Pesquisa.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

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

// The column of each search option and whether it takes the code of a party.
struct PesquisaColuna {
    const char* coluna;
    bool codigo;
};
// Indexed by the position of the option in RG_Pesquisa, so both lists must keep the same order.
// RG_PesquisaClick also relies on positions 2, 3 and 4 being client, supplier and dispatcher.
const PesquisaColuna kPesquisaServico[] = {{"Sv_Referencia", false}, {"Sv_NrConhecimento", false}, {"Sv_ClienteCod", true},
                         {"Sv_FornCod", true},     {"Sv_DespCod", true},          {"Sv_ClienteRef", false},
                         // the agenda's follow-up text, not the process status
                         {"Sv_StatusServico", false}, {"Sv_FornRef", false}};

// The orders: the column and the list's key.
struct OrdemServico {
    const char* coluna;
    const char* chave;
};
// In the order of the items of RG_Ordenar. The key travels to the results window, and
// ColunaOrdemServico turns it back into the column.
const OrdemServico kOrdemServico[] = {{"Sv_Referencia", "refe"},
                         {"Sv_NrConhecimento", "conh"},
                         {"Sv_ClienteFanta", "clie"},
                         {"Sv_FornFanta", "forn"}};

// Null for an index outside the table, such as -1; callers use that as the test for a valid
// option.
const PesquisaColuna* colunaPesquisa(int i)
{
    return i >= 0 && i < int(std::size(kPesquisaServico)) ? &kPesquisaServico[i] : nullptr;
}

} // namespace

bool OpcaoServicoPorCodigo(int i)
{
    const PesquisaColuna* o = colunaPesquisa(i);
    return o && o->codigo;
}

QString ColunaOrdemServico(const QString& chave)
{
    for (const OrdemServico& o : kOrdemServico)
        if (chave == QLatin1String(o.chave))
            return QLatin1String(o.coluna);
    // An unknown key gives an empty name, so a caller must not put the result in an "Order by"
    // untested.
    return {};
}

// Prepares the query but does not open it, and returns the key of the order. For example, option 2
// with code 15, kind "serv", finalisation 2, status 1 and order 0 selects Sv_ClienteCod = 15 of
// that kind with no status or "Book", ordered by Sv_Referencia, and returns "refe". An invalid
// option returns an empty text and leaves the query as it was.
QString MontaPesquisaServico(db::Query& q, const PesquisaServico& p)
{
    const PesquisaColuna* o = colunaPesquisa(p.opcao);
    if (!o)
        return {};
    // An order out of range falls back to the first, the reference, so the statement always has a
    // valid column.
    const OrdemServico& ordem = kOrdemServico[p.ordem >= 0 && p.ordem < int(std::size(kOrdemServico)) ? p.ordem : 0];
    q.close();
    // Only the program's own lines make the statement; what was typed or
    // picked is bound.
    const QString coluna = QLatin1String(o->coluna);
    QStringList sql{u"SELECT * from S_Servico"_s};
    const db::TypedPrefix texto = db::typedPrefix(q, coluna, u"Param"_s, p.valor);
    if (o->codigo) {
        sql << u"where "_s + coluna + u" = :Param"_s;
    } else {
        // The typed text is the start of the value; "%" and "_" are wildcards.
        sql << u"where "_s + texto.condition;
        if (!texto.range.isEmpty())
            sql << texto.range;
    }
    // Keeps the kinds apart: without it a search for services would also bring the other processes
    // of S_Servico.
    sql << u"and Sv_TipoParam = :ppTipo"_s;
    // "No finalisation" is the empty date, never a comparison with a text.
    if (p.finalizados == 0)
        sql << u"and "_s + db::dateEmptySql(u"Sv_Finaliza"_s, u"ppBr"_s);
    else if (p.finalizados == 1)
        sql << u"and "_s + db::dateSetSql(u"Sv_Finaliza"_s, u"ppBr"_s);
    static const char* const kStatus[] = {"Cota", "Book", "Canc"};
    // The brackets are needed because "and" binds tighter than "or": without them a row with
    // "Book" would pass whatever its kind or reference.
    if (p.status == 1) // a process without status counts as booked
        sql << u"and (Sv_Status is NULL or Sv_Status = :ppSt)"_s;
    else if (p.status == 0 || p.status == 2)
        sql << u"and (Sv_Status = :ppSt)"_s;
    // A column name cannot be a bound parameter, so it is taken from the fixed table and never
    // from outside text.
    sql << u"Order by "_s + QLatin1String(ordem.coluna);
    q.SQL = sql;

    // From here on each parameter is bound under the same test that put it in the statement. A
    // change to one of the conditions above needs the same change here.
    if (o->codigo)
        q.paramByName(u"Param"_s).setAsInteger(p.codigo);
    else
        texto.bind(q);
    q.paramByName(u"ppTipo"_s).setAsString(p.tipo);
    if (p.finalizados == 0 || p.finalizados == 1)
        q.paramByName(u"ppBr"_s).setAsDate(db::emptyDate());
    if (p.status >= 0 && p.status <= 2)
        q.paramByName(u"ppSt"_s).setAsString(QLatin1String(kStatus[p.status]));
    return QLatin1String(ordem.chave);
}

TF_ReservaPre::TF_ReservaPre(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_ReservaPre"_s);
    setWindowTitle(u"Serviço - Lançamento"_s);

    // The hidden fields start with their own names as text, so the opener must write a kind into
    // Epp_Serv before the form is shown: the title, the search and the editor all read it.
    Epp_Serv = named(new QLineEdit(u"Epp_Serv"_s, this), "Epp_Serv");
    Epp_ExpImp = named(new QLineEdit(u"Epp_ExpImp"_s, this), "Epp_ExpImp");
    Epp_Codigo = named(new QLineEdit(u"Epp_Codigo"_s, this), "Epp_Codigo");
    for (QLineEdit* e : {Epp_Serv, Epp_ExpImp, Epp_Codigo})
        e->hide();

    RG_Pesquisa = new ui::RadioGroup(u"RG_Pesquisa"_s, u"Pesquisar por:"_s,
                                     {u"Referência"_s, u"Conhecimento"_s, u"Cliente"_s, u"Fornecedor"_s,
                                      u"Despachante"_s, u"Ref. Cliente"_s, u"Status"_s, u"Ref. Fornecedor"_s},
                                     2, this);
    RG_Pesquisa->setItemIndex(0);
    GB_Nome = named(new QGroupBox(u"Digite Nome Total ou Parcial"_s, this), "GB_Nome");
    Ed_Nome = named(new QLineEdit(GB_Nome), "Ed_Nome");
    ui::forceUpperCase(Ed_Nome);
    SB_Chama = textButton(GB_Nome, "SB_Chama", u"..."_s, QString());
    // Disabled to match the starting option, the reference, which is typed and not picked.
    SB_Chama->setEnabled(false);
    auto* nome = new QHBoxLayout(GB_Nome);
    nome->addWidget(Ed_Nome, 1);
    nome->addWidget(SB_Chama);

    RG_Finalizados = new ui::RadioGroup(u"RG_Finalizados"_s, u"Finalização"_s,
                                        {u"Aberto"_s, u"Concluído"_s, u"Todos"_s}, 3, this);
    RG_Finalizados->setItemIndex(2);
    RG_Status = new ui::RadioGroup(u"RG_Status"_s, u"Status"_s,
                                   {u"Cotação"_s, u"Book"_s, u"Cancelado"_s, u"Todos"_s}, 4, this);
    RG_Status->setItemIndex(3);
    RG_Ordenar = new ui::RadioGroup(u"RG_Ordenar"_s, u"Ordenar por:"_s,
                                    {u"Referência"_s, u"Conhecimento"_s, u"Cliente"_s, u"Fornecedor"_s}, 2, this);
    RG_Ordenar->setItemIndex(0);

    SB_OK = textButton(this, "SB_OK", u"OK"_s, QString());
    SB_Inclusao = textButton(this, "SB_Inclusao", u"Incluir"_s, QString());
    SB_Fechar = textButton(this, "SB_Fechar", u"Fechar"_s, QString());

    auto* estado = new QHBoxLayout;
    estado->addWidget(RG_Finalizados);
    estado->addWidget(RG_Status);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_OK);
    botoes->addWidget(SB_Inclusao);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(RG_Pesquisa);
    box->addWidget(GB_Nome);
    box->addLayout(estado);
    box->addWidget(RG_Ordenar);
    box->addLayout(botoes);

    // Connected after the starting options are set, so building the form cannot run
    // RG_PesquisaClick and open a lookup.
    connect(RG_Pesquisa, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_PesquisaClick(); }));
    connect(SB_Chama, &QToolButton::clicked, this, ui::guard([this] { SB_ChamaClick(); }));
    connect(RG_Finalizados, &ui::RadioGroup::itemClicked, this, ui::guard([this] { RG_FinalizadosClick(); }));
    connect(Ed_Nome, &QLineEdit::returnPressed, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Inclusao, &QToolButton::clicked, this, ui::guard([this] { SB_InclusaoClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

QString TF_ReservaPre::NomeTipo() const
{
    // Only "desp" is told apart; any other kind is named as a service.
    return Tr(Epp_Serv->text() == u"desp"_s ? u"Despacho"_s : u"Serviço"_s);
}

void TF_ReservaPre::FormShow()
{
    // This title is also what AbreEditor hands to the editor.
    setWindowTitle(NomeTipo() + u" - "_s + Tr(u"Lançamento"_s));
    // The supplier's reference goes by another name in one edition; the
    // column searched is the same.
    RG_Pesquisa->item(7)->setText(session().constantes().EdTemp == u"TruckVESKMEXICO"_s
                                      ? u"Nr. Pedimento"_s
                                      : u"Ref. "_s + Tr(u"Fornecedor"_s));
    Ed_Nome->setFocus();
}

void TF_ReservaPre::RG_PesquisaClick()
{
    const int i = RG_Pesquisa->itemIndex();
    // Both are emptied together, so the code of a party picked under one option can never be used
    // with another.
    Ed_Nome->clear();
    Epp_Codigo->clear();
    GB_Nome->setTitle(RG_Pesquisa->itemText(i));
    SB_Chama->setEnabled(false);
    // Locked until the option is known. It stays so for a party, where the name shown must match
    // the code in Epp_Codigo; only a typed option unlocks it.
    Ed_Nome->setReadOnly(true);
    if (OpcaoServicoPorCodigo(i)) {
        SB_Chama->setEnabled(true);
        QString codigo, nome;
        const auto le = [&](const char* colCodigo, const char* colNome) {
            // The column names are captured by copy because they are parameters of `le` and end
            // when it returns; `codigo` and `nome` belong to the outer method and are filled by
            // reference.
            return [&, colCodigo, colNome](db::Query& q) {
                codigo = q.fieldByName(QLatin1String(colCodigo)).asString();
                nome = q.fieldByName(QLatin1String(colNome)).asString();
            };
        };
        bool escolheu = false;
        if (i == 2)
            escolheu = ChamaClientePre(this, Tr(u"Cliente"_s), le("Cl_Codigo", "Cl_Fanta"));
        else if (i == 3)
            escolheu = ChamaFornPre(this, Tr(u"Fornecedor"_s), le("Fo_Codigo", "Fo_Fantasia"));
        else
            escolheu = ChamaClientePre(this, Tr(u"Despachante"_s), le("Cl_Codigo", "Cl_Fanta"));
        // When nothing is picked both fields stay empty, and SB_Chama opens the list again.
        if (escolheu) {
            Epp_Codigo->setText(codigo);
            Ed_Nome->setText(nome);
        }
    } else if (colunaPesquisa(i)) {
        Ed_Nome->setReadOnly(false);
    }
    Ed_Nome->setFocus();
}

void TF_ReservaPre::SB_ChamaClick()
{
    // Goes through the whole option click, so the earlier pick is dropped even when the new lookup
    // is cancelled.
    RG_PesquisaClick();
}

void TF_ReservaPre::RG_FinalizadosClick()
{
    Ed_Nome->setFocus();
}

PesquisaServico TF_ReservaPre::pesquisaServico() const
{
    PesquisaServico p;
    p.opcao = RG_Pesquisa->itemIndex();
    p.valor = Ed_Nome->text();
    // An empty code becomes 0, so the value has to be checked before this is used, as SB_OKClick
    // does.
    p.codigo = Epp_Codigo->text().toInt();
    p.tipo = Epp_Serv->text();
    p.finalizados = RG_Finalizados->itemIndex();
    p.status = RG_Status->itemIndex();
    p.ordem = RG_Ordenar->itemIndex();
    return p;
}

void TF_ReservaPre::SB_OKClick()
{
    const int i = RG_Pesquisa->itemIndex();
    // The text or the code is checked first, according to the option; an option without a column
    // then stops without opening the results.
    if (!pesquisa::ConfereValor(MD, Ed_Nome, Epp_Codigo->text(), OpcaoServicoPorCodigo(i),
                                Tr(u"Digite um Nome parcial ou total:"_s), Tr(u"Escolher a opção:"_s))
        || !colunaPesquisa(i))
        return;

    db::Query& q = session().serv().qyServ;
    TF_ReservaProcura procura(this);
    procura.Ed_Serv->setText(Epp_Serv->text());
    // Ed_Order serves both ways: it takes the key of the order in and brings "OK" back when the
    // user accepts.
    procura.Ed_Order->setText(MontaPesquisaServico(q, pesquisaServico()));
    procura.Label3->setText(Tr(u"Pesquisa"_s) + u" "_s + RG_Pesquisa->itemText(i) + u": "_s + Ed_Nome->text());
    procura.Label2->setText(Tr(u"Ordenado por"_s) + u" "_s + RG_Ordenar->itemText(RG_Ordenar->itemIndex()));
    // Closes qyServ however this method ends, an exception included, but only after AbreEditor has
    // returned, since the editor works on the open result.
    const db::CloseOnExit fecha(q);
    if (pesquisa::Decide(q, MD, procura, [&procura] { return procura.Ed_Order->text() == u"OK"_s; }))
        AbreEditor();
}

void TF_ReservaPre::AbreEditor()
{
    const QString tipo = Epp_Serv->text();
    QString grupo;
    // The group is the translated word for the kind; a kind not listed leaves it empty.
    if (tipo == u"serv"_s)
        grupo = Tr(u"Serviço"_s);
    else if (tipo == u"desp"_s)
        grupo = Tr(u"Despacho"_s);
    else if (tipo == u"truck"_s)
        grupo = Tr(u"Trucking"_s);
    // Over the whole result, so the editor's movement buttons step through
    // every process found; the editor's controls format the dates.
    MostraReserva(this, tipo, windowTitle(), Epp_ExpImp->text(), grupo);
}

void TF_ReservaPre::SB_InclusaoClick()
{
    db::Query& q = session().serv().qyServ;
    {
        // The inner block ends the guard, closing qyServ before the focus goes back to the search.
        const db::CloseOnExit fecha(q);
        // No process: the editor gets the columns, and the user includes one.
        AbreServ(0);
        AbreEditor();
    }
    Ed_Nome->setFocus();
}

void TF_ReservaPre::SB_FecharClick()
{
    close();
}
