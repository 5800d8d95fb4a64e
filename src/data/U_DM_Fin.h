#pragma once
// The finance data module: bank movements and the receipts consolidated into a
// deposit, the Nota Fiscal with its lines and series parameters, the shared row
// of document counters, the result sheets of masters and processes with their
// rates, and the client commissions of a process.
#include "data/DataModule.h"

namespace db { class Catalog; }

class TDM_Fin : public TDataModule {
    Q_OBJECT
public:
    TDM_Fin();

    // The table layouts this module owns.
    static void declareLayouts(db::Catalog& catalog);

    // Bank account movements; a save must find the stamp it read.
    db::Query qyCcBco;
    db::UpdateSql upCcBco;
    db::DataSource DS_CcBco;

    db::Query qyNFGer;
    db::UpdateSql upNFGer;
    db::DataSource DS_NFGer;
    QString ModoNFGer;

    db::Query qyNFGDet;
    db::UpdateSql upNFGDet;
    db::DataSource DS_NFGDet;

    db::Query qyNFPar;
    db::UpdateSql upNFPar;
    db::DataSource DS_NFPar;
    QString ModoNFPar;

    // The counters row shared with the sibling programs; no data source.
    db::Query qyNrMaritimo;
    db::UpdateSql upNrMaritimo;

    // Receipts of a bank consolidation; the caller gives the key.
    db::Query qyBcoRec;
    db::UpdateSql upBcoRec;
    db::DataSource DS_BcoRecibo;

    db::Query qyCost;
    db::UpdateSql upCost;
    db::DataSource DS_Cost;
    QString ModoCost;

    db::Query qyTxCost;
    db::UpdateSql upTxCost;
    db::DataSource DS_TxCost;
    QString ModoTxCost;

    db::Query qyComi;
    db::UpdateSql upComi;
    db::DataSource DS_Comi;
    QString ModoComi;

    db::Query qyCServ;
    db::UpdateSql upCServ;
    db::DataSource DS_CServ;
    QString ModoCServ;

    db::Query qyTxCServ;
    db::UpdateSql upTxCServ;
    db::DataSource DS_TxCServ;
    QString ModoTxCServ;

    // Bank accounts, read only.
    db::Query qyBanco;
    db::DataSource DS_Banco;

    // General-purpose queries whose statements the screens write.
    db::Query qyMostra;
    db::DataSource DS_Mostra;
    db::Query qyBusca;
    // Selected master columns for the master result sheet; written directly.
    db::Query qyMaster;
    db::DataSource DS_Master;
};
