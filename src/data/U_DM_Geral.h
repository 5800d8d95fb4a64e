#pragma once
// The general data module: users and their rights, the ports a user may see,
// contact e-mails, the clients' bank data, the daily exchange rates, the
// payment-rate scratch table, and the general-purpose queries every screen
// fills with its own statements (qyChama is the result set of the lookups).
#include "data/DataModule.h"

namespace db { class Catalog; }

class TDM_Geral : public TDataModule {
    Q_OBJECT
public:
    TDM_Geral();

    // The table layouts this module owns.
    static void declareLayouts(db::Catalog& catalog);

    // Users.
    // The start of every statement that fills qySenha: every column of the
    // user row except the password of his mail server, which no screen here
    // shows or edits; "Sen_AuthPassSet" (1 or 0) says whether it is stored.
    static QString selectSenha();
    db::Query qySenha;
    db::UpdateSql upSenha;
    db::DataSource DS_Senha;
    QString ModoSenha;

    // Ports a user may see besides his own branch.
    db::Query qySenPor;
    db::UpdateSql upSenPor;
    db::DataSource DS_SenPor;

    // A user's rights (one row per user).
    db::Query qySenNivel;
    db::UpdateSql upSenNivel;
    db::DataSource DS_SenNivel;
    QString ModoSenNivel;

    // Rights profiles.
    db::Query qyPerfil;
    db::UpdateSql upPerfil;
    db::DataSource DS_Perfil;
    QString ModoPerfil;

    // Contact e-mails (the users' rows among them).
    // Opens `q` (this qyEmail or TDM_Cad1's) on the rows of one owner: its
    // code and its kind ("Cliente", "Senhas", ...).
    static void abreEmailsDono(db::Query& q, int codigo, const QString& tabela);
    db::Query qyEmail;
    db::UpdateSql upEmail;
    db::DataSource DS_Email;

    // Bank data of a client.
    db::Query qyCliBco;
    db::UpdateSql upCliBco;
    db::DataSource DS_CliBco;
    QString ModoCliBco;

    // Dates of the daily exchange rates and the rates of each date.
    db::Query qyTaxas;
    db::UpdateSql upTaxas;
    db::DataSource DS_Taxas;
    QString ModoTaxas;

    db::Query qyTxDet;
    db::UpdateSql upTxDet;
    db::DataSource DS_TxDet;

    // The cost-payment screens' temporary table of payment rates (#NewTxPgto).
    db::Query qyTxNew;
    db::UpdateSql UpTxNew;
    db::DataSource DS_TxNew;

    // General-purpose queries; the screens write the statements.
    db::Query qyChama;
    db::DataSource DS_Chama;
    db::Query qyBusca;
    db::Query qyMostra;
    db::DataSource DS_Mostra;
    db::Query qyPesq;
    db::DataSource DS_Pesq;
    db::Query qyRec1;
    db::DataSource DS_Rec1;
    db::Query qyRec2;
    db::DataSource DS_Rec2;
    db::Query qyHou;
};
