// The billing notice: which slots may be billed, the due date and titles,
// the modes' effect on Calcular and Gerar, the cancellation with its refusals
// in order and its one unit; the chooser of open-ended lines with its rates,
// refusals, total and the life of its table; on both engines.
#include "support/Fault.h"
#include "support/GridCells.h"
#include "support/ModuleTest.h"

#include "billing/ConceitosCobranca.h"
#include "billing/U_AdicionalAdianta.h"
#include "billing/U_BoletoEmissao.h"
#include "billing/U_AdicionalDeducao.h"
#include "billing/U_AdicionalTaxas.h"
#include "billing/U_Cobranca.h"
#include "billing/U_CobrancaPreNEW.h"
#include "billing/U_NFFat_EmissaoCobranca.h"
#include "billing/U_ReciboView.h"
#include "data/U_DM_Serv.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_TxOutroClasse.h"
#include "platform/db/Lookup.h"
#include "platform/db/Migrator.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/text/Format.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_CopiasPrint.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QBrush>
#include <QFont>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The dates expected below count from this day: with a term of 30 days the due date is 5 June
// 2026.
const QDateTime kAgora(QDate(2026, 5, 6), QTime(14, 30, 15));
// The one service of the fixture. Its S_Adicional row has the same number as its own code, so both
// tables can be reached with this value.
constexpr int kServico = 20;
// Codes of the A_Moeda rows that SetUp inserts. kReal is the one flagged as local currency.
constexpr int kUsd = 1, kReal = 2, kEuro = 3;

// Base of the fixtures here. The helpers write rows straight to the database, abreProcesso opens
// the session's queries on them, and naTela builds the notice screen over those queries; a test
// then compares what the screen shows with what le reads back. Members are public because several
// case tables hold lambdas that receive the fixture by reference and call its helpers.
class CobrancaTest : public testsupport::ModuleTest {
public:
    using ModuleTest::conn;

    // The derived fixtures run this first and then update the currencies, the client and the
    // charges inserted here, so a change to these rows reaches them too.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        c.EdLocSigla = u"R$"_s;
        ts.grantRights({});
        for (const auto& [codigo, sigla, local] :
             {std::tuple{kUsd, "USD", false}, std::tuple{kReal, "R$", true}, std::tuple{kEuro, "EUR", false}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (:c, :s, :l, :i)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}, {u"l"_s, local}, {u"i"_s, false}});
        // The import and export terms differ on purpose of telling them apart: 30 days give 5
        // June, while 10 days would give 16 May.
        conn().exec(u"INSERT INTO Cliente (Cl_Codigo, Cl_PrazoPgImp, Cl_PrazoPgExp) VALUES (4, 30, 10)"_s);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_Tipo, Sv_ClienteCod) "
                    "VALUES (:c, 'serv', '26/00012-S', 'SERVIÇO', 4)"_s,
                    {{u"c"_s, kServico}});
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (:c, :c)"_s, {{u"c"_s, kServico}});
        // The slot number is part of the column name, which cannot be a bound parameter, so it
        // goes into the SQL text. The distinct names let a test tell from a message which slot it
        // speaks of, as in "TAXA 3 - Tem Recibo".
        for (int n = 1; n <= 14; ++n)
            conn().exec(u"UPDATE S_Adicional SET Adc_Tx%1Nome = :n"_s.arg(n), {{u"n"_s, u"TAXA %1"_s.arg(n)}});
    }

    // The base class is torn down last, because dropping the chooser's table still needs the
    // connection.
    void TearDown() override
    {
        // The chooser's table is the connection's, not the screen's.
        ui::runGuarded([&] { TF_CobrancaPreNEW::ApagaNewConceito(); });
        ModuleTest::TearDown();
    }

    // The query belongs to the session, and the notice list and the buttons work on its current
    // row. Moving it from a test therefore changes which notice a click acts on.
    db::Query& cobra() { return ts.session().serv().qyCobra; }
    // Reads the database and not the screen. CancelRefusesInOrder also calls it on empty tables
    // and counts on a missing row converting to 0.
    QVariant le(const QString& sql, const db::ParamList& p = {}) { return conn().scalar(sql, p); }

    // Slot n of the charges: its value, and the received date when given.
    void slotAdc(int n, double valor, bool recebido = false)
    {
        // There is no WHERE because the fixture has a single S_Adicional row. Without a receipt
        // the date is written as NULL, so a second call for the same slot also takes back an
        // earlier receipt. The currency is code 1, kUsd.
        conn().exec(u"UPDATE S_Adicional SET Adc_Tx%1VlrOri = :v, Adc_Tx%1Md = 1, Adc_Tx%1RecDt = :d"_s.arg(n),
                    {{u"v"_s, valor}, {u"d"_s, recebido ? QVariant(QDate(2026, 5, 1)) : QVariant()}});
    }
    // Inserts a notice whose total is 123.45 in local currency. The total is a fixed figure and
    // not the sum of the slots, so a test that depends on it sets its own.
    void aviso(int codigo, const QString& status, std::initializer_list<int> marcados)
    {
        conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_ValorTotal, "
                    "Cob_TotalMD) VALUES (:c, :s, :n, :st, 123.45, 2)"_s,
                    {{u"c"_s, codigo}, {u"s"_s, kServico}, {u"n"_s, u"26/00012-S - %1"_s.arg(codigo)},
                     {u"st"_s, status}});
        // An original amount in the slot's columns is what makes the notice carry that slot. An
        // empty list gives a notice without slots.
        for (int n : marcados)
            conn().exec(u"UPDATE S_Cobranca SET Cob_Tx%1Orig = 10, Cob_Tx%1Md = 1 WHERE Cob_Codigo = :c"_s.arg(n),
                        {{u"c"_s, codigo}});
    }
    // A line as the tests write it, filled by position. The defaults describe an open line: no
    // rate, no notice, no receipt, nothing paid. {62, "C", 30, kUsd, 4, 0, 7, 120} is thus a line
    // at rate 4 on no notice, settled by receipt 7 with 120 paid.
    struct Linha {
        int codigo;
        const char* nome;
        double valor;
        int moeda;
        double taxa = 0;
        int cobra = 0;
        int recibo = 0;
        double pagoReal = 0;
    };
    // A line without a notice or receipt gets code 0 but a NULL number. Cancelling a notice writes
    // NULL to the code as well, so a free line can hold either value.
    void linha(const Linha& l)
    {
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Classe, Adn_Valor, "
                    "Adn_Moeda, Adn_PpCc, Adn_PgTaxa, Adn_CodCobra, Adn_NumCobra, Adn_CodRecibo, Adn_NumRecibo, "
                    "Adn_PgReal) VALUES (:c, :s, :n, 0, :v, :m, 'PREPAID', :t, :cb, :ncb, :r, :nr, :pr)"_s,
                    {{u"c"_s, l.codigo},
                     {u"s"_s, kServico},
                     {u"n"_s, QString::fromUtf8(l.nome)},
                     {u"v"_s, l.valor},
                     {u"m"_s, l.moeda},
                     {u"t"_s, l.taxa},
                     {u"cb"_s, l.cobra},
                     {u"ncb"_s, l.cobra ? QVariant(u"26/00012-S - %1"_s.arg(l.cobra)) : QVariant()},
                     {u"r"_s, l.recibo},
                     {u"nr"_s, l.recibo ? QVariant(u"26/%1"_s.arg(l.recibo)) : QVariant()},
                     {u"pr"_s, l.pagoReal}});
    }

    // The queries as the charges screen leaves them for the notice.
    void abreProcesso()
    {
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = %1"_s.arg(kServico));
        reopen(ts.session().serv().qyAdicional, u"SELECT * from S_Adicional where Adc_CodServ = %1"_s.arg(kServico));
        // NF_CodServico is matched with the notice's code, not with the service, which is why the
        // tests insert a Nota Fiscal with the notice's number there. The outer joins keep notices
        // that have no Nota Fiscal or no known currency.
        db::Query& q = cobra();
        q.close();
        q.SQL = QStringList{u"SELECT * from S_Cobranca"_s, u"LEFT OUTER JOIN NFGeral ON Cob_Codigo = NF_CodServico"_s,
                            u"LEFT OUTER JOIN A_Moeda ON Cob_TotalMD = Mo_Codigo"_s, u"where Cob_CodServico = :pp1"_s};
        q.paramByName(u"pp1"_s).setAsInteger(kServico);
        q.open();
    }

    template <class F>
    void naTela(F passo)
    {
        // The queries must be open before the screen is built over them. Each call makes a new
        // screen, so rows changed between two calls are seen by the second. The list is closed
        // while the screen still exists. A failed ASSERT inside `passo` leaves just that lambda,
        // and the rest of the test goes on.
        abreProcesso();
        TF_Cobranca f;
        f.show();
        passo(f);
        cobra().close();
    }

    // Asks the connection for the chooser's temporary table. The table outlives the chooser
    // itself, so this can be asked after it has closed.
    bool temTabela() { return db::tempTableExists(conn(), TF_CobrancaPreNEW::LayoutNewConceito()); }

    // The chooser opened from the notice, `passo` run on it.
    template <class F>
    void escolhe(TF_Cobranca& f, F passo)
    {
        // The handler has to be queued before the click, because the click opens the chooser and
        // runs `passo` before it returns. The check of pending() afterwards catches a chooser that
        // did not open, in which case the expectations in `passo` would have been skipped in
        // silence.
        ts.screens().add<TF_CobrancaPreNEW>([&](TF_CobrancaPreNEW& p) {
            passo(p);
            return 0;
        });
        f.SB_NEWConc->click();
        EXPECT_EQ(ts.screens().pending(), 0);
    }
    // The chooser's query over its temporary table. The double click and "Aplicar" act on its
    // current row.
    db::Query& ran() { return ts.session().serv().qyRan; }
    // Reads the temporary table directly, so a mark or rate counts only once it is written there.
    // RanT_Codigo is the line's Adn_Codigo.
    QVariant naLinha(int codigo, const char* coluna)
    {
        return le(u"SELECT %1 FROM tmp_NewConceito WHERE RanT_Codigo = :c"_s.arg(QLatin1String(coluna)),
                  {{u"c"_s, codigo}});
    }
    // Makes the line current and calls the double-click handler itself, without a mouse event. The
    // handler toggles: a second call on a chosen line takes it out again.
    void clica(TF_CobrancaPreNEW& p, int codigo)
    {
        ASSERT_TRUE(ran().locate(u"RanT_Codigo"_s, {codigo}));
        ui::runGuarded([&] { p.DBGrid1DblClick(); });
    }
};

