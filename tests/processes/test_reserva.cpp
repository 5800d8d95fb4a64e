// The process editor: the opening, a new process's defaults and first save
// by kind, the save's refusals in order, the history and stamp of an edit,
// the movement notices, the direction handed on, the close question, the
// goods summary, the counters, and an agenda saved meanwhile.
#include "support/CallRecorders.h"
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "history/HistoryService.h"
#include "platform/db/Connection.h"
#include "platform/db/KeyGenerator.h"
#include "platform/db/Query.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageDlg.h"
#include "platform/ui/Modal.h"
#include "platform/i18n/Translator.h"
#include "processes/U_Reserva.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <QSet>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// The tests' moment in time, given to the session's clock. Its parts return as literals further
// down: year 26 in the references and in the counter row, and "09/03/2026 - 08:15:30" in the edit
// stamp. Moving it to another year means changing those too.
const QDateTime kAgora(QDate(2026, 3, 9), QTime(8, 15, 30));

// The editor and the tests work on one dataset, the session's qyServ, so a test can follow the
// row's state from outside the form. What was really stored is read separately, by SQL through
// conn().
class ReservaTest : public testsupport::ModuleTest {
protected:
    // The base class sets up first, since ts and its session are used right after. User code 12
    // and city SANTOS are the values the new-process test later expects as Sv_CustCod and
    // Sv_FilialNome.
    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(kAgora);
        TF_Constantes& c = ts.session().constantes();
        c.EUsuCodigo = u"12"_s;
        c.ECidade = u"SANTOS"_s;
        history::recorder().clear();
    }
    // The history writer that some tests install is a member of the fixture and is destroyed with
    // it. Uninstalling it here keeps the global pointer from outliving the object.
    void TearDown() override { history::install(nullptr); }

    // Returns a reference to the live dataset, so its state and fields change as the editor works,
    // including values typed but not yet posted.
    db::Query& sv() { return ts.session().serv().qyServ; }

    // The history's own writer, for the tests that read its rows.
    history::Servico historico;

    // A stored process.
    void processo(int codigo, const QString& ref, const QString& area = u"Exportação"_s)
    {
        // Description, branch and area are filled so that a later save passes the three refusals.
        // An empty `ref` is bound as NULL, which gives a process still without a reference; the
        // edit test uses that to see one drawn.
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam, Sv_Tipo, Sv_Descricao, "
                      u"Sv_FilialNome, Sv_IntegraArea) VALUES (:c, :r, 'serv', 'Serviço', 'ARMAZENAGEM', 'SANTOS', "
                      u":a)"_s,
                    {{u"c"_s, codigo}, {u"r"_s, ref.isEmpty() ? QVariant() : QVariant(ref)}, {u"a"_s, area}});
    }

    // The editor shown over process `codigo` (none below 1) as the openers
    // prepare it, of kind `tipo` (the design text when empty).
    std::unique_ptr<TF_Reserva> editor(int codigo, const QString& tipo = u"serv"_s)
    {
        // The dataset is opened before the form is built, and the kind is set before show(), so
        // that the form finds both ready when it appears. Tests that change the country or the
        // language do so before calling this.
        AbreServ(codigo);
        auto f = std::make_unique<TF_Reserva>();
        // Leaving the text alone lets a test run with the form's own initial kind. The case with
        // an empty kind in the new-process test relies on it.
        if (!tipo.isEmpty())
            f->EditServ->setText(tipo);
        f->show();
        return f;
    }

    // A navigator button pressed as the user does: a refusal ends the click.
    void clica(TF_Reserva& f, ui::DBNavigator::Button b)
    {
        // The click returns nothing, so a test judges it by the text in mensagens() and by the
        // state of the dataset afterwards.
        ui::runGuarded([&f, b] { f.DBNavigator1->BtnClick(b); });
    }

    // Joins the texts of the messages shown since the last clear, so comparing it with a single
    // text also proves that nothing else was shown: two notices A and B would give "A | B". Tests
    // clear the messages just before the step they judge.
    QString mensagens()
    {
        QStringList t;
        for (const auto& m : ts.messages().shown())
            t << m.text;
        return t.join(u" | "_s);
    }

    // Reads a column from the table itself, so a value pending in the editor shows only after its
    // post. The column name goes into the SQL text because a name cannot be bound as a parameter;
    // the code is bound.
    QVariant coluna(const char* col, int codigo)
    {
        return conn().scalar(u"SELECT %1 FROM S_Servico WHERE Sv_Codigo = :c"_s.arg(QLatin1String(col)),
                             {{u"c"_s, codigo}});
    }
    // Counts the whole history table, whatever the process, so a test that saves several processes
    // expects the running total.
    int historicos() { return conn().scalar(u"SELECT COUNT(*) FROM S_ChangeHouse"_s).toInt(); }
};

