// Consolidation of receipts against deposits: the receipts a period gathers,
// the totals compared as shown, the consolidation number of the year, and
// the consolidation as one unit that keeps what other workstations post; on
// both engines.
#include "support/Banco.h"
#include "support/Copias.h"
#include "support/Estacao.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"
#include "support/Pdf.h"
#include "support/Python.h"

#include "billing/U_Recibo2Via.h"
#include "data/U_DM_Serv.h"
#include "invoices/ConsolidaRecibos.h"
#include "bank/MovimentoBanco.h"
#include "invoices/U_BancoReciboNaoIdent.h"
#include "invoices/U_BancoRecibos.h"
#include "invoices/U_BancoRecibosPre.h"
#include "data/U_DM_Fin.h"
#include "data/U_DM_Geral.h"
#include "platform/db/Connection.h"
#include "platform/db/Mark.h"
#include "platform/db/Query.h"
#include "platform/report/Output.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QDate kDia(2026, 5, 6);

class ConsolidaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        dia(kDia);
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        c.EFilialNome = u"DIRETO"_s;
        c.Ed_CheckBco = u"False"_s;
        conn().exec(u"INSERT INTO Banco (Bc_Codigo, Bc_Numero, Bc_Nome, Bc_Conta, Bc_Saldo, Bc_Porto, Bc_Inativo) "
                    u"VALUES (1, '001', 'BANCO UM', '1-1', 1000, 0, :f), (2, '002', 'BANCO DOIS', '2-2', 0, 0, :f)"_s,
                    {{u"f"_s, false}});
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia) VALUES (70, '26/0070-S')"_s);
    }
    void dia(const QDate& d)
    {
        ts.fixClock(QDateTime(d, QTime(9, 0, 0)));
        ts.session().constantes().HojeServidor = d;
    }
    // A receipt; `depCC` null leaves the flag unset.
    void recibo(int codigo, double total, const QDate& pagamento, QVariant depCC = false, int servico = 70)
    {
        conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_NrRecibo, Rc_VlTotal, Rc_Pagamento, Rc_DepCC, Rc_CodServico, "
                    u"Rc_Usuario, Rc_UsuData) VALUES (:c, :n, :v, :p, :d, :s, 'ANA', :u)"_s,
                    {{u"c"_s, codigo},
                     {u"n"_s, u"R"_s + QString::number(codigo)},
                     {u"v"_s, total},
                     {u"p"_s, pagamento},
                     {u"d"_s, depCC},
                     {u"s"_s, servico},
                     {u"u"_s, QDate(2026, 4, 30)}});
    }
    // An unidentified deposit ("10") or a movement of another reference.
    void movimento(int codigo, int banco, double valor, const QString& referencia = u"10"_s)
    {
        conn().exec(u"INSERT INTO CtaCorBco (Cc_Codigo, Cc_CodBanco, Cc_Data, Cc_Valor, Cc_DebCre, Cc_Referencia, "
                    u"Cc_Historico, Cc_Usuario, Cc_UsuData) VALUES (:c, :b, :d, :v, 'C', :r, 'DEP', 'SEED', :d)"_s,
                    {{u"c"_s, codigo}, {u"b"_s, banco}, {u"d"_s, QDate(2026, 5, 1)}, {u"v"_s, valor},
                     {u"r"_s, referencia}});
    }
    double saldo(int banco = 1)
    {
        return conn().scalar(u"SELECT Bc_Saldo FROM Banco WHERE Bc_Codigo = :c"_s, {{u"c"_s, banco}}).toDouble();
    }
    QVariant valor(const QString& sql) { return conn().scalar(sql); }
    QList<int> listados()
    {
        db::Query q(&conn());
        q.SQL = consolida::ListaRecBco(0);
        q.open();
        QList<int> r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName(u"RB_CodRec"_s).asInteger();
        return r;
    }
    // A receipt as the list holds it; stored (paid on kDia) when the
    // database has none of that key, since a consolidation takes only a
    // receipt that stands as listed.
    consolida::Recibo rec(int codigo, double valor)
    {
        if (conn().scalar(u"SELECT COUNT(*) FROM S_Recibo WHERE Rc_Codigo = :c"_s, {{u"c"_s, codigo}}).toInt() == 0)
            recibo(codigo, valor, kDia);
        return {codigo, u"R"_s + QString::number(codigo), valor, u"S"_s, u"26/0070-S"_s, 70};
    }
    static consolida::Deposito dep(double valor, int ctaCor = 0)
    {
        return {0, 1, QDate(2026, 5, 5), valor, ctaCor};
    }
};