// Amount, receipt and the live notices decide each box; a billed box is also
// unticked; "Todos" ticks only the enabled boxes.
TEST_F(CobrancaTest, SlotsAreOfferedAsAmountsReceiptsAndNoticesSay)
{
    // A slot is offered when it has an amount, no receipt and no notice other than a cancelled
    // one. Slot 2 shows that a cancelled notice lets go of its slot; slots 7 and 8 show that this
    // does not make up for a missing amount or undo a receipt.
    const struct {
        int n;
        double valor;
        bool recebido;
        const char* aviso; // status of the notice that carries it
        bool oferecido;
    } cases[] = {{1, 10, false, nullptr, true},      {2, 10, false, "CANCELADO", true},
                 {3, 10, false, "Calculado", false}, {4, 10, false, "Original", false},
                 {5, 0, false, nullptr, false},      {6, 10, true, nullptr, false},
                 {7, 0, false, "CANCELADO", false},  {8, 10, true, "CANCELADO", false}};
    // Every notice made in the loop gets its own code, so that each slot with a status hangs on a
    // separate notice.
    int codigo = 100;
    for (const auto& c : cases) {
        slotAdc(c.n, c.valor, c.recebido);
        if (c.aviso)
            aviso(++codigo, QString::fromUtf8(c.aviso), {c.n});
    }
    naTela([&](TF_Cobranca& f) {
        for (const auto& c : cases)
            EXPECT_EQ(f.CB_Tx[c.n]->isEnabled(), c.oferecido) << c.n;
        EXPECT_EQ(f.CB_Tx[3]->text(), u"TAXA 3"_s);
        // Qt lets a disabled box be ticked from code, so the tick really is there when
        // HabilitaTaxas runs and has to be removed by it.
        f.CB_Tx[3]->setChecked(true);
        f.HabilitaTaxas();
        EXPECT_FALSE(f.CB_Tx[3]->isChecked()) << "a billed slot is unticked";
        // The first click ticks slots 1 and 2, the two that are offered; slots 9 to 14 have no
        // amount and stay out. The second click unticks again.
        f.CB_Todos->click();
        for (int n = 1; n <= TF_Cobranca::Slots; ++n)
            EXPECT_EQ(f.CB_Tx[n]->isChecked(), n == 1 || n == 2) << n;
        f.CB_Todos->click();
        EXPECT_FALSE(f.CB_Tx[1]->isChecked());
    });
}

// The import term of the client gives the due date; the titles set
// "Vencimento"; the list is read-only and Ctrl+Delete is swallowed there.
TEST_F(CobrancaTest, DueDateTitlesAndList)
{
    // A term of 0 and a NULL term both make the notice due today, 6 May.
    const struct {
        QVariant prazo;
        QDate vencimento;
    } prazos[] = {{30, QDate(2026, 6, 5)}, {0, QDate(2026, 5, 6)}, {QVariant(), QDate(2026, 5, 6)}};
    for (const auto& p : prazos) {
        conn().exec(u"UPDATE Cliente SET Cl_PrazoPgImp = :p"_s, {{u"p"_s, p.prazo}});
        naTela([&](TF_Cobranca& f) { EXPECT_EQ(f.DateEdit1->value(), p.vencimento) << p.prazo.toInt(); });
    }
    aviso(1, u"Calculado"_s, {1});
    naTela([&](TF_Cobranca& f) {
        EXPECT_EQ(f.RG_Opcoes->title(), u"Opções - Emissão"_s);
        EXPECT_EQ(f.RG_Opcoes->itemText(1), u"Valor Moeda Original"_s);
        EXPECT_EQ(f.RG_Titulo->itemIndex(), 1);
        EXPECT_EQ(f.RG_Vencto->itemIndex(), 0);
        EXPECT_EQ(f.Ed_Adianta->text(), u"0"_s);
        // Item 0 gives 0 and item 1 gives 1. The later ones in this list prove little by
        // themselves, since the 1 may be left over from the item before; the loop below settles
        // items 3 to 6.
        const int esperado[] = {0, 1, 1, 1, 1, 1, 1}; // after clicking items 0..6 in turn
        for (int i = 0; i < 7; ++i) {
            f.RG_Titulo->item(i)->click();
            EXPECT_EQ(f.RG_Vencto->itemIndex(), esperado[i]) << i;
        }
        // Starting again from 0 tells an item that leaves "Vencimento" alone from one that would
        // set it to 1.
        f.RG_Vencto->setItemIndex(0);
        for (int i = 3; i < 7; ++i) {
            f.RG_Titulo->item(i)->click();
            EXPECT_EQ(f.RG_Vencto->itemIndex(), 0) << "item " << i << " leaves it";
        }
        // sendEvent returns true when the key was taken. The query still in Browse, and the row
        // count after the screen is gone, show that nothing was deleted or put into edit.
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_TRUE(QApplication::sendEvent(f.DBGrid1, &tecla));
        EXPECT_EQ(cobra().state(), db::DsState::Browse);
    });
    EXPECT_EQ(count(conn(), u"S_Cobranca"_s), 1);
}

// Mode 1 at opening with both buttons off; a choice enables Gerar in mode 1
// and Calcular in mode 0, and clears the last calculation.
TEST_F(CobrancaTest, ModesDecideCalcularAndGerar)
{
    slotAdc(1, 10);
    naTela([&](TF_Cobranca& f) {
        EXPECT_EQ(f.RG_Opcoes->itemIndex(), 1);
        EXPECT_FALSE(f.SB_Calcula->isEnabled());
        EXPECT_FALSE(f.SB_GeraCobranca->isEnabled());
        f.CB_Tx[1]->click();
        EXPECT_FALSE(f.SB_Calcula->isEnabled());
        EXPECT_TRUE(f.SB_GeraCobranca->isEnabled());
        f.RG_Opcoes->item(0)->click();
        EXPECT_TRUE(f.SB_Calcula->isEnabled());
        EXPECT_FALSE(f.SB_GeraCobranca->isEnabled());
        // The total and the advance are planted as if a calculation had been made, and the next
        // lines switch "Gerar" on by hand for the same reason. The click on the slot must then
        // clear both fields and switch "Gerar" off.
        f.pValorTotal->setText(u"10,00"_s);
        f.Ed_Adianta->setText(u"5"_s);
        f.SB_GeraCobranca->setEnabled(true);
        f.CB_Tx[1]->click();
        EXPECT_TRUE(f.pValorTotal->text().isEmpty());
        EXPECT_EQ(f.Ed_Adianta->text(), u"0"_s);
        EXPECT_TRUE(f.SB_Calcula->isEnabled());
        EXPECT_FALSE(f.SB_GeraCobranca->isEnabled()) << "a new calculation is needed";
        f.pValorTotal->setText(u"10,00"_s);
        // Going back to mode 1 drops the planted total as well, but leaves "Gerar" on, because a
        // notice in original currency needs no calculation.
        f.RG_Opcoes->item(1)->click();
        EXPECT_TRUE(f.pValorTotal->text().isEmpty());
        EXPECT_FALSE(f.SB_Calcula->isEnabled());
        EXPECT_TRUE(f.SB_GeraCobranca->isEnabled());
    });
}

// Each refusal in its order, checked with every later cause present too;
// nothing changes.
TEST_F(CobrancaTest, CancelRefusesInOrder)
{
    // Slot 1 is received and slot 2 is not. A notice over slot 2 can therefore be refused for its
    // line alone, as the "received line" case needs.
    slotAdc(1, 10, true);
    slotAdc(2, 10);
    // The rows are not in the order of the checks. The Nota Fiscal is told first although that
    // notice is also cancelled and carries the received slot 1. The last case has the same
    // received slot and still expects "Aviso Cancelado", so the status is told ahead of the
    // receipt.
    const struct {
        const char* caso;
        std::function<void(CobrancaTest&)> prepara;
        const char* mensagem;
    } cases[] = {
        {"no notice", [](CobrancaTest&) {}, "Não tem Aviso"},
        {"Nota Fiscal",
         [](CobrancaTest& t) {
             t.aviso(1, u"CANCELADO"_s, {1});
             t.conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_CodServico, NF_Numero) VALUES (9, 1, 321)"_s);
         },
         "Existe Nota Fiscal"},
        {"received slot", [](CobrancaTest& t) { t.aviso(1, u"Calculado"_s, {1, 2}); }, "Existe Recibo"},
        {"received line",
         [](CobrancaTest& t) {
             t.aviso(1, u"Original"_s, {2});
             t.linha({50, "ESCOLTA", 10, kUsd, 5, 1, 7, 50});
         },
         "Existe Recibo"},
        {"cancelled", [](CobrancaTest& t) { t.aviso(1, u"CANCELADO"_s, {1}); }, "Aviso Cancelado"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caso);
        // Each case starts without notices, Notas Fiscais or lines. The two slots prepared above
        // are kept for the whole table.
        for (const char* tabela : {"S_Cobranca", "NFGeral", "S_AdicionalNew"})
            conn().exec(u"DELETE FROM "_s + QLatin1String(tabela));
        c.prepara(*this);
        const QVariant antes = le(u"SELECT Cob_Status FROM S_Cobranca"_s);
        naTela([&](TF_Cobranca& f) {
            // Cleared so that the list compared below holds just what the click told.
            ts.messages().clear();
            f.SB_Delete->click();
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
        });
        EXPECT_EQ(le(u"SELECT Cob_Status FROM S_Cobranca"_s), antes);
        // The case name is compared through std::string because two char pointers would be
        // compared by address. Only the received line exists as a row; the other cases read 0 from
        // an empty table.
        EXPECT_EQ(le(u"SELECT Adn_CodCobra FROM S_AdicionalNew"_s).toInt(), c.caso == std::string("received line") ? 1 : 0);
    }
}

