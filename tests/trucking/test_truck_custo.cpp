// The costs of a trucking master: the opener that creates the one cost row,
// the rights and the close date at Editar, the fixed names and the class
// buttons, the currency and side a typed value suggests with its entry
// stamp, the wipe of an emptied slot, the save's refusals and the edit
// guard, and the close question; on both engines.
#include "support/CustoPgto.h"
#include "support/Fault.h"
#include "support/Grupos.h"
#include "support/ModuleTest.h"

#include "custo/U_CustoTxPgto.h"
#include "custo/U_CustoTxPgto_New.h"
#include "data/U_DM_Geral.h"
#include "bank/U_CustoBcoPgto.h"
#include "platform/text/Rounding.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_FornecedorPre.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "session/U_MensagemGeral.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"
#include "trucking/U_TruckCusto.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The clock stands one day after the login date set in the fixture (6 May against 5 May 2026), so
// a check can tell which of the two a stamp took: entry stamps expect the 5th, payment and
// cancellation dates the 6th.
const QDateTime kAgora(QDate(2026, 5, 6), QTime(14, 30, 15));
// Slot n has its name at index n - 1, so slot 3 is PEDAGIO and slot 4 TERMINAL. The save's
// messages quote these names, so a change here must follow into the expected texts.
const char* const kFixos[] = {"FRETE",    "AD VALOREM", "PEDAGIO",       "TERMINAL",
                              "ESTADIA",  "AJUDANTE",   "RETIRADA CNTR", "FRETE ADICIONAL"};

// Common ground for the tests below: one master per trip direction, three currencies, and helpers
// that put the session's queries on a row before the screen is built. The screen and the tests
// work on the same query objects, so a test can read the edit buffer while the screen is open.
class TruckCustoTest : public testsupport::ModuleTest {
protected:
    // The base set-up comes first, because everything after it goes through the session and the
    // connection. No cost row is made here, since several tests depend on the table starting
    // empty.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        // The login date is held as dd/mm/yyyy text and is deliberately not the clock's day.
        c.EDataServ = u"05/05/2026"_s;
        // Tests start without rights; each one grants by number what it needs, so a refusal can be
        // provoked simply by granting nothing.
        ts.grantRights({});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_TipoExpImp) VALUES (7, '25/7', 'imp')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_TipoExpImp) VALUES (8, '25/8', 'exp')"_s);
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_TipoExpImp) VALUES (9, '25/9', 'nac')"_s);
        // Code 1 is foreign and active, 2 is local and active, 3 is foreign and inactive. Code 2
        // is therefore the one a slot can be given as the local active currency, and the list of
        // active currencies has two entries.
        moeda(1, u"USD"_s, false, false);
        moeda(2, u"R$"_s, true, false);
        moeda(3, u"EUR"_s, false, true);
    }

    void moeda(int codigo, const QString& sigla, bool local, bool inativa)
    {
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (:c, :s, :l, :i)"_s,
                    {{u"c"_s, codigo}, {u"s"_s, sigla}, {u"l"_s, local}, {u"i"_s, inativa}});
    }

    // Hands out the session's own query by reference, not a copy. Its state and its unsaved values
    // are those of the screen.
    db::Query& custo() { return ts.session().truck().qyCusMas; }
    // Builds the column name from slot and suffix: campo(9, "Md") is Cum_Tx9Md. It reads the
    // current row's buffer, so edits not yet posted show up; le() reads what the table holds.
    db::Field campo(int n, const char* sufixo)
    {
        return custo().fieldByName(u"Cum_Tx"_s + QString::number(n) + QLatin1String(sufixo));
    }
    // Reads stored data past the query's buffer. Callers leave out the WHERE on S_CustoMaster,
    // which works only while the table has a single row.
    QVariant le(const QString& sql) { return conn().scalar(sql); }

    // The screen on the cost row of `master` (stored with `colunas` when given),
    // as the opener leaves it.
    void abreCusto(int master, const QString& colunas = {}, const QString& valores = {})
    {
        // The master is opened before the cost row so that both queries stand on the same trip
        // when the screen is built.
        reopen(ts.session().truck().qyMaster, u"select * from S_TruckMaster where Mat_Codigo = %1"_s.arg(master));
        // The master's code serves as the row's own code as well, so a second call with columns
        // for the same master needs the earlier row deleted first. Without columns nothing is
        // inserted, and the query may come up empty.
        if (!colunas.isEmpty())
            conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster, %1) VALUES (%2, %2, %3)"_s.arg(
                colunas, QString::number(master), valores));
        // Reopened after the insert; a result read earlier would not contain the new row.
        reopen(custo(), u"select * from S_CustoMaster where Cum_CodMaster = %1"_s.arg(master));
    }

    // Opens the screen on the cost row and runs `passo` with it shown.
    template <class F>
    void naTela(const QString& direcao, F passo)
    {
        TF_TruckCusto f;
        // The direction is set before the screen is shown, so it is in place for whatever the
        // opening reads from it.
        f.EditExpImp = direcao;
        f.show();
        passo(f);
        // A step may end in the middle of an edit. Cancelling here keeps the shared query from
        // carrying that edit into the next round, and it means that whatever a test reads from the
        // table after naTela was really posted by the step.
        if (custo().state() == db::DsState::Edit)
            f.SB_CancelarClick();
    }
};

// The opener creates the row with only the master's code the first time and
// finds it the second; the screen it shows inserts nothing.
TEST_F(TruckCustoTest, OpenerCreatesTheRowOnceAndTheScreenNever)
{
    reopen(ts.session().truck().qyMaster, u"select * from S_TruckMaster where Mat_Codigo = 7"_s);
    QWidget owner;
    owner.setWindowTitle(u"Truck"_s);
    // The first round finds no cost row and the second finds the one left by the first; the same
    // expectations hold in both, the count of one included.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        // The handler stands in for the user: it runs when the opener shows the screen, checks it
        // and returns the modal result. A fresh one is needed for each opening.
        ts.screens().add<TF_TruckCusto>([&](TF_TruckCusto& f) {
            EXPECT_EQ(f.windowTitle(), u"Truck - Custos Master"_s);
            EXPECT_EQ(f.EditExpImp, u"imp"_s);
            EXPECT_EQ(f.parentWidget(), &owner);
            EXPECT_EQ(f.PageControl1->currentWidget(), f.TS_Valor);
            return 0;
        });
        // The opener reports success even though the screen itself returned 0, and it closes the
        // cost query behind it.
        EXPECT_TRUE(AbreCustosMaster(owner));
        EXPECT_FALSE(custo().active());
        EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_CustoMaster"_s).toInt(), 1);
    }
    EXPECT_EQ(le(u"SELECT Cum_CodMaster FROM S_CustoMaster"_s).toInt(), 7);
    EXPECT_GT(le(u"SELECT Cum_Codigo FROM S_CustoMaster"_s).toInt(), 0);
    // The fixed names reach the row through Editar, not through its creation, so a row merely
    // opened still has them null, as it has the user stamp.
    EXPECT_TRUE(le(u"SELECT Cum_Tx1Nome FROM S_CustoMaster"_s).isNull());
    EXPECT_TRUE(le(u"SELECT Cum_Usuario FROM S_CustoMaster"_s).isNull());

    // Another master, no row: the screen on an empty query still inserts nothing.
    abreCusto(8);
    // The count stays at the one row of master 7; master 8 gets none, because only the opener
    // inserts.
    naTela(u"exp"_s, [](TF_TruckCusto&) {});
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_CustoMaster"_s).toInt(), 1);
}

