/*
 * Lists the documents of the current master, and opens and counts those of the master and of the
 * current house. The master's screen is a thin subclass: the query, data source, column prefix,
 * key column, table and list of kinds are handed to TF_ListaDocumentos, which does the work. The
 * house's side prepares qyDocHou here and then opens a screen by name. The counts run their own
 * SELECT by the current key, so the buttons can show them while the lists are closed.
 */
#include "trucking/U_TruckDoc_Master.h"

#include "company/U_EndNomes.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

db::Query& documentos()
{
    return session().truck().qyDocMas;
}

} // namespace

// The names in the braces must agree with one another: DM is the prefix of the columns of
// S_DocMaster, and DM_MasterCod is the key that AbreDocMaster filters by. The kinds are passed as
// a function, so the base class can fetch them itself.
TF_TruckDoc_Master::TF_TruckDoc_Master(QWidget* owner)
    : TF_ListaDocumentos(owner, "F_TruckDoc_Master",
                         {&documentos(), &session().truck().DS_DocMas, &session().truck().ModoDocMas, u"DM"_s,
                          u"DM_MasterCod"_s, u"S_DocMaster"_s, u"U_TruckDoc_Master"_s},
                         "DBCB_DocMas", [] { return TF_EndNomes().CB_DocMas; })
{
    // A second name for the base class's combo, not another widget.
    DBCB_DocMas = DBCB_Nome;
    registerTexts();
}

bool AbreDocMaster(QWidget& owner)
{
    // In the order they were recorded.
    return AbreListaMaster<TF_TruckDoc_Master>(
        owner, documentos(),
        {u"SELECT * from S_DocMaster"_s, u"where DM_MasterCod = :pp1"_s, u"ORDER BY DM_Codigo"_s},
        u"Documentação"_s);
}

namespace {

// Read anew at each call, so the list and the count follow whichever house is current.
int codigoHouse()
{
    return db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt();
}

} // namespace

bool AbreDocHouse(QWidget& owner)
{
    db::Query& h = session().serv().qyServ;
    db::Query& d = session().serv().qyDocHou;
    // Declared before the list is prepared, so leaving by the refusal below, by an exception or
    // after the screen is covered alike.
    FechaLista fecha{d};
    if (!PreparaLista(h, codigoHouse(), d, {u"SELECT * from S_DocHouse"_s, u"where DH_HouseCod = :pp1"_s}))
        return false;
    openScreen(u"TF_ReservaDoc_House"_s,
               {{u"Caption"_s, u"House "_s + db::currentText(h, u"Sv_Referencia"_s) + u" - "_s + Tr(u"Documentação"_s)}},
               &owner);
    return true;
}

// The SELECT uses the same table and key as AbreDocMaster, so the two must be changed together to
// keep the number equal to the rows listed.
int ContaDocMaster()
{
    return ContaLinhas(u"SELECT Count(0) as Qte from S_DocMaster\nwhere DM_MasterCod = :pp1"_s,
                       TF_ListaMaster::CodigoMaster());
}

int ContaDocHouse()
{
    return ContaLinhas(u"SELECT Count(0) as Qte from S_DocHouse\nwhere DH_HouseCod = :pp1"_s, codigoHouse());
}

QToolButton* BotaoDocMaster(QWidget& editor, QWidget* pai)
{
    return BotaoContador(editor, pai, "SB_DocMas", u"Documentos"_s, ContaDocMaster,
                         [](QWidget& e) { AbreDocMaster(e); }, &session().truck().DS_Master);
}

// The counting function itself is passed and not its result, which lets the button count again
// when the house changes.
QToolButton* BotaoDocHouse(QWidget& editor, QWidget* pai)
{
    return BotaoContador(editor, pai, "SB_DocHouse", u"Documentos"_s, ContaDocHouse,
                         [](QWidget& e) { AbreDocHouse(e); }, &session().serv().DS_Serv);
}
