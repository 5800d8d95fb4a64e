// Vehicles: the filter, the list (also the trucking process's vehicle picker),
// the edit form with its type, driver and city pickers, and the notes window.
#include "support/RegistrationTest.h"
#include "support/TestSession.h"

#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Screens.h"
#include "registrations/RegistrationScreens.h"
#include "data/U_DM_Cad1.h"
#include "registrations/U_TipoVeiculoProcura.h"
#include "registrations/U_Veiculo.h"
#include "registrations/U_VeiculoAgenda.h"
#include "registrations/U_VeiculoPre.h"
#include "registrations/U_VeiculoProcura.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::clica;
using testsupport::pesquisa;
using testsupport::TestSession;

namespace {

// Drives the vehicle screens without a user: test rows go straight into the tables, then a filter
// is run and what the screens left in the queries, messages and tables is checked. Because screens
// open modally inside a click, a test first queues a handler with ts.screens().add; the handler
// runs on the opened screen and its return value is the screen's answer. Filter, list and edit
// form share the one query behind q(), so its current row and state carry over from screen to
// screen. Handlers and expected messages must therefore be set up before the click that needs
// them.
class VeiculoTest : public testsupport::CadastroTeste {
protected:
    db::Query& q() { return dm().qyVeiculo; }
    // Reads the current row of the shared query, including edits not posted yet. Booleans come
    // back as "True" or "False" and numbers as text, so code 2 is compared with "2"; tests that
    // care about null ask isNull instead.
    QString campo(const char* nome) { return q().fieldByName(QString::fromUtf8(nome)).asString(); }

    // Inserts by SQL, past the form's checks and its user stamp. The plate is built from the code,
    // so vehicle 50 gets "ABC50"; columns not named here, such as driver, cities and notes, are
    // left to the table.
    void veiculo(int codigo, const char* descricao, const char* tipo, int tipoCod = 0, bool inativo = false)
    {
        conn().exec(u"INSERT INTO S_Veiculo (Vei_Codigo, Vei_Descricao, Vei_TipoNome, Vei_TipoCod, Vei_Inativo, "
                      u"Vei_Placa) VALUES (:c, :d, :t, :k, :i, :p)"_s,
                    {{u"c"_s, codigo}, {u"d"_s, QString::fromUtf8(descricao)}, {u"t"_s, QString::fromUtf8(tipo)}, {u"k"_s, tipoCod},
                     {u"i"_s, inativo}, {u"p"_s, u"ABC%1"_s.arg(codigo)}});
    }
    // The technical data is the same for every type made here: VOLVO, FH, DIESEL, 3 axles and 0.4.
    // NewVehicleTypeAndStamp expects these values on the vehicle after the type is picked, so a
    // change here must be matched there.
    void tipo(int codigo, const char* nome, const char* descri)
    {
        conn().exec(u"INSERT INTO S_TipoVeiculo (TpVei_Codigo, TpVei_Tipo, TpVei_Descri, TpVei_Marca, TpVei_Modelo, "
                      u"TpVei_Combustivel, TpVei_Eixos, TpVei_Lts_Km) VALUES (:c, :t, :d, 'VOLVO', 'FH', 'DIESEL', 3, "
                      u"0.4)"_s,
                    {{u"c"_s, codigo}, {u"t"_s, QString::fromUtf8(nome)}, {u"d"_s, QString::fromUtf8(descri)}});
    }
    // The dates are variants so that a driver can be stored without them: an empty QVariant() is
    // written as NULL.
    void motorista(int codigo, const char* fanta, const QVariant& avalia, const QVariant& vigencia)
    {
        conn().exec(u"INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta, Mot_RiscoData, Mot_RiscoVigen) "
                      u"VALUES (:c, :f, :a, :v)"_s,
                    {{u"c"_s, codigo}, {u"f"_s, QString::fromUtf8(fanta)}, {u"a"_s, avalia}, {u"v"_s, vigencia}});
    }
    // Counts the stored rows with a statement of its own, so neither the filter's condition nor an
    // unsaved insert in q() affects the number.
    int veiculos() { return conn().scalar(u"SELECT COUNT(*) FROM S_Veiculo"_s).toInt(); }

