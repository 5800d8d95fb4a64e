// The costs of a process: the slots' edit with its result-sheet locks and
// rights, the entry stamp, the suggested currency and side, the wipe of an
// emptied slot, the save's refusals and the edit guard; the open-ended rows
// with their navigator guards, counters and the exclusion between slots and
// rows; the read-only view; on both engines.
#include "support/CustoPgto.h"
#include "support/Fault.h"
#include "support/Grupos.h"
#include "support/ModuleTest.h"

#include "custo/U_CustoTxPgto_New.h"
#include "data/U_DM_Geral.h"
#include "data/U_DM_Serv.h"
#include "custo/CustoTela.h"
#include "session/U_MensagemGeral.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "lookups/U_ChamaPre.h"
#include "processes/ProcessScreens.h"
#include "registrations/RegistrationScreens.h"
#include "processes/U_Reserva_Custo.h"
#include "processes/U_Reserva_Custo_Excel.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Half an hour past midnight, so the clock's day (6 May) and the login day in EDataServ (5 May)
// differ. Entry stamps are expected with the login day, payment cancellations with the clock's
// day, and a mix-up between them shows.
const QDateTime kAgora(QDate(2026, 5, 6), QTime(0, 30, 15));

// Fixture for the cost form, which works on two shared queries: custo(), one row per process with
// numbered slots, and linhas(), the open-ended rows of S_CustoNew. Tests prepare the tables first,
// position the queries with abre() and then act inside naTela(), which leaves no edit behind.
class ReservaCustoTest : public testsupport::ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        TF_Constantes& c = ts.session().constantes();
        c.ENome = u"MARIA"_s;
        // The login was the day before: the clock has passed midnight since.
        c.EDataServ = u"05/05/2026"_s;
        // This setting decides whether the rows can be worked on: with "False" the navigator test
        // expects a refusal asking for the classification of the concepts.
        c.EdTaxaContabil = u"True"_s;
        c.EdTemp = u"TruckTAVROBRASIL"_s;
        // Tests start without rights and grant exactly what they need, so a refusal does not
        // depend on a default.
        ts.grantRights({});
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (1, 'USD', :f, :f)"_s,
                    {{u"f"_s, false}});
        conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla, Mo_Local, Mo_Inativo) VALUES (2, 'R$', :t, :f)"_s,
                    {{u"t"_s, true}, {u"f"_s, false}});
        conn().exec(u"INSERT INTO S_TruckMaster (Mat_Codigo, Mat_RefMaster, Mat_TipoExpImp) VALUES (70, '26/70', 'imp')"_s);
        // Three processes of different types share master 70. Process 1 serves most tests, and
        // process 3, of type truck, is the one that answers to the master's sheet and gets fixed
        // slot names.
        const char* const tipos[][2] = {{"1", "serv"}, {"2", "desp"}, {"3", "truck"}};
        for (const auto& t : tipos)
            conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_CodMaster) "
                        u"VALUES (:c, :r, :t, 70)"_s,
                        {{u"c"_s, QString::fromLatin1(t[0]).toInt()}, {u"r"_s, u"R"_s + QLatin1String(t[0])},
                         {u"t"_s, QString::fromLatin1(t[1])}});
    }

    db::Query& custo() { return ts.session().serv().qyCusto; }
    db::Query& linhas() { return ts.session().serv().qyCusServNew; }
    // Builds the slot's column name, so campo(9, "OriUsu") is Cus_Tx9OriUsu in the open query. It
    // shows unsaved edits, while le() shows what the table holds.
    db::Field campo(int n, const char* sufixo)
    {
        return custo().fieldByName(u"Cus_Tx"_s + QString::number(n) + QLatin1String(sufixo));
    }
    QVariant le(const QString& sql) { return conn().scalar(sql); }
    QStringList textos()
    {
        QStringList t;
        for (const ui::MessageRecorder::Shown& m : ts.messages().shown())
            t << m.text;
        return t;
    }

    // Positions the process and its cost row (stored with `colunas` when given)
    // as the callers do.
    void abre(int servico, const QString& colunas = {}, const QString& valores = {})
    {
        reopen(ts.session().serv().qyServ, u"select * from S_Servico where Sv_Codigo = %1"_s.arg(servico));
        reopen(ts.session().truck().qyMaster, u"select * from S_TruckMaster where Mat_Codigo = 70"_s);
        // A cost row that already exists is kept, so a second abre() goes on with the stored data.
        // Tests that need an empty row delete it first.
        if (le(u"SELECT COUNT(*) FROM S_Custo WHERE Cus_CodServ = %1"_s.arg(servico)).toInt() == 0)
            conn().exec(u"INSERT INTO S_Custo (Cus_Codigo, Cus_CodServ) VALUES (%1, %1)"_s.arg(servico));
        // Column names and values are two parallel lists in the same order. The update runs before
        // custo() is reopened, so the form sees the new values.
        if (!colunas.isEmpty())
            conn().exec(u"UPDATE S_Custo SET (%1) = (%2) WHERE Cus_CodServ = %3"_s.arg(colunas, valores).arg(servico));
        reopen(custo(), u"select * from S_Custo where Cus_CodServ = %1"_s.arg(servico));
    }

    // Runs passo on a shown form of the given kind. The kind is set before show(), and whatever
    // passo leaves in edit is cancelled afterwards. The queries outlive the form, so a pending
    // edit would otherwise leak into the next form or the next case of a loop.
    template <class F>
    void naTela(const QString& tipo, F passo)
    {
        TF_Reserva_Custo f;
        f.setWindowTitle(u"Processo - Custos"_s);
        f.EditExpImp->setText(tipo);
        f.show();
        passo(f);
        // A closed query is not in Browse either, so active() is asked as well before there is
        // anything to cancel.
        if (linhas().state() != db::DsState::Browse && linhas().active())
            linhas().cancel();
        if (custo().state() == db::DsState::Edit)
            f.SB_CancelarClick();
    }

    // Stores an approved row of class 5 with value 10 in the local currency. Without a date the
    // default QDate is invalid and the payment date goes in as null, which makes the row unpaid.
    void linha(int codigo, int servico, const QString& nome, const QString& lado, const QDate& pago = {})
    {
        conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Nome, Csn_Classe, Csn_Valor, Csn_Moeda, "
                    u"Csn_PpCc, Csn_Status, Csn_PgtoData) VALUES (:c, :s, :n, 5, 10, 2, :l, 'APROVADO', :p)"_s,
                    {{u"c"_s, codigo}, {u"s"_s, servico}, {u"n"_s, nome}, {u"l"_s, lado},
                     {u"p"_s, pago.isValid() ? QVariant(pago) : QVariant()}});
    }
    // Selects whole rows in the grid from scratch; an empty list leaves none selected. This is
    // separate from the query's current record, which tests move themselves where it matters.
    void seleciona(TF_Reserva_Custo& f, const QList<int>& rows)
    {
        QItemSelectionModel* sel = f.DBGrid_New->selectionModel();
        sel->clearSelection();
        for (int r : rows)
            sel->select(f.DBGrid_New->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The button handler runs under runGuarded; tests then check the messages and the state of
    // linhas().
    void navega(TF_Reserva_Custo& f, ui::DBNavigator::Button b)
    {
        ui::runGuarded([&] { f.DBNav_New->BtnClick(b); });
    }
    QString aba(TF_Reserva_Custo& f) { return f.PageControl1->tabText(f.PageControl1->indexOf(f.TS_New)); }
};

// Opening: first page, the payment group's caption with the local symbol, the
// observation mark, class-only names, the rows counted into the tab.
TEST_F(ReservaCustoTest, OpeningShowsWhatTheRowHolds)
{
    // The observation begins with blanks and must still raise the mark. The rate has seven
    // decimals, and the form must show them all.
    abre(1, u"Cus_Observacao, Cus_Tx2Taxa"_s, u"'  ver', 5.1234567"_s);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TS_Valor);
        EXPECT_EQ(f.GB_Pgto->title(), u"Pgto Valor (R$)"_s);
        EXPECT_EQ(f.SB_DetalhePgto->text(), u"Detalhe Pgto"_s);
        EXPECT_TRUE(f.L_Obs->isVisibleTo(&f));
        EXPECT_EQ(f.Tx[2].DBETaxa->text(), u"5,1234567"_s);
        for (int n = 1; n <= TF_Reserva_Custo::Slots; ++n) {
            EXPECT_TRUE(f.Tx[n].DBEditNomeTx->isReadOnly()) << n;
            // isHidden() tells whether the widget itself was hidden. isVisible() would also be
            // false for slots on a page that is not in front.
            EXPECT_FALSE(f.Tx[n].SB_PegaCodTx->isHidden()) << n;
        }
        EXPECT_EQ(aba(f), u"Outros Conceitos (0)"_s);
        EXPECT_EQ(f.L_TT->text(), u"0"_s);
        EXPECT_EQ(f.StatusPanel[1]->text(), ts.session().serv().ModoCusto);
    });
    // One paid COLLECT row is added and everything reread. It counts as paid (L_PG 1) and on the
    // COLLECT side (L_CC 1) but not as open (L_AB 0), and the tab caption gains its arrows.
    linha(11, 1, u"ALFA"_s, u"COLLECT"_s, QDate(2026, 4, 1));
    abre(1);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        EXPECT_EQ(aba(f), u">> Outros Conceitos (1) <<"_s);
        EXPECT_EQ(f.L_PG->text(), u"1"_s);
        EXPECT_EQ(f.L_AB->text(), u"0"_s);
        EXPECT_EQ(f.L_CC->text(), u"1"_s);
    });
}

