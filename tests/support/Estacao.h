#pragma once
// A second workstation on the test's database: a session of its own on the
// same settings, with its own connection, data modules, user, rights, message
// recorder and scripted screens. Its steps run through `faz`, which makes it
// the current workstation for them and gives the first one back however they
// end, so a test plays two offices in a fixed order: both read, then both act.
#include "TestSession.h"

#include "platform/db/Connection.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "session/Session.h"

#include <QStringList>
#include <initializer_list>
#include <memory>

namespace testsupport {

class SegundaEstacao {
public:
    // Same installation values and server clock as `primeira`; `usuario`
    // logged in with `direitos` granted and every other right denied.
    // `ajustes`: a settings file of its own (another way to the database).
    SegundaEstacao(TestSession& primeira, const QString& usuario, std::initializer_list<int> direitos = {},
                   const QString& ajustes = {});
    ~SegundaEstacao();
    SegundaEstacao(const SegundaEstacao&) = delete;
    SegundaEstacao& operator=(const SegundaEstacao&) = delete;

    Session& session() { return *session_; }
    db::Connection& conn();
    ui::MessageRecorder& messages() { return messages_; }
    ui::ModalScript& screens() { return screens_; }
    // The texts of the messages this workstation showed, oldest first.
    QStringList textos() const;

    // Runs `passos` as this workstation and returns what they return.
    template <class F>
    auto faz(F&& passos) -> decltype(passos())
    {
        Vez vez(*this);
        return passos();
    }

private:
    // This workstation current while it lives; the one before given back.
    class Vez {
    public:
        explicit Vez(SegundaEstacao& e);
        ~Vez();

    private:
        Session* sessao_;
        ui::MessageRecorder* mensagens_;
        ui::ModalScript* telas_;
    };

    ui::MessageRecorder messages_;
    ui::ModalScript screens_;
    std::unique_ptr<Session> session_;
};

} // namespace testsupport