    // Opens the edit form on the one vehicle described `descricao` and runs `step` on it.
    void noVeiculo(const char* descricao, const std::function<void(TF_Veiculo&)>& step)
    {
        testsupport::noRegistro<TF_VeiculoPre, TF_Veiculo>(ts, QString::fromUtf8(descricao), step);
    }
    // Starts a new vehicle with the filter's "Incluir".
    void novo(const std::function<void(TF_Veiculo&)>& step)
    {
        TF_VeiculoPre pre;
        // The handler holds step by reference, which works because the form opens and closes
        // inside the click below, while step is still alive.
        ts.screens().add<TF_Veiculo>([&](TF_Veiculo& f) -> int {
            step(f);
            return 0;
        });
        pre.SB_IncluirClick();
        // Shows that the form really opened and step ran; otherwise the expectations inside step
        // could be skipped unnoticed. A failed ASSERT here leaves this helper only, not the test
        // that called it.
        ASSERT_EQ(ts.screens().pending(), 0);
    }
    // The next type list confirms the type named `nome`.
    void escolheTipo(const char* nome)
    {
        // Runs later, when SB_TipoClick opens the list and this function has already returned, so
        // nome is captured by value. Only the pointer is copied: callers must pass text that lives
        // on, such as a literal.
        ts.screens().add<TF_TipoVeiculoProcura>([this, nome](TF_TipoVeiculoProcura& l) -> int {
            EXPECT_EQ(l.EditParam->text(), u"tipo"_s);
            EXPECT_EQ(l.LabPesquisa->text(), u"Pesquisa: Tipo"_s);
            EXPECT_EQ(l.LabOrdena->text(), u"Ordenado por Tipo"_s);
            // Typing is what moves the list: setting the text locates the type in qyTpVei, and the
            // next line checks the row before it is confirmed.
            l.Edit1->setText(QString::fromUtf8(nome));
            EXPECT_EQ(dm().qyTpVei.fieldByName(u"TpVei_Tipo"_s).asString(), QString::fromUtf8(nome));
            l.SB_ConfirmaClick();
            return 1;
        });
    }
};

} // namespace

// Builds the three forms directly, with no search and no vehicle rows, so only what a form has
// right after construction is checked here.
TEST_F(VeiculoTest, ScreensAsDesigned)
{
    TF_VeiculoPre f;
    EXPECT_EQ(f.windowTitle(), u"Veículo"_s);
    ASSERT_EQ(f.RG_Pesquisar->count(), 3);
    EXPECT_EQ(f.RG_Pesquisar->itemText(0), u"Descrição"_s);
    EXPECT_EQ(f.RG_Pesquisar->itemText(1), u"Tipo"_s);
    // The third choice is the initial one; it is the index the later tests pass to pesquisa to
    // find every vehicle.
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 2);
    ASSERT_NE(f.RG_Ordenar, nullptr);
    EXPECT_EQ(f.RG_Ordenar->itemText(0), u"Descrição"_s);
    EXPECT_EQ(f.RG_Ordenar->itemText(1), u"Tipo"_s);
    EXPECT_EQ(f.RG_Ordenar->itemIndex(), 0);

    TF_VeiculoProcura l;
    EXPECT_EQ(l.Label1->text(), u"Digite o nome:"_s);
    QStringList titulos;
    for (const auto& c : l.DBGrid1->columns())
        titulos << c.title;
    // The order matters as well as the titles: the search test reads descriptions from grid column
    // 0.
    EXPECT_EQ(titulos, (QStringList{u"Descrição"_s, u"Tipo"_s, u"Placa"_s, u"Motorista"_s}));

    TF_Veiculo e;
    EXPECT_EQ(e.windowTitle(), u"Veículo"_s);
    EXPECT_EQ(e.SB_Agenda->text(), u"Agenda"_s);
    EXPECT_EQ(e.SB_Agenda->toolTip(), u"Agenda / Observação"_s);
    ASSERT_NE(e.SB_Change, nullptr);
    EXPECT_EQ(e.SB_Change->toolTip(), u"Lista Alteração"_s);
    EXPECT_EQ(e.RG_Proprio->itemText(0), u"SIM"_s);
    EXPECT_EQ(e.RG_Proprio->itemText(1), u"NÃO"_s);
    EXPECT_TRUE(e.DBE_TipoNome->isReadOnly());
    EXPECT_EQ(e.DBE_Placa->maxLength(), 8);
    EXPECT_EQ(e.DBE_Ano->maxLength(), 4);
}

