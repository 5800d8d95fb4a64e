/*
 * Creates hidden labels that hold common message texts in Portuguese and registers them with the
 * translator. Other code reads a message through the label's current text, so it gets the
 * session's language.
 */
#include "U_Msg.h"

#include "core/Session.h"
#include "platform/i18n/Translator.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
QLabel* messageLabel(QWidget* parent, QVBoxLayout* box, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    box->addWidget(l);
    return l;
}
} // namespace

TF_Msg::TF_Msg()
{
    setObjectName(QStringLiteral("F_Msg"));
    auto* box = new QVBoxLayout(this);
    Ms_ProbAtuliza = messageLabel(this, box, "Ms_ProbAtuliza", QStringLiteral("Erro na comunicação com o Servidor."));
    Ms_Visualizar = messageLabel(this, box, "Ms_Visualizar", QStringLiteral("Visualizar"));
    Ms_Editar = messageLabel(this, box, "Ms_Editar", QStringLiteral("Editar"));
    Ms_Incluir = messageLabel(this, box, "Ms_Incluir", QStringLiteral("Incluir"));
    // Registration comes last, when the labels and their object names exist.
    session().translator().registerForm(this);
}

QString TF_Msg::caption(const QLabel* label)
{
    return label->text();
}
