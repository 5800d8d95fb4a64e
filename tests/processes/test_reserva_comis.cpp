// A client commission slot: the process's one row made by the first save,
// the slot emptied at value 0, the approval stamp and its right, and a save
// that writes only its own slot.
#include "support/ModuleTest.h"

#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "platform/db/Query.h"
#include "processes/U_Reserva_Comis.h"
#include "processes/U_Reserva_ComisPgto.h"
#include "invoices/U_LancaBanco.h"
#include "platform/ui/Screens.h"

#include <QLabel>
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ReservaComisTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
        ts.session().constantes().ENome = u"MARIA"_s;
        history::placeholder().clear();
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia) VALUES (501, '26/00501')"_s);
        for (const auto& [codigo, sigla] : {std::pair{1, "US$"}, std::pair{2, "R$"}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Inativo, Mo_Local) VALUES (:c, :s, :i, :l)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}, {u"i"_s, false}, {u"l"_s, codigo == 2}});
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 501"_s);
        abreComissao();
    }

    void abreComissao()
    {
        reopen(ts.session().fin().qyComi, u"SELECT * from S_ServComissao where Sc_CodServico = 501"_s);
    }

    std::unique_ptr<TF_Reserva_Comis> tela(int n)
    {
        auto f = std::make_unique<TF_Reserva_Comis>();
        f->ppNrComi->setText(QString::number(n));
        f->show();
        return f;
    }

    // Editar, a client, value, currency and status, then Gravar.
    void grava(TF_Reserva_Comis& f, int n, const QString& valor, const QString& status = {})
    {
        f.SB_Editar->click();
        db::Query& q = ts.session().fin().qyComi;
        q.fieldByName(u"Sc_CliCod"_s + QString::number(n)).setAsInteger(7);
        q.fieldByName(u"Sc_CliNome"_s + QString::number(n)).setAsString(u"ACME"_s);
        f.DBE_VlrOri->setText(valor);
        f.DBLCB_MdOri->setCurrentIndex(1);
        f.DBCB_Status->setCurrentText(status);
        f.SB_Gravar->click();
    }

    QVariant coluna(const QString& c)
    {
        return conn().scalar(u"SELECT %1 FROM S_ServComissao WHERE Sc_CodServico = 501"_s.arg(c));
    }
};

TEST_F(ReservaComisTest, FirstSaveMakesTheRowWithoutHistoryLaterSavesWriteOneAndZeroEmptiesTheSlot)
{
    ts.grantRights({38});
    auto f = tela(1);
    grava(*f, 1, u"-10,50"_s, u"APROVADO"_s);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(count(conn(), u"S_ServComissao"_s), 1);
    EXPECT_EQ(coluna(u"Sc_ValorOri1"_s).toDouble(), -10.5);
    EXPECT_EQ(coluna(u"Sc_StatusUsu1"_s).toString(), u"MARIA"_s);
    EXPECT_TRUE(history::placeholder().calls().empty());

    auto g = tela(2);
    grava(*g, 2, u"20"_s, u"STAND BY"_s);
    EXPECT_EQ(count(conn(), u"S_ServComissao"_s), 1);
    ASSERT_EQ(history::placeholder().calls().size(), 1u);
    EXPECT_EQ(history::placeholder().calls()[0].unit, u"U_Reserva_Comis"_s);
    EXPECT_EQ(history::placeholder().calls()[0].parametro, u"2"_s);
    EXPECT_TRUE(coluna(u"Sc_StatusUsu2"_s).isNull());

    grava(*f, 1, u"0"_s, u"APROVADO"_s);
    for (const QString& c : TF_Reserva_Comis::ColunasSlot(1))
        EXPECT_TRUE(coluna(c).isNull()) << c.toStdString();
    EXPECT_EQ(coluna(u"Sc_ValorOri2"_s).toDouble(), 20.0);
}

TEST_F(ReservaComisTest, AStatusChangeWithoutRight38IsRefusedAtSave)
{
    auto f = tela(1);
    grava(*f, 1, u"10"_s, u"APROVADO"_s);
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (38)"_s);
    EXPECT_EQ(count(conn(), u"S_ServComissao"_s), 0);
}

