#pragma once
// The document series of the branches as the other areas call them. The
// program start installs the billing area's own service (the pick list
// TF_NF_ParametroProcura).
#include "platform/sys/ServiceSlot.h"

#include <QString>

class QWidget;

namespace db {
class Query;
}

namespace nfparametro {

class Service {
public:
    virtual ~Service() = default;
    // The series pick list TF_NF_ParametroProcura over TDM_Fin.qyNFPar as the
    // caller opened it, with `caption` as its title. Modal. True when a row was
    // chosen: it is then the current row of the query.
    virtual bool AbreParametroProcura(QWidget& owner, const QString& caption) = 0;
};

using Slot = ServiceSlot<Service>;
inline Service& service() { return Slot::get(); }
inline void install(Service* s) { Slot::install(s); }

inline bool AbreParametroProcura(QWidget& owner, const QString& caption)
{
    return service().AbreParametroProcura(owner, caption);
}

// The billing area's own: the list shown over the query; it has no cancel,
// so whatever row is current when it closes is chosen.
class Servico : public Service {
public:
    bool AbreParametroProcura(QWidget& owner, const QString& caption) override;
};

} // namespace nfparametro

// Registers the screens opened by class name: the series viewer
// TF_NF_Parametro and its list TF_NF_ParametroProcura, the Nota Fiscal of a
// billing notice TF_NFFat_EmissaoCobranca and its print dialog.
void registraTelasNF();
