// Vehicles: the filter, the list (also the trucking process's vehicle picker),
// the edit form with its type, driver and city pickers, and the notes window.
#include "support/CadastroTeste.h"
#include "support/TestSession.h"

#include "app/Screens.h"
#include "core/Session.h"
#include "core/U_ChamaPre.h"
#include "core/U_Constantes.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Guard.h"
#include "registrations/CadastroTelas.h"
#include "registrations/U_DM_Cad1.h"
#include "registrations/U_TipoVeiculoProcura.h"
#include "registrations/U_Veiculo.h"
#include "registrations/U_VeiculoAgenda.h"
#include "registrations/U_VeiculoPre.h"
#include "registrations/U_VeiculoProcura.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <gtest/gtest.h>

using cadastro::DBNavigator;
using testsupport::clica;
using testsupport::pesquisa;
using testsupport::TestSession;

namespace {

QString S(const char* s)
{
    return QString::fromUtf8(s);
}

class VeiculoTest : public testsupport::CadastroTeste {
protected:
    db::Query& q() { return dm().qyVeiculo; }
    QString campo(const char* nome) { return q().fieldByName(S(nome)).asString(); }

    void veiculo(int codigo, const char* descricao, const char* tipo, int tipoCod = 0, bool inativo = false)
    {
        conn().exec(S("INSERT INTO S_Veiculo (Vei_Codigo, Vei_Descricao, Vei_TipoNome, Vei_TipoCod, Vei_Inativo, "
                      "Vei_Placa) VALUES (:c, :d, :t, :k, :i, :p)"),
                    {{S("c"), codigo}, {S("d"), S(descricao)}, {S("t"), S(tipo)}, {S("k"), tipoCod},
                     {S("i"), inativo}, {S("p"), S("ABC%1").arg(codigo)}});
    }
    void tipo(int codigo, const char* nome, const char* descri)
    {
        conn().exec(S("INSERT INTO S_TipoVeiculo (TpVei_Codigo, TpVei_Tipo, TpVei_Descri, TpVei_Marca, TpVei_Modelo, "
                      "TpVei_Combustivel, TpVei_Eixos, TpVei_Lts_Km) VALUES (:c, :t, :d, 'VOLVO', 'FH', 'DIESEL', 3, "
                      "0.4)"),
                    {{S("c"), codigo}, {S("t"), S(nome)}, {S("d"), S(descri)}});
    }
    void motorista(int codigo, const char* fanta, const QVariant& avalia, const QVariant& vigencia)
    {
        conn().exec(S("INSERT INTO S_Motorista (Mot_Codigo, Mot_Fanta, Mot_RiscoData, Mot_RiscoVigen) "
                      "VALUES (:c, :f, :a, :v)"),
                    {{S("c"), codigo}, {S("f"), S(fanta)}, {S("a"), avalia}, {S("v"), vigencia}});
    }
    int veiculos() { return conn().scalar(S("SELECT COUNT(*) FROM S_Veiculo")).toInt(); }

    // Opens the edit form on the one vehicle described `descricao` and runs `step` on it.
    void noVeiculo(const char* descricao, const std::function<void(TF_Veiculo&)>& step)
    {
        testsupport::noRegistro<TF_VeiculoPre, TF_Veiculo>(ts, S(descricao), step);
    }
    // Starts a new vehicle with the filter's "Incluir".
    void novo(const std::function<void(TF_Veiculo&)>& step)
    {
        TF_VeiculoPre pre;
        ts.screens().add<TF_Veiculo>([&](TF_Veiculo& f) -> int {
            step(f);
            return 0;
        });
        pre.SB_IncluirClick();
        ASSERT_EQ(ts.screens().pending(), 0);
    }
    // The next type list confirms the type named `nome`.
    void escolheTipo(const char* nome)
    {
        ts.screens().add<TF_TipoVeiculoProcura>([this, nome](TF_TipoVeiculoProcura& l) -> int {
            EXPECT_EQ(l.EditParam->text(), S("tipo"));
            EXPECT_EQ(l.LabPesquisa->text(), S("Pesquisa: Tipo"));
            EXPECT_EQ(l.LabOrdena->text(), S("Ordenado por Tipo"));
            l.Edit1->setText(S(nome));
            EXPECT_EQ(dm().qyTpVei.fieldByName(S("TpVei_Tipo")).asString(), S(nome));
            l.SB_ConfirmaClick();
            return 1;
        });
    }
};

} // namespace

