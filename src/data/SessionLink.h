#pragma once
// What the data modules take from the working session: its central module
// (connection, key generator, translator), its catalog of table layouts, the
// captions of its message store and its user's language code. The session
// points these at itself when it is made, so the data layer needs to know
// nothing of the session or of the areas above it.
#include <QString>

#include <functional>

namespace db {
class Catalog;
class Connection;
struct MarkStamp;
} // namespace db
class TDM_Central;

namespace data {

struct SessionLink {
    std::function<TDM_Central&()> central;
    std::function<const db::Catalog&()> catalog;
    // The caption of the message store's label `name` ("Ms_Editar"), or
    // `portuguese` translated while the store is not there yet.
    std::function<QString(const char* name, const QString& portuguese)> message;
    // The session's language code ("1", "2", "3").
    std::function<QString()> languageCode;
    // The logged-in user and the server's date and time now: the stamp of a
    // row written.
    std::function<db::MarkStamp()> stamp;
};

SessionLink& link();

TDM_Central& central();
db::Connection& connection();
const db::Catalog& catalog();
QString message(const char* name, const QString& portuguese);
db::MarkStamp stamp();

} // namespace data
