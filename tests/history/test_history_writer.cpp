// The change-history writer of the registrations and of the deleted records:
// the lines it makes from a row being edited and the row it inserts, on both
// engines.
#include "support/HistoryProbe.h"
#include "support/TestSession.h"

#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/db/Layout.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "data/U_DM_Serv.h"
#include "data/U_DM_Truck.h"
#include "data/U_DM_Cad1.h"
#include "session/U_Constantes.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using history::Tipo;

namespace {

// Fixture for the tests that write real history rows. SetUp fixes the clock, the user name and the
// installed service, so what a row stores can be compared exactly. The free functions in history
// reach the service through history::install, not through an argument.
class HistoryWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts.loginStores();
        // AnEditedRowWritesItsChangedFieldsOrTheNoChangeLine expects this very date and time back
        // in Cha_UsuData and Cha_UsuHora; with a running clock they could not be compared for
        // equality.
        ts.fixClock(QDateTime(QDate(2026, 5, 6), QTime(14, 30, 15)));
        ts.session().constantes().ENome = u"MARIA"_s;
        // Hands over the address of a member, so it holds only while this fixture lives.
        history::install(&servico);
    }
    // Runs before the fixture's members are destroyed, so the installed pointer does not outlive
    // `servico`.
    void TearDown() override { history::install(nullptr); }

    db::Connection& conn() { return ts.session().connection(); }

    // Filters by table and unit but not by record code, so the result mixes the rows of different
    // codes. gravaTipoVeiculo counts on the newest memo coming last.
    QStringList memos(const QString& tabela, const QString& unit)
    {
        return testsupport::memosHistorico(conn(), tabela, unit);
    }

    // A vehicle type whose one field goes from `antigo` to `novo` while the
    // row is being edited, saved through the history.
    QStringList gravaTipoVeiculo(const QString& campo, const QVariant& antigo, const QVariant& novo)
    {
        // Type 5 is inserted anew on each call, so the row of the previous call has to go first.
        conn().exec(u"DELETE FROM S_TipoVeiculo"_s);
        // A column name cannot be bound as a parameter, so it is put into the text; the value is
        // bound, which lets a null QVariant store NULL.
        conn().exec(u"INSERT INTO S_TipoVeiculo (TpVei_Codigo, %1) VALUES (5, :v)"_s.arg(campo), {{u"v"_s, antigo}});
        db::Query& q = ts.session().cad1().qyTpVei;
        // The shared query may still hold the rows of an earlier use; closing it first makes
        // open() read the row just inserted.
        q.close();
        q.open();
        q.edit();
        // Set but not posted: the history has to see the old and the new value side by side, which
        // it can only do while the row is in edit.
        q.fieldByName(campo).setValue(novo);
        QWidget owner;
        // Without a memo argument the lines come from comparing the fields of the row in edit.
        history::GravaAlteracaoArquivo(owner, u"5"_s, u"U_TipoVeiculo"_s);
        // Must follow the history call, since it discards `novo`; the table keeps `antigo`.
        q.cancel();
        q.close();
        const QStringList m = memos(u"ChangeArquivo"_s, u"U_TipoVeiculo"_s);
        // History rows pile up over the calls of one test, so the last is the one wanted. A row
        // with an empty memo would give a list of one empty string, which "<no row>" keeps apart
        // from an empty table.
        return m.isEmpty() ? QStringList{u"<no row>"_s} : m.last().split(u'\n');
    }

    testsupport::TestSession ts;
    history::Servico servico;
};

const QString kSemAlteracao = u"*** Salvar Sem Alteração"_s;

