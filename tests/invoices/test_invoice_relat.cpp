// The agent invoice report: the statement each filter builds, on both
// engines; the filter screen's enabling rules and lookups; the list's
// buttons, the detail of a settled invoice and the workbook read back.
#include "support/ModuleTest.h"
#include "support/Python.h"

#include "data/U_DM_Inv.h"
#include "invoices/U_InvoiceRelatDet.h"
#include "invoices/U_InvoiceRelatPre.h"
#include "invoices/U_InvoiceRelatProcura.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Lookup.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/RadioGroup.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QValidator>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The one moment the tests run at: SetUp fixes the clock to it and gives EDataServ the same day,
// 06/05/2026, so that the two agree.
const QDateTime kAgoraRelat(QDate(2026, 5, 6), QTime(9, 0, 0));

// Fixture shared by the report tests. SetUp stores six invoices, of which 5 and 6 are settled, and
// the tests reach them in two ways: lista() runs the statement that MontaPesquisaInvoiceRelat
// builds for a filter, while filtro() and pesquisa() drive the screens, whose list works on the
// query relat() returns. Expected results are written as invoice codes or row counts, so a change
// to a stored row shifts expectations in several tests.
class InvoiceRelatTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first: the clock, the session and conn() used below belong to the
        // module test it prepares.
        ModuleTest::SetUp();
        ts.fixClock(kAgoraRelat);
        TF_Constantes& k = ts.session().constantes();
        k.ENome = u"MARIA"_s;
        k.EFilialNome = u"DIRETO"_s;
        k.EDataServ = u"06/05/2026"_s;
        // Right 21 lets the Excel button work; ExcelNeedsRight21 grants again without it.
        ts.grantRights({7, 21});
        // Agents 1 and 2 report to 1; agent 3 is its own financial agent.
        const struct {
            // mestre is the code of the financial agent. The Statement filter for agent 1 relies
            // on it to bring in agent 2's invoices as well.
            int codigo, mestre;
            const char *fanta, *sigla;
        } agentes[] = {{1, 1, "ALPHA", "AAA"}, {2, 1, "BETA", "ABC"}, {3, 3, "GAMMA", "XYZ"}};
        // The same value is bound to name and trade name, so :f appears twice in the statement but
        // once in the bindings.
        for (const auto& a : agentes)
            conn().exec(u"INSERT INTO Agente (Ag_Codigo, Ag_AgMasterCod, Ag_Nome, Ag_Fanta, Ag_Sigla) "
                        u"VALUES (:c, :m, :f, :f, :s)"_s,
                        {{u"c"_s, a.codigo}, {u"m"_s, a.mestre}, {u"f"_s, QString::fromUtf8(a.fanta)},
                         {u"s"_s, QString::fromUtf8(a.sigla)}});
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Euro) VALUES (1, 'USD', :t, :f)"_s,
                    {{u"t"_s, true}, {u"f"_s, false}});
        // The placeholders are named after their values, true and false; only their places are
        // swapped against the dollar row, making this one the euro.
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Dolar, Mo_Euro) VALUES (2, 'EUR', :f, :t)"_s,
                    {{u"t"_s, true}, {u"f"_s, false}});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_NrMaster, Mat_SaidaRealDt) "
                    u"VALUES (10, '26/00010-T', 'NR-10', :d)"_s,
                    {{u"d"_s, QDate(2026, 3, 1)}});
        // Code, number, emission date, kind (T issued / R received), B kind,
        // status, agent, currency, note, total, branch.
        invoice(1, "26/00001", {2026, 3, 5}, "T", "truck", "APROVADO", 1, 1, "DEBIT", 100, 1);
        // "STANDY BY" is the spelling stored for an issued invoice and "STAND BY" for a received
        // one. Both must stay as they are: the stand-by filter and the workbook are tested on the
        // pair.
        invoice(2, "26/00002", {2026, 3, 10}, "T", "serv", "STANDY BY", 2, 1, "CREDIT", 200, 2);
        invoice(3, "AG-3", {2026, 3, 15}, "R", "truck", "STAND BY", 3, 2, "DEBIT", -50, 1);
        invoice(4, "AG-4", {2026, 2, 10}, "R", "desp", "REPROVADO", 2, 1, "DEBIT", -40, 2);
        // The null status is deliberate data: invoice 5 must count as approved and as not
        // rejected.
        invoice(5, "AG-5", {2026, 3, 20}, "R", "truck", nullptr, 1, 1, "DEBIT", -30, 1);
        invoice(6, "26/00006", {2026, 1, 10}, "T", "truck", "PROVISÃO", 3, 1, "CREDIT", 60, 1);
        // Settlements come after the invoices, because liquidacao() updates a row that must
        // already exist. The dates cross the months: 5 is issued in March and settled in April, 6
        // is issued in January and settled in March, which tells the two date kinds apart.
        liquidacao(50, {2026, 4, 2}, 5, 1.5);
        liquidacao(51, {2026, 3, 12}, 6, 0);
    }

    // Stores one open invoice; liquidacao() is what settles it. The issued or received word is
    // derived from esp: "T" gives "Emitida", another value "Recebida". A null status pointer is
    // stored as SQL NULL, not as an empty text.
    void invoice(int codigo, const char* numero, QDate data, const char* esp, const char* tipoB, const char* status,
                 int agente, int moeda, const char* nota, double total, int filial)
    {
        conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_NumeroInvoice, Inv_DataInvoice, Inv_TipoEsp, "
                    u"Inv_TipoRecEmi, Inv_TipoMasHou, Inv_StatusTipo, Inv_AgenteCod, Inv_AgenteNome, Inv_Moeda, "
                    u"Inv_DebCre, Inv_InvoiceTot, Inv_CodFilial, Inv_CodMaster) "
                    u"VALUES (:c, :n, :d, :e, :r, :b, :s, :a, :an, :m, :dc, :v, :f, 10)"_s,
                    {{u"c"_s, codigo},
                     {u"n"_s, QString::fromUtf8(numero)},
                     {u"d"_s, data},
                     {u"e"_s, QString::fromUtf8(esp)},
                     {u"r"_s, QString::fromUtf8(esp) == u"T"_s ? u"Emitida"_s : u"Recebida"_s},
                     {u"b"_s, QString::fromUtf8(tipoB)},
                     {u"s"_s, status ? QVariant(QString::fromUtf8(status)) : QVariant()},
                     {u"a"_s, agente},
                     {u"an"_s, u"AGENTE %1"_s.arg(agente)},
                     {u"m"_s, moeda},
                     {u"dc"_s, QString::fromUtf8(nota)},
                     {u"v"_s, total},
                     {u"f"_s, filial}});
    }
    // Settles an invoice in two steps: the payment row is written, then the invoice gets its code
    // and the text "Liquidada Total". Both columns are set together, as a settled invoice is
    // expected to carry both.
    void liquidacao(int codigo, QDate data, int invoice, double taxa)
    {
        conn().exec(u"INSERT INTO S_InvoicePgto (Ipg_Codigo, Ipg_DtPagamento, Ipg_ValorPgto, Ipg_MoedaPgto, "
                    u"Ipg_TaxaMoeda, Ipg_Usuario) VALUES (:c, :d, 1, 1, :t, 'ANA')"_s,
                    {{u"c"_s, codigo}, {u"d"_s, data}, {u"t"_s, taxa}});
        conn().exec(u"UPDATE S_Invoice SET Inv_CodPgto = :c, Inv_PgtoNome = 'Liquidada Total' WHERE Inv_Codigo = :i"_s,
                    {{u"c"_s, codigo}, {u"i"_s, invoice}});
    }

    // The invoices a filter lists, in the list's order.
    QList<int> lista(const FiltroInvoiceRelat& f)
    {
        // A query of its own, so that statement tests leave the session's report query alone.
        db::Query q(&conn());
        q.cachedUpdates = false;
        MontaPesquisaInvoiceRelat(f, q);
        q.open();
        QList<int> codigos;
        // Codes are collected in the order the rows arrive, so comparing the lists checks the
        // ordering as well as the selection.
        for (q.first(); !q.eof(); q.next())
            codigos << q.fieldByName(u"Inv_Codigo"_s).asInteger();
        q.close();
        return codigos;
    }
    // The base filter: March 2026, order 0, the remaining fields as FiltroInvoiceRelat sets them.
    // Of the six invoices, 1, 2, 3 and 5 are issued in that month.
    static FiltroInvoiceRelat periodo(QDate de = {2026, 3, 1}, QDate ate = {2026, 3, 31})
    {
        FiltroInvoiceRelat f;
        f.de = de;
        f.ate = ate;
        f.ordem = 0;
        return f;
    }

    // The form is not shown on a real display, so FormShow is called by hand to put it in its
    // opening state. The caller owns the form.
    std::unique_ptr<TF_InvoiceRelatPre> filtro()
    {
        auto f = std::make_unique<TF_InvoiceRelatPre>();
        f->FormShow();
        return f;
    }
    // Runs the search; `passos` act on the list while it is shown.
    void pesquisa(TF_InvoiceRelatPre& f, const std::function<void(TF_InvoiceRelatProcura&)>& passos)
    {
        // The script is registered before the click, because the list opens and closes within
        // SB_ProcuraClick. Values the steps write into captured variables are therefore ready when
        // this returns; if no list opens, the steps do not run and the variables keep their
        // starting values.
        ts.screens().add<TF_InvoiceRelatProcura>([&](TF_InvoiceRelatProcura& l) {
            passos(l);
            return 0;
        });
        f.SB_ProcuraClick();
    }
    // The session's query behind the list. Its current row is the invoice the buttons act on, so
    // tests call locate() before a click. Use it inside the steps of pesquisa(): it is closed with
    // the list.
    db::Query& relat() { return ts.session().inv().qyInvRelat; }
};

} // namespace

