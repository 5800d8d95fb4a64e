// Vehicle types: the filter, the list (also the vehicle form's type picker)
// with its export, and the edit form.
#include "support/HistoryProbe.h"
#include "history/HistoryService.h"
#include "support/Registration.h"
#include "support/Python.h"
#include "support/TestSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_TipoVeiculo.h"
#include "registrations/U_TipoVeiculoPre.h"
#include "registrations/U_TipoVeiculoProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDir>
#include <QGroupBox>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::clica;
using testsupport::pesquisa;
using testsupport::TestSession;

namespace {

// Runs the vehicle type screens against a logged-in test session and checks the messages, the rows
// and the exported workbook they leave behind. A test usually inserts rows, queues a handler for
// each screen it expects, sets the filter and clicks; the handlers then act on the list or the
// edit form while it is open. The filter, list and edit form share the data module's query
// qyTpVei, so moving the cursor in the list decides which record the edit form shows. Handlers
// have to be queued before the click that opens their screen, and the history hooks installed by a
// test are removed when the fixture is destroyed.
class TipoVeiculoTest : public ::testing::Test {
protected:
    // Later tests lean on these values: PEDRO is the user expected in TpVei_Usuario, and the
    // export test looks for its workbook in folder. The four rights are only a starting set,
    // because a later grantRights call replaces them.
    TipoVeiculoTest()
    {
        ts.loginStores();
        ts.grantRights({21, 22, 23, 24});
        folder = ts.folder() + u"/exports"_s;
        ts.session().settings().setValue(u"paths/export"_s, folder);
        ts.session().settings().setValue(u"excel/open"_s, false);
        ts.session().constantes().ENome = u"PEDRO"_s;
    }
    // The hooks hold lambdas that capture locals of the test body by reference, and those locals
    // are gone by now. Clearing both keeps a later test from calling into them; this is also done
    // when the test installed none.
    ~TipoVeiculoTest() override
    {
        testsupport::instalaHistorico(nullptr);
        testsupport::instalaMostraHistorico(nullptr);
    }

    db::Connection& conn() { return ts.session().connection(); }
    TDM_Cad1& dm() { return ts.session().cad1(); }

    // Inserts the row directly, so no form check, user stamp or key drawing takes part and the
    // caller picks the code. Optional values are positional: tipo(2, "BITREM", "BITREM", "", true)
    // passes an empty marca just to reach inativo.
    void tipo(int codigo, const char* nome, const char* descri, const char* marca = "", bool inativo = false,
              const QVariant& eixos = QVariant(), const QVariant& lts = QVariant(), const char* obs = "")
    {
        // Turns an empty text into an invalid QVariant, so the column gets no value instead of an
        // empty string. It reads the first character, so the pointer must not be null. The type
        // name does not go through it and is bound as given.
        auto texto = [](const char* t) { return *t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        conn().exec(u"INSERT INTO S_TipoVeiculo (TpVei_Codigo, TpVei_Tipo, TpVei_Descri, TpVei_Marca, TpVei_Inativo, "
                      u"TpVei_Eixos, TpVei_Lts_Km, TpVei_Obs) VALUES (:c, :t, :d, :m, :i, :e, :l, :o)"_s,
                    {{u"c"_s, codigo}, {u"t"_s, QString::fromUtf8(nome)}, {u"d"_s, texto(descri)}, {u"m"_s, texto(marca)},
                     {u"i"_s, inativo}, {u"e"_s, eixos}, {u"l"_s, lts}, {u"o"_s, texto(obs)}});
    }
    int tipos() { return conn().scalar(u"SELECT COUNT(*) FROM S_TipoVeiculo"_s).toInt(); }

    // Reaches the edit form through the filter for the named type and runs step on it. The step
    // has finished when this returns, which is why callers check messages and row counts straight
    // afterwards.
    void noTipo(const char* nome, const std::function<void(TF_TipoVeiculo&)>& step)
    {
        testsupport::noRegistro<TF_TipoVeiculoPre, TF_TipoVeiculo>(ts, QString::fromUtf8(nome), step);
    }

    // Built before the constructor body and destroyed after the destructor body, so the session
    // exists both while it is set up and while the hooks are cleared.
    TestSession ts;
    QString folder;
};

} // namespace

TEST_F(TipoVeiculoTest, FilterAndFormAsDesigned)
{
    TF_TipoVeiculoPre f;
    EXPECT_EQ(f.windowTitle(), u"Tipo Veículo"_s);
    ASSERT_EQ(f.RG_Pesquisar->count(), 3);
    EXPECT_EQ(f.RG_Pesquisar->itemText(0), u"Tipo"_s);
    EXPECT_EQ(f.RG_Pesquisar->itemText(1), u"Descrição"_s);
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 2);
    EXPECT_EQ(f.Edit1->text(), u"TODOS"_s);
    ASSERT_NE(f.RG_Ordenar, nullptr);
    EXPECT_EQ(f.RG_Ordenar->itemText(0), u"Tipo"_s);
    EXPECT_EQ(f.RG_Ordenar->itemText(1), u"Descrição"_s);
    EXPECT_EQ(f.RG_Ordenar->itemIndex(), 0);

