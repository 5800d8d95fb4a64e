// The receipts of a process: the list opened by name and its slot titles,
// the consolidation box, the second-copy call of the receipt screen, the
// cancellation with its rights, question and unit, the payment stamps written
// back and the issuing and cancel stamps; on both engines.
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "billing/CalculoRecibo.h"
#include "billing/U_Recibo2Via.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "trucking/TruckingScreens.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QDateTime kAgora(QDate(2026, 5, 6), QTime(14, 30, 15));
const QDateTime kEmitido(QDate(2026, 5, 1), QTime(9, 15, 0));
constexpr int kServico = 20;
// Receipt 101 covers slots 1 and 3 and lines 201 and 202; receipt 102 covers
// slot 2 and line 203.
constexpr int kRecibo = 101;
constexpr int kOutro = 102;

class Recibo2ViaTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        ts.session().constantes().ENome = u"MARIA"_s;
        ts.grantRights({36, 37});
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia) VALUES (20, 'serv', '25/00020-S')"_s);
        // The charges as the receipts left them: rate, local value, date and time.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ, Adc_Tx1Nome, Adc_Tx2Nome, Adc_Tx3Nome, "
                    "Adc_Tx1VlrOri, Adc_Tx2VlrOri, Adc_Tx3VlrOri) VALUES (20, 20, 'FRETE', 'PEDAGIO', 'ESTADIA', "
                    "100, 60, 20)"_s);
        for (const auto& [n, taxa, reais] : {std::tuple{1, 5.0, 500.0}, std::tuple{2, 5.0, 300.0},
                                             std::tuple{3, 1.0, 20.0}})
            conn().exec(u"UPDATE S_Adicional SET Adc_Tx%1Taxa = :t, Adc_Tx%1Reais = :r, Adc_Tx%1RecDt = :d, "
                        "Adc_Tx%1RecHr = :h"_s.arg(n),
                        {{u"t"_s, taxa}, {u"r"_s, reais}, {u"d"_s, kEmitido.date()}, {u"h"_s, kEmitido}});
        recibo(kRecibo, u"25/00012"_s, 520, {{1, 5.0, 500.0}, {3, 1.0, 20.0}});
        recibo(kOutro, u"25/00013"_s, 300, {{2, 5.0, 300.0}});
        for (const auto& [codigo, rec, numero] : {std::tuple{201, kRecibo, "25/00012"},
                                                  std::tuple{202, kRecibo, "25/00012"},
                                                  std::tuple{203, kOutro, "25/00013"}})
            conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Valor, Adn_Moeda, "
                        "Adn_CodRecibo, Adn_NumRecibo, Adn_PgReal, Adn_PgMoeda, Adn_PgTaxa, Adn_PgData, Adn_PgHora) "
                        "VALUES (:c, 20, 'LINHA', 10, 1, :r, :n, 50, 2, 5, :d, :h)"_s,
                        {{u"c"_s, codigo}, {u"r"_s, rec}, {u"n"_s, QString::fromLatin1(numero)},
                         {u"d"_s, kEmitido.date()}, {u"h"_s, kEmitido}});
        // As the notice leaves them for the list.
        reopen(ts.session().serv().qyServ, u"SELECT * from S_Servico where Sv_Codigo = 20"_s);
        reopen(taxas(), u"SELECT * from S_Adicional where Adc_CodServ = 20"_s);
    }

    struct Slot {
        int n;
        double taxa, real;
    };
    void recibo(int codigo, const QString& numero, double total, std::initializer_list<Slot> cobertos,
                const QString& cancUsu = {})
    {
        conn().exec(u"INSERT INTO S_Recibo (Rc_Codigo, Rc_NrRecibo, Rc_CodServico, Rc_ClienteRazao, Rc_VlTotal, "
                    "Rc_Usuario, Rc_UsuData, Rc_UsuHora, Rc_CancUsu, Rc_CancData, Rc_CancHora) "
                    "VALUES (:c, :n, 20, 'ACME LTDA', :t, 'ANA', :d, :h, :cu, :cd, :ch)"_s,
                    {{u"c"_s, codigo}, {u"n"_s, numero}, {u"t"_s, total}, {u"d"_s, kEmitido.date()},
                     {u"h"_s, kEmitido}, {u"cu"_s, cancUsu.isEmpty() ? QVariant() : QVariant(cancUsu)},
                     {u"cd"_s, cancUsu.isEmpty() ? QVariant() : QVariant(QDate(2026, 5, 3))},
                     {u"ch"_s, cancUsu.isEmpty() ? QVariant() : QVariant(QDateTime(QDate(2026, 5, 3), QTime(10, 20, 30)))}});
        for (const Slot& s : cobertos)
            conn().exec(u"UPDATE S_Recibo SET Rc_Tx%1Nome = 'X', Rc_Tx%1Valor = 1, Rc_Tx%1Moeda = 1, "
                        "Rc_Tx%1Taxa = :t, Rc_Tx%1Real = :r WHERE Rc_Codigo = :c"_s.arg(s.n),
                        {{u"t"_s, s.taxa}, {u"r"_s, s.real}, {u"c"_s, codigo}});
    }

    db::Query& taxas() { return ts.session().serv().qyAdicional; }
    db::Query& recibos() { return ts.session().serv().qyRecibo; }
    QVariant le(const QString& sql) { return conn().scalar(sql); }

    // The list shown, standing on receipt `codigo` (none: the list as opened).
    template <class F>
    void naLista(int codigo, F passo)
    {
        TF_Recibo2Via f;
        f.show();
        if (codigo) {
            EXPECT_TRUE(recibos().locate(u"Rc_Codigo"_s, {codigo}));
        }
        ts.messages().clear();
        passo(f);
    }

    // The received marks of the charges and lines, as stored: a snapshot to
    // compare whole.
    QStringList marcas()
    {
        QStringList m;
        db::Query q(&conn());
        q.SQL << u"SELECT * FROM S_Adicional"_s;
        q.open();
        for (int n = 1; n <= 3; ++n)
            for (const char* c : {"Taxa", "Reais", "RecDt", "RecHr"})
                m << q.fieldByName(u"Adc_Tx%1"_s.arg(n) + QLatin1String(c)).asString();
        db::Query l(&conn());
        l.SQL << u"SELECT * FROM S_AdicionalNew ORDER BY Adn_Codigo"_s;
        l.open();
        for (l.first(); !l.eof(); l.next())
            for (const char* c : {"CodRecibo", "NumRecibo", "PgReal", "PgMoeda", "PgTaxa", "PgData", "PgHora"})
                m << l.fieldByName(u"Adn_"_s + QLatin1String(c)).asString();
        return m;
    }
    QStringList estadoRecibo(int codigo)
    {
        auto r = readRow(conn(), u"S_Recibo"_s, u"Rc_Codigo"_s, codigo);
        QStringList s;
        for (const char* c : {"Rc_VlTotal", "Rc_CancUsu", "Rc_CancData", "Rc_CancHora", "Rc_Tx1Real"})
            s << r->fieldByName(QLatin1String(c)).asString();
        return s;
    }
};