// The kind of payment, the zero total, what was consolidated and a period of
// one day decide what the search gathers; each row carries its process and
// its issuing date and user as text.
TEST_F(ConsolidaTest, WhatAPeriodGathers)
{
    const QDate d(2026, 5, 4);
    recibo(1, 100, d, false);
    recibo(2, 200, d, true);
    recibo(3, 300, d, QVariant());
    recibo(4, 0, d, false);
    recibo(5, 500, d, true);
    recibo(6, 600, d.addDays(1), false);
    recibo(7, 700, d, false, 999);
    conn().exec(u"INSERT INTO BancoRecibo (BR_CodRecibo, BR_TipoImpExp, BR_NumeroTra) VALUES (5, 'S', '26/00001 Serv')"_s);
    struct Caso {
        consolida::Recebimento tipo;
        QList<int> lista;
    };
    // A receipt whose deposit flag was never set (3) was paid at the counter,
    // as the issued receipts report counts it.
    const Caso casos[] = {{consolida::Recebimento::Balcao, {1, 3, 7}},
                          {consolida::Recebimento::DepCC, {2}},
                          {consolida::Recebimento::Ambos, {1, 2, 3, 7}}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.tipo));
        const consolida::Totais t = consolida::MontaRecBco(d, d, c.tipo);
        EXPECT_EQ(listados(), c.lista);
        EXPECT_EQ(t.qte, c.lista.size());
    }
    // Texts as long as the stored columns allow are gathered whole.
    {
        const QString longo(61, u'N');
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia) VALUES (71, :l)"_s, {{u"l"_s, longo}});
        recibo(8, 800, d, false, 71);
        conn().exec(u"UPDATE S_Recibo SET Rc_NrRecibo = :l, Rc_Usuario = :l WHERE Rc_Codigo = 8"_s, {{u"l"_s, longo}});
        consolida::MontaRecBco(d, d, consolida::Recebimento::Ambos);
        EXPECT_EQ(conn().scalar(u"SELECT RB_House FROM tmp_RecBco WHERE RB_CodRec = 8"_s).toString(), longo);
        EXPECT_EQ(conn().scalar(u"SELECT RB_NumRec FROM tmp_RecBco WHERE RB_CodRec = 8"_s).toString(), longo);
        conn().exec(u"DELETE FROM S_Recibo WHERE Rc_Codigo = 8"_s);
    }
    // The consolidated receipt stays out whatever the period.
    const consolida::Totais t = consolida::MontaRecBco(QDate(2000, 1, 1), QDate(2030, 1, 1), consolida::Recebimento::Ambos);
    EXPECT_EQ(listados(), (QList<int>{1, 2, 3, 6, 7}));
    EXPECT_TRUE(text::sameCents(t.total, 1900));
    db::Query q(&conn());
    q.SQL = consolida::ListaRecBco(0);
    q.open();
    EXPECT_EQ(q.fieldByName(u"RB_Data"_s).asString(), u"30/04/2026"_s);
    EXPECT_EQ(q.fieldByName(u"RB_Emis"_s).asString(), u"ANA"_s);
    EXPECT_EQ(q.fieldByName(u"RB_House"_s).asString(), u"26/0070-S"_s);
    EXPECT_EQ(q.fieldByName(u"RB_Tipo"_s).asString(), u"S"_s);
    q.last();
    // Receipt 7's process is gone: listed without a reference.
    EXPECT_EQ(q.fieldByName(u"RB_CodRec"_s).asInteger(), 7);
    EXPECT_EQ(q.fieldByName(u"RB_House"_s).asString(), QString());
}

// Totals agree when they show alike with two decimals; the difference is
// rounded to cents, halves to even; a typed amount that rounds to 0,00 is no
// deposit; the number pads the sequence to five digits.
TEST_F(ConsolidaTest, TotalsAmountsAndNumbers)
{
    struct Caso {
        double rec, dep;
        bool conferem;
        double diferenca;
    };
    const Caso casos[] = {{1000.004, 1000, true, 0},
                          {500, 499.99, false, 0.01},
                          {0, 10, false, -10},
                          {0.125, 0, false, 0.12},
                          {1234.5, 1234.5, true, 0}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rec);
        EXPECT_EQ(consolida::TotaisConferem(c.rec, c.dep), c.conferem);
        EXPECT_TRUE(text::sameCents(consolida::Diferenca(c.rec, c.dep), c.diferenca));
    }
    EXPECT_EQ(consolida::DuasCasas(1000.004), u"1.000,00"_s);
    EXPECT_FALSE(consolida::ValorDeposito(u"0,004"_s).has_value());
    EXPECT_FALSE(consolida::ValorDeposito(u"abc"_s).has_value());
    EXPECT_FALSE(consolida::ValorDeposito(u"0,00"_s).has_value());
    text::AmountTyped recusa = text::AmountTyped::Amount;
    EXPECT_FALSE(consolida::ValorDeposito(u"10,125"_s, &recusa).has_value()) << "more cents than it shows";
    EXPECT_EQ(recusa, text::AmountTyped::TooManyDecimals);
    EXPECT_TRUE(text::sameCents(*consolida::ValorDeposito(u"1.200,5"_s), 1200.5));
    EXPECT_EQ(consolida::NumeroConsolidacao(u"25"_s, 42), u"25/00042 Serv"_s);
    EXPECT_EQ(consolida::NumeroConsolidacao(u"25"_s, 1234567), u"25/1234567 Serv"_s);
}

// Typed deposits are credits of the consolidation that raise the balance;
// every receipt gets its row under the number.
TEST_F(ConsolidaTest, TypedDepositsAreBookedAsCredits)
{
    const QString nr = consolida::Consolida(1, {rec(1, 200), rec(2, 300)}, {dep(300), dep(200)});
    EXPECT_EQ(nr, u"26/00001 Serv"_s);
    EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 2);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CtaCorBco WHERE Cc_DebCre = 'C' AND Cc_Ref1 = 'ConRec' "
                    u"AND Cc_Consolidar = '26/00001 Serv' AND Cc_Historico = 'Consolidar: 26/00001 Serv'"_s)
                  .toInt(),
              2);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM BancoRecibo WHERE BR_NumeroTra = '26/00001 Serv' AND BR_TipoImpExp = 'S'"_s)
                  .toInt(),
              2);
    EXPECT_TRUE(text::sameCents(saldo(), 1500));
}