// "Todos" finds every vehicle, inactive ones included, in the chosen order;
// the list shows this member's labels and locates by type; the query is
// closed at the end of the search whatever the answer.
TEST_F(VeiculoTest, SearchAllInTypeOrderAndLocateByType)
{
    // The types sort differently from codes and descriptions: BITREM, TRUCK, VUC gives vehicles 2,
    // 1, 3. A list in code or description order would therefore fail, and the inactive vehicle 2
    // must come first.
    veiculo(1, "CAMINHAO A", "TRUCK");
    veiculo(2, "CARRETA B", "BITREM", 0, true);
    veiculo(3, "VAN C", "VUC");
    TF_VeiculoPre pre;
    QStringList vistos;
    ts.screens().add<TF_VeiculoProcura>([&](TF_VeiculoProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), u"Veículo - Procura"_s);
        EXPECT_EQ(l.EditParam->text(), u"tipo"_s);
        EXPECT_EQ(l.LabPesquisa->text(), u"Pesquisa: TODOS"_s);
        EXPECT_EQ(l.LabOrdena->text(), u"Ordenado por Tipo"_s);
        EXPECT_EQ(campo("Vei_TipoNome"), u"BITREM"_s) << "the list opens on its first row";
        QAbstractItemModel* m = l.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            vistos << m->index(r, 0).data().toString();
        // Part of a type in lower case is enough: "vu" reaches VUC, the third row, while the list
        // had opened on BITREM.
        l.Edit1->setText(u"vu"_s);
        EXPECT_EQ(campo("Vei_Descricao"), u"VAN C"_s);
        l.SB_ConfirmaClick();
        return 1;
    });
    QString aberto;
    ts.screens().add<TF_Veiculo>([&](TF_Veiculo& f) -> int {
        aberto = f.DBE_Descricao->text();
        return 0;
    });
    // Choice 2 is everything, the text is empty and order 1 is by type. Both handlers are already
    // queued because the click below runs the list and then the form before it returns.
    pesquisa(pre, 2, QString(), 1);
    pre.SB_OKClick();
    EXPECT_EQ(vistos, (QStringList{u"CARRETA B"_s, u"CAMINHAO A"_s, u"VAN C"_s}));
    EXPECT_EQ(aberto, u"VAN C"_s);
    EXPECT_FALSE(q().active());

    // By description, a prefix; an empty value asks for one.
    pesquisa(pre, 0, u""_s);
    // No handler is queued for this click: the empty value is refused with a message before a
    // screen opens.
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), u"Digite Nome Total ou Parcial"_s);
    ts.screens().add<TF_Veiculo>([&](TF_Veiculo& f) -> int {
        aberto = f.DBE_Descricao->text();
        return 0;
    });
    // Only CARRETA B begins with "CAR", so no list handler is queued: a single match goes straight
    // to the edit form, again with the inactive vehicle included.
    pesquisa(pre, 0, u"CAR"_s);
    pre.SB_OKClick();
    EXPECT_EQ(aberto, u"CARRETA B"_s);
    EXPECT_FALSE(q().active());
}

