#pragma once
// Routines the process, charge, cost, invoice and payment screens share: the
// concurrent-edit guard of charge and cost rows, the charge-class picker, the
// ISO 6346 container number, an English long date and the window of
// acceptable bank dates. They live on a holder that is never shown: a caller
// creates it with itself as owner, calls the routine and frees it. The holder
// also carries the Incoterms list the trucking and quotation screens copy.
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"
#include "session/FuncaoRotinaVars.h"

#include <QDate>
#include <QString>

class QComboBox;
namespace ui {
class DBComboBox;
}

class TF_FuncaoRotina : public ui::Form {
    Q_OBJECT
public:
    explicit TF_FuncaoRotina(QWidget* owner = nullptr);

    // The guard's reading of a row's stored stamp.
    db::Query qyUP;
    ui::MessageDlg MD;
    // "FOB", "EX WORKS", "CIF", ... (15 items, 20 lines visible).
    QComboBox* CB_Incoterms;

    // The edit guard, one routine per table: true when the row's stored stamp
    // (date and time, to the second) differs from the one the screen read,
    // after the conflict message; false when the save may go on.
    bool ConfereEdicaoCustoMaster(int codigo);
    bool ConfereEdicaoCustoMasterNew(int codigo);
    bool ConfereEdicaoCusto(int codigo);
    bool ConfereEdicaoCustoNew(int codigo);
    bool ConfereEdicaoAdicional(int codigo);
    bool ConfereEdicaoAdicionalNew(int codigo);
    // The conflict message with the stored user, date and time.
    void AvisaEdicaoSimultanea(const QString& usuario, const QString& data, const QString& hora);

    // The charge-class picker: the active classes of one mode ("TRUCK") and
    // one side ("House", "Master", "Invoice"), in name order. Sets
    // ConceitoNome and ConceitoCodigo of the session to the class confirmed,
    // or to the empty text and 0. The two further arguments of the callers
    // play no part.
    void EscolheConceito(const QString& modal, const QString& lado, const QString& = QString(), int = 0);

    // The bank date window: a date more than 30 days (90 without
    // Ed_CheckBco) away from the server's today is refused with a message.
    bool ValidaDataBanco(const QDate& data);

private:
    enum class Tabela { CustoMaster, CustoMasterNew, Custo, CustoNew, Adicional, AdicionalNew };
    bool ConfereEdicao(Tabela tabela, int codigo);
};

// The container number as AAAA-NNNNNN-C (blanks, commas, hyphens, full stops
// and slashes removed first; case kept).
QString FormataContainer(const QString& numero);
// The ISO 6346 check digit of an 11-character container number (after
// removing punctuation, in upper case); a number beginning with "XXXX" is
// always accepted. A letter where a digit belongs answers false.
bool ConfereDigitoContainer(const QString& numero);
// The value of a container letter in ISO 6346 (A 10 ... Z 38, skipping the
// multiples of 11); 0 for any other character.
int ValorLetraContainer(QChar letra);
// "DD/MM/YYYY" as "March  5,  2024". A text that is not a date throws
// std::invalid_argument.
QString DataIngles(const QString& data);

// The seller and customer-service user a client names for one kind of
// business: the import pair when `importacao`, the export pair otherwise
// (export and domestic). `achou` is false when the client is not found;
// a code of 0 means the client names nobody.
struct ResponsaveisCliente {
    bool achou = false;
    int vendedor = 0;
    QString vendedorNome;
    int customer = 0;
    QString customerNome;
};
ResponsaveisCliente LeResponsaveisCliente(int cliente, bool importacao);

// The Incoterms of the routines' holder, its items and drop-down count,
// copied into `destino`, which then takes only those items.
void CarregaIncoterms(QWidget* owner, ui::DBComboBox& destino);

// The responsible persons a process takes from its client, after a client
// was picked into `processo` (Sv_ClienteCod): the client's import salesman
// and customer-service user when `importacao`, its export ones otherwise.
// The salesman is always taken, also when the client has none; the
// customer-service user only when the client has one, and when it replaces
// another non-zero one, `avisa` shows "Customer será alterado para " and
// the new name first. A client not found changes nothing.
void AtualizaResponsaveis(db::Query& processo, bool importacao, ui::MessageDlg& avisa);