// Each filter's lines, with every value bound, list what the choice says.
TEST_F(InvoiceRelatTest, EachChoiceListsItsInvoices)
{
    using F = FiltroInvoiceRelat;
    // Each case changes the March filter only where its choice needs it. Many move the start to 1
    // January so that invoices 4 (February) and 6 (January) can appear; the number case keeps
    // March and still expects 4, which proves the period is ignored.
    const struct {
        const char* nome;
        // Applied to a fresh filter. In the "not rejected" case the missing status needs care in
        // SQL: a bare comparison with 'REPROVADO' yields NULL for invoice 5 and would drop it.
        std::function<void(F&)> escolha;
        // Codes in list order, not sorted by code. Order 0 follows the invoice number as text, so
        // 26/00006 comes before AG-3 and the "not rejected" case reads 1, 2, 6, 3, 5.
        QList<int> esperado;
    } casos[] = {
        {"period on the emission date", [](F&) {}, {1, 2, 3, 5}},
        {"settlement date: only settled, by that date", [](F& f) { f.data = F::Liquidacao; }, {6}},
        {"settlement date in April", [](F& f) { f.data = F::Liquidacao; f.de = {2026, 4, 1}; f.ate = {2026, 4, 30}; },
         {5}},
        {"number ignores the period", [](F& f) { f.filtro = F::Numero; f.texto = u"AG-"_s; }, {3, 4, 5}},
        {"statement: every agent reporting to 1, itself included",
         [](F& f) { f.filtro = F::Statement; f.agente = 1; f.de = {2026, 1, 1}; f.ate = {2026, 4, 30}; },
         {1, 2, 4, 5}},
        {"invoice agent", [](F& f) { f.filtro = F::AgenteInvoice; f.agente = 2; f.de = {2026, 1, 1}; }, {2, 4}},
        {"sigla", [](F& f) { f.filtro = F::Sigla; f.texto = u"AB"_s; f.de = {2026, 1, 1}; }, {2, 4}},
        {"not rejected: no status and every status but REPROVADO",
         [](F& f) { f.status = F::NaoReprovado; f.de = {2026, 1, 1}; }, {1, 2, 6, 3, 5}},
        {"stand-by: issued and received spellings", [](F& f) { f.status = F::StandBy; }, {2, 3}},
        {"approved: APROVADO and no status", [](F& f) { f.status = F::Aprovado; }, {1, 5}},
        {"rejected", [](F& f) { f.status = F::Reprovado; f.de = {2026, 1, 1}; }, {4}},
        {"provision", [](F& f) { f.status = F::Provisao; f.de = {2026, 1, 1}; }, {6}},
        {"open", [](F& f) { f.situacao = F::Aberta; f.de = {2026, 1, 1}; }, {1, 2, 3, 4}},
        {"settled", [](F& f) { f.situacao = F::Liquidada; f.de = {2026, 1, 1}; }, {6, 5}},
        {"euro", [](F& f) { f.moeda = 1; }, {3}},
        {"dollar", [](F& f) { f.moeda = 0; }, {1, 2, 5}},
        {"credit notes", [](F& f) { f.nota = 2; f.de = {2026, 1, 1}; }, {2, 6}},
        {"received", [](F& f) { f.tipoC = 2; }, {3, 5}},
        {"service", [](F& f) { f.tipoB = 2; }, {2}},
        {"ordered by agent", [](F& f) { f.tipoC = 2; f.ordem = 2; }, {5, 3}},
        {"nothing in the period", [](F& f) { f.de = {2025, 1, 1}; f.ate = {2025, 1, 31}; }, {}},
    };
    for (const auto& c : casos) {
        // Names the case in a failure message, since the cases share the same check.
        SCOPED_TRACE(c.nome);
        // Built anew for each case, so that one choice does not carry over into the next.
        F f = periodo();
        c.escolha(f);
        EXPECT_EQ(lista(f), c.esperado);
    }
}

