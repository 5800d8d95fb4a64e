/*
 * Edits the goods lines of the quotation current in qyCotaTru through the session's shared
 * qyCTItem, and shows their totals at the side. The constructor builds and wires the widgets;
 * FormShow then opens the currencies, shows the mode and adds up the lines. Changes go through the
 * navigator: its BeforeAction hook checks and stamps a line ahead of the post, and its OnClick
 * hook ties a new line to the quotation and refreshes the totals. The totals come from the table
 * by a separate query, so values still being typed are not in them. qyCTItem must already be open
 * when the screen appears, since nothing here opens it, and the destructor closes it.
 */
#include "quotations/U_CotaTruckItem.h"

#include "calendar/U_Periodo.h"
#include "history/History.h"
#include "lookups/U_ChamaMercPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/db/Lookup.h"
#include "platform/text/Format.h"
#include "platform/text/Lines.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "quotations/CalculoCotacao.h"
#include "registrations/Registration.h"
#include "data/U_DM_Cad1.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "data/U_DM_Truck.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <vector>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;
using ui::DBNavigator;
using ui::named;

namespace {

// Belongs to the session, not to this form: its cursor and edit state are shared with whatever
// else uses the data module.
db::Query& itens()
{
    return session().truck().qyCTItem;
}

// The columns the screen edits, with their display formats and lengths.
struct CampoItem {
    // A pointer to member, so the constructor's loop can store the new widget in the form's own
    // field.
    ui::DBEdit* TF_CotaTruckItem::*controle;
    const char* nome;
    const char* campo;
    // A row without a format leaves the editor's display format untouched.
    const char* formato;
    // 0 sets no maximum length on the editor.
    int tamanho;
    bool maiusculas;
};

// The layout further down uses the members filled from this table, so a row removed here must also
// leave the layout, or an unset pointer would be placed in the grid. As an example of a row,
// Cti_Item takes at most 3 characters, forced to upper case, and has no display format.
const CampoItem kCamposItem[] = {
    {&TF_CotaTruckItem::DBE_Item, "DBE_Item", "Cti_Item", "", 3, true},
    {&TF_CotaTruckItem::DBE_Volume, "DBE_Volume", "Cti_Volume", "###,###,##0", 6, false},
    {&TF_CotaTruckItem::DBE_PesoBruto, "DBE_PesoBruto", "Cti_PesoBruto", "###,###,##0.000", 0, false},
    {&TF_CotaTruckItem::DBE_PesoLiqui, "DBE_PesoLiqui", "Cti_PesoLiqui", "###,###,##0.000", 0, false},
    {&TF_CotaTruckItem::DBE_Cubagem, "DBE_Cubagem", "Cti_Cubagem", "###,###,##0.000", 0, false},
    {&TF_CotaTruckItem::DBE_Especie, "DBE_Especie", "Cti_Especie", "", 0, true},
    {&TF_CotaTruckItem::DBE_MarcasNr, "DBE_MarcasNr", "Cti_MarcasNr", "", 0, true},
    {&TF_CotaTruckItem::DBE_Fatura, "DBE_Fatura", "Cti_Fatura", "", 0, true},
    {&TF_CotaTruckItem::DBE_ValorFOB, "DBE_ValorFOB", "Cti_ValorFOB", "###,###,##0.00", 0, false},
    {&TF_CotaTruckItem::DBE_ValorCIF, "DBE_ValorCIF", "Cti_ValorCIF", "###,###,##0.00", 0, false},
    {&TF_CotaTruckItem::DBE_IMO, "DBE_IMO", "Cti_IMO", "", 6, false},
    {&TF_CotaTruckItem::DBE_ONU, "DBE_ONU", "Cti_ONU", "", 4, false},
    {&TF_CotaTruckItem::DBE_NrDI, "DBE_NrDI", "Cti_NrDI", "", 0, true},
    {&TF_CotaTruckItem::DBE_DataDI, "DBE_DataDI", "Cti_DataDI", "dd/MM/yyyy", 0, false},
    {&TF_CotaTruckItem::DBE_EmbalCod, "DBE_EmbalCod", "Cti_EmbalCod", "", 0, false},
    {&TF_CotaTruckItem::DBE_EmbalNome, "DBE_EmbalNome", "Cti_EmbalNome", "", 0, false},
};

// Makes a framed, right-aligned label for one total. The caller passes a sample text as wide as
// the largest figure expected, and the label is kept from shrinking below it.
QLabel* painelTotal(QWidget* pai, const char* nome, const QString& maior)
{
    auto* p = named(new QLabel(pai), nome);
    p->setFrameShape(QFrame::StyledPanel);
    p->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The largest figure of its mask shows whole.
    const QFontMetrics fm = p->fontMetrics();
    // The sample's width plus one "x" as breathing room, plus the frame on both sides. It is a
    // minimum, so a layout may still widen the label.
    p->setMinimumWidth(fm.horizontalAdvance(maior) + fm.horizontalAdvance(u'x') + 2 * p->frameWidth());
    return p;
}

} // namespace

