// The goods lines of a process: the checks before a line is saved, the totals
// written into the process row and shown, the NCM codes of a line, the
// history under the master or the process, the callers' guards and the
// read-only view of a deleted house; on both engines.
#include "support/Fault.h"
#include "support/HistoryProbe.h"
#include "support/TestSession.h"

#include "data/U_DM_Serv.h"
#include "history/HistoryService.h"
#include "lookups/U_ChamaMercPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/RadioGroup.h"
#include "data/U_DM_Cad1.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_TruckMercadoria.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ui::DBNavigator;

namespace {

// The fixture's clock is fixed on this day, so a saved line's Itt_UsuData can be compared with an
// exact date instead of today's.
const QDate kDiaMercadoria(2026, 5, 6);

// The history's own service, with the change lists it was asked to show.
class HistoricoMercadoria : public history::Servico {
public:
    // One entry per call, the three arguments joined by blanks, as in "20 U_TruckMercadoria
    // REF-20". The length of the list therefore also tells how often the history was opened.
    QStringList mostrados;
    void MostraAlteracoesMaster(QWidget&, const QString& codigo, const QString& unit,
                                const QString& referencia) override
    {
        mostrados << codigo + u" "_s + unit + u" "_s + referencia;
    }
};

// Before each test, SetUp builds one master, three processes of different types and the lookup
// tables. A test then opens a process in the shared qyServ query, registers a handler for the
// goods screen and calls the same entry function the editors call; the handler drives the screen
// while it is open. Results are read back with fresh SQL where the stored row matters, and from
// the shared queries or the labels where the display matters.
class TruckMercadoriaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ts.loginStores();
        ts.fixClock(QDateTime(kDiaMercadoria, QTime(14, 30, 15)));
        // This name is what the tests expect in Itt_Usuario and Nct_Usuario; the test code never
        // sets those columns itself.
        ts.session().constantes().ENome = u"MARIA"_s;
        // The third currency is inactive, so a list of two symbols in the combo shows that the
        // filter works and not merely that the table was read.
        for (const auto& [codigo, sigla, inativa] :
             {std::tuple{1, "R$", false}, std::tuple{2, "US$", false}, std::tuple{3, "LB", true}})
            conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Nome, Mo_Inativo) VALUES (:c, :s, :s, :i)"_s,
                        {{u"c"_s, codigo}, {u"s"_s, QString::fromUtf8(sigla)}, {u"i"_s, inativa}});
        // An edit of house 10 is expected under this code and this reference, while processes 20
        // and 30 keep history under their own code and Sv_Referencia.
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster) VALUES (7, '26/00007')"_s);
        // A trucking house of master 7, a service and a dispatch process.
        for (const auto& [codigo, tipo] : {std::pair{10, "truck"}, std::pair{20, "serv"}, std::pair{30, "desp"}})
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_TipoParam, Sv_Referencia, Sv_CodMaster) "
                        "VALUES (:c, :t, :r, 7)"_s,
                        {{u"c"_s, codigo}, {u"t"_s, QString::fromUtf8(tipo)}, {u"r"_s, u"REF-%1"_s.arg(codigo)}});
        conn().exec(u"INSERT INTO Mercadoria (Mc_Codigo, Mc_CodItem, Mc_Nome) VALUES (1, '84715010', 'PORTATEIS')"_s);
        // Goods without a code can be found by name only. They feed the refusal of an empty NCM.
        conn().exec(u"INSERT INTO Mercadoria (Mc_Codigo, Mc_CodItem, Mc_Nome) VALUES (2, NULL, 'SEM CODIGO')"_s);
        // The key (1) and the item code ('12') differ on purpose: a stored 12 shows that the line
        // takes the item code and not the key.
        conn().exec(u"INSERT INTO Embalagem (Em_Codigo, Em_CodItem, Em_Nome) VALUES (1, '12', 'CAIXA')"_s);
        db::Query& master = ts.session().truck().qyMaster;
        master.close();
        master.SQL = QStringList{u"SELECT * from S_TruckMaster"_s, u"where Mat_Codigo = 7"_s};
        master.open();
        // The service keeps a pointer to a member of the fixture, so TearDown has to take it out
        // again before the fixture is destroyed.
        history::install(&historico);
    }
    void TearDown() override { history::install(nullptr); }

    db::Connection& conn() { return ts.session().connection(); }
    db::Query& itens() { return ts.session().truck().qyItens; }
    db::Query& servico() { return ts.session().serv().qyServ; }

    // The entry function receives no process code: it works on whatever row qyServ has open. This
    // must therefore run before AbreMercadoriasHouse, and calling it again replaces the process.
    void abreProcesso(int codigo)
    {
        db::Query& s = servico();
        s.close();
        s.SQL = QStringList{u"SELECT * from S_Servico"_s, u"where Sv_Codigo = :pp1"_s};
        s.paramByName(u"pp1"_s).setAsInteger(codigo);
        s.open();
    }

    // Opens the goods of process `codigo` through the editors' button and
    // runs `passo` on the screen.
    void tela(int codigo, const std::function<void(TF_TruckMercadoria&)>& passo)
    {
        abreProcesso(codigo);
        // The expectations of a test sit inside the handler. Without this flag a screen that never
        // opened would skip them all and the test would still pass.
        bool rodou = false;
        ts.screens().add<TF_TruckMercadoria>([&](TF_TruckMercadoria& f) {
            rodou = true;
            passo(f);
            return 0;
        });
        QWidget dono;
        EXPECT_TRUE(AbreMercadoriasHouse(dono));
        EXPECT_TRUE(rodou);
    }

    // Goes through the real navigator button, so the screen's own handlers and refusals run, which
    // a direct call on the query would bypass.
    static void clica(TF_TruckMercadoria& f, DBNavigator::Button b) { f.DBNavigator1->button(b)->click(); }

    // Starts a new line or edits the current one, sets `campos`, posts; the
    // message the post showed, empty when it saved.
    QString grava(TF_TruckMercadoria& f, DBNavigator::Button inicio, const QVariantMap& campos)
    {
        // A refused post leaves the line open, so a caller expecting a message must cancel before
        // it starts another line. QVariantMap iterates in key order: the fields are set
        // alphabetically (Itt_Item, Itt_MoedaFOB, Itt_ValorFOB), not in the order written in the
        // test.
        clica(f, inicio);
        for (auto it = campos.begin(); it != campos.end(); ++it)
            itens().fieldByName(it.key()).setValue(it.value());
        // Cleared after the fields are set, so that a message from the starting click is not taken
        // for the answer of the post.
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        return ts.messages().count() ? ts.messages().shown().back().text : QString();
    }

    // Asks the database directly, so it sees what was stored and not what a query of the screen
    // still holds in memory.
    QVariant valor(const QString& sql) { return conn().scalar(sql); }

    // The NCM lookup answering with the goods found by `texto` (by name when
    // `porNome`).
    void escolheMercadoria(const QString& texto, bool porNome = false)
    {
        // Queues one answer for the next lookup, so it must be called before the button that opens
        // it. The text may be the start of a code: "8471" finds 84715010.
        ts.screens().add<TF_ChamaMercPre>([texto, porNome](TF_ChamaMercPre& l) {
            l.RG_Pesquisar->setItemIndex(porNome ? 1 : 0);
            l.EditNome->setText(texto);
            l.SB_OKClick();
            return l.result();
        });
    }

    // The texts come back in the order they were written, limited to the entries of this screen's
    // unit.
    QStringList memos() { return testsupport::memosHistorico(conn(), u"S_ChangeMaster"_s, u"U_TruckMercadoria"_s); }

    testsupport::TestSession ts;
    HistoricoMercadoria historico;
};