// "Número da Invoice" turns the period and the option groups off and resets
// them; the search then ignores them.
TEST_F(InvoiceRelatTest, TheNumberFilterDisablesAndResetsTheOptions)
{
    auto f = filtro();
    EXPECT_FALSE(f->RG_TipoA->isEnabled());
    EXPECT_EQ(f->RG_Filtro->itemText(2), u"Agente Invoice"_s);
    EXPECT_EQ(f->RG_Situacao->itemText(2), u"Todas  Invoices"_s);
    // These values are moved away from their resting state first; otherwise the checks after the
    // click could pass without a reset having happened.
    f->RG_Status->setItemIndex(3);
    f->RG_TipoB->setItemIndex(2);
    f->RG_Situacao->setItemIndex(0);
    f->DateEdit1->setDateText(u"01/03/2026"_s);
    f->DateEdit2->setDateText(u"31/03/2026"_s);
    f->RG_Filtro->setItemIndex(FiltroInvoiceRelat::Numero);
    // The handler does the disabling and the reset, so it is called explicitly after the item is
    // chosen.
    f->RG_FiltroClick();
    for (QWidget* w : std::initializer_list<QWidget*>{f->RG_TipoB, f->RG_TipoC, f->RG_Nota, f->RG_Status,
                                                      f->RG_Situacao, f->DateEdit1, f->DateEdit2, f->CheckBox1})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(f->RG_Status->itemIndex(), 0);
    EXPECT_EQ(f->RG_TipoB->itemIndex(), 0);
    // Unlike the status and B kind groups, which go back to index 0, the situation goes back to
    // its "all" item. Index 0, set above, is a different choice and would narrow the number
    // search.
    EXPECT_EQ(f->RG_Situacao->itemIndex(), FiltroInvoiceRelat::Todas);
    EXPECT_TRUE(f->DateEdit1->isEmpty());
    EXPECT_FALSE(f->Edit1->isReadOnly());
    EXPECT_EQ(f->GB_Pesq->title(), u"Número da Invoice"_s);

    // Nothing typed: "Necessário" and the filter's name.
    f->SB_ProcuraClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Número da Invoice"_s);

    // Part of a number is enough: "26/" finds 26/00001, 26/00002 and 26/00006, although the date
    // fields are now empty.
    f->Edit1->setText(u"26/"_s);
    int linhas = 0;
    pesquisa(*f, [&](TF_InvoiceRelatProcura& l) {
        l.FormShow();
        linhas = l.Label9->text().toInt();
        EXPECT_EQ(l.Label4->text(), u"Número Invoice: 26/"_s);
        EXPECT_EQ(l.windowTitle(), u"Invoice - Relatório"_s);
    });
    // Also proves that the list opened, since linhas would otherwise still be 0.
    EXPECT_EQ(linhas, 3);
    EXPECT_FALSE(relat().active()) << "the report query is closed with the list";
}

