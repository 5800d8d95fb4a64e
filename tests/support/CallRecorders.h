#pragma once
// The call recorders tests put behind the services one area offers the
// others (history, e-mail, attachments, Nota Fiscal series): while a test
// installs nothing of its own, each records what it was asked; the history's
// writes nothing, the screens' open the registry's window by name. The test
// entry sets them as the slots' fallbacks (`instalaGravadores`).
#include "attachments/Attachments.h"
#include "billing/NFParametro.h"
#include "history/History.h"
#include "mail/Mail.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace db {
class Query;
}

// The calls a recorder received.
template <class Call>
class CallLog {
public:
    const std::vector<Call>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

    void record(Call c) { calls_.push_back(std::move(c)); }

private:
    std::vector<Call> calls_;
};

// A screen a recorder was asked to open: its name and the fields it was
// opened with.
struct ScreenCall {
    QString routine;
    QMap<QString, QString> params;
};

namespace history {

// One call the recorder received.
struct Call {
    QString routine; // "GravaAlteracaoArquivo", "MostraAlteracoesCliente", ...
    QString codigo;
    QString unit;
    QStringList memo;
    QString referencia;
    QString parametro;
};

// Records each call; a change list opens the registry's window by name.
class CallRecorder : public Service, public CallLog<Call> {
public:
    void GravaAlteracaoArquivo(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo) override;
    void GravaAlteracaoCliente(QWidget&, const QString& codigo, const QString& unit) override;
    void GravaAlteracaoInvoice(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo) override;
    void GravaAlteracaoMaster(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo) override;
    void GravaAlteracaoHouse(QWidget&, const QString& codigo, const QString& unit, const QStringList& memo,
                             const QString& parametro) override;
    void MostraAlteracoesArquivo(QWidget&, const QString& codigo, const QString& unit,
                                 const QString& referencia) override;
    void MostraAlteracoesCliente(QWidget&, const QString& codigo, const QString& unit,
                                 const QString& referencia) override;
    void MostraAlteracoesInvoice(QWidget&, const QString& codigo, const QString& unit,
                                 const QString& referencia) override;
    void MostraAlteracoesMaster(QWidget&, const QString& codigo, const QString& unit,
                                const QString& referencia) override;
    void MostraAlteracoesHouse(QWidget&, const QString& codigo, const QString& unit,
                               const QString& referencia) override;
};
CallRecorder& recorder();

} // namespace history

namespace mail {
class CallRecorder : public Service, public CallLog<ScreenCall> {
public:
    void AbreEmailCad(QWidget& owner, const QString& codigo, const QString& tabela, const QString& caption,
                      const QString& titulo) override;
};
CallRecorder& recorder();
} // namespace mail

namespace attachments {
class CallRecorder : public Service, public CallLog<ScreenCall> {
public:
    void AbreVincularDocs(QWidget& owner, const QString& unit, const QString& codigo, const QString& titulo) override;
};
CallRecorder& recorder();
} // namespace attachments

namespace nfparametro {

// One call of the series pick list: its caption and the query it was shown over.
struct ChamadaProcura {
    QString caption;
    const db::Query* series = nullptr;
};

// The window that stands in for the list chooses nothing: closed, it answers
// that no series was chosen.
class CallRecorder : public Service, public CallLog<ChamadaProcura> {
public:
    bool AbreParametroProcura(QWidget& owner, const QString& caption) override;
};
CallRecorder& recorder();

} // namespace nfparametro

namespace testsupport {
// Sets the four recorders as the slots' fallbacks.
void instalaGravadores();
} // namespace testsupport
