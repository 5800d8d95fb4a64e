// Charge classes: the edit form with its ports, the search, the class list in
// its two modes (registration list and picker of EscolheConceito) and the
// Excel list, through their handlers, with the rows they leave and the
// messages shown.
#include "support/CallRecorders.h"
#include "support/Python.h"
#include "support/RegistrationTest.h"
#include "support/StreamedExport.h"

#include "history/History.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Query.h"
#include "platform/excel/Workbook.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "registrations/RegistrationScreens.h"
#include "registrations/U_TxOutroClasse.h"
#include "registrations/U_TxOutroClassePre.h"
#include "registrations/U_TxOutroClasseProcura.h"
#include "session/FuncaoRotinaVars.h"
#include "session/U_FuncaoRotina.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

using ui::DBNavigator;

namespace {

// Each click runs inside runGuarded and gives no result back, so a test reads the outcome from the
// recorded messages and from the state of qyOutClas.
void clica(cadastro::TF_Cadastro& f, DBNavigator::Button b)
{
    ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
}

// The tests share one query, dm().qyOutClas: the form edits its current row, the list shows its
// rows, and nomes() and atual() read it. Whoever opens a screen must therefore set its SQL first,
// and a helper that moves the cursor moves it for the screen too.
class ClasseTest : public testsupport::CadastroTeste {
protected:
    ClasseTest()
    {
        // Right 21 covers the Excel export, 34 the navigator and 93 the ports. A later grantRights
        // replaces this set instead of adding to it: after grantRights({93}) the navigator is
        // refused.
        ts.grantRights({21, 34, 93});
        ts.fixClock(QDateTime(QDate(2026, 3, 9), QTime(10, 20, 30)));
        // The lookup finds these ports by name, while liga() refers to them by key, 1 to 3,
        // without the kChave offset.
        conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (1, 'SANTOS'), (2, 'ITAJAI'), (3, 'PARANAGUA')"_s);
        // Cleared last, so that tests expecting no history call, or exactly one, count from their
        // own first step.
        history::recorder().clear();
    }

    // Fixture keys stay clear of the keys the screens draw.
    static constexpr int kChave = 100;

    // Tests give the first five values and add the rest where it matters. The defaults describe an
    // active class with account "0", no reference and no taxes; a tax of 0 ends as an empty cell
    // in the Excel list.
    struct Classe {
        int codigo;
        const char* nome;
        const char* modal;
        const char* mblHbl;
        const char* expImp;
        const char* conta = "0";
        const char* referencia = "";
        bool inativo = false;
        double imp[5] = {0, 0, 0, 0, 0};
    };
    // Writes the row directly, past the form's required fields, uniqueness check and history. The
    // key is shifted by kChave, so class 1 is stored as 101, the value the tests' SQL must use.
    // To_Resultado is fixed to true and To_Vendedor to false, which the Excel test reads back as
    // "True" and "False".
    void classe(const Classe& c)
    {
        conn().exec(u"INSERT INTO TxOutClasse (To_Codigo, To_Nome, To_Modal, To_MblHbl, To_ExpImp, To_CtaContabil, "
                      u"To_Referencia, To_Inativo, To_Resultado, To_Vendedor, To_Imp1, To_Imp2, To_Imp3, To_Imp4, "
                      u"To_Imp5) VALUES (:c, :n, :m, :mh, :ei, :cc, :r, :i, :res, :v, :i1, :i2, :i3, :i4, :i5)"_s,
                    {{u"c"_s, c.codigo + kChave},
                     {u"n"_s, QString::fromUtf8(c.nome)},
                     {u"m"_s, QString::fromUtf8(c.modal)},
                     {u"mh"_s, QString::fromUtf8(c.mblHbl)},
                     {u"ei"_s, QString::fromUtf8(c.expImp)},
                     {u"cc"_s, QString::fromUtf8(c.conta)},
                     {u"r"_s, QString::fromUtf8(c.referencia)},
                     {u"i"_s, c.inativo},
                     {u"res"_s, true},
                     {u"v"_s, false},
                     {u"i1"_s, c.imp[0]},
                     {u"i2"_s, c.imp[1]},
                     {u"i3"_s, c.imp[2]},
                     {u"i4"_s, c.imp[3]},
                     {u"i5"_s, c.imp[4]}});
    }
    // Both the link's own key and the class key are shifted by kChave, the port key is not:
    // liga(2, 3, 1, "SANTOS") stores link 102, from class 103 to port 1. The name is stored in the
    // link as given, so it should match the one in Portos.
    void liga(int codigo, int classe, int porto, const char* nome)
    {
        conn().exec(u"INSERT INTO TxOutPorto (Top_Codigo, Top_CodTaxa, Top_PortoCod, Top_PortoNome) "
                      u"VALUES (:c, :t, :p, :n)"_s,
                    {{u"c"_s, codigo + kChave}, {u"t"_s, classe + kChave}, {u"p"_s, porto}, {u"n"_s, QString::fromUtf8(nome)}});
    }
    // For SQL that yields a single number; the first value of the result is taken as an int.
    int contagem(const QString& sql) { return conn().scalar(sql).toInt(); }

    // Opens the form on every class (by key), as a caller prepares it, and
    // runs `step` on it.
    void noFormulario(const std::function<void(TF_TxOutroClasse&)>& step)
    {
        // The query may still be open with another SQL from an earlier step, so it is closed
        // before the text is replaced. Ordering by key puts class 101 on the current row when the
        // form opens, which the tests rely on when they edit without locating first.
        db::Query& q = dm().qyOutClas;
        q.close();
        q.SQL = QStringList{u"SELECT * from TxOutClasse"_s, u"ORDER BY To_Codigo"_s};
        q.open();
        // The step is queued before the form is shown and runs when showModal reaches it, taking
        // the place of the user; its 0 is the modal result.
        ts.screens().add<TF_TxOutroClasse>([&](TF_TxOutroClasse& f) -> int {
            step(f);
            return 0;
        });
        {
            // The inner block ends the form before the query it edits is closed.
            TF_TxOutroClasse f;
            ui::showModal(f);
        }
        q.close();
        // A step left in the queue would mean that the form was not shown and that none of the
        // step's expectations ran, so this must fail the test.
        ASSERT_EQ(ts.screens().pending(), 0);
    }