// The list of the process's notices shows each status whole, the one a
// cancel just wrote too.
TEST_F(CobrancaTest, TheNoticeListShowsEachStatusWhole)
{
    slotAdc(1, 10);
    slotAdc(2, 10);
    aviso(1, u"CANCELADO"_s, {1});
    aviso(2, u"Calculado"_s, {2});
    naTela([&](TF_Cobranca& f) {
        ASSERT_EQ(f.DBGrid1->model()->rowCount(), 2);
        EXPECT_EQ(testsupport::celulasCortadas(*f.DBGrid1), QStringList());
        ASSERT_EQ(db::currentValue(cobra(), u"Cob_Codigo"_s).toInt(), 1);
        // The cancellation acts on the current row, so the list is moved from the already
        // cancelled notice 1 to notice 2.
        cobra().next();
        ASSERT_EQ(db::currentValue(cobra(), u"Cob_Codigo"_s).toInt(), 2);
        // No answer is queued, and the confirmation then counts as accepted. The status changes
        // from "Calculado" to "CANCELADO" in a list that is already laid out, so the cells are
        // checked once more after it.
        QTest::mouseClick(f.SB_Delete, Qt::LeftButton);
        ASSERT_EQ(db::currentText(cobra(), u"Cob_Status"_s), u"CANCELADO"_s);
        EXPECT_EQ(testsupport::celulasCortadas(*f.DBGrid1), QStringList());
    });
}

// OK cancels: the notice keeps its amounts, its advances and lines become
// free, the chooser's table is gone and the slot is offered again; "Não"
// changes nothing.
TEST_F(CobrancaTest, CancelFreesAdvancesAndLinesTogether)
{
    slotAdc(3, 10);
    aviso(1, u"Calculado"_s, {3});
    aviso(2, u"Calculado"_s, {});
    for (const auto& [codigo, cob] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 2}})
        conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico, Adt_CodCobra, Adt_ValorReais) "
                    "VALUES (:c, :s, :b, 50)"_s,
                    {{u"c"_s, codigo}, {u"s"_s, kServico}, {u"b"_s, cob}});
    linha({60, "ESCOLTA", 10, kUsd, 5.1, 1});
    linha({61, "PEDAGIO", 20, kUsd, 5.2, 2});
    naTela([&](TF_Cobranca& f) {
        // Opened with nothing to do in it, just so that the temporary table exists and its removal
        // can be seen.
        escolhe(f, [](TF_CobrancaPreNEW&) {});
        ASSERT_TRUE(temTabela());
        EXPECT_FALSE(f.CB_Tx[3]->isEnabled());
        ts.messages().clear();
        // The queued answer serves the next question. After the refusal the table and the status
        // must both still be there.
        ts.messages().answer(ui::mrNo);
        f.SB_Delete->click();
        EXPECT_EQ(textos(), QStringList{u"DESEJA REALMENTE CANCELAR ?"_s});
        EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::OkNo);
        EXPECT_EQ(le(u"SELECT Cob_Status FROM S_Cobranca WHERE Cob_Codigo = 1"_s).toString(), u"Calculado"_s);
        EXPECT_TRUE(temTabela());
        ts.messages().clear();
        ASSERT_EQ(db::currentValue(cobra(), u"Cob_Codigo"_s).toInt(), 1);
        // This time the question is accepted by default, so the confirmation is followed by the
        // message that the notice is cancelled.
        f.SB_Delete->click();
        EXPECT_EQ(textos(), (QStringList{u"DESEJA REALMENTE CANCELAR ?"_s, u"Aviso Cancelado"_s}));
        EXPECT_TRUE(f.CB_Tx[3]->isEnabled()) << "the slot is free again";
        EXPECT_FALSE(temTabela());
        EXPECT_EQ(db::currentText(cobra(), u"Cob_Status"_s), u"CANCELADO"_s);
    });
    EXPECT_EQ(le(u"SELECT Cob_Status FROM S_Cobranca WHERE Cob_Codigo = 1"_s).toString(), u"CANCELADO"_s);
    // Slot 3 is offered again although the cancelled notice still holds its amount: the status
    // alone frees it. The total of 123.45 stays as well.
    EXPECT_EQ(le(u"SELECT Cob_Tx3Orig FROM S_Cobranca WHERE Cob_Codigo = 1"_s).toDouble(), 10);
    EXPECT_EQ(le(u"SELECT Cob_ValorTotal FROM S_Cobranca WHERE Cob_Codigo = 1"_s).toDouble(), 123.45);
    EXPECT_EQ(le(u"SELECT Cob_Status FROM S_Cobranca WHERE Cob_Codigo = 2"_s).toString(), u"Calculado"_s);
    // Advances are freed by setting the notice code to 0, whereas lines get NULL in the code, the
    // number and the rate. The two that become 0 are advances 1 and 2.
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_Adianta WHERE Adt_CodCobra = 0"_s).toInt(), 2);
    EXPECT_EQ(le(u"SELECT Adt_CodCobra FROM S_Adianta WHERE Adt_Codigo = 3"_s).toInt(), 2);
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_AdicionalNew WHERE Adn_Codigo = 60 AND Adn_CodCobra IS NULL "
                 "AND Adn_NumCobra IS NULL AND Adn_PgTaxa IS NULL"_s)
                  .toInt(),
              1);
    // The line of the other notice keeps its rate, which would be lost if the lines were freed by
    // service and not by notice.
    EXPECT_EQ(le(u"SELECT Adn_PgTaxa FROM S_AdicionalNew WHERE Adn_Codigo = 61"_s).toDouble(), 5.2);
}

// A failed write of the lines takes the status and the advances back with it.
TEST_F(CobrancaTest, AFailedCancellationChangesNothing)
{
    aviso(1, u"Calculado"_s, {});
    conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico, Adt_CodCobra) VALUES (1, :s, 1)"_s,
                {{u"s"_s, kServico}});
    linha({60, "ESCOLTA", 10, kUsd, 5.1, 1});
    // The fault hits the update of the lines. The status and the advances are therefore checked
    // afterwards for having kept their old values, which needs all three writes in one
    // transaction.
    testsupport::injectFault(conn(), u"S_AdicionalNew"_s, u"UPDATE"_s);
    naTela([&](TF_Cobranca& f) {
        ts.messages().clear();
        f.SB_Delete->click();
        // Two messages are expected: the confirmation, accepted by default, and then the database
        // error.
        ASSERT_EQ(ts.messages().count(), 2);
        EXPECT_TRUE(ts.messages().lastText().contains(u"injected"_s)) << ts.messages().lastText().toStdString();
        EXPECT_EQ(db::currentText(cobra(), u"Cob_Status"_s), u"Calculado"_s);
    });
    // Taken off again before the rows are read back, so the fault does not outlast the case it was
    // set for.
    testsupport::removeFault(conn(), u"S_AdicionalNew"_s, u"UPDATE"_s);
    EXPECT_EQ(le(u"SELECT Cob_Status FROM S_Cobranca"_s).toString(), u"Calculado"_s);
    EXPECT_EQ(le(u"SELECT Adt_CodCobra FROM S_Adianta"_s).toInt(), 1);
    EXPECT_EQ(le(u"SELECT Adn_CodCobra FROM S_AdicionalNew"_s).toInt(), 1);
    EXPECT_EQ(le(u"SELECT Adn_PgTaxa FROM S_AdicionalNew"_s).toDouble(), 5.1);
}

// The count captions the button and the box; without lines the button says
// so; the box is never set by entering it.
TEST_F(CobrancaTest, OpenEndedLinesAreCountedOnTheNotice)
{
    naTela([&](TF_Cobranca& f) {
        EXPECT_EQ(f.SB_NEWConc->text(), u"Outros Conceitos (0)"_s);
        EXPECT_FALSE(f.CB_NEWConc->isEnabled());
        ts.messages().clear();
        // Without lines the button gives a message and opens nothing. That is why `escolhe`, which
        // expects the chooser to open, is used only after lines were inserted.
        f.SB_NEWConc->click();
        EXPECT_EQ(textos(), QStringList{u"Não existe Outros Conceitos"_s});
        EXPECT_TRUE(ts.screens().opened().isEmpty());
    });
    linha({60, "ESCOLTA", 10, kUsd});
    linha({61, "PEDAGIO", 10, kUsd});
    naTela([&](TF_Cobranca& f) {
        EXPECT_EQ(f.QtdeOutrosConceitos, 2);
        EXPECT_EQ(f.CB_NEWConc->text(), u"Outros Conceitos (2)"_s);
        EXPECT_TRUE(f.CB_NEWConc->isEnabled());
        ts.messages().clear();
        // The handler is called directly. The box reflects what was chosen in the chooser, so
        // entering it merely points to the button.
        f.CB_NEWConcEnter();
        EXPECT_EQ(textos(), QStringList{u"Usar Botão Outros Conceitos"_s});
        EXPECT_FALSE(f.CB_NEWConc->isChecked());
    });
}

