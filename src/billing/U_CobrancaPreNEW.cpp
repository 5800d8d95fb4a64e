/*
 * Lets the user pick charge lines from a grid and adds up the picked ones. FormShow either reopens
 * the temporary table left by an earlier showing or creates it and fills it from S_AdicionalNew. A
 * double click and a posted rate both write to that table with an UPDATE and then go through
 * ReabreEm, which runs the list again, recomputes TotalOutrosConceitos and returns to the same
 * row. The caller fills Ed_Tipo and Ed_Calculo before showing the form, because the checks read
 * their mode from those texts. The list runs on the session's shared query qyRan, which this form
 * reopens and closes.
 */
#include "billing/U_CobrancaPreNEW.h"

#include "billing/ConceitosCobranca.h"
#include "calendar/U_Periodo.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Lookup.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_TxOutroClasse.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

db::Query& ran()
{
    return session().serv().qyRan;
}

QString tabela()
{
    return TF_CobrancaPreNEW::LayoutNewConceito().engineName();
}

const QColor kVermelho(Qt::red);

} // namespace

TF_CobrancaPreNEW::TF_CobrancaPreNEW(QWidget* owner) : ui::Form(owner, "F_CobrancaPreNEW", u"Outros Conceitos"_s)
{
    Ed_Tipo = ui::named(new QLineEdit(this), "Ed_Tipo");
    Ed_Calculo = ui::named(new QLineEdit(this), "Ed_Calculo");
    Ed_Tipo->hide();
    Ed_Calculo->hide();
    L_Tipo = ui::named(new QLabel(this), "L_Tipo");
    L_Msg = ui::named(new QLabel(this), "L_Msg");

    DBGrid1 = ui::named(new ui::DBGrid(this), "DBGrid1");
    std::vector<ui::GridColumn> colunas = {
        ui::gridColumn(u"RanT_ConceitoNome"_s, u"Nome"_s, 200),
        ui::gridColumn(u"RanT_Valor"_s, u"Valor"_s, 90, u"###,###,##0.00"_s),
        ui::gridColumn(u"Mo_Sigla"_s, u"$"_s, 40),
        ui::gridColumn(u"RanT_PpCc"_s, u"Tp"_s, 30),
        ui::gridColumn(u"RanT_OK"_s, u"OK"_s, 30),
        ui::gridColumn(u"RanT_PgReal"_s, u"Recibo"_s, 90, u"###,###,##0.00"_s),
        ui::gridColumn(u"RanT_PgMoeda"_s, u"$"_s, 30),
        ui::gridColumn(u"RanT_PgTaxa"_s, u"Taxa"_s, 90, u"###,###,##0.000000"_s),
        ui::gridColumn(u"RanT_NumRecibo"_s, u"Recibo"_s, 90),
        ui::gridColumn(u"RanT_NumCobra"_s, u"Cobrança"_s, 110)};
    // Counted from 0, column 4 is RanT_OK. FormShow retitles column 5, RanT_PgReal, by number as
    // well, so a column inserted before them shifts both.
    colunas[4].colour = [](db::Query&, int) { return kVermelho; };
    colunas[4].bold = true;
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&session().serv().DS_Ran);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);

    GB_Taxa = ui::named(new QGroupBox(u"TAXA"_s, this), "GB_Taxa");
    L_Nome = ui::named(new QLabel(GB_Taxa), "L_Nome");
    L_Moeda = ui::named(new QLabel(GB_Taxa), "L_Moeda");
    Ed_Taxa = ui::named(new QLineEdit(GB_Taxa), "Ed_Taxa");
    SB_PostTaxa = ui::textButton(GB_Taxa, "SB_PostTaxa", u"Aplicar"_s, u"Aplicar"_s);
    auto* taxa = new QHBoxLayout(GB_Taxa);
    taxa->addWidget(L_Nome, 1);
    taxa->addWidget(L_Moeda);
    taxa->addWidget(Ed_Taxa);
    taxa->addWidget(SB_PostTaxa);

    auto* painel = new QHBoxLayout;
    painel->addWidget(new QLabel(u"TOTAL"_s, this));
    L_Total = ui::named(new QLabel(this), "L_Total");
    painel->addWidget(L_Total, 1);
    SB_Confirma = ui::textButton(this, "SB_Confirma", u"Confirmar"_s, u"Confirmar"_s);
    SB_Calculadora = ui::textButton(this, "SB_Calculadora", u"Calculadora"_s, u"Calculadora"_s);
    SB_Calendario = ui::textButton(this, "SB_Calendario", u"Calendário"_s, u"Calendário"_s);
    SB_TxOut = ui::textButton(this, "SB_TxOut", u"Conceito"_s, u"Conceito"_s);
    for (QWidget* w : std::initializer_list<QWidget*>{SB_Confirma, SB_Calculadora, SB_Calendario, SB_TxOut})
        painel->addWidget(w);

    auto* box = new QVBoxLayout(this);
    box->addWidget(L_Tipo);
    box->addWidget(DBGrid1, 1);
    box->addWidget(L_Msg);
    box->addWidget(GB_Taxa);
    box->addLayout(painel);
    box->addWidget(Ed_Tipo);
    box->addWidget(Ed_Calculo);

    listKeys({DBGrid1});
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guard([this] { DBGrid1DblClick(); }));
    connect(&session().serv().DS_Ran, &db::DataSource::dataChanged, this, [this] { MostraLinha(); });
    connect(SB_PostTaxa, &QToolButton::clicked, this, ui::guard([this] { SB_PostTaxaClick(); }));
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_TxOut, &QToolButton::clicked, this, ui::guard([this] { SB_TxOutClick(); }));
    connect(SB_Calculadora, &QToolButton::clicked, this, ui::guard([] { AbreCalculadora(); }));
    connect(SB_Calendario, &QToolButton::clicked, this, ui::guard([] { AbreCalendario(); }));
    registerTexts();
}

