// Storing a billing notice: every column of the row, its number, its lines
// and the advances it counted, in one unit that a second workstation's
// notice of the same process can neither duplicate nor overlap; the currency
// prerequisites and the checks before storing; on both engines.
#include "support/ModuleTest.h"

#include "billing/GravaCobranca.h"
#include "platform/text/Rounding.h"
#include "session/U_Constantes.h"

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using testsupport::ModuleTest;

namespace {

// Exercises the storing of billing notices against a real database, with one process whose slots,
// lines and advances are seeded afresh for each test. Most tests follow one path: escolha gathers
// what the user would pick together with the advances free at that moment, montaNota calculates
// the notice, and GravaCobranca stores it or refuses. Whatever is changed between escolha and
// grava plays the other workstation, so the order of those calls is the point of several tests.
// The remaining tests call the currency, selection, slot and class helpers directly.
constexpr int kServ = 20;
// These codes are written as plain 1 and 2 in the SQL seeds below, so both must change together.
constexpr int kUSD = 1, kReal = 2, kEUR = 3, kGBP = 4;

// Holds the seeded process and the helpers that build, store and read back notices.
class GravaCobrancaTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 1, 15), QTime(10, 20, 30)));
        ts.session().constantes().ENome = u"MARIA"_s;
        // Fields are code, symbol, then the local, dollar and euro flags. GBP carries no flag,
        // which makes it the currency refused for an original notice.
        const std::tuple<int, const char*, bool, bool, bool> moedas[] = {{kUSD, "USD", false, true, false},
                                                                         {kReal, "R$", true, false, false},
                                                                         {kEUR, "EUR", false, false, true},
                                                                         {kGBP, "GBP", false, false, false}};
        for (const auto& [c, s, local, dolar, euro] : moedas)
            conn().exec(
                u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, "
                u"Mo_Dolar, Mo_Euro) "
                "VALUES (:c, :s, :l, :d, :e)"_s,
                {{u"c"_s, c}, {u"s"_s, QString::fromUtf8(s)}, {u"l"_s, local}, {u"d"_s, dolar}, {u"e"_s, euro}});
        conn().exec(
            u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam) VALUES (20, '26/00012-S', 'serv')"_s);
        // Slot 1 is 400 R$ at 1, slot 2 is 100 USD at 5 and slot 3 is 50 USD at 5. The helper
        // escolha repeats these figures and has to stay equal to them.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, "
                    u"Adc_Tx1VlrOri, Adc_Tx1Md, Adc_Tx1Taxa, "
                    "Adc_Tx2VlrOri, Adc_Tx2Md, Adc_Tx2Taxa, Adc_Tx3VlrOri, "
                    "Adc_Tx3Md, Adc_Tx3Taxa) "
                    "VALUES (20, 20, 400, 2, 1, 100, 1, 5, 50, 1, 5)"_s);
        // Two equal lines: 71 is the one notices pick, 72 shows that an unpicked line of the same
        // process is left alone.
        for (int l : {71, 72})
            conn().exec(
                u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Valor, Adn_Moeda) VALUES (:c, 20, 10.125, 2)"_s,
                {{u"c"_s, l}});
    }

    void adiantamento(int codigo, double valor, int cobra = 0)
    {
        // A cobra of 0 is stored as NULL, meaning free; another value marks the advance as already
        // taken by that notice.
        conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico, "
                    u"Adt_ValorReais, Adt_CodCobra) "
                    "VALUES (:c, 20, :v, :k)"_s,
                    {{u"c"_s, codigo}, {u"v"_s, valor}, {u"k"_s, cobra ? QVariant(cobra) : QVariant()}});
    }

    // A calculated notice of slot `n` (400.00 at home rate 1 for slot 1), with
    // the advances free now.
    cobranca::Escolha escolha(std::initializer_list<int> taxas, bool linhas = false)
    {
        cobranca::Escolha e;
        e.codServico = kServ;
        e.referencia = u"26/00012-S"_s;
        e.filialCod = 3;
        e.filialNome = u"SANTOS"_s;
        e.moedaLocal = kReal;
        e.usuario = u"MARIA"_s;
        e.vencimento = u"14/02/2026"_s;
        // Indexed by slot number, so position 0 is a filler and taxas may hold only 1, 2 or 3.
        const double valores[] = {0, 400, 100, 50};
        for (int n : taxas)
            e.taxas[size_t(n)] = {true, u"S"_s, valores[n], n == 1 ? kReal : kUSD, n == 1 ? 1.0 : 5.0, 0};
        e.comLinhas = linhas;
        if (linhas)
            e.linhas = {{71, 10.125, kReal, 1, 0}};
        // A snapshot of the free advances: one inserted after this call is not in the notice, and
        // one taken after it is still counted on.
        e.adiantamentos = cobranca::SaldoAdiantamento(conn(), kServ).adiantamentos;
        return e;
    }

    cobranca::Gravacao grava(const cobranca::Escolha& e, db::Connection* c = nullptr)
    {
        // The calculation works on the choice alone; conflicts with what others stored show up in
        // the result of GravaCobranca.
        return cobranca::GravaCobranca(c ? *c : conn(), cobranca::montaNota(e));
    }

    QVariant valor(const QString& sql)
    {
        return conn().scalar(sql);
    }
    int livres()
    {
        // NULL and 0 both count as free.
        return valor(u"SELECT COUNT(0) from S_Adianta where coalesce(Adt_CodCobra, 0) = 0"_s).toInt();
    }

    const QString refazer = u"Problema na atualização.\r\rNecessário Refazer."_s;
};