    // The form's choices of a class; -1 leaves a group unanswered.
    static void preenche(TF_TxOutroClasse& f, const char* nome, int mblHbl, int expImp, int resultado, int vendedor)
    {
        // A null name leaves the field as the insert set it, which is how the missing "Conceito"
        // is produced.
        if (nome)
            f.consulta().fieldByName(u"To_Nome"_s).setAsString(QString::fromUtf8(nome));
        // Positions as the tests confirm them: MBL/HBL 1 is "House"; EXP/IMP 0 is "Export", 1
        // "Import" and 2 "Local".
        const std::pair<ui::RadioGroup*, int> grupos[] = {
            {f.DBRG_MblHbl, mblHbl}, {f.DBRG_ExpImp, expImp}, {f.DBRG_Resultado, resultado}, {f.DBRG_Vendedor, vendedor}};
        // The items are clicked, not the fields written, so the answer reaches the record through
        // the radio group as it does for a user.
        for (const auto& [g, i] : grupos)
            if (i >= 0)
                g->item(i)->click();
    }

    // The names of the rows of the list's query, in order.
    QStringList nomes()
    {
        // Walks the shared query itself and ends on its first row, so the row that was current
        // before the call is lost. Call it before placing the cursor, not after.
        QStringList n;
        db::Query& q = dm().qyOutClas;
        for (q.first(); !q.eof(); q.next())
            n << q.fieldByName(u"To_Nome"_s).asString();
        q.first();
        return n;
    }

    // The current row is what the list's locate moves and what the form opens on, so this tells
    // where a screen left the cursor.
    QString atual() { return dm().qyOutClas.fieldByName(u"To_Nome"_s).asString(); }
};

} // namespace

// ---------------------------------------------------------------- the form