// The agent items open their lookup at once (inactive financial agents
// offered); the sigla is typed, three upper-case characters at most.
TEST_F(InvoiceRelatTest, TheAgentLookupsAndTheSigla)
{
    auto f = filtro();
    // Must be registered before RG_FiltroClick, which opens the lookup without a further click.
    // "GAM" leads to GAMMA, agent 3, which is its own financial agent.
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        EXPECT_EQ(c.EditParam->text(), u"agfinanc"_s);
        EXPECT_EQ(c.EdInativo->text(), u"relatorio"_s);
        EXPECT_EQ(c.windowTitle(), u"Agente Financeiro"_s);
        c.EditNome->setText(u"GAM"_s);
        c.SB_OKClick();
        return c.result();
    });
    f->RG_Filtro->setItemIndex(FiltroInvoiceRelat::Statement);
    f->RG_FiltroClick();
    // Nothing pending means the scripted lookup was really opened and its checks ran.
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(f->EdCod->text(), u"3"_s);
    EXPECT_EQ(f->Edit1->text(), u"GAMMA"_s);
    EXPECT_TRUE(f->SB_Pesq->isEnabled());

    // The invoice agent lookup works with another parameter, "agente". It finds BETA, agent 2,
    // which reports to agent 1 and is not a financial agent itself.
    ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
        EXPECT_EQ(c.EditParam->text(), u"agente"_s);
        EXPECT_EQ(c.windowTitle(), u"Agente Invoice"_s);
        c.EditNome->setText(u"BET"_s);
        c.SB_OKClick();
        return c.result();
    });
    f->RG_Filtro->setItemIndex(FiltroInvoiceRelat::AgenteInvoice);
    f->RG_FiltroClick();
    EXPECT_EQ(f->EdCod->text(), u"2"_s);

    f->RG_Filtro->setItemIndex(FiltroInvoiceRelat::Sigla);
    f->RG_FiltroClick();
    EXPECT_EQ(f->Edit1->maxLength(), 3);
    EXPECT_FALSE(f->Edit1->isReadOnly());
    // Fatal, because the lines below dereference the validator.
    ASSERT_NE(f->Edit1->validator(), nullptr);
    QString s = u"ab"_s;
    int pos = 0;
    // Both calls take the text by reference and may rewrite it. The check looks at the text after
    // the two, so it holds whichever of them makes the capitals.
    f->Edit1->validator()->fixup(s);
    f->Edit1->validator()->validate(s, pos);
    EXPECT_EQ(s, u"AB"_s);
}