// A closed or audited master: without the right Editar stops after the date
// and rights messages; with it the close date is announced and values,
// currencies and sides stay disabled in every slot.
TEST_F(TruckCustoTest, ClosedOrAuditedMasterNeedsItsRight)
{
    // The column to fill in the cost sheet, the right that overrides it, and the notice expected
    // with its date.
    struct Case {
        const char* coluna;
        int direito;
        const char* aviso;
    };
    const Case cases[] = {{"Cs_Finaliza", 30, "Finalização Financeira: 10/03/2025"},
                          {"Cs_Auditoria", 40, "Auditoria: 10/03/2025"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direito);
        // The sheet of the previous round goes first, so each round has just one of the two dates
        // set.
        conn().exec(u"DELETE FROM S_CostSheet"_s);
        // The column name has to be put into the text, while the date is bound as a parameter.
        conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, %1) VALUES (1, 7, :d)"_s.arg(
                        QLatin1String(c.coluna)),
                    {{u"d"_s, QDate(2025, 3, 10)}});
        abreCusto(7);
        // Only the first round inserts the row; the second finds it still there. The value 5 gives
        // slot 9 an unpaid amount, so the slots are not all empty.
        if (custo().isEmpty()) {
            conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster, Cum_Tx9VlrOri) VALUES (70, 7, 5)"_s);
            abreCusto(7);
        }
        // Rights are withdrawn again, or the second round would start with the right granted in
        // the first.
        ts.grantRights({});
        naTela(u"imp"_s, [&](TF_TruckCusto& f) {
            // Cleared just before the click, so the list compared below holds only what Editar
            // said.
            ts.messages().clear();
            f.SB_EditarClick();
            // The order matters: the date is announced first and the missing right second. The
            // refusal leaves the row browsing and the buttons as they were.
            EXPECT_EQ(textos(),
                      (QStringList{QString::fromUtf8(c.aviso),
                                   u"Necessário autorização. (%1)"_s.arg(c.direito)}));
            EXPECT_EQ(custo().state(), db::DsState::Browse);
            EXPECT_TRUE(f.SB_Editar->isEnabled());
            EXPECT_FALSE(f.SB_Gravar->isEnabled());

            ts.grantRights({c.direito});
            ts.messages().clear();
            f.SB_EditarClick();
            EXPECT_EQ(custo().state(), db::DsState::Edit);
            // Only the financial close locks the slots. With right 30 a second notice follows (two
            // spaces before its date) and value, currency and side are disabled; on the audited
            // master, right 40 gives one notice and all three stay enabled.
            const bool fechado = c.direito == 30;
            QStringList esperadas{QString::fromUtf8(c.aviso)};
            if (fechado)
                esperadas << u"Finalização Financeira:  10/03/2025"_s;
            EXPECT_EQ(textos(), esperadas);
            // Slots are numbered from 1 up to and including Slots; index 0 of Tx is not a slot.
            for (int n = 1; n <= TF_TruckCusto::Slots; ++n) {
                const TF_TruckCusto::Slot& s = f.Tx[n];
                EXPECT_EQ(s.DBETx->isEnabled(), !fechado) << n;
                EXPECT_EQ(s.DBMoeda->isEnabled(), !fechado) << n;
                EXPECT_EQ(s.DBComboBox->isEnabled(), !fechado) << n;
            }
        });
    }
}

// Every Editar writes the installation's names into the fixed slots, keeping
// their stored class; the free slots' names are typed in upper case, or in
// accounting mode picked only through their class button.
// The slot pages' groups: the cancellations and the document numbers.
TEST_F(TruckCustoTest, TheCancellationsAndDocumentNumbersStandUnderTheirCaptions)
{
    abreCusto(7);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) { testsupport::confereGruposCusto(f); });
}

// Slot 1 starts as 'OUTRO' with class 44 and slot 9 as 'LIVRE'. After Editar slot 1 reads FRETE
// but still has class 44, and slot 9 is untouched.
TEST_F(TruckCustoTest, FixedNamesAndTheAccountingMode)
{
    for (const bool contabil : {true, false}) {
        SCOPED_TRACE(contabil);
        // The mode is a text setting, "True" or "False", and is set before the screen is built.
        ts.session().constantes().EdTaxaContabil = contabil ? u"True"_s : u"False"_s;
        // Without this the second round would insert another row for master 7.
        conn().exec(u"DELETE FROM S_CustoMaster"_s);
        abreCusto(7, u"Cum_Tx1Nome, Cum_Tx1CodClasse, Cum_Tx9Nome"_s, u"'OUTRO', 44, 'LIVRE'"_s);
        naTela(u"imp"_s, [&](TF_TruckCusto& f) {
            f.SB_EditarClick();
            // Slots 1 to 8 behave the same in both modes: name read-only, class button hidden.
            for (int n = 1; n <= 8; ++n) {
                EXPECT_EQ(campo(n, "Nome").asString(), QString::fromUtf8(kFixos[n - 1]));
                EXPECT_TRUE(f.Tx[n].DBEditNomeTx->isReadOnly()) << n;
                EXPECT_TRUE(f.Tx[n].SB_PegaCodTx->isHidden()) << n;
            }
            EXPECT_EQ(campo(1, "CodClasse").asInteger(), 44);
            EXPECT_EQ(campo(9, "Nome").asString(), u"LIVRE"_s);
            // In the free slots, 9 to 14, typing and picking exclude each other: the name is
            // read-only exactly when the class button is offered. isHidden is asked because it
            // reflects an explicit hide, whereas isVisible would also be false for a control on a
            // tab page not in front.
            for (int n = 9; n <= 14; ++n) {
                EXPECT_EQ(f.Tx[n].DBEditNomeTx->isReadOnly(), contabil) << n;
                EXPECT_EQ(f.Tx[n].SB_PegaCodTx->isHidden(), !contabil) << n;
            }
            if (!contabil) {
                // The upper-casing is checked in the field's buffer, before any save.
                f.Tx[10].DBEditNomeTx->setText(u"escolta"_s);
                EXPECT_EQ(campo(10, "Nome").asString(), u"ESCOLTA"_s);
            }
        });
    }
}

// A value typed into a slot without currency or side gets the local active
// currency and the side of the trip's direction on leaving the edit; the
// value stamps the user and the login date. Set ones stay.
TEST_F(TruckCustoTest, TypedValueSuggestsCurrencyAndSideAndStampsTheEntry)
{
    struct Case {
        int master;
        const char* direcao;
        const char* lado;
    };
    // Only an import suggests COLLECT; export and national trips both suggest PREPAID.
    const Case cases[] = {{7, "imp", "COLLECT"}, {8, "exp", "PREPAID"}, {9, "nac", "PREPAID"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direcao);
        // Slot 10 already has USD and PREPAID, slot 9 has neither. The pair shows that a
        // suggestion fills gaps only: slot 9 gets currency 2 while slot 10 keeps 1, and on the
        // import trip slot 10 keeps PREPAID although COLLECT would be suggested.
        abreCusto(c.master, u"Cum_Tx10Md, Cum_Tx10Pgto"_s, u"1, 'PREPAID'"_s);
        naTela(QString::fromUtf8(c.direcao), [&](TF_TruckCusto& f) {
            f.SB_EditarClick();
            for (int n : {9, 10}) {
                ui::DBEdit* e = f.Tx[n].DBETx;
                e->setFocus();
                e->setText(u"150"_s);
                // Setting a line edit's text from code does not emit textEdited, which Qt keeps
                // for the user's typing. Both signals are therefore emitted by hand, in the order
                // a user causes them: the typing first, then leaving the field.
                emit e->textEdited(e->text());
                emit e->editingFinished();
                // The stamp is given to both slots, including the one whose currency and side were
                // already set.
                EXPECT_EQ(campo(n, "OriUsu").asString(), u"MARIA"_s);
                EXPECT_EQ(campo(n, "OriDt").asDate(), QDate(2026, 5, 5)) << "the login date";
            }
            EXPECT_EQ(campo(9, "Md").asInteger(), 2);
            EXPECT_EQ(campo(9, "Pgto").asString(), QString::fromUtf8(c.lado));
            EXPECT_EQ(campo(10, "Md").asInteger(), 1);
            EXPECT_EQ(campo(10, "Pgto").asString(), u"PREPAID"_s);
            // USD and R$; the inactive EUR is left out of the choice.
            EXPECT_EQ(f.Tx[9].DBMoeda->count(), 2) << "active currencies only";
        });
    }
}

// A slot whose value was cleared loses what belonged to the value and keeps
// its entry stamps, document, due date and class; the row is stamped.
TEST_F(TruckCustoTest, SavingAnEmptiedSlotWipesItsValueFields)
{
    // Slot 11 is filled in all the columns the save has to tell apart: those that describe the
    // value, which go with it, and those that must survive it.
    abreCusto(7,
              u"Cum_Tx11Nome, Cum_Tx11VlrOri, Cum_Tx11Md, Cum_Tx11Pgto, Cum_Tx11Status, Cum_Tx11FoCod, "
              u"Cum_Tx11FoNom, Cum_Tx11Taxa, Cum_Tx11OriUsu, Cum_Tx11OriDt, Cum_Tx11NrDoc, Cum_Tx11Vencto, "
              u"Cum_Tx11CodClasse"_s,
              u"'ESCOLTA', 80, 1, 'PREPAID', 'APROVADO', 5, 'TRANSP', 5.1, 'ANA', '2026-01-02', 'NF1', "
              u"'2026-02-03', 12"_s);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        f.SB_EditarClick();
        // Zero counts as no value: the save leaves the column null, not 0.
        f.Tx[11].DBETx->setText(u"0"_s);
        f.SB_GravarClick();
        EXPECT_EQ(custo().state(), db::DsState::Browse);
        EXPECT_TRUE(f.SB_Editar->isEnabled());
        EXPECT_FALSE(f.SB_Gravar->isEnabled());
    });
    for (const char* vazio : {"Nome", "VlrOri", "Md", "Pgto", "Status", "FoCod", "FoNom", "Taxa"})
        EXPECT_TRUE(le(u"SELECT Cum_Tx11%1 FROM S_CustoMaster"_s.arg(QLatin1String(vazio))).isNull()) << vazio;
    // The stamp still names ANA, although MARIA typed the zero.
    EXPECT_EQ(le(u"SELECT Cum_Tx11OriUsu FROM S_CustoMaster"_s).toString(), u"ANA"_s);
    EXPECT_EQ(le(u"SELECT Cum_Tx11NrDoc FROM S_CustoMaster"_s).toString(), u"NF1"_s);
    EXPECT_EQ(le(u"SELECT Cum_Tx11CodClasse FROM S_CustoMaster"_s).toInt(), 12);
    EXPECT_EQ(le(u"SELECT Cum_Tx11Vencto FROM S_CustoMaster"_s).toDate(), QDate(2026, 2, 3));
    // Editar had written FRETE into slot 1. As that slot has no value, the save clears the name
    // again before the row reaches the table.
    EXPECT_TRUE(le(u"SELECT Cum_Tx1Nome FROM S_CustoMaster"_s).isNull()) << "a fixed name of an empty slot too";
    EXPECT_EQ(le(u"SELECT Cum_Usuario FROM S_CustoMaster"_s).toString(), u"MARIA"_s);
}