TEST_F(ClasseTest, FormAsDesigned)
{
    // Titles that depend on the language are set by FormShow from EdTraducao, so the constant must
    // be in place before each new form is shown.
    const struct {
        const char* traducao;
        const char* rateio;
    } idiomas[] = {{"1", "Base Rateio"}, {"2", "Prorate Basis"}, {"3", "Base de Prorrateo"}};
    for (const auto& i : idiomas) {
        SCOPED_TRACE(i.traducao);
        ts.session().constantes().EdTraducao = QString::fromUtf8(i.traducao);
        TF_TxOutroClasse f;
        f.FormShow();
        EXPECT_EQ(f.DBRG_Rateio->title(), QString::fromUtf8(i.rateio));
    }
    // The loop ends on "3"; the titles below are the Portuguese ones, so the language goes back to
    // "1".
    ts.session().constantes().EdTraducao = u"1"_s;
    TF_TxOutroClasse f;
    f.FormShow();
    const char* impostos[] = {"Pis/Confins", "I.R.R.F.", "I.N.S.S.", "I.S.S.", "OUTROS"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(f.GB_Imp[i]->title(), QString::fromUtf8(impostos[i]));
    EXPECT_EQ(f.GB_Impostos->title(), u"Impostos - Conta Contabil"_s);
    EXPECT_EQ(f.DBRG_Resultado->title(), u"Resultado PRINCIPAL"_s);
    EXPECT_EQ(f.DBRG_Truck->title(), u"Resultado Truck"_s);
    EXPECT_EQ(f.DBRG_Agente->title(), u"Agente Profit"_s);
    EXPECT_EQ(f.DBRG_OriDes->title(), u"Conceito  -  Origem  ou  Destino"_s);
    EXPECT_EQ(f.DBRG_ExpImp->itemText(2), u" Local"_s);
    ASSERT_EQ(f.DBCB_Modal->count(), 3);
    EXPECT_EQ(f.DBCB_Modal->itemText(2), u"TRUCK"_s);
    // The four attributes the class's statements do not store are only shown.
    for (QWidget* w : {static_cast<QWidget*>(f.DBRG_Truck), static_cast<QWidget*>(f.DBRG_Agente),
                       static_cast<QWidget*>(f.DBRG_OriDes), static_cast<QWidget*>(f.DBRG_Rateio)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f.SB_CtaFixa->isEnabled());
    EXPECT_EQ(f.SB_CtaFixa->toolTip(), u"Mostrar Conceitos Fixo"_s);
    EXPECT_TRUE(f.DBNavigator1->button(DBNavigator::nbDelete)->isHidden()) << "classes are never deleted";
    EXPECT_EQ(f.L_QtPor->text(), u"Tot:  0"_s);
    ASSERT_NE(f.SB_Change, nullptr);
    // Without a class: no port to remove, no change list.
    ts.messages().clear();
    // The form was shown here without opening qyOutClas, so there is no current class. Each of the
    // two handlers must answer with one message, two in total, and stop before it asks a question
    // or calls the history.
    f.DBG_PortoDblClick();
    f.SB_ChangeClick();
    EXPECT_EQ(ts.messages().count(), 2);
    for (const auto& m : ts.messages().shown())
        EXPECT_EQ(m.text, u"Não tem Registro selecionado"_s);
    EXPECT_TRUE(history::recorder().calls().empty());
}

// Without right 34 every navigator button is refused; the ports still work
// with right 93 and the change list needs no right.
TEST_F(ClasseTest, Right34GuardsEveryNavigatorButton)
{
    classe({1, "FRETE", "TRUCK", "House", "Export"});
    noFormulario([&](TF_TxOutroClasse& f) {
        // The rights change while the form is open, so this also shows that they are checked at
        // each click and not once when the form opens.
        ts.grantRights({93});
        for (DBNavigator::Button b : {DBNavigator::nbInsert, DBNavigator::nbEdit}) {
            ts.messages().clear();
            clica(f, b);
            EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (34)"_s);
            EXPECT_EQ(dm().qyOutClas.state(), db::DsState::Browse);
        }
        // Started with the right, the pending class can be neither saved nor cancelled without it.
        ts.grantRights({34});
        // The edit is begun with right 34 and given a value, so that Post and Cancel have
        // something pending when the right is taken away.
        clica(f, DBNavigator::nbEdit);
        f.consulta().fieldByName(u"To_Referencia"_s).setAsString(u"X"_s);
        ts.grantRights({93});
        // An Insert meanwhile says why it is refused before the right does.
        const std::pair<DBNavigator::Button, const char*> pendentes[] = {
            {DBNavigator::nbInsert, "Tabela no Modo Editar ou Incluir."},
            {DBNavigator::nbPost, "Necessário autorização. (34)"},
            {DBNavigator::nbCancel, "Necessário autorização. (34)"}};
        // Each refusal must leave the record in Edit, otherwise the next button of the table would
        // be tried in another state. The count of 1 makes sure that Insert stops at the mode
        // message and does not add the one about the right.
        for (const auto& [b, mensagem] : pendentes) {
            ts.messages().clear();
            clica(f, b);
            EXPECT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(mensagem));
            EXPECT_EQ(dm().qyOutClas.state(), db::DsState::Edit);
        }
        ts.grantRights({34});
        // Drops the pending "X"; the empty To_Referencia at the end of the test shows that none of
        // the refused clicks had stored it.
        clica(f, DBNavigator::nbCancel);

        ts.grantRights({93});
        ts.messages().clear();
        // The lookup's answer is prepared before the click, because the lookup opens and is
        // answered inside SB_PegaPortoClick.
        escolheNaConsulta("SANTOS");
        f.SB_PegaPortoClick();
        EXPECT_EQ(f.L_QtPor->text(), u"Tot:  1"_s);
        f.SB_ChangeClick();
        EXPECT_EQ(ts.messages().count(), 0);
    });
    // The one call comes from SB_ChangeClick; neither the cancelled edit nor the added port
    // recorded anything. Its code "101" is fixture class 1 plus kChave.
    ASSERT_EQ(history::recorder().calls().size(), 1u);
    const history::Call& c = history::recorder().calls()[0];
    EXPECT_EQ(c.routine, u"MostraAlteracoesArquivo"_s);
    EXPECT_EQ(c.codigo, u"101"_s);
    EXPECT_EQ(c.unit, u"U_TxOutroClasse"_s);
    EXPECT_EQ(c.referencia, u"Classificação Conceitos"_s);
    EXPECT_EQ(contagem(u"SELECT COUNT(*) FROM TxOutPorto"_s), 1);
    EXPECT_TRUE(conn().scalar(u"SELECT To_Referencia FROM TxOutClasse"_s).toString().isEmpty());
}

// Only the first missing field is reported, in the order MODAL, Conceito,
// Conta Contabil, MBL/HBL, EXP/IMP, Resultado, Comissão Vendedor; a new class
// saved without touching the account keeps "0".
TEST_F(ClasseTest, RequiredFieldsReportTheFirstMissing)
{
    // Each row supplies one value more than the row before, so the message moves on by exactly one
    // field. Where several are missing, as in the first row, the single message expected proves
    // the order of the checks.
    const struct {
        bool semModal;
        bool semConta;
        const char* nome;
        int mbl, exp, res, vend;
        const char* mensagem; // null: saved
    } casos[] = {
        {true, true, nullptr, -1, -1, -1, -1, "Necessário MODAL"},
        {false, true, nullptr, -1, -1, -1, -1, "Necessário Conceito"},
        {false, true, "FRETE", -1, -1, -1, -1, "Necessário Conta Contabil"},
        {false, false, "FRETE", -1, -1, -1, -1, "Necessário MBL / HBL"},
        {false, false, "FRETE", 0, -1, -1, -1, "Necessário EXP / IMP"},
        {false, false, "FRETE", 0, 1, -1, -1, "Necessário Resultado PRINCIPAL"},
        {false, false, "FRETE", 0, 1, 0, -1, "Necessário Comissão Vendedor"},
        {false, false, "FRETE", 0, 1, 0, 1, nullptr},
    };
    noFormulario([&](TF_TxOutroClasse& f) {
        for (const auto& c : casos) {
            SCOPED_TRACE(c.mensagem ? c.mensagem : "saved");
            clica(f, DBNavigator::nbInsert);
            ASSERT_EQ(dm().qyOutClas.state(), db::DsState::Insert);
            // An insert starts with the mode preset to "MARITIMO" and the account to "0". The
            // cases for a missing mode or account therefore have to blank the field after the
            // insert; leaving it alone would not make it missing.
            EXPECT_EQ(f.DBCB_Modal->currentText(), u"MARITIMO"_s);
            if (c.semModal)
                f.consulta().fieldByName(u"To_Modal"_s).setValue(QVariant());
            if (c.semConta)
                f.consulta().fieldByName(u"To_CtaContabil"_s).setValue(QVariant());
            // The -1 entries leave their groups unclicked, so the new record has no answer there.
            preenche(f, c.nome, c.mbl, c.exp, c.res, c.vend);
            // Cleared after the record is prepared, so the count below covers the Post alone.
            ts.messages().clear();
            clica(f, DBNavigator::nbPost);
            if (!c.mensagem) {
                EXPECT_EQ(ts.messages().count(), 0);
                EXPECT_EQ(dm().qyOutClas.state(), db::DsState::Browse);
                continue;
            }
            EXPECT_EQ(ts.messages().count(), 1);
            EXPECT_EQ(ts.messages().lastText(), QString::fromUtf8(c.mensagem));
            // A refused Post keeps the record pending. It has to be cancelled before the next
            // round, since an Insert on a pending record is itself refused.
            EXPECT_EQ(dm().qyOutClas.state(), db::DsState::Insert);
            clica(f, DBNavigator::nbCancel);
        }
    });
    // Seven cases are refused and cancelled and the last one is saved, so exactly one row remains,
    // with the preset account and mode that its case left untouched.
    EXPECT_EQ(contagem(u"SELECT COUNT(*) FROM TxOutClasse"_s), 1);
    EXPECT_EQ(conn().scalar(u"SELECT To_CtaContabil FROM TxOutClasse"_s).toString(), u"0"_s);
    EXPECT_EQ(conn().scalar(u"SELECT To_Modal FROM TxOutClasse"_s).toString(), u"MARITIMO"_s);
    EXPECT_TRUE(history::recorder().calls().empty()) << "an insert records no change";
}

// Mode, name, MBL/HBL and EXP/IMP together are unique, inactive classes
// included; the class itself is left out; the name is stored upper-cased; an
// edit records one change entry, an insert none.
TEST_F(ClasseTest, TheFourValuesAreUnique)
{
    classe({1, "FRETE", "TRUCK", "House", "Export", "3.1", "", true});
    QStringList historico;
    // The entry is written down at the moment of the call, together with the reference the query
    // holds then. "101/U_TxOutroClasse/REF" thus shows that the call comes when the new value is
    // already in the record, not before.
    testsupport::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + u"/"_s + chave + u"/"_s + dm().qyOutClas.fieldByName(u"To_Referencia"_s).asString();
    });
    noFormulario([&](TF_TxOutroClasse& f) {
        // Tries to save a House class with the given name, mode and EXP/IMP position. After a
        // refusal the record is still in Insert, and the caller has to cancel it.
        auto novo = [&](const char* nome, const char* modal, int exp) {
            clica(f, DBNavigator::nbInsert);
            f.consulta().fieldByName(u"To_Modal"_s).setAsString(QString::fromUtf8(modal));
            preenche(f, nome, 1, exp, 0, 1);
            ts.messages().clear();
            clica(f, DBNavigator::nbPost);
        };
        // Typed in lower case; the count of two classes named 'FRETE' at the end includes this
        // one, so the name was converted on saving.
        novo("frete", "TRUCK", 1); // Import: another set
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(dm().qyOutClas.state(), db::DsState::Browse);

        // Only the fixture class 101 has these four values, TRUCK, FRETE, House and Export, so the
        // refusal proves that To_Inativo plays no part in the check.
        novo("FRETE", "TRUCK", 0); // the inactive class's set
        EXPECT_EQ(ts.messages().lastText(), u"Este conjunto já existe.\r\rTRUCK / FRETE / House / Export"_s);
        EXPECT_EQ(dm().qyOutClas.state(), db::DsState::Insert);
        clica(f, DBNavigator::nbCancel);

        // The inactive class edited without changing its set saves.
        ASSERT_TRUE(f.consulta().locate(u"To_Codigo"_s, {101}));
        // The uniqueness check must leave out the record's own key, or a change to any other
        // field, here the reference, would be refused because the class finds itself.
        clica(f, DBNavigator::nbEdit);
        f.consulta().fieldByName(u"To_Referencia"_s).setAsString(u"REF"_s);
        ts.messages().clear();
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().count(), 0);
        EXPECT_EQ(dm().qyOutClas.state(), db::DsState::Browse);
    });
    EXPECT_EQ(contagem(u"SELECT COUNT(*) FROM TxOutClasse WHERE To_Nome = 'FRETE'"_s), 2);
    EXPECT_EQ(contagem(u"SELECT COUNT(*) FROM TxOutClasse WHERE To_ExpImp = 'Import' AND To_Usuario = 'PEDRO'"_s), 1);
    EXPECT_EQ(conn().scalar(u"SELECT To_Referencia FROM TxOutClasse WHERE To_Codigo = 101"_s).toString(), u"REF"_s);
    // One entry for two saved records: the edit of 101 is there, the insert of the Import class is
    // not.
    EXPECT_EQ(historico, QStringList{u"101/U_TxOutroClasse/REF"_s});
}