// The slot pages' groups: the cancellations and the document numbers.
TEST_F(ReservaCustoTest, TheCancellationsAndDocumentNumbersStandUnderTheirCaptions)
{
    abre(1);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) { testsupport::confereGruposCusto(f); });
}

// A financial close or audit of the process's sheet (and, for a trucking
// house, of its master's) announces itself at every Editar; without the
// right the edit stops.
TEST_F(ReservaCustoTest, ClosedSheetsNeedTheirRights)
{
    struct Case {
        int servico;
        const char* tabela;
        const char* chave;
        int codigo;
        const char* coluna;
        int direito;
        const char* aviso;
    };
    // The sheet depends on the process: 1 and 2 are looked up by their own code in S_Cost_Serv, 3
    // by master 70 in S_CostSheet. On the slots a financial close asks for right 30 and an audit
    // for right 40.
    const Case cases[] = {
        {1, "S_Cost_Serv", "Cs_CodReser", 1, "Cs_Finaliza", 30, "Finalização Financeira: 10/03/2026"},
        {2, "S_Cost_Serv", "Cs_CodReser", 2, "Cs_Auditoria", 40, "Auditoria: 10/03/2026"},
        {3, "S_CostSheet", "Cs_CodMaster", 70, "Cs_Auditoria", 40, "Auditoria: 10/03/2026"},
        {3, "S_CostSheet", "Cs_CodMaster", 70, "Cs_Finaliza", 30, "Finalização Financeira: 10/03/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aviso + std::to_string(c.servico));
        // Both tables are emptied so that a single closed sheet exists in each case and a notice
        // can come from no other.
        conn().exec(u"DELETE FROM S_Cost_Serv"_s);
        conn().exec(u"DELETE FROM S_CostSheet"_s);
        conn().exec(u"INSERT INTO %1 (Cs_Codigo, %2, %3) VALUES (1, :k, :d)"_s.arg(
                        QLatin1String(c.tabela), QLatin1String(c.chave), QLatin1String(c.coluna)),
                    {{u"k"_s, c.codigo}, {u"d"_s, QDate(2026, 3, 10)}});
        abre(c.servico);
        // The previous case ended with a right granted, which would let this one pass its first
        // attempt.
        ts.grantRights({});
        naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
            ts.messages().clear();
            f.SB_EditarClick();
            EXPECT_EQ(textos(), (QStringList{QString::fromUtf8(c.aviso),
                                             u"Necessário autorização. (%1)"_s.arg(c.direito)}));
            EXPECT_EQ(custo().state(), db::DsState::Browse);
            // The right does not silence the notice. The same text appears again, this time
            // without the refusal, and the edit opens.
            ts.grantRights({c.direito});
            ts.messages().clear();
            f.SB_EditarClick();
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.aviso)});
            EXPECT_EQ(custo().state(), db::DsState::Edit);
            EXPECT_FALSE(f.SB_Editar->isEnabled());
            EXPECT_TRUE(f.SB_Gravar->isEnabled());
        });
    }
}

// A value typed into an empty slot stamps the user and the login date and,
// on leaving, gets the local currency and the side of the kind.
TEST_F(ReservaCustoTest, TypedValueStampsAndSuggestsCurrencyAndSide)
{
    // "imp" suggests COLLECT; the other kinds, the empty one included, suggest PREPAID.
    const std::pair<const char*, const char*> cases[] = {
        {"imp", "COLLECT"}, {"exp", "PREPAID"}, {"nac", "PREPAID"}, {"", "PREPAID"}};
    for (const auto& [tipo, lado] : cases) {
        SCOPED_TRACE(tipo);
        abre(1);
        naTela(QString::fromUtf8(tipo), [&](TF_Reserva_Custo& f) {
            f.SB_EditarClick();
            ui::DBEdit* e = f.Tx[9].DBETx;
            e->setText(u"150"_s);
            // setText() does not emit textEdited, which Qt keeps for changes made by the user.
            // Typing and leaving the box are therefore signalled by hand; the stamp and the
            // suggestions depend on them.
            emit e->textEdited(e->text());
            emit e->editingFinished();
            EXPECT_EQ(campo(9, "OriUsu").asString(), u"MARIA"_s);
            EXPECT_EQ(campo(9, "OriDt").asDate(), QDate(2026, 5, 5)) << "the login date";
            EXPECT_EQ(campo(9, "Md").asInteger(), 2);
            EXPECT_EQ(campo(9, "Pgto").asString(), QString::fromUtf8(lado));
        });
    }
}