    TF_TipoVeiculo e;
    EXPECT_EQ(e.windowTitle(), u"Tipo Veículo"_s);
    EXPECT_EQ(e.GroupBox1->title(), u"Alteração:"_s);
    ASSERT_NE(e.SB_Change, nullptr);
    EXPECT_EQ(e.SB_Change->text(), u"Alteração"_s);
    EXPECT_EQ(e.SB_Change->toolTip(), u"Lista Alteração"_s);
    // This form has neither control: the members are null, not hidden widgets, so they must not be
    // dereferenced here.
    EXPECT_EQ(e.SB_Email, nullptr);
    EXPECT_EQ(e.BB_Procura, nullptr);
    EXPECT_EQ(e.DBCB_Inativo->text(), u"INATIVO"_s);
    EXPECT_FALSE(e.DBNavigator1->ConfirmDelete);
}

// A search by description finds the types whose description begins with the
// text, in the chosen order; the list shows the labels of this member and its
// caption word by word; the query is closed after every search.
TEST_F(TipoVeiculoTest, SearchByDescriptionInTheChosenOrder)
{
    // The codes run against the expected order: TRUCK goes in before TOCO, but the list sorted by
    // type must give TOCO first. CARRETA is there to be left out by the description filter.
    tipo(1, "TRUCK", "CAMINHAO TRUCK", "VOLVO");
    tipo(2, "TOCO", "CAMINHAO TOCO", "SCANIA", true);
    tipo(3, "CARRETA", "CARRETA LS", "MERCEDES");
    TF_TipoVeiculoPre pre;
    QStringList vistos;
    ts.screens().add<TF_TipoVeiculoProcura>([&](TF_TipoVeiculoProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), u"Tipo Veículo - Procura"_s);
        EXPECT_EQ(l.Label1->text(), u"Digite o nome:"_s);
        // EditParam tells the list which column Edit1 locates by: "descri" after a search by
        // description, "tipo" in the picker test.
        EXPECT_EQ(l.EditParam->text(), u"descri"_s);
        EXPECT_EQ(l.LabPesquisa->text(), u"Pesquisa: CAMINHAO"_s);
        EXPECT_EQ(l.LabOrdena->text(), u"Ordenado por Tipo"_s);
        const auto& cols = l.DBGrid1->columns();
        EXPECT_EQ(cols.size(), 3u);
        QAbstractItemModel* m = l.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            vistos << m->index(r, 0).data().toString();
        // Locates by description, ignoring case.
        l.Edit1->setText(u"caminhao tr"_s);
        // TOCO is the first row and also begins with "caminhao t"; the added "r" is what takes the
        // cursor on to CAMINHAO TRUCK.
        EXPECT_EQ(dm().qyTpVei.fieldByName(u"TpVei_Tipo"_s).asString(), u"TRUCK"_s);
        l.SB_ConfirmaClick();
        return 1;
    });
    QString mostrado;
    // Runs after the list is confirmed. The edit form opens on the row located there, so it shows
    // TRUCK although TOCO comes first in the result.
    ts.screens().add<TF_TipoVeiculo>([&](TF_TipoVeiculo& f) -> int {
        mostrado = f.DBE_Tipo->text();
        return 0;
    });
    // Choice 1 is Descrição and order 0 is Tipo. The text is typed in lower case, yet the list's
    // label shows it as CAMINHAO.
    pesquisa(pre, 1, u"caminhao"_s, 0);
    pre.SB_OKClick();
    EXPECT_EQ(vistos, (QStringList{u"TOCO"_s, u"TRUCK"_s})) << "inactive types are found too";
    EXPECT_EQ(mostrado, u"TRUCK"_s);
    EXPECT_FALSE(dm().qyTpVei.active()) << "closed at the end of the search";

    // Closed with the close button, or a single hit: the query is closed as well.
    ts.screens().add<TF_TipoVeiculoProcura>([](TF_TipoVeiculoProcura& l) -> int {
        l.SB_Fechar->click();
        // EditParam also carries the answer back: closing leaves "Abort", while confirming leaves
        // it empty. No edit form handler is queued for this search, as none is to open after
        // "Abort".
        EXPECT_EQ(l.EditParam->text(), u"Abort"_s);
        return 0;
    });
    pesquisa(pre, 2);
    pre.SB_OKClick();
    EXPECT_FALSE(dm().qyTpVei.active());
    // Only CARRETA begins with CARR, so the search goes straight to the edit form without the
    // list. That is why this is the only handler queued, and pending() at 0 confirms it was used.
    ts.screens().add<TF_TipoVeiculo>([](TF_TipoVeiculo&) { return 0; });
    pesquisa(pre, 0, u"CARR"_s);
    pre.SB_OKClick();
    EXPECT_FALSE(dm().qyTpVei.active());
    EXPECT_EQ(ts.screens().pending(), 0);
}