TF_CobrancaPreNEW::~TF_CobrancaPreNEW()
{
    // DS_Ran belongs to the session and outlives the form. Cutting the link first keeps the close
    // below from reaching MostraLinha on a form that is being destroyed.
    disconnect(&session().serv().DS_Ran, nullptr, this, nullptr);
    // The table stays with its marks; only the list goes with the screen.
    ui::runGuarded([] { ran().close(); });
}

const db::TableLayout& TF_CobrancaPreNEW::LayoutNewConceito()
{
    return *session().catalog().table(u"NewConceito"_s);
}

// The shared list may still be reading the table, so it is closed before the drop. Being static,
// this can run with no form open; it then closes whatever qyRan was showing.
void TF_CobrancaPreNEW::ApagaNewConceito()
{
    ran().close();
    db::dropTempTable(session().connection(), LayoutNewConceito());
}

// The exact lower-case text is needed: anything else, an empty field included, counts as not
// calculated, which gives a total of 0 and disables the rate button.
bool TF_CobrancaPreNEW::Calculado() const
{
    return Ed_Calculo->text() == QLatin1String("calculado");
}

QString TF_CobrancaPreNEW::TituloPago() const
{
    return Tr(session().constantes().EdExterior == QLatin1String("True") ? u"Fatura"_s : u"Recibo"_s);
}

void TF_CobrancaPreNEW::FormShow()
{
    setWindowTitle(u"House - "_s + db::currentText(session().serv().qyServ, u"Sv_Referencia"_s) + u" - "_s
                   + Tr(u"Outros"_s) + u" "_s + Tr(u"Conceitos"_s));
    DBGrid1->gridModel()->setHeaderData(5, Qt::Horizontal, TituloPago());
    L_Msg->setText(Tr(u"Somente"_s) + u" "_s + Tr(u"Pagamento"_s) + u":  "_s + Tr(u"Duplo click escolhe"_s));
    // An existing table is taken as it is, marks and rates included, and S_AdicionalNew is not
    // read again. Lines added to the process meanwhile do not appear until the table is dropped.
    if (db::tempTableExists(session().connection(), LayoutNewConceito())) {
        AbreNewConceito();
    } else {
        CriaNewConceito();
        CarregaNewConceito();
    }
    // This also empties Ed_Taxa, so it has to run before the "1" is put there.
    SomaNewConceito();
    if (!Calculado()) {
        Ed_Taxa->setText(u"1"_s);
        // Rate 1 takes the same path as a typed one: it goes to the open lines that share the
        // current row's currency, and ReabreEm then leaves the field empty again.
        SB_PostTaxaClick();
        SB_PostTaxa->setEnabled(false);
    }
}

void TF_CobrancaPreNEW::CriaNewConceito()
{
    ApagaNewConceito();
    db::createTempTable(session().connection(), LayoutNewConceito());
}