TEST_F(TruckMercadoriaTest, PostChecksRunInOrderAndAZeroValueLosesItsCurrency)
{
    // The refused cases build on each other to prove the order of the checks. The first lacks both
    // item and FOB currency and must name the item; the second adds the item, lacks both
    // currencies and must name FOB; the third adds the FOB currency and must name CIF; the fourth
    // has both, but different ones.
    struct Case {
        const char* nome;
        QVariantMap campos;
        QString mensagem; // empty: saved
        // The currencies expected in the stored row. An empty QVariant stands for NULL, which is
        // also what a currency given without a value must become.
        QVariant moedaFob, moedaCif;
    };
    const Case cases[] = {
        {"no item first", {{u"Itt_ValorFOB"_s, 100.0}}, u"Necessário Item"_s, {}, {}},
        {"FOB without currency",
         {{u"Itt_Item"_s, u"1"_s}, {u"Itt_ValorFOB"_s, 100.0}, {u"Itt_ValorCIF"_s, 50.0}},
         u"Necessário Moeda FOB"_s, {}, {}},
        {"CIF without currency",
         {{u"Itt_Item"_s, u"1"_s}, {u"Itt_ValorFOB"_s, 100.0}, {u"Itt_MoedaFOB"_s, 1}, {u"Itt_ValorCIF"_s, 50.0}},
         u"Necessário Moeda CIF"_s, {}, {}},
        {"two currencies",
         {{u"Itt_Item"_s, u"1"_s},
          {u"Itt_ValorFOB"_s, 100.0},
          {u"Itt_MoedaFOB"_s, 1},
          {u"Itt_ValorCIF"_s, 50.0},
          {u"Itt_MoedaCIF"_s, 2}},
         u"Moedas diferentes. CIF/FOB"_s, {}, {}},
        {"CIF 0 drops its currency",
         {{u"Itt_Item"_s, u"1"_s},
          {u"Itt_ValorFOB"_s, 100.0},
          {u"Itt_MoedaFOB"_s, 1},
          {u"Itt_ValorCIF"_s, 0.0},
          {u"Itt_MoedaCIF"_s, 2}},
         {}, 1, {}},
        {"one currency for both",
         {{u"Itt_Item"_s, u"2"_s},
          {u"Itt_ValorFOB"_s, 100.0},
          {u"Itt_MoedaFOB"_s, 2},
          {u"Itt_ValorCIF"_s, 120.0},
          {u"Itt_MoedaCIF"_s, 2}},
         {}, 2, 2},
        {"no values, no currencies",
         {{u"Itt_Item"_s, u"3"_s}, {u"Itt_MoedaFOB"_s, 1}, {u"Itt_MoedaCIF"_s, 1}}, {}, {}, {}},
    };
    tela(10, [&](TF_TruckMercadoria& f) {
        // Only the active currencies are offered, by symbol.
        ASSERT_EQ(f.DBL_MoedaFOB->count(), 2);
        EXPECT_EQ(f.DBL_MoedaFOB->itemText(0), u"R$"_s);
        EXPECT_EQ(f.DBL_MoedaFOB->itemText(1), u"US$"_s);
        // No line to edit yet.
        clica(f, DBNavigator::nbEdit);
        EXPECT_EQ(ts.messages().shown().back().text, u"Não tem Registro selecionado"_s);
        EXPECT_EQ(itens().state(), db::DsState::Browse);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.nome);
            EXPECT_EQ(grava(f, DBNavigator::nbInsert, c.campos), c.mensagem);
            if (!c.mensagem.isEmpty()) {
                EXPECT_EQ(ts.messages().shown().back().kind, ui::mkInformation);
                EXPECT_EQ(itens().state(), db::DsState::Insert) << "left open for correction";
                EXPECT_FALSE(f.DBGrid1->isEnabled());
                // The refused insert is still open and would make the next nbInsert be refused in
                // its turn, so it has to be cancelled before the loop goes on.
                clica(f, DBNavigator::nbCancel);
                continue;
            }
            EXPECT_TRUE(f.DBGrid1->isEnabled());
            const QString item = c.campos.value(u"Itt_Item"_s).toString();
            // After a save the screen makes the first line current, which need not be the one just
            // saved. The row is looked up by its item number, different in each saved case.
            db::Query q(&conn());
            q.SQL = QStringList{u"SELECT * from S_TruckItens where Itt_Item = :i"_s};
            q.paramByName(u"i"_s).setValue(item);
            q.open();
            // A fatal assertion inside a lambda leaves only the lambda; the checks after tela()
            // still run.
            ASSERT_FALSE(q.isEmpty());
            EXPECT_EQ(q.fieldByName(u"Itt_CodHouse"_s).asInteger(), 10);
            // toInt() gives 0 for NULL as well as for a real 0, so the two NULL checks below are
            // needed to tell a dropped currency from a zero one.
            EXPECT_EQ(q.fieldByName(u"Itt_MoedaFOB"_s).value().toInt(), c.moedaFob.toInt());
            EXPECT_EQ(q.fieldByName(u"Itt_MoedaCIF"_s).isNull(), c.moedaCif.isNull());
            EXPECT_EQ(q.fieldByName(u"Itt_MoedaFOB"_s).isNull(), c.moedaFob.isNull());
            EXPECT_EQ(q.fieldByName(u"Itt_Usuario"_s).asString(), u"MARIA"_s);
            EXPECT_EQ(q.fieldByName(u"Itt_UsuData"_s).asDate(), kDiaMercadoria);
        }
        // Four of the seven cases were refused and cancelled, which leaves three lines.
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckItens"_s).toInt(), 3);
        // An insert while a line is open, or an edit with no line, is refused.
        clica(f, DBNavigator::nbEdit);
        ts.messages().clear();
        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(ts.messages().shown().back().text, u"Tabela no Modo Editar ou Incluir."_s);
        clica(f, DBNavigator::nbCancel);
    });
    // Only an edit writes history; these were all inserts.
    EXPECT_TRUE(memos().isEmpty());
}

