/*
 * Turns the shared period report list into the list of quotations. The base class builds the
 * widgets from DescricaoCotas, and the constructor publishes them under this screen's names, hides
 * the calculator and makes Enter open the quotation. ParametrosExcel hands the caption, period,
 * titles and count to the workbook screen.
 */
#include "quotations/U_CotaTruck_Relat.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/Widgets.h"
#include "quotations/U_CotaTruck_RelatPre.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using ui::named;

TF_CotaTruck_Relat::TF_CotaTruck_Relat(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoCotas(), "F_CotaTruck_Relat", u"TF_CotaTruck_RelatExcel"_s,
                                   owner)
{
    // The frame's widgets under this screen's names.
    Label3 = named(L_pp1, "Label3");
    // Qualified because this class has a Label2 of its own, which is still unset at this point.
    Label1 = named(TF_RelatorioLista::Label2, "Label1");
    Label2 = named(L_pp2, "Label2");
    GB_Qtd = named(GB_Qte, "GB_Qtd");
    L_Qt = named(L_Qte, "L_Qt");
    SB_AbrirProcesso = SB_Abrir;
    SB_Excel->setToolTip(u"Excel"_s);
    SB_Calculadora->hide();

    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->horizontalHeader()->setStyleSheet(u"QHeaderView::section { color: navy; font-weight: bold; }"_s);
    // Enter opens the quotation; Ctrl+Delete deletes no row of the list.
    listKeys({DBGrid1}, [this] { SB_AbrirProcessoClick(); });
    registerTexts();
}

ScreenParams TF_CotaTruck_Relat::ParametrosExcel() const
{
    // The keys other than Caption are names of the workbook screen's hidden fields, so both sides
    // must change together.
    return {{u"Caption"_s, windowTitle()},
            {u"EdQte"_s, EdQte->text()},
            {u"EdTitulo"_s, Label3->text() + u" - "_s + Label2->text()},
            {u"Ed_De"_s, L_De->text()},
            {u"Ed_Ate"_s, L_Ate->text()}};
}
