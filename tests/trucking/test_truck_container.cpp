// The containers of a master: the number and type checks of a save, the size
// from the type, the stamp, the history of an edit under the master, the two
// delete questions, the close question and the editor's counting button; on
// both engines.
#include "support/HistoryProbe.h"
#include "support/ListaMaster.h"
#include "support/TestSession.h"

#include "history/HistoryService.h"
#include "history/U_ChangeView.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "session/U_Constantes.h"
#include "data/U_DM_Truck.h"
#include "trucking/U_Truck.h"
#include "trucking/U_TruckContainer.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ui::DBNavigator;

namespace {

// Runs the container screen of master 7 through its navigator and checks the messages, the stored
// rows and the change history. The shared list fixture opens the screen over its master and
// supplies the helpers that press navigator buttons, fill fields and save. Answers to questions
// are queued beforehand; a question with no queued answer lets the action go on, which the delete
// and close tests rely on. The last test starts from the master's editor, whose button shows the
// number of containers.
const QDateTime kAgoraContainer(QDate(2026, 5, 6), QTime(14, 30, 15));

// The base fixture is told which screen to build, which function opens it and which query of the
// truck data module holds the list. This class adds the fixed clock and the history reader.
class TruckContainerTest
    : public testsupport::ListaMasterTest<TF_TruckContainer, AbreContainersMaster, &TDM_Truck::qyCntr> {
protected:
    void SetUp() override
    {
        ListaMasterTest::SetUp();
        // Set after the base set-up, so that the stamps written by the tests carry this exact
        // moment.
        ts.fixClock(kAgoraContainer);
    }

    db::Query& cntr() { return lista(); }

    // Returns the history texts recorded under this screen's name. An empty list therefore means
    // that the screen recorded no change.
    QStringList memos() { return testsupport::memosHistorico(conn(), u"ChangeArquivo"_s, u"U_TruckContainer"_s); }
};

TEST_F(TruckContainerTest, TheNumberIsCheckedAndStoredFormattedAndTheTypeIsRequired)
{
    // The last character is a check digit. For CSQU305438 the weighted sum is 6185, which leaves 3
    // when divided by 11, so 3 is accepted and 4 refused. For ABCU100008 the sum 4454 leaves 10,
    // which is written as 0.
    const QString invalido = u"Número Container INVÁLIDO"_s;
    struct Case {
        QVariant numero;
        QString tipo;
        QStringList mensagens;
        QString gravado; // empty: refused
        int tamanho;
    };
    // Accepted numbers are stored in capitals as four letters, six characters and the last one,
    // joined by hyphens; blanks, dots and hyphens typed are dropped first. XXXXAB.CDEFG is
    // accepted with letters in its serial, while CSQUA054383 is not. The size comes from the type,
    // and "Outro" reads as 0. A row with no number at all passes the number check and stops at the
    // missing type.
    const Case cases[] = {
        {u"csqu 305438-3"_s, u"Dry Box 20"_s, {}, u"CSQU-305438-3"_s, 20},
        {u"ABCU1000080"_s, u"Reefer 40"_s, {}, u"ABCU-100008-0"_s, 40},
        {u"XXXXAB.CDEFG"_s, u"Nor 40"_s, {}, u"XXXX-ABCDEF-G"_s, 40},
        {u"ABCU1234560"_s, u"Outro"_s, {}, u"ABCU-123456-0"_s, 0},
        {u"ABCU1234567"_s, u"Dry Box 20"_s, {invalido}, {}, 0},
        {u"CSQU3054384"_s, u"Dry Box 20"_s, {invalido}, {}, 0},
        {u"CSQU305438"_s, u"Dry Box 20"_s, {invalido}, {}, 0},
        {u"CSQU30543830"_s, u"Dry Box 20"_s, {invalido}, {}, 0},
        {u"CSQUA054383"_s, u"Dry Box 20"_s, {invalido}, {}, 0},
        {u"CSQU305438A"_s, u"Dry Box 20"_s, {invalido}, {}, 0},
        // Both wrong: only the number is told.
        {u"CSQU305438"_s, {}, {invalido}, {}, 0},
        {u"CSQU3054383"_s, {}, {u"Necessário Tipo"_s}, {}, 0},
        {QVariant(), {}, {u"Necessário Tipo"_s}, {}, 0},
    };
    tela([&](TF_TruckContainer& f) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.numero.toString().toStdString());
            const int antes = le(u"SELECT COUNT(*) FROM S_Container"_s).toInt();
            EXPECT_EQ(grava(f, DBNavigator::nbInsert, {{u"Ct_Numero"_s, c.numero}, {u"Ct_Tipo"_s, c.tipo}}),
                      c.mensagens);
            if (c.gravado.isEmpty()) {
                EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_Container"_s).toInt(), antes);
                if (!c.mensagens.isEmpty()) {
                    // The kind of message differs as well: a bad number is a warning, a missing
                    // type is an error.
                    EXPECT_EQ(ts.messages().shown().front().kind, c.mensagens.front() == invalido ? ui::mkWarning
                                                                                                  : ui::mkError);
                }
                continue;
            }
            EXPECT_EQ(cntr().fieldByName(u"Ct_Numero"_s).asString(), c.gravado);
            EXPECT_EQ(cntr().fieldByName(u"Ct_Tamanho"_s).asInteger(), c.tamanho);
            EXPECT_EQ(cntr().fieldByName(u"Ct_CodMaster"_s).asInteger(), 7);
        }
        // Four of the thirteen cases are accepted, so the label must ignore the refused ones.
        EXPECT_EQ(f.L_Qte->text(), u"4"_s);
    });
    EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_Container WHERE Ct_CodMaster = 7"_s).toInt(), 4);
    EXPECT_TRUE(memos().isEmpty()) << "an insert records no change";
}