TEST_F(ReservaTest, TheOpeningSetsCaptionKindAndEmptyDirectionAndClosesTheQueryAfter)
{
    processo(5, u"26/00001-S"_s);
    // The checks on the open screen sit inside the handler and would be skipped silently if it
    // were not called; this flag proves that it ran.
    bool visto = false;
    // Registers what to do when the editor is shown as a modal screen. The lambda looks at the
    // form while it is open, which is the only time the query can be seen in Browse, and returns 0
    // as the screen's result.
    ts.screens().add<TF_Reserva>([&](TF_Reserva& f) {
        visto = true;
        EXPECT_EQ(f.windowTitle(), u"Serviço"_s);
        EXPECT_EQ(f.GB_Serv->title(), u"Serviço"_s);
        EXPECT_EQ(f.EditServ->text(), u"serv"_s);
        EXPECT_TRUE(f.EditExpImp->text().isEmpty());
        EXPECT_EQ(f.DBE_Referencia->text(), u"26/00001-S"_s);
        EXPECT_EQ(sv().state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), ts.session().serv().ModoServ);
        EXPECT_TRUE(f.DBCB_Area->isEnabled());
        EXPECT_EQ(f.L_Prontidao->text(), u"Prontidão / Carga"_s);
        EXPECT_EQ(f.Label7->text(), u"Ref. Cliente"_s);
        EXPECT_EQ(f.Label12->text(), u"Ref. Despac"_s);
        return 0;
    });
    // By the time this call returns the handler has run and the editor is closed, so the lines
    // below see what the opener leaves behind: the process query and the agenda query both closed.
    AbreReserva(nullptr, 5, u"serv"_s, u"Serviço"_s);
    EXPECT_TRUE(visto);
    EXPECT_FALSE(sv().active());
    EXPECT_FALSE(ts.session().serv().qyAgenda.active());

    // Mexican installations name the dates and the supplier's reference by
    // their customs terms; a trucking house keeps its area.
    ts.session().constantes().EdLocPais = u"Mexico"_s;
    // The country is set before this editor is built, and the kind is now truck, so one form shows
    // both the Mexican captions and the disabled area box.
    auto f = editor(5, u"truck"_s);
    EXPECT_EQ(f->L_Prontidao->text(), u"Estima Previo"_s);
    EXPECT_EQ(f->L_Liberacao->text(), u"Estima Despacho"_s);
    EXPECT_EQ(f->L_RefForne->text(), u"Nr. Pedimento"_s);
    EXPECT_FALSE(f->DBCB_Area->isEnabled());
}

// The linked reference has its caption on its left, in the same row.
TEST_F(ReservaTest, TheLinkedReferenceHasItsCaptionBesideIt)
{
    processo(1, u"26/00001-S"_s);
    auto f = editor(1);
    auto* grade = qobject_cast<QGridLayout*>(f->GB_Integra->layout());
    ASSERT_NE(grade, nullptr);
    QLabel* legenda = nullptr;
    // The caption has no member to reach it by, so it is searched for by its text among the labels
    // of the group box.
    for (QLabel* l : f->GB_Integra->findChildren<QLabel*>())
        if (l->text() == u"N / Ref.:"_s)
            legenda = l;
    ASSERT_NE(legenda, nullptr);
    int linha = 0, coluna = 0, linhaCampo = 0, colunaCampo = 0, span = 0;
    // Both positions are read from the same grid, and `span` only receives the row and column
    // spans, which are not used. Side by side means equal rows and neighbouring columns, for
    // example 0 for the caption and 1 for the field.
    grade->getItemPosition(grade->indexOf(legenda), &linha, &coluna, &span, &span);
    grade->getItemPosition(grade->indexOf(f->DBE_IntegraRef), &linhaCampo, &colunaCampo, &span, &span);
    EXPECT_EQ(linha, linhaCampo);
    EXPECT_EQ(coluna + 1, colunaCampo);
}

