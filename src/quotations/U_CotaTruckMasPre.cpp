/*
 * Finds an open truck master by the start of its reference and gives the chosen one back through
 * line edits. The filter's SB_OKClick() opens qyMostra and shows the list modally over that same
 * query, so the choice is simply the row the cursor stands on when the list closes. The list
 * answers in EditParam, and the filter copies code and reference out of the row before the query
 * is closed again. Whoever opens the filter must therefore read its edits while the form object
 * still exists.
 */
#include "quotations/U_CotaTruckMasPre.h"

#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "session/Pesquisa.h"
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

db::Query& mostra()
{
    return session().truck().qyMostra;
}

QString tituloProcura()
{
    return Tr(u"Truck"_s) + u" - "_s + Tr(u"Procura"_s);
}

// The two origin headings come from the caller because they are worded in FormShow(); until then
// the constructor passes the bare field names.
std::vector<ui::GridColumn> colunasMasters(const QString& porto, const QString& terminal)
{
    return {ui::gridColumn(u"Mat_RefMaster"_s, u"Ref Master"_s, 90),
            ui::gridColumn(u"Mat_NrMaster"_s, u"Nr Master"_s, 110),
            ui::gridColumn(u"Mat_OriPortoNome"_s, porto, 180),
            ui::gridColumn(u"Mat_OriTermNome"_s, terminal, 180)};
}

} // namespace

// Leaves q open on the hits, possibly none, and the caller has to close it. The text is matched
// from the start: "AB" finds "AB" and "AB123" but not "XAB", and a typed "%" or "_" acts as a
// wildcard. An empty text would match every open master that has a reference, which the filter's
// own check on empty input prevents.
void BuscaMastersAbertos(db::Query& q, const QString& inicio)
{
    q.close();
    // A master is open while it has no final-operation date; the empty date
    // is tested the one way both engines agree on.
    q.SQL = QStringList{u"SELECT Mat_Codigo,"_s,
                        u"Mat_RefMaster, Mat_NrMaster,"_s,
                        u"Mat_OriPortoNome, Mat_OriTermNome"_s,
                        u"from S_TruckMaster"_s,
                        u"where Mat_RefMaster Like :Param"_s,
                        u"and "_s + db::dateEmptySql(u"Mat_FinalOperDt"_s, u"ppBr"_s),
                        u"Order by Mat_RefMaster"_s};
    q.paramByName(u"Param"_s).setAsString(inicio + u"%"_s);
    // The name must equal the one given to dateEmptySql() above, and the value has to be bound
    // before open().
    q.paramByName(u"ppBr"_s).setAsDate(db::emptyDate());
    q.open();
}

