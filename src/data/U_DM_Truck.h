#pragma once
// The trucking data module: one live query per table of a trucking master and
// its satellites, the truck quotations, and the general queries the trucking,
// report and quotation screens write their own statements into.
#include "data/DataModule.h"

namespace db { class Catalog; }

// The order of a quotation's goods lines: by their line number, which the
// table keeps as text ("Order by " + this).
extern const char* const kOrdemItensCotacao;

class TDM_Truck : public TDataModule {
    Q_OBJECT
public:
    TDM_Truck();

    // The table layouts this module owns.
    static void declareLayouts(db::Catalog& catalog);

    // Trucking masters; the master-number routine writes Mat_RefMaster.
    db::Query qyMaster;
    db::UpdateSql upMaster;
    db::DataSource DS_Master;
    QString ModoMaster;

    // Destinations of a master.
    db::Query qyDestino;
    db::UpdateSql upDestino;
    db::DataSource DS_Destino;
    QString ModoDestino;

    // Goods lines of a house.
    db::Query qyItens;
    db::UpdateSql upItens;
    db::DataSource DS_Itens;
    QString ModoItens;

    // NCM codes of a goods line.
    db::Query qyNCM;
    db::UpdateSql upNCM;
    db::DataSource DS_NCM;
    QString ModoNCM;

    // National and international road waybills of a house.
    db::Query qyTrHoNac;
    db::UpdateSql upTrHoNac;
    db::DataSource DS_TrHoNac;
    QString ModoTrHoNac;

    db::Query qyTrHoInt;
    db::UpdateSql upTrHoInt;
    db::DataSource DS_TrHoInt;
    QString ModoTrHoInt;

    // Vehicles and drivers of a master.
    db::Query qyTrVei;
    db::UpdateSql upTrVei;
    db::DataSource DS_TrVei;
    QString ModoTrVei;

    // Slot costs of a master; the edit guard compares their stamp.
    db::Query qyCusMas;
    db::UpdateSql upCusMas;
    db::DataSource DS_CusMas;
    QString ModoCusMas;

    // Further cost lines of a master; guarded the same way.
    db::Query qyCusMasNew;
    db::UpdateSql upCusMasNew;
    db::DataSource DS_CusMasNew;
    QString ModoCusMasNew;

    // Documents and containers of a master.
    db::Query qyDocMas;
    db::UpdateSql UpDocMas;
    db::DataSource DS_DocMas;
    QString ModoDocMas;

    db::Query qyCntr;
    db::UpdateSql upCntr;
    db::DataSource DS_Cntr;
    QString ModoCntr;

    // Truck quotations: the quotation, its goods, its cost and charge slots.
    db::Query qyCotaTru;
    db::UpdateSql upCotaTru;
    db::DataSource DS_CotaTru;
    QString ModoCotaTru;

    db::Query qyCTItem;
    db::UpdateSql upCTItem;
    db::DataSource DS_CTItem;
    QString ModoCTItem;

    db::Query qyCTCusto;
    db::UpdateSql upCTCusto;
    db::DataSource DS_CTCusto;
    QString ModoCTCusto;

    db::Query qyCTTaxa;
    db::UpdateSql upCTTaxa;
    db::DataSource DS_CTTaxa;
    QString ModoCTTaxa;

    // General-purpose queries whose statements the callers write.
    db::Query qyPesq;
    db::DataSource DS_Pesq;
    db::Query qyMostra;
    db::DataSource DS_Mostra;
    db::Query qyCTRel;
    db::DataSource DS_CTRel;
};