TEST_F(ReservaTest, ANewProcessTakesItsDefaultsAndItsFirstSaveDrawsAReferenceOfItsKindWithoutHistory)
{
    // The writer is installed although no history is expected: without it, a count of zero would
    // prove nothing.
    history::install(&historico);
    const struct {
        const char* kind;
        const char* tipo;
        const char* param;
        const char* suffix; // null: no reference for an unknown kind
    } cases[] = {{"serv", "Serviço", "serv", "-S"},
                 {"desp", "Despacho", "desp", "-D"},
                 {"truck", "Truck", "truck", "-T"},
                 {"", "", "", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each kind gets its own editor, destroyed at the end of the turn, while the stored rows
        // and the counter carry on from one kind to the next.
        auto f = editor(0, QString::fromUtf8(c.kind));
        clica(*f, ui::DBNavigator::nbInsert);
        db::Query& q = sv();
        ASSERT_EQ(q.state(), db::DsState::Insert);
        EXPECT_EQ(q.fieldByName(u"Sv_Data"_s).asDate(), kAgora.date());
        EXPECT_EQ(q.fieldByName(u"Sv_Hora"_s).asDateTime(), kAgora);
        EXPECT_EQ(q.fieldByName(u"Sv_CustCod"_s).asInteger(), 12);
        EXPECT_EQ(q.fieldByName(u"Sv_CustNome"_s).asString(), ts.session().constantes().ENome);
        EXPECT_EQ(q.fieldByName(u"Sv_FilialNome"_s).asString(), u"SANTOS"_s);
        // The value 0 alone could not be told from an empty field, so the next line also requires
        // the branch code to be set. The three flags below are checked for the same reason.
        EXPECT_EQ(q.fieldByName(u"Sv_FilialCod"_s).asInteger(), 0);
        EXPECT_FALSE(q.fieldByName(u"Sv_FilialCod"_s).isNull());
        for (const char* sn : {"Sv_CargaIMO", "Sv_RecebidaSN", "Sv_EntregaSN"})
            EXPECT_FALSE(q.fieldByName(QLatin1String(sn)).isNull()) << sn;
        EXPECT_EQ(q.fieldByName(u"Sv_IntegraArea"_s).asString(), u"Exportação"_s);
        EXPECT_EQ(q.fieldByName(u"Sv_Tipo"_s).asString(), QString::fromUtf8(c.tipo));
        EXPECT_EQ(q.fieldByName(u"Sv_TipoParam"_s).asString(), QString::fromUtf8(c.param));
        // The direction follows the default area: Exportação gives "exp", and in the movement test
        // Importação gives "imp".
        EXPECT_EQ(f->EditExpImp->text(), u"exp"_s);

        // Typed in lower case on purpose. The stored text must be DESEMBARAÇO, which also shows
        // that the accented letter is raised with the rest.
        f->DBEDescricao->setText(u"desembaraço"_s);
        clica(*f, ui::DBNavigator::nbPost);
        ASSERT_EQ(q.state(), db::DsState::Browse) << mensagens().toStdString();
        const int codigo = q.fieldByName(u"Sv_Codigo"_s).asInteger();
        ASSERT_GT(codigo, 0);
        const QString ref = coluna("Sv_Referencia", codigo).toString();
        // Checks the form of the reference, two digits of the year, five of the counter and the
        // letter of the kind, as in "26/00001-S". The number itself is left open because the
        // counter moves on between the kinds.
        if (c.suffix)
            EXPECT_TRUE(QRegularExpression(u"^26/\\d{5}"_s + QString::fromUtf8(c.suffix) + u"$"_s).match(ref).hasMatch())
                << ref.toStdString();
        else
            EXPECT_TRUE(ref.isEmpty()) << ref.toStdString();
        EXPECT_EQ(coluna("Sv_Descricao", codigo).toString(), u"DESEMBARAÇO"_s);
        EXPECT_EQ(coluna("Sv_Usuario", codigo).toString(), ts.session().constantes().ENome);
        EXPECT_EQ(historicos(), 0) << "a new process writes no history";
    }
}

TEST_F(ReservaTest, SaveRefusesDescriptionThenBranchThenAreaAndTheRowStaysPending)
{
    auto f = editor(0);
    clica(*f, ui::DBNavigator::nbInsert);
    db::Query& q = sv();
    // A new process starts with branch and area filled by its defaults, which would hide two of
    // the refusals. Both are emptied so that the three required fields are missing together.
    q.fieldByName(u"Sv_FilialNome"_s).clear();
    q.fieldByName(u"Sv_IntegraArea"_s).clear();
    const struct {
        const char* fill;  // the field filled before this attempt
        const char* text;
    } cases[] = {{nullptr, "Necessário Descrição"}, {"Sv_Descricao", "Necessário Filial"},
                 {"Sv_FilialNome", "Necessário Área"}};
    for (const auto& c : cases) {
        // Each turn fills just the field named by the previous refusal, so the next refusal in the
        // order comes up. The area is never filled, so the last attempt is refused too and the
        // insert stays pending.
        if (c.fill)
            q.fieldByName(QLatin1String(c.fill)).setAsString(u"X"_s);
        ts.messages().clear();
        clica(*f, ui::DBNavigator::nbPost);
        EXPECT_EQ(mensagens(), QString::fromUtf8(c.text));
        EXPECT_EQ(q.state(), db::DsState::Insert);
        if (!c.fill) {
            // Only the first refusal is checked for focus: it must put the cursor in the
            // description. focusWidget() is asked of the form, so the answer does not depend on
            // the window being active.
            EXPECT_EQ(f->focusWidget(), f->DBEDescricao);
        }
    }
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_Servico"_s).toInt(), 0);
    // MAX over an empty table is NULL, which COALESCE turns into 0, so the check holds whether the
    // counter row is absent or still at zero.
    EXPECT_EQ(conn().scalar(u"SELECT COALESCE(MAX(Numero), 0) FROM S_Numero"_s).toInt(), 0)
        << "no reference is drawn for a refused save";
}

// The direction and the mode keep a word, not a code: a word stored in any
// language shows as the entry of the user's language, saving without a
// choice keeps the word stored, and a choice stores the entry's Portuguese word.
TEST_F(ReservaTest, DirectionAndModeShowInTheUserLanguageAndKeepTheirWord)
{
    // In the cases below, language 0 shows Portuguese, 1 English and 2 Spanish. The stored word
    // may belong to another language than the one shown: "Exportación" under language 1 appears as
    // "Export" and must still be "Exportación" after the save.
    i18n::Translator& tr = ts.session().translator();
    const struct {
        const char* area;
        const char* modal;
        int language;
        const char* areaShown;
        const char* modalShown;
    } casos[] = {
        {"Exportação", "Rodoviário", 1, "Export", "Road"},
        {"Export", "Marítimo", 0, "Exportação", "Marítimo"},
        {"Exportación", "Aéreo", 1, "Export", "Air"},
        {"Importação", "Rodoviário", 2, "Importación", "Terrestre"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.area);
        // The cases reuse code 5, so the previous row goes first. It also lets the UPDATE below do
        // without a WHERE, as there is only one row.
        conn().exec(u"DELETE FROM S_Servico"_s);
        processo(5, u"26/00007-S"_s, QString::fromUtf8(c.area));
        conn().exec(u"UPDATE S_Servico SET Sv_IntegraModal = :m"_s, {{u"m"_s, QString::fromUtf8(c.modal)}});
        tr.setLanguage(c.language);
        auto f = editor(5);
        EXPECT_EQ(f->DBCB_Area->currentText(), QString::fromUtf8(c.areaShown));
        EXPECT_EQ(f->DBCB_Modal->currentText(), QString::fromUtf8(c.modalShown));
        // Edit and post without touching the boxes. If the save took the text on display,
        // "Exportação" shown as "Export" would be overwritten in the table.
        clica(*f, ui::DBNavigator::nbEdit);
        clica(*f, ui::DBNavigator::nbPost);
        ASSERT_EQ(sv().state(), db::DsState::Browse) << mensagens().toStdString();
        EXPECT_EQ(coluna("Sv_IntegraArea", 5).toString(), QString::fromUtf8(c.area));
        EXPECT_EQ(coluna("Sv_IntegraModal", 5).toString(), QString::fromUtf8(c.modal));
        // The editor is destroyed before the language goes back to 0, so the switch does not reach
        // a form still open on this case's row.
        f.reset();
        tr.setLanguage(0);
    }

    // In English, a choice stores the Portuguese word; the list follows a
    // change of language while the editor is open.
    tr.setLanguage(1);
    auto f = editor(5);
    clica(*f, ui::DBNavigator::nbEdit);
    ASSERT_EQ(f->DBCB_Area->itemText(1), u"Import"_s);
    // Setting the index from code does not make Qt emit activated(), which stands for a choice by
    // the user. The test emits it itself so that the editor takes the new entry; the mode box
    // below needs the same.
    f->DBCB_Area->setCurrentIndex(1);
    emit f->DBCB_Area->activated(1);
    ASSERT_EQ(f->DBCB_Modal->itemText(2), u"Air"_s);
    f->DBCB_Modal->setCurrentIndex(2);
    emit f->DBCB_Modal->activated(2);
    clica(*f, ui::DBNavigator::nbPost);
    ASSERT_EQ(sv().state(), db::DsState::Browse) << mensagens().toStdString();
    EXPECT_EQ(coluna("Sv_IntegraArea", 5).toString(), u"Importação"_s);
    EXPECT_EQ(coluna("Sv_IntegraModal", 5).toString(), u"Aéreo"_s);
    EXPECT_EQ(f->DBCB_Area->currentText(), u"Import"_s);
    // No reopening here: the open form must translate its lists and keep the chosen entries. The
    // mode reads "Aéreo" in Spanish as well as in Portuguese, so the area is the box where the
    // change can be seen.
    tr.setLanguage(2);
    EXPECT_EQ(f->DBCB_Area->currentText(), u"Importación"_s);
    EXPECT_EQ(f->DBCB_Modal->currentText(), u"Aéreo"_s);
    tr.setLanguage(0);
    EXPECT_EQ(f->DBCB_Area->currentText(), u"Importação"_s);
}

TEST_F(ReservaTest, SavingAnExistingProcessWritesOneHistoryRowStampsAndKeepsOrDrawsItsReference)
{
    history::install(&historico);
    processo(5, u"26/00007-S"_s);
    // This one has no reference, so its first save through the editor must draw one, while process
    // 5 must keep the one it has.
    processo(6, QString());
    auto f = editor(5);
    clica(*f, ui::DBNavigator::nbEdit);
    clica(*f, ui::DBNavigator::nbPost);
    ASSERT_EQ(sv().state(), db::DsState::Browse) << mensagens().toStdString();
    EXPECT_EQ(coluna("Sv_Referencia", 5).toString(), u"26/00007-S"_s);
    EXPECT_EQ(coluna("Sv_Usuario", 5).toString(), ts.session().constantes().ENome);
    EXPECT_EQ(coluna("Sv_UsuData", 5).toDate(), kAgora.date());
    // Even an edit that changes nothing writes a history row, with a fixed text in place of the
    // list of changes. The row is found by the process code, kept as text, and the unit name.
    EXPECT_EQ(conn().scalar(u"SELECT Cha_Memo FROM S_ChangeHouse WHERE Cha_CodPai = '5' AND Cha_Unit = 'U_Reserva'"_s)
                  .toString()
                  .trimmed(),
              u"*** Salvar Sem Alteração"_s);
    EXPECT_TRUE(f->StatusPanel[0]->text().startsWith(u"Alteração: "_s + ts.session().constantes().ENome
                                                     + u" - 09/03/2026 - 08:15:30"_s))
        << f->StatusPanel[0]->text().toStdString();

    // The old editor goes first. Assigning directly would run editor(6) while the form for process
    // 5 was still alive, and reopen the query that both share beneath it.
    f.reset();
    f = editor(6);
    clica(*f, ui::DBNavigator::nbEdit);
    f->DBE_NrConhecimento->setText(u"BL 1"_s);
    clica(*f, ui::DBNavigator::nbPost);
    ASSERT_EQ(sv().state(), db::DsState::Browse) << mensagens().toStdString();
    const QString ref6 = coluna("Sv_Referencia", 6).toString();
    EXPECT_TRUE(QRegularExpression(u"^26/\\d{5}-S$"_s).match(ref6).hasMatch());
    // Two in total: the unchanged save of process 5 and the changed save of process 6.
    EXPECT_EQ(historicos(), 2);
    const QString memo =
        conn().scalar(u"SELECT Cha_Memo FROM S_ChangeHouse WHERE Cha_CodPai = '6'"_s).toString();
    // The memo is checked in two pieces, the field's caption with the old value's mark and then
    // the new value, so the text between them is left open.
    EXPECT_TRUE(memo.contains(u"Conhecimento] OLD: "_s)) << memo.toStdString();
    EXPECT_TRUE(memo.contains(u"NEW: BL 1"_s)) << memo.toStdString();
}

TEST_F(ReservaTest, MovementNoticesEditRefusalDirectionAndTheCloseQuestion)
{
    processo(5, u"26/00001-S"_s);
    processo(6, u"26/00002-S"_s);
    AbreServ(0);
    auto& q = sv();
    // The opener brings at most one process, which leaves nothing to move between. The query is
    // closed, given an SQL that returns both rows and reopened; the order by code makes process 6
    // the last.
    q.close();
    q.SQL = QStringList{u"SELECT * from S_Servico"_s, u"Order by Sv_Codigo"_s};
    q.open();
    TF_Reserva f;
    f.EditServ->setText(u"serv"_s);
    f.show();

    f.SB_Ultimo->click();
    ts.messages().clear();
    // Already on the last row, so the button must give its notice and leave the dataset on process
    // 6.
    f.SB_Proximo->click();
    EXPECT_EQ(mensagens(), u"Último Registro."_s);
    EXPECT_EQ(q.fieldByName(u"Sv_Codigo"_s).asInteger(), 6);

    clica(f, ui::DBNavigator::nbEdit);
    f.DBCB_Area->setCurrentIndex(1);
    emit f.DBCB_Area->activated(1);
    // The choice reaches the field at once, before any save, which is why the row counts as
    // changed in the steps that follow.
    EXPECT_EQ(q.fieldByName(u"Sv_IntegraArea"_s).asString(), u"Importação"_s);
    ts.messages().clear();
    // There is a row before this one, so the refusal comes from the pending edit and not from the
    // end of the table.
    f.SB_Anterior->click();
    EXPECT_EQ(mensagens(), u"Tabela no Modo Editar ou Incluir."_s);
    EXPECT_EQ(q.fieldByName(u"Sv_Codigo"_s).asInteger(), 6);

    // Closing while editing asks; No keeps the editor and the change.
    ts.messages().clear();
    // The answer is prepared before the call because FormCloseQuery asks its question and needs
    // the reply before it can return.
    ts.messages().answer(ui::mrNo);
    EXPECT_FALSE(f.FormCloseQuery());
    EXPECT_EQ(mensagens(), u"Edição não foi Gravada ou Cancelada.\rDeseja sair ?"_s);
    EXPECT_EQ(q.state(), db::DsState::Edit);

    clica(f, ui::DBNavigator::nbPost);
    ASSERT_EQ(q.state(), db::DsState::Browse) << mensagens().toStdString();
    // The save has passed the new direction on: the area chosen above was Importação, so the
    // hidden text is now "imp".
    EXPECT_EQ(f.EditExpImp->text(), u"imp"_s);

    // No row: nothing to edit.
    AbreServ(0);
    // The same form now stands over an empty dataset. Edit must be refused with a notice, and the
    // query must stay in Browse rather than start an insert.
    ts.messages().clear();
    clica(f, ui::DBNavigator::nbEdit);
    EXPECT_EQ(mensagens(), u"Não tem Registro selecionado"_s);
    EXPECT_EQ(q.state(), db::DsState::Browse);
}

TEST_F(ReservaTest, GoodsSummaryTotalsOneCurrencyAndMarksMixturesAndDangerousGoods)
{
    conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (1, 'USD')"_s);
    conn().exec(u"INSERT INTO A_Moeda (Mo_Codigo, Mo_Sigla) VALUES (2, 'EUR')"_s);
    struct Item {
        // Currency 0 stands for an item without one and is bound as NULL further down, not as a
        // code 0.
        double valor;
        int moeda; // 0: none
        const char* imo;
        const char* onu;
    };
    const struct {
        // The order of the items matters. An item without currency is added in while no currency
        // has been met: 100 with none, then 50 in EUR, gives 150,00 EUR. After a currency has been
        // met it counts as a mixture, so 100 USD then 50 with none shows MOEDA and no currency.
        const char* name;
        std::vector<Item> itens;
        const char* cif;
        const char* moeda;
        bool imo;
    } cases[] = {
        {"one currency", {{1000, 1, "", ""}, {234.5, 1, "", ""}}, "1.234,50", "USD", false},
        {"none before the first currency", {{100, 0, "", ""}, {50, 2, "", ""}}, "150,00", "EUR", false},
        {"two currencies", {{100, 1, "", ""}, {50, 2, "", ""}}, "MOEDA", "", false},
        {"none after the first currency", {{100, 1, "", ""}, {50, 0, "", ""}}, "MOEDA", "", false},
        {"an ONU text", {{10, 1, "", "1203"}}, "10,00", "USD", true},
        {"an IMO text", {{10, 1, "3", ""}}, "10,00", "USD", true},
        {"no goods", {}, "", "", false},
    };
    // Runs on across the cases, so that each item has its own code in the table.
    int item = 0;
    int processoCod = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own process, from 11 to 17, so goods left by earlier cases do not
        // enter its total. The reference comes out as "26/00011-S" for the first.
        ++processoCod;
        processo(processoCod, u"26/000%1-S"_s.arg(processoCod));
        for (const Item& i : c.itens)
            conn().exec(u"INSERT INTO S_TruckItens (Itt_Codigo, Itt_CodHouse, Itt_ValorCIF, Itt_MoedaCIF, Itt_IMO, "
                          u"Itt_ONU) VALUES (:c, :h, :v, :m, :i, :o)"_s,
                        {{u"c"_s, ++item},
                         {u"h"_s, processoCod},
                         {u"v"_s, i.valor},
                         {u"m"_s, i.moeda ? QVariant(i.moeda) : QVariant()},
                         {u"i"_s, QString::fromUtf8(i.imo)},
                         {u"o"_s, QString::fromUtf8(i.onu)}});
        // Opened after the goods are stored, since the totals are worked out as the editor opens.
        auto f = editor(processoCod);
        EXPECT_EQ(f->L_CIFHou->text(), QString::fromUtf8(c.cif));
        EXPECT_EQ(f->L_MDH->text(), QString::fromUtf8(c.moeda));
        // isVisibleTo() tells whether the label would show within the form, so the check does not
        // depend on the window really being on screen.
        EXPECT_EQ(f->L_IMO->isVisibleTo(f.get()), c.imo);
        EXPECT_EQ(f->SB_Carga->text(), u"Mercadoria "_s + QString::number(c.itens.size()));
    }
}

