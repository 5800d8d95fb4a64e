// Costs and client commissions of a process between two workstations on one
// database, both reading, then both acting: a cost row paid once, with one
// bank debit; a row's payment neither undone by an older copy of the row nor
// cleared when it is no longer the one asked about; the slots' payments held
// by the stale-save guard; an approved commission emptied only with right 38,
// as the database holds it.
#include "support/CallRecorders.h"
#include "support/CustoPgto.h"
#include "support/Estacao.h"
#include "support/ModuleTest.h"

#include "custo/U_CustoTxPgto_New.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "processes/U_Reserva_Comis.h"
#include "processes/U_Reserva_Custo.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_MensagemGeral.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kAgora(QDate(2026, 5, 6), QTime(10, 30, 15));

class EstacoesCustoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        vigiaMarcas();
        ts.fixClock(kAgora);
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        c.EDataServ = u"06/05/2026"_s;
        c.EdTaxaContabil = u"True"_s;
        c.EdTemp = u"TruckTAVROBRASIL"_s;
        c.EdLocSigla = u"R$"_s;
        ts.grantRights({});
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (1, 'USD', :f, :f)"_s,
                    {{u"f"_s, false}});
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (2, 'R$', :t, :f)"_s,
                    {{u"t"_s, true}, {u"f"_s, false}});
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam) VALUES (1, 'R1', 'serv')"_s);
        conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ, Cus_Tx1Nome, Cus_Tx1VlrOri, Cus_Tx1Md, "
                    u"Cus_Tx1Pgto, Cus_Usuario, Cus_UsuData, Cus_UsuHora) "
                    u"VALUES (1, 1, 'FRETE', 100, 2, 'COLLECT', 'ANA', :d, :h)"_s,
                    {{u"d"_s, QDate(2026, 5, 1)}, {u"h"_s, QDateTime(QDate(2026, 5, 1), QTime(9, 0))}});
        conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Nome, Csn_Classe, Csn_Valor, Csn_Moeda, "
                    u"Csn_PpCc, Csn_Status, Csn_Usuario, Csn_UsuData, Csn_UsuHora) "
                    u"VALUES (11, 1, 'ALFA', 5, 10, 2, 'PREPAID', 'APROVADO', 'ANA', :d, :h)"_s,
                    {{u"d"_s, QDate(2026, 5, 1)}, {u"h"_s, QDateTime(QDate(2026, 5, 1), QTime(9, 0))}});
    }

    // The cost screen of process 1 as the current workstation opens it.
    std::unique_ptr<TF_Reserva_Custo> tela()
    {
        reopen(session().serv().qyServ, u"select * from S_Servico where Sv_Codigo = 1"_s);
        reopen(session().serv().qyCusto, u"select * from S_Custo where Cus_CodServ = 1"_s);
        auto f = std::make_unique<TF_Reserva_Custo>();
        f->setWindowTitle(u"Processo - Custos"_s);
        f->EditExpImp->setText(u"nac"_s);
        f->show();
        return f;
    }

    // Pays the grid's first row: the rate grid taken as proposed (the local
    // currency at 1, today) and the bank debit posted, by the workstation
    // whose screens are `telas`; `lista` answers the message list when given.
    static void pagaLinha(TF_Reserva_Custo& f, ui::ModalScript& telas, QString* lista = nullptr)
    {
        QItemSelectionModel* sel = f.DBGrid_New->selectionModel();
        sel->clearSelection();
        sel->select(f.DBGrid_New->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        telas.add<TF_CustoTxPgto_New>([](TF_CustoTxPgto_New&) {
            RetornoTxPgtoNew.clear();
            return 1;
        });
        testsupport::respondeBanco(telas, true);
        if (lista)
            telas.add<TF_MensagemGeral>([lista](TF_MensagemGeral& m) {
                *lista = m.M_Msg->toPlainText();
                return 0;
            });
        f.SB_PagarNew->click();
    }

    QVariant linhaDb(const char* coluna)
    {
        return conn().scalar(u"SELECT %1 FROM S_CustoNew WHERE Csn_Codigo = 11"_s.arg(QLatin1String(coluna)));
    }
    QVariant slotDb(const char* coluna)
    {
        return conn().scalar(u"SELECT Cus_Tx1%1 FROM S_Custo WHERE Cus_Codigo = 1"_s.arg(QLatin1String(coluna)));
    }
    int movimentos() { return conn().scalar(u"SELECT COUNT(*) FROM CtaCorBco"_s).toInt(); }
    QStringList textos()
    {
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        return t;
    }
};