// Ports: added through the lookup once each, removed by a double click after
// the question; the count follows; a pending class takes no port.
TEST_F(ClasseTest, PortsOfAClass)
{
    classe({1, "FRETE", "TRUCK", "House", "Export"});
    noFormulario([&](TF_TxOutroClasse& f) {
        escolheNaConsulta("SANTOS");
        f.SB_PegaPortoClick();
        EXPECT_EQ(f.L_QtPor->text(), u"Tot:  1"_s);
        ts.messages().clear();
        // The same port is chosen again: the lookup does open, and the refusal comes after the
        // choice, from the comparison with the ports already linked.
        escolheNaConsulta("SANTOS");
        f.SB_PegaPortoClick();
        EXPECT_EQ(ts.messages().lastText(), u"Este Nome já Existe."_s);
        EXPECT_EQ(f.L_QtPor->text(), u"Tot:  1"_s);
        escolheNaConsulta("ITAJAI");
        f.SB_PegaPortoClick();
        EXPECT_EQ(f.L_QtPor->text(), u"Tot:  2"_s);
        EXPECT_EQ(dm().qyOutPor.fieldByName(u"Top_PortoNome"_s).asString(), u"ITAJAI"_s) << "ordered by name";
        EXPECT_EQ(dm().qyOutPor.fieldByName(u"Top_Usuario"_s).asString(), u"PEDRO"_s);

        ts.messages().clear();
        // The answer is queued before the double click, which asks its question and goes on within
        // the same call. With "No" the count must stay at 2.
        ts.messages().answer(ui::mrNo);
        f.DBG_PortoDblClick();
        EXPECT_EQ(ts.messages().lastText(), u"DESEJA REALMENTE EXCLUIR ?\r\rPorto:   ITAJAI"_s);
        EXPECT_EQ(f.L_QtPor->text(), u"Tot:  2"_s);
        ts.messages().answer(ui::mrYes);
        // The question concerns the current port, ITAJAI, so "Yes" leaves SANTOS as the one row
        // checked after the form has closed.
        f.DBG_PortoDblClick();
        EXPECT_EQ(f.L_QtPor->text(), u"Tot:  1"_s);

        for (DBNavigator::Button b : {DBNavigator::nbEdit, DBNavigator::nbInsert}) {
            clica(f, b);
            ts.messages().clear();
            f.SB_PegaPortoClick(); // no lookup opens
            EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
            // Back to Browse, so the next round can start its own pending record and the checks on
            // right 93 are not met by the mode message instead.
            clica(f, DBNavigator::nbCancel);
        }
        // Without right 93 no port is added nor removed.
        ts.grantRights({34});
        ts.messages().clear();
        // No choice is prepared for the lookup and no answer for the question: without the right
        // both handlers stop before either. Two clicks give two messages.
        f.SB_PegaPortoClick();
        f.DBG_PortoDblClick();
        EXPECT_EQ(ts.messages().count(), 2);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (93)"_s);
    });
    EXPECT_EQ(conn().scalar(u"SELECT Top_PortoNome FROM TxOutPorto"_s).toString(), u"SANTOS"_s);
    EXPECT_EQ(contagem(u"SELECT COUNT(*) FROM TxOutPorto"_s), 1);
    EXPECT_FALSE(dm().qyOutPor.active()) << "the form's end closes the ports";
}

// A billing screen opens the form on one class for viewing: the navigator and
// the port button come disabled through the screen's parameters.
TEST_F(ClasseTest, ViewOnlyOpening)
{
    classe({1, "FRETE", "TRUCK", "House", "Export"});
    // openScreen finds a form by its name, so the screens have to be registered first.
    registraCadastros();
    db::Query& q = dm().qyOutClas;
    // The caller chooses the class by opening the shared query on it: 101 is fixture class 1. The
    // form shows whatever row it finds there.
    q.SQL = QStringList{u"SELECT * from TxOutClasse"_s, u"where To_Codigo = 101"_s};
    q.open();
    ts.screens().add<TF_TxOutroClasse>([&](TF_TxOutroClasse& f) -> int {
        EXPECT_FALSE(f.DBNavigator1->isEnabled());
        EXPECT_FALSE(f.SB_PegaPorto->isEnabled());
        EXPECT_FALSE(f.SB_CtaFixa->isEnabled());
        EXPECT_EQ(f.DBEdit5->text(), u"FRETE"_s);
        return 0;
    });
    // Each parameter names a component and its property, with the value as text. They take effect
    // before the form's step runs, which is why the step already finds the controls disabled.
    openScreen(u"TF_TxOutroClasse"_s, {{u"DBNavigator1.enabled"_s, u"False"_s},
                                      {u"SB_PegaPorto.enabled"_s, u"False"_s},
                                      {u"SB_CtaFixa.enabled"_s, u"False"_s}});
    EXPECT_EQ(ts.screens().pending(), 0);
    // Unlike the ports, which the form closes at its end, this query must survive the form, as the
    // calling screen goes on using it.
    EXPECT_TRUE(q.active()) << "the classes belong to the caller";
    q.close();
}

// ---------------------------------------------------------------- search and list