TEST_F(VeiculoTest, ScreensAsDesigned)
{
    TF_VeiculoPre f;
    EXPECT_EQ(f.windowTitle(), S("Veículo"));
    ASSERT_EQ(f.RG_Pesquisar->count(), 3);
    EXPECT_EQ(f.RG_Pesquisar->itemText(0), S("Descrição"));
    EXPECT_EQ(f.RG_Pesquisar->itemText(1), S("Tipo"));
    EXPECT_EQ(f.RG_Pesquisar->itemIndex(), 2);
    ASSERT_NE(f.RG_Ordenar, nullptr);
    EXPECT_EQ(f.RG_Ordenar->itemText(0), S("Descrição"));
    EXPECT_EQ(f.RG_Ordenar->itemText(1), S("Tipo"));
    EXPECT_EQ(f.RG_Ordenar->itemIndex(), 0);

    TF_VeiculoProcura l;
    EXPECT_EQ(l.Label1->text(), S("Digite o nome:"));
    QStringList titulos;
    for (const auto& c : l.DBGrid1->columns())
        titulos << c.title;
    EXPECT_EQ(titulos, (QStringList{S("Descrição"), S("Tipo"), S("Placa"), S("Motorista")}));

    TF_Veiculo e;
    EXPECT_EQ(e.windowTitle(), S("Veículo"));
    EXPECT_EQ(e.SB_Agenda->text(), S("Agenda"));
    EXPECT_EQ(e.SB_Agenda->toolTip(), S("Agenda / Observação"));
    ASSERT_NE(e.SB_Change, nullptr);
    EXPECT_EQ(e.SB_Change->toolTip(), S("Lista Alteração"));
    EXPECT_EQ(e.RG_Proprio->itemText(0), S("SIM"));
    EXPECT_EQ(e.RG_Proprio->itemText(1), S("NÃO"));
    EXPECT_TRUE(e.DBE_TipoNome->isReadOnly());
    EXPECT_EQ(e.DBE_Placa->maxLength(), 8);
    EXPECT_EQ(e.DBE_Ano->maxLength(), 4);
}

// "Todos" finds every vehicle, inactive ones included, in the chosen order;
// the list shows this member's labels and locates by type; the query is
// closed at the end of the search whatever the answer.
TEST_F(VeiculoTest, SearchAllInTypeOrderAndLocateByType)
{
    veiculo(1, "CAMINHAO A", "TRUCK");
    veiculo(2, "CARRETA B", "BITREM", 0, true);
    veiculo(3, "VAN C", "VUC");
    TF_VeiculoPre pre;
    QStringList vistos;
    ts.screens().add<TF_VeiculoProcura>([&](TF_VeiculoProcura& l) -> int {
        EXPECT_EQ(l.windowTitle(), S("Veículo - Procura"));
        EXPECT_EQ(l.EditParam->text(), S("tipo"));
        EXPECT_EQ(l.LabPesquisa->text(), S("Pesquisa: TODOS"));
        EXPECT_EQ(l.LabOrdena->text(), S("Ordenado por Tipo"));
        EXPECT_EQ(campo("Vei_TipoNome"), S("BITREM")) << "the list opens on its first row";
        QAbstractItemModel* m = l.DBGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            vistos << m->index(r, 0).data().toString();
        l.Edit1->setText(S("vu"));
        EXPECT_EQ(campo("Vei_Descricao"), S("VAN C"));
        l.SB_ConfirmaClick();
        return 1;
    });
    QString aberto;
    ts.screens().add<TF_Veiculo>([&](TF_Veiculo& f) -> int {
        aberto = f.DBE_Descricao->text();
        return 0;
    });
    pesquisa(pre, 2, QString(), 1);
    pre.SB_OKClick();
    EXPECT_EQ(vistos, (QStringList{S("CARRETA B"), S("CAMINHAO A"), S("VAN C")}));
    EXPECT_EQ(aberto, S("VAN C"));
    EXPECT_FALSE(q().active());

    // By description, a prefix; an empty value asks for one.
    pesquisa(pre, 0, S(""));
    pre.SB_OKClick();
    EXPECT_EQ(ts.messages().lastText(), S("Digite Nome Total ou Parcial"));
    ts.screens().add<TF_Veiculo>([&](TF_Veiculo& f) -> int {
        aberto = f.DBE_Descricao->text();
        return 0;
    });
    pesquisa(pre, 0, S("CAR"));
    pre.SB_OKClick();
    EXPECT_EQ(aberto, S("CARRETA B"));
    EXPECT_FALSE(q().active());
}

