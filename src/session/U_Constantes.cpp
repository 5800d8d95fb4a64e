/*
 * Keeps the session's named text values and reads the server's clock into them. The constructor
 * fills defaults, registers the address of each text field under its name and then lets the
 * settings overwrite what they name. Lookup, assignment and copying by name all go through that
 * one map, so a field left out of it can be reached only as a member.
 */
#include "U_Constantes.h"

#include "platform/db/Query.h"
#include "platform/sys/Sys.h"
#include "session/Session.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

TF_Constantes::TF_Constantes(QSettings* settings)
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // cleanPath removes a trailing slash, so one is added back here for joining file names
    // directly. Ed_EspaPath below is the same folder without it.
    Ed_PathAnexo = QDir::cleanPath(docs + QStringLiteral("/truck-anexos")) + QLatin1Char('/');
    Ed_EspaPath = QDir::cleanPath(docs + QStringLiteral("/truck-anexos"));
    // Counts from 1, so the array needs 101 elements. Each starts with its own name as text:
    // E_Niv[7] holds "E_Niv7" until the settings or setValue change it.
    for (int n = 1; n <= 100; ++n)
        E_Niv[n] = QStringLiteral("E_Niv%1").arg(n);

// The map holds pointers into this very object, so it must not be shared with another one;
// copyValues therefore copies the texts and leaves both maps alone.
#define TRUCK_FIELD(f) fields_.insert(QStringLiteral(#f), &f)
    TRUCK_FIELD(ENome); TRUCK_FIELD(EUsuCodigo); TRUCK_FIELD(ESenha); TRUCK_FIELD(EAssinatura);
    TRUCK_FIELD(ECidade); TRUCK_FIELD(EDepartamento); TRUCK_FIELD(ETelefone); TRUCK_FIELD(EFax);
    TRUCK_FIELD(EEmail); TRUCK_FIELD(ECPF); TRUCK_FIELD(ENrCartao); TRUCK_FIELD(EEmpresa);
    TRUCK_FIELD(EFilial); TRUCK_FIELD(EFCod); TRUCK_FIELD(EVersao); TRUCK_FIELD(EDataServ);
    TRUCK_FIELD(EFilialCod); TRUCK_FIELD(EFilialNome); TRUCK_FIELD(EVendCod); TRUCK_FIELD(EVendNome);
    TRUCK_FIELD(ECodLogSen); TRUCK_FIELD(ECheckVer1); TRUCK_FIELD(Ed_PathAnexo); TRUCK_FIELD(Ed_EspaPath);
    TRUCK_FIELD(EdTraducao); TRUCK_FIELD(EdSenhaEmail); TRUCK_FIELD(EdExterior); TRUCK_FIELD(EdTaxaContabil);
    TRUCK_FIELD(EdInvParticular); TRUCK_FIELD(EdNF_Eletronica); TRUCK_FIELD(EdInvConceitos); TRUCK_FIELD(Ed_CheckBco);
    TRUCK_FIELD(EdLocSigla); TRUCK_FIELD(EdLocNome); TRUCK_FIELD(EdLocPais); TRUCK_FIELD(EdLocPaisUp);
    TRUCK_FIELD(EdLocIVA); TRUCK_FIELD(EdLocValorIVA); TRUCK_FIELD(EdLocCE_Mas); TRUCK_FIELD(EdLocCE_Hou);
    TRUCK_FIELD(EdLocCentavo); TRUCK_FIELD(EdLocCidade); TRUCK_FIELD(EdLocBairro); TRUCK_FIELD(EdLoc_CNPJ);
    TRUCK_FIELD(EdLoc_LI); TRUCK_FIELD(EdLocSiscarga); TRUCK_FIELD(Ed_Grupo); TRUCK_FIELD(EdOneCopy);
    TRUCK_FIELD(EdTemp);
#undef TRUCK_FIELD
    for (int n = 1; n <= 100; ++n)
        fields_.insert(QStringLiteral("E_Niv%1").arg(n), &E_Niv[n]);

    // Runs after the registration, because field() finds nothing before it. Keys without a field
    // are skipped, and a null settings leaves the defaults. CB_LocMoedas is a list and so has its
    // own branch.
    if (settings) {
        settings->beginGroup(QStringLiteral("installation"));
        for (const QString& key : settings->childKeys()) {
            if (key == QLatin1String("CB_LocMoedas"))
                CB_LocMoedas = settings->value(key).toStringList();
            else if (QString* f = field(key))
                *f = settings->value(key).toString();
        }
        // The settings object belongs to the session and is used elsewhere, so a group left open
        // would shift every later key.
        settings->endGroup();
    }
}

QString* TF_Constantes::field(const QString& name)
{
    return fields_.value(name, nullptr);
}

QString TF_Constantes::value(const QString& name) const
{
    // An unknown name and an empty field both read as empty text; setValue tells them apart by
    // answering false.
    const QString* f = fields_.value(name, nullptr);
    return f ? *f : QString();
}

bool TF_Constantes::setValue(const QString& name, const QString& text)
{
    QString* f = field(name);
    if (!f)
        return false;
    *f = text;
    return true;
}

void TF_Constantes::copyValues(const TF_Constantes& other)
{
    // Only registered fields are copied. CB_LocMoedas, HojeServidor and AgoraServidor are not in
    // the map and keep their values.
    for (auto it = other.fields_.cbegin(); it != other.fields_.cend(); ++it)
        if (QString* mine = fields_.value(it.key()))
            *mine = *it.value();
}

void PegaDataServidor()
{
    Session& s = session();
    db::Query qyServ(&s.connection());
    qyServ.setObjectName(QStringLiteral("qyServ"));
    qyServ.close();
    qyServ.SQL.clear();
    qyServ.SQL << QStringLiteral("SELECT GetDate()vDH");
    qyServ.open();
    const QDateTime vDH = qyServ.fieldByName(QStringLiteral("vDH")).asDateTime();
    // Both values come from a single reading, so the date and the time cannot fall on different
    // days around midnight.
    s.constantes().HojeServidor = vDH.date();
    s.constantes().AgoraServidor = vDH;
    qyServ.close();
}

void AbreCalculadora()
{
    // The desktop calculators bring their open window forward themselves when
    // started again.
    sys::startDetached(session().settings().value(QStringLiteral("programs/calculator"),
                                                  QStringLiteral("gnome-calculator")).toString());
}
