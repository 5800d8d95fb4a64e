// Processes without billing notice, on both engines: which charges the built
// table holds (cancelled processes and notices, notices covered by their
// advances, zero local values, receipts, open-ended lines), the date kinds
// and options, the filter screen's checks and lookups, the list's process
// opening and right 21, the options screen with the rates of a day, and the
// workbook read back with openpyxl.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "data/U_DM_Geral.h"
#include "data/U_DM_Relat.h"
#include "data/U_DM_Serv.h"
#include "platform/db/Connection.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/text/Rounding.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "reports/U_NDAberto.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ndaberto::Pesquisa;

namespace {

// The session's own list query, the same cursor the list screen moves. A test can therefore read
// through it which row the screen stands on after a button click.
db::Query& lista()
{
    return session().relat().qyNDAbe;
}

// A row of tmp_NDAberto cut down to the process key and the charge name. The equality lets a whole
// vector of rows be compared with the expected one, order included.
struct LinhaTabela {
    int casa;
    QString nome;
    bool operator==(const LinhaTabela& o) const { return casa == o.casa && nome == o.nome; }
};

// gtest picks this up when a comparison of rows fails, so the message reads "2:FRETE" instead of
// raw bytes. It has to stay in the same namespace as the struct to be found.
std::ostream& operator<<(std::ostream& os, const LinhaTabela& l)
{
    return os << l.casa << ":" << l.nome.toStdString();
}

// The helpers store a process first, then its charges, notices and open-ended lines. tabela()
// builds the table and reads it directly, while filtro() and pesquisa() go the user's way through
// the filter screen and act on the list while it is up. Both ways search May 2025 unless a test
// changes the criteria.
class NDAbertoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        // The clock and EDataServ name the same day, June 10. The options test expects that day
        // when its screen opens, and the workbook tests store their rates under it, so the three
        // must change together.
        ts.fixClock(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
        TF_Constantes& k = ts.session().constantes();
        k.EDataServ = u"10/06/2025"_s;
        // The texts expected of the options screen and of the workbook, such as "Total R$", carry
        // this sign. Currency 1 below has the same one.
        k.EdLocSigla = u"R$"_s;
        // The export needs right 21. It is granted here so that the tests can reach the workbook,
        // and the list test takes it away again to see the refusal.
        ts.grantRights({21});
        ts.session().settings().setValue(u"excel/open"_s, false);
        ts.session().SepDecimalWindows = u","_s;
        ts.session().SepMilharWindows = u"."_s;
        // Charges are stored with code 2, USD, unless a test says otherwise. Tests use code 99 for
        // a charge without currency, so no row of that code may be added here.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'R$'), (2, 'USD'), (3, 'EUR')"_s);
        // The one master the trucking tests hang their house on. Its departure of May 3 lies
        // inside the searched month, and its port and its carrier 7 differ from the origin and the
        // supplier 5 that processo() writes, so a test can tell which of the two was used.
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_TipoParam, Mat_RefMaster, Mat_SaidaRealDt, "
                    u"Mat_OriPortoNome, Mat_OriTranspCod) VALUES (1, 'truck', 'MA01', :d, 'SANTOS', 7)"_s,
                    {{u"d"_s, QDate(2025, 5, 3)}});
    }
    void TearDown() override
    {
        // Both queries belong to the session and may still be open when a test ends, as the list
        // query is after the empty-list check. They are closed before the base class takes its
        // turn.
        lista().close();
        session().geral().qyTxDet.close();
        ModuleTest::TearDown();
    }
    // A process of May 2 with its charge row (no slot filled yet).
    void processo(int codigo, const char* tipo, const char* ref, int master = 0, const QString& status = {})
    {
        // The client code is 10 plus the process key, so process 2 has client 12. The supplier is
        // 5 and the broker code 6 for each process; the option cases search by these numbers. An
        // empty status is stored as NULL, not as an empty text.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_CodMaster, Sv_Referencia, Sv_Data, "
                    u"Sv_Status, Sv_ClienteCod, Sv_ClienteFanta, Sv_FornCod, Sv_DespCod, Sv_OrigemNome) "
                    u"VALUES (:c, :t, :m, :r, :d, :st, :cl, :f, 5, 6, 'ORIGEM')"_s,
                    {{u"c"_s, codigo}, {u"t"_s, QString::fromUtf8(tipo)}, {u"m"_s, master},
                     {u"r"_s, QString::fromUtf8(ref)}, {u"d"_s, QDate(2025, 5, 2)},
                     {u"st"_s, status.isEmpty() ? QVariant() : QVariant(status)}, {u"cl"_s, 10 + codigo},
                     {u"f"_s, u"CLIENTE %1"_s.arg(codigo)}});
        // The charges row takes the process's key as its own. A test that adds a second row to a
        // process must pick a key no other process uses.
        conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (:c, :c)"_s, {{u"c"_s, codigo}});
    }
    void taxa(int serv, int slot, const QString& nome, double valor, int moeda = 2, QDate recebido = {})
    {
        // The slot number is put into the column names, while the values are bound. This is an
        // UPDATE by process: processo() must have run before, or nothing is stored, and with two
        // charges rows both would get the same charge. An invalid date becomes NULL, meaning not
        // received.
        conn().exec(u"UPDATE S_Adicional SET Adc_Tx%1Nome = :n, Adc_Tx%1VlrOri = :v, Adc_Tx%1Md = :m, "
                    u"Adc_Tx%1RecDt = :r WHERE Adc_CodServ = :s"_s.arg(slot),
                    {{u"n"_s, nome}, {u"v"_s, valor}, {u"m"_s, moeda},
                     {u"r"_s, recebido.isValid() ? QVariant(recebido) : QVariant()}, {u"s"_s, serv}});
    }
    // A notice of process `serv` billing `reais` on slot `slot`.
    void aviso(int codigo, int serv, int slot, double reais, const QString& status = {}, double total = 100)
    {
        // The amount goes into both the original and the local column of the slot, so passing 0
        // makes a notice that names the slot but bills nothing on it. The default total of 100
        // stands for a notice with something left to pay; 0 is passed for one its advances cover.
        conn().exec(u"INSERT INTO S_Cobranca (Cob_Codigo, Cob_CodServico, Cob_Numero, Cob_Status, Cob_ValorTotal, "
                    u"Cob_Tx%1Orig, Cob_Tx%1Reais) VALUES (:c, :s, :n, :st, :t, :r, :r)"_s.arg(slot),
                    {{u"c"_s, codigo}, {u"s"_s, serv}, {u"n"_s, u"ND%1"_s.arg(codigo)},
                     {u"st"_s, status.isEmpty() ? QVariant() : QVariant(status)}, {u"t"_s, total}, {u"r"_s, reais}});
    }
    void linhaNova(int codigo, int serv, double valor, int cobra = 0, QDate pago = {})
    {
        // Notice code 0 and an invalid payment date are stored as NULL, which makes the line open.
        // The name carries the line's key, as in "NOVA 1", so the expected lists can say which
        // line came through.
        conn().exec(u"INSERT INTO S_AdicionalNew (Adn_Codigo, Adn_CodServ, Adn_Nome, Adn_Valor, Adn_Moeda, "
                    u"Adn_CodCobra, Adn_PgData) VALUES (:c, :s, :n, :v, 2, :cb, :p)"_s,
                    {{u"c"_s, codigo}, {u"s"_s, serv}, {u"n"_s, u"NOVA %1"_s.arg(codigo)}, {u"v"_s, valor},
                     {u"cb"_s, cobra ? QVariant(cobra) : QVariant()},
                     {u"p"_s, pago.isValid() ? QVariant(pago) : QVariant()}});
    }
    static Pesquisa maio(const char* tipo = "serv", int data = ndaberto::DataProcesso)
    {
        // The option is left at what Pesquisa starts with; a test that searches by client,
        // supplier or reference sets it afterwards. Both ends of the period are whole days of May.
        Pesquisa p;
        p.tipo = QString::fromUtf8(tipo);
        p.data = data;
        p.de = QDate(2025, 5, 1);
        p.ate = QDate(2025, 5, 31);
        return p;
    }
    // The rows of the built table, in process and charge order.
    std::vector<LinhaTabela> tabela(const Pesquisa& p)
    {
        // When the build reports that it found nothing, the table is not read at all, so rows of
        // an earlier build cannot be taken for this result.
        if (!ndaberto::MontaNDAberto(conn(), p))
            return {};
        db::Query q(&conn());
        // T_Ordem keeps the charges of a process in their built order. Without the ORDER BY the
        // two engines could return the rows differently and the vector comparisons would fail by
        // chance.
        q.SQL = QStringList{u"SELECT T_CodHouse, T_Nome from tmp_NDAberto ORDER BY T_CodHouse, T_Ordem"_s};
        q.open();
        std::vector<LinhaTabela> r;
        for (q.first(); !q.eof(); q.next())
            r.push_back({q.fieldByName(u"T_CodHouse"_s).asInteger(), q.fieldByName(u"T_Nome"_s).asString()});
        q.close();
        return r;
    }
    std::unique_ptr<TF_NDAbertoPre> filtro(const QString& tipo = u"serv"_s)
    {
        // The kind has to be in Ed_Tipo before FormShow, because the captions and the enabled
        // options depend on it. The dates are written after FormShow so that nothing the screen
        // sets on showing replaces them.
        auto f = std::make_unique<TF_NDAbertoPre>();
        f->Ed_Tipo->setText(tipo);
        f->FormShow();
        f->DateEdit1->setDateText(u"01/05/2025"_s);
        f->DateEdit2->setDateText(u"31/05/2025"_s);
        return f;
    }
    // Runs the search; `acao` acts on the list when it shows.
    int pesquisa(TF_NDAbertoPre& f, const std::function<void(TF_NDAberto&)>& acao)
    {
        // The count tells a search that showed the list from one that was refused: 0 means the
        // list never appeared and `acao` did not run. The handler runs inside SB_IniciarClick,
        // while the list's query is open.
        int listas = 0;
        ts.screens().add([&](QWidget& w) {
            ++listas;
            // Lets pending events reach the list before `acao` looks at it. The cast below is to a
            // reference, so any other screen turning up here throws instead of passing unnoticed.
            QCoreApplication::processEvents();
            acao(dynamic_cast<TF_NDAberto&>(w));
            return 0;
        });
        f.SB_IniciarClick();
        return listas;
    }
};