// Rates at loading, the refusals of a calculated choice, "Aplicar" per
// currency, the total to cents and the unchoosing; the notice reads the
// total back.
TEST_F(CobrancaTest, CalculatedChoiceRatesRefusalsAndTotal)
{
    aviso(1, u"Calculado"_s, {});
    // 10.125 has an exact binary form and so is a true tie between 10.12 and 10.13. It is the line
    // that shows how the total is rounded.
    linha({60, "A LOCAL", 10.125, kReal});
    linha({61, "B DOLAR", 20, kUsd});
    // Received and billed at once. The refusal expected below speaks of the receipt, so the
    // receipt is told before the notice.
    linha({62, "C RECEBIDA", 30, kUsd, 5, 1, 7, 150});
    linha({63, "D EURO", 7, kEuro, 6.1});
    linha({64, "E COBRADA", 8, kUsd, 4.9, 1});
    linha({65, "F DOLAR", 2, kUsd, 3});
    // Both rounds use the same stored lines. The marks and rates of the first are held in the
    // temporary table and are gone when the second notice screen opens. Only the wording of the
    // receipt refusal differs between home and abroad.
    for (const bool exterior : {false, true}) {
        SCOPED_TRACE(exterior ? "abroad" : "at home");
        ts.session().constantes().EdExterior = exterior ? u"True"_s : u"False"_s;
        naTela([&](TF_Cobranca& f) {
            // The chooser works in the mode selected on the notice. Since the notice opens in mode
            // 1, the calculated mode has to be picked before `escolhe`.
            f.RG_Opcoes->item(0)->click();
            escolhe(f, [&](TF_CobrancaPreNEW& p) {
                EXPECT_EQ(p.windowTitle(), u"House - 26/00012-S - Outros Conceitos"_s);
                EXPECT_EQ(p.Ed_Calculo->text(), u"calculado"_s);
                EXPECT_EQ(p.L_Tipo->text(), u"Valor Calculado - Cobrança"_s);
                EXPECT_EQ(p.L_Msg->text(), u"Somente Pagamento:  Duplo click escolhe"_s);
                EXPECT_EQ(naLinha(60, "RanT_PgTaxa").toDouble(), 1) << "local currency";
                EXPECT_EQ(naLinha(61, "RanT_PgTaxa").toDouble(), 0);
                EXPECT_EQ(naLinha(62, "RanT_PgReal").toDouble(), 150);
                EXPECT_EQ(naLinha(60, "RanT_PpCc").toString(), u"PP"_s);
                const struct {
                    int codigo;
                    QString mensagem;
                } recusas[] = {{61, u"Necessário Taxa\r\rValor Calculado"_s},
                               {62, exterior ? u"Fatura - Emitido"_s : u"Recibo - Emitido"_s},
                               {64, u"Cobrança - Emitida"_s}};
                for (const auto& r : recusas) {
                    ts.messages().clear();
                    clica(p, r.codigo);
                    EXPECT_EQ(textos(), QStringList{r.mensagem}) << r.codigo;
                    EXPECT_TRUE(naLinha(r.codigo, "RanT_OK").toString().isEmpty());
                }
                ts.messages().clear();
                clica(p, 60);
                EXPECT_EQ(ts.messages().count(), 0);
                EXPECT_EQ(naLinha(60, "RanT_OK").toString(), u"OK"_s);
                const QModelIndex ok = p.DBGrid1->model()->index(0, 4);
                EXPECT_EQ(ok.data().toString(), u"OK"_s);
                EXPECT_TRUE(ok.data(Qt::FontRole).value<QFont>().bold());
                EXPECT_EQ(ok.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
                EXPECT_DOUBLE_EQ(p.TotalOutrosConceitos, 10.12) << "halves to even";
                EXPECT_EQ(p.L_Total->text(), u"R$  10,12"_s);

                ASSERT_TRUE(ran().locate(u"RanT_Codigo"_s, {61}));
                EXPECT_EQ(p.L_Moeda->text(), u"USD"_s);
                // An unreadable rate is refused. The value that follows uses the decimal comma.
                p.Ed_Taxa->setText(u"abc"_s);
                ts.messages().clear();
                p.SB_PostTaxaClick();
                EXPECT_EQ(textos(), QStringList{u"Taxa inválida"_s});
                p.Ed_Taxa->setText(u"5,25"_s);
                p.SB_PostTaxaClick();
                // "Aplicar" changes several rows but must return to the line it was pressed on,
                // since the next action works on the current row.
                EXPECT_EQ(db::currentValue(ran(), u"RanT_Codigo"_s).toInt(), 61) << "the line stays current";
                const std::pair<int, double> taxas[] = {{60, 1}, {61, 5.25}, {62, 5}, {63, 6.1}, {64, 4.9}, {65, 5.25}};
                for (const auto& [codigo, taxa] : taxas)
                    EXPECT_DOUBLE_EQ(naLinha(codigo, "RanT_PgTaxa").toDouble(), taxa) << codigo;
                clica(p, 61);
                EXPECT_DOUBLE_EQ(p.TotalOutrosConceitos, 115.12);
                clica(p, 60);
                EXPECT_DOUBLE_EQ(p.TotalOutrosConceitos, 105) << "unchosen";
                EXPECT_TRUE(naLinha(60, "RanT_OK").toString().isEmpty());
            });
            // On closing, the notice takes over the total for its button, ticks the box and
            // enables "Calcular", although no slot was ticked here.
            EXPECT_EQ(f.SB_NEWConc->text(), u"OutrosConceitos\r105,00 R$"_s);
            EXPECT_TRUE(f.CB_NEWConc->isChecked());
            EXPECT_TRUE(f.SB_Calcula->isEnabled());
        });
    }
}

// An original-currency choice: every open line at rate 1, "Aplicar" off, a
// total of 0 and the count of chosen lines on the button.
TEST_F(CobrancaTest, OriginalChoiceCountsTheChosenLines)
{
    linha({60, "A", 10, kUsd});
    linha({61, "B", 20, kEuro});
    // Settled by receipt 7 with 120 paid, but on no notice. Loading must leave its rate of 4 and
    // not replace it with 1.
    linha({62, "C", 30, kUsd, 4, 0, 7, 120});
    naTela([&](TF_Cobranca& f) {
        escolhe(f, [&](TF_CobrancaPreNEW& p) {
            EXPECT_EQ(p.Ed_Calculo->text(), u"original"_s);
            EXPECT_FALSE(p.SB_PostTaxa->isEnabled());
            EXPECT_EQ(naLinha(60, "RanT_PgTaxa").toDouble(), 1);
            EXPECT_EQ(naLinha(61, "RanT_PgTaxa").toDouble(), 1);
            EXPECT_EQ(naLinha(62, "RanT_PgTaxa").toDouble(), 4) << "a settled line keeps its rate";
            clica(p, 60);
            clica(p, 61);
            // The chosen lines are 10 in dollars and 20 in euros. They are not summed in this
            // mode, so the button shows how many were chosen in place of an amount.
            EXPECT_EQ(p.TotalOutrosConceitos, 0);
            EXPECT_EQ(p.L_Total->text(), u"R$  0,00"_s);
        });
        EXPECT_EQ(f.SB_NEWConc->text(), u"OutrosConceitos\r(2) Moeda Original"_s);
        EXPECT_TRUE(f.CB_NEWConc->isChecked());
        // Mode 1 was already selected. Clicking it again still resets the choice, and the caption
        // goes back to the count of the process's lines, the settled one included.
        f.RG_Opcoes->item(1)->click();
        EXPECT_FALSE(f.CB_NEWConc->isChecked()) << "a change of mode unticks it";
        EXPECT_EQ(f.SB_NEWConc->text(), u"Outros Conceitos (3)"_s);
    });
}

// The marks live while the notice screen does; a new notice screen loads the
// lines afresh, and a line of a cancelled notice is free again.
TEST_F(CobrancaTest, TheChoiceLivesWithTheNoticeScreen)
{
    aviso(1, u"Original"_s, {});
    linha({60, "A", 10, kUsd});
    linha({61, "B", 20, kUsd, 3, 1});
    naTela([&](TF_Cobranca& f) {
        escolhe(f, [&](TF_CobrancaPreNEW& p) { clica(p, 60); });
        // Opening the chooser a second time from the same notice screen reuses the table, so the
        // mark from the first visit is still there.
        escolhe(f, [&](TF_CobrancaPreNEW&) { EXPECT_EQ(naLinha(60, "RanT_OK").toString(), u"OK"_s); });
    });
    // Changed in the database behind the table. Reading 11 afterwards proves that the new notice
    // screen loaded the line again instead of showing the old copy.
    conn().exec(u"UPDATE S_AdicionalNew SET Adn_Valor = 11 WHERE Adn_Codigo = 60"_s);
    naTela([&](TF_Cobranca& f) {
        EXPECT_FALSE(temTabela()) << "dropped at opening";
        escolhe(f, [&](TF_CobrancaPreNEW& p) {
            EXPECT_TRUE(naLinha(60, "RanT_OK").toString().isEmpty());
            EXPECT_EQ(naLinha(60, "RanT_Valor").toDouble(), 11);
            ts.messages().clear();
            clica(p, 61);
            EXPECT_EQ(textos(), QStringList{u"Cobrança - Emitida"_s});
        });
        ts.messages().clear();
        f.SB_Delete->click();
        EXPECT_EQ(ts.messages().lastText(), u"Aviso Cancelado"_s);
        escolhe(f, [&](TF_CobrancaPreNEW& p) {
            ts.messages().clear();
            clica(p, 61);
            EXPECT_EQ(ts.messages().count(), 0);
            EXPECT_EQ(naLinha(61, "RanT_OK").toString(), u"OK"_s);
            EXPECT_EQ(naLinha(61, "RanT_PgTaxa").toDouble(), 1);
        });
    });
}

// The advances and the receipt list open their screens; leaving the
// advances out clears the balance.
TEST_F(CobrancaTest, AdvancesAndReceiptListOpenTheirScreens)
{
    naTela([&](TF_Cobranca& f) {
        // Both fields are planted so that their clearing by SB_DelAdianta can be seen.
        f.pSaldoAdianta->setText(u"50,00"_s);
        f.Ed_Adianta->setText(u"50"_s);
        f.SB_DelAdianta->click();
        EXPECT_TRUE(f.pSaldoAdianta->text().isEmpty());
        EXPECT_EQ(f.Ed_Adianta->text(), u"0"_s);
        TF_Indisponivel::clearRecords();
        for (QToolButton* b : {f.SB_Adianta, f.SB_RecibosVer}) {
            // A handler without a type accepts whichever screen opens next; which ones did is
            // checked by name afterwards, in the order of the clicks.
            ts.screens().add([](QWidget&) { return 0; });
            b->click();
        }
        EXPECT_EQ(ts.screens().opened(), (QStringList{u"F_AdicionalAdianta"_s, u"F_Recibo2Via"_s}));
        EXPECT_TRUE(TF_Indisponivel::records().isEmpty()) << "both screens are built";
    });
    EXPECT_FALSE(ts.session().serv().qyAdianta.active());
}

// The class of a line is shown for viewing only; a line without class says so.
TEST_F(CobrancaTest, TheClassOfALineIsShownReadOnly)
{
    conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome) VALUES (5, 'ESCOLTA')"_s);
    linha({60, "A", 10, kUsd});
    linha({61, "B", 10, kUsd});
    conn().exec(u"UPDATE S_AdicionalNew SET Adn_Classe = 5 WHERE Adn_Codigo = 61"_s);
    naTela([&](TF_Cobranca& f) {
        escolhe(f, [&](TF_CobrancaPreNEW& p) {
            ASSERT_TRUE(ran().locate(u"RanT_Codigo"_s, {60}));
            ts.messages().clear();
            p.SB_TxOut->click();
            EXPECT_EQ(textos(), QStringList{u"Não tem Registro selecionado"_s});
            ASSERT_TRUE(ran().locate(u"RanT_Codigo"_s, {61}));
            // The expectations on the class screen sit inside its handler and would be skipped
            // unnoticed if the screen did not open. This flag makes that a failure.
            bool viu = false;
            ts.screens().add<TF_TxOutroClasse>([&](TF_TxOutroClasse& c) {
                viu = true;
                EXPECT_EQ(db::currentText(ts.session().cad1().qyOutClas, u"To_Nome"_s), u"ESCOLTA"_s);
                for (QWidget* w : std::initializer_list<QWidget*>{c.DBNavigator1, c.SB_PegaPorto, c.SB_CtaFixa})
                    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
                return 0;
            });
            p.SB_TxOut->click();
            EXPECT_TRUE(viu);
            // The class query must not stay open once the viewing is over.
            EXPECT_FALSE(ts.session().cad1().qyOutClas.active());
        });
    });
}