TEST_F(ReservaTest, CountersAndTheObservationMark)
{
    processo(5, u"26/00001-S"_s);
    for (int i = 1; i <= 2; ++i)
        conn().exec(u"INSERT INTO S_DocHouse (DH_Codigo, DH_HouseCod, DH_Nome) VALUES (:c, 5, 'FATURA')"_s,
                    {{u"c"_s, i}});
    conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodHouse) VALUES (1, 5)"_s);
    auto f = editor(5);
    EXPECT_EQ(f->SB_DocHouse->text(), u"Documentos 2"_s);
    EXPECT_EQ(f->SB_Invoice->text(), u"Invoices 1"_s);
    EXPECT_EQ(f->SB_Agenda->text(), u"Observação"_s);
    // Written straight to the table, behind the open editor. Its button still has the old caption
    // until AbreAgenda() reads the agenda again.
    conn().exec(u"UPDATE S_Servico SET Sv_Observacao = 'ligar' WHERE Sv_Codigo = 5"_s);
    f->AbreAgenda();
    EXPECT_EQ(f->SB_Agenda->text(), u"Observação - OK"_s);
    EXPECT_TRUE(f->SB_Agenda->styleSheet().contains(u"red"_s));
}

// A master's invoice has house code 0: an empty or new process never counts
// it, and the count follows the row through a new one and its save.
TEST_F(ReservaTest, TheInvoiceCountIsOfTheShownProcessOnlyAndFollowsANewOneThroughItsSave)
{
    processo(5, u"26/00001-S"_s);
    // Invoice 1 has house code 0 and invoice 2 belongs to process 5. A count that took an absent
    // process code as 0 would show 1 where the editor must show 0.
    conn().exec(u"INSERT INTO S_Invoice (Inv_Codigo, Inv_CodHouse) VALUES (1, 0), (2, 5)"_s);
    auto vazio = editor(0);
    EXPECT_EQ(vazio->SB_Invoice->text(), u"Invoices 0"_s) << "an empty process";
    vazio.reset();
    auto f = editor(5);
    EXPECT_EQ(f->SB_Invoice->text(), u"Invoices 1"_s);
    // The editor moves from a process with one invoice to a new row, so the caption must fall from
    // 1 to 0 without reopening the form.
    clica(*f, ui::DBNavigator::nbInsert);
    EXPECT_EQ(f->SB_Invoice->text(), u"Invoices 0"_s) << "a new process";
    f->DBEDescricao->setText(u"novo"_s);
    clica(*f, ui::DBNavigator::nbPost);
    ASSERT_EQ(sv().state(), db::DsState::Browse) << mensagens().toStdString();
    const int codigo = sv().fieldByName(u"Sv_Codigo"_s).asInteger();
    ASSERT_GT(codigo, 0);
    // The row now has a real code, checked above to be greater than 0, and no invoice points to
    // it.
    EXPECT_EQ(f->SB_Invoice->text(), u"Invoices 0"_s) << "the saved process";
}