// A picked unidentified deposit is re-marked, not booked again, and leaves
// the balance as it was.
TEST_F(ConsolidaTest, AnUnidentifiedDepositIsReMarked)
{
    movimento(40, 1, 500);
    const QString nr = consolida::Consolida(1, {rec(1, 500)}, {dep(500, 40)});
    EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 1);
    auto m = readRow(conn(), u"CtaCorBco"_s, u"Cc_Codigo"_s, 40);
    EXPECT_EQ(m->fieldByName(u"Cc_Referencia"_s).asString(), u"20"_s);
    EXPECT_EQ(m->fieldByName(u"Cc_Consolidar"_s).asString(), nr);
    EXPECT_EQ(m->fieldByName(u"Cc_Ref1"_s).asString(), u"ConRec"_s);
    EXPECT_EQ(m->fieldByName(u"Cc_Historico"_s).asString(), u"Consolidar: "_s + nr);
    EXPECT_TRUE(text::sameCents(saldo(), 1000));
}

// A consolidation's statements grow by the same two a receipt (its take and
// its row), whatever the number of receipts: no query re-opened, no second
// read of what the take already asked, no savepoint a row.
TEST_F(ConsolidaTest, EachReceiptCostsTheSameTwoStatements)
{
    consolida::Consolida(1, {rec(1, 10)}, {dep(10)});
    const auto statements = [this](std::vector<consolida::Recibo> recibos) {
        const double total = consolida::SomaRecibos(recibos);
        const quint64 antes = conn().statementCount();
        consolida::Consolida(1, recibos, {dep(total)});
        return conn().statementCount() - antes;
    };
    const quint64 um = statements({rec(2, 10)});
    const quint64 cinco = statements({rec(3, 10), rec(4, 20), rec(5, 30), rec(6, 40), rec(7, 50)});
    EXPECT_EQ(cinco - um, 4u * 2u);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM BancoRecibo WHERE BR_NumeroTra = '26/00003 Serv' AND BR_TipoImpExp = 'S' "
                    u"AND BR_House = '26/0070-S' AND BR_CodHouse = 70"_s)
                  .toInt(),
              5);
    EXPECT_TRUE(text::sameCents(valor(u"SELECT SUM(BR_Valor) FROM BancoRecibo WHERE BR_NumeroTra = '26/00003 Serv'"_s)
                                    .toDouble(),
                                150));
    EXPECT_EQ(valor(u"SELECT BR_NumRec FROM BancoRecibo WHERE BR_CodRecibo = 6"_s).toString(), u"R6"_s);
}

// Beside its receipts' two statements each, a consolidation in a year already
// begun sends a fixed few of its own (the number, the clock, the movement and
// the balance): the year's number raised and read by the one statement, with
// no look-up of the year's row before it, and the clock read only by the
// writes that use it.
TEST_F(ConsolidaTest, WhatAConsolidationSendsBesideItsReceipts)
{
    consolida::Consolida(1, {rec(1, 10)}, {dep(10)}); // the year begun, the statements prepared
    const quint64 antes = conn().statementCount();
    consolida::Consolida(1, {rec(2, 10)}, {dep(10)});
    EXPECT_LE(conn().statementCount() - antes - 2, 9u);
}

// The year's row counts on and only its own two columns change; a new year
// starts its own row at 1.
TEST_F(ConsolidaTest, TheNumberOfTheYear)
{
    dia(QDate(2025, 12, 31));
    conn().exec(u"INSERT INTO Numeros (Codigo, RecBcoAno, RecBcoSeq, ConsoExpo) VALUES (3, '25', 41, 7)"_s);
    EXPECT_EQ(consolida::Consolida(1, {rec(1, 10)}, {dep(10)}), u"25/00042 Serv"_s);
    EXPECT_EQ(valor(u"SELECT ConsoExpo FROM Numeros WHERE Codigo = 3"_s).toInt(), 7);
    dia(QDate(2026, 1, 1));
    EXPECT_EQ(consolida::Consolida(1, {rec(2, 10)}, {dep(10)}), u"26/00001 Serv"_s);
    EXPECT_EQ(valor(u"SELECT RecBcoSeq FROM Numeros WHERE RecBcoAno = '25'"_s).toInt(), 42);
}

// A failure at the last write leaves no trace, the number included.
TEST_F(ConsolidaTest, AFailureLeavesNothing)
{
    struct Caso {
        const char* tabela;
        const char* operacao;
    };
    const Caso casos[] = {{"Banco", "UPDATE"}, {"CtaCorBco", "UPDATE"}};
    movimento(40, 1, 100);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        testsupport::injectFault(conn(), QString::fromUtf8(c.tabela), QString::fromUtf8(c.operacao));
        EXPECT_THROW(consolida::Consolida(1, {rec(1, 600)}, {dep(500), dep(100, 40)}), std::exception);
        testsupport::removeFault(conn(), QString::fromUtf8(c.tabela), QString::fromUtf8(c.operacao));
        EXPECT_EQ(count(conn(), u"BancoRecibo"_s), 0);
        EXPECT_EQ(count(conn(), u"CtaCorBco"_s), 1);
        EXPECT_EQ(valor(u"SELECT Cc_Referencia FROM CtaCorBco WHERE Cc_Codigo = 40"_s).toString(), u"10"_s);
        EXPECT_TRUE(text::sameCents(saldo(), 1000));
        EXPECT_EQ(valor(u"SELECT COALESCE(MAX(RecBcoSeq), 0) FROM Numeros"_s).toInt(), 0);
    }
    EXPECT_EQ(consolida::Consolida(1, {rec(1, 600)}, {dep(500), dep(100, 40)}), u"26/00001 Serv"_s);
}

