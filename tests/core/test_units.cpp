// The user screens save and delete as one unit: when the last write of an
// action fails, none of its writes stay and the screen shows what is stored.
// A save from a copy read earlier keeps the password and the inactive flag
// another workstation changed meanwhile.
#include "support/Fault.h"
#include "support/ModuleTest.h"

#include "data/U_DM_Geral.h"
#include "lookups/U_ChamaPre.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "users/U_Senha.h"
#include "users/U_SenhaAutoriza.h"
#include "users/U_SenhaUsu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

using ui::DBNavigator;
using testsupport::injectFault;
using testsupport::kServerError;
using testsupport::removeFault;

namespace {

// ANA (10) follows the profile GERENTE, has a further port and a rights row;
// BETO (12) is the administrator working at the screens.
class UnidadeUsuarioTest : public testsupport::ModuleTest {
protected:
    // Edits the user on the authorisation screen and picks the profile VEN…
    void editaComPerfilVendas(TF_SenhaAutoriza& f)
    {
        clica(f, DBNavigator::nbEdit);
        ts.screens().add<TF_ChamaPre>([](TF_ChamaPre& c) -> int {
            c.EditNome->setText(u"VEN"_s);
            c.SB_OKClick();
            return 1;
        });
        f.BB_PerfilClick();
    }

    void SetUp() override
    {
        ModuleTest::SetUp();
        ts.fixClock(QDateTime(QDate(2025, 3, 15), QTime(9, 0)));
        TF_Constantes& c = ts.session().constantes();
        c.EDataServ = u"15/03/2025"_s;
        c.ENome = u"BETO"_s;
        c.EUsuCodigo = u"12"_s;
        ts.grantRights({1});
        conn().exec(u"INSERT INTO Portos (Po_Codigo, Po_Nome) VALUES (1, 'SANTOS'), (3, 'ITAJAI')"_s);
        conn().exec(u"INSERT INTO S_CadSenhaPerfil (Pe_Codigo, Pe_Nome, Pe_Nivel2, Pe_Nivel5) VALUES "
                      u"(4, 'GERENTE', :f, :t), (6, 'VENDAS', :t, :f)"_s,
                    {{u"t"_s, true}, {u"f"_s, false}});
        const QString usuario = u"INSERT INTO CadSenha (SEN_Codigo, SEN_NOME, SEN_SENHA, Sen_Cidade, Sen_Telefone, Filial, FilialCod, "
            u"Empresa, Sen_Inativo, Sen_PerfilCod_Truck, Sen_PerfilNome_Truck) "
            u"VALUES (:c, :n, 'HASH-A', 'SANTOS', '111', 'SANTOS', 1, 'GRUPO TAVRO', :f, :p, :pn)"_s;
        conn().exec(usuario, {{u"c"_s, 10}, {u"n"_s, u"ANA"_s}, {u"f"_s, false}, {u"p"_s, 4}, {u"pn"_s, u"GERENTE"_s}});
        conn().exec(usuario, {{u"c"_s, 12}, {u"n"_s, u"BETO"_s}, {u"f"_s, false}, {u"p"_s, QVariant()},
                              {u"pn"_s, QVariant()}});
        conn().exec(u"INSERT INTO SenhaPorto (SP_Codigo, SP_CodSenha, SP_CodPorto) VALUES (1, 10, 3)"_s);
        conn().exec(u"INSERT INTO S_CadSenhaNivel (Codigo, CodSenha, Nivel5) VALUES (1, 10, :t)"_s, {{u"t"_s, true}});
        reopen(senha(), TDM_Geral::selectSenha() + u"\nOrder by SEN_Nome"_s);
        senha().first(); // ANA
    }

    db::Query& senha() { return ts.session().geral().qySenha; }