// Rights x consolidation: 36 cancels a receipt not in a deposit, 37 one that
// is, whatever the other right says; the missing one is named and nothing
// changes.
TEST_F(Recibo2ViaTest, TheRightFollowsTheConsolidation)
{
    struct Caso {
        bool consolidado;
        std::initializer_list<int> direitos;
        const char* recusa; // null: cancelled
    };
    const Caso casos[] = {
        {false, {36}, nullptr},
        {false, {37}, "Necessário autorização. (36)"},
        {true, {36}, "Necessário autorização. (37)"},
        {true, {37}, nullptr},
        {true, {36, 37}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(u"consolidado %1, recusa %2"_s.arg(c.consolidado).arg(QString::fromUtf8(c.recusa)).toStdString());
        conn().exec(u"DELETE FROM BancoRecibo"_s);
        conn().exec(u"UPDATE S_Recibo SET Rc_VlTotal = 520, Rc_CancUsu = NULL WHERE Rc_Codigo = 101"_s);
        if (c.consolidado)
            conn().exec(u"INSERT INTO BancoRecibo (BR_CodRecibo, BR_TipoImpExp, BR_NumeroTra) VALUES (101, 'S', 'C-7')"_s);
        // A consolidation of the sibling programs' kind does not count.
        conn().exec(u"INSERT INTO BancoRecibo (BR_CodRecibo, BR_TipoImpExp, BR_NumeroTra) VALUES (102, 'I', 'C-8')"_s);
        ts.grantRights(c.direitos);
        const QStringList antes = marcas();
        naLista(kRecibo, [&](TF_Recibo2Via& f) {
            f.SB_CancelarClick();
            if (c.recusa) {
                EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.recusa)});
                EXPECT_EQ(marcas(), antes);
                EXPECT_EQ(le(u"SELECT Rc_VlTotal FROM S_Recibo WHERE Rc_Codigo = 101"_s).toDouble(), 520);
            } else
                EXPECT_EQ(le(u"SELECT Rc_VlTotal FROM S_Recibo WHERE Rc_Codigo = 101"_s).toDouble(), 0);
        });
    }
}