// "Liquidação" as the date kind turns the situation off on "all"; no invoice
// gives "Pesquisa em Branco." and no list.
TEST_F(InvoiceRelatTest, SettlementDateKindAndAnEmptySearch)
{
    auto f = filtro();
    // Moves the situation off "all" so that the reset made by the date kind can be seen.
    f->RG_Situacao->setItemIndex(0);
    f->RG_DataPesquisa->setItemIndex(FiltroInvoiceRelat::Liquidacao);
    f->RG_DataPesquisaClick();
    EXPECT_FALSE(f->RG_Situacao->isEnabled());
    EXPECT_EQ(f->RG_Situacao->itemIndex(), FiltroInvoiceRelat::Todas);
    // The settlements stored are of 12/03/2026 and 02/04/2026, so January 2025 finds none.
    f->DateEdit1->setDateText(u"01/01/2025"_s);
    f->DateEdit2->setDateText(u"31/01/2025"_s);
    f->SB_ProcuraClick();
    EXPECT_EQ(ts.messages().lastText(), u"Pesquisa em Branco."_s);
    // The list screen must not be opened at all when the search is empty.
    EXPECT_EQ(ts.screens().opened().size(), 0);
}

// A user outside "DIRETO" sees every branch's invoices.
TEST_F(InvoiceRelatTest, ABranchUserSeesEveryBranch)
{
    TF_Constantes& k = ts.session().constantes();
    // Set before filtro() creates the form, replacing the "DIRETO" of SetUp. Only invoices 2 and 4
    // belong to branch 2, so a restriction by branch would list 2 rows instead of 6.
    k.EFilialNome = u"SANTOS"_s;
    k.EFilialCod = u"2"_s;
    auto f = filtro();
    f->DateEdit1->setDateText(u"01/01/2026"_s);
    f->DateEdit2->setDateText(u"30/04/2026"_s);
    int linhas = 0;
    pesquisa(*f, [&](TF_InvoiceRelatProcura& l) {
        l.FormShow();
        linhas = l.Label9->text().toInt();
    });
    EXPECT_EQ(linhas, 6);
}

