// A money mark written where the decision is made, between two workstations
// on one database: the second one's mark finds the row already marked and is
// refused with its own message, and the stamp it writes makes the first
// one's older copy of the row fail its stale save.
#include "support/Estacao.h"
#include "support/ModuleTest.h"
#include "support/VigiaMarcas.h"

#include "data/U_DM_Serv.h"
#include "platform/db/Mark.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

class MarcaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0)));
        ts.session().constantes().ENome = u"ANA"_s;
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx1VlrOri, Adc_Usuario, "
                    "Adc_UsuData, Adc_UsuHora) VALUES (7, 3, 'FRETE', 100, 'ANA', :d, :h)"_s,
                    {{u"d"_s, QDate(2026, 3, 1)}, {u"h"_s, QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0))}});
    }

    // The receipt date of slot 1, written only while it is empty.
    static db::Mark recebe()
    {
        return {u"S_Adicional"_s, u"Adc_Tx1RecDt = :ppDt"_s,
                u"Adc_Codigo = 7 AND "_s + db::dateEmptySql(u"Adc_Tx1RecDt"_s, u"ppVazia"_s),
                {{u"ppDt"_s, QDate(2026, 3, 2)}, {u"ppVazia"_s, db::emptyDate()}},
                1,
                u"Já Recebido"_s};
    }
};

TEST_F(MarcaTest, TheSecondWorkstationsMarkIsRefusedAndTheFirstsOlderCopyFailsItsSave)
{
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    TDM_Serv& serv = ts.session().serv();
    // A reads the row; B marks it.
    reopen(serv.qyAdicional, u"SELECT * from S_Adicional where Adc_Codigo = 7"_s);
    EXPECT_EQ(b.faz([&] { return GravaMarca(b.conn(), recebe()); }), 1);

    // A's own mark now finds it taken: refused, nothing written.
    try {
        GravaMarca(conn(), recebe());
        FAIL() << "the mark was written twice";
    } catch (const db::MarkRefused& e) {
        EXPECT_EQ(e.message(), u"Já Recebido"_s);
    }
    // B's stamp is on the row.
    auto row = readRow(conn(), u"S_Adicional"_s, u"Adc_Codigo"_s, 7);
    EXPECT_EQ(row->fieldByName(u"Adc_Usuario"_s).asString(), u"BETO"_s);
    EXPECT_EQ(row->fieldByName(u"Adc_UsuData"_s).asDate(), QDate(2026, 3, 2));

    // A's older copy of the row cannot post the empty date back.
    serv.qyAdicional.edit();
    serv.qyAdicional.fieldByName(u"Adc_Tx1VlrOri"_s).setAsFloat(120);
    EXPECT_ANY_THROW(serv.qyAdicional.post());
    EXPECT_TRUE(textos().join(u"\n"_s).contains(u"Update failed"_s)) << textos().join(u"\n"_s).toStdString();
    serv.qyAdicional.cancel();
    row = readRow(conn(), u"S_Adicional"_s, u"Adc_Codigo"_s, 7);
    EXPECT_EQ(row->fieldByName(u"Adc_Tx1RecDt"_s).asDate(), QDate(2026, 3, 2));
    EXPECT_DOUBLE_EQ(row->fieldByName(u"Adc_Tx1VlrOri"_s).asFloat(), 100);
}

TEST_F(MarcaTest, AMarkOfAnyCountAndTheDefaultRefusal)
{
    db::Mark m = recebe();
    m.where = u"Adc_Codigo = 99"_s;
    m.params = {{u"ppDt"_s, QDate(2026, 3, 2)}};
    m.expected = -1;
    EXPECT_EQ(GravaMarca(conn(), m), 0);
    m.expected = 1;
    m.refusal.clear();
    try {
        GravaMarca(conn(), m);
        FAIL();
    } catch (const db::MarkRefused& e) {
        EXPECT_EQ(e.message(), u"Update failed"_s);
    }
}

// The unstamped form writes only on a table without the stamp trio (the
// stamped one is a programming error, unless the mark says its columns are
// safe from older copies); the guarded delete takes the row only
// while its condition holds, and any other count is the mark's refusal.
TEST_F(MarcaTest, TheUnstampedFormAndTheGuardedDelete)
{
    conn().exec(u"INSERT INTO BancoRecibo (BR_CodRecibo, BR_Valor) VALUES (4, 10)"_s);
    db::Mark m{u"BancoRecibo"_s, u"BR_Valor = 12"_s, u"BR_CodRecibo = 4 AND BR_Valor = 10"_s, {}, 1, u"Mudou"_s};
    EXPECT_EQ(db::writeMark(conn(), m), 1);
    try {
        db::writeMark(conn(), m);
        FAIL() << "the mark was written twice";
    } catch (const db::MarkRefused& e) {
        EXPECT_EQ(e.message(), u"Mudou"_s);
    }
    EXPECT_THROW(db::writeMark(conn(), recebe()), std::logic_error);
    // A mark whose columns every save leaves out and matches may keep the
    // row's stamp as its last save left it.
    db::Mark semCarimbo = recebe();
    semCarimbo.keepStamp = true;
    EXPECT_EQ(db::writeMark(conn(), semCarimbo), 1);
    auto row = readRow(conn(), u"S_Adicional"_s, u"Adc_Codigo"_s, 7);
    EXPECT_EQ(row->fieldByName(u"Adc_Tx1RecDt"_s).asDate(), QDate(2026, 3, 2));
    EXPECT_EQ(row->fieldByName(u"Adc_Usuario"_s).asString(), u"ANA"_s);
    EXPECT_EQ(row->fieldByName(u"Adc_UsuData"_s).asDate(), QDate(2026, 3, 1));

    db::Mark apaga{u"BancoRecibo"_s, {}, u"BR_CodRecibo = 4 AND BR_Valor = :v"_s, {{u"v"_s, 10}}, 1, u"Mudou"_s};
    EXPECT_THROW(db::removeMark(conn(), apaga), db::MarkRefused);
    EXPECT_EQ(count(conn(), u"BancoRecibo"_s), 1);
    apaga.params = {{u"v"_s, 12}};
    EXPECT_EQ(db::removeMark(conn(), apaga), 1);
    EXPECT_EQ(count(conn(), u"BancoRecibo"_s), 0);
}