// The question and the reminder; exactly the receipt's slots and lines lose
// their marks (the rates stay), the receipt takes 0 and the cancel stamp, and
// the other receipt keeps everything. Answering No changes nothing.
TEST_F(Recibo2ViaTest, CancellingClearsExactlyTheReceiptsMarks)
{
    const QStringList antes = marcas();
    naLista(kRecibo, [&](TF_Recibo2Via& f) {
        ts.messages().answer(ui::mrNo);
        f.SB_CancelarClick();
        EXPECT_EQ(textos(), QStringList{u"Confirma Cancelamento do Recibo número 25/00012 ?"_s});
        EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::YesNo);
        EXPECT_EQ(marcas(), antes);

        ts.messages().clear();
        f.SB_CancelarClick();
        EXPECT_EQ(textos(), (QStringList{u"Confirma Cancelamento do Recibo número 25/00012 ?"_s,
                                         u"Colocar na Agenda, Motivo do Cancelamento."_s}));
        EXPECT_EQ(f.DBGrid1->model()->index(recibos().recNo(), TF_Recibo2Via::ColunaTotal).data().toString(), u"0,00"_s);
    });
    const QString h = kEmitido.toString(u"HH:mm:ss"_s);
    const QString d = kEmitido.toString(u"dd/MM/yyyy"_s);
    QStringList esperado{
        u"5"_s, QString(), QString(), QString(),   // slot 1: the rate stays
        u"5"_s, u"300"_s, d, h,                    // slot 2: receipt 102's
        u"1"_s, QString(), QString(), QString()};  // slot 3
    for (int linha = 0; linha < 2; ++linha)
        esperado << QString() << QString() << QString() << QString() << u"5"_s << QString() << QString();
    esperado << u"102"_s << u"25/00013"_s << u"50"_s << u"2"_s << u"5"_s << d << h;
    EXPECT_EQ(marcas(), esperado);
    EXPECT_EQ(estadoRecibo(kRecibo),
              (QStringList{u"0"_s, u"MARIA"_s, u"06/05/2026"_s, u"14:30:15"_s, u"500"_s}));
    EXPECT_EQ(estadoRecibo(kOutro), (QStringList{u"300"_s, QString(), QString(), QString(), QString()}));
}

// Cancelled once: a second attempt is refused as cancelled only after the
// right check, and its stamps cannot be written back.
TEST_F(Recibo2ViaTest, ACancelledReceiptIsRefusedAfterTheRightCheck)
{
    naLista(kRecibo, [&](TF_Recibo2Via& f) {
        f.SB_CancelarClick();
        ts.messages().clear();
        ts.grantRights({});
        f.SB_CancelarClick();
        EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (36)"_s});
        ts.grantRights({36});
        ts.messages().clear();
        f.SB_CancelarClick();
        EXPECT_EQ(textos(), QStringList{u"Recibo número 25/00012 já Cancelado."_s});
        ts.messages().clear();
        f.SB_DtPgtoClick();
        EXPECT_EQ(textos(), QStringList{u"Recibo número 25/00012 Cancelado."_s});
        EXPECT_TRUE(f.SB_DtPgto->isEnabled());
    });
    EXPECT_EQ(le(u"SELECT Adc_Tx1Reais FROM S_Adicional"_s).toDouble(), 0);
}

// The receipt's write refused by the server: the slot marks, the line marks
// and the receipt stay as they were, in the database and on screen.
TEST_F(Recibo2ViaTest, AFailedReceiptWriteLeavesEveryMark)
{
    const QStringList antes = marcas();
    naLista(kRecibo, [&](TF_Recibo2Via& f) {
        testsupport::injectFault(conn(), u"S_Recibo"_s, u"UPDATE"_s);
        ui::runGuarded([&] { f.SB_CancelarClick(); });
        testsupport::removeFault(conn(), u"S_Recibo"_s, u"UPDATE"_s);
        // The question, the reminder and the server's refusal, nothing else.
        ASSERT_EQ(textos().size(), 3) << textos().join(u"|"_s).toStdString();
        EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError));
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_EQ(taxas().fieldByName(u"Adc_Tx1Reais"_s).asFloat(), 500);
        EXPECT_EQ(recibos().fieldByName(u"Rc_VlTotal"_s).asFloat(), 520);
    });
    EXPECT_EQ(marcas(), antes);
    EXPECT_EQ(estadoRecibo(kRecibo), (QStringList{u"520"_s, QString(), QString(), QString(), u"500"_s}));
}

