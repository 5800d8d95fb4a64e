#pragma once
// Everything that lives for the whole working session: the settings, the
// central data module with the connection and the translator, the session and
// message stores, the routine holder and the shared data modules. Reached
// through session(); tests create a fresh one per test.
#include "company/U_EndTextos.h"
#include "session/FuncaoRotinaVars.h"

#include <QSettings>
#include <QString>
#include <memory>
#include <vector>

namespace db { class Connection; class Catalog; }
namespace i18n { class Translator; }

struct EnderecoVars; // company/U_Endereco.h
class TDataModule;
class TDM_Central;
class TF_Constantes;
class TF_Msg;
class TF_Funcao;
class TDM_Cad1;
class TDM_Fin;
class TDM_Geral;
class TDM_Serv;
class TDM_Truck;
class TDM_Inv;
class TDM_Relat;
class TF_Menu;
class TF_MenuGeral;

class Session {
public:
    explicit Session(const QString& settingsPath);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static Session* current();
    static void setCurrent(Session* s);

    QSettings& settings() { return *settings_; }
    const db::Catalog& catalog() const;
    TDM_Central& central() { return *central_; }
    db::Connection& connection();
    i18n::Translator& translator();

    // Opens the connection of the settings and checks the schema's recorded
    // version: only a schema behind this program is migrated, and only by a
    // role that may change it. The first dataset that needs the server calls
    // it. Throws db::DbError whose message is one line naming what was reached
    // (engine, file or host) and why it failed; never the password.
    void ensureConnected();
    // The database was just copied from a freshly migrated one and nothing
    // has written a key since, so the next connection need not raise the key
    // counters (on a server that check opens every table, a third of a second).
    void skipCounterCheckOnce() { countersAligned_ = true; }
    // True once ensureConnected() succeeded.
    bool connected() const { return connected_; }
    // The program's migrate option: opens the connection and runs the whole
    // migration whatever the recorded version; returns the items applied.
    // Throws db::DbError as ensureConnected() does.
    QStringList migrate();
    // The layouts' version this program records.
    int schemaVersion() const;

    // Created by the login form when it is shown, in this order.
    void createDataModules();
    TDM_Cad1& cad1() { return *cad1_; }
    TDM_Fin& fin() { return *fin_; }
    TDM_Geral& geral() { return *geral_; }
    TDM_Serv& serv() { return *serv_; }
    TDM_Truck& truck() { return *truck_; }
    TDM_Inv& inv() { return *inv_; }
    TDM_Relat& relat() { return *relat_; }
    bool hasDataModules() const { return relat_ != nullptr; }
    // Every shared data module, in the order they are created.
    std::vector<TDataModule*> dataModules();

    TF_Constantes& constantes();
    void createConstantes();
    TF_Funcao& funcao();
    void createFuncao();
    // The message store; created at login.
    TF_Msg& msg();
    void createMsg();
    bool hasMsg() const { return msg_ != nullptr; }

    // The work folder (parent of the per-user scratch folders).
    QString workFolder();
    // The locale whose day and month names the program shows.
    QString regionalLocale();

    // Variables of the company profile and fixed-text units, kept between uses.
    // The profile's are held apart, so that this header needs none of the
    // profile's picture types.
private:
    std::unique_ptr<EnderecoVars> enderecoVars_; // made before the reference to it
public:
    EnderecoVars& endereco;
    EndTextosVars textos;
    // The charge-class picker's last choice (ConceitoNome, ConceitoCodigo).
    FuncaoRotinaVars rotina;

    // The main window and the dispatcher, owned by the login window once it
    // has opened them (null before the login).
    TF_Menu* menu = nullptr;
    TF_MenuGeral* menuGeral = nullptr;

    // Regional separators read at start-up: "," or "." or empty.
    QString SepDecimalWindows;
    QString SepMilharWindows;

    // The program is ending: the event loop is told to quit.
    void Terminate();
    bool terminated() const { return terminated_; }

private:
    std::unique_ptr<QSettings> settings_;
    std::unique_ptr<db::Catalog> catalog_;
    std::unique_ptr<TDM_Central> central_;
    std::unique_ptr<TF_Constantes> constantes_;
    std::unique_ptr<TF_Funcao> funcao_;
    std::unique_ptr<TF_Msg> msg_;
    std::unique_ptr<TDM_Cad1> cad1_;
    std::unique_ptr<TDM_Fin> fin_;
    std::unique_ptr<TDM_Geral> geral_;
    std::unique_ptr<TDM_Serv> serv_;
    std::unique_ptr<TDM_Truck> truck_;
    std::unique_ptr<TDM_Inv> inv_;
    std::unique_ptr<TDM_Relat> relat_;
    bool connected_ = false;
    bool countersAligned_ = false;
    bool terminated_ = false;
};

Session& session();
// Checks every shared data module of the session (see data/UpdateColumnsCheck.h).
void checkUpdateColumns(Session& s);
// The translate call for texts built in code.
QString Tr(const QString& portuguese);
