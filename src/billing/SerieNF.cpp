/*
 * Works one numbering series through the session's shared query: opened by key, claimed for the
 * user, then advanced or let go. The open row supplies the key for the claim, the next number, the
 * advance and the release, so AbreSerieNF runs first and the query must stay on its row until the
 * end. Claim and release show a database error themselves; the next number and the advance let it
 * travel to the caller.
 */
#include "billing/SerieNF.h"

#include "data/U_DM_Fin.h"
#include "platform/db/Connection.h"
#include "platform/db/Errors.h"
#include "platform/ui/MessageDlg.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "trucking/SerieCTRC.h"

using namespace Qt::StringLiterals;

namespace serienf {

namespace {

// The lock message keeps the Portuguese captions whatever the user's language.
constexpr int kPortugues = 1;

db::Query& series() { return session().fin().qyNFPar; }

int codigoAberto() { return series().fieldByName(u"NFP_Codigo"_s).asInteger(); }

const QString& usuario() { return session().constantes().ENome; }

void recusa(ui::MessageDlg& md, const QString& filial, const QString& detentor)
{
    TDM_Fin& fin = session().fin();
    fin.qyNFPar.close();
    fin.qyNFGer.close();
    fin.qyMostra.close();
    md.execute(u"N.F. para "_s + filial + u" esta sendo emitida"_s + u"\r\r"_s + u"por "_s + detentor,
               ui::mkInformation, kPortugues);
}

} // namespace

void AbreSerieNF(int codigo)
{
    db::Query& q = series();
    q.close();
    q.SQL = QStringList{u"SELECT * from NFParametro"_s, u"where NFP_Codigo = :ppCod"_s};
    q.paramByName(u"ppCod"_s).setAsInteger(codigo);
    q.open();
}

bool PrendeSerieNF(ui::MessageDlg& md, const QString& filial)
{
    db::Query& q = series();
    if (!q.active() || q.isEmpty()) {
        q.close();
        return false;
    }
    // Copied out now because recusa closes the query, and the takeover below still needs the key.
    const int codigo = codigoAberto();
    db::Connection& c = session().connection();
    try {
        // The row read above may be stale by now, and the holder it names
        // gone: the server decides.
        if (!serie::prende(c, codigo, usuario())) {
            const QString detentor = serie::detentor(c, codigo);
            recusa(md, filial, detentor);
            // Freeing the series does not give it to this user: another workstation may take it in
            // between, so a second claim has to succeed.
            if (!LiberaSerie(md, codigo, detentor) || !serie::prende(c, codigo, usuario()))
                return false;
        }
        // The row was read before the claim, and a refusal has closed it, so it is read again.
        AbreSerieNF(codigo);
        return true;
    } catch (const db::DbError& e) {
        q.close();
        session().fin().mostraErroServidor(e.message());
    }
    return false;
}

bool LiberaSerie(ui::MessageDlg& md, int codigo, const QString& detentor)
{
    if (detentor.isEmpty() || !TemNivelSemAviso(u"1"_s))
        return false;
    if (md.execute(Tr(u"Confirma Liberar Série ?"_s), ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo) != ui::mrYes)
        return false;
    return serie::libera(session().connection(), codigo, detentor);
}

// A stored 41 gives 42, and gives it again until AvancaSerieNF stores the new number.
int ReservaNumeroNF() { return serie::ultimoNumero(session().connection(), codigoAberto()) + 1; }

void AvancaSerieNF(int numero) { serie::avanca(session().connection(), codigoAberto(), numero, usuario()); }

void SoltaSerieNF()
{
    db::Query& q = series();
    if (!q.active())
        return;
    // The key is read before the close; an empty result gives 0, which skips the release.
    const int codigo = q.isEmpty() ? 0 : codigoAberto();
    q.close();
    if (codigo < 1)
        return;
    try {
        serie::solta(session().connection(), codigo, usuario());
    } catch (const db::DbError& e) {
        session().fin().mostraErroServidor(e.message());
    }
}

} // namespace serienf
