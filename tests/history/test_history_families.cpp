// The registration-and-document, client, deleted-record, master-and-quotation
// and house families of the change history: the rows their writers make from
// a row being edited, on both engines.
#include "support/HistoryProbe.h"
#include "support/TestSession.h"

#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "history/HistoryKeys.h"
#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "data/U_DM_Cad1.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The line a writer stores when it finds no field changed. A save without changes still leaves a
// history row, which is different from writing none.
const QString kSemAlteracao = u"*** Salvar Sem Alteração"_s;

// Checks the memo lines that the history writers derive from a row under edit. Most tests go
// through grava(): it stores a row, opens it on the session's own query, changes fields without
// posting, calls the writer and reads back the newest memo. The writers find the old and new
// values in that query, so a test must pass the query its unit uses. Labels, currencies and trips
// depend on the session's language and constants, which tests set before the call. History rows
// pile up within a test, so results are read from the end.
class HistoryFamiliesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts.loginStores();
        ts.fixClock(QDateTime(QDate(2026, 5, 6), QTime(14, 30, 15)));
        ts.session().constantes().ENome = u"MARIA"_s;
        // Codes 1 and 2 are the currencies that exist here. The tests use 7, 8 and 99 as codes
        // with no currency behind them.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Nome) VALUES (1, 'R$', 'Real')"_s);
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Nome) VALUES (2, 'US$', 'Dolar')"_s);
        history::install(&servico);
    }
    void TearDown() override
    {
        // Puts the language back for tests that switched it, then withdraws the service while the
        // fixture's members still exist.
        idioma(0);
        history::install(nullptr);
    }

    db::Connection& conn() { return ts.session().connection(); }

    void idioma(int indice)
    {
        // The language is held in two places with different bases: the translator counts from 0,
        // the constant is text counting from 1. Index 2 is stored as "3", and both must move
        // together.
        ts.session().translator().setLanguage(indice);
        ts.session().constantes().EdTraducao = QString::number(indice + 1);
    }

    QStringList memos(const QString& tabela, const QString& unit)
    {
        return testsupport::memosHistorico(conn(), tabela, unit);
    }

    // A row of `tabela` (key column `chave` = 1) whose fields go from the
    // `antes` values to the `depois` values while `q` edits it; the lines of
    // the row the writer then makes under `gravada` in `historico`, or
    // "<no row>".
    QStringList grava(db::Query& q, const QString& tabela, const QString& chave, const QVariantMap& antes,
                      const QVariantMap& depois, const QString& historico, const QString& unit,
                      const QString& gravada, const QString& parametro = {})
    {
        // Empties the table first, so key 1 is free and the query opens on just this row. The
        // history tables are left alone.
        conn().exec(u"DELETE FROM %1"_s.arg(tabela));
        // Names and placeholders grow side by side, each parameter named after its column:
        // Ctc_Tx3Valor is bound as :Ctc_Tx3Valor. Columns not in `antes` are left out of the
        // insert.
        QStringList colunas{chave}, valores{u"1"_s};
        db::ParamList params;
        for (auto it = antes.begin(); it != antes.end(); ++it) {
            colunas << it.key();
            valores << u":"_s + it.key();
            params.push_back({it.key(), it.value()});
        }
        conn().exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(tabela, colunas.join(u','), valores.join(u',')),
                    params);
        q.close();
        // The session's query is pointed at the test row, since the writer looks there and is not
        // handed the query.
        q.setSql(u"SELECT * from %1 where %2 = 1"_s.arg(tabela, chave));
        q.open();
        // The edit stays open while the writer runs. The difference between the stored and the
        // edited values is its whole input, and posting first would lose it.
        q.edit();
        for (auto it = depois.begin(); it != depois.end(); ++it)
            q.fieldByName(it.key()).setValue(it.value());
        // Counted before the call, so that "no row" can be told apart from an older memo left by
        // an earlier call in the same test.
        const int antesDaGravacao = memos(historico, gravada).size();
        QWidget owner;
        // The history table picks the writer; a name not matched above goes to the master one. No
        // memo text is passed, so the lines must come from the edited row. `parametro` reaches the
        // house writer alone.
        if (historico == u"ChangeCliente"_s)
            history::GravaAlteracaoCliente(owner, u"1"_s, unit);
        else if (historico == u"ChangeArquivo"_s)
            history::GravaAlteracaoArquivo(owner, u"1"_s, unit);
        else if (historico == u"S_ChangeHouse"_s)
            history::GravaAlteracaoHouse(owner, u"1"_s, unit, {}, parametro);
        else
            history::GravaAlteracaoMaster(owner, u"1"_s, unit);
        // Drops the edits, so the table keeps the `antes` values and the query is free for the
        // next call.
        q.cancel();
        q.close();
        const QStringList m = memos(historico, gravada);
        // An unchanged count means nothing was written. A row with an empty memo gives one empty
        // line instead, so the two cases stay distinct.
        return m.size() == antesDaGravacao ? QStringList{u"<no row>"_s} : m.last().split(u'\n');
    }

    // Declared before the service, so it is destroyed after it.
    testsupport::TestSession ts;
    history::Servico servico;
};