namespace {

// Four classes chosen so that each order gives a different sequence: by name ARMAZENAGEM, FRETE,
// PEDAGIO, SEGURO; by account 1.2, 2.5, 3.1, 4.0; by reference A, B, C, D. Changing one value here
// can alter the expected rows of several tests.
class ClassePesquisaTest : public ClasseTest {
protected:
    ClassePesquisaTest()
    {
        classe({1, "FRETE", "TRUCK", "House", "Export", "3.1", "B", true});
        classe({2, "ARMAZENAGEM", "MARITIMO", "Master", "Import", "1.2", "C"});
        classe({3, "SEGURO", "AEREO", "House", "Export", "2.5", "A"});
        classe({4, "PEDAGIO", "AEREO", "Master", "Import", "4.0", "D"});
        // SANTOS has two classes, FRETE and SEGURO, ITAJAI has ARMAZENAGEM, and PEDAGIO has no
        // port, so a port filter and a missing filter give different lists.
        liga(1, 1, 1, "SANTOS");
        liga(2, 3, 1, "SANTOS");
        liga(3, 2, 2, "ITAJAI");
    }

    // Runs a search and returns the names the list showed; `naLista` runs in the list.
    QStringList pesquisa(TF_TxOutroClassePre& pre, const std::function<void(TF_TxOutroClasseProcura&)>& naLista = {})
    {
        QStringList vistos;
        ts.screens().add<TF_TxOutroClasseProcura>([&](TF_TxOutroClasseProcura& l) -> int {
            // The names are read before `naLista` runs, so what it does in the list cannot change
            // them. Reading them also leaves the list on its first row, where `naLista` starts.
            vistos = nomes();
            if (naLista)
                naLista(l);
            // The list is closed by cancel in every search, so RetornoConceito holds "cancela"
            // once pesquisa() returns, whatever `naLista` did.
            l.SB_CancelClick();
            return l.result();
        });
        pre.SB_OKClick();
        // If SB_OKClick refused the search, no list would open and the queued handler would
        // remain, failing here instead of passing as an empty result.
        EXPECT_EQ(ts.screens().pending(), 0);
        return vistos;
    }
};

} // namespace

// Every filter on "ALL" lists every class, the inactive one included, in
// the chosen order; each filter narrows; nothing found opens an empty list.
TEST_F(ClassePesquisaTest, FiltersAndOrders)
{
    // Column 3 searches without text, and position 2 of the MBL/HBL and EXP/IMP groups sets no
    // condition. Text matches from the start of the value: "2" on the account finds 2.5 (SEGURO)
    // but not 1.2 (ARMAZENAGEM). EXP/IMP 1 with "AEREO" leaves PEDAGIO, since ARMAZENAGEM is
    // Import but MARITIMO and SEGURO is AEREO but Export.
    const struct {
        int coluna;
        const char* texto;
        int ordem, mbl, exp;
        const char* modal;
        const char* esperado;
        const char* palavra;
    } casos[] = {
        {3, "", 0, 2, 2, "ALL", "ARMAZENAGEM,FRETE,PEDAGIO,SEGURO", "nome"},
        {3, "", 1, 2, 2, "ALL", "ARMAZENAGEM,SEGURO,FRETE,PEDAGIO", "num"},
        {3, "", 2, 2, 2, "ALL", "SEGURO,FRETE,ARMAZENAGEM,PEDAGIO", "ref"},
        {0, "FR", 0, 2, 2, "ALL", "FRETE", "nome"},
        {1, "2", 0, 2, 2, "ALL", "SEGURO", "nome"},
        {2, "D", 0, 2, 2, "ALL", "PEDAGIO", "nome"},
        {3, "", 0, 0, 2, "ALL", "ARMAZENAGEM,PEDAGIO", "nome"},
        {3, "", 0, 1, 0, "ALL", "FRETE,SEGURO", "nome"},
        {3, "", 0, 2, 1, "AEREO", "PEDAGIO", "nome"},
        {0, "ZZ", 0, 2, 2, "ALL", "", "nome"},
    };
    // One search form serves all the cases, so each case sets every filter again and nothing
    // carries over from the one before.
    TF_TxOutroClassePre pre;
    pre.FormShow(); // "ALL" modes
    EXPECT_EQ(pre.CB_Modal->currentText(), u"ALL"_s);
    EXPECT_EQ(pre.RG_Pesquisa->itemIndex(), 3);
    EXPECT_TRUE(pre.EdNome->isReadOnly());
    pre.EdParInicio->setText(u"menu"_s);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.esperado);
        pre.RG_Pesquisa->setItemIndex(c.coluna);
        // Setting the index from code is followed by the handler itself, which makes the text
        // read-only for column 3. It also empties the text, so the text has to be set after it.
        pre.RG_PesquisaClick();
        EXPECT_EQ(pre.EdNome->isReadOnly(), c.coluna == 3);
        pre.EdNome->setText(QString::fromUtf8(c.texto));
        pre.RG_Ordenar->setItemIndex(c.ordem);
        pre.RG_MBLHBL->setItemIndex(c.mbl);
        pre.RG_EXPIMP->setItemIndex(c.exp);
        pre.CB_Modal->setCurrentText(QString::fromUtf8(c.modal));
        QString qte, palavra, tipo, porto;
        // The labels are copied while the list is open, since the list is gone when pesquisa()
        // returns.
        const QStringList vistos = pesquisa(pre, [&](TF_TxOutroClasseProcura& l) {
            qte = l.L_Qte->text();
            palavra = l.EdOrder->text();
            tipo = l.EdTipo->text();
            porto = l.GB_Porto->title() + u" "_s + l.L_Porto->text();
        });
        // Empty parts are skipped so that the "ZZ" case expects no names and the count "0", and
        // not one empty name.
        const QStringList esperado = QString::fromUtf8(c.esperado).split(u',', Qt::SkipEmptyParts);
        EXPECT_EQ(vistos, esperado);
        EXPECT_EQ(qte, QString::number(esperado.size()));
        EXPECT_EQ(palavra, QString::fromUtf8(c.palavra));
        EXPECT_EQ(tipo, u"menu"_s);
        EXPECT_EQ(porto, u"Pesquisa: "_s + pre.RG_Pesquisa->itemText(c.coluna));
    }
    // A text column without text is refused.
    pre.RG_Pesquisa->setItemIndex(0);
    // The last case left "ZZ" in the text; this click empties it, and OK then has nothing to
    // search for.
    pre.RG_PesquisaClick();
    ts.messages().clear();
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Necessário Conceito."_s);
    // One opening for each case: the refused search must not have opened a list.
    EXPECT_EQ(ts.screens().opened().count(u"F_TxOutroClasseProcura"_s), int(std::size(casos)));
}

