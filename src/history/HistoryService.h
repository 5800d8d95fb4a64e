#pragma once
// The history area's own service: writes the change-history rows of the
// registrations and of the deleted records. The client family and the change
// lists still go to the placeholder's behaviour it inherits.
#include "History.h"

#include <QVariant>

#include <vector>

namespace db {
class Query;
}

namespace history {

// How a compared field's value reads in a difference line.
enum class Tipo { Texto, SimNao, Inteiro, Decimal2, Decimal3 };

// One compared field: its label (translated unless `fixo` says which part
// is used as written) and its kind.
struct Campo {
    Campo(QString rotulo_, QString campo_, Tipo tipo_ = Tipo::Texto, QString sufixo = {}, bool fixo = false)
        : rotulo(std::move(rotulo_)), campo(std::move(campo_)), tipo(tipo_), sufixoFixo(std::move(sufixo)),
          rotuloFixo(fixo)
    {
    }
    QString rotulo;
    QString campo;
    Tipo tipo = Tipo::Texto;
    QString sufixoFixo; // added untranslated after the translated label
    bool rotuloFixo = false; // the label is used exactly as written
};

// The text a value reads as, by the field's kind.
QString converte(Tipo tipo, const QVariant& valor);
// "[label] OLD: old   NEW: new".
QString linhaDiferenca(const QString& rotulo, const QString& antigo, const QString& novo);
// "*** Salvar Sem Alteração", each word in the user's language.
QString linhaSemAlteracao();

// The lines of one compared row: a line per changed field, or the no-change
// line alone.
QStringList comparaCampos(db::Query& q, const std::vector<Campo>& campos);

// The compared fields of a registration key; empty for a key that compares none.
std::vector<Campo> camposArquivo(const QString& unit);

class Servico : public Placeholder {
public:
    void GravaAlteracaoArquivo(QWidget& owner, const QString& codigo, const QString& unit,
                               const QStringList& memo) override;
    void GravaAlteracaoInvoice(QWidget& owner, const QString& codigo, const QString& unit,
                               const QStringList& memo) override;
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