// qyTotal is the form's own query on the session's connection, so adding up the lines moves
// neither the cursor nor the edit state of the shared qyCTItem.
TF_CotaTruckItem::TF_CotaTruckItem(QWidget* owner)
    : ui::Form(owner), qyTotal(&session().connection())
{
    setObjectName(u"F_CotaTruckItem"_s);
    setWindowTitle(u"Cotação - Mercadoria"_s);
    TDM_Truck& truck = session().truck();
    db::DataSource* fonte = &truck.DS_CTItem;

    // The panel takes the focus before every action, so that the value being
    // typed reaches its field first.
    Panel1 = registro::painelLista(this, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo, DBNavigator1,
                                   SB_Calendario, SB_Change, BB_Fechar);

    GB_Lista = named(new QGroupBox(u"Mercadorias:"_s, this), "GB_Lista");
    DBGrid1 = named(new ui::DBGrid(GB_Lista), "DBGrid1");
    ui::GridColumn item;
    item.field = u"Cti_Item"_s;
    item.title = u"Item"_s;
    item.width = 60;
    DBGrid1->setColumns({item});
    DBGrid1->setDataSource(fonte);
    (new QVBoxLayout(GB_Lista))->addWidget(DBGrid1);
    GB_Lista->setMaximumWidth(130);

    GB_Mercadoria = named(new QGroupBox(u"Mercadoria"_s, this), "GB_Mercadoria");
    QWidget* m = GB_Mercadoria;
    for (const CampoItem& c : kCamposItem) {
        auto* e = named(new ui::DBEdit(m), c.nome);
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(c.campo));
        if (*c.formato)
            e->setDisplayFormat(QLatin1String(c.formato));
        if (c.tamanho > 0)
            e->setMaxLength(c.tamanho);
        if (c.maiusculas)
            e->setCharCase(ui::DBEdit::Upper);
        // Fills the member named in the table; the layout code below relies on all of them being
        // set by the end of this loop.
        this->*c.controle = e;
    }
    // Code and name are filled together by SB_EmbalagemClick from one lookup row; typing in either
    // would let them disagree.
    DBE_EmbalCod->setReadOnly(true);
    DBE_EmbalNome->setReadOnly(true);
    // Builds a currency combo that lists Mo_Sigla against Mo_Codigo. The line's field holds the
    // code, which the checks before a post read as an integer, with 0 meaning no currency.
    auto moeda = [&](const char* nome, const char* campo) {
        auto* c = named(new ui::DBLookupCombo(m), nome);
        c->setDataSource(fonte);
        c->setDataField(QLatin1String(campo));
        c->setListSource(&session().cad1().DS_Moeda, u"Mo_Codigo"_s, u"Mo_Sigla"_s);
        return c;
    };
    DBL_MoedaFOB = moeda("DBL_MoedaFOB", "Cti_MoedaFOB");
    DBL_MoedaCIF = moeda("DBL_MoedaCIF", "Cti_MoedaCIF");
    SB_Embalagem = ui::textButton(m, "SB_Embalagem", u"Embalagem"_s, u"Embalagem"_s);
    DBM_Descricao = named(new ui::DBMemo(m), "DBM_Descricao");
    DBM_Descricao->setDataSource(fonte);
    DBM_Descricao->setDataField(u"Cti_Descricao"_s);

    // The literals hold accented letters, as in "Peso Líquido", so they are converted explicitly
    // from UTF-8.
    auto rotulo = [](QWidget* pai, const char* t) { return new QLabel(QString::fromUtf8(t), pai); };
    GB_Perigosa = named(new QGroupBox(u"Carga Perigosa:"_s, m), "GB_Perigosa");
    auto* perigosa = new QHBoxLayout(GB_Perigosa);
    perigosa->addWidget(rotulo(GB_Perigosa, "IMO"));
    perigosa->addWidget(DBE_IMO);
    perigosa->addWidget(rotulo(GB_Perigosa, "ONU"));
    perigosa->addWidget(DBE_ONU);
    DBE_IMO->setParent(GB_Perigosa);
    DBE_ONU->setParent(GB_Perigosa);
    GB_DI = named(new QGroupBox(u"D.I."_s, m), "GB_DI");
    auto* di = new QHBoxLayout(GB_DI);
    di->addWidget(rotulo(GB_DI, "Nr."));
    di->addWidget(DBE_NrDI, 1);
    di->addWidget(rotulo(GB_DI, "Data"));
    di->addWidget(DBE_DataDI);

    // Label and field pairs, two to a row; a row's last cell takes the rest.
    const std::vector<std::vector<QWidget*>> linhas = {
        {rotulo(m, "Item"), DBE_Item, rotulo(m, "Volume"), DBE_Volume},
        {rotulo(m, "Peso Bruto (Kgs)"), DBE_PesoBruto, rotulo(m, "Peso Líquido (Kgs)"), DBE_PesoLiqui},
        {rotulo(m, "Cubagem (M3)"), DBE_Cubagem, rotulo(m, "Espécie"), DBE_Especie},
        {rotulo(m, "Marcas e Números"), DBE_MarcasNr, rotulo(m, "Nota Fiscal"), DBE_Fatura},
        {rotulo(m, "Valor FOB"), DBE_ValorFOB, rotulo(m, "Moeda"), DBL_MoedaFOB},
        {rotulo(m, "Valor CIF"), DBE_ValorCIF, rotulo(m, "Moeda"), DBL_MoedaCIF},
        {GB_Perigosa, GB_DI},
        {SB_Embalagem, DBE_EmbalCod, DBE_EmbalNome},
    };
    // The grid has four columns. A row of two cells gives each of them two columns: GB_Perigosa
    // starts at 0 and GB_DI at 2. In other rows the last cell takes what is left: in the packaging
    // row DBE_EmbalNome is cell 2 and spans 4 - 2 = 2 columns, while in a row of four the last
    // cell is number 3 and spans 1.
    auto* grade = new QGridLayout(m);
    int r = 0;
    for (const auto& celulas : linhas) {
        int c = 0;
        for (QWidget* w : celulas) {
            const bool ultima = c == int(celulas.size()) - 1;
            if (celulas.size() == 2)
                grade->addWidget(w, r, 2 * c, 1, 2);
            else
                grade->addWidget(w, r, c, 1, ultima ? 4 - c : 1);
            ++c;
        }
        ++r;
    }
    // In the rows of four cells, columns 1 and 3 hold the fields and 0 and 2 the labels, so extra
    // width goes to the fields.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    // r has counted the eight rows above and stands at 8, so the label lands in row 8 and the memo
    // in row 9, across all four columns.
    grade->addWidget(rotulo(m, "Descrição"), r, 0);
    grade->addWidget(DBM_Descricao, r + 1, 0, 1, 4);

    // Filled by GrupoAlteracao in the order of the three column names given to it: user, date,
    // time. The indices below depend on that order.
    ui::DBEdit* carimbo[3];
    GB_Alteracao = cadastro::GrupoAlteracao(this, fonte, {u"Cti_Usuario"_s, u"Cti_UsuData"_s, u"Cti_UsuHora"_s},
                                            u"dd/MM/yyyy"_s, u"HH:mm:ss"_s, carimbo);
    GB_Alteracao->setTitle(u"Alteração:"_s);
    DBE_Usuario = carimbo[0];
    DBE_UsuData = carimbo[1];
    DBE_UsuHora = carimbo[2];

    // The trailing space matches the one in the display formats of SomaItensCotacao, so the
    // measured width includes it.
    const QString peso = u"999.999.999,999 "_s;
    const QString valor = u"999.999.999,99 "_s;
    GB_Itens = named(new QGroupBox(u"Itens"_s, this), "GB_Itens");
    pItem = painelTotal(GB_Itens, "pItem", u"999.999.999"_s);
    (new QVBoxLayout(GB_Itens))->addWidget(pItem);
    GB_Volumes = named(new QGroupBox(u"Volumes"_s, this), "GB_Volumes");
    pVol = painelTotal(GB_Volumes, "pVol", u"999.999.999"_s);
    (new QVBoxLayout(GB_Volumes))->addWidget(pVol);

    GB_Totais = named(new QGroupBox(u"Totais"_s, this), "GB_Totais");
    auto* pesos = new QGridLayout(GB_Totais);
    pBruto = painelTotal(GB_Totais, "pBruto", peso);
    pLiqui = painelTotal(GB_Totais, "pLiqui", peso);
    pCuba = painelTotal(GB_Totais, "pCuba", peso);
    const std::tuple<const char*, QLabel*, const char*> linhasPeso[] = {
        {"Peso Bruto", pBruto, "Kg"}, {"Peso Liquido", pLiqui, "Kg"}, {"Cubagem", pCuba, "M/3"}};
    // Starts again at 0, because the goods grid left it at 8.
    r = 0;
    for (const auto& [texto, p, unidade] : linhasPeso) {
        pesos->addWidget(rotulo(GB_Totais, texto), r, 0);
        pesos->addWidget(p, r, 1);
        pesos->addWidget(rotulo(GB_Totais, unidade), r, 2);
        ++r;
    }

    GB_TotaisValor = named(new QGroupBox(u"Totais"_s, this), "GB_TotaisValor");
    auto* valores = new QGridLayout(GB_TotaisValor);
    pFob = painelTotal(GB_TotaisValor, "pFob", valor);
    pCif = painelTotal(GB_TotaisValor, "pCif", valor);
    pFobMd = painelTotal(GB_TotaisValor, "pFobMd", u"US$ "_s);
    pCifMd = painelTotal(GB_TotaisValor, "pCifMd", u"US$ "_s);
    pNF = painelTotal(GB_TotaisValor, "pNF", valor);
    // This total is a text of invoice numbers rather than a figure, so it reads from the left and
    // takes two columns.
    pNF->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    valores->addWidget(rotulo(GB_TotaisValor, "Valor FOB"), 0, 0);
    valores->addWidget(pFob, 0, 1);
    valores->addWidget(pFobMd, 0, 2);
    valores->addWidget(rotulo(GB_TotaisValor, "Valor CIF"), 1, 0);
    valores->addWidget(pCif, 1, 1);
    valores->addWidget(pCifMd, 1, 2);
    valores->addWidget(rotulo(GB_TotaisValor, "Nota Fiscal"), 2, 0);
    valores->addWidget(pNF, 2, 1, 1, 2);

    M_Aviso = named(new QPlainTextEdit(this), "M_Aviso");
    M_Aviso->setReadOnly(true);
    M_Aviso->setMaximumHeight(70);

    // Must come before the first MostraModo, which writes to StatusPanel[1].
    StatusBar1 = registro::barraStatus(this, StatusPanel, 0, 90);

    auto* direita = new QVBoxLayout;
    auto* contagens = new QHBoxLayout;
    contagens->addWidget(GB_Itens);
    contagens->addWidget(GB_Volumes);
    direita->addLayout(contagens);
    direita->addWidget(GB_Totais);
    direita->addWidget(GB_TotaisValor);
    direita->addWidget(M_Aviso);
    direita->addStretch();
    auto* meio = new QHBoxLayout;
    meio->addWidget(GB_Lista);
    meio->addWidget(GB_Mercadoria, 1);
    meio->addLayout(direita);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(meio, 1);
    box->addWidget(GB_Alteracao);
    box->addWidget(StatusBar1);

    // BeforeAction runs ahead of the navigator's action and can stop it by throwing; OnClick runs
    // once the action is done, when an insert has already put the query in Insert.
    DBNavigator1->setDataSource(fonte);
    DBNavigator1->BeforeAction = [this](DBNavigator::Button b) { DBNavigator1BeforeAction(b); };
    DBNavigator1->OnClick = [this](DBNavigator::Button b) { DBNavigator1Click(b); };
    // Follows state changes that do not come from a navigator button as well. The data source
    // belongs to the session's data module, so the connection is given the form as context and
    // ends with it.
    connect(fonte, &db::DataSource::stateChanged, this, ui::guard([this] { MostraModo(); }));
    const std::pair<QToolButton*, void (TF_CotaTruckItem::*)()> cliques[] = {
        {SB_Primeiro, &TF_CotaTruckItem::SB_PrimeiroClick},   {SB_Anterior, &TF_CotaTruckItem::SB_AnteriorClick},
        {SB_Proximo, &TF_CotaTruckItem::SB_ProximoClick},     {SB_Ultimo, &TF_CotaTruckItem::SB_UltimoClick},
        {SB_Calendario, &TF_CotaTruckItem::SB_CalendarioClick}, {SB_Change, &TF_CotaTruckItem::SB_ChangeClick},
        {SB_Embalagem, &TF_CotaTruckItem::SB_EmbalagemClick},
    };
    // The init-capture makes a copy of the structured binding, which C++17 does not let a lambda
    // capture by plain name; the copy also outlives the loop.
    for (const auto& [botao, clique] : cliques)
        connect(botao, &QToolButton::clicked, this, ui::guard([this, clique = clique] { (this->*clique)(); }));
    connect(BB_Fechar, &QPushButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    // Ctrl+Delete in the list deletes nothing: lines go only through the navigator.
    listKeys({DBGrid1});
    registerTexts();
}