// A port limits the list to the classes linked to it; clearing it removes the condition.
TEST_F(ClassePesquisaTest, PortFilter)
{
    TF_TxOutroClassePre pre;
    pre.FormShow(); // "ALL" modes
    // The choice is prepared before the button is clicked; the button then fills in both the
    // port's name and its key.
    escolheNaConsulta("SANTOS");
    pre.SB_PortoClick();
    EXPECT_EQ(pre.EdPorto->text(), u"SANTOS"_s);
    EXPECT_EQ(pre.EdCod->text(), u"1"_s);
    EXPECT_EQ(pesquisa(pre), (QStringList{u"FRETE"_s, u"SEGURO"_s}));
    pre.SB_ApagaClick();
    EXPECT_TRUE(pre.EdPorto->text().isEmpty());
    // Four again, PEDAGIO included, which has no port: with the port cleared the search must not
    // demand a link at all.
    EXPECT_EQ(pesquisa(pre).size(), 4);
}

// The list: tax titles of six characters, locate by the order's column as
// typed, the hint over "Conceito", "Conceito" returning to the first row and
// "Confirmar" in the mode "menu" opening the form while the list stays.
TEST_F(ClassePesquisaTest, ListInTheMenuMode)
{
    TF_TxOutroClassePre pre;
    pre.FormShow(); // "ALL" modes
    pre.EdParInicio->setText(u"menu"_s);
    // Order 1 is by account, so the rows are ARMAZENAGEM 1.2, SEGURO 2.5, FRETE 3.1 and PEDAGIO
    // 4.0, and typing in Edit1 looks in the account column.
    pre.RG_Ordenar->setItemIndex(1);
    pesquisa(pre, [&](TF_TxOutroClasseProcura& l) {
        EXPECT_EQ(l.windowTitle(), u"Classificação Conceitos - Procura"_s);
        EXPECT_EQ(l.DBGrid1->columns()[1].title, u"Pis/Co"_s);
        EXPECT_EQ(l.DBGrid1->columns()[3].title, u"I.N.S."_s);
        // The delegate check below addresses column 10 by number, so the test stops here if the
        // account has moved to another column.
        ASSERT_EQ(l.DBGrid1->columns()[10].field, u"To_CtaContabil"_s);
        EXPECT_NE(dynamic_cast<ui::AlignedDelegate*>(l.DBGrid1->itemDelegateForColumn(10)), nullptr)
            << "the account right-aligned";
        // Setting the text is enough to start the locate. "2" stops on account 2.5 and passes over
        // 1.2, because the match is made from the start of the value.
        l.Edit1->setText(u"2"_s);
        EXPECT_EQ(atual(), u"SEGURO"_s);
        l.Edit1->setText(u"4"_s);
        EXPECT_EQ(atual(), u"PEDAGIO"_s);
        l.Edit1->setText(u"9"_s);
        EXPECT_EQ(atual(), u"PEDAGIO"_s) << "without a match the row stays";

        // Two pixels into column 0, "Conceito". The hint is the name of the current row, PEDAGIO,
        // although the pointer is near the top of the grid, where the first row is ARMAZENAGEM.
        l.DBGrid1MouseMove(QPoint(l.DBGrid1->columnViewportPosition(0) + 2, 5));
        EXPECT_EQ(l.DBGrid1->toolTip(), u"PEDAGIO"_s);
        // Over another column the hint must be cleared, or the last name would stay on display.
        l.DBGrid1MouseMove(QPoint(l.DBGrid1->columnViewportPosition(6) + 2, 5));
        EXPECT_TRUE(l.DBGrid1->toolTip().isEmpty());

        // The form's handler is queued before the click that opens it. It checks that the form
        // shows the list's current class, the one located last.
        ts.screens().add<TF_TxOutroClasse>([&](TF_TxOutroClasse& f) -> int {
            EXPECT_EQ(f.DBEdit5->text(), u"PEDAGIO"_s);
            return 0;
        });
        l.SB_ConceitoClick();
        EXPECT_EQ(atual(), u"ARMAZENAGEM"_s) << "back on the first row";
        EXPECT_EQ(l.L_Qte->text(), u"4"_s);

        ts.screens().add<TF_TxOutroClasse>([&](TF_TxOutroClasse& f) -> int {
            EXPECT_EQ(f.DBEdit5->text(), u"ARMAZENAGEM"_s);
            return 0;
        });
        // Emptied first, so that the "OK" read below can only come from this click.
        RetornoConceito.clear();
        l.SB_ConfirmaClick();
        EXPECT_EQ(RetornoConceito, u"OK"_s);
        EXPECT_TRUE(l.isVisible()) << "the list stays for the next class";
    });
    // pesquisa() closes the list by cancel after the step, which replaces the "OK" of the
    // confirmation.
    EXPECT_EQ(RetornoConceito, u"cancela"_s);
    // With the order "Referência" typing locates by reference.
    pre.RG_Ordenar->setItemIndex(2);
    // By reference the first row is SEGURO with "A", so reaching ARMAZENAGEM, whose reference is
    // "C", shows that the cursor moved.
    pesquisa(pre, [&](TF_TxOutroClasseProcura& l) {
        l.Edit1->setText(u"C"_s);
        EXPECT_EQ(atual(), u"ARMAZENAGEM"_s);
    });
}

TEST_F(ClassePesquisaTest, DispatcherOpensTheSearchInMenuMode)
{
    registraCadastros();
    ts.screens().add<TF_TxOutroClassePre>([](TF_TxOutroClassePre& pre) -> int {
        EXPECT_EQ(pre.EdParInicio->text(), u"menu"_s);
        return 0;
    });
    // The key here names a component without a property, and its value arrives as the text of the
    // edit.
    openScreen(u"TF_TxOutroClassePre"_s, {{u"EdParInicio"_s, u"menu"_s}});
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_TxOutroClassePre"_s});
    EXPECT_FALSE(dm().qyOutClas.active()) << "the search's end closes the classes";
}

// ---------------------------------------------------------------- the picker