TEST(HistoryKinds, EachKindReadsItsValue)
{
    testsupport::TestSession ts;
    struct Case {
        Tipo tipo;
        QVariant valor;
        QString texto;
    };
    // Decimals are cut, not rounded: 12.349 reads 12,34 and -1.239 reads -1,23, where rounding
    // would give 12,35 and -1,24. A null reads as the empty value of its kind: no text, Não, 0 or
    // 0,00. A date-time at midnight shows the date alone.
    const Case cases[] = {
        {Tipo::Texto, QVariant(), u""_s},
        {Tipo::Texto, u"abc"_s, u"abc"_s},
        {Tipo::Texto, QDate(2026, 1, 2), u"02/01/2026"_s},
        {Tipo::Texto, QDateTime(QDate(2026, 1, 2), QTime(0, 0)), u"02/01/2026"_s},
        {Tipo::Texto, QDateTime(QDate(2026, 1, 2), QTime(8, 9, 10)), u"02/01/2026 08:09:10"_s},
        {Tipo::Texto, 2.5, u"2,5"_s},
        {Tipo::SimNao, true, u"Sim"_s},
        {Tipo::SimNao, false, u"Não"_s},
        {Tipo::SimNao, QVariant(), u"Não"_s},
        {Tipo::Inteiro, QVariant(), u"0"_s},
        {Tipo::Inteiro, 12345, u"12.345"_s},
        {Tipo::Decimal2, QVariant(), u"0,00"_s},
        {Tipo::Decimal2, 1234.5, u"1.234,50"_s},
        {Tipo::Decimal2, -1.239, u"-1,23"_s},
        {Tipo::Decimal2, 12.341, u"12,34"_s},
        {Tipo::Decimal2, 12.349, u"12,34"_s},
        // Binary 0.29 * 100 is 28.999...: the value as typed is kept.
        {Tipo::Decimal2, 0.29, u"0,29"_s},
        {Tipo::Decimal3, 10.0009, u"10,000"_s},
        {Tipo::Decimal3, -2.5, u"-2,500"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valor.toString().toStdString());
        EXPECT_EQ(history::converte(c.tipo, c.valor), c.texto);
    }
    // An empty old value leaves four spaces in a row: the one after "OLD:" and the three that come
    // before "NEW:".
    EXPECT_EQ(history::linhaDiferenca(u"Nome"_s, QString(), u"X"_s), u"[Nome] OLD:    NEW: X"_s);
    EXPECT_EQ(history::linhaSemAlteracao(), kSemAlteracao);
}

// The compared fields are plain names, so each is looked up in the catalog's layout of its table.
// The expected count also catches a field that was dropped from or added to a list.
TEST(HistoryKeys, EveryComparedFieldIsAColumnOfItsTable)
{
    testsupport::TestSession ts;
    ts.loginStores();
    // The house labels begin with the reference of the process being edited.
    db::Query& servico = ts.session().serv().qyServ;
    servico.close();
    // The labels need the query open with its fields, not a record; code -1 is there to match
    // none.
    servico.setSql(u"SELECT * from S_Servico where Sv_Codigo = -1"_s);
    servico.open();
    // A document's labels begin with its name as stored.
    for (db::Query* q : {&ts.session().truck().qyDocMas, &ts.session().serv().qyDocHou}) {
        q->close();
        q->open();
    }
    struct Case {
        const char* historico;
        const char* unit;
        const char* tabela;
        size_t campos;
    };
    // History table and unit together select a list of fields, and several units may share one
    // table: three different lists all compare columns of S_Servico. A change to a compared list
    // needs its count changed here.
    const Case keys[] = {
        {"ChangeArquivo", "U_Cidade", "Cidade", 3},
        {"ChangeArquivo", "U_TxOutroClasse", "TxOutClasse", 14},
        {"ChangeArquivo", "U_Embalagem", "Embalagem", 2},
        {"ChangeArquivo", "U_Mercadoria", "Mercadoria", 2},
        {"ChangeArquivo", "U_Motorista", "S_Motorista", 20},
        {"ChangeArquivo", "U_Terminal", "Terminal", 12},
        {"ChangeArquivo", "U_TipoVeiculo", "S_TipoVeiculo", 9},
        {"ChangeArquivo", "U_Veiculo", "S_Veiculo", 33},
        {"ChangeArquivo", "U_TruckDoc_Master", "S_DocMaster", 3},
        {"ChangeArquivo", "U_ReservaDoc_House", "S_DocHouse", 3},
        {"ChangeArquivo", "U_TruckContainer", "S_Container", 12},
        {"ChangeArquivo", "U_NFFat_EmissaoCobranca", "NFGeral", 4},
        {"ChangeCliente", "U_Cli_Edi", "Cliente", 33},
        {"ChangeCliente", "U_CliFinanceiro", "CliFinanceiro", 26},
        {"S_ChangeMaster", "U_Truck_Geral", "S_TruckMaster", 20},
        {"S_ChangeMaster", "U_Truck_Destino", "S_TruckDestino", 12},
        {"S_ChangeMaster", "U_TruckMercadoria", "S_TruckItens", 21},
        {"S_ChangeMaster", "U_CotaTruck", "S_CotaTruck", 27},
        {"S_ChangeMaster", "U_CotaTruckItem", "S_CotaTruckItem", 18},
        {"S_ChangeMaster", "U_CotaTruckCusto", "S_CotaTruckCusto", 70},
        {"S_ChangeMaster", "U_CotaTruckTaxa", "S_CotaTruckTaxa", 56},
        {"S_ChangeMaster", "U_CostSheet", "S_CostSheet", 27},
        {"S_ChangeHouse", "U_Truck_House", "S_Servico", 20},
        {"S_ChangeHouse", "U_Truck_HouAg", "S_Servico", 6},
        {"S_ChangeHouse", "U_Reserva", "S_Servico", 34},
    };
    for (const Case& k : keys) {
        SCOPED_TRACE(k.unit);
        const db::TableLayout* t = ts.session().catalog().table(QString::fromUtf8(k.tabela));
        // Stops the test, because `t` is dereferenced below.
        ASSERT_NE(t, nullptr);
        const auto campos = history::camposChave(QString::fromUtf8(k.historico), QString::fromUtf8(k.unit));
        EXPECT_EQ(campos.size(), k.campos);
        for (const history::Campo& c : campos)
            EXPECT_NE(t->column(c.campo), nullptr) << c.campo.toStdString();
    }
    // This unit takes a third argument that selects the slot; the fields of both slots tried must
    // be columns of S_ServComissao.
    for (const char* slot : {"1", "4"})
        for (const history::Campo& c : history::camposChave(u"S_ChangeHouse"_s, u"U_Reserva_Comis"_s,
                                                            QString::fromUtf8(slot)))
            EXPECT_NE(ts.session().catalog().table(u"S_ServComissao"_s)->column(c.campo), nullptr)
                << c.campo.toStdString();
    // A key without compared fields gives an empty list. U_Cidade has three under ChangeArquivo
    // and none under S_ChangeMaster, so the unit alone does not decide.
    EXPECT_TRUE(history::camposChave(u"ChangeArquivo"_s, u"U_VeiculoAgenda"_s).empty());
    EXPECT_TRUE(history::camposChave(u"S_ChangeMaster"_s, u"U_CotaTruck_Obs"_s).empty());
    EXPECT_TRUE(history::camposChave(u"S_ChangeMaster"_s, u"U_Cidade"_s).empty());
}

