/*
 * Makes a user choose a new password and writes its hash to that user's CadSenha row. Both boxes
 * turn what is typed into capitals, and SB_ConfirmaClick refuses an empty, mismatched or unchanged
 * entry while keeping the window open. RetornoInicioSenha carries the outcome to the caller: it
 * holds "cancela" from construction on and is emptied only after the update has run.
 */
#include "U_InicioSenha.h"

#include "data/U_DM_Geral.h"
#include "platform/i18n/Translator.h"
#include "platform/sys/Password.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both boxes come from here so that they share the length limit and the capitals; if they
// differed, equal typing could fail the comparison in SB_ConfirmaClick.
QLineEdit* passwordEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(8);
    e->setEchoMode(QLineEdit::Password);
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 35;"));
    // textEdited fires for the user's edits but not for setText, so the rewrite below does not
    // call this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t != t.toUpper()) {
            // setText moves the cursor to the end. Without putting it back, a letter inserted in
            // the middle would send the next one to the end.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        }
    });
    return e;
}

} // namespace

TF_InicioSenha::TF_InicioSenha(int codigo, const QString& senhaAtual)
    : ui::Form(nullptr, TitleButtons::None, ShowHandler::EveryShow), codigo_(codigo), senhaAtual_(senhaAtual)
{
    setObjectName(QStringLiteral("F_InicioSenha"));
    setWindowTitle(QStringLiteral("KELMORA do Brasil"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    GB_Senha = new QGroupBox(this);
    GB_Senha->setObjectName(QStringLiteral("GB_Senha"));
    EdSenha = passwordEdit(this, "EdSenha");
    EdConfirma = passwordEdit(this, "EdConfirma");
    auto* form = new QFormLayout(GB_Senha);
    form->addRow(QStringLiteral("Nova Senha"), EdSenha);
    form->addRow(QStringLiteral("Confirma Senha"), EdConfirma);
    SB_Confirma = new QPushButton(QStringLiteral("Confirmar"), this);
    SB_Confirma->setObjectName(QStringLiteral("SB_Confirma"));
    SB_Fechar = new QPushButton(QStringLiteral("Fechar"), this);
    SB_Fechar->setObjectName(QStringLiteral("SB_Fechar"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SB_Confirma);
    buttons->addWidget(SB_Fechar);
    auto* box = new QVBoxLayout(this);
    box->addWidget(GB_Senha);
    box->addLayout(buttons);
    connect(SB_Confirma, &QPushButton::clicked, this, ui::guard([this] { SB_ConfirmaClick(); }));
    connect(SB_Fechar, &QPushButton::clicked, this, ui::guard([this] { SB_FecharClick(); }));
    // Closing the window any other way gives up too.
    RetornoInicioSenha = QStringLiteral("cancela");
    registerTexts();
}

void TF_InicioSenha::FormShow()
{
    GB_Senha->setTitle(Tr(QStringLiteral("Necessário")) + QLatin1Char(' ') + Tr(QStringLiteral("trocar sua Senha")));
    EdSenha->setFocus();
}

// The checks run in order and each failure returns with the focus in EdSenha, so at most one
// message appears per click.
void TF_InicioSenha::SB_ConfirmaClick()
{
    const QString blank = QStringLiteral(" ");
    // Only the first box is tested for emptiness. A filled EdSenha with an empty EdConfirma falls
    // to the comparison below.
    if (EdSenha->text().isEmpty()) {
        MD.execute(Tr(QStringLiteral("Necessário")) + blank + Tr(QStringLiteral("Nova")) + blank + Tr(QStringLiteral("Senha")),
                   ui::mkError, PegaIdioma());
        EdConfirma->clear();
        EdSenha->setFocus();
        return;
    }
    if (EdSenha->text() != EdConfirma->text()) {
        MD.execute(Tr(QStringLiteral("As Senhas não são iguais")), ui::mkError, PegaIdioma());
        EdSenha->clear();
        EdConfirma->clear();
        EdSenha->setFocus();
        return;
    }
    // Only the hash of the current password is held, so the typed text is checked against it with
    // verifyPassword rather than by comparing texts.
    if (sys::verifyPassword(senhaAtual_, EdSenha->text())) {
        MD.execute(Tr(QStringLiteral("Necessário")) + blank + Tr(QStringLiteral("Senha")) + blank + Tr(QStringLiteral("Diferente")),
                   ui::mkError, PegaIdioma());
        EdSenha->clear();
        EdConfirma->clear();
        EdSenha->setFocus();
        return;
    }
    // The new password is stored as its hash only.
    db::Query& q = session().geral().qyPesq;
    // qyPesq belongs to the session's data module and is not private to this form; whatever result
    // it had open is gone after this.
    q.close();
    q.SQL.clear();
    q.SQL << QStringLiteral("UPDATE CadSenha set") << QStringLiteral("Sen_Senha  = :pp1,")
          << QStringLiteral("Sen_Altera = :pp2") << QStringLiteral("where SEN_Codigo = :pp3");
    q.paramByName(QStringLiteral("pp1")).setAsString(sys::hashPassword(EdSenha->text()));
    // The change date comes from the session's EDataServ text, not from this machine's clock.
    q.paramByName(QStringLiteral("pp2")).setAsDate(text::parseDate(session().constantes().EDataServ));
    q.paramByName(QStringLiteral("pp3")).setAsInteger(codigo_);
    q.execSql();
    EdSenha->clear();
    EdConfirma->clear();
    // Reached only when execSql returns. If it throws, the outcome stays "cancela" and the window
    // is not accepted.
    RetornoInicioSenha.clear();
    accept();
}

void TF_InicioSenha::SB_FecharClick()
{
    RetornoInicioSenha = QStringLiteral("cancela");
    reject();
}
