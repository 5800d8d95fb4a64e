/*
 * Builds on the shared list frame by renaming its widgets and adding three hidden fields, then
 * hands their texts to the workbook form through ParametrosExcel. Opening a row runs the frame's
 * own action first and then reopens the shared qyResult, which leaves that query on its first row.
 */
#include "results/U_ResultHouRelat.h"

#include "data/U_DM_Relat.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Widgets.h"
#include "periodo/RelatorioPeriodo.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"
#include "results/U_ResultHouRelatPre.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;
using ui::named;

TF_ResultHouRelat::TF_ResultHouRelat(QWidget* owner)
    : relatorio::TF_RelatorioLista(relatorio::DescricaoResultHouse(), "F_ResultHouRelat",
                                   u"TF_ResultHouRelatExcel"_s, owner)
{
    Label1 = named(Label2, "Label1");
    GB_Master = named(GB_Qte, "GB_Master");
    SB_AbrirProcesso = SB_Abrir;
    SB_Excel->setToolTip(u"Excel"_s);
    DBGrid1->setTitleStyle(Qt::darkBlue, true);
    RG_Filtro = named(new QLineEdit(this), "RG_Filtro");
    Ed_Cod = named(new QLineEdit(this), "Ed_Cod");
    Edit_Pgto = named(new QLineEdit(this), "Edit_Pgto");
    for (QLineEdit* oculto : {RG_Filtro, Ed_Cod, Edit_Pgto})
        oculto->hide();
    // Enter opens the master; Ctrl+Delete deletes no row of the list.
    listKeys({DBGrid1}, [this] { SB_AbrirProcessoClick(); });
    registerTexts();
}

void TF_ResultHouRelat::SB_AbrirClick()
{
    TF_RelatorioLista::SB_AbrirClick();
    // The same search again, so what the editor changed shows at once.
    db::Query& lista = session().relat().qyResult;
    // Closing first makes the statement run anew; afterwards the cursor stands on the first row,
    // not on the one that was opened.
    lista.close();
    lista.open();
    lista.first();
}

ScreenParams TF_ResultHouRelat::ParametrosExcel() const
{
    // Each key but the caption is the object name of a widget on the workbook form, such as
    // Ed_Tit1 or L_Qt, so a rename must be made on both sides.
    return {{u"Caption"_s, windowTitle()},
            {u"L_Qt"_s, EdQte->text()},
            {u"Ed_Tit1"_s, Label1->text() + u" - "_s + L_De->text() + u"    "_s + Label4->text() + u" - "_s
                               + L_Ate->text()},
            {u"Ed_Tit2"_s, L_pp1->text() + u" / "_s + L_pp2->text()},
            {u"Edit_Pgto"_s, Edit_Pgto->text()},
            {u"RG_Filtro"_s, RG_Filtro->text()},
            {u"Ed_Cod"_s, Ed_Cod->text()}};
}