TEST_F(HistoryWriterTest, AnEditedRowWritesItsChangedFieldsOrTheNoChangeLine)
{
    struct Case {
        QString campo;
        QVariant antigo, novo;
        QStringList linhas;
    };
    // Values that read alike count as unchanged: null against an empty text, 0 or false, and
    // 12.341 against 12.349, since both read 12,34. The later cases differ in the text shown and
    // so give one line with label, old and new value.
    const Case cases[] = {
        {u"TpVei_Obs"_s, u"igual"_s, u"igual"_s, {kSemAlteracao}},
        {u"TpVei_Obs"_s, QVariant(), u""_s, {kSemAlteracao}},
        {u"TpVei_Eixos"_s, QVariant(), 0, {kSemAlteracao}},
        {u"TpVei_Inativo"_s, QVariant(), false, {kSemAlteracao}},
        {u"TpVei_Lts_Km"_s, 12.341, 12.349, {kSemAlteracao}},
        {u"TpVei_Obs"_s, QVariant(), u"nova"_s, {u"[Obs] OLD:    NEW: nova"_s}},
        {u"TpVei_Lts_Km"_s, 1.0, 1234.5, {u"[Lts/Km] OLD: 1,00   NEW: 1.234,50"_s}},
        {u"TpVei_Lts_Km"_s, 0.0, -1.239, {u"[Lts/Km] OLD: 0,00   NEW: -1,23"_s}},
        {u"TpVei_Eixos"_s, 2, 3, {u"[Eixos] OLD: 2   NEW: 3"_s}},
        {u"TpVei_Inativo"_s, false, true, {u"[Inativo] OLD: Não   NEW: Sim"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.campo + u" "_s + c.novo.toString()).toStdString());
        EXPECT_EQ(gravaTipoVeiculo(c.campo, c.antigo, c.novo), c.linhas);
    }
    // Ordered by the row number, the query opens on the row of the first case. The code, user and
    // time checked below are the same for all cases.
    db::Query q(&conn());
    q.SQL << u"SELECT * from ChangeArquivo order by Cha_Codigo"_s;
    q.open();
    // The code was passed as the text "5" and is stored as a number.
    EXPECT_EQ(q.fieldByName(u"Cha_CodPai"_s).asInteger(), 5);
    EXPECT_EQ(q.fieldByName(u"Cha_Usuario"_s).asString(), u"MARIA"_s);
    EXPECT_EQ(q.fieldByName(u"Cha_UsuData"_s).asDate(), QDate(2026, 5, 6));
    EXPECT_EQ(q.fieldByName(u"Cha_UsuHora"_s).asDateTime(), QDateTime(QDate(2026, 5, 6), QTime(14, 30, 15)));
}