// "Data do Pgto" puts the receipt's rate, local value and issuing stamp back on
// the slots it covers; other slots and the lines stay; No writes nothing.
TEST_F(Recibo2ViaTest, PaymentStampsGoBackOnTheSlots)
{
    conn().exec(u"UPDATE S_Adicional SET Adc_Tx1Taxa = 9, Adc_Tx1Reais = NULL, Adc_Tx1RecDt = NULL, "
                "Adc_Tx1RecHr = NULL, Adc_Tx3Taxa = NULL, Adc_Tx3Reais = NULL, Adc_Tx3RecDt = NULL, "
                "Adc_Tx3RecHr = NULL, Adc_Tx2Taxa = 7"_s);
    conn().exec(u"UPDATE S_AdicionalNew SET Adn_PgReal = NULL WHERE Adn_Codigo = 201"_s);
    reopen(taxas(), u"SELECT * from S_Adicional where Adc_CodServ = 20"_s);
    const QStringList antes = marcas();
    naLista(kRecibo, [&](TF_Recibo2Via& f) {
        ts.messages().answer(ui::mrNo);
        f.SB_DtPgtoClick();
        EXPECT_EQ(textos(), QStringList{u"Confirma Datas para o Recibo 25/00012"_s});
        EXPECT_EQ(marcas(), antes);
        EXPECT_TRUE(f.SB_DtPgto->isEnabled());
        f.SB_DtPgtoClick();
        EXPECT_TRUE(f.SB_DtPgto->isEnabled());
    });
    QStringList depois = antes;
    const QString h = kEmitido.toString(u"HH:mm:ss"_s);
    const QString d = kEmitido.toString(u"dd/MM/yyyy"_s);
    const QStringList slot1{u"5"_s, u"500"_s, d, h}, slot3{u"1"_s, u"20"_s, d, h};
    for (int i = 0; i < 4; ++i) {
        depois[i] = slot1[i];
        depois[8 + i] = slot3[i];
    }
    EXPECT_EQ(marcas(), depois);
}

// Double click by the total: the issuing stamp; for a cancelled receipt both
// stamps (the cancel part empty without its user); nothing for a refund.
TEST_F(Recibo2ViaTest, DoubleClickShowsWhoIssuedAndWhoCancelled)
{
    recibo(103, u"25/00014"_s, 0, {}, u"JOAO"_s);
    recibo(104, u"25/00015"_s, 0, {});
    recibo(105, u"25/00016"_s, -50, {});
    const QString emissao = u"Emissão: ANA em 01/05/2026 "_s;
    const std::pair<int, QStringList> casos[] = {
        {kRecibo, {emissao + u"as 09:15:00"_s}},
        {103, {emissao + u"às 09:15:00\r\rCancelamento: JOAO em 03/05/2026 às 10:20:30"_s}},
        {104, {emissao + u"às 09:15:00\r\rCancelamento: "_s}},
        {105, {}},
    };
    for (const auto& [codigo, esperado] : casos)
        naLista(codigo, [&](TF_Recibo2Via& f) {
            f.DBGrid1DblClick();
            EXPECT_EQ(textos(), esperado) << codigo;
        });
}

// The consolidation box follows the current receipt: number, bank, user and
// date of a consolidated one, empty otherwise; its title names the receipt.
TEST_F(Recibo2ViaTest, TheConsolidationBoxFollowsTheReceipt)
{
    conn().exec(u"INSERT INTO Banco (Bc_Codigo, Bc_Nome) VALUES (5, 'BANCO AZUL')"_s);
    conn().exec(u"INSERT INTO CtaCorBco (Cc_Codigo, Cc_CodBanco, Cc_Consolidar, Cc_Usuario, Cc_UsuData) "
                "VALUES (1, 5, 'C-77', 'PEDRO', :d)"_s,
                {{u"d"_s, QDate(2026, 5, 2)}});
    conn().exec(u"INSERT INTO BancoRecibo (BR_CodRecibo, BR_TipoImpExp, BR_NumeroTra) VALUES (101, 'S', 'C-77')"_s);
    conn().exec(u"INSERT INTO BancoRecibo (BR_CodRecibo, BR_TipoImpExp, BR_NumeroTra) VALUES (102, 'I', 'C-78')"_s);
    auto caixas = [](TF_Recibo2Via& f) {
        return QStringList{f.GB_Consolidar->title(), f.EdConsolidar->text(), f.EdBanco->text(), f.EdUsu->text(),
                           f.EdData->text()};
    };
    naLista(0, [&](TF_Recibo2Via& f) {
        EXPECT_EQ(caixas(f),
                  (QStringList{u"Recibo: 25/00012"_s, u"C-77"_s, u"BANCO AZUL"_s, u"PEDRO"_s, u"02/05/2026"_s}));
        recibos().next();
        EXPECT_EQ(caixas(f), (QStringList{u"Recibo: 25/00013"_s, QString(), QString(), QString(), QString()}));
        recibos().first();
        EXPECT_EQ(caixas(f).value(1), u"C-77"_s);
    });
}

