/*
 * Lets the user empty party and place fields of the current quotation, then saves the row together
 * with its history. Opcoes() ties each checkbox to its code and name columns, and both FormShow()
 * and SB_ConfirmaClick() walk that one table, so what is offered and what is cleared come from the
 * same columns. The row is reached through the session's shared qyCotaTru, which must already
 * stand on the quotation meant when the form is shown. Nothing is written until at least one box
 * is ticked and the question is answered with Yes.
 */
#include "quotations/U_CotaTruckLimpaCampo.h"

#include "history/History.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "quotations/U_CotaTruck.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

// Hands out the session's own query by reference, so an edit begun here is on the very row other
// users of qyCotaTru stand on.
db::Query& cotacaoLimpa()
{
    return session().truck().qyCotaTru;
}

// Boxes are created disabled and FormShow() enables them, so the user cannot tick a party the
// quotation does not have; that is why SB_ConfirmaClick() looks at the ticks alone and not at the
// codes again.
QCheckBox* caixaLimpa(QWidget* parent, const char* nome, const QString& titulo)
{
    auto* c = named(new QCheckBox(titulo, parent), nome);
    c->setEnabled(false);
    return c;
}

} // namespace

TF_CotaTruckLimpaCampo::TF_CotaTruckLimpaCampo(QWidget* owner)
    : ui::Form(owner, "F_CotaTruckLimpaCampo", u"Cancelar"_s)
{
    ScrollBox1 = named(new QFrame(this), "ScrollBox1");
    ScrollBox1->setFocusPolicy(Qt::StrongFocus);
    GB_Opcao = named(new QGroupBox(u"Opção"_s, ScrollBox1), "GB_Opcao");
    // The places' captions are made of two words at show.
    CB_OriLocal = caixaLimpa(GB_Opcao, "CB_OriLocal", QString());
    CB_OriTerminal = caixaLimpa(GB_Opcao, "CB_OriTerminal", QString());
    CB_DesLocal = caixaLimpa(GB_Opcao, "CB_DesLocal", QString());
    CB_DesTerminal = caixaLimpa(GB_Opcao, "CB_DesTerminal", QString());
    CB_Cliente = caixaLimpa(GB_Opcao, "CB_Cliente", u"Cliente"_s);
    CB_Vendedor = caixaLimpa(GB_Opcao, "CB_Vendedor", u"Vendedor"_s);
    CB_Customer = caixaLimpa(GB_Opcao, "CB_Customer", u"Customer"_s);
    CB_Transpor = caixaLimpa(GB_Opcao, "CB_Transpor", u"Transportadora"_s);
    auto* grade = new QGridLayout(GB_Opcao);
    int linha = 0;
    for (QCheckBox* c : {CB_OriLocal, CB_OriTerminal, CB_DesLocal, CB_DesTerminal, CB_Cliente, CB_Vendedor,
                         CB_Customer, CB_Transpor})
        grade->addWidget(c, linha++, 0);
    SB_Confirma = ui::textButton(ScrollBox1, "SB_Confirma", u"Confirma"_s, u"Confirma"_s);
    SB_Sair = ui::textButton(ScrollBox1, "SB_Sair", u"Sair"_s, u"Sair"_s);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(SB_Confirma);
    botoes->addStretch();
    botoes->addWidget(SB_Sair);
    auto* corpo = new QVBoxLayout(ScrollBox1);
    corpo->addWidget(GB_Opcao);
    corpo->addLayout(botoes);
    (new QVBoxLayout(this))->addWidget(ScrollBox1);
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Sair, &QToolButton::clicked, this, ui::guard([this] { SB_SairClick(); }));
    registerTexts();
}