TEST_F(ReservaTest, AnAgendaSavedWhileTheEditorIsOpenSurvivesTheNextSaveOfTheProcess)
{
    processo(5, u"26/00001-S"_s);
    auto f = editor(5);
    // The agenda is a second dataset over the same stored row as the editor's. It is saved here
    // after the editor has already loaded its own copy, where these four fields are still empty.
    db::Query& a = ts.session().serv().qyAgenda;
    ASSERT_TRUE(a.active());
    a.edit();
    a.fieldByName(u"Sv_FollowUp1Dt"_s).setAsDate(QDate(2026, 3, 20));
    a.fieldByName(u"Sv_FollowUp1UsuNo"_s).setAsString(u"BIA"_s);
    a.fieldByName(u"Sv_StatusServico"_s).setAsString(u"AGUARDANDO"_s);
    a.fieldByName(u"Sv_AgUsuario"_s).setAsString(u"BIA"_s);
    a.post();

    // The editor's save must write only what belongs to it. Writing back its older copy of the
    // whole row would empty the follow-up date, the status and the two user names just stored.
    clica(*f, ui::DBNavigator::nbEdit);
    f->DBE_NrConhecimento->setText(u"BL 9"_s);
    clica(*f, ui::DBNavigator::nbPost);
    ASSERT_EQ(sv().state(), db::DsState::Browse) << mensagens().toStdString();
    EXPECT_EQ(coluna("Sv_NrConhecimento", 5).toString(), u"BL 9"_s);
    EXPECT_EQ(coluna("Sv_FollowUp1Dt", 5).toDate(), QDate(2026, 3, 20));
    EXPECT_EQ(coluna("Sv_FollowUp1UsuNo", 5).toString(), u"BIA"_s);
    EXPECT_EQ(coluna("Sv_StatusServico", 5).toString(), u"AGUARDANDO"_s);
    EXPECT_EQ(coluna("Sv_AgUsuario", 5).toString(), u"BIA"_s);
}