// The fourteen slot columns are titled by the charges' current names between
// the fixed ones, a slot without a name hidden; every shown column has a
// heading and room for it. Ctrl+Delete deletes nothing.
TEST_F(Recibo2ViaTest, TheSlotColumnsAreTitledByTheCharges)
{
    naLista(0, [&](TF_Recibo2Via& f) {
        QStringList titulos;
        for (const ui::GridColumn& c : f.DBGrid1->columns())
            titulos << c.title;
        QStringList esperado{u"Número"_s, u"Valor Total"_s, u"FRETE"_s, u"PEDAGIO"_s, u"ESTADIA"_s};
        for (int n = 4; n <= 14; ++n)
            esperado << QString();
        esperado << u"Arredond."_s << u"Alteração"_s << u"Data"_s << u"Hora"_s;
        EXPECT_EQ(titulos, esperado);
        QAbstractItemModel* m = f.DBGrid1->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString titulo = m->headerData(c, Qt::Horizontal).toString();
            EXPECT_EQ(f.DBGrid1->isColumnHidden(c), titulo.isEmpty()) << c;
            if (!titulo.isEmpty())
                EXPECT_GE(f.DBGrid1->columnWidth(c), f.DBGrid1->fontMetrics().horizontalAdvance(titulo)) << c;
        }
        EXPECT_EQ(f.DBGrid1->columns()[TF_Recibo2Via::ColunaSlot1].field, u"Rc_Tx1Real"_s);
        EXPECT_NE(f.DBGrid1->itemDelegateForColumn(TF_Recibo2Via::ColunaTotal), nullptr);
        EXPECT_EQ(f.DBGrid1->model()->index(0, TF_Recibo2Via::ColunaSlot1).data().toString(), u"500,00"_s);

        QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        QApplication::sendEvent(f.DBGrid1, &ctrlDel);
        EXPECT_EQ(recibos().recordCount(), 2);
    });
    EXPECT_EQ(count(conn(), u"S_Recibo"_s), 2);
}

// Cancelled means the cancel stamp. A confirmed zero receipt is live: the
// list cancels it like any receipt. An older row with total 0 and no stamp
// still reads as cancelled, and so does a cancelled zero receipt.
TEST_F(Recibo2ViaTest, AConfirmedZeroReceiptIsLiveAndAnOldZeroRowStaysCancelled)
{
    const struct {
        const char* nome;
        QVariant valorZero;
        QVariant cancUsu;
        bool cancelado;
    } casos[] = {
        {"older row", QVariant(), QVariant(), true},
        {"older row, mark false", false, QVariant(), true},
        {"confirmed zero", true, QVariant(), false},
        {"confirmed zero, cancelled", true, u"BIA"_s, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"UPDATE S_Recibo SET Rc_VlTotal = 0, Rc_ValorZero = :z, Rc_CancUsu = :u WHERE Rc_Codigo = 101"_s,
                    {{u"z"_s, c.valorZero}, {u"u"_s, c.cancUsu}});
        EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_Recibo WHERE Rc_Codigo = 101 AND "_s + recibo::CanceladoSql()).toInt(),
                  c.cancelado ? 1 : 0);
        naLista(kRecibo, [&](TF_Recibo2Via& f) {
            EXPECT_EQ(recibo::Cancelado(recibos()), c.cancelado);
            f.SB_CancelarClick();
            if (c.cancelado) {
                EXPECT_EQ(textos(), QStringList{u"Recibo número 25/00012 já Cancelado."_s});
            } else {
                EXPECT_EQ(textos(), (QStringList{u"Confirma Cancelamento do Recibo número 25/00012 ?"_s,
                                                 u"Colocar na Agenda, Motivo do Cancelamento."_s}));
                EXPECT_EQ(le(u"SELECT Rc_CancUsu FROM S_Recibo WHERE Rc_Codigo = 101"_s).toString(), u"MARIA"_s);
                EXPECT_EQ(le(u"SELECT Adc_Tx1Reais FROM S_Adicional"_s).toDouble(), 0);
            }
        });
    }
}