// The list as the trucking process's vehicle picker: the caller opens the
// query and sets nothing; typing moves nothing; Enter confirms the current
// row, the close button answers "Abort".
TEST_F(VeiculoTest, ListAsTheVehiclePicker)
{
    veiculo(1, "CAMINHAO A", "TRUCK");
    veiculo(2, "CARRETA B", "BITREM", 0, true);
    // Plays the caller's part: it closes the query, replaces its SQL and opens it before the list
    // exists. Ordered by type, vehicle 2 (BITREM) is the first row and vehicle 1 (TRUCK) the
    // second.
    auto abre = [this] {
        q().close();
        q().SQL = QStringList{u"SELECT * from S_Veiculo"_s, u"where Vei_Codigo > 0 "_s, u"ORDER BY Vei_TipoNome"_s};
        q().open();
    };
    abre();
    {
        TF_VeiculoProcura l;
        l.show();
        EXPECT_EQ(campo("Vei_Codigo"), u"2"_s);
        // "CAM" would match vehicle 1 on the second row, so staying on vehicle 2 proves that no
        // locate took place.
        l.Edit1->setText(u"CAM"_s);
        EXPECT_EQ(campo("Vei_Codigo"), u"2"_s) << "no locate word: nothing moves";
        // Moves from vehicle 2 to vehicle 1, so that Enter has to confirm the row the user moved
        // to and not the first one. A confirmed choice leaves EditParam empty, which is how it
        // differs from "Abort".
        q().next();
        emit l.Edit1->returnPressed();
        EXPECT_TRUE(l.EditParam->text().isEmpty());
        EXPECT_EQ(campo("Vei_Codigo"), u"1"_s);
    }
    {
        // A new list on the query that is still open, so the "Abort" read below can only come from
        // the close button.
        TF_VeiculoProcura l;
        l.show();
        l.SB_Fechar->click();
        EXPECT_EQ(l.EditParam->text(), u"Abort"_s);
    }
    q().close();
}

