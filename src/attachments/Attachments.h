#pragma once
// The attachments of records as the other areas call them. The program start
// installs the area's own service (attachments::Servico, AttachmentService.h).
#include "platform/sys/ServiceSlot.h"

#include <QString>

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

using Slot = ServiceSlot<Service>;
inline Service& service() { return Slot::get(); }
inline void install(Service* s) { Slot::install(s); }

inline void AbreVincularDocs(QWidget& owner, const QString& unit, const QString& codigo, const QString& titulo)
{
    service().AbreVincularDocs(owner, unit, codigo, titulo);
}

} // namespace attachments