// The first failing slot alone is reported; the row stays in edit.
TEST_F(TruckCustoTest, SaveRefusesTheFirstIncompleteSlot)
{
    struct Case {
        const char* colunas;
        const char* valores;
        const char* mensagem;
    };
    // Each row shows one step of the check. Slot 12 lacks name, currency and side, and the name is
    // what gets reported; slot 13 has the same gaps and is not mentioned. Slot 3 has a side but no
    // currency, slot 4 a currency but no side. The fixed slots are named by the text Editar has
    // just written.
    const Case cases[] = {
        {"Cum_Tx12VlrOri, Cum_Tx13VlrOri", "5, 6", "Necessário Nome Tx 12"},
        {"Cum_Tx3VlrOri, Cum_Tx3Pgto", "5, 'COLLECT'", "Necessário Moeda  PEDAGIO"},
        {"Cum_Tx4VlrOri, Cum_Tx4Md", "5, 1", "Necessário Pagamento  TERMINAL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mensagem);
        conn().exec(u"DELETE FROM S_CustoMaster"_s);
        abreCusto(7, QString::fromUtf8(c.colunas), QString::fromUtf8(c.valores));
        naTela(u"imp"_s, [&](TF_TruckCusto& f) {
            f.SB_EditarClick();
            // Messages from Editar are dropped, so the comparison proves that the save gave one
            // message and no more.
            ts.messages().clear();
            f.SB_GravarClick();
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(custo().state(), db::DsState::Edit);
            EXPECT_TRUE(f.SB_Gravar->isEnabled());
        });
        // The user stamp is written only with a successful save, so null shows that nothing was
        // posted.
        EXPECT_TRUE(le(u"SELECT Cum_Usuario FROM S_CustoMaster"_s).isNull());
    }
}

// Another user's save since the row was read: the guard's message, nothing
// posted, still in edit.
TEST_F(TruckCustoTest, AnotherUsersSaveStopsTheSave)
{
    // The row is read with ANA's stamp of 10:00:00; that is the state the guard later compares
    // with the table.
    abreCusto(7, u"Cum_Usuario, Cum_UsuData, Cum_UsuHora"_s, u"'ANA', '2026-05-01', '2026-05-01 10:00:00'"_s);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        f.SB_EditarClick();
        // Written straight to the table behind the open edit. The query still holds ANA's stamp,
        // while the table now has another user and a time one second later.
        conn().exec(u"UPDATE S_CustoMaster SET Cum_Usuario = 'BETO', Cum_UsuHora = :h"_s,
                    {{u"h"_s, QDateTime(QDate(2026, 5, 1), QTime(10, 0, 1))}});
        ts.messages().clear();
        f.SB_GravarClick();
        // Checked with ASSERT because the next line reads the last message. It leaves only the
        // step's lambda; naTela still cancels the edit afterwards.
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().lastText().contains(u"BETO  01/05/2026  10:00:01"_s));
        EXPECT_EQ(custo().state(), db::DsState::Edit);
    });
    EXPECT_EQ(le(u"SELECT Cum_Usuario FROM S_CustoMaster"_s).toString(), u"BETO"_s);
    // The edit's buffer had FRETE in slot 1, so a null here shows that none of it went through.
    EXPECT_TRUE(le(u"SELECT Cum_Tx1Nome FROM S_CustoMaster"_s).isNull());
}

// Closing during an edit asks; No keeps the screen and the edit, Yes cancels.
TEST_F(TruckCustoTest, ClosingDuringAnEditAsks)
{
    abreCusto(7, u"Cum_Tx9Nome"_s, u"'LIVRE'"_s);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        // Asked first while browsing, to show that the question depends on the edit and not on
        // closing as such.
        EXPECT_TRUE(f.FormCloseQuery()) << "browsing closes silently";
        EXPECT_EQ(ts.messages().count(), 0);
        f.SB_EditarClick();
        // Answers are queued before the call that asks, because the question is answered as soon
        // as it is shown.
        ts.messages().answer(ui::mrNo);
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
        EXPECT_EQ(custo().state(), db::DsState::Edit);
        ts.messages().answer(ui::mrYes);
        // Yes does more than allow the close: it cancels the edit, so the query is back to
        // browsing and Editar is available before the screen goes.
        EXPECT_TRUE(f.FormCloseQuery());
        EXPECT_EQ(custo().state(), db::DsState::Browse);
        EXPECT_TRUE(f.SB_Editar->isEnabled());
    });
    EXPECT_EQ(le(u"SELECT Cum_Tx1Nome FROM S_CustoMaster"_s).toString().isEmpty(), true);
}

// The supplier and class buttons do nothing while browsing.
TEST_F(TruckCustoTest, PicksRefuseWhileBrowsing)
{
    abreCusto(7, u"Cum_Tx9Nome"_s, u"'LIVRE'"_s);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        for (int vez = 0; vez < 2; ++vez) {
            ts.messages().clear();
            // The first round tries the supplier pick and the second the class pick; both give the
            // same message, and neither gets as far as opening a lookup.
            vez == 0 ? f.PegaFornecedorSlot(9) : f.PegaConceitoSlot(9);
            EXPECT_EQ(textos(), QStringList{u"Tabela no modo Visualizar."_s});
        }
        EXPECT_TRUE(ts.screens().opened().isEmpty());
    });
}

// While editing, the supplier comes from the supplier lookup and, in
// accounting mode, a free slot's name and class from the class picker; a
// picker closed without a choice changes nothing.
TEST_F(TruckCustoTest, SupplierAndClassPicksFillTheSlot)
{
    registraCadastros();
    conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Fantasia) VALUES (31, 'TRANSLOG')"_s);
    conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Modal, To_MblHbl) VALUES (55, 'ESCOLTA', 'TRUCK', 'Master')"_s);
    // The slot starts with a name and a class of its own, so the pick has to replace both, not
    // just fill blanks.
    abreCusto(7, u"Cum_Tx9Nome, Cum_Tx9CodClasse"_s, u"'LIVRE', 3"_s);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        f.SB_EditarClick();
        // Plays the user in the supplier lookup: checks that it was opened for suppliers, types
        // the beginning of the name and confirms. The result set by the confirmation is passed on
        // as the screen's own.
        ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) {
            EXPECT_EQ(c.windowTitle(), u"Fornecedor"_s);
            EXPECT_EQ(c.EditParam->text(), u"fornecedor"_s);
            c.EditNome->setText(u"TRANS"_s);
            c.SB_OKClick();
            return c.result();
        });
        f.PegaFornecedorSlot(9);
        // The code goes into the slot's field and the supplier's name appears in the edit beside
        // it.
        EXPECT_EQ(campo(9, "FoCod").asInteger(), 31);
        EXPECT_EQ(f.Tx[9].DBEditFoNom->text(), u"TRANSLOG"_s);

        // The picker is closed once without a choice and once accepted. The values below are those
        // after the accepted pick, taken from the one class inserted above, code 55.
        for (const int resposta : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
            ts.screens().add([resposta](QWidget&) { return resposta; });
            f.PegaConceitoSlot(9);
        }
        EXPECT_EQ(ts.screens().opened().last(), u"F_TxOutroClasseProcura"_s);
        EXPECT_EQ(campo(9, "Nome").asString(), u"ESCOLTA"_s);
        EXPECT_EQ(campo(9, "CodClasse").asInteger(), 55);

        // The supplier registration search is only shown: nothing comes back.
        ts.screens().add<TF_FornecedorPre>([](TF_FornecedorPre&) { return 0; });
        f.SB_ForneView->click();
        // Slot 9 still has supplier 31 after this search, because the button only shows the
        // screen.
        EXPECT_EQ(ts.screens().opened().last(), u"F_FornecedorPre"_s);
        EXPECT_EQ(campo(9, "FoCod").asInteger(), 31);
    });
}