TEST_F(GravaCobrancaTest, EveryColumnOfTheNoticeItsLinesAndItsAdvances)
{
    adiantamento(1, 100);
    adiantamento(2, 50);
    adiantamento(3, 70, 99); // consumed by an earlier notice
    // Built after the advances are inserted, because it reads them at this moment.
    cobranca::Escolha e = escolha({1, 2, 3}, true);
    // 100 + 50; the 70 already linked to notice 99 is not available.
    EXPECT_EQ(cobranca::SaldoAdiantamento(conn(), kServ).total, 150);
    e.cidadeCliente = u"SANTOS"_s;
    // Each entry is a base and an amount. The odd -50.004 checks rounding, as -50 is expected in
    // the row. Index 4 is left unset, and the Cob_PC columns are expected null further down.
    e.deducoes[1] = {1000, -50.004};
    e.deducoes[2] = {1000, -15};
    e.deducoes[3] = {1000, -46.5};
    e.deducoes[5] = {1000, 136.36};
    // Indexed by slot, unlike the deductions above: it is read back as Cob_Tx2Trib.
    e.tribDeducao[2] = true;
    const cobranca::Gravacao g = grava(e);
    ASSERT_TRUE(g.ok) << g.mensagem.toStdString();
    EXPECT_EQ(g.numero, u"26/00012-S - 1"_s);

    auto row = readRow(conn(), u"S_Cobranca"_s, u"Cob_Codigo"_s, g.codigo);
    auto f = [&row](const char* c) { return row->fieldByName(QString::fromUtf8(c)); };
    EXPECT_EQ(f("Cob_Numero").asString(), g.numero);
    EXPECT_EQ(f("Cob_CodServico").asInteger(), kServ);
    EXPECT_EQ(f("Cob_Status").asString(), u"Calculado"_s);
    // 400.00 + 500.00 + 250.00 and the line's 10.12.
    EXPECT_DOUBLE_EQ(f("Cob_ValorParcial").asFloat(), 1150);
    EXPECT_DOUBLE_EQ(f("Cob_Tx2Orig").asFloat(), 100);
    EXPECT_EQ(f("Cob_Tx2Md").asInteger(), kUSD);
    EXPECT_DOUBLE_EQ(f("Cob_Tx2Reais").asFloat(), 500);
    EXPECT_DOUBLE_EQ(f("Cob_Tx2Taxa").asFloat(), 5);
    EXPECT_EQ(f("Cob_Tx2Trib").asString(), u"True"_s);
    // A slot without the mark stays blank instead of holding "False".
    EXPECT_TRUE(f("Cob_Tx1Trib").asString().isEmpty());
    // Slot 4 was not chosen, so its column is null, not 0.
    EXPECT_TRUE(row->fieldByName(u"Cob_Tx4Orig"_s).value().isNull());
    EXPECT_DOUBLE_EQ(f("Cob_SSValor").asFloat(), -50);
    // The stored rate is not worked out from the entry: -50 on 1000 would be 5 percent, yet -3 is
    // expected.
    EXPECT_DOUBLE_EQ(f("Cob_SSAliquota").asFloat(), -3);
    EXPECT_EQ(f("Cob_IRNome").asString(), u"I.R.R.F."_s);
    EXPECT_DOUBLE_EQ(f("Cob_CSAliquota").asFloat(), -4.65);
    EXPECT_DOUBLE_EQ(f("Cob_OTValor").asFloat(), 136.36);
    EXPECT_DOUBLE_EQ(f("Cob_OTAliquota").asFloat(), 12);
    for (const char* pc :
         {"Cob_PCNome", "Cob_PCAliquota", "Cob_PCBase", "Cob_PCValor", "Cob_ValorReter", "Cob_NotaFiscalCod"})
        EXPECT_TRUE(f(pc).value().isNull()) << pc;
    // The partial value checked above holds the three slots alone, 400 + 500 + 250 = 1150.
    // Advances, deductions and the line's 10.12 enter only the total.
    EXPECT_DOUBLE_EQ(f("Cob_Adianta").asFloat(), 150);
    // 1,150.00 - 150.00 - 50.00 - 15.00 - 46.50 + 136.36 + 10.12
    EXPECT_DOUBLE_EQ(f("Cob_ValorTotal").asFloat(), 1034.98);
    EXPECT_EQ(f("Cob_TotalMD").asInteger(), kReal);
    // The due date arrives as day/month/year text and is stored as a real date, while the issue
    // date comes from the fixed clock.
    EXPECT_EQ(f("Cob_Vencimento").asDate(), QDate(2026, 2, 14));
    EXPECT_EQ(f("Cob_DataEmissao").asDate(), QDate(2026, 1, 15));
    EXPECT_EQ(f("Cob_Usuario").asString(), u"MARIA"_s);
    EXPECT_EQ(f("Cob_UsuData").asDate(), QDate(2026, 1, 15));
    EXPECT_EQ(f("Cob_FilialCod").asInteger(), 3);
    EXPECT_EQ(f("Cob_FilialNome").asString(), u"SANTOS"_s);

    EXPECT_EQ(valor(u"SELECT Adn_CodCobra from S_AdicionalNew where Adn_Codigo = 71"_s).toInt(), g.codigo);
    EXPECT_EQ(valor(u"SELECT Adn_NumCobra from S_AdicionalNew where Adn_Codigo = 71"_s).toString(), g.numero);
    EXPECT_DOUBLE_EQ(valor(u"SELECT Adn_PgTaxa from S_AdicionalNew where Adn_Codigo = 71"_s).toDouble(), 1);
    EXPECT_EQ(valor(u"SELECT coalesce(Adn_CodCobra, 0) from S_AdicionalNew where Adn_Codigo = 72"_s).toInt(), 0);
    // Two, not three: advance 3 stays with notice 99.
    EXPECT_EQ(valor(u"SELECT COUNT(0) from S_Adianta where Adt_CodCobra = %1"_s.arg(g.codigo)).toInt(), 2);
    EXPECT_EQ(cobranca::SaldoAdiantamento(conn(), kServ).total, 0);

    // Cancelled, the notice lets its advances go; its ordinal is not reused.
    cobranca::LiberaAdiantamentos(conn(), g.codigo);
    EXPECT_EQ(cobranca::SaldoAdiantamento(conn(), kServ).total, 150);
    // The row is kept with a cancelled status, which frees slot 1 for billing again while the next
    // number moves on to 2.
    conn().exec(u"UPDATE S_Cobranca set Cob_Status = 'CANCELADO'"_s);
    conn().exec(u"UPDATE S_AdicionalNew set Adn_CodCobra = NULL"_s);
    EXPECT_EQ(grava(escolha({1})).numero, u"26/00012-S - 2"_s);
}