// EscolheConceito offers the active classes of one mode and side in the real
// list; "Confirmar" hands back the class, the close button nothing.
TEST_F(ClasseTest, PickerThroughTheClassList)
{
    // Against TRUCK and Master each other class fails in one point: 2 is inactive, 3 is House and
    // 4 is AEREO. Classes 1 and 5 remain although one is Export and the other Local, since EXP/IMP
    // is not part of the picker's condition.
    classe({1, "FRETE", "TRUCK", "Master", "Export"});
    classe({2, "ARMAZENAGEM", "TRUCK", "Master", "Import", "0", "", true});
    classe({3, "SEGURO", "TRUCK", "House", "Export"});
    classe({4, "ADUANA", "AEREO", "Master", "Export"});
    classe({5, "PEDAGIO", "TRUCK", "Master", "Local"});
    // classe() writes true or false, so the null has to be set afterwards. A class with a null
    // To_Inativo must count as active, and 105 is the class chosen below.
    conn().exec(u"UPDATE TxOutClasse SET To_Inativo = NULL WHERE To_Codigo = 105"_s);
    registraCadastros();
    // The picker leaves its choice in these session variables, not in a return value, so it can
    // still be read after the helper object is gone.
    FuncaoRotinaVars& v = ts.session().rotina;

    ts.screens().add<TF_TxOutroClasseProcura>([&](TF_TxOutroClasseProcura& l) -> int {
        EXPECT_EQ(l.EdTipo->text(), u"pegar"_s);
        EXPECT_TRUE(l.L_Porto->text().isEmpty());
        EXPECT_EQ(nomes(), (QStringList{u"FRETE"_s, u"PEDAGIO"_s}));
        // "PE" moves from FRETE to PEDAGIO. In the mode "pegar" the confirmation takes the current
        // row and ends the list.
        l.Edit1->setText(u"PE"_s);
        l.SB_ConfirmaClick();
        EXPECT_EQ(RetornoConceito, u"OK"_s);
        return l.result();
    });
    {
        TF_FuncaoRotina h;
        h.EscolheConceito(u"TRUCK"_s, u"Master"_s);
    }
    EXPECT_EQ(v.ConceitoNome, u"PEDAGIO"_s);
    EXPECT_EQ(v.ConceitoCodigo, 105);
    EXPECT_FALSE(dm().qyOutClas.active());

    // The close button (or Escape) answers "cancela": nothing is chosen.
    const std::function<void(TF_TxOutroClasseProcura&)> fecha[] = {
        [](TF_TxOutroClasseProcura& l) { l.SB_CancelClick(); }, [](TF_TxOutroClasseProcura& l) { l.reject(); }};
    for (const auto& f : fecha) {
        ts.screens().add<TF_TxOutroClasseProcura>([&](TF_TxOutroClasseProcura& l) -> int {
            f(l);
            return l.result();
        });
        TF_FuncaoRotina h;
        h.EscolheConceito(u"TRUCK"_s, u"Master"_s);
        EXPECT_EQ(RetornoConceito, u"cancela"_s);
        // The first round starts with PEDAGIO and 105 still in the variables from the choice
        // above, so empty values show that the picker resets them and does not hand back an old
        // class.
        EXPECT_TRUE(v.ConceitoNome.isEmpty());
        EXPECT_EQ(v.ConceitoCodigo, 0);
    }

    // "Confirmar" on an empty list answers "OK" with no class.
    ts.screens().add<TF_TxOutroClasseProcura>([&](TF_TxOutroClasseProcura& l) -> int {
        l.SB_ConfirmaClick();
        return l.result();
    });
    TF_FuncaoRotina h;
    // No fixture class is on the side "Invoice", so the list opens empty. "OK" alone therefore
    // does not mean that a class was chosen; a caller has to look at ConceitoCodigo, which is 0
    // here.
    h.EscolheConceito(u"TRUCK"_s, u"Invoice"_s);
    EXPECT_EQ(RetornoConceito, u"OK"_s);
    EXPECT_TRUE(v.ConceitoNome.isEmpty());
    EXPECT_EQ(v.ConceitoCodigo, 0);
    EXPECT_EQ(ts.screens().pending(), 0);
}

// A class made through "Conceito" from the picker, or through "Confirmar"
// in the mode "menu", is counted at once: the count follows the list.
TEST_F(ClasseTest, TheCountFollowsANewClass)
{
    registraCadastros();
    // Queues one visit to the form in which a class is inserted and saved. It has to be called
    // before the button that opens the form, once for each opening.
    const auto novaClasse = [&](const char* nome) {
        ts.screens().add<TF_TxOutroClasse>([this, nome](TF_TxOutroClasse& f) -> int {
            clica(f, DBNavigator::nbInsert);
            preenche(f, nome, 0, 1, 0, 1);
            clica(f, DBNavigator::nbPost);
            // The message is added to the failure text because a refused Post leaves the state at
            // Insert and tells the reason only there.
            EXPECT_EQ(dm().qyOutClas.state(), db::DsState::Browse) << ts.messages().lastText().toStdString();
            return 0;
        });
    };
    ts.screens().add<TF_TxOutroClasseProcura>([&](TF_TxOutroClasseProcura& l) -> int {
        EXPECT_EQ(l.L_Qte->text(), u"0"_s);
        novaClasse("FRETE NOVO");
        l.SB_ConceitoClick();
        EXPECT_EQ(l.L_Qte->text(), u"1"_s) << "after \"Conceito\"";
        // The picker opens the list in "pegar", where "Confirmar" would end it. Switching the mode
        // makes the same button open the form and leave the list up, so the count can be read
        // afterwards.
        l.EdTipo->setText(u"menu"_s);
        novaClasse("SEGURO NOVO");
        l.SB_ConfirmaClick();
        EXPECT_EQ(l.L_Qte->text(), u"2"_s) << "after \"Confirmar\" in the mode \"menu\"";
        l.SB_CancelClick();
        return l.result();
    });
    TF_FuncaoRotina h;
    h.EscolheConceito(u"TRUCK"_s, u"Master"_s);
    EXPECT_EQ(contagem(u"SELECT COUNT(*) FROM TxOutClasse"_s), 2);
    EXPECT_EQ(ts.screens().pending(), 0);
}

// ---------------------------------------------------------------- Excel

