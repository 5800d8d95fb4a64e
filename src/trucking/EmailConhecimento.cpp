/*
 * Builds the subject and letter text for a waybill e-mail and opens the composer already filled
 * with them. EmailConhecimento takes the process reference and the company party from the current
 * rows of the session's queries, so the right rows must be current when it is called. The finished
 * subject also goes into the body through CorpoEmailConhecimento.
 */
#include "trucking/EmailConhecimento.h"

#include "calendar/U_Periodo.h"
#include "company/U_Endereco.h"
#include "documents/Documents.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckConheNac.h"

using namespace Qt::StringLiterals;

QStringList CorpoEmailConhecimento(const QString& assunto)
{
    const TF_Constantes& c = session().constantes();
    // The subject is repeated in the body under "Anexo:", where it names the attachment.
    return documents::cabecalhoEmail({}, false)
           + QStringList{QString(),      u"Anexo:"_s,   assunto,       QString(),   QString(),
                         u"Atenciosamente,"_s, QString(), c.EAssinatura, c.EDepartamento, c.EEmail,
                         LinhaTelefones()};
}

void EmailConhecimento(TF_TruckConheNac& editor, const QString& tipo)
{
    // Every other tipo, not just the one for a collection request, takes the request's wording.
    const bool ctrc = tipo == u"CTRC"_s;
    db::Query& conhecimento = session().truck().qyTrHoNac;
    const QString assunto = (ctrc ? u"C.T.R.C."_s : u"Sol. Coleta/Entrega"_s) + u" - Processo "_s
                            + db::currentText(session().serv().qyServ, u"Sv_Referencia"_s);
    const QStringList corpo = CorpoEmailConhecimento(assunto);

    // The company party's address, when that party is a client.
    QString para;
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Cl_Codigo, Cl_EmailExpo from Cliente"_s, u"where cl_Codigo = :Param"_s};
    q.paramByName(u"Param"_s).setAsInteger(db::currentValue(conhecimento, u"Tchn_Emp_Cod"_s).toInt());
    q.open();
    // Without a matching client para stays empty and the composer is opened all the same, with no
    // address filled in. An address that was found is followed by a semicolon.
    if (!q.eof())
        para = q.fieldByName(u"Cl_EmailExpo"_s).asString() + u";"_s;
    q.close();

    openScreen(u"TF_Email"_s,
               {{u"Caption"_s, ctrc ? u"Conhecimento de Transporte Rodoviário de Cargas"_s
                                    : u"Solicitação de Coleta/Entrega"_s},
                {u"Ed_Assunto"_s, assunto},
                {u"L_ParaFanta"_s, db::currentText(conhecimento, u"Tchn_Emp_Nome"_s)},
                {u"MemoPara"_s, para},
                {u"M_Corpo"_s, corpo.join(u'\n')}},
               &editor);
}
