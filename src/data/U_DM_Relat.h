#pragma once
// The report data module: the result queries of the period reports. Each
// report's filter screen writes the statement; the module has no code.
#include "data/DataModule.h"

namespace db { class Catalog; }

class TDM_Relat : public TDataModule {
    Q_OBJECT
public:
    TDM_Relat();

    // The table layouts this module owns (none: it only reads).
    static void declareLayouts(db::Catalog& catalog);

    db::Query qyRecAberto;
    db::DataSource DS_RecAbeto;
    db::Query qyRecEmi;
    db::DataSource DS_RecEmi;
    db::Query qyNDEmitida;
    db::DataSource DS_NDEmitida;
    db::Query qyNDAbe;
    db::DataSource DS_NDAbe;
    db::Query qyCobra;
    db::DataSource DS_Cobra;
    db::Query qyServ;
    db::DataSource DS_Serv;
    db::Query qyBusca;
    db::Query qyComiCli;
    db::DataSource DS_ComiCli;
    db::Query qyRank;
    db::DataSource DS_Rank;
    db::Query qySea;
    db::DataSource DS_Sea;
    db::Query qyAir;
    db::DataSource DS_Air;
    db::Query qyCota;
    db::DataSource DS_Cota;
    db::Query qyResult;
    db::DataSource DS_Result;
};
