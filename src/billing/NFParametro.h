#pragma once
// The document series of the branches as the other areas call them. The
// program start installs the billing area's own service (the pick list
// TF_NF_ParametroProcura); tests keep the placeholder, which records what it
// was asked and opens the registry's window by name, unless they install it.
#include "platform/sys/ServiceSlot.h"

#include <QString>

class QWidget;

namespace db {
class Query;
}

namespace nfparametro {

// One call of the series pick list: its caption and the query it was shown over.
struct ChamadaProcura {
    QString caption;
    const db::Query* series = nullptr;
};

class Service {
public:
    virtual ~Service() = default;
    // The series pick list TF_NF_ParametroProcura over TDM_Fin.qyNFPar as the
    // caller opened it, with `caption` as its title. Modal. True when a row was
    // chosen: it is then the current row of the query.
    virtual bool AbreParametroProcura(QWidget& owner, const QString& caption) = 0;
};

// The list has no cancel of its own, but the window that stands in for it
// chooses nothing: closed, it answers that no series was chosen.
class Placeholder : public Service, public CallLog<ChamadaProcura> {
public:
    bool AbreParametroProcura(QWidget& owner, const QString& caption) override;
};

using Slot = ServiceSlot<Service, Placeholder>;
inline Service& service() { return Slot::get(); }
inline void install(Service* s) { Slot::install(s); }
inline Placeholder& placeholder() { return Slot::placeholder(); }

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