TEST(NDAbertoValor, LocalValueAndTotalStayUnrounded)
{
    // An exact product, 100 * 3.1416 = 314.16, and then 0.125 at rate 1, which would become 0.13
    // or 0.12 if the function rounded to cents.
    EXPECT_DOUBLE_EQ(ndaberto::ValorLocal(100, 3.1416), 314.16);
    EXPECT_DOUBLE_EQ(ndaberto::ValorLocal(0.125, 1), 0.125);
    const QHash<QString, double> taxas{{u"USD"_s, 5.0}, {u"EUR"_s, 0.333}};
    // 0.125 * 5 is 0.625 and 0.125 * 0.333 is 0.041625, together 0.666625. Rounding either part or
    // the sum to cents would miss the expected value.
    const auto t = ndaberto::Total({{u"A"_s, 0.125, u"USD"_s}, {u"B"_s, 0.125, u"EUR"_s}}, taxas);
    EXPECT_FALSE(t.semTaxa);
    EXPECT_DOUBLE_EQ(t.total, 0.125 * 5 + 0.125 * 0.333);
    // A currency without a rate (or without a symbol) marks the process.
    EXPECT_TRUE(ndaberto::Total({{u"A"_s, 1, u"USD"_s}, {u"B"_s, 1, QString()}}, taxas).semTaxa);
    // A zero charge asks for no rate.
    EXPECT_FALSE(ndaberto::Total({{u"A"_s, 0, u"GBP"_s}}, taxas).semTaxa);
}

