/*
 * Offers the destinations of the open master for choice and leaves the answer in the hidden
 * EditParam. FormShow loads the shared lookup query, the grid shows it, and confirming only checks
 * that query's current row. The chosen row itself is not copied: it stays current in the query,
 * where the caller reads it.
 */
#include "trucking/U_TruckChamaDestPre.h"

#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"
#include "trucking/U_TruckDestino.h"

#include <QLineEdit>
#include <QToolButton>

using namespace Qt::StringLiterals;

TF_TruckChamaDestPre::TF_TruckChamaDestPre(QWidget* owner)
    : Dialogo(owner, "F_TruckChamaDestPre", u"Destino DTA"_s)
{
    ui::GridColumn porto, terminal;
    porto.field = u"Det_PortoDesNome"_s;
    porto.title = u"Porto"_s;
    porto.width = 180;
    terminal.field = u"Det_TermDesNome"_s;
    terminal.title = u"Terminal"_s;
    terminal.width = 180;
    DBGrid1 = chama::grade(this, {porto, terminal});
    SB_OK = ui::textButton(this, "SB_OK", u"Confirmar"_s, u"Confirmar"_s);
    SB_Fechar = ui::textButton(this, "SB_Fechar", u"Fechar"_s, u"Cancelar Pesquisa"_s);
    EditParam = chama::oculto(this, "EditParam");
    monta({DBGrid1}, SB_OK, SB_Fechar);
    resize(420, 300);

    connect(SB_OK, &QToolButton::clicked, this, ui::guard([this] { SB_OKClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    listKeys({DBGrid1}, [this] { SB_OKClick(); });
    registerTexts();
}

// Det_Codigo is selected although the grid has no column for it: SB_OKClick tests it and the
// caller reads it.
void TF_TruckChamaDestPre::FormShow()
{
    db::Query& q = chama::novaConsulta();
    q.SQL << u"SELECT Det_Codigo, Det_TermDesNome, Det_PortoDesNome from S_TruckDestino"_s
          << u"where Det_CodMaster = :Param"_s << u"Order by Det_TermDesNome"_s;
    q.paramByName(u"Param"_s).setAsInteger(CodigoMasterAberto());
    q.open();
    setWindowTitle(Tr(u"Destino"_s) + u" DTA"_s);
    DBGrid1->setFocus();
}

// An unopened query, an empty list or a code below 1 shows the notice and keeps the dialog open,
// with EditParam untouched. "OK" is thus set only when a real destination is current.
void TF_TruckChamaDestPre::SB_OKClick()
{
    db::Query& q = chama::consulta();
    if (!q.active() || q.isEmpty() || q.fieldByName(u"Det_Codigo"_s).asInteger() < 1) {
        MD.execute(cadastro::textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"),
                   ui::mkInformation, PegaIdioma());
        return;
    }
    EditParam->setText(u"OK"_s);
    done(Accepted);
}

void TF_TruckChamaDestPre::SB_FecharClick()
{
    EditParam->setText(u"Fechar"_s);
    done(Rejected);
}