// A vehicle started with the filter's "Incluir" is active and leaves
// "Próprio" unanswered; one started with the navigator's Insert has both
// false. The type is required; picking it overwrites the technical data typed
// before; the save stamps the vehicle and an edit records its history.
TEST_F(VeiculoTest, NewVehicleTypeAndStamp)
{
    tipo(5, "TRUCK", "CAMINHAO TRUCK");
    const QDateTime agora(QDate(2025, 4, 2), QTime(9, 8, 7));
    // The clock is fixed before any save so that the stored Vei_UsuHora can be compared for
    // equality at the end.
    ts.fixClock(agora);
    QStringList historico;
    testsupport::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + u"/"_s + chave;
    });
    novo([&](TF_Veiculo& f) {
        EXPECT_EQ(q().state(), db::DsState::Insert);
        EXPECT_EQ(campo("Vei_Inativo"), u"False"_s);
        // Unanswered means null, not false, which is why neither radio button is checked. After
        // the navigator's Insert further down, the field is "False" and the second button is
        // checked.
        EXPECT_TRUE(q().fieldByName(u"Vei_Proprio"_s).isNull());
        EXPECT_FALSE(f.RG_Proprio->item(0)->isChecked());
        EXPECT_FALSE(f.RG_Proprio->item(1)->isChecked());

        f.DBE_Descricao->setText(u"meu caminhao"_s);
        f.DBE_Marca->setText(u"SCANIA"_s);
        f.DBE_Placa->setText(u"abc1d23"_s);
        // The save without a type is refused, the focus goes to the type name and the insert stays
        // open, so the user can go on with what was typed.
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), u"Necessário Tipo"_s);
        EXPECT_EQ(f.focusWidget(), f.DBE_TipoNome);
        EXPECT_EQ(q().state(), db::DsState::Insert);

        escolheTipo("TRUCK");
        f.SB_TipoClick();
        EXPECT_FALSE(dm().qyTpVei.active()) << "closed after picking";
        EXPECT_EQ(f.DBE_TipoNome->text(), u"TRUCK"_s);
        // The typed "meu caminhao" and "SCANIA" give way to the type's description and make. The
        // plate is not part of the type, so it survives and is stored in capitals as ABC1D23.
        EXPECT_EQ(f.DBE_Descricao->text(), u"CAMINHAO TRUCK"_s);
        EXPECT_EQ(f.DBE_Marca->text(), u"VOLVO"_s);
        f.RG_Proprio->item(0)->click();
        EXPECT_EQ(campo("Vei_Proprio"), u"True"_s);
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);

        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(campo("Vei_Inativo"), u"False"_s);
        EXPECT_EQ(campo("Vei_Proprio"), u"False"_s);
        EXPECT_TRUE(f.RG_Proprio->item(1)->isChecked());
        // Drops the second insert; the check for exactly one stored vehicle depends on it.
        clica(f, DBNavigator::nbCancel);

        // Puts the query back on the saved vehicle, the only row, before the edit that should
        // record history.
        q().first();
        clica(f, DBNavigator::nbEdit);
        f.DBE_Cor->setText(u"azul"_s);
        clica(f, DBNavigator::nbPost);
    });
    EXPECT_FALSE(q().active()) << "closed when the form closes";
    ASSERT_EQ(veiculos(), 1);
    db::Query row(&conn());
    row.SQL << u"SELECT * FROM S_Veiculo"_s;
    row.open();
    const int codigo = row.fieldByName(u"Vei_Codigo"_s).asInteger();
    // Nobody types a code: it is assigned on the way to the table, so the test asks only that it
    // is positive and uses the value read here for the history check.
    EXPECT_GT(codigo, 0);
    EXPECT_EQ(row.fieldByName(u"Vei_TipoCod"_s).asInteger(), 5);
    EXPECT_EQ(row.fieldByName(u"Vei_Descricao"_s).asString(), u"CAMINHAO TRUCK"_s);
    EXPECT_EQ(row.fieldByName(u"Vei_Combustivel"_s).asString(), u"DIESEL"_s);
    EXPECT_EQ(row.fieldByName(u"Vei_Eixos"_s).asInteger(), 3);
    EXPECT_DOUBLE_EQ(row.fieldByName(u"Vei_Lts_Km"_s).asFloat(), 0.4);
    EXPECT_EQ(row.fieldByName(u"Vei_Placa"_s).asString(), u"ABC1D23"_s);
    EXPECT_EQ(row.fieldByName(u"Vei_Cor"_s).asString(), u"AZUL"_s);
    EXPECT_EQ(row.fieldByName(u"Vei_Proprio"_s).asString(), u"True"_s);
    EXPECT_EQ(row.fieldByName(u"Vei_Usuario"_s).asString(), u"PEDRO"_s);
    EXPECT_EQ(row.fieldByName(u"Vei_UsuHora"_s).asDateTime(), agora);
    // There were two successful saves but there is one entry: the insert records no history, the
    // edit does.
    EXPECT_EQ(historico, QStringList{QString::number(codigo) + u"/U_Veiculo"_s});
}

// One vehicle per type: leaving the type name of a new vehicle whose type is
// in use cancels the insert; the same type picked with the button alone,
// the field never entered, is saved.
TEST_F(VeiculoTest, OneVehiclePerTypeOnLeavingTheTypeName)
{
    tipo(5, "TRUCK", "CAMINHAO TRUCK");
    veiculo(50, "CAMINHAO A", "TRUCK", 5);
    novo([&](TF_Veiculo& f) {
        escolheTipo("TRUCK");
        f.SB_TipoClick();
        // Leaving the field is simulated by name, because that event carries the duplicate check.
        // Picking the type with the button just before raised no objection, although vehicle 50
        // already has type 5.
        f.SaidaDoCampo(u"DBE_TipoNome"_s);
        EXPECT_EQ(ts.messages().lastText(), u"Este Nome já Existe.\rOperação será Cancelada."_s);
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), u"Visualizar"_s);
    });
    EXPECT_EQ(veiculos(), 1);
    // Clears the refusal from the first half, so the later count of 0 speaks for the second
    // vehicle alone.
    ts.messages().clear();
    novo([&](TF_Veiculo& f) {
        escolheTipo("TRUCK");
        f.SB_TipoClick();
        // Saving does not repeat the check made on leaving the field, so a second vehicle with
        // type 5 is stored and the count becomes 2.
        clica(f, DBNavigator::nbPost);
    });
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(veiculos(), 2);
}