// The closes run under the guard because an exception leaving a destructor would end the program.
// Both queries are the session's, so whoever uses them next has to open them again.
TF_CotaTruckItem::~TF_CotaTruckItem()
{
    // A line still being inserted or edited is dropped with its query.
    ui::runGuarded([] {
        itens().close();
        session().cad1().qyMoeda.close();
    });
}

// Read afresh on each call, so it follows the cursor of qyCotaTru. A missing value converts to 0,
// and the totals then look for lines under code 0.
int TF_CotaTruckItem::CodigoCotacao()
{
    return db::currentValue(session().truck().qyCotaTru, u"Cot_Codigo"_s).toInt();
}

// True for any state but Edit and Insert, so it does not prove that the query is open; Anda tests
// active() separately for that.
bool TF_CotaTruckItem::Navegando()
{
    const db::DsState s = itens().state();
    return s != db::DsState::Edit && s != db::DsState::Insert;
}

void TF_CotaTruckItem::Informa(const QString& texto)
{
    MD.execute(texto, ui::mkInformation, PegaIdioma());
}

// Never returns: the message is shown first, then the exception abandons the navigator's action.
// Callers therefore need no return after it.
void TF_CotaTruckItem::Recusa(const QString& texto)
{
    Informa(texto);
    throw db::SilentAbort();
}