TEST_F(HistoryFamiliesTest, QuotationMasterAndGoodsRowsWriteTheirChangedFields)
{
    db::Query& custo = ts.session().truck().qyCTCusto;
    db::Query& itens = ts.session().truck().qyItens;
    db::Query& master = ts.session().truck().qyMaster;
    db::Query& cotacao = ts.session().truck().qyCotaTru;
    const QString m = u"S_ChangeMaster"_s;
    // A cost slot lands under the quotation, labelled with its slot number.
    EXPECT_EQ(grava(custo, u"S_CotaTruckCusto"_s, u"Ctc_Codigo"_s, {{u"Ctc_Tx3Valor"_s, 10.0}},
                    {{u"Ctc_Tx3Valor"_s, 12.5}}, m, u"U_CotaTruckCusto"_s, u"U_CotaTruck"_s),
              QStringList{u"[Compra Valor (3)] OLD: 10,00   NEW: 12,50"_s});
    // The slot number comes from the column name: Ctt_Tx14Nome gives "(14)".
    EXPECT_EQ(grava(ts.session().truck().qyCTTaxa, u"S_CotaTruckTaxa"_s, u"Ctt_Codigo"_s,
                    {{u"Ctt_Tx14Nome"_s, u"FRETE"_s}}, {{u"Ctt_Tx14Nome"_s, u"PEDAGIO"_s}}, m, u"U_CotaTruckTaxa"_s,
                    u"U_CotaTruck"_s),
              QStringList{u"[Venda Nome (14)] OLD: FRETE   NEW: PEDAGIO"_s});
    // Cut at the third decimal: 10.0004 and 10.0009 both read 10,000.
    EXPECT_EQ(grava(itens, u"S_TruckItens"_s, u"Itt_Codigo"_s, {{u"Itt_PesoBruto"_s, 10.0004}},
                    {{u"Itt_PesoBruto"_s, 10.0009}}, m, u"U_TruckMercadoria"_s, u"U_TruckMercadoria"_s),
              QStringList{kSemAlteracao});
    // Currencies read as their symbols; none reads empty.
    EXPECT_EQ(grava(itens, u"S_TruckItens"_s, u"Itt_Codigo"_s, {{u"Itt_MoedaFOB"_s, 1}}, {{u"Itt_MoedaFOB"_s, 2}}, m,
                    u"U_TruckMercadoria"_s, u"U_TruckMercadoria"_s),
              QStringList{u"[Moeda FOB] OLD: R$   NEW: US$"_s});
    // Clearing the currency sets a null, and the new side of the line is then empty.
    EXPECT_EQ(grava(itens, u"S_TruckItens"_s, u"Itt_Codigo"_s, {{u"Itt_MoedaCIF"_s, 2}},
                    {{u"Itt_MoedaCIF"_s, QVariant()}}, m, u"U_TruckMercadoria"_s, u"U_TruckMercadoria"_s),
              QStringList{u"[Moeda CIF] OLD: US$   NEW: "_s});
    // Two codes with no currency both read empty, and still give their line.
    EXPECT_EQ(grava(itens, u"S_TruckItens"_s, u"Itt_Codigo"_s, {{u"Itt_MoedaCIF"_s, 7}}, {{u"Itt_MoedaCIF"_s, 8}}, m,
                    u"U_TruckMercadoria"_s, u"U_TruckMercadoria"_s),
              QStringList{u"[Moeda CIF] OLD:    NEW: "_s});
    // Only the loading time changed: one line, the date's label shared.
    const QDateTime dia(QDate(2026, 3, 1), QTime(0, 0));
    // Mat_DLCargaDt is filled but not changed and must give no line. The loading line joins date
    // and time, so both sides show 1 March although just the hour differs.
    EXPECT_EQ(grava(master, u"S_TruckMaster"_s, u"Mat_Codigo"_s,
                    {{u"Mat_CarregDt"_s, dia},
                     {u"Mat_CarregHr"_s, QDateTime(dia.date(), QTime(8, 0))},
                     {u"Mat_DLCargaDt"_s, dia}},
                    {{u"Mat_CarregHr"_s, QDateTime(dia.date(), QTime(9, 30))}}, m, u"U_Truck_Geral"_s,
                    u"U_Truck_Geral"_s),
              QStringList{u"[Carregamento] OLD: 01/03/2026 08:00:00   NEW: 01/03/2026 09:30:00"_s});
    // The trip codes are spelled out in words on both sides.
    EXPECT_EQ(grava(cotacao, u"S_CotaTruck"_s, u"Cot_Codigo"_s, {{u"Cot_TipoExpImp"_s, u"exp"_s}},
                    {{u"Cot_TipoExpImp"_s, u"nac"_s}}, m, u"U_CotaTruck"_s, u"U_CotaTruck"_s),
              QStringList{u"[Viagem] OLD: Exportação   NEW: Interno / Nacional"_s});
    // The national trip has a fixed text per language.
    idioma(1);
    EXPECT_EQ(grava(cotacao, u"S_CotaTruck"_s, u"Cot_Codigo"_s, {{u"Cot_TipoExpImp"_s, u"imp"_s}},
                    {{u"Cot_TipoExpImp"_s, u"nac"_s}}, m, u"U_CotaTruck"_s, u"U_CotaTruck"_s),
              QStringList{u"[Trip] OLD: Import   NEW: Internal / Nacional"_s});
    // In Spanish the known code takes its fixed text, while a code outside the known ones, "xyz",
    // is shown as it stands.
    idioma(2);
    EXPECT_EQ(grava(cotacao, u"S_CotaTruck"_s, u"Cot_Codigo"_s, {{u"Cot_TipoExpImp"_s, u"nac"_s}},
                    {{u"Cot_TipoExpImp"_s, u"xyz"_s}}, m, u"U_CotaTruck"_s, u"U_CotaTruck"_s),
              QStringList{u"[Viaje] OLD: Interno o Plaza   NEW: xyz"_s});
}