// The list as the trucking process's vehicle picker: the caller opens the
// query and sets nothing; typing moves nothing; Enter confirms the current
// row, the close button answers "Abort".
TEST_F(VeiculoTest, ListAsTheVehiclePicker)
{
    veiculo(1, "CAMINHAO A", "TRUCK");
    veiculo(2, "CARRETA B", "BITREM", 0, true);
    auto abre = [this] {
        q().close();
        q().SQL = QStringList{S("SELECT * from S_Veiculo"), S("where Vei_Codigo > 0 "), S("ORDER BY Vei_TipoNome")};
        q().open();
    };
    abre();
    {
        TF_VeiculoProcura l;
        l.show();
        EXPECT_EQ(campo("Vei_Codigo"), S("2"));
        l.Edit1->setText(S("CAM"));
        EXPECT_EQ(campo("Vei_Codigo"), S("2")) << "no locate word: nothing moves";
        q().next();
        emit l.Edit1->returnPressed();
        EXPECT_TRUE(l.EditParam->text().isEmpty());
        EXPECT_EQ(campo("Vei_Codigo"), S("1"));
    }
    {
        TF_VeiculoProcura l;
        l.show();
        l.SB_Fechar->click();
        EXPECT_EQ(l.EditParam->text(), S("Abort"));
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
    ts.fixClock(agora);
    QStringList historico;
    cadastro::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + S("/") + chave;
    });
    novo([&](TF_Veiculo& f) {
        EXPECT_EQ(q().state(), db::DsState::Insert);
        EXPECT_EQ(campo("Vei_Inativo"), S("False"));
        EXPECT_TRUE(q().fieldByName(S("Vei_Proprio")).isNull());
        EXPECT_FALSE(f.RG_Proprio->item(0)->isChecked());
        EXPECT_FALSE(f.RG_Proprio->item(1)->isChecked());

        f.DBE_Descricao->setText(S("meu caminhao"));
        f.DBE_Marca->setText(S("SCANIA"));
        f.DBE_Placa->setText(S("abc1d23"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(ts.messages().lastText(), S("Necessário Tipo"));
        EXPECT_EQ(f.focusWidget(), f.DBE_TipoNome);
        EXPECT_EQ(q().state(), db::DsState::Insert);

        escolheTipo("TRUCK");
        f.SB_TipoClick();
        EXPECT_FALSE(dm().qyTpVei.active()) << "closed after picking";
        EXPECT_EQ(f.DBE_TipoNome->text(), S("TRUCK"));
        EXPECT_EQ(f.DBE_Descricao->text(), S("CAMINHAO TRUCK"));
        EXPECT_EQ(f.DBE_Marca->text(), S("VOLVO"));
        f.RG_Proprio->item(0)->click();
        EXPECT_EQ(campo("Vei_Proprio"), S("True"));
        clica(f, DBNavigator::nbPost);
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Visualizar"));

        clica(f, DBNavigator::nbInsert);
        EXPECT_EQ(campo("Vei_Inativo"), S("False"));
        EXPECT_EQ(campo("Vei_Proprio"), S("False"));
        EXPECT_TRUE(f.RG_Proprio->item(1)->isChecked());
        clica(f, DBNavigator::nbCancel);

        q().first();
        clica(f, DBNavigator::nbEdit);
        f.DBE_Cor->setText(S("azul"));
        clica(f, DBNavigator::nbPost);
    });
    EXPECT_FALSE(q().active()) << "closed when the form closes";
    ASSERT_EQ(veiculos(), 1);
    db::Query row(&conn());
    row.SQL << S("SELECT * FROM S_Veiculo");
    row.open();
    const int codigo = row.fieldByName(S("Vei_Codigo")).asInteger();
    EXPECT_GT(codigo, 0);
    EXPECT_EQ(row.fieldByName(S("Vei_TipoCod")).asInteger(), 5);
    EXPECT_EQ(row.fieldByName(S("Vei_Descricao")).asString(), S("CAMINHAO TRUCK"));
    EXPECT_EQ(row.fieldByName(S("Vei_Combustivel")).asString(), S("DIESEL"));
    EXPECT_EQ(row.fieldByName(S("Vei_Eixos")).asInteger(), 3);
    EXPECT_DOUBLE_EQ(row.fieldByName(S("Vei_Lts_Km")).asFloat(), 0.4);
    EXPECT_EQ(row.fieldByName(S("Vei_Placa")).asString(), S("ABC1D23"));
    EXPECT_EQ(row.fieldByName(S("Vei_Cor")).asString(), S("AZUL"));
    EXPECT_EQ(row.fieldByName(S("Vei_Proprio")).asString(), S("True"));
    EXPECT_EQ(row.fieldByName(S("Vei_Usuario")).asString(), S("PEDRO"));
    EXPECT_EQ(row.fieldByName(S("Vei_UsuHora")).asDateTime(), agora);
    EXPECT_EQ(historico, QStringList{QString::number(codigo) + S("/U_Veiculo")});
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
        f.SaidaDoCampo(S("DBE_TipoNome"));
        EXPECT_EQ(ts.messages().lastText(), S("Este Nome já Existe.\rOperação será Cancelada."));
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_EQ(f.StatusPanel[1]->text(), S("Visualizar"));
    });
    EXPECT_EQ(veiculos(), 1);
    ts.messages().clear();
    novo([&](TF_Veiculo& f) {
        escolheTipo("TRUCK");
        f.SB_TipoClick();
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
            ts.messages().clear();
            b->click();
            EXPECT_EQ(ts.messages().lastText(), S("Tabela no modo Visualizar."));
        }
        EXPECT_EQ(q().state(), db::DsState::Browse);
        EXPECT_EQ(ts.screens().opened(), QStringList{S("F_Veiculo")}) << "no picker opened";
    });
}

