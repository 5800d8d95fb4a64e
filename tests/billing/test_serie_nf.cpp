// The Nota Fiscal series as issuing works it: claimed by one conditional
// statement, its next number reserved, advanced with the document's rows or
// released, and refused with the holder's name; two workstations taking it at
// once; on both engines.
#include "support/ModuleTest.h"
#include "support/RivalSerie.h"

#include "billing/SerieNF.h"
#include "data/U_DM_Fin.h"
#include "platform/db/Errors.h"
#include "platform/ui/MessageDlg.h"
#include "session/U_Constantes.h"
#include "trucking/SerieCTRC.h"


using namespace Qt::StringLiterals;
using testsupport::ModuleTest;

namespace {

class SerieNFTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.session().constantes().ENome = u"ANA"_s;
        conn().exec(u"INSERT INTO NFParametro (NFP_Codigo, NFP_PortoCod, NFP_PortoNome, NFP_FactCobr, NFP_NumNF, "
                    "NFP_NatOper, NFP_Usuario) VALUES (1, 10, 'SANTOS', 'NOTAFISCAL', 41, 'SERVICOS', 'JOSE')"_s);
    }

    QVariant coluna(const char* nome)
    {
        return conn().scalar(u"SELECT "_s + QLatin1String(nome) + u" FROM NFParametro WHERE NFP_Codigo = 1"_s);
    }
    QString trava() { return coluna("NFP_Lock").toString(); }
    int numero() { return coluna("NFP_NumNF").toInt(); }

    // "Incluir": the series opened by its key, then tested and claimed.
    bool inclui()
    {
        serienf::AbreSerieNF(1);
        return serienf::PrendeSerieNF(md, u"SANTOS"_s);
    }

    // "Gravar": the document's header and the series' new number in one unit.
    void grava(int nf)
    {
        db::Transaction unit(conn());
        conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_Numero) VALUES (:c, :n)"_s, {{u"c"_s, nf}, {u"n"_s, nf}});
        serienf::AvancaSerieNF(nf);
        unit.commit();
    }

    db::Query& series() { return ts.session().fin().qyNFPar; }

    ui::MessageDlg md;
};

TEST_F(SerieNFTest, AnEmptyNumberGivesOneAndTheSaveLeavesTheSeriesFree)
{
    conn().exec(u"UPDATE NFParametro SET NFP_NumNF = NULL"_s);
    ASSERT_TRUE(inclui());
    // The query shows the row as stored: held by this user, one row only.
    EXPECT_EQ(series().recordCount(), 1);
    EXPECT_EQ(series().fieldByName(u"NFP_Lock"_s).asString(), u"ANA"_s);
    EXPECT_EQ(trava(), u"ANA"_s);
    const int nf = serienf::ReservaNumeroNF();
    EXPECT_EQ(nf, 1);
    grava(nf);
    EXPECT_EQ(numero(), 1);
    EXPECT_TRUE(trava().isEmpty());
    // The query stays open after the save; closing the screen then writes nothing.
    EXPECT_TRUE(series().active());
    serienf::SoltaSerieNF();
    EXPECT_FALSE(series().active());
    EXPECT_EQ(numero(), 1);
    EXPECT_TRUE(trava().isEmpty());
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(SerieNFTest, CancelOrCloseLeavesTheNumberAndTheNextIssueGetsItAgain)
{
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        ASSERT_TRUE(inclui());
        EXPECT_EQ(serienf::ReservaNumeroNF(), 42);
        serienf::SoltaSerieNF();
        EXPECT_FALSE(series().active());
        EXPECT_EQ(numero(), 41);
        EXPECT_TRUE(trava().isEmpty());
    }
    // With the query closed there is nothing to release.
    serienf::SoltaSerieNF();
    EXPECT_EQ(ts.messages().count(), 0);
}

TEST_F(SerieNFTest, AHeldSeriesIsRefusedUntranslatedAndNothingChanges)
{
    // English user: the message keeps its Portuguese words and captions.
    ts.session().constantes().EdTraducao = u"2"_s;
    for (const char* detentor : {"BRUNO", "ANA"}) { // the user's own stale lock too
        SCOPED_TRACE(detentor);
        conn().exec(u"UPDATE NFParametro SET NFP_Lock = :u"_s, {{u"u"_s, QString::fromUtf8(detentor)}});
        TDM_Fin& fin = ts.session().fin();
        reopen(fin.qyNFGer, u"SELECT * from NFGeral where NF_Codigo < 0"_s);
        reopen(fin.qyMostra, u"SELECT * from NFGeral"_s);
        ts.messages().clear();
        EXPECT_FALSE(inclui());
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), u"N.F. para SANTOS esta sendo emitida\r\rpor "_s + QString::fromUtf8(detentor));
        EXPECT_EQ(ts.messages().shown().back().languageIndex, 1);
        EXPECT_FALSE(fin.qyNFPar.active());
        EXPECT_FALSE(fin.qyNFGer.active());
        EXPECT_FALSE(fin.qyMostra.active());
        EXPECT_EQ(trava(), QString::fromUtf8(detentor));
        EXPECT_EQ(numero(), 41);
    }
}

