#pragma once
// The fixed texts of the documents: bank data of the billing notice, the
// dispute form, quotation openings and closings, the receipt footer and the
// notice texts. Installation texts, overridable in the settings file's [texts]
// section by field name (lines of a text separated by "\n").
#include <QString>
#include <QStringList>

// Set by a caller before creating TF_EndTextos.
struct EndTextosVars {
    QString TipoTextos;   // "Cobra", "InvTotal", "avchegada", "avinstru"
    QString FilialTextos; // branch name
};

class TF_EndTextos {
public:
    TF_EndTextos();
    TF_EndTextos(const TF_EndTextos&) = delete;
    TF_EndTextos& operator=(const TF_EndTextos&) = delete;

    QStringList MemoGeral;
    QStringList M_DadosBco;
    QStringList M_InvTotal;
    QString Ed_Tit_InvRecebida = QStringLiteral("DISPUTE FORM");
    QStringList M_InvRecebida;
    QStringList M_CT_POR_Inicio = {QStringLiteral("Prezados Senhores,")};
    QStringList M_CT_ING_Inicio = {QStringLiteral("Dear Sirs,")};
    QStringList M_CT_ESP_Inicio = {QStringLiteral("Estimados Señores,")};
    QStringList M_CT_POR_Final, M_CT_ING_Final, M_CT_ESP_Final;
    QStringList M_ObsRecibo;
    QString Ed_AvChe_Titulo = QStringLiteral("Aviso de Chegada");
    QString REd_AvChe_Texto_Pre = QStringLiteral("Prezados Senhores,");
    QString REd_AvChe_Texto;
    QString Ed_Transporte_Titulo = QStringLiteral("Instrução de Embarque");
    QString REd_Transporte_Texto_Pre = QStringLiteral("Prezados Senhores,");
    QString REd_Transporte_Texto;
};
