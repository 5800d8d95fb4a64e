#pragma once
// The attachments area's own service: opens the attachments screen of a
// record for the other areas.
#include "attachments/Attachments.h"

namespace attachments {

class Servico : public Service {
public:
    void AbreVincularDocs(QWidget& owner, const QString& unit, const QString& codigo,
                          const QString& titulo) override;
};

} // namespace attachments