// The money rules of the chooser, over plain values.
TEST(ConceitosCobranca, StartingRateAndTotal)
{
    using conceitos::LinhaCarregada;
    // A line without a rate starts at 1 in local currency or for an original choice, and at 0
    // otherwise, which later asks for a rate. The last four rows have 2.5 stored and keep it, even
    // where local currency or an original choice is also given.
    const struct {
        LinhaCarregada l;
        bool original;
        double taxa;
    } taxas[] = {{{0, false, false, 0, true}, false, 1},  {{0, false, false, 0, false}, false, 0},
                 {{0, false, false, 0, false}, true, 1},  {{2.5, false, false, 0, false}, false, 2.5},
                 {{2.5, false, false, 30, true}, false, 2.5}, {{2.5, true, false, 0, true}, true, 2.5},
                 {{2.5, false, true, 0, true}, true, 2.5}};
    for (const auto& t : taxas)
        EXPECT_EQ(conceitos::TaxaInicial(t.l, t.original), t.taxa);
    // Products are taken to the cent with halves to even: 10.125 gives 10.12 and 10.135 gives
    // 10.14. In the last row 3.333 x 3 = 9.999 gives 10.00 and the tie 0.005 gives 0.00. Without
    // lines the sum is 0.
    const struct {
        std::vector<conceitos::LinhaEscolhida> linhas;
        double total;
    } somas[] = {{{}, 0},
                 {{{10.125, 1}}, 10.12},
                 {{{10.135, 1}}, 10.14},
                 {{{10.125, 1}, {20, 5.25}}, 115.12},
                 {{{3.333, 3}, {1, 0.005}}, 10.0}};
    for (const auto& s : somas)
        EXPECT_DOUBLE_EQ(conceitos::SomaNewConceito(s.linhas), s.total);
}

} // namespace

namespace {

// Print, PDF and e-mail take the selected notice with the title and the due
// date as chosen on the screen; a ticked slot box refuses them, and the
// title a negative total imposes on the print stays chosen.
TEST_F(CobrancaTest, PrintPdfAndMailTakeTheSelectedNoticeAsChosen)
{
    // Slot 3 is free, because notice 7 carries slot 1. It can thus be ticked to provoke the
    // refusal, and the total of -10 set below is what changes the title on printing.
    slotAdc(3, 50);
    aviso(7, u"Original"_s, {1});
    conn().exec(u"UPDATE S_Cobranca SET Cob_ValorTotal = -10 WHERE Cob_Codigo = 7"_s);
    const QString pasta = ts.folder() + u"/avisos"_s;
    ts.session().settings().setValue(u"documents/noticesFolder"_s, pasta);
    naTela([&](TF_Cobranca& f) {
        ASSERT_TRUE(f.CB_Tx[3]->isEnabled());
        f.CB_Tx[3]->setChecked(true);
        for (QToolButton* b : {f.SB_Print, f.SB_PDF}) {
            ts.messages().clear();
            b->click();
            EXPECT_EQ(ts.messages().lastText(), u"Existe Conceitos Selecionado"_s) << b->objectName().toStdString();
        }
        // With the slot unticked the same buttons go through, which shows that the tick was the
        // cause of the refusal.
        f.CB_Tx[3]->setChecked(false);

        // The proposed name is the notice number without its slash, dashes and spaces: "26/00012-S
        // - 7" becomes 2600012S7.
        ts.screens().add<QFileDialog>([&](QFileDialog& d) {
            EXPECT_EQ(QFileInfo(d.selectedFiles().value(0)).fileName(), u"AVISO_2600012S7.pdf"_s);
            return ui::answerFileDialog(d, pasta + u"/AVISO_2600012S7.pdf"_s);
        });
        f.SB_PDF->click();
        EXPECT_EQ(ts.messages().lastText(), u"Arquivo gerado com sucesso"_s);
        EXPECT_TRUE(QFileInfo::exists(pasta + u"/AVISO_2600012S7.pdf"_s));

        // Title 1 is chosen, but the negative total moves it to 3 when printing. The copies dialog
        // is cancelled, and the title stays at 3 even so.
        f.RG_Titulo->setItemIndex(1);
        ts.screens().add<TF_CopiasPrint>([](TF_CopiasPrint& d) {
            d.BB_CancelaClick();
            return d.result();
        });
        f.SB_Print->click();
        EXPECT_EQ(f.RG_Titulo->itemIndex(), 3) << "Demonstrativo a Devolver";

        ts.messages().clear();
        // The e-mail stops at its question, whose text names the title left over from the print.
        ts.messages().answer(ui::mrNo);
        f.SB_EMail->click();
        EXPECT_EQ(ts.messages().lastText(), u"Confirma ?  Demonstrativo a Devolver"_s);
        EXPECT_EQ(ts.screens().pending(), 0);
    });
}

} // namespace