// The column names are string literals, so the bare pointers kept in Opcao stay valid after the
// call. A further pair needs its checkbox and grid entry in the constructor and a row here.
std::vector<TF_CotaTruckLimpaCampo::Opcao> TF_CotaTruckLimpaCampo::Opcoes() const
{
    return {{CB_OriLocal, "Cot_OriCod", "Cot_OriNome"},
            {CB_OriTerminal, "Cot_TermOriCod", "Cot_TermOriNome"},
            {CB_DesLocal, "Cot_DesCod", "Cot_DesNome"},
            {CB_DesTerminal, "Cot_TermDesCod", "Cot_TermDesNome"},
            {CB_Cliente, "Cot_ClienteCod", "Cot_ClienteNome"},
            {CB_Vendedor, "Cot_VendCod", "Cot_VendNome"},
            {CB_Customer, "Cot_CustCod", "Cot_CustNome"},
            {CB_Transpor, "Cot_TranspCod", "Cot_TranspNome"}};
}

void TF_CotaTruckLimpaCampo::FormShow()
{
    const struct {
        QCheckBox* caixa;
        std::initializer_list<const char*> palavras;
    } lugares[] = {
        {CB_OriLocal, {"Origem", "Local"}},
        {CB_OriTerminal, {"Origem", "Terminal"}},
        {CB_DesLocal, {"Destino", "Local"}},
        {CB_DesTerminal, {"Destino", "Terminal"}},
    };
    // Has to run before the loop over Opcoes(): that loop appends to the caption it finds, and
    // setText() afterwards would wipe the name.
    for (const auto& l : lugares)
        l.caixa->setText(PalavrasCotacao(l.palavras));
    db::Query& q = cotacaoLimpa();
    for (const Opcao& o : Opcoes()) {
        // An empty or non-numeric code converts to 0 and is skipped like a zero one, leaving the
        // box disabled under its plain caption. With Cot_ClienteCod 12 and Cot_ClienteNome "ABC"
        // the caption becomes "Cliente: ABC".
        if (db::currentValue(q, QLatin1String(o.codigo)).toInt() <= 0)
            continue;
        o.caixa->setText(o.caixa->text() + u": "_s + db::currentText(q, QLatin1String(o.nome)));
        o.caixa->setEnabled(true);
    }
    ScrollBox1->setFocus();
}

// Returns with the row untouched and the form still open when nothing is ticked or the answer is
// not Yes; close() is reached only after the commit.
void TF_CotaTruckLimpaCampo::SB_ConfirmaClick()
{
    ScrollBox1->setFocus();
    const std::vector<Opcao> opcoes = Opcoes();
    const bool algum = std::any_of(opcoes.begin(), opcoes.end(), [](const Opcao& o) { return o.caixa->isChecked(); });
    if (!algum) {
        // The word as this message has always spelt it.
        MD.execute(PalavrasCotacao({"Necessário", "Opçâo"}), ui::mkInformation, PegaIdioma());
        return;
    }
    if (MD.execute(Tr(u"Opção válida, Confirma ?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo)
        != ui::mrYes)
        return;
    db::Query& q = cotacaoLimpa();
    // The history compares the stored row with the one about to be written,
    // so it goes just before the post and in its unit. The row's stamp
    // changes too: an edit begun before this clear cannot save the old
    // parties back over it.
    try {
        // Declared inside the try, so a throw destroys the uncommitted unit before the handler
        // runs and DescartaPendente() works after the unit has ended.
        db::Transaction unit(session().connection());
        q.edit();
        for (const Opcao& o : opcoes) {
            if (!o.caixa->isChecked())
                continue;
            // Code and name go together, since a name left beside an empty code would still show a
            // party that is no longer linked.
            q.fieldByName(QLatin1String(o.codigo)).clear();
            q.fieldByName(QLatin1String(o.nome)).clear();
        }
        CarimbaRegistro(q, u"Cot"_s);
        history::GravaAlteracaoMaster(*this, QString::number(q.fieldByName(u"Cot_Codigo"_s).asInteger()),
                                      u"U_CotaTruck"_s);
        q.post();
        unit.commit();
    } catch (...) {
        // The emptied fields are not left pending on the editor's quotation.
        DescartaPendente(q);
        // Rethrown so that the caller still learns of the failure; close() is skipped and the
        // ticks stay for another try.
        throw;
    }
    close();
}

void TF_CotaTruckLimpaCampo::SB_SairClick()
{
    close();
}