// Both show the row unpaid; B pays it; A's payment, from its older grid,
// writes nothing: its bank debit goes back, the row keeps B's payment and
// A is told the row's payment as the selection check tells it.
TEST_F(EstacoesCustoTest, ARowPaidByTheOtherWorkstationIsNotPaidAgain)
{
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    auto fa = tela();
    auto fb = b.faz([&] { return tela(); });

    b.faz([&] { pagaLinha(*fb, b.screens()); });
    EXPECT_EQ(movimentos(), 1);

    QString lista;
    pagaLinha(*fa, ts.screens(), &lista);
    EXPECT_EQ(ts.screens().pending(), 0) << textos().join(u"|"_s).toStdString();
    EXPECT_EQ(lista, u"----------------------------\nALFA Pagamento: 06/05/2026\n----------------------------"_s);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(movimentos(), 1);
    EXPECT_EQ(linhaDb("Csn_PgtoUsu").toString(), u"BETO"_s);
    EXPECT_EQ(linhaDb("Csn_Usuario").toString(), u"BETO"_s) << "the payment stamps the row";
    // A's screen shows what the database holds.
    EXPECT_EQ(fa->L_PG->text(), u"1"_s);
    EXPECT_EQ(session().serv().qyCusServNew.fieldByName(u"Csn_PgtoUsu"_s).asString(), u"BETO"_s);
    b.faz([&] { fb.reset(); });
}

// B pays the row while A edits its older copy of it: A's save is refused as
// a simultaneous edit and the payment stays.
TEST_F(EstacoesCustoTest, AnOlderCopyOfARowNeverUndoesItsPayment)
{
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    auto fa = tela();
    auto fb = b.faz([&] { return tela(); });
    b.faz([&] { pagaLinha(*fb, b.screens()); });

    db::Query& linhas = session().serv().qyCusServNew;
    ui::runGuarded([&] { fa->DBNav_New->BtnClick(ui::DBNavigator::nbEdit); });
    ASSERT_EQ(linhas.state(), db::DsState::Edit);
    linhas.fieldByName(u"Csn_Obs"_s).setAsString(u"VER"_s);
    ts.messages().clear();
    ui::runGuarded([&] { fa->DBNav_New->BtnClick(ui::DBNavigator::nbPost); });
    EXPECT_TRUE(textos().join(u"|"_s).contains(u"editando essa tela"_s)) << textos().join(u"|"_s).toStdString();
    if (linhas.state() != db::DsState::Browse)
        linhas.cancel();
    EXPECT_EQ(linhaDb("Csn_PgtoUsu").toString(), u"BETO"_s);
    EXPECT_EQ(linhaDb("Csn_PgtoData").toDate(), kAgora.date());
    EXPECT_DOUBLE_EQ(linhaDb("Csn_PgtoValor").toDouble(), 10);
    EXPECT_TRUE(linhaDb("Csn_Obs").isNull());
    b.faz([&] { fb.reset(); });
}

// The grid's modify statements leave the payment out: only the payment and
// its cancellation write it.
TEST_F(EstacoesCustoTest, TheRowsModifyStatementsLeaveThePaymentOut)
{
    const std::pair<const db::UpdateSql*, const char*> objetos[] = {
        {&ts.session().serv().upCusServNew, "Csn"}, {&ts.session().truck().upCusMasNew, "Cmn"}};
    for (const auto& [up, px] : objetos) {
        SCOPED_TRACE(px);
        const QString modify = up->ModifySQL.join(u"\n"_s);
        EXPECT_TRUE(modify.contains(QLatin1String(px) + u"_Obs"_s));
        for (const char* c : {"PgtoValor", "PgtoMoeda", "PgtoTaxa", "PgtoUsu", "PgtoData", "PgtoHora"})
            EXPECT_FALSE(modify.contains(QLatin1String(px) + u"_"_s + QLatin1String(c))) << c;
        EXPECT_TRUE(up->InsertSQL.join(u"\n"_s).contains(QLatin1String(px) + u"_PgtoData"_s));
    }
}