// Opening: the observation's notice, the payment box's caption with the local
// symbol, the mode; Editar on a written-off slot tells so and goes on, and
// enables value, currency and side only where nothing was paid.
TEST_F(TruckCustoTest, OpeningCaptionsAndTheSpecialWriteOffNotice)
{
    // Slots 2 and 3 differ in what makes a payment: slot 2 has a payment date but no paid amount
    // (Reais), which is how a special write-off is stored; slot 3 has both, an ordinary payment.
    // The observation starts with blanks but has text, so its notice must show.
    abreCusto(7, u"Cum_Observacao, Cum_Tx2VlrOri, Cum_Tx2PgtoDt, Cum_Tx3VlrOri, Cum_Tx3Reais, Cum_Tx3PgtoDt"_s,
              u"'  ver', 10, '2026-01-05', 20, 60, '2026-01-06'"_s);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        EXPECT_FALSE(f.L_Obs->isHidden());
        EXPECT_FALSE(f.GB_Obs->isHidden());
        EXPECT_EQ(f.GB_Pgto->title(), u"Pgto Valor (R$)"_s);
        EXPECT_EQ(f.SB_DetalhePgto->text(), u"Detalhe Pgto"_s);
        EXPECT_EQ(f.StatusPanel[1]->text(), ts.session().truck().ModoCusMas);
        EXPECT_EQ(f.Tx[1].DBETaxa->displayFormat(), u"###,###,##0.0000000"_s);
        // The opening may have left messages; only those of Editar are wanted here.
        ts.messages().clear();
        f.SB_EditarClick();
        // Slot 2 alone causes the notice, and unlike a missing right it does not stop the edit.
        EXPECT_EQ(textos(), QStringList{u"Processo com Baixa Especial."_s});
        EXPECT_EQ(custo().state(), db::DsState::Edit);
        for (int n = 1; n <= 4; ++n) {
            // A payment date is enough to lock a slot, whether or not an amount was paid, so 2 and
            // 3 are locked while the empty slots 1 and 4 are free.
            const bool livre = n != 2 && n != 3;
            EXPECT_EQ(f.Tx[n].DBETx->isEnabled(), livre) << n;
            EXPECT_EQ(f.Tx[n].DBMoeda->isEnabled(), livre) << n;
            EXPECT_EQ(f.Tx[n].DBComboBox->isEnabled(), livre) << n;
        }
        for (int n = 1; n <= TF_TruckCusto::Slots; ++n) {
            // No payment box is enabled: slots 2 and 3 are already settled and the others have no
            // approved value to pay.
            EXPECT_FALSE(f.Tx[n].CB_Pgto->isEnabled()) << n;
            EXPECT_EQ(f.Tx[n].CB_Canc->isEnabled(), n == 2 || n == 3) << "a settled slot can be reopened";
        }
    });
    // An observation made only of blanks counts as empty, so both the notice and its box stay
    // hidden.
    abreCusto(8, u"Cum_Observacao"_s, u"'   '"_s);
    naTela(u"exp"_s, [&](TF_TruckCusto& f) {
        EXPECT_TRUE(f.L_Obs->isHidden());
        EXPECT_TRUE(f.GB_Obs->isHidden());
    });
}

// The editor's "Custos" button opens the costs of the master it shows, and
// refuses a master being edited.
TEST_F(TruckCustoTest, TheEditorsCostsButton)
{
    // The master is opened before the editor is created, since the editor shows the session's
    // current master.
    reopen(ts.session().truck().qyMaster, u"select * from S_TruckMaster where Mat_Codigo = 8"_s);
    TF_Truck editor;
    editor.show();
    // The button is looked up by its object name, so renaming it breaks this test at run time and
    // not when compiling. The ASSERT below keeps a failed lookup from being dereferenced.
    auto* botao = editor.findChild<QToolButton*>(u"SB_CusMas"_s);
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->text(), u"Custos"_s);
    ts.screens().add<TF_TruckCusto>([&](TF_TruckCusto& f) {
        EXPECT_EQ(f.windowTitle(), editor.windowTitle() + u" - Custos Master"_s);
        // The direction comes from the master's own column: master 8 is stored as 'exp'.
        EXPECT_EQ(f.EditExpImp, u"exp"_s);
        EXPECT_EQ(f.parentWidget(), &editor);
        return 0;
    });
    botao->click();
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_TruckCusto"_s});
    EXPECT_EQ(le(u"SELECT Cum_CodMaster FROM S_CustoMaster"_s).toInt(), 8);

    // The edit is started on the shared query directly; the button looks at the query's state,
    // whoever caused it.
    ts.session().truck().qyMaster.edit();
    ts.messages().clear();
    botao->click();
    EXPECT_EQ(textos(), QStringList{u"Tabela no Modo Editar ou Incluir."_s});
    // Still the one opening from the first click, so the refusal came before any screen.
    EXPECT_EQ(ts.screens().opened().size(), 1);
    // The session's query is taken out of edit before the editor goes out of scope.
    ts.session().truck().qyMaster.cancel();
}

// A post the server refuses: its message, nothing written, browsing again.
TEST_F(TruckCustoTest, ARefusedPostReturnsToBrowsing)
{
    abreCusto(7, u"Cum_Tx9Nome"_s, u"'LIVRE'"_s);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        // From here until the removal below, an UPDATE of this table fails on the server. The
        // screen's own checks all pass, so the save gets as far as the post.
        testsupport::injectFault(conn(), u"S_CustoMaster"_s, u"UPDATE"_s);
        f.SB_EditarClick();
        // The guard catches the failure and shows it as a message, so the test can go on and
        // inspect the state left behind.
        ui::runGuarded([&] { f.SB_GravarClick(); });
        EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError))
            << ts.messages().lastText().toStdString();
        // Unlike a refusal by the screen's own checks, which stays in edit, a post refused by the
        // server ends the edit and leaves no transaction open.
        EXPECT_EQ(custo().state(), db::DsState::Browse);
        EXPECT_TRUE(f.SB_Editar->isEnabled());
        EXPECT_FALSE(f.SB_Gravar->isEnabled());
        EXPECT_FALSE(conn().inTransaction());
        testsupport::removeFault(conn(), u"S_CustoMaster"_s, u"UPDATE"_s);
    });
    EXPECT_TRUE(le(u"SELECT Cum_Tx1Nome FROM S_CustoMaster"_s).isNull());
}

// ---------------------------------------------------------------- payments

// Three approved slots: 100 USD, 200 EUR and 50 in the local currency.
const char* const kPagaveis = "Cum_Tx1VlrOri, Cum_Tx1Md, Cum_Tx1Pgto, Cum_Tx1Status, "
                              "Cum_Tx2VlrOri, Cum_Tx2Md, Cum_Tx2Pgto, Cum_Tx2Status, "
                              "Cum_Tx3VlrOri, Cum_Tx3Md, Cum_Tx3Pgto, Cum_Tx3Status";
// Values in the order of the column list above, four to a slot: amount, currency, side, status. A
// mismatch between the two shifts every later column. Currency 3 is inactive and can still be
// paid, as inactivity only takes it out of the choice.
const char* const kPagaveisValores = "100, 1, 'COLLECT', 'APROVADO', 200, 3, 'COLLECT', 'APROVADO', "
                                     "50, 2, 'COLLECT', 'APROVADO'";

// Adds to the common ground the scripted answers of the rate and bank dialogs and readers for what
// a payment leaves in the tables.
class TruckCustoPgtoTest : public TruckCustoTest {
protected:
    // Queues the answer to one rate dialog. An empty rate means that the user gives the dialog up.
    void taxa(const QString& taxa, const QDate& data = {}) { testsupport::respondeTaxa(ts, taxa, data); }
    // Queues the answer to one bank dialog: with `posta` true it confirms the posting, otherwise
    // it gives up. `recebido`, when given, collects what the dialog was shown, so it must live
    // until the save has run.
    void banco(bool posta, QStringList* recebido = nullptr) { testsupport::respondeBanco(ts, posta, recebido); }
    // Reads the stored slot, not the screen's buffer, and counts on there being a single cost row.
    QVariant slotDb(int n, const char* sufixo)
    {
        return le(u"SELECT Cum_Tx%1%2 FROM S_CustoMaster"_s.arg(n).arg(QLatin1String(sufixo)));
    }
    int movimentos() { return le(u"SELECT COUNT(*) FROM CtaCorBco"_s).toInt(); }
};