// A slot set to 0 is saved empty but keeps its entry stamp; the row gets the
// last-change stamp.
TEST_F(ReservaCustoTest, ASlotSetToZeroIsSavedEmpty)
{
    // Slot 11 starts complete and approved, with ANA as its entry user. The edit below changes the
    // value alone, so the other columns found null afterwards were emptied by the save.
    abre(1,
         u"Cus_Tx11Nome, Cus_Tx11VlrOri, Cus_Tx11Md, Cus_Tx11Pgto, Cus_Tx11Status, Cus_Tx11FoCod, Cus_Tx11FoNom, "
         u"Cus_Tx11OriUsu, Cus_Tx11NrDoc"_s,
         u"'ESCOLTA', 80, 1, 'PREPAID', 'APROVADO', 5, 'TRANSP', 'ANA', 'NF1'"_s);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        f.SB_EditarClick();
        f.Tx[11].DBETx->setText(u"0"_s);
        f.SB_GravarClick();
        EXPECT_EQ(custo().state(), db::DsState::Browse);
        EXPECT_TRUE(f.SB_Editar->isEnabled());
    });
    for (const char* vazio : {"Nome", "VlrOri", "Md", "Pgto", "Status", "FoCod", "FoNom"})
        EXPECT_TRUE(le(u"SELECT Cus_Tx11%1 FROM S_Custo"_s.arg(QLatin1String(vazio))).isNull()) << vazio;
    // The entry user and the document number survive the emptying, while the row's own last user
    // becomes MARIA.
    EXPECT_EQ(le(u"SELECT Cus_Tx11OriUsu FROM S_Custo"_s).toString(), u"ANA"_s);
    EXPECT_EQ(le(u"SELECT Cus_Tx11NrDoc FROM S_Custo"_s).toString(), u"NF1"_s);
    EXPECT_EQ(le(u"SELECT Cus_Usuario FROM S_Custo"_s).toString(), u"MARIA"_s);
}

// The first incomplete slot stops the save, still in edit; another user's
// save since the row was read stops it with the guard's message.
TEST_F(ReservaCustoTest, SaveRefusals)
{
    struct Case {
        const char* colunas;
        const char* valores;
        const char* mensagem;
    };
    // The first case has two incomplete slots and still expects one message, for slot 3. A slot
    // without a name is called by its number, "Tx 3"; once it has one, the message uses the name,
    // "FRETE".
    const Case cases[] = {
        {"Cus_Tx3VlrOri, Cus_Tx4VlrOri", "5, 6", "Necessário Nome Tx 3"},
        {"Cus_Tx3VlrOri, Cus_Tx3Nome, Cus_Tx3Pgto", "5, 'FRETE', 'COLLECT'", "Necessário Moeda FRETE"},
        {"Cus_Tx3VlrOri, Cus_Tx3Nome, Cus_Tx3Md", "5, 'FRETE', 1", "Necessário Pgto FRETE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mensagem);
        conn().exec(u"DELETE FROM S_Custo"_s);
        abre(1, QString::fromUtf8(c.colunas), QString::fromUtf8(c.valores));
        naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
            f.SB_EditarClick();
            ts.messages().clear();
            f.SB_GravarClick();
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(custo().state(), db::DsState::Edit);
        });
        // The last-change stamp is still null, so the refused save wrote nothing to the table.
        EXPECT_TRUE(le(u"SELECT Cus_Usuario FROM S_Custo"_s).isNull());
    }

    conn().exec(u"DELETE FROM S_Custo"_s);
    // The row has a known last save, ANA at 10:00:00, which the form reads when it opens.
    abre(1, u"Cus_Usuario, Cus_UsuData, Cus_UsuHora"_s, u"'ANA', '2026-05-01', '2026-05-01 10:00:00'"_s);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        f.SB_EditarClick();
        f.Tx[1].DBEditNomeTx->setText(u"X"_s);
        // BETO's save comes from a second connection after the edit has begun, and just one second
        // later than the time the form read. The guard must notice that difference and name the
        // user, date and time.
        auto outra = otherConnection();
        outra->exec(u"UPDATE S_Custo SET Cus_Usuario = 'BETO', Cus_UsuHora = :h"_s,
                    {{u"h"_s, QDateTime(QDate(2026, 5, 1), QTime(10, 0, 1))}});
        ts.messages().clear();
        f.SB_GravarClick();
        ASSERT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(ts.messages().lastText().contains(u"BETO  01/05/2026  10:00:01"_s));
        EXPECT_EQ(custo().state(), db::DsState::Edit);
    });
    // BETO's stamp stays and the name typed into slot 1 is not stored, so the refused save did not
    // overwrite his.
    EXPECT_EQ(le(u"SELECT Cus_Usuario FROM S_Custo"_s).toString(), u"BETO"_s);
    EXPECT_TRUE(le(u"SELECT Cus_Tx1Nome FROM S_Custo"_s).isNull());
}

// A paid slot keeps value, currency and side locked in every edit; only an
// unpaid slot with a value may be ticked for payment and only a paid one for
// cancelling; a trucking house gets the installation's fixed names in its
// empty slots.
TEST_F(ReservaCustoTest, PaidSlotsAreLockedAndHousesGetFixedNames)
{
    abre(3, u"Cus_Tx9Nome, Cus_Tx9VlrOri, Cus_Tx9Md, Cus_Tx9Pgto, Cus_Tx9Reais, Cus_Tx9PgtoDt, Cus_Tx1Nome"_s,
         u"'PAGO', 10, 1, 'COLLECT', 50, '2026-04-01', 'MEU'"_s);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        // The second pass edits again after a save, which shows that the locks are set at every
        // Editar and not just when the form opens.
        for (int vez = 0; vez < 2; ++vez) {
            f.SB_EditarClick();
            // Slot 9 is paid and slot 10 is empty. Neither can be ticked for payment, the first
            // because it is paid and the second because it has no value. Status and document
            // number stay open in both.
            for (int n : {9, 10}) {
                const bool pago = n == 9;
                EXPECT_EQ(f.Tx[n].DBETx->isEnabled(), !pago) << n;
                EXPECT_EQ(f.Tx[n].DBMoeda->isEnabled(), !pago) << n;
                EXPECT_EQ(f.Tx[n].DBComboBox->isEnabled(), !pago) << n;
                EXPECT_TRUE(f.Tx[n].DBCBStatus->isEnabled()) << n;
                EXPECT_TRUE(f.Tx[n].DBENrDoc->isEnabled()) << n;
                EXPECT_FALSE(f.Tx[n].CB_Pgto->isEnabled()) << n;
                EXPECT_EQ(f.Tx[n].CB_Canc->isEnabled(), pago) << n;
            }
            if (vez == 0) {
                EXPECT_EQ(campo(1, "Nome").asString(), u"MEU"_s) << "a typed name stays";
            }
            EXPECT_EQ(campo(2, "Nome").asString(), u"AD VALOREM"_s);
            // Slots that hold a name without a value do not count as incomplete; the save with the
            // fixed names in place is accepted.
            f.SB_GravarClick();
            EXPECT_EQ(custo().state(), db::DsState::Browse);
        }
    });
    abre(1);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        f.SB_EditarClick();
        EXPECT_TRUE(campo(2, "Nome").asString().isEmpty()) << "a service process gets no fixed names";
    });
}

// Closing during an edit asks; No keeps it, Yes cancels.
TEST_F(ReservaCustoTest, ClosingDuringAnEditAsks)
{
    abre(1);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        // While browsing, closing is allowed straight away. No answer is queued at this point
        // because no question is expected.
        EXPECT_TRUE(f.FormCloseQuery());
        f.SB_EditarClick();
        ts.messages().answer(ui::mrNo);
        EXPECT_FALSE(f.FormCloseQuery());
        EXPECT_EQ(ts.messages().lastText(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
        ts.messages().answer(ui::mrYes);
        EXPECT_TRUE(f.FormCloseQuery());
        EXPECT_EQ(custo().state(), db::DsState::Browse);
    });
}