// A driver's risk dates reach the vehicle only when set; removing the driver
// clears the four driver columns. The cities fill code and name, not the state.
TEST_F(VeiculoTest, DriverAndCities)
{
    veiculo(1, "CAMINHAO A", "TRUCK");
    motorista(7, "JOAO", QDate(2025, 1, 10), QDate(2026, 1, 10));
    motorista(8, "ZECA", QVariant(), QVariant());
    conn().exec(S("INSERT INTO Cidade (Ci_Codigo, Ci_Nome) VALUES (3, 'CAMPINAS')"));
    conn().exec(S("INSERT INTO Cidade (Ci_Codigo, Ci_Nome) VALUES (4, 'SANTOS')"));
    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) {
        EXPECT_EQ(f.LabAvalia->text(), S("Data Avaliação"));
        clica(f, DBNavigator::nbEdit);
        escolheNaConsulta("JOAO");
        f.SB_MotoClick();
        EXPECT_EQ(f.DBE_MotoNome->text(), S("JOAO"));
        EXPECT_EQ(f.DBE_MotoAvalia->text(), S("10/01/2025"));
        EXPECT_EQ(f.DBE_MotoVigencia->text(), S("10/01/2026"));
        escolheNaConsulta("ZECA");
        f.SB_MotoClick();
        EXPECT_EQ(campo("Vei_MotoCod"), S("8"));
        EXPECT_EQ(f.DBE_MotoAvalia->text(), S("10/01/2025")) << "a date the driver lacks stays";
        EXPECT_EQ(f.DBE_MotoVigencia->text(), S("10/01/2026"));
        escolheNaConsulta("CAMP");
        f.SB_CidadeVeiculoClick();
        escolheNaConsulta("SAN");
        f.SB_VeiculoPropClick();
        clica(f, DBNavigator::nbPost);
    });
    db::Query row(&conn());
    row.SQL << S("SELECT * FROM S_Veiculo");
    row.open();
    EXPECT_EQ(row.fieldByName(S("Vei_MotoNome")).asString(), S("ZECA"));
    EXPECT_EQ(row.fieldByName(S("Vei_MotoAvalia")).asDate(), QDate(2025, 1, 10));
    EXPECT_EQ(row.fieldByName(S("Vei_CidadeCod")).asInteger(), 3);
    EXPECT_EQ(row.fieldByName(S("Vei_CidadeNome")).asString(), S("CAMPINAS"));
    EXPECT_EQ(row.fieldByName(S("Vei_Prop_CidCod")).asInteger(), 4);
    EXPECT_EQ(row.fieldByName(S("Vei_Prop_CidNome")).asString(), S("SANTOS"));
    EXPECT_TRUE(row.fieldByName(S("Vei_Estado")).isNull());
    row.close();

    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) {
        clica(f, DBNavigator::nbEdit);
        f.SB_DelMotoClick();
        clica(f, DBNavigator::nbPost);
    });
    EXPECT_EQ(conn()
                  .scalar(S("SELECT COUNT(*) FROM S_Veiculo WHERE Vei_MotoCod IS NULL AND Vei_MotoNome IS NULL "
                            "AND Vei_MotoAvalia IS NULL AND Vei_MotoVigencia IS NULL"))
                  .toInt(),
              1);
}