TEST_F(HistoryWriterTest, TheLinesReadInTheLanguageOfTheUserWhoSaved)
{
    // Set before the saves, because the memo is stored as finished text. The language changes the
    // field labels, the yes and no words and the no-change line, while OLD and NEW stay as they
    // are.
    ts.session().translator().setLanguage(1);
    EXPECT_EQ(gravaTipoVeiculo(u"TpVei_Obs"_s, u"a"_s, u"a"_s), QStringList{u"*** Save Without Change"_s});
    EXPECT_EQ(gravaTipoVeiculo(u"TpVei_Eixos"_s, 2, 3), QStringList{u"[Axles] OLD: 2   NEW: 3"_s});
    EXPECT_EQ(gravaTipoVeiculo(u"TpVei_Inativo"_s, true, false), QStringList{u"[Inactive] OLD: Yes   NEW: No"_s});
    ts.session().translator().setLanguage(0);
}

// For these keys the caller supplies the lines, which are joined by line breaks into one memo; no
// row in edit is involved.
TEST_F(HistoryWriterTest, CallersTextKeysWriteTheMemoAsGivenAndUnknownKeysNothing)
{
    QWidget owner;
    struct Case {
        bool invoice;
        QString codigo, unit;
        QStringList memo;
        QString tabela;
        QStringList gravados; // every memo of that key afterwards
    };
    // The order matters, as the cases share their tables: "abc" is not a number and writes
    // nothing, so the unit still shows only the memo of the first case. A known key with no lines
    // writes a row with an empty memo, whereas an unknown key writes no row.
    const Case cases[] = {
        {false, u"7"_s, u"U_VeiculoAgenda"_s, {u"linha 1"_s, u"linha 2"_s}, u"ChangeArquivo"_s, {u"linha 1\nlinha 2"_s}},
        {false, u"8"_s, u"U_MotoristaAgenda"_s, {}, u"ChangeArquivo"_s, {u""_s}},
        {false, u"9"_s, u"U_Cost_Serv"_s, {u"x"_s}, u"ChangeArquivo"_s, {}},
        {false, u"abc"_s, u"U_VeiculoAgenda"_s, {u"x"_s}, u"ChangeArquivo"_s, {u"linha 1\nlinha 2"_s}},
        {true, u"999"_s, u"U_T_Del_Cliente"_s, {u"Cliente ACME"_s}, u"ChangeInvoice"_s, {u"Cliente ACME"_s}},
        {true, u"999"_s, u"U_A_Del_Cliente"_s, {}, u"ChangeInvoice"_s, {u""_s}},
        {true, u"999"_s, u"U_Del_Cliente"_s, {u"a"_s}, u"ChangeInvoice"_s, {u"a"_s}},
        {true, u"999"_s, u"U_Outro"_s, {u"a"_s}, u"ChangeInvoice"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.unit + u" "_s + c.codigo).toStdString());
        if (c.invoice)
            history::GravaAlteracaoInvoice(owner, c.codigo, c.unit, c.memo);
        else
            history::GravaAlteracaoArquivo(owner, c.codigo, c.unit, c.memo);
        EXPECT_EQ(memos(c.tabela, c.unit), c.gravados);
    }
    // The calls that wrote nothing did so without a message to the user.
    EXPECT_TRUE(ts.messages().shown().empty());
}

// In PostgreSQL a failed statement blocks the rest of its transaction until a rollback, at least
// to a savepoint. The history write therefore has to contain its own failure, or the caller's work
// would be lost with it.
TEST_F(HistoryWriterTest, AFailedInsertInsideTheCallersUnitLeavesTheUnitUsable)
{
    QWidget owner;
    db::Transaction tx(conn());
    conn().exec(u"INSERT INTO S_TipoVeiculo (TpVei_Codigo, TpVei_Obs) VALUES (1, 'a')"_s);
    // Makes the next history insert fail on either engine.
    conn().exec(u"DROP TABLE ChangeArquivo"_s);
    history::GravaAlteracaoArquivo(owner, u"1"_s, u"U_VeiculoAgenda"_s, {u"x"_s});
    EXPECT_FALSE(conn().unitFailed());
    // Would be refused on PostgreSQL if the failed insert had left the transaction aborted.
    conn().exec(u"INSERT INTO S_TipoVeiculo (TpVei_Codigo, TpVei_Obs) VALUES (2, 'b')"_s);
    // Two rows show that the write before the failure was kept and the one after it accepted.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_TipoVeiculo"_s).toInt(), 2);
    // The unit is rolled back, the dropped table with it.
}

} // namespace