TEST_F(ReservaTest, TwoWorkstationsSavingNewProcessesAtOnceGetDistinctReferencesAndKeys)
{
    // This first save creates the counter row for year 26. Without it, the UPDATE in the other
    // thread would match no row and return no number.
    auto f = editor(0);
    // The year's counter row exists before both start, as after any first save.
    clica(*f, ui::DBNavigator::nbInsert);
    f->DBEDescricao->setText(u"PRIMEIRO"_s);
    clica(*f, ui::DBNavigator::nbPost);
    ASSERT_EQ(sv().state(), db::DsState::Browse) << mensagens().toStdString();

    // The other workstation saves new processes as its editor does: the key
    // from the server's counter, the reference raised and read in one
    // statement, the row, in one unit.
    const int vezes = 15;
    // Taken out before the thread starts, so the other workstation works from these settings and
    // its own connection and does not touch the fixture's session.
    const db::ConnectionSettings settings = ts.database().settings();
    // An exception leaving the thread would end the whole program. Its text is kept here instead,
    // and is read only after join(), when the thread can no longer write it.
    std::string falha;
    std::thread outra([&settings, &falha] {
        try {
            db::Connection w;
            w.open(settings);
            db::KeyGenerator chaves(w);
            for (int i = 0; i < vezes; ++i) {
                // Key, reference and row stand or fall together. The updated counter row also
                // stays locked until the commit, so the other side waits for its turn instead of
                // reading the same number.
                db::Transaction unit(w);
                const int codigo = chaves.next(u"dbo.S_Servico"_s);
                const int n = w.scalar(u"UPDATE S_Numero SET Numero = COALESCE(Numero, 0) + 1 WHERE Ano = 26 "
                                       u"RETURNING Numero"_s)
                                  .toInt();
                // The number is padded to five digits with zeros, so 2 becomes "26/00002-S", the
                // same form the editor gives. Two equal numbers would therefore show as equal
                // references.
                w.exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_Referencia, Sv_TipoParam) VALUES (:c, :r, 'serv')"_s,
                       {{u"c"_s, codigo}, {u"r"_s, u"26/%1-S"_s.arg(n, 5, 10, QLatin1Char('0'))}});
                unit.commit();
            }
        } catch (const std::exception& e) {
            falha = e.what();
        }
    });
    // Meanwhile the editor saves as many processes of its own, so both sides keep competing for
    // the same counters.
    for (int i = 0; i < vezes; ++i) {
        clica(*f, ui::DBNavigator::nbInsert);
        f->DBEDescricao->setText(u"ESTE"_s);
        clica(*f, ui::DBNavigator::nbPost);
        EXPECT_EQ(sv().state(), db::DsState::Browse) << mensagens().toStdString();
    }
    outra.join();
    ASSERT_TRUE(falha.empty()) << falha;
    // One row from the first save and 15 from each side: 31.
    const int linhas = 1 + 2 * vezes;
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_Servico"_s).toInt(), linhas);
    // COUNT(DISTINCT) leaves out NULLs, so reaching the number of rows proves both that no
    // reference is repeated and that no row lacks one.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(DISTINCT Sv_Referencia) FROM S_Servico"_s).toInt(), linhas);
    // Highest and lowest agree only if the year has a single counter value, so neither side
    // started a second count for it.
    EXPECT_EQ(conn().scalar(u"SELECT MAX(Numero) FROM S_Numero WHERE Ano = 26"_s).toInt(),
              conn().scalar(u"SELECT MIN(Numero) FROM S_Numero WHERE Ano = 26"_s).toInt());
}

