/*
 * Stands in for four services by turning each call into a log entry and, for those that show
 * something, opening a window by name through openScreen. The history recorder's Grava methods
 * stop at the log entry, while its Mostra methods share one helper that logs and then opens. The
 * mail and attachments recorders go through abrePorNome, whereas the series pick list logs and
 * opens by itself because it must turn the window's result into a bool. Each namespace keeps its
 * recorder as one shared object, so entries pile up from one test to the next until clear() is
 * called on it.
 */
#include "support/CallRecorders.h"

#include "data/U_DM_Fin.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"

#include <QDialog>

namespace {

// Records the call and opens the registry's window under the screen's name.
void abrePorNome(CallLog<ScreenCall>& log, QWidget& owner, ScreenCall call)
{
    ScreenParams params;
    // QMap iterates in key order, so the window gets its fields sorted by name, not as the caller
    // listed them: Ed_Unit, Ed_Codi, Ed_TP1 arrive as Ed_Codi, Ed_TP1, Ed_Unit.
    for (auto it = call.params.cbegin(); it != call.params.cend(); ++it)
        params.append({it.key(), it.value()});
    // Copied, as the params were above, before the move below leaves call with unspecified
    // contents.
    const QString name = call.routine;
    // Logged before the window opens, so code that runs while it is up already finds the entry.
    log.record(std::move(call));
    openScreen(name, params, &owner);
}

} // namespace

namespace history {

void CallRecorder::GravaAlteracaoArquivo(QWidget&, const QString& codigo, const QString& unit,
                                         const QStringList& memo)
{
    record({QStringLiteral("GravaAlteracaoArquivo"), codigo, unit, memo, {}, {}});
}

void CallRecorder::GravaAlteracaoCliente(QWidget&, const QString& codigo, const QString& unit)
{
    // This call takes no memo, so the entry's list stays empty.
    record({QStringLiteral("GravaAlteracaoCliente"), codigo, unit, {}, {}, {}});
}

void CallRecorder::GravaAlteracaoInvoice(QWidget&, const QString& codigo, const QString& unit,
                                         const QStringList& memo)
{
    record({QStringLiteral("GravaAlteracaoInvoice"), codigo, unit, memo, {}, {}});
}

void CallRecorder::GravaAlteracaoMaster(QWidget&, const QString& codigo, const QString& unit,
                                        const QStringList& memo)
{
    record({QStringLiteral("GravaAlteracaoMaster"), codigo, unit, memo, {}, {}});
}

void CallRecorder::GravaAlteracaoHouse(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo,
                                       const QString& parametro)
{
    // The fifth field, referencia, is left empty so that parametro lands in the sixth; the
    // initializer goes by position.
    record({QStringLiteral("GravaAlteracaoHouse"), codigo, unit, memo, {}, parametro});
}

namespace {
// The five change lists differ only in rotina, which reaches the log but not the window: all open
// TF_ChangeView with the same three fields.
void mostra(CallRecorder& r, const char* rotina, QWidget& owner, const QString& codigo, const QString& unit,
            const QString& referencia)
{
    r.record({QString::fromLatin1(rotina), codigo, unit, {}, referencia, {}});
    openScreen(QStringLiteral("TF_ChangeView"),
               {{QStringLiteral("EdCodigo"), codigo},
                {QStringLiteral("EdUnit"), unit},
                {QStringLiteral("L_Ref"), referencia}},
               &owner);
}
} // namespace

void CallRecorder::MostraAlteracoesArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                                           const QString& referencia)
{
    mostra(*this, "MostraAlteracoesArquivo", owner, codigo, unit, referencia);
}

void CallRecorder::MostraAlteracoesCliente(QWidget& owner, const QString& codigo, const QString& unit,
                                           const QString& referencia)
{
    mostra(*this, "MostraAlteracoesCliente", owner, codigo, unit, referencia);
}

void CallRecorder::MostraAlteracoesInvoice(QWidget& owner, const QString& codigo, const QString& unit,
                                           const QString& referencia)
{
    mostra(*this, "MostraAlteracoesInvoice", owner, codigo, unit, referencia);
}

void CallRecorder::MostraAlteracoesMaster(QWidget& owner, const QString& codigo, const QString& unit,
                                          const QString& referencia)
{
    mostra(*this, "MostraAlteracoesMaster", owner, codigo, unit, referencia);
}

void CallRecorder::MostraAlteracoesHouse(QWidget& owner, const QString& codigo, const QString& unit,
                                         const QString& referencia)
{
    mostra(*this, "MostraAlteracoesHouse", owner, codigo, unit, referencia);
}

CallRecorder& recorder()
{
    // Built on the first call and alive until the program ends, so the pointer handed to the slot
    // stays valid through the tests.
    static CallRecorder r;
    return r;
}

} // namespace history

namespace mail {

void CallRecorder::AbreEmailCad(QWidget& owner, const QString& codigo, const QString& tabela, const QString& caption,
                                const QString& titulo)
{
    // The entry's routine is the screen's name, TF_EmailCad, not the method's, so a test must look
    // for that.
    abrePorNome(*this, owner,
                {QStringLiteral("TF_EmailCad"),
                 {{QStringLiteral("ECodCli"), codigo},
                  {QStringLiteral("ENomeTbl"), tabela},
                  {QStringLiteral("Caption"), caption},
                  {QStringLiteral("Label3"), titulo}}});
}

CallRecorder& recorder()
{
    static CallRecorder r;
    return r;
}

} // namespace mail

namespace attachments {

void CallRecorder::AbreVincularDocs(QWidget& owner, const QString& unit, const QString& codigo, const QString& titulo)
{
    abrePorNome(*this, owner,
                {QStringLiteral("TF_VincularDocs"),
                 {{QStringLiteral("Ed_Unit"), unit},
                  {QStringLiteral("Ed_Codi"), codigo},
                  {QStringLiteral("Ed_TP1"), titulo}}});
}

CallRecorder& recorder()
{
    static CallRecorder r;
    return r;
}

} // namespace attachments

namespace nfparametro {

bool CallRecorder::AbreParametroProcura(QWidget& owner, const QString& caption)
{
    // Keeps the address of the session's query, not its rows: good for checking which query was
    // used, but not to be followed once that session's data is gone.
    record({caption, &session().fin().qyNFPar});
    // Any result other than Accepted, such as a plain close, counts as no series chosen.
    return openScreen(QStringLiteral("TF_NF_ParametroProcura"), {{QStringLiteral("Caption"), caption}}, &owner)
           == QDialog::Accepted;
}

CallRecorder& recorder()
{
    static CallRecorder r;
    return r;
}

} // namespace nfparametro

namespace testsupport {

void instalaGravadores()
{
    history::Slot::setFallback(&history::recorder());
    mail::Slot::setFallback(&mail::recorder());
    attachments::Slot::setFallback(&attachments::recorder());
    nfparametro::Slot::setFallback(&nfparametro::recorder());
}

} // namespace testsupport