// The rows' navigator refusals, whatever the button, movement ones included.
TEST_F(ReservaCustoTest, RowNavigatorRefusals)
{
    using N = ui::DBNavigator;
    // The paid ALFA is expected at grid row 0 and the unpaid BETA at row 1. The selections in the
    // cases below rely on that order.
    linha(11, 1, u"ALFA"_s, u"COLLECT"_s, QDate(2026, 4, 1));
    linha(12, 1, u"BETA"_s, u"PREPAID"_s);
    struct Case {
        const char* nome;
        const char* contabil;
        const char* edicao;
        QList<int> selecao;
        int botao; // a navigator button, or -1 for First and -2 for Next
        const char* mensagem;
    };
    const char* const siigo = "Necesario cadastrar COSTO en la pantalla Original para SIIGO";
    // Two settings and the selection drive the refusals. The setting cases use rows that would
    // otherwise be free to edit or move from, and the paid cases select row 0.
    const Case cases[] = {
        {"no classes", "False", "", {1}, N::nbInsert, "Necessário Classificação Conceitos"},
        {"no classes, next", "False", "", {1}, -2, "Necessário Classificação Conceitos"},
        {"edition, insert", "True", "TruckQORCOLOMBIA", {1}, N::nbInsert, siigo},
        {"edition, first", "True", "TruckQORCOLOMBIA", {1}, -1, siigo},
        {"edition, next", "True", "TruckQORCOLOMBIA", {0}, -2, siigo},
        {"two rows, edit", "True", "", {0, 1}, N::nbEdit, "Selecionar somente 1 Conceito"},
        {"two rows, first", "True", "", {0, 1}, -1, "Selecionar somente 1 Conceito"},
        {"paid, edit", "True", "", {0}, N::nbEdit, "ALFA:   Pagamento = 01/04/2026"},
        {"paid, delete", "True", "", {0}, N::nbDelete, "ALFA:   Pagamento = 01/04/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        ts.session().constantes().EdTaxaContabil = QString::fromUtf8(c.contabil);
        ts.session().constantes().EdTemp = QString::fromUtf8(c.edicao);
        abre(1);
        naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
            // The query is moved to the first selected row and the grid selection is set to match,
            // so the record number taken next is the one the refused button must leave unchanged.
            linhas().moveTo(c.selecao.first());
            seleciona(f, c.selecao);
            const int antes = linhas().recNo();
            ts.messages().clear();
            if (c.botao >= 0)
                navega(f, N::Button(c.botao));
            else
                (c.botao == -1 ? f.SB_PrimeiroNew : f.SB_ProximoNew)->click();
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(c.mensagem)});
            EXPECT_EQ(linhas().state(), db::DsState::Browse);
            EXPECT_EQ(linhas().recNo(), antes);
        });
    }
    // Neither the refused inserts nor the refused delete changed the table: the two rows from the
    // start are still there.
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_CustoNew"_s).toInt(), 2);

    // The reserved account, named by the installation, passes the edition's refusal.
    ts.session().constantes().EdTemp = u"TruckQORCOLOMBIA"_s;
    // The setting names CHAVE as reserved and the user name is set to the same text. Under the
    // same edition that refused Next above, the button must now work without a message.
    ts.session().settings().setValue(u"users/reserved"_s, u"CHAVE"_s);
    ts.session().constantes().ENome = u"CHAVE"_s;
    abre(1);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        seleciona(f, {});
        linhas().first();
        ts.messages().clear();
        f.SB_ProximoNew->click();
        EXPECT_EQ(ts.messages().count(), 0);
        // Record numbers start at 0, so 1 is the second row: the button did move.
        EXPECT_EQ(linhas().recNo(), 1);
    });
}

// A post names only the first thing missing, then saves the row under the
// process with the stamp and recounts; a delete asks twice.
TEST_F(ReservaCustoTest, RowPostChecksAndDeleteAsksTwice)
{
    using N = ui::DBNavigator;
    abre(1);
    naTela(u"exp"_s, [&](TF_Reserva_Custo& f) {
        navega(f, N::nbInsert);
        // While a row is being inserted, neither the grid nor the slots' Editar may be used;
        // Editar comes back after the post.
        EXPECT_FALSE(f.DBGrid_New->isEnabled());
        EXPECT_FALSE(f.SB_Editar->isEnabled());
        const struct {
            const char* campo;
            QVariant valor;
            const char* mensagem;
        } passos[] = {{"Csn_Classe", 5, "Necessário Nome"},
                      {"Csn_Valor", 12.5, "Necessário Valor"},
                      {"Csn_Moeda", 2, "Necessário Moeda"},
                      {"Csn_PpCc", u"COLLECT"_s, "Necessário PP/CC"}};
        for (const auto& p : passos) {
            ts.messages().clear();
            navega(f, N::nbPost);
            EXPECT_EQ(textos(), QStringList{QString::fromUtf8(p.mensagem)});
            EXPECT_EQ(linhas().state(), db::DsState::Insert);
            linhas().fieldByName(QLatin1String(p.campo)).setValue(p.valor);
        }
        // The tab cannot be left while the row is edited.
        f.PageControl1->setCurrentWidget(f.TS_New);
        // The switch back to the first page must be undone while the row is in insert, so the
        // current page is still the rows' page.
        f.PageControl1->setCurrentWidget(f.TS_Valor);
        EXPECT_EQ(f.PageControl1->currentWidget(), f.TS_New);
        EXPECT_EQ(ts.messages().lastText(), u"Conceito - Tabela no Modo Editar ou Incluir."_s);
        navega(f, N::nbPost);
        EXPECT_EQ(linhas().state(), db::DsState::Browse);
        EXPECT_TRUE(f.SB_Editar->isEnabled());
        EXPECT_EQ(aba(f), u">> Outros Conceitos (1) <<"_s);
        EXPECT_EQ(f.L_CC->text(), u"1"_s);
        const int codigo = linhas().fieldByName(u"Csn_Codigo"_s).asInteger();
        EXPECT_GT(codigo, 0);
        EXPECT_EQ(le(u"SELECT Csn_CodServ FROM S_CustoNew"_s).toInt(), 1);
        EXPECT_EQ(le(u"SELECT Csn_Usuario FROM S_CustoNew"_s).toString(), u"MARIA"_s);

        // The first question gets Yes in both passes. With No at the second question the row must
        // stay, which the next pass needs in order to delete it; with Yes twice it goes and the
        // tab count returns to 0.
        for (int segunda : {ui::mrNo, ui::mrYes}) {
            ts.messages().clear();
            ts.messages().answer(ui::mrYes);
            ts.messages().answer(segunda);
            navega(f, N::nbDelete);
            EXPECT_EQ(textos(), (QStringList{u"DESEJA EXCLUIR ?"_s, u"DESEJA REALMENTE EXCLUIR ?"_s}));
        }
        EXPECT_EQ(aba(f), u"Outros Conceitos (0)"_s);
    });
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_CustoNew"_s).toInt(), 0);
}

