#include "U_DM_Serv.h"

#include "data/SessionLink.h"
#include "data/Slots.h"
#include "platform/db/Layout.h"

namespace {

QString slotCol(const QString& prefix, int n, const QString& field)
{
    return slot::coluna(prefix, n, field);
}

// The process record. Its last two columns belong to the agenda screen.
db::TableLayout layoutServico()
{
    db::TableLayout t(QStringLiteral("S_Servico"), QStringLiteral("Sv"), QStringLiteral("Sv_Codigo"));
    t.integer(QStringLiteral("Sv_Codigo"))
        .date(QStringLiteral("Sv_Data"))
        .time(QStringLiteral("Sv_Hora"))
        .text(QStringLiteral("Sv_Referencia"))
        .text(QStringLiteral("Sv_NrConhecimento"))
        .text(QStringLiteral("Sv_Tipo"))
        .text(QStringLiteral("Sv_TipoParam"))
        .date(QStringLiteral("Sv_Finaliza"))
        .text(QStringLiteral("Sv_Descricao"))
        .integer(QStringLiteral("Sv_ClienteCod"))
        .text(QStringLiteral("Sv_ClienteFanta"))
        .text(QStringLiteral("Sv_ClienteContato"))
        .text(QStringLiteral("Sv_ClienteRef"))
        .integer(QStringLiteral("Sv_FornCod"))
        .text(QStringLiteral("Sv_FornFanta"))
        .text(QStringLiteral("Sv_FornContato"))
        .text(QStringLiteral("Sv_FornRef"))
        .integer(QStringLiteral("Sv_DespCod"))
        .text(QStringLiteral("Sv_DespFanta"))
        .text(QStringLiteral("Sv_DespContato"))
        .text(QStringLiteral("Sv_DespRef"))
        .real(QStringLiteral("Sv_Peso"))
        .real(QStringLiteral("Sv_Cubagem"))
        .text(QStringLiteral("Sv_TipoCarga"))
        .real(QStringLiteral("Sv_NrVol"))
        .boolean(QStringLiteral("Sv_CargaIMO"))
        .text(QStringLiteral("Sv_TipoVol"))
        .boolean(QStringLiteral("Sv_RecebidaSN"))
        .date(QStringLiteral("Sv_RecebidaDt"))
        .boolean(QStringLiteral("Sv_EntregaSN"))
        .date(QStringLiteral("Sv_EntregaDt"))
        .text(QStringLiteral("Sv_IntegraArea"))
        .text(QStringLiteral("Sv_IntegraModal"))
        .text(QStringLiteral("Sv_IntegraRef"))
        .integer(QStringLiteral("Sv_IntegraCod"))
        .text(QStringLiteral("Sv_Usuario"))
        .date(QStringLiteral("Sv_UsuData"))
        .time(QStringLiteral("Sv_UsuHora"));
    for (int n = 1; n <= 2; ++n) {
        const QString f = QStringLiteral("Sv_FollowUp") + QString::number(n);
        t.date(f + QStringLiteral("Dt")).integer(f + QStringLiteral("UsuCo")).text(f + QStringLiteral("UsuNo"));
    }
    t.text(QStringLiteral("Sv_StatusServico"))
        .text(QStringLiteral("Sv_AgUsuario"))
        .date(QStringLiteral("Sv_AgUsuData"))
        .time(QStringLiteral("Sv_AgUsuHora"))
        .integer(QStringLiteral("Sv_VendCod"))
        .text(QStringLiteral("Sv_VendNome"))
        .integer(QStringLiteral("Sv_CustCod"))
        .text(QStringLiteral("Sv_CustNome"))
        .integer(QStringLiteral("Sv_FilialCod"))
        .text(QStringLiteral("Sv_FilialNome"))
        .integer(QStringLiteral("Sv_CodMaster"))
        .integer(QStringLiteral("Sv_CodDestino"))
        .real(QStringLiteral("Sv_PesoLiquido"))
        .text(QStringLiteral("Sv_LI"));
    for (int n = 1; n <= 4; ++n)
        t.integer(QStringLiteral("Sv_CodVei_") + QString::number(n)).text(QStringLiteral("Sv_PlacaVei_") + QString::number(n));
    for (const char* party : {"Moto", "CliFatura", "Exporta", "Importa", "Remete", "UsuDep"}) {
        const QString p = QStringLiteral("Sv_") + QLatin1String(party);
        t.text(p + QStringLiteral("Nome")).integer(p + QStringLiteral("Cod"));
    }
    t.integer(QStringLiteral("Sv_Transf_CodCota"))
        .text(QStringLiteral("Sv_Transf_RefCota"))
        .text(QStringLiteral("Sv_Incoterm"))
        .date(QStringLiteral("Sv_Operacao"))
        .integer(QStringLiteral("Sv_OrigemCod"))
        .text(QStringLiteral("Sv_OrigemNome"))
        .text(QStringLiteral("Sv_Status"))
        .text(QStringLiteral("Sv_StatusUsu"))
        .date(QStringLiteral("Sv_StatusData"))
        .date(QStringLiteral("Sv_Prontidao"))
        .date(QStringLiteral("Sv_Liberacao"))
        .text(QStringLiteral("Sv_Canal"))
        .memo(QStringLiteral("Sv_Observacao"))
        .text(QStringLiteral("Sv_Complexo"))
        .index({QStringLiteral("Sv_Referencia")})
        // A master's houses, with their codes in the index itself: the
        // reports by a master's date reach a period's houses without
        // reading the process rows.
        .index({QStringLiteral("Sv_CodMaster"), QStringLiteral("Sv_Codigo")})
        .index({QStringLiteral("Sv_CodDestino")})
        // The process search lists one kind in reference or supplier order
        // and shows its first rows before reading the rest.
        .index({QStringLiteral("Sv_TipoParam"), QStringLiteral("Sv_Referencia")})
        .index({QStringLiteral("Sv_TipoParam"), QStringLiteral("Sv_FornFanta")})
        // With the key last the period reports' first page by client reads
        // a long period's rows in the index's order, many of one client
        // included, where PostgreSQL would sort each client's rows.
        .index({QStringLiteral("Sv_TipoParam"), QStringLiteral("Sv_ClienteFanta"), QStringLiteral("Sv_Codigo")})
        .index({QStringLiteral("Sv_TipoParam"), QStringLiteral("Sv_NrConhecimento")})
        // The service results per period find one kind's processes of a month.
        .index({QStringLiteral("Sv_TipoParam"), QStringLiteral("Sv_Data")});
    // ... and by seller or customer, the same way.
    for (const char* nome : {"Sv_VendNome", "Sv_CustNome"})
        t.index({QStringLiteral("Sv_TipoParam"), QLatin1String(nome), QStringLiteral("Sv_Codigo")});
    // The period reports find one kind's processes by each date they offer.
    for (const char* data : {"Sv_FollowUp1Dt", "Sv_FollowUp2Dt", "Sv_Finaliza", "Sv_Operacao"})
        t.index({QStringLiteral("Sv_TipoParam"), QLatin1String(data)});
    // The billing reports compare the kind without regard to case, so they
    // find a period's processes by the date alone.
    for (const char* data : {"Sv_Data", "Sv_Finaliza"})
        t.index({QLatin1String(data)});
    // ... and by the masters or waybills of a period: the kind alone (the key
    // follows it in the index) and the kind with the master.
    t.index({QStringLiteral("Sv_TipoParam")}).index({QStringLiteral("Sv_TipoParam"), QStringLiteral("Sv_CodMaster")});
    // The master search finds masters by the start of a house reference; the
    // houses report by the start of the client's reference; the processes
    // per period also by the start of the waybill number or follow-up status.
    t.searchedByPrefix({QStringLiteral("Sv_Referencia"), QStringLiteral("Sv_ClienteRef"),
                        QStringLiteral("Sv_NrConhecimento"), QStringLiteral("Sv_StatusServico")});
    // The air and sea house lists tell a sibling house taken over by a
    // process by its code.
    t.index({QStringLiteral("Sv_IntegraCod")});
    return t;
}

// Appends the columns of `from` between `first` and `last` (both included), so
// that a copy of a row keeps the types of the original.
void copyColumns(db::TableLayout& to, const db::TableLayout& from, const QString& first, const QString& last)
{
    const int a = from.columnIndex(first);
    const int b = from.columnIndex(last);
    Q_ASSERT(a >= 0 && b >= a);
    for (int i = a; i <= b; ++i)
        to.col(from.columns[size_t(i)].name, from.columns[size_t(i)].type, from.columns[size_t(i)].size);
}

// The copy kept of a deleted process, under the deleted row's own code.
db::TableLayout layoutServicoDel()
{
    const db::TableLayout sv = layoutServico();
    db::TableLayout t(QStringLiteral("S_ServicoDel"), QStringLiteral("Sv"), QStringLiteral("Sv_Codigo"));
    copyColumns(t, sv, QStringLiteral("Sv_Codigo"), QStringLiteral("Sv_Codigo"));
    copyColumns(t, sv, QStringLiteral("Sv_CodMaster"), QStringLiteral("Sv_CodMaster"));
    copyColumns(t, sv, QStringLiteral("Sv_Data"), QStringLiteral("Sv_IntegraCod"));
    copyColumns(t, sv, QStringLiteral("Sv_Observacao"), QStringLiteral("Sv_Observacao"));
    copyColumns(t, sv, QStringLiteral("Sv_Usuario"), QStringLiteral("Sv_FilialNome"));
    copyColumns(t, sv, QStringLiteral("Sv_CodDestino"), QStringLiteral("Sv_CodDestino"));
    // Every column of the process row, the customs channel included: the
    // deletion copies the columns declared here, and the deleted-house view
    // reads the copy through the process query as if it were the live row.
    copyColumns(t, sv, QStringLiteral("Sv_PesoLiquido"), QStringLiteral("Sv_Canal"));
    copyColumns(t, sv, QStringLiteral("Sv_Complexo"), QStringLiteral("Sv_Complexo"));
    t.text(QStringLiteral("Sv_Del_Obs"))
        .text(QStringLiteral("Sv_Del_Usu"))
        .date(QStringLiteral("Sv_Del_Data"))
        .time(QStringLiteral("Sv_Del_Hora"))
        .text(QStringLiteral("Sv_Del_RefMaster"))
        .memo(QStringLiteral("Sv_Del_Outros"));
    // The deleted houses log reads the copies by kind and a period.
    t.index({QStringLiteral("Sv_TipoParam"), QStringLiteral("Sv_Data")})
        .index({QStringLiteral("Sv_TipoParam"), QStringLiteral("Sv_Del_Data")});
    return t;
}

db::TableLayout layoutDocHouse()
{
    db::TableLayout t(QStringLiteral("S_DocHouse"), QStringLiteral("DH"), QStringLiteral("DH_Codigo"));
    t.integer(QStringLiteral("DH_Codigo"))
        .integer(QStringLiteral("DH_HouseCod"))
        .text(QStringLiteral("DH_Nome"))
        .date(QStringLiteral("DH_Data"))
        .text(QStringLiteral("DH_Numero"))
        .text(QStringLiteral("DH_Usuario"))
        .date(QStringLiteral("DH_UsuData"))
        .time(QStringLiteral("DH_UsuHora"))
        .where(QStringLiteral("DH_HouseCod"))
        .index({QStringLiteral("DH_HouseCod")});
    return t;
}

db::TableLayout layoutAvisosHist()
{
    db::TableLayout t(QStringLiteral("S_AvisosHist"), QStringLiteral("Av"), QStringLiteral("Av_Codigo"));
    t.integer(QStringLiteral("Av_Codigo"))
        .integer(QStringLiteral("Av_CodMaster"))
        .integer(QStringLiteral("Av_CodHouse"))
        .integer(QStringLiteral("Av_CodCotacao"))
        .text(QStringLiteral("Av_TipoAviso"));
    for (int n = 1; n <= 3; ++n)
        t.text(QStringLiteral("Av_Data%1Ori").arg(n)).date(QStringLiteral("Av_Data%1").arg(n));
    for (int n = 1; n <= 3; ++n)
        t.text(QStringLiteral("Av_Nome%1Ori").arg(n)).text(QStringLiteral("Av_Nome%1").arg(n));
    t.memo(QStringLiteral("Av_Descricao"))
        .text(QStringLiteral("Av_TipoEnvio"))
        .integer(QStringLiteral("Av_QuantImpressa"))
        .text(QStringLiteral("Av_Usuario"))
        .date(QStringLiteral("Av_UsuData"))
        .time(QStringLiteral("Av_UsuHora"))
        .index({QStringLiteral("Av_CodHouse")});
    return t;
}

db::TableLayout layoutNumero()
{
    db::TableLayout t(QStringLiteral("S_Numero"), QString(), QStringLiteral("Codigo"));
    t.integer(QStringLiteral("Codigo"))
        .integer(QStringLiteral("Numero"))
        .integer(QStringLiteral("Ano"))
        .integer(QStringLiteral("Recibo"))
        .integer(QStringLiteral("Master"))
        .integer(QStringLiteral("Invoice"))
        .integer(QStringLiteral("CotaTruck"))
        // Every yearly number is drawn by incrementing the one row of its year;
        // a second row for the same year would let two workstations hand out the
        // same reference.
        .index({QStringLiteral("Ano")}, true);
    return t;
}

// The notice-to-client screen's scratch table of totals per currency. The
// symbol is as wide as the currency registration's (Mo_Sigla).
db::TableLayout layoutTotal()
{
    db::TableLayout t(QStringLiteral("Total"), QStringLiteral("Tp"), QStringLiteral("Tp_Codi"));
    t.temporary = true;
    t.text(QStringLiteral("Tp_Sigla"))
        .integer(QStringLiteral("Tp_Codi"))
        .real(QStringLiteral("Tp_Total"));
    return t;
}

// The receipt screen's scratch table of the lines it shows: each charge's
// name and currency symbol as wide as their sources (the charge slots and
// open-ended lines, the currency registration).
db::TableLayout layoutReciboLinhas()
{
    db::TableLayout t(QStringLiteral("Recibo"), QStringLiteral("Re"), QStringLiteral("Re_Seq"));
    t.temporary = true;
    t.integer(QStringLiteral("Re_Seq"))
        .text(QStringLiteral("Re_Nome"))
        .real(QStringLiteral("Re_Valor"))
        .text(QStringLiteral("Re_Moeda"))
        .real(QStringLiteral("Re_Taxa"))
        .real(QStringLiteral("Re_Real"));
    return t;
}

db::TableLayout layoutAdicional()
{
    db::TableLayout t(QStringLiteral("S_Adicional"), QStringLiteral("Adc"), QStringLiteral("Adc_Codigo"));
    t.integer(QStringLiteral("Adc_Codigo")).integer(QStringLiteral("Adc_CodServ"));
    const QString p = QStringLiteral("Adc");
    for (int n = 1; n <= 14; ++n)
        t.text(slotCol(p, n, QStringLiteral("Nome")))
            .real(slotCol(p, n, QStringLiteral("VlrOri")))
            .integer(slotCol(p, n, QStringLiteral("Md")))
            .text(slotCol(p, n, QStringLiteral("Pgto")))
            .real(slotCol(p, n, QStringLiteral("Taxa")))
            .real(slotCol(p, n, QStringLiteral("Reais")))
            .date(slotCol(p, n, QStringLiteral("RecDt")))
            .time(slotCol(p, n, QStringLiteral("RecHr")));
    t.text(QStringLiteral("Adc_Usuario"))
        .date(QStringLiteral("Adc_UsuData"))
        .time(QStringLiteral("Adc_UsuHora"))
        .real(QStringLiteral("Adc_AdValoremPorc"));
    for (int n = 1; n <= 14; ++n)
        t.integer(slotCol(p, n, QStringLiteral("CodClasse")));
    t.where(QStringLiteral("Adc_CodServ")).index({QStringLiteral("Adc_CodServ")});
    return t;
}

db::TableLayout layoutAdicionalNew()
{
    db::TableLayout t(QStringLiteral("S_AdicionalNew"), QStringLiteral("Adn"), QStringLiteral("Adn_Codigo"));
    t.integer(QStringLiteral("Adn_Codigo"))
        .integer(QStringLiteral("Adn_CodServ"))
        .integer(QStringLiteral("Adn_CodCobra"))
        .text(QStringLiteral("Adn_NumCobra"))
        .integer(QStringLiteral("Adn_CodRecibo"))
        .text(QStringLiteral("Adn_NumRecibo"))
        .text(QStringLiteral("Adn_Nome"))
        .integer(QStringLiteral("Adn_Classe"))
        .real(QStringLiteral("Adn_Valor"))
        .integer(QStringLiteral("Adn_Moeda"))
        .text(QStringLiteral("Adn_PpCc"))
        .text(QStringLiteral("Adn_CodSap"))
        .text(QStringLiteral("Adn_Usuario"))
        .date(QStringLiteral("Adn_UsuData"))
        .time(QStringLiteral("Adn_UsuHora"))
        .text(QStringLiteral("Adn_Obs"))
        .real(QStringLiteral("Adn_PgReal"))
        .integer(QStringLiteral("Adn_PgMoeda"))
        .real(QStringLiteral("Adn_PgTaxa"))
        .date(QStringLiteral("Adn_PgData"))
        .time(QStringLiteral("Adn_PgHora"))
        .where(QStringLiteral("Adn_CodServ"))
        .index({QStringLiteral("Adn_CodServ")})
        // The notices without receipt find the unpaid lines a notice billed.
        .index({QStringLiteral("Adn_CodCobra")});
    return t;
}

// The billing notice's choice of open-ended lines: one row per line of the
// process, marked and given its rate by the chooser while the notice screen
// lives; created and dropped on the connection, never migrated. The texts
// copied from the line (name, side, notice and receipt numbers) are as wide
// as the line's own columns.
db::TableLayout layoutNewConceito()
{
    db::TableLayout t(QStringLiteral("NewConceito"), QStringLiteral("RanT"), QStringLiteral("RanT_Codigo"));
    t.temporary = true;
    t.integer(QStringLiteral("RanT_Codigo"))
        .integer(QStringLiteral("RanT_CodHouse"))
        .integer(QStringLiteral("RanT_ConceitoCod"))
        .text(QStringLiteral("RanT_ConceitoNome"))
        .real(QStringLiteral("RanT_Valor"))
        .integer(QStringLiteral("RanT_Moeda"))
        .text(QStringLiteral("RanT_OK"))
        .text(QStringLiteral("RanT_PpCc"))
        .integer(QStringLiteral("RanT_CodCobra"))
        .text(QStringLiteral("RanT_NumCobra"))
        .integer(QStringLiteral("RanT_CodRecibo"))
        .text(QStringLiteral("RanT_NumRecibo"))
        .real(QStringLiteral("RanT_PgReal"))
        .integer(QStringLiteral("RanT_PgMoeda"))
        .real(QStringLiteral("RanT_PgTaxa"))
        .date(QStringLiteral("RanT_PgData"))
        .time(QStringLiteral("RanT_PgHora"));
    return t;
}

db::TableLayout layoutCusto()
{
    db::TableLayout t(QStringLiteral("S_Custo"), QStringLiteral("Cus"), QStringLiteral("Cus_Codigo"));
    t.integer(QStringLiteral("Cus_Codigo")).integer(QStringLiteral("Cus_CodServ"));
    const QString p = QStringLiteral("Cus");
    for (int n = 1; n <= 14; ++n)
        t.text(slotCol(p, n, QStringLiteral("Nome")))
            .real(slotCol(p, n, QStringLiteral("VlrOri")))
            .integer(slotCol(p, n, QStringLiteral("Md")))
            .text(slotCol(p, n, QStringLiteral("Pgto")))
            .integer(slotCol(p, n, QStringLiteral("FoCod")))
            .text(slotCol(p, n, QStringLiteral("FoNom")))
            .real(slotCol(p, n, QStringLiteral("Reais")))
            .text(slotCol(p, n, QStringLiteral("OriUsu")))
            .date(slotCol(p, n, QStringLiteral("OriDt")))
            .real(slotCol(p, n, QStringLiteral("Taxa")))
            .text(slotCol(p, n, QStringLiteral("PgtoUsu")))
            .date(slotCol(p, n, QStringLiteral("PgtoDt")))
            .text(slotCol(p, n, QStringLiteral("NrDoc")))
            .date(slotCol(p, n, QStringLiteral("Vencto")))
            .text(slotCol(p, n, QStringLiteral("CancUsu")))
            .date(slotCol(p, n, QStringLiteral("CancDt")));
    t.text(QStringLiteral("Cus_Usuario"))
        .date(QStringLiteral("Cus_UsuData"))
        .time(QStringLiteral("Cus_UsuHora"))
        .memo(QStringLiteral("Cus_Observacao"));
    for (int n = 1; n <= 14; ++n)
        t.integer(slotCol(p, n, QStringLiteral("CodClasse")));
    // The outside accounting system's code is spelt with an underscore.
    for (int n = 1; n <= 14; ++n)
        t.text(slotCol(p, n, QStringLiteral("_CodSAP")));
    for (int n = 1; n <= 14; ++n)
        t.text(slotCol(p, n, QStringLiteral("Status")));
    t.where(QStringLiteral("Cus_CodServ")).index({QStringLiteral("Cus_CodServ")});
    // The cost report by payment date reaches the rows through each slot's date.
    for (int n = 1; n <= 14; ++n)
        t.index({slotCol(p, n, QStringLiteral("PgtoDt"))});
    return t;
}

db::TableLayout layoutCustoNew()
{
    db::TableLayout t(QStringLiteral("S_CustoNew"), QStringLiteral("Csn"), QStringLiteral("Csn_Codigo"));
    t.integer(QStringLiteral("Csn_Codigo"))
        .integer(QStringLiteral("Csn_CodServ"))
        .text(QStringLiteral("Csn_Nome"))
        .integer(QStringLiteral("Csn_Classe"))
        .real(QStringLiteral("Csn_Valor"))
        .integer(QStringLiteral("Csn_Moeda"))
        .text(QStringLiteral("Csn_PpCc"))
        .text(QStringLiteral("Csn_Status"))
        .date(QStringLiteral("Csn_Previsao"))
        .text(QStringLiteral("Csn_ForneNome"))
        .integer(QStringLiteral("Csn_ForneCod"))
        // Carried unchanged; amounts, as their name (taxes) suggests.
        .real(QStringLiteral("Csn_Imp1"))
        .real(QStringLiteral("Csn_Imp2"))
        .real(QStringLiteral("Csn_Imp3"))
        .real(QStringLiteral("Csn_PgtoValor"))
        .integer(QStringLiteral("Csn_PgtoMoeda"))
        .real(QStringLiteral("Csn_PgtoTaxa"))
        .text(QStringLiteral("Csn_PgtoUsu"))
        .date(QStringLiteral("Csn_PgtoData"))
        .time(QStringLiteral("Csn_PgtoHora"))
        .text(QStringLiteral("Csn_CodSap"))
        .text(QStringLiteral("Csn_Usuario"))
        .date(QStringLiteral("Csn_UsuData"))
        .time(QStringLiteral("Csn_UsuHora"))
        .text(QStringLiteral("Csn_Obs"))
        .where(QStringLiteral("Csn_CodServ"))
        .index({QStringLiteral("Csn_CodServ")});
    return t;
}

db::TableLayout layoutCobranca()
{
    db::TableLayout t(QStringLiteral("S_Cobranca"), QStringLiteral("Cob"), QStringLiteral("Cob_Codigo"));
    t.integer(QStringLiteral("Cob_Codigo"))
        .integer(QStringLiteral("Cob_CodServico"))
        .text(QStringLiteral("Cob_Numero"))
        .text(QStringLiteral("Cob_Status"));
    const QString p = QStringLiteral("Cob");
    for (int n = 1; n <= 14; ++n)
        t.real(slotCol(p, n, QStringLiteral("Orig")))
            .integer(slotCol(p, n, QStringLiteral("Md")))
            .real(slotCol(p, n, QStringLiteral("Reais")))
            .real(slotCol(p, n, QStringLiteral("Taxa")));
    t.date(QStringLiteral("Cob_Vencimento"))
        .real(QStringLiteral("Cob_ValorParcial"))
        .real(QStringLiteral("Cob_ValorReter"))
        .real(QStringLiteral("Cob_ValorTotal"))
        .date(QStringLiteral("Cob_DataEmissao"))
        .text(QStringLiteral("Cob_Usuario"))
        .date(QStringLiteral("Cob_UsuData"))
        .time(QStringLiteral("Cob_UsuHora"))
        .integer(QStringLiteral("Cob_NotaFiscalCod"));
    for (const char* tax : {"CS", "PC", "IR", "SS", "OT"}) {
        const QString c = QStringLiteral("Cob_") + QLatin1String(tax);
        t.text(c + QStringLiteral("Nome"))
            .real(c + QStringLiteral("Aliquota"))
            .real(c + QStringLiteral("Base"))
            .real(c + QStringLiteral("Valor"));
    }
    t.real(QStringLiteral("Cob_Adianta"))
        .integer(QStringLiteral("Cob_FilialCod"))
        .text(QStringLiteral("Cob_FilialNome"));
    for (int n = 1; n <= 14; ++n)
        t.text(slotCol(p, n, QStringLiteral("Trib")));
    t.integer(QStringLiteral("Cob_TotalMD"))
        .where(QStringLiteral("Cob_CodServico"))
        .index({QStringLiteral("Cob_CodServico")})
        // The notices of a period, by emission or by due date.
        .index({QStringLiteral("Cob_DataEmissao")})
        .index({QStringLiteral("Cob_Vencimento")});
    return t;
}

db::TableLayout layoutRecibo()
{
    db::TableLayout t(QStringLiteral("S_Recibo"), QStringLiteral("Rc"), QStringLiteral("Rc_Codigo"));
    t.integer(QStringLiteral("Rc_Codigo"))
        .text(QStringLiteral("Rc_NrRecibo"))
        .integer(QStringLiteral("Rc_CodServico"))
        .integer(QStringLiteral("Rc_ClienteCod"))
        .text(QStringLiteral("Rc_ClienteFanta"))
        .text(QStringLiteral("Rc_ClienteRazao"));
    const QString p = QStringLiteral("Rc");
    for (int n = 1; n <= 14; ++n)
        t.text(slotCol(p, n, QStringLiteral("Nome")))
            .real(slotCol(p, n, QStringLiteral("Valor")))
            .integer(slotCol(p, n, QStringLiteral("Moeda")))
            .real(slotCol(p, n, QStringLiteral("Taxa")))
            .real(slotCol(p, n, QStringLiteral("Real")));
    t.text(QStringLiteral("Rc_Cheque"))
        .text(QStringLiteral("Rc_Banco"))
        .real(QStringLiteral("Rc_VlRecibo"))
        .date(QStringLiteral("Rc_Pagamento"))
        .real(QStringLiteral("Rc_VlParcial"))
        .real(QStringLiteral("Rc_Arredonda"))
        .real(QStringLiteral("Rc_VlTotal"))
        .boolean(QStringLiteral("Rc_DepCC"))
        .boolean(QStringLiteral("Rc_Documento"))
        .text(QStringLiteral("Rc_Usuario"))
        .date(QStringLiteral("Rc_UsuData"))
        .time(QStringLiteral("Rc_UsuHora"))
        .real(QStringLiteral("Rc_ValorCheque"))
        .real(QStringLiteral("Rc_Dinheiro"))
        .text(QStringLiteral("Rc_Empresa"))
        .date(QStringLiteral("Rc_DepCCData"))
        .text(QStringLiteral("Rc_CancUsu"))
        .date(QStringLiteral("Rc_CancData"))
        .time(QStringLiteral("Rc_CancHora"))
        .text(QStringLiteral("Rc_DepBcoNome"))
        .integer(QStringLiteral("Rc_DepBcoCod"))
        .real(QStringLiteral("Rc_Retencao"))
        .real(QStringLiteral("Rc_Adianta"))
        .real(QStringLiteral("Rc_Imposto"));
    for (const char* tax : {"CS", "PC", "IR", "SS", "OT"}) {
        const QString c = QStringLiteral("Rc_") + QLatin1String(tax);
        t.text(c + QStringLiteral("Nome")).real(c + QStringLiteral("Valor"));
    }
    // Added after the older columns: a receipt of 0 the user confirmed (a
    // live receipt, not a cancelled one).
    t.integer(QStringLiteral("Rc_TotalMD"))
        .boolean(QStringLiteral("Rc_ValorZero"))
        .index({QStringLiteral("Rc_CodServico")})
        // The consolidation gathers a period of payments without reading every receipt.
        .index({QStringLiteral("Rc_Pagamento")})
        // The issued receipts of a period of deposits.
        .index({QStringLiteral("Rc_DepCCData")});
    return t;
}

db::TableLayout layoutAdianta()
{
    db::TableLayout t(QStringLiteral("S_Adianta"), QStringLiteral("Adt"), QStringLiteral("Adt_Codigo"));
    t.integer(QStringLiteral("Adt_Codigo"))
        .integer(QStringLiteral("Adt_CodServico"))
        .integer(QStringLiteral("Adt_CodCobra"))
        .integer(QStringLiteral("Adt_CodRecibo"))
        .date(QStringLiteral("Adt_Data"))
        .real(QStringLiteral("Adt_ValorOrig"))
        .integer(QStringLiteral("Adt_Moeda"))
        .real(QStringLiteral("Adt_Taxa"))
        .real(QStringLiteral("Adt_ValorReais"))
        .text(QStringLiteral("Adt_Banco"))
        .text(QStringLiteral("Adt_Cheque"))
        .boolean(QStringLiteral("Adt_DebCC"))
        .text(QStringLiteral("Adt_Obs"))
        .text(QStringLiteral("Adt_Usuario"))
        .date(QStringLiteral("Adt_UsuData"))
        .time(QStringLiteral("Adt_UsuHora"))
        .index({QStringLiteral("Adt_CodServico")});
    return t;
}

// The catalog's copy of a layout (the one the schema was built from).
} // namespace