// "Detalhe": an open invoice is refused; a settled one opens the detail, and
// after it the list still shows the invoice as it was read.
TEST_F(InvoiceRelatTest, TheDetailOfOpenAndSettledInvoices)
{
    auto f = filtro();
    f->DateEdit1->setDateText(u"01/03/2026"_s);
    f->DateEdit2->setDateText(u"31/03/2026"_s);
    f->RG_Ordenar->setItemIndex(0);
    pesquisa(*f, [&](TF_InvoiceRelatProcura& l) {
        l.FormShow();
        // Puts the cursor on the invoice that the button will act on. An ASSERT here leaves only
        // these steps, not the whole test, and it needs a function returning void; the scripted
        // screens return an int and so use EXPECT.
        ASSERT_TRUE(relat().locate(u"Inv_Codigo"_s, QVariantList{1}));
        l.SB_DetalheClick();
        EXPECT_EQ(ts.messages().lastText(), u"Invoice Aberta Sem Liquidação"_s);

        ASSERT_TRUE(relat().locate(u"Inv_Codigo"_s, QVariantList{5}));
        ts.screens().add<TF_InvoiceRelatDet>([&](TF_InvoiceRelatDet& d) {
            // The detail receives the settlement's code, 50, not the invoice's code, 5.
            EXPECT_EQ(d.Pagamento(), 50);
            d.qyMostra.first();
            // The answer is queued before the click, because the confirmation is asked while
            // SB_CancelaClick runs.
            ts.messages().answer(ui::mrYes);
            d.SB_CancelaClick();
            return 0;
        });
        l.SB_DetalheClick();
        EXPECT_EQ(ts.screens().pending(), 0);
        // Read straight from the table: the cancellation reached the database and cleared the
        // settlement text.
        EXPECT_TRUE(conn().scalar(u"SELECT Inv_PgtoNome FROM S_Invoice WHERE Inv_Codigo = 5"_s).isNull());
        EXPECT_EQ(relat().fieldByName(u"Inv_Codigo"_s).asInteger(), 5);
        // The list is not read again after the detail closes, so its row keeps the old text while
        // the table already has NULL. The next test covers what that stale row must not cause.
        EXPECT_EQ(relat().fieldByName(u"Inv_PgtoNome"_s).asString(), u"Liquidada Total"_s);
    });
}

// A settlement cancelled after the search is gone: "Detalhe" on its invoice
// says the invoice is open instead of opening an empty detail.
TEST_F(InvoiceRelatTest, TheDetailOfASettlementCancelledSinceTheSearchSaysTheInvoiceIsOpen)
{
    auto f = filtro();
    f->DateEdit1->setDateText(u"01/03/2026"_s);
    f->DateEdit2->setDateText(u"31/03/2026"_s);
    pesquisa(*f, [&](TF_InvoiceRelatProcura& l) {
        l.FormShow();
        ASSERT_TRUE(relat().locate(u"Inv_Codigo"_s, QVariantList{5}));
        // The first detail only serves to cancel the settlement while the list stays open with its
        // old row.
        ts.screens().add<TF_InvoiceRelatDet>([&](TF_InvoiceRelatDet& d) {
            d.qyMostra.first();
            ts.messages().answer(ui::mrYes);
            d.SB_CancelaClick();
            return 0;
        });
        l.SB_DetalheClick();
        ASSERT_EQ(ts.screens().pending(), 0);
        // Counted after the first detail, so the list and that detail are already included and
        // only a further screen would change the number.
        const qsizetype abertas = ts.screens().opened().size();
        // Clears earlier messages, so that the text checked below can only come from the second
        // click. The row still reads as settled, so the button has to find out from the database
        // that the settlement is gone.
        ts.messages().clear();
        l.SB_DetalheClick();
        EXPECT_EQ(ts.screens().opened().size(), abertas) << "no empty detail";
        EXPECT_EQ(ts.messages().lastText(), u"Invoice Aberta Sem Liquidação"_s);
    });
}

// Without right 21 the Excel button refuses.
TEST_F(InvoiceRelatTest, ExcelNeedsRight21)
{
    // Grants the rights again without 21; the test depends on this replacing the set given in
    // SetUp.
    ts.grantRights({7});
    auto f = filtro();
    f->DateEdit1->setDateText(u"01/03/2026"_s);
    f->DateEdit2->setDateText(u"31/03/2026"_s);
    pesquisa(*f, [&](TF_InvoiceRelatProcura& l) {
        l.FormShow();
        l.SB_ExcelClick();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (21)"_s);
        // The refusal comes before a file is named, and the button stays usable.
        EXPECT_TRUE(l.ArquivoExcel.isEmpty());
        EXPECT_TRUE(l.SB_Excel->isEnabled());
    });
}