TEST_F(SerieNFTest, ASeriesTakenBetweenTheReadAndTheClaimIsRefused)
{
    serienf::AbreSerieNF(1);
    ASSERT_TRUE(series().fieldByName(u"NFP_Lock"_s).asString().isEmpty());
    auto outra = otherConnection();
    ASSERT_TRUE(serie::prende(*outra, 1, u"BRUNO"_s));
    EXPECT_FALSE(serienf::PrendeSerieNF(md, u"SANTOS"_s));
    EXPECT_EQ(ts.messages().lastText(), u"N.F. para SANTOS esta sendo emitida\r\rpor BRUNO"_s);
    EXPECT_EQ(trava(), u"BRUNO"_s);
    EXPECT_FALSE(series().active());
}

// Two workstations press "Incluir" on one series at the same moment, again
// and again: every time exactly one holds it and the other is told who does.
TEST_F(SerieNFTest, TwoWorkstationsAtOnceOneHoldsTheOtherIsTold)
{
    constexpr int kRodadas = 25;
    testsupport::RivalSerie bruno(ts.database().settings(), 1, u"BRUNO"_s, kRodadas);
    int anaVenceu = 0;
    int brunoVenceu = 0;
    for (int r = 1; r <= kRodadas; ++r) {
        SCOPED_TRACE(r);
        conn().exec(u"UPDATE NFParametro SET NFP_Lock = NULL"_s);
        ts.messages().clear();
        bruno.larga(r);
        const bool anaPegou = inclui();
        ASSERT_NE(anaPegou, bruno.pegou(r));
        if (anaPegou) {
            ++anaVenceu;
            EXPECT_EQ(trava(), u"ANA"_s);
            EXPECT_EQ(ts.messages().count(), 0);
            serienf::SoltaSerieNF();
        } else {
            ++brunoVenceu;
            EXPECT_EQ(trava(), u"BRUNO"_s);
            EXPECT_EQ(ts.messages().lastText(), u"N.F. para SANTOS esta sendo emitida\r\rpor BRUNO"_s);
            EXPECT_FALSE(series().active());
        }
        EXPECT_EQ(numero(), 41);
    }
    EXPECT_EQ(anaVenceu + brunoVenceu, kRodadas);
}

// What issuing read at "Incluir" is never written back: the advance writes
// the number and the lock, the release the lock alone, and only while this
// user holds the series.
TEST_F(SerieNFTest, AdvanceAndReleaseWriteOnlyTheNumberAndTheLock)
{
    ASSERT_TRUE(inclui());
    const int nf = serienf::ReservaNumeroNF();
    // Meanwhile the series' texts are kept from another workstation.
    auto outra = otherConnection();
    outra->exec(u"UPDATE NFParametro SET NFP_NatOper = 'NOVA', NFP_Usuario = 'CARLA'"_s);
    grava(nf);
    EXPECT_EQ(numero(), 42);
    EXPECT_EQ(coluna("NFP_NatOper").toString(), u"NOVA"_s);
    EXPECT_EQ(coluna("NFP_Usuario").toString(), u"CARLA"_s);
    // Another user issues twice after the save; closing this screen afterwards
    // neither sets the number back nor frees the other user's hold.
    ASSERT_TRUE(serie::prende(*outra, 1, u"BRUNO"_s));
    outra->exec(u"UPDATE NFParametro SET NFP_NumNF = 44"_s);
    serienf::SoltaSerieNF();
    EXPECT_EQ(numero(), 44);
    EXPECT_EQ(trava(), u"BRUNO"_s);
}

// A save that fails after the header stores nothing and uses no number; the
// series stays held by this user until issuing is cancelled or closed. An
// advance by a user who no longer holds the series is the update error.
TEST_F(SerieNFTest, AFailedSaveUsesNoNumberAndKeepsTheSeriesHeld)
{
    ASSERT_TRUE(inclui());
    const int nf = serienf::ReservaNumeroNF();
    EXPECT_THROW(
        {
            db::Transaction unit(conn());
            conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_Numero) VALUES (7, :n)"_s, {{u"n"_s, nf}});
            conn().exec(u"INSERT INTO NFGeralDet (NFD_Codigo, NFD_CodigoNF) VALUES (1, 7)"_s);
            conn().exec(u"INSERT INTO NFGeralDet (NFD_Codigo, NFD_CodigoNF) VALUES (1, 7)"_s); // the key taken twice
            serienf::AvancaSerieNF(nf);
            unit.commit();
        },
        db::DbError);
    EXPECT_EQ(count(conn(), u"NFGeral"_s), 0);
    EXPECT_EQ(count(conn(), u"NFGeralDet"_s), 0);
    EXPECT_EQ(numero(), 41);
    EXPECT_EQ(trava(), u"ANA"_s);

    conn().exec(u"UPDATE NFParametro SET NFP_Lock = NULL"_s);
    {
        db::Transaction unit(conn());
        EXPECT_THROW(serienf::AvancaSerieNF(nf), db::DbError);
    }
    EXPECT_EQ(numero(), 41);
    serienf::SoltaSerieNF();
    EXPECT_TRUE(trava().isEmpty());
}

} // namespace