    // Workstation B: also the eye that reads what was committed.
    db::Connection& estacaoB()
    {
        if (!b_)
            b_ = otherConnection();
        return *b_;
    }
    QVariant le(const QString& sql) { return estacaoB().scalar(sql); }
    bool nivel(int n) { return le(u"SELECT Nivel%1 FROM S_CadSenhaNivel WHERE CodSenha = 10"_s.arg(n)).toBool(); }

    static void clica(TF_SenhaAutoriza& f, DBNavigator::Button b)
    {
        ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); });
    }
    // The refusal of the injected fault, shown by the data module's box.
    void esperaFalha()
    {
        EXPECT_TRUE(ts.messages().lastText().startsWith(kServerError)) << ts.messages().lastText().toStdString();
        EXPECT_TRUE(ts.messages().lastText().contains(u"injected"_s)) << ts.messages().lastText().toStdString();
        EXPECT_FALSE(conn().inTransaction());
    }
    // The rights editor, opened from the authorisation screen, runs `script`.
    void noEditorDeNiveis(TF_SenhaAutoriza& f, std::function<void(TF_SenhaUsu&)> script)
    {
        ts.screens().add<TF_SenhaUsu>([script](TF_SenhaUsu& e) {
            script(e);
            return 0;
        });
        f.SB_SenhaNivelClick();
        ASSERT_EQ(ts.screens().pending(), 0);
    }

    std::unique_ptr<db::Connection> b_;
};

} // namespace

// The delete removes the ports, the rights row and then the user: a refused
// user row keeps all three, and the screen still shows the user.
TEST_F(UnidadeUsuarioTest, RefusedUserDeleteKeepsPortsRightsAndUser)
{
    injectFault(conn(), u"CadSenha"_s, u"DELETE"_s);
    TF_SenhaAutoriza f;
    f.FormShow();
    ts.messages().answer(ui::mrYes);
    clica(f, DBNavigator::nbDelete);
    esperaFalha();
    EXPECT_EQ(le("SELECT COUNT(*) FROM SenhaPorto WHERE SP_CodSenha = 10").toInt(), 1);
    EXPECT_EQ(le("SELECT COUNT(*) FROM S_CadSenhaNivel WHERE CodSenha = 10").toInt(), 1);
    EXPECT_TRUE(nivel(5));
    EXPECT_EQ(le("SELECT COUNT(*) FROM CadSenha WHERE SEN_Codigo = 10").toInt(), 1);
    EXPECT_EQ(senha().state(), db::DsState::Browse);
    EXPECT_EQ(senha().fieldByName(u"SEN_NOME"_s).asString(), u"ANA"_s);
    EXPECT_EQ(f.DBE_Nome->text(), u"ANA"_s);
    EXPECT_EQ(senha().recordCount(), 2);
    EXPECT_EQ(ts.session().geral().qySenPor.fieldByName(u"Po_Nome"_s).asString(), u"ITAJAI"_s);

    // Once the database takes it, the same delete goes through whole.
    removeFault(conn(), u"CadSenha"_s, u"DELETE"_s);
    ts.messages().answer(ui::mrYes);
    clica(f, DBNavigator::nbDelete);
    EXPECT_EQ(le("SELECT COUNT(*) FROM CadSenha WHERE SEN_Codigo = 10").toInt(), 0);
    EXPECT_EQ(le("SELECT COUNT(*) FROM SenhaPorto").toInt(), 0);
    EXPECT_EQ(le("SELECT COUNT(*) FROM S_CadSenhaNivel").toInt(), 0);
    EXPECT_EQ(senha().fieldByName(u"SEN_NOME"_s).asString(), u"BETO"_s);
}