TEST_F(ReservaTest, ButtonsFollowTheStateOfTheRow)
{
    processo(5, u"26/00001-S"_s);
    auto f = editor(5);
    const QString modoEI = u"Tabela no Modo Editar ou Incluir."_s;
    const QString visualiza = u"Tabela no modo Visualizar."_s;
    const QString semFilial =
        u"Nenhuma Filial cadastrada. As Filiais são cadastradas em Financeiro > Nota Fiscal > Parâmetros."_s;
    // Each button with the notice it gives while browsing and while editing.
    const struct {
        QToolButton* botao;
        // An empty text means that the click must show no message at all, not that the message is
        // ignored. The lookup buttons, which would change the row, are the ones refused here.
        QString navegando;
        // Editing turns it round: the buttons that leave the row are refused, and the lookups go
        // ahead until they miss something. The stored process has no mode, hence "Necessário
        // Modal", and no linked reference, hence a question that ends after "Exportação/".
        QString editando;
    } cases[] = {
        // The charges need a client; the change list opens in any state.
        {f->SB_Taxas, u"Necessário Cliente"_s, modoEI},
        {f->SB_Custos, {}, modoEI},        {f->SB_DocHouse, {}, modoEI},
        {f->SB_Detalhe, {}, modoEI},       {f->SB_Invoice, {}, modoEI},      {f->SB_Agenda, {}, modoEI},
        {f->SB_Carga, {}, modoEI},         {f->SB_Print, {}, modoEI},        {f->SB_Pdf, {}, modoEI},
        {f->SB_Result, {}, modoEI},        {f->SB_Anexo, {}, modoEI},        {f->SB_ChangeHou, {}, {}},
        {f->SB_ClientePega, visualiza, {}}, {f->SB_FornecedorPega, visualiza, {}}, {f->SB_DespPega, visualiza, {}},
        {f->SB_Vendedor, visualiza, {}},   {f->SB_Customer, visualiza, {}},  {f->SB_Filial, visualiza, semFilial},
        {f->SpeedButton1, visualiza, {}},  {f->SB_Ref, visualiza, u"Necessário Modal"_s},
        {f->SB_DelRef, visualiza, u"DESEJA REALMENTE EXCLUIR ?\r\rRef:    Exportação/"_s},
    };
    // Browsing comes first because the loop enters editing once and does not leave it. No button
    // may end the edit, or the ones after it would answer as if browsing.
    for (bool editando : {false, true}) {
        if (editando)
            clica(*f, ui::DBNavigator::nbEdit);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.botao->objectName().toStdString() + (editando ? " editing" : " browsing"));
            ts.messages().clear();
            c.botao->click();
            EXPECT_EQ(mensagens(), editando ? c.editando : c.navegando);
        }
    }
    // An insert waits for the pending edit.
    ts.messages().clear();
    clica(*f, ui::DBNavigator::nbInsert);
    EXPECT_EQ(mensagens(), modoEI);
    // The refused insert must leave the pending edit as it was, not post or cancel it.
    EXPECT_EQ(sv().state(), db::DsState::Edit);
}