// Which charges are unbilled: the live notices' sums per slot, receipts,
// open-ended lines, and never a cancelled process.
TEST_F(NDAbertoTest, UnbilledChargesFollowTheLiveNotices)
{
    // Process 2 carries one case per slot and per line, so the names that come through show which
    // rule let them in. Process 3 repeats a plain charge under a cancelled status and process 4
    // under another kind; neither may add a row.
    processo(2, "serv", "SV002");
    taxa(2, 1, u"FRETE"_s, 50);  // only on a cancelled notice: unbilled
    aviso(1, 2, 1, 250, u"CANCELADO"_s);
    taxa(2, 2, u"TAXA"_s, 20);   // on a live notice its advances cover: billed
    aviso(2, 2, 2, 100, {}, 0);
    taxa(2, 3, u"ZERO"_s, 30);   // on a notice with a zero local value: unbilled
    aviso(3, 2, 3, 0);
    taxa(2, 4, u"RECEB"_s, 40, 2, QDate(2025, 5, 20)); // received: settled
    taxa(2, 5, u"VAZIA"_s, 0);   // no value
    taxa(2, 6, u"NEGATIVA"_s, -15); // a credit is a charge too
    linhaNova(1, 2, 30);                          // open
    linhaNova(2, 2, 40, 2);                       // held by a live notice
    linhaNova(3, 2, 50, 9, QDate(2025, 5, 21));   // held and paid
    // No notice 9 is stored here, but the payment date is enough to settle a line, as the next one
    // shows without any notice.
    linhaNova(4, 2, 60, 0, QDate(2025, 5, 21));   // paid
    linhaNova(5, 2, 0);                           // no value
    processo(3, "serv", "SV003", 0, u"Canc"_s);   // cancelled process
    taxa(3, 1, u"FRETE"_s, 50);
    linhaNova(6, 3, 30);
    processo(4, "desp", "DP004");                  // another kind
    taxa(4, 1, u"FRETE"_s, 50);
    // Slot charges come first in slot order (1, 3 and 6), and the open-ended line follows them.
    // The comparison covers this order as well as the choice of rows.
    const std::vector<LinhaTabela> esperado{
        {2, u"FRETE"_s}, {2, u"ZERO"_s}, {2, u"NEGATIVA"_s}, {2, u"NOVA 1"_s}};
    EXPECT_EQ(tabela(maio()), esperado);
    // A status in other letters is the same cancellation.
    conn().exec(u"UPDATE S_Servico SET Sv_Status = 'CANC' WHERE Sv_Codigo = 2"_s);
    // Process 2 had four unbilled charges a moment ago. With its status changed the table is
    // empty, since process 3 was cancelled already and process 4 is of kind "desp".
    EXPECT_TRUE(tabela(maio()).empty());
}

// Texts as long as the stored columns allow (a currency sign of six
// characters, a client, reference and charge name of 61) are copied whole.
TEST_F(NDAbertoTest, LongStoredTextsAreCopiedWhole)
{
    const QString longo(61, u'X');
    conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (7, 'SIGLA6')"_s);
    processo(1, "serv", "SV001");
    // No WHERE is needed with a single process stored. The one bound text fills the three columns,
    // and the charge gets it as its name below, so all four copies can be checked against the same
    // value.
    conn().exec(u"UPDATE S_Servico SET Sv_Referencia = :l, Sv_ClienteFanta = :l, Sv_OrigemNome = :l"_s,
                {{u"l"_s, longo}});
    taxa(1, 1, longo, 50, 7);
    ASSERT_TRUE(ndaberto::MontaNDAberto(conn(), maio()));
    db::Query q(&conn());
    q.SQL = QStringList{u"SELECT * from tmp_NDAberto"_s};
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(u"T_Moeda"_s).asString(), u"SIGLA6"_s);
    for (const char* c : {"T_RefHouse", "T_Cliente", "T_Origem", "T_Nome"})
        EXPECT_EQ(q.fieldByName(QLatin1String(c)).asString(), longo) << c;
}

// The columns of a row: the master and its origin port for a trucking
// house, none and the process's own origin otherwise; the currency sign, or
// none for a code without currency; the zero date for no close.
TEST_F(NDAbertoTest, RowCarriesTheProcessAndTheCurrencySign)
{
    processo(1, "truck", "TR001", 1);
    taxa(1, 1, u"FRETE"_s, 50, 2);
    // Code 99 has no row in A_Moeda. The charge must still be listed, with a null sign, and not be
    // lost because its currency is missing.
    taxa(1, 2, u"SEM MOEDA"_s, 10, 99);
    processo(2, "desp", "DP002");
    taxa(2, 1, u"DESPACHO"_s, 70, 1);
    conn().exec(u"UPDATE S_Servico SET Sv_Finaliza = :d WHERE Sv_Codigo = 2"_s, {{u"d"_s, QDate(2025, 6, 1)}});
    db::Query q(&conn());
    // Closes the cursor before the table is built again, since it may still be reading the
    // previous one. Ordering by name puts "FRETE" ahead of "SEM MOEDA", which the checks below
    // step through.
    const auto le = [&](const char* tipo) {
        q.close();
        EXPECT_TRUE(ndaberto::MontaNDAberto(conn(), maio(tipo)));
        q.SQL = QStringList{u"SELECT * from tmp_NDAberto ORDER BY T_Nome"_s};
        q.open();
    };
    {
        le("truck");
        // Fixes the number of columns of the built table; a column added to it or taken away must
        // be matched here.
        ASSERT_EQ(q.fieldCount(), 11);
        EXPECT_EQ(q.fieldByName(u"T_Nome"_s).asString(), u"FRETE"_s);
        EXPECT_EQ(q.fieldByName(u"T_CodMaster"_s).asInteger(), 1);
        EXPECT_EQ(q.fieldByName(u"T_Origem"_s).asString(), u"SANTOS"_s);
        EXPECT_EQ(q.fieldByName(u"T_Moeda"_s).asString(), u"USD"_s);
        EXPECT_EQ(q.fieldByName(u"T_RefHouse"_s).asString(), u"TR001"_s);
        EXPECT_EQ(q.fieldByName(u"T_Cliente"_s).asString(), u"CLIENTE 1"_s);
        EXPECT_EQ(q.fieldByName(u"T_Inclusao"_s).asDate(), QDate(2025, 5, 2));
        // An unfinished process carries the library's empty date in this column, not a null, so a
        // reader must compare with db::emptyDate() to see that there is no close.
        EXPECT_EQ(q.fieldByName(u"T_Finaliza"_s).asDate(), db::emptyDate());
        EXPECT_DOUBLE_EQ(q.fieldByName(u"T_Valor"_s).asFloat(), 50);
        q.next();
        EXPECT_EQ(q.fieldByName(u"T_Nome"_s).asString(), u"SEM MOEDA"_s);
        EXPECT_TRUE(q.fieldByName(u"T_Moeda"_s).isNull());
    }
    le("desp");
    // processo() stored master 0 for this one, so the origin in the next check can come from the
    // process alone: "ORIGEM" where the trucking house showed its master's "SANTOS".
    EXPECT_EQ(q.fieldByName(u"T_CodMaster"_s).asInteger(), 0);
    EXPECT_EQ(q.fieldByName(u"T_Origem"_s).asString(), u"ORIGEM"_s);
    EXPECT_EQ(q.fieldByName(u"T_Moeda"_s).asString(), u"R$"_s);
    EXPECT_EQ(q.fieldByName(u"T_Finaliza"_s).asDate(), QDate(2025, 6, 1));
    q.close();
}