TEST_F(HistoryFamiliesTest, TheResultSheetIsLabelledWithTheSlotNamesUpperCased)
{
    // The cost sheet is edited through the finance module's query, yet its history goes to the
    // master table.
    db::Query& q = ts.session().fin().qyCost;
    const QString m = u"S_ChangeMaster"_s;
    EXPECT_EQ(grava(q, u"S_CostSheet"_s, u"Cs_Codigo"_s, {{u"Cs_MaFrete"_s, 1.0}}, {}, m, u"U_CostSheet"_s,
                    u"U_CostSheet"_s),
              QStringList{kSemAlteracao});
    // Two amounts and a currency changed together give one line each; amounts carry two decimals,
    // and the currency codes 1 and 2 read as symbols.
    EXPECT_EQ(grava(q, u"S_CostSheet"_s, u"Cs_Codigo"_s,
                    {{u"Cs_MaFrete"_s, 1.0}, {u"Cs_CcPedag"_s, 2.0}, {u"Cs_ResultMoeda"_s, 1}},
                    {{u"Cs_MaFrete"_s, 1.5}, {u"Cs_CcPedag"_s, 3.0}, {u"Cs_ResultMoeda"_s, 2}}, m, u"U_CostSheet"_s,
                    u"U_CostSheet"_s),
              (QStringList{u"[MASTER FRETE] OLD: 1,00   NEW: 1,50"_s, u"[COLLECT PEDAGIO] OLD: 2,00   NEW: 3,00"_s,
                           u"[RESULTADO MOEDA] OLD: R$   NEW: US$"_s}));
    // Only a to z change case.
    EXPECT_EQ(history::maiusculasAZ(u"agenc. frete ção"_s), u"AGENC. FRETE çãO"_s);
}