TF_CotaTruckMasPre::TF_CotaTruckMasPre(QWidget* owner) : ui::Form(owner, "F_CotaTruckMasPre", u"Truck"_s)
{
    GB_Nome = named(new QGroupBox(u"Digite Nome Total ou Parcial"_s, this), "GB_Nome");
    EdNom = named(new QLineEdit(GB_Nome), "EdNom");
    (new QHBoxLayout(GB_Nome))->addWidget(EdNom);
    EdCod = named(new QLineEdit(this), "EdCod");
    EdCod->setVisible(false);
    // The starting text is not "OK", so a form closed without a search already reads as no choice.
    EdPar = named(new QLineEdit(u"EdPar"_s, this), "EdPar");
    EdPar->setVisible(false);
    SB_OK = textButton(this, "SB_OK", u"OK"_s, u"Procurar"_s);
    SB_Fechar = textButton(this, "SB_Fechar", u"Fechar"_s, QString());
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(SB_OK);
    botoes->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(GB_Nome);
    box->addLayout(botoes);

    connect(EdNom, &QLineEdit::returnPressed, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    registerTexts();
}

void TF_CotaTruckMasPre::FormShow()
{
    setWindowTitle(tituloProcura());
    EdNom->setFocus();
}

void TF_CotaTruckMasPre::SB_OKClick()
{
    const QString texto = EdNom->text();
    if (texto.isEmpty()) {
        MD.execute(Tr(u"Digite Nome Total ou Parcial"_s), ui::mkInformation, PegaIdioma());
        EdNom->setFocus();
        return;
    }
    // Emptied before searching, so the early return on no hits cannot leave the answer of an
    // earlier search behind.
    EdCod->clear();
    EdPar->clear();
    db::Query& q = mostra();
    {
        // Closes q on every way out of this block: the normal end, the return on no hits and a
        // throw. The list is declared later and so destroyed earlier, which means its grid is gone
        // before the query closes.
        const db::CloseOnExit fecha(q);
        BuscaMastersAbertos(q, texto);
        const int total = db::countRows(q);
        if (total == 0) {
            MD.execute(TF_Msg::caption(session().msg().Ms_PesqBranco), ui::mkInformation, PegaIdioma());
            return;
        }
        TF_CotaTruckMasProcura lista(this);
        lista.Label3->setText(Tr(u"Pesquisa"_s) + u": "_s + texto);
        lista.Label2->setText(Tr(u"Ordenado por"_s) + u" Ref Master"_s);
        lista.L_Qte->setText(text::formatFloat(u"#,##0"_s, total));
        // One hit goes through the list as several do.
        ui::showModal(lista);
        // Needs both the list's "OK" and a row to read. A list closed by the window's own button
        // still has the starting text in EditParam and counts as a cancel.
        if (lista.EditParam->text() == u"OK"_s && q.active() && !q.isEmpty()) {
            EdPar->setText(u"OK"_s);
            EdCod->setText(q.fieldByName(u"Mat_Codigo"_s).asString());
            EdNom->setText(q.fieldByName(u"Mat_RefMaster"_s).asString());
        } else {
            EdPar->clear();
            EdCod->clear();
            // A cancelled list also drops the typed text, whereas the return on no hits leaves it
            // there to be corrected.
            EdNom->clear();
        }
    }
    // Tested outside the block, so the query is already closed when the form closes. After a
    // cancel the filter stays open for another search.
    if (EdPar->text() == u"OK"_s)
        close();
}

void TF_CotaTruckMasPre::SB_FecharClick()
{
    close();
}

TF_CotaTruckMasProcura::TF_CotaTruckMasProcura(QWidget* owner)
    : ui::Form(owner, "F_CotaTruckMasProcura", u"Truck"_s)
{
    Label1 = named(new QLabel(u"Digite o nome:"_s, this), "Label1");
    EditNome = named(new QLineEdit(this), "EditNome");
    ui::forceUpperCase(EditNome);
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    DBGrid1->setColumns(colunasMasters(u"Mat_OriPortoNome"_s, u"Mat_OriTermNome"_s));
    DBGrid1->setDataSource(&session().truck().DS_Mostra);
    Label3 = named(new QLabel(this), "Label3");
    Label2 = named(new QLabel(this), "Label2");
    GB_Qte = named(new QGroupBox(u"Qtde"_s, this), "GB_Qte");
    L_Qte = named(new QLabel(GB_Qte), "L_Qte");
    L_Qte->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(GB_Qte))->addWidget(L_Qte);
    SB_OK = textButton(this, "SB_OK", u"Confirma"_s, u"Visualiza"_s);
    BB_Fechar = textButton(this, "BB_Fechar", u"Fechar"_s, u"Fechar"_s);
    EditParam = named(new QLineEdit(u"EditParam"_s, this), "EditParam");
    EditParam->setVisible(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(EditNome, 1);
    pesquisa::MontaLista(this, topo, DBGrid1, Label3, Label2, GB_Qte, SB_OK, BB_Fechar);
    resize(700, 380);

    connect(EditNome, &QLineEdit::textChanged, this, ui::guard([this] { EditNomeChange(); }));
    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(BB_Fechar, &QToolButton::clicked, this, ui::guard([this] { BB_FecharClick(); }));
    // Enter confirms; Ctrl+Del deletes nothing here.
    listKeys({EditNome, DBGrid1}, [this] { SB_OKClick(); });
    registerTexts();
}

void TF_CotaTruckMasProcura::FormShow()
{
    setWindowTitle(tituloProcura());
    const QString origem = Tr(u"Origem"_s) + u" "_s;
    DBGrid1->setColumns(colunasMasters(origem + Tr(u"Porto"_s), origem + Tr(u"Terminal"_s)));
    db::Query& q = mostra();
    // Starts on the lowest reference, as the query is sorted by it, so OK pressed at once picks
    // that row.
    if (q.active())
        q.first();
    EditNome->setFocus();
}

// Runs at every change of the text and only moves the cursor; no row is filtered out, and the row
// reached is the one OK will take. An emptied edit leaves the cursor in place.
void TF_CotaTruckMasProcura::EditNomeChange()
{
    db::Query& q = mostra();
    if (!q.active() || EditNome->text().isEmpty())
        return;
    // A text no reference starts with leaves the cursor where it is.
    q.locate(u"Mat_RefMaster"_s, {EditNome->text()});
}

// Records the answer without copying the row: the filter reads it after showModal() returns, so
// the cursor must not move in between.
void TF_CotaTruckMasProcura::SB_OKClick()
{
    EditParam->setText(u"OK"_s);
    close();
}

// The filter compares with "OK" alone, so any other text would cancel just as well.
void TF_CotaTruckMasProcura::BB_FecharClick()
{
    EditParam->setText(u"Abort"_s);
    close();
}
