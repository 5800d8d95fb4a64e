#pragma once
// The process data module: the process record and everything hung on it (its
// agenda, documents, notices history, deleted copies, yearly counters, the
// totals scratch table, charge and cost lines, billing notices, receipts and
// advances).
#include "data/DataModule.h"

namespace db { class Catalog; }

class TDM_Serv : public TDataModule {
    Q_OBJECT
public:
    TDM_Serv();

    // The table layouts this module owns.
    static void declareLayouts(db::Catalog& catalog);

    // Processes (S_Servico).
    db::Query qyServ;
    db::UpdateSql upServ;
    db::DataSource DS_Serv;
    QString ModoServ;

    // The agenda columns of the same rows.
    db::Query qyAgenda;
    db::UpdateSql upAgenda;
    db::DataSource DS_Agenda;
    QString ModoAgenda;

    // Yearly counters (S_Numero); only the numbering routines use it.
    db::Query qyServNr;
    db::UpdateSql upServNr;

    // Documents of a process (S_DocHouse).
    db::Query qyDocHou;
    db::UpdateSql upDocHou;
    db::DataSource DS_DocHou;
    QString ModoDocHou;

    // Notices sent about a process (S_AvisosHist).
    db::Query qyAvHist;
    db::UpdateSql upAvHist;
    db::DataSource DS_AvHist;

    // Copies of deleted processes (S_ServicoDel).
    db::Query qyDelServ;
    db::UpdateSql upDelServ;
    db::DataSource DS_DelServ;

    // The caller's scratch table of totals (#Total).
    db::Query qyTotal;
    db::UpdateSql upTotal;

    // Charge slots (S_Adicional) and further charge lines (S_AdicionalNew).
    db::Query qyAdicional;
    db::UpdateSql upAdicional;
    db::DataSource DS_Adicional;
    QString ModoAdicional;

    db::Query qyAdcNew;
    db::UpdateSql upAdcNew;
    db::DataSource DS_AdcNew;
    QString ModoAdcNew;

    // Cost slots (S_Custo) and further cost lines (S_CustoNew).
    db::Query qyCusto;
    db::UpdateSql upCusto;
    db::DataSource DS_Custo;
    QString ModoCusto;

    db::Query qyCusServNew;
    db::UpdateSql upCusServNew;
    db::DataSource DS_CusServNew;
    QString ModoCusServNew;

    // Billing notices (S_Cobranca), receipts (S_Recibo) and advances (S_Adianta).
    db::Query qyCobra;
    db::UpdateSql upCobra;
    db::DataSource DS_Cobra;

    db::Query qyRecibo;
    db::UpdateSql upRecibo;
    db::DataSource DS_Recibo;

    db::Query qyAdianta;
    db::UpdateSql upAdianta;
    db::DataSource DS_Adianta;
    QString ModoAdianta;

    // General-purpose queries whose statements the callers write.
    db::Query qyBusca;
    db::Query qyRan;
    db::DataSource DS_Ran;

    // The columns that qyAgenda writes, in its statements' order.
    static QStringList agendaColumns();
};