TEST_F(TruckMercadoriaTest, EverySaveAndDeleteWritesTheSumsIntoTheProcessAndNoLineLeavesThemEmpty)
{
    // Reads the stored columns and keeps NULL as an empty QVariant, because a process without
    // lines must have empty sums and not zeros.
    auto somas = [&] {
        db::Query q(&conn());
        q.SQL = QStringList{u"SELECT Sv_NrVol, Sv_PesoLiquido, Sv_Peso, Sv_Cubagem FROM S_Servico WHERE Sv_Codigo = 10"_s};
        q.open();
        QVariantList out;
        for (int i = 0; i < 4; ++i)
            out << (q.field(i).isNull() ? QVariant() : QVariant(q.field(i).asFloat()));
        return out;
    };
    tela(10, [&](TF_TruckMercadoria& f) {
        EXPECT_EQ(grava(f, DBNavigator::nbInsert,
                        {{u"Itt_Item"_s, u"2"_s},
                         {u"Itt_Volume"_s, 3},
                         {u"Itt_PesoLiquido"_s, 2.0},
                         {u"Itt_PesoBruto"_s, 4.5},
                         {u"Itt_Cubagem"_s, 0.75}}),
                  QString());
        EXPECT_EQ(somas(), (QVariantList{3.0, 2.0, 4.5, 0.75}));
        // The sums are taken over both lines: volume 3 + 2 = 5 and gross weight 4.5 + 10.5 = 15.
        EXPECT_EQ(grava(f, DBNavigator::nbInsert,
                        {{u"Itt_Item"_s, u"1"_s}, {u"Itt_Volume"_s, 2}, {u"Itt_PesoBruto"_s, 10.5}}),
                  QString());
        // Net weight and cubage of the new line are empty: they count as 0.
        EXPECT_EQ(somas(), (QVariantList{5.0, 2.0, 15.0, 0.75}));
        // The process query the editor holds shows the new sums too.
        EXPECT_EQ(servico().fieldByName(u"Sv_Peso"_s).asFloat(), 15.0);
        // The new sums must not leave the process query in edit mode, since AbreMercadoriasHouse
        // refuses a process that is being edited.
        EXPECT_EQ(servico().state(), db::DsState::Browse);
        EXPECT_EQ(itens().recNo(), 0) << "the first line is current after a save";
        // pItem shows the number of lines, not the item number of the current one. The weight
        // labels use a decimal comma, three decimals and a trailing blank.
        EXPECT_EQ(f.pItem->text(), u"2"_s);
        EXPECT_EQ(f.pBruto->text(), u"15,000 "_s);
        EXPECT_EQ(f.pVol->text(), u"5"_s);

        // The current line is item 1, which had no cubage, so 0.25 is added to the 0.75 of item 2
        // and gives 1.0. Had item 2 been edited, the sum would be 0.25.
        EXPECT_EQ(grava(f, DBNavigator::nbEdit, {{u"Itt_Cubagem"_s, 0.25}}), QString());
        EXPECT_EQ(somas(), (QVariantList{5.0, 2.0, 15.0, 1.0}));
        ts.messages().clear();
        clica(f, DBNavigator::nbDelete);
        EXPECT_EQ(ts.messages().count(), 0) << "a delete asks nothing";
        // Item 1 is gone with its 2 volumes, 10.5 gross and 0.25 cubage; what remains is exactly
        // item 2.
        EXPECT_EQ(somas(), (QVariantList{3.0, 2.0, 4.5, 0.75}));
        clica(f, DBNavigator::nbDelete);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckItens"_s).toInt(), 0);
        // With no line left the stored columns go back to NULL, while the labels below show a
        // formatted zero.
        EXPECT_EQ(somas(), (QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}));
        EXPECT_EQ(f.pItem->text(), u"0"_s);
        EXPECT_EQ(f.pBruto->text(), u"0,000 "_s);
    });
}