// The title is set again here, this time through the translation. Focus goes to the panel, so no
// field of the line starts out being edited.
void TF_CotaTruckItem::FormShow()
{
    setWindowTitle(Tr(u"Cotação"_s) + u" - "_s + Tr(u"Mercadoria"_s));
    session().cad1().AbreMoedasAtivas();
    MostraModo();
    SomaItensCotacao();
    Panel1->setFocus();
}

// Keeps the status bar and the grid in step with the query's state. It runs on showing the form,
// after navigator actions and on the source's state changes, and can be repeated freely because it
// changes no data.
void TF_CotaTruckItem::MostraModo()
{
    StatusPanel[1]->setText(session().truck().ModoCTItem);
    // Moving to another line while one is open would save it past the checks.
    DBGrid1->setEnabled(Navegando());
}

// Gatekeeper of the navigator. Edit needs a current line; Post goes through the checks in a fixed
// order, then the stamp, then the history; Insert, Delete and Cancel pass unchecked. A refusal
// throws, so the post does not happen and the line stays open with its values for correction.
void TF_CotaTruckItem::DBNavigator1BeforeAction(DBNavigator::Button button)
{
    Panel1->setFocus();
    db::Query& q = itens();
    const QString necessario = Tr(u"Necessário"_s) + u" "_s;
    switch (button) {
    case DBNavigator::nbEdit:
        // An empty list has no code and converts to 0, so this also covers a quotation without
        // lines.
        if (db::currentValue(q, u"Cti_Codigo"_s).toInt() <= 0)
            Recusa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        break;
    case DBNavigator::nbPost: {
        // With no line open there is nothing to post, and the action stops without a message.
        if (Navegando())
            throw db::SilentAbort();
        const double fob = q.fieldByName(u"Cti_ValorFOB"_s).asFloat();
        const double cif = q.fieldByName(u"Cti_ValorCIF"_s).asFloat();
        // A value of 0 has no currency.
        if (fob == 0)
            q.fieldByName(u"Cti_MoedaFOB"_s).clear();
        if (cif == 0)
            q.fieldByName(u"Cti_MoedaCIF"_s).clear();
        // Read after the clearing above, so the checks see the currencies as they will be stored.
        // For FOB 0 with currency 3 left over, the currency is cleared, moedaFob becomes 0, and
        // the leftover cannot clash with the CIF currency.
        const int moedaFob = q.fieldByName(u"Cti_MoedaFOB"_s).asInteger();
        const int moedaCif = q.fieldByName(u"Cti_MoedaCIF"_s).asInteger();
        if (q.fieldByName(u"Cti_Item"_s).asString().trimmed().isEmpty())
            Recusa(necessario + Tr(u"Item"_s));
        if (fob > 0 && moedaFob == 0)
            Recusa(necessario + Tr(u"Moeda"_s) + u" FOB"_s);
        if (cif > 0 && moedaCif == 0)
            Recusa(necessario + Tr(u"Moeda"_s) + u" CIF"_s);
        // Compared only when both values are above 0: FOB 100 in currency 1 with CIF 120 in
        // currency 2 is refused, while FOB 0 with CIF 120 in currency 2 goes on.
        if (fob > 0 && cif > 0 && moedaFob != moedaCif)
            Recusa(Tr(u"Moedas diferentes."_s) + u" CIF/FOB"_s);
        // CIF is mandatory, whereas FOB may stay at 0.
        if (cif == 0)
            Recusa(necessario + Tr(u"Valor"_s) + u" CIF"_s);
        // Comes after the last refusal, so a refused line keeps its earlier stamp, and before the
        // history, so the line compared is the one to be written.
        CarimbaRegistro(q, u"Cti"_s);
        // The history compares the stored line with the one about to be
        // written, under the quotation's code; the navigator runs this and
        // the post as one unit, so a post that fails leaves no history.
        if (q.state() == db::DsState::Edit) {
            const QString codigo = QString::number(CodigoCotacao());
            history::GravaAlteracaoMaster(*this, codigo, u"U_CotaTruckItem"_s);
            // The description gets its own history entry under a separate name, holding the new
            // text split into lines, and only when it differs from the stored text.
            const db::Field descricao = q.fieldByName(u"Cti_Descricao"_s);
            if (descricao.asString() != descricao.oldValue().toString())
                history::GravaAlteracaoMaster(*this, codigo, u"U_CotaTruckItem_Obs"_s,
                                              text::memoLines(descricao.asString()));
        }
        break;
    }
    case DBNavigator::nbInsert:
    case DBNavigator::nbDelete:
    case DBNavigator::nbCancel:
        break;
    }
}