namespace {

// The documents of a stored notice: the guard they share, the receipt
// prepared for the receipt screen, the Nota Fiscal issued or shown, and the
// bank slip.
class EmissaoTest : public CobrancaTest {
public:
    // The base fixture sets neither currency flag. Here they are false throughout first and then
    // true for one currency each, so that dollar and euro can be found without doubt.
    void SetUp() override
    {
        CobrancaTest::SetUp();
        conn().exec(u"UPDATE A_Moeda SET Mo_Dolar = :f, Mo_Euro = :f"_s, {{u"f"_s, false}});
        conn().exec(u"UPDATE A_Moeda SET Mo_Dolar = :t WHERE Mo_Codigo = :c"_s, {{u"t"_s, true}, {u"c"_s, kUsd}});
        conn().exec(u"UPDATE A_Moeda SET Mo_Euro = :t WHERE Mo_Codigo = :c"_s, {{u"t"_s, true}, {u"c"_s, kEuro}});
        conn().exec(u"UPDATE Cliente SET Cl_Fanta = 'ACME', Cl_Nome = 'ACME LTDA', Cl_Cid = 'SANTOS', "
                    "Cl_Est = 'SP'"_s);
    }
    // Some cases leave the session abroad; home is put back before the base class is torn down.
    void TearDown() override
    {
        ts.session().constantes().EdExterior = u"False"_s;
        CobrancaTest::TearDown();
    }
    // The setting is kept as the text "True" or "False", not as a boolean.
    void exterior(bool sim) { ts.session().constantes().EdExterior = sim ? u"True"_s : u"False"_s; }
    // The assignments go into the SQL as they are written, so this suits literals from the tests.
    // `total` binds its value instead.
    void muda(int codigo, const QString& sets)
    {
        conn().exec(u"UPDATE S_Cobranca SET "_s + sets + u" WHERE Cob_Codigo = :c"_s, {{u"c"_s, codigo}});
    }
    void total(int codigo, double valor)
    {
        conn().exec(u"UPDATE S_Cobranca SET Cob_ValorTotal = :v WHERE Cob_Codigo = :c"_s,
                    {{u"v"_s, valor}, {u"c"_s, codigo}});
    }
    // The receipt query is open just while the receipt screen is. Call this from the screen's
    // handler, since the tests expect the query to be closed afterwards.
    db::Field rc(const char* coluna) { return ts.session().serv().qyRecibo.fieldByName(QString::fromUtf8(coluna)); }
};

// The first failure only, in order; a negative or zero total to the cent
// asks, and "Não" stops with the question told once more.
TEST_F(EmissaoTest, ConfereEmissaoStopsAtTheFirstFailure)
{
    const QString negativo = u"Confirma ?  Aviso Valor Negativo"_s, zero = u"Confirma ?  Aviso Valor Zero"_s;
    // Early causes carry later ones with them: the cancelled notice has a negative total and the
    // original one a total of 0, yet neither asks. -0.01 is already negative, whereas 0.004 is
    // zero to the cent. Abroad an original amount passes. An answer of 0 means that none is
    // queued.
    const struct {
        const char* caso;
        const char* status; // no notice when null
        double total;
        bool exterior;
        int resposta;
        QStringList mensagens;
        bool passa;
    } casos[] = {
        {"no notice", nullptr, 0, false, 0, {u"Não tem Registro selecionado"_s}, false},
        {"cancelled", "CANCELADO", -5, false, 0, {u"Aviso Cancelado"_s}, false},
        {"original at home", "Original", 0, false, 0, {u"Aviso Valor Original"_s}, false},
        {"original abroad", "Original", 10, true, 0, {}, true},
        {"negative, OK", "Calculado", -0.01, false, ui::mrOk, {negativo}, true},
        {"negative, No", "Calculado", -10, false, ui::mrNo, {negativo, negativo}, false},
        {"zero to the cent, No", "Calculado", 0.004, false, ui::mrNo, {zero, zero}, false},
        {"zero, OK", "Calculado", 0, false, ui::mrOk, {zero}, true},
        {"calculated", "Calculado", 0.01, false, 0, {}, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        conn().exec(u"DELETE FROM S_Cobranca"_s);
        if (c.status) {
            aviso(1, QString::fromUtf8(c.status), {1});
            total(1, c.total);
        }
        exterior(c.exterior);
        naTela([&](TF_Cobranca& f) {
            ts.messages().clear();
            if (c.resposta)
                ts.messages().answer(c.resposta);
            EXPECT_EQ(f.ConfereEmissao(), c.passa);
            EXPECT_EQ(textos(), c.mensagens);
        });
    }
}

// Abroad, a received slot or line, and a declined refund give no receipt.
TEST_F(EmissaoTest, ReceiptRefusals)
{
    // Slot 1 is open and slot 3 received. Both are on the notice with a local value, so the
    // receipt has something to take and one slot that stops it.
    slotAdc(1, 10);
    slotAdc(3, 10, true);
    aviso(1, u"Calculado"_s, {1, 3});
    muda(1, u"Cob_Tx1Reais = 50, Cob_Tx3Reais = 50"_s);
    // The cases build on one another. Slot 3 is still received in the second, so being abroad is
    // told before it. The third frees slot 3 and adds a received line. That line remains in the
    // fourth, where the questions about the refund come first.
    const struct {
        const char* caso;
        std::function<void(EmissaoTest&)> prepara;
        int resposta;
        QStringList mensagens;
    } casos[] = {
        {"slot received", [](EmissaoTest&) {}, 0, {u"TAXA 3 - Tem Recibo"_s}},
        {"abroad", [](EmissaoTest& t) { t.exterior(true); }, 0, {u"Opção inválida"_s}},
        {"line received",
         [](EmissaoTest& t) {
             t.slotAdc(3, 10);
             t.linha({50, "ESCOLTA", 10, kUsd, 5, 1, 7, 50});
             t.conn().exec(u"UPDATE S_AdicionalNew SET Adn_PgData = :d"_s, {{u"d"_s, QDate(2026, 5, 2)}});
         },
         0,
         {u"ESCOLTA - Tem Recibo"_s}},
        {"refund declined",
         [](EmissaoTest& t) { t.total(1, -20); },
         ui::mrNo,
         {u"Devolução Numerário:  Confirma ?"_s, u"Confirma ?  Aviso Valor Negativo"_s,
          u"Confirma ?  Aviso Valor Negativo"_s}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        c.prepara(*this);
        naTela([&](TF_Cobranca& f) {
            ts.messages().clear();
            ts.screens().clear();
            // Two questions follow each other: the refund is accepted with the first answer, and
            // the negative total is declined with the second, which tells that text again.
            if (c.resposta) {
                ts.messages().answer(ui::mrOk);
                ts.messages().answer(c.resposta);
            }
            f.SB_Recibo->click();
            EXPECT_EQ(textos(), c.mensagens);
            EXPECT_TRUE(ts.screens().opened().isEmpty());
        });
        // A refusal must not leave the receipt query open either.
        EXPECT_FALSE(ts.session().serv().qyRecibo.active());
        exterior(false);
    }
}

// The new receipt holds the unreceived slots, the lines' local values to
// the cent, the withholdings to the cent with their labels and what the
// edition says of the deposit; the screen gets its calling fields.
TEST_F(EmissaoTest, TheReceiptIsPreparedFromTheNotice)
{
    registraTelasRecibo();
    // The 100 differs from the 10 that `aviso` writes for the slot. Rc_Tx1Valor is expected to be
    // 10, so the receipt takes the amount from the notice and not from the charges.
    slotAdc(1, 100);
    slotAdc(2, 10);
    slotAdc(3, 10);
    slotAdc(5, 10, true); // received, but not on this notice
    aviso(1, u"Calculado"_s, {1, 2, 3});
    // Slot 2 gets a local value of 0 and is therefore left off the receipt. The withholdings have
    // a third decimal so that their rounding can be seen.
    muda(1, u"Cob_Tx1Reais = 500, Cob_Tx1Taxa = 5, Cob_Tx2Reais = 0, Cob_Tx3Reais = 10.5, Cob_Tx3Taxa = 1.05, "
            "Cob_Tx3Md = 3, Cob_Adianta = 200, Cob_SSNome = 'I.S.S.', Cob_SSAliquota = -5, "
            "Cob_SSValor = -50.004, Cob_IRNome = 'I.R.R.F.', Cob_IRAliquota = -1.5, Cob_IRValor = -15.006"_s);
    linha({60, "A", 10.125, kUsd, 1, 1});
    linha({61, "B", 3.333, kUsd, 3, 1});
    linha({62, "C", 100, kUsd, 1, 2});
    // The two editions differ here in the deposit alone: the first fills in "DEP. C/C" and leaves
    // its date open for editing, the second does neither.
    for (const auto& [edicao, deposito] : {std::pair{"TruckXEBCARGO", true}, std::pair{"TruckTAVROBRASIL", false}}) {
        SCOPED_TRACE(edicao);
        ts.session().constantes().EdTemp = QString::fromUtf8(edicao);
        reopen(ts.session().cad1().qyMoeda, u"SELECT * from A_Moeda"_s);
        naTela([&](TF_Cobranca& f) {
            // Set by the handler. Without it, a receipt screen that did not open would let all the
            // checks inside pass unseen.
            bool viu = false;
            ts.screens().add<TF_ReciboView>([&](TF_ReciboView& r) {
                viu = true;
                // The record is prepared but not yet stored. Leaving the screen without saving
                // must drop it, as the count after the loop confirms.
                EXPECT_EQ(ts.session().serv().qyRecibo.state(), db::DsState::Insert);
                EXPECT_EQ(r.Edit1->text(), u"06/05/2026"_s);
                EXPECT_EQ(r.L_Loc->text(), u"R$"_s);
                EXPECT_FALSE(r.SB_Impressao->isEnabled());
                EXPECT_FALSE(r.SB_SaveAs->isEnabled());
                EXPECT_EQ(r.DBDateEdit1->isReadOnly(), !deposito);
                EXPECT_EQ(rc("Rc_TotalMD").asInteger(), kReal);
                EXPECT_EQ(rc("Rc_ClienteCod").asInteger(), 4);
                EXPECT_EQ(rc("Rc_ClienteFanta").asString(), u"ACME"_s);
                EXPECT_EQ(rc("Rc_ClienteRazao").asString(), u"ACME LTDA"_s);
                EXPECT_EQ(rc("Rc_CodServico").asInteger(), kServico);
                EXPECT_EQ(rc("Rc_Pagamento").asDate(), QDate(2026, 5, 6));
                EXPECT_EQ(rc("Rc_DepCC").asBoolean(), deposito);
                EXPECT_EQ(rc("Rc_Cheque").asString(), deposito ? u"DEP. C/C"_s : QString());
                EXPECT_FALSE(rc("Rc_Documento").asBoolean());
                EXPECT_EQ(rc("Rc_Tx1Nome").asString(), u"TAXA 1"_s);
                EXPECT_DOUBLE_EQ(rc("Rc_Tx1Valor").asFloat(), 10);
                EXPECT_EQ(rc("Rc_Tx1Moeda").asInteger(), kUsd);
                EXPECT_DOUBLE_EQ(rc("Rc_Tx1Taxa").asFloat(), 5);
                EXPECT_DOUBLE_EQ(rc("Rc_Tx1Real").asFloat(), 500);
                EXPECT_EQ(rc("Rc_Tx3Moeda").asInteger(), kEuro);
                EXPECT_DOUBLE_EQ(rc("Rc_Tx3Real").asFloat(), 10.5);
                // Slot 2 has no local value, slot 5 is not on this notice, and the notice has no
                // CS, PC or OT.
                for (const char* vazio : {"Rc_Tx2Nome", "Rc_Tx5Nome", "Rc_CSNome", "Rc_PCNome", "Rc_OTNome"})
                    EXPECT_TRUE(rc(vazio).asString().isEmpty()) << vazio;
                // 500 + 10.50 + 10.12 (10.125 to the even cent) + 10.00 (9.999)
                EXPECT_NEAR(rc("Rc_VlParcial").asFloat(), 530.62, 1e-9);
                EXPECT_EQ(rc("Rc_SSNome").asString(), u"I.S.S.  -5,00 %"_s);
                EXPECT_EQ(rc("Rc_IRNome").asString(), u"I.R.R.F.  -1,50 %"_s);
                // -50.004 becomes -50.00 and -15.006 becomes -15.01. Together they are the -65.01
                // of Rc_Imposto, and with the advance of 200 taken as an amount held back,
                // Rc_Retencao is 265.01.
                EXPECT_DOUBLE_EQ(rc("Rc_SSValor").asFloat(), -50);
                EXPECT_DOUBLE_EQ(rc("Rc_IRValor").asFloat(), -15.01);
                EXPECT_DOUBLE_EQ(rc("Rc_Adianta").asFloat(), 200);
                EXPECT_DOUBLE_EQ(rc("Rc_Imposto").asFloat(), -65.01);
                EXPECT_DOUBLE_EQ(rc("Rc_Retencao").asFloat(), 265.01);
                // This is the total stored on the notice, not a figure worked out from the
                // receipt's own fields.
                EXPECT_DOUBLE_EQ(rc("Rc_ValorCheque").asFloat(), 123.45);
                return 0;
            });
            f.SB_Recibo->click();
            EXPECT_TRUE(viu);
            EXPECT_EQ(ts.screens().pending(), 0);
        });
        EXPECT_FALSE(ts.session().serv().qyRecibo.active());
        EXPECT_EQ(count(conn(), u"S_Recibo"_s), 0) << "nothing stays behind unsaved";
    }
}

// A notice with a Nota Fiscal shows it without a question; otherwise the
// question, then the issuing screen and the list read again; the symbol of
// the total's currency.
TEST_F(EmissaoTest, NotaFiscalShownOrIssued)
{
    aviso(1, u"Calculado"_s, {1});
    // The second value is the notice's code, since the list joins NF_CodServico with Cob_Codigo.
    conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_CodServico, NF_Numero) VALUES (9, 1, 12)"_s);
    const QString pergunta = u"Confirma Emissão Nota Fisca Para: 26/00012-S - 1 ?"_s;
    naTela([&](TF_Cobranca& f) {
        ts.messages().clear();
        ts.screens().add<TF_NFFat_EmissaoCobranca>([&](TF_NFFat_EmissaoCobranca& nf) {
            EXPECT_EQ(nf.EdModo->text(), u"VIEW"_s);
            EXPECT_EQ(nf.EdCodCobra->text(), u"1"_s);
            return 0;
        });
        f.SB_NotaFiscal->click();
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_FALSE(textos().contains(pergunta));
    });

    conn().exec(u"DELETE FROM NFGeral"_s);
    naTela([&](TF_Cobranca& f) {
        ts.messages().clear();
        ts.screens().clear();
        // Declining the question must leave the issuing screen unopened.
        ts.messages().answer(ui::mrNo);
        f.SB_NotaFiscal->click();
        EXPECT_EQ(textos(), QStringList{pergunta});
        EXPECT_TRUE(ts.screens().opened().isEmpty());

        ts.messages().clear();
        // The screen now opens for issuing and not in VIEW mode. Its handler stores Nota Fiscal 13
        // itself, so the number found in the list afterwards can only come from reading it again.
        ts.screens().add<TF_NFFat_EmissaoCobranca>([&](TF_NFFat_EmissaoCobranca& nf) {
            EXPECT_NE(nf.EdModo->text(), u"VIEW"_s);
            EXPECT_EQ(nf.EdCodCobra->text(), u"1"_s);
            EXPECT_EQ(nf.EdTipo->text(), u"Truck"_s);
            // What issuing leaves behind.
            conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_CodServico, NF_Numero) VALUES (10, 1, 13)"_s);
            return 0;
        });
        f.SB_NotaFiscal->click();
        EXPECT_EQ(ts.screens().pending(), 0);
        ASSERT_FALSE(textos().isEmpty());
        EXPECT_EQ(textos().front(), pergunta);
        EXPECT_EQ(db::currentValue(cobra(), u"NF_Numero"_s).toInt(), 13) << "the list is read again";
        EXPECT_EQ(f.SiglaTotal, u"R$"_s);
    });

    // Currency 4 is flagged both as dollar and as euro. The expected symbol is EUR, so the euro
    // flag wins. For a dollar currency the symbol is US$ and not the registered USD.
    conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Euro) VALUES (4, 'XX', :t, :t)"_s,
                {{u"t"_s, true}});
    for (const auto& [moeda, sigla] : {std::pair{kReal, "R$"}, std::pair{kUsd, "US$"}, std::pair{kEuro, "EUR"},
                                       std::pair{4, "EUR"}}) {
        muda(1, u"Cob_TotalMD = %1"_s.arg(moeda));
        naTela([&](TF_Cobranca& f) { EXPECT_EQ(f.SiglaMoedaTotal(), QString::fromUtf8(sigla)) << moeda; });
    }

    // Notice 1 still has Nota Fiscal 13, which would otherwise be shown. Without a dollar currency
    // the button stops before that, with neither the question nor the screen.
    conn().exec(u"UPDATE A_Moeda SET Mo_Dolar = :f"_s, {{u"f"_s, false}});
    naTela([&](TF_Cobranca& f) {
        ts.messages().clear();
        f.SB_NotaFiscal->click();
        EXPECT_EQ(textos(), QStringList{u"Necessário Moeda US$"_s});
    });
}