TEST_F(TruckMercadoriaTest, AProcessRowThatCannotBeWrittenTakesTheLineBackWithIt)
{
    tela(10, [&](TF_TruckMercadoria& f) {
        // The line goes into S_TruckItens and its sums into S_Servico. Making only the second
        // write fail shows whether both belong to one transaction.
        testsupport::injectFault(conn(), u"S_Servico"_s, u"UPDATE"_s);
        grava(f, DBNavigator::nbInsert, {{u"Itt_Item"_s, u"1"_s}, {u"Itt_Volume"_s, 4}});
        // back() needs at least one message, so an empty list has to stop the block here.
        ASSERT_GE(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().shown().back().text.startsWith(u"Erro na comunicação com o Servidor."_s));
        // Had the line been committed on its own, it would stay here with a volume of 4 that the
        // process does not count.
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckItens"_s).toInt(), 0);
        EXPECT_TRUE(valor(u"SELECT Sv_NrVol FROM S_Servico WHERE Sv_Codigo = 10"_s).isNull());
        testsupport::removeFault(conn(), u"S_Servico"_s, u"UPDATE"_s);
    });
}

TEST_F(TruckMercadoriaTest, TotalsShowNoSumForMixedCurrenciesAndListTheInvoices)
{
    tela(10, [&](TF_TruckMercadoria& f) {
        const QVariantMap linhas[] = {
            {{u"Itt_Item"_s, u"1"_s}, {u"Itt_ValorFOB"_s, 100.0}, {u"Itt_MoedaFOB"_s, 1}, {u"Itt_Fatura"_s, u"A"_s}},
            {{u"Itt_Item"_s, u"2"_s}, {u"Itt_ValorFOB"_s, 50.0}, {u"Itt_MoedaFOB"_s, 2}},
            {{u"Itt_Item"_s, u"3"_s},
             {u"Itt_ValorCIF"_s, 1234.5},
             {u"Itt_MoedaCIF"_s, 2},
             {u"Itt_Fatura"_s, u"C"_s},
             {u"Itt_PesoLiquido"_s, 1.2345}},
        };
        for (const QVariantMap& l : linhas)
            ASSERT_EQ(grava(f, DBNavigator::nbInsert, l), QString());
        // 100 R$ and 50 US$ cannot be added, so both the amount and the symbol stay blank and the
        // notice names the column. CIF is judged apart and still shows its sum.
        EXPECT_EQ(f.pFob->text(), QString());
        EXPECT_EQ(f.pFobMd->text(), QString());
        EXPECT_EQ(f.M_Aviso->toPlainText(), u"Moeda Diferente FOB"_s);
        EXPECT_EQ(f.pCif->text(), u"1.234,50 "_s);
        EXPECT_EQ(f.pCifMd->text(), u"US$"_s);
        EXPECT_EQ(f.pNF->text(), u"A/C/"_s);
        EXPECT_EQ(f.pNF->toolTip(), u"A/C/"_s);
        EXPECT_EQ(f.pItem->text(), u"3"_s);
        // The stored 1.2345 is shown with three decimals and rounds up to 1,235.
        EXPECT_EQ(f.pLiqui->text(), u"1,235 "_s);

        // With the second line in the first one's currency the FOB adds up.
        itens().locate(u"Itt_Item"_s, {u"2"_s});
        // Now both FOB lines are in R$: 100 + 50 = 150, and the notice must disappear instead of
        // staying from the previous total.
        ASSERT_EQ(grava(f, DBNavigator::nbEdit, {{u"Itt_MoedaFOB"_s, 1}}), QString());
        EXPECT_EQ(f.M_Aviso->toPlainText(), QString());
        EXPECT_EQ(f.pFob->text(), u"150,00 "_s);
        EXPECT_EQ(f.pFobMd->text(), u"R$"_s);
    });
}

