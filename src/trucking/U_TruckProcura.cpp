/*
 * Shows the masters found by a search so that the user can settle on one. The grid works directly
 * on the shared qyMaster, so typing a reference moves the query's own current row, and confirming
 * copies nothing: the row left current is the choice. The answer goes back through the hidden
 * EditParam, "OK" or "Abort", which the caller reads after the dialog closes. The caller also
 * fills the two caption labels and owns the closing of the query.
 */
#include "trucking/U_TruckProcura.h"

#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Pesquisa.h"
#include "session/Session.h"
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

TF_TruckProcura::TF_TruckProcura(QWidget* owner) : ui::Form(owner)
{
    setObjectName(u"F_TruckProcura"_s);
    setWindowTitle(u"Truck - Lançamento - Procura"_s);

    Label1 = named(new QLabel(u"Ref Master"_s, this), "Label1");
    EditNome = named(new QLineEdit(this), "EditNome");
    ui::forceUpperCase(EditNome);
    DBGrid1 = named(new ui::DBGrid(this), "DBGrid1");
    // The two origin titles are set in the user's language on show.
    const struct {
        // One row for each grid column: the field of qyMaster, its title and its width. FormShow
        // changes titles by position, so a new or moved column must be matched there.
        const char* campo;
        const char* titulo;
        int largura;
    } colunasLista[] = {{"Mat_RefMaster", "Ref Master", 90},
                        {"Mat_NrMaster", "Nr Master", 140},
                        {"Mat_OriPortoNome", "Origem Porto", 180},
                        {"Mat_OriTermNome", "Origem Terminal", 180}};
    std::vector<ui::GridColumn> colunas;
    for (const auto& c : colunasLista) {
        ui::GridColumn g;
        g.field = QLatin1String(c.campo);
        g.title = QLatin1String(c.titulo);
        g.width = c.largura;
        colunas.push_back(std::move(g));
    }
    DBGrid1->setColumns(std::move(colunas));
    DBGrid1->setDataSource(&session().truck().DS_Master);
    Label3 = named(new QLabel(this), "Label3");
    Label2 = named(new QLabel(this), "Label2");
    GB_Qte = named(new QGroupBox(u"Qtde"_s, this), "GB_Qte");
    L_Qte = named(new QLabel(GB_Qte), "L_Qte");
    L_Qte->setAlignment(Qt::AlignCenter);
    auto* qte = new QHBoxLayout(GB_Qte);
    qte->addWidget(L_Qte);
    SB_Confirma = textButton(this, "SB_Confirma", u"Confirma"_s, QString());
    SB_Fechar = textButton(this, "SB_Fechar", u"Fechar"_s, QString());
    EditParam = named(new QLineEdit(this), "EditParam");
    EditParam->setVisible(false);

    auto* topo = new QHBoxLayout;
    topo->addWidget(Label1);
    topo->addWidget(EditNome, 1);
    // The shared list layout takes the row with the reference field as its top and arranges the
    // remaining controls.
    pesquisa::MontaLista(this, topo, DBGrid1, Label3, Label2, GB_Qte, SB_Confirma, SB_Fechar);
    resize(640, 420);

    connect(EditNome, &QLineEdit::textChanged, this, ui::guard([this] { EditNomeChange(); }));
    connect(SB_Confirma, &QToolButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    // Enter chooses; Ctrl+Del deletes nothing here.
    listKeys({EditNome, DBGrid1}, [this] { SB_ConfirmaClick(); });
    registerTexts();
}

void TF_TruckProcura::FormShow()
{
    setWindowTitle(Tr(u"Truck"_s) + u" - "_s + Tr(u"Lançamento"_s) + u" - "_s + Tr(u"Procura"_s));
    // The columns are taken as a copy, changed and set again as a whole. Positions 2 and 3 are
    // Mat_OriPortoNome and Mat_OriTermNome in the constructor's table.
    std::vector<ui::GridColumn> colunas = DBGrid1->columns();
    colunas[2].title = Tr(u"Origem"_s) + u" "_s + Tr(u"Porto"_s);
    colunas[3].title = Tr(u"Origem"_s) + u" "_s + Tr(u"Terminal"_s);
    DBGrid1->setColumns(std::move(colunas));
    pesquisa::MostraLista(this, session().truck().qyMaster, L_Qte);
    EditNome->setFocus();
}

void TF_TruckProcura::EditNomeChange()
{
    db::Query& q = session().truck().qyMaster;
    // Over a long result the locate jumps through the reference order
    // instead of reading every row before the match.
    if (q.active() && !EditNome->text().isEmpty())
        q.locate(u"Mat_RefMaster"_s, {EditNome->text()});
}

void TF_TruckProcura::SB_ConfirmaClick()
{
    // The answer must be set before the dialog ends, because the caller decides by this text and
    // not by the modal result.
    EditParam->setText(u"OK"_s);
    done(Accepted);
}

void TF_TruckProcura::SB_FecharClick()
{
    EditParam->setText(u"Abort"_s);
    // Ends through done() and not reject(), which is overridden below to come back here.
    done(Rejected);
}

// Escape takes the same way as the close button, so EditParam reads "Abort" after it too.
void TF_TruckProcura::reject()
{
    SB_FecharClick();
}
