// A registration save and a new rate date are one unit each: when the last
// write fails, none of their writes stay and the screen shows what is stored.
// A row stamped by its last save is not overwritten from a copy another
// workstation has saved since.
#include "support/CadastroTeste.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Geral.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "registrations/U_Cidade.h"
#include "registrations/U_CidadePre.h"
#include "registrations/U_Taxas.h"

#include <QToolButton>

using cadastro::DBNavigator;
using testsupport::clica;
using testsupport::injectFault;
using testsupport::kServerError;
using testsupport::noRegistro;

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }

const QDateTime kLida(QDate(2025, 6, 2), QTime(10, 30, 15));

// SANTOS (5) was last saved by ANA at kLida.
class UnidadeCadastroTest : public testsupport::CadastroTeste {
protected:
    UnidadeCadastroTest()
    {
        conn().exec(S("INSERT INTO Bandeira (Codigo, Pais) VALUES (3, 'BRASIL')"));
        conn().exec(S("INSERT INTO Cidade (Ci_Codigo, Ci_Nome, Ci_Estado, Ci_PaisCod, Ci_PaisNome, Ci_Usuario, "
                      "Ci_UsuData, Ci_UsuHora) VALUES (5, 'SANTOS', 'SP', 3, 'BRASIL', 'ANA', :d, :h)"),
                    {{S("d"), kLida.date()}, {S("h"), kLida}});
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
        noRegistro<TF_CidadePre, TF_Cidade>(ts, S("SANTOS"), step);
    }
    // The refusal of the injected fault, shown by the data module's box.
    void esperaFalha()
    {
        EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError)) << ts.messages().lastText().toStdString();
        EXPECT_TRUE(ts.messages().lastText().contains(S("injected"))) << ts.messages().lastText().toStdString();
        EXPECT_FALSE(conn().inTransaction());
    }

    std::unique_ptr<db::Connection> b_;
};

} // namespace

// The change history is written before the row is saved: a refused row
// leaves no history of a change that did not happen.
TEST_F(UnidadeCadastroTest, RefusedSaveLeavesNoHistoryRow)
{
    conn().exec(S("CREATE TABLE HistTeste (Hi_Codigo VARCHAR(20), Hi_Chave VARCHAR(30))"));
    int gravados = 0;
    cadastro::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        conn().exec(S("INSERT INTO HistTeste (Hi_Codigo, Hi_Chave) VALUES (:c, :k)"),
                    {{S("c"), codigo}, {S("k"), chave}});
        ++gravados;
    });
    injectFault(conn(), S("Cidade"), S("UPDATE"));
    naCidade([&](TF_Cidade& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBEdit2->setText(S("rj"));
        clica(f, DBNavigator::nbPost);
        esperaFalha();
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.DBEdit2->text(), S("SP"));
        EXPECT_EQ(f.DBE_Usuario->text(), S("ANA"));
    });
    EXPECT_EQ(gravados, 1);
    EXPECT_EQ(le(S("SELECT COUNT(*) FROM HistTeste")).toInt(), 0);
    EXPECT_EQ(le(S("SELECT Ci_Estado FROM Cidade WHERE Ci_Codigo = 5")).toString(), S("SP"));
    EXPECT_EQ(le(S("SELECT Ci_Usuario FROM Cidade WHERE Ci_Codigo = 5")).toString(), S("ANA"));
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
            f.DBEdit2->setText(S("sp") + QString::number(hora.second()));
            clica(f, DBNavigator::nbPost);
            EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
            EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        }
        EXPECT_EQ(le(S("SELECT Ci_Estado FROM Cidade WHERE Ci_Codigo = 5")).toString(), S("SP2"));
        EXPECT_EQ(le(S("SELECT Ci_Usuario FROM Cidade WHERE Ci_Codigo = 5")).toString(), S("PEDRO"));

        estacaoB().exec(S("UPDATE Cidade SET Ci_Nome = 'SANTOS B', Ci_Usuario = 'BRUNO', Ci_UsuData = :d, "
                          "Ci_UsuHora = :h WHERE Ci_Codigo = 5"),
                        {{S("d"), QDate(2025, 6, 3)}, {S("h"), QDateTime(QDate(2025, 6, 3), QTime(11, 5))}});
        clica(f, DBNavigator::nbEdit);
        f.DBEdit2->setText(S("pr"));
        clica(f, DBNavigator::nbPost);
        ASSERT_EQ(ts.messages().lastText(), kServerError + S("Update failed"));
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
        EXPECT_FALSE(conn().inTransaction());
    });
    EXPECT_EQ(le(S("SELECT Ci_Nome FROM Cidade WHERE Ci_Codigo = 5")).toString(), S("SANTOS B"));
    EXPECT_EQ(le(S("SELECT Ci_Estado FROM Cidade WHERE Ci_Codigo = 5")).toString(), S("SP2"));
    EXPECT_EQ(le(S("SELECT Ci_Usuario FROM Cidade WHERE Ci_Codigo = 5")).toString(), S("BRUNO"));
}

// A new date is saved with its local rate 1: a refused rate leaves no date,
// and the form browses the dates that are stored.
TEST_F(UnidadeCadastroTest, RefusedLocalRateLeavesNoNewDate)
{
    const QDate hoje(2026, 3, 9);
    ts.fixClock(QDateTime(hoje, QTime(8, 15)));
    conn().exec(S("INSERT INTO A_Moeda (Mo_Codigo, Mo_Nome, Mo_Sigla, Mo_Local, Mo_Inativo) "
                  "VALUES (101, 'REAL', 'R$', :t, :f)"),
                {{S("t"), true}, {S("f"), false}});
    conn().exec(S("INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (101, :d)"), {{S("d"), hoje.addDays(-1)}});
    injectFault(conn(), S("A_TaxasDet"), S("INSERT"));
    TF_Taxas f;
    f.show();
    f.SB_IncluirClick();
    ui::runGuarded([&] { f.SB_GravarClick(); });
    esperaFalha();
    EXPECT_EQ(le(S("SELECT COUNT(*) FROM A_Taxas")).toInt(), 1);
    EXPECT_EQ(le(S("SELECT COUNT(*) FROM A_TaxasDet")).toInt(), 0);
    db::Query& q = ts.session().geral().qyTaxas;
    EXPECT_EQ(q.state(), db::DsState::Browse);
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(f.DBDateEdit1->text(), S("08/03/2026"));
    EXPECT_TRUE(f.SB_Incluir->isEnabled());
    EXPECT_FALSE(f.SB_Gravar->isEnabled());
}
