/*
 * Gives queries a common way of saving: a post or delete goes into the query's cache and is sent
 * to the server at once by the handlers installed here. usePattern ties the pieces together, from
 * key drawing to error box and state word, and remembers the query for updateQueries. postOnly
 * narrows such a save to some columns for a single post, while usePlain sets up queries that get
 * none of these handlers.
 */
#include "DataModule.h"

#include "data/SessionLink.h"
#include "data/U_DM_Central.h"
#include "platform/db/Errors.h"
#include "platform/db/Layout.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/Form.h"

TDataModule::TDataModule(const QString& name)
{
    setObjectName(name);
}

int TDataModule::PegaCodigo(const QString& tabela)
{
    return data::central().spPegaCodigo.next(tabela);
}

// The key is drawn when the row is posted, not when the insert begins, so an insert abandoned
// before posting uses up no key and an edited row keeps its own. This takes over the query's
// beforePost, replacing a handler set earlier.
void TDataModule::drawKeyOnInsert(db::Query& qy, const QString& keyField, const QString& keyTable)
{
    if (keyTable.isEmpty())
        return;
    qy.beforePost = [this, keyField, keyTable](db::Query& q) {
        if (q.state() == db::DsState::Insert)
            q.fieldByName(keyField).setAsInteger(PegaCodigo(keyTable));
    };
}

// If applyUpdates throws, commitUpdates is not reached.
void TDataModule::applyAndCommit(db::Query& qy)
{
    qy.applyUpdates();
    qy.commitUpdates();
}

void TDataModule::handleUpdateErrors(db::Query& qy)
{
    // The pending changes are dropped before the box is shown, so they are no longer waiting while
    // the user reads it.
    qy.onUpdateError = [this](db::Query& q, const db::DbError& e, db::UpdateKind) {
        q.cancelUpdates();
        mostraErroServidor(e.message());
        return db::UpdateAction::Abort;
    };
}

void TDataModule::mostraErroServidor(const QString& mensagem)
{
    const QString head = data::message("Ms_ProbAtuliza", QStringLiteral("Erro na comunicação com o Servidor."));
    MD.execute(head + QStringLiteral("\r") + QStringLiteral("Msg: ") + mensagem, ui::mkError, ui::language());
}

// States other than the three named give an empty word. `modeText` is kept as a bare pointer and
// written at each state change, so the string must live as long as the data source can fire.
void TDataModule::bindMode(db::DataSource& ds, QString* modeText)
{
    ds.stateWord = [](db::DsState st) {
        switch (st) {
        case db::DsState::Browse:
            return data::message("Ms_Visualizar", QStringLiteral("Visualizar"));
        case db::DsState::Edit:
            return data::message("Ms_Editar", QStringLiteral("Editar"));
        case db::DsState::Insert:
            return data::message("Ms_Incluir", QStringLiteral("Incluir"));
        default:
            return QString();
        }
    };
    if (modeText)
        ds.onStateChange = [modeText](db::DataSource& d) { *modeText = d.modeText(); };
}

void TDataModule::usePattern(db::Query& qy, db::UpdateSql& up, const QString& keyField, const QString& keyTable,
                             db::DataSource* ds, QString* modeText)
{
    qy.setConnection(&data::connection());
    qy.cachedUpdates = true;
    qy.updateObject = &up;
    // Calling usePattern again for the same query must not list it twice.
    if (!updateQueries_.contains(&qy))
        updateQueries_ << &qy;
    drawKeyOnInsert(qy, keyField, keyTable);
    qy.afterPost = applyAndCommit;
    qy.afterDelete = applyAndCommit;
    handleUpdateErrors(qy);
    if (ds) {
        ds->setDataSet(&qy);
        bindMode(*ds, modeText);
    }
}

// Throws instead of returning null, so callers can use the reference without a check.
const db::TableLayout& TDataModule::declared(const QString& table)
{
    const db::TableLayout* t = data::catalog().table(table);
    if (!t)
        throw db::DbError(QStringLiteral("table %1 is not declared").arg(table));
    return *t;
}

void TDataModule::postOnly(db::Query& qy, db::UpdateSql& up, const QString& table, const QStringList& colunas,
                           const QStringList& compara)
{
    const db::TableLayout& t = declared(table);
    db::UpdateSql::Options o;
    o.only = colunas;
    o.compare = compara;
    // Restores the full layout from a destructor, so it also happens when the post throws. Without
    // it, the next screen sharing `up` would write just these columns.
    struct Restaura {
        db::UpdateSql& up;
        const db::TableLayout& t;
        ~Restaura() { up.setLayout(t); }
    } restaura{up, t};
    // Must come before the post: under usePattern, afterPost applies the change inside post(),
    // using the layout in force at that moment.
    up.setLayout(t, o);
    qy.post();
}

void TDataModule::usePlain(db::Query& q, const char* name, bool cached, const QStringList& design, db::DataSource* ds)
{
    q.setObjectName(QString::fromUtf8(name));
    q.setConnection(&data::connection());
    q.cachedUpdates = cached;
    q.SQL = design;
    if (ds)
        ds->setDataSet(&q);
}

// A destroyed query leaves a null QPointer in the list, which is skipped here and not removed.
QList<db::Query*> TDataModule::updateQueries() const
{
    QList<db::Query*> out;
    for (const QPointer<db::Query>& q : updateQueries_)
        if (q)
            out << q.data();
    return out;
}