TEST_F(TruckMercadoriaTest, NcmCodesOfALine)
{
    tela(10, [&](TF_TruckMercadoria& f) {
        ts.messages().clear();
        f.SB_PegaNCM->click();
        EXPECT_EQ(ts.messages().shown().back().text, u"Necessário Item"_s) << "no goods line yet";
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_EQ(f.SB_PegaNCM->text(), u"Incluir NCM"_s);

        grava(f, DBNavigator::nbInsert, {{u"Itt_Item"_s, u"1"_s}});
        grava(f, DBNavigator::nbInsert, {{u"Itt_Item"_s, u"2"_s}});
        ASSERT_EQ(itens().fieldByName(u"Itt_Item"_s).asString(), u"2"_s) << "a new line goes before the current one";

        // Item 2 is the current line, so this code belongs to it; item 1 has none until the step
        // further down.
        escolheMercadoria(u"8471"_s);
        f.SB_PegaNCM->click();
        EXPECT_EQ(valor(u"SELECT Nct_NCM FROM S_TruckNCM"_s).toString(), u"84715010"_s);
        EXPECT_EQ(valor(u"SELECT Nct_Usuario FROM S_TruckNCM"_s).toString(), u"MARIA"_s);
        EXPECT_EQ(f.L_Tot->text(), u"1"_s);

        struct Recusa {
            const char* nome;
            QString texto;
            bool porNome;
        };
        // Goods without a code get the same message as a repeated code. Both are found by the
        // lookup, so the refusal comes from the goods screen after the choice, as an error and not
        // as an information.
        for (const Recusa& r : {Recusa{"same code on the line", u"84715010"_s, false},
                                Recusa{"empty code", u"SEM"_s, true}}) {
            SCOPED_TRACE(r.nome);
            escolheMercadoria(r.texto, r.porNome);
            ts.messages().clear();
            f.SB_PegaNCM->click();
            ASSERT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().shown().back().text, u"NCM já cadastrado neste Item"_s);
            EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
            EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckNCM"_s).toInt(), 1);
        }

        // The same code on the other line is taken.
        f.SB_ProximoClick();
        // L_Tot counts the codes of the current line and must follow the move to the other line,
        // although the table still holds one code.
        EXPECT_EQ(f.L_Tot->text(), u"0"_s);
        escolheMercadoria(u"84715010"_s);
        f.SB_PegaNCM->click();
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckNCM"_s).toInt(), 2);
        EXPECT_EQ(f.L_Tot->text(), u"1"_s);

        // Not while a line is open; the lookup is not even shown.
        clica(f, DBNavigator::nbEdit);
        for (QToolButton* b : {f.SB_PegaNCM, f.SB_CancNCM}) {
            ts.messages().clear();
            b->click();
            EXPECT_EQ(ts.messages().shown().back().text, u"Tabela no Modo Editar ou Incluir."_s);
        }
        EXPECT_EQ(ts.screens().pending(), 0);
        clica(f, DBNavigator::nbCancel);

        // Removes the current line's code only: the table goes from two codes to one, the one
        // given to the other line, and the label drops to 0.
        f.SB_CancNCM->click();
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckNCM"_s).toInt(), 1);
        EXPECT_EQ(f.L_Tot->text(), u"0"_s);
        ts.messages().clear();
        f.SB_CancNCM->click();
        EXPECT_EQ(ts.messages().shown().back().text, u"Necessário NCM"_s);

        // A deleted line leaves its codes where they are.
        clica(f, DBNavigator::nbDelete);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckItens"_s).toInt(), 1);
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckNCM"_s).toInt(), 1);

        // Ctrl+Delete is swallowed in both grids.
        QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
        // Called through QObject, where eventFilter is public; being virtual, it still reaches the
        // screen's override. A true result means the key goes no further to the grid.
        EXPECT_TRUE(static_cast<QObject&>(f).eventFilter(f.DBGrid1, &del));
        EXPECT_TRUE(static_cast<QObject&>(f).eventFilter(f.DBGrid2, &del));
    });
    // Each change of the codes is three lines under the master's code.
    EXPECT_EQ(memos(), (QStringList{u"Incluir NCM:\n84715010\nPORTATEIS"_s, u"Incluir NCM:\n84715010\nPORTATEIS"_s,
                                    u"Apagar NCM:\n84715010\n"_s}));
    // The screen was opened on house 10, so any row written under the house's own code would be
    // counted here.
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_ChangeMaster WHERE Cha_CodPai <> 7"_s).toInt(), 0);
}

