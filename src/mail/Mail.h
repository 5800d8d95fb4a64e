#pragma once
// The e-mail services as the other areas call them. The program start installs
// the mail area's own service (mail::Servico in MailService.h).
#include "platform/sys/ServiceSlot.h"

#include <QString>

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

using Slot = ServiceSlot<Service>;
inline Service& service() { return Slot::get(); }
inline void install(Service* s) { Slot::install(s); }

inline void AbreEmailCad(QWidget& owner, const QString& codigo, const QString& tabela, const QString& caption,
                         const QString& titulo)
{
    service().AbreEmailCad(owner, codigo, tabela, caption, titulo);
}

} // namespace mail