// The list as the vehicle form's picker: the caller opens the query on every
// type, sets EditParam to "tipo" and reads the current row on an empty answer.
TEST_F(TipoVeiculoTest, ListAsTheTypePicker)
{
    tipo(1, "TRUCK", "CAMINHAO TRUCK");
    tipo(2, "BITREM", "BITREM", "", true);
    db::Query& q = dm().qyTpVei;
    q.close();
    q.SQL = QStringList{u"SELECT * from S_TipoVeiculo"_s, u"ORDER BY TpVei_Tipo"_s};
    q.open();
    TF_TipoVeiculoProcura l;
    // With "tipo" the list locates by type name. TR below can only match that column, since the
    // description of that row begins with CAMINHAO.
    l.EditParam->setText(u"tipo"_s);
    l.show();
    l.Edit1->setText(u"bi"_s);
    EXPECT_EQ(q.fieldByName(u"TpVei_Tipo"_s).asString(), u"BITREM"_s) << "inactive types can be picked";
    // The query opened on BITREM, first in type order, so this text has to move the cursor.
    l.Edit1->setText(u"TR"_s);
    EXPECT_EQ(q.fieldByName(u"TpVei_Tipo"_s).asString(), u"TRUCK"_s);
    // Confirming leaves the query open on the picked row, so the caller can still read the code
    // and must close the query itself.
    l.SB_ConfirmaClick();
    EXPECT_TRUE(l.EditParam->text().isEmpty());
    EXPECT_GT(q.fieldByName(u"TpVei_Codigo"_s).asInteger(), 0);
    q.close();
}