TEST_F(TruckMercadoriaTest, EditsAreKeptUnderTheMasterOfAHouseAndUnderAServiceOrDispatchProcess)
{
    // registro is the code the history must be kept under. For house 10 that is its master, 7; for
    // the service and the dispatch process it is the process itself.
    struct Case {
        int processo;
        int registro;
        QString referencia;
    };
    for (const Case& c : {Case{10, 7, u"26/00007"_s}, Case{20, 20, u"REF-20"_s}, Case{30, 30, u"REF-30"_s}}) {
        SCOPED_TRACE(c.processo);
        // The three passes share one table; without this the memos of the earlier process would
        // show up in the list compared below.
        conn().exec(u"DELETE FROM S_ChangeMaster"_s);
        tela(c.processo, [&](TF_TruckMercadoria& f) {
            grava(f, DBNavigator::nbInsert, {{u"Itt_Item"_s, u"1"_s}, {u"Itt_PesoBruto"_s, 10.0}});
            EXPECT_EQ(grava(f, DBNavigator::nbEdit, {{u"Itt_PesoBruto"_s, 12.5}}), QString());
            // Only the description changes. It is not reported as OLD/NEW: the save writes the
            // "Sem Alteração" entry and then the text itself, line break included.
            grava(f, DBNavigator::nbEdit, {{u"Itt_Descricao"_s, u"linha 1\nlinha 2"_s}});
            escolheMercadoria(u"8471"_s);
            f.SB_PegaNCM->click();
            f.SB_Change->click();
        });
        // value() gives an empty string when nothing was recorded, so a history that was not
        // opened fails the comparison instead of reading outside the list.
        EXPECT_EQ(historico.mostrados.value(historico.mostrados.size() - 1),
                  u"%1 U_TruckMercadoria %2"_s.arg(c.registro).arg(c.referencia));
        // The insert leaves no entry. The weight edit gives one, the description edit two and the
        // NCM one, which makes the four counted below.
        EXPECT_EQ(memos(), (QStringList{u"[Peso Bruto (Kgs)] OLD: 10,000   NEW: 12,500"_s,
                                        u"*** Salvar Sem Alteração"_s, u"linha 1\nlinha 2"_s,
                                        u"Incluir NCM:\n84715010\nPORTATEIS"_s}));
        EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_ChangeMaster WHERE Cha_CodPai = %1"_s.arg(c.registro)).toInt(), 4);
        conn().exec(u"DELETE FROM S_TruckItens"_s);
        conn().exec(u"DELETE FROM S_TruckNCM"_s);
    }
}