// Each date kind and option on a small set; the period applies to all.
TEST_F(NDAbertoTest, DateKindsAndOptions)
{
    processo(1, "truck", "TR001", 1);
    processo(2, "serv", "SV002");
    processo(3, "serv", "XS003");
    for (int c = 1; c <= 3; ++c)
        taxa(c, 1, u"FRETE"_s, 50);
    // Process 3 gets an operation and a close date in May, while its own date moves to April 2
    // just below. It is thus found by the other two date kinds and missed by the process date;
    // process 2 has neither of those dates and behaves the other way round.
    conn().exec(u"UPDATE S_Servico SET Sv_Operacao = :o, Sv_Finaliza = :f WHERE Sv_Codigo = 3"_s,
                {{u"o"_s, QDate(2025, 5, 9)}, {u"f"_s, QDate(2025, 5, 30)}});
    conn().exec(u"UPDATE S_Servico SET Sv_Data = :d WHERE Sv_Codigo = 3"_s, {{u"d"_s, QDate(2025, 4, 2)}});
    // Each case gives kind, date kind, option, code, text and the process keys expected. For
    // example, reference "XS" finds process 3 by its operation of May 9, but the same text by
    // process date finds nothing, because April 2 lies outside the period.
    const struct {
        const char* tipo;
        int data, opcao, codigo;
        const char* texto;
        std::vector<int> esperado;
    } casos[] = {
        {"truck", ndaberto::DataSaida, ndaberto::OpTodos, 0, "", {1}},
        {"truck", ndaberto::DataProcesso, ndaberto::OpRefMaster, 0, "MA", {1}},
        {"truck", ndaberto::DataProcesso, ndaberto::OpRefMaster, 0, "MB", {}},
        {"truck", ndaberto::DataProcesso, ndaberto::OpFornecedor, 7, "", {1}},  // the master's carrier
        {"serv", ndaberto::DataProcesso, ndaberto::OpTodos, 0, "", {2}},
        {"serv", ndaberto::DataSaida, ndaberto::OpTodos, 0, "", {3}},            // "Operação"
        {"serv", ndaberto::DataFinalizacao, ndaberto::OpTodos, 0, "", {3}},
        {"serv", ndaberto::DataSaida, ndaberto::OpRefHouse, 0, "XS", {3}},
        {"serv", ndaberto::DataProcesso, ndaberto::OpRefHouse, 0, "XS", {}},     // outside the period
        {"serv", ndaberto::DataProcesso, ndaberto::OpCliente, 12, "", {2}},
        {"serv", ndaberto::DataProcesso, ndaberto::OpFornecedor, 5, "", {2}},
        {"serv", ndaberto::DataProcesso, ndaberto::OpDespachante, 6, "", {2}},
        {"serv", ndaberto::DataProcesso, ndaberto::OpDespachante, 5, "", {}},
    };
    for (const auto& c : casos) {
        Pesquisa p = maio(c.tipo, c.data);
        p.opcao = c.opcao;
        p.codigo = c.codigo;
        p.texto = QString::fromUtf8(c.texto);
        std::vector<int> casas;
        // Each process has a single charge here, so the table holds one row per process and the
        // keys can be compared without removing repeats.
        for (const LinhaTabela& l : tabela(p))
            casas.push_back(l.casa);
        EXPECT_EQ(casas, c.esperado) << c.tipo << " " << c.data << " " << c.opcao;
    }
}