// While the slots are edited every row button is refused; on the rows a
// financial close needs right 40 and an audit right 30.
TEST_F(ReservaCustoTest, RowsExcludeTheSlotEditAndTakeTheReversedRights)
{
    using N = ui::DBNavigator;
    linha(12, 1, u"BETA"_s, u"PREPAID"_s);
    abre(1);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        f.SB_EditarClick();
        // Insert, edit and delete are all refused with the form's own title in the message. The
        // movement button tried afterwards is refused with one message too.
        for (int b : {int(N::nbInsert), int(N::nbEdit), int(N::nbDelete)}) {
            ts.messages().clear();
            navega(f, N::Button(b));
            EXPECT_EQ(textos(), QStringList{u"Processo - Custos\r\rTabela no Modo Editar ou Incluir."_s});
        }
        ts.messages().clear();
        f.SB_PrimeiroNew->click();
        EXPECT_EQ(ts.messages().count(), 1);
    });
    struct Case {
        const char* coluna;
        const char* aviso;
        int falta;
    };
    // These numbers are the reverse of those for the slots in ClosedSheetsNeedTheirRights: here a
    // financial close asks for 40 and an audit for 30.
    const Case cases[] = {{"Cs_Finaliza", "Finalização Financeira: 10/03/2026", 40},
                          {"Cs_Auditoria", "Auditoria: 10/03/2026", 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coluna);
        conn().exec(u"DELETE FROM S_Cost_Serv"_s);
        conn().exec(u"INSERT INTO S_Cost_Serv (Cs_Codigo, Cs_CodReser, %1) VALUES (1, 1, :d)"_s.arg(
                        QLatin1String(c.coluna)),
                    {{u"d"_s, QDate(2026, 3, 10)}});
        // The user gets the other of the two rights, so the refusal shows that the exact number is
        // checked and not just any right.
        ts.grantRights({c.falta == 40 ? 30 : 40});
        abre(1);
        naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
            ts.messages().clear();
            navega(f, N::nbEdit);
            EXPECT_EQ(textos(), (QStringList{QString::fromUtf8(c.aviso),
                                             u"Necessário autorização. (%1)"_s.arg(c.falta)}));
            EXPECT_EQ(linhas().state(), db::DsState::Browse);
            ts.grantRights({c.falta});
            navega(f, N::nbEdit);
            EXPECT_EQ(linhas().state(), db::DsState::Edit);
            navega(f, N::nbCancel);
        });
    }
}

// The read-only view offers nothing that changes the costs; the screen opens
// by its class name.
TEST_F(ReservaCustoTest, ReadOnlyViewAndOpeningByName)
{
    // The process screens are registered first, because openScreen() below finds the form by its
    // class name in a string.
    registraTelasProcessos();
    abre(1);
    // The handler raises this flag. Without it, a screen that never opened would leave the
    // expectations inside unchecked and the test green.
    bool aberta = false;
    ts.screens().add<TF_Reserva_Custo>([&](TF_Reserva_Custo& f) {
        aberta = true;
        EXPECT_EQ(f.EditExpImp->text(), u"exp"_s);
        for (QWidget* w : std::initializer_list<QWidget*>{f.SB_Editar, f.SB_Gravar, f.SB_Cancelar, f.SB_Excel,
                                                          f.SB_FornecedorPega, f.SB_DetalhePgto, f.DBNav_New,
                                                          f.SB_PagarNew, f.SB_DelPgtoNew, f.SB_TaxaNew,
                                                          f.SB_TaxaForne, f.Tx[1].SB_Tx, f.Tx[1].SB_PegaCodTx})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        // click() works on a hidden button as long as it is enabled, so this goes past the hiding
        // and checks that the edit still does not start.
        f.SB_Editar->click();
        EXPECT_EQ(custo().state(), db::DsState::Browse);
        return 0;
    });
    openScreen(u"TF_Reserva_Custo"_s,
               {{u"Caption"_s, u"Truck - Custos House"_s}, {u"EditExpImp"_s, u"exp"_s},
                {u"SomenteLeitura"_s, u"True"_s}});
    EXPECT_TRUE(aberta);

    // Excel is refused while the slots are edited, then opens its options screen.
    abre(1);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        f.SB_EditarClick();
        ts.messages().clear();
        f.SB_ExcelClick();
        EXPECT_EQ(textos(), QStringList{u"Tabela no Modo Editar ou Incluir."_s});
        // The export needs the slots out of edit. The options screen is queued after the refusal,
        // so it can only be used by the second attempt.
        f.SB_CancelarClick();
        bool opcoes = false;
        ts.screens().add<TF_Reserva_Custo_Excel>([&](TF_Reserva_Custo_Excel&) {
            opcoes = true;
            return 0;
        });
        f.SB_ExcelClick();
        EXPECT_TRUE(opcoes);
    });
}

// The picks say so while browsing; while editing the supplier comes from the
// supplier lookup and the name with its class from the class picker, for a
// slot and for a row.
TEST_F(ReservaCustoTest, SupplierAndClassPicks)
{
    using N = ui::DBNavigator;
    registraCadastros();
    conn().exec(u"INSERT INTO Fornecedor (Fo_Codigo, Fo_Fantasia) VALUES (31, 'TRANSLOG')"_s);
    conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Modal, To_MblHbl) "
                u"VALUES (55, 'ESCOLTA', 'TRUCK', 'Master')"_s);
    abre(1);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        // These are the two picks of a slot and the two of a row. All four must answer with the
        // same message while nothing is being edited.
        for (QToolButton* b : {f.Tx[9].SB_Tx, f.Tx[9].SB_PegaCodTx, f.SB_TaxaNew, f.SB_TaxaForne}) {
            ts.messages().clear();
            b->click();
            EXPECT_EQ(textos(), QStringList{u"Tabela no modo Visualizar."_s}) << b->objectName().toStdString();
        }
        // Queues one supplier lookup in which "TRANS" finds TRANSLOG. It is called right before
        // each button that opens the lookup, once for a slot and once for a row.
        auto fornecedor = [&] {
            ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) {
                EXPECT_EQ(c.windowTitle(), u"Fornecedor"_s);
                EXPECT_EQ(c.EditParam->text(), u"fornecedor"_s);
                c.EditNome->setText(u"TRANS"_s);
                c.SB_OKClick();
                return c.result();
            });
        };
        // Accepts the class picker without choosing anything. The table holds a single class, 55
        // ESCOLTA, and that is the one that must come back.
        auto classe = [&] {
            ts.screens().add([](QWidget&) { return int(QDialog::Accepted); });
        };
        f.SB_EditarClick();
        fornecedor();
        f.Tx[9].SB_Tx->click();
        classe();
        f.Tx[9].SB_PegaCodTx->click();
        EXPECT_EQ(campo(9, "FoCod").asInteger(), 31);
        EXPECT_EQ(campo(9, "FoNom").asString(), u"TRANSLOG"_s);
        EXPECT_EQ(campo(9, "Nome").asString(), u"ESCOLTA"_s);
        EXPECT_EQ(campo(9, "CodClasse").asInteger(), 55);
        // The slot edit must end before a row can be inserted, since the two exclude each other.
        f.SB_CancelarClick();

        navega(f, N::nbInsert);
        fornecedor();
        f.SB_TaxaForne->click();
        classe();
        f.SB_TaxaNew->click();
        EXPECT_EQ(linhas().fieldByName(u"Csn_ForneCod"_s).asInteger(), 31);
        EXPECT_EQ(linhas().fieldByName(u"Csn_ForneNome"_s).asString(), u"TRANSLOG"_s);
        EXPECT_EQ(linhas().fieldByName(u"Csn_Nome"_s).asString(), u"ESCOLTA"_s);
        EXPECT_EQ(linhas().fieldByName(u"Csn_Classe"_s).asInteger(), 55);
    });
}

