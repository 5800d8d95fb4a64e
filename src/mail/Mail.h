#pragma once
// The e-mail services as the other areas call them. The program start installs
// the mail area's own service (mail::Servico in MailService.h); until one is
// installed (tests that only watch the calls), a placeholder records what each
// screen was opened with and opens the registry's "not in this version" window
// in its place.
#include "platform/sys/ServiceSlot.h"

class QWidget;

namespace mail {

class Service {
public:
    virtual ~Service() = default;
    // The contact e-mail registry of one client, supplier or terminal, over
    // TDM_Cad1.qyEmail as the caller opened it: `codigo` (ECodCli), the kind
    // `tabela` (ENomeTbl: "Cliente", "Fornecedor", "Terminal"), the window
    // caption and the heading (Label3). Modal.
    virtual void AbreEmailCad(QWidget& owner, const QString& codigo, const QString& tabela, const QString& caption,
                              const QString& titulo) = 0;
};

class Placeholder : public Service, public CallLog<ScreenCall> {
public:
    void AbreEmailCad(QWidget& owner, const QString& codigo, const QString& tabela, const QString& caption,
                      const QString& titulo) override
    {
        openUnavailable(*this, owner,
                        {QStringLiteral("TF_EmailCad"),
                         {{QStringLiteral("ECodCli"), codigo},
                          {QStringLiteral("ENomeTbl"), tabela},
                          {QStringLiteral("Caption"), caption},
                          {QStringLiteral("Label3"), titulo}}});
    }
};

using Slot = ServiceSlot<Service, Placeholder>;
inline Service& service() { return Slot::get(); }
inline void install(Service* s) { Slot::install(s); }
inline Placeholder& placeholder() { return Slot::placeholder(); }

inline void AbreEmailCad(QWidget& owner, const QString& codigo, const QString& tabela, const QString& caption,
                         const QString& titulo)
{
    service().AbreEmailCad(owner, codigo, tabela, caption, titulo);
}

} // namespace mail