TEST_F(TruckContainerTest, WithoutANumberTheSizeStaysAsItWas)
{
    tela([&](TF_TruckContainer& f) {
        // The size follows the type only when the row has a number. Without one it stays null on
        // insert; adding the number in an edit then gives 40 from the stored Reefer 40. Removing
        // the number while changing to Nor 20 keeps the 40.
        EXPECT_TRUE(grava(f, DBNavigator::nbInsert, {{u"Ct_Tipo"_s, u"Reefer 40"_s}}).isEmpty());
        EXPECT_TRUE(cntr().fieldByName(u"Ct_Tamanho"_s).isNull());
        EXPECT_TRUE(grava(f, DBNavigator::nbEdit, {{u"Ct_Numero"_s, u"ABCU1000080"_s}}).isEmpty());
        EXPECT_EQ(cntr().fieldByName(u"Ct_Tamanho"_s).asInteger(), 40);
        EXPECT_TRUE(grava(f, DBNavigator::nbEdit, {{u"Ct_Numero"_s, QVariant()}, {u"Ct_Tipo"_s, u"Nor 20"_s}})
                        .isEmpty());
        EXPECT_EQ(cntr().fieldByName(u"Ct_Tamanho"_s).asInteger(), 40);
    });
}

TEST_F(TruckContainerTest, AnEditIsStampedAndRecordedUnderTheMasterAndADeleteAsksTwiceAndRecordsNothing)
{
    // Inserted by SQL to get values the screen would store differently: a number without hyphens
    // and a type of 40HC.
    conn().exec(u"INSERT INTO S_Container (Ct_Codigo, Ct_CodMaster, Ct_Numero, Ct_Tipo, Ct_Tamanho, Ct_Tara) "
                "VALUES (3, 7, 'ABCU1234560', '40HC', 40, 1500.1234)"_s);
    tela([&](TF_TruckContainer& f) {
        EXPECT_EQ(f.windowTitle(), u"Master 26/00007 - Container"_s);
        EXPECT_EQ(f.L_Qte->text(), u"1"_s);
        EXPECT_EQ(f.L_TpVol->text(), u"Tipo Volume"_s);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
        // The header names the old values; the number is stored formatted.
        EXPECT_TRUE(grava(f, DBNavigator::nbEdit, {{u"Ct_Tipo"_s, u"Dry Box 40"_s}, {u"Ct_Tara"_s, 1500.1239}})
                        .isEmpty());
        // The number appears as a change although only type and tare were edited, because the save
        // formats it. The tare moves from 1500.1234 to 1500.1239, a difference in the fourth
        // decimal, and leaves no line in the record.
        EXPECT_EQ(memos(), QStringList{u"[ABCU1234560][40HC]:\n[Número] OLD: ABCU1234560   NEW: ABCU-123456-0\n"
                                       "[Tipo] OLD: 40HC   NEW: Dry Box 40"_s});
        // The history is filed under the master's code 7 and not under the container's own code 3,
        // which is what lets one list serve the whole master.
        EXPECT_EQ(le(u"SELECT Cha_CodPai FROM ChangeArquivo"_s).toInt(), 7);
        EXPECT_EQ(le(u"SELECT Ct_Usuario FROM S_Container"_s).toString(), u"MARIA"_s);
        EXPECT_EQ(le(u"SELECT Ct_UsuHora FROM S_Container"_s).toDateTime(), kAgoraContainer);

        // One list for all the master's containers, under the screen's caption.
        ts.screens().add<TF_ChangeView>([&](TF_ChangeView& v) {
            EXPECT_EQ(v.L_Ref->text(), u"Master 26/00007 - Container"_s);
            EXPECT_EQ(v.L_Qte->text(), u"1"_s);
            return 0;
        });
        f.SB_Change->click();
        EXPECT_EQ(ts.screens().opened().last(), u"F_ChangeView"_s);

        // A click on the last changer shows the user's card.
        ts.messages().clear();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the press before it returns, so the message can be checked on the
        // next line.
        QCoreApplication::sendEvent(f.DBE_Usu, &press);
        EXPECT_EQ(ts.messages().lastText(), u"Usuário Deletado"_s) << "MARIA has no user row";

        // While a row is open the grid and the movements wait.
        clica(f, DBNavigator::nbEdit);
        EXPECT_FALSE(f.DBGrid1->isEnabled());
        ts.messages().clear();
        f.SB_UltimoClick();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        clica(f, DBNavigator::nbCancel);
        EXPECT_TRUE(f.DBGrid1->isEnabled());

        // The first pass answers No to the first question, so one message is shown. The second
        // answers Yes and then No, so two are shown. The row must survive both.
        for (int nao : {0, 1}) {
            ts.messages().clear();
            if (nao == 1)
                ts.messages().answer(ui::mrYes);
            ts.messages().answer(ui::mrNo);
            clica(f, DBNavigator::nbDelete);
            ASSERT_EQ(ts.messages().count(), nao + 1);
            EXPECT_EQ(ts.messages().shown().back().buttons, ui::Buttons::YesNo);
            EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_Container"_s).toInt(), 1) << "No keeps it";
        }
        ts.messages().clear();
        // No answer is queued this time, so both questions let the delete through and the row
        // goes.
        clica(f, DBNavigator::nbDelete);
        EXPECT_EQ(ts.messages().count(), 2);
        EXPECT_EQ(ts.messages().shown().back().text, u"DESEJA REALMENTE EXCLUIR ?"_s);
        EXPECT_EQ(le(u"SELECT COUNT(*) FROM S_Container"_s).toInt(), 0);
        EXPECT_EQ(f.L_Qte->text(), u"0"_s);
    });
    // The one record left is that of the edit.
    EXPECT_EQ(memos().size(), 1) << "a delete records nothing";
    EXPECT_FALSE(conn().inTransaction());
}