// The record's buttons change nothing while browsing.
TEST_F(VeiculoTest, RecordButtonsRefusedWhileBrowsing)
{
    veiculo(1, "CAMINHAO A", "TRUCK");
    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) {
        for (QToolButton* b : {f.SB_Tipo, f.SB_Moto, f.SB_DelMoto, f.SB_CidadeVeiculo, f.SB_VeiculoProp}) {
            SCOPED_TRACE(b->objectName().toStdString());
            // Cleared for each button, so that every one of the five has to produce the refusal
            // itself instead of passing on the previous button's message.
            ts.messages().clear();
            b->click();
            EXPECT_EQ(ts.messages().lastText(), u"Tabela no modo Visualizar."_s);
        }
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_EQ(ts.screens().opened(), QStringList{u"F_Veiculo"_s}) << "no picker opened";
    });
}

// The driver's risk dates reach the vehicle, a date he lacks cleared; removing the driver
// clears the four driver columns. The cities fill code and name, not the state.
TEST_F(VeiculoTest, DriverAndCities)
{
    veiculo(1, "CAMINHAO A", "TRUCK");
    // JOAO has both risk dates and ZECA has neither. Picking them in this order leaves dates on
    // the vehicle that the second pick must remove.
    motorista(7, "JOAO", QDate(2025, 1, 10), QDate(2026, 1, 10));
    motorista(8, "ZECA", QVariant(), QVariant());
    conn().exec(u"INSERT INTO Cidade (Ci_Codigo, Ci_Nome) VALUES (3, 'CAMPINAS')"_s);
    conn().exec(u"INSERT INTO Cidade (Ci_Codigo, Ci_Nome) VALUES (4, 'SANTOS')"_s);
    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) {
        EXPECT_EQ(f.LabAvalia->text(), u"Data Avaliação"_s);
        clica(f, DBNavigator::nbEdit);
        escolheNaConsulta("JOAO");
        f.SB_MotoClick();
        EXPECT_EQ(f.DBE_MotoNome->text(), u"JOAO"_s);
        EXPECT_EQ(f.DBE_MotoAvalia->text(), u"10/01/2025"_s);
        EXPECT_EQ(f.DBE_MotoVigencia->text(), u"10/01/2026"_s);
        // Picked in the same unsaved edit: the code changes to 8 and both dates become null,
        // rather than keeping 10/01/2025 and 10/01/2026 from JOAO.
        escolheNaConsulta("ZECA");
        f.SB_MotoClick();
        EXPECT_EQ(campo("Vei_MotoCod"), u"8"_s);
        EXPECT_TRUE(f.DBE_MotoAvalia->text().trimmed().isEmpty()) << "not the earlier driver's date";
        EXPECT_TRUE(f.consulta().fieldByName(u"Vei_MotoAvalia"_s).isNull());
        EXPECT_TRUE(f.consulta().fieldByName(u"Vei_MotoVigencia"_s).isNull());
        // Two different cities are used so that a mix-up between the vehicle's city and the
        // owner's would show: CAMPINAS (3) belongs in Vei_CidadeCod and SANTOS (4) in
        // Vei_Prop_CidCod.
        escolheNaConsulta("CAMP");
        f.SB_CidadeVeiculoClick();
        escolheNaConsulta("SAN");
        f.SB_VeiculoPropClick();
        clica(f, DBNavigator::nbPost);
    });
    db::Query row(&conn());
    row.SQL << u"SELECT * FROM S_Veiculo"_s;
    row.open();
    EXPECT_EQ(row.fieldByName(u"Vei_MotoNome"_s).asString(), u"ZECA"_s);
    EXPECT_TRUE(row.fieldByName(u"Vei_MotoAvalia"_s).isNull());
    EXPECT_TRUE(row.fieldByName(u"Vei_MotoVigencia"_s).isNull());
    EXPECT_EQ(row.fieldByName(u"Vei_CidadeCod"_s).asInteger(), 3);
    EXPECT_EQ(row.fieldByName(u"Vei_CidadeNome"_s).asString(), u"CAMPINAS"_s);
    EXPECT_EQ(row.fieldByName(u"Vei_Prop_CidCod"_s).asInteger(), 4);
    EXPECT_EQ(row.fieldByName(u"Vei_Prop_CidNome"_s).asString(), u"SANTOS"_s);
    EXPECT_TRUE(row.fieldByName(u"Vei_Estado"_s).isNull());
    row.close();

    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) {
        clica(f, DBNavigator::nbEdit);
        f.SB_DelMotoClick();
        clica(f, DBNavigator::nbPost);
    });
    // There is one vehicle, and it is counted only when all four driver columns are null together,
    // so one column left behind makes the result 0.
    EXPECT_EQ(conn()
                  .scalar(u"SELECT COUNT(*) FROM S_Veiculo WHERE Vei_MotoCod IS NULL AND Vei_MotoNome IS NULL "
                            u"AND Vei_MotoAvalia IS NULL AND Vei_MotoVigencia IS NULL"_s)
                  .toInt(),
              1);
}

