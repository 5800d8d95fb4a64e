#pragma once
// The attachments of records as the other areas call them. The program start
// installs the area's own service (attachments::Servico, AttachmentService.h);
// until one is installed (tests keep it unless they install the service) a
// placeholder records what it was opened with and opens the registry's "not in
// this version" window in its place.
#include "platform/sys/ServiceSlot.h"

class QWidget;

namespace attachments {

class Service {
public:
    virtual ~Service() = default;
    // The documents linked to one record: the owner key `unit` (Ed_Unit,
    // "U_Fornecedor" for a supplier), the record's code (Ed_Codi) and a title
    // (Ed_TP1). Modal.
    virtual void AbreVincularDocs(QWidget& owner, const QString& unit, const QString& codigo,
                                  const QString& titulo) = 0;
};

class Placeholder : public Service, public CallLog<ScreenCall> {
public:
    void AbreVincularDocs(QWidget& owner, const QString& unit, const QString& codigo, const QString& titulo) override
    {
        openUnavailable(*this, owner,
                        {QStringLiteral("TF_VincularDocs"),
                         {{QStringLiteral("Ed_Unit"), unit},
                          {QStringLiteral("Ed_Codi"), codigo},
                          {QStringLiteral("Ed_TP1"), titulo}}});
    }
};

using Slot = ServiceSlot<Service, Placeholder>;
inline Service& service() { return Slot::get(); }
inline void install(Service* s) { Slot::install(s); }
inline Placeholder& placeholder() { return Slot::placeholder(); }

inline void AbreVincularDocs(QWidget& owner, const QString& unit, const QString& codigo, const QString& titulo)
{
    service().AbreVincularDocs(owner, unit, codigo, titulo);
}

} // namespace attachments
