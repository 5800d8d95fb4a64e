#pragma once
// What every shared data module has: its message box, its key generator call
// and the handlers that make a query follow the module pattern.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/MessageDlg.h"

#include <QList>
#include <QObject>
#include <QPointer>

class TDataModule : public QObject {
    Q_OBJECT
public:
    explicit TDataModule(const QString& name);

    ui::MessageDlg MD;

    // The next key of a table ("dbo.S_Servico"), drawn on the server.
    int PegaCodigo(const QString& tabela);

    // The module pattern for one table: on insert BeforePost draws the key into
    // `keyField` from `keyTable` (no draw when `keyTable` is empty); AfterPost and
    // AfterDelete apply and commit at once; an update error cancels the pending
    // changes, shows the server-error box and ends the caller's handler silently;
    // the data source's state word goes into `modeText`.
    void usePattern(db::Query& qy, db::UpdateSql& up, const QString& keyField, const QString& keyTable,
                    db::DataSource* ds = nullptr, QString* modeText = nullptr);

    // The layout the catalog holds for `table`; throws db::DbError when the
    // table was never declared.
    static const db::TableLayout& declared(const QString& table);

    // Posts the row `qy` is editing through `colunas` of `table` only, where
    // the module's one update object `up` is shared by screens that each own
    // some columns of the same row; `up` writes the whole table again
    // afterwards, whatever the outcome. The columns of `compara` are matched
    // as read, so a stale copy of them ends in "Update failed".
    static void postOnly(db::Query& qy, db::UpdateSql& up, const QString& table, const QStringList& colunas,
                         const QStringList& compara = {});

    // A query whose statement the screens write (lookups, lists, reports): on
    // the session's connection, no update object and no handlers; `design` is
    // its design-time text and `ds`, when given, shows it.
    static void usePlain(db::Query& q, const char* name, bool cached, const QStringList& design = {},
                         db::DataSource* ds = nullptr);

    // The pieces, for queries that depart from the pattern.
    void drawKeyOnInsert(db::Query& qy, const QString& keyField, const QString& keyTable);
    static void applyAndCommit(db::Query& qy);
    void handleUpdateErrors(db::Query& qy);
    // The box an update error shows: `Ms_ProbAtuliza`, "Msg: " and the
    // server's text; for the statements a screen runs outside a query's post.
    void mostraErroServidor(const QString& mensagem);
    static void bindMode(db::DataSource& ds, QString* modeText);

    // The queries given an update object through usePattern, in that order
    // (those still alive); the start-up check of the written columns reads them.
    QList<db::Query*> updateQueries() const;

private:
    QList<QPointer<db::Query>> updateQueries_;
};