// The slip opens for a calculated notice only, after the shared guard.
TEST_F(EmissaoTest, BankSlipOpensForACalculatedNotice)
{
    aviso(1, u"Calculado"_s, {1});
    // A tie at the third decimal: the slip is expected to offer 1.234,12, with the half going to
    // the even cent.
    total(1, 1234.125);
    // The Nota Fiscal issued for the notice is offered as the slip's amount.
    conn().exec(u"INSERT INTO NFGeral (NF_Codigo, NF_CodServico, NF_Numero, NF_Total) VALUES (9, 1, 12, 1000)"_s);
    naTela([&](TF_Cobranca& f) {
        ts.screens().add<TF_BoletoEmissao>([](TF_BoletoEmissao& b) {
            EXPECT_TRUE(b.RG_Valor->isEnabled());
            EXPECT_EQ(b.L_Cobra->text(), u"26/00012-S - 1"_s);
            EXPECT_EQ(b.Ed_Valor->text(), u" 1.234,12"_s);
            EXPECT_EQ(b.Ed_Instr1->text(), u"Encargos por dia de atraso  R$  4,07"_s);
            EXPECT_EQ(b.Ed_Saca1->text(), u"ACME LTDA"_s);
            // The separator at the end stays because the client has nothing registered to follow
            // the state.
            EXPECT_EQ(b.Ed_Saca3->text(), u"SANTOS - SP - "_s);
            return 0;
        });
        f.SB_Boleto->click();
        EXPECT_EQ(ts.screens().pending(), 0);
    });
    // Abroad an original notice passes the shared guard, and the slip then stays closed without a
    // message. In the other two cases the guard itself refuses and says why.
    const struct {
        const char* status;
        bool exterior;
        QStringList mensagens;
    } fechados[] = {{"Original", true, {}}, {"Original", false, {u"Aviso Valor Original"_s}},
                    {"CANCELADO", false, {u"Aviso Cancelado"_s}}};
    for (const auto& c : fechados) {
        SCOPED_TRACE(c.status);
        muda(1, u"Cob_Status = '%1'"_s.arg(QString::fromUtf8(c.status)));
        exterior(c.exterior);
        naTela([&](TF_Cobranca& f) {
            ts.messages().clear();
            ts.screens().clear();
            f.SB_Boleto->click();
            EXPECT_EQ(textos(), c.mensagens);
            EXPECT_TRUE(ts.screens().opened().isEmpty());
        });
    }
}

} // namespace


namespace {

// "Calcular" and "Gerar" on the notice screen: slot 1 holds 1,000.00 in local
// currency, the client is in "Santos", one advance of 200.00 is free.
class CalculaGeraTest : public CobrancaTest {
public:
    // Slot 1 is in local currency at rate 1, so its 1000 is also its value in local currency. The
    // advance is inserted without a notice code; NULL there counts as free.
    void SetUp() override
    {
        CobrancaTest::SetUp();
        conn().exec(u"UPDATE A_Moeda SET Mo_Dolar = :d WHERE Mo_Codigo = :c"_s, {{u"d"_s, true}, {u"c"_s, kUsd}});
        conn().exec(u"UPDATE Cliente SET Cl_Cidade = 'Santos'"_s);
        conn().exec(u"UPDATE S_Adicional SET Adc_Tx1VlrOri = 1000, Adc_Tx1Md = :m, Adc_Tx1Taxa = 1"_s,
                    {{u"m"_s, kReal}});
        conn().exec(u"INSERT INTO S_Adianta (Adt_Codigo, Adt_CodServico, Adt_ValorReais) VALUES (1, :s, 200)"_s,
                    {{u"s"_s, kServico}});
        // The rate dialog keeps the local slot at 1; the calculator withholds
        // every group on slot 1 and confirms.
        ts.screens().add<TF_AdicionalTaxas>([](TF_AdicionalTaxas&) { return 0; });
        ts.screens().add<TF_AdicionalDeducao>([](TF_AdicionalDeducao& d) {
            // Group 4 is not ticked, and the stored notice is accordingly expected to have no
            // Cob_PCValor.
            for (int g : {1, 2, 3, 5})
                d.Tx[1].CB[g]->setChecked(true);
            // The deductions are worked out first and then handed over by confirming.
            d.SB_CalcularClick();
            d.SB_ConfirmarClick();
            return 0;
        });
    }
    void calcula(TF_Cobranca& f)
    {
        // The notice opens in mode 1, where "Calcular" stays off, so mode 0 is chosen before the
        // slot. The last click then runs the two dialogs queued in SetUp.
        f.RG_Opcoes->item(0)->click();
        f.CB_Tx[1]->click();
        f.SB_Calcula->click();
    }
    int avisos() { return le(u"SELECT COUNT(0) FROM S_Cobranca"_s).toInt(); }
    const QString refazer = u"Problema na atualização.\r\rNecessário Refazer."_s;
};

// The gross, the advances and the withholdings of the calculation are what the
// stored notice carries; the slot is billed and the list shows the notice.
TEST_F(CalculaGeraTest, CalcularThenGerarStoresTheNotice)
{
    naTela([&](TF_Cobranca& f) {
        calcula(f);
        EXPECT_EQ(ts.screens().pending(), 0);
        // The gross is shown here, before withholdings and advances. The whole balance of 200 is
        // offered as the advance to use.
        EXPECT_EQ(f.pValorTotal->text(), text::formatAmount(1000) + u" "_s);
        EXPECT_EQ(f.pSaldoAdianta->text().trimmed(), text::formatAmount(200));
        EXPECT_EQ(f.Ed_Adianta->text(), u"200"_s);
        EXPECT_TRUE(f.SB_Calcula->isEnabled());
        ASSERT_TRUE(f.SB_GeraCobranca->isEnabled());
        ts.messages().clear();
        f.SB_GeraCobranca->click();
        // The question, accepted by default, is the only message: storing a notice is not
        // confirmed by another.
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), u"Gravar Aviso: Valor Calculado?"_s);
        EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::OkNo);
        EXPECT_FALSE(f.SB_GeraCobranca->isEnabled());
        EXPECT_FALSE(f.CB_Tx[1]->isEnabled()) << "billed";
        EXPECT_FALSE(f.CB_Tx[1]->isChecked());
        EXPECT_EQ(f.Ed_Adianta->text(), u"0"_s);
        EXPECT_EQ(cobra().recordCount(), 1);
    });
    ASSERT_EQ(avisos(), 1);
    const int codigo = le(u"SELECT Cob_Codigo FROM S_Cobranca"_s).toInt();
    auto row = readRow(conn(), u"S_Cobranca"_s, u"Cob_Codigo"_s, codigo);
    auto f = [&row](const char* c) { return row->fieldByName(QString::fromUtf8(c)); };
    EXPECT_EQ(f("Cob_Numero").asString(), u"26/00012-S - 1"_s);
    EXPECT_EQ(f("Cob_Status").asString(), u"Calculado"_s);
    // SS is 5 %, IR 1.5 % and CS 4.65 % of 1000, while OT adds 1000 / 0.88 - 1000 = 136.36. The
    // total is 1000 - 50 - 15 - 46.50 + 136.36 - 200 = 824.86. The 3 % that the deduction tests
    // expect for "SANTOS" does not apply here.
    const std::pair<const char*, double> valores[] = {
        {"Cob_ValorParcial", 1000}, {"Cob_Tx1Reais", 1000}, {"Cob_SSValor", -50},    {"Cob_SSAliquota", -5},
        {"Cob_IRValor", -15},       {"Cob_CSValor", -46.5}, {"Cob_OTValor", 136.36}, {"Cob_Adianta", 200},
        {"Cob_ValorTotal", 824.86}};
    for (const auto& [coluna, esperado] : valores)
        EXPECT_EQ(text::toCents(f(coluna).asFloat()), text::toCents(esperado)) << coluna;
    EXPECT_EQ(f("Cob_Tx1Trib").asString(), u"True"_s);
    EXPECT_EQ(f("Cob_TotalMD").asInteger(), kReal);
    EXPECT_TRUE(f("Cob_PCValor").value().isNull());
    // The advance is tied to the new notice and so is no longer free for another one.
    EXPECT_EQ(le(u"SELECT Adt_CodCobra FROM S_Adianta WHERE Adt_Codigo = 1"_s).toInt(), codigo);
}