// The filter: captions by kind, abroad, the disabled "Ref Master", its own
// date checks, the lookups opened at once, and nothing found.
TEST_F(NDAbertoTest, FilterCaptionsChecksAndLookups)
{
    auto f = filtro();
    EXPECT_EQ(f->windowTitle(), u"serviço - Nota de Despesa em Aberto"_s);
    EXPECT_EQ(f->RG_Data->itemText(ndaberto::DataSaida), u"Operação"_s);
    EXPECT_EQ(f->RG_Opcao->itemText(ndaberto::OpFornecedor), u"Fornecedor"_s);
    EXPECT_FALSE(f->RG_Opcao->item(ndaberto::OpRefMaster)->isEnabled());
    EXPECT_EQ(f->RG_Opcao->itemIndex(), ndaberto::OpTodos);
    EXPECT_EQ(f->RG_Data->itemIndex(), ndaberto::DataProcesso);
    EXPECT_EQ(f->Ed_Nome->text(), u"PERÍODO"_s);
    // The lookup button is off while the option needs no code; it comes on further down, once
    // "Cliente" is chosen.
    EXPECT_FALSE(f->SB_Chama->isEnabled());
    auto t = filtro(u"truck"_s);
    EXPECT_EQ(t->windowTitle(), u"Trucking - Nota de Despesa em Aberto"_s);
    EXPECT_EQ(t->RG_Data->itemText(ndaberto::DataSaida), u"Saída"_s);
    EXPECT_EQ(t->RG_Opcao->itemText(ndaberto::OpFornecedor), u"Transportadora"_s);
    EXPECT_TRUE(t->RG_Opcao->item(ndaberto::OpRefMaster)->isEnabled());
    EXPECT_EQ(filtro(u"desp"_s)->windowTitle(), u"Despacho - Nota de Despesa em Aberto"_s);
    // These two constants switch the caption to Spanish for a screen opened afterwards. They are
    // set after the Portuguese captions have been checked, because they stay in the session for
    // the rest of the test.
    ts.session().constantes().EdExterior = u"True"_s;
    ts.session().constantes().EdTraducao = u"3"_s;
    EXPECT_EQ(filtro(u"truck"_s)->windowTitle(), u"Trucking - Procesos sin Cobranza emitida"_s);

    const struct {
        const char* de;
        const char* ate;
        const char* msg;
    } datas[] = {{"", "31/05/2025", "Data Inicial Inválida."},
                 {"01/05/2025", "", "Data Final Inválida."},
                 {"01/06/2025", "31/05/2025", "Data Inicial maior que Data Final."}};
    // Exactly one message is expected each time, so the search has to stop at the first check that
    // fails. The messages are cleared on each turn, or the texts of earlier turns would be counted
    // too.
    for (const auto& d : datas) {
        f->DateEdit1->setDateText(QString::fromUtf8(d.de));
        f->DateEdit2->setDateText(QString::fromUtf8(d.ate));
        ts.messages().clear();
        f->SB_IniciarClick();
        EXPECT_EQ(textos(), QStringList{QString::fromUtf8(d.msg)});
    }
    // Valid dates again, so that the refusals that follow come from the option and not from the
    // period.
    f->DateEdit1->setDateText(u"01/05/2025"_s);
    f->DateEdit2->setDateText(u"31/05/2025"_s);

    // "Cliente" opens its lookup at once; cancelled, the search refuses.
    QStringList titulos;
    // Notes the lookup's title and returns 0, the answer of a cancelled screen. No client is
    // picked, the name stays empty, and the search must then ask for one.
    ts.screens().add([&](QWidget& w) {
        titulos << w.windowTitle();
        return 0;
    });
    f->RG_Opcao->setItemIndex(ndaberto::OpCliente);
    f->RG_OpcaoClick();
    EXPECT_TRUE(f->SB_Chama->isEnabled());
    EXPECT_TRUE(f->Ed_Nome->text().isEmpty());
    ts.messages().clear();
    f->SB_IniciarClick();
    EXPECT_EQ(textos(), QStringList{u"Necessário Escolher Cliente"_s});
    // The supplier's lookup of a service keeps the screen's own caption.
    ts.screens().add([&](QWidget& w) {
        titulos << w.windowTitle();
        return 0;
    });
    f->RG_Opcao->setItemIndex(ndaberto::OpFornecedor);
    f->RG_OpcaoClick();
    EXPECT_EQ(titulos, (QStringList{u"Cliente"_s, u"Fornecedfor"_s}));

    // "Todos" searches the period; nothing there.
    f->RG_Opcao->setItemIndex(ndaberto::OpTodos);
    f->RG_OpcaoClick();
    EXPECT_EQ(f->Ed_Nome->text(), u"TODOS"_s);
    ts.messages().clear();
    EXPECT_EQ(pesquisa(*f, [](TF_NDAberto&) {}), 0);
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
    // Processes without an unbilled charge list nothing either.
    processo(2, "serv", "SV002");
    // Process 2 is of the right kind and month, but its charges row has no slot filled, so the
    // outcome is the same as with no process at all.
    ts.messages().clear();
    EXPECT_EQ(pesquisa(*f, [](TF_NDAberto&) {}), 0);
    EXPECT_EQ(textos(), QStringList{u"Pesquisa em Branco."_s});
}

// The list: one row per process, "Processo" by kind with the list kept on
// its rows while the editor saves, Ctrl+Delete, right 21, and a cancelled
// options screen that builds nothing.
TEST_F(NDAbertoTest, ListOpensTheProcessAndGuardsTheExport)
{
    // Process 2 gets three charges and process 3 one. The table then holds 4 rows while the list
    // counts 2 processes, which tells the two numbers apart in the checks below.
    processo(2, "serv", "SV002");
    taxa(2, 1, u"FRETE"_s, 50);
    taxa(2, 2, u"TAXA"_s, 20);
    linhaNova(1, 2, 30);
    processo(3, "serv", "SV003");
    taxa(3, 1, u"FRETE"_s, 50);
    // Registers an empty factory under the editor's name for the length of this test. The handler
    // added inside the list plays the editor's part.
    const ScopedScreen reserva(u"TF_Reserva"_s, ScreenFactory());
    auto f = filtro();
    EXPECT_EQ(pesquisa(*f,
                       [&](TF_NDAberto& l) {
                           EXPECT_EQ(l.windowTitle(), u"Processos sem Cobrança Emitida (ND)"_s);
                           EXPECT_EQ(l.L_Qte->text(), u"2"_s);
                           EXPECT_EQ(l.LabFiltro->text(), u"Processo - Todos: PERÍODO"_s);
                           EXPECT_EQ(l.Label5->text(), u"01/05/2025"_s);
                           EXPECT_EQ(l.Ed_Tipo->text(), u"serv"_s);
                           EXPECT_EQ(count(conn(), u"tmp_NDAberto"_s), 4);
                           EXPECT_EQ(lista().fieldByName(u"T_RefHouse"_s).asString(), u"SV002"_s);
                           int aberto = 0;
                           ts.screens().add([&](QWidget& w) {
                               // Read while the editor is up, because what matters is the process
                               // loaded at that moment. `aberto` starts at 0, so an editor that
                               // never opened fails the check as well.
                               aberto = session().serv().qyServ.fieldByName(u"Sv_Codigo"_s).asInteger();
                               EXPECT_EQ(w.windowTitle(), l.windowTitle());
                               // The editor's save, on the session's connection.
                               db::Transaction t(conn());
                               // A commit on the connection the list reads from is what could
                               // disturb its open rows. Afterwards the list must still stand on
                               // SV002 and be able to step on to SV003.
                               conn().exec(u"UPDATE S_Servico SET Sv_ClienteFanta = 'SALVO' WHERE Sv_Codigo = 2"_s);
                               t.commit();
                               return 0;
                           });
                           l.SB_BookClick();
                           EXPECT_EQ(aberto, 2);
                           EXPECT_EQ(lista().fieldByName(u"T_RefHouse"_s).asString(), u"SV002"_s);
                           lista().next();
                           EXPECT_EQ(lista().fieldByName(u"T_RefHouse"_s).asString(), u"SV003"_s);
                           // The key goes to the grid as a real event. The row count after it
                           // shows that Ctrl+Delete removes nothing from the built table.
                           QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
                           QApplication::sendEvent(l.DBGrid1, &ctrlDel);
                           EXPECT_EQ(count(conn(), u"tmp_NDAberto"_s), 4);

                           // Cancelled options: no workbook, the list back on its first row.
                           int opcoes = 0;
                           ts.screens().add([&](QWidget& w) {
                               ++opcoes;
                               dynamic_cast<TF_NDAbertoExcel&>(w).SB_CancelaClick();
                               return 0;
                           });
                           // The list stands on SV003 at this point. After the cancelled options
                           // it must be on SV002, its first row, with the button enabled again and
                           // no file name set.
                           l.SB_ExcelClick();
                           EXPECT_EQ(opcoes, 1);
                           EXPECT_TRUE(l.ArquivoExcel.isEmpty());
                           EXPECT_TRUE(l.SB_Excel->isEnabled());
                           EXPECT_EQ(lista().fieldByName(u"T_RefHouse"_s).asString(), u"SV002"_s);
                           // Without the right, the refusal comes before the options screen: the
                           // message appears and `opcoes` stays at 1 from the earlier click.
                           ts.grantRights({});
                           ts.messages().clear();
                           l.SB_ExcelClick();
                           EXPECT_EQ(textos(), QStringList{u"Necessário autorização. (21)"_s});
                           EXPECT_EQ(opcoes, 1);
                       }),
              1);
    EXPECT_EQ(conn().scalar(u"SELECT Sv_ClienteFanta FROM S_Servico WHERE Sv_Codigo = 2"_s).toString(), u"SALVO"_s);

    // No current process.
    lista().SQL = QStringList{u"SELECT * from tmp_NDAberto where 1 = 0"_s};
    // An open query without rows, on a list screen that was never shown. The button has to check
    // for a current row before it reads the process key.
    lista().open();
    TF_NDAberto l;
    ts.messages().clear();
    l.SB_BookClick();
    EXPECT_EQ(textos(), QStringList{u"Não tem Registro selecionado"_s});
}

