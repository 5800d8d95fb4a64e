#pragma once
// The history area's own service: writes the change-history rows of the five
// families and shows a record's change list.
#include "History.h"

#include <QVariant>

#include <vector>

namespace db {
class Query;
}

namespace history {

// How a compared field's value reads in a difference line. The currency,
// trip-type and destination kinds compare the stored texts and, when they
// differ, show what the codes stand for.
enum class Tipo { Texto, SimNao, Inteiro, Decimal2, Decimal3, Moeda, Viagem, Destino };

// One compared field: its label as the user who saves reads it, and its kind.
struct Campo {
    QString rotulo;
    QString campo;
    Tipo tipo = Tipo::Texto;
};

// The text a value reads as, by the field's kind. The currency and
// destination kinds look their codes up; a code that is not a whole number
// raises an error (the writer then writes nothing).
QString converte(Tipo tipo, const QVariant& valor);
// "[label] OLD: old   NEW: new".
QString linhaDiferenca(const QString& rotulo, const QString& antigo, const QString& novo);
// "*** Salvar Sem Alteração", each word in the user's language.
QString linhaSemAlteracao();

// The lines of one compared row: a line per changed field, or the no-change
// line alone.
QStringList comparaCampos(db::Query& q, const std::vector<Campo>& campos);

// The compared fields of a key of the family writing into `tabela`; empty
// for a key that compares none or is unknown.
std::vector<Campo> camposChave(const QString& tabela, const QString& unit, const QString& parametro = {});

class Servico : public Service {
public:
    void GravaAlteracaoArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                               const QStringList& memo) override;
    void GravaAlteracaoCliente(QWidget& owner, const QString& codigo, const QString& unit) override;
    void GravaAlteracaoInvoice(QWidget& owner, const QString& codigo, const QString& unit,
                               const QStringList& memo) override;
    void GravaAlteracaoMaster(QWidget& owner, const QString& codigo, const QString& unit,
                              const QStringList& memo) override;
    void GravaAlteracaoHouse(QWidget& owner, const QString& codigo, const QString& unit, const QStringList& memo,
                             const QString& parametro) override;
    void MostraAlteracoesArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                                 const QString& referencia) override;
    void MostraAlteracoesCliente(QWidget& owner, const QString& codigo, const QString& unit,
                                 const QString& referencia) override;
    void MostraAlteracoesInvoice(QWidget& owner, const QString& codigo, const QString& unit,
                                 const QString& referencia) override;
    void MostraAlteracoesMaster(QWidget& owner, const QString& codigo, const QString& unit,
                                const QString& referencia) override;
    void MostraAlteracoesHouse(QWidget& owner, const QString& codigo, const QString& unit,
                               const QString& referencia) override;
};

// Inserts one history row into `tabela` (one of tabelas()) stamped with the
// server clock and the logged-in user. Any failure is swallowed, under a
// savepoint when the caller has a transaction open, so the caller's save
// goes on; false when nothing was written.
bool gravaRegistro(const QString& tabela, const QString& codigo, const QString& unit, const QStringList& memo);

} // namespace history