TEST_F(HistoryFamiliesTest, CallersTextKeysAreStoredUnderTheirRecordsKeyAndUnknownKeysWriteNothing)
{
    QWidget owner;
    struct Case {
        QString unit;
        QStringList memo;
        QString gravada;
        QStringList gravados;
    };
    // A text suffix such as _Obs or _Memo is dropped from the stored key. An empty list still
    // writes a row, with an empty memo, and several lines are joined by line breaks. A key the
    // master family does not know leaves no row.
    const Case cases[] = {
        {u"U_CotaTruck_Obs"_s, {u"obs nova"_s}, u"U_CotaTruck"_s, {u"obs nova"_s}},
        {u"U_CotaTruckItem_Obs"_s, {}, u"U_CotaTruckItem"_s, {u""_s}},
        {u"U_TruckMercadoria_Memo"_s, {u"a"_s, u"b"_s}, u"U_TruckMercadoria"_s, {u"a\nb"_s}},
        {u"U_Cost_Serv"_s, {u"x"_s}, u"U_Cost_Serv"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit.toStdString());
        history::GravaAlteracaoMaster(owner, u"3"_s, c.unit, c.memo);
        // The whole list is compared, not just its last entry. That works because no two cases
        // store under the same key.
        EXPECT_EQ(memos(u"S_ChangeMaster"_s, c.gravada), c.gravados);
    }
    // A house key of another family writes nothing there.
    history::GravaAlteracaoHouse(owner, u"3"_s, u"U_CotaTruck_Obs"_s, {u"x"_s});
    // Counts the entire table, so a row filed under some other key would show too.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_ChangeHouse"_s).toInt(), 0);
    // Unknown keys are passed over without a message to the user.
    EXPECT_TRUE(ts.messages().shown().empty());
}

TEST_F(HistoryFamiliesTest, ClientRowsCarryTheLocalCaptions)
{
    // The tax number's caption is an installation constant, so it is set before any line is
    // written; the labels below must carry it.
    ts.session().constantes().EdLoc_CNPJ = u"R.U.T."_s;
    const QString c = u"ChangeCliente"_s;
    // The lines come in the writer's own order, not in that of the map passed in, where Cl_FaxImpo
    // would precede Cl_Inativo. The fax had no stored value, so its old side is empty; 1200 is
    // written with a thousands point.
    EXPECT_EQ(grava(ts.session().cad1().qyCliente, u"Cliente"_s, u"Cl_Codigo"_s,
                    {{u"Cl_Cgc"_s, u"1"_s}, {u"Cl_Inativo"_s, false}, {u"Cl_TruckPrazoExp"_s, 10}},
                    {{u"Cl_Cgc"_s, u"2"_s}, {u"Cl_Inativo"_s, true}, {u"Cl_TruckPrazoExp"_s, 1200},
                     {u"Cl_FaxImpo"_s, u"555"_s}},
                    c, u"U_Cli_Edi"_s, u"U_Cli_Edi"_s),
              (QStringList{u"[R.U.T.] OLD: 1   NEW: 2"_s, u"[Inativo] OLD: Não   NEW: Sim"_s,
                           u"[Importação Fax] OLD:    NEW: 555"_s, u"[Prazo Exp] OLD: 10   NEW: 1.200"_s}));
    db::Query& banco = ts.session().geral().qyCliBco;
    EXPECT_EQ(grava(banco, u"CliFinanceiro"_s, u"ClFi_Codigo"_s, {{u"ClFi_Banco1"_s, u"341"_s}}, {}, c,
                    u"U_CliFinanceiro"_s, u"U_CliFinanceiro"_s),
              QStringList{kSemAlteracao});
    // Numbered fields put their slot after the caption: ClFi_CNPJ4 becomes "R.U.T. 4" and
    // ClFi_Obs2 becomes "Obs 2".
    EXPECT_EQ(grava(banco, u"CliFinanceiro"_s, u"ClFi_Codigo"_s, {{u"ClFi_CNPJ4"_s, u"1"_s}},
                    {{u"ClFi_CNPJ4"_s, u"9"_s}, {u"ClFi_Obs2"_s, u"nova"_s}}, c, u"U_CliFinanceiro"_s,
                    u"U_CliFinanceiro"_s),
              (QStringList{u"[R.U.T. 4] OLD: 1   NEW: 9"_s, u"[Obs 2] OLD:    NEW: nova"_s}));
}

