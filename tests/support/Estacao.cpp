/*
 * Builds a second session beside a test's first one and switches between the two. The current
 * session, the active recorder and the active script form one shared state, which Vez swaps in
 * together and puts back together.
 */
#include "Estacao.h"

#include "session/U_Constantes.h"

namespace testsupport {

SegundaEstacao::SegundaEstacao(TestSession& primeira, const QString& usuario, std::initializer_list<int> direitos,
                               const QString& ajustes)
{
    // The recorder and the script made themselves active; the first
    // workstation answers until a step of this one runs.
    ui::MessageRecorder::swapActive(&primeira.messages());
    ui::ModalScript::swapActive(&primeira.screens());
    session_ = std::make_unique<Session>(ajustes.isEmpty() ? primeira.settingsFile() : ajustes);
    const QDateTime relogio = primeira.session().connection().fixedClock();
    faz([&] {
        session_->ensureConnected();
        if (relogio.isValid())
            session_->connection().setFixedClock(relogio);
        session_->createDataModules();
        session_->createFuncao();
        session_->createConstantes();
        session_->createMsg();
        TF_Constantes& c = session_->constantes();
        c.copyValues(primeira.session().constantes());
        c.ENome = usuario;
        // Copying the constants may bring the first user's rights along, so all hundred are denied
        // before the listed ones are granted: {3} leaves only E_Niv[3] "True".
        for (int n = 1; n <= 100; ++n)
            c.E_Niv[n] = QStringLiteral("False");
        for (int n : direitos)
            c.E_Niv[n] = QStringLiteral("True");
    });
}

SegundaEstacao::~SegundaEstacao()
{
    // Its screens and modules go while it is the current workstation.
    Vez vez(*this);
    // Reset by hand because members are destroyed after this body, when `vez` has already given
    // the first workstation back.
    session_.reset();
}

db::Connection& SegundaEstacao::conn() { return session_->connection(); }

QStringList SegundaEstacao::textos() const
{
    QStringList out;
    for (const auto& m : messages_.shown())
        out << m.text;
    return out;
}

// Each previous value is saved before it is replaced, so nested turns unwind correctly.
SegundaEstacao::Vez::Vez(SegundaEstacao& e)
    : sessao_(Session::current()),
      mensagens_(ui::MessageRecorder::swapActive(&e.messages_)),
      telas_(ui::ModalScript::swapActive(&e.screens_))
{
    Session::setCurrent(e.session_.get());
}

SegundaEstacao::Vez::~Vez()
{
    Session::setCurrent(sessao_);
    ui::MessageRecorder::swapActive(mensagens_);
    ui::ModalScript::swapActive(telas_);
}

} // namespace testsupport