// Runs after the navigator's action. Whatever the button, the mode and totals are refreshed, since
// a post or a delete changes what the table holds.
void TF_CotaTruckItem::DBNavigator1Click(DBNavigator::Button button)
{
    // Without the quotation's code the saved line would belong to no quotation, and
    // SomaItensCotacao, which selects by this column, would leave it out.
    if (button == DBNavigator::nbInsert)
        itens().fieldByName(u"Cti_CodCotacao"_s).setAsInteger(CodigoCotacao());
    MostraModo();
    SomaItensCotacao();
}

// Reads the quotation's stored lines into plain values, lets cotacao::SomaItensCotacao add them
// up, and paints the result. The rules on mixed currencies live in that function; this method only
// shows its verdict.
void TF_CotaTruckItem::SomaItensCotacao()
{
    // Closed before its SQL is replaced; a run cut short by an exception may have left it open.
    qyTotal.close();
    // In the order the lines were made: the oldest line fixes the currency.
    qyTotal.SQL = QStringList{u"SELECT * from S_CotaTruckItem"_s, u"where Cti_CodCotacao = :pp1"_s,
                              u"Order by Cti_Codigo"_s};
    qyTotal.paramByName(u"pp1"_s).setAsInteger(CodigoCotacao());
    qyTotal.open();
    std::vector<cotacao::ItemCotacao> lidos;
    for (; !qyTotal.eof(); qyTotal.next()) {
        auto valor = [this](const char* campo) { return qyTotal.fieldByName(QLatin1String(campo)).asFloat(); };
        auto codigo = [this](const char* campo) { return qyTotal.fieldByName(QLatin1String(campo)).asInteger(); };
        // The values are matched to ItemCotacao by position. Neighbouring ones share a type, so
        // swapping two would still compile and would put weights or amounts under the wrong total.
        lidos.push_back({valor("Cti_Volume"), valor("Cti_PesoBruto"), valor("Cti_PesoLiqui"), valor("Cti_Cubagem"),
                         valor("Cti_ValorFOB"), codigo("Cti_MoedaFOB"), valor("Cti_ValorCIF"), codigo("Cti_MoedaCIF"),
                         qyTotal.fieldByName(u"Cti_Fatura"_s).asString()});
    }
    qyTotal.close();

    const cotacao::TotaisCotacao t = cotacao::SomaItensCotacao(lidos);
    M_Aviso->clear();
    const QString diferente = Tr(u"Moeda"_s) + u" "_s + Tr(u"Diferente"_s) + u" "_s;
    for (const QString& coluna : t.diferentes)
        M_Aviso->appendPlainText(diferente + coluna);
    const QString peso = u"###,###,##0.000 "_s;
    const QString inteiro = u"###,###,##0"_s;
    pBruto->setText(text::formatFloat(peso, t.pesoBruto));
    pLiqui->setText(text::formatFloat(peso, t.pesoLiquido));
    pCuba->setText(text::formatFloat(peso, t.cubagem));
    pVol->setText(text::formatFloat(inteiro, t.volumes));
    pItem->setText(text::formatFloat(inteiro, t.itens));
    // Holds references into t, which lives to the end of this method.
    const std::tuple<const cotacao::SomaMoeda&, QLabel*, QLabel*> somas[] = {{t.fob, pFob, pFobMd},
                                                                            {t.cif, pCif, pCifMd}};
    // Both labels are cleared first, so a sum that is not usable leaves blanks instead of the
    // previous total and currency.
    for (const auto& [soma, total, sigla] : somas) {
        total->clear();
        sigla->clear();
        if (soma.usavel) {
            total->setText(text::formatFloat(u"###,###,##0.00 "_s, soma.soma));
            sigla->setText(PegaSiglaMoeda(soma.moeda));
        }
    }
    // The list of invoices can be longer than the label, so the tooltip repeats it whole.
    pNF->setText(t.notas);
    pNF->setToolTip(t.notas);
}