TEST_F(HistoryFamiliesTest, HouseLinesCarryTheHouseReferenceAndTheInstallationsWords)
{
    // Destination 4 has a row with port and terminal; 99 is left without one for the lookup below.
    conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_PortoDesNome, Det_TermDesNome) "
                "VALUES (4, 'SANTOS', 'TECON')"_s);
    // This local name hides the fixture's member servico for the rest of the test: here it is the
    // process query, not the history service.
    db::Query& servico = ts.session().serv().qyServ;
    const QString h = u"S_ChangeHouse"_s;
    const QString ref = u"25/00012-T"_s;
    // Adds the reference to a copy of the starting values, since each expected line opens with it.
    // Rows are stored under the same unit they are written with.
    const auto house = [&](const QVariantMap& antes, const QVariantMap& depois, const QString& unit) {
        QVariantMap a = antes;
        a[u"Sv_Referencia"_s] = ref;
        return grava(servico, u"S_Servico"_s, u"Sv_Codigo"_s, a, depois, h, unit, unit);
    };
    EXPECT_EQ(house({{u"Sv_ClienteFanta"_s, u"ACME"_s}}, {{u"Sv_ClienteFanta"_s, u"BETA"_s}}, u"U_Truck_House"_s),
              QStringList{u"[House: 25/00012-T - Cliente] OLD: ACME   NEW: BETA"_s});
    // A code with no destination leaves both names empty around the slash, giving "/".
    EXPECT_EQ(house({{u"Sv_CodDestino"_s, 4}}, {{u"Sv_CodDestino"_s, 99}}, u"U_Truck_House"_s),
              QStringList{u"[House: 25/00012-T - Destino] OLD: SANTOS/TECON   NEW: /"_s});
    // Four plate columns changed must give four lines, one per column and none merged.
    EXPECT_EQ(house({}, {{u"Sv_PlacaVei_1"_s, u"A"_s}, {u"Sv_PlacaVei_2"_s, u"B"_s}, {u"Sv_PlacaVei_3"_s, u"C"_s},
                         {u"Sv_PlacaVei_4"_s, u"D"_s}},
                    u"U_Truck_House"_s)
                  .size(),
              4);
    const QDateTime a(QDate(2026, 4, 1), QTime(0, 0)), b(QDate(2026, 4, 2), QTime(0, 0));
    // The dates are at midnight and appear without an hour. The label is the general wording, as
    // the country has not been set yet.
    EXPECT_EQ(house({{u"Sv_Prontidao"_s, a}}, {{u"Sv_Prontidao"_s, b}}, u"U_Reserva"_s),
              QStringList{u"[House: 25/00012-T - Prontidão / Carga] OLD: 01/04/2026   NEW: 02/04/2026"_s});
    // With this exact country name the same column and the same dates get another label.
    ts.session().constantes().EdLocPais = u"Mexico"_s;
    EXPECT_EQ(house({{u"Sv_Prontidao"_s, a}}, {{u"Sv_Prontidao"_s, b}}, u"U_Reserva"_s),
              QStringList{u"[House: 25/00012-T - Estima Previo] OLD: 01/04/2026   NEW: 02/04/2026"_s});
    // The match is exact: another spelling takes the general words.
    ts.session().constantes().EdLocPais = u"México"_s;
    EXPECT_EQ(house({{u"Sv_Liberacao"_s, a}}, {{u"Sv_Liberacao"_s, b}}, u"U_Reserva"_s),
              QStringList{u"[House: 25/00012-T - Liberação / Carga] OLD: 01/04/2026   NEW: 02/04/2026"_s});

    // The agenda compares its own query; the reference still comes from the
    // process row. The complexity line has no prefix.
    conn().exec(u"DELETE FROM S_Servico"_s);
    conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_Complexo) VALUES (1, :r, 'BAIXA')"_s,
                {{u"r"_s, ref}});
    // Opened on the stored row but not edited, as the source of the reference. The change is made
    // on the agenda's query below.
    servico.close();
    servico.setSql(u"SELECT * from S_Servico where Sv_Codigo = 1"_s);
    servico.open();
    db::Query& agenda = ts.session().serv().qyAgenda;
    agenda.close();
    agenda.setSql(u"SELECT * from S_Servico where Sv_Codigo = 1"_s);
    agenda.open();
    agenda.edit();
    // Just the agenda holds the new value: the process query still reads BAIXA, so a writer
    // comparing the wrong query would see no change.
    agenda.fieldByName(u"Sv_Complexo"_s).setValue(u"ALTA"_s);
    QWidget owner;
    // The agenda's key is its own, but its rows are filed with the house, which is why the next
    // check reads U_Truck_House.
    history::GravaAlteracaoHouse(owner, u"1"_s, u"U_Truck_HouAg"_s);
    agenda.cancel();
    EXPECT_EQ(memos(h, u"U_Truck_House"_s).last(), u"[Complexidade] OLD: BAIXA   NEW: ALTA"_s);
}