// Only the advances the calculation counted are linked: one recorded after
// it stays free; left out, none is linked and none deducted.
TEST_F(GravaCobrancaTest, OnlyTheAdvancesCountedAreConsumed)
{
    adiantamento(1, 100);
    const cobranca::Escolha e = escolha({1});
    adiantamento(2, 40); // recorded between the calculation and the storing
    const cobranca::Gravacao g = grava(e);
    ASSERT_TRUE(g.ok);
    EXPECT_DOUBLE_EQ(valor(u"SELECT Cob_Adianta from S_Cobranca"_s).toDouble(), 100);
    EXPECT_EQ(valor(u"SELECT coalesce(Adt_CodCobra, 0) from S_Adianta where Adt_Codigo = 2"_s).toInt(), 0);

    // Slot 2, since the first notice still holds slot 1.
    cobranca::Escolha semAdiantamento = escolha({2});
    semAdiantamento.adiantamentos.clear();
    ASSERT_TRUE(grava(semAdiantamento).ok);
    // Picks the second notice by the ordinal that ends its number.
    EXPECT_DOUBLE_EQ(valor(u"SELECT Cob_Adianta from S_Cobranca where Cob_Numero like '% - 2'"_s).toDouble(), 0);
    // The one still free is the advance of 40.
    EXPECT_EQ(livres(), 1);
}

