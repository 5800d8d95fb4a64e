/*
 * Presents the documents of one process as a list and adds a button that opens the attachments of
 * that process. The base class gets the query, the table and key names and the list of document
 * names; what is added here is the owner's code and the attachment step. The code is read from the
 * current row of qyServ, so that query must stay on the process while the list is in use.
 */
#include "processes/U_ReservaDoc_House.h"

#include "attachments/Attachments.h"
#include "company/U_EndNomes.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "registrations/Registration.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

#include <QToolButton>

using namespace Qt::StringLiterals;
using cadastro::textoMsg;

TF_ReservaDoc_House::TF_ReservaDoc_House(QWidget* owner)
    : TF_ListaDocumentos(owner, "F_ReservaDoc_House",
                         {&session().serv().qyDocHou, &session().serv().DS_DocHou, &session().serv().ModoDocHou,
                          u"DH"_s, u"DH_HouseCod"_s, u"S_DocHouse"_s, u"U_ReservaDoc_House"_s},
                         "DBCB_DocHouse", [] { return TF_EndNomes().CB_DocHouse; })
{
    DBCB_Nome->setMaxVisibleItems(16);
    SB_Anexo = ui::textButton(Panel1, "SB_Anexo", u"Anexo"_s, u"Anexo"_s);
    poeNaBarra(SB_Anexo);
    connect(SB_Anexo, &QToolButton::clicked, this, ui::guard([this] { SB_AnexoClick(); }));
    registerTexts();
}

int TF_ReservaDoc_House::CodigoDono() const
{
    return db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt();
}

void TF_ReservaDoc_House::SB_AnexoClick()
{
    // A click on a QToolButton does not take the keyboard focus, so it is moved by hand; a field
    // being typed in loses it before the list's state is tested.
    Panel1->setFocus();
    const auto informa = [this](const QString& texto) { MD.execute(texto, ui::mkInformation, PegaIdioma()); };
    if (!ListaNavegando(q())) {
        informa(textoMsg(&TF_Msg::Ms_TblModoEI, "Tabela no Modo Editar ou Incluir."));
        return;
    }
    // The attachments belong to the process, yet a document must be listed.
    if (db::currentValue(q(), u"DH_Codigo"_s).toInt() <= 0) {
        // A code of 0 or less counts as no document; toInt also gives 0 for a null value.
        informa(textoMsg(&TF_Msg::Ms_NaoTemRegistro, "Não tem Registro selecionado"));
        return;
    }
    // Filed under the process code, not the DH_Codigo just tested, so each document of a process
    // leads to the same attachments.
    attachments::AbreVincularDocs(*this, u"U_Truck_House"_s, QString::number(CodigoDono()),
                                  u"Trucking - House - "_s
                                      + db::currentText(session().serv().qyServ, u"Sv_Referencia"_s));
}
