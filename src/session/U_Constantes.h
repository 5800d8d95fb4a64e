#pragma once
// The session store: the logged-in user's data, the session's language, login
// date and rights, and the installation's settings, each as the text the rest
// of the program reads by field name. Flags are the texts "True" and "False".
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

class QSettings;

class TF_Constantes {
public:
    // Installation values start at their design texts; the settings file's
    // [installation] section may override any of them by field name.
    explicit TF_Constantes(QSettings* settings = nullptr);
    TF_Constantes(const TF_Constantes&) = delete;
    TF_Constantes& operator=(const TF_Constantes&) = delete;

    // Tab "INICIO": user and session.
    QString ENome = QStringLiteral("ENome");
    QString EUsuCodigo = QStringLiteral("EUsuCodigo");
    QString ESenha = QStringLiteral("ESenha");
    QString EAssinatura = QStringLiteral("EAssinatura");
    QString ECidade = QStringLiteral("ECidade");
    QString EDepartamento = QStringLiteral("EDepartamento");
    QString ETelefone = QStringLiteral("ETelefone");
    QString EFax = QStringLiteral("EFax");
    QString EEmail = QStringLiteral("EEmail");
    QString ECPF = QStringLiteral("ECPF");
    QString ENrCartao = QStringLiteral("ENrCartao");
    QString EEmpresa = QStringLiteral("EEmpresa");
    QString EFilial = QStringLiteral("EFilial");
    QString EFCod = QStringLiteral("EFCod");
    QString EVersao = QStringLiteral("EVersao");
    QString EDataServ = QStringLiteral("EDataServ");
    QString EFilialCod = QStringLiteral("EFilialCod");
    QString EFilialNome = QStringLiteral("EFilialNome");
    QString EVendCod = QStringLiteral("EVendCod");
    QString EVendNome = QStringLiteral("EVendNome");
    QString ECodLogSen = QStringLiteral("0");
    QString ECheckVer1 = QStringLiteral("ECheckVer1");
    QString Ed_PathAnexo;
    QString Ed_EspaPath;

    // Tab "ppSys - 1": installation flags.
    QString EdTraducao = QStringLiteral("1");
    QString EdSenhaEmail = QStringLiteral("True");
    QString EdExterior = QStringLiteral("False");
    QString EdTaxaContabil = QStringLiteral("True");
    QString EdInvParticular = QStringLiteral("False");
    QString EdNF_Eletronica = QStringLiteral("False");
    QString EdInvConceitos = QStringLiteral("False");
    QString Ed_CheckBco = QStringLiteral("True");

    // Tab "PAIS": country and edition.
    QString EdLocSigla = QStringLiteral("R$");
    QString EdLocNome = QStringLiteral("Real");
    QString EdLocPais = QStringLiteral("Brasil");
    QStringList CB_LocMoedas = {QStringLiteral("R$"), QStringLiteral("US$"), QStringLiteral("EUR")};
    QString EdLocPaisUp = QStringLiteral("BRAZIL");
    QString EdLocIVA;
    QString EdLocValorIVA = QStringLiteral("0");
    QString EdLocCE_Mas = QStringLiteral("CE Mercante");
    QString EdLocCE_Hou = QStringLiteral("CE Mercante");
    QString EdLocCentavo = QStringLiteral("True");
    QString EdLocCidade = QStringLiteral("Cidade");
    QString EdLocBairro = QStringLiteral("Bairro");
    QString EdLoc_CNPJ = QStringLiteral("C.N.P.J.");
    QString EdLoc_LI = QStringLiteral("L.I.");
    QString EdLocSiscarga = QStringLiteral("SISCARGA");
    QString Ed_Grupo;
    QString EdOneCopy = QStringLiteral("TruckTAVROBRASIL");
    QString EdTemp = QStringLiteral("TruckTAVROBRASIL");

    // Tab "NIVEIS": E_Niv1 .. E_Niv100; each starts as its own name (no right).
    QString E_Niv[101];

    // Field access by name ("EdLocSigla", "E_Niv24"); nullptr for an unknown name.
    QString* field(const QString& name);
    QString value(const QString& name) const;
    bool setValue(const QString& name, const QString& text);
    // Every named field takes `other`'s value (a second workstation of the
    // same installation).
    void copyValues(const TF_Constantes& other);

    // The server clock as last read by PegaDataServidor.
    QDate HojeServidor;
    QDateTime AgoraServidor;

private:
    QHash<QString, QString*> fields_;
};

// Reads the server's date and time into HojeServidor and AgoraServidor; every
// stamp, yearly number, log and check against today reads them after this call.
void PegaDataServidor();
// Starts the calculator program named in the settings.
void AbreCalculadora();
