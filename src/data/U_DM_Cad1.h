#pragma once
// The registration data module: for every registration table, the login log
// and the contact e-mails, the query through which all screens read and write
// it, its update statements and its data source.
#include "data/DataModule.h"

namespace db { class Catalog; }

class TDM_Cad1 : public TDataModule {
    Q_OBJECT
public:
    TDM_Cad1();

    // The table layouts this module owns.
    static void declareLayouts(db::Catalog& catalog);

    // Contact address book.
    db::Query qyAgenda;
    db::UpdateSql upAgenda;
    db::DataSource DS_Agenda;
    QString ModoAgenda;

    // Login log.
    db::Query qyLogSen;
    db::UpdateSql upLogSen;
    db::DataSource DS_LogSen;

    // Currencies.
    db::Query qyMoeda;
    db::UpdateSql upMoeda;
    db::DataSource DS_Moeda;
    QString ModoMoeda;
    // Reopens qyMoeda on the currencies still in use, by symbol: those a
    // new value may be given in.
    void AbreMoedasAtivas();

    // Suppliers.
    db::Query qyForn;
    db::UpdateSql upForn;
    db::DataSource DS_Forn;
    QString ModoForn;

    // Clients: the whole row, and the notes columns.
    db::Query qyCliente;
    db::UpdateSql upCliente;
    db::DataSource DS_Cliente;
    QString ModoCliente;

    db::Query qyCliMe;
    db::UpdateSql upCliMe;
    db::DataSource DS_CliMe;
    QString ModoCliMe;

    // Countries: the row, and the flag picture.
    db::Query qyBandeira;
    db::UpdateSql upBandeira;
    db::DataSource DS_Bandeira;
    QString ModoBandeira;

    db::Query qyBandMe;
    db::UpdateSql upBandMe;
    db::DataSource DS_BandMe;

    // Cities.
    db::Query qyCidade;
    db::UpdateSql upCidade;
    db::DataSource DS_Cidade;
    QString ModoCidade;

    // Sellers.
    db::Query qyVendedor;
    db::UpdateSql upVendedor;
    db::DataSource DS_Vendedor;
    QString ModoVendedor;

    // Contact e-mails.
    db::Query qyEmail;
    db::UpdateSql upEmail;
    db::DataSource DS_Email;
    QString ModoEmail;

    // Drivers: the row, and the agenda.
    db::Query qyMotorista;
    db::UpdateSql upMotorista;
    db::DataSource DS_Motorista;
    QString ModoMotorista;

    db::Query qyMotAg;
    db::UpdateSql upMotAg;
    db::DataSource DS_MotAg;
    QString ModoMotAg;

    // Vehicles: the row, and the agenda.
    db::Query qyVeiculo;
    db::UpdateSql upVeiculo;
    db::DataSource DS_Veiculo;
    QString ModoVeiculo;

    db::Query qyVeiAg;
    db::UpdateSql upVeiAg;
    db::DataSource DS_VeiAg;
    QString ModoVeiAg;

    // Vehicle types.
    db::Query qyTpVei;
    db::UpdateSql upTpVei;
    db::DataSource DS_TpVei;
    QString ModoTpVei;

    // Goods descriptions.
    db::Query qyMerca;
    db::UpdateSql upMerca;
    db::DataSource DS_Merca;
    QString ModoMerca;

    // Kinds of packaging.
    db::Query qyEmbala;
    db::UpdateSql upEmbala;
    db::DataSource DS_Embala;
    QString ModoEmbala;

    // Terminals.
    db::Query qyTerminal;
    db::UpdateSql upTerminal;
    db::DataSource DS_Terminal;
    QString ModoTerminal;

    // Ports and places (also the company's branches).
    db::Query qyPorto;
    db::UpdateSql upPorto;
    db::DataSource DS_Porto;
    QString ModoPorto;

    // Charge and cost classes, and the ports a class applies to.
    db::Query qyOutClas;
    db::UpdateSql upOutClas;
    db::DataSource DS_OutClas;
    QString ModoOutClas;

    db::Query qyOutPor;
    db::UpdateSql upOutPor;
    db::DataSource DS_OutPor;

    // Change-history rows (read only) and a general-purpose query.
    db::Query qyChange;
    db::DataSource DS_Change;
    db::Query qyBusca;
};
