// The "CTRC" series claimed and raised from two workstations at once: one
// holder at a time, and no number handed out twice; on both engines.
#include "support/TestSession.h"

#include "platform/db/Connection.h"
#include "trucking/SerieCTRC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The series starts at 41 and each station draws 15 numbers, so together they must hold exactly 42
// to 71, in whatever split the threads produce.
TEST(SerieCTRC, TwoWorkstationsNeverDrawTheSameNumber)
{
    testsupport::TestSession ts;
    ts.session().connection().exec(
        u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_FactCobr, NFP_NumNF) VALUES (1, 3, 'CTRC', 41)"_s);
    const db::ConnectionSettings settings = ts.database().settings();
    constexpr int kPorEstacao = 15;
    std::atomic<int> recusas{0};
    auto estacao = [&](const QString& usuario, std::vector<int>& numeros) {
        // Each thread opens its own connection, so the two stations meet only in the database.
        db::Connection c;
        c.open(settings);
        while (int(numeros.size()) < kPorEstacao) {
            // The loop never calls solta: it relies on avanca freeing the series. A holder's
            // second claim is refused too, so a series left held would keep both threads spinning
            // here.
            if (!serie::prende(c, 1, usuario)) {
                ++recusas;
                std::this_thread::yield();
                continue;
            }
            // Read only after the claim is won; read earlier, the number could be raised by the
            // other station before this one uses it.
            const int numero = serie::ultimoNumero(c, 1) + 1;
            db::Transaction unit(c);
            serie::avanca(c, 1, numero, usuario);
            unit.commit();
            numeros.push_back(numero);
        }
    };
    std::vector<int> a, b;
    std::thread ta(estacao, u"ANA"_s, std::ref(a)), tb(estacao, u"BRUNO"_s, std::ref(b));
    ta.join();
    tb.join();
    // Sorted and compared whole, the list shows a repeated number as well as a gap.
    std::vector<int> todos = a;
    todos.insert(todos.end(), b.begin(), b.end());
    std::sort(todos.begin(), todos.end());
    std::vector<int> esperado(2 * kPorEstacao);
    for (int i = 0; i < 2 * kPorEstacao; ++i)
        esperado[size_t(i)] = 42 + i;
    EXPECT_EQ(todos, esperado);
    db::Connection& c = ts.session().connection();
    EXPECT_EQ(serie::ultimoNumero(c, 1), 41 + 2 * kPorEstacao);
    EXPECT_TRUE(serie::detentor(c, 1).isEmpty());
}

TEST(SerieCTRC, OnlyTheHolderRaisesOrFreesTheSeries)
{
    testsupport::TestSession ts;
    db::Connection& c = ts.session().connection();
    c.exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_FactCobr, NFP_NumNF) VALUES (1, 'CTRC', 41)"_s);
    ASSERT_TRUE(serie::prende(c, 1, u"ANA"_s));
    EXPECT_FALSE(serie::prende(c, 1, u"BRUNO"_s));
    // The claim is not re-entrant: even the holder is refused until the series is freed.
    EXPECT_FALSE(serie::prende(c, 1, u"ANA"_s));
    EXPECT_EQ(serie::detentor(c, 1), u"ANA"_s);
    serie::solta(c, 1, u"BRUNO"_s);
    EXPECT_EQ(serie::detentor(c, 1), u"ANA"_s);
    {
        // The block ends the uncommitted unit before the number is read again.
        db::Transaction unit(c);
        EXPECT_THROW(serie::avanca(c, 1, 42, u"BRUNO"_s), db::DbError);
    }
    EXPECT_EQ(serie::ultimoNumero(c, 1), 41);
    serie::solta(c, 1, u"ANA"_s);
    EXPECT_TRUE(serie::detentor(c, 1).isEmpty());
}

} // namespace