// Two workstations choose their deposits before either confirms: different
// numbers, a movement a third posts meanwhile still counts, and the same
// unidentified deposit consolidates once.
TEST_F(ConsolidaTest, TwoWorkstations)
{
    movimento(40, 1, 50);
    testsupport::SegundaEstacao outra(ts, u"JOAO"_s);
    outra.session().constantes().HojeServidor = kDia;
    const std::vector<consolida::Deposito> meus{dep(100)};
    const std::vector<consolida::Deposito> dele{dep(200)};
    const QString a = consolida::Consolida(1, {rec(1, 100)}, meus);
    banco::GravaMovimento({1, kDia, {}, u"TERCEIRO"_s, {}, {}, {}, {}, {}, 7});
    const QString b = outra.faz([&] { return consolida::Consolida(1, {rec(2, 200)}, dele); });
    EXPECT_NE(a, b);
    EXPECT_TRUE(text::sameCents(saldo(), 1307));

    // Both picked deposit 40: the second consolidation rolls back whole.
    consolida::Consolida(1, {rec(3, 50)}, {dep(50, 40)});
    EXPECT_THROW(outra.faz([&] { return consolida::Consolida(1, {rec(4, 50)}, {dep(50, 40)}); }), std::exception);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM BancoRecibo WHERE BR_CodRecibo = 4"_s).toInt(), 0);
    EXPECT_EQ(valor(u"SELECT MAX(RecBcoSeq) FROM Numeros"_s).toInt(), 3);
}

// Another workstation's consolidation of the same receipt still open when
// this one confirms: this one waits for the receipt's row and, once the
// other commits, refuses in the receipt's words and leaves nothing, though
// its own look-up was made before the other's deposit row was there.
TEST_F(ConsolidaTest, AConsolidationCommittedWhileThisOneWaitedForTheReceipt)
{
    const consolida::Recibo r = rec(1, 100);
    const db::ConnectionSettings ajustes = conn().settings();
    std::promise<void> tomou;
    std::string falha;
    std::thread outra([&] {
        bool avisou = false;
        try {
            db::Connection c;
            c.open(ajustes);
            db::Transaction unidade(c);
            c.exec(u"UPDATE S_Recibo SET Rc_Codigo = Rc_Codigo WHERE Rc_Codigo = 1"_s);
            c.exec(u"INSERT INTO BancoRecibo (BR_CodRecibo, BR_TipoImpExp, BR_NumeroTra) VALUES (1, 'S', '26/00009 Serv')"_s);
            tomou.set_value();
            avisou = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(600));
            unidade.commit();
        } catch (const std::exception& e) {
            falha = e.what();
            if (!avisou)
                tomou.set_value();
        }
    });
    tomou.get_future().wait();
    QString recusa;
    try {
        consolida::Consolida(1, {r}, {dep(100)});
    } catch (const db::MarkRefused& e) {
        recusa = e.message();
    } catch (const std::exception& e) {
        recusa = QString::fromUtf8(e.what());
    }
    outra.join();
    ASSERT_EQ(falha, std::string());
    EXPECT_EQ(recusa, u"Recibo número R1 já Consolidado."_s);
    EXPECT_FALSE(conn().inTransaction());
    EXPECT_EQ(valor(u"SELECT BR_NumeroTra FROM BancoRecibo WHERE BR_CodRecibo = 1"_s).toString(), u"26/00009 Serv"_s);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CtaCorBco"_s).toInt(), 0);
    EXPECT_EQ(valor(u"SELECT COALESCE(MAX(RecBcoSeq), 0) FROM Numeros"_s).toInt(), 0);
    EXPECT_TRUE(text::sameCents(saldo(), 1000));
}

// The deposits of one consolidation: line numbers, a picked movement known
// once, removal by line, the shown order.
TEST_F(ConsolidaTest, TheDepositsOfAConsolidation)
{
    consolida::CriaDeposito();
    EXPECT_EQ(consolida::IncluiDeposito(1, QDate(2026, 5, 5), 20), 1);
    EXPECT_EQ(consolida::IncluiDeposito(1, QDate(2026, 5, 1), 30, 40), 2);
    EXPECT_TRUE(consolida::DepositoJaLancado(40));
    EXPECT_FALSE(consolida::DepositoJaLancado(41));
    auto d = consolida::LeDepositos();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].ctaCor, 40);
    EXPECT_EQ(d[1].ctaCor, 0);
    EXPECT_TRUE(text::sameCents(consolida::SomaDepositos(d), 50));
    consolida::RemoveDeposito(2);
    EXPECT_FALSE(consolida::DepositoJaLancado(40));
    consolida::CriaDeposito();
    EXPECT_TRUE(consolida::LeDepositos().empty());
}

// The screens as the user drives them: the filter with the receipts paid on
// 04/05/2026, the consolidation opened on them, the account picked from the
// shared list.
class ConsolidaTelaTest : public ConsolidaTest {
protected:
    const QDate kPago{2026, 5, 4};