// Each ticked slot is paid at its rate and date; local currency at rate 1
// with no dialog; a rate given up leaves its slot unpaid, ticked and out of
// the bank total; the bank dialog gets the total and the last confirmed date.
TEST_F(TruckCustoPgtoTest, TickedSlotsArePaidAtTheirRatesAndPostedToTheBank)
{
    struct Case {
        const char* nome;
        QList<int> marcados;
        QStringList taxas; // one per dialog, "" = given up
        QStringList banco; // total shown, total text, date text
        QList<int> pagos;
    };
    // The totals are the sums of value times rate: 100 x 5.12347 = 512.347 and 200 x 6.1 = 1220,
    // together 1732.347. The dialog shows this rounded, 1.732,35, but is handed the full figure.
    // With the local slot alone no rate dialog runs, so the date stays at its zero value,
    // 30/12/1899.
    const Case cases[] = {
        {"local alone", {3}, {}, {u"50,00 "_s, u"50"_s, u"30/12/1899"_s}, {3}},
        {"two currencies", {1, 2}, {u"5,12347"_s, u"6,1"_s}, {u"1.732,35 "_s, u"1732,347"_s, u"12/05/2026"_s}, {1, 2}},
        {"one given up", {1, 2}, {u""_s, u"6,1"_s}, {u"1.220,00 "_s, u"1220"_s, u"12/05/2026"_s}, {2}},
    };
    // Dates go by dialog, not by slot. When the first dialog is given up, its date of 10 May is
    // lost with it and the bank gets the 12th.
    const QDate datas[] = {QDate(2026, 5, 10), QDate(2026, 5, 12)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"DELETE FROM S_CustoMaster"_s);
        conn().exec(u"DELETE FROM CtaCorBco"_s);
        abreCusto(7, QString::fromUtf8(kPagaveis), QString::fromUtf8(kPagaveisValores));
        naTela(u"imp"_s, [&](TF_TruckCusto& f) {
            // The bank dialog's caption is built from this title plus " - Pagamento", so the title
            // has to be known.
            f.setWindowTitle(u"Truck - Custos Master"_s);
            f.SB_EditarClick();
            for (int n : c.marcados) {
                // Editar enables the box because the slot is approved and unpaid; ticking comes
                // after it for that reason.
                ASSERT_TRUE(f.Tx[n].CB_Pgto->isEnabled()) << n;
                f.Tx[n].CB_Pgto->click();
            }
            // Answers are queued in slot order, one for each foreign currency slot. The local slot
            // takes none.
            for (int i = 0; i < c.taxas.size(); ++i)
                taxa(c.taxas[i], datas[i]);
            QStringList recebido;
            banco(true, &recebido);
            f.SB_GravarClick();
            // Nothing left in the queue means that each prepared dialog was really asked for,
            // which the totals alone would not show for one given up.
            EXPECT_EQ(ts.screens().pending(), 0);
            EXPECT_EQ(recebido, QStringList{u"Truck - Custos Master - Pagamento"_s} + c.banco);
            EXPECT_EQ(custo().state(), db::DsState::Browse);
            if (c.pagos.contains(1)) {
                // The screen rounds to 512,35 while the table holds 512.347, as the unrounded
                // product below confirms.
                EXPECT_EQ(f.Tx[1].DBEReais->text(), u"512,35"_s);
            }
            for (int n : c.marcados)
                EXPECT_TRUE(f.Tx[n].CB_Pgto->isChecked()) << "ticks stay until the next Editar";
        });
        // One movement for the whole save, even when two slots were paid.
        EXPECT_EQ(movimentos(), 1);
        // All three slots are looked at, not only the ticked ones, so a payment written to the
        // wrong slot would be noticed.
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            if (!c.pagos.contains(n)) {
                EXPECT_TRUE(slotDb(n, "Reais").isNull());
                EXPECT_TRUE(slotDb(n, "PgtoDt").isNull());
                continue;
            }
            EXPECT_EQ(slotDb(n, "PgtoUsu").toString(), u"MARIA"_s);
            // Indexed by slot, with index 0 as a filler. Slots 1 and 2 take the rate and date of
            // their dialogs; slot 3, in local currency, takes rate 1 and the clock's date.
            const double taxas[] = {0, 5.12347, 6.1, 1};
            const QDate pagos[] = {{}, datas[0], datas[1], kAgora.date()};
            EXPECT_DOUBLE_EQ(slotDb(n, "Taxa").toDouble(), taxas[n]);
            EXPECT_DOUBLE_EQ(slotDb(n, "Reais").toDouble(), slotDb(n, "VlrOri").toDouble() * taxas[n]);
            EXPECT_EQ(slotDb(n, "PgtoDt").toDate(), pagos[n]);
        }
    }
    EXPECT_DOUBLE_EQ(100 * 5.12347, 512.347);
}

// The bank posting given up stops the save in edit with nothing written; a
// post the server refuses after the bank confirmed takes the movement back.
TEST_F(TruckCustoPgtoTest, BankPostingAndSlotPostAreOneUnit)
{
    abreCusto(7, QString::fromUtf8(kPagaveis), QString::fromUtf8(kPagaveisValores));
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        f.SB_EditarClick();
        f.Tx[3].CB_Pgto->click();
        // Forgets screens opened so far, so the list checked below can contain only the bank
        // dialog. The local slot needs no rate dialog.
        ts.screens().clear();
        banco(false);
        f.SB_GravarClick();
        // Giving up is the user's decision, not an error: the edit and the tick are kept, so the
        // next save can try the payment again.
        EXPECT_EQ(custo().state(), db::DsState::Edit);
        EXPECT_TRUE(f.SB_Gravar->isEnabled());
        EXPECT_TRUE(f.Tx[3].CB_Pgto->isChecked());
        EXPECT_EQ(f.Parar, u"Cancela"_s);
        EXPECT_EQ(ts.screens().opened(), QStringList{u"F_CustoBcoPgto"_s});
        EXPECT_FALSE(conn().inTransaction());

        // Continues in the same edit with the box still ticked. This time the bank confirms, and
        // it is the post of the cost row after it that fails.
        testsupport::injectFault(conn(), u"S_CustoMaster"_s, u"UPDATE"_s);
        banco(true);
        ui::runGuarded([&] { f.SB_GravarClick(); });
        testsupport::removeFault(conn(), u"S_CustoMaster"_s, u"UPDATE"_s);
        EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError));
        EXPECT_EQ(custo().state(), db::DsState::Browse);
        EXPECT_FALSE(conn().inTransaction());
    });
    // The bank had confirmed in the second attempt, so zero movements shows that its record was
    // undone together with the failed post.
    EXPECT_EQ(movimentos(), 0);
    EXPECT_TRUE(slotDb(3, "Reais").isNull());
    EXPECT_TRUE(slotDb(3, "PgtoDt").isNull());
    EXPECT_TRUE(le(u"SELECT Cum_Usuario FROM S_CustoMaster"_s).isNull());
}

// Editar enables payment boxes of approved unpaid slots, status combos of
// slots with an unpaid value and cancel boxes of paid slots; a ticked cancel
// box asks with OK and No, and OK reopens the slot keeping what it was.
TEST_F(TruckCustoPgtoTest, CancellingAPaymentReopensTheSlot)
{
    // Slot 1 is paid, slot 2 has an unpaid value still on STAND BY, and slot 3 is empty: one slot
    // for each outcome of the enabling rules.
    abreCusto(7,
              u"Cum_Tx1VlrOri, Cum_Tx1Md, Cum_Tx1Pgto, Cum_Tx1Status, Cum_Tx1Reais, Cum_Tx1Taxa, Cum_Tx1PgtoDt, "
              u"Cum_Tx1PgtoUsu, Cum_Tx1FoNom, Cum_Tx2VlrOri, Cum_Tx2Md, Cum_Tx2Pgto, Cum_Tx2Status"_s,
              u"100, 1, 'COLLECT', 'APROVADO', 512, 5.12, '2026-04-01', 'ANA', 'TRANSP', 20, 2, 'PREPAID', "
              u"'STAND BY'"_s);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        f.SB_EditarClick();
        for (int n = 1; n <= 3; ++n) {
            // No box is enabled for three different reasons: slot 1 is already paid, slot 2 is not
            // approved, slot 3 has nothing to pay.
            EXPECT_FALSE(f.Tx[n].CB_Pgto->isEnabled()) << n;
            EXPECT_EQ(f.Tx[n].CB_Canc->isEnabled(), n == 1) << n;
            EXPECT_EQ(f.Tx[n].DBCBStatus->isEnabled(), n == 2) << n;
        }
        f.Tx[1].CB_Canc->setChecked(true);
        ts.messages().clear();
        // After No the edit goes on and the box stays ticked, so the second save below asks the
        // same question again without a new tick.
        ts.messages().answer(ui::mrNo);
        f.SB_GravarClick();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_EQ(ts.messages().lastText(), u"Pagamento Selecionado\r\rDeseja Cancelar?"_s);
        // The question offers OK and No, so the answer that agrees is mrOk, not mrYes.
        EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::OkNo);
        EXPECT_EQ(custo().state(), db::DsState::Edit);
        ts.messages().answer(ui::mrOk);
        f.SB_GravarClick();
        EXPECT_EQ(custo().state(), db::DsState::Browse);
        EXPECT_FALSE(f.Tx[1].CB_Canc->isChecked());
    });
    // Only the four payment fields are emptied. Value, currency, side, approval and supplier stay,
    // which leaves the slot ready to be paid again.
    for (const char* vazio : {"Reais", "Taxa", "PgtoDt", "PgtoUsu"})
        EXPECT_TRUE(slotDb(1, vazio).isNull()) << vazio;
    EXPECT_DOUBLE_EQ(slotDb(1, "VlrOri").toDouble(), 100);
    EXPECT_EQ(slotDb(1, "Md").toInt(), 1);
    EXPECT_EQ(slotDb(1, "Pgto").toString(), u"COLLECT"_s);
    EXPECT_EQ(slotDb(1, "Status").toString(), u"APROVADO"_s);
    EXPECT_EQ(slotDb(1, "FoNom").toString(), u"TRANSP"_s);
    // The cancellation leaves its own user and date, taken from the clock, in columns apart from
    // the payment's.
    EXPECT_EQ(slotDb(1, "CancUsu").toString(), u"MARIA"_s);
    EXPECT_EQ(slotDb(1, "CancDt").toDate(), kAgora.date());
    EXPECT_EQ(movimentos(), 0);
}

