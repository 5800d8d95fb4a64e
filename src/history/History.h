#pragma once
// The change history of records as the other areas call it: record a change
// of a registration or document row, of a client row or of an invoice (and
// the deletion memos), and show a record's change list.
//
// The screens call the free functions below; they go to the installed
// service. The program start installs the area's own service
// (HistoryService.h), which writes the rows of the five families and shows
// the change lists.
#include "platform/sys/ServiceSlot.h"

#include <QStringList>

class QWidget;

namespace history {

class Service {
public:
    virtual ~Service() = default;
    // Records the changes of the row the caller is saving. `memo` is the
    // caller's own text where it writes one (notes windows, deletions);
    // failures are the service's own and never stop the caller's save.
    virtual void GravaAlteracaoArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                                       const QStringList& memo) = 0;
    virtual void GravaAlteracaoCliente(QWidget& owner, const QString& codigo, const QString& unit) = 0;
    virtual void GravaAlteracaoInvoice(QWidget& owner, const QString& codigo, const QString& unit,
                                       const QStringList& memo) = 0;
    virtual void GravaAlteracaoMaster(QWidget& owner, const QString& codigo, const QString& unit,
                                      const QStringList& memo) = 0;
    // `parametro` is the commission slot ("1" to "4") of a commission key.
    virtual void GravaAlteracaoHouse(QWidget& owner, const QString& codigo, const QString& unit,
                                     const QStringList& memo, const QString& parametro) = 0;
    // Show a record's change list modally. Unlike the writers, a failure
    // reaches the caller.
    virtual void MostraAlteracoesArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                                         const QString& referencia) = 0;
    virtual void MostraAlteracoesCliente(QWidget& owner, const QString& codigo, const QString& unit,
                                         const QString& referencia) = 0;
    virtual void MostraAlteracoesInvoice(QWidget& owner, const QString& codigo, const QString& unit,
                                         const QString& referencia) = 0;
    virtual void MostraAlteracoesMaster(QWidget& owner, const QString& codigo, const QString& unit,
                                        const QString& referencia) = 0;
    virtual void MostraAlteracoesHouse(QWidget& owner, const QString& codigo, const QString& unit,
                                       const QString& referencia) = 0;
};

using Slot = ServiceSlot<Service>;
inline Service& service() { return Slot::get(); }
inline void install(Service* s) { Slot::install(s); }

inline void GravaAlteracaoArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                                  const QStringList& memo = {})
{
    service().GravaAlteracaoArquivo(owner, codigo, unit, memo);
}
inline void GravaAlteracaoCliente(QWidget& owner, const QString& codigo, const QString& unit)
{
    service().GravaAlteracaoCliente(owner, codigo, unit);
}
inline void GravaAlteracaoInvoice(QWidget& owner, const QString& codigo, const QString& unit, const QStringList& memo)
{
    service().GravaAlteracaoInvoice(owner, codigo, unit, memo);
}
inline void GravaAlteracaoMaster(QWidget& owner, const QString& codigo, const QString& unit,
                                 const QStringList& memo = {})
{
    service().GravaAlteracaoMaster(owner, codigo, unit, memo);
}
inline void GravaAlteracaoHouse(QWidget& owner, const QString& codigo, const QString& unit,
                                const QStringList& memo = {}, const QString& parametro = {})
{
    service().GravaAlteracaoHouse(owner, codigo, unit, memo, parametro);
}
inline void MostraAlteracoesArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                                    const QString& referencia)
{
    service().MostraAlteracoesArquivo(owner, codigo, unit, referencia);
}
inline void MostraAlteracoesCliente(QWidget& owner, const QString& codigo, const QString& unit,
                                    const QString& referencia)
{
    service().MostraAlteracoesCliente(owner, codigo, unit, referencia);
}

inline void MostraAlteracoesInvoice(QWidget& owner, const QString& codigo, const QString& unit,
                                    const QString& referencia)
{
    service().MostraAlteracoesInvoice(owner, codigo, unit, referencia);
}
inline void MostraAlteracoesMaster(QWidget& owner, const QString& codigo, const QString& unit,
                                   const QString& referencia)
{
    service().MostraAlteracoesMaster(owner, codigo, unit, referencia);
}
inline void MostraAlteracoesHouse(QWidget& owner, const QString& codigo, const QString& unit,
                                  const QString& referencia)
{
    service().MostraAlteracoesHouse(owner, codigo, unit, referencia);
}

} // namespace history