    // "Iniciar Pesquisa" over `kPago`; `tela` runs on the consolidation screen.
    void consolidacao(const std::function<void(TF_BancoRecibos&)>& tela, int tipo = 2, int ordem = 0)
    {
        TF_BancoRecibosPre pre;
        pre.FormShow();
        pre.DateEdit1->setValue(kPago);
        pre.DateEdit2->setValue(kPago);
        pre.RG_Tipo->setItemIndex(tipo);
        pre.RG_Ordem->setItemIndex(ordem);
        ts.screens().add<TF_BancoRecibos>([&](TF_BancoRecibos& t) {
            t.FormShow();
            tela(t);
            return 0;
        });
        pre.SB_IniciarClick();
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_FALSE(session().geral().qyRec1.active());
    }
    static void escolheConta(TF_BancoRecibos& t, testsupport::TestSession& s, int banco = 1)
    {
        testsupport::escolheBanco(s.screens(), banco);
        t.SB_Banco->click();
    }
    static void deposito(TF_BancoRecibos& t, const QDate& data, const QString& valor)
    {
        t.DEdData->setValue(data);
        t.EdValor->setText(valor);
        t.SB_IncluiDep->click();
    }
    // Adds the grid's rows `linhas` to its selection, as Ctrl+click does, and
    // the click that shows it.
    static void seleciona(ui::DBGrid* g, std::initializer_list<int> linhas)
    {
        for (int l : linhas)
            g->selectionModel()->select(g->model()->index(l, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The unidentified picker opened by the box, `escolha` run on it.
    void picker(TF_BancoRecibos& t, const std::function<void(TF_BancoReciboNaoIdent&)>& escolha)
    {
        ts.screens().add<TF_BancoReciboNaoIdent>([&](TF_BancoReciboNaoIdent& p) {
            p.FormShow();
            escolha(p);
            return p.result();
        });
        t.CB_NaoIdent->click();
        EXPECT_FALSE(t.CB_NaoIdent->isChecked());
    }
    QStringList jobs() { return report::printedJobs(ts.session().settings().value("printing/testFolder").toString()); }
};

// The filter's refusals, an empty search, the hand-over and the orders.
TEST_F(ConsolidaTelaTest, TheFilter)
{
    struct Caso {
        const char* de;
        const char* ate;
        const char* mensagem;
    };
    const Caso casos[] = {{"", "04/05/2026", "Data Inicial Inválida."},
                          {"04/05/2026", "", "Data Final Inválida."},
                          {"05/05/2026", "04/05/2026", "Data Inicial maior que Data Final."},
                          {"04/05/2026", "04/05/2026", "Pesquisa em Branco."}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem);
        TF_BancoRecibosPre pre;
        pre.DateEdit1->setDateText(QString::fromUtf8(c.de));
        pre.DateEdit2->setDateText(QString::fromUtf8(c.ate));
        pre.SB_IniciarClick();
        EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(ts.screens().opened().isEmpty());
    }

    recibo(1, 300, kPago);
    recibo(2, 1250.5, kPago, true);
    recibo(3, 100, kPago);
    consolidacao([](TF_BancoRecibos& t) {
        EXPECT_EQ(t.L_De->text(), u"04/05/2026"_s);
        EXPECT_EQ(t.L_Ate->text(), u"04/05/2026"_s);
        EXPECT_EQ(t.L_Total->text(), u"3 = $ 1.650,50"_s);
        EXPECT_EQ(t.EdQte->text(), u"3"_s);
        EXPECT_TRUE(t.pTotal->text().isEmpty());
        db::Query& q = session().geral().qyRec1;
        EXPECT_EQ(q.fieldByName(u"RB_CodRec"_s).asInteger(), 3); // by value
        EXPECT_EQ(t.DBGrid1->model()->data(t.DBGrid1->model()->index(2, 1)).toString(), u"1.250,50"_s);
    }, 2, 1);
    // "Balcão" leaves the deposit out.
    consolidacao([](TF_BancoRecibos& t) { EXPECT_EQ(t.L_Total->text(), u"2 = $ 400,00"_s); }, 0);
}

// Typed deposits: each refusal, the removal, and another account dropping
// what was typed.
TEST_F(ConsolidaTelaTest, TypingDeposits)
{
    recibo(1, 300, kPago);
    consolidacao([&](TF_BancoRecibos& t) {
        deposito(t, kDia, u"10,00"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Escolher o Banco"_s);
        escolheConta(t, ts);
        EXPECT_EQ(t.EdNumero->text(), u"001"_s);
        EXPECT_EQ(t.EdConta->text(), u"1-1"_s);

        struct Caso {
            QDate data;
            const char* valor;
            const char* checkBco;
            const char* mensagem;
        };
        const Caso casos[] = {
            {QDate(), "10,00", "False", "Depósitos: Data inválida."},
            {kDia, "dez", "False", "Depósitos: Valor inválido. Digite o valor na forma 1.234,56."},
            {kDia, "0,004", "False",
             "Depósitos: Este campo aceita no máximo 2 casas decimais. Digite o valor na forma 1.234,56."},
            {kDia, "0,00", "False", "Depósitos: Valor Incorreto"},
            // Beyond the amount fields' limit.
            {kDia, "1e16", "False", "Depósitos: Este campo aceita no máximo 9.999.999.999.999,99."},
            {kDia.addDays(1), "10,00", "False", "Depósitos: Data maior que Hoje"},
            {kDia.addDays(-31), "10,00", "True", "Data inválida.\r\rMENOR QUE 30 dias"},
        };
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.mensagem);
            ts.session().constantes().Ed_CheckBco = QString::fromLatin1(c.checkBco);
            deposito(t, c.data, QString::fromUtf8(c.valor));
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
            EXPECT_EQ(t.pQtDep->text(), u"0"_s);
        }
        ts.session().constantes().Ed_CheckBco = u"False"_s;
        const int mensagens = ts.messages().count();
        deposito(t, kDia.addDays(-31), u"100,12"_s);
        deposito(t, kDia, u"50,5"_s);
        EXPECT_EQ(ts.messages().count(), mensagens);
        EXPECT_TRUE(t.EdValor->text().isEmpty());
        EXPECT_EQ(t.DEdData->value(), kDia);
        EXPECT_EQ(t.pQtDep->text(), u"2"_s);
        EXPECT_EQ(t.pDeposito->text(), u"150,62"_s);
        EXPECT_EQ(t.pDiferenca->text(), u"-150,62"_s);
        EXPECT_TRUE(t.pDiferenca->styleSheet().contains(u"red"_s));

        // A double click removes the deposit under the cursor (the older one
        // comes first).
        session().geral().qyRec2.first();
        t.DBGrid2DblClick();
        EXPECT_EQ(t.pQtDep->text(), u"1"_s);
        EXPECT_EQ(t.pDeposito->text(), u"50,50"_s);

        seleciona(t.DBGrid1, {0});
        t.DBGrid1Click();
        EXPECT_EQ(t.pQte->text(), u"1"_s);
        EXPECT_EQ(t.pTotal->text(), u"300,00"_s);
        EXPECT_EQ(t.pDiferenca->text(), u"249,50"_s);
        EXPECT_TRUE(t.pDiferenca->styleSheet().contains(u"blue"_s));

        escolheConta(t, ts, 2);
        EXPECT_EQ(t.pQtDep->text(), u"0"_s);
        EXPECT_TRUE(consolida::LeDepositos().empty());
    });
}

// A deposit amount is typed as in every amount box: the program's own form
// and the keypad's point are taken at the value meant, thousands grouped or
// not; more cents than the list shows, a dot after the comma or a currency
// sign are refused in words and nothing is added. Typed key by key, then a
// click on the include button.
TEST_F(ConsolidaTelaTest, ADepositIsReadAsEveryAmountBoxReadsIt)
{
    recibo(1, 300, kPago);
    const QString forma = u" Digite o valor na forma 1.234,56."_s;
    consolidacao([&](TF_BancoRecibos& t) {
        escolheConta(t, ts);
        t.show();
        const struct {
            const char* typed;
            double deposit; // 0: refused
            QString told;
        } cases[] = {
            {"1.200,00", 1200, {}},
            {"1.200", 1200, {}},
            {"1234,5", 1234.5, {}},
            {"12.50", 12.5, {}},
            {"-10,00", -10, {}},
            {",5", 0.5, {}},
            {"10,125", 0, u"Depósitos: Este campo aceita no máximo 2 casas decimais."_s + forma},
            {"1,234.56", 0, u"Depósitos: Valor inválido."_s + forma},
            {"1,250.00", 0, u"Depósitos: Valor inválido."_s + forma},
            {"R$ 2.000,00", 0, u"Depósitos: Valor inválido."_s + forma},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            ts.messages().clear();
            t.DEdData->setValue(kDia);
            QTest::mouseClick(t.EdValor, Qt::LeftButton);
            QTest::keyClick(t.EdValor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(t.EdValor, QString::fromUtf8(c.typed));
            QTest::mouseClick(t.SB_IncluiDep, Qt::LeftButton);
            const std::vector<consolida::Deposito> d = consolida::LeDepositos();
            if (c.deposit == 0) {
                EXPECT_EQ(ts.messages().lastText(), c.told);
                EXPECT_TRUE(d.empty());
                continue;
            }
            EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
            EXPECT_EQ(d.size(), 1u);
            for (const consolida::Deposito& x : d) {
                EXPECT_TRUE(text::sameCents(x.valor, c.deposit)) << x.valor;
                consolida::RemoveDeposito(x.linha);
            }
            t.MostraDepositos();
        }
    });
}

// "Consolidar": totals that show alike consolidate after the question; the
// others, or no receipt at all, are refused with both totals and write
// nothing; the deposits are gone after every attempt.
TEST_F(ConsolidaTelaTest, Consolidating)
{
    recibo(1, 600.004, kPago);
    recibo(2, 400, kPago);
    recibo(3, 500, kPago);
    consolidacao([&](TF_BancoRecibos& t) {
        escolheConta(t, ts);
        deposito(t, kDia, u"400,00"_s);
        t.SB_Consolidar->click();
        EXPECT_EQ(ts.messages().lastText(), u"Parâmetro Inválido\r\rRec = 0  Dep = 400"_s);

        deposito(t, kDia, u"400,00"_s);
        seleciona(t.DBGrid1, {2});
        t.DBGrid1Click();
        t.SB_Consolidar->click();
        EXPECT_EQ(ts.messages().lastText(), u"Parâmetro Inválido\r\rRec = 500  Dep = 400"_s);
        EXPECT_EQ(count(conn(), u"BancoRecibo"_s), 0);
        EXPECT_EQ(t.pQtDep->text(), u"0"_s);
        EXPECT_TRUE(t.DBGrid1->selectionModel()->selectedRows().isEmpty());

        // "Todos" then a click on receipt 3 alone leaves 1.000,004.
        deposito(t, kDia, u"1000,00"_s);
        t.CB_Todos->click();
        EXPECT_EQ(t.pQte->text(), u"3"_s);
        t.DBGrid1->selectionModel()->select(t.DBGrid1->model()->index(2, 0),
                                            QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        t.DBGrid1Click();
        EXPECT_EQ(t.pTotal->text(), u"1.000,00"_s);
        EXPECT_EQ(t.pDeposito->text(), u"1.000,00"_s);
        EXPECT_EQ(t.pDiferenca->text(), u"0,00"_s);
        EXPECT_TRUE(t.pDiferenca->styleSheet().contains(u"black"_s));
        ts.messages().answer(ui::mrNo);
        t.SB_Consolidar->click();
        EXPECT_EQ(count(conn(), u"BancoRecibo"_s), 0);
        EXPECT_FALSE(t.CB_Todos->isChecked());

        deposito(t, kDia, u"1000,00"_s);
        seleciona(t.DBGrid1, {0, 1});
        t.DBGrid1Click();
        t.SB_Consolidar->click();
        EXPECT_EQ(ts.messages().lastText(), u"Processo Concluído\r\rNr.  26/00001 Serv"_s);
        EXPECT_EQ(t.L_Total->text(), u"1 = $ 500,00"_s);
        EXPECT_EQ(t.EdQte->text(), u"1"_s);
        EXPECT_EQ(session().geral().qyRec1.recordCount(), 1);
        EXPECT_EQ(t.pQte->text(), u"0"_s);
        EXPECT_EQ(t.pQtDep->text(), u"0"_s);
    });
    EXPECT_EQ(count(conn(), u"BancoRecibo"_s), 2);
    EXPECT_TRUE(text::sameCents(saldo(), 2000));
}

// The server ends the session's connections while the screen is open, and
// with them the receipts and deposits the screen had put in its session
// tables: the consolidation says at once, and at every try, that the
// screen must be opened again, and writes nothing.
TEST_F(ConsolidaTelaTest, AfterTheConnectionWasLostTheScreenMustBeOpenedAgain)
{
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "a server's connections";
    recibo(1, 500, kPago);
    const double antes = saldo();
    db::Connection admin;
    admin.open(conn().settings());
    consolidacao([&](TF_BancoRecibos& t) {
        escolheConta(t, ts);
        deposito(t, kDia, u"500,00"_s);
        seleciona(t.DBGrid1, {0});
        t.DBGrid1Click();
        admin.exec(u"SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
                   u"AND pid <> pg_backend_pid() AND backend_type = 'client backend'"_s);
        ts.messages().clear();
        t.SB_Consolidar->click();
        t.SB_Consolidar->click();
        EXPECT_EQ(textos(), QStringList(2, db::Connection::lostTablesMessage()));
    });
    EXPECT_EQ(count(conn(), u"BancoRecibo"_s), 0);
    EXPECT_TRUE(text::sameCents(saldo(), antes)) << saldo();
}

// The list was read, then another workstation cancelled one of the chosen
// receipts, or consolidated it: the consolidation is refused whole in the
// receipt's own words (no number, no deposit rows, no movement, the balance
// as it was), the screen starts again and no server text is shown.
TEST_F(ConsolidaTelaTest, AReceiptChangedElsewhereAfterTheListRefusesTheWholeConsolidation)
{
    struct Caso {
        const char* nome;
        std::function<void(testsupport::SegundaEstacao&)> outra;
        const char* mensagem;
        int numeros; // consolidation numbers drawn in the end (the other's)
    };
    const auto cancela = [](testsupport::SegundaEstacao& b) {
        b.faz([&] {
            reopen(session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 70"_s);
            reopen(session().serv().qyAdicional, u"SELECT * from S_Adicional where Adc_CodServ = 70"_s);
            TF_Recibo2Via f;
            f.show();
            ASSERT_TRUE(session().serv().qyRecibo.locate(u"Rc_Codigo"_s, {1}));
            ui::runGuarded([&] { f.SB_CancelarClick(); });
        });
    };
    // On the other account, so this one's balance and movements stay A's.
    const auto consolidaAntes = [this](testsupport::SegundaEstacao& b) {
        b.faz([&] { consolida::Consolida(2, {rec(1, 300)}, {dep(300)}); });
    };
    const Caso casos[] = {{"cancelled", cancela, "Recibo número R1 Cancelado.", 0},
                          {"consolidated", consolidaAntes, "Recibo número R1 já Consolidado.", 1}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"BancoRecibo", "CtaCorBco", "Numeros", "S_Recibo"})
            conn().exec(u"DELETE FROM "_s + QLatin1String(t));
        conn().exec(u"UPDATE Banco SET Bc_Saldo = 1000 WHERE Bc_Codigo = 1"_s);
        recibo(1, 300, kPago);
        recibo(2, 200, kPago);
        testsupport::SegundaEstacao b(ts, u"JOAO"_s, {36});
        consolidacao([&](TF_BancoRecibos& t) {
            escolheConta(t, ts);
            deposito(t, kDia, u"500,00"_s);
            seleciona(t.DBGrid1, {0, 1});
            t.DBGrid1Click();
            ASSERT_EQ(t.pTotal->text(), u"500,00"_s);
            c.outra(b);
            ts.messages().clear();
            t.SB_Consolidar->click();
            // The question, then the refusal alone.
            EXPECT_EQ(textos(), (QStringList{u"Dados válidos Confirma ?"_s, QString::fromUtf8(c.mensagem)}));
            EXPECT_EQ(t.pQtDep->text(), u"0"_s);
            EXPECT_EQ(t.L_Total->text(), u"2 = $ 500,00"_s);
        });
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM BancoRecibo WHERE BR_CodRecibo = 2"_s).toInt(), 0);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM BancoRecibo"_s).toInt(), c.numeros);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM CtaCorBco WHERE Cc_CodBanco = 1"_s).toInt(), 0);
        EXPECT_EQ(valor(u"SELECT COALESCE(MAX(RecBcoSeq), 0) FROM Numeros"_s).toInt(), c.numeros);
        EXPECT_TRUE(text::sameCents(saldo(1), 1000));
    }
}