// A ticked slot without currency stops the payment with its name, unticked.
TEST_F(TruckCustoPgtoTest, ATickedSlotNeedsACurrency)
{
    abreCusto(7, QString::fromUtf8(kPagaveis), QString::fromUtf8(kPagaveisValores));
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        f.SB_EditarClick();
        // Ticked while the slot still has its currency; clearing the field afterwards creates the
        // state the payment has to catch.
        f.Tx[1].CB_Pgto->click();
        campo(1, "Md").clear();
        ts.messages().clear();
        // Called directly and not through the save, so the message is the payment's own wording,
        // with the slot's name in front.
        EXPECT_FALSE(f.PagaSlots());
        EXPECT_EQ(textos(), QStringList{u"FRETE - Necessário Moeda"_s});
        EXPECT_EQ(ts.messages().shown().back().kind, ui::mkError);
        // The tick is taken back, and no rate or bank dialog was opened before the check failed.
        EXPECT_FALSE(f.Tx[1].CB_Pgto->isChecked());
        EXPECT_TRUE(ts.screens().opened().isEmpty());
    });
}

// The special write-off asks one rate per foreign currency, marks every
// unpaid slot (the empty ones without a rate) and is offered for
// cancellation next time, which reopens the slots.
TEST_F(TruckCustoPgtoTest, SpecialWriteOffAndItsCancellation)
{
    // Slots 1 and 2 share USD, slot 3 is EUR and slot 4 is local. Names, sides and approvals are
    // left out, as the write-off does not ask for them.
    abreCusto(7,
              u"Cum_Tx1VlrOri, Cum_Tx1Md, Cum_Tx2VlrOri, Cum_Tx2Md, Cum_Tx3VlrOri, Cum_Tx3Md, Cum_Tx4VlrOri, "
              u"Cum_Tx4Md"_s,
              u"100, 1, 50, 1, 70, 3, 30, 2"_s);
    ts.grantRights({31});
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        QStringList rotulos;
        // Two answers serve three foreign slots: the USD rate is asked once and used for slots 1
        // and 2.
        for (const char* t : {"5", "6"}) {
            // `t` is captured by value because the handlers run after the loop has moved on;
            // `rotulos` is captured by reference to collect the labels in the order the dialogs
            // appear.
            ts.screens().add<TF_CustoTxPgto>([&rotulos, t](TF_CustoTxPgto& d) {
                rotulos << d.Label3->text();
                d.Edit1->setText(QString::fromUtf8(t));
                d.DateEdit1->setValue(QDate(2026, 5, 1));
                // The dialog reports its confirmation through this text, so it is set by hand as
                // the OK button is not pressed.
                d.EditParam->setText(u"OK"_s);
                return 1;
            });
        }
        ts.messages().clear();
        f.SB_BxEspeClick();
        EXPECT_EQ(textos(), QStringList{u"Baixa Especial   Confirma ?"_s});
        EXPECT_EQ(rotulos, (QStringList{u"Taxa  USD"_s, u"Taxa  EUR"_s}));
        EXPECT_EQ(custo().state(), db::DsState::Browse);
    });
    // Indexed by slot. Slot 5 has no value and therefore no rate: a null also reads as 0 here, so
    // its null is checked separately below.
    const double taxas[] = {0, 5, 5, 6, 1, 0};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        // The date comes from the clock (6 May), not from the 1 May entered in the rate dialogs.
        EXPECT_EQ(slotDb(n, "PgtoDt").toDate(), kAgora.date());
        EXPECT_EQ(slotDb(n, "PgtoUsu").toString(), u"MARIA"_s);
        EXPECT_DOUBLE_EQ(slotDb(n, "Taxa").toDouble(), taxas[n]);
        // A payment date without a paid amount is what marks the special write-off, so Reais has
        // to stay null.
        EXPECT_TRUE(slotDb(n, "Reais").isNull());
    }
    EXPECT_TRUE(slotDb(5, "Taxa").isNull());
    EXPECT_EQ(le(u"SELECT Cum_Usuario FROM S_CustoMaster"_s).toString(), u"MARIA"_s);
    EXPECT_FALSE(conn().inTransaction());

    // Reopened to start from what was stored. Right 31 is still granted from the first half.
    abreCusto(7);
    ts.screens().clear();
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        ts.messages().clear();
        f.SB_BxEspeClick();
        // The same button now offers the opposite action, judged from the stored slots, and needs
        // no rate dialog.
        EXPECT_EQ(textos(), QStringList{u"Cancelamento Baixa Especial   Confirma ?"_s});
        EXPECT_TRUE(ts.screens().opened().isEmpty());
    });
    // Slot 5 is included: it had been marked although it was empty, so it has to be reopened as
    // well.
    for (int n = 1; n <= 5; ++n) {
        EXPECT_TRUE(slotDb(n, "PgtoDt").isNull()) << n;
        EXPECT_TRUE(slotDb(n, "Taxa").isNull()) << n;
    }
}

// The write-off changes nothing while editing, without right 31, or on a
// closed master without right 30.
TEST_F(TruckCustoPgtoTest, SpecialWriteOffRefusals)
{
    abreCusto(7, u"Cum_Tx4VlrOri, Cum_Tx4Md"_s, u"30, 2"_s);
    struct Case {
        const char* nome;
        bool direito31;
        bool editando;
        bool fechado;
        const char* ultima;
    };
    // Each case lets only one condition fail. The first has the right but is in edit, the second
    // is browsing without the right, and the third has right 31, which does not replace right 30
    // on a closed master.
    const Case cases[] = {
        {"editing", true, true, false, "Tabela no Modo Editar ou Incluir."},
        {"no right 31", false, false, false, "Necessário autorização. (31)"},
        {"closed", true, false, true, "Necessário autorização. (30)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"DELETE FROM S_CostSheet"_s);
        if (c.fechado)
            conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza) VALUES (1, 7, :d)"_s,
                        {{u"d"_s, QDate(2025, 3, 10)}});
        ts.grantRights({});
        // The row stored at the start serves all three rounds, since no refusal may change it.
        abreCusto(7);
        naTela(u"imp"_s, [&](TF_TruckCusto& f) {
            if (c.editando)
                f.SB_EditarClick();
            // Rights are granted only after Editar, so the edit itself was started without them.
            c.direito31 ? ts.grantRights({31}) : ts.grantRights({});
            ts.messages().clear();
            f.SB_BxEspeClick();
            // Only the last message is compared, leaving room for a close notice ahead of the
            // refusal.
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.ultima));
        });
        EXPECT_TRUE(slotDb(4, "PgtoDt").isNull());
        EXPECT_TRUE(le(u"SELECT Cum_Usuario FROM S_CustoMaster"_s).isNull());
    }
}

// The payment detail only lists: empty fields, no bank choice.
TEST_F(TruckCustoPgtoTest, PaymentDetailOnlyLists)
{
    abreCusto(7);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        // The expected caption is the screen's title plus " - Pagamento", so the title is fixed
        // before the helper uses the button.
        f.setWindowTitle(u"Custos"_s);
        testsupport::confereDetalhePagamento(ts.screens(), f.SB_DetalhePgto, u"Custos - Pagamento"_s);
    });
}

// ---------------------------------------------------------------- concept rows

