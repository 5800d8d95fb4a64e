#include "DataModule.h"

#include "data/U_DM_Central.h"
#include "session/Session.h"
#include "session/U_Funcao.h"
#include "session/U_Msg.h"

TDataModule::TDataModule(const QString& name)
{
    setObjectName(name);
}

int TDataModule::PegaCodigo(const QString& tabela)
{
    return session().central().spPegaCodigo.next(tabela);
}

void TDataModule::drawKeyOnInsert(db::Query& qy, const QString& keyField, const QString& keyTable)
{
    if (keyTable.isEmpty())
        return;
    qy.beforePost = [this, keyField, keyTable](db::Query& q) {
        if (q.state() == db::DsState::Insert)
            q.fieldByName(keyField).setAsInteger(PegaCodigo(keyTable));
    };
}

void TDataModule::applyAndCommit(db::Query& qy)
{
    qy.applyUpdates();
    qy.commitUpdates();
}

void TDataModule::handleUpdateErrors(db::Query& qy)
{
    qy.onUpdateError = [this](db::Query& q, const db::DbError& e, db::UpdateKind) {
        q.cancelUpdates();
        Session& s = session();
        const QString head = s.hasMsg() ? TF_Msg::caption(s.msg().Ms_ProbAtuliza)
                                        : Tr(QStringLiteral("Erro na comunicação com o Servidor."));
        MD.execute(head + QStringLiteral("\r") + QStringLiteral("Msg: ") + e.message(), ui::mkError, PegaIdioma());
        return db::UpdateAction::Abort;
    };
}

void TDataModule::bindMode(db::DataSource& ds, QString* modeText)
{
    ds.stateWord = [](db::DsState st) {
        Session& s = session();
        const bool store = s.hasMsg();
        switch (st) {
        case db::DsState::Browse:
            return store ? TF_Msg::caption(s.msg().Ms_Visualizar) : Tr(QStringLiteral("Visualizar"));
        case db::DsState::Edit:
            return store ? TF_Msg::caption(s.msg().Ms_Editar) : Tr(QStringLiteral("Editar"));
        case db::DsState::Insert:
            return store ? TF_Msg::caption(s.msg().Ms_Incluir) : Tr(QStringLiteral("Incluir"));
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
    qy.setConnection(&session().connection());
    qy.cachedUpdates = true;
    qy.updateObject = &up;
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

void TDataModule::usePlain(db::Query& q, const char* name, bool cached, const QStringList& design, db::DataSource* ds)
{
    q.setObjectName(QString::fromUtf8(name));
    q.setConnection(&session().connection());
    q.cachedUpdates = cached;
    q.SQL = design;
    if (ds)
        ds->setDataSet(&q);
}

QList<db::Query*> TDataModule::updateQueries() const
{
    QList<db::Query*> out;
    for (const QPointer<db::Query>& q : updateQueries_)
        if (q)
            out << q.data();
    return out;
}