TEST_F(TruckContainerTest, ClosingWithARowOpenAsksAndNoKeepsIt)
{
    tela([&](TF_TruckContainer& f) {
        for (auto [inicio, texto] : {std::pair{DBNavigator::nbInsert, u"Inclusão não foi Gravada ou Cancelada."_s},
                                     std::pair{DBNavigator::nbEdit, u"Edição não foi Gravada ou Cancelada."_s}}) {
            // The insert of the first pass is discarded on closing, so a row has to be saved here
            // before there is anything to edit.
            if (inicio == DBNavigator::nbEdit) {
                EXPECT_TRUE(grava(f, DBNavigator::nbInsert, {{u"Ct_Tipo"_s, u"Nor 20"_s}}).isEmpty());
            }
            clica(f, inicio);
            ts.messages().clear();
            ts.messages().answer(ui::mrNo);
            // No refuses the close and leaves the row open. The second call has no queued answer,
            // so the close is allowed, and the open row is dropped, which brings the query back to
            // browsing.
            EXPECT_FALSE(f.FormCloseQuery());
            EXPECT_EQ(ts.messages().lastText(), texto + u"\rDeseja sair ?"_s);
            EXPECT_NE(cntr().state(), db::DsState::Browse);
            EXPECT_TRUE(f.FormCloseQuery());
            EXPECT_EQ(cntr().state(), db::DsState::Browse);
        }
    });
}

TEST_F(TruckContainerTest, TheEditorsButtonCountsTheMastersContainersAndNeedsASavedBrowsedMaster)
{
    TF_Truck editor;
    editor.show();
    // The button is looked up by its object name, so renaming it in the editor makes this test
    // stop at the ASSERT.
    auto* botao = editor.findChild<QToolButton*>(u"SB_Cntr"_s);
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->text(), u"Container 0"_s);
    ts.screens().add<TF_TruckContainer>([&](TF_TruckContainer& f) {
        EXPECT_EQ(f.parentWidget(), &editor);
        EXPECT_TRUE(grava(f, DBNavigator::nbInsert, {{u"Ct_Tipo"_s, u"Nor 20"_s}}).isEmpty());
        return 0;
    });
    botao->click();
    EXPECT_EQ(botao->text(), u"Container 1"_s) << "recounted when the screen closes";

    // With the master in edit the click is refused with a message. The list of opened screens
    // still has a single entry at the end, which shows that the container screen did not open
    // again.
    ts.session().truck().qyMaster.edit();
    ts.messages().clear();
    botao->click();
    EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
    ts.session().truck().qyMaster.cancel();
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_TruckContainer"_s});
}

} // namespace