// Each refusal stops before anything is stored; "Não" to the question too.
TEST_F(CalculaGeraTest, RefusalsStoreNothing)
{
    const struct {
        const char* caso;
        std::function<void()> prepara;
        bool marca;
        QString texto;
        bool calculaHabilitado; // a refusal after the currencies disables "Calcular"
    } casos[] = {
        {"nothing chosen", [] {}, false, u"Necessário Conceitos"_s, false},
        {"no dollar", [&] { conn().exec(u"UPDATE A_Moeda SET Mo_Dolar = :d"_s, {{u"d"_s, false}}); }, true,
         u"Necessário Moeda US$"_s, true},
        // A foreign slot whose currency has no registered rate is left without one.
        {"no rate",
         [&] {
             // The case before removed the dollar flag, so it is set again; otherwise that refusal
             // would hide this one.
             conn().exec(u"UPDATE A_Moeda SET Mo_Dolar = :d WHERE Mo_Codigo = :c"_s, {{u"d"_s, true}, {u"c"_s, kUsd}});
             conn().exec(u"UPDATE S_Adicional SET Adc_Tx1Md = :m, Adc_Tx1Taxa = 0"_s, {{u"m"_s, kUsd}});
         },
         true, u"TAXA 1 Não tem Taxa"_s, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Runs before the screen is built, because the screen works on queries opened from these
        // rows.
        c.prepara();
        naTela([&](TF_Cobranca& f) {
            f.RG_Opcoes->item(0)->click();
            if (c.marca)
                f.CB_Tx[1]->click();
            ts.messages().clear();
            f.SB_Calcula->click();
            EXPECT_EQ(ts.messages().lastText(), c.texto);
            EXPECT_EQ(f.SB_Calcula->isEnabled(), c.calculaHabilitado);
            EXPECT_FALSE(f.SB_GeraCobranca->isEnabled());
            EXPECT_TRUE(f.pValorTotal->text().isEmpty());
        });
        EXPECT_EQ(avisos(), 0);
    }
    EXPECT_EQ(ts.screens().pending(), 0);
    // "Não" to the question of an original-currency notice writes nothing.
    naTela([&](TF_Cobranca& f) {
        // No mode is chosen here: the opening mode 1 takes "Gerar" directly, without a
        // calculation.
        f.CB_Tx[1]->click();
        ts.messages().answer(ui::mrNo);
        f.SB_GeraCobranca->click();
        EXPECT_EQ(ts.messages().lastText(), u"Gravar Aviso: Valor Moeda Original?"_s);
    });
    EXPECT_EQ(avisos(), 0);
}

// A slot billed by another workstation after the calculation: the storing
// rolls back whole, says so, and the box shows the slot as billed.
TEST_F(CalculaGeraTest, ASlotBilledMeanwhileIsRefused)
{
    naTela([&](TF_Cobranca& f) {
        calcula(f);
        ASSERT_TRUE(f.SB_GeraCobranca->isEnabled());
        // Written past the open screen, as another user would do it. The box stays ticked and
        // "Gerar" stays on until storing checks the slot again.
        aviso(9, u"Calculado"_s, {1});
        ts.messages().clear();
        f.SB_GeraCobranca->click();
        EXPECT_EQ(ts.messages().lastText(), refazer);
        EXPECT_FALSE(f.CB_Tx[1]->isEnabled());
        EXPECT_FALSE(f.SB_GeraCobranca->isEnabled());
        // The list is read again after the refusal and shows the other notice, number 9.
        EXPECT_EQ(cobra().recordCount(), 1);
    });
    EXPECT_EQ(avisos(), 1);
    // The advance is still free, so neither the notice nor the binding of the advance was kept.
    EXPECT_EQ(le(u"SELECT COUNT(0) FROM S_Adianta WHERE coalesce(Adt_CodCobra, 0) = 0"_s).toInt(), 1);
}

// Abroad: a calculated notice carries the value-added tax of a taxed class
// and the calculator of withholdings does not open; an original-currency
// notice is in one currency, refused when its slots mix two.
TEST_F(CalculaGeraTest, AbroadTaxAndOneCurrency)
{
    ts.session().constantes().EdExterior = u"True"_s;
    // The class carries a rate of 19, and slot 1 is put in this class by the next statement.
    conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Imp1) VALUES (7, 'FRETE', 19)"_s);
    conn().exec(u"UPDATE S_Adicional SET Adc_Tx1CodClasse = 7"_s);
    naTela([&](TF_Cobranca& f) {
        calcula(f);
        EXPECT_EQ(ts.screens().pending(), 1) << "the calculator of withholdings stays closed";
        ASSERT_TRUE(f.SB_GeraCobranca->isEnabled());
        f.SB_GeraCobranca->click();
    });
    ASSERT_EQ(avisos(), 1);
    auto row = readRow(conn(), u"S_Cobranca"_s, u"Cob_Codigo"_s, le(u"SELECT Cob_Codigo FROM S_Cobranca"_s).toInt());
    auto f = [&row](const char* c) { return row->fieldByName(QString::fromUtf8(c)); };
    EXPECT_EQ(f("Cob_CSNome").asString(), u"I.V.A."_s);
    // 19 % of 1000 is 190, added to the gross: 1000 + 190 - 200 = 990. The tax is stored in the CS
    // columns, while the SS columns stay NULL.
    const std::pair<const char*, double> valores[] = {
        {"Cob_CSAliquota", 19}, {"Cob_CSBase", 1000}, {"Cob_CSValor", 190}, {"Cob_ValorTotal", 990}};
    for (const auto& [coluna, esperado] : valores)
        EXPECT_EQ(text::toCents(f(coluna).asFloat()), text::toCents(esperado)) << coluna;
    EXPECT_EQ(f("Cob_Tx1Trib").asString(), u"True"_s);
    EXPECT_TRUE(f("Cob_SSNome").value().isNull());

    conn().exec(u"UPDATE A_Moeda SET Mo_Euro = :e WHERE Mo_Codigo = :c"_s, {{u"e"_s, true}, {u"c"_s, kEuro}});
    // Slot 2 is 30 in euros and slot 3 is 40 in dollars, the mixture that has to be refused.
    conn().exec(u"UPDATE S_Adicional SET Adc_Tx2VlrOri = 30, Adc_Tx2Md = :e, Adc_Tx3VlrOri = 40, Adc_Tx3Md = :u"_s,
                {{u"e"_s, kEuro}, {u"u"_s, kUsd}});
    naTela([&](TF_Cobranca& f) {
        f.CB_Tx[2]->click();
        f.CB_Tx[3]->click();
        ts.messages().clear();
        f.SB_GeraCobranca->click();
        EXPECT_EQ(ts.messages().lastText(), u"Moeda Diferente"_s);
        EXPECT_EQ(avisos(), 1);
        // The second click unticks slot 2. With slot 3 alone the notice is in dollars, and storing
        // goes ahead.
        f.CB_Tx[2]->click();
        f.SB_GeraCobranca->click();
        EXPECT_EQ(ts.messages().lastText(), u"Gravar Aviso: Valor Moeda Original?"_s);
    });
    ASSERT_EQ(avisos(), 2);
    // The highest code is the notice just stored. It is the second of the process, so its number
    // ends in 2, and its total is the 40 of slot 3 in dollars without any advance.
    auto original = readRow(conn(), u"S_Cobranca"_s, u"Cob_Codigo"_s,
                            le(u"SELECT MAX(Cob_Codigo) FROM S_Cobranca"_s).toInt());
    EXPECT_EQ(original->fieldByName(u"Cob_Status"_s).asString(), u"Original"_s);
    EXPECT_EQ(original->fieldByName(u"Cob_Numero"_s).asString(), u"26/00012-S - 2"_s);
    EXPECT_EQ(original->fieldByName(u"Cob_TotalMD"_s).asInteger(), kUsd);
    EXPECT_DOUBLE_EQ(original->fieldByName(u"Cob_ValorTotal"_s).asFloat(), 40);
    EXPECT_DOUBLE_EQ(original->fieldByName(u"Cob_Adianta"_s).asFloat(), 0);
}

// The notice opens at the room its layout needs, no more than a laptop's
// screen gives a window: its buttons, options and list show in full at once.
TEST_F(CobrancaTest, OpensShowingItsButtonsOptionsAndList)
{
    aviso(31, u"Original"_s, {});
    naTela([&](TF_Cobranca& f) {
        // Lets the pending layout and show events run, so that the sizes and positions measured
        // below are the final ones.
        QApplication::processEvents();
        const QSize tela(1358, 686);
        // boundedTo takes the smaller of each dimension, so equality means that the window is no
        // wider and no higher than the limit.
        EXPECT_TRUE(f.size().boundedTo(tela) == f.size()) << f.width() << "x" << f.height();
        for (QWidget* w : std::initializer_list<QWidget*>{f.SB_Calcula, f.SB_GeraCobranca, f.RG_Opcoes, f.RG_Titulo,
                                                           f.RG_Vencto, f.DBGrid1}) {
            SCOPED_TRACE(w->objectName().toStdString());
            ASSERT_TRUE(w->isVisible());
            // The position is mapped to the window first, because the controls may sit inside
            // nested containers with coordinates of their own.
            EXPECT_TRUE(f.rect().contains(QRect(w->mapTo(&f, QPoint()), w->size())));
            // Nothing above it (the scrolled page, the window's edge) cuts it.
            EXPECT_EQ(w->visibleRegion().boundingRect(), w->rect());
        }
    });
}

// The advances of a notice open at the room their layout asks for.
TEST_F(CobrancaTest, TheAdvancesOpenAtTheRoomTheirLayoutAsksFor)
{
    // The advances screen is built directly and not reached through the notice, so naTela is not
    // used and the process's queries are opened here.
    abreProcesso();
    TF_AdicionalAdianta f;
    f.show();
    QApplication::processEvents();
    // expandedTo takes the larger of each dimension: equality means that the window has at least
    // the size its layout hints at. The next check sets the upper limit.
    EXPECT_TRUE(f.size().expandedTo(f.sizeHint()) == f.size()) << f.width() << "x" << f.height();
    EXPECT_TRUE(f.size().boundedTo(QSize(1358, 686)) == f.size()) << f.width() << "x" << f.height();
}

} // namespace