// Both show the row paid on 01/04; B cancels that payment and pays the row
// again; A's cancellation of the payment it was asked about clears nothing:
// "Não tem Pagamento", and B's payment stays.
TEST_F(EstacoesCustoTest, CancellingAPaymentClearsOnlyThePaymentItAskedAbout)
{
    conn().exec(u"UPDATE S_CustoNew SET Csn_PgtoValor = 10, Csn_PgtoMoeda = 2, Csn_PgtoTaxa = 1, Csn_PgtoData = :d, "
                u"Csn_PgtoUsu = 'ANA'"_s,
                {{u"d"_s, QDate(2026, 4, 1)}});
    testsupport::SegundaEstacao b(ts, u"BETO"_s);
    auto fa = tela();
    auto fb = b.faz([&] { return tela(); });
    b.faz([&] {
        b.messages().answer(ui::mrYes);
        fb->SB_DelPgtoNew->click();
        EXPECT_EQ(fb->L_PG->text(), u"0"_s);
        pagaLinha(*fb, b.screens());
    });
    ASSERT_EQ(linhaDb("Csn_PgtoData").toDate(), kAgora.date());

    ts.messages().clear();
    ts.messages().answer(ui::mrYes);
    fa->SB_DelPgtoNew->click();
    EXPECT_EQ(textos(), (QStringList{u"Pagamento - ALFA  01/04/2026\r\rDeseja Cancelar?"_s, u"Não tem Pagamento"_s}));
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(linhaDb("Csn_PgtoData").toDate(), kAgora.date());
    EXPECT_EQ(linhaDb("Csn_PgtoUsu").toString(), u"BETO"_s);
    EXPECT_EQ(fa->L_PG->text(), u"1"_s);
    b.faz([&] { fb.reset(); });
}

// The slots are written by posting the screen's row, whose stamp must still
// be the stored one: B pays slot 1, or cancels its payment; A's save from its
// older copy is refused as a simultaneous edit, before any bank debit.
TEST_F(EstacoesCustoTest, TheSlotsPaymentsHoldAgainstAnOlderCopy)
{
    struct Caso {
        const char* nome;
        bool pago; // slot 1 paid before both read
        QString pagoPor; // the slot's payer afterwards
    };
    const Caso casos[] = {{"paid by B", false, u"BETO"_s}, {"payment cancelled by B", true, QString()}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"DELETE FROM CtaCorBco"_s);
        conn().exec(u"UPDATE S_Custo SET Cus_Tx1Reais = :r, Cus_Tx1Taxa = :t, Cus_Tx1PgtoDt = :d, "
                    u"Cus_Tx1PgtoUsu = :u, Cus_Usuario = 'ANA', Cus_UsuData = :ud, Cus_UsuHora = :uh"_s,
                    {{u"r"_s, c.pago ? QVariant(100.0) : QVariant()},
                     {u"t"_s, c.pago ? QVariant(1.0) : QVariant()},
                     {u"d"_s, c.pago ? QVariant(QDate(2026, 4, 1)) : QVariant()},
                     {u"u"_s, c.pago ? QVariant(u"ANA"_s) : QVariant()},
                     {u"ud"_s, QDate(2026, 5, 1)},
                     {u"uh"_s, QDateTime(QDate(2026, 5, 1), QTime(9, 0))}});
        testsupport::SegundaEstacao b(ts, u"BETO"_s);
        auto fa = tela();
        auto fb = b.faz([&] { return tela(); });
        fa->SB_EditarClick();
        b.faz([&] {
            fb->SB_EditarClick();
            if (c.pago) {
                fb->Tx[1].CB_Canc->click();
                b.messages().answer(ui::mrOk);
            } else {
                fb->Tx[1].CB_Pgto->click();
                testsupport::respondeBanco(b.screens(), true);
            }
            fb->SB_GravarClick();
            EXPECT_EQ(session().serv().qyCusto.state(), db::DsState::Browse);
        });
        const int debitosB = movimentos();

        fa->Tx[1].CB_Pgto->setChecked(fa->Tx[1].CB_Pgto->isEnabled());
        ts.messages().clear();
        ui::runGuarded([&] { fa->SB_GravarClick(); });
        EXPECT_TRUE(textos().join(u"|"_s).contains(u"editando essa tela"_s)) << textos().join(u"|"_s).toStdString();
        EXPECT_EQ(movimentos(), debitosB);
        EXPECT_EQ(slotDb("PgtoUsu").toString(), c.pagoPor);
        EXPECT_EQ(conn().scalar(u"SELECT Cus_Usuario FROM S_Custo"_s).toString(), u"BETO"_s);
        fa->SB_CancelarClick();
        fa.reset();
        b.faz([&] { fb.reset(); });
    }
}