// A trucking process opens its master and not the service editor, so the key is read from the
// master query while that screen is up.
TEST_F(NDAbertoTest, TruckRowOpensItsMaster)
{
    processo(1, "truck", "TR001", 1);
    taxa(1, 1, u"FRETE"_s, 50);
    const ScopedScreen truck(u"TF_Truck"_s, ScreenFactory());
    auto f = filtro(u"truck"_s);
    EXPECT_EQ(pesquisa(*f,
                       [&](TF_NDAberto& l) {
                           int aberto = 0;
                           ts.screens().add([&](QWidget&) {
                               aberto = session().truck().qyMaster.fieldByName(u"Mat_Codigo"_s).asInteger();
                               return 0;
                           });
                           l.SB_BookClick();
                           EXPECT_EQ(aberto, 1);
                       }),
              1);
}

// The options: the modes' texts, the server's day and its rates, a bad
// day, and the mode without rates.
TEST_F(NDAbertoTest, OptionsLoadTheRatesOfADay)
{
    // Each day has a header row and its rates hang on the header's key. June 10 has USD 5.1 and
    // EUR 6.2, June 9 only USD 4.9, so the USD rate tells which day is loaded.
    conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (1, :d), (2, :o)"_s,
                {{u"d"_s, QDate(2025, 6, 10)}, {u"o"_s, QDate(2025, 6, 9)}});
    conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES "
                u"(1, 1, 2, 5.1), (2, 1, 3, 6.2), (3, 2, 2, 4.9)"_s);
    TF_NDAbertoExcel x;
    x.FormShow();
    EXPECT_EQ(x.windowTitle(), u"Relatório Excel"_s);
    EXPECT_EQ(x.RG_Opcao->itemText(0), u"Valores Originais (Somente)"_s);
    EXPECT_EQ(x.RG_Opcao->itemText(1), u"Valores Originais + Valor R$"_s);
    EXPECT_EQ(x.RG_Opcao->itemIndex(), 1);
    EXPECT_EQ(x.DateEdit1->dateText(), u"10/06/2025"_s);
    // Read without pressing the button: showing the screen has already loaded the two rates of the
    // server's day.
    QHash<QString, double> taxas = ndaberto::TaxasCarregadas();
    EXPECT_EQ(taxas.size(), 2);
    EXPECT_DOUBLE_EQ(taxas.value(u"USD"_s), 5.1);
    x.DateEdit1->setDateText(u"09/06/2025"_s);
    x.SB_AbreTAxasClick();
    EXPECT_DOUBLE_EQ(ndaberto::TaxasCarregadas().value(u"USD"_s), 4.9);
    // A bad day keeps the rates last loaded.
    x.DateEdit1->setDateText(u"31/02/2025"_s);
    ts.messages().clear();
    // February 31 does not exist. The message comes and the 4.9 of June 9 must still be there, so
    // the day is checked before the loaded rates are replaced.
    x.SB_AbreTAxasClick();
    EXPECT_EQ(textos(), QStringList{u"Data inválida."_s});
    EXPECT_DOUBLE_EQ(ndaberto::TaxasCarregadas().value(u"USD"_s), 4.9);
    // Original values only: no day.
    x.RG_Opcao->setItemIndex(0);
    // The index is set by hand and the click is run after it, which is where the day is cleared
    // and disabled along with its button.
    x.RG_OpcaoClick();
    EXPECT_FALSE(x.DateEdit1->isEnabled());
    EXPECT_TRUE(x.DateEdit1->dateText().trimmed().isEmpty() || x.DateEdit1->isEmpty());
    EXPECT_FALSE(x.SB_AbreTAxas->isEnabled());
    x.SB_OKClick();
    EXPECT_EQ(x.EditParam->text(), u"OK"_s);
}