// The workbook read back: the heads in red, the 14 headings of row 6 in blue,
// one row per invoice from row 7, both stand-by spellings as "STAND BY", the
// rate only above 0; a failed export gives the button back.
TEST_F(InvoiceRelatTest, TheWorkbookReadBack)
{
    auto f = filtro();
    // January to April covers the six invoices, so that the workbook holds both settled ones and
    // both stand-by spellings.
    f->DateEdit1->setDateText(u"01/01/2026"_s);
    f->DateEdit2->setDateText(u"30/04/2026"_s);
    f->RG_Ordenar->setItemIndex(0);
    QString arquivo;
    pesquisa(*f, [&](TF_InvoiceRelatProcura& l) {
        l.FormShow();
        // Leaves the cursor on the last row on purpose: an export that started from the current
        // row would write only AG-5.
        relat().last();
        l.SB_ExcelClick();
        // Copied out because the list exists only while pesquisa() runs, and the file is read
        // afterwards.
        arquivo = l.ArquivoExcel;
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.ProgressBar1->value(), 0);
        EXPECT_EQ(relat().recNo(), 0);

        const QString bloqueado = ts.folder() + u"/bloqueado"_s;
        // Opening for writing creates an ordinary file, empty once closed. A folder cannot be made
        // beneath a file, so the path set below forces the export to fail on whichever platform
        // the test runs.
        QFile ocupa(bloqueado);
        ASSERT_TRUE(ocupa.open(QIODevice::WriteOnly));
        ocupa.close();
        // Changed only after the first export, whose workbook is the one read back below.
        ts.session().settings().setValue(u"paths/export"_s, bloqueado + u"/sub"_s);
        ts.messages().clear();
        l.SB_ExcelClick();
        EXPECT_EQ(ts.messages().lastText(), u"Erro ao gerar EXCEL\rUm arquivo ocupa o nome da pasta.\r"_s + bloqueado + u"/sub"_s);
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        // After a failed export the grid must again be joined to the report's data source, or the
        // list would stay blank.
        EXPECT_EQ(l.DBGrid1->dataSource(), &ts.session().inv().DS_InvRelat);
    });
    ASSERT_FALSE(arquivo.isEmpty());
    const QJsonObject look = testsupport::workbookLook(arquivo);
    const QJsonObject cells = look.value(u"cells"_s).toObject();
    // Looks a cell up by its address. An absent cell gives an empty object, whose value reads as
    // null, so the null checks below accept a cell that is empty or not written.
    const auto cel = [&](const QString& a) { return cells.value(a).toObject(); };
    EXPECT_EQ(cel(u"A1"_s).value(u"value"_s).toString(), u"Invoice - Relatório"_s);
    EXPECT_EQ(cel(u"A2"_s).value(u"value"_s).toString(), u"Filtro: 01/01/2026 Até 30/04/2026"_s);
    for (const char* a : {"A1", "A2", "A3", "A4"}) {
        EXPECT_EQ(cel(QString::fromUtf8(a)).value(u"colour"_s).toString(), u"FF0000"_s) << a;
        EXPECT_TRUE(cel(QString::fromUtf8(a)).value(u"bold"_s).toBool()) << a;
    }
    const QStringList titulos{u"Invoice"_s, u"Data"_s, u"Valor"_s, u"MD"_s, u"."_s, u"Nota"_s,
                              u"Agente (Invoices)"_s, u"Status"_s, u"Ref Master"_s, u"Saída"_s, u"Numero Doc."_s,
                              u"Situação"_s, u"Pagamento"_s, u"Taxa"_s};
    // The column letter is counted from A: c = 0 gives A6 and c = 13 gives N6.
    for (int c = 0; c < 14; ++c) {
        const QJsonObject h = cel(QChar(u'A' + c) + u"6"_s);
        EXPECT_EQ(h.value(u"value"_s).toString(), titulos[c]);
        EXPECT_EQ(h.value(u"colour"_s).toString(), u"0000FF"_s);
    }
    // Six invoices from row 7 end at row 12; the empty A13 shows that nothing follows them.
    EXPECT_EQ(cel(u"A12"_s).value(u"value"_s).toString(), u"AG-5"_s);
    EXPECT_TRUE(cel(u"A13"_s).value(u"value"_s).toVariant().isNull());
    // Row 7 on: 26/00001, 26/00002, 26/00006, AG-3, AG-4, AG-5.
    EXPECT_EQ(cel(u"A7"_s).value(u"value"_s).toString(), u"26/00001"_s);
    EXPECT_EQ(cel(u"H7"_s).value(u"value"_s).toString(), u"APROVADO"_s);
    // Row 8 is invoice 2, stored as "STANDY BY"; row 10 is AG-3, stored as "STAND BY". The
    // workbook writes one spelling for both.
    EXPECT_EQ(cel(u"H8"_s).value(u"value"_s).toString(), u"STAND BY"_s);
    EXPECT_EQ(cel(u"H10"_s).value(u"value"_s).toString(), u"STAND BY"_s);
    EXPECT_EQ(cel(u"I7"_s).value(u"value"_s).toString(), u"26/00010-T"_s);
    EXPECT_EQ(cel(u"J7"_s).value(u"value"_s).toString(), u"01/03/2026"_s);
    // 26/00006 settled at rate 0: no rate; AG-5 at 1,5.
    EXPECT_EQ(cel(u"L9"_s).value(u"value"_s).toString(), u"Liquidada Total"_s);
    EXPECT_TRUE(cel(u"N9"_s).value(u"value"_s).toVariant().isNull());
    EXPECT_DOUBLE_EQ(cel(u"N12"_s).value(u"value"_s).toDouble(), 1.5);
    EXPECT_EQ(cel(u"M12"_s).value(u"value"_s).toString(), u"02/04/2026"_s);
    // Row 11 is AG-4: a negative total keeps its sign and is written as a number.
    EXPECT_DOUBLE_EQ(cel(u"C11"_s).value(u"value"_s).toDouble(), -40);
}