TEST_F(HistoryFamiliesTest, ACommissionWalksTheCallersSlotOnly)
{
    db::Query& comissao = ts.session().fin().qyComi;
    const QString h = u"S_ChangeHouse"_s;
    const QString k = u"U_Reserva_Comis"_s;
    // Both slots change, yet the caller passes "2", so the line for slot 1 must not appear. The
    // same number makes up the "#2" of the label.
    EXPECT_EQ(grava(comissao, u"S_ServComissao"_s, u"Sc_Codigo"_s,
                    {{u"Sc_ValorOri2"_s, 100.0}, {u"Sc_ValorOri1"_s, 1.0}},
                    {{u"Sc_ValorOri2"_s, 150.0}, {u"Sc_ValorOri1"_s, 2.0}}, h, k, k, u"2"_s),
              QStringList{u"[#2 Valor] OLD: 100,00   NEW: 150,00"_s});
    // A holder left with its design text names no field: nothing is written.
    EXPECT_EQ(grava(comissao, u"S_ServComissao"_s, u"Sc_Codigo"_s, {{u"Sc_ValorOri2"_s, 100.0}},
                    {{u"Sc_ValorOri2"_s, 150.0}}, h, k, k, u"EdParametro"_s),
              QStringList{u"<no row>"_s});
    QWidget owner;
    // The removal of a payment brings its own text and is filed under the commission's key, so it
    // becomes the newest memo of that key.
    history::GravaAlteracaoHouse(owner, u"1"_s, u"U_Reserva_ComisPgtoDel"_s, {u"pagamento removido"_s});
    EXPECT_EQ(memos(h, k).last(), u"pagamento removido"_s);
}

TEST_F(HistoryFamiliesTest, LookupKindsReadWhatTheCodesStandFor)
{
    conn().exec(u"INSERT INTO S_TruckDestino (Det_Codigo, Det_PortoDesNome, Det_TermDesNome) "
                "VALUES (4, 'SANTOS', 'TECON')"_s);
    using history::Tipo;
    EXPECT_EQ(history::converte(Tipo::Destino, 4), u"SANTOS/TECON"_s);
    // Three different cases: an unknown code still gives the slash between two empty names, a null
    // gives nothing at all, and a known code gives both names.
    EXPECT_EQ(history::converte(Tipo::Destino, 99), u"/"_s);
    EXPECT_EQ(history::converte(Tipo::Destino, QVariant()), u""_s);
    // Currency codes may arrive as number or as text holding a number. An unknown number reads as
    // empty, but text that is not a number throws.
    EXPECT_EQ(history::converte(Tipo::Moeda, u"2"_s), u"US$"_s);
    EXPECT_EQ(history::converte(Tipo::Moeda, 99), u""_s);
    EXPECT_THROW(history::converte(Tipo::Moeda, u"US"_s), std::exception);
    EXPECT_EQ(history::converte(Tipo::Viagem, u"imp"_s), u"Importação"_s);
    // Text in braces goes through as words and a name in angle brackets is replaced by the
    // session's constant. The expected value is built from that constant, so it holds whatever the
    // installation's caption is.
    EXPECT_EQ(history::rotulo(u"{Exportação} Fax <EdLoc_CNPJ>"_s),
              u"Exportação Fax "_s + ts.session().constantes().EdLoc_CNPJ);
}