// The notes: refused while editing; saved on their own query with their
// history; the form comes back on the same vehicle.
TEST_F(VeiculoTest, NotesWindow)
{
    veiculo(1, "CAMINHAO A", "TRUCK");
    veiculo(2, "CAMINHAO B", "TRUCK");
    QStringList historico;
    cadastro::instalaHistorico([&](QWidget&, const QString& codigo, const QString& chave) {
        historico << codigo + S("/") + chave + S("/") + dm().qyVeiAg.fieldByName(S("Vei_Agenda")).asString();
    });
    TF_VeiculoPre pre;
    ts.screens().add<TF_VeiculoProcura>([](TF_VeiculoProcura& l) -> int {
        l.SB_ConfirmaClick();
        return 1;
    });
    ts.screens().add<TF_Veiculo>([&](TF_Veiculo& f) -> int {
        f.SB_UltimoClick();
        EXPECT_EQ(campo("Vei_Codigo"), S("2"));
        clica(f, DBNavigator::nbEdit);
        f.SB_AgendaClick();
        EXPECT_EQ(ts.messages().lastText(), S("Tabela no Modo Editar ou Incluir."));
        clica(f, DBNavigator::nbCancel);

        ts.screens().add<TF_VeiculoAgenda>([&](TF_VeiculoAgenda& a) -> int {
            EXPECT_EQ(a.windowTitle(), S("Veículo - Observação"));
            EXPECT_EQ(a.DBE_Titulo->text(), S("CAMINHAO B"));
            EXPECT_TRUE(a.DBMemo1->isReadOnly());
            a.DBNavigator1->BtnClick(DBNavigator::nbEdit);
            EXPECT_EQ(a.StatusPanel[1]->text(), S("Editar"));
            a.DBMemo1->setPlainText(S("revisar freios\nlinha 2"));
            // Closing while editing asks first; No keeps the window.
            ts.messages().answer(ui::mrNo);
            EXPECT_FALSE(a.FormCloseQuery());
            a.DBNavigator1->BtnClick(DBNavigator::nbPost);
            EXPECT_EQ(a.StatusPanel[1]->text(), S("Visualizar"));
            // Saving unchanged notes records nothing.
            a.DBNavigator1->BtnClick(DBNavigator::nbEdit);
            a.DBNavigator1->BtnClick(DBNavigator::nbPost);
            return 0;
        });
        f.SB_AgendaClick();
        EXPECT_FALSE(dm().qyVeiAg.active());
        EXPECT_EQ(campo("Vei_Codigo"), S("2")) << "back on the same vehicle";
        EXPECT_EQ(campo("Vei_Agenda"), S("revisar freios\nlinha 2"));
        return 0;
    });
    pesquisa(pre, 2);
    pre.SB_OKClick();
    EXPECT_EQ(ts.screens().pending(), 0);
    EXPECT_EQ(historico, QStringList{S("2/U_VeiculoAgenda/revisar freios\nlinha 2")});
    EXPECT_EQ(conn().scalar(S("SELECT Vei_Agenda FROM S_Veiculo WHERE Vei_Codigo = 2")).toString(),
              S("revisar freios\nlinha 2"));
    EXPECT_EQ(conn().scalar(S("SELECT Vei_Descricao FROM S_Veiculo WHERE Vei_Codigo = 2")).toString(),
              S("CAMINHAO B"));

    // A new vehicle not saved yet has no notes: nothing opens, and the query
    // opened by "Incluir" finds no row again.
    novo([&](TF_Veiculo& f) {
        clica(f, DBNavigator::nbCancel);
        f.SB_AgendaClick();
        EXPECT_TRUE(q().isEmpty());
    });
}

// "INATIVO" reminds the user to note the reason while editing only; the
// delete asks only the right and the question, whatever uses the vehicle.
TEST_F(VeiculoTest, InactiveReminderAndDelete)
{
    veiculo(1, "CAMINHAO A", "TRUCK");
    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) {
        clica(f, DBNavigator::nbEdit);
        f.DBCB_Inativo->click();
        EXPECT_EQ(ts.messages().lastText(), S("Observação - Motivo"));
        clica(f, DBNavigator::nbCancel);
    });
    ts.grantRights({21, 22, 23});
    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().lastText(), S("Necessário autorização. (24)"));
    EXPECT_EQ(veiculos(), 1);
    ts.grantRights({24});
    ts.messages().answer(ui::mrYes);
    noVeiculo("CAMINHAO A", [&](TF_Veiculo& f) { clica(f, DBNavigator::nbDelete); });
    EXPECT_EQ(ts.messages().lastText(), S("DESEJA REALMENTE EXCLUIR ?"));
    EXPECT_EQ(veiculos(), 0);
}

TEST_F(VeiculoTest, DispatcherOpensTheFilter)
{
    registraCadastros();
    ts.screens().add<TF_VeiculoPre>([](TF_VeiculoPre&) { return 0; });
    openScreen(S("TF_VeiculoPre"));
    EXPECT_EQ(ts.screens().opened(), QStringList{S("F_VeiculoPre")});
}