// Invoices tied in the order by agent or by settlement date come by their
// key, however they were stored and whatever their dates.
TEST_F(InvoiceRelatTest, InvoicesTiedInTheOrderComeByTheirKey)
{
    // Of agent 1, the later key stored first and issued first; both settled
    // on 12/03, as invoice 6.
    invoice(31, "26/00031", {2026, 3, 2}, "T", "truck", "APROVADO", 1, 1, "DEBIT", 10, 1);
    // With invoice 31, this makes key order differ from the others. For agent 1, emission date
    // would give 31, 1, 5, 21 and invoice number 1, 21, 31, 5, while the key gives 1, 5, 21, 31.
    invoice(21, "26/00021", {2026, 3, 25}, "T", "truck", "APROVADO", 1, 1, "DEBIT", 10, 1);
    // The settlement of 31 is stored before that of 21 too, so the order of storing cannot produce
    // the expected result in the second case.
    liquidacao(61, {2026, 3, 12}, 31, 1);
    liquidacao(60, {2026, 3, 12}, 21, 1);
    const struct {
        int ordem;
        int data;
        // The tied invoices only, as one unbroken run; the list may hold others around them, such
        // as 2 and 3 in the order by agent.
        QList<int> empatadas;
    } casos[] = {
        {2, FiltroInvoiceRelat::Emissao, {1, 5, 21, 31}},
        {3, FiltroInvoiceRelat::Liquidacao, {6, 21, 31}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ordem);
        FiltroInvoiceRelat f = periodo();
        f.ordem = c.ordem;
        f.data = c.data;
        const QList<int> codigos = lista(f);
        const qsizetype primeira = codigos.indexOf(c.empatadas.front());
        // Stops before the slice below is taken from -1, which is what indexOf gives when the
        // first tied invoice is not listed.
        ASSERT_GE(primeira, 0);
        EXPECT_EQ(codigos.mid(primeira, c.empatadas.size()), c.empatadas);
        // The same statement, built again in a query that is not opened, must count as many rows
        // as were listed: 6 in the first case and 3 in the second.
        db::Query q(&conn());
        MontaPesquisaInvoiceRelat(f, q);
        EXPECT_EQ(db::countRows(q), codigos.size());
    }
}
