/*
 * Composes an e-mail and sends it over SMTP. FormShow loads the server settings and the user's
 * account; the recipient buttons append addresses to MemoPara, and the attachment methods keep
 * full paths in anexos_. Send first runs confere, which stops at the first thing missing, then
 * EnviaEmail, which builds the server and message records and passes them to smtp::send. The
 * hidden edits carry the opener's wishes in and the result out, with EditReturn holding "sucesso"
 * after a successful send.
 */
#include "mail/U_EMail.h"

#include "company/U_Endereco.h"
#include "data/U_DM_Geral.h"
#include "lookups/U_ChamaClientePre.h"
#include "lookups/U_ChamaPre.h"
#include "mail/U_EmailCadProcura.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Format.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Widgets.h"
#include "data/U_DM_Cad1.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

using ui::named;

namespace {

// The kinds of message that go only with an attachment.
const QStringList kExigeAnexo = {QStringLiteral("Terminal"),   QStringLiteral("DemurrageND"),
                                 QStringLiteral("ProForma"),   QStringLiteral("ManiArmador"),
                                 QStringLiteral("ManiNvocc"),  QStringLiteral("Fatura"),
                                 QStringLiteral("Track"),      QStringLiteral("Anexo")};

// The setting that may name the authority the mail server's certificate is
// checked against (the system's authorities otherwise).
const QString kSettingCaFile = QStringLiteral("mail/caFile");
// The setting that lets a user row log in over a connection without TLS
// (the password then crosses the network in clear); off unless set.
const QString kSettingPlainLogin = QStringLiteral("mail/allowPlainLogin");
// The setting above as the user has to write it, shown when a login is refused; the two must be
// changed together.
const QString kSettingPlainLoginText = QStringLiteral("[mail] allowPlainLogin=true");

QLineEdit* oculto(QWidget* parent, const char* nome)
{
    // The name is also the starting text, so such a field is not empty until someone sets it:
    // EditReturn begins as "EditReturn". Test these fields for a definite word, not for being
    // empty.
    auto* e = named(new QLineEdit(QLatin1String(nome), parent), nome);
    e->hide();
    return e;
}

QLineEdit* somenteLeitura(QWidget* parent, const char* nome)
{
    auto* e = named(new QLineEdit(parent), nome);
    // Blocks typing only: the code still fills these edits, and EnviaEmail reads host and port
    // back from two of them.
    e->setReadOnly(true);
    return e;
}

// Restores the cursor however the send ends.
struct Ampulheta {
    // Qt keeps override cursors on a stack, so each set needs exactly one restore; tying the pair
    // to an object also covers early returns and exceptions.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TF_Email::TF_Email(QWidget* owner) : ui::Form(owner)
{
    setObjectName(QStringLiteral("F_Email"));
    setWindowTitle(QStringLiteral("Dinamico"));

    Ed_TipoPara = oculto(this, "Ed_TipoPara");
    EditParam = oculto(this, "EditParam");
    Ed_PaiAutAnexo = oculto(this, "Ed_PaiAutAnexo");
    Ed_FileAutAnexo = oculto(this, "Ed_FileAutAnexo");
    EditReturn = oculto(this, "EditReturn");

    Panel1 = named(new QFrame(this), "Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFocusPolicy(Qt::StrongFocus);
    SB_Send = ui::textButton(Panel1, "SB_Send", QStringLiteral("&Send"), QStringLiteral("Enviar e-mail"));
    SB_Atach = ui::textButton(Panel1, "SB_Atach", QStringLiteral("Anexo"), QStringLiteral("Incluir Anexo"));
    SB_PegaEmail = ui::textButton(Panel1, "SB_PegaEmail", QStringLiteral("Para"), QStringLiteral("Selecionar Para:"));
    SB_PegaOut = ui::textButton(Panel1, "SB_PegaOut", QStringLiteral("Outro"), QString());
    SB_Senhas = ui::textButton(Panel1, "SB_Senhas", QStringLiteral("Interno"), QString());
    SB_Fechar = ui::textButton(Panel1, "SB_Fechar", QStringLiteral("X"), QStringLiteral("Fechar"));
    L_ParaFanta = named(new QLabel(QStringLiteral("NOME DO CLIENTE"), Panel1), "L_ParaFanta");
    L_ParaFanta->setStyleSheet(QStringLiteral("color: red;"));
    auto* barra = new QHBoxLayout(Panel1);
    barra->setContentsMargins(4, 2, 4, 2);
    for (QToolButton* b : {SB_Send, SB_Atach, SB_PegaEmail, SB_PegaOut, SB_Senhas})
        barra->addWidget(b);
    barra->addWidget(L_ParaFanta, 1);
    barra->addWidget(SB_Fechar);

    GB_Conexao = named(new QGroupBox(QStringLiteral("Conexão"), this), "GB_Conexao");
    Edit1 = somenteLeitura(GB_Conexao, "Edit1");
    L_Hos = named(new QLabel(GB_Conexao), "L_Hos");
    Edit2 = somenteLeitura(GB_Conexao, "Edit2");
    Edit3 = somenteLeitura(GB_Conexao, "Edit3");
    EdUsu = somenteLeitura(GB_Conexao, "EdUsu");
    L_Usu = named(new QLabel(GB_Conexao), "L_Usu");
    Edit11 = somenteLeitura(GB_Conexao, "Edit11");
    L_Hoje = named(new QLabel(GB_Conexao), "L_Hoje");
    auto* con = new QFormLayout(GB_Conexao);
    auto* hostLinha = new QHBoxLayout;
    hostLinha->addWidget(Edit1, 1);
    hostLinha->addWidget(L_Hos);
    con->addRow(named(new QLabel(QStringLiteral("Host"), GB_Conexao), "Label1"), hostLinha);
    con->addRow(named(new QLabel(QStringLiteral("Porta"), GB_Conexao), "Label2"), Edit2);
    con->addRow(named(new QLabel(QStringLiteral("Usuário e-mail"), GB_Conexao), "Label4"), Edit3);
    con->addRow(named(new QLabel(QStringLiteral("Usuário sistema"), GB_Conexao), "Label5"), EdUsu);
    con->addRow(named(new QLabel(QStringLiteral("Autenticação"), GB_Conexao), "Label6"), Edit11);
    con->addRow(L_Usu, L_Hoje);

    GB_Para = named(new QGroupBox(QStringLiteral("Para:"), this), "GB_Para");
    MemoPara = named(new QPlainTextEdit(GB_Para), "MemoPara");
    L_PV = named(new QLabel(GB_Para), "L_PV");
    auto* para = new QVBoxLayout(GB_Para);
    para->addWidget(MemoPara);
    para->addWidget(L_PV);

    auto* opcoes = named(new QGroupBox(QStringLiteral("Confirmação de Leitura"), this), "GB_Leitura");
    CB_Leitura = named(new QCheckBox(QStringLiteral("Não Solicitar"), opcoes), "CB_Leitura");
    auto* op = new QVBoxLayout(opcoes);
    op->addWidget(CB_Leitura);
    CB_CCopia = named(new QCheckBox(QStringLiteral("Não enviar Cópia"), this), "CB_CCopia");

    lvAnexo = named(new QListWidget(this), "lvAnexo");
    L_DC = named(new QLabel(this), "L_DC");

    Ed_Assunto = named(new QLineEdit(this), "Ed_Assunto");
    M_Corpo = named(new QPlainTextEdit(this), "M_Corpo");
    // Without wrapping, a line on the screen is a line of the message, since EnviaEmail splits the
    // body at its line breaks.
    M_Corpo->setLineWrapMode(QPlainTextEdit::NoWrap);
    M_Corpo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    M_Corpo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    L_Status = named(new QLabel(this), "L_Status");

    auto* lado = new QVBoxLayout;
    lado->addWidget(GB_Conexao);
    lado->addWidget(opcoes);
    lado->addWidget(CB_CCopia);
    lado->addWidget(lvAnexo, 1);
    lado->addWidget(L_DC);
    auto* topo = new QHBoxLayout;
    topo->addWidget(GB_Para, 1);
    topo->addLayout(lado);
    auto* assunto = new QHBoxLayout;
    assunto->addWidget(named(new QLabel(QStringLiteral("Assunto"), this), "Label3"));
    assunto->addWidget(Ed_Assunto, 1);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(topo);
    box->addLayout(assunto);
    box->addWidget(M_Corpo, 1);
    box->addWidget(L_Status);
    resize(760, 560);

    connect(SB_Send, &QToolButton::clicked, this, ui::guard([this] { SB_SendClick(); }));
    connect(SB_Atach, &QToolButton::clicked, this, ui::guard([this] { SB_AtachClick(); }));
    connect(SB_PegaEmail, &QToolButton::clicked, this, ui::guard([this] { SB_PegaEmailClick(); }));
    connect(SB_PegaOut, &QToolButton::clicked, this, ui::guard([this] { SB_PegaOutClick(); }));
    connect(SB_Senhas, &QToolButton::clicked, this, ui::guard([this] { SB_SenhasClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    // The double-clicked item is not passed on, because lvAnexoDblClick treats the list as a
    // whole.
    connect(lvAnexo, &QListWidget::itemDoubleClicked, this, ui::guard([this] { lvAnexoDblClick(); }));
    registerTexts();
    // 1. The recipients start empty.
    MemoPara->clear();
}

TF_Email::~TF_Email()
{
    authPass_.fill(QLatin1Char('\0'));
}

// ---------------------------------------------------------------- opening

void TF_Email::FormShow()
{
    TF_Constantes& c = session().constantes();
    // 2. The mailbox name: the text before the last "@" among positions 2 to 30.
    usuarioEmail_.clear();
    // i counts from 0, so an "@" at the very start is passed over. A later "@" overwrites an
    // earlier result: "ab@cd@ef" gives "ab" at index 2, then "ab@cd" at index 5. With no "@" in
    // the range the name stays empty.
    for (int i = 1; i < 30 && i < c.EEmail.size(); ++i)
        if (c.EEmail.at(i) == QLatin1Char('@'))
            usuarioEmail_ = c.EEmail.left(i);
    // Has to come first: it fills host_ and seguranca_, which are shown below, and it uses the
    // same qyBusca as the account query.
    LeConfiguracaoSmtp();
    PegaDataServidor();
    Edit1->setText(host_.toLower());
    Edit1->setToolTip(Edit1->text());
    Edit3->setText(usuarioEmail_);
    L_Hoje->setText(text::formatDate(c.HojeServidor));
    // The user's own address is the starting value; the account read below may replace it.
    remetente_ = c.EEmail;
    EdUsu->setText(c.ENome);
    L_Usu->setText(c.ENome);

    // The account of the user's own row; its password stays in this screen.
    db::Query& q = session().geral().qyBusca;
    // qyBusca is shared through the session, so it is closed before it gets a new statement.
    q.close();
    q.SQL = QStringList{QStringLiteral("SELECT Sen_AuthType, Sen_AuthUser, Sen_AuthPass,"),
                        QStringLiteral("Sen_SSLBit, Nivel40 from CadSenha"), QStringLiteral("where Sen_Codigo = :ppCod")};
    q.paramByName(QStringLiteral("ppCod")).setAsInteger(c.EUsuCodigo.toInt());
    q.open();
    {
        // The block limits how long the shared query stays open; the three values are copied into
        // members before it ends.
        const db::CloseOnExit fecha(q);
        authType_ = q.fieldByName(QStringLiteral("Sen_AuthType")).asString();
        authUser_ = q.fieldByName(QStringLiteral("Sen_AuthUser")).asString();
        authPass_ = q.fieldByName(QStringLiteral("Sen_AuthPass")).asString();
    }
    // Type "True" with SSL shows as "True/SSL"; without transport security just "True".
    Edit11->setText(authType_ + (seguranca_.isEmpty() ? QString() : QLatin1Char('/') + seguranca_));
    // Both words make the account name the sender, although only "True" logs in later. Another
    // value, such as an empty one, keeps the user's address.
    if (authType_ == QLatin1String("True") || authType_ == QLatin1String("False"))
        remetente_ = authUser_;

    L_PV->setText(QStringLiteral("(")
                  + (Tr(QStringLiteral("Separar")) + QStringLiteral(" e-mail ") + Tr(QStringLiteral("Com"))).toLower()
                  + QLatin1Char(' ') + Tr(QStringLiteral("Ponto e Vírgula")).toLower() + QStringLiteral(")"));
    L_DC->setText(QStringLiteral("(") + Tr(QStringLiteral("Duplo Click => Remove")).toLower() + QStringLiteral(")"));
    // For this origin the file named by the opener is attached without any action by the user; an
    // empty name is dropped by AdicionaAnexo.
    if (Ed_PaiAutAnexo->text() == QLatin1String("Factura")) {
        AdicionaAnexo(Ed_FileAutAnexo->text());
        MostraAnexos();
    }
}

void TF_Email::LeConfiguracaoSmtp()
{
    // Supplies the default host and port, which the user's own row may override below.
    TF_Endereco endereco;
    fanta_ = endereco.EditFanta;
    QString porta = endereco.EditPort;
    // Cleared because the flags below only ever set these two; an earlier value would otherwise
    // remain.
    seguranca_.clear();
    conflito_.clear();
    db::Query& q = session().geral().qyBusca;
    q.close();
    q.SQL = QStringList{QStringLiteral("SELECT"), QStringLiteral("Sen_HostBit, Sen_HostNovo, Nivel40,"),
                        QStringLiteral("Sen_SSLBit,  Sen_PortaEmail"), QStringLiteral("from CadSenha"),
                        QStringLiteral("where Sen_Codigo = :ppCod")};
    q.paramByName(QStringLiteral("ppCod")).setAsInteger(session().constantes().EUsuCodigo.toInt());
    q.open();
    const db::CloseOnExit fecha(q);
    const bool proprio = q.fieldByName(QStringLiteral("Sen_HostBit")).asBoolean();
    // The user's host counts only when the flag is set, even if a host is stored.
    host_ = proprio ? q.fieldByName(QStringLiteral("Sen_HostNovo")).asString() : endereco.EditHost;
    const QString portaUsuario = q.fieldByName(QStringLiteral("Sen_PortaEmail")).asString();
    // The port does not depend on that flag: with the flag off and 587 in the user's row, the
    // default host is used with port 587.
    if (!portaUsuario.isEmpty())
        porta = portaUsuario;
    const bool ssl = q.fieldByName(QStringLiteral("Sen_SSLBit")).asBoolean();
    const bool tls = q.fieldByName(QStringLiteral("Nivel40")).asBoolean();
    if (ssl)
        seguranca_ = QStringLiteral("SSL");
    // Comes after the SSL test, so with both flags set seguranca_ ends as "TLS".
    if (tls)
        seguranca_ = QStringLiteral("TLS");
    // Both flags together are a contradiction in the user's row. The screen still opens, and
    // confere refuses to send because this text is not empty.
    if (ssl && tls)
        conflito_ = QStringLiteral("erro_SSL_TLS_erro");
    // EnviaEmail takes the port from this edit, so it is more than a display.
    Edit2->setText(porta);
    L_Hos->setText(Tr(proprio ? QStringLiteral("Diferenciado") : QStringLiteral("Padrão")));
}

// ---------------------------------------------------------------- attachments

void TF_Email::AdicionaAnexo(const QString& arquivo)
{
    // Keeps the full path, which is needed to read the file on sending. Whether it can be opened
    // is found out only then, and the same file may be added twice.
    if (!arquivo.isEmpty())
        anexos_ << arquivo;
}

void TF_Email::MostraAnexos()
{
    // Rebuilt from anexos_ each time. Only file names are shown, so files of the same name from
    // different folders look alike.
    lvAnexo->clear();
    for (const QString& a : anexos_)
        lvAnexo->addItem(QFileInfo(a).fileName());
}

void TF_Email::SB_AtachClick()
{
    const QString titulo = Tr(QStringLiteral("Abrir")) + QStringLiteral(" - ") + fanta_ + QStringLiteral(" - ")
        + Tr(QStringLiteral("Anexo"));
    // The chosen files are added to those already attached.
    for (const QString& f : ui::askOpenFiles(titulo, this))
        AdicionaAnexo(f);
    MostraAnexos();
}

void TF_Email::lvAnexoDblClick()
{
    // Empties the whole list, whichever item was double-clicked.
    anexos_.clear();
    MostraAnexos();
}

// ---------------------------------------------------------------- recipients

void TF_Email::SB_PegaEmailClick()
{
    // "cliente" opens the client lookup and "agente" the agent lookup; every other text, including
    // the field's starting text, leads to the system users.
    const QString tipo = Ed_TipoPara->text();
    if (tipo == QLatin1String("cliente"))
        SB_PegaOutClick();
    else if (tipo == QLatin1String("agente")) {
        int codigo = 0;
        if (ChamaPre(this, Tr(QStringLiteral("Agente")), QStringLiteral("agente"),
                     [&codigo](db::Query& q) { codigo = q.fieldByName(QStringLiteral("Ag_Codigo")).asInteger(); }))
            EmailOutro(QStringLiteral("Agente"), codigo, QStringLiteral("Agente"));
    } else
        EmailSenha();
}

void TF_Email::SB_PegaOutClick()
{
    int codigo = 0;
    // The code is read inside the callback, while the chosen row is still current, and used only
    // when a client was chosen.
    if (ChamaClientePre(this, QStringLiteral("Cliente E-Mail"),
                        [&codigo](db::Query& q) { codigo = q.fieldByName(QStringLiteral("Cl_Codigo")).asInteger(); }))
        EmailOutro(QStringLiteral("Cliente"), codigo, QStringLiteral("Cliente"));
}

void TF_Email::SB_SenhasClick()
{
    EmailSenha();
}

void TF_Email::EmailSenha()
{
    // Drops blank lines at the end, so the appended address comes directly under the last one.
    MemoPara->setPlainText(MemoPara->toPlainText().trimmed());
    QString nome, email;
    if (!ChamaPre(this, QStringLiteral("E Mail (Tabela Senhas)"), QStringLiteral("senha"), [&](db::Query& q) {
            nome = q.fieldByName(QStringLiteral("Sen_Nome")).asString();
            email = q.fieldByName(QStringLiteral("Sen_Email")).asString();
        }))
        return;
    // The semicolon is required: destinatarios splits there and not at line breaks, so two
    // addresses on separate lines without one would form a single invalid piece.
    if (!email.isEmpty())
        MemoPara->appendPlainText(email + QLatin1Char(';'));
    else
        MD.execute(nome + QLatin1Char(' ') + Tr(QStringLiteral("Não tem")) + QStringLiteral(" e-mail ")
                       + Tr(QStringLiteral("Cadastrado")),
                   ui::mkConfirmation, PegaIdioma(), ui::Buttons::YesNo);
}

void TF_Email::EmailOutro(const QString& tabela, int codigo, const QString& palavra)
{
    db::Query& q = session().cad1().qyEmail;
    TDM_Geral::abreEmailsDono(q, codigo, tabela);
    // Keeps qyEmail open until the method returns, because the rows picked in the list are read
    // from it afterwards.
    const db::CloseOnExit fecha(q);
    // A row whose code is zero or negative counts as no address at all.
    if (q.isEmpty() || q.fieldByName(QStringLiteral("Em_Codigo")).asInteger() <= 0) {
        // The client's word stays as it is; the agent's is translated.
        const QString quem = tabela == QLatin1String("Cliente") ? QStringLiteral("Cliente") : Tr(palavra);
        MD.execute(quem + QLatin1Char(' ') + Tr(QStringLiteral("Não tem")) + QLatin1Char(' ')
                       + Tr(QStringLiteral("Outro")) + QStringLiteral(" e-mail"),
                   ui::mkInformation, PegaIdioma());
        return;
    }
    TF_EmailCadProcura procura(this);
    procura.Label1->setText(Tr(palavra) + QStringLiteral(":  ") + L_ParaFanta->text());
    ui::showModal(procura);
    // A text left here by the selection screen means that nothing is to be taken over.
    if (!RetornoEmailCadProcura.isEmpty())
        return;
    for (const int linha : procura.LinhasSelecionadas()) {
        // The selected numbers are row positions in this query, so it must not be reopened or
        // sorted differently between the dialog and this loop.
        q.moveTo(linha);
        // The leading blank does no harm, since destinatarios trims each piece.
        MemoPara->appendPlainText(QLatin1Char(' ') + q.fieldByName(QStringLiteral("Em_EMail")).asString()
                                  + QLatin1Char(';'));
    }
}

// ---------------------------------------------------------------- sending

void TF_Email::erro(const QString& texto)
{
    MD.execute(texto, ui::mkError, PegaIdioma());
}

QStringList TF_Email::destinatarios(bool* valido) const
{
    QStringList lista;
    *valido = true;
    // "a;b;" gives the pieces "a", "b" and an empty one after the last semicolon, which is
    // skipped.
    for (const QString& peca : MemoPara->toPlainText().split(QLatin1Char(';'))) {
        const QString a = peca.trimmed();
        if (a.isEmpty())
            continue;
        // An invalid piece clears the flag but still goes into the list. An empty text gives an
        // empty list with the flag still true, so a caller that checks must test both.
        if (!smtp::isSingleAddress(a))
            *valido = false;
        lista << a;
    }
    return lista;
}

bool TF_Email::confere()
{
    TF_Constantes& c = session().constantes();
    Ed_Assunto->setFocus();
    // Tidies the visible text as well, so the user sees what will be used.
    MemoPara->setPlainText(MemoPara->toPlainText().trimmed());
    const QString necessario = Tr(QStringLiteral("Necessário"));
    // The message kind in EditParam decides; a kind outside the list may go without a file.
    if (kExigeAnexo.contains(EditParam->text()) && anexos_.isEmpty()) {
        erro(necessario + QLatin1Char(' ') + Tr(QStringLiteral("Anexo")));
        return false;
    }
    // The user's address goes into the headers: it must be one address.
    if (c.EEmail.isEmpty() || !smtp::isSingleAddress(c.EEmail)) {
        erro(necessario + QStringLiteral(" e-mail: ") + c.ENome);
        return false;
    }
    bool valido = true;
    const QStringList para = destinatarios(&valido);
    // One bad address among several good ones is enough to stop the send.
    if (para.isEmpty() || !valido) {
        erro(necessario + QStringLiteral(" e-mail: ") + SB_PegaEmail->text());
        return false;
    }
    if (Ed_Assunto->text().isEmpty()) {
        erro(necessario + QLatin1Char(' ') + Tr(QStringLiteral("Assunto")));
        return false;
    }
    // Set by LeConfiguracaoSmtp when the user's row asks for SSL and TLS at once; the user's data
    // must be corrected before sending.
    if (!conflito_.isEmpty()) {
        erro(necessario + QLatin1Char(' ') + Tr(QStringLiteral("Verificar Dados")) + QStringLiteral(" E-Mail ")
             + Tr(QStringLiteral("De")).toLower() + QLatin1Char(' ') + c.ENome);
        return false;
    }
    return true;
}

void TF_Email::SB_SendClick()
{
    // Checked before the wait cursor is set, so the messages of confere appear with the normal
    // one.
    if (!confere())
        return;
    // Needs a name: an unnamed object would be destroyed at the end of this statement and restore
    // the cursor before the send began.
    const Ampulheta ampulheta;
    EnviaEmail();
}

void TF_Email::liberaTela(bool livre)
{
    // Disables the button bar, which contains Send and Close, and the recipients. EnviaEmail
    // processes pending events while it works, and a second click on Send could otherwise start
    // another send.
    Panel1->setEnabled(livre);
    GB_Para->setEnabled(livre);
}

void TF_Email::EnviaEmail()
{
    TF_Constantes& c = session().constantes();
    // From here on each way out that reports a failure must call liberaTela(true), or the screen
    // stays blocked.
    liberaTela(false);
    // Removes the result of an earlier attempt, so "sucesso" can come only from this one.
    EditReturn->clear();

    smtp::Server servidor;
    // "SSL" and "TLS" lead to different modes, Ssl and StartTls; an empty seguranca_ leads to
    // None.
    servidor.security = seguranca_ == QLatin1String("SSL")   ? smtp::Security::Ssl
                        : seguranca_ == QLatin1String("TLS") ? smtp::Security::StartTls
                                                              : smtp::Security::None;
    // Only the type "True" logs in; "False" and anything else connect without an account.
    if (authType_ == QLatin1String("True")) {
        servidor.login = true;
        servidor.user = authUser_;
        servidor.password = authPass_;
    }
    servidor.host = Edit1->text();
    servidor.caFile = session().settings().value(kSettingCaFile).toString();
    // Missing from the settings means false, so logging in without TLS has to be allowed
    // explicitly.
    servidor.allowPlainLogin = session().settings().value(kSettingPlainLogin, false).toBool();
    bool portaValida = false;
    servidor.port = Edit2->text().trimmed().toInt(&portaValida);
    // Accepts 1 to 65535: "587" passes, "70000" converts but is out of range, and an empty or
    // non-numeric text already failed in toInt.
    portaValida = portaValida && servidor.port > 0 && servidor.port < 65536;

    // Both failure texts are prepared here because several exits below share them.
    const QString falhaConexao = Tr(QStringLiteral("Não foi possível conectar")) + QStringLiteral("\r\r")
        + Tr(QStringLiteral("Verificar")) + QStringLiteral(" HOST / ") + Tr(QStringLiteral("Porta")) + QStringLiteral(" / ")
        + Tr(QStringLiteral("Autenticação"));
    const QString falhaEnvio = Tr(QStringLiteral("Erro ao enviar e-mail")) + QStringLiteral("\r\r")
        + Tr(QStringLiteral("Verificar")) + QLatin1Char(' ') + Tr(QStringLiteral("Usuário")) + QStringLiteral(" / ")
        + Tr(QStringLiteral("Senha"));
    if (!portaValida) {
        L_Status->clear();
        erro(falhaConexao);
        liberaTela(true);
        return;
    }

    smtp::Message m;
    // Under TLS the sender is remetente_, which is the account name for the types "True" and
    // "False"; otherwise it is the user's address. Replies go to the user's address in either
    // case.
    m.from = seguranca_ == QLatin1String("TLS") ? remetente_ : c.EEmail;
    m.replyTo = c.EEmail;
    // The two check boxes are worded as refusals, so an unchecked box asks for the receipt and,
    // below, for the copy.
    if (!CB_Leitura->isChecked())
        m.receiptTo = c.EEmail;
    // The user's own copy goes as a blind copy, so the other recipients do not see it.
    if (!CB_CCopia->isChecked())
        m.bcc << c.EEmail;
    m.body = M_Corpo->toPlainText().split(QLatin1Char('\n'));
    m.subject = Ed_Assunto->text();
    bool valido = true;
    // The flag is not tested again: confere has already accepted this text, and MemoPara is
    // disabled by now.
    m.to = destinatarios(&valido);
    for (const QString& a : anexos_) {
        // Every file is read into memory before the connection is made, so one that cannot be
        // opened stops the send before anything goes out.
        QFile f(a);
        if (!f.open(QIODevice::ReadOnly)) {
            L_Status->clear();
            erro(falhaEnvio);
            liberaTela(true);
            return;
        }
        // Only the file name travels with the message, not the sender's folder.
        m.attachments.append({QFileInfo(a).fileName(), f.readAll()});
    }

    L_Status->setText(QStringLiteral(" Status: ") + Tr(QStringLiteral("Conectando")) + QStringLiteral("..."));
    // Lets the status line be painted; smtp::send returns only with its result, and the label
    // would otherwise not show in time.
    QApplication::processEvents();
    const smtp::Result r = smtp::send(servidor, m);
    L_Status->clear();
    // Tested before the general failure, so the user learns which setting applies instead of
    // getting the usual advice about user and password.
    if (r.stage == smtp::Stage::PlainLogin) {
        erro(Tr(QStringLiteral("Login sem TLS recusado: a senha seguiria sem criptografia. Para permitir, definir nas configurações"))
             + QLatin1Char(' ') + kSettingPlainLoginText);
        liberaTela(true);
        return;
    }
    if (!r.ok()) {
        // A failure in the Connect stage points to host, port and authentication; one in another
        // stage points to user and password.
        erro(r.stage == smtp::Stage::Connect ? falhaConexao : falhaEnvio);
        liberaTela(true);
        return;
    }
    MD.execute(Tr(QStringLiteral("Mensagem enviada com sucesso")), ui::mkInformation, PegaIdioma());
    // Set before accept, so the opener finds the result as soon as the screen has closed.
    EditReturn->setText(QStringLiteral("sucesso"));
    liberaTela(true);
    accept();
}

void TF_Email::SB_FecharClick()
{
    // Does not touch EditReturn, so an opener that looks for "sucesso" sees that nothing was sent.
    close();
}