// ---------------------------------------------------------------- commissions

class EstacoesComissaoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(8, 0)));
        ts.session().constantes().ENome = u"MARIA"_s;
        ts.grantRights({});
        history::recorder().clear();
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia) VALUES (501, '26/00501')"_s);
        for (const auto& [codigo, sigla] : {std::pair{1, "US$"}, std::pair{2, "R$"}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Inativo, Mo_Local) VALUES (:c, :s, :i, :l)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}, {u"i"_s, false}, {u"l"_s, codigo == 2}});
    }
    void TearDown() override
    {
        history::install(nullptr);
        ModuleTest::TearDown();
    }

    // The form of slot 1 as the current workstation opens it.
    std::unique_ptr<TF_Reserva_Comis> tela()
    {
        reopen(session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 501"_s);
        reopen(session().fin().qyComi, u"SELECT * from S_ServComissao where Sc_CodServico = 501"_s);
        auto f = std::make_unique<TF_Reserva_Comis>();
        f->ppNrComi->setText(u"1"_s);
        f->show();
        return f;
    }

    QVariant coluna(const char* c)
    {
        return conn().scalar(u"SELECT %1 FROM S_ServComissao WHERE Sc_Codigo = 1"_s.arg(QLatin1String(c)));
    }
};

// Saving value 0 empties the slot. Without right 38 that is refused when the
// slot is stored approved: whether this form read it approved, or read it
// on stand-by before B (with right 38) approved it. Nothing is written and
// the form stays in its edit.
TEST_F(EstacoesComissaoTest, EmptyingAStoredApprovedSlotNeedsRight38)
{
    struct Caso {
        const char* nome;
        const char* status;  // as both read it
        bool aprovadaPorB;   // B approves it after both read
    };
    const Caso casos[] = {{"read approved", "APROVADO", false}, {"approved by B meanwhile", "STAND BY", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"DELETE FROM S_ServComissao"_s);
        conn().exec(u"INSERT INTO S_ServComissao (Sc_Codigo, Sc_CodServico, Sc_CliCod1, Sc_CliNome1, Sc_ValorOri1, "
                    u"Sc_MdOri1, Sc_Status1, Sc_Usuario) VALUES (1, 501, 7, 'ACME', 100, 1, :s, 'JOAO')"_s,
                    {{u"s"_s, QString::fromLatin1(c.status)}});
        testsupport::SegundaEstacao b(ts, u"BETO"_s, {38});
        auto fa = tela();
        auto fb = b.faz([&] { return tela(); });
        fa->SB_Editar->click();
        if (c.aprovadaPorB)
            b.faz([&] {
                fb->SB_Editar->click();
                fb->DBCB_Status->setCurrentText(u"APROVADO"_s);
                fb->SB_Gravar->click();
                EXPECT_EQ(b.messages().count(), 0) << b.messages().lastText().toStdString();
            });
        ASSERT_EQ(coluna("Sc_Status1").toString(), u"APROVADO"_s);
        const QString usuario = coluna("Sc_Usuario").toString();
        history::recorder().clear();

        ts.messages().clear();
        fa->DBE_VlrOri->setText(u"0"_s);
        fa->SB_Gravar->click();
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        EXPECT_EQ(t, QStringList{u"Necessário autorização. (38)"_s});
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_TRUE(fa->SB_Gravar->isEnabled()) << "still editing";
        EXPECT_DOUBLE_EQ(coluna("Sc_ValorOri1").toDouble(), 100);
        EXPECT_EQ(coluna("Sc_CliNome1").toString(), u"ACME"_s);
        EXPECT_EQ(coluna("Sc_Usuario").toString(), usuario);
        EXPECT_TRUE(history::recorder().calls().empty());
        fa->SB_Cancel->click();
        fa.reset();
        b.faz([&] { fb.reset(); });
    }
}

} // namespace