// ---------------------------------------------------------------- payments

// The local amounts: a slot as the server rounds (halves away from zero), a
// row to the even cent.
TEST(CustoReais, SlotAndRowRounding)
{
    struct Case {
        double valor, taxa, slot, linha;
    };
    // The first three values lie exactly halfway between two cents and are exact in binary. 10.125
    // gives 10.13 for a slot and 10.12 for a row, while 0.375 gives 0.38 for both because 8 is
    // already even. 100.01 x 5.1 = 510.051 is no tie, and both functions agree.
    const Case cases[] = {
        {10.125, 1, 10.13, 10.12}, {0.125, 1, 0.13, 0.12}, {0.375, 1, 0.38, 0.38},
        {200, 5, 1000, 1000},      {100.01, 5.1, 510.05, 510.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.valor);
        EXPECT_DOUBLE_EQ(custo::reaisSlot(c.valor, c.taxa), c.slot);
        EXPECT_DOUBLE_EQ(custo::reaisLinha(c.valor, c.taxa), c.linha);
    }
}

// Adds the payment side to the cost fixture. slotDb() and linhaDb() read the tables and not the
// open queries, so they show what survived a commit or a rollback; movimentos() counts the bank
// entries beside them.
class ReservaCustoPgtoTest : public ReservaCustoTest {
protected:
    void SetUp() override
    {
        ReservaCustoTest::SetUp();
        ts.session().constantes().EdLocSigla = u"R$"_s;
    }
    QVariant slotDb(int n, const char* sufixo)
    {
        return le(u"SELECT Cus_Tx%1%2 FROM S_Custo WHERE Cus_CodServ = 1"_s.arg(n).arg(QLatin1String(sufixo)));
    }
    QVariant linhaDb(int codigo, const char* coluna)
    {
        return le(u"SELECT %1 FROM S_CustoNew WHERE Csn_Codigo = %2"_s.arg(QLatin1String(coluna)).arg(codigo));
    }
    int movimentos() { return le(u"SELECT COUNT(*) FROM CtaCorBco"_s).toInt(); }
    // Despite its name, the row goes in with no payment columns: it is one still to be paid.
    // Value, currency, side and status can vary because the payment rules depend on them.
    void linhaPaga(int codigo, const QString& nome, double valor, int moeda, const QString& lado,
                   const QString& status = u"APROVADO"_s)
    {
        conn().exec(u"INSERT INTO S_CustoNew (Csn_Codigo, Csn_CodServ, Csn_Nome, Csn_Classe, Csn_Valor, Csn_Moeda, "
                    u"Csn_PpCc, Csn_Status) VALUES (:c, 1, :n, 5, :v, :m, :l, :s)"_s,
                    {{u"c"_s, codigo}, {u"n"_s, nome}, {u"v"_s, valor}, {u"m"_s, moeda}, {u"l"_s, lado},
                     {u"s"_s, status}});
    }
    // The rate grid: every foreign currency at `taxa` dated `data`, closed with ''.
    void grade(double taxa, const QDate& data, int* moedas = nullptr)
    {
        // The lambda copies taxa and data because it runs later, when the payment button opens the
        // grid. The pointer moedas is copied too, so the caller's variable must still exist then.
        ts.screens().add<TF_CustoTxPgto_New>([taxa, data, moedas](TF_CustoTxPgto_New&) {
            db::Query& t = session().geral().qyTxNew;
            if (moedas)
                *moedas = t.recordCount();
            for (t.first(); !t.eof(); t.next()) {
                // Currencies that already have a rate are left as they came; just those at 0 get
                // the given rate and date.
                if (t.fieldByName(u"Ntp_Taxa"_s).asFloat() != 0)
                    continue;
                t.edit();
                t.fieldByName(u"Ntp_Taxa"_s).setAsFloat(taxa);
                t.fieldByName(u"Ntp_Data"_s).setAsDate(data);
                t.post();
            }
            // An empty return text means that the grid was confirmed. The test of a grid given up
            // sets "erro" instead.
            RetornoTxPgtoNew.clear();
            return 1;
        });
    }
};

// Slots 1 and 2 in USD ask the rate once each; slot 1 changed from 100 to 200
// in this edit is converted from 200; slot 3 in the local currency takes the
// date confirmed in this save; 10.125 at rate 1 is paid 10.13; a slot whose
// dialog is given up stays unpaid while the others are paid.
TEST_F(ReservaCustoPgtoTest, TickedSlotsArePaidAtTheirRates)
{
    const QDate dia(2026, 5, 4);
    struct Case {
        const char* nome;
        QStringList taxas;
        QList<int> pagos;
        QStringList banco;
        QDate dataLocal;
    };
    // Rates are listed in the order they are asked, slot 1 then slot 2, and an empty text gives
    // the dialog up. The totals are 200 x 5 + 10 x 2.5 + 10.13 = 1035.13, then 35.13 without slot
    // 1, then 10.13 alone. With no rate confirmed, the bank form is expected to show 30/12/1899,
    // while slot 3 itself is dated with the clock's day.
    const Case cases[] = {
        {"both rates given", {u"5"_s, u"2,5"_s}, {1, 2, 3}, {u"1.035,13 "_s, u"1035,13"_s, u"04/05/2026"_s}, dia},
        {"first given up", {u""_s, u"2,5"_s}, {2, 3}, {u"35,13 "_s, u"35,13"_s, u"04/05/2026"_s}, dia},
        {"both given up", {u""_s, u""_s}, {3}, {u"10,13 "_s, u"10,13"_s, u"30/12/1899"_s}, kAgora.date()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        conn().exec(u"DELETE FROM S_Custo"_s);
        conn().exec(u"DELETE FROM CtaCorBco"_s);
        abre(1, u"Cus_Tx1Nome, Cus_Tx1VlrOri, Cus_Tx1Md, Cus_Tx1Pgto, Cus_Tx2Nome, Cus_Tx2VlrOri, Cus_Tx2Md, "
                u"Cus_Tx2Pgto, Cus_Tx3Nome, Cus_Tx3VlrOri, Cus_Tx3Md, Cus_Tx3Pgto"_s,
             u"'A', 100, 1, 'COLLECT', 'B', 10, 1, 'COLLECT', 'C', 10.125, 2, 'COLLECT'"_s);
        naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
            f.SB_EditarClick();
            // The row was read with 100, so a payment computed from the stored value would give
            // 500 instead of 1000.
            campo(1, "VlrOri").setAsFloat(200);
            for (int n : {1, 2, 3}) {
                ASSERT_TRUE(f.Tx[n].CB_Pgto->isEnabled()) << n;
                f.Tx[n].CB_Pgto->click();
            }
            // The dialogs are queued in the order the save opens them: the rates first, the bank
            // form last. Slot 3 is in the local currency and gets no rate answer, and the empty
            // queue after the save confirms the number.
            for (const QString& t : c.taxas)
                testsupport::respondeTaxa(ts, t, dia);
            QStringList recebido;
            testsupport::respondeBanco(ts, true, &recebido);
            f.SB_GravarClick();
            EXPECT_EQ(ts.screens().pending(), 0);
            EXPECT_EQ(recebido, QStringList{u"Processo - Custos - Pgto"_s} + c.banco);
            EXPECT_EQ(custo().state(), db::DsState::Browse);
        });
        // Both arrays are indexed by slot number, so element 0 is a filler.
        const double reais[] = {0, 1000, 25, 10.13};
        const double taxas[] = {0, 5, 2.5, 1};
        for (int n = 1; n <= 3; ++n) {
            SCOPED_TRACE(n);
            if (!c.pagos.contains(n)) {
                EXPECT_TRUE(slotDb(n, "PgtoDt").isNull());
                EXPECT_TRUE(slotDb(n, "Reais").isNull());
                continue;
            }
            EXPECT_DOUBLE_EQ(slotDb(n, "Reais").toDouble(), reais[n]);
            EXPECT_DOUBLE_EQ(slotDb(n, "Taxa").toDouble(), taxas[n]);
            EXPECT_EQ(slotDb(n, "PgtoUsu").toString(), u"MARIA"_s);
            EXPECT_EQ(slotDb(n, "PgtoDt").toDate(), n == 3 ? c.dataLocal : dia);
        }
        // The new value is saved in all three cases, even where the payment of slot 1 was given
        // up. One bank entry covers all the slots paid together.
        EXPECT_DOUBLE_EQ(slotDb(1, "VlrOri").toDouble(), 200);
        EXPECT_EQ(movimentos(), 1);
        EXPECT_EQ(le(u"SELECT Cc_Ref1 FROM CtaCorBco"_s).toString(), u"R1"_s);
    }
}