// Puts a packaging chosen in the lookup on the open line. It needs Edit or Insert, since it writes
// to the fields, and the change is stored only when the line is posted. A lookup closed without a
// choice leaves the line as it was.
void TF_CotaTruckItem::SB_EmbalagemClick()
{
    if (Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblVisualiza, "Tabela no modo Visualizar."));
        return;
    }
    QString codigo, nome;
    // The chosen row is copied into locals inside the callback, so the fields are written after
    // the lookup has returned.
    if (!ChamaMercPre(this, u"emb"_s, [&](db::Query& c) {
            codigo = c.fieldByName(ColunaCodigoMerc(u"emb"_s)).asString();
            nome = c.fieldByName(ColunaNomeMerc(u"emb"_s)).asString();
        }))
        return;
    db::Query& q = itens();
    bool numero = false;
    // The lookup gives the code as text while the column holds a number. " 12 " becomes 12; a text
    // such as "A1", or a blank, fails to convert, so the code is cleared and the name alone is
    // written.
    const int cod = codigo.trimmed().toInt(&numero);
    if (numero)
        q.fieldByName(u"Cti_EmbalCod"_s).setAsInteger(cod);
    else
        q.fieldByName(u"Cti_EmbalCod"_s).clear();
    q.fieldByName(u"Cti_EmbalNome"_s).setAsString(nome);
}

