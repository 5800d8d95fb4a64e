#pragma once
// The e-mail composer: the one screen through which the system sends mail.
// The caller sets the caption and the parameter controls (recipient source
// Ed_TipoPara, message kind EditParam, the party in L_ParaFanta, subject,
// recipients, body, the automatic attachment), shows it modally and may read
// EditReturn ("sucesso" after a send). The message goes over SMTP on behalf of
// the logged-in user with the settings of his user row or the installation's.
//
// The mail password of the user's row is read only for that row, kept only
// until the screen goes, and never shown or written anywhere.
#include "platform/mail/Smtp.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QToolButton;

class TF_Email : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Email(QWidget* owner = nullptr);
    ~TF_Email() override;

    // Parameters and content.
    QLineEdit* Ed_TipoPara;     // "cliente", "agente", anything else: users
    QLineEdit* EditParam;       // message kind
    QLabel* L_ParaFanta;        // the addressed party
    QLineEdit* Ed_Assunto;
    QPlainTextEdit* MemoPara;   // addresses separated by ";"
    QPlainTextEdit* M_Corpo;
    QLineEdit* Ed_PaiAutAnexo;  // "Factura": Ed_FileAutAnexo is attached on opening
    QLineEdit* Ed_FileAutAnexo;
    QCheckBox* CB_CCopia;       // "Não enviar Cópia"
    QCheckBox* CB_Leitura;      // "Não Solicitar"
    QLineEdit* EditReturn;      // "sucesso" after a send

    // The connection box.
    QGroupBox* GB_Conexao;
    QLineEdit* Edit1;  // host
    QLabel* L_Hos;     // "Padrão" / "Diferenciado"
    QLineEdit* Edit2;  // port
    QLineEdit* Edit3;  // the user's mailbox name
    QLineEdit* EdUsu;  // the user
    QLabel* L_Usu;
    QLineEdit* Edit11; // authentication type and security mode
    QLabel* L_Hoje;
    QLabel* L_PV;
    QLabel* L_DC;

    QFrame* Panel1;         // the button bar
    QGroupBox* GB_Para;     // the recipients box
    QListWidget* lvAnexo;
    QLabel* L_Status;
    QToolButton* SB_Send;
    QToolButton* SB_Atach;
    QToolButton* SB_PegaEmail;
    QToolButton* SB_PegaOut;
    QToolButton* SB_Senhas;
    QToolButton* SB_Fechar;
    ui::MessageDlg MD;

    void FormShow() override;
    void SB_SendClick();
    void SB_AtachClick();
    void SB_PegaEmailClick();
    void SB_PegaOutClick();
    void SB_SenhasClick();
    void SB_FecharClick();
    void lvAnexoDblClick();

    // Routines of the screen.
    void LeConfiguracaoSmtp();
    void AdicionaAnexo(const QString& arquivo);
    void MostraAnexos();
    void EmailSenha();
    // The contact addresses of one owner kind ("Cliente", "Agente").
    void EmailOutro(const QString& tabela, int codigo, const QString& palavra);
    const QStringList& Anexos() const { return anexos_; }

private:
    void EnviaEmail();
    bool confere();
    void liberaTela(bool livre);
    void erro(const QString& texto);
    QStringList destinatarios(bool* valido) const;

    // The settings read on opening.
    QString host_;
    QString seguranca_; // "", "SSL" or "TLS"
    QString conflito_;  // "erro_SSL_TLS_erro" when both switches are set
    QString authType_;
    QString authUser_;
    QString authPass_;
    QString remetente_; // the sender in "TLS" mode
    QString usuarioEmail_;
    QString fanta_;
    QStringList anexos_;
};