// The rights editor saves the rights row, then detaches the user from his
// profile: a refused user row keeps the rights as they were, on screen too.
TEST_F(UnidadeUsuarioTest, RefusedUserRowKeepsTheRightsTheEditorSaved)
{
    injectFault(conn(), u"CadSenha"_s, u"UPDATE"_s);
    TF_SenhaAutoriza f;
    f.FormShow();
    noEditorDeNiveis(f, [this](TF_SenhaUsu& e) {
        e.SB_AlteraClick();
        e.DBCB_N[22]->click();
        e.DBCB_N[5]->click();
        ui::runGuarded([&] { e.SB_GravaClick(); });
        esperaFalha();
        EXPECT_TRUE(e.DBCB_N[5]->isChecked());
        EXPECT_FALSE(e.DBCB_N[22]->isChecked());
        EXPECT_EQ(e.DBEdit2->text(), u"GERENTE"_s);
        EXPECT_TRUE(e.SB_Altera->isEnabled());
    });
    EXPECT_TRUE(nivel(5));
    EXPECT_FALSE(nivel(22));
    EXPECT_EQ(le("SELECT Sen_PerfilCod_Truck FROM CadSenha WHERE SEN_Codigo = 10").toInt(), 4);
}

// A save with a new profile copies the profile's rights after the user row:
// a refused rights row keeps the user row as it was, on screen too.
TEST_F(UnidadeUsuarioTest, RefusedProfileRightsKeepTheUserRow)
{
    injectFault(conn(), u"S_CadSenhaNivel"_s, u"UPDATE"_s);
    TF_SenhaAutoriza f;
    f.FormShow();
    editaComPerfilVendas(f);
    f.CB_Prazo->setCurrentText(u"30"_s);
    f.CB_PrazoChange();
    clica(f, DBNavigator::nbPost);
    esperaFalha();
    EXPECT_EQ(le("SELECT Sen_PerfilCod_Truck FROM CadSenha WHERE SEN_Codigo = 10").toInt(), 4);
    EXPECT_EQ(le("SELECT Sen_PerfilNome_Truck FROM CadSenha WHERE SEN_Codigo = 10").toString(), u"GERENTE"_s);
    EXPECT_EQ(le("SELECT COALESCE(Sen_Prazo, 0) FROM CadSenha WHERE SEN_Codigo = 10").toInt(), 0);
    EXPECT_TRUE(nivel(5));
    EXPECT_FALSE(nivel(2));
    EXPECT_EQ(senha().state(), db::DsState::Browse);
    EXPECT_EQ(f.DBE_PerfilNome->text(), u"GERENTE"_s);
    EXPECT_EQ(senha().fieldByName(u"Sen_Prazo"_s).asInteger(), 0);
    EXPECT_EQ(f.EdValidade->text(), u"NUNCA"_s);

    // Picked again once the database takes it: the profile's rights replace ANA's.
    removeFault(conn(), u"S_CadSenhaNivel"_s, u"UPDATE"_s);
    editaComPerfilVendas(f);
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(le("SELECT Sen_PerfilCod_Truck FROM CadSenha WHERE SEN_Codigo = 10").toInt(), 6);
    EXPECT_TRUE(nivel(2));
    EXPECT_FALSE(nivel(5));
}

// The user screen writes the contact row (the birthday) after the user row:
// a refused contact row leaves no new user and no change to an existing one.
TEST_F(UnidadeUsuarioTest, RefusedContactRowLeavesTheUserRowAsStored)
{
    injectFault(conn(), u"EMail"_s, u"INSERT"_s);
    const struct {
        const char* caso;
        bool novo;
    } casos[] = {{"a new user", true}, {"ANA's change", false}};
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        ts.messages().clear();
        senha().first();
        ts.screens().add<TF_Senha>([&](TF_Senha& f) {
            auto acao = [&f](DBNavigator::Button b) { ui::runGuarded([&] { f.DBNavigator1->BtnClick(b); }); };
            if (k.novo) {
                acao(DBNavigator::nbInsert);
                f.DBE_Nome->setText(u"carla"_s);
                f.Ed_Senha->setText(u"nova1"_s);
                f.DBCB_Cidade->setCurrentText(u"SANTOS"_s);
                f.DBCB_CidadeChange();
            } else {
                acao(DBNavigator::nbEdit);
                f.DBE_Telefone->setText(u"222"_s);
            }
            f.CB_Dia->setCurrentIndex(15);
            f.CB_Mes->setCurrentIndex(3);
            acao(DBNavigator::nbPost);
            esperaFalha();
            EXPECT_EQ(senha().state(), db::DsState::Browse);
            EXPECT_EQ(senha().recordCount(), 2);
            EXPECT_FALSE(senha().locate(u"SEN_NOME"_s, {u"CARLA"_s}));
            EXPECT_TRUE(senha().locate(u"SEN_NOME"_s, {u"ANA"_s}));
            EXPECT_EQ(f.DBE_Telefone->text(), u"111"_s);
            return 0;
        });
        TF_Senha f;
        ui::showModal(f);
        EXPECT_EQ(le("SELECT COUNT(*) FROM CadSenha").toInt(), 2);
        EXPECT_EQ(le("SELECT Sen_Telefone FROM CadSenha WHERE SEN_Codigo = 10").toString(), u"111"_s);
        EXPECT_EQ(le("SELECT COUNT(*) FROM Email").toInt(), 0);
    }
}