// The watcher the writers' table test relies on: a plain UPDATE of a mark
// is caught, the same mark through GravaMarca is not, nor a write that
// leaves the marks alone.
TEST_F(MarcaTest, TheWatcherCatchesAMarkWrittenWithoutTheStamp)
{
    testsupport::VigiaMarcas vigia(conn());
    conn().exec(u"UPDATE S_Adicional SET Adc_Tx1VlrOri = 130 WHERE Adc_Codigo = 7"_s);
    GravaMarca(conn(), recebe());
    EXPECT_TRUE(vigia.flagrados().isEmpty());
    conn().exec(u"UPDATE S_Adicional SET Adc_Tx1Taxa = 5.2 WHERE Adc_Codigo = 7"_s);
    EXPECT_EQ(vigia.flagrados(), QStringList{u"S_Adicional 7"_s});
}

// Every money mark is either left out of the modify statement the screens
// post their rows with, so no older copy can post it back, or written only
// with the row's stamp (what the watcher checks in the two-workstation
// tests, which run every writer of these marks). Here: which marks each
// table's screens still post.
TEST_F(MarcaTest, TheScreensPostOnlyTheMarksTheyOwn)
{
    QStringList taxas;
    for (int n = 1; n <= 14; ++n)
        taxas << u"Adc_Tx%1Taxa"_s.arg(n);
    auto custo = [](const QString& p) {
        QStringList out;
        for (int n = 1; n <= 14; ++n)
            for (const char* c : {"PgtoUsu", "PgtoDt", "CancUsu", "CancDt"})
                out << p + u"_Tx"_s + QString::number(n) + QLatin1String(c);
        return out;
    };
    const std::map<QString, QStringList> postadas{
        // The rate screen owns the slots' rates; the receipt writes them only
        // with its stamp.
        {u"S_Adicional"_s, taxas},
        {u"S_AdicionalNew"_s, {}},
        // The cost screens pay and cancel a slot by posting their own row,
        // stamped and guarded against an older copy.
        {u"S_Custo"_s, custo(u"Cus"_s)},
        {u"S_CustoMaster"_s, custo(u"Cum"_s)},
        {u"S_CustoNew"_s, {}},
        {u"S_CustoMasterNew"_s, {}},
        {u"S_Cobranca"_s, {}},
        {u"S_Recibo"_s, {}},
        {u"S_TruckConheHouNac"_s, {}},
        // The settlement and its cancellation own the invoice's marks.
        {u"S_Invoice"_s, {}},
        // The settlement detail corrects the rate and the observation by
        // posting its stamped row; the amount, currency and movement are
        // written once, with the row.
        {u"S_InvoicePgto"_s, {u"Ipg_ValorPgto"_s, u"Ipg_MoedaPgto"_s, u"Ipg_CodCtaCor"_s}},
        // A movement is posted whole by the bank screens, stamped; the
        // consolidation re-marks a deposit with its stamp.
        {u"CtaCorBco"_s,
         {u"Cc_Valor"_s, u"Cc_DebCre"_s, u"Cc_CodBanco"_s, u"Cc_Consolidar"_s, u"Cc_Referencia"_s}},
        // The balance is only ever added to on the server.
        {u"Banco"_s, {}},
        // Only ever inserted by the consolidation and deleted by its undoing.
        {u"BancoRecibo"_s, {u"BR_NumeroTra"_s, u"BR_Valor"_s}},
        {u"S_CostSheet"_s,
         {u"Cs_Finaliza"_s, u"Cs_Auditoria"_s, u"Cs_AudUsuario"_s, u"Cs_AudUsuData"_s, u"Cs_AudUsuHora"_s}},
        {u"S_Cost_Serv"_s,
         {u"Cs_Finaliza"_s, u"Cs_Auditoria"_s, u"Cs_AudUsuario"_s, u"Cs_AudUsuData"_s, u"Cs_AudUsuHora"_s}},
        // The effectuation posts the quotation's stamped row.
        {u"S_CotaTruck"_s,
         {u"Cot_Status"_s, u"Cot_Transf_Usuario"_s, u"Cot_Transf_Data"_s, u"Cot_Transf_Hora"_s,
          u"Cot_Transf_RefMas"_s, u"Cot_Transf_CodHou"_s, u"Cot_Transf_RefHou"_s}},
    };
    ASSERT_EQ(testsupport::tabelasMarcadas().size(), postadas.size());
    for (const testsupport::TabelaMarcada& t : testsupport::tabelasMarcadas())
        EXPECT_EQ(testsupport::marcasPostadas(t), postadas.at(t.tabela)) << t.tabela.toStdString();
}

} // namespace