void TF_CobrancaPreNEW::CarregaNewConceito()
{
    db::Query qyBusca(&session().connection());
    // The outer join keeps a line whose currency has no row in A_Moeda.
    qyBusca.SQL = QStringList{u"SELECT * from S_AdicionalNew"_s, u"LEFT OUTER JOIN A_Moeda ON Adn_Moeda = Mo_Codigo"_s,
                              u"where Adn_CodServ = :ppRes"_s};
    qyBusca.paramByName(u"ppRes"_s).setAsInteger(db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt());
    qyBusca.open();
    const QStringList colunas = LayoutNewConceito().columnNames();
    // Columns and placeholders come from the same list, so they stay in step: for RanT_Codigo and
    // RanT_OK the text is (RanT_Codigo, RanT_OK) VALUES (:RanT_Codigo, :RanT_OK). A column added
    // to the layout also needs a value in the binding list below.
    const QString insere = u"INSERT INTO "_s + tabela() + u" ("_s + colunas.join(u", "_s) + u") VALUES (:"_s
        + colunas.join(u", :"_s) + u")"_s;
    const QString sigla = session().constantes().EdLocSigla;
    db::Connection& conn = session().connection();
    for (qyBusca.first(); !qyBusca.eof(); qyBusca.next()) {
        auto f = [&](const char* nome) { return qyBusca.fieldByName(u"Adn_"_s + QLatin1String(nome)); };
        conceitos::LinhaCarregada l;
        l.taxa = f("PgTaxa").asFloat();
        l.cobrada = f("CodCobra").asInteger() != 0;
        l.recebida = f("CodRecibo").asInteger() != 0;
        l.pagoReal = f("PgReal").asFloat();
        l.moedaLocal = qyBusca.fieldByName(u"Mo_Sigla"_s).asString() == sigla;
        const bool pago = db::dateSet(f("PgData").asDate());
        const QString lado = f("PpCc").asString();
        // RanT_OK starts as NULL, so a fresh list has no marks. PREPAID becomes PP, COLLECT
        // becomes CC and any other text an empty string. A received amount of 0 and a payment
        // currency of 0 or less are stored as NULL, as are payment date and time when no date is
        // set. conceitos::TaxaInicial chooses the starting rate from the facts gathered in l.
        conn.exec(insere,
                  {{u"RanT_Codigo"_s, f("Codigo").asInteger()},
                   {u"RanT_CodHouse"_s, f("CodServ").asInteger()},
                   {u"RanT_ConceitoCod"_s, f("Classe").asInteger()},
                   {u"RanT_ConceitoNome"_s, f("Nome").asString()},
                   {u"RanT_Valor"_s, f("Valor").asFloat()},
                   {u"RanT_Moeda"_s, f("Moeda").asInteger()},
                   {u"RanT_OK"_s, QVariant()},
                   {u"RanT_PpCc"_s, lado == QLatin1String("PREPAID")   ? u"PP"_s
                                    : lado == QLatin1String("COLLECT") ? u"CC"_s
                                                                       : QString()},
                   {u"RanT_CodCobra"_s, f("CodCobra").asInteger()},
                   {u"RanT_NumCobra"_s, f("NumCobra").asString()},
                   {u"RanT_CodRecibo"_s, f("CodRecibo").asInteger()},
                   {u"RanT_NumRecibo"_s, f("NumRecibo").asString()},
                   {u"RanT_PgReal"_s, l.pagoReal != 0 ? QVariant(l.pagoReal) : QVariant()},
                   {u"RanT_PgMoeda"_s, f("PgMoeda").asInteger() > 0 ? QVariant(f("PgMoeda").asInteger()) : QVariant()},
                   {u"RanT_PgTaxa"_s, conceitos::TaxaInicial(l, !Calculado())},
                   {u"RanT_PgData"_s, pago ? f("PgData").value() : QVariant()},
                   {u"RanT_PgHora"_s, pago ? f("PgHora").value() : QVariant()}});
    }
    qyBusca.close();
    AbreNewConceito();
}

void TF_CobrancaPreNEW::AbreNewConceito()
{
    db::Query& q = ran();
    q.close();
    q.SQL = QStringList{u"SELECT * from "_s + tabela(), u"LEFT OUTER JOIN A_Moeda ON RanT_Moeda = Mo_Codigo"_s,
                        u"ORDER BY RanT_ConceitoNome"_s};
    q.open();
    MostraLinha();
}

// The updates go past the query straight to the table, so the list is run again to show them. That
// loses the cursor, and RanT_Codigo brings it back. A codigo of 0 or less means there was no line,
// and the cursor stays where the reopening put it.
void TF_CobrancaPreNEW::ReabreEm(int codigo)
{
    AbreNewConceito();
    SomaNewConceito();
    if (codigo > 0)
        ran().locate(u"RanT_Codigo"_s, {codigo});
}

void TF_CobrancaPreNEW::MostraLinha()
{
    L_Nome->setText(db::currentText(ran(), u"RanT_ConceitoNome"_s));
    L_Moeda->setText(db::currentText(ran(), u"Mo_Sigla"_s));
}

