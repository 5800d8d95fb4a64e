/*
 * Lets the user walk through the currencies being paid and edit the rate and date of each, then
 * checks them all on closing. Grid, edit boxes and navigator share one data source, so they follow
 * the same current row of the session's query. The outcome travels in the global RetornoTxPgtoNew:
 * FormShow sets it to "erro", and ConfereTaxasPgto, called by the close button, empties it when no
 * row lacks anything. A row still being edited blocks the close before that check runs.
 */
#include "custo/U_CustoTxPgto_New.h"

#include "calendar/U_Periodo.h"
#include "data/U_DM_Geral.h"
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

// One value for the whole program, not one per dialog: the next FormShow overwrites it, so read it
// before opening the screen again.
QString RetornoTxPgtoNew;

namespace {

db::Query& qyTxNew()
{
    return session().geral().qyTxNew;
}

} // namespace

TF_CustoTxPgto_New::TF_CustoTxPgto_New(QWidget* owner) : ui::Form(owner, "F_CustoTxPgto_New", u"Taxa Pagamento"_s)
{
    db::DataSource* fonte = &session().geral().DS_TxNew;
    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas(4);
    // Field and title of each column. The order matters: index 2 must stay Ntp_Taxa, because the
    // number format below and the title set in FormShow address the rate column by that index.
    const char* const campos[4][2] = {{"Ntp_Data", "Data"}, {"Mo_Sigla", "Moeda"}, {"Ntp_Taxa", "Taxa"}, {"Mo_Nome", "Moeda"}};
    for (size_t i = 0; i < 4; ++i) {
        colunas[i].field = QLatin1String(campos[i][0]);
        colunas[i].title = QString::fromUtf8(campos[i][1]);
    }
    colunas[2].format = u"###,###,##0.000000"_s;
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(fonte);

    GB_Taxa = ui::named(new QGroupBox(u"Taxa Pagamento"_s, this), "GB_Taxa");
    L_TaxaLOC = ui::named(new QLabel(u"Taxa"_s, GB_Taxa), "L_TaxaLOC");
    // Builds one edit box bound to the shared data source. The rate and date boxes are editable;
    // the currency's name and symbol are read-only, as they merely tell which row is being edited.
    auto edita = [&](const char* nome, const char* campo, bool somenteLeitura) {
        auto* e = ui::named(new ui::DBEdit(GB_Taxa), nome);
        e->setDataSource(fonte);
        e->setDataField(QLatin1String(campo));
        if (somenteLeitura)
            e->setReadOnly(true);
        return e;
    };
    DBEdit2 = edita("DBEdit2", "Ntp_Taxa", false);
    DBEdit2->setDisplayFormat(u"###,###,##0.000000"_s);
    DBDateEdit1 = edita("DBDateEdit1", "Ntp_Data", false);
    DBDateEdit1->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBEdit3 = edita("DBEdit3", "Mo_Nome", true);
    DBEdit4 = edita("DBEdit4", "Mo_Sigla", true);
    auto* grade = new QGridLayout(GB_Taxa);
    grade->addWidget(DBEdit4, 0, 0);
    grade->addWidget(DBEdit3, 0, 1);
    grade->addWidget(L_TaxaLOC, 1, 0);
    grade->addWidget(DBEdit2, 1, 1);
    grade->addWidget(new QLabel(u"Data"_s, GB_Taxa), 2, 0);
    grade->addWidget(DBDateEdit1, 2, 1);

    auto* painel = ui::named(new QWidget(this), "Panel1");
    // A plain QWidget takes no focus by click or tab. The panel accepts it because it is the
    // neutral place, outside the edit boxes, where FormShow and SB_FecharClick send the focus.
    painel->setFocusPolicy(Qt::StrongFocus);
    auto* linha = new QHBoxLayout(painel);
    ui::movementButtons(painel, SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo);
    DBNavigator1 = ui::named(new ui::DBNavigator(painel), "DBNavigator1");
    DBNavigator1->setDataSource(fonte);
    // No insert or delete button: the set of currencies is the caller's, and the user just changes
    // the rows given. Moving between rows is left to the four movement buttons.
    DBNavigator1->setVisibleButtons({ui::DBNavigator::nbEdit, ui::DBNavigator::nbPost, ui::DBNavigator::nbCancel});
    SB_Calendario = ui::textButton(painel, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_Calculadora = ui::textButton(painel, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Fechar = ui::named(new QPushButton(u"Fechar"_s, painel), "SB_Fechar");
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Primeiro, SB_Anterior, SB_Proximo, SB_Ultimo, DBNavigator1,
                                                      SB_Calendario, SB_Calculadora})
        linha->addWidget(w);
    linha->addStretch();
    linha->addWidget(SB_Fechar);

    auto* box = new QVBoxLayout(this);
    box->addWidget(painel);
    box->addWidget(DBGrid1, 1);
    box->addWidget(GB_Taxa);

    // The grid is left alone while a row is edited.
    DBNavigator1->OnClick = [this](ui::DBNavigator::Button) {
        // Decided by the query's state, not by the button pressed, so a row that is still in Edit
        // after the click keeps the grid disabled.
        DBGrid1->setEnabled(qyTxNew().state() != db::DsState::Edit);
    };
    const std::pair<QToolButton*, registro::Movimento> movimentos[] = {
        {SB_Primeiro, registro::Movimento::Primeiro},
        {SB_Anterior, registro::Movimento::Anterior},
        {SB_Proximo, registro::Movimento::Proximo},
        {SB_Ultimo, registro::Movimento::Ultimo}};
    // The movement is copied into each lambda, since the array is gone when the constructor
    // returns and the clicks come later.
    for (const auto& [botao, movimento] : movimentos)
        connect(botao, &QToolButton::clicked, this,
                ui::guard([this, m = movimento] { registro::anda(qyTxNew(), MD, m); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Fechar, &QPushButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_CustoTxPgto_New::FormShow()
{
    // A way out other than a checked close never counts as rates given.
    RetornoTxPgtoNew = u"erro"_s;
    // With EdLocSigla "R$" and "Taxa" left untranslated, the label and the grid column both read
    // "Taxa  R$".
    const QString taxaLocal = Tr(u"Taxa"_s) + u"  "_s + session().constantes().EdLocSigla;
    L_TaxaLOC->setText(taxaLocal);
    std::vector<ui::GridColumn> colunas = DBGrid1->columns();
    colunas[2].title = taxaLocal;
    DBGrid1->setColumns(std::move(colunas));
    GB_Taxa->setTitle(Tr(u"Taxa"_s) + u" "_s + Tr(u"Pagamento"_s));
    setWindowTitle(GB_Taxa->title());
    findChild<QWidget*>(u"Panel1"_s)->setFocus();
}

// Walks the query's own cursor, so it must not run while a row is being edited; SB_FecharClick
// makes sure of that first. With no rows nothing is found missing and the result is empty, as in
// success.
void TF_CustoTxPgto_New::ConfereTaxasPgto()
{
    db::Query& q = qyTxNew();
    RetornoTxPgtoNew.clear();
    // The first currency without a rate is told before any without a date.
    std::optional<QString> semTaxa, semData;
    // The walk goes on after a missing date, because a missing rate further down outranks it: with
    // USD lacking a date and EUR, the next row, at rate 0, the message names the rate of EUR. The
    // optionals keep "nothing missing" apart from a currency whose symbol is empty.
    for (q.first(); !q.eof(); q.next()) {
        const QString sigla = q.fieldByName(u"Mo_Sigla"_s).asString();
        // A rate of 0 or below is no rate.
        if (!semTaxa && !(q.fieldByName(u"Ntp_Taxa"_s).asFloat() > 0))
            semTaxa = sigla;
        if (!semData && q.fieldByName(u"Ntp_Data"_s).asDate().isNull())
            semData = sigla;
    }
    // Done before any message, so the rows stand on the first one whatever the outcome.
    q.first();
    const QString necessario = Tr(u"Necessário"_s) + u" "_s;
    if (semTaxa)
        MD.execute(necessario + Tr(u"Taxa"_s) + u" "_s + *semTaxa, ui::mkError, PegaIdioma());
    else if (semData)
        MD.execute(necessario + Tr(u"Data"_s) + u" "_s + *semData, ui::mkError, PegaIdioma());
    else
        return;
    // Reached only after one of the two messages; the complete case has returned with the result
    // still empty.
    RetornoTxPgtoNew = u"erro"_s;
}

void TF_CustoTxPgto_New::SB_FecharClick()
{
    // Focus leaves the edit boxes before the state is read, so whatever a box does on losing focus
    // has already happened.
    findChild<QWidget*>(u"Panel1"_s)->setFocus();
    if (qyTxNew().state() == db::DsState::Edit) {
        MD.execute(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    // The answer comes back through the global, not as a return value.
    ConfereTaxasPgto();
    if (RetornoTxPgtoNew.isEmpty()) {
        accept();
        return;
    }
    // Yes closes with "erro" still in RetornoTxPgtoNew. Any other answer keeps the screen open,
    // and the next close checks every row again.
    if (MD.execute(Tr(u"Deseja Cancelar?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) == ui::mrYes)
        reject();
}