// The unidentified deposits of the chosen account: taken once, three with one
// already taken add two with one message, nothing listed for an account
// without any; others' and re-marked ones never shown.
TEST_F(ConsolidaTelaTest, PickingUnidentifiedDeposits)
{
    recibo(1, 300, kPago);
    movimento(40, 1, 100);
    movimento(41, 1, 200);
    movimento(42, 1, 300);
    movimento(43, 1, 400, u"20"_s);
    movimento(44, 2, 500);
    movimento(45, 1, 600, u"00"_s);
    consolidacao([&](TF_BancoRecibos& t) {
        t.CB_NaoIdent->click();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Banco"_s);
        EXPECT_FALSE(t.CB_NaoIdent->isChecked());

        escolheConta(t, ts);
        picker(t, [&](TF_BancoReciboNaoIdent& p) {
            EXPECT_EQ(p.windowTitle(), u"Depósitos não Identificados - BANCO UM  -  1-1"_s);
            EXPECT_EQ(p.L_Qte->text(), u"3"_s);
            p.SB_Confirmar->click();
            EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
            seleciona(p.DBGrid1, {0});
            p.SB_Confirmar->click();
        });
        EXPECT_EQ(t.pDeposito->text(), u"100,00"_s);
        const int antes = ts.messages().count();
        picker(t, [&](TF_BancoReciboNaoIdent& p) {
            seleciona(p.DBGrid1, {0, 1, 2});
            p.SB_Confirmar->click();
        });
        EXPECT_EQ(ts.messages().count(), antes + 1);
        EXPECT_EQ(ts.messages().lastText(), u"Valor já lançado"_s);
        EXPECT_EQ(t.pQtDep->text(), u"3"_s);
        EXPECT_EQ(t.pDeposito->text(), u"600,00"_s);
        QList<int> picked;
        for (const consolida::Deposito& d : consolida::LeDepositos())
            picked << d.ctaCor;
        std::sort(picked.begin(), picked.end());
        EXPECT_EQ(picked, (QList<int>{40, 41, 42}));

        conn().exec(u"UPDATE CtaCorBco SET Cc_Referencia = '20' WHERE Cc_CodBanco = 1"_s);
        t.CB_NaoIdent->click();
        EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
        EXPECT_FALSE(t.CB_NaoIdent->isChecked());
    });
}