// A bank posting given up discards the whole edit; a slot post that fails
// after the bank entry was written leaves neither.
TEST_F(ReservaCustoPgtoTest, BankPostingAndSlotPostAreOneUnit)
{
    abre(1, u"Cus_Tx3Nome, Cus_Tx3VlrOri, Cus_Tx3Md, Cus_Tx3Pgto"_s, u"'C', 50, 2, 'COLLECT'"_s);
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        f.SB_EditarClick();
        // An unrelated change made in the same edit. When the bank form is given up it must
        // disappear with the payment, and the query shows the old name "C" again.
        campo(3, "Nome").setAsString(u"NOVO"_s);
        f.Tx[3].CB_Pgto->click();
        testsupport::respondeBanco(ts, false);
        f.SB_GravarClick();
        EXPECT_EQ(f.Parar, u"CancelaPgto"_s);
        EXPECT_EQ(custo().state(), db::DsState::Browse);
        EXPECT_EQ(campo(3, "Nome").asString(), u"C"_s);
        EXPECT_FALSE(conn().inTransaction());

        f.SB_EditarClick();
        f.Tx[3].CB_Pgto->click();
        testsupport::respondeBanco(ts, true);
        // The fault hits the update of S_Custo, which comes after the bank entry was written. The
        // entry can therefore vanish only if both share a transaction that is rolled back.
        testsupport::injectFault(conn(), u"S_Custo"_s, u"UPDATE"_s);
        // Called directly, the save would let the server error escape into the test. runGuarded
        // turns it into the message checked below.
        ui::runGuarded([&] { f.SB_GravarClick(); });
        testsupport::removeFault(conn(), u"S_Custo"_s, u"UPDATE"_s);
        EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError));
        EXPECT_FALSE(conn().inTransaction());
    });
    // Neither of the two attempts may leave a trace: no bank entry, the old name and no payment
    // columns.
    EXPECT_EQ(movimentos(), 0);
    EXPECT_EQ(slotDb(3, "Nome").toString(), u"C"_s);
    EXPECT_TRUE(slotDb(3, "PgtoDt").isNull());
    EXPECT_TRUE(slotDb(3, "Reais").isNull());
}

// Cancelling one of three paid slots asks with OK and No; OK clears only that
// slot and stamps its cancellation; no bank entry is touched.
TEST_F(ReservaCustoPgtoTest, CancellingOneOfThreePaidSlots)
{
    QStringList colunas, valores;
    // Builds the two parallel lists for abre(). The eight values per slot must follow the order of
    // the eight column suffixes.
    for (int n = 1; n <= 3; ++n) {
        for (const char* c : {"Nome", "VlrOri", "Md", "Pgto", "Reais", "Taxa", "PgtoDt", "PgtoUsu"})
            colunas << u"Cus_Tx%1%2"_s.arg(n).arg(QLatin1String(c));
        valores << u"'S%1', 10, 2, 'COLLECT', 10, 1, '2026-04-01', 'ANA'"_s.arg(n);
    }
    abre(1, colunas.join(u", "_s), valores.join(u", "_s));
    naTela(u"imp"_s, [&](TF_Reserva_Custo& f) {
        f.SB_EditarClick();
        f.Tx[2].CB_Canc->click();
        ts.messages().clear();
        // No keeps the edit open with the box still ticked, so the second save asks again without
        // another click. OK is the answer that goes through, and it also unticks the box.
        ts.messages().answer(ui::mrNo);
        f.SB_GravarClick();
        EXPECT_EQ(textos(), QStringList{u"Pagamento Selecionado  Deseja Cancelar?"_s});
        EXPECT_EQ(custo().state(), db::DsState::Edit);
        ts.messages().answer(ui::mrOk);
        f.SB_GravarClick();
        EXPECT_EQ(custo().state(), db::DsState::Browse);
        EXPECT_FALSE(f.Tx[2].CB_Canc->isChecked());
    });
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Slots 1 and 3 are the control: they keep their payment and get no cancellation stamp,
        // while slot 2 loses the payment but keeps its original value of 10.
        const bool cancelado = n == 2;
        EXPECT_EQ(slotDb(n, "PgtoDt").isNull(), cancelado);
        EXPECT_EQ(slotDb(n, "Reais").isNull(), cancelado);
        EXPECT_EQ(slotDb(n, "PgtoUsu").isNull(), cancelado);
        EXPECT_EQ(slotDb(n, "Taxa").isNull(), cancelado);
        EXPECT_EQ(slotDb(n, "CancUsu").toString(), cancelado ? u"MARIA"_s : QString());
        EXPECT_EQ(slotDb(n, "CancDt").toDate(), cancelado ? kAgora.date() : QDate());
        EXPECT_DOUBLE_EQ(slotDb(n, "VlrOri").toDouble(), 10);
    }
    EXPECT_EQ(movimentos(), 0);
}

// An export process lists a COLLECT row and an unapproved one and pays
// nothing.
TEST_F(ReservaCustoPgtoTest, RowProblemsAreListed)
{
    // Each row breaks one rule. ALFA is approved but on the COLLECT side, which an export does not
    // pay; BETA has the right side but is not approved. Both must be listed, so the check does not
    // stop at the first.
    linhaPaga(1, u"ALFA"_s, 10, 2, u"COLLECT"_s);
    linhaPaga(2, u"BETA"_s, 10, 2, u"PREPAID"_s, u"STAND BY"_s);
    abre(1);
    naTela(u"exp"_s, [&](TF_Reserva_Custo& f) {
        seleciona(f, {0, 1});
        const testsupport::ListaPagamento l = testsupport::listaPagamento(ts, f.SB_PagarNew);
        EXPECT_EQ(l.linhas, (QStringList{u"ALFA: Necessário PREPAID"_s, u"BETA Necessário Aprovado"_s}));
        EXPECT_EQ(l.titulo, u"Exportação - Mensagem"_s);
        EXPECT_EQ(l.referencia, u"R1"_s);
    });
    EXPECT_TRUE(linhaDb(1, "Csn_PgtoData").isNull());
    EXPECT_EQ(movimentos(), 0);
}

