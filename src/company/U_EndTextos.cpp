/*
 * Loads the document texts in three steps: built-in defaults, then the values found in the
 * settings, then MemoGeral for the kind of text the caller asked for. The kind comes from the
 * session's TipoTextos, so it must be set before the object is created. Without a session the
 * defaults stay and MemoGeral is empty.
 */
#include "U_EndTextos.h"

#include "session/Session.h"

#include <QSettings>

TF_EndTextos::TF_EndTextos()
{
    M_DadosBco = QStringList{
        QStringLiteral("FAVORECIDO: TAVRO LOGISTICA INTERNACIONAL LTDA. - CNPJ: 11.222.333/0001-81"),
        QStringLiteral("BANCO: 001 - AGÊNCIA: 0001-9 - CONTA CORRENTE: 12345-6"),
        QStringLiteral("CHAVE PIX: 11.222.333/0001-81")};
    M_InvRecebida = QStringList{
        QStringLiteral("We appreciate consider that some response for below dispute is expected within 2 work days."),
        QString(),
        QStringLiteral("If no replyed we will assume acceptance, to be considered for purposes of approval of next Statement")};
    M_ObsRecibo = QStringList{QStringLiteral(
        "\"Este Recibo emitido eletronicamente comprova o pagamento dos valores acima - Dispensa o uso de assinatura.\"")};

    QString tipo;
    if (Session* s = Session::current()) {
        tipo = s->textos.TipoTextos;
        QSettings& st = s->settings();
        st.beginGroup(QStringLiteral("texts"));
        // Testing for the key, not for a non-empty value, lets an installation blank out a
        // default. A stored "a\nb" becomes the two lines "a" and "b".
        auto lines = [&](const char* key, QStringList& target) {
            if (st.contains(QLatin1String(key)))
                target = st.value(QLatin1String(key)).toString().split(QLatin1Char('\n'));
        };
        auto text = [&](const char* key, QString& target) {
            if (st.contains(QLatin1String(key)))
                target = st.value(QLatin1String(key)).toString();
        };
        lines("M_DadosBco", M_DadosBco);
        // M_InvTotal, the three closings, REd_AvChe_Texto and REd_Transporte_Texto have no default
        // and stay empty unless their key is present.
        lines("M_InvTotal", M_InvTotal);
        text("Ed_Tit_InvRecebida", Ed_Tit_InvRecebida);
        lines("M_InvRecebida", M_InvRecebida);
        lines("M_CT_POR_Inicio", M_CT_POR_Inicio);
        lines("M_CT_ING_Inicio", M_CT_ING_Inicio);
        lines("M_CT_ESP_Inicio", M_CT_ESP_Inicio);
        lines("M_CT_POR_Final", M_CT_POR_Final);
        lines("M_CT_ING_Final", M_CT_ING_Final);
        lines("M_CT_ESP_Final", M_CT_ESP_Final);
        lines("M_ObsRecibo", M_ObsRecibo);
        text("Ed_AvChe_Titulo", Ed_AvChe_Titulo);
        text("REd_AvChe_Texto_Pre", REd_AvChe_Texto_Pre);
        text("REd_AvChe_Texto", REd_AvChe_Texto);
        text("Ed_Transporte_Titulo", Ed_Transporte_Titulo);
        text("REd_Transporte_Texto_Pre", REd_Transporte_Texto_Pre);
        text("REd_Transporte_Texto", REd_Transporte_Texto);
        // The settings object belongs to the session; a group left open would prefix the keys of
        // its next reader.
        st.endGroup();
    }
    // The billing notice carries the bank data, the same for every branch.
    MemoGeral.clear();
    // Copied after the settings were read, so the notice shows the installation's bank data and
    // not the defaults.
    if (tipo == QLatin1String("Cobra"))
        MemoGeral = M_DadosBco;
}