class TruckCustoConceitoTest : public TruckCustoPgtoTest {
protected:
    // Runs the payment fixture's set-up first, then switches to accounting mode. Each master gets
    // its cost row here, so these tests call abreCusto without columns; with columns it would add
    // a second row for the master.
    void SetUp() override
    {
        TruckCustoPgtoTest::SetUp();
        // The concept rows need this mode: without it the navigator refuses to insert or delete.
        ts.session().constantes().EdTaxaContabil = u"True"_s;
        ts.session().constantes().EdLocSigla = u"R$"_s;
        // The cost row the opener makes for each master.
        for (int m : {7, 8, 9})
            conn().exec(u"INSERT INTO S_CustoMaster (Cum_Codigo, Cum_CodMaster) VALUES (:m, :m)"_s, {{u"m"_s, m}});
    }
    // Stores one concept row. Its class is always 5, and leaving out `pago` makes the row unpaid.
    void conceito(int codigo, int master, const QString& nome, double valor, int moeda, const QString& lado,
                  const QString& status, const QDate& pago = {})
    {
        // An invalid date is bound as null, not as a date value, because a row counts as paid by
        // having a payment date.
        conn().exec(u"INSERT INTO S_CustoMasterNew (Cmn_Codigo, Cmn_CodMaster, Cmn_Nome, Cmn_Classe, Cmn_Valor, "
                    u"Cmn_Moeda, Cmn_PpCc, Cmn_Status, Cmn_PgtoData) VALUES (:c, :m, :n, 5, :v, :md, :l, :s, :p)"_s,
                    {{u"c"_s, codigo}, {u"m"_s, master}, {u"n"_s, nome}, {u"v"_s, valor}, {u"md"_s, moeda},
                     {u"l"_s, lado}, {u"s"_s, status}, {u"p"_s, pago.isValid() ? QVariant(pago) : QVariant()}});
    }
    // The session's query of concept rows. abreCusto does not open it, so use it only while the
    // screen is up.
    db::Query& linhas() { return ts.session().truck().qyCusMasNew; }
    // Selects the grid rows (in the grid's order), in the order given.
    void seleciona(TF_TruckCusto& f, const QList<int>& rows)
    {
        // Rows are positions in the grid, not codes. The old selection is cleared first, and each
        // call adds a whole row to the new one. Selecting does not move the current row, so tests
        // that need a certain current row move the query themselves.
        QItemSelectionModel* sel = f.DBGrid_New->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(f.DBGrid_New->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Triggers the button's action directly and under the guard, so a refusal that breaks off the
    // action ends up as a message and the test goes on.
    void navega(TF_TruckCusto& f, ui::DBNavigator::Button b)
    {
        ui::runGuarded([&] { f.DBNav_New->BtnClick(b); });
    }
    // Finds the row by its code, since these tests store several rows. The column name goes into
    // the text; the code is bound.
    QVariant linhaDb(int codigo, const char* coluna)
    {
        return conn().scalar(u"SELECT %1 FROM S_CustoMasterNew WHERE Cmn_Codigo = :c"_s.arg(QLatin1String(coluna)),
                             {{u"c"_s, codigo}});
    }
};

// The navigator's refusals, in their order, whatever the button.
TEST_F(TruckCustoConceitoTest, NavigatorRefusals)
{
    using N = ui::DBNavigator;
    // ALFA is paid and BETA is not, so position 0 in the grid is the paid row and position 1 the
    // unpaid one.
    conceito(1, 7, u"ALFA"_s, 10, 2, u"COLLECT"_s, u"APROVADO"_s, QDate(2026, 4, 1));
    conceito(2, 7, u"BETA"_s, 20, 2, u"COLLECT"_s, u"APROVADO"_s);
    abreCusto(7);
    struct Case {
        const char* nome;
        const char* contabil;
        const char* edicao;
        QList<int> linhas;
        N::Button botao;
        const char* mensagem;
    };
    // The unpaid row is used where the refusal must not come from a payment, and the paid one only
    // in the last case. With two rows selected the count is what gets reported, although ALFA
    // among them is paid.
    const Case cases[] = {
        {"no accounting: insert", "False", "", {1}, N::nbInsert, "Necessário Classificação Conceitos"},
        {"no accounting: delete", "False", "", {1}, N::nbDelete, "Necessário Classificação Conceitos"},
        {"edition", "True", "TruckQORCOLOMBIA", {1}, N::nbInsert,
         "Necesario cadastrar COSTO en la pantalla Original para SIIGO"},
        {"two rows", "True", "", {0, 1}, N::nbEdit, "Selecionar somente 1 Conceito"},
        {"paid row", "True", "", {0}, N::nbEdit, "ALFA:   Pagamento = 01/04/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        ts.session().constantes().EdTaxaContabil = QString::fromUtf8(c.contabil);
        ts.session().constantes().EdTemp = QString::fromUtf8(c.edicao);
        abreCusto(7);
        naTela(u"imp"_s, [&](TF_TruckCusto& f) {
            // The current row and the grid's selection are two different things, so both are put
            // on the case's first row.
            linhas().moveTo(c.linhas.first());
            seleciona(f, c.linhas);
            ts.messages().clear();
            navega(f, c.botao);
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(linhas().state(), db::DsState::Browse);
        });
    }
    // The reserved account passes the edition's refusal.
    ts.session().constantes().ENome = ContaReservada();
    abreCusto(7);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        ts.messages().clear();
        navega(f, N::nbInsert);
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(linhas().state(), db::DsState::Insert);
        // An open insert blocks the grid and the slots' Editar, which keeps the two kinds of edit
        // from running together.
        EXPECT_FALSE(f.DBGrid_New->isEnabled());
        EXPECT_FALSE(f.SB_Editar->isEnabled());
        f.PageControl1->setCurrentWidget(f.TS_New);
        EXPECT_TRUE(f.SB_BxEspe->isHidden()) << "the write-off belongs to the slot pages";
        // Leaving the concept page during an insert is turned back: the page stays in front and a
        // message says why.
        f.PageControl1->setCurrentWidget(f.TS_Valor);
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TS_New);
        EXPECT_EQ(ts.messages().lastText(), u"Conceito - Tabela no Modo Editar ou Incluir."_s);
        // naTela's own clean-up looks only at the cost row's query, so an insert on the concept
        // rows has to be cancelled here.
        navega(f, N::nbCancel);
    });
}

// A post names the first missing field, then saves the row under the master
// with the stamp; a delete asks twice.
TEST_F(TruckCustoConceitoTest, PostChecksAndDeleteAsksTwice)
{
    using N = ui::DBNavigator;
    abreCusto(7);
    naTela(u"imp"_s, [&](TF_TruckCusto& f) {
        EXPECT_EQ(f.PageControl1->tabText(f.PageControl1->indexOf(f.TS_New)), u"Outros Conceitos (0)"_s);
        navega(f, N::nbInsert);
        // Each step names the field that is missing now and the message for it. The loop posts
        // first and fills the field afterwards, so every round is stopped by the next gap. Setting
        // the class alone is enough to get past the message about the name.
        const struct {
            const char* campo;
            QVariant valor;
            const char* mensagem;
        } passos[] = {{"Cmn_Classe", 5, "Necessário Nome"},
                      {"Cmn_Valor", 12.5, "Necessário Valor"},
                      {"Cmn_Moeda", 2, "Necessário Moeda"},
                      {"Cmn_PpCc", u"COLLECT"_s, "Necessário PP/CC"}};
        for (const auto& p : passos) {
            ts.messages().clear();
            navega(f, N::nbPost);
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(p.mensagem)});
            EXPECT_EQ(linhas().state(), db::DsState::Insert);
            linhas().fieldByName(QLatin1String(p.campo)).setValue(p.valor);
        }
        // The fifth post is the first one with all four fields present.
        navega(f, N::nbPost);
        EXPECT_EQ(linhas().state(), db::DsState::Browse);
        // The tab counts the rows and is marked with arrows once there is at least one; with none
        // it reads "Outros Conceitos (0)".
        EXPECT_EQ(f.PageControl1->tabText(f.PageControl1->indexOf(f.TS_New)), u">> Outros Conceitos (1) <<"_s);
        EXPECT_EQ(f.L_TT->text(), u"1"_s);
        EXPECT_EQ(f.L_CC->text(), u"1"_s);
        EXPECT_TRUE(f.DBGrid_New->isEnabled());
        // The code is given by the save, not by the test, so it is read back to find the stored
        // row.
        const int codigo = linhas().fieldByName(u"Cmn_Codigo"_s).asInteger();
        EXPECT_EQ(linhaDb(codigo, "Cmn_CodMaster").toInt(), 7);
        EXPECT_EQ(linhaDb(codigo, "Cmn_Usuario").toString(), u"MARIA"_s);

        // The first question gets Yes in both rounds. The second gets No, which keeps the row for
        // the next round, and then Yes, which deletes it.
        for (int respostaSegunda : {ui::mrNo, ui::mrYes}) {
            ts.messages().clear();
            ts.messages().answer(ui::mrYes);
            ts.messages().answer(respostaSegunda);
            navega(f, N::nbDelete);
            EXPECT_EQ(textos(), (QStringList{u"DESEJA EXCLUIR ?"_s, u"DESEJA REALMENTE EXCLUIR ?"_s}));
        }
        EXPECT_EQ(f.L_TT->text(), u"0"_s);
    });
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_CustoMasterNew"_s).toInt(), 0);
}

// An export master's row paid on the wrong side and not approved: two lines
// in the message list, nothing paid.
TEST_F(TruckCustoConceitoTest, PaymentProblemsAreListed)
{
    // The single row breaks two rules at once, to show that the problems are collected and not cut
    // off at the first.
    conceito(1, 8, u"ALFA"_s, 10, 2, u"COLLECT"_s, u"STAND BY"_s);
    abreCusto(8);
    naTela(u"exp"_s, [&](TF_TruckCusto& f) {
        seleciona(f, {0});
        const testsupport::ListaPagamento l = testsupport::listaPagamento(ts, f.SB_Pagar);
        // Each problem has its own line, and the direction and the master's reference appear with
        // the list, so the user sees which trip is meant.
        EXPECT_EQ(l.linhas, (QStringList{u"ALFA: Necessário PREPAID"_s, u"ALFA Necessário Aprovado"_s}));
        EXPECT_EQ(l.titulo, u"Exportação - Mensagem"_s);
        EXPECT_EQ(l.referencia, u"25/8"_s);
    });
    EXPECT_TRUE(linhaDb(1, "Cmn_PgtoData").isNull());
}