// A process without kind pays both sides; two currencies share one grid; the
// local rows of 0.125 and 0.375 are paid 0.12 and 0.38; the bank total is
// the sum of the stored amounts; the last paid row is current.
TEST_F(ReservaCustoPgtoTest, SelectedRowsArePaidPerCurrency)
{
    linhaPaga(1, u"A"_s, 0.125, 2, u"PREPAID"_s);
    linhaPaga(2, u"B"_s, 0.375, 2, u"COLLECT"_s);
    linhaPaga(3, u"C"_s, 100.01, 1, u"PREPAID"_s);
    // 0.001 x 5.1 = 0.0051 rounds up to a whole cent. This row makes the sum of the rounded
    // amounts differ from the unrounded sum.
    linhaPaga(4, u"D"_s, 0.001, 1, u"PREPAID"_s);
    abre(1);
    naTela(QString(), [&](TF_Reserva_Custo& f) {
        seleciona(f, {0, 1, 2, 3});
        int moedas = 0;
        // The grid holds one line per currency and not per row: four rows in two currencies give
        // 2.
        grade(5.1, QDate(2026, 5, 4), &moedas);
        QStringList recebido;
        testsupport::respondeBanco(ts, true, &recebido);
        f.SB_PagarNew->click();
        EXPECT_EQ(moedas, 2);
        // 0.12 + 0.38 + 510.05 + 0.01: the unrounded sum would be 510.556.
        EXPECT_EQ(recebido, (QStringList{u"Processo - Custos - Pagamento"_s, u"510,56 "_s, u"510,56"_s,
                                         u"04/05/2026"_s}));
        EXPECT_EQ(f.L_PG->text(), u"4"_s);
        EXPECT_EQ(linhas().fieldByName(u"Csn_Codigo"_s).asInteger(), 4);
        EXPECT_FALSE(session().geral().qyTxNew.active());
    });
    const double pagos[] = {0, 0.12, 0.38, 510.05, 0.01};
    for (int c = 1; c <= 4; ++c) {
        SCOPED_TRACE(c);
        EXPECT_DOUBLE_EQ(linhaDb(c, "Csn_PgtoValor").toDouble(), pagos[c]);
        EXPECT_EQ(linhaDb(c, "Csn_PgtoMoeda").toInt(), 2);
        EXPECT_EQ(linhaDb(c, "Csn_PgtoUsu").toString(), u"MARIA"_s);
    }
    // A local row is dated with the clock's day, even though the grid was confirmed with 4 May for
    // the foreign ones. In the slots, the local amount takes the confirmed date instead.
    EXPECT_EQ(linhaDb(1, "Csn_PgtoData").toDate(), kAgora.date());
    EXPECT_EQ(linhaDb(3, "Csn_PgtoData").toDate(), QDate(2026, 5, 4));
    // The total is a sum of floating-point amounts, so it is looked for within a narrow range
    // around 510.56 and not by equality.
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM CtaCorBco WHERE Cc_Valor > 510.559 AND Cc_Valor < 510.561"_s).toInt(), 1);
}

// A row that cannot be written after the bank entry leaves neither; a grid
// given up pays nothing and posts nothing.
TEST_F(ReservaCustoPgtoTest, RowPaymentIsOneUnit)
{
    linhaPaga(1, u"A"_s, 10, 2, u"PREPAID"_s);
    linhaPaga(2, u"B"_s, 20, 2, u"PREPAID"_s);
    abre(1);
    naTela(u"nac"_s, [&](TF_Reserva_Custo& f) {
        seleciona(f, {0, 1});
        // The first attempt ends at the grid. No bank handler is queued, because the payment must
        // stop before it reaches that form.
        ts.screens().add<TF_CustoTxPgto_New>([](TF_CustoTxPgto_New&) {
            RetornoTxPgtoNew = u"erro"_s;
            return 0;
        });
        f.SB_PagarNew->click();
        EXPECT_EQ(f.Parar, u"erro"_s);
        EXPECT_EQ(ts.screens().pending(), 0);

        // The rows are selected afresh for the second attempt, which passes both the grid and the
        // bank form and then fails on the update of S_CustoNew.
        seleciona(f, {0, 1});
        grade(1, kAgora.date());
        testsupport::respondeBanco(ts, true);
        testsupport::injectFault(conn(), u"S_CustoNew"_s, u"UPDATE"_s);
        f.SB_PagarNew->click();
        testsupport::removeFault(conn(), u"S_CustoNew"_s, u"UPDATE"_s);
        EXPECT_EQ(ts.screens().pending(), 0);
        EXPECT_FALSE(conn().inTransaction());
        // The rate query must be closed after a failed payment as well, not just after a
        // successful one.
        EXPECT_FALSE(session().geral().qyTxNew.active());
    });
    // After both attempts neither row has a payment date and no bank entry is left, so the entry
    // written before the fault was undone with the rows.
    EXPECT_EQ(movimentos(), 0);
    EXPECT_TRUE(linhaDb(1, "Csn_PgtoData").isNull());
    EXPECT_TRUE(linhaDb(2, "Csn_PgtoData").isNull());
}

// Cancelling a row payment asks with its name and date, clears its six
// payment columns, stamps the row and recounts; the detail only lists the
// bank entries.
TEST_F(ReservaCustoPgtoTest, CancellingARowPaymentAndTheDetail)
{
    linha(1, 1, u"ALFA"_s, u"PREPAID"_s, QDate(2026, 4, 1));
    // linha() stores just the payment date, so the other five payment columns are filled here;
    // otherwise finding them null at the end would prove nothing. BETO as the last user makes the
    // new stamp visible.
    conn().exec(u"UPDATE S_CustoNew SET Csn_PgtoValor = 10, Csn_PgtoMoeda = 2, Csn_PgtoTaxa = 1, "
                u"Csn_PgtoHora = :h, Csn_PgtoUsu = 'ANA', Csn_Usuario = 'BETO'"_s,
                {{u"h"_s, kAgora}});
    abre(1);
    naTela(u"nac"_s, [&](TF_Reserva_Custo& f) {
        // The helper gets the L_PG counter along with the button and the exact question, which
        // names the row and its payment date.
        testsupport::cancelaPagamentoLinha(ts, f.SB_DelPgtoNew, f.L_PG,
                                           u"Pagamento - ALFA  01/04/2026\r\rDeseja Cancelar?"_s);

        testsupport::confereDetalhePagamento(ts.screens(), f.SB_DetalhePgto, u"Processo - Custos - Pagamento"_s);
    });
    for (const char* c : {"Csn_PgtoValor", "Csn_PgtoMoeda", "Csn_PgtoTaxa", "Csn_PgtoData", "Csn_PgtoHora",
                          "Csn_PgtoUsu"})
        EXPECT_TRUE(linhaDb(1, c).isNull()) << c;
    EXPECT_EQ(linhaDb(1, "Csn_Usuario").toString(), u"MARIA"_s) << "the cancellation stamps the row";
}

} // namespace