// "Visualizar Recibo" opens the receipt screen by name on the current
// receipt, browsing, with the second copy's date, buttons and total (or
// "Cancelado"); without a receipt every button says so.
TEST_F(Recibo2ViaTest, TheSecondCopyCallCarriesTheReceipt)
{
    ScopedScreen tela(u"TF_ReciboView"_s, [](QWidget* owner) -> std::unique_ptr<QWidget> {
        auto d = std::make_unique<QDialog>(owner);
        (new QLineEdit(d.get()))->setObjectName(u"Edit1"_s);
        (new QLabel(d.get()))->setObjectName(u"L_Loc"_s);
        for (const char* b : {"SB_Recalcula", "SB_Impressao", "SB_SaveAs"}) {
            auto* botao = new QToolButton(d.get());
            botao->setObjectName(QLatin1String(b));
            botao->setEnabled(QByteArray(b) == "SB_Recalcula");
        }
        return d;
    });
    conn().exec(u"UPDATE S_Recibo SET Rc_VlTotal = 1234.5 WHERE Rc_Codigo = 101"_s);
    conn().exec(u"UPDATE S_Recibo SET Rc_VlTotal = 0 WHERE Rc_Codigo = 102"_s);
    for (const auto& [codigo, loc] : {std::pair{kRecibo, u"R$ 1.234,50"_s}, std::pair{kOutro, u"Cancelado"_s}})
        naLista(codigo, [&](TF_Recibo2Via& f) {
            QStringList visto;
            ts.screens().add([&](QWidget& w) {
                visto << w.findChild<QLineEdit*>(u"Edit1"_s)->text() << w.findChild<QLabel*>(u"L_Loc"_s)->text();
                for (const char* b : {"SB_Recalcula", "SB_Impressao", "SB_SaveAs"})
                    visto << (w.findChild<QToolButton*>(QLatin1String(b))->isEnabled() ? u"on"_s : u"off"_s);
                visto << recibos().fieldByName(u"Rc_Codigo"_s).asString();
                EXPECT_EQ(recibos().state(), db::DsState::Browse);
                return 0;
            });
            f.SB_VisualizarClick();
            EXPECT_EQ(visto, (QStringList{u"01/05/2026"_s, loc, u"off"_s, u"on"_s, u"on"_s, QString::number(codigo)}));
        });

    conn().exec(u"DELETE FROM S_Recibo"_s);
    ts.screens().clear();
    ts.session().constantes().EdTraducao = u"2"_s;
    naLista(0, [&](TF_Recibo2Via& f) {
        f.SB_VisualizarClick();
        f.SB_CancelarClick();
        f.SB_DtPgtoClick();
        EXPECT_EQ(textos(), QStringList(3, u"Não tem Registro selecionado"_s));
        // Untranslated, like the receipt screen: no language index, whatever the user's.
        for (const ui::MessageRecorder::Shown& m : ts.messages().shown())
            EXPECT_EQ(m.languageIndex, 0);
        EXPECT_EQ(f.windowTitle(), u"Recibo - 2ª VIA"_s);
        EXPECT_TRUE(ts.screens().opened().isEmpty());
    });
}

// Opened by name as the notice opens it (process, charges row and notice
// positioned, nothing passed): the process's receipts with the payer and the
// process in the header; closing it closes the list.
TEST_F(Recibo2ViaTest, TheNoticeOpensItByName)
{
    registraTelasTruck();
    conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico) VALUES (30, 20)"_s);
    reopen(ts.session().serv().qyCobra, u"SELECT * from S_Cobranca where Cob_CodServico = 20"_s);
    QStringList visto;
    ts.screens().add<TF_Recibo2Via>([&](TF_Recibo2Via& f) {
        visto << QString::number(recibos().recordCount()) << f.DBECliente->text() << f.DBEProcesso->text();
        return 0;
    });
    openScreen(u"TF_Recibo2Via"_s);
    EXPECT_EQ(visto, (QStringList{u"2"_s, u"ACME LTDA"_s, u"25/00020-S"_s}));
    EXPECT_FALSE(recibos().active());
}

} // namespace