// The waiting receipts' workbook and the printed list of unidentified
// deposits, and both refused without right 21.
TEST_F(ConsolidaTelaTest, TheWorkbookAndThePrintedList)
{
    ts.grantRights({7, 21});
    recibo(1, 1234.5, kPago);
    recibo(2, 10, kPago, true);
    movimento(40, 1, 750.25);
    movimento(44, 2, 500);
    consolidacao([&](TF_BancoRecibos& t) {
        t.SB_Excel->click();
        ASSERT_FALSE(t.ArquivoExcel.isEmpty());
        const QJsonObject dump = testsupport::workbookDump(t.ArquivoExcel);
        const QJsonObject cells = dump.value(u"cells"_s).toObject();
        auto v = [&](const char* c) { return cells.value(QLatin1String(c)).toObject().value(u"value"_s).toVariant(); };
        EXPECT_EQ(v("A1").toString(), u"Recibos não Consolidados"_s);
        EXPECT_EQ(v("A2").toString(), u"De: 04/05/2026  Até: 04/05/2026"_s);
        QStringList titulos;
        for (const char* c : {"A5", "B5", "C5", "D5", "E5", "F5"})
            titulos << v(c).toString();
        EXPECT_EQ(titulos, (QStringList{u"Recibo"_s, u"Valor"_s, u"Tp"_s, u"House"_s, u"Emissão"_s, u"Emitente"_s}));
        EXPECT_EQ(v("A6").toString(), u"R1"_s);
        EXPECT_DOUBLE_EQ(v("B6").toDouble(), 1234.5);
        EXPECT_EQ(v("C6").toString(), u"S"_s);
        EXPECT_EQ(v("D6").toString(), u"26/0070-S"_s);
        EXPECT_EQ(v("E6").toString(), u"30/04/2026"_s);
        EXPECT_EQ(v("F6").toString(), u"ANA"_s);
        EXPECT_EQ(v("A7").toString(), u"R2"_s);
        EXPECT_EQ(dump.value(u"maxrow"_s).toInt(), 7);
        const QJsonArray merged = testsupport::mergedRanges(t.ArquivoExcel);
        for (const char* faixa : {"A1:D1", "A2:D2", "A3:D3"})
            EXPECT_TRUE(merged.contains(QString::fromLatin1(faixa))) << faixa;
        EXPECT_TRUE(t.SB_Excel->isEnabled());

        escolheConta(t, ts);
        picker(t, [&](TF_BancoReciboNaoIdent& p) {
            testsupport::respondeCopias(ts.screens(), 1);
            p.SB_Impressao->click();
            ASSERT_EQ(jobs().size(), 1);
            const QString texto = testsupport::pdfPages(jobs()[0]).join(u'\n');
            for (const QString& esperado : {u"Depósitos não Identificados - BANCO UM - 1-1"_s, u"Impressão"_s,
                                            u"01/05/2026"_s, u"750,25"_s, u"DEP"_s})
                EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
            EXPECT_FALSE(texto.contains(u"500,00"_s));

            ts.grantRights({7});
            p.SB_Impressao->click();
            EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (21)"_s);
            EXPECT_EQ(jobs().size(), 1);
        });
        t.ArquivoExcel.clear();
        t.SB_Excel->click();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (21)"_s);
        EXPECT_TRUE(t.ArquivoExcel.isEmpty());
    });
}

} // namespace