QStringList TDM_Serv::agendaColumns()
{
    return {QStringLiteral("Sv_Observacao"),    QStringLiteral("Sv_FollowUp1Dt"),   QStringLiteral("Sv_FollowUp1UsuCo"),
            QStringLiteral("Sv_FollowUp1UsuNo"), QStringLiteral("Sv_FollowUp2Dt"),   QStringLiteral("Sv_FollowUp2UsuCo"),
            QStringLiteral("Sv_FollowUp2UsuNo"), QStringLiteral("Sv_StatusServico"), QStringLiteral("Sv_AgUsuario"),
            QStringLiteral("Sv_AgUsuData"),      QStringLiteral("Sv_AgUsuHora"),     QStringLiteral("Sv_Complexo")};
}

TDM_Serv::TDM_Serv() : TDataModule(QStringLiteral("DM_Serv"))
{
    db::Connection* conn = &data::connection();

    // Processes.
    {
        const db::TableLayout& sv = declared(QStringLiteral("S_Servico"));
        db::UpdateSql::Options o;
        // The observations and the complexity grade are the agenda's alone.
        for (const QString& c : sv.columnNames())
            if (c.compare(QStringLiteral("Sv_Observacao"), Qt::CaseInsensitive) != 0
                && c.compare(QStringLiteral("Sv_Complexo"), Qt::CaseInsensitive) != 0)
                o.only << c;
        // The follow-up and agenda-stamp columns are saved by the agenda screen on
        // its own; a process editor that was open meanwhile holds stale copies of
        // them and would put the old follow-up back when it saves. They are still
        // inserted, so a new process starts with whatever the editor gave it.
        for (const QString& c : agendaColumns())
            if (o.only.contains(c, Qt::CaseInsensitive))
                o.modifyExclude << c;
        upServ.setLayout(sv, o);
    }
    qyServ.setObjectName(QStringLiteral("qyServ"));
    qyServ.SQL << QStringLiteral("SELECT * from S_Servico");
    usePattern(qyServ, upServ, QStringLiteral("Sv_Codigo"), QStringLiteral("dbo.S_Servico"), &DS_Serv, &ModoServ);

    // The agenda saves its twelve columns of an existing process and nothing else.
    {
        db::UpdateSql::Options o;
        o.only = agendaColumns();
        o.noDelete = true;
        upAgenda.setLayout(declared(QStringLiteral("S_Servico")), o);
        // A process is only ever created by its editor: an insert through the
        // agenda finds no statement and fails as an update error.
        upAgenda.InsertSQL.clear();
    }
    qyAgenda.setObjectName(QStringLiteral("qyAgenda"));
    qyAgenda.SQL << QStringLiteral("SELECT * from S_Servico") << QString() << QStringLiteral("--dinamica");
    usePattern(qyAgenda, upAgenda, QStringLiteral("Sv_Codigo"), QString(), &DS_Agenda, &ModoAgenda);
    qyAgenda.afterDelete = nullptr;

    // Yearly counters: the numbering routines post their changes; rows are never
    // deleted, so anything still cached goes out before a delete instead.
    upServNr.setLayout(declared(QStringLiteral("S_Numero")));
    qyServNr.setObjectName(QStringLiteral("qyServNr"));
    qyServNr.SQL << QStringLiteral("SELECT * from S_Numero");
    usePattern(qyServNr, upServNr, QStringLiteral("Codigo"), QStringLiteral("dbo.S_Numero"));
    qyServNr.afterDelete = nullptr;
    qyServNr.beforeDelete = applyAndCommit;

    upDocHou.setLayout(declared(QStringLiteral("S_DocHouse")));
    qyDocHou.setObjectName(QStringLiteral("qyDocHou"));
    qyDocHou.SQL << QStringLiteral("SELECT * from S_DocHouse");
    usePattern(qyDocHou, upDocHou, QStringLiteral("DH_Codigo"), QStringLiteral("dbo.S_DocHouse"), &DS_DocHou, &ModoDocHou);

    upAvHist.setLayout(declared(QStringLiteral("S_AvisosHist")));
    qyAvHist.setObjectName(QStringLiteral("qyAvHist"));
    qyAvHist.SQL << QStringLiteral("SELECT * from S_AvisosHist");
    usePattern(qyAvHist, upAvHist, QStringLiteral("Av_Codigo"), QStringLiteral("dbo.S_AvisosHist"), &DS_AvHist);

    // The copy of a deleted process keeps the code the caller copied from it.
    upDelServ.setLayout(declared(QStringLiteral("S_ServicoDel")));
    qyDelServ.setObjectName(QStringLiteral("qyDelServ"));
    qyDelServ.SQL << QStringLiteral("SELECT * From S_ServicoDel");
    usePattern(qyDelServ, upDelServ, QStringLiteral("Sv_Codigo"), QString(), &DS_DelServ);

    // The caller creates the scratch table and writes the statement; rows are
    // thrown away with the table, never deleted one by one.
    {
        db::UpdateSql::Options o;
        o.noDelete = true;
        upTotal.setLayout(declared(QStringLiteral("Total")), o);
    }
    qyTotal.setObjectName(QStringLiteral("qyTotal"));
    usePattern(qyTotal, upTotal, QStringLiteral("Tp_Codi"), QString());
    qyTotal.afterDelete = nullptr;
    qyTotal.beforeDelete = applyAndCommit;

    // Charge and cost lines.
    // The receipt marks of each slot (the local amount, the received date and
    // time) are written by the receipt, its cancellation and the special
    // write-off as marks of their own; a charges editor holding an older copy
    // of the row must not post them back.
    {
        db::UpdateSql::Options o;
        for (int n = 1; n <= 14; ++n)
            for (const char* c : {"Reais", "RecDt", "RecHr"})
                o.modifyExclude << slotCol(QStringLiteral("Adc"), n, QLatin1String(c));
        upAdicional.setLayout(declared(QStringLiteral("S_Adicional")), o);
    }
    qyAdicional.setObjectName(QStringLiteral("qyAdicional"));
    qyAdicional.SQL << QString() << QStringLiteral("SELECT * from S_Adicional");
    usePattern(qyAdicional, upAdicional, QStringLiteral("Adc_Codigo"), QStringLiteral("dbo.S_Adicional"), &DS_Adicional,
               &ModoAdicional);

    // The billing and receipt marks of a line belong to the notice and the
    // receipt, which write them as marks of their own; the line editor never
    // posts them.
    {
        db::UpdateSql::Options o;
        for (const char* c : {"CodCobra", "NumCobra", "CodRecibo", "NumRecibo", "PgReal", "PgMoeda", "PgTaxa",
                              "PgData", "PgHora"})
            o.modifyExclude << QStringLiteral("Adn_") + QLatin1String(c);
        upAdcNew.setLayout(declared(QStringLiteral("S_AdicionalNew")), o);
    }
    qyAdcNew.setObjectName(QStringLiteral("qyAdcNew"));
    qyAdcNew.SQL << QStringLiteral("SELECT * from S_AdicionalNew");
    usePattern(qyAdcNew, upAdcNew, QStringLiteral("Adn_Codigo"), QStringLiteral("dbo.S_AdicionalNew"), &DS_AdcNew,
               &ModoAdcNew);

    upCusto.setLayout(declared(QStringLiteral("S_Custo")));
    qyCusto.setObjectName(QStringLiteral("qyCusto"));
    qyCusto.SQL << QStringLiteral("select * from S_Custo");
    usePattern(qyCusto, upCusto, QStringLiteral("Cus_Codigo"), QStringLiteral("dbo.S_Custo"), &DS_Custo, &ModoCusto);

    {
        // A row's payment is written by the payment and its cancellation alone,
        // each only where it still holds: an older copy of the row saved from
        // the grid never puts an undone payment back nor undoes a new one.
        db::UpdateSql::Options o;
        for (const char* c : {"Csn_PgtoValor", "Csn_PgtoMoeda", "Csn_PgtoTaxa", "Csn_PgtoUsu", "Csn_PgtoData",
                              "Csn_PgtoHora"})
            o.modifyExclude << QLatin1String(c);
        upCusServNew.setLayout(declared(QStringLiteral("S_CustoNew")), o);
    }
    qyCusServNew.setObjectName(QStringLiteral("qyCusServNew"));
    qyCusServNew.SQL << QStringLiteral("SELECT * from S_CustoNew");
    usePattern(qyCusServNew, upCusServNew, QStringLiteral("Csn_Codigo"), QStringLiteral("dbo.S_CustoNew"),
               &DS_CusServNew, &ModoCusServNew);

    // Billing notices, receipts and advances; the screens always replace these
    // placeholder statements before opening.
    {
        // A notice's marks are written where they are decided (its
        // cancellation, the Nota Fiscal issued for it), never posted from a
        // copy of the list: an older copy can never put them back.
        db::UpdateSql::Options o;
        o.modifyExclude << QStringLiteral("Cob_Status") << QStringLiteral("Cob_NotaFiscalCod");
        upCobra.setLayout(declared(QStringLiteral("S_Cobranca")), o);
    }
    qyCobra.setObjectName(QStringLiteral("qyCobra"));
    qyCobra.SQL << QStringLiteral("select * from S_Cobranca") << QStringLiteral("--dinamica");
    usePattern(qyCobra, upCobra, QStringLiteral("Cob_Codigo"), QStringLiteral("dbo.S_Cobranca"), &DS_Cobra);

    // A receipt is issued through this query; its cancellation (the total to 0
    // and the cancel stamp) is written on its own, and an older copy of the
    // receipt must not undo it.
    {
        db::UpdateSql::Options o;
        for (const char* c : {"Rc_VlTotal", "Rc_CancUsu", "Rc_CancData", "Rc_CancHora"})
            o.modifyExclude << QLatin1String(c);
        upRecibo.setLayout(declared(QStringLiteral("S_Recibo")), o);
    }
    qyRecibo.setObjectName(QStringLiteral("qyRecibo"));
    qyRecibo.SQL << QStringLiteral("select * from S_recibo") << QStringLiteral("--dinamica");
    usePattern(qyRecibo, upRecibo, QStringLiteral("Rc_Codigo"), QStringLiteral("dbo.S_Recibo"), &DS_Recibo);

    upAdianta.setLayout(declared(QStringLiteral("S_Adianta")));
    qyAdianta.setObjectName(QStringLiteral("qyAdianta"));
    qyAdianta.SQL << QStringLiteral("--select * from S_Adianta") << QStringLiteral("dinamica");
    usePattern(qyAdianta, upAdianta, QStringLiteral("Adt_Codigo"), QStringLiteral("dbo.S_Adianta"), &DS_Adianta,
               &ModoAdianta);

    // Queries whose statements the numbering batches and the billing screens write.
    qyBusca.setObjectName(QStringLiteral("qyBusca"));
    qyBusca.setConnection(conn);
    qyRan.setObjectName(QStringLiteral("qyRan"));
    qyRan.setConnection(conn);
    DS_Ran.setDataSet(&qyRan);
}

void TDM_Serv::declareLayouts(db::Catalog& catalog)
{
    catalog.add(layoutServico());
    catalog.add(layoutServicoDel());
    catalog.add(layoutDocHouse());
    catalog.add(layoutAvisosHist());
    catalog.add(layoutNumero());
    catalog.add(layoutTotal());
    catalog.add(layoutReciboLinhas());
    catalog.add(layoutAdicional());
    catalog.add(layoutAdicionalNew());
    catalog.add(layoutNewConceito());
    catalog.add(layoutCusto());
    catalog.add(layoutCustoNew());
    catalog.add(layoutCobranca());
    catalog.add(layoutRecibo());
    catalog.add(layoutAdianta());
}