TEST_F(TruckMercadoriaTest, AFailedPostLeavesNoHistory)
{
    tela(20, [&](TF_TruckMercadoria& f) {
        grava(f, DBNavigator::nbInsert, {{u"Itt_Item"_s, u"1"_s}, {u"Itt_Volume"_s, 1}});
        // Set after the insert, so the line exists and only the later edit fails. That edit
        // changes a volume and a description, both of which would leave history if it were saved.
        testsupport::injectFault(conn(), u"S_TruckItens"_s, u"UPDATE"_s);
        grava(f, DBNavigator::nbEdit, {{u"Itt_Volume"_s, 2}, {u"Itt_Descricao"_s, u"nova"_s}});
        ASSERT_GE(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
        testsupport::removeFault(conn(), u"S_TruckItens"_s, u"UPDATE"_s);
    });
    EXPECT_TRUE(memos().isEmpty());
    EXPECT_EQ(valor(u"SELECT Itt_Volume FROM S_TruckItens"_s).toDouble(), 1.0);
    // The sum keeps the volume of the stored line, 1, and not the 2 that was refused.
    EXPECT_EQ(valor(u"SELECT Sv_NrVol FROM S_Servico WHERE Sv_Codigo = 20"_s).toDouble(), 1.0);
}

TEST_F(TruckMercadoriaTest, NavigationPackagingAndTheHistoryList)
{
    abreProcesso(20);
    ts.screens().add<TF_TruckMercadoria>([&](TF_TruckMercadoria& f) {
        for (const char* item : {"1", "2"})
            grava(f, DBNavigator::nbInsert, {{u"Itt_Item"_s, QString::fromLatin1(item)}});
        struct Passo {
            void (TF_TruckMercadoria::*clique)();
            QString mensagem;
            int linha;
        };
        // On two lines, a step beyond the edge first stays where it is without a message, as the
        // second SB_ProximoClick shows. Going back, the third SB_AnteriorClick is the one that
        // reports the first record. SB_PrimeiroClick and SB_UltimoClick report at once.
        const Passo passos[] = {
            {&TF_TruckMercadoria::SB_PrimeiroClick, u"Primeiro Registro."_s, 0},
            {&TF_TruckMercadoria::SB_ProximoClick, QString(), 1},
            {&TF_TruckMercadoria::SB_ProximoClick, QString(), 1},
            {&TF_TruckMercadoria::SB_UltimoClick, u"Último Registro."_s, 1},
            {&TF_TruckMercadoria::SB_AnteriorClick, QString(), 0},
            {&TF_TruckMercadoria::SB_AnteriorClick, QString(), 0},
            {&TF_TruckMercadoria::SB_AnteriorClick, u"Primeiro Registro."_s, 0},
        };
        for (const Passo& p : passos) {
            ts.messages().clear();
            (f.*p.clique)();
            EXPECT_EQ(ts.messages().count() ? ts.messages().shown().back().text : QString(), p.mensagem);
            EXPECT_EQ(itens().recNo(), p.linha);
        }

        ts.messages().clear();
        // The packaging button works the other way round from the NCM buttons: it fills fields of
        // the line, so it wants the line open and refuses while browsing.
        f.SB_Embalagem->click();
        EXPECT_EQ(ts.messages().shown().back().text, u"Tabela no modo Visualizar."_s);
        clica(f, DBNavigator::nbEdit);
        ts.messages().clear();
        f.SB_ProximoClick();
        EXPECT_EQ(ts.messages().shown().back().text, u"Tabela no Modo Editar ou Incluir."_s);
        EXPECT_EQ(itens().recNo(), 0);
        // Packaging is chosen in the same lookup form as the goods, told apart here by its title.
        ts.screens().add<TF_ChamaMercPre>([](TF_ChamaMercPre& l) {
            EXPECT_EQ(l.windowTitle(), u"Embalagem"_s);
            l.EditNome->setText(u"12"_s);
            l.SB_OKClick();
            return l.result();
        });
        f.SB_Embalagem->click();
        clica(f, DBNavigator::nbPost);
        // Item 2, the last one inserted, was the current line, so the packaging must be found
        // there.
        EXPECT_EQ(valor(u"SELECT Itt_EmbalCod FROM S_TruckItens WHERE Itt_Item = '2'"_s).toInt(), 12);
        EXPECT_EQ(valor(u"SELECT Itt_EmbalNome FROM S_TruckItens WHERE Itt_Item = '2'"_s).toString(), u"CAIXA"_s);

        f.SB_Change->click();
        EXPECT_EQ(f.GB_Dimensao->title(), u"Dimensão (M)"_s);
        return 0;
    });
    QWidget dono;
    AbreMercadoriasHouse(dono);
    // A single entry means the history was opened once. It also proves that the handler ran to its
    // end, since this test does not go through tela().
    EXPECT_EQ(historico.mostrados, QStringList{u"20 U_TruckMercadoria REF-20"_s});
}

TEST_F(TruckMercadoriaTest, TheEditorsButtonWantsASavedProcessBeingBrowsed)
{
    QWidget dono;
    servico().close();
    EXPECT_FALSE(AbreMercadoriasHouse(dono));
    EXPECT_EQ(ts.messages().shown().back().text, u"Não tem Registro selecionado"_s);
    abreProcesso(10);
    servico().edit();
    EXPECT_FALSE(AbreMercadoriasHouse(dono));
    EXPECT_EQ(ts.messages().shown().back().text, u"Tabela no Modo Editar ou Incluir."_s);
    servico().cancel();
    // Neither refusal may open the goods screen, not even for a moment.
    EXPECT_TRUE(ts.screens().opened().isEmpty());
}

TEST_F(TruckMercadoriaTest, TheDeletedHouseIsOnlyShownAndNothingIsWritten)
{
    // House 40 exists only among the deleted ones, while its lines and codes are still in the
    // normal tables. Its stored volume, 9, agrees with the lines, 4 + 5.
    conn().exec(u"INSERT INTO S_ServicoDel (Sv_Codigo, Sv_TipoParam, Sv_NrVol) VALUES (40, 'truck', 9)"_s);
    conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Item, Itt_Volume, Itt_Fatura) "
                "VALUES (1, 40, '1', 4, 'NF1')"_s);
    conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_Item, Itt_Volume) VALUES (2, 40, '2', 5)"_s);
    conn().exec(u"INSERT INTO S_TruckNCM (Nct_Codigo, Nct_CodItem, Nct_NCM) VALUES (1, 1, '84715010')"_s);
    ts.screens().add<TF_TruckMercadoria>([&](TF_TruckMercadoria& f) {
        // The list type is written out because the navigator and the tool buttons are different
        // classes, from which the compiler could not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{f.DBNavigator1, f.SB_Change, f.SB_PegaNCM, f.SB_CancNCM,
                                                          f.SB_Embalagem})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_EQ(itens().recordCount(), 2);
        EXPECT_EQ(f.L_Tot->text(), u"1"_s);
        EXPECT_EQ(f.pVol->text(), u"9"_s);
        EXPECT_EQ(f.pNF->text(), u"NF1/"_s);
        // Whatever reaches the hidden controls changes nothing.
        for (DBNavigator::Button b : {DBNavigator::nbInsert, DBNavigator::nbEdit, DBNavigator::nbDelete}) {
            // Qt's click() works on a hidden button too, so hiding alone would not stop the
            // action; the handlers themselves must refuse.
            clica(f, b);
            EXPECT_EQ(itens().state(), db::DsState::Browse);
        }
        for (QToolButton* b : {f.SB_PegaNCM, f.SB_CancNCM, f.SB_Embalagem, f.SB_Change})
            b->click();
        EXPECT_EQ(ts.screens().pending(), 0);
        // Moving between lines stays possible in the read-only view, and the code count follows:
        // the first line has one code, the second none.
        f.SB_ProximoClick();
        EXPECT_EQ(itens().recNo(), 1);
        EXPECT_EQ(f.L_Tot->text(), u"0"_s);
        return 0;
    });
    QWidget dono;
    AbreMercadoriasHouseApagada(dono, 40);
    // The view gets the code as an argument and must not open the deleted house in qyServ, where
    // the editors would take it for a live process.
    EXPECT_FALSE(servico().active());
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckItens"_s).toInt(), 2);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_TruckNCM"_s).toInt(), 1);
    EXPECT_EQ(valor(u"SELECT Sv_NrVol FROM S_ServicoDel"_s).toDouble(), 9.0);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_Servico WHERE Sv_Codigo = 40"_s).toInt(), 0);
    EXPECT_EQ(valor(u"SELECT COUNT(*) FROM S_ChangeMaster"_s).toInt(), 0);
    // The messages were not cleared in this test, so this covers the clicks on the hidden controls
    // as well: they are ignored silently.
    EXPECT_TRUE(ts.messages().shown().empty());
}

} // namespace