// What the calculation counted on and another notice took meanwhile: the
// whole storing rolls back and says so.
TEST_F(GravaCobrancaTest, ASlotLineOrAdvanceTakenMeanwhileRollsEverythingBack)
{
    // The step outro is what the other workstation does between the calculation and the storing.
    struct Caso {
        const char* nome;
        std::function<void()> outro;
    };
    // The last case bills slot 3, which the notice under test does not use, so the advance is the
    // only thing both want.
    const Caso casos[] = {
        {"slot billed", [this] { ASSERT_TRUE(grava(escolha({2})).ok); }},
        {"slot received",
         [this] {
             conn().exec(u"UPDATE S_Adicional set Adc_Tx1RecDt = :d"_s, {{u"d"_s, QDate(2026, 1, 10)}});
         }},
        {"line billed", [this] { ASSERT_TRUE(grava(escolha({3}, true)).ok); }},
        {"advance consumed", [this] { ASSERT_TRUE(grava(escolha({3})).ok); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Puts the process back to nothing billed or received, so one case cannot make the next
        // one fail.
        conn().exec(u"DELETE FROM S_Cobranca"_s);
        conn().exec(u"DELETE FROM S_Adianta"_s);
        conn().exec(u"UPDATE S_AdicionalNew set Adn_CodCobra = NULL"_s);
        conn().exec(u"UPDATE S_Adicional set Adc_Tx1RecDt = NULL"_s);
        adiantamento(1, 100);
        const cobranca::Escolha e = escolha({1, 2}, true);
        c.outro();
        // Counted after outro, so that its own notice is not mistaken for a leftover of the
        // refused one.
        const int antes = count(conn(), u"S_Cobranca"_s);
        const int livresAntes = livres();
        const cobranca::Gravacao g = grava(e);
        EXPECT_FALSE(g.ok);
        EXPECT_EQ(g.mensagem, refazer);
        EXPECT_EQ(count(conn(), u"S_Cobranca"_s), antes);
        EXPECT_EQ(livres(), livresAntes);
        EXPECT_EQ(valor(u"SELECT COUNT(0) from S_AdicionalNew where Adn_CodCobra > 0"_s).toInt(),
                  c.nome == std::string("line billed") ? 1 : 0);
    }
}

// A slot whose received date holds the old zero date is not received: the
// notice that offered it stores it.
TEST_F(GravaCobrancaTest, TheOldZeroDateIsNoReceipt)
{
    // A real date in this column, as in the "slot received" case above, makes the store refuse.
    conn().exec(u"UPDATE S_Adicional set Adc_Tx1RecDt = :d"_s, {{u"d"_s, QDate(1900, 1, 1)}});
    const cobranca::Gravacao g = grava(escolha({1}));
    EXPECT_TRUE(g.ok) << g.mensagem.toStdString();
    EXPECT_EQ(count(conn(), u"S_Cobranca"_s), 1);
}

// Two workstations store notices of one process at the same moment, again
// and again: distinct slots get distinct numbers; one slot is billed once
// and the other store leaves nothing.
TEST_F(GravaCobrancaTest, TwoWorkstationsAtOnce)
{
    // The second thread opens its own connection from these settings, leaving conn() to the main
    // thread.
    const db::ConnectionSettings settings = ts.database().settings();
    const db::Catalog* catalogo = &ts.session().catalog();
    constexpr int kRodadas = 6;
    // Round counters: largada releases Bruno into round r, chegada reports that he finished it.
    // They also guard the two plain objects below, since each side touches those only while the
    // other is waiting or not using them.
    std::atomic<int> largada{0};
    std::atomic<int> chegada{0};
    cobranca::Gravacao doBruno;
    cobranca::Escolha doBrunoEscolha;
    std::thread bruno([&] {
        db::Connection c;
        c.setCatalog(catalogo);
        c.open(settings);
        // Both loops must run the same number of rounds, or one side would wait forever.
        for (int r = 1; r <= kRodadas; ++r) {
            while (largada.load() < r)
                std::this_thread::yield();
            doBruno = cobranca::GravaCobranca(c, cobranca::montaNota(doBrunoEscolha));
            // Set after doBruno is filled, so the main thread reads a complete result.
            chegada = r;
        }
    });
    for (int r = 1; r <= kRodadas; ++r) {
        SCOPED_TRACE(r);
        // Frees the slots again and makes the expected counts of 1 and 2 hold in every round.
        conn().exec(u"DELETE FROM S_Cobranca"_s);
        // Even rounds compete for slot 1; odd rounds use slots 1 and 2.
        const bool mesmoSlot = r % 2 == 0;
        const cobranca::Escolha daAna = escolha({1});
        doBrunoEscolha = escolha({mesmoSlot ? 1 : 2});
        doBrunoEscolha.usuario = u"BRUNO"_s;
        // Both choices are ready before this release, so neither side sees the other's notice
        // while choosing.
        largada = r;
        const cobranca::Gravacao g = grava(daAna);
        // Bruno's result may be read, and the table emptied for the next round, only once he is
        // done.
        while (chegada.load() < r)
            std::this_thread::yield();
        if (mesmoSlot) {
            // Exactly one succeeds, and either may be the winner; the message is then taken from
            // the loser.
            ASSERT_NE(g.ok, doBruno.ok);
            EXPECT_EQ((g.ok ? doBruno : g).mensagem, refazer);
            EXPECT_EQ(count(conn(), u"S_Cobranca"_s), 1);
        } else {
            ASSERT_TRUE(g.ok && doBruno.ok);
            EXPECT_NE(g.numero, doBruno.numero);
            EXPECT_EQ(count(conn(), u"S_Cobranca"_s), 2);
        }
    }
    // The thread uses locals of this test by reference, so it must end before they go out of
    // scope.
    bruno.join();
}

TEST_F(GravaCobrancaTest, CurrencyPrerequisites)
{
    // Starts at a code no currency has, so the value checked afterwards must have been written by
    // the call. An empty text means success.
    int codigo = -1;
    EXPECT_EQ(cobranca::PegaMoedaLocal(conn(), &codigo), QString());
    EXPECT_EQ(codigo, kReal);
    EXPECT_EQ(cobranca::PegaMoedaDolar(conn(), &codigo), QString());
    EXPECT_EQ(codigo, kUSD);
    conn().exec(u"UPDATE A_Moeda set Mo_Local = :f, Mo_Dolar = :f"_s, {{u"f"_s, false}});
    EXPECT_EQ(cobranca::PegaMoedaLocal(conn(), &codigo), u"Necessário Moeda Nacional - Brasil"_s);
    EXPECT_EQ(cobranca::PegaMoedaDolar(conn(), &codigo), u"Necessário Moeda US$"_s);
}

TEST_F(GravaCobrancaTest, OneCurrencyForAnOriginalNoticeAbroad)
{
    const QString diferente = u"Moeda Diferente"_s;
    // Each case lists the slot currencies, the line currencies and the expected warnings. Slots
    // and lines are compared together, and USD, EUR, GBP give two warnings because two of them
    // differ from the first. GBP alone agrees with itself but is not an accepted currency.
    const std::tuple<QList<int>, QList<int>, QStringList> casos[] = {
        {{kUSD, kUSD}, {}, {}},
        {{}, {kEUR}, {}},
        {{kReal}, {kReal}, {}},
        {{kUSD, kUSD}, {kEUR}, {diferente}},
        {{kUSD, kEUR, kGBP}, {}, {diferente, diferente}},
        {{kGBP}, {}, {u"Necessário Moeda USD/EUR/R$"_s}},
    };
    for (const auto& [taxas, linhas, avisos] : casos)
        EXPECT_EQ(cobranca::ConfereMoedaOriginal(conn(), taxas, linhas), avisos) << taxas.size() << linhas.size();
}

TEST_F(GravaCobrancaTest, SomethingChosenAndADueDate)
{
    const cobranca::Aviso nada = cobranca::ConfereSelecao(false, u"14/02/2026"_s, u"Conceitos"_s);
    EXPECT_EQ(nada.texto, u"Necessário Conceitos"_s);
    EXPECT_FALSE(nada.pergunta);
    // An input mask without digits counts as no date. That leads to a question the user may
    // accept, while an empty selection gives a plain notice.
    const cobranca::Aviso semData = cobranca::ConfereSelecao(true, u"  /  /    "_s, u"Conceitos"_s);
    EXPECT_EQ(semData.texto, u"Não tem Data Vencimento\r\rDeseja Continuar ?"_s);
    EXPECT_TRUE(semData.pergunta);
    EXPECT_TRUE(cobranca::ConfereSelecao(true, u"14/02/2026"_s, u"Conceitos"_s).texto.isEmpty());
    EXPECT_EQ(cobranca::textoSemTaxa(u"FRETE"_s), u"FRETE Não tem Taxa"_s);
}

// The charges row as stored now (a rate changed by the rate dialog included).
TEST_F(GravaCobrancaTest, TheSlotsAsTheChargesRowHoldsThem)
{
    conn().exec(u"UPDATE S_Adicional set Adc_Tx2Taxa = 5.5, Adc_Tx2Nome = 'FRETE', Adc_Tx2CodClasse = 9"_s);
    // One element more than there are slots, so slot numbers index it directly; the braces start
    // all marks as false.
    std::array<bool, slot::Count + 1> marcados{};
    marcados[2] = true;
    const cobranca::Slots s = cobranca::LeSlots(conn(), 20, marcados);
    // The marks come from the caller, the other fields from the stored row.
    EXPECT_TRUE(s[2].marcado);
    EXPECT_FALSE(s[1].marcado);
    EXPECT_EQ(s[2].nome, u"FRETE"_s);
    EXPECT_DOUBLE_EQ(s[2].valor, 100);
    EXPECT_EQ(s[2].moeda, kUSD);
    // The stored 5.5 and not the 5 seeded in SetUp, so the row was read afresh.
    EXPECT_DOUBLE_EQ(s[2].taxa, 5.5);
    EXPECT_EQ(s[2].classe, 9);
    EXPECT_DOUBLE_EQ(s[1].valor, 400);
}

TEST_F(GravaCobrancaTest, ClassRateAndClientCity)
{
    conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Imp1) VALUES (5, 19)"_s);
    conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_Cidade) VALUES (8, 'SANTOS')"_s);
    EXPECT_DOUBLE_EQ(cobranca::AliquotaClasse(conn(), 5), 19);
    // Class 6 does not exist, and the rate is then 0 instead of an error.
    EXPECT_DOUBLE_EQ(cobranca::AliquotaClasse(conn(), 6), 0);
    EXPECT_EQ(cobranca::CidadeCliente(conn(), 8), u"SANTOS"_s);
}

} // namespace