// Adds rates for the fixed day and two processes to the base data: one whose charges all have a
// rate, and one with a charge that cannot have any. exporta() runs the whole way from the filter
// to the saved workbook and returns its path.
class NDAbertoExcelTest : public NDAbertoTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the charges below use its currencies, and the export
        // needs its right 21 and its fixed day.
        NDAbertoTest::SetUp();
        conn().exec(u"INSERT INTO A_Taxas (Tx_Codigo, Tx_Data) VALUES (1, :d)"_s, {{u"d"_s, QDate(2025, 6, 10)}});
        conn().exec(u"INSERT INTO A_TaxasDet (TxDt_Codigo, TxDt_CodTaxa, TxDt_Moeda, TxDt_Taxa) VALUES "
                    u"(1, 1, 2, 3.1416), (2, 1, 3, 6)"_s);
        // Process 2: 100 USD and 0.125 EUR; process 3: a charge without currency.
        processo(2, "serv", "SV002");
        taxa(2, 1, u"FRETE"_s, 100, 2);
        taxa(2, 2, u"TAXA"_s, 0.125, 3);
        conn().exec(u"UPDATE S_Servico SET Sv_Finaliza = :d WHERE Sv_Codigo = 2"_s, {{u"d"_s, QDate(2025, 6, 1)}});
        processo(3, "serv", "SV003");
        taxa(3, 1, u"FRETE"_s, 10, 2);
        taxa(3, 2, u"SEM MOEDA"_s, 10, 99);
    }
    // Searches May and exports with the options `escolhe` sets.
    QString exporta(const std::function<void(TF_NDAbertoExcel&)>& escolhe)
    {
        QString arquivo;
        auto f = filtro();
        EXPECT_EQ(pesquisa(*f,
                           [&](TF_NDAberto& l) {
                               // The options screen opens inside SB_ExcelClick, so its handler
                               // must be in place before the click. `escolhe` changes the options
                               // and OK follows; an empty `escolhe` exports with what the screen
                               // shows at first.
                               ts.screens().add([&](QWidget& w) {
                                   auto& x = dynamic_cast<TF_NDAbertoExcel&>(w);
                                   escolhe(x);
                                   x.SB_OKClick();
                                   return 0;
                               });
                               l.SB_ExcelClick();
                               // After an export the list must be usable again: button enabled,
                               // progress back at 0. The file name is copied while the list still
                               // exists.
                               EXPECT_TRUE(l.SB_Excel->isEnabled());
                               EXPECT_EQ(l.ProgressBar1->value(), 0);
                               arquivo = l.ArquivoExcel;
                           }),
                  1);
        return arquivo;
    }
};