void TF_CotaTruckItem::SB_ChangeClick()
{
    // The code and the name "U_CotaTruckItem" must match those used when the history is written
    // before a post. Entries are kept under the quotation, so they are not limited to the current
    // line.
    history::MostraAlteracoesMaster(*this, QString::number(CodigoCotacao()), u"U_CotaTruckItem"_s,
                                    db::currentText(session().truck().qyCotaTru, u"Cot_Numero"_s));
}

void TF_CotaTruckItem::SB_CalendarioClick()
{
    AbreCalendario();
}

// Shared by the four movement buttons: move is the query's step and paraInicio tells which end it
// heads for. Record numbers start at 0, so among 5 rows the last is 4, which meets 5 - 1. With a
// single row both ends are reached at once, and either direction gives its notice.
void TF_CotaTruckItem::Anda(void (db::Query::*move)(), bool paraInicio)
{
    db::Query& q = itens();
    if (!q.active())
        return;
    // The same rule that disables the grid in MostraModo: leaving an open line by moving would
    // save it without the checks made before a post.
    if (!Navegando()) {
        Informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    // Told when the rows already stand at that end; the move is made anyway.
    if (paraInicio && q.recNo() <= 0)
        Informa(textoMsg(&TF_Msg::Ms_PrimeiroRec, "Primeiro Registro."));
    else if (!paraInicio && q.recNo() >= q.recordCount() - 1)
        Informa(textoMsg(&TF_Msg::Ms_UltimoRec, "Último Registro."));
    (q.*move)();
}

void TF_CotaTruckItem::SB_PrimeiroClick()
{
    Anda(&db::Query::first, true);
}

void TF_CotaTruckItem::SB_AnteriorClick()
{
    Anda(&db::Query::prior, true);
}

void TF_CotaTruckItem::SB_ProximoClick()
{
    Anda(&db::Query::next, false);
}

void TF_CotaTruckItem::SB_UltimoClick()
{
    Anda(&db::Query::last, false);
}

// Posts nothing: a line still open is left to the destructor, which drops it.
void TF_CotaTruckItem::BB_FecharClick()
{
    close();
}
