#pragma once
// The e-mail composer as the notices see it: its parameter controls and its
// answer, registered as TF_Email for one test; what a notice handed it is
// read back as a Mensagem.
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>

#include <memory>

namespace testsupport {

class EmailFalso : public QDialog {
public:
    explicit EmailFalso(QWidget* owner) : QDialog(owner)
    {
        for (const char* n : {"Ed_Assunto", "EditParam", "Ed_TipoPara", "EditReturn"})
            (new QLineEdit(this))->setObjectName(QLatin1String(n));
        for (const char* n : {"MemoPara", "M_Corpo"})
            (new QPlainTextEdit(this))->setObjectName(QLatin1String(n));
        (new QLabel(this))->setObjectName(QStringLiteral("L_ParaFanta"));
    }
    QString texto(const char* n) const
    {
        if (auto* e = findChild<QLineEdit*>(QLatin1String(n)))
            return e->text();
        if (auto* p = findChild<QPlainTextEdit*>(QLatin1String(n)))
            return p->toPlainText();
        return findChild<QLabel*>(QLatin1String(n))->text();
    }
};

struct Mensagem {
    QString assunto, param, para, fanta, titulo;
    QStringList corpo;
};

// The fake composer under the name the notices open.
inline ScopedScreen emailFalso()
{
    return ScopedScreen(QStringLiteral("TF_Email"),
                        [](QWidget* o) -> std::unique_ptr<QWidget> { return std::make_unique<EmailFalso>(o); });
}

// Answers the next composer, reading what it was given into `m` (when
// given); `enviar` as if the message went out.
inline void respondeEmail(ui::ModalScript& telas, Mensagem* m, bool enviar)
{
    telas.add<EmailFalso>([m, enviar](EmailFalso& e) {
        if (m)
            *m = {e.texto("Ed_Assunto"), e.texto("EditParam"), e.texto("MemoPara"), e.texto("L_ParaFanta"),
                  e.windowTitle(), e.texto("M_Corpo").split(QLatin1Char('\n'))};
        if (enviar)
            e.findChild<QLineEdit*>(QStringLiteral("EditReturn"))->setText(QStringLiteral("sucesso"));
        return 0;
    });
}

} // namespace testsupport
