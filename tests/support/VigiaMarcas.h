#pragma once
// Watches the stamped money tables for a write that changes a money mark
// (received, billed, paid, numbered, cancelled) but leaves the row's stamp as
// it was: such a write would let another workstation's older copy of the row
// post the old marks back. Triggers on the test's database log each one, on
// whichever connection writes it; seed the rows with a stamp no writer uses.
#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace testsupport {

struct TabelaMarcada {
    QString tabela;
    QString chave;
    QString prefixo; // the stamp is <prefixo>_Usuario, _UsuData, _UsuHora
    QStringList marcas;
    // The modify statement the screens post the table's rows with (data
    // module and update object), or empty where they post none.
    QString modulo;
    QString atualizacao;
};

// The stamped money tables and their mark columns.
const std::vector<TabelaMarcada>& tabelasMarcadas();

// The mark columns of `t` that the screens' modify statement still writes
// (read from the current session's data module): a write of one of these
// must change the stamp. The others no older copy can post back.
QStringList marcasPostadas(const TabelaMarcada& t);

class VigiaMarcas {
public:
    // Watches the mark columns the screens still post (marcasPostadas).
    explicit VigiaMarcas(db::Connection& c);
    // "<table> <key>" for each write caught, oldest first.
    QStringList flagrados();

private:
    db::Connection& c_;
};

} // namespace testsupport