TEST_F(ReservaComisTest, ASaveFromAStaleReadFailsAndLeavesTheOtherSlot)
{
    auto f = tela(1);
    grava(*f, 1, u"10"_s);
    auto g = tela(2);
    // Another workstation saves slot 1 after this one read the row.
    auto outra = otherConnection();
    outra->exec(u"UPDATE S_ServComissao SET Sc_ValorOri1 = 55, Sc_Usuario = 'JOAO' WHERE Sc_CodServico = 501"_s);
    ts.messages().clear();
    grava(*g, 2, u"20"_s);
    EXPECT_TRUE(ts.messages().lastText().contains(u"Update failed"_s)) << ts.messages().lastText().toStdString();
    EXPECT_EQ(coluna(u"Sc_ValorOri1"_s).toDouble(), 55.0);
    EXPECT_TRUE(coluna(u"Sc_ValorOri2"_s).isNull());

    abreComissao();
    auto h = tela(2);
    grava(*h, 2, u"20"_s);
    EXPECT_EQ(coluna(u"Sc_ValorOri1"_s).toDouble(), 55.0);
    EXPECT_EQ(coluna(u"Sc_ValorOri2"_s).toDouble(), 20.0);
}

TEST_F(ReservaComisTest, APaymentPostsTheBankDebitAndTheSlotAsOneUnit)
{
    conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_CliCod1, Sc_ValorOri1, Sc_MdOri1, Sc_Status1) "
                u"VALUES (1, 501, 7, 333.333, 1, 'APROVADO')"_s);
    abreComissao();
    auto paga = [&](bool posta) {
        TF_Reserva_ComisPgto p;
        p.L_Comis->setText(u"# 1"_s);
        p.ppNrComi->setText(u"1"_s);
        p.pMdOri->setText(u"US$"_s);
        p.show();
        p.DateEdit1->setText(u"09/03/2026"_s);
        p.EdTaxa->setText(u"3"_s);
        p.SB_Calcula->click();
        EXPECT_EQ(p.pTotal->text(), u"1.000,00 "_s);
        QStringList banco;
        ts.screens().add<TF_LancaBanco>([&, posta](TF_LancaBanco& b) {
            banco = {b.EdValor->text(), b.EdHist->text(), b.EdRef1->text(), b.EdDTA->text()};
            if (!posta) {
                RetornoLancaBanco = u"Cancela"_s;
                return 0;
            }
            conn().exec(u"INSERT INTO CtaCorBco (Cc_Codigo, Cc_Valor, Cc_DebCre) VALUES (1, :v, 'D')"_s,
                        {{u"v"_s, b.EdValor->text().toDouble()}});
            RetornoLancaBanco = u"OK"_s;
            return 1;
        });
        ts.messages().answer(ui::mrYes);
        p.SB_Efetuar->click();
        EXPECT_EQ(banco, (QStringList{u"1000.00"_s, u"House: 26/00501 - Comissão # 1"_s, u"COMI26/00501"_s, u"PG"_s}));
    };
    paga(false);
    EXPECT_TRUE(coluna(u"Sc_DtPgto1"_s).isNull());
    EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 0);
    // A slot that cannot be written (saved meanwhile elsewhere) takes the
    // bank debit back with it.
    otherConnection()->exec(u"UPDATE S_ServComissao SET Sc_Usuario = 'JOAO' WHERE Sc_Codigo = 1"_s);
    paga(true);
    EXPECT_TRUE(coluna(u"Sc_DtPgto1"_s).isNull());
    EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 0);
    abreComissao();
    paga(true);
    EXPECT_EQ(coluna(u"Sc_VlrPgto1"_s).toDouble(), 1000.0);
    EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 1);
    ASSERT_FALSE(history::placeholder().calls().empty());
    EXPECT_EQ(history::placeholder().calls().back().memo.value(0), u"Pagamento # 1:"_s);
}

} // namespace
