// A registration save and a new rate date are one unit each: when the last
// write fails, none of their writes stay and the screen shows what is stored.
// A row stamped by its last save is not overwritten from a copy another
// workstation has saved since.
#include "support/RegistrationTest.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "registrations/U_Cidade.h"
#include "registrations/U_CidadePre.h"
#include "registrations/U_Taxas.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::clica;
using testsupport::injectFault;
using testsupport::kServerError;
using testsupport::noRegistro;

namespace {

const QDateTime kLida(QDate(2025, 6, 2), QTime(10, 30, 15));

// SANTOS (5) was last saved by ANA at kLida.
class UnidadeCadastroTest : public testsupport::CadastroTeste {
protected:
    UnidadeCadastroTest()
    {
        conn().exec(u"INSERT INTO Bandeira (Codigo, Pais) VALUES (3, 'BRASIL')"_s);
        conn().exec(u"INSERT INTO Cidade (Ci_Codigo, Ci_Nome, Ci_Estado, Ci_PaisCod, Ci_PaisNome, Ci_Usuario, "
                      u"Ci_UsuData, Ci_UsuHora) VALUES (5, 'SANTOS', 'SP', 3, 'BRASIL', 'ANA', :d, :h)"_s,
                    {{u"d"_s, kLida.date()}, {u"h"_s, kLida}});
    }

    // Workstation B: also the eye that reads what was committed.
    db::Connection& estacaoB()
    {
        if (!b_) {
            b_ = std::make_unique<db::Connection>();
            b_->setCatalog(&ts.session().catalog());
            b_->open(ts.database().settings());
        }
        return *b_;
    }
    QVariant le(const QString& sql) { return estacaoB().scalar(sql); }

    void naCidade(const std::function<void(TF_Cidade&)>& step)
    {
        noRegistro<TF_CidadePre, TF_Cidade>(ts, u"SANTOS"_s, step);
    }
    // The refusal of the injected fault, shown by the data module's box.
    void esperaFalha()
    {
        EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError)) << ts.messages().lastText().toStdString();
        EXPECT_TRUE(ts.messages().lastText().contains(u"injected"_s)) << ts.messages().lastText().toStdString();
        EXPECT_FALSE(conn().inTransaction());
    }

    std::unique_ptr<db::Connection> b_;
};

} // namespace

// The change history is written in the save's unit, just before the row: a
// save the server refuses takes its history row with it, leaving no history
// of a change that did not happen.
TEST_F(UnidadeCadastroTest, RefusedSaveLeavesNoHistoryRow)
{
    conn().exec(u"CREATE TABLE HistTeste (Hi_Codigo VARCHAR(20), Hi_Chave VARCHAR(30))"_s);
    int gravados = 0;
    testsupport::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        conn().exec(u"INSERT INTO HistTeste (Hi_Codigo, Hi_Chave) VALUES (:c, :k)"_s,
                    {{u"c"_s, codigo}, {u"k"_s, chave}});
        ++gravados;
    });
    injectFault(conn(), u"Cidade"_s, u"UPDATE"_s);
    naCidade([&](TF_Cidade& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBEdit2->setText(u"rj"_s);
        clica(f, DBNavigator::nbPost);
        esperaFalha();
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.DBEdit2->text(), u"SP"_s);
        EXPECT_EQ(f.DBE_Usuario->text(), u"ANA"_s);
    });
    EXPECT_EQ(gravados, 1) << "asked for once the checks passed";
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM HistTeste"_s).toInt(), 0) << "and gone with the refused save";
    EXPECT_EQ(le(u"SELECT Ci_Estado FROM Cidade WHERE Ci_Codigo = 5"_s).toString(), u"SP"_s);
    EXPECT_EQ(le(u"SELECT Ci_Usuario FROM Cidade WHERE Ci_Codigo = 5"_s).toString(), u"ANA"_s);
}

// One screen saves the same row again and again, each save on the stamp of
// the one before; once workstation B has saved the row, the screen's next
// save is refused and B's values stay.
TEST_F(UnidadeCadastroTest, StampedRowSavedMeanwhileIsNotOverwritten)
{
    naCidade([&](TF_Cidade& f) {
        const QTime horas[] = {QTime(11, 0, 1), QTime(11, 0, 2)};
        for (const QTime& hora : horas) {
            ts.fixClock(QDateTime(QDate(2025, 6, 3), hora));
            clica(f, DBNavigator::nbEdit);
            f.DBEdit2->setText(u"sp"_s + QString::number(hora.second()));
            clica(f, DBNavigator::nbPost);
            EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
            EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        }
        EXPECT_EQ(le(u"SELECT Ci_Estado FROM Cidade WHERE Ci_Codigo = 5"_s).toString(), u"SP2"_s);
        EXPECT_EQ(le(u"SELECT Ci_Usuario FROM Cidade WHERE Ci_Codigo = 5"_s).toString(), u"PEDRO"_s);

        estacaoB().exec(u"UPDATE Cidade SET Ci_Nome = 'SANTOS B', Ci_Usuario = 'BRUNO', Ci_UsuData = :d, "
                          u"Ci_UsuHora = :h WHERE Ci_Codigo = 5"_s,
                        {{u"d"_s, QDate(2025, 6, 3)}, {u"h"_s, QDateTime(QDate(2025, 6, 3), QTime(11, 5))}});
        clica(f, DBNavigator::nbEdit);
        f.DBEdit2->setText(u"pr"_s);
        clica(f, DBNavigator::nbPost);
        ASSERT_EQ(ts.messages().lastText(), kServerError + u"Update failed"_s);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
        EXPECT_FALSE(conn().inTransaction());
    });
    EXPECT_EQ(le(u"SELECT Ci_Nome FROM Cidade WHERE Ci_Codigo = 5"_s).toString(), u"SANTOS B"_s);
    EXPECT_EQ(le(u"SELECT Ci_Estado FROM Cidade WHERE Ci_Codigo = 5"_s).toString(), u"SP2"_s);
    EXPECT_EQ(le(u"SELECT Ci_Usuario FROM Cidade WHERE Ci_Codigo = 5"_s).toString(), u"BRUNO"_s);
}

// A new date is saved with its local rate 1: a refused rate leaves no date,
// and the form browses the dates that are stored.
TEST_F(UnidadeCadastroTest, RefusedLocalRateLeavesNoNewDate)
{
    const QDate hoje(2026, 3, 9);
    ts.fixClock(QDateTime(hoje, QTime(8, 15)));
    conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Nome, Mo_Sigla, Mo_Local, Mo_Inativo) "
                  u"VALUES (101, 'REAL', 'R$', :t, :f)"_s,
                {{u"t"_s, true}, {u"f"_s, false}});
    conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (101, :d)"_s, {{u"d"_s, hoje.addDays(-1)}});
    injectFault(conn(), u"A_TaxasDet"_s, u"INSERT"_s);
    TF_Taxas f;
    f.show();
    f.SB_IncluirClick();
    ui::runGuarded([&] { f.SB_GravarClick(); });
    esperaFalha();
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM A_Taxas"_s).toInt(), 1);
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM A_TaxasDet"_s).toInt(), 0);
    db::Query& q = ts.session().geral().qyTaxas;
    EXPECT_EQ(q.state(), db::DsState::Browse);
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(f.DBDateEdit1->text(), u"08/03/2026"_s);
    EXPECT_TRUE(f.SB_Incluir->isEnabled());
    EXPECT_FALSE(f.SB_Gravar->isEnabled());
}