// The total starts at 0 and stays there unless the choice is calculated; then the amount and rate
// of the marked lines go to conceitos::SomaNewConceito. The marked lines are read through a
// separate query, so the grid's cursor does not move. A rate typed but not applied is lost here.
void TF_CobrancaPreNEW::SomaNewConceito()
{
    TotalOutrosConceitos = 0;
    Ed_Taxa->clear();
    if (Calculado()) {
        db::Query marcadas(&session().connection());
        marcadas.SQL = QStringList{u"SELECT RanT_Valor, RanT_PgTaxa from "_s + tabela(), u"where RanT_OK = 'OK'"_s};
        marcadas.open();
        std::vector<conceitos::LinhaEscolhida> linhas;
        for (marcadas.first(); !marcadas.eof(); marcadas.next())
            linhas.push_back({marcadas.field(0).asFloat(), marcadas.field(1).asFloat()});
        marcadas.close();
        TotalOutrosConceitos = conceitos::SomaNewConceito(linhas);
    }
    L_Total->setText(session().constantes().EdLocSigla + u"  "_s + text::formatAmount(TotalOutrosConceitos));
}

// Flips the mark of the current line between NULL and 'OK'. The checks run before the present mark
// is looked at, so they also apply to a click that would take a mark away.
void TF_CobrancaPreNEW::DBGrid1DblClick()
{
    db::Query& q = ran();
    if (!q.active() || q.isEmpty())
        return;
    if (q.fieldByName(u"RanT_CodRecibo"_s).asInteger() > 0) {
        MD.execute(TituloPago() + u" - "_s + Tr(u"Emitido"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    // An issued notice blocks the line only when Ed_Tipo says the form serves a notice. An issued
    // receipt, tested above, blocks it in either case.
    if (q.fieldByName(u"RanT_CodCobra"_s).asInteger() > 0 && Ed_Tipo->text() == QLatin1String("cobranca")) {
        MD.execute(Tr(u"Cobrança"_s) + u" - "_s + Tr(u"Emitida"_s), ui::mkInformation, PegaIdioma());
        return;
    }
    if (q.fieldByName(u"RanT_PgTaxa"_s).asFloat() == 0 && Calculado()) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Taxa"_s) + u"\r\r"_s + Tr(u"Valor Calculado"_s),
                   ui::mkInformation, PegaIdioma());
        return;
    }
    const int codigo = q.fieldByName(u"RanT_Codigo"_s).asInteger();
    const bool marcada = q.fieldByName(u"RanT_OK"_s).asString() == QLatin1String("OK");
    session().connection().exec(
        u"UPDATE "_s + tabela() + u"\nset\nRanT_OK = :pp1\nwhere\nRanT_Codigo = :ppCod"_s,
        {{u"pp1"_s, marcada ? QVariant() : QVariant(u"OK"_s)}, {u"ppCod"_s, codigo}});
    ReabreEm(codigo);
}

// Applies one rate to a whole currency, not just to the current line. With the cursor on a line of
// currency 2 and 5.25 typed, the lines of currency 2 get 5.25, except those with a notice or a
// receipt, which keep the rate they have. A text that does not parse changes nothing.
void TF_CobrancaPreNEW::SB_PostTaxaClick()
{
    double taxa = 0;
    if (!text::parseAmount(Ed_Taxa->text(), &taxa)) {
        MD.execute(Tr(u"Taxa"_s) + u" "_s + Tr(u"inválida"_s), ui::mkError, PegaIdioma());
        Ed_Taxa->setFocus();
        return;
    }
    db::Query& q = ran();
    const int codigo = db::currentValue(q, u"RanT_Codigo"_s).toInt();
    // In SQL, NULL < 1 is not true, so this filter relies on CarregaNewConceito writing both codes
    // as integers.
    session().connection().exec(u"UPDATE "_s + tabela()
                                    + u"\nset\nRanT_PgTaxa = :pp1\nwhere RanT_Moeda = :ppMd\n"
                                      u"  and RanT_CodCobra < 1\n  and RanT_CodRecibo < 1"_s,
                                {{u"pp1"_s, taxa}, {u"ppMd"_s, db::currentValue(q, u"RanT_Moeda"_s).toInt()}});
    ReabreEm(codigo);
}

// Nothing is left to store: marks and rates went into the temporary table as they were made.
void TF_CobrancaPreNEW::SB_ConfirmaClick()
{
    close();
}

void TF_CobrancaPreNEW::SB_TxOutClick()
{
    const int classe = db::currentValue(ran(), u"RanT_ConceitoCod"_s).toInt();
    if (classe < 1) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"), ui::mkInformation,
                   PegaIdioma());
        return;
    }
    db::Query& classes = session().cad1().qyOutClas;
    classes.close();
    classes.SQL = QStringList{u"SELECT * from TxOutClasse"_s, u"where To_Codigo = :pp1"_s};
    classes.paramByName(u"pp1"_s).setAsInteger(classe);
    classes.open();
    // Declared before the form, so it is destroyed after it: the class query stays open for as
    // long as the form exists.
    const db::CloseOnExit fecha(classes);
    TF_TxOutroClasse f(this);
    for (QWidget* w : std::initializer_list<QWidget*>{f.DBNavigator1, f.SB_PegaPorto, f.SB_CtaFixa})
        w->setEnabled(false);
    ui::showModal(f);
}