// "Incluir": a new type starts active, the save stamps it and draws its key;
// an edit records the change history before it is posted.
TEST_F(TipoVeiculoTest, NewTypeStartsActiveAndEditsKeepHistory)
{
    const QDateTime agora(QDate(2025, 4, 2), QTime(9, 8, 7));
    ts.fixClock(agora);
    QStringList historico;
    // Reads the description from the query at the moment of the call. The value VUC 3/4 in the
    // final check shows that the hook already sees the edited text, not the stored one.
    testsupport::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + u"/"_s + chave + u"/"_s + dm().qyTpVei.fieldByName(u"TpVei_Descri"_s).asString();
    });
    TF_TipoVeiculoPre pre;
    ts.screens().add<TF_TipoVeiculo>([&](TF_TipoVeiculo& f) -> int {
        db::Query& q = f.consulta();
        EXPECT_EQ(q.state(), db::DsState::Insert);
        EXPECT_EQ(q.fieldByName(u"TpVei_Inativo"_s).asString(), u"False"_s);
        EXPECT_FALSE(f.DBCB_Inativo->isChecked());
        // A refused save keeps the row in Insert, so the values typed next go into the same new
        // record.
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Tipo"_s);
        EXPECT_EQ(q.state(), db::DsState::Insert);
        f.DBE_Tipo->setText(u"vuc"_s);
        f.DBE_Descri->setText(u"veiculo urbano"_s);
        // The field takes a decimal comma: "0,25" is stored as 0.25. The type typed as "vuc" is
        // likewise stored in upper case.
        f.DBE_LtsKm->setText(u"0,25"_s);
        f.DBE_Eixos->setText(u"2"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q.state(), db::DsState::Browse);
        EXPECT_TRUE(f.StatusPanel[0]->text().isEmpty());
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);

        // A navigator Insert also starts the new row active.
        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(q.fieldByName(u"TpVei_Inativo"_s).asString(), u"False"_s);
        clica(f, DBNavigator::nbCancel);

        q.first();
        clica(f, DBNavigator::nbEdit);
        f.DBE_Descri->setText(u"VUC 3/4"_s);
        clica(f, DBNavigator::nbPost);
        return 0;
    });
    pre.SB_IncluirClick();
    EXPECT_FALSE(dm().qyTpVei.active());
    ASSERT_EQ(tipos(), 1);
    db::Query row(&conn());
    row.SQL << u"SELECT * FROM S_TipoVeiculo"_s;
    row.open();
    // The key is drawn by the save and not known beforehand, so it is read back and used to build
    // the expected history entry. Two saves succeeded but one entry is expected: the insert
    // records none.
    const int codigo = row.fieldByName(u"TpVei_Codigo"_s).asInteger();
    EXPECT_GT(codigo, 0);
    EXPECT_EQ(row.fieldByName(u"TpVei_Tipo"_s).asString(), u"VUC"_s);
    EXPECT_EQ(row.fieldByName(u"TpVei_Descri"_s).asString(), u"VUC 3/4"_s);
    EXPECT_EQ(row.fieldByName(u"TpVei_Inativo"_s).asString(), u"False"_s);
    EXPECT_DOUBLE_EQ(row.fieldByName(u"TpVei_Lts_Km"_s).asFloat(), 0.25);
    EXPECT_EQ(row.fieldByName(u"TpVei_Eixos"_s).asInteger(), 2);
    EXPECT_EQ(row.fieldByName(u"TpVei_Usuario"_s).asString(), u"PEDRO"_s);
    EXPECT_EQ(row.fieldByName(u"TpVei_UsuHora"_s).asDateTime(), agora);
    EXPECT_EQ(historico, QStringList{QString::number(codigo) + u"/U_TipoVeiculo/VUC 3/4"_s});
}