TEST_F(NDAbertoExcelTest, OriginalValuesOnly)
{
    const QString arquivo = exporta([](TF_NDAbertoExcel& x) {
        x.RG_Opcao->setItemIndex(0);
        x.RG_OpcaoClick();
    });
    ASSERT_FALSE(arquivo.isEmpty());
    const QJsonObject cel = testsupport::workbookLook(arquivo).value(u"cells"_s).toObject();
    const auto c = [&](const char* a) { return cel.value(QLatin1String(a)).toObject(); };
    const auto v = [&](const char* a) { return c(a).value(u"value"_s).toVariant(); };
    EXPECT_EQ(v("A1").toString(), u"Processos sem Cobrança Emitida (ND) Serviço"_s);
    EXPECT_EQ(v("A2").toString(), u"Processo - Todos: PERÍODO"_s);
    EXPECT_EQ(v("A3").toString(), u"De: 01/05/2025  Até: 31/05/2025"_s);
    EXPECT_EQ(c("A1").value(u"colour"_s).toString().toUpper(), u"FF0000"_s);
    EXPECT_TRUE(c("A3").value(u"bold"_s).toBool());
    // Columns A to E describe the process, then each charge takes three: name, value, currency.
    // The ninth title checked is the name of the second charge. Ten groups fill 30 columns from F,
    // the 6th, to AI, the 35th.
    const char* cabecalho[] = {"A5", "B5", "C5", "D5", "E5", "F5", "G5", "H5", "I5"};
    const char* esperado[] = {"Ref. House", "Inclusão", "Finalização", "Cliente", "Origem", "Nome", "Valor", "Moeda",
                              "Nome"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(v(cabecalho[i]).toString(), QString::fromUtf8(esperado[i])) << cabecalho[i];
    EXPECT_EQ(c("F5").value(u"colour"_s).toString().toUpper(), u"0000FF"_s);
    // Ten groups of three: the last title in AI5.
    EXPECT_EQ(v("AI5").toString(), u"Moeda"_s);
    EXPECT_TRUE(v("AJ5").isNull());
    EXPECT_EQ(v("A6").toString(), u"SV002"_s);
    // Compares the beginning alone, so a time read back after the date does not matter.
    EXPECT_TRUE(v("B6").toString().startsWith(u"2025-05-02"_s));
    EXPECT_TRUE(v("C6").toString().startsWith(u"2025-06-01"_s));
    EXPECT_EQ(v("D6").toString(), u"CLIENTE 2"_s);
    EXPECT_EQ(v("E6").toString(), u"ORIGEM"_s);
    EXPECT_EQ(v("F6").toString(), u"FRETE"_s);
    EXPECT_DOUBLE_EQ(v("G6").toDouble(), 100);
    EXPECT_EQ(v("H6").toString(), u"USD"_s);
    EXPECT_EQ(v("I6").toString(), u"TAXA"_s);
    EXPECT_DOUBLE_EQ(v("J6").toDouble(), 0.125);
    EXPECT_TRUE(v("L6").isNull());
    // No close date: its cell stays empty.
    EXPECT_EQ(v("A7").toString(), u"SV003"_s);
    EXPECT_TRUE(v("C7").isNull());
    EXPECT_TRUE(v("K7").isNull());
}

TEST_F(NDAbertoExcelTest, RatesLocalValuesAndTotals)
{
    // Nothing is changed on the options screen, so this is its opening state: original and local
    // values at the rates of June 10. Column F becomes the total and each charge takes five
    // columns from G, adding rate and local value. Ten groups end at column 56, BD.
    const QString arquivo = exporta([](TF_NDAbertoExcel&) {});
    const QJsonObject cel = testsupport::workbookLook(arquivo).value(u"cells"_s).toObject();
    const auto c = [&](const char* a) { return cel.value(QLatin1String(a)).toObject(); };
    const auto v = [&](const char* a) { return c(a).value(u"value"_s).toVariant(); };
    EXPECT_EQ(v("F5").toString(), u"Total R$"_s);
    EXPECT_EQ(v("G5").toString(), u"Nome"_s);
    EXPECT_EQ(v("J5").toString(), u"Taxa"_s);
    EXPECT_EQ(v("K5").toString(), u"R$"_s);
    EXPECT_EQ(v("L5").toString(), u"Nome"_s);
    // Ten groups of five: the last title in BD5.
    EXPECT_EQ(v("BD5").toString(), u"R$"_s);
    EXPECT_TRUE(v("BE5").isNull());
    // 100 USD at 3.1416 is 314.16; 0.125 EUR at 6 is 0.75; the total unrounded.
    EXPECT_DOUBLE_EQ(v("J6").toDouble(), 3.1416);
    // K closes the first group and P the second, five columns further on.
    EXPECT_DOUBLE_EQ(v("K6").toDouble(), 314.16);
    EXPECT_DOUBLE_EQ(v("P6").toDouble(), 0.75);
    EXPECT_TRUE(text::sameCents(v("F6").toDouble(), 314.91));
    EXPECT_DOUBLE_EQ(v("F6").toDouble(), 100 * 3.1416 + 0.125 * 6);
    // A charge without currency: the red "sem taxa" and no total.
    EXPECT_EQ(v("O7").toString(), u"sem taxa"_s);
    EXPECT_EQ(c("O7").value(u"colour"_s).toString().toUpper(), u"FF0000"_s);
    EXPECT_TRUE(v("P7").isNull());
    // The charge that has a rate still gets its local value, 10 * 3.1416 = 31.416. One charge
    // without a rate is enough to leave the total in F7 empty, so no partial sum is shown.
    EXPECT_DOUBLE_EQ(v("K7").toDouble(), 31.416);
    EXPECT_TRUE(v("F7").isNull());
}

TEST_F(NDAbertoExcelTest, DayWithoutRatesAndAnEleventhCharge)
{
    // Slots 1 and 2 are filled by the fixture, so process 2 ends up with eleven charges, one more
    // than the titles allow for.
    for (int n = 3; n <= 11; ++n)
        taxa(2, n, u"T%1"_s.arg(n), n, 2);
    const QString arquivo = exporta([](TF_NDAbertoExcel& x) {
        // No rates are stored for January 1. Loading that day leaves no rate at all, so even the
        // USD charges read "sem taxa" and neither process gets a total.
        x.DateEdit1->setDateText(u"01/01/2025"_s);
        x.SB_AbreTAxasClick();
    });
    const QJsonObject cel = testsupport::workbookLook(arquivo).value(u"cells"_s).toObject();
    const auto v = [&](const QString& a) { return cel.value(a).toObject().value(u"value"_s).toVariant(); };
    for (const char* a : {"J6", "O6", "J7", "O7"})
        EXPECT_EQ(v(QLatin1String(a)).toString(), u"sem taxa"_s) << a;
    EXPECT_TRUE(v(u"F6"_s).isNull());
    EXPECT_TRUE(v(u"F7"_s).isNull());
    EXPECT_TRUE(v(u"K6"_s).isNull());
    // The eleventh group of process 2 from BE, beyond the titles.
    EXPECT_TRUE(v(u"BE5"_s).isNull());
    // Group 11 starts at column 7 + 10 * 5 = 57, BE: name in BE, value in BF, currency in BG, rate
    // in BH. Charges beyond the tenth are written without a title, not dropped.
    EXPECT_EQ(v(u"BE6"_s).toString(), u"T11"_s);
    EXPECT_DOUBLE_EQ(v(u"BF6"_s).toDouble(), 11);
    EXPECT_EQ(v(u"BH6"_s).toString(), u"sem taxa"_s);
}

// Two charges rows of one process: each slot's charges come by the charges
// row's key, the open-ended lines after them by theirs, in the built table
// and in the workbook alike, however the rows were stored.
TEST_F(NDAbertoExcelTest, TwoChargesRowsOfAProcessComeByTheirKeys)
{
    processo(5, "serv", "SV005");
    // A second charges row of process 5, of a lower key, stored after it.
    conn().exec(u"INSERT INTO S_Adicional (Adc_Codigo, Adc_CodServ) VALUES (4, 5)"_s);
    // Written by the charges row's own key and not with taxa(), which would give both rows the
    // same names. "L4 S1" means row 4, slot 1, so each name tells where it came from.
    for (const int linha : {5, 4})
        for (const int slot : {1, 2})
            conn().exec(u"UPDATE S_Adicional SET Adc_Tx%1Nome = :n, Adc_Tx%1VlrOri = 10, Adc_Tx%1Md = 2 "
                        u"WHERE Adc_Codigo = :c"_s.arg(slot),
                        {{u"n"_s, u"L%1 S%2"_s.arg(linha).arg(slot)}, {u"c"_s, linha}});
    linhaNova(7, 5, 30);
    linhaNova(6, 5, 20);
    // The slot counts before the row: slot 1 of rows 4 and 5, then slot 2 of both. The lines
    // follow as 6 and 7 although 7 was stored first.
    const QStringList esperadas = {u"L4 S1"_s, u"L5 S1"_s, u"L4 S2"_s, u"L5 S2"_s, u"NOVA 6"_s, u"NOVA 7"_s};
    QStringList construidas;
    // The fixture's processes 2 and 3 are in the May table too, so only the names of process 5 are
    // kept.
    for (const LinhaTabela& l : tabela(maio()))
        if (l.casa == 5)
            construidas << l.nome;
    EXPECT_EQ(construidas, esperadas);

    const QString arquivo = exporta([](TF_NDAbertoExcel& x) {
        x.RG_Opcao->setItemIndex(0);
        x.RG_OpcaoClick();
    });
    ASSERT_FALSE(arquivo.isEmpty());
    const QJsonObject cel = testsupport::workbookLook(arquivo).value(u"cells"_s).toObject();
    const auto v = [&](const QString& a) { return cel.value(a).toObject().value(u"value"_s).toVariant(); };
    // Processes 2 and 3 take rows 6 and 7, which puts process 5 in row 8. If this does not hold,
    // the cells read below belong to another process, so the test stops.
    ASSERT_EQ(v(u"A8"_s).toString(), u"SV005"_s);
    QStringList exportadas;
    // With original values only, a name stands in every third column from F, so the six charges
    // have theirs in F, I, L, O, R and U.
    for (const char* a : {"F8", "I8", "L8", "O8", "R8", "U8"})
        exportadas << v(QLatin1String(a)).toString();
    EXPECT_EQ(exportadas, esperadas);
}

} // namespace