// Three rows in two currencies: one rate row per currency, the local one at
// rate 1; each row is paid taken to the even cent; the bank gets the
// full-precision sum.
TEST_F(TruckCustoConceitoTest, SelectedRowsArePaidPerCurrency)
{
    // On a national trip both sides are accepted, so COLLECT in row B is no problem. The amounts
    // 10.125 and 10.375 lie exactly halfway between two cents, which makes the rounding rule
    // visible.
    conceito(1, 9, u"A"_s, 10.125, 2, u"PREPAID"_s, u"APROVADO"_s);
    conceito(2, 9, u"B"_s, 10.375, 2, u"COLLECT"_s, u"APROVADO"_s);
    conceito(3, 9, u"C"_s, 100.01, 1, u"PREPAID"_s, u"APROVADO"_s);
    abreCusto(9);
    naTela(u"nac"_s, [&](TF_TruckCusto& f) {
        EXPECT_EQ(f.PageControl1->tabText(f.PageControl1->indexOf(f.TS_New)), u">> Outros Conceitos (3) <<"_s);
        // PP counts the two PREPAID rows and AB the three rows still unpaid.
        EXPECT_EQ(f.L_PP->text(), u"2"_s);
        EXPECT_EQ(f.L_AB->text(), u"3"_s);
        f.setWindowTitle(u"Custos"_s);
        seleciona(f, {0, 1, 2});
        ts.screens().add<TF_CustoTxPgto_New>([](TF_CustoTxPgto_New&) {
            db::Query& t = session().geral().qyTxNew;
            // Three rows were selected but two of them share R$, so the rate table has two lines.
            EXPECT_EQ(t.recordCount(), 2);
            EXPECT_TRUE(t.locate(u"Ntp_Moeda"_s, {2}));
            EXPECT_DOUBLE_EQ(t.fieldByName(u"Ntp_Taxa"_s).asFloat(), 1);
            EXPECT_EQ(t.fieldByName(u"Mo_Sigla"_s).asString(), u"R$"_s);
            EXPECT_TRUE(t.locate(u"Ntp_Moeda"_s, {1}));
            // The foreign rate comes up as 0 and has to be entered; the local one is already 1 and
            // is left alone.
            EXPECT_DOUBLE_EQ(t.fieldByName(u"Ntp_Taxa"_s).asFloat(), 0);
            t.edit();
            t.fieldByName(u"Ntp_Taxa"_s).setAsFloat(5.1);
            t.fieldByName(u"Ntp_Data"_s).setAsDate(QDate(2026, 5, 4));
            t.post();
            // The dialog also reports through this global text. It is left empty here, and the
            // payment goes on.
            RetornoTxPgtoNew.clear();
            return 1;
        });
        QStringList recebido;
        banco(true, &recebido);
        f.SB_Pagar->click();
        // 10.125 + 10.375 + 100.01 x 5.1 = 530.551, displayed as 530,55. The date is the one
        // entered for USD.
        EXPECT_EQ(recebido, (QStringList{u"Custos - Pagamento"_s, u"530,55 "_s,
                                         u"530,551"_s, u"04/05/2026"_s}));
        EXPECT_EQ(f.L_PG->text(), u"3"_s);
        EXPECT_EQ(linhas().fieldByName(u"Cmn_Codigo"_s).asInteger(), 3) << "the last paid row is current";
    });
    // Indexed by code. Halves go to the even cent: 10.125 becomes 10.12, 10.375 becomes 10.38, and
    // 510.051 becomes 510.05.
    const double pagos[] = {0, 10.12, 10.38, 510.05};
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_DOUBLE_EQ(linhaDb(c, "Cmn_PgtoValor").toDouble(), pagos[c]);
        // The payment is recorded in local currency for all three rows, even for row 3, whose own
        // currency is 1.
        EXPECT_EQ(linhaDb(c, "Cmn_PgtoMoeda").toInt(), 2);
        EXPECT_EQ(linhaDb(c, "Cmn_PgtoUsu").toString(), u"MARIA"_s);
        EXPECT_EQ(linhaDb(c, "Cmn_Usuario").toString(), u"MARIA"_s) << "the payment stamps the row";
        EXPECT_EQ(linhaDb(c, "Cmn_UsuData").toDate(), kAgora.date());
    }
    // The local rows keep the clock's date, while row 3 has the date entered beside its rate.
    EXPECT_EQ(linhaDb(1, "Cmn_PgtoData").toDate(), kAgora.date());
    EXPECT_EQ(linhaDb(3, "Cmn_PgtoData").toDate(), QDate(2026, 5, 4));
    EXPECT_DOUBLE_EQ(linhaDb(3, "Cmn_PgtoTaxa").toDouble(), 5.1);
    EXPECT_EQ(movimentos(), 1);
    // The bank moves by the total rounded to cents, halves to even.
    EXPECT_TRUE(text::sameCents(le(u"SELECT Cc_Valor FROM CtaCorBco"_s).toDouble(), 530.55));
    EXPECT_EQ(le(u"SELECT Cc_DebCre FROM CtaCorBco"_s).toString(), u"D"_s);
}

// A row that cannot be written after the bank confirmed leaves no movement
// and no row paid; a closed master without right 30 is not paid at all.
TEST_F(TruckCustoConceitoTest, PaymentIsOneUnitAndHonoursTheClose)
{
    conceito(1, 9, u"A"_s, 10, 2, u"PREPAID"_s, u"APROVADO"_s);
    conceito(2, 9, u"B"_s, 20, 2, u"PREPAID"_s, u"APROVADO"_s);
    abreCusto(9);
    naTela(u"nac"_s, [&](TF_TruckCusto& f) {
        seleciona(f, {0, 1});
        // Both rows are in local currency, so the rate needs no entry and the dialog is simply
        // confirmed.
        ts.screens().add<TF_CustoTxPgto_New>([](TF_CustoTxPgto_New&) {
            RetornoTxPgtoNew.clear();
            return 1;
        });
        banco(true);
        // The failure is set on the concept rows, not on the bank's table, so the bank step can
        // succeed before the rows are written.
        testsupport::injectFault(conn(), u"S_CustoMasterNew"_s, u"UPDATE"_s);
        f.SB_Pagar->click();
        testsupport::removeFault(conn(), u"S_CustoMasterNew"_s, u"UPDATE"_s);
        // Both dialogs were used up, so the failure came after the bank had confirmed. The rate
        // table is closed on this path too.
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_FALSE(conn().inTransaction());
        EXPECT_FALSE(ts.session().geral().qyTxNew.active());

        // The close is stored while the screen is already open; the payment must notice it when
        // the button is pressed.
        conn().exec(u"INSERT INTO S_CostSheet (Cs_Codigo, Cs_CodMaster, Cs_Finaliza) VALUES (1, 9, :d)"_s,
                    {{u"d"_s, QDate(2025, 3, 10)}});
        // Forgets the dialogs of the first attempt, so the empty list below proves that the
        // refusal came before any dialog.
        ts.screens().clear();
        ts.messages().clear();
        seleciona(f, {0, 1});
        f.SB_Pagar->click();
        EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (30)"_s);
        EXPECT_TRUE(ts.screens().opened().isEmpty());
    });
    // Covers both attempts: the one undone after the bank's confirmation and the one refused at
    // the start.
    EXPECT_EQ(movimentos(), 0);
    EXPECT_TRUE(linhaDb(1, "Cmn_PgtoData").isNull());
    EXPECT_TRUE(linhaDb(2, "Cmn_PgtoData").isNull());
}

// Cancelling one row's payment asks with its name and date, clears the six
// payment columns and stamps the row.
TEST_F(TruckCustoConceitoTest, CancellingARowPayment)
{
    conceito(1, 9, u"ALFA"_s, 10, 2, u"PREPAID"_s, u"APROVADO"_s, QDate(2026, 4, 1));
    // Completes the payment that the row helper set only by its date, and stamps the row as BETO
    // so that a new stamp can be recognised.
    conn().exec(u"UPDATE S_CustoMasterNew SET Cmn_PgtoValor = 10, Cmn_PgtoMoeda = 2, Cmn_PgtoTaxa = 1, "
                u"Cmn_PgtoUsu = 'ANA', Cmn_Usuario = 'BETO'"_s);
    abreCusto(9);
    naTela(u"nac"_s, [&](TF_TruckCusto& f) {
        testsupport::cancelaPagamentoLinha(ts, f.SB_DelPgto, f.L_PG,
                                           u"Pagamento - ALFA  01/04/2026\r\rDeseja Cancelar?"_s);
    });
    for (const char* c : {"Cmn_PgtoValor", "Cmn_PgtoMoeda", "Cmn_PgtoTaxa", "Cmn_PgtoData", "Cmn_PgtoHora",
                          "Cmn_PgtoUsu"})
        EXPECT_TRUE(linhaDb(1, c).isNull()) << c;
    // MARIA replaces BETO: cancelling a payment counts as a change to the row.
    EXPECT_EQ(linhaDb(1, "Cmn_Usuario").toString(), u"MARIA"_s);
}

} // namespace