// The type name is unique: a name in use is refused when the field is left,
// and the change is cancelled.
TEST_F(TipoVeiculoTest, DuplicateTypeNameCancels)
{
    tipo(1, "TRUCK", "A");
    tipo(2, "TOCO", "B");
    noTipo("TOCO", [&](TF_TipoVeiculo& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBE_Tipo->setText(u"TRUCK"_s);
        // QLineEdit::setText clears the modified flag that real typing would set, so it is set by
        // hand before the field is left.
        f.DBE_Tipo->setModified(true);
        f.SaidaDoCampo(u"DBE_Tipo"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Este Nome já Existe.\rOperação será Cancelada."_s);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
        EXPECT_EQ(f.DBE_Tipo->text(), u"TOCO"_s);
    });
    EXPECT_EQ(conn().scalar(u"SELECT COUNT(*) FROM S_TipoVeiculo WHERE TpVei_Tipo = 'TRUCK'"_s).toInt(), 1);
}

// "INATIVO" reminds the user to note the reason while editing only.
TEST_F(TipoVeiculoTest, InactiveReminderWhileEditing)
{
    tipo(1, "TRUCK", "A");
    noTipo("TRUCK", [&](TF_TipoVeiculo& f) {
        f.DBCB_Inativo->click();
        EXPECT_EQ(ts.messages().count(), 0) << "browsing";
        EXPECT_FALSE(f.DBCB_Inativo->isChecked()) << "browsing changes nothing";
        clica(f, DBNavigator::nbEdit);
        f.DBCB_Inativo->click();
        EXPECT_EQ(ts.messages().lastText(), u"Observação - Motivo"_s);
        EXPECT_EQ(f.consulta().fieldByName(u"TpVei_Inativo"_s).asString(), u"True"_s);
        clica(f, DBNavigator::nbPost);
        clica(f, DBNavigator::nbInsert);
        // The reminder from the edit above is still in the list, so it is cleared to let the count
        // cover the insert alone.
        ts.messages().clear();
        f.DBCB_Inativo->click();
        EXPECT_EQ(ts.messages().count(), 0) << "inserting";
        clica(f, DBNavigator::nbCancel);
    });
    EXPECT_EQ(conn().scalar(u"SELECT TpVei_Inativo FROM S_TipoVeiculo WHERE TpVei_Codigo = 1"_s).toBool(), true);
}

// Right 24, a vehicle using the type, then the question.
TEST_F(TipoVeiculoTest, DeleteNeedsTheRightNoVehicleAndTheAnswer)
{
    tipo(1, "TRUCK", "A");
    conn().exec(u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_TipoCod) VALUES (1, 1)"_s);
    // Replaces the fixture's rights, which takes 24 away. The vehicle already uses type 1, yet the
    // message is about the right, so that check comes first.
    ts.grantRights({21, 22, 23});
    noTipo("TRUCK", [&](TF_TipoVeiculo& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (24)"_s);
    EXPECT_EQ(tipos(), 1);
    ts.grantRights({24});
    ts.messages().clear();
    noTipo("TRUCK", [&](TF_TipoVeiculo& f) { clica(f, DBNavigator::nbDelete); });
    ASSERT_EQ(ts.messages().count(), 1) << "refused before the question";
    EXPECT_EQ(ts.messages().lastText(), u"Existem Registros para TRUCK\r\rOperação será Cancelada."_s);
    EXPECT_EQ(tipos(), 1);
    conn().exec(u"DELETE FROM S_Veiculo"_s);
    // The reply is queued before the click. With the vehicle gone the delete reaches its question,
    // and No must leave the row in place.
    ts.messages().answer(ui::mrNo);
    noTipo("TRUCK", [&](TF_TipoVeiculo& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(tipos(), 1);
    ts.messages().answer(ui::mrYes);
    noTipo("TRUCK", [&](TF_TipoVeiculo& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().lastText(), u"DESEJA REALMENTE EXCLUIR ?"_s);
    EXPECT_EQ(tipos(), 0);
}

// The change list of the current type, with the record's code, key and
// reference; a type not saved yet has none to show.
TEST_F(TipoVeiculoTest, ChangeListOfTheType)
{
    tipo(7, "TRUCK", "CAMINHAO TRUCK");
    QStringList vistos;
    testsupport::instalaMostraHistorico([&](QWidget&, const QString& c, const QString& k, const QString& r) {
        vistos << c + u"/"_s + k + u"/"_s + r;
    });
    noTipo("TRUCK", [](TF_TipoVeiculo& f) { f.SB_ChangeClick(); });
    EXPECT_EQ(vistos, QStringList{u"7/U_TipoVeiculo/CAMINHAO TRUCK"_s});

    TF_TipoVeiculo f;
    clica(f, DBNavigator::nbInsert);
    ts.messages().clear();
    // The code is drawn only by a save, so the row being inserted has none and the click ends in a
    // message without calling the hook.
    f.SB_ChangeClick();
    EXPECT_EQ(ts.messages().lastText(), u"Não tem Registro selecionado"_s);
    EXPECT_EQ(vistos.size(), 1) << "no list for a row without a key";
    clica(f, DBNavigator::nbCancel);
}

// The export: nine columns, "Lts/Km" untranslated, numbers as text cells and
// "OK" only for inactive types.
TEST_F(TipoVeiculoTest, ExcelWritesEveryColumn)
{
    tipo(1, "TRUCK", "CAMINHAO TRUCK", "VOLVO", false, 3, 0.4, "OBS A");
    tipo(2, "TOCO", "CAMINHAO TOCO", "SCANIA", true, 2, 0.3);
    // Set before the screens are created so that the export writes the translated titles, and put
    // back to 0 once the workbook is written.
    ts.session().translator().setLanguage(1);
    TF_TipoVeiculoPre pre;
    ts.screens().add<TF_TipoVeiculoProcura>([&](TF_TipoVeiculoProcura& l) -> int {
        l.SB_ExcelClick();
        EXPECT_TRUE(l.SB_Excel->isEnabled());
        l.SB_Fechar->click();
        return 0;
    });
    pesquisa(pre, 2);
    pre.SB_OKClick();
    ts.session().translator().setLanguage(0);
    EXPECT_EQ(ts.messages().count(), 0);
    const QStringList saved = QDir(folder).entryList({u"*.xlsx"_s}, QDir::Files);
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject cells = testsupport::workbookDump(folder + u"/"_s + saved.first()).value(u"cells"_s).toObject();
    auto cell = [&](const char* a) { return cells.value(QString::fromUtf8(a)).toObject(); };
    const char* titulos[] = {"Type", "Description", "Make", "Model", "Fuel", "Axles", "Lts/Km", "Inactive", "Note"};
    // Titles are on row 3, one column per step: i = 0 reads A3 and i = 8 reads I3. Data starts on
    // row 4.
    for (int i = 0; i < 9; ++i) {
        const QJsonObject h = cells.value(QString(QChar('A' + i)) + u"3"_s).toObject();
        EXPECT_EQ(h.value(u"value"_s).toString(), QString::fromUtf8(titulos[i])) << i;
        EXPECT_EQ(h.value(u"colour"_s).toString(), u"0000FF"_s) << i;
    }
    // Ordered by type: TOCO, then TRUCK.
    EXPECT_EQ(cell("A4").value(u"value"_s).toString(), u"TOCO"_s);
    EXPECT_EQ(cell("F4").value(u"value"_s).toString(), u"2"_s);
    EXPECT_EQ(cell("F4").value(u"format"_s).toString(), u"@"_s);
    // The format "@" marks a text cell, so 0.3 arrives as the string "0,3" with a decimal comma.
    EXPECT_EQ(cell("G4").value(u"value"_s).toString(), u"0,3"_s);
    EXPECT_EQ(cell("G4").value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(cell("H4").value(u"value"_s).toString(), u"OK"_s);
    EXPECT_EQ(cell("H4").value(u"format"_s).toString(), u"@"_s);
    EXPECT_EQ(cell("A5").value(u"value"_s).toString(), u"TRUCK"_s);
    EXPECT_FALSE(cell("H5").value(u"value"_s).isString()) << "active: an empty cell";
    EXPECT_EQ(cell("I5").value(u"value"_s).toString(), u"OBS A"_s);
    EXPECT_TRUE(cell("A6").isEmpty());
}

TEST_F(TipoVeiculoTest, DispatcherOpensTheFilter)
{
    // Registration has to come before openScreen, which finds the form by its class name. The log
    // then shows the name without the leading T.
    registraCadastros();
    ts.screens().add<TF_TipoVeiculoPre>([](TF_TipoVeiculoPre&) { return 0; });
    openScreen(u"TF_TipoVeiculoPre"_s);
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_TipoVeiculoPre"_s});
}

// With the history service the program installs, an edit saved through the
// form leaves one row naming what changed, in the save's unit.
TEST_F(TipoVeiculoTest, TheHistoryServiceRecordsAnEditThroughTheForm)
{
    history::Servico servico;
    history::install(&servico);
    // Declared after servico and therefore destroyed before it, so the service is uninstalled
    // while it still exists, even if an assertion ends the test early.
    const struct Desinstala {
        ~Desinstala() { history::install(nullptr); }
    } desinstala;
    tipo(7, "TRUCK", "CAMINHAO TRUCK");
    noTipo("TRUCK", [&](TF_TipoVeiculo& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBE_Descri->setText(u"CAMINHAO TOCO"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(f.consulta().state(), db::DsState::Browse);
    });
    db::Query row(&conn());
    // There is no WHERE clause, so the check for the end after one row covers the whole table: the
    // direct insert by tipo must leave no history either.
    row.SQL << u"SELECT Cha_CodPai, Cha_Unit, Cha_Memo FROM ChangeArquivo"_s;
    row.open();
    ASSERT_FALSE(row.eof());
    EXPECT_EQ(row.fieldByName(u"Cha_CodPai"_s).asInteger(), 7);
    EXPECT_EQ(row.fieldByName(u"Cha_Unit"_s).asString(), u"U_TipoVeiculo"_s);
    const QString memo = row.fieldByName(u"Cha_Memo"_s).asString();
    EXPECT_TRUE(memo.contains(u"OLD: CAMINHAO TRUCK   NEW: CAMINHAO TOCO"_s)) << memo.toStdString();
    row.next();
    EXPECT_TRUE(row.eof()) << "one row for one save";
}