TEST_F(HistoryFamiliesTest, AContainerIsNamedByItsOldNumberAndTypeBeforeItsLines)
{
    db::Query& q = ts.session().truck().qyCntr;
    const QString a = u"ChangeArquivo"_s, k = u"U_TruckContainer"_s;
    // The starting container shared by several cases; its number and type form the heading line
    // that must precede any change.
    const QVariantMap conhecido{{u"Ct_Numero"_s, u"ABCU1234567"_s}, {u"Ct_Tipo"_s, u"40HC"_s},
                                {u"Ct_Tara"_s, 1500.1234}};
    struct Case {
        const char* nome;
        QVariantMap antes, depois;
        QStringList linhas;
    };
    // The heading uses the values from before the edit, so a new number appears just on the new
    // side. Missing values read as words in the heading. The tare is cut at three decimals:
    // 1500.1234 and 1500.1239 are both 1500.123, hence no change. Missing integers read as 0,
    // missing text as nothing.
    const Case cases[] = {
        {"never given", {}, {{u"Ct_Lacre1"_s, u"L1"_s}}, {u"[Sem Número][Sem Tipo]:"_s, u"[Lacre #1] OLD:    NEW: L1"_s}},
        {"number only",
         conhecido,
         {{u"Ct_Numero"_s, u"CSQU-305438-3"_s}},
         {u"[ABCU1234567][40HC]:"_s, u"[Número] OLD: ABCU1234567   NEW: CSQU-305438-3"_s}},
        {"tare within the third decimal", conhecido, {{u"Ct_Tara"_s, 1500.1239}},
         {u"[ABCU1234567][40HC]:"_s, kSemAlteracao}},
        {"unchanged", conhecido, {}, {u"[ABCU1234567][40HC]:"_s, kSemAlteracao}},
        {"size and volumes", conhecido, {{u"Ct_Tamanho"_s, 40}, {u"Ct_Volume"_s, 1200}},
         {u"[ABCU1234567][40HC]:"_s, u"[Tamanho] OLD: 0   NEW: 40"_s, u"[Volume UN] OLD: 0   NEW: 1.200"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(grava(q, u"S_Container"_s, u"Ct_Codigo"_s, c.antes, c.depois, a, k, k), c.linhas);
    }
    // Empty, not missing: the brackets stay empty.
    conn().exec(u"UPDATE S_Container SET Ct_Numero = '', Ct_Tipo = ''"_s);
    // The row was changed behind the query, so it is reopened to pick up the empty strings before
    // the writer compares.
    q.close();
    q.setSql(u"SELECT * from S_Container"_s);
    q.open();
    q.edit();
    QWidget owner;
    history::GravaAlteracaoArquivo(owner, u"1"_s, k);
    q.cancel();
    q.close();
    // Heading and no-change line are joined by a line break in a single memo.
    EXPECT_EQ(memos(a, k).last(), u"[][]:\n"_s + kSemAlteracao);
    idioma(1);
    // The row is inserted anew with the key alone, so number and type are missing again and their
    // words follow the language. The no-change line after the heading is left unchecked.
    EXPECT_EQ(grava(q, u"S_Container"_s, u"Ct_Codigo"_s, {}, {}, a, k, k).first(), u"[Without Number][Without Type]:"_s);
}

TEST_F(HistoryFamiliesTest, ADocumentsDateAndNumberCarryItsNameBeforeTheEdit)
{
    const QString a = u"ChangeArquivo"_s;
    const QDateTime dia(QDate(2026, 5, 6), QTime(0, 0));
    // Holds a reference to the session's query, so each entry edits the very object its writer
    // reads.
    struct Tabela {
        db::Query& q;
        const char* tabela;
        const char* p;
        const char* unit;
    };
    // Master and house documents follow the same rules on different tables; their columns differ
    // by the prefix, DM_ or DH_.
    const Tabela tabelas[] = {{ts.session().truck().qyDocMas, "S_DocMaster", "DM", "U_TruckDoc_Master"},
                              {ts.session().serv().qyDocHou, "S_DocHouse", "DH", "U_ReservaDoc_House"}};
    for (const Tabela& t : tabelas) {
        SCOPED_TRACE(t.unit);
        const QString p = QLatin1String(t.p) + u"_"_s;
        const QString unit = QLatin1String(t.unit);
        // Runs one edit on the current table, with the key column built from the prefix, for
        // example DM_Codigo.
        const auto doc = [&](const QVariantMap& antes, const QVariantMap& depois) {
            return grava(t.q, QLatin1String(t.tabela), p + u"Codigo"_s, antes, depois, a, unit, unit);
        };
        // Renamed: the other lines still name the document as it was.
        EXPECT_EQ(doc({{p + u"Nome"_s, u"AWB"_s}, {p + u"Numero"_s, u"1"_s}},
                      {{p + u"Nome"_s, u"FATURA"_s}, {p + u"Numero"_s, u"2"_s}, {p + u"Data"_s, dia}}),
                  (QStringList{u"[Nome] OLD: AWB   NEW: FATURA"_s, u"[AWB Data] OLD:    NEW: 06/05/2026"_s,
                               u"[AWB Número] OLD: 1   NEW: 2"_s}));
        // A document that had no name is saved with its row all the same.
        EXPECT_EQ(doc({{p + u"Numero"_s, u"1"_s}}, {{p + u"Nome"_s, u"CRT"_s}}),
                  QStringList{u"[Nome] OLD:    NEW: CRT"_s});
        // The label is name, space, caption. With no name the space remains, which gives "[
        // Número]".
        EXPECT_EQ(doc({}, {{p + u"Numero"_s, u"7"_s}}), QStringList{u"[ Número] OLD:    NEW: 7"_s});
        EXPECT_EQ(doc({{p + u"Nome"_s, u"CRT"_s}}, {}), QStringList{kSemAlteracao});
    }
    // A deletion's own lines are filed under the document's key.
    QWidget owner;
    // The ending Del is removed from the key, and the caller's lines are stored as given, joined
    // by a line break, without reading any edited row.
    history::GravaAlteracaoArquivo(owner, u"7"_s, u"U_TruckDoc_MasterDel"_s, {u"Deletar:"_s, u"AWB    12"_s});
    history::GravaAlteracaoArquivo(owner, u"8"_s, u"U_ReservaDoc_HouseDel"_s, {u"x"_s});
    EXPECT_EQ(memos(a, u"U_TruckDoc_Master"_s).last(), u"Deletar:\nAWB    12"_s);
    EXPECT_EQ(memos(a, u"U_ReservaDoc_House"_s).last(), u"x"_s);
}

TEST_F(HistoryFamiliesTest, RegistrationsAndInvoiceNumbersWriteTheirLines)
{
    const QString a = u"ChangeArquivo"_s;
    db::Query& classe = ts.session().cad1().qyOutClas;
    // The tax columns are labelled with the installation's own tax names.
    EXPECT_EQ(grava(classe, u"TxOutClasse"_s, u"To_Codigo"_s, {{u"To_Imp1"_s, 1.0}}, {{u"To_Imp1"_s, 2.5}}, a,
                    u"U_TxOutroClasse"_s, u"U_TxOutroClasse"_s),
              QStringList{u"[Pis/Confins] OLD: 1,00   NEW: 2,50"_s});
    // A registration opened for editing and saved untouched gives the no-change line here as well.
    EXPECT_EQ(grava(ts.session().cad1().qyCidade, u"Cidade"_s, u"Ci_Codigo"_s, {{u"Ci_Nome"_s, u"SANTOS"_s}}, {}, a,
                    u"U_Cidade"_s, u"U_Cidade"_s),
              QStringList{kSemAlteracao});
    EXPECT_EQ(grava(ts.session().cad1().qyTerminal, u"Terminal"_s, u"Te_Codigo"_s, {{u"Te_Contato"_s, u"ANA"_s}},
                    {{u"Te_Contato"_s, u"RUI"_s}}, a, u"U_Terminal"_s, u"U_Terminal"_s),
              QStringList{u"[Contato] OLD: ANA   NEW: RUI"_s});
    // The official number gets its thousands point on the new side. The provisional number had no
    // stored value, and a missing integer reads as 0.
    EXPECT_EQ(grava(ts.session().fin().qyNFGer, u"NFGeral"_s, u"NF_Codigo"_s, {{u"NF_Numero"_s, 10}},
                    {{u"NF_Numero"_s, 1234}, {u"NF_Elet_RPS_Nr"_s, 5}}, a, u"U_NFFat_EmissaoCobranca"_s,
                    u"U_NFFat_EmissaoCobranca"_s),
              (QStringList{u"[Número Oficial] OLD: 10   NEW: 1.234"_s, u"[Número Provisório] OLD: 0   NEW: 5"_s}));
}

TEST_F(HistoryFamiliesTest, AFailedPostAfterTheHistoryLeavesNoHistoryRow)
{
    QWidget owner;
    // The history rows and the caller's own insert share one connection and one transaction. The
    // second insert repeats key 1 and throws, so commit() is not reached and the transaction ends
    // without it. The count of 1 taken inside shows that the history had really been written by
    // then.
    EXPECT_THROW(
        {
            db::Transaction tx(conn());
            history::GravaAlteracaoMaster(owner, u"5"_s, u"U_CotaTruck_Obs"_s, {u"obs"_s});
            history::GravaAlteracaoInvoice(owner, u"999"_s, u"U_Del_Cliente"_s, {u"x"_s});
            EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_ChangeMaster"_s).toInt(), 1);
            // The caller's own row then fails (its key is taken), and the
            // unit with it.
            conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo) VALUES (1)"_s);
            conn().exec(u"INSERT INTO S_CotaTruck (Cot_Codigo) VALUES (1)"_s);
            tx.commit();
        },
        std::exception);
    // Both families are checked, since two different writers took part in the unit.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_ChangeMaster"_s).toInt(), 0);
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM ChangeInvoice"_s).toInt(), 0);
}

} // namespace