// Workstation A's rights editor saves the user row it read before B changed
// the password, its date and the inactive flag: those stay B's, and A's own
// change (the profile dropped) goes in.
TEST_F(UnidadeUsuarioTest, RightsEditorKeepsThePasswordAndFlagAnotherWorkstationChanged)
{
    TF_SenhaAutoriza f;
    f.FormShow();
    noEditorDeNiveis(f, [this](TF_SenhaUsu& e) {
        e.SB_AlteraClick();
        e.DBCB_N[22]->click();
        estacaoB().exec(u"UPDATE CadSenha SET SEN_SENHA = 'HASH-B', Sen_Altera = :d, Sen_Inativo = :t "
                          u"WHERE SEN_Codigo = 10"_s,
                        {{u"d"_s, QDate(2025, 3, 14)}, {u"t"_s, true}});
        e.SB_GravaClick();
        EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    });
    EXPECT_EQ(le("SELECT SEN_SENHA FROM CadSenha WHERE SEN_Codigo = 10").toString(), u"HASH-B"_s);
    EXPECT_TRUE(le("SELECT Sen_Inativo FROM CadSenha WHERE SEN_Codigo = 10").toBool());
    EXPECT_EQ(le("SELECT Sen_Altera FROM CadSenha WHERE SEN_Codigo = 10").toDate(), QDate(2025, 3, 14));
    EXPECT_EQ(le("SELECT COALESCE(Sen_PerfilCod_Truck, 0) FROM CadSenha WHERE SEN_Codigo = 10").toInt(), 0);
    EXPECT_TRUE(nivel(22));
}

// The authorisation screen saves its user after the rights editor it opened
// saved the same row: the save goes through and keeps what the editor did
// (the rights set by hand, no profile).
TEST_F(UnidadeUsuarioTest, AuthorisationSavesAfterItsRightsEditorSavedTheUser)
{
    TF_SenhaAutoriza f;
    f.FormShow();
    noEditorDeNiveis(f, [](TF_SenhaUsu& e) {
        e.SB_AlteraClick();
        e.DBCB_N[22]->click();
        e.SB_GravaClick();
    });
    clica(f, DBNavigator::nbEdit);
    f.CB_Prazo->setCurrentText(u"30"_s);
    f.CB_PrazoChange();
    clica(f, DBNavigator::nbPost);
    EXPECT_EQ(ts.messages().count(), 0) << ts.messages().lastText().toStdString();
    EXPECT_EQ(senha().state(), db::DsState::Browse);
    EXPECT_EQ(le("SELECT Sen_Prazo FROM CadSenha WHERE SEN_Codigo = 10").toInt(), 30);
    EXPECT_EQ(le("SELECT COALESCE(Sen_PerfilCod_Truck, 0) FROM CadSenha WHERE SEN_Codigo = 10").toInt(), 0);
    EXPECT_TRUE(nivel(22));
    EXPECT_TRUE(nivel(5));
}