// A to H as text, I to M two-decimal numbers left empty when 0, the ports
// from N; the headers carry the full tax names.
TEST_F(ClassePesquisaTest, ExcelListWithPorts)
{
    // Class 102 is ARMAZENAGEM, the first row by name. Giving it the first and last of the five
    // taxes leaves empty columns between two filled ones.
    conn().exec(u"UPDATE TxOutClasse SET To_Imp1 = 1.65, To_Imp5 = 2 WHERE To_Codigo = 102"_s);
    // FRETE now has SANTOS, PARANAGUA and ITAJAI, linked in that order, while the sheet is
    // expected to list them by name.
    liga(4, 1, 3, "PARANAGUA");
    liga(5, 1, 2, "ITAJAI");
    TF_TxOutroClassePre pre;
    pre.FormShow(); // "ALL" modes
    pesquisa(pre, [&](TF_TxOutroClasseProcura& l) {
        // Puts the cursor on SEGURO, the last row, before exporting. The sheet must still begin
        // with ARMAZENAGEM, so the export cannot start from the current row.
        l.Edit1->setText(u"SEG"_s);
        l.SB_ExcelClick();
        // The button, the grid's data source and the progress bar must be back in their resting
        // state once the export has finished.
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBGrid1->dataSource(), &dm().DS_OutClas);
        EXPECT_EQ(l.ProgressBar1->value(), 0);
    });
    EXPECT_EQ(ts.messages().count(), 0);
    const QStringList saved = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files);
    // Stops the test before saved.first() is used on an empty list.
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + u"/"_s + saved.first()).value(u"cells"_s).toObject();
    // An address without a cell gives an empty object, and so a null value, which is how the empty
    // cells are checked below.
    auto celula = [&](const QString& a) { return cells.value(a).toObject(); };
    auto valor = [&](const QString& a) { return celula(a).value(u"value"_s).toVariant(); };
    EXPECT_EQ(valor(u"A1"_s).toString(), u"Classificação Conceitos - Procura"_s);
    const char* cabecalho[] = {"Modal",   "Nome",     "Conta Contabil", "Ref.:",    "MBL/HBL",  "EXP/IMP", "Resultado",
                               "Vendedor", "Pis/Confins", "I.R.R.F.",   "I.N.S.S.", "I.S.S.", "OUTROS"};
    // The headers stand in row 3, from A3 to M3; the column letter is counted up from 'A', which
    // works for these 13 columns.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(valor(QChar(u'A' + i) + u"3"_s).toString(), QString::fromUtf8(cabecalho[i]));
    // Row 4: ARMAZENAGEM, two taxes; row 5: FRETE, no tax and three ports.
    EXPECT_EQ(valor(u"A4"_s).toString(), u"MARITIMO"_s);
    EXPECT_EQ(valor(u"C4"_s).toString(), u"1.2"_s);
    // "@" is Excel's text format. With it the account "1.2" stays a text and is not read as a
    // number.
    EXPECT_EQ(celula(u"C4"_s).value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(valor(u"G4"_s).toString(), u"True"_s);
    EXPECT_EQ(valor(u"H4"_s).toString(), u"False"_s);
    EXPECT_DOUBLE_EQ(valor(u"I4"_s).toDouble(), 1.65);
    EXPECT_TRUE(valor(u"J4"_s).isNull());
    EXPECT_DOUBLE_EQ(valor(u"M4"_s).toDouble(), 2.0);
    EXPECT_EQ(valor(u"N4"_s).toString(), u"ITAJAI"_s);
    EXPECT_EQ(valor(u"B5"_s).toString(), u"FRETE"_s);
    for (const char* a : {"I5", "J5", "K5", "L5", "M5"})
        EXPECT_TRUE(valor(QString::fromLatin1(a)).isNull()) << a;
    EXPECT_EQ(valor(u"N5"_s).toString(), u"ITAJAI"_s);
    EXPECT_EQ(valor(u"O5"_s).toString(), u"PARANAGUA"_s);
    EXPECT_EQ(valor(u"P5"_s).toString(), u"SANTOS"_s);
    // The three ports fill N to P in row 5, so Q5 must be empty; a value there would be a port too
    // many.
    EXPECT_TRUE(valor(u"Q5"_s).isNull());
    EXPECT_EQ(valor(u"B7"_s).toString(), u"SEGURO"_s);
    // Four classes occupy rows 4 to 7, so nothing may follow in row 8.
    EXPECT_TRUE(valor(u"A8"_s).isNull());
}

// The sheet the button streams is the sheet saved whole, cell for cell, its
// ports read two classes at a time: each row still has its own class's.
TEST_F(ClassePesquisaTest, ExcelStreamedIsTheWholeSheet)
{
    // With these links the two batches of classes hold different numbers of ports, and ITAJAI and
    // SANTOS each occur in both. A port placed by its position in a batch instead of by its class
    // would land in the wrong row.
    liga(4, 1, 3, "PARANAGUA");
    liga(5, 4, 2, "ITAJAI");
    TF_TxOutroClassePre pre;
    pre.FormShow(); // "ALL" modes
    pesquisa(pre, [&](TF_TxOutroClasseProcura& l) {
        testsupport::expectStreamedIsWhole([&](excel::Sheet& s) {
            l.MontaPlanilha(s);
            // The cell checks below run on the workbook that is not streaming; for the streamed
            // one the step ends once the sheet has been filled.
            if (s.workbook().streaming())
                return;
            // ARMAZENAGEM, FRETE, PEDAGIO, SEGURO: the batches' ports by row.
            const QStringList portos[] = {{u"ITAJAI"_s}, {u"PARANAGUA"_s, u"SANTOS"_s}, {u"ITAJAI"_s}, {u"SANTOS"_s}};
            // Class r stands in row r + 4 and its ports begin at column 14, which is N. For r = 1,
            // FRETE, that is PARANAGUA in N5, SANTOS in O5 and nothing in P5.
            for (int r = 0; r < 4; ++r) {
                for (int i = 0; i < int(portos[r].size()); ++i)
                    EXPECT_EQ(s.value(r + 4, 14 + i).toString(), portos[r][i]) << r << i;
                EXPECT_FALSE(s.value(r + 4, 14 + int(portos[r].size())).isValid()) << r;
            }
            // Three rows above the data plus four classes.
            EXPECT_EQ(s.lastRow(), 7);
        });
    });
}

// The export needs right 21; a failed export gives the button and the grid back.
TEST_F(ClassePesquisaTest, ExcelNeedsRight21AndSurvivesAFailure)
{
    // Searching still works without right 21; the refusal comes from the Excel button, and no file
    // may appear in the folder.
    ts.grantRights({34});
    TF_TxOutroClassePre pre;
    pre.FormShow(); // "ALL" modes
    pesquisa(pre, [&](TF_TxOutroClasseProcura& l) { l.SB_ExcelClick(); });
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (21)"_s);
    EXPECT_TRUE(QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files).isEmpty());

    ts.grantRights({21});
    // The export folder lies under a file: the workbook cannot be saved.
    QDir().mkpath(folder);
    QFile arquivo(folder + u"/arquivo"_s);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    // A directory cannot be made beneath a regular file, so saving fails whatever rights the user
    // running the tests has.
    ts.session().settings().setValue(u"paths/export"_s, folder + u"/arquivo/sub"_s);
    ts.messages().clear();
    pesquisa(pre, [&](TF_TxOutroClasseProcura& l) {
        l.SB_ExcelClick();
        // The failure must be reported once, and the button and the grid's data source must come
        // back just as after a successful export, or the list could not be used further.
        EXPECT_EQ(ts.messages().count(), 1);
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        EXPECT_EQ(l.DBGrid1->dataSource(), &dm().DS_OutClas);
        EXPECT_EQ(atual(), u"ARMAZENAGEM"_s);
    });
}