// The notes: refused while editing; saved on their own query with their
// history; the form comes back on the same vehicle.
TEST_F(VeiculoTest, NotesWindow)
{
    // Two vehicles are needed: the notes are written on the second, so a form that came back on
    // the first row would be noticed.
    veiculo(1, "CAMINHAO A", "TRUCK");
    veiculo(2, "CAMINHAO B", "TRUCK");
    QStringList historico;
    // The hook reads the notes query while the save is running, so the query must still be open
    // and already hold the new text when history is recorded.
    testsupport::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + u"/"_s + chave + u"/"_s + dm().qyVeiAg.fieldByName(u"Vei_Agenda"_s).asString();
    });
    TF_VeiculoPre pre;
    ts.screens().add<TF_VeiculoProcura>([](TF_VeiculoProcura& l) -> int {
        l.SB_ConfirmaClick();
        return 1;
    });
    ts.screens().add<TF_Veiculo>([&](TF_Veiculo& f) -> int {
        // The list was confirmed on its first row; this moves the form to vehicle 2 before the
        // notes are opened.
        f.SB_UltimoClick();
        EXPECT_EQ(campo("Vei_Codigo"), u"2"_s);
        clica(f, DBNavigator::nbEdit);
        f.SB_AgendaClick();
        EXPECT_EQ(ts.messages().lastText(), u"Tabela no Modo Editar ou Incluir."_s);
        clica(f, DBNavigator::nbCancel);

        // Queued from inside the form's own handler, and only after the refused click above, which
        // must not open the window.
        ts.screens().add<TF_VeiculoAgenda>([&](TF_VeiculoAgenda& a) -> int {
            EXPECT_EQ(a.windowTitle(), u"Veículo - Observação"_s);
            EXPECT_EQ(a.DBE_Titulo->text(), u"CAMINHAO B"_s);
            EXPECT_TRUE(a.DBMemo1->isReadOnly());
            a.DBNavigator1->BtnClick(DBNavigator::nbEdit);
            EXPECT_EQ(a.StatusPanel[1]->text(), u"Editar"_s);
            a.DBMemo1->setPlainText(u"revisar freios\nlinha 2"_s);
            // Closing while editing asks first; No keeps the window.
            ts.messages().answer(ui::mrNo);
            EXPECT_FALSE(a.FormCloseQuery());
            // The refused close left the edit and its text intact, so the save still works from
            // here.
            a.DBNavigator1->BtnClick(DBNavigator::nbPost);
            EXPECT_EQ(a.StatusPanel[1]->text(), u"Visualizar"_s);
            // Saving unchanged notes records nothing.
            a.DBNavigator1->BtnClick(DBNavigator::nbEdit);
            a.DBNavigator1->BtnClick(DBNavigator::nbPost);
            return 0;
        });
        f.SB_AgendaClick();
        EXPECT_FALSE(dm().qyVeiAg.active());
        EXPECT_EQ(campo("Vei_Codigo"), u"2"_s) << "back on the same vehicle";
        // The text was saved through qyVeiAg, yet the form's own query shows it, so the form does
        // not come back with the old row.
        EXPECT_EQ(campo("Vei_Agenda"), u"revisar freios\nlinha 2"_s);
        return 0;
    });
    pesquisa(pre, 2);
    pre.SB_OKClick();
    EXPECT_EQ(ts.screens().pending(), 0);
    // Two posts in the notes window, one entry: the second post changed nothing. The entry names
    // vehicle 2, the notes window and the new text.
    EXPECT_EQ(historico, QStringList{u"2/U_VeiculoAgenda/revisar freios\nlinha 2"_s});
    EXPECT_EQ(conn().scalar(u"SELECT Vei_Agenda FROM S_Veiculo WHERE Vei_Codigo = 2"_s).toString(),
              u"revisar freios\nlinha 2"_s);
    // Saving the notes must leave the vehicle's other data alone; the description stands for it
    // here.
    EXPECT_EQ(conn().scalar(u"SELECT Vei_Descricao FROM S_Veiculo WHERE Vei_Codigo = 2"_s).toString(),
              u"CAMINHAO B"_s);

    // A new vehicle not saved yet has no notes: nothing opens, and the query
    // opened by "Incluir" finds no row again.
    novo([&](TF_Veiculo& f) {
        clica(f, DBNavigator::nbCancel);
        f.SB_AgendaClick();
        EXPECT_TRUE(q().isEmpty());
    });
}