TEST_F(ReservaTest, TheChannelBoxTakesTheColourOfItsChannel)
{
    processo(5, u"26/00001-S"_s);
    conn().exec(u"UPDATE S_Servico SET Sv_TipoCarga = 'FCL' WHERE Sv_Codigo = 5"_s);
    auto f = editor(5);
    // The cargo type was stored before the editor opened, so the hint must follow the value of the
    // row as it is loaded.
    EXPECT_EQ(f->DBCB_TipoCarga->toolTip(), u"FCL"_s);
    const struct {
        const char* canal;
        const char* estilo; // empty: the window's own colours
    } cases[] = {{"", ""},
                 {"Green", "background: lime; color: black"},
                 {"Red", "background: red; color: white"},
                 {"Yellow", "background: yellow; color: black"},
                 {"Gray", "background: silver; color: black"}};
    clica(*f, ui::DBNavigator::nbEdit);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canal);
        // Each colour is tried on the row under edit, without saving. The field is set from code,
        // so PintaCanal() is called by hand to repaint the box. The first case has no channel and
        // expects an empty style.
        sv().fieldByName(u"Sv_Canal"_s).setAsString(QString::fromUtf8(c.canal));
        f->PintaCanal();
        EXPECT_EQ(f->DBCB_Canal->styleSheet(), QString::fromUtf8(c.estilo));
    }
}

TEST_F(ReservaTest, ASaveTheServerRefusesLeavesNeitherRowNorReferenceNorHistory)
{
    history::install(&historico);
    processo(5, u"26/00003-S"_s);
    auto f = editor(0);
    clica(*f, ui::DBNavigator::nbInsert);
    f->DBEDescricao->setText(u"NOVO"_s);
    // Makes the server fail on the insert itself, after the editor's own checks have passed. By
    // then a reference may already have been drawn, which is what the counter check below is
    // about.
    testsupport::injectFault(conn(), u"S_Servico"_s, u"INSERT"_s);
    clica(*f, ui::DBNavigator::nbPost);
    EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError)) << mensagens().toStdString();
    // Only process 5, stored at the start, remains.
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_Servico"_s).toInt(), 1);
    EXPECT_EQ(conn().scalar(u"SELECT COALESCE(MAX(Numero), 0) FROM S_Numero"_s).toInt(), 0)
        << "the reference drawn for the refused row is given back";
    // Removed before the second half, so that the failure there can come only from the UPDATE.
    testsupport::removeFault(conn(), u"S_Servico"_s, u"INSERT"_s);

    f.reset();
    f = editor(5);
    testsupport::injectFault(conn(), u"S_Servico"_s, u"UPDATE"_s);
    clica(*f, ui::DBNavigator::nbEdit);
    clica(*f, ui::DBNavigator::nbPost);
    EXPECT_TRUE(ts.messages().lastText().startsWith(testsupport::kServerError)) << mensagens().toStdString();
    // The table is still empty, so neither the refused insert nor the refused edit left a trace: a
    // change that was not stored must not appear in the history.
    EXPECT_EQ(historicos(), 0);
}

} // namespace