// "INATIVO" reminds the user to note the reason while editing only; the
// delete asks the right, refuses a vehicle a process names, then asks.
TEST_F(VeiculoTest, InactiveReminderAndDelete)
{
    veiculo(1, "CAMINHAO A", "TRUCK");
    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBCB_Inativo->click();
        EXPECT_EQ(ts.messages().lastText(), u"Observação - Motivo"_s);
        clica(f, DBNavigator::nbCancel);
    });
    // Deleting needs right 24. Holding 21 to 23 is not enough, and the refusal names the number
    // that is lacking.
    ts.grantRights({21, 22, 23});
    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().lastText(), u"Necessário autorização. (24)"_s);
    EXPECT_EQ(veiculos(), 1);
    ts.grantRights({24});
    // A process can name a vehicle in four columns, Sv_CodVei_1 to Sv_CodVei_4. Each is tried
    // alone, so a check that forgot one of them fails in that round.
    for (int slot = 1; slot <= 4; ++slot) {
        SCOPED_TRACE(slot);
        conn().exec(u"INSERT INTO S_Servico (Sv_Codigo, Sv_CodVei_%1) VALUES (1, 1)"_s.arg(slot));
        ts.messages().clear();
        noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) { clica(f, DBNavigator::nbDelete); });
        // No answer is queued in this loop: the refusal has to be the only message, with the
        // delete question never reached.
        ASSERT_EQ(ts.messages().count(), 1) << "refused before the question";
        EXPECT_EQ(ts.messages().lastText(), u"Existem Registros para CAMINHAO A\r\rOperação será Cancelada."_s);
        EXPECT_EQ(veiculos(), 1);
        // Removes the process again; otherwise the next round could be refused because of the
        // earlier column and prove nothing about its own.
        conn().exec(u"DELETE FROM S_Servico"_s);
    }
    // The answer is queued beforehand because the question is asked and settled inside the delete
    // click.
    ts.messages().answer(ui::mrYes);
    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().lastText(), u"DESEJA REALMENTE EXCLUIR ?"_s);
    EXPECT_EQ(veiculos(), 0);
}

TEST_F(VeiculoTest, DispatcherOpensTheFilter)
{
    // Registers the registration screens by name; it comes first because openScreen below is given
    // only the text "TF_VeiculoPre". The opened screen is then listed under its object name,
    // F_VeiculoPre.
    registraCadastros();
    ts.screens().add<TF_VeiculoPre>([](TF_VeiculoPre&) { return 0; });
    openScreen(u"TF_VeiculoPre"_s);
    EXPECT_EQ(ts.screens().opened(), QStringList{u"F_VeiculoPre"_s});
}
